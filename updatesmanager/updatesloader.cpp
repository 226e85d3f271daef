/*
 * Fetches the update information, change logs and packages over HTTPS and reports results and
 * failures as signals. A request goes through get(), which makes a network manager for it, sets
 * the limits and watches redirections; the caller then stores a handler under the reply in
 * m_replies. finished() takes that handler out and runs it, and the handler checks the answer,
 * emits a signal and releases reply and manager. Packages are also written piece by piece to a
 * staged file and hashed on the way, and get their final name once the digest matches.
 */
#include "updatesloader.h"

#include "clock.h"
#include "filesafety.h"
#include "gzipstreamwrapper.h"
#include "ssltrust.h"
#include "updatepackages.h"
#include "updateserversettings.h"
#include "updateshelper.h"

#include <QAuthenticator>
#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslError>

namespace {

// Why a reply was cut short by the loader itself (a refused redirection, a body past its
// limit); its text replaces the network layer's "Operation canceled".
constexpr const char kRefusalProperty[] = "pelmarkUpdateRefusal";

// User name and password are cut from an address before it goes into a log line or message.
QString shownUrl(const QUrl& url)
{
    return url.toString(QUrl::RemoveUserInfo);
}

}  // namespace

// A package on its way: the staged file beside the package's name, the digest so far and
// what was written. The staged file goes away with the download unless it was committed.
struct UpdatesLoader::PackageDownload
{
    // Owner only; the owner may run the installer.
    explicit PackageDownload(const QString& target)
        : file(target,
               QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                   | QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser)
    { }

    UpdateInfo info;
    FileSafety::StagedFile file;
    QIODevice* device = nullptr;  // null once a write failed
    QCryptographicHash hash{QCryptographicHash::Sha1};
    qint64 written = 0;
};

UpdatesLoader::UpdatesLoader(bool periodic)
    : AbstractWorker(nullptr)
    , m_self(this)
{
    // UpdateInfo travels through queued signals between threads, which needs a registered type.
    UpdateInfo::registerMetaType();
    if (periodic) {
        // The loader is the timer's parent, so both change threads together. startWork() starts
        // it; a loader made with false has none.
        m_checkTimer = new SeamTimer(this);
        connect(m_checkTimer.data(), &SeamTimer::timeout, this, &UpdatesLoader::checkUpdate);
        m_checkTimer->setInterval(kCheckIntervalMs);
    }
}

UpdatesLoader::~UpdatesLoader() = default;

// Also applied to redirection targets by get(). An address without a host is refused even when its
// scheme is https.
bool UpdatesLoader::isAllowedUrl(const QUrl& url, QString* reason)
{
    if (url.isValid() && url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0
        && !url.host().isEmpty())
        return true;
    if (reason)
        *reason = tr("The address \"%1\" is refused: updates are fetched over HTTPS only").arg(shownUrl(url));
    return false;
}

bool UpdatesLoader::startWork()
{
    if (m_checkTimer)
        m_checkTimer->start();
    SeamTimer::singleShot(kFirstCheckDelayMs, this, [this]() { checkUpdate(); });
    return true;
}

bool UpdatesLoader::stopWork()
{
    if (m_checkTimer)
        m_checkTimer->stop();
    return true;
}

void UpdatesLoader::fail(const QString& message)
{
    qCritical().noquote() << message;
    emit error(message);
}

