#pragma once

// The parameter input screen of a kiosk run: the widgets found on the loaded form and
// their wiring, the parameters of the chosen provider to be entered, the check of one
// field against its mask, regular expression or value list, the live check that shows or
// hides Pay and Next, the choice of keyboard or value list for the current field and the
// keys of the on-screen keyboards. How the parameters are spread over pages is the
// subclasses' part: one per page on the standard screen, all at once on a custom form.

#include "baseguicontroller.h"
#include "fixnumber.h"
#include "provider.h"
#include "providerformprofileitem.h"
#include "providerparameter.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVariantMap>

class CustomDigitalKeyboard;
class CustomFullKeyboard;
class KeyboardDigital;
class KeyboardFull;
class ListWidget;
class ParameterLineEdit;
class PushButton;
class QKeyEvent;
class TextLabel;
class ToolButton;

class ProviderParameterBaseController : public QObject, public BaseGuiController
{
    Q_OBJECT
public:
    ProviderParameterBaseController(SessionManager* session, QObject* parent = nullptr);
    ~ProviderParameterBaseController() override;

    void setUi(WidgetsController* ui) override;
    // Rebuilds the parameters to be entered from activeProvider.
    virtual void reloadParameters();
    // Checks the shown page, stores the accepted values; true when all were acceptable.
    virtual bool checkPageInput() = 0;
    virtual void showNextPage() = 0;
    virtual void showPrevPage() = 0;

    bool eventFilter(QObject* watched, QEvent* event) override;

    // Starts the entry of one provider.
    void setProvider(const Provider& provider, const ProviderFormProfileItem& formItem,
                     const QVariantMap& printDetails);

    // The parameter that a field edits, by the field's parameter name; a child is found
    // under "parent->child" too. Null for an empty name or a parameter not shown.
    ProviderParameter* getParameterByName(QString name);
    // Checks one field; an accepted value is stored into the parameter, a rejected field
    // is marked with the error style.
    bool checkField(ParameterLineEdit* field, ProviderParameter* parameter);
    // The live check of all fields: Pay and Next follow it and the two flags.
    void checkFields();
    // Shows the keyboards or the value list that suit the field's parameter.
    void showKeyboardFor(ParameterLineEdit* field);
    // Shows in the field the list entry whose data is the parameter's value.
    void showListValue(ProviderParameter* parameter, ParameterLineEdit* field);
    // A parameter "SummToPay" with a valid amount sets the provider's fixed sum.
    bool applySummToPay(ProviderParameter* parameter);
    QString convertMask(const QString& mask);
    void setProviderImage(const QString& path);

    // A copy of the provider with the values stored so far.
    Provider provider();
    QString parametersText();
    static QString parameterValue(Provider provider, const QString& name);
    static void copyParameterValues(const Provider& source, Provider& target);

    // The style sheet of a rejected field's line edit.
    static QString errorStyle();

    // What the screen holds, for the screen's owner.
    QList<ProviderParameter*> parametersToEnter() const { return shownParameters; }
    QMap<QString, ProviderParameter*> children() const { return childParameters; }
    ParameterLineEdit* field() const { return currentField; }
    QMap<int, ParameterLineEdit*> parameterFields() const { return fields; }
    QString providerImagePath() const { return imagePath; }
    bool isPayAllowed() const { return payAllowed; }
    bool isNextAllowed() const { return nextAllowed; }

signals:
    void finished(Provider provider, QVariantMap printDetails, bool noEditable);
    void cancelPay();
    void showSystemMenu();
    void showMainPage();
    void showPayPack(bool canClosed, bool withoutFixSumm);
    void needCheckDefcodes(Provider provider, QMap<qint64, QString> defcodes);
    void pay(Provider provider, ProviderFormProfileItem formItem);
    void inputPaySumm(Provider provider, QString account, bool toAmount);
    void showMeFromStack(QString screenName);

public slots:
    void pbBackClicked();
    void pbPrevClicked();
    void pbNextClicked();
    void pbMainPageClicked();
    void pbPayClicked();
    void pbComissionInfoClicked();
    void paySumEntered(FixNumber summ, FixNumber commission, bool isLastPay);
    void showThisFromStack();

private slots:
    void lineEditTextChanged(QString text);
    void processFocusChanged(QWidget* old, QWidget* now);
    void processListValueItemActivation(QVariantMap selected);
    void processKeyEvent(QKeyEvent* event);
    void showPayPackHandler();

protected:
    // A copy whose parameter lists share nothing with activeProvider, so that values
    // stored later through shownParameters never reach it.
    Provider detachedProvider() const;
    void fillValueList(ProviderParameter* parameter);
    // The standard and custom digital keyboards.
    void setDigitalKeyboardsVisible(bool visible);
    void hideFullKeyboards();
    // The standard full keyboard in English keys for "en" and Russian ones otherwise, and
    // the custom full keyboards in the language.
    void showFullKeyboards(const QString& language);

    QList<ProviderParameter*> shownParameters;
    QMap<QString, ProviderParameter*> childParameters;
    PushButton* backButton = nullptr;
    PushButton* prevButton = nullptr;
    PushButton* nextButton = nullptr;
    PushButton* mainPageButton = nullptr;
    PushButton* payButton = nullptr;
    PushButton* comissionInfoButton = nullptr;
    TextLabel* providerLabel = nullptr;
    TextLabel* parameterLabel = nullptr;
    ParameterLineEdit* currentField = nullptr;
    QMap<int, ParameterLineEdit*> fields;
    ListWidget* valuesList = nullptr;
    KeyboardDigital* digitalKeyboard = nullptr;
    KeyboardFull* fullKeyboard = nullptr;
    ToolButton* imageButton = nullptr;
    QList<CustomDigitalKeyboard*> customDigitalKeyboards;
    QList<CustomFullKeyboard*> customFullKeyboards;
    Provider activeProvider;
    QString imagePath;
    ProviderFormProfileItem activeFormItem;
    QVariantMap printDetails;
    bool payAllowed = false;
    bool nextAllowed = false;
};
