/*
 * Tests a local store of project and skin copies at four levels: the name map that gives copies
 * their titles, the recursive folder copy, import and removal through LocalStore, and the dialog
 * on top of them. Each test row works in a fresh temporary folder, to which the application's data
 * folder is redirected, so the tests share no files. Most tests lay out files by hand, run one
 * operation and then read the disk and the name map back through new objects. In dialog tests the
 * answers to prompts must be queued before the click that opens them.
 */
#include "appfolders.h"
#include "copyfolderrecursively.h"
#include "designersettings.h"
#include "filedescriptornamerefs.h"
#include "filesafety.h"
#include "lineeditdialog.h"
#include "localstore.h"
#include "messagecapture.h"
#include "openlocalprojectdialog.h"
#include "scriptedprompt.h"
#include "usercachesettings.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>

#include <QtTest>

#include <algorithm>
#include <limits>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// Removes what lies at the name in the parent folder, a folder with everything below it,
// through folder descriptors: they reach paths longer than the system's limit.
bool removeByDescriptors(int parent, const QByteArray& name)
{
    // The entry itself is examined, not what a link points to: a symbolic link is then unlinked
    // like a file and its target stays untouched.
    struct stat info;
    // A name that is already gone counts as removed. Other errors, such as a parent that may not
    // be searched, are reported as failure.
    if (::fstatat(parent, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(info.st_mode))
        return ::unlinkat(parent, name.constData(), 0) == 0;
    // One descriptor stays open for each level while the recursion is below it, and every name
    // handed to the system is a single step relative to that descriptor. That is why the total
    // depth of the tree does not matter. O_NOFOLLOW refuses a link that took the folder's place
    // after the check above.
    const int fd = ::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (fd < 0)
        return false;
    // On success the stream takes over the descriptor and closedir() closes it too. Only when
    // fdopendir() fails does the descriptor still belong to this function and need a close of its
    // own.
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return false;
    }
    // The names are collected before anything is deleted, because POSIX leaves open what readdir()
    // returns for entries removed while the folder is being read.
    QList<QByteArray> entries;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray entryName(entry->d_name);
        if (entryName != "." && entryName != "..")
            entries << entryName;
    }
    bool removed = true;
    // The recursive call stands left of the && so that it runs even after an earlier entry failed.
    // With the operands swapped, the first failure would leave all later siblings in place.
    for (const QByteArray& entryName : qAsConst(entries))
        removed = removeByDescriptors(::dirfd(dir), entryName) && removed;
    ::closedir(dir);
    // The folder goes last, once it is empty. If something below it stayed, this call fails as
    // well and the caller gets false.
    return ::unlinkat(parent, name.constData(), AT_REMOVEDIR) == 0 && removed;
}

// Makes below the folder a chain of subfolders longer than the longest path the system
// takes, with a file at its end: a removal by paths cannot reach that file.
bool makeTooDeepTree(const QString& folder)
{
    // The walk keeps only the descriptor of the deepest folder made so far. Each round makes one
    // subfolder relative to it, opens that one and closes the parent, so no call takes the long
    // path.
    int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    const QByteArray step(200, 'd');
    // Each level adds a slash and 200 characters, so 22 levels give 22 * 201 = 4422 characters,
    // above the 4095 that a path may have. A single name of 200 stays below the usual limit of 255
    // for one name. A failed step sets the descriptor to -1, which ends the loop.
    for (int level = 0; fd >= 0 && level < 22; ++level) {
        const int next = ::mkdirat(fd, step.constData(), 0755) == 0
            ? ::openat(fd, step.constData(), O_RDONLY | O_DIRECTORY)
            : -1;
        ::close(fd);
        fd = next;
    }
    if (fd < 0)
        return false;
    // O_EXCL makes the call fail if the file is already there, so success means that this call
    // made it. The folder's descriptor can be closed right after, since the file has its own.
    const int file = ::openat(fd, "deep.pmf", O_WRONLY | O_CREAT | O_EXCL, 0644);
    ::close(fd);
    return file >= 0 && ::close(file) == 0;
}

}  // namespace

// Qt Test runs the private slots as tests, except init() and cleanup(), which surround every test
// and every row of its data, and the slots ending in _data, which supply the rows. A QVERIFY or
// QCOMPARE that fails leaves only the function it stands in: in a helper such as writeFile() the
// failure is recorded, but the calling test goes on.
class TestLocalStore : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    // name map
    void displayNames_data();
    void displayNames();
    void fileForm();
    void addReplacesTheWholeDescriptor();
    void unknownIdsLeaveTheFileAlone();
    void memberNamesThatAreNoNumbers();
    void lastEntryRemoved();
    void instancesShareNothing();
    void unreadableFileIsKept_data();
    void unreadableFileIsKept();
    void emptyFileHoldsNoEntries();
    void entriesStayUnderTheirKey();
    void writtenForTheOwnerOnly();
    void largeIdsAreWrittenExactly();

    // folder copy
    void copiesEverything();
    void neverOverwritesAFile();
    void missingSourceFails();
    void skipsLinksAndSpecialFiles();
    void copiesAreNotWritableByOthers();

    // store import without the dialog
    void storeImport_data();
    void storeImport();
    void storeRemoval_data();
    void storeRemoval();

    // store dialog
    void emptyStore_data();
    void emptyStore();
    void listsTheCopies();
    void selectAndOpen();
    void copyWithoutOneFileHasNoPath_data();
    void copyWithoutOneFileHasNoPath();
    void closing();
    void skinPreview();
    void importMakesANamedCopy();
    void importStopsSilently_data();
    void importStopsSilently();
    void importRefusesASourceHoldingTheStore();
    void failedImportLeavesNothing();
    void unreadableSourceLeavesNothing();
    void importsWithinOneSecond();
    void rename();
    void renameCancelledOrWithoutSelection();
    void renameExampleOrUnnamed();
    void deleteCopies();
    void deleteOnlyTheSelectedFolder();
    void deleteALinkNotItsTarget();
    void deleteFailureIsTold_data();
    void deleteFailureIsTold();

private:
    // The tests append folder names directly to these two paths, so both have to end with a slash.
    // They are computed on each call and so follow the data folder that init() sets.
    QString forms() const { return DesignerSettings::storeFormsPath(); }
    QString skins() const { return DesignerSettings::storeSkinsPath(); }
    // Answers the next copy-name dialog with the text, pressing Ok or Cancel; records
    // what the dialog offered.
    void answerNameDialog(const QString& text, bool accept);
    // Imports the file's folder under the name through the dialog's "Import".
    void importThrough(QWidget* dialog, const QString& file, const QString& name);
    // Every folder of the store folder, hidden ones included.
    static QStringList copiesIn(const QString& store)
    {
        return QDir(store).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    }
    // A real mouse click on the row, so that the dialog reacts as it does to a user.
    static void clickRow(QTableView* view, int row);
    // The displayed texts of one column from top to bottom, for comparing a whole list at once.
    static QStringList column(QTableView* view, int column);

    // Answers file, text and message prompts from a queue and records each one in requests. It is
    // declared before the installer that points to it, so it is destroyed after it.
    ScriptedPrompt m_prompt;
    // Exists from init() to cleanup(), so that prompts are scripted during a test and no longer
    // after it.
    QScopedPointer<ScriptedPrompt::Installer> m_installer;
    // What the last copy-name dialog showed, its label and its suggested name, and how many such
    // dialogs were answered. That dialog is a real window driven by answerNameDialog(), so it does
    // not appear among the requests of m_prompt.
    QString m_namePrompt;
    QString m_nameSuggestion;
    int m_nameDialogs = 0;

    // The name map's file for the data folder that init() sets. A test that redirects the data
    // folder again has to ask FileDescriptorNameRefs for the path instead.
    QString refsPath() const { return m_dir->path() + QStringLiteral("/store/refs"); }
    void writeFile(const QString& path, const QByteArray& bytes);
    static QByteArray readFile(const QString& path);
    static BoxFileDescriptor descriptor(qint64 id, const QString& title);

    // Root of everything a test writes. Replaced for every row, which is why paths are built from
    // it inside the tests and never kept between them.
    QScopedPointer<QTemporaryDir> m_dir;
};

// Builds the surroundings anew for each test row. The override variable is set here every time,
// which also undoes the change made by the storeRemoval() row that moves the name map elsewhere.
void TestLocalStore::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    qputenv(AppFolders::kOverrideVariable, m_dir->path().toUtf8());
    AbstractSettingsClass::setApplicationName(QStringLiteral("PelmarkDesignerLocalStoreTest"));
    AbstractSettingsClass::setScope(QSettings::UserScope);
    // Native settings outlive the process, so values from an earlier test or an aborted run are
    // cleared. The application name is the tests' own, which keeps this from clearing the settings
    // of the real program.
    QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quorvex"),
              QStringLiteral("PelmarkDesignerLocalStoreTest"))
        .clear();
    m_prompt.clear();
    m_installer.reset(new ScriptedPrompt::Installer(&m_prompt));
    m_nameDialogs = 0;
    m_namePrompt.clear();
    m_nameSuggestion.clear();
}

// Takes the scripted prompts away, then deletes the files, then checks the script. The order
// matters because a failed check leaves the function at once.
void TestLocalStore::cleanup()
{
    m_installer.reset();
    // Trees too deep for a removal by paths go as well.
    QVERIFY(removeByDescriptors(AT_FDCWD, QFile::encodeName(m_dir->path())));
    // The folder is already gone by now, so the temporary folder's own removal has nothing left to
    // do.
    m_dir.reset();
    // An answer still waiting means that a prompt the test expected never opened, which would
    // otherwise pass unnoticed.
    QCOMPARE(m_prompt.pendingAnswers(), 0);
}

