// 50,000 providers with 5 parameters each, in pages of 512 as a download delivers them,
// through ProvidersUpdateManager::saveProviders and the providers cursor into a fresh
// database file; then the same rows by bare prepared inserts in one transaction into
// another fresh file. Prints providers per second for both, the ratio, the first and the
// last page, and the query plans of the statements run per provider; last, the goals: the
// time against the bare inserts, and the median of the last ten full pages against that
// of the first ten.

#include "abstractsettingsclass.h"
#include "dbconnector.h"
#include "dbinitializer.h"
#include "dbtestconnection.h"
#include "fixnumber.h"
#include "objversioncontroller.h"
#include "providersupdatemanager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

namespace {

// Measures how fast downloaded provider pages reach the database. main builds all pages in memory
// first, sends them one by one through saveProviders and a version query on one database, then
// through bareInsert into a second one, so both sides get the same data. createDatabase points the
// program at a folder and opens a connector there; the first connector is deleted before the
// second is made. 50,000 providers give 98 pages: 97 full ones and a last one of 336, which the
// medians leave out.
constexpr int kProviders = 50000;
constexpr int kParameters = 5;
constexpr int kPageSize = 512;
constexpr int kGroups = 200;

QTextStream out(stdout);

// One page as the server's JSON reply is parsed (numbers as Qt's JSON hands them over).
QVariantList makePage(int first, int count)
{
    QJsonArray page;
    for (int i = first; i < first + count; ++i) {
        // Ids run on from page to page: the second page starts at first = 512 and holds 513 to
        // 1024. objVersion is 1000 + id, so each page raises the highest version in the table. The
        // group repeats after 200 providers, so a full page touches all 200 groups.
        const int id = i + 1;
        QJsonArray parameters;
        for (int p = 0; p < kParameters; ++p) {
            parameters.append(QJsonObject{
                {"name", QStringLiteral("param%1").arg(p)},
                {"pos", p},
                {"label", QStringLiteral("Parameter %1").arg(p)},
                {"kind", 1},
                {"mask", "(999)999-99-99"},
                {"regExp", "^[0-9]{10}$"},
                {"keyboardType", "digital"},
                {"printInCheck", p != 4},
                {"values", QJsonArray{"one", "two"}},
            });
        }
        // Some values vary with the id: inn is 77 and the id padded to eight digits (id 1 gives
        // 7700000001), and fixedSumm steps through seven amounts from 0 to 63, some with a half
        // (id 1 gives 10.5).
        page.append(QJsonObject{
            {"id", id},
            {"groupId", 1 + (i % kGroups)},
            {"groupName", QStringLiteral("Group %1").arg(1 + (i % kGroups))},
            {"name", QStringLiteral("Provider %1").arg(id)},
            {"services", "Payments"},
            {"checkName", QStringLiteral("Provider %1 Ltd").arg(id)},
            {"aliases", QStringLiteral("prov%1").arg(id)},
            {"inn", QStringLiteral("77%1").arg(id, 8, 10, QLatin1Char('0'))},
            {"region", "Moscow"},
            {"address", "Street 1"},
            {"phones", "+7 495 000 00 00"},
            {"site", "https://example.org"},
            {"description", "A provider of the benchmark"},
            {"imageFileName", QStringLiteral("p%1.png").arg(id)},
            {"legalName", "Provider LLC"},
            {"noFiscalDoc", false},
            {"noBonus", false},
            {"blocked", false},
            {"fixedSumm", (id % 7) * 10.5},
            {"objVersion", 1000 + id},
            {"changeDate", "2024-01-01T00:00:00"},
            {"imageHash", "0123456789abcdef0123456789abcdef"},
            {"parameters", parameters},
        });
    }
    return QJsonDocument(page).array().toVariantList();
}

// Makes a fresh database under folder and hands the connector back through the reference; the
// caller deletes it. The variable is set first, so the connector is built with the new folder
// already in place. An old pointer in connector is overwritten, not deleted. Success needs both
// the creation and a version check that returns 0.
bool createDatabase(const QString& folder, DbConnector*& connector)
{
    qputenv("PELMARK_APP_DIR", folder.toUtf8());
    connector = new DbConnector(false, nullptr);
    DbInitializer initializer;
    if (!initializer.createDatabase(*connector, QStringLiteral("://resources/sql/database.sql")))
        return false;
    qint32 version = 0;
    QString message;
    return DbConnector::checkDatabaseVersion(&version, &message, true) == 0;
}

// Sorts its own copy, so the samples keep their page order, on which the mid() slices in main
// depend. An empty list gives 0; of ten values it takes the sixth smallest.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

// EXPLAIN QUERY PLAN makes SQLite describe how it would run the statement without running it, so
// the update and delete samples change no rows. Column 3 of each result row holds the readable
// text, such as whether an index is used or the table is scanned. A failure is printed and does
// not stop the benchmark.
void printPlan(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + sql)) {
        out << "  " << sql << "\n    (no plan: " << query.lastError().text() << ")\n";
        return;
    }
    out << "  " << sql << "\n";
    while (query.next())
        out << "    " << query.value(3).toString() << "\n";
}

