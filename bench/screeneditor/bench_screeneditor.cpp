// The screen editor on a form of 300 widgets, offscreen, driven by scene mouse events,
// each step against the bare work that it cannot avoid, in the same run:
//   (1) all 300 selected by one components tree click  vs  1,200 frame lines drawn once;
//   (2) the selection dragged across 20 cells           vs  one form map and 20 passes of
//                                                           moving the placements a cell and
//                                                           laying each widget out again;
//   (3) 20 undo snapshots and one restore               vs  20 form maps, the old widgets
//                                                           deleted and the map loaded into a
//                                                           fresh controller with its grid and
//                                                           sample data.
// Each step and its bare work take turns, nine runs each; the goals are the medians of the
// runs' CPU-time ratios.
// Run by hand: bench_screeneditor (QT_QPA_PLATFORM=offscreen is set when unset).

#include "abstractsettingsclass.h"
#include "formtester.h"
#include "sessionmanager.h"
#include "widgeteditor.h"
#include "widgetfactory.h"

#include "../support/benchclock.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsLineItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QStandardItem>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

constexpr int kWidgets = 300;
constexpr int kColumns = 20;  // the widgets stand in 20 columns and 15 rows of single cells
constexpr int kCell = 20;  // pixels per cell: a 1000 x 1000 scene over 50 x 50 cells
constexpr int kSteps = 20;
constexpr int kRuns = 9;

const char* const kMix[] = {"TextLabel", "PushButton", "LineEdit",   "CustomImage",          "ToolButton",
                            "IniLabel",  "SummLine",   "ListWidget", "ProvidersTableWidget", "TextBrowser"};

void fillForm(WidgetEditor& editor, SessionManager* session)
{
    for (int i = 0; i < kWidgets; ++i) {
        const QString className = QLatin1String(kMix[i % (sizeof(kMix) / sizeof(kMix[0]))]);
        const QString name = QStringLiteral("w%1").arg(i);
        QWidget* widget = WidgetFactory::make(
            session, {{QStringLiteral("className"), className}, {QStringLiteral("objectName"), name}}, true);
        const int x = i % kColumns;
        const int y = i / kColumns;
        editor.addWidget(x, y, x + 1, y + 1, 0, widget, false);
    }
    editor.widgetsController()->drawGrid();
}

void sceneMouse(WidgetEditor& editor, QEvent::Type type, const QPointF& pos)
{
    QGraphicsSceneMouseEvent event(type);
    event.setScenePos(pos);
    event.setButton(type == QEvent::GraphicsSceneMouseMove ? Qt::NoButton : Qt::LeftButton);
    event.setButtons(type == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : Qt::LeftButton);
    QCoreApplication::sendEvent(editor.widgetsController()->scene(), &event);
    // The event loop runs between two mouse events.
    QCoreApplication::processEvents();
}

QPointF cellCentre(int column, int row)
{
    return QPointF(column * kCell + kCell / 2 + 0.5, row * kCell + kCell / 2 + 0.5);
}

// One side of a step: an untimed preparation, then the timed work.
struct Side
{
    std::function<void()> prepare;
    std::function<void()> work;
};

// The times of each run of a side, wall clock and this thread's CPU time, in ms.
struct Times
{
    std::vector<double> wall;
    std::vector<double> cpu;

    double best() const { return *std::min_element(wall.begin(), wall.end()); }
};

