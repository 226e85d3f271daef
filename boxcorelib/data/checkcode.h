#pragma once

#include "pelmarknamespace.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QtGlobal>

PELMARK_BEGIN_NAMESPACE

// A 32-bit check code: the CRC-32 (zlib's) of the source number as unsigned decimal text,
// the local date and time as ISO 8601 text (whole seconds, no zone) and the data bytes.
// The forms without a time use the local time now.
class CheckCode
{
public:
    CheckCode(int source, const QByteArray& data);
    CheckCode(int source, const QByteArray& data, const QDateTime& now);

    quint32 value() const { return m_value; }

    static quint32 generate(int source, const QByteArray& data);
    static quint32 generate(int source, const QByteArray& data, const QDateTime& now);
    // A new code as 8 lower-case hexadecimal digits in two groups joined with "-".
    static QString text(int source, const QByteArray& data);
    static QString text(int source, const QByteArray& data, const QDateTime& now);

    // The bytes both check codes are computed over.
    static QByteArray input(int source, const QByteArray& data, const QDateTime& now);

private:
    quint32 m_value = 0;
};

// A check code of 20 bits: ((day of the month modulo 14) + 1) in bits 19 to 16 and the
// CRC-16/ARC of the check code input in bits 15 to 0 (at most 983039).
class ShortCheckCode
{
public:
    ShortCheckCode(int source, const QByteArray& data);
    ShortCheckCode(int source, const QByteArray& data, const QDateTime& now);

    int value() const { return m_value; }

    static int generate(int source, const QByteArray& data);
    static int generate(int source, const QByteArray& data, const QDateTime& now);
    // A new code in decimal, zero-padded to six digits, with "-" after the third.
    static QString text(int source, const QByteArray& data);
    static QString text(int source, const QByteArray& data, const QDateTime& now);

    // CRC-16/ARC: polynomial 0x8005, initial value 0, input and result reflected.
    static quint16 crc16(const QByteArray& data);

private:
    int m_value = 0;
};

PELMARK_END_NAMESPACE
