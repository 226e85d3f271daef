#pragma once

#include "appsession.h"

#include <QList>
#include <QMap>
#include <QNetworkCookie>
#include <QNetworkProxy>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslError>
#include <QString>
#include <QUrlQuery>
#include <QVariant>
#include <QVariantMap>

class AbstractHttpsReplyHandler;
class HttpsReplyHandler;
class QAuthenticator;
class QNetworkAccessManager;
class QNetworkReply;

// Sends the requests of the terminal server: builds the envelope every call shares (the
// URL, the query items "version" and "build", Basic credentials, gzip acceptance, the
// TLS configuration and the remembered cookies), sends each request through a network
// access manager of its own, and routes the finished reply to its handler. Errors of
// every handler are logged and re-emitted as error().
//
// Credentials go only over HTTPS to the terminal server's host and port (setServer),
// once per request. Every request has a transfer time-out, and a reply larger than the
// cap is cut off with an error.
class HttpsAccessManager : public QObject
{
    Q_OBJECT
public:
    explicit HttpsAccessManager(QObject* parent = nullptr);
    ~HttpsAccessManager() override;

    // One query item per key, in the map's key order.
    virtual HttpsReplyHandler* get(const QString& path, const QVariantMap& params);
    virtual HttpsReplyHandler* post(const QString& path, const QVariant& data, const QVariantMap& params);
    virtual QNetworkRequest createRequest(const QString& path, QNetworkAccessManager* manager,
                                          bool useCookies, const QUrlQuery& query);
    virtual HttpsReplyHandler* get(const QString& path, const QUrlQuery& query);
    // The data as compact JSON.
    virtual HttpsReplyHandler* postData(const QString& path, const QVariant& data, const QUrlQuery& query);
    // The bytes as they are, as an octet stream.
    HttpsReplyHandler* postByteArray(const QString& path, const QByteArray& data, const QUrlQuery& query);

    // The terminal server: requests go there, and only there may credentials go.
    void setServer(const QString& host, quint16 port);
    // Where requests go (a subclass may send to another host than the terminal server).
    QString host() const { return m_host; }
    void setHost(const QString& host) { m_host = host; }
    quint16 port() const { return m_port; }
    void setPort(quint16 port) { m_port = port; }
    QString serverHost() const { return m_serverHost; }
    quint16 serverPort() const { return m_serverPort; }

    QSslConfiguration sslConfiguration() const { return m_sslConfiguration; }
    QList<QNetworkCookie> cookies() const { return m_cookies; }

    // A transfer that makes no progress for this long fails (milliseconds).
    int transferTimeout() const { return m_transferTimeout; }
    void setTransferTimeout(int milliseconds) { m_transferTimeout = milliseconds; }
    // The largest reply body accepted, before and after inflation.
    qint64 maxReplySize() const { return m_maxReplySize; }
    void setMaxReplySize(qint64 bytes) { m_maxReplySize = bytes; }

    static constexpr int kTransferTimeoutMs = 120 * 1000;
    static constexpr qint64 kMaxReplySize = qint64(256) * 1024 * 1024;

signals:
    void error(QVariantMap err);

public slots:
    void authenticationRequired(QNetworkReply* reply, QAuthenticator* authenticator);
    void finished(QNetworkReply* reply);
    void sslErrors(QNetworkReply* reply, const QList<QSslError>& errors);
    void proxyAuthenticationRequired(const QNetworkProxy& proxy, QAuthenticator* authenticator);
    void prepareError(QVariantMap err);

protected:
    // A network access manager for one request, a child of this object, its signals
    // connected to the slots above.
    QNetworkAccessManager* createNetworkManager();
    // Makes the bare manager.
    virtual QNetworkAccessManager* newNetworkAccessManager();
    // Sends the request with the verb ("GET" or "POST"); the network layer's reply, or
    // null when it gave none.
    virtual QNetworkReply* sendRequest(QNetworkAccessManager* manager, const QByteArray& verb,
                                       const QNetworkRequest& request, const QByteArray& body);
    AppSession session() const;

    // Whether credentials may go to the URL: HTTPS to the terminal server's host and port.
    bool isTerminalServerUrl(const QUrl& url) const;
    // "Basic " and the Base64 of "user@dealer:password" of the session.
    static QByteArray authorizationHeader(const AppSession& session);
    // The transfer time-out and the redirect rule that every request has.
    void applyLimits(QNetworkRequest& request) const;
    // Enters the reply with its handler in the pending table and watches its size; with
    // no reply, reports the error -1 at once, deletes the handler and the manager and
    // returns null.
    AbstractHttpsReplyHandler* track(QNetworkReply* reply, QNetworkAccessManager* manager,
                                     AbstractHttpsReplyHandler* handler);

    QSslConfiguration m_sslConfiguration;
    QString m_host;
    quint16 m_port = 0;
    QMap<QNetworkReply*, QPointer<AbstractHttpsReplyHandler>> m_pending;
    QList<QNetworkCookie> m_cookies;

private:
    HttpsReplyHandler* send(QNetworkAccessManager* manager, QNetworkReply* reply);
    void watchSize(QNetworkReply* reply);

    QString m_serverHost;
    quint16 m_serverPort = 0;
    int m_transferTimeout = kTransferTimeoutMs;
    qint64 m_maxReplySize = kMaxReplySize;
};
