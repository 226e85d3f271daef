// The form profile export, import and send folders on a real local database and real
// folders and archives.

#include "abstractsettingsclass.h"
#include "appfolders.h"
#include "appsession.h"
#include "dbformprofilelookup.h"
#include "dbtestsupport.h"
#include "formprofileexchange.h"
#include "formprofilesloader.h"
#include "imagesloader.h"
#include "specialfileloader.h"
#include "testfiles.h"
#include "unziparchive.h"
#include "usercachesettings.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace DbTestSupport;

namespace {

using TestFiles::readFile;

// Writes the file, making its folder first.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    TestFiles::writeFile(path, bytes);
}

// A missing file, broken JSON or an array all end as an empty map, so a caller that expects keys
// fails on the missing value and not on the parsing.
QVariantMap jsonMap(const QString& path)
{
    return QJsonDocument::fromJson(readFile(path)).toVariant().toMap();
}

// Hands out the connection that freshDatabase() registered under this name. It is usable from
// there until cleanup() removes it. Callers use the handle as a temporary and do not store it,
// because removeDatabase() warns while a handle is alive.
QSqlDatabase testDb()
{
    return QSqlDatabase::database(QStringLiteral("profiles-test"));
}

// Stores a profile row of dealer 1001 with plain defaults. The values in extra are inserted last
// and replace a default of the same key: {"options", 1} turns the 0 into 1, while a key without a
// default, such as "imgId", is added as a further column.
void addProfile(qint64 id, const QString& uid, const QString& name, int edited = 0,
                const QVariantMap& extra = QVariantMap())
{
    QVariantMap row{{QStringLiteral("id"), id},       {QStringLiteral("dealerId"), 1001},
                    {QStringLiteral("name"), name},   {QStringLiteral("localUid"), uid},
                    {QStringLiteral("options"), 0},   {QStringLiteral("edited"), edited},
                    {QStringLiteral("objVersion"), 1}};
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        row.insert(it.key(), it.value());
    insertRow(testDb(), QStringLiteral("formProfiles"), row);
}

// Works like addProfile(), with extra laid over the defaults. The title comes from the id, "Item
// 100" for 100. No localUid is stored, which the export test relies on.
void addItem(qint64 id, qint64 profileId, int sortOrder, const QVariantMap& extra)
{
    QVariantMap row{{QStringLiteral("id"), id},
                    {QStringLiteral("profileId"), profileId},
                    {QStringLiteral("sortOrder"), sortOrder},
                    {QStringLiteral("viewStyle"), 0},
                    {QStringLiteral("title"), QStringLiteral("Item %1").arg(id)}};
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        row.insert(it.key(), it.value());
    insertRow(testDb(), QStringLiteral("formProfileItems"), row);
}

// Matches the bare lower-case form in groups of 8-4-4-4-12 hex digits. The anchors at both ends
// refuse the braces that QUuid::toString() adds by default.
const QRegularExpression
    kUuid(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));

// Sorted by name, so a result can be compared with a fixed list. Exported images and "idRefs" have
// no .json ending and stay out of it.
QStringList jsonFiles(const QString& folder)
{
    return QDir(folder).entryList(QStringList{QStringLiteral("*.json")}, QDir::Files, QDir::Name);
}

}  // namespace

class TestMainWindowProfiles : public QObject
{
    Q_OBJECT
private slots:
    // Runs once for the whole class, whereas init() and cleanup() run around each test and each
    // row of a data-driven test. A row therefore finds no profiles or files left by the row before
    // it.
    void initTestCase();
    void init();
    void cleanup();

    void readProfileFile_data();
    void readProfileFile();
    void exportWritesTheTreeOnceWithRefs();
    void exportOfAnIdNotStored();
    void exportRefusesUidsThatAreNoFileNames();
    void exportReportsAnIdRefsFileThatCannotBeWritten();
    void exportThenImportIntoTheSameDatabaseImportsNothing();
    void importIntoAFreshDatabaseRebuildsTheReferences();
    void importPassesOverWhatIsNoProfileFile();
    void importEndsASubProfileCycle();
    void importPassesOverASubProfileFileItCannotTake_data();
    void importPassesOverASubProfileFileItCannotTake();
    void importStoresOneProfilePerUid_data();
    void importStoresOneProfilePerUid();
    void importKeepsNamesFromTheFilesInsideTheirFolders();
    void sendWritesEditedProfilesIntoAPackage();
    void sendWithoutEditedProfiles();
    void sendThatCannotWriteAFileFails();
    void packageNamedByItsDigest();

private:
    // A path inside the folder of the running test. init() replaces m_app, so a path kept from one
    // test would point at a deleted folder in the next.
    QString app(const QString& name) const { return m_app->path() + QLatin1Char('/') + name; }
    // A fresh database and empty folders, as after a first login.
    void freshDatabase();
    // Profile 10 "uid-a" with an image by hash, two items that open 20 "uid-b", one
    // provider item; 20 with an item that opens 30 "uid-c", whose image is known only by
    // its descriptor.
    void storeTree();

