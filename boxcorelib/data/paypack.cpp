// The pay pack record: its payment list, identity and JSON form.

#include "paypack.h"

#include "exactjson.h"
#include "paymentjsonvalues.h"
#include "paymentkeys.h"
#include "transactionid.h"

#include <QJsonDocument>

PELMARK_BEGIN_NAMESPACE

namespace Keys = PayPackKeys;
namespace Json = PaymentJsonValues;

namespace {

// The index a local id names: the complement of its low 32 bits.
int indexOfLocalId(qint64 id)
{
    // In two's complement ~x equals -x - 1, the inverse of -(index + 1): id -1 gives 0 and id -3
    // gives 2. Id 0 gives -1 and id 5 gives -6, both outside the list, which callers catch with
    // their range checks.
    return ~int(quint32(quint64(id)));
}

}  // namespace

PayPack::PayPack() = default;

// Members whose keys are absent keep the defaults from the class definition, which is what lets
// toVariantMap leave unset values out. The payments go in through setPayments, so the pack's time
// is derived on reading as well.
PayPack::PayPack(const QVariantMap& map)
{
    Json::readId(map, Keys::kId, m_id);
    Json::readId(map, Keys::kUserId, m_userId);
    Json::readId(map, Keys::kCycleId, m_cycleId);

    Json::readText(map, Keys::kUid, m_uid);
    Json::readText(map, Keys::kName, m_name);
    Json::readText(map, Keys::kComment, m_comment);
    Json::readText(map, Keys::kStateDescription, m_stateDescription);
    Json::readText(map, Keys::kResultDescription, m_resultDescription);
    Json::readText(map, Keys::kTemplateName, m_templateName);

    // The payments keep the ids they were written with; the pack's time is theirs, not
    // the written "dt".
    const QVariantList payments = map.value(Keys::kPayments).toList();
    QList<Payment> read;
    read.reserve(payments.size());
    for (const QVariant& payment : payments)
        read.append(Payment(payment.toMap()));
    setPayments(read, false);

    const QVariantList operations = map.value(Keys::kPayOperations).toList();
    m_payOperations.reserve(operations.size());
    for (const QVariant& operation : operations)
        m_payOperations.append(PayOperation::fromVariantMap(operation.toMap()));

    Json::readInt(map, Keys::kState, m_state);
    Json::readInt(map, Keys::kSubst, m_subst);
    Json::readInt(map, Keys::kResult, m_result);

    // Without the key the time stays invalid, and toVariantMap then leaves it out again.
    const auto sendDateTime = map.constFind(Keys::kSendDateTime);
    if (sendDateTime != map.constEnd())
        m_sendDateTime = Json::localTime(sendDateTime.value());
    const auto billCoinCommission = map.constFind(Keys::kBillCoinCommission);
    if (billCoinCommission != map.constEnd())
        m_billCoinCommission.fromVariantMap(billCoinCommission.value().toMap());
}

PayPack::~PayPack() = default;

void PayPack::setPayments(const QList<Payment>& payments, bool renumber)
{
    m_payments = payments;
    updateDateTime();
    if (renumber) {
        // Renumbering overwrites positive ids too: three payments end up as -1, -2 and -3 whatever
        // they carried before.
        for (int i = 0; i < m_payments.size(); ++i)
            m_payments[i].setId(-(i + 1));
    }
}

void PayPack::updateDateTime()
{
    // An empty pack has no time, which also makes isNull true.
    if (m_payments.isEmpty()) {
        m_dateTime = QDateTime();
        return;
    }
    // If the first time is already invalid the loop does not run, and the pack's time is invalid.
    QDateTime earliest = m_payments.first().dateTime();
    for (int i = 1; i < m_payments.size() && earliest.isValid(); ++i) {
        // An invalid time counts as the earliest, so the walk ends there (Qt orders an
        // invalid time as the epoch, after every time before 1970).
        const QDateTime time = m_payments.at(i).dateTime();
        if (!time.isValid() || time < earliest)
            earliest = time;
    }
    m_dateTime = earliest;
}

bool PayPack::savePayment(const Payment& payment)
{
    const qint64 id = payment.id();
    if (id == 0) {
        m_payments.append(payment);
        // The size is taken after the append, so it equals index + 1: a payment added to a list of
        // two gets id -3 and sits at index 2.
        m_payments.last().setId(-qint64(m_payments.size()));
    } else {
        // A stored payment (positive id) names no place in the pack.
        const int index = id < 0 ? indexOfLocalId(id) : -1;
        if (index < 0 || index >= m_payments.size())
            return false;
        // The replacement brings its own id, which already names this index, so no renumbering is
        // needed.
        m_payments[index] = payment;
    }
    updateDateTime();
    return true;
}

void PayPack::removePaymentAt(int index)
{
    if (index < 0 || index >= m_payments.size())
        return;
    m_payments.removeAt(index);
    // Payments behind the gap have moved down by one and their local ids must follow, or
    // savePayment and removePayment would reach the wrong entry. Removing index 1 from ids -1, -2,
    // -3 leaves -1, -2. Positive ids are kept, as they name no position.
    for (int i = index; i < m_payments.size(); ++i) {
        if (m_payments.at(i).id() < 0)
            m_payments[i].setId(-(i + 1));
    }
}

void PayPack::removePayment(const Payment& payment)
{
    // For id 0 or a small positive id the computed index is negative, and removePaymentAt then
    // does nothing.
    removePaymentAt(indexOfLocalId(payment.id()));
}

void PayPack::setCurrencyId(qint64 currencyId)
{
    if (currencyId <= 0)
        return;
    // Payments that already have a currency keep it, so the pack can still hold several; its sums
    // then fail.
    for (Payment& payment : m_payments) {
        if (payment.currencyId() <= 0)
            payment.setCurrencyId(currencyId);
    }
}

