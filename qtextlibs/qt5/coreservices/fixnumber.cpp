/*
 * Keeps an amount as a 64-bit count of minor units over a multiplier, and parses, formats,
 * compares and adds such amounts. Doubles and texts are scaled by the multiplier already stored
 * and their leftover fraction goes through one shared rounding rule, so the multiplier has to be
 * set before an amount is read. Sums are worked out in combine, which the in-place forms reach
 * through their own handling of multiplier 0, and the ordering operators rest on compare. Sums and
 * parsed texts are computed in 128 bits and narrowed only after a range check, so a failure leaves
 * the stored value as it was.
 */
#include "fixnumber.h"

#include <QDebug>
#include <QLocale>
#include <QStringList>
#include <QVector>

#include <cmath>
#include <limits>

namespace {

using Int128 = __int128;

constexpr qint64 kMax64 = std::numeric_limits<qint64>::max();
constexpr qint64 kMin64 = std::numeric_limits<qint64>::min();

bool fits64(Int128 v)
{
    return v >= static_cast<Int128>(kMin64) && v <= static_cast<Int128>(kMax64);
}

// The amount of a number as a fraction with a positive denominator.
struct Ratio
{
    Int128 numerator;
    Int128 denominator;
};

// A negative multiplier moves its sign to the numerator (250 at -100 becomes -250/100), because
// compare multiplies by the denominators and a negative one would reverse the order. Negation
// happens in 128 bits since -kMin64 has no 64-bit form. Multiplier 0 counts as a denominator of 1,
// so 5 at multiplier 0 equals 500 at 100.
Ratio ratioOf(qint32 multiplier, qint64 value)
{
    if (multiplier == 0)
        return {value, 1};
    if (multiplier < 0)
        return {-static_cast<Int128>(value), -static_cast<Int128>(multiplier)};
    return {value, multiplier};
}

QString describe(const FixNumber& n)
{
    return QStringLiteral("%1/%2").arg(n.value()).arg(n.multiplier());
}

// Registered under the name the signals of the session context use.
[[maybe_unused]] const int s_fixNumberMetaType = qRegisterMetaType<FixNumber>("FixNumber");

}  // namespace

FixNumber::FixNumber() = default;

FixNumber::FixNumber(int multiplier)
    : m_multiplier(multiplier)
{ }

FixNumber::FixNumber(int multiplier, qint64 value)
    : m_multiplier(multiplier)
    , m_value(value)
{ }

FixNumber::FixNumber(int multiplier, double amount)
    : m_multiplier(multiplier)
{
    // The result is dropped: a refused amount leaves the value at its initial 0.
    setFromDouble(amount, 1);
}

FixNumber::FixNumber(int multiplier, const QString& text)
    : m_multiplier(multiplier)
{
    // The mode is a plain 1 because a virtual call made here would reach FixNumber's own
    // textRoundingMode even while a derived object is being built.
    setFromString(text, 1);
}

FixNumber::~FixNumber() = default;

double FixNumber::toDouble() const
{
    if (m_multiplier == 0)
        return static_cast<double>(m_value);
    return static_cast<double>(m_value) / static_cast<double>(m_multiplier);
}

QString FixNumber::toString() const
{
    return toString(QLocale().decimalPoint(), QChar());
}

QString FixNumber::toString(const QChar& decimalPoint, const QChar& groupSeparator) const
{
    if (m_multiplier == 0 || m_multiplier == 1)
        return QString::number(m_value);

    // The sign is that of the amount; a negative multiplier (never used in practice)
    // is read through its absolute value.
    const quint64 scale = m_multiplier < 0 ? static_cast<quint64>(-static_cast<qint64>(m_multiplier))
                                           : static_cast<quint64>(m_multiplier);
    // Kept apart from the digits because the whole part can be 0: -5 at multiplier 100 has to give
    // -0.05.
    const bool negative = m_value != 0 && ((m_value < 0) != (m_multiplier < 0));
    // Unsigned subtraction yields the magnitude of kMin64 as well, where negating the signed value
    // would overflow.
    const quint64 a = m_value < 0 ? static_cast<quint64>(0) - static_cast<quint64>(m_value)
                                  : static_cast<quint64>(m_value);
    const quint64 fraction = a % scale;
    quint64 whole = a / scale;

    QStringList groups;
    // Cuts off three digits at a time from the right, padded so that inner zeros survive. For
    // 1234567 at 100, whole is 12345: the loop prepends 345, then 12 is added in front, and the
    // fraction is 67.
    while (whole > 999) {
        groups.prepend(QStringLiteral("%1").arg(whole % 1000, 3, 10, QLatin1Char('0')));
        whole /= 1000;
    }
    groups.prepend(QString::number(whole));
    const QString joined = groups.join(groupSeparator.isNull() ? QString() : QString(groupSeparator));

    return QStringLiteral("%1%2%3%4")
        .arg(negative ? QStringLiteral("-") : QString(), joined, QString(decimalPoint),
             QStringLiteral("%1").arg(fraction, decimals(), 10, QLatin1Char('0')));
}