    // Holds the folders of the single tests. It is declared before m_app and so destroyed after
    // it, which lets the inner folder go before its parent.
    QTemporaryDir m_dir;
    std::unique_ptr<QTemporaryDir> m_app;
};

void TestMainWindowProfiles::initTestCase()
{
    QVERIFY(m_dir.isValid());
    AbstractSettingsClass::setApplicationName(QStringLiteral("PelmarkDesignerProfilesTest"));
    AbstractSettingsClass::setScope(QSettings::UserScope);
    UserCacheSettings().setLastDealer(QStringLiteral("1001"));
    AppSession session;
    // The same dealer id that addProfile() writes into its rows and that an imported profile is
    // expected to get.
    session.setDealerId(1001);
    AppSession::setCurrentSession(session);
    DbFormProfileLookup::install();
    SpecialFileLoader::install();
}

void TestMainWindowProfiles::init()
{
    // QTemporaryDir replaces the XXXXXX with random characters. The new folder is made before the
    // assignment deletes the previous one, so two tests do not get the same path.
    m_app = std::make_unique<QTemporaryDir>(m_dir.filePath(QStringLiteral("app-XXXXXX")));
    QVERIFY(m_app->isValid());
    // Has to come before freshDatabase(), which clears the "db" folder below app() and then builds
    // the database anew. Set later, the build would not yet see the folder of this test.
    qputenv(AppFolders::kOverrideVariable, QFile::encodeName(m_app->path()));
    freshDatabase();
}

void TestMainWindowProfiles::cleanup()
{
    QSqlDatabase::removeDatabase(QStringLiteral("profiles-test"));
}

void TestMainWindowProfiles::freshDatabase()
{
    {
        // Passing false fetches the connection without opening it. On the first call of a test
        // there is none, and close() on the invalid handle does nothing. No handle may be left
        // after this block, since removeDatabase() complains about a connection still in use.
        QSqlDatabase::database(QStringLiteral("profiles-test"), false).close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("profiles-test"));
    // Follows the closing of the connection, because some platforms refuse to delete an open file.
    // Just the "db" folder goes: exported files and images survive a second call within a test,
    // which the import into a fresh database needs.
    QDir(app(QStringLiteral("db"))).removeRecursively();
    QVERIFY(createReadyDatabase());
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("profiles-test"));
    // The test's own connection opens the file that DbConnector names, so its queries see what the
    // code under test has stored.
    db.setDatabaseName(DbConnector::getDatabasePath());
    QVERIFY(db.open());
}

void TestMainWindowProfiles::storeTree()
{
    // Both images lie in the icons folder under plain file names, while the rows below give them
    // hashes. The export has to find the bytes by file name and write them under the hash.
    writeFile(ImagesLoader::providerIconsDir() + QStringLiteral("a.png"), "image of a");
    writeFile(ImagesLoader::providerIconsDir() + QStringLiteral("item.png"), "image of an item");
    addProfile(10, QStringLiteral("uid-a"), QStringLiteral("Root A"), 0,
               {{QStringLiteral("imageFileName"), QStringLiteral("a.png")},
                {QStringLiteral("imageHash"), QStringLiteral("hash-a")}});
    addProfile(20, QStringLiteral("uid-b"), QStringLiteral("Group B"), 0, {{QStringLiteral("options"), 1}});
    // This profile has neither imageFileName nor imageHash, just the id 900 of the descriptor row
    // stored further down.
    addProfile(30, QStringLiteral("uid-c"), QStringLiteral("Group C"), 0,
               {{QStringLiteral("options"), 1}, {QStringLiteral("imgId"), 900}});
    // Items 100 and 102 both open profile 20, so a walk from 10 reaches 20 twice, and through it
    // 30. The sort orders 0, 1 and 2 put the provider item in the middle, where the tests look for
    // it with at(1).
    addItem(100, 10, 0, {{QStringLiteral("subProfileId"), 20}});
    addItem(101, 10, 1,
            {{QStringLiteral("providerId"), 7},
             {QStringLiteral("imageFileName"), QStringLiteral("item.png")},
             {QStringLiteral("imageHash"), QStringLiteral("hash-item")}});
    addItem(102, 10, 2, {{QStringLiteral("subProfileId"), 20}});
    addItem(200, 20, 0, {{QStringLiteral("subProfileId"), 30}});
    addItem(300, 30, 0, {{QStringLiteral("providerGroupId"), 3}});
    const QString hash = QStringLiteral("0123456789abcdef0123456789abcdef");
    insertRow(testDb(), QStringLiteral("fileDescriptors"),
              {{QStringLiteral("id"), 900},
               {QStringLiteral("dealerId"), 1001},
               {QStringLiteral("name"), QStringLiteral("c.png")},
               {QStringLiteral("kindId"), 1},
               {QStringLiteral("dataHash"), hash}});
    // The file behind a descriptor is named by its hash, an underscore and its name, here
    // "0123456789abcdef0123456789abcdef_c.png". The hash therefore has to be the same one that the
    // row above stores as dataHash.
    writeFile(SpecialFileLoader::formProfileIconsDir() + hash + QStringLiteral("_c.png"), "image of c");
}

