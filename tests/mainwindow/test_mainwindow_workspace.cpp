// The workspace export and import of the main window on real project and skin folders,
// real archives and a real database, and the offer of a preloaded workspace.

#include "dbtestconnection.h"
#include "mainwindowfixture.h"
#include "rawzip.h"
#include "testfiles.h"

#include "formprofilesloader.h"
#include "unziparchive.h"
#include "workspacearchive.h"
#include "workspaceimport.h"
#include "ziparchive.h"

#include <QAction>

using namespace MainWindowFixture;
using TestFiles::readFile;
using TestFiles::treeOf;

namespace {

// Runs the main window's workspace export and import from end to end and checks what they leave on
// disk, in the settings, in the session and in the database. A test scripts the answers of the
// dialogs first, triggers the action, and then reads the recorded prompt requests in order.
// Exported archives are unpacked and listed, and some are fed to a second window, so the two
// directions are checked against each other. Damaged archives and blocked targets are built by
// hand for the failure paths, which are tested through the window and directly on WorkspaceArchive
// and WorkspaceImport. The tests share one temporary folder, so their files and folders need names
// that do not clash.
void writeFile(const QString& path, const QByteArray& bytes)
{
    // Creates the parent folders first, so a caller may name a file several levels below a folder
    // that does not exist yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    TestFiles::writeFile(path, bytes);
}

// An archive of the entries, each holding a text of its own name.
void writeArchive(const QString& path, const QStringList& entries)
{
    // The archive is built from raw entries because some tests need names such as
    // "../../escape.txt" or "/tmp/absolute.txt", which do not come from adding a real folder.
    QVector<rawzip::NewEntry> raw;
    for (const QString& entry : entries) {
        rawzip::NewEntry e;
        e.name = entry.toUtf8();
        e.data = "bytes of " + entry.toUtf8();
        raw << e;
    }
    // An empty entry list yields a file with the plain text "no zip", so a data row can ask for an
    // unreadable archive by giving no entries.
    writeFile(path, entries.isEmpty() ? QByteArray("no zip") : rawzip::build(raw));
}

// The entries of an archive, as the tree of its extraction.
QStringList archiveTree(const QString& archive, const QString& folder)
{
    UnZip unzip;
    // A failure comes back as a one-line tree instead of an empty one. A test that looks for
    // entries then fails, and a negative check alone would not notice it.
    if (unzip.openArchive(archive) != UnZip::Ok || unzip.extractAll(folder) != UnZip::Ok)
        return {QStringLiteral("<not a zip>")};
    return treeOf(folder);
}

}  // namespace

// Qt Test runs the private slots in the order of their declaration and pairs a test with the
// function of the same name ending in _data. A new test has to be declared here as a private slot
// to run at all.
class TestMainWindowWorkspace : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Runs after each test function and also after each data row, not once per table.
    void cleanup();

    void exportWritesProjectSkinAndBoundProfile();
    void exportFileNames_data();
    void exportFileNames();
    void exportWithoutSkinOrStoredProfile();
    void exportCancelledLeavesTheStagingFolder_data();
    void exportCancelledLeavesTheStagingFolder();
    void exportFailuresAreReported_data();
    void exportFailuresAreReported();
    void exportWithoutProjectDoesNothing();
    void importOpensTheProjectAndSkinAndStoresTheProfile();
    void brokenWorkspaces_data();
    void brokenWorkspaces();
    void unpackChecksTheArchiveAndItsLayout_data();
    void unpackChecksTheArchiveAndItsLayout();
    void importIntoAFolderThatHoldsFilesIsRefused_data();
    void importIntoAFolderThatHoldsFilesIsRefused();
    void workspaceImportWithoutAWindow_data();
    void workspaceImportWithoutAWindow();
    void importThatCannotWriteTheTargetIsReported();
    void preloadedWorkspaceOffer_data();
    void preloadedWorkspaceOffer();

private:
    // A window with a project bound to profile "root-uid" (id 10, with a sub-profile) and,
    // with a skin, a skin; both from the store.
    void openWorld(Window& world, bool withSkin);
    // Exports the world's workspace to the path; the answer boxes are scripted.
    void exportTo(Window& world, const QString& path);

    // Lives as long as the test object, so files outlast the test that wrote them. Tests with data
    // rows put the row's tag into their folder names to start from an empty place.
    QTemporaryDir m_dir;
};

void TestMainWindowWorkspace::initTestCase()
{
    // A failed check in this slot stops the whole run, so no test works with an unusable folder.
    QVERIFY(m_dir.isValid());
    // The default has to be checked before the setter below replaces it.
    QCOMPARE(MainWindow::preloadedWorkspaceFolder(),
             QCoreApplication::applicationDirPath() + QStringLiteral("/examples/workspace"));
    // The shipped examples are not touched: other tests may run beside this one.
    MainWindow::setPreloadedWorkspaceFolder(m_dir.filePath(QStringLiteral("examples/workspace")));
}

void TestMainWindowWorkspace::cleanup()
{
    // Rows of preloadedWorkspaceOffer write demo.pmwrk into this folder. Without the removal the
    // row "no workspace" would still find the file of the row before it and get an offer.
    QDir(m_dir.filePath(QStringLiteral("examples"))).removeRecursively();
}

