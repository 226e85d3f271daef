/*
 * Runs the payment templates dialogue: phone number, list of templates, then either the hand-over
 * of a chosen template or the entry and registration of a new one. Each screen's Next and Back
 * lead to a method that stores or checks a value and shows another screen or sends a request. The
 * requests share one PendingRequest, so one at a time is under way; its answer comes back through
 * newStompMessage, which judges it and starts the next step. The phone, BIC, parameter values and
 * amount are kept in members between screens, and start() must clear them before a new run.
 */
#include "templatescontroller.h"

#include "messagescreen.h"
#include "templateanswers.h"
#include "zelmiraforms.h"
#include "zelmiraformviewer.h"

#include <QDebug>

PELMARK_BEGIN_NAMESPACE

namespace A = TemplateAnswers;

namespace {

const QString kInputParameterForm = QStringLiteral("input_parameter_form.pmf");
const QString kInputListParameterForm = QStringLiteral("input_list_parameter_form.pmf");
// Follows the ";" in the input masks below, where a mask names the character shown for a position
// not yet typed.
const QChar kBlank(0x2022);

}  // namespace

TemplatesController::TemplatesController(ZelmiraFormViewer* viewer, const QString& projectDir,
                                         const QString& pluginFormsDir, QObject* parent)
    : QObject(parent)
    , m_viewer(viewer)
    , m_pluginFormsDir(pluginFormsDir)
    , m_messages(new MessageScreen(viewer, projectDir, this))
{
    // The connection stays for the controller's whole life, not just for a run, so newStompMessage
    // also gets messages while nothing is pending and must sort them out itself.
    if (viewer)
        connect(viewer, &ZelmiraFormViewer::incomingMessage, this, &TemplatesController::newStompMessage);
}

TemplatesController::~TemplatesController() = default;

// The view name, not the form file, tells loadInputView whether a screen is already loaded. The
// phone, BIC, parameter and amount screens share one form file, so each needs a name of its own to
// be a separate view.
QString TemplatesController::phoneView()
{
    return QStringLiteral("inputParameterView") + QStringLiteral("TEMPLATE_PHONE");
}

QString TemplatesController::templatesListView()
{
    return QStringLiteral("inputListParameterView") + QStringLiteral("TEMPLATES_LIST");
}

QString TemplatesController::bicView()
{
    return QStringLiteral("inputParameterView") + QStringLiteral("NEWBIK");
}

QString TemplatesController::parameterView()
{
    return QStringLiteral("inputParameterView") + QStringLiteral("TEMPLATE_PARAMETER");
}

QString TemplatesController::amountView()
{
    return QStringLiteral("inputParameterView") + QStringLiteral("TEMPLATE_AMOUNT");
}

MessageWidgetController* TemplatesController::messageController() const
{
    return m_messages->current();
}

void TemplatesController::start()
{
    m_lastPhone.clear();
    m_newTemplateBic.clear();
    m_newTemplateAmount.clear();
    m_newTemplateParameterNames.clear();
    m_newTemplateParameterValues.clear();
    // Forgets a request of an earlier run; otherwise refusedWhilePending could hold back the first
    // request of this one.
    m_pending.reset();
    m_currentNewTemplateParameter = 0;
    // Deleting a controller turns its QPointer null, which makes loadInputView create and connect
    // a new one. Deleting a null pointer does nothing, so a first run passes here as well. All of
    // this has to come before the phone screen is shown.
    delete m_phoneInput.data();
    delete m_templatesList.data();
    delete m_bicInput.data();
    delete m_parameterInput.data();
    delete m_amountInput.data();
    showPhoneInputDialog();
}

// Shows a screen and makes sure that its controller exists. The form is loaded on first use and
// shown again afterwards, while the controller is made once per run. The handlers are therefore
// connected once: those given when the controller is made stay in force, and a later call with
// other handlers would not change them. Returns null without a viewer, and callers test their
// controller member before using it.
template <typename T>
T* TemplatesController::loadInputView(const QString& viewName, const QString& fileName,
                                      QPointer<T>& controller, void (TemplatesController::*onNext)(),
                                      void (TemplatesController::*onBack)())
{
    if (!m_viewer)
        return nullptr;
    if (m_viewer->widgetsController(viewName))
        m_viewer->showScreen(viewName);
    else
        m_viewer->loadFromFile(ZelmiraForms::formInFolder(m_pluginFormsDir, fileName), viewName);
    if (!controller) {
        controller = new T(this);
        // The form must be loaded or shown by now, because the controller is bound to the widgets
        // the viewer holds under this name.
        controller->setUi(m_viewer->widgetsController(viewName));
        connect(controller.data(), &InputParameterControllerBase::next, this, onNext);
        connect(controller.data(), &InputParameterControllerBase::back, this, onBack);
    }
    return controller.data();
}

