// The box's commission table: rule lookups, queries, and the calculation of payment
// parts with their commissions.

#include "commissionrules.h"

#include "paymentsums.h"

// Resolves which commission profile governs a payment and turns a sum into credited amounts with
// their commissions. Lookups find rules only after setRules has recorded their positions.
// findProfile takes the provider's rule, then the group's or box-wide one, then the default
// profile, and lets an account rule replace the outcome; the profile's limitKind then chooses
// between its own limits and the box's split limits. prepareSplit writes divide and the part size
// into the request and calculate reads them, so it has to run first when a sum may need splitting.
// Amounts are added through PaymentSums, whose ok flag tells whether the outcome is usable.
PELMARK_BEGIN_NAMESPACE

namespace {

bool positive(const FixNumber& amount)
{
    return amount > FixNumber();
}

bool negative(const FixNumber& amount)
{
    return amount < FixNumber();
}

}  // namespace

bool CommissionRule::operator==(const CommissionRule& other) const
{
    return m_id == other.m_id && m_secondId == other.m_secondId
        && m_providerGroupId == other.m_providerGroupId && m_providerId == other.m_providerId
        && m_profile == other.m_profile && m_extraProfile == other.m_extraProfile
        && m_denied == other.m_denied;
}

FixNumber SplitLimits::maxPartSumm() const
{
    // With splitting on, a part may not exceed what one payment may carry: a largest part of 500
    // with maxPaySumm 300 gives 300. A maxPaySumm of 0 therefore gives a cap of 0, which isValid
    // accepts and calculate refuses later.
    if (m_divide && m_maxPaySumm < m_maxPartSumm)
        return m_maxPaySumm;
    return m_maxPartSumm;
}

bool SplitLimits::isValid() const
{
    // The stored largest part is tested here, not the capped value that maxPartSumm() returns.
    // Without divide it may be 0, since limitsUsable then rejects the limits anyway.
    return m_id > 0 && !negative(m_maxPaySumm) && !negative(m_maxSumm)
        && (!m_divide || positive(m_maxPartSumm));
}

bool SplitLimits::operator==(const SplitLimits& other) const
{
    return m_id == other.m_id && m_maxPaySumm == other.m_maxPaySumm && m_maxSumm == other.m_maxSumm
        && m_maxPartSumm == other.m_maxPartSumm && m_divide == other.m_divide;
}

bool PayCalcRequest::operator==(const PayCalcRequest& other) const
{
    // Because partSumm is compared, a request can differ from its own earlier copy once
    // prepareSplit has replaced the wished part size.
    return m_providerId == other.m_providerId && m_providerGroupId == other.m_providerGroupId
        && m_summ == other.m_summ && m_summIncludesComission == other.m_summIncludesComission
        && m_partSumm == other.m_partSumm && m_account == other.m_account && m_isChg == other.m_isChg;
}

SummComission PayCalcResult::total(const QVector<SummComission>& parts, bool* ok)
{
    bool done = true;
    if (parts.isEmpty()) {
        if (ok)
            *ok = true;
        return SummComission(FixNumber(), FixNumber());
    }
    // The sums start from the first part, not from a default FixNumber, so they begin with the
    // multiplier the parts carry.
    FixNumber summ = parts.first().summ();
    FixNumber comission = parts.first().comission();
    // The loop stops at the first failed sum, so that failure is what gets reported and no further
    // part is added to an unusable amount.
    for (int i = 1; i < parts.size() && done; ++i) {
        summ = PaymentSums::plus(summ, parts.at(i).summ(), done);
        comission = PaymentSums::plus(comission, parts.at(i).comission(), done);
    }
    if (ok)
        *ok = done;
    return done ? SummComission(summ, comission)
                : SummComission(PaymentSums::failed(), PaymentSums::failed());
}

bool PayCalcResult::operator==(const PayCalcResult& other) const
{
    return m_parts == other.m_parts && m_request == other.m_request && m_text == other.m_text;
}

