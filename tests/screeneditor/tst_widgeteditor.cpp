// The editor widget and its scene: the form record, file and zoom operations, the preview
// picture and the data-binding preview, then editing on the scene with real mouse and key
// events, and the styles, keyboard languages and the warning message.

#include "abstractsettingsclass.h"
#include "appfolders.h"
#include "appsession.h"
#include "dbtestsupport.h"
#include "editorsupport.h"
#include "formproject.h"
#include "fullkeyboardbutton.h"
#include "kioskfixture.h"
#include "propertyeditor.h"
#include "propertyeditorinterface.h"
#include "pushbutton.h"
#include "recordingpanel.h"
#include "scriptedprompt.h"
#include "sessionmanager.h"
#include "soundfileplayer.h"
#include "summline.h"
#include "terminaltheme.h"
#include "testfiles.h"
#include "textlabel.h"
#include "usercachesettings.h"
#include "widgeteditor.h"
#include "widgetnames.h"
#include "widgetproperty.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDockWidget>
#include <QGraphicsLineItem>
#include <QGraphicsProxyWidget>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>

using namespace EditorSupport;

// Builds a default screen on an editor's form.
using ScreenBuild = std::function<void(WidgetEditor&)>;
// QTest keeps the values of a data row in QVariants, so a std::function can be a column only once
// it is a declared metatype. The macro specialises a Qt template and therefore stands at global
// scope, outside the anonymous namespace. undoGivesTheStylesOfTheOpenedForm_data() fills such a
// column.
Q_DECLARE_METATYPE(ScreenBuild)

namespace {

// Records the data-binding previews that the editor asks for.
struct PreviewRecorder
{
    // One entry for each factory call, in call order, written as "profile/group". A call with
    // profile 7 and no group gives "7/-1".
    QStringList calls;
    // The factory is static and holds a lambda that captures this recorder, so the recorder has to
    // outlive any editor that may still ask for a preview. The destructor takes the lambda out
    // again.
    void install()
    {
        WidgetEditor::setDataBindingPreviewFactory(
            [this](WidgetEditor* editor, WidgetsController*, qint64 profile, qint64 group) -> QObject* {
                calls.append(QStringLiteral("%1/%2").arg(profile).arg(group));
                // The controller is a child of the editor and carries its call as object name. A
                // test can then read which call produced the current controller, and find leftover
                // ones with findChildren().
                auto* controller = new QObject(editor);
                controller->setObjectName(calls.last());
                return controller;
            });
    }
    // An empty factory replaces the lambda here. Otherwise the static factory would keep a pointer
    // to a recorder that has gone out of scope, and the next editor to open a preview would write
    // through it.
    ~PreviewRecorder()
    {
        WidgetEditor::setDataBindingPreviewFactory(WidgetEditor::DataBindingPreviewFactory());
    }
};

}  // namespace

// QtTest runs the private slots in order of declaration, with init() and cleanup() around each
// test and around each row of a data-driven one. A slot ending in _data supplies the rows for the
// slot of the same name. Rows therefore share no fixture, and what lives outside it, such as the
// stored scene size and the override cursor, is put back or checked in cleanup().
class TestWidgetEditor : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void formRecord();
    void neutralValuesWithoutController();
    void gridAndFileNames();
    void loadMissingFileDrawsGrid();
    void unreadFormIsNeverOverwritten();
    void zoom_data();
    void zoom();
    void storedSceneSizeIsCapped();
    void previewPicture_data();
    void previewPicture();
    void dataBindingPreview_data();
    void dataBindingPreview();

    void clicksAndCtrlClicks();
    void dragMovesSelectionWithOneSnapshot();
    void groupMoveStopsAtTheEdge();
    void dragLeavesNoTraceOnTheGrid_data();
    void dragLeavesNoTraceOnTheGrid();
    void hoverZonesAndCursors_data();
    void hoverZonesAndCursors();
    void resizeRightEdge_data();
    void resizeRightEdge();
    void centring_data();
    void centring();
    void centringWithoutSelectionWarns();
    void layering();
    void contextMenuOffersRemovalOfFreeWidgets();
    void removalOfThreeWithOneRequired();
    void removalAnsweredNoChangesNothing();
    void deleteKey();
    void soundReferenceDroppedOnlyWhenRemoved();
    void gridEdits_data();
    void gridEdits();
    void propertyPanelForSelection();
    void realPropertyEditorDocksAndEdits();
    void restoreLeavesNoSelection();
    void restoreAdjustsSoundReferences();

    void reloadStylesAppliesSkin();
    void undoGivesTheStylesOfTheOpenedForm_data();
    void undoGivesTheStylesOfTheOpenedForm();
    void styleEditedRefitsSummLineOnly();
    void keyboardLanguageActions_data();
    void keyboardLanguageActions();
    void noKeyboardMenuOnOtherForms();
    void standardScreenWarning_data();
    void standardScreenWarning();
    void hidingTheWarning();
    void warningNamesProfileOrGroup_data();
    void warningNamesProfileOrGroup();

private:
    // The session and project that the editors work on. Editors hold a pointer to this session and
    // are locals of the test functions, so they are gone before cleanup() drops the fixture.
    std::unique_ptr<KioskFixture> fixture;
};

// Runs before each data row too. The recording panel takes the place of the property editor, so
// selecting a widget in a test builds a panel whose arguments can be read back.
void TestWidgetEditor::init()
{
    fixture = std::make_unique<KioskFixture>();
    // The project folder lies below the fixture's own folder, so files written for the project,
    // such as preview.png, stay apart from those of other tests.
    fixture->project.setProjectDir(fixture->dir.path() + QStringLiteral("/project"));
    RecordingPanel::install();
}

// Undoes what a test leaves outside its own objects. A failed check in a test returns from the
// test function early, yet this still runs, so the resetting belongs here and not at the end of a
// test.
void TestWidgetEditor::cleanup()
{
    // Zooming writes the scene size to the user cache, which outlives the editor. Without this
    // reset, the size left by zoom() or storedSceneSizeIsCapped() would still be stored when a
    // later test runs.
    UserCacheSettings().setLastWidgetEditorSceneSize(1024, 768);
    RecordingPanel::uninstall();
    fixture.reset();
    // Objects released with deleteLater() wait for an event loop, and a test need not run one.
    // Delivering the deferred deletes here keeps them from piling up into the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The override cursor belongs to the whole application and works as a stack. One left behind
    // would make the cursor checks of later tests fail far from the cause, so it is reported
    // against the test that left it.
    QVERIFY(!QApplication::overrideCursor());
}

// Pins the state of an editor nobody has touched: texts, tab order, hidden parts, icons and the
// unset ids. The other tests reach these controls through form(), so a renamed action or a
// reordered tab shows up here first.
void TestWidgetEditor::formRecord()
{
    auto editor = makeEditor(&fixture->session, QStringLiteral("a.pmf"));
    QCOMPARE(editor->objectName(), QStringLiteral("WidgetEditor"));
    QCOMPARE(editor->size(), QSize(596, 726));
    QCOMPARE(editor->windowTitle(), QStringLiteral("Form"));
    const WidgetEditorForm& ui = editor->form();
    QCOMPARE(ui.actionActRemoveWidget->text(), QStringLiteral("Remove component"));
    QCOMPARE(ui.actBringToFront->text(), QStringLiteral("Bring widget to front"));
    QCOMPARE(ui.actBringToBack->text(), QStringLiteral("Bring to back"));
    QCOMPARE(ui.viewModeTabs->count(), 2);
    QCOMPARE(ui.viewModeTabs->tabText(0), QStringLiteral("Edit Layout"));
    QCOMPARE(ui.viewModeTabs->tabText(1), QStringLiteral("Preview with data binding"));
    QCOMPARE(ui.horizontalLayout->count(), 9);
    QCOMPARE(ui.verticalLayout->spacing(), 1);
    QVERIFY(ui.pbEditDataLayout->isHidden());
    QVERIFY(ui.lbInfoMessage->isHidden());
    QCOMPARE(ui.lbInfoMessage->text(), QStringLiteral("Message label"));
    QVERIFY(ui.cbShowGrid->isChecked());
    QCOMPARE(ui.tbAlignCenter->toolTip(), QStringLiteral("Align horizontal center"));
    QCOMPARE(ui.pbSceneSize->text(), QStringLiteral("Current size"));
    // The buttons are of different classes, and a braced list in a range-based for needs one
    // element type. The casts to QAbstractButton give it that.
    for (QAbstractButton* button :
         {static_cast<QAbstractButton*>(ui.pbEditDataLayout), static_cast<QAbstractButton*>(ui.pbPreview),
          static_cast<QAbstractButton*>(ui.tbAlignCenter), static_cast<QAbstractButton*>(ui.tbAlignVCenter),
          static_cast<QAbstractButton*>(ui.pbSceneZoomIn), static_cast<QAbstractButton*>(ui.pbZoomOut)})
        QVERIFY2(!button->icon().isNull(), qPrintable(button->objectName()));
    QCOMPARE(ui.graphicsView->scene(), editor->widgetsController()->scene());
    // An untouched menu holds the two layering actions and nothing else. The removal action and
    // the keyboard language submenu come in with a right press, depending on the widget and the
    // form, as contextMenuOffersRemovalOfFreeWidgets() and keyboardLanguageActions() show.
    QCOMPARE(editor->contextMenu()->actions(), (QList<QAction*>{ui.actBringToFront, ui.actBringToBack}));
    QCOMPARE(editor->viewMode(), quint8(WidgetEditor::EditLayoutMode));
    // The ids use -1 for "not set", because 0 is a valid custom group, as the rows of
    // dataBindingPreview_data() rely on.
    QCOMPARE(editor->providerId(), qint64(-1));
    QCOMPARE(editor->pluginProviderId(), -1);
    QCOMPARE(editor->formProfileId(), qint64(-1));
    QCOMPARE(editor->customGroupId(), qint64(-1));
    // The constructor draws no grid.
    QVERIFY(editor->widgetsController()->verticalGridLines().isEmpty());

    QSignalSpy preview(editor.get(), &WidgetEditor::needPreview);
    ui.pbPreview->click();
    QCOMPARE(preview.count(), 1);
}

// The editor has to survive the loss of its controller. Each call below must return a neutral
// value or do nothing, instead of following a dead pointer.
void TestWidgetEditor::neutralValuesWithoutController()
{
    auto editor = makeEditor(&fixture->session, QStringLiteral("a.pmf"));
    // The controller is deleted from outside, without telling the editor. The next check requires
    // that the editor's accessor then gives null, which is what its other methods can test for.
    delete editor->widgetsController();
    QVERIFY(!editor->widgetsController());
    // The fallback of 5 x 5 differs from the 50 x 50 of a fresh editor, so this value cannot come
    // from a real grid that was kept somewhere.
    QCOMPARE(editor->gridSize(), QSize(5, 5));
    QVERIFY(editor->formMap().isEmpty());
    QCOMPARE(editor->maxNameIndex(QStringLiteral("x")), 0);
    QVERIFY(!editor->loadFromFile(QStringLiteral("nowhere.pmf")));
    QVERIFY(!editor->saveToFile(fixture->dir.path() + QStringLiteral("/x.pmf")));
    // A save without a controller must fail before it creates the file. An empty form left on disk
    // would look like a valid save.
    QVERIFY(!QFileInfo::exists(fixture->dir.path() + QStringLiteral("/x.pmf")));
    QVERIFY(editor->widgets().isEmpty());
    auto* label = new TextLabel(&fixture->session, QStringLiteral("l"));
    QVERIFY(!editor->addWidget(1, 1, 5, 5, 0, label, false));
    // addWidget() returned false, so the label was not taken over and still belongs to the caller.
    // After a successful add, the test would have to leave it alone.
    delete label;
    // From here on the calls have no result to compare. The test asks that they return at all and
    // that none of them emits an edit snapshot, which would put a state without a form into the
    // undo history.
    QSignalSpy snapshots(editor.get(), &WidgetEditor::editAction);
    editor->propertyEditorEditStartHandler();
    editor->on_actBringToFront_triggered();
    editor->restoreFromMap(QVariantMap());
    editor->doSceneZoom(true);
    editor->reloadStyles();
    editor->componentsTreeDoubleClicked(QModelIndex());
    QCOMPARE(snapshots.count(), 0);
}

