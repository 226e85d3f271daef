#pragma once

#include "fixnumber.h"
#include "pelmarknamespace.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtGlobal>

PELMARK_BEGIN_NAMESPACE

// The plug-in's record of one payment of a pay pack: provider data copied into the
// payment, the account, sum and commission, state and result, the parameter items
// (details) and the flags and extra amounts that the host sets. It travels as a JSON
// object with short keys (paymentkeys.h); the writer and the reader differ in which
// values of some fields are written at all.
//
// An item of details is a QVariantMap: "name" (key of the value map), "label" (screen
// caption), "checkLabel" (receipt caption), "value", "flags" (bit value 2: printable),
// "pos" (receipt position) and "items" (child items; absent or empty for a leaf).
class Payment
{
public:
    Payment();
    // Reads a JSON object; absent keys keep the defaults.
    explicit Payment(const QVariantMap& map);
    Payment(const Payment& other) = default;
    Payment(Payment&& other) noexcept = default;
    Payment& operator=(const Payment& other) = default;
    Payment& operator=(Payment&& other) noexcept = default;
    ~Payment() = default;

    qint64 id() const { return m_id; }
    void setId(qint64 id) { m_id = id; }
    qint64 cn() const { return m_cn; }
    void setCn(qint64 cn) { m_cn = cn; }
    qint64 uid() const { return m_uid; }
    void setUid(qint64 uid) { m_uid = uid; }
    // -1 until the payment is placed in a stored pack.
    qint64 packId() const { return m_packId; }
    void setPackId(qint64 packId) { m_packId = packId; }
    qint64 providerId() const { return m_providerId; }
    void setProviderId(qint64 providerId) { m_providerId = providerId; }
    qint64 providerGroupId() const { return m_providerGroupId; }
    void setProviderGroupId(qint64 providerGroupId) { m_providerGroupId = providerGroupId; }
    QString providerName() const { return m_providerName; }
    void setProviderName(const QString& providerName) { m_providerName = providerName; }
    QString providerCT() const { return m_providerCT; }
    void setProviderCT(const QString& providerCT) { m_providerCT = providerCT; }
    QString providerInn() const { return m_providerInn; }
    void setProviderInn(const QString& providerInn) { m_providerInn = providerInn; }
    QString providerPhones() const { return m_providerPhones; }
    void setProviderPhones(const QString& providerPhones) { m_providerPhones = providerPhones; }
    QString providerAddress() const { return m_providerAddress; }
    void setProviderAddress(const QString& providerAddress) { m_providerAddress = providerAddress; }
    QString providerLegalName() const { return m_providerLegalName; }
    void setProviderLegalName(const QString& providerLegalName) { m_providerLegalName = providerLegalName; }
    QString providerBik() const { return m_providerBik; }
    void setProviderBik(const QString& providerBik) { m_providerBik = providerBik; }
    qint64 currencyId() const { return m_currencyId; }
    void setCurrencyId(qint64 currencyId) { m_currencyId = currencyId; }
    // A payment with a parent id above 0 has a parent.
    qint64 parentId() const { return m_parentId; }
    void setParentId(qint64 parentId) { m_parentId = parentId; }
    qint64 transactionId() const { return m_transactionId; }
    void setTransactionId(qint64 transactionId) { m_transactionId = transactionId; }
    qint64 cycleId() const { return m_cycleId; }
    void setCycleId(qint64 cycleId) { m_cycleId = cycleId; }
    QString account() const { return m_account; }
    void setAccount(const QString& account) { m_account = account; }
    // Both sums start without a scale (multiplier 0), which marks them as not set.
    FixNumber summ() const { return m_summ; }
    void setSumm(const FixNumber& summ) { m_summ = summ; }
    FixNumber comission() const { return m_comission; }
    void setComission(const FixNumber& comission) { m_comission = comission; }
    // Held in local time after reading.
    QDateTime dateTime() const { return m_dateTime; }
    void setDateTime(const QDateTime& dateTime) { m_dateTime = dateTime; }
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
    QVariantList details() const { return m_details; }
    void setDetails(const QVariantList& details) { m_details = details; }
    QString comment() const { return m_comment; }
    void setComment(const QString& comment) { m_comment = comment; }
    int chkCps() const { return m_chkCps; }
    void setChkCps(int chkCps) { m_chkCps = chkCps; }
    // Its entry "detailsForPrint" (caption to value) ends the receipt text.
    QVariantMap additionalData() const { return m_additionalData; }
    void setAdditionalData(const QVariantMap& additionalData) { m_additionalData = additionalData; }
    int chFl() const { return m_chFl; }
    void setChFl(int chFl) { m_chFl = chFl; }
    int chSt() const { return m_chSt; }
    void setChSt(int chSt) { m_chSt = chSt; }
    bool disTempSv() const { return m_disTempSv; }
    void setDisTempSv(bool disTempSv) { m_disTempSv = disTempSv; }
    FixNumber psCom() const { return m_psCom; }
    void setPsCom(const FixNumber& psCom) { m_psCom = psCom; }
    FixNumber psBon() const { return m_psBon; }
    void setPsBon(const FixNumber& psBon) { m_psBon = psBon; }
    // The paid sum and its kind: 0 none, 1 to 3 kinds the provider's commission profile
    // allows, 4 a payment that takes the change (never written to JSON).
    FixNumber pdSum() const { return m_pdSum; }
    int pdSumType() const { return m_pdSumType; }
    void setPdSum(const FixNumber& amount, int type)
    {
        m_pdSum = amount;
        m_pdSumType = type;
    }
    bool isChg() const { return m_isChg; }
    void setIsChg(bool isChg) { m_isChg = isChg; }

