#pragma once

#include "currency.h"
#include "fixnumber.h"
#include "pelmarknamespace.h"

#include <QVariantMap>
#include <QtGlobal>

PELMARK_BEGIN_NAMESPACE

// Whether the kiosk accepts one denomination of coin or bill, and the fixed commission it
// costs per accepted piece. A commission profile holds a set of these (CoinBillItems).
//
// Map form: "allowed" and "coin" as booleans (absent: false, so an item read from a map
// without "allowed" is refused, although a default item is accepted), "denomination" and
// "fixCommiss" as numbers in major units, read at the currency's multiplier.
class CoinBillItem
{
public:
    CoinBillItem();
    // A default item read from the map (see fromVariantMap); *ok tells whether it read.
    CoinBillItem(const QVariantMap& map, const Currency& currency, bool* ok = nullptr);
    CoinBillItem(const CoinBillItem& other) = default;
    CoinBillItem(CoinBillItem&& other) noexcept = default;
    CoinBillItem& operator=(const CoinBillItem& other) = default;
    CoinBillItem& operator=(CoinBillItem&& other) noexcept = default;
    ~CoinBillItem() = default;

    bool allowed() const { return m_allowed; }
    void setAllowed(bool allowed) { m_allowed = allowed; }

    // The value of one coin or bill.
    FixNumber denomination() const { return m_denomination; }
    void setDenomination(const FixNumber& denomination) { m_denomination = denomination; }

    // The fixed commission per accepted piece.
    FixNumber fixCommiss() const { return m_fixCommiss; }
    void setFixCommiss(const FixNumber& fixCommiss) { m_fixCommiss = fixCommiss; }

    bool isCoin() const { return m_coin; }
    void setCoin(bool coin) { m_coin = coin; }

    // A bill's key is the raw denomination; a coin's the raw denomination + 2^63 + 1 with
    // 64-bit wrap-around (v - (2^63 - 1)), so that coins of non-negative denominations
    // sort before every bill.
    qint64 key() const { return keyOf(m_denomination.value(), m_coin); }
    static qint64 keyOf(qint64 denomination, bool coin)
    {
        return coin ? static_cast<qint64>(static_cast<quint64>(denomination) + (quint64(1) << 63) + 1u)
                    : denomination;
    }

    // Reads the four keys, so that what toVariantMap wrote reads back exactly. A
    // "denomination" or "fixCommiss" that is not such an amount (DataNumbers::toAmount), or
    // a negative "denomination", is refused (logged): the item then reads as one from an
    // empty map (refused, zero amounts at the currency's multiplier, a bill) and the answer
    // is false.
    bool fromVariantMap(const QVariantMap& map, const Currency& currency);
    // All four keys, the amounts as their double values.
    QVariantMap toVariantMap() const;

    bool operator==(const CoinBillItem& other) const;
    bool operator!=(const CoinBillItem& other) const { return !(*this == other); }

private:
    // The set reads its items' fields without copying them.
    friend class CoinBillItems;

    bool m_allowed = true;
    FixNumber m_denomination;
    FixNumber m_fixCommiss;
    bool m_coin = false;
};

PELMARK_END_NAMESPACE
