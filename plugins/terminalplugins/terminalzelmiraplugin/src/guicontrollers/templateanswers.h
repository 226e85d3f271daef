#pragma once

// What the payment templates flow makes of the service's answers, without any window: the
// verdict on an incoming message, the templates list, the bank information of a
// check-template answer, the hand-over of a chosen template, and the strict reading of the
// values that the customer types for a new template. Every text built from an answer is
// meant to be shown as plain text.

#include "fixnumber.h"
#include "pelmarknamespace.h"
#include "pendingrequest.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

PELMARK_BEGIN_NAMESPACE

namespace TemplateAnswers {

// The functions of the flow's three requests and their type codes.
inline const QString kListFunction = QStringLiteral("listtid");
inline const QString kCheckBicFunction = QStringLiteral("check_params");
inline const QString kRegisterFunction = QStringLiteral("check");
constexpr int kListType = 8;
constexpr int kCheckBicType = 9;
constexpr int kRegisterType = 4;

// At most this many templates of one answer are listed; the rest are logged and left out.
constexpr int kMaxTemplates = 1000;
// At most this many parameter names ("pName1" ...) are read from a check-template answer.
constexpr int kMaxParameterNames = 99;
// The largest amount of a new template, in major units and cents.
constexpr qint64 kMaxAmountUnits = 999999999;
constexpr qint64 kMaxAmountCents = 99;

enum class Verdict {
    Ignored,  // no answer to the pending request: nothing changes
    UnknownAnswer,  // "Unknown ansver from server"
    ServerError,  // "Server error(%1)"
    ServiceError,  // "Zelmira error: %1"
    ParamsError,  // "Zelmira error(%1)"
    TemplatesList,
    BankInformation,
    Registered,
    // A templates answer with an error code other than "0" and "19": nothing is shown and
    // the request waits on for its final answer or its time-out.
    WaitOn,
};

struct Judgement
{
    Verdict verdict = Verdict::Ignored;
    // The error screen's text for the error verdicts.
    QString text;
    // The answer map (the value of "message").
    QVariantMap answer;
};

// The verdict on an incoming message for the request of that function and uid in the state
// given. A map without "message" is an unknown answer only while a request waits; an
// answer is taken only with the request's exact uid, while it waits or its time-out
// message shows.
Judgement judge(const QVariantMap& message, PendingRequest::State state, const QString& uid,
                const QString& function);

struct TemplatesList
{
    QString title;
    // "Create new template" first, with the invalid value, then one entry per template
    // with the template map as its value.
    QStringList texts;
    QList<QVariant> values;
    // Templates of the answer beyond kMaxTemplates.
    int leftOut = 0;
};

// The list of a read-templates answer's params.
TemplatesList readTemplatesList(const QVariantMap& params);
// The names of "pName1", "pName2" ... up to the first missing one (at most 99).
QStringList parameterNames(const QVariantMap& params);
// The bank information screen's text of a check-template answer's params.
QString bankInformation(const QVariantMap& params);
// The hand-over map of a chosen template: "account" and "detailsForPrint" when the template
// has a "creditCode", else empty.
QVariantMap handOver(const QVariant& chosen);

// Whether a typed value may travel in the register request's ";"-joined "params": no ";"
// and no control character.
bool isPlainValue(const QString& value);
// Reads a typed amount exactly: digits with at most one "." or ",", no sign, exponent or
// spaces, at most the currency's minor digits, above 0 and at most the cap. False (amount
// untouched) otherwise.
bool readAmount(const QString& text, int multiplier, FixNumber* amount);

}  // namespace TemplateAnswers

PELMARK_END_NAMESPACE
