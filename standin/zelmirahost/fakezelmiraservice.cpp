/*
 * Plays a service that answers function calls with stored maps, looked up by the function name in
 * the request. request() has answersFor() build the messages, then emits them through answered(),
 * either at once or from the event loop. A mode for each function decides whether an answer comes,
 * how often, in which shape and with which uid. Stored answers start as canned samples and can be
 * replaced from JSON files.
 */
#include "fakezelmiraservice.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QVariantList>

namespace {

const QString kFunction = QStringLiteral("function");
const QString kUid = QStringLiteral("uid");
const QString kMessage = QStringLiteral("message");

// One row ties a mode to its text; modeFromText() and modeTexts() both read the table, so a new
// mode needs its row only here.
struct ModeName
{
    const char* text;
    FakeZelmiraService::Mode mode;
};

const ModeName kModeNames[] = {{"now", FakeZelmiraService::Mode::Now},
                               {"never", FakeZelmiraService::Mode::Never},
                               {"twice", FakeZelmiraService::Mode::Twice},
                               {"wronguid", FakeZelmiraService::Mode::WrongUid},
                               {"nomessage", FakeZelmiraService::Mode::NoMessage},
                               {"direct", FakeZelmiraService::Mode::Direct}};

// Wraps the parameters in the outer envelope. The outer "result" is the number 0, while the canned
// parameters may hold their own "result" text "ok"; likewise a "description" passed in stays
// inside "params" and the outer one remains empty.
QVariantMap ok(const QVariantMap& params)
{
    return {{QStringLiteral("result"), 0},
            {QStringLiteral("error"), false},
            {QStringLiteral("description"), QString()},
            {QStringLiteral("params"), params}};
}

// The canned answers: a customer with one template, a bank with two parameters, a
// registered template and a registered customer.
QMap<QString, QVariantMap> cannedAnswers()
{
    const QVariantMap addInfo{{QStringLiteral("Purpose"), QStringLiteral("Rent")}};
    const QVariantMap oneTemplate{{QStringLiteral("creditCode"), QStringLiteral("40817810099910004312")},
                                  {QStringLiteral("creditType"), QStringLiteral("account")},
                                  {QStringLiteral("bankName"), QStringLiteral("Sample bank")},
                                  {QStringLiteral("addInfo"), addInfo}};
    // The keys are the function names that requests carry; functions() repeats them by hand and
    // has to be kept in step.
    return {
        {QStringLiteral("listtid"),
         ok({{QStringLiteral("result"), QStringLiteral("ok")},
             {QStringLiteral("errorCode"), QStringLiteral("0")},
             {QStringLiteral("firstName"), QStringLiteral("Ivan")},
             {QStringLiteral("lastName"), QStringLiteral("Ivanov")},
             {QStringLiteral("secondName"), QStringLiteral("Ivanovich")},
             {QStringLiteral("templateList"), QVariantList{oneTemplate}}})},
        {QStringLiteral("check_params"),
         ok({{QStringLiteral("result"), QStringLiteral("ok")},
             {QStringLiteral("errorCode"), QStringLiteral("0")},
             {QStringLiteral("bank"), QStringLiteral("Sample bank")},
             {QStringLiteral("bik"), QStringLiteral("044525225")},
             {QStringLiteral("description"), QStringLiteral("Transfer to a person")},
             {QStringLiteral("destination"), QStringLiteral("Account")},
             {QStringLiteral("pName1"), QStringLiteral("Account number")},
             {QStringLiteral("pName2"), QStringLiteral("Receiver name")}})},
        {QStringLiteral("check"),
         ok({{QStringLiteral("result"), QStringLiteral("ok")},
             {QStringLiteral("errorCode"), QStringLiteral("0")}})},
        {QStringLiteral("reg"), ok({{QStringLiteral("description"), QStringLiteral("Welcome")}})},
    };
}

}  // namespace

FakeZelmiraService::FakeZelmiraService(QObject* parent)
    : QObject(parent)
    , m_answers(cannedAnswers())
{ }