void PayPack::setPayOperations(const QList<PayOperation>& payOperations)
{
    m_payOperations = payOperations;
}

void PayPack::setCashOperation(const FixNumber& amount, qint64 currencyId)
{
    PayOperation cash;
    cash.setPayTp(PayOperation::Cash);
    cash.setCurId(currencyId);
    // The -1 ids are not above 0, so the operation's map form leaves both out.
    cash.setPackId(-1);
    cash.setCycleId(-1);
    // Also sets the count to 1 and the nominal to the amount.
    cash.setSumm(amount);
    // The whole list is replaced, so operations recorded earlier are dropped.
    m_payOperations = {cash};
}

void PayPack::setCashOperation(const FixNumber& amount, const Currency& currency)
{
    setCashOperation(amount, currency.number());
}

bool PayPack::isNull() const
{
    // A positive id alone is not enough: the time must be valid too. isInputEnough answers false
    // for a pack that is not null.
    return m_id <= 0 || !m_dateTime.isValid();
}

void PayPack::generateUid(qint64 source)
{
    generateUid(source, QDateTime::currentDateTime());
}

// The uid is a snapshot of the content at the time of the call. Later changes to the payments,
// operations, name or comment do not refresh it, so call this after they are set. The order in
// which the parts are joined is part of the result.
void PayPack::generateUid(qint64 source, const QDateTime& now)
{
    QByteArray content = m_dateTime.toString().toUtf8();
    content += QByteArray::number(m_id);
    content += m_name.toUtf8();
    content += m_comment.toUtf8();
    for (const Payment& payment : m_payments)
        content += payment.fingerprint();
    for (const PayOperation& operation : m_payOperations)
        content += operation.toInfoJson();
    // Going through unsigned types keeps just the low 32 bits of the source: 4294967301, which is
    // 2^32 + 5, becomes 5.
    m_uid = TransactionId::uniqueText(int(quint32(quint64(source))), content, now);
}

QVariantMap PayPack::toVariantMap() const
{
    QVariantMap map;
    Json::writePositiveId(map, Keys::kId, m_id);
    Json::writePositiveId(map, Keys::kUserId, m_userId);
    Json::writePositiveId(map, Keys::kCycleId, m_cycleId);

    Json::writeText(map, Keys::kUid, m_uid);
    Json::writeText(map, Keys::kName, m_name);
    Json::writeText(map, Keys::kComment, m_comment);
    Json::writeText(map, Keys::kStateDescription, m_stateDescription);
    Json::writeText(map, Keys::kResultDescription, m_resultDescription);
    Json::writeText(map, Keys::kTemplateName, m_templateName);

    // Written for other readers of the object: the constructor takes the time from the payments,
    // so a time set with setDateTime does not come back from here.
    if (m_dateTime.isValid())
        map.insert(Keys::kDateTime, Json::utcText(m_dateTime));
    if (m_sendDateTime.isValid())
        map.insert(Keys::kSendDateTime, Json::utcText(m_sendDateTime));

    QVariantList payments;
    payments.reserve(m_payments.size());
    for (const Payment& payment : m_payments)
        payments.append(payment.toVariantMap());
    // Written even when the list is empty, so the key is present in the object either way.
    map.insert(Keys::kPayments, payments);
    QVariantList operations;
    operations.reserve(m_payOperations.size());
    for (const PayOperation& operation : m_payOperations)
        operations.append(operation.toVariantMap());
    map.insert(Keys::kPayOperations, operations);

    if (m_state > 0)
        map.insert(Keys::kState, m_state);
    if (m_subst > 0)
        map.insert(Keys::kSubst, m_subst);
    // A negative result is written as well, unlike state and subst, which are written above 0.
    // Whatever is left out reads back as 0, so a negative state is not preserved.
    if (m_result != 0)
        map.insert(Keys::kResult, m_result);
    // An amount without a scale has no JSON form.
    if (m_billCoinCommission.value() > 0 && m_billCoinCommission.multiplier() != 0)
        map.insert(Keys::kBillCoinCommission, m_billCoinCommission.toVariantMap());
    return map;
}

QString PayPack::toJson() const
{
    return QString::fromUtf8(ExactJson::toJson(toVariantMap(), QJsonDocument::Compact));
}

bool PayPack::parse(const QString& text, PayPack& pack)
{
    // Reset before parsing, so a failed call leaves the defaults and nothing of the pack's earlier
    // content.
    pack = PayPack();
    QVariantMap object;
    if (!Json::parseObject(text, "PAYPACK PARSING ERROR", object))
        return false;
    // The assignment also clears the record of the last credited change, so the next distributeOdd
    // treats the whole change as new.
    pack = PayPack(object);
    return true;
}

bool PayPack::operator==(const PayPack& other) const
{
    // Date-times compare as moments, so a local time equals the same moment in UTC. Payments and
    // operations must also stand in the same order.
    return m_id == other.m_id && m_uid == other.m_uid && m_userId == other.m_userId
        && m_dateTime == other.m_dateTime && m_name == other.m_name && m_payments == other.m_payments
        && m_payOperations == other.m_payOperations && m_comment == other.m_comment
        && m_cycleId == other.m_cycleId && m_state == other.m_state && m_subst == other.m_subst
        && m_stateDescription == other.m_stateDescription && m_result == other.m_result
        && m_resultDescription == other.m_resultDescription && m_sendDateTime == other.m_sendDateTime
        && m_templateName == other.m_templateName && m_billCoinCommission == other.m_billCoinCommission;
}

PELMARK_END_NAMESPACE
