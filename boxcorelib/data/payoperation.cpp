/*
 * Keeps the amounts of one money operation in step and converts the operation to its stored map,
 * its information map and a line of text. Count and nominal changes go through one checked
 * multiplication, and the members are assigned after it succeeds. The stored map can be read back,
 * with left-out keys returning to their defaults. The information map goes one way: as JSON it
 * becomes part of the content from which PayPack::generateUid makes the pack's uid.
 */
#include "payoperation.h"

#include "datanumbers.h"
#include "paymentjsonvalues.h"
#include "payoperationkeys.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>

#include <limits>

PELMARK_BEGIN_NAMESPACE

namespace Keys = PayOperationKeys;

PayOperation::PayOperation() = default;

bool PayOperation::productOf(const FixNumber& nominal, int n, FixNumber& summ) const
{
    qint64 product = 0;
    // The builtin returns true on overflow, so summ is written after a product that fits. A
    // nominal of 10000 at multiplier 100 taken 3 times gives 30000 at multiplier 100, that is
    // 300.00.
    if (__builtin_mul_overflow(nominal.value(), static_cast<qint64>(n), &product))
        return false;
    summ = FixNumber(nominal.multiplier(), product);
    return true;
}

bool PayOperation::setCount(int n)
{
    FixNumber summ;
    if (!productOf(m_nominal, n, summ))
        return false;
    m_cnt = n;
    m_summ = summ;
    return true;
}

bool PayOperation::addPiece()
{
    // Checked before adding, because m_cnt + 1 at the int maximum would be undefined behaviour;
    // setCount checks just the 64-bit product.
    if (m_cnt == std::numeric_limits<int>::max())
        return false;
    return setCount(m_cnt + 1);
}

bool PayOperation::setNominal(const FixNumber& nominal)
{
    FixNumber summ;
    // Uses the current count, so with a count of 0 the sum becomes 0 until setCount or addPiece
    // runs.
    if (!productOf(nominal, m_cnt, summ))
        return false;
    m_nominal = nominal;
    m_summ = summ;
    return true;
}

void PayOperation::setSumm(const FixNumber& summ)
{
    m_summ = summ;
    m_cnt = 1;
    // With a count of 1, taking the sum as nominal keeps summ = nominal x count true.
    m_nominal = summ;
}

QVariantMap PayOperation::toVariantMap() const
{
    QVariantMap map;
    // Ids of 0 or less are left out, so a pack id of -1 comes back as 0 after a round trip.
    if (m_id > 0)
        map.insert(Keys::kId, QString::number(m_id));
    if (m_packId > 0)
        map.insert(Keys::kPackId, QString::number(m_packId));
    if (m_cycleId > 0)
        map.insert(Keys::kCycleId, QString::number(m_cycleId));
    map.insert(Keys::kCurId, QString::number(m_curId));
    // Cash is kind 0 and is not written; a reader finds no key and keeps the default, which is
    // Cash.
    if (m_payTp > 0)
        map.insert(Keys::kPayTp, m_payTp);
    if (m_cnt > 0)
        map.insert(Keys::kCnt, m_cnt);
    if (m_nominal.multiplier() != 0)
        map.insert(Keys::kNominal, m_nominal.toVariantMap());
    if (m_summ.multiplier() != 0)
        map.insert(Keys::kSum, m_summ.toVariantMap());
    if (!m_code.isEmpty())
        map.insert(Keys::kCode, m_code);
    if (!m_card.isEmpty())
        map.insert(Keys::kCard, m_card);
    return map;
}

PayOperation PayOperation::fromVariantMap(const QVariantMap& map)
{
    // The members are filled directly, not through the setters, so a written sum stands as read
    // even when it differs from nominal x count.
    PayOperation operation;
    const auto readInt = [&map](QLatin1String key, int& field) {
        const auto it = map.constFind(key);
        if (it != map.constEnd())
            field = DataNumbers::toInt(it.value());
    };
    const auto readMoney = [&map](QLatin1String key, FixNumber& field) {
        const auto it = map.constFind(key);
        if (it != map.constEnd())
            field.fromVariantMap(it.value().toMap());
    };
    PaymentJsonValues::readId(map, Keys::kId, operation.m_id);
    PaymentJsonValues::readId(map, Keys::kPackId, operation.m_packId);
    PaymentJsonValues::readId(map, Keys::kCycleId, operation.m_cycleId);
    PaymentJsonValues::readId(map, Keys::kCurId, operation.m_curId);
    readInt(Keys::kPayTp, operation.m_payTp);
    readInt(Keys::kCnt, operation.m_cnt);
    readMoney(Keys::kNominal, operation.m_nominal);
    readMoney(Keys::kSum, operation.m_summ);
    PaymentJsonValues::readText(map, Keys::kCode, operation.m_code);
    PaymentJsonValues::readText(map, Keys::kCard, operation.m_card);
    return operation;
}

QVariantMap PayOperation::toInfoMap() const
{
    QVariantMap map;
    map.insert(Keys::kPaymentType, m_payTp);
    map.insert(Keys::kSumm, m_summ.toString());
    // Kinds outside these branches, such as cash or 70000, carry just the two common keys.
    if (m_payTp == Bill || m_payTp == Coin) {
        map.insert(Keys::kCount, m_cnt);
        map.insert(Keys::kNominal, m_nominal.toString());
    } else if (m_payTp == Card) {
        map.insert(Keys::kCardInfo, m_card.isNull() ? QStringLiteral("") : m_card);
    } else if (m_payTp >= FirstCoupon && m_payTp <= LastCoupon) {
        map.insert(Keys::kCode, m_code.isNull() ? QStringLiteral("") : m_code);
    }
    return map;
}

QByteArray PayOperation::toInfoJson() const
{
    return QJsonDocument(QJsonObject::fromVariantMap(toInfoMap())).toJson(QJsonDocument::Compact);
}

QString PayOperation::toText() const
{
    switch (m_payTp) {
    case Cash:
        return QObject::tr("Cash: ") + m_summ.toString();
    case Bill:
        // The three texts go into one arg call, so a percent sign inside one of them is not taken
        // for a placeholder.
        return QObject::tr("Bill: %1x%2=%3")
            .arg(QString::number(m_cnt), m_nominal.toString(), m_summ.toString());
    case Coin:
        return QObject::tr("Coin: %1x%2=%3")
            .arg(QString::number(m_cnt), m_nominal.toString(), m_summ.toString());
    case Card:
        return QObject::tr("Card: ") + m_summ.toString();
    default:
        if (m_payTp >= FirstCoupon)
            return QObject::tr("Coupone") + m_summ.toString();
        return QString();
    }
}

bool PayOperation::operator==(const PayOperation& other) const
{
    // PayPack::operator== compares its operation lists through this.
    return m_id == other.m_id && m_packId == other.m_packId && m_cycleId == other.m_cycleId
        && m_curId == other.m_curId && m_payTp == other.m_payTp && m_cnt == other.m_cnt
        && m_nominal == other.m_nominal && m_summ == other.m_summ;
}

PELMARK_END_NAMESPACE
