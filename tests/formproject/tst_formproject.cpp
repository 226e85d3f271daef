/*
 * Exercises FormProject, the records it carries and its link to SessionManager through their
 * public calls, run by Qt Test. Tests that need a project build their own SessionManager first and
 * pass it to the constructor, so no state is shared between tests through objects. Those that
 * touch the disk work under a QTemporaryDir, where setFileName is the step that derives the folder
 * paths and creates the media folders; path helpers and file listings are checked after it. A few
 * tests change process-wide settings (default locale, umask, current directory) and put them back
 * before the first check that depends on them.
 */
#include "formproject.h"
#include "providerpluginforms.h"
#include "sessionmanager.h"
#include "standardscreen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

PELMARK_USE_NAMESPACE

namespace {

// Creates an empty file, or empties an existing one, since WriteOnly truncates. The parent folder
// must already exist because QFile does not create it. On failure QVERIFY2 returns from this
// helper only: the test is marked failed, but the calling function runs on.
void touch(const QString& path)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
}

// The folder path as the project stores it: "/" separators, no trailing one.
QString folderOf(const QTemporaryDir& dir, const QString& sub)
{
    // Purely a path computation, so the folder need not exist yet. Passing "." gives the temporary
    // folder itself.
    return QDir::fromNativeSeparators(QFileInfo(dir.filePath(sub)).absoluteFilePath());
}

}  // namespace

// Qt Test finds the tests through the meta-object, so a new one has to be declared under private
// slots to run. There are no init or cleanup slots; each test sets up and tears down what it
// needs.
class TestFormProject : public QObject
{
    Q_OBJECT

private slots:
    void initialState();
    void setFileName();
    void setFileNameKeepsExistingFolders();
    void setFileNameRelativePath();
    void setProjectDirOnly();
    // The _data suffix makes Qt Test call this first to build the table, then run pathHelpers once
    // per row.
    void pathHelpers_data();
    void pathHelpers();
    void otherTextFiles();
    void otherTextFilesWithoutFolder();
    void localeSignal();
    void plainAccessors();
    void customForms();
    void serverFileReferences();
    void pluginForms();
    void standardScreenRecord();
    void destroyingProjectLeavesSession();
};

void TestFormProject::initialState()
{
    // The default locale is switched only around the constructor and restored before the checks.
    // The later "de_AT" result therefore shows that the project takes the locale when constructed,
    // and a failing check, which returns at once, cannot leave the German default behind for other
    // tests.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Austria));
    SessionManager session;
    // Declared before the project so that the project is destroyed first and detaches from its
    // parent. In the opposite order the owner would try to delete a child that lives on the stack.
    QObject owner;
    FormProject project(&session, &owner);
    QLocale::setDefault(saved);

    QCOMPARE(project.parent(), &owner);
    QCOMPARE(project.currentLocale(), QStringLiteral("de_AT"));
    QCOMPARE(project.activeTranslationLocales(),
             (QStringList{QStringLiteral("ru_RU"), QStringLiteral("en_US")}));
    QVERIFY(project.fileName().isEmpty());
    QVERIFY(project.projectDir().isEmpty());
    QVERIFY(project.gifDir().isEmpty());
    QVERIFY(project.swfDir().isEmpty());
    QVERIFY(project.otherFilesDir().isEmpty());
    QVERIFY(project.bindedFormProfileId().isEmpty());
    QCOMPARE(project.bindedFormProfileRealId(), qint64(0));
    QVERIFY(!project.hasCustomRootScreen());
    QVERIFY(project.customDeadScreen().isEmpty());
    QVERIFY(project.customGroupScreens().isEmpty());
    // Zero and a null string are probed on purpose: neither may count as an existing entry in a
    // new project.
    QVERIFY(!project.hasCustomGroupScreen(0));
    QVERIFY(project.customSubprofileScreens().isEmpty());
    QVERIFY(!project.hasCustomSubprofileScreen(QString()));
    QVERIFY(project.serverFileReferences().isEmpty());
    QVERIFY(project.customProviderForms.isEmpty());
    QVERIFY(project.providerQuickSearchScreens.isEmpty());
    QVERIFY(project.popupScreens.isEmpty());
    QVERIFY(project.customDkbScreens.isEmpty());
    QVERIFY(project.customFkbScreens.isEmpty());
    QVERIFY(project.providerPluginForms.items().isEmpty());
    QVERIFY(project.otherTextFiles().isEmpty());
}

