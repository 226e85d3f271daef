// The commission model from outside JSON: a commission profile's map (with its conditions
// and its coin and bill items) and pay operations' maps ("pops", or the object itself),
// each read, written and read again, then the commission of a few sums.
// Input: one byte that picks the currency's multiplier (0, 1, 10, 100 or 1000), then a JSON
// object.
// Properties: a profile that is refused is the empty profile; conditions and items, and
// operations, read back from what was written to the same values (every amount of 0 to
// 2^50 minor units exactly; a negative amount of an item never grows nor changes sign),
// and the second writing gives the first's text; a commission is either refused or not
// negative and within the bounds of the first condition that applies (the prepaid amount
// for a prepaid profile); the fixed commission of a list is the sum of its operations'.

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

// Amounts that survive the double of the map form exactly.
constexpr qint64 kExact = Q_INT64_C(1) << 50;
// Amounts from this size on may not read back at all (the double rounds past 2^63).
constexpr qint64 kHuge = Q_INT64_C(1) << 62;

bool exact(const FixNumber& n)
{
    return n.value() >= 0 && n.value() < kExact;
}

bool huge(const FixNumber& n)
{
    return n.value() >= kHuge || n.value() <= -kHuge;
}

QList<FixNumber> amountsOf(const ComissionCondition& c)
{
    return {c.summRangeBottom(),         c.summRangeTop(), c.percent(), c.minPercentCommissResult(),
            c.maxPercentCommissResult(), c.fixCommiss()};
}

// A written amount of 0 or below reads back as 0; one of 0 to 2^50 minor units exactly.
void checkAmountBack(const FixNumber& before, const FixNumber& after)
{
    FUZZ_CHECK(after.multiplier() == before.multiplier());
    if (before.value() <= 0)
        FUZZ_CHECK(after.value() == 0);
    else if (before.value() < kExact)
        FUZZ_CHECK(after.value() == before.value());
}

void checkConditions(const Comission& profile, const Currency& currency)
{
    const QList<ComissionCondition> items = profile.items();
    bool anyHuge = false;
    for (const ComissionCondition& c : items) {
        for (const FixNumber& n : amountsOf(c))
            anyHuge = anyHuge || huge(n);
    }
    const QString written = profile.itemsToJson();
    Comission back;
    const bool read = back.setItemsFromJson(written, currency);
    FUZZ_CHECK(read || anyHuge);
    if (!read)
        return;
    const QList<ComissionCondition> again = back.items();
    FUZZ_CHECK(again.size() == items.size());
    for (int i = 0; i < items.size(); ++i) {
        const QList<FixNumber> a = amountsOf(items.at(i));
        const QList<FixNumber> b = amountsOf(again.at(i));
        for (int k = 0; k < a.size(); ++k)
            checkAmountBack(a.at(k), b.at(k));
    }
    // From the second writing on the text stays the same.
    Comission third;
    FUZZ_CHECK(third.setItemsFromJson(back.itemsToJson(), currency) || anyHuge);
    if (!anyHuge)
        FUZZ_CHECK(third.itemsToJson() == back.itemsToJson());
}

void checkCoinBillItems(const Comission& profile, const Currency& currency)
{
    const CoinBillItems items = profile.coinBillItems();
    bool allExact = true;
    bool anyHuge = false;
    for (const CoinBillItem& item : items.items()) {
        allExact = allExact && exact(item.denomination()) && exact(item.fixCommiss());
        anyHuge = anyHuge || huge(item.denomination()) || huge(item.fixCommiss());
    }
    Comission back;
    const bool read = back.setCoinBillItemsFromJson(profile.coinBillItemsToJson(), currency);
    FUZZ_CHECK(read || anyHuge);
    if (!read)
        return;
    if (allExact) {
        FUZZ_CHECK(back.coinBillItems() == items);
        FUZZ_CHECK(back.coinBillItemsToJson() == profile.coinBillItemsToJson());
        return;
    }
    // Negative amounts are truncated toward zero when read: they may shrink, never grow.
    for (const CoinBillItem& item : back.coinBillItems().items()) {
        bool matched = false;
        for (const CoinBillItem& before : items.items()) {
            const bool sameKind = before.isCoin() == item.isCoin() && before.allowed() == item.allowed();
            const qint64 was = before.denomination().value();
            const qint64 now = item.denomination().value();
            const bool fits = was >= 0 ? (was >= kExact || now == was) : (now <= 0 && now >= was);
            matched = matched || (sameKind && fits);
        }
        FUZZ_CHECK(matched || anyHuge);
    }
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
