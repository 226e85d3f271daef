// The providers screen controller and the preview walk-through on real database files,
// project folders and forms shown in a real form viewer: the fill order of the tables,
// levels down and back, paging, buttons, macros, custom screens and the screen stack.
#include "customformscontroller.h"
#include "formprofilesloader.h"
#include "formproject.h"
#include "formtestcontroller.h"
#include "formviewer.h"
#include "kioskfixture.h"
#include "kioskscreens.h"
#include "parameterlineedit.h"
#include "paypackwidgetcontroller.h"
#include "projectfilekeys.h"
#include "provideritemwidget.h"
#include "providerparametercustomcontroller.h"
#include "providerparameterdefaultcontroller.h"
#include "providersselectmodel.h"
#include "providerstablewidget.h"
#include "providersviewcontroller.h"
#include "pushbutton.h"
#include "textlabel.h"
#include "widgetscontroller.h"

#include <QGraphicsView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace KioskScreens;

namespace {

const int kGroupRole = Qt::UserRole + 2;

// The captions of the table's cells row by row, "" for an empty cell.
QStringList captions(ProvidersTableWidget* table)
{
    QStringList list;
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int column = 0; column < table->colCount(); ++column) {
            ProviderItemWidget* item = table->itemAt(row, column);
            // An empty cell adds a null QString. It compares equal to the empty strings that
            // split() yields, so the expected lists can show gaps as nothing between commas.
            list << (item ? item->caption() : QString());
        }
    }
    return list;
}

// Cuts at each comma and keeps the empty parts, so the expected text must have as many parts as
// the cells compared. "g5,s200,,,," has five commas and gives six parts: g5, s200 and four empty
// cells of a 2 x 3 table.
QStringList split(const char* text)
{
    return QString::fromLatin1(text).split(QLatin1Char(','));
}

// A providers screen with tables 2 (2 x 3) and 1 (1 x 2), back and next buttons and, on
// request, the previous-page button.
QByteArray providersForm(bool pagePrev, const QString& viewId = QStringLiteral("providersView"))
{
    // The two tables hold 2 * 3 + 1 * 2 = 8 cells, and the page numbers in the tests rest on that.
    // Table 2 stands before table 1 in the array, so a controller that filled tables in form order
    // would put p1 in the wrong one.
    QJsonArray widgets{table(QStringLiteral("providerWidget2"), 2, 3, 0, 10),
                       table(QStringLiteral("providerWidget1"), 1, 2, 0, 2),
                       button(QStringLiteral("btnProvidersWidgetPrev"), 0),
                       button(QStringLiteral("btnProvidersWidgetNext"), 1),
                       button(QStringLiteral("btnProvidersWidgetMainPage"), 2),
                       button(QStringLiteral("btnProvidersWidgetInformation"), 3),
                       button(QStringLiteral("btnProvidersWidgetPayPack"), 4),
                       button(QStringLiteral("btnProvidersWidgetPaySearch"), 5)};
    // This button changes what Back does. With it, Back leaves the level at once; without it, Back
    // first steps through the pages of the level.
    if (pagePrev)
        widgets.append(button(QStringLiteral("btnProvidersWidgetPagePrev"), 6));
    return form(viewId, widgets);
}

}  // namespace

// Each test gets a new database, fixture and viewer from init(). The providers screen tests mostly
// call start(), then click real buttons or press cells and compare captions, level ids, macros and
// signals. The walk-through tests build a FormTestController on the same session and viewer
// instead and follow its stack of screen names. The expected captions depend on the entries made
// in init() and on the cell counts in providersForm(), so a change to either shifts the numbers in
// many tests.
class TestProvidersView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // Providers screen.
    void pageSizeAndFillOrder();
    void shortPageLeavesCellsEmpty();
    void macros();
    void pagingAndButtonVisibility();
    void groupDownAndBack_data();
    void groupDownAndBack();
    void topLevelBack_data();
    void topLevelBack();
    void subProfileAndBack();
    void mainPage();
    void providerTouched();
    void noDoubleConnection();
    void customGroupAndRootScreens();
    void subProfileScreenByUid();
    void editorInstanceInert();
    void largeIds();
    void setUiKeepsPageOfSameProfile();
    void noProjectOrForm();
    void cellListReadOncePerChange();

    // Walk-through.
    void stackEdgeCases_data();
    void stackEdgeCases();
    void wholeWalk();
    void parametersScreenReused();
    void customFormsWalk();
    void payPackScreen();
    void sessionRequests();

private:
    // Writes the standard providers form and makes the viewer and the controller.
    ProvidersViewController* start(bool pagePrev, qint64 rootProfile = 100);
    PushButton* buttonOf(ProvidersViewController* controller, const QString& name) const;
    void click(ProvidersViewController* controller, const QString& name) const;
    QStringList page(ProvidersViewController* controller) const;

    // The members are declared in the order in which they depend on each other. C++ destroys them
    // in reverse, controller first and database last, which is the same order cleanup() uses.
    BoxDatabase m_db;
    QScopedPointer<KioskFixture> m_fixture;
    QScopedPointer<FormViewer> m_viewer;
    QScopedPointer<ProvidersViewController> m_controller;
};

void TestProvidersView::initTestCase()
{
    m_db.initTestCase(QStringLiteral("PelmarkKioskProvidersTest"));
}

