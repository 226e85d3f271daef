#pragma once

// The project structure panel: the open form project as a tree. "Main screen" opens to
// the cells of the bound form profile as the kiosk lays them out (built level by level
// when a node is expanded), then come the standard screens with the custom provider
// input, group and sub-profile screens, the custom keyboards, the quick search and popup
// screens and the payment plug-ins' screens. A click asks the main window to open a
// node's form; the actions add and remove the project's custom screens through the
// project and rebuild the tree. The panel reaches the main window only through its
// three signals; it never writes the project or the database itself.

#include "formprofilesloader.h"
#include "providersgroup.h"
#include "screencellscache.h"

#include <QHash>
#include <QIcon>
#include <QMainWindow>
#include <QMap>
#include <QModelIndex>
#include <QPointer>
#include <QString>

#include <memory>

class FileDescriptorsController;
class FormProject;
class ProviderFormProfile;
class ProviderFormProfileItem;
class ProvidersLoader;
class ProvidersSelectModel;
class QContextMenuEvent;
class QMenu;
class QStandardItem;
class QStandardItemModel;
class SessionManager;

namespace Ui {
class StructureTree;
}

class StructureTree : public QMainWindow
{
    Q_OBJECT
public:
    // Data roles of the tree's items.
    enum Role : int {
        ItemKindRole = Qt::UserRole + 1,  // int: ItemKind
        ItemIdRole = Qt::UserRole + 2,  // qint64: group id (kind 2), profile id (kind 3)
        ProfileItemRole = Qt::UserRole + 3,  // map of the form profile item of a cell
        LazyFillRole = Qt::UserRole + 4,  // true: children are built on expansion
        FormFileRole = Qt::UserRole + 10,  // form file (full path for kinds 7 and 8)
        DescriptionRole = Qt::UserRole + 11,
        ScreenKindRole = Qt::UserRole + 12,  // int: ScreenKind
        ProviderIdRole = Qt::UserRole + 13,  // qint64
        PluginIdRole = Qt::UserRole + 14,  // qint64
        OwnerIdRole = Qt::UserRole + 15,  // qint64: group id (7), profile id (8)
        ScreenNumberRole = Qt::UserRole + 20,  // qint64: a provider's screen number
    };
    enum ItemKind : int { MainScreenItem = 1, GroupItem = 2, SubprofileItem = 3, ProviderItem = 4 };
    enum ScreenKind : int {
        StandardScreenKind = 1,
        ProviderInputScreenKind = 3,
        DigitalKeyboardKind = 4,
        FullKeyboardKind = 5,
        PluginScreenKind = 6,
        GroupScreenKind = 7,
        SubprofileScreenKind = 8,
        QuickSearchKind = 9,
        PopupWidgetKind = 10,
    };

    explicit StructureTree(QWidget* parent = nullptr);
    ~StructureTree() override;

    // Stores the session context and rebuilds the tree, opening the main screen.
    void setSessionManager(SessionManager* session);

    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    // Rebuilds the whole tree from the open project; nothing changes without one. With
    // true the main screen is selected and opened in the editor.
    void reloadStructureTree(bool activateRootEditor = false);

signals:
    void openEditorWithParameters(QString path, qlonglong profileId, qlonglong groupId, qlonglong providerId,
                                  qlonglong pliginId, QString fileName, QString formDescription,
                                  bool isCustom);
    void needEditFormProfile(qlonglong id);
    void closeEditor(QString);

private slots:
    void checkStructureTreeToolButtons();
    void on_tvProjectStructure_clicked(const QModelIndex& index);
    void on_tvProjectStructure_expanded(const QModelIndex& index);

