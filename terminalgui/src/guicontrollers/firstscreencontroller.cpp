/*
 * Collects the link buttons that setUi() finds by name prefix and turns a click on one into
 * subProfileSelected with that button's id.
 */
#include "firstscreencontroller.h"

#include "linkbutton.h"
#include "widgetscontroller.h"

FirstScreenController::FirstScreenController(QObject* parent)
    : QObject(parent)
{ }

FirstScreenController::~FirstScreenController() = default;

void FirstScreenController::setUi(WidgetsController* ui)
{
    controller = ui;
    if (!controller)
        return;
    const QMap<int, QWidget*> widgets
        = controller->widgetsByNamePrefix(QStringLiteral("firstScreenRefButton"));
    for (QWidget* widget : widgets) {
        auto* button = qobject_cast<LinkButton*>(widget);
        // A widget that has the name but is no LinkButton is left unbound.
        if (!button)
            continue;
        refButtons.append(button);
        connect(button, &PushButton::clicked, this, &FirstScreenController::refButtonClicked);
    }
}

void FirstScreenController::refButtonClicked()
{
    // sender() is set only while a signal is being delivered, so a direct call finds no button and
    // emits nothing.
    for (LinkButton* button : qAsConst(refButtons)) {
        if (button == sender()) {
            emit subProfileSelected(button->subProfileId());
            return;
        }
    }
}
