#pragma once

#include "accountcomissionset.h"
#include "coinbillitems.h"
#include "comission.h"
#include "currency.h"
#include "fixnumber.h"
#include "payment.h"
#include "payoperation.h"
#include "pelmarknamespace.h"
#include "summcomission.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVector>
#include <QtGlobal>

PELMARK_BEGIN_NAMESPACE

class PayPack;

// One rule of the box's commission table: the profile of a provider (providerId
// positive), of a provider group (providerGroupId positive) or of the whole box (neither,
// not denied). A denied rule refuses payments to its provider or group.
class CommissionRule
{
public:
    CommissionRule() = default;

    qint64 id() const { return m_id; }
    void setId(qint64 id) { m_id = id; }
    // Carried and compared only.
    qint64 secondId() const { return m_secondId; }
    void setSecondId(qint64 secondId) { m_secondId = secondId; }
    qint64 providerGroupId() const { return m_providerGroupId; }
    void setProviderGroupId(qint64 providerGroupId) { m_providerGroupId = providerGroupId; }
    qint64 providerId() const { return m_providerId; }
    void setProviderId(qint64 providerId) { m_providerId = providerId; }
    const Comission& profile() const { return m_profile; }
    void setProfile(const Comission& profile) { m_profile = profile; }
    // Carried and compared only.
    const Comission& extraProfile() const { return m_extraProfile; }
    void setExtraProfile(const Comission& extraProfile) { m_extraProfile = extraProfile; }
    bool denied() const { return m_denied; }
    void setDenied(bool denied) { m_denied = denied; }

    bool operator==(const CommissionRule& other) const;
    bool operator!=(const CommissionRule& other) const { return !(*this == other); }

private:
    qint64 m_id = -1;
    qint64 m_secondId = -1;
    qint64 m_providerGroupId = -1;
    qint64 m_providerId = -1;
    Comission m_profile;
    Comission m_extraProfile;
    bool m_denied = false;
};

// The box's limits for splitting a payment into parts.
class SplitLimits
{
public:
    SplitLimits() = default;

    qint64 id() const { return m_id; }
    void setId(qint64 id) { m_id = id; }
    // The largest sum paid as one payment.
    FixNumber maxPaySumm() const { return m_maxPaySumm; }
    void setMaxPaySumm(const FixNumber& maxPaySumm) { m_maxPaySumm = maxPaySumm; }
    // The largest total.
    FixNumber maxSumm() const { return m_maxSumm; }
    void setMaxSumm(const FixNumber& maxSumm) { m_maxSumm = maxSumm; }
    // The part cap: the largest part when splitting is off; the smaller of the largest
    // part and maxPaySumm when it is on.
    FixNumber maxPartSumm() const;
    void setMaxPartSumm(const FixNumber& maxPartSumm) { m_maxPartSumm = maxPartSumm; }
    // Splitting is enabled.
    bool divide() const { return m_divide; }
    void setDivide(bool divide) { m_divide = divide; }

    // A positive id, sums that are not negative and, with divide, a positive largest part.
    bool isValid() const;

    bool operator==(const SplitLimits& other) const;
    bool operator!=(const SplitLimits& other) const { return !(*this == other); }

private:
    qint64 m_id = -1;
    FixNumber m_maxPaySumm;
    FixNumber m_maxSumm;
    FixNumber m_maxPartSumm;
    bool m_divide = false;
};

// A sum offered for one payment, to be calculated into parts with their commissions.
class PayCalcRequest
{
public:
    PayCalcRequest() = default;

    qint64 providerId() const { return m_providerId; }
    void setProviderId(qint64 providerId) { m_providerId = providerId; }
    qint64 providerGroupId() const { return m_providerGroupId; }
    void setProviderGroupId(qint64 providerGroupId) { m_providerGroupId = providerGroupId; }
    FixNumber summ() const { return m_summ; }
    void setSumm(const FixNumber& summ) { m_summ = summ; }
    // The sum is gross (the commission is taken out of it) rather than net (the
    // commission is added).
    bool summIncludesComission() const { return m_summIncludesComission; }
    void setSummIncludesComission(bool summIncludesComission)
    {
        m_summIncludesComission = summIncludesComission;
    }
    // Set by prepareSplit: the sum is to be split into parts.
    bool divide() const { return m_divide; }
    void setDivide(bool divide) { m_divide = divide; }
    // A wished part size (0 for none); set by prepareSplit to the part size to use.
    FixNumber partSumm() const { return m_partSumm; }
    void setPartSumm(const FixNumber& partSumm) { m_partSumm = partSumm; }
    QString account() const { return m_account; }
    void setAccount(const QString& account) { m_account = account; }
    bool isChg() const { return m_isChg; }
    void setIsChg(bool isChg) { m_isChg = isChg; }

