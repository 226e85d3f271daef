#pragma once

// Small helpers for driving the form profile editors in tests.

#include "formprofilesview.h"
#include "modaldriver.h"
#include "profileelementdragrecord.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTreeView>

namespace EditorTestSupport {

inline QMimeData* recordData(const QVariantMap& record)
{
    auto* data = new QMimeData;
    ProfileElementDragRecord::store(data, record);
    return data;
}

inline QVariantMap providerRecord(qint64 id, const QString& title = QString())
{
    return ProfileElementDragRecord::element(0, title, id, 0, 0, 0, 0);
}

inline QVariantMap subProfileRecord(qint64 id, const QString& title = QString())
{
    return ProfileElementDragRecord::element(0, title, 0, 0, id, 0, 0);
}

inline void selectRows(QAbstractItemView* view, const QModelIndexList& rows)
{
    view->selectionModel()->clearSelection();
    for (const QModelIndex& row : rows)
        view->selectionModel()->select(row, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// The profile row of a profiles view with that id.
inline QModelIndex profileRow(QAbstractItemModel* model, qint64 id, const QModelIndex& parent = QModelIndex())
{
    for (int r = 0; r < model->rowCount(parent); ++r) {
        const QModelIndex index = model->index(r, 0, parent);
        if (index.data(Qt::UserRole + 1).toLongLong() == id)
            return index;
        const QModelIndex inner = profileRow(model, id, index);
        if (inner.isValid())
            return inner;
    }
    return QModelIndex();
}

// Picks the profile in the next modal profiles list (select mode) and presses Select.
inline void selectInNextProfilesList(qint64 id)
{
    ModalDriver::onModal(QStringLiteral("FormProfilesListDialog"), [id](QDialog* dialog) {
        auto* view = dialog->findChild<FormProfilesView*>(QStringLiteral("wgtProfilesTree"));
        const QModelIndex row = profileRow(view->treeView()->model(), id);
        view->treeView()->selectionModel()->select(row, QItemSelectionModel::ClearAndSelect);
        dialog->findChild<QPushButton*>(QStringLiteral("pbSelect"))->click();
    });
}

// Types the text into the next line edit dialog and confirms it.
inline void answerNextLineEdit(const QString& text)
{
    ModalDriver::onModal(QStringLiteral("LineEditDialog"), [text](QDialog* dialog) {
        dialog->findChild<QLineEdit*>(QStringLiteral("leInputValue"))->setText(text);
        dialog->findChild<QPushButton*>(QStringLiteral("obOk"))->click();
    });
}

}  // namespace EditorTestSupport
