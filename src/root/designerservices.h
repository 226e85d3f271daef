#pragma once

// Who installs what: every process-wide seam of the designer is installed here, for the
// lifetime of one DesignerServices object. The root makes one for its run; tests make one
// with parts of their own. Each seam keeps its own interface:
// - the update entries' meta-type (UpdateInfo), registered once;
// - the value dialogs of the style and property editors (ValueDialogs): the designer's;
// - the box file loader (BoxFileDescriptor): the local icons folder;
// - the form profile look-up (ProviderFormProfile): the local database;
// - the common library's hooks (CommonHooks): the designer's;
// - the screen editor's property panel and data-binding preview (WidgetEditor);
// - the server files source of the property panel and of the server files dialog;
// - the root's operations for the main window (mainWindowRootOps);
// - the window the root opens after the login (DesignerRoot::setMainWindowFactory);
// - the TLS trust (SslTrust) and the application proxy of the connection settings.
// The prompt (Prompt) and the example workspace folder of the main window keep their
// defaults; tests install their own there.

#include "idesignermainwindow.h"

#include <QNetworkProxy>

#include <functional>
#include <memory>

class DesignerRoot;
class IMainWindowRootOps;
class ServerFilesContainer;

class DesignerServices
{
public:
    // What the seams reach of the running program.
    struct Parts
    {
        // The mirror of the dealer's server files (none: the sound rows and the server
        // files list stay empty).
        std::function<ServerFilesContainer*()> serverFiles;
        // What the main window asks of the root (not owned; none: nothing reaches a root).
        IMainWindowRootOps* rootOps = nullptr;
        // The window the root opens after the login (none: the run ends after the login).
        DesignerMainWindowFactory mainWindow;
    };

    // Installs every seam with the root's parts: its server files mirror, its operations
    // and the real main window, unless another window factory is given.
    explicit DesignerServices(DesignerRoot* root, const DesignerMainWindowFactory& mainWindow = {});
    // Installs every seam with the given parts.
    explicit DesignerServices(const Parts& parts);
    // Removes every seam again: no hooks, file loader, look-up, factories, sources, root
    // operations or main window; the editor library's own value dialogs; the application
    // proxy found at the start. The TLS trust stays (it only adds trust anchors).
    ~DesignerServices();

    DesignerServices(const DesignerServices&) = delete;
    DesignerServices& operator=(const DesignerServices&) = delete;

    // The real main window over the session context.
    static std::unique_ptr<IDesignerMainWindow> makeMainWindow(SessionManager* session);

private:
    void install(const Parts& parts);

    // The root's operations, when the services were made for a root.
    std::unique_ptr<IMainWindowRootOps> m_rootOps;
    QNetworkProxy m_previousProxy;
};
