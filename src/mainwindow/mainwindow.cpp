// The frame of the main window: construction, the current project and skin, labels, the
// terminal language, the window layout, change of user, language change, closing, the
// update check windows and the settings command.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "appfolders.h"
#include "appsession.h"
#include "boxdataloader.h"
#include "connectionthreadscontroller.h"
#include "designerresources.h"
#include "designersettings.h"
#include "filedescriptornamerefs.h"
#include "formprofilesloader.h"
#include "formprofilesview.h"
#include "formproject.h"
#include "formviewer.h"
#include "imagesloader.h"
#include "mainwindowrootops.h"
#include "prompt.h"
#include "sessionmanager.h"
#include "settingsdlg.h"
#include "systemprovidergroups.h"
#include "terminaltheme.h"
#include "themeeditor.h"
#include "updatescheckdialog.h"
#include "widgeteditor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QWebSettings>

namespace {

// Without installed operations nothing reaches a root: no project, skin or flag is handed
// over, no login runs and there is no server files mirror.
class NoRootOps : public IMainWindowRootOps
{
public:
    void setCurrentProject(FormProject*) override { }
    void setCurrentTheme(TerminalTheme*) override { }
    bool login(bool) override { return false; }
    void setIsFormViewerRun(bool) override { }
    ServerFilesContainer* serverFilesContainer() const override { return nullptr; }
};

IMainWindowRootOps*& installedRootOps()
{
    static IMainWindowRootOps* ops = nullptr;
    return ops;
}

}  // namespace

// Never gives null: without an installed object the static do-nothing one answers, so callers can
// use the result unchecked.
IMainWindowRootOps* mainWindowRootOps()
{
    static NoRootOps none;
    return installedRootOps() ? installedRootOps() : &none;
}

// Returns the former operations so that the caller can put them back later. The pointer is only
// kept, not owned, so the object must outlive its installation; null brings the do-nothing
// operations back.
IMainWindowRootOps* installMainWindowRootOps(IMainWindowRootOps* ops)
{
    IMainWindowRootOps* previous = installedRootOps();
    installedRootOps() = ops;
    return previous;
}

// Builds the window in an order that matters: the loaders before the roads that receive them,
// setupUi before anything that touches ui, and the restored layout before the docks are hidden.
MainWindow::MainWindow(SessionManager* sessionManager, QWidget* parent)
    : QMainWindow(parent)
    , ui(new Ui::MainWindow)
    , session(sessionManager)
{
    initDesignerResources();
    // The loaders have no parent, so the destructor deletes them itself.
    boxDataLoader = new BoxDataLoader();
    fileLoader = new ImagesLoader();
    serverFileLoader = new ImagesLoader();
    roads = new ServerRoads(fileLoader, serverFileLoader, this);
    connect(roads, &ServerRoads::sendEntriesWanted, this, &MainWindow::sendToChosenServerEntry);
    connect(roads, &ServerRoads::downloadEntryWanted, this, &MainWindow::downloadChosenServerEntry);
    connect(roads, &ServerRoads::unpackWanted, this, &MainWindow::unpackDownloadedPackage);
    profilesContextMenu = new QMenu(this);

    ui->setupUi(this);
    connect(ui->menuEdit, &QMenu::aboutToShow, this, &MainWindow::menuEditAboutToShowHandler);

    setUpStatusLabels();

    // The web view that plays Flash movies in forms.
    QWebSettings* web = QWebSettings::globalSettings();
    // Set on the global settings, so these hold for each web page that sets no value of its own.
    web->setAttribute(QWebSettings::JavascriptEnabled, true);
    web->setAttribute(QWebSettings::PluginsEnabled, true);
    web->setAttribute(QWebSettings::DeveloperExtrasEnabled, true);

    connect(ui->wgStructureTree, &StructureTree::openEditorWithParameters, this,
            &MainWindow::openEditorWithParameters);
    connect(ui->wgStructureTree, &StructureTree::needEditFormProfile, this,
            &MainWindow::showFormProfileEditDialog);
    connect(ui->wgStructureTree, &StructureTree::closeEditor, this, &MainWindow::closeEditor);
    ui->wgStructureTree->setSessionManager(session);

    ui->wgtProfileslist->hide();
    ui->lbCustomFormIndicator->hide();
    // A QLabel has no click signal; eventFilter catches the mouse press on it.
    ui->lbLogin->installEventFilter(this);

    // openProject shows the export action again, and openTheme the skin and texture editor
    // actions.
    for (QAction* action : {ui->actBuildAndSendAll, ui->actThemeImagesEditor, ui->actExportWorkspace,
                            ui->actThemeEditor, ui->actOpenTexturesEditor})
        action->setVisible(false);

    updateWindowTitle();
    qDebug().noquote() << "Application version" << QCoreApplication::applicationVersion();
    DesignerSettings().installTranslators();
    setCurrentFormLabel(QString(), QString());
    loadSystemProviderGroups();

    for (QAction* action : {ui->actFormProfilePreview, ui->actCreateFormProfile, ui->actEditFormProfile,
                            ui->actSendFormProfiles, ui->actFormProfilesRefrash, ui->actFormProfilesExport,
                            ui->actImportFormProfile})
        profilesContextMenu->addAction(action);
    connectFormProfilesView();

    connectLoaders();

    loadLocalesList();
    restoreWindowState();

    // Must follow restoreWindowState, which can show docks that were open when the state was
    // saved; openProject brings back the structure and the components.
    ui->dockComponents->hide();
    ui->dockStructure->hide();
    ui->dockPropertyEditor->hide();
    ui->actOpenTexturesEditor->setVisible(false);

    showCheckUpdatesDialog(true);
}