// Null means that the address was refused and error() was already emitted, so callers just return.
// With a reply, the caller has to put a handler into m_replies before control goes back to the
// event loop, or finished() finds none and reports an unknown error.
QNetworkReply* UpdatesLoader::get(const QUrl& url, bool acceptGzip, qint64 sizeLimit)
{
    QString reason;
    if (!isAllowedUrl(url, &reason)) {
        qWarning().noquote() << reason;
        emit error(tr("Updates info loading error: ") + reason);
        return nullptr;
    }

    auto* mgr = new QNetworkAccessManager(this);
    connect(mgr, &QNetworkAccessManager::authenticationRequired, this,
            &UpdatesLoader::authenticationRequired);
    connect(mgr, &QNetworkAccessManager::finished, this, &UpdatesLoader::finished);
    connect(mgr, &QNetworkAccessManager::proxyAuthenticationRequired, this,
            &UpdatesLoader::proxyAuthenticationRequired);
    connect(mgr, &QNetworkAccessManager::sslErrors, this,
            [](QNetworkReply* reply, const QList<QSslError>& errors) {
                // Never ignored: the request fails.
                for (const QSslError& sslError : errors)
                    qWarning().noquote() << QStringLiteral("TLS error with %1: %2")
                                                .arg(shownUrl(reply->url()), sslError.errorString());
            });

    QNetworkRequest request(url);
    request.setSslConfiguration(SslTrust::verifyingConfiguration());
    // With this policy a redirection waits until redirectAllowed() is emitted, which the lambda
    // below does for HTTPS targets.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    // Named here, so the network layer leaves the body as it came: gzip is inflated below,
    // and a package is asked for as it is.
    request.setRawHeader("Accept-Encoding", acceptGzip ? "gzip" : "identity");

    QNetworkReply* reply = mgr->get(request);
    connect(reply, &QNetworkReply::downloadProgress, this, &UpdatesLoader::downloadProgress);
    connect(
        reply, &QNetworkReply::downloadProgress, reply, [reply, sizeLimit](qint64 received, qint64 total) {
            // An unknown total is -1 and passes, so then the received bytes decide. A server that
            // announces too large a size is cut off at the first progress report, before the whole
            // body has come.
            if (received <= sizeLimit && total <= sizeLimit)
                return;
            const QString why
                = tr("The answer of %1 is larger than %2 bytes").arg(shownUrl(reply->url())).arg(sizeLimit);
            qWarning().noquote() << why;
            // The reason must be set before abort(), which can emit finished() within the call:
            // the handler then reads it through replyError().
            reply->setProperty(kRefusalProperty, why);
            reply->abort();
        });
    connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl& target) {
        // A redirection may name a relative address, which is resolved against the current one
        // before the check.
        const QUrl next = reply->url().resolved(target);
        QString why;
        if (isAllowedUrl(next, &why)) {
            emit reply->redirectAllowed();
            return;
        }
        why = tr("The redirection of %1 to \"%2\" is refused: updates are fetched over HTTPS only")
                  .arg(shownUrl(reply->url()), shownUrl(next));
        qWarning().noquote() << why;
        reply->setProperty(kRefusalProperty, why);
        reply->abort();
    });
    return reply;
}

void UpdatesLoader::checkUpdate()
{
    const QUrl url = UpdateServerSettings().infoUrl();
    QNetworkReply* reply = get(url, true, UpdatesHelper::kMaxUpdateInfoBytes);
    if (!reply)
        return;
    const QPointer<UpdatesLoader> self = m_self;
    m_replies.insert(reply, [self](QNetworkReply* r, QNetworkAccessManager* m) {
        if (self)
            self->prepareUpdateInfo(r, m);
    });
}

void UpdatesLoader::downloadChangeLog(QUrl url)
{
    QNetworkReply* reply = get(url, true, kMaxChangelogBytes);
    if (!reply)
        return;
    const QPointer<UpdatesLoader> self = m_self;
    // The requested address goes along in the handler, as reply->url() can differ after a
    // redirection, and the dialog keys its cached change logs by the address it asked for.
    m_replies.insert(reply, [self, url](QNetworkReply* r, QNetworkAccessManager* m) {
        if (self)
            self->prepareChangelog(r, m, url);
    });
}