// The indexes hold positions in m_rules, so they must be rebuilt whenever the list changes; this
// is the one place that does both. With rules for provider 7 at positions 0 and 3, insert replaces
// the first entry and lookups use position 3. A rule carrying both a group and a provider id is
// entered in both indexes.
void CommissionRules::setRules(const QList<CommissionRule>& rules)
{
    m_rules = rules.toVector();
    m_groupIndex.clear();
    m_providerIndex.clear();
    m_defaultIndex = -1;
    for (int i = 0; i < m_rules.size(); ++i) {
        const CommissionRule& rule = m_rules.at(i);
        if (rule.providerGroupId() > 0)
            m_groupIndex.insert(rule.providerGroupId(), i);
        if (rule.providerId() > 0)
            m_providerIndex.insert(rule.providerId(), i);
        // Denied rules are kept out here, so groupAllowed can treat any recorded box-wide rule as
        // permission without looking at it.
        if (rule.providerGroupId() <= 0 && rule.providerId() <= 0 && !rule.denied())
            m_defaultIndex = i;
    }
}

bool CommissionRules::isValid() const
{
    return m_id > 0 && (m_defaultProfile.isValid() || !m_rules.isEmpty());
}

const CommissionRule* CommissionRules::ruleAt(int index) const
{
    // Lookups rely on the range check: m_defaultIndex is -1 when there is no box-wide rule, and
    // that must come back as nullptr. The pointer refers into m_rules and does not outlive the
    // next setRules.
    return index >= 0 && index < m_rules.size() ? &m_rules.at(index) : nullptr;
}

bool CommissionRules::groupAllowed(qint64 groupId) const
{
    const auto it = m_groupIndex.constFind(groupId);
    if (it != m_groupIndex.constEnd()) {
        if (const CommissionRule* rule = ruleAt(it.value()))
            return !rule->denied();
    }
    return m_defaultIndex >= 0;
}

bool CommissionRules::providerAllowed(qint64 providerId, qint64 groupId) const
{
    // A provider's own rule settles the question in both directions: one that is not denied allows
    // the provider even inside a denied group.
    const auto it = m_providerIndex.constFind(providerId);
    if (it != m_providerIndex.constEnd()) {
        if (const CommissionRule* rule = ruleAt(it.value()))
            return !rule->denied();
    }
    return groupAllowed(groupId);
}

bool CommissionRules::groupProfile(qint64 groupId, Comission& profile, bool strict) const
{
    const auto it = m_groupIndex.constFind(groupId);
    // The box-wide rule stands in only when the group has no rule at all. A group rule with an
    // invalid profile does not fall back to it but goes on to the default profile, or to failure
    // in the strict form.
    if (const CommissionRule* rule = ruleAt(it != m_groupIndex.constEnd() ? it.value() : m_defaultIndex)) {
        if (rule->denied())
            return false;
        if (rule->profile().isValid()) {
            profile = rule->profile();
            return true;
        }
    }
    if (strict) {
        profile = Comission();
        return false;
    }
    // The caller's profile is overwritten even when the default is invalid and false is returned,
    // so it must not be used without checking the result.
    profile = m_defaultProfile;
    return profile.isValid();
}

bool CommissionRules::profileForGroup(qint64 groupId, Comission& profile) const
{
    return groupProfile(groupId, profile, false);
}

bool CommissionRules::profileForGroupStrict(qint64 groupId, Comission& profile) const
{
    return groupProfile(groupId, profile, true);
}

bool CommissionRules::providerProfile(qint64 groupId, qint64 providerId, Comission& profile,
                                      const QString& account, bool strict) const
{
    bool found = false;
    const auto it = m_providerIndex.constFind(providerId);
    if (it != m_providerIndex.constEnd()) {
        if (const CommissionRule* rule = ruleAt(it.value())) {
            // A denied provider rule ends the lookup before the group or the account rules are
            // read, and leaves the caller's profile as it was.
            if (rule->denied())
                return false;
            if (rule->profile().isValid()) {
                profile = rule->profile();
                found = true;
            }
        }
    }
    // A provider rule without a valid profile still lets the group's profile apply. If that fails
    // too, the account rule is not consulted, so it can replace a profile but not supply a missing
    // one.
    if (!found && !groupProfile(groupId, profile, strict))
        return false;

    AccountComission rule;
    if (!m_accountCommissions.find(providerId, account, rule))
        return true;
    if (rule.isBlocked()) {
        profile = Comission();
        return false;
    }
    // The account rule's profile is taken without a validity check, so true does not guarantee a
    // valid profile; findProfile and payAllowed test isValid() themselves for this reason.
    profile = rule.comission();
    return true;
}

bool CommissionRules::profileFor(qint64 groupId, qint64 providerId, Comission& profile,
                                 const QString& account) const
{
    return providerProfile(groupId, providerId, profile, account, false);
}