// Qt Test calls this before each test function and, for a test with data rows, before each row, so
// no row sees the levels or files of the one before.
void TestProvidersView::init()
{
    m_db.init();
    // Root profile 100: providers p1 .. p10, group 5 and sub-profile 200 (12 entries).
    m_db.addGroup(5, QStringLiteral("G5"));
    m_db.addGroup(6, QStringLiteral("G6"));
    // Captions at profile level come from the entry title ("p1"), not from the provider name given
    // here ("provider 1"). Different texts for the two let a test notice when the wrong one is
    // shown.
    for (int p = 1; p <= 10; ++p)
        m_db.addProvider(p, 6, QStringLiteral("provider %1").arg(p));
    // Eighteen providers in group 5, shown by their own names. With 8 cells a page they make pages
    // of 8, 8 and 2, so the second page starts at q109.
    for (int p = 101; p <= 118; ++p)
        m_db.addProvider(p, 5, QStringLiteral("q%1").arg(p));
    m_db.addProfile(100, QStringLiteral("root-100"));
    m_db.addProfile(200, QStringLiteral("sub-200"));
    // After the third argument come the provider, group and sub-profile ids. Each entry sets one
    // of them and leaves the others 0, and that one decides what a touch on the cell does.
    for (int p = 1; p <= 10; ++p)
        m_db.addItem(p, 100, p, p, 0, 0, QStringLiteral("p%1").arg(p));
    // Entries 11 and 12 land on the second page of an 8-cell screen, behind p9 and p10. The tests
    // for going down a level therefore start from a page other than the first and can check that
    // Back returns to it.
    m_db.addItem(11, 100, 11, 0, 5, 0, QStringLiteral("g5"));
    m_db.addItem(12, 100, 12, 0, 0, 200, QStringLiteral("s200"));
    // The entry ids 21 to 23 stay clear of the root profile's 1 to 12. The providers are 1 to 3
    // again under other titles, so a caption tells which profile is on screen.
    for (int p = 1; p <= 3; ++p)
        m_db.addItem(20 + p, 200, p, p, 0, 0, QStringLiteral("s%1").arg(p));
    // This is the parameter that providerTouched() and wholeWalk() expect to find on provider 1.
    m_db.addParameter(1, 0, QStringLiteral("account"), QStringLiteral("Account"), {{"mask", "0000"}});
    // The fixture comes after the database is filled and before the viewer, which is given a
    // pointer to the fixture's session.
    m_fixture.reset(new KioskFixture());
    m_viewer.reset(new FormViewer(&m_fixture->session, false));
}

// Tears down in the reverse order of creation: the controller was given pointers to the viewer and
// the session, and the viewer one to the session. Qt Test also calls this after a failed test, so
// the next one still starts clean.
void TestProvidersView::cleanup()
{
    m_controller.reset();
    m_viewer.reset();
    m_fixture.reset();
    m_db.cleanup();
    // This is a global that several walk-through tests set to 100. Without the reset it would
    // carry over into the tests that follow.
    previewFormProfileId = -1;
}

// The returned pointer stays owned by m_controller and is valid until cleanup() or the next
// start(). The root screen is already loaded, bound and filled when it returns.
ProvidersViewController* TestProvidersView::start(bool pagePrev, qint64 rootProfile)
{
    // The form must be on disk before setupUi(), which loads it through the viewer.
    // noProjectOrForm() shows the result without the file: no widgets controller and no model.
    writeFile(m_fixture->project.providersFormPath(), providersForm(pagePrev));
    m_controller.reset(new ProvidersViewController(&m_fixture->session, m_viewer.data(), true));
    // The root profile has to be known before setupUi(), since that call already shows the first
    // page of the root level.
    m_controller->setRootProfileId(rootProfile);
    // With a null argument the controller takes its form from the viewer. editorInstanceInert()
    // passes a ready WidgetsController here instead.
    m_controller->setupUi(nullptr);
    return m_controller.data();
}

PushButton* TestProvidersView::buttonOf(ProvidersViewController* controller, const QString& name) const
{
    // Gives null both when the form has no widget of this name and when the widget is of another
    // type, so a caller that does not go through click() has to be sure of the name.
    return qobject_cast<PushButton*>(controller->widgetsController()->getWidgetByName(name));
}

void TestProvidersView::click(ProvidersViewController* controller, const QString& name) const
{
    PushButton* button = buttonOf(controller, name);
    // A failed check inside a helper returns from the helper alone. The test is marked as failed
    // but its body runs on, so later failures of the same test may just follow from this one.
    QVERIFY2(button, qPrintable(name));
    // QAbstractButton::click() works on a hidden button as long as it is enabled. topLevelBack()
    // uses this to press Back on the first page, where the button may be hidden.
    button->pushButton()->click();
}

// Iterating a QMap goes by key, so table 1 comes before table 2 and the list is in fill order. On
// the standard form indexes 0 and 1 are table 1 and indexes 2 to 7 are table 2, which is why tests
// cut it with mid().
QStringList TestProvidersView::page(ProvidersViewController* controller) const
{
    QStringList all;
    for (ProvidersTableWidget* t : controller->providerTables())
        all << captions(t);
    return all;
}

void TestProvidersView::pageSizeAndFillOrder()
{
    ProvidersViewController* controller = start(false);
    QVERIFY(controller->selectModel());
    // The page size is the number of cells of both tables, 1 * 2 + 2 * 3 = 8, and not a setting of
    // its own.
    QCOMPARE(controller->selectModel()->pageSize(), 8);
    const QMap<int, ProvidersTableWidget*> tables = controller->providerTables();
    // The keys are the numbers at the end of the widget names. The extra parentheses keep the
    // macro from taking the comma in the braces as the start of another argument.
    QCOMPARE(tables.keys(), (QList<int>{1, 2}));
    // The first two entries go to table 1, the next six fill table 2 row by row.
    QCOMPARE(captions(tables.value(1)), split("p1,p2"));
    QCOMPARE(captions(tables.value(2)), split("p3,p4,p5,p6,p7,p8"));
    // The viewer finds a providers screen by its file path. The controller must be bound to that
    // same object, or its changes would go to a form that is not shown.
    QCOMPARE(m_viewer->widgetsController(m_fixture->project.providersFormPath()),
             controller->widgetsController());
}

void TestProvidersView::shortPageLeavesCellsEmpty()
{
    ProvidersViewController* controller = start(false);
    click(controller, QStringLiteral("btnProvidersWidgetNext"));
    const QMap<int, ProvidersTableWidget*> tables = controller->providerTables();
    // The second page takes what is left of the 12 entries after the first 8. The fill starts
    // again at table 1, so p9 and p10 go there and the last two entries open table 2.
    QCOMPARE(captions(tables.value(1)), split("p9,p10"));
    QCOMPARE(captions(tables.value(2)), split("g5,s200,,,,"));
    // The count covers cells that hold an item, not the six cells of the table. Items of the first
    // page must be gone from the cells that the short page leaves over.
    QCOMPARE(tables.value(2)->itemCount(), 2);
}