// Needs the status bar and labels made by setupUi. Left on automatic format, a QLabel would take a
// name holding HTML tags for markup.
void MainWindow::setUpStatusLabels()
{
    projectLabel = new QLabel(tr("No open project"), ui->statusBar);
    skinLabel = new QLabel(tr("No open theme"), ui->statusBar);
    ui->statusBar->addWidget(projectLabel, 0);
    ui->statusBar->addWidget(skinLabel, 0);
    // User names, titles and profile names come from outside: they show as plain text.
    for (QLabel* label :
         {projectLabel, skinLabel, ui->lbCurrentUser, ui->lbCurrentFormName, ui->lbBindedFormProfile1})
        label->setTextFormat(Qt::PlainText);
}

void MainWindow::connectLoaders()
{
    // The three slots on this signal run in the order they are connected here: the profile refresh
    // comes before the check of the bound profile and the workspace import.
    connect(boxDataLoader, &BoxDataLoader::allDownloadsFinished, this,
            &MainWindow::on_actFormProfilesRefrash_triggered);
    connect(boxDataLoader, &BoxDataLoader::allDownloadsFinished, this, &MainWindow::checkBindedFormProfile);
    connect(boxDataLoader, &BoxDataLoader::allDownloadsFinished, this,
            &MainWindow::importPreloadedWorkspaceIfNeed);
    connect(boxDataLoader, &BoxDataLoader::needForceUpdateProgram, this,
            &MainWindow::needForceUpdateProgramByVersion);
    connect(boxDataLoader, &BoxDataLoader::formProjectsAndSkinsDownloaded, this,
            &MainWindow::processFromAndSkinsDownlading);
    connect(boxDataLoader, &BoxDataLoader::dealerServerFilesUploaded, this,
            &MainWindow::uploadDealerServerFilesHandler);
    // Both image loaders send the same signal but go to different handlers, which keeps the
    // packages apart from the files they refer to.
    connect(fileLoader, &ImagesLoader::fileDescriptorDownloaded, this,
            &MainWindow::processDownloadedFileDescriptor);
    connect(serverFileLoader, &ImagesLoader::fileDescriptorDownloaded, this,
            &MainWindow::processDownloadedServerFileDescriptor);
}