// The checks in here return from this helper only, not from the test that called it. Qt Test still
// records the failure, but the caller's next lines run.
void TestMainWindowWorkspace::openWorld(Window& world, bool withSkin)
{
    world.addProfile(10, QStringLiteral("Root"), QStringLiteral("root-uid"));
    world.addProfile(20, QStringLiteral("Group"), QStringLiteral("group-uid"), 1);
    // Makes profile 20 an item of profile 10. The project names only "root-uid", so "group-uid"
    // can reach an export only by following this link.
    DbTestSupport::insertRow(DbTestSupport::connection(*world.connector), QStringLiteral("formProfileItems"),
                             {{"id", 100}, {"profileId", 10}, {"subProfileId", 20}, {"sortOrder", 0}});
    world.window->openProject(world.makeProject(QStringLiteral("-300"), QStringLiteral("root-uid"), 10));
    QVERIFY(world.session.currentProject());
    if (withSkin) {
        world.window->openTheme(world.makeSkin(QStringLiteral("-400")));
        QVERIFY(world.session.currentTheme());
    }
    // Drops the requests recorded while the project and skin were opened, so that the tests can
    // count from zero and address requests by index.
    world.prompt.clear();
}

void TestMainWindowWorkspace::exportTo(Window& world, const QString& path)
{
    // The answers must be scripted before the trigger, because the action has run through its
    // dialogs by the time trigger() returns. The button answers the confirmation, the path answers
    // the save dialog.
    world.prompt.answerButton(QMessageBox::Yes);
    world.prompt.answerPath(path);
    world.ui->actExportWorkspace->trigger();
}

void TestMainWindowWorkspace::exportWritesProjectSkinAndBoundProfile()
{
    Window world;
    openWorld(world, true);
    const QString out = m_dir.filePath(QStringLiteral("out-full"));
    QDir().mkpath(out);
    // The path has no suffix on purpose; the archive is looked up below as work.pmwrk.
    exportTo(world, out + QStringLiteral("/work"));

    // Three requests in this order: the confirmation, the save dialog and the closing message.
    QCOMPARE(world.prompt.requests.size(), 3);
    const PromptRequest confirm = world.prompt.requests.at(0);
    QCOMPARE(confirm.title, QStringLiteral("Confirm"));
    QCOMPARE(confirm.text,
             QStringLiteral(
                 "Current forms project, skin and binded provider form profile be exported. Continue?"));
    const PromptRequest save = world.prompt.requests.at(1);
    QCOMPARE(save.kind, PromptRequest::SaveFile);
    QCOMPARE(save.title, QStringLiteral("Select export workspace file"));
    QCOMPARE(save.filter, QStringLiteral("Terminal workspace export files(*.pmwrk)"));
    QCOMPARE(world.prompt.last().title, QStringLiteral("Complete"));
    QCOMPARE(world.prompt.last().text, QStringLiteral("Current workspace was exported"));
    // The setting keeps the folder of the chosen file, not the file itself.
    QCOMPARE(UserCacheSettings().lastUserSelectExportDir(), out);

    const QStringList tree
        = archiveTree(out + QStringLiteral("/work.pmwrk"), m_dir.filePath(QStringLiteral("x-full")));
    // Import looks for this top folder first, so nothing may lie beside it in the archive.
    for (const QString& entry : tree)
        QVERIFY2(entry.startsWith(QStringLiteral("workSpaceExport")), qPrintable(entry));
    QVERIFY(tree.contains(QStringLiteral("workSpaceExport/forms/projectFile.pmfpro")));
    QVERIFY(tree.contains(QStringLiteral("workSpaceExport/forms/providers_form.pmf")));
    QVERIFY(tree.contains(QStringLiteral("workSpaceExport/skin/skin.qrc")));
    QVERIFY(tree.contains(QStringLiteral("workSpaceExport/formProfile/idRefs")));
    QVERIFY(tree.contains(QStringLiteral("workSpaceExport/formProfile/root-uid.json")));
    // The sub-profile is exported too, although the project is bound to the root profile alone.
    QVERIFY(tree.contains(QStringLiteral("workSpaceExport/formProfile/group-uid.json")));
    // The project's files as they are in its folder.
    QCOMPARE(readFile(m_dir.filePath(QStringLiteral("x-full/workSpaceExport/forms/projectFile.pmfpro"))),
             readFile(world.session.currentProject()->fileName()));
}

void TestMainWindowWorkspace::exportFileNames_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::newRow("no suffix") << "work"
                               << "work.pmwrk";
    QTest::newRow("suffix") << "work.pmwrk"
                            << "work.pmwrk";
    // A name that holds ".pmwrk" anywhere is taken as it is, so the suffix need not stand at the
    // end.
    QTest::newRow("suffix inside") << "work.pmwrk.bak"
                                   << "work.pmwrk.bak";
    // The comparison is case-sensitive: "work.PMWRK" does not count as having the suffix and gets
    // a second one.
    QTest::newRow("upper case") << "work.PMWRK"
                                << "work.PMWRK.pmwrk";
}

