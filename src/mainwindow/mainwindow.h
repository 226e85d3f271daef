#pragma once

// The designer's working window: the menus and the tool bar from which every command
// starts, the page stack of the open screen editors, the components, project and property
// docks, the labels of the current form and agent, the status labels of the active project
// and skin, and the terminal language of the open project. Project and skin files become
// current only through openProject and openTheme.
//
// The frame, editor hosting, grid and project/skin commands live in mainwindow.cpp and
// mainwindowcommands.cpp; the server exchange in mainwindow_server.cpp, the form profiles
// panel and its export, import and send in mainwindow_profiles.cpp, the workspace commands
// in mainwindow_workspace.cpp.

#include "boxfiledescriptor.h"
#include "edithistory.h"
#include "serverroads.h"

#include <QDateTime>
#include <QList>
#include <QMainWindow>
#include <QMap>
#include <QModelIndex>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>

class BoxDataLoader;
class FormTestController;
class FormViewer;
class ImagesLoader;
class QCloseEvent;
class QContextMenuEvent;
class QEvent;
class QLabel;
class QMenu;
class ServerFileItem;
class SessionManager;
class StatusWidget;
class ThemeEditor;
class UpdatesCheckDialog;
class WidgetEditor;

namespace Ui {
class MainWindow;
}

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // What is to happen when the server's lists of projects and skins have arrived.
    using ServerAction = ServerRoads::ServerAction;
    static constexpr ServerAction NoServerAction = ServerRoads::NoServerAction;
    static constexpr ServerAction SendProject = ServerRoads::SendProject;
    static constexpr ServerAction SendSkin = ServerRoads::SendSkin;
    static constexpr ServerAction SendProjectAndSkin = ServerRoads::SendProjectAndSkin;
    static constexpr ServerAction LoadProject = ServerRoads::LoadProject;
    static constexpr ServerAction LoadSkin = ServerRoads::LoadSkin;
    // The kind of a prepared upload package.
    enum SendDataType : qint32 { SendFormProfile = 1, SendTerminalForms = 2, SendTerminalSkin = 3 };

    MainWindow(SessionManager* session, QWidget* parent = nullptr);
    ~MainWindow() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

    // Closes the open editors and the current project and makes the project file current.
    void openProject(const QString& path);
    // Makes the skin file (a skin's .qrc) current; nothing happens for a missing file.
    void openTheme(const QString& path);

    // Read access for tests and the root.
    Ui::MainWindow* form() const { return ui; }
    WidgetEditor* editor() const { return currentEditor; }
    QList<EditRecord> undoRecords() const { return editHistory.records(); }
    QLabel* projectStatusLabel() const { return projectLabel; }
    QLabel* skinStatusLabel() const { return skinLabel; }
    QMenu* formProfilesContextMenu() const;
    UpdatesCheckDialog* updatesDialog() const;
    ServerAction pendingServerAction() const { return roads->action(); }
    BoxDataLoader* dataLoader() const;
    ImagesLoader* packageLoader() const;
    ImagesLoader* referencedFilesLoader() const;

    // The "providers" file of system provider groups in the program's data folder.
    static QString systemProviderGroupsPath();
    // The store id of a project or skin file: the name of its folder as a number, 0 when
    // that name is not one.
    static qint64 storeIdOfPath(const QString& path);

public slots:
    void reloadProjectTree();
    void reloadCurrentUserLablel();
    void test11();
    void showFormProfileEditDialog(qlonglong id);
    void checkBindedFormProfile();
    void checkNeedPreloadedWorkspace();
    void closeEditor(QString path);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private slots:
    // Frame.
    void on_actClose_triggered();
    void on_actionSettings_triggered();
    void on_actCheckUpdates_triggered();
    void on_cbCurrentLocale_currentIndexChanged(int index);
    void showCheckUpdatesDialog(bool autoHide);
    void hideCheckUpdatesDialog();
    void needForceUpdateProgramByVersion();

    // Editor hosting, components tree, edit menu.
    void openEditorWithParameters(QString path, qlonglong profileId, qlonglong groupId, qlonglong providerId,
                                  qlonglong pliginId, QString fileName, QString formDescription,
                                  bool isCustom);
    void on_componentsTree_clicked(QModelIndex index);
    void on_componentsTree_doubleClicked(QModelIndex index);
    void on_tbComponentsTreeShowComponent_clicked();
    void on_tbComponentsTreeAddComponentToScreen_clicked();
    void checkComponentsTreeToolButtons();
    void processComponentSelectionInWidgetEditor(QList<QWidget*> widgets);
    void menuEditAboutToShowHandler();
    void on_actionUndo_triggered();
    void editorEditActionHandler(QVariantMap map);

    // Grid size.
    void on_actionEditGridSize_triggered();

    // Project and skin commands.
    void on_actionNewProject_triggered();
    void on_actOpenProject_triggered();
    void on_actionSaveProject_triggered();
    void on_actionSaveProjectAs_triggered();
    void on_actBuildProject_triggered();
    void on_actionActBuildAll_triggered();
    void on_actionNewTheme_triggered();
    void on_actionOpenTheme_triggered();
    void on_actionBuildTheme_triggered();
    void on_actThemeEditor_triggered();
    void openThemeEditor();
    void themeSavedFromEditor();
    void on_actOpenTexturesEditor_triggered();
    void on_actThemeImagesEditor_triggered();
    void on_actProjectLocalisation_triggered();
    void on_actServerFilesDialog_triggered();
    void on_tbChangeBindedProfile_clicked();

    // Server exchange, form profiles and workspace commands
