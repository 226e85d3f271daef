#pragma once

// Drives the pay pack screen ("payPackView") of the preview: it binds the screen's buttons
// and payment table so that the list can be walked and the screen left. The payment
// operations are the kiosk's; here their slots do nothing.

#include "baseguicontroller.h"
#include "currency.h"
#include "fixnumber.h"
#include "provider.h"

#include <QObject>
#include <QVariantMap>

class FormViewer;
class IniLabel;
class PayPackTableWidget;
class PushButton;
class TextLabel;

class PayPackWidgetController : public QObject, public BaseGuiController
{
    Q_OBJECT
public:
    PayPackWidgetController(SessionManager* session, FormViewer* viewer, QObject* parent = nullptr);
    ~PayPackWidgetController() override;

    void setUi(WidgetsController* ui) override;
    // Called when the screen is shown again; nothing to refresh in the preview.
    void refreshView();

    PayPackTableWidget* table() const { return payPackTable; }

signals:
    void closed();
    void showPaymentWidget();
    void showMainPage();
    void showMe(bool canClosed, bool withoutFixSumm);

private slots:
    void pbCloseClicked();
    void pbPayClicked();
    void pbInputCacheClicked();
    void pbComisInfoClicked();
    void removePay(int index);
    void processRemovePay();
    void useCacheForPay(int index);
    void processCash();
    void processPackSend();
    void hideMessageWidget();
    void pbPayUpClicked();
    void pbPayDownClicked();
    void pbAddPayClicked();
    void pbRemovePayClicked();
    void pbRemoveAllPayClicked();
    void showRemoveAllAcceptMessage();
    void messageRemoveAllHandler(int code);
    void pbPayEditClicked();
    void pbDetailsClicked();
    void pbUseCachClicked();
    void cancelEdit();
    void payEditFinished(Provider provider, QVariantMap values, bool noEditable);
    void showNoEditableMessage();
    void paySumEditFinishHandler(FixNumber summ, FixNumber commission, bool isLastPay, int index);

private:
    FormViewer* viewer = nullptr;  // not owned
    PushButton* closeButton = nullptr;
    PushButton* payButton = nullptr;
    PushButton* commissionInfoButton = nullptr;
    PushButton* inputCacheButton = nullptr;
    PushButton* upButton = nullptr;
    PushButton* downButton = nullptr;
    PushButton* addButton = nullptr;
    PushButton* removeSingleButton = nullptr;
    PushButton* removeAllButton = nullptr;
    PushButton* changeButton = nullptr;
    PushButton* detailsButton = nullptr;
    PushButton* useCashButton = nullptr;
    IniLabel* inputSummLabel = nullptr;
    TextLabel* countLabel = nullptr;
    PayPackTableWidget* payPackTable = nullptr;
    Currency currency;
};
