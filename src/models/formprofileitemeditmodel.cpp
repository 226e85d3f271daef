/*
 * Holds a form profile as a grid in which each cell keeps its element in item roles. setGridSize
 * fills the grid with empty cells, appendItem then fills them row by row, and profileItems reads
 * them back in the same order. Drags carry a record of the cell with the grid's object name: a
 * drop from the same grid swaps two cells, any other drop overwrites the target. Writing and
 * reading go through one pair of role helpers, and whether a cell is empty is kept in a role of
 * its own beside them.
 */
#include "formprofileitemeditmodel.h"

#include "formprofilesloader.h"
#include "profileelementdragrecord.h"
#include "profileimages.h"
#include "provider.h"
#include "providersloader.h"

#include <QDebug>
#include <QIcon>
#include <QMimeData>

namespace {

// Caption of a cell without an element; it is only display text, the state itself is in
// EmptyCellRole.
QString emptyCaption()
{
    return QStringLiteral("\u043f\u0443\u0441\u0442\u043e");
}

// Appended to the caption when setCellValues or a drop gets a removed value other than 0;
// itemCaption uses a translated text of its own instead.
QString removedMark()
{
    return QStringLiteral("(\u0423\u0434\u0430\u043b\u0435\u043d\u043e)");
}

// Naming the type keeps ids 64 bits wide in the variant, so toLongLong() gives them back
// unshortened.
QVariant int64Value(qint64 value)
{
    return QVariant::fromValue<qint64>(value);
}

}  // namespace

// The object name is the grid's identity in drag records, so two grids that exchange elements need
// different names, or a drop between them would be taken for a swap inside one. Both loaders are
// children of the model and are deleted with it.
FormProfileItemEditModel::FormProfileItemEditModel(const QString& objectName, QObject* parent,
                                                   int elementKind)
    : QStandardItemModel(parent)
    , imagesDir(ProfileImages::iconsDir())
    , providersLoader(new ProvidersLoader(this))
    , formProfilesLoader(new FormProfilesLoader(this))
    , m_elementKind(elementKind)
{
    setObjectName(objectName);
}

FormProfileItemEditModel::~FormProfileItemEditModel() = default;

QStringList FormProfileItemEditModel::mimeTypes() const
{
    return QStringList{ProfileElementDragRecord::mimeType()};
}

Qt::ItemFlags FormProfileItemEditModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = QStandardItemModel::flags(index);
    if (index.isValid())
        result |= Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    return result;
}

// Rows are appended to what is already there, so the model must be empty when this is called;
// resetGrid clears it first. The fill position goes back to 0, and the size is remembered for the
// next reset.
void FormProfileItemEditModel::setGridSize(int rows, int columns)
{
    m_fillPosition = 0;
    m_rows = rows;
    m_columns = columns;
    for (int r = 0; r < rows; ++r) {
        QList<QStandardItem*> cells;
        for (int c = 0; c < columns; ++c) {
            auto* cell = new QStandardItem(emptyCaption());
            // Even an empty cell gets a local uid, which clearCells keeps and a swap carries
            // along.
            cell->setData(ProfileImages::newLocalUid(), LocalUidRole);
            // A fresh cell shows no element: a swap onto it must carry that on.
            cell->setData(true, EmptyCellRole);
            cells.append(cell);
        }
        appendRow(cells);
    }
}

void FormProfileItemEditModel::resetGrid()
{
    // clear() drops the rows and columns but not m_rows and m_columns, from which the same grid is
    // built again.
    clear();
    setGridSize(m_rows, m_columns);
}

// Positions run row by row: with 3 columns, position 7 is row 2, column 1, and a grid of 4 rows
// ends at position 11. Any position outside gives null, and the test for columns comes before the
// division by them.
QStandardItem* FormProfileItemEditModel::cellAt(int position) const
{
    const int columns = columnCount();
    if (position < 0 || columns <= 0 || position >= rowCount() * columns)
        return nullptr;
    return item(position / columns, position % columns);
}

QString FormProfileItemEditModel::itemCaption(const ProviderFormProfileItem& item)
{
    return QStringLiteral("%1%2").arg(item.title(),
                                      item.removed() != 0 ? tr("(Selected to remove)") : QString());
}

// Without clearWhenEmpty an empty path leaves the present icon in place. Writers that put another
// element into a used cell pass true, so that the old element's icon does not stay behind.
void FormProfileItemEditModel::setIcon(QStandardItem* cell, const QString& path, bool clearWhenEmpty)
{
    if (!path.isEmpty())
        cell->setData(QIcon(path), Qt::DecorationRole);
    else if (clearWhenEmpty)
        cell->setData(QVariant(), Qt::DecorationRole);
}

