/*
 * A dialog edits one form profile, and the custom groups nested in it, as a tree over in-memory
 * copies that reach storage when the operator saves. The first use of a profile loads it through
 * profileById into profiles, and later edits change that copy and set its edited flag. Expanding a
 * row rebuilds its children from the copies, so an operation has to change the copy first and
 * refresh the rows afterwards. Rows carry an id and a list position in item roles, which the
 * operations read back to find the element. Saving checks dealer ownership for the whole set of
 * edits before FormProfileSaver receives them with the picked images.
 */
#include "formprofileeditor.h"
#include "ui_formprofileeditor.h"

#include "appsession.h"
#include "filedescriptorscontroller.h"
#include "filesafety.h"
#include "formprofileeditormodel.h"
#include "formprofileitemeditdialog.h"
#include "formprofilesaver.h"
#include "formprofileslistdialog.h"
#include "lineeditdialog.h"
#include "profileelementdragrecord.h"
#include "profileimagepick.h"
#include "profileimages.h"
#include "prompt.h"
#include "usercachesettings.h"

#include <QContextMenuEvent>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QStandardItem>
#include <QToolBar>

#include <memory>

namespace {

using Roles = FormProfileEditorModel;

QVariant int64Value(qint64 value)
{
    return QVariant::fromValue<qint64>(value);
}

// The presence of a role, not its value, tells what kind of row this is: a profile row answers
// ProfileIdRole, a system group row GroupIdRole. An invalid index counts as having no role, so
// callers may pass the parent of a top-level row.
bool hasRole(const QModelIndex& index, int role)
{
    return index.isValid() && index.data(role).isValid();
}

// Joins ids for an SQL "in" list: 4 and 9 become "4,9". An empty list would leave empty brackets
// in the filter, so prefetch calls this only when it has collected at least one id.
QString idList(const QList<qint64>& ids)
{
    QStringList texts;
    texts.reserve(ids.size());
    for (const qint64 id : ids)
        texts.append(QString::number(id));
    return texts.join(QLatin1Char(','));
}

const QColor kOtherDealerColour(255, 0, 0);

// The first cell of an element row. It answers its text, tooltip, position, image path
// and id role from its own fields, so that a fill of many rows stores no item data one
// role at a time; other roles are the item's own.
class ElementNameItem : public QStandardItem
{
public:
    // The fields take precedence over stored item data, so setText or setData for these roles
    // would not change what the view shows. Assigning a field sends no change signal either; the
    // fields have to be filled before the row is appended to its parent.
    QVariant data(int role) const override
    {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return text;
        case Qt::ToolTipRole:
            // Without a tooltip of its own the item falls back to whatever was stored through
            // setToolTip.
            return toolTip.isEmpty() ? QStandardItem::data(role) : QVariant(toolTip);
        case Roles::PositionRole:
            return position;
        case Roles::ImagePathRole:
            // An empty path answers with an invalid variant, because hasRole tests validity: this
            // is what keeps the save image action disabled for a row without an image.
            return imagePath.isEmpty() ? QVariant() : QVariant(imagePath);
        default:
            break;
        }
        // A row answers for the one id role it was given, so a provider row has no valid
        // GroupIdRole or ProfileIdRole, and the kind tests in the editor can tell the rows apart.
        if (idRole != 0 && role == idRole)
            return QVariant::fromValue<qint64>(id);
        return QStandardItem::data(role);
    }

    QString text;
    QString toolTip;
    QString imagePath;
    int position = 0;
    int idRole = 0;  // the role of id: provider, group or profile id; 0 for none
    qint64 id = 0;
};

// The cached value of the key, read once with load when the cache lacks it.
template <typename T, typename Load>
const T& cachedValue(QHash<qint64, T>& cache, qint64 key, Load load)
{
    // The result of load is stored whatever it is, so a key that could not be read is not read
    // again. The returned reference should be used before the cache gets another key, since a
    // QHash may move its entries when it grows.
    auto found = cache.find(key);
    if (found == cache.end())
        found = cache.insert(key, load(key));
    return found.value();
}

}  // namespace

// The icons of the editors' actions live in this static library's resources.
static void initProfileEditorsResources()
{
    // Resources in a static library have to be registered explicitly, or the linker may leave them
    // out. The macro must not be expanded inside a namespace, which is why this function stands
    // outside the anonymous one.
    Q_INIT_RESOURCE(profileeditors);
}

// The order of the steps matters: the resources are registered before setupUi builds the actions
// that use them, the view gets its model before the tree is filled, and the profiles are loaded
// before the first profileById call.
FormProfileEditor::FormProfileEditor(SessionManager* sessionManager, qint64 editedProfileId, QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::FormProfileEditor)
    , session(sessionManager)
    , profileId(editedProfileId)
    , profilesLoader(nullptr)
    , providersLoader(nullptr)
    , model(new FormProfileEditorModel(this))
    , toolBar(new QToolBar(this))
    , contextMenu(new QMenu(this))
    , providerKindFormat(tr("provider: %1 %2"))
    , providerTipFormat(tr("Provider id = %1"))
    , groupKindFormat(tr("system group: %1"))
{
    initProfileEditorsResources();
    ui->setupUi(this);
    ui->lbProfileId->setText(QStringLiteral("Id: %1").arg(profileId));
    dealerId = AppSession::currentSession().dealerId();
    // A session dealer id of -1 is replaced by the last dealer kept in the user settings. The
    // result decides which profiles count as the operator's own.
    if (dealerId == -1)
        dealerId = UserCacheSettings().lastDealer().toLongLong();
    ui->tvEditorTree->installEventFilter(this);
    toolBar->setIconSize(QSize(16, 16));
    ui->toolBarLayout->addWidget(toolBar);
    ui->lbToolBarPlacement->hide();
    // The folder is kept with forward slashes and a separator at its end.
    iconsDir = QDir::fromNativeSeparators(ProfileImages::iconsDir() + QDir::separator());

    connect(model, &FormProfileEditorModel::message, this, &FormProfileEditor::showModelMessage);
    connect(model, &FormProfileEditorModel::moveOrInsertItem, this, &FormProfileEditor::moveOrInsertItem);
    connect(model, &FormProfileEditorModel::replaceItems, this, &FormProfileEditor::replaceItems);

    ui->providersView->reload();
    ui->providersView->setDragEnabled();
    ui->formProfilesView->setProfilesType(2);
    ui->formProfilesView->setDragEnabled();

    const QList<QAction*> actions{ui->actEditItem, ui->actRemoveItem, ui->actCreateSubprofile,
                                  ui->actCreateEmptyElement, ui->actSaveImage};
    for (QAction* action : actions) {
        // Nothing is selected yet, so the actions start disabled; treeSelectionChanged enables
        // those that suit the selected row. The menu and the toolbar share the same action
        // objects, so one change of state or text shows in both.
        action->setEnabled(false);
        contextMenu->addAction(action);
    }
    for (QAction* action : actions)
        toolBar->addAction(action);

    // setModel gives the view a new selection model, so the selection signal has to be connected
    // after this call. A connection made earlier would be tied to the selection model that was
    // replaced.
    ui->tvEditorTree->setModel(model);
    connect(ui->tvEditorTree->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &FormProfileEditor::treeSelectionChanged);
    ui->tvEditorTree->setDragEnabled(true);
    ui->tvEditorTree->setAcceptDrops(true);
    ui->tvEditorTree->setDropIndicatorShown(true);
    ui->tvEditorTree->setDragDropMode(QAbstractItemView::DragDrop);
    // Every row is as high as an element image (the root row says so), so that making a
    // row of a long profile current costs no measuring of the rows above it.
    ui->tvEditorTree->setUniformRowHeights(true);

    // Passing true keeps the removed elements in the loaded profiles. They have to stay in the
    // lists, because saving a list without them would lose their removal marks.
    profilesLoader.loadProfiles(true);
    ui->leProfileName->setText(profileById(profileId).name());
    showProfileImage();
    buildTree();
    updateChangeProfileLabel();
    setWindowState(windowState() | Qt::WindowMaximized);
}

