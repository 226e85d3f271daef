/*
 * Offers the parameters of one provider, with their direct children, as a flat list of checkable
 * rows. The rows are built once in the constructor and carry name and caption as data, so the
 * shown text is never taken apart again. OK collects the checked rows into two lists whose entries
 * match by index, and the getters return what the last OK collected.
 */
#include "providerformparamdialog.h"

#include "prompt.h"
#include "providersloader.h"
#include "ui_providerformparamdialog.h"

#include <QHeaderView>
#include <QStandardItemModel>

namespace {

// The first non-empty of caption, receipt caption and name.
QString captionOf(const ProviderParameter& parameter)
{
    if (!parameter.label().isEmpty())
        return parameter.label();
    if (!parameter.checkLabel().isEmpty())
        return parameter.checkLabel();
    return parameter.name();
}

}  // namespace

ProviderFormParamDialog::ProviderFormParamDialog(qint64 providerId, QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::ProviderFormParamDialog)
    , m_providerId(providerId)
    , m_model(new QStandardItemModel(this))
{
    ui->setupUi(this);
    ui->pbOk->hide();
    ui->tvProviderParams->setModel(m_model);
    ui->tvProviderParams->horizontalHeader()->setStretchLastSection(true);

    ProvidersLoader loader;
    Provider provider;
    // Loaded into a local object, so a failed load leaves m_provider as constructed. Without
    // parameters the list is empty and OK stays hidden.
    if (loader.providerById(provider, m_providerId, true))
        m_provider = provider;
    if (!m_provider.params().isEmpty()) {
        ui->pbOk->show();
        for (const ProviderParameter& parameter : m_provider.params()) {
            appendRow(parameter.name(), captionOf(parameter));
            // A child is named through its parent: "region" under "account" becomes
            // "account->region". Items below the children are not listed.
            for (const ProviderParameter& child : parameter.items())
                appendRow(parameter.name() + QStringLiteral("->") + child.name(), captionOf(child));
        }
    }
}

ProviderFormParamDialog::~ProviderFormParamDialog()
{
    delete ui;
}

void ProviderFormParamDialog::appendRow(const QString& name, const QString& caption)
{
    auto* item = new QStandardItem(QStringLiteral("%1 (%2)").arg(name, caption));
    item->setCheckable(true);
    item->setCheckState(Qt::Unchecked);
    // Blocks editing of the text only; the check box still works.
    item->setEditable(false);
    item->setData(name, kNameRole);
    item->setData(caption, kCaptionRole);
    m_model->appendRow(item);
}

void ProviderFormParamDialog::setLabelText(const QString& text)
{
    ui->label->setText(text);
}

void ProviderFormParamDialog::setSingleSelection(bool single)
{
    // Does not restrict the check boxes. The flag is looked at when OK is clicked, so it may be
    // set at any time before.
    m_singleSelection = single;
}

bool ProviderFormParamDialog::singleSelection() const
{
    return m_singleSelection;
}

QStringList ProviderFormParamDialog::selectedParameters() const
{
    return m_selectedNames;
}

QStringList ProviderFormParamDialog::selectedParameterLabels() const
{
    return m_selectedCaptions;
}

void ProviderFormParamDialog::on_pbOk_clicked()
{
    // Emptied first, because an OK refused below has already filled both lists and the next one
    // would add to them.
    m_selectedNames.clear();
    m_selectedCaptions.clear();
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const QStandardItem* item = m_model->item(row);
        if (item->checkState() == Qt::Checked) {
            m_selectedNames.append(item->data(kNameRole).toString());
            m_selectedCaptions.append(item->data(kCaptionRole).toString());
        }
    }
    if (m_selectedNames.isEmpty()) {
        Prompt::warning(this, tr("Warninng"), tr("No selected parameters"), QMessageBox::Ok);
        return;
    }
    if (m_singleSelection && m_selectedNames.size() > 1) {
        Prompt::warning(this, tr("Warninng"), tr("You can select only one parameter"), QMessageBox::Ok);
        return;
    }
    accept();
}
