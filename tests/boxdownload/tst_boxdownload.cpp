// The login and the box data download of the box data loader, and the provider image
// walk, against the in-process stand-in and a real database file per test: the status
// lines in order, what is stored, the requests sent, and how each failure ends the road.

#include "appfolders.h"
#include "boxdataloader.h"
#include "dbtestsupport.h"
#include "imagesloader.h"
#include "messagecapture.h"
#include "qtlogger.h"
#include "specialfileloader.h"
#include "standintestsupport.h"

#include <QCryptographicHash>
#include <QJsonDocument>

using namespace StandinTestSupport;

namespace {

// Everything a loader reports while a road runs.
class RoadWatch : public QObject
{
public:
    // Create the watch before the road starts, since signals sent earlier are lost. It is the
    // context object of the connections, so they end with it; the tests declare it after the
    // loader, so it goes first.
    explicit RoadWatch(BoxDataLoader& loader)
    {
        connect(&loader, &BoxDataLoader::processDescription, this,
                [this](const QString& text) { lines << text; });
        connect(&loader, &BoxDataLoader::processAdditionalDescription, this,
                [this](const QString& text) { additional << text; });
        // Code and message are kept as one pair, so a test can compare the whole list and find a
        // second error that should not have come.
        connect(&loader, &BoxDataLoader::error, this,
                [this](int code, const QString& message) { errors << qMakePair(code, message); });
        connect(&loader, &BoxDataLoader::allDownloadsFinished, this, [this] { ++finished; });
        connect(&loader, &BoxDataLoader::needForceUpdateProgram, this, [this] { ++forceUpdate; });
        connect(&loader, &BoxDataLoader::loginResult, this, [this](bool ok) { logins << ok; });
        connect(&loader, &BoxDataLoader::updateProvidersStarted, this, [this] { ++pagesStarted; });
        connect(&loader, &BoxDataLoader::providersPackLoaded, this, [this] { ++fullPages; });
        connect(&loader, &BoxDataLoader::profileLoaded, this, [this] { ++profilesStored; });
    }

    // Counts the four signals that can end a road: finished, update needed, error and login
    // result. The numbers are not reset between roads, so a second download on the same watch
    // waits for 2 ends, whether the first one finished or failed.
    int ends() const { return finished + forceUpdate + errors.size() + logins.size(); }

    QStringList lines;
    QStringList additional;
    QList<QPair<int, QString>> errors;
    QList<bool> logins;
    int finished = 0;
    int forceUpdate = 0;
    int pagesStarted = 0;
    int fullPages = 0;
    int profilesStored = 0;
};

// Returns false after the time limit instead of failing by itself, so the caller has to wrap it in
// QVERIFY to stop there.
bool waitForEnd(const RoadWatch& watch, int ends = 1)
{
    // At most 1200 waits of 50 ms, about a minute. qWait runs the event loop, without which no
    // network answer would be handled; a road that has already ended costs no wait.
    for (int i = 0; i < 1200 && watch.ends() < ends; ++i)
        QTest::qWait(50);
    return watch.ends() >= ends;
}

QString md5Hex(const QByteArray& bytes)
{
    // toHex writes lower-case digits. imageNamesAndHashes turns them to upper case to get a hash
    // that does not match.
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

QString sha1Hex(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened yields a marker and not an empty array, so it cannot pass for
    // an empty file or hash like one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    // Creates the missing parent folders first, because opening a file for writing does not create
    // them.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // In a helper this check leaves only the helper: the test is marked as failed, but its caller
    // goes on. The file is closed, and its bytes written out, when the function returns.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The query of a recorded providers request as "lastObjVersion/count/lastId".
QString pageQuery(const StandinRequest& request)
{
    return QStringLiteral("%1/%2/%3")
        .arg(request.queryValue(QStringLiteral("lastObjVersion")),
             request.queryValue(QStringLiteral("count")), request.queryValue(QStringLiteral("lastId")));
}

QStringList pageQueries(StandinServer& server)
{
    // Keeps the order in which the server recorded the requests. Requests of an earlier run stay
    // in the list until clearRequests, so tests with a second run clear them in between.
    QStringList queries;
    for (const StandinRequest& request :
         server.requestsTo(QStringLiteral("/terminal-server/api/dsg/get_providers")))
        queries << pageQuery(request);
    return queries;
}

QString providersJson(int count, qint64 objVersion)
{
    // The providers get the ids 1 to count and share one version. With 3 and 7 the cursor after
    // storing the page is version 7, id 3.
    QVariantList page;
    for (int i = 1; i <= count; ++i)
        page << QVariantMap{{QStringLiteral("id"), i},
                            {QStringLiteral("name"), QStringLiteral("P%1").arg(i)},
                            {QStringLiteral("objVersion"), objVersion}};
    return QString::fromUtf8(QJsonDocument::fromVariant(page).toJson(QJsonDocument::Compact));
}

const QString kProvidersPath = QStringLiteral("/terminal-server/api/dsg/get_providers");

}  // namespace

class BoxDownloadTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void loginRoad_data();
    void loginRoad();
    void errorMapWithoutItsKeys();
    void wholeDownloadOverSeveralPages();
    void exactlyOneFullPageAsksOnceMore();
    void pageSizeFromTheSettings_data();
    void pageSizeFromTheSettings();
    void errorOnTheThirdPageKeepsTheFirstTwo();
    void pageThatDoesNotAdvanceTheCursorStops();
    void providerVersionErrorAtTheStartAsksFromVersionZero();
    void pageStoredInPartGoesOn_data();
    void pageStoredInPartGoesOn();
    void formProfileListStoredInPartGoesOn();
    void formProfileStoreFailureEndsTheRoad();
    void imageWalkThatCannotStartStillEndsTheRoad();
    void secondDownloadWhileBusyDoesNothing();

    void walkWithNothingQueuedEndsAtOnce();
    void currentImagesAreNotFetched();
    void imageNamesAndHashes();
    void iconsAreCurrentBySha1OrMd5_data();
    void iconsAreCurrentBySha1OrMd5();
    void failedImageRequestDoesNotStopTheWalk();
    void iconLoadedOnlyForDownloadsBeforeTheEnd();
    void unsafeImageNamesAreSkipped();
    void longRunsOfCurrentImages();
    void singleFileDownloads();

    void databasesOfEarlierBuildsGainTheIndexes();
    void logsHoldNoSecret();

private:
    void insertImageRow(qint64 id, const QVariant& imageFileName, const QVariant& imageHash);
    void insertIconRow(qint64 id, const QString& name, const QString& url, const QString& hash);
    qint64 count(const QString& sql);
    // A second stand-in with that many providers (and no images and form profiles unless
    // asked), made the current terminal server.
    std::unique_ptr<TerminalStandin> startStandin(int providers, bool imagesAndProfiles = false,
                                                  int pageSize
                                                  = SrvConnectionSettings::kDefaultDownloadedProvidersCount);

    // Holds the logs, the certificates and the program folders of the tests. It is declared before
    // m_app, so it is removed after it.
    QTemporaryDir m_dir;
    // The program folder of the current test. Assigning the next one in init deletes the former
    // with its files.
    std::unique_ptr<QTemporaryDir> m_app;
    // Started once for the whole run; cleanup clears its faults and its recorded requests, so
    // counts in a test begin at zero.
    TerminalStandin m_standin;
    int m_testNumber = 0;
};

void BoxDownloadTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    AbstractSettingsClass::setApplicationName(QStringLiteral("PelmarkDesigner"));
    AbstractSettingsClass::setScope(QSettings::UserScope);
    // The folder is the one that logsHoldNoSecret reads at the end, so logging starts before the
    // first road and covers all tests.
    startFullLog(m_dir.filePath(QStringLiteral("logs")));
    QVERIFY2(m_standin.start(m_dir.filePath(QStringLiteral("certs"))), qPrintable(m_standin.errorString()));
    trustCertificates(m_standin.certificates());
    SpecialFileLoader::install();
}

