/*
 * Guards a transaction by scope: two flags record whether one began and whether it was finished,
 * and the destructor rolls back only what began and was never finished. The logging helper picks
 * the stream by level, with critical and warning kept and any other type written as debug.
 */
#include "dbtransaction.h"

#include "dbconnector.h"

#include <QDebug>

DbTransaction::DbTransaction(const QSqlDatabase& db, bool begin)
    : m_db(db)
    , m_began(begin && m_db.transaction())
{ }

DbTransaction::DbTransaction(const DbConnector& connector, bool begin)
    : DbTransaction(connector.db, begin)
{ }

DbTransaction::~DbTransaction()
{
    if (m_began && !m_done)
        m_db.rollback();
}

bool DbTransaction::commit()
{
    if (!m_began || m_done)
        return true;
    // Set before the attempt, so that the destructor does not roll back a second time after a
    // failed commit.
    m_done = true;
    if (m_db.commit())
        return true;
    // The error is copied before the rollback, which can replace the connection's last error.
    m_commitError = m_db.lastError();
    m_db.rollback();
    return false;
}

namespace DbErrors {

void log(const QMessageLogger& place, QtMsgType type, const QString& prefix, const QSqlError& error,
         const QString& statement)
{
    QDebug debug = type == QtCriticalMsg ? place.critical()
        : type == QtWarningMsg           ? place.warning()
                                         : place.debug();
    if (!prefix.isEmpty()) {
        debug.noquote().nospace() << prefix << error.text();
        return;
    }
    if (!statement.isEmpty())
        debug << statement;
    debug << error;
}

}  // namespace DbErrors
