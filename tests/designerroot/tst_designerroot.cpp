// The root object in this process, made by main() before the tests run (it makes the
// application object): its session context, names, log, setters and its execution with a
// recording main window; and the login dialog against the in-process stand-in.

#include "abstractsettingsclass.h"
#include "appfolders.h"
#include "appsession.h"
#include "boxdataloader.h"
#include "clock.h"
#include "dbconnector.h"
#include "designerhooks.h"
#include "designerroot.h"
#include "formproject.h"
#include "logindlg.h"
#include "modaldriver.h"
#include "pluginscontroller.h"
#include "programversion.h"
#include "qtlogger.h"
#include "qtsingleapplication.h"
#include "scriptedprompt.h"
#include "serverfilescontainer.h"
#include "standintestsupport.h"
#include "terminaltheme.h"
#include "usercachesettings.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace StandinTestSupport;

namespace {

// Borrowed from main(), where the directory is a local that outlives both test classes. Every path
// the tests build starts here.
QTemporaryDir* g_dir = nullptr;
// Borrowed as well: the root lives on the stack of main(). Both test classes share it, so whatever
// a test leaves on it (current project, remembered password, files container) is what the next
// test finds.
DesignerRoot* g_root = nullptr;

void clearUserCache()
{
    // Removing a group name deletes every key below it. The settings object is a temporary, so the
    // change is written out when the statement ends, before a test builds its own
    // UserCacheSettings.
    QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quorvex"),
              AbstractSettingsClass::applicationName())
        .remove(QStringLiteral("USERCACHE"));
}

// The main window that only records what the root asks of it and ends the event loop.
class RecordingWindow : public IDesignerMainWindow
{
public:
    // The list is borrowed and must outlive the window. The test that uses it declares the list
    // before it calls exec().
    explicit RecordingWindow(QStringList* calls)
        : m_calls(calls)
    { }
    void showMaximized() override
    {
        *m_calls << QStringLiteral("showMaximized");
        // exit() has no effect before the event loop runs, so it is queued for the loop's first
        // turn. That also lets the root finish the calls it makes right after showing the window.
        // The code 7 tells this ending apart from a plain 0.
        QTimer::singleShot(0, []() { QCoreApplication::exit(7); });
    }
    void reloadCurrentUserLablel() override { *m_calls << QStringLiteral("reloadCurrentUserLablel"); }
    void checkNeedPreloadedWorkspace() override { *m_calls << QStringLiteral("checkNeedPreloadedWorkspace"); }
    void openProject(const QString& path) override { *m_calls << QStringLiteral("openProject ") + path; }
    void openTheme(const QString& path) override { *m_calls << QStringLiteral("openTheme ") + path; }

private:
    QStringList* m_calls;
};

// Answers the next login dialog with local work under the dealer and login.
void answerLoginLocally(const QString& dealer, const QString& login)
{
    // This has to be registered before exec(), which blocks inside the modal dialog. The handler
    // runs after this function has returned, hence the captures by value. The button pbCancel is
    // the way into local mode: the session becomes offline and no request is sent.
    ModalDriver::onModal(QStringLiteral("LoginDlg"), [dealer, login](QDialog* dialog) {
        dialog->findChild<QComboBox*>(QStringLiteral("cbDealer"))->setCurrentText(dealer);
        dialog->findChild<QComboBox*>(QStringLiteral("cbLogin"))->setCurrentText(login);
        dialog->findChild<QPushButton*>(QStringLiteral("pbCancel"))->click();
    });
}

}  // namespace

// Checks the one shared root. The slots run in the order declared here, and that order matters:
// the first expects a root that has seen no login yet, and
// executionWithoutMainWindowEndsAfterLogin uses the files container that the execution before it
// made.
class DesignerRootTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void rootIsTheSingleInstance();
    void applicationNamesAndLog();
    void sessionContextForPreviews();
    void formViewerFlagReachesTheSession();
    void currentSkinAndProject();
    void executionAsksTheWindowInOrder();
    void executionWithoutMainWindowEndsAfterLogin();
    void emptyDatabaseFileIsCreatedAgain();
};