void TestMainWindowWorkspace::exportFileNames()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    Window world;
    openWorld(world, false);
    // The replacement works on the finished name, so the row "suffix inside" gets the folder
    // "names-suffix-inside".
    const QString out
        = m_dir.filePath(QStringLiteral("names-%1").arg(QTest::currentDataTag()).replace(' ', '-'));
    QDir().mkpath(out);
    exportTo(world, out + QLatin1Char('/') + chosen);
    // Comparing the whole listing proves both the name of the archive and that no other file was
    // left next to it. This needs a folder of its own for each row.
    QCOMPARE(QDir(out).entryList(QDir::Files), QStringList{written});
}

void TestMainWindowWorkspace::exportWithoutSkinOrStoredProfile()
{
    Window world;
    world.window->openProject(world.makeProject(QStringLiteral("-301")));
    // The binding names a profile that the database no longer holds.
    world.session.currentProject()->setBindedFormProfileId(QStringLiteral("gone-uid"));
    world.prompt.clear();
    const QString out = m_dir.filePath(QStringLiteral("out-bare"));
    QDir().mkpath(out);
    exportTo(world, out + QStringLiteral("/bare.pmwrk"));
    QCOMPARE(world.prompt.last().text, QStringLiteral("Current workspace was exported"));
    const QStringList tree
        = archiveTree(out + QStringLiteral("/bare.pmwrk"), m_dir.filePath(QStringLiteral("x-bare")));
    QVERIFY(!tree.contains(QStringLiteral("workSpaceExport/skin")));
    // The folder is there even with no profile in it. Import depends on that, since an archive
    // without formProfile is turned down as incomplete.
    QVERIFY(tree.contains(QStringLiteral("workSpaceExport/formProfile")));
    // The index of profiles is left out when the bound profile was not found, yet the export still
    // ends with the success message.
    QVERIFY(!tree.contains(QStringLiteral("workSpaceExport/formProfile/idRefs")));
    QVERIFY(tree.contains(QStringLiteral("workSpaceExport/forms/projectFile.pmfpro")));
}

void TestMainWindowWorkspace::exportCancelledLeavesTheStagingFolder_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::newRow("confirmation refused") << false;
    QTest::newRow("save dialog cancelled") << true;
}

void TestMainWindowWorkspace::exportCancelledLeavesTheStagingFolder()
{
    QFETCH(bool, confirm);
    Window world;
    openWorld(world, false);
    // Planted in the export's staging folder, where a new export would put its own files.
    const QString marker = world.appDir + QStringLiteral("/workSpaceExport/forms/earlier.txt");
    writeFile(marker, "from the last export");
    world.prompt.answerButton(confirm ? QMessageBox::Yes : QMessageBox::No);
    // An empty path stands for a cancelled save dialog. In the row that refuses the confirmation
    // this answer is never asked for.
    world.prompt.answerPath(QString());
    world.ui->actExportWorkspace->trigger();
    // Refusing the first box ends the command after one request; cancelling the save dialog ends
    // it after two. No closing message follows in either case.
    QCOMPARE(world.prompt.requests.size(), confirm ? 2 : 1);
    // The earlier file is still there, so neither way of cancelling had cleared the staging
    // folder.
    QCOMPARE(readFile(marker), QByteArray("from the last export"));
}

void TestMainWindowWorkspace::exportFailuresAreReported_data()
{
    QTest::addColumn<bool>("badProfile");
    QTest::newRow("archive in a missing folder") << false;
    QTest::newRow("profile that cannot be written") << true;
}

void TestMainWindowWorkspace::exportFailuresAreReported()
{
    QFETCH(bool, badProfile);
    Window world;
    // These folders are not created, so the archive itself cannot be written there.
    QString path = m_dir.filePath(QStringLiteral("no/such/folder/work.pmwrk"));
    if (badProfile) {
        // The uid becomes part of a file name in the export, as in root-uid.json. With "../" in it
        // the name would point out of the formProfile folder, and the export has to fail instead.
        world.addProfile(10, QStringLiteral("Root"), QStringLiteral("../escape"));
        world.window->openProject(world.makeProject(QStringLiteral("-302"), QStringLiteral("../escape"), 10));
        // This folder exists and is writable, so the failure can come from the profile alone.
        path = m_dir.filePath(QStringLiteral("bad-profile.pmwrk"));
    } else {
        openWorld(world, false);
    }
    world.prompt.clear();
    exportTo(world, path);
    QCOMPARE(world.prompt.last().title, QStringLiteral("Warning"));
    QVERIFY2(world.prompt.last().text.startsWith(QStringLiteral("The workspace was not exported: ")),
             qPrintable(world.prompt.last().text));
    // Looks through all the requests, not just the last, so a success message shown before the
    // warning would be caught as well.
    for (const PromptRequest& request : world.prompt.requests)
        QVERIFY(request.text != QLatin1String("Current workspace was exported"));
    QVERIFY(!QFile::exists(path));
    QVERIFY(!QFile::exists(world.appDir + QStringLiteral("/escape.json")));
}

void TestMainWindowWorkspace::exportWithoutProjectDoesNothing()
{
    Window world;
    QVERIFY(!world.ui->actExportWorkspace->isVisible());
    // Calls the slot by its name and so goes past the hidden action. This tests the slot's own
    // check for an open project.
    QMetaObject::invokeMethod(world.window.get(), "on_actExportWorkspace_triggered");
    QVERIFY(world.prompt.requests.isEmpty());
}

