// The plug-in's two flows end to end: the built module loaded from disk into the stand-in
// kiosk host, driven by clicks and typed keys on its screens, answered by the fake
// service, and checked against the host's record line by line.
//
// The module's objects are of its own hidden build: they are found by class name and
// object name and reached through Qt's own classes only. The module's clock is its own: a
// count-down is run out by calling checkClose() on the live message controller, once per
// second of it. One case waits in real time; it runs only when ZELMIRA_FLOWS_SLOW is set.

#include "fakezelmiraservice.h"
#include "hostrecord.h"
#include "messagecapture.h"
#include "testfiles.h"
#include "zelmirahost.h"
#include "zelmiranames.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

PELMARK_USE_NAMESPACE
using namespace ZelmiraNames;

namespace {

const QString kModule = QStringLiteral(ZELMIRA_MODULE_PATH);
// Compared with the class name in the meta-object, which includes the namespace.
const char* const kMessageControllerClass = "PelmarkPlugin::MessageWidgetController";

// The canned customer with one template.
const QString kTemplatesTitle = QStringLiteral("Ivanov Ivan Ivanovich  - templates count 1");
// The account held by the canned template. The hand-over cases look for it in the record, in the
// provider's parameter and in the parameter form's text.
const QString kAccount = QStringLiteral("40817810099910004312");

// Only the presence of the variable counts; setting it to an empty value also turns the slow run
// on.
bool slowRun()
{
    return qEnvironmentVariableIsSet("ZELMIRA_FLOWS_SLOW");
}

// Objects given to deleteLater() are not destroyed by a plain processEvents() call, so their
// deletion events are sent here explicitly, for all receivers.
void runDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Lets the fake service answer (it answers on the next turn of the event loop).
void settle()
{
    // Several turns are taken because handling one event may post another. The deletions come
    // last, so that objects discarded during these turns are gone when the caller looks.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    runDeferredDeletes();
}

// One line of the record in short: the destination, or "<service>".
QString kindOf(const QJsonObject& line)
{
    // A service line is recognised by its key being present, whatever its value. A line with
    // neither key gives an empty string, which matches no expected kind.
    return line.contains(QStringLiteral("serviceMessage"))
        ? QStringLiteral("<service>")
        : line.value(QStringLiteral("destination")).toString();
}

// The body of a sent request lies under data, then messageData. A missing level gives an empty
// object, so a wrong line shows up as a failed comparison of keys or values.
QJsonObject requestOf(const QJsonObject& line)
{
    return line.value(QStringLiteral("data")).toObject().value(QStringLiteral("messageData")).toObject();
}

// The counterpart of requestOf() for a line that came from the service; it too gives an empty
// object when the message is absent.
QJsonObject answerOf(const QJsonObject& line)
{
    return line.value(QStringLiteral("serviceMessage"))
        .toObject()
        .value(QStringLiteral("message"))
        .toObject();
}

// A built-in form with one extra label, as a project's edited copy.
QByteArray formWithMark(const QString& resource, const QString& mark)
{
    // The array taken from the form is a copy, so the extended one has to be inserted back under
    // the same key. The existing widgets stay, which lets a marked form still work as a screen.
    QJsonObject form = QJsonDocument::fromJson(TestFiles::readFile(resource)).object();
    QJsonArray widgets = form.value(QStringLiteral("widgets")).toArray();
    widgets.append(QJsonObject{{"position", QJsonObject{{"x", 0}, {"x1", 10}, {"y", 0}, {"y1", 3}}},
                               {"required", false},
                               {"wgt", QJsonObject{{"className", "TextLabel"}, {"objectName", mark}}}});
    form.insert(QStringLiteral("widgets"), widgets);
    return QJsonDocument(form).toJson();
}

}  // namespace

// Each case runs on a new host and project folder. Service modes and project files that must hold
// from the start are set before startHost(); after it the walk helpers bring the screens to a
// known point. A failed check inside a void helper marks the case as failed but returns only from
// that helper.
class TestZelmiraFlows : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void registrationWithNo();
    void registrationWithYes();
    void registrationByTimeout();
    void lateRegistrationAnswer_data();
    void lateRegistrationAnswer();
    void registrationErrors_data();
    void registrationErrors();
    void strayAndDuplicateMessages_data();
    void strayAndDuplicateMessages();
    void answerBeforeAnyRequest();
    void releaseThenNewWidget_data();
    void releaseThenNewWidget();
    void templatesList();
    void templateChosen();
    void payByCodeAfterATemplate();
    void newTemplate();
    void strayMapOnTheTemplatesList();
    void templatesAfterARegistrationLogNoRegistrationDrops();
    void registrationAfterTemplatesLogsNoTemplatesDrops();
    void answersInsideTheSend_data();
    void answersInsideTheSend();
    void projectForms_data();
    void projectForms();
    void realTimeout();

private:
    bool startHost();
    // The registration button stands for the whole start screen: the screen counts as shown when
    // that button is.
    bool startScreenShown() const { return m_host->shownWidget(kRegistration) != nullptr; }
    QString messageText() const;
    // The message controllers of the module that live after the deferred deletions.
    QList<QObject*> liveMessageControllers() const;
    // Runs the live message's count-down on by so many seconds.
    void tick(int seconds);
    void click(const QString& name);
    void enterText(const QString& text);
    void choose(int index);
    void enterDate(const QString& day, const QString& month, const QString& year);
    void walkPerson();
    // The phone on the templates' phone screen, up to the list.
    void walkToTemplates();
    QStringList kinds() const;

    // Declared before the host, so that the folder outlives it even when both go with the test
    // object.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ZelmiraHost> m_host;
};

