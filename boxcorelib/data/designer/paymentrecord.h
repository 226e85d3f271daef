#pragma once

#include "fixnumber.h"
#include "pelmarknamespace.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtGlobal>

PELMARK_BEGIN_NAMESPACE

// The designer's record of one payment of a pay pack, with the parameter items the
// customer entered (details) from which the receipt text is built.
//
// A parameter item in details is a QVariantMap: "checkLabel" (receipt label), "value",
// "printable" (true when absent), "pos" (receipt position, 0 when absent) and "items"
// (nested items, printed one level deeper).
class Payment
{
public:
    Payment();
    Payment(const Payment& other) = default;
    Payment& operator=(const Payment& other) = default;
    ~Payment() = default;

    qint64 id() const { return m_id; }
    void setId(const qint64& id) { m_id = id; }

    qint64 cn() const { return m_cn; }
    void setCn(const qint64& cn) { m_cn = cn; }

    qint64 uid() const { return m_uid; }
    void setUid(const qint64& uid) { m_uid = uid; }

    // -1 when the payment belongs to no pay pack.
    qint64 packId() const { return m_packId; }
    void setPackId(const qint64& packId) { m_packId = packId; }

    qint64 providerId() const { return m_providerId; }
    void setProviderId(const qint64& providerId) { m_providerId = providerId; }

    QString providerName() const { return m_providerName; }
    void setProviderName(const QString& providerName) { m_providerName = providerName; }

    QString providerCt() const { return m_providerCt; }
    void setProviderCt(const QString& providerCt) { m_providerCt = providerCt; }

    qint64 currencyId() const { return m_currencyId; }
    void setCurrencyId(const qint64& currencyId) { m_currencyId = currencyId; }

    qint64 parentId() const { return m_parentId; }
    void setParentId(const qint64& parentId) { m_parentId = parentId; }

    qint64 transactionId() const { return m_transactionId; }
    void setTransactionId(const qint64& transactionId) { m_transactionId = transactionId; }

    qint64 cycleId() const { return m_cycleId; }
    void setCycleId(const qint64& cycleId) { m_cycleId = cycleId; }

    QString account() const { return m_account; }
    void setAccount(const QString& account) { m_account = account; }

    // Both sums start without a scale (multiplier 0) and take the scale of what is
    // assigned to them.
    FixNumber summ() const { return m_summ; }
    void setSumm(const FixNumber& summ) { m_summ = summ; }

    FixNumber comission() const { return m_comission; }
    void setComission(const FixNumber& comission) { m_comission = comission; }

    QDateTime created() const { return m_created; }
    void setCreated(const QDateTime& created) { m_created = created; }

    int state() const { return m_state; }
    void setState(const int& state) { m_state = state; }

    int substate() const { return m_substate; }
    void setSubstate(const int& substate) { m_substate = substate; }

    QString stateDescription() const { return m_stateDescription; }
    void setStateDescription(const QString& stateDescription) { m_stateDescription = stateDescription; }

    int result() const { return m_result; }
    void setResult(const int& result) { m_result = result; }

    QString resultDescription() const { return m_resultDescription; }
    void setResultDescription(const QString& resultDescription) { m_resultDescription = resultDescription; }

    QVariantList details() const { return m_details; }
    void setDetails(const QVariantList& details) { m_details = details; }
    // Reads the items from a JSON array; text that is not valid JSON or not an array
    // leaves no items.
    void setDetails(const QString& json);

    QString comment() const { return m_comment; }
    void setComment(const QString& comment) { m_comment = comment; }

    int chkCps() const { return m_chkCps; }
    void setChkCps(const int& chkCps) { m_chkCps = chkCps; }

    QString addData() const { return m_addData; }
    void setAddData(const QString& addData) { m_addData = addData; }

    // The items as compact JSON text ("[]" for none).
    QString detailsJson() const;
    // Receipt lines "label=value" of the printable items by ascending "pos" (the later of
    // two items with the same "pos" first), nested items indented by one space per level
    // and appended after a tab; lines are joined with tabs.
    QString detailsText() const;

    // summ + comission with FixNumber arithmetic, each with its own multiplier. When the
    // total does not fit in 64 bits, *ok (when given) is false and summ is returned.
    FixNumber totalSumm(bool* ok = nullptr) const;
    bool hasParent() const { return m_parentId > 0; }

    // {"account": text, "providerId": 64-bit id}.
    QVariantMap toVariantMap() const;
    // Data stream form (Qt's default stream version, big-endian): cn, packId, providerId,
    // providerName (UTF-8), currencyId, account (UTF-8), summ and comission minor units,
    // created (ISO 8601, UTF-8), item count (32-bit), each item as a variant, comment.
    QByteArray toByteArray() const;

    // Compares every field but providerName, providerCt, stateDescription,
    // resultDescription and comment; sums by FixNumber equality.
    bool operator==(const Payment& other) const;
    bool operator!=(const Payment& other) const;

private:
    qint64 m_id = 0;
    qint64 m_cn = 0;
    qint64 m_uid = 0;
    qint64 m_packId = -1;
    qint64 m_providerId = 0;
    QString m_providerName;
    QString m_providerCt;
    qint64 m_currencyId = 0;
    qint64 m_parentId = 0;
    qint64 m_transactionId = 0;
    qint64 m_cycleId = 0;
    QString m_account;
    FixNumber m_summ{0, qint64(0)};
    FixNumber m_comission{0, qint64(0)};
    QDateTime m_created;
    qint32 m_state = 0;
    qint32 m_substate = 0;
    QString m_stateDescription;
    qint32 m_result = 0;
    QString m_resultDescription;
    QVariantList m_details;
    QString m_comment;
    qint32 m_chkCps = 0;
    QString m_addData;
};

PELMARK_END_NAMESPACE