void TemplatesController::loadInputPhoneView()
{
    loadInputView(phoneView(), kInputParameterForm, m_phoneInput, &TemplatesController::checkPhoneNumber,
                  &TemplatesController::cancel);
}

void TemplatesController::showPhoneInputDialog()
{
    loadInputPhoneView();
    if (m_phoneInput) {
        // The empty value clears the field each time, also when the customer comes back from the
        // list. The pattern wants ten digits, as many as the mask has places: 3 + 3 + 2 + 2.
        m_phoneInput->setParameter(tr("Input phone number"), QString(),
                                   QStringLiteral("8(999)999-99-99;") + kBlank, QStringLiteral("^\\d{10}$"));
    }
}

void TemplatesController::loadTemlatesListView()
{
    loadInputView(templatesListView(), kInputListParameterForm, m_templatesList,
                  &TemplatesController::processSelectedTemplate, &TemplatesController::showPhoneInputDialog);
}

void TemplatesController::loadNewTemplateBikView()
{
    loadInputView(bicView(), kInputParameterForm, m_bicInput, &TemplatesController::checkNewTemplateBic,
                  &TemplatesController::showTemplatesForLastPhone);
}

void TemplatesController::showNewTemplateBikDialog()
{
    loadNewTemplateBikView();
    if (m_bicInput)
        m_bicInput->setParameter(tr("Input BIC"), m_newTemplateBic, QStringLiteral("999999999;") + kBlank,
                                 QString());
}

void TemplatesController::loadInputTemplateParameterView()
{
    loadInputView(parameterView(), kInputParameterForm, m_parameterInput,
                  &TemplatesController::nextNewTemplateParameter,
                  &TemplatesController::prevNewTemplateParameter);
}

void TemplatesController::showCurrentNewTemplateParameterDialog()
{
    loadInputTemplateParameterView();
    const int index = m_currentNewTemplateParameter;
    // The names come from the service's answer and may be fewer than the index expects, so the
    // index is checked before at(), which must not be called out of range. The stored value is
    // shown, which keeps earlier entries when the customer moves back and forth.
    if (m_parameterInput && index >= 0 && index < m_newTemplateParameterNames.size()) {
        m_parameterInput->setParameter(m_newTemplateParameterNames.at(index),
                                       m_newTemplateParameterValues.value(index), QString(), QString());
    }
}

void TemplatesController::loadInputTemplateAmountView()
{
    loadInputView(amountView(), kInputParameterForm, m_amountInput,
                  &TemplatesController::checkNewTemplateAmountSumm,
                  &TemplatesController::showCurrentNewTemplateParameterDialog);
}

void TemplatesController::showNewTemplateAmountDialog()
{
    loadInputTemplateAmountView();
    // The amount is kept as the text that was typed, so it reappears in the same form, with "," or
    // "." as entered.
    if (m_amountInput)
        m_amountInput->setParameter(tr("Pay amount sum"), m_newTemplateAmount, QString(), QString());
}

void TemplatesController::showNewTemplateAmountQuestion()
{
    QPointer<MessageWidgetController> question = loadMessageView();
    if (!question)
        return;
    question->showMessage(tr("Input pay amount sum?"), kQuestionSeconds, 110);
    question->setYesButtonText(tr("Yes"));
    question->setNoButtonText(tr("Skip"));
    connect(question.data(), &MessageWidgetController::accept, this,
            &TemplatesController::showNewTemplateAmountDialog);
    connect(question.data(), &MessageWidgetController::reject, this,
            &TemplatesController::sendNewTemplateRequest);
    // A question closed without a choice counts as Skip and does not cancel: the template is
    // registered either way.
    connect(question.data(), &MessageWidgetController::needClose, this,
            &TemplatesController::sendNewTemplateRequest);
}

QPointer<MessageWidgetController> TemplatesController::loadMessageView()
{
    return m_messages->load();
}

