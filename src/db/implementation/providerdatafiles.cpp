// The providers file: the stored providers in the form of a downloaded page, and the
// import that fills an empty providers table from such a file.

#include "providersupdatemanager.h"

#include "dbconnector.h"
#include "dbtransaction.h"
#include "exactjson.h"
#include "fixnumber.h"
#include "providersupdatemanagerutils.h"

#include <QDebug>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlRecord>

#include <algorithm>

using namespace ProvidersUpdate;

namespace {

// One barcode item of a page: a symbol range and its value ranges.
struct BarcodeItem
{
    qint64 firstSymbol;
    qint64 lastSymbol;
    QVariantList ranges;
};

// A parameter map as loadProviderParams reads it, turned into a parameter record of a
// downloaded page: the stored flags and templates under the keys of the page, no ids,
// and the children in the order in which they were stored (ascending id).
QVariantMap downloadedParameter(const QVariantMap& stored)
{
    QVariantMap object;
    for (auto it = stored.constBegin(); it != stored.constEnd(); ++it) {
        const QString& key = it.key();
        if (key == QLatin1String("id") || key == QLatin1String("parentId") || key == QLatin1String("items"))
            continue;
        if (key == QLatin1String("printable")) {
            object.insert(QStringLiteral("printInCheck"), it.value().toLongLong() != 0);
        } else if (key == QLatin1String("readonly")) {
            object.insert(QStringLiteral("barcodeReadOnly"), it.value().toLongLong() != 0);
        } else if (key == QLatin1String("templates")) {
            const QJsonDocument values = QJsonDocument::fromJson(it.value().toString().toUtf8());
            if (values.isArray() || values.isObject())
                object.insert(QStringLiteral("values"), values.toVariant());
        } else {
            object.insert(key, fieldVariant(it.value()));
        }
    }

    QVariantList children = stored.value(QStringLiteral("items")).toList();
    std::stable_sort(children.begin(), children.end(), [](const QVariant& a, const QVariant& b) {
        return a.toMap().value(QStringLiteral("id")).toLongLong()
            < b.toMap().value(QStringLiteral("id")).toLongLong();
    });
    QVariantList items;
    for (const QVariant& child : qAsConst(children))
        items.append(downloadedParameter(child.toMap()));
    object.insert(QStringLiteral("items"), items);
    return object;
}

using BarcodeItems = QHash<qint64, QList<BarcodeItem>>;

// The barcode rules of the executed query (providerId, firstSymbol, lastSymbol,
// firstValue, lastValue) by provider, in the order they were stored, grouped by symbol
// range as a downloaded page carries them.
BarcodeItems readBarcodeItems(QSqlQuery& query)
{
    BarcodeItems barcodeItems;
    while (query.next()) {
        QList<BarcodeItem>& items = barcodeItems[query.value(0).toLongLong()];
        const qint64 firstSymbol = query.value(1).toLongLong();
        const qint64 lastSymbol = query.value(2).toLongLong();
        auto item = std::find_if(items.begin(), items.end(), [&](const BarcodeItem& known) {
            return known.firstSymbol == firstSymbol && known.lastSymbol == lastSymbol;
        });
        if (item == items.end())
            item = items.insert(items.end(), BarcodeItem{firstSymbol, lastSymbol, QVariantList()});
        item->ranges.append(QVariantMap{{QStringLiteral("s"), query.value(3).toLongLong()},
                                        {QStringLiteral("f"), query.value(4).toLongLong()}});
    }
    return barcodeItems;
}

// The stored provider row as a provider record of a downloaded page, with its group's
// name. Built as variants: QJsonObject would pass 64-bit ids through a double.
QVariantMap downloadedProvider(const QSqlRecord& row, const QHash<qint64, QString>& groupNames)
{
    QVariantMap object;
    for (int i = 0; i < row.count(); ++i) {
        const QString field = row.fieldName(i);
        const QVariant value = row.value(i);
        if (field == QLatin1String("fixedSumm") && !isNullValue(value)) {
            // Stored in minor units; a page carries major units.
            object.insert(field, FixNumber(100, value.toLongLong()).toDouble());
            continue;
        }
        object.insert(field, fieldVariant(value));
        if (field == QLatin1String("groupId"))
            object.insert(QStringLiteral("groupName"),
                          isNullValue(value) ? QString() : groupNames.value(value.toLongLong()));
    }
    return object;
}

// The "barcode" record of a downloaded page for the provider's barcode rules.
QVariantMap downloadedBarcodes(const QList<BarcodeItem>& barcodes)
{
    QVariantList items;
    for (const BarcodeItem& item : barcodes)
        items.append(QVariantMap{
            {QStringLiteral("pos"),
             QVariantMap{{QStringLiteral("s"), item.firstSymbol}, {QStringLiteral("f"), item.lastSymbol}}},
            {QStringLiteral("inter"), item.ranges}});
    return QVariantMap{{QStringLiteral("itm"), items}};
}

}  // namespace

