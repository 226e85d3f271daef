#include "exactjson.h"

#include <QRegularExpression>
#include <QUuid>
#include <QVariantList>
#include <QVariantMap>

PELMARK_BEGIN_NAMESPACE

namespace {

// Whole numbers up to 2^53 pass Qt 5's JSON writer unchanged; larger ones it writes
// through a double, which would name another object on the server.
const qint64 kLargestExactDouble = Q_INT64_C(9007199254740992);

// Whether the value holds an integer that a double cannot hold.
bool hasLargeIntegers(const QVariant& value)
{
    switch (value.userType()) {
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            if (hasLargeIntegers(it.value()))
                return true;
        }
        return false;
    }
    case QMetaType::QVariantList: {
        const QVariantList list = value.toList();
        for (const QVariant& element : list) {
            if (hasLargeIntegers(element))
                return true;
        }
        return false;
    }
    case QMetaType::LongLong: {
        const qint64 number = value.toLongLong();
        return number > kLargestExactDouble || number < -kLargestExactDouble;
    }
    case QMetaType::ULongLong:
        return value.toULongLong() > quint64(kLargestExactDouble);
    default:
        return false;
    }
}

// Replaces every integer that a double cannot hold by the marker followed by its digits.
QVariant markLargeIntegers(const QVariant& value, const QString& marker, bool& marked)
{
    switch (value.userType()) {
    case QMetaType::QVariantMap: {
        QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            it.value() = markLargeIntegers(it.value(), marker, marked);
        return map;
    }
    case QMetaType::QVariantList: {
        QVariantList list = value.toList();
        for (QVariant& element : list)
            element = markLargeIntegers(element, marker, marked);
        return list;
    }
    case QMetaType::LongLong: {
        const qint64 number = value.toLongLong();
        if (number > kLargestExactDouble || number < -kLargestExactDouble) {
            marked = true;
            return QString(marker + QString::number(number));
        }
        return value;
    }
    case QMetaType::ULongLong: {
        const quint64 number = value.toULongLong();
        if (number > quint64(kLargestExactDouble)) {
            marked = true;
            return QString(marker + QString::number(number));
        }
        return value;
    }
    default:
        return value;
    }
}

}  // namespace

QByteArray ExactJson::toJson(const QVariant& value, QJsonDocument::JsonFormat format)
{
    // Most values hold no such integer: they take Qt's writer without a marked copy.
    if (!hasLargeIntegers(value))
        return QJsonDocument::fromVariant(value).toJson(format);
    // A marker that no text of the map can hold: a fresh unique id.
    const QString marker
        = QStringLiteral("int64-%1:").arg(QUuid::createUuid().toString(QUuid::WithoutBraces));
    bool marked = false;
    const QVariant prepared = markLargeIntegers(value, marker, marked);
    QString text = QString::fromUtf8(QJsonDocument::fromVariant(prepared).toJson(format));
    if (marked) {
        const QRegularExpression markedNumber(
            QStringLiteral("\"%1(-?[0-9]+)\"").arg(QRegularExpression::escape(marker)));
        text.replace(markedNumber, QStringLiteral("\\1"));
    }
    return text.toUtf8();
}

PELMARK_END_NAMESPACE