void BoxDownloadTest::init()
{
    // A program folder and a database of its own for every test.
    m_app = std::make_unique<QTemporaryDir>(m_dir.filePath(QStringLiteral("app-XXXXXX")));
    QVERIFY(m_app->isValid());
    // Has to be set before createReadyDatabase below, so that the database is made in this test's
    // folder and not in that of the test before.
    qputenv(AppFolders::kOverrideVariable, QFile::encodeName(m_app->path()));
    m_standin.makeCurrent();
    QVERIFY(DbTestSupport::createReadyDatabase());
}

void BoxDownloadTest::cleanup()
{
    // A fault without a limit keeps answering, so one left behind would change the answers in the
    // next test.
    m_standin.server().clearFaults();
    m_standin.server().clearRequests();
    // Objects given to deleteLater wait for the event loop. Deleting them here keeps those of one
    // test from living on into the next, whose folder and database are different.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

std::unique_ptr<TerminalStandin> BoxDownloadTest::startStandin(int providers, bool imagesAndProfiles,
                                                               int pageSize)
{
    // Returns null when the server does not start, so callers check the pointer first. The caller
    // must also keep it for the whole test, since the server ends with it.
    TerminalSampleOptions options;
    options.providers = providers;
    // With no images and no form profiles a test sees the providers' requests and little else,
    // which keeps the expected lists short.
    if (!imagesAndProfiles) {
        options.providersWithImages = 0;
        options.formProfiles = 0;
    }
    auto standin = std::make_unique<TerminalStandin>(options);
    if (!standin->start(m_standin.certificates().folder()))
        return nullptr;
    // From here on the settings name this server. init undoes it before the next test.
    standin->makeCurrent(pageSize);
    return standin;
}

qint64 BoxDownloadTest::count(const QString& sql)
{
    // Opens a read-only connection of its own and closes it on return. The result is a qint64
    // because QCOMPARE wants the same type on both sides, hence the qint64 casts at the callers.
    DbConnector connector(true, nullptr);
    return DbTestSupport::scalar(DbTestSupport::connection(connector), sql).toLongLong();
}

// File name and hash are variants so that a test can store a real NULL as well as an empty text.
// The row has version 1, so it also raises the cursor of the next download from 0 to 1.
void BoxDownloadTest::insertImageRow(qint64 id, const QVariant& imageFileName, const QVariant& imageHash)
{
    DbConnector connector(false, nullptr);
    QSqlQuery query(DbTestSupport::connection(connector));
    query.prepare(QStringLiteral("insert into providers (id, name, objVersion, imageFileName, imageHash) "
                                 "values (:id, :name, 1, :file, :hash)"));
    query.bindValue(QStringLiteral(":id"), id);
    query.bindValue(QStringLiteral(":name"), QStringLiteral("P%1").arg(id));
    query.bindValue(QStringLiteral(":file"), imageFileName);
    query.bindValue(QStringLiteral(":hash"), imageHash);
    // A failed insert marks the test as failed but returns only from this helper, so the lines
    // after the call still run.
    QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
}

// Stores the row with kind 1, the kind that wholeDownloadOverSeveralPages counts as icons and that
// iconsAreCurrentBySha1OrMd5 sets in its descriptor.
void BoxDownloadTest::insertIconRow(qint64 id, const QString& name, const QString& url, const QString& hash)
{
    DbConnector connector(false, nullptr);
    QSqlQuery query(DbTestSupport::connection(connector));
    query.prepare(QStringLiteral("insert into fileDescriptors (id, dealerId, name, kindId, url, dataHash) "
                                 "values (:id, 1001, :name, 1, :url, :hash)"));
    query.bindValue(QStringLiteral(":id"), id);
    query.bindValue(QStringLiteral(":name"), name);
    query.bindValue(QStringLiteral(":url"), url);
    query.bindValue(QStringLiteral(":hash"), hash);
    QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
}

void BoxDownloadTest::loginRoad_data()
{
    // Two values are fillers in some rows: the code is compared only when the login neither
    // succeeds nor asks for an update, and an empty last line is not compared.
    QTest::addColumn<StandinFault>("fault");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("forceUpdate");
    QTest::addColumn<QString>("lastLine");
    const QString path = QStringLiteral("/terminal-server/api/dsg/login");
    const QString password = QStringLiteral("Stand-in-2718");
    QTest::newRow("accepted") << StandinFault() << password << true << 0 << false
                              << QStringLiteral("Login...");
    // The content of the answer does not matter to the login; a JSON object that holds no error is
    // enough.
    QTest::newRow("any object") << StandinFault::raw(path, R"({"whatever": [1, 2]})") << password << true << 0
                                << false << QStringLiteral("Login...");
    // An array is not accepted as an answer. The loader reports code -1 and names both the type it
    // got and the type it needs.
    QTest::newRow("array answer")
        << StandinFault::raw(path, "[]") << password << false << -1 << false
        << QStringLiteral("Server error: Incorrect result type: QVariantList. QVariantMap expected");
    // Code 9 ends the road with the update signal and without an error signal, unlike the code 4
    // of the next row.
    QTest::newRow("version refused") << StandinFault::errorAnswer(path, 9,
                                                                  QStringLiteral("Update the designer"))
                                     << password << false << 0 << true
                                     << QStringLiteral("Server error: Update the designer");
    // Codes of the server are reported on top of 0x7F000000, so 4 arrives as 0x7F000004 and stays
    // apart from the network error codes.
    QTest::newRow("server error") << StandinFault::errorAnswer(path, 4, QStringLiteral("Dealer blocked"))
                                  << password << false << int(0x7F000004) << false
                                  << QStringLiteral("Server error: Dealer blocked");
    // The code is there but the message is not, so the loader puts in its own text and still
    // reports 0x7F000002.
    QTest::newRow("no message") << StandinFault::raw(path, R"({"error": {"errorCode": 2}})") << password
                                << false << int(0x7F000002) << false
                                << QStringLiteral("Server error: No error description");
    QTest::newRow("wrong password") << StandinFault() << QStringLiteral("wrong") << false
                                    << int(QNetworkReply::AuthenticationRequiredError) << false << QString();
}

void BoxDownloadTest::loginRoad()
{
    QFETCH(StandinFault, fault);
    QFETCH(QString, password);
    QFETCH(bool, loggedIn);
    QFETCH(int, code);
    QFETCH(bool, forceUpdate);
    QFETCH(QString, lastLine);
    if (!fault.path.isEmpty())
        m_standin.server().addFault(fault);
    AppSession session = m_standin.loginSession();
    session.setPassword(password);
    AppSession::setCurrentSession(session);

    BoxDataLoader loader;
    RoadWatch watch(loader);
    loader.login();
    // The loader is busy as soon as login returns, before any answer can have come, since the
    // event loop has not run yet.
    QVERIFY(loader.isBusy());
    QVERIFY(waitForEnd(watch));
    QVERIFY(!loader.isBusy());
    QCOMPARE(watch.lines.first(), QStringLiteral("Login..."));
    // A refused login sends no loginResult(false); its list stays empty and the error or update
    // signal is the end.
    QCOMPARE(watch.logins, loggedIn ? QList<bool>{true} : QList<bool>{});
    QCOMPARE(watch.forceUpdate, forceUpdate ? 1 : 0);
    // The value(0) in the other branch gives a default pair with code 0 when no error came, so a
    // missing error fails the comparison instead of reading past the end.
    if (loggedIn || forceUpdate)
        QVERIFY(watch.errors.isEmpty());
    else
        QCOMPARE(watch.errors.value(0).first, code);
    if (!lastLine.isEmpty())
        QCOMPARE(watch.lines.last(), lastLine);
}

void BoxDownloadTest::errorMapWithoutItsKeys()
{
    BoxDataLoader loader;
    RoadWatch watch(loader);
    // Calls the handler directly, so no request is involved. With neither code nor message in the
    // map it reports -1, not 0x7F000000 plus a number.
    loader.httpsError(QVariantMap());
    QCOMPARE(watch.errors,
             (QList<QPair<int, QString>>{qMakePair(-1, QStringLiteral("No error description"))}));
    QCOMPARE(watch.lines, QStringList{QStringLiteral("Server error: No error description")});
}

void BoxDownloadTest::wholeDownloadOverSeveralPages()
{
    BoxDataLoader loader;
    RoadWatch watch(loader);
    loader.download();
    QVERIFY(loader.isBusy());
    QVERIFY(waitForEnd(watch));
    QVERIFY2(watch.errors.isEmpty(), qPrintable(watch.lines.join(QLatin1Char('\n'))));
    QVERIFY(!loader.isBusy());

    // 1100 providers make pages of 512, 512 and 76, and the page of 76 is the last because it is
    // not full. The sample ids go up in steps of 3 from 10000, so the first page ends at 10000 +
    // 511 * 3 = 11533 and the second at 10000 + 1023 * 3 = 13069, the ids of the queries checked
    // below.
    const QStringList expected{
        QStringLiteral("Load providers pack..."),         QStringLiteral("Providers loaded 512"),
        QStringLiteral("Load providers pack..."),         QStringLiteral("Providers loaded 512"),
        QStringLiteral("Load providers pack..."),         QStringLiteral("Providers loaded 76"),
        QStringLiteral("All providers loaded"),           QStringLiteral("Form profile loading..."),
        QStringLiteral("Form profiles loading complete"), QStringLiteral("Provider images loading..."),
        QStringLiteral("All provider images loaded"),     QStringLiteral("Loading complete"),
    };
    QCOMPARE(watch.lines, expected);
    QCOMPARE(watch.finished, 1);
    QCOMPARE(watch.pagesStarted, 3);
    // The signal for a loaded pack comes for the two full pages and not for the short third one,
    // so it is one less than the pages started.
    QCOMPARE(watch.fullPages, 2);
    QCOMPARE(watch.profilesStored, 1);
    // Each page is keyed by the cursor the stored pages left; the first starts at id 0.
    QCOMPARE(pageQueries(m_standin.server()),
             (QStringList{QStringLiteral("0/512/0"), QStringLiteral("227/512/11533"),
                          QStringLiteral("355/512/13069")}));
    QCOMPARE(
        m_standin.server().requestsTo(QStringLiteral("/terminal-server/api/dsg/get_form_profiles")).size(),
        1);
    // Nothing is stored yet when the form profiles are asked for, so the request names version 0.
    QCOMPARE(m_standin.server()
                 .requestsTo(QStringLiteral("/terminal-server/api/dsg/get_form_profiles"))
                 .first()
                 .queryValue(QStringLiteral("objVersion")),
             QStringLiteral("0"));

    // Everything is stored.
    QCOMPARE(count(QStringLiteral("select count(*) from providers")), qint64(1100));
    QCOMPARE(count(QStringLiteral("select count(*) from groups")), qint64(12));
    // Three parameters for each provider and 275 more, 3575 rows in all.
    QCOMPARE(count(QStringLiteral("select count(*) from providerparams")), qint64(1100 * 3 + 275));
    QCOMPARE(count(QStringLiteral("select count(*) from barcodes")), qint64(220 * 2));
    QCOMPARE(count(QStringLiteral("select count(*) from formProfiles")), qint64(2));
    QCOMPARE(count(QStringLiteral("select count(*) from formProfileItems")), qint64(6));
    QCOMPARE(count(QStringLiteral("select count(*) from fileDescriptors where kindId = 1")), qint64(4));
    // This version is the start of the second run at the end of the test, which asks with
    // 374/512/0.
    QCOMPARE(count(QStringLiteral("select max(objVersion) from providers")), qint64(374));

    // Twelve providers name eleven images of their own and one shared one; all are fetched,
    // and the four icons land in their folder.
    const TerminalSampleData& data = m_standin.service().data();
    QStringList names;
    for (int i = 0; i < 12; ++i) {
        // The sample data has names without a dot. The loader stores those with ".png", so the
        // test has to add it to find the file.
        QString name = data.providerImageName(i);
        if (!name.contains(QLatin1Char('.')))
            name += QStringLiteral(".png");
        names << name;
        // The stored hash is the MD5 in hex, then "#" and a further part, here 1. Comparing it
        // with the file's own hash proves that the right bytes came and that the file exists.
        QCOMPARE(md5Hex(readFile(ImagesLoader::providerIconsDir() + name)) + QStringLiteral("#1"),
                 data.providerImageHash(i));
    }
    names.removeDuplicates();
    // Takes off the three page requests and the one for the form profiles; what remains must be
    // one request for each image and icon, with none asked for twice.
    QCOMPARE(m_standin.server().requests().size() - 3 - 1, names.size() + 4);
    const QStringList icons = QDir(SpecialFileLoader::formProfileIconsDir()).entryList(QDir::Files);
    QCOMPARE(icons.size(), 4);
    // An icon's file name begins with the SHA-1 of its content, so the name itself tells whether
    // the stored bytes are the right ones.
    for (const QString& icon : icons)
        QVERIFY(icon.startsWith(sha1Hex(readFile(SpecialFileLoader::formProfileIconsDir() + icon))));

    // The images queue counts down to 0, then the secondary line is cleared.
    const int queued = names.size() + 4;
    // A queue of n entries sends n + 1 counts, from n down to 0, and then the empty line. With 4
    // entries that would be 4, 3, 2, 1, 0 and the empty text, 6 lines.
    QCOMPARE(watch.additional.size(), queued + 2);
    QCOMPARE(watch.additional.first(), QStringLiteral("Images queue: %1").arg(queued));
    QCOMPARE(watch.additional.at(queued), QStringLiteral("Images queue: 0"));
    QCOMPARE(watch.additional.last(), QString());

    // A second run asks for the highest stored version again from id 0 and fetches no image.
    m_standin.server().clearRequests();
    // Only the status lines are cleared; the counters of the watch go on, so the second end is
    // awaited as number 2.
    watch.lines.clear();
    loader.download();
    QVERIFY(waitForEnd(watch, 2));
    QCOMPARE(watch.finished, 2);
    QCOMPARE(watch.lines.count(QStringLiteral("Loading complete")), 1);
    QCOMPARE(pageQueries(m_standin.server()), QStringList{QStringLiteral("374/512/0")});
    // One page and one form profile list: the page from version 374 is not full, and the images on
    // disk already match their hashes.
    QCOMPARE(m_standin.server().requests().size(), 2);
    QCOMPARE(count(QStringLiteral("select count(*) from providers")), qint64(1100));
}

void BoxDownloadTest::exactlyOneFullPageAsksOnceMore()
{
    // 512 is also the page size. A full page cannot show that it is the last one, so a second
    // request is needed, and its empty answer ends the pages.
    const auto standin = startStandin(512);
    QVERIFY(standin);

    BoxDataLoader loader;
    RoadWatch watch(loader);
    loader.download();
    QVERIFY(waitForEnd(watch));
    QCOMPARE(watch.lines.mid(0, 5),
             (QStringList{QStringLiteral("Load providers pack..."), QStringLiteral("Providers loaded 512"),
                          QStringLiteral("Load providers pack..."), QStringLiteral("Providers loaded 0"),
                          QStringLiteral("All providers loaded")}));
    QCOMPARE(pageQueries(standin->server()),
             (QStringList{QStringLiteral("0/512/0"), QStringLiteral("227/512/11533")}));
    QCOMPARE(count(QStringLiteral("select count(*) from providers")), qint64(512));
    QCOMPARE(watch.finished, 1);
}

void BoxDownloadTest::pageSizeFromTheSettings_data()
{
    QTest::addColumn<int>("providers");
    QTest::addColumn<int>("pageSize");
    QTest::addColumn<QStringList>("counts");
    // Pages of 100, 100 and 50: the third is short and ends the road. The column lists the count
    // asked for, not the number received, so it stays 100.
    QTest::newRow("100") << 250 << 100
                         << QStringList{QStringLiteral("100"), QStringLiteral("100"), QStringLiteral("100")};
    QTest::newRow("3 of 7") << 7 << 3
                            << QStringList{QStringLiteral("3"), QStringLiteral("3"), QStringLiteral("3")};
    // A page size of 0 could not make progress, so it is raised to 1. Two providers then take two
    // full pages and an empty third one.
    QTest::newRow("0 reads as 1") << 2 << 0
                                  << QStringList{QStringLiteral("1"), QStringLiteral("1"),
                                                 QStringLiteral("1")};
    // One provider fills the first page of 1, and the second request finds nothing more.
    QTest::newRow("negative reads as 1") << 1 << -5 << QStringList{QStringLiteral("1"), QStringLiteral("1")};
}

void BoxDownloadTest::pageSizeFromTheSettings()
{
    QFETCH(int, providers);
    QFETCH(int, pageSize);
    QFETCH(QStringList, counts);
    // The page size goes into the settings with makeCurrent, before the loader is created.
    const auto standin = startStandin(providers, false, pageSize);
    QVERIFY(standin);

    BoxDataLoader loader;
    RoadWatch watch(loader);
    loader.download();
    QVERIFY(waitForEnd(watch));
    QCOMPARE(watch.finished, 1);
    QStringList sent;
    for (const StandinRequest& request : standin->server().requestsTo(kProvidersPath))
        sent << request.queryValue(QStringLiteral("count"));
    QCOMPARE(sent, counts);
    QCOMPARE(count(QStringLiteral("select count(*) from providers")), qint64(providers));
}

void BoxDownloadTest::errorOnTheThirdPageKeepsTheFirstTwo()
{
    StandinFault busy = StandinFault::errorAnswer(kProvidersPath, 5, QStringLiteral("Server busy"));
    // The fault lets two requests pass and then answers one with the error. Because it is used up
    // after that, the second download in this test gets normal answers.
    busy.skip = 2;
    busy.times = 1;
    m_standin.server().addFault(busy);

    BoxDataLoader loader;
    RoadWatch watch(loader);
    loader.download();
    QVERIFY(waitForEnd(watch));
    QCOMPARE(watch.errors,
             (QList<QPair<int, QString>>{qMakePair(int(0x7F000005), QStringLiteral("Server busy"))}));
    QCOMPARE(watch.lines.last(), QStringLiteral("Server error: Server busy"));
    QCOMPARE(watch.finished, 0);
    QVERIFY(!loader.isBusy());
    // Both full pages, 2 * 512, stay stored: each page is committed by itself, so a later failure
    // does not take back the earlier ones.
    QCOMPARE(count(QStringLiteral("select count(*) from providers")), qint64(1024));
    QVERIFY(m_standin.server()
                .requestsTo(QStringLiteral("/terminal-server/api/dsg/get_form_profiles"))
                .isEmpty());

    // The next download goes on from the stored cursor.
    m_standin.server().clearRequests();
    loader.download();
    // The first road ended with an error and counts as one end, so the second is awaited as number
    // 2, although finished is then only 1.
    QVERIFY(waitForEnd(watch, 2));
    QCOMPARE(watch.finished, 1);
    // Version 355 is that of the last provider of the second page. A new download starts at id 0
    // within that version and not at the id 13069 where the pages had stopped.
    QCOMPARE(pageQueries(m_standin.server()).value(0), QStringLiteral("355/512/0"));
    QCOMPARE(count(QStringLiteral("select count(*) from providers")), qint64(1100));
}

void BoxDownloadTest::pageThatDoesNotAdvanceTheCursorStops()
{
    // The server sends the same full page however it is asked.
    m_standin.server().addFault(StandinFault::raw(kProvidersPath, providersJson(3, 7).toUtf8()));
    // With a page size of 3 the answer of three providers counts as full, so the loader has a
    // reason to ask again.
    m_standin.makeCurrent(3);

    BoxDataLoader loader;
    RoadWatch watch(loader);
    loader.download();
    QVERIFY(waitForEnd(watch));
    // The first page moves the cursor from 0/0 to version 7, id 3. Storing the same page again
    // leaves it at 7/3, and without a check on that the loader would go on asking for ever.
    QCOMPARE(pageQueries(m_standin.server()),
             (QStringList{QStringLiteral("0/3/0"), QStringLiteral("7/3/3")}));
    QCOMPARE(watch.errors.size(), 1);
    QCOMPARE(watch.errors.first().first, -1);
    QVERIFY(watch.lines.last().startsWith(QStringLiteral("Providers download stopped")));
    QCOMPARE(watch.lines.last(), watch.errors.first().second);
    QVERIFY(!loader.isBusy());
    QCOMPARE(watch.finished, 0);
    // The wait gives a wrong third request time to show itself; without it the count below could
    // be taken too early.
    QTest::qWait(200);
    QCOMPARE(m_standin.server().requestsTo(kProvidersPath).size(), 2);
}

void BoxDownloadTest::providerVersionErrorAtTheStartAsksFromVersionZero()
{
    // A stored provider of version 1 would make the first page ask from version 1. The
    // cursor cannot be read while the providers table is away: the road logs it and asks
    // from version 0; the table is back before the answer comes, so the road ends well.
    insertImageRow(7, QVariant(), QVariant());
    const auto standin = startStandin(3);
    QVERIFY(standin);
    // The connector lives only inside the lambda, so no connection of the test stays open while
    // the loader works.
    const auto renameProviders = [](const QString& from, const QString& to) {
        DbConnector connector(false, nullptr);
        DbTestSupport::execAll(DbTestSupport::connection(connector),
                               {QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(from, to)});
    };
    renameProviders(QStringLiteral("providers"), QStringLiteral("providersAway"));

    BoxDataLoader loader;
    RoadWatch watch(loader);
    {
        // The capture surrounds just the call of download, which shows that the cursor is read,
        // and its failure logged, before the call returns.
        MessageCapture messages;
        loader.download();
        QVERIFY(messages.texts(QtCriticalMsg).contains(QStringLiteral("\"Provider version error\"")));
    }
    // Has to come before waitForEnd: until then the event loop does not run, so the answer cannot
    // be stored while the table has its other name.
    renameProviders(QStringLiteral("providersAway"), QStringLiteral("providers"));
    QVERIFY(waitForEnd(watch));
    // Version 0 and not 1 proves that the inserted provider was not seen when the request was
    // made.
    QCOMPARE(pageQueries(standin->server()), QStringList{QStringLiteral("0/512/0")});
    QCOMPARE(watch.lines.mid(0, 3),
             (QStringList{QStringLiteral("Load providers pack..."), QStringLiteral("Providers loaded 3"),
                          QStringLiteral("All providers loaded")}));
    QVERIFY(watch.errors.isEmpty());
    QCOMPARE(watch.finished, 1);
    // The three providers from the server and the one inserted at the start.
    QCOMPARE(count(QStringLiteral("select count(*) from providers")), qint64(4));
}

void BoxDownloadTest::pageStoredInPartGoesOn_data()
{
    // "told" is the line about what a page left out, empty when no such line is expected.
    // "endsTheRoad" decides which half of the checks in the test applies.
    QTest::addColumn<QStringList>("sql");
    QTest::addColumn<int>("pages");
    QTest::addColumn<qint64>("stored");
    QTest::addColumn<QString>("told");
    QTest::addColumn<bool>("endsTheRoad");
    QTest::addColumn<QString>("lastLine");
    const QString complete = QStringLiteral("Loading complete");
    // A full page that stores nothing leaves the cursor where it was.
    const QString stopped = QStringLiteral(
        "Providers download stopped: the stored providers did not advance past version 0, id 0");
    // The trigger refuses the providers one by one, so the page itself is no failure, but the
    // cursor is still at version 0, id 0 after it. The message names the first five ids and then
    // dots.
    QTest::newRow("every provider refused")
        << QStringList{"create trigger refuse before insert on providers begin select raise(abort, 'no "
                       "room'); end"}
        << 1 << qint64(0)
        << "512 of 512 providers could not be stored (ids 10000, 10003, 10006, 10009, 10012, ...): no room"
        << true << stopped;
    // Index 600 comes with the second page.
    QTest::newRow("one provider of the second page refused")
        << QStringList{"create trigger refuse before insert on providers when new.id = 11800 "
                       "begin select raise(abort, 'no room'); end"}
        << 3 << qint64(1099) << "1 of 512 providers could not be stored (ids 11800): no room" << false
        << complete;
    // A provider is stored together with its parameters or not at all: the refused parameter also
    // takes back provider 10003, and the count is again 1099.
    QTest::newRow("a parameter refused")
        << QStringList{"create trigger refuse before insert on providerparams when new.providerId = 10003 "
                       "begin select raise(abort, 'no room'); end"}
        << 3 << qint64(1099) << "1 of 512 providers could not be stored (ids 10003): no room" << false
        << complete;
    // Providers name their group, so none of them is stored without it.
    QTest::newRow("groups refused")
        << QStringList{"create trigger refuse before insert on groups begin select raise(abort, 'no room'); "
                       "end"}
        << 1 << qint64(0)
        << "The provider groups could not be stored: no room; 512 of 512 providers could not be stored "
           "(ids 10000, 10003, 10006, 10009, 10012, ...): FOREIGN KEY constraint failed"
        << true << stopped;
    // A deferred foreign key that every new provider breaks: the commit fails.
    QTest::newRow("the page's transaction fails")
        << QStringList{"create table commitblocker (ref integer references boxinfo (id) deferrable initially "
                       "deferred)",
                       "create trigger blockcommit after insert on providers begin "
                       "insert into commitblocker values (-99); end"}
        << 1 << qint64(0) << QString() << true
        << "The providers page could not be stored: Commit error: FOREIGN KEY constraint failed";
    // Here a statement cannot even be prepared, which is no matter of single providers. The whole
    // page fails with one message, nothing of it is stored and no summary line is sent.
    QTest::newRow("a table of the page missing")
        << QStringList{"drop table barcodes"} << 1 << qint64(0) << QString() << true
        << "The providers page could not be stored: The providers could not be written: no such table: "
           "barcodes";
}

void BoxDownloadTest::pageStoredInPartGoesOn()
{
    QFETCH(QStringList, sql);
    QFETCH(int, pages);
    QFETCH(qint64, stored);
    QFETCH(QString, told);
    QFETCH(bool, endsTheRoad);
    QFETCH(QString, lastLine);
    {
        // The inner block closes the connection before the loader starts, so that the changed
        // tables and triggers are in place and no lock is held.
        DbConnector connector(false, nullptr);
        DbTestSupport::execAll(DbTestSupport::connection(connector), sql);
    }
    BoxDataLoader loader;
    RoadWatch watch(loader);
    loader.download();
    QVERIFY(waitForEnd(watch));
    QCOMPARE(watch.lines.last(), lastLine);
    // What was left out is told once, right after the page that left it out.
    QCOMPARE(watch.lines.count(told), told.isEmpty() ? 0 : 1);
    // Rows without such a line skip this check. Otherwise the line before it must be the count of
    // the same page.
    if (!told.isEmpty())
        QVERIFY(
            watch.lines.value(watch.lines.indexOf(told) - 1).startsWith(QStringLiteral("Providers loaded")));
    QVERIFY(!loader.isBusy());
    QCOMPARE(m_standin.server().requestsTo(kProvidersPath).size(), pages);
    QCOMPARE(count(QStringLiteral("select count(*) from providers")), stored);
    const int profileRequests
        = m_standin.server().requestsTo(QStringLiteral("/terminal-server/api/dsg/get_form_profiles")).size();
    int imageRequests = 0;
    // Image files are asked for under /static/, so counting these paths shows whether the road
    // came as far as the images.
    for (const StandinRequest& request : m_standin.server().requests())
        imageRequests += request.path.startsWith(QStringLiteral("/static/")) ? 1 : 0;
    if (endsTheRoad) {
        // The error signal carries the same text as the last status line, with code -1 because the
        // failure is local and not the server's.
        QCOMPARE(watch.errors, (QList<QPair<int, QString>>{qMakePair(-1, lastLine)}));
        QVERIFY(!watch.lines.contains(QStringLiteral("All providers loaded")));
        QCOMPARE(watch.finished, 0);
        QCOMPARE(watch.profilesStored, 0);
        QCOMPARE(profileRequests, 0);
        QCOMPARE(imageRequests, 0);
    } else {
        // Leaving out single providers is no error: the road goes on through the form profiles and
        // the images and finishes.
        QVERIFY(watch.errors.isEmpty());
        QCOMPARE(watch.finished, 1);
        QCOMPARE(watch.profilesStored, 1);
        QCOMPARE(profileRequests, 1);
        QVERIFY(imageRequests > 0);
        QCOMPARE(count(QStringLiteral("select count(*) from formProfiles")), qint64(2));
    }
}

void BoxDownloadTest::formProfileListStoredInPartGoesOn()
{
    const auto standin = startStandin(3, true);
    QVERIFY(standin);
    // The dealer's server sends one profile without a name among the good ones, every time.
    QVariantList profiles = standin->service().data().formProfiles(standin->server().baseUrl());
    // Makes sure of the position used next: the bad profile goes between the two good ones, so the
    // second good one shows that storing continues after a failure.
    QCOMPARE(profiles.size(), 2);
    profiles.insert(1,
                    QVariantMap{{QStringLiteral("id"), 4242},
                                {QStringLiteral("dealerId"), 1001},
                                {QStringLiteral("items"),
                                 QVariantList{QVariantMap{{QStringLiteral("id"), 4243},
                                                          {QStringLiteral("profileId"), 4242}}}}});
    // The fault has no limit, so both runs of the loop below get the same list.
    standin->server().addFault(StandinFault::raw(QStringLiteral("/terminal-server/api/dsg/get_form_profiles"),
                                                 QJsonDocument::fromVariant(profiles).toJson()));
    // The message counts the bad entries together with the good ones, 2 + 1 profiles and 6 + 1
    // items. The item 4243 fails as a consequence, because the profile 4242 it refers to was not
    // stored.
    const QString told = QStringLiteral(
        "1 of 3 form profiles could not be stored (ids 4242): NOT NULL constraint failed: formProfiles.name; "
        "1 of 7 form profile items could not be stored (ids 4243): FOREIGN KEY constraint failed");

    BoxDataLoader loader;
    RoadWatch watch(loader);
    // The run number is also the number of ends, finished roads and stored lists expected so far,
    // since the watch keeps counting over both runs.
    for (int run = 1; run <= 2; ++run) {
        watch.lines.clear();
        standin->server().clearRequests();
        loader.download();
        QVERIFY(waitForEnd(watch, run));
        QCOMPARE(watch.finished, run);
        QVERIFY(watch.errors.isEmpty());
        QCOMPARE(watch.profilesStored, run);
        QVERIFY(!loader.isBusy());
        const QStringList expected{
            QStringLiteral("Form profile loading..."),        told,
            QStringLiteral("Form profiles loading complete"), QStringLiteral("Provider images loading..."),
            QStringLiteral("All provider images loaded"),     QStringLiteral("Loading complete")};
        // Compares only the tail of the lines; the lines about the provider pages come before it.
        // The summary stands between the start and the completion of the form profiles.
        QCOMPARE(watch.lines.mid(watch.lines.size() - expected.size()), expected);
        // The good profiles and their items are stored.
        QCOMPARE(count(QStringLiteral("select count(*) from formProfiles")), qint64(2));
        QCOMPARE(count(QStringLiteral("select count(*) from formProfileItems")), qint64(6));
        QCOMPARE(count(QStringLiteral("select count(*) from formProfiles where id = 4242")), qint64(0));
        // The first run fetches the icons of the good profiles; the second finds them current.
        int imageRequests = 0;
        for (const StandinRequest& request : standin->server().requests())
            imageRequests += request.path.startsWith(QStringLiteral("/static/")) ? 1 : 0;
        QCOMPARE(imageRequests > 0, run == 1);
        QCOMPARE(QDir(SpecialFileLoader::formProfileIconsDir()).entryList(QDir::Files).size(), 4);
    }
}

void BoxDownloadTest::formProfileStoreFailureEndsTheRoad()
{
    const auto standin = startStandin(3, true);
    QVERIFY(standin);
    {
        DbConnector connector(false, nullptr);
        // Without the table for the items the list cannot be stored at all, unlike the single
        // refused entries in the test above, and this ends the road.
        DbTestSupport::execAll(DbTestSupport::connection(connector),
                               {QStringLiteral("DROP TABLE formProfileItems")});
    }
    BoxDataLoader loader;
    RoadWatch watch(loader);
    loader.download();
    QVERIFY(waitForEnd(watch));
    QCOMPARE(watch.lines.mid(watch.lines.size() - 2),
             (QStringList{QStringLiteral("Form profile loading..."),
                          QStringLiteral("Form profiles could not be stored")}));
    QCOMPARE(watch.errors.value(0).first, -1);
    QCOMPARE(watch.profilesStored, 0);
    QCOMPARE(watch.finished, 0);
    QVERIFY(!loader.isBusy());
    QVERIFY(!watch.lines.contains(QStringLiteral("Form profiles loading complete")));
    // The images come after the form profiles, so after this failure none may be asked for.
    for (const StandinRequest& request : standin->server().requests())
        QVERIFY(!request.path.startsWith(QStringLiteral("/static/")));
}

void BoxDownloadTest::imageWalkThatCannotStartStillEndsTheRoad()
{
    const auto standin = startStandin(3, true);
    QVERIFY(standin);
    QString folder = ImagesLoader::providerIconsDir();
    // Takes off the closing slash to get a file name. A plain file of that name keeps the folder
    // from being created, and the walk cannot store anything.
    folder.chop(1);
    writeFile(folder, "a file where the images folder should be");

    BoxDataLoader loader;
    RoadWatch watch(loader);
    loader.download();
    QVERIFY(waitForEnd(watch));
    // A walk that cannot start is not reported as an error: the road must finish with its usual
    // lines, or the loader would stay busy for good.
    QCOMPARE(watch.finished, 1);
    QVERIFY(!loader.isBusy());
    QCOMPARE(watch.lines.mid(watch.lines.size() - 3),
             (QStringList{QStringLiteral("Provider images loading..."),
                          QStringLiteral("All provider images loaded"), QStringLiteral("Loading complete")}));
    for (const StandinRequest& request : standin->server().requests())
        QVERIFY(!request.path.startsWith(QStringLiteral("/static/")));
}

void BoxDownloadTest::secondDownloadWhileBusyDoesNothing()
{
    BoxDataLoader loader;
    RoadWatch watch(loader);
    loader.download();
    QVERIFY(loader.isBusy());
    // The second call comes while the first road runs. If it started a road as well, there would
    // be more page requests than three and a second end.
    loader.download();
    QVERIFY(waitForEnd(watch));
    // Gives a second road time to report something before the counts are checked.
    QTest::qWait(100);
    QCOMPARE(watch.finished, 1);
    QCOMPARE(watch.pagesStarted, 3);
    QCOMPARE(watch.lines.count(QStringLiteral("Load providers pack...")), 3);
    QVERIFY(loader.imagesLoader());
}

void BoxDownloadTest::walkWithNothingQueuedEndsAtOnce()
{
    ImagesLoader images;
    QSignalSpy finished(&images, &ImagesLoader::finished);
    QSignalSpy queue(&images, &ImagesLoader::imagesQueue);
    images.download();
    // Checked without waiting: with an empty queue the signal is sent inside download. Not even
    // the count 0 is sent, unlike the walk over current images in the next test.
    QCOMPARE(finished.size(), 1);
    QCOMPARE(queue.size(), 0);
    QCOMPARE(m_standin.server().requestCount(), 0);
}

void BoxDownloadTest::currentImagesAreNotFetched()
{
    for (int i = 0; i < 3; ++i) {
        const QByteArray content = "image " + QByteArray::number(i);
        // The part "#3" after the MD5 must be ignored in the comparison, or the three files would
        // count as outdated.
        insertImageRow(i + 1, QStringLiteral("img%1.png").arg(i), md5Hex(content) + QStringLiteral("#3"));
        writeFile(ImagesLoader::providerIconsDir() + QStringLiteral("img%1.png").arg(i), content);
    }
    ImagesLoader images;
    QSignalSpy finished(&images, &ImagesLoader::finished);
    QSignalSpy queue(&images, &ImagesLoader::imagesQueue);
    QSignalSpy iconLoaded(&images, &ImagesLoader::iconLoaded);
    images.download();
    QCOMPARE(finished.size(), 1);
    QList<int> counts;
    for (const QList<QVariant>& arguments : queue)
        counts << arguments.first().toInt();
    // One count is sent for each entry left, then a final 0. Since nothing is fetched, the whole
    // walk runs inside the call.
    QCOMPARE(counts, (QList<int>{3, 2, 1, 0}));
    QCOMPARE(iconLoaded.size(), 0);
    QCOMPARE(m_standin.server().requestCount(), 0);
}

void BoxDownloadTest::imageNamesAndHashes()
{
    const TerminalSampleData& data = m_standin.service().data();
    const QByteArray sharedImage = data.providerImage(QStringLiteral("shared.png"));
    // Eight rows make four queue entries: the rows 2, 3 and 4 have no usable hash, and the rows 6
    // and 7 share a name. Of the four, prov_10012.png is current, so three requests remain.
    const QString dir = ImagesLoader::providerIconsDir();
    // A name without a dot is fetched and stored with ".png"; only the hash's first part counts.
    insertImageRow(1, QStringLiteral("prov_10000"), data.providerImageHash(0) + QStringLiteral("#extra"));
    // Empty hashes, or hashes that start with "#", leave the provider out.
    insertImageRow(2, QStringLiteral("prov_10003.png"), QString());
    insertImageRow(3, QStringLiteral("prov_10006.png"), QStringLiteral("#abc"));
    insertImageRow(4, QStringLiteral("prov_10009"), QVariant());
    // An upper-case hash never matches.
    insertImageRow(5, QStringLiteral("shared.png"), md5Hex(sharedImage).toUpper());
    // Two providers with one name: one entry, with the hash of the row read last.
    insertImageRow(6, QStringLiteral("prov_10012.png"), QStringLiteral("0000"));
    insertImageRow(7, QStringLiteral("prov_10012.png"),
                   md5Hex(data.providerImage(QStringLiteral("prov_10012.png"))));
    writeFile(dir + QStringLiteral("prov_10012.png"), data.providerImage(QStringLiteral("prov_10012.png")));
    // An empty local file is fetched again.
    insertImageRow(8, QStringLiteral("prov_10015.png"),
                   md5Hex(data.providerImage(QStringLiteral("prov_10015.png"))));
    writeFile(dir + QStringLiteral("prov_10015.png"), QByteArray());

    ImagesLoader images;
    QSignalSpy finished(&images, &ImagesLoader::finished);
    QSignalSpy queue(&images, &ImagesLoader::imagesQueue);
    images.download();
    // wait reports only signals that come after it starts, so the second condition covers a walk
    // that has already ended.
    QVERIFY(finished.wait(20000) || !finished.isEmpty());
    QCOMPARE(queue.first().first().toInt(), 4);
    QStringList paths;
    for (const StandinRequest& request : m_standin.server().requests())
        paths << request.path;
    // The requests follow the names in sorted order and not the order of the rows: shared.png is
    // row 5 but comes last, after the image of row 8.
    QCOMPARE(paths,
             (QStringList{QStringLiteral("/static/providerimages/prov_10000.png"),
                          QStringLiteral("/static/providerimages/prov_10015.png"),
                          QStringLiteral("/static/providerimages/shared.png")}));
    QCOMPARE(readFile(dir + QStringLiteral("prov_10000.png")),
             data.providerImage(QStringLiteral("prov_10000.png")));
    // The file must exist only with the extension; a second copy under the bare name would never
    // be found current.
    QVERIFY(!QFile::exists(dir + QStringLiteral("prov_10000")));
    QCOMPARE(readFile(dir + QStringLiteral("prov_10015.png")),
             data.providerImage(QStringLiteral("prov_10015.png")));

    // The upper-case hash is fetched at every walk; the others are current now.
    m_standin.server().clearRequests();
    images.download();
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, 20000);
    // Only shared.png is asked for, though its file is there: its stored hash is in upper case and
    // the computed one in lower case.
    QCOMPARE(m_standin.server().requests().size(), 1);
    QCOMPARE(m_standin.server().requests().first().path, QStringLiteral("/static/providerimages/shared.png"));
}

