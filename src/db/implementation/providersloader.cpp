/*
 * Turns rows of the local database into provider, group and parameter objects, and into light row
 * structs for lists. A full provider lookup runs from providerById or providersByIds into
 * providersByFilter, which builds each object from a joined row and calls params for its parameter
 * tree. The list queries near the end go through readRows instead, which leaves its error text in
 * lastRowsError. The loader's connector serves all the reading, so these paths test connected()
 * first. Single lookups also fill two caches keyed by id, and nothing here removes entries from
 * them. The one write, resetProvidersObjVersion, opens a separate connector.
 */
#include "providersloader.h"

#include "dbconnector.h"
#include "dbtransaction.h"
#include "fixnumber.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace {

// The column names are parameters because the same four fields arrive under different names: plain
// ones from a query on groups, aliases such as groupName from the join in providersByFilter. A
// name that the record lacks yields an invalid QVariant, so a mistyped alias shows up as 0 or an
// empty string and not as an error.
ProvidersGroup groupFromRow(const QSqlRecord& row, const char* id, const char* name, const char* relevance,
                            const char* description)
{
    ProvidersGroup group;
    group.setId(row.value(QLatin1String(id)).toLongLong());
    group.setName(row.value(QLatin1String(name)).toString());
    group.setRelevance(row.value(QLatin1String(relevance)).toLongLong());
    group.setDescription(row.value(QLatin1String(description)).toString());
    return group;
}

// A NULL or empty column is not valid JSON and ends in the empty map, as does malformed text.
// Valid JSON whose root is an array also gives an empty map, since toMap() converts only an
// object.
QVariantMap templatesMap(const QVariant& column)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(column.toString().toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        return QVariantMap();
    return document.toVariant().toMap();
}

}  // namespace

ProvidersLoader::ProvidersLoader(QObject* parent)
    : QObject(parent)
    , connector(new DbConnector(true, this))
{ }

// The connector is held through a QPointer, so if its owner deletes it first, the pointer becomes
// null and connected() turns false instead of leaving a dangling address.
ProvidersLoader::ProvidersLoader(DbConnector* dbConnector, QObject* parent)
    : QObject(parent)
    , connector(dbConnector)
{ }

ProvidersLoader::~ProvidersLoader() = default;

// The null test has to come first, because the second operand dereferences the connector.
bool ProvidersLoader::connected() const
{
    return !connector.isNull() && connector->db.isOpen();
}

// Dereferences the connector without a null test, so call it only after connected() has returned
// true. The callers write `!connected() || !hasDriver()`, where short-circuiting keeps that order.
bool ProvidersLoader::hasDriver() const
{
    return connector->db.driver() != nullptr;
}

QString ProvidersLoader::idLiteral(qint64 id)
{
    return QString::number(id);
}

// Uses a short-lived connector opened with false, where the loader's default one is opened with
// true for reading. The update has no where clause and so touches all rows; an empty table still
// counts as success. Provider objects already in the cache are not changed by it.
bool ProvidersLoader::resetProvidersObjVersion()
{
    DbConnector own(false, nullptr);
    if (!own.db.isOpen())
        return false;
    // Declared after the connector, so the query is destroyed before the connection it uses.
    QSqlQuery query(own.db);
    if (!query.exec(QStringLiteral("update providers set objVersion = 0"))) {
        DB_LOG_ERROR(QtCriticalMsg, QString(), query.lastError());
        return false;
    }
    return true;
}

// A cache hit needs no open connection, as it returns before connected() is tested. The result is
// false both for a failed query and for an unknown id, and in either case group keeps what the
// caller had in it.
bool ProvidersLoader::providerGroupById(ProvidersGroup& group, qint64 id, bool useCache)
{
    if (useCache && groupCache.contains(id)) {
        group = groupCache.value(id);
        return true;
    }
    if (!connected())
        return false;
    QSqlQuery query(connector->db);
    if (!query.exec(
            QStringLiteral("select id, name, relevance, description from groups where id=%1").arg(id))) {
        DB_LOG_ERROR(QtCriticalMsg, QString(), query.lastError());
        return false;
    }
    if (!query.next())
        return false;
    const ProvidersGroup read = groupFromRow(query.record(), "id", "name", "relevance", "description");
    if (!groupCache.contains(read.id()))
        groupCache.insert(read.id(), read);
    group = read;
    return true;
}

