/*
 * Holds one commission rule, moves it to and from its map form, and computes the commission it
 * yields for a sum. Reading resets the fields first, so absent keys stay zero and a refusal leaves
 * no partly read values. calcCommission starts from the fixed part, adds a percent part worked out
 * in doubles, then applies the bounds; it does not look at the range, which the calling profile
 * tests.
 */
#include "comissioncondition.h"

#include "comissionkeys.h"
#include "datanumbers.h"

PELMARK_BEGIN_NAMESPACE

namespace Keys = ComissionKeys;

namespace {

// Percent values are in hundredths of a percent.
constexpr int kPercentMultiplier = 100;
constexpr qint64 kHundredPercent = 10000;

}  // namespace

ComissionCondition::ComissionCondition() = default;

void ComissionCondition::reset(const Currency& currency)
{
    const FixNumber zero(currency.multiplier(), qint64(0));
    m_summRangeBottom = zero;
    m_summRangeTop = zero;
    m_percent = zero;
    m_minPercentCommissResult = zero;
    m_maxPercentCommissResult = zero;
    m_fixCommiss = zero;
}

QVariantMap ComissionCondition::toVariantMap() const
{
    QVariantMap map;
    const auto put = [&map](QLatin1String key, const FixNumber& value) {
        if (value.value() > 0)
            map.insert(key, value.toDouble());
    };
    put(Keys::kSummRangeBottom, m_summRangeBottom);
    put(Keys::kSummRangeTop, m_summRangeTop);
    put(Keys::kPercent, m_percent);
    put(Keys::kMinPercentCommissResult, m_minPercentCommissResult);
    put(Keys::kMaxPercentCommissResult, m_maxPercentCommissResult);
    put(Keys::kFixCommiss, m_fixCommiss);
    return map;
}

bool ComissionCondition::fromVariantMap(const QVariantMap& map, const Currency& currency)
{
    reset(currency);
    // reset put percent at the currency's multiplier; calcCommission compares its raw value with
    // 10000 for 100 %, so it must stand at multiplier 100.
    m_percent = FixNumber(kPercentMultiplier, qint64(0));
    const int multiplier = currency.multiplier();
    const auto read = [&map](QLatin1String key, int at, FixNumber& field) {
        const auto it = map.constFind(key);
        return it == map.constEnd() || DataNumbers::toAmount(it.value(), at, key, field);
    };
    if (read(Keys::kSummRangeBottom, multiplier, m_summRangeBottom)
        && read(Keys::kSummRangeTop, multiplier, m_summRangeTop)
        && read(Keys::kMinPercentCommissResult, multiplier, m_minPercentCommissResult)
        && read(Keys::kMaxPercentCommissResult, multiplier, m_maxPercentCommissResult)
        && read(Keys::kFixCommiss, multiplier, m_fixCommiss)
        && read(Keys::kPercent, kPercentMultiplier, m_percent))
        return true;
    reset(currency);
    m_percent = FixNumber(kPercentMultiplier, qint64(0));
    return false;
}

bool ComissionCondition::calcCommission(const FixNumber& summ, bool summIsGross, int mode,
                                        FixNumber& commission) const
{
    const qint64 rate = m_percent.value();
    if (rate < 0 || rate > kHundredPercent)
        return false;

    FixNumber result = m_fixCommiss;
    // A percent of exactly 100 % adds no percent part (the net form would divide by zero).
    if (rate > 0 && rate < kHundredPercent) {
        const double s = summ.toDouble();
        const double f = m_fixCommiss.toDouble();
        const double p = m_percent.toDouble() / 100.0;
        double part = 0;
        switch (mode) {
        case 0:
        case 1:
            // The net form solves part = p x (s + f + part), the percent of the gross: net 90,
            // fixed 5 and 5 % give 95 x 0.05 / 0.95 = 5, which is 5 % of the gross 100.
            part = summIsGross ? s * p : (f + s) * p / (1 - p);
            break;
        case 2:
            // The gross is net + f + net x p, so the net is (s - f) / (1 + p): gross 110, fixed 5
            // and 5 % give a net of 100 and a part of 5.
            part = summIsGross ? (s - f) * p / (1 + p) : s * p;
            break;
        default:
            break;
        }
        FixNumber percentPart(summ.multiplier(), qint64(0));
        if (!percentPart.fromDouble(part))
            return false;
        bool ok = false;
        result = result.added(percentPart, &ok);
        if (!ok)
            return false;
    }

    // The bounds also hold when the percent is 0 and only the fixed part counts. A result raised
    // to the lower bound is not compared with the upper one.
    if (m_minPercentCommissResult.value() > 0 && result < m_minPercentCommissResult)
        result = m_minPercentCommissResult;
    else if (m_maxPercentCommissResult.value() > 0 && result > m_maxPercentCommissResult)
        result = m_maxPercentCommissResult;
    commission = result;
    return true;
}

bool ComissionCondition::operator==(const ComissionCondition& other) const
{
    return m_summRangeBottom == other.m_summRangeBottom && m_summRangeTop == other.m_summRangeTop
        && m_percent == other.m_percent && m_minPercentCommissResult == other.m_minPercentCommissResult
        && m_maxPercentCommissResult == other.m_maxPercentCommissResult && m_fixCommiss == other.m_fixCommiss;
}

PELMARK_END_NAMESPACE
