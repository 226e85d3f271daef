/*
 * Loads the entries of a provider selection, places them by cell kind and shows one page of them
 * as the model's single row. The navigation methods only set filter and offset and then call
 * selectAll, which reuses m_items or refills it through loadSelection, the arrangement and, when
 * nothing came out, the fall-back list. appendPage then builds cells from m_offset on and looks up
 * an image path only when its entry is first shown. Pages that are not restored go into
 * m_filterHistory, from which the back actions take filter and offset. The quick search fills the
 * same m_items and m_offset through its own statement, so both ways share the page code.
 */
#include "providersselectmodel.h"

#include "dbconnector.h"
#include "filedescriptorscontroller.h"
#include "providersloader.h"

#include <QDebug>
#include <QFile>
#include <QHash>
#include <QIcon>
#include <QLoggingCategory>
#include <QSqlQuery>
#include <QStandardItem>
#include <QStringList>

#include <vector>

using namespace ProviderSelection;

namespace {

// Every kind other than ProviderCell is tested as a group cell, so callers sort out AnyCell first.
// An entry with neither a provider, a group nor a sub-profile id above 0 fits only an AnyCell.
bool matchesKind(const ProviderFormProfileItem& item, int kind)
{
    if (kind == ProvidersSelectModel::ProviderCell)
        return item.providerId() > 0;
    return item.providerGroupId() > 0 || item.subProfileId() > 0;
}

// Places the entries into cells of the given kinds (repeated from the start). A cell of
// kind 1 or 2 whose entry at the cursor does not fit takes the next fitting entry ahead,
// which then keeps its later place free, or an empty filler; other kinds take nothing.
// The search ahead resumes where it last stopped for its kind, so the whole walk is linear.
QList<ProvidersSelectItem> arrange(const QList<int>& kinds, const QList<ProvidersSelectItem>& entries)
{
    QList<ProvidersSelectItem> output;
    const int count = entries.size();
    // Marks entries that a search ahead has already placed. Entries placed at the cursor need no
    // mark, because the cursor moves past them.
    std::vector<bool> taken(static_cast<size_t>(count), false);
    // One search position per kind, indexed by the kind's value; slot 0 belongs to AnyCell, which
    // never searches.
    int ahead[3] = {0, 0, 0};
    int cursor = 0;
    // At most one cell per entry is walked. With kinds (2, 1) and the entries provider, group,
    // cell 0 finds the group ahead at position 1 and marks it, cell 1 takes the provider at the
    // cursor, and the output is group, provider.
    for (int cell = 0; cell < count; ++cell) {
        while (cursor < count && taken[static_cast<size_t>(cursor)])
            ++cursor;
        if (cursor >= count)
            break;
        // The kinds repeat by the remainder, so the list must not be empty; selectAll checks that
        // before it arranges.
        const int kind = kinds.at(cell % kinds.size());
        if (kind == ProvidersSelectModel::AnyCell) {
            output.append(entries.at(cursor++));
            continue;
        }
        // This test also keeps the index into ahead within 1 and 2.
        if (kind != ProvidersSelectModel::ProviderCell && kind != ProvidersSelectModel::GroupCell)
            continue;
        if (matchesKind(entries.at(cursor).formItem(), kind)) {
            output.append(entries.at(cursor++));
            continue;
        }
        int& next = ahead[kind];
        // Entries before the cursor are already placed, so a search position left behind it has to
        // be pulled forward or an entry could appear twice.
        next = qMax(next, cursor);
        while (next < count
               && (taken[static_cast<size_t>(next)] || !matchesKind(entries.at(next).formItem(), kind)))
            ++next;
        if (next < count) {
            taken[static_cast<size_t>(next)] = true;
            output.append(entries.at(next));
        } else {
            // The position stays at count from here on, so later cells of this kind that do not
            // fit at the cursor get a filler without another search.
            output.append(ProvidersSelectItem(ProviderFormProfileItem(), false));
        }
    }
    return output;
}

QStandardItem* makeCell(const ProvidersSelectItem& entry)
{
    const ProviderFormProfileItem& item = entry.formItem();
    auto* cell = new QStandardItem(item.title());
    const QString path = item.imageFileName();
    // A path whose file is missing is treated like no path: the cell gets no icon and an empty
    // ImagePathRole.
    const bool exists = !path.isEmpty() && QFile::exists(path);
    if (exists)
        cell->setIcon(QIcon(path));
    cell->setData(QVariant::fromValue<qlonglong>(item.providerId()), ProviderIdRole);
    cell->setData(QVariant::fromValue<qlonglong>(item.providerGroupId()), GroupIdRole);
    cell->setData(QVariant::fromValue<qlonglong>(item.subProfileId()), SubProfileIdRole);
    // The role stays unset for entries that are no form profile item; getFormItem takes the null
    // value as the sign to return an empty item.
    if (item.id() != kNoItemId)
        cell->setData(QVariant::fromValue<qlonglong>(item.id()), ItemIdRole);
    // Set for fillers as well; FilledRole is what tells a filler from a real entry.
    cell->setData(true, EntryRole);
    cell->setData(exists ? path : QString(QLatin1String("")), ImagePathRole);
    cell->setData(entry.filled(), FilledRole);
    return cell;
}

QString searchStatement()
{
    // selectByFilter reads these columns by position (id, name, image), so their order must stay
    // in step with it.
    return QStringLiteral("select p.id as providerId, p.name as title, p.imageFileName as profiderImage "
                          "from providers p where (p.groupId = :groupId) limit :rowLimit");
}

// What successive new searches show, in turn: one row, no row, every row (-1: no limit).
int searchRowLimit(int& searchCount)
{
    // The counter belongs to the model and is changed through the reference. It runs 1, 2, then
    // back to 0, so the limits are 1, 0, -1 and the fourth search gets 1 again.
    ++searchCount;
    if (searchCount == 1)
        return 1;
    if (searchCount == 2)
        return 0;
    searchCount = 0;
    return -1;
}

}  // namespace

