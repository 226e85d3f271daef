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
