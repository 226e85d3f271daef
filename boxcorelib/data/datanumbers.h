#pragma once

// Numbers of the commission data's map forms, read from outside (server JSON, stored
// texts). Qt 5's JSON hands every number over as a double, and QVariant's own integer
// conversions of a double that does not fit are undefined; these readers never are. Ids
// are read by PaymentJsonValues::id.

#include "fixnumber.h"
#include "pelmarknamespace.h"

#include <QLatin1String>
#include <QVariant>

PELMARK_BEGIN_NAMESPACE

namespace DataNumbers {

// A 32-bit integer: a number within 32 bits (rounded as QVariant::toInt rounds), or a
// decimal text within 32 bits; 0 for anything else.
int toInt(const QVariant& value);
// A bit set: the low 32 bits of a whole number within 64 bits or of its decimal text
// (-1 reads as 0xffffffff; read as PaymentJsonValues::id reads); 0 for anything else.
quint32 toBits(const QVariant& value);

// An amount in major units (the value as a double; a value that does not convert gives
// 0) as minor units at the multiplier, rounded by FixNumber::fromDouble. An amount that is
// not finite or whose minor units do not fit in 64 bits is refused: one log line naming
// the key, false, and the amount is left as it was.
bool toAmount(const QVariant& value, int multiplier, QLatin1String key, FixNumber& amount);

}  // namespace DataNumbers

PELMARK_END_NAMESPACE