// Runs before every case and data row. In a slow run it skips everything except realTimeout,
// leaving both pointers empty; otherwise it prepares the host without starting it, so the case can
// still set up the service and the project.
void TestZelmiraFlows::init()
{
    if (slowRun() && QLatin1String(QTest::currentTestFunction()) != QLatin1String("realTimeout"))
        QSKIP("the slow run takes the real-time case only");
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("project")));
    m_host = std::make_unique<ZelmiraHost>();
}

// The host goes first, because the project it opened lies in the temporary folder. Resetting an
// empty pointer does nothing, which covers a case that init() skipped.
void TestZelmiraFlows::cleanup()
{
    m_host.reset();
    m_dir.reset();
}

// The steps depend on their order: open the project, load the module, start. The first one to fail
// stops the chain and the host's error text is logged. Waiting for the window to be exposed comes
// last, so that clicks and keys meet a window that is on screen.
bool TestZelmiraFlows::startHost()
{
    if (!m_host->openProject(m_dir->path() + QStringLiteral("/project")) || !m_host->loadPlugin(kModule)
        || !m_host->start()) {
        qWarning().noquote() << m_host->errorString();
        return false;
    }
    return QTest::qWaitForWindowExposed(m_host->window());
}

QString TestZelmiraFlows::messageText() const
{
    return m_host->shownText(kMessageText);
}

QList<QObject*> TestZelmiraFlows::liveMessageControllers() const
{
    // Without this a controller that has already been closed but not yet destroyed would still be
    // found among the children and counted as live.
    runDeferredDeletes();
    QList<QObject*> found;
    if (!m_host->pluginObject())
        return found;
    for (QObject* child : m_host->pluginObject()->findChildren<QObject*>()) {
        // The comparison is exact, so objects of derived classes are not counted. The search
        // itself goes through all levels below the plug-in object.
        if (qstrcmp(child->metaObject()->className(), kMessageControllerClass) == 0)
            found << child;
    }
    return found;
}

// Each second looks the controller up again, since the previous one may have ended a message and
// brought up another. Exactly one must be live before every step: after a 60 second wait runs out,
// tick(15) counts down the time-out message, and one more second would fail with no controller
// left.
void TestZelmiraFlows::tick(int seconds)
{
    for (int i = 0; i < seconds; ++i) {
        const QList<QObject*> live = liveMessageControllers();
        QCOMPARE(live.size(), 1);
        // The method is called by name through the meta-object, as the test has no declaration of
        // the controller's class.
        QVERIFY(QMetaObject::invokeMethod(live.first(), "checkClose"));
        settle();
    }
}

// Settles after the click, so the next check sees the screen that the click, and a service answer
// on the next turn, led to. Where no turn of the event loop may happen, the host's clickButton()
// is used directly.
void TestZelmiraFlows::click(const QString& name)
{
    QVERIFY2(m_host->clickButton(name), qPrintable(name));
    settle();
}

// An empty text is allowed and means going on with the field left blank.
void TestZelmiraFlows::enterText(const QString& text)
{
    QVERIFY(m_host->typeText(kTextEdit, text));
    click(kTextNext);
}

// Rows count from 0. On the templates list row 0 creates a new template and row 1 is the canned
// one.
void TestZelmiraFlows::choose(int index)
{
    QVERIFY(m_host->chooseListRow(kList, index));
    settle();
}

void TestZelmiraFlows::enterDate(const QString& day, const QString& month, const QString& year)
{
    QVERIFY(m_host->typeText(kDay, day));
    QVERIFY(m_host->typeText(kMonth, month));
    QVERIFY(m_host->typeText(kYear, year));
    click(kDateNext);
}

// Goes from the start screen through the personal data to the yes or no question. The first entry
// of kPerson is the phone. No request has been sent at this point, so a case can still choose
// which way the registration goes.
void TestZelmiraFlows::walkPerson()
{
    click(kRegistration);
    QCOMPARE(m_host->shownText(kTextLabel), QStringLiteral("Phone number"));
    for (const QString& value : kPerson)
        enterText(value);
    QCOMPARE(messageText(), kQuestion);
}

// Needs the start screen and a service that answers the list request. That request and its answer
// add two lines to the record, which later line numbers in the cases count on.
void TestZelmiraFlows::walkToTemplates()
{
    click(kTemplates);
    QCOMPARE(m_host->shownText(kTextLabel), QStringLiteral("Input phone number"));
    enterText(kPerson.at(0));
    QCOMPARE(m_host->shownText(kListLabel), kTemplatesTitle);
}

// Reduces the record to its sequence of kinds, so one comparison checks the number and the order
// of all lines.
QStringList TestZelmiraFlows::kinds() const
{
    QStringList result;
    for (const QJsonObject& line : m_host->record().lines())
        result << kindOf(line);
    return result;
}

// --- Registration ---------------------------------------------------------------------

