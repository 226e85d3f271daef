#pragma once

#include "fixnumber.h"
#include "pelmarknamespace.h"

#include <QByteArray>
#include <QString>
#include <QVariantMap>
#include <QtGlobal>

PELMARK_BEGIN_NAMESPACE

// One way in which money entered a pay pack: a cash sum, a number of bills or coins of
// one nominal, a card payment or a coupon. A pay pack keeps these in its "pops" list and
// feeds each one's information JSON into its check code.
//
// Kinds (payTp): 0 cash, 1 bill, 2 coin, 3 card, 4096 to 65535 coupon (the value names
// the coupon kind). Other values have no kind of their own; they are kept as read.
//
// For bills and coins the setters keep summ = nominal x count (minor units multiplied,
// the nominal's multiplier kept); a product beyond 64 bits is refused and changes
// nothing. Ids, kinds and a sum read from a map are not validated.
class PayOperation
{
public:
    enum Kind {
        Cash = 0,
        Bill = 1,
        Coin = 2,
        Card = 3,
        FirstCoupon = 4096,
        LastCoupon = 65535,
    };

    PayOperation();
    PayOperation(const PayOperation& other) = default;
    PayOperation(PayOperation&& other) noexcept = default;
    PayOperation& operator=(const PayOperation& other) = default;
    PayOperation& operator=(PayOperation&& other) noexcept = default;
    ~PayOperation() = default;

    qint64 id() const { return m_id; }
    void setId(const qint64& id) { m_id = id; }

    qint64 packId() const { return m_packId; }
    void setPackId(const qint64& packId) { m_packId = packId; }

    qint64 cycleId() const { return m_cycleId; }
    void setCycleId(const qint64& cycleId) { m_cycleId = cycleId; }

    // The currency by its numeric code.
    qint64 curId() const { return m_curId; }
    void setCurId(const qint64& curId) { m_curId = curId; }

    int payTp() const { return m_payTp; }
    void setPayTp(const int& payTp) { m_payTp = payTp; }

    // Number of pieces (bills or coins).
    int count() const { return m_cnt; }
    // count = n and summ = nominal x n; false (nothing changed) when the product does not
    // fit in 64 bits.
    bool setCount(int n);
    // One piece more; false (nothing changed) on overflow.
    bool addPiece();

    FixNumber nominal() const { return m_nominal; }
    // nominal = v and summ = v x count; false (nothing changed) on overflow.
    bool setNominal(const FixNumber& nominal);

    FixNumber summ() const { return m_summ; }
    // An operation of one amount (cash, card, coupon): summ = nominal = s, count 1.
    void setSumm(const FixNumber& summ);

    // Coupon code (coupon kinds).
    QString code() const { return m_code; }
    void setCode(const QString& code) { m_code = code; }

    // Card information text (card kind).
    QString card() const { return m_card; }
    void setCard(const QString& card) { m_card = card; }

    // Whether either of the two lowest bits of payTp is set: bills, coins and cards (and
    // other kinds by those two bits), not cash.
    bool hasDeviceType() const { return (m_payTp & 3) != 0; }

    // The map form: "curId" always, ids above 0 as decimal texts, "payTp" and "cnt" above
    // 0, "nominal" and "sum" as money maps unless their multiplier is 0, "code" and "card"
    // when not empty.
    QVariantMap toVariantMap() const;
    // Reads each key that is present; absent keys keep the defaults. Ids are read from
    // texts and numbers alike (0 when not an integer).
    static PayOperation fromVariantMap(const QVariantMap& map);

    // "paymentType" and "summ" for every operation, "count" and "nominal" for bills and
    // coins, "cardInfo" for cards, "code" for coupons (4096 to 65535). Money as
    // FixNumber::toString in the current locale.
    QVariantMap toInfoMap() const;
    // The information map as compact JSON (keys in ascending order), UTF-8: part of the
    // pay pack's check code, so its bytes are fixed.
    QByteArray toInfoJson() const;

    // One translated line: "Cash: 150.00", "Bill: 3x100.00=300.00", "Coin: ...",
    // "Card: ...", "Coupone..." for 4096 and above; empty for other kinds.
    QString toText() const;

    // Over id, packId, cycleId, curId, payTp, count, nominal and summ; code and card take
    // no part.
    bool operator==(const PayOperation& other) const;
    bool operator!=(const PayOperation& other) const { return !(*this == other); }

private:
    // The acceptance rules read the amounts of many operations without copying them.
    friend class CoinBillItems;

    // summ = nominal x n at the nominal's multiplier; false (summ kept) on overflow.
    bool productOf(const FixNumber& nominal, int n, FixNumber& summ) const;

    qint64 m_id = 0;
    qint64 m_packId = 0;
    qint64 m_cycleId = 0;
    qint64 m_curId = 0;
    int m_payTp = Cash;
    int m_cnt = 0;
    FixNumber m_nominal;
    FixNumber m_summ;
    QString m_code;
    QString m_card;
};

PELMARK_END_NAMESPACE
