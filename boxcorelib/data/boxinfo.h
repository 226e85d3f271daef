#pragma once

#include "buildlayout.h"
#include "currency.h"
#include "fixnumber.h"
#include "pelmarknamespace.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>
#include <QtGlobal>

PELMARK_BEGIN_NAMESPACE

// The payment limits of a box for a period. The host fills them from the box data's
// key/value map; the check that applies them lies outside the plug-in.
class PayLimits
{
public:
    PayLimits() = default;

    qint64 id() const { return m_id; }
    bool noPeriodLimit() const { return m_noPeriodLimit; }
    int periodLen() const { return m_periodLen; }
    FixNumber periodSummSetTo() const { return m_periodSummSetTo; }
    bool noLimit() const { return m_noLimit; }
    FixNumber minLimit() const { return m_minLimit; }
    bool checkPeriodLimit() const { return m_checkPeriodLimit; }

    // A positive id, and either no limit or a minimum limit with a scale.
    bool isValid() const;

    // Fills every field from the map (keys named after the fields). Absent keys give -1
    // for "id", true for "noLimit" and false or 0 for the others; the two amounts are read
    // only with a valid currency, at its multiplier. An amount that is not finite or does
    // not fit in 64 bits stays 0, is logged, and makes the call return false.
    bool fromVariantMap(const QVariantMap& map, const Currency& currency);

    bool operator==(const PayLimits& other) const;
    bool operator!=(const PayLimits& other) const { return !(*this == other); }

private:
    PELMARK_LAYOUT_ACCESS

    qint64 m_id = -1;
    bool m_noPeriodLimit = false;
    qint32 m_periodLen = 0;
    FixNumber m_periodSummSetTo{100, qint64(0)};
    bool m_noLimit = false;
    FixNumber m_minLimit{100, qint64(0)};
    bool m_checkPeriodLimit = true;
};

// The record of the box (kiosk) the plug-in runs in, handed over by the host: dealer and
// box ids, the cash currency, the activation time, the last check number, eight texts of
// the host's and the payment limits. Copies carry every field.
class BoxInfo
{
public:
    static constexpr int kTextCount = 8;

    BoxInfo() = default;

    qint64 dealerId() const { return m_dealerId; }
    void setDealerId(qint64 dealerId) { m_dealerId = dealerId; }
    // The box id seeds the plug-in's transaction ids; -1 in an empty record.
    qint64 boxId() const { return m_boxId; }
    void setBoxId(qint64 boxId) { m_boxId = boxId; }
    int boxHwSwId() const { return m_boxHwSwId; }
    void setBoxHwSwId(int boxHwSwId) { m_boxHwSwId = boxHwSwId; }
    // Numeric code of the cash currency.
    int boxCashCode() const { return m_boxCashCode; }
    void setBoxCashCode(int boxCashCode) { m_boxCashCode = boxCashCode; }
    Currency currency() const { return m_currency; }
    void setCurrency(const Currency& currency) { m_currency = currency; }
    QDateTime activationDt() const { return m_activationDt; }
    void setActivationDt(const QDateTime& activationDt) { m_activationDt = activationDt; }
    qint64 lastCheckNumber() const { return m_lastCheckNumber; }
    void setLastCheckNumber(qint64 lastCheckNumber) { m_lastCheckNumber = lastCheckNumber; }
    // The host's texts 0 to 7; an index outside gives an empty text and sets nothing.
    QString text(int index) const;
    void setText(int index, const QString& text);
    PayLimits payLimits() const { return m_payLimits; }
    void setPayLimits(const PayLimits& payLimits) { m_payLimits = payLimits; }

    // Dealer and box ids both positive.
    bool isValid() const { return m_dealerId > 0 && m_boxId > 0; }

private:
    PELMARK_LAYOUT_ACCESS

    qint64 m_dealerId = -1;
    qint64 m_boxId = -1;
    qint32 m_boxHwSwId = -1;
    qint32 m_boxCashCode = -1;
    Currency m_currency;
    QDateTime m_activationDt;
    qint64 m_lastCheckNumber = 0;
    QString m_texts[kTextCount];
    PayLimits m_payLimits;
};

PELMARK_END_NAMESPACE