void BoxDownloadTest::iconsAreCurrentBySha1OrMd5_data()
{
    QTest::addColumn<QByteArray>("local");
    QTest::addColumn<QString>("hash");
    QTest::addColumn<bool>("fetched");
    const QByteArray content("local icon bytes");
    QTest::newRow("SHA-1 matches") << content << sha1Hex(content) << false;
    QTest::newRow("MD5 matches") << content << md5Hex(content) << false;
    QTest::newRow("neither") << content << QStringLiteral("1234") << true;
    QTest::newRow("empty file, a hash") << QByteArray() << md5Hex(content) << true;
    // Without a hash the icon has no local path: nothing to fetch.
    QTest::newRow("no hash") << content << QString() << false;
    QTest::newRow("no file") << QByteArray("<none>") << md5Hex(content) << true;
}

void BoxDownloadTest::iconsAreCurrentBySha1OrMd5()
{
    QFETCH(QByteArray, local);
    QFETCH(QString, hash);
    QFETCH(bool, fetched);
    const qint64 iconId = 90000;  // the first profile icon of the sample data
    const QString url = TerminalSampleData::fileUrl(m_standin.server().baseUrl(), iconId);
    insertIconRow(iconId, QStringLiteral("icon.png"), url, hash);
    // Builds a descriptor with the same kind, name and hash as the row, to learn from filePath
    // where the loader will look for the icon.
    BoxFileDescriptor descriptor;
    descriptor.setKindId(1);
    descriptor.setName(QStringLiteral("icon.png"));
    descriptor.setDataHash(hash);
    const QString path = descriptor.filePath();
    // The hash is part of the path, so without one there is no path, and the test has no place to
    // write or read a file.
    QCOMPARE(path.isEmpty(), hash.isEmpty());
    if (local != "<none>" && !path.isEmpty())
        writeFile(path, local);

    ImagesLoader images;
    QSignalSpy finished(&images, &ImagesLoader::finished);
    images.download();
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 20000);
    QCOMPARE(m_standin.server().requestCount(), fetched ? 1 : 0);
    if (fetched) {
        bool found = false;
        QCOMPARE(readFile(path), m_standin.service().data().fileContent(iconId, &found));
        // Checks that the request for an icon carries the login.
        QVERIFY(m_standin.server().requests().first().header("Authorization").startsWith("Basic "));
    }
}