void TestWidgetEditor::gridAndFileNames()
{
    auto editor = makeEditor(&fixture->session, QStringLiteral("a.pmf"));
    QCOMPARE(editor->gridSize(), QSize(50, 50));
    QWidget* label = addLabel(editor.get(), QStringLiteral("l"), 10, 10, 20, 20);
    // The first number counts rows and the second columns. The label keeps its place on the screen
    // while its cells are recounted: x 10 to 20 is multiplied by 25/50 and becomes 5 to 10, and y
    // 10 to 20 is multiplied by 100/50 and becomes 20 to 40.
    editor->setGridSize(100, 25);
    QCOMPARE(editor->gridSize(), QSize(100, 25));
    QCOMPARE(rectOf(editor.get(), label), QStringLiteral("5,20,10,40"));
    editor->setFileName(QStringLiteral("b.pmf"));
    QCOMPARE(editor->fileName(), QStringLiteral("b.pmf"));
    // Each of these calls gives the form another view id. The label survives all of them, as the
    // last check of the test shows by finding it as the sole widget.
    editor->setFirstScreenViewId();
    QCOMPARE(editor->widgetsController()->viewId(), QStringLiteral("firstScreenView"));
    editor->createPopupWidgetView(3);
    QCOMPARE(editor->widgetsController()->viewId(), QStringLiteral("popupWidgetView"));
    editor->createPopupsView();
    QCOMPARE(editor->widgetsController()->viewId(), QStringLiteral("popupsView"));
    // The two setters work on widgets that are already placed, so the flag has to be read back
    // from the placement and not from the label itself. A required widget cannot be removed by the
    // user.
    editor->setAllWidgetsRequired(true);
    QVERIFY(editor->widgetsController()->widgetPlacement(label).required);
    editor->setWidgetsRequired(false);
    QVERIFY(!editor->widgetsController()->widgetPlacement(label).required);
    QCOMPARE(editor->widgets(), QList<QWidget*>{label});
}

// A failed load still leaves a form to work on, with its grid drawn. The second half is the
// counterpart, a form that goes through a file and comes back with its widget and view id.
void TestWidgetEditor::loadMissingFileDrawsGrid()
{
    auto editor = makeEditor(&fixture->session, QStringLiteral("a.pmf"));
    editor->form().cbShowGrid->setChecked(false);
    QVERIFY(!editor->loadFromFile(fixture->dir.path() + QStringLiteral("/missing.pmf")));
    // Fifty cells need 51 lines, one before each cell and one after the last. The line objects
    // exist although the grid box was unchecked above.
    QCOMPARE(editor->widgetsController()->verticalGridLines().size(), 51);
    QCOMPARE(editor->widgetsController()->horizontalGridLines().size(), 51);

    // A form that loads refills the model and gets sample data.
    const QString path = fixture->dir.path() + QStringLiteral("/form.pmf");
    addLabel(editor.get(), QStringLiteral("lbPaymentStatus"), 1, 1, 5, 5);
    // The view id travels in the file. It is set on the first editor only, so finding it in the
    // second one proves that it was saved and read.
    editor->widgetsController()->setViewId(QStringLiteral("checksView"));
    QVERIFY(editor->saveToFile(path));
    auto second = makeEditor(&fixture->session, path);
    QVERIFY(second->loadFromFile(path));
    // The loaded form has its background first.
    QCOMPARE(second->widgets().size(), 2);
    QCOMPARE(second->widgets().last()->objectName(), QStringLiteral("lbPaymentStatus"));
    QCOMPARE(second->widgetsController()->viewId(), QStringLiteral("checksView"));
}

// Once a form file exists but fails to load, the editor holds an empty form for that path. Saving
// it would wipe out the user's file, so the editor refuses to write to that path while other paths
// stay open to it.
void TestWidgetEditor::unreadFormIsNeverOverwritten()
{
    // A folder in place of the form file: it is there but cannot be read.
    const QString path = fixture->dir.path() + QStringLiteral("/folder.pmf");
    // The nested folder makes the path a folder with content. If the save removed or replaced it,
    // the check on "inner" further down would notice.
    QVERIFY(QDir().mkpath(path + QStringLiteral("/inner")));
    auto editor = makeEditor(&fixture->session, path);
    QVERIFY(!editor->loadFromFile(path));
    QVERIFY(!editor->saveToFile(path));
    QVERIFY2(editor->errorString().contains(QStringLiteral("could not be read")),
             qPrintable(editor->errorString()));
    QVERIFY(QFileInfo(path + QStringLiteral("/inner")).isDir());
    // Another path is written as usual.
    QVERIFY(editor->saveToFile(fixture->dir.path() + QStringLiteral("/other.pmf")));
    // A successful save clears the text of the refused one. A caller that reads errorString()
    // afterwards would otherwise report an old failure.
    QVERIFY(editor->errorString().isEmpty());
}

// A step is a tenth of each side, cut to a whole pixel, then added or subtracted. 1024 x 768 has
// steps of 102 and 76, giving 1126 x 844 or 922 x 692. From a width of 109 a step of 10 would give
// 99, below the limit of 100, and is refused, while 111 - 11 = 100 still passes. At the other end
// 15000 + 1500 exceeds 16384, and 14895 + 1489 meets it exactly.
void TestWidgetEditor::zoom_data()
{
    QTest::addColumn<QSize>("start");
    QTest::addColumn<bool>("in");
    QTest::addColumn<QSize>("expected");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("in") << QSize(1024, 768) << true << QSize(1126, 844) << true;
    QTest::newRow("out") << QSize(1024, 768) << false << QSize(922, 692) << true;
    QTest::newRow("out below 100") << QSize(109, 500) << false << QSize(109, 500) << false;
    QTest::newRow("out to exactly 100") << QSize(111, 500) << false << QSize(100, 450) << true;
    QTest::newRow("in past the cap") << QSize(15000, 500) << true << QSize(15000, 500) << false;
    QTest::newRow("in up to the cap") << QSize(14895, 500) << true << QSize(16384, 550) << true;
}

// A zoom is taken as a whole or not at all. An accepted one changes the scene, the size label, the
// stored size, the grid, the widgets and the selection frames together, and a refused one leaves
// the scene, the label and the stored size as they were.
void TestWidgetEditor::zoom()
{
    QFETCH(QSize, start);
    QFETCH(bool, in);
    QFETCH(QSize, expected);
    QFETCH(bool, accepted);
    // A size that no row can produce. If a refused zoom still wrote to the cache, the 1 x 1 would
    // be gone at the end.
    UserCacheSettings().setLastWidgetEditorSceneSize(1, 1);
    auto editor
        = makeEditor(&fixture->session, QStringLiteral("a.pmf"), nullptr, start.width(), start.height());
    QWidget* label = addLabel(editor.get(), QStringLiteral("l"), 10, 10, 20, 20);
    editor->setWidgetSelected(label, true);
    editor->doSceneZoom(in);
    QCOMPARE(editor->widgetsController()->sceneSize(), expected);
    if (accepted) {
        QCOMPARE(editor->form().pbSceneSize->text(),
                 QStringLiteral("%1x%2").arg(expected.width()).arg(expected.height()));
        QCOMPARE(UserCacheSettings().lastWidgetEditorSceneSize(), expected);
        QCOMPARE(editor->widgetsController()->verticalGridLines().size(), 51);
        // The frames follow the widgets to their new size.
        QCOMPARE(editor->activeRectLines().size(), 4);
        QCOMPARE(editor->activeRectLines().first()->line().p1(), QPointF(label->x(), label->y()));
        // The label starts in column 10 of 50, so its pixel position follows from the new cell
        // width, cut to a whole number. For a width of 1126 a cell is 22.52 pixels wide and the
        // label starts at 225.
        QCOMPARE(label->x(), int(10 * (expected.width() / 50.0)));
    } else {
        QCOMPARE(editor->form().pbSceneSize->text(), QStringLiteral("Current size"));
        QCOMPARE(UserCacheSettings().lastWidgetEditorSceneSize(), QSize(1, 1));
    }
    // The buttons are clicked in each row, but their result is compared for the first row alone.
    // There 1126 x 844 goes out by 112 and 84 to 1014 x 760, then in by 101 and 76 to 1115 x 836.
    // Since each step is a tenth of the current size, out and in do not cancel.
    editor->form().pbZoomOut->click();
    editor->form().pbSceneZoomIn->click();
    if (accepted && in && start == QSize(1024, 768))
        QCOMPARE(editor->widgetsController()->sceneSize(), QSize(1115, 836));
}

// The cache may hold any size, so the editor brings it into range when applying it, unlike a zoom
// step, which is refused when it leaves the range.
void TestWidgetEditor::storedSceneSizeIsCapped()
{
    auto editor = makeEditor(&fixture->session, QStringLiteral("a.pmf"));
    UserCacheSettings().setLastWidgetEditorSceneSize(800, 600);
    editor->applyStoredSceneSize();
    QCOMPARE(editor->widgetsController()->sceneSize(), QSize(800, 600));
    QCOMPARE(editor->form().pbSceneSize->text(), QStringLiteral("800x600"));
    // Each side is limited on its own and the proportions are not kept: 99999 comes down to 16384,
    // and 20 goes up to 100.
    UserCacheSettings().setLastWidgetEditorSceneSize(99999, 20);
    editor->applyStoredSceneSize();
    QCOMPARE(editor->widgetsController()->sceneSize(), QSize(16384, 100));
    // The next editor starts at what the last zoom stored.
    editor->doSceneZoom(false);
    auto next = makeEditor(&fixture->session, QStringLiteral("b.pmf"));
    next->applyStoredSceneSize();
    QCOMPARE(next->widgetsController()->sceneSize(), editor->widgetsController()->sceneSize());
}

// The case with neither project nor skin is left out, since no picture would then have a place to
// go.
void TestWidgetEditor::previewPicture_data()
{
    QTest::addColumn<bool>("withProject");
    QTest::addColumn<bool>("withSkin");
    QTest::newRow("project only") << true << false;
    QTest::newRow("skin only") << false << true;
    QTest::newRow("both") << true << true;
}

// The preview picture goes to the folder of the session's project and to the folder of the loaded
// skin, whichever of them there are. Both pictures are scaled to a width of 200.
void TestWidgetEditor::previewPicture()
{
    QFETCH(bool, withProject);
    QFETCH(bool, withSkin);
    TerminalTheme* skin = withSkin ? fixture->loadSkin({}) : nullptr;
    QVERIFY(!withSkin || skin);
    if (!withProject)
        fixture->session.setCurrentProject(nullptr);
    auto editor = makeEditor(&fixture->session, QStringLiteral("a.pmf"));
    addLabel(editor.get(), QStringLiteral("l"), 10, 10, 20, 20);
    editor->savePreviewImage();
    const QString projectPicture = fixture->project.projectDir() + QStringLiteral("/preview.png");
    // This compares in both directions: with a project the picture has to exist, and without one
    // it must not.
    QCOMPARE(QFileInfo::exists(projectPicture), withProject);
    if (withProject)
        QCOMPARE(QImage(projectPicture).width(), 200);
    if (skin) {
        const QString skinPicture = skin->path() + QStringLiteral("/preview.png");
        QVERIFY(QFileInfo::exists(skinPicture));
        QCOMPARE(QImage(skinPicture).width(), 200);
    }
}

