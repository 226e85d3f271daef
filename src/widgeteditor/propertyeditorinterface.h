#pragma once

// The panel beside the screen editor that shows and edits the properties of the selected
// widgets. The screen editor docks one per selection and listens to its four signals.

#include "widgetplacement.h"

#include <QString>
#include <QWidget>

class PropertyEditorInterface : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

    // The grid rectangle of the widget changed in the screen editor (an edge drag). A panel
    // of that widget alone shows the new rectangle in its grid rows, which stay as they
    // are; any other panel ignores it.
    virtual void showPlacement(QWidget* widget, const WidgetPlacement& placement)
    {
        Q_UNUSED(widget)
        Q_UNUSED(placement)
    }

signals:
    // The widgets' layout changed so that tables and lists need new sample data.
    void needTest();
    // A grid edit of the selection: the key ("formItemX", "formItemY", "formItemW",
    // "formItemH") and the new value in cells.
    void editFormInfo(QString changedVal, int val);
    // The style of the named widget was changed.
    void styleEdited(QString wgtName);
    // A property edit is about to change the widgets.
    void editStarted();
};
