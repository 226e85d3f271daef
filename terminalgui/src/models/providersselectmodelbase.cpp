/*
 * Fills the model's one row with a page of cells cut from a cached selection that was read with
 * SQL. A selection runs its query into rows, resolves their image paths, copies the items to the
 * cache and lets appendPage show the part at the current offset. selectAll queries again when the
 * filter has changed, the cache is empty or a reload is forced, selectByFilter when the text has
 * changed. Paging and stepping back change the offset or filter first and then call one of these
 * two. All selections share one cache and one offset.
 */
#include "providersselectmodelbase.h"

#include "dbconnector.h"
#include "filedescriptorscontroller.h"
#include "providerselection.h"
#include "providersloader.h"

#include <QDebug>
#include <QFile>
#include <QIcon>
#include <QSqlQuery>
#include <QStandardItem>

using namespace ProviderSelection;

namespace {

// The left joins keep an item that has no provider or no sub-profile; the columns of the missing
// side come back as null. The limit takes the leading items by sortOrder, the same count that
// selectAll binds as :skip.
QString favouritesStatement()
{
    return QStringLiteral(
        "select fi.id as id, fi.title as title, pr.imageFileName as providerImage, "
        "fi.providerGroupId as groupId, fi.subProfileId as subprofileId, pr.id as providerId, "
        "pr.relevance as providerRelevance, "
        "fi.imgId as itemImageId, fps.imgId as subprofileImageId "
        ",fi.imageFileName as itemImage, fps.imageFileName as subprofileImage "
        "from formProfileItems fi "
        "left join providers pr on (pr.id = fi.providerId) "
        "left join formProfiles fps on (fps.id = fi.subProfileId) "
        "where (fi.profileId == :profileId) "
        "order by fi.sortOrder "
        " limit :favoritesCount");
}

QString favouritesGroupStatement()
{
    return QStringLiteral("select pr.id, pr.name, pr.imageFileName, pr.groupId from providers pr "
                          "where pr.groupId = :groupId");
}

// Providers not blocked and enabled whose name or aliases contain the text, or whose
// phone ranges hold the number.
QString searchStatement()
{
    // Both phone bounds are exclusive: for a range from 100 to 200 the number 101 matches and 100
    // does not. The caller reads the columns by position, so the order id, name, image has to
    // stay.
    return QStringLiteral("select p.id as providerId, p.name as title, p.imageFileName as profiderImage "
                          "from providers p "
                          "where (p.blocked = 0) and (p.enabled <> 0) "
                          "and ((p.name like :pattern) or (p.aliases like :pattern) "
                          "or p.id in (select d.providerId from defcodes d "
                          "where d.minPhone < :phone and :phone < d.maxPhone))");
}

// Reads by column name, so the aliases in favouritesStatement must keep their spelling. A null
// column becomes 0 or an empty text, which is how an item without a provider ends up with provider
// id 0.
void readFavouriteRows(QSqlQuery& query, QVector<SelectedRow>& rows)
{
    while (query.next()) {
        SelectedRow row;
        row.item.setId(query.value(QStringLiteral("id")).toLongLong());
        row.item.setProviderId(query.value(QStringLiteral("providerId")).toLongLong());
        row.item.setProviderGroupId(query.value(QStringLiteral("groupId")).toLongLong());
        row.item.setSubProfileId(query.value(QStringLiteral("subprofileId")).toLongLong());
        row.item.setTitle(query.value(QStringLiteral("title")).toString());
        row.images.providerImage = query.value(QStringLiteral("providerImage")).toString();
        row.images.itemImage = query.value(QStringLiteral("itemImage")).toString();
        row.images.subProfileImage = query.value(QStringLiteral("subprofileImage")).toString();
        row.images.imageId = query.value(QStringLiteral("itemImageId")).toLongLong();
        row.images.subProfileImageId = query.value(QStringLiteral("subprofileImageId")).toLongLong();
        rows.append(row);
    }
}

// Only the item is kept and the image names of the row are dropped, so image paths have to be
// resolved before the rows are appended.
void appendRows(const QVector<SelectedRow>& rows, QList<ProviderFormProfileItem>& cache)
{
    cache.reserve(cache.size() + rows.size());
    for (const SelectedRow& row : rows)
        cache.append(row.item);
}

// The cell belongs to the caller until it is put in a model. The roles set here are what
// isProvider, getGroupId, getFormItem and the other index methods read later.
QStandardItem* makeCell(const ProviderFormProfileItem& item, bool favourites)
{
    auto* cell = new QStandardItem(item.title());
    const QString path = item.imageFileName();
    const bool exists = !path.isEmpty() && QFile::exists(path);
    // Outside the favourites an entry with kNoItemId gets no ItemIdRole, and getFormItem then
    // returns an empty item for its index without a query.
    if (favourites || item.id() != kNoItemId)
        cell->setData(QVariant::fromValue<qlonglong>(item.id()), ItemIdRole);
    cell->setData(true, EntryRole);
    cell->setData(QVariant::fromValue<qlonglong>(item.providerId()), ProviderIdRole);
    cell->setData(QVariant::fromValue<qlonglong>(item.providerGroupId()), GroupIdRole);
    cell->setData(QVariant::fromValue<qlonglong>(item.subProfileId()), SubProfileIdRole);
    if (!favourites && exists)
        cell->setIcon(QIcon(path));
    cell->setData(exists ? path : QString(QLatin1String("")), ImagePathRole);
    return cell;
}

}  // namespace

