// The enabled flags of providers and the reset of the object versions.

#include "providersupdatemanager.h"

#include "dbconnector.h"
#include "dbtransaction.h"
#include "providersupdatemanagerutils.h"

#include <QDebug>
#include <QSqlError>

using namespace ProvidersUpdate;

namespace {

// Ids per enabling statement: every chunk is sent once, so no statement grows with the
// length of the list.
constexpr int kEnableChunk = 256;

}  // namespace

bool ProvidersUpdateManager::updateEnabledProviders(const QVariantList& providerIds)
{
    if (m_connector.isNull())
        return false;
    QSqlDatabase db = database();
    DbTransaction transaction(db);
    // A transaction already running on the connection also ends here: the update refuses to join
    // it, since a failure halfway could not then be undone on its own.
    if (!transaction.began())
        return false;

    QSqlQuery query(db);
    // Every flag is cleared first, so the list is the complete new set and an empty list leaves
    // all providers disabled. Any later return before the commit lets the transaction's destructor
    // bring the old flags back.
    if (!query.exec(QStringLiteral("update providers set enabled = 0"))) {
        DB_LOG_ERROR(QtCriticalMsg, tr("Database error: "), query.lastError());
        return false;
    }

    // The ids are written as decimal integers converted here, never as text from outside.
    QStringList chunk;
    chunk.reserve(kEnableChunk);
    for (int i = 0; i < providerIds.size(); ++i) {
        chunk << QString::number(idValue(providerIds.at(i)));
        // Ids gather until the chunk is full or the list ends. With 600 ids the statements carry
        // 256, 256 and 88; the second condition is what sends the last, shorter chunk.
        if (chunk.size() < kEnableChunk && i + 1 < providerIds.size())
            continue;
        if (!query.exec(QStringLiteral("update providers set enabled = 1 where id in (%1)")
                            .arg(chunk.join(QStringLiteral(", "))))) {
            DB_LOG_ERROR(QtCriticalMsg, tr("Database error: "), query.lastError());
            return false;
        }
        chunk.clear();
    }

    if (!transaction.commit()) {
        DB_LOG_ERROR(QtCriticalMsg, tr("Database error: "), transaction.commitError());
        return false;
    }
    return true;
}

void ProvidersUpdateManager::resetObjVersion()
{
    if (m_connector.isNull())
        return;
    QSqlDatabase db = database();
    DbTransaction transaction(db);
    if (!transaction.began())
        return;

    static const char* const statements[] = {
        "update providers set objVersion = -1",    "update comissions set objVersion = -1",
        "update defcodes set objVersion = -1",     "update profiles set objVersion = -1",
        "update regions set objVersion = -1",      "update boxinfo set enabledProvidersObjVersion = -1",
        "update formProfiles set objVersion = -1",
    };
    QSqlQuery query(db);
    for (const char* statement : statements) {
        // A failed statement is logged and the loop goes on, so the other tables are still reset
        // and committed.
        if (!query.exec(QLatin1String(statement)))
            DB_LOG_ERROR(QtCriticalMsg, tr("Database error: "), query.lastError());
    }

    if (!transaction.commit())
        DB_LOG_ERROR(QtCriticalMsg, tr("Database error: "), transaction.commitError());
}
