#include "boxfiledescriptor.h"

#include "iboxfileloader.h"

#include <QDebug>
#include <QMutex>
#include <QMutexLocker>
#include <QVariantList>

#include <utility>

PELMARK_BEGIN_NAMESPACE

namespace {

// The installed loader. The mutex only guards the pointer itself (install and copy);
// the loader is called outside it and serialises its own work.
QMutex& loaderMutex()
{
    static QMutex mutex;
    return mutex;
}

QSharedPointer<IBoxFileLoader>& installedLoader()
{
    static QSharedPointer<IBoxFileLoader> loader;
    return loader;
}

QVariant numberOrEmpty(qint64 value)
{
    return value != 0 ? QVariant(value) : QVariant();
}

}  // namespace

BoxFileDescriptor::BoxFileDescriptor() = default;

BoxFileDescriptor::BoxFileDescriptor(const QVariantMap& map)
{
    // Ids and the size are read as 64-bit numbers: server ids may exceed 32 bits.
    if (map.contains(QStringLiteral("id")))
        m_id = map.value(QStringLiteral("id")).toLongLong();
    if (map.contains(QStringLiteral("dealerId")))
        m_dealerId = map.value(QStringLiteral("dealerId")).toLongLong();
    if (map.contains(QStringLiteral("kindId")))
        m_kindId = map.value(QStringLiteral("kindId")).toLongLong();
    if (map.contains(QStringLiteral("dataSize")))
        m_dataSize = map.value(QStringLiteral("dataSize")).toLongLong();
    if (map.contains(QStringLiteral("name")))
        m_name = map.value(QStringLiteral("name")).toString();
    if (map.contains(QStringLiteral("title")))
        m_title = map.value(QStringLiteral("title")).toString();
    if (map.contains(QStringLiteral("url")))
        m_url = map.value(QStringLiteral("url")).toString();
    if (map.contains(QStringLiteral("dataHash")))
        m_dataHash = map.value(QStringLiteral("dataHash")).toString();
    if (map.contains(QStringLiteral("localUid")))
        m_localUid = map.value(QStringLiteral("localUid")).toString();
    if (map.contains(QStringLiteral("kindId")))
        m_kind = map.value(QStringLiteral("kindId")).toInt();

    m_files.clear();
    if (map.contains(QStringLiteral("files"))) {
        const QVariant filesValue = map.value(QStringLiteral("files"));
        if (!filesValue.isNull() && !filesValue.canConvert<QVariantList>())
            qWarning() << "BoxFileDescriptor: \"files\" is not a list; no nested files read, id" << m_id;
        const QVariantList list = filesValue.toList();
        for (int i = 0; i < list.size(); ++i) {
            const QVariant& element = list.at(i);
            // An element that is not a map still takes its place, with all defaults.
            if (!element.canConvert<QVariantMap>())
                qWarning() << "BoxFileDescriptor: element" << i
                           << "of \"files\" is not a map; kept with defaults, id" << m_id;
            m_files.append(BoxFileDescriptor(element.toMap()));
        }
    }
}

BoxFileDescriptor::BoxFileDescriptor(const BoxFileDescriptor& other) = default;

BoxFileDescriptor::BoxFileDescriptor(BoxFileDescriptor&& other) noexcept
    : m_id(other.m_id)
    , m_dealerId(other.m_dealerId)
    , m_kindId(other.m_kindId)
    , m_name(std::move(other.m_name))
    , m_title(std::move(other.m_title))
    , m_url(std::move(other.m_url))
    , m_dataHash(std::move(other.m_dataHash))
    , m_dataSize(other.m_dataSize)
    , m_localUid(other.m_localUid)
    , m_kind(other.m_kind)
    , m_files(other.m_files)
{ }

BoxFileDescriptor& BoxFileDescriptor::operator=(const BoxFileDescriptor& other) = default;

BoxFileDescriptor& BoxFileDescriptor::operator=(BoxFileDescriptor&& other) noexcept
{
    if (this == &other)
        return *this;
    m_id = other.m_id;
    m_dealerId = other.m_dealerId;
    m_kindId = other.m_kindId;
    m_name = std::move(other.m_name);
    m_title = std::move(other.m_title);
    m_url = std::move(other.m_url);
    m_dataHash = std::move(other.m_dataHash);
    m_dataSize = other.m_dataSize;
    m_localUid = other.m_localUid;
    m_kind = other.m_kind;
    m_files = other.m_files;
    return *this;
}

BoxFileDescriptor::~BoxFileDescriptor() = default;

QVariantMap BoxFileDescriptor::toVariantMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("id"), numberOrEmpty(m_id));
    map.insert(QStringLiteral("dealerId"), numberOrEmpty(m_dealerId));
    map.insert(QStringLiteral("kindId"), numberOrEmpty(m_kindId));
    map.insert(QStringLiteral("dataSize"), numberOrEmpty(m_dataSize));
    map.insert(QStringLiteral("name"), m_name);
    map.insert(QStringLiteral("title"), m_title);
    map.insert(QStringLiteral("url"), m_url);
    map.insert(QStringLiteral("dataHash"), m_dataHash);
    // The server reads the kind from "kindId": the written map carries kind, not kindId.
    map.insert(QStringLiteral("kindId"), m_kind);
    if (!m_localUid.isEmpty())
        map.insert(QStringLiteral("localUid"), m_localUid);
    if (!m_files.isEmpty()) {
        QVariantList list;
        list.reserve(m_files.size());
        for (const BoxFileDescriptor& file : m_files)
            list.append(file.toVariantMap());
        map.insert(QStringLiteral("files"), list);
    }
    return map;
}

QByteArray BoxFileDescriptor::dataHashBytes() const
{
    return QByteArray::fromHex(m_dataHash.toLatin1());
}

QString BoxFileDescriptor::filePath() const
{
    const QSharedPointer<IBoxFileLoader> loader = fileLoader();
    if (loader.isNull())
        return QString();
    return loader->filePath(this);
}

void BoxFileDescriptor::setFileLoader(const QSharedPointer<IBoxFileLoader>& loader)
{
    QSharedPointer<IBoxFileLoader> previous;
    {
        QMutexLocker locker(&loaderMutex());
        previous = installedLoader();
        installedLoader() = loader;
    }
    // The previous loader is released here, outside the lock.
}

QSharedPointer<IBoxFileLoader> BoxFileDescriptor::fileLoader()
{
    QMutexLocker locker(&loaderMutex());
    return installedLoader();
}

bool BoxFileDescriptor::operator==(const BoxFileDescriptor& other) const
{
    return m_id == other.m_id && m_dealerId == other.m_dealerId && m_kindId == other.m_kindId
        && m_name == other.m_name && m_title == other.m_title && m_url == other.m_url
        && m_dataHash == other.m_dataHash && m_dataSize == other.m_dataSize && m_localUid == other.m_localUid
        && m_kind == other.m_kind && m_files == other.m_files;  // element by element, in order
}

PELMARK_END_NAMESPACE
