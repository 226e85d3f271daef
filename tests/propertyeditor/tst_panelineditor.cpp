// The real property panel docked by the screen editor: a click on a widget docks a panel
// for it, an accepted grid edit moves the widget with one undo snapshot, and a panel that
// the next selection replaces goes through the event loop.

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

QTEST_MAIN(TestPanelInEditor)
#include "tst_panelineditor.moc"