// Reads all parameters of the provider in one query, sorts them into top-level ones and children
// by parentId, then attaches the children. The result follows ascending id, the key order of the
// map, and not pos. An empty list can mean no parameters, no connection or a failed query.
QList<ProviderParameter> ProvidersLoader::params(const QVariant& providerId) const
{
    if (!connected())
        return QList<ProviderParameter>();
    QSqlQuery query(connector->db);
    query.prepare(
        QStringLiteral("select id, pos, name, label, kind, checkLabel, value, regExp, mask, keyboardType, "
                       "keyboardLanguage, keyboardLayout, parentId, barcodeStart, barcodeFinish, templates, "
                       "flags from providerparams where providerId = :providerId"));
    query.bindValue(QStringLiteral(":providerId"), providerId);
    if (!query.exec()) {
        DB_LOG_ERROR(QtCriticalMsg, QString(), query.lastError());
        return QList<ProviderParameter>();
    }
    // Both maps are filled before anything is linked, because the query sets no order and a child
    // row may come before its parent.
    QMap<qint64, ProviderParameter> topLevel;
    QMap<qint64, QList<ProviderParameter>> children;
    while (query.next()) {
        const QSqlRecord row = query.record();
        ProviderParameter parameter;
        parameter.setId(row.value(QStringLiteral("id")).toLongLong());
        parameter.setProviderId(providerId.toLongLong());
        parameter.setPos(row.value(QStringLiteral("pos")).toInt());
        parameter.setName(row.value(QStringLiteral("name")).toString());
        parameter.setLabel(row.value(QStringLiteral("label")).toString());
        parameter.setKind(row.value(QStringLiteral("kind")).toLongLong());
        parameter.setCheckLabel(row.value(QStringLiteral("checkLabel")).toString());
        parameter.setRegexp(row.value(QStringLiteral("regExp")).toString());
        // The regular expression is passed along with the value, so setRegexp must already have
        // run; swapping the two lines would hand over an empty expression.
        parameter.setValue(row.value(QStringLiteral("value")), parameter.regexp());
        parameter.setMask(row.value(QStringLiteral("mask")).toString());
        parameter.setKeyboardType(row.value(QStringLiteral("keyboardType")).toString());
        parameter.setKeyboardLanguage(row.value(QStringLiteral("keyboardLanguage")).toString());
        parameter.setKeyboardLayout(row.value(QStringLiteral("keyboardLayout")).toString());
        parameter.setParentId(row.value(QStringLiteral("parentId")).toLongLong());
        parameter.setBarcodeStart(row.value(QStringLiteral("barcodeStart")));
        parameter.setBarcodeFinish(row.value(QStringLiteral("barcodeFinish")));
        parameter.setFlags(row.value(QStringLiteral("flags")).toInt());
        parameter.setValues(templatesMap(row.value(QStringLiteral("templates"))));
        // A NULL parentId converts to 0, so such a row counts as top-level, like a stored 0 or a
        // negative number.
        if (parameter.parentId() > 0)
            children[parameter.parentId()].append(parameter);
        else
            topLevel.insert(parameter.id(), parameter);
    }
    // One level is nested. Given id 1 without a parent, id 5 under 1 and id 9 under 5, entry 1
    // receives item 5, while 9 goes under a separate entry made for key 5.
    for (auto it = children.cbegin(); it != children.cend(); ++it) {
        // A parent id with no top-level row gets a default-constructed parameter, so its children
        // still appear in the result.
        if (!topLevel.contains(it.key()))
            topLevel.insert(it.key(), ProviderParameter());
        QList<ProviderParameter> items = it.value();
        // Works on a copy, as the map is walked through const iterators. Children read as 11, 12,
        // 13 are attached as 13, 12, 11.
        std::reverse(items.begin(), items.end());
        topLevel[it.key()].setItems(items);
    }
    return topLevel.values();
}

// The filter becomes the where condition word for word, so it must be complete SQL over the
// columns of groups. True means at least one row was read; no match and a failed query both give
// false with an empty map.
bool ProvidersLoader::providerGroupssByFilter(QMap<qint64, ProvidersGroup>& groups, const QString& filter)
{
    groups.clear();
    if (!connected())
        return false;
    QSqlQuery query(connector->db);
    if (!query.exec(
            QStringLiteral("select id, name, relevance, description from groups where %1").arg(filter))) {
        DB_LOG_ERROR(QtCriticalMsg, QString(), query.lastError());
        return false;
    }
    bool read = false;
    while (query.next()) {
        const ProvidersGroup group = groupFromRow(query.record(), "id", "name", "relevance", "description");
        groups.insert(group.id(), group);
        read = true;
    }
    return read;
}

