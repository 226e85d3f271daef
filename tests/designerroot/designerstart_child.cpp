// A designer program for the start-up tests: the real DesignerRoot::start with a prompt
// handler that answers Ok and records, a recording main window, and a driver that answers
// the login dialog. Everything it sees is appended to the file PELMARK_TEST_RECORD, one
// line at a time, so that a process it starts after a change of user records into the same
// file.
//
// PELMARK_TEST_LOGIN   "<dealer>:<login>": typed into the start-up login dialog, which
//                      then leaves with "Local mode"; "<dealer>:<login>:online" logs in
//                      with Ok and the password of the file PELMARK_TEST_PASSWORD_FILE.
// PELMARK_TEST_ACTION  what the window does once shown (not in a relogin process, which
//                      always quits): "quit", "update:<installer>", "wait:<stop file>" or
//                      "relogin:<dealer>:<login>" (a change of user, typed likewise).
// PELMARK_TEST_PROJECT, PELMARK_TEST_THEME  the current project and skin file names before
//                      a change of user.
// PELMARK_TEST_KILL_SQL  the process kills itself (SIGKILL) when a statement whose text
//                      begins with this text (case ignored) starts on a database connection,
//                      as a kill or a power cut would stop it there.

#include "appsession.h"
#include "designerroot.h"
#include "formproject.h"
#include "logindlg.h"
#include "prompt.h"
#include "terminaltheme.h"
#include "updatessettings.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTimer>

#include <memory>

#include <csignal>

#include <sqlite3.h>

namespace {

// The password typed into every login dialog; it is looked for in everything left behind.
const QString kTypedPassword = QStringLiteral("Hand-over-Secret-4711");

bool isReloginProcess()
{
    const QStringList arguments = QCoreApplication::arguments();
    return arguments.size() > 1 && arguments.at(1) == QLatin1String("relogin");
}

void record(const QString& line)
{
    QFile file(QString::fromLocal8Bit(qgetenv("PELMARK_TEST_RECORD")));
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(QStringLiteral("%1 %2\n").arg(QCoreApplication::applicationPid()).arg(line).toUtf8());
}

QString env(const char* name)
{
    return QString::fromLocal8Bit(qgetenv(name));
}

class RecordingPrompt : public DefaultPromptHandler
{
public:
    QMessageBox::StandardButton message(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                        const QString& text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override
    {
        Q_UNUSED(buttons)
        Q_UNUSED(defaultButton)
        record(QStringLiteral("prompt %1 %2 %3|%4")
                   .arg(int(icon))
                   .arg(parent ? QStringLiteral("parent") : QStringLiteral("none"), title, text));
        return QMessageBox::Ok;
    }
};

class RecordingWindow : public IDesignerMainWindow
{
public:
    explicit RecordingWindow(SessionManager* session)
        : m_session(session)
    {
        const AppSession current = AppSession::currentSession();
        const QString password = current.password().isEmpty()
            ? QStringLiteral("empty")
            : (current.password() == kTypedPassword ? QStringLiteral("typed") : QStringLiteral("other"));
        record(QStringLiteral("window create session %1 %2 %3 %4")
                   .arg(current.dealerId())
                   .arg(current.userName())
                   .arg(current.isOffline() ? 1 : 0)
                   .arg(password));
    }
    ~RecordingWindow() override { record(QStringLiteral("window destroyed")); }

    void showMaximized() override
    {
        record(QStringLiteral("window showMaximized"));
        QTimer::singleShot(0, [this]() { act(); });
    }
    void reloadCurrentUserLablel() override { record(QStringLiteral("window reloadCurrentUserLablel")); }
    void checkNeedPreloadedWorkspace() override
    {
        record(QStringLiteral("window checkNeedPreloadedWorkspace"));
    }
    void openProject(const QString& path) override { record(QStringLiteral("window openProject ") + path); }
    void openTheme(const QString& path) override { record(QStringLiteral("window openTheme ") + path); }

private:
    void act()
    {
        const QString action = isReloginProcess() ? QStringLiteral("quit") : env("PELMARK_TEST_ACTION");
        if (action.startsWith(QLatin1String("update:"))) {
            UpdatesSettings().setFilename(action.mid(7));
            QCoreApplication::exit(DesignerRoot::kStartInstallerCode);
        } else if (action.startsWith(QLatin1String("wait:"))) {
            const QString stopFile = action.mid(5);
            auto* poll = new QTimer(qApp);
            QObject::connect(poll, &QTimer::timeout, [stopFile]() {
                if (QFile::exists(stopFile))
                    QCoreApplication::exit(0);
            });
            poll->start(50);
            QTimer::singleShot(60000, []() { QCoreApplication::exit(0); });
            record(QStringLiteral("waiting"));
        } else if (action.startsWith(QLatin1String("relogin:"))) {
            DesignerRoot* root = DesignerRoot::instance();
            m_project = std::make_unique<FormProject>(m_session);
            m_theme = std::make_unique<TerminalTheme>();
            if (!env("PELMARK_TEST_PROJECT").isEmpty()) {
                m_project->setFileName(env("PELMARK_TEST_PROJECT"));
                root->setCurrentProject(m_project.get());
            }
            if (!env("PELMARK_TEST_THEME").isEmpty()) {
                m_theme->load(env("PELMARK_TEST_THEME"));
                root->setCurrentTheme(m_theme.get());
            }
            root->login(true);
            root->setCurrentProject(nullptr);
            root->setCurrentTheme(nullptr);
        } else {
            QCoreApplication::exit(0);
        }
    }

