// The main window's workspace export and import, and the preloaded example workspace.

#include "mainwindow.h"
#include "ui_mainwindow.h"

void MainWindow::on_actExportWorkspace_triggered()
{ }

void MainWindow::on_actImportWorkspace_triggered()
{ }

void MainWindow::importWorkspaceFromFile(QString path)
{
    Q_UNUSED(path)
}

void MainWindow::checkNeedPreloadedWorkspace()
{ }

void MainWindow::offerPreloadedWorkspace()
{ }

void MainWindow::importPreloadedWorkspaceIfNeed()
{ }
