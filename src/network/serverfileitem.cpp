/*
 * Turns one entry of the mirror's list into a map and back under one shared set of keys, so an
 * item filled by fromMap() from another's toMap() compares equal to it.
 */
#include "serverfileitem.h"

#include "serverfileskeys.h"

ServerFileItem::ServerFileItem() = default;

ServerFileItem::ServerFileItem(qint64 id, const QString& descr, const QString& uid, int type)
    : m_id(id)
    , m_descr(descr)
    , m_uid(uid)
    , m_type(type)
{ }

void ServerFileItem::fromMap(const QVariantMap& map)
{
    using namespace ServerFilesKeys;
    // Each key is tested first because value() of an absent key would convert to 0 or an empty
    // string and replace what the field held, such as the -1 of a new item.
    if (map.contains(QLatin1String(kId)))
        m_id = map.value(QLatin1String(kId)).toLongLong();
    if (map.contains(QLatin1String(kDescr)))
        m_descr = map.value(QLatin1String(kDescr)).toString();
    if (map.contains(QLatin1String(kUid)))
        m_uid = map.value(QLatin1String(kUid)).toString();
    if (map.contains(QLatin1String(kType)))
        m_type = map.value(QLatin1String(kType)).toInt();
}

QVariantMap ServerFileItem::toMap() const
{
    using namespace ServerFilesKeys;
    return QVariantMap{{QLatin1String(kId), m_id},
                       {QLatin1String(kDescr), m_descr},
                       {QLatin1String(kUid), m_uid},
                       {QLatin1String(kType), m_type}};
}

bool ServerFileItem::operator==(const ServerFileItem& other) const
{
    return m_id == other.m_id && m_descr == other.m_descr && m_uid == other.m_uid && m_type == other.m_type;
}