void BoxDownloadTest::failedImageRequestDoesNotStopTheWalk()
{
    const TerminalSampleData& data = m_standin.service().data();
    // The name sorts first, so the failure comes before the two good images. The hash "ffff"
    // matches none of the files, so all three are asked for.
    insertImageRow(1, QStringLiteral("a_missing.png"), QStringLiteral("ffff"));
    insertImageRow(2, QStringLiteral("prov_10003.png"), QStringLiteral("ffff"));
    insertImageRow(3, QStringLiteral("shared.png"), QStringLiteral("ffff"));
    ImagesLoader images;
    QSignalSpy finished(&images, &ImagesLoader::finished);
    images.download();
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 20000);
    // The failed image is asked for once and not again within the walk.
    QCOMPARE(m_standin.server().requestCount(), 3);
    QVERIFY(!QFile::exists(ImagesLoader::providerIconsDir() + QStringLiteral("a_missing.png")));
    // The image is stored although its bytes do not match the "ffff" of its row: the hash decides
    // whether to fetch, not whether to keep the result.
    QCOMPARE(readFile(ImagesLoader::providerIconsDir() + QStringLiteral("shared.png")),
             data.providerImage(QStringLiteral("shared.png")));
    QCOMPARE(readFile(ImagesLoader::providerIconsDir() + QStringLiteral("prov_10003.png")),
             data.providerImage(QStringLiteral("prov_10003.png")));
}