ProvidersSelectModelBase::ProvidersSelectModelBase(int pageSize, int favoritesCount, QObject* parent)
    : QStandardItemModel(parent)
    , m_pageSize(pageSize)
    , m_favoritesCount(favoritesCount)
{
    // The connector is a child of the model and goes with it, but the loader has no parent and is
    // deleted in the destructor.
    m_connector = new DbConnector(false, this);
    m_providersLoader = new ProvidersLoader(m_connector.data(), nullptr);
}

ProvidersSelectModelBase::~ProvidersSelectModelBase()
{
    // The loader was given the connector, so it goes first: the connector, as a child object, is
    // destroyed only after this body, in the base class destructor.
    delete m_providersLoader.data();
}

bool ProvidersSelectModelBase::databaseOpen() const
{
    return !m_connector.isNull() && m_connector->isOpen();
}

void ProvidersSelectModelBase::setProfileId(qint64 id)
{
    m_profileId = id;
    // An empty cache makes the next selectAll query again, even when the filter is the same as
    // before.
    m_cachedItems.clear();
    m_offset = 0;
}

void ProvidersSelectModelBase::appendPage(bool favourites)
{
    appendPageRow(*this, m_offset, m_pageSize, m_cachedItems.size(),
                  [this, favourites](int i) { return makeCell(m_cachedItems.at(i), favourites); });
}

void ProvidersSelectModelBase::filterProviders(qint64 filterId, int filterRole, bool forceReload)
{
    applyFilter(filterId, filterRole, m_filterId, m_filterRole, m_offset);
    selectAll(false, forceReload);
}

