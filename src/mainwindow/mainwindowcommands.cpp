// The main window's project and skin commands: create, open, save, save as and build a
// project; create, open and build a skin; the skin editors, the server files dialog and
// the project's translations; the root form profile bound to the project.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "boxfiledescriptor.h"
#include "copyfolderrecursively.h"
#include "designersettings.h"
#include "filedescriptornamerefs.h"
#include "filesafety.h"
#include "formprofileslistdialog.h"
#include "formprofilesloader.h"
#include "formproject.h"
#include "lineeditdialog.h"
#include "localstore.h"
#include "mainwindowrootops.h"
#include "openlocalprojectdialog.h"
#include "projecttranslationdialog.h"
#include "prompt.h"
#include "providerformprofile.h"
#include "serverfilesdialog.h"
#include "sessionmanager.h"
#include "terminaltheme.h"
#include "textureeditor.h"
#include "themeeditor.h"
#include "themeimagesdialog.h"
#include "translationseditor.h"
#include "usercachesettings.h"
#include "widgeteditor.h"
#include "widgetnames.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QUuid>

namespace {

const QString kProjectSuffix = QStringLiteral(".pmfpro");
const QString kFormsSuffix = QStringLiteral(".forms");
const QString kSkinSuffix = QStringLiteral(".skin");

// A chosen file name gets the suffix unless it holds it anywhere.
QString withSuffix(const QString& name, const QString& suffix)
{
    return name.contains(suffix) ? name : name + suffix;
}

// Registers a new local project or skin in the store's name map; false after a log line.
bool registerLocalEntry(qint64 id, const QString& title)
{
    // Only the id and the title are filled in. Both callers pass over the result: a failure costs
    // the project or skin its entry in the map but does not stop its creation.
    BoxFileDescriptor descriptor;
    descriptor.setId(id);
    descriptor.setTitle(title);
    FileDescriptorNameRefs refs;
    if (refs.addDescriptor(descriptor))
        return true;
    qWarning().noquote() << "The store name map can't take" << id << ":" << refs.errorString();
    return false;
}

// Copies into target every entry of source that target lacks, so that the screens of a
// project come along to its new folder; the target itself is passed over when it lies
// inside source.
bool copyMissingEntries(const QString& source, const QString& target, QString* failed)
{
    // The comparisons below work on the plain text of the paths, so both sides must be absolute
    // and cleaned; source has to come in absolute form from the caller.
    const QString targetPath = QDir::cleanPath(QFileInfo(target).absoluteFilePath());
    if (!FileSafety::makeFolder(targetPath)) {
        *failed = targetPath;
        return false;
    }
    // Hidden and system entries are asked for explicitly, since they are not listed otherwise.
    const QStringList entries
        = QDir(source).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        const QString from = QDir::cleanPath(source + QLatin1Char('/') + entry);
        const QString to = targetPath + QLatin1Char('/') + entry;
        // With source /p/1 and target /p/1/a/b the entry a gives /p/1/a, and the target starts
        // with /p/1/a/, so the folder is passed over rather than copied into itself. The added
        // slash keeps the entry a from matching a target /p/1/ab. What exists in the target is
        // left as it is, a folder as a whole, because only the top level is compared.
        if (from == targetPath || targetPath.startsWith(from + QLatin1Char('/')) || QFileInfo::exists(to))
            continue;
        if (!copyFolderRecursively(from, to)) {
            *failed = from;
            return false;
        }
    }
    return true;
}

// Where an editor's form goes in the project folder folder: plug-in screens under their
// provider id, the other sub-folders kept, the rest into the folder itself.
QString formTargetPath(const QString& folder, const WidgetEditor& editor)
{
    const QString name = editor.fileName();
    const QString fileName = QFileInfo(name).fileName();
    const QChar sep = QDir::separator();
    // Tested first, so a path that holds the plug-in folder name goes here even if it also holds
    // one of the names below. For provider 12 the file main.ui lands in the sub-folder 12 of the
    // plug-in folder.
    if (name.contains(WidgetNames::providerPluginFormsDirName()))
        return QDir::fromNativeSeparators(folder + sep + WidgetNames::providerPluginFormsDirName() + sep
                                          + QString::number(editor.pluginProviderId()) + sep + fileName);
    // The first name in this order that occurs anywhere in the editor's path decides.
    for (const QString& sub : {WidgetNames::providerFormsDirName(), WidgetNames::providerQuickSearchDirName(),
                               WidgetNames::popupWidgetsDirName(), WidgetNames::digitalKeyboardsDirName(),
                               WidgetNames::fullKeyboardsDirName()}) {
        if (name.contains(sub))
            return QDir::fromNativeSeparators(folder + sep + sub + sep + fileName);
    }
    return QDir::fromNativeSeparators(folder + sep + fileName);
}

}  // namespace

