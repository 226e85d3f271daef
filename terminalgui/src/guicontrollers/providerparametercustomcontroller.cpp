/*
 * Runs a custom form whose fields all stand on one page. A reload rebuilds the parameters in the
 * base class and only then fits the fields to them by name, so that order matters. Leaving the
 * form hands the owner a detached copy of the provider through goPrev or goNext.
 */
#include "providerparametercustomcontroller.h"

#include "listwidget.h"
#include "parameterfields.h"
#include "parameterlineedit.h"
#include "pushbutton.h"

#include <QLineEdit>

ProviderParameterCustomController::ProviderParameterCustomController(SessionManager* sessionManager,
                                                                     QObject* parent)
    : ProviderParameterBaseController(sessionManager, parent)
{ }

ProviderParameterCustomController::~ProviderParameterCustomController() = default;

void ProviderParameterCustomController::reloadParameters()
{
    ProviderParameterBaseController::reloadParameters();
    setupFields();
}

void ProviderParameterCustomController::setupFields()
{
    for (ParameterLineEdit* field : qAsConst(fields)) {
        ProviderParameter* parameter = getParameterByName(field->providerParameter());
        // A field whose name matches no shown parameter stays as it is, and checkPageInput passes
        // over it too, so it cannot block the form.
        if (!parameter)
            continue;
        if (parameter->values().isEmpty()) {
            ParameterFields::prepareFreeText(field, *parameter);
            continue;
        }
        field->setListMode(true);
        fillValueList(parameter);
        // The preset choice shows at once, so that the page check finds it.
        showListValue(parameter, field);
    }
}

bool ProviderParameterCustomController::checkPageInput()
{
    for (ParameterLineEdit* field : qAsConst(fields)) {
        ProviderParameter* parameter = getParameterByName(field->providerParameter());
        if (!parameter)
            continue;
        // The check stops at the first rejected field in key order. Fields before it have already
        // stored their values, and those after it stay unchecked.
        if (!checkField(field, parameter)) {
            currentField = field;
            field->lineEdit()->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    return true;
}

void ProviderParameterCustomController::showNextPage()
{
    emit goNext(detachedProvider());
}

void ProviderParameterCustomController::showPrevPage()
{
    emit goPrev(detachedProvider());
}

void ProviderParameterCustomController::setFormPosition(bool isFirst, bool isLast)
{
    if (prevButton)
        prevButton->setVisible(!isFirst);
    // checkFields reads both flags, so they are set before it runs.
    nextAllowed = !isLast;
    payAllowed = isLast;
    checkFields();
}
