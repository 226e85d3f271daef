// Storing downloaded pages of providers: groups, provider rows, parameter trees and
// barcodes; reading a parameter tree back.

#include "providersupdatemanager.h"

#include "dbconnector.h"
#include "dbtransaction.h"
#include "fixnumber.h"
#include "providersupdatemanagerutils.h"
#include "qtlogger.h"

#include <QDebug>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSet>
#include <QSqlError>
#include <QSqlRecord>

#include <algorithm>
#include <functional>
#include <initializer_list>

using namespace ProvidersUpdate;

namespace {

const QString kId = QStringLiteral("id");
const QString kName = QStringLiteral("name");
const QString kGroupId = QStringLiteral("groupId");
const QString kGroupName = QStringLiteral("groupName");
const QString kItems = QStringLiteral("items");

// The "values" of a parameter as its stored templates text.
QString templatesText(const QVariant& values)
{
    // The variant's actual type picks the form: a list of the strings a and b becomes the array
    // ["a","b"], a map becomes a JSON object, both without added white space.
    switch (values.userType()) {
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        return QString::fromUtf8(
            QJsonDocument(QJsonArray::fromVariantList(values.toList())).toJson(QJsonDocument::Compact));
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
        return QString::fromUtf8(
            QJsonDocument(QJsonObject::fromVariantMap(values.toMap())).toJson(QJsonDocument::Compact));
    default:
        return QString(QLatin1String(""));
    }
}

// A flag of a parameter record: 1 when true or absent, 0 when false.
int flagOrOne(const QVariantMap& record, const QString& key)
{
    const QVariant value = record.value(key);
    if (isNullValue(value))
        return 1;
    return value.toBool() ? 1 : 0;
}

}  // namespace

// Works on a copy of the page, because prepareProviders rewrites the records. The result tells
// only whether the provider transaction was committed: true can come with a filled errorString()
// when groups or single providers were left out.
bool ProvidersUpdateManager::saveProviders(const QVariantList& providers)
{
    m_errorString.clear();
    QVariantList page = providers;
    QVariantList groups;
    prepareProviders(page, groups);
    QStringList reasons;
    // Groups that are not stored leave out the providers that name them; the others of
    // the page still go in.
    if (!updateGroups(groups))
        reasons << tr("The provider groups could not be stored: %1").arg(m_writeError);
    // updateProviders clears both m_errorString and m_writeError, so the reason for the groups has
    // to be taken before this call.
    const bool providersCommitted = updateProviders(page);
    if (!m_errorString.isEmpty())
        reasons << m_errorString;
    m_errorString = reasons.join(QStringLiteral("; "));
    return providersCommitted;
}

// Collects the groups named by the records, each id once and with the name seen first: records
// with groups 5 "A", 5 "B" and 7 "C" give the groups 5 "A" and 7 "C". A record without a group, or
// with a group that has no name, stays in the page unchanged and adds no group.
void ProvidersUpdateManager::prepareProviders(QVariantList& providers, QVariantList& groups)
{
    groups.clear();
    QSet<qint64> taken;
    for (int i = 0; i < providers.size(); ++i) {
        QVariantMap record = providers.at(i).toMap();
        const QVariant groupValue = record.value(kGroupId);
        if (isNullValue(groupValue))
            continue;
        const qint64 groupId = idValue(groupValue);
        const QString groupName = record.value(kGroupName).toString();
        if (groupName.isEmpty()) {
            qWarning().noquote().nospace() << tr("Incorrect group: ") << groupId;
            continue;
        }
        record.remove(kGroupName);
        record.insert(kGroupId, groupId);
        // record is a copy, since toMap() returns by value; the changes reach the page only
        // through this assignment.
        providers[i] = record;
        if (!taken.contains(groupId)) {
            taken.insert(groupId);
            groups << QVariantMap{{kId, groupId}, {kName, groupName}};
        }
    }
}

