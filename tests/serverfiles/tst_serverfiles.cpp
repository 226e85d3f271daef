// The server files mirror on real folders, and the box data loader's roads over it and
// the stand-in: the project and skin lists, the package uploads, and the upload of the
// dealer's sounds followed by the reading of their server ids.

#include "appfolders.h"
#include "boxdataloader.h"
#include "dbtestsupport.h"
#include "serverfilescontainer.h"
#include "standintestsupport.h"
#include "unziparchive.h"
#include "ziparchive.h"

#include <QCryptographicHash>
#include <QJsonDocument>

#include <limits>

using namespace StandinTestSupport;

namespace {

// Records the loader's signals so that a test can wait for a count to change and then compare the
// exact order of the messages. It must be built before the road starts, because some messages are
// sent during the starting call itself. It needs no Q_OBJECT, as it only receives signals through
// lambdas, and declaring it after the loader means it is destroyed first.
class RoadWatch : public QObject
{
public:
    explicit RoadWatch(BoxDataLoader& loader)
    {
        connect(&loader, &BoxDataLoader::processDescription, this,
                [this](const QString& text) { lines << text; });
        connect(&loader, &BoxDataLoader::processAdditionalDescription, this,
                [this](const QString& text) { additional << text; });
        // Only the code is kept. The readable error text reaches the tests through the description
        // lines, as "Server error: ...".
        connect(&loader, &BoxDataLoader::error, this, [this](int code, const QString&) { errors << code; });
        connect(&loader, &BoxDataLoader::formProjectsAndSkinsDownloaded, this, [this] { ++lists; });
        connect(&loader, &BoxDataLoader::dealerServerFilesUploaded, this, [this] { ++uploaded; });
        connect(&loader, &BoxDataLoader::allDownloadsFinished, this, [this] { ++downloads; });
    }

    QStringList lines;
    QStringList additional;
    QList<int> errors;
    int lists = 0;
    int uploaded = 0;
    int downloads = 0;
};

// Creates the missing parent folders and replaces an earlier file of that name. The file is closed
// on return, so a container built afterwards reads the full content. A failed open marks the test
// as failed, but QVERIFY returns only from this helper and not from the calling test.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that cannot be opened gives a marker instead of an empty array. Otherwise a test that
// expects empty content, such as the "empty sound" row, would pass without the file being there.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Lower-case hex text of 32 characters, the form expected both as the entry name in a sound
// package and as its "dataHash".
QString md5Hex(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

// Broken JSON, or JSON whose top level is not an object, gives an empty map, so a later value()
// yields an invalid variant and the comparison fails without a crash.
QVariantMap jsonMap(const QByteArray& bytes)
{
    return QJsonDocument::fromJson(bytes).toVariant().toMap();
}

// The entries of a zip archive, extracted into the folder.
QStringList unzipInto(const QString& archive, const QString& folder)
{
    UnZip unzip;
    // A failure comes back as a one-element list that cannot equal an expected file list, so the
    // caller's QCOMPARE reports it without a separate status.
    if (unzip.openArchive(archive) != UnZip::Ok || unzip.extractAll(folder) != UnZip::Ok)
        return {QStringLiteral("<not a zip>")};
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// Wraps the entries in the "items" array and keeps their order. The tests with two entries of the
// same uid depend on that order.
QString infoJson(const QList<QVariantMap>& entries)
{
    QVariantList items;
    for (const QVariantMap& entry : entries)
        items << entry;
    return QString::fromUtf8(
        QJsonDocument::fromVariant(QVariantMap{{QStringLiteral("items"), items}}).toJson());
}

// An invalid id or an empty descr leaves the key out altogether instead of writing null or "".
// This is how a test gets an entry without an id, which the container then loads as -1.
QVariantMap entry(const QVariant& id, const QString& uid, int type, const QString& descr = QString())
{
    QVariantMap map{{QStringLiteral("uid"), uid}, {QStringLiteral("type"), type}};
    if (id.isValid())
        map.insert(QStringLiteral("id"), id);
    if (!descr.isEmpty())
        map.insert(QStringLiteral("descr"), descr);
    return map;
}

// Stands for one row of a server list as syncIds() sees it: the local uid picks the sound, the id
// is the one to store.
BoxFileDescriptor descriptor(qint64 id, const QString& localUid)
{
    BoxFileDescriptor d;
    d.setId(id);
    d.setLocalUid(localUid);
    return d;
}

}  // namespace

class ServerFilesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void dealerWithoutInfoFile();
    void loadingKeepsOnlySoundsWithFiles();
    void savedListFormat();
    void lookUps();
    void fileSizes_data();
    void fileSizes();
    void syncIds();
    void largeIdsRoundTrip_data();
    void largeIdsRoundTrip();
    void removeItems();
    void brokenInfoFileIsNeverOverwritten_data();
    void brokenInfoFileIsNeverOverwritten();
    void uidsMustBePlainFileNames();

    void projectAndSkinLists();
    void listRoadThatFailsHalfWay();
    void packageUploads_data();
    void packageUploads();
    void packageUploadAnsweredWithAnError();
    void soundPackages_data();
    void soundPackages();
    void soundPackageWithoutMirrorOrFile();
    void dealerSoundsAreUploadedAndGetTheirIds();
    void soundThatCannotBePackedIsReported();
    void emptyUploadQueue();
    void roadWithoutMirrorStillEnds();
    void failedSoundUploadEndsTheRoad();
    // Qt Test runs the slots in the order they are declared. This one has to stay last, because it
    // releases the log that the tests before it write to.
    void logsHoldNoSecret();

private:
    QString filesFolder() const { return m_app->filePath(QStringLiteral("files")); }
    // The number is the dealer id that the tests pass to the container, so files written here are
    // the ones it loads. The trailing slash matters, since callers append names directly.
    QString dealerFolder() const { return filesFolder() + QStringLiteral("/1001/"); }
    // A mirror with the sounds (uid, content) and their "info.json".
    std::unique_ptr<ServerFilesContainer> mirrorWith(const QList<QPair<QString, QByteArray>>& sounds);

    QTemporaryDir m_dir;
    std::unique_ptr<QTemporaryDir> m_app;
    std::unique_ptr<TerminalStandin> m_standin;
};

void ServerFilesTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    AbstractSettingsClass::setApplicationName(QStringLiteral("PelmarkDesigner"));
    AbstractSettingsClass::setScope(QSettings::UserScope);
    startFullLog(m_dir.filePath(QStringLiteral("logs")));
    TerminalSampleOptions options;
    options.providers = 5;
    options.providersWithImages = 2;
    m_standin = std::make_unique<TerminalStandin>(options);
    QVERIFY2(m_standin->start(m_dir.filePath(QStringLiteral("certs"))), qPrintable(m_standin->errorString()));
    // Has to follow start(), which is given the certificate folder.
    trustCertificates(m_standin->certificates());
}

