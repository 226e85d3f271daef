// The stores and loaders of the local database on a real file, the box file loader, and
// the map and JSON forms of form profiles with their id translation.
#include "abstractsettingsclass.h"
#include "appfolders.h"
#include "appsession.h"
#include "boxfiledescriptor.h"
#include "dbconnector.h"
#include "dbformprofilelookup.h"
#include "dbinitializer.h"
#include "filedescriptorscontroller.h"
#include "formprofilesloader.h"
#include "objversioncontroller.h"
#include "providersloader.h"
#include "specialfileloader.h"
#include "usercachesettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopedPointer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>

#include <sys/stat.h>

#include "dbtestsupport.h"

namespace {

using namespace DbTestSupport;

// Sets the three item fields that the store tests compare and leaves the others at their defaults.
// An id of 0 or below stands for an item without a number, which the store numbers when it writes
// the item.
ProviderFormProfileItem makeItem(qint64 id, const QString& title, int sortOrder)
{
    ProviderFormProfileItem item;
    item.setId(id);
    item.setTitle(title);
    item.setSortOrder(sortOrder);
    return item;
}

// Kind 1 is the default because SpecialFileLoader gives a path to it, while otherKindHasNoFile
// passes 2 to be refused. Hash and name together form the file name, so both are needed wherever a
// file is expected. The id stays unset and must be given before the descriptor is saved in the
// database.
BoxFileDescriptor icon(const QString& hash, const QString& name, qint64 kind = 1)
{
    BoxFileDescriptor descriptor;
    descriptor.setKindId(kind);
    descriptor.setDataHash(hash);
    descriptor.setName(name);
    return descriptor;
}

// A file that cannot be opened reads as a marker text that differs from every expected content, so
// a missing file fails a comparison instead of passing for an empty one.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return file.readAll();
}

// The severity and source place of one logged message, without its text. Function and file are
// copied into strings because the pointers in the log context need not outlive the call of the
// handler.
struct LoggedLine
{
    QtMsgType type;
    QString function;
    QString file;
};

// A Qt message handler is a plain function with no object behind it, so its records have to go to
// a global. Tests clear the list just before they install the handler, which makes first() the
// earliest failure of that test and not one left by a previous row.
QList<LoggedLine> g_logged;

// Keeps warnings and critical messages and drops the rest, so debug output cannot take the first
// place in g_logged. While it is installed nothing is printed, and the tests put the previous
// handler back afterwards.
void recordMessage(QtMsgType type, const QMessageLogContext& context, const QString&)
{
    if (type == QtWarningMsg || type == QtCriticalMsg)
        g_logged.append({type, QString::fromLatin1(context.function), QString::fromLatin1(context.file)});
}

}  // namespace

// Runs the stores against a database that is created afresh for every test and data row. A store
// test typically fills tables with SQL through its own DbConnector, calls the store and reads the
// tables back with SQL, so writing and reading are checked apart from each other. The connectors
// of a thread share one connection, which is why a table altered through the test's connector is
// altered for the store as well.
class TestDbStores : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs init before and cleanup after each test function and data row, and it runs
    // cleanup after a failed test too. State shared between tests therefore has to be undone in
    // cleanup and not at the end of a test, which a failing QVERIFY may leave early.
    void initTestCase();
    void init();
    void cleanup();

    // File descriptor store.
    void descriptorNotFound();
    void descriptorsByKindEmptyTable();
    void descriptorReplaced();
    void descriptorMapForm_data();
    void descriptorMapForm();
    void descriptorByNameWithQuote();
    void descriptorStoreWithoutConnector();
    void descriptorSaveInsideCallersTransaction();
    void descriptorStoreOwnConnectorIsReadOnly();

    // Box file loader.
    void iconPath();
    void unsafeNamesHaveNoPath_data();
    void unsafeNamesHaveNoPath();
    void otherKindHasNoFile();
    void saveAndLoadIcon();
    void loadMissingFile();
    void positionedSaveKeepsTheRest();
    void iconFilesNotWritableByOthers();
    void saveThatCannotOpen();
    void installedLoader();

    // Form profile store.
    void createRootAndGroup();
    void createProfileIds();
    void saveProfileWrites();
    void saveProfileFailureKeepsStoredProfile();
    void failedCommitKeepsStoredProfiles_data();
    void failedCommitKeepsStoredProfiles();
    void loadWithAndWithoutRemoved();
    void cacheLookUps();
    void failedLoadKeepsCache();
    void largeIdsRoundTrip();
    void writesInsideCallersTransaction();

    // Provider loader.
    void providerConditions();
    void providerRowValues();
    void parameterTree();
    void parameterValues_data();
    void parameterValues();
    void providerCaches();
    void providersByIds();
    void resetVersions();
    void failureLogPlaces_data();
    void failureLogPlaces();

    // Map and JSON forms.
    void itemUploadForm();
    void itemIdAndImage();
    void itemSubProfileTranslation();
    void itemExportForm();
    void profileForms();
    void readingMaps();
    void exportJsonRoundTrip();
    void largeIntegersInJson_data();
    void largeIntegersInJson();
    void jsonLayoutOfSmallNumbers();

private:
    // Holds the database folder and the icon folder that init() removes. The directory itself is
    // deleted from disk with this object, after the last test.
    QTemporaryDir m_appDir;
};

void TestDbStores::initTestCase()
{
    QVERIFY(m_appDir.isValid());
    // This has to come before anything asks for an application folder. Otherwise database and
    // icons would land outside m_appDir, where init() does not clear them and iconPath does not
    // expect them.
    qputenv(AppFolders::kOverrideVariable, m_appDir.path().toUtf8());
    AbstractSettingsClass::setApplicationName(QStringLiteral("PelmarkDesignerStoresTest"));
    AbstractSettingsClass::setScope(QSettings::UserScope);
    // The same dealer number goes into the settings and into the session. The tests that create
    // profiles expect 1001 in the new rows even though the profile they pass carries no dealer of
    // its own.
    UserCacheSettings().setLastDealer(QStringLiteral("1001"));
    AppSession session;
    session.setDealerId(1001);
    AppSession::setCurrentSession(session);
    // Items build their maps without being handed a store, yet itemSubProfileTranslation and
    // itemExportForm expect uids read from the database. The look-up behind that is installed once
    // here and stays for all tests.
    DbFormProfileLookup::install();
}

void TestDbStores::init()
{
    // Removing the database folder makes id numbering start over, which the expected ids rely on.
    // Removing the icon folder lets tests prove that a refused save did not create it. On the
    // first run neither folder exists, and removeRecursively treats that as success.
    QDir(m_appDir.path() + QStringLiteral("/db")).removeRecursively();
    QDir(m_appDir.path() + QStringLiteral("/formpPofileIcons")).removeRecursively();
    QVERIFY(createReadyDatabase());
}

void TestDbStores::cleanup()
{
    // The file loader is static and shared by all descriptors. Without this reset, the loader from
    // installedLoader would stay in place and descriptors in later tests would suddenly have
    // paths.
    BoxFileDescriptor::setFileLoader(QSharedPointer<IBoxFileLoader>());
    // A connection still registered here means that some connector outlived its test. The next
    // init() would then delete a database file that is still open, so the leak is reported at the
    // test that caused it.
    for (const QString& name : QSqlDatabase::connectionNames())
        QVERIFY2(!name.startsWith(QLatin1String("DbConnector-")), qPrintable(name));
}

// ---- file descriptor store ----

void TestDbStores::descriptorNotFound()
{
    FileDescriptorsController store;
    BoxFileDescriptor descriptor;
    // A look-up that finds nothing returns false and does not touch the descriptor passed in. The
    // name set here makes an accidental reset visible.
    descriptor.setName("kept");
    QVERIFY(!store.getDescriptorById(5, descriptor));
    QCOMPARE(descriptor.name(), QStringLiteral("kept"));
    QVERIFY(!store.getDescriptorByName("nothing", descriptor));
    QCOMPARE(descriptor.name(), QStringLiteral("kept"));
}

void TestDbStores::descriptorsByKindEmptyTable()
{
    FileDescriptorsController store;
    QList<BoxFileDescriptor> list{BoxFileDescriptor(), BoxFileDescriptor()};
    // No matching row is a success with an empty list, so the two entries put in beforehand must
    // be gone. False is left for a query that could not run, as in
    // descriptorStoreWithoutConnector.
    QVERIFY(store.getDescriptorsByKindId(1, list));
    QVERIFY(list.isEmpty());
}

void TestDbStores::descriptorReplaced()
{
    DbConnector connector(false, nullptr);
    FileDescriptorsController store(&connector, nullptr);
    BoxFileDescriptor descriptor = icon("ab12", "a.png");
    descriptor.setId(7);
    descriptor.setDealerId(1001);
    descriptor.setTitle("first");
    descriptor.setUrl("/u/1");
    descriptor.setDataSize(10);
    QVERIFY(store.saveDescriptor(descriptor, true));
    // The second save uses the same id 7 and replaces the whole row instead of adding one. The
    // title, now a null string, overwrites the earlier text with NULL, while the url is written
    // again from the descriptor and so stays.
    descriptor.setName("b.png");
    descriptor.setTitle(QString());
    // This is 2 to the power of 33. If the size passed through a 32-bit integer anywhere on the
    // way to the column and back, it would come out as 0.
    descriptor.setDataSize(8589934592LL);
    QVERIFY(store.saveDescriptor(descriptor, true));
    QCOMPARE(scalar(DbTestSupport::connection(connector), "select count(*) from fileDescriptors").toInt(), 1);
    QCOMPARE(rows(DbTestSupport::connection(connector),
                  "select id, dealerId, kindId, name, title, url, dataHash, dataSize from fileDescriptors"),
             QStringLiteral("7|1001|1|b.png|NULL|/u/1|ab12|8589934592"));

    BoxFileDescriptor loaded;
    QVERIFY(store.getDescriptorById(7, loaded));
    QCOMPARE(loaded.name(), QStringLiteral("b.png"));
    QCOMPARE(loaded.dataSize(), qint64(8589934592LL));
    QCOMPARE(loaded.kindId(), qint64(1));
    QList<BoxFileDescriptor> icons;
    QVERIFY(store.getDescriptorsByKindId(1, icons));
    QCOMPARE(icons.size(), 1);
}

void TestDbStores::descriptorMapForm_data()
{
    QTest::addColumn<QVariantMap>("map");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("row");

    // Whole numbers are given as doubles here and have to reach the columns as integers. The keys
    // localUid and files have no column in the queried row, so they are dropped, and the loaded
    // descriptor has both empty.
    const QVariantMap full{{"id", 12.0},         {"dealerId", 1001.0},
                           {"kindId", 1.0},      {"name", "i.png"},
                           {"title", "Icon"},    {"url", "/f/12"},
                           {"dataHash", "ff00"}, {"dataSize", 12345.0},
                           {"localUid", "x"},    {"files", QVariantList{QVariantMap()}}};
    QTest::newRow("numbers as doubles") << full << true << "12|1001|1|i.png|Icon|/f/12|ff00|12345";
    QVariantMap large = full;
    // These are 2 to the power of 40 and of 32. A double holds both exactly, so they must be
    // stored digit for digit, neither cut to 32 bits nor written in exponent form.
    large.insert("id", 1099511627776.0);
    large.insert("dataSize", 4294967296.0);
    QTest::newRow("large whole numbers")
        << large << true << "1099511627776|1001|1|i.png|Icon|/f/12|ff00|4294967296";
    // An absent key is bound as NULL and not as 0 or empty text. That works for the nullable
    // columns, while the two rows below lack name and dealerId, which are NOT NULL, and so make
    // the insert fail.
    QVariantMap sparse{{"id", 3}, {"dealerId", 1}, {"name", "n"}};
    QTest::newRow("missing keys bind NULL") << sparse << true << "3|1|NULL|n|NULL|NULL|NULL|NULL";
    QVariantMap noName = full;
    noName.remove("name");
    QTest::newRow("without name") << noName << false << "";
    QVariantMap noDealer = full;
    noDealer.remove("dealerId");
    QTest::newRow("without dealer") << noDealer << false << "";
}