void DesignerRootTest::cleanup()
{
    // Runs after every test. The factory set by executionAsksTheWindowInOrder captures a local
    // list by reference and must not survive it. The empty factory is also the starting state that
    // executionWithoutMainWindowEndsAfterLogin relies on.
    DesignerRoot::setMainWindowFactory(DesignerMainWindowFactory());
}

void DesignerRootTest::rootIsTheSingleInstance()
{
    QCOMPARE(DesignerRoot::instance(), g_root);
    QVERIFY(g_root->pluginsController());
    // Being a child of the root, the controller is deleted with it.
    QCOMPARE(g_root->pluginsController()->parent(), g_root);
    // Both values are empty only because no login has taken place yet in this process.
    QVERIFY(g_root->reloginArguments().isEmpty());
    QVERIFY(g_root->rememberedPassword().isEmpty());
    QVERIFY(qobject_cast<QtSingleApplication*>(QCoreApplication::instance()));
}

void DesignerRootTest::applicationNamesAndLog()
{
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("PelmarkDesigner"));
    QCOMPARE(QCoreApplication::organizationName(), QStringLiteral("Quorvex"));
    QVERIFY(!QCoreApplication::organizationDomain().isEmpty());
    QCOMPARE(QCoreApplication::applicationVersion(), programVersion);
    // The log goes below the folder that main() put into the override variable before it made the
    // root.
    QCOMPARE(QDir::cleanPath(logDir()), QDir::cleanPath(g_dir->filePath(QStringLiteral("app/logs"))));
    QCOMPARE(logOutput(), int(LogFile));
    // At least one file must exist by now, because main() logs a line before the tests start.
    QVERIFY(!QDir(logDir()).entryList(QDir::Files).isEmpty());
}

void DesignerRootTest::sessionContextForPreviews()
{
    SessionManager* session = g_root->sessionManager();
    QVERIFY(session->designerMode());
    QVERIFY(session->swfController());
    QCOMPARE(session->currency(), QStringLiteral("\u0440\u0443\u0431"));
    const QMap<QString, QString> macros = session->macros();
    // The total is compared as well, since only eight of the macros are looked at below; one added
    // or dropped elsewhere still fails here.
    QCOMPARE(macros.size(), 14);
    QCOMPARE(
        macros.value(QStringLiteral("dealer.name")),
        QStringLiteral("\u0422\u0435\u0441\u0442\u043e\u0432\u044b\u0439 \u0434\u0438\u043b\u0435\u0440"));
    // The amount is followed by the same currency text that the session returned above.
    QCOMPARE(macros.value(QStringLiteral("pay.currentsumm")), QStringLiteral("150 \u0440\u0443\u0431"));
    QCOMPARE(macros.value(QStringLiteral("box.id")), QStringLiteral("3333"));
    QCOMPARE(macros.value(QStringLiteral("dealer.inn")), QStringLiteral("493999888"));
    QCOMPARE(macros.value(QStringLiteral("paybox.input-current")), QStringLiteral("50 \u0440\u0443\u0431"));
    // Anchored at both ends: a plus sign and exactly eleven digits, with nothing around them. The
    // pattern for dealer.phone below is not anchored and may match inside a longer text.
    QVERIFY(QRegularExpression(QStringLiteral("^\\+\\d{11}$"))
                .match(macros.value(QStringLiteral("box.supportPhone")))
                .hasMatch());
    QVERIFY(macros.value(QStringLiteral("dealer.email")).contains(QLatin1Char('@')));
    QVERIFY(QRegularExpression(QStringLiteral("\\(\\d+\\)\\d+-\\d+-\\d+"))
                .match(macros.value(QStringLiteral("dealer.phone")))
                .hasMatch());
}

void DesignerRootTest::formViewerFlagReachesTheSession()
{
    SessionManager* session = g_root->sessionManager();
    // The spy is attached before the first change, so it counts both switches: one signal for true
    // and one for false make the 2 expected at the end.
    QSignalSpy changed(session, &SessionManager::formViewerStateChanged);
    QVERIFY(!session->isAnimationEnabled());
    g_root->setIsFormViewerRun(true);
    QVERIFY(session->isFormViewerRun());
    // Click animations are on in the root, so they show while a preview runs.
    QVERIFY(session->isAnimationEnabled());
    g_root->setIsFormViewerRun(false);
    QVERIFY(!session->isFormViewerRun());
    QCOMPARE(changed.count(), 2);
}