FormProfileEditor::~FormProfileEditor()
{
    delete ui;
}

// The first call for an id reads the loader and keeps the result; later calls answer with the kept
// copy, unsaved edits included. The caller gets a value, so a change to it has no effect until
// storeProfile puts it back.
ProviderFormProfile FormProfileEditor::profileById(qint64 id)
{
    const auto found = profiles.constFind(id);
    if (found != profiles.constEnd())
        return found.value();
    const ProviderFormProfile profile = profilesLoader.getProfile(id);
    profiles.insert(id, profile);
    return profile;
}

// Gives direct access to the kept copy, so no storeProfile call is needed. The reference must not
// be used after something that may load another profile, such as filling rows with custom groups,
// because an insertion into profiles can move the entries.
ProviderFormProfile& FormProfileEditor::workingCopy(qint64 id)
{
    profileById(id);
    return profiles[id];
}

// The profile has no elements between this call and the matching setItems. The caller has to hand
// the list back before anything reads the profile, above all before its rows are rebuilt.
QList<ProviderFormProfileItem> FormProfileEditor::takeItems(ProviderFormProfile& profile)
{
    // The list leaves the profile, so that changing it copies no element.
    QList<ProviderFormProfileItem> items = profile.items();
    profile.setItems(QList<ProviderFormProfileItem>());
    return items;
}

// Replaces the kept copy under the profile's own id. The edited flag is left to the caller, and
// on_pbSave_clicked skips a profile that does not have it.
void FormProfileEditor::storeProfile(const ProviderFormProfile& profile)
{
    profiles.insert(profile.id(), profile);
}

QString FormProfileEditor::kindWord(const ProviderFormProfile& profile, const QString& groupWord,
                                    const QString& profileWord)
{
    // Options other than zero mark a custom group, and zero marks an ordinary profile. The image
    // controls and the change profile panel are chosen by the same test.
    return profile.options() != 0 ? groupWord : profileWord;
}

// Look-ups -----------------------------------------------------------------------------------

void FormProfileEditor::prefetch(const QList<ProviderFormProfileItem>& items)
{
    // Collects the ids that the caches lack and reads each kind with one request, so that filling
    // the rows does not query once per element. The seen sets drop duplicates: three elements of
    // provider 7 ask for it once. The lists keep the order in which ids were met.
    QList<qint64> providerIds, groupIds, imageIds;
    QSet<qint64> seenProviders, seenGroups, seenImages;
    const auto wantImage = [&](qint64 imgId) {
        if (imgId != 0 && !descriptorPaths.contains(imgId) && !seenImages.contains(imgId)) {
            seenImages.insert(imgId);
            imageIds.append(imgId);
        }
    };
    for (const ProviderFormProfileItem& item : items) {
        if (item.removed() != 0)
            continue;
        // An image file name takes precedence over an image id, as in itemImagePath, so the
        // descriptor is wanted only when the name is empty.
        if (item.imageFileName().isEmpty())
            wantImage(item.imgId());
        // Provider, system group and custom group are tested in the same order as in
        // fillProfileRows, so what is fetched matches the kind of row that will be made.
        if (item.providerId() > 0) {
            if (!providerCache.contains(item.providerId()) && !seenProviders.contains(item.providerId())) {
                seenProviders.insert(item.providerId());
                providerIds.append(item.providerId());
            }
        } else if (item.providerGroupId() > 0) {
            if (!groupCache.contains(item.providerGroupId())
                && !seenGroups.contains(item.providerGroupId())) {
                seenGroups.insert(item.providerGroupId());
                groupIds.append(item.providerGroupId());
            }
        } else if (item.subProfileId() > 0 && item.imageFileName().isEmpty() && item.imgId() == 0) {
            // An element that opens a custom group and has no image shows the group's image, so
            // the group is loaded here to learn whether its descriptor is needed too.
            const ProviderFormProfile group = profileById(item.subProfileId());
            if (group.imageFileName().isEmpty())
                wantImage(group.imgId());
        }
    }
    if (!providerIds.isEmpty()) {
        QHash<qint64, ProviderHeader> read;
        providersLoader.providerHeadersByIds(read, providerIds);
        // The loop runs over the requested ids, not over the answers, so an id that was not found
        // gets an empty header. Without that entry each row with this provider would start a
        // separate read through cachedProvider.
        for (const qint64 id : providerIds) {
            const auto found = read.constFind(id);
            providerCache.insert(id, found != read.constEnd() ? found.value() : ProviderHeader());
        }
    }
    if (!groupIds.isEmpty()) {
        QMap<qint64, ProvidersGroup> read;
        providersLoader.providerGroupssByFilter(read, QStringLiteral("id in (%1)").arg(idList(groupIds)));
        for (const qint64 id : groupIds)
            groupCache.insert(id, read.value(id, ProvidersGroup()));
    }
    if (!imageIds.isEmpty()) {
        FileDescriptorsController descriptors(nullptr);
        QList<BoxFileDescriptor> read;
        descriptors.load(QStringLiteral("id in (%1)").arg(idList(imageIds)), read);
        // Every requested id first gets an empty path and the descriptors found then overwrite it.
        // If 5 and 8 are asked for and only 8 exists, 5 stays cached as having no file and is not
        // looked up again.
        for (const qint64 id : imageIds)
            descriptorPaths.insert(id, QString());
        for (const BoxFileDescriptor& descriptor : read) {
            if (descriptor.id() != 0)
                descriptorPaths.insert(descriptor.id(), descriptor.filePath());
        }
    }
}

