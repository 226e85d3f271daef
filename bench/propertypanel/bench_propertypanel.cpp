// The screen editor builds a new property panel for every new selection. A connection
// status widget with a skin (the class with the most rows: name, grid, five values,
// seven images, style, and the Animations tab) is selected 200 times; each time the panel
// is built in a shown host, events are processed and the previous panel is deleted later.
// The reference builds the same 18 rows bare in the same way: a QTableWidget with title
// items and the same Qt editors as cell widgets (line edits, spin boxes, check boxes, and a
// label with the same 64-pixel image beside two tool buttons with the same images, made
// once, as a bare program keeps its constant icons). The two take turns in rounds
// of 20 selections; the goal is the median of the rounds' CPU-time ratios.

#include "abstractsettingsclass.h"
#include "connectionstatuswidget.h"
#include "kioskfixture.h"
#include "kioskwidgetutils.h"
#include "propertyeditor.h"
#include "widgetscontroller.h"

#include "../support/benchclock.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

PELMARK_USE_NAMESPACE

namespace {

constexpr int kSelections = 200;
constexpr int kRounds = 10;  // of kSelections / kRounds builds on each side
constexpr double kGoal = 2.0;

const char* const kImages[] = {
    ":/swf/resources/img/signal_none_red.png",   ":/swf/resources/img/signal_green.png",
    ":/swf/resources/img/signal_med_green.png",  ":/swf/resources/img/signal_bad_green.png",
    ":/swf/resources/img/signal_yellow.png",     ":/swf/resources/img/signal_med_yellow.png",
    ":/swf/resources/img/signal_bad_yellow.png",
};

// The images of the two buttons beside each dialog cell.
struct CellIcons
{
    QIcon reset;
    QIcon select;
};

QWidget* dialogCell(QWidget* shown, const CellIcons& icons)
{
    auto* cell = new QWidget;
    auto* layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(shown);
    for (const QIcon* icon : {&icons.reset, &icons.select}) {
        auto* button = new QToolButton;
        button->setText(QStringLiteral("..."));
        button->setIcon(*icon);
        layout->addWidget(button);
    }
    return cell;
}

// The 18 rows of the panel, bare.
QWidget* bareTable(const CellIcons& icons)
{
    auto* table = new QTableWidget(0, 2);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    const auto row = [table](const QString& title, QWidget* editor) {
        const int r = table->rowCount();
        table->insertRow(r);
        table->setItem(r, 0, new QTableWidgetItem(title));
        table->setItem(r, 1, new QTableWidgetItem);
        table->setCellWidget(r, 1, editor);
    };
    row(QStringLiteral("name"), new QLineEdit(QStringLiteral("status")));
    for (const char* title : {"X", "Y", "Width", "Height"}) {
        auto* spin = new QSpinBox;
        spin->setRange(-1, 1280);
        spin->setValue(3);
        row(QLatin1String(title), spin);
    }
    row(QStringLiteral("show text"), new QCheckBox);
    row(QStringLiteral("keep image aspect ratio"), new QCheckBox);
    for (const char* title : {"no connection text", "bad connection text", "connected text"})
        row(QLatin1String(title), new QLineEdit(QStringLiteral("text")));
    for (const char* image : kImages) {
        auto* label = new QLabel;
        const QPixmap pixmap(QString::fromLatin1(image));
        label->setPixmap(pixmap.scaledToHeight(64, Qt::FastTransformation));
        row(QLatin1String(image), dialogCell(label, icons));
    }
    auto* style = new QLineEdit(QStringLiteral("default style"));
    style->setReadOnly(true);
    row(QStringLiteral("Style"), dialogCell(style, icons));
    table->setHorizontalHeaderLabels({QStringLiteral("property"), QStringLiteral("value")});
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->hide();
    table->resizeRowsToContents();
    return table;
}

// The time per build of a run, wall clock and this thread's CPU time, in milliseconds.
struct PerBuild
{
    double wall;
    double cpu;
};

// Builds one widget per selection into the shown host, count times, as the screen editor
// does.
PerBuild measure(QWidget* host, const std::function<QWidget*()>& build, int count)
{
    QPointer<QWidget> previous;
    const double cpu = benchclock::threadCpuMs();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < count; ++i) {
        QWidget* panel = build();
        host->layout()->addWidget(panel);
        panel->show();
        if (previous) {
            previous->hide();
            previous->deleteLater();
        }
        QCoreApplication::processEvents();
        previous = panel;
    }
    const PerBuild perBuild{double(timer.nsecsElapsed()) / 1e6 / count,
                            (benchclock::threadCpuMs() - cpu) / count};
    delete previous;
    QCoreApplication::processEvents();
    return perBuild;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings of a private place only: nothing reaches the user's or the system's folders.
    QTemporaryDir settingsDir;
    qputenv("XDG_CONFIG_HOME", settingsDir.path().toUtf8());
    qputenv("XDG_CONFIG_DIRS", settingsDir.path().toUtf8());
    AbstractSettingsClass::setApplicationName(QStringLiteral("PelmarkPropertyPanelBench"));
    AbstractSettingsClass::setScope(QSettings::UserScope);
    QApplication app(argc, argv);
    QTextStream out(stdout);
    initKioskWidgetResources();