// With restored set, the offset that filterBack has put back is kept and no history entry is
// added. Otherwise a rebuild starts at offset 0, while a call with an unchanged filter, as from
// nextPage, keeps the offset and only shows another part of the cache.
void ProvidersSelectModelBase::selectAll(bool restored, bool forceReload)
{
    // The old page goes before the database is checked, so a closed database leaves an empty model
    // and no selectFinished is emitted.
    clear();
    if (!databaseOpen())
        return;
    QSqlDatabase db = ProviderSelectionDatabase::of(*m_connector);
    const bool rebuild = forceReload || m_filterId != m_lastFilterId || m_filterRole != m_lastFilterRole
        || m_cachedItems.isEmpty();
    if (rebuild) {
        if (!restored)
            m_offset = 0;
        m_cachedItems.clear();
        QVector<SelectedRow> rows;
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (m_filterId == -1) {
            if (m_profileId == -1) {
                qCritical() << "No form profile to select from" << query.lastError();
            } else {
                query.prepare(profileStatement(false, false, true));
                query.bindValue(QStringLiteral(":profileId"), QVariant::fromValue<qlonglong>(m_profileId));
                query.bindValue(QStringLiteral(":skip"), m_favoritesCount);
                if (query.exec())
                    readProfileRows(query, false, rows);
                else
                    qCritical() << query.lastError();
            }
        } else if (m_filterRole == kGroupFilter) {
            query.prepare(groupStatement());
            query.bindValue(QStringLiteral(":groupId"), QVariant::fromValue<qlonglong>(m_filterId));
            // A failed group or sub-profile query ends the call with the cache empty, so the next
            // call queries again. A failed query of the profile itself only logs and goes on to
            // the fallback below.
            if (!query.exec()) {
                qCritical() << query.lastError();
                return;
            }
            readGroupRows(query, rows);
        } else if (m_filterRole == kSubProfileFilter) {
            query.prepare(profileStatement(true, false, true));
            query.bindValue(QStringLiteral(":profileId"), QVariant::fromValue<qlonglong>(m_filterId));
            query.bindValue(QStringLiteral(":skip"), m_favoritesCount);
            if (!query.exec()) {
                qCritical() << query.lastError();
                return;
            }
            readProfileRows(query, true, rows);
        }
        Descriptors descriptors;
        QSqlError error;
        if (!resolveImagePaths(db, &descriptors, false, rows, &error))
            qCritical() << error;
        appendRows(rows, m_cachedItems);

        // The cache is still empty when the query gave no rows, when there is no profile, or when
        // the filter has a role not handled above. The selection then comes from selectFallback.
        if (m_cachedItems.isEmpty()) {
            rows.clear();
            const FallbackRun run = selectFallback(db, true, rows);
            if (run.checkFailed) {
                qCritical() << run.checkError;
                return;
            }
            if (run.listedGroups)
                qDebug() << listedGroupsStatement();
            if (run.selectFailed) {
                qCritical() << run.selectError;
                return;
            }
            qDebug() << "TEST SELECT PROVIDERS";
            appendRows(rows, m_cachedItems);
        }
    }
    appendPage(false);
    // The entry holds the offset as well as the filter, so stepping back returns to the same page
    // and not just to the same list.
    if (!restored)
        m_filterHistory.append(historyEntry(m_filterId, m_filterRole, m_offset));
    m_lastFilterId = m_filterId;
    m_lastFilterRole = m_filterRole;
    // With 30 items and pages of 12, offset 12 gives 24 < 30, so there is a next page; offset 24
    // gives 36 and there is none.
    m_hasNext = m_offset + m_pageSize < m_cachedItems.size();
    // Under a filter there is something to go back to even on the first page, namely the state
    // before the filter.
    m_hasPrevious = m_offset != 0 || m_filterId != -1;
    emit selectFinished();
}

