/*
 * Turns drags and drops in the profile tree into signals, leaving the rows as they are. mimeData
 * writes the position and the container of a dragged row into a record marked as coming from this
 * tree. dropMimeData reads the record back and first sorts by that mark: a marked row may only
 * move inside its own container, other elements are offered for insertion. Each drop ends in a
 * signal or is ignored, and the receiver has to carry out the change.
 */
#include "formprofileeditormodel.h"

#include "profileelementdragrecord.h"

#include <QDebug>
#include <QMimeData>

namespace {

// A role counts as present once it holds a valid value, even 0; this is how rows are told apart as
// profile, group or element.
bool hasRole(const QModelIndex& index, int role)
{
    return index.isValid() && index.data(role).isValid();
}

// The list position of a drop before child row of parent: that child's position; below
// the last child, the last child's position plus 1; in an empty container 0.
int positionBefore(const QAbstractItemModel* model, const QModelIndex& parent, int row)
{
    const QModelIndex below = model->index(row, 0, parent);
    if (below.isValid())
        return below.data(FormProfileEditorModel::PositionRole).toInt();
    const QModelIndex above = model->index(row - 1, 0, parent);
    if (above.isValid())
        return above.data(FormProfileEditorModel::PositionRole).toInt() + 1;
    return 0;
}

}  // namespace

FormProfileEditorModel::FormProfileEditorModel(QObject* parent)
    : QStandardItemModel(parent)
{ }

QStringList FormProfileEditorModel::mimeTypes() const
{
    return QStringList{ProfileElementDragRecord::mimeType()};
}

Qt::ItemFlags FormProfileEditorModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = QStandardItemModel::flags(index);
    if (index.isValid())
        result |= Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    return result;
}

// The caller owns the result. A selection that cannot be dragged gives an object without a record,
// not a null pointer.
QMimeData* FormProfileEditorModel::mimeData(const QModelIndexList& indexes) const
{
    // Only the three cells of one element row under a profile or custom group.
    if (indexes.size() != 3)
        return new QMimeData;
    if (indexes.at(0).row() != indexes.at(1).row() && indexes.at(1).row() != indexes.at(2).row())
        return new QMimeData;
    const QModelIndex first = indexes.at(0);
    if (!first.model())
        return new QMimeData;
    // The row must lie directly under a container that has a profile id and no group id, so rows
    // of system groups cannot be dragged.
    const QModelIndex parent = first.parent();
    if (!parent.isValid() || hasRole(parent, GroupIdRole) || !hasRole(parent, ProfileIdRole))
        return new QMimeData;
    QVariantMap record;
    record.insert(QLatin1String(ProfileElementDragKeys::kThisTable), true);
    record.insert(QLatin1String(ProfileElementDragKeys::kRow), first.row());
    // The drop takes its start from this position in the full item list, not from the row number,
    // and the two may differ.
    record.insert(QLatin1String(ProfileElementDragKeys::kSortOrder), first.data(PositionRole).toInt());
    record.insert(QLatin1String(ProfileElementDragKeys::kProfileId), parent.data(ProfileIdRole).toLongLong());
    auto* data = new QMimeData;
    ProfileElementDragRecord::store(data, record);
    return data;
}

// Returning false on every path tells the view that the drop was not taken, so after a move it
// does not remove the dragged row itself.
bool FormProfileEditorModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                          const QModelIndex& parent)
{
    Q_UNUSED(action)
    qDebug() << row << column << "parent" << parent.row() << parent.column()
             << (parent.isValid() ? "true" : "false");
    // Qt passes -1 for both when the drop lands on an item, which is then the parent; between
    // rows, parent is the container and row the child below the gap.
    const bool onRow = row == -1 && column == -1;
    const int columnInQuestion = onRow ? parent.column() : column;
    if (columnInQuestion != 0 && parent.isValid()) {
        emit message(tr("Drag and drop elements only in first column!"));
        return false;
    }
    const QVariantMap record = ProfileElementDragRecord::read(data);
    if (record.value(QLatin1String(ProfileElementDragKeys::kThisTable)).toBool()) {
        const qint64 recordProfileId
            = record.value(QLatin1String(ProfileElementDragKeys::kProfileId)).toLongLong();
        const int start = record.value(QLatin1String(ProfileElementDragKeys::kSortOrder)).toInt();
        const QModelIndex container = onRow ? parent.parent() : parent;
        // An id of 0 stands for no container, so a drop on the empty area or on a top-level row is
        // refused like one into another profile.
        const qint64 id = hasRole(container, ProfileIdRole) ? container.data(ProfileIdRole).toLongLong() : 0;
        if (id == 0 || id != recordProfileId) {
            emit message(tr("Move elements allowed only inside profile or custom group"));
            return false;
        }
        if (onRow) {
            // Landing on an element asks for an exchange: position 2 dropped on position 5 sends
            // start 2, end 5 and true.
            emit replaceItems(container, id, start, parent.data(PositionRole).toInt(), true, parent.row());
            return false;
        }
        // The end position is counted with the dragged element still in its old place. Dropping
        // position 2 before the child at position 5 sends 2 and 5, and below a last child at 5 it
        // sends 2 and 6.
        emit replaceItems(parent, id, start, positionBefore(this, parent, row), false, row);
        return false;
    }
    // The values of -1 tell the receiver that the element fell on the empty area and has no
    // container or position.
    if (!parent.isValid()) {
        emit moveOrInsertItem(QModelIndex(), -1, -1, record, false, -1);
        return false;
    }
    if (onRow) {
        // For an element from elsewhere the row under the pointer only gives the position; its
        // parent decides whether the drop is allowed. A drop on a top-level row is ignored without
        // a message.
        const QModelIndex owner = parent.parent();
        if (!owner.isValid())
            return false;
        if (hasRole(owner, ProfileIdRole))
            emit moveOrInsertItem(owner, owner.data(ProfileIdRole).toLongLong(),
                                  parent.data(PositionRole).toInt(), record, true, parent.row());
        else if (hasRole(owner, GroupIdRole))
            emit message(tr("Cant't move item into system group"));
        else
            emit message(tr("Cant't move item into this position"));
        return false;
    }
    if (hasRole(parent, GroupIdRole)) {
        emit message(tr("Cant't insert item into system group"));
        return false;
    }
    if (!hasRole(parent, ProfileIdRole)) {
        emit message(tr("Cant't insert item into this position"));
        return false;
    }
    // Below the last child the element goes after it, as a moved one does.
    emit moveOrInsertItem(parent, parent.data(ProfileIdRole).toLongLong(), positionBefore(this, parent, row),
                          record, false, row);
    return false;
}
