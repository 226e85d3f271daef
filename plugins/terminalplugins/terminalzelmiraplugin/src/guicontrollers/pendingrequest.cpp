/*
 * Sends one service request through the viewer and tracks whether its answer is still welcome.
 * send() moves the state to Waiting, isAnswer() compares uids while the state is not Idle, and
 * settle(), timeOut() or the end of the time-out message closes the request.
 */
#include "pendingrequest.h"

#include "messagewidgetcontroller.h"
#include "zelmiraconstants.h"
#include "zelmiraformviewer.h"

PELMARK_BEGIN_NAMESPACE

ServiceRequest PendingRequest::send(ZelmiraFormViewer* viewer, const QString& function, int type,
                                    const QVariantMap& params)
{
    ServiceRequest request;
    request.setFunction(function);
    request.setType(type);
    request.setParams(params);
    if (!viewer)
        return request;
    const QSharedPointer<Currency> currency = viewer->currency();
    request.setCurrencyId(currency ? currency->number() : 0);
    request.generateUid(viewer->boxInfo().boxId());
    // Stored before the message leaves: a host may answer inside the send, and isAnswer() would
    // turn that answer away in the Idle state.
    m_uid = request.uid();
    m_function = function;
    m_state = State::Waiting;
    // The request leaves before its waiting screen comes up.
    viewer->sendStompMessage(request.toVariantMap());
    return request;
}

bool PendingRequest::isAnswer(const QVariantMap& answer) const
{
    if (m_state == State::Idle)
        return false;
    const auto it = answer.constFind(ZelmiraConstants::kUidKey);
    return it != answer.constEnd() && it.value().toString() == QString::number(m_uid);
}

void PendingRequest::timeOut(MessageWidgetController* timeoutMessage)
{
    if (!timeoutMessage) {
        settle();
        return;
    }
    m_state = State::TimedOut;
    // Captured by value, so that the end of this message settles its own request and not a newer
    // one sent in the meantime.
    const qint64 uid = m_uid;
    // The message lives no longer than its owner, which holds this request.
    QObject::connect(timeoutMessage, &MessageWidgetController::needClose, timeoutMessage, [this, uid] {
        if (m_state == State::TimedOut && m_uid == uid)
            settle();
    });
}

void PendingRequest::reset()
{
    m_uid = -1;
    m_function.clear();
    m_state = State::Idle;
}

QString PendingRequest::answerUid(const QVariantMap& answer)
{
    return answer.value(ZelmiraConstants::kUidKey, QStringLiteral("-1")).toString();
}

PELMARK_END_NAMESPACE