void run(const Side& side, Times& times)
{
    side.prepare();
    const double cpu = benchclock::threadCpuMs();
    QElapsedTimer timer;
    timer.start();
    side.work();
    times.wall.push_back(timer.nsecsElapsed() / 1e6);
    times.cpu.push_back(benchclock::threadCpuMs() - cpu);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The editor's side and the bare side in turn, kRuns times each (which goes first
// alternates), so that both meet the same load of the machine; the goal is the median of
// the runs' CPU-time ratios (the work waits for no file or timer).
struct Step
{
    Times editor;
    Times bare;

    double ratio() const { return benchclock::median(benchclock::ratios(editor.cpu, bare.cpu)); }
};

Step inTurns(const Side& editor, const Side& bare)
{
    Step step;
    for (int round = 0; round < kRuns; ++round) {
        benchclock::inTurn(
            round, [&] { run(editor, step.editor); }, [&] { run(bare, step.bare); });
    }
    return step;
}

int lineItems(QGraphicsScene* scene)
{
    int lines = 0;
    for (QGraphicsItem* item : scene->items())
        lines += item->type() == QGraphicsLineItem::Type ? 1 : 0;
    return lines;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings of a run go to a scratch place of its own.
    QTemporaryDir settingsDir;
    qputenv("XDG_CONFIG_HOME", settingsDir.path().toUtf8());
    qputenv("XDG_CONFIG_DIRS", settingsDir.path().toUtf8());
    QApplication app(argc, argv);
    AbstractSettingsClass::setApplicationName(QStringLiteral("PelmarkScreenEditorBench"));
    AbstractSettingsClass::setScope(QSettings::UserScope);
    QTextStream out(stdout);
    SessionManager session;

    WidgetEditor editor(&session, nullptr, 50, 50, 1000, 1000, QStringLiteral("bench_form.pmf"), nullptr);
    fillForm(editor, &session);
    QGraphicsScene* scene = editor.widgetsController()->scene();

    // (1) One click in the components tree selects every placed widget.
    QStandardItemModel* model = editor.componentsModel();
    QModelIndexList all;
    for (int i = 0; i < model->item(0)->rowCount(); ++i)
        all.append(model->item(0)->child(i)->index());
    const int gridLines = lineItems(scene);
    WidgetEditor bare(&session, nullptr, 50, 50, 1000, 1000, QStringLiteral("bare_form.pmf"), nullptr);
    fillForm(bare, &session);
    QList<QGraphicsLineItem*> lines;
    const QPen pen(QBrush(Qt::red), 2, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin);
    const QList<QWidget*> bareWidgets = bare.widgets();
    const Step select = inTurns({[&]() { editor.setWidgetSelected(nullptr, true); },
                                 [&]() { editor.componentsTreeSingleClicked(all.first(), all); }},
                                {[&]() {
                                     qDeleteAll(lines);
                                     lines.clear();
                                 },
                                 [&]() {
                                     QGraphicsScene* bareScene = bare.widgetsController()->scene();
                                     for (QWidget* w : bareWidgets) {
                                         const qreal l = w->x(), t = w->y(), r = l + w->width(),
                                                     b = t + w->height();
                                         lines.append(bareScene->addLine(l, t, r, t, pen));
                                         lines.append(bareScene->addLine(r, t, r, b, pen));
                                         lines.append(bareScene->addLine(r, b, l, b, pen));
                                         lines.append(bareScene->addLine(l, b, l, t, pen));
                                     }
                                 }});
    // The frames of the last run's selection.
    const int framesMade = lineItems(scene) - gridLines;
    qDeleteAll(lines);
    lines.clear();

    // (2) The selection dragged across 20 cells, one way and back on alternate runs.
    int snapshotsPerDrag = 0;
    int dragRun = 0;
    QObject::connect(&editor, &WidgetEditor::editAction, [&snapshotsPerDrag]() { ++snapshotsPerDrag; });
    double pressMs = 0, movesMs = 0, releaseMs = 0;
    auto* bareForm = static_cast<EditedFormController*>(bare.widgetsController());
    int bareRun = 0;
    const Step drag = inTurns(
        {[&]() { snapshotsPerDrag = 0; },
         [&]() {
             const int direction = dragRun++ % 2 == 0 ? 1 : -1;
             // The pressed widget: the first of the top row, wherever it stands now.
             const int start = direction > 0 ? 0 : kSteps;
             QElapsedTimer part;
             part.start();
             sceneMouse(editor, QEvent::GraphicsSceneMousePress, cellCentre(start, 0));
             pressMs = part.nsecsElapsed() / 1e6;
             for (int step = 1; step <= kSteps; ++step)
                 sceneMouse(editor, QEvent::GraphicsSceneMouseMove, cellCentre(start + direction * step, 0));
             movesMs = part.nsecsElapsed() / 1e6 - pressMs;
             sceneMouse(editor, QEvent::GraphicsSceneMouseRelease, cellCentre(start + direction * kSteps, 0));
             releaseMs = part.nsecsElapsed() / 1e6 - pressMs - movesMs;
         }},
        {[]() {},
         [&]() {
             const int direction = bareRun++ % 2 == 0 ? 1 : -1;
             const QVariantMap form = bareForm->saveToMap();
             Q_UNUSED(form)
             for (int step = 0; step < kSteps; ++step) {
                 for (int i = 0; i < bareForm->placementCount(); ++i) {
                     WidgetPlacement& p = bareForm->placementAt(i);
                     p.x += direction;
                     p.x1 += direction;
                     bareForm->updateWidgetGeometry(i);
                 }
                 QCoreApplication::processEvents();
             }
         }});
    const int draggedSnapshots = snapshotsPerDrag;

    // (3) 20 snapshots and one restore. The bare side holds its form in a controller of
    // its own, replaced at each run.
    int snapshots = 0;
    auto current = std::make_unique<WidgetsController>(&session, 50, 50, true, 1000, 1000);
    current->loadFromMap(bareForm->saveToMap());
    const Step restore
        = inTurns({[&]() { snapshots = 0; },
                   [&]() {
                       QVariantMap last;
                       QObject::connect(&editor, &WidgetEditor::editAction,
                                        [&last](const QVariantMap& map) { last = map; });
                       for (int i = 0; i < kSteps; ++i) {
                           editor.propertyEditorEditStartHandler();
                           ++snapshots;
                       }
                       editor.restoreFromMap(last);
                       QObject::disconnect(&editor, &WidgetEditor::editAction, nullptr, nullptr);
                   }},
                  {[]() {},
                   [&]() {
                       QVariantMap map;
                       for (int i = 0; i < kSteps; ++i)
                           map = current->saveToMap();
                       // The controller's scene takes the old widgets with it.
                       current.reset();
                       current = std::make_unique<WidgetsController>(&session, 50, 50, true, 1000, 1000);
                       current->loadFromMap(map);
                       current->drawGrid();
                       FormTester::fillTestData(&session, current.get());
                   }});
    Q_UNUSED(snapshots)

    out << QStringLiteral(
               "(1) select 300 from the tree: %1 ms; 1,200 frame lines drawn: %2 ms; frame lines made: %3\n")
               .arg(select.editor.best(), 0, 'f', 2)
               .arg(select.bare.best(), 0, 'f', 2)
               .arg(framesMade);
    out << QStringLiteral("(2) drag across %1 cells: %2 ms; form map and %1 layout passes: %3 ms; snapshots "
                          "per drag: %4\n")
               .arg(kSteps)
               .arg(drag.editor.best(), 0, 'f', 2)
               .arg(drag.bare.best(), 0, 'f', 2)
               .arg(draggedSnapshots);
    out << QStringLiteral("    last drag: press %1 ms, moves %2 ms, release %3 ms\n")
               .arg(pressMs, 0, 'f', 2)
               .arg(movesMs, 0, 'f', 2)
               .arg(releaseMs, 0, 'f', 2);
    out << QStringLiteral("(3) %1 snapshots and a restore: %2 ms; %1 form maps and a fresh load: %3 ms\n")
               .arg(kSteps)
               .arg(restore.editor.best(), 0, 'f', 2)
               .arg(restore.bare.best(), 0, 'f', 2);
    out << QStringLiteral(
               "(times: the shortest of %1 runs; ratios of the shortest: select %2, drag %3, restore %4)\n")
               .arg(kRuns)
               .arg(select.editor.best() / select.bare.best(), 0, 'f', 2)
               .arg(drag.editor.best() / drag.bare.best(), 0, 'f', 2)
               .arg(restore.editor.best() / restore.bare.best(), 0, 'f', 2);
    out << QStringLiteral("goal select: %1 (at most 2)\n").arg(select.ratio(), 0, 'f', 2);
    out << QStringLiteral("goal drag: %1 (at most 1.5)\n").arg(drag.ratio(), 0, 'f', 2);
    out << QStringLiteral("goal restore: %1 (at most 1.5)\n").arg(restore.ratio(), 0, 'f', 2);
    out.flush();
    return 0;
}
