// 50,000 providers with 5 parameters each, downloaded by the box data loader in pages of
// 512 from the in-process stand-in over loopback HTTPS into a fresh database; before each
// of its pages the same page fetched bare (the same request from one
// QNetworkAccessManager, inflated with zlib, parsed with QJsonDocument and inserted with
// bare prepared statements, all pages in one transaction) into another fresh file, so
// that both take turns on the same machine; for information, the pages parsed alone and
// their rows inserted alone. Prints providers per second of each, the ratios, the first
// and last page times, the query plans of the providers cursor, and the CPU time of each
// side. The goals: per page the process's CPU time for the loader's page against that
// for the bare page (the stand-in serves both; on a shared machine the wall clock also
// counts the other programs' turns, and the threads of each side wait for each other's
// turns), the median of the pages; and the median ratio of the last twenty full pages
// against that of the first twenty.

#include "abstractsettingsclass.h"
#include "appfolders.h"
#include "appsession.h"
#include "boxdataloader.h"
#include "connectionvalues.h"
#include "dbconnector.h"
#include "dbinitializer.h"
#include "dbtestconnection.h"
#include "programversion.h"
#include "ssltrust.h"
#include "standincertificates.h"
#include "standinserver.h"
#include "terminalstandinservice.h"

#include "../support/benchclock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QUrlQuery>

#include <algorithm>
#include <cstdio>
#include <memory>

#include <time.h>
#include <zlib.h>

namespace {

constexpr int kProviders = 50000;
constexpr int kParameters = 5;
constexpr int kPageSize = 512;
// Pages at the start and at the end of the download that the drift compares.
constexpr int kDriftPages = 20;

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
    if (!initializer.createDatabase(connector, QStringLiteral("://resources/sql/database.sql")))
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

// The rows of pages by plain prepared statements with positional binds, in one
// transaction: groups, providers, their parameter trees and barcodes.
class BareInserter
{
public:
    explicit BareInserter(const QSqlDatabase& db)
        : m_db(db)
        , m_group(db)
        , m_provider(db)
        , m_parameter(db)
        , m_barcode(db)
    { }

