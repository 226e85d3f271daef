// The plug-in build's session: the pay pack and the paybox macros derived from it, and
// macros expanded whether or not a form viewer runs.

#include "paypack.h"
#include "sessionmacrokeys.h"
#include "sessionmanager.h"

PELMARK_BEGIN_NAMESPACE

PayPack* SessionManager::payPack() const
{
    return m_payPack;
}

void SessionManager::setPayPack(PayPack* pack)
{
    m_payPack = pack;
}

void SessionManager::updatePayboxMacros()
{
    if (!m_payPack)
        return;
    bool totalOk = false;
    bool commissionOk = false;
    bool remainingOk = false;
    const FixNumber total = m_payPack->totalSumm(&totalOk);
    const FixNumber commission = m_payPack->comission(&commissionOk);
    FixNumber remaining = total.subtracted(m_currentInputSumm, &remainingOk);
    if (!totalOk || !commissionOk || !remainingOk) {
        // Sums that do not add up (pays in different currencies, an overflow) show no
        // paybox texts rather than the last ones or wrong ones.
        m_macros.remove(SessionMacroKeys::kPayboxInputSumm);
        m_macros.remove(SessionMacroKeys::kPayboxInputCurrent);
        m_macros.remove(SessionMacroKeys::kPayboxCommission);
        return;
    }
    if (remaining.toDouble() < 0)
        remaining = FixNumber(0, 0.0);
    const auto text = [this](const FixNumber& number) {
        return QStringLiteral("%1 %2").arg(number.toString(), m_currency);
    };
    m_macros.insert(SessionMacroKeys::kPayboxInputSumm, text(total));
    m_macros.insert(SessionMacroKeys::kPayboxInputCurrent, text(remaining));
    m_macros.insert(SessionMacroKeys::kPayboxCommission, text(commission));
}

bool SessionManager::expandsMacros() const
{
    return true;
}

PELMARK_END_NAMESPACE
