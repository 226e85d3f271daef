/*
 * Turns the local box database into the rows that the providers screen shows. For each kind of
 * level one function builds the SQL text and a matching reader turns the executed query into
 * SelectedRow entries that hold only image names. resolveImagePaths then runs over the finished
 * rows and replaces those names with file paths, reading file descriptors in batches.
 * selectFallback runs this whole sequence itself, while the other statements are executed by the
 * caller, who must bind their placeholders and use the reader that belongs to the statement. The
 * remaining helpers keep the menu history, cut rows into pages and interpret table cells; no state
 * is kept here between calls.
 */
#include "providerselection.h"

#include "appfolders.h"
#include "boxfiledescriptor.h"
#include "dbconnector.h"
#include "filesafety.h"
#include "ifiledescriptorscontroller.h"
#include "provider.h"
#include "providersloader.h"

#include <QDebug>
#include <QDir>
#include <QModelIndex>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QStringList>
#include <QVariantMap>

// The returned QSqlDatabase is a handle to the connector's own connection, not a second
// connection.
QSqlDatabase ProviderSelectionDatabase::of(const DbConnector& connector)
{
    return connector.db;
}

namespace ProviderSelection {

namespace {

// historyEntry writes under these keys and readHistoryEntry looks them up, so a key changed on one
// side only would silently read as 0.
const QString kHistoryFilterId = QStringLiteral("filterId");
const QString kHistoryFilterRole = QStringLiteral("filterRole_");
const QString kHistoryOffset = QStringLiteral("filterOffset_");

// SQLite builds before 3.32 take at most 999 bound values in one statement.
const int kIdsPerStatement = 500;

// One select of the profile union; the columns follow the table of the statement.
struct UnionMember
{
    QStringList columns;
    QString from;
    QString removedFilter;
};

}  // namespace

QVariant historyEntry(qint64 filterId, int filterRole, int offset)
{
    QVariantMap entry;
    entry.insert(kHistoryFilterId, QVariant::fromValue<qlonglong>(filterId));
    entry.insert(kHistoryFilterRole, filterRole);
    entry.insert(kHistoryOffset, offset);
    return entry;
}

// A missing key or a variant that is not a map gives 0 for that field, not the -1 that applyFilter
// treats as "no filter".
HistoryEntry readHistoryEntry(const QVariant& entry)
{
    const QVariantMap map = entry.toMap();
    HistoryEntry read;
    read.filterId = map.value(kHistoryFilterId).toLongLong();
    read.filterRole = map.value(kHistoryFilterRole).toInt();
    read.offset = map.value(kHistoryOffset).toInt();
    return read;
}

// The last entry is the level now shown, so it is dropped and the one before it is read but stays
// in the list. With A, B, C the list becomes A, B and previous is B. With a single entry the list
// ends up empty, the result is false and previous keeps its old value.
bool stepBackInHistory(QList<QVariant>& history, HistoryEntry& previous)
{
    if (!history.isEmpty())
        history.removeLast();
    if (history.isEmpty())
        return false;
    previous = readHistoryEntry(history.last());
    return true;
}

// The id -1 means no filter and clears the role and the offset as well. For any other id the
// offset is left as it was, so a caller that opens a new level at its first page has to reset it.
void applyFilter(qint64 id, int role, qint64& filterId, int& filterRole, int& offset)
{
    filterId = id;
    if (id == -1) {
        filterRole = -1;
        offset = 0;
    } else {
        filterRole = role;
    }
}

// The first name or id that is set wins: the item's own file, the item's descriptor, the
// provider's file, the sub-profile's file, the sub-profile's descriptor. At most one of fileName
// and descriptorId is filled; both stay unset when the row has no image.
ImageSource imageSource(const ImageNames& names)
{
    ImageSource source;
    if (!names.itemImage.isEmpty()) {
        source.fileName = names.itemImage;
    } else if (names.imageId != 0) {
        source.descriptorId = names.imageId;
    } else if (!names.providerImage.isEmpty()) {
        source.fileName = names.providerImage;
        // Provider image names may come without an extension: "123" becomes "123.png", while
        // "123.png" is kept. The other file names are used as they are.
        if (!source.fileName.contains(QLatin1String(".png")))
            source.fileName += QLatin1String(".png");
    } else if (!names.subProfileImage.isEmpty()) {
        source.fileName = names.subProfileImage;
    } else if (names.subProfileImageId != 0) {
        source.descriptorId = names.subProfileImageId;
    }
    return source;
}

QString iconsFolder()
{
    return QDir::fromNativeSeparators(AppFolders::subFolder(QStringLiteral("providericons")))
        + QLatin1Char('/');
}

// An empty result stands for "no image", the same as for a row that names none. The folder must
// already end with a slash, as iconsFolder returns it, because the two parts are simply joined.
QString iconFilePath(const QString& folder, const QString& fileName)
{
    // The folder is the program's own: a plain name keeps the path inside it.
    if (!FileSafety::isPlainFileName(fileName)) {
        qWarning() << "Image name is not a plain file name:" << fileName;
        return QString();
    }
    return folder + fileName;
}

// descriptorPath is called only when no file name was chosen and the id is not 0, so a lookup
// costs nothing for rows with a plain file.
QString resolveImagePath(const QString& folder, const ImageNames& names,
                         const std::function<QString(qint64)>& descriptorPath)
{
    const ImageSource source = imageSource(names);
    if (!source.fileName.isEmpty())
        return iconFilePath(folder, source.fileName);
    if (source.descriptorId != 0)
        return descriptorPath(source.descriptorId);
    return QString();
}

QString resolveImagePath(IFileDescriptorsController* descriptors, const ImageNames& names)
{
    return resolveImagePath(iconsFolder(), names, [descriptors](qint64 id) {
        if (!descriptors)
            return QString();
        BoxFileDescriptor descriptor;
        descriptors->getDescriptorById(id, descriptor);
        // A descriptor whose id is 0 after the lookup counts as not found and gives no path.
        return descriptor.id() != 0 ? descriptor.filePath() : QString();
    });
}

// Works in two passes so that a page with many descriptor images needs few statements: the first
// collects the distinct descriptor ids, the second writes the paths. Without descriptors, rows
// that depend on one get an empty path. The result is false when the descriptors could not be
// read, but the rows are still filled with whatever is known.
bool resolveImagePaths(QSqlDatabase db, Descriptors* descriptors, bool deferred, QVector<SelectedRow>& rows,
                       QSqlError* error)
{
    // Holds one source per row at the same index, so the second pass need not choose again.
    QVector<ImageSource> sources;
    sources.reserve(rows.size());
    QList<qint64> ids;
    QSet<qint64> listed;
    for (const SelectedRow& row : qAsConst(rows)) {
        sources.append(imageSource(row.images));
        const qint64 id = sources.last().descriptorId;
        // Several rows can share one descriptor; the set keeps its id from being bound twice.
        if (descriptors && id != 0 && !listed.contains(id)) {
            listed.insert(id);
            ids.append(id);
        }
    }
    // The ids stay empty when descriptors is null, so the short circuit also protects the
    // dereference.
    const bool read = ids.isEmpty() || readDescriptors(db, ids, *descriptors, error);
    const QString folder = iconsFolder();
    for (int i = 0; i < rows.size(); ++i) {
        SelectedRow& row = rows[i];
        const ImageSource& source = sources.at(i);
        if (!source.fileName.isEmpty()) {
            row.item.setImageFileName(iconFilePath(folder, source.fileName));
        } else if (source.descriptorId != 0 && descriptors) {
            // In deferred mode the row only remembers the descriptor id and its image file name is
            // not touched, which leaves the path to be worked out later from the filled
            // descriptors.
            if (deferred)
                row.imageDescriptorId = source.descriptorId;
            else
                row.item.setImageFileName(descriptorFilePath(*descriptors, source.descriptorId));
        } else {
            row.item.setImageFileName(QString());
        }
    }
    return read;
}

// Looks up without inserting, so asking for an unknown id does not add an empty entry to the map.
QString descriptorFilePath(const Descriptors& descriptors, qint64 id)
{
    const auto found = descriptors.constFind(id);
    return found != descriptors.constEnd() && found->id() != 0 ? found->filePath() : QString();
}

// The statement head must end with an open "in (", since the marks and the closing bracket are
// added here. An empty id list succeeds without running anything. Rows arrive in the database's
// order, not in that of the ids, and after a failure the reader has already seen the rows of the
// earlier batches.
bool selectByIds(QSqlDatabase db, const QString& statementHead, const QList<qint64>& ids,
                 const std::function<void(const QSqlQuery&)>& reader, QSqlError* error)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    int prepared = 0;
    for (int start = 0; start < ids.size(); start += kIdsPerStatement) {
        const int count = qMin(kIdsPerStatement, ids.size() - start);
        // The statement is prepared again only when the number of marks changes: 1200 ids run as
        // 500, 500 and 200 with two prepares.
        if (count != prepared) {
            QStringList marks;
            for (int i = 0; i < count; ++i)
                marks.append(QStringLiteral("?"));
            if (!query.prepare(statementHead + marks.join(QLatin1Char(',')) + QLatin1Char(')'))) {
                if (error)
                    *error = query.lastError();
                return false;
            }
            prepared = count;
        }
        // Each batch has as many ids as the statement has marks, so every value of the batch
        // before is overwritten.
        for (int i = 0; i < count; ++i)
            query.bindValue(i, QVariant::fromValue<qlonglong>(ids.at(start + i)));
        if (!query.exec()) {
            if (error)
                *error = query.lastError();
            return false;
        }
        while (query.next())
            reader(query);
    }
    return true;
}

