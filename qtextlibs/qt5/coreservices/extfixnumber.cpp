/*
 * Keeps a rounding mode beside the base number and passes it to the base's conversions from double
 * and from text. The operators leave the arithmetic to FixNumber and wrap its plain result again
 * with this object's mode.
 */
#include "extfixnumber.h"

ExtFixNumber::ExtFixNumber() = default;

ExtFixNumber::ExtFixNumber(int multiplier, int roundingMode)
    : FixNumber(multiplier)
    , m_roundingMode(roundingMode)
{ }

ExtFixNumber::ExtFixNumber(int multiplier, qint64 value, int roundingMode)
    : FixNumber(multiplier, value)
    , m_roundingMode(roundingMode)
{ }

ExtFixNumber::ExtFixNumber(int multiplier, double amount, int roundingMode)
    : FixNumber(multiplier)
    , m_roundingMode(roundingMode)
{
    setFromDouble(amount, m_roundingMode);
}

ExtFixNumber::ExtFixNumber(int multiplier, const QString& text, int roundingMode)
    : FixNumber(multiplier)
    , m_roundingMode(roundingMode)
{
    // Done in the body because m_roundingMode is set by then; a virtual call made inside the base
    // constructor would not reach this class's textRoundingMode().
    setFromString(text, m_roundingMode);
}

ExtFixNumber::ExtFixNumber(const FixNumber& number, int roundingMode)
    : FixNumber(number)
    , m_roundingMode(roundingMode)
{ }

ExtFixNumber::~ExtFixNumber() = default;

bool ExtFixNumber::fromDouble(double amount)
{
    return setFromDouble(amount, m_roundingMode);
}

int ExtFixNumber::textRoundingMode() const
{
    return m_roundingMode;
}

ExtFixNumber ExtFixNumber::operator+(const FixNumber& other) const
{
    return ExtFixNumber(FixNumber::operator+(other), m_roundingMode);
}

ExtFixNumber ExtFixNumber::operator-(const FixNumber& other) const
{
    return ExtFixNumber(FixNumber::operator-(other), m_roundingMode);
}

ExtFixNumber& ExtFixNumber::operator+=(const FixNumber& other)
{
    // Only the base part is updated, so m_roundingMode stays as it was.
    FixNumber::operator+=(other);
    return *this;
}

ExtFixNumber& ExtFixNumber::operator-=(const FixNumber& other)
{
    FixNumber::operator-=(other);
    return *this;
}