void TestZelmiraFlows::registrationWithNo()
{
    QVERIFY(startHost());
    walkPerson();
    // The personal data stay in the module until the question is answered.
    QVERIFY(m_host->record().lines().isEmpty());
    click(kNo);

    const QList<QJsonObject> lines = m_host->record().lines();
    QCOMPARE(kinds(), (QStringList{"sendStompMessage", "<service>"}));
    QCOMPARE(
        lines.at(0).value(QStringLiteral("data")).toObject().value(QStringLiteral("destination")).toString(),
        QStringLiteral("/app/zelMiraRequest"));
    const QJsonObject request = requestOf(lines.at(0));
    // QJsonObject::keys() is sorted, so the expected keys have to be in ascending order too.
    // Comparing the whole list also catches a field that should not be sent, such as a document
    // field after "No".
    QCOMPARE(request.keys(), kPersonKeys);
    QCOMPARE(request.value(QStringLiteral("function")).toString(), QStringLiteral("reg"));
    QCOMPARE(request.value(QStringLiteral("currencyId")).toInt(), 643);
    QCOMPARE(request.value(QStringLiteral("phone")).toString(), kPerson.at(0));
    QCOMPARE(request.value(QStringLiteral("lastName")).toString(), kPerson.at(1));
    // The uid ties an answer to its request; the cases with late, repeated and foreign answers
    // rest on this.
    QCOMPARE(answerOf(lines.at(1)).value(QStringLiteral("uid")), request.value(QStringLiteral("uid")));

    // The canned verdict, its button back to the start screen.
    QCOMPARE(messageText(), QStringLiteral("Welcome"));
    QCOMPARE(m_host->shownText(kOk), QStringLiteral("Create\npay template"));
    click(kOk);
    QVERIFY(startScreenShown());
    QCOMPARE(m_host->record().lines().size(), 2);
    // The start screen alone would not prove that the message had ended: a controller left behind
    // could still run out its count-down and change the screen.
    QVERIFY(liveMessageControllers().isEmpty());
}

void TestZelmiraFlows::registrationWithYes()
{
    QVERIFY(startHost());
    walkPerson();
    click(kYes);
    QCOMPARE(m_host->shownText(kListLabel), QStringLiteral("Document type"));
    // The row index is 0-based while the request carries the number from 1: row 2 arrives below as
    // docType 3.
    choose(2);
    for (const char* value : {"4510", "123456", "Office"})
        enterText(QLatin1String(value));
    // A leap day, entered with a one-digit month: 29, 2 and 2024 must arrive as 2024-02-29, padded
    // and with a zero time.
    enterDate(QStringLiteral("29"), QStringLiteral("2"), QStringLiteral("2024"));
    enterDate(QStringLiteral("5"), QStringLiteral("3"), QStringLiteral("1980"));
    // Ten address entries, two of them filled. The expected text ", , City, House" shows that two
    // blank parts keep their separators while the other blanks leave no trace.
    for (const char* value : {"", "", "", "", "", "City", "", "House", "", ""})
        enterText(QLatin1String(value));

    QCOMPARE(kinds(), (QStringList{"sendStompMessage", "<service>"}));
    const QJsonObject request = requestOf(m_host->record().lines().at(0));
    QStringList keys = kPersonKeys;
    keys << "address"
         << "birthday"
         << "docIssueDate"
         << "docIssuer"
         << "docNumber"
         << "docSeries"
         << "docType";
    // The additions were appended at the end, so the list is sorted again to match the order of
    // keys().
    keys.sort();
    QCOMPARE(request.keys(), keys);
    // Comparing with a QJsonValue checks the type as well: the string "3" would not pass.
    QCOMPARE(request.value(QStringLiteral("docType")), QJsonValue(3));
    QCOMPARE(request.value(QStringLiteral("docIssueDate")).toString(), QStringLiteral("2024-02-29T00:00:00"));
    QCOMPARE(request.value(QStringLiteral("birthday")).toString(), QStringLiteral("1980-03-05T00:00:00"));
    QCOMPARE(request.value(QStringLiteral("address")).toString(), QStringLiteral(", , City, House"));
    QCOMPARE(messageText(), QStringLiteral("Welcome"));
    click(kOk);
    QVERIFY(startScreenShown());
}

void TestZelmiraFlows::registrationByTimeout()
{
    // The request is sent and recorded but gets no answer, so only the count-down can end the
    // wait.
    m_host->service().setMode(QStringLiteral("reg"), FakeZelmiraService::Mode::Never);
    QVERIFY(startHost());
    walkPerson();
    click(kNo);
    QCOMPARE(messageText(), kWaiting);
    // Both sides of the limit are checked: the waiting text still stands after 59 seconds, and the
    // 60th brings the time-out message.
    tick(59);
    QCOMPARE(messageText(), kWaiting);
    tick(1);
    QCOMPARE(messageText(), QStringLiteral("Registration fails. No ansver from server"));
    QCOMPARE(m_host->shownText(kOk), QStringLiteral("Continue"));
    // The time-out message has its own count-down of 15 seconds and returns to the start screen
    // without a click.
    tick(15);
    QVERIFY(startScreenShown());
    QVERIFY(liveMessageControllers().isEmpty());
    // Running out of time sends nothing further, neither a repeat nor a cancellation.
    QCOMPARE(kinds(), QStringList{"sendStompMessage"});
}

void TestZelmiraFlows::lateRegistrationAnswer_data()
{
    QTest::addColumn<bool>("timeoutEnded");
    QTest::newRow("while the time-out shows") << false;
    QTest::newRow("after the time-out ended") << true;
}

