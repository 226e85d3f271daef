#pragma once

// The item model of the form profile editor's tree. The editor builds the rows; this
// model makes them draggable, wraps a dragged element row into a move record and turns
// drops into requests to the editor (insert, move, swap) or into a refusal text. A drop
// never changes the rows itself.

#include <QModelIndex>
#include <QStandardItemModel>
#include <QVariantMap>

class FormProfileEditorModel : public QStandardItemModel
{
    Q_OBJECT
public:
    // Item data roles of the editor's rows (column 0).
    enum Roles {
        ProfileIdRole = Qt::UserRole + 1,  // container rows: the profile or custom group
        GroupIdRole = Qt::UserRole + 2,  // system group rows
        ProviderIdRole = Qt::UserRole + 3,  // provider rows
        PositionRole = Qt::UserRole + 10,  // element rows: position in the full item list
        ImagePathRole = Qt::UserRole + 11  // element rows with an image
    };

    explicit FormProfileEditorModel(QObject* parent = nullptr);

    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    void moveOrInsertItem(QModelIndex index, qint64 profileId, int row, QVariantMap data, bool move,
                          int displayedEndIndex);
    void replaceItems(QModelIndex index, qint64 profileId, int start, int end, bool replace,
                      int displayedEndIndex);
    void message(QString msg);
};
