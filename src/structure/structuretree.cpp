/*
 * Shows a project's screens and the cells of its provider form profile as one tree, and turns
 * clicks and menu actions on it into editor requests and project changes. A rebuild makes the
 * top-level rows at once, while the cells of profiles and groups are filled only when their node
 * is expanded. Rows carry their identity in item data roles, and the click handling, the choice of
 * visible actions and the add and remove slots work from those roles. After a screen is added or
 * removed the whole tree is rebuilt, so items and indexes must not be kept across such a change.
 */
#include "structuretree.h"

#include "ui_structuretree.h"

#include "customsubprofilescreenlistdialog.h"
#include "designerresources.h"
#include "filedescriptorscontroller.h"
#include "formprofilekeys.h"
#include "formprofileslistdialog.h"
#include "formproject.h"
#include "lineeditdialog.h"
#include "prompt.h"
#include "providerformparamdialog.h"
#include "providerformprofile.h"
#include "providerformprofileitem.h"
#include "providerselectdialog.h"
#include "providersloader.h"
#include "providersselectmodel.h"
#include "sessionmanager.h"
#include "widgetnames.h"

#include <QContextMenuEvent>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QStandardItemModel>

namespace {

// The selection model filters for the items of a form profile by this role.
constexpr int kProfileFilterRole = Qt::UserRole + 3;

// Only the paths are kept at namespace scope. The icons are built from them later, once the
// application is running and the resources are registered.
const QString kCheckIcon = QStringLiteral("://resources/images/check-1-icon.png");
const QString kFormIcon = QStringLiteral("://resources/images/application_form.png");
const QString kKeyboardIcon = QStringLiteral("://resources/images/Devices-input-keyboard-icon.png");
const QString kSearchIcon = QStringLiteral("://resources/images/Search4.png");
const QString kPopupIcon = QStringLiteral("://resources/images/k-menu-edit-icon.png");
const QString kProviderScreenIcon = QStringLiteral("://resources/images/Plasma-Display-icon.png");

// Placeholder children that give a node its expand arrow until it is expanded.
QString mainScreenPlaceholder()
{
    return QStringLiteral(u"\u0424\u0438\u043a\u0442\u0438\u0432\u043d\u044b\u0439");
}

QString cellPlaceholder()
{
    return mainScreenPlaceholder() + QStringLiteral(u" \u044d\u043b\u0435\u043c\u0435\u043d\u0442");
}

// Tells a role that was never set from one that holds 0. An item without ItemIdRole would read as
// id 0 through toLongLong(), so callers test here before they convert.
bool hasValue(const QModelIndex& index, int role)
{
    const QVariant value = index.data(role);
    return value.isValid() && !value.isNull();
}

// Sets the roles that openProjectScreen() reads back. The formFile is relative to the folder that
// method derives from screenKind, so both must fit together. The node has no parent yet, and the
// caller must append it to a row that takes ownership.
QStandardItem* screenNode(const QString& text, const QString& formFile, const QString& description,
                          int screenKind, const QIcon& icon)
{
    auto* node = new QStandardItem(icon, text);
    node->setData(formFile, StructureTree::FormFileRole);
    node->setData(description, StructureTree::DescriptionRole);
    node->setData(screenKind, StructureTree::ScreenKindRole);
    return node;
}

}  // namespace

// Keeps the panel's form profile store and one provider loader for the scope's lifetime:
// the first read of the profiles serves every later one inside it.
class StructureTree::ReadScope
{
public:
    // Scopes nest, and m_scopeDepth counts them. A click opens one scope and the helpers it
    // reaches open their own, but only the outermost one resets the flag, so the inner ones reuse
    // the profiles already read.
    explicit ReadScope(StructureTree* tree)
        : m_tree(tree)
    {
        if (m_tree->m_scopeDepth++ == 0)
            m_tree->m_scopeRead = false;
    }
    ~ReadScope()
    {
        // The loader dies with the outermost scope, so a reference from providers() must not be
        // held past it. The profiles in m_profiles stay in memory; only the permission to reuse
        // them without a new read ends here.
        if (--m_tree->m_scopeDepth == 0) {
            m_tree->m_scopeRead = false;
            m_tree->m_scopeProviders.reset();
        }
    }
    // A copy would lower the depth a second time when destroyed and end the sharing while an outer
    // scope still counts on it.
    ReadScope(const ReadScope&) = delete;
    ReadScope& operator=(const ReadScope&) = delete;

private:
    StructureTree* m_tree;
};

StructureTree::StructureTree(QWidget* parent)
    : QMainWindow(parent)
    , ui(new Ui::StructureTree)
    , m_profiles(nullptr)
{
    // Must run before setupUi() and before the icons below are created, since both take their
    // images from these resources.
    initDesignerResources();
    m_model = new QStandardItemModel(this);
    m_contextMenu = new QMenu(this);
    m_descriptors = new FileDescriptorsController(this);
    qDebug() << "Structure tree in" << (parent ? parent->objectName() : QString());
    // QMainWindow sets the window flag on itself. Clearing it lets the panel sit inside its parent
    // as an ordinary widget instead of opening as a separate window.
    setWindowFlags(windowFlags() & ~Qt::Window);
    ui->setupUi(this);
    ui->tvProjectStructure->installEventFilter(this);
    // Mouse right-clicks reach the view's viewport rather than the view.
    ui->tvProjectStructure->viewport()->installEventFilter(this);
    ui->tvProjectStructure->setModel(m_model);
    ui->tvProjectStructure->setColumnWidth(0, 100);
    ui->tvProjectStructure->setColumnWidth(1, 50);
    m_checkIcon = QIcon(kCheckIcon);
    m_formIcon = QIcon(kFormIcon);

    // The menu keeps the same actions for the panel's lifetime. What a user sees is decided by
    // toggling the visibility of the actions just before the menu opens, so a new contextual
    // action must also be added to the list in showContextualActions().
    m_contextMenu->addAction(ui->actStructureTreeAddCustomRootScreen);
    m_contextMenu->addAction(ui->actStructureTreeRemoveCustomRootScreen);
    m_contextMenu->addAction(ui->actStructureTreeAddCustomGroupScreen);
    m_contextMenu->addAction(ui->actStructureTreeRemoveCustomGroupScreen);
    m_contextMenu->addAction(ui->actStructureTreeAddCustomSubprofileScreen);
    m_contextMenu->addAction(ui->actStructureTreeRemoveCustomSubprofileTree);
    m_contextMenu->addAction(ui->actScreensTreeCreateCustomProviderScreen);
    m_contextMenu->addAction(ui->actSelectGroupForCustomize);
    m_contextMenu->addAction(ui->actScreensTreeCreateCustomDkbScreen);
    m_contextMenu->addAction(ui->actScreensTreeCreateCustomFkbScreen);
    m_contextMenu->addAction(ui->actScrrensTreeCreateProviderQuickSearchScreen);
    m_contextMenu->addAction(ui->actStructureTreeRemoveProviderForm);
    m_contextMenu->addAction(ui->actScreensTreeCreatePopupWidgetScreen);
    m_contextMenu->addAction(ui->actCreateCustomDeadScreen);
    m_contextMenu->addAction(ui->actRemoveCustomDeadScreen);
}

