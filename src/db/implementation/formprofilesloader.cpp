/*
 * Reads form profiles and their items from two tables into a map keyed by profile id, and writes
 * edited or new profiles back. The look-ups by id, uid or content answer from that map alone, so
 * they find nothing until loadProfiles has run, while profileRows queries the database directly.
 * The writing methods follow one path: open a transaction, pass each step's result through
 * written, and end in committed, so an early return leaves the transaction uncommitted. Ids for
 * new rows are derived from the highest id read in that same transaction. m_errorString is shared
 * by these paths: the error helpers fill it, and a false result with an empty text means that a
 * precondition failed before any statement ran.
 */
#include "formprofilesloader.h"

#include "dbconnector.h"
#include "dbtransaction.h"
#include "usercachesettings.h"

#include <QDebug>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <QVariant>

namespace {

// Distance of a new profile's id from the highest stored one: with 2500 as the highest id the next
// profile gets 3500, and in an empty table the first one gets 1000.
const qint64 kProfileIdStep = 1000;

// Fixes the variant's type to a 64-bit integer, so ids beyond the int range are bound unshortened.
QVariant int64Value(qint64 value)
{
    return QVariant::fromValue<qint64>(value);
}

// Reads the highest id of a table; an empty table gives 0.
bool maxId(QSqlQuery& query, const QString& sql, qint64& result)
{
    // An aggregate select without grouping gives one row even for an empty table. That row then
    // holds NULL, which toLongLong turns into 0.
    if (!query.exec(sql) || !query.next())
        return false;
    result = query.value(0).toLongLong();
    return true;
}

}  // namespace

// The place is handed in by the caller, so the log names the statement that failed and not this
// helper. Each call replaces the text kept before, so after several failures the user sees the
// last one.
void FormProfilesLoader::readFailed(const QMessageLogger& place, const QSqlError& error)
{
    DbErrors::log(place, QtCriticalMsg, QString(), error);
    m_errorString = tr("The form profiles could not be read from the local database: %1").arg(error.text());
}

// Works like readFailed but logs a warning instead of a critical message, and the text speaks of
// saving.
void FormProfilesLoader::writeFailed(const QMessageLogger& place, const QSqlError& error)
{
    DbErrors::log(place, QtWarningMsg, QString(), error);
    m_errorString = tr("The form profile could not be saved in the local database: %1").arg(error.text());
}

// The step runs while the arguments are evaluated, before this body starts, so lastError belongs
// to that step. The query passed must be the one the step used, and it must not be reused in
// between. Returning ok unchanged lets a caller test the step and leave in one statement.
bool FormProfilesLoader::written(const QMessageLogger& place, bool ok, const QSqlQuery& query)
{
    if (!ok)
        writeFailed(place, query.lastError());
    return ok;
}

bool FormProfilesLoader::committed(const QMessageLogger& place, QSqlQuery& query, DbTransaction& transaction)
{
    // Releases the statement before the commit, because some database drivers refuse to commit
    // while a statement on the connection is still active.
    query.finish();
    if (transaction.commit())
        return true;
    writeFailed(place, transaction.commitError());
    return false;
}

// The connector is held in a QPointer, which turns null when the object is destroyed; that is why
// the methods test it before they use the database.
FormProfilesLoader::FormProfilesLoader(QObject* parent)
    : QObject(parent)
    , connector(new DbConnector(false, this))
{ }

// An id that is not in the cache gives a default-constructed profile, not an error, and does not
// trigger a read from the database.
ProviderFormProfile FormProfilesLoader::getProfile(qint64 id)
{
    return cache.value(id, ProviderFormProfile());
}

// The map is returned by value and ordered by ascending id. A later loadProfiles does not alter a
// map that a caller already holds.
QMap<qint64, ProviderFormProfile> FormProfilesLoader::profiles()
{
    return cache;
}

int FormProfilesLoader::profilesCount()
{
    return profiles().size();
}