// Adds to the given map, replacing entries with the same id. An id that is not in the table gets
// no entry, which descriptorFilePath reports as an empty path.
bool readDescriptors(QSqlDatabase db, const QList<qint64>& ids, Descriptors& descriptors, QSqlError* error)
{
    // The fields that place a descriptor's local file.
    const QString head
        = QStringLiteral("select id, dealerId, kindId, name, dataHash from fileDescriptors where id in (");
    return selectByIds(
        db, head, ids,
        [&descriptors](const QSqlQuery& query) {
            // The value positions follow the column order of the select above.
            BoxFileDescriptor descriptor;
            descriptor.setId(query.value(0).toLongLong());
            descriptor.setDealerId(query.value(1).toLongLong());
            descriptor.setKindId(query.value(2).toLongLong());
            descriptor.setName(query.value(3).toString());
            descriptor.setDataHash(query.value(4).toString());
            descriptors.insert(descriptor.id(), descriptor);
        },
        error);
}

// Builds a union of three selects: plain items, the providers of groups that are opened in place,
// and the items of sub-profiles opened in place. The caller binds :profileId, and :skip too when
// limited is set. readProfileRows must get the same subProfile value, because the aliases of three
// columns depend on it.
QString profileStatement(bool subProfile, bool skipRemoved, bool limited)
{
    const QString idAlias = subProfile ? QStringLiteral("id") : QStringLiteral("itemId");
    const QString providerImageAlias
        = subProfile ? QStringLiteral("providerImage") : QStringLiteral("profiderImage");
    const QString itemImageAlias = subProfile ? QStringLiteral("imageName") : QStringLiteral("itemImageName");

    // Columns 1 to 8, the relevance of the sub-profile form, then the images.
    const auto columns = [&](const QString& id, const QString& profile, const QString& provider,
                             const QString& group, const QString& sub, const QString& title,
                             const QString& sortKey, const QString& viewStyle, const QString& relevance,
                             const QString& providerImage, const QString& imageId, const QString& subImageId,
                             const QString& itemImage, const QString& subImage) {
        // SQL matches union members by position, so all three have to pass through this one list
        // to keep the same number and order of columns. The sort key must remain the seventh, as
        // the final "order by 7" counts on it.
        QStringList list{
            id + QStringLiteral(" as ") + idAlias,       profile + QStringLiteral(" as profileId"),
            provider + QStringLiteral(" as providerId"), group + QStringLiteral(" as groupId"),
            sub + QStringLiteral(" as subprofileId"),    title + QStringLiteral(" as title"),
            sortKey + QStringLiteral(" as sortOrder"),   viewStyle + QStringLiteral(" as viewStyle")};
        // Added after the eighth column, so it does not move the sort key; the image columns
        // behind it do shift, which is why the reader finds columns by name.
        if (subProfile)
            list.append(relevance + QStringLiteral(" as relevance"));
        list << providerImage + QStringLiteral(" as ") + providerImageAlias
             << imageId + QStringLiteral(" as imageId") << subImageId + QStringLiteral(" as subprofileImgId")
             << itemImage + QStringLiteral(" as ") + itemImageAlias
             << subImage + QStringLiteral(" as subprofileImageName");
        return list;
    };
    // Fills the columns for which a member has no source, since each member must be equally wide.
    const QString null = QStringLiteral("NULL");

    // The entries shown as they are, with view style 0. The factor 1000 in the sort key leaves
    // room between neighbours for the contents of an opened sub-profile: sort order 3 gives 3001
    // and 4 gives 4001.
    const UnionMember plainItems{
        columns(QStringLiteral("fi.id"), QStringLiteral("fi.profileId"), QStringLiteral("fi.providerId"),
                QStringLiteral("fi.providerGroupId"), QStringLiteral("fi.subProfileId"),
                QStringLiteral("fi.title"), QStringLiteral("fi.sortOrder*1000+1"),
                QStringLiteral("fi.viewStyle"), QStringLiteral("ifnull(pr.relevance, 1000000000)"),
                QStringLiteral("pr.imageFileName"), QStringLiteral("fi.imgId"), QStringLiteral("fppp1.imgId"),
                QStringLiteral("fi.imageFileName"), QStringLiteral("fppp1.imageFileName")),
        QStringLiteral("from formProfileItems fi "
                       "left join providers pr on pr.id = fi.providerId "
                       "left join formProfiles fppp1 on fppp1.id = fi.subProfileId "
                       "where fi.profileId = :profileId and fi.viewStyle = 0"),
        QStringLiteral(" and ((fi.removed <> 1) or (fi.removed is NULL))")};
    // A group entry with view style 1 is replaced by the providers of that group. They have no
    // form item of their own, hence the id -1, and they all share the key of the group entry, so
    // they stay at its place in the menu.
    const UnionMember openedGroups{
        columns(QStringLiteral("-1"), QStringLiteral(":profileId"), QStringLiteral("pr.id"), null, null,
                QStringLiteral("pr.name"), QStringLiteral("fii.sortOrder*1000+1"), QStringLiteral("1"),
                QStringLiteral("0"), QStringLiteral("pr.imageFileName"), null, null, null, null),
        QStringLiteral(
            "from providers pr "
            "inner join formProfileItems fii on fii.profileId = :profileId and fii.viewStyle = 1 and "
            "not fii.providerGroupId is NULL and fii.providerGroupId = pr.groupId"),
        QString()};
    // A sub-profile entry with view style 1 is replaced by the items of that sub-profile. Their
    // own order is added to the key of the entry: entry 3 with items 1 and 2 gives 3002 and 3003,
    // which keeps them ahead of entry 4 at 4001 as long as the item orders stay below 1000.
    const UnionMember openedSubProfiles{
        columns(QStringLiteral("fpi.id"), QStringLiteral("fpi.profileId"), QStringLiteral("fpi.providerId"),
                QStringLiteral("fpi.providerGroupId"), QStringLiteral("fpi.subProfileId"),
                QStringLiteral("fpi.title"), QStringLiteral("fpp.sortOrder*1000 + 1 + fpi.sortOrder"),
                QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("pri.imageFileName"),
                QStringLiteral("fpi.imgId"), QStringLiteral("fppp2.imgId"),
                QStringLiteral("fpi.imageFileName"), QStringLiteral("fppp2.imageFileName")),
        QStringLiteral(
            "from formProfileItems fpp "
            "left join formProfileItems fpi on fpp.subProfileId = fpi.profileId "
            "left join providers pri on pri.id = fpi.providerId "
            "left join formProfiles fppp2 on fppp2.id = fpi.subProfileId "
            "where fpp.profileId = :profileId and fpp.viewStyle=1 and not fpp.subProfileId is NULL"),
        QStringLiteral(" and ((fpp.removed <> 1) or (fpp.removed is NULL))")};

    QStringList members;
    // The removed filters accept NULL explicitly because "removed <> 1" is not true for NULL in
    // SQL, and unmarked items would vanish. A plain "union" also merges rows that are equal in
    // every column.
    for (const UnionMember* member : {&plainItems, &openedGroups, &openedSubProfiles}) {
        members.append(QStringLiteral("select ") + member->columns.join(QStringLiteral(", "))
                       + QLatin1Char(' ') + member->from + (skipRemoved ? member->removedFilter : QString()));
    }
    QString statement = members.join(QStringLiteral(" union ")) + QStringLiteral(" order by 7 ");
    // SQLite accepts an offset only together with a limit, so a large limit is given and paging is
    // done by :skip.
    if (limited)
        statement += QStringLiteral(" limit 100000 offset :skip");
    return statement;
}