// Counterpart of readItemRoles: a field added to one must be added to the other, or it is lost
// when cells are swapped or read back. EmptyCellRole is not part of the item, so callers set it
// themselves. Without withImageId the cell keeps the image id it had.
void FormProfileItemEditModel::writeItemRoles(QStandardItem* cell, const ProviderFormProfileItem& item,
                                              bool withImageId)
{
    cell->setData(item.title(), TitleRole);
    cell->setData(int64Value(item.id()), IdRole);
    cell->setData(int64Value(item.providerId()), ProviderIdRole);
    cell->setData(int64Value(item.providerGroupId()), GroupIdRole);
    cell->setData(int64Value(item.subProfileId()), SubProfileIdRole);
    cell->setData(int64Value(item.profileId()), ProfileIdRole);
    cell->setData(item.viewStyle(), ViewStyleRole);
    cell->setData(item.imageFileName(), ImageFileNameRole);
    cell->setData(item.imageHash(), ImageHashRole);
    if (withImageId)
        cell->setData(int64Value(item.imgId()), ImageIdRole);
    cell->setData(item.edited(), EditedRole);
    cell->setData(item.removed(), RemovedRole);
    cell->setData(item.localUid(), LocalUidRole);
}

ProviderFormProfileItem FormProfileItemEditModel::readItemRoles(const QModelIndex& index, bool withImageId)
{
    ProviderFormProfileItem item;
    // An index that names no cell gives a default item, so callers need no check of their own.
    if (index.row() < 0 || index.column() < 0 || !index.model())
        return item;
    item.setId(index.data(IdRole).toLongLong());
    item.setProviderId(index.data(ProviderIdRole).toLongLong());
    item.setProviderGroupId(index.data(GroupIdRole).toLongLong());
    item.setSubProfileId(index.data(SubProfileIdRole).toLongLong());
    item.setProfileId(index.data(ProfileIdRole).toLongLong());
    item.setViewStyle(index.data(ViewStyleRole).toInt());
    item.setTitle(index.data(TitleRole).toString());
    item.setImageFileName(index.data(ImageFileNameRole).toString());
    item.setImageHash(index.data(ImageHashRole).toString());
    if (withImageId)
        item.setImgId(index.data(ImageIdRole).toLongLong());
    item.setEdited(index.data(EditedRole).toInt());
    item.setRemoved(index.data(RemovedRole).toInt());
    item.setLocalUid(index.data(LocalUidRole).toString());
    return item;
}

// Finds an element's image by falling back in a fixed order: its own file name, its own image id
// if descriptors are allowed, then the provider's image or the sub-profile's. An empty result
// means there is no image. The group id plays no part, so an element with nothing but a group has
// no path.
QString FormProfileItemEditModel::imagePathOf(const ProviderFormProfileItem& item, const QString& folder,
                                              ProvidersLoader* providers, FormProfilesLoader* profiles,
                                              bool useDescriptors)
{
    if (!item.imageFileName().isEmpty())
        return ProfileImages::iconPath(folder, item.imageFileName());
    if (useDescriptors && item.imgId() != 0)
        return ProfileImages::descriptorFilePath(item.imgId());
    // An element with a provider ends here: if the provider is unknown or has no image, the
    // sub-profile is not tried.
    if (item.providerId() > 0) {
        Provider provider;
        if (!providers || !providers->providerById(provider, item.providerId(), true)
            || provider.imageFileName().isEmpty())
            return QString();
        // The provider's image name is held without its extension, unlike the names of elements
        // and profiles, which are used as they are.
        return ProfileImages::iconPath(folder, provider.imageFileName() + QStringLiteral(".png"));
    }
    if (item.subProfileId() > 0 && profiles) {
        // The profiles are loaded before getProfile looks one up; dropMimeData keeps the same
        // order.
        profiles->loadProfiles(false);
        const ProviderFormProfile profile = profiles->getProfile(item.subProfileId());
        if (!profile.imageFileName().isEmpty())
            return ProfileImages::iconPath(folder, profile.imageFileName());
        if (useDescriptors && profile.imgId() != 0)
            return ProfileImages::descriptorFilePath(profile.imgId());
    }
    return QString();
}

QString FormProfileItemEditModel::itemImagePath(const ProviderFormProfileItem& item)
{
    return imagePathOf(item, imagesDir, providersLoader, formProfilesLoader, true);
}

