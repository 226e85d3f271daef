/*
 * Couples a tree view with its own profiles model and turns raw view events into signals for the
 * embedding owner. The type and the excluded ids are handed to the model first, and the following
 * reload() makes them visible. The model is held through a QPointer, so the methods check it
 * before use.
 */
#include "formprofilesview.h"

#include "formprofilestreemodel.h"
#include "ui_formprofilesview.h"

#include <QContextMenuEvent>
#include <QTreeView>

FormProfilesView::FormProfilesView(QWidget* parent)
    : QWidget(parent)
    , m_model(new FormProfilesTreeModel(this))
    , ui(new Ui::FormProfilesView)
{
    ui->setupUi(this);
    ui->treeView->setModel(m_model);
    // Fills the tree at once; the reloaded() of this first run reaches no owner, as none can have
    // connected yet.
    reload();
    ui->treeView->installEventFilter(this);
}

FormProfilesView::~FormProfilesView()
{
    delete ui;
}

QTreeView* FormProfilesView::treeView() const
{
    return ui->treeView;
}

FormProfilesTreeModel* FormProfilesView::model() const
{
    return m_model.data();
}

void FormProfilesView::reload()
{
    if (m_model)
        m_model->reload();
    // Expansion is state of the view and is lost when the model is rebuilt, so it is applied after
    // each reload.
    ui->treeView->expandAll();
    emit reloaded();
}

qint64 FormProfilesView::selectedProfileId() const
{
    const QItemSelectionModel* selection = ui->treeView->selectionModel();
    if (!selection)
        return -1;
    const QModelIndexList selected = selection->selectedIndexes();
    if (selected.isEmpty())
        return -1;
    return selected.first().data(FormProfilesTreeModel::ProfileIdRole).toLongLong();
}

void FormProfilesView::setProfilesType(int type)
{
    if (m_model)
        m_model->setProfilesType(type);
    reload();
}

void FormProfilesView::setExcludedIds(const QList<qint64>& ids)
{
    // The comparison spares just the assignment; the model is filled again even for an unchanged
    // list.
    if (ids != m_excludedIds)
        m_excludedIds = ids;
    if (m_model) {
        m_model->setExcludedIds(m_excludedIds);
        reload();
    }
}

void FormProfilesView::setDragEnabled()
{
    ui->treeView->setDragEnabled(true);
}

void FormProfilesView::on_treeView_clicked(const QModelIndex&)
{
    emit treeClicked();
}

void FormProfilesView::on_treeView_doubleClicked(const QModelIndex&)
{
    emit doubleClicked();
}

bool FormProfilesView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->treeView && event && event->type() == QEvent::ContextMenu) {
        // The tree shows no menu of its own; the owner shows one.
        if (auto* menuEvent = dynamic_cast<QContextMenuEvent*>(event))
            emit needContextMenu(menuEvent);
        // Returning true keeps the event from the tree, whether or not a slot is connected to the
        // signal.
        return true;
    }
    return watched ? watched->eventFilter(watched, event) : false;
}