void TestDbStores::descriptorMapForm()
{
    QFETCH(QVariantMap, map);
    QFETCH(bool, saved);
    QFETCH(QString, row);

    DbConnector connector(false, nullptr);
    FileDescriptorsController store(&connector, nullptr);
    // An expected message has to be announced before the call that logs it. QtTest also fails the
    // test if an announced message does not come, so this proves that the failure was logged.
    if (!saved)
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("NOT NULL constraint failed"));
    QCOMPARE(store.saveDescriptor(map, true), saved);
    // For a refused map the expected text is empty, which shows that the table holds no row at
    // all, not even a partly filled one.
    QCOMPARE(rows(DbTestSupport::connection(connector),
                  "select id, dealerId, kindId, name, title, url, dataHash, dataSize from fileDescriptors"),
             row);
    if (saved) {
        BoxFileDescriptor loaded;
        QVERIFY(store.getDescriptorById(map.value("id").toLongLong(), loaded));
        QCOMPARE(loaded.dataSize(), map.value("dataSize").toLongLong());
        QVERIFY(loaded.localUid().isEmpty());
        // isEmpty() is true for a null string too, so this second check is needed to tell an empty
        // text from a null one.
        QVERIFY(!loaded.localUid().isNull());
        QVERIFY(loaded.files().isEmpty());
    }
}

void TestDbStores::descriptorByNameWithQuote()
{
    DbConnector connector(false, nullptr);
    execAll(DbTestSupport::connection(connector),
            {"insert into fileDescriptors (id, dealerId, name, title) values (1, 1, 'it''s.png', 'one')",
             "insert into fileDescriptors (id, dealerId, name, title) values (2, 1, 'same', 'first')",
             "insert into fileDescriptors (id, dealerId, name, title) values (3, 1, 'same', 'second')"});
    FileDescriptorsController store(&connector, nullptr);
    BoxFileDescriptor descriptor;
    QVERIFY(store.getDescriptorByName("it's.png", descriptor));
    QCOMPARE(descriptor.id(), qint64(1));
    // Two rows carry this name. The one with title first, which has the lower id 2, is the answer,
    // so the result does not change when a later row repeats a name.
    QVERIFY(store.getDescriptorByName("same", descriptor));
    QCOMPARE(descriptor.title(), QStringLiteral("first"));
    // The name is matched as a value. Pasted into the statement it would become a condition that
    // is true for every row and find one of the three. The apostrophe in it's.png depends on the
    // same handling.
    QVERIFY(!store.getDescriptorByName("x' or '1'='1", descriptor));
    QVERIFY(!store.getDescriptorByName(QString(), descriptor));
}

void TestDbStores::descriptorStoreWithoutConnector()
{
    QScopedPointer<DbConnector> connector(new DbConnector(false, nullptr));
    FileDescriptorsController store(connector.data(), nullptr);
    // The store does not own the connector it was given. Once the connector is destroyed, the
    // calls have to notice that and return false instead of using the dead object. The list is
    // emptied even then, so a caller that ignores the result does not work on old entries.
    connector.reset();
    BoxFileDescriptor descriptor = icon("ab", "a");
    descriptor.setId(1);
    QList<BoxFileDescriptor> list{descriptor};
    QVERIFY(!store.getDescriptorById(1, descriptor));
    QVERIFY(!store.getDescriptorByName("a", descriptor));
    QVERIFY(!store.saveDescriptor(descriptor, true));
    QVERIFY(!store.saveDescriptor(QVariantMap{{"id", 1}}, false));
    QVERIFY(!store.getDescriptorsByKindId(1, list));
    QVERIFY(list.isEmpty());
}

void TestDbStores::descriptorSaveInsideCallersTransaction()
{
    DbConnector connector(false, nullptr);
    FileDescriptorsController store(&connector, nullptr);
    QVERIFY(DbTestSupport::connection(connector).transaction());
    // The second argument is false because the caller has already begun a transaction, and SQLite
    // does not nest them with a second begin. Elsewhere in these tests a save outside a
    // transaction passes true.
    QVERIFY(store.saveDescriptor(QVariantMap{{"id", 1}, {"dealerId", 1}, {"name", "a"}}, false));
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("NOT NULL constraint failed"));
    // A failed insert undoes just its own statement. The store must not roll back here, because
    // that would also discard row 1, which the caller is still going to commit.
    QVERIFY(!store.saveDescriptor(QVariantMap{{"id", 2}, {"dealerId", 1}}, false));
    // The caller's transaction is still open and decides.
    QVERIFY(DbTestSupport::connection(connector).commit());
    QCOMPARE(scalar(DbTestSupport::connection(connector), "select count(*) from fileDescriptors").toInt(), 1);
}

void TestDbStores::descriptorStoreOwnConnectorIsReadOnly()
{
    // A store created without a connector opens its own, which is read-only. The map below is
    // complete, so the missing right to write is the one reason for the failure. Callers that want
    // to save have to pass a writable connector, as the other tests do.
    FileDescriptorsController store;
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("readonly"));
    QVERIFY(!store.saveDescriptor(QVariantMap{{"id", 1}, {"dealerId", 1}, {"name", "a"}}, true));
}

// ---- box file loader ----

void TestDbStores::iconPath()
{
    SpecialFileLoader loader;
    const QString dir = SpecialFileLoader::formProfileIconsDir();
    QCOMPARE(dir, m_appDir.path() + QStringLiteral("/formpPofileIcons/"));
    // The path is the folder, the hash, an underscore and the name, here ab12_icon.png. With the
    // hash in front, two icons of the same name but different hashes get separate files. The
    // folder name is checked letter by letter above because files already stored are found by it.
    const BoxFileDescriptor descriptor = icon("ab12", "icon.png");
    QCOMPARE(loader.filePath(&descriptor), dir + QStringLiteral("ab12_icon.png"));
    QCOMPARE(loader.localFilePath(&descriptor), loader.filePath(&descriptor));
    QVERIFY(loader.filePath(nullptr).isEmpty());
}

void TestDbStores::unsafeNamesHaveNoPath_data()
{
    QTest::addColumn<QString>("hash");
    QTest::addColumn<QString>("name");

    // In each row one of the two parts is valid, so the row shows which part was refused. A name
    // has to be non-empty, must not be two dots and must not contain a slash, a backslash or a
    // control character. A hash has to be non-empty and hexadecimal.
    QTest::newRow("parent folder in name") << "ab12"
                                           << "../../escape.png";
    QTest::newRow("separator in name") << "ab12"
                                       << "sub/icon.png";
    QTest::newRow("backslash in name") << "ab12"
                                       << "sub\\icon.png";
    QTest::newRow("dot dot name") << "ab12"
                                  << "..";
    QTest::newRow("control character") << "ab12"
                                       << "icon\n.png";
    QTest::newRow("empty name") << "ab12"
                                << "";
    QTest::newRow("hash with separator") << "../ab"
                                         << "icon.png";
    QTest::newRow("hash not hexadecimal") << "xyz"
                                          << "icon.png";
    QTest::newRow("empty hash") << ""
                                << "icon.png";
}

void TestDbStores::unsafeNamesHaveNoPath()
{
    QFETCH(QString, hash);
    QFETCH(QString, name);
    SpecialFileLoader loader;
    const BoxFileDescriptor descriptor = icon(hash, name);
    // The empty path is the sign of refusal, and both forms of saveFile as well as loadFile follow
    // it by returning false. loadFile leaves the caller's data alone.
    QVERIFY(loader.filePath(&descriptor).isEmpty());
    QVERIFY(!loader.saveFile(&descriptor, "data"));
    QVERIFY(!loader.saveFile(&descriptor, "data", 2));
    QByteArray data("kept");
    QVERIFY(!loader.loadFile(&descriptor, data));
    QCOMPARE(data, QByteArray("kept"));
    // The refusal comes before the icon folder is created, so a rejected name leaves no trace on
    // disk. init() removed the folder, which makes this check meaningful.
    QVERIFY(!QFileInfo::exists(m_appDir.path() + "/formpPofileIcons"));
}

void TestDbStores::otherKindHasNoFile()
{
    SpecialFileLoader loader;
    // Hash and name are valid here, so kind 2 alone is why there is neither a path nor a saved
    // file.
    const BoxFileDescriptor descriptor = icon("ab12", "icon.png", 2);
    QVERIFY(loader.filePath(&descriptor).isEmpty());
    QVERIFY(!loader.saveFile(&descriptor, "data"));
    QVERIFY(!QFileInfo::exists(m_appDir.path() + "/formpPofileIcons"));
}

void TestDbStores::saveAndLoadIcon()
{
    SpecialFileLoader loader;
    const BoxFileDescriptor descriptor = icon("ab12", "icon.png");
    // The first save creates the icon folder, which init() has removed. The folder check after it
    // looks at the permissions under the process's ordinary creation mask, and
    // iconFilesNotWritableByOthers repeats it with an open one.
    QVERIFY(loader.saveFile(&descriptor, "PNGDATA"));
    const QFileInfo folder(m_appDir.path() + "/formpPofileIcons");
    QVERIFY(folder.isDir());
    QVERIFY(!(folder.permissions() & (QFileDevice::WriteGroup | QFileDevice::WriteOther)));
    QByteArray data;
    QVERIFY(loader.loadFile(&descriptor, data));
    QCOMPARE(data, QByteArray("PNGDATA"));
    // A whole save replaces the content.
    QVERIFY(loader.saveFile(&descriptor, "NEW"));
    // The new content is shorter than the old. If the file were overwritten without being cut, it
    // would read NEWDATA.
    QCOMPARE(readAll(loader.filePath(&descriptor)), QByteArray("NEW"));
}

void TestDbStores::loadMissingFile()
{
    SpecialFileLoader loader;
    const BoxFileDescriptor descriptor = icon("cd34", "none.png");
    QByteArray data("kept");
    // The message is compared as a whole text, so it has to contain the full path of the file. As
    // with a refused name, the data passed in stays unchanged.
    QTest::ignoreMessage(QtWarningMsg, qPrintable("There is no file " + loader.filePath(&descriptor)));
    QVERIFY(!loader.loadFile(&descriptor, data));
    QCOMPARE(data, QByteArray("kept"));
}

void TestDbStores::positionedSaveKeepsTheRest()
{
    SpecialFileLoader loader;
    const BoxFileDescriptor descriptor = icon("ab12", "part.bin");
    QVERIFY(loader.saveFile(&descriptor, "hello world"));
    // Positions count bytes from 0. The text hello and its space fill 0 to 5, so XY replaces the w
    // at 6 and the o at 7, and rld after it stays. Opening the file in a way that cuts it would
    // lose both ends.
    QVERIFY(loader.saveFile(&descriptor, "XY", 6));
    QCOMPARE(readAll(loader.filePath(&descriptor)), QByteArray("hello XYrld"));
    // Position 11 is the current length of the file, so the three bytes are appended and nothing
    // is overwritten.
    QVERIFY(loader.saveFile(&descriptor, "END", 11));
    QCOMPARE(readAll(loader.filePath(&descriptor)), QByteArray("hello XYrldEND"));

    const BoxFileDescriptor fresh = icon("ef56", "fresh.bin");
    // A positioned save also creates a missing file. A negative position, tried two lines below,
    // is refused with false.
    QVERIFY(loader.saveFile(&fresh, "ab", 0));
    QCOMPARE(readAll(loader.filePath(&fresh)), QByteArray("ab"));
    QVERIFY(!loader.saveFile(&fresh, "ab", -4));
}