// Has to be called before the click that opens the dialog. A modal dialog blocks the caller in its
// own event loop, so the answer is queued as a zero timer, which fires inside that loop once the
// dialog is up. The text is typed even when Cancel follows, so that a test can show that it is
// dropped.
void TestLocalStore::answerNameDialog(const QString& text, bool accept)
{
    QTimer::singleShot(0, this, [this, text, accept] {
        auto* dialog = qobject_cast<LineEditDialog*>(QApplication::activeModalWidget());
        // With no dialog open the counter stays as it is, so a test that compares m_nameDialogs
        // fails on the number and the warning tells why.
        if (!dialog) {
            qWarning() << "No copy-name dialog is open";
            return;
        }
        ++m_nameDialogs;
        // Label and suggestion are read before the text is replaced, since setText() would
        // overwrite the suggestion.
        m_namePrompt = dialog->findChild<QLabel*>(QStringLiteral("lbValueDescription"))->text();
        m_nameSuggestion = dialog->text();
        dialog->findChild<QLineEdit*>(QStringLiteral("leInputValue"))->setText(text);
        QTest::mouseClick(
            dialog->findChild<QPushButton*>(accept ? QStringLiteral("obOk") : QStringLiteral("pbCancel")),
            Qt::LeftButton);
    });
}

// Queues both answers in advance and then clicks: the file prompt takes the path from m_prompt,
// the name dialog is answered by the timer. The import has finished when this returns, so callers
// check its result directly.
void TestLocalStore::importThrough(QWidget* dialog, const QString& file, const QString& name)
{
    m_prompt.answerPath(file);
    answerNameDialog(name, true);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("pbImport")), Qt::LeftButton);
}

void TestLocalStore::clickRow(QTableView* view, int row)
{
    // The click goes to the viewport, because that is the widget that receives mouse events in an
    // item view and the one whose coordinates visualRect() uses. Column 1 holds the name.
    const QRect rect = view->visualRect(view->model()->index(row, 1));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
}

QStringList TestLocalStore::column(QTableView* view, int column)
{
    QStringList texts;
    for (int row = 0; row < view->model()->rowCount(); ++row)
        texts << view->model()->index(row, column).data().toString();
    return texts;
}

// Makes missing parent folders, so that a test can lay out a whole tree by naming its files. An
// existing file is replaced.
void TestLocalStore::writeFile(const QString& path, const QByteArray& bytes)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

// Returns empty bytes for a file that cannot be opened as well as for an empty one. Tests that
// compare with some content therefore also prove that the file exists.
QByteArray TestLocalStore::readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A descriptor with only id and title set. The other fields keep their defaults, which fileForm()
// shows in their written form.
BoxFileDescriptor TestLocalStore::descriptor(qint64 id, const QString& title)
{
    BoxFileDescriptor result;
    result.setId(id);
    result.setTitle(title);
    return result;
}

// ---- name map ----

void TestLocalStore::displayNames_data()
{
    QTest::addColumn<qint64>("id");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("name");
    QTest::newRow("-1") << qint64(-1) << false << "Example -1";
    QTest::newRow("-99") << qint64(-99) << false << "Example -99";
    QTest::newRow("-3 with a stored title") << qint64(-3) << true << "Example -3";
    QTest::newRow("-100 stored") << qint64(-100) << true << "title -100";
    QTest::newRow("-100 absent") << qint64(-100) << false << "";
    QTest::newRow("0 stored") << qint64(0) << true << "title 0";
    QTest::newRow("0 absent") << qint64(0) << false << "";
    QTest::newRow("server id") << qint64(4711) << true << "title 4711";
    QTest::newRow("imported") << qint64(-1700000000) << true << "title -1700000000";
    QTest::newRow("beyond 32 bits") << (qint64(1) << 40) << true << "title 1099511627776";
}

void TestLocalStore::displayNames()
{
    QFETCH(qint64, id);
    QFETCH(bool, stored);
    QFETCH(QString, name);
    // One temporary instance writes and another reads, so the name has to travel through the file
    // and not through memory.
    if (stored)
        QVERIFY(FileDescriptorNameRefs().addDescriptor(descriptor(id, QStringLiteral("title %1").arg(id))));
    QCOMPARE(FileDescriptorNameRefs().displayName(id), name);
}

// Fixes the file byte for byte, so that a change of the format cannot pass unnoticed. The entries
// are added as 12 and then -1700000000 but are written in the order of their keys as text, where
// "-" comes before "1".
void TestLocalStore::fileForm()
{
    BoxFileDescriptor full = descriptor(-1700000000, QString::fromUtf8("Проект"));
    full.setLocalUid(QStringLiteral("uid-1"));
    {
        FileDescriptorNameRefs refs;
        QCOMPARE(refs.filePath(), refsPath());
        QVERIFY(refs.addDescriptor(descriptor(12, QStringLiteral("Skin"))));
        QVERIFY(refs.addDescriptor(full));
    }
    const QByteArray text = readFile(refsPath());
    QVERIFY(!text.startsWith("\xEF\xBB\xBF"));
    const QByteArray expected
        = "{\n"
          "    \"refs\": {\n"
          "        \"-1700000000\": {\n"
          "            \"dataHash\": \"\",\n"
          "            \"dataSize\": null,\n"
          "            \"dealerId\": null,\n"
          "            \"id\": -1700000000,\n"
          "            \"kindId\": -1,\n"
          "            \"localUid\": \"uid-1\",\n"
          "            \"name\": \"\",\n"
          "            \"title\": \"\xD0\x9F\xD1\x80\xD0\xBE\xD0\xB5\xD0\xBA\xD1\x82\",\n"
          "            \"url\": \"\"\n"
          "        },\n"
          "        \"12\": {\n"
          "            \"dataHash\": \"\",\n"
          "            \"dataSize\": null,\n"
          "            \"dealerId\": null,\n"
          "            \"id\": 12,\n"
          "            \"kindId\": -1,\n"
          "            \"name\": \"\",\n"
          "            \"title\": \"Skin\",\n"
          "            \"url\": \"\"\n"
          "        }\n"
          "    }\n"
          "}\n";
    QCOMPARE(text, expected);
    FileDescriptorNameRefs again;
    QCOMPARE(again.displayName(-1700000000), QString::fromUtf8("Проект"));
    QCOMPARE(again.displayName(12), QStringLiteral("Skin"));
    // No temporary file stays behind.
    QCOMPARE(QDir(m_dir->path() + QStringLiteral("/store")).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("refs")});
}

void TestLocalStore::largeIdsAreWrittenExactly()
{
    // Ids beyond 2^53 keep every digit in the file, so that a second save writes the same.
    BoxFileDescriptor large = descriptor(std::numeric_limits<qint64>::max(), QStringLiteral("large"));
    // This is 2^53 + 1, the first whole number that a double cannot hold: passing through one
    // would turn it into 9007199254740992. The id above is the largest 64-bit value and would be
    // rounded in the same way.
    large.setDealerId(9007199254740993LL);
    QVERIFY(FileDescriptorNameRefs().addDescriptor(large));
    const QByteArray text = readFile(refsPath());
    QVERIFY2(text.contains("\"id\": 9223372036854775807,"), text.constData());
    QVERIFY2(text.contains("\"dealerId\": 9007199254740993,"), text.constData());
    FileDescriptorNameRefs again;
    QCOMPARE(again.displayName(std::numeric_limits<qint64>::max()), QStringLiteral("large"));
    // Saving what was just loaded has to give the same bytes. This covers reading as well as
    // writing, since a number rounded on loading would show up here.
    QVERIFY(again.save());
    QCOMPARE(readFile(refsPath()), text);
}

// The second descriptor has the same id but no address and no hash. Both come back empty, so an
// entry is replaced as a whole and nothing of the old one is merged in.
void TestLocalStore::addReplacesTheWholeDescriptor()
{
    BoxFileDescriptor first = descriptor(5, QStringLiteral("first"));
    first.setUrl(QStringLiteral("http://example.org/a"));
    first.setDataHash(QStringLiteral("abc"));
    QVERIFY(FileDescriptorNameRefs().addDescriptor(first));
    QVERIFY(FileDescriptorNameRefs().addDescriptor(descriptor(5, QStringLiteral("second"))));
    const QJsonObject entry = QJsonDocument::fromJson(readFile(refsPath()))
                                  .object()
                                  .value(QStringLiteral("refs"))
                                  .toObject()
                                  .value(QStringLiteral("5"))
                                  .toObject();
    QCOMPARE(entry.value(QStringLiteral("title")).toString(), QStringLiteral("second"));
    QCOMPARE(entry.value(QStringLiteral("url")).toString(), QString());
    QCOMPARE(entry.value(QStringLiteral("dataHash")).toString(), QString());
}

// Changing or removing an id that is not in the map succeeds without writing. The first part shows
// that no file appears, the second that an existing file is not even rewritten with the same
// content.
void TestLocalStore::unknownIdsLeaveTheFileAlone()
{
    {
        FileDescriptorNameRefs refs;
        QVERIFY(refs.setTitle(3, QStringLiteral("x")));
        QVERIFY(refs.removeDescriptor(3));
    }
    QVERIFY(!QFileInfo::exists(refsPath()));

    QVERIFY(FileDescriptorNameRefs().addDescriptor(descriptor(1, QStringLiteral("one"))));
    // The file is dated back one hour, because a rewrite within the same second and with the same
    // bytes could not be told from no write at all.
    const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
    {
        QFile file(refsPath());
        // Setting a file time needs an open file. ReadWrite opens it without cutting its content.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
    }
    const QByteArray before = readFile(refsPath());
    FileDescriptorNameRefs refs;
    QVERIFY(refs.setTitle(2, QStringLiteral("x")));
    QVERIFY(refs.removeDescriptor(2));
    QCOMPARE(refs.displayName(2), QString());
    // Compared in whole seconds, since a file system may keep less of a time than QDateTime holds.
    QCOMPARE(QFileInfo(refsPath()).lastModified().toSecsSinceEpoch(), old.toSecsSinceEpoch());
    QCOMPARE(readFile(refsPath()), before);

    // The counterpart: a known id is changed and saved at once, which a second instance confirms.
    QVERIFY(refs.setTitle(1, QStringLiteral("renamed")));
    QCOMPARE(FileDescriptorNameRefs().displayName(1), QStringLiteral("renamed"));
}

