/*
 * Runs one designer process from its start to its exit code. start() makes the root and the
 * services, and exec() prepares the plug-ins, calls login(), opens the main window and runs the
 * event loop. login() takes the credentials from the dialog or the hand-over and at start-up goes
 * on to the database; for a change of user it ends the loop with kReloginCode instead. start()
 * then launches a new process, which gets the dealer, login and offline flag as arguments and the
 * password through ReloginHandover. The constructor there reads both, so the two ends must agree
 * on the arguments.
 */
#include "designerroot.h"

#include "abstractsettingsclass.h"
#include "appfolders.h"
#include "appsession.h"
#include "dbconnector.h"
#include "dbinitializer.h"
#include "designerhooks.h"
#include "designerservices.h"
#include "designersettings.h"
#include "filesafety.h"
#include "formproject.h"
#include "logindlg.h"
#include "pluginscontroller.h"
#include "programversion.h"
#include "prompt.h"
#include "qtlogger.h"
#include "qtsingleapplication.h"
#include "serverfilescontainer.h"
#include "terminaltheme.h"
#include "updatepackages.h"
#include "updateshelper.h"
#include "updatessettings.h"
#include "usercachesettings.h"
#include "userdataprotection.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QTextCodec>
#include <QThread>

#include <cstdio>