// Even with an open file creation mask, saved icons are not writable by group or others.
void TestDbStores::iconFilesNotWritableByOthers()
{
    // The mask belongs to the whole process. With 0 it filters nothing, so the permissions seen
    // below are the ones the loader itself asked for. It is put back before the first QVERIFY,
    // since a failing QVERIFY returns at once and would leave later tests running with an open
    // mask.
    const mode_t previous = umask(0);
    SpecialFileLoader loader;
    const BoxFileDescriptor whole = icon("ab12", "whole.png");
    const BoxFileDescriptor positioned = icon("cd34", "positioned.png");
    const bool savedWhole = loader.saveFile(&whole, "data");
    // Both forms of saveFile create a new file in this test, so the permissions of both have to be
    // checked. Position 2 lies beyond the end of a file that does not exist yet, and the save
    // still succeeds.
    const bool savedPositioned = loader.saveFile(&positioned, "data", 2);
    umask(previous);
    QVERIFY(savedWhole);
    QVERIFY(savedPositioned);
    for (const BoxFileDescriptor* descriptor : {&whole, &positioned}) {
        const QFileDevice::Permissions permissions = QFile::permissions(loader.filePath(descriptor));
        QVERIFY(permissions & QFileDevice::ReadOwner);
        QVERIFY(!(permissions & (QFileDevice::WriteGroup | QFileDevice::WriteOther)));
    }
    const QFileInfo folder(SpecialFileLoader::formProfileIconsDir());
    QVERIFY(!(folder.permissions() & (QFileDevice::WriteGroup | QFileDevice::WriteOther)));
}

void TestDbStores::saveThatCannotOpen()
{
    SpecialFileLoader loader;
    const BoxFileDescriptor descriptor = icon("ab12", "folder.png");
    QVERIFY(QDir().mkpath(loader.filePath(&descriptor)));  // a folder where the file goes
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^File opening error: "));
    // A folder under the file's own name makes opening fail for any user, including one whom
    // missing write permissions would not stop. Both forms have to log the error and return false.
    QVERIFY(!loader.saveFile(&descriptor, "data"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^File opening error: "));
    QVERIFY(!loader.saveFile(&descriptor, "data", 1));
}

void TestDbStores::installedLoader()
{
    const BoxFileDescriptor descriptor = icon("ab12", "icon.png");
    // Without an installed loader a descriptor has no path. This depends on cleanup() having
    // removed the loader of any earlier test.
    QVERIFY(descriptor.filePath().isEmpty());
    SpecialFileLoader::install();
    QCOMPARE(descriptor.filePath(), SpecialFileLoader::formProfileIconsDir() + "ab12_icon.png");
    // A weak reference does not keep the loader alive. When it turns null after the second
    // install, the first loader has been destroyed, so installing again replaces the loader and
    // leaves no strong reference to the old one behind.
    QWeakPointer<IBoxFileLoader> first = BoxFileDescriptor::fileLoader().toWeakRef();
    SpecialFileLoader::install();
    QVERIFY(first.isNull());
    QVERIFY(!BoxFileDescriptor::fileLoader().isNull());
}

// ---- form profile store ----

void TestDbStores::createRootAndGroup()
{
    FormProfilesLoader store;
    // True creates a root profile with options 0 and false a custom group with options 1. The
    // caller supplies neither name nor id; both come from the store, and the dealer is the one set
    // in initTestCase.
    QVERIFY(store.createNewProfileOrGroup(true));
    QVERIFY(store.createNewProfileOrGroup(false));
    DbConnector connector(true, nullptr);
    // A new id is the highest stored id plus 1000. The empty table gives 1000, and the second call
    // gives 2000. Both rows start as edited with object version 0, and the three image and link
    // columns are NULL.
    QCOMPARE(rows(DbTestSupport::connection(connector),
                  "select id, dealerId, name, options, edited, objVersion, imageFileName, imgId, "
                  "changeProfileId from formProfiles order by id"),
             QStringLiteral("1000|1001|New root profile|0|1|0|NULL|NULL|NULL;"
                            "2000|1001|New custom group|1|1|0|NULL|NULL|NULL"));
    QVERIFY(store.profiles().isEmpty());  // writes do not change the cache
    QVERIFY(store.loadProfiles(false));
    const ProviderFormProfile root = store.getProfile(1000);
    // The uid is a UUID in text form without braces: 32 digits and 4 hyphens make 36 characters,
    // where the form with braces would have 38. One value goes into both temp id and local uid,
    // and the two profiles get different ones.
    QCOMPARE(root.tempId().size(), 36);
    QCOMPARE(root.tempId(), root.localUid());
    QVERIFY(!root.tempId().contains('{'));
    QVERIFY(root.tempId() != store.getProfile(2000).tempId());
    QVERIFY(root.items().isEmpty());
    // This short form numbers its profile the same way, so the third one is 3000. A fresh load is
    // needed before profilesCount() can see it.
    QVERIFY(store.createNewRootProfile());
    QVERIFY(store.loadProfiles(false));
    QCOMPARE(store.profilesCount(), 3);
    QVERIFY(store.profiles().contains(3000));
}

void TestDbStores::createProfileIds()
{
    DbConnector connector(false, nullptr);
    // The uneven id shows that 1000 is added to the highest id without rounding: 1005 gives 2005
    // and not 2000.
    execAll(DbTestSupport::connection(connector),
            {"insert into formProfiles (id, dealerId, name) values (1005, 1, 'Old')"});
    FormProfilesLoader store;
    ProviderFormProfile profile;
    profile.setName("Copy");
    profile.setTempId("T1");
    profile.setOptions(1);
    profile.setItems({makeItem(0, "a", 5), makeItem(0, "b", 3), makeItem(77, "c", 9)});
    // The profile is passed by value, so the new id is known from the return value alone and the
    // caller's object keeps id 0. Its temp id T1 goes into the tempId and localUid columns, and
    // the dealer is 1001 although the profile names none.
    QCOMPARE(store.createProfile(profile), qint64(2005));
    QCOMPARE(profile.id(), qint64(0));
    QCOMPARE(rows(DbTestSupport::connection(connector),
                  "select id, dealerId, name, tempId, localUid, options, edited, objVersion, imageFileName, "
                  "imageHash from formProfiles where id = 2005"),
             QStringLiteral("2005|1001|Copy|T1|T1|1|1|0|NULL|NULL"));
    // Items without an id are numbered from the highest stored id; their own sort orders stay.
    QCOMPARE(rows(DbTestSupport::connection(connector),
                  "select id, profileId, title, sortOrder from formProfileItems order by id"),
             QStringLiteral("1|2005|a|5;2|2005|b|3;77|2005|c|9"));

    execAll(
        DbTestSupport::connection(connector),
        {"delete from formProfileItems", "insert into formProfileItems (id, profileId) values (41, 1005)"});
    // The stored item 41 is now the highest, so the three get 42, 43 and 44. An id of -1 is
    // treated like 0, as an item still to be numbered.
    profile.setItems({makeItem(0, "x", 0), makeItem(-1, "y", 1), makeItem(0, "z", 2)});
    QCOMPARE(store.createProfile(profile), qint64(3005));
    QCOMPARE(rows(DbTestSupport::connection(connector),
                  "select id from formProfileItems where profileId = 3005 order by id"),
             QStringLiteral("42;43;44"));

    // A failing item insert (its id is taken) leaves nothing of the new profile.
    profile.setItems({makeItem(0, "p", 0), makeItem(41, "q", 1)});
    // Item p would get 45, as 44 is the highest stored, and q then collides with the stored 41. By
    // then the profile row and the first item have been written, so the whole write has to be
    // rolled back for the counts below to hold. The failure is reported as -1.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("UNIQUE constraint failed"));
    QCOMPARE(store.createProfile(profile), qint64(-1));
    QCOMPARE(scalar(DbTestSupport::connection(connector), "select count(*) from formProfiles where id = 4005")
                 .toInt(),
             0);
    // These are item 41 and the three items 42 to 44 of the previous profile. A fifth row would be
    // item p left over from the failed write.
    QCOMPARE(scalar(DbTestSupport::connection(connector), "select count(*) from formProfileItems").toInt(),
             4);
}

void TestDbStores::saveProfileWrites()
{
    DbConnector connector(false, nullptr);
    // Dealer 5, version 3, local uid L and options 0 are not set in the profile saved below. They
    // have to survive in the row, so a save must update chosen columns and not replace the whole
    // row. Item 10 is stored as removed and is missing from the saved list.
    execAll(DbTestSupport::connection(connector),
            {"insert into formProfiles (id, dealerId, name, objVersion, localUid, options) values (1000, 5, "
             "'R', 3, 'L', 0)",
             "insert into formProfileItems (id, profileId, sortOrder, removed, title) values (10, 1000, 0, "
             "1, 'gone')",
             "insert into formProfileItems (id, profileId, sortOrder, title) values (11, 1000, 1, 'kept')"});
    FormProfilesLoader store;
    ProviderFormProfile profile;
    // A default profile has id 0, which names no stored row. saveProfile refuses it; new profiles
    // go through createProfile.
    QVERIFY(!store.saveProfile(profile));  // id 0

    profile.setId(1000);
    profile.setName("Renamed");
    profile.setEdited(1);
    profile.setTempId("T");
    profile.setImageFileName("i.png");
    profile.setImageHash("ab");
    profile.setImgId(8);
    profile.setChangeProfileId(7);
    ProviderFormProfileItem item = makeItem(11, "kept", 40);
    item.setProviderId(100);
    item.setLocalUid("U11");
    // The saved list becomes the complete set of items, so item 10 disappears. Sort orders are
    // rewritten from the position in the list: 9, 40 and 3 become 0, 1 and 2. createProfile, in
    // contrast, keeps the sort orders it is given.
    profile.setItems({makeItem(0, "new", 9), item, makeItem(0, "other", 3)});
    QVERIFY(store.saveProfile(profile));
    QCOMPARE(rows(DbTestSupport::connection(connector),
                  "select name, edited, tempId, imageFileName, imageHash, imgId, changeProfileId, dealerId, "
                  "objVersion, localUid, options from formProfiles"),
             QStringLiteral("Renamed|1|T|i.png|ab|8|7|5|3|L|0"));
    // The new items continue after the highest id 11 with 12 and 13, so the freed 10 is not used
    // again. The local uid U11 of the kept item is found in its tempId column, while new items
    // have an empty text there.
    QCOMPARE(rows(DbTestSupport::connection(connector),
                  "select id, sortOrder, title, providerId, tempId from formProfileItems order by sortOrder"),
             QStringLiteral("12|0|new|0|;11|1|kept|100|U11;13|2|other|0|"));

    // Both -1, the default of a profile, and 0 mean that there is no linked profile. They are
    // stored as NULL, so no row points at a profile that does not exist.
    for (qint64 change : {qint64(-1), qint64(0)}) {
        profile.setChangeProfileId(change);
        QVERIFY(store.saveProfile(profile));
        QCOMPARE(rows(DbTestSupport::connection(connector), "select changeProfileId from formProfiles"),
                 QStringLiteral("NULL"));
    }
}

void TestDbStores::saveProfileFailureKeepsStoredProfile()
{
    DbConnector connector(false, nullptr);
    execAll(
        DbTestSupport::connection(connector),
        {"insert into formProfiles (id, dealerId, name) values (1000, 5, 'R')",
         "insert into formProfiles (id, dealerId, name) values (2000, 5, 'S')",
         "insert into formProfileItems (id, profileId, sortOrder, title) values (1, 1000, 0, 'a')",
         "insert into formProfileItems (id, profileId, sortOrder, title) values (5, 2000, 0, 'foreign')"});
    FormProfilesLoader store;
    ProviderFormProfile profile;
    profile.setId(1000);
    profile.setName("Changed");
    profile.setItems({makeItem(0, "b", 0), makeItem(5, "clash", 1)});  // id 5 belongs to another profile
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("UNIQUE constraint failed"));
    // Item ids are unique across all profiles, so writing 5 under profile 1000 fails. By that time
    // the old items of the profile have to make way and b is written, which is why the checks
    // below look at the name and at the old item 1 together.
    QVERIFY(!store.saveProfile(profile));
    QCOMPARE(rows(DbTestSupport::connection(connector), "select name from formProfiles where id = 1000"),
             QStringLiteral("R"));
    QCOMPARE(rows(DbTestSupport::connection(connector),
                  "select id, title from formProfileItems where profileId = 1000"),
             QStringLiteral("1|a"));
    // The connection is usable again afterwards.
    profile.setItems({makeItem(0, "b", 0)});
    // A transaction left open by the failed save would get in the way here. The save without the
    // colliding item has to work on the same connection.
    QVERIFY(store.saveProfile(profile));
}

// Every statement of a write succeeds and its commit fails: the write fails with the
// reason for the user, logged from the operation's own function, and the stored profiles
// stay as they were.
void TestDbStores::failedCommitKeepsStoredProfiles_data()
{
    // The function texts are full signatures as Q_FUNC_INFO spells them. A change to a parameter
    // type, a return type or the word virtual in one of these methods has to be repeated in its
    // row.
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("function");
    QTest::newRow("save profile") << "saveProfile"
                                  << "virtual bool FormProfilesLoader::saveProfile(ProviderFormProfile)";
    QTest::newRow("create profile") << "createProfile"
                                    << "qint64 FormProfilesLoader::createProfile(ProviderFormProfile)";
    QTest::newRow("create group") << "createGroup"
                                  << "bool FormProfilesLoader::createNewProfileOrGroup(bool)";
}

void TestDbStores::failedCommitKeepsStoredProfiles()
{
    QFETCH(QString, action);
    QFETCH(QString, function);
    DbConnector connector(false, nullptr);
    const QString profiles = QStringLiteral("select id, name from formProfiles order by id");
    const QString items = QStringLiteral("select id, profileId, title from formProfileItems order by id");
    // A deferred foreign key that every written profile row breaks: only the commit fails.
    execAll(DbTestSupport::connection(connector),
            {"insert into formProfiles (id, dealerId, name) values (1000, 5, 'R')",
             "insert into formProfileItems (id, profileId, sortOrder, title) values (1, 1000, 0, 'a')",
             "create table commitblocker (ref integer references boxinfo (id) deferrable initially deferred)",
             "create trigger blockinsert after insert on formProfiles begin insert into commitblocker values "
             "(-99); end",
             "create trigger blockupdate after update on formProfiles begin insert into commitblocker values "
             "(-99); end"});
    const QString profilesBefore = rows(DbTestSupport::connection(connector), profiles);
    const QString itemsBefore = rows(DbTestSupport::connection(connector), items);

    g_logged.clear();
    // The records are needed because the test compares type and function, which ignoreMessage does
    // not offer. No QVERIFY runs until the previous handler is back, since its early return would
    // leave this one installed for the following tests.
    const QtMessageHandler previous = qInstallMessageHandler(recordMessage);
    bool result = true;
    QString reason;
    {
        FormProfilesLoader store;
        ProviderFormProfile profile;
        profile.setId(1000);
        profile.setName("Changed");
        profile.setItems({makeItem(0, "b", 0)});
        // The three operations report failure differently: two return a bool, while createProfile
        // returns an id that is positive on success and -1 on failure. They are brought to one
        // bool here.
        if (action == "saveProfile")
            result = store.saveProfile(profile);
        else if (action == "createProfile")
            result = store.createProfile(profile) > 0;
        else
            result = store.createNewProfileOrGroup(false);
        // The reason is kept by the store, which ends with this block, so it has to be copied out
        // before that.
        reason = store.errorString();
    }
    qInstallMessageHandler(previous);
    QVERIFY(!result);
    QVERIFY2(reason.startsWith("The form profile could not be saved in the local database: "),
             qPrintable(reason));
    QVERIFY2(reason.contains("FOREIGN KEY constraint failed"), qPrintable(reason));
    QVERIFY(!g_logged.isEmpty());
    // The first record has to be the operation's own warning. Later messages, if there are any,
    // are not looked at.
    QCOMPARE(int(g_logged.first().type), int(QtWarningMsg));
    QCOMPARE(g_logged.first().function, function);
    QCOMPARE(rows(DbTestSupport::connection(connector), profiles), profilesBefore);
    QCOMPARE(rows(DbTestSupport::connection(connector), items), itemsBefore);
    // The connection is usable again afterwards.
    QVERIFY(DbTestSupport::connection(connector).transaction());
    // SQLite keeps the transaction open when a deferred key refuses the commit, so the store has
    // to roll back by itself. Had it not done so, the begin above would fail. This rollback just
    // ends the trial transaction.
    QVERIFY(DbTestSupport::connection(connector).rollback());
}

void TestDbStores::loadWithAndWithoutRemoved()
{
    DbConnector connector(false, nullptr);
    // The ids 1, 2 and 3 carry the sort orders 2, 0 and 1, so a result in id order would be
    // noticed. Item c has NULL in removed, which has to count as not removed; the SQL condition
    // removed = 0 alone would leave it out, because a comparison with NULL is not true.
    execAll(DbTestSupport::connection(connector),
            {"insert into formProfiles (id, dealerId, name) values (1000, 5, 'R')",
             "insert into formProfileItems (id, profileId, sortOrder, title, removed) values (1, 1000, 2, "
             "'c', NULL)",
             "insert into formProfileItems (id, profileId, sortOrder, title, removed) values (2, 1000, 0, "
             "'a', 1)",
             "insert into formProfileItems (id, profileId, sortOrder, title, removed) values (3, 1000, 1, "
             "'b', 0)"});
    FormProfilesLoader store;
    QVERIFY(store.loadProfiles(false));
    QStringList titles;
    for (const ProviderFormProfileItem& item : store.getProfile(1000).items())
        titles << item.title();
    QCOMPARE(titles, (QStringList{"b", "c"}));
    QVERIFY(store.loadProfiles(true));
    titles.clear();
    for (const ProviderFormProfileItem& item : store.getProfile(1000).items())
        titles << item.title();
    QCOMPARE(titles, (QStringList{"a", "b", "c"}));
    // When removed items are asked for, they keep their flag, so the caller can still tell them
    // from the others.
    QCOMPARE(store.getProfile(1000).items().at(0).removed(), 1);
}

void TestDbStores::cacheLookUps()
{
    DbConnector connector(false, nullptr);
    // The rows are inserted out of id order, and the text same is the temp id of profile 30 as
    // well as the local uid of profile 10. Profile 20 has an empty temp id. The look-ups below
    // depend on these overlaps.
    execAll(
        DbTestSupport::connection(connector),
        {"insert into formProfiles (id, dealerId, name, tempId, localUid) values (30, 1, 'C', 'same', 'x')",
         "insert into formProfiles (id, dealerId, name, tempId, localUid) values (10, 1, 'A', 'a', 'same')",
         "insert into formProfiles (id, dealerId, name, tempId, localUid) values (20, 1, 'B', '', 'b')",
         "insert into formProfileItems (id, profileId, sortOrder, title) values (1, 30, 0, 't1')",
         "insert into formProfileItems (id, profileId, sortOrder, title) values (2, 30, 1, 't2')"});
    FormProfilesLoader store;
    QVERIFY(store.loadProfiles(false));
    const ProviderFormProfile missing = store.getProfile(99);
    // A look-up that fails returns a default profile, recognised by id 0. Its changeProfileId is
    // -1 and not 0, so callers have to treat both values as no link.
    QCOMPARE(missing.id(), qint64(0));
    QCOMPARE(missing.changeProfileId(), qint64(-1));
    // The uid is compared with temp id and local uid alike, and the lowest id that matches wins.
    // Profile 10 is therefore found by its local uid ahead of profile 30, whose temp id is equal.
    QCOMPARE(store.getProfileByLocalUid("same").id(), qint64(10));
    // The second argument names a profile to prefer if it matches. Profile 30 does, so it wins
    // over 10. When the preferred id is not stored, as with 99 below, the ordinary search decides.
    QCOMPARE(store.getProfileByLocalUid("same", 30).id(), qint64(30));
    QCOMPARE(store.getProfileByLocalUid("same", 99).id(), qint64(10));
    QCOMPARE(store.getProfileByLocalUid("b", 99).id(), qint64(20));
    // An empty uid is not refused. It equals the empty temp id of profile 20, so a caller that has
    // no uid must not take the result for a real match.
    QCOMPARE(store.getProfileByLocalUid("").id(), qint64(20));
    QCOMPARE(store.getProfileByLocalUid("none").id(), qint64(0));
    QCOMPARE(store.getProfile(10).tempId(), QStringLiteral("a"));
    QCOMPARE(store.getProfile(10).localUid(), QStringLiteral("same"));

    ProviderFormProfile wanted;
    wanted.setName("C");
    wanted.setItems({makeItem(0, "t1", 0), makeItem(0, "t2", 1)});
    // The wanted profile has no ids, yet profile 30 is found, so the comparison goes by content
    // such as the name and the items. Changing the sort order of the second item from 1 to 2 is
    // enough to lose the match.
    QCOMPARE(store.getProfileByContent(wanted).id(), qint64(30));
    wanted.setItems({makeItem(0, "t1", 0), makeItem(0, "t2", 2)});
    QCOMPARE(store.getProfileByContent(wanted).id(), qint64(0));
}

void TestDbStores::failedLoadKeepsCache()
{
    DbConnector connector(false, nullptr);
    execAll(DbTestSupport::connection(connector),
            {"insert into formProfiles (id, dealerId, name) values (1000, 5, 'R')"});
    FormProfilesLoader store;
    QVERIFY(store.loadProfiles(false));
    // Renaming the table makes the next load fail while the store still holds profile 1000 from
    // the first one. A load that emptied the cache before its query succeeded would leave the
    // store with nothing.
    execAll(DbTestSupport::connection(connector), {"alter table formProfiles rename to formProfilesMoved"});
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("no such table: formProfiles"));
    QVERIFY(!store.loadProfiles(false));
    QCOMPARE(store.profilesCount(), 1);
    QCOMPARE(store.getProfile(1000).name(), QStringLiteral("R"));
}