MainWindow::~MainWindow()
{
    // The project and skin go with the window: the program must not keep them.
    if (session->currentProject() && session->currentProject()->parent() == this)
        mainWindowRootOps()->setCurrentProject(nullptr);
    if (session->currentTheme() && session->currentTheme()->parent() == this)
        mainWindowRootOps()->setCurrentTheme(nullptr);
    // The editors and the update panel go while the window is whole: a deleted editor
    // drops its undo records, and the panel stops its worker; the base class's deletion of
    // the children would reach them when the rest is gone.
    delete updatesCheckDialog.data();
    for (WidgetEditor* editor : openEditors())
        delete editor;
    delete ui;
    // eventFilter and changeEvent test ui, so an event that arrives during the deletions below
    // does not reach the freed form.
    ui = nullptr;
    delete formPreviewViewer.data();
    delete profilePreviewViewer.data();
    // The skin editor window shows the window's skin: it goes with it.
    delete themeEditor.data();
    delete boxDataLoader.data();
    delete fileLoader.data();
    delete serverFileLoader.data();
    // The status window is a top-level window of its own.
    closeStatusWindow();
}

QMenu* MainWindow::formProfilesContextMenu() const
{
    return profilesContextMenu.data();
}

UpdatesCheckDialog* MainWindow::updatesDialog() const
{
    return updatesCheckDialog.data();
}

BoxDataLoader* MainWindow::dataLoader() const
{
    return boxDataLoader.data();
}

ImagesLoader* MainWindow::packageLoader() const
{
    return fileLoader.data();
}

ImagesLoader* MainWindow::referencedFilesLoader() const
{
    return serverFileLoader.data();
}

QString MainWindow::systemProviderGroupsPath()
{
    return QDir::fromNativeSeparators(AppFolders::applicationFolder() + QDir::separator()
                                      + QStringLiteral("providers"));
}

// Takes the id from the name of the folder that holds the file: store/-15/project gives -15, while
// a folder name that is no whole number gives 0.
qint64 MainWindow::storeIdOfPath(const QString& path)
{
    bool ok = false;
    const qint64 id = QFileInfo(path).absoluteDir().dirName().toLongLong(&ok);
    return ok ? id : 0;
}

void MainWindow::loadSystemProviderGroups()
{
    const QString path = systemProviderGroupsPath();
    if (QFileInfo::exists(path))
        SystemProviderGroups().load(path);
}

void MainWindow::connectFormProfilesView()
{
    connect(ui->formProfileTreeWidget, &FormProfilesView::reloaded, this,
            &MainWindow::checkProfilesTreeToolButtons);
    connect(ui->formProfileTreeWidget, &FormProfilesView::treeClicked, this,
            &MainWindow::checkProfilesTreeToolButtons);
    connect(ui->formProfileTreeWidget, &FormProfilesView::needContextMenu, this,
            &MainWindow::showFormProfilesContextMenu);
}

void MainWindow::reloadFormProfilesView()
{
    ui->formProfileTreeWidget->reload();
}

void MainWindow::reloadProjectTree()
{ }

void MainWindow::test11()
{ }

// Deletes the editors and the current project, and tells whether there was a project, which
// openProject uses to recognise the first one. Undo records and saved forms are keyed by the
// editor's address, so they go before the editor does; otherwise a later editor at the same
// address could inherit them.
bool MainWindow::closeProjectAndEditors()
{
    for (WidgetEditor* editor : openEditors()) {
        editHistory.dropEditRecordsOf(editor);
        delete editor;
    }
    currentEditor = nullptr;
    FormProject* previous = session->currentProject();
    // The program must let go of the project before it is deleted, or it would keep a dangling
    // pointer.
    mainWindowRootOps()->setCurrentProject(nullptr);
    delete previous;
    return previous != nullptr;
}