// Only an accepted name dialog closes the current project. The files are written by a temporary
// FormProject, and openProject() then reads them back, the same way as for a project opened by
// hand.
void MainWindow::on_actionNewProject_triggered()
{
    LineEditDialog dialog(tr("Input new project name"), tr("New form project"), nullptr);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString store = DesignerSettings::storeFormsPath();
    const qint64 id = LocalStore(store).nextFreeId();
    registerLocalEntry(id, dialog.text());
    // With the free id 7 the file is projectFile.pmfpro in the sub-folder 7 of the store.
    const QString path
        = QDir::fromNativeSeparators(store + QDir::separator() + QString::number(id) + QDir::separator()
                                     + QStringLiteral("projectFile.pmfpro"));

    closeProjectAndEditors();

    FormProject created(session, nullptr);
    if (created.createNew(path)) {
        openProject(path);
        return;
    }
    qWarning().noquote() << "The new project" << QDir::toNativeSeparators(path)
                         << "could not be created:" << created.errorString();
    Prompt::warning(this, tr("Warning"),
                    tr("The new project %1 could not be created: %2")
                        .arg(QDir::toNativeSeparators(path), created.errorString()));
}

// An empty result means that there is nothing to open now: the dialog was cancelled, the file is
// missing, or the user chose the server. In the last case only the request for the lists starts
// here, and the copy is opened later by unpackDownloadedPackage().
QString MainWindow::chooseLocalCopy(bool skins)
{
    OpenLocalProjectDialog dialog(skins ? 1 : 0, nullptr);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    if (dialog.isLoadFromServer()) {
        roads->setAction(skins ? LoadSkin : LoadProject);
        downloadFormProjectAndSkins();
        return QString();
    }
    const QString path = dialog.selectedFilePath();
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        Prompt::warning(this, tr("Warning"),
                        tr("Error opening file project: %1").arg(QDir::toNativeSeparators(path)));
        return QString();
    }
    return path;
}

void MainWindow::on_actOpenProject_triggered()
{
    const QString path = chooseLocalCopy(false);
    if (!path.isEmpty())
        openProject(path);
}

void MainWindow::on_actionSaveProject_triggered()
{
    saveCurrentProject();
}

// The previews are renewed first and the project is taken from the session after that, in the same
// order as in prepareSendBuildZip(). False comes back with no open project as well as after a
// failed save.
bool MainWindow::saveCurrentProject()
{
    updatePreviewImages();
    FormProject* project = session->currentProject();
    return project && saveProject(project->fileName());
}

// Writes the project file and then the form of each open editor, placed by formTargetPath() below
// the folder of path. As that folder comes from path and not from the project, the same method
// serves saving and saving under a new name. True means that all these files were written.
bool MainWindow::saveProject(QString path)
{
    FormProject* project = session->currentProject();
    if (!project) {
        editHistory.clear();
        return false;
    }
    // The first file that cannot be written ends the save: forms written after a project
    // file that was not would lie beside an older project file.
    QString failure;
    if (!project->save(path))
        failure = tr("%1: %2").arg(QDir::toNativeSeparators(path), project->errorString());

    const QString folder = QFileInfo(path).absolutePath();
    // After a failed project file the list stays empty, so the loop is skipped and control still
    // reaches the tree refresh and the message.
    const QList<WidgetEditor*> editors = failure.isEmpty() ? openEditors() : QList<WidgetEditor*>();
    for (WidgetEditor* editor : editors) {
        qDebug().noquote() << QStringLiteral("\"%1\"").arg(editor->fileName());
        const QString target = formTargetPath(folder, *editor);
        QString folderError;
        // Saving under a new name can lead to a folder that has no sub-folder for this form yet.
        if (!FileSafety::makeFolder(QFileInfo(target).absolutePath(), false, &folderError)) {
            failure = folderError;
            break;
        }
        if (!editor->saveToFile(target)) {
            failure = tr("%1: %2").arg(QDir::toNativeSeparators(target), editor->errorString());
            break;
        }
        // Noted for each editor right after its file is written, so that after a later failure the
        // editors already written count as saved.
        editHistory.setSavedForm(editor, editor->formMap());
    }
    ui->wgStructureTree->reloadStructureTree();

    if (!failure.isEmpty()) {
        // The undo steps stay: what they undo is not on disk.
        qWarning().noquote() << "The project was not saved whole:" << failure;
        Prompt::warning(this, tr("Warning"), tr("The project was not saved:\n%1").arg(failure));
        return false;
    }
    editHistory.clear();
    return true;
}

