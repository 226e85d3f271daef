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
