/*
 * Walks a customer through a fixed list of registration fields, one screen at a time, then sends
 * the entries as one service request and shows the outcome. start() resets the run;
 * checkParameterView() and loadParameterView() bring up the field at m_index, whose buttons lead
 * to nextParameter() and prevParameter(). processRegistration() sends the request, and the outcome
 * arrives through newStompMessage() or the end of the waiting message. m_currentController goes
 * back to null when a message takes over, so late presses are ignored. endRun() wipes the entered
 * values before an outcome is shown.
 */
#include "registartioncontroller.h"

#include "inputdatechooseparametercontroller.h"
#include "inputlistparametercontroller.h"
#include "inputparametercontroller.h"
#include "lineedit.h"
#include "messagescreen.h"
#include "messagewidgetcontroller.h"
#include "registrationanswers.h"
#include "widgetscontroller.h"
#include "zelmiraconstants.h"
#include "zelmiraforms.h"
#include "zelmiraformviewer.h"

#include <QDateTime>
#include <QDebug>
#include <QLineEdit>

PELMARK_BEGIN_NAMESPACE

namespace A = RegistrationAnswers;

namespace {

// Looks the text up in this class's translation context, which is why the QT_TRANSLATE_NOOP marks
// around the literals have to name the same context.
QString text(const char* source)
{
    return RegistartionController::tr(source);
}

constexpr int kQuestionSeconds = 20;
constexpr int kWaitSeconds = 60;
constexpr int kModeNoButton = 0;
constexpr int kModeOk = 1;
constexpr int kModeYesNo = 110;

const QString kAddressKey = QStringLiteral("address");
const QString kTextLineEdit = QStringLiteral("ZelmiraPluginInputParameterLineEdit");

struct KindScreen
{
    QLatin1String view;
    QLatin1String form;
};

// Maps a field kind to the viewer's screen name and the form file behind it. A kind without a case
// of its own gets the free-text screen, while loadParameterView() sets up no controller for it.
KindScreen screenOfKind(int kind)
{
    switch (kind) {
    case RegistrationParameter::List:
        return {QLatin1String("inputListParameterView"), ZelmiraConstants::kInputListParameterForm};
    case RegistrationParameter::Date:
        return {QLatin1String("inputDateChooseParameterView"), ZelmiraConstants::kInputDateParameterForm};
    default:
        return {QLatin1String("inputParameterView"), ZelmiraConstants::kInputParameterForm};
    }
}

}  // namespace

RegistrationParameter::RegistrationParameter(const QString& name_, const QString& title_, bool required_,
                                             int kind_, int group_, const QString& mask_,
                                             const QString& regExp_, const QStringList& listNames_,
                                             const QList<QVariant>& listValues_)
    : name(name_)
    , title(title_)
    , kind(kind_)
    , group(group_)
    , required(required_)
    , mask(mask_)
    , regExp(regExp_)
    , listNames(listNames_)
    , listValues(listValues_)
{ }

RegistartionController::RegistartionController(ZelmiraFormViewer* viewer, const QString& projectDir,
                                               const QString& pluginFormsDir, QObject* parent)
    : QObject(parent)
    , m_messages(new MessageScreen(viewer, projectDir, this))
    , m_viewer(viewer)
    , m_pluginFormsDir(pluginFormsDir)
    , m_form(buildForm())
{
    // The connection covers whatever the viewer receives, not just registration answers, so
    // newStompMessage() has to sort them out.
    if (viewer)
        connect(viewer, &ZelmiraFormViewer::incomingMessage, this, &RegistartionController::newStompMessage);
}

RegistartionController::~RegistartionController()
{
    // The values and the line edit are cleared separately: the edit belongs to the viewer's form,
    // so its text would not go away with this object.
    clearValues();
    clearFreeTextEntry();
}

