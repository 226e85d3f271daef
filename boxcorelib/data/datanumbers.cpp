#include "datanumbers.h"

#include "paymentjsonvalues.h"

#include <QDebug>
#include <QString>

#include <cmath>
#include <limits>

PELMARK_BEGIN_NAMESPACE

namespace DataNumbers {

int toInt(const QVariant& value)
{
    const int type = value.userType();
    if (type == QMetaType::Double || type == QMetaType::Float) {
        const double d = value.toDouble();
        if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<int>::max()))
            return 0;
        return value.toInt();
    }
    if (type == QMetaType::Bool)
        return value.toBool() ? 1 : 0;
    bool ok = false;
    const qint64 number = value.toString().toLongLong(&ok, 10);
    if (!ok || number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        return 0;
    return static_cast<int>(number);
}

quint32 toBits(const QVariant& value)
{
    return static_cast<quint32>(static_cast<quint64>(PaymentJsonValues::id(value)) & 0xffffffffu);
}

namespace {

// Beyond 2^53 a double holds not every whole number of minor units.
constexpr qint64 kExactUnits = Q_INT64_C(1) << 53;

// The amount's magnitude in minor units by FixNumber::fromDouble's rule, its sign put back,
// so that a negative amount rounds as its positive counterpart does (fromDouble truncates
// a negative product, and the double of -0.289 lies just above -0.289).
bool minorUnits(double number, int multiplier, qint64& units)
{
    FixNumber magnitude(multiplier, qint64(0));
    if (!magnitude.fromDouble(std::fabs(number)))
        return false;
    units = number < 0 ? -magnitude.value() : magnitude.value();
    return true;
}

}  // namespace

bool toAmount(const QVariant& value, int multiplier, QLatin1String key, FixNumber& amount)
{
    const double number = value.toDouble();
    qint64 units = 0;
    qint64 again = 0;
    // The writers put each amount as FixNumber::toDouble: an amount is taken only when
    // that double reads back as the same minor units.
    if (!minorUnits(number, multiplier, units) || units > kExactUnits || units < -kExactUnits
        || !minorUnits(FixNumber(multiplier, units).toDouble(), multiplier, again) || again != units) {
        qWarning().noquote() << QStringLiteral(
                                    "Commission data: \"%1\" (%2) is not an amount that reads back "
                                    "exactly in minor units at multiplier %3; refused")
                                    .arg(key)
                                    .arg(number, 0, 'g', 17)
                                    .arg(multiplier);
        return false;
    }
    amount = FixNumber(multiplier, units);
    return true;
}

bool toDenomination(const QVariant& value, int multiplier, QLatin1String key, FixNumber& amount)
{
    FixNumber read(multiplier, qint64(0));
    if (!toAmount(value, multiplier, key, read))
        return false;
    if (value.toDouble() < 0) {
        qWarning().noquote() << QStringLiteral("Commission data: \"%1\" (%2) is negative; refused")
                                    .arg(key)
                                    .arg(value.toDouble(), 0, 'g', 17);
        return false;
    }
    amount = read;
    return true;
}

}  // namespace DataNumbers

PELMARK_END_NAMESPACE
