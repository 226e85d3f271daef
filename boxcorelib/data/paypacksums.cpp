// The money of a pay pack: its sums, the change, and the two operations that credit the
// change and charge the coin and bill commission to its payments.

#include "paymentsums.h"
#include "paypack.h"

#include <QVector>

#include <limits>

PELMARK_BEGIN_NAMESPACE

namespace {

using Int128 = __int128;

FixNumber outcome(const FixNumber& value, bool success, bool* ok)
{
    if (ok)
        *ok = success;
    return success ? value : PaymentSums::failed();
}

bool fits64(Int128 v)
{
    return v >= Int128(std::numeric_limits<qint64>::min()) && v <= Int128(std::numeric_limits<qint64>::max());
}

}  // namespace

bool PayPack::oneCurrency() const
{
    for (const Payment& payment : m_payments) {
        if (payment.currencyId() != m_payments.first().currencyId())
            return false;
    }
    return true;
}

FixNumber PayPack::paymentsSum(FixNumber (Payment::*amount)() const, bool* ok) const
{
    if (m_payments.isEmpty())
        return outcome(FixNumber(), true, ok);
    if (!oneCurrency())
        return outcome(FixNumber(), false, ok);
    // From a zero without a scale, so that every amount goes through the checked sum.
    bool added = true;
    FixNumber total(0, qint64(0));
    for (int i = 0; i < m_payments.size() && added; ++i)
        total = PaymentSums::plus(total, (m_payments.at(i).*amount)(), added);
    return outcome(total, added, ok);
}

FixNumber PayPack::summ(bool* ok) const
{
    return paymentsSum(&Payment::summ, ok);
}

FixNumber PayPack::comission(bool* ok) const
{
    return paymentsSum(&Payment::comission, ok);
}

FixNumber PayPack::totalSumm(bool* ok) const
{
    bool done = true;
    const FixNumber payments = summ(&done);
    const FixNumber commissions = done ? comission(&done) : FixNumber();
    const FixNumber total = done ? PaymentSums::plus(payments, commissions, done) : FixNumber();
    return outcome(total, done, ok);
}

FixNumber PayPack::inputSumm(bool* ok) const
{
    bool done = true;
    const FixNumber payments = summ(&done);
    FixNumber input(payments.multiplier(), qint64(0));
    for (int i = 0; i < m_payOperations.size() && done; ++i) {
        // An operation without a scale adds nothing; a start without a scale takes the
        // operation's.
        const FixNumber operation = m_payOperations.at(i).summ();
        if (operation.multiplier() != 0)
            input = PaymentSums::plus(input, operation, done);
    }
    return outcome(input, done, ok);
}

FixNumber PayPack::odd(bool* ok) const
{
    bool done = true;
    const FixNumber input = inputSumm(&done);
    const FixNumber total = done ? totalSumm(&done) : FixNumber();
    FixNumber change = done ? PaymentSums::minus(input, total, done) : FixNumber();
    if (done && m_billCoinCommission.multiplier() != 0 && m_billCoinCommission.value() > 0) {
        if (change.multiplier() == 0)
            change = FixNumber(m_billCoinCommission.multiplier(), qint64(0));
        change = PaymentSums::minus(change, m_billCoinCommission, done);
    }
    return outcome(change, done, ok);
}

bool PayPack::isInputEnough() const
{
    if (!isNull() || m_payments.isEmpty())
        return false;
    bool done = true;
    const FixNumber total = totalSumm(&done);
    const FixNumber input = done ? inputSumm(&done) : FixNumber();
    return done && total <= input;
}

bool PayPack::allPaymentsTakeOdd() const
{
    for (const Payment& payment : m_payments) {
        if (payment.pdSumType() != 4)
            return false;
    }
    return true;
}

bool PayPack::distributeOdd()
{
    if (!allPaymentsTakeOdd() || m_payments.isEmpty())
        return false;
    bool done = true;
    const FixNumber change = odd(&done);
    // A repeated call, on the paid sums as the last call left them, credits only the
    // change that came since.
    const FixNumber pending
        = done && creditedOddStands() ? PaymentSums::minus(change, m_creditedOdd, done) : change;
    if (!done)
        return false;
    if (pending.value() <= 0)
        return true;

    const qint64 count = m_payments.size();
    const qint64 share = pending.value() / count;
    const qint64 remainder = pending.value() - share * count;
    QVector<FixNumber> paid(m_payments.size());
    for (int i = 0; i < m_payments.size() && done; ++i)
        paid[i] = PaymentSums::plus(m_payments.at(i).pdSum(), FixNumber(pending.multiplier(), share), done);
    if (done)
        paid[0] = PaymentSums::plus(paid.at(0), FixNumber(pending.multiplier(), remainder), done);
    if (!done)
        return false;
    for (int i = 0; i < m_payments.size(); ++i)
        m_payments[i].setPdSum(paid.at(i), 4);
    m_creditedOdd = change;
    m_paidSumsAfterCredit = paid;
    return true;
}