void ServerFilesTest::init()
{
    // The X's are replaced by unique letters. Assigning the new folder destroys the previous
    // QTemporaryDir, which deletes the folder of the test before, so paths from one test must not
    // be used in another.
    m_app = std::make_unique<QTemporaryDir>(m_dir.filePath(QStringLiteral("app-XXXXXX")));
    QVERIFY(m_app->isValid());
    // Set again for each test because the path changes. Code that finds its folders through
    // AppFolders, like the container built without a dealer id, then lands in this test's folder.
    qputenv(AppFolders::kOverrideVariable, QFile::encodeName(m_app->path()));
    m_standin->makeCurrent();
}

void ServerFilesTest::cleanup()
{
    // The server outlives the test. A fault left in place could answer a request of the next test,
    // and leftover requests would spoil the checks that count them.
    m_standin->server().clearFaults();
    m_standin->server().clearRequests();
    // Objects waiting after deleteLater() are destroyed now, while the application folder of the
    // test that made them still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The order is sound files, then "info.json", then the container: the list is read on
// construction, and entries without a file are dropped. Each entry gets id -1 and type 5, so all
// the sounds start as unsynced. The uid "s1" gets the description "Sound s1".
std::unique_ptr<ServerFilesContainer>
ServerFilesTest::mirrorWith(const QList<QPair<QString, QByteArray>>& sounds)
{
    QList<QVariantMap> entries;
    for (const auto& sound : sounds) {
        writeFile(dealerFolder() + QStringLiteral("sound/") + sound.first, sound.second);
        entries << entry(-1, sound.first, 5, QStringLiteral("Sound %1").arg(sound.first));
    }
    writeFile(dealerFolder() + QStringLiteral("info.json"), infoJson(entries).toUtf8());
    return std::make_unique<ServerFilesContainer>(1001, filesFolder(), nullptr);
}

// Building a container creates the sound folder but no list file. A missing list counts as an
// empty one and not as broken, so saving stays possible.
void ServerFilesTest::dealerWithoutInfoFile()
{
    ServerFilesContainer container(nullptr);
    QCOMPARE(container.dealerFolder(), m_app->path() + QStringLiteral("/files/1001/"));
    QCOMPARE(container.soundDir(), container.dealerFolder() + QStringLiteral("sound/"));
    QCOMPARE(container.infoFilePath(), container.dealerFolder() + QStringLiteral("info.json"));
    QVERIFY(container.items().isEmpty());
    QVERIFY(QFileInfo(container.soundDir()).isDir());
    QVERIFY(!QFile::exists(container.infoFilePath()));
    QVERIFY(!container.isInfoFileBroken());
}

void ServerFilesTest::loadingKeepsOnlySoundsWithFiles()
{
    writeFile(dealerFolder() + QStringLiteral("sound/bell"), "ding");
    writeFile(dealerFolder() + QStringLiteral("sound/horn"), "honk");
    writeFile(dealerFolder() + QStringLiteral("sound/clip"), "video bytes");
    // Four entries for three files: "bell" is complete, "gone" has no file, "clip" has a file but
    // type 4, and "horn" has no id. Only "bell" and "horn" are kept, and "horn" gets id -1, which
    // makes it the one unsynced item.
    writeFile(dealerFolder() + QStringLiteral("info.json"),
              infoJson({entry(7, QStringLiteral("bell"), 5, QStringLiteral("Bell")),
                        entry(8, QStringLiteral("gone"), 5), entry(9, QStringLiteral("clip"), 4),
                        entry(QVariant(), QStringLiteral("horn"), 5)})
                  .toUtf8());
    ServerFilesContainer container(1001, filesFolder(), nullptr);
    const QList<ServerFileItem> items = container.items();
    QCOMPARE(items.size(), 2);
    QCOMPARE(items.at(0), ServerFileItem(7, QStringLiteral("Bell"), QStringLiteral("bell"), 5));
    QCOMPARE(items.at(1).id(), qint64(-1));
    QCOMPARE(container.unsyncedItems(), QList<ServerFileItem>{items.at(1)});

    // The next save leaves the dropped entries out of the file.
    container.syncIds({descriptor(7, QStringLiteral("bell"))});
    const QVariantList saved
        = jsonMap(readFile(container.infoFilePath())).value(QStringLiteral("items")).toList();
    QCOMPARE(saved.size(), 2);
    QCOMPARE(saved.at(1).toMap().value(QStringLiteral("uid")).toString(), QStringLiteral("horn"));
}

void ServerFilesTest::savedListFormat()
{
    ServerFilesContainer container(1001, filesFolder(), nullptr);
    // The file must exist for the second container below: addItem() takes an entry without
    // checking for it, but loading drops an entry whose file is missing.
    writeFile(container.soundDir() + QStringLiteral("bell"), "ding");
    container.addItem(5, 12, QStringLiteral("bell"), QStringLiteral("Bell"));
    // The text is compared exactly: four spaces per level, keys in alphabetical order and a
    // newline at the end. A change in any of these alters the files already on disk at the next
    // save.
    QCOMPARE(QString::fromUtf8(readFile(container.infoFilePath())),
             QStringLiteral(
                 "{\n    \"items\": [\n        {\n            \"descr\": \"Bell\",\n            \"id\": 12,\n"
                 "            \"type\": 5,\n            \"uid\": \"bell\"\n        }\n    ]\n}\n"));
    // The list must not be writable by the group or by others, whatever way it is saved.
    QVERIFY(!(QFile::permissions(container.infoFilePath())
              & (QFileDevice::WriteGroup | QFileDevice::WriteOther)));
    // Saving must leave nothing else behind in the dealer folder, such as a temporary file.
    QCOMPARE(QDir(container.dealerFolder()).entryList(QDir::Files), QStringList{QStringLiteral("info.json")});

    // Read back as it was written.
    ServerFilesContainer again(1001, filesFolder(), nullptr);
    QCOMPARE(again.items(), container.items());
    QCOMPARE(again.toMap(), container.toMap());
}

void ServerFilesTest::lookUps()
{
    writeFile(dealerFolder() + QStringLiteral("sound/twin"), "second");
    writeFile(dealerFolder() + QStringLiteral("info.json"),
              infoJson({entry(1, QStringLiteral("twin"), 5, QStringLiteral("first")),
                        entry(2, QStringLiteral("twin"), 5, QStringLiteral("second"))})
                  .toUtf8());
    ServerFilesContainer container(1001, filesFolder(), nullptr);
    // Both entries with the uid "twin" are kept on loading, and a look-up returns the first in
    // file order.
    QCOMPARE(container.itemByUid(QStringLiteral("twin")).descr(), QStringLiteral("first"));
    QCOMPARE(container.itemByUid(QString()), ServerFileItem());
    QCOMPARE(container.itemByUid(QStringLiteral("none")), ServerFileItem());
    QCOMPARE(container.localFilePathByUid(QStringLiteral("twin")),
             container.soundDir() + QStringLiteral("twin"));
    QCOMPARE(container.localFilePathByUid(QStringLiteral("none")), QString());
    QCOMPARE(container.itemsOfType(5).size(), 2);
    // -1 is the type of a default item, so asking for it must not match anything by accident.
    QVERIFY(container.itemsOfType(-1).isEmpty());
    QVERIFY(container.itemsOfType(4).isEmpty());
    // The file "twin" exists, so the empty path comes from the type: only a sound item gets a path
    // in the sound folder.
    QCOMPARE(container.localFilePath(ServerFileItem(1, QString(), QStringLiteral("twin"), 4)), QString());

    ServerFileItem item;
    item.fromMap({{QStringLiteral("descr"), QStringLiteral("only descr")}});
    // fromMap() resets the fields whose keys are absent: id and type become -1 and the uid becomes
    // empty.
    QCOMPARE(item, ServerFileItem(-1, QStringLiteral("only descr"), QString(), -1));
    // 2^40 is 1099511627776, which does not fit in 32 bits, so this fails if the id passes through
    // an int on its way into the map or back.
    item.fromMap(ServerFileItem(qint64(1) << 40, QStringLiteral("d"), QStringLiteral("u"), 5).toMap());
    QCOMPARE(item.id(), qint64(1) << 40);
}

void ServerFilesTest::fileSizes_data()
{
    QTest::addColumn<int>("bytes");
    QTest::addColumn<double>("size");
    QTest::addColumn<QString>("unit");
    // The unit changes above 1024, not at it: 1024 stays 1024 bytes, while 1025 / 1024 = 1.00098
    // is rounded to 1.0 Kb.
    QTest::newRow("1024 bytes") << 1024 << 1024.0 << QStringLiteral("byte");
    QTest::newRow("1025 bytes") << 1025 << 1.0 << QStringLiteral("Kb");
    QTest::newRow("1536 bytes") << 1536 << 1.5 << QStringLiteral("Kb");
    // 1310720 / 1048576 is exactly 1.25, and the expected 1.3 shows that one decimal is kept and a
    // half is rounded up.
    QTest::newRow("1.25 MiB") << 1310720 << 1.3 << QStringLiteral("Mb");
    // A negative count tells the test to write no file. The size is then 0 and the unit argument
    // must be left as it was.
    QTest::newRow("missing") << -1 << 0.0 << QStringLiteral("unchanged");
}

void ServerFilesTest::fileSizes()
{
    QFETCH(int, bytes);
    QFETCH(double, size);
    QFETCH(QString, unit);
    ServerFilesContainer container(1001, filesFolder(), nullptr);
    if (bytes >= 0)
        writeFile(container.soundDir() + QStringLiteral("s"), QByteArray(bytes, 'x'));
    // A start value that is no real unit, so that an untouched output argument can be told from
    // one that was set.
    QString actualUnit = QStringLiteral("unchanged");
    QCOMPARE(container.fileSize(ServerFileItem(1, QString(), QStringLiteral("s"), 5), actualUnit), size);
    QCOMPARE(actualUnit, unit);
}

void ServerFilesTest::syncIds()
{
    auto container = mirrorWith({{QStringLiteral("a"), "1"}, {QStringLiteral("b"), "2"}});
    const QString info = container->infoFilePath();
    // The list is already in memory, so removing the file does the container no harm. From here
    // on, the file's existence shows whether a call has saved.
    QFile::remove(info);

    // Ids of 0 or below change nothing and write nothing.
    container->syncIds({descriptor(0, QStringLiteral("a")), descriptor(-3, QStringLiteral("b"))});
    QVERIFY(!QFile::exists(info));
    container->syncIds({});
    QVERIFY(!QFile::exists(info));

    // A uid the mirror does not hold is passed over without adding an item, and the rest of the
    // list is still applied: "a" becomes 41 and "b" stays at -1.
    container->syncIds({descriptor(41, QStringLiteral("a")), descriptor(42, QStringLiteral("none"))});
    QCOMPARE(container->items().at(0).id(), qint64(41));
    QCOMPARE(container->items().at(1).id(), qint64(-1));
    QVERIFY(QFile::exists(info));

    // The same id again still rewrites the file.
    QFile::remove(info);
    container->syncIds({descriptor(41, QStringLiteral("a"))});
    QVERIFY(QFile::exists(info));
}

void ServerFilesTest::largeIdsRoundTrip_data()
{
    QTest::addColumn<qint64>("id");
    // 9007199254740993 is the first positive integer a double cannot hold; it would turn into
    // 9007199254740992. The row fails if an id is ever stored as a JSON double.
    QTest::newRow("2^53 + 1") << qint64(9007199254740993LL);
    QTest::newRow("largest") << std::numeric_limits<qint64>::max();
    QTest::newRow("smallest") << std::numeric_limits<qint64>::min();
}

void ServerFilesTest::largeIdsRoundTrip()
{
    QFETCH(qint64, id);
    // An id of the server's list that lost a digit would name another object there.
    auto container = mirrorWith({{QStringLiteral("bell"), "ding"}, {QStringLiteral("horn"), "honk"}});
    // addItem() saves the entry before its sound file exists. The file has to be written
    // afterwards, or the second container would drop "clip" while loading.
    container->addItem(5, id, QStringLiteral("clip"), QStringLiteral("Clip"));
    writeFile(container->soundDir() + QStringLiteral("clip"), "clip");
    // The ids of the server's list come in through syncIds, which takes ids above 0.
    const qint64 synced = id > 0 ? id : qint64(-1);
    if (id > 0)
        container->syncIds({descriptor(id, QStringLiteral("bell"))});
    // Looks for the full digits in the raw text, so a rounded number or one in exponent form is
    // caught even if it would read back without an error.
    QVERIFY(readFile(container->infoFilePath()).contains(QByteArray::number(id)));

    ServerFilesContainer again(1001, filesFolder(), nullptr);
    QCOMPARE(again.itemByUid(QStringLiteral("clip")).id(), id);
    QCOMPARE(again.itemByUid(QStringLiteral("bell")).id(), synced);
    QCOMPARE(again.itemByUid(QStringLiteral("horn")).id(), qint64(-1));
}

void ServerFilesTest::removeItems()
{
    writeFile(dealerFolder() + QStringLiteral("sound/twin"), "x");
    writeFile(dealerFolder() + QStringLiteral("sound/keep"), "y");
    writeFile(dealerFolder() + QStringLiteral("info.json"),
              infoJson({entry(1, QStringLiteral("twin"), 5), entry(2, QStringLiteral("keep"), 5),
                        entry(3, QStringLiteral("twin"), 5)})
                  .toUtf8());
    ServerFilesContainer container(1001, filesFolder(), nullptr);
    QCOMPARE(container.items().size(), 3);
    // With a repeated uid only the first entry takes the new id: the item at index 0 goes from 1
    // to 9, the one at index 2 keeps 3.
    container.syncIds({descriptor(9, QStringLiteral("twin"))});
    QCOMPARE(container.items().at(0).id(), qint64(9));
    QCOMPARE(container.items().at(2).id(), qint64(3));

    // Removal, unlike syncIds(), takes every entry with the uid: three items become one, and the
    // sound file goes with them.
    container.removeItems({QStringLiteral("twin")});
    QCOMPARE(container.items().size(), 1);
    QVERIFY(!QFile::exists(container.soundDir() + QStringLiteral("twin")));
    QVERIFY(QFile::exists(container.soundDir() + QStringLiteral("keep")));

    // Removing a uid that is not in the list still saves, which shows in the file coming back.
    QFile::remove(container.infoFilePath());
    container.removeItems({QStringLiteral("nothing")});
    QVERIFY(QFile::exists(container.infoFilePath()));
}

void ServerFilesTest::brokenInfoFileIsNeverOverwritten_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("not JSON") << QByteArray("not json at all");
    QTest::newRow("cut off") << QByteArray("{\"items\": [{\"id\": 1, \"uid\": \"a\"");
    // This row is valid JSON, but its top level is an array and not an object, and that counts as
    // broken too.
    QTest::newRow("an array") << QByteArray("[{\"id\": 1}]");
}

