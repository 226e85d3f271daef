/*
 * Fills a combo box from key and value pairs and reports the current entry as a list of exactly
 * one value.
 */
#include "comboboxedititem.h"

#include "ui_comboboxedititem.h"

ComboboxEditItem::ComboboxEditItem(const WidgetProperty& property, const QList<WidgetPropertyValue>& items,
                                   const WidgetPropertyValue& current, int row, QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::ComboboxEditItem)
    , m_property(property)
    , m_values(items)
    , m_row(row)
{
    WidgetProperty::registerMetaTypes();
    ui->setupUi(this);
    for (const WidgetPropertyValue& item : items)
        ui->comboBox->addItem(item.key(), item.value());
    // Filling the box and selecting the entry can already run the slot, but nobody can be
    // connected to editFinish before the constructor returns, so owners see later changes only.
    ui->comboBox->setCurrentIndex(
        ui->comboBox->findData(current.value(), Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

ComboboxEditItem::~ComboboxEditItem()
{
    delete ui;
}

void ComboboxEditItem::on_comboBox_currentIndexChanged(int)
{
    const int index = ui->comboBox->currentIndex();
    QList<WidgetPropertyValue> list;
    // Index -1 means no current entry; it is reported as one value with an empty key and an
    // invalid QVariant, not as an empty list.
    if (index == -1)
        list << WidgetPropertyValue(QString(), QString(), QVariant());
    else
        list << WidgetPropertyValue(ui->comboBox->itemText(index), QString(), ui->comboBox->itemData(index));
    emit editFinish(m_row, true, m_property, list);
}
