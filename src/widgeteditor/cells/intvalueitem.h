#pragma once

// The number cell of the property table: a spin box with the caller's range that reports
// its value as the property's first value whenever editing finishes.

#include "widgetproperty.h"

#include <QWidget>

namespace Ui {
class IntValueItem;
}

class IntValueItem : public QWidget
{
    Q_OBJECT
public:
    IntValueItem(const WidgetProperty& property, const QList<WidgetPropertyValue>& values, int row,
                 int minimum, int maximum, QWidget* parent = nullptr);
    ~IntValueItem() override;

    // Shows the value, within the cell's range, without reporting an edit; returns what the
    // cell now shows.
    int setValue(int value);

signals:
    void editFinish(int row, bool accepted, WidgetProperty property, QList<WidgetPropertyValue> values);

private slots:
    void on_sbPropertyEditor_editingFinished();

private:
    Ui::IntValueItem* ui;
    WidgetProperty m_property;
    QList<WidgetPropertyValue> m_values;
    int m_row;
};