void TestProvidersView::macros()
{
    ProvidersViewController* controller = start(false);
    // The page number in the macro counts from 1, while the model's offset counts entries from 0.
    // The page count is rounded up: 12 entries at 8 a page give 2.
    QCOMPARE(m_fixture->session.macros().value(QStringLiteral("providers.currentPage")), QStringLiteral("1"));
    QCOMPARE(m_fixture->session.macros().value(QStringLiteral("providers.pagesCount")), QStringLiteral("2"));
    click(controller, QStringLiteral("btnProvidersWidgetNext"));
    QCOMPARE(m_fixture->session.macros().value(QStringLiteral("providers.currentPage")), QStringLiteral("2"));
    // A selection that fits on one page.
    controller->showSubProfile(200);
    // The current page must fall back from 2 to 1 with the new level, as its three entries make a
    // single page. A stale value would show page 2 of 1.
    QCOMPARE(m_fixture->session.macros().value(QStringLiteral("providers.currentPage")), QStringLiteral("1"));
    QCOMPARE(m_fixture->session.macros().value(QStringLiteral("providers.pagesCount")), QStringLiteral("1"));
}

void TestProvidersView::pagingAndButtonVisibility()
{
    // Three buttons follow the page: Next hides on the last page, and Back and the previous-page
    // button hide on the first page of the root level.
    ProvidersViewController* controller = start(true);
    PushButton* next = buttonOf(controller, QStringLiteral("btnProvidersWidgetNext"));
    PushButton* back = buttonOf(controller, QStringLiteral("btnProvidersWidgetPrev"));
    PushButton* pagePrev = buttonOf(controller, QStringLiteral("btnProvidersWidgetPagePrev"));
    // isHidden() tells whether the widget itself was hidden. isVisible() would also depend on its
    // parents being shown, which these checks must not rely on.
    QVERIFY(!next->pushButton()->isHidden());
    QVERIFY(back->pushButton()->isHidden());
    QVERIFY(pagePrev->isHidden());

    // Page 2 is the last one, so Next goes away and both ways back appear.
    click(controller, QStringLiteral("btnProvidersWidgetNext"));
    QVERIFY(next->pushButton()->isHidden());
    QVERIFY(!back->pushButton()->isHidden());
    QVERIFY(!pagePrev->isHidden());

    click(controller, QStringLiteral("btnProvidersWidgetPagePrev"));
    QCOMPARE(page(controller).mid(0, 2), split("p1,p2"));
    QVERIFY(pagePrev->isHidden());
    QVERIFY(back->pushButton()->isHidden());

    // From here on Back stays even on page 1. Going to page 2 and back makes the controller set
    // the buttons again, and the last check is the reverse of the one made on this page before.
    controller->setBackAlwaysVisible(true);
    click(controller, QStringLiteral("btnProvidersWidgetNext"));
    click(controller, QStringLiteral("btnProvidersWidgetPagePrev"));
    QVERIFY(!back->pushButton()->isHidden());
}

void TestProvidersView::groupDownAndBack_data()
{
    QTest::addColumn<bool>("pagePrev");
    QTest::newRow("previous-page button") << true;
    QTest::newRow("no previous-page button") << false;
}

void TestProvidersView::groupDownAndBack()
{
    // Each row runs the same way down. They differ in the number of Back clicks needed from the
    // group's second page: one with the previous-page button, two without.
    QFETCH(bool, pagePrev);
    ProvidersViewController* controller = start(pagePrev);
    QSignalSpy back(controller, &ProvidersViewController::back);
    click(controller, QStringLiteral("btnProvidersWidgetNext"));
    // Touch the group on the top level's second page.
    ProviderItemWidget* group = controller->providerTables().value(2)->itemAt(0, 0);
    QCOMPARE(group->caption(), QStringLiteral("g5"));
    // A press alone counts as a touch; no release is sent. It has to go to the padding box of the
    // item, not to the item.
    QTest::mousePress(group->paddingBox(), Qt::LeftButton);
    QVERIFY(controller->isGroupLevel());
    QCOMPARE(controller->currentLevelId(), qint64(5));
    // The group opens on its own first page, although the level above stood on its second.
    QCOMPARE(page(controller).mid(0, 3), split("q101,q102,q103"));
    click(controller, QStringLiteral("btnProvidersWidgetNext"));
    // Offset 8 in the group: q101 to q108 fill the first page and q109 begins the next.
    QCOMPARE(page(controller).mid(0, 1), split("q109"));

    click(controller, QStringLiteral("btnProvidersWidgetPrev"));
    if (!pagePrev) {
        // Back steps through the group's pages first.
        QVERIFY(controller->isGroupLevel());
        QCOMPARE(page(controller).mid(0, 1), split("q101"));
        click(controller, QStringLiteral("btnProvidersWidgetPrev"));
    }
    // The top-level page from which the group was entered.
    QVERIFY(!controller->isGroupLevel());
    QCOMPARE(controller->currentLevelId(), qint64(100));
    // The entry page of the upper level is remembered: the root comes back at offset 8 and not at
    // p1.
    QCOMPARE(page(controller).mid(0, 4), split("p9,p10,g5,s200"));
    // Going up from a group stays within the controller. The back signal is left for the end of
    // the top level and the main page button.
    QCOMPARE(back.count(), 0);
}

void TestProvidersView::topLevelBack_data()
{
    QTest::addColumn<bool>("pagePrev");
    QTest::addColumn<int>("backSignals");
    // With a previous-page button the model's level step never reports the end.
    QTest::newRow("previous-page button") << true << 0;
    QTest::newRow("no previous-page button") << false << 1;
}

// On the first page of the root there is nowhere to go. What differs between the rows is whether
// the controller tells the outside by a signal; level and page stay as they are in both.
void TestProvidersView::topLevelBack()
{
    QFETCH(bool, pagePrev);
    QFETCH(int, backSignals);
    ProvidersViewController* controller = start(pagePrev);
    QSignalSpy back(controller, &ProvidersViewController::back);
    click(controller, QStringLiteral("btnProvidersWidgetPrev"));
    QCOMPARE(back.count(), backSignals);
    QCOMPARE(controller->currentLevelId(), qint64(100));
    QCOMPARE(page(controller).mid(0, 2), split("p1,p2"));
}

