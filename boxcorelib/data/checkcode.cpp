/*
 * Computes a long and a short check code over the same bytes, which CheckCode::input puts
 * together. The constructors and the forms without a time all lead to the generate overload that
 * takes one, and text formats its result. The time is part of the input to the second, so getting
 * the same code again needs the same time as well as the same source and data.
 */
#include "checkcode.h"

#include "reflectedcrc.h"

#include <zlib.h>

PELMARK_BEGIN_NAMESPACE

CheckCode::CheckCode(int source, const QByteArray& data)
    : m_value(generate(source, data))
{ }

CheckCode::CheckCode(int source, const QByteArray& data, const QDateTime& now)
    : m_value(generate(source, data, now))
{ }

QByteArray CheckCode::input(int source, const QByteArray& data, const QDateTime& now)
{
    // The cast makes source -1 read 4294967295, without a minus sign. A change of order or format
    // here changes both codes.
    return QByteArray::number(quint32(source)) + now.date().toString(Qt::ISODate).toLatin1() + 'T'
        + now.time().toString(QStringLiteral("HH:mm:ss")).toLatin1() + data;
}

quint32 CheckCode::generate(int source, const QByteArray& data)
{
    return generate(source, data, QDateTime::currentDateTime());
}

quint32 CheckCode::generate(int source, const QByteArray& data, const QDateTime& now)
{
    const QByteArray bytes = input(source, data, now);
    return quint32(
        crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size())));
}

QString CheckCode::text(int source, const QByteArray& data)
{
    return text(source, data, QDateTime::currentDateTime());
}

QString CheckCode::text(int source, const QByteArray& data, const QDateTime& now)
{
    // Padding keeps the groups even: 0x1a2b reads 0000-1a2b.
    const QString digits = QStringLiteral("%1").arg(generate(source, data, now), 8, 16, QLatin1Char('0'));
    return digits.left(4) + QLatin1Char('-') + digits.mid(4);
}

ShortCheckCode::ShortCheckCode(int source, const QByteArray& data)
    : m_value(generate(source, data))
{ }

ShortCheckCode::ShortCheckCode(int source, const QByteArray& data, const QDateTime& now)
    : m_value(generate(source, data, now))
{ }

int ShortCheckCode::generate(int source, const QByteArray& data)
{
    return generate(source, data, QDateTime::currentDateTime());
}

int ShortCheckCode::generate(int source, const QByteArray& data, const QDateTime& now)
{
    // Ranges from 1 to 14: day 31 gives 3 + 1 = 4, days 14 and 28 give 1. The CRC below takes the
    // same now, so both parts agree around midnight.
    const int day = now.date().day() % 14 + 1;
    return (day << 16) | int(crc16(CheckCode::input(source, data, now)));
}

QString ShortCheckCode::text(int source, const QByteArray& data)
{
    return text(source, data, QDateTime::currentDateTime());
}

QString ShortCheckCode::text(int source, const QByteArray& data, const QDateTime& now)
{
    // The smallest value, 1 << 16 = 65536, has five digits and reads 065-536.
    QString digits = QStringLiteral("%1").arg(generate(source, data, now), 6, 10, QLatin1Char('0'));
    if (digits.size() > 3)
        digits.insert(3, QLatin1Char('-'));
    return digits;
}

quint16 ShortCheckCode::crc16(const QByteArray& data)
{
    return quint16(ReflectedCrc::compute(data, 16, 0x8005u, 0u));
}

PELMARK_END_NAMESPACE