// Loads in two passes, first the profiles and then the items of all of them, which are grouped by
// profile id and attached at the end. withRemoved filters only the items; the profiles are read in
// full either way. True means that the profiles were read: when reading items failed, the result
// is still true and errorString holds the reason.
bool FormProfilesLoader::loadProfiles(bool withRemoved)
{
    m_errorString.clear();
    if (connector.isNull())
        return false;
    QSqlQuery query(connector->db);
    if (!query.exec(QStringLiteral("select * from formProfiles"))) {
        readFailed(DB_LOG_PLACE, query.lastError());
        return false;
    }
    // Cleared only after the select has succeeded, so a failed query leaves the previously loaded
    // profiles available.
    cache.clear();
    while (query.next()) {
        const QSqlRecord row = query.record();
        ProviderFormProfile profile;
        profile.setId(row.value(QStringLiteral("id")).toLongLong());
        profile.setDealerId(row.value(QStringLiteral("dealerId")).toLongLong());
        profile.setName(row.value(QStringLiteral("name")).toString());
        profile.setImageFileName(row.value(QStringLiteral("imageFileName")).toString());
        profile.setImageHash(row.value(QStringLiteral("imageHash")).toString());
        profile.setObjVersion(row.value(QStringLiteral("objVersion")).toLongLong());
        profile.setImgId(row.value(QStringLiteral("imgId")).toLongLong());
        profile.setEdited(row.value(QStringLiteral("edited")).toInt());
        profile.setTempId(row.value(QStringLiteral("tempId")).toString());
        profile.setLocalUid(row.value(QStringLiteral("localUid")).toString());
        profile.setOptions(row.value(QStringLiteral("options")).toInt());
        profile.setChangeProfileId(row.value(QStringLiteral("changeProfileId")).toLongLong());
        cache.insert(profile.id(), profile);
    }
    // The items of all profiles in one query.
    QSqlQuery items(connector->db);
    // The rows are read once from first to last, so the driver need not keep earlier ones for
    // going back.
    items.setForwardOnly(true);
    if (!items.exec(withRemoved
                        ? QStringLiteral("select * from formProfileItems order by profileId, sortOrder")
                        : QStringLiteral("select * from formProfileItems where (removed is NULL) or "
                                         "(removed == 0) order by profileId, sortOrder"))) {
        // Profile by profile, each failure logged and reported where it happens.
        for (auto it = cache.begin(); it != cache.end(); ++it)
            loadProfileItems(it.value(), withRemoved);
        return true;
    }
    QHash<qint64, QList<ProviderFormProfileItem>> byProfile;
    // The column numbers are looked up once for the whole result instead of by name for every row.
    const ItemColumns columns = itemColumns(items.record());
    while (items.next()) {
        ProviderFormProfileItem item = itemFromRow(items, columns);
        prepareItem(item, true);
        // Rows arrive ordered by sortOrder within a profile, so appending keeps that order: rows
        // (profile 10, order 0), (10, 1), (20, 0) give two items for profile 10 and one for 20.
        byProfile[item.profileId()].append(item);
    }
    // Goes through the cached profiles, not the groups: a profile without items gets an empty
    // list, and items whose profileId matches no profile are dropped.
    for (auto it = cache.begin(); it != cache.end(); ++it)
        it.value().setItems(byProfile.value(it.key()));
    return true;
}

// The query must stand on a row, and the columns must come from the record of that same query.
// NULL values become 0 or an empty string, so an item with removed NULL is loaded as 0 and written
// back as 0.
ProviderFormProfileItem FormProfilesLoader::itemFromRow(const QSqlQuery& query, const ItemColumns& columns)
{
    ProviderFormProfileItem item;
    item.setId(query.value(columns.id).toLongLong());
    item.setProfileId(query.value(columns.profileId).toLongLong());
    item.setProviderGroupId(query.value(columns.providerGroupId).toLongLong());
    item.setProviderId(query.value(columns.providerId).toLongLong());
    item.setSubProfileId(query.value(columns.subProfileId).toLongLong());
    item.setSortOrder(query.value(columns.sortOrder).toInt());
    item.setViewStyle(query.value(columns.viewStyle).toInt());
    item.setTitle(query.value(columns.title).toString());
    item.setImageFileName(query.value(columns.imageFileName).toString());
    item.setImageHash(query.value(columns.imageHash).toString());
    item.setImgId(query.value(columns.imgId).toLongLong());
    item.setEdited(query.value(columns.edited).toInt());
    item.setRemoved(query.value(columns.removed).toInt());
    // The table's tempId column is kept in the item's localUid; insertItems writes it back the
    // same way, so both places must change together.
    item.setLocalUid(query.value(columns.tempId).toString());
    return item;
}

