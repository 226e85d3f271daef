/*
 * Lists the sound files of the mirror of server files and lets the user add, remove, play or pick
 * one. The mirror is asked for again at each action through one source shared by all the dialogs.
 * Each row carries the uid, id and type of its file as item data, and the slots work from these
 * and not from the shown text. Adding or removing changes the mirror first and then rebuilds the
 * list with reloadFiles(). In pick mode the caller reads selectedUid() after the dialog is
 * accepted.
 */
#include "serverfilesdialog.h"

#include "formproject.h"
#include "kioskwidgetutils.h"
#include "lineeditdialog.h"
#include "prompt.h"
#include "resourcefiles.h"
#include "serverfilescontainer.h"
#include "sessionmanager.h"
#include "soundcontroller.h"
#include "transliteratefilename.h"
#include "ui_serverfilesdialog.h"

#include <QDebug>
#include <QIcon>
#include <QUuid>

PELMARK_USE_NAMESPACE

namespace {

// The function-local static is built on first use, so a source can be installed at any point of
// the program's start.
std::function<ServerFilesContainer*()>& source()
{
    static std::function<ServerFilesContainer*()> current;
    return current;
}

}  // namespace

ServerFilesContainer* ServerFilesDialog::serverFiles()
{
    return source() ? source()() : nullptr;
}

// An empty function takes the source away again: serverFiles() then returns null. A dialog that is
// already open keeps its rows until its next reload.
void ServerFilesDialog::setServerFilesSource(std::function<ServerFilesContainer*()> files)
{
    source() = std::move(files);
}

ServerFilesDialog::ServerFilesDialog(SessionManager* sessionManager, bool pick, QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::ServerFilesDialog)
    , session(sessionManager)
    , model(new QStandardItemModel(this))
    , pickMode(pick)
{
    initKioskWidgetResources();
    // setupUi() also connects the on_... slots by name, so from here on a change in the form's
    // widgets can call them.
    ui->setupUi(this);
    ui->pbSelect->setVisible(pickMode);
    connect(ui->pushButton, &QPushButton::clicked, this, &QDialog::reject);
    // The type list is filled before the slots of its signals may reload.
    {
        // The first item added to an empty combo box becomes current and emits
        // currentIndexChanged.
        const QSignalBlocker blocker(ui->cbFileType);
        ui->cbFileType->addItem(tr("Sound"), ServerFileItem::kSoundType);
    }
    currentType = ServerFileItem::kSoundType;
    ui->cbFileType->setCurrentIndex(0);
    ui->listView->setModel(model);
    ui->pbRemove->hide();
    reloadFiles();
}

ServerFilesDialog::~ServerFilesDialog()
{
    delete ui;
}

// Without a mirror the rows stay as they are, because the check comes before the clearing.
void ServerFilesDialog::reloadFiles()
{
    ServerFilesContainer* files = serverFiles();
    if (!files)
        return;
    model->clear();
    const int type = ui->cbFileType->currentData(Qt::UserRole).toInt();
    for (const ServerFileItem& file : files->itemsOfType(type)) {
        QString unit;
        const double size = files->fileSize(file, unit);
        // At most six significant digits, without trailing zeros; fileSize() fills in the unit. A
        // size of 1.5 with the unit MB reads "1.5 MB".
        const QString sizeText = QStringLiteral("%1 %2").arg(size, 0, 'g', 6).arg(unit);
        // An id of zero or less means a file not uploaded yet, such as the -1 given by
        // on_pbAdd_clicked(). The star thus marks the files that may be removed.
        const QString mark = file.id() <= 0 ? QStringLiteral("*") : QString();
        // One arg() call fills all three places in a single pass, so a "%2" inside a description
        // stays as text.
        auto* item = new QStandardItem(QStringLiteral("%1%2\t%3").arg(file.descr(), mark, sizeText));
        if (file.type() == ServerFileItem::kSoundType)
            item->setIcon(QIcon(QStringLiteral(":/resources/Sound-on-icon.png")));
        item->setData(file.uid(), UidRole);
        item->setData(file.id(), IdRole);
        item->setData(file.type(), TypeRole);
        model->appendRow(item);
    }
}

QModelIndexList ServerFilesDialog::selectedRows() const
{
    return ui->listView->selectionModel()->selectedRows();
}

