#include "abstractsettingsclass.h"
#include "abstractworkerthread.h"
#include "clock.h"
#include "connectionthreadscontroller.h"
#include "gzipstreamwrapper.h"
#include "programversion.h"
#include "scriptedprompt.h"
#include "ssltrust.h"
#include "standincertificates.h"
#include "standinserver.h"
#include "updateinfo.h"
#include "updateinfokeys.h"
#include "updatepackages.h"
#include "updatescheckdialog.h"
#include "updatesdialog.h"
#include "updateserversettings.h"
#include "updateshelper.h"
#include "updatesloader.h"
#include "updatesmodel.h"
#include "updatessettings.h"
#include "updatestandinservice.h"

#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// Upper limit in real milliseconds for one wait on the network. The waits return as soon as the
// awaited signal or state arrives, so the full 15 seconds pass just in a failing run.
constexpr int kNetworkWaitMs = 15000;
// Marker values that init() writes into the settings. A test that expects no hand-over compares
// against them afterwards: if they are still there, neither the file name nor the checksum was
// overwritten.
const QString kEarlierFile = QStringLiteral("/earlier/installer.run");
const QString kEarlierChecksum = QStringLiteral("earlier");
// An update server that does not answer: nothing listens on port 1.
const QString kUnreachableInfoUrl
    = QStringLiteral("https://127.0.0.1:1/designer/updates/designer-update-info.json");

// Records log lines of every thread, under a lock.
class LogCapture
{
public:
    // The recorded lines are static and shared, so creating a capture empties what an earlier one
    // recorded. Keep one capture alive at a time: a second one would clear the first one's lines.
    // Create it before the action whose messages are wanted.
    LogCapture()
    {
        QMutexLocker locker(&lock());
        lines().clear();
        m_previous = qInstallMessageHandler(&LogCapture::record);
    }
    // Puts the earlier handler back, which ends the recording. The lines themselves stay in the
    // static list until the next capture clears them.
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Matches the type exactly and the text as a case-sensitive part of the line. It takes the
    // same lock as record(), because worker threads may log while the test thread searches.
    bool contains(QtMsgType type, const QString& part) const
    {
        QMutexLocker locker(&lock());
        for (const auto& line : lines()) {
            if (line.first == type && line.second.contains(part))
                return true;
        }
        return false;
    }

private:
    // Function-local statics are created on first use and outlive each LogCapture. The mutex is
    // not recursive, so nothing that logs may run while it is held: record() would wait for a lock
    // its own thread already has.
    static QMutex& lock()
    {
        static QMutex mutex;
        return mutex;
    }
    static QList<QPair<QtMsgType, QString>>& lines()
    {
        static QList<QPair<QtMsgType, QString>> list;
        return list;
    }
    // A message handler has to be a plain function, which is why this is static and works on
    // static data. Messages are stored and not passed on to the earlier handler, so they are
    // missing from the test's output while a capture lives.
    static void record(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        QMutexLocker locker(&lock());
        lines().append(qMakePair(type, text));
    }

    QtMessageHandler m_previous = nullptr;
};

// Builds an entry that UpdateInfo accepts as valid, with version, minimum and type left open.
// Tests derive their invalid entries from it by replacing or removing one field, so a field added
// to the validity rules has to be added here too.
QJsonObject entryObject(const QString& version, const QString& minimum = QStringLiteral("any"),
                        const QString& type = QStringLiteral("full"))
{
    QJsonObject object;
    object.insert(QStringLiteral("version"), version);
    object.insert(QStringLiteral("minimumVersion"), minimum);
    object.insert(QStringLiteral("build"), QStringLiteral("2016-04-15T17:29:47"));
    object.insert(QStringLiteral("resourceType"), type);
    object.insert(QStringLiteral("description"), QStringLiteral("Package %1").arg(version));
    object.insert(QStringLiteral("changelog"),
                  QStringLiteral("https://update.example/changelog/%1").arg(version));
    object.insert(QStringLiteral("file"),
                  QStringLiteral("https://update.example/packages/%1.run").arg(version));
    // Forty hex digits, which is the length of a SHA-1 digest. No package with this digest is
    // served, so these entries suit parsing and filtering tests and not downloads; for downloads
    // use sampleEntry().
    object.insert(QStringLiteral("sha1"), QStringLiteral("0123456789abcdef0123456789abcdef01234567"));
    object.insert(QStringLiteral("fileSize"), 1024);
    return object;
}

// Wraps the entries into the layout the parser reads: a top-level object with one list per
// platform key. By default that is the key of the running system; passing another key gives a file
// that holds nothing for this system.
QByteArray infoFile(const QJsonArray& entries, const QString& key = UpdatesHelper::platformKey())
{
    QJsonObject top;
    top.insert(key, entries);
    return QJsonDocument(top).toJson();
}

// Mask of the permission bits that must be off for private files and folders. Permissions ANDed
// with it have to give an empty set: owner read and write pass, while a single group read bit is
// enough to fail.
constexpr QFileDevice::Permissions kGroupAndOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup
    | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

// Lists what downloads left in the updates folder, hidden files included, so that a forgotten
// partial file shows up too. The pattern keeps a name unless it is the information cache or
// consists of exactly 40 lower-case hex digits, as the change log copies do. A package named
// pelmark-update-, 40 digits and .run is therefore kept in the list. A missing folder gives an
// empty list.
QStringList packageFiles()
{
    return QDir(UpdatesHelper::updatesFolder())
        .entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)
        .filter(QRegularExpression(QStringLiteral("^(?!designer-update-info\\.json$)(?![0-9a-f]{40}$)")));
}

}  // namespace

// A loader in a worker thread of its own; its signals come back queued into the test's
// thread, where the spies read them.
class LoaderHarness : public QObject
{
    Q_OBJECT
public:
    // Connects the relays first, then hands the loader to the thread and waits until the loader
    // reports that it started. Whether that worked is left in running, since a constructor cannot
    // end the test; each test checks it first.
    explicit LoaderHarness(bool periodic)
        : loader(new UpdatesLoader(periodic))
    {
        // The relays are queued explicitly, so the harness emits its own signals in the thread
        // that created it. The spies on the harness are then filled in the test's thread, and just
        // while its event loop runs.
        connect(loader, &UpdatesLoader::started, this, &LoaderHarness::started, Qt::QueuedConnection);
        connect(loader, &UpdatesLoader::updatesLoaded, this, &LoaderHarness::updatesLoaded,
                Qt::QueuedConnection);
        connect(loader, &UpdatesLoader::changelogLoaded, this, &LoaderHarness::changelogLoaded,
                Qt::QueuedConnection);
        connect(loader, &UpdatesLoader::error, this, &LoaderHarness::error, Qt::QueuedConnection);
        connect(loader, &UpdatesLoader::downloadProgress, this, &LoaderHarness::downloadProgress,
                Qt::QueuedConnection);
        connect(loader, &UpdatesLoader::fileLoaded, this, &LoaderHarness::fileLoaded, Qt::QueuedConnection);
        thread = new AbstractWorkerThread(loader);
        // The spy has to exist before the thread starts; otherwise a quick start could be over
        // before anyone listens, and the wait would run into its 5 seconds.
        QSignalSpy startedSpy(this, &LoaderHarness::started);
        thread->start();
        running = startedSpy.wait(5000);
    }
    // Asks the thread's event loop to end and waits without limit before deleting it, because
    // destroying a QThread that still runs aborts the program. A loader call that blocked for good
    // would hang the test here.
    ~LoaderHarness() override
    {
        thread->quit();
        thread->wait();
        delete thread;
    }

    // The three calls below are queued into the loader's thread and return at once; the outcome
    // arrives later through the relayed signals. The slots are looked up by name at run time, so
    // after a renaming the code still builds, and the test fails by waiting in vain.
    void checkUpdate() { QMetaObject::invokeMethod(loader, "checkUpdate", Qt::QueuedConnection); }
    void downloadChangeLog(const QUrl& url)
    {
        QMetaObject::invokeMethod(loader, "downloadChangeLog", Qt::QueuedConnection, Q_ARG(QUrl, url));
    }
    void downloadUpdate(const UpdateInfo& info)
    {
        // A queued argument is copied through the meta-type system. Qt finds UpdateInfo by this
        // name, so UpdateInfo::registerMetaType() must have run before; initTestCase() does that.
        QMetaObject::invokeMethod(loader, "downloadUpdate", Qt::QueuedConnection, Q_ARG(UpdateInfo, info));
    }

    // Owned by neither the spies nor the tests. After the thread has started, the loader belongs
    // to that thread: call it through the queued helpers above rather than directly.
    UpdatesLoader* loader = nullptr;
    AbstractWorkerThread* thread = nullptr;
    bool running = false;

signals:
    void started();
    void updatesLoaded();
    void changelogLoaded(QUrl url, QString content);
    void error(QString msg);
    void downloadProgress(qint64 received, qint64 total);
    void fileLoaded(QString fileName, UpdateInfo info);
};

class TestUpdates : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots as tests, in the order declared here. A slot ending in _data
    // supplies the rows for the test of the same name, and init() and cleanup() run around each
    // row, not just around each test.
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    // Version rules and the entries of the update information.
    void parseVersionTexts_data();
    void parseVersionTexts();
    void compareVersionNumbers_data();
    void compareVersionNumbers();
    void entryApplies_data();
    void entryApplies();
    void entryFields_data();
    void entryFields();
    void entryValueType();

    // The update information file and its cache.
    void parseInformation_data();
    void parseInformation();
    void failedParseKeepsList();
    void cacheFileInPrivateFolder();
    void failedSaveKeepsCache();
    void filterMessages();
    void modelRows();

    // The loader against the stand-in update server.
    void loaderStoresInformation_data();
    void loaderStoresInformation();
    void loaderReportsBadInformation_data();
    void loaderReportsBadInformation();
    void loaderRefusesOversizedAnswers_data();
    void loaderRefusesOversizedAnswers();
    void loaderRefusesInfoAddress_data();
    void loaderRefusesInfoAddress();
    void loaderFetchesChangelog_data();
    void loaderFetchesChangelog();
    void loaderAcceptsMatchingPackage();
    void loaderFollowsSecureRedirect();
    void loaderRefusesPackage_data();
    void loaderRefusesPackage();
    void loaderChecksOnItsOwnTimers_data();
    void loaderChecksOnItsOwnTimers();
    void twoChecksInFlight();

    // The check before an installer is started.
    void installerCheck_data();
    void installerCheck();

    // The updates dialog.
    void dialogListsUpdatesAndChangelogs();
    void dialogRefusesIncrementalPackage();
    void dialogReportsWrongDigest();
    void dialogInstallsMatchingPackage();
    void dialogChecksPackageAgainBeforeHandOver();
    void dialogWithNothingNewer();
    void dialogWithoutNetwork();
    void dialogStopsLoaderWhileDownloading();
    void dialogLeavesAStuckLoader_data();
    void dialogLeavesAStuckLoader();
    void dialogContextMenu();
    void dialogLanguageChange();

    // The update check panel.
    void panelCountsTicks_data();
    void panelCountsTicks();
    void panelWithNothingNewer();
    void panelFoundUpdatesOffersSkipAndUpdate();
    void panelSkipWithoutUpdatesAsksNothing();
    void panelOpensUpdatesDialog();
    void panelStaysFoundAndShowsLateResults();
    void panelStopsItsWorker();

private:
    // Writes through UpdatesHelper, which refuses bytes without a valid entry for this system, so
    // the argument must hold at least one. A failing check in a helper returns from the helper
    // alone: the test is marked as failed but goes on.
    void storeCache(const QByteArray& bytes);
    UpdateInfo sampleEntry(const QString& version);
    // The stand-in lists nothing newer than the running program.
    void serveOnlyOlderEntries();
    // Returns an empty text once the dialog is ready, and otherwise a description for the caller's
    // QVERIFY2, so that the check stands in the test itself and ends it.
    QString waitForDialogReady(UpdatesDialog& dialog, int rows);

    // Holds the generated certificates for the whole run. It is declared before the server, so it
    // is destroyed after it.
    QTemporaryDir m_certificateDir;
    std::unique_ptr<StandinServer> m_server;
    std::shared_ptr<UpdateStandinService> m_service;
    QList<UpdateStandinEntry> m_defaultEntries;
    // Answers message boxes in place of a user and records each request. It has to outlive the
    // Installer, which holds its address; the declaration order sees to that.
    ScriptedPrompt m_prompt;
    std::unique_ptr<ScriptedPrompt::Installer> m_promptInstaller;
};

