#include "paymentsums.h"

PELMARK_BEGIN_NAMESPACE

bool PaymentSums::compatible(int a, int b)
{
    // A negative multiplier is no scale at all; next to an amount without one FixNumber
    // would even drop both amounts.
    if (a < 0 || b < 0)
        return false;
    if (a == b || a == 0 || b == 0)
        return true;
    return a > b ? a % b == 0 : b % a == 0;
}

namespace {

FixNumber combined(const FixNumber& a, const FixNumber& b, bool subtract, bool& ok)
{
    if (!PaymentSums::compatible(a.multiplier(), b.multiplier())) {
        ok = false;
        return PaymentSums::failed();
    }
    bool done = false;
    const FixNumber result = subtract ? a.subtracted(b, &done) : a.added(b, &done);
    if (!done) {
        ok = false;
        return PaymentSums::failed();
    }
    return result;
}

}  // namespace

FixNumber PaymentSums::plus(const FixNumber& a, const FixNumber& b, bool& ok)
{
    return combined(a, b, false, ok);
}

FixNumber PaymentSums::minus(const FixNumber& a, const FixNumber& b, bool& ok)
{
    return combined(a, b, true, ok);
}

PELMARK_END_NAMESPACE
