#pragma once

// What the main window asks of the application root: the current project and skin for the
// whole program, the change of user, the form viewer flag and the server files mirror. The
// designer's services install the root's; tests install a scripted stand-in.

class FormProject;
class ServerFilesContainer;
class TerminalTheme;

class IMainWindowRootOps
{
public:
    virtual ~IMainWindowRootOps() = default;

    virtual void setCurrentProject(FormProject* project) = 0;
    virtual void setCurrentTheme(TerminalTheme* theme) = 0;
    // The change of user: the login dialog; a login ends the event loop for a restart.
    virtual bool login(bool relogin) = 0;
    virtual void setIsFormViewerRun(bool running) = 0;
    virtual ServerFilesContainer* serverFilesContainer() const = 0;
};

// The operations the main window uses: the installed ones, else operations that reach no
// root (nothing is handed over, no login runs, no mirror).
IMainWindowRootOps* mainWindowRootOps();
// Installs operations (none: those that reach no root); returns the previous ones.
IMainWindowRootOps* installMainWindowRootOps(IMainWindowRootOps* ops);