// The columns a parameter record fills (all but id, providerId and parentId) with their
// placeholders, and where the columns that are not copied from the record stand.
struct ProvidersUpdateManager::ParamColumns
{
    // indexOf() gives -1 for a column the table does not have. The loop in insertProviderParams
    // counts from 0 and never meets -1, so the special handling of that column then simply does
    // not take place.
    explicit ParamColumns(const QStringList& columns)
        : names(columns)
        , printable(columns.indexOf(QStringLiteral("printable")))
        , readonly(columns.indexOf(QStringLiteral("readonly")))
        , templates(columns.indexOf(QStringLiteral("templates")))
    {
        placeholders.reserve(names.size());
        for (const QString& column : names)
            placeholders << QLatin1Char(':') + column;
    }

    // Parallel to placeholders: the entry at one index of either list belongs to the same column.
    QStringList names;
    QStringList placeholders;
    int printable;
    int readonly;
    int templates;
};

// The barcode statements of one call, prepared once and bound per provider.
struct ProvidersUpdateManager::PageStatements
{
    explicit PageStatements(const QSqlDatabase& db)
        : barcodesDelete(db)
        , barcodesInsert(db)
    {
        // The &= below does not short-circuit, so the insert is prepared even when the delete
        // failed, and each query carries its own error for ProviderWrite to pick up.
        prepared = barcodesDelete.prepare(QStringLiteral("delete from barcodes where providerId = :id"));
        prepared &= barcodesInsert.prepare(
            QStringLiteral("insert into barcodes (providerId, firstSymbol, lastSymbol, firstValue, lastValue)"
                           "values (:providerId, :firstSymbol, :lastSymbol, :firstValue, :lastValue)"));
    }

    QSqlQuery barcodesDelete;
    QSqlQuery barcodesInsert;
    bool prepared = false;
};

namespace {

// An id bound as a whole number, which the look-up of stored ids can match.
bool isWholeId(const QVariant& id)
{
    // Other types, such as text or a double, are refused here; updateProviders then looks such an
    // id up on its own through lookUpStoredProvider.
    switch (id.userType()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return true;
    default:
        return false;
    }
}

}  // namespace

// Adds to stored those ids of the page that exist in the table. After a false return the set may
// be partly filled; updateProviders then disregards it and looks up each provider separately.
bool ProvidersUpdateManager::readStoredProviderIds(const QVariantList& providers, QSet<qint64>& stored)
{
    // Bound values per statement, well below SQLite's limit of host parameters.
    constexpr int kChunk = 256;
    QList<qint64> ids;
    ids.reserve(providers.size());
    for (const QVariant& entry : providers) {
        const QVariant id = bindableValue(entry.toMap().value(kId));
        if (isWholeId(id))
            ids << id.toLongLong();
    }
    QSqlQuery query(database());
    for (int first = 0; first < ids.size(); first += kChunk) {
        const int size = std::min(kChunk, int(ids.size()) - first);
        // The text depends only on the number of marks, so it is prepared for the first chunk and
        // again for a shorter last one. With 600 ids the chunks are 256, 256 and 88: prepared at 0
        // and 512, reused at 256. A chunk of one id repeats the second part zero times and leaves
        // a single mark.
        if (first == 0 || size < kChunk) {
            QString marks = QStringLiteral("?");
            marks += QStringLiteral(", ?").repeated(size - 1);
            if (!query.prepare(QStringLiteral("select id from providers where id in (%1)").arg(marks)))
                return false;
        }
        for (int i = first; i < first + size; ++i)
            query.addBindValue(ids.at(i));
        if (!query.exec())
            return false;
        while (query.next())
            stored.insert(query.value(0).toLongLong());
        query.finish();
    }
    return true;
}

namespace {

QStringList withoutColumns(QStringList columns, const QStringList& dropped)
{
    for (const QString& column : dropped)
        columns.removeAll(column);
    return columns;
}

}  // namespace

