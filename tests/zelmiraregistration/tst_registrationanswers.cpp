// The verdicts of customer registration on the service's answers, without any screen: the
// incoming message, the request's state and uid in, the verdict and its text out.

#include "contexttranslator.h"
#include "pendingrequest.h"
#include "registrationanswers.h"

#include <QCoreApplication>
#include <QtTest>

// Feeds hand-built messages to A::judge and checks its result, with no network and no window. The
// data functions build each message through answered() or registered(), which put the answer under
// the "message" key and supply the uid that judge compares with. verdicts() checks the verdict,
// the text and the answer map carried along for a given request state, and textsAreTranslated()
// repeats the main texts with a translator installed. Nothing is shared between rows except the
// constant uid, so rows can be added or reordered freely.
PELMARK_USE_NAMESPACE

namespace A = RegistrationAnswers;
using State = PendingRequest::State;

namespace {

// This is 2^62 + 1. A double near 2^62 can only hold multiples of 1024, so a uid that passed
// through a double would come out ending in 904 and no longer match.
const QString kUid = QStringLiteral("4611686018427387905");

// The service's answer to the request, in its envelope.
QVariantMap answered(QVariantMap answer)
{
    // A uid given by the row wins, so a row can pass "1" and keep it. Leaving the uid out of an
    // answer cannot be done through this helper; the "no uid" row builds its envelope by hand for
    // that reason.
    if (!answer.contains(QStringLiteral("uid")))
        answer.insert(QStringLiteral("uid"), kUid);
    return {{QStringLiteral("message"), answer}};
}

// The plain success answer: result 0 and error false, so that the outcome text depends on the
// params alone.
QVariantMap registered(const QVariantMap& params)
{
    return answered({{"result", 0}, {"error", false}, {"params", params}});
}

}  // namespace

class TestRegistrationAnswers : public QObject
{
    Q_OBJECT

private slots:
    void verdicts_data();
    void verdicts();
    void textsAreTranslated_data();
    void textsAreTranslated();
};

void TestRegistrationAnswers::verdicts_data()
{
    // The states and verdicts travel through the table as ints, and verdicts() casts the state
    // back before it calls judge.
    QTest::addColumn<QVariantMap>("message");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("verdict");
    QTest::addColumn<QString>("text");
    const int idle = int(State::Idle);
    const int waiting = int(State::Waiting);
    const int timedOut = int(State::TimedOut);
    const int ignored = int(A::Verdict::Ignored);
    const int unknown = int(A::Verdict::UnknownAnswer);
    const int server = int(A::Verdict::ServerError);
    const int service = int(A::Verdict::ServiceError);
    const int done = int(A::Verdict::Registered);
    const QVariantMap welcome = registered({{"description", "Welcome"}});

    // Only a request that waits, or whose time-out message shows, takes an answer.
    QTest::newRow("idle: the request's answer") << welcome << idle << ignored << "";
    QTest::newRow("idle: no message") << QVariantMap{{"other", 1}} << idle << ignored << "";
    // A message without the "message" key has no uid to compare, so the state alone decides: it
    // ends a waiting request as UnknownAnswer, but is ignored when idle or after the time-out.
    QTest::newRow("waiting: no message") << QVariantMap{{"other", 1}} << waiting << unknown
                                         << "Registration fails. Unknown ansver from server";
    QTest::newRow("timed out: no message") << QVariantMap{{"other", 1}} << timedOut << ignored << "";
    QTest::newRow("timed out: the late answer") << welcome << timedOut << done << "Welcome";
    QTest::newRow("timed out: a late decline") << answered({{"error", true}, {"description", "Blocked"}})
                                               << timedOut << service << "Registration fails. Blocked";

    // By its exact uid text alone.
    QTest::newRow("another uid") << answered(
        {{"uid", "1"}, {"params", QVariantMap{{"description", "Welcome"}}}})
                                 << waiting << ignored << "";
    QTest::newRow("timed out: another uid")
        << answered({{"uid", "1"}, {"result", 0}}) << timedOut << ignored << "";
    QTest::newRow("no uid") << QVariantMap{{"message", QVariantMap{{"result", 0}}}} << waiting << ignored
                            << "";
    // The number turns into the same digits as kUid and so matches as text. The answer holds
    // neither "result" nor "error", which counts as success, and without params the default text
    // is used.
    QTest::newRow("uid as a number") << answered({{"uid", 4611686018427387905LL}}) << waiting << done
                                     << "Registration complete";
    // Parsed as a number this would equal kUid; compared as text it differs by its first
    // character, so the answer is ignored.
    QTest::newRow("uid with a sign") << answered({{"uid", "+4611686018427387905"}}) << waiting << ignored
                                     << "";
    QTest::newRow("answer not a map") << QVariantMap{{"message", "Welcome"}} << waiting << ignored << "";

    // "result" first, then "error", else success.
    QTest::newRow("server error") << answered({{"result", 7}, {"resultDescription", "Down"}}) << waiting
                                  << server << "Registration fails. Server error(7)";
    QTest::newRow("result before error")
        << answered({{"result", 7}, {"error", true}, {"description", "Blocked"}}) << waiting << server
        << "Registration fails. Server error(7)";
    // A "result" that arrives as text is still read as a number: "3" gives error 3 and is not
    // taken for 0.
    QTest::newRow("result as text") << answered({{"result", "3"}}) << waiting << server
                                    << "Registration fails. Server error(3)";
    QTest::newRow("negative result") << answered({{"result", -1}}) << waiting << server
                                     << "Registration fails. Server error(-1)";
    QTest::newRow("declined") << answered({{"error", true}, {"description", "Blocked"}}) << waiting << service
                              << "Registration fails. Blocked";
    // The space before the missing description stays in the text, so the expected string ends with
    // a blank.
    QTest::newRow("declined without a description")
        << answered({{"error", true}}) << waiting << service << "Registration fails. ";
    QTest::newRow("declined, the params' description not read")
        << answered({{"error", true}, {"params", QVariantMap{{"description", "Why"}}}}) << waiting << service
        << "Registration fails. ";
    QTest::newRow("success") << welcome << waiting << done << "Welcome";
    // An empty description that is present is kept as the text. The default "Registration
    // complete" appears only when the key is absent, as in the rows without a description.
    QTest::newRow("success with an empty description")
        << registered({{"description", ""}}) << waiting << done << "";
    QTest::newRow("success without params")
        << answered({{"result", 0}}) << waiting << done << "Registration complete";
    QTest::newRow("success, the answer's description not read")
        << answered({{"description", "Top"}}) << waiting << done << "Registration complete";
    // The params' "result" is the templates flow's business: a registration passes.
    QTest::newRow("params result error") << registered({{"result", "error"}, {"errorCode", "5"}}) << waiting
                                         << done << "Registration complete";
    // The %1 and the tags must survive: the service's text may not be used as a pattern for
    // arguments or be stripped of markup.
    QTest::newRow("description taken as it is")
        << registered({{"description", "<b>%1</b>"}}) << waiting << done << "<b>%1</b>";
}