void UpdatesLoader::downloadUpdate(UpdateInfo info)
{
    const QUrl url(info.file(), QUrl::TolerantMode);
    QString reason;
    // Tested here although get() does so too: a refused address then leaves no folder or staged
    // file behind.
    if (!isAllowedUrl(url, &reason)) {
        qWarning().noquote() << reason;
        emit error(tr("Updates info loading error: ") + reason);
        return;
    }

    // The package is written into a staged file (created exclusively, for the owner alone)
    // beside the name made from its digest in the private updates folder; only a package
    // that matches the digest takes that name.
    const QString fileName = UpdatePackages::fileNameFor(info.sha1());
    if (fileName.isEmpty()) {
        fail(tr("Invalid file checksumm"));
        return;
    }
    const QString folder = QDir::fromNativeSeparators(UpdatesHelper::updatesFolder());
    if (!UpdatesHelper::makeUpdatesFolder(&reason)) {
        fail(tr("File openning error: %1 [%2]").arg(reason, QDir::toNativeSeparators(folder)));
        return;
    }
    const QString target = folder + fileName;
    // The package must lie in the updates folder itself: a link at its name goes first.
    if (QFileInfo(target).isSymLink())
        QFile::remove(target);
    // Held by m_downloads while the transfer runs. On the early returns below this pointer is the
    // last owner, so the staged file goes with it.
    auto download = std::make_shared<PackageDownload>(target);
    download->info = info;
    download->device = download->file.open();
    if (!download->device) {
        fail(tr("File openning error: %1 [%2]")
                 .arg(download->file.reason(), QDir::toNativeSeparators(download->file.targetPath())));
        return;
    }

    QNetworkReply* reply = get(url, false, kMaxPackageBytes);
    if (!reply)
        return;
    m_downloads.insert(reply, download);
    connect(reply, &QIODevice::readyRead, this, [this, reply]() {
        // prepareFile() takes the entry out, so a later readyRead finds nothing and writes
        // nothing.
        const auto it = m_downloads.constFind(reply);
        if (it != m_downloads.constEnd())
            writePieces(reply, **it);
    });
    const QPointer<UpdatesLoader> self = m_self;
    m_replies.insert(reply, [self, info](QNetworkReply* r, QNetworkAccessManager* m) {
        if (self)
            self->prepareFile(r, m, info);
    });
}

void UpdatesLoader::writePieces(QNetworkReply* reply, PackageDownload& download)
{
    // Pieces of at most kPackagePieceBytes keep a large package from being held in one block. A
    // short write counts as a failure.
    while (reply->bytesAvailable() > 0 && download.device) {
        const QByteArray piece = reply->read(kPackagePieceBytes);
        if (piece.isEmpty())
            break;
        if (download.device->write(piece) != piece.size()) {
            const QString why = tr("File writing error: %1 [%2]")
                                    .arg(download.device->errorString(),
                                         QDir::toNativeSeparators(download.file.stagedPath()));
            qWarning().noquote() << why;
            reply->setProperty(kRefusalProperty, why);
            // The device is cleared before abort(), because abort() can run prepareFile() within
            // the call, which then drops the download. The object behind this reference may be
            // gone afterwards, so the function returns without touching it again.
            download.device = nullptr;
            download.file.discard();
            reply->abort();
            return;
        }
        download.hash.addData(piece);
        download.written += piece.size();
    }
}

void UpdatesLoader::authenticationRequired(QNetworkReply* reply, QAuthenticator* authenticator)
{
    // No credentials are given: the request ends as a failed one.
    if (reply && authenticator)
        qWarning().noquote() << QStringLiteral(
                                    "The update server asks for credentials for %1; none are given")
                                    .arg(shownUrl(reply->url()));
}

void UpdatesLoader::proxyAuthenticationRequired(const QNetworkProxy& proxy, QAuthenticator* authenticator)
{
    if (!authenticator)
        return;
    authenticator->setUser(proxy.user());
    authenticator->setPassword(proxy.password());
}

void UpdatesLoader::finished(QNetworkReply* reply)
{
    auto* mgr = qobject_cast<QNetworkAccessManager*>(sender());
    if (!reply) {
        fail(tr("Reply is null object"));
        return;
    }
    // Taking the handler out makes it run once. A reply without one is closed, released and
    // reported as an unknown error.
    const Handler handler = m_replies.take(reply);
    if (!reply->isFinished())
        qWarning().noquote() << tr("The reply is not finished");
    if (handler) {
        handler(reply, mgr);
        return;
    }
    reply->close();
    release(reply, mgr);
    fail(tr("Unknown error"));
}