    // Provider and group ids both positive.
    bool isValid() const { return m_providerId > 0 && m_providerGroupId > 0; }

    // Every field but divide.
    bool operator==(const PayCalcRequest& other) const;
    bool operator!=(const PayCalcRequest& other) const { return !(*this == other); }

private:
    qint64 m_providerId = -1;
    qint64 m_providerGroupId = -1;
    FixNumber m_summ;
    bool m_summIncludesComission = true;
    bool m_divide = false;
    FixNumber m_partSumm;
    QString m_account;
    bool m_isChg = false;
};

// The parts of a calculated payment, the request they were calculated for, and the text
// of the account rule that applied.
class PayCalcResult
{
public:
    PayCalcResult() = default;

    QVector<SummComission> parts() const { return m_parts; }
    void setParts(const QVector<SummComission>& parts) { m_parts = parts; }
    PayCalcRequest request() const { return m_request; }
    void setRequest(const PayCalcRequest& request) { m_request = request; }
    QString text() const { return m_text; }
    void setText(const QString& text) { m_text = text; }

    bool hasParts() const { return !m_parts.isEmpty(); }
    // The member-wise sum of the parts (both 0 for none); *ok false, with zero amounts of
    // multiplier 0, when a sum fails.
    static SummComission total(const QVector<SummComission>& parts, bool* ok = nullptr);

    bool operator==(const PayCalcResult& other) const;
    bool operator!=(const PayCalcResult& other) const { return !(*this == other); }

private:
    QVector<SummComission> m_parts;
    PayCalcRequest m_request;
    QString m_text;
};

// The box's table of commission rules: which commission profile applies to a payment
// (by provider, provider group and account text), whether a provider may be paid, the
// limits of one payment, the calculation of a sum as parts with their commissions, and
// the coins and bills a pay pack accepts with their commission.
//
// Lookups by provider and by group go through indexes that setRules builds.
class CommissionRules
{
public:
    // The most parts a sum is split into.
    static constexpr int kMaxParts = 1000;

    CommissionRules() = default;

    qint64 id() const { return m_id; }
    void setId(qint64 id) { m_id = id; }
    // Carried, copied and compared only.
    qint64 secondId() const { return m_secondId; }
    void setSecondId(qint64 secondId) { m_secondId = secondId; }
    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    // The profile of last resort.
    Comission defaultProfile() const { return m_defaultProfile; }
    void setDefaultProfile(const Comission& defaultProfile) { m_defaultProfile = defaultProfile; }
    QList<CommissionRule> rules() const { return QList<CommissionRule>::fromVector(m_rules); }
    // Stores the rules and rebuilds the indexes: the last rule of a provider or a group
    // is its rule; the last rule of neither, not denied, is the box-wide rule.
    void setRules(const QList<CommissionRule>& rules);
    void setSplitLimits(const SplitLimits& splitLimits) { m_splitLimits = splitLimits; }
    AccountComissionSet accountCommissions() const { return m_accountCommissions; }
    void setAccountCommissions(const AccountComissionSet& accountCommissions)
    {
        m_accountCommissions = accountCommissions;
    }

    // A positive id, and a valid default profile or some rules.
    bool isValid() const;

    // Whether the rule of the group (else the box-wide rule) allows payments; without
    // either, false.
    bool groupAllowed(qint64 groupId) const;
    // The rule of the provider, else groupAllowed.
    bool providerAllowed(qint64 providerId, qint64 groupId) const;

    // The profile of the group's rule (the box-wide rule when the group has none); false
    // for a denied rule. Without a valid rule profile, the default profile (the strict
    // form: an empty profile and false).
    bool profileForGroup(qint64 groupId, Comission& profile) const;
    bool profileForGroupStrict(qint64 groupId, Comission& profile) const;
    // The profile of the provider's rule, else of its group; then an account rule for
    // the provider and account replaces it (a blocked one: an empty profile and false).
    bool profileFor(qint64 groupId, qint64 providerId, Comission& profile, const QString& account) const;
    bool profileForStrict(qint64 groupId, qint64 providerId, Comission& profile,
                          const QString& account) const;
    // With isChg the strict lookup first, when it finds a valid profile; else profileFor.
    bool findProfile(qint64 groupId, qint64 providerId, bool isChg, Comission& profile,
                     const QString& account) const;

