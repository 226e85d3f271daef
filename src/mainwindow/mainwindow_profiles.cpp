// The main window's form profiles panel and the export, import and send of form profiles.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "appfolders.h"
#include "filesafety.h"
#include "formprofileeditdialog.h"
#include "formprofileexchange.h"
#include "formprofileslistdialog.h"
#include "formprofilesloader.h"
#include "formprofilesview.h"
#include "formproject.h"
#include "formtestcontroller.h"
#include "formviewer.h"
#include "inputsummwidgetcontroller.h"
#include "mainwindowrootops.h"
#include "previewresolutiondialog.h"
#include "prompt.h"
#include "sessionmanager.h"
#include "structuretree.h"
#include "usercachesettings.h"
#include "widgeteditor.h"
#include "widgetnames.h"

#include <QContextMenuEvent>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace {

// With DontResolveSymlinks a folder picked through a link comes back under the link's own path, so
// the remembered folder is the one the user saw.
constexpr QFileDialog::Options kFolderDialogOptions
    = QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks;

// The folder of an export or import, starting in the last one chosen, which it becomes;
// empty when the user cancelled.
QString chooseExchangeFolder(QWidget* parent, const QString& title)
{
    // A cancelled dialog leaves the remembered folder as it was. The path is stored as the dialog
    // gave it, while callers get forward slashes: on Windows "D:\out\p1" becomes "D:/out/p1". An
    // empty path stays empty, which is what callers test for.
    UserCacheSettings cache;
    const QString chosen
        = Prompt::existingDirectory(parent, title, cache.lastUserSelectExportDir(), kFolderDialogOptions);
    if (!chosen.isEmpty())
        cache.setLastUserSelectExportDir(chosen);
    return QDir::fromNativeSeparators(chosen);
}

// The preview size from the resolution dialog; false when it was not accepted.
bool choosePreviewSize(int& width, int& height, bool& windowed)
{
    // When the dialog is not accepted, the caller's three variables keep their values, so they
    // count only after a true result.
    PreviewResolutionDialog dialog(nullptr);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    windowed = dialog.selectedResolution(width, height);
    return true;
}

// A new top-level preview viewer that tells the session while it is shown.
FormViewer* newPreviewViewer(SessionManager* session, QObject* context)
{
    // The viewer has no parent, so the window does not own it as a child. Whoever asks for one
    // keeps it in a QPointer and deletes it before making the next. The context object bounds the
    // connection: once it is destroyed, the lambda is no longer called.
    auto* viewer = new FormViewer(session, false, nullptr);
    QObject::connect(viewer, &FormViewer::formViewerActive, context,
                     [](bool active) { mainWindowRootOps()->setIsFormViewerRun(active); });
    return viewer;
}

void showPreviewViewer(FormViewer* viewer, int width, int height, bool windowed)
{
    // The size is handed over before the viewer appears, in full screen mode too.
    viewer->setScreenWidth(width);
    viewer->setScreenHeight(height);
    if (windowed)
        viewer->show();
    else
        viewer->showFullScreen();
}

// The end of an export or import: the warning with the count and the last reason, or the
// completion box.
void reportExchange(QWidget* parent, int failures, const QString& incomplete, const QString& reason,
                    const QString& complete)
{
    // Any count of 0 or less ends in the completion box, so a caller with a negative result must
    // not come here. The count fills %1 and the reason %2. The reason goes in last, so a percent
    // sign inside it is not taken for a placeholder.
    if (failures > 0)
        Prompt::warning(parent, MainWindow::tr("Warning"), incomplete.arg(failures).arg(reason));
    else
        Prompt::information(parent, MainWindow::tr("Complete"), complete);
}

}  // namespace

// ---- the panel ----

qint64 MainWindow::selectedFormProfileId() const
{
    return ui->formProfileTreeWidget->selectedProfileId();
}