// Shows the stored favourites of the profile or, when there are none, the providers of the group
// kFavouritesGroupId. It emits no selectFinished and leaves the page flags as they were.
void ProvidersSelectModelBase::selectFavorites()
{
    clear();
    if (!databaseOpen())
        return;
    QSqlDatabase db = ProviderSelectionDatabase::of(*m_connector);
    m_cachedItems.clear();
    QVector<SelectedRow> rows;
    {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (m_profileId == -1) {
            qCritical() << "No form profile to select from" << query.lastError();
        } else {
            query.prepare(favouritesStatement());
            query.bindValue(QStringLiteral(":profileId"), QVariant::fromValue<qlonglong>(m_profileId));
            query.bindValue(QStringLiteral(":favoritesCount"), m_favoritesCount);
            if (query.exec())
                readFavouriteRows(query, rows);
            else
                qCritical() << query.lastError();
        }
    }
    Descriptors descriptors;
    QSqlError error;
    if (!resolveImagePaths(db, &descriptors, false, rows, &error))
        qCritical() << error;
    if (rows.isEmpty()) {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        query.prepare(favouritesGroupStatement());
        query.bindValue(QStringLiteral(":groupId"), QVariant::fromValue<qlonglong>(kFavouritesGroupId));
        if (!query.exec())
            qCritical() << query.lastError();
        while (query.next()) {
            SelectedRow row;
            row.item.setId(kNoItemId);
            row.item.setProviderId(query.value(0).toLongLong());
            row.item.setProviderGroupId(query.value(3).toLongLong());
            row.item.setTitle(query.value(1).toString());
            row.images.providerImage = query.value(2).toString();
            rows.append(row);
        }
        resolveImagePaths(db, nullptr, false, rows, nullptr);
    }
    appendRows(rows, m_cachedItems);
    appendPage(true);
    m_lastFilterId = m_filterId;
    m_lastFilterRole = m_filterRole;
}

// The same text as last time skips the query and only cuts a page from the cache; the search
// paging relies on this.
void ProvidersSelectModelBase::selectByFilter(QString filterStr)
{
    clear();
    if (!databaseOpen())
        return;
    if (filterStr != m_lastFilterStr) {
        m_offset = 0;
        m_cachedItems.clear();
        bool isNumber = false;
        // Typing 916 searches names and aliases for %916% and the phone ranges for 916. A text
        // that is no whole number leaves 0 for the phone part.
        qint64 number = filterStr.toLongLong(&isNumber, 10);
        if (!isNumber)
            number = 0;
        QSqlDatabase db = ProviderSelectionDatabase::of(*m_connector);
        QSqlQuery query(db);
        query.setForwardOnly(true);
        query.prepare(searchStatement());
        query.bindValue(QStringLiteral(":pattern"), QStringLiteral("%") + filterStr + QStringLiteral("%"));
        query.bindValue(QStringLiteral(":phone"), QVariant::fromValue<qlonglong>(number));
        // Returning here leaves m_lastFilterStr as it was, so the same text is queried again on
        // the next try.
        if (!query.exec()) {
            qCritical() << "sql error on select bu filter" << query.lastError();
            return;
        }
        QVector<SelectedRow> rows;
        while (query.next()) {
            SelectedRow row;
            row.item.setProviderId(query.value(0).toLongLong());
            row.item.setTitle(query.value(1).toString());
            row.images.providerImage = query.value(2).toString();
            rows.append(row);
        }
        resolveImagePaths(db, nullptr, false, rows, nullptr);
        appendRows(rows, m_cachedItems);
    }
    appendPage(false);
    m_lastFilterStr = filterStr;
    m_hasNext = m_offset + m_pageSize < m_cachedItems.size();
    m_hasPrevious = m_offset != 0 || m_filterId != -1;
    emit selectFinished();
}

void ProvidersSelectModelBase::clearFilterHistory()
{
    m_filterHistory.clear();
}

// The filter is unchanged, so selectAll reuses the cache and keeps the offset set here. It also
// adds a history entry: with pages of 12, going from offset 0 to 12 lets filterBack return to
// offset 0.
void ProvidersSelectModelBase::nextPage()
{
    m_offset += m_pageSize;
    selectAll(false, false);
}

// The result of the step goes on as the restored argument. After a real step the offset is kept
// and nothing is added to the history; otherwise selectAll treats the state as a new selection and
// records it.
bool ProvidersSelectModelBase::filterBack()
{
    HistoryEntry previous;
    const bool stepped = stepBackInHistory(m_filterHistory, previous);
    m_filterId = previous.filterId;
    m_filterRole = previous.filterRole;
    m_offset = previous.offset;
    selectAll(stepped, false);
    return stepped;
}