// Packs loose values into a temporary item so that drops and cell writes follow the same image
// order as loaded items.
QString FormProfileItemEditModel::elementImagePath(const QString& imageFileName, qint64 imgId,
                                                   qint64 providerId, qint64 groupId, qint64 subProfileId)
{
    ProviderFormProfileItem item;
    item.setImageFileName(imageFileName);
    item.setImgId(imgId);
    item.setProviderId(providerId);
    item.setProviderGroupId(groupId);
    item.setSubProfileId(subProfileId);
    return itemImagePath(item);
}

void FormProfileItemEditModel::appendItem(const ProviderFormProfileItem& item)
{
    QStandardItem* cell = cellAt(m_fillPosition);
    // The position advances even when no cell is left, so surplus items are dropped without
    // wrapping round: in a grid of 2 rows and 3 columns the seventh item has position 6 and is
    // skipped.
    ++m_fillPosition;
    if (!cell)
        return;
    setIcon(cell, itemImagePath(item), false);
    cell->setData(itemCaption(item), Qt::DisplayRole);
    writeItemRoles(cell, item, true);
    // A cell counts as empty only if provider, sub-profile and group are all 0; a title or an
    // image alone does not fill it.
    cell->setData(item.providerId() == 0 && item.subProfileId() == 0 && item.providerGroupId() == 0,
                  EmptyCellRole);
}

// Refreshes the look and state of the element already in the cell. The item, provider, group,
// sub-profile and profile ids and the empty flag stay as they are, so this cannot put a different
// element there. The icon is looked up from the ids in the passed item, which should therefore
// match those of the cell.
void FormProfileItemEditModel::updateItem(int row, int column, const ProviderFormProfileItem& item)
{
    QStandardItem* cell = this->item(row, column);
    if (!cell)
        return;
    cell->setData(itemCaption(item), Qt::DisplayRole);
    cell->setData(item.title(), TitleRole);
    cell->setData(item.viewStyle(), ViewStyleRole);
    cell->setData(item.imageFileName(), ImageFileNameRole);
    cell->setData(item.imageHash(), ImageHashRole);
    cell->setData(int64Value(item.imgId()), ImageIdRole);
    setIcon(cell, itemImagePath(item), false);
    cell->setData(item.edited(), EditedRole);
    cell->setData(item.removed(), RemovedRole);
    cell->setData(item.localUid(), LocalUidRole);
}

// Overwrites the whole cell, ids and empty flag included; swaps and clearing both end here. A null
// cell is ignored.
void FormProfileItemEditModel::setCellValues(QStandardItem* cell, const QString& title, qint64 id,
                                             qint64 providerId, qint64 groupId, qint64 subProfileId,
                                             qint64 profileId, int viewStyle, const QString& imageFileName,
                                             const QString& imageHash, qint64 imgId, int edited, int removed,
                                             const QString& tempId, bool empty)
{
    if (!cell)
        return;
    // The empty flag wins over the title, so an empty cell shows the empty caption whatever title
    // is passed.
    cell->setData(empty ? emptyCaption()
                        : QStringLiteral("%1%2").arg(title, removed != 0 ? removedMark() : QString()),
                  Qt::DisplayRole);
    ProviderFormProfileItem item;
    item.setTitle(title);
    item.setId(id);
    item.setProviderId(providerId);
    item.setProviderGroupId(groupId);
    item.setSubProfileId(subProfileId);
    item.setProfileId(profileId);
    item.setViewStyle(viewStyle);
    item.setImageFileName(imageFileName);
    item.setImageHash(imageHash);
    item.setImgId(imgId);
    item.setEdited(edited);
    item.setRemoved(removed);
    item.setLocalUid(tempId);
    writeItemRoles(cell, item, true);
    cell->setData(empty, EmptyCellRole);
    // The icon is cleared when no path is found, since the cell may still show that of its former
    // element.
    setIcon(cell, elementImagePath(imageFileName, imgId, providerId, groupId, subProfileId), true);
}

// Empties the cells but keeps each one's item id, profile id and local uid, so a cell stays tied
// to the same entry. It is marked as edited and not as removed. Indexes of another model are
// skipped.
void FormProfileItemEditModel::clearCells(const QModelIndexList& indexes)
{
    for (const QModelIndex& index : indexes) {
        if (index.row() < 0 || index.column() < 0 || index.model() != this)
            continue;
        QStandardItem* cell = itemFromIndex(index);
        if (!cell)
            continue;
        const QString uid = cell->data(LocalUidRole).toString();
        const qint64 profileId = cell->data(ProfileIdRole).toLongLong();
        const qint64 id = cell->data(IdRole).toLongLong();
        setCellValues(cell, QString(), id, 0, 0, 0, profileId, 0, QString(), QString(), 0, 1, 0, uid, true);
    }
}

