// 50,000 providers with 5 parameters each, downloaded by the box data loader in pages of
// 512 from the in-process stand-in over loopback HTTPS into a fresh database; in the same
// run the same pages parsed with QJsonDocument::fromJson alone, and the same rows
// inserted with bare prepared statements in one transaction into another fresh file.
// Prints providers per second of each, the ratios, the first and last page times, the
// query plans of the providers cursor, and the CPU time of both sides.

#include "abstractsettingsclass.h"
#include "appfolders.h"
#include "appsession.h"
#include "boxdataloader.h"
#include "connectionvalues.h"
#include "dbconnector.h"
#include "dbinitializer.h"
#include "ssltrust.h"
#include "standincertificates.h"
#include "standinserver.h"
#include "terminalstandinservice.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>

#include <time.h>

namespace {

constexpr int kProviders = 50000;
constexpr int kParameters = 5;
constexpr int kPageSize = 512;

QTextStream out(stdout);

void quietDebug(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type != QtDebugMsg && type != QtInfoMsg && type != QtWarningMsg)
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

// A database of the current session's dealer in the folder, made as the start-up does.
bool useFreshDatabase(const QString& folder)
{
    qputenv(AppFolders::kOverrideVariable, QFile::encodeName(folder));
    DbConnector connector(false, nullptr);
    DbInitializer initializer;
    if (!initializer.createDatabase(&connector.db, QStringLiteral("://resources/sql/database.sql")))
        return false;
    qint32 version = 0;
    QString message;
    return DbConnector::checkDatabaseVersion(&version, &message, true) == 0;
}

void printPlan(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery query(db);
    out << "  " << sql << "\n";
    if (!query.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + sql)) {
        out << "    (no plan: " << query.lastError().text() << ")\n";
        return;
    }
    while (query.next())
        out << "    " << query.value(3).toString() << "\n";
}