void ServerFilesTest::brokenInfoFileIsNeverOverwritten()
{
    QFETCH(QByteArray, content);
    writeFile(dealerFolder() + QStringLiteral("sound/a"), "a");
    writeFile(dealerFolder() + QStringLiteral("info.json"), content);
    ServerFilesContainer container(1001, filesFolder(), nullptr);
    QVERIFY(container.isInfoFileBroken());
    QVERIFY(container.items().isEmpty());
    QVERIFY(container.errorString().contains(QStringLiteral("info.json")));

    // These three calls save the list when it is intact. On a broken one they must leave the file
    // alone, save() must return false, and the content must stay the same byte for byte.
    container.addItem(5, -1, QStringLiteral("a"), QStringLiteral("A"));
    container.syncIds({descriptor(5, QStringLiteral("a"))});
    container.removeItems({QStringLiteral("zzz")});
    QVERIFY(!container.save());
    QCOMPARE(readFile(container.infoFilePath()), content);
}

void ServerFilesTest::uidsMustBePlainFileNames()
{
    // Files really exist at the places "../escape" and "sub/inner" lead to from the sound folder.
    // The entries are therefore dropped for the form of their uid and not for a missing file.
    writeFile(dealerFolder() + QStringLiteral("escape"), "outside the sound folder");
    writeFile(dealerFolder() + QStringLiteral("sound/sub/inner"), "in a sub-folder");
    writeFile(dealerFolder() + QStringLiteral("sound/fine"), "ok");
    writeFile(dealerFolder() + QStringLiteral("info.json"),
              infoJson({entry(1, QStringLiteral("../escape"), 5), entry(2, QStringLiteral("sub/inner"), 5),
                        entry(3, QStringLiteral("fine"), 5)})
                  .toUtf8());
    ServerFilesContainer container(1001, filesFolder(), nullptr);
    QCOMPARE(container.items().size(), 1);
    QCOMPARE(container.items().first().uid(), QStringLiteral("fine"));
    // The item is passed in directly and was never in the list, so the path look-up has to check
    // the uid by itself.
    QCOMPARE(container.localFilePath(ServerFileItem(1, QString(), QStringLiteral("../escape"), 5)),
             QString());

    container.addItem(5, -1, QStringLiteral("../../evil"), QStringLiteral("Evil"));
    QCOMPARE(container.items().size(), 1);
    // A removal deletes the sound file as well, so this uid must not reach the file one level
    // above the sound folder.
    container.removeItems({QStringLiteral("../escape")});
    QVERIFY(QFile::exists(dealerFolder() + QStringLiteral("escape")));
}