void TestMainWindowWorkspace::importOpensTheProjectAndSkinAndStoresTheProfile()
{
    const QString archive = m_dir.filePath(QStringLiteral("round-trip.pmwrk"));
    {
        // The exporter lives in a scope of its own and is gone before the importing window is
        // made. What the second window holds afterwards therefore comes from the archive, not from
        // the first window.
        Window exporter;
        openWorld(exporter, true);
        exportTo(exporter, archive);
        QVERIFY(QFile::exists(archive));
    }

    Window world;
    // A recognisable value that the open dialog has to start from, and that must be unchanged
    // after the import.
    UserCacheSettings().setLastUserSelectExportDir(QStringLiteral("/start/here"));
    // Both rounds use the same window and archive, so the second one meets profiles that are
    // already stored. The targets differ, target-0 and target-1, because a folder that holds forms
    // or a skin is refused.
    for (int round = 0; round < 2; ++round) {
        const QString target = m_dir.filePath(QStringLiteral("target-%1").arg(round));
        QDir().mkpath(target);
        world.prompt.clear();
        // The answers are used in the order of the dialogs: first the archive, then the target
        // folder.
        world.prompt.answerPath(archive);
        world.prompt.answerPath(target);
        world.ui->actImportWorkspace->trigger();

        QCOMPARE(world.prompt.requests.at(0).kind, PromptRequest::OpenFile);
        QCOMPARE(world.prompt.requests.at(0).title, QStringLiteral("Open workspace file"));
        QCOMPARE(world.prompt.requests.at(0).directory, QStringLiteral("/start/here"));
        QCOMPARE(world.prompt.requests.at(0).filter, QStringLiteral("Workspace files(*.pmwrk)"));
        QCOMPARE(world.prompt.requests.at(1).kind, PromptRequest::Directory);
        QCOMPARE(world.prompt.requests.at(1).title,
                 QStringLiteral("Open catalog for save import forms and skin"));

        const QString projectFile = target + QStringLiteral("/forms/projectFile.pmfpro");
        QVERIFY(world.session.currentProject());
        QCOMPARE(world.session.currentProject()->fileName(), projectFile);
        // Despite its name, this setting holds the full path of the project file.
        QCOMPARE(UserCacheSettings().lastUserSelectProjectDir(), projectFile);
        QVERIFY(world.session.currentTheme());
        // The skin's path is its folder with a slash at the end, unlike the project, which reports
        // its file.
        QCOMPARE(world.session.currentTheme()->path(), target + QStringLiteral("/skin/"));
        QVERIFY(QFile::exists(target + QStringLiteral("/skin/skin.qrc")));
        // The command leaves the export folder setting alone.
        QCOMPARE(UserCacheSettings().lastUserSelectExportDir(), QStringLiteral("/start/here"));

        // The second import of the same workspace adds no profile.
        QCOMPARE(DbTestSupport::scalar(DbTestSupport::connection(*world.connector),
                                       QStringLiteral("select count(*) from formProfiles"))
                     .toInt(),
                 2);
        // The profiles are read afresh and found by their uid, since their ids in this database
        // need not be the 10 and 20 of the exporting one.
        FormProfilesLoader loader(nullptr);
        QVERIFY(loader.loadProfiles(false));
        const ProviderFormProfile root = loader.getProfileByLocalUid(QStringLiteral("root-uid"));
        const ProviderFormProfile group = loader.getProfileByLocalUid(QStringLiteral("group-uid"));
        QVERIFY(root.id() > 0 && group.id() > 0);
        // The link between the two profiles has to name the group's id in this database, so an id
        // copied unchanged from the archive would not do.
        QCOMPARE(root.items().at(0).subProfileId(), group.id());
        // The imported project still names the imported profile.
        QCOMPARE(world.session.currentProject()->bindedFormProfileId(), QStringLiteral("root-uid"));
    }
}

void TestMainWindowWorkspace::brokenWorkspaces_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("box");
    const QString noTop = QStringLiteral("Export workspace error. Cant read temp folder");
    const QString noForms = QStringLiteral("Export workspace error. Cant read temp forms folder");
    QTest::newRow("no top folder") << QStringList{"other/forms/p.pmfpro", "other/formProfile/x"} << noTop;
    QTest::newRow("no forms") << QStringList{"workSpaceExport/formProfile/idRefs"} << noForms;
    // The window shows the same text for a missing formProfile folder as for a missing forms
    // folder, although unpacking tells the two apart.
    QTest::newRow("no formProfile") << QStringList{"workSpaceExport/forms/p.pmfpro"} << noForms;
    QTest::newRow("no project file")
        << QStringList{"workSpaceExport/forms/readme.txt", "workSpaceExport/formProfile/idRefs",
                       "workSpaceExport/skin/skin.qrc"}
        << "In imported project skip pmfpro file. This version of project files old.";
    // No files means that a text file takes the archive's place, and an empty box text means that
    // no message is expected.
    QTest::newRow("not a zip") << QStringList{} << QString();
}

