// The main window's server roads against the stand-in terminal server: the box data
// download, the project and skin downloads with the referenced files queue, the project,
// skin and dealer files sends, and the offline and busy roads.

#include "dbtestconnection.h"
#include "mainwindowfixture.h"
#include "modaldriver.h"
#include "standintestsupport.h"

#include "basewidgetscontroller.h"
#include "boxdataaccessmanager.h"
#include "boxdataloader.h"
#include "exactjson.h"
#include "filedescriptornamerefs.h"
#include "imagesloader.h"
#include "providerstablewidget.h"
#include "selectboxdescriptoritem.h"
#include "sendpackagebuilder.h"
#include "serverfilescontainer.h"
#include "statuswidget.h"
#include "testfiles.h"
#include "textlabel.h"
#include "unziparchive.h"
#include "widgeteditor.h"
#include "widgetnames.h"
#include "ziparchive.h"

#include <QAction>
#include <QAudioDecoder>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QImage>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QTextEdit>

using namespace MainWindowFixture;
using namespace StandinTestSupport;

namespace {

// In milliseconds. It is an upper bound: the waiting macros return as soon as their condition
// holds, so only a failing run spends the whole half minute.
constexpr int kRoadTimeout = 30000;

// Gives 32 lower case hex digits. The tests use the same text as the package's entry name, as
// "dataHash" and as the stem of "name", so it must be taken from exactly the bytes that are
// packed.
QString md5Hex(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

using TestFiles::readFile;

// Writes the file, making its folder first.
void writeFile(const QString& path, const QByteArray& bytes)
{
    // mkpath also succeeds when the folder is already there, so callers may write several files
    // into one folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    TestFiles::writeFile(path, bytes);
}

// The texts of the status window's log, without their time stamps.
QStringList logTexts(StatusWidget* widget)
{
    // A missing window gives an empty list, so a wait may poll this before the window is made or
    // after it is gone.
    QStringList texts;
    if (!widget)
        return texts;
    const QStringList lines = widget->findChild<QTextEdit*>(QStringLiteral("textEdit"))
                                  ->toPlainText()
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Everything after the first tab is kept, further tabs included: a stamp, a tab and "Send
    // files..." become "Send files...". A line without a tab becomes an empty text, so the number
    // of texts still equals the number of non-empty lines.
    for (const QString& line : lines)
        texts << line.section(QLatin1Char('\t'), 1);
    return texts;
}

// Null without a window. The lambdas that may run at such a moment test the pointer before they
// read the label.
QLabel* additionalLabel(StatusWidget* widget)
{
    return widget ? widget->findChild<QLabel*>(QStringLiteral("lbAdditionalStatus")) : nullptr;
}

// Clicks the title cell of the id's row, as the user does.
void clickRow(QDialog* dialog, qint64 id)
{
    // The row is found by the id stored under kIdRole and not by its position, so the order of the
    // server's list does not matter. An id that is not listed clicks nothing.
    auto* table = dialog->findChild<QTableView*>(QStringLiteral("tableView"));
    for (int row = 0; row < table->model()->rowCount(); ++row) {
        const QModelIndex index = table->model()->index(row, 1);
        if (index.data(SelectBoxDescriptorItem::kIdRole).toLongLong() != id)
            continue;
        // The row has to be scrolled into view first: visualRect is in viewport coordinates, and
        // the centre of a row outside the view would make the click miss it.
        table->scrollTo(index);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(index).center());
    }
}

// Picks the row of the id in the next descriptor dialog (download mode) and accepts it.
void pickRow(qint64 id)
{
    // Must be called before the command that opens the dialog. The lambda runs after pickRow has
    // returned, so it takes the id by value.
    ModalDriver::onModal(QStringLiteral("SelectBoxDescriptorItem"), [id](QDialog* dialog) {
        clickRow(dialog, id);
        dialog->findChild<QPushButton*>(QStringLiteral("pbOk"))->click();
        // If OK was refused, the dialog is still open and its modal loop would block the test.
        // Rejecting it lets the test go on to a failing check.
        if (dialog->isVisible())
            dialog->reject();
    });
}

// Asks for a new server entry with the title in the next descriptor dialog.
void newEntry(const QString& title)
{
    // Like pickRow, this is armed before the command is triggered and copies its argument for the
    // later call. An entry made this way has no server id yet, so the tests expect a null "id" in
    // the sent "info.json".
    ModalDriver::onModal(QStringLiteral("SelectBoxDescriptorItem"), [title](QDialog* dialog) {
        dialog->findChild<QCheckBox*>(QStringLiteral("cbCreateNew"))->setChecked(true);
        dialog->findChild<QLineEdit*>(QStringLiteral("leTittle"))->setText(title);
        dialog->findChild<QPushButton*>(QStringLiteral("pbOk"))->click();
    });
}

QVariantMap soundFile(const QString& baseUrl, qint64 id, const QString& uid)
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("kindId"), 5},
            {QStringLiteral("title"), QStringLiteral("Sound %1").arg(id)},
            {QStringLiteral("localUid"), uid},
            {QStringLiteral("url"), TerminalSampleData::fileUrl(baseUrl, id)}};
}

}  // namespace

// The window on the stand-in's sample login (online), with a mirror of dealer 1001.
class ServerWindow : public Environment
{
public:
    explicit ServerWindow(TerminalStandin& server)
        : standin(server)
    {
        standin.makeCurrent();
        uploadsBefore = standin.service().uploads().size();
        mirror = std::make_unique<ServerFilesContainer>(1001, appDir + QStringLiteral("/files"), nullptr);
        ops.serverFiles = mirror.get();
        window = std::make_unique<MainWindow>(&session, nullptr);
        ui = window->form();
    }
    ~ServerWindow() override
    {
        // This body runs before the members and the Environment base are destroyed, so the mirror
        // and the session outlive the window. Deleting a null status window does nothing.
        delete window->statusWindow();
        window.reset();
        // Objects given to deleteLater wait for an event loop, and none need run between two
        // tests. Delivering their events here destroys them while the session and the mirror still
        // exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The window and ops hold plain pointers to the session and the mirror of this object, so a
    // copy would share or outlive them.
    ServerWindow(const ServerWindow&) = delete;
    ServerWindow& operator=(const ServerWindow&) = delete;

    // Null until a command has opened a status window, and null again once the window has closed
    // it. Ask again after each step and do not keep the pointer, or keep it in a QPointer.
    StatusWidget* status() const { return window->statusWindow(); }
    static void goOffline()
    {
        AppSession current = AppSession::currentSession();
        current.setOffline(true);
        AppSession::setCurrentSession(current);
    }
    // A sound in the mirror's folder and list.
    void addSound(const QString& uid, qint64 id, const QByteArray& content)
    {
        // The uid is also the file name. The tests give -1 as the id of a sound the server does
        // not have yet, which the send commands must upload, and a positive id for one they must
        // leave alone.
        writeFile(mirror->soundDir() + uid, content);
        mirror->addItem(5, id, uid, QStringLiteral("Sound %1").arg(uid));
    }
    // Uploads a project package with referenced files as a new server project: its id.
    qint64 uploadProject(const QString& title, const QVariantList& files, QByteArray* package = nullptr)
    {
        // uploadPackage raises the counter later, so uploads + 1 is the number it will use next,
        // and a second project in the same test gets a source folder of its own.
        const QString source = makeProject(QStringLiteral("source-%1").arg(uploads + 1));
        FormProject project(&session);
        const QString built = appDir + QStringLiteral("/built.forms");
        // Zero stands for failure here, which is why callers check that the id is positive before
        // they go on.
        if (!project.load(source) || !project.build(built))
            return 0;
        const QByteArray bytes = readFile(built);
        if (package)
            *package = bytes;
        return uploadPackage(bytes, title, files, false);
    }
    // Sends the bytes as a project or skin package with its "info.json", as the window
    // does; the server id it got, or 0.
    qint64 uploadPackage(const QByteArray& bytes, const QString& title, const QVariantList& files, bool skin)
    {
        const QString digest = md5Hex(bytes);
        // The counter goes up before it is used, so the first package lies in "upload-1" and no
        // package of this object overwrites an earlier one.
        const QString folder = appDir + QStringLiteral("/upload-%1").arg(++uploads);
        writeFile(folder + QLatin1Char('/') + digest, bytes);
        QVariantMap info{
            {QStringLiteral("title"), title},
            {QStringLiteral("dataHash"), digest},
            {QStringLiteral("name"), digest + (skin ? QStringLiteral(".skin") : QStringLiteral(".forms"))}};
        // The key is left out for an empty list, not sent as an empty array. The tests expect the
        // window's own packages without references to lack it too.
        if (!files.isEmpty())
            info.insert(QStringLiteral("files"), files);
        writeFile(folder + QStringLiteral("/info.json"), ExactJson::toJson(info));
        Zip zip;
        zip.createArchive(folder + QStringLiteral("/send.zip"));
        zip.addFile(folder + QLatin1Char('/') + digest);
        zip.addFile(folder + QStringLiteral("/info.json"));
        // The archive is closed before it is read back below: a zip file's central directory
        // stands at its end and is written last, so an open archive would be incomplete.
        zip.closeArchive();
        // A loader of its own, so that the preparation neither makes the window's loader busy nor
        // shows up in spies and logs attached to it. It lives until this method returns, hence the
        // waits happen here.
        BoxDataLoader uploader;
        const int before = standin.service().uploads().size();
        const QByteArray sent = readFile(folder + QStringLiteral("/send.zip"));
        if (skin)
            uploader.sendTerminalSkin(sent);
        else
            uploader.sendTerminalForms(sent);
        // A hand-written wait, because the QTRY macros leave with a plain return and cannot be
        // used in a method that returns a value. qWait runs the event loop, which the upload needs
        // to make progress.
        QElapsedTimer clock;
        clock.start();
        while (standin.service().uploads().size() == before && clock.elapsed() < kRoadTimeout)
            QTest::qWait(20);
        QTest::qWait(50);
        return standin.service().uploads().isEmpty() ? 0 : standin.service().uploads().last().id;
    }
    QList<StandinUpload> uploadsTo(const QString& path) const
    {
        // Looks only at uploads made since this object was built. With uploadsBefore at 4 and six
        // uploads in the list, indexes 4 and 5 are checked. Uploads sent through uploadPackage
        // count as well, and the result keeps the order of arrival.
        QList<StandinUpload> found;
        const QList<StandinUpload> all = standin.service().uploads();
        for (int i = uploadsBefore; i < all.size(); ++i) {
            if (all.at(i).path == path)
                found << all.at(i);
        }
        return found;
    }

    // Shared by the tests of the class and not owned here, so it has to outlive this object.
    TerminalStandin& standin;
    // Declared before the window, so it would be destroyed after it even without the explicit
    // reset in the destructor; ops holds a plain pointer to it.
    std::unique_ptr<ServerFilesContainer> mirror;
    std::unique_ptr<MainWindow> window;
    // Borrowed from the window and not valid after the window is reset.
    Ui::MainWindow* ui = nullptr;
    int uploads = 0;
    // The stand-in keeps the uploads of earlier tests.
    int uploadsBefore = 0;
};

class TestMainWindowServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test runs this after each test function and after each data row, also when the test
    // failed.
    void cleanup();

