/*
 * Turns a file record, with the files nested in it, into a variant map and back, and asks an
 * installed loader for the record's path. The map constructor and toVariantMap() share one set of
 * keys and call themselves for nested files, so a tree of any depth is carried over. The loader is
 * one shared pointer for all descriptors, guarded by a mutex; until setFileLoader() has installed
 * one, filePath() returns an empty string.
 */
#include "boxfiledescriptor.h"

#include "boxfiledescriptorkeys.h"
#include "iboxfileloader.h"

#include <QDebug>
#include <QMutex>
#include <QMutexLocker>
#include <QVariantList>

#include <utility>

PELMARK_BEGIN_NAMESPACE

namespace Keys = BoxFileDescriptorKeys;

namespace {

// The installed loader. The mutex only guards the pointer itself (install and copy);
// the loader is called outside it and serialises its own work.
QMutex& loaderMutex()
{
    // Built on the first call, so use does not depend on the order in which static objects of
    // different source files are initialised.
    static QMutex mutex;
    return mutex;
}

QSharedPointer<IBoxFileLoader>& installedLoader()
{
    static QSharedPointer<IBoxFileLoader> loader;
    return loader;
}

// Zero becomes an empty value while its key stays in the map. Read back, the key is found and
// toLongLong() on the empty value gives 0 again, whereas a missing key would leave the field's
// default.
QVariant numberOrEmpty(qint64 value)
{
    return value != 0 ? QVariant(value) : QVariant();
}

}  // namespace

BoxFileDescriptor::BoxFileDescriptor() = default;

BoxFileDescriptor::BoxFileDescriptor(const QVariantMap& map)
{
    // Ids and the size are read as 64-bit numbers: server ids may exceed 32 bits.
    if (map.contains(Keys::kId))
        m_id = map.value(Keys::kId).toLongLong();
    if (map.contains(Keys::kDealerId))
        m_dealerId = map.value(Keys::kDealerId).toLongLong();
    if (map.contains(Keys::kKindId))
        m_kindId = map.value(Keys::kKindId).toLongLong();
    if (map.contains(Keys::kDataSize))
        m_dataSize = map.value(Keys::kDataSize).toLongLong();
    if (map.contains(Keys::kName))
        m_name = map.value(Keys::kName).toString();
    if (map.contains(Keys::kTitle))
        m_title = map.value(Keys::kTitle).toString();
    if (map.contains(Keys::kUrl))
        m_url = map.value(Keys::kUrl).toString();
    if (map.contains(Keys::kDataHash))
        m_dataHash = map.value(Keys::kDataHash).toString();
    if (map.contains(Keys::kLocalUid))
        m_localUid = map.value(Keys::kLocalUid).toString();
    // The same key fills two fields: a "kindId" of 5 gives m_kindId 5 as a 64-bit number and
    // m_kind 5 as an int.
    if (map.contains(Keys::kKindId))
        m_kind = map.value(Keys::kKindId).toInt();

    m_files.clear();
    if (map.contains(Keys::kFiles)) {
        const QVariant filesValue = map.value(Keys::kFiles);
        // A null value counts as no files and passes without a warning.
        if (!filesValue.isNull() && !filesValue.canConvert<QVariantList>())
            qWarning() << "BoxFileDescriptor: \"files\" is not a list; no nested files read, id" << m_id;
        const QVariantList list = filesValue.toList();
        for (int i = 0; i < list.size(); ++i) {
            const QVariant& element = list.at(i);
            // An element that is not a map still takes its place, with all defaults.
            if (!element.canConvert<QVariantMap>())
                qWarning() << "BoxFileDescriptor: element" << i
                           << "of \"files\" is not a map; kept with defaults, id" << m_id;
            // The constructor calls itself for the element. toMap() gives an empty map for a
            // non-map, so no key is found and later files keep their positions.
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
    map.insert(Keys::kId, numberOrEmpty(m_id));
    map.insert(Keys::kDealerId, numberOrEmpty(m_dealerId));
    map.insert(Keys::kKindId, numberOrEmpty(m_kindId));
    map.insert(Keys::kDataSize, numberOrEmpty(m_dataSize));
    map.insert(Keys::kName, m_name);
    map.insert(Keys::kTitle, m_title);
    map.insert(Keys::kUrl, m_url);
    map.insert(Keys::kDataHash, m_dataHash);
    // The server reads the kind from "kindId": the written map carries kind, not kindId.
    map.insert(Keys::kKindId, m_kind);
    // An empty local uid or file list is left out altogether, unlike the keys above, which are
    // written even when their value is empty.
    if (!m_localUid.isEmpty())
        map.insert(Keys::kLocalUid, m_localUid);
    if (!m_files.isEmpty()) {
        QVariantList list;
        list.reserve(m_files.size());
        for (const BoxFileDescriptor& file : m_files)
            list.append(file.toVariantMap());
        map.insert(Keys::kFiles, list);
    }
    return map;
}

QByteArray BoxFileDescriptor::dataHashBytes() const
{
    // Two hex digits make one byte: "0aff" gives the bytes 0x0A and 0xFF. An empty hash gives an
    // empty array.
    return QByteArray::fromHex(m_dataHash.toLatin1());
}

QString BoxFileDescriptor::filePath() const
{
    // This copy of the shared pointer keeps the loader alive through the call, even if another
    // thread installs a different one meanwhile.
    const QSharedPointer<IBoxFileLoader> loader = fileLoader();
    if (loader.isNull())
        return QString();
    return loader->filePath(this);
}

void BoxFileDescriptor::setFileLoader(const QSharedPointer<IBoxFileLoader>& loader)
{
    // Declared outside the block so that it outlives the lock. If it holds the last reference, the
    // loader's destructor runs with the mutex free; the mutex is not recursive, so a destructor
    // that came back to fileLoader() under the lock would deadlock.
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
    // The returned copy is made before the locker is destroyed, so it is taken under the lock.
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
