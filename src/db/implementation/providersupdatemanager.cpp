/*
 * Writes lists of records into database tables by id, and provides the connection checks, error
 * texts and JSON file access that go with it. updateGroups(), saveRegions() and saveDefCodes()
 * lead to upsertRecords(), which opens a transaction, builds its statements from the table's
 * current columns, updates or inserts record by record and commits. Reasons for failed writes
 * gather in m_writeError, while failed reads and file access fill m_errorString. The connection is
 * fetched through database() in each call rather than kept, since the connector can disappear in
 * between.
 */
#include "providersupdatemanager.h"

#include "dbconnector.h"
#include "dbtransaction.h"
#include "filesafety.h"
#include "providersupdatemanagerutils.h"
#include "qtlogger.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSqlError>
#include <QSqlRecord>

using namespace ProvidersUpdate;

ProvidersUpdateManager::ProvidersUpdateManager(DbConnector* connector, QObject* parent)
    : QObject(parent)
    , m_connector(connector)
{ }

ProvidersUpdateManager::~ProvidersUpdateManager() = default;

bool ProvidersUpdateManager::connected() const
{
    return !m_connector.isNull() && m_connector->db.isOpen();
}

QSqlDatabase ProvidersUpdateManager::database() const
{
    // With the connector gone this gives an invalid QSqlDatabase, so a query built on it fails to
    // execute instead of a null pointer being followed.
    return m_connector.isNull() ? QSqlDatabase() : m_connector->db;
}

QStringList ProvidersUpdateManager::tableColumns(const QString& table)
{
    QStringList columns;
    if (m_connector.isNull())
        return columns;
    // The table name always comes from this class, never from outside.
    QSqlQuery query(database());
    if (!query.exec(QStringLiteral("PRAGMA table_info(%1);").arg(table)))
        return QStringList();
    while (query.next())
        columns << query.value(QStringLiteral("name")).toString();
    return columns;
}

bool ProvidersUpdateManager::beginWriterTransaction(const DbTransaction& transaction)
{
    // The caller has already constructed the transaction; only its outcome is checked here,
    // together with the connection.
    if (!connected() || !transaction.began()) {
        qCritical().noquote().nospace() << tr("Begin transaction error");
        const QString detail
            = connected() ? errorReason(database().lastError()) : tr("the database is not open");
        noteWriteError(tr("Begin transaction error: %1").arg(detail));
        return false;
    }
    return true;
}

bool ProvidersUpdateManager::commitWriterTransaction(DbTransaction& transaction)
{
    if (transaction.commit())
        return true;
    DB_LOG_ERROR(QtCriticalMsg, tr("Commit error: "), transaction.commitError());
    // A failed commit undid the whole call: that is the reason, whatever failed before.
    m_writeError = tr("Commit error: %1").arg(errorReason(transaction.commitError()));
    return false;
}

void ProvidersUpdateManager::noteWriteError(const QString& reason)
{
    // Later reasons are dropped until the member is cleared, as upsertRecords() does at its start:
    // after errors A and B, A remains. commitWriterTransaction() bypasses this and overwrites it.
    if (m_writeError.isEmpty())
        m_writeError = reason;
}

bool ProvidersUpdateManager::setDatabaseError(const QString& text)
{
    m_errorString = text.isEmpty() ? tr("The local database is not open.")
                                   : tr("The local database could not be read: %1").arg(text);
    return false;
}

bool ProvidersUpdateManager::beginExport(const DbTransaction& transaction)
{
    // The old reason is cleared first, so that a success leaves errorString() empty. The
    // connection is checked before the transaction because the two failures have different texts.
    m_errorString.clear();
    if (!connected())
        return setDatabaseError(QString());
    if (!transaction.began())
        return setDatabaseError(database().lastError().text());
    return true;
}

bool ProvidersUpdateManager::prepareUpsert(const QString& table, const QStringList& leftOut, Upsert& upsert)
{
    // Columns and placeholders stay parallel: "name" at index 1 has ":name" at index 1.
    // upsertRecords() relies on this when it binds by index.
    upsert.columns = tableColumns(table);
    for (const QString& column : leftOut)
        upsert.columns.removeAll(column);
    upsert.placeholders.clear();
    for (const QString& column : qAsConst(upsert.columns))
        upsert.placeholders << QLatin1Char(':') + column;

    // The results are combined with &=, which does not short-circuit, so each statement is
    // prepared even after an earlier one failed.
    bool prepared
        = upsert.count.prepare(QStringLiteral("select count(id) from %1 where id = :id").arg(table));
    // With no columns neither statement can be prepared and every record fails on it.
    prepared &= upsert.insert.prepare(insertStatement(table, upsert.columns));
    prepared &= upsert.update.prepare(updateStatement(table, upsert.columns));
    return prepared;
}

