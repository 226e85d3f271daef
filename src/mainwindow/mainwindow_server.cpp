// The main window's server exchange: downloads of box data, projects, skins and the
// server files a project refers to, and the sending of packages and dealer files.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "appfolders.h"
#include "appsession.h"
#include "boxdataloader.h"
#include "designersettings.h"
#include "filedescriptornamerefs.h"
#include "filesafety.h"
#include "formproject.h"
#include "imagesloader.h"
#include "mainwindowrootops.h"
#include "prompt.h"
#include "providersloader.h"
#include "selectboxdescriptoritem.h"
#include "sendpackagebuilder.h"
#include "serverfileitem.h"
#include "serverfilescontainer.h"
#include "sessionmanager.h"
#include "statuswidget.h"
#include "terminaltheme.h"
#include "usercachesettings.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The file that every package and referenced server file is downloaded to in turn.
QString downloadFileName()
{
    return QDir::fromNativeSeparators(AppFolders::subFolder(QStringLiteral("lastRecvFile")));
}

bool isOffline()
{
    return AppSession::currentSession().isOffline();
}

}  // namespace

StatusWidget* MainWindow::statusWindow() const
{
    return statusWidget;
}

// Deleting the widget also ends the signal connections made to it, so nothing has to be
// disconnected. The member is not set to null here, yet loaderBusy() tests it later, so it has to
// be a guarded pointer that turns null by itself. With no window open the delete does nothing.
void MainWindow::closeStatusWindow()
{
    delete statusWidget.data();
}

// Replaces the window that is open, so that messages reach a single status window. Messages of
// roads are shown in either case; followLoader adds those of boxDataLoader and is false where the
// files come through other loaders, which the caller connects itself.
void MainWindow::openStatusWindow(const QString& title, bool followLoader)
{
    closeStatusWindow();
    statusWidget = new StatusWidget(title, nullptr);
    connect(roads, &ServerRoads::message, statusWidget, &StatusWidget::addMessage);
    connect(roads, &ServerRoads::additionalStatus, statusWidget, &StatusWidget::additionalStatus);
    if (followLoader && boxDataLoader) {
        connect(boxDataLoader, &BoxDataLoader::processDescription, statusWidget, &StatusWidget::addMessage);
        connect(boxDataLoader, &BoxDataLoader::processAdditionalDescription, statusWidget,
                &StatusWidget::additionalStatus);
    }
    statusWidget->show();
}

bool MainWindow::refuseOffline()
{
    if (!isOffline())
        return false;
    Prompt::warning(this, tr("Warning"), tr("You not logined to server. Login first"));
    return true;
}

// False also covers a missing loader, so callers still have to test boxDataLoader before they use
// it. During a run its status window is brought up again.
bool MainWindow::loaderBusy()
{
    if (!boxDataLoader || !boxDataLoader->isBusy())
        return false;
    if (statusWidget)
        statusWidget->show();
    return true;
}

// ---- downloads ----

void MainWindow::on_actionLoadFromServer_triggered()
{
    startBoxDataDownload();
}

// The order of the checks decides what the user sees: a run already going on shows its window
// again, and only without one does the offline warning come up.
void MainWindow::startBoxDataDownload()
{
    if (loaderBusy())
        return;
    if (refuseOffline())
        return;
    if (!boxDataLoader)
        return;
    openStatusWindow(tr("Download status"), true);
    statusWidget->clear();
    boxDataLoader->setServerFilesContainer(mainWindowRootOps()->serverFilesContainer());
    boxDataLoader->download();
}