// The names come first because the places of settings and cache are derived from them. The
// certificate file is announced through the environment before any test creates a loader, and the
// server starts last, when its service is in place. If a check fails here, Qt Test skips the
// tests.
void TestUpdates::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Quorvex"));
    QCoreApplication::setApplicationName(QStringLiteral("PelmarkDesigner"));
    QCoreApplication::setApplicationVersion(programVersion);
    AbstractSettingsClass::setApplicationName(QStringLiteral("PelmarkDesigner"));
    AbstractSettingsClass::setScope(QSettings::UserScope);
    UpdateInfo::registerMetaType();

    QVERIFY(m_certificateDir.isValid());
    StandinCertificates certificates(m_certificateDir.path());
    QVERIFY2(certificates.prepare(), qPrintable(certificates.errorString()));
    qputenv(SslTrust::kExtraCaVariable, QFile::encodeName(certificates.caCertificateFile()));

    m_service = std::make_shared<UpdateStandinService>();
    m_defaultEntries = m_service->entries();
    m_server = std::make_unique<StandinServer>(certificates);
    m_server->addService(m_service);
    QVERIFY2(m_server->start(), qPrintable(m_server->errorString()));
}

// Undoes whatever an earlier test or row may have left behind, so that tests can run alone or in
// any order. A test that changes further global state needs a matching line here.
void TestUpdates::init()
{
    // modelRows() raises the program version to 9.0.0 to make its list run empty. Without this
    // line the tests after it would find nothing newer.
    QCoreApplication::setApplicationVersion(programVersion);
    m_service->setEntries(m_defaultEntries);
    m_service->setRawInfo(QByteArray());
    m_server->clearFaults();
    m_server->clearRequests();
    m_server->setGzipMode(StandinServer::GzipMode::WhenAsked);
    m_server->setContentEncodingName("gzip");
    UpdateServerSettings().setInfoUrl(QUrl(m_service->infoUrl()));
    {
        UpdatesSettings settings;
        settings.setChecksumm(kEarlierChecksum);
        settings.setFilename(kEarlierFile);
    }
    // Removes the cached information, change log copies and packages together. Tests rely on it:
    // some expect that no cache file exists, others that the folder holds exactly one package, and
    // a kept change log copy would save a request that is counted.
    QDir(UpdatesHelper::updatesFolder()).removeRecursively();
    m_prompt.clear();
    // Assigned after the requests were cleared. An Installer lives from here until cleanup(), so
    // message boxes are scripted for the length of one test.
    m_promptInstaller = std::make_unique<ScriptedPrompt::Installer>(&m_prompt);
}

void TestUpdates::cleanup()
{
    m_promptInstaller.reset();
}

void TestUpdates::cleanupTestCase()
{
    m_server->stop();
}

void TestUpdates::storeCache(const QByteArray& bytes)
{
    UpdatesHelper helper;
    QVERIFY2(helper.saveUpdateInfo(bytes), qPrintable(helper.lastError()));
}

// One valid but older entry is left on purpose. With an empty list the loader would report an
// error; this way the check succeeds and the filtering by version leaves nothing.
void TestUpdates::serveOnlyOlderEntries()
{
    QList<UpdateStandinEntry> entries;
    for (const UpdateStandinEntry& entry : qAsConst(m_defaultEntries)) {
        if (entry.version == QLatin1String("4.1.90"))
            entries << entry;
    }
    m_service->setEntries(entries);
}

UpdateInfo TestUpdates::sampleEntry(const QString& version)
{
    UpdatesHelper helper;
    if (!helper.parseUpdateInfo(m_service->infoDocument()))
        return UpdateInfo();
    for (const UpdateInfo& info : helper.updates()) {
        if (info.version() == version)
            return info;
    }
    return UpdateInfo();
}

// ---------------------------------------------------------------------------------------
// Version rules

void TestUpdates::parseVersionTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<int>("patch");
    QTest::addColumn<QString>("suffix");

    // The accepted form is three numbers and an optional suffix: a, b or rc, with or without a
    // number after it. Surrounding white space is dropped and the suffix is lowered, so 4.1.95A1
    // gives a1. Words such as beta, and two or four parts, are refused.
    QTest::newRow("release") << "4.1.95" << true << 4 << 1 << 95 << "";
    QTest::newRow("release candidate") << "4.1.95rc2" << true << 4 << 1 << 95 << "rc2";
    QTest::newRow("beta without number") << "4.1.95b" << true << 4 << 1 << 95 << "b";
    QTest::newRow("alpha in capitals") << "4.1.95A1" << true << 4 << 1 << 95 << "a1";
    QTest::newRow("spaces around") << "  4.1.95 \t" << true << 4 << 1 << 95 << "";
    QTest::newRow("beta word") << "4.1.95beta" << false << 0 << 0 << 0 << "";
    QTest::newRow("two parts") << "4.1" << false << 0 << 0 << 0 << "";
    QTest::newRow("four parts") << "4.1.95.1" << false << 0 << 0 << 0 << "";
    QTest::newRow("empty") << "" << false << 0 << 0 << 0 << "";
    QTest::newRow("letters for major") << "x.1.95" << false << 0 << 0 << 0 << "";
    QTest::newRow("empty patch") << "4.1." << false << 0 << 0 << 0 << "";
}

void TestUpdates::parseVersionTexts()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    VersionNumber number;
    QCOMPARE(parseVersion(text, number), ok);
    // For refused texts just the return value counts. The zeros in those rows fill the columns and
    // are not compared.
    if (!ok)
        return;
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(int, patch);
    QFETCH(QString, suffix);
    QCOMPARE(number.major(), major);
    QCOMPARE(number.minor(), minor);
    QCOMPARE(number.patch(), patch);
    QCOMPARE(number.suffix(), suffix);
}

void TestUpdates::compareVersionNumbers_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("expected");

    // For equal numbers the order is alpha, beta, candidate, release. Suffix and patch numbers
    // compare as numbers: as text, rc10 would sort before rc2 and 100 before 95.
    QTest::newRow("release after its candidate") << "4.1.95"
                                                 << "4.1.95rc1" << 1;
    QTest::newRow("candidate before release") << "4.1.95rc1"
                                              << "4.1.95" << -1;
    QTest::newRow("alpha before beta") << "4.1.95a1"
                                       << "4.1.95b1" << -1;
    QTest::newRow("beta before candidate") << "4.1.95b1"
                                           << "4.1.95rc1" << -1;
    QTest::newRow("rc2 before rc10") << "4.1.95rc2"
                                     << "4.1.95rc10" << -1;
    QTest::newRow("same") << "4.1.95"
                          << "4.1.95" << 0;
    QTest::newRow("same candidate") << "4.1.95rc1"
                                    << "4.1.95rc1" << 0;
    QTest::newRow("patch by number") << "4.1.100"
                                     << "4.1.95" << 1;
    QTest::newRow("minor first") << "4.2.0"
                                 << "4.1.99" << 1;
    QTest::newRow("major first") << "3.9.99"
                                 << "4.0.0" << -1;
}

void TestUpdates::compareVersionNumbers()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, expected);
    VersionNumber first;
    VersionNumber second;
    QVERIFY(parseVersion(a, first));
    QVERIFY(parseVersion(b, second));
    QCOMPARE(compareVersions(first, second), expected);
    // The swapped call has to give the negated result. As the results are compared with exactly
    // -1, 0 and 1, compareVersions() may not return just any positive or negative number.
    QCOMPARE(compareVersions(second, first), -expected);
}

void TestUpdates::entryApplies_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("build");
    QTest::addColumn<QJsonObject>("entry");
    QTest::addColumn<bool>("applies");

    const QString build = QStringLiteral("2016-04-15T17:29:47");
    // A full package applies when its version is higher than the running one; its minimum version
    // is not looked at, so even the text whatever does no harm.
    QTest::newRow("newer full") << "4.1.95" << build << entryObject("4.2.0") << true;
    QTest::newRow("newer full, minimum no version")
        << "4.1.95" << build << entryObject("4.2.0", "whatever") << true;
    QTest::newRow("release of the running candidate")
        << "4.1.95rc1" << build << entryObject("4.1.95") << true;
    QTest::newRow("candidate of the running release")
        << "4.1.95" << build << entryObject("4.1.95rc1") << false;
    // Here the running build is years older than the offered one, yet the version is the same, so
    // the entry does not apply. A later build alone makes no update.
    QTest::newRow("same version, later build") << "4.1.95"
                                               << "2010-01-01T00:00:00" << entryObject("4.1.95") << false;
    QTest::newRow("older") << "4.1.95" << build << entryObject("4.1.90") << false;
    // Incremental packages also need a matching minimum: the word any in either case, or a version
    // not above the running one. With 4.1.95 running, a minimum of 4.1.90 or 4.1.95 passes and
    // 4.1.96 does not.
    QTest::newRow("incremental from any, in capitals")
        << "4.1.95" << build << entryObject("4.1.96", "ANY", "Incremental") << true;
    QTest::newRow("incremental from the running version")
        << "4.1.95" << build << entryObject("4.1.96", "4.1.95", "incremental") << true;
    QTest::newRow("incremental from an older version")
        << "4.1.95" << build << entryObject("4.1.96", "4.1.90", "incremental") << true;
    QTest::newRow("incremental from a newer version")
        << "4.1.95" << build << entryObject("4.1.97", "4.1.96", "incremental") << false;
    // Unlike for a full package, an incremental one whose minimum is not a three-part version is
    // refused, as nobody can tell whether it fits.
    QTest::newRow("incremental, minimum no version")
        << "4.1.95" << build << entryObject("4.1.96", "4.1", "incremental") << false;
    // What cannot be read counts as no update: an invalid running build, a running or offered
    // version that does not parse, and an entry with a missing field give false.
    QTest::newRow("invalid running build") << "4.1.95"
                                           << "yesterday" << entryObject("4.2.0") << false;
    QTest::newRow("running version no version") << "4.1.95beta" << build << entryObject("4.2.0") << false;
    QTest::newRow("empty running version") << "" << build << entryObject("4.2.0") << false;
    QTest::newRow("offered version no version") << "4.1.95" << build << entryObject("4.2") << false;
    QJsonObject invalid = entryObject("4.2.0");
    invalid.remove(QStringLiteral("sha1"));
    QTest::newRow("invalid entry") << "4.1.95" << build << invalid << false;
}

void TestUpdates::entryApplies()
{
    QFETCH(QString, current);
    QFETCH(QString, build);
    QFETCH(QJsonObject, entry);
    QFETCH(bool, applies);
    const UpdateInfo info(entry);
    // The text yesterday turns into an invalid QDateTime here, which is how that row reaches
    // checkVersion().
    QCOMPARE(info.checkVersion(current, QDateTime::fromString(build, Qt::ISODate)), applies);
}

void TestUpdates::entryFields_data()
{
    QTest::addColumn<QJsonObject>("entry");
    QTest::addColumn<bool>("valid");

    const QJsonObject good = entryObject("4.2.0");
    QTest::newRow("complete") << good << true;
    QJsonObject noDescription = good;
    noDescription.remove(QStringLiteral("description"));
    QTest::newRow("without description") << noDescription << true;
    // Both helpers work on a copy of the good entry and change one field in it, so a refused row
    // can be refused for that field alone. They capture by reference and are used up within this
    // function.
    const auto with = [&good](const QString& key, const QJsonValue& value) {
        QJsonObject object = good;
        object.insert(key, value);
        return object;
    };
    const auto without = [&good](const QString& key) {
        QJsonObject object = good;
        object.remove(key);
        return object;
    };
    QTest::newRow("size 0") << with("fileSize", 0) << false;
    QTest::newRow("size negative") << with("fileSize", -5) << false;
    QTest::newRow("size missing") << without("fileSize") << false;
    // The size has to fit a signed 32-bit number: 2147483647 is the last one accepted and
    // 2147483648 the first one refused. The values are written as doubles because the larger one
    // does not fit an int, and JSON numbers are doubles anyway.
    QTest::newRow("size 2^31") << with("fileSize", 2147483648.0) << false;
    QTest::newRow("size 2^31 - 1") << with("fileSize", 2147483647.0) << true;
    // Values are not converted between JSON types. A size given as text is refused just like a
    // version given as a number.
    QTest::newRow("size as text") << with("fileSize", "1024") << false;
    QTest::newRow("build no date") << with("build", "15.04.2016") << false;
    QTest::newRow("type unknown") << with("resourceType", "partial") << false;
    QTest::newRow("version missing") << without("version") << false;
    QTest::newRow("version a number") << with("version", 4) << false;
    QTest::newRow("minimum missing") << without("minimumVersion") << false;
    QTest::newRow("changelog missing") << without("changelog") << false;
    QTest::newRow("file missing") << without("file") << false;
    QTest::newRow("digest no hex") << with("sha1", "zz") << false;
}

void TestUpdates::entryFields()
{
    QFETCH(QJsonObject, entry);
    QFETCH(bool, valid);
    QCOMPARE(UpdateInfo(entry).isValid(), valid);
}

