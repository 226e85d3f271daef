/*
 * Walks the source depth first: a folder is created, then its entries are copied one after another
 * through the same function, and the first false travels back up through the levels and ends the
 * walk. Skipped entries return true, so a link or device does not stop the copy of the rest.
 */
#include "copyfolderrecursively.h"

#include "filesafety.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

bool copyEntry(const QString& source, const QString& target, bool followLink)
{
    const QFileInfo info(source);
    if (info.isSymLink() && !followLink) {
        qWarning() << "Copy skips the link" << QDir::toNativeSeparators(source);
        return true;
    }
    if (info.isDir()) {
        const QFileInfo targetInfo(target);
        // mkdir gives true just for a folder it made, so a target folder that was there before
        // keeps its permissions.
        if (targetInfo.dir().mkdir(targetInfo.fileName()))
            FileSafety::secureFolderPermissions(target);
        const QStringList entries
            = QDir(source).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                     QDir::Name | QDir::IgnoreCase);
        for (const QString& entry : entries) {
            // Links are not followed below the top level: one that points to a parent folder would
            // otherwise lead the recursion round in circles.
            if (!copyEntry(source + QLatin1Char('/') + entry, target + QLatin1Char('/') + entry, false))
                return false;
        }
        return true;
    }
    if (!info.exists()) {
        qWarning() << "Copy source" << QDir::toNativeSeparators(source) << "does not exist";
        return false;
    }
    if (!info.isFile()) {
        qWarning() << "Copy skips" << QDir::toNativeSeparators(source) << "- it is no regular file";
        return true;
    }
    QFile file(source);
    if (!file.copy(target)) {
        qWarning() << "Can't copy" << QDir::toNativeSeparators(source) << "to"
                   << QDir::toNativeSeparators(target) << "-" << file.errorString();
        return false;
    }
    // The copy keeps the source's bits, but never writable by others.
    FileSafety::restrictPermissions(target, ~(QFileDevice::WriteGroup | QFileDevice::WriteOther));
    return true;
}

}  // namespace

bool copyFolderRecursively(const QString& source, const QString& target)
{
    // The source itself is followed when it is a link: the caller named it.
    return copyEntry(source, target, true);
}
