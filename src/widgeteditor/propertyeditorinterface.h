#pragma once

// The panel that the screen editor docks for a selection of widgets: it reports edits
// that the editor itself must carry out (grid moves, new sample data, restyling) and the
// start of every accepted edit, on which the editor records its undo step.

#include <QString>
#include <QWidget>

class PropertyEditorInterface : public QWidget
{
    Q_OBJECT
public:
    explicit PropertyEditorInterface(QWidget* parent = nullptr)
        : QWidget(parent)
    { }
    ~PropertyEditorInterface() override = default;

signals:
    // The form's sample data should be filled in again.
    void needTest();
    // A grid coordinate or size was edited: "formItemX", "formItemY", "formItemW" or
    // "formItemH" with the entered number.
    void editFormInfo(QString changedVal, int val);
    // The style of the named widget was edited.
    void styleEdited(QString objName);
    // An accepted edit is about to change the widgets.
    void editStarted();
};