// A profile counts as set from 1 upwards and a group from 0 upwards, so the same 0 means "none" in
// one column and a real id in the other. With both set the factory is called twice, profile first,
// and the group's controller is the one that stays. The id 5000000000 does not fit into 32 bits
// and would come out as 705032704 if it passed through an int.
void TestWidgetEditor::dataBindingPreview_data()
{
    QTest::addColumn<qint64>("profile");
    QTest::addColumn<qint64>("group");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QString>("current");
    QTest::newRow("none") << qint64(-1) << qint64(-1) << QStringList() << QString();
    QTest::newRow("profile 0 is unset") << qint64(0) << qint64(-1) << QStringList() << QString();
    QTest::newRow("group 0 is set") << qint64(-1) << qint64(0) << QStringList{QStringLiteral("-1/0")}
                                    << QStringLiteral("-1/0");
    QTest::newRow("profile") << qint64(7) << qint64(-1) << QStringList{QStringLiteral("7/-1")}
                             << QStringLiteral("7/-1");
    QTest::newRow("both: the group wins")
        << qint64(7) << qint64(12) << QStringList{QStringLiteral("7/-1"), QStringLiteral("-1/12")}
        << QStringLiteral("-1/12");
    QTest::newRow("64-bit ids") << qint64(5000000000LL) << qint64(-1)
                                << QStringList{QStringLiteral("5000000000/-1")}
                                << QStringLiteral("5000000000/-1");
}

// Follows one editor from the layout tab to the preview tab and back. The preview controller is
// built when the tab opens, not when the ids are set, and survives the way back.
void TestWidgetEditor::dataBindingPreview()
{
    QFETCH(qint64, profile);
    QFETCH(qint64, group);
    QFETCH(QStringList, calls);
    QFETCH(QString, current);
    // Declared before the editor and so destroyed after it. The factory that points to the
    // recorder is in place for the editor's whole life.
    PreviewRecorder recorder;
    recorder.install();
    auto editor = makeEditor(&fixture->session, QStringLiteral("providers_form.pmf"));
    editor->setFormProfileId(profile);
    editor->setCustomGroupId(group);
    // Setting the ids alone must not build a preview. The editor waits for the tab, by which time
    // both ids are known.
    QVERIFY(recorder.calls.isEmpty());
    editor->form().viewModeTabs->setCurrentIndex(1);
    QCOMPARE(editor->viewMode(), quint8(WidgetEditor::DataBindingPreviewMode));
    QCOMPARE(recorder.calls, calls);
    QCOMPARE(editor->providersViewController() ? editor->providersViewController()->objectName() : QString(),
             current);
    // Only the last controller is kept.
    QCOMPARE(editor->findChildren<QObject*>(QRegularExpression(QStringLiteral("^-?\\d+/-?\\d+$"))).size(),
             current.isEmpty() ? 0 : 1);
    QVERIFY(editor->form().pbEditDataLayout->isHidden());
    editor->form().viewModeTabs->setCurrentIndex(0);
    QCOMPARE(editor->viewMode(), quint8(WidgetEditor::EditLayoutMode));
    // Going back to the layout makes no further call and keeps the controller.
    QCOMPARE(recorder.calls, calls);
    QCOMPARE(editor->providersViewController() != nullptr, !current.isEmpty());
    // An index that belongs to neither tab has to map to a mode of its own. Treating it as the
    // layout or the preview would give the wrong behaviour for a tab added later.
    editor->currentViewModeChanged(5);
    QCOMPARE(editor->viewMode(), quint8(WidgetEditor::OtherMode));

    QSignalSpy subprofile(editor.get(), &WidgetEditor::editSubprofile);
    // Editing the data layout concerns profiles alone, so the signal needs a profile above 0. In
    // the row with profile 7 and group 12 it is still sent, and with 7, although the group won the
    // preview.
    editor->on_pbEditDataLayout_clicked();
    QCOMPARE(subprofile.count(), profile > 0 ? 1 : 0);
    if (profile > 0)
        QCOMPARE(subprofile.first().first().toLongLong(), profile);
}

// Selection by mouse: a plain click replaces it, a click with Ctrl adds to it, and a click on
// empty ground clears it. The frames are plain line items, four for each selected widget, and have
// to follow each change.
void TestWidgetEditor::clicksAndCtrlClicks()
{
    auto editor = makeEditor(&fixture->session, QStringLiteral("a.pmf"));
    QWidget* a = addLabel(editor.get(), QStringLiteral("a"), 1, 1, 5, 5);
    QWidget* b = addLabel(editor.get(), QStringLiteral("b"), 10, 1, 15, 5);
    QWidget* c = addLabel(editor.get(), QStringLiteral("c"), 20, 1, 25, 5);
    QSignalSpy selections(editor.get(), &WidgetEditor::userSelectetWidgets);

    click(editor.get(), cellCentre(2, 2));
    QCOMPARE(editor->selectedWidgets(), QList<QWidget*>{a});
    QCOMPARE(editor->activeRectLines().size(), 4);
    click(editor.get(), cellCentre(11, 2));
    QCOMPARE(editor->selectedWidgets(), QList<QWidget*>{b});
    click(editor.get(), cellCentre(21, 2), Qt::ControlModifier);
    QCOMPARE(editor->selectedWidgets(), (QList<QWidget*>{b, c}));
    QCOMPARE(editor->activeRectLines().size(), 8);
    // Ctrl adds but does not toggle. The second click on c leaves it selected and leaves the order
    // b, c as it was.
    click(editor.get(), cellCentre(21, 2), Qt::ControlModifier);
    QCOMPARE(editor->selectedWidgets(), (QList<QWidget*>{b, c}));
    // Four clicks have been made, and the signal may come more than once for one of them. The
    // lower bound allows that, and the check after it looks at the last list sent.
    QVERIFY(selections.count() >= 4);
    QCOMPARE(selections.last().first().value<QList<QWidget*>>(), (QList<QWidget*>{b, c}));
    // A plain click on one of two selected widgets leaves it alone selected.
    click(editor.get(), cellCentre(11, 2));
    QCOMPARE(editor->selectedWidgets(), QList<QWidget*>{b});
    // The frame of a selected widget, in the red dashed pen.
    const QList<QGraphicsLineItem*> lines = editor->activeRectLines();
    QCOMPARE(lines.size(), 4);
    // The frame runs clockwise from the top left corner. Cells are 20 pixels here, so b with
    // columns 10 to 15 and rows 1 to 5 covers 200 to 300 by 20 to 100.
    QCOMPARE(lines.at(0)->line(), QLineF(200, 20, 300, 20));
    QCOMPARE(lines.at(1)->line(), QLineF(300, 20, 300, 100));
    QCOMPARE(lines.at(2)->line(), QLineF(300, 100, 200, 100));
    QCOMPARE(lines.at(3)->line(), QLineF(200, 100, 200, 20));
    QCOMPARE(lines.at(0)->pen().color(), QColor(Qt::red));
    QCOMPARE(lines.at(0)->pen().style(), Qt::DashLine);
    QCOMPARE(lines.at(0)->pen().widthF(), 2.0);
    // A click beside every widget empties the selection.
    click(editor.get(), cellCentre(40, 40));
    QVERIFY(editor->selectedWidgets().isEmpty());
    QVERIFY(editor->activeRectLines().isEmpty());
    QVERIFY(!QApplication::overrideCursor());
}

// One drag is one undo step, however many mouse moves it takes. The snapshot has to hold the form
// as it was before the press, otherwise undo would stop halfway along the drag.
void TestWidgetEditor::dragMovesSelectionWithOneSnapshot()
{
    auto editor = makeEditor(&fixture->session, QStringLiteral("a.pmf"));
    QWidget* a = addLabel(editor.get(), QStringLiteral("a"), 1, 1, 5, 5);
    QWidget* b = addLabel(editor.get(), QStringLiteral("b"), 10, 10, 15, 15);
    click(editor.get(), cellCentre(2, 2));
    click(editor.get(), cellCentre(11, 11), Qt::ControlModifier);
    QSignalSpy snapshots(editor.get(), &WidgetEditor::editAction);
    const QVariantMap before = editor->formMap();

    // A press without Ctrl on one of two selected widgets. The selection has to stay whole until
    // it is clear whether a drag follows; as clicksAndCtrlClicks() shows, a release without
    // movement narrows it to the pressed widget.
    sceneMouse(editor.get(), QEvent::GraphicsSceneMousePress, cellCentre(2, 2));
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::ClosedHandCursor);
    // Three pixels stay inside the cell of the press. Widgets move by whole cells, so nothing
    // changes yet.
    sceneMouse(editor.get(), QEvent::GraphicsSceneMouseMove, cellCentre(2, 2) + QPointF(3, 3));
    QCOMPARE(rectOf(editor.get(), a), QStringLiteral("1,1,5,5"));
    // The integer division makes the path run through cells (3,2), (4,2) and (5,3). The move after
    // the loop repeats the last cell, which must not shift the widgets a second time. From (2,2)
    // to (5,3) is three columns and one row, so a goes from 1,1 to 4,2 and b from 10,10 to 13,11.
    for (int step = 1; step <= 3; ++step)
        sceneMouse(editor.get(), QEvent::GraphicsSceneMouseMove,
                   cellCentre(2 + step, 2 + (step + 1) / 2 - 1));
    sceneMouse(editor.get(), QEvent::GraphicsSceneMouseMove, cellCentre(5, 3));
    sceneMouse(editor.get(), QEvent::GraphicsSceneMouseRelease, cellCentre(5, 3));

    QCOMPARE(rectOf(editor.get(), a), QStringLiteral("4,2,8,6"));
    QCOMPARE(rectOf(editor.get(), b), QStringLiteral("13,11,18,16"));
    // The widget itself has moved along with its placement: column 4 and row 2 of 20 pixels give
    // 80 and 40, and four cells give a side of 80.
    QCOMPARE(a->geometry(), QRect(80, 40, 80, 80));
    QCOMPARE(snapshots.count(), 1);
    QCOMPARE(snapshots.first().first().toMap(), before);
    QCOMPARE(editor->selectedWidgets(), (QList<QWidget*>{a, b}));
    QCOMPARE(editor->activeRectLines().size(), 8);
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(editor->moveState(), quint8(0));
    // A press finds the widgets where they went, and nothing where they were.
    click(editor.get(), cellCentre(2, 2));
    QVERIFY(editor->selectedWidgets().isEmpty());
    // The cells clicked here lie inside the new rectangles and outside the old ones. Cell (7,5) is
    // in a's new 4 to 8 by 2 to 6 but not in its old 1 to 5, so a hit cannot come from stale
    // positions.
    click(editor.get(), cellCentre(7, 5));
    QCOMPARE(editor->selectedWidgets(), QList<QWidget*>{a});
    click(editor.get(), cellCentre(17, 15));
    QCOMPARE(editor->selectedWidgets(), QList<QWidget*>{b});
}

// The pointer asks for five columns right and five rows up. The limit comes from a, the widget
// nearest to the edges, and holds for both, so the group keeps its shape. Limiting each widget
// alone would let b travel further and change the distance between them.
void TestWidgetEditor::groupMoveStopsAtTheEdge()
{
    auto editor = makeEditor(&fixture->session, QStringLiteral("a.pmf"));
    QWidget* a = addLabel(editor.get(), QStringLiteral("a"), 40, 1, 48, 5);
    QWidget* b = addLabel(editor.get(), QStringLiteral("b"), 10, 10, 15, 15);
    click(editor.get(), cellCentre(41, 2));
    click(editor.get(), cellCentre(11, 11), Qt::ControlModifier);
    sceneMouse(editor.get(), QEvent::GraphicsSceneMousePress, cellCentre(11, 11));
    sceneMouse(editor.get(), QEvent::GraphicsSceneMouseMove, cellCentre(16, 6));
    sceneMouse(editor.get(), QEvent::GraphicsSceneMouseRelease, cellCentre(16, 6));
    // Two columns to the right edge for a; one row to the top for a: the group goes that far.
    QCOMPARE(rectOf(editor.get(), a), QStringLiteral("42,0,50,4"));
    QCOMPARE(rectOf(editor.get(), b), QStringLiteral("12,9,17,14"));
}