// The same late answer arrives at two moments. While the time-out message is showing it replaces
// that message with the verdict; once the customer has left, it must not bring up any screen.
void TestZelmiraFlows::lateRegistrationAnswer()
{
    QFETCH(bool, timeoutEnded);
    m_host->service().setMode(QStringLiteral("reg"), FakeZelmiraService::Mode::Never);
    QVERIFY(startHost());
    walkPerson();
    click(kNo);
    tick(60);
    QCOMPARE(messageText(), kNoAnswer);
    if (timeoutEnded) {
        click(kOk);
        QVERIFY(startScreenShown());
    }
    // The service's "registered" comes late, with the request's uid.
    QVariantMap late = m_host->service().answer(QStringLiteral("reg"));
    // The canned answer has to carry the uid of the request actually sent, which is known only
    // from the record; with another uid it would count as a stray.
    late.insert(QStringLiteral("uid"),
                requestOf(m_host->record().lines().at(0)).value(QStringLiteral("uid")).toString());
    // Sent through the host, because the service is in a mode where it does not answer by itself.
    m_host->sendServiceMessage({{"message", late}});
    settle();
    if (timeoutEnded) {
        QVERIFY(startScreenShown());
        QVERIFY(liveMessageControllers().isEmpty());
    } else {
        // The customer learns of the registration rather than being sent to register again.
        QCOMPARE(messageText(), QStringLiteral("Welcome"));
        QCOMPARE(m_host->shownText(kOk), QStringLiteral("Create\npay template"));
        click(kOk);
        QVERIFY(startScreenShown());
    }
    // The late answer is recorded in both rows, so the difference between them lies in what the
    // module does with it and not in whether it arrived.
    QCOMPARE(kinds(), (QStringList{"sendStompMessage", "<service>"}));
}

void TestZelmiraFlows::registrationErrors_data()
{
    QTest::addColumn<QVariantMap>("answer");  // empty: the canned answer
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("text");
    // A result other than 0 is reported by its number: 7 gives "Server error(7)", and the
    // description "Busy" does not appear.
    QTest::newRow("result 7") << QVariantMap{{"result", 7}, {"error", true}, {"resultDescription", "Busy"}}
                              << int(FakeZelmiraService::Mode::Now) << "Registration fails. Server error(7)";
    // Here the result is 0 but the error flag is set, which is still a failure, and the text comes
    // from the description.
    QTest::newRow("error") << QVariantMap{{"result", 0}, {"error", true}, {"description", "Blocked"}}
                           << int(FakeZelmiraService::Mode::Now) << "Registration fails. Blocked";
    QTest::newRow("no message") << QVariantMap() << int(FakeZelmiraService::Mode::NoMessage)
                                << "Registration fails. Unknown ansver from server";
}

void TestZelmiraFlows::registrationErrors()
{
    QFETCH(QVariantMap, answer);
    QFETCH(int, mode);
    QFETCH(QString, text);
    if (!answer.isEmpty())
        m_host->service().setAnswer(QStringLiteral("reg"), answer);
    // The data row holds the mode as an int, so it is converted back to the enumeration here.
    m_host->service().setMode(QStringLiteral("reg"), FakeZelmiraService::Mode(mode));
    QVERIFY(startHost());
    walkPerson();
    click(kNo);
    QCOMPARE(kinds(), (QStringList{"sendStompMessage", "<service>"}));
    // Confirms that the answer really came without a message; otherwise this row would be testing
    // something else than its name says.
    if (mode == int(FakeZelmiraService::Mode::NoMessage))
        QVERIFY(!m_host->record()
                     .lines()
                     .at(1)
                     .value(QStringLiteral("serviceMessage"))
                     .toObject()
                     .contains(QStringLiteral("message")));
    QCOMPARE(messageText(), text);
    QCOMPARE(m_host->shownText(kOk), QStringLiteral("Continue"));
    click(kOk);
    QVERIFY(startScreenShown());
    // Leaving the error message does not send the registration again.
    QCOMPARE(m_host->record().lines().size(), 2);
}

void TestZelmiraFlows::strayAndDuplicateMessages_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("text");
    // Both copies reach the module and are recorded, but the verdict must appear once.
    QTest::newRow("twice") << int(FakeZelmiraService::Mode::Twice)
                           << QStringList{"sendStompMessage", "<service>", "<service>"} << "Welcome";
    // The foreign answer is recorded, yet the customer keeps waiting as if nothing had come.
    QTest::newRow("wrong uid") << int(FakeZelmiraService::Mode::WrongUid)
                               << QStringList{"sendStompMessage", "<service>"} << kWaiting;
}

void TestZelmiraFlows::strayAndDuplicateMessages()
{
    QFETCH(int, mode);
    QFETCH(QStringList, lines);
    QFETCH(QString, text);
    m_host->service().setMode(QStringLiteral("reg"), FakeZelmiraService::Mode(mode));
    QVERIFY(startHost());
    walkPerson();
    click(kNo);
    // Checked before the screen, so that a duplicate or stray that was not delivered cannot pass
    // for one that was ignored.
    QCOMPARE(kinds(), lines);
    QCOMPARE(messageText(), text);
    if (mode == int(FakeZelmiraService::Mode::Twice)) {
        // One verdict, ended once.
        QCOMPARE(liveMessageControllers().size(), 1);
        click(kOk);
        QVERIFY(startScreenShown());
        // A second verdict underneath the first would still offer its button here.
        QVERIFY(!m_host->clickButton(kOk));
    } else {
        // The waiting screen counts on to its time-out.
        tick(60);
        QCOMPARE(messageText(), QStringLiteral("Registration fails. No ansver from server"));
    }
}