// The list has one item for each cell, empty ones included, so an item's place gives its cell:
// with 3 columns, the item at place 4 belongs to row 1, column 1.
QList<ProviderFormProfileItem> FormProfileItemEditModel::profileItems() const
{
    QList<ProviderFormProfileItem> items;
    for (int r = 0; r < rowCount(); ++r) {
        for (int c = 0; c < columnCount(); ++c)
            items.append(profileItemFromIndex(index(r, c)));
    }
    return items;
}

ProviderFormProfileItem FormProfileItemEditModel::profileItemFromIndex(const QModelIndex& index)
{
    return readItemRoles(index, true);
}

// Holds only what describes the element; mimeData adds the source cell, the grid's name and the
// image id.
QVariantMap FormProfileItemEditModel::itemRecord(const ProviderFormProfileItem& item)
{
    using namespace ProfileElementDragKeys;
    return QVariantMap{{QLatin1String(kId), item.id()},
                       {QLatin1String(kTitle), item.title()},
                       {QLatin1String(kProviderId), item.providerId()},
                       {QLatin1String(kGroupId), item.providerGroupId()},
                       {QLatin1String(kSubprofileId), item.subProfileId()},
                       {QLatin1String(kProfileId), item.subProfileId()},
                       {QLatin1String(kViewStyle), item.viewStyle()},
                       {QLatin1String(kImageFileName), item.imageFileName()},
                       {QLatin1String(kImageHash), item.imageHash()},
                       {QLatin1String(kEdited), item.edited()},
                       {QLatin1String(kRemoved), item.removed()},
                       {QLatin1String(kTempId), item.localUid()}};
}

// Only a single cell can be dragged; any other selection gives an object without a record. The
// caller owns the result.
QMimeData* FormProfileItemEditModel::mimeData(const QModelIndexList& indexes) const
{
    if (indexes.size() != 1)
        return new QMimeData;
    const QModelIndex index = indexes.first();
    const bool valid = index.row() >= 0 && index.column() >= 0 && index.model();
    const ProviderFormProfileItem item = valid ? profileItemFromIndex(index) : ProviderFormProfileItem();
    QVariantMap record = itemRecord(item);
    // With -1 as row and column swapCells finds no source cell and leaves the grid alone.
    record.insert(QLatin1String(ProfileElementDragKeys::kThisTableRow), valid ? index.row() : -1);
    record.insert(QLatin1String(ProfileElementDragKeys::kThisTableCol), valid ? index.column() : -1);
    record.insert(QLatin1String(ProfileElementDragKeys::kModelName), objectName());
    record.insert(QLatin1String(ProfileElementDragKeys::kImageId), item.imgId());
    auto* data = new QMimeData;
    ProfileElementDragRecord::store(data, record);
    return data;
}

// Exchanges the full contents of two cells, ids, local uids and empty flags included. The record
// only tells where the source is; the values come from the cells as they are at the time of the
// drop.
void FormProfileItemEditModel::swapCells(const QVariantMap& record, const QModelIndex& parent,
                                         QStandardItem* target)
{
    const QModelIndex source
        = index(record.value(QLatin1String(ProfileElementDragKeys::kThisTableRow)).toInt(),
                record.value(QLatin1String(ProfileElementDragKeys::kThisTableCol)).toInt());
    // The coordinates come from the drag record and may lie outside the grid, in which case
    // neither cell is changed.
    if (!source.isValid()) {
        qWarning() << "A moved cell names no cell of the grid" << objectName();
        return;
    }
    // Both cells are read into copies before either is written; otherwise the first write would
    // destroy what the second one needs.
    const ProviderFormProfileItem from = profileItemFromIndex(source);
    const bool fromEmpty = source.data(EmptyCellRole).toBool();
    const ProviderFormProfileItem to = profileItemFromIndex(parent);
    const bool toEmpty = parent.data(EmptyCellRole).toBool();
    const auto write = [this](QStandardItem* cell, const ProviderFormProfileItem& item, bool empty) {
        setCellValues(cell, item.title(), item.id(), item.providerId(), item.providerGroupId(),
                      item.subProfileId(), item.profileId(), item.viewStyle(), item.imageFileName(),
                      item.imageHash(), item.imgId(), item.edited(), item.removed(), item.localUid(), empty);
    };
    write(itemFromIndex(source), to, toEmpty);
    write(target, from, fromEmpty);
}