void BoxDownloadTest::iconLoadedOnlyForDownloadsBeforeTheEnd()
{
    const TerminalSampleData& data = m_standin.service().data();
    const QString dir = ImagesLoader::providerIconsDir();
    const QByteArray shared = data.providerImage(QStringLiteral("shared.png"));
    // The only download is the last entry (names sort: a.png, b.png, shared.png).
    insertImageRow(1, QStringLiteral("a.png"), md5Hex("a"));
    writeFile(dir + QStringLiteral("a.png"), "a");
    insertImageRow(2, QStringLiteral("b.png"), md5Hex("b"));
    writeFile(dir + QStringLiteral("b.png"), "b");
    insertImageRow(3, QStringLiteral("shared.png"), md5Hex(shared));
    ImagesLoader images;
    QSignalSpy finished(&images, &ImagesLoader::finished);
    QSignalSpy iconLoaded(&images, &ImagesLoader::iconLoaded);
    images.download();
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 20000);
    // The end of the walk follows directly on this download, so no iconLoaded is sent for it,
    // although the file was stored.
    QCOMPARE(iconLoaded.size(), 0);

    // A download followed by another one is reported when the walk ends.
    QVERIFY(QFile::remove(dir + QStringLiteral("shared.png")));
    // The new name sorts before shared.png, so there are now two downloads in a row, and the first
    // of them is the one reported.
    insertImageRow(4, QStringLiteral("prov_10003.png"),
                   md5Hex(data.providerImage(QStringLiteral("prov_10003.png"))));
    images.download();
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, 20000);
    QCOMPARE(iconLoaded.size(), 1);
    // One request in the first walk and two in the second.
    QCOMPARE(m_standin.server().requestCount(), 3);
}