const ProviderHeader& FormProfileEditor::cachedProvider(qint64 id)
{
    // Covers a provider that prefetch has not read. Only the header fields are copied from the
    // full record, and a failed read leaves an empty header in the cache.
    return cachedValue(providerCache, id, [this](qint64 key) {
        Provider provider;
        ProviderHeader header;
        if (providersLoader.providerById(provider, key, true)) {
            header.id = provider.id();
            header.groupId = provider.groupId();
            header.name = provider.name();
            header.imageFileName = provider.imageFileName();
        }
        return header;
    });
}

const ProvidersGroup& FormProfileEditor::cachedGroup(qint64 id)
{
    // The group is cached as the loader leaves it, without a look at the result of the read, so a
    // missing group is asked for once.
    return cachedValue(groupCache, id, [this](qint64 key) {
        ProvidersGroup group;
        providersLoader.providerGroupById(group, key, true);
        return group;
    });
}

const QString& FormProfileEditor::descriptorPath(qint64 imgId)
{
    return cachedValue(descriptorPaths, imgId,
                       [](qint64 key) { return ProfileImages::descriptorFilePath(key); });
}

QIcon FormProfileEditor::cachedIcon(const QString& path)
{
    // Elements that share an image path share one icon. The cache is keyed by path alone and would
    // go on showing the old picture after a file is replaced, so saving clears it when images
    // changed.
    auto found = iconCache.find(path);
    if (found == iconCache.end())
        found = iconCache.insert(path, QIcon(path));
    return found.value();
}

QString FormProfileEditor::iconPath(const QString& name)
{
    // The folder object is made on first use and dropped after a save that changed images. Callers
    // should come through here rather than keep a pointer to it, which such a save would leave
    // dangling.
    if (!iconFolder)
        iconFolder = std::make_unique<ProfileImages::IconFolder>(iconsDir);
    return iconFolder->path(name);
}

// The first source that is set wins: the element's file name, then its image id, then the image of
// its custom group or provider. An empty result means that the row shows no image. The choice has
// to agree with prefetch, otherwise paths would be looked up one at a time.
QString FormProfileEditor::itemImagePath(const ProviderFormProfileItem& item)
{
    if (!item.imageFileName().isEmpty())
        return iconPath(item.imageFileName());
    if (item.imgId() != 0)
        return descriptorPath(item.imgId());
    if (item.providerId() <= 0) {
        if (item.subProfileId() <= 0)
            return QString();
        // The custom group follows the same order, file name before image id. The group comes from
        // the kept copies, so an image removed from it but not yet saved is already gone here.
        const ProviderFormProfile group = profileById(item.subProfileId());
        if (!group.imageFileName().isEmpty())
            return iconPath(group.imageFileName());
        return group.imgId() != 0 ? descriptorPath(group.imgId()) : QString();
    }
    const ProviderHeader& provider = cachedProvider(item.providerId());
    if (provider.imageFileName.isEmpty())
        return QString();
    // Provider image names are kept without an extension, unlike those of elements and groups: a
    // provider image name of "sport" is looked up as "sport.png".
    return iconPath(provider.imageFileName + QStringLiteral(".png"));
}

// The tree -----------------------------------------------------------------------------------

void FormProfileEditor::buildTree()
{
    // Clearing removes the header labels as well, so they are set again on each build.
    model->clear();
    model->setHorizontalHeaderLabels({tr("Profile structure"), tr("Image"), tr("Type")});
    const ProviderFormProfile profile = profileById(profileId);
    setWindowTitle(
        tr("Edit %1 '%2'").arg(kindWord(profile, tr("user group"), tr("profile")), profile.name()));
    auto* name = new QStandardItem(profile.name().isEmpty() ? tr("unnamed") : profile.name());
    // This role makes the root a profile row like any custom group below it. Expanding it,
    // creating elements in it and removing its children then go through the same code as for
    // nested groups.
    name->setData(int64Value(profileId), Roles::ProfileIdRole);
    if (ownDealer(profile)) {
        name->setToolTip(tr("Profile id=%1, dealer id=%2").arg(profile.id()).arg(profile.dealerId()));
    } else {
        name->setBackground(kOtherDealerColour);
        name->setToolTip(
            tr("Custom group id=%1 This profile owned by dealer id=%2. You cant use this group in "
               "your profiles. If it need make copy of this group on sever")
                .arg(profile.id())
                .arg(profile.dealerId()));
    }
    // With uniform row heights the view takes the height from the first row, so this hint sets it
    // for the whole tree. An icon height of 32 gives rows 36 pixels high.
    name->setSizeHint(QSize(0, ui->tvEditorTree->iconSize().height() + 4));
    // The placeholder child gives the row something to expand. The expansion at the end of this
    // method throws it away and puts the real elements in its place.
    name->appendRow(new QStandardItem(QStringLiteral("NULL")));
    auto* kind = new QStandardItem(tr("editing %1").arg(kindWord(profile, tr("user group"), tr("profilll"))));
    model->appendRow({name, new QStandardItem, kind});
    ui->tvEditorTree->expand(name->index());
}

// Besides answering the view's signal, this is the refresh used by the editing methods, which call
// it directly after changing a copy. Child indexes of the row do not survive the call; the index
// of the row itself does, because only its children are replaced.
void FormProfileEditor::on_tvEditorTree_expanded(QModelIndex index)
{
    // Children hang on the cell of column 0, so the index is moved there first. The item is null
    // for an invalid index, and nothing is done then.
    QStandardItem* item = model->itemFromIndex(index.sibling(index.row(), 0));
    if (!item)
        return;
    // Drops the placeholder or the rows of an earlier expansion. Without this a second expansion
    // would append the same elements again, and edits made since would show beside the old rows.
    item->setRowCount(0);
    if (!hasRole(index, Roles::GroupIdRole)) {
        if (hasRole(index, Roles::ProfileIdRole))
            fillProfileRows(profileById(index.data(Roles::ProfileIdRole).toLongLong()).items(), item);
        return;
    }
    QMap<qint64, Provider> providers;
    // The members of a system group are read anew on each expansion. Their rows carry a provider
    // id but no position, and their parent is not a profile row, so the element actions do not
    // apply to them.
    providersLoader.providersByFilter(
        providers, QStringLiteral(" p.groupId=%1").arg(index.data(Roles::GroupIdRole).toLongLong()));
    int row = 0;
    for (auto it = providers.cbegin(); it != providers.cend(); ++it, ++row) {
        auto* name = new QStandardItem(it->name());
        name->setData(int64Value(it->id()), Roles::ProviderIdRole);
        item->setChild(row, 0, name);
        item->setChild(row, 1, new QStandardItem);
        item->setChild(row, 2, new QStandardItem(tr("provider: %1 %2").arg(it->id()).arg(it->name())));
    }
}

