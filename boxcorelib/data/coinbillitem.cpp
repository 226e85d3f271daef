/*
 * Reads a coin or bill item from a map and writes it back under the same keys. Reading is all or
 * nothing: either both amounts are accepted, or the item ends up refused with zero amounts.
 * CoinBillItems::fromVariantList relies on the answer and drops its whole list at the first item
 * that fails.
 */
#include "coinbillitem.h"

#include "comissionkeys.h"
#include "datanumbers.h"

PELMARK_BEGIN_NAMESPACE

namespace Keys = ComissionKeys;

CoinBillItem::CoinBillItem() = default;

CoinBillItem::CoinBillItem(const QVariantMap& map, const Currency& currency, bool* ok)
{
    const bool read = fromVariantMap(map, currency);
    if (ok)
        *ok = read;
}

bool CoinBillItem::fromVariantMap(const QVariantMap& map, const Currency& currency)
{
    const int multiplier = currency.multiplier();
    m_allowed = map.value(Keys::kAllowed, false).toBool();
    m_coin = map.value(Keys::kCoin, false).toBool();
    m_denomination = FixNumber(multiplier, qint64(0));
    m_fixCommiss = FixNumber(multiplier, qint64(0));
    if (DataNumbers::toDenomination(map.value(Keys::kDenomination), multiplier, Keys::kDenomination,
                                    m_denomination)
        && DataNumbers::toAmount(map.value(Keys::kFixCommiss), multiplier, Keys::kFixCommiss, m_fixCommiss))
        return true;
    // The flags are already set here, and so may the denomination be when only fixCommiss failed.
    // Without this reset an allowed item could remain whose commission was never read.
    m_allowed = false;
    m_coin = false;
    m_denomination = FixNumber(multiplier, qint64(0));
    m_fixCommiss = FixNumber(multiplier, qint64(0));
    return false;
}

QVariantMap CoinBillItem::toVariantMap() const
{
    return {
        {Keys::kAllowed, m_allowed},
        {Keys::kDenomination, m_denomination.toDouble()},
        {Keys::kFixCommiss, m_fixCommiss.toDouble()},
        {Keys::kCoin, m_coin},
    };
}

bool CoinBillItem::operator==(const CoinBillItem& other) const
{
    return m_allowed == other.m_allowed && m_denomination == other.m_denomination
        && m_fixCommiss == other.m_fixCommiss && m_coin == other.m_coin;
}

PELMARK_END_NAMESPACE
