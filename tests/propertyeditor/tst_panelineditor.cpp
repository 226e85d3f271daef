// The real property panel docked by the screen editor: a click on a widget docks a panel
// for it, an accepted grid edit moves the widget with one undo snapshot, an edge drag
// shows the new size in the panel that is docked, and a panel that the next selection
// replaces goes through the event loop.

#include "editorsupport.h"
#include "propertypanel.h"
#include "widgetnames.h"

#include <QDockWidget>
#include <QJsonDocument>

using namespace EditorSupport;
using namespace PanelSupport;

class TestPanelInEditor : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void clickDocksThePanel();
    void editsReachTheEditor();
    void edgeDragShowsTheNewSize_data();
    void edgeDragShowsTheNewSize();

private:
    std::unique_ptr<KioskFixture> kiosk;
};

void TestPanelInEditor::init()
{
    kiosk = std::make_unique<KioskFixture>();
    kiosk->project.setProjectDir(kiosk->dir.path() + QStringLiteral("/project"));
    WidgetEditor::setPropertyEditorFactory([](SessionManager* session, const QList<QWidget*>& selection,
                                              const WidgetPlacement& placement, qint64 providerId,
                                              WidgetsController* controller) -> PropertyEditorInterface* {
        return new PropertyEditor(session, selection, placement, providerId, controller);
    });
}