void TestRegistrationAnswers::verdicts()
{
    QFETCH(QVariantMap, message);
    QFETCH(int, state);
    QFETCH(int, verdict);
    QFETCH(QString, text);
    const A::Judgement judgement = A::judge(message, State(state), kUid);
    QCOMPARE(int(judgement.verdict), verdict);
    QCOMPARE(judgement.text, text);
    // A verdict carries the answer map as it came; Ignored carries nothing.
    const QVariantMap answer = verdict == int(A::Verdict::Ignored)
        ? QVariantMap()
        : message.value(QStringLiteral("message")).toMap();
    QCOMPARE(judgement.answer, answer);
}

void TestRegistrationAnswers::textsAreTranslated_data()
{
    // ContextTranslator puts angle brackets around what it translates. They enclose the inserted 7
    // and "Blocked" as well, so a translated prefix with a bare value appended behind it would
    // fail these rows.
    QTest::addColumn<QVariantMap>("message");
    QTest::addColumn<QString>("text");
    QTest::newRow("unknown") << QVariantMap{{"other", 1}}
                             << "<Registration fails. Unknown ansver from server>";
    QTest::newRow("server error") << answered({{"result", 7}}) << "<Registration fails. Server error(7)>";
    QTest::newRow("declined") << answered({{"error", true}, {"description", "Blocked"}})
                              << "<Registration fails. Blocked>";
    QTest::newRow("complete") << answered({{"result", 0}}) << "<Registration complete>";
    // The service's own text is shown as it came.
    QTest::newRow("service's text") << registered({{"description", "Welcome"}}) << "Welcome";
}

void TestRegistrationAnswers::textsAreTranslated()
{
    QFETCH(QVariantMap, message);
    QFETCH(QString, text);
    // In the plain class name's context, as the registration's screens are.
    ContextTranslator translator("RegistartionController");
    QCoreApplication::installTranslator(&translator);
    const A::Judgement judgement = A::judge(message, State::Waiting, kUid);
    // Removed before the comparison because a failing QCOMPARE returns from the function at once,
    // and the translator should not stay installed for the next row.
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(judgement.text, text);
}

// The guiless main creates a QCoreApplication, which installTranslator needs, and works without a
// display.
QTEST_GUILESS_MAIN(TestRegistrationAnswers)
#include "tst_registrationanswers.moc"
