#pragma once

// The check cell of the property table: a check box that reports its new state as the
// property's first value on every click (or space key) of the user.

#include "widgetproperty.h"

#include <QWidget>

namespace Ui {
class BoolItemEditor;
}

class BoolItemEditor : public QWidget
{
    Q_OBJECT
public:
    BoolItemEditor(const WidgetProperty& property, const QList<WidgetPropertyValue>& values, int row,
                   QWidget* parent = nullptr);
    ~BoolItemEditor() override;

signals:
    void editFinish(int row, bool accepted, WidgetProperty property, QList<WidgetPropertyValue> values);

private slots:
    void on_cbBoolItem_clicked(bool checked);

private:
    Ui::BoolItemEditor* ui;
    WidgetProperty m_property;
    QList<WidgetPropertyValue> m_values;
    int m_row;
};