    void offlineCommandsAreRefused_data();
    void offlineCommandsAreRefused();
    void boxDataDownloadAndBusyRoad();
    void reloadOfAllProviders_data();
    void reloadOfAllProviders();
    void listsAndDealerFilesWhileBusy();
    void projectDownloadQueuesMissingFiles();
    void secondDownloadOfAProjectRefillsItsFolder();
    void soundFileAlreadyThereIsNotRegistered();
    void skinSentThenDownloaded();
    void sampleProjectSkinAndSoundOpenAfterDownload();
    void projectSendUploadsDealerFilesFirst();
    void projectWithoutReferencesIsSentAtOnce();
    void sendWithNothingOpenStopsAfterTheLists();
    void dealerFilesAlone();
    void editedFormProfilesAreSent();
    void entryWithoutServerIdIsRefused();
    void packageThatDoesNotUnpackIsReported();
    void failedUnpackPutsBackACutOffFolder();
    void hiddenBuildAndSendAllDoesNothing();
    void sendPackageWithoutAWindow_data();
    void sendPackageWithoutAWindow();
    void previewThatCannotBeCopiedIsReported();
    void projectWithUnreadableFormIsNotSent_data();
    void projectWithUnreadableFormIsNotSent();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TerminalStandin> m_standin;
};

void TestMainWindowServer::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The tests lean on these counts: six is compared with the rows in the providers table, and
    // the sounds 60000 to 60002 used below need three sample sounds.
    TerminalSampleOptions options;
    options.providers = 6;
    options.providersWithImages = 2;
    options.groups = 3;
    options.sounds = 3;
    m_standin = std::make_unique<TerminalStandin>(options);
    QVERIFY2(m_standin->start(m_dir.filePath(QStringLiteral("certs"))), qPrintable(m_standin->errorString()));
    trustCertificates(m_standin->certificates());
}

void TestMainWindowServer::cleanup()
{
    // A fault or a recorded request left behind would change the next test: several of them check
    // that the request list is completely empty.
    m_standin->server().clearFaults();
    m_standin->server().clearRequests();
}

void TestMainWindowServer::offlineCommandsAreRefused_data()
{
    QTest::addColumn<QString>("action");
    // The action's object name serves both as the row's name and as the key for findChild, so a
    // renamed action has to be changed here as well.
    for (const char* name : {"actionLoadFromServer", "actLoadFormProjectFromServer", "actLoadThemeFromServer",
                             "actBuildAndSendProject", "actBuildAndSendTheme", "actSendDealerFiles"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestMainWindowServer::offlineCommandsAreRefused()
{
    QFETCH(QString, action);
    ServerWindow world(*m_standin);
    // A sound the server lacks, so that the dealer files command has something to send. Otherwise
    // it would answer that there are no files to upload, as dealerFilesAlone shows, and not with
    // the login warning.
    world.addSound(QStringLiteral("bell"), -1, "ding");
    ServerWindow::goOffline();
    world.window->findChild<QAction*>(action)->trigger();
    QCOMPARE(world.prompt.requests.size(), 1);
    QCOMPARE(world.prompt.last().title, QStringLiteral("Warning"));
    QCOMPARE(world.prompt.last().text, QStringLiteral("You not logined to server. Login first"));
    // The refusal comes before a status window is made.
    QVERIFY(!world.status());
    // Gives a request sent by mistake time to arrive, since the empty list would prove nothing
    // straight after the trigger.
    QTest::qWait(100);
    QVERIFY(m_standin->server().requests().isEmpty());
}

void TestMainWindowServer::boxDataDownloadAndBusyRoad()
{
    ServerWindow world(*m_standin);
    QSignalSpy finished(world.window->dataLoader(), &BoxDataLoader::allDownloadsFinished);
    world.ui->actionLoadFromServer->trigger();
    // A QPointer turns null when the window is destroyed, which the test uses further down to see
    // that the next command replaced it.
    QPointer<StatusWidget> first = world.status();
    QVERIFY(first);
    QCOMPARE(first->windowTitle(), QStringLiteral("Download status"));
    QVERIFY(first->isVisible());
    QVERIFY(first->isWindow());

    // A second command while the loader works only shows the window again.
    first->hide();
    // The window was hidden first, so its being visible afterwards can come only from this second
    // trigger. No prompt appears, unlike the refusals in listsAndDealerFilesWhileBusy.
    world.ui->actionLoadFromServer->trigger();
    QCOMPARE(world.status(), first.data());
    QVERIFY(first->isVisible());
    QVERIFY(world.prompt.requests.isEmpty());

    // The signal is counted: had the second trigger started a download too, the loader would be
    // expected to report more than this one end.
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kRoadTimeout);
    const QStringList texts = logTexts(first);
    QVERIFY2(texts.contains(QStringLiteral("All provider images loaded")), qPrintable(texts.join('|')));
    QCOMPARE(texts.last(), QStringLiteral("Loading complete"));
    QVERIFY(!additionalLabel(first)->isVisible());
    // Counts the rows through a database connection, so the check covers what was stored and not
    // just what the log says.
    QCOMPARE(DbTestSupport::scalar(DbTestSupport::connection(*world.connector),
                                   QStringLiteral("select count(*) from providers"))
                 .toInt(),
             6);

    // The next road destroys the window of the last one.
    world.ui->actionLoadFromServer->trigger();
    // Checked straight after the trigger with no wait between, so the old window has to be deleted
    // at once and not through deleteLater.
    QVERIFY(!first);
    QVERIFY(world.status());
    // Lets the second download end before the window and its loader are destroyed.
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, kRoadTimeout);
}

void TestMainWindowServer::reloadOfAllProviders_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("no") << int(QMessageBox::No);
    QTest::newRow("yes") << int(QMessageBox::Yes);
}