void TestMainWindowWorkspace::brokenWorkspaces()
{
    QFETCH(QStringList, files);
    QFETCH(QString, box);
    Window world;
    // The row's name with hyphens for its spaces, used in file and folder names: "no project file"
    // becomes "no-project-file".
    const QString tag
        = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
    const QString source = m_dir.filePath(QStringLiteral("broken-%1/root").arg(tag));
    const QString archive = m_dir.filePath(QStringLiteral("broken-%1.pmwrk").arg(tag));
    if (files.isEmpty()) {
        writeFile(archive, "this is no zip archive");
    } else {
        // The content does not matter here, as the rows differ only in which paths exist.
        for (const QString& file : files)
            writeFile(source + QLatin1Char('/') + file, "x");
        // The archive holds the folders below the source's root.
        Zip zip;
        QCOMPARE(zip.createArchive(archive), Zip::Ok);
        // Adding the top folders one by one keeps "root" itself out of the entry names. If it were
        // in them, every row would fail for want of the top folder.
        for (const QString& top : QDir(source).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            QCOMPARE(zip.addDirectory(source + QLatin1Char('/') + top), Zip::Ok);
        QCOMPARE(zip.closeArchive(), Zip::Ok);
    }
    const QString target = m_dir.filePath(QStringLiteral("broken-target-%1").arg(tag));
    QDir().mkpath(target);
    world.prompt.answerPath(archive);
    world.prompt.answerPath(target);
    world.ui->actImportWorkspace->trigger();
    if (box.isEmpty()) {
        // A zip failure is logged, without a box.
        QCOMPARE(world.prompt.requests.size(), 2);
    } else {
        // The two dialogs and the warning.
        QCOMPARE(world.prompt.requests.size(), 3);
        QCOMPARE(world.prompt.last().title, QStringLiteral("Warning"));
        QCOMPARE(world.prompt.last().text, box);
    }
    QVERIFY(!world.session.currentProject());
    QVERIFY(!world.session.currentTheme());
    // The row without a project file passes the layout checks, so its forms may already be in the
    // target. The other rows must leave the target empty.
    if (!tag.startsWith(QLatin1String("no-project")))
        QVERIFY(treeOf(target).isEmpty());
}

void TestMainWindowWorkspace::unpackChecksTheArchiveAndItsLayout_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("result");
    const QStringList whole{"workSpaceExport/forms/p.pmfpro", "workSpaceExport/formProfile/idRefs"};
    QTest::newRow("whole") << whole << int(WorkspaceArchive::Unpacked::Ok);
    QTest::newRow("no top folder") << QStringList{"forms/p.pmfpro"}
                                   << int(WorkspaceArchive::Unpacked::NoTopFolder);
    QTest::newRow("no forms") << QStringList{"workSpaceExport/formProfile/idRefs"}
                              << int(WorkspaceArchive::Unpacked::NoFormsFolder);
    QTest::newRow("no formProfile") << QStringList{"workSpaceExport/forms/p.pmfpro"}
                                    << int(WorkspaceArchive::Unpacked::NoFormProfileFolder);
    // The stray entry is added to an otherwise complete workspace, so the result can only come
    // from that entry.
    QTest::newRow("entry leaving the folder")
        << (whole + QStringList{"../../escape.txt"}) << int(WorkspaceArchive::Unpacked::ExtractFailed);
    QTest::newRow("absolute entry") << (whole + QStringList{"/tmp/absolute.txt"})
                                    << int(WorkspaceArchive::Unpacked::ExtractFailed);
    QTest::newRow("no archive") << QStringList{} << int(WorkspaceArchive::Unpacked::OpenFailed);
}

void TestMainWindowWorkspace::unpackChecksTheArchiveAndItsLayout()
{
    QFETCH(QStringList, entries);
    QFETCH(int, result);
    const QString tag
        = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
    const QString base = m_dir.filePath(QStringLiteral("unpack-%1").arg(tag));
    const QString archive = base + QStringLiteral("/in.pmwrk");
    writeArchive(archive, entries);
    // Two levels below base, so that "../../escape.txt" would land in base, where the check below
    // looks for it and where it would still be inside the temporary folder.
    const QString staging = base + QStringLiteral("/deep/staging");
    // A leftover of an earlier run, which must not be mixed with the new archive's files.
    writeFile(staging + QStringLiteral("/stale.txt"), "from before");
    QString error;
    QCOMPARE(int(WorkspaceArchive::unpack(archive, staging, &error)), result);
    // A text is set for exactly the two failures of the archive itself. A wrong layout is told by
    // the result alone, with the error left empty.
    QCOMPARE(error.isEmpty(),
             result != int(WorkspaceArchive::Unpacked::OpenFailed)
                 && result != int(WorkspaceArchive::Unpacked::ExtractFailed));
    // The staging folder is emptied first; nothing lands outside it.
    QVERIFY(!QFile::exists(staging + QStringLiteral("/stale.txt")));
    QVERIFY(!QFile::exists(base + QStringLiteral("/escape.txt")));
    QVERIFY(!QFile::exists(QStringLiteral("/tmp/absolute.txt")));
    if (result == int(WorkspaceArchive::Unpacked::Ok))
        QCOMPARE(readFile(staging + QStringLiteral("/workSpaceExport/forms/p.pmfpro")),
                 QByteArray("bytes of workSpaceExport/forms/p.pmfpro"));
}