StructureTree::~StructureTree()
{
    // The model and the menu have this object as their parent and are deleted by QObject. The
    // generated ui structure has no parent and must be deleted here.
    delete ui;
}

void StructureTree::setSessionManager(SessionManager* session)
{
    // With a null session, or one without a current project, the rebuild returns before it touches
    // the model, so the rows are left as they are.
    m_session = session;
    reloadStructureTree(true);
}

FormProject* StructureTree::project() const
{
    // Asked from the session on each call and not cached. A project closed or switched while a
    // modal dialog runs is therefore noticed by the next call, which is why the slots test
    // project() again after their dialogs.
    return m_session ? m_session->currentProject() : nullptr;
}

bool StructureTree::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == ui->tvProjectStructure || watched == ui->tvProjectStructure->viewport())
        && event->type() == QEvent::ContextMenu) {
        if (auto* menuEvent = dynamic_cast<QContextMenuEvent*>(event))
            showContextMenu(menuEvent);
        // The event ends here. If it went on, one left unaccepted by the viewport could travel up
        // to the view, where this same filter would open the menu a second time.
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void StructureTree::readProfiles()
{
    // Inside a scope only the first call loads, and later ones return here, so a method can call
    // this before each use of m_profiles at no cost. Outside a scope there is nothing that would
    // reset the flag, so each call loads.
    if (m_scopeDepth > 0 && m_scopeRead)
        return;
    m_profiles.loadProfiles(false);
    if (m_scopeDepth > 0)
        m_scopeRead = true;
}

ProvidersLoader& StructureTree::providers()
{
    // Created on first use, so a scope that looks up no provider or group makes no loader. Callers
    // hold a ReadScope, which is what destroys it again.
    if (!m_scopeProviders)
        m_scopeProviders = std::make_unique<ProvidersLoader>(nullptr);
    return *m_scopeProviders;
}

// --- The rebuild ---

void StructureTree::reloadStructureTree(bool activateRootEditor)
{
    if (!project())
        return;
    // Spans the whole rebuild, so the expansion of the root, the simulated click, the project
    // screens and the button check share one read of the profiles.
    ReadScope scope(this);
    // Deletes all items and makes indexes taken earlier invalid. The header labels go too, which
    // is why they are set again further down.
    m_model->clear();

    auto* mainScreen = new QStandardItem(tr("Main screen"));
    mainScreen->setData(MainScreenItem, ItemKindRole);
    // The expansion handler only tests that this role is present. An item without it keeps the
    // children it was built with.
    mainScreen->setData(true, LazyFillRole);
    auto* mainCheck = new QStandardItem();
    if (project()->hasCustomRootScreen())
        mainCheck->setIcon(m_checkIcon);
    m_model->appendRow({mainScreen, mainCheck});
    mainScreen->appendRow(new QStandardItem(mainScreenPlaceholder()));

    const QModelIndex mainIndex = m_model->index(0, 0);
    // The expanded signal leads to on_tvProjectStructure_expanded(), which swaps the placeholder
    // for the cells of the root screen. The placeholder therefore has to be in the row before this
    // call.
    ui->tvProjectStructure->expand(mainIndex);
    if (activateRootEditor && project()) {
        // The click handler works from the selection, so the row is made current first. Selecting
        // by code emits no clicked signal, hence the direct call that opens the root screen's
        // editor.
        ui->tvProjectStructure->setCurrentIndex(mainIndex);
        on_tvProjectStructure_clicked(mainIndex);
    }
    m_model->setHorizontalHeaderLabels({tr("Structure"), tr("Element kind")});
    ui->tvProjectStructure->setColumnWidth(0, 250);
    ui->tvProjectStructure->setColumnWidth(1, 50);
    fillProjectScreens();
    checkStructureTreeToolButtons();
}

void StructureTree::fillProjectScreens()
{
    FormProject* current = project();
    if (!current)
        return;
    ReadScope scope(this);
    // The rows of the custom sub-profile screens take their names from m_profiles, so the profiles
    // must be there before the loop.
    readProfiles();

    auto* system = new QStandardItem(tr("System screens"));
    const QString parametersForm = WidgetNames::providerParametersFormFileName();
    const QString providersForm = WidgetNames::providersFormFileName();
    for (const StandardScreen& screen : current->standardScreens()) {
        QStandardItem* node
            = screenNode(screen.title(), screen.fileName(), screen.title(), StandardScreenKind, m_formIcon);
        system->appendRow(node);
        // Two standard screens get children: the parameters screen holds the input screens made
        // for single providers, and the providers screen holds the custom screens of sub-profiles
        // and groups.
        if (screen.fileName() == parametersForm)
            addProviderScreenNodes(node, current);
        else if (screen.fileName() == providersForm)
            addCustomListScreenRows(node, current);
    }

    const QIcon keyboardIcon(kKeyboardIcon);
    QList<QStandardItem*> groups{
        system,
        numberedScreensRow(tr("Custom digital keyboards"), current->customDkbScreens,
                           WidgetNames::customDigitalKeyboardFileName(), DigitalKeyboardKind, keyboardIcon),
        numberedScreensRow(tr("Custom full keyboards"), current->customFkbScreens,
                           WidgetNames::customFullKeyboardFileName(), FullKeyboardKind, keyboardIcon),
        numberedScreensRow(tr("Provider quick search"), current->providerQuickSearchScreens,
                           WidgetNames::providerQuickSearchFileName(), QuickSearchKind, QIcon(kSearchIcon)),
        numberedScreensRow(tr("Top screen widgets"), current->popupScreens,
                           WidgetNames::popupWidgetFileName(), PopupWidgetKind, QIcon(kPopupIcon)),
    };
    // An item has a valid index only once it is in a model, so each row is appended before it is
    // expanded.
    for (QStandardItem* row : qAsConst(groups)) {
        m_model->appendRow(row);
        ui->tvProjectStructure->expand(row->index());
    }

    for (const ProviderPluginForms& plugin : current->providerPluginForms.items()) {
        auto* row = new QStandardItem(plugin.title());
        for (const ProviderPluginForm& form : plugin.forms()) {
            QStandardItem* node = screenNode(form.description(), form.fileName(), form.description(),
                                             PluginScreenKind, m_formIcon);
            // The plugin id is also the name of the subfolder that holds the form, so
            // openProjectScreen() cannot build the path without it.
            node->setData(static_cast<qlonglong>(plugin.id()), PluginIdRole);
            row->appendRow(node);
        }
        m_model->appendRow(row);
        ui->tvProjectStructure->expand(row->index());
    }
}

// The map's key is the screen number and its value the title, used both as row text and as
// description. The key replaces %1 in the pattern, so key 3 with a pattern "x%1.ui" gives "x3.ui".
// With an empty map the row is still returned, just without children.
QStandardItem* StructureTree::numberedScreensRow(const QString& text, const QMap<int, QString>& screens,
                                                 const QString& pattern, int screenKind, const QIcon& icon)
{
    auto* row = new QStandardItem(text);
    for (auto it = screens.cbegin(); it != screens.cend(); ++it)
        row->appendRow(screenNode(it.value(), pattern.arg(it.key()), it.value(), screenKind, icon));
    return row;
}

void StructureTree::addProviderScreenNodes(QStandardItem* parent, FormProject* current)
{
    const QIcon icon(kProviderScreenIcon);
    // One look-up serves every provider node.
    QMap<qint64, QString> names;
    providers().providerNamesByIds(names, current->customProviderForms.keys());
    for (auto it = current->customProviderForms.cbegin(); it != current->customProviderForms.cend(); ++it) {
        const qint64 providerId = it.key();
        // Provider 12 with the name "Abc" reads "#12 Abc". When the look-up gave no name, the text
        // is the translated word for provider followed by "#12".
        const QString text = names.contains(providerId)
            ? QStringLiteral("#%1 %2").arg(providerId).arg(names.value(providerId))
            : tr("Provider") + QStringLiteral(" #%1").arg(providerId);
        auto* providerNode = new QStandardItem(text);
        const QMap<qint64, QString>& screens = it.value();
        for (auto screen = screens.cbegin(); screen != screens.cend(); ++screen) {
            const QString description = tr("Provider screen %1 number %2").arg(providerId).arg(screen.key());
            QStandardItem* node = screenNode(tr("Screen") + QStringLiteral(" %1").arg(screen.key()),
                                             screen.value(), description, ProviderInputScreenKind, icon);
            node->setData(static_cast<qlonglong>(providerId), ProviderIdRole);
            node->setData(static_cast<qlonglong>(screen.key()), ScreenNumberRole);
            providerNode->appendRow(node);
            // The first screen, which has the lowest number because QMap is sorted, also lends its
            // file to the provider node, so a click on the provider opens that screen.
            // ScreenNumberRole is not copied: the remove slot reads its absence as number -1 and
            // then asks about the provider without naming a screen.
            if (screen == screens.cbegin()) {
                providerNode->setData(screen.value(), FormFileRole);
                providerNode->setData(description, DescriptionRole);
                providerNode->setData(ProviderInputScreenKind, ScreenKindRole);
                providerNode->setData(static_cast<qlonglong>(providerId), ProviderIdRole);
            }
        }
        parent->appendRow(providerNode);
    }
}

QMap<qint64, ProvidersGroup> StructureTree::groupsByIds(const QList<qint64>& ids)
{
    // Ids 4 and 7 become the filter "id in (4,7)". An empty list would give "id in ()", which
    // standard SQL does not allow, so it returns an empty map without a query. Ids that are not
    // found are absent from the result, and callers must expect that.
    QMap<qint64, ProvidersGroup> groups;
    if (ids.isEmpty())
        return groups;
    QStringList literals;
    for (const qint64 id : ids)
        literals << QString::number(id);
    providers().providerGroupssByFilter(groups,
                                        QStringLiteral("id in (%1)").arg(literals.join(QLatin1Char(','))));
    return groups;
}

void StructureTree::addCustomListScreenRows(QStandardItem* parent, FormProject* current)
{
    // These rows carry a screen kind and an item kind. The item kind makes a click open them by
    // profile or group id, and lets the same add and remove actions work here as on the cells of
    // the profile. They have no LazyFillRole, so they do not unfold into cells.
    for (const QString& uid : current->customSubprofileScreens()) {
        const ProviderFormProfile profile = m_profiles.getProfileByLocalUid(uid);
        auto* node = new QStandardItem(profile.name());
        node->setData(SubprofileScreenKind, ScreenKindRole);
        node->setData(static_cast<qlonglong>(profile.id()), OwnerIdRole);
        node->setData(current->customSubprofileScreenPath(uid), FormFileRole);
        node->setData(tr("Custom subprofile screen"), DescriptionRole);
        node->setData(SubprofileItem, ItemKindRole);
        node->setData(static_cast<qlonglong>(profile.id()), ItemIdRole);
        auto* kind
            = new QStandardItem(profile.options() == 0 ? tr("Provider form profile") : tr("User group"));
        parent->appendRow({node, kind});
    }
    const QList<qint64> groupIds = current->customGroupScreens();
    const QMap<qint64, ProvidersGroup> groups = groupsByIds(groupIds);
    for (const qint64 groupId : groupIds) {
        // A custom screen whose group the look-up did not return gets no row, because there is no
        // name to show. Its file in the project is not touched.
        if (!groups.contains(groupId))
            continue;
        auto* node = new QStandardItem(groups.value(groupId).name());
        node->setData(GroupScreenKind, ScreenKindRole);
        node->setData(static_cast<qlonglong>(groupId), OwnerIdRole);
        node->setData(current->customGroupScreenPath(groupId), FormFileRole);
        node->setData(tr("Custom group screen"), DescriptionRole);
        node->setData(GroupItem, ItemKindRole);
        node->setData(static_cast<qlonglong>(groupId), ItemIdRole);
        parent->appendRow({node, new QStandardItem(tr("System group"))});
    }
}

// --- The form profile subtree ---

void StructureTree::on_tvProjectStructure_expanded(const QModelIndex& index)
{
    // Ordinary rows, such as the screen groups, have no LazyFillRole and must leave here, since
    // the code below removes all children of the node.
    if (!index.isValid() || index.model() != m_model || !hasValue(index, LazyFillRole))
        return;
    FormProject* current = project();
    if (!current)
        return;
    QStandardItem* node = m_model->itemFromIndex(index);
    if (!node)
        return;
    // LazyFillRole stays set, so each expansion drops the old children, placeholder included, and
    // builds them again from current data. Indexes of rows below this node are invalid from here
    // on.
    node->removeRows(0, node->rowCount());
    ReadScope scope(this);

    const QVariant kind = node->data(ItemKindRole);
    if (kind.isValid() && kind.toInt() == MainScreenItem) {
        const QString uid = current->bindedFormProfileId();
        ProviderFormProfile profile;
        if (uid.isEmpty()) {
            // A project without a bound profile still shows its root cells. Id -1 stands for "no
            // profile" in the filter that fillProfileCells() sets.
            profile.setId(-1);
        } else {
            readProfiles();
            profile = m_profiles.getProfileByLocalUid(uid, current->bindedFormProfileRealId());
        }
        fillProfileCells(profile, node, true);
        return;
    }
    // A provider is a leaf. Its cell can carry LazyFillRole like its neighbours, so it has to be
    // stopped here.
    if (kind.isValid() && kind.toInt() == ProviderItem)
        return;
    // Written by fillCell() in the form that cellItemMap() builds. Cells that got no item when
    // they were filled lack this role and stay without children.
    const QVariant map = node->data(ProfileItemRole);
    if (!map.isValid() || map.isNull())
        return;
    ProviderFormProfileItem item;
    item.fromVariantMap(map.toMap());
    expandProfileItem(item, node);
}

ProviderFormProfileItem StructureTree::cellItem(ProvidersSelectModel& model, const QModelIndex& cell,
                                                const QHash<qint64, ProviderFormProfileItem>& profileItems)
{
    if (hasValue(cell, ProvidersSelectModel::ItemIdRole)) {
        // The items of the profile were read with the profiles; the model is asked only
        // for items of other profiles that it opened in place.
        const auto found = profileItems.constFind(cell.data(ProvidersSelectModel::ItemIdRole).toLongLong());
        if (found != profileItems.constEnd())
            return *found;
        return model.getFormItem(cell);
    }
    ProviderFormProfileItem item = model.getFormItem(cell);
    // The cells that the kiosk fills without a profile hold no profile item, only what
    // they show.
    if (cell.isValid() && item.providerId() == 0 && item.providerGroupId() == 0 && item.subProfileId() == 0) {
        // A role the cell does not have converts to 0, so a cell that shows nothing ends with all
        // three ids at 0, and fillCell() then leaves it labelled as empty.
        item.setProviderId(cell.data(ProvidersSelectModel::ProviderIdRole).toLongLong());
        item.setProviderGroupId(cell.data(ProvidersSelectModel::GroupIdRole).toLongLong());
        item.setSubProfileId(cell.data(ProvidersSelectModel::SubProfileIdRole).toLongLong());
        item.setTitle(cell.data(Qt::DisplayRole).toString());
    }
    return item;
}

QVariantMap StructureTree::cellItemMap(const ProviderFormProfileItem& item)
{
    // The map form of the item, with the sub-profile taken from the store already read
    // (the item's own map form would read all profiles again per sub-profile), and the
    // sub-profile id kept beside its local uid so that the cell can be opened.
    ProviderFormProfileItem withoutSubprofile = item;
    withoutSubprofile.setSubProfileId(0);
    QVariantMap map = withoutSubprofile.toLocalVariantMap();
    if (item.subProfileId() != 0) {
        map.insert(FormProfileKeys::kSubProfileId, static_cast<qlonglong>(item.subProfileId()));
        // A negative id is kept in the map but not looked up. For id 7, the local uid is added
        // only when the store has that profile and its tempId is not empty; otherwise the map
        // holds just the id.
        if (item.subProfileId() > 0) {
            const ProviderFormProfile stored = m_profiles.getProfile(item.subProfileId());
            if (stored.id() > 0 && !stored.tempId().isEmpty())
                map.insert(FormProfileKeys::kSubProfileLocalUid, stored.tempId());
        }
    }
    return map;
}

void StructureTree::fillProfileCells(ProviderFormProfile profile, QStandardItem* parent, bool root)
{
    FormProject* current = project();
    if (!current)
        return;
    QList<int> kinds;
    // The form file decides how many cells there are, not the profile. The list receives one kind
    // per cell, in the same order as the rows made below. A form without cells leaves the node
    // empty.
    const int count = profileCellKinds(*current, profile, root, kinds);
    if (count <= 0)
        return;

    ReadScope scope(this);
    ProvidersSelectModel model(count, 0, nullptr);
    ProvidersLoader& loader = providers();
    readProfiles();
    model.setCellKinds(kinds);
    model.filterProviders(profile.id(), kProfileFilterRole, false);
    // These indexes belong to the local model and end with it. Whatever is needed from them, such
    // as images and titles, has to be read or copied before this method returns.
    const QList<QModelIndex> cells = model.cellIndexes(kinds);

    // The items of the cells, then the names of their untitled groups and providers in one
    // look-up each.
    QHash<qint64, ProviderFormProfileItem> profileItems;
    for (ProviderFormProfileItem item : profile.items()) {
        // As the database row reads: the item's own local uid is not part of it.
        item.setLocalUid(QString());
        profileItems.insert(item.id(), item);
    }
    // The model may return fewer indexes than the form has cells. With a count of 12 and 9
    // indexes, rows 0 to 8 are filled and rows 9 to 11 stay labelled as empty.
    const int filled = qMin(count, cells.size());
    QList<ProviderFormProfileItem> items;
    QList<qint64> unnamedGroups;
    QList<qint64> unnamedProviders;
    for (int i = 0; i < filled; ++i) {
        items.append(cellItem(model, cells.at(i), profileItems));
        const ProviderFormProfileItem& item = items.last();
        // A cell's own title wins, so only untitled cells need a look-up. A group id is considered
        // before a provider id, in step with the choice of listedName below. An untitled
        // sub-profile is in neither list, because fillCell() takes its name from the profile
        // store.
        if (!item.title().isEmpty())
            continue;
        if (item.providerGroupId() != 0)
            unnamedGroups.append(item.providerGroupId());
        else if (item.subProfileId() == 0 && item.providerId() != 0)
            unnamedProviders.append(item.providerId());
    }
    const QMap<qint64, ProvidersGroup> groups = groupsByIds(unnamedGroups);
    QMap<qint64, QString> providerNames;
    if (!unnamedProviders.isEmpty())
        loader.providerNamesByIds(providerNames, unnamedProviders);

    for (int i = 0; i < count; ++i) {
        auto* cell = new QStandardItem(tr("Empty"));
        cell->setData(true, LazyFillRole);
        auto* kindItem = new QStandardItem();
        if (i < kinds.size())
            kindItem->setText(WidgetNames::providerKindName(kinds.at(i)));
        if (i < filled) {
            const ProviderFormProfileItem& item = items.at(i);
            // For a titled cell whatever value() returns goes unused, since fillCell() prefers the
            // title. An id that was not found gives a default value here and not an error.
            const QString listedName = item.providerGroupId() != 0
                ? groups.value(item.providerGroupId()).name()
                : providerNames.value(item.providerId());
            fillCell(cell, kindItem, item, cells.at(i), *current, listedName);
        }
        // The parent takes ownership of both items and grows to the needed row and column by
        // itself.
        parent->setChild(i, 0, cell);
        parent->setChild(i, 1, kindItem);
    }
}

// Picks the form that lays out the cells: the custom screen of the root or sub-profile when there
// is one, otherwise the standard providers screen. The root flag is needed because the main screen
// has its own custom form, which is not filed under a profile uid. Both ways read through m_cells,
// so expanding many nodes does not parse an unchanged form again.
int StructureTree::profileCellKinds(FormProject& current, const ProviderFormProfile& profile, bool root,
                                    QList<int>& kinds)
{
    if (root)
        return current.hasCustomRootScreen() ? m_cells.customRootScreenCells(current, kinds)
                                             : m_cells.providersScreenCells(current, kinds);
    const QString uid = profile.localUid();
    return current.hasCustomSubprofileScreen(uid) ? m_cells.customSubprofileScreenCells(current, uid, kinds)
                                                  : m_cells.providersScreenCells(current, kinds);
}

void StructureTree::fillCell(QStandardItem* cell, QStandardItem* kindItem,
                             const ProviderFormProfileItem& item, const QModelIndex& selected,
                             FormProject& current, const QString& listedName)
{
    // Set even when the item has no ids, so each filled cell can be turned back into an item on
    // expansion.
    cell->setData(cellItemMap(item), ProfileItemRole);
    const qint64 providerId = item.providerId();
    const qint64 groupId = item.providerGroupId();
    const qint64 subprofileId = item.subProfileId();
    if (providerId != 0 || groupId != 0 || subprofileId != 0) {
        const QString suffix = providerId != 0 ? tr(" - provider")
            : groupId != 0                     ? tr(" - group")
                                               : tr(" - custom group");
        // The selection model resolved the cell's image by the same rules as a
        // look-up of the item's images, and loaded it when the file exists.
        if (!selected.data(ProvidersSelectModel::ImagePathRole).toString().isEmpty())
            cell->setIcon(selected.data(Qt::DecorationRole).value<QIcon>());
        QString fallback;
        if (groupId != 0) {
            cell->setData(GroupItem, ItemKindRole);
            cell->setData(static_cast<qlonglong>(groupId), ItemIdRole);
            // The check mark sits in the second column and means that this group has a screen of
            // its own. It follows the same test that decides between the add and remove actions in
            // actionFor().
            if (current.hasCustomGroupScreen(groupId))
                kindItem->setIcon(m_checkIcon);
            fallback = listedName;
        } else if (subprofileId != 0) {
            cell->setData(SubprofileItem, ItemKindRole);
            cell->setData(static_cast<qlonglong>(subprofileId), ItemIdRole);
            // The cell holds a numeric profile id, but custom screens are filed under the local
            // uid, so the profile is fetched to translate one into the other.
            const ProviderFormProfile stored = m_profiles.getProfile(subprofileId);
            if (current.hasCustomSubprofileScreen(stored.localUid()))
                kindItem->setIcon(m_checkIcon);
            if (stored.id() > 0)
                fallback = stored.name();
        } else {
            cell->setData(ProviderItem, ItemKindRole);
            fallback = listedName;
        }
        // An untitled cell for a group named "Abc" reads "Abc - group" in the source language.
        // Both values go into one arg() call, so a "%2" inside a title is not taken for a place
        // marker.
        cell->setText(QStringLiteral("%1%2").arg(item.title().isEmpty() ? fallback : item.title(), suffix));
        // The placeholder gives groups and sub-profiles their expand arrow. Provider cells get
        // none, because nothing is shown below them.
        if (providerId == 0)
            cell->setChild(0, 0, new QStandardItem(cellPlaceholder()));
    }
}

void StructureTree::expandProfileItem(ProviderFormProfileItem item, QStandardItem* parent)
{
    FormProject* current = project();
    if (!current)
        return;
    ReadScope scope(this);
    if (item.subProfileId() != 0) {
        readProfiles();
        // Fills one level only. Nested sub-profiles get a placeholder and wait for their own
        // expansion, so even profiles that refer to each other cannot cause endless recursion.
        fillProfileCells(m_profiles.getProfile(item.subProfileId()), parent, false);
        return;
    }
    const qint64 groupId = item.providerGroupId();
    // Neither a sub-profile nor a group: there is nothing to list, and the node stays empty.
    if (groupId == 0)
        return;
    QMap<qint64, Provider> groupProviders;
    providers().providersByFilter(groupProviders, QStringLiteral("g.id=%1").arg(groupId));
    QList<int> kinds;
    const int count = current->hasCustomGroupScreen(groupId)
        ? m_cells.customGroupScreenCells(*current, groupId, kinds)
        : m_cells.providersScreenCells(*current, kinds);
    // Providers take the cells one by one in the key order of the map. With 12 cells and 5
    // providers, the first 5 rows show providers and the other 7 stay empty; with 20 providers,
    // the first 12 are shown.
    auto provider = groupProviders.cbegin();
    for (int i = 0; i < count; ++i) {
        auto* cell = new QStandardItem(tr("Empty"));
        cell->setData(true, LazyFillRole);
        if (provider != groupProviders.cend()) {
            cell->setData(ProviderItem, ItemKindRole);
            const QString image = ProvidersSelectModel::getProfileItemImagePath(
                m_descriptors, ProviderFormProfileItem(), *provider);
            if (!image.isEmpty())
                cell->setIcon(QIcon(image));
            cell->setText(provider->name() + tr(" - provider"));
            ++provider;
        }
        parent->setChild(i, 0, cell);
        parent->setChild(i, 1, new QStandardItem());
    }
}

// --- Selection and visibility ---

QModelIndex StructureTree::firstSelectedItem() const
{
    const QItemSelectionModel* selection = ui->tvProjectStructure->selectionModel();
    if (!selection)
        return QModelIndex();
    for (const QModelIndex& index : selection->selectedIndexes()) {
        // A selected row gives one index per column, while the data roles are set on the item in
        // column 0. Indexes of the other column would look like rows without any role.
        if (index.column() == 0)
            return index;
    }
    return QModelIndex();
}

// Unlike firstSelectedItem(), this passes over selected rows of another kind or without an id
// until one fits. The result is -1 when none does, and the slots test for that before they ask the
// user anything.
qint64 StructureTree::firstMatchingItemId(int itemKind) const
{
    const QItemSelectionModel* selection = ui->tvProjectStructure->selectionModel();
    if (!selection)
        return -1;
    for (const QModelIndex& index : selection->selectedIndexes()) {
        if (index.column() != 0 || !hasValue(index, ItemKindRole) || !hasValue(index, ItemIdRole))
            continue;
        if (index.data(ItemKindRole).toInt() == itemKind)
            return index.data(ItemIdRole).toLongLong();
    }
    return -1;
}

QAction* StructureTree::actionFor(const QModelIndex& index)
{
    FormProject* current = project();
    if (!current || !index.isValid())
        return nullptr;
    // Provider input screens are tested first because they have a screen kind but no item kind,
    // and the next check would turn them away.
    if (hasValue(index, ScreenKindRole) && index.data(ScreenKindRole).toInt() == ProviderInputScreenKind)
        return index.data(ProviderIdRole).toLongLong() > 0 ? ui->actStructureTreeRemoveProviderForm : nullptr;
    if (!hasValue(index, ItemKindRole))
        return nullptr;
    const int kind = index.data(ItemKindRole).toInt();
    const bool hasId = hasValue(index, ItemIdRole);
    const qint64 id = index.data(ItemIdRole).toLongLong();
    // At most one action fits an item: the one that adds a custom screen when there is none, or
    // the one that removes it. A null result makes showContextualActions() hide all of them.
    if (kind == MainScreenItem) {
        return current->hasCustomRootScreen() ? ui->actStructureTreeRemoveCustomRootScreen
                                              : ui->actStructureTreeAddCustomRootScreen;
    }
    if (kind == GroupItem && hasId) {
        return current->hasCustomGroupScreen(id) ? ui->actStructureTreeRemoveCustomGroupScreen
                                                 : ui->actStructureTreeAddCustomGroupScreen;
    }
    if (kind == SubprofileItem && hasId) {
        // The screen is looked up by the profile's local uid, so the numeric id from the tree is
        // first translated through the profile store.
        return current->hasCustomSubprofileScreen(m_profiles.getProfile(id).localUid())
            ? ui->actStructureTreeRemoveCustomSubprofileTree
            : ui->actStructureTreeAddCustomSubprofileScreen;
    }
    return nullptr;
}

void StructureTree::showContextualActions(bool withEditProfile)
{
    // Each action is set once, to its final state: hiding and showing an action again
    // would lay out the tool bar twice.
    QAction* shown = actionFor(firstSelectedItem());
    for (QAction* action :
         {ui->actStructureTreeAddCustomRootScreen, ui->actStructureTreeRemoveCustomRootScreen,
          ui->actStructureTreeAddCustomGroupScreen, ui->actStructureTreeRemoveCustomGroupScreen,
          ui->actStructureTreeAddCustomSubprofileScreen, ui->actStructureTreeRemoveCustomSubprofileTree,
          ui->actStructureTreeRemoveProviderForm})
        action->setVisible(action == shown);
    if (withEditProfile)
        ui->actStructureTreeEditProfile->setVisible(false);
}

void StructureTree::checkStructureTreeToolButtons()
{
    // The choice of action for a sub-profile needs its uid from m_profiles, so the read comes
    // first.
    readProfiles();
    showContextualActions(true);
}

void StructureTree::showContextMenu(QContextMenuEvent* event)
{
    FormProject* current = project();
    if (!current)
        return;
    // An empty name means the project has no such screen, so exactly one of the two actions is
    // visible. They do not depend on the selected row, unlike the contextual ones set next.
    const bool noDeadScreen = current->customDeadScreen().isEmpty();
    ui->actCreateCustomDeadScreen->setVisible(noDeadScreen);
    ui->actRemoveCustomDeadScreen->setVisible(!noDeadScreen);
    showContextualActions(false);
    // This call blocks until the menu closes, and the chosen action can rebuild the tree
    // meanwhile. All visibility must be set before it, and no item or index may be used after it.
    m_contextMenu->exec(event->globalPos());
}

// --- Opening forms ---

void StructureTree::on_tvProjectStructure_clicked(const QModelIndex& index)
{
    // The button check and the opening of a profile screen both ask for the profiles; the scope
    // makes that one read per click.
    ReadScope scope(this);
    checkStructureTreeToolButtons();
    const QItemSelectionModel* selection = ui->tvProjectStructure->selectionModel();
    if (!project() || !selection || !selection->hasSelection())
        return;
    for (const QModelIndex& selected : selection->selectedIndexes()) {
        if (selected.column() != 0)
            continue;
        // Tested before the screen kind because rows of custom sub-profile and group screens have
        // both roles. They must open with their owner's id, and openProjectScreen() does not
        // handle their kinds.
        if (hasValue(selected, ItemKindRole)) {
            openProfileScreen(selected);
            return;
        }
        // Heading rows such as the system screens have neither role and open nothing.
        if (!hasValue(selected, ScreenKindRole))
            continue;
        openProjectScreen(index);
        return;
    }
}

// Expects an open project, which the click handler has checked, and an index with ItemKindRole. It
// asks the editor to open the item's custom screen or, failing that, the standard providers
// screen. That form is shared by all items without their own screen, so the ids passed along are
// what tell which profile or group was clicked.
void StructureTree::openProfileScreen(const QModelIndex& index)
{
    FormProject* current = project();
    const int kind = index.data(ItemKindRole).toInt();
    const qint64 id = hasValue(index, ItemIdRole) ? index.data(ItemIdRole).toLongLong() : -1;
    bool custom = false;
    QString path;
    qint64 profileId = -1;
    qint64 groupId = -1;
    QString description;
    if (kind == MainScreenItem) {
        readProfiles();
        profileId
            = m_profiles
                  .getProfileByLocalUid(current->bindedFormProfileId(), current->bindedFormProfileRealId())
                  .id();
        custom = current->hasCustomRootScreen();
        path = custom ? current->customRootScreenPath() : current->providersFormPath();
        description = custom ? tr("Custom root screen") : tr("Standard providers screen");
    } else if (kind == GroupItem) {
        groupId = id;
        custom = current->hasCustomGroupScreen(id);
        path = custom ? current->customGroupScreenPath(id) : current->providersFormPath();
        description = custom ? tr("Custom group screen") : tr("Standard providers screen");
    } else if (kind == SubprofileItem) {
        profileId = id;
        const QString uid = subprofileUid(id);
        custom = current->hasCustomSubprofileScreen(uid);
        path = custom ? current->customSubprofileScreenPath(uid) : current->providersFormPath();
        description = custom ? tr("Custom subprofile screen") : tr("Standard providers screen");
    } else {
        // Provider cells end here, so a click on one opens no editor.
        return;
    }
    // The value -1 marks an id that does not apply. A group passes only its group id, the main
    // screen and sub-profiles only a profile id, and the provider and plugin ids are -1 for all of
    // them.
    emit openEditorWithParameters(path, profileId, groupId, -1, -1, QFileInfo(path).fileName(), description,
                                  custom);
}

void StructureTree::openProjectScreen(const QModelIndex& index)
{
    FormProject* current = project();
    const QString fileName = index.data(FormFileRole).toString();
    const QString sep = QDir::separator();
    qint64 providerId = -1;
    qint64 pluginId = -1;
    QString folder;
    // Each kind has its own folder under the project directory, and standard screens lie directly
    // in it. A new kind of screen needs a case here, or clicking its row does nothing.
    switch (index.data(ScreenKindRole).toInt()) {
    case StandardScreenKind:
        break;
    case ProviderInputScreenKind:
        folder = WidgetNames::providerFormsDirName();
        providerId = index.data(ProviderIdRole).toLongLong();
        break;
    case DigitalKeyboardKind:
        folder = WidgetNames::digitalKeyboardsDirName();
        break;
    case FullKeyboardKind:
        folder = WidgetNames::fullKeyboardsDirName();
        break;
    case PluginScreenKind:
        folder = WidgetNames::providerPluginFormsDirName() + sep + index.data(PluginIdRole).toString();
        pluginId = index.data(PluginIdRole).toLongLong();
        break;
    case QuickSearchKind:
        folder = WidgetNames::providerQuickSearchDirName();
        break;
    case PopupWidgetKind:
        folder = WidgetNames::popupWidgetsDirName();
        break;
    default:
        return;
    }
    // With the project in "/p", a folder "k" and a file "a.ui", the path is "/p/k/a.ui"; without a
    // folder it is "/p/a.ui". The conversion gives forward slashes on Windows too, so one file is
    // always named the same way here.
    const QString path = QDir::fromNativeSeparators(
        current->projectDir() + sep + (folder.isEmpty() ? QString() : folder + sep) + fileName);
    if (path.isEmpty())
        return;
    const bool custom = index.data(ScreenKindRole).toInt() == ProviderInputScreenKind;
    emit openEditorWithParameters(path, -1, -1, providerId, pluginId, fileName,
                                  index.data(DescriptionRole).toString(), custom);
}

void StructureTree::on_actStructureTreeEditProfile_triggered()
{
    FormProject* current = project();
    const QModelIndex index = firstSelectedItem();
    if (!current || !index.isValid())
        return;
    qint64 id = -1;
    const int kind = hasValue(index, ItemKindRole) ? index.data(ItemKindRole).toInt() : 0;
    if (kind == MainScreenItem) {
        readProfiles();
        id = m_profiles.getProfileByLocalUid(current->bindedFormProfileId()).id();
    } else if (kind == SubprofileItem && hasValue(index, ItemIdRole)) {
        id = index.data(ItemIdRole).toLongLong();
    }
    // Stays -1 for rows that are neither the main screen nor a sub-profile. Only a positive id
    // belongs to a stored profile that can be edited.
    if (id > 0)
        emit needEditFormProfile(id);
}

// --- Creating and removing custom screens ---

bool StructureTree::confirm(const QString& text)
{
    // Any answer other than Yes, such as closing the dialog, counts as a refusal.
    return Prompt::question(this, tr("Confirm"), text, QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes;
}

// False means that the user cancelled and nothing may be created. True with an empty source is a
// valid answer: the new screen is then built from the standard providers screen. Callers must
// therefore test the result and not the string.
bool StructureTree::askSourceScreen(QString* source)
{
    CustomSubprofileScreenListDialog dialog(m_session, nullptr);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *source = dialog.selectedScreenFile();
    return true;
}

QString StructureTree::subprofileUid(qint64 profileId)
{
    // The slots call this without a ReadScope, so the profiles are loaded for each call there,
    // while within a click the read is shared.
    readProfiles();
    return m_profiles.getProfile(profileId).localUid();
}

void StructureTree::on_actStructureTreeRefresh_triggered()
{
    reloadStructureTree(true);
}

void StructureTree::on_actStructureTreeAddCustomRootScreen_triggered()
{
    QString source;
    // The order matters: no dialog opens without a project, and the project is asked for again
    // afterwards because a modal dialog runs an event loop in which it can change.
    if (!project() || !askSourceScreen(&source) || !project())
        return;
    // The rebuild follows only when the project reports success; otherwise the tree keeps its
    // selection and expanded nodes.
    if (project()->addCustomRootScreen(source))
        reloadStructureTree(true);
}

void StructureTree::on_actStructureTreeRemoveCustomRootScreen_triggered()
{
    if (!project() || !confirm(tr("Remove custom first screen?")) || !project())
        return;
    if (project()->deleteCustomRootScreen()) {
        // Sent only after the deletion has succeeded, so an editor stays open when the screen
        // could not be removed.
        emit closeEditor(project()->customRootScreenPath());
        reloadStructureTree(true);
    }
}

void StructureTree::on_actStructureTreeAddCustomGroupScreen_triggered()
{
    // Taken before the dialog, so the choice stays with the group that was selected when the
    // action started. Cells of a profile and rows under the providers screen both qualify, as they
    // carry the same roles.
    const qint64 groupId = firstMatchingItemId(GroupItem);
    QString source;
    if (groupId == -1 || !project() || !askSourceScreen(&source) || !project())
        return;
    if (project()->addCustomGroupScreen(groupId, source))
        reloadStructureTree(true);
}

void StructureTree::on_actStructureTreeRemoveCustomGroupScreen_triggered()
{
    const qint64 groupId = firstMatchingItemId(GroupItem);
    if (groupId == -1 || !project() || !confirm(tr("Remove custom screen for provider group?")) || !project())
        return;
    if (project()->removeCustomGroupScreen(groupId)) {
        emit closeEditor(project()->customGroupScreenPath(groupId));
        reloadStructureTree(true);
    }
}

void StructureTree::on_actStructureTreeAddCustomSubprofileScreen_triggered()
{
    const qint64 profileId = firstMatchingItemId(SubprofileItem);
    QString source;
    if (profileId == -1 || !project() || !askSourceScreen(&source) || !project())
        return;
    // Adding takes both the numeric id and the local uid, while the checks and the removal work by
    // uid alone.
    if (project()->addCustomSubprofileScreen(profileId, subprofileUid(profileId), source))
        reloadStructureTree(true);
}

void StructureTree::on_actStructureTreeRemoveCustomSubprofileTree_triggered()
{
    const qint64 profileId = firstMatchingItemId(SubprofileItem);
    if (profileId == -1 || !project() || !confirm(tr("Remove custom screen for custom group?")) || !project())
        return;
    // Resolved once, before the removal, so that the same uid serves both the deletion and the
    // path of the editor to close.
    const QString uid = subprofileUid(profileId);
    if (project()->removeCustomSubprofileScreen(uid)) {
        emit closeEditor(project()->customSubprofileScreenPath(uid));
        reloadStructureTree(true);
    }
}

void StructureTree::on_actCreateCustomDeadScreen_triggered()
{
    if (!project())
        return;
    project()->createCustomDeadScreen();
    reloadStructureTree(true);
}

void StructureTree::on_actRemoveCustomDeadScreen_triggered()
{
    if (!confirm(tr("Remove custom dead screen?")) || !project())
        return;
    // Name and path are taken first, since the project stops reporting the name once the screen is
    // removed.
    const QString name = project()->customDeadScreen();
    const QString path = QDir::fromNativeSeparators(project()->projectDir() + QDir::separator() + name);
    // An editor left open would write the removed screen back at the next save.
    if (project()->removeCustomDeadScreen() && !name.isEmpty())
        emit closeEditor(path);
    reloadStructureTree(true);
}

void StructureTree::on_actStructureTreeRemoveProviderForm_triggered()
{
    const QModelIndex index = firstSelectedItem();
    if (!index.isValid() || !hasValue(index, ScreenKindRole)
        || index.data(ScreenKindRole).toInt() != ProviderInputScreenKind)
        return;
    const qint64 providerId = index.data(ProviderIdRole).toLongLong();
    // A screen's own row gives its number. The provider node above it has none and gives -1, which
    // selects the question about the provider and is passed on to the project. All values are
    // copied out of the index before the question, because the tree may change while that is open.
    const int number = hasValue(index, ScreenNumberRole) ? index.data(ScreenNumberRole).toInt() : -1;
    if (providerId <= 0)
        return;
    Provider provider;
    ProvidersLoader(nullptr).providerById(provider, providerId, true);
    const QString label = QStringLiteral("\"%1 %2\"").arg(providerId).arg(provider.name());
    const QString question = number == -1
        ? tr("Provider %1 input custom screen be removed. Continue?").arg(label)
        : tr("Screen %1 for provider %2 be removed. Continue?").arg(QString::number(number), label);
    if (!confirm(question) || !project())
        return;
    // The project returns the path of each form it removed. One call can remove several, and each
    // needs its editor closed. An empty list means that nothing changed, so no rebuild is needed.
    const QStringList removed = project()->removeProviderForm(providerId, number);
    if (removed.isEmpty())
        return;
    for (const QString& path : removed)
        emit closeEditor(path);
    reloadStructureTree(true);
}

void StructureTree::on_actScreensTreeCreateCustomProviderScreen_triggered()
{
    if (!m_session)
        return;
    ProviderSelectDialog providers(false, nullptr);
    if (providers.exec() != QDialog::Accepted)
        return;
    const qint64 providerId = providers.selectedProvider().id();
    // The parameters on offer depend on the provider, so this dialog can only follow the first.
    // Cancelling either one leaves the project as it was.
    ProviderFormParamDialog parameters(providerId, nullptr);
    if (parameters.exec() != QDialog::Accepted || !project())
        return;
    project()->createCustomProviderScreen(providerId, parameters.selectedParameters(),
                                          parameters.selectedParameterLabels());
    reloadStructureTree(true);
}

void StructureTree::on_actSelectGroupForCustomize_triggered()
{
    // The answer is a position in this list: 0 leads to the group branch and 1 to the profile
    // branch, and any other answer does nothing. Reordering the buttons means changing the tests
    // below.
    const QList<PromptButton> buttons{{tr("System group"), QMessageBox::YesRole},
                                      {tr("Provider form profile"), QMessageBox::NoRole},
                                      {tr("Cancel"), QMessageBox::RejectRole}};
    const int answer
        = Prompt::choice(nullptr, QMessageBox::Question, tr("Warning"),
                         tr("Select target object for creating custom provider select screen"), buttons);
    const QString exists = tr("Custom provider select screen already exists for this object");
    if (answer == 0) {
        ProviderSelectDialog groups(true, nullptr);
        if (groups.exec() != QDialog::Accepted)
            return;
        const qint64 groupId = groups.selectedGroupId();
        if (groupId == -1 || !project())
            return;
        // The dialog can return a group that already has a screen, whereas the contextual add
        // action is offered only for items without one. Hence the check and the message here.
        if (project()->hasCustomGroupScreen(groupId)) {
            Prompt::warning(this, tr("Warning"), exists, QMessageBox::Ok);
            return;
        }
        // No source is asked for on this path, so the new screen starts from the standard
        // providers screen.
        project()->addCustomGroupScreen(groupId, QString());
        reloadStructureTree(true);
    } else if (answer == 1) {
        FormProfilesListDialog profiles(m_session, true, nullptr);
        if (profiles.exec() != QDialog::Accepted)
            return;
        const qint64 profileId = profiles.selectedProfileId();
        if (profileId == -1 || !project())
            return;
        readProfiles();
        const ProviderFormProfile profile = m_profiles.getProfile(profileId);
        if (project()->hasCustomSubprofileScreen(profile.uid())) {
            Prompt::warning(this, tr("Warning"), exists, QMessageBox::Ok);
            return;
        }
        project()->addCustomSubprofileScreen(profile.id(), profile.localUid(), QString());
        reloadStructureTree(true);
    }
}

// The shared body of the slots that need only a name. The second argument is the FormProject
// method that makes the screen from the entered text, so another such kind needs just a slot that
// passes its own label and method. Cancelling creates nothing; otherwise the tree is rebuilt
// whatever the method returns.
void StructureTree::createNamedScreen(const QString& label, bool (FormProject::*makeScreen)(const QString&))
{
    if (!project())
        return;
    LineEditDialog dialog(label, QString(), nullptr);
    if (dialog.exec() != QDialog::Accepted || !project())
        return;
    (project()->*makeScreen)(dialog.text());
    reloadStructureTree(true);
}

void StructureTree::on_actScreensTreeCreateCustomDkbScreen_triggered()
{
    createNamedScreen(tr("Input keyboard name"), &FormProject::createCustomDkbScreen);
}

void StructureTree::on_actScreensTreeCreateCustomFkbScreen_triggered()
{
    createNamedScreen(tr("Input keyboard name"), &FormProject::createCustomFkbScreen);
}

void StructureTree::on_actScrrensTreeCreateProviderQuickSearchScreen_triggered()
{
    createNamedScreen(tr("Input provider quick search container name"),
                      &FormProject::createProviderQuickSearchScreen);
}

void StructureTree::on_actScreensTreeCreatePopupWidgetScreen_triggered()
{
    createNamedScreen(tr("Input popup widget name"), &FormProject::createPopupWidgetScreen);
}
