/*
 * Sends GET and POST requests over HTTPS to one server and gives each reply to a handler of its
 * own. Each request gets its own network manager; the handler is stored under the reply in
 * m_pending until finished() takes it out, lets it read the reply and then releases handler, reply
 * and manager. Requests share the server address, the limits and the cookies, which are kept from
 * a handled reply while none are held. setServer() has to come before the first request, as the
 * host is "localhost" until then. Failures leave through the error signal as a map of code and
 * message.
 */
#include "httpsaccessmanager.h"

#include "httpsreplyhandler.h"
#include "programversion.h"
#include "qtlogger.h"
#include "serverreplykeys.h"
#include "ssltrust.h"

#include <QAuthenticator>
#include <QDebug>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkReply>

namespace {

// Set on a reply once its server challenge has been answered.
constexpr const char kChallengeAnsweredProperty[] = "pelmarkChallengeAnswered";

// The one form in which errors leave this class. Code -1 stands for failures that have no code of
// their own.
QVariantMap errorMap(int code, const QString& message)
{
    return QVariantMap{{QLatin1String(ServerReplyKeys::kErrorCode), code},
                       {QLatin1String(ServerReplyKeys::kErrorMessage), message}};
}

// The items come in the order of their keys, because the map is sorted: count 20 and id 7 give
// "count=20&id=7".
QUrlQuery queryOf(const QVariantMap& params)
{
    QUrlQuery query;
    for (auto it = params.constBegin(); it != params.constEnd(); ++it)
        query.addQueryItem(it.key(), it.value().toString());
    return query;
}

}  // namespace

HttpsAccessManager::HttpsAccessManager(QObject* parent)
    : QObject(parent)
    , m_sslConfiguration(SslTrust::verifyingConfiguration())
    , m_host(QStringLiteral("localhost"))
    , m_serverHost(QStringLiteral("localhost"))
{ }

HttpsAccessManager::~HttpsAccessManager() = default;

// The address is kept twice: m_host and m_port say where requests go, m_serverHost and
// m_serverPort which server may receive the credentials. Both pairs must agree for a request to
// carry the Authorization header.
void HttpsAccessManager::setServer(const QString& host, quint16 port)
{
    m_host = host;
    m_port = port;
    m_serverHost = host;
    m_serverPort = port;
}

// Read anew for each request and each challenge instead of being stored here.
AppSession HttpsAccessManager::session() const
{
    return AppSession::currentSession();
}

// Decides whether credentials may go to an address: scheme, host and port must all match. A URL
// without a port counts as 443, so it matches a server on 443 but not one on 8443.
bool HttpsAccessManager::isTerminalServerUrl(const QUrl& url) const
{
    return url.scheme() == QLatin1String("https")
        && url.host().compare(m_serverHost, Qt::CaseInsensitive) == 0 && url.port(443) == m_serverPort;
}

// The user part of the Basic credentials is the user name and the dealer id joined by "@": user u
// of dealer 7 becomes "u@7", then a colon and the password. UTF-8 comes before Base64 so that
// non-Latin letters survive.
QByteArray HttpsAccessManager::authorizationHeader(const AppSession& session)
{
    const QString credentials
        = QStringLiteral("%1@%2:%3").arg(session.userName()).arg(session.dealerId()).arg(session.password());
    return QByteArrayLiteral("Basic ") + credentials.toUtf8().toBase64();
}

// The time-out is in milliseconds. Redirects are not followed, so the Authorization header can't
// travel on to an address named by an answer.
void HttpsAccessManager::applyLimits(QNetworkRequest& request) const
{
    request.setTransferTimeout(m_transferTimeout);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
}

QNetworkAccessManager* HttpsAccessManager::newNetworkAccessManager()
{
    return new QNetworkAccessManager(this);
}

// Any verb other than "POST" is sent as GET, and its body is then dropped.
QNetworkReply* HttpsAccessManager::sendRequest(QNetworkAccessManager* manager, const QByteArray& verb,
                                               const QNetworkRequest& request, const QByteArray& body)
{
    if (verb == "POST")
        return manager->post(request, body);
    return manager->get(request);
}

// The manager is a child of this object, by which finished() recognises it as one to delete. A
// manager for each request also gives each its own cookie jar.
QNetworkAccessManager* HttpsAccessManager::createNetworkManager()
{
    QNetworkAccessManager* manager = newNetworkAccessManager();
    connect(manager, &QNetworkAccessManager::authenticationRequired, this,
            &HttpsAccessManager::authenticationRequired);
    connect(manager, &QNetworkAccessManager::finished, this, &HttpsAccessManager::finished);
    connect(manager, &QNetworkAccessManager::sslErrors, this, &HttpsAccessManager::sslErrors);
    connect(manager, &QNetworkAccessManager::proxyAuthenticationRequired, this,
            &HttpsAccessManager::proxyAuthenticationRequired);
    return manager;
}