// Appends to rows without clearing them. The query must have been executed from profileStatement
// with the same subProfile value, or the column lookups by alias fail. NULL ids are read as 0,
// which later code takes as "not set".
void readProfileRows(QSqlQuery& query, bool subProfile, QVector<SelectedRow>& rows)
{
    // The column positions are looked up once here instead of by name for each row.
    const QSqlRecord record = query.record();
    const int id = record.indexOf(subProfile ? QStringLiteral("id") : QStringLiteral("itemId"));
    const int provider = record.indexOf(QStringLiteral("providerId"));
    const int group = record.indexOf(QStringLiteral("groupId"));
    const int sub = record.indexOf(QStringLiteral("subprofileId"));
    const int title = record.indexOf(QStringLiteral("title"));
    const int providerImage
        = record.indexOf(subProfile ? QStringLiteral("providerImage") : QStringLiteral("profiderImage"));
    const int itemImage
        = record.indexOf(subProfile ? QStringLiteral("imageName") : QStringLiteral("itemImageName"));
    const int subImage = record.indexOf(QStringLiteral("subprofileImageName"));
    const int imageId = record.indexOf(QStringLiteral("imageId"));
    const int subImageId = record.indexOf(QStringLiteral("subprofileImgId"));
    while (query.next()) {
        // An opened sub-profile without items joins to a row of nulls: no entry.
        if (query.isNull(id))
            continue;
        rows.append(SelectedRow());
        // The reference is valid only until the next append, which may move the vector's contents.
        SelectedRow& row = rows.last();
        row.item.setId(query.value(id).toLongLong());
        row.item.setProviderId(query.value(provider).toLongLong());
        row.item.setProviderGroupId(query.value(group).toLongLong());
        row.item.setSubProfileId(query.value(sub).toLongLong());
        row.item.setTitle(query.value(title).toString());
        row.images.providerImage = query.value(providerImage).toString();
        row.images.itemImage = query.value(itemImage).toString();
        row.images.subProfileImage = query.value(subImage).toString();
        row.images.imageId = query.value(imageId).toLongLong();
        row.images.subProfileImageId = query.value(subImageId).toLongLong();
    }
}

