/*
 * Edits the first value of its own copy of the list in a spin box limited to the given range, and
 * sends the copy out when editing ends.
 */
#include "intvalueitem.h"

#include "ui_intvalueitem.h"

IntValueItem::IntValueItem(const WidgetProperty& property, const QList<WidgetPropertyValue>& values, int row,
                           int minimum, int maximum, QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::IntValueItem)
    , m_property(property)
    , m_values(values)
    , m_row(row)
{
    WidgetProperty::registerMetaTypes();
    ui->setupUi(this);
    // Maximum first: a range that lies wholly outside the spin box's default one still
    // ends as given.
    ui->sbPropertyEditor->setMaximum(maximum);
    ui->sbPropertyEditor->setMinimum(minimum);
    // Set after the range, because the spin box clamps a value to the limits in force at that
    // moment.
    if (!m_values.isEmpty())
        ui->sbPropertyEditor->setValue(m_values.first().value().toInt());
}

IntValueItem::~IntValueItem()
{
    delete ui;
}

// Returns what the box really holds: with a range of 0 to 10, setting 15 returns 10. editFinish is
// not emitted.
int IntValueItem::setValue(int value)
{
    ui->sbPropertyEditor->setValue(value);
    return ui->sbPropertyEditor->value();
}

// Qt emits editingFinished on Enter and on loss of focus, so an unchanged value is reported too.
void IntValueItem::on_sbPropertyEditor_editingFinished()
{
    if (!m_values.isEmpty())
        m_values.first().setValue(ui->sbPropertyEditor->value());
    emit editFinish(m_row, true, m_property, m_values);
}
