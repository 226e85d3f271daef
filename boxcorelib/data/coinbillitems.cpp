#include "coinbillitems.h"

#include <limits>
#include <utility>

PELMARK_BEGIN_NAMESPACE

namespace {

using Int128 = __int128;

bool fits64(Int128 v)
{
    return v >= static_cast<Int128>(std::numeric_limits<qint64>::min())
        && v <= static_cast<Int128>(std::numeric_limits<qint64>::max());
}

// The amount of minor units at multiplier from, brought to multiplier to, when it has an
// exact form there. A multiplier 0 stands for the bare value, as FixNumber compares such
// amounts.
bool exactAt(qint32 from, qint64 value, qint32 to, qint64& out)
{
    if (from == to) {
        out = value;
        return true;
    }
    Int128 numerator = value;
    Int128 denominator = from == 0 ? 1 : from;
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    const Int128 scaled = numerator * (to == 0 ? 1 : to);
    if (scaled % denominator != 0 || !fits64(scaled / denominator))
        return false;
    out = static_cast<qint64>(scaled / denominator);
    return true;
}

// The sum of two amounts at different multipliers, both brought exactly to the larger one.
// Kept out of line: the walk over many operations at one multiplier never needs it.
__attribute__((noinline)) bool addRescaled(int& multiplier, qint64& value, int otherMultiplier,
                                           qint64 otherValue)
{
    const int to = qMax(multiplier, otherMultiplier);
    qint64 mine = 0;
    qint64 theirs = 0;
    qint64 sum = 0;
    if (!exactAt(multiplier, value, to, mine) || !exactAt(otherMultiplier, otherValue, to, theirs)
        || __builtin_add_overflow(mine, theirs, &sum))
        return false;
    multiplier = to;
    value = sum;
    return true;
}

// Adds an amount as FixNumber's in-place addition does (one of multiplier 0 adds nothing,
// a total of multiplier 0 takes the amount; otherwise the larger multiplier), but with
// both brought there exactly: FixNumber's integer factor (242 / 10 = 24) makes 2.00 at
// multiplier 10 into 480 at multiplier 242, 1.98. False, the total unchanged, where one
// has no exact form at that multiplier or the sum leaves 64 bits.
inline bool addExactly(int& multiplier, qint64& value, int otherMultiplier, qint64 otherValue)
{
    if (otherMultiplier == 0)
        return true;
    if (multiplier == 0) {
        multiplier = otherMultiplier;
        value = otherValue;
        return true;
    }
    if (multiplier != otherMultiplier)
        return addRescaled(multiplier, value, otherMultiplier, otherValue);
    qint64 sum = 0;
    if (__builtin_add_overflow(value, otherValue, &sum))
        return false;
    value = sum;
    return true;
}

}  // namespace

CoinBillItems::CoinBillItems() = default;

CoinBillItems::CoinBillItems(const QVariantList& list, const Currency& currency, bool* ok)
{
    const bool read = fromVariantList(list, currency);
    if (ok)
        *ok = read;
}

void CoinBillItems::swap(CoinBillItems& other) noexcept
{
    m_items.swap(other.m_items);
    std::swap(m_multiplier, other.m_multiplier);
    std::swap(m_hasMultiplier, other.m_hasMultiplier);
}

bool CoinBillItems::rescaled(const FixNumber& denomination, qint64& value) const
{
    return exactAt(denomination.multiplier(), denomination.value(), m_multiplier, value);
}

bool CoinBillItems::adopt(CoinBillItem& item, qint64& key)
{
    if (!m_hasMultiplier) {
        m_multiplier = item.denomination().multiplier();
        m_hasMultiplier = true;
    }
    qint64 value = 0;
    if (!normalized(item.denomination(), value))
        return false;
    if (item.denomination().multiplier() != m_multiplier)
        item.setDenomination(FixNumber(m_multiplier, value));
    key = CoinBillItem::keyOf(value, item.isCoin());
    return true;
}

bool CoinBillItems::insert(const CoinBillItem& item)
{
    CoinBillItem adopted = item;
    qint64 key = 0;
    if (!adopt(adopted, key))
        return false;
    m_items.insert(key, adopted);
    return true;
}

bool CoinBillItems::fromVariantList(const QVariantList& list, const Currency& currency)
{
    m_items.clear();
    m_multiplier = currency.multiplier();
    m_hasMultiplier = true;
    for (const QVariant& element : list) {
        bool ok = false;
        const CoinBillItem item(element.toMap(), currency, &ok);
        if (!ok) {
            m_items.clear();
            return false;
        }
        m_items.insert(item.key(), item);
    }
    return true;
}