void TestMainWindowProfiles::readProfileFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("uid");
    QTest::newRow("object") << QByteArray(R"({"name":"P","localUid":"u-1","items":[{"title":"t"}]})") << true
                            << "P"
                            << "u-1";
    // The byte 0xff cannot occur in UTF-8. The file is still taken, with U+FFFD in place of that
    // byte.
    QTest::newRow("stray byte") << QByteArray("{\"name\":\"P\xff\"}") << true << QStringLiteral("P\uFFFD")
                                << "";
    QTest::newRow("lone high surrogate") << QByteArray(R"({"name":"A\ud800b","localUid":"u\udc00"})") << true
                                         << QStringLiteral("A\uFFFDb") << QStringLiteral("u\uFFFD");
    // The counterpart to the row above: a complete pair must survive. 0xD83D and 0xDE00 give
    // 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600.
    QTest::newRow("surrogate pair") << QByteArray(R"({"name":"A\ud83d\ude00b"})") << true
                                    << QStringLiteral("A\U0001F600b") << "";
    // Valid JSON, but a profile has to be an object, so this is refused like the unparsable rows
    // after it.
    QTest::newRow("array") << QByteArray("[1,2]") << false << ""
                           << "";
    QTest::newRow("garbage") << QByteArray("not json") << false << ""
                             << "";
    QTest::newRow("empty") << QByteArray() << false << ""
                           << "";
    QTest::newRow("cut") << QByteArray(R"({"name":"P")") << false << ""
                         << "";
}

void TestMainWindowProfiles::readProfileFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, ok);
    QFETCH(QString, name);
    QFETCH(QString, uid);
    ProviderFormProfile profile;
    // A name set beforehand shows that a refused file does not leave old values in the profile:
    // the rows with ok = false expect an empty name.
    profile.setName(QStringLiteral("before"));
    QString error;
    QCOMPARE(FormProfileExchange::readProfileFile(bytes, profile, &error), ok);
    QCOMPARE(profile.name(), name);
    QCOMPARE(profile.localUid(), uid);
    // The reader fills tempId and localUid with the same value from the file's "localUid"; without
    // that key both stay empty.
    QCOMPARE(profile.tempId(), uid);
    // The error text is empty exactly when the read succeeded.
    QCOMPARE(error.isEmpty(), ok);
}

void TestMainWindowProfiles::exportWritesTheTreeOnceWithRefs()
{
    storeTree();
    const QString folder = app(QStringLiteral("export"));
    QDir().mkpath(folder);
    FormProfileExchange exchange;
    QVERIFY(exchange.exportWithRefs(10, folder));
    QCOMPARE(exchange.failures(), 0);

    // Profile 20 is linked by two items but has one file. 30 is two steps away from the exported
    // profile, so its file shows that the export follows links of links.
    QCOMPARE(jsonFiles(folder), (QStringList{"uid-a.json", "uid-b.json", "uid-c.json"}));
    // Images are written under their bare hash, without the extension of the source file. The
    // import looks them up by that name.
    QCOMPARE(readFile(folder + QStringLiteral("/hash-a")), QByteArray("image of a"));
    QCOMPARE(readFile(folder + QStringLiteral("/hash-item")), QByteArray("image of an item"));
    QCOMPARE(readFile(folder + QStringLiteral("/0123456789abcdef0123456789abcdef")),
             QByteArray("image of c"));

    const QVariantMap refs = jsonMap(folder + QStringLiteral("/idRefs"));
    // The keys are the database ids as text, one for each exported profile, and the values are
    // uuids made for them. QVariantMap keeps its keys sorted, so the list can be compared
    // directly.
    QCOMPARE(refs.keys(), (QStringList{"10", "20", "30"}));
    for (const QVariant& value : refs)
        QVERIFY2(kUuid.match(value.toString()).hasMatch(), qPrintable(value.toString()));

    const QVariantMap a = jsonMap(folder + QStringLiteral("/uid-a.json"));
    // The id means nothing in another database, so it is left out and the localUid identifies the
    // profile.
    QVERIFY(a.value(QStringLiteral("id")).isNull());
    QCOMPARE(a.value(QStringLiteral("localUid")).toString(), QStringLiteral("uid-a"));
    QCOMPARE(a.value(QStringLiteral("name")).toString(), QStringLiteral("Root A"));
    QCOMPARE(a.value(QStringLiteral("img")).toMap().value(QStringLiteral("dataHash")).toString(),
             QStringLiteral("hash-a"));
    const QVariantList items = a.value(QStringLiteral("items")).toList();
    QCOMPARE(items.size(), 3);
    // The two items that open profile 20. Their link is written as the uid "uid-b" in place of the
    // id 20, so that an import can tie it to whatever id the profile gets there.
    for (int i : {0, 2}) {
        const QVariantMap item = items.at(i).toMap();
        QVERIFY(item.value(QStringLiteral("subProfileId")).isNull());
        QCOMPARE(item.value(QStringLiteral("subProfileLocalUid")).toString(), QStringLiteral("uid-b"));
        QVERIFY(item.value(QStringLiteral("id")).isNull());
        // The stored items have no localUid, yet the exported ones carry one in uuid form.
        QVERIFY(kUuid.match(item.value(QStringLiteral("localUid")).toString()).hasMatch());
    }
    QCOMPARE(items.at(1).toMap().value(QStringLiteral("providerId")).toLongLong(), 7);

    // The image known by its descriptor is named by the descriptor's hash.
    const QVariantMap c = jsonMap(folder + QStringLiteral("/uid-c.json"));
    QCOMPARE(c.value(QStringLiteral("img")).toMap().value(QStringLiteral("dataHash")).toString(),
             QStringLiteral("0123456789abcdef0123456789abcdef"));
}

