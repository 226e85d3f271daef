// The designer's services: while they live every process-wide seam holds the designer's
// part or the part the services were given, and after them none is left behind; the
// tests' scoped fixture hands the main window its scripted operations and the mirror that
// they give at the time of each call.

#include "abstractsettingsclass.h"
#include "boxfiledescriptor.h"
#include "commonhooks.h"
#include "dbformprofilelookup.h"
#include "designerhooks.h"
#include "designerroot.h"
#include "designerservices.h"
#include "designervaluedialogs.h"
#include "kioskfixture.h"
#include "mainwindowrootops.h"
#include "propertyeditor.h"
#include "providerformprofile.h"
#include "serverfilescontainer.h"
#include "serverfilesdialog.h"
#include "servicesfixture.h"
#include "specialfileloader.h"
#include "srvconnectionsettings.h"
#include "textlabel.h"
#include "updateinfo.h"
#include "widgeteditor.h"
#include "widgetplacement.h"

#include <QMetaType>
#include <QNetworkProxy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Whether any seam still holds a part of the designer's.
QStringList seamsLeft()
{
    // The seams are gathered by name instead of as a yes or no, so a failed comparison with the
    // empty list prints which of them still hold something.
    QStringList left;
    if (CommonHooks::isInstalled())
        left << QStringLiteral("common hooks");
    // Tested by concrete type: dialogs of another class found here do not count as a leftover of
    // the designer's.
    if (dynamic_cast<DesignerValueDialogs*>(ValueDialogs::current()))
        left << QStringLiteral("value dialogs");
    if (BoxFileDescriptor::fileLoader())
        left << QStringLiteral("box file loader");
    if (ProviderFormProfile::lookup())
        left << QStringLiteral("form profile look-up");
    if (WidgetEditor::installedPropertyEditorFactory())
        left << QStringLiteral("property panel factory");
    if (WidgetEditor::installedDataBindingPreviewFactory())
        left << QStringLiteral("data-binding preview factory");
    if (PropertyEditor::serverFiles())
        left << QStringLiteral("property panel server files");
    if (ServerFilesDialog::serverFiles())
        left << QStringLiteral("server files dialog source");
    // The operations are called without a null check, so this seam has to give an object even when
    // nothing is installed. A leftover shows only through its answers, a mirror or a successful
    // login, and the login is asked only when there is no mirror.
    if (mainWindowRootOps()->serverFilesContainer() || mainWindowRootOps()->login(false))
        left << QStringLiteral("root operations");
    if (DesignerRoot::installedMainWindowFactory())
        left << QStringLiteral("main window factory");
    return left;
}

}  // namespace

class TestDesignerServices : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everySeamHoldsItsPartWhileTheServicesLive();
    void noPartsReachNothing();
    void theFixtureAsksItsOperationsAtEachCall();

private:
    QTemporaryDir m_dir;
};

void TestDesignerServices::initTestCase()
{
    QVERIFY(m_dir.isValid());
    AbstractSettingsClass::setApplicationName(QStringLiteral("PelmarkDesigner"));
    AbstractSettingsClass::setScope(QSettings::UserScope);
    // The baseline for the other tests: every seam starts empty, so whatever they find at their
    // end was left by services or a scope of their own.
    QCOMPARE(seamsLeft(), QStringList());
}