// The queries use "select *", so positions depend on the table's layout and are found by name. A
// column that is not there gives -1, for which the query returns an invalid value that is read as
// 0 or empty.
FormProfilesLoader::ItemColumns FormProfilesLoader::itemColumns(const QSqlRecord& record)
{
    ItemColumns columns;
    columns.id = record.indexOf(QStringLiteral("id"));
    columns.profileId = record.indexOf(QStringLiteral("profileId"));
    columns.providerGroupId = record.indexOf(QStringLiteral("providerGroupId"));
    columns.providerId = record.indexOf(QStringLiteral("providerId"));
    columns.subProfileId = record.indexOf(QStringLiteral("subProfileId"));
    columns.sortOrder = record.indexOf(QStringLiteral("sortOrder"));
    columns.viewStyle = record.indexOf(QStringLiteral("viewStyle"));
    columns.title = record.indexOf(QStringLiteral("title"));
    columns.imageFileName = record.indexOf(QStringLiteral("imageFileName"));
    columns.imageHash = record.indexOf(QStringLiteral("imageHash"));
    columns.imgId = record.indexOf(QStringLiteral("imgId"));
    columns.edited = record.indexOf(QStringLiteral("edited"));
    columns.removed = record.indexOf(QStringLiteral("removed"));
    columns.tempId = record.indexOf(QStringLiteral("tempId"));
    return columns;
}

// Replaces the items of the passed profile, which loadProfiles hands over as a reference into the
// cache. On failure the profile keeps the items it had. An earlier error text is not cleared here,
// so that the fallback loop in loadProfiles does not lose a failure when a later profile succeeds.
bool FormProfilesLoader::loadProfileItems(ProviderFormProfile& profile, bool withRemoved)
{
    if (connector.isNull())
        return false;
    QSqlQuery query(connector->db);
    query.prepare(withRemoved ? QStringLiteral("select * from formProfileItems where (profileId = :id) "
                                               "order by sortOrder")
                              : QStringLiteral("select * from formProfileItems where (profileId = :id) "
                                               "and ((removed is NULL) or (removed == 0)) order by "
                                               "sortOrder"));
    query.bindValue(QStringLiteral(":id"), int64Value(profile.id()));
    if (!query.exec()) {
        readFailed(DB_LOG_PLACE, query.lastError());
        return false;
    }
    QList<ProviderFormProfileItem> items;
    const ItemColumns columns = itemColumns(query.record());
    while (query.next()) {
        ProviderFormProfileItem item = itemFromRow(query, columns);
        prepareItem(item, true);
        items.append(item);
    }
    profile.setItems(items);
    return true;
}

bool FormProfilesLoader::prepareItem(ProviderFormProfileItem& item, bool loading)
{
    Q_UNUSED(item)
    Q_UNUSED(loading)
    return true;
}

