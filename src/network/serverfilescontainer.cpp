/*
 * Keeps a list of entries for sound files together with the folder that holds them and a JSON list
 * on disk. Construction settles the paths, reads the list and creates the sound folder; the paths
 * come first because reading already checks each entry against its file. Loading, itemByUid(),
 * unsyncedItems() and fileSize() rely on localFilePath() to tell whether an entry has a usable
 * file. addItem(), removeItems() and syncIds() change the list in memory and then save; they
 * return nothing, so a failed save shows in errorString().
 */
#include "serverfilescontainer.h"

#include "appfolders.h"
#include "appsession.h"
#include "exactjson.h"
#include "filesafety.h"
#include "serverfileskeys.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVariantList>

#include <cmath>

ServerFilesContainer::ServerFilesContainer(QObject* parent)
    : QObject(parent)
{
    // The dealer id is read once here, so the session must know its dealer before this object is
    // built; a later change of dealer needs a new object.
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
    // Both folder paths end in a slash, so that file names are simply appended: files folder
    // "/data/files" and dealer 12 give "/data/files/12/" and "/data/files/12/sound/".
    m_dealerFolder = QDir::fromNativeSeparators(QDir::toNativeSeparators(filesFolder) + separator
                                                + QString::number(dealerId) + separator);
    m_soundDir = m_dealerFolder + QStringLiteral("sound/");
    m_infoFilePath = m_dealerFolder + QStringLiteral("info.json");
    load();
    FileSafety::makeFolder(m_soundDir);
}

void ServerFilesContainer::load()
{
    m_items.clear();
    FileSafety::JsonDocumentFile file(m_infoFilePath);
    QJsonObject object;
    switch (file.load(&object)) {
    case FileSafety::JsonDocumentFile::Result::Ok:
        fromMap(object.toVariantMap());
        return;
    case FileSafety::JsonDocumentFile::Result::Missing:
    case FileSafety::JsonDocumentFile::Result::Empty:
        return;
    case FileSafety::JsonDocumentFile::Result::Unreadable:
    case FileSafety::JsonDocumentFile::Result::Broken:
        // Kept as it is: the mirror never saves over it.
        m_errorString = file.errorString();
        qCritical().noquote()
            << tr("The list of server files is kept and not overwritten: %1").arg(m_errorString);
        return;
    }
}

QString ServerFilesContainer::localFilePath(const ServerFileItem& item) const
{
    if (item.type() != ServerFileItem::kSoundType || !FileSafety::isPlainFileName(item.uid()))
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
        // Up to and including 1024 the unit stays: 1024 bytes are 1024 "byte", 1536 bytes become
        // 1.5 "Kb", and 2000000 bytes go through 1953.125 "Kb" to 1.9 "Mb" after rounding.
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
        // An entry without a usable file is passed over and the search goes on, whereas
        // localFilePathByUid() answers for the first entry of that uid alone.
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
    // -1 is the type of an item never filled in, so asking for it finds nothing.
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
    if (!FileSafety::isPlainFileName(uid)) {
        qWarning().noquote()
            << tr("Server file entry refused: its unique id is not a plain file name: %1").arg(uid);
        return;
    }
    // Neither the file's presence nor a repeated uid is checked here; an entry whose file is still
    // absent at the next load is dropped by fromMap().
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
        // A file that can't be deleted is logged, yet its entry still leaves the list.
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
        // An empty uid gets no warning here; it is dropped below, where localFilePath() finds no
        // file for it. Entries of a type other than a sound drop out there too, and the next
        // save() then writes the list without them.
        if (!item.uid().isEmpty() && !FileSafety::isPlainFileName(item.uid())) {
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

bool ServerFilesContainer::isInfoFileBroken() const
{
    return FileSafety::JsonDocumentFile(m_infoFilePath).mustKeep();
}

bool ServerFilesContainer::save()
{
    FileSafety::makeFolder(m_dealerFolder);
    FileSafety::JsonDocumentFile file(m_infoFilePath);
    // Server ids beyond 2^53 keep every digit: a rounded one names another object there.
    if (!file.save(ExactJson::toJson(toMap(), QJsonDocument::Indented))) {
        // The list in memory keeps its change when writing fails; the next successful save writes
        // it.
        m_errorString = file.errorString();
        qCritical().noquote() << m_errorString;
        return false;
    }
    m_errorString.clear();
    return true;
}