void TestFormProject::setFileName()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // With the mask cleared, the system strips no permission bits from new folders. The check on
    // group and other write access below then tests what setFileName itself does; under a common
    // mask such as 022 it would pass regardless. The mask belongs to the whole process, so it is
    // restored before any check can return early.
    const mode_t savedMask = umask(0);
    SessionManager session;
    FormProject project(&session);
    // Folder "p" does not exist yet, so the media folders can only appear if missing parents are
    // created too.
    const QString file = dir.filePath(QStringLiteral("p/x.pmfpro"));
    project.setFileName(file);
    umask(savedMask);

    const QString folder = folderOf(dir, QStringLiteral("p"));
    QCOMPARE(project.fileName(), file);
    QCOMPARE(project.projectDir(), folder);
    QCOMPARE(project.gifDir(), folder + QStringLiteral("/gif/"));
    QCOMPARE(project.swfDir(), folder + QStringLiteral("/swf/"));
    QCOMPARE(project.otherFilesDir(), folder + QStringLiteral("/other/"));
    for (const QString& media : {QStringLiteral("gif"), QStringLiteral("swf"), QStringLiteral("other")}) {
        const QFileInfo info(folder + QLatin1Char('/') + media);
        QVERIFY2(info.isDir(), qPrintable(info.filePath()));
        QVERIFY(!(info.permissions() & (QFileDevice::WriteGroup | QFileDevice::WriteOther)));
    }
    // The project file itself is not made.
    QVERIFY(!QFile::exists(file));
}

void TestFormProject::setFileNameKeepsExistingFolders()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("gif")));
    touch(dir.filePath(QStringLiteral("gif/a.gif")));
    // Owner-only access is set so that any later change by setFileName would show. The folder must
    // come through with both its content and its permissions untouched.
    QFile::setPermissions(dir.filePath(QStringLiteral("gif")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    SessionManager session;
    FormProject project(&session);
    project.setFileName(dir.filePath(QStringLiteral("x.pmfpro")));
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("gif/a.gif"))));
    // Qt reports the rights of the owner and of the current user as separate flags. The test
    // process owns the folder, so both sets are expected although only the owner flags were set.
    QCOMPARE(QFile::permissions(dir.filePath(QStringLiteral("gif"))),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadUser
                 | QFileDevice::WriteUser | QFileDevice::ExeUser);
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("other"))).isDir());

    // A folder that cannot be made is logged and left out.
    touch(dir.filePath(QStringLiteral("q")));
    // Here "q" is a regular file, so nothing can be created below it. Each ignoreMessage call
    // accounts for one warning, and an announced warning that never comes fails the test, so the
    // three calls demand exactly one per folder: gif, swf and other.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Can't create the project folder")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Can't create the project folder")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Can't create the project folder")));
    project.setFileName(dir.filePath(QStringLiteral("q/x.pmfpro")));
    // The paths are set even when creating the folders failed, and listing a folder that is not
    // there gives an empty list.
    QCOMPARE(project.gifDir(), folderOf(dir, QStringLiteral("q")) + QStringLiteral("/gif/"));
    QVERIFY(project.otherTextFiles().isEmpty());
}

void TestFormProject::setFileNameRelativePath()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString savedDir = QDir::currentPath();
    // The current directory is process-wide. It is changed only while setFileName resolves the
    // relative name, and restored before the checks and before the temporary folder is removed.
    QVERIFY(QDir::setCurrent(dir.path()));
    SessionManager session;
    FormProject project(&session);
    project.setFileName(QStringLiteral("x.pmfpro"));
    QVERIFY(QDir::setCurrent(savedDir));
    // The file name is kept just as given, while the project folder derived from it becomes
    // absolute.
    QCOMPARE(project.fileName(), QStringLiteral("x.pmfpro"));
    QCOMPARE(project.projectDir(), folderOf(dir, QStringLiteral(".")));
    QVERIFY(!project.projectDir().endsWith(QLatin1Char('/')));
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("swf"))).isDir());
}

// setProjectDir changes only the folder that the form path helpers build on. The media paths stay
// where setFileName put them, and nothing is created on disk; the last check relies on the machine
// having no "/elsewhere" folder.
void TestFormProject::setProjectDirOnly()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    SessionManager session;
    FormProject project(&session);
    project.setFileName(dir.filePath(QStringLiteral("x.pmfpro")));
    const QString gif = project.gifDir();
    project.setProjectDir(QStringLiteral("/elsewhere"));
    QCOMPARE(project.projectDir(), QStringLiteral("/elsewhere"));
    QCOMPARE(project.gifDir(), gif);
    QCOMPARE(project.providersFormPath(), QStringLiteral("/elsewhere/providers_form.pmf"));
    QVERIFY(!QFileInfo::exists(QStringLiteral("/elsewhere")));
}

