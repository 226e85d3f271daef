#pragma once

// The failure path of the database layer in one place: a transaction that is rolled back
// unless it was committed, and the error line that every statement failure writes.

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QtGlobal>

class DbConnector;

// One transaction on a connection. When none can begin (the connection is not open, or
// a transaction of a caller already runs on the connection, which all connectors of a
// thread share) began() is false and the work runs inside the caller's transaction.
class DbTransaction
{
public:
    explicit DbTransaction(const QSqlDatabase& db, bool begin = true);
    // A transaction on the connector's connection, for callers outside the database layer
    // whose writes go through the layer's loaders on the same thread and mode.
    explicit DbTransaction(const DbConnector& connector, bool begin = true);
    // Rolls back a transaction that began and was not committed.
    ~DbTransaction();

    bool began() const { return m_began; }
    // Commits the transaction (true when none began). A failed commit is rolled back;
    // commitError() then holds the connection's error from the commit.
    bool commit();
    QSqlError commitError() const { return m_commitError; }

private:
    Q_DISABLE_COPY(DbTransaction)

    QSqlDatabase m_db;
    bool m_began = false;
    bool m_done = false;
    QSqlError m_commitError;
};

namespace DbErrors {

// Writes the error line of a failed statement or commit at the level, from the caller's
// place (use DB_LOG_ERROR): with a prefix such as "Database error: ", the prefix and the
// error's text unquoted; without one, the statement (when given) and the error as QDebug
// shows them.
void log(const QMessageLogger& place, QtMsgType type, const QString& prefix, const QSqlError& error,
         const QString& statement = QString());

}  // namespace DbErrors

// The place of the failing operation in the log: its file, line and function.
#define DB_LOG_PLACE QMessageLogger(QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC)

#define DB_LOG_ERROR(type, ...) DbErrors::log(DB_LOG_PLACE, type, __VA_ARGS__)