// The moved rectangles follow from the first and last points. In the first row (2,2) to (8,8) is
// six cells each way, so 1,1 becomes 7,7. In the second (11,11) to (6,7) is five left and four up,
// taking 10,10 to 5,6 and 20,12 to 15,8.
void TestWidgetEditor::dragLeavesNoTraceOnTheGrid_data()
{
    QTest::addColumn<QList<QRect>>("placed");
    QTest::addColumn<QPoint>("pressed");
    QTest::addColumn<QList<QPoint>>("path");
    QTest::addColumn<QList<QRect>>("moved");
    // Rectangles in cells: x, y, x1 - x, y1 - y.
    QTest::newRow("one widget right and down")
        << QList<QRect>{QRect(1, 1, 4, 4)} << QPoint(2, 2)
        << QList<QPoint>{QPoint(3, 3), QPoint(4, 3), QPoint(5, 5), QPoint(6, 6), QPoint(8, 8)}
        << QList<QRect>{QRect(7, 7, 4, 4)};
    QTest::newRow("two widgets left and up")
        << QList<QRect>{QRect(10, 10, 4, 4), QRect(20, 12, 4, 4)} << QPoint(11, 11)
        << QList<QPoint>{QPoint(10, 11), QPoint(9, 10), QPoint(8, 9), QPoint(6, 7)}
        << QList<QRect>{QRect(5, 6, 4, 4), QRect(15, 8, 4, 4)};
}

// Compares painted pixels, since a placement can be right while the view still shows remains of a
// frame or a dotted line. The dragged editor and a fresh one with the same final layout have to
// look alike.
void TestWidgetEditor::dragLeavesNoTraceOnTheGrid()
{
    QFETCH(QList<QRect>, placed);
    QFETCH(QPoint, pressed);
    QFETCH(QList<QPoint>, path);
    QFETCH(QList<QRect>, moved);
    // The stored scene size over 50 x 50 cells: cells of a fraction of a pixel.
    const QSizeF cell(1024.0 / 50, 768.0 / 50);
    const auto at = [cell](const QPoint& c) {
        return QPointF((c.x() + 0.5) * cell.width(), (c.y() + 0.5) * cell.height());
    };
    // An editor shown with the whole form in its view, a label on each rectangle.
    const auto shownEditor = [this](const QList<QRect>& rects) {
        auto editor = makeEditor(&fixture->session, QStringLiteral("a.pmf"), nullptr, 1024, 768);
        editor->widgetsController()->drawGrid();
        for (int i = 0; i < rects.size(); ++i) {
            const QRect& r = rects.at(i);
            addLabel(editor.get(), QStringLiteral("w%1").arg(i), r.x(), r.y(), r.x() + r.width(),
                     r.y() + r.height());
        }
        editor->resize(1100, 900);
        editor->show();
        return editor;
    };
    // What the view shows now: its window's picture as last painted, not a new rendering.
    const auto shown = [](WidgetEditor* editor) {
        QWidget* viewport = editor->form().graphicsView->viewport();
        const QPoint origin = viewport->mapTo(viewport->window(), QPoint(0, 0));
        return viewport->screen()
            ->grabWindow(viewport->window()->winId(), origin.x(), origin.y(), viewport->width(),
                         viewport->height())
            .toImage();
    };

    auto editor = shownEditor(placed);
    QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
    QTest::qWait(20);
    // Selects the widgets one by one with real clicks on the view, the first without a modifier
    // and the others with Ctrl, so that each joins the selection. The point is one cell inside the
    // top left corner of the label.
    for (int i = 0; i < placed.size(); ++i) {
        const QPoint c = placed.at(i).topLeft() + QPoint(1, 1);
        const Qt::KeyboardModifiers modifiers = i == 0 ? Qt::NoModifier : Qt::ControlModifier;
        viewMouse(editor.get(), QEvent::MouseButtonPress, at(c), modifiers);
        viewMouse(editor.get(), QEvent::MouseButtonRelease, at(c), modifiers);
    }
    QCOMPARE(editor->selectedWidgets().size(), placed.size());

    viewMouse(editor.get(), QEvent::MouseButtonPress, at(pressed));
    const QList<QGraphicsLineItem*> columns = editor->widgetsController()->verticalGridLines();
    for (const QPoint& c : path) {
        viewMouse(editor.get(), QEvent::MouseMove, at(c));
        // The wait lets the view repaint between steps. Without it the moves would be merged into
        // one paint and the intermediate states that could leave traces would not reach the
        // screen.
        QTest::qWait(10);
        // While it lasts, the column lines at the sides of the dragged widgets, and only those,
        // are drawn dotted black.
        QSet<int> sides;
        for (QWidget* widget : editor->selectedWidgets()) {
            const WidgetPlacement p = editor->widgetsController()->widgetPlacement(widget);
            sides << p.x << p.x1;
        }
        for (int line = 0; line < columns.size(); ++line)
            QCOMPARE(columns.at(line)->pen() != editor->widgetsController()->gridPen, sides.contains(line));
    }
    viewMouse(editor.get(), QEvent::MouseButtonRelease, at(path.last()));
    for (int i = 0; i < moved.size(); ++i) {
        const QRect& r = moved.at(i);
        // The editor did not load a file, so there is no background widget and widgets() gives the
        // labels in the order in which they were added. Index i therefore means the same label in
        // placed and in moved.
        QCOMPARE(rectOf(editor.get(), editor->widgets().at(i)),
                 QStringLiteral("%1,%2,%3,%4")
                     .arg(r.x())
                     .arg(r.y())
                     .arg(r.x() + r.width())
                     .arg(r.y() + r.height()));
    }
    // After the release, each line has to carry the plain grid pen again, including those marked
    // at steps in the middle of the path.
    for (QGraphicsLineItem* line : columns)
        QCOMPARE(line->pen(), editor->widgetsController()->gridPen);
    // A click beside the widgets takes their frames away.
    viewMouse(editor.get(), QEvent::MouseButtonPress, at(QPoint(45, 45)));
    viewMouse(editor.get(), QEvent::MouseButtonRelease, at(QPoint(45, 45)));
    QVERIFY(editor->selectedWidgets().isEmpty());
    QTest::qWait(50);

    // The view shows what a new editor with the widgets where the drag left them shows.
    auto fresh = shownEditor(moved);
    QVERIFY(QTest::qWaitForWindowExposed(fresh.get()));
    QTest::qWait(50);
    const QImage dragged = shown(editor.get());
    QVERIFY(!dragged.isNull());
    QCOMPARE(dragged, shown(fresh.get()));
}

// The edge codes are 10 left, 11 right, 12 top, 13 bottom and 0 for none; a cursor of -1 means no
// override cursor at all. The zones are not equally deep: the left one ends after 5 pixels, so 86
// is already outside, while the top one still takes 86 and ends before 87.
void TestWidgetEditor::hoverZonesAndCursors_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<int>("edge");
    QTest::addColumn<int>("cursor");
    // The widget covers 80..200 by 80..200 pixels.
    QTest::newRow("5 inside the left edge") << QPointF(85, 150) << 10 << int(Qt::SizeHorCursor);
    QTest::newRow("6 inside the left edge") << QPointF(86, 150) << 0 << -1;
    QTest::newRow("on the right edge") << QPointF(197, 150) << 11 << int(Qt::SizeHorCursor);
    QTest::newRow("6 inside the top edge") << QPointF(150, 86) << 12 << int(Qt::SizeVerCursor);
    QTest::newRow("7 inside the top edge") << QPointF(150, 87) << 0 << -1;
    QTest::newRow("bottom edge") << QPointF(150, 195) << 13 << int(Qt::SizeVerCursor);
    QTest::newRow("off the widget") << QPointF(300, 300) << 0 << -1;
}

// Moves the mouse without a button. The hovered edge matters beyond the cursor, because a press
// that follows starts a resize on that edge, as resizeRightEdge() does.
void TestWidgetEditor::hoverZonesAndCursors()
{
    QFETCH(QPointF, point);
    QFETCH(int, edge);
    QFETCH(int, cursor);
    auto editor = makeEditor(&fixture->session, QStringLiteral("a.pmf"));
    addLabel(editor.get(), QStringLiteral("a"), 4, 4, 10, 10);
    sceneMouse(editor.get(), QEvent::GraphicsSceneMouseMove, point);
    QCOMPARE(int(editor->hoverEdge()), edge);
    if (cursor < 0)
        QVERIFY(!QApplication::overrideCursor());
    else
        QCOMPARE(int(QApplication::overrideCursor()->shape()), cursor);
    // Moving over other zones never stacks a second cursor of the editor's.
    sceneMouse(editor.get(), QEvent::GraphicsSceneMouseMove, QPointF(85, 150));
    sceneMouse(editor.get(), QEvent::GraphicsSceneMouseMove, QPointF(150, 86));
    sceneMouse(editor.get(), QEvent::GraphicsSceneMouseMove, QPointF(300, 300));
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(int(editor->hoverEdge()), 0);
}

// The label starts at 4,4,10,10 and its right side is dragged. A target left of the label stops at
// column 5, so one cell remains and the label cannot turn inside out. A target beyond the grid
// stops at 50.
void TestWidgetEditor::resizeRightEdge_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("expected");
    QTest::newRow("to column 14") << 14 << QStringLiteral("4,4,14,10");
    QTest::newRow("to column 10") << 10 << QStringLiteral("4,4,10,10");
    QTest::newRow("past the left edge keeps a cell") << 2 << QStringLiteral("4,4,5,10");
    QTest::newRow("past the grid") << 60 << QStringLiteral("4,4,50,10");
}

// Unlike a drag, a resize changes the placement on release and shows its target on the grid lines
// until then. It takes the edge from the hover before the press, so the test moves the mouse there
// first.
void TestWidgetEditor::resizeRightEdge()
{
    QFETCH(int, column);
    QFETCH(QString, expected);
    auto editor = makeEditor(&fixture->session, QStringLiteral("a.pmf"));
    QWidget* a = addLabel(editor.get(), QStringLiteral("a"), 4, 4, 10, 10);
    QWidget* other = addLabel(editor.get(), QStringLiteral("o"), 30, 30, 35, 35);
    editor->widgetsController()->drawGrid();
    // The other label is selected on purpose. The press on the edge of a would normally select a,
    // and the check after the release shows that a resize does not.
    click(editor.get(), cellCentre(31, 31));
    QSignalSpy snapshots(editor.get(), &WidgetEditor::editAction);
    sceneMouse(editor.get(), QEvent::GraphicsSceneMouseMove, QPointF(197, 150));
    QCOMPARE(int(editor->hoverEdge()), 11);
    sceneMouse(editor.get(), QEvent::GraphicsSceneMousePress, QPointF(197, 150));
    QCOMPARE(int(editor->resizeEdge()), 11);
    // The prospective rectangle shows on the grid lines; the placement waits.
    sceneMouse(editor.get(), QEvent::GraphicsSceneMouseMove, cellCentre(qMin(column, 49), 7));
    // Two rows have nothing to look at here. Column 60 has no grid line, as the indices end at 50,
    // and column 10 is where the edge already lies.
    if (column < 50 && column != 10)
        QCOMPARE(editor->widgetsController()->verticalGridLines().at(column)->pen(),
                 editor->widgetsController()->highlightPen);
    QCOMPARE(rectOf(editor.get(), a), QStringLiteral("4,4,10,10"));
    // The point lies 5.5 pixels past the line of the target column, for column 14 at 285.5, inside
    // the cell to its right. The edge has to settle on the line at 280.
    sceneMouse(editor.get(), QEvent::GraphicsSceneMouseRelease, QPointF(column * kCell + 5.5, 150));
    QCOMPARE(rectOf(editor.get(), a), expected);
    // The snapshot comes once for each resize. In the row for column 10 that holds although the
    // rectangle ends up unchanged.
    QCOMPARE(snapshots.count(), 1);
    QCOMPARE(int(editor->resizeEdge()), 0);
    // The resize leaves the selection alone and the grid pen back on the lines.
    QCOMPARE(editor->selectedWidgets(), QList<QWidget*>{other});
    for (QGraphicsLineItem* line : editor->widgetsController()->verticalGridLines())
        QCOMPARE(line->pen(), editor->widgetsController()->gridPen);
    sceneMouse(editor.get(), QEvent::GraphicsSceneMouseMove, QPointF(900, 900));
    QVERIFY(!QApplication::overrideCursor());
}

