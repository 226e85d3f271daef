// Screens and skin packages built from real project and skin folders and unpacked again.
// Every archive built here is checked with the tests' own zip reader and with Info-ZIP's
// unzip, so that a package is a standard zip archive whatever the zip layer does.

#include "formproject.h"
#include "killedchild.h"
#include "messagecapture.h"
#include "rawzip.h"
#include "recordingscratcheditor.h"
#include "sessionmanager.h"
#include "standardformfiles.h"
#include "terminaltheme.h"
#include "testfiles.h"
#include "testpaymentplugin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

PELMARK_USE_NAMESPACE

namespace {

// The order matters: screensPackage and emptyMediaFolders expect these names in the archive right
// after the project file, in this order.
const QStringList& fixedForms()
{
    return StandardFormFiles::inPackageOrder();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    TestFiles::writeFile(path, bytes);
}

// The entries of the archive by the tests' own reader, each read back and checked against
// its CRC; "name method" per entry, in archive order.
QStringList entriesOf(const QString& archive)
{
    const QByteArray data = TestFiles::readFile(archive);
    QVector<rawzip::Entry> entries;
    QString error;
    // A failure comes back as a single line of text in place of the entries. A test comparing the
    // list with its expected one then fails and shows the reason, with no separate error path.
    if (!rawzip::readCentralDirectory(data, entries, error))
        return {QStringLiteral("unreadable: ") + error};
    QStringList out;
    for (const rawzip::Entry& entry : entries) {
        QByteArray content;
        // Reading the content is what finds a wrong CRC or cut data; the central directory alone
        // could look right over a damaged entry.
        if (!rawzip::entryData(data, entry, content, error))
            return {QStringLiteral("damaged: ") + error};
        // Method 0 is the zip format's number for data kept as it is. A tiny GIF therefore reads
        // "gif/a.gif stored" and a form "payment_form.pmf deflated".
        out.append(QStringLiteral("%1 %2")
                       .arg(entry.name)
                       .arg(entry.method == 0 ? QStringLiteral("stored") : QStringLiteral("deflated")));
    }
    return out;
}

// Cuts each line at its first space, so "gif/a.gif stored" gives "gif/a.gif". This holds only
// while no packed name contains a space, which a new test file must respect.
QStringList namesOf(const QStringList& entries)
{
    QStringList names;
    for (const QString& entry : entries)
        names.append(entry.section(QLatin1Char(' '), 0, 0));
    return names;
}

// Info-ZIP's unzip: the archive's entry names in order and whether its test passes.
void checkWithUnzip(const QString& archive, const QStringList& names)
{
    const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    QVERIFY2(!unzip.isEmpty(), "Info-ZIP's unzip is needed (scripts/install-deps.sh installs it)");
    QProcess list;
    // The option -Z1 prints one bare entry name per line, folders with their trailing slash, in
    // archive order. That is the same form as the output of namesOf.
    list.start(unzip, {QStringLiteral("-Z1"), archive});
    QVERIFY(list.waitForFinished());
    QCOMPARE(list.exitCode(), 0);
    // The output ends with a newline, which would leave an empty last part; skipping empty parts
    // drops it.
    QCOMPARE(QString::fromUtf8(list.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
             names);
    QProcess test;
    // The option -tq unpacks every entry in memory and compares its CRC without writing files. The
    // exit code is 0 only if all of them pass, and whatever it printed becomes the failure
    // message.
    test.start(unzip, {QStringLiteral("-tq"), archive});
    QVERIFY(test.waitForFinished());
    QVERIFY2(test.exitCode() == 0, test.readAllStandardOutput().constData());
}

// A project with every kind of screen, built through the project's own operations.
class FullProject
{
public:
    FullProject()
        : installed(&hooks)
        , project(&session)
    {
        // The project lies one level below the temporary folder. Archives can then be written
        // beside it, and a listing of the temporary folder shows any leftover of a build.
        folder = QDir::fromNativeSeparators(dir.path()) + QStringLiteral("/project");
        path = folder + QStringLiteral("/projectFile.pmfpro");
        // The plug-in's number and this file name decide where its form ends up: number 7 with
        // first.pmf gives providerPluginForms/7/first.pmf in the project and in the package.
        plugin.addScreen(QStringLiteral("a"), QStringLiteral("first.pmf"), QStringLiteral("First"),
                         QStringLiteral("{}"));
        hooks.plugins = {&plugin};
    }
    // Creates the project and its screens; false on the first failure.
    bool create()
    {
        // Creating is not enough for a package: newProjectNeverOpened shows that a build right
        // after createNew stops at a missing standard form. The project is therefore opened once
        // before screens are added.
        if (!project.createNew(path) || !project.load(path))
            return false;
        const QStringList names{QStringLiteral("account"), QStringLiteral("phone")};
        // The chain stops at the first operation that fails, so errorString() still tells about
        // that one. Provider 5 gets two screens, numbered 5_1 and 5_2, and provider 3 one, 3_1.
        // The final save() writes the project file, which the child process of killedBuild loads
        // from disk.
        return project.addCustomRootScreen(QString()) && project.addCustomGroupScreen(12, QString())
            && project.addCustomSubprofileScreen(42, QStringLiteral("a1b2"), QString())
            && project.createCustomDeadScreen() && project.createCustomProviderScreen(5, names, names)
            && project.createCustomProviderScreen(5, names, names)
            && project.createCustomProviderScreen(3, names, names)
            && project.createPopupWidgetScreen(QStringLiteral("one"))
            && project.createPopupWidgetScreen(QStringLiteral("two"))
            && project.createCustomDkbScreen(QStringLiteral("digits"))
            && project.createCustomFkbScreen(QStringLiteral("letters")) && project.save();
    }
    QString file(const QString& name) const { return folder + QLatin1Char('/') + name; }

    // Declared first and so destroyed last: the folder is removed only after the project and the
    // session are gone.
    QTemporaryDir dir;
    RecordingHooks hooks;
    // Takes the address of hooks, so it has to be declared after it.
    RecordingHooks::Installer installed;
    TestPaymentPlugin plugin{7, QStringLiteral("Zelmira")};
    SessionManager session;
    // Is given a pointer to session, so the session has to be declared before it and outlive it.
    FormProject project;
    QString folder;
    QString path;
};

// A skin folder with every file a skin package can carry.
void writeSkin(const QString& folder)
{
    writeFile(folder + QStringLiteral("/skin.qrc"), "<RCC/>");
    writeFile(folder + QStringLiteral("/gradients"), "<gradients/>");
    writeFile(folder + QStringLiteral("/style"), "{}");
    writeFile(folder + QStringLiteral("/styles"), "{}");
    writeFile(folder + QStringLiteral("/textureInfo"), "{\"files\": {}}");
    writeFile(folder + QStringLiteral("/preview.png"), "png");
    writeFile(folder + QStringLiteral("/animationReferences"), "{}");
    writeFile(folder + QStringLiteral("/images/a.png"), "a");
    writeFile(folder + QStringLiteral("/images/sub/b.png"), "b");
    writeFile(folder + QStringLiteral("/texture/t.png"), "t");
    // The one file that must stay out of a package; skinPackage would see it as an extra entry and
    // unpackSkin looks for it in the unpacked folder.
    writeFile(folder + QStringLiteral("/unlisted.txt"), "not packed");
}

// The child's operations: "extract <archive> <target>", "extractTheme <archive>
// <target>" and "build <project file> <archive>".
int childOperation(const QStringList& arguments)
{
    // Building needs a session and a project loaded from disk, since nothing of the parent
    // process's objects exists here. The two unpacking operations do with a project that has no
    // session.
    if (arguments.value(0) == QLatin1String("build")) {
        SessionManager session;
        FormProject opened(&session);
        return opened.load(arguments.value(1)) && opened.build(arguments.value(2)) ? 0 : 1;
    }
    FormProject project(nullptr);
    if (arguments.value(0) == QLatin1String("extract"))
        return project.extract(arguments.value(1), arguments.value(2)) ? 0 : 1;
    if (arguments.value(0) == QLatin1String("extractTheme"))
        return project.extractTheme(arguments.value(1), arguments.value(2)) ? 0 : 1;
    return 2;
}

// Everything in the folder, hidden entries included.
QStringList entriesIn(const QString& folder)
{
    // Hidden entries matter because the replaced folder is kept under a name starting with a dot,
    // such as .pelmark-old.3. The System flag also brings in broken links, so that no kind of
    // leftover is missed.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

// A skin folder with every file, the session's current skin, and a project of that
// session.
class SkinSession
{
public:
    // The folder's path is taken from dir and the project gets the session's address, so both rely
    // on the order in which the fields are declared. The files have to be written before the theme
    // is loaded from them.
    SkinSession()
        : folder(dir.filePath(QStringLiteral("skin")))
        , project(&session)
    {
        writeSkin(folder);
        // A constructor cannot end the test that uses it, so the result is kept and each test
        // checks it before going on.
        loaded = theme.load(folder + QStringLiteral("/skin.qrc"));
        session.setCurrentTheme(&theme);
    }

    QTemporaryDir dir;
    QString folder;
    // The session holds on to this theme by pointer, so it is declared before the session and
    // destroyed after it.
    TerminalTheme theme;
    SessionManager session;
    FormProject project;
    bool loaded = false;
};

}  // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills a table first, and the
// slot of the same name then runs once per row. Every test makes its own temporary folders and
// objects, so no test depends on another or on their order. The tests named killed... run the real
// operation in a child process that is stopped at a named step, then look at what the disk holds.
class TestPackages : public QObject
{
    Q_OBJECT

private slots:
    void screensPackage();
    void newProjectNeverOpened();
    void missingRegisteredScreen_data();
    void missingRegisteredScreen();
    void unreadableScreen_data();
    void unreadableScreen();
    void emptyMediaFolders();
    void linksOutOfTheProject_data();
    void linksOutOfTheProject();
    void refusedNamesAreNotPacked();
    void skinPackage_data();
    void skinPackage();
    void skinPackageFailures();
    void unpackAndOpen();
    void unpackFailureKeepsTarget_data();
    void unpackFailureKeepsTarget();
    void unpackSkin();
    void makeFilesWritable();
    void killedUnpack_data();
    void killedUnpack();
    void killedSkinUnpack();
    void killedBuild_data();
    void killedBuild();
};

// Compares the whole list of entries, so it fixes the order and the compression method as well as
// the names. A new kind of screen or a changed packing order has to be entered in the expected
// list here.
void TestPackages::screensPackage()
{
    FullProject p;
    QVERIFY2(p.create(), qPrintable(p.project.errorString()));
    writeFile(p.file(QStringLiteral("gif/a.gif")), "gif a");
    writeFile(p.file(QStringLiteral("gif/sub/b.gif")), "gif b");
    // Neither this hidden file nor the link below appears in the expected list: both are left out
    // without making the build fail.
    writeFile(p.file(QStringLiteral("gif/.hidden")), "hidden");
    writeFile(p.file(QStringLiteral("swf/m.swf")), "swf");
    // 500 bytes of repeating text, expected to come out deflated, while the media files of a few
    // bytes are expected stored.
    writeFile(p.file(QStringLiteral("other/t.txt")), QByteArray("text ").repeated(100));
    // An empty folder must survive packing, which takes an entry of its own: other/empty/ with a
    // trailing slash. The gif folder has files and gets no such entry.
    QVERIFY(QDir().mkpath(p.file(QStringLiteral("other/empty"))));
    QVERIFY(QFile::link(p.file(QStringLiteral("other/t.txt")), p.file(QStringLiteral("other/link.txt"))));
    writeFile(p.file(QStringLiteral("notes.txt")), "not registered, not packed");

    const QString archive = p.dir.filePath(QStringLiteral("build.forms"));
    QVERIFY2(p.project.build(archive), qPrintable(p.project.errorString()));
    QVERIFY(p.project.errorString().isEmpty());

    QStringList expected{QStringLiteral("projectFile.pmfpro deflated")};
    for (const QString& form : fixedForms())
        expected.append(form + QStringLiteral(" deflated"));
    // Screens follow by kind, then by number: provider 3 comes before provider 5 although it was
    // created later. The plug-in forms and the media folders gif, swf and other close the list.
    // Inside a folder, subfolders come before files, so gif/sub/b.gif precedes gif/a.gif.
    for (const char* entry :
         {"customDeadScreen.pmf deflated", "custom_root_screen.pmf deflated",
          "provider_group_12_screen.pmf deflated", "provider_customgroup_a1b2_screen.pmf deflated",
          "provider_forms/provider3_1.pmf deflated", "provider_forms/provider5_1.pmf deflated",
          "provider_forms/provider5_2.pmf deflated", "providerQuickSearch/providerQuickSearch_1.pmf deflated",
          "popupWidgets/popupWidget_1.pmf deflated", "popupWidgets/popupWidget_2.pmf deflated",
          "digitalKeyboards/customDigitalKeyboard_1.pmf deflated",
          "fullKeyboards/customFullKeyboard_1.pmf deflated", "providerPluginForms/ stored",
          "providerPluginForms/7/first.pmf deflated", "gif/sub/b.gif stored", "gif/a.gif stored",
          "swf/m.swf stored", "other/empty/ stored", "other/t.txt deflated"})
        expected.append(QLatin1String(entry));
    QCOMPARE(entriesOf(archive), expected);
    checkWithUnzip(archive, namesOf(expected));
    // Building reads the project and changes nothing of it.
    QVERIFY(!QFileInfo::exists(p.file(QStringLiteral("build.forms"))));
}

// A project that was created but never loaded has no standard forms on disk yet, so its build must
// fail and leave an older package at the target untouched.
void TestPackages::newProjectNeverOpened()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    RecordingHooks hooks;
    RecordingHooks::Installer installed(&hooks);
    SessionManager session;
    FormProject project(&session);
    QVERIFY(project.createNew(dir.filePath(QStringLiteral("new/p.pmfpro"))));
    const QString archive = dir.filePath(QStringLiteral("old.forms"));
    TestFiles::writeFile(archive, "an older package");

    // Starts only now, so that messages from creating the project do not count towards the single
    // critical message expected below.
    MessageCapture messages;
    QVERIFY(!project.build(archive));
    QVERIFY2(project.errorString().contains(QStringLiteral("comissionInfoView.pmf")),
             qPrintable(project.errorString()));
    // Has to come before first(), which must not be called on an empty list.
    QCOMPARE(messages.texts(QtCriticalMsg).size(), 1);
    QVERIFY(messages.texts(QtCriticalMsg)
                .first()
                .startsWith(QLatin1String("ZIP ERROR Can't add file: comissionInfoView.pmf")));
    // The file at the target stays as it was; no partial archive is left beside it.
    QCOMPARE(TestFiles::readFile(archive), QByteArray("an older package"));
    // Lists files only, hidden ones included: the project's own folder is not shown, but a staged
    // archive under any name would be.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("old.forms")});
}

// Each row names a file to delete and the start of the logged message after "ZIP ERROR ". Numbered
// screens are logged by number and not by file name.
void TestPackages::missingRegisteredScreen_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("words");
    QTest::newRow("root screen") << "custom_root_screen.pmf"
                                 << "Can't add file: custom_root_screen.pmf";
    QTest::newRow("group screen") << "provider_group_12_screen.pmf"
                                  << "Can't add file: provider_group_12_screen.pmf";
    QTest::newRow("dead screen") << "customDeadScreen.pmf"
                                 << "Can't add file: customDeadScreen.pmf";
    // The message carries the screen's number within its provider: provider5_2.pmf is logged as 2.
    QTest::newRow("provider screen") << "provider_forms/provider5_2.pmf"
                                     << "Can't add file: 2";
    QTest::newRow("popup") << "popupWidgets/popupWidget_1.pmf"
                           << "Can't add popup widget screen file: 1";
    QTest::newRow("quick search") << "providerQuickSearch/providerQuickSearch_1.pmf"
                                  << "Can't add provider quick search screen file: 1";
    QTest::newRow("full keyboard") << "fullKeyboards/customFullKeyboard_1.pmf"
                                   << "Can't add keyboard file: 1";
}

