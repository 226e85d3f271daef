/*
 * Lets the user pick one of the project's custom screens to copy from, or go on without a copy.
 * The list is filled once on construction from the session's current project, with the root screen
 * first, then the provider group screens, then the subprofile screens. Each row shows a readable
 * name and carries its screen's path, which selectedScreenFile() returns after the dialog was
 * accepted.
 */
#include "customsubprofilescreenlistdialog.h"

#include "ui_customsubprofilescreenlistdialog.h"

#include "formprofilesloader.h"
#include "formproject.h"
#include "prompt.h"
#include "providersloader.h"
#include "sessionmanager.h"

#include <QStandardItemModel>

CustomSubprofileScreenListDialog::CustomSubprofileScreenListDialog(SessionManager* session, QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::CustomSubprofileScreenListDialog)
    , m_session(session)
{
    // This also connects the on_..._clicked slots by name, so renaming a widget or a slot breaks
    // the link.
    ui->setupUi(this);
    m_model = new QStandardItemModel(this);
    ui->tableView->setModel(m_model);
    ui->tableView->horizontalHeader()->setStretchLastSection(true);
    ui->tableView->setEnabled(false);
    reloadScreensList();
}

CustomSubprofileScreenListDialog::~CustomSubprofileScreenListDialog()
{
    delete ui;
}

// Empty means that no screen is to be copied: the box is off or there is not exactly one selected
// cell.
QString CustomSubprofileScreenListDialog::selectedScreenFile() const
{
    if (!ui->cbCopy->isChecked())
        return QString();
    const QModelIndexList selected = ui->tableView->selectionModel()->selectedIndexes();
    if (selected.size() != 1)
        return QString();
    return selected.first().data(kPathRole).toString();
}

void CustomSubprofileScreenListDialog::on_cbCopy_clicked()
{
    ui->tableView->setEnabled(ui->cbCopy->isChecked());
}

void CustomSubprofileScreenListDialog::on_pbOk_clicked()
{
    // Ticking the box without choosing a row keeps the dialog open, as the empty path would
    // otherwise pass for no copy.
    if (ui->cbCopy->isChecked() && ui->tableView->selectionModel()->selectedIndexes().isEmpty()) {
        Prompt::warning(this, tr("Warning"), tr("No selected screen for copy"), QMessageBox::Ok);
        return;
    }
    accept();
}

void CustomSubprofileScreenListDialog::appendRow(const QString& text, const QString& path)
{
    auto* item = new QStandardItem(text);
    // The path travels with the item under its own role, so the view shows only the text.
    item->setData(path, kPathRole);
    m_model->appendRow(item);
}

void CustomSubprofileScreenListDialog::reloadScreensList()
{
    // Cleared before the project is checked, so without a project the list is empty.
    m_model->clear();
    FormProject* project = m_session ? m_session->currentProject() : nullptr;
    if (!project)
        return;

    if (project->hasCustomRootScreen())
        appendRow(tr("Root screen"), project->customRootScreenPath());

    const QList<qint64> groupIds = project->customGroupScreens();
    if (!groupIds.isEmpty()) {
        ProvidersLoader loader(nullptr);
        QMap<qint64, ProvidersGroup> groups;
        // The groups are read in one query and looked up per screen. If id 7 has a screen but no
        // group, its row reads "Provider group 'unknown'".
        loader.providerGroupssByFilter(groups, QStringLiteral("id>=0"));
        for (const qint64 id : groupIds) {
            const QString name = groups.contains(id) ? groups.value(id).name() : tr("unknown");
            appendRow(tr("Provider group '%1'").arg(name), project->customGroupScreenPath(id));
        }
    }

    const QStringList uids = project->customSubprofileScreens();
    if (!uids.isEmpty()) {
        FormProfilesLoader profiles(nullptr);
        // The profiles are loaded once, and only when there are subprofile screens to name.
        profiles.loadProfiles(false);
        for (const QString& uid : uids) {
            appendRow(tr("Provider custom group '%1'").arg(profiles.getProfileByLocalUid(uid).name()),
                      project->customSubprofileScreenPath(uid));
        }
    }
}
