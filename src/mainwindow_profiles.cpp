// The main window's form profiles panel and the export, import and send of form profiles.

#include "mainwindow.h"
#include "ui_mainwindow.h"

// Slots named in the pattern on_object_signal are connected by name when the form's setupUi runs
// connectSlotsByName, so renaming either the action or this method parts the two without a compile
// error.
void MainWindow::on_actFormProfilePreview_triggered()
{ }

void MainWindow::on_tbProfilesTreePreview_clicked()
{ }

void MainWindow::on_actEditFormProfile_triggered()
{ }

void MainWindow::on_tbProfilesTreeEdit_clicked()
{ }

void MainWindow::on_actFormProfilesRefrash_triggered()
{ }

void MainWindow::on_tbProfilesTreeRefresh_clicked()
{ }

void MainWindow::on_actCreateFormProfile_triggered()
{ }

void MainWindow::on_tbProfilesTreeAdd_clicked()
{ }

void MainWindow::on_actFormProfilesEditor_triggered()
{ }

void MainWindow::showFormProfilesContextMenu(QContextMenuEvent* event)
{
    // The event is neither accepted nor ignored here, so its accepted flag stays as the caller
    // left it.
    Q_UNUSED(event)
}

void MainWindow::checkProfilesTreeToolButtons()
{ }

void MainWindow::showFormProfileEditDialog(qlonglong id)
{
    Q_UNUSED(id)
}

void MainWindow::previewWidgetEditor()
{ }

void MainWindow::restoreLocaleAfterPreviewProfile()
{ }

void MainWindow::on_actFormProfilesExport_triggered()
{ }

void MainWindow::on_actImportFormProfile_triggered()
{ }

void MainWindow::on_actSendFormProfiles_triggered()
{ }

void MainWindow::on_actionSend_form_profiles_triggered()
{ }

void MainWindow::on_tbProfilesTreeUpload_clicked()
{ }

void MainWindow::exportFormProfileWithRefs(qint64 profileId, const QString& folder)
{
    // Neither argument is read, and nothing is written to the folder.
    Q_UNUSED(profileId)
    Q_UNUSED(folder)
}

void MainWindow::exportFormProfile(qint64 profileId, const QString& folder, QMap<qint64, QString>& idRefs)
{
    // idRefs is a non-const reference, yet no entry is added: the caller's map comes back just as
    // it was passed in.
    Q_UNUSED(profileId)
    Q_UNUSED(folder)
    Q_UNUSED(idRefs)
}

void MainWindow::importFormProfilesFromDir(const QString& folder)
{
    Q_UNUSED(folder)
}

void MainWindow::importFormProfileFile(const QString& folder, const QString& fileName)
{
    Q_UNUSED(folder)
    Q_UNUSED(fileName)
}
