#pragma once

#include "currency.h"
#include "fixnumber.h"
#include "pelmarknamespace.h"

#include <QVariantMap>

PELMARK_BEGIN_NAMESPACE

// One rule of a commission profile: for payment sums within its range, a fixed part, a
// percent part and a lower and upper bound of the whole commission.
//
// percent carries multiplier 100: its raw value is in hundredths of a percent (2.5 % is
// 250). A default condition holds six zeros with multiplier 0; reading gives the amounts
// the currency's multiplier and percent 100.
//
// Map form: each field whose raw value is above 0, as a number (its double value); a
// field of 0 or below is left out.
class ComissionCondition
{
public:
    ComissionCondition();
    ComissionCondition(const ComissionCondition& other) = default;
    ComissionCondition(ComissionCondition&& other) noexcept = default;
    ComissionCondition& operator=(const ComissionCondition& other) = default;
    ComissionCondition& operator=(ComissionCondition&& other) noexcept = default;
    ~ComissionCondition() = default;

    // The lowest and highest payment sums the condition applies to.
    FixNumber summRangeBottom() const { return m_summRangeBottom; }
    void setSummRangeBottom(const FixNumber& value) { m_summRangeBottom = value; }
    FixNumber summRangeTop() const { return m_summRangeTop; }
    void setSummRangeTop(const FixNumber& value) { m_summRangeTop = value; }

    FixNumber percent() const { return m_percent; }
    void setPercent(const FixNumber& value) { m_percent = value; }

    // Bounds of the whole commission; a raw value of 0 or below means none.
    FixNumber minPercentCommissResult() const { return m_minPercentCommissResult; }
    void setMinPercentCommissResult(const FixNumber& value) { m_minPercentCommissResult = value; }
    FixNumber maxPercentCommissResult() const { return m_maxPercentCommissResult; }
    void setMaxPercentCommissResult(const FixNumber& value) { m_maxPercentCommissResult = value; }

    FixNumber fixCommiss() const { return m_fixCommiss; }
    void setFixCommiss(const FixNumber& value) { m_fixCommiss = value; }

    // Every field 0 at the currency's multiplier.
    void reset(const Currency& currency);

    QVariantMap toVariantMap() const;
    // Resets with the currency (percent at multiplier 100) and reads each present key as
    // an amount at the currency's multiplier (percent at 100), so that what toVariantMap
    // wrote reads back exactly. A value that is not such an amount (DataNumbers::toAmount)
    // is refused (logged): the condition then reads as one from an empty map and the
    // answer is false.
    bool fromVariantMap(const QVariantMap& map, const Currency& currency);

    // The commission of a payment sum in the calculation mode (0 and 1: the percent is
    // charged on the gross amount, sum plus commission; 2: on the net amount; others: no
    // percent part). summIsGross tells whether summ is the gross amount the customer pays
    // or the net amount that reaches the provider. The result is fixCommiss plus the
    // percent part (made at the sum's multiplier, added by FixNumber arithmetic), then
    // raised to the lower bound or else cut to the upper bound. A percent of 0 or of
    // exactly 100 % (raw 10000) adds no percent part.
    //
    // A percent below 0 or above 100 %, a percent part that is not a finite amount in 64
    // bits, or a sum beyond 64 bits: false, and commission is left untouched.
    bool calcCommission(const FixNumber& summ, bool summIsGross, int mode, FixNumber& commission) const;

    bool operator==(const ComissionCondition& other) const;
    bool operator!=(const ComissionCondition& other) const { return !(*this == other); }

private:
    // The profile's walk compares its sums with the ranges without copying them.
    friend class Comission;

    FixNumber m_summRangeBottom = FixNumber(0);
    FixNumber m_summRangeTop = FixNumber(0);
    FixNumber m_percent = FixNumber(0);
    FixNumber m_minPercentCommissResult = FixNumber(0);
    FixNumber m_maxPercentCommissResult = FixNumber(0);
    FixNumber m_fixCommiss = FixNumber(0);
};

PELMARK_END_NAMESPACE
