/*
 * Walks two queues, provider images and then file descriptors, and downloads the entries whose
 * local file is missing or differs from its stored hash. download() fills the queues from the
 * database and calls downloadNext, which passes over entries until one request is on its way. That
 * request's downloaded() signal or its error, through prepareHttpsError, calls downloadNext again,
 * so a walk runs one transfer at a time until both queues are empty and finished() is emitted.
 * downloadFileDescriptor works outside the queues and sets m_singleFileMode, which turns errors
 * into description() texts instead of further steps.
 */
#include "imagesloader.h"

#include "providersloader.h"

#include "appfolders.h"
#include "connectionvalues.h"
#include "dbconnector.h"
#include "filedescriptorscontroller.h"
#include "filesafety.h"
#include "imagesaccessmanager.h"
#include "imageshttpshandler.h"
#include "serverreplykeys.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

namespace {

constexpr int kIconKind = 1;

// Reads the whole file; false when it exists but cannot be read.
bool readExisting(const QString& path, bool& exists, QByteArray& content)
{
    exists = QFileInfo::exists(path);
    if (!exists)
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    content = file.readAll();
    return true;
}

// Lower-case hex digits, so a stored hash in upper case never matches. Empty content gives an
// empty string, so an empty provider image file never equals its non-empty hash and is fetched
// again.
QString hexDigest(const QByteArray& content, QCryptographicHash::Algorithm algorithm)
{
    return content.isEmpty() ? QString()
                             : QString::fromLatin1(QCryptographicHash::hash(content, algorithm).toHex());
}

}  // namespace

ImagesLoader::ImagesLoader()
    : m_accessManager(new ImagesAccessManager(this))
{
    setAccessManager(m_accessManager);
    const ConnectionValues values = ConnectionValues::read();
    // Follows setAccessManager, which sets the terminal server, so that getImage builds its URL
    // from the image host.
    m_accessManager->setHost(values.imagesHost);
    m_accessManager->setImagesPort(values.imagesPort);
}

ImagesLoader::~ImagesLoader() = default;

QString ImagesLoader::providerIconsDir()
{
    return QDir::fromNativeSeparators(AppFolders::subFolder(QStringLiteral("providericons")))
        + QLatin1Char('/');
}

ImagesAccessManager* ImagesLoader::accessManager() const
{
    return m_accessManager;
}

void ImagesLoader::ensureDatabase()
{
    if (!m_db)
        m_db = new DbConnector(false, this);
}

bool ImagesLoader::startWork()
{
    ensureDatabase();
    return true;
}

bool ImagesLoader::stopWork()
{
    m_images.clear();
    return true;
}

void ImagesLoader::setIconsLoaded()
{
    m_iconsLoaded = true;
}

void ImagesLoader::download()
{
    // From here on an error moves the walk forward instead of only being shown as a description.
    m_singleFileMode = false;
    ensureDatabase();

    // A walk that cannot start still ends, so that whoever waits for it is not left busy.
    if (!FileSafety::makeFolder(providerIconsDir())) {
        qCritical().noquote() << tr("Can't create the provider images directory");
        emit finished();
        return;
    }
    m_iconsLoaded = false;

    ProvidersLoader providers(m_db.data(), nullptr);
    QList<QPair<QString, QString>> images;
    if (!providers.providerImageHashes(images)) {
        qCritical().noquote() << providers.rowsError();
        emit finished();
        return;
    }
    for (const auto& image : qAsConst(images)) {
        // Only the part before the first "#" is the hash: "ab12#7" gives "ab12", and "ab12" stays
        // whole. "#7" gives an empty hash, and that image is left out of the walk.
        const QString hash = image.second.split(QLatin1Char('#'), Qt::KeepEmptyParts).value(0);
        if (!hash.isEmpty())
            m_images.insert(image.first, hash);
    }

    m_descriptors.clear();
    FileDescriptorsController descriptors(m_db.data(), this);
    descriptors.getDescriptorsByKindId(kIconKind, m_descriptors);

    if (m_images.isEmpty() && m_descriptors.isEmpty()) {
        m_iconsLoaded = false;
        emit finished();
        return;
    }
    downloadNext();
}

void ImagesLoader::downloadNext()
{
    // Entries that need no download are passed over in this loop, not by nested calls,
    // so a long run of current images costs no stack.
    m_inStep = true;
    // False means either an entry passed over or empty queues, and the test inside tells them
    // apart. With two current images and then a missing one, the first two calls return false and
    // the third returns true, which ends the loop with one request running.
    while (!startNextDownload()) {
        if (m_images.isEmpty() && m_descriptors.isEmpty()) {
            emit imagesQueue(0);
            if (m_iconsLoaded)
                emit iconLoaded();
            m_iconsLoaded = false;
            m_inStep = false;
            // Emitted after the flags are reset, so a slot that calls download() at once starts
            // from a clean state.
            emit finished();
            return;
        }
    }
    m_inStep = false;
}

