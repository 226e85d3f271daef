/*
 * Converts values between Qt's variants, SQL bindings and JSON, and builds the statement and log
 * texts used by the manager's writers. Null handling rests on isNullValue(), which
 * bindableValue(), fieldJson() and fieldVariant() consult first, so the three agree on what is
 * null. The functions keep no state.
 */
#include "providersupdatemanagerutils.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMapIterator>
#include <QMetaType>

#include <cmath>

namespace ProvidersUpdate {

bool isNullValue(const QVariant& value)
{
    return !value.isValid() || value.isNull() || value.userType() == QMetaType::Nullptr;
}

QVariant bindableValue(const QVariant& value)
{
    if (isNullValue(value))
        return QVariant();
    // Examples: true becomes 1, 5.0 becomes the integer 5, and 2.5 stays a double. Infinities, NaN
    // and whole numbers of magnitude 2^63 or more also stay doubles, because casting a value
    // outside the qint64 range is undefined.
    switch (value.userType()) {
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        // 2^63: the first double that no longer fits in a qint64.
        if (std::isfinite(number) && std::floor(number) == number
            && std::fabs(number) < 9223372036854775808.0)
            return static_cast<qint64>(number);
        return value;
    }
    default:
        return value;
    }
}

qint64 idValue(const QVariant& value)
{
    // A null value or a text that is no number gives 0, so "id = 0" in the log need not mean a
    // real id.
    return bindableValue(value).toLongLong();
}

QString insertStatement(const QString& table, const QStringList& columns)
{
    // The pattern supplies the first colon and the separator ", :" the others, so id and name
    // become ":id, :name".
    return QStringLiteral("insert into %1 (%2) values (:%3)")
        .arg(table, columns.join(QStringLiteral(", ")), columns.join(QStringLiteral(", :")));
}

QString updateStatement(const QString& table, const QStringList& columns)
{
    QStringList pieces;
    for (const QString& column : columns) {
        // The id only selects the row. A list holding nothing but id leaves the set clause empty,
        // and such a statement cannot be prepared.
        if (column != QLatin1String("id"))
            pieces << QStringLiteral("%1 = :%1").arg(column);
    }
    return QStringLiteral("update %1 set %2 where id = :id").arg(table, pieces.join(QStringLiteral(", ")));
}

QString boundValuesJson(const QSqlQuery& query)
{
    QJsonObject object;
    const QMap<QString, QVariant> values = query.boundValues();
    // The keys keep the colon of their placeholders, for example ":id".
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        object.insert(it.key(), fieldJson(it.value()));
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QJsonValue fieldJson(const QVariant& value)
{
    if (isNullValue(value))
        return QJsonValue(QJsonValue::Null);
    return QJsonValue::fromVariant(value);
}

QVariant fieldVariant(const QVariant& value)
{
    return isNullValue(value) ? QVariant::fromValue(nullptr) : value;
}

QString logText(const std::function<void(QTextStream&)>& write)
{
    QString text;
    QTextStream stream(&text);
    // The callback runs before this function returns, so callers can capture locals by reference.
    write(stream);
    stream.flush();
    return text;
}

QString joinIds(const QList<qint64>& ids)
{
    QStringList texts;
    texts.reserve(ids.size());
    for (qint64 id : ids)
        texts << QString::number(id);
    return texts.join(QStringLiteral(", "));
}

QString shownIds(const QList<qint64>& ids)
{
    constexpr int kShownIds = 5;
    // mid() copes with shorter lists. Ids 1 to 7 give "1, 2, 3, 4, 5, ...", while exactly five are
    // shown without the dots.
    QString text = joinIds(ids.mid(0, kShownIds));
    if (ids.size() > kShownIds)
        text += QStringLiteral(", ...");
    return text;
}

QString errorReason(const QSqlError& error)
{
    return error.databaseText().isEmpty() ? error.text() : error.databaseText();
}

}  // namespace ProvidersUpdate