void BoxDownloadTest::unsafeImageNamesAreSkipped()
{
    // One name climbs to the parent folder, one names a subfolder and one has a drive prefix.
    // Their hashes match nothing, so a plain file name would have been fetched.
    insertImageRow(1, QStringLiteral("../escape.png"), QStringLiteral("ffff"));
    insertImageRow(2, QStringLiteral("sub/inner.png"), QStringLiteral("ffff"));
    insertImageRow(3, QStringLiteral("c:drive.png"), QStringLiteral("ffff"));
    ImagesLoader images;
    QSignalSpy finished(&images, &ImagesLoader::finished);
    QSignalSpy queue(&images, &ImagesLoader::imagesQueue);
    images.download();
    QCOMPARE(finished.size(), 1);
    // The counts 3, 2, 1, 0: the names are entries of the queue and are passed over during the
    // walk, not left out when the queue is filled.
    QCOMPARE(queue.size(), 4);
    QCOMPARE(m_standin.server().requestCount(), 0);
    QVERIFY(!QFile::exists(m_app->filePath(QStringLiteral("escape.png"))));
}

void BoxDownloadTest::longRunsOfCurrentImages()
{
    const int total = 3000;
    {
        DbConnector connector(false, nullptr);
        // One transaction for the 3000 rows; otherwise SQLite would commit each insert by itself,
        // which is far slower.
        QVERIFY(DbTestSupport::connection(connector).transaction());
        QSqlQuery query(DbTestSupport::connection(connector));
        query.prepare(QStringLiteral("insert into providers (id, name, objVersion, imageFileName, imageHash) "
                                     "values (?, ?, 1, ?, ?)"));
        for (int i = 0; i < total; ++i) {
            const QByteArray content = QByteArray::number(i);
            const QString name = QStringLiteral("i%1.png").arg(i);
            writeFile(ImagesLoader::providerIconsDir() + name, content);
            // The values are bound by position, so their order has to follow the question marks:
            // id, name, image file name, hash.
            query.addBindValue(i + 1);
            query.addBindValue(name);
            query.addBindValue(name);
            query.addBindValue(md5Hex(content));
            QVERIFY(query.exec());
        }
        QVERIFY(DbTestSupport::connection(connector).commit());
    }
    ImagesLoader images;
    QSignalSpy finished(&images, &ImagesLoader::finished);
    QSignalSpy queue(&images, &ImagesLoader::imagesQueue);
    images.download();
    // All 3000 entries are passed over inside one call. A walk that called itself for each current
    // entry would need stack for each of them.
    QCOMPARE(finished.size(), 1);
    QCOMPARE(queue.size(), total + 1);
    QCOMPARE(queue.last().first().toInt(), 0);
}