// The rectangles are given by their first and last cell, both included. In the first row, rows 3
// to 9 make a height of 7, and (50 - 7) / 2 = 21.5 becomes row 22. In the second, the two widgets
// together span rows 0 to 5, and (50 - 5) / 2 = 22.5 becomes 23; both move down by 23, so the step
// between them stays. Ten columns leave 40 free, and the widget starts at 20.
void TestWidgetEditor::centring_data()
{
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<QList<QRect>>("cells");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("single vertical") << true << QList<QRect>{QRect(QPoint(1, 3), QPoint(9, 9))}
                                     << QStringList{QStringLiteral("1,22,10,29")};
    QTest::newRow("band 0 to 5") << true
                                 << QList<QRect>{QRect(QPoint(1, 0), QPoint(4, 1)),
                                                 QRect(QPoint(10, 2), QPoint(14, 4))}
                                 << QStringList{QStringLiteral("1,23,5,25"), QStringLiteral("10,25,15,28")};
    QTest::newRow("horizontal") << false << QList<QRect>{QRect(QPoint(0, 1), QPoint(9, 4))}
                                << QStringList{QStringLiteral("20,1,30,5")};
}

// Centring treats the selection as one block along the chosen axis and leaves the other axis
// alone. It costs one snapshot, whatever the number of widgets, and redraws the frames at the new
// places.
void TestWidgetEditor::centring()
{
    QFETCH(bool, vertical);
    QFETCH(QList<QRect>, cells);
    QFETCH(QStringList, expected);
    auto editor = makeEditor(&fixture->session, QStringLiteral("a.pmf"));
    QList<QWidget*> widgets;
    for (int i = 0; i < cells.size(); ++i) {
        const QRect r = cells.at(i);
        widgets.append(addLabel(editor.get(), QStringLiteral("w%1").arg(i), r.left(), r.top(), r.right() + 1,
                                r.bottom() + 1));
        editor->setWidgetSelected(widgets.last(), true);
    }
    QSignalSpy snapshots(editor.get(), &WidgetEditor::editAction);
    if (vertical)
        editor->form().tbAlignVCenter->click();
    else
        editor->form().tbAlignCenter->click();
    for (int i = 0; i < widgets.size(); ++i)
        QCOMPARE(rectOf(editor.get(), widgets.at(i)), expected.at(i));
    QCOMPARE(snapshots.count(), 1);
    QCOMPARE(editor->activeRectLines().size(), 4 * widgets.size());
}

void TestWidgetEditor::centringWithoutSelectionWarns()
{
    ScriptedPrompt prompt;
    ScriptedPrompt::Installer installed(&prompt);
    // The answer has to be queued before the call, because the prompt is answered while
    // on_tbAlignCenter_clicked() is still running.
    prompt.answerButton(QMessageBox::Ok);
    auto editor = makeEditor(&fixture->session, QStringLiteral("a.pmf"));
    editor->on_tbAlignCenter_clicked();
    QCOMPARE(prompt.requests.size(), 1);
    QCOMPARE(prompt.requests.first().title, QStringLiteral("Warning"));
    QCOMPARE(prompt.requests.first().text, QStringLiteral("No selected components"));

    // A selection of only the background moves nothing.
    const QString path = fixture->dir.path() + QStringLiteral("/f.pmf");
    // A new editor has no background widget. Saving and loading brings one in, as
    // loadMissingFileDrawsGrid() also relies on.
    QVERIFY(editor->saveToFile(path));
    QVERIFY(editor->loadFromFile(path));
    QWidget* background = editor->widgetsController()->backgroundWidget();
    QVERIFY(background);
    editor->setWidgetSelected(background, true);
    editor->on_tbAlignVCenter_clicked();
    QCOMPARE(rectOf(editor.get(), background), QStringLiteral("0,0,50,50"));
}

// Raising gives a widget one more than the highest z in use, and lowering one less than the
// lowest. The selected widgets are handled in order, so b ends up beyond a in both directions.
void TestWidgetEditor::layering()
{
    auto editor = makeEditor(&fixture->session, QStringLiteral("a.pmf"));
    QWidget* a = addLabel(editor.get(), QStringLiteral("a"), 1, 1, 5, 5);
    QWidget* b = addLabel(editor.get(), QStringLiteral("b"), 2, 2, 6, 6);
    QWidget* c = addLabel(editor.get(), QStringLiteral("c"), 3, 3, 7, 7);
    editor->setWidgetSelected(a, true);
    editor->setWidgetSelected(b, true);
    QSignalSpy snapshots(editor.get(), &WidgetEditor::editAction);
    // With c at 0, a becomes 1 and then b 2. Two selected widgets make two snapshots here, where a
    // drag or a centring makes one.
    editor->form().actBringToFront->trigger();
    QCOMPARE(snapshots.count(), 2);
    const auto z = [&](QWidget* w) { return w->graphicsProxyWidget()->zValue(); };
    QCOMPARE(z(a), 1.0);
    QCOMPARE(z(b), 2.0);
    // The lowest z is still c's 0, so a goes to -1 and b to -2. The order of the two is thereby
    // turned round: b lies above a after raising and below it after lowering.
    editor->form().actBringToBack->trigger();
    QCOMPARE(snapshots.count(), 4);
    QCOMPARE(z(a), -1.0);
    QCOMPARE(z(b), -2.0);
    // The first snapshot of the second pair holds the front order.
    const QVariantList records = snapshots.at(2).first().toMap().value(QStringLiteral("widgets")).toList();
    // Index 1 is b, the second widget added. Its z of 2 shows that the snapshot was taken before
    // the first widget was lowered.
    QCOMPARE(
        records.at(1).toMap().value(QStringLiteral("position")).toMap().value(QStringLiteral("z")).toDouble(),
        2.0);
    // Where the three overlap, a press picks the one on top after each change of order.
    click(editor.get(), cellCentre(4, 4));
    QCOMPARE(editor->selectedWidgets(), QList<QWidget*>{c});
    click(editor.get(), cellCentre(1, 1));
    QCOMPARE(editor->selectedWidgets(), QList<QWidget*>{a});
    editor->form().actBringToFront->trigger();
    click(editor.get(), cellCentre(4, 4));
    QCOMPARE(editor->selectedWidgets(), QList<QWidget*>{a});
}

// The menu is filled anew for the widget under the mouse. The removal action has to disappear
// again when a required widget follows a free one.
void TestWidgetEditor::contextMenuOffersRemovalOfFreeWidgets()
{
    auto editor = makeEditor(&fixture->session, QStringLiteral("a.pmf"));
    addLabel(editor.get(), QStringLiteral("free"), 1, 1, 5, 5);
    addLabel(editor.get(), QStringLiteral("kept"), 10, 10, 15, 15, true);
    const auto menuHas = [&](QAction* action) { return editor->contextMenu()->actions().contains(action); };
    sceneMouse(editor.get(), QEvent::GraphicsSceneMousePress, cellCentre(2, 2), Qt::RightButton);
    QVERIFY(menuHas(editor->form().actionActRemoveWidget));
    QVERIFY(menuHas(editor->form().actBringToFront));
    // The menu opens without blocking the test, so it has to be put away by hand before the next
    // press. For the last press this also makes the hidden state meaningful.
    editor->contextMenu()->hide();
    sceneMouse(editor.get(), QEvent::GraphicsSceneMousePress, cellCentre(11, 11), Qt::RightButton);
    QVERIFY(!menuHas(editor->form().actionActRemoveWidget));
    QVERIFY(!editor->keyboardLanguageMenu());
    editor->contextMenu()->hide();
    // A right press beside every widget shows no menu.
    sceneMouse(editor.get(), QEvent::GraphicsSceneMousePress, cellCentre(30, 30), Qt::RightButton);
    QVERIFY(editor->contextMenu()->isHidden());
}

// A mixed selection is removed as far as the required flag allows, after one question for the
// whole of it. The property panel points to the selected widgets, so it has to be let go before
// the first of them is deleted.
void TestWidgetEditor::removalOfThreeWithOneRequired()
{
    ScriptedPrompt prompt;
    ScriptedPrompt::Installer installed(&prompt);
    prompt.answerButton(QMessageBox::Yes);
    // Declared before the editor, which gets a pointer to it, and therefore destroyed after the
    // editor.
    QDockWidget dock;
    auto editor = makeEditor(&fixture->session, QStringLiteral("a.pmf"), &dock);
    QWidget* a = addLabel(editor.get(), QStringLiteral("a"), 1, 1, 5, 5);
    QWidget* b = addLabel(editor.get(), QStringLiteral("b"), 10, 1, 15, 5, true);
    QWidget* c = addLabel(editor.get(), QStringLiteral("c"), 20, 1, 25, 5);
    click(editor.get(), cellCentre(2, 2));
    click(editor.get(), cellCentre(11, 2), Qt::ControlModifier);
    click(editor.get(), cellCentre(21, 2), Qt::ControlModifier);
    // Each of the three clicks built a new panel, so the last one made is the one in the dock. The
    // guarded pointer lets the test see when it is deleted.
    QPointer<RecordingPanel> panel = RecordingPanel::made().last();
    QVERIFY(panel);
    QCOMPARE(dock.widget(), panel.data());
    QPointer<QWidget> gone(a);
    QSignalSpy snapshots(editor.get(), &WidgetEditor::editAction);
    QSignalSpy changed(editor.get(), &WidgetEditor::componentsChanged);
    editor->form().actionActRemoveWidget->trigger();

    QCOMPARE(prompt.requests.size(), 1);
    QCOMPARE(prompt.requests.first().title, QStringLiteral("Confirm"));
    QCOMPARE(prompt.requests.first().text, QStringLiteral("Remove components?"));
    QCOMPARE(prompt.requests.first().buttons,
             QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No));
    QCOMPARE(prompt.requests.first().defaultButton, QMessageBox::NoButton);
    // Three snapshots come for three selected widgets, although b stays. The components are
    // reported as changed once, after the whole removal.
    QCOMPARE(snapshots.count(), 3);
    QCOMPARE(changed.count(), 1);
    // The widget is deleted at once and not through the event loop. The list of widgets and the
    // selection below may not mention it any more.
    QVERIFY(!gone);
    QCOMPARE(editor->widgets(), QList<QWidget*>{b});
    QVERIFY(editor->selectedWidgets().isEmpty());
    QVERIFY(editor->activeRectLines().isEmpty());
    // The panel was undocked and disconnected before any widget went.
    QVERIFY(dock.widget() != panel.data());
    QVERIFY(dock.isHidden());
    QVERIFY(!editor->propertyEditor());
    // The panel leaves the dock immediately but is deleted later, through the event loop. Such a
    // delay matters when a removal is started from one of the panel's own signals.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!panel);
    Q_UNUSED(c)
}