// The order matters. First the entries that the target folder lacks are copied, which brings along
// screens not open in an editor; then saveProject() writes the open ones; at last the project is
// loaded from the new file, and only if the save was whole.
void MainWindow::on_actionSaveProjectAs_triggered()
{
    const QString chosen = Prompt::saveFileName(this, tr("Save file"), QString(),
                                                tr("Project files") + QStringLiteral("(*.pmfpro)"));
    if (chosen.isEmpty())
        return;
    const QString name = withSuffix(chosen, kProjectSuffix);
    FormProject* project = session->currentProject();
    if (project) {
        const QString source = QDir::cleanPath(QFileInfo(project->fileName()).absolutePath());
        const QString target = QDir::cleanPath(QFileInfo(name).absolutePath());
        QString failed;
        if (source != target && !copyMissingEntries(source, target, &failed)) {
            Prompt::warning(this, tr("Warning"),
                            tr("The project folder can't be copied to %1: %2 failed")
                                .arg(QDir::toNativeSeparators(target), QDir::toNativeSeparators(failed)));
            return;
        }
    }
    const bool saved = saveProject(name);
    if (project && saved)
        project->load(name);
}

// Returns true only for a finished build; a cancelled dialog, no open project and a failed build
// give false. The chosen folder is remembered before the build, so it is offered again even after
// a failure.
bool MainWindow::buildProject()
{
    const QString chosen = Prompt::saveFileName(this, tr("Save compiled screens file"),
                                                UserCacheSettings().lastUserSelectBuildDir(),
                                                tr("Screen files") + QStringLiteral("(*.forms)"));
    if (chosen.isEmpty())
        return false;
    const QString name = withSuffix(chosen, kFormsSuffix);
    UserCacheSettings().setLastUserSelectBuildDir(QFileInfo(name).absolutePath());
    FormProject* project = session->currentProject();
    if (!project)
        return false;
    if (project->build(name)) {
        statusBar()->showMessage(tr("The project is built into %1").arg(QDir::toNativeSeparators(name)),
                                 kBuiltMessageTimeout);
        return true;
    }
    Prompt::warning(this, tr("Warning"),
                    tr("The project can't be built into %1: %2")
                        .arg(QDir::toNativeSeparators(name), project->errorString()));
    return false;
}

bool MainWindow::buildTheme()
{
    const QString chosen
        = Prompt::saveFileName(this, tr("Save theme file"), UserCacheSettings().lastUserSelectBuildDir(),
                               tr("Theme files") + QStringLiteral(" (*.skin)"));
    if (chosen.isEmpty())
        return false;
    const QString name = withSuffix(chosen, kSkinSuffix);
    UserCacheSettings().setLastUserSelectBuildDir(QFileInfo(name).absolutePath());
    if (!session->currentTheme()) {
        Prompt::warning(this, tr("Warning"), tr("The theme can't be built: no theme is open"));
        return false;
    }
    // A temporary FormProject does the build, so no project has to be open; it reaches the theme
    // through the session.
    FormProject builder(session, nullptr);
    if (builder.buildTheme(name)) {
        statusBar()->showMessage(tr("The theme is built into %1").arg(QDir::toNativeSeparators(name)),
                                 kBuiltMessageTimeout);
        return true;
    }
    Prompt::warning(this, tr("Warning"),
                    tr("The theme can't be built into %1: %2")
                        .arg(QDir::toNativeSeparators(name), builder.errorString()));
    return false;
}

void MainWindow::on_actBuildProject_triggered()
{
    // Saving comes first so that the edits held by open editors are in the files before the
    // project is built.
    on_actionSaveProject_triggered();
    buildProject();
}

// Project and theme are built one after the other, each with its own file dialog; cancelling the
// first does not keep the second from opening.
void MainWindow::on_actionActBuildAll_triggered()
{
    on_actBuildProject_triggered();
    buildTheme();
}

