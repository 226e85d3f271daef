/*
 * Reads and writes descriptor rows through one connector, either its own or one lent by the
 * caller. Every lookup builds a condition and goes through the private load(), which turns rows
 * into descriptors. Both ways of saving first build a map keyed by column name and then meet in
 * save(), which writes the whole row. The caller chooses whether save() opens its own transaction
 * or works inside whatever already runs on the connection.
 */
#include "filedescriptorscontroller.h"

#include "boxfiledescriptorkeys.h"
#include "dbconnector.h"
#include "dbtransaction.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>

namespace {

namespace Keys = BoxFileDescriptorKeys;

// The columns of a descriptor row, named as the keys of a descriptor map.
const QLatin1String kColumns[] = {Keys::kId,    Keys::kDealerId, Keys::kKindId,   Keys::kName,
                                  Keys::kTitle, Keys::kUrl,      Keys::kDataHash, Keys::kDataSize};

// Qt 5's JSON hands whole numbers over as doubles; they are stored as integers so that
// ids and sizes read back unchanged (a size column of text affinity would otherwise keep
// "12345.0").
QVariant storable(const QVariant& value)
{
    if (value.userType() == QMetaType::Double || value.userType() == QMetaType::Float) {
        // Only finite whole numbers inside the qint64 range are converted: 12345.0 becomes 12345,
        // while 12345.5 stays a double. The upper bound is exclusive because 9223372036854775808
        // is one more than a qint64 can hold, and casting it would be undefined; the lower bound
        // fits exactly.
        const double number = value.toDouble();
        if (std::isfinite(number) && std::trunc(number) == number && number >= -9223372036854775808.0
            && number < 9223372036854775808.0)
            return QVariant::fromValue<qint64>(static_cast<qint64>(number));
    }
    return value;
}

QVariant nullableText(const QString& text)
{
    // A null string is stored as NULL, while an empty but non-null one stays empty text, so the
    // two remain distinct in the table.
    return text.isNull() ? QVariant(QVariant::String) : QVariant(text);
}

}  // namespace

// The connector is a child of this object and is deleted with it.
FileDescriptorsController::FileDescriptorsController(QObject* parent)
    : QObject(parent)
    , connector(new DbConnector(true, this))
{ }

// The connector is held by a QPointer, which turns null if its owner deletes it first; hence the
// null checks before each use.
FileDescriptorsController::FileDescriptorsController(DbConnector* dbConnector, QObject* parent)
    : QObject(parent)
    , connector(dbConnector)
{ }

bool FileDescriptorsController::load(const QString& filter, QList<BoxFileDescriptor>& descriptors)
{
    return load(filter, QVariantMap(), descriptors);
}

bool FileDescriptorsController::load(const QString& filter, const QVariantMap& bindings,
                                     QList<BoxFileDescriptor>& descriptors)
{
    // The list is emptied before anything can fail, so after a false return it never holds rows of
    // an earlier call.
    descriptors.clear();
    if (connector.isNull() || !connector->db.isOpen())
        return false;
    QString sql = QStringLiteral("select * from fileDescriptors");
    if (!filter.isEmpty())
        sql += QStringLiteral(" where %1").arg(filter);
    QSqlQuery query(connector->db);
    query.prepare(sql);
    // The keys are the placeholder names with their colon, such as ":name".
    for (auto it = bindings.cbegin(); it != bindings.cend(); ++it)
        query.bindValue(it.key(), it.value());
    if (!query.exec()) {
        DB_LOG_ERROR(QtCriticalMsg, QString(), query.lastError());
        return false;
    }
    while (query.next()) {
        const QSqlRecord row = query.record();
        BoxFileDescriptor descriptor;
        descriptor.setId(row.value(QStringLiteral("id")).toLongLong());
        descriptor.setDealerId(row.value(QStringLiteral("dealerId")).toLongLong());
        descriptor.setKindId(row.value(QStringLiteral("kindId")).toLongLong());
        descriptor.setName(row.value(QStringLiteral("name")).toString());
        descriptor.setTitle(row.value(QStringLiteral("title")).toString());
        descriptor.setUrl(row.value(QStringLiteral("url")).toString());
        descriptor.setDataHash(row.value(QStringLiteral("dataHash")).toString());
        descriptor.setDataSize(row.value(QStringLiteral("dataSize")).toLongLong());
        descriptors.append(descriptor);
    }
    return true;
}

