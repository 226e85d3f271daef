#include "datanumbers.h"

#include <QDebug>
#include <QString>

#include <cmath>
#include <limits>

PELMARK_BEGIN_NAMESPACE

namespace {

bool isFloating(const QVariant& value)
{
    const int type = value.userType();
    return type == QMetaType::Double || type == QMetaType::Float;
}

// 2^63: the first double that no longer fits in a qint64.
constexpr double kTwoTo63 = 9223372036854775808.0;

}  // namespace

namespace DataNumbers {

qint64 toInt64(const QVariant& value)
{
    if (isFloating(value)) {
        const double number = value.toDouble();
        if (std::isfinite(number) && std::trunc(number) == number && number >= -kTwoTo63 && number < kTwoTo63)
            return static_cast<qint64>(number);
        return 0;
    }
    bool ok = false;
    const qint64 number = value.toString().toLongLong(&ok, 10);
    return ok ? number : 0;
}

int toInt(const QVariant& value)
{
    qint64 number = 0;
    if (isFloating(value)) {
        const double d = value.toDouble();
        if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<int>::max()))
            return 0;
        return value.toInt();
    }
    if (value.userType() == QMetaType::Bool)
        return value.toBool() ? 1 : 0;
    bool ok = false;
    number = value.toString().toLongLong(&ok, 10);
    if (!ok || number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        return 0;
    return static_cast<int>(number);
}

quint32 toBits(const QVariant& value)
{
    return static_cast<quint32>(static_cast<quint64>(toInt64(value)) & 0xffffffffu);
}

bool toAmount(const QVariant& value, int multiplier, QLatin1String key, FixNumber& amount)
{
    const double number = value.toDouble();
    FixNumber read(multiplier, qint64(0));
    if (!read.fromDouble(number)) {
        qWarning().noquote() << QStringLiteral(
                                    "Commission data: \"%1\" (%2) is not an amount of 64-bit minor "
                                    "units at multiplier %3; refused")
                                    .arg(key)
                                    .arg(number)
                                    .arg(multiplier);
        return false;
    }
    amount = read;
    return true;
}

}  // namespace DataNumbers

PELMARK_END_NAMESPACE