void TestMainWindowProfiles::exportOfAnIdNotStored()
{
    const QString folder = app(QStringLiteral("export"));
    QDir().mkpath(folder);
    FormProfileExchange exchange;
    // An id without a stored profile is not an error: the export succeeds, writes no profile file,
    // and the references read back empty.
    QVERIFY(exchange.exportWithRefs(4242, folder));
    QVERIFY(jsonFiles(folder).isEmpty());
    QCOMPARE(jsonMap(folder + QStringLiteral("/idRefs")), QVariantMap());
}

void TestMainWindowProfiles::exportRefusesUidsThatAreNoFileNames()
{
    // The uid becomes the file name. From export/inner this one would lead two levels up, to
    // outside.json directly in the app folder, which is why the target folder is nested and why
    // two places are checked below.
    addProfile(10, QStringLiteral("../../outside"), QStringLiteral("Evil"));
    addProfile(11, QString(), QStringLiteral("No uid"));
    const QString folder = app(QStringLiteral("export/inner"));
    QDir().mkpath(folder);
    for (qint64 id : {10, 11}) {
        // A new object for each id, so that failures() starts at 0 and the expected 1 belongs to
        // this profile alone.
        FormProfileExchange exchange;
        QVERIFY(!exchange.exportWithRefs(id, folder));
        QCOMPARE(exchange.failures(), 1);
        // The failure concerns the profile file. The references file is reported separately, so a
        // caller can tell the two cases apart.
        QVERIFY(!exchange.idRefsFailed());
        QVERIFY(!exchange.errorString().isEmpty());
    }
    QVERIFY(!QFile::exists(app(QStringLiteral("outside.json"))));
    QVERIFY(!QFile::exists(app(QStringLiteral("export/outside.json"))));
    QVERIFY(jsonFiles(folder).isEmpty());
}

void TestMainWindowProfiles::exportReportsAnIdRefsFileThatCannotBeWritten()
{
    storeTree();
    const QString folder = app(QStringLiteral("export"));
    // A folder that already has the name "idRefs" makes writing a file of that name fail on every
    // platform, without touching permissions. mkpath() creates the export folder along with it.
    QDir().mkpath(folder + QStringLiteral("/idRefs"));
    FormProfileExchange exchange;
    QVERIFY(!exchange.exportWithRefs(10, folder));
    QVERIFY(exchange.idRefsFailed());
    QCOMPARE(exchange.failures(), 1);
    // The profile files stay.
    QCOMPARE(jsonFiles(folder).size(), 3);
}

void TestMainWindowProfiles::exportThenImportIntoTheSameDatabaseImportsNothing()
{
    storeTree();
    const QString folder = app(QStringLiteral("export"));
    QDir().mkpath(folder);
    QVERIFY(FormProfileExchange().exportWithRefs(10, folder));
    // Another object than the one that exported, so its counters cover the import alone. Uids that
    // are already stored are passed over silently, counted neither as imported nor as failures.
    FormProfileExchange exchange;
    exchange.importFromDir(folder);
    QCOMPARE(exchange.imported(), 0);
    QCOMPARE(exchange.failures(), 0);
    QCOMPARE(scalar(testDb(), QStringLiteral("select count(*) from formProfiles")).toInt(), 3);
}