void ServerFilesTest::projectAndSkinLists()
{
    // Four rows give two projects: id 0 is dropped and the second row with id 7 does not replace
    // the first. The map sorts its keys, hence 3 before 7 although 7 was sent first.
    m_standin->server().addFault(StandinFault::raw(
        QStringLiteral("/terminal-server/api/dsg/get_files_form"),
        R"([{"id": 7, "title": "First seven"}, {"id": 0, "title": "zero"}, {"id": 7, "title": "Second seven"},
            {"id": 3, "title": "Three"}])"));
    BoxDataLoader loader;
    RoadWatch watch(loader);
    loader.downloadFormProjectsAndSkins();
    // The road counts as busy as soon as the call returns, before the event loop has handled any
    // answer.
    QVERIFY(loader.isBusy());
    QTRY_COMPARE_WITH_TIMEOUT(watch.lists, 1, 20000);
    QVERIFY(!loader.isBusy());
    QCOMPARE(
        watch.lines,
        (QStringList{QStringLiteral("Form projects list loading..."),
                     QStringLiteral("Form projects list downloaded"), QStringLiteral("Skins list loading..."),
                     QStringLiteral("Form skins list downloaded")}));
    const QMap<qint64, BoxFileDescriptor> projects = loader.formProjects();
    QCOMPARE(projects.keys(), (QList<qint64>{3, 7}));
    QCOMPARE(projects.value(7).title(), QStringLiteral("First seven"));
    const QVariantList skins
        = m_standin->service().data().files(QStringLiteral("skin"), m_standin->server().baseUrl());
    QCOMPARE(loader.formSkins().size(), skins.size());
    QCOMPARE(loader.formSkins().first().url(), skins.first().toMap().value(QStringLiteral("url")).toString());

    // A second road starts from empty maps.
    m_standin->server().clearFaults();
    m_standin->server().addFault(
        StandinFault::raw(QStringLiteral("/terminal-server/api/dsg/get_files_form"), R"([{"id": 9}])"));
    loader.downloadFormProjectsAndSkins();
    QTRY_COMPARE_WITH_TIMEOUT(watch.lists, 2, 20000);
    QCOMPARE(loader.formProjects().keys(), QList<qint64>{9});
}