// A first download gives every provider a version above zero. Only from that state can the test
// tell a reset (0 rows) from an untouched table (6 rows).
void TestMainWindowServer::reloadOfAllProviders()
{
    QFETCH(int, answer);
    ServerWindow world(*m_standin);
    QSignalSpy finished(world.window->dataLoader(), &BoxDataLoader::allDownloadsFinished);
    world.ui->actionLoadFromServer->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kRoadTimeout);
    const QString versions = QStringLiteral("select count(*) from providers where objVersion > 0");
    QCOMPARE(DbTestSupport::scalar(DbTestSupport::connection(*world.connector), versions).toInt(), 6);
    // Drops the requests of the first download, so that the "no" row can demand an empty list.
    m_standin->server().clearRequests();

    // The answer is laid ready before the trigger because the question is asked while the command
    // runs.
    world.prompt.answerButton(QMessageBox::StandardButton(answer));
    world.ui->actReloadAllProvidersAndProfiles->trigger();
    QCOMPARE(world.prompt.requests.size(), 1);
    QCOMPARE(world.prompt.last().title, QStringLiteral("Warning"));
    QCOMPARE(world.prompt.last().text, QStringLiteral("Reload all providers from server?"));
    QCOMPARE(world.prompt.last().buttons, QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::No) {
        // With "No" nothing may be sent and the six versions must be unchanged; the rest of the
        // test is for "Yes" only.
        QTest::qWait(200);
        QVERIFY(m_standin->server().requests().isEmpty());
        QCOMPARE(DbTestSupport::scalar(DbTestSupport::connection(*world.connector), versions).toInt(), 6);
        return;
    }
    // Every provider's version was reset, so the first page is asked from the start again.
    QCOMPARE(DbTestSupport::scalar(DbTestSupport::connection(*world.connector), versions).toInt(), 0);
    // The zero above was read before this wait lets the replies be handled. After the second
    // download the count is six again, and the table still has six rows, so the reload updates
    // providers and does not double them.
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, kRoadTimeout);
    QCOMPARE(DbTestSupport::scalar(DbTestSupport::connection(*world.connector), versions).toInt(), 6);
    QCOMPARE(DbTestSupport::scalar(DbTestSupport::connection(*world.connector),
                                   QStringLiteral("select count(*) from providers"))
                 .toInt(),
             6);
}

void TestMainWindowServer::listsAndDealerFilesWhileBusy()
{
    ServerWindow world(*m_standin);
    // Gives the dealer files command something to upload, so that the busy loader is what stops
    // it.
    world.addSound(QStringLiteral("bell"), -1, "ding");
    QSignalSpy finished(world.window->dataLoader(), &BoxDataLoader::allDownloadsFinished);
    world.ui->actionLoadFromServer->trigger();
    QPointer<StatusWidget> road = world.status();
    // Without this the refusals below could have another cause than a busy loader.
    QVERIFY(world.window->dataLoader()->isBusy());

    // The list command is refused with a prompt, and the status window of the running download
    // stays the same object.
    world.ui->actLoadFormProjectFromServer->trigger();
    QCOMPARE(world.prompt.requests.size(), 1);
    QCOMPARE(world.prompt.last().text, QStringLiteral("Server data manager is busy"));
    QCOMPARE(world.status(), road.data());

    // Hidden so that the next command has to show it again. The dealer files command both warns
    // and brings the running download's window back.
    road->hide();
    world.ui->actSendDealerFiles->trigger();
    QCOMPARE(world.prompt.requests.size(), 2);
    QCOMPARE(world.prompt.last().title, QStringLiteral("Warning"));
    QCOMPARE(world.prompt.last().text, QStringLiteral("Error!!! Upload service is busy."));
    QCOMPARE(world.status(), road.data());
    QVERIFY(road->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kRoadTimeout);
    // The refused command is not kept for later: even after the download has ended, no sound has
    // been uploaded.
    QVERIFY(world.uploadsTo(BoxDataAccessManager::kSaveFilePathPrefix + QStringLiteral("audio")).isEmpty());
}

void TestMainWindowServer::projectDownloadQueuesMissingFiles()
{
    ServerWindow world(*m_standin);
    const QString base = m_standin->server().baseUrl();
    // The second sound lies in the mirror already, without its server id.
    world.addSound(QStringLiteral("sound-uid-2"), -1, "local copy");
    QByteArray package;
    // Four references with different outcomes: sounds 1 and 3 are new to the mirror, sound 2 is
    // there without its server id, and the last uid would lead out of the sound folder. The last
    // one repeats id 60000, so only its uid sets it apart.
    const qint64 id = world.uploadProject(QStringLiteral("Project with sounds"),
                                          {soundFile(base, 60000, QStringLiteral("sound-uid-1")),
                                           soundFile(base, 60001, QStringLiteral("sound-uid-2")),
                                           soundFile(base, 60002, QStringLiteral("sound-uid-3")),
                                           soundFile(base, 60000, QStringLiteral("../evil"))},
                                          &package);
    QVERIFY(id > 0);

    // What the status window shows whenever a loader starts a file.
    QStringList queueTexts;
    QStringList linesAtPackage;
    QString downloading;
    // The label has to be read at the moment a download starts, since its number changes with the
    // next file. Its text counts only while it is visible; a hidden label is noted as such.
    connect(world.window->referencedFilesLoader(), &ImagesLoader::description, this,
            [&](const QString& text) {
                if (text == QLatin1String("File downloading...")) {
                    QLabel* label = additionalLabel(world.status());
                    queueTexts << (label && label->isVisible() ? label->text() : QStringLiteral("<hidden>"));
                }
            });
    // The title and the log are copied while the package is loading, because the status window is
    // gone once the package has arrived and could not be asked afterwards.
    connect(world.window->packageLoader(), &ImagesLoader::description, this, [&](const QString& text) {
        if (text == QLatin1String("File downloading...")) {
            downloading = world.status() ? world.status()->windowTitle() : QString();
            QLabel* label = additionalLabel(world.status());
            queueTexts << (label && label->isVisible() ? label->text() : QStringLiteral("<hidden>"));
        }
        if (text == QLatin1String("File downloaded"))
            linesAtPackage = logTexts(world.status());
    });

    // The dialog's answer is set up before the command, which first loads the lists and then shows
    // the dialog.
    pickRow(id);
    world.ui->actLoadFormProjectFromServer->trigger();
    QCOMPARE(world.window->pendingServerAction(), MainWindow::LoadProject);
    const QString projectFile
        = DesignerSettings::storeFormsPath() + QString::number(id) + QStringLiteral("/projectFile.pmfpro");
    // The file name is compared as well, so the wait ends only for the project unpacked under this
    // server id.
    QTRY_VERIFY_WITH_TIMEOUT(world.session.currentProject()
                                 && world.session.currentProject()->fileName() == projectFile,
                             kRoadTimeout);

    // The count goes down with each referenced file: 3, 2, 1. When the package itself starts,
    // nothing is queued behind it and the label is hidden, which gives the fourth entry.
    QCOMPARE(queueTexts, (QStringList{"Queue files 3", "Queue files 2", "Queue files 1", "<hidden>"}));
    QCOMPARE(downloading, QStringLiteral("Downloading state"));
    QCOMPARE(linesAtPackage.first(), QStringLiteral("Loading reference files..."));
    // The lines of both loaders: three referenced files, then the package's start.
    QCOMPARE(linesAtPackage.count(QStringLiteral("File downloading...")), 4);
    // One less than the starts, as the log was copied when the package reported its arrival and
    // the package's own line was not in it yet.
    QCOMPARE(linesAtPackage.count(QStringLiteral("File downloaded")), 3);
    // The window goes when the package has arrived.
    QVERIFY(!world.status());

    const QList<ServerFileItem> items = world.mirror->items();
    // Four references leave three items: the uid that leads out of the folder is not registered.
    QCOMPARE(items.size(), 3);
    QCOMPARE(world.mirror->itemByUid(QStringLiteral("sound-uid-1")).id(), qint64(60000));
    QCOMPARE(world.mirror->itemByUid(QStringLiteral("sound-uid-2")).id(), qint64(60001));
    QCOMPARE(world.mirror->itemByUid(QStringLiteral("sound-uid-3")).id(), qint64(60002));
    // fileContent needs this as its second argument; the test compares the content and does not
    // read the flag.
    bool found = false;
    QCOMPARE(readFile(world.mirror->soundDir() + QStringLiteral("sound-uid-1")),
             m_standin->service().data().fileContent(60000, &found));
    // The file that was there keeps its content although its entry received the server id 60001:
    // registering an id does not overwrite local sounds.
    QCOMPARE(readFile(world.mirror->soundDir() + QStringLiteral("sound-uid-2")), QByteArray("local copy"));
    // The path is tried from the sound folder and, below, from the working directory, the two
    // places such a relative name could lead to.
    QVERIFY(!QFile::exists(world.mirror->soundDir() + QStringLiteral("../evil")));
    QVERIFY(!QFile::exists(QStringLiteral("../evil")));
    // Saved lists.
    const ServerFilesContainer reread(1001, world.appDir + QStringLiteral("/files"), nullptr);
    // The second container shares no memory with the mirror, so its three items must have been
    // read from the saved lists.
    QCOMPARE(reread.items().size(), 3);

    // The download also stores the title under the server id, and the path of the project file as
    // the last one chosen.
    QCOMPARE(FileDescriptorNameRefs().displayName(id), QStringLiteral("Project with sounds"));
    QCOMPARE(UserCacheSettings().lastUserSelectProjectDir(), projectFile);
    QCOMPARE(world.window->projectStatusLabel()->text(),
             QStringLiteral("Active project: %1 Project with sounds").arg(id));
}

