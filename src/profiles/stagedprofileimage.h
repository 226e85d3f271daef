#pragma once

// A picked image bound for the provider icons folder under a profile or element image
// name ("f%1.png", "fi%1.png"). stage() reads the picked file once, hashes its bytes and
// writes them under a temporary name in the folder (made when missing); commit() puts
// the file in place under its name once the profile's database write committed, and a
// failure keeps the old image. An uncommitted stage is removed with the object.

#include <QCoreApplication>
#include <QString>

class StagedProfileImage
{
    Q_DECLARE_TR_FUNCTIONS(StagedProfileImage)
public:
    StagedProfileImage() = default;
    ~StagedProfileImage();
    StagedProfileImage(const StagedProfileImage&) = delete;
    StagedProfileImage& operator=(const StagedProfileImage&) = delete;

    // False, with the reason, when the picked file cannot be read, the name is not a plain
    // file name or the temporary file cannot be written.
    bool stage(const QString& sourcePath, const QString& folder, const QString& targetName, QString* error);
    // The MD5 of the bytes as lower-case hexadecimal text; empty for an empty file.
    QString hash() const { return m_hash; }
    QString targetName() const { return m_targetName; }
    // Replaces the target by the staged file; false, with the reason, leaves the old file.
    bool commit(QString* error);
    // Removes the staged file.
    void discard();

private:
    QString m_tempPath;
    QString m_targetPath;
    QString m_targetName;
    QString m_hash;
};
