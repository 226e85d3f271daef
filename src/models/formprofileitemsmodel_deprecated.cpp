/*
 * Turns profile items into one-cell rows and back, with the cell's data roles as the only store;
 * the grid model's static helpers supply captions, icons and role access. A drag leaves through
 * mimeData as a record that also holds its source row. dropMimeData rebuilds an item from the
 * record and resolves its image, then either moves the row or, after a check against the profiles
 * loader, inserts a new element.
 */
#include "formprofileitemsmodel_deprecated.h"

#include "formprofileitemeditmodel.h"
#include "formprofilesloader.h"
#include "profileelementdragrecord.h"
#include "profileimages.h"
#include "providersloader.h"

#include <QDebug>
#include <QMimeData>

using Cell = FormProfileItemEditModel;

FormProfileItemsModel_DEPRECATED::FormProfileItemsModel_DEPRECATED(QObject* parent)
    : QStandardItemModel(parent)
    , imagesDir(ProfileImages::iconsDir())
    , providersLoader(new ProvidersLoader(this))
    , formProfilesLoader(new FormProfilesLoader(this))
{ }

FormProfileItemsModel_DEPRECATED::~FormProfileItemsModel_DEPRECATED() = default;

QStringList FormProfileItemsModel_DEPRECATED::mimeTypes() const
{
    return QStringList{ProfileElementDragRecord::mimeType()};
}

Qt::ItemFlags FormProfileItemsModel_DEPRECATED::flags(const QModelIndex& index) const
{
    // Valid rows can be dragged but not dropped on, so a drop lands between rows. The invalid root
    // index keeps the base flags, which is what lets the list accept drops at all.
    Qt::ItemFlags result = QStandardItemModel::flags(index);
    if (index.isValid())
        result = (result | Qt::ItemIsDragEnabled) & ~Qt::ItemIsDropEnabled;
    return result;
}

QString FormProfileItemsModel_DEPRECATED::itemImagePath(const ProviderFormProfileItem& item)
{
    // The descriptor step is switched off, in line with the cells of this list being written and
    // read without an image id.
    return Cell::imagePathOf(item, imagesDir, providersLoader, formProfilesLoader, false);
}

QStandardItem* FormProfileItemsModel_DEPRECATED::newRow(const ProviderFormProfileItem& item,
                                                        const QString& imagePath)
{
    // The cell has no owner until the caller passes it to appendRow or insertRow.
    auto* cell = new QStandardItem(Cell::itemCaption(item));
    Cell::setIcon(cell, imagePath, false);
    Cell::writeItemRoles(cell, item, false);
    return cell;
}

void FormProfileItemsModel_DEPRECATED::setItems(const QList<ProviderFormProfileItem>& items)
{
    // clear() drops the header along with the rows, so the label has to be set again afterwards.
    clear();
    setHorizontalHeaderLabels(QStringList{tr("Profile items")});
    for (const ProviderFormProfileItem& item : items)
        appendRow(newRow(item, itemImagePath(item)));
}

void FormProfileItemsModel_DEPRECATED::updateItem(int row, const ProviderFormProfileItem& item)
{
    QStandardItem* cell = this->item(row, 0);
    if (!cell)
        return;
    // The id roles are not written here: the row keeps the element it refers to, and only its
    // look, marks and local uid change. An empty image path keeps the current icon.
    cell->setData(Cell::itemCaption(item), Qt::DisplayRole);
    cell->setData(item.title(), Cell::TitleRole);
    cell->setData(item.viewStyle(), Cell::ViewStyleRole);
    cell->setData(item.imageFileName(), Cell::ImageFileNameRole);
    cell->setData(item.imageHash(), Cell::ImageHashRole);
    Cell::setIcon(cell, itemImagePath(item), false);
    cell->setData(item.edited(), Cell::EditedRole);
    cell->setData(item.removed(), Cell::RemovedRole);
    cell->setData(item.localUid(), Cell::LocalUidRole);
}

ProviderFormProfileItem FormProfileItemsModel_DEPRECATED::profileItemFromIndex(const QModelIndex& index)
{
    return Cell::readItemRoles(index, false);
}