void TestMainWindowWorkspace::importIntoAFolderThatHoldsFilesIsRefused_data()
{
    QTest::addColumn<QString>("occupied");
    QTest::newRow("forms") << "forms/old.pmfpro";
    QTest::newRow("skin") << "skin/old.qrc";
}

void TestMainWindowWorkspace::importIntoAFolderThatHoldsFilesIsRefused()
{
    QFETCH(QString, occupied);
    const QString archive = m_dir.filePath(QStringLiteral("refused.pmwrk"));
    // The first row makes the archive and the second one uses it again; the import only reads it.
    if (!QFile::exists(archive)) {
        Window exporter;
        openWorld(exporter, true);
        exportTo(exporter, archive);
    }
    Window world;
    const QString target = m_dir.filePath(QStringLiteral("occupied-%1").arg(QTest::currentDataTag()));
    // One folder is occupied and the other is free. The row "skin" thus shows that both are looked
    // at before the forms are copied.
    writeFile(target + QLatin1Char('/') + occupied, "someone else's");
    world.prompt.answerPath(archive);
    world.prompt.answerPath(target);
    world.ui->actImportWorkspace->trigger();
    QCOMPARE(world.prompt.requests.size(), 3);
    QCOMPARE(world.prompt.last().title, QStringLiteral("Warning"));
    QVERIFY(world.prompt.last().text.contains(QStringLiteral("already holds")));
    // The tree lists folders as well as files: for the first row these are "forms" and
    // "forms/old.pmfpro", just what was there before.
    QCOMPARE(treeOf(target).size(), 2);
    QVERIFY(!world.session.currentProject());
    // The refusal comes before the profiles are stored, so the database stays empty too.
    QCOMPARE(DbTestSupport::scalar(DbTestSupport::connection(*world.connector),
                                   QStringLiteral("select count(*) from formProfiles"))
                 .toInt(),
             0);
}

void TestMainWindowWorkspace::workspaceImportWithoutAWindow_data()
{
    QTest::addColumn<QStringList>("entries");
    // Names the obstacle that the test sets up in the target, or is empty for none.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("result");
    // The files that the import has to report, relative to the target. They are listed apart from
    // the result because a failed import can still have a project to open.
    QTest::addColumn<QStringList>("opened");
    using Result = WorkspaceImport::Result;
    const QString project = QStringLiteral("workSpaceExport/forms/p.pmfpro");
    const QString profiles = QStringLiteral("workSpaceExport/formProfile/idRefs");
    const QString skin = QStringLiteral("workSpaceExport/skin/skin.qrc");
    const QStringList whole{project, QStringLiteral("workSpaceExport/forms/sub/start.pmf"), profiles, skin};
    QTest::newRow("whole") << whole << "" << int(Result::Imported)
                           << QStringList{"forms/p.pmfpro", "skin/skin.qrc"};
    QTest::newRow("without skin") << QStringList{project, profiles} << "" << int(Result::Imported)
                                  << QStringList{"forms/p.pmfpro"};
    QTest::newRow("not a zip") << QStringList{} << "" << int(Result::ArchiveUnreadable) << QStringList{};
    QTest::newRow("entry leaving the folder")
        << (whole + QStringList{"../../escape.txt"}) << "" << int(Result::ArchiveUnreadable) << QStringList{};
    QTest::newRow("no top folder") << QStringList{"forms/p.pmfpro", "formProfile/idRefs"} << ""
                                   << int(Result::NoTopFolder) << QStringList{};
    QTest::newRow("no formProfile") << QStringList{project, skin} << "" << int(Result::NoFormProfileFolder)
                                    << QStringList{};
    QTest::newRow("no project file") << QStringList{"workSpaceExport/forms/readme.txt", profiles, skin} << ""
                                     << int(Result::NoProjectFile) << QStringList{};
    // The project is in place before the skin is looked at, so it is reported although the import
    // as a whole does not succeed.
    QTest::newRow("no skin file") << QStringList{project, profiles, "workSpaceExport/skin/readme.txt"} << ""
                                  << int(Result::NoSkinFile) << QStringList{"forms/p.pmfpro"};
    QTest::newRow("target that cannot be written")
        << whole << "target under a file" << int(Result::CopyFailed) << QStringList{};
    QTest::newRow("file in the place of forms")
        << whole << "forms is a file" << int(Result::TargetOccupied) << QStringList{};
    // The same result as for the unwritable target, but reached later: here the forms were already
    // copied and only the skin fails.
    QTest::newRow("skin that cannot be copied")
        << whole << "skin too deep" << int(Result::CopyFailed) << QStringList{"forms/p.pmfpro"};
}

