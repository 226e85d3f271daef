#pragma once

#include <QChar>
#include <QMetaType>
#include <QString>
#include <QVariantMap>
#include <QtGlobal>

#include <type_traits>

// Fixed-point money number: an exact count of minor units (value) and the scale it is
// divided by (multiplier; 100 = two decimals). Every sum of the program is one of these.
//
// Multiplier 0 marks a number without a scale: it converts to a double and formats as its
// bare value, is written as an empty map, contributes nothing when added to or subtracted
// from a number with a scale, and takes over the other scale when a scaled number is
// added to it or subtracted from it in place.
//
// Overflow: nothing here wraps around.
//  - fromDouble / fromString / the constructors that call them refuse an amount whose
//    minor units do not fit in 64 bits: the value is left as it was and the call returns
//    false.
//  - added() / subtracted() / add() / subtract() report an overflowing result through
//    their bool result or *ok; the operators use the same rule, log a warning and keep
//    the left operand (operator+ and operator- return a copy of it, the in-place forms
//    leave it unchanged).
//  - fromVariantMap reads a text that is not a 64-bit integer (a multiplier: 32-bit) as 0.
//
// Comparison is exact across scales (cross multiplication in 128 bits), so 1.5 at
// multiplier 10 equals 1.50 at multiplier 100, and large amounts that differ by one minor
// unit never compare equal.
class FixNumber
{
public:
    FixNumber();
    explicit FixNumber(int multiplier);
    FixNumber(int multiplier, qint64 value);
    FixNumber(int multiplier, double amount);
    FixNumber(int multiplier, const QString& text);
    // Any other integer type for the value (FixNumber(100, 0) is not ambiguous).
    template <
        typename T,
        typename std::enable_if<std::is_integral<T>::value && !std::is_same<T, qint64>::value, int>::type = 0>
    FixNumber(int multiplier, T value)
        : FixNumber(multiplier, static_cast<qint64>(value))
    { }

    FixNumber(const FixNumber& other) = default;
    FixNumber(FixNumber&& other) noexcept = default;
    FixNumber& operator=(const FixNumber& other) = default;
    FixNumber& operator=(FixNumber&& other) noexcept = default;

    virtual ~FixNumber();

    // value / multiplier in floating point; the bare value for multiplier 0.
    virtual double toDouble() const;
    // The amount with the default locale's decimal point and no grouping.
    virtual QString toString() const;
    // The amount with the given decimal point and thousands separator (a null separator
    // joins the groups with nothing), e.g. "12 345.67".
    virtual QString toString(const QChar& decimalPoint, const QChar& groupSeparator) const;
    // Sets the value from an amount in major units, rounding the fraction of the minor
    // units by the class's rule. False (value kept) when the result does not fit in
    // 64 bits or the amount is not finite.
    virtual bool fromDouble(double amount);
    // Sets the value from a typed amount: digits, at most one "." or ",", digits (no sign,
    // no spaces, no grouping). Read exactly, without passing through a double; the
    // fraction beyond the minor units is rounded by the same rule as fromDouble (an
    // ExtFixNumber by its own mode). False (value kept) when the text is not such an
    // amount or its minor units do not fit in 64 bits.
    virtual bool fromString(const QString& text);
    // How often the multiplier divides by 10 while it is greater than 1 (100 -> 2, 50 -> 2).
    virtual int decimals() const;
    // Multiplier 1 for 0 decimals, 10^n otherwise; the value is not rescaled. Ignored
    // (false) for n < 0 and for n > 9, whose multiplier would not fit in 32 bits.
    virtual bool setDecimals(int n);

    int multiplier() const { return m_multiplier; }
    // Neither setter rescales or rounds.
    void setMultiplier(const int& multiplier) { m_multiplier = multiplier; }
    qint64 value() const { return m_value; }
    void setValue(const qint64& value) { m_value = value; }

    // {"rm": multiplier, "value": minor units}, both as decimal texts; empty for
    // multiplier 0.
    QVariantMap toVariantMap() const;
    // Overwrites both fields from "rm" and "value" (texts or numbers); a missing entry
    // gives 0. An entry that is present but not an integer (or a multiplier outside
    // 32 bits) gives 0, is logged, and makes the call return false.
    bool fromVariantMap(const QVariantMap& map);

    // Sum and difference; equal multipliers add the values, different ones are brought to
    // the larger multiplier (a multiplier-0 operand contributes nothing).
    FixNumber operator+(const FixNumber& other) const;
    FixNumber operator-(const FixNumber& other) const;
    // In place: a multiplier-0 right operand changes nothing; a multiplier-0 left operand
    // takes the right operand's multiplier and its value (negated for -=).
    FixNumber& operator+=(const FixNumber& other);
    FixNumber& operator-=(const FixNumber& other);

    // Checked forms of operator+ and operator-: on overflow *ok is false and the left
    // operand is returned unchanged.
    FixNumber added(const FixNumber& other, bool* ok = nullptr) const;
    FixNumber subtracted(const FixNumber& other, bool* ok = nullptr) const;
    // Checked forms of operator+= and operator-=: false (number unchanged) on overflow.
    bool add(const FixNumber& other);
    bool subtract(const FixNumber& other);

    bool operator==(const FixNumber& other) const;
    bool operator!=(const FixNumber& other) const;
    bool operator<(const FixNumber& other) const;
    bool operator>(const FixNumber& other) const;
    bool operator<=(const FixNumber& other) const;
    bool operator>=(const FixNumber& other) const;

protected:
    // The rounding mode that fromString applies to the digits beyond the minor units
    // (the mode of ExtFixNumber; 1 for FixNumber).
    virtual int textRoundingMode() const;

    // Rounding of minor units: firstDigit is the first fractional digit of the product
    // multiplier x amount and twoDigits the first two as one number, both with the sign of
    // the product. Modes: 0 half to even second digit, 1 half to odd second digit,
    // 2 half up, 3 up from any first digit, other values truncate.
    static bool roundsUp(int mode, int firstDigit, int twoDigits);
    // fromDouble with the given rounding mode.
    bool setFromDouble(double amount, int mode);
    // fromString with the given rounding mode.
    bool setFromString(const QString& text, int mode);

private:
    // The multiplier and value of this +/- other by the rules of operator+ / operator-;
    // false on overflow.
    bool combine(const FixNumber& other, bool subtract, qint32& multiplier, qint64& value) const;
    // Same for the in-place forms.
    bool combineInPlace(const FixNumber& other, bool subtract, qint32& multiplier, qint64& value) const;
    // -1, 0, 1 comparing the exact amounts.
    int compare(const FixNumber& other) const;

    qint32 m_multiplier = 100;
    qint64 m_value = 0;
};

Q_DECLARE_METATYPE(FixNumber)
