/*
 * Shows the first value of its own copy of the list as a check box and sends that copy out after
 * each click.
 */
#include "boolitemeditor.h"

#include "ui_boolitemeditor.h"

BoolItemEditor::BoolItemEditor(const WidgetProperty& property, const QList<WidgetPropertyValue>& values,
                               int row, QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::BoolItemEditor)
    , m_property(property)
    , m_values(values)
    , m_row(row)
{
    WidgetProperty::registerMetaTypes();
    ui->setupUi(this);
    if (!m_values.isEmpty())
        ui->cbBoolItem->setChecked(m_values.first().value().toBool());
}

BoolItemEditor::~BoolItemEditor()
{
    delete ui;
}

// Bound to clicked, which setChecked does not emit, so the initial state reports nothing. An empty
// value list is reported still empty.
void BoolItemEditor::on_cbBoolItem_clicked(bool checked)
{
    if (!m_values.isEmpty())
        m_values.first().setValue(checked);
    emit editFinish(m_row, true, m_property, m_values);
}