void TestProvidersView::subProfileAndBack()
{
    ProvidersViewController* controller = start(true);
    click(controller, QStringLiteral("btnProvidersWidgetNext"));
    // p9 and p10 fill table 1, then g5 takes cell (0, 0) of table 2 and s200 cell (0, 1).
    ProviderItemWidget* sub = controller->providerTables().value(2)->itemAt(0, 1);
    QCOMPARE(sub->caption(), QStringLiteral("s200"));
    QTest::mousePress(sub->paddingBox(), Qt::LeftButton);
    // A sub-profile is a level of its own kind: the profile id changes to 200 and no group is set,
    // so currentLevelId() gives the profile.
    QVERIFY(!controller->isGroupLevel());
    QCOMPARE(controller->currentLevelId(), qint64(200));
    QCOMPARE(page(controller).mid(0, 3), split("s1,s2,s3"));
    click(controller, QStringLiteral("btnProvidersWidgetPrev"));
    QCOMPARE(controller->currentLevelId(), qint64(100));
    // As with a group, the page from which the level was entered returns, here the root's second
    // page.
    QCOMPARE(page(controller).mid(0, 2), split("p9,p10"));
}

// The main page button goes straight to the root's first page from a deeper level and emits back
// once, unlike a step up by Back, which emits nothing.
void TestProvidersView::mainPage()
{
    ProvidersViewController* controller = start(false);
    QSignalSpy back(controller, &ProvidersViewController::back);
    controller->showSubProfile(200);
    click(controller, QStringLiteral("btnProvidersWidgetMainPage"));
    QCOMPARE(back.count(), 1);
    QCOMPARE(controller->currentLevelId(), qint64(100));
    QCOMPARE(page(controller).mid(0, 2), split("p1,p2"));

    QSignalSpy info(controller, &ProvidersViewController::showInfo);
    QSignalSpy payPack(controller, &ProvidersViewController::showPayPack);
    QSignalSpy search(controller, &ProvidersViewController::searchPay);
    click(controller, QStringLiteral("btnProvidersWidgetInformation"));
    click(controller, QStringLiteral("btnProvidersWidgetPayPack"));
    click(controller, QStringLiteral("btnProvidersWidgetPaySearch"));
    QCOMPARE(info.count(), 1);
    QCOMPARE(payPack.count(), 1);
    // A spy keeps the arguments of each emission as a list of QVariant, so this checks both flags
    // of the signal and their order.
    QCOMPARE(payPack.first(), (QVariantList{true, false}));
    QCOMPARE(search.count(), 1);
}

void TestProvidersView::providerTouched()
{
    ProvidersViewController* controller = start(false);
    QList<Provider> providers;
    QList<ProviderFormProfileItem> items;
    // The signal is delivered directly, so both lists are filled by the time mousePress() returns
    // and no event loop is needed.
    connect(controller, &ProvidersViewController::providerSelected, this,
            [&](const Provider& p, const ProviderFormProfileItem& i) {
                providers << p;
                items << i;
            });
    QTest::mousePress(controller->providerTables().value(1)->itemAt(0, 0)->paddingBox(), Qt::LeftButton);
    QCOMPARE(providers.size(), 1);
    const Provider provider = providers.first();
    const ProviderFormProfileItem item = items.first();
    QCOMPARE(provider.id(), qint64(1));
    // The provider arrives with its parameters already read, so a receiver can build the parameter
    // screen from the signal alone.
    QCOMPARE(provider.params().size(), 1);
    QCOMPARE(provider.params().first().name(), QStringLiteral("account"));
    QCOMPARE(item.id(), qint64(1));
    // The item is the entry of the profile and carries the title on the cell, which may differ
    // from the provider's name.
    QCOMPARE(item.title(), QStringLiteral("p1"));
}

void TestProvidersView::noDoubleConnection()
{
    ProvidersViewController* controller = start(false);
    // The screen is shown again: the same form, bound anew.
    controller->loadRoot(false);
    // Two more loads bind the same cached form again. Connections left over from an earlier
    // binding would make one press select the provider several times, which the counter at the end
    // would show.
    controller->loadRoot(false);
    QCOMPARE(m_viewer->widgetsController(m_fixture->project.providersFormPath()),
             controller->widgetsController());
    click(controller, QStringLiteral("btnProvidersWidgetNext"));
    QCOMPARE(page(controller).mid(0, 2), split("p9,p10"));
    int selected = 0;
    connect(controller, &ProvidersViewController::providerSelected, this, [&] { ++selected; });
    QTest::mousePress(controller->providerTables().value(1)->itemAt(0, 0)->paddingBox(), Qt::LeftButton);
    QCOMPARE(selected, 1);
}