void TestMainWindowWorkspace::workspaceImportWithoutAWindow()
{
    QFETCH(QStringList, entries);
    QFETCH(QString, fault);
    QFETCH(int, result);
    QFETCH(QStringList, opened);
    // No window and no scripted answers: the import gets its paths as arguments and reports by its
    // return value and getters.
    Environment world;
    const QString tag
        = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
    const QString base = m_dir.filePath(QStringLiteral("import-%1").arg(tag));
    QString target = base + QStringLiteral("/target");
    if (fault == QLatin1String("target under a file")) {
        // A plain file stands where the target's parent folder would have to be, so the target
        // cannot be created.
        writeFile(base + QStringLiteral("/blocker"), "a file");
        target = base + QStringLiteral("/blocker/target");
    } else if (fault == QLatin1String("forms is a file")) {
        writeFile(target + QStringLiteral("/forms"), "someone else's");
    } else if (fault == QLatin1String("skin too deep")) {
        // A skin file whose path fits below the staging folder and not below the target's
        // staging folder, which lies deeper.
        target = base + QLatin1Char('/') + QString(200, QLatin1Char('t')) + QLatin1Char('/')
            + QString(200, QLatin1Char('t'));
        // The slash is part of the string, so its length counts towards the sum below.
        const QString staging = world.appDir + QStringLiteral("/workSpaceImport/");
        QString deep = QStringLiteral("workSpaceExport/skin");
        // Adds 51 characters a turn and stops while at least 100 are left for the file's name.
        // With a staging path of 50 characters, 76 turns bring the sum from 70 to 3946.
        while (staging.size() + deep.size() + 51 <= 4085 - 1 - 100)
            deep += QLatin1Char('/') + QString(50, QLatin1Char('d'));
        // The name fills the path up to exactly 4085 characters: in the example 4085 - 1 - 50 -
        // 3896 = 138, the 1 being the slash before it. The target is 402 characters longer than
        // base, so the same file gets a much longer path there. The single names stay short, so
        // that only the length of the whole path matters.
        entries << deep + QLatin1Char('/')
                + QString(4085 - 1 - staging.size() - deep.size(), QLatin1Char('f'));
    }
    // With the blocking file in place this call could not succeed, so that row leaves the target
    // missing.
    if (fault != QLatin1String("target under a file"))
        QVERIFY(QDir().mkpath(target));
    const QString archive = base + QStringLiteral("/in.pmwrk");
    writeArchive(archive, entries);
    // Taken after the obstacle is set up, so it includes the test's own files and any later
    // difference is the import's work.
    const QStringList before = treeOf(target);

    WorkspaceImport import(world.appDir + QStringLiteral("/workSpaceImport"));
    QCOMPARE(int(import.run(archive, target)), result);
    const bool imported = result == int(WorkspaceImport::Result::Imported);
    // The failures that come before the profiles are stored. CopyFailed is not listed, because it
    // occurs on both sides of that step: the blocked target fails before it, the skin that is too
    // deep after it. The fault decides between them.
    const bool stoppedEarly = result == int(WorkspaceImport::Result::TargetOccupied)
        || result == int(WorkspaceImport::Result::ArchiveUnreadable)
        || result == int(WorkspaceImport::Result::NoTopFolder)
        || result == int(WorkspaceImport::Result::NoFormProfileFolder)
        || fault == QLatin1String("target under a file");
    // A failure the caller must show carries its reason.
    const bool reasoned = result == int(WorkspaceImport::Result::CopyFailed)
        || result == int(WorkspaceImport::Result::TargetOccupied)
        || result == int(WorkspaceImport::Result::ArchiveUnreadable);
    // The text is empty exactly when no reason is due, so a missing reason and an unexpected one
    // both fail here.
    QVERIFY2(import.errorString().isEmpty() != reasoned, qPrintable(import.errorString()));
    // The message has to name the file that is in the way, in the separators of the platform.
    if (fault == QLatin1String("target under a file"))
        QVERIFY(import.errorString().contains(QDir::toNativeSeparators(base + QStringLiteral("/blocker"))));
    QCOMPARE(import.profilesImported(), !stoppedEarly);

    // The getter stays empty unless the row expects a project to open, so a caller can rely on it
    // whatever the result is.
    QCOMPARE(import.projectFile().isEmpty(), !opened.contains(QStringLiteral("forms/p.pmfpro")));
    if (!import.projectFile().isEmpty()) {
        QCOMPARE(import.projectFile(), target + QStringLiteral("/forms/p.pmfpro"));
        QCOMPARE(readFile(import.projectFile()), QByteArray("bytes of workSpaceExport/forms/p.pmfpro"));
    }
    QCOMPARE(import.skinFile().isEmpty(), !opened.contains(QStringLiteral("skin/skin.qrc")));
    if (imported && !import.skinFile().isEmpty())
        QCOMPARE(import.skinFile(), target + QStringLiteral("/skin/skin.qrc"));
    // A stop at this stage leaves the target as it was, files of others included.
    if (stoppedEarly)
        QCOMPARE(treeOf(target), before);
    // A skin that was not copied whole leaves no part of it, and nothing staged, behind.
    if (fault == QLatin1String("skin too deep"))
        QCOMPARE(QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("forms")});
    // The import ends at the missing project file and does not go on to the skin, although the
    // archive has one.
    if (result == int(WorkspaceImport::Result::NoProjectFile))
        QVERIFY(!QFileInfo::exists(target + QStringLiteral("/skin")));
    QVERIFY(!QFileInfo::exists(base + QStringLiteral("/escape.txt")));
}