void TestPackages::missingRegisteredScreen()
{
    QFETCH(QString, file);
    QFETCH(QString, words);
    FullProject p;
    QVERIFY2(p.create(), qPrintable(p.project.errorString()));
    // Only the file goes; the project still has the screen registered, which is what makes the
    // build look for it.
    QVERIFY(QFile::remove(p.file(file)));
    const QString archive = p.dir.filePath(QStringLiteral("build.forms"));
    MessageCapture messages;
    QVERIFY(!p.project.build(archive));
    // The error text must name the file even where the log gives only a number. For the popup row
    // the log says 1, and errorString() has to contain popupWidget_1.pmf.
    QVERIFY2(p.project.errorString().contains(QFileInfo(file).fileName()),
             qPrintable(p.project.errorString()));
    // With no message captured, value(0) is an empty string, so the check fails with an empty text
    // and does not stop on an index out of range.
    QVERIFY2(messages.texts(QtCriticalMsg).value(0).startsWith(QLatin1String("ZIP ERROR ") + words),
             qPrintable(messages.texts(QtCriticalMsg).value(0)));
    QVERIFY(!QFileInfo::exists(archive));
}

// Covers the ways in which a form that exists can still be no JSON object: cut short, blank, no
// bytes, another kind of text, or valid JSON of the wrong type such as an array or a string.
void TestPackages::unreadableScreen_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("words");
    // A null content cuts the form's own text in half.
    const QByteArray half;
    QTest::newRow("standard screen cut in half")
        << "terminalInformationView.pmf" << half << "Can't add file: terminalInformationView.pmf";
    QTest::newRow("standard screen not an object") << "terminalInformationView.pmf" << QByteArray("[1, 2]")
                                                   << "Can't add file: terminalInformationView.pmf";
    QTest::newRow("standard screen empty") << "terminalInformationView.pmf" << QByteArray(" \n")
                                           << "Can't add file: terminalInformationView.pmf";
    QTest::newRow("standard screen of no bytes")
        << "terminalInformationView.pmf" << QByteArray("") << "Can't add file: terminalInformationView.pmf";
    QTest::newRow("standard screen not JSON")
        << "payment_form.pmf" << QByteArray("payment") << "Can't add file: payment_form.pmf";
    // The length is given because the constructor would otherwise stop at the leading NUL and pass
    // no bytes. The file holds three bytes, a NUL followed by {}, so a reader that skipped the NUL
    // would accept it.
    QTest::newRow("standard screen after a NUL byte")
        << "payment_form.pmf" << QByteArray("\0{}", 3) << "Can't add file: payment_form.pmf";
    QTest::newRow("root screen cut in half")
        << "custom_root_screen.pmf" << half << "Can't add file: custom_root_screen.pmf";
    QTest::newRow("sub-profile screen not an object")
        << "provider_customgroup_a1b2_screen.pmf" << QByteArray("\"text\"")
        << "Can't add file: provider_customgroup_a1b2_screen.pmf";
    QTest::newRow("provider screen cut in half")
        << "provider_forms/provider5_2.pmf" << half << "Can't add file: 2";
    QTest::newRow("popup not JSON") << "popupWidgets/popupWidget_1.pmf" << QByteArray("<form/>")
                                    << "Can't add popup widget screen file: 1";
    QTest::newRow("full keyboard cut in half")
        << "fullKeyboards/customFullKeyboard_1.pmf" << half << "Can't add keyboard file: 1";
    // Plug-in forms are packed as a folder, so the log names the folder step. The form's own path
    // must still be in errorString(), as the test checks for every row.
    QTest::newRow("plug-in form cut in half")
        << "providerPluginForms/7/first.pmf" << half << "Can't add plugin forms directory:";
}