// The filter can use the aliases p and g, and must qualify names found in both tables, such as id.
// The inner join drops providers whose groupId has no row in groups. Since params runs once per
// row, 200 matches cost 201 queries; providerHeadersByIds avoids that where names and images are
// enough. As with groups, no match returns false.
bool ProvidersLoader::providersByFilter(QMap<qint64, Provider>& providers, const QString& filter)
{
    providers.clear();
    if (!connected())
        return false;
    QSqlQuery query(connector->db);
    if (!query.exec(QStringLiteral("select p.id, p.groupId, p.name as providerName, p.services, p.checkName, "
                                   "p.aliases, p.inn, p.region, p.address, p.phones, p.site, p.description, "
                                   "p.imageFileName, p.legalName, p.noFiscalDoc, p.noBonus, p.blocked, "
                                   "p.splitByCommission, p.printTwoSplittedDoc, g.name as groupName, "
                                   "g.relevance as groupRelevance, g.description as groupDescr, p.imageHash, "
                                   "p.enabled, p.fixedSumm from providers p join groups g on p.groupId = "
                                   "g.id where %1")
                        .arg(filter))) {
        DB_LOG_ERROR(QtCriticalMsg, QString(), query.lastError());
        return false;
    }
    FixNumber fixedSumm(100);
    bool read = false;
    while (query.next()) {
        const QSqlRecord row = query.record();
        // The group columns are read by their aliases, because plain id in this result is the
        // provider's.
        const ProvidersGroup group
            = groupFromRow(row, "groupId", "groupName", "groupRelevance", "groupDescr");
        Provider provider;
        provider.setId(row.value(QStringLiteral("id")).toLongLong());
        provider.setParams(params(row.value(QStringLiteral("id"))));
        provider.setName(row.value(QStringLiteral("providerName")).toString());
        provider.setServices(row.value(QStringLiteral("services")).toString());
        provider.setCheckName(row.value(QStringLiteral("checkName")).toString());
        provider.setAliases(row.value(QStringLiteral("aliases")).toString());
        provider.setInn(row.value(QStringLiteral("inn")).toString());
        provider.setRegion(row.value(QStringLiteral("region")).toString());
        provider.setAddress(row.value(QStringLiteral("address")).toString());
        provider.setPhones(row.value(QStringLiteral("phones")).toString());
        provider.setSite(row.value(QStringLiteral("site")).toString());
        provider.setDescription(row.value(QStringLiteral("description")).toString());
        provider.setImageFileName(row.value(QStringLiteral("imageFileName")).toString());
        provider.setLegalName(row.value(QStringLiteral("legalName")).toString());
        provider.setNoFiscalDoc(row.value(QStringLiteral("noFiscalDoc")).toBool());
        provider.setNoBonus(row.value(QStringLiteral("noBonus")).toBool());
        provider.setBlocked(row.value(QStringLiteral("blocked")).toBool());
        provider.setSplitByCommission(row.value(QStringLiteral("splitByCommission")).toBool());
        provider.setPrintTwoSplittedDoc(row.value(QStringLiteral("printTwoSplittedDoc")).toBool());
        provider.setImageHash(row.value(QStringLiteral("imageHash")).toString());
        provider.setEnabled(row.value(QStringLiteral("enabled")).toBool());
        // One object serves all rows, so it must be set anew before each setFixedSumm; a NULL
        // column sets it to 0.
        fixedSumm.setValue(row.value(QStringLiteral("fixedSumm")).toLongLong());
        provider.setFixedSumm(fixedSumm);
        provider.setGroup(group);
        providers.insert(provider.id(), provider);
        read = true;
    }
    return read;
}

// With useCache false the row is read again and replaces the cached copy, so later cached calls
// see the newer data. On failure, provider stays as the caller passed it.
bool ProvidersLoader::providerById(Provider& provider, qint64 id, bool useCache)
{
    if (useCache && providerCache.contains(id)) {
        provider = providerCache.value(id);
        return true;
    }
    if (!connected() || !hasDriver())
        return false;
    QMap<qint64, Provider> found;
    if (!providersByFilter(found, QStringLiteral("p.id = %1").arg(idLiteral(id))))
        return false;
    // first() needs a non-empty map, which the true result of providersByFilter guarantees.
    provider = found.first();
    providerCache.insert(provider.id(), provider);
    return true;
}

