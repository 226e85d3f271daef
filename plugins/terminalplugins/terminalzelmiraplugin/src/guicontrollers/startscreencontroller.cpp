/*
 * Links the choices of the start form to signals of the controller. Each loaded form has to pass
 * through setUi, which first lets go of the earlier form's buttons and then looks up the new ones
 * by name; from then on a click runs a private slot that emits the matching signal. The buttons
 * are held by weak pointers, so a form may be deleted before the controller.
 */
#include "startscreencontroller.h"

#include "pushbutton.h"
#include "widgetscontroller.h"

PELMARK_BEGIN_NAMESPACE

StartScreenController::StartScreenController(QObject* parent)
    : QObject(parent)
{ }

void StartScreenController::setUi(WidgetsController* ui)
{
    // The buttons of a form bound before give no choice any more.
    for (const QPointer<PushButton>& button :
         {m_cancelButton, m_registrationButton, m_templatesButton, m_payByCodeButton}) {
        // A button deleted with its form reads as null here. Without the disconnect, binding the
        // same form twice would emit each choice twice per click.
        if (button)
            disconnect(button.data(), nullptr, this, nullptr);
    }
    m_cancelButton = nullptr;
    m_registrationButton = nullptr;
    m_templatesButton = nullptr;
    m_payByCodeButton = nullptr;
    m_ui = ui;
    if (!ui)
        return;
    const auto bind
        = [this, ui](QPointer<PushButton>& member, const char* name, void (StartScreenController::*slot)()) {
              member = qobject_cast<PushButton*>(ui->getWidgetByName(QLatin1String(name)));
              if (member)
                  connect(member.data(), &PushButton::clicked, this, slot);
          };
    bind(m_cancelButton, "btnZelmiraPluginStartScreenCancel", &StartScreenController::pbCancelClicked);
    bind(m_registrationButton, "btnZelmiraPluginStartScreenRegistration",
         &StartScreenController::pbRegistartionClicked);
    bind(m_templatesButton, "btnZelmiraPluginStartScreenGetTemplates",
         &StartScreenController::pbGetTemplatesClicked);
    bind(m_payByCodeButton, "btnZelmiraPluginStartScreenPayByCode",
         &StartScreenController::pbPayByCodeClicked);
}

void StartScreenController::pbCancelClicked()
{
    emit needCancel();
}

void StartScreenController::pbRegistartionClicked()
{
    emit registration();
}

void StartScreenController::pbGetTemplatesClicked()
{
    emit getTemplates();
}

void StartScreenController::pbPayByCodeClicked()
{
    emit payByCode();
}

PELMARK_END_NAMESPACE