    bool begin()
    {
        if (!m_db.transaction())
            return false;
        m_group.prepare(QStringLiteral("insert or ignore into groups (id, name) values (?, ?)"));
        m_provider.prepare(QStringLiteral(
            "insert into providers (id, groupId, name, services, checkName, aliases, inn, region, address, "
            "phones, "
            "site, description, imageFileName, legalName, noFiscalDoc, noBonus, blocked, splitByCommission, "
            "printTwoSplittedDoc, fixedSumm, objVersion, imageHash, relevance) "
            "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"));
        m_parameter.prepare(
            QStringLiteral("insert into providerparams (providerId, pos, name, label, checkLabel, kind, "
                           "mask, regExp, keyboardType, printable, parentId, templates) "
                           "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        m_barcode.prepare(
            QStringLiteral("insert into barcodes (providerId, firstSymbol, lastSymbol, firstValue, "
                           "lastValue) values (?, ?, ?, ?, ?)"));
        return true;
    }

    bool insertPage(const QVariantList& page)
    {
        const char* const texts[]
            = {"name",    "services", "checkName", "aliases",     "inn",           "region",
               "address", "phones",   "site",      "description", "imageFileName", "legalName"};
        const char* const flags[]
            = {"noFiscalDoc", "noBonus", "blocked", "splitByCommission", "printTwoSplittedDoc"};
        for (const QVariant& entry : page) {
            const QVariantMap r = entry.toMap();
            const qint64 id = r.value(QStringLiteral("id")).toLongLong();
            const qint64 groupId = r.value(QStringLiteral("groupId")).toLongLong();
            m_group.addBindValue(groupId);
            m_group.addBindValue(r.value(QStringLiteral("groupName")).toString());
            if (!m_group.exec())
                return false;
            m_provider.addBindValue(id);
            m_provider.addBindValue(groupId);
            for (const char* key : texts)
                m_provider.addBindValue(r.value(QLatin1String(key)).toString());
            for (const char* key : flags)
                m_provider.addBindValue(r.value(QLatin1String(key)).toBool() ? 1 : 0);
            m_provider.addBindValue(qRound64(r.value(QStringLiteral("fixedSumm")).toDouble() * 100));
            m_provider.addBindValue(r.value(QStringLiteral("objVersion")).toLongLong());
            m_provider.addBindValue(r.value(QStringLiteral("imageHash")).toString());
            if (!m_provider.exec()) {
                out << m_provider.lastError().text() << "\n";
                return false;
            }
            if (!insertParameters(r.value(QStringLiteral("parameters")).toList(), id, QVariant()))
                return false;
            for (const QVariant& rule :
                 r.value(QStringLiteral("barcode")).toMap().value(QStringLiteral("itm")).toList()) {
                const QVariantMap pos = rule.toMap().value(QStringLiteral("pos")).toMap();
                for (const QVariant& range : rule.toMap().value(QStringLiteral("inter")).toList()) {
                    m_barcode.addBindValue(id);
                    m_barcode.addBindValue(pos.value(QStringLiteral("s")).toLongLong());
                    m_barcode.addBindValue(pos.value(QStringLiteral("f")).toLongLong());
                    m_barcode.addBindValue(range.toMap().value(QStringLiteral("s")).toLongLong());
                    m_barcode.addBindValue(range.toMap().value(QStringLiteral("f")).toLongLong());
                    if (!m_barcode.exec())
                        return false;
                }
            }
        }
        return true;
    }

    bool commit() { return m_db.commit(); }

private:
    bool insertParameters(const QVariantList& list, qint64 providerId, const QVariant& parentId)
    {
        for (const QVariant& entry : list) {
            const QVariantMap p = entry.toMap();
            m_parameter.addBindValue(providerId);
            m_parameter.addBindValue(p.value(QStringLiteral("pos")).toLongLong());
            for (const char* key : {"name", "label", "checkLabel"})
                m_parameter.addBindValue(p.value(QLatin1String(key)).toString());
            m_parameter.addBindValue(p.value(QStringLiteral("kind")).toLongLong());
            for (const char* key : {"mask", "regExp", "keyboardType"})
                m_parameter.addBindValue(p.value(QLatin1String(key)).toString());
            m_parameter.addBindValue(p.value(QStringLiteral("printInCheck"), true).toBool() ? 1 : 0);
            m_parameter.addBindValue(parentId);
            m_parameter.addBindValue(
                QString::fromUtf8(QJsonDocument::fromVariant(p.value(QStringLiteral("values")))
                                      .toJson(QJsonDocument::Compact)));
            if (!m_parameter.exec())
                return false;
            const QVariantList items = p.value(QStringLiteral("items")).toList();
            if (!items.isEmpty() && !insertParameters(items, providerId, m_parameter.lastInsertId()))
                return false;
        }
        return true;
    }

    QSqlDatabase m_db;
    QSqlQuery m_group;
    QSqlQuery m_provider;
    QSqlQuery m_parameter;
    QSqlQuery m_barcode;
};

// The pages inserted bare, timed.
bool bareInsert(const QList<QVariantList>& pages, double& seconds)
{
    DbConnector connector(false, nullptr);
    QElapsedTimer timer;
    timer.start();
    BareInserter inserter(DbTestSupport::connection(connector));
    if (!inserter.begin())
        return false;
    for (const QVariantList& page : pages)
        if (!inserter.insertPage(page))
            return false;
    const bool committed = inserter.commit();
    seconds = timer.nsecsElapsed() / 1e9;
    return committed;
}

// A gzip body inflated with zlib.
QByteArray gunzip(const QByteArray& body)
{
    z_stream stream{};
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        return QByteArray();
    QByteArray inflated;
    char chunk[64 * 1024];
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.constData()));
    stream.avail_in = uInt(body.size());
    int result = Z_OK;
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        result = inflate(&stream, Z_NO_FLUSH);
        inflated.append(chunk, int(sizeof chunk - stream.avail_out));
    }
    inflateEnd(&stream);
    return result == Z_STREAM_END ? inflated : QByteArray();
}

