/*
 * Looks up the screen's widgets by name in setUi() and connects the ones it finds. A widget the
 * form lacks leaves its pointer null, which is why the handlers that use the table test it first.
 * Up and down clicks move the table's selection, and the add button emits closed() so that the
 * owner can leave the screen. The remaining handlers take their signals without acting on them.
 */
#include "paypackwidgetcontroller.h"

#include "formviewer.h"
#include "inilabel.h"
#include "paypacktablewidget.h"
#include "pushbutton.h"
#include "textlabel.h"
#include "widgetscontroller.h"

PayPackWidgetController::PayPackWidgetController(SessionManager* sessionManager, FormViewer* formViewer,
                                                 QObject* parent)
    : QObject(parent)
    , BaseGuiController(sessionManager)
    , viewer(formViewer)
{ }

PayPackWidgetController::~PayPackWidgetController() = default;

void PayPackWidgetController::setUi(WidgetsController* widgets)
{
    // The base class goes first, since everything below reads the inherited ui and not the
    // argument.
    BaseGuiController::setUi(widgets);
    if (!ui)
        return;
    inputSummLabel = qobject_cast<IniLabel*>(ui->getWidgetByName(QStringLiteral("paypackInputSummIniLabel")));

    using Slot = void (PayPackWidgetController::*)();
    // Each row ties a widget name to the member that receives the button and the slot for its
    // clicks, so a new button needs one row. The names are lookup keys and are kept with their odd
    // spellings, such as "payPayUseCachButton"; a name changed here has to change in the form too.
    const struct
    {
        const char* name;
        PushButton** member;
        Slot slot;
    } buttons[] = {
        {"payPackCloseButton", &closeButton, &PayPackWidgetController::pbCloseClicked},
        {"payPayAddButton", &addButton, &PayPackWidgetController::pbAddPayClicked},
        {"payPayRemoveSingleButton", &removeSingleButton, &PayPackWidgetController::pbRemovePayClicked},
        {"payPayRemoveAllButton", &removeAllButton, &PayPackWidgetController::pbRemoveAllPayClicked},
        {"payPayUseCachButton", &useCashButton, &PayPackWidgetController::pbUseCachClicked},
        {"payPayChangeButton", &changeButton, &PayPackWidgetController::pbPayEditClicked},
        {"payPayButton", &payButton, &PayPackWidgetController::pbPayClicked},
        {"payPayUpButton", &upButton, &PayPackWidgetController::pbPayUpClicked},
        {"payPayDetailsButton", &detailsButton, &PayPackWidgetController::pbDetailsClicked},
        {"payPayDownButton", &downButton, &PayPackWidgetController::pbPayDownClicked},
        {"payPackComissionInfoButton", &commissionInfoButton, &PayPackWidgetController::pbComisInfoClicked},
        {"payPackInputCacheButton", &inputCacheButton, &PayPackWidgetController::pbInputCacheClicked},
    };
    for (const auto& entry : buttons) {
        auto* button = qobject_cast<PushButton*>(ui->getWidgetByName(QLatin1String(entry.name)));
        // A name that is absent or belongs to another widget type is skipped: the member stays
        // null and nothing is connected.
        if (!button)
            continue;
        *entry.member = button;
        // Every run of setUi() adds a connection, so calling it twice with the same widgets would
        // run the slot twice per click.
        connect(button, &PushButton::clicked, this, entry.slot);
    }

    if (auto* label = qobject_cast<TextLabel*>(ui->getWidgetByName(QStringLiteral("payPackCountLAbel"))))
        countLabel = label;
    if (auto* table
        = qobject_cast<PayPackTableWidget*>(ui->getWidgetByName(QStringLiteral("payPackTable")))) {
        payPackTable = table;
        // The table reports a payment by its index, which reaches the slots as their argument.
        connect(table, &PayPackTableWidget::removePay, this, &PayPackWidgetController::removePay);
        connect(table, &PayPackTableWidget::useCache, this, &PayPackWidgetController::useCacheForPay);
    }
    playScreenSound();
}

void PayPackWidgetController::refreshView()
{ }

void PayPackWidgetController::pbCloseClicked()
{ }

void PayPackWidgetController::pbPayClicked()
{ }

void PayPackWidgetController::pbInputCacheClicked()
{ }

void PayPackWidgetController::pbComisInfoClicked()
{ }

void PayPackWidgetController::removePay(int index)
{
    Q_UNUSED(index)
}

void PayPackWidgetController::processRemovePay()
{ }

void PayPackWidgetController::useCacheForPay(int index)
{
    Q_UNUSED(index)
}

void PayPackWidgetController::processCash()
{ }

void PayPackWidgetController::processPackSend()
{ }

void PayPackWidgetController::hideMessageWidget()
{ }

void PayPackWidgetController::pbPayUpClicked()
{
    // The form may have the buttons but no table, so the click is ignored when none was bound.
    if (payPackTable)
        payPackTable->selectPrevious();
}

void PayPackWidgetController::pbPayDownClicked()
{
    if (payPackTable)
        payPackTable->selectNext();
}

void PayPackWidgetController::pbAddPayClicked()
{
    // Only the signal is sent; hiding this screen and choosing the next one is left to whoever is
    // connected.
    emit closed();
}

void PayPackWidgetController::pbRemovePayClicked()
{ }

void PayPackWidgetController::pbRemoveAllPayClicked()
{ }

void PayPackWidgetController::showRemoveAllAcceptMessage()
{ }

void PayPackWidgetController::messageRemoveAllHandler(int code)
{
    Q_UNUSED(code)
}

void PayPackWidgetController::pbPayEditClicked()
{ }

void PayPackWidgetController::pbDetailsClicked()
{ }

void PayPackWidgetController::pbUseCachClicked()
{ }

void PayPackWidgetController::cancelEdit()
{ }

void PayPackWidgetController::payEditFinished(Provider provider, QVariantMap values, bool noEditable)
{
    Q_UNUSED(provider)
    Q_UNUSED(values)
    Q_UNUSED(noEditable)
}

void PayPackWidgetController::showNoEditableMessage()
{ }

void PayPackWidgetController::paySumEditFinishHandler(FixNumber summ, FixNumber commission, bool isLastPay,
                                                      int index)
{
    Q_UNUSED(summ)
    Q_UNUSED(commission)
    Q_UNUSED(isLastPay)
    Q_UNUSED(index)
}
