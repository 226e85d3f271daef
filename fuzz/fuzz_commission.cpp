// The commission model from outside JSON: a commission profile's map (with its conditions
// and its coin and bill items) and pay operations' maps ("pops", or the object itself),
// each read, written and read again, then the commission of a few sums.
// Input: one byte that picks the currency's multiplier (0, 1, 10, 100 or 1000), then a JSON
// object.
// Properties: a profile that is refused is the empty profile; read, write, read gives the
// same map: conditions and items, and operations, read back from what was written to the
// same values exactly (a condition's amount of 0 or below, which is not written, as 0; no
// coin or bill has a negative value), and the second writing gives the first's text; a
// commission is either refused or not negative and within the bounds of the first
// condition that applies (the prepaid amount for a prepaid profile); an operation's fixed
// commission is its item's times the count exactly, and that of a list the sum of its
// operations'.

#include "coinbillitem.h"
#include "coinbillitems.h"
#include "comission.h"
#include "comissioncondition.h"
#include "currency.h"
#include "fixnumber.h"
#include "fuzzsupport.h"
#include "payoperation.h"

#include <QJsonDocument>
#include <QJsonObject>

PELMARK_USE_NAMESPACE

namespace {

using Int128 = __int128;

QList<FixNumber> amountsOf(const ComissionCondition& c)
{
    return {c.summRangeBottom(),         c.summRangeTop(), c.percent(), c.minPercentCommissResult(),
            c.maxPercentCommissResult(), c.fixCommiss()};
}

// A condition's amount of 0 or below is not written and reads back as 0; any other amount
// reads back exactly.
void checkAmountBack(const FixNumber& before, const FixNumber& after)
{
    FUZZ_CHECK(after.multiplier() == before.multiplier());
    FUZZ_CHECK(after.value() == qMax<qint64>(before.value(), 0));
}

void checkConditions(const Comission& profile, const Currency& currency)
{
    const QList<ComissionCondition> items = profile.items();
    const QString written = profile.itemsToJson();
    Comission back;
    FUZZ_CHECK(back.setItemsFromJson(written, currency));
    const QList<ComissionCondition> again = back.items();
    FUZZ_CHECK(again.size() == items.size());
    for (int i = 0; i < items.size(); ++i) {
        const QList<FixNumber> a = amountsOf(items.at(i));
        const QList<FixNumber> b = amountsOf(again.at(i));
        for (int k = 0; k < a.size(); ++k)
            checkAmountBack(a.at(k), b.at(k));
    }
    // What was written once reads back as itself.
    FUZZ_CHECK(back.itemsToJson() == written);
    Comission third;
    FUZZ_CHECK(third.setItemsFromJson(back.itemsToJson(), currency));
    FUZZ_CHECK(third.itemsToJson() == written);
}

// The raw values of the items in key order, exactly (FixNumber equality would let large
// amounts a minor unit apart pass).
QList<qint64> rawItems(const CoinBillItems& items)
{
    QList<qint64> values;
    for (const CoinBillItem& item : items.items())
        values << item.key() << item.denomination().multiplier() << item.denomination().value()
               << item.fixCommiss().multiplier() << item.fixCommiss().value() << int(item.allowed());
    return values;
}

void checkCoinBillItems(const Comission& profile, const Currency& currency)
{
    const CoinBillItems items = profile.coinBillItems();
    for (const CoinBillItem& item : items.items())
        FUZZ_CHECK(item.denomination().value() >= 0);
    Comission back;
    FUZZ_CHECK(back.setCoinBillItemsFromJson(profile.coinBillItemsToJson(), currency));
    FUZZ_CHECK(rawItems(back.coinBillItems()) == rawItems(items));
    FUZZ_CHECK(back.coinBillItemsToJson() == profile.coinBillItemsToJson());
}

// The first condition that applies to the sum, as the profile's walk defines it; -1 for
// none. Its commission goes to part.
int appliedCondition(const Comission& profile, const FixNumber& summ, bool gross, FixNumber& part)
{
    const QList<ComissionCondition> items = profile.items();
    const int mode = profile.calcType();
    const bool asIs = gross || (profile.flags() & Comission::CalcTypeNet);
    for (int i = 0; i < items.size(); ++i) {
        const ComissionCondition& c = items.at(i);
        FixNumber p(summ.multiplier(), qint64(0));
        if (asIs) {
            if (summ >= c.summRangeBottom() && summ <= c.summRangeTop()
                && c.calcCommission(summ, gross, mode, p)) {
                part = p;
                return i;
            }
            continue;
        }
        bool ok = false;
        if (!c.calcCommission(summ, false, mode, p))
            continue;
        const FixNumber total = summ.added(p, &ok);
        if (ok && total >= c.summRangeBottom() && total <= c.summRangeTop()) {
            part = p;
            return i;
        }
    }
    return -1;
}

void checkCommission(const Comission& profile, const FixNumber& summ)
{
    for (const bool gross : {true, false}) {
        FixNumber commission(3, qint64(3));
        const bool ok = profile.calcCommission(summ, gross, commission);
        if (profile.flags() & Comission::TerminalUsingPay) {
            FUZZ_CHECK(commission == profile.prePay()
                       && commission.multiplier() == profile.prePay().multiplier());
            FUZZ_CHECK(ok == (profile.prePay().value() >= 0));
            continue;
        }
        if (!ok)
            continue;
        FUZZ_CHECK(commission.value() >= 0);
        FixNumber part;
        const int index = appliedCondition(profile, summ, gross, part);
        FUZZ_CHECK(index >= 0);
        const ComissionCondition c = profile.items().at(index);
        const FixNumber min = c.minPercentCommissResult();
        const FixNumber max = c.maxPercentCommissResult();
        // Raised to the lower bound, or else cut to the upper bound (which may lie below
        // the lower one).
        const bool raised = min.value() > 0 && part == min;
        const bool cut = max.value() > 0 && part == max;
        FUZZ_CHECK(min.value() <= 0 || part >= min || cut);
        FUZZ_CHECK(max.value() <= 0 || part <= max || raised);
        if (!profile.isTruncCommission()) {
            FUZZ_CHECK(commission == part);
        } else {
            // Whole major units, at most one unit from the condition's commission.
            const qint64 unit = commission.multiplier();
            FUZZ_CHECK(unit == 0 || commission.value() % unit == 0);
            bool up = false;
            bool down = false;
            const FixNumber above = part.added(FixNumber(int(unit), unit), &up);
            const FixNumber below = part.subtracted(FixNumber(int(unit), unit), &down);
            FUZZ_CHECK(!up || commission <= above);
            FUZZ_CHECK(!down || commission >= below);
        }
    }
}

// The item an operation's nominal names: same kind and the same amount as a fraction.
const CoinBillItem* itemOf(const PayOperation& operation, const QList<CoinBillItem>& list)
{
    const FixNumber nominal = operation.nominal();
    for (const CoinBillItem& item : list) {
        const FixNumber d = item.denomination();
        if (item.isCoin() == (operation.payTp() == PayOperation::Coin)
            && Int128(nominal.value()) * d.multiplier() == Int128(d.value()) * nominal.multiplier())
            return &item;
    }
    return nullptr;
}

// An accepted bill or coin of positive multipliers costs its item's fixed commission times
// the count exactly, at the larger of the operation's and the commission's multipliers.
void checkFixCommission(const PayOperation& operation, const CoinBillItems& items, bool accepted,
                        const FixNumber& one)
{
    const int kind = operation.payTp();
    if (!accepted || (kind != PayOperation::Bill && kind != PayOperation::Coin)
        || operation.nominal().multiplier() <= 0 || operation.summ().multiplier() <= 0)
        return;
    const QList<CoinBillItem> list = items.items();
    const CoinBillItem* item = itemOf(operation, list);
    if (!item || !item->allowed() || item->fixCommiss().multiplier() <= 0
        || item->denomination().multiplier() <= 0)
        return;
    const FixNumber fix = item->fixCommiss();
    FUZZ_CHECK(
        one.multiplier()
        == qMax(qMax(operation.nominal().multiplier(), operation.summ().multiplier()), fix.multiplier()));
    const Int128 product = Int128(fix.value()) * operation.count();
    FUZZ_CHECK(Int128(one.value()) * fix.multiplier() == product * one.multiplier());
}

void checkOperation(const QVariantMap& map, const CoinBillItems& items)
{
    const PayOperation operation = PayOperation::fromVariantMap(map);
    const QVariantMap written = operation.toVariantMap();
    const QByteArray text = QJsonDocument(QJsonObject::fromVariantMap(written)).toJson();
    const PayOperation back
        = PayOperation::fromVariantMap(QJsonDocument::fromJson(text).object().toVariantMap());
    // Ids of 0 and below, kinds and counts of 0 and below and money numbers without a scale
    // are not written: they read back as the defaults.
    FUZZ_CHECK(back.id() == qMax<qint64>(operation.id(), 0)
               && back.packId() == qMax<qint64>(operation.packId(), 0)
               && back.cycleId() == qMax<qint64>(operation.cycleId(), 0) && back.curId() == operation.curId()
               && back.payTp() == qMax(operation.payTp(), 0) && back.count() == qMax(operation.count(), 0));
    if (operation.summ().multiplier() != 0)
        FUZZ_CHECK(back.summ().value() == operation.summ().value()
                   && back.summ().multiplier() == operation.summ().multiplier());
    if (operation.nominal().multiplier() != 0)
        FUZZ_CHECK(back.nominal().value() == operation.nominal().value()
                   && back.nominal().multiplier() == operation.nominal().multiplier());
    FUZZ_CHECK(back.code() == operation.code() && back.card() == operation.card());
    const bool scaled = operation.summ().multiplier() != 0 && operation.nominal().multiplier() != 0;
    FUZZ_CHECK(back.toVariantMap() == written || !scaled);
    FUZZ_CHECK(back.toVariantMap() == PayOperation::fromVariantMap(back.toVariantMap()).toVariantMap());

    FUZZ_CHECK(QJsonDocument::fromJson(operation.toInfoJson()).isObject());
    operation.toText();

    FixNumber one;
    const bool accepted = items.fixCommission(operation, one);
    checkFixCommission(operation, items, accepted, one);
    FixNumber listed;
    const bool listAccepted = items.fixCommission(QList<PayOperation>{operation, operation}, listed);
    if (!accepted) {
        FUZZ_CHECK(!listAccepted && one.value() == 0);
        return;
    }
    if (one.multiplier() == 0)
        return;
    bool ok = false;
    const FixNumber twice = one.added(one, &ok);
    FUZZ_CHECK(listAccepted == ok);
    if (ok)
        FUZZ_CHECK(listed.value() == twice.value() && listed.multiplier() == twice.multiplier());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSupport::init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static const int kMultipliers[] = {0, 1, 10, 100, 1000};
    Currency currency;
    currency.setMultiplier(kMultipliers[data[0] % 5]);
    const QJsonDocument document
        = QJsonDocument::fromJson(QByteArray(reinterpret_cast<const char*>(data) + 1, int(size) - 1));
    if (!document.isObject())
        return 0;
    const QVariantMap map = document.object().toVariantMap();

    Comission profile;
    if (!profile.fromVariantMap(map, currency)) {
        Comission empty;
        empty.reset(currency);
        FUZZ_CHECK(profile == empty && !profile.isValid());
    }
    checkConditions(profile, currency);
    checkCoinBillItems(profile, currency);

    const int multiplier = currency.multiplier();
    QList<FixNumber> sums{FixNumber(multiplier, qint64(0)), FixNumber(multiplier, qint64(10000)),
                          profile.minRangeSumm(), profile.maxRangeSumm()};
    for (const ComissionCondition& c : profile.items().mid(0, 4)) {
        sums << c.summRangeBottom() << c.summRangeTop();
        bool ok = false;
        const FixNumber middle = c.summRangeBottom().added(c.summRangeTop(), &ok);
        if (ok)
            sums << FixNumber(middle.multiplier(), middle.value() / 2);
    }
    for (const FixNumber& summ : sums)
        checkCommission(profile, summ);
    FUZZ_CHECK(profile.limitKind() >= 0 && profile.limitKind() <= 2);

    const QVariantList pops = map.value(QStringLiteral("pops")).toList();
    checkOperation(map, profile.coinBillItems());
    for (const QVariant& pop : pops.mid(0, 8))
        checkOperation(pop.toMap(), profile.coinBillItems());
    return 0;
}