// The statements of one page of providers, prepared once and bound per provider: the
// provider row's upsert, its parameter tree, its barcodes, and the savepoint that keeps
// each provider whole (its journal is kept in memory, see DbConnector).
struct ProvidersUpdateManager::ProviderWrite
{
    // The id column is left out of the parameter insert so that the database assigns it;
    // insertProviderParams reads it back to link the children. providerId and parentId are in the
    // statement but not in paramColumns, because they come from the position in the tree and not
    // from the record.
    ProviderWrite(ProvidersUpdateManager& manager, const QSqlDatabase& db)
        : upsert(db)
        , paramsDelete(db)
        , paramInsertColumns(withoutColumns(manager.tableColumns(QStringLiteral("providerparams")), {kId}))
        , paramsInsert(db)
        , paramColumns(
              withoutColumns(paramInsertColumns, {QStringLiteral("providerId"), QStringLiteral("parentId")}))
        , statements(db)
        , savepoint(db)
        , rollbackToSavepoint(db)
        , releaseSavepoint(db)
    {
        // A statement that cannot be prepared (a missing table or column) fails the page
        // as a whole instead of every provider one by one.
        const auto note = [this](bool ok, std::initializer_list<const QSqlQuery*> queries) {
            // Only the first failure is recorded. The statements after it are still prepared,
            // since the argument is evaluated before this test.
            if (ok || !prepared)
                return;
            prepared = false;
            for (const QSqlQuery* query : queries) {
                if (query->lastError().isValid()) {
                    prepareError = query->lastError();
                    break;
                }
            }
        };
        note(manager.prepareUpsert(QStringLiteral("providers"), {QStringLiteral("enabled")}, upsert),
             {&upsert.count, &upsert.insert, &upsert.update});
        note(
            paramsDelete.prepare(QStringLiteral("delete from providerparams where providerId = :providerId")),
            {&paramsDelete});
        note(paramsInsert.prepare(insertStatement(QStringLiteral("providerparams"), paramInsertColumns)),
             {&paramsInsert});
        note(statements.prepared, {&statements.barcodesDelete, &statements.barcodesInsert});
        // These results are not part of prepared: a savepoint that could not be prepared fails at
        // its exec(), where writeProviderWhole leaves the provider out.
        savepoint.prepare(QStringLiteral("SAVEPOINT providerwrite"));
        rollbackToSavepoint.prepare(QStringLiteral("ROLLBACK TO SAVEPOINT providerwrite"));
        releaseSavepoint.prepare(QStringLiteral("RELEASE SAVEPOINT providerwrite"));
        fixedSummColumn = upsert.columns.indexOf(QStringLiteral("fixedSumm"));
        changeDateColumn = upsert.columns.indexOf(QStringLiteral("changeDate"));
        relevanceColumn = upsert.columns.indexOf(QStringLiteral("relevance"));
    }

    // bindProviderRow and writeProviderWhole must pass the same stored value for a provider, or
    // the values would be bound to one statement and the other one executed.
    QSqlQuery& rowWrite(bool stored) { return stored ? upsert.update : upsert.insert; }

    Upsert upsert;
    QSqlQuery paramsDelete;
    // Must stay declared before paramColumns, whose initialiser reads it: members are initialised
    // in the order of their declaration, whatever the constructor's list says.
    QStringList paramInsertColumns;
    QSqlQuery paramsInsert;
    ParamColumns paramColumns;
    PageStatements statements;
    QSqlQuery savepoint;
    QSqlQuery rollbackToSavepoint;
    QSqlQuery releaseSavepoint;
    int fixedSummColumn = -1;
    int changeDateColumn = -1;
    int relevanceColumn = -1;
    // Whether every statement of the page could be prepared: a missing table or column
    // fails the whole page, not each provider.
    bool prepared = true;
    QSqlError prepareError;
};