// The list order is the order of asking, and the fields of a group stand together because
// checkParameterView() reacts to a change of group. The names serve as request keys, and
// addressText() looks its parts up by the same spelling, so a name changed here has to change
// there too.
QList<RegistrationParameter> RegistartionController::buildForm()
{
    using P = RegistrationParameter;
    // Follows the semicolon of a mask, where Qt expects the character that marks a position not
    // yet filled.
    const QString bullet(QChar(0x2022));
    const QStringList documentNames{
        text(QT_TRANSLATE_NOOP("RegistartionController", "Pasport Russian Federation")),
        text(QT_TRANSLATE_NOOP("RegistartionController", "Another Russian Federation document")),
        text(QT_TRANSLATE_NOOP("RegistartionController", "Pasport not Russian Federation")),
        text(QT_TRANSLATE_NOOP("RegistartionController", "Another not Russian Federation document"))};
    // Paired with documentNames by position: the third name, "Pasport not Russian Federation",
    // stands for the value 3. Both lists have to keep the same length and order.
    const QList<QVariant> documentValues{1, 2, 3, 4};
    const auto field = [](const char* name, const char* title, bool required, int kind, int group,
                          const QString& mask = QString()) {
        return P(QLatin1String(name), text(title), required, kind, group, mask);
    };
    // The phone's regular expression sees the text without the mask's literals: 8(912)345-67-89 is
    // checked as 9123456789, ten digits, so the leading 8 is not counted. In the document masks a
    // 9 demands a digit and a 0 merely permits one, which allows shorter numbers.
    return {
        P(QStringLiteral("phone"), text(QT_TRANSLATE_NOOP("RegistartionController", "Phone number")), true,
          P::FreeText, P::Person, QStringLiteral("8(999)999-99-99;") + bullet, QStringLiteral("^\\d{10}$")),
        field("lastName", QT_TRANSLATE_NOOP("RegistartionController", "Lastname"), true, P::FreeText,
              P::Person),
        field("firstName", QT_TRANSLATE_NOOP("RegistartionController", "Firstname"), true, P::FreeText,
              P::Person),
        field("secondName", QT_TRANSLATE_NOOP("RegistartionController", "Secondname"), true, P::FreeText,
              P::Person),
        P(QStringLiteral("docType"), text(QT_TRANSLATE_NOOP("RegistartionController", "Document type")),
          false, P::List, P::Document, QString(), QString(), documentNames, documentValues),
        field("docSeries", QT_TRANSLATE_NOOP("RegistartionController", "Document series"), false, P::FreeText,
              P::Document, QStringLiteral("9000000000;") + bullet),
        field("docNumber", QT_TRANSLATE_NOOP("RegistartionController", "Document number"), false, P::FreeText,
              P::Document, QStringLiteral("90000000000000000000;") + bullet),
        field("docIssuer", QT_TRANSLATE_NOOP("RegistartionController", "Document issuer"), false, P::FreeText,
              P::Document),
        field("docIssueDate", QT_TRANSLATE_NOOP("RegistartionController", "Document issue date"), false,
              P::Date, P::Document),
        field("birthday", QT_TRANSLATE_NOOP("RegistartionController", "Birthday date"), false, P::Date,
              P::Document),
        field("birthplace", QT_TRANSLATE_NOOP("RegistartionController", "Birthplace"), false, P::FreeText,
              P::Document),
        field("citizenship", QT_TRANSLATE_NOOP("RegistartionController", "Citizenship"), false, P::FreeText,
              P::Document),
        field("countrry", QT_TRANSLATE_NOOP("RegistartionController", "Countrry"), false, P::FreeText,
              P::Address),
        field("region", QT_TRANSLATE_NOOP("RegistartionController", "Region"), false, P::FreeText,
              P::Address),
        field("district", QT_TRANSLATE_NOOP("RegistartionController", "District"), false, P::FreeText,
              P::Address),
        field("city", QT_TRANSLATE_NOOP("RegistartionController", "City"), false, P::FreeText, P::Address),
        field("street", QT_TRANSLATE_NOOP("RegistartionController", "Street"), false, P::FreeText,
              P::Address),
        field("house", QT_TRANSLATE_NOOP("RegistartionController", "House"), false, P::FreeText, P::Address),
        field("building", QT_TRANSLATE_NOOP("RegistartionController", "Building"), false, P::FreeText,
              P::Address),
        field("apartment", QT_TRANSLATE_NOOP("RegistartionController", "Apartment"), false, P::FreeText,
              P::Address),
    };
}

