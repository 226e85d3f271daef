#pragma once

#include "programversion.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QMetaType>
#include <QString>

// One entry of the update information: a package of the program that can be installed,
// with the version it brings, the versions it applies to, its build date and time, its
// type, the addresses of its change log and its file, and the file's SHA-1 digest and size.
class UpdateInfo
{
public:
    enum ResourceType {
        Invalid = 0,
        Full = 1,
        Incremental = 2,
    };

    UpdateInfo();
    explicit UpdateInfo(const QJsonObject& object);
    UpdateInfo(const UpdateInfo& other);
    UpdateInfo& operator=(const UpdateInfo& other);
    ~UpdateInfo();

    // Sets every field from an entry object of the file. A key that is missing or holds
    // another JSON type reads as an empty text (the size as 0).
    void fromJson(const QJsonObject& object);

    // Every field but the description is set: the texts are not empty, the build date is
    // valid, the type is known, the digest is not empty and the size is above 0.
    bool isValid() const;
    // Whether this entry is an update that applies to the running program of that version
    // and build date (which takes no part in the decision but must be valid).
    bool checkVersion(const QString& currentVersion, const QDateTime& currentBuild) const;
    // "Full", "Incremental" or "Invalid", translated.
    QString resourceTypeText() const;

    QString version() const { return m_version; }
    void setVersion(const QString& version) { m_version = version; }
    QString minimumVersion() const { return m_minimumVersion; }
    void setMinimumVersion(const QString& version) { m_minimumVersion = version; }
    QDateTime build() const { return m_build; }
    void setBuild(const QDateTime& build) { m_build = build; }
    ResourceType resourceType() const { return static_cast<ResourceType>(m_resourceType); }
    void setResourceType(ResourceType type) { m_resourceType = type; }
    QString description() const { return m_description; }
    void setDescription(const QString& description) { m_description = description; }
    QString changelog() const { return m_changelog; }
    void setChangelog(const QString& url) { m_changelog = url; }
    QString file() const { return m_file; }
    void setFile(const QString& url) { m_file = url; }
    QByteArray sha1() const { return m_sha1; }
    void setSha1(const QByteArray& digest) { m_sha1 = digest; }
    int fileSize() const { return m_fileSize; }
    void setFileSize(int size) { m_fileSize = size; }

    bool operator==(const UpdateInfo& other) const;
    bool operator!=(const UpdateInfo& other) const;

    // Registers the type for queued signals under the name "UpdateInfo" (done once at the
    // program's start; calling it again does no harm).
    static void registerMetaType();

private:
    QString m_version;
    QString m_minimumVersion;
    QDateTime m_build;
    int m_resourceType = Invalid;
    QString m_description;
    QString m_changelog;
    QString m_file;
    QByteArray m_sha1;
    int m_fileSize = 0;
};

Q_DECLARE_METATYPE(UpdateInfo)

// Reads a version text ("4.1.95", "4.1.95rc2") into out; false when it is no version.
bool parseVersion(const QString& text, VersionNumber& out);
// 1 when a is newer than b, -1 when older, 0 when both are the same version. A release is
// newer than its pre-releases, and pre-releases follow the order of VersionNumber (a, b,
// rc; rc2 before rc10).
int compareVersions(const VersionNumber& a, const VersionNumber& b);