void TestUpdates::entryValueType()
{
    // Checks how the fields are normalised: the version and type are read regardless of case,
    // 4.2.0RC1 becoming 4.2.0rc1, the colons between the digest's digits are skipped, and the size
    // 1024.9 is cut to 1024, not rounded.
    QJsonObject object = entryObject("4.2.0RC1", "4.1.90", "FULL");
    object.insert(QStringLiteral("sha1"),
                  QStringLiteral("01:23:45:67:89:ab:cd:ef:01:23:45:67:89:ab:cd:ef:01:23:45:67"));
    object.insert(QStringLiteral("fileSize"), 1024.9);
    const UpdateInfo info(object);
    QVERIFY(info.isValid());
    QCOMPARE(info.version(), QStringLiteral("4.2.0rc1"));
    QCOMPARE(info.resourceType(), UpdateInfo::Full);
    QCOMPARE(info.resourceTypeText(), QStringLiteral("Full"));
    QCOMPARE(info.sha1(), QByteArray::fromHex("0123456789abcdef0123456789abcdef01234567"));
    QCOMPARE(info.fileSize(), 1024);
    QCOMPARE(info.build(), QDateTime(QDate(2016, 4, 15), QTime(17, 29, 47)));

    // A default-made entry is the "nothing found" value used by sampleEntry(), so its getters must
    // give defined results: type Invalid, a null build and size 0.
    const UpdateInfo empty;
    QVERIFY(!empty.isValid());
    QCOMPARE(empty.resourceType(), UpdateInfo::Invalid);
    QCOMPARE(empty.resourceTypeText(), QStringLiteral("Invalid"));
    QVERIFY(empty.build().isNull());
    QCOMPARE(empty.fileSize(), 0);

    // Equality has to take in the digest and the description too. Two entries that differ in the
    // last digit of the digest stand for different packages, although version and address are the
    // same.
    UpdateInfo copy = info;
    QVERIFY(copy == info);
    copy.setSha1(QByteArray::fromHex("0123456789abcdef0123456789abcdef01234568"));
    QVERIFY(copy != info);
    copy = info;
    copy.setDescription(QStringLiteral("other"));
    QVERIFY(copy != info);

    // Queued signals and slots carry entries between the loader's thread and the test. For that
    // the type has to be known by name and must come back out of a QVariant unchanged.
    QVERIFY(QMetaType::type("UpdateInfo") != QMetaType::UnknownType);
    const QVariant variant = QVariant::fromValue(info);
    QCOMPARE(variant.value<UpdateInfo>(), info);
    QCOMPARE(UpdateInfo(entryObject("4.1.96", "any", "incremental")).resourceTypeText(),
             QStringLiteral("Incremental"));
}

// ---------------------------------------------------------------------------------------
// The update information file and its cache

void TestUpdates::parseInformation_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("versions");
    QTest::addColumn<QString>("error");

    // Five items of which three survive: the text is no object, and the entry with size 0 is
    // invalid. Version 4.2 stays in the list although it does not parse as a version; it drops out
    // later, when checkVersion() is asked.
    QJsonArray entries{entryObject("4.2.0"), QStringLiteral("no entry"),
                       entryObject("4.1.96", "any", "incremental"), entryObject("4.2")};
    QJsonObject broken = entryObject("4.3.0");
    broken.insert(QStringLiteral("fileSize"), 0);
    entries.append(broken);

    QTest::newRow("valid entries kept in order")
        << infoFile(entries) << true << QStringList{"4.2.0", "4.1.96", "4.2"} << QString();
    // Just the start of the message is compared, because the JSON parser's own wording follows
    // after the bracket.
    QTest::newRow("no JSON") << QByteArray("{\"Q_OS") << false << QStringList()
                             << QStringLiteral("Invalid data format: [");
    QTest::newRow("top level array") << QJsonDocument(QJsonArray{entryObject("4.2.0")}).toJson() << false
                                     << QStringList() << "There are not updates for your operating system";
    // Picks a key that is certainly not the running system's: the Windows key elsewhere and the
    // Linux key on Windows. With a fixed key, this row would find a valid list on that one system.
    const QString other = UpdatesHelper::platformKey() == QLatin1String(UpdateInfoKeys::kWindowsKey)
        ? QString::fromLatin1(UpdateInfoKeys::kLinuxKey)
        : QString::fromLatin1(UpdateInfoKeys::kWindowsKey);
    QTest::newRow("only another system")
        << infoFile(QJsonArray{entryObject("4.2.0")}, other) << false << QStringList()
        << "There are not updates for your operating system";
    QTest::newRow("empty list") << infoFile(QJsonArray()) << false << QStringList()
                                << "There are not updates for your operating system";
    // Two messages are kept apart: no list, or an empty one, means there are no updates, while a
    // list with items of which none can be used means there are no valid updates.
    QTest::newRow("list of no object")
        << infoFile(QJsonArray{QStringLiteral("a"), 5}) << false << QStringList()
        << "There are not valid updates for your operating system";
    QTest::newRow("only invalid entries") << infoFile(QJsonArray{broken}) << false << QStringList()
                                          << "There are not valid updates for your operating system";
}

void TestUpdates::parseInformation()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, ok);
    QFETCH(QStringList, versions);
    QFETCH(QString, error);

    UpdatesHelper helper;
    QCOMPARE(helper.parseUpdateInfo(bytes), ok);
    QStringList found;
    for (const UpdateInfo& info : helper.updates())
        found << info.version();
    // After a failed parse a fresh helper has an empty list, which matches the empty versions
    // column of those rows. For good rows the comparison covers the order as well.
    QCOMPARE(found, versions);
    QCOMPARE(helper.count(), versions.size());
    if (error.isEmpty())
        QVERIFY(helper.lastError().isEmpty());
    else
        QVERIFY2(helper.lastError().startsWith(error), qPrintable(helper.lastError()));
}

void TestUpdates::failedParseKeepsList()
{
    // One helper is used throughout, because what matters is what an earlier good parse leaves
    // behind. Broken JSON and an empty list return before the stored list is touched, so 4.2.0
    // survives both.
    UpdatesHelper helper;
    QVERIFY(helper.parseUpdateInfo(infoFile(QJsonArray{entryObject("4.2.0")})));
    QVERIFY(!helper.parseUpdateInfo("[1, 2"));
    QVERIFY(helper.lastError().startsWith(QStringLiteral("Invalid data format: [")));
    QVERIFY(!helper.parseUpdateInfo(infoFile(QJsonArray())));
    QCOMPARE(helper.count(), 1);
    QCOMPARE(helper.updates().constFirst().version(), QStringLiteral("4.2.0"));
    // A list without a valid entry replaces the list by nothing.
    QVERIFY(!helper.parseUpdateInfo(infoFile(QJsonArray{QStringLiteral("x")})));
    QCOMPARE(helper.count(), 0);
}

void TestUpdates::cacheFileInPrivateFolder()
{
    const QString folder = UpdatesHelper::updatesFolder();
    QVERIFY(folder.endsWith(QDir::separator()));
    // The slash is added before comparing so that a neighbour does not match: with a cache home of
    // /home/cache, the folder /home/cache2/x has the same beginning but does not lie below it.
    const QString cacheHome = QDir::cleanPath(qEnvironmentVariable("XDG_CACHE_HOME"));
    QVERIFY2(QDir::fromNativeSeparators(folder).startsWith(cacheHome + QLatin1Char('/')), qPrintable(folder));
    // Not the shared temporary folder (the build folder of a test run may lie below it).
    QVERIFY(QDir::cleanPath(folder) != QDir::cleanPath(QDir::tempPath()));
    // The updates folder may not be a direct child of the temporary folder either. Canonical paths
    // are compared, so a link in the temporary path cannot hide a match.
    QVERIFY(QFileInfo(QDir::cleanPath(folder)).dir().canonicalPath()
            != QDir(QDir::tempPath()).canonicalPath());
    QCOMPARE(UpdatesHelper::cacheFilePath(), folder + QStringLiteral("designer-update-info.json"));

    UpdatesHelper helper;
    // init() has removed the folder, so nothing is cached yet. Loading then fails with a message
    // of its own, different from the ones for empty or invalid lists.
    QVERIFY(!helper.loadUpdateInfo());
    QCOMPARE(helper.lastError(), QStringLiteral("There is not updates information"));

    const QByteArray bytes = infoFile(QJsonArray{entryObject("4.2.0"), entryObject("4.2.1")});
    QVERIFY(helper.saveUpdateInfo(bytes));
    QVERIFY(helper.lastError().isEmpty());
    QFile cache(UpdatesHelper::cacheFilePath());
    QVERIFY(cache.open(QIODevice::ReadOnly));
    // The cache keeps the bytes as given and does not write its own JSON from the parsed entries.
    // Tests can therefore compare the file with what they saved or served.
    QCOMPARE(cache.readAll(), bytes);
    // File and folder are checked separately: with a readable folder others could see the names,
    // and with a writable one they could swap files in it.
    QCOMPARE(cache.permissions() & kGroupAndOthers, QFileDevice::Permissions());
    QCOMPARE(QFileInfo(folder).permissions() & kGroupAndOthers, QFileDevice::Permissions());

    // A second helper starts without entries, so its count of 2 can come from the file alone.
    UpdatesHelper reader;
    QVERIFY(reader.loadUpdateInfo());
    QCOMPARE(reader.count(), 2);

    // A folder that was left open to others is closed again when it is used.
    QVERIFY(QFile::setPermissions(folder,
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                      | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                                      | QFileDevice::ReadOther | QFileDevice::ExeOther));
    QVERIFY(UpdatesHelper::makeUpdatesFolder());
    QCOMPARE(QFileInfo(folder).permissions() & kGroupAndOthers, QFileDevice::Permissions());
}

void TestUpdates::failedSaveKeepsCache()
{
    const QByteArray good = infoFile(QJsonArray{entryObject("4.2.0")});
    storeCache(good);
    UpdatesHelper helper;
    // Saving checks the bytes before it writes. One refused text is valid JSON without a usable
    // entry, the other no JSON at all; after both, the earlier cache file must be unchanged, byte
    // for byte.
    QVERIFY(!helper.saveUpdateInfo(infoFile(QJsonArray{QStringLiteral("x")})));
    QCOMPARE(helper.lastError(), QStringLiteral("There are not valid updates for your operating system"));
    QVERIFY(!helper.saveUpdateInfo("not json"));
    QFile cache(UpdatesHelper::cacheFilePath());
    QVERIFY(cache.open(QIODevice::ReadOnly));
    QCOMPARE(cache.readAll(), good);
}

void TestUpdates::filterMessages()
{
    const QDateTime build = QDateTime::fromString(QStringLiteral("2016-04-15T17:29:47"), Qt::ISODate);
    // Filters an empty list directly, and then through hasUpdates(), which reads the cache first.
    // That reading fails with a message of its own, but the filtering that follows overwrites it.
    UpdatesHelper empty;
    QVERIFY(empty.availableUpdates(QStringLiteral("4.1.95"), build).isEmpty());
    QCOMPARE(empty.lastError(), QStringLiteral("There are not updates for your operating system"));
    // Without a cache file the filtering's message is the one left.
    QVERIFY(!empty.hasUpdates(QStringLiteral("4.1.95"), build));
    QCOMPARE(empty.lastError(), QStringLiteral("There are not updates for your operating system"));

    storeCache(infoFile(QJsonArray{entryObject("4.1.90"), entryObject("4.2.0"), entryObject("4.3.0")}));
    UpdatesHelper helper;
    // hasUpdates() loads the cache and keeps just the entries that apply: of 4.1.90, 4.2.0 and
    // 4.3.0 the helper holds two afterwards, still in file order.
    QVERIFY(helper.hasUpdates(QStringLiteral("4.1.95"), build));
    QCOMPARE(helper.count(), 2);
    QCOMPARE(helper.updates().at(0).version(), QStringLiteral("4.2.0"));
    QCOMPARE(helper.updates().at(1).version(), QStringLiteral("4.3.0"));

    // Loads again because hasUpdates() has shortened the list. availableUpdates() on the other
    // hand returns its result and leaves the helper's list alone, so three entries remain although
    // none is newer than 5.0.0.
    QVERIFY(helper.loadUpdateInfo());
    QVERIFY(helper.availableUpdates(QStringLiteral("5.0.0"), build).isEmpty());
    QCOMPARE(helper.lastError(), QStringLiteral("You have the last program version"));
    QCOMPARE(helper.count(), 3);
}