void TestZelmiraFlows::answerBeforeAnyRequest()
{
    QVERIFY(startHost());
    // On the start screen, and on the phone screen of a run that sent nothing yet.
    m_host->sendServiceMessage({{"message", QVariantMap{{"uid", "0"}, {"result", 0}}}});
    // Three shapes are tried: a message with a uid that no request used, one without a uid, and a
    // map with no message at all.
    m_host->sendServiceMessage({{"message", QVariantMap{{"result", 0}}}});
    m_host->sendServiceMessage({{"other", 1}});
    settle();
    QVERIFY(startScreenShown());
    click(kRegistration);
    m_host->sendServiceMessage({{"message", QVariantMap{{"uid", "0"}, {"result", 0}}}});
    m_host->sendServiceMessage({{"other", 1}});
    settle();
    QCOMPARE(m_host->shownText(kTextLabel), QStringLiteral("Phone number"));
    QVERIFY(liveMessageControllers().isEmpty());
    // Three messages on the start screen and two on the phone screen: all five were delivered, and
    // none made the module send anything.
    QCOMPARE(kinds(), (QStringList{"<service>", "<service>", "<service>", "<service>", "<service>"}));
}

void TestZelmiraFlows::releaseThenNewWidget_data()
{
    QTest::addColumn<bool>("duringTheQuestion");
    QTest::newRow("during the wait") << false;
    QTest::newRow("during the question") << true;
}

// Releases the widget in the middle of a registration and asks for a new one. It checks in turn
// that the old run is gone, that its answer is ignored, and that both flows work on the new
// widget.
void TestZelmiraFlows::releaseThenNewWidget()
{
    QFETCH(bool, duringTheQuestion);
    m_host->service().setMode(QStringLiteral("reg"), FakeZelmiraService::Mode::Never);
    QVERIFY(startHost());
    walkPerson();
    QJsonObject oldRequest;
    if (!duringTheQuestion) {
        click(kNo);
        oldRequest = requestOf(m_host->record().lines().at(0));
    }
    // QPointer turns null when the widget is destroyed, so the check after the release tells
    // destruction apart from mere hiding.
    QPointer<QWidget> oldViewer = m_host->pluginWidget();
    m_host->plugin()->releaseWidget();
    runDeferredDeletes();
    QVERIFY(!oldViewer);
    // Nothing of the old run is left to fire.
    QVERIFY(liveMessageControllers().isEmpty());
    // One line when the release came during the wait, none when it came during the question. The
    // later counts of sent requests start from this.
    const int linesBefore = m_host->record().lines().size();

    QVERIFY(m_host->requestWidget());
    m_host->plugin()->showStartScreen();
    settle();
    QVERIFY(startScreenShown());
    if (!duringTheQuestion) {
        // The old request's answer changes nothing.
        m_host->sendServiceMessage(
            {{"message",
              QVariantMap{{"uid", oldRequest.value(QStringLiteral("uid")).toString()}, {"result", 0}}}});
        settle();
        QVERIFY(startScreenShown());
    }
    // Neither the release nor the new widget sends anything: the count stays at 1 or 0.
    QCOMPARE(m_host->record().linesTo(QStringLiteral("sendStompMessage")).size(), linesBefore > 0 ? 1 : 0);

    // The registration runs on the new viewer.
    m_host->service().setMode(QStringLiteral("reg"), FakeZelmiraService::Mode::Now);
    // The new registration adds one request, giving 2 after a release during the wait and 1 after
    // one during the question.
    walkPerson();
    click(kNo);
    QCOMPARE(messageText(), QStringLiteral("Welcome"));
    click(kOk);
    QVERIFY(startScreenShown());
    QCOMPARE(m_host->record().linesTo(QStringLiteral("sendStompMessage")).size(), linesBefore > 0 ? 2 : 1);

    // And the templates, with the provider of the last widget call getting the hand-over.
    Provider other = m_host->provider();
    // A copy cut down to its first parameter, so that the account can be told to have gone to this
    // provider and not to the host's own.
    other.setParams({other.params().value(0)});
    IPayWidget* same = m_host->plugin()->widget(&other, m_host->currency(), &m_host->session());
    // The call returns the viewer that is already in use, so only the provider changes. The cast
    // is dynamic because it crosses from the interface to the widget class.
    QCOMPARE(dynamic_cast<QWidget*>(same), m_host->pluginWidget());
    walkToTemplates();
    choose(1);
    QCOMPARE(other.params().value(0).value(), kAccount);
    // The host's provider stays empty, which shows that the module did not keep using the one from
    // the earlier call.
    QVERIFY(m_host->provider().params().value(0).value().isEmpty());
}

// --- Templates ------------------------------------------------------------------------

void TestZelmiraFlows::templatesList()
{
    QVERIFY(startHost());
    walkToTemplates();
    QCOMPARE(kinds(), (QStringList{"sendStompMessage", "<service>"}));
    const QJsonObject request = requestOf(m_host->record().lines().at(0));
    // The full set of keys, in the sorted order keys() gives.
    QCOMPARE(request.keys(), (QStringList{"currencyId", "function", "phone", "templateType", "uid"}));
    QCOMPARE(request.value(QStringLiteral("function")).toString(), QStringLiteral("listtid"));
    QCOMPARE(request.value(QStringLiteral("phone")).toString(), kPerson.at(0));
    QCOMPARE(request.value(QStringLiteral("templateType")), QJsonValue(0));
    QCOMPARE(answerOf(m_host->record().lines().at(1)).value(QStringLiteral("uid")),
             request.value(QStringLiteral("uid")));
    // "Create new template" first, then the one template.
    QVERIFY(m_host->chooseListRow(kList, 1));
    // With two rows the indexes are 0 and 1, so index 2 must be refused. Together with the line
    // above this proves the length of the list.
    QVERIFY(!m_host->chooseListRow(kList, 2));
    // The list shows no time-out, however long it stays.
    QVERIFY(liveMessageControllers().isEmpty());
}