    KioskFixture kiosk;
    if (!kiosk.loadSkin(
            {{QStringLiteral("ProviderTables"), KioskFixture::textStyle(QStringLiteral("red"), 12)}})) {
        out << "the skin could not be loaded\n";
        return 1;
    }
    WidgetsController controller(&kiosk.session, 50, 50, true, 1024, 768);
    auto* status = new ConnectionStatusWidget;
    status->setObjectName(QStringLiteral("status"));
    status->setInnerObjectNames(QStringLiteral("status"));
    status->setSessionManager(&kiosk.session);
    controller.addWidget(2, 2, 10, 8, 0, status, false);
    const WidgetPlacement placement = controller.widgetPlacement(status);

    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    host.resize(260, 700);
    host.show();

    const auto panel = [&]() -> QWidget* {
        return new PropertyEditor(&kiosk.session, {status}, placement, -1, &controller);
    };
    // One run each to warm caches, then the measured rounds: the panel and the bare table
    // take turns (which goes first alternates), so that both meet the same load of the
    // machine; the goal is the median of the rounds' CPU-time ratios (the builds wait for
    // no file or timer).
    measure(&host, panel, kSelections / kRounds);
    // Made after the panel's first build, which registers the editor's images.
    const CellIcons icons{QIcon(QStringLiteral(":/resources/images/delete-icon.png")),
                          QIcon(QStringLiteral(":/resources/images/Select-icon.png"))};
    const auto bare = [&icons] { return bareTable(icons); };
    measure(&host, bare, kSelections / kRounds);
    std::vector<double> panelWall, bareWall, panelCpu, bareCpu;
    for (int round = 0; round < kRounds; ++round) {
        const auto runPanel = [&] {
            const PerBuild built = measure(&host, panel, kSelections / kRounds);
            panelWall.push_back(built.wall);
            panelCpu.push_back(built.cpu);
        };
        const auto runBare = [&] {
            const PerBuild built = measure(&host, bare, kSelections / kRounds);
            bareWall.push_back(built.wall);
            bareCpu.push_back(built.cpu);
        };
        benchclock::inTurn(round, runPanel, runBare);
    }
    const double panelMs = benchclock::median(panelWall);
    const double bareMs = benchclock::median(bareWall);
    const double ratio = benchclock::median(benchclock::ratios(panelCpu, bareCpu));

    out << "selections: " << kSelections << " in " << kRounds << " rounds\n";
    out << "panel build: " << QString::number(panelMs, 'f', 3) << " ms (CPU "
        << QString::number(benchclock::median(panelCpu), 'f', 3) << " ms), median of the rounds\n";
    out << "bare build: " << QString::number(bareMs, 'f', 3) << " ms (CPU "
        << QString::number(benchclock::median(bareCpu), 'f', 3) << " ms)\n";
    out << "ratio: " << QString::number(ratio, 'f', 2) << " (wall clock "
        << QString::number(panelMs / bareMs, 'f', 2) << ")\n";
    out << "goal propertypanel: " << QString::number(ratio, 'f', 2) << " (at most " << kGoal << ")\n";
    return 0;
}