const FormProfileEditor::RowTexts& FormProfileEditor::providerTexts(qint64 providerId)
{
    // Name, tooltip, kind text, image path and icon are worked out once per provider and shared by
    // its rows. A saved image change clears this cache, because it holds paths and icons from the
    // icons folder.
    auto found = providerRowTexts.find(providerId);
    if (found == providerRowTexts.end()) {
        const ProviderHeader& provider = cachedProvider(providerId);
        RowTexts texts;
        texts.name = provider.name;
        const QString id = QString::number(provider.id);
        texts.tooltip = providerTipFormat.arg(QString::number(providerId));
        texts.kind = providerKindFormat.arg(id, provider.name);
        if (!provider.imageFileName.isEmpty())
            texts.imagePath = iconPath(provider.imageFileName + QStringLiteral(".png"));
        if (!texts.imagePath.isEmpty())
            texts.icon = cachedIcon(texts.imagePath);
        found = providerRowTexts.insert(providerId, texts);
    }
    return found.value();
}

const FormProfileEditor::RowTexts& FormProfileEditor::groupTexts(qint64 groupId)
{
    // Unlike the provider texts these hold no image, so they can stay when the icons folder
    // changes.
    auto found = groupRowTexts.find(groupId);
    if (found == groupRowTexts.end()) {
        const ProvidersGroup& group = cachedGroup(groupId);
        RowTexts texts;
        texts.name = group.name();
        texts.kind = groupKindFormat.arg(group.name());
        found = groupRowTexts.insert(groupId, texts);
    }
    return found.value();
}

void FormProfileEditor::fillProfileRows(const QList<ProviderFormProfileItem>& items, QStandardItem* parent)
{
    // Has to come before the loop: the look-ups made for the rows below then find their headers,
    // groups and image paths in the caches.
    prefetch(items);
    // Translated once per fill and not once per row, as this method is written for long profiles.
    const QString subKind = tr("user grouppa: %1 %2");
    const QString ownGroupTip = tr("Custom group id=%1, dealer id=%2");
    const QString emptyText = tr("empty");
    const QString undefinedText = tr("undefined");
    const QString otherGroupTip
        = tr("Custom group id=%1 This group owned by dealer id=%2. You cant use this group "
             "in your profiles. If it need make copy of this group on sever");
    int position = -1;
    for (const ProviderFormProfileItem& item : items) {
        // Counts removed elements too, so the stored position is the index in the profile's list
        // and not the row number. For a list of A, a removed B and C, the tree shows C in row 1
        // while its position is 2.
        ++position;
        if (item.removed() != 0)
            continue;
        auto* name = new ElementNameItem;
        auto* image = new QStandardItem;
        auto* kind = new QStandardItem;
        // A provider without an image of its own shows the provider's image (and icon,
        // made once per provider).
        const RowTexts* providerRow = item.providerId() > 0 ? &providerTexts(item.providerId()) : nullptr;
        const bool ownImage = !item.imageFileName().isEmpty() || item.imgId() != 0;
        // A provider element without an image of its own reuses the shared path and icon. With a
        // file name or image id of its own it goes through itemImagePath, which tries the
        // element's image first.
        if (providerRow && !ownImage) {
            if (!providerRow->imagePath.isEmpty()) {
                image->setIcon(providerRow->icon);
                name->imagePath = providerRow->imagePath;
            }
        } else {
            name->imagePath = itemImagePath(item);
            if (!name->imagePath.isEmpty())
                image->setIcon(cachedIcon(name->imagePath));
        }
        name->position = position;
        const QString title = item.title();
        if (providerRow) {
            name->idRole = Roles::ProviderIdRole;
            name->id = item.providerId();
            // A title set on the element takes precedence over the provider's name; the groups
            // below do the same with theirs.
            name->text = title.isEmpty() ? providerRow->name : title;
            name->toolTip = providerRow->tooltip;
            kind->setText(providerRow->kind);
        } else if (item.providerGroupId() > 0) {
            const RowTexts& texts = groupTexts(item.providerGroupId());
            name->idRole = Roles::GroupIdRole;
            name->id = item.providerGroupId();
            name->text = title.isEmpty() ? texts.name : title;
            // The empty child makes the row expandable, and the group's members are read only when
            // the operator opens it.
            name->appendRow(new QStandardItem);
            kind->setText(texts.kind);
        } else if (item.subProfileId() > 0) {
            const ProviderFormProfile group = profileById(item.subProfileId());
            name->idRole = Roles::ProfileIdRole;
            name->id = item.subProfileId();
            name->text = title.isEmpty() ? group.name() : title;
            // A group of another dealer is still listed and can be opened, but it is coloured and
            // its tooltip says that it cannot be used. The refusal itself comes on saving.
            if (ownDealer(group)) {
                name->toolTip = ownGroupTip.arg(group.id()).arg(group.dealerId());
            } else {
                name->setBackground(kOtherDealerColour);
                name->toolTip = otherGroupTip.arg(group.id()).arg(group.dealerId());
            }
            // Nested groups are filled on expansion as well, so building one level does not build
            // the levels under it.
            name->appendRow(new QStandardItem);
            kind->setText(subKind.arg(group.id()).arg(group.name()));
        } else {
            name->text = emptyText;
            kind->setText(undefinedText);
        }
        // Appended last, when the name item's fields are complete, because the view may ask for
        // the data as soon as the row is in the model.
        parent->appendRow({name, image, kind});
    }
}

void FormProfileEditor::showProfileImage()
{
    const ProviderFormProfile profile = profileById(profileId);
    // Only custom groups have an image to show or change, so for an ordinary profile the controls
    // are hidden and the rest is skipped.
    if (profile.options() == 0) {
        ui->tbProfileImage->hide();
        ui->pbChangeImage->hide();
        ui->pbDeleteImage->hide();
        ui->lbImageCaption->hide();
        return;
    }
    bool imageSet = false;
    if (!profile.imageFileName().isEmpty()) {
        ui->tbProfileImage->setIcon(QIcon(ProfileImages::iconPath(iconsDir, profile.imageFileName())));
        imageSet = true;
    } else if (profile.imgId() != 0) {
        const QString path = descriptorPath(profile.imgId());
        if (!path.isEmpty()) {
            ui->tbProfileImage->setIcon(QIcon(path));
            imageSet = true;
        }
    } else {
        ui->tbProfileImage->hide();
    }
    if (imageSet)
        ui->tbProfileImage->show();
    // The delete button follows the image actually found: an image id whose descriptor has no path
    // counts as no image.
    ui->pbDeleteImage->setVisible(imageSet);
}

void FormProfileEditor::updateChangeProfileLabel()
{
    const ProviderFormProfile profile = profileById(profileId);
    if (profile.options() != 0) {
        ui->wgtChangeFormProfile->hide();
        return;
    }
    // Zero and negative ids both mean that no profile is chosen; resetting the choice stores -1.
    if (profile.changeProfileId() <= 0) {
        ui->lbChangeFormProfile->setText(tr("Change form profile: No selected"));
        return;
    }
    // Read straight from the loader and not through profileById, so a profile that is only named
    // in the label does not join the kept copies.
    const ProviderFormProfile change = profilesLoader.getProfile(profile.changeProfileId());
    ui->lbChangeFormProfile->setText(tr("Change form profile: #%1 %2").arg(change.id()).arg(change.name()));
}

