#pragma once

#include <QObject>
#include <QVariant>
#include <QVariantMap>

class QNetworkReply;

// Turns one finished reply of the terminal server into a result or an error map: the
// body is a JSON document, gzip-inflated when the reply says so, that is either the
// result or an object with an "error" member.
class AbstractHttpsReplyHandler : public QObject
{
    Q_OBJECT
public:
    explicit AbstractHttpsReplyHandler(QObject* parent = nullptr);
    ~AbstractHttpsReplyHandler() override;

    // Handles the whole reply; on failure fills the error map and emits error().
    virtual bool prepareReply(QNetworkReply* reply);
    // Handles the parsed result.
    virtual bool prepareReply(const QVariant& data) = 0;

    QVariantMap errorMap() const { return m_error; }

    // The largest body, inflated or not, that the handler accepts.
    qint64 maxBodySize() const { return m_maxBodySize; }
    void setMaxBodySize(qint64 bytes) { m_maxBodySize = bytes; }

    // A failure the access manager found before the handler ran (an oversized body, a
    // time-out): reply properties with the code and the text to report in place of the
    // reply's own error.
    static constexpr const char* kFailureCodeProperty = "pelmarkFailureCode";
    static constexpr const char* kFailureTextProperty = "pelmarkFailureText";

signals:
    void error(QVariantMap err);

protected:
    // Sets "errorCode" and "errorMessage", keeping the map's other keys; logs; does not emit.
    void prepareError(int code, const QString& message);
    // No reply, or a reply that ended with an error: reports it and returns false.
    bool checkReply(QNetworkReply* reply);

    QVariantMap m_error;

private:
    qint64 m_maxBodySize;
};