void ProvidersSelectModelBase::nextSearchPage()
{
    m_offset += m_pageSize;
    selectByFilter(m_lastFilterStr);
}

void ProvidersSelectModelBase::previousSearchPage()
{
    // Stops at the start: offset 5 with pages of 12 gives 0, not -7.
    m_offset = qMax(0, m_offset - m_pageSize);
    selectByFilter(m_lastFilterStr);
}

bool ProvidersSelectModelBase::isProvider(const QModelIndex& index) const
{
    return cellHasId(index, ProviderIdRole);
}

bool ProvidersSelectModelBase::isSubProfile(const QModelIndex& index) const
{
    return cellHasId(index, SubProfileIdRole);
}

// A group is told by what the cell lacks: a valid index with neither a provider nor a sub-profile
// id. An invalid index, with row -1, is no group.
bool ProvidersSelectModelBase::isGroup(const QModelIndex& index) const
{
    return index.row() >= 0 && index.column() >= 0 && index.model() && !isProvider(index)
        && !isSubProfile(index);
}

qint64 ProvidersSelectModelBase::getGroupId(const QModelIndex& index) const
{
    return cellId(index, GroupIdRole);
}

qint64 ProvidersSelectModelBase::getSubProfileId(const QModelIndex& index) const
{
    return cellId(index, SubProfileIdRole);
}

ProviderFormProfileItem ProvidersSelectModelBase::getFormItem(qint64 id)
{
    return databaseOpen() ? formItemById(ProviderSelectionDatabase::of(*m_connector), id)
                          : ProviderFormProfileItem();
}

ProviderFormProfileItem ProvidersSelectModelBase::getFormItem(const QModelIndex& index)
{
    const QVariant id = index.data(ItemIdRole);
    if (id.isNull())
        return ProviderFormProfileItem();
    return getFormItem(id.toLongLong());
}

Provider ProvidersSelectModelBase::getProvider(qint64 id)
{
    return providerById(m_providersLoader.data(), id);
}

Provider ProvidersSelectModelBase::getProvider(const QModelIndex& index)
{
    if (!isProvider(index))
        return Provider();
    return getProvider(index.data(ProviderIdRole).toLongLong());
}

QString ProvidersSelectModelBase::getImagePath(QString providerImage, QString itemImage,
                                               QString subProfileImage, qint64 imageId,
                                               qint64 subProfileImageId)
{
    const ImageNames names{providerImage, itemImage, subProfileImage, imageId, subProfileImageId};
    const ImageSource source = imageSource(names);
    if (source.fileName.isEmpty() && source.descriptorId != 0) {
        // A store of its own for this one look-up.
        FileDescriptorsController descriptors(nullptr);
        return resolveImagePath(&descriptors, names);
    }
    return resolveImagePath(nullptr, names);
}

// Needs no model, so it makes a connector of its own for the one query. The provider's image
// serves items that have no stored row, while a failed query gives a null text.
QString ProvidersSelectModelBase::getProfileItemImagePath(const ProviderFormProfileItem& item,
                                                          const Provider& provider)
{
    if (item.id() <= 0)
        return getImagePath(provider.imageFileName(), QString(), QString(), 0, 0);
    DbConnector connector(false, nullptr);
    QSqlQuery query(ProviderSelectionDatabase::of(connector));
    query.prepare(itemImagesStatement());
    query.bindValue(QStringLiteral(":itemId"), QVariant::fromValue<qlonglong>(item.id()));
    if (!query.exec()) {
        qCritical() << query.lastError();
        return QString();
    }
    if (!query.next())
        return getImagePath(provider.imageFileName(), QString(), QString(), 0, 0);
    ImageNames names;
    readItemImages(query, names);
    return getImagePath(provider.imageFileName(), names.itemImage, names.subProfileImage, names.imageId,
                        names.subProfileImageId);
}
