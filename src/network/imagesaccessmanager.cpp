/*
 * Builds the GET requests of file downloads and sends them through one shared last step. getImage
 * composes its URL from the image host and port, while getFile takes a whole URL and replaces its
 * query. Both create a manager first and end in sendFile, which adds the TLS configuration and the
 * limits before the reply is tracked.
 */
#include "imagesaccessmanager.h"

#include "imageshttpshandler.h"
#include "programversion.h"
#include "ssltrust.h"

#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QUrlQuery>

const QString ImagesAccessManager::kImagesPath = QStringLiteral("/static/providerimages/");

ImagesAccessManager::ImagesAccessManager(QObject* parent)
    : HttpsAccessManager(parent)
{ }

ImagesAccessManager::~ImagesAccessManager() = default;

ImagesHttpsHandler* ImagesAccessManager::getImage(const QString& imageName, const QString& filePath)
{
    QNetworkAccessManager* manager = createNetworkManager();
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(m_host);
    url.setPort(m_imagesPort);
    // Decoded mode takes a percent sign literally: the name "a%20b.png" is requested as
    // "a%2520b.png".
    url.setPath(kImagesPath + imageName, QUrl::DecodedMode);
    QNetworkRequest request(url);
    return sendFile(manager, request, filePath);
}

ImagesHttpsHandler* ImagesAccessManager::getFile(const QUrl& url, const QString& filePath)
{
    QNetworkAccessManager* manager = createNetworkManager();
    QUrl target(url);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("version"), programVersion);
    query.addQueryItem(QStringLiteral("build"), programBuildDateTime);
    target.setQuery(query);
    target.setUserInfo(QString());

    const AppSession current = session();
    m_cookies = current.cookies();
    auto* jar = new QNetworkCookieJar;
    jar->setCookiesFromUrl(m_cookies, target);
    // The manager takes ownership of the jar.
    manager->setCookieJar(jar);

    QNetworkRequest request(target);
    // Tests the rewritten target, which is the URL that is sent.
    if (isTerminalServerUrl(target))
        request.setRawHeader("Authorization", authorizationHeader(current));
    return sendFile(manager, request, filePath);
}

ImagesHttpsHandler* ImagesAccessManager::sendFile(QNetworkAccessManager* manager,
                                                  const QNetworkRequest& request, const QString& filePath)
{
    QNetworkRequest verified(request);
    verified.setSslConfiguration(SslTrust::verifyingConfiguration());
    applyLimits(verified);
    QNetworkReply* reply = sendRequest(manager, "GET", verified, QByteArray());
    // With no reply, track has already reported the error and deleted the new handler, so callers
    // must test the result for null.
    return static_cast<ImagesHttpsHandler*>(track(reply, manager, new ImagesHttpsHandler(filePath, this)));
}
