#pragma once

// The drop-down cell of the property table: fixed choices, each with a data value.
// Every change of the current entry reports that one entry (its text and data).

#include "widgetproperty.h"

#include <QWidget>

namespace Ui {
class ComboboxEditItem;
}

class ComboboxEditItem : public QWidget
{
    Q_OBJECT
public:
    // Entries show each choice's key and carry its value; the current entry is the first
    // whose value equals current's, none when no value matches.
    ComboboxEditItem(const WidgetProperty& property, const QList<WidgetPropertyValue>& items,
                     const WidgetPropertyValue& current, int row, QWidget* parent = nullptr);
    ~ComboboxEditItem() override;

signals:
    void editFinish(int row, bool accepted, WidgetProperty property, QList<WidgetPropertyValue> values);

private slots:
    void on_comboBox_currentIndexChanged(int index);

private:
    Ui::ComboboxEditItem* ui;
    WidgetProperty m_property;
    QList<WidgetPropertyValue> m_values;
    int m_row;
};