void TestFormProject::pathHelpers_data()
{
    // Column names and types must match the QFETCH calls in pathHelpers. The argument is kept as
    // text because one helper takes a number and another a string.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("providers") << "providers"
                               << ""
                               << "providers_form.pmf";
    QTest::newRow("root") << "root"
                          << ""
                          << "custom_root_screen.pmf";
    QTest::newRow("group 12") << "group"
                              << "12"
                              << "provider_group_12_screen.pmf";
    // This id is 2^53 + 1. Passing it through a double would turn it into 9007199254740992, and a
    // 32-bit integer could not hold it at all, so either narrowing would change the file name.
    QTest::newRow("group 64-bit") << "group"
                                  << "9007199254740993"
                                  << "provider_group_9007199254740993_screen.pmf";
    QTest::newRow("group negative") << "group"
                                    << "-3"
                                    << "provider_group_-3_screen.pmf";
    QTest::newRow("sub-profile 7") << "subprofile"
                                   << "7"
                                   << "provider_customgroup_7_screen.pmf";
    QTest::newRow("sub-profile uid")
        << "subprofile"
        << "8c1b7f3a-0d2e-4c5b-9a6f-1e2d3c4b5a69"
        << "provider_customgroup_8c1b7f3a-0d2e-4c5b-9a6f-1e2d3c4b5a69_screen.pmf";
}

void TestFormProject::pathHelpers()
{
    QFETCH(QString, kind);
    QFETCH(QString, argument);
    QFETCH(QString, fileName);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    SessionManager session;
    FormProject project(&session);
    project.setFileName(dir.filePath(QStringLiteral("p/x.pmfpro")));
    QString path;
    // The kind column picks the helper. Anything not named in a branch falls through to the
    // sub-profile helper, so a new kind of row needs its own branch here.
    if (kind == QLatin1String("providers"))
        path = project.providersFormPath();
    else if (kind == QLatin1String("root"))
        path = project.customRootScreenPath();
    else if (kind == QLatin1String("group"))
        path = project.customGroupScreenPath(argument.toLongLong());
    else
        path = project.customSubprofileScreenPath(argument);
    QCOMPARE(path, folderOf(dir, QStringLiteral("p")) + QLatin1Char('/') + fileName);

    // A folder given with native or trailing separators still joins with one "/".
    project.setProjectDir(QStringLiteral("/p/"));
    // The comparison is made on the "providers" row only; "/p/" must not lead to
    // "/p//providers_form.pmf".
    if (kind == QLatin1String("providers"))
        QCOMPARE(project.providersFormPath(), QStringLiteral("/p/providers_form.pmf"));
}

void TestFormProject::otherTextFiles()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    SessionManager session;
    FormProject project(&session);
    project.setFileName(dir.filePath(QStringLiteral("x.pmfpro")));
    const QString other = project.otherFilesDir();
    // Files are created out of order to test sorting, which ignores case: "b.html" comes before
    // "B.txt" because "h" precedes "t". "C.TXT" shows that the suffix match ignores case as well.
    // Left out are "c.png", the hidden file, and "notes.txt.bak", whose last suffix is not a text
    // one.
    for (const char* name : {"b.html", "a.txt", "C.TXT", "c.png", ".hidden.txt", "notes.txt.bak", "B.txt"})
        touch(other + QLatin1String(name));
    // A folder with a matching name must not be listed as a file.
    QVERIFY(QDir(other).mkdir(QStringLiteral("d.txt")));
    QCOMPARE(project.otherTextFiles(),
             (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.html"), QStringLiteral("B.txt"),
                          QStringLiteral("C.TXT")}));
}

void TestFormProject::otherTextFilesWithoutFolder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    SessionManager session;
    FormProject project(&session);
    project.setFileName(dir.filePath(QStringLiteral("x.pmfpro")));
    touch(project.otherFilesDir() + QStringLiteral("a.txt"));
    // setFileName created this folder, so it has to be removed afterwards to reach the case of a
    // missing one.
    QVERIFY(QDir(project.otherFilesDir()).removeRecursively());
    QVERIFY(project.otherTextFiles().isEmpty());
}

void TestFormProject::localeSignal()
{
    SessionManager session;
    FormProject project(&session);
    QSignalSpy spy(&project, &FormProject::localeChanged);
    project.setCurrentLocale(QStringLiteral("en_US"));
    // Setting the same locale again still emits the signal, hence the count of 2. Listeners cannot
    // take localeChanged to mean that the value differs.
    project.setCurrentLocale(QStringLiteral("en_US"));
    QCOMPARE(project.currentLocale(), QStringLiteral("en_US"));
    QCOMPARE(spy.count(), 2);

    // Changing the translation locales emits no localeChanged, so the count stays at 2.
    project.setActiveTranslationLocales({QStringLiteral("kk_KZ")});
    QCOMPARE(project.activeTranslationLocales(), QStringList{QStringLiteral("kk_KZ")});
    QCOMPARE(spy.count(), 2);
}