void TestMainWindowProfiles::importIntoAFreshDatabaseRebuildsTheReferences()
{
    storeTree();
    const QString folder = app(QStringLiteral("export"));
    QDir().mkpath(folder);
    QVERIFY(FormProfileExchange().exportWithRefs(10, folder));

    // The order matters: the export needs the old database, and after this line and the removal of
    // the icons folder the profiles and images can come from the export folder alone.
    freshDatabase();
    QDir(ImagesLoader::providerIconsDir()).removeRecursively();
    // A stored profile of the new database, so that new ids follow it.
    addProfile(5000, QStringLiteral("other"), QStringLiteral("Other"));
    FormProfileExchange exchange;
    exchange.importFromDir(folder);
    QCOMPARE(exchange.failures(), 0);
    QCOMPARE(exchange.imported(), 3);

    FormProfilesLoader loader(nullptr);
    QVERIFY(loader.loadProfiles(false));
    const ProviderFormProfile a = loader.getProfileByLocalUid(QStringLiteral("uid-a"));
    const ProviderFormProfile b = loader.getProfileByLocalUid(QStringLiteral("uid-b"));
    const ProviderFormProfile c = loader.getProfileByLocalUid(QStringLiteral("uid-c"));
    // The new ids follow the stored 5000. Had the ids 10, 20 and 30 been carried over from the
    // files, they would fall below it.
    QVERIFY(a.id() > 5000 && b.id() > 5000 && c.id() > 5000);
    QVERIFY(a.id() != 10 && b.id() != 20);
    // Sub-profiles are stored first.
    QVERIFY(c.id() < b.id() && b.id() < a.id());
    QCOMPARE(a.tempId(), QStringLiteral("uid-a"));
    // An imported profile is marked as edited, the value that makes prepareSend() pick a profile
    // up.
    QCOMPARE(a.edited(), 1);
    QCOMPARE(a.name(), QStringLiteral("Root A"));
    // The image takes its hash as its file name, since the export folder knows it by that name;
    // the former "a.png" is gone.
    QCOMPARE(a.imageFileName(), QStringLiteral("hash-a"));
    QCOMPARE(a.items().size(), 3);
    // Both items that opened profile 20 now hold the one new id of "uid-b", so the sub-profile was
    // stored once and the link resolved twice.
    QCOMPARE(a.items().at(0).subProfileId(), b.id());
    QCOMPARE(a.items().at(2).subProfileId(), b.id());
    QCOMPARE(a.items().at(1).providerId(), qint64(7));
    QCOMPARE(b.items().at(0).subProfileId(), c.id());
    QCOMPARE(readFile(ImagesLoader::providerIconsDir() + QStringLiteral("hash-a")), QByteArray("image of a"));
    QCOMPARE(readFile(ImagesLoader::providerIconsDir() + QStringLiteral("hash-item")),
             QByteArray("image of an item"));
    // An imported profile belongs to the current dealer.
    QCOMPARE(scalar(testDb(), QStringLiteral("select dealerId from formProfiles where id = %1").arg(a.id()))
                 .toLongLong(),
             qint64(1001));
}

void TestMainWindowProfiles::importPassesOverWhatIsNoProfileFile()
{
    const QString folder = app(QStringLiteral("import"));
    // A name with a second dot is passed over without being counted as a failure, although its
    // content is a valid profile. The same goes for "idRefs", which has no .json ending.
    writeFile(folder + QStringLiteral("/a.b.json"), R"({"name":"two dots","localUid":"a"})");
    writeFile(folder + QStringLiteral("/idRefs"), R"({"1":"x"})");
    writeFile(folder + QStringLiteral("/list.json"), "[1,2,3]");
    writeFile(folder + QStringLiteral("/broken.json"), "{\"name\":");
    writeFile(folder + QStringLiteral("/good.json"), R"({"name":"Good","localUid":"good","items":[]})");
    FormProfileExchange exchange;
    exchange.importFromDir(folder);
    QCOMPARE(exchange.imported(), 1);
    // The two files that are not profile objects are counted.
    QCOMPARE(exchange.failures(), 2);
    // rows() joins the columns with a bar. The file has no tempId, and the uid fills that column
    // too.
    QCOMPARE(rows(testDb(), QStringLiteral("select name, tempId, localUid from formProfiles")),
             QStringLiteral("Good|good|good"));
}

void TestMainWindowProfiles::importEndsASubProfileCycle()
{
    const QString folder = app(QStringLiteral("import"));
    // p and q open each other. Importing p asks for q first, and q asks for p, which is still
    // under way and has no id yet. So q is stored without its link and p then gets q's id.
    writeFile(folder + QStringLiteral("/p.json"),
              R"({"name":"P","localUid":"p","items":[{"subProfileLocalUid":"q","sortOrder":0}]})");
    writeFile(folder + QStringLiteral("/q.json"),
              R"({"name":"Q","localUid":"q","items":[{"subProfileLocalUid":"p","sortOrder":0}]})");
    // The shortest cycle, a profile that opens itself. It must end as well and counts as the third
    // import.
    writeFile(folder + QStringLiteral("/self.json"),
              R"({"name":"S","localUid":"self","items":[{"subProfileLocalUid":"self","sortOrder":0}]})");
    FormProfileExchange exchange;
    exchange.importFromDir(folder);
    QCOMPARE(exchange.imported(), 3);
    FormProfilesLoader loader(nullptr);
    QVERIFY(loader.loadProfiles(false));
    const ProviderFormProfile p = loader.getProfileByLocalUid(QStringLiteral("p"));
    const ProviderFormProfile q = loader.getProfileByLocalUid(QStringLiteral("q"));
    QVERIFY(p.id() > 0 && q.id() > 0);
    QCOMPARE(p.items().at(0).subProfileId(), q.id());
    // 0 stands for an item that opens no sub-profile.
    QCOMPARE(q.items().at(0).subProfileId(), qint64(0));
}

void TestMainWindowProfiles::importPassesOverASubProfileFileItCannotTake_data()
{
    QTest::addColumn<QString>("subFile");
    QTest::addColumn<int>("failures");
    QTest::addColumn<QString>("reason");
    // Missing and unreadable files are passed over with a line; a file above the size
    // limit is a failure. Either way the linking profile is stored without the link.
    QTest::newRow("missing") << "missing" << 0 << "";
    // The path exists, so a test for existence would pass, but it cannot be read as a file.
    QTest::newRow("a folder") << "folder" << 0 << "";
    QTest::newRow("too large") << "large" << 1 << "too large";
}