void TestUpdates::modelRows()
{
    QJsonObject incremental = entryObject("4.1.96", "any", "incremental");
    incremental.insert(QStringLiteral("description"), QStringLiteral("<b>Fixes</b>"));
    storeCache(infoFile(QJsonArray{entryObject("4.1.90"), entryObject("4.2.0"), incremental}));

    UpdatesModel model(nullptr);
    QVERIFY(model.isEmpty());
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    // The model fills itself from the cache file and compares with the application's version, so
    // 4.1.90 is left out and two rows remain in file order. One reload means one model reset,
    // after which views have lost their selection.
    model.reload();
    QCOMPARE(reset.count(), 1);
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.columnCount(), 5);
    QVERIFY(!model.isEmpty());

    QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("4.2.0"));
    QCOMPARE(model.data(model.index(0, 1)).toDateTime(), QDateTime(QDate(2016, 4, 15), QTime(17, 29, 47)));
    QCOMPARE(model.data(model.index(0, 2)).toString(), QStringLiteral("Full"));
    QCOMPARE(model.data(model.index(0, 3)).toInt(), 1024);
    QCOMPARE(model.data(model.index(1, 2)).toString(), QStringLiteral("Incremental"));
    // The description is handed on as it stands, markup included, and is not turned into rich text
    // by the model.
    QCOMPARE(model.data(model.index(1, 4)).toString(), QStringLiteral("<b>Fixes</b>"));
    // Roles other than the display role, a sixth column and a third row have no data and give an
    // invalid QVariant.
    QVERIFY(!model.data(model.index(0, 0), Qt::EditRole).isValid());
    QVERIFY(!model.data(model.index(0, 5)).isValid());
    QVERIFY(!model.data(model.index(2, 0)).isValid());
    QCOMPARE(model.flags(model.index(0, 0)), Qt::ItemIsSelectable | Qt::ItemIsEnabled);

    const QStringList headers{"Version", "Build date", "Update type", "File size, bytes", "Description"};
    for (int section = 0; section < headers.size(); ++section)
        QCOMPARE(model.headerData(section, Qt::Horizontal).toString(), headers.at(section));
    // Row headers count from 1, while row indexes count from 0.
    QCOMPARE(model.headerData(0, Qt::Vertical).toInt(), 1);
    QVERIFY(!model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());

    UpdateInfo info;
    QVERIFY(model.updateInfo(model.index(1, 0), info));
    QCOMPARE(info.version(), QStringLiteral("4.1.96"));
    // A failed look-up is told by the return value, so callers have to test it before they use the
    // output argument.
    QVERIFY(!model.updateInfo(QModelIndex(), info));
    QUrl url;
    // The column plays no part in finding the entry: column 3 gives the same change log address
    // that column 0 of the row would.
    QVERIFY(model.changelogUrl(model.index(0, 3), url));
    QCOMPARE(url, QUrl(QStringLiteral("https://update.example/changelog/4.2.0")));
    QVERIFY(model.fileUrl(model.index(0, 0), url));
    QCOMPARE(url, QUrl(QStringLiteral("https://update.example/packages/4.2.0.run")));
    QVERIFY(!model.fileUrl(model.index(7, 0), url));

    // With a program newer than every entry, the reload has to drop the old rows and leave a
    // reason in lastError(). init() puts the version back before the next test.
    QCoreApplication::setApplicationVersion(QStringLiteral("9.0.0"));
    model.reload();
    QVERIFY(model.isEmpty());
    QCOMPARE(model.lastError(), QStringLiteral("You have the last program version"));
}

// ---------------------------------------------------------------------------------------
// The loader against the stand-in update server

void TestUpdates::loaderStoresInformation_data()
{
    // The mode travels as an int, which Qt Test can store in a column without the enum being
    // declared as a meta-type; the test turns it back.
    QTest::addColumn<int>("gzipMode");
    QTest::newRow("gzip when asked") << int(StandinServer::GzipMode::WhenAsked);
    QTest::newRow("plain") << int(StandinServer::GzipMode::Never);
}

void TestUpdates::loaderStoresInformation()
{
    QFETCH(int, gzipMode);
    m_server->setGzipMode(StandinServer::GzipMode(gzipMode));

    LoaderHarness harness(false);
    QVERIFY(harness.running);
    // Spies are created before the request is queued, here and in the tests below, so no signal
    // can be missed between the two.
    QSignalSpy loaded(&harness, &LoaderHarness::updatesLoaded);
    QSignalSpy errors(&harness, &LoaderHarness::error);
    harness.checkUpdate();
    QVERIFY(loaded.wait(kNetworkWaitMs));
    QCOMPARE(errors.count(), 0);

    const QList<StandinRequest> requests
        = m_server->requestsTo(QLatin1String(UpdateStandinService::kInfoPath));
    QCOMPARE(requests.size(), 1);
    // The loader offers gzip in both rows, even when the server then answers plainly, and sends no
    // credentials along.
    QVERIFY(requests.constFirst().header("Accept-Encoding").contains("gzip"));
    QVERIFY(!requests.constFirst().hasHeader("Authorization"));

    // The cache holds the bytes as served, and this platform's list only.
    QFile cache(UpdatesHelper::cacheFilePath());
    QVERIFY(cache.open(QIODevice::ReadOnly));
    // Comparing with the plain document shows for the gzip row that the loader unpacks the answer
    // before saving it.
    QCOMPARE(cache.readAll(), m_service->infoDocument());
    UpdatesHelper helper;
    QVERIFY(helper.loadUpdateInfo());
    QStringList versions;
    for (const UpdateInfo& info : helper.updates())
        versions << info.version();
    // The older 4.1.90 is in the cache as well. The loader stores what the server offers; leaving
    // out versions is the work of the helper's filtering, done when the cache is read.
    QCOMPARE(versions, (QStringList{"4.2.0", "4.1.96", "4.2.1rc1", "4.1.90"}));
}

void TestUpdates::loaderReportsBadInformation_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");
    QTest::newRow("no JSON") << QByteArray("{\"Q_OS_LINUX\": [") << QStringLiteral("Invalid data format: [");
    QTest::newRow("no valid entry") << infoFile(QJsonArray{
        QStringLiteral("x")}) << QStringLiteral("There are not valid updates for your operating system");
    QTest::newRow("other system only")
        << infoFile(QJsonArray{entryObject("4.2.0")}, QStringLiteral("Q_OS_SOLARIS"))
        << QStringLiteral("There are not updates for your operating system");
}

void TestUpdates::loaderReportsBadInformation()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    // A good list is cached before the bad answer arrives. The bad one must end in an error signal
    // and leave the earlier file as it was, so the last known updates stay available.
    const QByteArray earlier = infoFile(QJsonArray{entryObject("4.2.0")});
    storeCache(earlier);
    m_service->setRawInfo(body);

    LoaderHarness harness(false);
    QVERIFY(harness.running);
    QSignalSpy loaded(&harness, &LoaderHarness::updatesLoaded);
    QSignalSpy errors(&harness, &LoaderHarness::error);
    harness.checkUpdate();
    QVERIFY(errors.wait(kNetworkWaitMs));
    // Takes the first argument of the first emission: a spy is a list of signals, each of them a
    // list of arguments.
    QVERIFY2(errors.constFirst().constFirst().toString().startsWith(message),
             qPrintable(errors.constFirst().constFirst().toString()));
    QCOMPARE(loaded.count(), 0);
    QFile cache(UpdatesHelper::cacheFilePath());
    QVERIFY(cache.open(QIODevice::ReadOnly));
    QCOMPARE(cache.readAll(), earlier);
}

void TestUpdates::loaderRefusesOversizedAnswers_data()
{
    QTest::addColumn<bool>("changelog");
    QTest::addColumn<bool>("encoded");
    QTest::newRow("information inflating past its cap") << false << true;
    QTest::newRow("information past its cap") << false << false;
    QTest::newRow("change log inflating past its cap") << true << true;
    QTest::newRow("change log past its cap") << true << false;
}

void TestUpdates::loaderRefusesOversizedAnswers()
{
    QFETCH(bool, changelog);
    QFETCH(bool, encoded);
    const qint64 cap = changelog ? UpdatesLoader::kMaxChangelogBytes : UpdatesHelper::kMaxUpdateInfoBytes;
    // One byte above the limit, so the boundary itself is tested. The packed form of these spaces
    // is far smaller than the cap; a check on the received bytes alone would let it through, so
    // the limit has to hold for the unpacked size.
    const QByteArray big(int(cap) + 1, ' ');
    const QByteArray body = encoded ? GzipStreamWrapper::compress(big) : big;
    QList<QPair<QByteArray, QByteArray>> headers;
    if (encoded)
        headers << qMakePair(QByteArray("Content-Encoding"), QByteArray("gzip"));
    const QString path = changelog
        ? QLatin1String(UpdateStandinService::kChangelogPrefix) + QStringLiteral("big.html")
        : QLatin1String(UpdateStandinService::kInfoPath);
    m_server->addFault(StandinFault::raw(path, body, headers));

    LoaderHarness harness(false);
    QVERIFY(harness.running);
    QSignalSpy errors(&harness, &LoaderHarness::error);
    QSignalSpy loaded(&harness, &LoaderHarness::updatesLoaded);
    QSignalSpy changelogs(&harness, &LoaderHarness::changelogLoaded);
    if (changelog)
        harness.downloadChangeLog(QUrl(m_server->baseUrl() + path));
    else
        harness.checkUpdate();
    QVERIFY(errors.wait(kNetworkWaitMs));
    const QString text = errors.constFirst().constFirst().toString();
    QVERIFY2(text.startsWith(QStringLiteral("Updates info loading error: ")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("is larger than %1 bytes").arg(cap)), qPrintable(text));
    // Neither success signal may come, and no cache file may appear: init() removed the folder, so
    // an existing file could only stem from the oversized answer.
    QCOMPARE(loaded.count() + changelogs.count(), 0);
    QVERIFY(!QFileInfo::exists(UpdatesHelper::cacheFilePath()));
}

void TestUpdates::loaderRefusesInfoAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("message");
    // The port is known here because Qt Test calls the data functions after initTestCase() has
    // started the server.
    const QString port = QString::number(m_server->port());
    QTest::newRow("http") << "http://127.0.0.1:" + port + "/designer/updates/designer-update-info.json"
                          << "is refused: updates are fetched over HTTPS only";
    QTest::newRow("file") << "file:///etc/hostname"
                          << "is refused: updates are fetched over HTTPS only";
    QTest::newRow("qrc") << "qrc:/designer-update-info.json"
                         << "is refused: updates are fetched over HTTPS only";
    QTest::newRow("redirect to http")
        << m_service->infoUrl().replace("designer/updates/", "designer/updates/redirect/")
        << "is refused: updates are fetched over HTTPS only";
    QTest::newRow("401") << m_service->infoUrl().replace("designer/updates/", "designer/updates/private/")
                         << "Updates info loading error: ";
    QTest::newRow("no server") << kUnreachableInfoUrl << "Updates info loading error: ";
}

void TestUpdates::loaderRefusesInfoAddress()
{
    QFETCH(QString, address);
    QFETCH(QString, message);
    UpdateServerSettings().setInfoUrl(QUrl(address));
    LogCapture log;

    LoaderHarness harness(false);
    QVERIFY(harness.running);
    QSignalSpy loaded(&harness, &LoaderHarness::updatesLoaded);
    QSignalSpy errors(&harness, &LoaderHarness::error);
    harness.checkUpdate();
    QVERIFY(errors.wait(kNetworkWaitMs));
    const QString text = errors.constFirst().constFirst().toString();
    QVERIFY2(text.startsWith(QStringLiteral("Updates info loading error: ")), qPrintable(text));
    QVERIFY2(text.contains(message), qPrintable(text));
    QCOMPARE(loaded.count(), 0);
    QVERIFY(!QFileInfo::exists(UpdatesHelper::cacheFilePath()));
    // Refused addresses must leave a warning in the log besides the error signal. The 401 and
    // no-server rows carry just the general prefix and skip this check.
    if (message.contains(QStringLiteral("refused")))
        QVERIFY(log.contains(QtWarningMsg, QStringLiteral("is refused")));
    // The stand-in was never asked for the refused target, and never got credentials.
    QCOMPARE(m_server->requestsTo(QLatin1String(UpdateStandinService::kInfoPath)).size(), 0);
    for (const StandinRequest& request : m_server->requests())
        QVERIFY(!request.hasHeader("Authorization"));
}

void TestUpdates::loaderFetchesChangelog_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("contentType");
    QTest::newRow("html") << "page.html" << QByteArray("<html><body><p>Caf\xc3\xa9</p></body></html>")
                          << QByteArray("text/html;charset=UTF-8");
    QTest::newRow("text") << "notes.txt" << QByteArray("line 1\nline 2\n")
                          << QByteArray("text/plain;charset=UTF-8");
    QTest::newRow("not encoded") << "page.xhtml" << QByteArray("<html><body>plain</body></html>")
                                 << QByteArray("application/xhtml+xml;charset=UTF-8");
    // The length is given because a QByteArray made from a plain literal ends at the first zero
    // byte. The 12 bytes are before (6), the zero (1) and after (5); the text delivered has to end
    // at the zero and read just before.
    QTest::newRow("cut at zero byte")
        << "zero.txt" << QByteArray("before\0after", 12) << QByteArray("text/plain;charset=UTF-8");
}

