/*
 * Fills a two-level tree from the profile rows that the loader returns for one dealer, sorting
 * each row under one of two fixed nodes. The chosen type decides which nodes exist, and rows of an
 * absent node are skipped before an item is built. Each reload starts from an empty model, so
 * indexes and item pointers from before it are invalid. The roles set on the items are what
 * mimeData later reads to build the drag record.
 */
#include "formprofilestreemodel.h"

#include "formprofilesloader.h"

#include "appsession.h"
#include "boxfiledescriptor.h"
#include "dbconnector.h"
#include "filedescriptorscontroller.h"
#include "imagesloader.h"
#include "profileelementdragrecord.h"
#include "profileimages.h"
#include "profileviewsresources.h"
#include "usercachesettings.h"

#include <QIcon>
#include <QMimeData>
#include <QScopedPointer>
#include <QtDebug>

namespace {

// The tree item of one stored profile: its id and name, the marks of a local and an
// edited profile, and its image (by file name, else by descriptor) as the icon. The
// descriptor store is opened on the first image that needs it.
QStandardItem* profileItem(const FormProfileRow& row, const QString& iconsFolder, const QIcon& blankIcon,
                           QScopedPointer<FileDescriptorsController>& descriptors)
{
    const QString id = row.id.toString();
    // All four parts go into one arg() call, so a "%1" inside a profile name is not taken for a
    // placeholder. Id 7, name Main, with a temp id and edited 1, gives "7", a tab, then
    // "Main(local)*".
    auto* item = new QStandardItem(QStringLiteral("%1\t%2%3%4")
                                       .arg(id, row.name,
                                            row.tempId.isEmpty() ? QString() : QStringLiteral("(local)"),
                                            row.edited == 1 ? QStringLiteral("*") : QString()));
    item->setData(row.id, FormProfilesTreeModel::ProfileIdRole);
    item->setData(row.name, FormProfilesTreeModel::ProfileNameRole);
    item->setToolTip(QStringLiteral("id=%1, dealerId=%2").arg(id).arg(row.dealerId));
    if (!row.imageFileName.isEmpty()) {
        // A name from the database is a path only as a plain name inside the icons folder
        // (a link there must lead to a file inside it too).
        const QString path = ProfileImages::iconPath(iconsFolder, row.imageFileName);
        // A refused name falls back to the blank icon; the descriptor is not tried, even if the
        // row has an image id.
        item->setIcon(path.isEmpty() ? blankIcon : QIcon(path));
    } else if (row.imgId != 0) {
        // The caller owns the pointer and passes the same one for each row, so one reload opens
        // the store at most once.
        if (!descriptors)
            descriptors.reset(new FileDescriptorsController(nullptr));
        BoxFileDescriptor descriptor;
        descriptors->getDescriptorById(row.imgId, descriptor);
        // An id of 0 means that no descriptor was filled in; the item then stays without an icon.
        if (descriptor.id() != 0) {
            const QString path = descriptor.filePath();
            if (!path.isEmpty())
                item->setIcon(QIcon(path));
        }
    } else {
        item->setIcon(blankIcon);
    }
    return item;
}

}  // namespace

FormProfilesTreeModel::FormProfilesTreeModel(QObject* parent)
    : QStandardItemModel(parent)
    , m_db(new DbConnector(false, this))
{
    initProfileViewsResources();
}

FormProfilesTreeModel::~FormProfilesTreeModel() = default;

QString FormProfilesTreeModel::typeTitle(int type)
{
    switch (type) {
    case AllProfiles:
        return tr("Provider form profiles");
    case RootProfiles:
        return tr("Root profiles");
    case CustomGroups:
        return tr("Custom groups");
    default:
        return QString();
    }
}

void FormProfilesTreeModel::setProfilesType(int type)
{
    // Reloads even when the type is unchanged. Calling setExcludedIds first makes one rebuild
    // cover both settings.
    m_type = type;
    reload();
}

void FormProfilesTreeModel::setExcludedIds(const QList<qint64>& ids)
{
    if (ids != m_excludedIds)
        m_excludedIds = ids;
}

void FormProfilesTreeModel::reload()
{
    // Comes before the database check, so a closed database leaves an empty model without a header
    // rather than stale rows.
    clear();
    if (!m_db || !m_db->isOpen())
        return;
    setHorizontalHeaderLabels({typeTitle(m_type)});

    qint64 dealerId = AppSession::currentSession().dealerId();
    // A session dealer of -1 is replaced by the last dealer from the cache settings; text that is
    // not a number becomes 0.
    if (dealerId == -1)
        dealerId = UserCacheSettings().lastDealer().toLongLong();

    auto* rootNode = new QStandardItem(tr("Root profiles"));
    rootNode->setData(-1, ProfileIdRole);
    auto* groupsNode = new QStandardItem(tr("Custom groups"));
    groupsNode->setData(-1, ProfileIdRole);
    const bool withRoots = m_type == AllProfiles || m_type == RootProfiles;
    const bool withGroups = m_type == AllProfiles || m_type == CustomGroups;
    // appendRow passes ownership to the model; a node that is not shown has no owner and must be
    // deleted here. Its pointer is not used again, because the later appends test the same flags.
    if (withRoots)
        appendRow(rootNode);
    else
        delete rootNode;
    if (withGroups)
        appendRow(groupsNode);
    else
        delete groupsNode;

    FormProfilesLoader loader;
    QList<FormProfileRow> rows;
    // On failure the nodes are already in place and stay empty.
    if (!loader.profileRows(dealerId, m_excludedIds, rows)) {
        qWarning().noquote() << loader.errorString();
        return;
    }

    const QString iconsFolder = ImagesLoader::providerIconsDir();
    const QIcon blankIcon(QStringLiteral("://resources/images/File-Blank-icon.png"));
    QScopedPointer<FileDescriptorsController> descriptors;
    QList<QStandardItem*> roots;
    QList<QStandardItem*> groups;
    for (const FormProfileRow& row : qAsConst(rows)) {
        // Options of 0 make a root profile, and any other value a custom group.
        const bool root = row.options == 0;
        if ((root && !withRoots) || (!root && !withGroups))
            continue;
        QStandardItem* item = profileItem(row, iconsFolder, blankIcon, descriptors);
        (root ? roots : groups) << item;
    }
    if (withRoots)
        rootNode->appendRows(roots);
    if (withGroups)
        groupsNode->appendRows(groups);
}

QMimeData* FormProfilesTreeModel::mimeData(const QModelIndexList& indexes) const
{
    auto* mime = new QMimeData();
    QString title;
    qint64 id = 0;
    for (const QModelIndex& index : indexes) {
        if (!index.isValid() || index.column() != 0)
            continue;
        title = index.data(ProfileNameRole).toString();
        id = index.data(ProfileIdRole).toLongLong();
        break;
    }
    // The two fixed nodes carry -1, so dragging one gives MIME data without a record.
    if (id == -1)
        return mime;
    // The profile's id goes into the sub-profile slot and the other ids stay 0: profile 42 leaves
    // with "id" 0, "subprofileId" 42 and "profileId" 0.
    ProfileElementDragRecord::store(mime, ProfileElementDragRecord::element(0, title, 0, 0, id, 0, 0));
    return mime;
}
