#pragma once

// What customer registration makes of the service's answers, without any window: the
// verdict on an incoming message and the text of the screen that shows it. The texts are
// translated in the context "RegistartionController"; the ones built from an answer are
// meant to be shown as plain text.

#include "pelmarknamespace.h"
#include "pendingrequest.h"

#include <QString>
#include <QVariantMap>

PELMARK_BEGIN_NAMESPACE

namespace RegistrationAnswers {

// The function of the registration request and its type code.
inline const QString kFunction = QStringLiteral("reg");
constexpr int kType = 3;

enum class Verdict {
    Ignored,  // no answer to the request: nothing changes
    UnknownAnswer,  // "Registration fails. Unknown ansver from server"
    ServerError,  // "Registration fails. Server error(%1)"
    ServiceError,  // "Registration fails. %1"
    Registered,  // the params' "description", else "Registration complete"
};

// A default judgement is Ignored.
struct Judgement
{
    Verdict verdict = Verdict::Ignored;
    // The screen's text: the error's, or the success message (which may be empty); empty
    // for Ignored.
    QString text;
    // The answer map (the value of "message").
    QVariantMap answer;
};

// The verdict on an incoming message for the registration request of that uid in the state
// given. A map without "message" is an unknown answer only while the request waits; an
// answer is taken only with the request's exact uid, while it waits or its time-out
// message shows. The answer's "result" decides before its "error".
Judgement judge(const QVariantMap& message, PendingRequest::State state, const QString& uid);

}  // namespace RegistrationAnswers

PELMARK_END_NAMESPACE