void TestMainWindowProfiles::importPassesOverASubProfileFileItCannotTake()
{
    QFETCH(QString, subFile);
    QFETCH(int, failures);
    QFETCH(QString, reason);
    const QString folder = app(QStringLiteral("import"));
    writeFile(folder + QStringLiteral("/p.json"),
              R"({"name":"P","localUid":"p","items":[{"subProfileLocalUid":"sub","sortOrder":0}]})");
    const QString subPath = folder + QStringLiteral("/sub.json");
    if (subFile == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(subPath));
    } else if (subFile == QLatin1String("large")) {
        QFile large(subPath);
        QVERIFY(large.open(QIODevice::WriteOnly));
        // resize() gives the file its length without the test having to write the content: 16 *
        // 1024 * 1024 + 1 = 16777217 bytes, one byte more than 16 MiB.
        QVERIFY(large.resize(16 * 1024 * 1024 + 1));
    }
    // Has to be set up before the import writes its warning. QtTest fails the test if the
    // announced message does not come, so this also proves that the file was not dropped silently.
    if (failures == 0)
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("passed over: it cannot be read")));

    FormProfileExchange exchange;
    exchange.importFromDir(folder);

    QCOMPARE(exchange.failures(), failures);
    // The empty reason of the first two rows is contained in any text, so this line matters for
    // the file that is too large.
    QVERIFY(exchange.errorString().contains(reason));
    QCOMPARE(exchange.imported(), 1);
    FormProfilesLoader loader(nullptr);
    QVERIFY(loader.loadProfiles(false));
    const ProviderFormProfile p = loader.getProfileByLocalUid(QStringLiteral("p"));
    QVERIFY(p.id() > 0);
    // The item itself is kept and just its link is 0, so a lost sub-profile does not shift the
    // other items.
    QCOMPARE(p.items().size(), 1);
    QCOMPARE(p.items().at(0).subProfileId(), qint64(0));
    QCOMPARE(scalar(testDb(), QStringLiteral("select count(*) from formProfiles")).toInt(), 1);
}

void TestMainWindowProfiles::importStoresOneProfilePerUid_data()
{
    // File names and contents alternate, name first.
    QTest::addColumn<QStringList>("files");
    // One entry for each profile, sorted by name: name, localUid and the names of the profiles its
    // items open, joined with bars, and the entries joined with semicolons. "A|a|Sub" is profile A
    // with a link to Sub; NULL means no link to a stored profile.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("imported");
    // The file name that the error text must contain. Empty means that no failure is expected.
    QTest::addColumn<QString>("refused");

    // "sub.json" holds another uid and "nouid.json" none: each is reached first as a
    // sub-profile, then by the folder listing.
    QTest::newRow("uid that is not the file name, and none")
        << QStringList{"a.json",
                       R"({"name":"A","localUid":"a","items":[{"subProfileLocalUid":"sub","sortOrder":0}]})",
                       "b.json",
                       R"({"name":"B","localUid":"b","items":[{"subProfileLocalUid":"nouid","sortOrder":0}]})",
                       "nouid.json",
                       R"({"name":"No uid","items":[]})",
                       "sub.json",
                       R"({"name":"Sub","localUid":"inner","items":[]})"}
        << "A|a|Sub;B|b|No uid;No uid|nouid|NULL;Sub|inner|NULL" << 4 << QString();
    // Two files with one uid: the first reached is stored, the other refused with a line;
    // the link to either opens the stored one.
    QTest::newRow("two files with one uid")
        << QStringList{"c.json",
                       R"({"name":"C","localUid":"c","items":[{"subProfileLocalUid":"x2","sortOrder":0}]})",
                       "x1.json",
                       R"({"name":"First","localUid":"same","items":[]})",
                       "x2.json",
                       R"({"name":"Second","localUid":"same","items":[]})",
                       "y.json",
                       R"({"name":"Y","localUid":"y","items":[{"subProfileLocalUid":"x1","sortOrder":0}]})"}
        << "C|c|Second;Second|same|NULL;Y|y|Second" << 3 << "x1.json";
}

void TestMainWindowProfiles::importStoresOneProfilePerUid()
{
    QFETCH(QStringList, files);
    QFETCH(QString, stored);
    QFETCH(int, imported);
    QFETCH(QString, refused);
    const QString folder = app(QStringLiteral("import"));
    // Takes the list in pairs; the bound i + 1 keeps at(i + 1) in range even if a row lacks its
    // last content.
    for (int i = 0; i + 1 < files.size(); i += 2)
        writeFile(folder + QLatin1Char('/') + files.at(i), files.at(i + 1).toUtf8());
    FormProfileExchange exchange;
    exchange.importFromDir(folder);
    QCOMPARE(exchange.imported(), imported);
    QCOMPARE(exchange.failures(), refused.isEmpty() ? 0 : 1);
    if (!refused.isEmpty())
        QVERIFY2(exchange.errorString().contains(refused), qPrintable(exchange.errorString()));
    // The inner join drops items whose subProfileId matches no profile, and group_concat() over no
    // rows gives NULL, so a lost link is visible in the result. Sorting by name makes the text
    // independent of the order in which the profiles were stored.
    QCOMPARE(
        rows(testDb(),
             QStringLiteral("select p.name, p.localUid, (select group_concat(s.name) from formProfileItems i "
                            "join formProfiles s on s.id = i.subProfileId where i.profileId = p.id) "
                            "from formProfiles p order by p.name")),
        stored);
    // One profile per uid, so that each exports to a file of its own.
    QCOMPARE(scalar(testDb(), QStringLiteral("select count(distinct localUid) = count(*) from formProfiles"))
                 .toInt(),
             1);
}