// Keys are read as numbers, and a key that is no number counts as 0, so "abc" becomes the entry of
// id 0. "7" and "007" both become 7 and compete for one entry. In the file "007" stands last, yet
// its title loses, because the order that counts is that of the sorted keys.
void TestLocalStore::memberNamesThatAreNoNumbers()
{
    writeFile(refsPath(),
              "{\"refs\": {\"abc\": {\"title\": \"first\"}, \"7\": {\"id\": 7, \"title\": \"seven\"},"
              " \"007\": {\"id\": 7, \"title\": \"later seven\"}}}");
    FileDescriptorNameRefs refs;
    QVERIFY(refs.errorString().isEmpty());
    QCOMPARE(refs.displayName(0), QStringLiteral("first"));
    // "007" sorts before "7": the later member wins.
    QCOMPARE(refs.displayName(7), QStringLiteral("seven"));
}

// After the last removal the file still has a "refs" object, now empty. It has to stay, since a
// file without it is taken as unreadable, as the "no refs" row of unreadableFileIsKept() shows.
void TestLocalStore::lastEntryRemoved()
{
    QVERIFY(FileDescriptorNameRefs().addDescriptor(descriptor(8, QStringLiteral("eight"))));
    QVERIFY(FileDescriptorNameRefs().removeDescriptor(8));
    const QJsonDocument document = QJsonDocument::fromJson(readFile(refsPath()));
    QCOMPARE(document.object().keys(), QStringList{QStringLiteral("refs")});
    QVERIFY(document.object().value(QStringLiteral("refs")).isObject());
    QVERIFY(document.object().value(QStringLiteral("refs")).toObject().isEmpty());
}

// An instance reads the file when it is made and later writes its whole map back. Here second was
// loaded before first saved "three", so its own save writes 1, 2 and 4 and entry 3 is gone. Code
// that changes names should therefore make an instance, use it and drop it, and not hold one
// across other changes.
void TestLocalStore::instancesShareNothing()
{
    QVERIFY(FileDescriptorNameRefs().addDescriptor(descriptor(1, QStringLiteral("one"))));
    QVERIFY(FileDescriptorNameRefs().addDescriptor(descriptor(2, QStringLiteral("two"))));
    FileDescriptorNameRefs both;
    QCOMPARE(both.displayName(1), QStringLiteral("one"));
    QCOMPARE(both.displayName(2), QStringLiteral("two"));

    FileDescriptorNameRefs first;
    FileDescriptorNameRefs second;
    QVERIFY(first.addDescriptor(descriptor(3, QStringLiteral("three"))));
    QVERIFY(second.addDescriptor(descriptor(4, QStringLiteral("four"))));
    FileDescriptorNameRefs after;
    QCOMPARE(after.displayName(3), QString());
    QCOMPARE(after.displayName(4), QStringLiteral("four"));
    QCOMPARE(after.displayName(1), QStringLiteral("one"));
}

// Cut-off JSON, a root that is no object, a missing "refs" and a "refs" of the wrong type. The
// last three are valid JSON, so parsing alone does not decide whether the file is accepted.
void TestLocalStore::unreadableFileIsKept_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("not json") << QByteArray("{\"refs\": {\"1\": {\"title\": \"half");
    QTest::newRow("array root") << QByteArray("[1, 2]");
    QTest::newRow("no refs") << QByteArray("{\"names\": {}}");
    QTest::newRow("refs not an object") << QByteArray("{\"refs\": [1]}");
}

// When the file cannot be understood, nothing may write over it, since it may hold names that a
// person can still rescue. Adding and saving both return false and the bytes stay as they were,
// while the error text names the file.
void TestLocalStore::unreadableFileIsKept()
{
    QFETCH(QByteArray, content);
    writeFile(refsPath(), content);
    // Made before the name map, which reads its file and warns while it is being constructed.
    MessageCapture capture;
    FileDescriptorNameRefs refs;
    QVERIFY(!refs.errorString().isEmpty());
    QVERIFY(refs.errorString().contains(QDir::toNativeSeparators(refsPath())));
    QVERIFY(!capture.warnings().isEmpty());
    QVERIFY(!refs.addDescriptor(descriptor(1, QStringLiteral("one"))));
    QVERIFY(!refs.save());
    QCOMPARE(readFile(refsPath()), content);
    // The change lives on in the instance.
    QCOMPARE(refs.displayName(1), QStringLiteral("one"));
}

// An empty file is told apart from a damaged one: it gives no error and the first save may replace
// it.
void TestLocalStore::emptyFileHoldsNoEntries()
{
    // Nothing but white space holds no data to keep.
    writeFile(refsPath(), " \n");
    FileDescriptorNameRefs refs;
    QVERIFY(refs.errorString().isEmpty());
    QVERIFY(refs.addDescriptor(descriptor(1, QStringLiteral("one"))));
    QCOMPARE(FileDescriptorNameRefs().displayName(1), QStringLiteral("one"));
}

// The key decides, not the "id" inside the entry. An entry under "5" that says 9 is still found as
// 5 after a load and a save, and nothing turns up under 9.
void TestLocalStore::entriesStayUnderTheirKey()
{
    writeFile(refsPath(), "{\"refs\": {\"5\": {\"id\": 9, \"title\": \"five\"}}}");
    FileDescriptorNameRefs refs;
    QVERIFY(refs.addDescriptor(descriptor(6, QStringLiteral("six"))));
    FileDescriptorNameRefs again;
    QCOMPARE(again.displayName(5), QStringLiteral("five"));
    QCOMPARE(again.displayName(6), QStringLiteral("six"));
    QCOMPARE(again.displayName(9), QString());
}

void TestLocalStore::writtenForTheOwnerOnly()
{
    // With a mask of 0 the process no longer strips any permission bits, so the file's mode is
    // what the code itself asks for. The mask belongs to the whole process and is put back before
    // the first check, since a failing check would leave the function and the mask behind.
    const mode_t previous = umask(0);
    const bool saved = FileDescriptorNameRefs().addDescriptor(descriptor(1, QStringLiteral("one")));
    umask(previous);
    QVERIFY(saved);
    const QFileDevice::Permissions permissions = QFile::permissions(refsPath());
    QVERIFY(!(permissions & (QFileDevice::WriteGroup | QFileDevice::WriteOther)));
}

// ---- folder copy ----

void TestLocalStore::copiesEverything()
{
    const QString source = m_dir->path() + QStringLiteral("/source");
    writeFile(source + QStringLiteral("/project.pmfpro"), "project");
    writeFile(source + QStringLiteral("/.hidden"), "hidden");
    writeFile(source + QStringLiteral("/forms/a.pmf"), "a");
    writeFile(source + QStringLiteral("/forms/deep/b.pmf"), "b");
    QVERIFY(QDir().mkpath(source + QStringLiteral("/empty")));
    const QString target = m_dir->path() + QStringLiteral("/target");

    QVERIFY(copyFolderRecursively(source, target));
    QCOMPARE(readFile(target + QStringLiteral("/project.pmfpro")), QByteArray("project"));
    QCOMPARE(readFile(target + QStringLiteral("/.hidden")), QByteArray("hidden"));
    QCOMPARE(readFile(target + QStringLiteral("/forms/a.pmf")), QByteArray("a"));
    QCOMPARE(readFile(target + QStringLiteral("/forms/deep/b.pmf")), QByteArray("b"));
    QVERIFY(QFileInfo(target + QStringLiteral("/empty")).isDir());

    // Into an existing folder, new entries join it.
    writeFile(source + QStringLiteral("/forms/c.pmf"), "c");
    // The target folder itself is no obstacle, a file with the same name in it is. Copying the
    // same source again fails on that file, while the folder "other", which shares no name with
    // the target, is merged in.
    QVERIFY(!copyFolderRecursively(source, target));  // project.pmfpro exists already
    const QString other = m_dir->path() + QStringLiteral("/other");
    writeFile(other + QStringLiteral("/x.txt"), "x");
    QVERIFY(copyFolderRecursively(other, target));
    QCOMPARE(readFile(target + QStringLiteral("/x.txt")), QByteArray("x"));
}

// Covers a file copied onto a file and a folder copied onto a file. Both are refused and the old
// content stays. The function also accepts a single file as its source, despite its name.
void TestLocalStore::neverOverwritesAFile()
{
    const QString source = m_dir->path() + QStringLiteral("/one.txt");
    const QString target = m_dir->path() + QStringLiteral("/two.txt");
    writeFile(source, "new");
    writeFile(target, "old");
    QVERIFY(!copyFolderRecursively(source, target));
    QCOMPARE(readFile(target), QByteArray("old"));

    // A folder onto an existing file.
    const QString folder = m_dir->path() + QStringLiteral("/folder");
    writeFile(folder + QStringLiteral("/a"), "a");
    QVERIFY(!copyFolderRecursively(folder, target));
    QCOMPARE(readFile(target), QByteArray("old"));
}

// A missing source must not leave an empty target folder behind, which a caller could take for a
// finished copy.
void TestLocalStore::missingSourceFails()
{
    QVERIFY(!copyFolderRecursively(m_dir->path() + QStringLiteral("/missing"),
                                   m_dir->path() + QStringLiteral("/target")));
    QVERIFY(!QFileInfo::exists(m_dir->path() + QStringLiteral("/target")));
}

