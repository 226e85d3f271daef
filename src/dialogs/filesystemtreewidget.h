#pragma once

#include <QModelIndex>
#include <QString>
#include <QStringList>
#include <QWidget>

class QStandardItem;
class QStandardItemModel;
class QTreeView;
class QVBoxLayout;

// A tree of the machine's drives and their folders. A folder's subfolders are read when
// it is expanded, every time anew; files and hidden or system folders are never shown.
class FileSystemTreeWidget : public QWidget
{
    Q_OBJECT
public:
    // Data of the items: drive marker, loads-children-when-expanded marker, absolute path.
    static constexpr int kDriveRole = Qt::UserRole + 1;
    static constexpr int kLoadsChildrenRole = Qt::UserRole + 2;
    static constexpr int kPathRole = Qt::UserRole + 3;

    explicit FileSystemTreeWidget(QWidget* parent = nullptr);
    ~FileSystemTreeWidget() override;

    // The path of the selected item; empty unless exactly one item is selected.
    QString currentPath() const;
    // Opens the tree down to the path and selects the deepest item found on the way.
    void setCurrentPath(const QString& path);

    // The path and its ancestors, from the root down to the path.
    static QStringList ancestorPaths(const QString& path);

signals:
    void newSelection();

private slots:
    void on_treeView_expanded(const QModelIndex& index);
    void on_treeView_clicked(const QModelIndex& index);

private:
    struct Form
    {
        QVBoxLayout* verticalLayout = nullptr;
        QTreeView* treeView = nullptr;
        void setupUi(QWidget* widget);
        void retranslateUi(QWidget* widget);
    };

    void loadDrives();
    static QStandardItem* newItem(const QString& text, const QString& icon, const QString& path);
    // The child (or top-level item, for a null parent) whose path is the given one.
    QStandardItem* findChild(QStandardItem* parent, const QString& path) const;

    Form ui;
    QStandardItemModel* m_model;
};
