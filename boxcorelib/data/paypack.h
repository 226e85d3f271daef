#pragma once

#include "currency.h"
#include "fixnumber.h"
#include "payment.h"
#include "payoperation.h"
#include "pelmarknamespace.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <QVector>
#include <QtGlobal>

PELMARK_BEGIN_NAMESPACE

// One pay pack of the plug-in: the payments a kiosk customer pays in one go, the money
// operations in which the money was put in, and the pack's identity and status fields.
// It travels as a JSON object with short keys (paymentkeys.h).
//
// A payment that the pack holds but that is not stored yet carries the local id
// -(its index + 1); stored payments carry positive ids. The pack's time is kept equal to
// the earliest payment time by setPayments and savePayment.
//
// The sums of the pack fail (*ok false, a zero amount with multiplier 0) when its payments
// are in more than one currency, when amounts of multipliers that cannot be brought
// exactly to one another meet, and on overflow.
class PayPack
{
public:
    PayPack();
    // Reads a JSON object; absent keys keep the defaults.
    explicit PayPack(const QVariantMap& map);
    PayPack(const PayPack& other) = default;
    PayPack(PayPack&& other) noexcept = default;
    PayPack& operator=(const PayPack& other) = default;
    PayPack& operator=(PayPack&& other) noexcept = default;
    virtual ~PayPack();

    // 0 or less: not stored.
    qint64 id() const { return m_id; }
    void setId(qint64 id) { m_id = id; }
    // The identifier text made by generateUid.
    QString uid() const { return m_uid; }
    void setUid(const QString& uid) { m_uid = uid; }
    qint64 userId() const { return m_userId; }
    void setUserId(qint64 userId) { m_userId = userId; }
    QDateTime dateTime() const { return m_dateTime; }
    void setDateTime(const QDateTime& dateTime) { m_dateTime = dateTime; }
    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    QString comment() const { return m_comment; }
    void setComment(const QString& comment) { m_comment = comment; }
    // The accounting cycle; -1 for none.
    qint64 cycleId() const { return m_cycleId; }
    void setCycleId(qint64 cycleId) { m_cycleId = cycleId; }
    int state() const { return m_state; }
    void setState(int state) { m_state = state; }
    int subst() const { return m_subst; }
    void setSubst(int subst) { m_subst = subst; }
    QString stateDescription() const { return m_stateDescription; }
    void setStateDescription(const QString& stateDescription) { m_stateDescription = stateDescription; }
    int result() const { return m_result; }
    void setResult(int result) { m_result = result; }
    QString resultDescription() const { return m_resultDescription; }
    void setResultDescription(const QString& resultDescription) { m_resultDescription = resultDescription; }
    QDateTime sendDateTime() const { return m_sendDateTime; }
    void setSendDateTime(const QDateTime& sendDateTime) { m_sendDateTime = sendDateTime; }
    QString templateName() const { return m_templateName; }
    void setTemplateName(const QString& templateName) { m_templateName = templateName; }
    // The fixed commission owed for the coins and bills put in.
    FixNumber billCoinCommission() const { return m_billCoinCommission; }
    void setBillCoinCommission(const FixNumber& billCoinCommission)
    {
        m_billCoinCommission = billCoinCommission;
    }

    QList<Payment> payments() const { return m_payments; }
    QList<PayOperation> payOperations() const { return m_payOperations; }
    bool hasPayments() const { return !m_payments.isEmpty(); }

    // Replaces the payments and makes the pack's time the earliest payment time, an
    // invalid time counting as the earliest of all. With renumber, the payment at index i
    // gets the local id -(i + 1).
    void setPayments(const QList<Payment>& payments, bool renumber);
    // Id 0: appends the payment with the next local id. A local id: replaces the payment
    // at that index. A positive id, or a local id outside the list, changes nothing. After
    // a change the pack's time follows setPayments' rule. Returns whether the list changed.
    bool savePayment(const Payment& payment);
    // Removes the payment at the index (nothing for an index outside the list); the local
    // ids behind it follow their new positions.
    void removePaymentAt(int index);
    // Removes the payment at the index its local id names.
    void removePayment(const Payment& payment);
    // Sets a positive currency id on every payment whose currency id is 0 or less.
    void setCurrencyId(qint64 currencyId);