void BoxDownloadTest::singleFileDownloads()
{
    const TerminalSampleData& data = m_standin.service().data();
    ImagesLoader images;
    QSignalSpy descriptions(&images, &ImagesLoader::description);
    QSignalSpy downloaded(&images, &ImagesLoader::fileDescriptorDownloaded);
    QSignalSpy finished(&images, &ImagesLoader::finished);

    const qint64 id = data.fileId(QStringLiteral("skin"), 0);
    BoxFileDescriptor descriptor;
    descriptor.setUrl(TerminalSampleData::fileUrl(m_standin.server().baseUrl(), id));
    // The folder "download" does not exist yet, so the loader has to create it before it can store
    // the file.
    const QString target = m_app->filePath(QStringLiteral("download/skin.skin"));
    images.downloadFileDescriptor(descriptor, target);
    QVERIFY(downloaded.wait(20000));
    QCOMPARE(downloaded.first().first().toString(), target);
    bool found = false;
    QCOMPARE(readFile(target), data.fileContent(id, &found));
    QCOMPARE(descriptions.size(), 2);
    QCOMPARE(descriptions.at(0).first().toString(), QStringLiteral("File downloading..."));
    QCOMPARE(descriptions.at(1).first().toString(), QStringLiteral("File downloaded"));

    // No file has the id 1, so this download fails. The other target name keeps the first file out
    // of it.
    descriptor.setUrl(TerminalSampleData::fileUrl(m_standin.server().baseUrl(), 1));
    images.downloadFileDescriptor(descriptor, target + QStringLiteral("2"));
    // A download sends two descriptions, so the failed one brings the total from 2 to 4, and the
    // error text is the last of them.
    QTRY_COMPARE_WITH_TIMEOUT(descriptions.size(), 4, 20000);
    QVERIFY(descriptions.at(3).first().toString().startsWith(
        QStringLiteral("Downloading file error.Error transferring")));
    QCOMPARE(downloaded.size(), 1);
    // The finished signal belongs to the walk over the queue; single files report their end with
    // fileDescriptorDownloaded or an error text.
    QCOMPARE(finished.size(), 0);
}