// Replaces the current project with the one stored at path: closes the old one, loads and hands
// over the new one, sees to its root profile, then brings the labels, the tree and the language
// box in line with it.
void MainWindow::openProject(const QString& path)
{
    ui->actExportWorkspace->setVisible(true);
    // Without a former project the docks are still hidden. Their heights are shared out only when
    // neither a restored layout nor an earlier call has set them.
    if (!closeProjectAndEditors()) {
        ui->dockComponents->show();
        ui->dockStructure->show();
        if (!leftDocksSized)
            shareLeftDocks();
    }
    auto* project = new FormProject(session, this);
    const bool loaded = project->load(path);
    mainWindowRootOps()->setCurrentProject(project);
    if (!loaded) {
        qWarning().noquote() << "The project" << QDir::toNativeSeparators(path)
                             << "could not be loaded:" << project->errorString();
        Prompt::warning(this, tr("Warning"),
                        tr("The project %1 could not be loaded: %2")
                            .arg(QDir::toNativeSeparators(path), project->errorString()));
    }

    const qint64 id = storeIdOfPath(path);
    // The number is shown without its sign, but the name is looked up under the signed id: for
    // folder -15 the label shows 15.
    projectLabel->setText(
        tr("Active project: %1 %2").arg(QString::number(qAbs(id)), FileDescriptorNameRefs().displayName(id)));

    const QString bound = project->bindedFormProfileId();
    bool found = false;
    {
        // The block ends the loader's life before a default profile is bound. A uid that differs
        // from the one asked for means that the profile was not found.
        FormProfilesLoader loader(nullptr);
        loader.loadProfiles(false);
        found = !bound.isEmpty() && loader.getProfileByLocalUid(bound).uid() == bound;
    }
    updateRootProfileLabel();
    ui->wgStructureTree->reloadStructureTree(true);
    if (!found) {
        bindDefaultFormProfile();
        updateRootProfileLabel();
        ui->wgStructureTree->reloadStructureTree(true);
    }

    // Matches the locale name, such as de_DE, that loadLocalesList put in each entry's user data;
    // an unknown locale leaves the box as it was.
    const int index = ui->cbCurrentLocale->findData(project->currentLocale(), Qt::UserRole, Qt::MatchExactly);
    if (index >= 0)
        ui->cbCurrentLocale->setCurrentIndex(index);
}

void MainWindow::openTheme(const QString& path)
{
    // An empty path, or one that is no file, leaves the current skin in place.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;

    auto* theme = new TerminalTheme(this);
    if (TerminalTheme* previous = session->currentTheme()) {
        mainWindowRootOps()->setCurrentTheme(nullptr);
        delete previous;
    }
    mainWindowRootOps()->setCurrentTheme(theme);
    if (!theme->load(path)) {
        qWarning().noquote() << "The skin" << QDir::toNativeSeparators(path)
                             << "could not be loaded:" << theme->errorString();
        Prompt::warning(this, tr("Warning"),
                        tr("The theme %1 could not be loaded: %2")
                            .arg(QDir::toNativeSeparators(path), theme->errorString()));
    }

    const qint64 id = storeIdOfPath(path);
    skinLabel->setText(
        tr("Active skin: %1 %2").arg(QString::number(qAbs(id)), FileDescriptorNameRefs().displayName(id)));

    reloadEditorsStyles();
    ui->actThemeEditor->setVisible(true);
    ui->actOpenTexturesEditor->setVisible(true);
}

void MainWindow::updateRootProfileLabel()
{
    FormProject* project = session->currentProject();
    if (!project)
        return;
    if (project->bindedFormProfileId().isEmpty()) {
        ui->lbBindedFormProfile1->setText(tr("Root profile: NOT SELECTED"));
        ui->lbBindedFormProfile1->setStyleSheet(QStringLiteral("QLabel{color:rgb(255,0,0);}"));
        return;
    }
    FormProfilesLoader loader(nullptr);
    loader.loadProfiles(false);
    const ProviderFormProfile profile
        = loader.getProfileByLocalUid(project->bindedFormProfileId(), project->bindedFormProfileRealId());
    ui->lbBindedFormProfile1->setText(tr("Current root profile: %1").arg(profile.name()));
    // Takes away the red left from an earlier "NOT SELECTED".
    ui->lbBindedFormProfile1->setStyleSheet(QString());
}

