#pragma once

// The text cell of the property table: a one-line field that reports its text as the
// property's first value whenever editing finishes (Return, Enter or focus loss).

#include "widgetproperty.h"

#include <QWidget>

namespace Ui {
class TextEditItem;
}

class TextEditItem : public QWidget
{
    Q_OBJECT
public:
    TextEditItem(const WidgetProperty& property, const QList<WidgetPropertyValue>& values, int row,
                 QWidget* parent = nullptr);
    ~TextEditItem() override;

signals:
    void editFinish(int row, bool accepted, WidgetProperty property, QList<WidgetPropertyValue> values);

protected:
    // Reports every focus loss of the field, also one without a change since the last
    // report, which the line edit itself does not announce.
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void on_leTextEditItem_editingFinished();

private:
    void report();

    Ui::TextEditItem* ui;
    WidgetProperty m_property;
    QList<WidgetPropertyValue> m_values;
    int m_row;
    bool m_inFocusOut = false;
    bool m_reportedInFocusOut = false;
};