// deleteLater() is used because these objects may still be emitting the signal that led here and
// can't be deleted under it.
void UpdatesLoader::release(QNetworkReply* reply, QNetworkAccessManager* mgr)
{
    if (reply)
        reply->deleteLater();
    if (mgr)
        mgr->deleteLater();
}

QString UpdatesLoader::replyError(QNetworkReply* reply) const
{
    const QString refusal = reply->property(kRefusalProperty).toString();
    return refusal.isEmpty() ? reply->errorString() : refusal;
}

bool UpdatesLoader::readBody(QNetworkReply* reply, qint64 limit, QByteArray& body, QString& reason) const
{
    body = reply->readAll();
    // The limit is applied to the bytes as received and again to the inflated text, so a small
    // gzip body that grows past it is refused too.
    bool tooLarge = body.size() > limit;
    if (!tooLarge && reply->rawHeader("Content-Encoding").contains("gzip"))
        body = GzipStreamWrapper::gzuncompress(body, limit, &tooLarge);
    if (tooLarge) {
        reason = tr("The answer of %1 is larger than %2 bytes").arg(shownUrl(reply->url())).arg(limit);
        qWarning().noquote() << reason;
        body.clear();
        return false;
    }
    return true;
}

void UpdatesLoader::prepareUpdateInfo(QNetworkReply* reply, QNetworkAccessManager* mgr)
{
    QByteArray body;
    QString reason;
    if (reply->error() != QNetworkReply::NoError) {
        fail(tr("Updates info loading error: ") + replyError(reply));
    } else if (!readBody(reply, UpdatesHelper::kMaxUpdateInfoBytes, body, reason)) {
        fail(tr("Updates info loading error: ") + reason);
    } else {
        UpdatesHelper helper;
        // updatesLoaded() carries no data: the new information is already in the cache file when
        // the signal goes out.
        if (helper.saveUpdateInfo(body))
            emit updatesLoaded();
        else
            fail(helper.lastError());
    }
    release(reply, mgr);
}

void UpdatesLoader::prepareChangelog(QNetworkReply* reply, QNetworkAccessManager* mgr, QUrl url)
{
    QByteArray body;
    QString reason;
    if (reply->error() != QNetworkReply::NoError) {
        fail(tr("Updates info loading error: ") + replyError(reply));
    } else if (!readBody(reply, kMaxChangelogBytes, body, reason)) {
        fail(tr("Updates info loading error: ") + reason);
    } else {
        // The text ends before the first zero byte: three letters, a zero and four letters give
        // three letters.
        const int end = body.indexOf('\0');
        emit changelogLoaded(url, QString::fromUtf8(end < 0 ? body : body.left(end)));
    }
    release(reply, mgr);
}

void UpdatesLoader::prepareFile(QNetworkReply* reply, QNetworkAccessManager* mgr, UpdateInfo info)
{
    // From here on this local pointer owns the download, so a return before commit() deletes the
    // staged file.
    const std::shared_ptr<PackageDownload> download = m_downloads.take(reply);
    if (!download) {
        release(reply, mgr);
        fail(tr("Unknown error"));
        return;
    }
    // Bytes that came after the last readyRead are still in the reply and belong to the digest and
    // the file.
    if (reply->error() == QNetworkReply::NoError)
        writePieces(reply, *download);
    // A write that fails on the finished reply may leave its error at NoError, so the device is
    // tested too; replyError() then gives the stored reason.
    const bool received = reply->error() == QNetworkReply::NoError && download->device;
    const QString networkError = received ? QString() : replyError(reply);
    release(reply, mgr);
    if (!received) {
        // The partly written file is deleted with the download.
        fail(tr("Updates info loading error: ") + networkError);
        return;
    }
    if (download->hash.result() != info.sha1()) {
        // The staged file is removed with the download.
        fail(tr("Invalid file checksumm"));
        return;
    }

    // Only a package that matched its digest gets the name made from that digest.
    const QString target = download->file.targetPath();
    if (!download->file.commit()) {
        fail(tr("File openning error: %1 [%2]")
                 .arg(download->file.reason(), QDir::toNativeSeparators(target)));
        return;
    }
    emit fileLoaded(QDir::toNativeSeparators(target), info);
}