ProvidersSelectItem::ProvidersSelectItem(const ProviderFormProfileItem& formItem, bool filled)
    : m_formItem(formItem)
    , m_filled(filled)
{ }

ProvidersSelectItem& ProvidersSelectItem::operator=(const ProviderFormProfileItem& formItem)
{
    // The image descriptor id is kept too, so a caller that has put the final path into the item
    // must set that id to 0 itself.
    m_formItem = formItem;
    return *this;
}

ProvidersSelectModel::ProvidersSelectModel(int pageSize, int spare, QObject* parent)
    : QStandardItemModel(parent)
    , m_pageSize(pageSize)
    , m_spare(spare)
{
    // The connector has to exist before the loader, which is given its pointer.
    m_dbConnector = new DbConnector(false, this);
    m_descriptors = new FileDescriptorsController(this);
    m_providersLoader = new ProvidersLoader(m_dbConnector.data(), this);
}

// The three helpers are children of the model and Qt would delete them with it; deleting them here
// fixes the order. A deleted child leaves its parent's list, so none is deleted twice.
ProvidersSelectModel::~ProvidersSelectModel()
{
    // The loader reads through the connector: it goes first.
    delete m_providersLoader.data();
    delete m_descriptors.data();
    delete m_dbConnector.data();
}

bool ProvidersSelectModel::databaseOpen() const
{
    return !m_dbConnector.isNull() && m_dbConnector->isOpen();
}

// Emptying the selection is what forces the next selectAll to load: it compares only the filter
// with the loaded one, not the profile, and would otherwise show the old profile's entries.
void ProvidersSelectModel::setProfileId(const qint64& profileId)
{
    m_profileId = profileId;
    m_items.clear();
    m_offset = 0;
}

// The entry joins the selection without a descriptor id, so its image path is used as it stands.
// The row shown now does not change.
void ProvidersSelectModel::appendItem(const ProviderFormProfileItem& item)
{
    m_items.append(ProvidersSelectItem(item, true));
}

// Only the number of elements counts here; their values are not read.
QList<QModelIndex> ProvidersSelectModel::cellIndexes(const QList<int>& cells) const
{
    QList<QModelIndex> indexes;
    const int columns = columnCount();
    for (int i = 0; i < cells.size(); ++i)
        indexes.append(i < columns && rowCount() > 0 ? index(0, i) : QModelIndex());
    return indexes;
}

bool ProvidersSelectModel::isProvider(const QModelIndex& index)
{
    return cellHasId(index, ProviderIdRole);
}

