/*
 * Puts a picked image in place in two steps, so that a slow or failing copy never touches the
 * image in use. stage() reads and hashes the source and writes the bytes through a staged file
 * held in m_staged; commit() then swaps that file in, and discard() drops it.
 */
#include "stagedprofileimage.h"

#include "filesafety.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

StagedProfileImage::StagedProfileImage() = default;

// Defined here, where StagedFile is a complete type, as the unique_ptr needs to delete it.
StagedProfileImage::~StagedProfileImage() = default;

bool StagedProfileImage::stage(const QString& sourcePath, const QString& folder, const QString& targetName,
                               QString* error)
{
    // An earlier stage goes first, so a failure below leaves nothing for commit() to put in place.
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
    // readAll() returns what it got even after an error, so without this check a truncated image
    // could be staged.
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
    auto staged = std::make_unique<FileSafety::StagedFile>(target);
    if (!staged->write(bytes))
        return fail(tr("The image %1 cannot be written: %2")
                        .arg(QDir::toNativeSeparators(target), staged->errorString()));
    // The member is set only after a full write.
    m_staged = std::move(staged);
    m_targetName = targetName;
    m_hash = bytes.isEmpty()
        ? QString()
        : QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
    return true;
}

bool StagedProfileImage::commit(QString* error)
{
    // Nothing staged counts as success, so a caller without a new image may still call this.
    if (!m_staged)
        return true;
    // Taking the stage out of the member ends it after one attempt, whatever the result.
    const std::unique_ptr<FileSafety::StagedFile> staged = std::move(m_staged);
    // One rename over the old image: no moment without an image at its name.
    if (!staged->commit()) {
        if (error)
            *error = tr("The image %1 cannot be put in place: %2")
                         .arg(QDir::toNativeSeparators(staged->targetPath()), staged->errorString());
        return false;
    }
    return true;
}

void StagedProfileImage::discard()
{
    m_staged.reset();
}