// The shared body of the group, region and def code writers.
bool ProvidersUpdateManager::upsertRecords(const QString& table, const QVariantList& records,
                                           FailedRecord onFailure)
{
    // Cleared before the transaction is checked, so that a failure to begin is itself kept as the
    // first reason.
    m_writeError.clear();
    DbTransaction transaction(database());
    if (!beginWriterTransaction(transaction))
        return false;

    QSqlDatabase db = database();
    // Declared after the transaction, so on an early return the statements are destroyed before
    // the transaction is.
    Upsert upsert(db);
    prepareUpsert(table, QStringList(), upsert);

    // These two flags only choose the form of the log entries; the writing is the same for all
    // tables.
    const bool isGroups = table == QLatin1String("groups");
    const bool isRegions = table == QLatin1String("regions");
    bool complete = true;

    for (const QVariant& entry : records) {
        const QVariantMap record = entry.toMap();
        // An id read from JSON as 5.0 is looked up as the integer 5. A null id equals no row in
        // SQL, so such a record goes to the insert.
        const QVariant id = bindableValue(record.value(QStringLiteral("id")));

        upsert.count.bindValue(QStringLiteral(":id"), id);
        // count(id) gives one row even when nothing matches, so a missing row is treated as a
        // failure and not as "not stored".
        if (!upsert.count.exec() || !upsert.count.next()) {
            // Copied before finish(), which can clear the query's last error.
            const QSqlError error = upsert.count.lastError();
            qWarning().noquote().nospace() << logText([&](QTextStream& s) {
                s << tr("Database error: ") << (isGroups ? error.databaseText() : error.text()) << logEndl
                  << upsert.count.lastQuery() << logEndl << "id = " << idValue(id);
            });
            upsert.count.finish();
            noteWriteError(errorReason(error));
            complete = false;
            // Leaving without a commit gives up the records already written in this call.
            if (onFailure == FailedRecord::RollBackAll)
                return false;
            continue;
        }
        // The look-up runs inside the same transaction as the writes, so when an id occurs twice
        // in the list the second record finds the first one's row and updates it.
        const bool stored = upsert.count.value(0).toLongLong() != 0;
        // Ends the read on the table before the same row is written, and frees the statement for
        // the next record.
        upsert.count.finish();

        QSqlQuery& write = stored ? upsert.update : upsert.insert;
        // The loop follows the table's columns, not the record's keys: a key without a column is
        // ignored, and a column without a key is bound as NULL, which on an update replaces the
        // stored value.
        for (int i = 0; i < upsert.columns.size(); ++i)
            write.bindValue(upsert.placeholders.at(i), bindableValue(record.value(upsert.columns.at(i))));
        if (write.exec())
            continue;

        const QSqlError error = write.lastError();
        noteWriteError(errorReason(error));
        if (isGroups) {
            qWarning().noquote().nospace() << logText([&](QTextStream& s) {
                s << tr("Database error: ") << error.databaseText() << logEndl << write.lastQuery() << logEndl
                  << "id = " << idValue(id);
            });
        } else {
            qWarning().noquote().nospace() << logText([&](QTextStream& s) {
                s << tr("Database error: ") << logEndl << error.text() << logEndl << error.driverText()
                  << logEndl << write.lastQuery() << logEndl << "id = " << idValue(id) << logEndl;
                if (isRegions)
                    s << '"' << boundValuesJson(write) << '"' << logEndl << write.lastQuery();
                else
                    s << logJson(record);
            });
        }
        complete = false;
        if (onFailure == FailedRecord::RollBackAll)
            return false;
    }

    // With Skip, if the second of three records is refused, the first and third are committed here
    // and the result is still false. With RollBackAll the third is never tried and this point is
    // not reached.
    if (!commitWriterTransaction(transaction))
        return false;
    return complete;
}

bool ProvidersUpdateManager::updateGroups(const QVariantList& groups)
{
    // Unlike saveTableRecords(), an empty list still begins and commits a transaction here.
    return upsertRecords(QStringLiteral("groups"), groups, FailedRecord::RollBackAll);
}

bool ProvidersUpdateManager::saveTableRecords(const QString& table, const QVariantList& records)
{
    // Nothing to store counts as success, without opening a transaction.
    if (records.isEmpty())
        return true;
    return upsertRecords(table, records, FailedRecord::Skip);
}

bool ProvidersUpdateManager::saveRegions(const QVariantList& regions)
{
    return saveTableRecords(QStringLiteral("regions"), regions);
}

bool ProvidersUpdateManager::saveDefCodes(const QVariantList& defCodes)
{
    return saveTableRecords(QStringLiteral("defcodes"), defCodes);
}

QVariantList ProvidersUpdateManager::readJsonList(const QString& fileName, const QString& fileErrorText,
                                                  bool* ok)
{
    *ok = false;
    // m_errorString is set only on failure, so the caller has to clear it beforehand.
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote().nospace() << fileErrorText << file.errorString();
        m_errorString = tr("Cannot read %1: %2").arg(QDir::toNativeSeparators(fileName), file.errorString());
        return QVariantList();
    }
    const QByteArray data = file.readAll();
    file.close();

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        qWarning().noquote().nospace() << tr("JSON error:") << parseError.errorString();
        m_errorString = tr("%1 is not a valid file: %2 at offset %3")
                            .arg(QDir::toNativeSeparators(fileName), parseError.errorString())
                            .arg(parseError.offset);
        return QVariantList();
    }
    *ok = true;
    // Valid JSON that is not an array, such as a single object, gives an empty list with ok set,
    // so the caller sees a file without records and not a failure.
    return document.isArray() ? document.array().toVariantList() : QVariantList();
}

bool ProvidersUpdateManager::writeJsonFile(const QString& fileName, const QByteArray& json)
{
    FileSafety::WriteStep failed = FileSafety::WriteStep::None;
    // The failed step only selects the log prefix; the reason itself is written straight into
    // m_errorString.
    if (FileSafety::writeFileAtomic(fileName, json, &m_errorString, FileSafety::kFilePermissions, &failed))
        return true;
    qCritical().noquote().nospace() << (failed == FileSafety::WriteStep::Open ? tr("File error: ")
                                                                              : tr("File write error: "))
                                    << m_errorString;
    return false;
}