namespace {

// How long a process started by a change of user waits for the instance lock.
constexpr int kLockAttempts = 50;
// Fifty attempts with a pause of 100 ms after each make about 5 seconds.
constexpr int kLockAttemptPauseMs = 100;

const char kCreationScript[] = "://resources/sql/database.sql";

// The factory is kept outside the root because the services install it after the root's
// constructor has run and clear it after the root is deleted.
DesignerMainWindowFactory& mainWindowFactory()
{
    static DesignerMainWindowFactory factory;
    return factory;
}

// A dealer id typed or handed over as text: a decimal 64-bit number, 0 for other text.
qint64 dealerIdOfText(const QString& text)
{
    bool ok = false;
    // Blanks around the number are accepted, so " 42 " gives 42; "12a", an empty text and a number
    // too large for 64 bits clear ok and give 0.
    const qint64 id = text.trimmed().toLongLong(&ok, 10);
    return ok ? id : 0;
}

// Removes what an earlier run left behind when it was cut off (staged files, folder
// replacements): everywhere below the program's data folder, and in the folder itself of
// the protection key (the settings folder), the updates and the folders last chosen for
// builds and exports, which hold files of others too.
void cleanUpLeftovers()
{
    QStringList lines = FileSafety::cleanUpLeftovers(AppFolders::applicationFolder()).lines();
    const UserCacheSettings cache;
    const QStringList folders{QFileInfo(UserDataProtection::keyFilePath()).absolutePath(),
                              QDir::fromNativeSeparators(UpdatesHelper::updatesFolder()),
                              cache.lastUserSelectBuildDir(), cache.lastUserSelectExportDir()};
    QSet<QString> swept;
    for (const QString& folder : folders) {
        // Cleaning makes different spellings of one folder equal, so that the set catches a folder
        // that serves twice, such as the same one chosen for builds and exports. A folder that was
        // never chosen stays empty and is skipped.
        const QString clean
            = folder.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
        if (clean.isEmpty() || swept.contains(clean))
            continue;
        swept.insert(clean);
        lines << FileSafety::cleanUpLeftovers(clean, FileSafety::programStart(), 1).lines();
    }
    for (const QString& line : qAsConst(lines))
        qWarning().noquote() << line;
}

// After the log is closed: a line on standard error.
void reportOnStderr(const QString& line)
{
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

}  // namespace

DesignerRoot::DesignerRoot(int& argc, char** argv)
    : QObject(nullptr)
    , m_session(nullptr)
    , m_pluginsController(new PluginsController(this))
    , m_swfController(nullptr)
{
    registerInstance(this);

    // Qt takes its own options out of argc and argv here, so the arguments are read only
    // afterwards. Both must stay valid as long as the application object exists.
    m_application = new QtSingleApplication(argc, argv, true);

    // At least one argument must follow the word. For example, "relogin 17 cashier 0" leaves the
    // three entries 17, cashier and 0, the number that login() needs to do without the dialog.
    if (argc > 2 && QString::fromUtf8(argv[1]) == QLatin1String("relogin")) {
        for (int i = 2; i < argc; ++i)
            m_reloginArguments.append(QString::fromUtf8(argv[i]));
    }
    // The hand-over is read once, whatever the command line says, so that no file stays.
    QString handoverError;
    // Tells a hand-over that failed from an ordinary start, where the variable is not set and
    // there is nothing to warn about.
    const bool named = !qEnvironmentVariableIsEmpty(ReloginHandover::kVariable);
    m_hasHandover = ReloginHandover::take(&m_handover, &handoverError);

    QApplication::setApplicationName(AbstractSettingsClass::applicationName());
    QApplication::setOrganizationDomain(QStringLiteral("quorvex.ru"));
    QApplication::setOrganizationName(QStringLiteral("Quorvex"));
    QApplication::setApplicationVersion(programVersion);

    setLogOutput(LogFile);
    initLog(QDir::fromNativeSeparators(AppFolders::subFolder(QStringLiteral("logs")) + QDir::separator()), 10,
            QtDebugMsg);
    // The warning waits until here because the log has only just been opened.
    if (named && !m_hasHandover)
        qWarning().noquote() << "The login handed over by the ending designer can't be used:"
                             << handoverError;

    m_session.setDesignerMode(true);
    m_session.setSwfController(&m_swfController);
    m_session.setAnimationEnabled(true);
    m_session.setCurrency(QStringLiteral("\u0440\u0443\u0431"));
    m_session.setMacros(previewMacros());
}

DesignerRoot::~DesignerRoot() = default;

QMap<QString, QString> DesignerRoot::previewMacros()
{
    const QString rub = QStringLiteral("\u0440\u0443\u0431");
    QMap<QString, QString> macros;
    macros.insert(QStringLiteral("box.id"), QStringLiteral("3333"));
    macros.insert(QStringLiteral("box.address"),
                  QStringLiteral("\u0422\u0435\u0441\u0442\u0432\u0430\u044f \u0443\u043b\u0438\u0446\u0430, "
                                 "\u0442\u0435\u0441\u0442\u043e\u0432\u044b\u0439 \u0434\u043e "
                                 "\u043d\u043e\u043c\u0435\u0440 1"));
    macros.insert(QStringLiteral("box.description"),
                  QStringLiteral("\u0422\u0435\u0441\u0442\u043e\u0432\u043e\u0435 "
                                 "\u043e\u043f\u0438\u0441\u0430\u043d\u0438\u0435 "
                                 "\u0442\u0435\u0440\u043c\u0438\u043d\u0430\u043b\u0430"));
    macros.insert(QStringLiteral("box.supportPhone"), QStringLiteral("+74951234567"));
    macros.insert(QStringLiteral("dealer.id"), QStringLiteral("3333"));
    macros.insert(QStringLiteral("dealer.email"), QStringLiteral("dealer@example.com"));
    macros.insert(QStringLiteral("dealer.inn"), QStringLiteral("493999888"));
    macros.insert(QStringLiteral("dealer.name"),
                  QStringLiteral("\u0422\u0435\u0441\u0442\u043e\u0432\u044b\u0439 "
                                 "\u0434\u0438\u043b\u0435\u0440"));
    macros.insert(QStringLiteral("dealer.phone"), QStringLiteral("8(495)765-43-21"));
    macros.insert(QStringLiteral("pay.currentsumm"), QStringLiteral("150 ") + rub);
    macros.insert(QStringLiteral("pay.count"), QStringLiteral("2"));
    macros.insert(QStringLiteral("paybox.inputsumm"), QStringLiteral("200 ") + rub);
    macros.insert(QStringLiteral("paybox.commission"), QStringLiteral("20 ") + rub);
    // The sample amounts fit together: 200 put in less the current 150 leaves 50. Change them
    // together, or the previews show sums that don't add up.
    macros.insert(QStringLiteral("paybox.input-current"), QStringLiteral("50 ") + rub);
    return macros;
}

void DesignerRoot::setMainWindowFactory(const DesignerMainWindowFactory& factory)
{
    mainWindowFactory() = factory;
}

DesignerMainWindowFactory DesignerRoot::installedMainWindowFactory()
{
    return mainWindowFactory();
}

// The pointer is kept twice, here for currentTheme() and in the session for the widgets, so a
// change has to go through this setter. The root does not delete the theme.
void DesignerRoot::setCurrentTheme(TerminalTheme* theme)
{
    m_currentTheme = theme;
    m_session.setCurrentTheme(theme);
}

void DesignerRoot::setCurrentProject(FormProject* project)
{
    m_currentProject = project;
    m_session.setCurrentProject(project);
}

void DesignerRoot::setIsFormViewerRun(bool running)
{
    m_session.setIsFormViewerRun(running);
}

bool DesignerRoot::init()
{
    // toLocal8Bit() follows this codec, so it also decides how the messages of reportOnStderr()
    // are encoded.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("System"));
    // The translators come before the check for another instance, so that its message is already
    // translated.
    DesignerSettings().installTranslators();
    // A process started by a change of user is not refused: it waits for the lock and goes on even
    // when the wait runs out.
    if (!m_reloginArguments.isEmpty()) {
        takeInstanceLockAfterRelogin();
        return true;
    }
    // In QtSingleApplication, isRunning() also takes the instance lock when it is free. A false
    // answer therefore makes this process the instance that later starts will find.
    if (m_application->isRunning()) {
        qWarning() << "Another instance of the designer runs";
        Prompt::information(nullptr, tr("Warning"), tr("The application is already running!"),
                            QMessageBox::Ok);
        return false;
    }
    return true;
}

void DesignerRoot::takeInstanceLockAfterRelogin()
{
    for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
        // Each call tries for the lock again, so the return comes in the very pass that obtains
        // it.
        if (!m_application->isRunning())
            return;
        QThread::msleep(kLockAttemptPauseMs);
    }
    qWarning() << "The ending designer still holds the instance lock; this run goes on without it";
}