    void setPayOperations(const QList<PayOperation>& payOperations);
    // Replaces the operations by one cash operation of the amount (pack and cycle -1).
    void setCashOperation(const FixNumber& amount, qint64 currencyId);
    void setCashOperation(const FixNumber& amount, const Currency& currency);

    // No positive id, or no valid time.
    bool isNull() const;
    // Sets uid from the pack's content, the low 32 bits of the source number and the local
    // time now (or the given one): TransactionId::uniqueText of the time text, id, name,
    // comment, the payments' fingerprints and the operations' information JSON.
    void generateUid(qint64 source);
    void generateUid(qint64 source, const QDateTime& now);

    // The JSON object: ids as decimal text, the times in UTC with "Z"; unset values are
    // left out, except "pays" and "pops", which are always written.
    QVariantMap toVariantMap() const;
    // toVariantMap as compact JSON text, keys in ascending order.
    QString toJson() const;
    // Resets the pack, then reads it from JSON text. False, with a critical log line
    // "PAYPACK PARSING ERROR", for text that does not parse or is not a JSON object; the
    // pack then holds the defaults.
    static bool parse(const QString& text, PayPack& pack);

    // The sum of the payments' sums (100, 0 for none; a single payment's as it is,
    // unless its multiplier is negative).
    FixNumber summ(bool* ok = nullptr) const;
    // The sum of the payments' commissions, by the same rules.
    FixNumber comission(bool* ok = nullptr) const;
    // summ + comission.
    FixNumber totalSumm(bool* ok = nullptr) const;
    // The money put in: the operations' sums, from zero at the multiplier of summ.
    FixNumber inputSumm(bool* ok = nullptr) const;
    // The change: inputSumm - totalSumm - a pending coin and bill commission.
    FixNumber odd(bool* ok = nullptr) const;
    // Whether the money put in covers the total of a pack that is not stored yet.
    bool isInputEnough() const;
    // Whether every payment takes the change (paid-sum type 4); true for none.
    bool allPaymentsTakeOdd() const;
    // Credits the change (odd) to the payments' paid sums in equal shares, the division
    // remainder to the first; each paid sum becomes type 4. A repeated call whose paid
    // sums are still those the last call left credits only the change that came since.
    // False when a payment does not take the change, there are none or a sum fails; true,
    // changing nothing, when no change is left to credit.
    bool distributeOdd();
    // Charges billCoinCommission to the payments: in equal shares as extra commission to
    // those of paid-sum types 1 to 3; otherwise out of the sums of those of types 0 and 4
    // in proportion to them, then in list order, and what exceeds them on top as
    // commission. Amounts move at each payment's multiplier. Nothing changes when the
    // commission is not positive, the payments are in more than one currency or a step
    // fails.
    void applyBillCoinCommission();

    // Every field; payments and operations one by one in order, amounts by FixNumber
    // equality.
    bool operator==(const PayPack& other) const;
    bool operator!=(const PayPack& other) const { return !(*this == other); }

private:
    // The sum of one amount of every payment.
    FixNumber paymentsSum(FixNumber (Payment::*amount)() const, bool* ok) const;
    // Whether every payment has the first one's currency.
    bool oneCurrency() const;
    // Makes the pack's time the earliest payment time.
    void updateDateTime();
    // Whether the paid sums are those the last distributeOdd left.
    bool creditedOddStands() const;

    qint64 m_id = 0;
    QString m_uid;
    qint64 m_userId = 0;
    QDateTime m_dateTime;
    QString m_name;
    QList<Payment> m_payments;
    QList<PayOperation> m_payOperations;
    QString m_comment;
    qint64 m_cycleId = -1;
    int m_state = 0;
    int m_subst = 0;
    QString m_stateDescription;
    int m_result = 0;
    QString m_resultDescription;
    QDateTime m_sendDateTime;
    QString m_templateName;
    FixNumber m_billCoinCommission{100, qint64(0)};
    // The change the last distributeOdd credited and the paid sums it left; no field of
    // the pack's own (not written, not compared).
    FixNumber m_creditedOdd{0, qint64(0)};
    QVector<FixNumber> m_paidSumsAfterCredit;
};

PELMARK_END_NAMESPACE