void TestUpdates::loaderFetchesChangelog()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, contentType);
    m_server->setGzipMode(StandinServer::GzipMode::Never);
    m_service->addChangelog(name, text, contentType);

    LoaderHarness harness(false);
    QVERIFY(harness.running);
    QSignalSpy loaded(&harness, &LoaderHarness::changelogLoaded);
    const QUrl url(m_service->changelogUrl(name));
    harness.downloadChangeLog(url);
    QVERIFY(loaded.wait(kNetworkWaitMs));
    // The signal repeats the address that was asked for, so that a receiver can tell which change
    // log has arrived when several were requested.
    QCOMPARE(loaded.constFirst().at(0).toUrl(), url);
    const int end = text.indexOf('\0');
    // Content is read as UTF-8: the two bytes c3 a9 of the first row have to come out as one
    // letter.
    QCOMPARE(loaded.constFirst().at(1).toString(), QString::fromUtf8(end < 0 ? text : text.left(end)));
    const QString path = QLatin1String(UpdateStandinService::kChangelogPrefix) + name;
    QVERIFY(m_server->requestsTo(path).constFirst().header("Accept-Encoding").contains("gzip"));
}

void TestUpdates::loaderAcceptsMatchingPackage()
{
    const UpdateInfo info = sampleEntry(QStringLiteral("4.2.0"));
    QVERIFY(info.isValid());
    const QByteArray content = m_service->package(QLatin1String(UpdateStandinService::kGoodPackage));

    LoaderHarness harness(false);
    QVERIFY(harness.running);
    QSignalSpy loaded(&harness, &LoaderHarness::fileLoaded);
    QSignalSpy progress(&harness, &LoaderHarness::downloadProgress);
    QSignalSpy errors(&harness, &LoaderHarness::error);
    harness.downloadUpdate(info);
    QVERIFY(loaded.wait(kNetworkWaitMs));
    QCOMPARE(errors.count(), 0);

    const QString fileName = loaded.constFirst().at(0).toString();
    QCOMPARE(loaded.constFirst().at(1).value<UpdateInfo>(), info);
    // The file name is built from the entry's digest and not from the server's address. The check
    // before the start can thus work out from the name what the content has to be.
    QCOMPARE(fileName,
             UpdatesHelper::updatesFolder() + QStringLiteral("pelmark-update-")
                 + QString::fromLatin1(info.sha1().toHex()) + QStringLiteral(".run"));
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), content);
    // The package is executable for its owner and closed to group and others;
    // isVerifiedInstaller() refuses a file with looser permissions.
    QCOMPARE(file.permissions() & kGroupAndOthers, QFileDevice::Permissions());
    QVERIFY(file.permissions() & QFileDevice::ExeOwner);
    QVERIFY(UpdatePackages::isVerifiedInstaller(fileName, info.sha1()));
    // Exactly one file may be there. A temporary file left over from the download would appear in
    // this list under its own name.
    QCOMPARE(packageFiles(), QStringList{QFileInfo(fileName).fileName()});

    QVERIFY(!progress.isEmpty());
    // The last report has to say that received and total are both the full size; otherwise a
    // progress bar fed from it would stop short of its end.
    QCOMPARE(progress.constLast().at(0).toLongLong(), qint64(content.size()));
    QCOMPARE(progress.constLast().at(1).toLongLong(), qint64(content.size()));
    // A package is never asked for encoded.
    const QString path = QLatin1String(UpdateStandinService::kPackagesPrefix)
        + QLatin1String(UpdateStandinService::kGoodPackage);
    QCOMPARE(m_server->requestsTo(path).constFirst().header("Accept-Encoding"), QByteArray("identity"));

    // The same package again replaces the kept file.
    loaded.clear();
    // The second download meets an existing file of the same name. It has to succeed, announce the
    // same path and leave one package in the folder, not two.
    harness.downloadUpdate(info);
    QVERIFY(loaded.wait(kNetworkWaitMs));
    QCOMPARE(loaded.constFirst().at(0).toString(), fileName);
    QCOMPARE(packageFiles().size(), 1);
}

void TestUpdates::loaderFollowsSecureRedirect()
{
    UpdateInfo info = sampleEntry(QStringLiteral("4.2.0"));
    info.setFile(
        info.file().replace(QStringLiteral("designer/updates/"), QStringLiteral("designer/updates/moved/")));

    LoaderHarness harness(false);
    QVERIFY(harness.running);
    QSignalSpy loaded(&harness, &LoaderHarness::fileLoaded);
    harness.downloadUpdate(info);
    QVERIFY(loaded.wait(kNetworkWaitMs));
    QVERIFY(UpdatePackages::isVerifiedInstaller(loaded.constFirst().at(0).toString(), info.sha1()));
}

void TestUpdates::loaderRefusesPackage_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("fileUrl");
    QTest::addColumn<int>("truncateAt");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("logged");

    const QString port = QString::number(m_server->port());
    const QString good = QLatin1String(UpdateStandinService::kGoodPackage);
    QTest::newRow("wrong digest") << "4.2.1rc1" << QString() << 0 << "Invalid file checksumm" << false;
    QTest::newRow("http address") << "4.2.0"
                                  << "http://127.0.0.1:" + port + "/designer/updates/packages/" + good << 0
                                  << "is refused: updates are fetched over HTTPS only" << true;
    QTest::newRow("file address") << "4.2.0"
                                  << "file:///bin/sh" << 0
                                  << "is refused: updates are fetched over HTTPS only" << true;
    QTest::newRow("qrc address") << "4.2.0"
                                 << "qrc:/installer.run" << 0
                                 << "is refused: updates are fetched over HTTPS only" << true;
    QTest::newRow("redirect to http")
        << "4.2.0" << m_service->packageUrl(good).replace("designer/updates/", "designer/updates/redirect/")
        << 0 << "is refused: updates are fetched over HTTPS only" << true;
    QTest::newRow("401") << "4.2.0"
                         << m_service->packageUrl(good).replace("designer/updates/",
                                                                "designer/updates/private/")
                         << 0 << "Updates info loading error: " << true;
    QTest::newRow("missing") << "4.2.0" << m_service->packageUrl("nothing.run") << 0
                             << "Updates info loading error: " << false;
    QTest::newRow("cut short") << "4.2.0" << QString() << 300000 << "Updates info loading error: " << false;
}

void TestUpdates::loaderRefusesPackage()
{
    QFETCH(QString, version);
    QFETCH(QString, fileUrl);
    QFETCH(int, truncateAt);
    QFETCH(QString, message);
    QFETCH(bool, logged);

    UpdateInfo info = sampleEntry(version);
    QVERIFY(info.isValid());
    if (!fileUrl.isEmpty())
        info.setFile(fileUrl);
    // The fault is tied to the path of the address and has to be added before the request. It
    // breaks the connection off after the given number of body bytes, so the loader sees an
    // incomplete answer.
    if (truncateAt > 0)
        m_server->addFault(StandinFault::truncated(QUrl(info.file()).path(), truncateAt));
    LogCapture log;

    LoaderHarness harness(false);
    QVERIFY(harness.running);
    QSignalSpy loaded(&harness, &LoaderHarness::fileLoaded);
    QSignalSpy errors(&harness, &LoaderHarness::error);
    harness.downloadUpdate(info);
    QVERIFY(errors.wait(kNetworkWaitMs));
    const QString text = errors.constFirst().constFirst().toString();
    QVERIFY2(text.contains(message), qPrintable(text));
    if (logged)
        QVERIFY(log.contains(QtWarningMsg, QStringLiteral("refused"))
                || log.contains(QtWarningMsg, QStringLiteral("credentials")));

    // Nothing is announced and nothing is left behind, under any name.
    QTest::qWait(50);
    QCOMPARE(loaded.count(), 0);
    QCOMPARE(packageFiles(), QStringList());
    for (const StandinRequest& request : m_server->requests())
        QVERIFY(!request.hasHeader("Authorization"));
    const QString goodPath = QLatin1String(UpdateStandinService::kPackagesPrefix)
        + QLatin1String(UpdateStandinService::kGoodPackage);
    // For refused addresses the good package must not have been requested at all: refusing after
    // the download would be too late. For the redirect row this shows that the target was not
    // fetched.
    if (message.contains(QStringLiteral("refused")))
        QCOMPARE(m_server->requestsTo(goodPath).size(), 0);
}

void TestUpdates::loaderChecksOnItsOwnTimers_data()
{
    QTest::addColumn<bool>("periodic");
    QTest::newRow("periodic") << true;
    QTest::newRow("once") << false;
}

void TestUpdates::loaderChecksOnItsOwnTimers()
{
    QFETCH(bool, periodic);
    const QString info = QLatin1String(UpdateStandinService::kInfoPath);
    // The driven clock has to be in place before the loader creates its timers. From here on they
    // move by Clock::advance() alone, while network and event loop still run in real time.
    Clock::DrivenScope driven;
    LoaderHarness harness(periodic);
    QVERIFY(harness.running);
    QCOMPARE(harness.loader->isPeriodic(), periodic);
    QSignalSpy loaded(&harness, &LoaderHarness::updatesLoaded);

    // Stops one millisecond before the first check is due and gives a premature request 100 real
    // milliseconds to show up. The single millisecond after it then has to set the check off.
    Clock::advance(UpdatesLoader::kFirstCheckDelayMs - 1);
    QTest::qWait(100);
    QCOMPARE(m_server->requestsTo(info).size(), 0);
    Clock::advance(1);
    QVERIFY(loaded.wait(kNetworkWaitMs));
    QCOMPARE(m_server->requestsTo(info).size(), 1);

    // The hourly check counts from the thread's start.
    Clock::advance(UpdatesLoader::kCheckIntervalMs - UpdatesLoader::kFirstCheckDelayMs);
    if (periodic) {
        QVERIFY(loaded.wait(kNetworkWaitMs));
        QCOMPARE(m_server->requestsTo(info).size(), 2);
        Clock::advance(UpdatesLoader::kCheckIntervalMs);
        QVERIFY(loaded.wait(kNetworkWaitMs));
        QCOMPARE(m_server->requestsTo(info).size(), 3);
    } else {
        // Proving that nothing happens needs some real time, since a request would take a moment
        // to reach the server.
        QTest::qWait(200);
        QCOMPARE(m_server->requestsTo(info).size(), 1);
    }
}

void TestUpdates::twoChecksInFlight()
{
    LoaderHarness harness(false);
    QVERIFY(harness.running);
    QSignalSpy loaded(&harness, &LoaderHarness::updatesLoaded);
    // Both checks are queued back to back, so the second one usually starts before the first is
    // answered. Each has to lead to its own request and its own signal, and the cache must be
    // readable after both have written it.
    harness.checkUpdate();
    harness.checkUpdate();
    QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 2, kNetworkWaitMs);
    QCOMPARE(m_server->requestsTo(QLatin1String(UpdateStandinService::kInfoPath)).size(), 2);
    UpdatesHelper helper;
    QVERIFY(helper.loadUpdateInfo());
}

// ---------------------------------------------------------------------------------------
// The check before an installer is started

void TestUpdates::installerCheck_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<bool>("verified");
    // Each refused row breaks the good case in one way, so that dropping a single condition from
    // the check makes a row fail. The names in the setup column select the branches in the test
    // below.
    QTest::newRow("downloaded package") << "good" << true;
    QTest::newRow("changed afterwards") << "changed" << false;
    QTest::newRow("link to the package") << "link" << false;
    QTest::newRow("copy outside the folder") << "outside" << false;
    QTest::newRow("name not from a digest") << "renamed" << false;
    QTest::newRow("digest of another package") << "otherdigest" << false;
    QTest::newRow("writable by others") << "groupwritable" << false;
    QTest::newRow("folder open to others") << "openfolder" << false;
    QTest::newRow("folder of its own") << "subfolder" << false;
    QTest::newRow("missing") << "missing" << false;
    QTest::newRow("empty path") << "empty" << false;
}

