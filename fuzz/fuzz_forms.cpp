// Form files (*.pmf): loaded into a form holder, saved, loaded again and saved again.
// Properties: the grid stays within its bounds and the widget count within its cap; a
// file that is no JSON object is never written over by a save (its bytes stay); a form
// that loaded is saved, and what is saved loads again and saves to the same bytes.

#include "basewidgetscontroller.h"
#include "filesafety.h"
#include "fuzzsupport.h"
#include "kioskfixture.h"
#include "widgetscontroller.h"

#include <QCoreApplication>
#include <QEvent>

namespace {
KioskFixture* g_fixture = nullptr;

void dropDeletedWidgets()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void checkBounds(const BaseWidgetsController& form)
{
    FUZZ_CHECK(form.gridRows() >= 1 && form.gridRows() <= BaseWidgetsController::MaxGridSize);
    FUZZ_CHECK(form.gridCols() >= 1 && form.gridCols() <= BaseWidgetsController::MaxGridSize);
    FUZZ_CHECK(form.widgetPlacements().size() <= BaseWidgetsController::MaxFormWidgets + 1);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSupport::init(argc, argv, true);
    g_fixture = new KioskFixture;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = FuzzSupport::bytes(data, size);
    const QString folder = g_fixture->dir.path() + QStringLiteral("/project/forms");
    QDir().mkpath(folder);
    const QString source = folder + QStringLiteral("/source.pmf");
    const QString first = folder + QStringLiteral("/first.pmf");
    const QString second = folder + QStringLiteral("/second.pmf");
    for (const QString& path : {first, second})
        QFile::remove(path);
    FuzzSupport::writeFile(source, input);
    QJsonObject object;
    const auto result
        = FileSafety::JsonDocumentFile::read(source, &object, FileSafety::JsonDocumentFile::CutAtNul);
    const bool unparsed = result == FileSafety::JsonDocumentFile::Result::Broken;

    {
        WidgetsController reader(&g_fixture->session, 50, 50, false, 1024, 768);
        FUZZ_CHECK(reader.loadFromFile(source));
        checkBounds(reader);
        if (unparsed) {
            FUZZ_CHECK(!reader.save());
            FUZZ_CHECK(FuzzSupport::readFile(source) == input);
            dropDeletedWidgets();
            return 0;
        }
        FUZZ_CHECK(reader.saveToFile(first));
    }
    dropDeletedWidgets();
    {
        WidgetsController again(&g_fixture->session, 50, 50, false, 640, 480);
        FUZZ_CHECK(again.loadFromFile(first));
        checkBounds(again);
        FUZZ_CHECK(again.saveToFile(second));
    }
    dropDeletedWidgets();
    FUZZ_CHECK(FuzzSupport::readFile(second) == FuzzSupport::readFile(first));
    return 0;
}