QString groupStatement()
{
    return QStringLiteral(
        "select p.id, p.groupId, p.name, p.imageFileName from providers p where p.groupId = :groupId "
        "order by p.id ");
}

// Reads by position from groupStatement. Only the provider's image name is filled, so imageSource
// can choose nothing else for these rows, and no file descriptor is ever needed.
void readGroupRows(QSqlQuery& query, QVector<SelectedRow>& rows)
{
    while (query.next()) {
        SelectedRow row;
        row.item.setId(kNoItemId);
        row.item.setProviderId(query.value(0).toLongLong());
        row.item.setProviderGroupId(query.value(1).toLongLong());
        row.item.setTitle(query.value(2).toString());
        row.images.providerImage = query.value(3).toString();
        rows.append(row);
    }
}

// Finds an entry that is not excluded and names neither a group nor a provider. selectFallback
// only asks whether there is such a row, and takes it as permission to list all groups.
QString wholeCatalogueCheckStatement()
{
    return QStringLiteral(
        "select pi.id from profileitems pi "
        "where (pi.providerGroupId is NULL) and (pi.providerId is NULL) and (pi.exclude = 0)");
}

namespace {

// The second half of both fallback unions. The two leading NULLs stand where the first half has
// the group id and name, and readFallbackRows tells providers from groups by them. The trailing
// space matters, since "order by" is appended directly.
QString listedProvidersMember()
{
    return QStringLiteral(
        "select NULL, NULL, pi.providerId, pr.name, pr.imageFileName, pr.relevance from profileitems pi "
        "left join providers pr on pr.id = pi.providerId "
        "where (pi.profileId=:commissionProfileId) and (pi.exclude == 0) and (not pi.providerId is NULL) ");
}

}  // namespace

