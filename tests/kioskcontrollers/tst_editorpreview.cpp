// The screen editor's data-binding preview as the designer's hooks install it: a providers
// screen controller bound to the edited form, filled from a real database and inert.
#include "kioskfixture.h"
#include "kioskscreens.h"
#include "projectfilekeys.h"
#include "provideritemwidget.h"
#include "providerstablewidget.h"
#include "providersviewcontroller.h"
#include "pushbutton.h"
#include "servicesfixture.h"
#include "widgeteditor.h"

#include <QPushButton>
#include <QTabBar>
#include <QtTest>

using namespace KioskScreens;

class TestEditorPreview : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void previewOfSubProfileAndGroup();

private:
    // The providers are entered through this helper in init(), before the fixture exists, so the
    // preview has rows to read when the editor's tab is switched.
    BoxDatabase m_db;
    QScopedPointer<KioskFixture> m_fixture;
    // Opened inside the test case and not in init(), because the project map has to be complete
    // first. If a QVERIFY ends the case before that, cleanup() resets an empty pointer, which does
    // nothing.
    std::unique_ptr<ServicesFixture::Scope> m_services;
};

void TestEditorPreview::initTestCase()
{
    m_db.initTestCase(QStringLiteral("PelmarkKioskEditorPreviewTest"));
}

void TestEditorPreview::init()
{
    m_db.init();
    m_db.addGroup(5, QStringLiteral("G5"));
    // Providers 1 to 3 are entered twice under different captions: q1 to q3 in group 5 here, and
    // s1 to s3 as items of profile 200 below. The caption in a cell therefore tells which source
    // filled the table.
    for (int p = 1; p <= 3; ++p)
        m_db.addProvider(p, 5, QStringLiteral("q%1").arg(p));
    m_db.addProfile(200, QStringLiteral("sub-200"));
    for (int p = 1; p <= 3; ++p)
        m_db.addItem(p, 200, p, p, 0, 0, QStringLiteral("s%1").arg(p));
    m_fixture.reset(new KioskFixture());
}

void TestEditorPreview::cleanup()
{
    // Reverse order of construction: the services scope was opened last and goes first, then the
    // fixture, then the database that was there before both.
    m_services.reset();
    m_fixture.reset();
    m_db.cleanup();
}

void TestEditorPreview::previewOfSubProfileAndGroup()
{
    // The sub-profile's and the group's own screens, registered in the project; the editor
    // edits the sub-profile's.
    FormProject& project = m_fixture->project;
    const QString path = project.customSubprofileScreenPath(QStringLiteral("sub-200"));
    const QByteArray screen = form(QStringLiteral("providersView"),
                                   {table(QStringLiteral("providerWidget1"), 1, 2, 0, 2),
                                    button(QStringLiteral("btnProvidersWidgetNext"), 0)});
    writeFile(path, screen);
    writeFile(project.customGroupScreenPath(5), screen);
    // The settings are taken out, extended and put back, so entries already in the map stay.
    // Inserting a map with just the two new keys would drop the rest of the settings.
    QVariantMap map = project.toVariantMap();
    QVariantMap settings = map.value(ProjectFileKeys::kSettings).toMap();
    settings.insert(ProjectFileKeys::kCustomGroupScreens, QVariantList{5});
    settings.insert(ProjectFileKeys::kCustomSubprofileScreens, QVariantList{QStringLiteral("sub-200")});
    map.insert(ProjectFileKeys::kSettings, settings);
    project.fromVariantMap(map);
    m_services = std::make_unique<ServicesFixture::Scope>();
    WidgetEditor editor(&m_fixture->session, nullptr, 40, 40, 800, 600, path, nullptr);
    QVERIFY(editor.loadFromFile(path));
    // The profile id is set before the tab changes, and the preview is fetched after it. The group
    // part below keeps the same order.
    editor.setFormProfileId(200);
    editor.form().viewModeTabs->setCurrentIndex(1);
    auto* preview = qobject_cast<ProvidersViewController*>(editor.providersViewController());
    QVERIFY(preview);
    QCOMPARE(preview->parent(), &editor);
    QCOMPARE(preview->widgetsController(), editor.widgetsController());
    auto* table = qobject_cast<ProvidersTableWidget*>(
        editor.widgetsController()->getWidgetByName(QStringLiteral("providerWidget1")));
    QVERIFY(table);
    QCOMPARE(table->itemAt(0, 0)->caption(), QStringLiteral("s1"));
    QCOMPARE(table->itemAt(0, 1)->caption(), QStringLiteral("s2"));
    // Nothing is wired: a touch and the next button change nothing.
    int selected = 0;
    connect(preview, &ProvidersViewController::providerSelected, this, [&] { ++selected; });
    QTest::mousePress(table->itemAt(0, 0)->paddingBox(), Qt::LeftButton);
    qobject_cast<PushButton*>(
        editor.widgetsController()->getWidgetByName(QStringLiteral("btnProvidersWidgetNext")))
        ->pushButton()
        ->click();
    QCOMPARE(selected, 0);
    QCOMPARE(table->itemAt(0, 0)->caption(), QStringLiteral("s1"));

    // A custom group screen shows the group's providers.
    editor.setCustomGroupId(5);
    // Tab 1 is already current and setting the same index again changes nothing, so the case goes
    // to 0 and back. The preview pointer is then fetched anew, while the table pointer from above
    // stays in use.
    editor.form().viewModeTabs->setCurrentIndex(0);
    editor.form().viewModeTabs->setCurrentIndex(1);
    preview = qobject_cast<ProvidersViewController*>(editor.providersViewController());
    QVERIFY(preview);
    QVERIFY(preview->isGroupLevel());
    QCOMPARE(table->itemAt(0, 0)->caption(), QStringLiteral("q1"));
}

QTEST_MAIN(TestEditorPreview)
#include "tst_editorpreview.moc"
