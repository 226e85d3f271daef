/*
 * Lists the subfolders of one store folder, for skins or for forms, and works on the copy whose
 * row is in m_selectedRow. A click sets that row and shows the buttons that need one; reloadList()
 * rebuilds the rows and resets it, so import, rename and delete call it after their change. Import
 * and delete work on the disk through a LocalStore made for the call, while rename goes by id
 * through FileDescriptorNameRefs. After an accepted run, isLoadFromServer() tells a server request
 * from a chosen copy, whose file selectedFilePath() gives.
 */
#include "openlocalprojectdialog.h"

#include "designersettings.h"
#include "filedescriptornamerefs.h"
#include "lineeditdialog.h"
#include "localstore.h"
#include "prompt.h"
#include "ui_openlocalprojectdialog.h"
#include "usercachesettings.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QPixmap>
#include <QStandardItemModel>

OpenLocalProjectDialog::OpenLocalProjectDialog(int skins, QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::OpenLocalProjectDialog)
    , m_skins(skins)
    , m_model(new QStandardItemModel(this))
{
    ui->setupUi(this);
    // Must be set before reloadList() reads it. Folder names are appended to it directly, so it
    // has to end with a separator.
    m_storeFolder = isSkins() ? DesignerSettings::storeSkinsPath() : DesignerSettings::storeFormsPath();
    setWindowTitle(isSkins() ? tr("Open local copy skin") : tr("Open local copy project"));
    ui->tableView->setModel(m_model);
    reloadList();
    ui->lbPreview->hide();
    ui->pbSelect->hide();
    ui->pbDelete->hide();
    ui->pbRename->hide();
}

OpenLocalProjectDialog::~OpenLocalProjectDialog()
{
    delete ui;
}

bool OpenLocalProjectDialog::isLoadFromServer() const
{
    return m_loadFromServer;
}

QString OpenLocalProjectDialog::filePattern() const
{
    return isSkins() ? QStringLiteral("*.qrc") : QStringLiteral("*.pmfpro");
}