    // Queries of the found profile and the split limits.
    bool splitAllowed(qint64 groupId, qint64 providerId, bool isChg, const QString& account) const;
    bool payAllowed(qint64 groupId, qint64 providerId, bool isChg) const;
    // With an account rule for the provider and account: its text, and whether it is not
    // blocked and its profile valid; otherwise the form above.
    bool payAllowed(qint64 groupId, qint64 providerId, bool isChg, const QString& account,
                    QString& text) const;
    FixNumber maxSummFor(qint64 groupId, qint64 providerId, bool isChg, const QString& account) const;
    FixNumber partSummFor(qint64 groupId, qint64 providerId, bool isChg, const QString& account) const;
    FixNumber maxPaySummFor(qint64 groupId, qint64 providerId, bool isChg, const QString& account) const;
    int calcTypeFor(qint64 groupId, qint64 providerId, bool isChg, const QString& account) const;
    bool commissionRanges(qint64 groupId, qint64 providerId, bool isChg, QList<ComissionCondition>& ranges,
                          const QString& account) const;
    // Whether the payment's paid-sum type is allowed by its profile's flags (types 0 and
    // 4 always).
    bool pdSumAllowed(const Payment& payment) const;

    // Decides whether the request's sum is to be split and the part size; sets its divide
    // and partSumm.
    bool prepareSplit(PayCalcRequest& request) const;
    // Calculates the request's sum as one part, or as parts of at most the part size, each
    // with its commission. False (the result's parts and request as they were) when a
    // commission cannot be calculated, a part would be 0 or less, more than kMaxParts
    // parts would be needed or a sum fails.
    bool calculate(const PayCalcRequest& request, PayCalcResult& result) const;

    // The coin and bill items of the payments' profiles, merged (an accepted item beats a
    // refused one, the greater fixed commission wins); false when a payment's profile is
    // not found.
    bool coinBillItemsFor(const QList<Payment>& payments, CoinBillItems& items) const;
    bool coinBillItemsFor(qint64 providerId, qint64 groupId, const QString& account,
                          CoinBillItems& items) const;
    // One operation of count 1 per item of the payments' merged items (coins first, then
    // bills, by value), refused ones included.
    bool acceptedCoinsAndBills(const QList<Payment>& payments, QList<PayOperation>& operations) const;
    // Sets the pack's billCoinCommission: for each coin and bill operation, the fixed
    // commission of its accepted item times its count, or its whole nominal times its
    // count for a refused item. False, the pack unchanged, when an item set is not found
    // or a product or sum fails.
    bool coinBillCommission(const Currency& currency, PayPack& pack) const;

    // All but the indexes and the split limits.
    bool operator==(const CommissionRules& other) const;
    bool operator!=(const CommissionRules& other) const { return !(*this == other); }

private:
    // The rule at the index, or nullptr outside the list.
    const CommissionRule* ruleAt(int index) const;
    bool groupProfile(qint64 groupId, Comission& profile, bool strict) const;
    bool providerProfile(qint64 groupId, qint64 providerId, Comission& profile, const QString& account,
                         bool strict) const;
    // Whether the split limits can be used: valid, with divide.
    bool limitsUsable() const;
    // The part cap of a found profile's mode; false when it allows no split.
    bool partCap(const Comission& profile, FixNumber& cap) const;
    // The part size: the wished one when positive and below the cap, else the cap.
    static FixNumber partSize(const PayCalcRequest& request, const FixNumber& cap);

    qint64 m_id = -1;
    qint64 m_secondId = -1;
    QString m_name;
    Comission m_defaultProfile;
    // One block, so that a lookup among many rules does not walk the caller's scattered
    // list nodes.
    QVector<CommissionRule> m_rules;
    QHash<qint64, int> m_groupIndex;
    QHash<qint64, int> m_providerIndex;
    int m_defaultIndex = -1;
    SplitLimits m_splitLimits;
    AccountComissionSet m_accountCommissions;
};

PELMARK_END_NAMESPACE
