// The main window's workspace export and import, and the preloaded example workspace.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "appfolders.h"
#include "copyfolderrecursively.h"
#include "filesafety.h"
#include "formprofilesloader.h"
#include "formproject.h"
#include "prompt.h"
#include "providersgroup.h"
#include "providersloader.h"
#include "sessionmanager.h"
#include "terminaltheme.h"
#include "usercachesettings.h"
#include "workspacearchive.h"
#include "workspaceimport.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

namespace {

QString dataFolder(const QString& name)
{
    return QDir::fromNativeSeparators(AppFolders::subFolder(name));
}

// Holds the one override shared by the reader and the setter below; an empty string means that
// none is set.
QString& preloadedFolderOverride()
{
    static QString folder;
    return folder;
}

}  // namespace

QString MainWindow::preloadedWorkspaceFolder()
{
    if (!preloadedFolderOverride().isEmpty())
        return preloadedFolderOverride();
    return QDir::fromNativeSeparators(AppFolders::assetsFolder() + QStringLiteral("/examples/workspace"));
}

// An empty folder takes the override away again, and preloadedWorkspaceFolder() goes back to the
// examples in the assets.
void MainWindow::setPreloadedWorkspaceFolder(const QString& folder)
{
    preloadedFolderOverride() = QDir::fromNativeSeparators(folder);
}

