/*
 * Turns the project's locale names into table rows and back again: reloadLocales fills the model
 * from the constructor, and tableLocales collects the names for Ok. The duplicate check and the
 * saving both read the name kept under LocaleRole in column 0, not the visible text. Closing the
 * dialog without Ok leaves the project's list as it was.
 */
#include "activelocalesdialog.h"

#include "formproject.h"
#include "prompt.h"
#include "selectlocaledialog.h"
#include "sessionmanager.h"

#include "ui_activelocalesdialog.h"

#include <QDebug>
#include <QItemSelectionModel>

#include <algorithm>
#include <functional>

ActiveLocalesDialog::ActiveLocalesDialog(SessionManager* session, QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::ActiveLocalesDialog)
    , m_session(session)
{
    ui->setupUi(this);
    m_model = new QStandardItemModel(this);
    ui->tvActiveLocales->setModel(m_model);
    reloadLocales();
}

ActiveLocalesDialog::~ActiveLocalesDialog()
{
    delete ui;
}

QList<QStandardItem*> ActiveLocalesDialog::localeRow(const QLocale& locale)
{
    auto* language = new QStandardItem(SelectLocaleDialog::localeTitle(locale));
    // QLocale fills in a missing country, so a project's "de" is kept, compared and later stored
    // as "de_DE".
    language->setData(locale.name(), LocaleRole);
    return {language, new QStandardItem(locale.name())};
}

void ActiveLocalesDialog::reloadLocales()
{
    m_model->clear();
    // Clearing the model drops its header labels too, so they are set again before the check for a
    // project.
    m_model->setHorizontalHeaderLabels({tr("Language"), tr("Short name")});
    if (!m_session || !m_session->currentProject())
        return;
    for (const QString& name : m_session->currentProject()->activeTranslationLocales())
        m_model->appendRow(localeRow(QLocale(name)));
    ui->tvActiveLocales->resizeColumnsToContents();
}

QStringList ActiveLocalesDialog::tableLocales() const
{
    QStringList names;
    for (int row = 0; row < m_model->rowCount(); ++row)
        names << m_model->item(row, 0)->data(LocaleRole).toString();
    return names;
}

void ActiveLocalesDialog::on_pbAdd_clicked()
{
    SelectLocaleDialog dialog(nullptr);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString chosen = dialog.selectedLocale();
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const QString name = m_model->item(row, 0)->data(LocaleRole).toString();
        qDebug() << "Active locale" << name;
        if (name == chosen) {
            Prompt::warning(this, tr("Warning"), tr("This locale already exists"), QMessageBox::Ok);
            return;
        }
    }
    m_model->appendRow(localeRow(QLocale(chosen)));
}

void ActiveLocalesDialog::on_pbRemove_clicked()
{
    // A row counts only when all its columns are selected; a lone selected cell ends in the
    // warning.
    const QModelIndexList selected = ui->tvActiveLocales->selectionModel()->selectedRows();
    if (selected.isEmpty()) {
        Prompt::warning(this, tr("Warning"), tr("No selected items"), QMessageBox::Ok);
        return;
    }
    QList<int> rows;
    for (const QModelIndex& index : selected)
        rows << index.row();
    // The highest row goes first, because a removal moves the rows below it up: with 1 and 3
    // selected, removing 1 first would make row 3 row 2.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int row : rows)
        m_model->removeRow(row);
}

void ActiveLocalesDialog::on_pbOk_clicked()
{
    // An empty table is refused before anything is stored, and the dialog stays open.
    if (m_model->rowCount() == 0) {
        Prompt::warning(this, tr("Warning"), tr("Cant save. You must add languages!"), QMessageBox::Ok);
        return;
    }
    if (m_session && m_session->currentProject())
        m_session->currentProject()->setActiveTranslationLocales(tableLocales());
    accept();
}