// Writes the items through one prepared statement under the given profileId, whatever profile id
// the items carry themselves. itemIdCounter must come in as the highest item id in the table and
// is moved on for each id handed out. An empty item list writes nothing and succeeds.
bool FormProfilesLoader::insertItems(QSqlQuery& query, const ProviderFormProfile& profile, qint64 profileId,
                                     qint64& itemIdCounter, bool positionAsSortOrder)
{
    query.prepare(
        QStringLiteral("insert into formProfileItems (id, profileId, providerGroupId, providerId, "
                       "subProfileId, sortOrder, viewStyle, title, imageFileName, imageHash, imgId, edited, "
                       "removed, tempId) values (:id, :profileId, :providerGroupId, :providerId, "
                       ":subProfileId, :sortOrder, :viewStyle, :title, :imageFileName, :imageHash, :imgId, "
                       ":edited, :removed, :tempId)"));
    int position = 0;
    for (const ProviderFormProfileItem& item : profile.items()) {
        qint64 id = item.id();
        // Items with a positive id keep it and the others get the next free number: with the
        // counter at 57, the ids 0, 12, 0 are stored as 58, 12, 59.
        if (id <= 0)
            id = ++itemIdCounter;
        query.bindValue(QStringLiteral(":id"), int64Value(id));
        query.bindValue(QStringLiteral(":profileId"), int64Value(profileId));
        query.bindValue(QStringLiteral(":providerGroupId"), int64Value(item.providerGroupId()));
        query.bindValue(QStringLiteral(":providerId"), int64Value(item.providerId()));
        query.bindValue(QStringLiteral(":subProfileId"), int64Value(item.subProfileId()));
        // With positionAsSortOrder the list order is what counts: items with sortOrder 5, 5, 9 are
        // stored as 0, 1, 2. Without it their own values are kept.
        query.bindValue(QStringLiteral(":sortOrder"), positionAsSortOrder ? position : item.sortOrder());
        query.bindValue(QStringLiteral(":viewStyle"), item.viewStyle());
        query.bindValue(QStringLiteral(":title"), item.title());
        query.bindValue(QStringLiteral(":imageFileName"), item.imageFileName());
        query.bindValue(QStringLiteral(":imageHash"), item.imageHash());
        query.bindValue(QStringLiteral(":imgId"), int64Value(item.imgId()));
        query.bindValue(QStringLiteral(":edited"), item.edited());
        query.bindValue(QStringLiteral(":removed"), item.removed());
        query.bindValue(QStringLiteral(":tempId"), item.localUid());
        if (!query.exec())
            return false;  // the caller logs the query's error under its own name
        ++position;
    }
    return true;
}

// Updates the profile's row and then replaces its items by deleting and inserting them anew. The
// delete also takes rows marked removed, so the passed profile must carry every item that is to be
// kept. The columns dealerId, objVersion, localUid and options are not written and keep their
// stored values.
bool FormProfilesLoader::saveProfile(ProviderFormProfile profile)
{
    m_errorString.clear();
    if (connector.isNull() || profile.id() == 0)
        return false;
    // All statements in one transaction: a failure leaves the stored profile as it was.
    DbTransaction transaction(connector->db);
    QSqlQuery query(connector->db);
    query.prepare(QStringLiteral("update formProfiles set name=:name, edited=:edited, tempId=:tempId, "
                                 "imageFileName=:imageFileName, imageHash=:imageHash, imgId=:imgId, "
                                 "changeProfileId=:changeProfileId where id=:id"));
    query.bindValue(QStringLiteral(":name"), profile.name());
    query.bindValue(QStringLiteral(":edited"), profile.edited());
    query.bindValue(QStringLiteral(":tempId"), profile.tempId());
    query.bindValue(QStringLiteral(":imageFileName"), profile.imageFileName());
    query.bindValue(QStringLiteral(":imageHash"), profile.imageHash());
    query.bindValue(QStringLiteral(":imgId"), int64Value(profile.imgId()));
    // Only a positive id is stored as a reference; otherwise the column gets NULL, which
    // loadProfiles reads back as 0.
    query.bindValue(QStringLiteral(":changeProfileId"),
                    profile.changeProfileId() > 0 ? int64Value(profile.changeProfileId())
                                                  : QVariant(QVariant::LongLong));
    query.bindValue(QStringLiteral(":id"), int64Value(profile.id()));
    if (!written(DB_LOG_PLACE, query.exec(), query))
        return false;
    // The highest item id is read before the delete, while this profile's own rows still count. If
    // its item 57 were the highest and were deleted first, a new item could be given 57 and share
    // it with the old item that is about to be inserted again under that id.
    qint64 itemIdCounter = 0;
    if (!written(DB_LOG_PLACE,
                 maxId(query, QStringLiteral("select max (id) from formprofileitems"), itemIdCounter), query))
        return false;
    query.prepare(QStringLiteral("delete from formProfileItems where (profileId=:profileId)"));
    query.bindValue(QStringLiteral(":profileId"), int64Value(profile.id()));
    if (!written(DB_LOG_PLACE, query.exec(), query))
        return false;
    if (!written(DB_LOG_PLACE, insertItems(query, profile, profile.id(), itemIdCounter, true), query))
        return false;
    return committed(DB_LOG_PLACE, query, transaction);
}

bool FormProfilesLoader::createNewRootProfile()
{
    return createNewProfileOrGroup(true);
}