// The path is taken as plain text, so a percent sign in it is encoded again: "a%20b" is sent as
// "a%2520b". The program's version and build are appended to the caller's query.
QNetworkRequest HttpsAccessManager::createRequest(const QString& path, QNetworkAccessManager* manager,
                                                  bool useCookies, const QUrlQuery& query)
{
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(m_host);
    url.setPath(path, QUrl::DecodedMode);
    url.setPort(m_port);

    QUrlQuery fullQuery(query);
    fullQuery.addQueryItem(QStringLiteral("version"), programVersion);
    fullQuery.addQueryItem(QStringLiteral("build"), programBuildDateTime);
    url.setQuery(fullQuery);
    url.setUserInfo(QString());

    // A new jar limits the request to the cookies put in here, or to none when useCookies is
    // false. The manager takes ownership of it; without a manager it has to be deleted by hand.
    auto* jar = new QNetworkCookieJar;
    if (useCookies)
        jar->setCookiesFromUrl(m_cookies, url);
    if (manager)
        manager->setCookieJar(jar);
    else
        delete jar;

    QNetworkRequest request(url);
    if (isTerminalServerUrl(url))
        request.setRawHeader("Authorization", authorizationHeader(session()));
    // Setting this header by hand switches off Qt's own unpacking, so the handler gets the body as
    // the server sent it and must deal with gzip itself.
    request.setRawHeader("Accept-Encoding", "gzip");
    request.setSslConfiguration(m_sslConfiguration);
    applyLimits(request);
    return request;
}

HttpsReplyHandler* HttpsAccessManager::get(const QString& path, const QVariantMap& params)
{
    return get(path, queryOf(params));
}

HttpsReplyHandler* HttpsAccessManager::post(const QString& path, const QVariant& data,
                                            const QVariantMap& params)
{
    return postData(path, data, queryOf(params));
}

HttpsReplyHandler* HttpsAccessManager::get(const QString& path, const QUrlQuery& query)
{
    QNetworkAccessManager* manager = createNetworkManager();
    const QNetworkRequest request = createRequest(path, manager, true, query);
    return send(manager, sendRequest(manager, "GET", request, QByteArray()));
}

HttpsReplyHandler* HttpsAccessManager::postData(const QString& path, const QVariant& data,
                                                const QUrlQuery& query)
{
    QNetworkAccessManager* manager = createNetworkManager();
    QNetworkRequest request = createRequest(path, manager, true, query);
    // Only a map, a hash or a list becomes JSON here; a bare number or string gives an empty body.
    const QByteArray body = QJsonDocument::fromVariant(data).toJson(QJsonDocument::Compact);
    request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    QNetworkReply* reply = sendRequest(manager, "POST", request, body);
    qWarning().noquote() << request.url().toString();
    return send(manager, reply);
}

// Sends the bytes as they are, unlike postData(), which turns its data into JSON.
HttpsReplyHandler* HttpsAccessManager::postByteArray(const QString& path, const QByteArray& data,
                                                     const QUrlQuery& query)
{
    QNetworkAccessManager* manager = createNetworkManager();
    QNetworkRequest request = createRequest(path, manager, true, query);
    request.setHeader(QNetworkRequest::ContentLengthHeader, data.size());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/octet-stream"));
    request.setRawHeader("Content-Encoding", "binary");
    QNetworkReply* reply = sendRequest(manager, "POST", request, data);
    qWarning().noquote() << request.url().toString();
    return send(manager, reply);
}

HttpsReplyHandler* HttpsAccessManager::send(QNetworkAccessManager* manager, QNetworkReply* reply)
{
    // The cast holds because track() returns either the handler it was given or null.
    return static_cast<HttpsReplyHandler*>(track(reply, manager, new HttpsReplyHandler(this)));
}

// Takes over the handler: it is stored until the reply finishes, or deleted at once when there is
// no reply. In that case the error is emitted before null is returned, so a caller that gets null
// need not report anything.
AbstractHttpsReplyHandler* HttpsAccessManager::track(QNetworkReply* reply, QNetworkAccessManager* manager,
                                                     AbstractHttpsReplyHandler* handler)
{
    if (!reply) {
        delete handler;
        if (manager)
            manager->deleteLater();
        const QString text = tr("The network layer gave no reply for the request");
        qWarning().noquote() << text;
        emit error(errorMap(-1, text));
        return nullptr;
    }
    handler->setMaxBodySize(m_maxReplySize);
    connect(handler, &AbstractHttpsReplyHandler::error, this, &HttpsAccessManager::prepareError);
    m_pending.insert(reply, handler);
    watchSize(reply);
    return handler;
}

