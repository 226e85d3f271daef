#include "paymentjsonvalues.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cmath>
#include <limits>

PELMARK_BEGIN_NAMESPACE

qint64 PaymentJsonValues::id(const QVariant& value)
{
    switch (value.userType()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
        return value.toLongLong();
    case QMetaType::ULongLong: {
        const quint64 number = value.toULongLong();
        return number <= quint64(std::numeric_limits<qint64>::max()) ? qint64(number) : 0;
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        // Whole numbers of Qt's JSON beyond the 64-bit integers come as doubles.
        const double number = value.toDouble();
        constexpr double limit = 9223372036854775808.0;  // 2^63
        if (!std::isfinite(number) || std::trunc(number) != number || number >= limit || number < -limit)
            return 0;
        return qint64(number);
    }
    default: {
        bool ok = false;
        const qint64 number = value.toString().toLongLong(&ok, 10);
        return ok ? number : 0;
    }
    }
}

QString PaymentJsonValues::utcText(const QDateTime& dateTime)
{
    if (!dateTime.isValid())
        return QString();
    return dateTime.toUTC().toString(Qt::ISODate);
}

QDateTime PaymentJsonValues::localTime(const QVariant& value)
{
    QDateTime read = QDateTime::fromString(value.toString(), Qt::ISODate);
    if (!read.isValid())
        return QDateTime();
    if (read.timeSpec() == Qt::LocalTime)
        read.setTimeSpec(Qt::UTC);
    const QDateTime local = read.toLocalTime();
    if (utcText(local).isEmpty())
        return QDateTime();
    return local;
}

void PaymentJsonValues::readId(const QVariantMap& map, QLatin1String key, qint64& field)
{
    const auto it = map.constFind(key);
    if (it != map.constEnd())
        field = id(it.value());
}

void PaymentJsonValues::readText(const QVariantMap& map, QLatin1String key, QString& field)
{
    const auto it = map.constFind(key);
    if (it != map.constEnd()) {
        const QString text = it.value().toString();
        field = text.isEmpty() ? QString() : text;
    }
}

void PaymentJsonValues::readInt(const QVariantMap& map, QLatin1String key, int& field)
{
    const auto it = map.constFind(key);
    if (it != map.constEnd())
        field = it.value().toInt();
}

void PaymentJsonValues::writePositiveId(QVariantMap& map, QLatin1String key, qint64 id)
{
    if (id > 0)
        map.insert(key, QString::number(id));
}

void PaymentJsonValues::writeText(QVariantMap& map, QLatin1String key, const QString& text)
{
    if (!text.isEmpty())
        map.insert(key, text);
}

bool PaymentJsonValues::parseObject(const QString& text, const char* errorWords, QVariantMap& object)
{
    object.clear();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        qCritical().noquote() << QStringLiteral("%1: %2 at offset %3")
                                     .arg(QLatin1String(errorWords), error.errorString())
                                     .arg(error.offset);
        return false;
    }
    if (!document.isObject()) {
        qCritical().noquote()
            << QStringLiteral("%1: the text is not a JSON object").arg(QLatin1String(errorWords));
        return false;
    }
    object = document.object().toVariantMap();
    return true;
}

PELMARK_END_NAMESPACE
