#pragma once

// The one service request that a screen controller waits for. A request is pending from
// its send until the screen of its outcome (result, error or time-out) comes up; only then
// may the next one leave. An answer is taken only with that request's exact uid text, and
// only while the request is pending or its time-out message is still on screen: a late
// answer is shown rather than lost (a customer told "no answer" must not, say, register a
// second time). An answer without a uid, one to an earlier request, a second answer and
// one after the flow has ended are all turned away.

#include "pelmarknamespace.h"
#include "servicerequest.h"

#include <QString>
#include <QVariantMap>

PELMARK_BEGIN_NAMESPACE

class MessageWidgetController;
class ZelmiraFormViewer;

class PendingRequest
{
public:
    enum class State {
        Idle,  // nothing sent, or its outcome is shown
        Waiting,  // sent; its waiting screen counts down
        TimedOut,  // its time-out message is on screen: a late answer is still taken
    };

    PendingRequest() = default;

    // Builds the request (function, type, the viewer's currency code, params), makes its
    // uid from the viewer's box id, hands its map form to the viewer and holds it pending.
    // Returns the request sent; without a viewer nothing is sent and nothing pends (the
    // returned request has no uid).
    ServiceRequest send(ZelmiraFormViewer* viewer, const QString& function, int type,
                        const QVariantMap& params);

    State state() const { return m_state; }
    bool isPending() const { return m_state == State::Waiting; }
    // The uid of the request sent last; -1 before the first one and after reset().
    qint64 uid() const { return m_uid; }
    // The function of the request sent last; empty before the first one and after reset().
    QString function() const { return m_function; }

    // Whether the answer (the map under "message") is the one the request waits for.
    bool isAnswer(const QVariantMap& answer) const;
    // The screen of the request's outcome is up: the request no longer waits. Its uid and
    // function stay for a look.
    void settle() { m_state = State::Idle; }
    // The request's time-out message is up: its late answer is still taken until that
    // message ends (its button or its count-down), when the flow ends; the caller connects
    // the flow's end to the message after this call. Without a message it just settles.
    void timeOut(MessageWidgetController* timeoutMessage);
    // Back to no request at all.
    void reset();

    // The answer's "uid" as text; "-1" when it has none.
    static QString answerUid(const QVariantMap& answer);

private:
    qint64 m_uid = -1;
    QString m_function;
    State m_state = State::Idle;
};

PELMARK_END_NAMESPACE