void TestProvidersView::customGroupAndRootScreens()
{
    FormProject& project = m_fixture->project;
    // Group 5 has a screen of one 1 x 3 table; the bound root profile a 3 x 4 root screen.
    const QString groupSource = m_fixture->dir.path() + QStringLiteral("/group.pmf");
    const QString rootSource = m_fixture->dir.path() + QStringLiteral("/root.pmf");
    writeFile(groupSource,
              form(QStringLiteral("providersView"),
                   {table(QStringLiteral("providerWidget1"), 1, 3, 0, 2),
                    button(QStringLiteral("btnProvidersWidgetPrev"), 0)}));
    writeFile(rootSource,
              form(QStringLiteral("providersView"),
                   {table(QStringLiteral("providerWidget1"), 3, 4, 0, 2),
                    button(QStringLiteral("btnProvidersWidgetPrev"), 0)}));
    // QFile::copy() does not overwrite and does not create folders, so the check also fails when
    // the target already exists or its folder is missing.
    QVERIFY(QFile::copy(groupSource, project.customGroupScreenPath(5)));
    QVERIFY(QFile::copy(rootSource, project.customRootScreenPath()));
    writeFile(project.customSubprofileScreenPath(QStringLiteral("sub-200")),
              form(QStringLiteral("providersView"),
                   {table(QStringLiteral("providerWidget1"), 1, 1, 0, 2),
                    button(QStringLiteral("btnProvidersWidgetPrev"), 0)}));
    // The project file registers them.
    QVariantMap map = project.toVariantMap();
    // toMap() returns a copy. The changed settings must be inserted into the outer map again and
    // the whole map given back to the project, or the edits would be lost.
    QVariantMap settings = map.value(ProjectFileKeys::kSettings).toMap();
    settings.insert(ProjectFileKeys::kCustomGroupScreens, QVariantList{5});
    settings.insert(ProjectFileKeys::kCustomRootScreen, true);
    settings.insert(ProjectFileKeys::kCustomSubprofileScreens, QVariantList{QStringLiteral("sub-200")});
    // The root screen belongs to the bound profile. The uid "root-100" is the one init() gives to
    // profile 100, which start() uses as root, so the custom screen applies.
    settings.insert(ProjectFileKeys::kBindedFormProfileId, QStringLiteral("root-100"));
    map.insert(ProjectFileKeys::kSettings, settings);
    project.fromVariantMap(map);
    QVERIFY(project.hasCustomGroupScreen(5));
    QVERIFY(project.hasCustomRootScreen());
    ProvidersViewController* controller = start(false);
    QCOMPARE(controller->widgetsController(), m_viewer->widgetsController(project.customRootScreenPath()));
    // The page size follows the screen that is bound: 3 * 4 = 12 cells, enough for the whole root
    // profile on one page.
    QCOMPARE(controller->selectModel()->pageSize(), 12);
    QCOMPARE(page(controller).mid(10, 2), split("g5,s200"));
    // Row 2, column 2 of a table with four columns is index 2 * 4 + 2 = 10, the eleventh entry,
    // g5.
    QTest::mousePress(controller->providerTables().value(1)->itemAt(2, 2)->paddingBox(), Qt::LeftButton);
    QVERIFY(controller->isGroupLevel());
    QCOMPARE(controller->widgetsController(), m_viewer->widgetsController(project.customGroupScreenPath(5)));
    // The group's own screen has three cells, so its page size is 3 and the page ends at q103.
    QCOMPARE(page(controller), split("q101,q102,q103"));
    // One click is enough although this form has no previous-page button, since the group is on
    // its first page. The root's own screen must come back along with the level.
    click(controller, QStringLiteral("btnProvidersWidgetPrev"));
    QCOMPARE(controller->widgetsController(), m_viewer->widgetsController(project.customRootScreenPath()));
    // The sub-profile's own screen, one cell a page.
    controller->showSubProfile(200);
    QCOMPARE(controller->widgetsController(),
             m_viewer->widgetsController(project.customSubprofileScreenPath(QStringLiteral("sub-200"))));
    QCOMPARE(controller->selectModel()->pageSize(), 1);
    QCOMPARE(page(controller), split("s1"));
    // Three entries at one cell a page make three pages. On the standard screen the same profile
    // gives 1, as macros() shows.
    QCOMPARE(m_fixture->session.macros().value(QStringLiteral("providers.pagesCount")), QStringLiteral("3"));
}

void TestProvidersView::subProfileScreenByUid()
{
    ProvidersViewController* controller = start(false);
    // Finds the profile by its uid and then shows the same level as showSubProfile(200).
    controller->showSubProfileByUid(QStringLiteral("sub-200"));
    QCOMPARE(controller->currentLevelId(), qint64(200));
    QCOMPARE(page(controller).mid(0, 3), split("s1,s2,s3"));
    // An unknown uid gives the empty profile, shown on the standard screen.
    controller->showSubProfileByUid(QStringLiteral("nothing"));
    QCOMPARE(controller->currentLevelId(), qint64(0));
    QCOMPARE(controller->widgetsController(),
             m_viewer->widgetsController(m_fixture->project.providersFormPath()));
}

void TestProvidersView::editorInstanceInert()
{
    // The editor's own form and an instance without viewer that wires nothing.
    writeFile(m_fixture->project.providersFormPath(), providersForm(false));
    // The editor is declared before the controller that is bound to it, so it is destroyed after
    // it.
    WidgetsController editor(&m_fixture->session, 40, 40, true, 800, 600);
    QVERIFY(editor.loadFromFile(m_fixture->project.providersFormPath()));
    // The last argument false means that the controller fills the tables but connects neither
    // cells nor buttons.
    ProvidersViewController controller(&m_fixture->session, nullptr, false);
    controller.setRootProfileId(100);
    controller.setupUi(&editor);
    // The first argument is a profile id and the second a group id; -1 marks the one not used.
    // reloadProvidersTable() follows to put the new level into the cells.
    controller.showLevel(-1, 5);
    controller.reloadProvidersTable();
    QVERIFY(controller.isGroupLevel());
    auto* first
        = qobject_cast<ProvidersTableWidget*>(editor.getWidgetByName(QStringLiteral("providerWidget1")));
    QCOMPARE(captions(first), split("q101,q102"));
    int selected = 0;
    connect(&controller, &ProvidersViewController::providerSelected, this, [&] { ++selected; });
    QTest::mousePress(first->itemAt(0, 0)->paddingBox(), Qt::LeftButton);
    // The press reaches a real item but is not passed on, so no provider is selected in the
    // editor.
    QCOMPARE(selected, 0);
    auto* next = qobject_cast<PushButton*>(editor.getWidgetByName(QStringLiteral("btnProvidersWidgetNext")));
    next->pushButton()->click();
    // The Next button is a live widget as well, yet the page stays: a paging step would have shown
    // q109 here.
    QCOMPARE(captions(first), split("q101,q102"));
    controller.showLevel(200, -1);
    controller.reloadProvidersTable();
    QCOMPARE(captions(first), split("s1,s2"));
}

void TestProvidersView::largeIds()
{
    // Both ids are above 4294967296, the number of values in 32 bits. Cut to 32 bits, 5000000000
    // would become 705032704 and no longer match. The ids have to pass from the database through
    // the model and the cell to the signal as 64-bit values.
    const qint64 group = Q_INT64_C(5000000000);
    const qint64 provider = Q_INT64_C(6000000001);
    m_db.addGroup(group, QStringLiteral("big ids"));
    m_db.addProvider(provider, group, QStringLiteral("far"));
    ProvidersViewController* controller = start(false);
    controller->showLevel(-1, group);
    QCOMPARE(controller->currentLevelId(), group);
    controller->reloadProvidersTable();
    // The group has one provider, so the cell beside it is empty.
    QCOMPARE(page(controller).mid(0, 2), (QStringList{QStringLiteral("far"), QString()}));
    QList<qint64> selected;
    // Qt lets a functor take fewer arguments than the signal has, so the profile item is simply
    // dropped.
    connect(controller, &ProvidersViewController::providerSelected, this,
            [&](const Provider& p) { selected << p.id(); });
    QTest::mousePress(controller->providerTables().value(1)->itemAt(0, 0)->paddingBox(), Qt::LeftButton);
    QCOMPARE(selected, QList<qint64>{provider});
}