int DesignerRoot::exec()
{
    QFont font = QApplication::font();
    font.setStyleStrategy(QFont::PreferAntialias);
    QApplication::setFont(font);

    // What an earlier run left behind when it was cut off: staged files and folder
    // replacements. Not while a designer that is ending (after a change of user) still
    // holds the instance: it may be writing its own.
    if (!m_application->isRunning())
        cleanUpLeftovers();

    m_pluginsController->init();
    // Handed over after init(), so that paymentPlugins() asks a loader that has done its loading,
    // and before login(), so that everything opened from there on can reach it.
    DesignerHooks::instance()->setPluginsController(m_pluginsController);

    // This code stands when login() fails; start() then launches neither an installer nor a new
    // designer.
    int result = kRefusedCode;
    if (login(false)) {
        const DesignerMainWindowFactory factory = mainWindowFactory();
        // The window is made after the login, when the dealer's database has been opened and
        // checked. It works on the root's own session, so it must be destroyed before the root.
        std::unique_ptr<IDesignerMainWindow> window = factory ? factory(&m_session) : nullptr;
        for (const QString& folder :
             {DesignerSettings::storeFormsPath(), DesignerSettings::storeSkinsPath()}) {
            // A store folder that can't be made is only logged; the run goes on without it.
            if (!FileSafety::makeFolder(folder))
                qWarning().noquote() << "The store folder" << QDir::toNativeSeparators(folder)
                                     << "can't be created";
        }
        if (window) {
            window->showMaximized();
            window->reloadCurrentUserLablel();
            window->checkNeedPreloadedWorkspace();
            // After a change of user the last project and theme are opened again. A path whose
            // file has since been moved or deleted is passed over silently.
            if (!m_reloginArguments.isEmpty()) {
                const QString project = UserCacheSettings().lastProject();
                if (!project.isEmpty() && QFileInfo(project).isFile())
                    window->openProject(project);
                const QString theme = UserCacheSettings().lastTheme();
                if (!theme.isEmpty() && QFileInfo(theme).isFile())
                    window->openTheme(theme);
            }
            result = QApplication::exec();
            // The window goes while the log is still open and the session and the installed
            // services still exist, since its destruction may use them.
            window.reset();
        } else {
            qWarning() << "No main window factory is installed; the run ends after the login";
            // A run without a window counts as a normal end, unlike a failed login, which keeps
            // kRefusedCode.
            result = 0;
        }
    }
    // Reached on both the successful and the failed path. What start() has to report afterwards
    // goes to standard error.
    releaseLog();
    return result;
}