void TestMainWindowServer::secondDownloadOfAProjectRefillsItsFolder()
{
    ServerWindow world(*m_standin);
    const qint64 id = world.uploadProject(QStringLiteral("Plain project"), {});
    QVERIFY(id > 0);
    // Each downloaded project lies in a folder named by its server id, so a repeated download
    // meets the folder of the one before.
    const QString folder = DesignerSettings::storeFormsPath() + QString::number(id);
    QStringList queueTexts;
    connect(world.window->packageLoader(), &ImagesLoader::description, this, [&](const QString& text) {
        QLabel* label = additionalLabel(world.status());
        if (text == QLatin1String("File downloading..."))
            queueTexts << (label && label->isVisible() ? label->text() : QStringLiteral("<hidden>"));
    });
    // In the first round the stray file lies in a folder this test's downloads have not made; in
    // the second it lies beside the files of the first. Both times it must disappear, so the
    // folder is replaced and not merged.
    for (int round = 0; round < 2; ++round) {
        writeFile(folder + QStringLiteral("/stray.txt"), "left from before");
        pickRow(id);
        // Without this the wait below would be satisfied at once in the second round by the
        // project left open from the first.
        world.session.setCurrentProject(nullptr);
        world.ui->actLoadFormProjectFromServer->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(world.session.currentProject(), kRoadTimeout);
        QVERIFY(!QFile::exists(folder + QStringLiteral("/stray.txt")));
        QVERIFY(QFile::exists(folder + QStringLiteral("/projectFile.pmfpro")));
    }
    // Nothing was queued: the additional status stayed hidden.
    QCOMPARE(queueTexts, (QStringList{"<hidden>", "<hidden>"}));
    QVERIFY(world.mirror->items().isEmpty());
}

void TestMainWindowServer::soundFileAlreadyThereIsNotRegistered()
{
    ServerWindow world(*m_standin);
    // A file of that name lies in the sound folder, but the mirror's list does not know it.
    writeFile(world.mirror->soundDir() + QStringLiteral("sound-uid-1"), "older file");
    const qint64 id = world.uploadProject(
        QStringLiteral("One sound"),
        {soundFile(m_standin->server().baseUrl(), 60000, QStringLiteral("sound-uid-1"))});
    QVERIFY(id > 0);
    pickRow(id);
    world.ui->actLoadFormProjectFromServer->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(world.session.currentProject(), kRoadTimeout);
    QCOMPARE(readFile(world.mirror->soundDir() + QStringLiteral("sound-uid-1")), QByteArray("older file"));
    // Compare sound 2 of projectDownloadQueuesMissingFiles: an entry the list already knew
    // received its id, while a file unknown to the list is neither overwritten nor registered. The
    // project opens all the same.
    QVERIFY(world.mirror->items().isEmpty());
}

void TestMainWindowServer::skinSentThenDownloaded()
{
    ServerWindow world(*m_standin);
    world.window->openTheme(world.makeSkin(QStringLiteral("-77")));
    QVERIFY(world.session.currentTheme());
    const QString skinPath = world.session.currentTheme()->path();
    // Removes a preview if there is one, so the number of entries in the package is certain: two,
    // and not three.
    QFile::remove(skinPath + QStringLiteral("preview.png"));

    newEntry(QStringLiteral("My skin"));
    world.ui->actBuildAndSendTheme->trigger();
    QCOMPARE(world.window->pendingServerAction(), MainWindow::SendSkin);
    const QString savePath = BoxDataAccessManager::kSaveFileSkinPath;
    // Only uploads of this test are counted, so the first skin upload found is the one that the
    // command sent.
    QTRY_COMPARE_WITH_TIMEOUT(world.uploadsTo(savePath).size(), 1, kRoadTimeout);
    QTRY_VERIFY_WITH_TIMEOUT(logTexts(world.status()).contains(QStringLiteral("Terminal skin send complete")),
                             kRoadTimeout);
    QCOMPARE(world.status()->windowTitle(), QStringLiteral("Send state"));

    const StandinUpload upload = world.uploadsTo(savePath).first();
    // Without a preview the package holds the built skin and "info.json".
    QCOMPARE(upload.entries.size(), 2);
    QVERIFY(upload.entries.contains(QStringLiteral("info.json")));
    const QString digest = upload.info.value(QStringLiteral("dataHash")).toString();
    QVERIFY(upload.entries.contains(digest));
    QCOMPARE(digest.size(), 32);
    // The dialog asked for a new entry, so no id is sent and the server gives one.
    // projectWithoutReferencesIsSentAtOnce shows the other case, where the id of the chosen entry
    // is sent.
    QVERIFY(upload.info.value(QStringLiteral("id")).isNull());
    QCOMPARE(upload.info.value(QStringLiteral("title")).toString(), QStringLiteral("My skin"));
    QCOMPARE(upload.info.value(QStringLiteral("name")).toString(), digest + QStringLiteral(".skin"));
    QVERIFY(upload.info.value(QStringLiteral("url")).toString().isEmpty());
    QVERIFY(!upload.info.contains(QStringLiteral("files")));
    // The digest names the package's bytes.
    const QString sent = BoxDataLoader::sendBuildDir() + QLatin1Char('/') + digest;
    QCOMPARE(md5Hex(readFile(sent)), digest);

    // The skin comes back from the server into the skins store.
    pickRow(upload.id);
    world.ui->actLoadThemeFromServer->trigger();
    const QString skinFile
        = DesignerSettings::storeSkinsPath() + QString::number(upload.id) + QStringLiteral("/skin.qrc");
    // The skin opened for sending is still current, so a check for any theme would pass at once.
    // Only the path under the new id shows that the downloaded one was opened.
    QTRY_VERIFY_WITH_TIMEOUT(world.session.currentTheme()
                                 && world.session.currentTheme()->path()
                                     == DesignerSettings::storeSkinsPath() + QString::number(upload.id)
                                         + QLatin1Char('/'),
                             kRoadTimeout);
    QVERIFY(QFile::exists(skinFile));
    QCOMPARE(UserCacheSettings().lastOpenDialogTheme(), skinFile);
    QCOMPARE(FileDescriptorNameRefs().displayName(upload.id), QStringLiteral("My skin"));
}

