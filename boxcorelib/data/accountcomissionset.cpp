/*
 * Fills a map of rules by account text and looks a rule up in it, where a rule for the exact
 * provider beats one for any provider. Both setters replace the whole map. Lookup and comparison
 * depend on the order of the rules within an account.
 */
#include "accountcomissionset.h"

PELMARK_BEGIN_NAMESPACE

AccountComissionSet::AccountComissionSet() = default;

void AccountComissionSet::setComissions(const QMap<QString, AccountComission>& comissions)
{
    // The keys are taken over as given; a rule's own account() is not consulted.
    m_comissions = QMultiMap<QString, AccountComission>(comissions);
}

void AccountComissionSet::setComissions(const QList<AccountComission>& comissions)
{
    m_comissions.clear();
    for (const AccountComission& rule : comissions)
        m_comissions.insert(rule.account(), rule);
}

bool AccountComissionSet::find(const qint64& providerId, const QString& account, AccountComission& rule) const
{
    rule = AccountComission();
    if (account.isEmpty())
        return false;
    const AccountComission* fallback = nullptr;
    for (auto it = m_comissions.constFind(account); it != m_comissions.constEnd() && it.key() == account;
         ++it) {
        const AccountComission& candidate = it.value();
        if (candidate.providerId() == providerId) {
            rule = candidate;
            return true;
        }
        // The loop goes on, so a later exact match still wins: with providers 0, 7, -1 in map
        // order, 7 finds the second rule and 5 the third.
        if (candidate.providerId() <= 0)
            fallback = &candidate;
    }
    if (!fallback)
        return false;
    rule = *fallback;
    return true;
}

bool AccountComissionSet::operator==(const AccountComissionSet& other) const
{
    if (m_id != other.m_id || m_dealerId != other.m_dealerId || m_name != other.m_name
        || m_objVersion != other.m_objVersion || m_comissions.size() != other.m_comissions.size())
        return false;
    // The equal sizes checked above keep b within its map.
    for (auto a = m_comissions.constBegin(), b = other.m_comissions.constBegin();
         a != m_comissions.constEnd(); ++a, ++b) {
        if (a.key() != b.key() || a.value() != b.value())
            return false;
    }
    return true;
}

PELMARK_END_NAMESPACE
