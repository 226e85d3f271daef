#pragma once

// The one service request that a screen controller waits for. A request is pending from
// its send until the screen of its outcome (result, error or time-out) comes up; only then
// may the next one leave. An answer is taken only while its request is pending and only
// with that request's exact uid text, so an answer without a uid, one to an earlier
// request, a second answer and one after the time-out are all turned away.

#include "pelmarknamespace.h"
#include "servicerequest.h"

#include <QString>
#include <QVariantMap>

PELMARK_BEGIN_NAMESPACE

class ZelmiraFormViewer;

class PendingRequest
{
public:
    PendingRequest() = default;

    // Builds the request (function, type, the viewer's currency code, params), makes its
    // uid from the viewer's box id, hands its map form to the viewer and holds it pending.
    // Returns the request sent; without a viewer nothing is sent and nothing pends (the
    // returned request has no uid).
    ServiceRequest send(ZelmiraFormViewer* viewer, const QString& function, int type,
                        const QVariantMap& params);

    bool isPending() const { return m_pending; }
    // The uid of the request sent last; -1 before the first one and after reset().
    qint64 uid() const { return m_uid; }
    // The function of the request sent last; empty before the first one and after reset().
    QString function() const { return m_function; }

    // Whether the answer (the map under "message") is the pending request's.
    bool isAnswer(const QVariantMap& answer) const;
    // The screen of the request's outcome is up: the request no longer waits. Its uid and
    // function stay for a look.
    void settle() { m_pending = false; }
    // Back to no request at all.
    void reset();

    // The answer's "uid" as text; "-1" when it has none.
    static QString answerUid(const QVariantMap& answer);

private:
    qint64 m_uid = -1;
    QString m_function;
    bool m_pending = false;
};

PELMARK_END_NAMESPACE