void RegistartionController::start()
{
    // Each input screen controller is made anew for the screen of the moment.
    for (QObject* controller :
         {static_cast<QObject*>(m_textController.data()), static_cast<QObject*>(m_listController.data()),
          static_cast<QObject*>(m_dateController.data())}) {
        // Deleted at once rather than later, because loadParameterView() reuses a controller that
        // still exists, along with its old binding.
        delete controller;
    }
    m_currentController = nullptr;
    clearValues();
    m_index = 0;
    // Zero means that no field has been shown yet, which keeps the document question away from the
    // first screen of a run.
    m_lastGroup = 0;
    m_documentQuestion = true;
    m_request.reset();
    m_inRun = true;
    checkParameterView();
}

// Takes the controller out of service for good: it no longer hears the viewer, and without one
// loadParameterView() and processRegistration() return early. The pointer to the viewer is dropped
// last, since the disconnect and clearFreeTextEntry() still need it.
void RegistartionController::retire()
{
    m_request.settle();
    m_inRun = false;
    m_currentController = nullptr;
    m_messages->release();
    if (m_viewer)
        disconnect(m_viewer.data(), nullptr, this, nullptr);
    clearValues();
    clearFreeTextEntry();
    m_viewer = nullptr;
}

// Returns a copy, so changing the result does not touch the form. An unknown name gives a
// default-constructed field, not an error.
RegistrationParameter RegistartionController::parameterByName(const QString& name) const
{
    for (const RegistrationParameter& field : m_form) {
        if (field.name == name)
            return field;
    }
    return RegistrationParameter();
}

// Joins the address group into one text, or gives an empty text when no part was entered. Parts
// that always take their place leave a gap when empty: with just the city "Omsk" and the apartment
// "5" the result is ", , Omsk, , 5".
QString RegistartionController::addressText() const
{
    bool any = false;
    for (const RegistrationParameter& field : m_form) {
        if (field.group == RegistrationParameter::Address && field.hasValue())
            any = true;
    }
    if (!any)
        return QString();
    // Country, region, city and house always take their place; the others only when given.
    const struct
    {
        const char* name;
        bool always;
    } parts[] = {{"countrry", true}, {"region", true}, {"district", false}, {"city", true},
                 {"street", false},  {"house", true},  {"building", false}, {"apartment", false}};
    QStringList texts;
    for (const auto& part : parts) {
        const RegistrationParameter field = parameterByName(QLatin1String(part.name));
        if (part.always || field.hasValue())
            texts << field.value.toString();
    }
    return texts.join(QStringLiteral(", "));
}

// Decides whether the field at m_index is shown directly or after the question about document
// parameters. The question comes once per run, on the step from the last name field to "docType";
// going back and forward over that border later goes straight to the field.
void RegistartionController::checkParameterView()
{
    if (!inForm())
        return;
    const RegistrationParameter& field = m_form.at(m_index);
    if (m_lastGroup != 0 && m_lastGroup != field.group && field.group == RegistrationParameter::Document
        && m_documentQuestion) {
        // m_index already points at the first document field, so accepting the question just has
        // to load it. m_lastGroup still holds the earlier group until then.
        m_documentQuestion = false;
        // No input screen is current while the question shows.
        m_currentController = nullptr;
        QPointer<MessageWidgetController> question = loadMessageView();
        if (!question)
            return;
        question->showMessage(
            text(QT_TRANSLATE_NOOP("RegistartionController", "Now you must input document parameters")),
            kQuestionSeconds, kModeYesNo);
        question->setYesButtonText(text(QT_TRANSLATE_NOOP("RegistartionController", "Input\nparameters")));
        question->setNoButtonText(text(QT_TRANSLATE_NOOP("RegistartionController", "Skip\ninput")));
        connect(question.data(), &MessageWidgetController::accept, this,
                &RegistartionController::loadParameterView);
        // Skipping the documents, or letting the question close, sends the fields entered so far.
        // While that request is pending, a second call of processRegistration() does nothing.
        connect(question.data(), &MessageWidgetController::reject, this,
                &RegistartionController::processRegistration);
        connect(question.data(), &MessageWidgetController::needClose, this,
                &RegistartionController::processRegistration);
        return;
    }
    loadParameterView();
}

