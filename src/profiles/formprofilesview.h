#pragma once

// The form profiles tree of the local database in a widget: it reports clicks,
// double-clicks and context menu requests as signals and tells its owner the id of the
// selected profile. The main window's profile panel, the profile list dialog and the
// profile editors embed it.

#include <QList>
#include <QModelIndex>
#include <QPointer>
#include <QWidget>

class FormProfilesTreeModel;
class QContextMenuEvent;
class QTreeView;

namespace Ui {
class FormProfilesView;
}

class FormProfilesView : public QWidget
{
    Q_OBJECT
public:
    explicit FormProfilesView(QWidget* parent = nullptr);
    ~FormProfilesView() override;

    // Rebuilds the model, expands every node and emits reloaded().
    void reload();
    // The id of the first selected row; -1 without a selection or on a node.
    qint64 selectedProfileId() const;
    // 0 root profiles and custom groups, 1 root profiles, 2 custom groups; reloads.
    void setProfilesType(int type);
    // Leaves the profiles with these ids out; reloads.
    void setExcludedIds(const QList<qint64>& ids);
    QList<qint64> excludedIds() const { return m_excludedIds; }
    // Enables dragging rows out of the tree.
    void setDragEnabled();

    QTreeView* treeView() const;
    FormProfilesTreeModel* model() const;

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void needContextMenu(QContextMenuEvent* event);
    void treeClicked();
    void doubleClicked();
    void reloaded();

private slots:
    void on_treeView_clicked(const QModelIndex& index);
    void on_treeView_doubleClicked(const QModelIndex& index);

private:
    QPointer<FormProfilesTreeModel> m_model;
    Ui::FormProfilesView* ui;
    QList<qint64> m_excludedIds;
};
