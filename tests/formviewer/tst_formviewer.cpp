/*
 * Checks a viewer that shows forms as named screens. Loading a file or a map stores a controller
 * under the screen's name, drops an earlier one of that name and puts the new scene into the
 * graphics view; the tests follow this through widgetsController() and graphicsView()->scene().
 * The viewer's own viewId(), fileName() and placements() describe something else, the popups layer
 * of the current project. A session is declared before the viewer that is given a pointer to it,
 * so the viewer is destroyed first. Keys and sample data depend on the build.
 */
#include "formproject.h"
#include "formviewer.h"
#include "provideritemwidget.h"
#include "providerstablewidget.h"
#include "sessionmanager.h"
#include "testfiles.h"
#include "widgetscontroller.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

PELMARK_USE_NAMESPACE

using TestFiles::writeFile;

namespace {

// The plug-in's viewer, shown inside its host's window, leaves keys to its parent and has
// no sample data for previews.
#ifdef TERMINAL_PLUGIN_BUILD
constexpr bool kPluginBuild = true;
#else
// A constant rather than #ifdef inside the tests, so that the expectations of both builds are
// compiled in each of them.
constexpr bool kPluginBuild = false;
#endif

// A parent that records the keys that reach it.
class KeyCatcher : public QWidget
{
public:
    QList<int> keys;

protected:
    // Does not call the base class, which would ignore the key and let it travel further up.
    void keyPressEvent(QKeyEvent* event) override { keys << event->key(); }
};

// The smallest form that loads: a view id and no widgets. The id lets a test tell which of two
// loads it is looking at.
QVariantMap form(const QString& viewId)
{
    return QVariantMap{{QStringLiteral("viewId"), viewId}, {QStringLiteral("widgets"), QVariantList()}};
}

}  // namespace

class TestFormViewer : public QObject
{
    Q_OBJECT

private slots:
    void content();
    void escapeClosesAndReports_data();
    void escapeClosesAndReports();
    void otherKeysAreConsumed();
    void previewScreenSampleData_data();
    void previewScreenSampleData();
    void sessionFlagFollowsViewer();
    void screenWidthAndHeight();
    void screenSizeOfNewScreens();
    void sameNameFromFilesKeepsOne();
    void sameNameFromMapsKeepsOne();
    void showScreen();
    void missingFormStillStoresScreen();
    void withoutProjectNoOverlay();
    void popupsLayerLoadsOnce();
    void powerOffScenes();
};