void TestZelmiraFlows::templateChosen()
{
    QVERIFY(startHost());
    walkToTemplates();
    choose(1);
    // Choosing a template asks nothing more of the service; the only new line is the hand-over to
    // the host.
    QCOMPARE(kinds(), (QStringList{"sendStompMessage", "<service>", "showProviderParameterForm"}));
    const QJsonObject data = m_host->record().lines().at(2).value(QStringLiteral("data")).toObject();
    QCOMPARE(data.value(QStringLiteral("providerId")), QJsonValue(1586));
    const QJsonObject details = data.value(QStringLiteral("data")).toObject();
    // The hand-over holds the account and the printed details, and nothing else.
    QCOMPARE(details.keys(), (QStringList{"account", "detailsForPrint"}));
    QCOMPARE(details.value(QStringLiteral("account")).toString(), kAccount);
    QCOMPARE(details.value(QStringLiteral("detailsForPrint")).toObject(),
             (QJsonObject{{"Receiver", "Sample bank"}, {"Purpose", "Rent"}}));
    // The host's provider carries the account, and its parameter form shows it.
    QCOMPARE(m_host->provider().params().value(0).value(), kAccount);
    QVERIFY2(m_host->parameterFormText().contains(QStringLiteral("account: ") + kAccount),
             qPrintable(m_host->parameterFormText()));
    // The plug-in's screen stays on the list; a second choice hands over again.
    QCOMPARE(m_host->shownText(kListLabel), kTemplatesTitle);
    choose(1);
    QCOMPARE(m_host->record().linesTo(QStringLiteral("showProviderParameterForm")).size(), 2);
}

void TestZelmiraFlows::payByCodeAfterATemplate()
{
    QVERIFY(startHost());
    walkToTemplates();
    choose(1);
    QCOMPARE(m_host->provider().params().value(0).value(), kAccount);
    // Back to the start screen, and the next customer pays by a code of their own.
    click(kListBack);
    click(kTextBack);
    QVERIFY(startScreenShown());
    click(kPayByCode);
    const QList<QJsonObject> handOvers
        = m_host->record().linesTo(QStringLiteral("showProviderParameterForm"));
    QCOMPARE(handOvers.size(), 2);
    // An empty object is expected and not a missing key: an absent value would be undefined and
    // compare unequal.
    QCOMPARE(handOvers.at(1).value(QStringLiteral("data")).toObject().value(QStringLiteral("data")),
             QJsonValue(QJsonObject()));
    // The empty hand-over has to clear the account left by the previous customer, or the next
    // payment would go to that account.
    QVERIFY(m_host->provider().params().value(0).value().isEmpty());
    QVERIFY2(!m_host->parameterFormText().contains(kAccount), qPrintable(m_host->parameterFormText()));
    // The form is still there with its account label, so the missing number above is not just the
    // result of an empty form.
    QVERIFY2(m_host->parameterFormText().contains(QStringLiteral("account: ")),
             qPrintable(m_host->parameterFormText()));
}

void TestZelmiraFlows::newTemplate()
{
    QVERIFY(startHost());
    walkToTemplates();
    choose(0);
    QCOMPARE(m_host->shownText(kTextLabel), QStringLiteral("Input BIC"));
    enterText(QStringLiteral("044525225"));
    // Entering the BIC adds a second request and answer, after the pair that fetched the list.
    QCOMPARE(kinds(), (QStringList{"sendStompMessage", "<service>", "sendStompMessage", "<service>"}));
    const QJsonObject check = requestOf(m_host->record().lines().at(2));
    QCOMPARE(check.value(QStringLiteral("function")).toString(), QStringLiteral("check_params"));
    QCOMPARE(check.value(QStringLiteral("bik")).toString(), QStringLiteral("044525225"));
    // The bank's information, then its two parameters and the amount.
    QVERIFY2(messageText().contains(QStringLiteral("Account number,Receiver name")),
             qPrintable(messageText()));
    click(kOk);
    QCOMPARE(m_host->shownText(kTextLabel), QStringLiteral("Account number"));
    enterText(QStringLiteral("123"));
    QCOMPARE(m_host->shownText(kTextLabel), QStringLiteral("Receiver name"));
    enterText(QStringLiteral("Petrov"));
    QCOMPARE(messageText(), QStringLiteral("Input pay amount sum?"));
    click(kYes);
    QCOMPARE(m_host->shownText(kTextLabel), QStringLiteral("Pay amount sum"));
    enterText(QStringLiteral("12.5"));

    const QList<QJsonObject> lines = m_host->record().lines();
    // The two parameters and the amount are collected without asking the service; a single request
    // and its answer follow at the end.
    QCOMPARE(lines.size(), 6);
    const QJsonObject registered = requestOf(lines.at(4));
    QCOMPARE(registered.keys(),
             (QStringList{"amount", "currencyId", "function", "params", "phone", "rCode", "uid"}));
    QCOMPARE(registered.value(QStringLiteral("function")).toString(), QStringLiteral("check"));
    // The BIC comes first, then the parameters in the order they were entered, joined by
    // semicolons.
    QCOMPARE(registered.value(QStringLiteral("params")).toString(), QStringLiteral("044525225;123;Petrov"));
    QCOMPARE(registered.value(QStringLiteral("amount")).toDouble(), 12.5);
    QCOMPARE(registered.value(QStringLiteral("rCode")), QJsonValue(601));
    QCOMPARE(registered.value(QStringLiteral("phone")).toString(), kPerson.at(0));
    QCOMPARE(kindOf(lines.at(5)), QStringLiteral("<service>"));
    QCOMPARE(messageText(), QStringLiteral("Template was registered"));
    // Its button reads the list again for the same phone.
    click(kOk);
    // The six lines so far have the indexes 0 to 5, so index 6 is the first one after the button.
    QCOMPARE(kindOf(m_host->record().lines().at(6)), QStringLiteral("sendStompMessage"));
    QCOMPARE(requestOf(m_host->record().lines().at(6)).value(QStringLiteral("phone")).toString(),
             kPerson.at(0));
    QCOMPARE(m_host->shownText(kListLabel), kTemplatesTitle);
}