// Column 3 is the provider id and is NULL for groups; SQLite sorts NULL first, so the groups come
// before the providers. An entry without a matching group is dropped too, because "not NULL in
// (0,15)" is NULL and not true.
QString listedGroupsStatement()
{
    return QStringLiteral("select pi.providerGroupId, gr.name, NULL, NULL, NULL, gr.relevance + 1000000000 "
                          "from profileitems pi "
                          "left join groups gr on gr.id = pi.providerGroupId "
                          "where (pi.profileId=:commissionProfileId) and (not gr.id in (0,15)) "
                          "union ")
        + listedProvidersMember() + QStringLiteral("order by 3 ");
}

// Differs from listedGroupsStatement only in the first half, which takes the groups straight from
// their table and not from the commission profile. The providers still come from that profile, so
// :commissionProfileId must be bound here as well.
QString allGroupsStatement()
{
    return QStringLiteral("select gr.id, gr.name, NULL, NULL, NULL, gr.relevance + 1000000000 from groups gr "
                          "where not gr.id in (0,15) "
                          "union ")
        + listedProvidersMember() + QStringLiteral("order by 3 ");
}

// Exactly one of the group id and the provider id must be set. A row (7, name, NULL, ...) becomes
// a group and (NULL, NULL, 42, ...) a provider, while a row with both or neither is skipped.
void readFallbackRows(QSqlQuery& query, QVector<SelectedRow>& rows)
{
    while (query.next()) {
        SelectedRow row;
        row.item.setId(kNoItemId);
        const bool group = !query.isNull(0) && query.isNull(2);
        const bool provider = query.isNull(0) && !query.isNull(2);
        if (group) {
            row.item.setProviderGroupId(query.value(0).toLongLong());
            row.item.setTitle(query.value(1).toString());
        } else if (provider) {
            row.item.setProviderId(query.value(2).toLongLong());
            row.item.setTitle(query.value(3).toString());
            row.images.providerImage = query.value(4).toString();
        } else {
            continue;
        }
        rows.append(row);
    }
}

