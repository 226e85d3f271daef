#pragma once

#include "httpsaccessmanager.h"

#include <QString>
#include <QUrl>

class ImagesHttpsHandler;

// Downloads of files: provider images from the provider image server (no credentials)
// and files by the full URL of their descriptor (credentials only when the URL is the
// terminal server's). Both verify the peer with the default TLS configuration.
class ImagesAccessManager : public HttpsAccessManager
{
    Q_OBJECT
public:
    explicit ImagesAccessManager(QObject* parent = nullptr);
    ~ImagesAccessManager() override;

    // GET "https://<host>:<images port>/static/providerimages/<imageName>" into filePath.
    ImagesHttpsHandler* getImage(const QString& imageName, const QString& filePath);
    // GET of the URL with only the query items "version" and "build", into filePath.
    ImagesHttpsHandler* getFile(const QUrl& url, const QString& filePath);

    // The port of the provider image server (443 unless the settings name another).
    quint16 imagesPort() const { return m_imagesPort; }
    void setImagesPort(quint16 port) { m_imagesPort = port; }

    static const QString kImagesPath;

private:
    ImagesHttpsHandler* sendFile(QNetworkAccessManager* manager, const QNetworkRequest& request,
                                 const QString& filePath);

    quint16 m_imagesPort = 443;
};