bool PayPack::creditedOddStands() const
{
    if (m_paidSumsAfterCredit.size() != m_payments.size())
        return false;
    for (int i = 0; i < m_payments.size(); ++i) {
        const FixNumber paid = m_payments.at(i).pdSum();
        const FixNumber& left = m_paidSumsAfterCredit.at(i);
        if (paid.multiplier() != left.multiplier() || paid.value() != left.value())
            return false;
    }
    return true;
}

void PayPack::applyBillCoinCommission()
{
    const FixNumber charge = m_billCoinCommission;
    const int chargeMultiplier = charge.multiplier();
    if (charge.value() <= 0 || chargeMultiplier <= 0 || m_payments.isEmpty() || !oneCurrency())
        return;

    // Changes are made on a copy and kept only when every step succeeds.
    QList<Payment> payments = m_payments;
    QVector<int> byPaidSum;  // types 1 to 3
    QVector<int> cashless;  // type 0, then type 4
    QVector<int> takingChange;
    for (int i = 0; i < payments.size(); ++i) {
        const int type = payments.at(i).pdSumType();
        if (type >= 1 && type <= 3)
            byPaidSum.append(i);
        else if (type == 0)
            cashless.append(i);
        else if (type == 4)
            takingChange.append(i);
    }

    bool done = true;
    const auto addCommission = [&payments, &done](int index, const FixNumber& amount) {
        payments[index].setComission(PaymentSums::plus(payments.at(index).comission(), amount, done));
    };

    if (!byPaidSum.isEmpty()) {
        // The division remainder is charged to no one.
        const qint64 share = charge.value() / byPaidSum.size();
        for (int i = 0; i < byPaidSum.size() && done; ++i)
            addCommission(byPaidSum.at(i), FixNumber(chargeMultiplier, share));
        if (!done)
            return;
        m_payments = payments;
        m_billCoinCommission.setValue(0);
        return;
    }

    const QVector<int> order = cashless + takingChange;
    // The common multiplier of the charge and the sums that can give: every amount is
    // brought to it exactly, or nothing is charged.
    int common = chargeMultiplier;
    for (int index : order) {
        const int multiplier = payments.at(index).summ().multiplier();
        if (multiplier > 0 && multiplier > common)
            common = multiplier;
    }
    const auto factorOf = [common](int multiplier) -> qint64 {
        return multiplier > 0 && common % multiplier == 0 ? common / multiplier : 0;
    };
    if (factorOf(chargeMultiplier) == 0)
        return;
    Int128 total = 0;
    for (int index : order) {
        const FixNumber summ = payments.at(index).summ();
        if (summ.multiplier() == 0)
            continue;
        const qint64 factor = factorOf(summ.multiplier());
        if (factor == 0)
            return;
        total += Int128(summ.value()) * factor;
        if (!fits64(total))
            return;
    }
    if (total <= 0)
        return;
    const Int128 chargeAtCommon = Int128(charge.value()) * factorOf(chargeMultiplier);
    if (!fits64(chargeAtCommon))
        return;

    // Moves c minor units of the payment's own multiplier from its sum to its commission.
    Int128 rest = chargeAtCommon;
    const auto move = [&](int index, qint64 c) {
        const FixNumber summ = payments.at(index).summ();
        payments[index].setSumm(FixNumber(summ.multiplier(), summ.value() - c));
        addCommission(index, FixNumber(summ.multiplier(), c));
        rest -= Int128(c) * factorOf(summ.multiplier());
    };
    // The most of the rest that a payment of that multiplier can take, in its own units.
    const auto restIn = [&](int multiplier) -> qint64 {
        const Int128 units = rest / factorOf(multiplier);
        return units > Int128(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max()
                                                                  : qint64(units);
    };

    // In proportion to the sums.
    for (int i = 0; i < order.size() && rest > 0 && done; ++i) {
        const FixNumber summ = payments.at(order.at(i)).summ();
        if (summ.multiplier() == 0)
            continue;
        const Int128 proportional = Int128(summ.value()) * chargeAtCommon / total;
        const Int128 c = qMin(qMin(proportional, Int128(summ.value())), Int128(restIn(summ.multiplier())));
        move(order.at(i), c > 0 ? qint64(c) : 0);
    }
    if (!done)
        return;
    if (rest <= 0) {
        m_payments = payments;
        m_billCoinCommission.setValue(0);
        return;
    }
    // What truncation left, out of the sums in list order.
    for (int i = 0; i < order.size() && rest > 0 && done; ++i) {
        const FixNumber summ = payments.at(order.at(i)).summ();
        if (summ.multiplier() == 0)
            continue;
        move(order.at(i), qMax<qint64>(0, qMin(summ.value(), restIn(summ.multiplier()))));
    }
    // What exceeds the sums, on top as commission, in equal shares at the common
    // multiplier (the division remainder is charged to no one).
    const QVector<int>& onTop = !cashless.isEmpty() ? cashless : takingChange;
    const qint64 share = rest > 0 ? qint64(rest / onTop.size()) : 0;
    for (int i = 0; i < onTop.size() && done; ++i)
        addCommission(onTop.at(i), FixNumber(common, share));
    if (!done)
        return;
    m_payments = payments;
    m_billCoinCommission.setValue(0);
}

PELMARK_END_NAMESPACE
