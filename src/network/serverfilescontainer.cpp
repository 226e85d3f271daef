#include "serverfilescontainer.h"

#include "appfolders.h"
#include "appsession.h"
#include "networkfiles.h"
#include "qtlogger.h"
#include "serverfileskeys.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QVariantList>

#include <cmath>

ServerFilesContainer::ServerFilesContainer(QObject* parent)
    : QObject(parent)
{
    init(AppSession::currentSession().dealerId(), AppFolders::subFolder(QStringLiteral("files")));
}

ServerFilesContainer::ServerFilesContainer(qint64 dealerId, const QString& filesFolder, QObject* parent)
    : QObject(parent)
{
    init(dealerId, filesFolder);
}

ServerFilesContainer::~ServerFilesContainer() = default;

void ServerFilesContainer::init(qint64 dealerId, const QString& filesFolder)
{
    const QString separator = QDir::separator();
    m_dealerFolder = QDir::fromNativeSeparators(QDir::toNativeSeparators(filesFolder) + separator
                                                + QString::number(dealerId) + separator);
    m_soundDir = m_dealerFolder + QStringLiteral("sound/");
    m_infoFilePath = m_dealerFolder + QStringLiteral("info.json");
    load();
    makePath(m_soundDir, defaultFolderPermissions());
}

void ServerFilesContainer::load()
{
    m_items.clear();
    if (!QFileInfo::exists(m_infoFilePath))
        return;
    QFile file(m_infoFilePath);
    if (!file.open(QIODevice::ReadOnly)) {
        m_infoFileBroken = true;
        m_errorString
            = tr("Can't read %1: %2").arg(QDir::toNativeSeparators(m_infoFilePath), file.errorString());
        qCritical().noquote() << m_errorString;
        return;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        m_infoFileBroken = true;
        m_errorString = tr("%1 is not a valid list of server files (%2); it is kept and not overwritten")
                            .arg(QDir::toNativeSeparators(m_infoFilePath),
                                 parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                                              : tr("no JSON object"));
        qCritical().noquote() << m_errorString;
        return;
    }
    fromMap(document.toVariant().toMap());
}

QString ServerFilesContainer::localFilePath(const ServerFileItem& item) const
{
    if (item.type() != ServerFileItem::kSoundType || !NetworkFiles::isPlainFileName(item.uid()))
        return QString();
    const QString path = m_soundDir + item.uid();
    return QFileInfo(path).isFile() ? path : QString();
}

double ServerFilesContainer::fileSize(const ServerFileItem& item, QString& unit) const
{
    const QString path = localFilePath(item);
    if (path.isEmpty())
        return 0;
    double value = static_cast<double>(QFileInfo(path).size());
    unit = QStringLiteral("byte");
    const char* const larger[] = {"Kb", "Mb", "Gb"};
    for (const char* name : larger) {
        if (value <= 1024)
            break;
        value /= 1024;
        unit = QLatin1String(name);
    }
    if (unit != QLatin1String("byte"))
        value = std::floor(value * 10 + 0.5) / 10;
    return value;
}

ServerFileItem ServerFilesContainer::itemByUid(const QString& uid) const
{
    if (uid.isEmpty())
        return ServerFileItem();
    for (const ServerFileItem& item : m_items) {
        if (item.uid() == uid && !localFilePath(item).isEmpty())
            return item;
    }
    return ServerFileItem();
}

QString ServerFilesContainer::localFilePathByUid(const QString& uid) const
{
    for (const ServerFileItem& item : m_items) {
        if (item.uid() == uid)
            return localFilePath(item);
    }
    return QString();
}

QList<ServerFileItem> ServerFilesContainer::itemsOfType(int type) const
{
    QList<ServerFileItem> found;
    if (type == -1)
        return found;
    for (const ServerFileItem& item : m_items) {
        if (item.type() == type)
            found << item;
    }
    return found;
}

QList<ServerFileItem> ServerFilesContainer::unsyncedItems() const
{
    QList<ServerFileItem> found;
    for (const ServerFileItem& item : m_items) {
        if (item.id() <= 0 && !localFilePath(item).isEmpty())
            found << item;
    }
    return found;
}

void ServerFilesContainer::addItem(int type, qint64 id, const QString& uid, const QString& descr)
{
    if (!NetworkFiles::isPlainFileName(uid)) {
        qWarning().noquote()
            << tr("Server file entry refused: its unique id is not a plain file name: %1").arg(uid);
        return;
    }
    m_items << ServerFileItem(id, descr, uid, type);
    save();
}

void ServerFilesContainer::removeItems(const QStringList& uids)
{
    QList<ServerFileItem> kept;
    for (const ServerFileItem& item : qAsConst(m_items)) {
        if (!uids.contains(item.uid())) {
            kept << item;
            continue;
        }
        const QString path = localFilePath(item);
        if (!path.isEmpty() && !QFile::remove(path))
            qWarning().noquote() << tr("Can't delete %1").arg(QDir::toNativeSeparators(path));
    }
    m_items = kept;
    save();
}

void ServerFilesContainer::syncIds(const QList<BoxFileDescriptor>& descriptors)
{
    if (descriptors.isEmpty())
        return;
    bool changed = false;
    for (const BoxFileDescriptor& descriptor : descriptors) {
        if (descriptor.id() <= 0)
            continue;
        for (ServerFileItem& item : m_items) {
            if (item.uid() == descriptor.localUid()) {
                item.setId(descriptor.id());
                changed = true;
                break;
            }
        }
    }
    if (changed)
        save();
}

void ServerFilesContainer::fromMap(const QVariantMap& map)
{
    m_items.clear();
    const QString itemsKey = QLatin1String(ServerFilesKeys::kItems);
    if (!map.contains(itemsKey))
        return;
    for (const QVariant& entry : map.value(itemsKey).toList()) {
        ServerFileItem item;
        item.fromMap(entry.toMap());
        if (!item.uid().isEmpty() && !NetworkFiles::isPlainFileName(item.uid())) {
            qWarning().noquote()
                << tr("Server file entry left out: its unique id is not a plain file name: %1")
                       .arg(item.uid());
            continue;
        }
        if (!localFilePath(item).isEmpty())
            m_items << item;
    }
}

QVariantMap ServerFilesContainer::toMap() const
{
    QVariantList list;
    for (const ServerFileItem& item : m_items)
        list << item.toMap();
    return QVariantMap{{QLatin1String(ServerFilesKeys::kItems), list}};
}

bool ServerFilesContainer::save()
{
    if (m_infoFileBroken) {
        qWarning().noquote() << m_errorString;
        return false;
    }
    makePath(m_dealerFolder, defaultFolderPermissions());
    const QByteArray text = QJsonDocument::fromVariant(toMap()).toJson(QJsonDocument::Indented);
    QString errorText;
    if (!NetworkFiles::writeWholeFile(m_infoFilePath, text, nullptr, &errorText)) {
        m_errorString = tr("Can't write %1: %2").arg(QDir::toNativeSeparators(m_infoFilePath), errorText);
        qCritical().noquote() << m_errorString;
        return false;
    }
    m_errorString.clear();
    return true;
}