QVariantList CoinBillItems::toVariantList() const
{
    QVariantList list;
    list.reserve(m_items.size());
    for (const CoinBillItem& item : m_items)
        list.append(item.toVariantMap());
    return list;
}

// Inlined into both walks: a pack's many operations each pay a call's set-up otherwise, about
// as much as the item look-up itself.
__attribute__((always_inline)) inline bool CoinBillItems::commissionOf(const PayOperation& operation,
                                                                       int& multiplier, qint64& value) const
{
    const FixNumber& nominal = operation.m_nominal;
    const quint32 summMultiplier = static_cast<quint32>(operation.m_summ.multiplier());
    const quint32 nominalMultiplier = static_cast<quint32>(nominal.multiplier());
    multiplier = static_cast<int>(qMax(summMultiplier, nominalMultiplier));
    value = 0;

    const int kind = operation.m_payTp;
    if ((kind != PayOperation::Bill && kind != PayOperation::Coin) || m_items.isEmpty())
        return true;
    qint64 denomination = 0;
    if (!normalized(nominal, denomination))
        return true;
    const auto it = m_items.constFind(CoinBillItem::keyOf(denomination, kind == PayOperation::Coin));
    if (it == m_items.constEnd())
        return true;
    const CoinBillItem& item = it.value();
    if (!item.m_allowed)
        return false;

    // The product at the commission's own multiplier, added exactly to the output's zero (a
    // larger multiplier of the commission wins).
    const FixNumber& fix = item.m_fixCommiss;
    qint64 product = 0;
    if (__builtin_mul_overflow(fix.value(), static_cast<qint64>(operation.m_cnt), &product))
        return false;
    if (fix.multiplier() == multiplier) {
        value = product;
        return true;
    }
    int atMultiplier = multiplier;
    qint64 total = 0;
    if (!addExactly(atMultiplier, total, fix.multiplier(), product))
        return false;
    multiplier = atMultiplier;
    value = total;
    return true;
}

bool CoinBillItems::fixCommission(const PayOperation& operation, FixNumber& commission) const
{
    int multiplier = 0;
    qint64 value = 0;
    const bool accepted = commissionOf(operation, multiplier, value);
    commission = FixNumber(multiplier, value);
    return accepted;
}

bool CoinBillItems::fixCommission(const QList<PayOperation>& operations, FixNumber& commission) const
{
    // The total as a multiplier and minor units, added by FixNumber's in-place rules, each
    // amount exactly.
    int totalMultiplier = 0;
    qint64 total = 0;
    bool accepted = true;
    for (const PayOperation& operation : operations) {
        int multiplier = 0;
        qint64 value = 0;
        if (!commissionOf(operation, multiplier, value)) {
            accepted = false;
            break;
        }
        if (totalMultiplier == 0) {
            totalMultiplier = multiplier;
            total = value;
        } else if (!addExactly(totalMultiplier, total, multiplier, value)) {
            accepted = false;
            break;
        }
    }
    commission = FixNumber(totalMultiplier, total);
    return accepted;
}

CoinBillItems& CoinBillItems::merge(const CoinBillItems& other)
{
    // A copy that shares the other set's data, so that merging a set into itself walks
    // what it held before.
    const QMap<qint64, CoinBillItem> items = other.m_items;
    for (const CoinBillItem& theirs : items) {
        CoinBillItem item = theirs;
        qint64 key = 0;
        if (!adopt(item, key))
            continue;
        auto it = m_items.lowerBound(key);
        if (it == m_items.end() || it.key() != key) {
            m_items.insert(it, key, item);
            continue;
        }
        const CoinBillItem& current = it.value();
        const bool replace
            = current.allowed() ? item.allowed() && current.fixCommiss() < item.fixCommiss() : item.allowed();
        if (replace)
            it.value() = item;
    }
    return *this;
}

CoinBillItems CoinBillItems::merged(const CoinBillItems& other) const
{
    CoinBillItems copy(*this);
    copy.merge(other);
    return copy;
}

QList<CoinBillItem> CoinBillItems::disallowedItems() const
{
    QList<CoinBillItem> refused;
    for (const CoinBillItem& item : m_items) {
        if (!item.allowed())
            refused.append(item);
    }
    return refused;
}

PELMARK_END_NAMESPACE
