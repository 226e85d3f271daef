// The coins and bills a pay pack accepts under its payments' commission profiles, and
// their commission.

#include "commissionrules.h"

#include "paymentsums.h"
#include "paypack.h"

#include <limits>

// Works out which coins and bills a set of payments accepts, and the commission on a pack's coin
// and bill operations. Both start from the payments' profiles: profileFor finds one for each
// payment, and their non-empty item sets are combined into one. That set is then either listed as
// pay operations of count 1, or used as a lookup table against which the pack's own operations are
// priced and summed.
PELMARK_BEGIN_NAMESPACE

namespace {

using Int128 = __int128;

// The amount's minor units at the multiplier, when it has an exact form there.
bool valueAt(const FixNumber& amount, int multiplier, qint64& value)
{
    // Equal multipliers need no scaling. Past this test both must be above 0, which also rules out
    // a division by zero below.
    if (amount.multiplier() == multiplier) {
        value = amount.value();
        return true;
    }
    if (amount.multiplier() <= 0 || multiplier <= 0)
        return false;
    // A 64-bit value times an int fits in 128 bits, so only the result needs a range check. 250 at
    // 100 becomes 25 at 10, while 255 at 100 leaves a remainder at 10 and is refused, not rounded.
    const Int128 scaled = Int128(amount.value()) * multiplier;
    if (scaled % amount.multiplier() != 0)
        return false;
    const Int128 result = scaled / amount.multiplier();
    if (result < Int128(std::numeric_limits<qint64>::min())
        || result > Int128(std::numeric_limits<qint64>::max()))
        return false;
    value = qint64(result);
    return true;
}

// amount x count at the amount's multiplier; false on overflow.
bool times(const FixNumber& amount, int count, FixNumber& product)
{
    qint64 value = 0;
    if (__builtin_mul_overflow(amount.value(), qint64(count), &value))
        return false;
    product = FixNumber(amount.multiplier(), value);
    return true;
}

}  // namespace

bool CommissionRules::coinBillItemsFor(const QList<Payment>& payments, CoinBillItems& items) const
{
    // No payments gives false with items untouched; a failure further down leaves items reset or
    // partly merged.
    if (payments.isEmpty())
        return false;
    items = CoinBillItems();
    bool first = true;
    for (const Payment& payment : payments) {
        Comission profile;
        if (!profileFor(payment.providerGroupId(), payment.providerId(), profile, payment.account()))
            return false;
        const CoinBillItems own = profile.coinBillItems();
        // A profile without items takes no part in the merge. If all are empty, the call still
        // succeeds with an empty set.
        if (own.isEmpty())
            continue;
        if (first)
            items = own;
        else
            items.merge(own);
        first = false;
    }
    return true;
}

bool CommissionRules::coinBillItemsFor(qint64 providerId, qint64 groupId, const QString& account,
                                       CoinBillItems& items) const
{
    items = CoinBillItems();
    Comission profile;
    if (!profileFor(groupId, providerId, profile, account))
        return false;
    items = profile.coinBillItems();
    return true;
}

bool CommissionRules::acceptedCoinsAndBills(const QList<Payment>& payments,
                                            QList<PayOperation>& operations) const
{
    operations.clear();
    CoinBillItems items;
    if (!coinBillItemsFor(payments, items))
        return false;
    const QList<CoinBillItem> list = items.items();
    for (const CoinBillItem& item : list) {
        PayOperation operation;
        operation.setCount(1);
        operation.setNominal(item.denomination());
        operation.setPayTp(item.isCoin() ? PayOperation::Coin : PayOperation::Bill);
        operations.append(operation);
    }
    return true;
}

bool CommissionRules::coinBillCommission(const Currency& currency, PayPack& pack) const
{
    CoinBillItems items;
    if (!coinBillItemsFor(pack.payments(), items))
        return false;
    // The items by their keys, whose denominations are at the set's multiplier.
    QMap<qint64, CoinBillItem> byKey;
    const QList<CoinBillItem> list = items.items();
    for (const CoinBillItem& item : list)
        byKey.insert(item.key(), item);

    bool ok = true;
    FixNumber total(currency.multiplier(), qint64(0));
    const QList<PayOperation> operations = pack.payOperations();
    for (const PayOperation& operation : operations) {
        if (!operation.hasDeviceType())
            continue;
        qint64 denomination = 0;
        // A nominal with no exact form at the set's multiplier can match no item, so it adds no
        // commission, just like a denomination missing from the set.
        if (!items.hasMultiplier() || !valueAt(operation.nominal(), items.multiplier(), denomination))
            continue;
        const auto it
            = byKey.constFind(CoinBillItem::keyOf(denomination, operation.payTp() == PayOperation::Coin));
        if (it == byKey.constEnd())
            continue;
        // A refused coin or bill counts whole as commission.
        FixNumber charge;
        // The charge is per piece: three allowed coins with a fixed commission of 0.50 add 1.50,
        // three refused ones of 10.00 add 30.00.
        if (!times(it->allowed() ? it->fixCommiss() : operation.nominal(), operation.count(), charge))
            return false;
        total = PaymentSums::plus(total, charge, ok);
        if (!ok)
            return false;
    }
    // Stored only after the whole sum succeeds, so a false return leaves the pack's previous
    // commission in place.
    pack.setBillCoinCommission(total);
    return true;
}

PELMARK_END_NAMESPACE
