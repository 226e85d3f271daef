/*
 * Joins the designer's classes to the common library for the length of one run. A constructor
 * collects the parts that differ, and install() puts them, with the fixed ones, into process-wide
 * hooks and factories. Two small adapters stand between the root and the main window, so that each
 * reaches the other through an interface. The destructor clears the hooks and factories and
 * restores the earlier proxy. As these settings are shared by the whole process, two objects must
 * not overlap.
 */
#include "designerservices.h"

#include "boxfiledescriptor.h"
#include "commonhooks.h"
#include "dbformprofilelookup.h"
#include "designerhooks.h"
#include "designerroot.h"
#include "designervaluedialogs.h"
#include "mainwindow.h"
#include "mainwindowrootops.h"
#include "propertyeditor.h"
#include "providerformprofile.h"
#include "providersviewcontroller.h"
#include "serverfilesdialog.h"
#include "specialfileloader.h"
#include "srvconnectionsettings.h"
#include "ssltrust.h"
#include "updateinfo.h"
#include "widgeteditor.h"
#include "widgetscontroller.h"

namespace {

// The root's operations for the main window.
class DesignerRootOps : public IMainWindowRootOps
{
public:
    explicit DesignerRootOps(DesignerRoot* root)
        : m_root(root)
    { }
    void setCurrentProject(FormProject* project) override { m_root->setCurrentProject(project); }
    void setCurrentTheme(TerminalTheme* theme) override { m_root->setCurrentTheme(theme); }
    bool login(bool relogin) override { return m_root->login(relogin); }
    void setIsFormViewerRun(bool running) override { m_root->setIsFormViewerRun(running); }
    ServerFilesContainer* serverFilesContainer() const override { return m_root->serverFilesContainer(); }

private:
    // Not owned. DesignerRoot::start() deletes the root before the services, so these operations
    // must not be called in between.
    DesignerRoot* m_root;
};

// The real window behind the root's interface.
class DesignerMainWindowHandle : public IDesignerMainWindow
{
public:
    explicit DesignerMainWindowHandle(SessionManager* session)
        : window(new MainWindow(session, nullptr))
    { }
    void showMaximized() override { window->showMaximized(); }
    void reloadCurrentUserLablel() override { window->reloadCurrentUserLablel(); }
    void checkNeedPreloadedWorkspace() override { window->checkNeedPreloadedWorkspace(); }
    void openProject(const QString& path) override { window->openProject(path); }
    void openTheme(const QString& path) override { window->openTheme(path); }

private:
    // The window has no parent and is owned here, so it must not delete itself when it is closed;
    // it goes when exec() resets the handle.
    std::unique_ptr<MainWindow> window;
};

}  // namespace

std::unique_ptr<IDesignerMainWindow> DesignerServices::makeMainWindow(SessionManager* session)
{
    return std::make_unique<DesignerMainWindowHandle>(session);
}

DesignerServices::DesignerServices(DesignerRoot* root, const DesignerMainWindowFactory& mainWindow)
    : m_rootOps(std::make_unique<DesignerRootOps>(root))
{
    Parts parts;
    // Passed as a function because the container does not exist yet: login() makes it later, and a
    // change of user replaces it.
    parts.serverFiles = [root]() { return root->serverFilesContainer(); };
    parts.rootOps = m_rootOps.get();
    // An empty factory, the default argument of start(), selects the real window.
    parts.mainWindow = mainWindow ? mainWindow : DesignerMainWindowFactory(&DesignerServices::makeMainWindow);
    install(parts);
}

DesignerServices::DesignerServices(const Parts& parts)
{
    // No root operations are made on this path. Those in the parts belong to the caller and must
    // exist until the destructor clears them.
    install(parts);
}

void DesignerServices::install(const Parts& parts)
{
    // The update entries cross threads by queued signals.
    UpdateInfo::registerMetaType();

    DesignerValueDialogs::installAsDefault();
    SpecialFileLoader::install();
    DbFormProfileLookup::install();
    CommonHooks::install(DesignerHooks::instance());

    // Every screen editor gets the real property panel, and as its data-binding preview a
    // providers screen controller that wires nothing, bound to the edited form and filled
    // for the sub-profile or group.
    WidgetEditor::setPropertyEditorFactory([](SessionManager* session, const QList<QWidget*>& selection,
                                              const WidgetPlacement& placement, qint64 providerId,
                                              WidgetsController* controller) -> PropertyEditorInterface* {
        return new PropertyEditor(session, selection, placement, providerId, controller);
    });
    WidgetEditor::setDataBindingPreviewFactory([](WidgetEditor* editor, WidgetsController* form,
                                                  qint64 profileId, qint64 groupId) -> QObject* {
        // The editor, as parent, deletes the preview. Without a form the session is null too. The
        // form is bound first, then the level is chosen, and only then is the table filled for it.
        auto* preview = new ProvidersViewController(form ? form->session() : nullptr, nullptr, false, editor);
        preview->setupUi(form);
        preview->showLevel(profileId, groupId);
        preview->reloadProvidersTable();
        return preview;
    });
    PropertyEditor::setServerFilesSource(parts.serverFiles);
    ServerFilesDialog::setServerFilesSource(parts.serverFiles);

    installMainWindowRootOps(parts.rootOps);
    DesignerRoot::setMainWindowFactory(parts.mainWindow);

    SslTrust::installDefaultConfiguration();
    // The earlier proxy is saved before it is replaced, so that the destructor can put it back.
    m_previousProxy = QNetworkProxy::applicationProxy();
    QNetworkProxy::setApplicationProxy(SrvConnectionSettings().proxy());
}

DesignerServices::~DesignerServices()
{
    ValueDialogs::setDefault(nullptr);
    BoxFileDescriptor::setFileLoader(QSharedPointer<IBoxFileLoader>());
    ProviderFormProfile::setLookup(QSharedPointer<IFormProfileLookup>());
    CommonHooks::install(nullptr);
    WidgetEditor::setPropertyEditorFactory(WidgetEditor::PropertyEditorFactory());
    WidgetEditor::setDataBindingPreviewFactory(WidgetEditor::DataBindingPreviewFactory());
    // The empty functions also drop the lambda that captured the root, which has already been
    // deleted at the end of a run.
    PropertyEditor::setServerFilesSource({});
    ServerFilesDialog::setServerFilesSource({});
    // Cleared in the destructor's body, while m_rootOps still exists, so that the installed
    // pointer never outlives its object.
    installMainWindowRootOps(nullptr);
    DesignerRoot::setMainWindowFactory(DesignerMainWindowFactory());
    QNetworkProxy::setApplicationProxy(m_previousProxy);
}