// Resets the object versions of the stored providers and then takes the ordinary download path. A
// failed reset is only logged and the download still starts.
void MainWindow::on_actReloadAllProvidersAndProfiles_triggered()
{
    if (Prompt::question(this, tr("Warning"), tr("Reload all providers from server?"),
                         QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    {
        ProvidersLoader providers(nullptr);
        if (!providers.resetProvidersObjVersion())
            qWarning() << "The object versions of the stored providers could not be reset";
    }
    startBoxDataDownload();
}

void MainWindow::on_actLoadFormProjectFromServer_triggered()
{
    // The action has to be set before the lists are requested: the same request serves loading and
    // sending, projects and skins, and carries no sign of which command asked for it.
    roads->setAction(LoadProject);
    downloadFormProjectAndSkins();
}

void MainWindow::on_actLoadThemeFromServer_triggered()
{
    roads->setAction(LoadSkin);
    downloadFormProjectAndSkins();
}

// Fetches the server's lists of projects and skins, not the packages themselves. Later steps read
// formProjects() and formSkins() from the same loader, so the lists must have arrived before a
// selection dialog is opened. A busy loader is reported with a warning here, unlike in
// startBoxDataDownload().
void MainWindow::downloadFormProjectAndSkins()
{
    if (refuseOffline())
        return;
    if (!boxDataLoader)
        return;
    if (boxDataLoader->isBusy()) {
        Prompt::warning(this, tr("Warning"), tr("Server data manager is busy"));
        return;
    }
    openStatusWindow(tr("Send state"), true);
    boxDataLoader->downloadFormProjectsAndSkins();
}

void MainWindow::processFromAndSkinsDownlading()
{
    roads->listsArrived();
}

// Second stage of a server download: the user picks an entry from the lists fetched before, roads
// takes the choice, and the package goes to the shared download file. A cancelled dialog or a
// refused choice ends the method before a new status window is opened.
void MainWindow::downloadChosenServerEntry(bool isProject)
{
    if (!boxDataLoader)
        return;
    closeStatusWindow();
    const QMap<qint64, BoxFileDescriptor> choices
        = isProject ? boxDataLoader->formProjects() : boxDataLoader->formSkins();
    SelectBoxDescriptorItem dialog(isProject ? tr("Select server form project to downloading")
                                             : tr("Select server theme to downloading"),
                                   choices.values(), true, nullptr);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!roads->chooseDownload(dialog.selectedDescriptor(), boxDataLoader->formProjects()))
        return;
    openStatusWindow(tr("Downloading state"), false);
    connect(fileLoader, &ImagesLoader::description, statusWidget, &StatusWidget::addMessage);
    connect(serverFileLoader, &ImagesLoader::description, statusWidget, &StatusWidget::addMessage);
    roads->startDownload(downloadFileName(), mainWindowRootOps()->serverFilesContainer());
}

void MainWindow::downloadServerFileFormQueue()
{
    roads->downloadNext();
}

void MainWindow::processDownloadedServerFileDescriptor(QString path)
{
    roads->serverFileDownloaded(path, mainWindowRootOps()->serverFilesContainer());
}

void MainWindow::processDownloadedFileDescriptor(QString path)
{
    closeStatusWindow();
    roads->packageDownloaded(path);
}

// Unpacks a downloaded package into the store folder named after its server id and opens it. Entry
// 57, for example, ends up in folder 57, so a second download of the same entry replaces the
// first. The name map gets the entry only after the unpacking succeeded, which keeps a broken
// package out of it.
void MainWindow::unpackDownloadedPackage(const QString& path, bool isProject)
{
    const BoxFileDescriptor entry = roads->downloadedEntry();
    const QString store = isProject ? DesignerSettings::storeFormsPath() : DesignerSettings::storeSkinsPath();
    if (store.isEmpty())
        return;
    // The id becomes the folder name, so an entry without a positive one is turned away before
    // anything on disk is touched.
    if (entry.id() <= 0) {
        qWarning() << "Downloaded package without a server id" << entry.id() << "is not unpacked";
        return;
    }
    // The trailing separator is needed: the name of the found file is appended directly to this
    // string further down.
    const QString folder = QDir::fromNativeSeparators(QDir::toNativeSeparators(store)
                                                      + QString::number(entry.id()) + QDir::separator());
    QString error;
    if (!FileSafety::makeFolder(store, false, &error)) {
        Prompt::warning(this, tr("Warning"), error);
        return;
    }
    // What earlier runs left cut off in the store is put right first; the package's own
    // folder is replaced (or made) by the unpacking alone.
    for (const QString& line : FileSafety::cleanUpLeftovers(store).lines())
        qWarning().noquote() << line;
    FormProject unpacker(session, nullptr);
    const bool unpacked = isProject ? unpacker.extract(path, folder) : unpacker.extractTheme(path, folder);
    if (!unpacked) {
        Prompt::warning(this, tr("Warning"),
                        tr("The downloaded package could not be unpacked: %1").arg(unpacker.errorString()));
        return;
    }
    FileDescriptorNameRefs refs(nullptr);
    // A name map that can't be saved does not stop the opening, because the package itself is
    // already in place.
    if (!refs.addDescriptor(entry))
        qWarning().noquote() << "The store's name map was not saved:" << refs.errorString();

    // Entries come sorted by name, so with several matches the first by name is opened. With no
    // match the unpacked files stay in the store and nothing is opened.
    const QStringList found = QDir(folder).entryList(
        QStringList{isProject ? QStringLiteral("*.pmfpro") : QStringLiteral("*.qrc")}, QDir::Files);
    if (found.isEmpty()) {
        Prompt::information(
            this, tr("Warning"),
            isProject ? tr("In downloaded project skip pmfpro file. This version of project files old.")
                      : tr("In downloaded theme skip .qrc file. This version of theme old."));
        return;
    }
    const QString file = folder + found.first();
    if (isProject) {
        UserCacheSettings().setLastUserSelectProjectDir(file);
        openProject(file);
    } else {
        UserCacheSettings().setLastOpenDialogTheme(file);
        openTheme(file);
    }
}

// ---- sending ----

void MainWindow::on_actBuildAndSendProject_triggered()
{
    // Nothing is built at this point. The lists come first because sendToChosenServerEntry() lets
    // the user pick the server entry to overwrite from them.
    roads->setAction(SendProject);
    downloadFormProjectAndSkins();
}

void MainWindow::on_actBuildAndSendTheme_triggered()
{
    roads->setAction(SendSkin);
    downloadFormProjectAndSkins();
}

void MainWindow::on_actBuildAndSendAll_triggered()
{ }

// Sending differs by kind. A skin is built and sent at once. A project goes in two stages: the
// server files it refers to are uploaded first, and uploadDealerServerFilesHandler() then builds
// and sends the package.
void MainWindow::sendToChosenServerEntry()
{
    FormProject* project = session->currentProject();
    if (!project && !session->currentTheme())
        return;
    if (!boxDataLoader)
        return;
    closeStatusWindow();

    if (roads->sendsProject()) {
        SelectBoxDescriptorItem dialog(tr("Select server form project to rewrite it"),
                                       boxDataLoader->formProjects().values(), false, nullptr);
        if (dialog.exec() == QDialog::Accepted) {
            // The choice is handed to roads because the package is built after this method has
            // returned, when the dealer files are through.
            roads->chooseSendEntry(dialog.selectedDescriptor());
            ServerFilesContainer* mirror = mainWindowRootOps()->serverFilesContainer();
            if (project && mirror)
                startDealerFilesUpload(ServerRoads::filesToUpload(project->serverFileReferences(), mirror));
        }
    }
    if (roads->sendsSkin()) {
        SelectBoxDescriptorItem dialog(tr("Select server skin to rewrite it"),
                                       boxDataLoader->formSkins().values(), false, nullptr);
        if (dialog.exec() != QDialog::Accepted)
            return;
        sendBuiltPackage(false, dialog.selectedDescriptor());
    }
}

// Shared by the sending of a project and the separate upload of dealer files. An empty list is
// passed on as it is; sendNotUploadedDealerFiles() filters that case out itself.
void MainWindow::startDealerFilesUpload(const QList<ServerFileItem>& files)
{
    ServerFilesContainer* mirror = mainWindowRootOps()->serverFilesContainer();
    if (!mirror)
        return;
    if (refuseOffline())
        return;
    if (!boxDataLoader)
        return;
    if (boxDataLoader->isBusy()) {
        Prompt::warning(this, tr("Warning"), tr("Error!!! Upload service is busy."));
        // The result is of no interest here; the call brings the status window of the running
        // exchange back into view.
        loaderBusy();
        return;
    }
    openStatusWindow(tr("Send state"), true);
    boxDataLoader->setServerFilesContainer(mirror);
    boxDataLoader->sendDealerFiles(files);
}

void MainWindow::sendNotUploadedDealerFiles()
{
    ServerFilesContainer* mirror = mainWindowRootOps()->serverFilesContainer();
    const QList<ServerFileItem> items = mirror ? mirror->unsyncedItems() : QList<ServerFileItem>();
    if (items.isEmpty()) {
        Prompt::warning(this, tr("Warning"), tr("You have no uploaded files"));
        return;
    }
    startDealerFilesUpload(items);
}

void MainWindow::on_actSendDealerFiles_triggered()
{
    // Roads is told before the upload starts, because uploadDealerServerFilesHandler() asks it
    // whether a project package is to follow.
    roads->sendDealerFilesAlone();
    sendNotUploadedDealerFiles();
}

// Second stage of sending a project. An upload of dealer files alone needs no package after it,
// and roads tells the two cases apart.
void MainWindow::uploadDealerServerFilesHandler()
{
    if (!roads->projectFollowsDealerFiles())
        return;
    sendBuiltPackage(true, roads->pendingProject());
}

// An empty path is the sign of failure, not the error text: with no open project or skin
// prepareSendBuildZip() returns before it sets the error, and the message then has just its first
// line.
void MainWindow::sendBuiltPackage(bool isProject, const BoxFileDescriptor& descriptor)
{
    QString error;
    const QString path = prepareSendBuildZip(isProject, descriptor, &error);
    if (path.isEmpty()) {
        QString text = tr("Can't create send file. Aborting");
        if (!error.isEmpty())
            text += QLatin1Char('\n') + error;
        Prompt::warning(this, tr("Warning"), text);
        return;
    }
    sendPrepearedZip(path, isProject ? SendTerminalForms : SendTerminalSkin);
}

QString MainWindow::prepareSendBuildZip(bool isProject, BoxFileDescriptor descriptor, QString* error)
{
    if (isProject ? !session->currentProject() : !session->currentTheme())
        return QString();
    updatePreviewImages();
    // The editors may have been reopened: the current objects are taken again.
    SendPackageBuilder builder(BoxDataLoader::sendBuildDir());
    FormProject* project = session->currentProject();
    const QString archive = isProject ? (project ? builder.buildProject(*project, descriptor) : QString())
                                      : builder.buildSkin(session, descriptor);
    if (error)
        *error = builder.errorString();
    return archive;
}

// Last step of sending a built package. The whole file is read into memory and closed again, and
// the type then picks the loader method that sends the bytes.
void MainWindow::sendPrepearedZip(QString path, MainWindow::SendDataType type)
{
    if (refuseOffline())
        return;
    QByteArray bytes;
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return;
        bytes = file.readAll();
    }
    // The missing loader is tested first, since loaderBusy() answers false for it.
    if (!boxDataLoader || loaderBusy())
        return;
    openStatusWindow(tr("Send state"), true);
    const AppSession current = AppSession::currentSession();
    qDebug() << "SEND PREPEARED ZIP - LOGIN WITH:" << current.dealerId() << current.userName();
    statusWidget->clear();
    switch (type) {
    case SendFormProfile:
        boxDataLoader->sendFormProfile(bytes);
        break;
    case SendTerminalForms:
        boxDataLoader->sendTerminalForms(bytes);
        break;
    case SendTerminalSkin:
        boxDataLoader->sendTerminalSkin(bytes);
        break;
    }
}