// Each entry leaves its queue before it is checked, so every false result brings the loop in
// downloadNext nearer its end, and a failed entry is not retried in the same walk.
bool ImagesLoader::startNextDownload()
{
    if (m_images.isEmpty() && m_descriptors.isEmpty())
        return false;
    // The count includes the entry about to be taken: two images and one descriptor give 3, 2 and
    // 1, and downloadNext adds the final 0.
    emit imagesQueue(m_descriptors.size() + m_images.size());

    if (!m_images.isEmpty()) {
        const auto first = m_images.begin();
        const QString name = first.key();
        const QString hash = first.value();
        m_images.erase(first);
        // The name becomes part of both a local path and a URL path, so it must be a single path
        // component.
        if (!FileSafety::isPlainFileName(name)) {
            qWarning().noquote() << tr("Provider image name is not a plain file name: %1").arg(name);
            return false;
        }
        // Any dot counts as an extension: "logo" becomes "logo.png", while "logo.v2" stays as it
        // is.
        const QString fileName = name.contains(QLatin1Char('.')) ? name : name + QStringLiteral(".png");
        const QString path = providerIconsDir() + fileName;
        bool exists = false;
        QByteArray content;
        // A missing file passes this test and is downloaded; one that exists but cannot be read is
        // passed over.
        if (!readExisting(path, exists, content))
            return false;
        if (exists && hexDigest(content, QCryptographicHash::Md5) == hash)
            return false;
        // With no reply the error has already come through prepareHttpsError, which did nothing
        // further because m_inStep is set; returning false makes the loop go on.
        ImagesHttpsHandler* handler = m_accessManager->getImage(fileName, path);
        if (!handler)
            return false;
        connect(handler, &ImagesHttpsHandler::downloaded, this, &ImagesLoader::downloadNext);
        connect(handler, &ImagesHttpsHandler::downloaded, this, &ImagesLoader::setIconsLoaded);
        return true;
    }

    const BoxFileDescriptor descriptor = m_descriptors.takeFirst();
    const QString hash = descriptor.dataHash();
    const QString path = descriptor.filePath();
    if (path.isEmpty()) {
        qWarning().noquote() << tr("No local path for the file descriptor %1").arg(descriptor.id());
        return false;
    }
    bool exists = false;
    QByteArray content;
    if (!readExisting(path, exists, content))
        return false;
    // The stored hash may be either kind. SHA-1 has 40 hex digits and MD5 has 32, so one cannot be
    // mistaken for the other.
    if (exists
        && (hexDigest(content, QCryptographicHash::Sha1) == hash
            || hexDigest(content, QCryptographicHash::Md5) == hash))
        return false;
    ImagesHttpsHandler* handler = m_accessManager->getFile(QUrl(descriptor.url()), path);
    if (!handler)
        return false;
    connect(handler, &ImagesHttpsHandler::downloaded, this, &ImagesLoader::downloadNext);
    connect(handler, &ImagesHttpsHandler::downloaded, this, &ImagesLoader::setIconsLoaded);
    return true;
}

void ImagesLoader::downloadFileDescriptor(const BoxFileDescriptor& fileDescriptor, const QString& fileName)
{
    emit description(tr("File downloading..."));
    // Set before getFile, because a request that gets no reply reports its error inside that call.
    // The file is fetched without comparing any hash.
    m_singleFileMode = true;
    ImagesHttpsHandler* handler = m_accessManager->getFile(QUrl(fileDescriptor.url()), fileName);
    if (handler)
        connect(handler, &ImagesHttpsHandler::downloaded, this,
                &ImagesLoader::processDownloadedFileDescriptor);
}

void ImagesLoader::processDownloadedFileDescriptor()
{
    // sender() is the handler whose signal called this slot; in a direct call it is null and the
    // name stays empty.
    const auto* handler = qobject_cast<ImagesHttpsHandler*>(sender());
    const QString fileName = handler ? handler->fileName() : QString();
    emit description(tr("File downloaded"));
    emit fileDescriptorDownloaded(fileName);
}

void ImagesLoader::prepareHttpsError(const QVariantMap& error)
{
    // Replaces the base class's critical message with a warning that holds the whole error map.
    qWarning().noquote() << QString::fromUtf8(
        QJsonDocument::fromVariant(error).toJson(QJsonDocument::Indented));
    if (m_singleFileMode) {
        const QString messageKey = QLatin1String(ServerReplyKeys::kErrorMessage);
        const QString message
            = error.contains(messageKey) ? error.value(messageKey).toString() : tr("No error description");
        emit description(tr("Downloading file error.") + message);
        return;
    }
    // An error reported while downloadNext runs skips its entry there.
    if (!m_inStep)
        downloadNext();
}
