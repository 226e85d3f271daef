#pragma once

// The customer's payment templates with the payment service: the phone number, the list of
// the customer's templates, the hand-over of a chosen template to the host's payment form,
// and the making of a new template (its bank, the parameters that bank needs, an optional
// amount) up to its registration. Each screen is one of the plug-in's input screens or its
// message screen; the requests go out through the viewer and one at a time: while one is
// pending no other leaves, and only its own answer is taken.

#include "fixnumber.h"
#include "inputlistparametercontroller.h"
#include "inputparametercontroller.h"
#include "messagewidgetcontroller.h"
#include "pelmarknamespace.h"
#include "pendingrequest.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

PELMARK_BEGIN_NAMESPACE

class MessageScreen;
class ZelmiraFormViewer;

class TemplatesController : public QObject
{
    Q_OBJECT
public:
    TemplatesController(ZelmiraFormViewer* viewer, const QString& projectDir, const QString& pluginFormsDir,
                        QObject* parent = nullptr);
    ~TemplatesController() override;

    // A new run: everything entered is forgotten, the input screens' controllers go, the
    // phone screen comes up.
    void start();

    // The view names of the input screens.
    static QString phoneView();
    static QString templatesListView();
    static QString bicView();
    static QString parameterView();
    static QString amountView();

    // Seconds of the message screens.
    static constexpr int kWaitingSeconds = 60;
    static constexpr int kQuestionSeconds = 30;
    static constexpr int kResultSeconds = 15;

    // For a look from outside: the request that waits, the message on screen.
    const PendingRequest& pendingRequest() const { return m_pending; }
    MessageWidgetController* messageController() const;

signals:
    // The run is over; the plug-in shows its start screen.
    void cancel();

private slots:
    void loadInputPhoneView();
    void showPhoneInputDialog();
    void loadTemlatesListView();
    void loadNewTemplateBikView();
    void showNewTemplateBikDialog();
    void loadInputTemplateParameterView();
    void showCurrentNewTemplateParameterDialog();
    void loadInputTemplateAmountView();
    void showNewTemplateAmountDialog();
    void showNewTemplateAmountQuestion();
    QPointer<MessageWidgetController> loadMessageView();

    void checkPhoneNumber();
    void showTemplatesForLastPhone();
    void checkNewTemplateBic();
    void inputNewTemplateParameters();
    void nextNewTemplateParameter();
    void prevNewTemplateParameter();
    void checkNewTemplateAmountSumm();
    void processSelectedTemplate();
    void sendNewTemplateRequest();

    void newStompMessage(const QVariantMap& message);
    void showCriticalError(const QString& txt);
    void serverTimeout();
    void serverTimeoutByMessageFinish(int code);
    void processGetTemplatesAnswer(const QVariantMap& msgData);
    void processNewTemplateBicAnswer(const QVariantMap& msgData);
    void processNewTemplateAnswer(const QVariantMap& msgData);

private:
    void sendGetTemplatesRequest(const QString& phone);
    void sendNewTemplateBicRequest(const QString& bic);
    // Whether a request is pending, so that one of the function may not leave (logged).
    bool refusedWhilePending(const QString& function) const;
    // Sends a request, then shows its waiting screen; the callers refuse one while another
    // is pending, before they change what they hold.
    void sendRequest(const QString& function, int type, const QVariantMap& params,
                     const QString& waitingText);
    // Shows the input screen of the view name (loading it on first use) and makes its
    // controller on first use.
    template <typename T>
    T* loadInputView(const QString& viewName, const QString& fileName, QPointer<T>& controller,
                     void (TemplatesController::*onNext)(), void (TemplatesController::*onBack)());
    int currencyMultiplier() const;
    // The error message ends the run: its button or its count-down emits cancel().
    void endRunWith(const QPointer<MessageWidgetController>& error);

    QPointer<ZelmiraFormViewer> m_viewer;  // not owned
    QString m_pluginFormsDir;
    QPointer<InputParameterController> m_phoneInput;
    QPointer<InputParameterController> m_bicInput;
    QPointer<InputParameterController> m_parameterInput;
    QPointer<InputParameterController> m_amountInput;
    QPointer<InputListParameterController> m_templatesList;
    MessageScreen* m_messages = nullptr;  // a child
    PendingRequest m_pending;
    QString m_lastPhone;
    QString m_newTemplateBic;
    QStringList m_newTemplateParameterNames;
    QStringList m_newTemplateParameterValues;
    QString m_newTemplateAmount;
    int m_currentNewTemplateParameter = 0;
};

PELMARK_END_NAMESPACE