// Links to a file, to a folder and to nothing, and a named pipe, are left out and the copy still
// succeeds. Following the links would bring content from outside the source into the copy, and
// reading the pipe would wait for a writer.
void TestLocalStore::skipsLinksAndSpecialFiles()
{
    const QString source = m_dir->path() + QStringLiteral("/source");
    const QString outside = m_dir->path() + QStringLiteral("/outside");
    writeFile(source + QStringLiteral("/real.txt"), "real");
    writeFile(outside + QStringLiteral("/secret.txt"), "secret");
    QVERIFY(QFile::link(outside + QStringLiteral("/secret.txt"), source + QStringLiteral("/file-link")));
    QVERIFY(QFile::link(outside, source + QStringLiteral("/folder-link")));
    QVERIFY(QFile::link(m_dir->path() + QStringLiteral("/nowhere"), source + QStringLiteral("/broken-link")));
    QCOMPARE(::mkfifo(QFile::encodeName(source + QStringLiteral("/fifo")).constData(), 0600), 0);

    const QString target = m_dir->path() + QStringLiteral("/target");
    MessageCapture capture;
    QVERIFY(copyFolderRecursively(source, target));
    // The System flag makes QDir list pipes and broken links too. Without it they could lie in the
    // target without this check seeing them.
    QCOMPARE(QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("real.txt")});
    const QString log = capture.warnings().join(QLatin1Char('\n'));
    // One warning for each skipped entry and none for the real file. The names are then looked up
    // in the joined text, so the order of the warnings does not matter.
    QCOMPARE(capture.warnings().size(), 4);
    for (const char* name : {"file-link", "folder-link", "broken-link", "fifo"})
        QVERIFY2(log.contains(QLatin1String(name)), qPrintable(log));
}

// The source grants write access to everybody. The copy drops it for group and others, on the
// folder as well as on the file, but still lets others read. The permissions are set explicitly
// because the umask would normally have removed them from the source.
void TestLocalStore::copiesAreNotWritableByOthers()
{
    const QString source = m_dir->path() + QStringLiteral("/source");
    writeFile(source + QStringLiteral("/sub/open.txt"), "open");
    const auto all = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
        | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    QVERIFY(QFile::setPermissions(source + QStringLiteral("/sub/open.txt"), all));
    QVERIFY(
        QFile::setPermissions(source + QStringLiteral("/sub"),
                              all | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther));
    const QString target = m_dir->path() + QStringLiteral("/target");
    QVERIFY(copyFolderRecursively(source, target));
    for (const QString& path : {target + QStringLiteral("/sub"), target + QStringLiteral("/sub/open.txt")}) {
        const QFileDevice::Permissions permissions = QFile::permissions(path);
        QVERIFY2(!(permissions & (QFileDevice::WriteGroup | QFileDevice::WriteOther)), qPrintable(path));
        QVERIFY(permissions & QFileDevice::ReadOther);
    }
}

// ---- store import without the dialog ----

void TestLocalStore::storeImport_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("reason");
    QTest::newRow("whole copy") << ""
                                << "";
    QTest::newRow("store folder that cannot be made") << "store under a file"
                                                      << "{store}";
    QTest::newRow("source holding the store") << "source holds the store"
                                              << "holds the local store itself";
    QTest::newRow("copy that fails") << "path too long"
                                     << "could not be copied";
    QTest::newRow("name map that cannot be written") << "broken name map"
                                                     << "{refs}";
    QTest::newRow("missing source folder") << "missing source"
                                           << "{nowhere} does not exist";
}

// Starts from a sound source and a usable store and breaks exactly one thing for each row. The
// checks after the call are then common to all failures.
void TestLocalStore::storeImport()
{
    QFETCH(QString, fault);
    QFETCH(QString, reason);
    QString store = forms();
    QString source = m_dir->path() + QStringLiteral("/work/p");
    QString file = source + QStringLiteral("/p.pmfpro");
    writeFile(file, "project");
    writeFile(source + QStringLiteral("/forms/start.pmf"), "start");
    if (fault == QLatin1String("store under a file")) {
        // A plain file stands where the store's parent folder would have to be, so the store
        // cannot be made below it.
        writeFile(m_dir->path() + QStringLiteral("/blocker"), "a file");
        store = m_dir->path() + QStringLiteral("/blocker/forms/");
    } else if (fault == QLatin1String("source holds the store")) {
        // The project file lies in the data folder, so the folder to be copied contains the store
        // that would receive the copy.
        file = m_dir->path() + QStringLiteral("/stray.pmfpro");
        writeFile(file, "{}");
    } else if (fault == QLatin1String("path too long")) {
        // The copy lies deeper than the source: the deepest file fits below the source and
        // not below the store's staging folder.
        // 4085 characters, the longest path is 4095.
        QString deep = source;
        // Each step adds 51 characters and the loop stops at 3984 at most, which leaves deep
        // between 3934 and 3984 characters long. The last name fills the rest up to 4085: for 3934
        // it has 4085 - 1 - 3934 = 150 characters, for 3984 it has 100. Both fit the limit for a
        // single name.
        while (deep.size() + 51 <= 4085 - 1 - 100)
            deep += QLatin1Char('/') + QString(50, QLatin1Char('d'));
        const QString last = deep + QLatin1Char('/') + QString(4085 - 1 - deep.size(), QLatin1Char('f'));
        writeFile(last, "deep");
        // Makes sure that the source file can be reached, so that the failure comes from the copy
        // and not from the setup.
        QVERIFY(QFileInfo::exists(last));
    } else if (fault == QLatin1String("broken name map")) {
        writeFile(refsPath(), "{broken");
    } else if (fault == QLatin1String("missing source")) {
        file = m_dir->path() + QStringLiteral("/nowhere/p.pmfpro");
    }
    reason.replace(QStringLiteral("{store}"),
                   QDir::toNativeSeparators(m_dir->path() + QStringLiteral("/blocker")));
    reason.replace(QStringLiteral("{refs}"), QDir::toNativeSeparators(refsPath()));
    reason.replace(QStringLiteral("{nowhere}"),
                   QDir::toNativeSeparators(m_dir->path() + QStringLiteral("/nowhere")));

    LocalStore local(store);
    // The folder is kept with forward slashes and exactly one added slash at the end if there was
    // none, because ids are appended to it directly.
    QCOMPARE(local.folder(),
             QDir::fromNativeSeparators(store).endsWith(QLatin1Char('/'))
                 ? QDir::fromNativeSeparators(store)
                 : QDir::fromNativeSeparators(store) + QLatin1Char('/'));
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    const bool imported = local.importCopy(file, QStringLiteral("Imported"));
    QCOMPARE(imported, reason.isEmpty());
    if (!imported) {
        // A failure has to leave three traces that callers rely on: false, a text that names the
        // cause, and an imported id of 0, which no successful import here gives.
        QVERIFY2(local.errorString().contains(reason), qPrintable(local.errorString()));
        QCOMPARE(local.importedId(), qint64(0));
        // Nothing is left in the store, not even a hidden staging folder, and the name map
        // is as it was.
        QVERIFY(copiesIn(store).isEmpty());
        if (fault == QLatin1String("broken name map"))
            QCOMPARE(readFile(refsPath()), QByteArray("{broken"));
        else
            QVERIFY(!QFileInfo::exists(refsPath()));
        return;
    }
    QVERIFY(local.errorString().isEmpty());
    const qint64 id = local.importedId();
    // Ids of imported copies are the negated time in seconds. For a clock at 1700000000 the id is
    // -1700000000, or lower if that one is taken, so it can never lie above the negated time from
    // before the call.
    QVERIFY(id <= -before);
    QCOMPARE(copiesIn(store), QStringList{QString::number(id)});
    QCOMPARE(readFile(store + QString::number(id) + QStringLiteral("/forms/start.pmf")), QByteArray("start"));
    QCOMPARE(FileDescriptorNameRefs().displayName(id), QStringLiteral("Imported"));
    // The next free id passes the copy by.
    QVERIFY(local.nextFreeId() < id);
}

// The entry is a folder name and not an id, so it can also be "abc" or contain a path. The flag
// says whether the entry has to leave the list. In the last row it does and still a reason is
// given: the copy is gone, but some of its files could not be deleted.
void TestLocalStore::storeRemoval_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("removed");
    QTest::addColumn<QString>("reason");
    QTest::newRow("whole copy") << ""
                                << "-2000" << true << "";
    QTest::newRow("earlier leftover of the copy") << "earlier leftover"
                                                  << "-2000" << true << "";
    QTest::newRow("link") << "link"
                          << "-2000" << true << "";
    QTest::newRow("folder not named by an id") << ""
                                               << "abc" << true << "";
    QTest::newRow("no such entry") << ""
                                   << "-2100" << false << "{missing} does not exist";
    QTest::newRow("name with a path") << ""
                                      << "../outside" << false << "does not exist";
    QTest::newRow("copy that cannot be moved aside")
        << "file in the way"
        << "-2000" << false << "{entry} could not be moved aside to {aside} for removal";
    QTest::newRow("name map that cannot be written") << "deep name map"
                                                     << "-2000" << false << "{refs}";
    QTest::newRow("files that cannot be deleted")
        << "too deep"
        << "-2000" << true << "Some of its files could not be deleted and stay in {aside}";
}

