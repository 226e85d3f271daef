/*
 * Fills a two-column table with the given items and turns the user's click, tick and typed name
 * into one descriptor. The id and url travel in item roles of the cells, so the choice is read
 * back from the selection and no list of items is kept beside the model. A click copies a title
 * into the name field, OK checks the input for the current mode, and selectedDescriptor builds the
 * result from the same widgets.
 */
#include "selectboxdescriptoritem.h"

#include "prompt.h"
#include "ui_selectboxdescriptoritem.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QStandardItemModel>

SelectBoxDescriptorItem::SelectBoxDescriptorItem(const QString& caption,
                                                 const QList<BoxFileDescriptor>& items, bool chooseOnly,
                                                 QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::SelectBoxDescriptorItem)
    , m_model(new QStandardItemModel(this))
    , m_chooseOnly(chooseOnly)
{
    ui->setupUi(this);
    ui->tableView->setModel(m_model);
    ui->tableView->horizontalHeader()->setStretchLastSection(true);
    ui->tableView->verticalHeader()->hide();
    ui->lbHeader->setText(caption);
    if (m_chooseOnly) {
        ui->cbCreateNew->hide();
        ui->lbName->hide();
        ui->leTittle->hide();
    }
    for (const BoxFileDescriptor& item : items) {
        QList<QStandardItem*> row{new QStandardItem(QString::number(item.id())),
                                  new QStandardItem(item.title())};
        for (QStandardItem* cell : row) {
            // Both cells carry the id and url, so the title cell alone, which selectedTitleIndex
            // finds, is enough to build the result.
            cell->setData(item.id(), kIdRole);
            cell->setData(item.url(), kUrlRole);
            cell->setEditable(false);
        }
        m_model->appendRow(row);
    }
    // Also gives the model its two columns when the list is empty.
    m_model->setHorizontalHeaderLabels({tr("Id"), tr("Title")});
    // With no rows there is nothing to overwrite, so creating a new item is ticked and locked.
    if (m_model->rowCount() == 0) {
        ui->cbCreateNew->setEnabled(false);
        ui->cbCreateNew->setChecked(true);
    }
}

SelectBoxDescriptorItem::~SelectBoxDescriptorItem()
{
    delete ui;
}

QModelIndex SelectBoxDescriptorItem::selectedTitleIndex() const
{
    const QModelIndexList selected = ui->tableView->selectionModel()->selectedIndexes();
    for (const QModelIndex& index : selected) {
        if (index.column() == 1)
            return index;
    }
    return QModelIndex();
}

void SelectBoxDescriptorItem::on_tableView_clicked(const QModelIndex&)
{
    // While a new item is being named, a click in the table must not replace the typed name.
    if (ui->cbCreateNew->isChecked())
        return;
    const QModelIndex title = selectedTitleIndex();
    if (title.isValid())
        ui->leTittle->setText(title.data(Qt::DisplayRole).toString());
}

void SelectBoxDescriptorItem::on_pbOk_clicked()
{
    // Choosing needs only a selection; the name field is hidden then and is not checked.
    if (m_chooseOnly) {
        if (ui->tableView->selectionModel()->selectedIndexes().isEmpty()) {
            Prompt::warning(this, tr("Warning"), tr("No selected item"), QMessageBox::Ok);
            return;
        }
        accept();
        return;
    }
    if (ui->leTittle->text().isEmpty()) {
        Prompt::warning(this, tr("Warning"), tr("You must input tittle"), QMessageBox::Ok);
        return;
    }
    // A new item overwrites nothing, so it needs neither a selection nor the question below.
    if (ui->cbCreateNew->isChecked()) {
        accept();
        return;
    }
    if (ui->tableView->selectionModel()->selectedIndexes().isEmpty()) {
        Prompt::warning(this, tr("Warning"),
                        tr("You must select item to rewrite it or check for create new item"),
                        QMessageBox::Ok);
        return;
    }
    if (Prompt::question(this, tr("Accepting"), tr("Selected item be rewrited on server. Continue"),
                         QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes)
        accept();
}

BoxFileDescriptor SelectBoxDescriptorItem::selectedDescriptor() const
{
    BoxFileDescriptor result;
    // A new item gets only a title; id and url stay as the default constructor left them.
    if (ui->cbCreateNew->isChecked()) {
        result.setTitle(ui->leTittle->text());
        return result;
    }
    const QModelIndex title = selectedTitleIndex();
    if (title.isValid()) {
        result.setId(title.data(kIdRole).toLongLong());
        result.setTitle(ui->leTittle->text());
        result.setUrl(title.data(kUrlRole).toString());
    }
    return result;
}