void ServerFilesTest::listRoadThatFailsHalfWay()
{
    // Projects are read first and skins second. Failing the second request leaves the projects
    // filled and the skins empty, and the finished signal must not come.
    m_standin->server().addFault(
        StandinFault::httpStatus(QStringLiteral("/terminal-server/api/dsg/get_files_skin"), 500));
    BoxDataLoader loader;
    RoadWatch watch(loader);
    loader.downloadFormProjectsAndSkins();
    QTRY_COMPARE_WITH_TIMEOUT(watch.errors.size(), 1, 20000);
    // The code is Qt's enum value and not the HTTP status: status 500 arrives as
    // InternalServerError, which is 401 in that enum.
    QCOMPARE(watch.errors.first(), int(QNetworkReply::InternalServerError));
    QVERIFY(!loader.formProjects().isEmpty());
    QVERIFY(loader.formSkins().isEmpty());
    QCOMPARE(watch.lists, 0);
    QVERIFY(watch.lines.last().startsWith(QStringLiteral("Server error: ")));
    QVERIFY(!loader.isBusy());
}

void ServerFilesTest::packageUploads_data()
{
    // Selects the loader method in packageUploads(): 0 sends form profiles, 1 the forms, 2 the
    // skin.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("startText");
    QTest::addColumn<QString>("endText");
    QTest::newRow("form profiles") << 0 << QStringLiteral("/terminal-server/api/dsg/save_form_profiles")
                                   << QStringLiteral("Send form profiles...")
                                   << QStringLiteral("Form profile send complete");
    QTest::newRow("forms") << 1 << QStringLiteral("/terminal-server/api/dsg/save_file_form")
                           << QStringLiteral("Send forms file...")
                           << QStringLiteral("Terminal forms send complete");
    QTest::newRow("skin") << 2 << QStringLiteral("/terminal-server/api/dsg/save_file_skin")
                          << QStringLiteral("Send skin file...")
                          << QStringLiteral("Terminal skin send complete");
}