bool CommissionRules::profileForStrict(qint64 groupId, qint64 providerId, Comission& profile,
                                       const QString& account) const
{
    return providerProfile(groupId, providerId, profile, account, true);
}

bool CommissionRules::findProfile(qint64 groupId, qint64 providerId, bool isChg, Comission& profile,
                                  const QString& account) const
{
    if (isChg) {
        // The strict attempt works on a local profile, so its failure cannot disturb the caller's
        // one. A denied or blocked rule fails here and then again in profileFor, so the second
        // lookup does not reopen it.
        Comission strict;
        if (profileForStrict(groupId, providerId, strict, account) && strict.isValid()) {
            profile = strict;
            return true;
        }
    }
    return profileFor(groupId, providerId, profile, account);
}

bool CommissionRules::limitsUsable() const
{
    return m_splitLimits.isValid() && m_splitLimits.divide();
}

bool CommissionRules::splitAllowed(qint64 groupId, qint64 providerId, bool isChg,
                                   const QString& account) const
{
    Comission profile;
    if (!findProfile(groupId, providerId, isChg, profile, account))
        return false;
    // limitKind 1 means the profile brings its own limits, 0 defers to the box's split limits, and
    // other values allow no split. partCap follows the same rule, and the two must stay in step.
    const int mode = profile.limitKind();
    return mode == 1 || (mode == 0 && limitsUsable());
}

bool CommissionRules::payAllowed(qint64 groupId, qint64 providerId, bool isChg) const
{
    Comission profile;
    return findProfile(groupId, providerId, isChg, profile, QString()) && profile.isValid();
}

bool CommissionRules::payAllowed(qint64 groupId, qint64 providerId, bool isChg, const QString& account,
                                 QString& text) const
{
    if (!account.isEmpty()) {
        AccountComission rule;
        // A matching account rule decides alone, without the provider and group rules. When none
        // matches, text keeps the caller's value.
        if (m_accountCommissions.find(providerId, account, rule)) {
            text = rule.comment();
            return !rule.isBlocked() && rule.comission().isValid();
        }
    }
    return payAllowed(groupId, providerId, isChg);
}

FixNumber CommissionRules::maxSummFor(qint64 groupId, qint64 providerId, bool isChg,
                                      const QString& account) const
{
    Comission profile;
    if (!findProfile(groupId, providerId, isChg, profile, account))
        return FixNumber();
    const int mode = profile.limitKind();
    if (mode == 1)
        return profile.maxSumm();
    if (mode == 0 && limitsUsable())
        return m_splitLimits.maxSumm();
    return profile.maxRangeSumm();
}

FixNumber CommissionRules::partSummFor(qint64 groupId, qint64 providerId, bool isChg,
                                       const QString& account) const
{
    Comission profile;
    FixNumber cap;
    if (!findProfile(groupId, providerId, isChg, profile, account) || !partCap(profile, cap))
        return FixNumber();
    return cap;
}

FixNumber CommissionRules::maxPaySummFor(qint64 groupId, qint64 providerId, bool isChg,
                                         const QString& account) const
{
    Comission profile;
    if (!findProfile(groupId, providerId, isChg, profile, account))
        return FixNumber();
    // These are the same limits that prepareSplit uses as its threshold: the box's maxPaySumm for
    // mode 0 with usable limits, and the profile's maxRangeSumm for mode 1.
    if (profile.limitKind() == 0 && limitsUsable())
        return m_splitLimits.maxPaySumm();
    return profile.maxRangeSumm();
}

int CommissionRules::calcTypeFor(qint64 groupId, qint64 providerId, bool isChg, const QString& account) const
{
    Comission profile;
    return findProfile(groupId, providerId, isChg, profile, account) ? profile.calcType() : 0;
}

bool CommissionRules::commissionRanges(qint64 groupId, qint64 providerId, bool isChg,
                                       QList<ComissionCondition>& ranges, const QString& account) const
{
    ranges.clear();
    Comission profile;
    if (!findProfile(groupId, providerId, isChg, profile, account))
        return false;
    ranges = profile.items();
    return true;
}

