#pragma once

// What the application root asks of the main window at start-up, and the factory that
// makes it. The program installs the factory of the real window; tests install their own.

#include <QString>

#include <functional>
#include <memory>

class SessionManager;

class IDesignerMainWindow
{
public:
    virtual ~IDesignerMainWindow() = default;

    virtual void showMaximized() = 0;
    // Shows the current session's user and dealer ("(LOCAL)" when offline).
    virtual void reloadCurrentUserLablel() = 0;
    // Loads the example workspace when the local database holds no provider group.
    virtual void checkNeedPreloadedWorkspace() = 0;
    // Open the project file or the skin descriptor file and make it current.
    virtual void openProject(const QString& path) = 0;
    virtual void openTheme(const QString& path) = 0;
};

// Makes the main window for the session context; destroyed when the event loop has ended.
using DesignerMainWindowFactory
    = std::function<std::unique_ptr<IDesignerMainWindow>(SessionManager* session)>;
