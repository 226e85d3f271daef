/*
 * Compares two commission rules over all eight fields, so rules that differ only in id or in a
 * text they carry are unequal.
 */
#include "accountcomission.h"

PELMARK_BEGIN_NAMESPACE

AccountComission::AccountComission() = default;

bool AccountComission::operator==(const AccountComission& other) const
{
    return m_id == other.m_id && m_providerId == other.m_providerId && m_parentId == other.m_parentId
        && m_comission == other.m_comission && m_comment == other.m_comment
        && m_description == other.m_description && m_account == other.m_account
        && m_blocked == other.m_blocked;
}

PELMARK_END_NAMESPACE
