#pragma once

#include "iformprofilesloader.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

class DbConnector;
class DbTransaction;
class QMessageLogger;
class QSqlError;
class QSqlRecord;
class QSqlQuery;

// One row of the form profiles trees: a profile without its items.
struct FormProfileRow
{
    QVariant id;
    QString name;
    QString imageFileName;
    QString tempId;
    qint64 imgId = 0;
    int edited = 0;
    int options = 0;
    qint64 dealerId = 0;
};

// Reads the form profiles with their items into a per-object cache, answers look-ups on
// it, writes an edited profile back and creates new local profiles. Writes never change
// the cache; loadProfiles shows them.
class FormProfilesLoader : public QObject, public IFormProfilesLoader
{
    Q_OBJECT
public:
    explicit FormProfilesLoader(QObject* parent = nullptr);

    ProviderFormProfile getProfile(qint64 id) override;
    bool loadProfiles(bool withRemoved) override;
    bool loadProfileItems(ProviderFormProfile& profile, bool withRemoved) override;
    bool prepareItem(ProviderFormProfileItem& item, bool loading) override;
    bool saveProfile(ProviderFormProfile profile) override;
    QMap<qint64, ProviderFormProfile> profiles() override;
    bool createNewRootProfile() override;

    // Inserts a new empty root profile (true) or custom group (false).
    bool createNewProfileOrGroup(bool root);
    // Inserts the profile with its items under a new id; the new id, or 0 or -1 on failure.
    qint64 createProfile(ProviderFormProfile profile);

    ProviderFormProfile getProfileByLocalUid(const QString& uid);
    ProviderFormProfile getProfileByLocalUid(const QString& uid, qint64 id);
    int profilesCount();
    ProviderFormProfile getProfileByContent(const ProviderFormProfile& profile);

    // The profiles of the dealer but those with the excluded ids, as the trees list them;
    // false, with errorString(), when the query did not run.
    bool profileRows(qint64 dealerId, const QList<qint64>& excludedIds, QList<FormProfileRow>& rows);

    // Why the last loadProfiles(), saveProfile(), createNewProfileOrGroup() or
    // createProfile() failed, for the user (also a failed read of a profile's items
    // inside loadProfiles()); cleared when one of them starts.
    QString errorString() const { return m_errorString; }

private:
    // Column numbers of the item table's fields in a query's rows.
    struct ItemColumns
    {
        int id = -1, profileId = -1, providerGroupId = -1, providerId = -1, subProfileId = -1, sortOrder = -1,
            viewStyle = -1, title = -1, imageFileName = -1, imageHash = -1, imgId = -1, edited = -1,
            removed = -1, tempId = -1;
    };
    static ItemColumns itemColumns(const QSqlRecord& record);
    static ProviderFormProfileItem itemFromRow(const QSqlQuery& query, const ItemColumns& columns);
    bool insertItems(QSqlQuery& query, const ProviderFormProfile& profile, qint64 profileId,
                     qint64& itemIdCounter, bool positionAsSortOrder);

    // Log the error at the place of the failing operation and keep the reason for the user.
    void readFailed(const QMessageLogger& place, const QSqlError& error);
    void writeFailed(const QMessageLogger& place, const QSqlError& error);
    // ok, the result of a write step on the query; a failed step is logged at the place
    // with the query's error and kept for the user.
    bool written(const QMessageLogger& place, bool ok, const QSqlQuery& query);
    // The end of the writes: the query finished and the transaction committed; a failed
    // commit is logged at the place and kept for the user.
    bool committed(const QMessageLogger& place, QSqlQuery& query, DbTransaction& transaction);

    QPointer<DbConnector> connector;
    QMap<qint64, ProviderFormProfile> cache;
    QString m_errorString;
};
