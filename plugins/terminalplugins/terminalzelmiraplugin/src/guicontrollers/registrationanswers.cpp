/*
 * Judges one incoming message against the registration request and answers with a verdict, the
 * screen text and the answer map. The checks run from the outside in and the first that fits
 * decides: the envelope, the request's state, the uid, then the result code, the error flag and
 * the success text. Nothing is kept between calls, so the caller passes the state and uid each
 * time.
 */
#include "registrationanswers.h"

#include <QCoreApplication>

PELMARK_BEGIN_NAMESPACE

namespace RegistrationAnswers {

namespace {

// The macro at the calls only marks a literal for extraction; the lookup happens here, so both
// must name the same context.
QString translated(const char* text)
{
    return QCoreApplication::translate("RegistartionController", text);
}

}  // namespace

Judgement judge(const QVariantMap& message, PendingRequest::State state, const QString& uid)
{
    const auto found = message.constFind(QStringLiteral("message"));
    if (found == message.constEnd()) {
        if (state != PendingRequest::State::Waiting)
            return {};
        return {Verdict::UnknownAnswer,
                translated(QT_TRANSLATE_NOOP("RegistartionController",
                                             "Registration fails. Unknown ansver from server")),
                QVariantMap()};
    }
    if (state == PendingRequest::State::Idle)
        return {};
    const QVariantMap answer = found.value().toMap();
    const auto answerUid = answer.constFind(QStringLiteral("uid"));
    // Both uids are compared as text, so a number 17 and a string "17" match alike.
    if (answerUid == answer.constEnd() || answerUid.value().toString() != uid)
        return {};

    const int result = answer.value(QStringLiteral("result"), 0).toInt();
    if (result != 0) {
        return {
            Verdict::ServerError,
            translated(QT_TRANSLATE_NOOP("RegistartionController", "Registration fails. Server error(%1)"))
                .arg(result),
            answer};
    }
    if (answer.value(QStringLiteral("error"), false).toBool()) {
        return {Verdict::ServiceError,
                translated(QT_TRANSLATE_NOOP("RegistartionController", "Registration fails. %1"))
                    .arg(answer.value(QStringLiteral("description")).toString()),
                answer};
    }
    const QVariantMap params = answer.value(QStringLiteral("params")).toMap();
    const auto description = params.constFind(QStringLiteral("description"));
    // Only a missing key brings the stock text; a description that is present but empty is kept.
    const QString success = description != params.constEnd()
        ? description.value().toString()
        : translated(QT_TRANSLATE_NOOP("RegistartionController", "Registration complete"));
    return {Verdict::Registered, success, answer};
}

}  // namespace RegistrationAnswers

PELMARK_END_NAMESPACE