QMimeData* FormProfileItemsModel_DEPRECATED::mimeData(const QModelIndexList& indexes) const
{
    // Only the first index in column 0 travels, even with several rows selected. Without one the
    // row stays -1, which dropMimeData refuses as a source.
    int row = -1;
    ProviderFormProfileItem item;
    for (const QModelIndex& index : indexes) {
        if (index.row() >= 0 && index.column() == 0 && index.model()) {
            row = index.row();
            item = profileItemFromIndex(index);
            break;
        }
    }
    QVariantMap record = Cell::itemRecord(item);
    record.insert(QLatin1String(ProfileElementDragKeys::kThisTableRow), row);
    auto* data = new QMimeData;
    ProfileElementDragRecord::store(data, record);
    return data;
}

bool FormProfileItemsModel_DEPRECATED::dropMimeData(const QMimeData* data, Qt::DropAction action, int row,
                                                    int column, const QModelIndex& parent)
{
    Q_UNUSED(action)
    Q_UNUSED(parent)
    qDebug() << row << column;
    const QVariantMap record = ProfileElementDragRecord::read(data);
    ProviderFormProfileItem item;
    item.setTitle(record.value(QLatin1String(ProfileElementDragKeys::kTitle)).toString());
    item.setId(record.value(QLatin1String(ProfileElementDragKeys::kId)).toLongLong());
    item.setProviderId(record.value(QLatin1String(ProfileElementDragKeys::kProviderId)).toLongLong());
    item.setProviderGroupId(record.value(QLatin1String(ProfileElementDragKeys::kGroupId)).toLongLong());
    item.setSubProfileId(record.value(QLatin1String(ProfileElementDragKeys::kSubprofileId)).toLongLong());
    item.setProfileId(record.value(QLatin1String(ProfileElementDragKeys::kProfileId)).toLongLong());
    item.setViewStyle(record.value(QLatin1String(ProfileElementDragKeys::kViewStyle)).toInt());
    item.setImageFileName(record.value(QLatin1String(ProfileElementDragKeys::kImageFileName)).toString());
    item.setImageHash(record.value(QLatin1String(ProfileElementDragKeys::kImageHash)).toString());
    item.setEdited(record.value(QLatin1String(ProfileElementDragKeys::kEdited)).toInt());
    item.setRemoved(record.value(QLatin1String(ProfileElementDragKeys::kRemoved)).toInt());
    item.setLocalUid(record.value(QLatin1String(ProfileElementDragKeys::kTempId)).toString());

    // Resolved before the image name is cleared further down, so a new element still shows the
    // icon of its source.
    const QString imagePath = itemImagePath(item);
    // A drop on the empty area below the rows appends.
    const int target = (row < 0 || row > rowCount()) ? rowCount() : row;

    // A row of this list (a grid's record names its model and is a new element here).
    if (record.contains(QLatin1String(ProfileElementDragKeys::kThisTableRow))
        && !record.contains(QLatin1String(ProfileElementDragKeys::kModelName))) {
        const int source = record.value(QLatin1String(ProfileElementDragKeys::kThisTableRow)).toInt();
        if (source < 0 || source >= rowCount()) {
            qWarning() << "A moved row names no row of the list:" << source;
            return false;
        }
        if (source == target)
            return false;
        // The order keeps both row numbers valid. With A B C D, moving row 3 to 1 removes D first
        // and inserts it at 1: A D B C. Moving row 0 to 2 inserts first, A B A C D, then removes
        // row 0: B A C D.
        if (target < source)
            removeRow(source);
        insertRow(target, newRow(item, imagePath));
        if (source < target)
            removeRow(source);
        return false;
    }

    // A sub-profile that has a temp id is refused, and the signal hands over its name. Moves
    // within the list have returned by now and skip this check.
    if (item.subProfileId() > 0 && formProfilesLoader) {
        formProfilesLoader->loadProfiles(false);
        const ProviderFormProfile profile = formProfilesLoader->getProfile(item.subProfileId());
        if (!profile.tempId().isEmpty()) {
            emit addLoacalProfileDenied(profile.name());
            return false;
        }
    }
    // The new row starts as an edited, unremoved element with its own local uid, so dropping the
    // same element twice gives two distinguishable rows.
    item.setImageFileName(QString());
    item.setImageHash(QString());
    item.setEdited(1);
    item.setRemoved(0);
    item.setLocalUid(ProfileImages::newLocalUid());
    insertRow(target, newRow(item, imagePath));
    // False even after a successful insert: the view then does not accept the drop event, so a
    // source view does not remove its dragged rows as it would after an accepted move.
    return false;
}