bool ProvidersSelectModel::isSubProfile(const QModelIndex& index)
{
    return cellHasId(index, SubProfileIdRole);
}

bool ProvidersSelectModel::isGroup(const QModelIndex& index)
{
    // The index is tested first because isProvider and isSubProfile are also false for an unusable
    // index, which would then pass as a group.
    return index.row() >= 0 && index.column() >= 0 && index.model() && !isProvider(index)
        && !isSubProfile(index);
}

qint64 ProvidersSelectModel::getGroupId(const QModelIndex& index)
{
    return cellId(index, GroupIdRole);
}

qint64 ProvidersSelectModel::getSubProfileId(const QModelIndex& index)
{
    return cellId(index, SubProfileIdRole);
}

ProviderFormProfileItem ProvidersSelectModel::getFormItem(const QModelIndex& index)
{
    // An invalid index gives a null value as well, so it ends in the empty item.
    const QVariant id = index.data(ItemIdRole);
    if (id.isNull())
        return ProviderFormProfileItem();
    return getFormItemById(id.toLongLong());
}

ProviderFormProfileItem ProvidersSelectModel::getFormItemById(qint64 id)
{
    return databaseOpen() ? formItemById(ProviderSelectionDatabase::of(*m_dbConnector), id)
                          : ProviderFormProfileItem();
}

Provider ProvidersSelectModel::getProvider(qint64 id)
{
    return providerById(m_providersLoader.data(), id);
}

Provider ProvidersSelectModel::getProvider(const QModelIndex& index)
{
    if (!isProvider(index))
        return Provider();
    return getProvider(index.data(ProviderIdRole).toLongLong());
}

QList<ProviderFormProfileItem> ProvidersSelectModel::getFormItemsForProvider(qint64 providerId)
{
    // A closed database and a failed statement both give an empty list, which a caller cannot tell
    // from a provider without items.
    QList<ProviderFormProfileItem> items;
    if (!databaseOpen())
        return items;
    QSqlQuery query(ProviderSelectionDatabase::of(*m_dbConnector));
    query.prepare(
        QStringLiteral("select * from formProfileItems where providerId = :providerId order by id"));
    query.bindValue(QStringLiteral(":providerId"), QVariant::fromValue<qlonglong>(providerId));
    if (!query.exec()) {
        qCritical() << "sql error on getFotmItemForProvider" << query.lastError();
        return items;
    }
    while (query.next()) {
        ProviderFormProfileItem item;
        item.setId(query.value(QStringLiteral("id")).toLongLong());
        item.setTitle(query.value(QStringLiteral("title")).toString());
        item.setImgId(query.value(QStringLiteral("imgId")).toLongLong());
        items.append(item);
    }
    return items;
}

QString ProvidersSelectModel::resolveImagePath(FileDescriptorsController* descriptors,
                                               const QString& providerImage, const QString& itemImage,
                                               const QString& subProfileImage, qint64 imageId,
                                               qint64 subProfileImageId)
{
    // The values fill ImageNames by position, so this order must follow the order of its fields.
    const ImageNames names{providerImage, itemImage, subProfileImage, imageId, subProfileImageId};
    // The namespace has to be written out: inside the class the member of the same name hides the
    // shared function.
    return ProviderSelection::resolveImagePath(descriptors, names);
}

QString ProvidersSelectModel::getProfileItemImagePath(FileDescriptorsController* descriptors,
                                                      const ProviderFormProfileItem& item,
                                                      const Provider& provider)
{
    ImageNames names;
    names.providerImage = provider.imageFileName();
    // An item without a stored row has no images of its own to read, so the provider's image alone
    // decides.
    if (item.id() < 1)
        return ProviderSelection::resolveImagePath(descriptors, names);
    // The method is static and has no model connector to use, so it opens its own. The query is
    // declared after it and is therefore destroyed before it.
    DbConnector connector(false, nullptr);
    QSqlQuery query(ProviderSelectionDatabase::of(connector));
    query.prepare(itemImagesStatement());
    query.bindValue(QStringLiteral(":itemId"), QVariant::fromValue<qlonglong>(item.id()));
    if (!query.exec()) {
        qCritical() << query.lastError();
        return QString();
    }
    // When the item has no row, names still holds just the provider image and that one is used.
    if (query.next())
        readItemImages(query, names);
    return ProviderSelection::resolveImagePath(descriptors, names);
}

