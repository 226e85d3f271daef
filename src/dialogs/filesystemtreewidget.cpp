/*
 * Shows drives and folders in a one-column tree whose items carry their absolute path as data.
 * Each new item gets an empty placeholder child, and expanding the item swaps its children for the
 * folders read from disk at that moment. setCurrentPath() relies on this: it expands level by
 * level, so that each step creates the items the next one searches. Listeners hear newSelection()
 * after a click or a setCurrentPath() call and then ask currentPath().
 */
#include "filesystemtreewidget.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QItemSelectionModel>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace {
const QString kDriveIcon = QStringLiteral("://resources/images/Hard-Disk-icon.png");
const QString kFolderIcon = QStringLiteral("://resources/images/folder-close-icon.png");
}  // namespace

void FileSystemTreeWidget::Form::setupUi(QWidget* widget)
{
    if (widget->objectName().isEmpty())
        widget->setObjectName(QStringLiteral("FileSystemTreeWidget"));
    widget->resize(400, 300);
    verticalLayout = new QVBoxLayout(widget);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    treeView = new QTreeView(widget);
    treeView->setObjectName(QStringLiteral("treeView"));
    treeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalLayout->addWidget(treeView);
    retranslateUi(widget);
    // Connects the on_treeView_ slots by object name, so the view must already exist and be named
    // "treeView". With another name the folders would not load on expansion.
    QMetaObject::connectSlotsByName(widget);
}

void FileSystemTreeWidget::Form::retranslateUi(QWidget* widget)
{
    widget->setWindowTitle(QCoreApplication::translate("FileSystemTreeWidget", "Form"));
}

FileSystemTreeWidget::FileSystemTreeWidget(QWidget* parent)
    : QWidget(parent)
    , m_model(new QStandardItemModel(this))
{
    ui.setupUi(this);
    ui.treeView->setModel(m_model);
    loadDrives();
}

FileSystemTreeWidget::~FileSystemTreeWidget() = default;

QStandardItem* FileSystemTreeWidget::newItem(const QString& text, const QString& icon, const QString& path)
{
    auto* item = new QStandardItem(QIcon(icon), text);
    item->setEditable(false);
    // Only the presence of this value is tested when the item is expanded, not whether it is true.
    item->setData(true, kLoadsChildrenRole);
    item->setData(path, kPathRole);
    // A placeholder, so that the view offers to expand the item.
    auto* placeholder = new QStandardItem;
    placeholder->setEditable(false);
    item->appendRow(placeholder);
    return item;
}

void FileSystemTreeWidget::loadDrives()
{
    m_model->clear();
    // clear() drops the header as well, so the label is set again after it.
    m_model->setHorizontalHeaderLabels({QString()});
    const QFileInfoList drives = QDir::drives();
    for (const QFileInfo& drive : drives) {
        QStandardItem* item = newItem(drive.absolutePath(), kDriveIcon, drive.absolutePath());
        item->setData(true, kDriveRole);
        m_model->appendRow(item);
    }
}

void FileSystemTreeWidget::on_treeView_expanded(const QModelIndex& index)
{
    QStandardItem* item = m_model->itemFromIndex(index);
    // Items without the marker, such as a placeholder, keep their rows.
    if (!item || !item->data(kLoadsChildrenRole).isValid())
        return;
    // Removes the placeholder or the rows of an earlier expansion. Pointers to those child items
    // are invalid from here on. A folder without subfolders ends up with no rows at all.
    item->removeRows(0, item->rowCount());
    const QFileInfoList folders
        = QDir(item->data(kPathRole).toString())
              .entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::DirsFirst);
    for (const QFileInfo& folder : folders)
        item->appendRow(newItem(folder.fileName(), kFolderIcon, folder.absoluteFilePath()));
}

void FileSystemTreeWidget::on_treeView_clicked(const QModelIndex&)
{
    emit newSelection();
}

QString FileSystemTreeWidget::currentPath() const
{
    const QModelIndexList selected = ui.treeView->selectionModel()->selectedIndexes();
    return selected.size() == 1 ? selected.first().data(kPathRole).toString() : QString();
}

QStringList FileSystemTreeWidget::ancestorPaths(const QString& path)
{
    QStringList chain{path};
    // Goes up until the parent is already in the list, because the parent of a root is the root
    // itself. "C:/a/b" gives "C:/", "C:/a", "C:/a/b".
    for (;;) {
        const QString parent = QFileInfo(chain.first()).absolutePath();
        if (chain.contains(parent))
            break;
        chain.prepend(parent);
    }
    return chain;
}

QStandardItem* FileSystemTreeWidget::findChild(QStandardItem* parent, const QString& path) const
{
    const int rows = parent ? parent->rowCount() : m_model->rowCount();
    for (int row = 0; row < rows; ++row) {
        QStandardItem* item = parent ? parent->child(row) : m_model->item(row);
        // Compares exact, case-sensitive strings, so the path must be absolute, with "/"
        // separators, as newItem() received it.
        if (item && item->data(kPathRole).toString() == path)
            return item;
    }
    return nullptr;
}

void FileSystemTreeWidget::setCurrentPath(const QString& path)
{
    const QStringList chain = ancestorPaths(path);
    QStandardItem* match = nullptr;
    for (int i = 0; i < chain.size(); ++i) {
        if (i == 0) {
            match = findChild(nullptr, chain.first());
            // Without a matching drive or root there is nothing to descend into, and the present
            // selection stays.
            if (!match)
                break;
        } else {
            QStandardItem* child = findChild(match, chain.at(i));
            // A level that is not found, such as a hidden folder, leaves match at its last hit.
            // The deeper paths are not its direct children, so that hit remains the result.
            if (!child)
                continue;
            match = child;
        }
        // Runs on_treeView_expanded() before it returns, so the children are there for the next
        // round.
        ui.treeView->expand(match->index());
    }
    if (match) {
        ui.treeView->setCurrentIndex(match->index());
        ui.treeView->scrollTo(match->index());
    }
    // Selecting from code raises no click, so the signal is sent here, even when no item matched.
    emit newSelection();
}
