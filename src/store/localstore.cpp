#include "localstore.h"

#include "boxfiledescriptor.h"
#include "copyfolderrecursively.h"
#include "filedescriptornamerefs.h"
#include "filesafety.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

LocalStore::LocalStore(const QString& storeFolder)
    : m_folder(QDir::fromNativeSeparators(storeFolder))
{
    if (!m_folder.endsWith(QLatin1Char('/')))
        m_folder += QLatin1Char('/');
}

bool LocalStore::fail(const QString& reason)
{
    m_errorString = reason;
    return false;
}

qint64 LocalStore::nextFreeId() const
{
    const FileDescriptorNameRefs refs;
    qint64 id = -qint64(quint32(QDateTime::currentSecsSinceEpoch()));
    // Another copy made in the same second (or a stray name-map entry) keeps its id.
    while (QFileInfo::exists(m_folder + QString::number(id)) || refs.contains(id))
        --id;
    return id;
}

bool LocalStore::importCopy(const QString& file, const QString& name)
{
    m_errorString.clear();
    m_importedId = 0;
    const QString sourceFolder = QFileInfo(file).absolutePath();
    const QString source = QFileInfo(sourceFolder).canonicalFilePath();
    if (source.isEmpty())
        return fail(tr("The folder %1 does not exist").arg(QDir::toNativeSeparators(sourceFolder)));
    QString error;
    if (!FileSafety::makeFolder(m_folder, false, &error))
        return fail(error);
    const QString store = QFileInfo(m_folder).canonicalFilePath();
    if (store == source || store.startsWith(source + QLatin1Char('/')))
        return fail(tr("The folder %1 holds the local store itself and can't be copied into it")
                        .arg(QDir::toNativeSeparators(source)));

    // The copy is made in a hidden temporary folder of the store and moved into place
    // only when it is whole; a failed copy is removed with the temporary folder.
    QTemporaryDir staging(m_folder + QStringLiteral(".import-XXXXXX"));
    if (!staging.isValid())
        return fail(staging.errorString());
    if (!copyFolderRecursively(source, staging.path()))
        return fail(tr("The folder %1 could not be copied").arg(QDir::toNativeSeparators(source)));
    QFile::setPermissions(staging.path(), FileSafety::kFolderPermissions);
    const qint64 id = nextFreeId();
    const QString target = m_folder + QString::number(id);
    if (!QDir().rename(staging.path(), target))
        return fail(tr("Can't move the copy to %1").arg(QDir::toNativeSeparators(target)));
    staging.setAutoRemove(false);

    BoxFileDescriptor descriptor;
    descriptor.setId(id);
    descriptor.setTitle(name);
    FileDescriptorNameRefs refs;
    if (!refs.addDescriptor(descriptor)) {
        // A copy without its name would be listed nameless: take it out again.
        QDir(target).removeRecursively();
        return fail(refs.errorString());
    }
    m_importedId = id;
    return true;
}

bool LocalStore::removeCopy(const QString& entryName)
{
    m_errorString.clear();
    m_leftoverPath.clear();
    const QString entry = m_folder + entryName;
    // Only an entry right inside the store, by a plain name.
    if (!FileSafety::isPlainFileName(entryName) || !QFileInfo::exists(entry))
        return fail(tr("The local copy %1 does not exist").arg(QDir::toNativeSeparators(entry)));

    // Whatever an earlier replacement or removal of the same copy left beside it goes
    // first, so that the entry can take that name.
    QString error;
    if (!FileSafety::recoverFolderReplacement(entry, &error))
        return fail(error);
    const QString aside = m_folder + FileSafety::stagingName(FileSafety::StagingKind::NewFolder, entryName);
    if (!QDir().rename(entry, aside))
        return fail(tr("The local copy %1 could not be moved aside to %2 for removal")
                        .arg(QDir::toNativeSeparators(entry), QDir::toNativeSeparators(aside)));

    // The name map names the copy only when the entry is named by its id.
    const qint64 id = entryName.toLongLong();
    if (QString::number(id) == entryName) {
        FileDescriptorNameRefs refs;
        if (!refs.removeDescriptor(id)) {
            if (!QDir().rename(aside, entry))
                return fail(tr("%1\nThe local copy could not be put back from %2")
                                .arg(refs.errorString(), QDir::toNativeSeparators(aside)));
            return fail(refs.errorString());
        }
    }

    if (!FileSafety::removeTree(aside)) {
        m_leftoverPath = aside;
        m_errorString = tr("Some of its files could not be deleted and stay in %1; the program tries again "
                           "when it starts next")
                            .arg(QDir::toNativeSeparators(aside));
    }
    return true;
}