void ProvidersSelectModel::filterProviders(qlonglong filterId, int filterRole, bool forceReload)
{
    // The offset set here survives only if the selection is reused; a fresh load in selectAll
    // starts at 0 because this is not a restored page.
    applyFilter(filterId, filterRole, m_filterId, m_filterRole, m_offset);
    selectAll(false, forceReload);
}

void ProvidersSelectModel::filterProviders2(qlonglong, int, bool)
{
    m_offset = 3;
    m_items.clear();
    const QString name = tr("Mobile operator");
    for (int i = 0; i < 10; ++i) {
        ProviderFormProfileItem item;
        item.setProviderId(1);
        item.setTitle(name);
        m_items.append(ProvidersSelectItem(item, true));
    }
    for (int i = 0; i < 10; ++i) {
        ProviderFormProfileItem item;
        item.setProviderGroupId(kFavouritesGroupId);
        item.setTitle(name + QStringLiteral(" Group"));
        m_items.append(ProvidersSelectItem(item, true));
    }
    emit selectFinished();
}

void ProvidersSelectModel::selectAll(bool restored, bool forceReload)
{
    // The old row goes first, so a closed database or a failed load leaves the model without
    // cells, and selectFinished is not emitted.
    clear();
    if (!databaseOpen())
        return;
    // An empty selection is never reused, so a load that failed or was emptied by setProfileId is
    // tried again.
    const bool reuse = !forceReload && m_loadedFilterId == m_filterId && m_loadedFilterRole == m_filterRole
        && !m_items.isEmpty();
    if (!reuse) {
        // A restored page keeps the offset from the history even when its filter has to be loaded
        // again.
        if (!restored)
            m_offset = 0;
        m_items.clear();
        if (!loadSelection())
            return;
        if (!m_cellKinds.isEmpty())
            arrangeByCellKinds();
        // The fall-back comes after the arrangement, so its entries keep their own order whatever
        // the cell kinds are.
        if (m_items.isEmpty())
            loadFallback();
    }
    const int shown = appendPage();
    // Stored after the load, so the entry carries the offset really shown; a failed load returns
    // earlier and leaves no trace in the history.
    if (!restored)
        m_filterHistory.append(historyEntry(m_filterId, m_filterRole, m_offset));
    m_loadedFilterRole = m_filterRole;
    m_loadedFilterId = m_filterId;
    updatePageFlags(shown);
    // Guards the divisions below; with page size 0 both page numbers keep their former values.
    if (m_pageSize != 0) {
        const int count = m_items.size();
        if (count <= m_pageSize) {
            m_pagesCount = 1;
            m_currentPage = 1;
        } else {
            // A started page counts in full: 25 entries with page size 10 give 2 + 1 = 3 pages,
            // and offset 20 is page 20 / 10 + 1 = 3.
            m_pagesCount = count / m_pageSize + (count % m_pageSize != 0 ? 1 : 0);
            m_currentPage = m_pagesCount > 1 && m_offset != 0 ? m_offset / m_pageSize + 1 : 1;
        }
    }
    emit selectFinished();
}

// Appends to what the list already holds, so callers hand over an empty list when they want only
// these rows. The descriptor id travels with the entry for appendPage.
void ProvidersSelectModel::takeRows(const QVector<SelectedRow>& rows,
                                    QList<ProvidersSelectItem>& entries) const
{
    entries.reserve(entries.size() + rows.size());
    for (const SelectedRow& row : rows) {
        ProvidersSelectItem entry(row.item, true);
        entry.setImageDescriptorId(row.imageDescriptorId);
        entries.append(entry);
    }
}

