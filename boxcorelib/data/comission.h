#pragma once

#include "coinbillitems.h"
#include "comissioncondition.h"
#include "currency.h"
#include "fixnumber.h"
#include "pelmarknamespace.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

PELMARK_BEGIN_NAMESPACE

// A commission profile: what commission the kiosk charges on a payment and for which sums
// a payment may be made. It holds an ordered list of conditions (the first one whose range
// holds the sum and which computes a commission applies), option bits, a prepaid amount,
// a maximal sum and the coin and bill acceptance rules.
//
// Reading gives the amounts the currency's multiplier. A profile whose map holds a number
// that is refused (DataNumbers::toAmount: not finite, or beyond 2^53 minor units; a
// negative coin or bill value) anywhere, in its amounts, its conditions or its coin and
// bill items, reads as the empty profile (id -1, not valid).
class Comission
{
public:
    // Bits of flags.
    enum Flag {
        TruncDown = 0x001,  // the commission is rounded down to whole major units
        TruncUp = 0x002,  // ... rounded up (wins over TruncDown)
        Shared = 0x004,  // limitKind answers 0
        TerminalUsingPay = 0x008,  // the commission of every sum is prePay
        DividePrePay = 0x010,  // carried only
        CalcTypeSet = 0x100,  // calculation mode 1, or 2 with CalcTypeNet
        CalcTypeNet = 0x200,  // mode 2; a net sum is matched against the ranges as it is
    };

    Comission();
    Comission(const Comission& other) = default;
    Comission(Comission&& other) noexcept = default;
    Comission& operator=(const Comission& other) = default;
    Comission& operator=(Comission&& other) noexcept = default;
    ~Comission() = default;

    // Usable only with an id above 0.
    qint64 id() const { return m_id; }
    void setId(const qint64& id) { m_id = id; }

    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }

    int flags() const { return m_flags; }
    void setFlags(int flags) { m_flags = flags; }

    // With TerminalUsingPay, the commission of every payment.
    FixNumber prePay() const { return m_prePay; }
    void setPrePay(const FixNumber& prePay) { m_prePay = prePay; }

    // The profile's maximal sum, compared with maxRangeSumm by limitKind.
    FixNumber maxSumm() const { return m_maxSumm; }
    void setMaxSumm(const FixNumber& maxSumm) { m_maxSumm = maxSumm; }

    // The lowest bottom and highest top of the conditions' ranges, kept by setItems.
    FixNumber minRangeSumm() const { return m_minRangeSumm; }
    void setMinRangeSumm(const FixNumber& minRangeSumm) { m_minRangeSumm = minRangeSumm; }
    FixNumber maxRangeSumm() const { return m_maxRangeSumm; }
    void setMaxRangeSumm(const FixNumber& maxRangeSumm) { m_maxRangeSumm = maxRangeSumm; }

    qint64 objVersion() const { return m_objVersion; }
    void setObjVersion(const qint64& objVersion) { m_objVersion = objVersion; }

    CoinBillItems coinBillItems() const { return m_coinBillItems; }
    void setCoinBillItems(const CoinBillItems& coinBillItems) { m_coinBillItems = coinBillItems; }

    // A copy of the conditions.
    QList<ComissionCondition> items() const { return m_items; }
    // Copies the conditions into out; whether there is at least one.
    bool items(QList<ComissionCondition>& out) const;
    // Replaces the conditions and recomputes minRangeSumm and maxRangeSumm (zero at
    // multiplier 100 for none).
    void setItems(const QList<ComissionCondition>& items);
    // The conditions read from the list's maps. When one is refused no condition is kept
    // and the answer is false.
    bool setItems(const QVariantList& items, const Currency& currency);
    // The conditions from a JSON array text (the range fields keep their values unless
    // an array is read). Empty text reads no condition and answers true; text that is not
    // a JSON array leaves no condition and answers false, as does a refused condition.
    bool setItemsFromJson(const QString& json, const Currency& currency);
    // Compact JSON array of the conditions' maps; empty text for none.
    QString itemsToJson() const;

    // The coin and bill rules from a JSON array text; anything else leaves none and
    // answers false, as does a refused item.
    bool setCoinBillItemsFromJson(const QString& json, const Currency& currency);
    // Compact JSON array of the rules; "[]" for none.
    QString coinBillItemsToJson() const;

    // The empty profile: id -1, no name, flags 0, no conditions, amounts 0 at the
    // currency's multiplier, version -1, no coin and bill rules.
    void reset(const Currency& currency);
    // Fills the profile from its map form ("flags", or when it is absent "dividePrePay",
    // "shared", "terminalUsingPay", "truncCommission" and "calcType"). False (the empty
    // profile) when a number is refused.
    bool fromVariantMap(const QVariantMap& map, const Currency& currency);

    // An id above 0, and either TerminalUsingPay or conditions whose range is not empty.
    bool isValid() const;
    // 0 when not valid or Shared; 1 when maxSumm is above maxRangeSumm; else 2.
    int limitKind() const;
    // 0 without CalcTypeSet, 2 with it and CalcTypeNet, else 1.
    int calcType() const;
    bool isTruncCommission() const { return (m_flags & (TruncDown | TruncUp)) != 0; }

    // The commission of a sum; summIsGross tells whether summ is the gross amount the
    // customer pays (commission included) or the net amount that reaches the provider.
    // commission is always assigned (zero at the sum's multiplier when nothing applies);
    // the answer is whether a condition applied (with TerminalUsingPay: always) and the
    // commission is not negative.
    bool calcCommission(const FixNumber& summ, bool summIsGross, FixNumber& commission) const;

    bool operator==(const Comission& other) const;
    bool operator!=(const Comission& other) const { return !(*this == other); }

private:
    // Reads the option bits from the map.
    void readFlags(const QVariantMap& map);
    // Whether the condition applies to the sum; its commission into part.
    bool applies(const ComissionCondition& condition, const FixNumber& summ, bool summIsGross, int mode,
                 FixNumber& part) const;

    qint64 m_id = -1;
    QString m_name;
    int m_flags = 0;
    QList<ComissionCondition> m_items;
    FixNumber m_prePay;
    FixNumber m_maxSumm;
    FixNumber m_minRangeSumm;
    FixNumber m_maxRangeSumm;
    qint64 m_objVersion = -1;
    CoinBillItems m_coinBillItems;
};

PELMARK_END_NAMESPACE
