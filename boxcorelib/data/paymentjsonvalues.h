#pragma once

// How the payment and pay pack JSON forms read and write their ids and times.

#include "pelmarknamespace.h"

#include <QDateTime>
#include <QLatin1String>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QtGlobal>

PELMARK_BEGIN_NAMESPACE

namespace PaymentJsonValues {

// A JSON string or number as a 64-bit id: a decimal integer text, or a whole number that
// fits in 64 bits; anything else is 0.
qint64 id(const QVariant& value);
// The time in UTC as ISO 8601 text with "Z" and whole seconds; empty for an invalid time.
QString utcText(const QDateTime& dateTime);
// An ISO 8601 text as local time: a zone suffix is honoured, a text without one is UTC.
// Text that does not parse, or a time whose UTC text cannot be written back (a year
// outside 1 to 9999), gives an invalid time.
QDateTime localTime(const QVariant& value);

// Readers of one key: a key that is absent leaves the field as it is. A text that is
// empty is held as the null text of an unset field.
void readId(const QVariantMap& map, QLatin1String key, qint64& field);
void readText(const QVariantMap& map, QLatin1String key, QString& field);
void readInt(const QVariantMap& map, QLatin1String key, int& field);
// Writers of one key: an id only when above 0 (as decimal text), a text only when not
// empty.
void writePositiveId(QVariantMap& map, QLatin1String key, qint64 id);
void writeText(QVariantMap& map, QLatin1String key, const QString& text);

// The JSON object of the text. For text that does not parse or is not an object, false
// and a critical log line that starts with the given words ("PAYMENT PARSING ERROR").
bool parseObject(const QString& text, const char* errorWords, QVariantMap& object);

}  // namespace PaymentJsonValues

PELMARK_END_NAMESPACE