void TestDbStores::largeIdsRoundTrip()
{
    const qint64 large = 1099511627776LL;  // beyond 32 bits
    DbConnector connector(false, nullptr);
    execAll(DbTestSupport::connection(connector),
            {QStringLiteral("insert into formProfiles (id, dealerId, name) values (%1, 5, 'R')").arg(large)});
    FormProfilesLoader store;
    ProviderFormProfile profile;
    // Every id field gets its own offset from the large number, so two swapped columns would be
    // noticed as well as a value cut to 32 bits.
    profile.setId(large);
    profile.setName("R");
    profile.setImgId(large + 1);
    profile.setChangeProfileId(large + 2);
    ProviderFormProfileItem item = makeItem(large + 3, "i", 0);
    item.setImgId(large + 4);
    item.setSubProfileId(large + 5);
    item.setProviderId(large + 6);
    profile.setItems({item});
    QVERIFY(store.saveProfile(profile));
    QVERIFY(store.loadProfiles(false));
    const ProviderFormProfile loaded = store.getProfile(large);
    QCOMPARE(loaded.imgId(), large + 1);
    QCOMPARE(loaded.changeProfileId(), large + 2);
    QCOMPARE(loaded.items().size(), 1);
    QCOMPARE(loaded.items().at(0).id(), large + 3);
    QCOMPARE(loaded.items().at(0).imgId(), large + 4);
    QCOMPARE(loaded.items().at(0).subProfileId(), large + 5);
    QCOMPARE(loaded.items().at(0).providerId(), large + 6);
    // New ids follow a large highest id.
    QVERIFY(store.createNewProfileOrGroup(true));
    // The highest id is the large one, so the new profile gets exactly 1000 more. A maximum cut to
    // 32 bits would give a small number instead.
    QCOMPARE(scalar(DbTestSupport::connection(connector), "select max(id) from formProfiles").toLongLong(),
             large + 1000);
}

