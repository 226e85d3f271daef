#pragma once

#include "abstractworker.h"
#include "updateinfo.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QAuthenticator;
class QNetworkAccessManager;
class QNetworkProxy;
class QNetworkReply;
class SeamTimer;

// The network side of program updates, a worker in a thread of its own. It fetches the
// update information and stores it as the cache file (UpdatesHelper), the change log of
// an entry, and the package of an entry, which it writes into the per-user updates folder
// while computing its SHA-1 digest. Only a package whose digest matches the entry's is
// kept (under a name made from the digest) and announced with fileLoaded.
//
// Everything is fetched over HTTPS with the peer verified against the program's trusted
// authorities (SslTrust: the system's and an extra file's); an address of any
// other scheme, and a redirection to one, is refused with a log line. No credentials are
// ever given to the update server.
//
// A periodic loader checks every hour; every loader checks once a minute after its
// thread started. Other threads reach it only through queued connections.
class UpdatesLoader : public AbstractWorker
{
    Q_OBJECT
public:
    explicit UpdatesLoader(bool periodic);
    ~UpdatesLoader() override;

    static constexpr int kCheckIntervalMs = 3600000;
    static constexpr int kFirstCheckDelayMs = 60000;
    // The package is written and digested in pieces of at most this size.
    static constexpr int kPackagePieceBytes = 262144;
    static constexpr qint64 kMaxChangelogBytes = 4 * 1024 * 1024;
    static constexpr qint64 kMaxPackageBytes = qint64(1) << 31;
    static constexpr int kMaxRedirects = 5;

    // Whether the address may be fetched: an absolute HTTPS address with a host. False
    // with the reason otherwise.
    static bool isAllowedUrl(const QUrl& url, QString* reason = nullptr);

    bool isPeriodic() const { return !m_checkTimer.isNull(); }

public slots:
    // Fetches the update information from the address of the settings.
    void checkUpdate();
    void downloadChangeLog(QUrl url);
    void downloadUpdate(UpdateInfo info);

signals:
    // A valid update information file was stored as the cache file.
    void updatesLoaded();
    void changelogLoaded(QUrl url, QString content);
    void error(QString msg);
    void downloadProgress(qint64 bytesReceived, qint64 bytesTotal);
    // The package was written to fileName (native separators) and its digest matched.
    void fileLoaded(QString fileName, UpdateInfo info);

protected:
    bool startWork() override;
    bool stopWork() override;

private slots:
    void authenticationRequired(QNetworkReply* reply, QAuthenticator* authenticator);
    void finished(QNetworkReply* reply);
    void proxyAuthenticationRequired(const QNetworkProxy& proxy, QAuthenticator* authenticator);
    void prepareUpdateInfo(QNetworkReply* reply, QNetworkAccessManager* mgr);
    void prepareChangelog(QNetworkReply* reply, QNetworkAccessManager* mgr, QUrl url);
    void prepareFile(QNetworkReply* reply, QNetworkAccessManager* mgr, UpdateInfo info);

private:
    struct PackageDownload;
    using Handler = std::function<void(QNetworkReply*, QNetworkAccessManager*)>;

    // Sends a GET request with a manager of its own; null (with the reason logged and
    // emitted) when the address is refused.
    QNetworkReply* get(const QUrl& url, bool acceptGzip, qint64 sizeLimit);
    void fail(const QString& message);
    void release(QNetworkReply* reply, QNetworkAccessManager* mgr);
    QString replyError(QNetworkReply* reply) const;
    // The body of a finished reply, inflated when gzip-encoded; false when it is too large.
    bool readBody(QNetworkReply* reply, qint64 limit, QByteArray& body, QString& reason) const;
    void writePieces(QNetworkReply* reply, PackageDownload& download);

    QPointer<SeamTimer> m_checkTimer;
    QPointer<UpdatesLoader> m_self;
    QHash<QNetworkReply*, Handler> m_replies;
    QHash<QNetworkReply*, std::shared_ptr<PackageDownload>> m_downloads;
};