void BoxDownloadTest::databasesOfEarlierBuildsGainTheIndexes()
{
    {
        // Dropping the two indexes makes the database look like one from before they were added.
        // The block closes the connection, so a later opening has something to repair.
        DbConnector connector(false, nullptr);
        DbTestSupport::execAll(DbTestSupport::connection(connector),
                               {QStringLiteral("DROP INDEX provider_version_index"),
                                QStringLiteral("DROP INDEX barcode_provider_index")});
    }
    QCOMPARE(count(QStringLiteral("select count(*) from sqlite_master where name in "
                                  "('provider_version_index', 'barcode_provider_index')")),
             qint64(0));
    // The read-only look above closed the connection; the next read-write opening makes them.
    DbConnector connector(false, nullptr);
    QCOMPARE(DbTestSupport::scalar(DbTestSupport::connection(connector),
                                   QStringLiteral("select count(*) from sqlite_master where name in "
                                                  "('provider_version_index', 'barcode_provider_index')"))
                 .toInt(),
             2);
    // Gaining the indexes leaves the version number of the database at 4, so they are not tied to
    // a step of that number.
    QCOMPARE(DbTestSupport::scalar(DbTestSupport::connection(connector),
                                   QStringLiteral("select metadata_version from boxinfo"))
                 .toInt(),
             4);
    // That an index exists does not mean it is used. SQLite's query plan names the index it picks,
    // here for a query that takes the highest id within one version.
    const QString cursorPlan = DbTestSupport::rows(
        DbTestSupport::connection(connector),
        QStringLiteral("EXPLAIN QUERY PLAN select max(id) from providers where objVersion = 5"));
    QVERIFY2(cursorPlan.contains(QStringLiteral("provider_version_index")), qPrintable(cursorPlan));
    const QString deletePlan
        = DbTestSupport::rows(DbTestSupport::connection(connector),
                              QStringLiteral("EXPLAIN QUERY PLAN delete from barcodes where providerId = 7"));
    QVERIFY2(deletePlan.contains(QStringLiteral("barcode_provider_index")), qPrintable(deletePlan));
}

void BoxDownloadTest::logsHoldNoSecret()
{
    // Runs the deletions still pending first, so that what the objects log at their end is in the
    // files before the log is released.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    releaseLog();
    // Reads the folder given to startFullLog in initTestCase and looks for the secrets of the
    // session that the roads above logged in with.
    verifyNoSecretIn(m_dir.filePath(QStringLiteral("logs")), m_standin.loginSession(),
                     "512 providers were loaded");
}

QTEST_GUILESS_MAIN(BoxDownloadTest)
#include "tst_boxdownload.moc"