void TestPackages::unreadableScreen()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QString, words);
    FullProject p;
    QVERIFY2(p.create(), qPrintable(p.project.errorString()));
    const QString path = p.file(file);
    // Spoils the file only after the project is complete. The returned bytes must not be null, or
    // the row would run against a form that was never broken.
    const QByteArray broken = TestFiles::spoilFile(path, content);
    QVERIFY(!broken.isNull());
    const QString archive = p.dir.filePath(QStringLiteral("build.forms"));
    TestFiles::writeFile(archive, "a good earlier package");

    MessageCapture messages;
    QVERIFY(!p.project.build(archive));
    // The error gives the full path in the platform's own notation, hence the conversion before
    // comparing.
    QVERIFY2(p.project.errorString().contains(QDir::toNativeSeparators(path)),
             qPrintable(p.project.errorString()));
    QVERIFY2(p.project.errorString().contains(QStringLiteral("could not be read")),
             qPrintable(p.project.errorString()));
    QVERIFY2(messages.texts(QtCriticalMsg).value(0).startsWith(QLatin1String("ZIP ERROR ") + words),
             qPrintable(messages.texts(QtCriticalMsg).value(0)));
    // The earlier package stays as it was, and no part of the new one is left beside it.
    QCOMPARE(TestFiles::readFile(archive), QByteArray("a good earlier package"));
    QCOMPARE(QDir(p.dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("build.forms")});
}