// Gives the selected row through its first column, where the roles are stored, or an invalid index
// when nothing or more than one row is selected. Three selected cells of row 2 give column 0 of
// row 2; cells of rows 2 and 3 give nothing.
QModelIndex FormProfileEditor::selectedRow() const
{
    const QModelIndexList selected = ui->tvEditorTree->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return QModelIndex();
    const QModelIndex first = selected.first();
    for (const QModelIndex& index : selected) {
        if (index.parent() != first.parent() || index.row() != first.row())
            return QModelIndex();
    }
    return first.sibling(first.row(), 0);
}

void FormProfileEditor::treeSelectionChanged(QItemSelection sel1, QItemSelection sel2)
{
    // The two arguments describe only the change, while the states depend on the whole selection,
    // so that is read from the selection model.
    Q_UNUSED(sel1)
    Q_UNUSED(sel2)
    for (QAction* action : {ui->actEditItem, ui->actRemoveItem, ui->actCreateSubprofile,
                            ui->actCreateEmptyElement, ui->actSaveImage})
        action->setEnabled(false);
    const QModelIndex row = selectedRow();
    if (row.isValid()) {
        ui->actSaveImage->setEnabled(hasRole(row, Roles::ImagePathRole));
        const QModelIndex parent = row.parent();
        // An element is a row directly under a profile or custom group. The root has no parent,
        // and the members of a system group have a parent without a profile id, so neither can be
        // edited.
        const bool element = parent.isValid() && hasRole(parent, Roles::ProfileIdRole);
        ui->actEditItem->setEnabled(element);
        const auto setText = [](QAction* action, const QString& text) {
            action->setEnabled(true);
            action->setToolTip(ProfileImages::plainText(text));
            action->setText(text);
        };
        // This test comes first because a nested custom group is both an element and a profile
        // row. With it selected, the new element goes into the group and not beside it. Any other
        // element offers its own position in the parent. createTarget makes the same choice when
        // the action runs.
        if (hasRole(row, Roles::ProfileIdRole)) {
            const ProviderFormProfile target = profileById(row.data(Roles::ProfileIdRole).toLongLong());
            setText(ui->actCreateSubprofile, createQuestion(true, row, target));
            setText(ui->actCreateEmptyElement, createQuestion(false, row, target));
        } else if (element) {
            const ProviderFormProfile target = profileById(parent.data(Roles::ProfileIdRole).toLongLong());
            setText(ui->actCreateSubprofile, createQuestion(true, row, target));
            setText(ui->actCreateEmptyElement, createQuestion(false, row, target));
        }
    }
    const QModelIndexList selected = ui->tvEditorTree->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return;
    // Removal works on several rows, unlike the actions above, but one selected row that is not an
    // element of a profile disables it for the whole selection. Only column 0 is tested, so a row
    // counts once.
    bool removable = true;
    for (const QModelIndex& index : selected) {
        if (index.column() != 0)
            continue;
        const QModelIndex parent = index.parent();
        if (!parent.isValid() || !hasRole(parent, Roles::ProfileIdRole)) {
            removable = false;
            break;
        }
    }
    ui->actRemoveItem->setEnabled(removable);
}

// The same text serves as the action's caption and as the question asked before the change, so
// both name the same target. A selected profile row gives the wording for adding into it, another
// row the wording for its position.
QString FormProfileEditor::createQuestion(bool group, const QModelIndex& selected,
                                          const ProviderFormProfile& target) const
{
    if (hasRole(selected, Roles::ProfileIdRole)) {
        return group ? tr("Create new user group and add it into %1 '%2'")
                           .arg(kindWord(target, tr("user grouppy"), tr("profilll")), target.name())
                     : tr("Create new empty element into %1 '%2'")
                           .arg(kindWord(target, tr("user groupee"), tr("profille")), target.name());
    }
    const QString word = kindWord(target, tr("user groupi"), tr("profilya"));
    return group ? tr("Create new user group and add it in this position of %1 '%2'").arg(word, target.name())
                 : tr("Create new empty element in this position of %1 '%2'").arg(word, target.name());
}

bool FormProfileEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->tvEditorTree && event->type() == QEvent::ContextMenu) {
        showContextMenu(static_cast<QContextMenuEvent*>(event));
        return true;
    }
    return watched->eventFilter(watched, event);
}

void FormProfileEditor::showContextMenu(QContextMenuEvent* event)
{
    // The menu opens at the first enabled action found. When all are disabled nothing opens, so
    // the operator does not get a menu with no usable entry.
    for (QAction* action : contextMenu->actions()) {
        if (action->isEnabled()) {
            contextMenu->exec(event->globalPos());
            return;
        }
    }
}

void FormProfileEditor::showModelMessage(QString msg)
{
    Prompt::information(this, tr("Warning"), msg, QMessageBox::Ok);
}

// Header and saving ----------------------------------------------------------------------------

void FormProfileEditor::on_leProfileName_editingFinished()
{
    // The new name goes into the kept copy only; storage gets it when the operator saves.
    ProviderFormProfile profile = profileById(profileId);
    profile.setEdited(1);
    profile.setName(ui->leProfileName->text());
    storeProfile(profile);
}

void FormProfileEditor::on_pbChangeImage_clicked()
{
    const QString picked = ProfileImagePick::pick(this, nullptr, tr("Browse image"),
                                                  tr("PNG files") + QStringLiteral("(*.png)"));
    // A cancelled second choice keeps the first one, which the button still shows.
    if (picked.isEmpty())
        return;
    // Only the path of the picked file is remembered, and the file is handed to the saver later.
    // The profile is marked as edited below because the pick alone changes none of its fields, and
    // an unmarked profile would not be saved.
    newImageFile = picked;
    ui->tbProfileImage->setIcon(QIcon(newImageFile));
    ui->tbProfileImage->show();
    ProviderFormProfile profile = profileById(profileId);
    profile.setEdited(1);
    storeProfile(profile);
}

void FormProfileEditor::on_pbDeleteImage_clicked()
{
    ProviderFormProfile profile = profileById(profileId);
    // The name, hash and id are cleared together, since a name or an id left behind would still be
    // shown as the image.
    profile.setImageFileName(QString());
    profile.setImageHash(QString());
    profile.setImgId(0);
    profile.setEdited(1);
    storeProfile(profile);
    // Removing the image also drops an image picked and not yet saved.
    newImageFile.clear();
    // Called after the copy is stored and the pick dropped, because it reads the image state back
    // from the kept copy.
    showProfileImage();
}