// Writes the page in one transaction with a savepoint for each provider. A record is looked up,
// bound and written; a failure in any step puts its id in leftOut and the loop goes on. The result
// is false only when the transaction cannot begin, a statement cannot be prepared or the commit
// fails. With 2 of 50 providers refused, 48 are committed and the result is true with
// m_errorString set.
bool ProvidersUpdateManager::updateProviders(const QVariantList& providers)
{
    m_errorString.clear();
    m_writeError.clear();
    DbTransaction transaction(database());
    if (!beginWriterTransaction(transaction)) {
        m_errorString = m_writeError;
        return false;
    }

    ProviderWrite write(*this, database());
    if (!write.prepared) {
        DB_LOG_ERROR(QtCriticalMsg, tr("Database error: "), write.prepareError);
        m_errorString = tr("The providers could not be written: %1").arg(errorReason(write.prepareError));
        return false;
    }

    // Whole ids are looked up for the page at once; any other id, or all of them when
    // that fails, one by one.
    QSet<qint64> storedIds;
    const bool idsRead = readStoredProviderIds(providers, storedIds);

    QList<qint64> leftOut;
    for (const QVariant& entry : providers) {
        const QVariantMap record = entry.toMap();
        const QVariant id = bindableValue(record.value(kId));
        const qint64 providerId = idValue(id);
        const bool wholeId = idsRead && isWholeId(id);

        bool stored = wholeId && storedIds.contains(providerId);
        // The order matters: the look-up may set stored, which then chooses between insert and
        // update in the two calls after it. The first false skips the rest.
        if ((!wholeId && !lookUpStoredProvider(write, id, providerId, stored))
            || !bindProviderRow(write, record, providerId, stored)
            || !writeProviderWhole(write, record, id, providerId, stored)) {
            leftOut << providerId;
            continue;
        }
        // A page may carry the same id twice. Once the first record is written the second has to
        // update that row, not insert it again. A refused provider never gets here, so its id is
        // not wrongly taken as stored.
        if (wholeId)
            storedIds.insert(providerId);
    }

    if (!leftOut.isEmpty())
        noteLeftOutProviders(leftOut, providers.size());

    // A failed commit concerns the whole page, so its reason replaces the message about single
    // providers set just before.
    if (!commitWriterTransaction(transaction)) {
        m_errorString = m_writeError;
        return false;
    }
    // Providers refused one by one leave the rest committed: errorString() names them.
    return true;
}

// Counts the rows with this id, for ids that the look-up by page did not settle. It runs inside
// the page's transaction, so it also sees a provider written earlier from the same page.
bool ProvidersUpdateManager::lookUpStoredProvider(ProviderWrite& write, const QVariant& id, qint64 providerId,
                                                  bool& stored)
{
    QSqlQuery& count = write.upsert.count;
    count.bindValue(QStringLiteral(":id"), id);
    if (!count.exec() || !count.next()) {
        // The error is copied before finish() and the logging, so later use of the query cannot
        // change what is reported.
        const QSqlError error = count.lastError();
        qWarning().noquote().nospace() << logText([&](QTextStream& s) {
            s << tr("Database error: ") << error.databaseText() << logEndl << count.lastQuery() << logEndl
              << "id = " << providerId;
        });
        count.finish();
        noteWriteError(errorReason(error));
        return false;
    }
    stored = count.value(0).toLongLong() != 0;
    count.finish();
    return true;
}

// Only binds values and executes nothing. An unusable sum is therefore refused before the
// savepoint is opened, with nothing of this provider to undo.
bool ProvidersUpdateManager::bindProviderRow(ProviderWrite& write, const QVariantMap& record,
                                             qint64 providerId, bool stored)
{
    // The page carries the sum in major units and the table in minor ones: with the factor 100, a
    // sum of 12.5 is stored as 1250.
    FixNumber fixedSumm(100);
    const QVariant fixedSummValue = record.value(QStringLiteral("fixedSumm"));
    if (!isNullValue(fixedSummValue) && !fixedSumm.fromDouble(fixedSummValue.toDouble())) {
        qWarning().noquote().nospace()
            << tr("Invalid fixed sum of provider %1: ").arg(providerId) << fixedSummValue.toString();
        noteWriteError(tr("invalid fixed sum %1").arg(fixedSummValue.toString()));
        return false;
    }
    QSqlQuery& row = write.rowWrite(stored);
    const QStringList& columns = write.upsert.columns;
    // The statement is reused from provider to provider, so each column is bound anew on every
    // call and no value of the previous provider remains. The sum is converted, while changeDate
    // and relevance get NULL and 0 whatever the record holds.
    for (int i = 0; i < columns.size(); ++i) {
        QVariant value;
        if (i == write.fixedSummColumn)
            value = fixedSumm.value();
        else if (i == write.changeDateColumn)
            value = QVariant();
        else if (i == write.relevanceColumn)
            value = 0;
        else
            value = bindableValue(record.value(columns.at(i)));
        row.bindValue(write.upsert.placeholders.at(i), value);
    }
    return true;
}