void TestFormProject::plainAccessors()
{
    SessionManager session;
    FormProject project(&session);
    project.setBindedFormProfileId(QStringLiteral("8c1b7f3a-0d2e-4c5b-9a6f-1e2d3c4b5a69"));
    project.setBindedFormProfileRealId(Q_INT64_C(9007199254740993));
    project.setHasCustomRootScreen(true);
    QCOMPARE(project.bindedFormProfileId(), QStringLiteral("8c1b7f3a-0d2e-4c5b-9a6f-1e2d3c4b5a69"));
    QCOMPARE(project.bindedFormProfileRealId(), Q_INT64_C(9007199254740993));
    QVERIFY(project.hasCustomRootScreen());
}

void TestFormProject::customForms()
{
    SessionManager session;
    FormProject project(&session);
    // Both this id and the inner key 4294967297 exceed 32 bits. Cut to 32 bits they would become
    // 705032704 and 1, and the lookups below would fail.
    const qint64 provider = Q_INT64_C(5000000000);
    // Key 3 goes in before key 1, yet customForms must return the names in ascending key order.
    project.customProviderForms[provider].insert(3, QStringLiteral("provider5000000000_3.pmf"));
    project.customProviderForms[provider].insert(1, QStringLiteral("provider5000000000_1.pmf"));
    project.customProviderForms[7].insert(Q_INT64_C(4294967297), QStringLiteral("provider7_4294967297.pmf"));
    QCOMPARE(project.customForms(provider),
             (QStringList{QStringLiteral("provider5000000000_1.pmf"),
                          QStringLiteral("provider5000000000_3.pmf")}));
    QCOMPARE(project.customForms(7), QStringList{QStringLiteral("provider7_4294967297.pmf")});
    QVERIFY(project.customForms(8).isEmpty());
    // Asking for an unknown provider must not add an empty entry for it, as a lookup with
    // operator[] on the map would.
    QVERIFY(!project.customProviderForms.contains(8));
}

// References are counted per name, but each name is listed once. "sound.mp3" is added twice, so
// the first removal takes its count from 2 to 1 and keeps it listed, and the second drops it.
// Further removals, and removal of an unknown name, change nothing. The order is case-sensitive,
// which puts "Banner.gif" before "anim.gif".
void TestFormProject::serverFileReferences()
{
    SessionManager session;
    FormProject project(&session);
    project.addServerFileReference(QStringLiteral("sound.mp3"));
    project.addServerFileReference(QStringLiteral("sound.mp3"));
    project.addServerFileReference(QStringLiteral("Banner.gif"));
    project.addServerFileReference(QStringLiteral("anim.gif"));
    QCOMPARE(
        project.serverFileReferences(),
        (QStringList{QStringLiteral("Banner.gif"), QStringLiteral("anim.gif"), QStringLiteral("sound.mp3")}));

    project.removeServerFileReference(QStringLiteral("sound.mp3"));
    QVERIFY(project.serverFileReferences().contains(QStringLiteral("sound.mp3")));
    project.removeServerFileReference(QStringLiteral("sound.mp3"));
    QVERIFY(!project.serverFileReferences().contains(QStringLiteral("sound.mp3")));
    project.removeServerFileReference(QStringLiteral("sound.mp3"));
    project.removeServerFileReference(QStringLiteral("unknown"));
    QCOMPARE(project.serverFileReferences(),
             (QStringList{QStringLiteral("Banner.gif"), QStringLiteral("anim.gif")}));

    // A name dropped entirely starts counting anew.
    project.addServerFileReference(QStringLiteral("sound.mp3"));
    project.removeServerFileReference(QStringLiteral("sound.mp3"));
    QVERIFY(!project.serverFileReferences().contains(QStringLiteral("sound.mp3")));
}