// The connection is shared by the thread's connectors: a write made while a caller's
// transaction is open runs inside it, and the caller's rollback undoes it.
void TestDbStores::writesInsideCallersTransaction()
{
    DbConnector connector(false, nullptr);
    execAll(DbTestSupport::connection(connector),
            {"insert into formProfiles (id, dealerId, name) values (1000, 5, 'R')"});
    // The store must notice that a transaction is already open and write without a begin and
    // commit of its own. A commit by the store would make its changes permanent, and the rollback
    // further down could not undo them.
    QVERIFY(DbTestSupport::connection(connector).transaction());
    FormProfilesLoader store;
    ProviderFormProfile profile;
    profile.setId(1000);
    profile.setName("Inside");
    profile.setItems({makeItem(0, "a", 0)});
    QVERIFY(store.saveProfile(profile));
    // The highest id is 1000, so the new profile gets 2000. The profile object still holds id
    // 1000, which createProfile ignores.
    QCOMPARE(store.createProfile(profile), qint64(2000));
    QVERIFY(store.createNewProfileOrGroup(false));
    // Read through the same connection, the change is visible before the transaction has ended.
    // That shows the save really was written and not merely put off.
    QCOMPARE(rows(DbTestSupport::connection(connector), "select name from formProfiles where id = 1000"),
             QStringLiteral("Inside"));
    QVERIFY(DbTestSupport::connection(connector).rollback());
    QCOMPARE(rows(DbTestSupport::connection(connector), "select id, name from formProfiles"),
             QStringLiteral("1000|R"));
    QCOMPARE(scalar(DbTestSupport::connection(connector), "select count(*) from formProfileItems").toInt(),
             0);
}

// ---- provider loader ----

namespace {

void fillProviders(QSqlDatabase db)
{
    execAll(db,
            {
                "insert into groups (id, name, relevance, description) values (20, 'Mobile', 3, 'phones')",
                "insert into groups (id, name, description) values (10, 'Internet', 'net')",
                "insert into providers (id, groupId, name, services, checkName, aliases, inn, region, "
                "address, phones, site, description, imageFileName, legalName, noFiscalDoc, noBonus, "
                "blocked, splitByCommission, printTwoSplittedDoc, fixedSumm, enabled, imageHash) "
                "values (100, 20, 'Operator', 'svc', 'chk', 'al', '123', 'reg', 'addr', 'ph', 'site', "
                "'descr', 'op.png', 'Legal', 1, 0, 1, 0, 1, 12345, 1, 'hh')",
                "insert into providers (id, groupId, name) values (200, 10, 'Net')",
                "insert into providers (id, groupId, name) values (300, NULL, 'Orphan')",
                // A group id that names no stored group (written as an older file may hold it).
                "PRAGMA foreign_keys = false",
                "insert into providers (id, groupId, name) values (400, 99, 'Lost group')",
                "PRAGMA foreign_keys = true",
            });
}

}  // namespace

void TestDbStores::providerConditions()
{
    DbConnector connector(false, nullptr);
    fillProviders(DbTestSupport::connection(connector));
    ProvidersLoader loader;

    // The entry put in beforehand shows that the map is emptied even when the statement fails.
    QMap<qint64, Provider> providers{{1, Provider()}};
    // The condition is placed in the statement as it stands, so an empty text leaves the statement
    // incomplete and is an error. A caller that wants every provider passes a condition that is
    // true for all, such as p.id >= 0.
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("syntax error|incomplete input"));
    QVERIFY(!loader.providersByFilter(providers, QString()));
    QVERIFY(providers.isEmpty());

    // A valid condition that matches no row also gives false, here without a logged error. This
    // differs from getDescriptorsByKindId, which returns true for an empty result.
    QVERIFY(!loader.providersByFilter(providers, " p.groupId=77"));
    QVERIFY(providers.isEmpty());

    QVERIFY(loader.providersByFilter(providers, "p.id >= 0"));
    QCOMPARE(providers.keys(), (QList<qint64>{100, 200}));  // no orphans
    QVERIFY(loader.providersByFilter(providers, " p.groupId=20"));
    QCOMPARE(providers.keys(), (QList<qint64>{100}));
    // The provider query names its tables p and g, so a condition can also refer to the group. The
    // group query below is written with the plain column id.
    QVERIFY(loader.providersByFilter(providers, "g.id=10"));
    QCOMPARE(providers.keys(), (QList<qint64>{200}));

    QMap<qint64, ProvidersGroup> groups;
    QVERIFY(loader.providerGroupssByFilter(groups, " id >=0"));
    QCOMPARE(groups.keys(), (QList<qint64>{10, 20}));
    QCOMPARE(groups.value(20).relevance(), qint64(3));
    QVERIFY(loader.providerGroupssByFilter(groups, "id=10"));
    QCOMPARE(groups.size(), 1);
    QVERIFY(!loader.providerGroupssByFilter(groups, "id=11"));
    QVERIFY(groups.isEmpty());

    Provider provider;
    // Providers 300 and 400 exist as rows but have no stored group, so they are not found by id
    // either. The provider passed in keeps its default id of -1.
    QVERIFY(!loader.providerById(provider, 300, true));
    QVERIFY(!loader.providerById(provider, 400, true));
    QCOMPARE(provider.id(), qint64(-1));
}

void TestDbStores::providerRowValues()
{
    DbConnector connector(false, nullptr);
    fillProviders(DbTestSupport::connection(connector));
    ProvidersLoader loader(&connector, nullptr);
    Provider provider;
    QVERIFY(loader.providerById(provider, 100, true));
    QCOMPARE(provider.id(), qint64(100));
    QCOMPARE(provider.name(), QStringLiteral("Operator"));
    QCOMPARE(provider.services(), QStringLiteral("svc"));
    QCOMPARE(provider.checkName(), QStringLiteral("chk"));
    QCOMPARE(provider.aliases(), QStringLiteral("al"));
    QCOMPARE(provider.inn(), QStringLiteral("123"));
    QCOMPARE(provider.region(), QStringLiteral("reg"));
    QCOMPARE(provider.address(), QStringLiteral("addr"));
    QCOMPARE(provider.phones(), QStringLiteral("ph"));
    QCOMPARE(provider.site(), QStringLiteral("site"));
    QCOMPARE(provider.description(), QStringLiteral("descr"));
    QCOMPARE(provider.imageFileName(), QStringLiteral("op.png"));
    QCOMPARE(provider.legalName(), QStringLiteral("Legal"));
    QCOMPARE(provider.imageHash(), QStringLiteral("hh"));
    // The stored flags alternate between 1 and 0 from noFiscalDoc to printTwoSplittedDoc, so a
    // value read from the neighbouring column shows up as a wrong flag.
    QVERIFY(provider.noFiscalDoc());
    QVERIFY(!provider.noBonus());
    QVERIFY(provider.isBlocked());
    QVERIFY(!provider.splitByCommission());
    QVERIFY(provider.printTwoSplittedDoc());
    QVERIFY(provider.isEnabled());
    // The stored 12345 becomes the value unchanged, with the multiplier 100 kept beside it.
    // Neither reading nor comparing turns it into 1234500.
    QCOMPARE(provider.fixedSumm().value(), qint64(12345));
    QCOMPARE(provider.fixedSumm().multiplier(), 100);
    QCOMPARE(provider.group().id(), qint64(20));
    QCOMPARE(provider.group().name(), QStringLiteral("Mobile"));
    QCOMPARE(provider.group().relevance(), qint64(3));
    QCOMPARE(provider.group().description(), QStringLiteral("phones"));

    // Provider 200 was inserted with id, group and name alone, and its group 10 has no relevance.
    // Sum and relevance read as 0, the blocked flag as false and the parameter list as empty,
    // without failing the load.
    Provider plain;
    QVERIFY(loader.providerById(plain, 200, true));
    QCOMPARE(plain.fixedSumm().value(), qint64(0));
    QVERIFY(!plain.isBlocked());
    QCOMPARE(plain.group().relevance(), qint64(0));
    QVERIFY(plain.params().isEmpty());
}

void TestDbStores::parameterTree()
{
    DbConnector connector(false, nullptr);
    fillProviders(DbTestSupport::connection(connector));
    // B and C are children of A, D is a child of B, and E has parent 0. A parent of 0 counts as
    // none, just like the NULL that A has, so both A and E end up at the top level.
    execAll(DbTestSupport::connection(connector),
            {
                "insert into providerparams (id, providerId, pos, name) values (5, 100, 0, 'A')",
                "insert into providerparams (id, providerId, pos, name, parentId) values (6, 100, 1, 'B', 5)",
                "insert into providerparams (id, providerId, pos, name, parentId) values (7, 100, 2, 'C', 5)",
                "insert into providerparams (id, providerId, pos, name, parentId) values (8, 100, 3, 'D', 6)",
                "insert into providerparams (id, providerId, pos, name, parentId) values (3, 100, 4, 'E', 0)",
            });
    ProvidersLoader loader(&connector, nullptr);
    // The top level comes in the order of the ids and not of pos: E with id 3 stands before A with
    // id 5 although its pos is 4 against 0. The entry filed at 6 follows last.
    const QList<ProviderParameter> tree = loader.params(QVariant::fromValue<qint64>(100));
    QStringList shape;
    for (const ProviderParameter& parameter : tree) {
        QStringList children;
        for (const ProviderParameter& child : parameter.items())
            children << child.name();
        shape << QStringLiteral("%1:%2[%3]").arg(parameter.id()).arg(parameter.name(), children.join(','));
    }
    // A's children come last read first; D, whose parent B is a child, hangs under a
    // default entry filed at B's id.
    QCOMPARE(shape, (QStringList{"3:E[]", "5:A[C,B]", "-1:[D]"}));
    QCOMPARE(tree.at(1).providerId(), qint64(100));
    QCOMPARE(tree.at(1).pos(), 0);

    Provider provider;
    QVERIFY(loader.providerById(provider, 100, false));
    // Loading a provider attaches the same tree. The count of 3 includes the default entry that
    // holds D.
    QCOMPARE(provider.params().size(), 3);
}

void TestDbStores::parameterValues_data()
{
    // The first column is an assignment for an SQL update of the one parameter row, and the second
    // names the getter that parameterValues reads. Each row sets just the columns it is about.
    QTest::addColumn<QString>("columns");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("expected");

    // A missing start is reported as -1, so that it differs from the real position 0 in the next
    // row.
    QTest::newRow("barcode start null") << "barcodeStart = NULL"
                                        << "barcodeStart" << QVariant(-1);
    QTest::newRow("barcode start zero") << "barcodeStart = 0"
                                        << "barcodeStart" << QVariant(0);
    QTest::newRow("barcode finish") << "barcodeFinish = 12"
                                    << "barcodeFinish" << QVariant(12);
    QTest::newRow("templates object") << "templates = '{\"One\": \"1\", \"Two\": \"2\"}'"
                                      << "values" << QVariant(QVariantMap{{"One", "1"}, {"Two", "2"}});
    // Only a JSON object can give named values. An array, broken text, empty text and NULL each
    // lead to an empty map, and the parameter itself is still loaded.
    QTest::newRow("templates array") << "templates = '[1, 2]'"
                                     << "values" << QVariant(QVariantMap());
    QTest::newRow("templates invalid") << "templates = '{oops'"
                                       << "values" << QVariant(QVariantMap());
    QTest::newRow("templates empty") << "templates = ''"
                                     << "values" << QVariant(QVariantMap());
    QTest::newRow("templates null") << "templates = NULL"
                                    << "values" << QVariant(QVariantMap());
    // The pattern would accept even an empty text, yet a NULL value is not valid. The value has to
    // exist before the pattern counts.
    QTest::newRow("value null") << "value = NULL, regExp = '.*'"
                                << "valid" << QVariant(false);
    QTest::newRow("value matches whole") << "value = '12345', regExp = '[0-9]+'"
                                         << "valid" << QVariant(true);
    // The digits 12 fit the pattern but the letter after them does not. The value has to match
    // from beginning to end, so finding a matching part is not enough.
    QTest::newRow("value matches a part") << "value = '12a', regExp = '[0-9]+'"
                                          << "valid" << QVariant(false);
    QTest::newRow("texts") << "label = 'Account', mask = '999', keyboardType = 'digits', keyboardLanguage = "
                              "'ru', keyboardLayout = 'l', checkLabel = 'Acc'"
                           << "texts" << QVariant("Account|999|digits|ru|l|Acc");
    // This is 2 to the power of 32 plus 1, which would turn into 1 if the kind passed through a
    // 32-bit integer.
    QTest::newRow("kind and flags") << "kind = 4294967297, flags = 9"
                                    << "kindflags" << QVariant("4294967297|9");
}