// Writes the provider row, its parameters and its barcodes inside one savepoint, so that either
// all of them change or none. The flag written links the steps: after the first failure the
// remaining ones are skipped and the function goes on to the rollback.
bool ProvidersUpdateManager::writeProviderWhole(ProviderWrite& write, const QVariantMap& record,
                                                const QVariant& id, qint64 providerId, bool stored)
{
    // Without its savepoint the provider could not be undone as a whole: leave it out.
    if (!write.savepoint.exec()) {
        qWarning().noquote().nospace() << logText([&](QTextStream& s) {
            s << tr("Database error: ") << write.savepoint.lastError().databaseText() << logEndl
              << write.savepoint.lastQuery() << logEndl << "id = " << providerId;
        });
        noteWriteError(errorReason(write.savepoint.lastError()));
        return false;
    }
    QSqlQuery& row = write.rowWrite(stored);
    bool written = row.exec();
    if (!written) {
        const QSqlError error = row.lastError();
        qWarning().noquote().nospace() << logText([&](QTextStream& s) {
            s << tr("Database error: ") << logEndl << error.databaseText() << logEndl << error.driverText()
              << logEndl << row.lastQuery() << logEndl << "id = " << providerId << logEndl << '"'
              << boundValuesJson(row) << '"' << logEndl << row.lastQuery();
        });
    }
    // An update keeps the provider's old parameter rows, so they are removed before the new tree
    // goes in. After an insert this step is skipped.
    if (written && stored) {
        write.paramsDelete.bindValue(QStringLiteral(":providerId"), id);
        written = write.paramsDelete.exec();
        if (!written) {
            const QSqlError error = write.paramsDelete.lastError();
            qWarning().noquote().nospace() << logText([&](QTextStream& s) {
                s << tr("Database error: ") << error.databaseText() << logEndl
                  << write.paramsDelete.lastQuery() << logEndl << "id = " << providerId;
            });
        }
    }
    if (written)
        written = insertProviderParams(record.value(QStringLiteral("parameters")).toList(), id, QVariant(),
                                       write.paramsInsert, write.paramColumns);
    // A record without barcodes gives an empty list here; replaceProviderBarcodes then deletes the
    // stored rules and adds none.
    if (written)
        written = replaceProviderBarcodes(
            record.value(QStringLiteral("barcode")).toMap().value(QStringLiteral("itm")).toList(), id,
            write.statements);
    if (written) {
        // Releasing ends the savepoint but keeps its changes pending in the enclosing transaction;
        // they become permanent only when updateProviders commits.
        write.releaseSavepoint.exec();
        return true;
    }
    // The statement that failed says why.
    for (const QSqlQuery* failed : {&row, &write.paramsDelete, &write.paramsInsert,
                                    &write.statements.barcodesDelete, &write.statements.barcodesInsert}) {
        if (failed->lastError().isValid()) {
            noteWriteError(errorReason(failed->lastError()));
            break;
        }
    }
    // Back to the provider's stored state: no half-written parameter tree.
    if (!write.rollbackToSavepoint.exec())
        qCritical().noquote().nospace()
            << tr("Database error: ") << write.rollbackToSavepoint.lastError().text();
    // ROLLBACK TO undoes the changes but leaves the savepoint itself open. Without this release
    // each refused provider would leave one more savepoint nested in the transaction.
    write.releaseSavepoint.exec();
    qWarning().noquote().nospace()
        << tr("Provider %1 keeps its stored state: it could not be written whole").arg(providerId);
    return false;
}

void ProvidersUpdateManager::noteLeftOutProviders(const QList<qint64>& leftOut, int total)
{
    qWarning().noquote().nospace() << tr("Providers left out: ") << joinIds(leftOut);
    // The two-argument form of arg() fills %3 and %4 in a single pass, so a percent sign followed
    // by a digit in the ids or the error text is not taken for a marker.
    m_errorString = tr("%1 of %2 providers could not be stored (ids %3): %4")
                        .arg(leftOut.size())
                        .arg(total)
                        .arg(shownIds(leftOut), m_writeError);
}

