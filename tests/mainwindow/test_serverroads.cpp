// The server roads without a window, against the stand-in terminal server: the project
// download with its queue of referenced files, the skin download, the refused entries,
// the next step on the arrival of the lists and the project send after the dealer files.

#include "mainwindowfixture.h"
#include "standintestsupport.h"

#include "imagesloader.h"
#include "serverfileitem.h"
#include "serverfilescontainer.h"
#include "serverroads.h"
#include "terminalsampledata.h"
#include "testfiles.h"

#include <QSignalSpy>

using namespace MainWindowFixture;
using namespace StandinTestSupport;

namespace {

// Upper limit in milliseconds for the waits on unpackWanted. QTRY_COMPARE_WITH_TIMEOUT returns as
// soon as the count matches, so the full time is spent only on a failing run.
constexpr int kRoadTimeout = 30000;

// The kind is the sound type even where a test passes the id of a project or a skin: the tests
// pick the road through setAction, not through the kind. Without a uid the descriptor gets a null
// string, which is enough for entries that are not mirrored as dealer files.
BoxFileDescriptor entry(qint64 id, const QString& url, const QString& uid = QString())
{
    BoxFileDescriptor descriptor;
    descriptor.setId(id);
    descriptor.setKind(ServerFileItem::kSoundType);
    descriptor.setTitle(QStringLiteral("Entry %1").arg(id));
    descriptor.setUrl(url);
    descriptor.setLocalUid(uid);
    return descriptor;
}

}  // namespace

// The two loaders wired to the roads as the window wires them, on the stand-in's login,
// with a mirror of dealer 1001.
class RoadWorld : public Environment
{
public:
    explicit RoadWorld(TerminalStandin& server)
        : standin(server)
    {
        // The loaders read the connection settings when they are made.
        standin.makeCurrent();
        // Packages and referenced files get a loader each. Both report with the same signal, so
        // the emitting loader is what tells a package from a dealer file.
        packageLoader = std::make_unique<ImagesLoader>();
        filesLoader = std::make_unique<ImagesLoader>();
        roads = std::make_unique<ServerRoads>(packageLoader.get(), filesLoader.get());
        base = standin.server().baseUrl();
        mirror = std::make_unique<ServerFilesContainer>(1001, appDir + QStringLiteral("/files"), nullptr);
        // The signal carries only the path, so the lambda adds the mirror. With the roads as
        // context object the connection ends when they are destroyed.
        QObject::connect(filesLoader.get(), &ImagesLoader::fileDescriptorDownloaded, roads.get(),
                         [this](const QString& path) { roads->serverFileDownloaded(path, mirror.get()); });
        QObject::connect(packageLoader.get(), &ImagesLoader::fileDescriptorDownloaded, roads.get(),
                         &ServerRoads::packageDownloaded);
        downloadPath = appDir + QStringLiteral("/lastRecvFile");
    }

    TerminalStandin& standin;
    // Members are destroyed in reverse order, so the roads go before the two loaders whose raw
    // pointers they were given. Keep the loaders declared first.
    std::unique_ptr<ImagesLoader> packageLoader;
    std::unique_ptr<ImagesLoader> filesLoader;
    std::unique_ptr<ServerRoads> roads;
    std::unique_ptr<ServerFilesContainer> mirror;
    QString base;
    QString downloadPath;
};

class TestServerRoads : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void listsArrived_data();
    void listsArrived();
    void projectDownloadFetchesMissingFilesFirst();
    void skinDownloadFetchesThePackageAlone();
    void entryWithoutServerIdIsRefused();
    void projectGoneFromTheListsEndsTheRoad();
    void projectSendFollowsTheDealerFiles();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TerminalStandin> m_standin;
};

void TestServerRoads::initTestCase()
{
    QVERIFY(m_dir.isValid());
    TerminalSampleOptions options;
    // The project download test asks for the audio ids 0 to 2, so fewer than three sounds would
    // leave it without a server file.
    options.sounds = 3;
    m_standin = std::make_unique<TerminalStandin>(options);
    QVERIFY2(m_standin->start(m_dir.filePath(QStringLiteral("certs"))), qPrintable(m_standin->errorString()));
    trustCertificates(m_standin->certificates());
}

