/*
 * Keeps a form profile's item order and its reference text. setTempId and setLocalUid feed uid,
 * which falls back to the numeric id when both texts are empty.
 */
#include "providerformprofile.h"

#include <algorithm>

PELMARK_BEGIN_NAMESPACE

ProviderFormProfile::ProviderFormProfile() = default;

ProviderFormProfile::ProviderFormProfile(const ProviderFormProfile& other) = default;

ProviderFormProfile& ProviderFormProfile::operator=(const ProviderFormProfile& other) = default;

ProviderFormProfile::~ProviderFormProfile() = default;

void ProviderFormProfile::setItems(const QMap<int, ProviderFormProfileItem>& items)
{
    // Keys give only the order and are not kept: items under 10, 2 and 7 end at list positions 2,
    // 0 and 1.
    QList<int> keys = items.keys();
    std::sort(keys.begin(), keys.end());
    m_items.clear();
    for (int key : qAsConst(keys))
        m_items.append(items.value(key));
}

void ProviderFormProfile::setTempId(const QString& tempId)
{
    m_tempId = tempId;
    // An empty tempId clears localUid as well, so uid then returns the id.
    m_localUid = tempId;
}

QString ProviderFormProfile::uid() const
{
    // tempId wins, so a later setLocalUid does not change the result while tempId is set.
    if (!m_tempId.isEmpty())
        return m_tempId;
    if (!m_localUid.isEmpty())
        return m_localUid;
    return QString::number(m_id);
}

bool ProviderFormProfile::operator==(const ProviderFormProfile& other) const
{
    return m_id == other.m_id && m_dealerId == other.m_dealerId && m_name == other.m_name
        && m_imageFileName == other.m_imageFileName && m_imageHash == other.m_imageHash
        && m_objVersion == other.m_objVersion && m_imgId == other.m_imgId && m_edited == other.m_edited
        && m_tempId == other.m_tempId && m_localUid == other.m_localUid && m_options == other.m_options
        && m_changeProfileId == other.m_changeProfileId;
}

PELMARK_END_NAMESPACE
