// Regions and def codes: files in and out, removal of the def codes.

#include "providersupdatemanager.h"

#include "dbconnector.h"
#include "dbtransaction.h"
#include "exactjson.h"
#include "providersupdatemanagerutils.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlRecord>

using namespace ProvidersUpdate;

void ProvidersUpdateManager::updateRegionsFromFile(const QString& fileName)
{
    updateTableFromFile(QStringLiteral("regions"), fileName, tr("regions file error: "));
}

void ProvidersUpdateManager::updateDefcodesFromFile(const QString& fileName)
{
    updateTableFromFile(QStringLiteral("defcodes"), fileName, tr("defcodes file error: "));
}

bool ProvidersUpdateManager::exportRegionsToFile(const QString& fileName)
{
    return exportTableToFile(QStringLiteral("regions"), fileName);
}

bool ProvidersUpdateManager::exportDefcodesToFile(const QString& fileName)
{
    return exportTableToFile(QStringLiteral("defcodes"), fileName);
}

// A file only fills an empty table.
void ProvidersUpdateManager::updateTableFromFile(const QString& table, const QString& fileName,
                                                 const QString& fileErrorText)
{
    // Cleared here because readJsonList() sets the reason only when it fails.
    m_errorString.clear();
    if (!connected()) {
        qWarning().noquote().nospace() << tr("Database error");
        setDatabaseError(QString());
        return;
    }
    QSqlQuery query(database());
    // As in upsertRecords(), count(id) returns a row for an empty table too, so a failing next()
    // is reported as a database error.
    if (!query.exec(QStringLiteral("select count(id) from %1").arg(table)) || !query.next()) {
        DB_LOG_ERROR(QtWarningMsg, tr("Database error: "), query.lastError());
        setDatabaseError(query.lastError().text());
        return;
    }
    const qint64 count = query.value(0).toLongLong();
    // Ends the read before saveTableRecords() opens its own transaction on the same connection.
    query.finish();
    // A table with even one row is left as it is and the file is not opened; errorString() stays
    // empty, since this is no failure.
    if (count > 0)
        return;

    bool ok = false;
    const QVariantList records = readJsonList(fileName, fileErrorText, &ok);
    // The reason is already in m_errorString. A readable file without records passes this check
    // and stores nothing.
    if (!ok)
        return;
    saveTableRecords(table, records);
}

bool ProvidersUpdateManager::exportTableToFile(const QString& table, const QString& fileName)
{
    QSqlDatabase db = database();
    // Constructed before beginExport(), which inspects whether it began.
    DbTransaction transaction(db);
    if (!beginExport(transaction))
        return false;

    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("select * from %1").arg(table))) {
        DB_LOG_ERROR(QtCriticalMsg, tr("Database error: "), query.lastError());
        return setDatabaseError(query.lastError().text());
    }
    QVariantList rows;
    while (query.next()) {
        const QSqlRecord row = query.record();
        QVariantMap object;
        // Column names become the keys, the form upsertRecords() looks values up by, so an
        // exported file can fill the table again. A row with id 7 and a NULL name gives id 7 and
        // an explicit null for name, not a missing key.
        for (int i = 0; i < row.count(); ++i)
            object.insert(row.fieldName(i), fieldVariant(row.value(i)));
        rows.append(object);
    }
    // The cursor is closed before the commit, and the file is written after it, so the transaction
    // is not held open during disk access.
    query.finish();
    transaction.commit();  // a failed commit is rolled back; the rows are read either way

    return writeJsonFile(fileName, ExactJson::toJson(rows, QJsonDocument::Indented));
}

void ProvidersUpdateManager::removeDefCodes()
{
    DbTransaction transaction(database());
    // Failures in this method go to the log only; there is no result, and m_errorString is left
    // untouched.
    if (m_connector.isNull() || !transaction.began()) {
        qCritical().noquote().nospace() << tr("Begin transaction error");
        return;
    }
    QSqlQuery query(database());
    if (!query.exec(QStringLiteral("delete from defcodes"))) {
        DB_LOG_ERROR(QtCriticalMsg, tr("Database error: "), query.lastError());
        // Returning before commit() leaves the deletion uncommitted.
        return;
    }
    if (!transaction.commit())
        DB_LOG_ERROR(QtCriticalMsg, tr("Database error: "), transaction.commitError());
}