// For callers with their own insert statement. The pointer is used unchecked, so it must not be
// null, and the query must already be prepared with :providerId, :parentId and one placeholder for
// each name in columns.
bool ProvidersUpdateManager::updateProviderParams(const QVariant& params, const QVariant& providerId,
                                                  QSqlQuery* insertQuery, const QStringList& columns,
                                                  const QVariant& parentId)
{
    return insertProviderParams(params.toList(), providerId, parentId, *insertQuery, ParamColumns(columns));
}

// Inserts the tree depth first through one shared statement: a row, then its items with the row's
// new id as parentId, then the next sibling. For A with items B and C, followed by D, the order is
// A, B, C, D. A failure at any depth returns false through all levels; rows already inserted are
// left for the caller to undo.
bool ProvidersUpdateManager::insertProviderParams(const QVariantList& list, const QVariant& providerId,
                                                  const QVariant& parentId, QSqlQuery& insertQuery,
                                                  const ParamColumns& columns)
{
    const QVariant boundProviderId = bindableValue(providerId);
    insertQuery.bindValue(QStringLiteral(":providerId"), boundProviderId);
    if (list.isEmpty())
        return true;

    const QVariant boundParentId = bindableValue(parentId);
    for (const QVariant& entry : list) {
        const QVariantMap record = entry.toMap();
        const QVariant name = record.value(kName);
        // A record without a name is skipped together with its items, and this does not fail the
        // provider.
        if (isNullValue(name) || name.toString().isEmpty()) {
            qWarning().noquote().nospace()
                << tr("Empty parameter name of provider %1").arg(idValue(providerId));
            continue;
        }

        // Bound again for each entry, because inserting the previous entry's items left their
        // parent in the shared statement. Without it, D in the example above would become a child
        // of A.
        insertQuery.bindValue(QStringLiteral(":parentId"), boundParentId);
        for (int i = 0; i < columns.names.size(); ++i) {
            QVariant value;
            if (i == columns.printable)
                value = flagOrOne(record, QStringLiteral("printInCheck"));
            else if (i == columns.readonly)
                value = flagOrOne(record, QStringLiteral("barcodeReadOnly"));
            else if (i == columns.templates)
                value = templatesText(record.value(QStringLiteral("values")));
            else
                value = bindableValue(record.value(columns.names.at(i)));
            insertQuery.bindValue(columns.placeholders.at(i), value);
        }

        if (!insertQuery.exec()) {
            const QSqlError error = insertQuery.lastError();
            qWarning().noquote().nospace() << logText([&](QTextStream& s) {
                s << tr("Database error: ") << error.databaseText() << logEndl << insertQuery.lastQuery()
                  << logEndl << "id = " << idValue(providerId);
            });
            return false;
        }

        // Has to be read before the items are inserted, since each further insert replaces the
        // last id.
        const QVariant newId = insertQuery.lastInsertId();
        const QVariantList items = record.value(kItems).toList();
        if (!items.isEmpty() && !insertProviderParams(items, providerId, newId, insertQuery, columns))
            return false;
    }
    return true;
}

// Opens no transaction or savepoint, so the deletion and the inserts belong to whatever
// transaction the caller has running. If the delete could not be prepared, its exec() fails and
// the result is false.
bool ProvidersUpdateManager::updateProviderBarcodes(const QVariantList& barcodes, const QVariant& providerId)
{
    PageStatements statements(database());
    return replaceProviderBarcodes(barcodes, providerId, statements);
}