bool MainWindow::takeFormProfileSelection()
{
    // The preview starts from the selected profile; -1 while none is selected.
    const qint64 id = selectedFormProfileId();
    // The value lives outside this class and outlasts the call. With 17 selected it becomes 17 and
    // the result is true; with 0 or -1 it becomes -1 and the result is false.
    previewFormProfileId = id > 0 ? id : -1;
    return id > 0;
}

// The names of these slots follow Qt's on_object_signal pattern, by which connectSlotsByName ties
// them to the form's actions and buttons. Renaming an object in the form without its slot still
// compiles, but that automatic connection is lost.
void MainWindow::on_actFormProfilesRefrash_triggered()
{
    reloadFormProfilesView();
}

void MainWindow::on_tbProfilesTreeRefresh_clicked()
{
    reloadFormProfilesView();
}

// More than a matter of visibility: this also stores the selected id for the next preview, so it
// has to run when the selection changes.
void MainWindow::checkProfilesTreeToolButtons()
{
    const bool selected = takeFormProfileSelection();
    ui->tbProfilesTreePreview->setVisible(selected);
    ui->tbProfilesTreeEdit->setVisible(selected);
}

// The selection is stored and the actions are shown or hidden before the menu opens, because exec
// blocks until the menu closes. Without an event the actions are still updated, but no menu
// appears.
void MainWindow::showFormProfilesContextMenu(QContextMenuEvent* event)
{
    const bool selected = takeFormProfileSelection();
    ui->actFormProfilePreview->setVisible(selected);
    ui->actEditFormProfile->setVisible(selected);
    ui->actFormProfilesExport->setVisible(selected);
    if (event && profilesContextMenu)
        profilesContextMenu->exec(event->globalPos());
}

// ---- previews ----

void MainWindow::on_actFormProfilePreview_triggered()
{
    // No id is passed on: the preview relies on previewFormProfileId, which must have been stored
    // before this command runs.
    int width = 0;
    int height = 0;
    bool windowed = false;
    if (choosePreviewSize(width, height, windowed))
        startProfilePreview(width, height, windowed);
}

void MainWindow::on_tbProfilesTreePreview_clicked()
{
    on_actFormProfilePreview_triggered();
}

void MainWindow::startProfilePreview(int width, int height, bool windowed)
{
    // The previous preview goes first, viewer before controller, even when no project is open and
    // no new one follows. Deleting a null pointer does nothing, and each QPointer clears itself.
    delete profilePreviewViewer.data();
    delete profilePreviewController.data();
    FormProject* project = session->currentProject();
    if (!project) {
        // The preview runs the kiosk's screens of the open project.
        qWarning() << "Profile preview without an open project: nothing to show";
        return;
    }
    // Read before the preview starts, so that restoreLocaleAfterPreviewProfile can put this locale
    // back when the user closes the viewer.
    savedLocale = project->currentLocale();

    profilePreviewViewer = newPreviewViewer(session, this);
    connect(profilePreviewViewer, &FormViewer::manualClosed, this,
            &MainWindow::restoreLocaleAfterPreviewProfile);
    // Unlike the viewer, the controller is a child of the window. It gets its viewer first, and
    // loads the providers view only after that viewer has its size and is on screen.
    profilePreviewController = new FormTestController(session, this);
    profilePreviewController->setFormViewer(profilePreviewViewer);
    showPreviewViewer(profilePreviewViewer, width, height, windowed);
    profilePreviewController->loadProvidersView(false);
}