// The action travels as an int and is cast back in the test. The third column names the expected
// download, and a row that leaves it empty expects no download signal.
void TestServerRoads::listsArrived_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("sends");
    QTest::addColumn<QString>("download");
    QTest::newRow("none") << int(ServerRoads::NoServerAction) << 0 << QString();
    QTest::newRow("send project") << int(ServerRoads::SendProject) << 1 << QString();
    QTest::newRow("send skin") << int(ServerRoads::SendSkin) << 1 << QString();
    // Sending both still asks for the entries once, not once for each of the two.
    QTest::newRow("send both") << int(ServerRoads::SendProjectAndSkin) << 1 << QString();
    QTest::newRow("load project") << int(ServerRoads::LoadProject) << 0 << QStringLiteral("project");
    QTest::newRow("load skin") << int(ServerRoads::LoadSkin) << 0 << QStringLiteral("skin");
}

void TestServerRoads::listsArrived()
{
    QFETCH(int, action);
    QFETCH(int, sends);
    QFETCH(QString, download);
    // No loader is needed here: the arrival of the lists is only expected to emit signals, and the
    // spies count them right after the call.
    ServerRoads roads(nullptr, nullptr);
    roads.setAction(ServerRoads::ServerAction(action));
    QSignalSpy send(&roads, &ServerRoads::sendEntriesWanted);
    QSignalSpy load(&roads, &ServerRoads::downloadEntryWanted);
    roads.listsArrived();
    QCOMPARE(send.count(), sends);
    QCOMPARE(load.count(), download.isEmpty() ? 0 : 1);
    // Guards first(), which must not be called on an empty spy. For "load skin" the count is 1 and
    // the argument must be false, since "skin" differs from "project".
    if (!download.isEmpty())
        QCOMPARE(load.first().first().toBool(), download == QLatin1String("project"));
}