void TestUpdates::installerCheck()
{
    QFETCH(QString, setup);
    QFETCH(bool, verified);

    const QByteArray content("#!/bin/sh\necho installer\n");
    const QByteArray digest = QCryptographicHash::hash(content, QCryptographicHash::Sha1);
    // Builds the good case by hand and without a server: a private folder, a file named from the
    // digest of its content, and permissions for the owner alone. The rows then alter this file,
    // its place, the folder or the expected digest.
    QVERIFY(UpdatesHelper::makeUpdatesFolder());
    const QString folder = QDir::fromNativeSeparators(UpdatesHelper::updatesFolder());
    const QString good = folder + UpdatePackages::fileNameFor(digest);
    QFile file(good);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));

    QTemporaryDir elsewhere;
    QString path = good;
    QByteArray expected = digest;
    if (setup == QLatin1String("changed")) {
        // Adds to the file after its name was fixed, so name and content no longer belong
        // together. Size and place would still look plausible.
        QVERIFY(file.open(QIODevice::Append));
        file.write("rm -rf ~\n");
        file.close();
    } else if (setup == QLatin1String("link")) {
        // The link needs a name of its own because the file already has the good one. The expected
        // digest is the one in the link's name, so the two at least agree with each other.
        const QByteArray other = QCryptographicHash::hash("link", QCryptographicHash::Sha1);
        path = folder + UpdatePackages::fileNameFor(other);
        QVERIFY(QFile::link(good, path));
        expected = other;
    } else if (setup == QLatin1String("outside")) {
        // Name and content are right here, and so is the digest; the place alone is wrong. The
        // temporary folder disappears with elsewhere at the end of the test.
        path = elsewhere.path() + QLatin1Char('/') + UpdatePackages::fileNameFor(digest);
        QVERIFY(QFile::copy(good, path));
    } else if (setup == QLatin1String("renamed")) {
        path = folder + QStringLiteral("pelmarkdesigner-setup.run");
        QVERIFY(QFile::rename(good, path));
    } else if (setup == QLatin1String("otherdigest")) {
        // The file stays good and fits its own name, but the caller expects another package. This
        // is the case that the digest argument exists for.
        expected = QCryptographicHash::hash("other", QCryptographicHash::Sha1);
    } else if (setup == QLatin1String("groupwritable")) {
        QVERIFY(file.setPermissions(file.permissions() | QFileDevice::WriteGroup));
    } else if (setup == QLatin1String("openfolder")) {
        // The file keeps its owner-only permissions; the folder around it becomes readable by
        // others. init() removes the folder before the next row.
        QVERIFY(QFile::setPermissions(
            folder, QFileInfo(folder).permissions() | QFileDevice::ReadOther | QFileDevice::ExeOther));
    } else if (setup == QLatin1String("subfolder")) {
        // A folder below the updates folder does not count as the updates folder, so comparing
        // just the beginning of the path would not be enough.
        QVERIFY(QDir(folder).mkdir(QStringLiteral("inner")));
        path = folder + QStringLiteral("inner/") + UpdatePackages::fileNameFor(digest);
        QVERIFY(QFile::copy(good, path));
    } else if (setup == QLatin1String("missing")) {
        QVERIFY(QFile::remove(good));
    } else if (setup == QLatin1String("empty")) {
        path.clear();
    }

    QString error;
    QCOMPARE(UpdatePackages::isVerifiedInstaller(QDir::toNativeSeparators(path), expected, &error), verified);
    // The reason has to be filled in exactly when the check fails, so an empty text and a positive
    // result go together.
    QCOMPARE(error.isEmpty(), verified);
    // Without an expected digest the file is compared with the digest in its own name. That is why
    // the otherdigest file passes here although it has just been refused above.
    if (setup == QLatin1String("good") || setup == QLatin1String("otherdigest"))
        QVERIFY(UpdatePackages::isVerifiedInstaller(path));
    // Name and digest convert into each other without loss. Input of the wrong length gives an
    // empty result both ways: 4 hex digits instead of 40, or 5 bytes instead of 20.
    QCOMPARE(UpdatePackages::digestOfFileName(UpdatePackages::fileNameFor(digest)), digest);
    QVERIFY(UpdatePackages::digestOfFileName(QStringLiteral("pelmark-update-0123.run")).isEmpty());
    QVERIFY(UpdatePackages::fileNameFor(QByteArray("short")).isEmpty());
}

// ---------------------------------------------------------------------------------------
// The updates dialog

QString TestUpdates::waitForDialogReady(UpdatesDialog& dialog, int rows)
{
    auto* table = dialog.findChild<QTableView*>(QStringLiteral("tvUpdates"));
    auto* browser = dialog.findChild<QTextBrowser*>(QStringLiteral("tbChangelog"));
    if (!table || !browser)
        return QStringLiteral("controls missing");
    QElapsedTimer timer;
    timer.start();
    // Ready means that the table has its rows, the dialog is enabled again and the change log of
    // the selected entry is shown. The rows alone come too early, as the change log is still being
    // loaded then. qWait() keeps the event loop running, which the loader's queued signals need.
    while (timer.elapsed() < kNetworkWaitMs) {
        if (table->model()->rowCount() == rows && dialog.isEnabled() && !browser->toPlainText().isEmpty())
            return QString();
        QTest::qWait(20);
    }
    // Names the state it got stuck in. A prompt count above zero usually points to an error box
    // that the script answered in the meantime.
    return QStringLiteral("not ready: %1 rows, enabled %2, prompts %3")
        .arg(table->model()->rowCount())
        .arg(dialog.isEnabled())
        .arg(m_prompt.requests.size());
}

// Searches by label, because the box reports Close as its only standard button. The label is the
// untranslated text, so the tests have to run without a loaded translation. Gives null when no
// button has it.
QPushButton* downloadButton(UpdatesDialog& dialog)
{
    auto* box = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    for (QAbstractButton* button : box->buttons()) {
        if (button->text() == QLatin1String("Download and update"))
            return qobject_cast<QPushButton*>(button);
    }
    return nullptr;
}