private slots:
    // Server downloads.
    void on_actionLoadFromServer_triggered();
    void on_actReloadAllProvidersAndProfiles_triggered();
    void on_actLoadFormProjectFromServer_triggered();
    void on_actLoadThemeFromServer_triggered();
    void downloadFormProjectAndSkins();
    void processFromAndSkinsDownlading();
    void processDownloadedFileDescriptor(QString path);
    void processDownloadedServerFileDescriptor(QString path);
    void downloadServerFileFormQueue();

    // Sending packages.
    void on_actBuildAndSendProject_triggered();
    void on_actBuildAndSendTheme_triggered();
    void on_actBuildAndSendAll_triggered();
    void on_actSendDealerFiles_triggered();
    void uploadDealerServerFilesHandler();

    // Form profiles panel.
    void on_actFormProfilePreview_triggered();
    void on_actEditFormProfile_triggered();
    void on_actFormProfilesRefrash_triggered();
    void on_actCreateFormProfile_triggered();
    void on_actFormProfilesEditor_triggered();
    void showFormProfilesContextMenu(QContextMenuEvent* event);
    void checkProfilesTreeToolButtons();
    void on_tbProfilesTreePreview_clicked();
    void on_tbProfilesTreeAdd_clicked();
    void on_tbProfilesTreeEdit_clicked();
    void on_tbProfilesTreeRefresh_clicked();
    void previewWidgetEditor();
    void restoreLocaleAfterPreviewProfile();

    // Form profile export, import and send.
    void on_actFormProfilesExport_triggered();
    void on_actImportFormProfile_triggered();
    void on_actSendFormProfiles_triggered();
    void on_actionSend_form_profiles_triggered();
    void on_tbProfilesTreeUpload_clicked();

    // Workspace export and import.
    void on_actExportWorkspace_triggered();
    void on_actImportWorkspace_triggered();
    void importPreloadedWorkspaceIfNeed();

public:
    // Read access for tests.
    StatusWidget* statusWindow() const;
    QString pendingPreloadedWorkspaceFile() const { return pendingPreloadedWorkspace; }
    // The export command of the form profiles panel for the profile selected in its view
    // (nothing for an id of 0 or less): the folder dialog, the export and its report.
    void exportSelectedFormProfile(qint64 profileId);
    // The folder of the workspaces that ship with the program ("examples/workspace" in the
    // program's folder); a test puts another in its place (empty: the program's again).
    static QString preloadedWorkspaceFolder();
    static void setPreloadedWorkspaceFolder(const QString& folder);

private:
    void startBoxDataDownload();
    void startDealerFilesUpload(const QList<ServerFileItem>& files);
    void sendNotUploadedDealerFiles();
    // The package of the open project or skin in "sendBuild"; empty, with the reason in
    // *error when one is known, on failure.
    QString prepareSendBuildZip(bool isProject, BoxFileDescriptor descriptor, QString* error = nullptr);
    // Builds the package and sends it, or warns with the reason.
    void sendBuiltPackage(bool isProject, const BoxFileDescriptor& descriptor);
    void sendPrepearedZip(QString path, MainWindow::SendDataType type);
    // The send branch of processFromAndSkinsDownlading: the server entry to overwrite.
    void sendToChosenServerEntry();
    // The download branch of processFromAndSkinsDownlading: the server entry to download.
    void downloadChosenServerEntry(bool isProject);
    // Unpacks a downloaded project or skin package into its store folder and opens it.
    void unpackDownloadedPackage(const QString& path, bool isProject);
    // Destroys the status window and shows a new one; with followLoader the box data
    // loader's lines and additional status go to it.
    void openStatusWindow(const QString& title, bool followLoader);
    // Warns and gives true while the login is offline.
    bool refuseOffline();
    // Shows the status window again and gives true while the box data loader is busy.
    bool loaderBusy();

    // The export, import and send of form profiles report the files not written and the
    // profiles not stored (0: all done); the reason of the last one is kept in
    // profileExchangeError.
    int exportFormProfileWithRefs(qint64 profileId, const QString& folder);
    void exportFormProfile(qint64 profileId, const QString& folder, QMap<qint64, QString>& idRefs);
    int importFormProfilesFromDir(const QString& folder);
    void importFormProfileFile(const QString& folder, const QString& fileName);
    // The form profiles view: the id of its selected profile, -1 without one.
    qint64 selectedFormProfileId() const;
    // Stores the selected profile (id above 0, else -1) for the previews; whether a
    // selection counts.
    bool takeFormProfileSelection();
    // The profile preview from a new viewer and controller, at the size chosen.
    void startProfilePreview(int width, int height, bool windowed);

    void importWorkspaceFromFile(QString path);
    void offerPreloadedWorkspace();
    // Deletes the status window when one is shown.
    void closeStatusWindow();

    QString profileExchangeError;
    // End of server exchange, form profiles and workspace commands

