// The main window's server exchange: downloads of box data, projects, skins and the
// server files a project refers to, and the sending of packages and dealer files.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "serverfileitem.h"

void MainWindow::on_actionLoadFromServer_triggered()
{ }

void MainWindow::on_actReloadAllProvidersAndProfiles_triggered()
{ }

void MainWindow::on_actLoadFormProjectFromServer_triggered()
{ }

void MainWindow::on_actLoadThemeFromServer_triggered()
{ }

void MainWindow::startBoxDataDownload()
{ }

void MainWindow::downloadFormProjectAndSkins()
{ }

void MainWindow::processFromAndSkinsDownlading()
{ }

void MainWindow::downloadServerFileFormQueue()
{ }

void MainWindow::processDownloadedServerFileDescriptor(QString path)
{
    // The path is not read, so the file it names is neither opened nor removed here.
    Q_UNUSED(path)
}

void MainWindow::processDownloadedFileDescriptor(QString path)
{
    Q_UNUSED(path)
}

void MainWindow::on_actBuildAndSendProject_triggered()
{ }

void MainWindow::on_actBuildAndSendTheme_triggered()
{ }

void MainWindow::on_actBuildAndSendAll_triggered()
{ }

void MainWindow::on_actSendDealerFiles_triggered()
{ }

void MainWindow::uploadDealerServerFilesHandler()
{ }

void MainWindow::startDealerFilesUpload(const QList<ServerFileItem>& files)
{
    // The list is neither kept nor changed, so it has to live only as long as the call.
    Q_UNUSED(files)
}

void MainWindow::sendNotUploadedDealerFiles()
{ }

QString MainWindow::prepareSendBuildZip(bool isProject, BoxFileDescriptor descriptor)
{
    // The result is a null QString for a project and a skin alike; isEmpty() is true for it, so a
    // caller has to test the result before using it as a path.
    Q_UNUSED(isProject)
    Q_UNUSED(descriptor)
    return QString();
}

void MainWindow::sendPrepearedZip(QString path, MainWindow::SendDataType type)
{
    // The type is not read, so each SendDataType value has the same effect.
    Q_UNUSED(path)
    Q_UNUSED(type)
}

void MainWindow::closeStatusWindow()
{ }