    SessionManager* m_session;
    std::unique_ptr<FormProject> m_project;
    std::unique_ptr<TerminalTheme> m_theme;
};

// Answers every login dialog: the start-up one with PELMARK_TEST_LOGIN, the one of a
// change of user with the typed items of the action.
void driveLoginDialogs()
{
    auto* poll = new QTimer(qApp);
    auto handled = std::make_shared<QPointer<QWidget>>();
    auto count = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [handled, count]() {
        auto* dialog = qobject_cast<LoginDlg*>(QApplication::activeModalWidget());
        if (!dialog || *handled == dialog)
            return;
        *handled = dialog;
        record(QStringLiteral("dialog LoginDlg"));
        QString typed = env("PELMARK_TEST_LOGIN");
        const QString action = env("PELMARK_TEST_ACTION");
        if (++*count > 1 && action.startsWith(QLatin1String("relogin:")))
            typed = action.mid(8);
        const QStringList items = typed.split(QLatin1Char(':'));
        dialog->findChild<QComboBox*>(QStringLiteral("cbDealer"))->setCurrentText(items.value(0));
        dialog->findChild<QComboBox*>(QStringLiteral("cbLogin"))->setCurrentText(items.value(1));
        const QString passwordFile = env("PELMARK_TEST_PASSWORD_FILE");
        if (items.value(2) == QLatin1String("online") && !passwordFile.isEmpty()) {
            // A login to the server, with the password that the file holds.
            QFile file(passwordFile);
            file.open(QIODevice::ReadOnly);
            dialog->findChild<QLineEdit*>(QStringLiteral("lePassword"))
                ->setText(QString::fromUtf8(file.readAll()).trimmed());
            dialog->findChild<QPushButton*>(QStringLiteral("pbOk"))->click();
            return;
        }
        dialog->findChild<QLineEdit*>(QStringLiteral("lePassword"))->setText(kTypedPassword);
        dialog->findChild<QPushButton*>(QStringLiteral("pbCancel"))->click();
    });
    poll->start(10);
}

void startUp()
{
    QStringList arguments = QCoreApplication::arguments().mid(1);
    record(QStringLiteral("start ") + arguments.join(QLatin1Char('|')));
    bool environmentHasPassword = false;
    for (const QString& entry : QProcessEnvironment::systemEnvironment().toStringList())
        environmentHasPassword = environmentHasPassword || entry.contains(kTypedPassword);
    record(QStringLiteral("environment-password %1").arg(environmentHasPassword ? 1 : 0));
    driveLoginDialogs();
}

int killAtStatement(unsigned type, void*, void* statement, void*)
{
    static const QByteArray wanted = qgetenv("PELMARK_TEST_KILL_SQL").toLower();
    if (type != SQLITE_TRACE_STMT)
        return 0;
    const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
    if (sql && QByteArray(sql).trimmed().toLower().startsWith(wanted))
        ::raise(SIGKILL);
    return 0;
}

// Run for every database connection that the process opens.
int watchConnection(sqlite3* connection, const char**, const sqlite3_api_routines*)
{
    sqlite3_trace_v2(connection, SQLITE_TRACE_STMT, killAtStatement, nullptr);
    return SQLITE_OK;
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(startUp)

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsEmpty("PELMARK_TEST_KILL_SQL"))
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&watchConnection));
    RecordingPrompt prompt;
    Prompt::install(&prompt);
    const int result = DesignerRoot::start(argc, argv, [](SessionManager* session) {
        return std::unique_ptr<IDesignerMainWindow>(new RecordingWindow(session));
    });
    record(QStringLiteral("exit %1").arg(result));
    Prompt::install(nullptr);
    return result;
}
