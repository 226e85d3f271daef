/*
 * Replaces an image file in two steps, so that a failure while reading or writing leaves the
 * present image alone. stage() copies the source into a temporary file beside the target and
 * computes its hash; commit() renames that file into place. m_tempPath is the state between them:
 * while it is set, a staged file exists that this object must remove. The destructor discards
 * whatever was not committed.
 */
#include "stagedprofileimage.h"

#include "filesafety.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryFile>

StagedProfileImage::~StagedProfileImage()
{
    discard();
}

bool StagedProfileImage::stage(const QString& sourcePath, const QString& folder, const QString& targetName,
                               QString* error)
{
    // One object holds one staged file, so an earlier one is removed first. After a failed stage()
    // nothing is staged and commit() would return true without doing anything, so callers must
    // look at this result.
    discard();
    const auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly))
        return fail(tr("The image %1 cannot be read: %2")
                        .arg(QDir::toNativeSeparators(sourcePath), source.errorString()));
    const QByteArray bytes = source.readAll();
    // readAll() returns what it got and reports no failure itself; without this test a partly read
    // image would be staged.
    if (source.error() != QFileDevice::NoError)
        return fail(tr("The image %1 cannot be read: %2")
                        .arg(QDir::toNativeSeparators(sourcePath), source.errorString()));
    source.close();
    QString folderError;
    if (!FileSafety::makeFolder(folder, false, &folderError))
        return fail(folderError);
    const QString target = FileSafety::resolveInside(folder, targetName);
    if (target.isEmpty())
        return fail(tr("The image name %1 is not a plain file name").arg(targetName));
    // The target "fi42.png" gives ".fi42.png." plus six characters chosen by Qt. Being in the
    // target's folder, the file can be renamed into place without copying across file systems.
    QTemporaryFile temporary(QDir(folder).filePath(QStringLiteral(".%1.XXXXXX").arg(targetName)));
    // The file has to outlive this local object until commit() or discard().
    temporary.setAutoRemove(false);
    if (!temporary.open())
        return fail(tr("The image %1 cannot be written: %2")
                        .arg(QDir::toNativeSeparators(target), temporary.errorString()));
    const QString tempPath = temporary.fileName();
    // A short write counts as failure, and flush() brings out errors that buffering would hide,
    // such as a full disk.
    const bool written = temporary.write(bytes) == bytes.size() && temporary.flush();
    // Read before close(), which resets the error text.
    const QString writeError = temporary.errorString();
    temporary.close();
    if (!written) {
        QFile::remove(tempPath);
        return fail(
            tr("The image %1 cannot be written: %2").arg(QDir::toNativeSeparators(target), writeError));
    }
    // QTemporaryFile creates its file for the owner alone; the permissions set here stay with the
    // file through the rename.
    QFile::setPermissions(tempPath, FileSafety::kFilePermissions);
    m_tempPath = tempPath;
    m_targetPath = target;
    m_targetName = targetName;
    // An empty file is staged too, but with an empty hash; other content gives 32 hexadecimal
    // digits.
    m_hash = bytes.isEmpty()
        ? QString()
        : QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
    return true;
}

bool StagedProfileImage::commit(QString* error)
{
    // Nothing staged counts as success, so a save without a new image can call this too.
    if (m_tempPath.isEmpty())
        return true;
    const auto fail = [this, error](const QString& reason) {
        if (error)
            *error = tr("The image %1 cannot be put in place: %2")
                         .arg(QDir::toNativeSeparators(m_targetPath), reason);
        return false;
    };
    // The old file steps aside first and comes back when the new one cannot take its place.
    QString aside;
    // QFile::rename() does not overwrite an existing file, so the target's name must be free
    // first. For the same reason a leftover ".old" file is removed before the move.
    if (QFile::exists(m_targetPath)) {
        aside = m_tempPath + QStringLiteral(".old");
        QFile::remove(aside);
        QFile old(m_targetPath);
        if (!old.rename(aside))
            return fail(old.errorString());
    }
    QFile staged(m_tempPath);
    if (!staged.rename(m_targetPath)) {
        const QString reason = staged.errorString();
        if (!aside.isEmpty())
            QFile::rename(aside, m_targetPath);
        // m_tempPath stays set on failure, so commit() can be tried again and the destructor still
        // cleans up.
        return fail(reason);
    }
    if (!aside.isEmpty())
        QFile::remove(aside);
    // The staged file is now the target; clearing the path ends the ownership, and a later
    // discard() does not touch the image.
    m_tempPath.clear();
    return true;
}

void StagedProfileImage::discard()
{
    if (!m_tempPath.isEmpty())
        QFile::remove(m_tempPath);
    m_tempPath.clear();
}
