/*
 * Manages the SQLite connections behind the database layer. A connector's constructor makes the
 * folder, then finds or opens the connection named after its thread and mode, and raises a
 * per-thread count; its destructor lowers the count and closes the connection at zero. The static
 * version check and vacuum work through a temporary read-write connector, so they join the calling
 * thread's connection when one is open. The file itself is chosen from the current dealer when a
 * connection is opened. readRows is the common path for reading rows.
 */
#include "dbconnector.h"

#include "appfolders.h"
#include "appsession.h"
#include "dbinitializer.h"
#include "dbtransaction.h"
#include "filesafety.h"
#include "qtlogger.h"
#include "usercachesettings.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QThread>

// The read-write counter is created first, as the connection order of the program expects.
QThreadStorage<int> DbConnector::readWriteConnectionUsers;
QThreadStorage<int> DbConnector::readOnlyConnectionUsers;

namespace {

// The thread id goes into the connection name because Qt allows a database connection to be used
// only from the thread that created it.
QString currentThreadHex()
{
    return QString::number(reinterpret_cast<quintptr>(QThread::currentThreadId()), 16);
}

const char kDriver[] = "QSQLITE";

// Indexes of the download paths that the creation script gained later: made on every
// read-write opening too, so that files of earlier builds have them (the metadata
// version stays). Only tables that exist get one.
void createDownloadIndexes(QSqlDatabase& database)
{
    static const char* const statements[][2] = {
        {"providers", "CREATE INDEX IF NOT EXISTS provider_version_index ON providers (objVersion, id)"},
        {"barcodes", "CREATE INDEX IF NOT EXISTS barcode_provider_index ON barcodes (providerId)"},
    };
    const QStringList tables = database.tables();
    for (const auto& statement : statements) {
        if (!tables.contains(QLatin1String(statement[0])))
            continue;
        QSqlQuery query(database);
        // A failure is only logged: the database works without the index, just more slowly.
        if (!query.exec(QLatin1String(statement[1])))
            qWarning() << query.lastError();
    }
}

}  // namespace

DbConnector::DbConnector(bool readOnlyMode, QObject* parent)
    : QObject(parent)
    , readOnly(readOnlyMode)
    , connectionUsers(readOnlyMode ? &readOnlyConnectionUsers : &readWriteConnectionUsers)
{
    // The name must be set before init, since init and release use the object name as the key in
    // Qt's connection registry.
    setObjectName(connectionName(readOnly));
    init();
}

DbConnector::DbConnector(QObject* parent)
    : DbConnector(false, parent)
{ }

// When other connectors still use the connection, release leaves db set, and the assignment drops
// this object's handle on it.
DbConnector::~DbConnector()
{
    release();
    db = QSqlDatabase();
}

// Thread id 0x1a2c gives "DbConnector-1a2c-RO" for reading and "DbConnector-1a2c-RW" for writing,
// so the two modes never share a connection.
QString DbConnector::connectionName(bool readOnlyMode)
{
    return QStringLiteral("DbConnector-") + currentThreadHex()
        + (readOnlyMode ? QStringLiteral("-RO") : QStringLiteral("-RW"));
}

QString DbConnector::connectOptions(bool readOnlyMode)
{
    // The timeout is in milliseconds: a statement that meets a lock waits up to ten seconds before
    // it fails as busy.
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000");
    if (readOnlyMode)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI");
    return options;
}

void DbConnector::openConnection(QSqlDatabase& database)
{
    database.setDatabaseName(getDatabasePath());
    if (database.open()) {
        // SQLite keeps foreign key enforcement per connection and not in the file, so it is
        // switched on at each opening.
        QSqlQuery query(database);
        if (!query.exec(QStringLiteral("PRAGMA foreign_keys = true;")))
            DB_LOG_ERROR(QtWarningMsg, QString(), query.lastError());
        // Statement and savepoint journals in memory: the writers open a savepoint per
        // record, and a journal file would take two writes for every page it touches.
        if (!query.exec(QStringLiteral("PRAGMA temp_store = MEMORY;")))
            DB_LOG_ERROR(QtWarningMsg, QString(), query.lastError());
        return;
    }
    const QStringList lines{
        QStringLiteral("Database {"),
        database.hostName() + QStringLiteral(":") + QString::number(database.port()) + QStringLiteral("//")
            + database.databaseName(),
        database.userName(),
        database.driverName(),
        QStringLiteral("} opening error: "),
        database.lastError().text(),
    };
    qCritical() << logLines(lines);
}

// An open connection is returned as it is, with the file chosen when it was opened. A closed or
// new one goes through openConnection; the caller has to check isOpen, because a failed opening is
// only logged.
QSqlDatabase DbConnector::createConnection(bool readOnlyMode, const QString& name)
{
    QSqlDatabase database;
    if (QSqlDatabase::contains(name)) {
        database = QSqlDatabase::database(name, false);
    } else {
        database = QSqlDatabase::addDatabase(QLatin1String(kDriver), name);
        // Options take effect at the next opening, so they are set before it.
        database.setConnectOptions(connectOptions(readOnlyMode));
    }
    if (!database.isOpen()) {
        openConnection(database);
        if (!readOnlyMode && database.isOpen())
            createDownloadIndexes(database);
    }
    return database;
}

