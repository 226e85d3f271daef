#pragma once

#include "pelmarknamespace.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QtGlobal>

PELMARK_BEGIN_NAMESPACE

// A 64-bit transaction id made of a source number (the box id), a date and a CRC-24 of
// data bytes. Bit 63 is 0 and bit 62 is 1, so an id is positive and its 16 hexadecimal
// digits start with 4 to 7; bits 61 to 40 hold the low 22 bits of the source, 39 to 33
// the year modulo 100, 32 to 29 the month, 28 to 24 the day and 23 to 0 the CRC.
//
// The forms without a date use today's local date (or the local time now); the ones with
// a date are the same computation for that date.
class TransactionId
{
public:
    TransactionId(int source, const QByteArray& data);
    TransactionId(int source, const QByteArray& data, const QDate& date);

    qint64 value() const { return m_value; }

    static qint64 generate(int source, const QByteArray& data);
    static qint64 generate(int source, const QByteArray& data, const QDate& date);
    // A new id as 16 lower-case hexadecimal digits in four groups joined with "-".
    static QString text(int source, const QByteArray& data);
    static QString text(int source, const QByteArray& data, const QDate& date);
    // text() followed by "-" and the minutes since the month began, "-" and the
    // milliseconds since the minute began, each in hexadecimal with at least four digits.
    static QString uniqueText(int source, const QByteArray& data);
    static QString uniqueText(int source, const QByteArray& data, const QDateTime& now);

    // CRC-24 with the polynomial 0x5D6DCB, initial value 0xFFFFFF, input and result
    // reflected, no final XOR.
    static quint32 crc24(const QByteArray& data);

private:
    qint64 m_value = 0;
};

PELMARK_END_NAMESPACE
