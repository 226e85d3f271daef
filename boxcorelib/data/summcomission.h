#pragma once

#include "fixnumber.h"
#include "pelmarknamespace.h"

PELMARK_BEGIN_NAMESPACE

// A sum and its commission: one part of a payment split by commission. total is what the
// customer pays for the part.
class SummComission
{
public:
    SummComission();
    SummComission(const FixNumber& summ, const FixNumber& comission);
    SummComission(const SummComission& other) = default;
    SummComission(SummComission&& other) noexcept = default;
    SummComission& operator=(const SummComission& other) = default;
    SummComission& operator=(SummComission&& other) noexcept = default;
    ~SummComission() = default;

    FixNumber summ() const { return m_summ; }
    void setSumm(const FixNumber& summ) { m_summ = summ; }

    FixNumber comission() const { return m_comission; }
    void setComission(const FixNumber& comission) { m_comission = comission; }

    // summ + comission by FixNumber arithmetic (different multipliers are brought to the
    // larger one); on overflow *ok is false and summ is returned.
    FixNumber total(bool* ok = nullptr) const { return m_summ.added(m_comission, ok); }

    bool operator==(const SummComission& other) const
    {
        return m_summ == other.m_summ && m_comission == other.m_comission;
    }
    bool operator!=(const SummComission& other) const { return !(*this == other); }

private:
    FixNumber m_summ;
    FixNumber m_comission;
};

PELMARK_END_NAMESPACE