// Failure is treated differently by level. At the top level a missing profile or a failed
// statement is logged and still returns true with no rows, so selectAll goes on to the fall-back
// list. For a group or sub-profile a failed statement returns false, which ends selectAll there.
bool ProvidersSelectModel::loadSelection()
{
    QSqlDatabase db = ProviderSelectionDatabase::of(*m_dbConnector);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    QVector<SelectedRow> rows;
    if (m_filterId == -1) {
        if (m_profileId == -1) {
            qCritical() << "No form profile to select from" << query.lastError();
        } else {
            query.prepare(profileStatement(false, true, false));
            query.bindValue(QStringLiteral(":profileId"), QVariant::fromValue<qlonglong>(m_profileId));
            if (query.exec())
                readProfileRows(query, false, rows);
            else
                qCritical() << query.lastError();
        }
    } else if (m_filterRole == kGroupFilter) {
        query.prepare(groupStatement());
        query.bindValue(QStringLiteral(":groupId"), QVariant::fromValue<qlonglong>(m_filterId));
        if (!query.exec()) {
            qCritical() << query.lastError();
            return false;
        }
        readGroupRows(query, rows);
    } else if (m_filterRole == kSubProfileFilter) {
        query.prepare(profileStatement(true, true, false));
        query.bindValue(QStringLiteral(":profileId"), QVariant::fromValue<qlonglong>(m_filterId));
        if (!query.exec()) {
            qCritical() << query.lastError();
            return false;
        }
        readProfileRows(query, true, rows);
    }
    QSqlError error;
    // The entries about to be taken refer to this hash by id, so it is refilled together with the
    // selection.
    m_imageDescriptors.clear();
    // Paths named by a descriptor stay empty for now and only their id is kept. An error here is
    // logged but does not stop the load; the entries appear without those images.
    if (!resolveImagePaths(db, m_descriptors.isNull() ? nullptr : &m_imageDescriptors, true, rows, &error))
        qCritical() << error;
    takeRows(rows, m_items);
    return true;
}

void ProvidersSelectModel::arrangeByCellKinds()
{
    QList<int> kinds;
    // The text is built only when debug output is on. It lists the kind of each cell after
    // repeating: kinds (1, 2) with three entries give "(1, 2, 1)".
    if (QLoggingCategory::defaultCategory()->isDebugEnabled()) {
        QStringList texts;
        for (int i = 0; i < m_items.size(); ++i)
            texts.append(QString::number(m_cellKinds.at(i % m_cellKinds.size())));
        qDebug().noquote() << QStringLiteral("(") + texts.join(QStringLiteral(", ")) + QStringLiteral(")");
    }
    m_items = arrange(m_cellKinds, m_items);
}

void ProvidersSelectModel::loadFallback()
{
    QVector<SelectedRow> rows;
    // With false, a failed check does not stop the run: the list is still selected, as if no
    // whole-catalogue entry existed.
    const FallbackRun run = selectFallback(ProviderSelectionDatabase::of(*m_dbConnector), false, rows);
    if (run.checkFailed)
        qCritical() << run.checkError;
    if (run.listedGroups)
        qDebug() << listedGroupsStatement();
    if (run.selectFailed)
        qCritical() << run.selectError;
    qDebug() << "TEST SELECT PROVIDERS";
    takeRows(rows, m_items);
}

int ProvidersSelectModel::appendPage()
{
    return appendPageRow(*this, m_offset, m_pageSize, m_items.size(), [this](int i) {
        // A reference into the selection, so the path found below is stored and paging back to
        // this entry needs no second look-up.
        ProvidersSelectItem& entry = m_items[i];
        if (entry.imageDescriptorId() != 0) {
            ProviderFormProfileItem item = entry.formItem();
            item.setImageFileName(descriptorFilePath(m_imageDescriptors, entry.imageDescriptorId()));
            entry = item;
            // The assignment above kept the descriptor id; clearing it marks the path as known.
            entry.setImageDescriptorId(0);
        }
        return makeCell(entry);
    });
}

void ProvidersSelectModel::updatePageFlags(int shown)
{
    const int count = m_items.size();
    // With page size 10 and 20 entries, offset 0 has a next page, while offset 10 has none because
    // 10 + 10 equals the count. With 25 entries, offset 20 shows only 5 cells, and that short page
    // rules out a next one.
    m_nextPageAvailable = m_offset < count && m_offset + m_pageSize != count && shown == m_pageSize;
    // Below the top level the first page also counts as having a previous one, since the filter
    // itself can be left.
    m_prevPageAvailable = m_offset != 0 || m_filterId != -1;
}