void TestMainWindowProfiles::importKeepsNamesFromTheFilesInsideTheirFolders()
{
    const QString folder = app(QStringLiteral("deep/import"));
    // Both files really exist outside the import folder and can be read. If a name from p.json
    // were followed out of the folder, it would find them and the checks below would fail.
    writeFile(app(QStringLiteral("deep/evil.json")), R"({"name":"Outside","localUid":"evil"})");
    writeFile(app(QStringLiteral("deep/secret")), "secret bytes");
    // Seen from deep/import, "../evil" leads to deep/evil.json and "../secret" to deep/secret. The
    // item's "../../deep/secret" reaches the same file by a longer way, so a check for a single
    // leading step would not be enough.
    writeFile(folder + QStringLiteral("/p.json"),
              R"({"name":"P","localUid":"p","img":{"name":"x","dataHash":"../secret"},)"
              R"("items":[{"subProfileLocalUid":"../evil","sortOrder":0,)"
              R"("img":{"name":"y","dataHash":"../../deep/secret"}}]})");
    FormProfileExchange exchange;
    exchange.importFromDir(folder);
    QCOMPARE(exchange.imported(), 1);
    FormProfilesLoader loader(nullptr);
    QVERIFY(loader.loadProfiles(false));
    QCOMPARE(loader.profilesCount(), 1);
    const ProviderFormProfile p = loader.getProfileByLocalUid(QStringLiteral("p"));
    // The hash is dropped altogether, not shortened to its last part "secret". The profile is
    // still imported, without image and link.
    QVERIFY(p.imageHash().isEmpty());
    QVERIFY(p.imageFileName().isEmpty());
    QCOMPARE(p.items().size(), 1);
    QVERIFY(p.items().at(0).imageHash().isEmpty());
    QCOMPARE(p.items().at(0).subProfileId(), qint64(0));
    QVERIFY(QDir(ImagesLoader::providerIconsDir()).entryList(QDir::Files).isEmpty());
    QVERIFY(!QFile::exists(app(QStringLiteral("secret"))));
}

void TestMainWindowProfiles::sendWritesEditedProfilesIntoAPackage()
{
    writeFile(ImagesLoader::providerIconsDir() + QStringLiteral("a.png"), "image of a");
    writeFile(ImagesLoader::providerIconsDir() + QStringLiteral("b.png"), "image of b");
    // Without a tempId the profile is staged under its id, as 10.json.
    addProfile(10, QStringLiteral("server-a"), QStringLiteral("Edited server profile"), 1,
               {{QStringLiteral("imageFileName"), QStringLiteral("a.png")},
                {QStringLiteral("imageHash"), QStringLiteral("same-hash")}});
    // With a tempId the profile is staged under that name, as local-b.json. Its image shares the
    // hash of profile 10 but has other bytes, which shows below whose image is kept.
    addProfile(20, QStringLiteral("local-b"), QStringLiteral("Edited local profile"), 1,
               {{QStringLiteral("tempId"), QStringLiteral("local-b")},
                {QStringLiteral("imageFileName"), QStringLiteral("b.png")},
                {QStringLiteral("imageHash"), QStringLiteral("same-hash")}});
    addProfile(30, QStringLiteral("untouched"), QStringLiteral("Not edited"), 0);
    addItem(100, 20, 0,
            {{QStringLiteral("providerId"), 7},
             {QStringLiteral("imageFileName"), QStringLiteral("a.png")},
             {QStringLiteral("imageHash"), QStringLiteral("item-hash")}});
    const QString folder = app(QStringLiteral("sendFiles"));
    // A leftover of an earlier send. It must be gone from the listing below, or it would travel
    // along in the new package.
    writeFile(folder + QStringLiteral("/stale.json"), "{}");

    FormProfileExchange exchange;
    QString zipPath;
    QCOMPARE(exchange.prepareSend(folder, &zipPath), FormProfileExchange::SendResult::Ready);
    QCOMPARE(zipPath, folder + QStringLiteral("/send.zip"));
    const QStringList staged = QDir(folder).entryList(QDir::Files, QDir::Name);
    // Two profiles, two images and the package. There is one "same-hash" for both profiles, and
    // profile 30, which is not edited, has no file.
    QCOMPARE(staged, (QStringList{"10.json", "item-hash", "local-b.json", "same-hash", "send.zip"}));

    const QVariantMap a = jsonMap(folder + QStringLiteral("/10.json"));
    // The id and the localUid exclude each other: 10.json carries the id and no uid, local-b.json
    // the uid and no id.
    QCOMPARE(a.value(QStringLiteral("id")).toLongLong(), qint64(10));
    QVERIFY(a.value(QStringLiteral("localUid")).isNull());
    const QVariantMap b = jsonMap(folder + QStringLiteral("/local-b.json"));
    QVERIFY(b.value(QStringLiteral("id")).isNull());
    QCOMPARE(b.value(QStringLiteral("localUid")).toString(), QStringLiteral("local-b"));
    // The first image of a hash is kept.
    QCOMPARE(readFile(folder + QStringLiteral("/same-hash")), QByteArray("image of a"));

    const QString unpacked = app(QStringLiteral("unpacked"));
    UnZip unzip;
    QCOMPARE(unzip.openArchive(zipPath), UnZip::Ok);
    QCOMPARE(unzip.extractAll(unpacked), UnZip::Ok);
    // The package holds the staged files side by side without a folder around them, and does not
    // contain itself.
    QCOMPARE(QDir(unpacked).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name),
             (QStringList{"10.json", "item-hash", "local-b.json", "same-hash"}));
}

