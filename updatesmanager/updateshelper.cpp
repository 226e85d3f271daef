/*
 * Turns the JSON update information into the list of entries for this platform and keeps it in a
 * cache file, so that what one object downloaded another can read. saveUpdateInfo() checks
 * downloaded bytes before it writes them, loadUpdateInfo() reads them back, and availableUpdates()
 * filters the list by version and build. Saving and loading hold one process-wide mutex, so a
 * reader in one thread doesn't meet a writer in another. Failures come back as false or an empty
 * list, with the reason in m_lastError.
 */
#include "updateshelper.h"

#include "filesafety.h"
#include "qtlogger.h"
#include "updateinfokeys.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>

UpdatesHelper::UpdatesHelper(QObject* parent)
    : QObject(parent)
{ }

UpdatesHelper::~UpdatesHelper() = default;

bool UpdatesHelper::parseUpdateInfo(const QByteArray& data)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        m_lastError = QStringLiteral("%1: [%2] %3")
                          .arg(tr("Invalid data format"))
                          .arg(static_cast<int>(parseError.error))
                          .arg(parseError.errorString());
        qWarning() << "Update information is no JSON document at offset" << parseError.offset
                   << HexDump(data.mid(parseError.offset), "UTF-8");
        return false;
    }

    // Qt's JSON conversions yield empty values on a wrong type, so this one check covers a root
    // that is no object, a missing platform key, a value that is no array and an empty list.
    const QJsonArray entries = document.object().value(platformKey()).toArray();
    if (entries.isEmpty()) {
        m_lastError = tr("There are not updates for your operating system");
        return false;
    }

    m_updates.clear();
    for (const QJsonValue& element : entries) {
        const UpdateInfo info(element.toObject());
        if (info.isValid())
            m_updates.append(info);
    }
    if (m_updates.isEmpty()) {
        m_lastError = tr("There are not valid updates for your operating system");
        return false;
    }
    return true;
}

bool UpdatesHelper::saveUpdateInfo(const QByteArray& data)
{
    // Held through parsing and writing. The mutex isn't recursive, so code running under it must
    // not call saveUpdateInfo() or loadUpdateInfo() again.
    QMutexLocker locker(&cacheMutex());
    m_lastError.clear();
    if (!parseUpdateInfo(data))
        return false;

    QString reason;
    if (!makeUpdatesFolder(&reason)) {
        m_lastError = tr("Invalid updates path: ") + updatesFolder();
        qWarning().noquote() << reason;
        return false;
    }
    const QString path = cacheFilePath();
    qDebug() << path;
    if (!FileSafety::writeFileAtomic(QDir::fromNativeSeparators(path), data, &reason,
                                     FileSafety::kPrivateFilePermissions)) {
        m_lastError = tr("File opening error: ") + reason;
        return false;
    }
    return true;
}

bool UpdatesHelper::loadUpdateInfo()
{
    QMutexLocker locker(&cacheMutex());
    m_lastError.clear();
    const QString path = cacheFilePath();
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        m_lastError = tr("There is not updates information");
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_lastError = tr("File opening error: ") + file.errorString();
        return false;
    }
    // Checked before readAll(), so an oversized file isn't taken into memory: 4194304 bytes pass,
    // 4194305 don't.
    if (file.size() > kMaxUpdateInfoBytes) {
        m_lastError
            = tr("File opening error: ") + tr("the file is larger than %1 bytes").arg(kMaxUpdateInfoBytes);
        return false;
    }
    const QByteArray data = file.readAll();
    file.close();
    return parseUpdateInfo(data);
}

QList<UpdateInfo> UpdatesHelper::availableUpdates(const QString& version, const QDateTime& build)
{
    m_lastError.clear();
    if (m_updates.isEmpty()) {
        m_lastError = tr("There are not updates for your operating system");
        return {};
    }
    QList<UpdateInfo> result;
    for (const UpdateInfo& info : qAsConst(m_updates)) {
        if (info.checkVersion(version, build))
            result.append(info);
    }
    if (result.isEmpty())
        m_lastError = tr("You have the last program version");
    return result;
}

bool UpdatesHelper::hasUpdates(const QString& version, const QDateTime& build)
{
    // A failed load can leave the list of an earlier one in m_updates, and the filter still runs
    // over it; that is why the result also needs loaded.
    const bool loaded = loadUpdateInfo();
    m_updates = availableUpdates(version, build);
    return loaded && !m_updates.isEmpty();
}

QString UpdatesHelper::updatesFolder()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (base.isEmpty())
        return QString();
    // cleanPath() drops a trailing slash, so a single separator stands before "updates", and
    // callers can append a file name directly.
    return QDir::toNativeSeparators(QDir::cleanPath(base) + QStringLiteral("/updates/"));
}

bool UpdatesHelper::makeUpdatesFolder(QString* error)
{
    const QString folder = QDir::fromNativeSeparators(updatesFolder());
    if (folder.isEmpty()) {
        if (error)
            *error = tr("The user has no folder for cached data");
        return false;
    }
    if (!FileSafety::makeFolder(folder, true, error))
        return false;
    if (!FileSafety::restrictPermissions(folder, FileSafety::kPrivateFolderPermissions)) {
        if (error)
            *error = tr("The permissions of %1 can't be restricted").arg(QDir::toNativeSeparators(folder));
        return false;
    }
    return true;
}

QString UpdatesHelper::cacheFilePath()
{
    const QString folder = updatesFolder();
    // A bare file name would point into the current directory, so no folder gives an empty path.
    return folder.isEmpty() ? QString() : folder + QLatin1String(kCacheFileName);
}

QString UpdatesHelper::platformKey()
{
    return QLatin1String(UpdateInfoKeys::kPlatformKey);
}

QMutex& UpdatesHelper::cacheMutex()
{
    // A function-local static is built once, on first use, even when several threads come here
    // together.
    static QMutex mutex;
    return mutex;
}