// The new id is not returned, so a caller finds the new entry by calling loadProfiles again. A
// root profile and a custom group differ only in their name and in options, 0 for the root and 1
// for the group.
bool FormProfilesLoader::createNewProfileOrGroup(bool root)
{
    m_errorString.clear();
    if (connector.isNull())
        return false;
    DbTransaction transaction(connector->db);
    QSqlQuery query(connector->db);
    qint64 highest = 0;
    if (!written(DB_LOG_PLACE, maxId(query, QStringLiteral("select max (id) from formprofiles"), highest),
                 query))
        return false;
    // One uid goes into both tempId and localUid, so getProfileByLocalUid finds the row through
    // either column.
    const QString uid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    query.prepare(
        QStringLiteral("insert into formProfiles (id, name, edited, tempId,localUid, objVersion, dealerId, "
                       "options) values (:id, :name, 1, :tempId,:localUid, 0, :dealerId, :options)"));
    query.bindValue(QStringLiteral(":id"), int64Value(highest + kProfileIdStep));
    query.bindValue(QStringLiteral(":name"), root ? tr("New root profile") : tr("New custom group"));
    query.bindValue(QStringLiteral(":tempId"), uid);
    query.bindValue(QStringLiteral(":localUid"), uid);
    query.bindValue(QStringLiteral(":dealerId"), UserCacheSettings().lastDealer());
    query.bindValue(QStringLiteral(":options"), root ? 0 : 1);
    if (!written(DB_LOG_PLACE, query.exec(), query))
        return false;
    return committed(DB_LOG_PLACE, query, transaction);
}

// The profile's own id, edited flag, imgId and changeProfileId are not taken over: the id is new,
// edited is set to 1 and the other two are left out of the insert. The result is 0 when there is
// no connector or when reading an id or the delete failed, and -1 when an insert or the commit
// failed, so a caller has to check for both.
qint64 FormProfilesLoader::createProfile(ProviderFormProfile profile)
{
    m_errorString.clear();
    if (connector.isNull())
        return 0;
    DbTransaction transaction(connector->db);
    QSqlQuery query(connector->db);
    qint64 highest = 0;
    if (!written(DB_LOG_PLACE, maxId(query, QStringLiteral("select max (id) from formprofiles"), highest),
                 query))
        return 0;
    const qint64 newId = highest + kProfileIdStep;
    // Stores a missing image name or hash as NULL instead of an empty string; loadProfiles reads
    // both back as an empty string.
    const auto nullWhenEmpty
        = [](const QString& text) { return text.isEmpty() ? QVariant(QVariant::String) : QVariant(text); };
    query.prepare(QStringLiteral(
        "insert into formProfiles (id, name, edited, tempId,localUid,options, objVersion, "
        "dealerId, imageFileName, imageHash) values (:id, :name, 1, :tempId,:localUid,:options, "
        "0, :dealerId, :imageFileName, :imageHash)"));
    query.bindValue(QStringLiteral(":id"), int64Value(newId));
    query.bindValue(QStringLiteral(":name"), profile.name());
    query.bindValue(QStringLiteral(":tempId"), profile.tempId());
    query.bindValue(QStringLiteral(":localUid"), profile.localUid());
    query.bindValue(QStringLiteral(":options"), profile.options());
    query.bindValue(QStringLiteral(":dealerId"), UserCacheSettings().lastDealer());
    query.bindValue(QStringLiteral(":imageFileName"), nullWhenEmpty(profile.imageFileName()));
    query.bindValue(QStringLiteral(":imageHash"), nullWhenEmpty(profile.imageHash()));
    if (!written(DB_LOG_PLACE, query.exec(), query))
        return -1;
    qint64 itemIdCounter = 0;
    if (!written(DB_LOG_PLACE,
                 maxId(query, QStringLiteral("select max (id) from formprofileitems"), itemIdCounter), query))
        return 0;
    // No stored profile has the new id, but item rows may still carry it and would show up under
    // the new profile at the next load. Rows marked removed are left in place.
    query.prepare(QStringLiteral("delete from formProfileItems where (profileId=:profileId) and "
                                 "((removed is NULL) or (removed == 0))"));
    query.bindValue(QStringLiteral(":profileId"), int64Value(newId));
    if (!written(DB_LOG_PLACE, query.exec(), query))
        return 0;
    // Unlike saveProfile, this keeps each item's own sortOrder instead of numbering the items by
    // position.
    if (!written(DB_LOG_PLACE, insertItems(query, profile, newId, itemIdCounter, false), query))
        return -1;
    if (!committed(DB_LOG_PLACE, query, transaction))
        return -1;
    return newId;
}