void TestZelmiraFlows::strayMapOnTheTemplatesList()
{
    QVERIFY(startHost());
    // A finished registration comes first, so that its flow object already exists when the
    // messages arrive on the templates list.
    walkPerson();
    click(kNo);
    click(kOk);
    QVERIFY(startScreenShown());
    walkToTemplates();
    const int lines = m_host->record().lines().size();
    // Neither the registration kept from the run before nor the templates break in.
    m_host->sendServiceMessage({{"other", 1}});
    m_host->sendServiceMessage({{"message", QVariantMap{{"uid", "-1"}, {"result", 0}}}});
    settle();
    QCOMPARE(m_host->shownText(kListLabel), kTemplatesTitle);
    QVERIFY(liveMessageControllers().isEmpty());
    // The two extra lines are the injected messages themselves. The module adds none, and the two
    // requests are the registration and the list.
    QCOMPARE(m_host->record().lines().size(), lines + 2);
    QCOMPARE(m_host->record().linesTo(QStringLiteral("sendStompMessage")).size(), 2);
}

void TestZelmiraFlows::templatesAfterARegistrationLogNoRegistrationDrops()
{
    QVERIFY(startHost());
    walkPerson();
    click(kNo);
    click(kOk);
    QVERIFY(startScreenShown());
    const QString registrationUid
        = requestOf(m_host->record().lines().at(0)).value(QStringLiteral("uid")).toString();
    // Starts capturing only after the registration is over, so the log holds what the templates
    // run causes.
    MessageCapture capture;
    // The registration kept from the run before hears every templates answer: none is its.
    walkToTemplates();
    choose(0);
    enterText(QStringLiteral("044525225"));
    click(kOk);
    enterText(QStringLiteral("123"));
    enterText(QStringLiteral("Petrov"));
    // Answering "No" skips the amount screen and registers the template at once.
    click(kNo);
    QCOMPARE(messageText(), QStringLiteral("Template was registered"));
    // The registration, the list, the parameter check and the template itself. Each of the last
    // three answers passed the idle registration flow.
    QCOMPARE(m_host->record().linesTo(QStringLiteral("sendStompMessage")).size(), 4);
    const QString log = capture.all().join(QLatin1Char('\n'));
    QVERIFY2(!log.contains(QStringLiteral("registration answer")), qPrintable(log));
    // A second answer to the registration's own request still is.
    m_host->sendServiceMessage({{"message", QVariantMap{{"uid", registrationUid}, {"result", 0}}}});
    settle();
    // The counterpart of the check above: a repeated answer to its own uid is still logged.
    // Without it, a flow that had stopped logging altogether would pass.
    QVERIFY2(capture.all().join(QLatin1Char('\n')).contains(QStringLiteral("no request is pending")),
             qPrintable(capture.all().join(QLatin1Char('\n'))));
}

void TestZelmiraFlows::registrationAfterTemplatesLogsNoTemplatesDrops()
{
    QVERIFY(startHost());
    walkToTemplates();
    // Read from the first line while it is the only request; this is the last uid the templates
    // flow used before it went idle.
    const QString templatesUid
        = requestOf(m_host->record().lines().at(0)).value(QStringLiteral("uid")).toString();
    click(kListBack);
    click(kTextBack);
    QVERIFY(startScreenShown());
    // The mirror of the case before: capturing begins once the templates flow is idle, and the
    // registration then runs under its ears.
    MessageCapture capture;
    // The templates flow kept from the run before hears the registration's answer: it is not
    // its own.
    walkPerson();
    click(kNo);
    QCOMPARE(messageText(), QStringLiteral("Welcome"));
    click(kOk);
    QVERIFY(startScreenShown());
    const QString log = capture.all().join(QLatin1Char('\n'));
    QVERIFY2(!log.contains(QStringLiteral("Templates:")), qPrintable(log));
    // A second answer to the templates flow's own last request still is.
    m_host->sendServiceMessage({{"message", QVariantMap{{"uid", templatesUid}, {"result", 0}}}});
    settle();
    // The uid is part of the expected text, so a line logged about some other answer would not
    // satisfy the check.
    const QString dropped = QStringLiteral("Templates: an answer with uid %1 is no answer").arg(templatesUid);
    QVERIFY2(capture.all().join(QLatin1Char('\n')).contains(dropped),
             qPrintable(capture.all().join(QLatin1Char('\n'))));
}

void TestZelmiraFlows::answersInsideTheSend_data()
{
    QTest::addColumn<bool>("registration");
    QTest::newRow("registration") << true;
    QTest::newRow("templates") << false;
}