// With one widget selected the question is in the singular. Answering No has to leave the widgets,
// the selection and the undo history untouched, so no snapshot may be taken before the answer is
// known.
void TestWidgetEditor::removalAnsweredNoChangesNothing()
{
    ScriptedPrompt prompt;
    ScriptedPrompt::Installer installed(&prompt);
    prompt.answerButton(QMessageBox::No);
    auto editor = makeEditor(&fixture->session, QStringLiteral("a.pmf"));
    QWidget* a = addLabel(editor.get(), QStringLiteral("a"), 1, 1, 5, 5);
    editor->setWidgetSelected(a, true);
    QSignalSpy snapshots(editor.get(), &WidgetEditor::editAction);
    editor->on_actionActRemoveWidget_triggered();
    QCOMPARE(prompt.requests.first().text, QStringLiteral("Remove component?"));
    QCOMPARE(editor->widgets(), QList<QWidget*>{a});
    QCOMPARE(snapshots.count(), 0);
    QCOMPARE(editor->selectedWidgets(), QList<QWidget*>{a});
}

// The key arrives at the graphics view, not at the editor, as it does when the user works on the
// scene. Three presses cover no selection, a selection with nothing removable and a mixed one.
void TestWidgetEditor::deleteKey()
{
    ScriptedPrompt prompt;
    ScriptedPrompt::Installer installed(&prompt);
    auto editor = makeEditor(&fixture->session, QStringLiteral("a.pmf"));
    QWidget* kept = addLabel(editor.get(), QStringLiteral("kept"), 10, 10, 15, 15, true);
    QWidget* free = addLabel(editor.get(), QStringLiteral("free"), 1, 1, 5, 5);
    const auto pressDelete = [&]() {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        return QCoreApplication::sendEvent(editor->form().graphicsView, &key) && key.isAccepted();
    };
    prompt.answerButton(QMessageBox::Ok);
    pressDelete();
    QCOMPARE(prompt.requests.size(), 1);
    QCOMPARE(prompt.requests.last().title, QStringLiteral("Warning"));
    QCOMPARE(prompt.requests.last().text, QStringLiteral("Not allowed components for remove"));
    // A required widget alone gives the same warning as an empty selection, and no question.
    // Asking first and then removing nothing would mislead the user.
    editor->setWidgetSelected(kept, true);
    prompt.answerButton(QMessageBox::Ok);
    pressDelete();
    QCOMPARE(prompt.requests.last().text, QStringLiteral("Not allowed components for remove"));
    // Both widgets are selected now, so the question is in the plural although just one of them
    // can go. The required one remains.
    editor->setWidgetSelected(free, true);
    prompt.answerButton(QMessageBox::Yes);
    pressDelete();
    QCOMPARE(prompt.requests.size(), 3);
    QCOMPARE(prompt.requests.last().text, QStringLiteral("Remove components?"));
    QCOMPARE(editor->widgets(), QList<QWidget*>{kept});
}

// The project lists the server files that its forms use. Removing a player takes its sound off
// that list, but a required player stays on the form, so its reference has to stay too, even
// though it was part of the same selection.
void TestWidgetEditor::soundReferenceDroppedOnlyWhenRemoved()
{
    ScriptedPrompt prompt;
    ScriptedPrompt::Installer installed(&prompt);
    auto editor = makeEditor(&fixture->session, QStringLiteral("a.pmf"));
    auto* free = new SoundFilePlayer(&fixture->session);
    free->setUid(QStringLiteral("free.wav"));
    auto* kept = new SoundFilePlayer(&fixture->session);
    kept->setUid(QStringLiteral("kept.wav"));
    QVERIFY(editor->addWidget(1, 1, 5, 5, 0, free, false));
    QVERIFY(editor->addWidget(10, 10, 15, 15, 0, kept, true));
    fixture->project.addServerFileReference(QStringLiteral("free.wav"));
    fixture->project.addServerFileReference(QStringLiteral("kept.wav"));
    editor->setWidgetSelected(free, true);
    editor->setWidgetSelected(kept, true);
    prompt.answerButton(QMessageBox::Yes);
    editor->on_actionActRemoveWidget_triggered();
    const QStringList references = fixture->project.serverFileReferences();
    QVERIFY(!references.contains(QStringLiteral("free.wav")));
    QVERIFY(references.contains(QStringLiteral("kept.wav")));
}

// The value applies to each selected widget; a is 6 x 6 cells and b is 10 x 5. Setting x or y
// moves a widget and keeps its size, so x 12 gives 12 to 18 and 12 to 22. When x 48 leaves no room
// the start gives way: 50 - 6 = 44 and 50 - 10 = 40. A width or height past the grid is cut at 50,
// and an x of 0 or an unknown key changes nothing.
void TestWidgetEditor::gridEdits_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("x 0 changes nothing")
        << QStringLiteral("formItemX") << 0 << QStringLiteral("4,4,10,10") << QStringLiteral("20,20,30,25");
    QTest::newRow("width 5") << QStringLiteral("formItemW") << 5 << QStringLiteral("4,4,9,10")
                             << QStringLiteral("20,20,25,25");
    QTest::newRow("x 12 keeps widths")
        << QStringLiteral("formItemX") << 12 << QStringLiteral("12,4,18,10") << QStringLiteral("12,20,22,25");
    QTest::newRow("y 3") << QStringLiteral("formItemY") << 3 << QStringLiteral("4,3,10,9")
                         << QStringLiteral("20,3,30,8");
    QTest::newRow("height 2") << QStringLiteral("formItemH") << 2 << QStringLiteral("4,4,10,6")
                              << QStringLiteral("20,20,30,22");
    QTest::newRow("x past the grid stops at its edge")
        << QStringLiteral("formItemX") << 48 << QStringLiteral("44,4,50,10") << QStringLiteral("40,20,50,25");
    QTest::newRow("width past the grid")
        << QStringLiteral("formItemW") << 100 << QStringLiteral("4,4,50,10") << QStringLiteral("20,20,50,25");
    QTest::newRow("other key") << QStringLiteral("text") << 5 << QStringLiteral("4,4,10,10")
                               << QStringLiteral("20,20,30,25");
}

// Calls the handler directly with the key and value that a property panel would send, on two
// selected widgets at once.
void TestWidgetEditor::gridEdits()
{
    QFETCH(QString, key);
    QFETCH(int, value);
    QFETCH(QString, first);
    QFETCH(QString, second);
    auto editor = makeEditor(&fixture->session, QStringLiteral("a.pmf"));
    QWidget* a = addLabel(editor.get(), QStringLiteral("a"), 4, 4, 10, 10);
    QWidget* b = addLabel(editor.get(), QStringLiteral("b"), 20, 20, 30, 25);
    editor->setWidgetSelected(a, true);
    editor->setWidgetSelected(b, true);
    QSignalSpy snapshots(editor.get(), &WidgetEditor::editAction);
    editor->processEditFormInfo(key, value);
    QCOMPARE(rectOf(editor.get(), a), first);
    QCOMPARE(rectOf(editor.get(), b), second);
    // The handler itself takes no snapshot. That is the job of the panel's edit-started signal,
    // which propertyPanelForSelection() checks; taking one here as well would give two undo steps
    // for one edit.
    QCOMPARE(snapshots.count(), 0);
    const WidgetPlacement p = editor->widgetsController()->widgetPlacement(a);
    QCOMPARE(a->geometry(), QRect(p.x * kCell, p.y * kCell, (p.x1 - p.x) * kCell, (p.y1 - p.y) * kCell));
}