void MainWindow::reloadCurrentUserLablel()
{
    const AppSession current = AppSession::currentSession();
    // The user name and the offline mark go in with one arg call, so a name that itself holds %3
    // is not filled in. Dealer 7 and user anna give 7@anna, with (LOCAL) after it when offline.
    ui->lbCurrentUser->setText(tr("Current agent: %1@%2%3")
                                   .arg(current.dealerId())
                                   .arg(current.userName(), current.isOffline() ? tr("(LOCAL)") : QString()));
}

void MainWindow::updateWindowTitle()
{
    setWindowTitle(
        QStringLiteral("%1 %2").arg(tr("PelmarkDesigner"), QCoreApplication::applicationVersion()));
}

// Turns a press on the login label into a change of user. The question comes whether or not there
// are unsaved edits, and the press is consumed whatever the answer.
bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (ui && watched == ui->lbLogin && event->type() == QEvent::MouseButtonPress) {
        if (Prompt::question(this, tr("Warning"), tr("Unsaved data will be lost. Continue change user?"),
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton)
            == QMessageBox::Yes)
            mainWindowRootOps()->login(true);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::LanguageChange || !ui)
        return;
    // Puts back the texts of the form, so the ones set by code have to be set again after it.
    ui->retranslateUi(this);
    updateWindowTitle();
    reloadFormProfilesView();
    reloadCurrentUserLablel();
    updateRootProfileLabel();
}

// Any undo record counts as unsaved work, which spares building the forms. Otherwise each open
// editor's present form is compared with its saved one, to catch changes that left no undo step.
bool MainWindow::hasUnsavedEdits() const
{
    if (!editHistory.isEmpty())
        return true;
    for (WidgetEditor* editor : openEditors()) {
        if (editHistory.differsFromSaved(editor, editor->formMap()))
            return true;
    }
    return false;
}

// True means go on: either nothing would be lost or the user agreed, so a window without edits
// closes without a question.
bool MainWindow::confirmLosingUnsavedData()
{
    if (!hasUnsavedEdits())
        return true;
    return Prompt::question(this, tr("Confirm"), tr("Unsaved data will be lost. Continue?"),
                            QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton)
        == QMessageBox::Yes;
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (!confirmLosingUnsavedData()) {
        event->ignore();
        return;
    }
    saveWindowState();
    // The unsaved work is given up now, so that closing the other windows asks nothing more.
    editHistory.clear();
    editHistory.forgetSavedForms();
    QApplication::closeAllWindows();
    event->accept();
}

// quit ends the event loop without passing through closeEvent, so the question and the saving of
// the layout are repeated here.
void MainWindow::on_actClose_triggered()
{
    if (!confirmLosingUnsavedData())
        return;
    saveWindowState();
    QCoreApplication::quit();
}

// Lists the locales Qt knows by their own names, such as Deutsch(Deutschland), with the locale
// name de_DE as the entry's data.
void MainWindow::loadLocalesList()
{
    ui->cbCurrentLocale->clear();
    for (const QLocale& locale :
         QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyCountry))
        ui->cbCurrentLocale->addItem(
            QStringLiteral("%1(%2)").arg(locale.nativeLanguageName(), locale.nativeCountryName()),
            locale.name());
}

// Without a project the choice is not kept. When openProject selects the entry, the project gets
// back the locale it already has.
void MainWindow::on_cbCurrentLocale_currentIndexChanged(int index)
{
    if (FormProject* project = session->currentProject())
        project->setCurrentLocale(ui->cbCurrentLocale->itemData(index).toString());
}

// Before a project opens, the docks are hidden by the constructor; saving then would overwrite the
// user's layout with that state.
void MainWindow::saveWindowState()
{
    if (!session->currentProject())
        return;
    DesignerSettings settings;
    settings.setMainWindowGeometry(saveGeometry());
    // The 0 must equal the version given to restoreState, which refuses a state saved under
    // another.
    settings.setMainWindowState(saveState(0));
    settings.setMetaVersion();
}

