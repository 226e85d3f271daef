#pragma once

// The multi-value cell of the property table (for example the alignment flags of a text
// widget): one read-only line with the titles of the chosen values, "[left,top]", and a
// "..." button that opens a check list over the cell. The table makes the row tall while
// the list is open (editStart) and applies what editFinish reports.

#include "widgetproperty.h"

#include <QPointer>
#include <QWidget>

class MultiselectEditor;

namespace Ui {
class MultiselectItem;
}

class MultiselectItem : public QWidget
{
    Q_OBJECT
public:
    // Each value's QVariant holds whether it is chosen; its title is what the line shows.
    MultiselectItem(const WidgetProperty& property, const QList<WidgetPropertyValue>& values, int row,
                    QWidget* parent = nullptr);
    ~MultiselectItem() override;

    // The height that the open list asks of its row.
    static constexpr int EditorHeight = 250;

signals:
    void editStart(int row, int height);
    void editFinish(int row, bool accepted, WidgetProperty property, QList<WidgetPropertyValue> values);

public slots:
    void editorOk(WidgetProperty property, QList<WidgetPropertyValue> values);
    void editorCancel();

private slots:
    void on_tbPropertyEdit_clicked();

private:
    void refreshText();
    void showClosed();

    Ui::MultiselectItem* ui;
    QPointer<MultiselectEditor> m_editor;
    int m_row;
    WidgetProperty m_property;
    QList<WidgetPropertyValue> m_values;
};