// Stops a reply as soon as it is known to be too large. With a limit of 1000, an announced total
// of 5000 ends it at the first progress report; an unknown total is -1 and passes, so the reply
// ends once more than 1000 bytes have arrived. The limit is copied, so a later change doesn't
// affect a running request.
void HttpsAccessManager::watchSize(QNetworkReply* reply)
{
    const qint64 limit = m_maxReplySize;
    connect(reply, &QNetworkReply::downloadProgress, this, [reply, limit](qint64 received, qint64 total) {
        if (received <= limit && total <= limit)
            return;
        if (reply->property(AbstractHttpsReplyHandler::kFailureCodeProperty).isValid())
            return;
        // Both properties must be set before abort(), which leads to finished(): there a cancelled
        // reply without them is taken for a time-out.
        reply->setProperty(AbstractHttpsReplyHandler::kFailureCodeProperty, -1);
        reply->setProperty(AbstractHttpsReplyHandler::kFailureTextProperty,
                           HttpsAccessManager::tr("The reply is larger than %1 bytes").arg(limit));
        reply->abort();
    });
}

void HttpsAccessManager::finished(QNetworkReply* reply)
{
    if (!reply) {
        qCritical().noquote() << tr("Reply is null object");
        return;
    }
    // The entry is removed at once. The pointer is null if the handler was deleted in the
    // meantime, and the reply then ends as an unknown error.
    const QPointer<AbstractHttpsReplyHandler> handler = m_pending.take(reply);
    if (!reply->isFinished())
        qWarning().noquote() << tr("The reply is not finished");

    // We abort a reply only for its size, so any other cancellation is the transfer
    // time-out.
    if (reply->error() == QNetworkReply::OperationCanceledError
        && !reply->property(AbstractHttpsReplyHandler::kFailureCodeProperty).isValid()) {
        // Replaces the plain cancellation by a time-out code and text; a limit of 1500 ms reads as
        // 1.5 seconds.
        reply->setProperty(AbstractHttpsReplyHandler::kFailureCodeProperty, int(QNetworkReply::TimeoutError));
        reply->setProperty(AbstractHttpsReplyHandler::kFailureTextProperty,
                           tr("The server did not answer within %1 seconds").arg(m_transferTimeout / 1000.0));
    }

    auto* manager = qobject_cast<QNetworkAccessManager*>(sender());
    if (!manager)
        manager = reply->manager();
    if (handler) {
        // Cookies are taken only from a reply that its handler accepted, and only while none are
        // held, so later replies don't replace them.
        const bool handled = handler->prepareReply(reply);
        if (handled && manager && m_cookies.isEmpty() && manager->cookieJar())
            m_cookies = manager->cookieJar()->cookiesForUrl(reply->url());
        handler->deleteLater();
    } else {
        emit error(errorMap(-1, tr("Unknown error")));
    }
    reply->close();
    // Deleted later, not at once, because this slot runs inside a signal that concerns the reply.
    reply->deleteLater();
    if (manager && manager->parent() == this)
        manager->deleteLater();
}

// Logs a handler's error under the handler's class name, then passes it on unchanged.
void HttpsAccessManager::prepareError(QVariantMap err)
{
    const QObject* origin = sender();
    qWarning().noquote() << (origin ? QString::fromLatin1(origin->metaObject()->className()) : QString())
                         << QString::fromUtf8(
                                QJsonDocument::fromVariant(err).toJson(QJsonDocument::Indented));
    emit error(err);
}

void HttpsAccessManager::authenticationRequired(QNetworkReply* reply, QAuthenticator* authenticator)
{
    if (!reply || !authenticator)
        return;
    // A second challenge on the same reply means that the credentials were refused; answering
    // again would repeat them without end. Left unanswered, the request ends with an
    // authentication error.
    if (!isTerminalServerUrl(reply->url()) || reply->property(kChallengeAnsweredProperty).toBool()) {
        qWarning().noquote() << tr("Authentication request of %1 left unanswered").arg(reply->url().host());
        return;
    }
    reply->setProperty(kChallengeAnsweredProperty, true);
    const AppSession current = session();
    authenticator->setUser(current.userName());
    authenticator->setPassword(current.password());
}

// The credentials come from the proxy's own settings, so the session's never go to a proxy.
void HttpsAccessManager::proxyAuthenticationRequired(const QNetworkProxy& proxy,
                                                     QAuthenticator* authenticator)
{
    if (!authenticator)
        return;
    authenticator->setUser(proxy.user());
    authenticator->setPassword(proxy.password());
}

// Only logs. As the errors are not ignored here, Qt breaks off the connection and the request ends
// with an error.
void HttpsAccessManager::sslErrors(QNetworkReply*, const QList<QSslError>& errors)
{
    for (const QSslError& sslError : errors)
        qWarning().noquote() << sslError.error() << QStringLiteral("\"%1\"").arg(sslError.errorString());
}