void TestZelmiraFlows::answersInsideTheSend()
{
    QFETCH(bool, registration);
    // All four functions answer from within the send call, so the templates row can go on to the
    // parameter check under the same condition.
    for (const char* function : {"reg", "listtid", "check_params", "check"})
        m_host->service().setMode(QLatin1String(function), FakeZelmiraService::Mode::Direct);
    QVERIFY(startHost());
    if (registration) {
        walkPerson();
        // Clicked through the host and not through click(), whose settling would turn the event
        // loop and hide a dependence on it.
        QVERIFY(m_host->clickButton(kNo));
    } else {
        click(kTemplates);
        QVERIFY(m_host->typeText(kTextEdit, kPerson.at(0)));
        // Here too the usual helper is avoided, for the same reason as on the registration side.
        QVERIFY(m_host->clickButton(kTextNext));
    }
    // The answer came before the send returned, with no turn of the event loop between:
    // its screen shows, no waiting screen over it.
    QCOMPARE(kinds(), (QStringList{"sendStompMessage", "<service>"}));
    QCOMPARE(answerOf(m_host->record().lines().at(1)).value(QStringLiteral("uid")),
             requestOf(m_host->record().lines().at(0)).value(QStringLiteral("uid")));
    if (registration) {
        QCOMPARE(messageText(), QStringLiteral("Welcome"));
        settle();
        // Its own 15 seconds end the run; no time-out follows.
        tick(15);
        QVERIFY(startScreenShown());
        QVERIFY(liveMessageControllers().isEmpty());
    } else {
        QCOMPARE(m_host->shownText(kListLabel), kTemplatesTitle);
        settle();
        QVERIFY(liveMessageControllers().isEmpty());
        choose(0);
        enterText(QStringLiteral("044525225"));
        QVERIFY2(messageText().contains(QStringLiteral("Account number,Receiver name")),
                 qPrintable(messageText()));
        // One controller for the bank's information; a second would be a waiting message opened
        // after the answer had already been handled.
        QCOMPARE(liveMessageControllers().size(), 1);
    }
    // One registration request, or the list and the parameter check.
    QCOMPARE(m_host->record().linesTo(QStringLiteral("sendStompMessage")).size(), registration ? 1 : 2);
}

void TestZelmiraFlows::projectForms_data()
{
    QTest::addColumn<bool>("projectCopies");
    QTest::newRow("built-in forms") << false;
    QTest::newRow("project copies") << true;
}

// Runs the same walk with and without forms in the project. The marks show which copy was used,
// and the texts and buttons show that the screens work either way.
void TestZelmiraFlows::projectForms()
{
    QFETCH(bool, projectCopies);
    const QString project = m_dir->path() + QStringLiteral("/project");
    if (projectCopies) {
        // The two copies belong in different places: the message form directly in the project
        // folder, the plug-in's own screen in the subfolder with its number. Both are written
        // before the host opens the project.
        TestFiles::writeFile(project + QStringLiteral("/message_form.pmf"),
                             formWithMark(QStringLiteral(ZELMIRA_FORMS_DIR "/message_form.pmf"),
                                          QStringLiteral("projectMessageMark")));
        QVERIFY(QDir().mkpath(project + QStringLiteral("/providerPluginForms/1")));
        TestFiles::writeFile(project + QStringLiteral("/providerPluginForms/1/input_parameter_form.pmf"),
                             formWithMark(QStringLiteral(ZELMIRA_FORMS_DIR "/input_parameter_form.pmf"),
                                          QStringLiteral("projectInputMark")));
    }
    QVERIFY(startHost());
    click(kRegistration);
    // Checked in both directions: the mark must be there with project copies and must be absent
    // with the built-in forms.
    QCOMPARE(m_host->shownWidget(QStringLiteral("projectInputMark")) != nullptr, projectCopies);
    QVERIFY(m_host->shownWidget(kTextEdit));
    for (const QString& value : kPerson)
        enterText(value);
    QCOMPARE(m_host->shownWidget(QStringLiteral("projectMessageMark")) != nullptr, projectCopies);
    QCOMPARE(messageText(), kQuestion);
    QVERIFY(m_host->shownWidget(kYes) && m_host->shownWidget(kNo));
}

// Checks that the module's own timer drives the count-downs which the other cases step by hand.
void TestZelmiraFlows::realTimeout()
{
    if (!slowRun())
        QSKIP("waits 75 seconds in real time: set ZELMIRA_FLOWS_SLOW to run it");
    m_host->service().setMode(QStringLiteral("reg"), FakeZelmiraService::Mode::Never);
    QVERIFY(startHost());
    walkPerson();
    click(kNo);
    QCOMPARE(messageText(), kWaiting);
    // Stops 2 seconds short of the 60, then allows up to 5 more for the message to appear, which
    // leaves room for a slow machine on both sides.
    QTest::qWait(58000);
    QCOMPARE(messageText(), kWaiting);
    QTRY_COMPARE_WITH_TIMEOUT(messageText(), QStringLiteral("Registration fails. No ansver from server"),
                              5000);
    // The same pattern for the second count-down: 13 of its 15 seconds pass with the message still
    // up, then the start screen has up to 5 seconds to return.
    QTest::qWait(13000);
    QVERIFY(!startScreenShown());
    QTRY_VERIFY_WITH_TIMEOUT(startScreenShown(), 5000);
    QCOMPARE(kinds(), QStringList{"sendStompMessage"});
}

QTEST_MAIN(TestZelmiraFlows)
#include "tst_zelmiraflows.moc"
