/*
 * Converts loosely typed form values to the type a caller needs, answering zero, false or an empty
 * value where nothing fits. The two integer readers share clampedRound(), which asks numberOf()
 * for either an exact whole number or a finite double and then limits it to the target range. The
 * other readers decide by the stored type of the variant. No state is kept, so calls may come in
 * any order.
 */
#include "formvalues.h"

#include <QWidget>

#include <cmath>
#include <limits>

PELMARK_BEGIN_NAMESPACE

namespace FormValues {

namespace {

// The number a value stands for, as a double; false when it stands for none.
bool numberOf(const QVariant& value, double* number, qint64* whole, bool* isWhole)
{
    *isWhole = false;
    // Whole numbers go to *whole and leave *number untouched; fractions do the reverse, so a
    // caller must look at *isWhole first. The split keeps 64-bit values exact: 9007199254740993
    // would lose its last digit as a double.
    switch (value.userType()) {
    case QMetaType::Bool:
        *whole = value.toBool() ? 1 : 0;
        *isWhole = true;
        return true;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Long:
        *whole = value.toLongLong();
        *isWhole = true;
        return true;
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::ULong: {
        // Capped before the cast, which would otherwise turn the largest unsigned value into -1.
        const qulonglong u = value.toULongLong();
        *whole = u > qulonglong(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max()
                                                                    : qint64(u);
        *isWhole = true;
        return true;
    }
    case QMetaType::Double:
    case QMetaType::Float:
        *number = value.toDouble();
        return std::isfinite(*number);
    case QMetaType::QString: {
        const QString text = value.toString().trimmed();
        bool ok = false;
        *whole = text.toLongLong(&ok);
        // Text is tried as an integer first: " 42 " gives a whole 42, "2.5" fails here and is read
        // as a double, and "abc" fails both and counts as no number.
        if (ok) {
            *isWhole = true;
            return true;
        }
        *number = text.toDouble(&ok);
        return ok && std::isfinite(*number);
    }
    default:
        return false;
    }
}

template <typename T>
T clampedRound(const QVariant& value)
{
    double number = 0;
    qint64 whole = 0;
    bool isWhole = false;
    if (!numberOf(value, &number, &whole, &isWhole))
        return 0;
    constexpr T lowest = std::numeric_limits<T>::min();
    constexpr T highest = std::numeric_limits<T>::max();
    // The comparison runs in qint64 and the cast comes after it, so 3000000000 read as int gives
    // 2147483647 instead of wrapping.
    if (isWhole)
        return whole < qint64(lowest) ? lowest : whole > qint64(highest) ? highest : T(whole);
    // Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
    const double rounded = std::round(number);
    // The bounds as doubles: the upper one of qint64 rounds up to 2^63, so compare with >=.
    if (rounded <= double(lowest))
        return lowest;
    if (rounded >= double(highest))
        return highest;
    return T(rounded);
}

}  // namespace

int toInt(const QVariant& value)
{
    return clampedRound<int>(value);
}

qint64 toInt64(const QVariant& value)
{
    return clampedRound<qint64>(value);
}

bool toBool(const QVariant& value)
{
    switch (value.userType()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        // NaN compares unequal to 0 and would read as true without the finite test.
        return std::isfinite(number) ? number != 0 : false;
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantList:
    case QMetaType::QVariantHash:
    case QMetaType::QStringList:
        return false;
    default:
        // For text, QVariant takes an empty string, "0" and "false" as false and other text as
        // true.
        return value.toBool();
    }
}

QString toString(const QVariant& value)
{
    switch (value.userType()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QVariantMap:
    case QMetaType::QVariantList:
    case QMetaType::QVariantHash:
    // Listed by name because QVariant would turn a string list with one entry into that entry's
    // text.
    case QMetaType::QStringList:
        return QString();
    default:
        return value.toString();
    }
}

QVariantMap toMap(const QVariant& value)
{
    return value.userType() == QMetaType::QVariantMap ? value.toMap() : QVariantMap();
}

QVariantList toList(const QVariant& value)
{
    switch (value.userType()) {
    case QMetaType::QVariantList:
    // A string list is accepted too and becomes a list of string variants.
    case QMetaType::QStringList:
        return value.toList();
    default:
        return QVariantList();
    }
}

int toPixels(double value)
{
    // The range tests must precede the cast, since converting a double outside the range of int is
    // undefined. Within it, 12.9 gives 12 and -12.9 gives -12.
    if (!std::isfinite(value))
        return 0;
    const double limit = QWIDGETSIZE_MAX;
    if (value >= limit)
        return QWIDGETSIZE_MAX;
    if (value <= -limit)
        return -QWIDGETSIZE_MAX;
    return int(value);
}

}  // namespace FormValues

PELMARK_END_NAMESPACE
