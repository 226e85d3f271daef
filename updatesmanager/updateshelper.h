#pragma once

#include "updateinfo.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

class QMutex;

// Reads and checks the update information file, keeps the last good copy of it (the cache
// file) in the per-user updates folder and picks the entries that apply to the running
// program.
class UpdatesHelper : public QObject
{
    Q_OBJECT
public:
    explicit UpdatesHelper(QObject* parent = nullptr);
    ~UpdatesHelper() override;

    // Replaces the list by the valid entries of this platform's list in the file. False,
    // with lastError(), when the bytes are no JSON or the platform has no entries (the list
    // stays as it was), or when none of its entries is valid (the list is then empty).
    bool parseUpdateInfo(const QByteArray& data);
    // Parses the bytes and, when they hold a valid entry, stores them as the cache file.
    bool saveUpdateInfo(const QByteArray& data);
    // Reads and parses the cache file.
    bool loadUpdateInfo();
    // The entries of the list that apply to that version and build, in list order.
    QList<UpdateInfo> availableUpdates(const QString& version, const QDateTime& build);
    // Loads the cache file and keeps only the entries that apply; true when the load
    // succeeded and one entry or more applies.
    bool hasUpdates(const QString& version, const QDateTime& build);

    QList<UpdateInfo> updates() const { return m_updates; }
    int count() const { return m_updates.size(); }
    QString lastError() const { return m_lastError; }

    // The per-user updates folder (in the user's cache folder, never the shared temporary
    // folder), in native separators and ending with a separator; empty when the user has
    // no cache or data folder.
    static QString updatesFolder();
    // Creates the updates folder when missing, readable by its owner alone (0700); an
    // existing one loses any permission of group and others. False with the reason.
    static bool makeUpdatesFolder(QString* error = nullptr);
    // The cache file: the updates folder followed by cacheFileName.
    static QString cacheFilePath();
    // The key of this platform's list in the file.
    static QString platformKey();
    // Guards the cache file, process-wide (not recursive).
    static QMutex& cacheMutex();

    static constexpr const char kCacheFileName[] = "designer-update-info.json";
    // The update information is a small file: larger answers and cache files are refused.
    static constexpr qint64 kMaxUpdateInfoBytes = 4 * 1024 * 1024;

private:
    QString m_lastError;
    QList<UpdateInfo> m_updates;
};