void TestMainWindowServer::sampleProjectSkinAndSoundOpenAfterDownload()
{
    ServerWindow world(*m_standin);
    const TerminalSampleData& data = m_standin->service().data();
    // Joins the texts of all prompts, so that an unexpected one is printed when the checks for an
    // empty prompt list fail.
    const auto promptTexts = [&world]() {
        QStringList texts;
        for (const auto& request : world.prompt.requests)
            texts << request.text;
        return texts.join(QLatin1Char('|'));
    };
    // The box data first, as a new user starts: the sample projects are bound to its form profiles.
    QSignalSpy boxData(world.window->dataLoader(), &BoxDataLoader::allDownloadsFinished);
    world.ui->actionLoadFromServer->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(boxData.count(), 1, kRoadTimeout);

    // The first sample project plays the first sample sound: the road fetches the sound
    // into the mirror, then unpacks the package and opens the project on its profile.
    const qint64 projectId = data.fileId(QStringLiteral("form"), 0);
    pickRow(projectId);
    world.ui->actLoadFormProjectFromServer->trigger();
    const QString projectFile = DesignerSettings::storeFormsPath() + QString::number(projectId)
        + QStringLiteral("/projectFile.pmfpro");
    QTRY_VERIFY_WITH_TIMEOUT(world.session.currentProject()
                                 && world.session.currentProject()->fileName() == projectFile,
                             kRoadTimeout);
    QVERIFY2(world.prompt.requests.isEmpty(), qPrintable(promptTexts()));
    FormProject* project = world.session.currentProject();
    QCOMPARE(project->serverFileReferences(), QStringList{TerminalSampleData::soundUid(0)});
    QCOMPARE(project->bindedFormProfileId(), QStringLiteral("profile-uid-1"));
    // Its main screen opens with its widgets, and the project builds whole again.
    QVERIFY(world.window->editor());
    // Kept for the end of the test, where the skin is applied: the same screen has to stay open
    // while the skin is downloaded.
    BaseWidgetsController* screen = world.window->editor()->widgetsController();
    // The cast gives null when the widget is missing and also when it has another class, so the
    // check below covers both.
    auto* caption
        = qobject_cast<TextLabel*>(screen->getWidgetByName(QStringLiteral("lblProvidersWidgetHeader")));
    QVERIFY(caption);
    QVERIFY(!caption->localizedText().isEmpty());
    QVERIFY(qobject_cast<ProvidersTableWidget*>(screen->getWidgetByName(QStringLiteral("providerWidget1"))));
    QCOMPARE(screen->widgetPlacementsByClass(QStringLiteral("SoundFilePlayer")).size(), 1);
    // Building again reads the unpacked project as a whole, which shows more than that its main
    // screen opens.
    QVERIFY2(project->build(world.appDir + QStringLiteral("/again.forms")),
             qPrintable(project->errorString()));

    // The sound is a WAV file that decodes: a quarter of a second at 8000 frames a second.
    const QString sound = world.mirror->localFilePathByUid(TerminalSampleData::soundUid(0));
    // An empty path would mean that the mirror does not know the uid, so the file was not
    // registered during the download.
    QVERIFY(!sound.isEmpty());
    bool found = false;
    QCOMPARE(readFile(sound), data.fileContent(data.fileId(QStringLiteral("audio"), 0), &found));
    QAudioDecoder decoder;
    decoder.setSourceFilename(sound);
    qint64 frames = 0;
    int rate = 0;
    bool finished = false;
    QString decodeError;
    // The decoder works asynchronously and may deliver the sound in several buffers, so the frames
    // are added up. The expected 2000 is a quarter of a second at 8000 frames a second.
    connect(&decoder, &QAudioDecoder::bufferReady, this, [&]() {
        const QAudioBuffer buffer = decoder.read();
        frames += buffer.frameCount();
        rate = buffer.format().sampleRate();
    });
    connect(&decoder, &QAudioDecoder::finished, this, [&]() { finished = true; });
    // QOverload picks the signal, because QAudioDecoder also has a method named error that returns
    // the last error.
    connect(&decoder, QOverload<QAudioDecoder::Error>::of(&QAudioDecoder::error), this,
            [&](QAudioDecoder::Error) { decodeError = decoder.errorString(); });
    decoder.start();
    // Ends on an error too, so a sound that does not decode fails at once with the decoder's text
    // and not after the whole timeout.
    QTRY_VERIFY_WITH_TIMEOUT(finished || !decodeError.isEmpty(), kRoadTimeout);
    QVERIFY2(decodeError.isEmpty(), qPrintable(decodeError));
    QCOMPARE(rate, 8000);
    QCOMPARE(frames, qint64(2000));

    // The first sample skin opens with its styles and its image; the open screen takes it.
    const qint64 skinId = data.fileId(QStringLiteral("skin"), 0);
    pickRow(skinId);
    world.ui->actLoadThemeFromServer->trigger();
    const QString skinFolder
        = DesignerSettings::storeSkinsPath() + QString::number(skinId) + QLatin1Char('/');
    QTRY_VERIFY_WITH_TIMEOUT(
        world.session.currentTheme() && world.session.currentTheme()->path() == skinFolder, kRoadTimeout);
    QVERIFY2(world.prompt.requests.isEmpty(), qPrintable(promptTexts()));
    TerminalTheme* skin = world.session.currentTheme();
    QVERIFY(skin->mainStyles().contains(QStringLiteral("Buttons")));
    const QString buttonColour = skin->mainStyles().value(QStringLiteral("Buttons")).bgColor();
    QVERIFY(!buttonColour.isEmpty());
    // An image that cannot be loaded has width 0, so the width also proves that the file is
    // present and readable.
    QCOMPARE(QImage(skin->imagesPath() + QStringLiteral("background.png")).width(), 256);
    // The widget belongs to the screen opened before the skin arrived. The button colour in its
    // style sheet shows that a new skin reaches widgets that already exist.
    QWidget* back = screen->getWidgetByName(QStringLiteral("btnProvidersWidgetMainPage"));
    QVERIFY(back);
    QVERIFY2(back->styleSheet().contains(buttonColour), qPrintable(back->styleSheet()));
}

void TestMainWindowServer::projectSendUploadsDealerFilesFirst()
{
    ServerWindow world(*m_standin);
    world.addSound(QStringLiteral("bell"), -1, "ding");
    world.addSound(QStringLiteral("horn"), 7, "honk");
    const QString projectFile = world.makeProject(QStringLiteral("-88"));
    {
        // A separate project object adds the references and saves them, and it is gone before the
        // window opens the file. The window therefore reads them from disk, as it would for any
        // project.
        FormProject project(&world.session);
        QVERIFY(project.load(projectFile));
        // Added as horn, bell; the package is expected to list bell, horn. The order in "files"
        // does not follow the order of adding.
        project.addServerFileReference(QStringLiteral("horn"));
        project.addServerFileReference(QStringLiteral("bell"));
        QVERIFY(project.save());
    }
    world.window->openProject(projectFile);
    QVERIFY(world.session.currentProject());

    newEntry(QStringLiteral("Sent project"));
    world.ui->actBuildAndSendProject->trigger();
    const QString formsPath = BoxDataAccessManager::kSaveFileFormPath;
    // Once the project has arrived, the sounds must already be there, so they can be checked below
    // without another wait.
    QTRY_COMPARE_WITH_TIMEOUT(world.uploadsTo(formsPath).size(), 1, kRoadTimeout);
    // Only the sound without a server id went first.
    const QList<StandinUpload> sounds
        = world.uploadsTo(BoxDataAccessManager::kSaveFilePathPrefix + QStringLiteral("audio"));
    QCOMPARE(sounds.size(), 1);
    QCOMPARE(sounds.first().info.value(QStringLiteral("localUid")).toString(), QStringLiteral("bell"));
    // The upload writes the id given by the server back into the mirror, while horn keeps its 7.
    // This is what keeps bell from being sent again later in the test.
    QVERIFY(world.mirror->itemByUid(QStringLiteral("bell")).id() > 0);
    QCOMPARE(world.mirror->itemByUid(QStringLiteral("horn")).id(), qint64(7));

    const StandinUpload upload = world.uploadsTo(formsPath).first();
    const QString digest = upload.info.value(QStringLiteral("dataHash")).toString();
    QVERIFY(upload.entries.contains(digest));
    QVERIFY(upload.entries.contains(QStringLiteral("info.json")));
    // Whether a preview exists depends on the opened project, so the expected entries follow the
    // file: three with the preview, two without.
    const bool preview
        = QFile::exists(world.session.currentProject()->projectDir() + QStringLiteral("/preview.png"));
    QCOMPARE(upload.entries.contains(digest + QStringLiteral("_pr")), preview);
    QCOMPARE(upload.entries.size(), preview ? 3 : 2);
    QVERIFY(upload.info.value(QStringLiteral("id")).isNull());
    QCOMPARE(upload.info.value(QStringLiteral("title")).toString(), QStringLiteral("Sent project"));
    QCOMPARE(upload.info.value(QStringLiteral("name")).toString(), digest + QStringLiteral(".forms"));
    QCOMPARE(upload.info.value(QStringLiteral("kindId")).toInt(), -1);
    const QVariantList files = upload.info.value(QStringLiteral("files")).toList();
    QCOMPARE(files.size(), 2);
    QCOMPARE(files.at(0).toMap().value(QStringLiteral("localUid")).toString(), QStringLiteral("bell"));
    QCOMPARE(files.at(1).toMap().value(QStringLiteral("localUid")).toString(), QStringLiteral("horn"));
    // The entries in "files" go by their localUid; bell is sent with a null id here although the
    // mirror has one by now.
    QVERIFY(files.at(0).toMap().value(QStringLiteral("id")).isNull());
    QCOMPARE(md5Hex(readFile(BoxDataLoader::sendBuildDir() + QLatin1Char('/') + digest)), digest);
    QTRY_VERIFY_WITH_TIMEOUT(
        logTexts(world.status()).contains(QStringLiteral("Terminal forms send complete")), kRoadTimeout);

    // "Send all dealer files" right after uploads the new sound only and sends no project.
    world.addSound(QStringLiteral("gong"), -1, "bong");
    world.ui->actSendDealerFiles->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(
        world.uploadsTo(BoxDataAccessManager::kSaveFilePathPrefix + QStringLiteral("audio")).size(), 2,
        kRoadTimeout);
    QTRY_VERIFY_WITH_TIMEOUT(logTexts(world.status()).contains(QStringLiteral("All server files uploaded.")),
                             kRoadTimeout);
    // Leaves time for a project send that might wrongly follow the dealer files, as it rightly did
    // in the first part. The number of projects must stay at one.
    QTest::qWait(300);
    QCOMPARE(world.uploadsTo(formsPath).size(), 1);
}