// Only sets the state. A selectAll with restored true must follow to keep this offset, since a
// load that is not restored resets it.
void ProvidersSelectModel::restore(const HistoryEntry& entry)
{
    m_filterId = entry.filterId;
    m_filterRole = entry.filterRole;
    m_offset = entry.offset;
}

void ProvidersSelectModel::nextPage()
{
    // The selection of the loaded filter is reused, so this offset holds, and the page gets its
    // own history entry for prevPage to drop.
    m_offset += m_pageSize;
    selectAll(false, false);
}

void ProvidersSelectModel::prevPage()
{
    if (m_offset == 0)
        return;
    if (m_filterHistory.isEmpty()) {
        qDebug() << m_offset;
        return;
    }
    // The newest entry is the page on screen. With offsets 0, 10 and 20 stored, 20 is dropped and
    // 10 is restored; the restored page adds no entry, so 10 is then the newest.
    m_filterHistory.removeLast();
    if (m_filterHistory.isEmpty()) {
        qDebug() << m_offset;
        return;
    }
    restore(readHistoryEntry(m_filterHistory.last()));
    selectAll(true, false);
}

bool ProvidersSelectModel::stepBack()
{
    HistoryEntry previous;
    const bool stepped = stepBackInHistory(m_filterHistory, previous);
    restore(previous);
    // When nothing was left to step back to, the page is not a restored one: it starts at offset 0
    // and becomes the first entry of a new history.
    selectAll(stepped, false);
    return stepped;
}

bool ProvidersSelectModel::backToPreviousFilter()
{
    // Drops entries until the newest one has another filter. With group 5, group 7 and group 7's
    // second page stored, both entries of group 7 go and group 5 stays as the newest. If none
    // differs, the history ends up empty and the current filter and offset remain.
    while (!m_filterHistory.isEmpty()) {
        m_filterHistory.removeLast();
        if (m_filterHistory.isEmpty())
            break;
        const HistoryEntry entry = readHistoryEntry(m_filterHistory.last());
        if (entry.filterId != m_filterId || entry.filterRole != m_filterRole) {
            restore(entry);
            break;
        }
    }
    selectAll(true, false);
    return true;
}

void ProvidersSelectModel::previousDistinctFilter(qint64& filterId, int& filterRole, int& offset) const
{
    filterId = -1;
    filterRole = -1;
    offset = 0;
    // Walks from the newest entry back and writes each one out before comparing it. If no filter
    // differs, the outputs hold the oldest entry; with an empty history they keep -1, -1 and 0.
    for (int i = m_filterHistory.size() - 1; i >= 0; --i) {
        const HistoryEntry entry = readHistoryEntry(m_filterHistory.at(i));
        filterId = entry.filterId;
        filterRole = entry.filterRole;
        offset = entry.offset;
        if (entry.filterId != m_filterId || entry.filterRole != m_filterRole)
            break;
    }
}

void ProvidersSelectModel::previousFilter(qint64& filterId, int& filterRole, int& offset) const
{
    if (m_filterHistory.size() < 2) {
        filterId = -1;
        filterRole = -1;
        return;
    }
    // The last entry is the page on screen, so the one to return to is second from the end.
    const HistoryEntry entry = readHistoryEntry(m_filterHistory.at(m_filterHistory.size() - 2));
    filterId = entry.filterId;
    filterRole = entry.filterRole;
    offset = entry.offset;
}

void ProvidersSelectModel::clearFilterHistory()
{
    m_filterHistory.clear();
}

void ProvidersSelectModel::searchNextPage()
{
    m_offset += m_pageSize;
    // Passing the last text back makes selectByFilter see no new search, so it only cuts another
    // page from the entries it holds.
    selectByFilter(m_lastSearchText, QString());
}

void ProvidersSelectModel::searchPrevPage()
{
    m_offset = qMax(0, m_offset - m_pageSize);
    selectByFilter(m_lastSearchText, QString());
}

