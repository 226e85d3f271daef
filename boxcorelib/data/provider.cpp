/*
 * Copying takes every field over, while equality is a hand-written list of fields. The declared
 * copy operations leave the class without a move, so moving a provider copies it.
 */
#include "provider.h"

PELMARK_BEGIN_NAMESPACE

Provider::Provider() = default;

Provider::Provider(const Provider& other) = default;

Provider& Provider::operator=(const Provider& other) = default;

Provider::~Provider() = default;

// A field added to the class is copied without further work but stays out of this comparison until
// it is listed here. Group, parameters and fixed sum compare through their own operators.
bool Provider::operator==(const Provider& other) const
{
    return m_id == other.m_id && m_group == other.m_group && m_name == other.m_name
        && m_aliases == other.m_aliases && m_services == other.m_services && m_region == other.m_region
        && m_legalName == other.m_legalName && m_checkName == other.m_checkName
        && m_description == other.m_description && m_inn == other.m_inn && m_address == other.m_address
        && m_site == other.m_site && m_imageHash == other.m_imageHash
        && m_imageFileName == other.m_imageFileName && m_phones == other.m_phones
        && m_noFiscalDoc == other.m_noFiscalDoc && m_noBonus == other.m_noBonus
        && m_splitByCommission == other.m_splitByCommission
        && m_printTwoSplittedDoc == other.m_printTwoSplittedDoc && m_blocked == other.m_blocked
        && m_enabled == other.m_enabled && m_params == other.m_params && m_fixedSumm == other.m_fixedSumm;
}

PELMARK_END_NAMESPACE