void TestMainWindowProfiles::sendWithoutEditedProfiles()
{
    addProfile(10, QStringLiteral("a"), QStringLiteral("A"), 0);
    // An edited value of 2 does not count as edited for sending, no more than 0 does.
    addProfile(11, QStringLiteral("b"), QStringLiteral("B"), 2);
    FormProfileExchange exchange;
    // A value set beforehand shows that the path is cleared when there is nothing to send, so a
    // caller cannot pick up an old one.
    QString zipPath = QStringLiteral("before");
    QCOMPARE(exchange.prepareSend(app(QStringLiteral("sendFiles")), &zipPath),
             FormProfileExchange::SendResult::NothingEdited);
    QVERIFY(zipPath.isEmpty());
    QVERIFY(!QFile::exists(app(QStringLiteral("sendFiles/send.zip"))));
}

void TestMainWindowProfiles::sendThatCannotWriteAFileFails()
{
    // The tempId serves as the file name. From sendFiles, "../a" would write a.json into the app
    // folder, one level up, so the file is refused and with it the whole send: no path and no
    // package.
    addProfile(10, QStringLiteral("a"), QStringLiteral("A"), 1,
               {{QStringLiteral("tempId"), QStringLiteral("../a")}});
    FormProfileExchange exchange;
    QString zipPath;
    QCOMPARE(exchange.prepareSend(app(QStringLiteral("sendFiles")), &zipPath),
             FormProfileExchange::SendResult::Failed);
    QVERIFY(!exchange.errorString().isEmpty());
    QVERIFY(zipPath.isEmpty());
    QVERIFY(!QFile::exists(app(QStringLiteral("a.json"))));
    QVERIFY(!QFile::exists(app(QStringLiteral("sendFiles/send.zip"))));
}

void TestMainWindowProfiles::packageNamedByItsDigest()
{
    const QString folder = app(QStringLiteral("sendBuild"));
    const QByteArray bytes("package bytes");
    const QString digest
        = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
    writeFile(folder + QStringLiteral("/temp.zip"), bytes);
    QString error;
    // The file is renamed within its folder to the digest alone, without an extension, and the
    // digest is returned. In hex an MD5 digest has 32 lower-case characters.
    QCOMPARE(FormProfileExchange::nameByDigest(folder + QStringLiteral("/temp.zip"), &error), digest);
    QCOMPARE(readFile(folder + QLatin1Char('/') + digest), bytes);
    QVERIFY(!QFile::exists(folder + QStringLiteral("/temp.zip")));

    // An empty package has no digest; a package that cannot take its name stays.
    writeFile(folder + QStringLiteral("/empty.zip"), QByteArray());
    QVERIFY(FormProfileExchange::nameByDigest(folder + QStringLiteral("/empty.zip"), &error).isEmpty());
    QVERIFY(!error.isEmpty());
    QVERIFY(FormProfileExchange::nameByDigest(folder + QStringLiteral("/missing.zip"), &error).isEmpty());
    const QByteArray other("other bytes");
    const QString otherDigest
        = QString::fromLatin1(QCryptographicHash::hash(other, QCryptographicHash::Md5).toHex());
    // Writing a file below the digest's name makes that name a folder with something in it, so the
    // rename of other.zip cannot replace it and has to fail.
    writeFile(folder + QLatin1Char('/') + otherDigest + QStringLiteral("/occupied"), "x");
    writeFile(folder + QStringLiteral("/other.zip"), other);
    // The text still holds the message of an earlier call. Without clearing it, the check below
    // would pass even if this call reported nothing.
    error.clear();
    QVERIFY(FormProfileExchange::nameByDigest(folder + QStringLiteral("/other.zip"), &error).isEmpty());
    QVERIFY(!error.isEmpty());
    // After a failed rename the package keeps its old name and its bytes, so nothing is lost and
    // the step can be repeated.
    QCOMPARE(readFile(folder + QStringLiteral("/other.zip")), other);
}

QTEST_MAIN(TestMainWindowProfiles)
#include "test_mainwindow_profiles.moc"
