#pragma once

// A custom parameter form of a provider: every field is bound to a parameter by name and
// the whole form is one page; Prev and Next leave for the previous or next custom form of
// the provider, and Pay is offered on its last form.

#include "providerparameterbasecontroller.h"

class ProviderParameterCustomController : public ProviderParameterBaseController
{
    Q_OBJECT
public:
    ProviderParameterCustomController(SessionManager* session, QObject* parent = nullptr);
    ~ProviderParameterCustomController() override;

    void reloadParameters() override;
    bool checkPageInput() override;
    void showNextPage() override;
    void showPrevPage() override;

    // Prev hidden on the first form; Next offered unless last, Pay on the last.
    void setFormPosition(bool isFirst, bool isLast);
    // Prepares every field of the form for its parameter.
    void setupFields();

signals:
    void goPrev(Provider provider);
    void goNext(Provider provider);
};
