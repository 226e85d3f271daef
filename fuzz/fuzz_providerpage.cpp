// A downloaded page of providers (a JSON array of provider records with groups,
// parameter trees and barcodes) written into a fresh database, then exported to the
// providers file and imported again into the emptied tables.
// Properties: the database stays intact (PRAGMA integrity_check is "ok", no foreign key
// is broken) whatever the page holds; the providers file gives back the same provider and
// barcode rows, the groups of the providers and the same parameter trees.

#include "abstractsettingsclass.h"
#include "dbconnector.h"
#include "dbinitializer.h"
#include "dbtestconnection.h"
#include "fuzzsupport.h"
#include "providersupdatemanager.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <cstdio>

namespace {

QString g_template;
QString g_folder;

QString rowsText(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql))
        return QStringLiteral("<error>");
    QStringList rows;
    while (query.next()) {
        QStringList fields;
        for (int i = 0; i < query.record().count(); ++i) {
            const QVariant value = query.value(i);
            fields << (value.isNull()
                           ? QStringLiteral("NULL")
                           : QString::fromLatin1(value.typeName()) + QLatin1Char(':') + value.toString());
        }
        rows << fields.join(QLatin1Char('|'));
    }
    return rows.join(QLatin1Char('\n'));
}

QVariantList withoutIds(const QVariantList& params)
{
    QVariantList result;
    for (const QVariant& value : params) {
        QVariantMap map = value.toMap();
        map.remove(QStringLiteral("id"));
        map.remove(QStringLiteral("parentId"));
        map.insert(QStringLiteral("items"), withoutIds(map.value(QStringLiteral("items")).toList()));
        result << map;
    }
    return result;
}

void removeDatabaseFiles(const QString& path)
{
    for (const QString& suffix :
         {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        QFile::remove(path + suffix);
}

// An object version that an update left NULL is -1 (unknown) after an insert, by the
// schema's trigger: both read as -1.
const char* const kProviderColumns
    = "id, groupId, name, services, checkName, aliases, inn, region, address, phones, site, description, "
      "imageFileName, legalName, noFiscalDoc, noBonus, blocked, splitByCommission, printTwoSplittedDoc, "
      "fixedSumm, coalesce(objVersion, -1), changeDate, enabled, imageHash, relevance";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSupport::init(argc, argv);
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/pelmark-fuzz-db-XXXXXX"));
    g_folder = folder.path();
    qputenv("PELMARK_APP_DIR", g_folder.toUtf8());
    // The settings (the last dealer) go to a folder of the process, not the user's.
    qputenv("XDG_CONFIG_HOME", (g_folder + QStringLiteral("/config")).toUtf8());
    AbstractSettingsClass::setApplicationName(QStringLiteral("PelmarkDesignerFuzz"));
    AbstractSettingsClass::setScope(QSettings::UserScope);
    {
        DbConnector connector(false, nullptr);
        DbInitializer initializer;
        if (!DbTestSupport::connection(connector).isOpen()
            || !initializer.createDatabase(connector, QStringLiteral("://resources/sql/database.sql")))
            FuzzSupport::fail("the database could not be created", __FILE__, __LINE__);
    }
    g_template = g_folder + QStringLiteral("/template.db");
    if (!QFile::copy(DbConnector::getDatabasePath(), g_template))
        FuzzSupport::fail("the database could not be copied", __FILE__, __LINE__);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QJsonDocument document = QJsonDocument::fromJson(FuzzSupport::bytes(data, size));
    QVariantList page;
    if (document.isArray())
        page = document.array().toVariantList();
    else if (document.isObject())
        page << document.object().toVariantMap();
    else
        return 0;

    const QString path = DbConnector::getDatabasePath();
    removeDatabaseFiles(path);
    FUZZ_CHECK(QFile::copy(g_template, path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    {
        DbConnector connector(false, nullptr);
        const QSqlDatabase db = DbTestSupport::connection(connector);
        FUZZ_CHECK(db.isOpen());
        ProvidersUpdateManager manager(&connector, nullptr);
        manager.saveProviders(page);

        QSqlQuery check(db);
        FUZZ_CHECK(check.exec(QStringLiteral("PRAGMA integrity_check")) && check.next());
        FUZZ_CHECK(check.value(0).toString() == QLatin1String("ok"));
        FUZZ_CHECK(check.exec(QStringLiteral("PRAGMA foreign_key_check")));
        FUZZ_CHECK(!check.next());
        check.finish();

        // The providers file gives back the same rows.
        const QString providersSql
            = QStringLiteral("select %1 from providers order by id").arg(QLatin1String(kProviderColumns));
        // The file carries the groups of its providers: a group whose providers were all
        // refused is not in it.
        const QString groupsSql
            = QStringLiteral("select * from groups where id in (select groupId from providers) order by id");
        const QString barcodesSql
            = QStringLiteral("select providerId, firstSymbol, lastSymbol, firstValue, lastValue "
                             "from barcodes order by providerId, firstSymbol, firstValue, lastValue");
        const QString providers = rowsText(db, providersSql);
        const QString groups = rowsText(db, groupsSql);
        const QString barcodes = rowsText(db, barcodesSql);
        QList<qint64> ids;
        QSqlQuery idQuery(db);
        FUZZ_CHECK(idQuery.exec(QStringLiteral("select id from providers order by id")));
        while (idQuery.next())
            ids << idQuery.value(0).toLongLong();
        idQuery.finish();
        QList<QVariantList> trees;
        for (qint64 id : ids) {
            QVariantList tree;
            FUZZ_CHECK(manager.loadProviderParams(id, tree));
            trees << withoutIds(tree);
        }

        const QString file = g_folder + QStringLiteral("/providers.json");
        FUZZ_CHECK(manager.exportProvidersToFile(file));
        QSqlQuery clear(db);
        for (const char* table : {"barcodes", "providerparams", "providers", "groups"})
            FUZZ_CHECK(clear.exec(QStringLiteral("delete from %1").arg(QLatin1String(table))));
        clear.finish();
        manager.updateProvidersFromFile(file);
        const QString providersAfter = rowsText(db, providersSql);
        if (providersAfter != providers)
            std::fprintf(stderr, "stored:\n%s\nimported:\n%s\n", qPrintable(providers),
                         qPrintable(providersAfter));
        FUZZ_CHECK(providersAfter == providers);
        FUZZ_CHECK(rowsText(db, groupsSql) == groups);
        FUZZ_CHECK(rowsText(db, barcodesSql) == barcodes);
        for (int i = 0; i < ids.size(); ++i) {
            QVariantList tree;
            FUZZ_CHECK(manager.loadProviderParams(ids.at(i), tree));
            FUZZ_CHECK(withoutIds(tree) == trees.at(i));
        }
        FUZZ_CHECK(check.exec(QStringLiteral("PRAGMA integrity_check")) && check.next());
        FUZZ_CHECK(check.value(0).toString() == QLatin1String("ok"));
    }
    return 0;
}
