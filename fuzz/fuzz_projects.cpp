// Project files (*.pmfpro): loaded as the session's project, saved, loaded again into a
// new project and saved again.
// Properties: nothing is written outside the project folder, whatever names the file
// holds; a file that does not parse is never written over (its bytes stay); a project
// that loaded is saved, and what is saved loads again and saves to the same bytes.

#include "formproject.h"
#include "fuzzsupport.h"
#include "sessionmanager.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

SessionManager* g_session = nullptr;

// Every path below the folder, links not followed.
QStringList tree(const QString& folder)
{
    QStringList paths;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << it.next();
    paths.sort();
    return paths;
}

bool loadProject(const QString& path, QByteArray* saved, bool* loadedOk)
{
    FormProject project(g_session);
    g_session->setCurrentProject(&project);
    *loadedOk = project.load(path);
    bool ok = true;
    if (*loadedOk) {
        ok = project.save();
        *saved = FuzzSupport::readFile(path);
    } else {
        ok = !project.save();
    }
    g_session->setCurrentProject(nullptr);
    return ok;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSupport::init(argc, argv, true);
    g_session = new SessionManager;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = FuzzSupport::bytes(data, size);
    const QString base = FuzzSupport::freshScratchFolder();
    const QString folder = base + QStringLiteral("/shop/project");
    FUZZ_CHECK(QDir().mkpath(folder));
    FuzzSupport::writeFile(base + QStringLiteral("/victim.pmf"), "keep");
    FuzzSupport::writeFile(base + QStringLiteral("/shop/victim.pmf"), "keep");
    const QString path = folder + QStringLiteral("/project.pmfpro");
    FuzzSupport::writeFile(path, input);
    const auto isOutside = [&folder](const QString& p) { return !p.startsWith(folder + QLatin1Char('/')); };
    QStringList outside = tree(base);
    outside.erase(
        std::remove_if(outside.begin(), outside.end(), [&](const QString& p) { return !isOutside(p); }),
        outside.end());

    QByteArray firstSave;
    bool loaded = false;
    FUZZ_CHECK(loadProject(path, &firstSave, &loaded));
    QStringList after = tree(base);
    after.erase(std::remove_if(after.begin(), after.end(), [&](const QString& p) { return !isOutside(p); }),
                after.end());
    FUZZ_CHECK(after == outside);
    FUZZ_CHECK(FuzzSupport::readFile(base + QStringLiteral("/victim.pmf")) == "keep");
    FUZZ_CHECK(FuzzSupport::readFile(base + QStringLiteral("/shop/victim.pmf")) == "keep");
    if (!loaded) {
        FUZZ_CHECK(FuzzSupport::readFile(path) == input);
        return 0;
    }

    QByteArray secondSave;
    bool loadedAgain = false;
    FUZZ_CHECK(loadProject(path, &secondSave, &loadedAgain));
    FUZZ_CHECK(loadedAgain);
    FUZZ_CHECK(secondSave == firstSave);
    return 0;
}