bool DesignerRoot::login(bool relogin)
{
    QStringList quoted;
    // startRelogin() keeps the password out of these arguments, so this log line does not show it.
    for (const QString& argument : qAsConst(m_reloginArguments))
        quoted << QLatin1Char('"') + argument + QLatin1Char('"');
    qDebug().noquote() << "RELOGIN PARAMETERS"
                       << QStringLiteral("(%1)").arg(quoted.join(QStringLiteral(", ")));

    // The three arguments are the dealer id, the login and the offline flag, in the order
    // startRelogin() writes them. With another number of them, or when the user is being changed,
    // the dialog has to ask.
    bool useDialog = relogin || m_reloginArguments.size() != 3;
    const qint64 reloginDealer
        = m_reloginArguments.isEmpty() ? 0 : dealerIdOfText(m_reloginArguments.first());
    if (!useDialog) {
        if (!m_hasHandover) {
            qWarning() << "No login was handed over to this process; the login dialog is shown";
            // The dealer and login come twice, by argument and in the hand-over, and must agree
            // before the password is used. With the arguments 17, cashier and 0, a hand-over made
            // for dealer 18 leads to the dialog.
            useDialog = true;
        } else if (m_handover.dealerId != reloginDealer || m_handover.login != m_reloginArguments.at(1)) {
            qWarning() << "The login handed over names another dealer or login; the login dialog is shown";
            useDialog = true;
        }
    }

    if (useDialog) {
        LoginDlg dialog(&m_session, nullptr);
        dialog.exec();
    } else {
        AppSession session = AppSession::currentSession();
        session.setDealerId(reloginDealer);
        session.setUserName(m_reloginArguments.at(1));
        session.setPassword(m_handover.password);
        session.setOffline(m_reloginArguments.at(2) == QLatin1String("1"));
        // The new process continues under the filled session; "1" as the third argument means
        // offline, and other text means online.
        AppSession::setCurrentSession(session);
    }
    // The handed-over password is not kept beyond its one use.
    m_hasHandover = false;
    m_handover = ReloginHandover::Credentials();

    // Made after the login because it belongs to the dealer now logged in. On a change of user the
    // earlier container remains a child of the root and is deleted with it, so pointers already
    // handed out stay valid until then.
    m_serverFilesContainer = new ServerFilesContainer(this);
    m_soundDir = m_serverFilesContainer->soundDir();
    DesignerHooks::instance()->setSoundFolder(m_soundDir);

    if (!relogin)
        return initDatabase();
    // exit() only asks the event loop to end and returns at once. QApplication::exec() in exec()
    // then gives back this code, and the new user's database is left to the new process.
    QCoreApplication::exit(kReloginCode);
    return true;
}

bool DesignerRoot::initDatabase()
{
    const QString path = DbConnector::getDatabasePath();
    const QFileInfo file(path);
    const bool existed = file.exists();
    // A file that a creation cut off by a kill left (the journal mode set, no table holding
    // a row) holds nothing of the user's: it is made again like a missing one.
    const bool blank = existed && file.size() > 0 && DbInitializer::isBlankDatabase(path);
    if (blank) {
        QString reason;
        qWarning().noquote() << "The database" << QDir::toNativeSeparators(path)
                             << "holds no data: its creation was cut off; it is made again";
        if (!DbInitializer::removeDatabaseFiles(path, &reason)) {
            qCritical().noquote() << "Local database creation error:" << reason;
            Prompt::warning(nullptr, tr("Error"), tr("Local database creation error"), QMessageBox::Ok);
            return false;
        }
    }
    // blank needs its own term: existed was stored before the removal, and the QFileInfo still
    // answers from its cache. A removed blank file of 4096 bytes would otherwise count as an
    // existing database and never be created again.
    if (!existed || file.size() == 0 || blank) {
        bool created = false;
        QString reason;
        {
            // The block destroys the connector before the clean-up below, because Windows does not
            // let a file be deleted while it is open. The result and the reason are copied out, as
            // the initializer ends with the block too.
            DbConnector connector(false, nullptr);
            if (connector.isOpen()) {
                DbInitializer initializer(nullptr);
                created = initializer.createDatabase(connector, QString::fromLatin1(kCreationScript));
                reason = initializer.errorString();
            } else {
                reason = connector.errorString();
            }
        }
        if (!created) {
            qCritical().noquote() << "Local database creation error:" << reason;
            // A file that held nothing before is not left half made: the next start makes it again.
            const QFileInfo now(path);
            QString removeError;
            // Looks at the disk afresh, since the first QFileInfo describes the time before the
            // creation. A symbolic link is left alone, and a failed removal is only logged: the
            // user gets the message about the creation either way.
            if (now.isFile() && !now.isSymLink() && !DbInitializer::removeDatabaseFiles(path, &removeError))
                qWarning().noquote() << "The unfinished database can't be removed:" << removeError;
            Prompt::warning(nullptr, tr("Error"), tr("Local database creation error"), QMessageBox::Ok);
            return false;
        }
    }

    DbConnector::vacuum();

    qint32 version = 0;
    QString message;
    // A database created just now is checked as well. Any result but 0 makes login() return false,
    // and exec() then ends with kRefusedCode without opening a window.
    if (DbConnector::checkDatabaseVersion(&version, &message, true) != 0) {
        qCritical().noquote() << "Database version error:" << message << "version" << version;
        Prompt::critical(nullptr, tr("Database version error"), message, QMessageBox::Ok);
        return false;
    }
    return true;
}