void ServerFilesTest::packageUploads()
{
    QFETCH(int, kind);
    QFETCH(QString, path);
    QFETCH(QString, startText);
    QFETCH(QString, endText);
    // The form profile row ends with a download into the database, which has to be ready before
    // that road starts.
    QVERIFY(DbTestSupport::createReadyDatabase());

    // A real package: a profile (or a descriptor) and its info.
    const QString folder = m_app->filePath(QStringLiteral("package"));
    writeFile(folder + QStringLiteral("/-5.json"), R"({"id": -5, "name": "New profile", "items": []})");
    writeFile(folder + QStringLiteral("/info.json"),
              R"({"id": null, "title": "Uploaded", "dataHash": "abc", "name": "abc.forms"})");
    writeFile(folder + QStringLiteral("/abc"), "compiled package");
    Zip zip;
    // The archive lies beside the folder and not in it, so the loop over the folder's files cannot
    // add the archive to itself.
    QCOMPARE(zip.createArchive(folder + QStringLiteral(".zip")), Zip::Ok);
    for (const QString& name : QDir(folder).entryList(QDir::Files))
        QCOMPARE(zip.addFile(folder + QLatin1Char('/') + name), Zip::Ok);
    QCOMPARE(zip.closeArchive(), Zip::Ok);
    // Read only after closeArchive(), when the archive is complete. The same bytes are later
    // compared with the request body, which must be the bare package with no form encoding around
    // it.
    const QByteArray package = readFile(folder + QStringLiteral(".zip"));

    BoxDataLoader loader;
    RoadWatch watch(loader);
    if (kind == 0)
        loader.sendFormProfile(package);
    else if (kind == 1)
        loader.sendTerminalForms(package);
    else
        loader.sendTerminalSkin(package);
    QVERIFY(loader.isBusy());
    // The start text is sent within the call, so no waiting is needed here.
    QCOMPARE(watch.lines, QStringList{startText});
    // Waits for the text and not for a number of lines, because the form profile road goes on and
    // may already have added more.
    QTRY_VERIFY_WITH_TIMEOUT(watch.lines.contains(endText), 20000);
    QCOMPARE(watch.lines.at(1), endText);

    const QList<StandinRequest> uploads = m_standin->server().requestsTo(path);
    QCOMPARE(uploads.size(), 1);
    QCOMPARE(uploads.first().body, package);
    QCOMPARE(uploads.first().header("Content-Type"), QByteArray("application/octet-stream"));

    // Forms and skins end with the upload, after exactly two lines. Only form profiles continue
    // with a download.
    if (kind != 0) {
        QVERIFY(!loader.isBusy());
        QCOMPARE(watch.lines.size(), 2);
        return;
    }
    // The uploaded profiles come back by the box data road, with the server's ids.
    QTRY_COMPARE_WITH_TIMEOUT(watch.downloads, 1, 30000);
    QCOMPARE(watch.lines.at(2), QStringLiteral("Load providers pack..."));
    QCOMPARE(watch.lines.last(), QStringLiteral("Loading complete"));
    DbConnector connector(true, nullptr);
    // The profile was sent with id -5. Finding exactly one row of that name with an id above 0
    // shows that it came back under a server id.
    QCOMPARE(
        DbTestSupport::scalar(DbTestSupport::connection(connector),
                              QStringLiteral("select count(*) from formProfiles where name = 'New profile' "
                                             "and id > 0"))
            .toInt(),
        1);
}

// An error inside the answer ends the road like a failed request: one error signal, the server's
// own text after "Server error: ", no completion line, and the loader free again.
void ServerFilesTest::packageUploadAnsweredWithAnError()
{
    m_standin->server().addFault(StandinFault::errorAnswer(
        QStringLiteral("/terminal-server/api/dsg/save_file_form"), 6, QStringLiteral("Package refused")));
    BoxDataLoader loader;
    RoadWatch watch(loader);
    loader.sendTerminalForms("bytes");
    QTRY_COMPARE_WITH_TIMEOUT(watch.errors.size(), 1, 20000);
    QCOMPARE(
        watch.lines,
        (QStringList{QStringLiteral("Send forms file..."), QStringLiteral("Server error: Package refused")}));
    QVERIFY(!loader.isBusy());
}

void ServerFilesTest::soundPackages_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<qint64>("id");
    // The ids -1 and 0 both mean that the server does not know the sound yet, so they must give a
    // null id in the package; 12 must be passed on as it is.
    QTest::newRow("new sound") << QByteArray("RIFF....WAVE") << qint64(-1);
    QTest::newRow("known sound") << QByteArray("RIFF....WAVE") << qint64(12);
    QTest::newRow("empty sound") << QByteArray() << qint64(0);
}