// Deletes the provider's rules before inserting the new ones, so that rules missing from the new
// list disappear. An empty list is thus the way to remove them all.
bool ProvidersUpdateManager::replaceProviderBarcodes(const QVariantList& barcodes, const QVariant& providerId,
                                                     PageStatements& statements)
{
    const qint64 id = idValue(providerId);

    QSqlQuery& remove = statements.barcodesDelete;
    remove.bindValue(QStringLiteral(":id"), id);
    if (!remove.exec()) {
        qWarning().noquote().nospace() << tr("Database error: ") << remove.lastError().text();
        return false;
    }
    if (barcodes.isEmpty())
        return true;

    QSqlQuery& insert = statements.barcodesInsert;
    insert.bindValue(QStringLiteral(":providerId"), bindableValue(providerId));

    const QString s = QStringLiteral("s");
    const QString f = QStringLiteral("f");
    bool complete = true;
    for (const QVariant& itemValue : barcodes) {
        const QVariantMap item = itemValue.toMap();
        if (item.isEmpty())
            continue;
        const QVariantMap pos = item.value(QStringLiteral("pos")).toMap();
        // The symbol range is bound once per item and stays bound for all of its value ranges. An
        // item at symbols 1 to 3 with the ranges 100 to 199 and 500 to 599 gives two rows, both
        // with symbols 1 and 3.
        insert.bindValue(QStringLiteral(":firstSymbol"), pos.value(s).toLongLong());
        insert.bindValue(QStringLiteral(":lastSymbol"), pos.value(f).toLongLong());
        for (const QVariant& rangeValue : item.value(QStringLiteral("inter")).toList()) {
            const QVariantMap range = rangeValue.toMap();
            if (range.isEmpty())
                continue;
            insert.bindValue(QStringLiteral(":firstValue"), range.value(s).toLongLong());
            insert.bindValue(QStringLiteral(":lastValue"), range.value(f).toLongLong());
            if (!insert.exec()) {
                qWarning().noquote().nospace()
                    << tr("Database error: ") << insert.lastError().text()
                    << logText([&](QTextStream& st) { st << logEndl << "id = " << id; });
                // The remaining ranges are still tried, so the log shows each one that fails. The
                // false result then makes writeProviderWhole roll the provider back.
                complete = false;
            }
        }
    }
    return complete;
}

bool ProvidersUpdateManager::loadProviderParams(const QVariant& providerId, QVariantList& params)
{
    // Cleared before the query, so a failed read also leaves an empty list; only the return value
    // tells it apart from a provider without parameters.
    params.clear();
    QSqlQuery query(database());
    query.prepare(QStringLiteral("select * from providerparams where providerId = :providerId"));
    query.bindValue(QStringLiteral(":providerId"), bindableValue(providerId));
    if (!query.exec()) {
        qCritical().noquote().nospace() << tr("Database error: ") << query.lastError().text();
        return false;
    }

    const QString parentKey = QStringLiteral("parentId");
    // Sorted by id, which gives the top level in ascending order, unlike the children. Rows 1 and
    // 4 without a parent and rows 2 and 3 under 1, read in the order of their ids, come out as 1
    // with items 3 and 2, then 4.
    QMap<qint64, QVariantMap> topLevel;
    QHash<qint64, QList<QVariantMap>> children;  // in the order the rows were read
    while (query.next()) {
        const QSqlRecord row = query.record();
        QVariantMap map;
        for (int i = 0; i < row.count(); ++i) {
            if (row.fieldName(i) != QLatin1String("providerId"))
                map.insert(row.fieldName(i), row.value(i));
        }
        const QVariant parent = map.value(parentKey);
        if (isNullValue(parent))
            topLevel.insert(map.value(kId).toLongLong(), map);
        else
            children[parent.toLongLong()] << map;
    }

    // Children are listed from the row read last to the row read first. Every row has one
    // parent, so walking down from the top level never comes back to a row.
    std::function<QVariantMap(QVariantMap)> withItems = [&](QVariantMap map) {
        QVariantList items;
        // Rows are reached only through their parent's id, so a row whose parent is not among the
        // provider's rows does not appear in the result.
        const QList<QVariantMap> own = children.value(map.value(kId).toLongLong());
        for (auto it = own.crbegin(); it != own.crend(); ++it)
            items << withItems(*it);
        // Set on rows without children too, as an empty list, so each returned map has this key.
        map.insert(kItems, items);
        return map;
    };
    for (const QVariantMap& map : qAsConst(topLevel))
        params << withItems(map);
    return true;
}