// The same rows by plain prepared statements, positional binds, one transaction.
bool bareInsert(const QSqlDatabase& database, const QList<QVariantList>& pages, double& seconds)
{
    QSqlDatabase db = database;
    QElapsedTimer timer;
    // The timed span covers preparing the statements, unpacking the records, all inserts and the
    // commit. seconds is written only when the end is reached, so the caller must look at the
    // result first.
    timer.start();
    if (!db.transaction())
        return false;
    QSqlQuery group(db);
    // Run for every provider although there are just 200 groups; "or ignore" lets the repeats pass
    // without an error.
    group.prepare("insert or ignore into groups (id, name) values (?, ?)");
    QSqlQuery provider(db);
    // Twenty values are bound and relevance is fixed at 0. The binds are positional, so their
    // order has to follow this column list: two ids, twelve texts, three flags, the sum, the
    // version and the image hash.
    provider.prepare("insert into providers (id, groupId, name, services, checkName, aliases, inn, region, "
                     "address, phones, site, description, imageFileName, legalName, noFiscalDoc, noBonus, "
                     "blocked, fixedSumm, objVersion, imageHash, relevance) values "
                     "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)");
    QSqlQuery param(db);
    param.prepare("insert into providerparams (providerId, pos, name, label, kind, mask, regExp, "
                  "keyboardType, printable, readonly, templates) values (?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?)");
    for (const QVariantList& page : pages) {
        for (const QVariant& entry : page) {
            const QVariantMap r = entry.toMap();
            const qint64 id = r.value("id").toLongLong();
            const qint64 groupId = r.value("groupId").toLongLong();
            // addBindValue counts from the first placeholder again after each exec, so the
            // prepared statements are refilled row by row without a reset.
            group.addBindValue(groupId);
            group.addBindValue(r.value("groupName").toString());
            if (!group.exec())
                return false;
            FixNumber fixedSumm(100);
            fixedSumm.fromDouble(r.value("fixedSumm").toDouble());
            provider.addBindValue(id);
            provider.addBindValue(groupId);
            for (const char* key : {"name", "services", "checkName", "aliases", "inn", "region", "address",
                                    "phones", "site", "description", "imageFileName", "legalName"})
                provider.addBindValue(r.value(key).toString());
            provider.addBindValue(r.value("noFiscalDoc").toBool() ? 1 : 0);
            provider.addBindValue(r.value("noBonus").toBool() ? 1 : 0);
            provider.addBindValue(r.value("blocked").toBool() ? 1 : 0);
            provider.addBindValue(fixedSumm.value());
            provider.addBindValue(r.value("objVersion").toLongLong());
            provider.addBindValue(r.value("imageHash").toString());
            if (!provider.exec()) {
                out << provider.lastError().text() << "\n";
                return false;
            }
            for (const QVariant& p : r.value("parameters").toList()) {
                const QVariantMap m = p.toMap();
                param.addBindValue(id);
                param.addBindValue(m.value("pos").toLongLong());
                param.addBindValue(m.value("name").toString());
                param.addBindValue(m.value("label").toString());
                param.addBindValue(m.value("kind").toLongLong());
                param.addBindValue(m.value("mask").toString());
                param.addBindValue(m.value("regExp").toString());
                param.addBindValue(m.value("keyboardType").toString());
                param.addBindValue(m.value("printInCheck").toBool() ? 1 : 0);
                // The values array goes into the templates column as compact JSON text, here
                // ["one","two"].
                param.addBindValue(
                    QString::fromUtf8(QJsonDocument(QJsonArray::fromVariantList(m.value("values").toList()))
                                          .toJson(QJsonDocument::Compact)));
                if (!param.exec()) {
                    out << param.lastError().text() << "\n";
                    return false;
                }
            }
        }
    }
    const bool committed = db.commit();
    seconds = timer.nsecsElapsed() / 1e9;
    return committed;
}

}  // namespace