// Gathers the parts of the workspace in a staging folder, with the forms, the bound form profile
// and the skin in sub-folders of their own, and packs that folder as the last step, so a failure
// before it writes no archive. An open project is required, while the form profile and the skin
// may be lacking.
void MainWindow::on_actExportWorkspace_triggered()
{
    FormProject* project = session->currentProject();
    if (!project)
        return;
    if (Prompt::question(
            this, tr("Confirm"),
            tr("Current forms project, skin and binded provider form profile be exported. Continue?"),
            QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    UserCacheSettings cache;
    QString file
        = Prompt::saveFileName(this, tr("Select export workspace file"), cache.lastUserSelectExportDir(),
                               tr("Terminal workspace export files") + QStringLiteral("(*.pmwrk)"));
    if (file.isEmpty())
        return;
    cache.setLastUserSelectExportDir(QFileInfo(file).absolutePath());

    // Every step is checked: a workspace that lacks a part is not reported as exported.
    const auto failed = [this](const QString& reason) {
        // The lambda returns nothing, so the steps below can report a failure and leave the slot
        // in one statement.
        qWarning().noquote() << "Workspace export failed:" << reason;
        Prompt::warning(this, tr("Warning"), tr("The workspace was not exported: %1").arg(reason));
    };
    const QString staging = dataFolder(WorkspaceArchive::kTopFolder);
    QDir stagingDir(staging);
    // Whatever an earlier export left would be packed as well, such as its skin when no skin is
    // open now.
    if (stagingDir.exists() && !stagingDir.removeRecursively())
        return failed(tr("Can't empty %1").arg(QDir::toNativeSeparators(staging)));
    const QString forms = staging + QLatin1Char('/') + WorkspaceArchive::kFormsFolder;
    const QString profiles = staging + QLatin1Char('/') + WorkspaceArchive::kFormProfileFolder;
    QString error;
    // The profile folder is made even if no profile gets into it, because the import has a result
    // of its own for an archive without that folder.
    for (const QString& folder : {staging, forms, profiles}) {
        if (!FileSafety::makeFolder(folder, false, &error))
            return failed(error);
    }

    FormProfilesLoader loader(nullptr);
    loader.loadProfiles(false);
    const ProviderFormProfile bound = loader.getProfileByLocalUid(project->bindedFormProfileId());
    // An empty binding has to be tested by itself, since the lookup can match a profile without a
    // local uid. Neither case stops the export.
    if (project->bindedFormProfileId().isEmpty() || bound.id() <= 0) {
        qWarning().noquote() << "The project's bound form profile" << project->bindedFormProfileId()
                             << "is not stored: the workspace carries no form profile";
    } else {
        const int failures = exportFormProfileWithRefs(bound.id(), profiles);
        if (failures != 0)
            return failed(tr("the form profile was not exported whole. %1").arg(profileExchangeError));
    }

    if (!copyFolderRecursively(project->projectDir(), forms))
        return failed(
            tr("the project folder %1 was not copied").arg(QDir::toNativeSeparators(project->projectDir())));
    if (TerminalTheme* theme = session->currentTheme()) {
        const QString skin = staging + QLatin1Char('/') + WorkspaceArchive::kSkinFolder;
        QString skinFolder = theme->path();
        // Takes off each trailing separator of either kind, so skins/12// becomes skins/12.
        while (skinFolder.endsWith(QLatin1Char('/')) || skinFolder.endsWith(QLatin1Char('\\')))
            skinFolder.chop(1);
        if (!FileSafety::makeFolder(skin, false, &error))
            return failed(error);
        if (!copyFolderRecursively(skinFolder, skin))
            return failed(tr("the skin folder %1 was not copied").arg(QDir::toNativeSeparators(skinFolder)));
    }

    // The dialog may return the name as it was typed, without the suffix.
    if (!file.contains(WorkspaceArchive::kSuffix))
        file += WorkspaceArchive::kSuffix;
    if (!WorkspaceArchive::pack(staging, file, &error))
        return failed(error);
    Prompt::information(this, tr("Complete"), tr("Current workspace was exported"));
}

void MainWindow::on_actImportWorkspace_triggered()
{
    const QString file
        = Prompt::openFileName(this, tr("Open workspace file"), UserCacheSettings().lastUserSelectExportDir(),
                               tr("Workspace files") + QStringLiteral("(*.pmwrk)"));
    // A cancelled dialog gives an empty path, which importWorkspaceFromFile() turns away.
    importWorkspaceFromFile(file);
}

// Serves the menu command and the preloaded workspace alike. What the import delivered is taken
// over before its result is looked at, so a workspace with a project but no skin file can still
// open the project, and the message about what is lacking follows.
void MainWindow::importWorkspaceFromFile(QString path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    const QString target
        = Prompt::existingDirectory(this, tr("Open catalog for save import forms and skin"), QString(),
                                    QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    if (target.isEmpty())
        return;

    WorkspaceImport import(dataFolder(QStringLiteral("workSpaceImport")));
    const WorkspaceImport::Result result = import.run(path, target);
    // Asked separately from the result: profiles may already be stored when a later step fails.
    if (import.profilesImported())
        reloadFormProfilesView();
    if (!import.projectFile().isEmpty()) {
        UserCacheSettings().setLastUserSelectProjectDir(import.projectFile());
        openProject(import.projectFile());
    }
    if (!import.skinFile().isEmpty())
        openTheme(import.skinFile());

    // With no default label a compiler can warn when a new result is not handled here.
    switch (result) {
    case WorkspaceImport::Result::Imported:
    case WorkspaceImport::Result::ArchiveUnreadable:  // logged with "ZIP ERROR"
        break;
    case WorkspaceImport::Result::NoTopFolder:
        Prompt::warning(this, tr("Warning"), tr("Export workspace error. Cant read temp folder"));
        break;
    case WorkspaceImport::Result::NoFormsFolder:
    case WorkspaceImport::Result::NoFormProfileFolder:
        Prompt::warning(this, tr("Warning"), tr("Export workspace error. Cant read temp forms folder"));
        break;
    case WorkspaceImport::Result::NoProjectFile:
        Prompt::information(this, tr("Warning"),
                            tr("In imported project skip pmfpro file. This version of project files old."));
        break;
    case WorkspaceImport::Result::NoSkinFile:
        Prompt::information(this, tr("Warning"),
                            tr("In imported skin skip qrc file. This version of skin files old."));
        break;
    case WorkspaceImport::Result::TargetOccupied:
        Prompt::warning(this, tr("Warning"), import.errorString());
        break;
    case WorkspaceImport::Result::CopyFailed:
        Prompt::warning(this, tr("Warning"),
                        tr("The workspace was not imported: %1").arg(import.errorString()));
        break;
    }
}

// Offers the preloaded workspace when no provider group with an id of 0 or more is found.
void MainWindow::checkNeedPreloadedWorkspace()
{
    QMap<qint64, ProvidersGroup> groups;
    ProvidersLoader providers(nullptr);
    // An empty table and a failed query both leave the map empty.
    providers.providerGroupssByFilter(groups, QStringLiteral(" id >=0"));
    if (groups.isEmpty())
        offerPreloadedWorkspace();
}

void MainWindow::offerPreloadedWorkspace()
{
    const QString folder = preloadedWorkspaceFolder();
    const QStringList found
        = QDir(folder).entryList(QStringList{QStringLiteral("*.pmwrk")}, QDir::Files, QDir::NoSort);
    if (found.isEmpty())
        return;
    if (Prompt::question(this, tr("Warning"), tr("Found preloaded workspace. Use it %1?").arg(found.first()),
                         QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // The import has to wait for the box data, so only the path is kept here;
    // importPreloadedWorkspaceIfNeed() picks it up.
    pendingPreloadedWorkspace = folder + QLatin1Char('/') + found.first();
    startBoxDataDownload();
}

void MainWindow::importPreloadedWorkspaceIfNeed()
{
    if (pendingPreloadedWorkspace.isEmpty())
        return;
    const QString path = pendingPreloadedWorkspace;
    // Cleared before the import, which opens dialogs: these let further events run, and a second
    // call would otherwise find the path and import again. The local copy keeps the path for this
    // call.
    pendingPreloadedWorkspace.clear();
    importWorkspaceFromFile(path);
}
