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
// 0) as minor units at the multiplier: its magnitude rounded by FixNumber::fromDouble, its
// sign kept. The map forms write an amount as FixNumber::toDouble, and that double reads
// back as the same minor units; an amount for which it would not (not finite, beyond 2^53
// minor units, where a double no longer holds every whole number) is refused: one log line
// naming the key, false, and the amount is left as it was.
bool toAmount(const QVariant& value, int multiplier, QLatin1String key, FixNumber& amount);
// A coin's or bill's value: toAmount, and a negative one is refused the same way.
bool toDenomination(const QVariant& value, int multiplier, QLatin1String key, FixNumber& amount);

}  // namespace DataNumbers

PELMARK_END_NAMESPACE
