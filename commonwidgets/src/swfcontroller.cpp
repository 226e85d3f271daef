/*
 * Collects in one temporary folder what the Flash page needs: the wrapper page and its script at
 * construction, then movies as addFile() brings them. All copies go through copyToTempDir(), which
 * keeps an identical copy and replaces a different one. The folder is flat, so two movies with the
 * same file name share one place and the later one wins.
 */
#include "swfcontroller.h"

#include "filesafety.h"
#include "kioskwidgetutils.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

PELMARK_BEGIN_NAMESPACE

namespace {

// Feeds the file to the hash as a stream, so a large movie need not lie in memory whole.
QByteArray fileDigest(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return QByteArray();
    return hash.result();
}

}  // namespace

SwfController::SwfController(QObject* parent)
    : QObject(parent)
{
    qDebug() << "SWF folder" << m_folder.path();
    m_folder.setAutoRemove(true);
    initKioskWidgetResources();
    // Follows the resource call because both sources are resource paths.
    copyToTempDir(QStringLiteral(":/swf/resources/swf/swfWrapper.html"));
    copyToTempDir(QStringLiteral(":/swf/resources/swf/swfobject.js"));
}

SwfController::~SwfController()
{
    m_folder.remove();
}

bool SwfController::addFile(const QString& path)
{
    return copyToTempDir(path);
}

bool SwfController::copyToTempDir(const QString& path)
{
    // Without a folder nothing can be copied, and folderPath() would be empty.
    if (!m_folder.isValid())
        return false;
    const QFileInfo source(path);
    if (!source.isFile())
        return false;
    // Only the last part of the source path is used, so "a/b/x.swf" lands as "x.swf" directly in
    // the folder.
    const QString target = FileSafety::resolveInside(folderPath(), source.fileName());
    if (target.isEmpty())
        return false;
    const QFileInfo existing(target);
    if (existing.exists()) {
        // The same movie stays; a changed one replaces its old copy.
        if (existing.isFile() && existing.size() == source.size() && fileDigest(target) == fileDigest(path))
            return true;
        // QFile::copy() does not overwrite, so the old copy has to go first.
        if (!QFile::remove(target)) {
            qWarning() << "Can't replace" << QDir::toNativeSeparators(target);
            return false;
        }
    }
    if (!QFile::copy(path, target)) {
        qWarning() << "Can't copy" << QDir::toNativeSeparators(path) << "to"
                   << QDir::toNativeSeparators(target);
        return false;
    }
    // Copies of resources are read-only; the folder's owner may replace them later.
    QFile::setPermissions(target, FileSafety::kPrivateFilePermissions);
    return true;
}

QString SwfController::folderPath() const
{
    return m_folder.isValid() ? QDir::fromNativeSeparators(m_folder.path()) : QString();
}

QString SwfController::wrapperPath() const
{
    return QDir::fromNativeSeparators(m_folder.path() + QLatin1Char('/') + QStringLiteral("swfWrapper.html"));
}

PELMARK_END_NAMESPACE