void TestMainWindowWorkspace::importThatCannotWriteTheTargetIsReported()
{
    const QString archive = m_dir.filePath(QStringLiteral("unwritable.pmwrk"));
    {
        Window exporter;
        openWorld(exporter, true);
        exportTo(exporter, archive);
    }
    Window world;
    // A file in the place of a parent folder makes the target impossible to create whatever rights
    // the test runs with.
    writeFile(m_dir.filePath(QStringLiteral("unwritable-blocker")), "a file");
    const QString target = m_dir.filePath(QStringLiteral("unwritable-blocker/target"));
    world.prompt.answerPath(archive);
    world.prompt.answerPath(target);
    world.ui->actImportWorkspace->trigger();
    // The dialogs for the archive and the folder, then the warning.
    QCOMPARE(world.prompt.requests.size(), 3);
    QCOMPARE(world.prompt.last().icon, QMessageBox::Warning);
    QCOMPARE(world.prompt.last().title, QStringLiteral("Warning"));
    QVERIFY2(world.prompt.last().text.contains(
                 QDir::toNativeSeparators(m_dir.filePath(QStringLiteral("unwritable-blocker")))),
             qPrintable(world.prompt.last().text));
    QVERIFY(!world.session.currentProject());
    QVERIFY(!world.session.currentTheme());
    // Nothing of the workspace went into the database.
    QCOMPARE(DbTestSupport::scalar(DbTestSupport::connection(*world.connector),
                                   QStringLiteral("select count(*) from formProfiles"))
                 .toInt(),
             0);
}

void TestMainWindowWorkspace::preloadedWorkspaceOffer_data()
{
    QTest::addColumn<bool>("withFile");
    // A row in the groups table stands for groups that were already downloaded; the offer is not
    // made then.
    QTest::addColumn<bool>("withGroup");
    QTest::addColumn<int>("answer");
    QTest::newRow("accepted") << true << false << int(QMessageBox::Yes);
    QTest::newRow("refused") << true << false << int(QMessageBox::No);
    QTest::newRow("groups downloaded") << true << true << int(QMessageBox::Yes);
    QTest::newRow("no workspace") << false << false << int(QMessageBox::Yes);
}

void TestMainWindowWorkspace::preloadedWorkspaceOffer()
{
    QFETCH(bool, withFile);
    QFETCH(bool, withGroup);
    QFETCH(int, answer);
    Window world;
    const QString file = MainWindow::preloadedWorkspaceFolder() + QStringLiteral("/demo.pmwrk");
    // The file is only offered and never unpacked in this test, so any text will do as its
    // content.
    if (withFile)
        writeFile(file, "a workspace");
    if (withGroup)
        DbTestSupport::insertRow(DbTestSupport::connection(*world.connector), QStringLiteral("groups"),
                                 {{"id", 0}, {"name", "Group"}});
    // Scripted for every row, also for those that must not ask, where the empty request list shows
    // that it was not used.
    world.prompt.answerButton(QMessageBox::StandardButton(answer));
    world.window->checkNeedPreloadedWorkspace();
    // Without a file there is nothing to offer, and with groups present the offer is left out.
    // Both end with no box and nothing pending.
    if (!withFile || withGroup) {
        QVERIFY(world.prompt.requests.isEmpty());
        QVERIFY(world.window->pendingPreloadedWorkspaceFile().isEmpty());
        return;
    }
    QCOMPARE(world.prompt.requests.at(0).title, QStringLiteral("Warning"));
    QCOMPARE(world.prompt.requests.at(0).text,
             QStringLiteral("Found preloaded workspace. Use it demo.pmwrk?"));
    // A refusal also leaves nothing pending, so a later download does not bring the workspace up
    // again.
    if (answer == QMessageBox::No) {
        QCOMPARE(world.prompt.requests.size(), 1);
        QVERIFY(world.window->pendingPreloadedWorkspaceFile().isEmpty());
        return;
    }
    // The offline login does not start the download: the workspace waits.
    QCOMPARE(world.prompt.requests.size(), 2);
    QCOMPARE(world.prompt.last().text, QStringLiteral("You not logined to server. Login first"));
    QCOMPARE(world.window->pendingPreloadedWorkspaceFile(), file);

    // A completed download imports it: the target folder is asked; cancelling it ends
    // the pending workspace.
    world.prompt.clear();
    // Called by name as the end of a download would have it. No path is scripted after the clear,
    // and the folder dialog then counts as cancelled.
    QVERIFY(QMetaObject::invokeMethod(world.window.get(), "importPreloadedWorkspaceIfNeed"));
    QCOMPARE(world.prompt.requests.size(), 1);
    QCOMPARE(world.prompt.last().kind, PromptRequest::Directory);
    QVERIFY(world.window->pendingPreloadedWorkspaceFile().isEmpty());
    // The second call finds nothing pending and asks nothing, so the count stays at 1.
    QVERIFY(QMetaObject::invokeMethod(world.window.get(), "importPreloadedWorkspaceIfNeed"));
    QCOMPARE(world.prompt.requests.size(), 1);
}

// The moc file is included below because the class with Q_OBJECT is declared in this source file
// and not in a header.
QTEST_MAIN(TestMainWindowWorkspace)
#include "test_mainwindow_workspace.moc"