// Follows the panel through its life: one is built for each change of the selection, docked,
// connected to the editor and replaced by the next. The components tree changes the selection by
// another way and has to lead to the same panel.
void TestWidgetEditor::propertyPanelForSelection()
{
    QDockWidget dock;
    auto editor = makeEditor(&fixture->session, QStringLiteral("a.pmf"), &dock);
    // An id too large for 32 bits. It has to reach the panel in full, so each step on the way must
    // keep it as a 64-bit number.
    editor->setProviderId(5000000000LL);
    QWidget* a = addLabel(editor.get(), QStringLiteral("lbPaymentStatus"), 4, 4, 10, 10);
    QWidget* b = addLabel(editor.get(), QStringLiteral("b"), 20, 20, 30, 25);
    click(editor.get(), cellCentre(5, 5));
    QCOMPARE(RecordingPanel::made().size(), 1);
    RecordingPanel* panel = RecordingPanel::made().last();
    QCOMPARE(panel->selection, QList<QWidget*>{a});
    QCOMPARE(rect(panel->placement), QStringLiteral("4,4,10,10"));
    QCOMPARE(panel->providerId, 5000000000LL);
    QCOMPARE(panel->controller, editor->widgetsController());
    QCOMPARE(dock.widget(), panel);
    QVERIFY(!dock.isHidden());
    QCOMPARE(dock.windowTitle(), WidgetNames().description(QStringLiteral("lbPaymentStatus")));

    // The panel's signals reach the editor.
    QSignalSpy snapshots(editor.get(), &WidgetEditor::editAction);
    // A panel announces an edit first and sends its value afterwards. The snapshot is taken on the
    // announcement, so it holds the form as it was before the change.
    panel->emitEditStarted();
    QCOMPARE(snapshots.count(), 1);
    panel->emitEditFormInfo(QStringLiteral("formItemW"), 2);
    QCOMPARE(rectOf(editor.get(), a), QStringLiteral("4,4,6,10"));

    click(editor.get(), cellCentre(21, 21), Qt::ControlModifier);
    QCOMPARE(RecordingPanel::made().size(), 2);
    QPointer<RecordingPanel> second = RecordingPanel::made().last();
    QCOMPARE(second->selection, (QList<QWidget*>{a, b}));
    // Several widgets have no common rectangle. The panel gets -1 in each field, which cannot be
    // mistaken for a cell of the grid.
    QCOMPARE(rect(second->placement), QStringLiteral("-1,-1,-1,-1"));
    QCOMPARE(second->placement.z, -1.0);
    QCOMPARE(dock.windowTitle(), QStringLiteral("Selected components"));
    // The replaced panel goes through the event loop and no longer reaches the editor.
    panel->emitEditStarted();
    QCOMPARE(snapshots.count(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!RecordingPanel::made().first());

    // From the components tree: only the placed entries of the selection count.
    QStandardItemModel* model = editor->componentsModel();
    QStandardItem* placed = model->item(0);
    editor->componentsTreeSingleClicked(placed->child(1)->index(),
                                        {placed->child(1)->index(), model->item(1)->child(0)->index()});
    QCOMPARE(editor->selectedWidgets(), QList<QWidget*>{b});
    QCOMPARE(RecordingPanel::made().last()->selection, QList<QWidget*>{b});
    // A click on an available component changes nothing.
    editor->componentsTreeSingleClicked(model->item(1)->child(0)->index(), {placed->child(0)->index()});
    QCOMPARE(editor->selectedWidgets(), QList<QWidget*>{b});
    // An empty selection hides the dock.
    editor->componentsTreeSingleClicked(placed->index(), {placed->index()});
    QVERIFY(editor->selectedWidgets().isEmpty());
    QVERIFY(dock.isHidden());
}

void TestWidgetEditor::realPropertyEditorDocksAndEdits()
{
    WidgetEditor::setPropertyEditorFactory([](SessionManager* session, const QList<QWidget*>& widgets,
                                              const WidgetPlacement& placement, qint64 providerId,
                                              WidgetsController* controller) -> PropertyEditorInterface* {
        return new PropertyEditor(session, widgets, placement, providerId, controller);
    });
    QDockWidget dock;
    auto editor = makeEditor(&fixture->session, QStringLiteral("a.pmf"), &dock);
    QWidget* label = addLabel(editor.get(), QStringLiteral("lbPaymentStatus"), 4, 4, 10, 10);
    click(editor.get(), cellCentre(5, 5));
    auto* panel = qobject_cast<PropertyEditor*>(dock.widget());
    QVERIFY(panel);
    QCOMPARE(editor->propertyEditor(), panel);
    QCOMPARE(dock.windowTitle(), WidgetNames().description(QStringLiteral("lbPaymentStatus")));
    QSignalSpy snapshots(editor.get(), &WidgetEditor::editAction);
    // One edit made in the panel has to arrive as one snapshot and one changed placement. Setting
    // x to 12 keeps the width of 6, so the columns become 12 to 18.
    panel->processEdit(0, true, WidgetProperty(QStringLiteral("formItemX")),
                       {WidgetPropertyValue(QStringLiteral("formItemX"), QString(), 12)});
    QCOMPARE(snapshots.count(), 1);
    QCOMPARE(rectOf(editor.get(), label), QStringLiteral("12,4,18,10"));
    QCOMPARE(label->x(), 12 * kCell);
}

// Restoring deletes the widgets of the form and builds new ones from the map, so nothing that
// pointed to the old ones may remain: selection, frames, property panel or scene items.
void TestWidgetEditor::restoreLeavesNoSelection()
{
    QDockWidget dock;
    auto editor = makeEditor(&fixture->session, QStringLiteral("a.pmf"), &dock);
    QWidget* a = addLabel(editor.get(), QStringLiteral("a"), 4, 4, 10, 10);
    editor->widgetsController()->drawGrid();
    // Taken before b is added, so restoring it has to make b disappear. The click after it selects
    // a, which gives the restore a selection, frames and a docked panel to clean up.
    const QVariantMap snapshot = editor->formMap();
    addLabel(editor.get(), QStringLiteral("b"), 20, 20, 30, 25);
    click(editor.get(), cellCentre(5, 5));
    QPointer<QWidget> old(a);
    editor->restoreFromMap(snapshot);
    QVERIFY(editor->selectedWidgets().isEmpty());
    QVERIFY(editor->activeRectLines().isEmpty());
    QVERIFY(!editor->propertyEditor());
    QVERIFY(dock.isHidden());
    // The label named a exists again, but as another object. Code that keeps a widget pointer
    // across a restore would hold a dead one, so the test looks the new label up by name.
    QVERIFY(!old);
    // The background and the restored widget.
    QCOMPARE(editor->widgets().size(), 2);
    QWidget* restored = editor->widgetsController()->getWidgetByName(QStringLiteral("a"));
    QVERIFY(restored);
    QCOMPARE(editor->widgetsController()->verticalGridLines().size(), 51);
    // The scene holds the grid and the restored widgets only.
    int proxies = 0;
    for (QGraphicsItem* item : editor->widgetsController()->scene()->items())
        proxies += item->type() == QGraphicsProxyWidget::Type ? 1 : 0;
    QCOMPARE(proxies, 2);
    // Two widget proxies and 51 grid lines each way make 104 items. A leftover frame would add
    // four, and a grid drawn twice would add 102.
    QCOMPARE(editor->widgetsController()->scene()->items().size(), 2 + 51 + 51);
    // The restored form edits as usual: z order and saving touch no old widget.
    editor->setWidgetSelected(restored, true);
    editor->on_actBringToFront_triggered();
    // The background is a widget on the scene and a row in the components tree, but it is not
    // listed under "widgets" in the form map. That is why the map has one entry where the tree has
    // two.
    QCOMPARE(editor->formMap().value(QStringLiteral("widgets")).toList().size(), 1);
    QCOMPARE(editor->componentsModel()->item(0)->rowCount(), 2);
}

// The project's list of sound files has to follow undo and redo. A restore compares nothing
// visible to the user here, so a lost reference would go unnoticed until the sound is needed.
void TestWidgetEditor::restoreAdjustsSoundReferences()
{
    ScriptedPrompt prompt;
    ScriptedPrompt::Installer installed(&prompt);
    auto editor = makeEditor(&fixture->session, QStringLiteral("a.pmf"));
    auto* player = new SoundFilePlayer(&fixture->session);
    player->setUid(QStringLiteral("s.wav"));
    QVERIFY(editor->addWidget(1, 1, 5, 5, 0, player, false));
    fixture->project.addServerFileReference(QStringLiteral("s.wav"));
    QSignalSpy snapshots(editor.get(), &WidgetEditor::editAction);
    editor->setWidgetSelected(player, true);
    prompt.answerButton(QMessageBox::Yes);
    editor->on_actionActRemoveWidget_triggered();
    QVERIFY(!fixture->project.serverFileReferences().contains(QStringLiteral("s.wav")));
    // Undo brings the player and its reference back; restoring the empty form again drops it.
    const QVariantMap withPlayer = snapshots.last().first().toMap();
    const QVariantMap empty = editor->formMap();
    editor->restoreFromMap(withPlayer);
    QVERIFY(fixture->project.serverFileReferences().contains(QStringLiteral("s.wav")));
    // Restoring the same form again replaces the player by a new one with the same file. The
    // reference must survive that, although the old player goes away in the process.
    editor->restoreFromMap(withPlayer);
    QVERIFY(fixture->project.serverFileReferences().contains(QStringLiteral("s.wav")));
    editor->restoreFromMap(empty);
    QVERIFY(!fixture->project.serverFileReferences().contains(QStringLiteral("s.wav")));
}

// Reloading asks the skin for the sheet of each widget. A widget for which the skin has no style
// keeps the sheet it came with.
void TestWidgetEditor::reloadStylesAppliesSkin()
{
    TerminalTheme* skin = fixture->loadSkin(
        {{QStringLiteral("Labels"), KioskFixture::textStyle(QStringLiteral("black"), 20)}});
    QVERIFY(skin);
    auto editor = makeEditor(&fixture->session, QStringLiteral("a.pmf"));
    QWidget* label = addLabel(editor.get(), QStringLiteral("a"), 4, 4, 10, 10);
    auto* image = new QLabel;
    image->setObjectName(QStringLiteral("plain"));
    image->setStyleSheet(QStringLiteral("color: green;"));
    QVERIFY(editor->addWidget(20, 20, 30, 30, 0, image, false));
    // The label's sheet is emptied first. Otherwise a sheet given when the label was made or added
    // could pass the checks without reloadStyles() having done anything.
    label->setStyleSheet(QString());
    editor->reloadStyles();
    QVERIFY(!label->styleSheet().isEmpty());
    QCOMPARE(label->styleSheet(), skin->widgetStyleSheet(true, label));
    QCOMPARE(image->styleSheet(), QStringLiteral("color: green;"));
}

// Each row is a function that builds one standard screen on the editor's form, so the same
// comparison runs over screens made of different kinds of widgets.
void TestWidgetEditor::undoGivesTheStylesOfTheOpenedForm_data()
{
    QTest::addColumn<ScreenBuild>("build");
    QTest::newRow("providers") << ScreenBuild([](WidgetEditor& e) { e.createProvidersView(QString()); });
    QTest::newRow("provider input") << ScreenBuild(
        [](WidgetEditor& e) { e.createProviderParametersView({}, {}); });
    QTest::newRow("sum input") << ScreenBuild([](WidgetEditor& e) { e.createInputSummView(); });
    QTest::newRow("payment") << ScreenBuild([](WidgetEditor& e) { e.createPaymentView(); });
    QTest::newRow("paybox") << ScreenBuild([](WidgetEditor& e) { e.createPayPackView(); });
    QTest::newRow("messages") << ScreenBuild([](WidgetEditor& e) { e.createMessagesView(); });
    QTest::newRow("quick search") << ScreenBuild([](WidgetEditor& e) { e.createProviderQuickSearchView(1); });
}

// Opening a form goes through loadFromFile() and reloadStyles(), while undo goes through
// restoreFromMap(). Both ways have to end in the same style sheets, or a form would change its
// look after the first undo.
void TestWidgetEditor::undoGivesTheStylesOfTheOpenedForm()
{
    QFETCH(ScreenBuild, build);
    WidgetStyle filled = KioskFixture::textStyle(QStringLiteral("white"), 18);
    filled.setBgColor(QStringLiteral("#2a6f97"));
    filled.setBorderRadius(6);
    WidgetStyle plain = KioskFixture::textStyle(QStringLiteral("#102a43"), 20);
    KioskFixture::Styles styles;
    for (const char* category : {"Backgrounds", "Buttons", "Containers", "Images", "InputFields", "Keyboards",
                                 "Lists", "ProviderTables", "SummLines", "CustomKbButton"})
        styles.insert(QLatin1String(category), filled);
    // Labels get a style of their own, without fill or rounded border. A label that picked up the
    // style of another category would then have a visibly different sheet.
    styles.insert(QStringLiteral("Labels"), plain);
    QVERIFY(fixture->loadSkin(styles));
    const QString path = fixture->dir.path() + QStringLiteral("/styled.pmf");
    {
        // The block ends the life of the source editor once the file is written. The editors that
        // follow know the screen from the file alone.
        auto source = makeEditor(&fixture->session, path);
        build(*source);
        QVERIFY(source->saveToFile(path));
    }
    // The sheet of each widget of the form and of the widgets inside it, by class and name.
    const auto sheets = [](WidgetEditor* editor) {
        QMap<QString, QString> byName;
        for (const WidgetPlacement& placement : editor->widgetsController()->widgetPlacements()) {
            QList<QWidget*> widgets{placement.widget};
            widgets << placement.widget->findChildren<QWidget*>();
            for (QWidget* widget : widgets) {
                QString key = QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char(' ')
                    + widget->objectName();
                // Unnamed inner widgets of one class share a key, and a map would keep the last of
                // them only. Adding a plus sign for each repetition keeps them apart, in the order
                // in which the form lists them, which is the same for both editors if the forms
                // match.
                while (byName.contains(key))
                    key += QLatin1Char('+');
                byName.insert(key, widget->styleSheet());
            }
        }
        return byName;
    };
    // Opening a form loads it and applies the skin.
    const auto open = [&]() {
        auto editor = makeEditor(&fixture->session, path);
        editor->loadFromFile(path);
        editor->reloadStyles();
        return editor;
    };
    auto opened = open();
    const QMap<QString, QString> openedSheets = sheets(opened.get());
    // Guards the comparison below against being empty. If a screen were not built or not loaded,
    // two empty maps would be equal.
    QVERIFY(openedSheets.size() > 3);

    // An edit and its undo give back the form as it is when it is opened again.
    auto edited = open();
    const QVariantMap snapshot = edited->formMap();
    QVERIFY(addLabel(edited.get(), QStringLiteral("added"), 45, 45, 49, 49));
    edited->restoreFromMap(snapshot);
    const QMap<QString, QString> restoredSheets = sheets(edited.get());
    // The keys are compared first. This shows that the added label is gone and that no widget is
    // missing, before the sheets are matched one by one with a message naming the widget that
    // differs.
    QCOMPARE(restoredSheets.keys(), openedSheets.keys());
    for (auto it = openedSheets.cbegin(); it != openedSheets.cend(); ++it)
        QVERIFY2(restoredSheets.value(it.key()) == it.value(),
                 qPrintable(it.key() + QStringLiteral(":\n") + restoredSheets.value(it.key())));
}

// Style edits arrive with an object name that may be empty or match no widget. Both have to be
// ignored, and the name of a real summ line is accepted after them without adding or losing a
// widget.
void TestWidgetEditor::styleEditedRefitsSummLineOnly()
{
    auto editor = makeEditor(&fixture->session, QStringLiteral("a.pmf"));
    auto* line = new SummLine(&fixture->session, QStringLiteral("paymentSummLineCache"));
    line->setObjectName(QStringLiteral("paymentSummLineCache"));
    QVERIFY(editor->addWidget(1, 1, 40, 5, 0, line, false));
    editor->styleEdited(QString());
    editor->styleEdited(QStringLiteral("nobody"));
    editor->styleEdited(QStringLiteral("paymentSummLineCache"));
    QCOMPARE(editor->widgets().size(), 1);
}

// Each language gives two actions, upper then lower, in the order of the list. Index 3 for "ru,en"
// is therefore the lower case of the second language. An empty entry between two commas keeps its
// place and gives actions with an empty language. The underscore row makes sure that "en_GB" comes
// back whole, and that its upper-case title does not change the language that is set.
void TestWidgetEditor::keyboardLanguageActions_data()
{
    QTest::addColumn<QString>("languages");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<int>("trigger");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("letterCase");
    QTest::newRow("ru,en lower EN") << QStringLiteral("ru,en")
                                    << QStringList{QStringLiteral("Use upper RU"),
                                                   QStringLiteral("Use lower RU"),
                                                   QStringLiteral("Use upper EN"),
                                                   QStringLiteral("Use lower EN")}
                                    << 3 << QStringLiteral("en") << QStringLiteral("lower");
    QTest::newRow("empty entry") << QStringLiteral(
        "ru,,en") << QStringList{QStringLiteral("Use upper RU"), QStringLiteral("Use lower RU"),
                                 QStringLiteral("Use upper "),   QStringLiteral("Use lower "),
                                 QStringLiteral("Use upper EN"), QStringLiteral("Use lower EN")}
                                 << 2 << QString() << QStringLiteral("upper");
    QTest::newRow("language with an underscore")
        << QStringLiteral("en_GB")
        << QStringList{QStringLiteral("Use upper EN_GB"), QStringLiteral("Use lower EN_GB")} << 1
        << QStringLiteral("en_GB") << QStringLiteral("lower");
}

// On a form for a custom full keyboard, a right press adds a submenu built from the form's
// keyLanguages property. Its actions switch the language and the case of the keys.
void TestWidgetEditor::keyboardLanguageActions()
{
    QFETCH(QString, languages);
    QFETCH(QStringList, titles);
    QFETCH(int, trigger);
    QFETCH(QString, language);
    QFETCH(QString, letterCase);
    auto editor = makeEditor(&fixture->session, QStringLiteral("customFullKeyboard_1.pmf"));
    editor->initCustomFullKeyboardForm();
    QCOMPARE(editor->widgetsController()->properties().value(QStringLiteral("keyLanguages")).toString(),
             QStringLiteral("ru,en"));
    QCOMPARE(editor->widgetsController()->viewId(), QStringLiteral("customFullKeyboardView"));
    // properties() gives the whole map, so it is changed and set back as a whole. Setting a map
    // with the languages alone would drop the other properties.
    QVariantMap properties = editor->widgetsController()->properties();
    properties.insert(QStringLiteral("keyLanguages"), languages);
    editor->widgetsController()->setProperties(properties);
    QList<FullKeyboardButton*> keys;
    // Two keys side by side, in columns 1 to 9 and 11 to 19. Only the first is pressed, but the
    // chosen action has to reach both.
    for (int i = 0; i < 2; ++i) {
        auto* key = new FullKeyboardButton(&fixture->session, QStringLiteral("key%1").arg(i));
        QVERIFY(editor->addWidget(1 + 10 * i, 1, 9 + 10 * i, 9, 0, key, false));
        keys.append(key);
    }
    sceneMouse(editor.get(), QEvent::GraphicsSceneMousePress, cellCentre(2, 2), Qt::RightButton);
    QMenu* menu = editor->keyboardLanguageMenu();
    QVERIFY(menu);
    QCOMPARE(menu->title(), QStringLiteral("Select keuboard current language"));
    QStringList shown;
    for (QAction* action : menu->actions())
        shown.append(action->text());
    QCOMPARE(shown, titles);
    QVERIFY(editor->contextMenu()->actions().contains(menu->menuAction()));
    menu->actions().at(trigger)->trigger();
    for (FullKeyboardButton* key : qAsConst(keys)) {
        QCOMPARE(key->currentLanguage(), language);
        QCOMPARE(key->currentCase(), letterCase);
    }
    editor->contextMenu()->hide();
    // The next right press drops the submenu and builds it anew.
    QPointer<QMenu> old(menu);
    sceneMouse(editor.get(), QEvent::GraphicsSceneMousePress, cellCentre(2, 2), Qt::RightButton);
    QVERIFY(!old);
    QCOMPARE(editor->keyboardLanguageActions().size(), titles.size());
    editor->contextMenu()->hide();
}

// The same languages are set as on a keyboard form, but the form is of another kind. The property
// alone must not bring up the submenu.
void TestWidgetEditor::noKeyboardMenuOnOtherForms()
{
    auto editor = makeEditor(&fixture->session, QStringLiteral("a.pmf"));
    QVariantMap properties;
    properties.insert(QStringLiteral("keyLanguages"), QStringLiteral("ru,en"));
    editor->widgetsController()->setProperties(properties);
    addLabel(editor.get(), QStringLiteral("a"), 1, 1, 5, 5);
    sceneMouse(editor.get(), QEvent::GraphicsSceneMousePress, cellCentre(2, 2), Qt::RightButton);
    QVERIFY(!editor->keyboardLanguageMenu());
    QVERIFY(editor->keyboardLanguageActions().isEmpty());
    editor->contextMenu()->hide();
}

// The warning needs one of the standard forms and a profile above 0 or a group from 0 upwards, the
// same limits as for the data-binding preview. The folder in front of the file name makes no
// difference.
void TestWidgetEditor::standardScreenWarning_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<qint64>("profile");
    QTest::addColumn<qint64>("group");
    QTest::addColumn<bool>("shown");
    QTest::newRow("profile 0, no group")
        << QStringLiteral("/p/providers_form.pmf") << qint64(0) << qint64(-1) << false;
    QTest::newRow("group 0") << QStringLiteral("/p/providers_form.pmf") << qint64(-1) << qint64(0) << true;
    QTest::newRow("profile") << QStringLiteral("providers_form.pmf") << qint64(3) << qint64(-1) << true;
    QTest::newRow("other form") << QStringLiteral("/p/message_form.pmf") << qint64(3) << qint64(-1) << false;
}