bool FixNumber::fromDouble(double amount)
{
    // Uses mode 1 directly, so an override of textRoundingMode affects fromString but not this
    // call.
    return setFromDouble(amount, 1);
}

bool FixNumber::fromString(const QString& text)
{
    return setFromString(text, textRoundingMode());
}

int FixNumber::decimals() const
{
    int count = 0;
    // Multipliers of 1 or less, including 0 and negative ones, give 0.
    for (qint32 m = m_multiplier; m > 1; m /= 10)
        ++count;
    return count;
}

bool FixNumber::setDecimals(int n)
{
    if (n < 0)
        return false;
    // 10^9 is the largest power of ten that a qint32 holds.
    if (n > 9) {
        qWarning().noquote() << QStringLiteral("FixNumber: %1 decimals do not fit a 32-bit multiplier; "
                                               "the multiplier stays %2")
                                    .arg(n)
                                    .arg(m_multiplier);
        return false;
    }
    qint32 m = 1;
    for (int i = 0; i < n; ++i)
        m *= 10;
    // The amount changes with the scale: 250 is 2.50 at multiplier 100 but 0.250 at 1000.
    m_multiplier = m;
    return true;
}

QVariantMap FixNumber::toVariantMap() const
{
    QVariantMap map;
    // The value is left out too, so fromVariantMap reads this map back as value 0 at multiplier 0.
    if (m_multiplier == 0)
        return map;
    map.insert(QStringLiteral("rm"), QString::number(m_multiplier));
    map.insert(QStringLiteral("value"), QString::number(m_value));
    return map;
}

bool FixNumber::fromVariantMap(const QVariantMap& map)
{
    bool allRead = true;
    // A missing key returns 0 without clearing allRead; only an entry that is present but
    // unreadable counts as a failure.
    auto read = [&](const QString& key) -> qint64 {
        const auto it = map.constFind(key);
        if (it == map.constEnd())
            return 0;
        const QString text = it.value().toString();
        bool ok = false;
        const qint64 n = text.toLongLong(&ok, 10);
        if (!ok) {
            qWarning().noquote() << QStringLiteral("FixNumber: map entry \"%1\" is not a 64-bit integer "
                                                   "(\"%2\"); read as 0")
                                        .arg(key, text.left(64));
            allRead = false;
            return 0;
        }
        return n;
    };

    const qint64 multiplier = read(QStringLiteral("rm"));
    const qint64 value = read(QStringLiteral("value"));
    // The multiplier is read as 64 bits so that this test sees the full number; narrowed first,
    // 4294967396 would pass as 100.
    if (multiplier < std::numeric_limits<qint32>::min() || multiplier > std::numeric_limits<qint32>::max()) {
        qWarning().noquote()
            << QStringLiteral("FixNumber: map multiplier %1 does not fit 32 bits; read as 0").arg(multiplier);
        allRead = false;
        m_multiplier = 0;
    } else {
        m_multiplier = static_cast<qint32>(multiplier);
    }
    // Stored even when the multiplier was rejected, so a false result does not mean that the
    // number is unchanged.
    m_value = value;
    return allRead;
}

FixNumber FixNumber::operator+(const FixNumber& other) const
{
    bool ok = true;
    const FixNumber result = added(other, &ok);
    if (!ok)
        qWarning().noquote() << QStringLiteral(
                                    "FixNumber: %1 + %2 overflows 64 bits; the left operand is kept")
                                    .arg(describe(*this), describe(other));
    return result;
}

FixNumber FixNumber::operator-(const FixNumber& other) const
{
    bool ok = true;
    const FixNumber result = subtracted(other, &ok);
    if (!ok)
        qWarning().noquote() << QStringLiteral(
                                    "FixNumber: %1 - %2 overflows 64 bits; the left operand is kept")
                                    .arg(describe(*this), describe(other));
    return result;
}

FixNumber& FixNumber::operator+=(const FixNumber& other)
{
    // A failed add has changed nothing, so the warning still shows the original left operand.
    if (!add(other))
        qWarning().noquote() << QStringLiteral("FixNumber: %1 += %2 overflows 64 bits; the number is kept")
                                    .arg(describe(*this), describe(other));
    return *this;
}

FixNumber& FixNumber::operator-=(const FixNumber& other)
{
    if (!subtract(other))
        qWarning().noquote() << QStringLiteral("FixNumber: %1 -= %2 overflows 64 bits; the number is kept")
                                    .arg(describe(*this), describe(other));
    return *this;
}

