#pragma once

// Drives the input sum screen: two amount fields (whole units and minor units) fed by the
// on-screen keyboards, the sum kept as an exact fixed-point number, and the sum, the
// commission and the button captions written in the currency's symbols. A form with only
// the whole-units field gets the minor-units field in the right half of its place.

#include "baseguicontroller.h"
#include "currency.h"
#include "fixnumber.h"
#include "parameterlineedit.h"
#include "provider.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class BaseSelectFrameWidget;

class PushButton;
class QKeyEvent;
class TextLabel;
class ToolButton;

class InputSummWidgetController : public QObject, public BaseGuiController
{
    Q_OBJECT
public:
    InputSummWidgetController(SessionManager* session, QObject* parent = nullptr);
    ~InputSummWidgetController() override;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void setUi(WidgetsController* ui) override;

    // Prepares the screen for one payment: the account text, the labels, a zero sum, the
    // provider's image and the captions of the quick-add buttons.
    void setProvider(const Provider& provider, const QString& imagePath, bool isLastPay, int payIndex);
    // Stores the sum, splits it into whole and minor units and rewrites all texts.
    void setSumm(const FixNumber& summ);
    void updateTexts(bool updateFields);
    // The commission of a sum: 5.00 whatever the sum.
    FixNumber commission(FixNumber summ);
    void setHeaderText(const QString& text);
    void setHideExtSumm(bool hide);

    int getPayIndex() const { return payIndex; }
    void setPayIndex(int index) { payIndex = index; }

    FixNumber currentSumm() const { return summ; }
    int units() const { return summUnits; }
    int cents() const { return summCents; }
    QString account() const { return accountText; }
    BaseSelectFrameWidget* focused() const { return focusedField; }
    ParameterLineEdit* unitsField() const { return summEdit; }
    ParameterLineEdit* centsField() const { return extSummEdit; }

signals:
    void finish(FixNumber summ, FixNumber commission, bool isLastPay, int payIndex);

private slots:
    void btnCancelClicked();
    void btnOkClicked();
    void btnAdd50Clicked();
    void btnAdd100Clicked();
    void btnAdd500Clicked();
    void btnAdd1000Clicked();
    void lineEditTextEdited(QString text);
    void processKeyEvent(QKeyEvent* event);
    void reloadLabels();

private:
    // Wires one amount field: its line edit watched and connected, the mask, read-only.
    void setupField(ParameterLineEdit* field, const QString& inputMask);
    void selectNextField();
    void clearSelection();
    void select(BaseSelectFrameWidget* field);

    Provider provider;
    QString imagePath;
    PushButton* cancelButton = nullptr;
    PushButton* okButton = nullptr;
    PushButton* add50Button = nullptr;
    PushButton* add100Button = nullptr;
    PushButton* add500Button = nullptr;
    PushButton* add1000Button = nullptr;
    ToolButton* providerImage = nullptr;
    ParameterLineEdit* summEdit = nullptr;
    QPointer<ParameterLineEdit> extSummEdit;
    TextLabel* commissionLabel = nullptr;
    QPointer<TextLabel> headerLabel;
    QString accountText;
    int payIndex = 0;
    bool isLastPay = false;
    bool toAmount = false;
    bool hideExtSumm = false;
    Currency currency;
    FixNumber summ;
    int summUnits = 0;
    int summCents = 0;
    BaseSelectFrameWidget* focusedField = nullptr;
    QList<BaseSelectFrameWidget*> selectableFields;
};