void TestPanelInEditor::cleanup()
{
    WidgetEditor::setPropertyEditorFactory(WidgetEditor::PropertyEditorFactory());
    kiosk.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestPanelInEditor::clickDocksThePanel()
{
    QDockWidget dock;
    auto editor = makeEditor(&kiosk->session, QStringLiteral("a.pmf"), &dock);
    addLabel(editor.get(), QStringLiteral("lbPaymentStatus"), 4, 4, 10, 10);
    addLabel(editor.get(), QStringLiteral("b"), 20, 20, 30, 25);
    click(editor.get(), cellCentre(5, 5));
    QPointer<PropertyEditor> panel = qobject_cast<PropertyEditor*>(dock.widget());
    QVERIFY(panel);
    const QString description = WidgetNames().description(QStringLiteral("lbPaymentStatus"));
    QCOMPARE(panel->windowTitle(), QStringLiteral("%1 (lbPaymentStatus)").arg(description));
    QCOMPARE(dock.windowTitle(), description);
    QCOMPARE(rows(panel).mid(0, 5),
             (QStringList{"name|objectName|text|lbPaymentStatus", "X|formItemX|int -1..1280|4",
                          "Y|formItemY|int -1..1280|4", "Width|formItemW|int -1..1280|6",
                          "Height|formItemH|int -1..1280|6"}));
    // Two widgets: a new panel of the grid rows; the old one is deleted by the event loop.
    click(editor.get(), cellCentre(21, 21), Qt::ControlModifier);
    auto* second = qobject_cast<PropertyEditor*>(dock.widget());
    QVERIFY(second && second != panel);
    QCOMPARE(titles(second).mid(0, 4), (QStringList{"X", "Y", "Width", "Height"}));
    QCOMPARE(readRow(second, 0).shown, QStringLiteral("-1"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!panel);
}

void TestPanelInEditor::editsReachTheEditor()
{
    QDockWidget dock;
    auto editor = makeEditor(&kiosk->session, QStringLiteral("a.pmf"), &dock);
    auto* label = static_cast<TextLabel*>(addLabel(editor.get(), QStringLiteral("lbl"), 4, 4, 10, 10));
    click(editor.get(), cellCentre(5, 5));
    auto* panel = qobject_cast<PropertyEditor*>(dock.widget());
    QVERIFY(panel);
    QSignalSpy snapshots(editor.get(), &WidgetEditor::editAction);
    QVERIFY(edit(panel, QStringLiteral("formItemX"), 7));
    QCOMPARE(snapshots.count(), 1);
    QCOMPARE(rectOf(editor.get(), label), QStringLiteral("7,4,13,10"));
    QCOMPARE(label->geometry().topLeft(), QPoint(7 * kCell, 4 * kCell));
    // Leaving the cell again is no edit.
    probe(cell(panel, rowOf(panel, QStringLiteral("formItemX"))));
    QCOMPARE(snapshots.count(), 1);
    // A property edit: one snapshot, taken before the text changed.
    label->setLocalizedText(QStringLiteral("old"));
    QVERIFY(edit(panel, QStringLiteral("text"), QStringLiteral("new")));
    QCOMPARE(snapshots.count(), 2);
    QVERIFY(QJsonDocument::fromVariant(snapshots.last().first()).toJson().contains("old"));
    QCOMPARE(label->localizedText(), QStringLiteral("new"));
}

namespace {

// What the grid rows of the panel show: "X,Y,Width,Height".
QString gridRows(PropertyEditor* panel)
{
    QStringList shown;
    for (const char* key : {"formItemX", "formItemY", "formItemW", "formItemH"})
        shown << readRow(panel, rowOf(panel, QLatin1String(key))).shown;
    return shown.join(QLatin1Char(','));
}

QList<QWidget*> cells(PropertyEditor* panel)
{
    QList<QWidget*> all;
    for (int r = 0; r < model(panel)->rowCount(); ++r)
        all << cell(panel, r);
    return all;
}

}  // namespace

void TestPanelInEditor::edgeDragShowsTheNewSize_data()
{
    QTest::addColumn<QStringList>("selection");  // clicked in order, the later ones with Ctrl
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("the panel's widget") << QStringList{"a"} << "4,4,9,6"
                                        << "4,4,13,6";
    QTest::newRow("another widget") << QStringList{"b"} << "20,20,10,5"
                                    << "20,20,10,5";
    QTest::newRow("one of two selected") << QStringList{"a", "b"} << "-1,-1,0,0"
                                         << "-1,-1,0,0";
}

void TestPanelInEditor::edgeDragShowsTheNewSize()
{
    QFETCH(QStringList, selection);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QDockWidget dock;
    auto editor = makeEditor(&kiosk->session, QStringLiteral("a.pmf"), &dock);
    QWidget* a = addLabel(editor.get(), QStringLiteral("a"), 4, 4, 13, 10);
    addLabel(editor.get(), QStringLiteral("b"), 20, 20, 30, 25);
    editor->widgetsController()->drawGrid();
    for (int i = 0; i < selection.size(); ++i)
        click(editor.get(), selection.at(i) == QLatin1String("a") ? cellCentre(8, 7) : cellCentre(25, 22),
              i == 0 ? Qt::NoModifier : Qt::ControlModifier);
    auto* panel = qobject_cast<PropertyEditor*>(dock.widget());
    QVERIFY(panel);
    QCOMPARE(gridRows(panel), before);
    const QList<QWidget*> cellsBefore = cells(panel);
    QVERIFY(!editor->activeRectLines().isEmpty());
    QSignalSpy snapshots(editor.get(), &WidgetEditor::editAction);

    // The right edge of a, from 9 columns wide to 13.
    sceneMouse(editor.get(), QEvent::GraphicsSceneMouseMove, QPointF(257, 150));
    QCOMPARE(int(editor->hoverEdge()), 11);
    sceneMouse(editor.get(), QEvent::GraphicsSceneMousePress, QPointF(257, 150));
    sceneMouse(editor.get(), QEvent::GraphicsSceneMouseMove, cellCentre(17, 7));
    sceneMouse(editor.get(), QEvent::GraphicsSceneMouseRelease, QPointF(17 * kCell + 5.5, 150));
    QCOMPARE(rectOf(editor.get(), a), QStringLiteral("4,4,17,10"));
    QCOMPARE(a->width(), 13 * kCell);
    QCOMPARE(snapshots.count(), 1);

    // The same panel with the same rows shows the values; the frames that the press took
    // away are not drawn again.
    QCOMPARE(dock.widget(), panel);
    QCOMPARE(cells(panel), cellsBefore);
    QCOMPARE(gridRows(panel), after);
    QVERIFY(editor->activeRectLines().isEmpty());
    if (selection != QStringList{QStringLiteral("a")})
        return;
    QCOMPARE(rect(panel->currentPlacement()), QStringLiteral("4,4,17,10"));
    // Leaving the width as shown is no edit; the old width is one again.
    probe(cell(panel, rowOf(panel, QStringLiteral("formItemW"))));
    QCOMPARE(snapshots.count(), 1);
    QVERIFY(edit(panel, QStringLiteral("formItemW"), 9));
    QCOMPARE(snapshots.count(), 2);
    QCOMPARE(rectOf(editor.get(), a), QStringLiteral("4,4,13,10"));
}

QTEST_MAIN(TestPanelInEditor)
#include "tst_panelineditor.moc"