FixNumber FixNumber::added(const FixNumber& other, bool* ok) const
{
    FixNumber result(*this);
    // combine reads this object and writes to the copy only on success.
    const bool done = combine(other, false, result.m_multiplier, result.m_value);
    if (ok)
        *ok = done;
    return done ? result : FixNumber(*this);
}

FixNumber FixNumber::subtracted(const FixNumber& other, bool* ok) const
{
    FixNumber result(*this);
    const bool done = combine(other, true, result.m_multiplier, result.m_value);
    if (ok)
        *ok = done;
    return done ? result : FixNumber(*this);
}

bool FixNumber::add(const FixNumber& other)
{
    qint32 m = 0;
    qint64 v = 0;
    if (!combineInPlace(other, false, m, v))
        return false;
    // Both fields are assigned together after success, so the number cannot end up with a new
    // scale and an old value.
    m_multiplier = m;
    m_value = v;
    return true;
}

bool FixNumber::subtract(const FixNumber& other)
{
    qint32 m = 0;
    qint64 v = 0;
    if (!combineInPlace(other, true, m, v))
        return false;
    m_multiplier = m;
    m_value = v;
    return true;
}

bool FixNumber::operator==(const FixNumber& other) const
{
    // Shortcut for identical fields; compare then finds equality across scales, such as 15 at 10
    // and 150 at 100.
    if (m_multiplier == other.m_multiplier && m_value == other.m_value)
        return true;
    return compare(other) == 0;
}

bool FixNumber::operator!=(const FixNumber& other) const
{
    return !(*this == other);
}

bool FixNumber::operator<(const FixNumber& other) const
{
    return compare(other) < 0;
}

bool FixNumber::operator>(const FixNumber& other) const
{
    return compare(other) > 0;
}

bool FixNumber::operator<=(const FixNumber& other) const
{
    return compare(other) <= 0;
}

bool FixNumber::operator>=(const FixNumber& other) const
{
    return compare(other) >= 0;
}

int FixNumber::textRoundingMode() const
{
    return 1;
}

// Each mode needs a positive first digit, so a negative product stays truncated toward zero. In
// modes 0 and 1 a first digit of 5 is decided by the parity of twoDigits: 50 rounds up in mode 0
// only, 51 in mode 1 only.
bool FixNumber::roundsUp(int mode, int firstDigit, int twoDigits)
{
    switch (mode) {
    case 0:
        return firstDigit > 5 || (firstDigit == 5 && twoDigits % 2 == 0);
    case 1:
        return firstDigit > 5 || (firstDigit == 5 && twoDigits % 2 == 1);
    case 2:
        return firstDigit >= 5;
    case 3:
        return firstDigit >= 1;
    default:
        return false;
    }
}

bool FixNumber::setFromDouble(double amount, int mode)
{
    // 64 significant bits, so that a double times a multiplier such as 100 is exact.
    const long double product = static_cast<long double>(m_multiplier) * amount;
    // Must come before the cast, which is undefined for infinity and NaN.
    if (!std::isfinite(product))
        return false;
    constexpr long double limit = 9223372036854775808.0L;  // 2^63
    // The bounds differ because -2^63 is a valid qint64 while 2^63 is not.
    if (product >= limit || product < -limit)
        return false;
    // The cast truncates toward zero, so the fraction keeps the sign of the product. For 0.125 at
    // 100 the product is 12.5: n is 12 and the digits are 5 and 50, so mode 1 keeps 12 and mode 2
    // gives 13.
    qint64 n = static_cast<qint64>(product);
    const long double fraction = product - static_cast<long double>(n);
    const int firstDigit = static_cast<int>(fraction * 10);
    const int twoDigits = static_cast<int>(fraction * 100);
    if (roundsUp(mode, firstDigit, twoDigits)) {
        if (n == kMax64)
            return false;
        ++n;
    }
    m_value = n;
    return true;
}