void DesignerRootTest::currentSkinAndProject()
{
    FormProject project(g_root->sessionManager());
    TerminalTheme theme;
    // The setters store the address of an object on this stack and pass it on to the session
    // manager, as the comparisons of both sides show. Both pointers are therefore reset before the
    // objects go out of scope.
    g_root->setCurrentProject(&project);
    g_root->setCurrentTheme(&theme);
    QCOMPARE(g_root->currentProject(), &project);
    QCOMPARE(g_root->sessionManager()->currentProject(), &project);
    QCOMPARE(g_root->currentTheme(), &theme);
    QCOMPARE(g_root->sessionManager()->currentTheme(), &theme);
    g_root->setCurrentProject(nullptr);
    g_root->setCurrentTheme(nullptr);
    QVERIFY(!g_root->sessionManager()->currentProject());
    QVERIFY(!g_root->sessionManager()->currentTheme());
}

void DesignerRootTest::executionAsksTheWindowInOrder()
{
    clearUserCache();
    // Whatever the user cache holds, a normal start reopens nothing.
    const QString project = g_dir->filePath(QStringLiteral("kept.pmfpro"));
    // The file really exists, so a missing openProject call below cannot be put down to a missing
    // file.
    QFile(project).open(QIODevice::WriteOnly);
    UserCacheSettings().setLastProject(project);

    QStringList calls;
    DesignerRoot::setMainWindowFactory([&calls](SessionManager* session) {
        // Records "create 1" only if the factory is handed the root's own session manager,
        // otherwise "create 0".
        calls << QStringLiteral("create %1").arg(session == g_root->sessionManager() ? 1 : 0);
        return std::unique_ptr<IDesignerMainWindow>(new RecordingWindow(&calls));
    });
    answerLoginLocally(QStringLiteral("9000000001"), QStringLiteral("carol"));
    // exec() covers the whole run: login dialog, creation of the window, event loop. The 7 is the
    // exit code from showMaximized(), which proves that the window's loop was the one that ended.
    QCOMPARE(g_root->exec(), 7);
    // The full list is compared, so it fixes the order and also shows that neither openProject nor
    // openTheme was called, although a last project is in the cache.
    QCOMPARE(calls,
             (QStringList{QStringLiteral("create 1"), QStringLiteral("showMaximized"),
                          QStringLiteral("reloadCurrentUserLablel"),
                          QStringLiteral("checkNeedPreloadedWorkspace")}));

    const AppSession session = AppSession::currentSession();
    // 9000000001 is above the 32-bit limit of 4294967295, so a dealer number narrowed on its way
    // from the dialog to the session would show up here.
    QCOMPARE(session.dealerId(), qint64(9000000001));
    QCOMPARE(session.userName(), QStringLiteral("carol"));
    QVERIFY(session.isOffline());
    QVERIFY(QFileInfo(DbConnector::getDatabasePath()).size() > 0);
    QVERIFY(QFileInfo(g_dir->filePath(QStringLiteral("app/store/forms"))).isDir());
    QVERIFY(QFileInfo(g_dir->filePath(QStringLiteral("app/store/skins"))).isDir());
    QVERIFY(g_root->serverFilesContainer());
    QCOMPARE(g_root->serverFilesContainer()->parent(), g_root);
    // The root, its files container and the designer hooks must agree on one sound folder, and its
    // path holds the dealer number just typed.
    QCOMPARE(g_root->soundDir(), g_root->serverFilesContainer()->soundDir());
    QVERIFY(g_root->soundDir().contains(QStringLiteral("/files/9000000001/")));
    QCOMPARE(DesignerHooks::instance()->soundFolder(), g_root->soundDir());
}

