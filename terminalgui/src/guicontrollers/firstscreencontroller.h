#pragma once

// Binds the reference buttons of the first screen ("firstScreenRefButton" followed by a
// number), each of which opens a sub-profile, and reports the sub-profile chosen.

#include <QList>
#include <QObject>

class LinkButton;
class WidgetsController;

class FirstScreenController : public QObject
{
    Q_OBJECT
public:
    explicit FirstScreenController(QObject* parent = nullptr);
    ~FirstScreenController() override;

    // Appends the form's reference buttons, in the order of their numbers, to those bound
    // before and wires them.
    void setUi(WidgetsController* ui);
    QList<LinkButton*> referenceButtons() const { return refButtons; }

signals:
    void subProfileSelected(qlonglong id);

private slots:
    void refButtonClicked();

private:
    WidgetsController* controller = nullptr;  // not owned
    QList<LinkButton*> refButtons;
};
