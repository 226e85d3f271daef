#pragma once

// The standard parameter screen: the parameters to be entered are shown one per page in
// the form's first parameter field, with the caption and a page counter on the parameter
// label; Prev and Next move between pages and Pay is offered on the last page.

#include "providerparameterbasecontroller.h"

class ProviderParameterDefaultController : public ProviderParameterBaseController
{
    Q_OBJECT
public:
    ProviderParameterDefaultController(SessionManager* session, QObject* parent = nullptr);
    ~ProviderParameterDefaultController() override;

    void setUi(WidgetsController* ui) override;
    void reloadParameters() override;
    // The plain reload; with keepPage the page shown before stays when it still exists.
    void reloadParameters(bool keepPage);
    bool checkPageInput() override;
    void showNextPage() override;
    void showPrevPage() override;

    // Prepares the field, the value list and the keyboards for one parameter.
    void showParameter(ProviderParameter* parameter);
    void updateParameterLabel();

    int page() const { return pageIndex; }
    ProviderParameter* parameterOnPage() const { return currentParameter; }
    bool isPrevAllowed() const { return prevAllowed; }

signals:
    void parametersChanged();

private slots:
    void loadParameter();
    void sumToPayEntered(FixNumber summ, FixNumber commission, bool isLastPay, int payIndex);

private:
    int pageIndex = -1;
    ProviderParameter* currentParameter = nullptr;
    bool prevAllowed = false;
};