// Writes the standard forms by hand and saves a project without screens, which leaves the smallest
// package that can be built. An empty object {} is enough for a form to be accepted.
void TestPackages::emptyMediaFolders()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const QString& form : fixedForms())
        writeFile(dir.filePath(form), "{}");
    SessionManager session;
    FormProject project(&session);
    project.setFileName(dir.filePath(QStringLiteral("p.pmfpro")));
    QVERIFY(project.save());
    const QString archive = dir.filePath(QStringLiteral("p.forms"));
    QVERIFY2(project.build(archive), qPrintable(project.errorString()));
    const QStringList names = namesOf(entriesOf(archive));
    // The first 18 entries are the project file and the 17 standard forms. What follows must be
    // the three media folders as entries of their own, although this test never puts anything in
    // them. No plug-in folder is listed. A change in the number of standard forms moves this
    // index.
    QCOMPARE(names.mid(18),
             (QStringList{QStringLiteral("gif/"), QStringLiteral("swf/"), QStringLiteral("other/")}));
    checkWithUnzip(archive, names);
}

// Each row names a path in the project to be replaced by a link leading outside: two folders and
// two form files, one standard and one numbered.
void TestPackages::linksOutOfTheProject_data()
{
    QTest::addColumn<QString>("link");
    QTest::newRow("media folder") << "gif";
    QTest::newRow("plug-in folder") << "providerPluginForms";
    QTest::newRow("form file") << "payment_form.pmf";
    QTest::newRow("numbered screen") << "popupWidgets/popupWidget_1.pmf";
}

void TestPackages::linksOutOfTheProject()
{
    QFETCH(QString, link);
    QTemporaryDir outside;
    QVERIFY(outside.isValid());
    writeFile(outside.filePath(QStringLiteral("secret/secret.txt")), "secret");
    FullProject p;
    QVERIFY2(p.create(), qPrintable(p.project.errorString()));
    const QString at = p.file(link);
    // The path must exist after create(), since removing a missing file returns false and ends the
    // row here. The link can only be made once the name is free.
    QVERIFY(QFileInfo(at).isDir() ? QDir(at).removeRecursively() : QFile::remove(at));
    // The link leads to the same kind of thing as it replaces, a file for a .pmf name and a folder
    // otherwise. The build then has to refuse it for where it leads and not for its type.
    const QString target = link.endsWith(QLatin1String(".pmf"))
        ? outside.filePath(QStringLiteral("secret/secret.txt"))
        : outside.filePath(QStringLiteral("secret"));
    QVERIFY(QFile::link(target, at));

    const QString archive = p.dir.filePath(QStringLiteral("build.forms"));
    MessageCapture messages;
    // The whole build fails here. That differs from other/link.txt in screensPackage, a link to a
    // file inside the project, which is merely left out.
    QVERIFY(!p.project.build(archive));
    QVERIFY(!p.project.errorString().isEmpty());
    QVERIFY(!QFileInfo::exists(archive));
}

// A project file can name screens with paths that climb out of the project. Such names are dropped
// and the rest is still packed, so this build succeeds.
void TestPackages::refusedNamesAreNotPacked()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("project"));
    for (const QString& form : fixedForms())
        writeFile(folder + QLatin1Char('/') + form, "{}");
    // A real file at the place where ../victim.pmf leads from the project folder. If the name were
    // followed, the file would be found and packed, so its absence below proves that the name was
    // refused.
    writeFile(dir.filePath(QStringLiteral("victim.pmf")), "outside");
    writeFile(folder + QStringLiteral("/p.pmfpro"), R"({"customForms": {"5": {"1": "../victim.pmf"}},
        "mainforms": {"customDeadScreen": "../victim.pmf"},
        "providerQuickSearch": {"1": "q"},
        "settings": {"customSubprofileScreens": ["../victim"]}})");
    writeFile(folder + QStringLiteral("/providerQuickSearch/providerQuickSearch_1.pmf"), "{}");
    RecordingHooks hooks;
    RecordingHooks::Installer installed(&hooks);
    SessionManager session;
    FormProject project(&session);
    MessageCapture messages;
    QVERIFY(project.load(folder + QStringLiteral("/p.pmfpro")));
    const QString archive = dir.filePath(QStringLiteral("p.forms"));
    QVERIFY2(project.build(archive), qPrintable(project.errorString()));
    const QStringList names = namesOf(entriesOf(archive));
    // One project file, 17 standard forms, the quick search screen and the three media folders
    // make 22. The three names leading to the victim add nothing.
    QCOMPARE(names.size(), 22);
    for (const QString& name : names)
        QVERIFY2(!name.contains(QLatin1String("victim")), qPrintable(name));
    checkWithUnzip(archive, names);
}