void TestDesignerServices::everySeamHoldsItsPartWhileTheServicesLive()
{
    // Whatever the parts point to is declared ahead of the inner block, so it outlives the
    // services that borrow it. The block's end is the moment the services go.
    KioskFixture kiosk;
    ServerFilesContainer mirror(1001, m_dir.filePath(QStringLiteral("files")), nullptr);
    ServicesFixture::ScriptedRootOps ops(&kiosk.session);
    // With a mirror set, scripted operations left installed after the block would be named by
    // seamsLeft().
    ops.serverFiles = &mirror;
    QList<SessionManager*> windowsAsked;
    DesignerServices::Parts parts;
    parts.serverFiles = [&mirror]() { return &mirror; };
    parts.rootOps = &ops;
    // Giving back no window is enough here: the call is recognised by the session it leaves in
    // windowsAsked.
    parts.mainWindow = [&windowsAsked](SessionManager* session) {
        windowsAsked << session;
        return std::unique_ptr<IDesignerMainWindow>();
    };
    QNetworkProxy configured(QNetworkProxy::HttpProxy, QStringLiteral("proxy.example"), 3128);
    // The proxy is stored before the services are made, because the checks in the block expect
    // their construction to have carried it over to the application. The value read next is the
    // one that has to be back afterwards.
    SrvConnectionSettings().setProxy(configured);
    const QNetworkProxy before = QNetworkProxy::applicationProxy();
    {
        const DesignerServices services(parts);
        QCOMPARE(CommonHooks::hooks(), static_cast<ICommonHooks*>(DesignerHooks::instance()));
        QVERIFY(dynamic_cast<DesignerValueDialogs*>(ValueDialogs::current()));
        QVERIFY(dynamic_cast<SpecialFileLoader*>(BoxFileDescriptor::fileLoader().data()));
        QVERIFY(dynamic_cast<DbFormProfileLookup*>(ProviderFormProfile::lookup().data()));
        QCOMPARE(PropertyEditor::serverFiles(), &mirror);
        QCOMPARE(ServerFilesDialog::serverFiles(), &mirror);
        QCOMPARE(mainWindowRootOps(), static_cast<IMainWindowRootOps*>(&ops));
        // A name that was never registered gives UnknownType. seamsLeft() does not look at this
        // registration.
        QVERIFY(QMetaType::type("UpdateInfo") != QMetaType::UnknownType);
        QCOMPARE(QNetworkProxy::applicationProxy().hostName(), QStringLiteral("proxy.example"));
        QCOMPARE(QNetworkProxy::applicationProxy().port(), quint16(3128));

        // The window factory given is the root's.
        const DesignerMainWindowFactory window = DesignerRoot::installedMainWindowFactory();
        QVERIFY(window);
        QVERIFY(!window(&kiosk.session));
        QCOMPARE(windowsAsked, QList<SessionManager*>{&kiosk.session});

        // The screen editor's panel is the real property panel; its preview factory is set.
        QVERIFY(WidgetEditor::installedDataBindingPreviewFactory());
        const WidgetEditor::PropertyEditorFactory panels = WidgetEditor::installedPropertyEditorFactory();
        QVERIFY(panels);
        // Declared before the panel and therefore destroyed after it, so the panel never outlives
        // the widget it was opened for.
        TextLabel label(&kiosk.session, QStringLiteral("lbPaymentStatus"));
        std::unique_ptr<PropertyEditorInterface> panel(
            panels(&kiosk.session, {&label}, WidgetPlacement(), 0, nullptr));
        QVERIFY(dynamic_cast<PropertyEditor*>(panel.get()));
    }
    QCOMPARE(seamsLeft(), QStringList());
    QCOMPARE(QNetworkProxy::applicationProxy(), before);
}

void TestDesignerServices::noPartsReachNothing()
{
    KioskFixture kiosk;
    {
        // Braces are needed: with parentheses this line would declare a function taking a
        // function, and no services would be made.
        const DesignerServices services{DesignerServices::Parts()};
        // The designer's own parts are in place all the same.
        QVERIFY(CommonHooks::isInstalled());
        QVERIFY(BoxFileDescriptor::fileLoader());
        // No mirror, no root, no window.
        QVERIFY(!PropertyEditor::serverFiles());
        QVERIFY(!ServerFilesDialog::serverFiles());
        QVERIFY(!mainWindowRootOps()->serverFilesContainer());
        QVERIFY(!mainWindowRootOps()->login(true));
        mainWindowRootOps()->setCurrentProject(&kiosk.project);
        mainWindowRootOps()->setIsFormViewerRun(true);
        QVERIFY(!DesignerRoot::installedMainWindowFactory());
    }
    QCOMPARE(seamsLeft(), QStringList());
}

void TestDesignerServices::theFixtureAsksItsOperationsAtEachCall()
{
    SessionManager session;
    ServicesFixture::ScriptedRootOps ops(&session);
    ServerFilesContainer first(1001, m_dir.filePath(QStringLiteral("first")), nullptr);
    ServerFilesContainer second(1002, m_dir.filePath(QStringLiteral("second")), nullptr);
    {
        // The scope is made once and not renewed below. Changing the fields of ops must show at
        // the next call, which a value copied at installation would not do.
        const ServicesFixture::Scope scope(&ops);
        QVERIFY(!ServerFilesDialog::serverFiles());
        ops.serverFiles = &first;
        QCOMPARE(ServerFilesDialog::serverFiles(), &first);
        QCOMPARE(PropertyEditor::serverFiles(), &first);
        ops.serverFiles = &second;
        QCOMPARE(PropertyEditor::serverFiles(), &second);
        ops.loginResult = true;
        QVERIFY(mainWindowRootOps()->login(true));
        // Just one entry, with the argument as given: the earlier questions about the mirror did
        // not log in.
        QCOMPARE(ops.logins, QList<bool>{true});
    }
    // At this point ops would still answer with a mirror and a successful login, so a scope that
    // left it in place would be reported.
    QCOMPARE(seamsLeft(), QStringList());
}

QTEST_MAIN(TestDesignerServices)
#include "tst_designerservices.moc"