// Removal first renames the copy to a hidden name beside it, then takes its name out of the map,
// then deletes the files. Up to the deletion a failure has to leave everything as it was, and
// after the rename the copy has left the list even if files remain.
void TestLocalStore::storeRemoval()
{
    QFETCH(QString, setup);
    QFETCH(QString, entry);
    QFETCH(bool, removed);
    QFETCH(QString, reason);
    // The store's folder is handed to LocalStore directly, so the row that redirects the data
    // folder moves only the name map and not the store.
    const QString store = m_dir->path() + QStringLiteral("/s/forms/");
    const QString outside = m_dir->path() + QStringLiteral("/outside");
    // The hidden name a copy gets before its files are deleted. The rows put a folder, a file or
    // nothing there.
    const QString aside = store + QStringLiteral(".pelmark-new.") + entry;
    writeFile(outside + QStringLiteral("/keep.pmfpro"), "outside");
    writeFile(store + QStringLiteral("-2200/other.pmfpro"), "other");
    if (setup == QLatin1String("link")) {
        QVERIFY(QFile::link(outside, store + QStringLiteral("-2000")));
    } else {
        writeFile(store + QStringLiteral("-2000/p.pmfpro"), "project");
        writeFile(store + QStringLiteral("-2000/forms/start.pmf"), "start");
    }
    writeFile(store + QStringLiteral("abc/a.pmfpro"), "abc");
    if (setup == QLatin1String("deep name map")) {
        // The name map's path fits the system's limit, the name it is staged under does not.
        QString app = m_dir->path() + QStringLiteral("/app");
        // The loop ends with 4024 to 4074 characters and the next line fills up to exactly 4075.
        // With "/store/refs" the file's path has 4086 characters and fits into 4095, but only 9
        // more are free, too few for a longer temporary name beside it.
        while (app.size() < 4075 - 51)
            app += QLatin1Char('/') + QString(50, QLatin1Char('a'));
        app += QLatin1Char('/') + QString(4075 - 1 - app.size(), QLatin1Char('b'));
        QCOMPARE(app.size(), 4075);
        qputenv(AppFolders::kOverrideVariable, app.toUtf8());
        writeFile(
            app + QStringLiteral("/store/refs"),
            R"({"refs": {"-2000": {"id": -2000, "title": "Twenty"}, "0": {"id": 0, "title": "Zero"}}})");
        // Proves that the setup does what the row needs: the map can be read but not saved.
        QVERIFY(!FileDescriptorNameRefs().addDescriptor(descriptor(-2200, QStringLiteral("Twenty-two"))));
    } else {
        FileDescriptorNameRefs refs;
        QVERIFY(refs.addDescriptor(descriptor(-2000, QStringLiteral("Twenty"))));
        // The entry for id 0 is a trap for the "abc" row. That name converts to the number 0, so a
        // removal that went by the converted number would delete this title.
        QVERIFY(refs.addDescriptor(descriptor(0, QStringLiteral("Zero"))));
    }
    if (setup == QLatin1String("earlier leftover"))
        writeFile(aside + QStringLiteral("/old.pmf"), "left by an earlier removal");
    else if (setup == QLatin1String("file in the way"))
        writeFile(aside, "not the program's");
    else if (setup == QLatin1String("too deep"))
        QVERIFY(makeTooDeepTree(store + QStringLiteral("-2000/forms")));
    // Asked from the class, because in the row with the redirected data folder refsPath() still
    // names the file below m_dir.
    const QString refsFile = FileDescriptorNameRefs().filePath();
    reason.replace(QStringLiteral("{missing}"), QDir::toNativeSeparators(store + entry));
    reason.replace(QStringLiteral("{entry}"), QDir::toNativeSeparators(store + entry));
    reason.replace(QStringLiteral("{refs}"), QDir::toNativeSeparators(refsFile));
    reason.replace(QStringLiteral("{aside}"), QDir::toNativeSeparators(aside));

    LocalStore local(store);
    QCOMPARE(local.removeCopy(entry), removed);
    QVERIFY2(reason.isEmpty() ? local.errorString().isEmpty() : local.errorString().contains(reason),
             qPrintable(local.errorString()));
    // Nothing outside the store is touched, nor another copy.
    QCOMPARE(readFile(outside + QStringLiteral("/keep.pmfpro")), QByteArray("outside"));
    QCOMPARE(readFile(store + QStringLiteral("-2200/other.pmfpro")), QByteArray("other"));
    const FileDescriptorNameRefs refs;
    // The failed rows all leave -2000 untouched, with its files, its title and its visible name.
    // For the name map row this means that the rename was taken back.
    if (!removed) {
        // The copy stays whole, under its name.
        QVERIFY(local.leftoverPath().isEmpty());
        QCOMPARE(readFile(store + QStringLiteral("-2000/p.pmfpro")), QByteArray("project"));
        QCOMPARE(readFile(store + QStringLiteral("-2000/forms/start.pmf")), QByteArray("start"));
        QCOMPARE(refs.displayName(-2000), QStringLiteral("Twenty"));
        if (setup == QLatin1String("file in the way"))
            QCOMPARE(readFile(aside), QByteArray("not the program's"));
        else
            QVERIFY(!QFileInfo::exists(aside));
        return;
    }
    // The copy has left the store's list; its name goes with it when the entry is named by
    // its id.
    QVERIFY(!QFileInfo::exists(store + entry) && !QFileInfo(store + entry).isSymLink());
    // Only the row that removes "-2000", as a folder or as a link, may take its title away.
    // Removing "abc" leaves it.
    QCOMPARE(refs.contains(-2000), entry != QLatin1String("-2000"));
    QCOMPARE(refs.displayName(0), QStringLiteral("Zero"));
    QStringList listed{QStringLiteral("-2000"), QStringLiteral("-2200"), QStringLiteral("abc")};
    listed.removeAll(entry);
    // Listed without hidden folders, as the user sees the store. Files that stay behind under the
    // hidden name therefore do not count as a copy.
    QCOMPARE(QDir(store).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name), listed);
    if (setup == QLatin1String("too deep")) {
        // What could not be deleted lies hidden under the unfinished folder's name, which the
        // clean-up of leftovers knows.
        QCOMPARE(local.leftoverPath(), aside);
        QVERIFY(QFileInfo(aside).isDir());
        // The file beside the deep tree is gone, so the deletion goes on past what it cannot
        // remove.
        QVERIFY(!QFileInfo::exists(aside + QStringLiteral("/p.pmfpro")));
        FileSafety::StagingKind kind;
        QString target;
        // The hidden name has to be parsed back into its kind and the name it was made for. If the
        // naming changed on one side only, leftovers would no longer be recognised.
        QVERIFY(FileSafety::parseStagingName(QFileInfo(aside).fileName(), &kind, &target));
        QCOMPARE(kind, FileSafety::StagingKind::NewFolder);
        QCOMPARE(target, entry);
    } else {
        QVERIFY(local.leftoverPath().isEmpty());
        QVERIFY(!QFileInfo::exists(aside));
    }
}

// ---- store dialog ----

namespace {

// Finds a widget by its object name, which ties the tests to the names in the dialog's form:
// renaming a widget there means changing it here. The result is null if no child has both the name
// and the type.
template <typename T>
T* part(QWidget* dialog, const char* name)
{
    return dialog->findChild<T*>(QLatin1String(name));
}

// Needed before any check of visibility: isVisible() is false for every child of a window that has
// not been shown, so the tests for hidden widgets would prove nothing.
void showDialog(QWidget* dialog)
{
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
}

}  // namespace

void TestLocalStore::emptyStore_data()
{
    QTest::addColumn<int>("skinsFlag");
    QTest::addColumn<QString>("title");
    QTest::newRow("projects") << 0 << "Open local copy project";
    QTest::newRow("skins") << 1 << "Open local copy skin";
}

// With nothing to list, the notice takes the place of the table and the buttons that need a
// selection are hidden. Import, loading from the server and Cancel stay usable.
void TestLocalStore::emptyStore()
{
    QFETCH(int, skinsFlag);
    QFETCH(QString, title);
    OpenLocalProjectDialog dialog(skinsFlag);
    QCOMPARE(dialog.windowTitle(), title);
    // Read before the window is shown, since a window system may give it another size.
    QCOMPARE(dialog.size(), QSize(566, 576));
    showDialog(&dialog);
    QVERIFY(part<QLabel>(&dialog, "lbNotFound")->isVisible());
    QCOMPARE(part<QLabel>(&dialog, "lbNotFound")->text(), QStringLiteral("No found saved projetcs"));
    QVERIFY(!part<QTableView>(&dialog, "tableView")->isVisible());
    for (const char* hidden : {"pbSelect", "pbDelete", "pbRename"})
        QVERIFY2(!part<QPushButton>(&dialog, hidden)->isVisible(), hidden);
    for (const char* shown : {"pbCancel", "pbImport", "pbLoadFromServer"})
        QVERIFY2(part<QPushButton>(&dialog, shown)->isVisible(), shown);
    QVERIFY(!part<QLabel>(&dialog, "lbPreview")->isVisible());
    QCOMPARE(part<QLabel>(&dialog, "lbSelectedPath")->text(), QStringLiteral("No selection"));
    QVERIFY(dialog.selectedFilePath().isEmpty());
    QVERIFY(!dialog.isLoadFromServer());
}