void DesignerRootTest::executionWithoutMainWindowEndsAfterLogin()
{
    ScriptedPrompt prompt;
    ScriptedPrompt::Installer installer(&prompt);
    answerLoginLocally(QStringLiteral("31"), QStringLiteral("dan"));
    // The container left by executionAsksTheWindowInOrder. Its parent is read after the next
    // exec(), so that test has to run first.
    ServerFilesContainer* before = g_root->serverFilesContainer();
    // With an empty factory exec() returns 0 once the login dialog has closed, and the scripted
    // prompt shows that no message was put up on the way.
    QCOMPARE(g_root->exec(), 0);
    QCOMPARE(prompt.requests.size(), 0);
    // Each login makes a new mirror; the earlier one stays a child of the root.
    QVERIFY(g_root->serverFilesContainer() != before);
    QCOMPARE(before->parent(), g_root);
    QCOMPARE(AppSession::currentSession().dealerId(), qint64(31));
}

void DesignerRootTest::emptyDatabaseFileIsCreatedAgain()
{
    AppSession session;
    session.setDealerId(4242);
    // The session is made current before the path is asked for, so the path and initDatabase()
    // below work with the same session.
    AppSession::setCurrentSession(session);
    const QString path = DbConnector::getDatabasePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile empty(path);
    // Truncating leaves a file that exists but has no bytes, which differs from a missing one: a
    // check for existence alone would take it for a finished database.
    QVERIFY(empty.open(QIODevice::WriteOnly | QIODevice::Truncate));
    empty.close();
    QCOMPARE(QFileInfo(path).size(), qint64(0));
    QVERIFY(g_root->initDatabase());
    QVERIFY(QFileInfo(path).size() > 0);
    qint32 version = 0;
    QString message;
    // The return value 0 reports success; the version comes back through the pointer and must have
    // changed from the 0 it started with to 4.
    QCOMPARE(DbConnector::checkDatabaseVersion(&version, &message, false), 0);
    QCOMPARE(version, 4);
}

class LoginDlgTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void answersOfTheServer_data();
    void answersOfTheServer();
    void timeOutWithoutWaiting();
    void answersAfterTheTimeOut_data();
    void answersAfterTheTimeOut();
    void localModeSendsNothing_data();
    void localModeSendsNothing();
    void favouritesFillTheCombos();
    void passwordIsRememberedInTheProcess();
    void currentProjectAndSkinAreRecorded();
    void pendingRequestEndsWithTheDialog();

private:
    // What a user would type, as plain text. The dealer is a string too, because texts that are no
    // number, such as "12ab" or nothing, are tested as well.
    struct Typed
    {
        QString dealer;
        QString login;
        QString password;
    };
    static void type(LoginDlg& dialog, const Typed& typed);
    static QString status(LoginDlg& dialog);
    static QPushButton* button(LoginDlg& dialog, const char* name);
    Typed sample() const;

    std::unique_ptr<TerminalStandin> m_standin;
    // Used both to aim a fault at the login request and to count the requests that arrived there,
    // so it must match the path the dialog uses.
    QString m_loginPath = QStringLiteral("/terminal-server/api/dsg/login");
};

void LoginDlgTest::initTestCase()
{
    m_standin = std::make_unique<TerminalStandin>();
    QVERIFY2(m_standin->start(g_dir->filePath(QStringLiteral("certs"))),
             qPrintable(m_standin->errorString()));
    trustCertificates(m_standin->certificates());
    // The port is read after start() has succeeded, and the certificates are trusted before any
    // dialog can send a request.
    TerminalStandin::setConnection(QStringLiteral("127.0.0.1"), m_standin->server().port());
}

void LoginDlgTest::init()
{
    // The cache would otherwise fill the combo boxes of the next dialog with names from the test
    // before.
    clearUserCache();
    AppSession::setCurrentSession(AppSession());
    // An accepted login leaves its password in the root, and the next dialog would show it in its
    // password field.
    g_root->setRememberedPassword(QString());
}

