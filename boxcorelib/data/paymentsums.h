#pragma once

// Checked money arithmetic of the payment data model. Amounts of different multipliers
// are added by FixNumber arithmetic (brought to the larger multiplier) only when that is
// exact: both multipliers positive and the larger a multiple of the smaller, or one of
// them 0 (an amount without a scale contributes nothing). Equal multipliers add their
// values. Anything else (a negative multiplier among them), and a result beyond 64 bits,
// fails.

#include "fixnumber.h"
#include "pelmarknamespace.h"

PELMARK_BEGIN_NAMESPACE

namespace PaymentSums {

// a + b and a - b by the rules of FixNumber's operators; on failure ok becomes false and
// the result is a zero amount with multiplier 0.
FixNumber plus(const FixNumber& a, const FixNumber& b, bool& ok);
FixNumber minus(const FixNumber& a, const FixNumber& b, bool& ok);
// Whether an amount of one multiplier can be brought exactly to the other's.
bool compatible(int a, int b);
// The result of a failed sum: zero with multiplier 0.
inline FixNumber failed()
{
    return FixNumber(0, qint64(0));
}

}  // namespace PaymentSums

PELMARK_END_NAMESPACE