// Each text is parsed and printed again, so "007" reaches the SQL as 7. One text that is not a
// number, or does not fit 64 bits, fails the whole call and leaves the map empty. An empty id list
// returns false as well, because no row can match.
bool ProvidersLoader::providersByIds(QMap<qint64, Provider>& providers, const QStringList& ids)
{
    providers.clear();
    // Only numbers reach the condition text.
    QStringList literals;
    for (const QString& text : ids) {
        bool ok = false;
        const qint64 id = text.toLongLong(&ok);
        if (!ok) {
            qWarning() << "Provider id is not a number:" << text;
            return false;
        }
        literals.append(idLiteral(id));
    }
    return providersByFilter(providers, QStringLiteral("p.id in (%1)").arg(literals.join(QLatin1Char(','))));
}

// Numbers printed by idLiteral parse back without loss, so the text overload cannot reject them;
// false here means no usable connection, a failed query or no match.
bool ProvidersLoader::providersByIds(QMap<qint64, Provider>& providers, const QList<qint64>& ids)
{
    if (!connected() || !hasDriver())
        return false;
    QStringList texts;
    for (const qint64 id : ids)
        texts.append(idLiteral(id));
    return providersByIds(providers, texts);
}

// Unlike providersByFilter, this returns true when nothing matched, so callers must look ids up
// and not rely on the result. Repeated ids collapse into one entry.
bool ProvidersLoader::providerHeadersByIds(QHash<qint64, ProviderHeader>& headers, const QList<qint64>& ids)
{
    headers.clear();
    if (!connected())
        return false;
    // Comes after the connection test, so an empty list still gives false when the database is
    // closed.
    if (ids.isEmpty())
        return true;
    QStringList literals;
    literals.reserve(ids.size());
    for (const qint64 id : ids)
        literals.append(idLiteral(id));
    QSqlQuery query(connector->db);
    // Must be set before exec to take effect; it spares the driver from caching rows that are read
    // once, in order.
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("select id, name, imageFileName, groupId from providers where id in (%1)")
                        .arg(literals.join(QLatin1Char(','))))) {
        DB_LOG_ERROR(QtCriticalMsg, QString(), query.lastError());
        return false;
    }
    headers.reserve(ids.size());
    while (query.next()) {
        ProviderHeader header;
        // The indexes follow the select list, so reordering its columns means changing these lines
        // too.
        header.id = query.value(0).toLongLong();
        header.name = query.value(1).toString();
        header.imageFileName = query.value(2).toString();
        header.groupId = query.value(3).toLongLong();
        headers.insert(header.id, header);
    }
    return true;
}

// Copying from the hash into the QMap gives the names in ascending id order.
bool ProvidersLoader::providerNamesByIds(QMap<qint64, QString>& names, const QList<qint64>& ids)
{
    names.clear();
    QHash<qint64, ProviderHeader> headers;
    if (!providerHeadersByIds(headers, ids))
        return false;
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        names.insert(it.key(), it->name);
    return true;
}

// ---- the lists of the provider trees ----

bool ProvidersLoader::readRows(const QString& sql, const QVariantList& values,
                               const std::function<void(const QSqlQuery&)>& take)
{
    // Cleared on each call so that an earlier failure's text does not linger. Without an open
    // connection the call returns false and the text stays empty.
    lastRowsError.clear();
    return connected() && connector->readRows(sql, values, take, lastRowsError);
}

bool ProvidersLoader::currentProfileScope(QList<ProfileScopeRow>& rows)
{
    rows.clear();
    return readRows(
        QStringLiteral("select providerGroupId, providerId, exclude from profileitems where profileId "
                       "in (select currentProfileId from boxinfo)"),
        {}, [&rows](const QSqlQuery& query) {
            ProfileScopeRow row;
            row.groupId = query.value(0).toLongLong();
            row.providerId = query.value(1).toLongLong();
            row.exclude = query.value(2).toBool();
            rows << row;
        });
}

// A group whose name is an empty string is still listed, since the condition excludes just NULL.
bool ProvidersLoader::namedGroups(QList<ProviderGroupRow>& rows)
{
    rows.clear();
    return readRows(QStringLiteral("select distinct id, name from groups where not name is null"), {},
                    [&rows](const QSqlQuery& query) {
                        rows << ProviderGroupRow{query.value(0), query.value(1).toString()};
                    });
}