bool CommissionRules::pdSumAllowed(const Payment& payment) const
{
    const int type = payment.pdSumType();
    // These two types are accepted before the profile lookup, so they pass even when the provider
    // is denied.
    if (type == 0 || type == 4)
        return true;
    Comission profile;
    if (!findProfile(payment.providerGroupId(), payment.providerId(), payment.isChg(), profile,
                     payment.account()))
        return false;
    // Each type has its own flag bit. Flags of 0x60 allow types 1 and 2 but refuse 3; a type
    // outside the list is refused.
    switch (type) {
    case 1:
        return (profile.flags() & 0x20) != 0;
    case 2:
        return (profile.flags() & 0x40) != 0;
    case 3:
        return (profile.flags() & 0x80) != 0;
    default:
        return false;
    }
}

bool CommissionRules::partCap(const Comission& profile, FixNumber& cap) const
{
    const int mode = profile.limitKind();
    if (mode == 1) {
        cap = profile.maxRangeSumm();
        return true;
    }
    if (mode == 0 && limitsUsable()) {
        cap = m_splitLimits.maxPartSumm();
        return true;
    }
    return false;
}

FixNumber CommissionRules::partSize(const PayCalcRequest& request, const FixNumber& cap)
{
    const FixNumber wished = request.partSumm();
    // Applying this twice gives the same size, so calculate can cap the part size that
    // prepareSplit stored without changing it. A wish of 0 or less counts as none.
    return positive(wished) && wished < cap ? wished : cap;
}

bool CommissionRules::prepareSplit(PayCalcRequest& request) const
{
    // Each exit goes through here so that divide and partSumm change together. Without a split the
    // part size is cleared, and a wished size does not survive.
    const auto decide = [&request](bool split, const FixNumber& part) {
        request.setDivide(split);
        request.setPartSumm(split ? part : FixNumber());
        return split;
    };
    Comission profile;
    FixNumber cap;
    if (!findProfile(request.providerGroupId(), request.providerId(), request.isChg(), profile,
                     request.account())
        || !partCap(profile, cap))
        return decide(false, FixNumber());
    // The sum above which a payment is split.
    const FixNumber threshold
        = profile.limitKind() == 1 ? profile.maxRangeSumm() : m_splitLimits.maxPaySumm();
    const FixNumber part = partSize(request, cap);
    const FixNumber summ = request.summ();

    // A gross sum is compared as it stands, and a net sum already above the threshold can only
    // grow with its commission. A sum equal to the threshold is not split.
    if (request.summIncludesComission() || threshold < summ)
        return decide(threshold < summ, part);
    bool ok = true;
    FixNumber commission(summ.multiplier(), qint64(0));
    // A net sum within the threshold may pass it once the commission is added: with a threshold of
    // 1000, a sum of 990 and a commission of 20 make 1010 and are split.
    if (profile.calcCommission(summ, false, commission)) {
        const FixNumber gross = PaymentSums::plus(summ, commission, ok);
        return decide(ok && threshold < gross, part);
    }
    if (profile.calcCommission(cap, true, commission)) {
        const FixNumber net = PaymentSums::minus(m_splitLimits.maxPaySumm(), commission, ok);
        return decide(ok && net < summ, part);
    }
    return decide(false, part);
}

