/*
 * Pages through shownParameters with one reused input field. pageIndex selects the parameter,
 * loadParameter derives the Prev, Next and Pay flags from it, and showParameter refits the field,
 * the value list and the keyboards. Moving forward needs an accepted value, moving back does not.
 * An amount that arrives through sumToPayEntered is typed into the same field before the screen
 * moves on or pays.
 */
#include "providerparameterdefaultcontroller.h"

#include "listwidget.h"
#include "maskeditvalidator.h"
#include "parameterfields.h"
#include "parameterlineedit.h"
#include "pushbutton.h"
#include "textlabel.h"

#include <QLineEdit>

ProviderParameterDefaultController::ProviderParameterDefaultController(SessionManager* sessionManager,
                                                                       QObject* parent)
    : ProviderParameterBaseController(sessionManager, parent)
{ }

ProviderParameterDefaultController::~ProviderParameterDefaultController() = default;

void ProviderParameterDefaultController::setUi(WidgetsController* widgets)
{
    ProviderParameterBaseController::setUi(widgets);
}

void ProviderParameterDefaultController::reloadParameters()
{
    ProviderParameterBaseController::reloadParameters();
    prevAllowed = false;
    for (PushButton* button : {prevButton, nextButton, payButton}) {
        if (button)
            button->hide();
    }
    pageIndex = 0;
    loadParameter();
}

void ProviderParameterDefaultController::reloadParameters(bool keepPage)
{
    // The plain reload returns to page 0, so the index is saved first. With kept at 2 and only two
    // parameters left, 2 < 2 fails and the first page stays.
    const int kept = pageIndex;
    reloadParameters();
    if (keepPage && kept < shownParameters.size()) {
        pageIndex = kept;
        loadParameter();
    }
}

void ProviderParameterDefaultController::loadParameter()
{
    const int n = shownParameters.size();
    if (n > 0 && pageIndex >= 0 && pageIndex < n)
        showParameter(shownParameters.at(pageIndex));
    else
        currentParameter = nullptr;

    // With three parameters, pages 0 and 1 offer Next and page 2 offers Pay; a single parameter on
    // page 0 offers Pay at once. The flags must be ready before checkFields, which shows the
    // buttons by them.
    if (n == 0) {
        payAllowed = false;
        nextAllowed = false;
    } else if (n == 1) {
        payAllowed = true;
        nextAllowed = pageIndex != 0;
    } else if (pageIndex == n - 1) {
        payAllowed = true;
        nextAllowed = false;
    } else {
        payAllowed = false;
        nextAllowed = true;
    }
    prevAllowed = n > 0 && pageIndex != 0;
    if (prevButton)
        prevButton->setVisible(prevAllowed);
    checkFields();
}

void ProviderParameterDefaultController::showParameter(ProviderParameter* parameter)
{
    currentParameter = parameter;
    if (!parameter)
        return;
    // The same widgets serve one page after another, so what the last page showed is hidden first
    // and the code below brings back what this parameter needs.
    setDigitalKeyboardsVisible(false);
    hideFullKeyboards();
    if (valuesList)
        valuesList->hide();
    if (!currentField)
        return;

    const bool listValues = !parameter->values().isEmpty();
    currentField->setListMode(false);
    if (listValues) {
        currentField->setListMode(true);
        if (valuesList) {
            valuesList->show();
            valuesList->setItems(parameter->values());
        }
    }
    currentField->show();
    QLineEdit* edit = currentField->lineEdit();
    // The previous page's validator goes with its page.
    const QValidator* previous = edit->validator();
    // The validator is detached before it is deleted, so the line edit is not left with a dangling
    // pointer. One that is not a child of the field belongs to somebody else and is not deleted.
    edit->setValidator(nullptr);
    if (previous && previous->parent() == currentField)
        delete previous;
    edit->setText(QString());
    edit->setInputMask(QString());
    // A kept value belongs to the page that chose it.
    currentField->setValue(QString());

    if (listValues)
        showListValue(parameter, currentField);
    else
        ParameterFields::prepareFreeText(currentField, *parameter);
    updateParameterLabel();

    // A listed value is picked from the list, so no keyboard is shown for it.
    if (listValues)
        return;
    if (parameter->keyboardType() != QLatin1String("number"))
        showFullKeyboards(parameter->keyboardLanguage());
    else
        setDigitalKeyboardsVisible(true);
}

void ProviderParameterDefaultController::updateParameterLabel()
{
    if (!parameterLabel || !currentParameter)
        return;
    parameterLabel->setLocalizedText(currentParameter->label());
    const int n = shownParameters.size();
    // The caption is read back after being set, so the counter is appended to the localized text.
    // A pageIndex of 1 with three parameters gives "(Page 2 of 3)".
    if (n > 1)
        parameterLabel->setLocalizedText(parameterLabel->localizedText()
                                         + tr(" (Page %1 of %2)").arg(pageIndex + 1).arg(n));
}

bool ProviderParameterDefaultController::checkPageInput()
{
    return checkField(currentField, currentParameter);
}

void ProviderParameterDefaultController::showNextPage()
{
    // The check runs only when a later page exists, and a rejected value keeps the page.
    // parametersChanged goes out in either case.
    if (pageIndex < shownParameters.size() - 1 && checkPageInput()) {
        ++pageIndex;
        loadParameter();
    }
    emit parametersChanged();
}

void ProviderParameterDefaultController::showPrevPage()
{
    if (pageIndex != 0) {
        // The result is not used: an accepted value is stored, and a rejected one does not hold
        // the customer on this page.
        checkPageInput();
        --pageIndex;
        loadParameter();
    }
    emit parametersChanged();
}

void ProviderParameterDefaultController::sumToPayEntered(FixNumber summ, FixNumber commission, bool isLastPay,
                                                         int payIndex)
{
    Q_UNUSED(commission)
    Q_UNUSED(isLastPay)
    Q_UNUSED(payIndex)
    if (QObject* from = sender())
        from->deleteLater();
    // A zero or negative sum counts as no entry and leads to the previous page, or acts as Back
    // when there is none.
    if (summ.value() <= 0) {
        if (prevAllowed)
            showPrevPage();
        else
            pbBackClicked();
        return;
    }
    if (currentField) {
        QLineEdit* edit = currentField->lineEdit();
        // The text has to fit the field's mask. For a sum of 150.75, a mask with a point gets
        // 150.75, one with only a comma gets 150,75, and one with neither gets 150, dropping the
        // fraction.
        const QString mask = edit->inputMask();
        const QString withPoint = summ.toString(QLatin1Char('.'), QChar());
        QString text;
        if (mask.contains(QLatin1Char('.')))
            text = withPoint;
        else if (!mask.contains(QLatin1Char(',')))
            text = withPoint.section(QLatin1Char('.'), 0, 0);
        else
            text = summ.toString(QLatin1Char(','), QChar());
        // The text is set before moving on, because showNextPage checks and stores what the field
        // holds.
        edit->setText(text);
    }
    if (nextAllowed)
        showNextPage();
    else
        pbPayClicked();
}
