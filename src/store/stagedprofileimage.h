#pragma once

// A picked image bound for the provider icons folder under a profile or element image
// name ("f%1.png", "fi%1.png"). stage() reads the picked file once, hashes its bytes and
// writes them, synced to disk, under a staging name in the folder (made when missing);
// commit() renames the staged file over the image name once the profile's database write
// committed, so that the name holds the old or the new image at every moment. A failure
// keeps the old image. An uncommitted stage is removed with the object; one that a kill
// left behind is removed by the next start's clean-up.

#include <QCoreApplication>
#include <QString>

#include <memory>

namespace FileSafety {
class StagedFile;
}

class StagedProfileImage
{
    Q_DECLARE_TR_FUNCTIONS(StagedProfileImage)
public:
    StagedProfileImage();
    ~StagedProfileImage();
    StagedProfileImage(const StagedProfileImage&) = delete;
    StagedProfileImage& operator=(const StagedProfileImage&) = delete;

    // False, with the reason, when the picked file cannot be read, the name is not a plain
    // file name or the staged file cannot be written.
    bool stage(const QString& sourcePath, const QString& folder, const QString& targetName, QString* error);
    // The MD5 of the bytes as lower-case hexadecimal text; empty for an empty file.
    QString hash() const { return m_hash; }
    QString targetName() const { return m_targetName; }
    // Replaces the target by the staged file; false, with the reason, leaves the old file.
    bool commit(QString* error);
    // Removes the staged file.
    void discard();

private:
    std::unique_ptr<FileSafety::StagedFile> m_staged;
    QString m_targetName;
    QString m_hash;
};