// Five adds give two items, because entries are merged by id and keep the order in which ids first
// appeared: 7, then 3. The first title for an id wins, so "Renamed" is ignored while its form is
// still added. Within an item a repeated file name is dropped and the first description stays;
// names differ by case, so "Start.pmf" counts as a third form beside "start.pmf" and
// "templates.pmf".
void TestFormProject::pluginForms()
{
    ProviderPluginFormsList list;
    list.add(7, QStringLiteral("Zelmira"), QStringLiteral("start.pmf"), QStringLiteral("Start"));
    list.add(3, QStringLiteral("Other"), QStringLiteral("main.pmf"), QStringLiteral("Main"));
    list.add(7, QStringLiteral("Renamed"), QStringLiteral("templates.pmf"), QStringLiteral("Templates"));
    list.add(7, QStringLiteral("Zelmira"), QStringLiteral("start.pmf"), QStringLiteral("Another start"));
    list.add(7, QStringLiteral("Zelmira"), QStringLiteral("Start.pmf"), QStringLiteral("Upper case"));

    const QList<ProviderPluginForms> items = list.items();
    QCOMPARE(items.size(), 2);
    QCOMPARE(items.at(0).id(), 7);
    QCOMPARE(items.at(0).title(), QStringLiteral("Zelmira"));
    QCOMPARE(items.at(1).id(), 3);
    QCOMPARE(items.at(1).title(), QStringLiteral("Other"));

    const QList<ProviderPluginForm> forms = items.at(0).forms();
    QCOMPARE(forms.size(), 3);
    QCOMPARE(forms.at(0).fileName(), QStringLiteral("start.pmf"));
    QCOMPARE(forms.at(0).description(), QStringLiteral("Start"));
    QCOMPARE(forms.at(1).fileName(), QStringLiteral("templates.pmf"));
    QCOMPARE(forms.at(2).fileName(), QStringLiteral("Start.pmf"));
    QCOMPARE(items.at(1).forms().size(), 1);

    // Copies handed out do not reach back.
    ProviderPluginForms copy = items.at(1);
    copy.addForm(QStringLiteral("extra.pmf"), QStringLiteral("Extra"));
    copy.setTitle(QStringLiteral("Changed"));
    QCOMPARE(list.items().at(1).forms().size(), 1);
    QCOMPARE(list.items().at(1).title(), QStringLiteral("Other"));

    SessionManager session;
    FormProject project(&session);
    project.providerPluginForms.add(1, QStringLiteral("P"), QStringLiteral("a.pmf"), QStringLiteral("A"));
    QCOMPARE(project.providerPluginForms.items().size(), 1);
}

void TestFormProject::standardScreenRecord()
{
    // The four arguments are file name, title, view name and parent view name. All are strings, so
    // the compiler would not notice a swap; distinct values in the checks do.
    StandardScreen screen(QStringLiteral("providers_form.pmf"), QStringLiteral("Providers"),
                          QStringLiteral("providersView"), QString());
    QCOMPARE(screen.fileName(), QStringLiteral("providers_form.pmf"));
    QCOMPARE(screen.title(), QStringLiteral("Providers"));
    QCOMPARE(screen.viewName(), QStringLiteral("providersView"));
    QVERIFY(screen.parentViewName().isEmpty());
    screen.setParentViewName(QStringLiteral("paymentView"));
    screen.setViewName(QStringLiteral("paySearchView"));
    screen.setTitle(QStringLiteral("Pay search"));
    screen.setFileName(QStringLiteral("paySearchView.pmf"));
    QCOMPARE(screen.parentViewName(), QStringLiteral("paymentView"));
    QCOMPARE(screen.viewName(), QStringLiteral("paySearchView"));
    QCOMPARE(screen.title(), QStringLiteral("Pay search"));
    QCOMPARE(screen.fileName(), QStringLiteral("paySearchView.pmf"));

    ProviderPluginForm form(QStringLiteral("a.pmf"), QStringLiteral("A"));
    form.setDescription(QStringLiteral("B"));
    form.setFileName(QStringLiteral("b.pmf"));
    QCOMPARE(form.fileName(), QStringLiteral("b.pmf"));
    QCOMPARE(form.description(), QStringLiteral("B"));
}

void TestFormProject::destroyingProjectLeavesSession()
{
    SessionManager session;
    // Allocated on the heap so that it can be deleted while the session lives on.
    auto* project = new FormProject(&session);
    session.setCurrentProject(project);
    // The project is deleted while still set as current, and only then is the session's pointer
    // cleared. The session must survive both steps and still store a macro value, which shows that
    // the project does not own the session passed to it.
    delete project;
    session.setCurrentProject(nullptr);
    session.setMacroValue(QStringLiteral("box.id"), QStringLiteral("1"));
    QCOMPARE(session.macros().value(QStringLiteral("box.id")), QStringLiteral("1"));
}

// Generates main(), which creates the application object and runs the slots. The .moc include must
// follow because a class with Q_OBJECT defined in a .cpp file needs its generated code in the same
// unit.
QTEST_MAIN(TestFormProject)
#include "tst_formproject.moc"
