/*
 * Converts drag records between variant maps and JSON payloads, and reads single keys with fixed
 * fallbacks. Writers go through encode and store, readers through read and decode, and both sides
 * share one MIME type. Malformed input ends as an empty map, on which the typed readers give their
 * defaults, so callers need no separate error path.
 */
#include "profileelementdragrecord.h"

#include "exactjson.h"

#include <QJsonDocument>
#include <QMimeData>
#include <QVariant>

#include <climits>
#include <cmath>

using namespace ProfileElementDragKeys;

QString ProfileElementDragRecord::mimeType()
{
    return QString::fromLatin1(kMimeType);
}

// Ids beyond 2^53 keep every digit when a view passes a dropped record on.
QByteArray ProfileElementDragRecord::encode(const QVariantMap& record)
{
    return ExactJson::toJson(record, QJsonDocument::Indented);
}

void ProfileElementDragRecord::store(QMimeData* mime, const QVariantMap& record)
{
    if (mime)
        mime->setData(mimeType(), encode(record));
}

QVariantMap ProfileElementDragRecord::decode(const QByteArray& payload)
{
    if (payload.isEmpty())
        return QVariantMap();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(payload, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return QVariantMap();
    return document.toVariant().toMap();
}

QVariantMap ProfileElementDragRecord::read(const QMimeData* mime)
{
    if (!mime)
        return QVariantMap();
    // Data without this format yields an empty byte array, which decode turns into an empty
    // record.
    return decode(mime->data(mimeType()));
}

bool ProfileElementDragRecord::carriesRecord(const QMimeData* mime)
{
    // Tests the format only; a payload that is present can still decode to an empty record.
    return mime && mime->hasFormat(mimeType());
}

QVariantMap ProfileElementDragRecord::element(qint64 id, const QString& title, qint64 providerId,
                                              qint64 groupId, qint64 subprofileId, qint64 profileId,
                                              int viewStyle)
{
    // Four of the ids are adjacent qint64 parameters, so the compiler does not notice swapped
    // arguments.
    QVariantMap record;
    record.insert(QLatin1String(kId), id);
    record.insert(QLatin1String(kTitle), title);
    record.insert(QLatin1String(kProviderId), providerId);
    record.insert(QLatin1String(kGroupId), groupId);
    record.insert(QLatin1String(kSubprofileId), subprofileId);
    record.insert(QLatin1String(kProfileId), profileId);
    record.insert(QLatin1String(kViewStyle), viewStyle);
    return record;
}

qint64 ProfileElementDragRecord::idValue(const QVariantMap& record, const char* key)
{
    const QVariant value = record.value(QLatin1String(key));
    if (value.type() == QVariant::Double) {
        // The range test must precede the cast, since converting an out-of-range double to an
        // integer is undefined. Fractions are cut: 7.9 gives 7.
        const double number = value.toDouble();
        // Outside the range of qint64 (or not a number) the id is unusable.
        if (!std::isfinite(number) || std::fabs(number) >= 9.2233720368547758e18)
            return 0;
        return static_cast<qint64>(number);
    }
    return value.toLongLong();
}

int ProfileElementDragRecord::intValue(const QVariantMap& record, const char* key)
{
    const qint64 value = idValue(record, key);
    // Values too large for int become 0 instead of wrapping: 3000000000 reads as 0.
    return (value < INT_MIN || value > INT_MAX) ? 0 : static_cast<int>(value);
}

QString ProfileElementDragRecord::textValue(const QVariantMap& record, const char* key)
{
    return record.value(QLatin1String(key)).toString();
}

bool ProfileElementDragRecord::flagValue(const QVariantMap& record, const char* key)
{
    return record.value(QLatin1String(key)).toBool();
}