void TestMainWindowServer::projectWithoutReferencesIsSentAtOnce()
{
    ServerWindow world(*m_standin);
    world.window->openProject(world.makeProject(QStringLiteral("-89")));
    // Overwriting a server entry: pick it, give a title and confirm.
    const qint64 target = m_standin->service().data().fileId(QStringLiteral("form"), 1);
    // pickRow sets no title, so this drives the dialog itself. The title is entered after the row
    // is clicked, so that it is the last value the field gets.
    ModalDriver::onModal(QStringLiteral("SelectBoxDescriptorItem"), [target](QDialog* dialog) {
        clickRow(dialog, target);
        dialog->findChild<QLineEdit*>(QStringLiteral("leTittle"))->setText(QStringLiteral("Overwritten"));
        dialog->findChild<QPushButton*>(QStringLiteral("pbOk"))->click();
    });
    world.prompt.answerButton(QMessageBox::Yes);
    QStringList dealerLines;
    // Listens to the loader itself, so the line is found whichever status window is open at that
    // moment.
    connect(world.window->dataLoader(), &BoxDataLoader::processDescription, this,
            [&](const QString& text) { dealerLines << text; });
    world.ui->actBuildAndSendProject->trigger();
    const QString formsPath = BoxDataAccessManager::kSaveFileFormPath;
    QTRY_COMPARE_WITH_TIMEOUT(world.uploadsTo(formsPath).size(), 1, kRoadTimeout);
    // Without references the dealer files step still reports that it has nothing to upload, and
    // the project send follows from there.
    QVERIFY(dealerLines.contains(QStringLiteral("No local file to upload on server.")));
    const StandinUpload upload = world.uploadsTo(formsPath).first();
    // The server stores the package under the picked id, which is also sent in "info.json". A new
    // entry would carry a null there.
    QCOMPARE(upload.id, target);
    QCOMPARE(upload.info.value(QStringLiteral("id")).toLongLong(), target);
    QCOMPARE(upload.info.value(QStringLiteral("title")).toString(), QStringLiteral("Overwritten"));
    QVERIFY(!upload.info.contains(QStringLiteral("files")));
}

void TestMainWindowServer::sendWithNothingOpenStopsAfterTheLists()
{
    ServerWindow world(*m_standin);
    QSignalSpy lists(world.window->dataLoader(), &BoxDataLoader::formProjectsAndSkinsDownloaded);
    // No project is open. The command still loads the lists, and only then does it stop, without a
    // dialog or a prompt.
    world.ui->actBuildAndSendProject->trigger();
    QCOMPARE(world.status()->windowTitle(), QStringLiteral("Send state"));
    QTRY_COMPARE_WITH_TIMEOUT(lists.count(), 1, kRoadTimeout);
    // Gives the window time to open a dialog by mistake after the lists have come; the check for a
    // modal widget would be worthless without it.
    QTest::qWait(100);
    // No dialog, the lists' window stays, nothing is sent.
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(world.status());
    QVERIFY(logTexts(world.status()).contains(QStringLiteral("Form skins list downloaded")));
    QVERIFY(world.uploadsTo(BoxDataAccessManager::kSaveFileFormPath).isEmpty());
    QVERIFY(world.uploadsTo(BoxDataAccessManager::kSaveFileSkinPath).isEmpty());
}

void TestMainWindowServer::dealerFilesAlone()
{
    ServerWindow world(*m_standin);
    world.addSound(QStringLiteral("known"), 9, "known");
    // The one sound has an id, so there is nothing to send. The command warns at once and opens no
    // status window.
    world.ui->actSendDealerFiles->trigger();
    QCOMPARE(world.prompt.requests.size(), 1);
    QCOMPARE(world.prompt.last().title, QStringLiteral("Warning"));
    QCOMPARE(world.prompt.last().text, QStringLiteral("You have no uploaded files"));
    QVERIFY(!world.status());

    // A sound without an id turns the same command into a real upload; "known" stays as it is.
    world.addSound(QStringLiteral("chime"), -1, "chime");
    QSignalSpy uploaded(world.window->dataLoader(), &BoxDataLoader::dealerServerFilesUploaded);
    world.ui->actSendDealerFiles->trigger();
    QCOMPARE(world.status()->windowTitle(), QStringLiteral("Send state"));
    QTRY_COMPARE_WITH_TIMEOUT(uploaded.count(), 1, kRoadTimeout);
    const QStringList texts = logTexts(world.status());
    QCOMPARE(texts.first(), QStringLiteral("Send files..."));
    QVERIFY(texts.contains(QStringLiteral("Data synchronized")));
    QCOMPARE(texts.last(), QStringLiteral("All server files uploaded."));
    QVERIFY(world.mirror->itemByUid(QStringLiteral("chime")).id() > 0);
    // Waits a little so that a project send chained to the dealer files would be noticed.
    QTest::qWait(200);
    QVERIFY(world.uploadsTo(BoxDataAccessManager::kSaveFileFormPath).isEmpty());
}

void TestMainWindowServer::editedFormProfilesAreSent()
{
    ServerWindow world(*m_standin);
    // The image has to lie where the profile's imageFileName is looked up, because it travels with
    // the profile.
    writeFile(ImagesLoader::providerIconsDir() + QStringLiteral("p.png"), "profile image");
    DbTestSupport::insertRow(DbTestSupport::connection(*world.connector), QStringLiteral("formProfiles"),
                             {{"id", 10},
                              {"dealerId", 1001},
                              {"name", "Local"},
                              {"edited", 1},
                              {"tempId", "local-uid"},
                              {"localUid", "local-uid"},
                              {"imageFileName", "p.png"},
                              {"imageHash", "p-hash"}});
    // The second profile is not marked as edited. It must be missing from the upload, and the
    // exact list of entries below shows that it is.
    DbTestSupport::insertRow(DbTestSupport::connection(*world.connector), QStringLiteral("formProfiles"),
                             {{"id", 11}, {"dealerId", 1001}, {"name", "Server"}, {"edited", 0}});
    world.ui->actionSend_form_profiles->trigger();
    QCOMPARE(world.status()->windowTitle(), QStringLiteral("Send state"));
    QTRY_COMPARE_WITH_TIMEOUT(world.uploadsTo(BoxDataAccessManager::kSaveFormProfilesPath).size(), 1,
                              kRoadTimeout);
    const StandinUpload upload = world.uploadsTo(BoxDataAccessManager::kSaveFormProfilesPath).first();
    // One edited profile gives two entries: its JSON, named by the uid, and its image, named by
    // imageHash and not by the file name "p.png".
    QCOMPARE(upload.entries, (QStringList{"local-uid.json", "p-hash"}));
    // After the profiles the loader downloads the box data again.
    QTRY_VERIFY_WITH_TIMEOUT(logTexts(world.status()).contains(QStringLiteral("Form profile loading...")),
                             kRoadTimeout);
    const QStringList texts = logTexts(world.status());
    QCOMPARE(texts.at(0), QStringLiteral("Send form profiles..."));
    QCOMPARE(texts.at(1), QStringLiteral("Form profile send complete"));
}

