/*
 * Builds one checkable row per property value and, on a press of the accept icon, turns the ticks
 * back into bools. Row n belongs to m_values[n], and that shared order is the only link between a
 * tick and its value. Either icon emits its signal first and then closes the widget.
 */
#include "multiselecteditor.h"

#include "ui_multiselecteditor.h"
#include "widgeteditorresources.h"

#include <QEvent>
#include <QHeaderView>
#include <QStandardItemModel>

MultiselectEditor::MultiselectEditor(const WidgetProperty& property, const QList<WidgetPropertyValue>& values,
                                     QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::MultiselectEditor)
    , m_model(new QStandardItemModel(this))
    , m_property(property)
    , m_values(values)
{
    WidgetProperty::registerMetaTypes();
    initWidgetEditorResources();
    ui->setupUi(this);
    ui->tvMultiSelect->setModel(m_model);
    ui->tvMultiSelect->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    ui->tvMultiSelect->horizontalHeader()->hide();
    ui->tvMultiSelect->verticalHeader()->hide();

    for (const WidgetPropertyValue& value : m_values) {
        auto* item = new QStandardItem(value.title());
        item->setCheckable(true);
        item->setCheckState(value.value().toBool() ? Qt::Checked : Qt::Unchecked);
        m_model->appendRow(item);
    }

    ui->lbAccept->installEventFilter(this);
    ui->lbReject->installEventFilter(this);
}

MultiselectEditor::~MultiselectEditor()
{
    delete ui;
}

bool MultiselectEditor::eventFilter(QObject* watched, QEvent* event)
{
    // Only the event type is tested, so a press of any mouse button counts.
    if (event->type() != QEvent::MouseButtonPress)
        return false;
    if (watched == ui->lbAccept) {
        if (m_model && m_model->rowCount() == m_values.size()) {
            for (int row = 0; row < m_values.size(); ++row)
                m_values[row].setValue(m_model->item(row)->checkState() == Qt::Checked);
        }
        // The receiver must not delete this editor inside the slot, because close() still runs on
        // it after the signal returns.
        emit ok(m_property, m_values);
        close();
        return true;
    }
    if (watched == ui->lbReject) {
        emit cancel();
        close();
        return true;
    }
    return false;
}
