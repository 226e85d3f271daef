#pragma once

#include "standinserver.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>

class StandinServer;

// One entry that the stand-in update server lists in its update information.
struct UpdateStandinEntry
{
    QString version;
    QString minimumVersion = QStringLiteral("any");
    QString build = QStringLiteral("2016-04-15T17:29:47");
    QString resourceType = QStringLiteral("full");
    QString description;
    // The name of a change log page of the service; an empty name leaves "changelog" out.
    QString changelogName;
    // The name of a package of the service; "file" is its address.
    QString packageName;
    // Replaces the address of the package as it is (an http address, a redirection).
    QString fileUrl;
    // Replaces the package's digest (hexadecimal text) when not empty.
    QByteArray sha1Hex;
    // Replaces the package's size when 0 or more.
    qint64 fileSize = -1;
};

// The update server of the program: the update information file keyed by operating
// system, change log pages and installer packages, under "/designer/updates/". The
// information is sent gzip-encoded when the client asks for it. Further paths show the
// faults an update client must refuse:
//   "/designer/updates/private/..."  answers 401 with a Basic challenge;
//   "/designer/updates/redirect/X"   redirects to "http://<host>/designer/updates/X";
//   "/designer/updates/moved/X"      redirects to "https://<host>/designer/updates/X".
// The sample data lists, for this platform: 4.2.0 (full, a good package), 4.1.96
// (incremental from 4.1.90), 4.2.1rc1 (full, whose digest does not match its package)
// and 4.1.90 (older); the other operating systems get entries of their own.
class UpdateStandinService : public StandinService
{
public:
    UpdateStandinService();
    ~UpdateStandinService() override;

    void install(StandinServer& server) override;

    // The entries of this platform and of the other platforms (decoys a client must not
    // read).
    void setEntries(const QList<UpdateStandinEntry>& entries);
    QList<UpdateStandinEntry> entries() const;
    void setOtherPlatformEntries(const QList<UpdateStandinEntry>& entries);
    void addPackage(const QString& name, const QByteArray& content);
    void addChangelog(const QString& name, const QByteArray& text,
                      const QByteArray& contentType = "text/html;charset=UTF-8");
    QByteArray package(const QString& name) const;
    // The body of the information file as it is served now (not encoded).
    QByteArray infoDocument() const;
    // Replaces the information file's body by these bytes (an empty array: built again
    // from the entries).
    void setRawInfo(const QByteArray& body);

    QString infoUrl() const;
    QString packageUrl(const QString& name) const;
    QString changelogUrl(const QString& name) const;

    // The operating system key of the platform the stand-in was built for.
    static QString platformKey();
    // A self-contained installer program of that version: a shell script followed by a
    // payload of the given size, the same bytes every time.
    static QByteArray samplePackage(const QString& version, int payloadBytes);

    static constexpr const char kInfoPath[] = "/designer/updates/designer-update-info.json";
    static constexpr const char kPrefix[] = "/designer/updates/";
    static constexpr const char kPackagesPrefix[] = "/designer/updates/packages/";
    static constexpr const char kChangelogPrefix[] = "/designer/updates/changelog/";
    static constexpr const char kPrivatePrefix[] = "/designer/updates/private/";
    static constexpr const char kRedirectPrefix[] = "/designer/updates/redirect/";
    static constexpr const char kMovedPrefix[] = "/designer/updates/moved/";
    // The sample packages.
    static constexpr const char kGoodPackage[] = "pelmarkdesigner-4.2.0-setup.run";
    static constexpr const char kIncrementalPackage[] = "pelmarkdesigner-4.1.96-patch.run";
    static constexpr const char kBadDigestPackage[] = "pelmarkdesigner-4.2.1rc1-setup.run";
    static constexpr const char kOldPackage[] = "pelmarkdesigner-4.1.90-setup.run";

private:
    StandinReply info() const;
    StandinReply changelog(const StandinRequest& request) const;
    StandinReply packageReply(const StandinRequest& request) const;
    StandinReply redirect(const StandinRequest& request, const char* prefix, const char* scheme) const;
    QVariantList entryList(const QList<UpdateStandinEntry>& entries) const;
    QString baseUrl() const;

    StandinServer* m_server = nullptr;
    mutable QMutex m_lock;
    QList<UpdateStandinEntry> m_entries;
    QList<UpdateStandinEntry> m_otherEntries;
    QHash<QString, QByteArray> m_packages;
    QHash<QString, QPair<QByteArray, QByteArray>> m_changelogs;
    QByteArray m_rawInfo;
};