void TestMainWindowServer::entryWithoutServerIdIsRefused()
{
    ServerWindow world(*m_standin);
    const QByteArray list
        = R"([{"id":-7,"dealerId":1001,"kindId":3,"name":"x.skin","title":"Local skin",)"
          R"("url":"https://127.0.0.1:1/terminal-server/files/80000","dataHash":"","dataSize":1}])";
    m_standin->server().addFault(StandinFault::raw(BoxDataAccessManager::kFilesSkinPath, list,
                                                   {{"Content-Type", "application/json"}}));
    pickRow(-7);
    world.ui->actLoadThemeFromServer->trigger();
    // The lists are loaded in a window of their own with log lines too. The title tells the
    // download's window apart, and only its log is wanted here.
    QTRY_VERIFY_WITH_TIMEOUT(
        world.status() && world.status()->windowTitle() == QLatin1String("Downloading state"), kRoadTimeout);
    QTRY_VERIFY_WITH_TIMEOUT(!logTexts(world.status()).isEmpty(), kRoadTimeout);
    const QStringList texts = logTexts(world.status());
    // The refusal is the only line, so no download was started. Accordingly no folder, no stored
    // title and no open skin are left for the id -7.
    QCOMPARE(texts.size(), 1);
    QVERIFY2(texts.first().contains(QStringLiteral("no valid id")), qPrintable(texts.first()));
    QTest::qWait(200);
    QVERIFY(!QFileInfo::exists(DesignerSettings::storeSkinsPath() + QStringLiteral("-7")));
    QVERIFY(!FileDescriptorNameRefs().contains(-7));
    QVERIFY(!world.session.currentTheme());
}

void TestMainWindowServer::packageThatDoesNotUnpackIsReported()
{
    ServerWindow world(*m_standin);
    // A skin on the server whose content is no zip archive.
    const qint64 id = world.uploadPackage("not a zip archive", QStringLiteral("Broken skin"), {}, true);
    QVERIFY(id > 0);
    pickRow(id);
    world.ui->actLoadThemeFromServer->trigger();
    // This refusal comes as a prompt, unlike the entry without a valid id, which is only noted in
    // the log.
    QTRY_COMPARE_WITH_TIMEOUT(world.prompt.requests.size(), 1, kRoadTimeout);
    QCOMPARE(world.prompt.last().title, QStringLiteral("Warning"));
    QVERIFY2(
        world.prompt.last().text.startsWith(QStringLiteral("The downloaded package could not be unpacked: ")),
        qPrintable(world.prompt.last().text));
    // The fixed part of the text is 46 characters long, so more than 50 means that a reason of at
    // least five characters follows it.
    QVERIFY(world.prompt.last().text.size() > 50);
    // The title is not stored for a package that failed, just as no skin is opened and no skin
    // file is left.
    QVERIFY(!FileDescriptorNameRefs().contains(id));
    QVERIFY(!world.session.currentTheme());
    QVERIFY(!QFile::exists(DesignerSettings::storeSkinsPath() + QString::number(id)
                           + QStringLiteral("/skin.qrc")));
}

void TestMainWindowServer::failedUnpackPutsBackACutOffFolder()
{
    ServerWindow world(*m_standin);
    // A skin on the server whose content is no zip archive.
    const qint64 id = world.uploadPackage("not a zip archive", QStringLiteral("Broken skin"), {}, true);
    QVERIFY(id > 0);
    // An earlier run was killed between the two renames of this skin's replacement: no
    // folder at its place, the old skin under its holder name.
    const QString store = DesignerSettings::storeSkinsPath();
    // The holder name is made of the prefix and the id: for id 12 the folder is ".pelmark-old.12".
    // The number of the folder it stands for can be read from it.
    writeFile(store + QStringLiteral(".pelmark-old.%1/skin.qrc").arg(id), "<RCC/>");
    pickRow(id);
    world.ui->actLoadThemeFromServer->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(world.prompt.requests.size(), 1, kRoadTimeout);
    QVERIFY(world.prompt.last().text.startsWith(
        QStringLiteral("The downloaded package could not be unpacked: ")));
    // The package does not unpack: the old skin is back in its place, whole.
    QCOMPARE(readFile(store + QString::number(id) + QStringLiteral("/skin.qrc")), QByteArray("<RCC/>"));
    // The holder's name begins with a dot, so QDir::Hidden is needed to see it. The exact list
    // shows that neither the holder nor a half-unpacked folder remains beside the restored one.
    QCOMPARE(QDir(store).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QString::number(id)});
}

void TestMainWindowServer::hiddenBuildAndSendAllDoesNothing()
{
    ServerWindow world(*m_standin);
    world.window->openProject(world.makeProject(QStringLiteral("-90")));
    // Opening the project may already have caused prompts or requests; from here on both lists
    // belong to the slot alone.
    world.prompt.clear();
    m_standin->server().clearRequests();
    QVERIFY(!world.ui->actBuildAndSendAll->isVisible());
    // The action is not visible, so the slot is called by its name through the meta-object, and a
    // rename of the slot has to be followed here.
    QMetaObject::invokeMethod(world.window.get(), "on_actBuildAndSendAll_triggered");
    QTest::qWait(100);
    QVERIFY(!world.status());
    QVERIFY(world.prompt.requests.isEmpty());
    QVERIFY(m_standin->server().requests().isEmpty());
    QCOMPARE(world.window->pendingServerAction(), MainWindow::NoServerAction);
}

void TestMainWindowServer::sendPackageWithoutAWindow_data()
{
    QTest::addColumn<bool>("isProject");
    QTest::addColumn<QString>("fault");
    // A part of the expected error text; empty means that the package must be built. The braces
    // stand for paths that are known only when the test runs and are filled in there.
    QTest::addColumn<QString>("reason");
    QTest::newRow("project with preview and references") << true << ""
                                                         << "";
    QTest::newRow("skin without preview") << false << "no preview"
                                          << "";
    QTest::newRow("preview that cannot be copied") << true << "preview is a folder"
                                                   << "{preview}";
    QTest::newRow("working folder that cannot be made") << true << "folder is a file"
                                                        << "{folder}";
    QTest::newRow("no skin open") << false << "no skin"
                                  << "No skin is open";
}

