/*
 * Reads a commission profile from a variant map or JSON text, writes its conditions and its coin
 * and bill rules back as JSON, and works out the commission of a payment sum. fromVariantMap
 * starts from reset and returns to it when a number is refused, so no half-read profile is left
 * behind. The list form of setItems replaces the conditions together with their outer range
 * bounds, which isValid and limitKind then read. calcCommission walks the conditions in list order
 * through applies, which tests the range and gets the condition's commission, and then rounds the
 * first one that fits.
 */
#include "comission.h"

#include "comissionkeys.h"
#include "datanumbers.h"
#include "paymentjsonvalues.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

PELMARK_BEGIN_NAMESPACE

namespace Keys = ComissionKeys;

namespace {

// Mask 0x300, the two mode bits; readFlags clears them from the incoming number, whose own bits
// there belong to a mode number and not to these flags.
constexpr int kCalcTypeBits = Comission::CalcTypeSet | Comission::CalcTypeNet;

// a <= b <= c by FixNumber comparison; numbers of one non-negative multiplier compare by
// their minor units without the exact cross multiplication.
bool within(const FixNumber& low, const FixNumber& n, const FixNumber& high)
{
    const int m = n.multiplier();
    if (m >= 0 && low.multiplier() == m && high.multiplier() == m)
        return low.value() <= n.value() && n.value() <= high.value();
    return n >= low && n <= high;
}

// Whether a + b, by FixNumber arithmetic and without overflow, lies within low and high;
// numbers of one non-negative multiplier are added and compared by their minor units.
bool sumWithin(const FixNumber& low, const FixNumber& a, const FixNumber& b, const FixNumber& high)
{
    const int m = a.multiplier();
    if (m >= 0 && b.multiplier() == m && low.multiplier() == m && high.multiplier() == m) {
        qint64 sum = 0;
        return !__builtin_add_overflow(a.value(), b.value(), &sum) && low.value() <= sum
            && sum <= high.value();
    }
    bool ok = false;
    const FixNumber sum = a.added(b, &ok);
    return ok && sum >= low && sum <= high;
}

// The document of a JSON text that must be an array; logs why it is not one.
bool parseArray(const QString& json, const char* what, QJsonDocument& document)
{
    QJsonParseError error;
    // The caller's document is assigned on failure too: null after a parse error, but not null for
    // a JSON object, a difference setCoinBillItemsFromJson relies on.
    document = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        qWarning().noquote() << QStringLiteral("Commission profile: the %1 do not parse as JSON (%2 at %3)")
                                    .arg(QLatin1String(what), error.errorString())
                                    .arg(error.offset);
        return false;
    }
    if (!document.isArray()) {
        qWarning().noquote()
            << QStringLiteral("Commission profile: the %1 are not a JSON array").arg(QLatin1String(what));
        return false;
    }
    return true;
}

}  // namespace

Comission::Comission() = default;

bool Comission::items(QList<ComissionCondition>& out) const
{
    out = m_items;
    return !m_items.isEmpty();
}

void Comission::setItems(const QList<ComissionCondition>& items)
{
    m_items = items;
    if (items.isEmpty()) {
        // No currency is known here, so the zeros take multiplier 100, even when fromVariantMap
        // has just reset the bounds to the currency's.
        m_minRangeSumm = FixNumber(100, qint64(0));
        m_maxRangeSumm = FixNumber(100, qint64(0));
        return;
    }
    // The bounds span the whole list and hide gaps: ranges 0 to 100 and 500 to 1000 give 0 and
    // 1000, although 300 lies in neither.
    const ComissionCondition* lowest = &items.first();
    const ComissionCondition* highest = lowest;
    for (const ComissionCondition& condition : items) {
        if (lowest->m_summRangeBottom > condition.m_summRangeBottom)
            lowest = &condition;
        if (highest->m_summRangeTop < condition.m_summRangeTop)
            highest = &condition;
    }
    m_minRangeSumm = lowest->m_summRangeBottom;
    m_maxRangeSumm = highest->m_summRangeTop;
}

bool Comission::setItems(const QVariantList& items, const Currency& currency)
{
    QList<ComissionCondition> conditions;
    conditions.reserve(items.size());
    for (const QVariant& element : items) {
        ComissionCondition condition;
        if (!condition.fromVariantMap(element.toMap(), currency)) {
            // Emptying through the list form also zeroes the range bounds, which a bare clear of
            // the conditions would leave at their old values.
            setItems(QList<ComissionCondition>());
            return false;
        }
        conditions.append(condition);
    }
    setItems(conditions);
    return true;
}

