#pragma once

// The model of one grid of cells (rows x columns) of the form profile edit dialog: each
// cell holds one profile element or is empty. Elements are dropped in as drag records from
// the providers and profiles trees and from other grids; a cell dragged within the grid
// swaps with the target cell. A grid can be restricted to providers or to groups.

#include "providerformprofileitem.h"

#include <QModelIndexList>
#include <QPointer>
#include <QStandardItemModel>

class FormProfilesLoader;
class ProvidersLoader;

class FormProfileItemEditModel : public QStandardItemModel
{
    Q_OBJECT
public:
    enum Roles {
        IdRole = Qt::UserRole + 1,
        ProviderIdRole = Qt::UserRole + 2,
        GroupIdRole = Qt::UserRole + 3,
        SubProfileIdRole = Qt::UserRole + 4,
        ProfileIdRole = Qt::UserRole + 5,
        ViewStyleRole = Qt::UserRole + 6,
        ImageFileNameRole = Qt::UserRole + 7,
        ImageHashRole = Qt::UserRole + 8,
        EditedRole = Qt::UserRole + 9,
        RemovedRole = Qt::UserRole + 10,
        LocalUidRole = Qt::UserRole + 11,
        TitleRole = Qt::UserRole + 12,
        EmptyCellRole = Qt::UserRole + 40,
        ImageIdRole = Qt::UserRole + 80
    };
    // Element kinds a grid accepts from drops; any other value accepts everything.
    enum ElementKind { ProvidersOnly = 1, GroupsOnly = 2 };

    FormProfileItemEditModel(const QString& objectName, QObject* parent, int elementKind);
    ~FormProfileItemEditModel() override;

    void setGridSize(int rows, int columns);
    void resetGrid();
    int gridRows() const { return m_rows; }
    int gridColumns() const { return m_columns; }
    int capacity() const { return m_rows * m_columns; }
    int elementKind() const { return m_elementKind; }

    QStandardItem* cellAt(int position) const;
    void appendItem(const ProviderFormProfileItem& item);
    void updateItem(int row, int column, const ProviderFormProfileItem& item);
    void setCellValues(QStandardItem* cell, const QString& title, qint64 id, qint64 providerId,
                       qint64 groupId, qint64 subProfileId, qint64 profileId, int viewStyle,
                       const QString& imageFileName, const QString& imageHash, qint64 imgId, int edited,
                       int removed, const QString& tempId, bool empty);
    void clearCells(const QModelIndexList& indexes);
    QList<ProviderFormProfileItem> profileItems() const;
    static ProviderFormProfileItem profileItemFromIndex(const QModelIndex& index);
    QString itemImagePath(const ProviderFormProfileItem& item);
    QString elementImagePath(const QString& imageFileName, qint64 imgId, qint64 providerId, qint64 groupId,
                             qint64 subProfileId);

    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Shared with the list model, which holds the same roles without the image id and the
    // empty-cell flag: the item the roles of the index hold, and writing the element roles
    // (ids, view style, image name and hash, marks, local uid, title) of a cell.
    static ProviderFormProfileItem readItemRoles(const QModelIndex& index, bool withImageId);
    static void writeItemRoles(QStandardItem* cell, const ProviderFormProfileItem& item, bool withImageId);
    // An item's image by the rules of the grid: own image name, image descriptor (when
    // asked), provider image, sub-profile image; groups have none.
    static QString imagePathOf(const ProviderFormProfileItem& item, const QString& folder,
                               ProvidersLoader* providers, FormProfilesLoader* profiles, bool useDescriptors);
    // The element keys of a dragged cell or row; "profileId" repeats the sub-profile id.
    static QVariantMap itemRecord(const ProviderFormProfileItem& item);
    // The caption of appendItem and updateItem: the title, marked when the item is removed.
    static QString itemCaption(const ProviderFormProfileItem& item);
    // Sets the cell's icon from the path; an empty path clears it or, unless asked, keeps it.
    static void setIcon(QStandardItem* cell, const QString& path, bool clearWhenEmpty);

signals:
    void addLoacalProfileDenied(QString name);
    void notSupportedElementKind();

private:
    // A drop of one of the grid's own cells: the dragged cell and the target trade places.
    void swapCells(const QVariantMap& record, const QModelIndex& parent, QStandardItem* target);

    int m_rows = 0;
    int m_columns = 0;
    int m_fillPosition = 0;
    QString imagesDir;
    QPointer<ProvidersLoader> providersLoader;
    QPointer<FormProfilesLoader> formProfilesLoader;
    int m_elementKind = 0;
};