void TestServerRoads::projectDownloadFetchesMissingFilesFirst()
{
    RoadWorld world(*m_standin);
    const TerminalSampleData& data = m_standin->service().data();
    const qint64 projectId = data.fileId(QStringLiteral("form"), 0);
    const qint64 sound1 = data.fileId(QStringLiteral("audio"), 0);
    const qint64 sound2 = data.fileId(QStringLiteral("audio"), 1);
    const qint64 sound3 = data.fileId(QStringLiteral("audio"), 2);
    // The second sound lies in the mirror already, without its server id.
    TestFiles::writeFile(world.mirror->soundDir() + QStringLiteral("uid-2"), "local copy");
    // The id -1 stands for an item the server has not numbered yet. The project's list names the
    // same uid with the id sound2, so the item can be matched by uid and take over that id.
    world.mirror->addItem(ServerFileItem::kSoundType, -1, QStringLiteral("uid-2"), QStringLiteral("Local"));

    BoxFileDescriptor project = entry(projectId, TerminalSampleData::fileUrl(world.base, projectId));
    // Four references with three outcomes: uid-1 and uid-3 are fetched, uid-2 only gets its id,
    // and "../evil" must leave no trace. The last two share one server id, so only the uid sets
    // them apart.
    project.setFiles(
        {entry(sound1, TerminalSampleData::fileUrl(world.base, sound1), QStringLiteral("uid-1")),
         entry(sound2, TerminalSampleData::fileUrl(world.base, sound2), QStringLiteral("uid-2")),
         entry(sound3, TerminalSampleData::fileUrl(world.base, sound3), QStringLiteral("../evil")),
         entry(sound3, TerminalSampleData::fileUrl(world.base, sound3), QStringLiteral("uid-3"))});
    // The dialog's entry carries no files: the server's list has them.
    BoxFileDescriptor picked = project;
    picked.setFiles({});

    world.roads->setAction(ServerRoads::LoadProject);
    // The spies and the status slot are connected before startDownload, because the first message
    // is checked straight after that call, before the test waits on the event loop.
    QSignalSpy messages(world.roads.get(), &ServerRoads::message);
    QStringList statuses;
    connect(world.roads.get(), &ServerRoads::additionalStatus, this,
            [&statuses](const QString& text) { statuses << text; });
    QSignalSpy unpack(world.roads.get(), &ServerRoads::unpackWanted);
    // The second argument maps server ids to the entries of the server's list. The picked entry is
    // found there by its id.
    QVERIFY(world.roads->chooseDownload(picked, {{projectId, project}}));
    world.roads->startDownload(world.downloadPath, world.mirror.get());

    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.first().first().toString(), QStringLiteral("Loading reference files..."));
    // The file with its id synced is not fetched again.
    QCOMPARE(world.mirror->itemByUid(QStringLiteral("uid-2")).id(), sound2);
    // Checked before the test enters the event loop, while the queue still has its starting
    // length. The statuses below count down from the same 3.
    QCOMPARE(world.roads->queue().size(), 3);

    QTRY_COMPARE_WITH_TIMEOUT(unpack.count(), 1, kRoadTimeout);
    QCOMPARE(unpack.first().at(0).toString(), world.downloadPath);
    QCOMPARE(unpack.first().at(1).toBool(), true);
    // The closing empty text clears the status once the queue has run out.
    QCOMPARE(statuses, (QStringList{"Queue files 3", "Queue files 2", "Queue files 1", QString()}));
    QVERIFY(world.roads->queue().isEmpty());
    bool found = false;
    QCOMPARE(TestFiles::readFile(world.downloadPath), data.fileContent(projectId, &found));
    QVERIFY(found);

    QCOMPARE(world.mirror->items().size(), 3);
    QCOMPARE(world.mirror->itemByUid(QStringLiteral("uid-1")).id(), sound1);
    QCOMPARE(world.mirror->itemByUid(QStringLiteral("uid-3")).id(), sound3);
    QCOMPARE(TestFiles::readFile(world.mirror->soundDir() + QStringLiteral("uid-1")),
             data.fileContent(sound1, &found));
    // The local bytes differ from the server's content, so this shows that the existing file was
    // not overwritten.
    QCOMPARE(TestFiles::readFile(world.mirror->soundDir() + QStringLiteral("uid-2")),
             QByteArray("local copy"));
    // Joined to the sound folder, this uid would name a file one level above it, outside the
    // folder.
    QVERIFY(!QFile::exists(world.mirror->soundDir() + QStringLiteral("../evil")));
    QCOMPARE(world.roads->downloadedEntry().id(), projectId);
}

void TestServerRoads::skinDownloadFetchesThePackageAlone()
{
    RoadWorld world(*m_standin);
    const TerminalSampleData& data = m_standin->service().data();
    const qint64 skinId = data.fileId(QStringLiteral("skin"), 0);
    world.roads->setAction(ServerRoads::LoadSkin);
    QSignalSpy messages(world.roads.get(), &ServerRoads::message);
    QSignalSpy unpack(world.roads.get(), &ServerRoads::unpackWanted);
    // A skin needs no entry in the projects' list.
    QVERIFY(world.roads->chooseDownload(entry(skinId, TerminalSampleData::fileUrl(world.base, skinId)), {}));
    world.roads->startDownload(world.downloadPath, world.mirror.get());
    QTRY_COMPARE_WITH_TIMEOUT(unpack.count(), 1, kRoadTimeout);
    // The flag is true for a project and false for a skin, as the project test shows with the same
    // signal.
    QCOMPARE(unpack.first().at(1).toBool(), false);
    QVERIFY(messages.isEmpty());
    bool found = false;
    QCOMPARE(TestFiles::readFile(world.downloadPath), data.fileContent(skinId, &found));
    QVERIFY(world.mirror->items().isEmpty());

    // A package that arrives on no download road is not unpacked.
    world.roads->setAction(ServerRoads::SendSkin);
    // Called directly, without a loader. The count stays at the 1 left by the finished skin
    // download.
    world.roads->packageDownloaded(world.downloadPath);
    QCOMPARE(unpack.count(), 1);
}

