/*
 * Defines the special members and the equality of a form profile item out of line. Copying is
 * memberwise, so a copy keeps the ids and the edited and removed marks of its source.
 */
#include "providerformprofileitem.h"

PELMARK_BEGIN_NAMESPACE

ProviderFormProfileItem::ProviderFormProfileItem() = default;

ProviderFormProfileItem::ProviderFormProfileItem(const ProviderFormProfileItem& other) = default;

ProviderFormProfileItem& ProviderFormProfileItem::operator=(const ProviderFormProfileItem& other) = default;

ProviderFormProfileItem::~ProviderFormProfileItem() = default;

// Covers each field of the class, the edited and removed marks included. A field added to the
// class must be added here as well, or == and != will both overlook it.
bool ProviderFormProfileItem::operator==(const ProviderFormProfileItem& other) const
{
    // QString equality treats a null text as equal to an empty one.
    return m_id == other.m_id && m_profileId == other.m_profileId
        && m_providerGroupId == other.m_providerGroupId && m_providerId == other.m_providerId
        && m_subProfileId == other.m_subProfileId && m_subProfileLocalUid == other.m_subProfileLocalUid
        && m_sortOrder == other.m_sortOrder && m_imageFileName == other.m_imageFileName
        && m_imageHash == other.m_imageHash && m_title == other.m_title && m_viewStyle == other.m_viewStyle
        && m_imgId == other.m_imgId && m_edited == other.m_edited && m_removed == other.m_removed
        && m_localUid == other.m_localUid;
}

PELMARK_END_NAMESPACE
