/*
 * Hosts the providers view and turns its selection into a result when OK is pressed. The mode
 * given to the constructor decides whether a group id or a provider is read. The result is stored
 * just before accept(), so a rejected dialog still returns the initial values.
 */
#include "providerselectdialog.h"

#include "prompt.h"
#include "providersview.h"
#include "ui_providerselectdialog.h"

ProviderSelectDialog::ProviderSelectDialog(bool groupMode, QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::ProviderSelectDialog)
    , m_groupMode(groupMode)
{
    ui->setupUi(this);
    if (m_groupMode)
        setWindowTitle(tr("Select system provider group"));
    ui->providerView->setGroupMode(m_groupMode);
}

ProviderSelectDialog::~ProviderSelectDialog()
{
    delete ui;
}

void ProviderSelectDialog::reloadProviders()
{
    ui->providerView->reload();
}

void ProviderSelectDialog::on_pbOk_clicked()
{
    if (m_groupMode) {
        const qint64 groupId = ui->providerView->selectedGroupId();
        // Without a selected group the dialog simply stays open, while provider mode below shows a
        // warning.
        if (groupId == -1)
            return;
        m_selectedGroupId = groupId;
        accept();
        return;
    }
    const Provider provider = ui->providerView->selectedProvider();
    if (provider.id() == -1) {
        Prompt::warning(this, tr("Warning"), tr("Select provider"), QMessageBox::Ok);
        return;
    }
    m_selectedProvider = provider;
    accept();
}

void ProviderSelectDialog::doSearch()
{ }

void ProviderSelectDialog::on_leSearchProvider_textChanged(QString)
{
    if (m_searchTimer.isActive())
        m_searchTimer.stop();
    m_searchTimer.start(1000);
}

void ProviderSelectDialog::on_tvProviders_doubleClicked(QModelIndex)
{
    // Takes the same path as OK, so a row that is no valid choice does not close the dialog.
    on_pbOk_clicked();
}