void TestProvidersView::setUiKeepsPageOfSameProfile()
{
    ProvidersViewController* controller = start(false);
    click(controller, QStringLiteral("btnProvidersWidgetNext"));
    // Binding the shown screen again keeps the model's page.
    controller->setupUi(nullptr);
    // Offset 8 is the first entry of page 2. setupUi() sets up the screen anew, and a model reset
    // for the same profile would put the offset back to 0.
    QCOMPARE(controller->selectModel()->offset(), 8);
    controller->reloadProvidersTable();
    QCOMPARE(page(controller).mid(0, 2), split("p9,p10"));
}

void TestProvidersView::noProjectOrForm()
{
    // No form file: nothing is loaded or bound, there is no model and the slots are safe.
    ProvidersViewController controller(&m_fixture->session, m_viewer.data(), true);
    controller.setRootProfileId(100);
    controller.setupUi(nullptr);
    QVERIFY(!controller.widgetsController());
    QVERIFY(!controller.selectModel());
    controller.reloadProvidersTable();
    // With no model there are no page numbers, and the macros must not be created with made-up
    // ones.
    QVERIFY(!m_fixture->session.macros().contains(QStringLiteral("providers.currentPage")));
    m_fixture->session.setCurrentProject(nullptr);
    // Without a project there is no form path to read, and the cell list is empty instead of
    // failing.
    QVERIFY(controller.currentCells().isEmpty());
    controller.loadRoot(true);
    QVERIFY(!controller.widgetsController());
}

void TestProvidersView::cellListReadOncePerChange()
{
    ProvidersViewController* controller = start(false);
    // One number for each cell, so the size of the list equals the page size of the standard form.
    QCOMPARE(controller->currentCells().size(), 8);
    // A changed file is read again.
    const QString path = m_fixture->project.providersFormPath();
    writeFile(path,
              form(QStringLiteral("providersView"), {table(QStringLiteral("providerWidget1"), 1, 3, 2, 2)}));
    // The rewrite may fall within the time resolution of the file system and leave the same
    // modification time. Moving it five seconds ahead makes the change certain to be seen.
    // setFileTime() needs an open file, and ReadWrite opens it without cutting its content.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
    file.close();
    QCOMPARE(controller->currentCells(), (QList<int>{2, 2, 2}));
}

void TestProvidersView::stackEdgeCases_data()
{
    // Each row gives the names pushed, the stack expected after showLastFromStack() and the screen
    // then shown. Stack top and screen can differ, as the pay pack row shows.
    QTest::addColumn<QStringList>("pushed");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("screen");
    const QString providers = QStringLiteral("providersView");
    const QString parameters = QStringLiteral("providerParametersView");
    const QString payPack = QStringLiteral("payPackView");
    // With nothing to go back to, the providers screen is loaded and pushed.
    QTest::newRow("empty") << QStringList() << QStringList{providers} << providers;
    QTest::newRow("repeat collapsed")
        << QStringList{providers, parameters, parameters} << QStringList{providers} << providers;
    // The pay pack entry on top shows nothing new: the providers screen stays.
    QTest::newRow("pay pack stays") << QStringList{providers, payPack, providers}
                                    << QStringList{providers, payPack} << providers;
    // The single entry is the screen being left. Once it is removed the stack is empty, and the
    // providers screen takes its place as in the first row.
    QTest::newRow("only one") << QStringList{parameters} << QStringList{providers} << providers;
}

void TestProvidersView::stackEdgeCases()
{
    QFETCH(QStringList, pushed);
    QFETCH(QStringList, after);
    QFETCH(QString, screen);
    writeFile(m_fixture->project.providersFormPath(), providersForm(false));
    writeFile(m_fixture->project.projectDir() + QStringLiteral("/payPackView.pmf"),
              form(QStringLiteral("payPackView"), {button(QStringLiteral("payPayAddButton"), 0)}));
    writeFile(m_fixture->project.projectDir() + QStringLiteral("/provider_parameters_form.pmf"),
              form(QStringLiteral("providerParametersView"),
                   {parameterField(QStringLiteral("leProviderParameters1"), QString(), 3)}));
    // The walk takes its root profile from this global, so it is set before the FormTestController
    // shows a screen.
    previewFormProfileId = 100;
    FormTestController walk(&m_fixture->session);
    walk.setFormViewer(m_viewer.data());
    for (const QString& name : pushed) {
        if (name == QLatin1String("providersView"))
            walk.loadProvidersView(false);
        else if (name == QLatin1String("payPackView"))
            walk.loadPayPackView(false);
        else
            walk.loadProvidersParametersView(false);
    }
    // Each load pushes its name, even when the same name is already on top. Repeats are dealt with
    // on the way back and not here.
    QCOMPARE(walk.stack(), pushed);
    walk.showLastFromStack();
    QCOMPARE(walk.stack(), after);
    // The viewer knows the providers screen by its file path and the other screens by their plain
    // names, so the lookup has to differ.
    WidgetsController* shown = screen == QLatin1String("providersView")
        ? m_viewer->widgetsController(m_fixture->project.providersFormPath())
        : m_viewer->widgetsController(screen);
    QVERIFY(shown);
    // A right stack is not enough: the scene in the graphics view shows which screen the user
    // really sees.
    QCOMPARE(m_viewer->graphicsView()->scene(), shown->scene());
}