private:
    // Frame.
    void updateRootProfileLabel();
    void updateWindowTitle();
    void saveWindowState();
    void restoreWindowState();
    // The default layout's split of the left dock area between the structure and the
    // components, made once, when the two docks first appear.
    void shareLeftDocks();
    void loadLocalesList();
    // The system provider groups list: fills it from the "providers" file.
    void loadSystemProviderGroups();
    // The form profiles view: its signals to the panel's slots.
    void connectFormProfilesView();
    // Parts of the constructor: the project and skin labels of the status bar (outside
    // texts shown plain), and the downloads' and file loaders' signals.
    void setUpStatusLabels();
    void connectLoaders();
    // The form profiles view: reloads the panel's tree.
    void reloadFormProfilesView();
    // Whether the open editors hold work that is not on disk: an undo record, or a form
    // that differs from the one its editor loaded or last saved.
    bool hasUnsavedEdits() const;
    // True when nothing is unsaved or the user agrees to lose it.
    bool confirmLosingUnsavedData();
    // Deletes the open editors and the current project; whether there was one.
    bool closeProjectAndEditors();

    // Editor hosting.
    void openEditor(QString path, qint64 providerId, qint64 pluginProviderId);
    void showEditorPage(QWidget* editor);
    void setCurrentFormLabel(const QString& fileName, const QString& description);
    void reloadEditorsStyles();
    void openProvidersFormEditor();
    void updatePreviewImages();
    QList<WidgetEditor*> openEditors() const;

    // Project and skin commands.
    // The file of a local project or skin copy the user chooses; empty when nothing is to
    // be opened (cancelled, a server download started, or a bad choice warned about).
    QString chooseLocalCopy(bool skins);
    // Writes the project file at the path, then the forms of the open editors into its
    // folder; the first file that cannot be written ends the save with a warning naming it.
    bool saveProject(QString path);
    // "Save project": the preview pictures, then the project and its open forms; false
    // after a warning or without a project.
    bool saveCurrentProject();
    // Before the translations are edited from the form files: when the open editors hold
    // unsaved work, asks whether to save it first; false when the user cancels or the
    // save fails.
    bool settleUnsavedEditsForTranslation();
    void bindDefaultFormProfile();
    // The form profiles list dialog: binds a root profile the user picks; false
    // when none was picked.
    bool bindChosenRootProfile();
    // The form profiles list dialog: the root profile the user picks, -1 for none.
    qint64 pickRootFormProfile();
    // Binds the stored profile id to the project (local uid and real id).
    void bindRootProfile(qint64 id);
    // The theme editor: offers it after "Open theme".
    void offerThemeEditor();
    // Each ends with a status line that names the package built.
    bool buildProject();
    bool buildTheme();
    static constexpr int kBuiltMessageTimeout = 30000;

    Ui::MainWindow* ui = nullptr;
    SessionManager* session = nullptr;
    QPointer<FormViewer> formPreviewViewer;
    QPointer<QObject> formPreviewController;
    QPointer<FormViewer> profilePreviewViewer;
    QPointer<FormTestController> profilePreviewController;
    QPointer<BoxDataLoader> boxDataLoader;
    QPointer<ImagesLoader> fileLoader;
    QPointer<ImagesLoader> serverFileLoader;
    QPointer<StatusWidget> statusWidget;
    QPointer<QMenu> profilesContextMenu;
    QPointer<ThemeEditor> themeEditor;
    WidgetEditor* currentEditor = nullptr;
    QString savedLocale;
    QString pendingPreloadedWorkspace;
    QPointer<UpdatesCheckDialog> updatesCheckDialog;
    // The download and send roads' state; child of the window.
    ServerRoads* roads = nullptr;
    QLabel* projectLabel = nullptr;
    QLabel* skinLabel = nullptr;
    EditHistory editHistory;
    // Whether the left docks stand as the user left them in the last run, or have had their
    // default split.
    bool leftDocksSized = false;
    // Without a stored layout: waits for the property panel's first showing, to size it.
    QMetaObject::Connection propertyDockShown;
};