void TestFormViewer::content()
{
    SessionManager session;
    FormViewer viewer(&session, false);
    QCOMPARE(viewer.objectName(), QStringLiteral("FormViewer"));
    QCOMPARE(viewer.windowTitle(), QStringLiteral("Pelmark"));
    // The viewer itself takes no focus while its graphics view does, so in normal use the keyboard
    // goes to the view.
    QCOMPARE(viewer.focusPolicy(), Qt::NoFocus);
    QCOMPARE(viewer.session(), &session);
    // -1 stands for a size that is not fixed; screenWidthAndHeight() shows the limits that setting
    // it brings.
    QCOMPARE(viewer.screenWidth(), -1);
    QCOMPARE(viewer.screenHeight(), -1);
    QCOMPARE(viewer.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    QGraphicsView* view = viewer.findChild<QGraphicsView*>(QStringLiteral("graphicsView"));
    QVERIFY(view);
    QCOMPARE(view, viewer.graphicsView());
    QCOMPARE(view->focusPolicy(), Qt::StrongFocus);
    // Compared character by character, tabs and line breaks included. The rule selects by object
    // name, so it works only while the view is called "graphicsView".
    QCOMPARE(view->styleSheet(), QStringLiteral("#graphicsView{\n\tborder: 0px;\n}"));
    QCOMPARE(view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(view->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    auto* layout = viewer.findChild<QVBoxLayout*>(QStringLiteral("verticalLayout"));
    QVERIFY(layout);
    QCOMPARE(layout->spacing(), 0);
    QCOMPARE(layout->contentsMargins(), QMargins(0, 0, 0, 0));
    // Not named "testNV": the viewer is made without a session first.
    QVERIFY(viewer.styleSheet().isEmpty());
}

void TestFormViewer::escapeClosesAndReports_data()
{
    QTest::addColumn<bool>("embedded");
    QTest::newRow("window") << false;
    QTest::newRow("embedded") << true;
}

void TestFormViewer::escapeClosesAndReports()
{
    QFETCH(bool, embedded);
    SessionManager session;
    // Before the parent: its end hides a viewer that is still open, which reports it here.
    QList<QString> order;
    KeyCatcher parent;
    // Owned by its parent, which destroys it at the end of the slot. Both signals are connected
    // before the parent is shown, as showing the parent shows the viewer too and that already
    // reports "active".
    FormViewer* viewer = new FormViewer(&session, embedded, &parent);
    connect(viewer, &FormViewer::manualClosed, [&] { order << QStringLiteral("closed"); });
    connect(viewer, &FormViewer::formViewerActive,
            [&](bool active) { order << (active ? QStringLiteral("active") : QStringLiteral("inactive")); });
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QTest::keyClick(viewer, Qt::Key_Escape);
    if (kPluginBuild) {
        // The plug-in's viewer stays open and the key goes on to the host's window.
        QVERIFY(viewer->isVisible());
        QCOMPARE(order, QList<QString>{QStringLiteral("active")});
        QCOMPARE(parent.keys, QList<int>{Qt::Key_Escape});
        return;
    }
    QVERIFY(!viewer->isVisible());
    QVERIFY(parent.keys.isEmpty());
    // Both kinds of viewer report the close, and the parent gets no key. A viewer that is not
    // embedded then also reports that it is inactive, and that comes after "closed", not before.
    if (embedded)
        QCOMPARE(order, (QList<QString>{QStringLiteral("active"), QStringLiteral("closed")}));
    else
        QCOMPARE(
            order,
            (QList<QString>{QStringLiteral("active"), QStringLiteral("closed"), QStringLiteral("inactive")}));
}

void TestFormViewer::otherKeysAreConsumed()
{
    SessionManager session;
    KeyCatcher parent;
    FormViewer* viewer = new FormViewer(&session, true, &parent);
    QSignalSpy closed(viewer, &FormViewer::manualClosed);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    // A new key event counts as accepted. Starting it as ignored means that isAccepted() can be
    // true below only if a handler has accepted it.
    key.ignore();
    // Sent straight to the viewer, so it need be neither visible nor focused.
    QCoreApplication::sendEvent(viewer, &key);
    // The designer's viewer takes every key; the plug-in's passes them to its parent.
    QCOMPARE(parent.keys.isEmpty(), !kPluginBuild);
    if (!kPluginBuild)
        QVERIFY(key.isAccepted());
    QCOMPARE(closed.count(), 0);
}

// Only the exact name "preview" brings sample data; "Preview" is a different screen. The plug-in's
// build fills none of them.
void TestFormViewer::previewScreenSampleData_data()
{
    QTest::addColumn<QString>("screenName");
    QTest::addColumn<bool>("filled");
    QTest::newRow("preview") << QStringLiteral("preview") << !kPluginBuild;
    QTest::newRow("other screen") << QStringLiteral("providers") << false;
    QTest::newRow("name case") << QStringLiteral("Preview") << false;
}

void TestFormViewer::previewScreenSampleData()
{
    QFETCH(QString, screenName);
    QFETCH(bool, filled);
    // Gives just the class and the name, so the kind and the number of cells are the widget's
    // defaults.
    const QVariantMap table{
        {QStringLiteral("position"),
         QVariantMap{{QStringLiteral("x"), 0},
                     {QStringLiteral("y"), 0},
                     {QStringLiteral("x1"), 20},
                     {QStringLiteral("y1"), 20}}},
        {QStringLiteral("wgt"),
         QVariantMap{{QStringLiteral("className"), QStringLiteral("ProvidersTableWidget")},
                     {QStringLiteral("objectName"), QStringLiteral("providerWidget1")}}}};
    QVariantMap screen = form(QStringLiteral("providersView"));
    screen.insert(QStringLiteral("widgets"), QVariantList{table});
    SessionManager session;
    FormViewer viewer(&session, false);
    viewer.loadFromMap(screen, screenName);
    auto* providers = qobject_cast<ProvidersTableWidget*>(
        viewer.widgetsController(screenName)->getWidgetByName(QStringLiteral("providerWidget1")));
    QVERIFY(providers);
    QStringList captions;
    for (ProviderItemWidget* item : providers->items()) {
        // Cells may exist without content, so their number says nothing about filling; only
        // captions with text are collected.
        if (!item->caption().isEmpty())
            captions << item->caption();
    }
    QCOMPARE(!captions.isEmpty(), filled);
}

void TestFormViewer::sessionFlagFollowsViewer()
{
    SessionManager session;
    FormViewer viewer(&session, false);
    // The test makes this connection itself, and before show(), so that the first "active" already
    // reaches the session. Both checks follow without running events, so the signal has to come
    // from within show() and hide().
    connect(&viewer, &FormViewer::formViewerActive, &session, &SessionManager::setIsFormViewerRun);
    viewer.show();
    QVERIFY(session.isFormViewerRun());
    viewer.hide();
    QVERIFY(!session.isFormViewerRun());
}

// A fixed size sets the minimum and the maximum to the same value: 800 gives 800 and 800. Setting
// -1 releases the side to the range from 10 to 4000, and screenHeight() goes back to -1.
void TestFormViewer::screenWidthAndHeight()
{
    SessionManager session;
    FormViewer viewer(&session, false);
    viewer.setScreenWidth(800);
    QCOMPARE(viewer.minimumWidth(), 800);
    QCOMPARE(viewer.maximumWidth(), 800);
    QCOMPARE(viewer.screenWidth(), 800);
    viewer.setScreenWidth(-1);
    QCOMPARE(viewer.minimumWidth(), 10);
    QCOMPARE(viewer.maximumWidth(), 4000);
    viewer.setScreenHeight(600);
    QCOMPARE(viewer.minimumHeight(), 600);
    QCOMPARE(viewer.maximumHeight(), 600);
    viewer.setScreenHeight(-1);
    QCOMPARE(viewer.minimumHeight(), 10);
    QCOMPARE(viewer.maximumHeight(), 4000);
    QCOMPARE(viewer.screenHeight(), -1);
}

void TestFormViewer::screenSizeOfNewScreens()
{
    SessionManager session;
    FormViewer viewer(&session, false);
    // Needed although both sizes read -1 from the start: the first minimum is the size of the
    // primary screen and would keep resize() from going below it. Setting -1 lowers the minimum to
    // 10.
    viewer.setScreenWidth(-1);
    viewer.setScreenHeight(-1);
    viewer.resize(1280, 1024);
    viewer.loadFromMap(form(QStringLiteral("a")), QStringLiteral("a"));
    // With no fixed size the new scene takes the viewer's current one, 1280 by 1024. Screen "b"
    // below is loaded after 800 by 600 was fixed and gets that instead.
    QCOMPARE(viewer.widgetsController(QStringLiteral("a"))->sceneSize(), QSize(1280, 1024));
    QCOMPARE(viewer.widgetsController(QStringLiteral("a"))->gridRows(), 50);
    QVERIFY(!viewer.widgetsController(QStringLiteral("a"))->isEditing());
    // The viewer owns its screens, which is also why other tests can count them with
    // findChildren().
    QCOMPARE(viewer.widgetsController(QStringLiteral("a"))->parent(), &viewer);

    viewer.setScreenWidth(800);
    viewer.setScreenHeight(600);
    viewer.loadFromMap(form(QStringLiteral("b")), QStringLiteral("b"));
    QCOMPARE(viewer.widgetsController(QStringLiteral("b"))->sceneSize(), QSize(800, 600));
    QCOMPARE(viewer.graphicsView()->scene(), viewer.widgetsController(QStringLiteral("b"))->scene());
}

void TestFormViewer::sameNameFromFilesKeepsOne()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("screen.pmf"));
    writeFile(path, "{\"viewId\": \"providersView\", \"widgets\": []}");
    SessionManager session;
    FormViewer viewer(&session, false);
    viewer.loadFromFile(path, QStringLiteral("providers"));
    QPointer<WidgetsController> first = viewer.widgetsController(QStringLiteral("providers"));
    QVERIFY(first);
    QCOMPARE(first->viewId(), QStringLiteral("providersView"));
    QCOMPARE(first->fileName(), path);
    viewer.loadFromFile(path, QStringLiteral("providers"));
    QPointer<WidgetsController> second = viewer.widgetsController(QStringLiteral("providers"));
    // The name leads to the new controller at once, while the old one lives on until its posted
    // deletion is delivered. Code still running in the old screen therefore does not lose its
    // object in the middle of the load.
    QVERIFY(second != first);
    QVERIFY(first);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!first);
    QVERIFY(second);
    // Counts the children, not the names: a replaced controller that was only forgotten would make
    // this 2.
    QCOMPARE(viewer.findChildren<WidgetsController*>().size(), 1);
}

