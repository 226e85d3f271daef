/*
 * Ties an update package to its content by putting the SHA-1 digest into the file name, and checks
 * that tie again on request. fileNameFor and digestOfFileName are each other's inverse;
 * isVerifiedInstaller compares the digest in the name with the one fileDigest computes. Path,
 * folder, owner and permissions are tested before the whole content is read. The first failed test
 * ends the check with its translated reason.
 */
#include "updatepackages.h"

#include "updateshelper.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace UpdatePackages {

namespace {

constexpr int kDigestBytes = 20;
const QLatin1String kPrefix("pelmark-update-");
#ifdef Q_OS_WIN
const QLatin1String kSuffix(".exe");
#else
const QLatin1String kSuffix(".run");
#endif

// Free functions have no tr of a QObject class, so the translation context is named here.
QString tr(const char* text)
{
    return QCoreApplication::translate("UpdatePackages", text);
}

// Gives false, so that a check can set its reason and return in one statement; a null error drops
// the reason.
bool fail(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return false;
}

#ifdef Q_OS_UNIX
constexpr QFileDevice::Permissions kOthersMayChange = QFileDevice::WriteGroup | QFileDevice::WriteOther;
constexpr QFileDevice::Permissions kOthersMayAccess = QFileDevice::ReadGroup | QFileDevice::WriteGroup
    | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
#endif

}  // namespace

QString fileNameFor(const QByteArray& sha1)
{
    if (sha1.size() != kDigestBytes)
        return QString();
    return kPrefix + QString::fromLatin1(sha1.toHex()) + kSuffix;
}

QByteArray digestOfFileName(const QString& fileName)
{
    if (!fileName.startsWith(kPrefix) || !fileName.endsWith(kSuffix))
        return QByteArray();
    const QString hex = fileName.mid(kPrefix.size(), fileName.size() - kPrefix.size() - kSuffix.size());
    if (hex.size() != 2 * kDigestBytes)
        return QByteArray();
    // fromHex skips characters that are no hex digits, so they are refused beforehand. Upper case
    // is refused too: toHex writes lower case, and a digest has just one name.
    for (const QChar c : hex) {
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        const bool letter = c >= QLatin1Char('a') && c <= QLatin1Char('f');
        if (!digit && !letter)
            return QByteArray();
    }
    return QByteArray::fromHex(hex.toLatin1());
}

QByteArray fileDigest(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(error, tr("%1 can't be read: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
        return QByteArray();
    }
    QCryptographicHash hash(QCryptographicHash::Sha1);
    if (!hash.addData(&file)) {
        fail(error, tr("%1 can't be read: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
        return QByteArray();
    }
    // An empty file also has a 20-byte digest, so an empty result always means that reading
    // failed.
    return hash.result();
}

bool isVerifiedInstaller(const QString& path, QString* error)
{
    const QString shown = QDir::toNativeSeparators(path);
    if (path.isEmpty())
        return fail(error, tr("No update installer is named"));
    const QFileInfo info(QDir::fromNativeSeparators(path));
    // isFile follows links and is true for a link to a regular file, hence the separate link test.
    if (info.isSymLink() || !info.isFile())
        return fail(error, tr("%1 is no regular file").arg(shown));

    const QString folderPath = QDir::fromNativeSeparators(UpdatesHelper::updatesFolder());
    const QFileInfo folder(folderPath);
    if (folderPath.isEmpty() || !folder.isDir() || folder.isSymLink())
        return fail(error, tr("The updates folder %1 is missing").arg(QDir::toNativeSeparators(folderPath)));
    // Canonical paths resolve links and dots on both sides, so different spellings of the folder
    // match. A file in a subfolder is refused.
    if (QDir(info.absolutePath()).canonicalPath() != QDir(folderPath).canonicalPath())
        return fail(error, tr("%1 does not lie in the updates folder").arg(shown));
#ifdef Q_OS_UNIX
    if (folder.ownerId() != ::geteuid() || info.ownerId() != ::geteuid())
        return fail(error, tr("%1 belongs to another user").arg(shown));
    // The folder must give group and others no access at all, while the file must only not be
    // writable by them: mode 0755 passes for the file but not for the folder.
    if (folder.permissions() & kOthersMayAccess)
        return fail(
            error,
            tr("The updates folder %1 is open to other users").arg(QDir::toNativeSeparators(folderPath)));
    if (info.permissions() & kOthersMayChange)
        return fail(error, tr("%1 may be changed by other users").arg(shown));
#endif

    const QByteArray named = digestOfFileName(info.fileName());
    if (named.isEmpty())
        return fail(error, tr("The name of %1 is not made from its digest").arg(shown));
    const QByteArray actual = fileDigest(info.filePath(), error);
    // fileDigest has already set the reason.
    if (actual.isEmpty())
        return false;
    if (actual != named)
        return fail(error, tr("The content of %1 does not match its digest").arg(shown));
    return true;
}

bool isVerifiedInstaller(const QString& path, const QByteArray& expectedSha1, QString* error)
{
    if (!isVerifiedInstaller(path, error))
        return false;
    // The check above showed that name and content agree, so comparing the digest in the name is
    // enough and the file is not read again.
    if (digestOfFileName(QFileInfo(QDir::fromNativeSeparators(path)).fileName()) != expectedSha1)
        return fail(error, tr("%1 is not the expected package").arg(QDir::toNativeSeparators(path)));
    return true;
}

}  // namespace UpdatePackages