void LoginDlgTest::cleanup()
{
    // A fault that was not used up would hit the next test's login, and localModeSendsNothing
    // expects a request count of exactly 0.
    m_standin->server().clearFaults();
    m_standin->server().clearRequests();
    // Objects given to deleteLater() are normally deleted when control returns to an event loop.
    // Delivering these events here keeps them from reaching into the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

LoginDlgTest::Typed LoginDlgTest::sample() const
{
    return Typed{QString::number(m_standin->service().dealerId()), m_standin->service().userName(),
                 m_standin->service().password()};
}

void LoginDlgTest::type(LoginDlg& dialog, const Typed& typed)
{
    // On an editable combo box this sets the edit text even if no item matches, so names that are
    // not among the favourites can be typed.
    dialog.findChild<QComboBox*>(QStringLiteral("cbDealer"))->setCurrentText(typed.dealer);
    dialog.findChild<QComboBox*>(QStringLiteral("cbLogin"))->setCurrentText(typed.login);
    dialog.findChild<QLineEdit*>(QStringLiteral("lePassword"))->setText(typed.password);
}

QString LoginDlgTest::status(LoginDlg& dialog)
{
    return dialog.findChild<QLabel*>(QStringLiteral("lbLoginStatus"))->text();
}

QPushButton* LoginDlgTest::button(LoginDlg& dialog, const char* name)
{
    return dialog.findChild<QPushButton*>(QString::fromLatin1(name));
}

void LoginDlgTest::answersOfTheServer_data()
{
    QTest::addColumn<StandinFault>("fault");
    QTest::addColumn<bool>("rightPassword");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("statusText");
    QTest::newRow("accepted") << StandinFault() << true << true << QStringLiteral("Loginned");
    QTest::newRow("server error") << StandinFault::errorAnswer(m_loginPath, 4,
                                                               QStringLiteral("Dealer blocked"))
                                  << true << false << QStringLiteral("Login error: Dealer blocked");
    QTest::newRow("markup stays text")
        << StandinFault::errorAnswer(m_loginPath, 5, QStringLiteral("<b>Blocked</b> &amp;")) << true << false
        << QStringLiteral("Login error: <b>Blocked</b> &amp;");
    // For code 9 the dialog shows a text of its own; the server's "Update the designer" does not
    // appear.
    QTest::newRow("refused version")
        << StandinFault::errorAnswer(m_loginPath, 9, QStringLiteral("Update the designer")) << true << false
        << QStringLiteral("Login error: This is unsupported program version. Please update program");
    // Only the fixed beginning is given, as the test compares with startsWith() and leaves the
    // server's wording open.
    QTest::newRow("wrong password") << StandinFault() << false << false << QStringLiteral("Login error: ");
}

void LoginDlgTest::answersOfTheServer()
{
    QFETCH(StandinFault, fault);
    QFETCH(bool, rightPassword);
    QFETCH(bool, accepted);
    QFETCH(QString, statusText);
    if (!fault.path.isEmpty())
        m_standin->server().addFault(fault);

    LoginDlg dialog(g_root->sessionManager());
    QLabel* label = dialog.findChild<QLabel*>(QStringLiteral("lbLoginStatus"));
    QVERIFY(label->isHidden());
    QCOMPARE(label->textFormat(), Qt::PlainText);
    Typed typed = sample();
    if (!rightPassword)
        typed.password = QStringLiteral("wrong");
    type(dialog, typed);
    QSignalSpy finished(&dialog, &QDialog::finished);
    button(dialog, "pbOk")->click();
    // No event loop has run since the click, so the request is still pending. This is the waiting
    // state: Ok is locked against a second request, Cancel stays usable, and the session is still
    // offline.
    QCOMPARE(status(dialog), QStringLiteral("Login..."));
    QVERIFY(!label->isHidden());
    QVERIFY(!button(dialog, "pbOk")->isEnabled());
    QVERIFY(button(dialog, "pbCancel")->isEnabled());
    QVERIFY(AppSession::currentSession().isOffline());

    // Either outcome ends the wait: a refusal enables Ok again, a success finishes the dialog.
    QTRY_VERIFY_WITH_TIMEOUT(button(dialog, "pbOk")->isEnabled() || finished.count() > 0, 20000);
    // Gives a wrong or second finished signal time to arrive, so the exact count of 1 or 0 means
    // something.
    QTest::qWait(50);
    QCOMPARE(finished.count(), accepted ? 1 : 0);
    QVERIFY2(status(dialog).startsWith(statusText), qPrintable(status(dialog)));
    const AppSession session = AppSession::currentSession();
    QCOMPARE(session.isOffline(), !accepted);
    // Dealer, login and the cache entries take the typed values after a refusal too; only the
    // offline state depends on the answer.
    QCOMPARE(session.dealerId(), m_standin->service().dealerId());
    QCOMPARE(session.userName(), typed.login);
    QCOMPARE(UserCacheSettings().lastUser(), typed.login);
    QCOMPARE(UserCacheSettings().lastDealer(), typed.dealer);
    if (accepted)
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

void LoginDlgTest::timeOutWithoutWaiting()
{
    m_standin->server().addFault(StandinFault::silence(m_loginPath));
    // Time now moves only through Clock::advance(). The scope is opened before the dialog and
    // closes after it, so the login timeout can be stepped through without real waiting.
    Clock::DrivenScope driven;
    LoginDlg dialog(g_root->sessionManager());
    type(dialog, sample());
    button(dialog, "pbOk")->click();
    // One millisecond before the limit nothing fires and the status stays; the next millisecond
    // fires exactly one timer, the timeout.
    QCOMPARE(Clock::advance(LoginDlg::kLoginTimeoutMs - 1), 0);
    QCOMPARE(status(dialog), QStringLiteral("Login..."));
    QCOMPARE(Clock::advance(1), 1);
    QCOMPARE(status(dialog), QStringLiteral("Login error: connection timeout"));
    QVERIFY(button(dialog, "pbOk")->isEnabled());
    QVERIFY(AppSession::currentSession().isOffline());
    // Rejected is also the value a dialog starts with, so this only says that the dialog was not
    // accepted.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void LoginDlgTest::answersAfterTheTimeOut_data()
{
    QTest::addColumn<bool>("newerOk");
    QTest::newRow("late success, no newer Ok") << false;
    QTest::newRow("stale success after a newer Ok") << true;
}

// The timeout shows an error but does not drop the request. A late success still logs in, unless
// Ok has been clicked again in the meantime; from then on the older answer must be ignored.
void LoginDlgTest::answersAfterTheTimeOut()
{
    QFETCH(bool, newerOk);
    Clock::DrivenScope driven;
    LoginDlg dialog(g_root->sessionManager());
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    type(dialog, sample());
    button(dialog, "pbOk")->click();
    // The time runs out before the answer can arrive.
    QCOMPARE(Clock::advance(LoginDlg::kLoginTimeoutMs), 1);
    QCOMPARE(status(dialog), QStringLiteral("Login error: connection timeout"));
    if (!newerOk) {
        // The wait runs the event loop, and only now can the answer to the first request be
        // processed.
        QTRY_COMPARE_WITH_TIMEOUT(accepted.count(), 1, 20000);
        QCOMPARE(status(dialog), QStringLiteral("Loginned"));
        QVERIFY(!AppSession::currentSession().isOffline());
        return;
    }
    // Other credentials before the first answer arrived: only the newer answer counts.
    Typed other = sample();
    // The two requests must end differently: the older would succeed and this one is refused, so
    // any accepted signal could only come from the stale answer.
    other.password = QStringLiteral("not-the-password");
    type(dialog, other);
    button(dialog, "pbOk")->click();
    QTRY_VERIFY_WITH_TIMEOUT(button(dialog, "pbOk")->isEnabled(), 20000);
    // Ok is enabled once the newer answer is in; the extra time lets a stale success arrive as
    // well before the count is checked.
    QTest::qWait(300);
    QCOMPARE(accepted.count(), 0);
    QVERIFY2(status(dialog).startsWith(QStringLiteral("Login error: ")), qPrintable(status(dialog)));
    QVERIFY(AppSession::currentSession().isOffline());
    QCOMPARE(AppSession::currentSession().password(), other.password);
}

void LoginDlgTest::localModeSendsNothing_data()
{
    QTest::addColumn<QString>("dealerText");
    QTest::addColumn<qint64>("dealerId");
    QTest::newRow("number") << QStringLiteral("1001") << qint64(1001);
    QTest::newRow("64-bit") << QStringLiteral("9000000000") << qint64(9000000000);
    QTest::newRow("negative") << QStringLiteral("-5") << qint64(-5);
    // The whole text has to be a number: "12ab" gives 0, not 12.
    QTest::newRow("letters") << QStringLiteral("12ab") << qint64(0);
    QTest::newRow("empty") << QString() << qint64(0);
}

void LoginDlgTest::localModeSendsNothing()
{
    QFETCH(QString, dealerText);
    QFETCH(qint64, dealerId);
    // A value different from the typed password, so that the check below can tell whether local
    // mode overwrote it.
    g_root->setRememberedPassword(QStringLiteral("kept"));
    LoginDlg dialog(g_root->sessionManager());
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    type(dialog, Typed{dealerText, QStringLiteral("local-user"), QStringLiteral("typed")});
    button(dialog, "pbCancel")->click();
    QCOMPARE(rejected.count(), 1);
    const AppSession session = AppSession::currentSession();
    QCOMPARE(session.dealerId(), dealerId);
    QCOMPARE(session.userName(), QStringLiteral("local-user"));
    QCOMPARE(session.password(), QStringLiteral("typed"));
    QVERIFY(session.isOffline());
    QCOMPARE(UserCacheSettings().lastUser(), QStringLiteral("local-user"));
    // The cache keeps the text as typed while the session holds the number: for "12ab" that is
    // "12ab" here and 0 above.
    QCOMPARE(UserCacheSettings().lastDealer(), dealerText);
    QCOMPARE(g_root->rememberedPassword(), QStringLiteral("kept"));
    // Runs the event loop for a moment, so that a request queued by the dialog would reach the
    // server before the count is taken.
    QTest::qWait(20);
    QCOMPARE(m_standin->server().requestCount(), 0);
}

void LoginDlgTest::favouritesFillTheCombos()
{
    {
        // init() has emptied the cache, so there are no favourites; the boxes must still be
        // editable or nobody could log in for the first time.
        LoginDlg empty(g_root->sessionManager());
        auto* logins = empty.findChild<QComboBox*>(QStringLiteral("cbLogin"));
        auto* dealers = empty.findChild<QComboBox*>(QStringLiteral("cbDealer"));
        QCOMPARE(logins->count(), 0);
        QCOMPARE(dealers->count(), 0);
        QVERIFY(logins->isEditable());
        QVERIFY(dealers->isEditable());
    }
    {
        UserCacheSettings cache;
        // Each call adds a favourite instead of replacing the last one. After "anna" and then
        // "bob" the box holds both names and shows "bob", the latest; the dealers behave likewise.
        cache.setLastUser(QStringLiteral("anna"));
        cache.setLastDealer(QStringLiteral("5"));
        cache.setLastUser(QStringLiteral("bob"));
        cache.setLastDealer(QStringLiteral("9000000000"));
    }
    LoginDlg dialog(g_root->sessionManager());
    auto* logins = dialog.findChild<QComboBox*>(QStringLiteral("cbLogin"));
    auto* dealers = dialog.findChild<QComboBox*>(QStringLiteral("cbDealer"));
    QCOMPARE(logins->count(), 2);
    QCOMPARE(logins->currentText(), QStringLiteral("bob"));
    QCOMPARE(dealers->count(), 2);
    QCOMPARE(dealers->currentText(), QStringLiteral("9000000000"));
}

void LoginDlgTest::passwordIsRememberedInTheProcess()
{
    {
        // The first dialog is gone before the second is made, so the password found in the second
        // can only have come through the root.
        LoginDlg first(g_root->sessionManager());
        QVERIFY(first.findChild<QLineEdit*>(QStringLiteral("lePassword"))->text().isEmpty());
        QCOMPARE(first.findChild<QLineEdit*>(QStringLiteral("lePassword"))->echoMode(), QLineEdit::Password);
        type(first, sample());
        QSignalSpy accepted(&first, &QDialog::accepted);
        button(first, "pbOk")->click();
        QTRY_COMPARE_WITH_TIMEOUT(accepted.count(), 1, 20000);
    }
    QCOMPARE(g_root->rememberedPassword(), m_standin->service().password());
    LoginDlg second(g_root->sessionManager());
    QCOMPARE(second.findChild<QLineEdit*>(QStringLiteral("lePassword"))->text(),
             m_standin->service().password());
    // Nothing of it reaches the settings.
    QFile settings(QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quorvex"),
                             AbstractSettingsClass::applicationName())
                       .fileName());
    // The raw bytes of the settings file are searched, so the password would be found under
    // whatever key it was stored. Opening must succeed, as a missing file would prove nothing.
    QVERIFY(settings.open(QIODevice::ReadOnly));
    QVERIFY(!settings.readAll().contains(m_standin->service().password().toUtf8()));
}

void LoginDlgTest::currentProjectAndSkinAreRecorded()
{
    FormProject project(g_root->sessionManager());
    project.setFileName(g_dir->filePath(QStringLiteral("p1/project.pmfpro")));
    TerminalTheme theme;
    // Only the file names count here; the test creates neither of the two files.
    theme.load(g_dir->filePath(QStringLiteral("s1/skin.qrc")));
    g_root->setCurrentProject(&project);
    g_root->setCurrentTheme(&theme);
    {
        // Constructing the dialog is enough to write the current project and skin into the cache;
        // nothing is typed or clicked. The second dialog, made with neither set, must replace both
        // entries with empty ones.
        LoginDlg dialog(g_root->sessionManager());
        QCOMPARE(UserCacheSettings().lastProject(), project.fileName());
        QCOMPARE(UserCacheSettings().lastTheme(), theme.fileName());
    }
    g_root->setCurrentProject(nullptr);
    g_root->setCurrentTheme(nullptr);
    LoginDlg dialog(g_root->sessionManager());
    QCOMPARE(UserCacheSettings().lastProject(), QString());
    QCOMPARE(UserCacheSettings().lastTheme(), QString());
}

void LoginDlgTest::pendingRequestEndsWithTheDialog()
{
    m_standin->server().addFault(StandinFault::silence(m_loginPath));
    {
        LoginDlg dialog(g_root->sessionManager());
        type(dialog, sample());
        button(dialog, "pbOk")->click();
        // Waits until the server has the request, so that the dialog is destroyed while an answer
        // is really outstanding and not before anything was sent.
        QTRY_COMPARE_WITH_TIMEOUT(m_standin->server().requestsTo(m_loginPath).size(), 1, 20000);
    }
    // Runs the event loop after the dialog is gone: a callback still bound to it would be called
    // now. The session must stay offline.
    QTest::qWait(100);
    QVERIFY(AppSession::currentSession().isOffline());
}

// Prepares a private folder tree, creates the root and runs both test classes on it. The folder
// override, the runtime directory and the settings names have to be in place before the root is
// constructed, because it creates the application object and opens the log.
int main(int argc, char** argv)
{
    // Declared before the root and so destroyed after it: the directory is removed only when
    // nothing of the root uses it any more.
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    g_dir = &dir;
    qputenv(AppFolders::kOverrideVariable, QFile::encodeName(dir.filePath(QStringLiteral("app"))));
    QDir().mkpath(dir.filePath(QStringLiteral("runtime")));
    // The XDG rules require that the runtime directory is accessible to its owner alone.
    QFile::setPermissions(dir.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.filePath(QStringLiteral("runtime"))));
    AbstractSettingsClass::setApplicationName(QStringLiteral("PelmarkDesigner"));
    AbstractSettingsClass::setScope(QSettings::UserScope);

    DesignerRoot root(argc, argv);
    g_root = &root;
    qInfo() << "root test log";
    int failed = 0;
    {
        // Runs first, as it expects a root without a remembered password, which the login tests
        // set. Each test object has its own block, so it is gone before the root is destroyed.
        DesignerRootTest rootTest;
        failed += QTest::qExec(&rootTest, argc, argv);
    }
    {
        LoginDlgTest loginTest;
        failed += QTest::qExec(&loginTest, argc, argv);
    }
    // qExec() returns the number of failed tests, so the sum is 0 only if both classes passed.
    return failed;
}

#include "tst_designerroot.moc"
