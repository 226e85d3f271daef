/*
 * Works out from which version and id each table's download goes on. The getters that return a
 * version with an id test the connection, then pass their SQL to readCursor, which takes the
 * maxima of a whole table, or to readCurrent, which follows a reference in boxinfo to one row.
 * Both setters go through setBoxValue, which runs a single update in a transaction of its own. All
 * of this uses the one DbConnector the object holds.
 */
#include "objversioncontroller.h"

#include "dbconnector.h"
#include "dbtransaction.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

ObjVersionController::ObjVersionController(QObject* parent)
    : QObject(parent)
    , connector(new DbConnector(false, this))
{ }

// The connector is held through a QPointer: when it is deleted elsewhere the pointer turns null,
// and connected() then returns false instead of reaching into a dead object.
ObjVersionController::ObjVersionController(DbConnector* dbConnector, QObject* parent)
    : QObject(parent)
    , connector(dbConnector)
{ }

bool ObjVersionController::connected() const
{
    return !connector.isNull() && connector->db.isOpen();
}

// Needs connected() to be true, as connector is used unchecked. Rows (id 4, version 7), (id 9,
// version 7) and (id 12, version 5) give version 7 and id 9, not 12, because the id is sought only
// among the rows of the highest version.
bool ObjVersionController::readCursor(const QString& countSql, const QString& versionSql,
                                      const QString& idSql, qint64& version, qint64& id, bool* empty)
{
    if (empty)
        *empty = false;
    QSqlQuery query(connector->db);
    if (!query.exec(countSql) || !query.next()) {
        DB_LOG_ERROR(QtCriticalMsg, tr("Database error: "), query.lastError());
        return false;
    }
    // max() over an empty table still returns one row, holding NULL, so the count is what reveals
    // emptiness. It is reported as 0 and 0 with success.
    if (query.value(0).toLongLong() <= 0) {
        version = 0;
        id = 0;
        if (empty)
            *empty = true;
        return true;
    }
    if (!query.exec(versionSql) || !query.next()) {
        DB_LOG_ERROR(QtCriticalMsg, tr("Database error: "), query.lastError());
        return false;
    }
    // Assigned before the id is looked up, so after a false return version and id may not belong
    // together.
    version = query.value(0).toLongLong();
    // The version is a number read from the database; it goes into the text as digits.
    if (!query.exec(idSql.arg(version)) || !query.next()) {
        DB_LOG_ERROR(QtCriticalMsg, tr("Database error: "), query.lastError());
        return false;
    }
    id = query.value(0).toLongLong();
    return true;
}

bool ObjVersionController::getProvidersVersion(qint64& version, qint64& id)
{
    if (!connected())
        return false;
    return readCursor(QStringLiteral("select count(id) from providers"),
                      QStringLiteral("select max(objVersion) from providers"),
                      QStringLiteral("select max(id) from providers where objVersion = %1"), version, id);
}

bool ObjVersionController::getRegionVersion(qint64& version, qint64& id)
{
    if (!connected())
        return false;
    return readCursor(QStringLiteral("select count(id) from regions"),
                      QStringLiteral("select max(objVersion) from regions"),
                      QStringLiteral("select max(id) from regions where objVersion = %1"), version, id);
}

bool ObjVersionController::getDefCodesVersion(qint64& version, qint64& id, qint64& removeVersion)
{
    if (!connected())
        return false;
    bool empty = false;
    if (!readCursor(QStringLiteral("select count(id) from defcodes"),
                    QStringLiteral("select max(objVersion) from defcodes"),
                    QStringLiteral("select max(id) from defcodes where objVersion = %1"), version, id,
                    &empty))
        return false;
    if (empty)
        return true;  // an empty table leaves the removal version as the caller passed it
    QSqlQuery query(connector->db);
    // A boxinfo that cannot be read, or has no row, gives removal version 0 and still succeeds, so
    // the version and id found above reach the caller.
    if (!query.exec(QStringLiteral("select removeDefCodesObjVersion from boxinfo")) || !query.next()) {
        removeVersion = 0;
        return true;
    }
    removeVersion = query.value(QStringLiteral("removeDefCodesObjVersion")).toLongLong();
    return true;
}