// Shows the screen for the field's kind and fills it with the field's title and stored value or
// choices. The form is loaded the first time and just shown again afterwards; this comes before
// the lookup of its widgets, which needs a loaded screen.
void RegistartionController::loadParameterView()
{
    if (!inForm() || !m_viewer)
        return;
    const RegistrationParameter& field = m_form.at(m_index);
    const KindScreen screen = screenOfKind(field.kind);
    if (m_viewer->widgetsController(screen.view))
        m_viewer->showScreen(screen.view);
    else
        m_viewer->loadFromFile(ZelmiraForms::formInFolder(m_pluginFormsDir, screen.form), screen.view);
    WidgetsController* ui = m_viewer->widgetsController(screen.view);

    // Binds a new input screen controller of the kind to the screen; an existing one stays.
    const auto bound = [this, ui](auto& member) {
        using Controller = std::remove_reference_t<decltype(*member)>;
        // One controller per kind serves the whole run. Connecting again for every field would
        // make one press of Next call nextParameter() several times and skip fields.
        if (!member) {
            member = new Controller(this);
            member->setUi(ui);
            connect(member.data(), &InputParameterControllerBase::next, this,
                    &RegistartionController::nextParameter);
            connect(member.data(), &InputParameterControllerBase::back, this,
                    &RegistartionController::prevParameter);
        }
        return member.data();
    };
    switch (field.kind) {
    case RegistrationParameter::FreeText: {
        InputParameterController* controller = bound(m_textController);
        controller->setParameter(field.title, field.value.toString(), field.mask, field.regExp);
        m_currentController = controller;
        break;
    }
    case RegistrationParameter::List: {
        InputListParameterController* controller = bound(m_listController);
        controller->setParameter(field.title, field.listNames, field.listValues);
        m_currentController = controller;
        break;
    }
    case RegistrationParameter::Date: {
        InputDateChooseParameterController* controller = bound(m_dateController);
        controller->setParameter(field.title, field.value.toDateTime());
        m_currentController = controller;
        break;
    }
    default:
        break;
    }
    // Set when a field is really shown, not when it is merely due, so checkParameterView()
    // compares against the last screen the customer saw.
    m_lastGroup = field.group;
}

// Stores the shown value in the current field, or shows the error and leaves the stored value as
// it was. An optional field may be emptied: once isValid() agrees, the null value replaces the
// earlier one.
bool RegistartionController::acceptCurrentValue()
{
    if (!m_currentController || !inForm())
        return false;
    RegistrationParameter& field = m_form[m_index];
    const QVariant entered = m_currentController->value();
    // Checked apart from isValid(), whose base version accepts everything: a required phone left
    // blank yields a null value and is refused here.
    if (field.required && entered.isNull()) {
        m_currentController->showError();
        return false;
    }
    if (!m_currentController->isValid()) {
        m_currentController->showError();
        return false;
    }
    field.value = entered;
    return true;
}

void RegistartionController::nextParameter()
{
    // Only the screen of the field asked reports Next.
    if (!m_currentController || (sender() && sender() != m_currentController))
        return;
    if (!acceptCurrentValue())
        return;
    // With 20 fields the last index is 19; Next on it sends the request instead of moving on.
    if (m_index == m_form.size() - 1) {
        processRegistration();
        return;
    }
    ++m_index;
    checkParameterView();
}

// Goes one field back without reading the screen: what was typed since the last accepted Next is
// not stored. A direct call has no sender and passes the check, as in nextParameter().
void RegistartionController::prevParameter()
{
    if (!m_currentController || (sender() && sender() != m_currentController))
        return;
    // Back on the first field gives up the run. The state is cleared before the signal goes out,
    // because the receiver may act on it at once, and no member is touched after it.
    if (m_index == 0) {
        m_currentController = nullptr;
        m_inRun = false;
        clearValues();
        clearFreeTextEntry();
        emit cancelRegistration();
        return;
    }
    --m_index;
    checkParameterView();
}

