#pragma once

// The designer's process-wide seams for one test: DesignerServices made with the test's
// parts for the lifetime of a Scope and removed after it, so that no test leaves a hook,
// loader, factory or source behind for the next. A Scope over scripted root operations
// gives the main window those operations and their server files mirror; a Scope over a
// root installs what the root's start installs.

#include "designerservices.h"
#include "mainwindowrootops.h"
#include "sessionmanager.h"

#include <QList>

namespace ServicesFixture {

// Root operations that record what the window asked and keep the current project and
// skin in the test's session, as the root does in its own.
class ScriptedRootOps : public IMainWindowRootOps
{
public:
    explicit ScriptedRootOps(SessionManager* context)
        : session(context)
    { }

    void setCurrentProject(FormProject* project) override
    {
        ++projectChanges;
        session->setCurrentProject(project);
    }
    void setCurrentTheme(TerminalTheme* theme) override
    {
        ++themeChanges;
        session->setCurrentTheme(theme);
    }
    bool login(bool relogin) override
    {
        logins << relogin;
        return loginResult;
    }
    void setIsFormViewerRun(bool running) override
    {
        formViewerRuns << running;
        session->setIsFormViewerRun(running);
    }
    ServerFilesContainer* serverFilesContainer() const override { return serverFiles; }

    SessionManager* session;
    int projectChanges = 0;
    int themeChanges = 0;
    QList<bool> logins;
    bool loginResult = false;
    QList<bool> formViewerRuns;
    ServerFilesContainer* serverFiles = nullptr;
};

class Scope
{
public:
    // No root: the window's operations reach nothing, no server files mirror.
    Scope()
        : services(DesignerServices::Parts())
    { }
    // The scripted operations (not owned) and the mirror they give at each call.
    explicit Scope(ScriptedRootOps* ops)
        : services(partsOf(ops))
    { }
    explicit Scope(const DesignerServices::Parts& parts)
        : services(parts)
    { }
    // What the root's start installs: its operations, its mirror and the real main window.
    explicit Scope(DesignerRoot* root)
        : services(root)
    { }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

    static DesignerServices::Parts partsOf(ScriptedRootOps* ops)
    {
        DesignerServices::Parts parts;
        parts.rootOps = ops;
        parts.serverFiles = [ops]() { return ops->serverFiles; };
        return parts;
    }

private:
    DesignerServices services;
};

}  // namespace ServicesFixture