bool ProvidersUpdateManager::exportProvidersToFile(const QString& fileName)
{
    QSqlDatabase db = database();
    DbTransaction transaction(db);
    if (!beginExport(transaction))
        return false;

    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("select id, name from groups"))) {
        DB_LOG_ERROR(QtCriticalMsg, tr("Database error: "), query.lastError());
        return setDatabaseError(query.lastError().text());
    }
    QHash<qint64, QString> groupNames;
    while (query.next())
        groupNames.insert(query.value(0).toLongLong(), query.value(1).toString());

    if (!query.exec(QStringLiteral("select providerId, firstSymbol, lastSymbol, firstValue, "
                                   "lastValue from barcodes order by id"))) {
        DB_LOG_ERROR(QtCriticalMsg, tr("Database error: "), query.lastError());
        return setDatabaseError(query.lastError().text());
    }
    const BarcodeItems barcodeItems = readBarcodeItems(query);

    if (!query.exec(QStringLiteral("select * from providers"))) {
        DB_LOG_ERROR(QtCriticalMsg, tr("Database error: "), query.lastError());
        return setDatabaseError(query.lastError().text());
    }
    QVariantList providers;
    while (query.next()) {
        const QSqlRecord row = query.record();
        QVariantMap object = downloadedProvider(row, groupNames);

        const qint64 providerId = row.value(QStringLiteral("id")).toLongLong();
        QVariantList params;
        if (!loadProviderParams(providerId, params)) {
            // A file without this provider would not give back the stored rows.
            qCritical().noquote().nospace() << tr("Providers file not written: the parameters of provider %1 "
                                                  "could not be read")
                                                   .arg(providerId);
            m_errorString = tr("The parameters of provider %1 could not be read.").arg(providerId);
            query.finish();
            return false;
        }
        QVariantList parameters;
        for (const QVariant& param : qAsConst(params))
            parameters.append(downloadedParameter(param.toMap()));
        object.insert(QStringLiteral("parameters"), parameters);

        const QList<BarcodeItem> barcodes = barcodeItems.value(providerId);
        if (!barcodes.isEmpty())
            object.insert(QStringLiteral("barcode"), downloadedBarcodes(barcodes));
        providers.append(object);
    }
    query.finish();
    transaction.commit();  // a failed commit is rolled back; the rows are read either way

    return writeJsonFile(fileName, ExactJson::toJson(providers, QJsonDocument::Indented));
}

void ProvidersUpdateManager::updateProvidersFromFile(const QString& fileName)
{
    m_errorString.clear();
    if (!connected()) {
        qWarning().noquote().nospace() << tr("Database error");
        setDatabaseError(QString());
        return;
    }
    QSqlQuery query(database());
    if (!query.exec(QStringLiteral("select count(id) from providers")) || !query.next()) {
        DB_LOG_ERROR(QtWarningMsg, tr("Database error: "), query.lastError());
        setDatabaseError(query.lastError().text());
        return;
    }
    const qint64 count = query.value(0).toLongLong();
    query.finish();
    if (count >= 1)
        return;

    bool ok = false;
    QVariantList providers = readJsonList(fileName, tr("Providers file error: "), &ok);
    if (!ok)
        return;
    QVariantList groups;
    prepareProviders(providers, groups);
    updateGroups(groups);
    updateProviders(providers);
}