// Collects the entered fields under their names; fields without a value are left out rather than
// sent empty. The address parts are skipped one by one and go in as a single text under "address".
QVariantMap RegistartionController::requestParams() const
{
    QVariantMap params;
    for (const RegistrationParameter& field : m_form) {
        if (field.group == RegistrationParameter::Address || !field.hasValue())
            continue;
        switch (field.kind) {
        case RegistrationParameter::Date:
            // Local time without a zone part.
            params.insert(field.name, field.value.toDateTime().toString(Qt::ISODate));
            break;
        case RegistrationParameter::FreeText:
            params.insert(field.name, field.value.toString());
            break;
        case RegistrationParameter::List:
            // The choice keeps its stored type, so a number from the list is not turned into text.
            params.insert(field.name, field.value);
            break;
        default:
            break;
        }
    }
    const QString address = addressText();
    if (!address.isEmpty())
        params.insert(kAddressKey, address);
    return params;
}

QPointer<MessageWidgetController> RegistartionController::loadMessageView()
{
    return m_messages->load();
}

void RegistartionController::processRegistration()
{
    // One request per run: nothing resends it.
    if (!m_viewer || m_request.isPending())
        return;
    // From here on, a late Next or Back from an input screen is ignored.
    m_currentController = nullptr;
    // The uid is kept to recognise this request after the send returns. If an answer within the
    // send settled it, or a newer request took its place, a waiting screen would cover the screen
    // already shown.
    const qint64 uid = m_request.send(m_viewer.data(), A::kFunction, A::kType, requestParams()).uid();
    // A host that answers at once, inside the send, has had its verdict shown already.
    if (!m_request.isPending() || m_request.uid() != uid)
        return;

    QPointer<MessageWidgetController> waiting = loadMessageView();
    if (!waiting)
        return;
    waiting->showMessage(
        text(QT_TRANSLATE_NOOP("RegistartionController", "Zelmira registration, please wait...")),
        kWaitSeconds, kModeNoButton);
    // MessageScreen does not cut this connection when it retires the waiting message, so
    // registrationTimeout() has to check for itself whether the request still waits.
    connect(waiting.data(), &MessageWidgetController::finish, this,
            &RegistartionController::registrationTimeoutByMessageFinish);
}

void RegistartionController::registrationTimeoutByMessageFinish(int code)
{
    Q_UNUSED(code)
    registrationTimeout();
}

void RegistartionController::registrationTimeout()
{
    // A verdict that came first has settled the request through endRun(); the end of the waiting
    // message then changes nothing.
    if (!m_request.isPending())
        return;
    qDebug() << "The registration request" << m_request.uid() << "got no answer in time";
    // Has to come before timeOut(): endRun() sets the request to Idle and would otherwise undo the
    // TimedOut state that lets a late verdict in. The uid survives it.
    endRun();
    QPointer<MessageWidgetController> error = showErrorScreen(
        text(QT_TRANSLATE_NOOP("RegistartionController", "Registration fails. No ansver from server")));
    // Until the run ends with this message, a late verdict still replaces it: a customer
    // registered after all is told so, not sent to register again.
    m_request.timeOut(error.data());
    // Connected after timeOut() because Qt calls slots in the order of connection: the request
    // settles first, then cancelRegistration() is emitted.
    endRunWith(error);
}

void RegistartionController::registrationError(QString txt)
{
    endRun();
    endRunWith(showErrorScreen(txt));
}

QPointer<MessageWidgetController> RegistartionController::showErrorScreen(const QString& txt)
{
    return m_messages->showError(txt, text(QT_TRANSLATE_NOOP("RegistartionController", "Continue")));
}

// Forwards the closing of the error message as cancelRegistration(), so the owner hears of the
// failure after the message, not when it appears. A null message connects nothing.
void RegistartionController::endRunWith(const QPointer<MessageWidgetController>& error)
{
    if (error)
        connect(error.data(), &MessageWidgetController::needClose, this,
                &RegistartionController::cancelRegistration);
}

