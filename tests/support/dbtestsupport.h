#pragma once

// Small helpers shared by the tests of the local database: they run SQL on a test's
// connection and create a ready database file the way the start-up does.

#include "dbconnector.h"
#include "dbinitializer.h"
#include "dbtestconnection.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QtTest>

namespace DbTestSupport {

inline constexpr const char kCreationScript[] = "://resources/sql/database.sql";

// Runs the statements, failing the test on the first error.
inline void execAll(QSqlDatabase db, const QStringList& statements)
{
    for (const QString& sql : statements) {
        QSqlQuery query(db);
        QVERIFY2(query.exec(sql), qPrintable(sql + QStringLiteral(": ") + query.lastError().text()));
    }
}

// The first column of the first row, or an "<error: ...>" text.
inline QVariant scalar(QSqlDatabase db, const QString& sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql) || !query.next())
        return QVariant(QStringLiteral("<error: %1>").arg(query.lastError().text()));
    return query.value(0);
}

// All rows as text: fields joined by "|", rows by ";", NULL for null values.
inline QString rows(QSqlDatabase db, const QString& sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql))
        return QStringLiteral("<error: %1>").arg(query.lastError().text());
    QStringList result;
    while (query.next()) {
        QStringList fields;
        for (int i = 0; i < query.record().count(); ++i)
            fields << (query.value(i).isNull() ? QStringLiteral("NULL") : query.value(i).toString());
        result << fields.join(QLatin1Char('|'));
    }
    return result.join(QLatin1Char(';'));
}

// Inserts one row, the values bound by column name; fails the test on an error.
inline void insertRow(QSqlDatabase db, const QString& table, const QVariantMap& values)
{
    QStringList marks;
    for (const QString& column : values.keys())
        marks << QLatin1Char(':') + column;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("insert into %1 (%2) values (%3)")
                      .arg(table, values.keys().join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        query.bindValue(QLatin1Char(':') + it.key(), it.value());
    QVERIFY2(query.exec(), qPrintable(table + QStringLiteral(": ") + query.lastError().text()));
}

// The start-up's sequence: its read-write connector lives while the schema is created,
// the file compacted (which also applies the automatic vacuum mode that the script set),
// and the version checked and migrated.
inline bool createReadyDatabase()
{
    DbConnector connector(false, nullptr);
    const QFileInfo file(DbConnector::getDatabasePath());
    if (!file.exists() || file.size() == 0) {
        DbInitializer initializer(nullptr);
        if (!initializer.createDatabase(connector, QString::fromLatin1(kCreationScript)))
            return false;
    }
    DbConnector::vacuum();
    qint32 version = 0;
    QString message;
    return DbConnector::checkDatabaseVersion(&version, &message, true) == 0 && version == 4;
}

}  // namespace DbTestSupport
