/*
 * Presents the entries held by an UpdatesHelper as a read-only table and keeps no copy of them in
 * the model. Cell texts and both address getters go through updateInfo, which checks the index
 * before it reads an entry. The constructor does not ask the helper for updates; reload does,
 * inside a model reset that makes attached views query everything again.
 */
#include "updatesmodel.h"

#include "programversion.h"
#include "updateshelper.h"

#include <QCoreApplication>

namespace {
// Must agree with the cases in data and headerData; updateInfo also refuses columns from this
// value on.
constexpr int kColumnCount = 5;
}

UpdatesModel::UpdatesModel(QObject* parent)
    : QAbstractTableModel(parent)
    , m_helper(new UpdatesHelper(this))
{ }

UpdatesModel::~UpdatesModel() = default;

int UpdatesModel::rowCount(const QModelIndex&) const
{
    // The QPointer turns null if the helper is destroyed, and the table then counts as empty.
    return m_helper ? m_helper->count() : 0;
}

int UpdatesModel::columnCount(const QModelIndex&) const
{
    return kColumnCount;
}

Qt::ItemFlags UpdatesModel::flags(const QModelIndex&) const
{
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

QVariant UpdatesModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    UpdateInfo info;
    if (!updateInfo(index, info))
        return QVariant();
    switch (index.column()) {
    case 0:
        return info.version();
    case 1:
        return info.build();
    case 2:
        return info.resourceTypeText();
    case 3:
        return info.fileSize();
    case 4:
        return info.description();
    default:
        return QVariant();
    }
}

QVariant UpdatesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        switch (section) {
        case 0:
            return tr("Version");
        case 1:
            return tr("Build date");
        case 2:
            return tr("Update type");
        case 3:
            return tr("File size, bytes");
        case 4:
            return tr("Description");
        default:
            break;
        }
    }
    // Row headers end up here too, and Qt's default numbers them from 1, so section 0 shows 1.
    return QAbstractTableModel::headerData(section, orientation, role);
}

QString UpdatesModel::lastError() const
{
    return m_helper ? m_helper->lastError() : QString();
}

bool UpdatesModel::isEmpty() const
{
    return rowCount() < 1;
}

bool UpdatesModel::updateInfo(const QModelIndex& index, UpdateInfo& out) const
{
    // The row is checked against the current count: with 3 entries, row 2 passes and row 3 is
    // refused, leaving out untouched.
    if (!index.isValid() || !m_helper || index.row() < 0 || index.row() >= m_helper->count()
        || index.column() < 0 || index.column() >= kColumnCount)
        return false;
    out = m_helper->updates().at(index.row());
    return true;
}

bool UpdatesModel::changelogUrl(const QModelIndex& index, QUrl& out) const
{
    UpdateInfo info;
    if (!updateInfo(index, info))
        return false;
    out = QUrl(info.changelog(), QUrl::TolerantMode);
    return true;
}

bool UpdatesModel::fileUrl(const QModelIndex& index, QUrl& out) const
{
    UpdateInfo info;
    if (!updateInfo(index, info))
        return false;
    out = QUrl(info.file(), QUrl::TolerantMode);
    return true;
}

void UpdatesModel::reload()
{
    // The reset must enclose the helper's change, since indexes and row counts held by views
    // become invalid with it.
    beginResetModel();
    if (m_helper)
        m_helper->hasUpdates(QCoreApplication::applicationVersion(),
                             QDateTime::fromString(programBuildDateTime, Qt::ISODate));
    endResetModel();
}