bool FixNumber::setFromString(const QString& text, int mode)
{
    // Digits, at most one decimal separator ("." or ","), digits.
    const int length = text.size();
    int pos = 0;
    // Only ASCII digits are accepted, which the later subtraction of '0' relies on.
    while (pos < length && text.at(pos) >= QLatin1Char('0') && text.at(pos) <= QLatin1Char('9'))
        ++pos;
    const int wholeEnd = pos;
    // A whole part is required, so ".5" is refused, while "5." passes with an empty fraction.
    if (wholeEnd == 0)
        return false;
    int fractionStart = pos;
    if (pos < length && (text.at(pos) == QLatin1Char('.') || text.at(pos) == QLatin1Char(','))) {
        ++pos;
        fractionStart = pos;
        while (pos < length && text.at(pos) >= QLatin1Char('0') && text.at(pos) <= QLatin1Char('9'))
            ++pos;
    }
    if (pos != length)
        return false;

    const Int128 scale
        = m_multiplier < 0 ? -static_cast<Int128>(m_multiplier) : static_cast<Int128>(m_multiplier);

    // Whole part times the scale; stops as soon as it leaves the 64-bit range. Without a
    // scale every amount is 0 minor units, however long its text.
    Int128 whole = 0;
    // The limit is 2^63, one above kMax64, because a negative multiplier may turn it into kMin64;
    // fits64 makes the final decision. Checking whole before the product keeps the product below
    // 2^95, well inside 128 bits.
    for (int i = 0; scale != 0 && i < wholeEnd; ++i) {
        whole = whole * 10 + (text.at(i).unicode() - '0');
        if (whole > static_cast<Int128>(kMax64) + 1 || whole * scale > static_cast<Int128>(kMax64) + 1)
            return false;
    }
    Int128 minor = whole * scale;

    // The fraction times the scale, digit by digit from the right: what carries out of the
    // leftmost digit is the whole count of minor units it adds, the digits that remain are
    // the fraction of a minor unit.
    const int fractionLength = length - fractionStart;
    QVector<int> digits(fractionLength);
    for (int i = 0; i < fractionLength; ++i)
        digits[i] = text.at(fractionStart + i).unicode() - '0';
    Int128 carry = 0;
    // For "1.235" at 100 the digits 2, 3, 5 give 500, 350 and 235 from the right, leaving 5, 0, 0
    // with a carry of 23. Added to the whole part's 100 this makes 123 minor units and a remaining
    // fraction of .500. The carry stays below the scale, so long fractions cannot overflow.
    for (int i = fractionLength - 1; i >= 0; --i) {
        const Int128 current = digits[i] * scale + carry;
        digits[i] = static_cast<int>(current % 10);
        carry = current / 10;
    }
    minor += carry;
    int firstDigit = fractionLength > 0 ? digits[0] : 0;
    int twoDigits = firstDigit * 10 + (fractionLength > 1 ? digits[1] : 0);

    // Gives the digits the sign of the product, as roundsUp expects and setFromDouble gets from
    // its truncating cast.
    if (m_multiplier < 0) {
        minor = -minor;
        firstDigit = -firstDigit;
        twoDigits = -twoDigits;
    }
    if (roundsUp(mode, firstDigit, twoDigits))
        minor += 1;
    // Has to follow the rounding, which can push kMax64 over the limit.
    if (!fits64(minor))
        return false;
    m_value = static_cast<qint64>(minor);
    return true;
}

bool FixNumber::combine(const FixNumber& other, bool subtract, qint32& multiplier, qint64& value) const
{
    Int128 result = 0;
    qint32 m = m_multiplier;
    // Also covers two numbers at multiplier 0, whose bare values are added.
    if (m_multiplier == other.m_multiplier) {
        result = subtract ? static_cast<Int128>(m_value) - other.m_value
                          : static_cast<Int128>(m_value) + other.m_value;
    } else {
        m = qMax(m_multiplier, other.m_multiplier);
        // The factor raises an operand to the larger scale: 15 at 10 plus 150 at 100 becomes 150 +
        // 150, or 300 at 100. Factor 0 avoids dividing by a zero multiplier and drops that
        // operand's value.
        const Int128 factorA = m_multiplier != 0 ? m / m_multiplier : 0;
        const Int128 factorB = other.m_multiplier != 0 ? m / other.m_multiplier : 0;
        const Int128 a = factorA * m_value;
        const Int128 b = factorB * other.m_value;
        result = subtract ? a - b : a + b;
    }
    if (!fits64(result))
        return false;
    multiplier = m;
    value = static_cast<qint64>(result);
    return true;
}

bool FixNumber::combineInPlace(const FixNumber& other, bool subtract, qint32& multiplier, qint64& value) const
{
    // Tested first, so when both multipliers are 0 the left number stays as it is, unlike in
    // combine.
    if (other.m_multiplier == 0) {
        multiplier = m_multiplier;
        value = m_value;
        return true;
    }
    if (m_multiplier == 0) {
        // The negation below would overflow for kMin64.
        if (subtract && other.m_value == kMin64)
            return false;
        multiplier = other.m_multiplier;
        value = subtract ? -other.m_value : other.m_value;
        return true;
    }
    return combine(other, subtract, multiplier, value);
}

// Cross multiplication keeps the order because ratioOf returns positive denominators. Numerators
// reach at most 2^63 and denominators 2^31 in magnitude, so the products fit in 128 bits.
int FixNumber::compare(const FixNumber& other) const
{
    const Ratio a = ratioOf(m_multiplier, m_value);
    const Ratio b = ratioOf(other.m_multiplier, other.m_value);
    const Int128 left = a.numerator * b.denominator;
    const Int128 right = b.numerator * a.denominator;
    return left < right ? -1 : (left > right ? 1 : 0);
}