bool Comission::setItemsFromJson(const QString& json, const Currency& currency)
{
    m_items.clear();
    if (json.isEmpty())
        return true;
    QJsonDocument document;
    if (!parseArray(json, "conditions", document))
        return false;
    return setItems(document.array().toVariantList(), currency);
}

QString Comission::itemsToJson() const
{
    if (m_items.isEmpty())
        return QString();
    // List order is kept in the array because calcCommission takes the first condition that
    // applies.
    QJsonArray array;
    for (const ComissionCondition& condition : m_items)
        array.append(QJsonObject::fromVariantMap(condition.toVariantMap()));
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

bool Comission::setCoinBillItemsFromJson(const QString& json, const Currency& currency)
{
    m_coinBillItems = CoinBillItems();
    QJsonDocument document;
    const bool isArray = parseArray(json, "coin and bill items", document);
    // A failed parse, empty text included, gives a null document and ends here. A JSON object goes
    // on as an empty array, which leaves the set read at the currency's multiplier, and isArray
    // turns the answer to false.
    if (document.isNull())
        return false;
    const bool read = m_coinBillItems.fromVariantList(document.array().toVariantList(), currency);
    return isArray && read;
}

QString Comission::coinBillItemsToJson() const
{
    // Empty text would be refused by setCoinBillItemsFromJson, so a profile without rules is
    // written as an empty array, which reads back.
    if (m_coinBillItems.isEmpty())
        return QStringLiteral("[]");
    const QJsonArray array = QJsonArray::fromVariantList(m_coinBillItems.toVariantList());
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

void Comission::reset(const Currency& currency)
{
    const FixNumber zero(currency.multiplier(), qint64(0));
    m_id = -1;
    m_name.clear();
    m_flags = 0;
    m_items.clear();
    m_prePay = zero;
    m_maxSumm = zero;
    m_minRangeSumm = zero;
    m_maxRangeSumm = zero;
    m_objVersion = -1;
    m_coinBillItems = CoinBillItems();
}

void Comission::readFlags(const QVariantMap& map)
{
    const auto flags = map.constFind(Keys::kFlags);
    if (flags != map.constEnd()) {
        // The low byte holds the option bits, the number above it the calculation mode.
        const quint32 value = DataNumbers::toBits(flags.value());
        // For 0x204 (516) the masked number is 0x004, Shared, and the mode is 2, so 0x304 is
        // stored. A mode of 3 or more sets neither mode bit.
        quint32 stored = value & ~quint32(kCalcTypeBits);
        const quint32 mode = value >> 8;
        if (mode == 1)
            stored |= CalcTypeSet;
        else if (mode == 2)
            stored |= CalcTypeSet | CalcTypeNet;
        m_flags = static_cast<int>(stored);
        return;
    }

    // The separate keys only add bits, so they count on fromVariantMap having zeroed the flags
    // through reset.
    const auto setIf = [&map, this](QLatin1String key, int bit) {
        const auto it = map.constFind(key);
        if (it != map.constEnd() && it.value().toBool())
            m_flags |= bit;
    };
    setIf(Keys::kDividePrePay, DividePrePay);
    setIf(Keys::kShared, Shared);
    setIf(Keys::kTerminalUsingPay, TerminalUsingPay);
    const auto trunc = map.constFind(Keys::kTruncCommission);
    if (trunc != map.constEnd()) {
        const int value = DataNumbers::toInt(trunc.value());
        if (value < 0)
            m_flags |= TruncDown;
        else if (value > 0)
            m_flags |= TruncUp;
    }
    const auto calcType = map.constFind(Keys::kCalcType);
    if (calcType != map.constEnd()) {
        const int value = DataNumbers::toInt(calcType.value());
        if (value == 1)
            m_flags |= CalcTypeSet;
        else if (value == 2)
            m_flags |= CalcTypeSet | CalcTypeNet;
    }
}

bool Comission::fromVariantMap(const QVariantMap& map, const Currency& currency)
{
    reset(currency);
    const auto present = [&map](QLatin1String key) {
        const auto it = map.constFind(key);
        return it != map.constEnd() && !it.value().isNull();
    };
    const auto amount = [&map, &currency, &present](QLatin1String key, FixNumber& field) {
        return !present(key) || DataNumbers::toAmount(map.value(key), currency.multiplier(), key, field);
    };

    if (present(Keys::kId))
        m_id = PaymentJsonValues::id(map.value(Keys::kId));
    m_name = map.value(Keys::kName).toString();
    readFlags(map);
    // A missing list reads as no conditions, which is not a refusal. From here on, the first
    // refusal skips the remaining amounts and the coin and bill rules.
    bool read = setItems(map.value(Keys::kItems).toList(), currency);
    read = read && amount(Keys::kPrePay, m_prePay) && amount(Keys::kMaxSumm, m_maxSumm);
    if (present(Keys::kObjVersion))
        m_objVersion = PaymentJsonValues::id(map.value(Keys::kObjVersion));
    const auto rules = map.constFind(Keys::kCoinBillItems);
    if (read && rules != map.constEnd())
        read = m_coinBillItems.fromVariantList(rules.value().toList(), currency);
    if (!read) {
        // Wipes the id, name, flags and whatever amounts were read before the refusal.
        reset(currency);
        return false;
    }
    return true;
}

bool Comission::isValid() const
{
    if (m_id <= 0)
        return false;
    if (m_flags & TerminalUsingPay)
        return true;
    if (m_items.isEmpty() || m_maxRangeSumm.value() <= 0)
        return false;
    // Strict, so a lone condition from 500 to 500 does not make the profile valid; the outer
    // bounds are compared, not each condition's own range.
    return m_minRangeSumm < m_maxRangeSumm;
}

int Comission::limitKind() const
{
    if (!isValid() || (m_flags & Shared))
        return 0;
    return m_maxSumm > m_maxRangeSumm ? 1 : 2;
}

int Comission::calcType() const
{
    if (!(m_flags & CalcTypeSet))
        return 0;
    return (m_flags & CalcTypeNet) ? 2 : 1;
}

bool Comission::applies(const ComissionCondition& condition, const FixNumber& summ, bool summIsGross,
                        int mode, FixNumber& part) const
{
    if (summIsGross || (m_flags & CalcTypeNet)) {
        // The sum itself lies in the range.
        return within(condition.m_summRangeBottom, summ, condition.m_summRangeTop)
            && condition.calcCommission(summ, summIsGross, mode, part);
    }
    // A net sum: the first condition whose range holds the sum plus its own commission.
    if (!condition.calcCommission(summ, false, mode, part))
        return false;
    // The range is held against the gross: with a top of 1000, a net 980 whose commission is 30
    // makes 1010 and the condition is passed over. part is already assigned by then, so it means
    // nothing when the answer is false.
    return sumWithin(condition.m_summRangeBottom, summ, part, condition.m_summRangeTop);
}

bool Comission::calcCommission(const FixNumber& summ, bool summIsGross, FixNumber& commission) const
{
    if (m_flags & TerminalUsingPay) {
        commission = m_prePay;
        return m_prePay.value() >= 0;
    }

    const int mode = calcType();
    FixNumber result(summ.multiplier(), qint64(0));
    bool found = false;
    // A condition that applies assigns its commission to part.
    FixNumber part(summ.multiplier(), qint64(0));
    for (const ComissionCondition& condition : m_items) {
        if (!applies(condition, summ, summIsGross, mode, part))
            continue;
        bool ok = false;
        const FixNumber total = result.added(part, &ok);
        // A total that cannot be formed leaves result at zero, and the walk tries the next
        // condition.
        if (!ok)
            continue;
        result = total;
        found = true;
        break;
    }

    // Rounding to whole major units; zero and negative commissions stay as they are.
    const qint64 unit = result.multiplier();
    if ((m_flags & (TruncDown | TruncUp)) && unit != 0) {
        // The multiplier is the number of minor units in a major one: 1234 at 100 leaves 34,
        // giving 1200 rounded down or 1300 rounded up, while 1200 stays in both cases.
        const qint64 remainder = result.value() % unit;
        if (remainder > 0) {
            qint64 rounded = result.value() - remainder;
            // If rounding up overflows, result keeps its unrounded value and the answer becomes
            // false.
            if ((m_flags & TruncUp) && __builtin_add_overflow(rounded, unit, &rounded))
                found = false;
            else
                result.setValue(rounded);
        }
    }

    commission = result;
    return found && result.value() >= 0;
}

bool Comission::operator==(const Comission& other) const
{
    // The range bounds count too, so profiles with equal conditions still differ when their bounds
    // were set apart by hand.
    return m_id == other.m_id && m_name == other.m_name && m_flags == other.m_flags
        && m_items == other.m_items && m_prePay == other.m_prePay && m_maxSumm == other.m_maxSumm
        && m_minRangeSumm == other.m_minRangeSumm && m_maxRangeSumm == other.m_maxRangeSumm
        && m_objVersion == other.m_objVersion && m_coinBillItems == other.m_coinBillItems;
}

PELMARK_END_NAMESPACE