// The rows of the pages by plain prepared statements with positional binds, one
// transaction: groups, providers, their parameter trees and barcodes.
bool bareInsert(const QList<QVariantList>& pages, double& seconds)
{
    DbConnector connector(false, nullptr);
    QSqlDatabase db = connector.db;
    QElapsedTimer timer;
    timer.start();
    if (!db.transaction())
        return false;
    QSqlQuery group(db);
    group.prepare(QStringLiteral("insert or ignore into groups (id, name) values (?, ?)"));
    QSqlQuery provider(db);
    provider.prepare(QStringLiteral(
        "insert into providers (id, groupId, name, services, checkName, aliases, inn, region, address, "
        "phones, "
        "site, description, imageFileName, legalName, noFiscalDoc, noBonus, blocked, splitByCommission, "
        "printTwoSplittedDoc, fixedSumm, objVersion, imageHash, relevance) "
        "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"));
    QSqlQuery parameter(db);
    parameter.prepare(
        QStringLiteral("insert into providerparams (providerId, pos, name, label, checkLabel, kind, "
                       "mask, regExp, keyboardType, printable, parentId, templates) "
                       "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    QSqlQuery barcode(db);
    barcode.prepare(QStringLiteral("insert into barcodes (providerId, firstSymbol, lastSymbol, firstValue, "
                                   "lastValue) values (?, ?, ?, ?, ?)"));
    const char* const texts[]
        = {"name",    "services", "checkName", "aliases",     "inn",           "region",
           "address", "phones",   "site",      "description", "imageFileName", "legalName"};
    const char* const flags[]
        = {"noFiscalDoc", "noBonus", "blocked", "splitByCommission", "printTwoSplittedDoc"};

    std::function<bool(const QVariantList&, qint64, const QVariant&)> insertParameters
        = [&](const QVariantList& list, qint64 providerId, const QVariant& parentId) {
              for (const QVariant& entry : list) {
                  const QVariantMap p = entry.toMap();
                  parameter.addBindValue(providerId);
                  parameter.addBindValue(p.value(QStringLiteral("pos")).toLongLong());
                  for (const char* key : {"name", "label", "checkLabel"})
                      parameter.addBindValue(p.value(QLatin1String(key)).toString());
                  parameter.addBindValue(p.value(QStringLiteral("kind")).toLongLong());
                  for (const char* key : {"mask", "regExp", "keyboardType"})
                      parameter.addBindValue(p.value(QLatin1String(key)).toString());
                  parameter.addBindValue(p.value(QStringLiteral("printInCheck"), true).toBool() ? 1 : 0);
                  parameter.addBindValue(parentId);
                  parameter.addBindValue(
                      QString::fromUtf8(QJsonDocument::fromVariant(p.value(QStringLiteral("values")))
                                            .toJson(QJsonDocument::Compact)));
                  if (!parameter.exec())
                      return false;
                  const QVariantList items = p.value(QStringLiteral("items")).toList();
                  if (!items.isEmpty() && !insertParameters(items, providerId, parameter.lastInsertId()))
                      return false;
              }
              return true;
          };

    for (const QVariantList& page : pages) {
        for (const QVariant& entry : page) {
            const QVariantMap r = entry.toMap();
            const qint64 id = r.value(QStringLiteral("id")).toLongLong();
            const qint64 groupId = r.value(QStringLiteral("groupId")).toLongLong();
            group.addBindValue(groupId);
            group.addBindValue(r.value(QStringLiteral("groupName")).toString());
            if (!group.exec())
                return false;
            provider.addBindValue(id);
            provider.addBindValue(groupId);
            for (const char* key : texts)
                provider.addBindValue(r.value(QLatin1String(key)).toString());
            for (const char* key : flags)
                provider.addBindValue(r.value(QLatin1String(key)).toBool() ? 1 : 0);
            provider.addBindValue(qRound64(r.value(QStringLiteral("fixedSumm")).toDouble() * 100));
            provider.addBindValue(r.value(QStringLiteral("objVersion")).toLongLong());
            provider.addBindValue(r.value(QStringLiteral("imageHash")).toString());
            if (!provider.exec()) {
                out << provider.lastError().text() << "\n";
                return false;
            }
            if (!insertParameters(r.value(QStringLiteral("parameters")).toList(), id, QVariant()))
                return false;
            for (const QVariant& rule :
                 r.value(QStringLiteral("barcode")).toMap().value(QStringLiteral("itm")).toList()) {
                const QVariantMap pos = rule.toMap().value(QStringLiteral("pos")).toMap();
                for (const QVariant& range : rule.toMap().value(QStringLiteral("inter")).toList()) {
                    barcode.addBindValue(id);
                    barcode.addBindValue(pos.value(QStringLiteral("s")).toLongLong());
                    barcode.addBindValue(pos.value(QStringLiteral("f")).toLongLong());
                    barcode.addBindValue(range.toMap().value(QStringLiteral("s")).toLongLong());
                    barcode.addBindValue(range.toMap().value(QStringLiteral("f")).toLongLong());
                    if (!barcode.exec())
                        return false;
                }
            }
        }
    }
    const bool committed = db.commit();
    seconds = timer.nsecsElapsed() / 1e9;
    return committed;
}

// CPU time of the whole process (the stand-in's threads and the network thread included)
// and the time the calling thread waited for a CPU, in seconds; the waiting time is -1
// where the system does not tell it. On a loaded machine these show how much of the wall
// time was work.
double processCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

double threadWaitSeconds()
{
    QFile file(QStringLiteral("/proc/thread-self/schedstat"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = file.readAll().simplified().split(' ');
    bool ok = false;
    const qint64 waited = fields.value(1).toLongLong(&ok);
    return ok ? waited / 1e9 : -1;
}

double perSecond(double seconds)
{
    return seconds > 0 ? kProviders / seconds : 0;
}

}  // namespace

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

    TerminalSampleOptions options;
    options.providers = kProviders;
    options.parametersPerProvider = kParameters;
    options.providersWithImages = 0;
    options.formProfiles = 0;
    auto service = std::make_shared<TerminalStandinService>(options);
    StandinCertificates certificates(root.filePath(QStringLiteral("certs")));
    if (!certificates.prepare()) {
        out << certificates.errorString() << "\n";
        return 1;
    }
    qputenv(SslTrust::kExtraCaVariable, QFile::encodeName(certificates.caCertificateFile()));
    StandinServer server(certificates);
    server.addService(service);
    if (!server.start()) {
        out << server.errorString() << "\n";
        return 1;
    }

    AppSession session;
    session.setUserName(service->userName());
    session.setPassword(service->password());
    session.setDealerId(service->dealerId());
    session.setOffline(false);
    AppSession::setCurrentSession(session);
    {
        AbstractSettingsClass settings(AbstractSettingsClass::applicationName(),
                                       AbstractSettingsClass::scope());
        const QString group = QLatin1String(ConnectionValues::kGroup);
        settings.setValue(group, QLatin1String(ConnectionValues::kHostKey), QStringLiteral("127.0.0.1"));
        settings.setValue(group, QLatin1String(ConnectionValues::kPortKey), server.port());
        settings.setValue(group, QLatin1String(ConnectionValues::kPageSizeKey), kPageSize);
    }

    out << "Downloading " << kProviders << " providers with " << kParameters << " parameters in pages of "
        << kPageSize << " from " << server.baseUrl() << "...\n";
    out.flush();

    // The download, as the main window's road runs it.
    if (!useFreshDatabase(root.filePath(QStringLiteral("download")))) {
        out << "database creation failed\n";
        return 1;
    }
    QList<qint64> pageStarts;
    QList<qint64> pageAnswers;
    double downloadSeconds = 0;
    double downloadCpu = 0;
    double downloadMainCpu = 0;
    double downloadWait = 0;
    QString failure;
    {
        BoxDataLoader loader;
        QElapsedTimer timer;
        QEventLoop loop;
        QObject::connect(&loader, &BoxDataLoader::processDescription, &loop, [&](const QString& line) {
            if (line == QLatin1String("Load providers pack..."))
                pageStarts << timer.nsecsElapsed();
            else if (line.startsWith(QLatin1String("Providers loaded ")))
                pageAnswers << timer.nsecsElapsed();
            if (line == QLatin1String("All providers loaded")) {
                pageStarts << timer.nsecsElapsed();
                downloadSeconds = timer.nsecsElapsed() / 1e9;
            }
        });
        QObject::connect(&loader, &BoxDataLoader::allDownloadsFinished, &loop, &QEventLoop::quit);
        QObject::connect(&loader, &BoxDataLoader::error, &loop, [&](int code, const QString& message) {
            failure = QStringLiteral("%1 %2").arg(code).arg(message);
            loop.quit();
        });
        downloadCpu = processCpuSeconds();
        downloadMainCpu = threadCpuSeconds();
        downloadWait = threadWaitSeconds();
        timer.start();
        loader.download();
        loop.exec();
        downloadCpu = processCpuSeconds() - downloadCpu;
        downloadMainCpu = threadCpuSeconds() - downloadMainCpu;
        downloadWait = downloadWait < 0 ? -1 : threadWaitSeconds() - downloadWait;
    }
    if (!failure.isEmpty()) {
        out << "download failed: " << failure << "\n";
        return 1;
    }
    QList<double> pageSeconds;
    for (int i = 1; i < pageStarts.size(); ++i)
        pageSeconds << (pageStarts.at(i) - pageStarts.at(i - 1)) / 1e9;
    const int fullPages = kProviders / kPageSize;
    // Per page: from the request to the parsed answer, and from there to the stored page
    // with its cursor read back.
    double answerSeconds = 0;
    double storeSeconds = 0;
    for (int i = 0; i < pageAnswers.size() && i + 1 < pageStarts.size(); ++i) {
        answerSeconds += (pageAnswers.at(i) - pageStarts.at(i)) / 1e9;
        storeSeconds += (pageStarts.at(i + 1) - pageAnswers.at(i)) / 1e9;
    }

    DbConnector* connector = new DbConnector(false, nullptr);
    QSqlQuery check(connector->db);
    check.exec(QStringLiteral("select count(*), (select count(*) from providerparams) from providers"));
    check.next();
    const qint64 storedProviders = check.value(0).toLongLong();
    const qint64 storedParameters = check.value(1).toLongLong();
    check.finish();
    out << "\nQuery plans of the providers cursor read after every page:\n";
    printPlan(connector->db, QStringLiteral("select count(id) from providers"));
    printPlan(connector->db, QStringLiteral("select max(objVersion) from providers"));
    printPlan(connector->db, QStringLiteral("select max(id) from providers where objVersion = 1000"));
    out << "and of the per-provider barcode delete:\n";
    printPlan(connector->db, QStringLiteral("delete from barcodes where providerId = 1"));
    delete connector;  // closes the connection before the next file is made

    // The same pages as the server sends them: parsed alone, then inserted bare.
    const TerminalSampleData& data = service->data();
    QList<QByteArray> bodies;
    QList<QVariantList> pages;
    for (int first = 0; first < kProviders; first += kPageSize) {
        QVariantList page;
        for (int i = first; i < std::min(kProviders, first + kPageSize); ++i)
            page << data.provider(i);
        bodies << QJsonDocument::fromVariant(page).toJson(QJsonDocument::Compact);
        pages << page;
    }
    double referenceCpu = processCpuSeconds();
    double referenceWait = threadWaitSeconds();
    QElapsedTimer parseTimer;
    parseTimer.start();
    qint64 parsed = 0;
    for (const QByteArray& body : qAsConst(bodies))
        parsed += QJsonDocument::fromJson(body).array().size();
    const double parseSeconds = parseTimer.nsecsElapsed() / 1e9;
    referenceCpu = processCpuSeconds() - referenceCpu;
    referenceWait = referenceWait < 0 ? -1 : threadWaitSeconds() - referenceWait;
    for (QVariantList& page : pages)
        page = QJsonDocument::fromJson(QJsonDocument::fromVariant(page).toJson()).toVariant().toList();

    if (!useFreshDatabase(root.filePath(QStringLiteral("bare")))) {
        out << "database creation failed\n";
        return 1;
    }
    double bareSeconds = 0;
    double bareCpu = processCpuSeconds();
    double bareWait = threadWaitSeconds();
    if (!bareInsert(pages, bareSeconds)) {
        out << "bare insert failed\n";
        return 1;
    }
    // With the connection's opening, which the insert's own timer leaves out.
    referenceCpu += processCpuSeconds() - bareCpu;
    referenceWait = referenceWait < 0 || bareWait < 0 ? -1 : referenceWait + threadWaitSeconds() - bareWait;

    const double reference = parseSeconds + bareSeconds;
    const double ratio = reference > 0 ? downloadSeconds / reference : 0;
    const double firstPage = pageSeconds.value(0);
    const double lastPage = pageSeconds.value(fullPages - 1);
    const double pageRatio = firstPage > 0 ? lastPage / firstPage : 0;

    out << "\nStored " << storedProviders << " providers with " << storedParameters << " parameter rows"
        << " (parsed " << parsed << ")\n";
    const auto printRate = [](const char* label, double seconds) {
        out << QStringLiteral("%1 %2 providers/s (%3 s)\n")
                   .arg(QLatin1String(label), -18)
                   .arg(perSecond(seconds), 0, 'f', 0)
                   .arg(seconds, 0, 'f', 3);
    };
    printRate("download:", downloadSeconds);
    printRate("parse alone:", parseSeconds);
    printRate("bare insert:", bareSeconds);
    printRate("parse + insert:", reference);
    out << QStringLiteral("  of it requests and answers: %1 s, storing and cursor: %2 s\n")
               .arg(answerSeconds, 0, 'f', 3)
               .arg(storeSeconds, 0, 'f', 3);
    out << QStringLiteral("download / parse:  %1\n")
               .arg(parseSeconds > 0 ? downloadSeconds / parseSeconds : 0, 0, 'f', 2);
    out << QStringLiteral("download / insert: %1\n")
               .arg(bareSeconds > 0 ? downloadSeconds / bareSeconds : 0, 0, 'f', 2);
    out << QStringLiteral("first page: %1 ms, last full page (%2): %3 ms, last page (%4 providers): %5 ms\n")
               .arg(firstPage * 1000, 0, 'f', 1)
               .arg(fullPages)
               .arg(lastPage * 1000, 0, 'f', 1)
               .arg(kProviders - fullPages * kPageSize)
               .arg(pageSeconds.value(pageSeconds.size() - 1) * 1000, 0, 'f', 1);
    out << QStringLiteral(
               "CPU time: download %1 s (%4 s of it in this thread), parse + insert %2 s, ratio %3\n")
               .arg(downloadCpu, 0, 'f', 3)
               .arg(referenceCpu, 0, 'f', 3)
               .arg(referenceCpu > 0 ? downloadCpu / referenceCpu : 0, 0, 'f', 2)
               .arg(downloadMainCpu, 0, 'f', 3);
    if (downloadWait >= 0 && referenceWait >= 0)
        out << QStringLiteral("main thread waiting for a CPU: download %1 s, parse + insert %2 s\n")
                   .arg(downloadWait, 0, 'f', 3)
                   .arg(referenceWait, 0, 'f', 3);
    out << QStringLiteral("goal download: %1 (at most 2)\n").arg(ratio, 0, 'f', 2);
    out << QStringLiteral("goal last page: %1 (at most 1.2)\n").arg(pageRatio, 0, 'f', 2);
    out.flush();
    server.stop();
    return storedProviders == kProviders ? 0 : 1;
}
