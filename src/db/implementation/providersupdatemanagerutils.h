#pragma once

#include "providersupdatemanager.h"

// Helpers shared by the sources of ProvidersUpdateManager; not part of its interface.

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <QVariant>
#include <QVariantMap>
#include <QtGlobal>

#include <functional>

namespace ProvidersUpdate {

// An absent key, a JSON null and an SQL NULL all count as null.
bool isNullValue(const QVariant& value);

// The value as it is bound: null as NULL, a boolean as 1 or 0, a whole double (as Qt's
// JSON reader hands numbers over) as a 64-bit integer; everything else unchanged.
QVariant bindableValue(const QVariant& value);

// The value as a 64-bit integer for ids and for the log ("id = ...").
qint64 idValue(const QVariant& value);

// Joins the names for "insert into <table> (a, b) values (:a, :b)".
QString insertStatement(const QString& table, const QStringList& columns);
// "update <table> set a = :a, b = :b where id = :id", every column but id.
QString updateStatement(const QString& table, const QStringList& columns);

// The bound values of a query as compact JSON text.
QString boundValuesJson(const QSqlQuery& query);

// A record field as JSON: NULL as null, numbers and texts as they are.
QJsonValue fieldJson(const QVariant& value);
// The same for a file written through ExactJson (QJsonObject would pass 64-bit integers
// through a double): NULL as a null variant, anything else as it is.
QVariant fieldVariant(const QVariant& value);

// One log entry built over a text stream, so that continuation lines can be begun with
// logEndl.
QString logText(const std::function<void(QTextStream&)>& write);

// Ids joined with ", " for the log.
QString joinIds(const QList<qint64>& ids);
// The first few ids joined with ", ", and ", ..." when there are more: enough for the user
// to find the records in the log, which names them all.
QString shownIds(const QList<qint64>& ids);

// What the database said of a failed statement, for the user: its own text, or the
// driver's when it gave none.
QString errorReason(const QSqlError& error);

}  // namespace ProvidersUpdate

// The statements of one record upsert, prepared once per call.
struct ProvidersUpdateManager::Upsert
{
    explicit Upsert(const QSqlDatabase& db)
        : count(db)
        , insert(db)
        , update(db)
    { }

    QStringList columns;
    QStringList placeholders;
    QSqlQuery count;
    QSqlQuery insert;
    QSqlQuery update;
};