int DesignerRoot::start(int& argc, char** argv, const DesignerMainWindowFactory& mainWindow)
{
    // Set before the root is made, because its constructor reads this name back for the
    // application object and then opens settings and folders.
    AbstractSettingsClass::setApplicationName(QStringLiteral("PelmarkDesigner"));
    AbstractSettingsClass::setScope(QSettings::UserScope);

    auto* root = new DesignerRoot(argc, argv);
    // The services need the finished root, and init() and exec() need the services, so they are
    // made in between.
    auto services = std::make_unique<DesignerServices>(root, mainWindow);

    const int result = root->init() ? root->exec() : kRefusedCode;
    // The root is deleted while the services are still installed, so its members can use the hooks
    // to the last. Only then do the services clear them.
    delete root;
    services.reset();

    // Other processes are started last, when the log is closed and the root is gone. A new
    // designer can still meet this process before it has exited, which is why it waits in
    // takeInstanceLockAfterRelogin().
    if (result == kStartInstallerCode)
        startInstaller();
    else if (result == kReloginCode)
        startRelogin();
    return result;
}

void DesignerRoot::startInstaller()
{
    const QString fileName = UpdatesSettings().filename();
    const QFileInfo file(QDir::fromNativeSeparators(fileName));
    qDebug().noquote() << "Update installer" << QDir::toNativeSeparators(fileName) << file.fileName()
                       << QDir::toNativeSeparators(file.absolutePath());
    QString reason;
    // The check stands directly before the start; a file that fails it is reported with the reason
    // and not run.
    if (!UpdatePackages::isVerifiedInstaller(fileName, &reason)) {
        reportOnStderr(tr("The update installer is not started: %1").arg(reason));
        return;
    }
    QProcess process;
    process.setProgram(file.absoluteFilePath());
    process.setArguments(QStringList());
    process.setWorkingDirectory(file.absolutePath());
    // A detached process goes on running after this one has exited.
    if (!process.startDetached())
        reportOnStderr(tr("The update installer %1 could not be started: %2")
                           .arg(QDir::toNativeSeparators(file.absoluteFilePath()), process.errorString()));
}

void DesignerRoot::startRelogin()
{
    const AppSession session = AppSession::currentSession();
    // Must match what the constructor and login() read, for example "relogin 17 cashier 1" for an
    // offline session. The password is left out because other processes can see a command line.
    const QStringList arguments{QStringLiteral("relogin"), QString::number(session.dealerId(), 10),
                                session.userName(),
                                session.isOffline() ? QStringLiteral("1") : QStringLiteral("0")};

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // This process may itself have been started with the variable. Its old value must not be
    // inherited when write() fails; the new process then finds no hand-over and shows the login
    // dialog.
    environment.remove(QString::fromLatin1(ReloginHandover::kVariable));
    ReloginHandover::Credentials credentials;
    credentials.dealerId = session.dealerId();
    credentials.login = session.userName();
    credentials.password = session.password();
    QString reason;
    const QString handover = ReloginHandover::write(credentials, &reason);
    if (handover.isEmpty())
        reportOnStderr(tr("The login can't be handed over to the new designer process (%1); it asks for "
                          "the login again")
                           .arg(reason));
    else
        environment.insert(QString::fromLatin1(ReloginHandover::kVariable), handover);

    QProcess process;
    process.setProgram(QCoreApplication::applicationFilePath());
    process.setArguments(arguments);
    process.setWorkingDirectory(QCoreApplication::applicationDirPath());
    process.setProcessEnvironment(environment);
    if (!process.startDetached()) {
        // No process was started that could take the hand-over, so it is removed here.
        ReloginHandover::discard(handover);
        reportOnStderr(tr("The designer could not be started again: %1").arg(process.errorString()));
    }
}