// Drops debug messages and sends the rest to stderr, so that printing them does not add to the
// timed work or mix with the results on stdout.
void quietDebug(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type != QtDebugMsg)
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(quietDebug);
    QTemporaryDir root;
    if (!root.isValid())
        return 1;
    // Settings go to the temporary folder only, never to the machine's folders.
    AbstractSettingsClass::setApplicationName(QStringLiteral("PelmarkDesignerBench"));
    AbstractSettingsClass::setScope(QSettings::UserScope);
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.filePath(QStringLiteral("config"))));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(root.filePath(QStringLiteral("system-config"))));

    out << "Preparing " << kProviders << " providers with " << kParameters << " parameters each in pages of "
        << kPageSize << "...\n";
    out.flush();
    QList<QVariantList> pages;
    // The pages are ready before any timer starts, so making the test data is not measured. qMin
    // shortens the last page: first = 49,664 leaves 336.
    for (int first = 0; first < kProviders; first += kPageSize)
        pages << makePage(first, qMin(kPageSize, kProviders - first));

    // Through the update manager and the cursor, as the download does page by page.
    DbConnector* connector = nullptr;
    if (!createDatabase(root.filePath("manager"), connector)) {
        out << "database creation failed\n";
        return 1;
    }
    ProvidersUpdateManager manager(connector, nullptr);
    QList<double> pageSeconds;
    QList<double> cursorSeconds;
    QElapsedTimer total;
    total.start();
    bool allStored = true;
    for (const QVariantList& page : pages) {
        QElapsedTimer timer;
        timer.start();
        // &= evaluates the call in every round, so a failed page does not keep the later ones from
        // being saved; it is only noted for the report.
        allStored &= manager.saveProviders(page);
        // Splits the page's time: up to here is the write, the rest is the cursor query.
        // pageSeconds holds both, cursorSeconds only the rest; version and id are not used
        // further, as only the cost of reading them counts.
        const qint64 saved = timer.nsecsElapsed();
        ObjVersionController versions(connector, nullptr);
        qint64 version = 0;
        qint64 id = 0;
        versions.getProvidersVersion(version, id);
        pageSeconds << timer.nsecsElapsed() / 1e9;
        cursorSeconds << (timer.nsecsElapsed() - saved) / 1e9;
    }
    const double managerSeconds = total.nsecsElapsed() / 1e9;
    // Counted after the total time is taken, so the check does not add to it.
    QSqlQuery check(DbTestSupport::connection(*connector));
    check.exec("select count(*) from providers");
    check.next();
    const qint64 storedProviders = check.value(0).toLongLong();
    check.exec("select count(*) from providerparams");
    check.next();
    const qint64 storedParams = check.value(0).toLongLong();
    check.finish();

    out << "\nQuery plans of the statements run per provider:\n";
    printPlan(DbTestSupport::connection(*connector), "select count(id) from providers where id = 1");
    printPlan(DbTestSupport::connection(*connector),
              "update providers set name = 'x', relevance = 0 where id = 1");
    printPlan(DbTestSupport::connection(*connector), "delete from providerparams where providerId = 1");
    printPlan(DbTestSupport::connection(*connector), "delete from barcodes where providerId = 1");
    printPlan(DbTestSupport::connection(*connector), "select count(id) from groups where id = 1");
    out << "Query plans of the providers cursor read after every page:\n";
    printPlan(DbTestSupport::connection(*connector), "select count(id) from providers");
    printPlan(DbTestSupport::connection(*connector), "select max(objVersion) from providers");
    // No generated provider has version 1000, the lowest being 1001. That does not matter here, as
    // only the plan is asked for.
    printPlan(DbTestSupport::connection(*connector), "select max(id) from providers where objVersion = 1000");

    delete connector;  // closes the connection before the next file is made

    // The limit: bare prepared inserts, one transaction.
    if (!createDatabase(root.filePath("bare"), connector)) {
        out << "database creation failed\n";
        return 1;
    }
    double bareSeconds = 0;
    const bool bareOk = bareInsert(DbTestSupport::connection(*connector), pages, bareSeconds);
    delete connector;
    if (!bareOk) {
        out << "bare insert failed\n";
        return 1;
    }

    // kProviders cancels out, so bareRate / managerRate equals managerSeconds / bareSeconds: 2 s
    // against 1 s gives 2.00 either way. The ratio line and the saveProviders goal line therefore
    // show the same figure.
    const double managerRate = kProviders / managerSeconds;
    const double bareRate = kProviders / bareSeconds;
    const double first = pageSeconds.first();
    // The last page may be short; a full page of the end of the run is the fair figure.
    const double lastFull = pageSeconds.at(pageSeconds.size() - 2);

    out << "\nStored: " << storedProviders << " providers, " << storedParams << " parameters"
        << (allStored ? "" : " (some records were left out!)") << "\n";
    out << QString::asprintf("saveProviders + cursor: %9.0f providers/s (%.2f s)\n", managerRate,
                             managerSeconds);
    out << QString::asprintf("bare prepared inserts:  %9.0f providers/s (%.2f s)\n", bareRate, bareSeconds);
    out << QString::asprintf("ratio bare/manager:     %9.2f (goal <= 3)\n", bareRate / managerRate);
    out << QString::asprintf("first page:             %9.1f ms\n", first * 1000);
    out << QString::asprintf("last full page:         %9.1f ms (%.2f x first, goal <= 1.5)\n",
                             lastFull * 1000, lastFull / first);
    out << QString::asprintf("last page (%d rows):    %9.1f ms\n",
                             kProviders - (pages.size() - 1) * kPageSize, pageSeconds.last() * 1000);
    // Single pages are noisy on a busy machine: medians of the first and the last ten
    // full pages, split into the page write and the cursor read.
    QList<double> saveOnly;
    for (int i = 0; i < pageSeconds.size(); ++i)
        saveOnly << pageSeconds.at(i) - cursorSeconds.at(i);
    // The number of full pages, 97, is also the index of the short last page, so mid(full - 10,
    // 10) takes indexes 87 to 96. This needs at least ten pages before the last; a last page that
    // happened to be full would still be left out.
    const int full = pageSeconds.size() - 1;
    // The three medians are picked separately, so write and cursor need not add up to the page
    // figure.
    out << QString::asprintf("median, first 10 pages: %9.1f ms (write %.1f, cursor %.1f)\n",
                             median(pageSeconds.mid(0, 10)) * 1000, median(saveOnly.mid(0, 10)) * 1000,
                             median(cursorSeconds.mid(0, 10)) * 1000);
    out << QString::asprintf("median, last 10 full:   %9.1f ms (write %.1f, cursor %.1f); %.2f x first\n",
                             median(pageSeconds.mid(full - 10, 10)) * 1000,
                             median(saveOnly.mid(full - 10, 10)) * 1000,
                             median(cursorSeconds.mid(full - 10, 10)) * 1000,
                             median(pageSeconds.mid(full - 10, 10)) / median(pageSeconds.mid(0, 10)));
    out << QString::asprintf("goal saveProviders: %.2f (at most 3)\n", managerSeconds / bareSeconds);
    // Judged by medians of ten pages, not by the two single pages compared earlier; a value near 1
    // means that pages do not get slower as the tables grow.
    out << QString::asprintf("goal last full pages: %.2f (at most 1.5)\n",
                             median(pageSeconds.mid(full - 10, 10)) / median(pageSeconds.mid(0, 10)));
    out.flush();
    return 0;
}