void OpenLocalProjectDialog::reloadList()
{
    // Hidden before the early return below, so that an empty store leaves no button that needs a
    // selection.
    ui->pbSelect->hide();
    ui->pbDelete->hide();
    ui->pbRename->hide();
    // Rows are made anew; an earlier selection would name another copy.
    m_selectedRow = -1;

    // Sorted as text, so "10" comes before "9".
    const QStringList folders
        = QDir(m_storeFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    m_model->clear();
    if (folders.isEmpty()) {
        ui->tableView->hide();
        ui->lbNotFound->show();
        return;
    }
    ui->tableView->show();
    ui->lbNotFound->hide();

    const FileDescriptorNameRefs refs;
    for (const QString& folder : folders) {
        // A name that is no number is listed under id 0.
        const qint64 id = folder.toLongLong();
        const QString idText = QString::number(id);
        // The sign is dropped only in the shown text: folder "-15" is listed as "15", while its
        // data keeps "-15".
        auto* idItem = new QStandardItem(idText.startsWith(QLatin1Char('-')) ? idText.mid(1) : idText);
        idItem->setData(idText, kIdRole);
        idItem->setData(folder, kFolderRole);
        idItem->setEditable(false);
        auto* nameItem = new QStandardItem(refs.displayName(id));
        nameItem->setEditable(false);
        m_model->appendRow({idItem, nameItem});
    }
    // Set on every reload, because clear() removed the header together with the rows.
    m_model->setHorizontalHeaderLabels({tr("ID"), tr("Name")});
    ui->tableView->horizontalHeader()->setStretchLastSection(true);
}

QString OpenLocalProjectDialog::selectedFilePath() const
{
    if (m_selectedRow < 0 || !m_model || m_selectedRow >= m_model->rowCount())
        return QString();
    const QString folder = m_storeFolder + m_model->item(m_selectedRow, 0)->data(kIdRole).toString();
    // Hidden files count too, so a hidden second project file also leads to the empty result.
    const QStringList files = QDir(folder).entryList({filePattern()}, QDir::Files | QDir::Hidden);
    if (files.size() != 1)
        return QString();
    return QDir::fromNativeSeparators(folder + QLatin1Char('/') + files.first());
}

void OpenLocalProjectDialog::on_tableView_clicked(const QModelIndex& index)
{
    // Everything is reset first, so that an invalid index leaves no row selected and no button
    // behind.
    ui->pbSelect->hide();
    ui->pbDelete->hide();
    ui->pbRename->hide();
    m_selectedRow = -1;
    if (!index.isValid()) {
        ui->lbSelectedPath->hide();
        return;
    }
    ui->pbSelect->show();
    ui->pbDelete->show();
    ui->pbRename->show();
    // Set before selectedFilePath() is called below, which reads the row from this member.
    m_selectedRow = index.row();
    ui->lbSelectedPath->setText(QDir::toNativeSeparators(selectedFilePath()));
    ui->lbSelectedPath->show();

    if (!isSkins())
        return;
    const QString preview = m_storeFolder + m_model->item(m_selectedRow, 0)->data(kIdRole).toString()
        + QStringLiteral("/preview.png");
    QPixmap picture;
    // A picture that is missing or does not load hides the label; otherwise the preview of the row
    // clicked before would stay.
    if (QFileInfo(preview).isFile() && picture.load(preview)) {
        ui->lbPreview->setPixmap(picture);
        ui->lbPreview->show();
    } else {
        ui->lbPreview->hide();
    }
}

void OpenLocalProjectDialog::on_pbSelect_clicked()
{
    accept();
}

void OpenLocalProjectDialog::on_tableView_doubleClicked(const QModelIndex& index)
{
    // The first click of the pair has already run on_tableView_clicked(), which set the row that
    // selectedFilePath() uses.
    if (index.isValid())
        accept();
}

void OpenLocalProjectDialog::on_pbLoadFromServer_clicked()
{
    // Never set back to false, so it holds for the rest of this dialog object's life.
    m_loadFromServer = true;
    accept();
}

// Asks for the file, then for a name, and only then touches the store. Leaving either step early
// changes nothing, and the list keeps its selection.
void OpenLocalProjectDialog::on_pbImport_clicked()
{
    const QString caption = isSkins() ? tr("Open skin") : tr("Open project");
    const QString filter = isSkins() ? tr("Skin files") + QStringLiteral("(*.qrc)")
                                     : tr("Project files") + QStringLiteral("(*.pmfpro)");
    const QString file
        = Prompt::openFileName(this, caption, UserCacheSettings().lastUserSelectProjectDir(), filter);
    if (file.isEmpty() || !QFileInfo::exists(file))
        return;

    LineEditDialog nameDialog(tr("Input name for local copy"), tr("New"), this);
    if (nameDialog.exec() != QDialog::Accepted)
        return;
    const QString name = nameDialog.text();
    if (name.isEmpty()) {
        Prompt::warning(this, tr("Warning"), tr("Name can't be empty"), QMessageBox::Ok);
        return;
    }

    LocalStore store(m_storeFolder);
    // A failure returns before reloadList(), so the rows and the selected row stay valid.
    if (!store.importCopy(file, name)) {
        qWarning() << "Import of" << QDir::toNativeSeparators(file) << "failed:" << store.errorString();
        Prompt::warning(this, tr("Warning"),
                        tr("Can't save copy to local disk") + QLatin1Char('\n') + store.errorString(),
                        QMessageBox::Ok);
        return;
    }
    reloadList();
}

void OpenLocalProjectDialog::on_pbRename_clicked()
{
    // selectedRows() reports only rows selected across all columns. A single selected cell of the
    // two gives an empty list and ends in the warning.
    const QModelIndexList rows = ui->tableView->selectionModel()->selectedRows();
    if (rows.isEmpty()) {
        Prompt::warning(this, tr("Warning"), tr("No selected project to rename"), QMessageBox::Ok);
        return;
    }
    const qint64 id = m_model->item(rows.first().row(), 0)->data(kIdRole).toString().toLongLong();
    FileDescriptorNameRefs refs;
    bool ok = false;
    // The present name is offered as the starting text, looked up by the same id that setTitle()
    // gets below.
    QString answer = Prompt::text(this, tr("Rename"), tr("Input new name"), QLineEdit::Normal,
                                  refs.displayName(id), &ok);
    // A cancelled input gives an empty answer.
    if (!ok)
        answer.clear();
    if (answer.isEmpty()) {
        Prompt::warning(this, tr("Warning"), tr("New name cant be empty"), QMessageBox::Ok);
        return;
    }
    if (!refs.setTitle(id, answer))
        Prompt::warning(this, tr("Warning"), refs.errorString(), QMessageBox::Ok);
    // Runs after a failed setTitle() too. It makes the rows anew, so the renamed copy has to be
    // clicked again before the next action.
    reloadList();
}

// Asks first, then removes the folder and reloads. There are three ends: nothing removed, removed
// with files left over, and removed completely, which passes without a message.
void OpenLocalProjectDialog::on_pbDelete_clicked()
{
    if (Prompt::question(this, tr("Confirm"),
                         tr("Remove selected local copy? This operation not take server projects"),
                         QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton)
        != QMessageBox::Yes)
        return;
    if (m_selectedRow < 0 || m_selectedRow >= m_model->rowCount())
        return;
    // Uses the folder's real name, since a folder "draft" has only "0" as its id text. It is
    // copied out before reloadList() destroys the item.
    const QString folder = m_model->item(m_selectedRow, 0)->data(kFolderRole).toString();
    LocalStore store(m_storeFolder);
    const bool removed = store.removeCopy(folder);
    // The list shows what the store holds now, behind what is said about it.
    reloadList();
    // reloadList() does not touch the preview, so the picture of the deleted skin is hidden here.
    ui->lbPreview->hide();
    if (!removed) {
        qWarning() << "Removal of the local copy" << folder << "failed:" << store.errorString();
        Prompt::warning(this, tr("Warning"),
                        tr("Can't remove local copy") + QLatin1Char('\n') + store.errorString(),
                        QMessageBox::Ok);
    } else if (!store.leftoverPath().isEmpty()) {
        qWarning() << "The local copy" << folder
                   << "is removed, not all of its files:" << store.errorString();
        Prompt::warning(this, tr("Warning"),
                        tr("The local copy is removed") + QLatin1Char('\n') + store.errorString(),
                        QMessageBox::Ok);
    }
}