void TestUpdates::dialogListsUpdatesAndChangelogs()
{
    UpdatesDialog dialog(nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Updates"));
    // The dialog starts out disabled and enables itself when the first results are in. Its
    // download button stays off until an entry is selected.
    QVERIFY(!dialog.isEnabled());
    QPushButton* button = downloadButton(dialog);
    QVERIFY(button);
    QVERIFY(!button->isEnabled());
    QCOMPARE(dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->standardButtons(),
             QDialogButtonBox::Close);
    dialog.show();

    // Three rows, since the fourth default entry, 4.1.90, is not newer than the program. The same
    // number is used in the dialog tests below.
    const QString ready = waitForDialogReady(dialog, 3);
    QVERIFY2(ready.isEmpty(), qPrintable(ready));
    QCOMPARE(m_prompt.requests.size(), 0);
    auto* table = dialog.findChild<QTableView*>(QStringLiteral("tvUpdates"));
    auto* browser = dialog.findChild<QTextBrowser*>(QStringLiteral("tbChangelog"));
    QCOMPARE(table->model()->index(0, 0).data().toString(), QStringLiteral("4.2.0"));
    QCOMPARE(table->model()->index(1, 0).data().toString(), QStringLiteral("4.1.96"));
    QCOMPARE(table->model()->index(2, 0).data().toString(), QStringLiteral("4.2.1rc1"));
    // The first row is selected by the dialog itself, which is also what fetched the change log
    // already on show.
    QCOMPARE(table->selectionModel()->currentIndex().row(), 0);
    QVERIFY(button->isEnabled());
    QVERIFY(browser->toPlainText().contains(QStringLiteral("Screens open faster")));
    QVERIFY(browser->openExternalLinks());

    // Each loaded change log is kept in a private file named from its address.
    const QUrl firstUrl(m_service->changelogUrl(QStringLiteral("4.2.0.html")));
    // The copy is named after the SHA-1 of the address text: 40 hex digits without an ending.
    // packageFiles() leaves out names of this form so that change logs do not count as packages.
    const QString copy = UpdatesDialog::changelogCachePath(firstUrl);
    QCOMPARE(QFileInfo(copy).fileName(),
             QString::fromLatin1(
                 QCryptographicHash::hash(firstUrl.toString().toUtf8(), QCryptographicHash::Sha1).toHex()));
    QCOMPARE(QFileInfo(copy).absolutePath() + QLatin1Char('/'),
             QDir::fromNativeSeparators(UpdatesHelper::updatesFolder()));
    QFile copyFile(copy);
    QVERIFY(copyFile.open(QIODevice::ReadOnly));
    QVERIFY(copyFile.readAll().contains("<li>Screens open faster</li>"));
    QCOMPARE(copyFile.permissions() & kGroupAndOthers, QFileDevice::Permissions());

    const QString second
        = QLatin1String(UpdateStandinService::kChangelogPrefix) + QStringLiteral("4.1.96.txt");
    const QString first
        = QLatin1String(UpdateStandinService::kChangelogPrefix) + QStringLiteral("4.2.0.html");
    // Selecting a row that was not shown before loads its change log from the server, so the text
    // needs a wait. One request must have been enough.
    table->selectRow(1);
    QTRY_VERIFY_WITH_TIMEOUT(dialog.isEnabled() && browser->toPlainText().contains("Fixes of the preview"),
                             kNetworkWaitMs);
    QCOMPARE(m_server->requestsTo(second).size(), 1);

    // Back to the first entry: its change log comes from the cache.
    table->selectRow(0);
    QVERIFY(dialog.isEnabled());
    QVERIFY(browser->toPlainText().contains(QStringLiteral("Screens open faster")));
    table->selectRow(1);
    QVERIFY(browser->toPlainText().contains(QStringLiteral("Fixes of the preview")));
    // A plain-text change log has to keep its line breaks; shown as HTML, its lines would run
    // together.
    QVERIFY(browser->toPlainText().contains(QLatin1Char('\n')));
    QTest::qWait(100);
    QCOMPARE(m_server->requestsTo(first).size(), 1);
    QCOMPARE(m_server->requestsTo(second).size(), 1);
    dialog.reject();
}

void TestUpdates::dialogRefusesIncrementalPackage()
{
    UpdatesDialog dialog(nullptr);
    dialog.show();
    const QString ready = waitForDialogReady(dialog, 3);
    QVERIFY2(ready.isEmpty(), qPrintable(ready));
    auto* table = dialog.findChild<QTableView*>(QStringLiteral("tvUpdates"));
    table->selectRow(1);
    QTRY_VERIFY_WITH_TIMEOUT(dialog.isEnabled(), kNetworkWaitMs);
    QPushButton* button = downloadButton(dialog);
    QVERIFY(button->isEnabled());
    // The refusal comes from the click itself, before anything is downloaded, so the prompt can be
    // checked right away. The request count at the end confirms that the incremental package was
    // not fetched.
    button->click();
    QCOMPARE(m_prompt.requests.size(), 1);
    QCOMPARE(m_prompt.last().icon, QMessageBox::Warning);
    QCOMPARE(m_prompt.last().title, QStringLiteral("Updates"));
    QCOMPARE(m_prompt.last().text, QStringLiteral("Unsupported update file type!"));
    QVERIFY(dialog.isEnabled());
    QCOMPARE(m_server
                 ->requestsTo(QLatin1String(UpdateStandinService::kPackagesPrefix)
                              + QLatin1String(UpdateStandinService::kIncrementalPackage))
                 .size(),
             0);
}

void TestUpdates::dialogReportsWrongDigest()
{
    UpdatesDialog dialog(nullptr);
    dialog.show();
    const QString ready = waitForDialogReady(dialog, 3);
    QVERIFY2(ready.isEmpty(), qPrintable(ready));
    auto* table = dialog.findChild<QTableView*>(QStringLiteral("tvUpdates"));
    // Row 2 is 4.2.1rc1, whose package does not have the digest its entry names. Selecting it
    // loads another change log first, so the test waits until the dialog is enabled before it
    // clicks.
    table->selectRow(2);
    QTRY_VERIFY_WITH_TIMEOUT(dialog.isEnabled(), kNetworkWaitMs);
    downloadButton(dialog)->click();
    QVERIFY(!dialog.isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(m_prompt.requests.size(), 1, kNetworkWaitMs);
    QCOMPARE(m_prompt.last().title, QStringLiteral("Dowload error"));
    QCOMPARE(m_prompt.last().text, QStringLiteral("Invalid file checksumm"));
    // After the message the dialog stays open and can be used again, and the markers in the
    // settings show that nothing was handed over.
    QVERIFY(dialog.isEnabled());
    QVERIFY(dialog.isVisible());
    UpdatesSettings settings;
    QCOMPARE(settings.filename(), kEarlierFile);
    QCOMPARE(settings.checksumm(), kEarlierChecksum);
    QCOMPARE(packageFiles(), QStringList());
}

void TestUpdates::dialogInstallsMatchingPackage()
{
    const UpdateInfo info = sampleEntry(QStringLiteral("4.2.0"));
    const QByteArray content = m_service->package(QLatin1String(UpdateStandinService::kGoodPackage));
    auto dialog = std::make_unique<UpdatesDialog>(nullptr);
    int dialogResult = 1;
    bool clicked = false;
    QString readiness;

    // As the check panel runs it: modally, inside the program's event loop.
    QTimer::singleShot(0, dialog.get(), [&]() { dialogResult = dialog->exec(); });
    QTimer driver;
    driver.setInterval(20);
    QElapsedTimer elapsed;
    elapsed.start();
    // Polls because exec() blocks and the test cannot wait in a straight line. The flag is set
    // before the click, since the timer goes on firing during the download and would click again.
    connect(&driver, &QTimer::timeout, this, [&]() {
        if (clicked)
            return;
        if (elapsed.elapsed() > kNetworkWaitMs) {
            readiness = QStringLiteral("the dialog never got ready");
            QCoreApplication::exit(1);
            return;
        }
        auto* table = dialog->findChild<QTableView*>(QStringLiteral("tvUpdates"));
        auto* browser = dialog->findChild<QTextBrowser*>(QStringLiteral("tbChangelog"));
        if (table->model()->rowCount() == 3 && dialog->isEnabled() && !browser->toPlainText().isEmpty()) {
            clicked = true;
            downloadButton(*dialog)->click();
        }
    });
    driver.start();
    QTimer guard;
    guard.setSingleShot(true);
    // Last resort if the dialog got ready but never ended the program. The code tells the cases
    // apart: 1 for never ready, 2 for this limit of 45 seconds, and the dialog's own code for
    // success.
    connect(&guard, &QTimer::timeout, this, []() { QCoreApplication::exit(2); });
    guard.start(3 * kNetworkWaitMs);

    const int code = QApplication::exec();
    driver.stop();
    guard.stop();
    QVERIFY2(readiness.isEmpty(), qPrintable(readiness));
    QCOMPARE(code, UpdatesDialog::kInstallExitCode);
    // Compares the plain number as well, so a change of the constant alone does not pass
    // unnoticed. Code that starts the installer on this exit code has to agree with it.
    QCOMPARE(code, -44);
    QVERIFY(!dialog->isVisible());
    Q_UNUSED(dialogResult);

    UpdatesSettings settings;
    const QString expected = UpdatesHelper::updatesFolder() + UpdatePackages::fileNameFor(info.sha1());
    QCOMPARE(settings.filename(), expected);
    const QByteArray digest = info.sha1();
    // The settings hold the raw digest bytes as Latin-1 text, cut at the first zero byte. A digest
    // beginning 41 42 00 would be stored as AB, so the stored text can be shorter than 20
    // characters and must not be taken for the full digest.
    const int zero = digest.indexOf('\0');
    QCOMPARE(settings.checksumm(), QString::fromLatin1(zero < 0 ? digest : digest.left(zero)));
    // Works without the stored text: the digest is taken from the file name, which holds it in
    // full.
    QVERIFY(UpdatePackages::isVerifiedInstaller(settings.filename()));
    auto* bar = dialog->findChild<QProgressBar*>(QStringLiteral("progressBar"));
    // The bar counts bytes, so its maximum equals the package size and its value has to reach it.
    QCOMPARE(bar->maximum(), content.size());
    QCOMPARE(bar->value(), content.size());
    QCOMPARE(m_prompt.requests.size(), 0);
    dialog.reset();
}

void TestUpdates::dialogChecksPackageAgainBeforeHandOver()
{
    UpdatesDialog dialog(nullptr);
    dialog.show();
    const QString ready = waitForDialogReady(dialog, 3);
    QVERIFY2(ready.isEmpty(), qPrintable(ready));

    // A file that is announced but does not (any longer) match is not handed over.
    const UpdateInfo info = sampleEntry(QStringLiteral("4.2.0"));
    const QString path = UpdatesHelper::updatesFolder() + UpdatePackages::fileNameFor(info.sha1());
    // Puts a file with other content under the exact name of the good package and with the right
    // permissions. Just the content check can refuse it.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("changed after the download");
    file.close();
    QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    LogCapture log;
    // Calls the slot directly, as if the loader had announced the file. The dialog must check the
    // file itself at this point instead of relying on the loader's earlier comparison, because the
    // file could have changed in between.
    dialog.fileLoaded(path, info);
    QCOMPARE(m_prompt.requests.size(), 1);
    QCOMPARE(m_prompt.last().title, QStringLiteral("Dowload error"));
    QCOMPARE(m_prompt.last().text, QStringLiteral("Invalid file checksumm"));
    QVERIFY(log.contains(QtCriticalMsg, QStringLiteral("does not match its digest")));
    QVERIFY(dialog.isVisible());
    QVERIFY(dialog.isEnabled());
    UpdatesSettings settings;
    QCOMPARE(settings.filename(), kEarlierFile);
    QCOMPARE(settings.checksumm(), kEarlierChecksum);
    dialog.reject();
}

void TestUpdates::dialogWithNothingNewer()
{
    serveOnlyOlderEntries();
    UpdatesDialog dialog(nullptr);
    dialog.show();
    QTRY_COMPARE_WITH_TIMEOUT(m_prompt.requests.size(), 1, kNetworkWaitMs);
    QCOMPARE(m_prompt.last().icon, QMessageBox::Information);
    QCOMPARE(m_prompt.last().title, QStringLiteral("Updates"));
    QCOMPARE(m_prompt.last().text, QStringLiteral("You have the last program version"));
    // With nothing to offer the dialog stays disabled after the message. After a failed download
    // of the information, tested next, it becomes usable again.
    QVERIFY(!dialog.isEnabled());
    QCOMPARE(dialog.findChild<QTableView*>(QStringLiteral("tvUpdates"))->model()->rowCount(), 0);
    dialog.reject();
}

void TestUpdates::dialogWithoutNetwork()
{
    UpdateServerSettings().setInfoUrl(QUrl(kUnreachableInfoUrl));
    UpdatesDialog dialog(nullptr);
    dialog.show();
    QTRY_COMPARE_WITH_TIMEOUT(m_prompt.requests.size(), 1, kNetworkWaitMs);
    QCOMPARE(m_prompt.last().icon, QMessageBox::Warning);
    QCOMPARE(m_prompt.last().title, QStringLiteral("Dowload error"));
    QVERIFY2(m_prompt.last().text.startsWith(QStringLiteral("Updates info loading error: ")),
             qPrintable(m_prompt.last().text));
    // The prompt is recorded before the dialog enables itself again, so this needs a short wait.
    // The download button stays off because there is no row to download.
    QTRY_VERIFY(dialog.isEnabled());
    QCOMPARE(dialog.findChild<QTableView*>(QStringLiteral("tvUpdates"))->model()->rowCount(), 0);
    QVERIFY(!downloadButton(dialog)->isEnabled());
    dialog.reject();
}

void TestUpdates::dialogStopsLoaderWhileDownloading()
{
    const QString path = QLatin1String(UpdateStandinService::kPackagesPrefix)
        + QLatin1String(UpdateStandinService::kGoodPackage);
    // The server takes the request for the package and does not answer it, which holds the
    // download open for as long as the test needs. Information and change logs are served as
    // usual.
    m_server->addFault(StandinFault::silence(path));
    auto dialog = std::make_unique<UpdatesDialog>(nullptr);
    dialog->show();
    const QString ready = waitForDialogReady(*dialog, 3);
    QVERIFY2(ready.isEmpty(), qPrintable(ready));
    // The pointer turns null when the thread object is deleted. That is how the test can tell
    // after closing that the thread was not merely stopped.
    QPointer<QThread> thread = dialog->findChild<QThread*>();
    QVERIFY(thread);
    downloadButton(*dialog)->click();
    QTRY_COMPARE_WITH_TIMEOUT(m_server->requestsTo(path).size(), 1, kNetworkWaitMs);
    QTest::qWait(50);

    // The dialog is disabled while it downloads: only its window's close button is left.
    QVERIFY(!dialog->isEnabled());
    // Closing stops the loader before it returns: the thread is already gone on the next line,
    // without the event loop running in between. No partial package, no message and no changed
    // settings may remain.
    QVERIFY(dialog->close());
    QVERIFY(thread.isNull());
    QVERIFY(!dialog->isVisible());
    QCOMPARE(packageFiles(), QStringList());
    dialog.reset();
    UpdatesSettings settings;
    QCOMPARE(settings.filename(), kEarlierFile);
    QCOMPARE(m_prompt.requests.size(), 0);
    m_server->clearFaults();
}

void TestUpdates::dialogLeavesAStuckLoader_data()
{
    QTest::addColumn<QString>("ending");
    QTest::newRow("title-bar close") << "close";
    QTest::newRow("Close button") << "reject";
    QTest::newRow("destroyed") << "destroy";
}

void TestUpdates::dialogLeavesAStuckLoader()
{
    QFETCH(QString, ending);
    auto dialog = std::make_unique<UpdatesDialog>(nullptr);
    dialog->show();
    const QString ready = waitForDialogReady(*dialog, 3);
    QVERIFY2(ready.isEmpty(), qPrintable(ready));
    const QPointer<AbstractWorkerThread> thread = dialog->findChild<AbstractWorkerThread*>();
    QVERIFY(thread);

    // The loader's thread is held in a call that does not return until it is let go, as
    // one blocked in the network would be; its event loop cannot take the quit.
    const auto gate = std::make_shared<QSemaphore>();
    const auto entered = std::make_shared<QSemaphore>();
    QVERIFY(QMetaObject::invokeMethod(
        thread->worker(),
        [gate, entered]() {
            entered->release();
            // Waits 30 seconds at most, so that a test which fails before releasing the gate does
            // not leave a blocked thread behind for good.
            gate->tryAcquire(1, 30000);
        },
        Qt::QueuedConnection));
    // The dialog may be ended just after the thread has entered the call. Earlier than that, the
    // quit would be handled normally and there would be no stuck loader to test.
    QVERIFY(entered->tryAcquire(1, kNetworkWaitMs));

    LogCapture log;
    QElapsedTimer clock;
    clock.start();
    if (ending == QLatin1String("close"))
        QVERIFY(dialog->close());
    else if (ending == QLatin1String("reject"))
        dialog->reject();
    else
        dialog.reset();
    const qint64 took = clock.elapsed();
    // The end may take the loader's stop time-out and some slack, but not the 30 seconds of the
    // gate. The lower limit shows that the dialog did give the thread its time; 50 milliseconds
    // are allowed for coarse timers.
    QVERIFY2(took < UpdatesDialog::kLoaderStopTimeoutMs + 1500, qPrintable(QString::number(took)));
    QVERIFY(took >= UpdatesDialog::kLoaderStopTimeoutMs - 50);
    if (dialog)
        QVERIFY(!dialog->isVisible());
    QVERIFY(log.contains(QtWarningMsg,
                         QStringLiteral("The worker thread UpdatesLoader-AWT did not stop within")));

    // Left to finish by itself, outside the dialog, which can go meanwhile.
    QVERIFY(thread);
    QVERIFY(thread->isRunning());
    // Without a parent, the thread is not deleted along with the dialog. Destroying it while it
    // runs would abort the program, so it has to be detached before the dialog goes.
    QVERIFY(!thread->parent());
    dialog.reset();
    QVERIFY(thread && thread->isRunning());
    // Let go, it ends and deletes itself with its loader.
    gate->release();
    // The thread deletes itself through the event loop, so this needs a wait and cannot be checked
    // right after the release.
    QTRY_VERIFY_WITH_TIMEOUT(thread.isNull(), kNetworkWaitMs);
    QCOMPARE(m_prompt.requests.size(), 0);
}

void TestUpdates::dialogContextMenu()
{
    UpdatesDialog dialog(nullptr);
    dialog.show();
    const QString ready = waitForDialogReady(dialog, 3);
    QVERIFY2(ready.isEmpty(), qPrintable(ready));
    auto* table = dialog.findChild<QTableView*>(QStringLiteral("tvUpdates"));
    auto* action = dialog.findChild<QAction*>(QStringLiteral("actionDownloadAndInstall"));
    QVERIFY(action);
    QCOMPARE(action->text(), QStringLiteral("Download and install"));
    QCOMPARE(table->contextMenuPolicy(), Qt::CustomContextMenu);

    // Emits the view's signal directly instead of simulating a right click. The point lies on the
    // first row, so the action has to be enabled.
    emit table->customContextMenuRequested(QPoint(4, 4));
    QVERIFY(action->isEnabled());
    auto* menu = dialog.findChild<QMenu*>();
    QVERIFY(menu);
    // The menu is shown without blocking; with a blocking call the emit above would not return
    // until someone closed the menu.
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(menu->actions(), QList<QAction*>{action});
    menu->hide();

    // The action downloads the selected entry, like the button.
    table->selectRow(1);
    QTRY_VERIFY_WITH_TIMEOUT(dialog.isEnabled(), kNetworkWaitMs);
    action->trigger();
    QCOMPARE(m_prompt.requests.size(), 1);
    QCOMPARE(m_prompt.last().text, QStringLiteral("Unsupported update file type!"));

    table->clearSelection();
    // Two pixels above the lower edge, below the last of the three rows. With no entry under the
    // pointer and none selected, the action must be off.
    emit table->customContextMenuRequested(QPoint(4, table->viewport()->height() - 2));
    QVERIFY(!action->isEnabled());
    menu->hide();
    dialog.reject();
}

void TestUpdates::dialogLanguageChange()
{
    UpdatesDialog dialog(nullptr);
    // Overwrites the texts first, because otherwise they would already be right and the test could
    // not tell whether the event had set them again. sendEvent() delivers at once, so no wait is
    // needed.
    dialog.setWindowTitle(QStringLiteral("x"));
    auto* group = dialog.findChild<QGroupBox*>(QStringLiteral("gbChangeLog"));
    group->setTitle(QStringLiteral("y"));
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&dialog, &change);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Updates"));
    QCOMPARE(group->title(), QStringLiteral("Changelog"));
    QCOMPARE(dialog.findChild<QGroupBox*>(QStringLiteral("gbUpdates"))->title(), QStringLiteral("Updates"));
    dialog.reject();
}

// ---------------------------------------------------------------------------------------
// The update check panel

void TestUpdates::panelCountsTicks_data()
{
    QTest::addColumn<bool>("closeWhenNothingFound");
    QTest::newRow("start-up panel") << true;
    QTest::newRow("panel of the action") << false;
}

void TestUpdates::panelCountsTicks()
{
    QFETCH(bool, closeWhenNothingFound);
    // An update server that does not answer.
    UpdateServerSettings().setInfoUrl(QUrl(kUnreachableInfoUrl));
    Clock::DrivenScope driven;
    QWidget owner;
    owner.resize(800, 600);
    UpdatesCheckDialog panel(closeWhenNothingFound, &owner);
    // With an owner given, the panel is a plain child widget inside it and not a window of its
    // own, although its class name suggests a dialog.
    QVERIFY(!panel.isWindow());
    QCOMPARE(panel.size(), QSize(336, 196));
    QSignalSpy released(&panel, &UpdatesCheckDialog::noUpdates);
    auto* status = panel.findChild<QLabel*>(QStringLiteral("lbCheckStatus"));
    auto* bar = panel.findChild<QProgressBar*>(QStringLiteral("progressBar"));
    auto* skip = panel.findChild<QPushButton*>(QStringLiteral("pbSkip"));
    auto* update = panel.findChild<QPushButton*>(QStringLiteral("pbUpdate"));
    QCOMPARE(status->text(), QStringLiteral("Program check updates..."));
    QCOMPARE(bar->maximum(), 60);
    QCOMPARE(bar->value(), 0);
    // Asks isHidden() and not isVisible(): the panel itself is not shown in this test, so
    // isVisible() would be false for each of its children regardless of their state.
    QVERIFY(skip->isHidden());
    QVERIFY(update->isHidden());

    // One tick per second. The bar shows the ticks completed before the current one, so it lags by
    // one: tick 9 shows 8. The Skip button appears with the tenth tick.
    for (int tick = 1; tick <= 9; ++tick) {
        Clock::advance(1000);
        QCOMPARE(panel.tickCount(), tick);
        QCOMPARE(bar->value(), tick - 1);
    }
    QVERIFY(skip->isHidden());
    Clock::advance(1000);
    QCOMPARE(panel.tickCount(), 10);
    QVERIFY(!skip->isHidden());

    // Fifty seconds in one step have to give fifty ticks. At tick 60 the bar shows 59 and the
    // check still counts as running; the time-out comes with tick 61, when the bar no longer
    // moves.
    Clock::advance(50 * 1000);
    QCOMPARE(panel.tickCount(), 60);
    QCOMPARE(bar->value(), 59);
    QCOMPARE(status->text(), QStringLiteral("Program check updates..."));
    QCOMPARE(released.count(), 0);
    Clock::advance(1000);
    QCOMPARE(panel.tickCount(), 61);
    QCOMPARE(status->text(), QStringLiteral("Check finished by timeout"));
    QCOMPARE(bar->value(), 59);
    // The start-up panel releases the program by itself on a time-out, which is the noUpdates
    // signal. The panel opened by the action leaves that to the user.
    QCOMPARE(released.count(), closeWhenNothingFound ? 1 : 0);
    // The time-out happens once.
    Clock::advance(10 * 1000);
    QCOMPARE(panel.tickCount(), 61);
    QCOMPARE(released.count(), closeWhenNothingFound ? 1 : 0);
    QVERIFY(update->isHidden());
}

void TestUpdates::panelWithNothingNewer()
{
    serveOnlyOlderEntries();
    Clock::DrivenScope driven;
    UpdatesCheckDialog panel(true, nullptr);
    QSignalSpy released(&panel, &UpdatesCheckDialog::noUpdates);
    // The panel's loader makes its first check after 2000 milliseconds: at 1999 no request may
    // have gone out, and one millisecond later it has to follow.
    Clock::advance(1999);
    QTest::qWait(100);
    QCOMPARE(m_server->requestsTo(QLatin1String(UpdateStandinService::kInfoPath)).size(), 0);
    Clock::advance(1);
    QVERIFY(released.wait(kNetworkWaitMs));
    QCOMPARE(m_server->requestsTo(QLatin1String(UpdateStandinService::kInfoPath)).size(), 1);
    QCOMPARE(panel.findChild<QLabel*>(QStringLiteral("lbCheckStatus"))->text(),
             QStringLiteral("No available updates"));
    QVERIFY(panel.findChild<QProgressBar*>(QStringLiteral("progressBar"))->isHidden());
    QVERIFY(!panel.findChild<QPushButton*>(QStringLiteral("pbSkip"))->isHidden());
    QVERIFY(panel.findChild<QPushButton*>(QStringLiteral("pbUpdate"))->isHidden());
    // Ticks stopped with the result.
    const int ticks = panel.tickCount();
    Clock::advance(5000);
    QCOMPARE(panel.tickCount(), ticks);
}

void TestUpdates::panelFoundUpdatesOffersSkipAndUpdate()
{
    Clock::DrivenScope driven;
    UpdatesCheckDialog panel(false, nullptr);
    QSignalSpy released(&panel, &UpdatesCheckDialog::noUpdates);
    auto* status = panel.findChild<QLabel*>(QStringLiteral("lbCheckStatus"));
    Clock::advance(2000);
    QTRY_COMPARE_WITH_TIMEOUT(status->text(), QStringLiteral("Updates found"), kNetworkWaitMs);
    QVERIFY(panel.updatesFound());
    auto* skip = panel.findChild<QPushButton*>(QStringLiteral("pbSkip"));
    QVERIFY(!skip->isHidden());
    QVERIFY(!panel.findChild<QPushButton*>(QStringLiteral("pbUpdate"))->isHidden());

    // With updates found, Skip asks first and offers No as default. Answering No keeps the panel
    // as it was; just Yes lets it emit noUpdates, which here means that the user goes on without
    // updating.
    m_prompt.answerButton(QMessageBox::No);
    QTest::mouseClick(skip, Qt::LeftButton);
    QCOMPARE(m_prompt.requests.size(), 1);
    QCOMPARE(m_prompt.last().title, QStringLiteral("Warning"));
    QCOMPARE(m_prompt.last().text, QStringLiteral("We recommend do updates. Continue to skip updates?"));
    QCOMPARE(m_prompt.last().buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(m_prompt.last().defaultButton, QMessageBox::No);
    QCOMPARE(released.count(), 0);

    m_prompt.answerButton(QMessageBox::Yes);
    QTest::mouseClick(skip, Qt::LeftButton);
    QCOMPARE(m_prompt.requests.size(), 2);
    QCOMPARE(released.count(), 1);
}

void TestUpdates::panelSkipWithoutUpdatesAsksNothing()
{
    serveOnlyOlderEntries();
    Clock::DrivenScope driven;
    UpdatesCheckDialog panel(false, nullptr);
    QSignalSpy released(&panel, &UpdatesCheckDialog::noUpdates);
    auto* status = panel.findChild<QLabel*>(QStringLiteral("lbCheckStatus"));
    Clock::advance(2000);
    QTRY_COMPARE_WITH_TIMEOUT(status->text(), QStringLiteral("No available updates"), kNetworkWaitMs);
    // Made with false, the panel does not release by itself when nothing is found. A click on Skip
    // does it, and without the question, since there is nothing to miss.
    QCOMPARE(released.count(), 0);
    QTest::mouseClick(panel.findChild<QPushButton*>(QStringLiteral("pbSkip")), Qt::LeftButton);
    QCOMPARE(released.count(), 1);
    QCOMPARE(m_prompt.requests.size(), 0);
}

void TestUpdates::panelOpensUpdatesDialog()
{
    Clock::DrivenScope driven;
    UpdatesCheckDialog panel(false, nullptr);
    auto* status = panel.findChild<QLabel*>(QStringLiteral("lbCheckStatus"));
    Clock::advance(2000);
    QTRY_COMPARE_WITH_TIMEOUT(status->text(), QStringLiteral("Updates found"), kNetworkWaitMs);

    QString seen;
    bool modal = false;
    QTimer closer;
    closer.setInterval(20);
    // The click below does not return while the updates dialog is open. This timer runs inside the
    // dialog's event loop, notes what it needs and closes it. It is an ordinary QTimer and keeps
    // real time, even with the driven clock, and it has to be started before the click.
    connect(&closer, &QTimer::timeout, this, [&]() {
        auto* dialog = qobject_cast<UpdatesDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        closer.stop();
        seen = dialog->windowTitle();
        modal = dialog->isModal() && dialog->parentWidget() == nullptr;
        dialog->reject();
    });
    closer.start();
    QTest::mouseClick(panel.findChild<QPushButton*>(QStringLiteral("pbUpdate")), Qt::LeftButton);
    closer.stop();
    QCOMPARE(seen, QStringLiteral("Updates"));
    QVERIFY(modal);
    QVERIFY(!QApplication::activeModalWidget());
    // Leaving the dialog without an installation changes nothing in the panel: the updates still
    // count as found and can be opened again.
    QCOMPARE(status->text(), QStringLiteral("Updates found"));
    QVERIFY(!panel.findChild<QPushButton*>(QStringLiteral("pbUpdate"))->isHidden());
}

void TestUpdates::panelStaysFoundAndShowsLateResults()
{
    UpdateServerSettings().setInfoUrl(QUrl(kUnreachableInfoUrl));
    Clock::DrivenScope driven;
    UpdatesCheckDialog panel(false, nullptr);
    auto* status = panel.findChild<QLabel*>(QStringLiteral("lbCheckStatus"));
    // Goes past the 61st tick in one step. The status shows the time-out before a result is put in
    // by hand below.
    Clock::advance(61 * 1000);
    QCOMPARE(status->text(), QStringLiteral("Check finished by timeout"));

    // A result after the time-out is still shown.
    storeCache(infoFile(QJsonArray{entryObject("4.2.0")}));
    // Emitted by hand in place of the loader. The signal carries no entries: the panel reads the
    // cache, so the list has to be stored before the emit.
    emit panel.controller()->softwareUpdatesAvailable();
    QCOMPARE(status->text(), QStringLiteral("Updates found"));
    // Once found, a later result without applicable entries changes nothing.
    storeCache(infoFile(QJsonArray{entryObject("4.1.90")}));
    // The cache now holds just an older entry. Finding updates is final for a panel, so a later
    // check cannot take the offer away while the user is deciding.
    panel.processUpdatesAvailable();
    QCOMPARE(status->text(), QStringLiteral("Updates found"));
    QVERIFY(!panel.findChild<QPushButton*>(QStringLiteral("pbUpdate"))->isHidden());
}

void TestUpdates::panelStopsItsWorker()
{
    auto panel = std::make_unique<UpdatesCheckDialog>(true, nullptr);
    // Weak pointers show whether the objects are really gone. They are taken while the panel
    // lives, as the controller and its threads cannot be reached through it afterwards.
    QPointer<ConnectionThreadsController> controller = panel->controller();
    QVERIFY(controller);
    QTRY_VERIFY(controller->updatesLoader());
    const QList<QPointer<AbstractWorkerThread>> threads = controller->threads();
    QCOMPARE(threads.size(), 1);
    QPointer<AbstractWorkerThread> thread = threads.constFirst();
    QTRY_VERIFY(thread->isRunning());
    // Destroying the panel has to stop and delete the worker thread before it returns. The two
    // checks follow directly, with no event loop in between that could finish a delayed deletion.
    panel.reset();
    QVERIFY(thread.isNull());
    QVERIFY(controller.isNull());
}

// Creates a QApplication, which the widgets need, and runs the private slots. The generated code
// has to be included at the end because the classes with Q_OBJECT are defined in a source file and
// not in a header.
QTEST_MAIN(TestUpdates)
#include "tst_updates.moc"