void TemplatesController::checkPhoneNumber()
{
    if (!m_phoneInput)
        return;
    // The request goes out only with a number that passes the screen's mask and pattern; otherwise
    // the customer stays on this screen with its error display.
    if (m_phoneInput->isValid())
        sendGetTemplatesRequest(m_phoneInput->value().toString());
    else
        m_phoneInput->showError();
}

void TemplatesController::showTemplatesForLastPhone()
{
    // Asks the service again instead of showing a kept list, so that a template registered a
    // moment ago can appear. It serves Back on the BIC screen as well as the button after a
    // registration.
    sendGetTemplatesRequest(m_lastPhone);
}

void TemplatesController::checkNewTemplateBic()
{
    if (!m_bicInput)
        return;
    const QString bic = m_bicInput->value().toString();
    // The BIC becomes the first part of the ";"-joined "params", so it must pass the same plain
    // value test as the parameters.
    if (m_bicInput->isValid() && A::isPlainValue(bic))
        sendNewTemplateBicRequest(bic);
    else
        m_bicInput->showError();
}

void TemplatesController::inputNewTemplateParameters()
{
    // When the answer names no parameters there is nothing to type, and the amount question comes
    // next.
    if (m_newTemplateParameterNames.isEmpty()) {
        showNewTemplateAmountQuestion();
        return;
    }
    m_currentNewTemplateParameter = 0;
    showCurrentNewTemplateParameterDialog();
}

void TemplatesController::nextNewTemplateParameter()
{
    if (!m_parameterInput)
        return;
    const int index = m_currentNewTemplateParameter;
    const QVariant value = m_parameterInput->value();
    // The index is tested against the values because the accepted text is written there. A refused
    // value leaves both the list and the index as they were, so the customer stays on the same
    // field.
    if (index < 0 || index >= m_newTemplateParameterValues.size() || !value.isValid()
        || !m_parameterInput->isValid() || !A::isPlainValue(value.toString())) {
        m_parameterInput->showError();
        return;
    }
    m_newTemplateParameterValues[index] = value.toString();
    // With three names the last index is 2, and 2 >= 3 - 1 leads on to the amount question. The
    // index is not advanced, so Back on the amount screen shows this last field again.
    if (index >= m_newTemplateParameterNames.size() - 1) {
        showNewTemplateAmountQuestion();
        return;
    }
    ++m_currentNewTemplateParameter;
    showCurrentNewTemplateParameterDialog();
}

// What is typed on the current screen is not read here: going back drops it, and the field shows
// its last accepted value when it is reached again.
void TemplatesController::prevNewTemplateParameter()
{
    if (m_currentNewTemplateParameter <= 0) {
        showNewTemplateBikDialog();
        return;
    }
    --m_currentNewTemplateParameter;
    showCurrentNewTemplateParameterDialog();
}

void TemplatesController::checkNewTemplateAmountSumm()
{
    if (!m_amountInput)
        return;
    const QString text = m_amountInput->value().toString();
    FixNumber amount;
    if (A::readAmount(text, currencyMultiplier(), &amount)) {
        // Only text that readAmount accepts is stored. sendNewTemplateRequest reads it again with
        // the same multiplier to get the number.
        m_newTemplateAmount = text;
        sendNewTemplateRequest();
    } else {
        m_amountInput->showError();
    }
}

void TemplatesController::processSelectedTemplate()
{
    if (!m_templatesList)
        return;
    const QVariant chosen = m_templatesList->value();
    // Just the "Create new template" entry has an invalid value; the others carry their template
    // map, from which handOver builds the account and the print details.
    if (!chosen.isValid()) {
        showNewTemplateBikDialog();
        return;
    }
    if (m_viewer)
        m_viewer->showProviderParameterForm(A::handOver(chosen));
}

// The number of minor units in a major one. Without a viewer, a currency or a positive multiplier
// it falls back to 100, so amounts are then read with two decimals.
int TemplatesController::currencyMultiplier() const
{
    const QSharedPointer<Currency> currency = m_viewer ? m_viewer->currency() : QSharedPointer<Currency>();
    return currency && currency->multiplier() > 0 ? currency->multiplier() : 100;
}

// Callers have to ask this before they change the stored phone, BIC or values. Otherwise a second
// press would alter the data of the request under way although nothing new is sent.
bool TemplatesController::refusedWhilePending(const QString& function) const
{
    if (!m_pending.isPending())
        return false;
    qInfo().noquote() << QStringLiteral(
                             "Templates: a \"%1\" request waits for its answer; \"%2\" is not sent")
                             .arg(m_pending.function(), function);
    return true;
}