void DbConnector::init()
{
    // The folder is never writable by group or others.
    if (!FileSafety::makeFolder(getDatabaseDir(), false, &lastErrorText)) {
        qCritical().noquote() << tr("Can't create the database directory");
        return;
    }
    db = createConnection(readOnly, objectName());
    if (!db.isOpen())
        lastErrorText = tr("Cannot open the database %1: %2")
                            .arg(QDir::toNativeSeparators(db.databaseName()), db.lastError().text());
    // The user is counted even when the opening failed, so that release still removes the
    // registered name. After a folder failure nothing was registered, and counted stays false.
    const int users = (connectionUsers->hasLocalData() ? connectionUsers->localData() : 0) + 1;
    connectionUsers->setLocalData(users);
    counted = true;
    qDebug() << objectName() << users;
}

// With two connectors on one thread and mode, the first release takes the count from 2 to 1 and
// leaves the connection open; the second reaches 0, closes it and removes its name. The counted
// flag makes a repeated call do nothing.
void DbConnector::release()
{
    if (!counted)
        return;
    counted = false;
    const int users = (connectionUsers->hasLocalData() ? connectionUsers->localData() : 0) - 1;
    connectionUsers->setLocalData(users);
    if (users <= 0) {
        if (db.isOpen())
            db.close();
        // Drop our own handle first so that the registry holds the last reference.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(objectName());
    }
    qDebug() << objectName() << users;
}

// A boxinfo table that is missing or has no row counts as version 0 and still returns true, so
// checkDatabaseVersion can migrate such a file from the first script on.
bool DbConnector::getMetadata(qint32& version)
{
    if (!db.isOpen())
        return false;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("select metadata_version from boxinfo"))) {
        version = 0;
        qCritical().noquote() << tr("No metadata version in boxinfo");
        return true;
    }
    if (!query.next()) {
        version = 0;
        qCritical().noquote() << tr("The box is not registered");
        return true;
    }
    version = query.value(0).toInt();
    return true;
}

// version is optional and receives the version found. A file at version 2 with 4 expected returns
// 1 without update; with update, scripts 3 and 4 run in turn and the version is read again.
int DbConnector::checkDatabaseVersion(qint32* version, QString* message, bool update)
{
    DbConnector connector(false, nullptr);
    qint32 localVersion = version ? *version : 0;
    const bool read = connector.getMetadata(localVersion);
    if (version)
        *version = localVersion;
    const QString checkingError = tr("Database checking error. Try restart the application");
    if (!read) {
        if (message)
            *message = checkingError;
        return 1;
    }
    if (localVersion == expectedMetadataVersion)
        return 0;
    if (localVersion > expectedMetadataVersion) {
        if (message)
            *message = tr("The database requires a application update.");
        return 3;
    }
    if (!update) {
        if (message)
            *message = checkingError;
        return 1;
    }
    DbInitializer initializer(nullptr);
    QSqlDatabase database = connector.db;
    // Each version is applied by its own updateDatabase call, so a failure at 4 leaves the result
    // of 3 in the file and a later check continues from there.
    for (qint32 n = localVersion + 1; n <= expectedMetadataVersion; ++n) {
        if (!initializer.updateDatabase(&database, n)) {
            if (message)
                *message = checkingError;
            return 1;
        }
    }
    // Reads the version back from the file instead of assuming success; update is false here, so
    // there is no second round of migration.
    return checkDatabaseVersion(version, message, false);
}

// SQLite refuses VACUUM inside a transaction. As this uses the thread's shared read-write
// connection, the caller must not have a transaction open on it.
bool DbConnector::vacuum()
{
    DbConnector connector(false, nullptr);
    QSqlQuery query(connector.db);
    if (!query.exec(QStringLiteral("VACUUM;"))) {
        DB_LOG_ERROR(QtCriticalMsg, QString(), query.lastError(), query.lastQuery());
        return false;
    }
    return true;
}

// The result ends in a slash, and getDatabasePath relies on that when it appends the file name.
QString DbConnector::getDatabaseDir()
{
    return QDir::fromNativeSeparators(AppFolders::subFolder(QStringLiteral("db"))) + QLatin1Char('/');
}

// Each dealer has a file of its own, named by 32 upper-case hexadecimal digits: dealer 15 gives
// the MD5 digest of the text "15" plus ".DB". Without a dealer in the session (-1), the last
// dealer from the user's settings is taken.
QString DbConnector::getDatabasePath()
{
    const qint64 dealerId = AppSession::currentSession().dealerId();
    const QString dealer = dealerId == -1 ? UserCacheSettings().lastDealer() : QString::number(dealerId);
    const QByteArray digest
        = QCryptographicHash::hash(dealer.toUtf8(), QCryptographicHash::Md5).toHex().toUpper();
    return getDatabaseDir() + QString::fromLatin1(digest) + QStringLiteral(".DB");
}

QString sha1Base64Text(const QString& first, const QString& second)
{
    const QByteArray digest = QCryptographicHash::hash((first + second).toUtf8(), QCryptographicHash::Sha1);
    return QString::fromLatin1(digest.toBase64());
}

// Without values the statement is executed directly; otherwise it is prepared and the values are
// bound to its placeholders in list order. take gets the query positioned on the current row, so
// it must copy what it needs and leave the position alone.
bool DbConnector::readRows(const QString& sql, const QVariantList& values,
                           const std::function<void(const QSqlQuery&)>& take, QString& error) const
{
    error.clear();
    QSqlQuery query(db);
    // Has to be set before execution; the driver then does not cache rows that were already
    // passed.
    query.setForwardOnly(true);
    bool ran = values.isEmpty() ? query.exec(sql) : query.prepare(sql);
    if (ran && !values.isEmpty()) {
        for (const QVariant& value : values)
            query.addBindValue(value);
        ran = query.exec();
    }
    if (!ran) {
        error = query.lastError().text();
        return false;
    }
    while (query.next())
        take(query);
    return true;
}