    bool hasParent() const { return m_parentId > 0; }
    // summ + comission by FixNumber arithmetic (each at its own multiplier). When the
    // total does not fit in 64 bits, *ok (when given) is false and the result is a zero
    // amount with multiplier 0; so does a commission whose multiplier cannot be brought
    // exactly to the sum's (or the other way round).
    FixNumber totalSumm(bool* ok = nullptr) const;

    // The details as a compact JSON array.
    QString detailsJson() const;
    // Clears the details, then takes them from a JSON array (an object gives none; text
    // that does not parse leaves none).
    void setDetailsJson(const QString& text);
    // The additional data as a compact JSON object.
    QString additionalDataJson() const;
    // Replaces the additional data by a JSON object's content (anything else: empty).
    void setAdditionalDataJson(const QString& text);

    // The JSON object: ids as decimal text, amounts as {"rm", "value"} texts, the time in
    // UTC with "Z"; unset values are left out, except "provId", "provGrId", "curId",
    // "details" and "isChg", which are always written.
    QVariantMap toVariantMap() const;
    // toVariantMap as compact JSON text, keys in ascending order; 64-bit integers inside
    // the details and the additional data keep every digit.
    QString toJson() const;
    // Resets the payment, then reads it from JSON text. False, with a critical log line
    // "PAYMENT PARSING ERROR", for text that does not parse or is not a JSON object; the
    // payment then holds the defaults.
    static bool parse(const QString& text, Payment& payment);

    // The bytes the pay pack's identifier is made from (Qt 5.3 data stream, big-endian):
    // cn, packId, providerId, providerName (UTF-8), currencyId, account (UTF-8), the
    // values of summ and comission, dateTime as ISO 8601 text in its own zone (UTF-8),
    // the details count and items, comment, the values of psBon and psCom, uid.
    QByteArray fingerprint() const;

    // Views of the details. The value map: each leaf's value under its name, each group
    // as a map of its children under its name (a later name replaces an earlier one).
    QVariantMap detailValues() const;
    // The details as an HTML table of captions and values; the captions (the provider's
    // configuration) as written, the values escaped; the children of groups in italics.
    QString htmlDetails() const;
    // The receipt text: the printable items' lines and then the "detailsForPrint"
    // entries of the additional data, joined with tabs.
    QString printableDetails() const;
    // The receipt lines "caption=value" of one level of items, in ascending position (of
    // equal positions the later item first). A group's line ends with a tab and its
    // children's lines (prefixed by one more space), joined with tabs; a group with a
    // printable child is printed.
    static QStringList printableDetailLines(const QVariantList& items, const QString& prefix);

    // Compares all but the provider texts, the two descriptions, comment and disTempSv;
    // amounts by FixNumber equality.
    bool operator==(const Payment& other) const;
    bool operator!=(const Payment& other) const { return !(*this == other); }

private:
    qint64 m_id = 0;
    qint64 m_cn = 0;
    qint64 m_uid = 0;
    qint64 m_packId = -1;
    qint64 m_providerId = 0;
    qint64 m_providerGroupId = 0;
    QString m_providerName;
    QString m_providerCT;
    QString m_providerInn;
    QString m_providerPhones;
    QString m_providerAddress;
    QString m_providerLegalName;
    QString m_providerBik;
    qint64 m_currencyId = 0;
    qint64 m_parentId = 0;
    qint64 m_transactionId = 0;
    qint64 m_cycleId = 0;
    QString m_account;
    FixNumber m_summ{0, qint64(0)};
    FixNumber m_comission{0, qint64(0)};
    QDateTime m_dateTime;
    int m_state = 0;
    int m_subst = 0;
    QString m_stateDescription;
    int m_result = 0;
    QString m_resultDescription;
    QVariantList m_details;
    QString m_comment;
    int m_chkCps = 0;
    QVariantMap m_additionalData;
    int m_chFl = 0;
    int m_chSt = 0;
    bool m_disTempSv = false;
    FixNumber m_psCom{100, qint64(0)};
    FixNumber m_psBon{100, qint64(0)};
    FixNumber m_pdSum{100, qint64(0)};
    int m_pdSumType = 0;
    bool m_isChg = false;
};

// The status fields of a payment with its id.
class PaymentStatus
{
public:
    PaymentStatus() = default;
    PaymentStatus(const PaymentStatus& other) = default;
    PaymentStatus(PaymentStatus&& other) noexcept = default;
    PaymentStatus& operator=(const PaymentStatus& other) = default;
    PaymentStatus& operator=(PaymentStatus&& other) noexcept = default;

    qint64 id() const { return m_id; }
    void setId(qint64 id) { m_id = id; }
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

    bool operator==(const PaymentStatus& other) const
    {
        return m_id == other.m_id && m_state == other.m_state && m_subst == other.m_subst
            && m_stateDescription == other.m_stateDescription && m_result == other.m_result
            && m_resultDescription == other.m_resultDescription;
    }
    bool operator!=(const PaymentStatus& other) const { return !(*this == other); }

private:
    qint64 m_id = 0;
    int m_state = 0;
    int m_subst = 0;
    QString m_stateDescription;
    int m_result = 0;
    QString m_resultDescription;
};

PELMARK_END_NAMESPACE