// Matches the exact lower-case text. For an unknown text it returns false and leaves *mode as it
// was.
bool FakeZelmiraService::modeFromText(const QString& text, Mode* mode)
{
    for (const ModeName& name : kModeNames) {
        if (text == QLatin1String(name.text)) {
            *mode = name.mode;
            return true;
        }
    }
    return false;
}

QStringList FakeZelmiraService::functions()
{
    return {QStringLiteral("listtid"), QStringLiteral("check_params"), QStringLiteral("check"),
            QStringLiteral("reg")};
}

QString FakeZelmiraService::modeTexts()
{
    QStringList texts;
    for (const ModeName& name : kModeNames)
        texts << QLatin1String(name.text);
    return texts.join(QStringLiteral(", "));
}

// Reads into a local map first, so a file that fails to load leaves the earlier answer in place.
bool FakeZelmiraService::loadAnswer(const QString& function, const QString& path, QString* error)
{
    QVariantMap answer;
    if (!readAnswer(path, &answer, error))
        return false;
    setAnswer(function, answer);
    return true;
}

// The file must hold the whole answer, envelope included, since nothing here wraps it with ok().
// On failure *error is set and *answer stays untouched.
bool FakeZelmiraService::readAnswer(const QString& path, QVariantMap* answer, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    // Valid JSON with an array at the top is refused too, because an answer has to be a map.
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        *error = QStringLiteral("%1 holds no JSON object").arg(QDir::toNativeSeparators(path));
        return false;
    }
    *answer = document.object().toVariantMap();
    return true;
}

// Returns the messages to emit, in order. An empty list means silence, both for an unknown
// function and for the mode Never.
QList<QVariantMap> FakeZelmiraService::answersFor(const QVariantMap& request) const
{
    const QString function = request.value(kFunction).toString();
    if (!m_answers.contains(function))
        return {};
    // A copy, so the uid of one request does not stay in the stored answer.
    QVariantMap answer = m_answers.value(function);
    QString uid = request.value(kUid).toString();
    const Mode how = mode(function);
    // A uid of "41" is answered as "42"; text that is no number converts to 0 and is answered as
    // "1".
    if (how == Mode::WrongUid)
        uid = QString::number(uid.toLongLong() + 1);
    // Replaces any uid that a loaded file brought along, so the answer refers to this request.
    answer.insert(kUid, uid);
    switch (how) {
    case Mode::Never:
        return {};
    case Mode::NoMessage:
        // The bare answer, without the "message" key around it.
        return {answer};
    case Mode::Twice:
        return {{{kMessage, answer}}, {{kMessage, answer}}};
    // These share the usual shape: the wrong uid is already in place, and Direct differs only in
    // when request() emits.
    case Mode::Now:
    case Mode::WrongUid:
    case Mode::Direct:
        break;
    }
    return {{{kMessage, answer}}};
}

void FakeZelmiraService::request(const QVariantMap& request)
{
    const QList<QVariantMap> answers = answersFor(request);
    if (answers.isEmpty()) {
        qDebug() << "The fake service does not answer" << request.value(kFunction).toString();
        return;
    }
    // Emits before request() returns, so directly connected slots run inside the caller's own
    // call.
    if (mode(request.value(kFunction).toString()) == Mode::Direct) {
        for (const QVariantMap& message : answers)
            emit answered(message);
        return;
    }
    // The plug-in sends before it shows its waiting screen: the answer comes after both.
    QPointer<FakeZelmiraService> self(this);
    // A zero timer fires once control is back in the event loop, so without a running loop nothing
    // is emitted. The list is captured by value: changing the answer or mode meanwhile does not
    // affect it.
    QTimer::singleShot(0, this, [self, answers] {
        // The pointer is tested for each message because a slot handling the first of two answers
        // may delete the service.
        for (const QVariantMap& message : answers) {
            if (self)
                emit self->answered(message);
        }
    });
}
