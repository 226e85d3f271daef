#pragma once

// The providers tree under a search line: a reusable picker of providers and provider
// groups, and the drag source of both in the form profile editors. An empty search line
// shows the grouped tree, any other text runs a search on each edit.

#include "provider.h"

#include <QModelIndex>
#include <QPointer>
#include <QWidget>

class ProvidersTreeModel;
class QLineEdit;
class QTreeView;

namespace Ui {
class ProvidersView;
}

class ProvidersView : public QWidget
{
    Q_OBJECT
public:
    explicit ProvidersView(QWidget* parent = nullptr);
    ~ProvidersView() override;

    // Enables dragging rows out of the tree.
    void setDragEnabled();
    // Group mode hides the search line and lists the groups alone; it refills the tree.
    void setGroupMode(bool on);
    bool isGroupMode() const { return groupMode; }

    // The provider of the first selected row; a default provider (id -1) when that is no
    // provider row.
    Provider selectedProvider() const;
    // The group id of the first selected row; -1 when that is no group row.
    qint64 selectedGroupId() const;
    Provider providerById(qint64 id) const;

    // The parts, for the owners that arrange or drive them.
    QLineEdit* searchLine() const;
    QTreeView* treeView() const;
    ProvidersTreeModel* model() const;

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void providerActivated(Provider provider);
    void providerSelected(Provider provider);
    void favoritesChanged();

public slots:
    void reload();
    void startFilter(QString text);
    void onDoubleClicked(QModelIndex index);
    void onActivate(QModelIndex index);
    void onSelectionChanged(QModelIndex current, QModelIndex previous);
    void filterEdited();

private:
    Ui::ProvidersView* ui;
    QPointer<ProvidersTreeModel> m_model;
    bool groupMode = false;
};