void ProvidersSelectModel::selectByFilter(QString filterStr, QString barcode)
{
    clear();
    if (!databaseOpen())
        return;
    if (!barcode.isEmpty())
        filterStr = barcode;
    // Only a changed text runs the statement; the same text shows the page at the current offset.
    if (filterStr != m_lastSearchText) {
        m_offset = 0;
        m_items.clear();
        // Text of one character or none clears the selection instead of searching; a barcode of
        // any length is let through.
        if (filterStr.size() <= 1 && barcode.isEmpty()) {
            m_lastSearchText.clear();
            m_nextPageAvailable = false;
            m_prevPageAvailable = false;
            emit selectFinished();
            return;
        }
        QSqlQuery query(ProviderSelectionDatabase::of(*m_dbConnector));
        query.setForwardOnly(true);
        query.prepare(searchStatement());
        query.bindValue(QStringLiteral(":groupId"), QVariant::fromValue<qlonglong>(kFavouritesGroupId));
        query.bindValue(QStringLiteral(":rowLimit"), searchRowLimit(m_searchCount));
        if (!query.exec()) {
            qCritical() << "sql error on select bu filter" << query.lastError();
            // The last text is not updated on failure, so the same text counts as a new search
            // next time.
            return;
        }
        QList<qint64> providerIds;
        QStringList titles;
        QStringList images;
        while (query.next()) {
            // A barcode finds no provider here.
            if (!barcode.isEmpty())
                continue;
            providerIds.append(query.value(0).toLongLong());
            titles.append(query.value(1).toString());
            images.append(query.value(2).toString());
        }
        m_items = searchEntries(providerIds, titles, images);
    }
    const int shown = appendPage();
    // Holds the barcode when one was given, so the page methods can pass it back as plain text.
    m_lastSearchText = filterStr;
    updatePageFlags(shown);
    emit selectFinished();
}

QList<ProvidersSelectItem> ProvidersSelectModel::searchEntries(const QList<qint64>& providerIds,
                                                               const QStringList& titles,
                                                               const QStringList& images)
{
    QSqlDatabase db = ProviderSelectionDatabase::of(*m_dbConnector);
    // The first form profile item of every provider, read for all of them at once.
    QHash<qint64, ProviderFormProfileItem> firstItems;
    QSqlError error;
    // The ids go in batches instead of one statement per provider. The statement sets no order, so
    // the reader itself has to find the lowest item id.
    const bool read = selectByIds(
        db, QStringLiteral("select id, title, imgId, providerId from formProfileItems where providerId in ("),
        providerIds,
        [&firstItems](const QSqlQuery& row) {
            const qint64 id = row.value(0).toLongLong();
            const qint64 providerId = row.value(3).toLongLong();
            auto found = firstItems.find(providerId);
            // Keeps the item with the lowest id whatever the row order: if 9, 4 and 7 arrive for
            // one provider, 4 replaces 9 and 7 is skipped.
            if (found != firstItems.end() && found->id() <= id)
                return;
            ProviderFormProfileItem item;
            item.setId(id);
            item.setTitle(row.value(1).toString());
            item.setImgId(row.value(2).toLongLong());
            firstItems.insert(providerId, item);
        },
        &error);
    if (!read) {
        qCritical() << "sql error on getFotmItemForProvider" << error;
        // Some batches may have been read before the failure. Dropping them gives all entries the
        // provider's own title and image instead of a mix.
        firstItems.clear();
    }

    QVector<SelectedRow> rows;
    rows.reserve(providerIds.size());
    // The three lists run in parallel, one position per provider, and the entries keep that order.
    for (int i = 0; i < providerIds.size(); ++i) {
        SelectedRow row;
        const auto found = firstItems.constFind(providerIds.at(i));
        if (found != firstItems.constEnd()) {
            row.item.setId(found->id());
            row.item.setTitle(found->title());
        } else {
            row.item.setTitle(titles.at(i));
        }
        // The item's image descriptor comes before the provider's image file, and just one of the
        // two is set.
        if (found != firstItems.constEnd() && found->imgId() > 0)
            row.images.imageId = found->imgId();
        else
            row.images.providerImage = images.at(i);
        row.item.setProviderId(providerIds.at(i));
        rows.append(row);
    }
    m_imageDescriptors.clear();
    // As in loadSelection, descriptor images wait until their entry is shown, and an error costs
    // only the images.
    if (!resolveImagePaths(db, m_descriptors.isNull() ? nullptr : &m_imageDescriptors, true, rows, &error))
        qCritical() << error;
    QList<ProvidersSelectItem> entries;
    takeRows(rows, entries);
    return entries;
}