// Hands the message to the judge together with the request's state and uid, then acts on the
// verdict. An ignored message leaves the state alone, so the waiting screen goes on counting.
void RegistartionController::newStompMessage(QVariantMap message)
{
    const A::Judgement judgement = A::judge(message, m_request.state(), QString::number(m_request.uid()));
    switch (judgement.verdict) {
    case A::Verdict::Ignored:
        dropMessage(message);
        return;
    case A::Verdict::ServerError:
        qDebug().nospace() << "Zelmira registration serber error "
                           << judgement.answer.value(QStringLiteral("result")).toInt() << ' '
                           << judgement.answer.value(QStringLiteral("resultDescription")).toString();
        registrationError(judgement.text);
        return;
    case A::Verdict::UnknownAnswer:
    case A::Verdict::ServiceError:
        registrationError(judgement.text);
        return;
    case A::Verdict::Registered:
        showRegistered(judgement.text);
        return;
    }
}

// Ends the run before the success screen comes up, so the request is settled and the entries are
// gone by then. Loading the message retires the waiting or time-out message, and
// registrationComplete() follows when the new one closes.
void RegistartionController::showRegistered(const QString& txt)
{
    endRun();
    QPointer<MessageWidgetController> verdict = loadMessageView();
    if (!verdict)
        return;
    verdict->showMessage(txt, MessageScreen::kErrorSeconds, kModeOk);
    verdict->setOkButtonText(text(QT_TRANSLATE_NOOP("RegistartionController", "Create\npay template")));
    connect(verdict.data(), &MessageWidgetController::needClose, this,
            &RegistartionController::registrationComplete);
}

void RegistartionController::dropMessage(const QVariantMap& message) const
{
    const auto answer = message.constFind(ZelmiraConstants::kMessageKey);
    if (answer == message.constEnd())
        qDebug() << "A service message without an answer is dropped: no registration request is pending";
    else
        dropAnswer(answer.value().toMap());
}

// Logs why an answer was turned away and changes nothing. The log gets uids, not the rest of the
// answer.
void RegistartionController::dropAnswer(const QVariantMap& answer) const
{
    const QString uid = PendingRequest::answerUid(answer);
    // The uid outlives the request: after request 77 has settled, a second answer with uid 77 is
    // logged, while one with uid 78 passes silently between runs. The test for a uid of at least 0
    // matters after a reset, when the stored -1 would match the "-1" that answerUid() gives for an
    // answer without a uid.
    if (m_request.state() == PendingRequest::State::Idle) {
        // Between runs the other flows' answers arrive here too: only one to the last
        // registration request is the registration's to drop.
        if (m_inRun || (m_request.uid() >= 0 && uid == QString::number(m_request.uid())))
            qDebug() << "A registration answer is dropped: no request is pending; uid" << uid;
    } else if (!answer.contains(ZelmiraConstants::kUidKey))
        qDebug() << "A registration answer is dropped: it has no uid; the pending uid is" << m_request.uid();
    else
        qDebug() << "A registration answer is dropped: its uid" << uid << "is not the pending uid"
                 << m_request.uid();
}

// Shared by the time-out, error and success paths, which call it before their message. It keeps
// the request's uid, which timeOut() and dropAnswer() still use.
void RegistartionController::endRun()
{
    m_request.settle();
    m_inRun = false;
    m_currentController = nullptr;
    clearValues();
    clearFreeTextEntry();
}

// Resets the values alone; the field definitions are built once and serve the next run.
void RegistartionController::clearValues()
{
    for (RegistrationParameter& field : m_form)
        field.value = QVariant();
}

void RegistartionController::clearFreeTextEntry()
{
    if (!m_viewer)
        return;
    // Reaches the line edit through the viewer instead of m_textController, since the form can
    // stay loaded when no controller exists. A screen not loaded yet has nothing to clear.
    WidgetsController* ui = m_viewer->widgetsController(screenOfKind(RegistrationParameter::FreeText).view);
    auto* edit = ui ? qobject_cast<LineEdit*>(ui->getWidgetByName(kTextLineEdit)) : nullptr;
    if (edit)
        edit->lineEdit()->clear();
}

PELMARK_END_NAMESPACE