void MainWindow::on_actionNewTheme_triggered()
{
    LineEditDialog dialog(tr("Input new skin name"), tr("My new skin"), nullptr);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString store = DesignerSettings::storeSkinsPath();
    const qint64 id = LocalStore(store).nextFreeId();
    registerLocalEntry(id, dialog.text());
    const QString path = QDir::fromNativeSeparators(store + QDir::separator() + QString::number(id)
                                                    + QDir::separator() + QStringLiteral("skin.qrc"));
    // The window is the parent, so Qt deletes the theme with the window at the latest.
    auto* theme = new TerminalTheme(this);
    mainWindowRootOps()->setCurrentTheme(theme);
    if (!theme->createNew(path)) {
        qWarning().noquote() << "The new skin" << QDir::toNativeSeparators(path)
                             << "could not be created:" << theme->errorString();
        Prompt::warning(this, tr("Warning"),
                        tr("The new theme %1 could not be created: %2")
                            .arg(QDir::toNativeSeparators(path), theme->errorString()));
    }
    openTheme(path);
}

void MainWindow::on_actionOpenTheme_triggered()
{
    const QString path = chooseLocalCopy(true);
    // An empty path also stands for the choice of the server: nothing is opened here then, and
    // unpackDownloadedPackage() opens the skin once it has arrived.
    if (path.isEmpty())
        return;
    openTheme(path);
    ui->actThemeImagesEditor->setVisible(true);
    offerThemeEditor();
}