bool ObjVersionController::getComissionsVersion(qint64& version, qint64& id)
{
    if (!connected())
        return false;
    // The count covers the whole table, the maxima only part of it. With three rows all named
    // 'Unnamed', the count passes, both maxima are NULL and toLongLong() turns them into 0 and 0.
    return readCursor(
        QStringLiteral("select count(id) from comissions"),
        QStringLiteral("select max(objVersion) from comissions where name <> 'Unnamed'"),
        QStringLiteral("select max(id) from comissions where (objVersion = %1) and (name <> 'Unnamed')"),
        version, id);
}

bool ObjVersionController::getSharedComissionsVersion(qint64& version, qint64& id)
{
    if (!connected())
        return false;
    // A row whose name is NULL meets neither this condition nor the opposite one in
    // getComissionsVersion, so it affects neither version.
    return readCursor(
        QStringLiteral("select count(id) from comissions"),
        QStringLiteral("select max(objVersion) from comissions where name = 'Unnamed'"),
        QStringLiteral("select max(id) from comissions where (objVersion = %1) and (name = 'Unnamed')"),
        version, id);
}

// The statement must select columns called id and objVersion, which are read by name. No row, as
// when boxinfo refers to a profile that is not stored, is a success with 0 and 0; only a failed
// statement returns false.
bool ObjVersionController::readCurrent(const QString& sql, qint64& version, qint64& id)
{
    QSqlQuery query(connector->db);
    if (!query.exec(sql)) {
        DB_LOG_ERROR(QtCriticalMsg, tr("Database error: "), query.lastError());
        return false;
    }
    if (!query.next()) {
        version = 0;
        id = 0;
        return true;
    }
    version = query.value(QStringLiteral("objVersion")).toLongLong();
    id = query.value(QStringLiteral("id")).toLongLong();
    return true;
}

bool ObjVersionController::getProfileVersion(qint64& version, qint64& id)
{
    if (!connected())
        return false;
    return readCurrent(QStringLiteral("select p.id, p.objVersion from profiles p inner join "
                                      "boxinfo b on p.id = b.currentProfileId"),
                       version, id);
}

bool ObjVersionController::getFormProfileVersion(qint64& version, qint64& id)
{
    if (!connected())
        return false;
    return readCurrent(QStringLiteral("select p.id, p.objVersion from formProfiles p inner "
                                      "join boxinfo b on p.id = b.formProfileId"),
                       version, id);
}

bool ObjVersionController::getEnabledProvidersVersion(qint64& version)
{
    if (!connected())
        return false;
    QSqlQuery query(connector->db);
    // Here a boxinfo without a row is a failure, and version stays as the caller passed it.
    if (!query.exec(QStringLiteral("select enabledProvidersObjVersion from boxinfo")) || !query.next()) {
        DB_LOG_ERROR(QtCriticalMsg, tr("Database error: "), query.lastError());
        return false;
    }
    version = query.value(0).toLongLong();
    return true;
}

// The statements passed in have no where clause, so they set every row of boxinfo; on an empty
// table they change nothing and the call still returns true.
bool ObjVersionController::setBoxValue(const QString& sql, const QString& placeholder, qint64 value)
{
    if (connector.isNull())
        return false;
    DbTransaction transaction(connector->db);
    if (!transaction.began())
        return false;
    {
        // The enclosing block destroys the query before commit() runs, so this statement is no
        // longer active on the connection by then.
        QSqlQuery query(connector->db);
        query.prepare(sql);
        query.bindValue(placeholder, QVariant::fromValue<qint64>(value));
        if (!query.exec()) {
            DB_LOG_ERROR(QtCriticalMsg, QString(), query.lastError());
            return false;
        }
    }
    if (!transaction.commit()) {
        DB_LOG_ERROR(QtCriticalMsg, QString(), transaction.commitError());
        return false;
    }
    return true;
}

bool ObjVersionController::setEnabledProvidersVersion(qint64 version)
{
    return setBoxValue(QStringLiteral("update boxinfo set enabledProvidersObjVersion = :objVersion"),
                       QStringLiteral(":objVersion"), version);
}

bool ObjVersionController::setDefCodesRemoveVersion(qint64 version)
{
    return setBoxValue(QStringLiteral("update boxinfo set removeDefCodesObjVersion = :removeVersion"),
                       QStringLiteral(":removeVersion"), version);
}