// A closed database, a failed query and an unknown id all give a default item, so the caller
// cannot tell them apart from the result.
ProviderFormProfileItem formItemById(QSqlDatabase db, qint64 id)
{
    if (!db.isOpen())
        return ProviderFormProfileItem();
    QSqlQuery query(db);
    query.prepare(
        QStringLiteral("select fi.id as id, fi.profileId as profileId, fi.providerId as providerId, "
                       "fi.providerGroupId as groupId, fi.subProfileId as subprofileId, "
                       "fi.title as title, fi.sortOrder as sortOrder, fi.viewStyle as viewStyle, "
                       "fi.imgId as imageId "
                       ",fi.imageFileName as imageFileName, fi.imageHash as imageHash "
                       "from formProfileItems fi "
                       "where fi.id = :id "));
    query.bindValue(QStringLiteral(":id"), QVariant::fromValue<qlonglong>(id));
    if (!query.exec() || !query.next())
        return ProviderFormProfileItem();
    ProviderFormProfileItem item;
    item.setId(query.value(QStringLiteral("id")).toLongLong());
    item.setProfileId(query.value(QStringLiteral("profileId")).toLongLong());
    item.setProviderId(query.value(QStringLiteral("providerId")).toLongLong());
    item.setProviderGroupId(query.value(QStringLiteral("groupId")).toLongLong());
    item.setSubProfileId(query.value(QStringLiteral("subprofileId")).toLongLong());
    item.setTitle(query.value(QStringLiteral("title")).toString());
    item.setSortOrder(query.value(QStringLiteral("sortOrder")).toInt());
    item.setViewStyle(query.value(QStringLiteral("viewStyle")).toInt());
    item.setImageFileName(query.value(QStringLiteral("imageFileName")).toString());
    item.setImageHash(query.value(QStringLiteral("imageHash")).toString());
    item.setImgId(query.value(QStringLiteral("imageId")).toLongLong());
    return item;
}

Provider providerById(ProvidersLoader* loader, qint64 id)
{
    Provider provider;
    if (loader)
        loader->providerById(provider, id, true);
    return provider;
}