    void on_actStructureTreeRefresh_triggered();
    void on_actStructureTreeAddCustomRootScreen_triggered();
    void on_actStructureTreeRemoveCustomRootScreen_triggered();
    void on_actStructureTreeAddCustomGroupScreen_triggered();
    void on_actStructureTreeRemoveCustomGroupScreen_triggered();
    void on_actStructureTreeAddCustomSubprofileScreen_triggered();
    void on_actStructureTreeRemoveCustomSubprofileTree_triggered();
    void on_actStructureTreeEditProfile_triggered();
    void on_actScreensTreeCreateCustomProviderScreen_triggered();
    void on_actSelectGroupForCustomize_triggered();
    void on_actScreensTreeCreateCustomDkbScreen_triggered();
    void on_actScreensTreeCreateCustomFkbScreen_triggered();
    void on_actScrrensTreeCreateProviderQuickSearchScreen_triggered();
    void on_actStructureTreeRemoveProviderForm_triggered();
    void on_actScreensTreeCreatePopupWidgetScreen_triggered();
    void on_actCreateCustomDeadScreen_triggered();
    void on_actRemoveCustomDeadScreen_triggered();

private:
    class ReadScope;

    FormProject* project() const;
    void fillProjectScreens();
    void showContextMenu(QContextMenuEvent* event);

    // Selection.
    QModelIndex firstSelectedItem() const;
    qint64 firstMatchingItemId(int itemKind) const;
    // The add or remove action that fits the node, or none.
    QAction* actionFor(const QModelIndex& index);
    void showContextualActions(bool withEditProfile);

    // Opening forms.
    void openProfileScreen(const QModelIndex& index);
    void openProjectScreen(const QModelIndex& index);

    // The parts of a rebuild.
    void addProviderScreenNodes(QStandardItem* parent, FormProject* project);
    void addCustomListScreenRows(QStandardItem* parent, FormProject* project);
    QStandardItem* numberedScreensRow(const QString& text, const QMap<int, QString>& screens,
                                      const QString& pattern, int screenKind, const QIcon& icon);

    // The form profile subtree.
    void fillProfileCells(ProviderFormProfile profile, QStandardItem* parent, bool root);
    // The cell kinds of the profile's screen (the root or a sub-profile screen, its custom
    // form where the project has one) and their count.
    int profileCellKinds(FormProject& current, const ProviderFormProfile& profile, bool root,
                         QList<int>& kinds);
    // One filled cell row: its item, kind, id, icon and text; listedName is the name of
    // the item's group or provider for an item without a title.
    void fillCell(QStandardItem* cell, QStandardItem* kindItem, const ProviderFormProfileItem& item,
                  const QModelIndex& selected, FormProject& current, const QString& listedName);
    void expandProfileItem(ProviderFormProfileItem item, QStandardItem* parent);
    ProviderFormProfileItem cellItem(ProvidersSelectModel& model, const QModelIndex& cell,
                                     const QHash<qint64, ProviderFormProfileItem>& profileItems);
    QMap<qint64, ProvidersGroup> groupsByIds(const QList<qint64>& ids);
    QVariantMap cellItemMap(const ProviderFormProfileItem& item);

    // Actions.
    bool confirm(const QString& text);
    bool askSourceScreen(QString* source);
    void createNamedScreen(const QString& label, bool (FormProject::*makeScreen)(const QString&));
    QString subprofileUid(qint64 profileId);

    // One read of the form profiles and one provider loader serve a whole rebuild, click
    // or expansion.
    void readProfiles();
    ProvidersLoader& providers();

    Ui::StructureTree* ui;
    SessionManager* m_session = nullptr;  // not owned
    QPointer<QStandardItemModel> m_model;
    QPointer<QMenu> m_contextMenu;
    FormProfilesLoader m_profiles;
    FileDescriptorsController* m_descriptors = nullptr;  // child of the panel
    ScreenCellsCache m_cells;

    int m_scopeDepth = 0;
    bool m_scopeRead = false;
    std::unique_ptr<ProvidersLoader> m_scopeProviders;

    QIcon m_checkIcon;
    QIcon m_formIcon;
};