void MainWindow::previewWidgetEditor()
{
    // The editor is known only as the sender of the signal. Called directly, or from another kind
    // of object, the slot does nothing.
    auto* editor = qobject_cast<WidgetEditor*>(sender());
    if (!editor)
        return;
    int width = 0;
    int height = 0;
    bool windowed = false;
    if (!choosePreviewSize(width, height, windowed))
        return;

    // An editor tied to a profile previews that whole profile, through the same path as the panel.
    // With an id of 0 or less, just the single form is shown below.
    if (editor->formProfileId() > 0) {
        previewFormProfileId = editor->formProfileId();
        startProfilePreview(width, height, windowed);
        return;
    }

    delete formPreviewViewer.data();
    // The old controller is destroyed once control returns to the event loop, and its QPointer
    // then turns null. A preview that needs no controller therefore leaves none behind.
    if (formPreviewController)
        formPreviewController->deleteLater();
    formPreviewViewer = newPreviewViewer(session, this);
    showPreviewViewer(formPreviewViewer, width, height, windowed);
    // One name serves twice: the form is loaded under it, and its widgets controller is fetched by
    // it afterwards. The two uses must match.
    const QString screen = QStringLiteral("preview");
    formPreviewViewer->loadFromMap(editor->formMap(), screen);
    // Only the file name is compared, so the folder of the form does not matter. This form gets a
    // controller of its own; others are displayed without one.
    if (QFileInfo(editor->fileName()).fileName() == WidgetNames::inputSummViewFileName()) {
        auto* controller = new InputSummWidgetController(session, this);
        controller->setUi(formPreviewViewer->widgetsController(screen));
        formPreviewController = controller;
    }
}

void MainWindow::restoreLocaleAfterPreviewProfile()
{
    // An empty savedLocale means there is nothing to restore, and a project closed in the meantime
    // is skipped. The value is cleared in either case, so a second close signal does not set the
    // locale again.
    if (!savedLocale.isEmpty() && session->currentProject())
        session->currentProject()->setCurrentLocale(savedLocale);
    savedLocale.clear();
}

// ---- profiles ----

void MainWindow::on_actEditFormProfile_triggered()
{
    showFormProfileEditDialog(selectedFormProfileId());
}

void MainWindow::on_tbProfilesTreeEdit_clicked()
{
    on_actEditFormProfile_triggered();
}

void MainWindow::showFormProfileEditDialog(qlonglong id)
{
    FormProfileEditDialog dialog(session, id, false, nullptr);
    dialog.exec();
    // Whatever the result: the profile and the screens bound to it may have changed.
    reloadFormProfilesView();
    ui->wgStructureTree->reloadStructureTree(true);
}

void MainWindow::on_actCreateFormProfile_triggered()
{
    // The answer is the button's position in this list, counted from 0: 1 creates a root profile,
    // 2 a custom group, and anything else ends the command. Reordering the buttons would change
    // what gets created.
    const int answer = Prompt::choice(nullptr, QMessageBox::Question, tr("Warning"),
                                      tr("Select object kind what you want to create"),
                                      {{tr("Cancel\n"), QMessageBox::RejectRole},
                                       {tr("Root\nprofile"), QMessageBox::YesRole},
                                       {tr("Custom\ngroup"), QMessageBox::NoRole}});
    qDebug() << "Create form profile answer:" << answer;
    if (answer != 1 && answer != 2)
        return;
    FormProfilesLoader loader(nullptr);
    if (!loader.createNewProfileOrGroup(answer == 1)) {
        // The store has logged the database's own error.
        Prompt::warning(nullptr, tr("Error"), tr("Error inserting to local database"));
        return;
    }
    reloadFormProfilesView();
    Prompt::information(
        nullptr, tr("Complete"),
        tr("%1 to loacal database")
            .arg(answer == 1 ? tr("New root profile inserted") : tr("New custom group inserted")));
}

void MainWindow::on_tbProfilesTreeAdd_clicked()
{
    on_actCreateFormProfile_triggered();
}

void MainWindow::on_actFormProfilesEditor_triggered()
{
    FormProfilesListDialog dialog(session, false, nullptr);
    dialog.exec();
    ui->wgStructureTree->reloadStructureTree(true);
}

// ---- export, import and send ----

int MainWindow::exportFormProfileWithRefs(qint64 profileId, const QString& folder)
{
    // The result has three meanings: 0 is a full export, a positive number counts failures, and -1
    // says the idRefs file could not be created. For -1 the user has already been warned here, so
    // the caller should stay silent.
    FormProfileExchange exchange;
    exchange.exportWithRefs(profileId, folder);
    profileExchangeError = exchange.errorString();
    if (exchange.idRefsFailed()) {
        Prompt::warning(this, tr("Warning"), tr("Can't create idRefs file!. Aborting"));
        return -1;
    }
    return exchange.failures();
}

