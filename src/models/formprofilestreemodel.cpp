#include "formprofilestreemodel.h"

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
#include <QSqlError>
#include <QSqlQuery>
#include <QtDebug>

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
    clear();
    if (!m_db || !m_db->db.isOpen())
        return;
    setHorizontalHeaderLabels({typeTitle(m_type)});

    qint64 dealerId = AppSession::currentSession().dealerId();
    if (dealerId == -1)
        dealerId = UserCacheSettings().lastDealer().toLongLong();

    auto* rootNode = new QStandardItem(tr("Root profiles"));
    rootNode->setData(-1, ProfileIdRole);
    auto* groupsNode = new QStandardItem(tr("Custom groups"));
    groupsNode->setData(-1, ProfileIdRole);
    const bool withRoots = m_type == AllProfiles || m_type == RootProfiles;
    const bool withGroups = m_type == AllProfiles || m_type == CustomGroups;
    if (withRoots)
        appendRow(rootNode);
    else
        delete rootNode;
    if (withGroups)
        appendRow(groupsNode);
    else
        delete groupsNode;

    // The dealer id and every excluded id are bound values.
    QString sql
        = QStringLiteral("select f.id, f.name, f.imageFileName, f.tempId,f.imgId, f.edited, f.options, "
                         "f.dealerId from formprofiles f where dealerId = ? ");
    if (!m_excludedIds.isEmpty()) {
        QStringList marks;
        for (int i = 0; i < m_excludedIds.size(); ++i)
            marks << QStringLiteral("?");
        sql += QStringLiteral(" and (f.id not in (%1))").arg(marks.join(QLatin1Char(',')));
    }
    QSqlQuery query(m_db->db);
    query.setForwardOnly(true);
    bool ran = query.prepare(sql);
    if (ran) {
        query.addBindValue(dealerId);
        for (const qint64 id : m_excludedIds)
            query.addBindValue(id);
        ran = query.exec();
    }
    if (!ran) {
        qWarning().noquote() << query.lastError().text();
        return;
    }

    const QString iconsFolder = ImagesLoader::providerIconsDir();
    const QIcon blankIcon(QStringLiteral("://resources/images/File-Blank-icon.png"));
    QScopedPointer<FileDescriptorsController> descriptors;
    QList<QStandardItem*> roots;
    QList<QStandardItem*> groups;
    while (query.next()) {
        const bool root = query.value(6).toInt() == 0;
        if ((root && !withRoots) || (!root && !withGroups))
            continue;
        const QVariant id = query.value(0);
        const QString name = query.value(1).toString();
        const QString imageFileName = query.value(2).toString();
        const QString tempId = query.value(3).toString();
        const qint64 imgId = query.value(4).toLongLong();
        const int edited = query.value(5).toInt();
        const qint64 rowDealerId = query.value(7).toLongLong();

        auto* item = new QStandardItem(QStringLiteral("%1\t%2%3%4")
                                           .arg(id.toString(), name,
                                                tempId.isEmpty() ? QString() : QStringLiteral("(local)"),
                                                edited == 1 ? QStringLiteral("*") : QString()));
        item->setData(id, ProfileIdRole);
        item->setData(name, ProfileNameRole);
        item->setToolTip(QStringLiteral("id=%1, dealerId=%2").arg(id.toString()).arg(rowDealerId));
        if (!imageFileName.isEmpty()) {
            // A name from the database is a path only as a plain name inside the icons folder
            // (a link there must lead to a file inside it too).
            const QString path = ProfileImages::iconPath(iconsFolder, imageFileName);
            item->setIcon(path.isEmpty() ? blankIcon : QIcon(path));
        } else if (imgId != 0) {
            if (!descriptors)
                descriptors.reset(new FileDescriptorsController(nullptr));
            BoxFileDescriptor descriptor;
            descriptors->getDescriptorById(imgId, descriptor);
            if (descriptor.id() != 0) {
                const QString path = descriptor.filePath();
                if (!path.isEmpty())
                    item->setIcon(QIcon(path));
            }
        } else {
            item->setIcon(blankIcon);
        }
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
    if (id == -1)
        return mime;
    ProfileElementDragRecord::store(mime, ProfileElementDragRecord::element(0, title, 0, 0, id, 0, 0));
    return mime;
}