bool CommissionRules::calculate(const PayCalcRequest& request, PayCalcResult& result) const
{
    if (!request.isValid())
        return false;
    AccountComission rule;
    // The text is set before the profile lookup, so the caller receives the account rule's comment
    // even when the calculation is then refused.
    if (m_accountCommissions.find(request.providerId(), request.account(), rule))
        result.setText(rule.comment());
    Comission profile;
    if (!findProfile(request.providerGroupId(), request.providerId(), request.isChg(), profile,
                     request.account()))
        return false;

    const FixNumber summ = request.summ();
    const bool gross = request.summIncludesComission();
    bool ok = true;
    if (!request.divide()) {
        FixNumber commission(summ.multiplier(), qint64(0));
        if (!profile.calcCommission(summ, gross, commission))
            return false;
        // A gross 100 with commission 3 credits 97; a net 100 credits 100 and the payer adds the
        // 3.
        const FixNumber credited = gross ? PaymentSums::minus(summ, commission, ok) : summ;
        if (!ok)
            return false;
        result.setRequest(request);
        result.setParts({SummComission(credited, commission)});
        return !negative(credited) && !negative(commission);
    }

    FixNumber cap;
    if (!partCap(profile, cap))
        return false;
    const FixNumber part = partSize(request, cap);
    // The cap can be 0, and the loops below need a positive part to make progress.
    if (!positive(part))
        return false;

    QVector<SummComission> parts;
    FixNumber commission;
    if (gross) {
        // The count of gross parts of the part size, and what is left.
        int full = 0;
        FixNumber left = summ;
        // The comparison is strict, so a positive sum always leaves a rest between 0 and the part
        // size, the size itself included: 200 in parts of 100 gives one full part and a rest of
        // 100.
        while (left > part) {
            if (full >= kMaxParts)
                return false;
            ++full;
            left = PaymentSums::minus(left, part, ok);
            if (!ok)
                return false;
        }
        // The parts after those of the part size: the rest, and before it the last full
        // part when the rest borrows from that.
        FixNumber tail[2];
        int tailSize = 0;
        int same = full;
        if (positive(left)) {
            if (full >= kMaxParts)
                return false;
            // With no full part there is nothing to borrow from, so the rest is taken as it is and
            // pairOf below reports a commission that cannot be calculated.
            if (full == 0 || profile.calcCommission(left, true, commission)) {
                tail[tailSize++] = left;
            } else {
                // A rest without a commission borrows from the last full part.
                FixNumber borrowed(part.multiplier(), part.value() / 2);
                // Halving goes on until the enlarged rest fits into a part. For raw values with
                // part 100, a sum of 260 leaves 60: 50 would make 110, so 25 is borrowed and the
                // parts are 100, 75 and 85. A rest already equal to the part drives the loan to 0
                // and the calculation is refused.
                while (positive(borrowed) && PaymentSums::plus(left, borrowed, ok) > part && ok)
                    borrowed = FixNumber(borrowed.multiplier(), borrowed.value() / 2);
                if (!ok || !positive(borrowed))
                    return false;
                // One full part is replaced by two tail parts, so the total stays at full + 1 and
                // the kMaxParts check above still holds.
                --same;
                tail[tailSize++] = PaymentSums::minus(part, borrowed, ok);
                tail[tailSize++] = PaymentSums::plus(left, borrowed, ok);
                if (!ok)
                    return false;
            }
        }
        // A gross amount as its pair: the credited sum and the commission taken out.
        const auto pairOf = [&profile, &commission, &ok](const FixNumber& amount, SummComission& pair) {
            if (!profile.calcCommission(amount, true, commission))
                return false;
            const FixNumber credited = PaymentSums::minus(amount, commission, ok);
            if (!ok || negative(commission) || negative(credited))
                return false;
            pair = SummComission(credited, commission);
            return true;
        };
        parts.reserve(same + tailSize);
        // Parts of one amount have one commission: it is calculated once.
        SummComission pair;
        if (same > 0) {
            if (!pairOf(part, pair))
                return false;
            for (int i = 0; i < same; ++i)
                parts.append(pair);
        }
        for (int i = 0; i < tailSize; ++i) {
            if (!pairOf(tail[i], pair))
                return false;
            parts.append(pair);
        }
    } else {
        // Net parts that, with their commission, make the part size, and the rest.
        if (!profile.calcCommission(part, true, commission))
            return false;
        const FixNumber net = PaymentSums::minus(part, commission, ok);
        // The net amount must be positive, or subtracting it would never bring the open sum down.
        if (!ok || !positive(net))
            return false;
        FixNumber open = summ;
        while (positive(open)) {
            if (parts.size() >= kMaxParts)
                return false;
            // A part of 100 with commission 2 carries 98 net, so a net sum of 200 becomes 98, 98
            // and a rest of 4, whose commission is calculated on the net amount.
            if (net <= open) {
                parts.append(SummComission(net, commission));
                open = PaymentSums::minus(open, net, ok);
                if (!ok)
                    return false;
            } else {
                FixNumber last;
                if (!profile.calcCommission(open, false, last))
                    return false;
                parts.append(SummComission(open, last));
                open = FixNumber(open.multiplier(), qint64(0));
            }
        }
    }
    // The result is written only after every part has succeeded, so a failed split leaves its
    // earlier request and parts in place.
    result.setRequest(request);
    result.setParts(parts);
    return true;
}

bool CommissionRules::operator==(const CommissionRules& other) const
{
    // m_defaultIndex follows from the rules, so comparing it adds no condition beyond equal rules.
    return m_id == other.m_id && m_secondId == other.m_secondId && m_name == other.m_name
        && m_defaultProfile == other.m_defaultProfile && m_rules == other.m_rules
        && m_defaultIndex == other.m_defaultIndex && m_accountCommissions == other.m_accountCommissions;
}

PELMARK_END_NAMESPACE