// Covers when the warning appears and how its text pulses: an animation runs the red part of the
// colour up and down through the inputLabelColor property.
void TestWidgetEditor::standardScreenWarning()
{
    QFETCH(QString, fileName);
    QFETCH(qint64, profile);
    QFETCH(qint64, group);
    QFETCH(bool, shown);
    auto editor = makeEditor(&fixture->session, fileName);
    editor->setFormProfileId(profile);
    editor->setCustomGroupId(group);
    editor->showStandardScreenWarning();
    // isHidden() gives the label's own state. isVisible() would also depend on the editor being on
    // the screen, and this test does not show it.
    QCOMPARE(!editor->form().lbInfoMessage->isHidden(), shown);
    if (!shown)
        return;
    QVERIFY(editor->form().lbInfoMessage->text().startsWith(QStringLiteral("WARNING!!! You edit standrd")));
    QVERIFY(
        editor->form().lbInfoMessage->text().contains(QStringLiteral("group \"\" make custom screen fo it")));
    auto* animation = editor->findChild<QPropertyAnimation*>();
    QVERIFY(animation);
    QCOMPARE(animation->propertyName(), QByteArray("inputLabelColor"));
    QCOMPARE(animation->duration(), 1000);
    QCOMPARE(animation->state(), QAbstractAnimation::Running);
    // The number becomes the red part of the text colour, with green and blue at 0. No events are
    // handled between the setter and the checks, so the running animation cannot put its own value
    // in between.
    editor->setInputLabelColor(200);
    QCOMPARE(editor->inputLabelColor(), 200);
    QCOMPARE(editor->form().lbInfoMessage->styleSheet(), QStringLiteral("color: rgb(200, 0, 0);"));
    // Jumps to the end of the 1000 ms instead of waiting for it. On reaching the end the animation
    // has to turn round and go on running, and QTRY_COMPARE leaves the event loop time for that.
    animation->setCurrentTime(1000);
    QTRY_COMPARE(animation->direction(), QAbstractAnimation::Backward);
    QCOMPARE(animation->state(), QAbstractAnimation::Running);
    // A second warning replaces the animation.
    editor->showStandardScreenWarning();
    // Two animations on one property would write different colours in turn. The first one
    // therefore has to be gone, not just stopped, when the second starts.
    QCOMPARE(editor->findChildren<QPropertyAnimation*>().size(), 1);
}

// A press on the warning asks before hiding it. After No the label stays and keeps pulsing; after
// Yes it is hidden and its animation stopped, so no timer keeps colouring a label that is not
// shown.
void TestWidgetEditor::hidingTheWarning()
{
    ScriptedPrompt prompt;
    ScriptedPrompt::Installer installed(&prompt);
    auto editor = makeEditor(&fixture->session, QStringLiteral("providers_form.pmf"));
    editor->setCustomGroupId(0);
    editor->showStandardScreenWarning();
    QLabel* label = editor->form().lbInfoMessage;
    prompt.answerButton(QMessageBox::No);
    QTest::mousePress(label, Qt::LeftButton);
    QCOMPARE(prompt.requests.size(), 1);
    QCOMPARE(prompt.requests.first().title, QStringLiteral("Confirm"));
    QCOMPARE(prompt.requests.first().text, QStringLiteral("Hide this message?"));
    QVERIFY(!label->isHidden());
    QCOMPARE(editor->findChild<QPropertyAnimation*>()->state(), QAbstractAnimation::Running);
    prompt.answerButton(QMessageBox::Yes);
    QTest::mousePress(label, Qt::LeftButton);
    QVERIFY(label->isHidden());
    QCOMPARE(editor->findChild<QPropertyAnimation*>()->state(), QAbstractAnimation::Stopped);
}

// The name goes into rich text, so its special characters have to be escaped: "Main & more"
// becomes "Main &amp; more", and a name containing tags is shown as written instead of turning
// bold. An id without a record gives an empty name, and the warning still appears.
void TestWidgetEditor::warningNamesProfileOrGroup_data()
{
    QTest::addColumn<qint64>("profile");
    QTest::addColumn<qint64>("group");
    QTest::addColumn<QString>("shown");
    QTest::newRow("profile") << qint64(3) << qint64(-1) << QStringLiteral("Main &amp; more");
    QTest::newRow("group, escaped") << qint64(-1) << qint64(12) << QStringLiteral("&lt;b&gt;Taxes&lt;/b&gt;");
    QTest::newRow("unknown group") << qint64(-1) << qint64(99) << QString();
}

// Here the name comes from the database, so the test sets up a program folder, a dealer and a
// session before the editor asks for it.
void TestWidgetEditor::warningNamesProfileOrGroup()
{
    QFETCH(qint64, profile);
    QFETCH(qint64, group);
    QFETCH(QString, shown);
    // A dealer's database of its own in a scratch program folder.
    QTemporaryDir appDir;
    // The variable moves the program folder to the scratch one. It has to be set before the
    // database is created, since the folder decides where the database goes.
    qputenv(AppFolders::kOverrideVariable, appDir.path().toUtf8());
    UserCacheSettings().setLastDealer(QStringLiteral("1001"));
    AppSession session;
    session.setDealerId(1001);
    AppSession::setCurrentSession(session);
    QVERIFY(DbTestSupport::createReadyDatabase());
    {
        // The connection is closed at the end of the block, before the editor looks up the names
        // through a connection of its own making.
        DbConnector connector(false, nullptr);
        DbTestSupport::execAll(
            DbTestSupport::connection(connector),
            {QStringLiteral("insert into groups (id, name) values (12, '<b>Taxes</b>')"),
             QStringLiteral("insert into formProfiles (id, dealerId, name) values (3, 1001, "
                            "'Main & more')")});
    }
    auto editor = makeEditor(&fixture->session, QStringLiteral("providers_form.pmf"));
    editor->setFormProfileId(profile);
    editor->setCustomGroupId(group);
    editor->showStandardScreenWarning();
    QVERIFY(!editor->form().lbInfoMessage->isHidden());
    QVERIFY2(editor->form().lbInfoMessage->text().contains(QStringLiteral("group \"%1\" make").arg(shown)),
             qPrintable(editor->form().lbInfoMessage->text()));
    qunsetenv(AppFolders::kOverrideVariable);
}

// Entry point for a runner that starts several test classes. The arguments go on to QtTest, so its
// usual options work, and the result is 0 when all tests pass.
int runWidgetEditorTests(int argc, char** argv)
{
    TestWidgetEditor test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_widgeteditor.moc"
