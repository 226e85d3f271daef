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
    Qt::ItemFlags result = QStandardItemModel::flags(index);
    if (index.isValid())
        result = (result | Qt::ItemIsDragEnabled) & ~Qt::ItemIsDropEnabled;
    return result;
}

QString FormProfileItemsModel_DEPRECATED::itemImagePath(const ProviderFormProfileItem& item)
{
    return Cell::imagePathOf(item, imagesDir, providersLoader, formProfilesLoader, false);
}

QStandardItem* FormProfileItemsModel_DEPRECATED::newRow(const ProviderFormProfileItem& item,
                                                        const QString& imagePath)
{
    auto* cell = new QStandardItem(Cell::itemCaption(item));
    Cell::setIcon(cell, imagePath, false);
    Cell::writeItemRoles(cell, item, false);
    return cell;
}

void FormProfileItemsModel_DEPRECATED::setItems(const QList<ProviderFormProfileItem>& items)
{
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
    record.insert(QStringLiteral("thisTableRow"), row);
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
    item.setTitle(record.value(QStringLiteral("tittle")).toString());
    item.setId(record.value(QStringLiteral("id")).toLongLong());
    item.setProviderId(record.value(QStringLiteral("providerId")).toLongLong());
    item.setProviderGroupId(record.value(QStringLiteral("groupId")).toLongLong());
    item.setSubProfileId(record.value(QStringLiteral("subprofileId")).toLongLong());
    item.setProfileId(record.value(QStringLiteral("profileId")).toLongLong());
    item.setViewStyle(record.value(QStringLiteral("viewStyle")).toInt());
    item.setImageFileName(record.value(QStringLiteral("imageFileName")).toString());
    item.setImageHash(record.value(QStringLiteral("imageHash")).toString());
    item.setEdited(record.value(QStringLiteral("edited")).toInt());
    item.setRemoved(record.value(QStringLiteral("removed")).toInt());
    item.setLocalUid(record.value(QStringLiteral("tempId")).toString());

    const QString imagePath = itemImagePath(item);
    // A drop on the empty area below the rows appends.
    const int target = (row < 0 || row > rowCount()) ? rowCount() : row;

    // A row of this list (a grid's record names its model and is a new element here).
    if (record.contains(QStringLiteral("thisTableRow")) && !record.contains(QStringLiteral("modelName"))) {
        const int source = record.value(QStringLiteral("thisTableRow")).toInt();
        if (source < 0 || source >= rowCount()) {
            qWarning() << "A moved row names no row of the list:" << source;
            return false;
        }
        if (source == target)
            return false;
        if (target < source)
            removeRow(source);
        insertRow(target, newRow(item, imagePath));
        if (source < target)
            removeRow(source);
        return false;
    }

    if (item.subProfileId() > 0 && formProfilesLoader) {
        formProfilesLoader->loadProfiles(false);
        const ProviderFormProfile profile = formProfilesLoader->getProfile(item.subProfileId());
        if (!profile.tempId().isEmpty()) {
            emit addLoacalProfileDenied(profile.name());
            return false;
        }
    }
    item.setImageFileName(QString());
    item.setImageHash(QString());
    item.setEdited(1);
    item.setRemoved(0);
    item.setLocalUid(ProfileImages::newLocalUid());
    insertRow(target, newRow(item, imagePath));
    return false;
}