void ServerFilesTest::soundPackages()
{
    QFETCH(QByteArray, content);
    QFETCH(qint64, id);
    auto container = mirrorWith({{QStringLiteral("bell-uid"), content}});
    // This is a copy, so setId() changes what is packed but not the container's own item.
    ServerFileItem item = container->items().first();
    item.setId(id);
    // Something of an earlier package that must not stay.
    writeFile(BoxDataLoader::sendBuildDir() + QStringLiteral("/stale"), "old");

    // A fixed time makes the generated name predictable: 3 March 2015, 14:05:09 gives
    // "audio_03_03_2015_14_05_09", with single digits padded by a zero.
    const QDateTime packedAt(QDate(2015, 3, 3), QTime(14, 5, 9));
    QString error;
    const QString archive = BoxDataLoader::prepareServerFileZip(item, container.get(), packedAt, &error);
    QVERIFY2(!archive.isEmpty(), qPrintable(error));
    QCOMPARE(archive, BoxDataLoader::sendBuildDir() + QStringLiteral("/send.zip"));
    // An empty sound is packed under its uid with an empty "dataHash", although MD5 does define a
    // hash for empty input. Other sounds are packed under their hash.
    const QString hash = content.isEmpty() ? QString() : md5Hex(content);
    const QString entryName = content.isEmpty() ? QStringLiteral("bell-uid") : hash;
    // The build folder must hold just the two packed files and the archive, so "stale" was cleared
    // away. The order is fixed by name: a hex hash or "bell-uid" sorts before "info.json".
    QCOMPARE(QDir(BoxDataLoader::sendBuildDir()).entryList(QDir::Files, QDir::Name),
             (QStringList{entryName, QStringLiteral("info.json"), QStringLiteral("send.zip")}));

    const QString unpacked = m_app->filePath(QStringLiteral("unpacked"));
    QCOMPARE(unzipInto(archive, unpacked), (QStringList{entryName, QStringLiteral("info.json")}));
    QCOMPARE(readFile(unpacked + QLatin1Char('/') + entryName), content);
    const QVariantMap info = jsonMap(readFile(unpacked + QStringLiteral("/info.json")));
    QCOMPARE(info.value(QStringLiteral("name")).toString(), QStringLiteral("audio_03_03_2015_14_05_09"));
    QCOMPARE(info.value(QStringLiteral("title")).toString(), QStringLiteral("Sound bell-uid"));
    QCOMPARE(info.value(QStringLiteral("dataHash")).toString(), hash);
    QCOMPARE(info.value(QStringLiteral("localUid")).toString(), QStringLiteral("bell-uid"));
    // For an unknown sound the key must be there with a null value. Testing isNull() alone would
    // also accept a missing key, hence the contains().
    if (id > 0)
        QCOMPARE(info.value(QStringLiteral("id")).toLongLong(), id);
    else
        QVERIFY(info.contains(QStringLiteral("id")) && info.value(QStringLiteral("id")).isNull());
    // Checks the raw text in both directions: the null is written for ids of 0 or below and must
    // not appear for id 12.
    QVERIFY(readFile(BoxDataLoader::sendBuildDir() + QStringLiteral("/info.json")).contains("\"id\": null")
            == (id <= 0));
}

// Two reasons for an empty path: no container at all, which must also give an error text, and a
// container whose sound file is missing. The second call leaves out the time and the error
// pointer, so both are optional.
void ServerFilesTest::soundPackageWithoutMirrorOrFile()
{
    QString error;
    QVERIFY(BoxDataLoader::prepareServerFileZip(ServerFileItem(1, QString(), QStringLiteral("x"), 5), nullptr,
                                                QDateTime::currentDateTime(), &error)
                .isEmpty());
    QVERIFY(!error.isEmpty());
    ServerFilesContainer container(1001, filesFolder(), nullptr);
    QVERIFY(BoxDataLoader::prepareServerFileZip(ServerFileItem(1, QString(), QStringLiteral("missing"), 5),
                                                &container)
                .isEmpty());
}

void ServerFilesTest::dealerSoundsAreUploadedAndGetTheirIds()
{
    auto container = mirrorWith(
        {{QStringLiteral("s1"), "one"}, {QStringLiteral("s2"), "two"}, {QStringLiteral("s3"), "three"}});
    BoxDataLoader loader;
    loader.setServerFilesContainer(container.get());
    RoadWatch watch(loader);
    loader.sendDealerFiles(container->unsyncedItems());
    QVERIFY(loader.isBusy());
    QTRY_COMPARE_WITH_TIMEOUT(watch.uploaded, 1, 30000);
    QVERIFY(!loader.isBusy());
    QVERIFY(watch.errors.isEmpty());

    // The number is what remains after a sound has been taken from the queue: three sounds give 2,
    // 1 and 0. The empty text at the end clears the message.
    QCOMPARE(watch.additional,
             (QStringList{QStringLiteral("Files queue: 2"), QStringLiteral("Files queue: 1"),
                          QStringLiteral("Files queue: 0"), QString()}));
    QCOMPARE(
        watch.lines,
        (QStringList{QStringLiteral("Send files..."), QStringLiteral("Synchronization data..."),
                     QStringLiteral("Data synchronized"), QStringLiteral("All server files uploaded.")}));

    // One package per sound, each an archive of the sound under its hash and its info.
    const QList<StandinUpload> uploads = m_standin->service().uploads();
    QList<StandinUpload> sounds;
    for (const StandinUpload& upload : uploads) {
        if (upload.path == QStringLiteral("/terminal-server/api/dsg/save_file_audio"))
            sounds << upload;
    }
    QCOMPARE(sounds.size(), 3);
    // The uploads follow the order of the queue, so index 1 is "s2" with the content "two".
    QCOMPARE(sounds.at(1).entries, (QStringList{md5Hex("two"), QStringLiteral("info.json")}));
    QCOMPARE(sounds.at(1).info.value(QStringLiteral("localUid")).toString(), QStringLiteral("s2"));
    QVERIFY(sounds.at(1).info.value(QStringLiteral("name")).toString().startsWith(QStringLiteral("audio_")));

    // The three media lists were read after the last upload (in flight together, so they
    // may arrive in any order).
    QStringList lists;
    // The requests are walked in order of arrival while the uploads are counted. A list request
    // seen after only two uploads would turn the flag false, and the && keeps it false.
    bool afterUploads = true;
    int uploadsSeen = 0;
    for (const StandinRequest& request : m_standin->server().requests()) {
        if (request.path == QStringLiteral("/terminal-server/api/dsg/save_file_audio"))
            ++uploadsSeen;
        if (request.path.startsWith(QStringLiteral("/terminal-server/api/dsg/get_files_"))) {
            lists << request.path.mid(QStringLiteral("/terminal-server/api/dsg/get_files_").size());
            afterUploads = afterUploads && uploadsSeen == 3;
        }
    }
    // Sorted because the three requests may arrive in any order, while the comparison needs a
    // fixed one.
    lists.sort();
    QCOMPARE(lists, (QStringList{QStringLiteral("audio"), QStringLiteral("flash"), QStringLiteral("video")}));
    QVERIFY(afterUploads);

    // Every sound has the id the server gave it, in memory and in "info.json".
    QVERIFY(container->unsyncedItems().isEmpty());
    // Item i belongs to upload i, since the sounds went out in the order of the mirror.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(container->items().at(i).id(), sounds.at(i).id);
    ServerFilesContainer reread(1001, filesFolder(), nullptr);
    QCOMPARE(reread.items(), container->items());
}