void TestMainWindowServer::sendPackageWithoutAWindow()
{
    QFETCH(bool, isProject);
    QFETCH(QString, fault);
    QFETCH(QString, reason);
    // No window and no server: the builder is called directly, which makes it possible to spoil
    // its input and its working folder one at a time.
    Environment world;
    FormProject project(&world.session);
    TerminalTheme theme;
    QString sourceFolder;
    if (isProject) {
        QVERIFY(project.load(world.makeProject(QStringLiteral("-501"))));
        // Again added as horn, bell and expected as bell, horn in "info.json".
        project.addServerFileReference(QStringLiteral("horn"));
        project.addServerFileReference(QStringLiteral("bell"));
        sourceFolder = project.projectDir() + QLatin1Char('/');
    } else if (fault != QLatin1String("no skin")) {
        QVERIFY(theme.load(world.makeSkin(QStringLiteral("-502"))));
        world.session.setCurrentTheme(&theme);
        sourceFolder = theme.path();
    }
    const QString preview = sourceFolder + QStringLiteral("preview.png");
    QFile::remove(preview);
    // A folder named "preview.png" exists but cannot be copied as a file, which makes the copy
    // fail without relying on file permissions.
    if (fault == QLatin1String("preview is a folder"))
        QVERIFY(QDir().mkpath(preview));
    else if (fault != QLatin1String("no preview"))
        writeFile(preview, "preview bytes");
    const QString folder = BoxDataLoader::sendBuildDir();
    // Clears what an earlier package left. It also frees the name, so that a plain file can take
    // the folder's place and keep it from being made.
    QDir(folder).removeRecursively();
    if (fault == QLatin1String("folder is a file"))
        writeFile(folder, "a file");
    // The error texts show paths with the platform's separators, so the expected part is converted
    // the same way.
    reason.replace(QStringLiteral("{preview}"), QDir::toNativeSeparators(preview));
    reason.replace(QStringLiteral("{folder}"), QDir::toNativeSeparators(folder));

    BoxFileDescriptor entry;
    entry.setId(77);
    entry.setTitle(QStringLiteral("Chosen entry"));
    // A url that must not come through: the check at the end expects "url" to be empty in the
    // package, while id and title are taken over from the entry.
    entry.setUrl(QStringLiteral("https://example.invalid/not-sent"));
    SendPackageBuilder builder(folder);
    const QString archive
        = isProject ? builder.buildProject(project, entry) : builder.buildSkin(&world.session, entry);
    // The theme is a local declared after the environment and so is destroyed first. It is taken
    // out of the session before any return below, so the session is not left with a dangling
    // pointer.
    world.session.setCurrentTheme(nullptr);
    if (!reason.isEmpty()) {
        QVERIFY(archive.isEmpty());
        QVERIFY2(builder.errorString().contains(reason), qPrintable(builder.errorString()));
        // A failed build leaves no archive behind that could be mistaken for a finished one.
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/send.zip")));
        return;
    }
    QVERIFY2(!archive.isEmpty(), qPrintable(builder.errorString()));
    QCOMPARE(archive, folder + QStringLiteral("/send.zip"));
    const QString unpacked = world.appDir + QStringLiteral("/unpacked");
    UnZip unzip;
    QCOMPARE(unzip.openArchive(archive), UnZip::Ok);
    QCOMPARE(unzip.extractAll(unpacked), UnZip::Ok);
    const QVariantMap info
        = QJsonDocument::fromJson(readFile(unpacked + QStringLiteral("/info.json"))).toVariant().toMap();
    const QString digest = info.value(QStringLiteral("dataHash")).toString();
    QCOMPARE(digest.size(), 32);
    QCOMPARE(md5Hex(readFile(unpacked + QLatin1Char('/') + digest)), digest);
    QStringList expected{digest, QStringLiteral("info.json")};
    // The preview is packed under the digest with "_pr" added, so it keeps its link to the package
    // and not its own file name.
    if (fault != QLatin1String("no preview"))
        expected << digest + QStringLiteral("_pr");
    expected.sort();
    // The whole tree is compared, so an extra file in the archive fails the test as well as a
    // missing one.
    QCOMPARE(TestFiles::treeOf(unpacked), expected);
    if (fault != QLatin1String("no preview"))
        QCOMPARE(readFile(unpacked + QLatin1Char('/') + digest + QStringLiteral("_pr")),
                 QByteArray("preview bytes"));
    QCOMPARE(info.value(QStringLiteral("id")).toLongLong(), qint64(77));
    QCOMPARE(info.value(QStringLiteral("title")).toString(), QStringLiteral("Chosen entry"));
    QCOMPARE(info.value(QStringLiteral("name")).toString(),
             digest + (isProject ? QStringLiteral(".forms") : QStringLiteral(".skin")));
    QVERIFY(info.value(QStringLiteral("url")).toString().isEmpty());
    const QVariantList files = info.value(QStringLiteral("files")).toList();
    // Two references for the project; for a skin the missing key reads as an empty list, so its
    // size is 0.
    QCOMPARE(files.size(), isProject ? 2 : 0);
    if (isProject) {
        QCOMPARE(files.at(0).toMap().value(QStringLiteral("localUid")).toString(), QStringLiteral("bell"));
        QCOMPARE(files.at(1).toMap().value(QStringLiteral("localUid")).toString(), QStringLiteral("horn"));
    }
}

void TestMainWindowServer::previewThatCannotBeCopiedIsReported()
{
    ServerWindow world(*m_standin);
    world.window->openProject(world.makeProject(QStringLiteral("-90")));
    QVERIFY(world.session.currentProject());
    const QString preview = world.session.currentProject()->projectDir() + QStringLiteral("/preview.png");
    // A preview file has to go first, since mkpath cannot make a folder where a file of that name
    // exists.
    QFile::remove(preview);
    QVERIFY(QDir().mkpath(preview));
    // From here on the first prompt is the one about the package, which the wait below relies on.
    world.prompt.clear();

    newEntry(QStringLiteral("Project with a broken preview"));
    world.ui->actBuildAndSendProject->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!world.prompt.requests.isEmpty(), kRoadTimeout);
    QCOMPARE(world.prompt.last().icon, QMessageBox::Warning);
    QCOMPARE(world.prompt.last().title, QStringLiteral("Warning"));
    QVERIFY(world.prompt.last().text.startsWith(QStringLiteral("Can't create send file. Aborting\n")));
    // The text names the path that failed, so the user can tell which file stands in the way.
    QVERIFY2(world.prompt.last().text.contains(QDir::toNativeSeparators(preview)),
             qPrintable(world.prompt.last().text));
    QTest::qWait(200);
    QVERIFY(world.uploadsTo(BoxDataAccessManager::kSaveFileFormPath).isEmpty());
}

void TestMainWindowServer::projectWithUnreadableFormIsNotSent_data()
{
    QTest::addColumn<QByteArray>("content");
    // A null content cuts the form's own text in half.
    QTest::newRow("cut in half") << QByteArray();
    // Valid JSON, but a string and not an object: parsing alone would accept it, so the kind of
    // the value has to be checked too.
    QTest::newRow("not an object") << QByteArray("\"terminalInformationView\"");
    QTest::newRow("empty file") << QByteArray("  ");
}

void TestMainWindowServer::projectWithUnreadableFormIsNotSent()
{
    QFETCH(QByteArray, content);
    ServerWindow world(*m_standin);
    const QString projectFile = world.makeProject(QStringLiteral("-91"));
    const QString form = QFileInfo(projectFile).absolutePath() + QLatin1Char('/')
        + WidgetNames::terminalInformationViewFileName();
    // Done before the window opens the project, so the broken form is what it reads. The returned
    // bytes are kept for the last check, and a null result means that the file was not spoiled.
    const QByteArray broken = TestFiles::spoilFile(form, content);
    QVERIFY(!broken.isNull());
    world.window->openProject(projectFile);
    // The project still opens with a broken form; it is the build for sending that must refuse it.
    QVERIFY(world.session.currentProject());
    world.prompt.clear();

    newEntry(QStringLiteral("Project with a broken screen"));
    world.ui->actBuildAndSendProject->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!world.prompt.requests.isEmpty(), kRoadTimeout);
    // Exactly one prompt: the failure is reported once and no second message follows from a later
    // step.
    QCOMPARE(world.prompt.requests.size(), 1);
    QCOMPARE(world.prompt.last().icon, QMessageBox::Warning);
    QCOMPARE(world.prompt.last().title, QStringLiteral("Warning"));
    const QString text = world.prompt.last().text;
    QVERIFY2(text.startsWith(QStringLiteral("Can't create send file. Aborting\n")), qPrintable(text));
    QVERIFY2(text.contains(QDir::toNativeSeparators(form)), qPrintable(text));
    QTest::qWait(300);
    // Stricter than the upload check after it: not even a request to the forms address was made,
    // whether or not the server would have accepted it.
    QVERIFY(m_standin->server().requestsTo(BoxDataAccessManager::kSaveFileFormPath).isEmpty());
    QVERIFY(world.uploadsTo(BoxDataAccessManager::kSaveFileFormPath).isEmpty());
    QVERIFY(!logTexts(world.status()).contains(QStringLiteral("Terminal forms send complete")));
    QVERIFY(!QFileInfo::exists(BoxDataLoader::sendBuildDir() + QStringLiteral("/send.zip")));
    // Neither opening nor the failed send may write the form again. The user's damaged file keeps
    // its bytes, so what is left in it can still be rescued.
    QCOMPARE(readFile(form), broken);
}

// Supplies main with the application object that the widgets need and runs the private slots as
// tests. The moc file is included below because the Q_OBJECT class is defined in this source file
// and not in a header.
QTEST_MAIN(TestMainWindowServer)
#include "test_mainwindow_server.moc"
