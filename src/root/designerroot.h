#pragma once

#include "idesignermainwindow.h"
#include "reloginhandover.h"
#include "rootsingleton.h"
#include "sessionmanager.h"
#include "swfcontroller.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class FormProject;
class PluginsController;
class QtSingleApplication;
class ServerFilesContainer;
class TerminalTheme;

// The object that lives as long as a run of the designer: it makes the application
// object, starts the log, owns the session context of every kiosk widget, the plug-in
// loader and the mirror of the dealer's server files, and knows the current skin and
// project. Reached through RootSingleton<DesignerRoot>::instance() from the GUI thread.
class DesignerRoot : public QObject, public RootSingleton<DesignerRoot>
{
    Q_OBJECT
public:
    // The exit codes of a run.
    static constexpr int kRefusedCode = -1;
    static constexpr int kStartInstallerCode = -44;
    static constexpr int kReloginCode = -144;

    DesignerRoot(int& argc, char** argv);
    ~DesignerRoot() override;

    // The whole run: the root made with the designer's services installed for it
    // (DesignerServices), run and deleted, then the installer or a new designer process
    // started as the exit code asks. The root opens the real main window unless another
    // factory is given. The process exit code.
    static int start(int& argc, char** argv, const DesignerMainWindowFactory& mainWindow = {});

    // Codec and translators; false when another instance runs.
    bool init();
    // Plug-ins, start-up login, main window and event loop; -1 when the login failed.
    int exec();
    // The start-up login (false) or a change of user (true, ends the loop with -144).
    bool login(bool relogin);
    // Opens, creates and migrates the current dealer's database; false after a message.
    bool initDatabase();

    // The factory of the main window (the services install the real one); without one,
    // exec() logs that and ends after the login.
    static void setMainWindowFactory(const DesignerMainWindowFactory& factory);
    static DesignerMainWindowFactory installedMainWindowFactory();

    SessionManager* sessionManager() { return &m_session; }
    QString rememberedPassword() const { return m_rememberedPassword; }
    void setRememberedPassword(const QString& password) { m_rememberedPassword = password; }
    QStringList reloginArguments() const { return m_reloginArguments; }
    QString soundDir() const { return m_soundDir; }
    ServerFilesContainer* serverFilesContainer() const { return m_serverFilesContainer; }
    QPointer<PluginsController> pluginsController() const { return m_pluginsController; }
    TerminalTheme* currentTheme() const { return m_currentTheme; }
    void setCurrentTheme(TerminalTheme* theme);
    FormProject* currentProject() const { return m_currentProject; }
    void setCurrentProject(FormProject* project);

    // The macro values that previews show.
    static QMap<QString, QString> previewMacros();

public slots:
    void setIsFormViewerRun(bool running);

private:
    // A process started by a change of user waits briefly for the ending process to free
    // the instance lock, so that later starts are refused again.
    void takeInstanceLockAfterRelogin();
    static void startInstaller();
    static void startRelogin();

    QString m_rememberedPassword;
    SessionManager m_session;
    QPointer<PluginsController> m_pluginsController;
    TerminalTheme* m_currentTheme = nullptr;
    FormProject* m_currentProject = nullptr;
    QStringList m_reloginArguments;
    SwfController m_swfController;
    QString m_soundDir;
    ServerFilesContainer* m_serverFilesContainer = nullptr;
    QtSingleApplication* m_application = nullptr;
    // The login handed over by the ending process, when one arrived.
    bool m_hasHandover = false;
    ReloginHandover::Credentials m_handover;
};