// Restores the geometry and the dock layout separately. When the stored state is absent, has a
// meta version other than 1 or is refused, the default layout is built: structure and components
// on the left, properties on the right.
void MainWindow::restoreWindowState()
{
    const DesignerSettings settings;
    const QByteArray geometry = settings.mainWindowGeometry();
    if (!geometry.isEmpty())
        restoreGeometry(geometry);
    const QByteArray state = settings.mainWindowState();
    if (!state.isEmpty() && settings.metaVersion() == 1) {
        if (restoreState(state, 0)) {
            leftDocksSized = true;
            return;
        }
        qWarning() << "The stored window state could not be read: the default dock layout is built";
    }
    addDockWidget(Qt::LeftDockWidgetArea, ui->dockStructure);
    addDockWidget(Qt::LeftDockWidgetArea, ui->dockComponents);
    addDockWidget(Qt::RightDockWidgetArea, ui->dockPropertyEditor);
    for (QDockWidget* dock : {ui->dockStructure, ui->dockComponents, ui->dockPropertyEditor})
        dock->setFloating(false);
    // Left to itself the dock area gives the property panel only what the view spares, too
    // little for its values: the first time the panel opens it gets the width it asks for.
    propertyDockShown
        = connect(ui->dockPropertyEditor, &QDockWidget::visibilityChanged, this, [this](bool visible) {
              // Hiding sends this signal too, as the constructor does right after this method; it
              // must not use up the single run.
              if (!visible)
                  return;
              // Cut at the first showing, so a width the user sets later is kept.
              disconnect(propertyDockShown);
              // Queued: the editor puts its panel into the dock after showing it.
              QMetaObject::invokeMethod(
                  this,
                  [this] {
                      resizeDocks({ui->dockPropertyEditor}, {ui->dockPropertyEditor->sizeHint().width()},
                                  Qt::Horizontal);
                  },
                  Qt::QueuedConnection);
          });
}

// Splits the height the two docks have now: 600 gives 400 and 200. The second share is what the
// first leaves, so 500 gives 333 and 167 with nothing lost to rounding, and the minimum of 3 keeps
// both above zero.
void MainWindow::shareLeftDocks()
{
    // The project's structure is the longer list and the way to every screen: two thirds
    // of the height to it, the rest to the components.
    const int both = qMax(3, ui->dockStructure->height() + ui->dockComponents->height());
    resizeDocks({ui->dockStructure, ui->dockComponents}, {both * 2 / 3, both - both * 2 / 3}, Qt::Vertical);
    leftDocksSized = true;
}

void MainWindow::showCheckUpdatesDialog(bool autoHide)
{
    hideCheckUpdatesDialog();
    updatesCheckDialog = new UpdatesCheckDialog(autoHide, this);
    connect(updatesCheckDialog, &UpdatesCheckDialog::noUpdates, this, &MainWindow::hideCheckUpdatesDialog);
    updatesCheckDialog->show();
}

// Uses deleteLater because this also runs as a slot of the panel's own noUpdates signal: deleting
// the sender at once would pull it away while it is still emitting.
void MainWindow::hideCheckUpdatesDialog()
{
    if (updatesCheckDialog)
        updatesCheckDialog->deleteLater();
}

void MainWindow::on_actCheckUpdates_triggered()
{
    showCheckUpdatesDialog(false);
}

void MainWindow::needForceUpdateProgramByVersion()
{
    closeStatusWindow();
    Prompt::warning(nullptr, tr("Warning!!!"), tr("You program version is old. Need download new version"),
                    QMessageBox::Ok);
    showCheckUpdatesDialog(false);
}

void MainWindow::on_actionSettings_triggered()
{
    // The result of exec is not needed: the dialog stores and applies the values itself when
    // accepted.
    SettingsDlg dialog(nullptr);
    dialog.exec();
}
