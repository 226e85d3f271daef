#pragma once

#include "fixnumber.h"

// A FixNumber with a rounding mode of its own, used whenever it converts a double or reads
// a typed amount. Modes (the first fractional digit of the minor units decides, the second
// breaks the tie at 5):
//   0  up when the first digit is above 5, or 5 with an even second digit
//   1  up when the first digit is above 5, or 5 with an odd second digit (FixNumber's rule)
//   2  up when the first digit is 5 or more
//   3  up when the first digit is 1 or more
//   any other value: truncation toward zero
// Negative amounts are always truncated toward zero. Arithmetic and comparison follow
// FixNumber (including its overflow refusal) and ignore the right operand's mode; results
// keep the left operand's mode.
class ExtFixNumber : public FixNumber
{
public:
    ExtFixNumber();
    ExtFixNumber(int multiplier, int roundingMode);
    ExtFixNumber(int multiplier, qint64 value, int roundingMode);
    ExtFixNumber(int multiplier, double amount, int roundingMode);
    ExtFixNumber(int multiplier, const QString& text, int roundingMode);
    // Any other integer type for the value (ExtFixNumber(100, 0, 2) is not ambiguous).
    template <
        typename T,
        typename std::enable_if<std::is_integral<T>::value && !std::is_same<T, qint64>::value, int>::type = 0>
    ExtFixNumber(int multiplier, T value, int roundingMode)
        : ExtFixNumber(multiplier, static_cast<qint64>(value), roundingMode)
    { }
    // An amount without a mode would silently be taken as (multiplier, mode).
    ExtFixNumber(int multiplier, double amount) = delete;

    ExtFixNumber(const ExtFixNumber& other) = default;
    ExtFixNumber(ExtFixNumber&& other) noexcept = default;
    ExtFixNumber& operator=(const ExtFixNumber& other) = default;
    ExtFixNumber& operator=(ExtFixNumber&& other) noexcept = default;

    ~ExtFixNumber() override;

    // Rounds by this number's mode.
    bool fromDouble(double amount) override;

    int roundingMode() const { return m_roundingMode; }
    void setRoundingMode(const int& roundingMode) { m_roundingMode = roundingMode; }

    ExtFixNumber operator+(const FixNumber& other) const;
    ExtFixNumber operator-(const FixNumber& other) const;
    ExtFixNumber& operator+=(const FixNumber& other);
    ExtFixNumber& operator-=(const FixNumber& other);

protected:
    int textRoundingMode() const override;

private:
    ExtFixNumber(const FixNumber& number, int roundingMode);

    qint32 m_roundingMode = 1;
};