void TemplatesController::sendRequest(const QString& function, int type, const QVariantMap& params,
                                      const QString& waitingText)
{
    if (!m_viewer)
        return;
    const qint64 uid = m_pending.send(m_viewer, function, type, params).uid();
    // A host that answers at once, inside the send, has had its answer shown already.
    if (!m_pending.isPending() || m_pending.uid() != uid)
        return;
    QPointer<MessageWidgetController> waiting = loadMessageView();
    if (waiting) {
        waiting->showMessage(waitingText, kWaitingSeconds, 0);
        // The end of the waiting screen's count-down is the request's time limit; no other timer
        // is started here.
        connect(waiting.data(), &MessageWidgetController::finish, this,
                &TemplatesController::serverTimeoutByMessageFinish);
    }
}

void TemplatesController::sendGetTemplatesRequest(const QString& phone)
{
    if (refusedWhilePending(A::kListFunction))
        return;
    m_lastPhone = phone;
    sendRequest(A::kListFunction, A::kListType,
                {{QStringLiteral("phone"), phone}, {QStringLiteral("templateType"), 0}},
                tr("Zelmira read templates, please wait..."));
}

void TemplatesController::sendNewTemplateBicRequest(const QString& bic)
{
    if (refusedWhilePending(A::kCheckBicFunction))
        return;
    // Names and values belong to the answer for one BIC, so they go before another is checked. The
    // fields are then filled anew from the answer, even if the same BIC is sent again.
    m_newTemplateParameterNames.clear();
    m_newTemplateParameterValues.clear();
    m_newTemplateAmount.clear();
    m_newTemplateBic = bic;
    sendRequest(A::kCheckBicFunction, A::kCheckBicType, {{QStringLiteral("bik"), bic}},
                tr("Zelmira check template, please wait..."));
}

void TemplatesController::sendNewTemplateRequest()
{
    if (refusedWhilePending(A::kRegisterFunction))
        return;
    QStringList parts{m_newTemplateBic};
    // The order is fixed: the BIC first, then the values in the order of their "pName" numbers.
    // BIC 123456789 with the values A and B is sent as "123456789;A;B".
    parts << m_newTemplateParameterValues;
    for (const QString& part : qAsConst(parts)) {
        // The screens refuse such values; nothing else fills them.
        if (!A::isPlainValue(part))
            return;
    }
    QVariantMap params{{QStringLiteral("phone"), m_lastPhone},
                       {QStringLiteral("rCode"), 601},
                       {QStringLiteral("params"), parts.join(QLatin1Char(';'))}};
    FixNumber amount;
    // Without an accepted amount the key is left out of the request altogether, rather than sent
    // as zero.
    if (!m_newTemplateAmount.isEmpty() && A::readAmount(m_newTemplateAmount, currencyMultiplier(), &amount))
        params.insert(QStringLiteral("amount"), amount.toDouble());
    sendRequest(A::kRegisterFunction, A::kRegisterType, params,
                tr("Zelmira register template, please wait..."));
}

// Every message of the viewer comes through here, and the verdict alone picks the next step. Each
// handler but the one for WaitOn settles the request, so a second answer with the same uid is then
// judged as Ignored.
void TemplatesController::newStompMessage(const QVariantMap& message)
{
    const A::Judgement judgement
        = A::judge(message, m_pending.state(), QString::number(m_pending.uid()), m_pending.function());
    switch (judgement.verdict) {
    case A::Verdict::Ignored: {
        const auto answer = message.constFind(QStringLiteral("message"));
        // Such a map has no uid to log, so it is passed over in silence.
        if (answer == message.constEnd())
            return;
        const QString uid = PendingRequest::answerUid(answer.value().toMap());
        // While no request of this flow waits, the other flows' answers arrive here too:
        // only one to this flow's last request is its own to drop.
        if (m_pending.state() != PendingRequest::State::Idle || uid == QString::number(m_pending.uid())) {
            qInfo().noquote()
                << QStringLiteral(
                       "Templates: an answer with uid %1 is no answer to a waiting request; dropped")
                       .arg(uid);
        }
        return;
    }
    case A::Verdict::UnknownAnswer:
    case A::Verdict::ServerError:
    case A::Verdict::ServiceError:
    case A::Verdict::ParamsError:
        showCriticalError(judgement.text);
        return;
    case A::Verdict::TemplatesList:
        processGetTemplatesAnswer(judgement.answer);
        return;
    case A::Verdict::BankInformation:
        processNewTemplateBicAnswer(judgement.answer);
        return;
    case A::Verdict::Registered:
        processNewTemplateAnswer(judgement.answer);
        return;
    // The request is deliberately left unsettled: the waiting screen and its count-down go on, and
    // an answer with the same uid can still be taken.
    case A::Verdict::WaitOn:
        qInfo().noquote() << QStringLiteral("Templates: the answer with uid %1 has the error code \"%2\"; "
                                            "its final answer is awaited")
                                 .arg(QString::number(m_pending.uid()),
                                      judgement.answer.value(QStringLiteral("params"))
                                          .toMap()
                                          .value(QStringLiteral("errorCode"))
                                          .toString());
        return;
    }
}