// Fills the target cell itself and still returns false, so the view does not take the drop as a
// finished move and remove the source. The checks run in a fixed order: target cell, element kind,
// swap inside this grid, local sub-profile, and only then is the target overwritten.
bool FormProfileItemEditModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                            const QModelIndex& parent)
{
    Q_UNUSED(action)
    Q_UNUSED(row)
    Q_UNUSED(column)
    if (parent.isValid())
        qDebug() << parent.row() << parent.column() << parent.data(Qt::DisplayRole).toString();
    // The target is the cell the drop landed on; outside every cell nothing changes.
    QStandardItem* target = parent.model() == this ? itemFromIndex(parent) : nullptr;
    if (!target)
        return false;
    // Keys absent from the record read as an empty text or 0.
    const QVariantMap record = ProfileElementDragRecord::read(data);
    const QString title = record.value(QLatin1String(ProfileElementDragKeys::kTitle)).toString();
    const qint64 providerId = record.value(QLatin1String(ProfileElementDragKeys::kProviderId)).toLongLong();
    const qint64 groupId = record.value(QLatin1String(ProfileElementDragKeys::kGroupId)).toLongLong();
    const qint64 subProfileId
        = record.value(QLatin1String(ProfileElementDragKeys::kSubprofileId)).toLongLong();
    const qint64 profileId = record.value(QLatin1String(ProfileElementDragKeys::kProfileId)).toLongLong();
    const int viewStyle = record.value(QLatin1String(ProfileElementDragKeys::kViewStyle)).toInt();
    const QString imageFileName
        = record.value(QLatin1String(ProfileElementDragKeys::kImageFileName)).toString();
    const QString imageHash = record.value(QLatin1String(ProfileElementDragKeys::kImageHash)).toString();
    const qint64 imageId = record.value(QLatin1String(ProfileElementDragKeys::kImageId)).toLongLong();
    const int removed = record.value(QLatin1String(ProfileElementDragKeys::kRemoved)).toInt();

    // This test comes before the swap, so in a grid limited to providers or groups an empty cell
    // cannot be dragged onto another one either.
    if ((m_elementKind == ProvidersOnly && providerId <= 0)
        || (m_elementKind == GroupsOnly && groupId <= 0)) {
        emit notSupportedElementKind();
        return false;
    }
    const QString imagePath = elementImagePath(imageFileName, imageId, providerId, groupId, subProfileId);
    const QString caption = QStringLiteral("%1%2").arg(title, removed != 0 ? removedMark() : QString());

    const QString modelName = record.value(QLatin1String(ProfileElementDragKeys::kModelName)).toString();
    // contains() keeps a record without a grid name from matching a grid whose own name is empty.
    if (record.contains(QLatin1String(ProfileElementDragKeys::kModelName)) && modelName == objectName()) {
        swapCells(record, parent, target);
        return false;
    }

    if (subProfileId > 0 && formProfilesLoader) {
        formProfilesLoader->loadProfiles(false);
        const ProviderFormProfile profile = formProfilesLoader->getProfile(subProfileId);
        // A profile that still has a temporary id is refused as a sub-profile, and the signal
        // carries its name. Swaps have returned by now, so an element already in the grid can
        // still be moved.
        if (!profile.tempId().isEmpty()) {
            emit addLoacalProfileDenied(profile.name());
            return false;
        }
    }
    // The target's IdRole is not overwritten: the new element takes over the cell's existing
    // entry, which is then marked as edited.
    const qint64 oldId = target->data(IdRole).toLongLong();
    qDebug() << "OLD ITEM ID" << oldId;
    target->setData(caption, Qt::DisplayRole);
    target->setData(title, TitleRole);
    target->setData(int64Value(providerId), ProviderIdRole);
    target->setData(int64Value(groupId), GroupIdRole);
    target->setData(int64Value(subProfileId), SubProfileIdRole);
    target->setData(int64Value(profileId), ProfileIdRole);
    target->setData(viewStyle, ViewStyleRole);
    target->setData(imageFileName, ImageFileNameRole);
    target->setData(imageHash, ImageHashRole);
    target->setData(int64Value(imageId), ImageIdRole);
    target->setData(1, EditedRole);
    target->setData(0, RemovedRole);
    target->setData(false, EmptyCellRole);
    // A cell with id 0 has no stored entry, so the element gets a fresh local uid; with an id such
    // as 12 both the id and the old uid stay.
    if (oldId == 0)
        target->setData(ProfileImages::newLocalUid(), LocalUidRole);
    setIcon(target, imagePath, true);
    return false;
}