bool FileDescriptorsController::getDescriptorById(qint64 id, BoxFileDescriptor& descriptor)
{
    QList<BoxFileDescriptor> found;
    // A failed read and a missing row both give false, and the caller's descriptor is then left
    // untouched.
    if (!load(QStringLiteral("id = %1").arg(id), found) || found.isEmpty())
        return false;
    descriptor = found.first();
    return true;
}

bool FileDescriptorsController::getDescriptorByName(const QString& name, BoxFileDescriptor& descriptor)
{
    if (connector.isNull())
        return false;
    // The name is bound, so quotes in it need no escaping; a null name binds NULL and
    // matches nothing.
    QList<BoxFileDescriptor> found;
    const QVariantMap bindings{{QStringLiteral(":name"), nullableText(name)}};
    if (!load(QStringLiteral("name = :name"), bindings, found) || found.isEmpty())
        return false;
    // No order is requested, so when several rows share the name, the first one the query returns
    // is taken.
    descriptor = found.first();
    return true;
}

bool FileDescriptorsController::getDescriptorsByKindId(int kindId, QList<BoxFileDescriptor>& descriptors)
{
    return load(QStringLiteral("kindId = %1").arg(kindId), descriptors);
}

bool FileDescriptorsController::saveDescriptor(const BoxFileDescriptor& descriptor, bool transaction)
{
    const QVariantMap values{
        {Keys::kId, QVariant::fromValue<qint64>(descriptor.id())},
        {Keys::kDealerId, QVariant::fromValue<qint64>(descriptor.dealerId())},
        {Keys::kKindId, QVariant::fromValue<qint64>(descriptor.kindId())},
        {Keys::kName, nullableText(descriptor.name())},
        {Keys::kTitle, nullableText(descriptor.title())},
        {Keys::kUrl, nullableText(descriptor.url())},
        {Keys::kDataHash, nullableText(descriptor.dataHash())},
        {Keys::kDataSize, QVariant::fromValue<qint64>(descriptor.dataSize())},
    };
    return save(values, transaction);
}

bool FileDescriptorsController::saveDescriptor(const QVariantMap& descriptor, bool transaction)
{
    QVariantMap values;
    // Only the table's columns are picked out; other keys in the map are ignored. A column without
    // a key stays out of the map too, which save() then writes as NULL.
    for (const QLatin1String key : kColumns) {
        if (descriptor.contains(key))
            values.insert(key, storable(descriptor.value(key)));
    }
    return save(values, transaction);
}

bool FileDescriptorsController::save(const QVariantMap& values, bool transaction)
{
    if (connector.isNull())
        return false;
    // With transaction false nothing begins here, commit() below returns true at once, and the row
    // belongs to the caller's transaction if there is one. With transaction true, a connection
    // that cannot begin one is refused instead of silently joining the caller's.
    DbTransaction own(connector->db, transaction);
    if (transaction && !own.began())
        return false;
    {
        // The inner block destroys the query before the commit, so its statement is no longer open
        // on the connection when the transaction ends.
        QSqlQuery query(connector->db);
        // A replace rewrites the whole row: a column missing from the values becomes NULL and does
        // not keep what an existing row with that id held.
        query.prepare(
            QStringLiteral("insert or replace into fileDescriptors(id, dealerId, kindId, name, title, url, "
                           "dataHash, dataSize) values(:id, :dealerId, :kindId, :name, :title, :url, "
                           ":dataHash, :dataSize)"));
        for (const QLatin1String key : kColumns) {
            // A missing key binds NULL.
            query.bindValue(QLatin1Char(':') + key, values.value(key));
        }
        if (!query.exec()) {
            DB_LOG_ERROR(QtCriticalMsg, QString(), query.lastError());
            return false;
        }
    }
    if (!own.commit()) {
        DB_LOG_ERROR(QtCriticalMsg, QString(), own.commitError());
        return false;
    }
    return true;
}