void TestDbStores::parameterValues()
{
    QFETCH(QString, columns);
    QFETCH(QString, field);
    QFETCH(QVariant, expected);

    DbConnector connector(false, nullptr);
    fillProviders(DbTestSupport::connection(connector));
    // The update has no condition because the row inserted just before is the only parameter in
    // the table; fillProviders adds none.
    execAll(DbTestSupport::connection(connector),
            {"insert into providerparams (id, providerId, pos, name) values (5, 100, 0, 'acc')",
             "update providerparams set " + columns});
    ProvidersLoader loader(&connector, nullptr);
    const QList<ProviderParameter> params = loader.params(100);
    QCOMPARE(params.size(), 1);
    const ProviderParameter& p = params.first();
    QVariant actual;
    if (field == "barcodeStart")
        actual = p.barcodeStart();
    else if (field == "barcodeFinish")
        actual = p.barcodeFinish();
    else if (field == "values")
        actual = p.values();
    else if (field == "valid")
        actual = p.isValid();
    else if (field == "texts")
        actual = QStringList{p.label(),          p.mask(),      p.keyboardType(), p.keyboardLanguage(),
                             p.keyboardLayout(), p.checkLabel()}
                     .join('|');
    else
        actual = QStringLiteral("%1|%2").arg(p.kind()).arg(p.flags());
    QCOMPARE(actual, expected);
}

void TestDbStores::providerCaches()
{
    QScopedPointer<DbConnector> connector(new DbConnector(false, nullptr));
    fillProviders(DbTestSupport::connection(*connector));
    ProvidersLoader loader(connector.data(), nullptr);

    ProvidersGroup group;
    // With true as the last argument the loader may answer from its cache. The cache is empty at
    // this point, so the two calls read the rows and fill it.
    QVERIFY(loader.providerGroupById(group, 20, true));
    QCOMPARE(group.name(), QStringLiteral("Mobile"));
    Provider provider;
    QVERIFY(loader.providerById(provider, 100, true));

    execAll(DbTestSupport::connection(*connector),
            {"update groups set name = 'Mobile 2' where id = 20",
             "update providers set name = 'Operator 2' where id = 100"});
    // The row has been changed behind the loader's back, so the old name proves that the answer
    // came from the cache. With false, two lines further, the row is read again.
    QVERIFY(loader.providerGroupById(group, 20, true));
    QCOMPARE(group.name(), QStringLiteral("Mobile"));
    QVERIFY(loader.providerGroupById(group, 20, false));
    QCOMPARE(group.name(), QStringLiteral("Mobile 2"));
    QVERIFY(loader.providerGroupById(group, 20, true));
    QCOMPARE(group.name(), QStringLiteral("Mobile"));  // the cache keeps the first copy

    QVERIFY(loader.providerById(provider, 100, false));
    QCOMPARE(provider.name(), QStringLiteral("Operator 2"));
    // The provider is emptied first, so the name compared below has to come from the next call and
    // not from the one before.
    provider = Provider();
    QVERIFY(loader.providerById(provider, 100, true));
    QCOMPARE(provider.name(), QStringLiteral("Operator 2"));  // replaced in the cache

    Provider untouched;
    untouched.setName("caller");
    QVERIFY(!loader.providerById(untouched, 555, true));
    QCOMPARE(untouched.name(), QStringLiteral("caller"));
    QVERIFY(!loader.providerGroupById(group, 555, true));

    // Without a connector, what is in the cache can still be served: provider 100 and group 20 are
    // found, while provider 200 was never loaded and fails. The condition variant also empties the
    // caller's map in this case.
    connector.reset();
    QVERIFY(loader.providerById(provider, 100, true));
    QVERIFY(loader.providerGroupById(group, 20, true));
    QVERIFY(!loader.providerById(provider, 200, true));
    QMap<qint64, Provider> map{{1, Provider()}};
    QVERIFY(!loader.providersByFilter(map, "p.id >= 0"));
    QVERIFY(map.isEmpty());
    map.insert(1, Provider());
    QVERIFY(!loader.providersByIds(map, QList<qint64>{100}));
    QCOMPARE(map.size(), 1);  // the id variant leaves it untouched when not connected
}

void TestDbStores::providersByIds()
{
    DbConnector connector(false, nullptr);
    fillProviders(DbTestSupport::connection(connector));
    ProvidersLoader loader(&connector, nullptr);
    QMap<qint64, Provider> providers;
    // Provider 300 has no group and is left out without making the call fail, so a caller that
    // needs every id has to compare the keys. The order of the ids does not matter, as the map
    // sorts them.
    QVERIFY(loader.providersByIds(providers, QStringList{"200", "100", "300"}));
    QCOMPARE(providers.keys(), (QList<qint64>{100, 200}));
    QVERIFY(loader.providersByIds(providers, QList<qint64>{200}));
    QCOMPARE(providers.keys(), (QList<qint64>{200}));
    // An empty id list counts as a failure and still empties the map.
    QVERIFY(!loader.providersByIds(providers, QStringList()));
    QVERIFY(providers.isEmpty());

    // Texts that are not 64-bit numbers never reach the statement.
    providers.insert(1, Provider());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not a number"));
    // One bad text refuses the whole list, although 100 is a valid id. The map is emptied, so the
    // entry added above is gone.
    QVERIFY(!loader.providersByIds(providers, QStringList{"100", "0) or (1=1"}));
    QVERIFY(providers.isEmpty());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not a number"));
    // Twenty nines in a row are all digits but exceed the largest 64-bit number, so the conversion
    // fails and the text is refused like any other that is not a number.
    QVERIFY(!loader.providersByIds(providers, QStringList{"99999999999999999999"}));
}

void TestDbStores::resetVersions()
{
    ProvidersLoader loader;
    // The provider table is still empty. Updating no row is a success, so a reset on a new
    // database returns true.
    QVERIFY(loader.resetProvidersObjVersion());
    DbConnector connector(false, nullptr);
    fillProviders(DbTestSupport::connection(connector));
    execAll(DbTestSupport::connection(connector), {"update providers set objVersion = 50 where id = 100"});
    QVERIFY(loader.resetProvidersObjVersion());
    // A single distinct value shows that all four rows were reset, among them 300 and 400, which
    // the loader does not return because they lack a group.
    QCOMPARE(rows(DbTestSupport::connection(connector), "select distinct objVersion from providers"),
             QStringLiteral("0"));
    ObjVersionController cursors(&connector, nullptr);
    // Both start at 9, a value the database does not contain, so unchanged variables would be
    // noticed. After the reset the version is 0 and the id is 400, the highest one stored.
    qint64 version = 9, id = 9;
    QVERIFY(cursors.getProvidersVersion(version, id));
    QCOMPARE(version, qint64(0));
    QCOMPARE(id, qint64(400));
}

// A failing statement is logged at the operation's level, from the operation's own
// source and function.
void TestDbStores::failureLogPlaces_data()
{
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("file");

    const QString profiles = "src/db/implementation/formprofilesloader.cpp";
    const QString providers = "src/db/implementation/providersloader.cpp";
    // Item 5 is stored under profile 2000, while the test writes an item 5 under profile 1000.
    // That gives the save and the create a failing item insert after the profile row itself was
    // written.
    const QStringList profile{"insert into formProfiles (id, dealerId, name) values (1000, 5, 'R')",
                              "insert into formProfiles (id, dealerId, name) values (2000, 5, 'S')",
                              "insert into formProfileItems (id, profileId) values (5, 2000)"};
    // Renaming a table is the usual way here to make a statement fail. Failed reads are expected
    // as critical and failed form profile writes as warnings, while the reset of the provider
    // loader is critical although it writes.
    QTest::newRow("load profiles") << QStringList{"alter table formProfiles rename to moved"}
                                   << "loadProfiles" << int(QtCriticalMsg)
                                   << "virtual bool FormProfilesLoader::loadProfiles(bool)" << profiles;
    QTest::newRow("load items")
        << QStringList{profile.first(), "drop table formProfileItems"} << "loadProfiles" << int(QtCriticalMsg)
        << "virtual bool FormProfilesLoader::loadProfileItems(ProviderFormProfile&, bool)" << profiles;
    QTest::newRow("save profile item")
        << profile << "saveProfile" << int(QtWarningMsg)
        << "virtual bool FormProfilesLoader::saveProfile(ProviderFormProfile)" << profiles;
    QTest::newRow("create profile item")
        << profile << "createProfile" << int(QtWarningMsg)
        << "qint64 FormProfilesLoader::createProfile(ProviderFormProfile)" << profiles;
    QTest::newRow("create group") << QStringList{"alter table formProfiles rename to moved"} << "createGroup"
                                  << int(QtWarningMsg)
                                  << "bool FormProfilesLoader::createNewProfileOrGroup(bool)" << profiles;
    // No preparation is needed: the test passes an empty condition, which makes the statement fail
    // by itself, as providerConditions shows.
    QTest::newRow("providers by condition")
        << QStringList() << "providersByFilter" << int(QtCriticalMsg)
        << "bool ProvidersLoader::providersByFilter(QMap<long long int, Provider>&, const QString&)"
        << providers;
    QTest::newRow("groups by condition") << QStringList() << "providerGroupssByFilter" << int(QtCriticalMsg)
                                         << "bool ProvidersLoader::providerGroupssByFilter(QMap<long long "
                                            "int, ProvidersGroup>&, const QString&)"
                                         << providers;
    QTest::newRow("group by id") << QStringList{"alter table groups rename to moved"} << "providerGroupById"
                                 << int(QtCriticalMsg)
                                 << "bool ProvidersLoader::providerGroupById(ProvidersGroup&, qint64, bool)"
                                 << providers;
    // The provider and its group stay intact, so the provider can be loaded and just its
    // parameters fail. The record therefore has to name params and not providerById, which called
    // it.
    QTest::newRow("parameters")
        << QStringList{"insert into groups (id, name) values (1, 'G')",
                       "insert into providers (id, groupId, name) values (10, 1, 'P')",
                       "alter table providerparams rename to moved"}
        << "providerById" << int(QtCriticalMsg)
        << "QList<ProviderParameter> ProvidersLoader::params(const QVariant&) const" << providers;
    QTest::newRow("reset") << QStringList{"alter table providers rename to moved"} << "reset"
                           << int(QtCriticalMsg) << "bool ProvidersLoader::resetProvidersObjVersion()"
                           << providers;
}

void TestDbStores::failureLogPlaces()
{
    QFETCH(QStringList, setup);
    QFETCH(QString, action);
    QFETCH(int, type);
    QFETCH(QString, function);
    QFETCH(QString, file);

    // This connector stays open for the whole test. The store below uses the same connection, so
    // it meets the tables as the setup statements left them.
    DbConnector connector(false, nullptr);
    execAll(DbTestSupport::connection(connector), setup);
    g_logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler(recordMessage);
    bool result = true;
    QString storeReason;
    {
        FormProfilesLoader store;
        ProvidersLoader loader(&connector, nullptr);
        ProviderFormProfile profile;
        profile.setId(1000);
        profile.setName("R");
        profile.setItems({makeItem(5, "clash", 0)});  // item id 5 belongs to profile 2000
        // One chain serves all rows. Each branch brings its result to a bool that is false on
        // failure, so the checks after the handler is restored can be shared.
        if (action == "loadProfiles") {
            result = store.loadProfiles(false);
            // loadProfiles still returns true in the row without an item table, so the items are
            // loaded directly to get their failure as a result. The first record already stems
            // from the load above and names the same function.
            if (result)  // the items' failure does not fail the load
                result = store.loadProfileItems(profile, false);
        } else if (action == "saveProfile") {
            result = store.saveProfile(profile);
        } else if (action == "createProfile") {
            result = store.createProfile(profile) > 0;
        } else if (action == "createGroup") {
            result = store.createNewProfileOrGroup(false);
        } else if (action == "providersByFilter") {
            QMap<qint64, Provider> found;
            result = loader.providersByFilter(found, QString());
        } else if (action == "providerGroupssByFilter") {
            QMap<qint64, ProvidersGroup> found;
            result = loader.providerGroupssByFilter(found, QString());
        } else if (action == "providerGroupById") {
            ProvidersGroup group;
            result = loader.providerGroupById(group, 1, true);
        } else if (action == "providerById") {
            Provider provider;
            QVERIFY(loader.providerById(provider, 10, true));  // a parameter failure keeps the provider
            QVERIFY(provider.params().isEmpty());
            // The provider itself was found, so the call has succeeded. The result is set to false
            // by hand to satisfy the shared check below, which expects every row to fail.
            result = false;
        } else if (action == "reset") {
            result = loader.resetProvidersObjVersion();
        }
        storeReason = store.errorString();
    }
    qInstallMessageHandler(previous);
    QVERIFY(!result);
    // Form profile operations also offer the reason for the user.
    if (file.endsWith("formprofilesloader.cpp"))
        QVERIFY2(!storeReason.isEmpty(), qPrintable(action));
    QVERIFY(!g_logged.isEmpty());
    const LoggedLine first = g_logged.first();
    QCOMPARE(int(first.type), type);
    QCOMPARE(first.function, function);
    // The end of the path is compared, because the part before src depends on where the project is
    // built.
    QVERIFY2(first.file.endsWith(file), qPrintable(first.file));
}