// Puts one page into a single model row, one cell per column, and returns the number of cells
// made. With offset 20, page size 12 and 25 entries it makes cells 20 to 24 and returns 5. The
// model takes ownership of the items, so makeCell has to return a new one for each call.
int appendPageRow(QStandardItemModel& model, int offset, int pageSize, int count,
                  const std::function<QStandardItem*(int)>& makeCell)
{
    const int end = qMin(count, offset + pageSize);
    QList<QStandardItem*> cells;
    // A negative offset starts at 0 but still counts towards the end: offset -5 with page size 12
    // gives cells 0 to 6.
    for (int i = qMax(0, offset); i < end; ++i)
        cells.append(makeCell(i));
    model.appendRow(cells);
    return cells.size();
}

// Decides between the whole catalogue and the listed groups, then selects, reads and resolves the
// rows. Errors of the two steps are reported separately in the result. After a failed check the
// caller chooses: stop at once, or go on with the listed groups, the narrower answer.
FallbackRun selectFallback(QSqlDatabase db, bool stopOnCheckFailure, QVector<SelectedRow>& rows)
{
    FallbackRun run;
    bool wholeCatalogue = false;
    {
        // The inner block ends the check query, and with it its open statement, before the main
        // select starts.
        QSqlQuery check(db);
        run.checkFailed = !check.exec(wholeCatalogueCheckStatement());
        if (run.checkFailed) {
            run.checkError = check.lastError();
            if (stopOnCheckFailure)
                return run;
        } else {
            wholeCatalogue = check.next();
        }
    }
    run.listedGroups = !wholeCatalogue;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(wholeCatalogue ? allGroupsStatement() : listedGroupsStatement());
    query.bindValue(QStringLiteral(":commissionProfileId"), kFallbackCommissionProfileId);
    run.selectFailed = !query.exec();
    if (run.selectFailed) {
        run.selectError = query.lastError();
        return run;
    }
    readFallbackRows(query, rows);
    // These rows carry at most a provider's file name, so no descriptors are passed and the
    // result, which reports only descriptor reads, can be ignored.
    resolveImagePaths(db, nullptr, false, rows, nullptr);
    return run;
}

QString itemImagesStatement()
{
    return QStringLiteral("select fi.id as id, fi.title as title, pr.imageFileName as providerImage, "
                          "pr.groupId as groupId, pr.id as providerId, pr.relevance as providerRelevance, "
                          "fi.imgId as itemImageId, fps.imgId as subprofileImageId "
                          ",fi.imageFileName as itemImage, fps.imageFileName as subprofileImage "
                          "from formProfileItems fi "
                          "left join providers pr on (pr.id = fi.providerId) "
                          "left join formProfiles fps on (fps.id = fi.subProfileId) "
                          "where (fi.id == :itemId) ");
}

// The query must already stand on a row of itemImagesStatement. The providerImage field of names
// is not written and keeps the caller's value.
void readItemImages(const QSqlQuery& query, ImageNames& names)
{
    names.itemImage = query.value(QStringLiteral("itemImage")).toString();
    names.subProfileImage = query.value(QStringLiteral("subprofileImage")).toString();
    names.imageId = query.value(QStringLiteral("itemImageId")).toLongLong();
    names.subProfileImageId = query.value(QStringLiteral("subprofileImageId")).toLongLong();
}

// NULL and 0 both count as no id, matching the readers above, which turn NULL ids into 0. An index
// without a model or with a negative position has none either.
bool cellHasId(const QModelIndex& index, int role)
{
    if (index.row() < 0 || index.column() < 0 || !index.model())
        return false;
    const QVariant value = index.data(role);
    return !value.isNull() && value.toLongLong() != 0;
}

qint64 cellId(const QModelIndex& index, int role)
{
    return index.model() ? index.data(role).toLongLong() : 0;
}

// A group is recognised by elimination: a valid cell with neither a provider id nor a sub-profile
// id. The group id itself is not looked at, so callers that need it still have to read it with
// cellId.
bool isGroupCell(const QModelIndex& index)
{
    return index.row() >= 0 && index.column() >= 0 && index.model() && !cellHasId(index, ProviderIdRole)
        && !cellHasId(index, SubProfileIdRole);
}

}  // namespace ProviderSelection