// The cache is searched in ascending id order, so the lowest id wins when several profiles carry
// the uid. An empty uid matches a profile whose tempId or localUid is empty.
ProviderFormProfile FormProfilesLoader::getProfileByLocalUid(const QString& uid)
{
    for (auto it = cache.cbegin(); it != cache.cend(); ++it) {
        if (it->tempId() == uid || it->localUid() == uid)
            return it.value();
    }
    return ProviderFormProfile();
}

// The id only decides between profiles that match the uid and never finds one by itself. If 7 and
// 1007 share the uid, id 1007 gives the second, while id 5 gives 7, the first match.
ProviderFormProfile FormProfilesLoader::getProfileByLocalUid(const QString& uid, qint64 id)
{
    QList<ProviderFormProfile> matches;
    for (auto it = cache.cbegin(); it != cache.cend(); ++it) {
        if (it->tempId() == uid || it->localUid() == uid)
            matches.append(it.value());
    }
    if (matches.isEmpty())
        return ProviderFormProfile();
    for (const ProviderFormProfile& profile : matches) {
        if (profile.id() == id)
            return profile;
    }
    return matches.first();
}

// Finds the cached profile with the same name, the same number of items and, position by position,
// the same titles and sort orders. Providers, images and ids are not compared, and two profiles
// without items match by name alone. The passed items must be in the cache's order, and whether
// removed items were loaded affects the count.
ProviderFormProfile FormProfilesLoader::getProfileByContent(const ProviderFormProfile& profile)
{
    const QList<ProviderFormProfileItem> wanted = profile.items();
    for (auto it = cache.cbegin(); it != cache.cend(); ++it) {
        if (it->name() != profile.name())
            continue;
        const QList<ProviderFormProfileItem> items = it->items();
        if (items.size() != wanted.size())
            continue;
        bool same = true;
        for (int i = 0; i < items.size() && same; ++i)
            same = items.at(i).title() == wanted.at(i).title()
                && items.at(i).sortOrder() == wanted.at(i).sortOrder();
        if (same)
            return it.value();
    }
    return ProviderFormProfile();
}

// Lists what is stored now, including profiles written since the last loadProfiles, and leaves the
// cache untouched.
bool FormProfilesLoader::profileRows(qint64 dealerId, const QList<qint64>& excludedIds,
                                     QList<FormProfileRow>& rows)
{
    rows.clear();
    m_errorString.clear();
    if (!connector || !connector->db.isOpen())
        return false;
    // The dealer id and every excluded id are bound values.
    QString sql
        = QStringLiteral("select f.id, f.name, f.imageFileName, f.tempId,f.imgId, f.edited, f.options, "
                         "f.dealerId from formprofiles f where dealerId = ? ");
    // The marks are bound by position, so the values must follow their order in the statement: the
    // dealer first, then the excluded ids. Excluding 3 and 7 gives "in (?,?)" with the values
    // dealer, 3, 7.
    QVariantList values{dealerId};
    // Without excluded ids the condition is left out, since an empty "in ()" list is not valid in
    // standard SQL.
    if (!excludedIds.isEmpty()) {
        QStringList marks;
        for (const qint64 id : excludedIds) {
            marks << QStringLiteral("?");
            values << id;
        }
        sql += QStringLiteral(" and (f.id not in (%1))").arg(marks.join(QLatin1Char(',')));
    }
    return connector->readRows(
        sql, values,
        [&rows](const QSqlQuery& query) {
            // The numbers follow the select list above, from f.id as 0 to f.dealerId as 7; a
            // column added or moved there must be changed here too.
            FormProfileRow row;
            row.id = query.value(0);
            row.name = query.value(1).toString();
            row.imageFileName = query.value(2).toString();
            row.tempId = query.value(3).toString();
            row.imgId = query.value(4).toLongLong();
            row.edited = query.value(5).toInt();
            row.options = query.value(6).toInt();
            row.dealerId = query.value(7).toLongLong();
            rows << row;
        },
        m_errorString);
}