void TestServerRoads::entryWithoutServerIdIsRefused()
{
    RoadWorld world(*m_standin);
    m_standin->server().clearRequests();
    // The URL names a numbered file while the id is 0, so the refusal rests on the id and not on a
    // missing address.
    BoxFileDescriptor local = entry(0, TerminalSampleData::fileUrl(world.base, 70000));
    local.setTitle(QStringLiteral("Local copy"));
    world.roads->setAction(ServerRoads::LoadProject);
    QSignalSpy messages(world.roads.get(), &ServerRoads::message);
    // The choice itself succeeds, because the list holds the entry under key 0. The refusal comes
    // in startDownload, as a message.
    QVERIFY(world.roads->chooseDownload(local, {{0, local}}));
    world.roads->startDownload(world.downloadPath, world.mirror.get());
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.first().first().toString(),
             QStringLiteral("The server entry \"Local copy\" has no valid id (0): nothing is downloaded"));
    QTest::qWait(100);
    QVERIFY(m_standin->server().requests().isEmpty());
    QVERIFY(!QFile::exists(world.downloadPath));
}

void TestServerRoads::projectGoneFromTheListsEndsTheRoad()
{
    ServerRoads roads(nullptr, nullptr);
    roads.setAction(ServerRoads::LoadProject);
    // The list holds only 70001, so the picked 70000 is not found and the choice fails. A skin is
    // accepted even with an empty list.
    QVERIFY(!roads.chooseDownload(entry(70000, QString()), {{70001, entry(70001, QString())}}));
}

void TestServerRoads::projectSendFollowsTheDealerFiles()
{
    RoadWorld world(*m_standin);
    // Both files exist on disk, so "known" is left out of the upload for its server id and not for
    // a missing file.
    for (const char* uid : {"new", "known"})
        TestFiles::writeFile(world.mirror->soundDir() + QLatin1String(uid), "sound");
    world.mirror->addItem(ServerFileItem::kSoundType, -1, QStringLiteral("new"), QStringLiteral("New"));
    world.mirror->addItem(ServerFileItem::kSoundType, 60000, QStringLiteral("known"),
                          QStringLiteral("Known"));
    // Of the three uids, "known" already has the id 60000 and "absent" has no mirror item, which
    // leaves "new" with its id of -1.
    const QList<ServerFileItem> upload = ServerRoads::filesToUpload(
        {QStringLiteral("known"), QStringLiteral("new"), QStringLiteral("absent")}, world.mirror.get());
    QCOMPARE(upload.size(), 1);
    QCOMPARE(upload.first().uid(), QStringLiteral("new"));
    QVERIFY(ServerRoads::filesToUpload({QStringLiteral("new")}, nullptr).isEmpty());

    QVERIFY(!world.roads->projectFollowsDealerFiles());
    world.roads->setAction(ServerRoads::SendProject);
    QVERIFY(world.roads->sendsProject());
    QVERIFY(!world.roads->sendsSkin());
    // Choosing the entry keeps it as the pending project and makes it follow the dealer files;
    // sendDealerFilesAlone below cancels that.
    world.roads->chooseSendEntry(entry(70000, QString()));
    QVERIFY(world.roads->projectFollowsDealerFiles());
    QCOMPARE(world.roads->pendingProject().id(), qint64(70000));
    world.roads->sendDealerFilesAlone();
    QVERIFY(!world.roads->projectFollowsDealerFiles());
    world.roads->setAction(ServerRoads::SendProjectAndSkin);
    QVERIFY(world.roads->sendsProject() && world.roads->sendsSkin());
}

// Q_OBJECT sits in a source file here, so the generated moc code has to be included after the
// class.
QTEST_MAIN(TestServerRoads)
#include "test_serverroads.moc"