void TemplatesController::showCriticalError(const QString& txt)
{
    // Settling comes first, so an answer that arrives while the error is on screen cannot replace
    // it. This is the difference from serverTimeout, which keeps the request open to a late
    // answer.
    m_pending.settle();
    endRunWith(m_messages->showError(txt, tr("Continue")));
}

// Closing the error leads to cancel, so no error screen returns to the step that failed. A null
// pointer means that no message could be shown, and then nothing is connected.
void TemplatesController::endRunWith(const QPointer<MessageWidgetController>& error)
{
    if (error)
        connect(error.data(), &MessageWidgetController::needClose, this, &TemplatesController::cancel);
}

void TemplatesController::serverTimeout()
{
    // The message has to exist before timeOut is called, because the request's late-answer period
    // is tied to that message.
    QPointer<MessageWidgetController> error
        = m_messages->showError(tr("No ansver from server"), tr("Continue"));
    // Until the run ends with this message, a late answer still replaces it.
    m_pending.timeOut(error.data());
    endRunWith(error);
}

void TemplatesController::serverTimeoutByMessageFinish(int code)
{
    Q_UNUSED(code)
    // Only the waiting screen of a request that still waits times out.
    if (m_pending.isPending())
        serverTimeout();
}

void TemplatesController::processGetTemplatesAnswer(const QVariantMap& msgData)
{
    const A::TemplatesList list = A::readTemplatesList(msgData.value(QStringLiteral("params")).toMap());
    m_pending.settle();
    // The waiting or time-out message is let go before the list is shown, since the list is an
    // input screen and does not come from the message screen.
    m_messages->release();
    loadTemlatesListView();
    if (m_templatesList)
        m_templatesList->setParameter(list.title, list.texts, list.values);
}

void TemplatesController::processNewTemplateBicAnswer(const QVariantMap& msgData)
{
    const QVariantMap params = msgData.value(QStringLiteral("params")).toMap();
    m_newTemplateParameterNames = A::parameterNames(params);
    m_newTemplateParameterValues.clear();
    // One empty value per name keeps both lists the same length, which nextNewTemplateParameter
    // needs to store an entry by its index. Two names give two empty strings.
    for (int i = 0; i < m_newTemplateParameterNames.size(); ++i)
        m_newTemplateParameterValues << QString();
    m_newTemplateAmount.clear();
    m_pending.settle();
    QPointer<MessageWidgetController> information = loadMessageView();
    if (!information)
        return;
    information->showMessage(A::bankInformation(params), kQuestionSeconds, 1);
    information->setOkButtonText(tr("Continue"));
    // The parameters are asked for after the customer closes this screen, so names and values must
    // be in place before it is shown.
    connect(information.data(), &MessageWidgetController::needClose, this,
            &TemplatesController::inputNewTemplateParameters);
}

void TemplatesController::processNewTemplateAnswer(const QVariantMap& msgData)
{
    // The verdict already says that the template was accepted and the screen's text is fixed, so
    // nothing is read from the answer.
    Q_UNUSED(msgData)
    m_pending.settle();
    QPointer<MessageWidgetController> registered = loadMessageView();
    if (!registered)
        return;
    registered->showMessage(tr("Template was registered"), kResultSeconds, 1);
    registered->setOkButtonText(tr("Templates\nlist"));
    // The run goes on after a registration: closing the message fetches the list again for the
    // phone number still stored.
    connect(registered.data(), &MessageWidgetController::needClose, this,
            &TemplatesController::showTemplatesForLastPhone);
}

PELMARK_END_NAMESPACE