void TestPackages::skinPackage_data()
{
    QTest::addColumn<QStringList>("removed");
    QTest::addColumn<QStringList>("entries");
    // The expected packing order: the single files first, then the images folder, with its
    // subfolder before its own file, then the texture folder.
    const QStringList all{QStringLiteral("skin.qrc"),
                          QStringLiteral("gradients"),
                          QStringLiteral("style"),
                          QStringLiteral("styles"),
                          QStringLiteral("textureInfo"),
                          QStringLiteral("preview.png"),
                          QStringLiteral("animationReferences"),
                          QStringLiteral("images/sub/b.png"),
                          QStringLiteral("images/a.png"),
                          QStringLiteral("texture/t.png")};
    QTest::newRow("every file") << QStringList() << all;
    // Taking out the five optional files leaves skin.qrc, styles and the three pictures, still in
    // the same order.
    QStringList some = all;
    for (const char* name : {"gradients", "textureInfo", "preview.png", "animationReferences", "style"})
        some.removeAll(QLatin1String(name));
    QTest::newRow("optional files missing")
        << QStringList{QStringLiteral("gradients"), QStringLiteral("textureInfo"),
                       QStringLiteral("preview.png"), QStringLiteral("animationReferences"),
                       QStringLiteral("style")}
        << some;
}

void TestPackages::skinPackage()
{
    QFETCH(QStringList, removed);
    QFETCH(QStringList, entries);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("skin"));
    writeSkin(folder);
    // Files are removed before the theme is loaded, so the theme never sees them. Loading and
    // packing must both do without them.
    for (const QString& name : removed)
        QVERIFY(QFile::remove(folder + QLatin1Char('/') + name));
    TerminalTheme theme;
    QVERIFY2(theme.load(folder + QStringLiteral("/skin.qrc")), qPrintable(theme.errorString()));
    SessionManager session;
    session.setCurrentTheme(&theme);
    FormProject project(&session);

    const QString archive = dir.filePath(QStringLiteral("skin.skin"));
    QVERIFY2(project.buildTheme(archive), qPrintable(project.errorString()));
    const QStringList names = namesOf(entriesOf(archive));
    // An exact comparison, so it also proves that unlisted.txt was not packed.
    QCOMPARE(names, entries);
    checkWithUnzip(archive, names);
}

// Three reasons to refuse, one after the other: a project without a session, a session without a
// current skin, and a skin without its images folder. No archive file may come from any of them.
void TestPackages::skinPackageFailures()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString archive = dir.filePath(QStringLiteral("skin.skin"));
    FormProject withoutSession(nullptr);
    QVERIFY(!withoutSession.buildTheme(archive));
    SessionManager session;
    FormProject withoutSkin(&session);
    QVERIFY(!withoutSkin.buildTheme(archive));
    QVERIFY(!withoutSkin.errorString().isEmpty());
    QVERIFY(!QFileInfo::exists(archive));

    const QString folder = dir.filePath(QStringLiteral("skin"));
    writeSkin(folder);
    // The theme still loads without its images, so the refusal has to come from buildTheme itself.
    // The log calls this folder the icons dir.
    QVERIFY(QDir(folder + QStringLiteral("/images")).removeRecursively());
    TerminalTheme theme;
    QVERIFY(theme.load(folder + QStringLiteral("/skin.qrc")));
    session.setCurrentTheme(&theme);
    FormProject project(&session);
    MessageCapture messages;
    QVERIFY(!project.buildTheme(archive));
    QVERIFY(
        messages.texts(QtCriticalMsg).value(0).startsWith(QLatin1String("ZIP ERROR Can't add icons dir")));
    QVERIFY(!QFileInfo::exists(archive));
}