// Of the entries laid out here only the visible folders become rows, also "abc", which is no id.
// The hidden folder and the loose file are left out.
void TestLocalStore::listsTheCopies()
{
    writeFile(forms() + QStringLiteral("-1700000000/one.pmfpro"), "{}");
    writeFile(forms() + QStringLiteral("12/server.pmfpro"), "{}");
    writeFile(forms() + QStringLiteral("-3/example.pmfpro"), "{}");
    QVERIFY(QDir().mkpath(forms() + QStringLiteral("abc")));
    QVERIFY(QDir().mkpath(forms() + QStringLiteral(".staging")));
    writeFile(forms() + QStringLiteral("loose.pmfpro"), "{}");
    {
        FileDescriptorNameRefs refs;
        refs.addDescriptor(descriptor(-1700000000, QStringLiteral("Imported")));
        refs.addDescriptor(descriptor(12, QStringLiteral("From server")));
        refs.addDescriptor(descriptor(-3, QStringLiteral("ignored title")));
    }
    OpenLocalProjectDialog dialog(0);
    showDialog(&dialog);
    QTableView* table = part<QTableView>(&dialog, "tableView");
    QVERIFY(table->isVisible());
    QVERIFY(!part<QLabel>(&dialog, "lbNotFound")->isVisible());
    // Column 0 shows the id without its sign, and 0 for a folder that is not named by a number.
    // The rows follow the folder names as text: "-1700000000", "-3", "12", "abc". By number, 0
    // would have come before 12.
    QCOMPARE(column(table, 0), (QStringList{"1700000000", "3", "12", "0"}));
    QCOMPARE(column(table, 1), (QStringList{"Imported", "Example -3", "From server", ""}));
    // The sign is lost in the displayed text, so code that needs the real id has to take it from
    // this role.
    QCOMPARE(table->model()->index(0, 0).data(OpenLocalProjectDialog::kIdRole).toString(),
             QStringLiteral("-1700000000"));
    QCOMPARE(table->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("ID"));
    QCOMPARE(table->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Name"));
    QVERIFY(table->horizontalHeader()->stretchLastSection());
    QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(table->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(table->selectionBehavior(), QAbstractItemView::SelectRows);
}

// The path is available from the click on the row and stays after the dialog closes, which is when
// the caller reads it. The form in the subfolder plays no part in the choice of the project file.
void TestLocalStore::selectAndOpen()
{
    writeFile(forms() + QStringLiteral("-5/project.pmfpro"), "{}");
    writeFile(forms() + QStringLiteral("-5/forms/screen.pmf"), "{}");
    OpenLocalProjectDialog dialog(0);
    showDialog(&dialog);
    clickRow(part<QTableView>(&dialog, "tableView"), 0);
    const QString path = forms() + QStringLiteral("-5/project.pmfpro");
    QCOMPARE(dialog.selectedFilePath(), path);
    QVERIFY(part<QLabel>(&dialog, "lbSelectedPath")->isVisible());
    QCOMPARE(part<QLabel>(&dialog, "lbSelectedPath")->text(), QDir::toNativeSeparators(path));
    for (const char* shown : {"pbSelect", "pbDelete", "pbRename"})
        QVERIFY2(part<QPushButton>(&dialog, shown)->isVisible(), shown);
    QTest::mouseClick(part<QPushButton>(&dialog, "pbSelect"), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isLoadFromServer());
    QCOMPARE(dialog.selectedFilePath(), path);
}

// No project file at all, and two of which neither can be preferred.
void TestLocalStore::copyWithoutOneFileHasNoPath_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::newRow("none") << QStringList{"readme.txt"};
    QTest::newRow("two") << QStringList{"a.pmfpro", "b.pmfpro"};
}

// Select still accepts the dialog, with an empty path. Callers therefore have to check the path as
// well as the result.
void TestLocalStore::copyWithoutOneFileHasNoPath()
{
    QFETCH(QStringList, files);
    for (const QString& file : files)
        writeFile(forms() + QStringLiteral("-5/") + file, "{}");
    OpenLocalProjectDialog dialog(0);
    showDialog(&dialog);
    clickRow(part<QTableView>(&dialog, "tableView"), 0);
    QVERIFY(dialog.selectedFilePath().isEmpty());
    QVERIFY(part<QLabel>(&dialog, "lbSelectedPath")->text().isEmpty());
    QTest::mouseClick(part<QPushButton>(&dialog, "pbSelect"), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(dialog.selectedFilePath().isEmpty());
}

// The ways to close the dialog, each on a dialog of its own because a result belongs to one run. A
// double click on a row acts like Select. Loading from the server also counts as accepted, so a
// caller has to ask isLoadFromServer() before it uses the path. Cancel rejects and leaves that
// flag unset.
void TestLocalStore::closing()
{
    writeFile(skins() + QStringLiteral("7/skin.qrc"), "<RCC/>");
    {
        OpenLocalProjectDialog dialog(1);
        showDialog(&dialog);
        QTableView* table = part<QTableView>(&dialog, "tableView");
        const QRect rect = table->visualRect(table->model()->index(0, 0));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.selectedFilePath(), skins() + QStringLiteral("7/skin.qrc"));
    }
    {
        OpenLocalProjectDialog dialog(1);
        showDialog(&dialog);
        QTest::mouseClick(part<QPushButton>(&dialog, "pbLoadFromServer"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(dialog.isLoadFromServer());
    }
    OpenLocalProjectDialog dialog(1);
    showDialog(&dialog);
    QTest::mouseClick(part<QPushButton>(&dialog, "pbCancel"), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(!dialog.isLoadFromServer());
}

// Skin 1 has a picture and skin 2 has none. Clicking from the first to the second must hide the
// label, or the picture of the wrong skin would stay. The picture is shown in its own size of 120
// by 90.
void TestLocalStore::skinPreview()
{
    writeFile(skins() + QStringLiteral("1/skin.qrc"), "<RCC/>");
    writeFile(skins() + QStringLiteral("2/skin.qrc"), "<RCC/>");
    QImage image(120, 90, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(skins() + QStringLiteral("1/preview.png")));
    writeFile(forms() + QStringLiteral("1/p.pmfpro"), "{}");
    QVERIFY(image.save(forms() + QStringLiteral("1/preview.png")));

    OpenLocalProjectDialog dialog(1);
    showDialog(&dialog);
    QTableView* table = part<QTableView>(&dialog, "tableView");
    QLabel* preview = part<QLabel>(&dialog, "lbPreview");
    clickRow(table, 0);
    QVERIFY(preview->isVisible());
    QCOMPARE(preview->pixmap(Qt::ReturnByValue).size(), QSize(120, 90));
    clickRow(table, 1);
    QVERIFY(!preview->isVisible());

    // Projects never show a preview.
    OpenLocalProjectDialog projects(0);
    showDialog(&projects);
    clickRow(part<QTableView>(&projects, "tableView"), 0);
    QVERIFY(!part<QLabel>(&projects, "lbPreview")->isVisible());
}

// The whole way of a successful import: the file prompt, the name dialog, the folder on disk, the
// entry in the name map and the refreshed list.
void TestLocalStore::importMakesANamedCopy()
{
    const QString source = m_dir->path() + QStringLiteral("/work/myproject");
    writeFile(source + QStringLiteral("/myproject.pmfpro"), "project");
    writeFile(source + QStringLiteral("/.settings"), "hidden");
    writeFile(source + QStringLiteral("/forms/start.pmf"), "start");
    // The file prompt has to start in this folder. The chosen file lies one folder deeper, so the
    // last check can tell whether the import changed the setting.
    UserCacheSettings().setLastUserSelectProjectDir(m_dir->path() + QStringLiteral("/work"));

    OpenLocalProjectDialog dialog(0);
    showDialog(&dialog);
    m_prompt.answerPath(source + QStringLiteral("/myproject.pmfpro"));
    answerNameDialog(QStringLiteral("My project"), true);
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    QTest::mouseClick(part<QPushButton>(&dialog, "pbImport"), Qt::LeftButton);
    const qint64 after = QDateTime::currentSecsSinceEpoch();

    QCOMPARE(m_prompt.requests.size(), 1);
    QCOMPARE(m_prompt.last().kind, PromptRequest::OpenFile);
    QCOMPARE(m_prompt.last().title, QStringLiteral("Open project"));
    QCOMPARE(m_prompt.last().filter, QStringLiteral("Project files(*.pmfpro)"));
    QCOMPARE(m_prompt.last().directory, m_dir->path() + QStringLiteral("/work"));
    QCOMPARE(m_nameDialogs, 1);
    QCOMPARE(m_namePrompt, QStringLiteral("Input name for local copy"));
    QCOMPARE(m_nameSuggestion, QStringLiteral("New"));

    const QStringList copies = copiesIn(forms());
    QCOMPARE(copies.size(), 1);
    const qint64 id = copies.first().toLongLong();
    // The clock is read on both sides of the click, so the id has to lie between the two negated
    // times. With 1700000000 before and 1700000001 after, it is one of -1700000000 and
    // -1700000001.
    QVERIFY(id <= -before && id >= -after);
    const QString copy = forms() + copies.first();
    QCOMPARE(readFile(copy + QStringLiteral("/myproject.pmfpro")), QByteArray("project"));
    QCOMPARE(readFile(copy + QStringLiteral("/.settings")), QByteArray("hidden"));
    QCOMPARE(readFile(copy + QStringLiteral("/forms/start.pmf")), QByteArray("start"));
    QVERIFY(!(QFile::permissions(copy) & (QFileDevice::WriteGroup | QFileDevice::WriteOther)));
    QVERIFY(QFile::permissions(copy) & QFileDevice::ReadOther);
    QCOMPARE(FileDescriptorNameRefs().displayName(id), QStringLiteral("My project"));

    QTableView* table = part<QTableView>(&dialog, "tableView");
    QVERIFY(table->isVisible());
    QVERIFY(!part<QLabel>(&dialog, "lbNotFound")->isVisible());
    // The list shows the id without its sign, hence the negation.
    QCOMPARE(column(table, 0), QStringList{QString::number(-id)});
    QCOMPARE(column(table, 1), QStringList{QStringLiteral("My project")});
    // The chosen folder is not stored back.
    QCOMPARE(UserCacheSettings().lastUserSelectProjectDir(), m_dir->path() + QStringLiteral("/work"));
}

// An empty path is what a cancelled file prompt returns. The flag says whether the name dialog
// opens at all: it does not for a file that is missing.
void TestLocalStore::importStopsSilently_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("nameDialog");
    QTest::newRow("file dialog cancelled") << "" << false;
    QTest::newRow("missing file") << "/missing/x.qrc" << false;
    QTest::newRow("name dialog cancelled") << "skin.qrc" << true;
}

// Giving up is no error. The single recorded request is the file prompt, which proves that no
// warning followed, and neither a copy nor a name map was made.
void TestLocalStore::importStopsSilently()
{
    QFETCH(QString, file);
    QFETCH(bool, nameDialog);
    const QString source = m_dir->path() + QStringLiteral("/work/skin");
    writeFile(source + QStringLiteral("/skin.qrc"), "<RCC/>");
    // The row can hold only the bare file name, since the temporary folder is not known when the
    // data is set up.
    if (file == QLatin1String("skin.qrc"))
        file = source + QStringLiteral("/skin.qrc");
    OpenLocalProjectDialog dialog(1);
    showDialog(&dialog);
    m_prompt.answerPath(file);
    if (nameDialog)
        answerNameDialog(QStringLiteral("ignored"), false);
    QTest::mouseClick(part<QPushButton>(&dialog, "pbImport"), Qt::LeftButton);
    QCOMPARE(m_prompt.requests.size(), 1);
    QCOMPARE(m_prompt.last().title, QStringLiteral("Open skin"));
    QCOMPARE(m_prompt.last().filter, QStringLiteral("Skin files(*.qrc)"));
    QCOMPARE(m_nameDialogs, nameDialog ? 1 : 0);
    QVERIFY(copiesIn(skins()).isEmpty());
    QVERIFY(!QFileInfo::exists(m_dir->path() + QStringLiteral("/store/refs")));
}

void TestLocalStore::importRefusesASourceHoldingTheStore()
{
    // A project file right in the data folder: its folder holds the store.
    writeFile(m_dir->path() + QStringLiteral("/stray.pmfpro"), "{}");
    QVERIFY(QDir().mkpath(forms()));
    OpenLocalProjectDialog dialog(0);
    showDialog(&dialog);
    importThrough(&dialog, m_dir->path() + QStringLiteral("/stray.pmfpro"), QStringLiteral("Loop"));
    // The file prompt and the warning. The name dialog in between is not recorded here.
    QCOMPARE(m_prompt.requests.size(), 2);
    QCOMPARE(m_prompt.last().icon, QMessageBox::Warning);
    QCOMPARE(m_prompt.last().title, QStringLiteral("Warning"));
    QVERIFY2(m_prompt.last().text.startsWith(QStringLiteral("Can't save copy to local disk")),
             qPrintable(m_prompt.last().text));
    QCOMPARE(m_prompt.last().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(copiesIn(forms()).isEmpty());
}

// The files can be copied here, the name cannot be stored. The damaged map keeps its bytes, the
// warning names its path and the list still shows the notice for an empty store.
void TestLocalStore::failedImportLeavesNothing()
{
    // The name map cannot take the new name: the copy is taken out again.
    writeFile(m_dir->path() + QStringLiteral("/store/refs"), "{broken");
    const QString source = m_dir->path() + QStringLiteral("/work/p");
    writeFile(source + QStringLiteral("/p.pmfpro"), "{}");
    OpenLocalProjectDialog dialog(0);
    showDialog(&dialog);
    importThrough(&dialog, source + QStringLiteral("/p.pmfpro"), QStringLiteral("P"));
    QCOMPARE(m_prompt.requests.size(), 2);
    QVERIFY(m_prompt.last().text.startsWith(QStringLiteral("Can't save copy to local disk")));
    QVERIFY(m_prompt.last().text.contains(
        QDir::toNativeSeparators(m_dir->path() + QStringLiteral("/store/refs"))));
    QVERIFY(copiesIn(forms()).isEmpty());
    QCOMPARE(readFile(m_dir->path() + QStringLiteral("/store/refs")), QByteArray("{broken"));
    QVERIFY(part<QLabel>(&dialog, "lbNotFound")->isVisible());
}

void TestLocalStore::unreadableSourceLeavesNothing()
{
    // Root reads files without any permission, so the copy would succeed and the test would say
    // nothing.
    if (::geteuid() == 0)
        QSKIP("Every file is readable for root");
    const QString source = m_dir->path() + QStringLiteral("/work/p");
    // Readable files lie beside the unreadable one, so the copy may already be partly made when it
    // fails. That part has to disappear too.
    writeFile(source + QStringLiteral("/a.txt"), "a");
    writeFile(source + QStringLiteral("/p.pmfpro"), "{}");
    writeFile(source + QStringLiteral("/z.txt"), "z");
    QVERIFY(QFile::setPermissions(source + QStringLiteral("/z.txt"), QFileDevice::Permissions()));
    OpenLocalProjectDialog dialog(0);
    showDialog(&dialog);
    importThrough(&dialog, source + QStringLiteral("/p.pmfpro"), QStringLiteral("P"));
    QCOMPARE(m_prompt.requests.size(), 2);
    QVERIFY(m_prompt.last().text.startsWith(QStringLiteral("Can't save copy to local disk")));
    QVERIFY(copiesIn(forms()).isEmpty());
    QVERIFY(!QFileInfo::exists(m_dir->path() + QStringLiteral("/store/refs")));
}

// Ids come from the clock in seconds, so two quick imports would get the same one. The second has
// to move on to a lower id, for example First as -1700000000 and Second as -1700000001. Both
// sources use the same file name with different content, so that a mix of the two would show.
void TestLocalStore::importsWithinOneSecond()
{
    const QString first = m_dir->path() + QStringLiteral("/work/first");
    const QString second = m_dir->path() + QStringLiteral("/work/second");
    writeFile(first + QStringLiteral("/same.pmfpro"), "first");
    writeFile(second + QStringLiteral("/same.pmfpro"), "second");
    OpenLocalProjectDialog dialog(0);
    showDialog(&dialog);
    importThrough(&dialog, first + QStringLiteral("/same.pmfpro"), QStringLiteral("First"));
    importThrough(&dialog, second + QStringLiteral("/same.pmfpro"), QStringLiteral("Second"));
    QCOMPARE(m_prompt.requests.size(), 2);  // no warning

    QStringList copies = copiesIn(forms());
    QCOMPARE(copies.size(), 2);
    QList<qint64> ids{copies.at(0).toLongLong(), copies.at(1).toLongLong()};
    // Sorted upwards, the later and lower id comes first, whatever order the folders were listed
    // in.
    std::sort(ids.begin(), ids.end());
    const FileDescriptorNameRefs refs;
    // Both copies keep their own files and names; the later one took a lower id.
    QCOMPARE(refs.displayName(ids.at(1)), QStringLiteral("First"));
    QCOMPARE(refs.displayName(ids.at(0)), QStringLiteral("Second"));
    QCOMPARE(readFile(forms() + QString::number(ids.at(1)) + QStringLiteral("/same.pmfpro")),
             QByteArray("first"));
    QCOMPARE(readFile(forms() + QString::number(ids.at(0)) + QStringLiteral("/same.pmfpro")),
             QByteArray("second"));
    QCOMPARE(part<QTableView>(&dialog, "tableView")->model()->rowCount(), 2);
}

// Renaming touches the name map only: the folder keeps its id as its name and its files stay as
// they are. The prompt offers the current name for editing.
void TestLocalStore::rename()
{
    writeFile(forms() + QStringLiteral("-1000/p.pmfpro"), "{}");
    FileDescriptorNameRefs().addDescriptor(descriptor(-1000, QStringLiteral("Old name")));
    OpenLocalProjectDialog dialog(0);
    showDialog(&dialog);
    QTableView* table = part<QTableView>(&dialog, "tableView");
    clickRow(table, 0);
    m_prompt.answerText(QStringLiteral("New name"));
    QTest::mouseClick(part<QPushButton>(&dialog, "pbRename"), Qt::LeftButton);
    QCOMPARE(m_prompt.requests.size(), 1);
    QCOMPARE(m_prompt.last().kind, PromptRequest::Text);
    QCOMPARE(m_prompt.last().title, QStringLiteral("Rename"));
    QCOMPARE(m_prompt.last().text, QStringLiteral("Input new name"));
    QCOMPARE(m_prompt.last().echoMode, QLineEdit::Normal);
    QCOMPARE(m_prompt.last().initialText, QStringLiteral("Old name"));
    QCOMPARE(FileDescriptorNameRefs().displayName(-1000), QStringLiteral("New name"));
    QCOMPARE(column(table, 1), QStringList{QStringLiteral("New name")});
    // The list is filled anew after the change and no row is selected, so the buttons for a
    // selection are hidden again.
    QVERIFY(!part<QPushButton>(&dialog, "pbRename")->isVisible());
    // Only the name changed.
    QCOMPARE(readFile(forms() + QStringLiteral("-1000/p.pmfpro")), QByteArray("{}"));
}

void TestLocalStore::renameCancelledOrWithoutSelection()
{
    writeFile(forms() + QStringLiteral("-1000/p.pmfpro"), "{}");
    FileDescriptorNameRefs().addDescriptor(descriptor(-1000, QStringLiteral("Old name")));
    OpenLocalProjectDialog dialog(0);
    showDialog(&dialog);
    // The button is hidden without a selection and cannot be clicked, so the slot is called by its
    // name.
    QVERIFY(QMetaObject::invokeMethod(&dialog, "on_pbRename_clicked"));
    QCOMPARE(m_prompt.last().title, QStringLiteral("Warning"));
    QCOMPARE(m_prompt.last().text, QStringLiteral("No selected project to rename"));

    clickRow(part<QTableView>(&dialog, "tableView"), 0);
    // The typed text must not be used. A cancelled prompt ends in the same warning as an empty
    // name.
    m_prompt.answerText(QStringLiteral("Typed but cancelled"), false);
    QTest::mouseClick(part<QPushButton>(&dialog, "pbRename"), Qt::LeftButton);
    QCOMPARE(m_prompt.last().kind, PromptRequest::Message);
    QCOMPARE(m_prompt.last().text, QStringLiteral("New name cant be empty"));
    // The warning without a selection, the text prompt and the warning after the cancel.
    QCOMPARE(m_prompt.requests.size(), 3);
    QCOMPARE(FileDescriptorNameRefs().displayName(-1000), QStringLiteral("Old name"));
}

// An example has a fixed name and folder 55 has no entry in the map. Renaming either changes
// nothing, and no map file is made, which matches what unknownIdsLeaveTheFileAlone() shows for
// setTitle().
void TestLocalStore::renameExampleOrUnnamed()
{
    writeFile(forms() + QStringLiteral("-3/example.pmfpro"), "{}");
    writeFile(forms() + QStringLiteral("55/byhand.pmfpro"), "{}");
    OpenLocalProjectDialog dialog(0);
    showDialog(&dialog);
    QTableView* table = part<QTableView>(&dialog, "tableView");
    for (int row = 0; row < 2; ++row) {
        clickRow(table, row);
        m_prompt.answerText(QStringLiteral("Renamed"));
        QTest::mouseClick(part<QPushButton>(&dialog, "pbRename"), Qt::LeftButton);
    }
    QCOMPARE(column(table, 1), (QStringList{"Example -3", ""}));
    QVERIFY(!QFileInfo::exists(m_dir->path() + QStringLiteral("/store/refs")));
}

void TestLocalStore::deleteCopies()
{
    writeFile(forms() + QStringLiteral("-2000/p.pmfpro"), "{}");
    writeFile(forms() + QStringLiteral("-2000/sub/f.pmf"), "{}");
    writeFile(forms() + QStringLiteral("-2100/q.pmfpro"), "{}");
    {
        FileDescriptorNameRefs refs;
        refs.addDescriptor(descriptor(-2000, QStringLiteral("Twenty")));
        refs.addDescriptor(descriptor(-2100, QStringLiteral("Twenty-one")));
    }
    OpenLocalProjectDialog dialog(0);
    showDialog(&dialog);
    QTableView* table = part<QTableView>(&dialog, "tableView");
    // Rows are ordered by folder name as text, so "-2000" stands before "-2100" although it is the
    // larger number.
    clickRow(table, 0);
    m_prompt.answerButton(QMessageBox::No);
    QTest::mouseClick(part<QPushButton>(&dialog, "pbDelete"), Qt::LeftButton);
    QCOMPARE(m_prompt.last().kind, PromptRequest::Message);
    QCOMPARE(m_prompt.last().title, QStringLiteral("Confirm"));
    QCOMPARE(m_prompt.last().text,
             QStringLiteral("Remove selected local copy? This operation not take server projects"));
    QCOMPARE(m_prompt.last().buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(m_prompt.last().defaultButton, QMessageBox::NoButton);
    QVERIFY(QFileInfo::exists(forms() + QStringLiteral("-2000")));

    // No second click on the row is needed: answering No leaves the selection and the button as
    // they were.
    m_prompt.answerButton(QMessageBox::Yes);
    QTest::mouseClick(part<QPushButton>(&dialog, "pbDelete"), Qt::LeftButton);
    QVERIFY(!QFileInfo::exists(forms() + QStringLiteral("-2000")));
    QVERIFY(!FileDescriptorNameRefs().contains(-2000));
    QCOMPARE(column(table, 1), QStringList{QStringLiteral("Twenty-one")});
    QVERIFY(!part<QPushButton>(&dialog, "pbDelete")->isVisible());

    clickRow(table, 0);
    m_prompt.answerButton(QMessageBox::Yes);
    QTest::mouseClick(part<QPushButton>(&dialog, "pbDelete"), Qt::LeftButton);
    QVERIFY(!QFileInfo::exists(forms() + QStringLiteral("-2100")));
    // With the last copy gone the dialog returns to the state that emptyStore() describes.
    QVERIFY(!table->isVisible());
    QVERIFY(part<QLabel>(&dialog, "lbNotFound")->isVisible());
    QVERIFY(!part<QLabel>(&dialog, "lbPreview")->isVisible());
}

// Folder "0" and folder "abc" both count as id 0. Deletion has to go by the folder name kept in
// its own role, otherwise the wrong copy or the title of id 0 would be lost.
void TestLocalStore::deleteOnlyTheSelectedFolder()
{
    writeFile(forms() + QStringLiteral("abc/p.pmfpro"), "{}");
    writeFile(forms() + QStringLiteral("0/q.pmfpro"), "{}");
    FileDescriptorNameRefs().addDescriptor(descriptor(0, QStringLiteral("Zero")));
    OpenLocalProjectDialog dialog(0);
    showDialog(&dialog);
    QTableView* table = part<QTableView>(&dialog, "tableView");
    QCOMPARE(table->model()->index(1, 0).data(OpenLocalProjectDialog::kFolderRole).toString(),
             QStringLiteral("abc"));
    clickRow(table, 1);
    m_prompt.answerButton(QMessageBox::Yes);
    QTest::mouseClick(part<QPushButton>(&dialog, "pbDelete"), Qt::LeftButton);
    QVERIFY(!QFileInfo::exists(forms() + QStringLiteral("abc")));
    QVERIFY(QFileInfo::exists(forms() + QStringLiteral("0/q.pmfpro")));
    QCOMPARE(FileDescriptorNameRefs().displayName(0), QStringLiteral("Zero"));
}

// A copy that is a link to a folder elsewhere is removed as a link. Going through it would delete
// files outside the store.
void TestLocalStore::deleteALinkNotItsTarget()
{
    const QString outside = m_dir->path() + QStringLiteral("/outside");
    writeFile(outside + QStringLiteral("/keep.pmfpro"), "{}");
    QVERIFY(QDir().mkpath(forms()));
    QVERIFY(QFile::link(outside, forms() + QStringLiteral("-4000")));
    OpenLocalProjectDialog dialog(0);
    showDialog(&dialog);
    clickRow(part<QTableView>(&dialog, "tableView"), 0);
    m_prompt.answerButton(QMessageBox::Yes);
    QTest::mouseClick(part<QPushButton>(&dialog, "pbDelete"), Qt::LeftButton);
    QVERIFY(!QFileInfo(forms() + QStringLiteral("-4000")).isSymLink());
    QCOMPARE(readFile(outside + QStringLiteral("/keep.pmfpro")), QByteArray("{}"));
}

// The names are the rows that remain afterwards. Two of them mean that the copy was kept, one that
// it was removed with some files left behind. The first line of each message tells the user which
// of the two happened.
void TestLocalStore::deleteFailureIsTold_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("copy that cannot be moved aside")
        << "file in the way"
        << "Can't remove local copy\nThe local copy {entry} could not be moved aside to {aside}"
        << QStringList{QStringLiteral("Twenty"), QStringLiteral("Twenty-one")};
    QTest::newRow("files that cannot be deleted")
        << "too deep"
        << "The local copy is removed\nSome of its files could not be deleted and stay in {aside}"
        << QStringList{QStringLiteral("Twenty-one")};
}

void TestLocalStore::deleteFailureIsTold()
{
    QFETCH(QString, setup);
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    writeFile(forms() + QStringLiteral("-2000/p.pmfpro"), "{}");
    writeFile(forms() + QStringLiteral("-2100/q.pmfpro"), "{}");
    {
        FileDescriptorNameRefs refs;
        refs.addDescriptor(descriptor(-2000, QStringLiteral("Twenty")));
        refs.addDescriptor(descriptor(-2100, QStringLiteral("Twenty-one")));
    }
    const QString aside = forms() + QStringLiteral(".pelmark-new.-2000");
    if (setup == QLatin1String("file in the way"))
        writeFile(aside, "not the program's");
    else
        QVERIFY(makeTooDeepTree(forms() + QStringLiteral("-2000")));
    text.replace(QStringLiteral("{entry}"), QDir::toNativeSeparators(forms() + QStringLiteral("-2000")));
    text.replace(QStringLiteral("{aside}"), QDir::toNativeSeparators(aside));

    OpenLocalProjectDialog dialog(0);
    showDialog(&dialog);
    QTableView* table = part<QTableView>(&dialog, "tableView");
    clickRow(table, 0);
    m_prompt.answerButton(QMessageBox::Yes);
    // The first answer confirms the removal, the second closes the warning.
    m_prompt.answerButton(QMessageBox::Ok);
    QTest::mouseClick(part<QPushButton>(&dialog, "pbDelete"), Qt::LeftButton);
    QCOMPARE(m_prompt.requests.size(), 2);
    QCOMPARE(m_prompt.last().icon, QMessageBox::Warning);
    QCOMPARE(m_prompt.last().title, QStringLiteral("Warning"));
    QCOMPARE(m_prompt.last().buttons, QMessageBox::Ok);
    // Only the beginning is compared, so that the message may go on with further details.
    QVERIFY2(m_prompt.last().text.startsWith(text), qPrintable(m_prompt.last().text));
    // The list shows what the store holds: a copy that stays keeps its row and name, one
    // that went is gone even though some of its files are left.
    QCOMPARE(column(table, 1), names);
    // The number of expected names stands for the outcome of the row: with two the copy's title
    // and file must still be there, with one both must be gone.
    QCOMPARE(FileDescriptorNameRefs().contains(-2000), names.size() == 2);
    QCOMPARE(QFileInfo::exists(forms() + QStringLiteral("-2000/p.pmfpro")), names.size() == 2);
}

// Supplies main() with an application object, which widgets need before they can be made. The moc
// output is included at the end because the class with Q_OBJECT is defined in a source file and
// has to be known before its generated code.
QTEST_MAIN(TestLocalStore)
#include "tst_localstore.moc"