void MainWindow::offerThemeEditor()
{
    if (Prompt::question(this, tr("Confirm"), tr("Open theme in editor"), QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes)
        openThemeEditor();
}

void MainWindow::on_actionBuildTheme_triggered()
{
    buildTheme();
}

void MainWindow::on_actThemeEditor_triggered()
{
    openThemeEditor();
}

// Each call starts a fresh editor and drops the one before. The editor has no parent and is a
// window of its own, so the member is what keeps track of it.
void MainWindow::openThemeEditor()
{
    // deleteLater() lets the old editor finish an event it may still be handling; it is deleted
    // once control is back in the event loop.
    if (themeEditor)
        themeEditor->deleteLater();
    themeEditor = new ThemeEditor(nullptr);
    themeEditor->setSession(session, false);
    connect(themeEditor, &ThemeEditor::themeSaved, this, &MainWindow::themeSavedFromEditor);
    themeEditor->showMaximized();
}

void MainWindow::themeSavedFromEditor()
{
    // The open screens are styled by the skin, so a change saved in the editor has to reach them.
    reloadEditorsStyles();
}

void MainWindow::on_actOpenTexturesEditor_triggered()
{
    if (!session->currentTheme())
        return;
    TextureEditor editor(session, false, nullptr);
    editor.exec();
}

void MainWindow::on_actThemeImagesEditor_triggered()
{
    ThemeImagesDialog dialog(session, nullptr);
    dialog.hideSelectButton();
    dialog.reloadImages();
    dialog.exec();
}

void MainWindow::on_actServerFilesDialog_triggered()
{
    ServerFilesDialog dialog(session, false, nullptr);
    dialog.exec();
}

void MainWindow::on_actProjectLocalisation_triggered()
{
    FormProject* project = session->currentProject();
    if (!project) {
        Prompt::warning(this, tr("Warning"), tr("No openned project"));
        return;
    }
    // The form files must match the editors before the dialog reads them, so unsaved work is
    // settled first; a failed or cancelled save ends the slot.
    if (!settleUnsavedEditsForTranslation())
        return;
    ProjectTranslationDialog dialog(session, nullptr);
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // A save that failed for one file still wrote the others, also when the dialog was
    // cancelled after it: the screens are opened again from the files, so that a later save
    // of the project does not write their old texts over the translations.
    if (accepted || dialog.translationsEditor()->hasSavedFiles())
        openProject(project->fileName());
}

// True lets the translation go on. Yes gives the result of the save, so a failed save stops it; No
// goes on and accepts the loss of the changes; Cancel stops it.
bool MainWindow::settleUnsavedEditsForTranslation()
{
    // The table is read from the form files, and the project is opened again from them
    // once the translations are saved: work only the editors hold would be dropped.
    if (!hasUnsavedEdits())
        return true;
    const QMessageBox::StandardButton answer = Prompt::question(
        this, tr("Confirm"),
        tr("The open screens have changes that are not saved. The translations are read from the "
           "saved screens, and saving the translations opens the project again from its files, "
           "which drops those changes.\nSave the screens first?"),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (answer == QMessageBox::Yes)
        return saveCurrentProject();
    return answer == QMessageBox::No;
}

// Makes sure that the project is bound to a stored form profile, and leaves a binding that can be
// found alone. A lookup that finds nothing gives a profile with the id 0. The label and the tree
// are renewed here because bindDefaultFormProfile() does not do so.
void MainWindow::checkBindedFormProfile()
{
    FormProject* project = session->currentProject();
    if (!project)
        return;
    // An empty binding is no binding, though stored profiles without a local uid match it.
    const QString bound = project->bindedFormProfileId();
    FormProfilesLoader loader(nullptr);
    loader.loadProfiles(false);
    if (!bound.isEmpty() && loader.getProfileByLocalUid(bound).id() != 0)
        return;
    bindDefaultFormProfile();
    updateRootProfileLabel();
    ui->wgStructureTree->reloadStructureTree();
}

// A binding comes about in two ways: the user picks a stored profile, or a new one is created. The
// second follows when nothing is stored, when the user declines, and also when the list dialog is
// cancelled, because bindChosenRootProfile() answers false in both of the latter cases.
void MainWindow::bindDefaultFormProfile()
{
    FormProject* project = session->currentProject();
    if (!project)
        return;
    FormProfilesLoader loader(nullptr);
    loader.loadProfiles(false);
    // With no stored profile the question is not asked at all, since the left side already
    // decides.
    if (loader.profilesCount() > 0 && bindChosenRootProfile())
        return;

    ProviderFormProfile profile;
    profile.setTempId(QUuid::createUuid().toString(QUuid::WithoutBraces));
    profile.setName(tr("New default profile %1")
                        .arg(QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm"))));
    const qint64 id = loader.createProfile(profile);
    // An id of 0 or less is the sign of failure; the project then keeps the binding it had.
    if (id <= 0) {
        Prompt::warning(this, tr("Error"), tr("Can't create new default profile"));
        return;
    }
    loader.loadProfiles(false);
    project->setBindedFormProfileId(profile.localUid());
    reloadFormProfilesView();
    Prompt::information(this, tr("Warning"), tr("New default profile was created - %1").arg(profile.name()));
}

bool MainWindow::bindChosenRootProfile()
{
    const QMessageBox::StandardButton answer
        = Prompt::question(this, tr("Warning"),
                           tr("On this project not select default provider form profile. To select profile "
                              "press Yes or press No "
                              "to create new default profile"),
                           QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::No)
        return false;
    const qint64 id = pickRootFormProfile();
    // Taken only after the dialogs have closed, as the session's project may change while they are
    // open.
    FormProject* project = session->currentProject();
    if (id < 0 || !project)
        return false;
    FormProfilesLoader loader(nullptr);
    loader.loadProfiles(false);
    project->setBindedFormProfileId(loader.getProfile(id).localUid());
    return true;
}

// Binds by both ids of the profile, the local uid that checkBindedFormProfile() looks up and the
// stored id, and then renews what shows the binding.
void MainWindow::bindRootProfile(qint64 id)
{
    FormProject* project = session->currentProject();
    if (!project)
        return;
    FormProfilesLoader loader(nullptr);
    loader.loadProfiles(false);
    const ProviderFormProfile profile = loader.getProfile(id);
    project->setBindedFormProfileId(profile.localUid());
    project->setBindedFormProfileRealId(profile.id());
    updateRootProfileLabel();
    ui->wgStructureTree->reloadStructureTree();
}

// Gives -1 for a cancelled dialog, and the callers therefore test for ids below 0 and let 0
// through.
qint64 MainWindow::pickRootFormProfile()
{
    FormProfilesListDialog dialog(session, true, nullptr);
    dialog.setProfilesType(1);
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    return dialog.selectedProfileId();
}

// A cancelled selection leaves the binding as it is and creates no new profile, unlike in
// bindDefaultFormProfile().
void MainWindow::on_tbChangeBindedProfile_clicked()
{
    if (!session->currentProject())
        return;
    const qint64 id = pickRootFormProfile();
    if (id >= 0)
        bindRootProfile(id);
}