// The left join keeps providers without a group; their groupId is then a null QVariant and
// groupName is empty. The enabled flag is not tested here, in contrast to enabledProviders.
bool ProvidersLoader::unblockedProviders(QList<ProviderRow>& rows)
{
    rows.clear();
    return readRows(QStringLiteral("select p.id, p.name, g.name, p.imageFileName, 0, g.id from providers p "
                                   "left join groups g on p.groupId = g.id where (p.blocked = 0) order by "
                                   "p.relevance desc"),
                    {}, [&rows](const QSqlQuery& query) {
                        // Values are taken in the order of ProviderRow's fields, not of the select
                        // list: image name is column 3, group id column 5, group name column 2.
                        // Column 4 is a constant and is skipped.
                        rows << ProviderRow{query.value(0), query.value(1).toString(),
                                            query.value(3).toString(), query.value(5),
                                            query.value(2).toString()};
                    });
}

// For the text 42, the pattern is %42%, the id test looks for 42, and a phone range matches when
// minPhone is below 42 and maxPhone above it. For a text that is not a number, the flag 0 switches
// the id test off. Blocked and disabled providers are included.
bool ProvidersLoader::providersMatching(const QString& text, QList<ProviderRow>& rows)
{
    rows.clear();
    bool isNumber = false;
    qint64 number = text.toLongLong(&isNumber);
    if (!isNumber)
        number = 0;
    // A % or _ inside the text acts as a LIKE wildcard, and an empty text matches each provider
    // whose name is not NULL.
    const QString pattern = QLatin1Char('%') + text + QLatin1Char('%');
    return readRows(
        QStringLiteral("select p.id, p.name, p.imageFileName, 0, p.groupId from providers p where "
                       "(p.name like ?) or (p.aliases like ?) or (? <> 0 and p.id = ?) or (p.id in "
                       "(select providerId from defcodes where minPhone < ? and maxPhone > ?))"),
        {pattern, pattern, isNumber ? 1 : 0, number, number, number}, [&rows](const QSqlQuery& query) {
            rows << ProviderRow{query.value(0), query.value(1).toString(), query.value(2).toString(),
                                query.value(4), QString()};
        });
}

// Without a join, groupId comes from the provider's own column and groupName stays empty.
bool ProvidersLoader::enabledProviders(QList<ProviderRow>& rows)
{
    rows.clear();
    return readRows(QStringLiteral("select p.id, p.name, p.imageFileName, p.groupId from providers p "
                                   " where (p.blocked = 0) and (p.enabled <> 0) order by p.name asc"),
                    {}, [&rows](const QSqlQuery& query) {
                        rows << ProviderRow{query.value(0), query.value(1).toString(),
                                            query.value(2).toString(), query.value(3), QString()};
                    });
}

// Gives one row per barcode rule, so a provider with three rules appears three times. Rules whose
// provider does not exist are dropped by the inner join.
bool ProvidersLoader::enabledBarcodes(QList<ProviderBarcodeRow>& rows)
{
    rows.clear();
    return readRows(
        QStringLiteral("select p.id, p.groupId, p.name, p.imageFileName, b.firstSymbol, b.lastSymbol, "
                       "b.firstValue, b.lastValue from barcodes b inner join providers p on "
                       "b.providerId = p.id where (p.enabled <> 0) and (p.blocked = 0)"),
        {}, [&rows](const QSqlQuery& query) {
            ProviderBarcodeRow row;
            row.providerId = query.value(0).toLongLong();
            row.groupId = query.value(1).toLongLong();
            row.name = query.value(2).toString();
            row.imageFileName = query.value(3).toString();
            row.firstSymbol = query.value(4).toInt();
            row.lastSymbol = query.value(5).toInt();
            row.firstValue = query.value(6).toULongLong();
            row.lastValue = query.value(7).toULongLong();
            rows << row;
        });
}

// Providers sharing an image file each add their own pair, so names can repeat. A NULL hash comes
// out as an empty string.
bool ProvidersLoader::providerImageHashes(QList<QPair<QString, QString>>& rows)
{
    rows.clear();
    return readRows(
        QStringLiteral("select imageFileName, imageHash from providers where not imageFileName is null"), {},
        [&rows](const QSqlQuery& query) {
            rows << qMakePair(query.value(0).toString(), query.value(1).toString());
        });
}
