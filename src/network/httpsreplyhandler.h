#pragma once

#include "abstracthttpsreplyhandler.h"

// The handler of every call of the terminal server API: a JSON result of the expected
// type reaches dataLoaded().
class HttpsReplyHandler : public AbstractHttpsReplyHandler
{
    Q_OBJECT
public:
    explicit HttpsReplyHandler(QObject* parent = nullptr);
    ~HttpsReplyHandler() override;

    using AbstractHttpsReplyHandler::prepareReply;
    bool prepareReply(const QVariant& data) override;

    // Invalid (the default) accepts a result of any type.
    QVariant::Type expectedType() const { return m_expectedType; }
    void setExpectedType(QVariant::Type type) { m_expectedType = type; }

signals:
    void dataLoaded(QVariant data);

private:
    QVariant::Type m_expectedType = QVariant::Invalid;
};
