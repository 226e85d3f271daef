#pragma once

#include "coinbillitem.h"
#include "currency.h"
#include "fixnumber.h"
#include "payoperation.h"
#include "pelmarknamespace.h"

#include <QList>
#include <QMap>
#include <QVariantList>

PELMARK_BEGIN_NAMESPACE

// The coin and bill acceptance rules of a commission profile: one item per denomination
// and kind, keyed by CoinBillItem::key (coins first, then bills, each by rising
// denomination). A later item with the same key replaces the earlier one.
//
// A set keeps its denominations at one multiplier: the currency's when it is read, else
// that of the first item inserted or merged into it. An item inserted or merged, and an
// operation's nominal looked up, at another multiplier is first brought to the set's
// exactly; a denomination without an exact form there (1.005 at multiplier 100) matches
// nothing and is not added. Items read at the currency's multiplier keep their own keys.
//
// Copies share their data until written.
class CoinBillItems
{
public:
    CoinBillItems();
    // The set read from the list (see fromVariantList); *ok tells whether it read.
    CoinBillItems(const QVariantList& list, const Currency& currency, bool* ok = nullptr);
    CoinBillItems(const CoinBillItems& other) = default;
    CoinBillItems(CoinBillItems&& other) noexcept = default;
    CoinBillItems& operator=(const CoinBillItems& other) = default;
    CoinBillItems& operator=(CoinBillItems&& other) noexcept = default;
    ~CoinBillItems() = default;

    void swap(CoinBillItems& other) noexcept;

    bool isEmpty() const { return m_items.isEmpty(); }
    // The items in key order.
    QList<CoinBillItem> items() const { return m_items.values(); }
    // The multiplier of the set's denominations; 0 with hasMultiplier() false for a set
    // that was never read and holds nothing.
    int multiplier() const { return m_multiplier; }
    bool hasMultiplier() const { return m_hasMultiplier; }

    // Adds the item, replacing one with the same key; false (nothing added) when its
    // denomination has no exact form at the set's multiplier.
    bool insert(const CoinBillItem& item);

    // Replaces the content by the items of the list's maps, at the currency's multiplier,
    // the last of equal keys winning. When an item's number is refused the set keeps no
    // item and the answer is false.
    bool fromVariantList(const QVariantList& list, const Currency& currency);
    // The items' maps in key order.
    QVariantList toVariantList() const;

    // The fixed commission of a bill or coin operation: the listed item's fixCommiss x the
    // operation's count, taken at the commission's multiplier and brought exactly to the
    // larger of the operation's two multipliers (or kept at the commission's own when that
    // is larger). Another kind, or an unlisted denomination, costs nothing: true with 0. A
    // refused denomination, a product beyond 64 bits, or a product without an exact form
    // at the operation's multiplier (0.10 at multiplier 242): false with 0.
    bool fixCommission(const PayOperation& operation, FixNumber& commission) const;
    // The sum of the operations' fixed commissions (0 at multiplier 0 for none), each
    // brought exactly to the larger multiplier. A refused operation, or a sum beyond 64 bits
    // or without an exact form, stops the walk: false with the total before it.
    bool fixCommission(const QList<PayOperation>& operations, FixNumber& commission) const;

    // Takes in the other set's items: a denomination that either set accepts is accepted,
    // and among accepting items the higher fixed commission wins; an item refused by both
    // stays this set's.
    CoinBillItems& merge(const CoinBillItems& other);
    // A merged copy; this set stays as it is.
    CoinBillItems merged(const CoinBillItems& other) const;

    // The refused items in key order.
    QList<CoinBillItem> disallowedItems() const;

    // The same keys with equal items.
    bool operator==(const CoinBillItems& other) const { return m_items == other.m_items; }
    bool operator!=(const CoinBillItems& other) const { return !(*this == other); }

private:
    // The denomination's raw value at the set's multiplier; false when it has no exact
    // form there.
    bool normalized(const FixNumber& denomination, qint64& value) const
    {
        if (denomination.multiplier() != m_multiplier)
            return rescaled(denomination, value);
        value = denomination.value();
        return true;
    }
    bool rescaled(const FixNumber& denomination, qint64& value) const;
    // The fixed commission of one operation as a multiplier and minor units; false when
    // refused (value 0).
    bool commissionOf(const PayOperation& operation, int& multiplier, qint64& value) const;
    // The key of an item taken in at the set's multiplier (adopting the item's own when
    // the set has none yet), with its denomination brought to it.
    bool adopt(CoinBillItem& item, qint64& key);

    QMap<qint64, CoinBillItem> m_items;
    int m_multiplier = 0;
    bool m_hasMultiplier = false;
};

PELMARK_END_NAMESPACE