void MainWindow::exportFormProfile(qint64 profileId, const QString& folder, QMap<qint64, QString>& idRefs)
{
    // No count is returned, so a caller learns of a failure only from profileExchangeError, which
    // the next exchange overwrites.
    FormProfileExchange exchange;
    exchange.exportProfile(profileId, folder, idRefs);
    profileExchangeError = exchange.errorString();
}

int MainWindow::importFormProfilesFromDir(const QString& folder)
{
    // The view is reloaded whatever the count, since some profiles may have been stored before or
    // after one that failed.
    FormProfileExchange exchange;
    exchange.importFromDir(folder);
    profileExchangeError = exchange.errorString();
    reloadFormProfilesView();
    return exchange.failures();
}

void MainWindow::importFormProfileFile(const QString& folder, const QString& fileName)
{
    // Unlike the folder import, this leaves the view as it is; a caller that wants the new profile
    // shown must reload it.
    FormProfileExchange exchange;
    exchange.importFile(folder, fileName);
    profileExchangeError = exchange.errorString();
}

void MainWindow::on_actFormProfilesExport_triggered()
{
    exportSelectedFormProfile(selectedFormProfileId());
}

void MainWindow::exportSelectedFormProfile(qint64 profileId)
{
    if (profileId <= 0)
        return;
    const QString folder = chooseExchangeFolder(this, tr("Open catalog for export form profile"));
    if (folder.isEmpty())
        return;
    QString error;
    // The export starts only once the folder is there. If it cannot be made, the user sees the
    // reason and no profile is exported, though the folder is already remembered for the next
    // dialog.
    if (!FileSafety::makeFolder(folder, false, &error)) {
        Prompt::warning(this, tr("Warning"), error);
        return;
    }
    // With 2 the user reads that 2 files were not written, plus the last reason; with 0, that the
    // export is complete. A -1 is left out because its warning has already been shown.
    const int failures = exportFormProfileWithRefs(profileId, folder);
    if (failures >= 0)
        reportExchange(this, failures, tr("Export form profile incomplete: %1 file(s) not written. %2"),
                       profileExchangeError, tr("Export form profile complete"));
}

void MainWindow::on_actImportFormProfile_triggered()
{
    const QString folder = chooseExchangeFolder(this, tr("Open import catalog"));
    if (folder.isEmpty())
        return;
    const int failures = importFormProfilesFromDir(folder);
    reloadFormProfilesView();
    reportExchange(this, failures, tr("Import form profile incomplete: %1 profile(s) not imported. %2"),
                   profileExchangeError, tr("Import form profile complete"));
}

void MainWindow::on_actSendFormProfiles_triggered()
{
    FormProfileExchange exchange;
    QString package;
    const QString folder = QDir::fromNativeSeparators(AppFolders::subFolder(QStringLiteral("sendFiles")));
    // The package path is used only for Ready. There is no default branch, so a result added to
    // the enum would pass without any message until it gets a case here.
    switch (exchange.prepareSend(folder, &package)) {
    case FormProfileExchange::SendResult::Ready:
        sendPrepearedZip(package, SendFormProfile);
        break;
    case FormProfileExchange::SendResult::NothingEdited:
        Prompt::information(this, tr("Information"), tr("No edited profiles for sending"));
        break;
    case FormProfileExchange::SendResult::Failed:
        // A failure of the zip kit is logged only; a profile file that could not be
        // written is reported.
        if (exchange.failures() > 0)
            Prompt::warning(this, tr("Warning"),
                            tr("The form profiles were not sent: %1").arg(exchange.errorString()));
        break;
    }
}

void MainWindow::on_actionSend_form_profiles_triggered()
{
    on_actSendFormProfiles_triggered();
}

void MainWindow::on_tbProfilesTreeUpload_clicked()
{
    on_actSendFormProfiles_triggered();
}