// The same download bare, one page at a time: the loader's page requests (its query, its
// authorization, gzip asked for) from one QNetworkAccessManager; each answer inflated
// with zlib, parsed with QJsonDocument and inserted by the bare statements into a file of
// its own, all pages in one transaction.
class BareDownload
{
public:
    BareDownload(const QString& databasePath, const QUrl& base, const QByteArray& authorization,
                 const QSslConfiguration& ssl)
        : m_base(base)
        , m_authorization(authorization)
        , m_ssl(ssl)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConnection);
        db.setDatabaseName(databasePath);
        if (db.open()) {
            QSqlQuery pragmas(db);
            // The settings of the program's connections.
            pragmas.exec(QStringLiteral("PRAGMA foreign_keys = true;"));
            pragmas.exec(QStringLiteral("PRAGMA temp_store = MEMORY;"));
        }
        m_inserter = std::make_unique<BareInserter>(db);
        m_ok = db.isOpen() && m_inserter->begin();
    }
    ~BareDownload()
    {
        m_inserter.reset();
        QSqlDatabase::database(kConnection, false).close();
        QSqlDatabase::removeDatabase(kConnection);
    }

    // Fetches and stores the next page; false when that failed.
    bool nextPage()
    {
        if (!m_ok)
            return false;
        QUrl url = m_base;
        url.setPath(QStringLiteral("/terminal-server/api/dsg/get_providers"));
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("lastObjVersion"), QString::number(m_objVersion));
        query.addQueryItem(QStringLiteral("count"), QString::number(kPageSize));
        query.addQueryItem(QStringLiteral("lastId"), QString::number(m_lastId));
        query.addQueryItem(QStringLiteral("version"), programVersion);
        query.addQueryItem(QStringLiteral("build"), programBuildDateTime);
        url.setQuery(query);
        QNetworkRequest request(url);
        request.setRawHeader("Authorization", m_authorization);
        request.setRawHeader("Accept-Encoding", "gzip");
        request.setSslConfiguration(m_ssl);
        std::unique_ptr<QNetworkReply> reply(m_manager.get(request));
        QEventLoop loop;
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        if (reply->error() != QNetworkReply::NoError) {
            out << "bare download: " << reply->errorString() << "\n";
            return m_ok = false;
        }
        QByteArray body = reply->readAll();
        if (reply->rawHeader("Content-Encoding").contains("gzip"))
            body = gunzip(body);
        const QVariantList page = QJsonDocument::fromJson(body).toVariant().toList();
        if (!m_inserter->insertPage(page))
            return m_ok = false;
        m_fetched += page.size();
        // The cursor after the page: its highest version and the highest id at it.
        for (const QVariant& entry : page) {
            const QVariantMap row = entry.toMap();
            const qint64 version = row.value(QStringLiteral("objVersion")).toLongLong();
            const qint64 id = row.value(QStringLiteral("id")).toLongLong();
            if (version > m_objVersion || (version == m_objVersion && id > m_lastId)) {
                m_objVersion = version;
                m_lastId = id;
            }
        }
        return true;
    }

    bool finish() { return m_ok && m_inserter->commit(); }
    qint64 fetched() const { return m_fetched; }

private:
    static constexpr const char* kConnection = "bare-download";
    QUrl m_base;
    QByteArray m_authorization;
    QSslConfiguration m_ssl;
    QNetworkAccessManager m_manager;
    std::unique_ptr<BareInserter> m_inserter;
    bool m_ok = false;
    qint64 m_objVersion = 0;
    qint64 m_lastId = 0;
    qint64 m_fetched = 0;
};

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

// What a stretch of the run took: wall clock, the process's CPU time, this thread's CPU
// time and the time this thread waited for a CPU (-1 where the system does not tell).
struct Spent
{
    double wall = 0;
    double cpu = 0;
    double mainCpu = 0;
    double wait = 0;

    Spent operator-(const Spent& from) const
    {
        return {wall - from.wall, cpu - from.cpu, mainCpu - from.mainCpu,
                wait < 0 || from.wait < 0 ? -1 : wait - from.wait};
    }
};

Spent sum(const QList<Spent>& parts)
{
    Spent total;
    for (const Spent& part : parts) {
        total.wall += part.wall;
        total.cpu += part.cpu;
        total.mainCpu += part.mainCpu;
        total.wait = total.wait < 0 || part.wait < 0 ? -1 : total.wait + part.wait;
    }
    return total;
}