void ServerFilesDialog::on_cbFileType_currentIndexChanged(int index)
{
    currentType = ui->cbFileType->itemData(index, Qt::UserRole).toInt();
    reloadFiles();
}

// The buttons follow the whole selection and not the clicked row: Play is offered for exactly one
// sound, removal for one row or more.
void ServerFilesDialog::on_listView_clicked(const QModelIndex&)
{
    const QModelIndexList rows = selectedRows();
    ui->pbRemove->setVisible(!rows.isEmpty());
    ui->pbProcessFile->hide();
    if (rows.size() == 1 && rows.first().data(TypeRole).toInt() == ServerFileItem::kSoundType) {
        ui->pbProcessFile->setText(tr("Play"));
        ui->pbProcessFile->show();
    }
}

void ServerFilesDialog::on_pbAdd_clicked()
{
    ServerFilesContainer* files = serverFiles();
    if (!files)
        return;
    const QString chosen = Prompt::openFileName(
        this, tr("Adding sound file "), ResourceFiles::rememberedFolder(),
        tr("Sound files") + QStringLiteral("(*.mp3);;") + tr("All") + QStringLiteral("(*.*)"));
    if (chosen.isEmpty())
        return;
    LineEditDialog describe(tr("Input file description"), QString(), nullptr);
    if (describe.exec() != QDialog::Accepted)
        return;
    const QString description = describe.text();
    if (description.isEmpty()) {
        Prompt::warning(this, tr("Warning"), tr("You not input file description"));
        return;
    }
    ResourceFiles::rememberFolderOf(chosen);
    // The uid names the copy and also keys its entry in the mirror, so two sounds with the same
    // file name do not collide.
    const QString uid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The copy comes before the entry, so a failed copy leaves no entry without a file.
    if (!copyFileIntoFolder(chosen, files->soundDir(), uid))
        return;
    files->addItem(ServerFileItem::kSoundType, -1, uid, description);
    reloadFiles();
}

// Removal is all or nothing. The first pass refuses the whole selection if one file is uploaded:
// with the ids -1 and 42 neither file goes. The project's references may be touched only after
// that pass.
void ServerFilesDialog::on_pbRemove_clicked()
{
    ServerFilesContainer* files = serverFiles();
    if (!files)
        return;
    if (Prompt::question(this, tr("Confirm"), tr("Remove selected files?"),
                         QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    const QModelIndexList rows = selectedRows();
    for (const QModelIndex& row : rows) {
        if (row.data(IdRole).toLongLong() > 0) {
            Prompt::warning(this, tr("Warning"), tr("One or more file are not local. Removing impossible"));
            return;
        }
    }
    // Without a session or an open project there are no references to drop, and the files are
    // still removed.
    FormProject* project = session ? session->currentProject() : nullptr;
    QStringList uids;
    for (const QModelIndex& row : rows) {
        const QString uid = row.data(UidRole).toString();
        if (project)
            project->removeServerFileReference(uid);
        uids << uid;
    }
    if (uids.isEmpty()) {
        Prompt::warning(this, tr("Warning"), tr("No selected files available to removing"));
        return;
    }
    files->removeItems(uids);
    reloadFiles();
}

// The conditions are checked again here because the button is updated only on a click in the list,
// while the selection can also change by keyboard.
void ServerFilesDialog::on_pbProcessFile_clicked()
{
    ServerFilesContainer* files = serverFiles();
    const QModelIndexList rows = selectedRows();
    if (!files || !session || rows.size() != 1)
        return;
    if (rows.first().data(TypeRole).toInt() != ServerFileItem::kSoundType)
        return;
    const QString path = files->localFilePathByUid(rows.first().data(UidRole).toString());
    if (path.isEmpty())
        return;
    session->soundController()->playFile(path);
}

// The uid is stored only when exactly one row is selected; after a warning the dialog stays open
// and the earlier uid is kept.
void ServerFilesDialog::on_pbSelect_clicked()
{
    const QModelIndexList rows = selectedRows();
    if (rows.isEmpty()) {
        Prompt::warning(this, tr("Warning"), tr("No selected files"));
        return;
    }
    if (rows.size() > 1) {
        Prompt::warning(this, tr("Warning"), tr("You must select only one file"));
        return;
    }
    m_selectedUid = rows.first().data(UidRole).toString();
    qDebug() << "Selected server file" << m_selectedUid;
    accept();
}
