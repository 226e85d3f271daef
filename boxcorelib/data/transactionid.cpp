/*
 * Packs source, date and checksum into one number and formats it as text. Each route ends in the
 * dated generate(): the constructors keep its result, text() prints it, and uniqueText() adds the
 * time within the month. Equal source and data on one day give an equal id, which is why
 * uniqueText() exists beside text().
 */
#include "transactionid.h"

#include "reflectedcrc.h"

PELMARK_BEGIN_NAMESPACE

TransactionId::TransactionId(int source, const QByteArray& data)
    : m_value(generate(source, data))
{ }

TransactionId::TransactionId(int source, const QByteArray& data, const QDate& date)
    : m_value(generate(source, data, date))
{ }

qint64 TransactionId::generate(int source, const QByteArray& data)
{
    return generate(source, data, QDate::currentDate());
}

qint64 TransactionId::generate(int source, const QByteArray& data, const QDate& date)
{
    // Masking keeps an oversized or negative source out of the neighbouring fields.
    const quint64 sourceBits = quint64(quint32(source) & 0x3FFFFFu);
    const quint64 year = quint64(date.year() % 100) & 0x7Fu;
    const quint64 month = quint64(date.month()) & 0xFu;
    const quint64 day = quint64(date.day()) & 0x1Fu;
    // Source 1 with year 24, month 3 and day 15 gives 0x400001306F000000 with the CRC in the last
    // six digits.
    const quint64 value = (quint64(1) << 62) | (sourceBits << 40) | (year << 33) | (month << 29) | (day << 24)
        | quint64(crc24(data));
    return qint64(value);
}

QString TransactionId::text(int source, const QByteArray& data)
{
    return text(source, data, QDate::currentDate());
}

QString TransactionId::text(int source, const QByteArray& data, const QDate& date)
{
    const QString digits
        = QStringLiteral("%1").arg(quint64(generate(source, data, date)), 16, 16, QLatin1Char('0'));
    return QStringLiteral("%1-%2-%3-%4")
        .arg(digits.mid(0, 4), digits.mid(4, 4), digits.mid(8, 4), digits.mid(12, 4));
}

QString TransactionId::uniqueText(int source, const QByteArray& data)
{
    return uniqueText(source, data, QDateTime::currentDateTime());
}

QString TransactionId::uniqueText(int source, const QByteArray& data, const QDateTime& now)
{
    const QDate today = now.date();
    // The month start takes over the time spec and offset of now; otherwise a UTC time would be
    // measured from a local midnight.
    const QDateTime monthStart(QDate(today.year(), today.month(), 1), QTime(0, 0), now.timeSpec(),
                               now.offsetFromUtc());
    // At most 44639 in a 31-day month without a clock change, 0xAE5F, so four digits are enough.
    const qint64 minutes = monthStart.msecsTo(now) / 60000;
    const QTime time = now.time();
    const int milliseconds = time.second() * 1000 + time.msec();
    return QStringLiteral("%1-%2-%3")
        .arg(text(source, data, today))
        .arg(minutes, 4, 16, QLatin1Char('0'))
        .arg(milliseconds, 4, 16, QLatin1Char('0'));
}

quint32 TransactionId::crc24(const QByteArray& data)
{
    return ReflectedCrc::compute(data, 24, 0x5D6DCBu, 0xFFFFFFu);
}

PELMARK_END_NAMESPACE