using benchclock::median;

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

    // A fresh file for the bare download, then one for the loader's (the program's
    // connections open the file of the folder named last).
    if (!useFreshDatabase(root.filePath(QStringLiteral("bare-download")))) {
        out << "database creation failed\n";
        return 1;
    }
    const QString bareDatabase = DbConnector::getDatabasePath();
    if (!useFreshDatabase(root.filePath(QStringLiteral("download")))) {
        out << "database creation failed\n";
        return 1;
    }
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.addCaCertificates(certificates.caCertificateFile());
    const QByteArray authorization = QByteArrayLiteral("Basic ")
        + QStringLiteral("%1@%2:%3")
              .arg(service->userName())
              .arg(service->dealerId())
              .arg(service->password())
              .toUtf8()
              .toBase64();
    auto bare = std::make_unique<BareDownload>(bareDatabase, server.baseUrl(), authorization, ssl);

    // The download as the main window's road runs it, and before each of its pages the
    // same page bare: the two take turns page by page, so that both see the same machine.
    // A loader's page runs from its request to the request of the next page (or to "All
    // providers loaded": the form profiles and files after it are no part of the figures).
    QElapsedTimer timer;
    const auto stamp = [&timer] {
        return Spent{timer.nsecsElapsed() / 1e9, processCpuSeconds(), threadCpuSeconds(),
                     threadWaitSeconds()};
    };
    QList<Spent> loaderPages;
    QList<Spent> barePages;
    QList<double> answerSeconds;  // per loader page, from its request to its parsed answer
    QString failure;
    {
        BoxDataLoader loader;
        QEventLoop loop;
        Spent pageFrom;
        bool inPage = false;
        QObject::connect(&loader, &BoxDataLoader::processDescription, &loop, [&](const QString& line) {
            const bool start = line == QLatin1String("Load providers pack...");
            const bool end = line == QLatin1String("All providers loaded");
            if (line.startsWith(QLatin1String("Providers loaded ")) && inPage)
                answerSeconds << stamp().wall - pageFrom.wall;
            if (!start && !end)
                return;
            if (inPage)
                loaderPages << stamp() - pageFrom;
            inPage = start;
            if (start) {
                const Spent bareFrom = stamp();
                if (!bare->nextPage() && failure.isEmpty())
                    failure = QStringLiteral("the bare download failed");
                barePages << stamp() - bareFrom;
                pageFrom = stamp();
            }
        });
        QObject::connect(&loader, &BoxDataLoader::allDownloadsFinished, &loop, &QEventLoop::quit);
        QObject::connect(&loader, &BoxDataLoader::error, &loop, [&](int code, const QString& message) {
            failure = QStringLiteral("%1 %2").arg(code).arg(message);
            loop.quit();
        });
        timer.start();
        loader.download();
        loop.exec();
    }
    const qint64 bareFetched = bare->fetched();
    const bool bareStored = bare->finish();
    bare.reset();
    if (failure.isEmpty() && (!bareStored || bareFetched != kProviders))
        failure = QStringLiteral("the bare download stored %1 providers").arg(bareStored ? bareFetched : 0);
    if (!failure.isEmpty()) {
        out << "download failed: " << failure << "\n";
        return 1;
    }
    const Spent download = sum(loaderPages);
    const Spent bareDownloaded = sum(barePages);
    const double downloadSeconds = download.wall;
    const int fullPages = kProviders / kPageSize;
    double answersSeconds = 0;
    for (double seconds : qAsConst(answerSeconds))
        answersSeconds += seconds;
    const double storeSeconds = downloadSeconds - answersSeconds;

    DbConnector* connector = new DbConnector(false, nullptr);
    QSqlQuery check(DbTestSupport::connection(*connector));
    check.exec(QStringLiteral("select count(*), (select count(*) from providerparams) from providers"));
    check.next();
    const qint64 storedProviders = check.value(0).toLongLong();
    const qint64 storedParameters = check.value(1).toLongLong();
    check.finish();
    out << "\nQuery plans of the providers cursor read after every page:\n";
    printPlan(DbTestSupport::connection(*connector), QStringLiteral("select count(id) from providers"));
    printPlan(DbTestSupport::connection(*connector), QStringLiteral("select max(objVersion) from providers"));
    printPlan(DbTestSupport::connection(*connector),
              QStringLiteral("select max(id) from providers where objVersion = 1000"));
    out << "and of the per-provider barcode delete:\n";
    printPlan(DbTestSupport::connection(*connector),
              QStringLiteral("delete from barcodes where providerId = 1"));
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
    // Per page the loader's CPU time against the bare page's just before it.
    QList<double> pageRatios;
    QList<double> loaderCpu;
    QList<double> barePageCpu;
    for (int i = 0; i < loaderPages.size() && i < barePages.size(); ++i) {
        loaderCpu << loaderPages.at(i).cpu;
        barePageCpu << barePages.at(i).cpu;
        pageRatios << (barePages.at(i).cpu > 0 ? loaderPages.at(i).cpu / barePages.at(i).cpu : 0);
    }
    const double ratio = median(pageRatios);
    // The drift over the download: the ratio of the last twenty full pages against that of
    // the first twenty (the medians), so that what the growing file costs both sides alike
    // does not count.
    const double firstRatios = median(pageRatios.mid(0, kDriftPages));
    const double pageRatio
        = firstRatios > 0 ? median(pageRatios.mid(fullPages - kDriftPages, kDriftPages)) / firstRatios : 0;
    const double firstPage = loaderPages.value(0).wall;
    const double lastPage = loaderPages.value(fullPages - 1).wall;

    out << "\nStored " << storedProviders << " providers with " << storedParameters << " parameter rows"
        << " (parsed " << parsed << ")\n";
    const auto printRate = [](const char* label, double seconds) {
        out << QStringLiteral("%1 %2 providers/s (%3 s)\n")
                   .arg(QLatin1String(label), -18)
                   .arg(perSecond(seconds), 0, 'f', 0)
                   .arg(seconds, 0, 'f', 3);
    };
    printRate("download:", downloadSeconds);
    printRate("bare download:", bareDownloaded.wall);
    printRate("parse alone:", parseSeconds);
    printRate("bare insert:", bareSeconds);
    printRate("parse + insert:", reference);
    out << QStringLiteral("  of it requests and answers: %1 s, storing and cursor: %2 s\n")
               .arg(answersSeconds, 0, 'f', 3)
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
               .arg(loaderPages.value(loaderPages.size() - 1).wall * 1000, 0, 'f', 1);
    out << QStringLiteral("median CPU time of the first %1 pages: %2 ms (bare %3 ms), of the last %1 full "
                          "pages: %4 ms (bare %5 ms)\n")
               .arg(kDriftPages)
               .arg(median(loaderCpu.mid(0, kDriftPages)) * 1000, 0, 'f', 1)
               .arg(median(barePageCpu.mid(0, kDriftPages)) * 1000, 0, 'f', 1)
               .arg(median(loaderCpu.mid(fullPages - kDriftPages, kDriftPages)) * 1000, 0, 'f', 1)
               .arg(median(barePageCpu.mid(fullPages - kDriftPages, kDriftPages)) * 1000, 0, 'f', 1);
    out << QStringLiteral("download / bare download: %1 (wall clock), %2 (CPU time)\n")
               .arg(bareDownloaded.wall > 0 ? downloadSeconds / bareDownloaded.wall : 0, 0, 'f', 2)
               .arg(bareDownloaded.cpu > 0 ? download.cpu / bareDownloaded.cpu : 0, 0, 'f', 2);
    out << QStringLiteral("CPU time: download %1 s (%2 s of it in this thread), bare download %3 s, parse + "
                          "insert %4 s\n")
               .arg(download.cpu, 0, 'f', 3)
               .arg(download.mainCpu, 0, 'f', 3)
               .arg(bareDownloaded.cpu, 0, 'f', 3)
               .arg(referenceCpu, 0, 'f', 3);
    if (download.wait >= 0 && bareDownloaded.wait >= 0 && referenceWait >= 0)
        out << QStringLiteral(
                   "main thread waiting for a CPU: download %1 s, bare download %2 s, parse + insert %3 s\n")
                   .arg(download.wait, 0, 'f', 3)
                   .arg(bareDownloaded.wait, 0, 'f', 3)
                   .arg(referenceWait, 0, 'f', 3);
    out << QStringLiteral("download: median of the pages' CPU-time ratios %1; the last %2 full pages' "
                          "against the first %2's %3\n")
               .arg(ratio, 0, 'f', 2)
               .arg(kDriftPages)
               .arg(pageRatio, 0, 'f', 2);
    out << QStringLiteral("goal download: %1 (at most 2)\n").arg(ratio, 0, 'f', 2);
    out << QStringLiteral("goal last page: %1 (at most 1.2)\n").arg(pageRatio, 0, 'f', 2);
    out.flush();
    server.stop();
    return storedProviders == kProviders ? 0 : 1;
}