// ---- map and JSON forms ----

void TestDbStores::itemUploadForm()
{
    ProviderFormProfileItem item;
    item.setId(7);
    item.setProviderId(100);
    const QVariantMap map = item.toVariantMap();
    // The keys come in alphabetical order because a QVariantMap sorts them. subProfileLocalUid is
    // absent here and appears only when a sub-profile is given by its uid, as
    // itemSubProfileTranslation shows.
    QCOMPARE(map.keys(),
             (QStringList{"id", "img", "localUid", "providerGroupId", "providerId", "removed", "sortOrder",
                          "subProfileId", "title", "viewStyle"}));
    QCOMPARE(map.value("id").toLongLong(), qint64(7));
    QCOMPARE(map.value("providerId").toLongLong(), qint64(100));
    // An unset link is not left out of the map. The key stays with an invalid value, which becomes
    // null in JSON, whereas sort order, style and removed are real zeros.
    for (const char* key : {"providerGroupId", "subProfileId", "localUid", "img"})
        QVERIFY2(!map.value(key).isValid(), key);
    QCOMPARE(map.value("sortOrder"), QVariant(0));
    QCOMPARE(map.value("viewStyle"), QVariant(0));
    QCOMPARE(map.value("removed"), QVariant(0));
    QCOMPARE(map.value("title").userType(), int(QMetaType::QString));

    const QJsonObject json = QJsonDocument::fromJson(item.toJson().toUtf8()).object();
    QVERIFY(json.value("providerGroupId").isNull());
    QVERIFY(json.value("img").isNull());
    // The fallback x is returned when the value is not a text. Getting an empty string instead
    // shows that an unset title is sent as empty text and not as null.
    QCOMPARE(json.value("title").toString(QStringLiteral("x")), QString());
    QVERIFY(json.value("title").isString());
    QCOMPARE(json.value("id").toDouble(), 7.0);
    QVERIFY(item.toJson().contains("\n    \""));  // indented layout
}

void TestDbStores::itemIdAndImage()
{
    ProviderFormProfileItem item;
    item.setId(7);
    item.setLocalUid("abc");
    QVariantMap map = item.toVariantMap();
    // An item with a local uid is sent under that uid, and its id, though set to 7, becomes an
    // invalid value. Without a local uid it is the other way round, as itemUploadForm shows.
    QVERIFY(!map.value("id").isValid());
    QCOMPARE(map.value("localUid").toString(), QStringLiteral("abc"));

    item.setImageFileName("pic.png");
    item.setImageHash("ab12");
    item.setImgId(12);
    map = item.toVariantMap();
    BoxFileDescriptor expected;
    expected.setName("pic.png");
    expected.setDataHash("ab12");
    // The item's own image name and hash are enough to build the descriptor. The expected one has
    // no id, so the image id 12 is not carried into the map.
    QCOMPARE(map.value("img").toMap(), expected.toVariantMap());

    // An image id whose descriptor the store lacks gives a default descriptor's map.
    item.setImageHash(QString());
    map = item.toVariantMap();
    QCOMPARE(map.value("img").toMap(), BoxFileDescriptor().toVariantMap());

    // A stored descriptor is looked up by the image id.
    {
        DbConnector connector(false, nullptr);
        FileDescriptorsController store(&connector, nullptr);
        BoxFileDescriptor stored = icon("cd34", "stored.png");
        stored.setId(12);
        stored.setDealerId(1001);
        QVERIFY(store.saveDescriptor(stored, true));
    }
    // The item still has its own image name, but since its hash is empty the descriptor is looked
    // up by id 12. The stored name and hash replace what the item knows.
    map = item.toVariantMap();
    QCOMPARE(map.value("img").toMap().value("name").toString(), QStringLiteral("stored.png"));
    QCOMPARE(map.value("img").toMap().value("dataHash").toString(), QStringLiteral("cd34"));
    QCOMPARE(map.value("img").toMap().value("id").toLongLong(), qint64(12));
}

void TestDbStores::itemSubProfileTranslation()
{
    {
        DbConnector connector(false, nullptr);
        // Profile 9 has a temp id and profile 8 has an empty one, and this difference decides
        // whether an item refers to its sub-profile by uid or by number. The block closes the
        // connector before the items look the profiles up.
        execAll(
            DbTestSupport::connection(connector),
            {"insert into formProfiles (id, dealerId, name, tempId, localUid) values (9, 1, 'S', 'T', 'L9')",
             "insert into formProfiles (id, dealerId, name, tempId, localUid) values (8, 1, 'E', '', 'L8')"});
    }
    ProviderFormProfileItem item;
    item.setId(1);
    item.setSubProfileId(9);
    // The upload form replaces the number 9 by the temp id T and leaves subProfileId without a
    // value. The local form carries both, so the number is not lost there.
    QVariantMap upload = item.toVariantMap();
    QVERIFY(!upload.value("subProfileId").isValid());
    QCOMPARE(upload.value("subProfileLocalUid").toString(), QStringLiteral("T"));
    QVariantMap local = item.toLocalVariantMap();
    QCOMPARE(local.value("subProfileId").toLongLong(), qint64(9));
    QCOMPARE(local.value("subProfileLocalUid").toString(), QStringLiteral("T"));

    // Profile 8 is found but its temp id is empty, so the number is kept in both forms and no uid
    // key is added. Otherwise the link would be sent as an empty text.
    item.setSubProfileId(8);
    upload = item.toVariantMap();
    QCOMPARE(upload.value("subProfileId").toLongLong(), qint64(8));
    QVERIFY(!upload.contains("subProfileLocalUid"));
    local = item.toLocalVariantMap();
    QCOMPARE(local.value("subProfileId").toLongLong(), qint64(8));
    QVERIFY(!local.contains("subProfileLocalUid"));

    // A negative number and, further down, an id that is not stored are passed on as they are. The
    // translation changes a link just when it finds a temp id for it.
    item.setSubProfileId(-3);
    upload = item.toVariantMap();
    QCOMPARE(upload.value("subProfileId").toLongLong(), qint64(-3));
    QVERIFY(!upload.contains("subProfileLocalUid"));

    item.setSubProfileId(55);  // not stored
    upload = item.toVariantMap();
    QCOMPARE(upload.value("subProfileId").toLongLong(), qint64(55));
    QVERIFY(!upload.contains("subProfileLocalUid"));
}

void TestDbStores::itemExportForm()
{
    {
        DbConnector connector(false, nullptr);
        execAll(DbTestSupport::connection(connector),
                {"insert into formProfiles (id, dealerId, name, tempId, localUid) values (9, 1, 'S', 'T', "
                 "'L9')"});
    }
    // The keys are the ids of the exported profiles. The texts beside them are not used for the
    // link: sub-profile 9 comes out with L9 from the database and not with nine.
    const QMap<qint64, QString> exported{{5, "five"}, {9, "nine"}};
    ProviderFormProfileItem opening9;
    opening9.setId(3);
    opening9.setLocalUid("own");
    opening9.setSubProfileId(9);
    const QVariantMap first = opening9.toVariantMap(exported, false);
    QVERIFY(!first.value("subProfileId").isValid());
    // The export form takes the local uid L9, where the upload form takes the temp id T of the
    // same profile.
    QCOMPARE(first.value("subProfileLocalUid").toString(), QStringLiteral("L9"));
    QVERIFY(!first.value("id").isValid());
    // Export does not carry the item's own uid over. A new one is made on each call, as the second
    // call below shows, so two exports of one item do not share an identity.
    const QString uid = first.value("localUid").toString();
    QCOMPARE(uid.size(), 36);
    QVERIFY(QRegularExpression("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$")
                .match(uid)
                .hasMatch());
    QVERIFY(opening9.toVariantMap(exported, false).value("localUid").toString() != uid);

    ProviderFormProfileItem opening4;
    // Sub-profile 4 is not among the exported ids, so the link stays a number. The item's own id
    // is dropped all the same and replaced by a new uid.
    opening4.setId(4);
    opening4.setSubProfileId(4);
    const QVariantMap second = opening4.toVariantMap(exported, false);
    QCOMPARE(second.value("subProfileId").toLongLong(), qint64(4));
    QVERIFY(!second.contains("subProfileLocalUid"));
    QVERIFY(!second.value("id").isValid());
    QCOMPARE(second.value("localUid").toString().size(), 36);

    // An exported sub-profile that the database lacks gives an empty local uid.
    ProviderFormProfileItem opening5;
    opening5.setSubProfileId(5);
    // Profile 5 is exported but missing from the database. The key is still written, with empty
    // text, so unlike the plain upload of an unknown sub-profile the number is not kept.
    const QVariantMap third = opening5.toVariantMap(exported, false);
    QVERIFY(third.contains("subProfileLocalUid"));
    QVERIFY(third.value("subProfileLocalUid").toString().isEmpty());
}

void TestDbStores::profileForms()
{
    ProviderFormProfile profile;
    profile.setTempId("T");
    profile.setName("P");
    // An empty map of exported ids selects the upload form. With a temp id set, the profile goes
    // out under that text as localUid and its id has no value.
    QVariantMap map = profile.toVariantMap({});
    QCOMPARE(map.keys(), (QStringList{"dealerId", "id", "img", "items", "localUid", "name", "options"}));
    QVERIFY(!map.value("id").isValid());
    QCOMPARE(map.value("localUid").toString(), QStringLiteral("T"));
    QCOMPARE(map.value("dealerId"), QVariant::fromValue<qint64>(0));
    // An unset dealer is sent as the number 0 and missing items as an empty list. Both have to be
    // valid values, since an invalid one would become null in JSON.
    QVERIFY(map.value("dealerId").isValid());
    QCOMPARE(map.value("items").toList().size(), 0);
    QVERIFY(map.value("items").isValid());

    profile = ProviderFormProfile();
    profile.setId(5);
    profile.setLocalUid("L5");
    // The key is written for a positive link alone. Unlike the links of an item, it is left out
    // completely for -1 and 0 and does not appear with an empty value.
    for (qint64 change : {qint64(-1), qint64(0)}) {
        profile.setChangeProfileId(change);
        QVERIFY(!profile.toVariantMap({}).contains("overpayProfileId"));
    }
    profile.setChangeProfileId(15);
    map = profile.toVariantMap({});
    QCOMPARE(map.value("overpayProfileId").toLongLong(), qint64(15));
    QCOMPARE(map.value("id").toLongLong(), qint64(5));
    // Without a temp id the profile is sent by its number. The local uid L5 is set but is not used
    // in this form.
    QVERIFY(!map.value("localUid").isValid());

    // Export form with the profile's own id among the exported ones.
    map = profile.toVariantMap({{5, ""}});
    // Being among the exported ids turns the number into the local uid L5. The empty text stored
    // beside the id has no influence.
    QVERIFY(!map.value("id").isValid());
    QCOMPARE(map.value("localUid").toString(), QStringLiteral("L5"));
    profile.setLocalUid(QString());
    map = profile.toVariantMap({{5, ""}});
    // An exported profile without a local uid gets an empty text and not an invalid value. The
    // JSON check after it makes sure that this arrives as a string and not as null.
    QCOMPARE(map.value("localUid").userType(), int(QMetaType::QString));
    QVERIFY(
        QJsonDocument::fromJson(profile.toJson({{5, ""}}).toUtf8()).object().value("localUid").isString());

    profile.setItems({makeItem(1, "a", 0), makeItem(2, "b", 1)});
    map = profile.toVariantMap({});
    QCOMPARE(map.value("items").toList().size(), 2);
    QCOMPARE(map.value("items").toList().at(1).toMap().value("title").toString(), QStringLiteral("b"));
}

