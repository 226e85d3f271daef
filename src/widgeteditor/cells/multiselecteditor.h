#pragma once

// The check list that the multi-value cell opens over itself: one checkable row per value,
// an accept icon that takes the ticks and a reject icon that drops them.

#include "widgetproperty.h"

#include <QPointer>
#include <QWidget>

class QStandardItemModel;

namespace Ui {
class MultiselectEditor;
}

class MultiselectEditor : public QWidget
{
    Q_OBJECT
public:
    MultiselectEditor(const WidgetProperty& property, const QList<WidgetPropertyValue>& values,
                      QWidget* parent = nullptr);
    ~MultiselectEditor() override;

    // A mouse press on the accept or reject icon; every other event passes on.
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // The ticks were accepted: the values with their bools set from the ticks.
    void ok(WidgetProperty property, QList<WidgetPropertyValue> values);
    void cancel();

private:
    Ui::MultiselectEditor* ui;
    QPointer<QStandardItemModel> m_model;
    WidgetProperty m_property;
    QList<WidgetPropertyValue> m_values;
};