void TestFormViewer::sameNameFromMapsKeepsOne()
{
    SessionManager session;
    FormViewer viewer(&session, false);
    viewer.loadFromMap(form(QStringLiteral("one")), QStringLiteral("preview"));
    QPointer<WidgetsController> first = viewer.widgetsController(QStringLiteral("preview"));
    // Followed separately, because the background is an object of its own and must go together
    // with the replaced controller.
    QPointer<QWidget> background = first->backgroundWidget();
    viewer.loadFromMap(form(QStringLiteral("two")), QStringLiteral("preview"));
    QCOMPARE(viewer.widgetsController(QStringLiteral("preview"))->viewId(), QStringLiteral("two"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!first);
    QVERIFY(!background);
    QCOMPARE(viewer.findChildren<WidgetsController*>().size(), 1);
}

void TestFormViewer::showScreen()
{
    SessionManager session;
    FormViewer viewer(&session, false);
    viewer.loadFromMap(form(QStringLiteral("a")), QStringLiteral("a"));
    viewer.loadFromMap(form(QStringLiteral("b")), QStringLiteral("b"));
    QCOMPARE(viewer.graphicsView()->scene(), viewer.widgetsController(QStringLiteral("b"))->scene());
    viewer.showScreen(QStringLiteral("a"));
    QCOMPARE(viewer.graphicsView()->scene(), viewer.widgetsController(QStringLiteral("a"))->scene());
    // An unknown name leaves the current scene in place and does not create a screen, as the
    // lookup afterwards shows. Names are told apart by case: "A" does not find "a".
    viewer.showScreen(QStringLiteral("missing"));
    QCOMPARE(viewer.graphicsView()->scene(), viewer.widgetsController(QStringLiteral("a"))->scene());
    QVERIFY(!viewer.widgetsController(QStringLiteral("missing")));
    QVERIFY(!viewer.widgetsController(QStringLiteral("A")));
}

void TestFormViewer::missingFormStillStoresScreen()
{
    QTemporaryDir dir;
    SessionManager session;
    FormViewer viewer(&session, false);
    // The file is not there. The screen is stored and shown all the same, but without placements,
    // not even the single one that an empty form has after loading.
    viewer.loadFromFile(dir.filePath(QStringLiteral("missing.pmf")), QStringLiteral("x"));
    WidgetsController* screen = viewer.widgetsController(QStringLiteral("x"));
    QVERIFY(screen);
    QVERIFY(screen->placements().isEmpty());
    QCOMPARE(viewer.graphicsView()->scene(), screen->scene());
}

void TestFormViewer::withoutProjectNoOverlay()
{
    SessionManager session;
    FormViewer viewer(&session, false);
    viewer.loadFromMap(form(QStringLiteral("a")), QStringLiteral("a"));
    QVERIFY(!viewer.popupsLoaded());
    QVERIFY(viewer.placements().isEmpty());
    QVERIFY(viewer.widgetsController(QStringLiteral("a")));

    FormViewer noSession(nullptr, false);
    // Nothing is loaded yet and there is no session to ask for a project: the call has to get
    // through both. A load must then still store its screen.
    noSession.showScreen(QStringLiteral("a"));
    noSession.loadFromMap(form(QStringLiteral("a")), QStringLiteral("a"));
    QVERIFY(noSession.widgetsController(QStringLiteral("a")));
}

void TestFormViewer::popupsLayerLoadsOnce()
{
    QTemporaryDir dir;
    SessionManager session;
    FormProject project(&session);
    // The project file is never written. Its path alone matters, since the popups form is found in
    // the same directory.
    project.setFileName(dir.filePath(QStringLiteral("project.pmfpro")));
    // Set before the first screen is asked for, as that is when the layer is loaded.
    session.setCurrentProject(&project);
    const QString popups = dir.filePath(QStringLiteral("popups_form.pmf"));
    writeFile(popups, "{\"viewId\": \"popupsView\", \"widgets\": []}");

    FormViewer viewer(&session, false);
    // The name matches no screen, yet the call is enough to load the popups layer.
    viewer.showScreen(QStringLiteral("nothing yet"));
    QVERIFY(viewer.popupsLoaded());
    QVERIFY(viewer.noBackground());
    QCOMPARE(viewer.viewId(), QStringLiteral("popupsView"));
    // fileName() uses forward slashes, so the expected path is brought to the same form.
    QCOMPARE(viewer.fileName(), QDir::fromNativeSeparators(popups));
    // The layer goes without a background widget.
    QVERIFY(viewer.placements().isEmpty());
    QVERIFY(!viewer.backgroundWidget());

    // Changes the file after the layer was loaded. If the next load read it again, the view id
    // would become "changed"; it stays "popupsView", so an edited popups form needs a new viewer.
    writeFile(popups, "{\"viewId\": \"changed\", \"widgets\": []}");
    viewer.loadFromMap(form(QStringLiteral("a")), QStringLiteral("a"));
    QCOMPARE(viewer.viewId(), QStringLiteral("popupsView"));
}

void TestFormViewer::powerOffScenes()
{
    SessionManager session;
    FormViewer viewer(&session, false);
    // At first the viewer is at least as large as the primary screen.
    QCOMPARE(viewer.minimumSize(), QGuiApplication::primaryScreen()->geometry().size());
    // Releases both sides first, as the minimum of a whole screen would not allow 640 by 480.
    viewer.setScreenWidth(-1);
    viewer.setScreenHeight(-1);
    viewer.resize(640, 480);
    viewer.showPowerOffScene(2);
    QGraphicsScene* blue = viewer.graphicsView()->scene();
    QVERIFY(blue);
    viewer.showPowerOffScene(2);
    // A second call shows the scene already made for this number and does not build another; the
    // end of the test checks the same for the black one.
    QCOMPARE(viewer.graphicsView()->scene(), blue);
    QCOMPARE(blue->sceneRect(), QRectF(0, 0, 640, 480));
    QGraphicsSimpleTextItem* text = nullptr;
    QGraphicsRectItem* rect = nullptr;
    for (QGraphicsItem* item : blue->items()) {
        // Graphics items such as these are not QObjects, so qobject_cast does not work on them.
        if (auto* t = dynamic_cast<QGraphicsSimpleTextItem*>(item))
            text = t;
        if (auto* r = dynamic_cast<QGraphicsRectItem*>(item))
            rect = r;
    }
    QVERIFY(text && rect);
    QCOMPARE(text->text(), QStringLiteral("Ready to powerr off"));
    QCOMPARE(text->font().pointSize(), 18);
    QCOMPARE(text->brush().color(), QColor(Qt::white));
    QCOMPARE(rect->brush().color(), QColor(0, 0, 255, 255));
    // The text is centred on the 640 by 480 scene, whose middle is 320, 240. A text 200 wide and
    // 30 high would stand at 220, 225. Its size depends on the font, so it is read from the item
    // and not written here as a number.
    const QRectF bounds = text->boundingRect();
    QCOMPARE(text->pos(), QPointF(320 - bounds.width() / 2, 240 - bounds.height() / 2));

    viewer.showPowerOffScene(1);
    QGraphicsScene* black = viewer.graphicsView()->scene();
    QVERIFY(black != blue);
    // The black scene holds its rectangle and nothing else, so unlike the blue one it has no text.
    QCOMPARE(black->items().size(), 1);
    auto* blackRect = dynamic_cast<QGraphicsRectItem*>(black->items().first());
    QVERIFY(blackRect);
    QCOMPARE(blackRect->brush().color(), QColor(0, 0, 0, 255));
    viewer.showPowerOffScene(1);
    QCOMPARE(viewer.graphicsView()->scene(), black);
}

// Supplies main() with a QApplication and runs the class, so this test is a program of its own.
QTEST_MAIN(TestFormViewer)
#include "tst_formviewer.moc"