void ServerFilesTest::soundThatCannotBePackedIsReported()
{
    auto container = mirrorWith({{QStringLiteral("gone"), "lost"}, {QStringLiteral("kept"), "here"}});
    // The queue is taken while both files exist and one is removed afterwards, so the loss is only
    // noticed when the sound is packed.
    const QList<ServerFileItem> queue = container->unsyncedItems();
    QFile::remove(container->soundDir() + QStringLiteral("gone"));
    BoxDataLoader loader;
    loader.setServerFilesContainer(container.get());
    RoadWatch watch(loader);
    loader.sendDealerFiles(queue);
    QTRY_COMPARE_WITH_TIMEOUT(watch.uploaded, 1, 30000);
    // A missing file is no error for the road: the sound is named and skipped, the other one is
    // uploaded, and the total of skipped sounds comes just before the closing line.
    QCOMPARE(watch.lines,
             (QStringList{QStringLiteral("Send files..."),
                          QStringLiteral("Sound \"Sound gone\" skipped: its file is missing"),
                          QStringLiteral("Synchronization data..."), QStringLiteral("Data synchronized"),
                          QStringLiteral("Sound files skipped: 1"),
                          QStringLiteral("All server files uploaded.")}));
    QCOMPARE(
        m_standin->server().requestsTo(QStringLiteral("/terminal-server/api/dsg/save_file_audio")).size(), 1);

    // When it was the only one, the road goes straight on to the file ids.
    watch.lines.clear();
    m_standin->server().clearRequests();
    loader.sendDealerFiles({queue.first()});
    QTRY_COMPARE_WITH_TIMEOUT(watch.uploaded, 2, 30000);
    QVERIFY(
        m_standin->server().requestsTo(QStringLiteral("/terminal-server/api/dsg/save_file_audio")).isEmpty());
    QCOMPARE(watch.lines.at(2), QStringLiteral("Synchronization data..."));
}

void ServerFilesTest::emptyUploadQueue()
{
    BoxDataLoader loader;
    RoadWatch watch(loader);
    loader.sendDealerFiles({});
    // Compared without waiting, because an empty queue ends the road within the call. The finished
    // signal still comes once, and no request is sent, not even for the file lists.
    QCOMPARE(
        watch.lines,
        (QStringList{QStringLiteral("Send files..."), QStringLiteral("No local file to upload on server.")}));
    QCOMPARE(watch.uploaded, 1);
    QVERIFY(!loader.isBusy());
    QCOMPARE(m_standin->server().requestCount(), 0);
}

void ServerFilesTest::roadWithoutMirrorStillEnds()
{
    BoxDataLoader loader;
    RoadWatch watch(loader);
    loader.sendDealerFiles({ServerFileItem(-1, QStringLiteral("Bell"), QStringLiteral("bell"), 5)});
    QTRY_COMPARE_WITH_TIMEOUT(watch.uploaded, 1, 20000);
    // value(1) gives an empty string if the list is too short, where at(1) would stop the whole
    // test program.
    QCOMPARE(watch.lines.value(1), QStringLiteral("Sound \"Bell\" skipped: There is no server files mirror"));
    QCOMPARE(watch.lines.last(), QStringLiteral("All server files uploaded."));
    QVERIFY(watch.errors.isEmpty());
    QVERIFY(!loader.isBusy());
    // A road without a container must not create the mirror's folders as a side effect.
    QVERIFY(!QFileInfo::exists(filesFolder()));
}

void ServerFilesTest::failedSoundUploadEndsTheRoad()
{
    auto container = mirrorWith({{QStringLiteral("a"), "a"}, {QStringLiteral("b"), "b"}});
    m_standin->server().addFault(StandinFault::errorAnswer(
        QStringLiteral("/terminal-server/api/dsg/save_file_audio"), 3, QStringLiteral("Storage full")));
    BoxDataLoader loader;
    loader.setServerFilesContainer(container.get());
    RoadWatch watch(loader);
    loader.sendDealerFiles(container->unsyncedItems());
    QTRY_COMPARE_WITH_TIMEOUT(watch.errors.size(), 1, 20000);
    // The checks that follow are about things that must not happen. The pause gives a wrongly sent
    // second upload or list request time to show up.
    QTest::qWait(200);
    QCOMPARE(watch.lines.last(), QStringLiteral("Server error: Storage full"));
    QCOMPARE(watch.uploaded, 0);
    // The single request is the failed upload of "a": "b" is not sent after it and the file lists
    // are not read. Both sounds stay unsynced, so a later call with unsyncedItems() includes them
    // again.
    QCOMPARE(m_standin->server().requests().size(), 1);
    QVERIFY(!loader.isBusy());
    QCOMPARE(container->unsyncedItems().size(), 2);
}

void ServerFilesTest::logsHoldNoSecret()
{
    // Objects still waiting for deletion go first, then the log is released, and only then are its
    // files searched. This way nothing is left to write to the log while it is being read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    releaseLog();
    verifyNoSecretIn(m_dir.filePath(QStringLiteral("logs")), m_standin->loginSession(),
                     "save_file_audio?version=");
}

// Gives the tests a QCoreApplication without a GUI. Its event loop is needed for the network
// answers and for the waiting macros.
QTEST_GUILESS_MAIN(ServerFilesTest)
#include "tst_serverfiles.moc"