void TestDbStores::readingMaps()
{
    ProviderFormProfile profile;
    profile.setId(3);
    profile.setName("keep");
    profile.setImageFileName("f.png");
    profile.setImageHash("aa");
    profile.setItems({makeItem(1, "a", 0), makeItem(2, "b", 1), makeItem(3, "c", 2)});
    // Reading changes the fields whose keys are present and keeps the rest, so a partial map works
    // as an update. The one text localUid sets temp id and local uid together.
    profile.fromVariantMap({{"localUid", "u1"}});
    QCOMPARE(profile.tempId(), QStringLiteral("u1"));
    QCOMPARE(profile.localUid(), QStringLiteral("u1"));
    QCOMPARE(profile.id(), qint64(3));
    QCOMPARE(profile.name(), QStringLiteral("keep"));
    QCOMPARE(profile.items().size(), 3);

    // An img key without a value leaves the image name and hash as they are. An items key with an
    // empty list, in contrast, does remove the three items.
    profile.fromVariantMap({{"img", QVariant()}});
    QCOMPARE(profile.imageFileName(), QStringLiteral("f.png"));
    QCOMPARE(profile.imageHash(), QStringLiteral("aa"));
    profile.fromVariantMap({{"items", QVariantList()}});
    QVERIFY(profile.items().isEmpty());

    // The values arrive in mixed types and are converted: the double 2 to the power of 40 to an
    // id, the text 12 to the number 12, and the text x to 0. The second list entry is a number and
    // not a map; it still takes its place, as a default item, so the size is 2.
    profile.fromVariantMap({{"id", 1099511627776.0},
                            {"options", 1},
                            {"name", "N"},
                            {"img", QVariantMap{{"name", "n.png"}, {"dataHash", "bb"}}},
                            {"items",
                             QVariantList{QVariantMap{{"id", "12"},
                                                      {"sortOrder", 4.0},
                                                      {"subProfileLocalUid", "S"},
                                                      {"providerId", "x"},
                                                      {"removed", 1}},
                                          5}}});
    QCOMPARE(profile.id(), qint64(1099511627776LL));
    QCOMPARE(profile.options(), 1);
    QCOMPARE(profile.imageFileName(), QStringLiteral("n.png"));
    QCOMPARE(profile.imageHash(), QStringLiteral("bb"));
    QCOMPARE(profile.items().size(), 2);
    const ProviderFormProfileItem read = profile.items().at(0);
    QCOMPARE(read.id(), qint64(12));
    QCOMPARE(read.sortOrder(), 4);
    QCOMPARE(read.subProfileLocalUid(), QStringLiteral("S"));
    QCOMPARE(read.providerId(), qint64(0));
    QCOMPARE(read.removed(), 1);
    QCOMPARE(profile.items().at(1), ProviderFormProfileItem());  // not an object

    // Text that is no JSON, and JSON whose top level is an array, are both ignored. The profile
    // read before stays complete, so a failed read cannot leave it half filled.
    const ProviderFormProfile before = profile;
    profile.fromJson("not json");
    profile.fromJson("[1, 2]");
    QCOMPARE(profile, before);
    QCOMPARE(profile.items().size(), 2);
}

void TestDbStores::exportJsonRoundTrip()
{
    {
        DbConnector connector(false, nullptr);
        execAll(DbTestSupport::connection(connector),
                {"insert into formProfiles (id, dealerId, name, tempId, localUid) values (9, 1, 'Sub', 'T9', "
                 "'L9')"});
    }
    ProviderFormProfile profile;
    profile.setId(5);
    profile.setLocalUid("L5");
    profile.setName("Root");
    ProviderFormProfileItem item = makeItem(3, "to sub", 0);
    item.setSubProfileId(9);
    item.setProviderGroupId(20);
    profile.setItems({item});
    // Both the profile and the sub-profile are among the exported ids, so the two numbers are
    // replaced by local uids and the text can be read into a database with other ids.
    const QString json = profile.toJson({{5, "a"}, {9, "b"}});
    const QStringList keysInOrder{"\"dealerId\"", "\"id\"",   "\"img\"",    "\"items\"",
                                  "\"localUid\"", "\"name\"", "\"options\""};
    int last = -1;
    // Each search gives the first place a key occurs. For localUid that is the one inside the
    // item, which still lies after items and before the name of the profile, so the rising order
    // holds.
    for (const QString& key : keysInOrder) {
        const int at = json.indexOf(key);
        QVERIFY2(at > last, qPrintable(key));
        last = at;
    }

    ProviderFormProfile imported;
    imported.fromJson(json);
    // The exported id is null and reads back as 0, which marks the profile as not yet stored. It
    // is known by the uid L5 instead.
    QCOMPARE(imported.id(), qint64(0));
    QCOMPARE(imported.tempId(), QStringLiteral("L5"));
    QCOMPARE(imported.localUid(), QStringLiteral("L5"));
    QCOMPARE(imported.name(), QStringLiteral("Root"));
    QCOMPARE(imported.items().size(), 1);
    const ProviderFormProfileItem back = imported.items().first();
    QCOMPARE(back.id(), qint64(0));
    QCOMPARE(back.localUid().size(), 36);
    // The link has no number after the import, just the local uid of the sub-profile. The provider
    // group is not translated and keeps its number 20.
    QCOMPARE(back.subProfileId(), qint64(0));
    QCOMPARE(back.subProfileLocalUid(), QStringLiteral("L9"));
    QCOMPARE(back.providerGroupId(), qint64(20));
    QCOMPARE(back.title(), QStringLiteral("to sub"));
}

// Ids beyond 2^53 do not fit a double; the JSON text carries their exact digits and
// reads back unchanged.
void TestDbStores::largeIntegersInJson_data()
{
    QTest::addColumn<qint64>("number");
    // The nearest double is 9007199254740992, so a single step through floating point would show
    // in the last digit. The row with 2 to the power of 53 checks the last number below that
    // limit.
    QTest::newRow("2^53 + 1") << qint64(9007199254740993LL);
    QTest::newRow("largest") << std::numeric_limits<qint64>::max();
    QTest::newRow("negative") << qint64(-9007199254740995LL);
    QTest::newRow("smallest") << std::numeric_limits<qint64>::min();
    QTest::newRow("2^53 stays a plain number") << qint64(9007199254740992LL);
}

void TestDbStores::largeIntegersInJson()
{
    QFETCH(qint64, number);
    ProviderFormProfile profile;
    profile.setId(number);
    profile.setDealerId(number);
    profile.setName("Large");
    // This link stays at a positive value in every row, because the key is written for positive
    // numbers alone and would be missing in the negative rows.
    profile.setChangeProfileId(std::numeric_limits<qint64>::max());
    ProviderFormProfileItem item = makeItem(number, "item", 0);
    item.setProviderId(number);
    item.setProviderGroupId(number);
    // With a hash set, the image map is built from the item's own fields and needs no descriptor
    // in the database. The look-up by image id is tested separately further down.
    item.setImageHash("ab");
    item.setImageFileName("n.png");
    profile.setItems({item});

    const QString json = profile.toJson({});
    const QString digits = QString::number(number);
    // The comma after the digits makes sure that the number ends there and that no quotation mark
    // follows, so it is a JSON number and not a text.
    QVERIFY2(json.contains(QStringLiteral("\"id\": %1,").arg(digits)), qPrintable(json));
    QVERIFY2(json.contains(QStringLiteral("\"dealerId\": %1,").arg(digits)), qPrintable(json));
    QVERIFY2(json.contains(QStringLiteral("\"providerId\": %1,").arg(digits)), qPrintable(json));
    // The search ends with a line break instead of a comma because this key is the last one in
    // alphabetical order.
    QVERIFY(json.contains(QStringLiteral("\"overpayProfileId\": 9223372036854775807\n")));
    // No text with this prefix may be left in the result, neither as a value nor as part of one.
    // The next check makes sure that the text is still a valid JSON object.
    QVERIFY(!json.contains(QStringLiteral("int64-")));
    QVERIFY(QJsonDocument::fromJson(json.toUtf8()).isObject());

    ProviderFormProfile back;
    back.fromJson(json);
    QCOMPARE(back.id(), number);
    QCOMPARE(back.items().size(), 1);
    QCOMPARE(back.items().at(0).id(), number);
    QCOMPARE(back.items().at(0).providerId(), number);
    QCOMPARE(back.items().at(0).providerGroupId(), number);
    QCOMPARE(back.items().at(0).imageHash(), QStringLiteral("ab"));

    const QString itemJson = item.toJson();
    // An item turned into JSON by itself has to keep the exact digits too, not just one nested in
    // a profile.
    QVERIFY2(itemJson.contains(QStringLiteral("\"providerGroupId\": %1,").arg(digits)), qPrintable(itemJson));

    // The image descriptor nested in "img" keeps its large id too.
    {
        DbConnector connector(false, nullptr);
        FileDescriptorsController store(&connector, nullptr);
        BoxFileDescriptor stored = icon("cd34", "stored.png");
        stored.setId(number);
        stored.setDealerId(number);
        QVERIFY(store.saveDescriptor(stored, true));
    }
    ProviderFormProfileItem withImage;
    withImage.setImgId(number);
    const QString imageJson = withImage.toJson();
    QVERIFY2(imageJson.contains(QStringLiteral("\"dealerId\": %1,").arg(digits)), qPrintable(imageJson));
    // Here Qt's own parser reads the text, without fromJson of the item, so the exact id has to be
    // present in the JSON itself.
    const QVariantMap image
        = QJsonDocument::fromJson(imageJson.toUtf8()).toVariant().toMap().value("img").toMap();
    QCOMPARE(image.value("id").toLongLong(), number);
    QCOMPARE(image.value("name").toString(), QStringLiteral("stored.png"));
}

// Texts that look like a marked number stay texts; the layout is Qt's indented one.
void TestDbStores::jsonLayoutOfSmallNumbers()
{
    ProviderFormProfile profile;
    profile.setId(12);
    profile.setDealerId(1001);
    // The name has the prefix int64- followed by a UUID, a colon and a number, and must not be
    // taken for a number in disguise. It has to come out as the text it is.
    profile.setName("int64-00000000-0000-0000-0000-000000000000:5");
    ProviderFormProfileItem item = makeItem(3, "\"quoted\" title", 1);
    item.setProviderId(100);
    profile.setItems({item});
    const QString json = profile.toJson({});
    // For numbers that a double can hold, the result must equal Qt's own indented JSON character
    // for character, so the extra handling of large numbers must not alter the layout.
    QCOMPARE(json, QString::fromUtf8(QJsonDocument::fromVariant(profile.toVariantMap({})).toJson()));
    ProviderFormProfile big = profile;
    // The largest dealer id forces the handling of large numbers while the misleading name is in
    // the same text. The name and the quotation marks in the item title have to survive it.
    big.setDealerId(std::numeric_limits<qint64>::max());
    ProviderFormProfile back;
    back.fromJson(big.toJson({}));
    QCOMPARE(back.name(), profile.name());
    QCOMPARE(back.items().at(0).title(), QStringLiteral("\"quoted\" title"));
}

// This main creates a QCoreApplication and no windows, so the tests run without a display. The
// include after it is needed because the class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestDbStores)
#include "tst_dbstores.moc"