void TestProvidersView::wholeWalk()
{
    writeFile(m_fixture->project.providersFormPath(), providersForm(false));
    writeFile(m_fixture->project.projectDir() + QStringLiteral("/provider_parameters_form.pmf"),
              form(QStringLiteral("providerParametersView"),
                   {parameterField(QStringLiteral("leProviderParameters1"), QString(), 3),
                    button(QStringLiteral("btnProviderParametersBack"), 0),
                    button(QStringLiteral("btnProviderParametersMainPage"), 1),
                    widget(QStringLiteral("TextLabel"), QStringLiteral("lblProviderParametersProvider"), 5, 0,
                           30, 1)}));
    previewFormProfileId = 100;
    FormTestController walk(&m_fixture->session);
    walk.setFormViewer(m_viewer.data());
    walk.loadProvidersView(false);
    QCOMPARE(walk.stack(), QStringList{QStringLiteral("providersView")});
    ProvidersViewController* providers = walk.providersController();
    QVERIFY(providers);
    // The value of the global set above has reached the providers controller that the walk
    // created.
    QCOMPARE(providers->getRootProfileId(), qint64(100));
    QCOMPARE(page(providers).mid(0, 2), split("p1,p2"));

    // A provider is touched: its parameter screen.
    QTest::mousePress(providers->providerTables().value(1)->itemAt(0, 0)->paddingBox(), Qt::LeftButton);
    QCOMPARE(walk.stack(),
             (QStringList{QStringLiteral("providersView"), QStringLiteral("providerParametersView")}));
    ProviderParameterDefaultController* parameters = walk.defaultParametersController();
    QVERIFY(parameters);
    // Provider 1 has the single parameter made in init(), so one field is to be filled in.
    QCOMPARE(parameters->parametersToEnter().size(), 1);
    QCOMPARE(parameters->parametersToEnter().first()->name(), QStringLiteral("account"));
    WidgetsController* parameterScreen
        = m_viewer->widgetsController(QStringLiteral("providerParametersView"));
    QCOMPARE(m_viewer->graphicsView()->scene(), parameterScreen->scene());
    auto* caption = qobject_cast<TextLabel*>(
        parameterScreen->getWidgetByName(QStringLiteral("lblProviderParametersProvider")));
    // The label shows the title of the touched entry, "p1", and not the provider's name "provider
    // 1".
    QCOMPARE(caption->localizedText(), QStringLiteral("p1"));

    // Cancel: back to the providers screen at its root.
    qobject_cast<PushButton*>(parameterScreen->getWidgetByName(QStringLiteral("btnProviderParametersBack")))
        ->pushButton()
        ->click();
    // Cancel takes the parameter screen off the stack, so the providers entry is on top again and
    // is not pushed a second time.
    QCOMPARE(walk.stack(), QStringList{QStringLiteral("providersView")});
    QCOMPARE(m_viewer->graphicsView()->scene(), providers->widgetsController()->scene());

    // Again, and the main page this time, which pushes the providers screen.
    QTest::mousePress(providers->providerTables().value(1)->itemAt(0, 1)->paddingBox(), Qt::LeftButton);
    // The pointer taken at the first visit still works, because the viewer keeps the screen and
    // shows it again. parametersScreenReused() checks this on its own.
    qobject_cast<PushButton*>(
        parameterScreen->getWidgetByName(QStringLiteral("btnProviderParametersMainPage")))
        ->pushButton()
        ->click();
    // The main page goes forward and not back: nothing is removed, and the stack grows to three
    // names.
    QCOMPARE(walk.stack(),
             (QStringList{QStringLiteral("providersView"), QStringLiteral("providerParametersView"),
                          QStringLiteral("providersView")}));
}

void TestProvidersView::parametersScreenReused()
{
    writeFile(m_fixture->project.projectDir() + QStringLiteral("/provider_parameters_form.pmf"),
              form(QStringLiteral("providerParametersView"),
                   {parameterField(QStringLiteral("leProviderParameters1"), QString(), 3)}));
    FormTestController walk(&m_fixture->session);
    walk.setFormViewer(m_viewer.data());
    // The providers here are made by hand and shown directly, so neither the database nor the
    // providers screen takes part and the stack starts with the parameter screen.
    Provider first;
    first.setId(1);
    ProviderParameter a;
    a.setName(QStringLiteral("a"));
    first.setParams({a});
    walk.showProviderParametersPage(first, ProviderFormProfileItem());
    ProviderParameterDefaultController* controller = walk.defaultParametersController();
    QVERIFY(controller);
    WidgetsController* screen = m_viewer->widgetsController(QStringLiteral("providerParametersView"));
    Provider second;
    second.setId(2);
    ProviderParameter b;
    b.setName(QStringLiteral("b"));
    second.setParams({b});
    walk.showProviderParametersPage(second, ProviderFormProfileItem());
    // The second provider gets the same controller and the same screen. What changes is the list
    // of parameters, from "a" to "b", and nothing of the first provider may stay behind.
    QCOMPARE(walk.defaultParametersController(), controller);
    QCOMPARE(m_viewer->widgetsController(QStringLiteral("providerParametersView")), screen);
    QCOMPARE(controller->parametersToEnter().first()->name(), QStringLiteral("b"));
    QCOMPARE(
        walk.stack(),
        (QStringList{QStringLiteral("providerParametersView"), QStringLiteral("providerParametersView")}));
    // Without the form the name is pushed all the same.
    QFile::remove(m_fixture->project.projectDir() + QStringLiteral("/payPackView.pmf"));
    walk.showPayPack(false, true);
    QCOMPARE(walk.stack().last(), QStringLiteral("payPackView"));
    // The controller for the pay pack is not made when its form cannot be loaded, so users of
    // payPack() have to expect null.
    QVERIFY(!walk.payPack());
}