// Covers the full round trip: build, unpack over an older folder, then open the result and compare
// it with the original project.
void TestPackages::unpackAndOpen()
{
    FullProject p;
    QVERIFY2(p.create(), qPrintable(p.project.errorString()));
    writeFile(p.file(QStringLiteral("gif/a.gif")), "gif a");
    const QString archive = p.dir.filePath(QStringLiteral("build.forms"));
    QVERIFY(p.project.build(archive));

    // The target holds older work, read-only files and folders among it.
    const QString target = p.dir.filePath(QStringLiteral("unpacked"));
    writeFile(target + QStringLiteral("/old.pmf"), "old");
    // This file has to be written before its folder loses the write permission below. Without that
    // permission an ordinary user cannot delete entries from the folder, so unpacking must deal
    // with it before it can replace the target.
    writeFile(target + QStringLiteral("/locked/locked.pmf"), "locked");
    writeFile(target + QStringLiteral("/.hidden"), "hidden");
    QFile::setPermissions(target + QStringLiteral("/old.pmf"), QFileDevice::ReadOwner);
    QFile::setPermissions(target + QStringLiteral("/locked/locked.pmf"), QFileDevice::ReadOwner);
    QFile::setPermissions(target + QStringLiteral("/locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);

    FormProject unpacked(&p.session);
    QVERIFY2(unpacked.extract(archive, target), qPrintable(unpacked.errorString()));
    // A successful unpack points the project at the new folder; unpackFailureKeepsTarget checks
    // that a failed one does not.
    QCOMPARE(unpacked.projectDir(), QDir::fromNativeSeparators(QFileInfo(target).absoluteFilePath()));
    QStringList tree = TestFiles::treeOf(target);
    QStringList expected;
    // Turns archive entries into the paths a folder tree shows. Folder entries lose their trailing
    // slash, and folders that the archive only implies are added: providerPluginForms/7/first.pmf
    // adds providerPluginForms and providerPluginForms/7.
    for (const QString& name : namesOf(entriesOf(archive))) {
        QString entry = name;
        if (entry.endsWith(QLatin1Char('/')))
            entry.chop(1);
        expected.append(entry);
        // Folders above the entries.
        for (int slash = entry.indexOf(QLatin1Char('/')); slash > 0;
             slash = entry.indexOf(QLatin1Char('/'), slash + 1))
            expected.append(entry.left(slash));
    }
    // A folder was added once for each entry below it, so repeats have to go before the lists are
    // compared in sorted order.
    expected.removeDuplicates();
    expected.sort();
    // Equality also shows that the older work is gone: old.pmf or the locked folder would be extra
    // paths in the tree.
    QCOMPARE(tree, expected);
    // Nothing is left beside the target.
    QCOMPARE(
        QDir(p.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        (QStringList{QStringLiteral("build.forms"), QStringLiteral("project"), QStringLiteral("unpacked")}));
    // Neither the group nor others may write to the unpacked folder.
    QVERIFY(!(QFile::permissions(target) & (QFileDevice::WriteGroup | QFileDevice::WriteOther)));

    // The unpacked project opens with the forms of the package.
    FormProject opened(&p.session);
    // Forgets the calls recorded while the first project was made, so that the check below sees
    // only those of this load. None are expected, because the package already brought the forms
    // along.
    p.hooks.calls.clear();
    QVERIFY(opened.load(target + QStringLiteral("/projectFile.pmfpro")));
    QVERIFY(p.hooks.calls.isEmpty());
    QCOMPARE(opened.toVariantMap(), p.project.toVariantMap());
    for (const QString& form : fixedForms())
        QCOMPARE(TestFiles::readFile(target + QLatin1Char('/') + form), TestFiles::readFile(p.file(form)));
    QCOMPARE(TestFiles::readFile(target + QStringLiteral("/gif/a.gif")), QByteArray("gif a"));
}

void TestPackages::unpackFailureKeepsTarget_data()
{
    QTest::addColumn<QByteArray>("archive");
    QTest::addColumn<QString>("words");
    // A null array means that no archive is written at all; the test checks isNull() before
    // creating the file.
    QTest::newRow("missing archive") << QByteArray() << "ZIP ERROR Can't open arhive:";
    QTest::newRow("not a zip") << QByteArray("not a zip archive at all") << "ZIP ERROR Can't open arhive:";
    // From the target folder this name would land in the temporary folder beside it, which the
    // comparison of the whole tree would show.
    rawzip::NewEntry escape;
    escape.name = "../escaped.txt";
    escape.data = "escaped";
    rawzip::NewEntry good;
    good.name = "good.txt";
    good.data = "good";
    // The good entry comes first in both of these archives, so the failure arrives after something
    // could already be unpacked. Nothing of good.txt may remain either.
    QTest::newRow("entry leaving the folder")
        << rawzip::build({good, escape}) << "ZIP ERROR Can't extract arhive:";
    rawzip::NewEntry damaged = good;
    damaged.name = "second.txt";
    damaged.wrongCrc = true;
    QTest::newRow("damaged entry") << rawzip::build({good, damaged}) << "ZIP ERROR Can't extract arhive:";
}

void TestPackages::unpackFailureKeepsTarget()
{
    QFETCH(QByteArray, archive);
    QFETCH(QString, words);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("in.forms"));
    if (!archive.isNull())
        TestFiles::writeFile(path, archive);
    const QString target = dir.filePath(QStringLiteral("target"));
    writeFile(target + QStringLiteral("/work.pmf"), "work");
    // Read-only on purpose: a failed unpack must not have changed or removed even what it would
    // first have to make writable.
    QFile::setPermissions(target + QStringLiteral("/work.pmf"), QFileDevice::ReadOwner);
    // Taken of the whole temporary folder and not only of the target, so that a file left beside
    // the target counts as a difference.
    const QStringList before = TestFiles::treeOf(dir.path());

    SessionManager session;
    FormProject project(&session);
    // Serves only as a recognisable value and need not exist; a failed unpack must leave it in
    // place.
    project.setProjectDir(QStringLiteral("/kept"));
    MessageCapture messages;
    QVERIFY(!project.extract(path, target));
    QVERIFY(!project.errorString().isEmpty());
    QVERIFY2(messages.texts(QtCriticalMsg).value(0).startsWith(words),
             qPrintable(messages.texts(QtCriticalMsg).value(0)));
    // The target is as it was, nothing was written beside it or above it.
    QCOMPARE(TestFiles::treeOf(dir.path()), before);
    QCOMPARE(TestFiles::readFile(target + QStringLiteral("/work.pmf")), QByteArray("work"));
    QCOMPARE(project.projectDir(), QStringLiteral("/kept"));
}

void TestPackages::unpackSkin()
{
    SkinSession skin;
    QVERIFY(skin.loaded);
    const QTemporaryDir& dir = skin.dir;
    FormProject& project = skin.project;
    project.setProjectDir(QStringLiteral("/kept"));
    const QString archive = dir.filePath(QStringLiteral("s.skin"));
    QVERIFY(project.buildTheme(archive));
    const QString target = dir.filePath(QStringLiteral("skins/unpacked"));
    // Shows that unpacking replaces the folder as a whole: a file which is not in the package must
    // be gone afterwards and not mixed with the new skin.
    writeFile(target + QStringLiteral("/stale"), "stale");
    QVERIFY2(project.extractTheme(archive, target), qPrintable(project.errorString()));
    QVERIFY(!QFileInfo::exists(target + QStringLiteral("/stale")));
    QCOMPARE(TestFiles::readFile(target + QStringLiteral("/images/sub/b.png")), QByteArray("b"));
    QCOMPARE(TestFiles::readFile(target + QStringLiteral("/skin.qrc")), QByteArray("<RCC/>"));
    QVERIFY(!QFileInfo::exists(target + QStringLiteral("/unlisted.txt")));
    // Unpacking a skin leaves the project as it was.
    QCOMPARE(project.projectDir(), QStringLiteral("/kept"));
}

// Checks that write permission reaches ordinary, hidden and nested files and folders, but does not
// pass through a link to a file outside.
void TestPackages::makeFilesWritable()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QTemporaryDir outside;
    QVERIFY(outside.isValid());
    const QString foreign = outside.filePath(QStringLiteral("foreign.txt"));
    writeFile(foreign, "foreign");
    QFile::setPermissions(foreign, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);

    const QString folder = dir.filePath(QStringLiteral("f"));
    writeFile(folder + QStringLiteral("/a.txt"), "a");
    writeFile(folder + QStringLiteral("/.hidden"), "h");
    writeFile(folder + QStringLiteral("/sub/b.txt"), "b");
    QVERIFY(QFile::link(foreign, folder + QStringLiteral("/link.txt")));
    const QFileDevice::Permissions readOnly
        = QFileDevice::ReadOwner | QFileDevice::ReadUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    for (const char* name : {"/a.txt", "/.hidden", "/sub/b.txt"})
        QFile::setPermissions(folder + QLatin1String(name), readOnly);
    // Comes after the file in it has been written and locked. The execute bits have to stay, since
    // without them sub/b.txt could not be reached at all.
    QFile::setPermissions(folder + QStringLiteral("/sub"),
                          readOnly | QFileDevice::ExeOwner | QFileDevice::ExeUser);

    FormProject::makeFilesWritable(folder);
    // The bits stored with the file (the "user" bits tell what this process may do).
    const auto stored = [](const QString& path) {
        return QFile::permissions(path)
            & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    };
    // The bits from before plus writing for the owner. The group and others still may only read.
    const QFileDevice::Permissions writable
        = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    for (const char* name : {"/a.txt", "/.hidden", "/sub/b.txt"})
        QCOMPARE(stored(folder + QLatin1String(name)), writable);
    QVERIFY(stored(folder + QStringLiteral("/sub")) & QFileDevice::WriteOwner);
    // What a link points to is left alone.
    QCOMPARE(stored(foreign), QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    QFile::setPermissions(foreign, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// The steps follow the order of a replacement: staging folder made, package unpacked into it, old
// folder moved aside, new folder in place. Until the last one the next open must find the old
// project, even when it was killed while nothing lay at the target.
void TestPackages::killedUnpack_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<bool>("overOld");  // an older unpack of the project lies at the target
    QTest::addColumn<bool>("newThere");  // the next open finds the new project
    QTest::newRow("staging made, over the old project") << "FolderPrepared" << true << false;
    QTest::newRow("unpacked, over the old project") << "FolderStaged" << true << false;
    QTest::newRow("old project moved aside") << "FolderMovedAside" << true << false;
    QTest::newRow("new project in place, old one beside it") << "FolderInPlace" << true << true;
    QTest::newRow("unpacked, first unpack") << "FolderStaged" << false << false;
    QTest::newRow("in place, first unpack") << "FolderInPlace" << false << true;
}

void TestPackages::killedUnpack()
{
    QFETCH(QString, step);
    QFETCH(bool, overOld);
    QFETCH(bool, newThere);
    FullProject p;
    QVERIFY2(p.create(), qPrintable(p.project.errorString()));
    writeFile(p.file(QStringLiteral("other/marker.txt")), "old");
    const QString oldArchive = p.dir.filePath(QStringLiteral("old.forms"));
    QVERIFY(p.project.build(oldArchive));
    // The packages differ in the text of the marker and in one added file. The added file makes
    // their trees differ, and the marker tells the contents apart.
    writeFile(p.file(QStringLiteral("other/marker.txt")), "new");
    writeFile(p.file(QStringLiteral("other/added.txt")), "added");
    const QString newArchive = p.dir.filePath(QStringLiteral("new.forms"));
    QVERIFY(p.project.build(newArchive));

    // Each package unpacked and opened whole, to compare with.
    const auto reference = [&](const QString& archive, const QString& name) {
        const QString folder = p.dir.filePath(name);
        FormProject unpacked(&p.session);
        if (!unpacked.extract(archive, folder))
            return QStringList{QStringLiteral("not unpacked")};
        FormProject opened(&p.session);
        if (!opened.load(folder + QStringLiteral("/projectFile.pmfpro")))
            return QStringList{QStringLiteral("not opened")};
        return TestFiles::treeOf(folder);
    };
    const QStringList oldTree = reference(oldArchive, QStringLiteral("reference-old"));
    const QStringList newTree = reference(newArchive, QStringLiteral("reference-new"));
    QVERIFY(oldTree != newTree);

    // A folder of its own for the target, so that anything besides 5 in it must be a leftover of
    // the unpacking.
    const QString store = p.dir.filePath(QStringLiteral("store"));
    const QString target = store + QStringLiteral("/5");
    if (overOld) {
        FormProject unpacked(&p.session);
        QVERIFY(unpacked.extract(oldArchive, target));
    }
    const KilledChild::Outcome outcome
        = KilledChild::run({QStringLiteral("extract"), newArchive, target}, step);
    // Without this check, a child that finished or failed before the step would let the row pass
    // or fail for the wrong reason.
    QVERIFY2(outcome.killed, outcome.standardError.constData());

    // The next open finds the old or the new project whole, and nothing of the
    // replacement beside it.
    FormProject opened(&p.session);
    // Opening has to come before the listing of the store, as it is the open that puts an old
    // project back and removes what the killed unpack left.
    const bool opens = opened.load(target + QStringLiteral("/projectFile.pmfpro"));
    QCOMPARE(entriesIn(store), QStringList{QStringLiteral("5")});
    // Killed before a first project was in place: there is neither an old nor a new one, so the
    // open must fail, yet the staging must be gone from the store all the same.
    if (!overOld && !newThere) {
        QVERIFY(!opens);
        return;
    }
    QVERIFY2(opens, qPrintable(opened.errorString()));
    QCOMPARE(TestFiles::treeOf(target), newThere ? newTree : oldTree);
    QCOMPARE(TestFiles::readFile(target + QStringLiteral("/other/marker.txt")),
             newThere ? QByteArray("new") : QByteArray("old"));
    // Holds for either outcome, because the two packages have the same registered screens and
    // differ only in media files.
    QCOMPARE(opened.toVariantMap(), p.project.toVariantMap());
}

void TestPackages::killedSkinUnpack()
{
    SkinSession skin;
    QVERIFY(skin.loaded);
    const QTemporaryDir& dir = skin.dir;
    const QString& folder = skin.folder;
    FormProject& project = skin.project;
    const QString oldArchive = dir.filePath(QStringLiteral("old.skin"));
    QVERIFY(project.buildTheme(oldArchive));
    // Only the content changes, so both skins have the same tree. The text of this file, "a" or
    // "new a", is what shows which skin is in place.
    writeFile(folder + QStringLiteral("/images/a.png"), "new a");
    const QString newArchive = dir.filePath(QStringLiteral("new.skin"));
    QVERIFY(project.buildTheme(newArchive));
    const QString broken = dir.filePath(QStringLiteral("broken.skin"));
    writeFile(broken, "not a zip archive");

    const QString store = dir.filePath(QStringLiteral("skins"));
    const QString target = store + QStringLiteral("/3");
    QVERIFY(project.extractTheme(oldArchive, target));
    const QStringList oldTree = TestFiles::treeOf(target);

    // Killed with no skin at the target: the next unpack of that target puts the old one
    // back before it fails on its own archive.
    KilledChild::Outcome outcome = KilledChild::run({QStringLiteral("extractTheme"), newArchive, target},
                                                    QStringLiteral("FolderMovedAside"));
    QVERIFY2(outcome.killed, outcome.standardError.constData());
    QVERIFY(!QFileInfo::exists(target));
    // The failure is expected, and it is the recovery before it that counts. A broken archive
    // makes sure that the skin found afterwards can only be the old one put back.
    QVERIFY(!project.extractTheme(broken, target));
    QCOMPARE(TestFiles::treeOf(target), oldTree);
    QCOMPARE(TestFiles::readFile(target + QStringLiteral("/images/a.png")), QByteArray("a"));
    QCOMPARE(entriesIn(store), QStringList{QStringLiteral("3")});

    // Killed with the new skin in place: the next start's clean-up of the store removes
    // the old one beside it.
    outcome = KilledChild::run({QStringLiteral("extractTheme"), newArchive, target},
                               QStringLiteral("FolderInPlace"));
    QVERIFY2(outcome.killed, outcome.standardError.constData());
    // The replaced folder keeps its name behind a prefix, 3 becoming .pelmark-old.3, and stays
    // there because the child was killed before removing it.
    QCOMPARE(entriesIn(store), (QStringList{QStringLiteral(".pelmark-old.3"), QStringLiteral("3")}));
    // A time one second ahead lies after everything the killed child wrote, so its fresh leftovers
    // are not passed over for being too recent.
    const FileSafety::Leftovers found
        = FileSafety::cleanUpLeftovers(store, QDateTime::currentDateTime().addSecs(1));
    // The new skin counts as the recovered one and stays in place; only the old folder beside it
    // goes.
    QCOMPARE(found.recovered, QStringList{QDir::cleanPath(target)});
    QCOMPARE(entriesIn(store), QStringList{QStringLiteral("3")});
    QCOMPARE(TestFiles::readFile(target + QStringLiteral("/images/a.png")), QByteArray("new a"));
}

void TestPackages::killedBuild_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<bool>("overOld");  // an older package lies at the path
    QTest::addColumn<bool>("newThere");
    // Every step is run twice, with and without an older package. The step itself tells whether
    // the new package is already at the path when the child dies.
    for (const bool overOld : {true, false}) {
        for (const KilledChild::FileStep& step : KilledChild::fileSteps())
            QTest::addRow("%s, %s", step.label, overOld ? "over an older package" : "first package")
                << QString::fromLatin1(step.name) << overOld << step.newThere;
    }
}

// A build killed at each step of its staged file leaves the older package or the new one,
// whole, and at most the staged file, which the next start removes.
void TestPackages::killedBuild()
{
    QFETCH(QString, step);
    QFETCH(bool, overOld);
    QFETCH(bool, newThere);
    FullProject p;
    QVERIFY2(p.create(), qPrintable(p.project.errorString()));
    // A separate folder, so that it holds nothing but the package and whatever the killed build
    // leaves beside it.
    const QString out = p.dir.filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(out));
    const QString package = out + QStringLiteral("/5.forms");
    writeFile(p.file(QStringLiteral("other/marker.txt")), "old");
    // Stays empty for a first package and is then not used; the branch for that case checks that
    // no file exists.
    QByteArray oldPackage;
    if (overOld) {
        QVERIFY(p.project.build(package));
        oldPackage = TestFiles::readFile(package);
    }
    writeFile(p.file(QStringLiteral("other/marker.txt")), "new");
    writeFile(p.file(QStringLiteral("other/added.txt")), "added");
    // Built by this process from the same files the child will pack, so it shows what a finished
    // new package looks like. It has to be made after the marker is changed and before the child
    // runs.
    const QString reference = p.dir.filePath(QStringLiteral("reference.forms"));
    QVERIFY(p.project.build(reference));
    const QStringList newEntries = entriesOf(reference);

    const KilledChild::Outcome outcome = KilledChild::run({QStringLiteral("build"), p.path, package}, step);
    QVERIFY2(outcome.killed, outcome.standardError.constData());
    if (newThere) {
        QCOMPARE(entriesOf(package), newEntries);
        checkWithUnzip(package, namesOf(newEntries));
        // Two builds of the same project in two processes must match byte for byte, so nothing
        // that varies from run to run may get into an archive.
        QCOMPARE(TestFiles::readFile(package), TestFiles::readFile(reference));
    } else if (overOld) {
        QCOMPARE(TestFiles::readFile(package), oldPackage);
    } else {
        QVERIFY(!QFileInfo::exists(package));
    }
    const QStringList staged = KilledChild::stagedFilesIn(out);
    // Once the new package is in place its staged file has taken the final name and none is left.
    // At every earlier step exactly one remains.
    QCOMPARE(staged.size(), newThere ? 0 : 1);
    // The last argument lists what may stay after the next start: the package if an old or a new
    // one is there, otherwise nothing.
    KilledChild::checkNextStartRemoves(
        out, staged, (overOld || newThere) ? QStringList{QStringLiteral("5.forms")} : QStringList());
}

// Supplies the program's main and hands it childOperation, so the same executable serves as test
// runner and as the child to be killed. The moc file is included after it because a Q_OBJECT class
// is defined in this source file.
PELMARK_TEST_MAIN_WITH_CHILD(TestPackages, childOperation)
#include "tst_packages.moc"