void FormProfileEditor::on_tbSelectChangeFormProfile_clicked()
{
    FormProfilesListDialog dialog(session, true, this);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedProfileId() <= 0)
        return;
    const ProviderFormProfile chosen = profilesLoader.getProfile(dialog.selectedProfileId());
    // A profile with a temporary id has not been sent to the server yet, and such a profile is
    // refused as a target. The test comes before the edited profile is touched, so a refusal
    // changes nothing.
    if (!chosen.tempId().isEmpty()) {
        Prompt::warning(
            this, tr("Warning"),
            tr("You select profile for change, wich no sent to server(new profile). Sent profiles and "
               "when select profile for change"),
            QMessageBox::Ok);
        return;
    }
    ProviderFormProfile profile = profileById(profileId);
    profile.setChangeProfileId(chosen.id());
    profile.setEdited(1);
    storeProfile(profile);
    updateChangeProfileLabel();
}

void FormProfileEditor::on_tbResetChangeFormProfile_clicked()
{
    if (Prompt::question(this, tr("Confirm"),
                         tr("Reset change form profile. For use change be used root profile"),
                         QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    ProviderFormProfile profile = profileById(profileId);
    // The label shows an id of -1 as no selection.
    profile.setChangeProfileId(-1);
    profile.setEdited(1);
    storeProfile(profile);
    updateChangeProfileLabel();
}

void FormProfileEditor::on_pbSave_clicked()
{
    // Every edited profile and every custom group its elements open is checked before
    // anything is written.
    QList<ProviderFormProfile> edited;
    // The edited profiles are copied into a list before the checks, because the checks load custom
    // groups through profileById. That can insert into profiles, which must not happen while it is
    // being iterated.
    for (auto it = profiles.cbegin(); it != profiles.cend(); ++it) {
        if (it->edited() != 0 && it->id() != 0)
            edited.append(it.value());
    }
    for (const ProviderFormProfile& profile : edited) {
        if (!ownDealer(profile)) {
            Prompt::warning(this, tr("Warning"),

                            tr("%1 %2 owned dealer %3 and dinied to edit")
                                .arg(kindWord(profile, tr("Custom group"), tr("Profile")), profile.name())
                                .arg(profile.dealerId()),
                            QMessageBox::Ok);
            return;
        }
        for (const ProviderFormProfileItem& item : profile.items()) {
            if (item.subProfileId() <= 0)
                continue;
            // A group that was never opened in the tree is loaded here, so its dealer is checked
            // even when the operator did not look at it.
            const ProviderFormProfile group = profileById(item.subProfileId());
            if (!ownDealer(group)) {
                Prompt::warning(this, tr("Warning"),

                                tr("%1 %2 owned dealer %3 and cant' be included in your profile")
                                    .arg(kindWord(group, tr("Custom group"), tr("Profile")), group.name())
                                    .arg(group.dealerId()),
                                QMessageBox::Ok);
                return;
            }
        }
    }
    if (edited.isEmpty()) {
        Prompt::information(this, tr("Warning"), tr("No changed profiles for saving"), QMessageBox::Ok);
        return;
    }

    FormProfileSaver::Edits edits;
    edits.profiles = edited;
    // The shown name is passed along with the profiles, so the saver gets the text as it stands in
    // the edit field.
    edits.shownId = profileId;
    edits.shownName = ui->leProfileName->text();
    // Only custom groups have an image: a root profile's pick is never written.
    if (profileById(profileId).options() != 0)
        edits.pickedImage = newImageFile;
    // Files picked for elements, keyed by the image name the element will have.
    edits.elementImages = pendingItemImages;
    FormProfileSaver saver(profilesLoader, ProfileImages::iconsDir());
    // On failure the copies and the picked files stay as they are, so the operator can save again
    // without repeating the edits.
    if (!saver.save(edits)) {
        Prompt::warning(this, tr("Error"), saver.errorString(), QMessageBox::Ok);
        return;
    }
    // The kept copies are replaced by what the saver returns, so that further edits start from the
    // saved state.
    for (const ProviderFormProfile& profile : saver.savedProfiles())
        storeProfile(profile);
    // The icons folder changed: its files are looked at anew.
    if (saver.imagesChanged()) {
        // Paths, icons and the provider row texts built from them go together; clearing only some
        // would mix old pictures with new ones. The descriptor paths stay, as they do not come
        // from this folder.
        iconFolder.reset();
        iconCache.clear();
        providerRowTexts.clear();
    }
    // A failed image does not undo the save: its message is shown first and the count of saved
    // profiles still follows.
    if (!saver.imageErrors().isEmpty())
        Prompt::warning(this, tr("Error"), saver.imageErrors().join(QLatin1Char('\n')), QMessageBox::Ok);
    Prompt::information(this, tr("Saved"), tr("profiles and groups saved %1").arg(edited.size()),
                        QMessageBox::Ok);
    saved = true;
}

// Element operations ---------------------------------------------------------------------------

ProviderFormProfileItem FormProfileEditor::newElement(qint64 ownerId)
{
    // The non-empty local uid marks an element that the server does not know. Removing and
    // replacing rely on it: an element with a local uid is simply dropped, while one without is
    // kept and marked removed. An element created without it would be treated as a server element.
    ProviderFormProfileItem element;
    element.setProfileId(ownerId);
    element.setEdited(1);
    element.setLocalUid(ProfileImages::newLocalUid());
    return element;
}

// Rebuilding discards the old child indexes, so the current row is looked up afterwards by its
// number. A row outside the new range gives an invalid index and leaves no row current.
void FormProfileEditor::rebuildRows(const QModelIndex& index, int currentRow)
{
    on_tvEditorTree_expanded(index);
    ui->tvEditorTree->setCurrentIndex(model->index(currentRow, 0, index));
}

// Turns the selection into the profile to change, the row to refresh and the place in the list. A
// position of -1 means the end. It returns false when no single row is selected or no target with
// a positive id was found, and the callers then stop without asking.
bool FormProfileEditor::createTarget(ProviderFormProfile& target, QModelIndex& rebuild, int& position)
{
    const QModelIndex row = selectedRow();
    if (!row.isValid())
        return false;
    if (hasRole(row, Roles::ProfileIdRole)) {
        target = profileById(row.data(Roles::ProfileIdRole).toLongLong());
        rebuild = row;
        position = -1;
    } else if (row.parent().isValid() && hasRole(row.parent(), Roles::ProfileIdRole)) {
        target = profileById(row.parent().data(Roles::ProfileIdRole).toLongLong());
        rebuild = row.parent();
        position = row.data(Roles::PositionRole).toInt();
    }
    return target.id() > 0;
}

void FormProfileEditor::placeElement(qint64 targetId, ProviderFormProfileItem element, int position,
                                     const QModelIndex& rebuild)
{
    ProviderFormProfile target = profileById(targetId);
    QList<ProviderFormProfileItem> items = target.items();
    // A position outside the list appends the element, and position is then set to where it landed
    // so that the row can be made current.
    if (position < 0 || position >= items.size()) {
        items.append(element);
        position = items.size() - 1;
    } else if (items.at(position).localUid().isEmpty()) {
        // A server element keeps its place, marked removed, and the new one follows it.
        items[position].setRemoved(1);
        items[position].setEdited(1);
        // For a server element A and a B after it, placing N at position 0 gives A marked removed,
        // N, B. The fill skips A, so N appears where A was shown. The local case below overwrites
        // the element, since no removal has to be reported.
        items.insert(position + 1, element);
    } else {
        items[position] = element;
    }
    target.setItems(items);
    target.setEdited(1);
    storeProfile(target);
    on_tvEditorTree_expanded(rebuild);
    const QModelIndex current = model->index(position, 0, rebuild);
    if (current.isValid())
        ui->tvEditorTree->setCurrentIndex(current);
}

void FormProfileEditor::on_actCreateEmptyElement_triggered()
{
    ProviderFormProfile target;
    QModelIndex rebuild;
    int position = -1;
    if (!createTarget(target, rebuild, position))
        return;
    if (Prompt::question(this, tr("Confirm"), createQuestion(false, selectedRow(), target),
                         QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // The element is given its owner's id here, while its place is decided in placeElement.
    placeElement(target.id(), newElement(target.id()), position, rebuild);
}

void FormProfileEditor::on_actCreateSubprofile_triggered()
{
    ProviderFormProfile target;
    QModelIndex rebuild;
    int position = -1;
    if (!createTarget(target, rebuild, position))
        return;
    if (Prompt::question(this, tr("Confirm"), createQuestion(true, selectedRow(), target),
                         QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return;
    LineEditDialog dialog(tr("Input name of new user group"), tr("New group"), nullptr);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString name = dialog.text();
    if (name.isEmpty()) {
        Prompt::warning(this, tr("Warning"), tr("Group name can't be empty"), QMessageBox::Ok);
        return;
    }
    ProviderFormProfile group;
    // The temporary id marks the group as not sent, which also bars it from being chosen as a
    // change profile. The options value of 1 makes it a custom group and not an ordinary profile.
    group.setTempId(ProfileImages::newLocalUid());
    group.setOptions(1);
    group.setName(name);
    group.setEdited(1);
    // The group is written to the local database at once, unlike the element that will open it,
    // because the element needs the new id. The element itself waits for Save in the kept copy of
    // its profile.
    const qint64 newId = profilesLoader.createProfile(group);
    if (newId <= 0) {
        const QString reason = profilesLoader.errorString().isEmpty()
            ? tr("The new user group could not be written to the local database")
            : profilesLoader.errorString();
        qWarning().noquote() << "Creating a user group failed:" << reason;
        Prompt::warning(this, tr("Error"), reason, QMessageBox::Ok);
        return;
    }
    // With the removed elements: a profile first touched after this keeps them, so that
    // its removals still reach the server.
    profilesLoader.loadProfiles(true);
    // The loader is read again first, so that the new group can be found by its id when the rows
    // are filled. The kept copies are separate from the loader and hold their unsaved edits
    // through this.
    ui->formProfilesView->reload();
    ProviderFormProfileItem element = newElement(target.id());
    element.setSubProfileId(newId);
    element.setTitle(name);
    placeElement(target.id(), element, position, rebuild);
}

void FormProfileEditor::on_actRemoveItem_triggered()
{
    if (Prompt::question(this, tr("Confirm"), tr("Remove selected elements"),
                         QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // Persistent indexes are needed because refreshing one parent deletes the rows below it, which
    // may include another parent of the selection. Such an index then turns invalid, while a plain
    // one would point at a row that is gone.
    QList<QPersistentModelIndex> parents;
    QMap<qint64, QSet<int>> positions;
    for (const QModelIndex& index : ui->tvEditorTree->selectionModel()->selectedIndexes()) {
        const QModelIndex parent = index.parent();
        if (index.column() != 0 || !parent.isValid() || !hasRole(parent, Roles::ProfileIdRole))
            continue;
        if (!parents.contains(QPersistentModelIndex(parent)))
            parents.append(QPersistentModelIndex(parent));
        // The positions are gathered for each profile before anything changes, since both the tree
        // rows and the list indexes shift during removal. They form a set, so a group shown twice
        // in the tree has an element removed once.
        positions[parent.data(Roles::ProfileIdRole).toLongLong()].insert(
            index.data(Roles::PositionRole).toInt());
    }
    for (auto it = positions.cbegin(); it != positions.cend(); ++it) {
        ProviderFormProfile profile = profileById(it.key());
        QList<ProviderFormProfileItem> kept;
        const QList<ProviderFormProfileItem> items = profile.items();
        // Positions are compared with the untouched list while the result is built beside it.
        // Removing positions 0 and 2 from a server A, B and a local C gives A marked removed and
        // B; C disappears because the server never had it.
        for (int k = 0; k < items.size(); ++k) {
            ProviderFormProfileItem item = items.at(k);
            if (it->contains(k)) {
                // A server element stays, marked, so that the removal reaches the server.
                if (!item.localUid().isEmpty())
                    continue;
                item.setRemoved(1);
                item.setEdited(1);
            }
            kept.append(item);
        }
        profile.setItems(kept);
        profile.setEdited(1);
        storeProfile(profile);
    }
    for (const QPersistentModelIndex& parent : parents) {
        // A parent that vanished with the refresh of a row above it needs no refresh of its own;
        // it is filled again when it is next expanded.
        if (!parent.isValid())
            continue;
        on_tvEditorTree_expanded(parent);
        ui->tvEditorTree->setCurrentIndex(parent);
    }
}

void FormProfileEditor::on_tvEditorTree_doubleClicked(QModelIndex)
{
    // The double-clicked row is the selected one by then, so the edit action takes it from the
    // selection.
    on_actEditItem_triggered();
}

void FormProfileEditor::on_actEditItem_triggered()
{
    const QModelIndex row = selectedRow();
    if (!row.isValid() || !row.parent().isValid())
        return;
    const QModelIndex parent = row.parent();
    // The members of a system group get an explanation, while other rows that are not elements are
    // ignored silently.
    if (hasRole(parent, Roles::GroupIdRole)) {
        Prompt::information(this, tr("Warning"), tr("Can't edit system group item"), QMessageBox::Ok);
        return;
    }
    if (!hasRole(parent, Roles::ProfileIdRole))
        return;
    ProviderFormProfile profile = profileById(parent.data(Roles::ProfileIdRole).toLongLong());
    // The position role is used because row numbers leave out removed elements; the bounds test
    // guards against a position that no longer fits the list.
    const int k = row.data(Roles::PositionRole).toInt();
    QList<ProviderFormProfileItem> items = profile.items();
    if (k < 0 || k >= items.size())
        return;
    FormProfileItemEditDialog dialog(items.at(k), nullptr);
    if (dialog.exec() != QDialog::Accepted)
        return;
    profile.setEdited(1);
    items[k] = dialog.item();
    // The edited element is stored in the list first, so the key is the image name set in the
    // dialog. A second pick under the same name replaces the earlier file.
    if (!dialog.pickedImageFile().isEmpty())
        pendingItemImages.insert(items.at(k).imageFileName(), dialog.pickedImageFile());
    profile.setItems(items);
    storeProfile(profile);
    rebuildRows(parent, k);
}

void FormProfileEditor::on_actSaveImage_triggered()
{
    const QModelIndex row = selectedRow();
    if (!row.isValid() || !hasRole(row, Roles::ImagePathRole))
        return;
    QString target = Prompt::saveFileName(this, tr("Save File"),
                                          UserCacheSettings().lastUserSelectThemeImagesDialogDir(),
                                          tr("Images (*.png)"));
    if (target.isEmpty())
        return;
    UserCacheSettings().setLastUserSelectThemeImagesDialogDir(QFileInfo(target).absolutePath());
    // A name typed without the extension gets it, so "photo" is written as "photo.png".
    if (!target.toLower().contains(QLatin1String(".png")))
        target += QStringLiteral(".png");
    // The file dialog confirmed the name: an existing file is replaced.
    const QString source = row.data(Roles::ImagePathRole).toString();
    QFile file(source);
    QString error;
    if (!file.open(QIODevice::ReadOnly)) {
        error
            = tr("The image %1 cannot be read: %2").arg(QDir::toNativeSeparators(source), file.errorString());
    } else {
        const QByteArray bytes = file.readAll();
        // The image is read whole before the target is written, and an error in either step ends
        // in the same message below.
        FileSafety::writeFileAtomic(target, bytes, &error);
    }
    if (!error.isEmpty()) {
        qWarning().noquote() << error;
        Prompt::warning(this, tr("Error"), error, QMessageBox::Ok);
    }
}

// Handles a drop in the tree, with the dragged element described by record. An invalid index means
// a drop outside the rows, which appends to the edited profile. Otherwise the element takes over
// the place at row when move is set, and is inserted before row when it is not. The tree is
// refreshed only after the list is back in the profile.
void FormProfileEditor::moveOrInsertItem(QModelIndex index, qint64 targetProfileId, int row,
                                         QVariantMap record, bool move, int displayedEndIndex)
{
    if (targetProfileId == -1) {
        if (index.isValid())
            return;
        targetProfileId = profileId;
    }
    if (targetProfileId <= 0)
        return;
    // Works in place, so the copy needs no storeProfile at the end. The reference is last used by
    // setItems, before the refresh that may load further profiles.
    ProviderFormProfile& profile = workingCopy(targetProfileId);
    profile.setEdited(1);
    QList<ProviderFormProfileItem> items = takeItems(profile);
    ProviderFormProfileItem element = newElement(targetProfileId);
    using ProfileElementDragKeys::kGroupId;
    using ProfileElementDragKeys::kProviderId;
    using ProfileElementDragKeys::kSubprofileId;
    using ProfileElementDragKeys::kTitle;
    using ProfileElementDragKeys::kViewStyle;
    // A key missing from the record leaves the new element's field at its default, so the record
    // needs only the keys that apply to the dragged kind.
    if (record.contains(QLatin1String(kTitle)))
        element.setTitle(record.value(QLatin1String(kTitle)).toString());
    if (record.contains(QLatin1String(kGroupId)))
        element.setProviderGroupId(record.value(QLatin1String(kGroupId)).toLongLong());
    if (record.contains(QLatin1String(kProviderId)))
        element.setProviderId(record.value(QLatin1String(kProviderId)).toLongLong());
    if (record.contains(QLatin1String(kSubprofileId)))
        element.setSubProfileId(record.value(QLatin1String(kSubprofileId)).toLongLong());
    if (record.contains(QLatin1String(kViewStyle)))
        element.setViewStyle(record.value(QLatin1String(kViewStyle)).toInt());
    if (!index.isValid()) {
        items.append(element);
        displayedEndIndex = items.size() - 1;
    } else if (move) {
        // A row outside the list or an element already removed cannot be replaced. The list is
        // then put back as it was, and -1 leaves no row current after the refresh.
        if (row < 0 || row >= items.size() || items.at(row).removed() != 0) {
            displayedEndIndex = -1;
        } else if (items.at(row).localUid().isEmpty()) {
            // Same rule as in placeElement: the server element stays with its removal mark and the
            // new one follows it.
            items[row].setRemoved(1);
            items[row].setEdited(1);
            items.insert(row + 1, element);
        } else {
            items[row] = element;
        }
    } else {
        // The row is limited to the range from 0 to the size of the list: with three elements, row
        // 7 inserts at 3, which is the end, and -1 inserts at the front.
        items.insert(qBound(0, row, items.size()), element);
    }
    profile.setItems(items);
    if (index.isValid())
        rebuildRows(index, displayedEndIndex);
    else
        on_tvEditorTree_expanded(model->index(0, 0));
}

// Reorders elements within one profile: with replace set the elements at start and end change
// places, otherwise the one at start moves in front of the one at end. start and end are list
// positions that count removed elements, while displayedEndIndex is the row to make current.
void FormProfileEditor::replaceItems(QModelIndex index, qint64 targetProfileId, int start, int end,
                                     bool replace, int displayedEndIndex)
{
    if (targetProfileId <= 0 || start == end)
        return;
    ProviderFormProfile& profile = workingCopy(targetProfileId);
    profile.setEdited(1);
    QList<ProviderFormProfileItem> items = takeItems(profile);
    const auto inside = [&items](int k) { return k >= 0 && k < items.size(); };
    if (replace) {
        // Both positions have to be inside the list, or nothing is swapped. In a move, end may lie
        // past the last element and is limited, which puts the element at the end.
        if (inside(start) && inside(end))
            items.swapItemsAt(start, end);
    } else if (inside(start)) {
        // The copy goes in first and the original is removed after. Moving 0 to 2 in A B C D gives
        // A B A C D and then B A C D. As the removal lies before the new place, the element ends
        // one position lower, so the displayed row is reduced as well.
        items.insert(qBound(0, end, items.size()), items.at(start));
        if (end >= start) {
            if (inside(start))
                items.removeAt(start);
            --displayedEndIndex;
        } else if (inside(start + 1)) {
            // Moving towards the front shifts the original by one: 3 to 1 in A B C D gives A D B C
            // D, and the old D is now at 4. The displayed row needs no correction here.
            items.removeAt(start + 1);
        }
    }
    profile.setItems(items);
    if (index.isValid())
        rebuildRows(index, displayedEndIndex);
}