void TestProvidersView::customFormsWalk()
{
    FormProject& project = m_fixture->project;
    // The forms are put in as 2 and then 1. Form 1 must still be shown first, since the number and
    // not the order of insertion decides.
    project.customProviderForms[7].insert(2, QStringLiteral("provider7_2.pmf"));
    project.customProviderForms[7].insert(1, QStringLiteral("provider7_1.pmf"));
    const QString folder = project.projectDir() + QStringLiteral("/provider_forms/");
    for (int n = 1; n <= 2; ++n) {
        writeFile(
            folder + QStringLiteral("provider7_%1.pmf").arg(n),
            form(QStringLiteral("providerParametersView"),
                 {parameterField(QStringLiteral("leProviderParameters1"), QStringLiteral("f%1").arg(n), 3),
                  button(QStringLiteral("btnProviderParametersNext"), 0),
                  button(QStringLiteral("btnProviderParametersPrev"), 1),
                  button(QStringLiteral("btnProviderParametersBack"), 2)}));
    }
    Provider provider;
    provider.setId(7);
    ProviderParameter f1;
    f1.setName(QStringLiteral("f1"));
    f1.setPos(0);
    ProviderParameter f2;
    f2.setName(QStringLiteral("f2"));
    f2.setPos(1);
    provider.setParams({f1, f2});
    FormTestController walk(&m_fixture->session);
    walk.setFormViewer(m_viewer.data());
    walk.showProviderParametersPage(provider, ProviderFormProfileItem());
    const QString screenName = QStringLiteral("providerParametersViewCustom");
    WidgetsController* screen = m_viewer->widgetsController(screenName);
    QVERIFY(screen);
    // Custom forms share one screen name, so the file name is what tells which of them is loaded.
    QCOMPARE(screen->fileName(), folder + QStringLiteral("provider7_1.pmf"));
    // The QPointer turns null when the controller is deleted, which is checked further down.
    QPointer<ProviderParameterCustomController> first = walk.customParameterController();
    QVERIFY(first);
    auto* prev
        = qobject_cast<PushButton*>(screen->getWidgetByName(QStringLiteral("btnProviderParametersPrev")));
    QVERIFY(prev->isHidden());
    // The first of two forms: there is a next one, so paying is not allowed yet and the Prev
    // button has nothing to lead to.
    QVERIFY(first->isNextAllowed());
    QVERIFY(!first->isPayAllowed());
    // Custom forms do not push their name. Steps between them are handled by Next and Prev and
    // leave the stack alone.
    QVERIFY(walk.stack().isEmpty());

    // Next from inside the first form's own slot replaces it.
    first->field()->lineEdit()->setText(QStringLiteral("one"));
    qobject_cast<PushButton*>(screen->getWidgetByName(QStringLiteral("btnProviderParametersNext")))
        ->pushButton()
        ->click();
    // The screen must be looked up again after each step, because the name now stands for the
    // second form.
    screen = m_viewer->widgetsController(screenName);
    QCOMPARE(screen->fileName(), folder + QStringLiteral("provider7_2.pmf"));
    // The old controller is still alive here, so the new one cannot have got the same address and
    // the comparison is sound.
    QVERIFY(walk.customParameterController() != first.data());
    QVERIFY(walk.customParameterController()->isPayAllowed());
    // The value typed on the first form travels with the provider to the controller of the second.
    QCOMPARE(ProviderParameterBaseController::parameterValue(walk.customParameterController()->provider(),
                                                             QStringLiteral("f1")),
             QStringLiteral("one"));
    // Next was handled inside a slot of the first controller, which must not be deleted while that
    // slot runs, so its deletion is put off. The test has no event loop of its own and carries out
    // the waiting deletions here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!first);

    // Back to the first form, which shows it again.
    qobject_cast<PushButton*>(screen->getWidgetByName(QStringLiteral("btnProviderParametersPrev")))
        ->pushButton()
        ->click();
    QCOMPARE(m_viewer->widgetsController(screenName)->fileName(), folder + QStringLiteral("provider7_1.pmf"));
    // The index counts from 0, so form 1 has index 0.
    QCOMPARE(walk.customForms()->currentIndex(), 0);
}

void TestProvidersView::payPackScreen()
{
    writeFile(m_fixture->project.providersFormPath(), providersForm(false));
    writeFile(m_fixture->project.projectDir() + QStringLiteral("/payPackView.pmf"),
              form(QStringLiteral("payPackView"), {button(QStringLiteral("payPayAddButton"), 0)}));
    previewFormProfileId = 100;
    FormTestController walk(&m_fixture->session);
    walk.setFormViewer(m_viewer.data());
    walk.loadProvidersView(false);
    walk.showPayPackView();
    PayPackWidgetController* payPack = walk.payPack();
    QVERIFY(payPack);
    WidgetsController* screen = m_viewer->widgetsController(QStringLiteral("payPackView"));
    QCOMPARE(m_viewer->graphicsView()->scene(), screen->scene());
    // The add button leaves for the first screen, which pushes the providers screen.
    qobject_cast<PushButton*>(screen->getWidgetByName(QStringLiteral("payPayAddButton")))
        ->pushButton()
        ->click();
    // Leaving by the add button adds a providers entry on top and keeps the pay pack below it.
    // This is the stack that the "pay pack stays" row of stackEdgeCases_data() starts from.
    QCOMPARE(walk.stack(),
             (QStringList{QStringLiteral("providersView"), QStringLiteral("payPackView"),
                          QStringLiteral("providersView")}));
    QCOMPARE(m_viewer->graphicsView()->scene(), walk.providersController()->widgetsController()->scene());
    // Shown again: the same controller and screen.
    walk.showPayPack(false, true);
    // A second visit reuses both objects, as with the parameter screen.
    QCOMPARE(walk.payPack(), payPack);
    QCOMPARE(m_viewer->widgetsController(QStringLiteral("payPackView")), screen);
}

void TestProvidersView::sessionRequests()
{
    writeFile(m_fixture->project.providersFormPath(), providersForm(false));
    writeFile(m_fixture->project.projectDir() + QStringLiteral("/payPackView.pmf"),
              form(QStringLiteral("payPackView"), {button(QStringLiteral("payPayAddButton"), 0)}));
    previewFormProfileId = 100;
    FormTestController walk(&m_fixture->session);
    walk.setFormViewer(m_viewer.data());
    // Other parts ask for a screen through signals of the session. The walk answers them without
    // any screen loaded before, and the sub-profile is named by its uid, not its id.
    emit m_fixture->session.needProviderSelectScreen(QStringLiteral("sub-200"));
    QCOMPARE(walk.providersController()->currentLevelId(), qint64(200));
    QCOMPARE(page(walk.providersController()).mid(0, 3), split("s1,s2,s3"));
    emit m_fixture->session.needPayPackScreen();
    // Screens opened on request push their names in the same way as those reached by touch.
    QCOMPARE(walk.stack(), (QStringList{QStringLiteral("providersView"), QStringLiteral("payPackView")}));
    // A sub-profile as the new top.
    walk.loadSubProfile(200);
    // Here 200 becomes the root itself and not a level below 100, so the main page of this
    // controller is now the sub-profile.
    QCOMPARE(walk.providersController()->getRootProfileId(), qint64(200));
    QCOMPARE(page(walk.providersController()).mid(0, 3), split("s1,s2,s3"));
}

// The macro creates a QApplication, as the tests use widgets. The class with Q_OBJECT is defined
// in this source file, so its moc output has to be included below it.
QTEST_MAIN(TestProvidersView)
#include "tst_providersview.moc"
