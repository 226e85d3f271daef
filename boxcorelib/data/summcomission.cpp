/*
 * Constructs the pair of a sum and its commission, without checks.
 */
#include "summcomission.h"

PELMARK_BEGIN_NAMESPACE

SummComission::SummComission() = default;

SummComission::SummComission(const FixNumber& summ, const FixNumber& comission)
    : m_summ(summ)
    , m_comission(comission)
{ }

PELMARK_END_NAMESPACE
