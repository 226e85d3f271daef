/*
 * Checks FileSafety against a real file system: file names, atomic writes, permissions, JSON
 * documents, staging names, folder replacement and the clean-up of leftovers. The tests that touch
 * files build their state in a QTemporaryDir, make the call, and then compare bytes, mode bits and
 * the entries left in the folder, so a forgotten staged file fails a test as much as wrong content
 * does. For writes cut off midway, killedWrites has a child process run childOperation and stop at
 * a named step, and the parent then examines what lies on disk. Two kinds of state reach beyond a
 * single object: the process umask, which the Umask guard puts back, and the paths
 * JsonDocumentFile remembers, which its objects share.
 */
#include "filesafety.h"
#include "killedchild.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>

using FileSafety::JsonDocumentFile;

namespace {

// Gives a marker instead of empty bytes when the file cannot be opened, so a missing file never
// passes for an empty one. atomicWriteReplacesWhole relies on this when it expects empty content.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// A failed check in here records the failure but by default returns only from this helper, not
// from the test that called it. The file is closed when the function returns, so the bytes are on
// disk for whatever the caller does next.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

// The mode bits of the path as the file system holds them.
int modeOf(const QString& path)
{
    struct stat info;
    // The -1 equals none of the expected modes, so a missing path shows up as a failed comparison.
    // stat follows links, so a link would report the mode of what it points to.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    // st_mode also carries the file type. The mask drops it and keeps the permission bits with
    // setuid, setgid and sticky: a regular file's 0100644 becomes 0644, which the tests compare
    // with directly.
    return int(info.st_mode & 07777);
}

// Sets the process umask for the life of the object.
class Umask
{
public:
    // umask sets the new mask and returns the old one in the same call, so there is no other way
    // to learn the old value first. The mask belongs to the whole process, so a guard that
    // outlived its block would change the mode of files later tests create.
    explicit Umask(mode_t mask)
        : m_previous(::umask(mask))
    { }
    ~Umask() { ::umask(m_previous); }

private:
    mode_t m_previous;
};

using KilledChild::stagedFilesIn;
using TestFiles::setModified;

// The new content the child writes: bytes enough that half of them is a real step.
QByteArray newContent()
{
    // 262144 equal bytes. The child and the parent each call this function, so killedWrites can
    // compare the result without passing the content between the processes.
    return QByteArray(256 * 1024, 'n');
}

// The child's operations: "write <path>" writes newContent() through writeFileAtomic.
int childOperation(const QStringList& arguments)
{
    // value() gives an empty string for an argument that is not there, so an empty list falls
    // through to 2. The result tells the cases apart: 0 for a finished write, 1 for a write that
    // reported failure, 2 for an unknown operation.
    if (arguments.value(0) == QLatin1String("write"))
        return FileSafety::writeFileAtomic(arguments.value(1), newContent()) ? 0 : 1;
    return 2;
}

}  // namespace

// QtTest runs the private slots in the order they are declared. A slot whose name ends in _data is
// not a test of its own: it fills the table for the slot of the same name, which then runs once
// for each row.
class TestFileSafety : public QObject
{
    Q_OBJECT

private slots:
    void permissionConstants();
    void plainFileNames_data();
    void plainFileNames();
    void resolveInside_data();
    void resolveInside();
    void resolveInsideLinks();
    void atomicWritePermissions_data();
    void atomicWritePermissions();
    void atomicWriteFailures_data();
    void atomicWriteFailures();
    void atomicWriteReplacesWhole();
    void makeFolders_data();
    void makeFolders();
    void makeFolderInTheWay();
    void restrictPermissions();
    void jsonLoad_data();
    void jsonLoad();
    void jsonBrokenFileKept_data();
    void jsonBrokenFileKept();
    void jsonSaveFailure();
    void stagingNames_data();
    void stagingNames();
    void killedWrites_data();
    void killedWrites();
    void atomicWriteFollowsLinks();
    void streamedWrite();
    void commitNew_data();
    void commitNew();
    void folderRecovery_data();
    void folderRecovery();
    void folderReplacement();
    void cleanUpTouchesOnlyOwnOldLeftovers();
    void cleanUpOfTheFolderItself();
};

void TestFileSafety::permissionConstants()
{
    // Qt keeps permissions as one hex digit each for owner, user, group and others, with 4 for
    // read, 2 for write and 1 for execute. 0x6644 is therefore mode 0644 on disk, and 0x7700 is
    // 0700.
    QCOMPARE(int(FileSafety::kFilePermissions), 0x6644);
    QCOMPARE(int(FileSafety::kPrivateFilePermissions), 0x6600);
    QCOMPARE(int(FileSafety::kFolderPermissions), 0x7755);
    QCOMPARE(int(FileSafety::kPrivateFolderPermissions), 0x7700);
}

void TestFileSafety::plainFileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("plain");
    QTest::newRow("simple") << "image.png" << true;
    QTest::newRow("hash and name") << "0a1B_icon.png" << true;
    // Two dots are refused only when they are the whole name. A check that merely searched for
    // ".." would wrongly turn this one down.
    QTest::newRow("dots inside") << "a..b.png" << true;
    QTest::newRow("leading dot") << ".hidden" << true;
    QTest::newRow("spaces and unicode") << QStringLiteral("Кнопка 1.png") << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("dot") << "." << false;
    QTest::newRow("dot dot") << ".." << false;
    QTest::newRow("slash") << "a/b.png" << false;
    QTest::newRow("parent path") << "../../escape.png" << false;
    // Backslash and colon are ordinary characters in a Unix file name, but they separate folders,
    // drives or streams on Windows, so a plain name must not hold them on any platform.
    QTest::newRow("backslash") << "a\\b.png" << false;
    QTest::newRow("absolute") << "/etc/passwd" << false;
    QTest::newRow("drive") << "C:x.png" << false;
    QTest::newRow("stream") << "a.png:stream" << false;
    QTest::newRow("newline") << "a\nb" << false;
    // The NUL is joined in as a QChar because a C string literal converted to QString would end at
    // it, and the row would test just "a".
    QTest::newRow("nul") << QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b")) << false;
    QTest::newRow("delete") << QString(QStringLiteral("a") + QChar(0x7f)) << false;
    // Control characters do not end at 0x7f: U+0085 lies in the second control range, 0x80 to
    // 0x9f, and is refused as well.
    QTest::newRow("C1 control") << QString(QStringLiteral("a") + QChar(0x85)) << false;
}

void TestFileSafety::plainFileNames()
{
    QFETCH(QString, name);
    QFETCH(bool, plain);
    QCOMPARE(FileSafety::isPlainFileName(name), plain);
}

void TestFileSafety::resolveInside_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("inside");
    // The name need not exist yet, since callers also ask for the path of a file they are about to
    // make.
    QTest::newRow("new file") << "new.png" << true;
    QTest::newRow("existing file") << "existing.png" << true;
    QTest::newRow("existing folder") << "sub" << true;
    QTest::newRow("dots inside") << "a..b" << true;
    QTest::newRow("parent") << ".." << false;
    // This file exists and does lie inside the folder, yet it is refused: the function takes one
    // plain name and not a relative path.
    QTest::newRow("path") << "sub/existing.png" << false;
    QTest::newRow("escape") << "../escape.png" << false;
    QTest::newRow("empty") << "" << false;
}

void TestFileSafety::resolveInside()
{
    QFETCH(QString, name);
    QFETCH(bool, inside);
    QTemporaryDir tmp;
    QVERIFY(QDir(tmp.path()).mkdir("sub"));
    writeAll(tmp.path() + "/existing.png", "x");
    writeAll(tmp.path() + "/sub/existing.png", "x");

    // The folder is spelled with a detour through "sub/..", so the result has to come back
    // cleaned: for "new.png" it is the temporary folder followed by "/new.png", with no "sub" in
    // it.
    const QString resolved = FileSafety::resolveInside(tmp.path() + "/sub/..", name);
    if (inside)
        QCOMPARE(resolved, QDir::cleanPath(tmp.path() + "/" + name));
    else
        QVERIFY2(resolved.isEmpty(), qPrintable(resolved));
    // Without a folder the answer is empty too. Otherwise "a.png" would turn into a path relative
    // to the working directory or the root.
    QVERIFY(FileSafety::resolveInside(QString(), "a.png").isEmpty());
}

// Links are judged by where they lead. One to a file outside is refused, and so is a dangling one,
// because a write through it would create the file outside, as atomicWriteFollowsLinks shows for
// links in general. A link that stays inside is accepted, and the result is the path of the link
// itself, not of its target.
void TestFileSafety::resolveInsideLinks()
{
    QTemporaryDir outside;
    QTemporaryDir tmp;
    writeAll(outside.path() + "/secret", "s");
    writeAll(tmp.path() + "/target", "t");
    QVERIFY(QFile::link(outside.path() + "/secret", tmp.path() + "/out"));
    QVERIFY(QFile::link(tmp.path() + "/target", tmp.path() + "/in"));
    QVERIFY(QFile::link(outside.path() + "/none", tmp.path() + "/dangling"));
    QVERIFY(FileSafety::resolveInside(tmp.path(), "out").isEmpty());
    QVERIFY(FileSafety::resolveInside(tmp.path(), "dangling").isEmpty());
    QCOMPARE(FileSafety::resolveInside(tmp.path(), "in"), QDir::cleanPath(tmp.path() + "/in"));
}

void TestFileSafety::atomicWritePermissions_data()
{
    QTest::addColumn<int>("processMask");
    QTest::addColumn<int>("existingMode");  // -1: no file yet
    QTest::addColumn<bool>("privateFile");
    QTest::addColumn<int>("mode");
    // The expected mode is the requested one with bits taken away. A new file loses those in the
    // umask: 0644 under 077 gives 0600. A replaced file keeps only bits the old file had as well:
    // 0755 with 0644 gives 0644, and 0600 with 0644 stays 0600. The replacement rows run with
    // umask 0, so the mask plays no part in their results.
    QTest::newRow("new, open umask") << 0 << -1 << false << 0644;
    QTest::newRow("new, usual umask") << 022 << -1 << false << 0644;
    QTest::newRow("new, strict umask") << 077 << -1 << false << 0600;
    QTest::newRow("new private, open umask") << 0 << -1 << true << 0600;
    QTest::newRow("replaced, writable by all") << 0 << 0666 << false << 0644;
    QTest::newRow("replaced, executable") << 0 << 0755 << false << 0644;
    QTest::newRow("replaced, private kept") << 0 << 0600 << false << 0600;
    QTest::newRow("replaced private, group readable") << 0 << 0640 << true << 0600;
}

void TestFileSafety::atomicWritePermissions()
{
    QFETCH(int, processMask);
    QFETCH(int, existingMode);
    QFETCH(bool, privateFile);
    QFETCH(int, mode);
    QTemporaryDir tmp;
    const QString path = tmp.path() + "/file.json";
    // The mode is set with chmod after the write, because a file being created has its mode cut by
    // the umask of whoever runs the test, while chmod sets exactly the bits given.
    if (existingMode >= 0) {
        writeAll(path, "old");
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(existingMode)), 0);
    }
    {
        // The block limits the mask to the one call under test. The braces around the value keep
        // this a variable definition and not a function declaration.
        Umask mask{mode_t(processMask)};
        // The text starts out non-empty so that the later check proves a successful write clears
        // it, and not merely that nothing was written to it.
        QString error = "stale";
        QVERIFY(FileSafety::writeFileAtomic(path, "new", &error,
                                            privateFile ? FileSafety::kPrivateFilePermissions
                                                        : FileSafety::kFilePermissions));
        QVERIFY(error.isEmpty());
    }
    QCOMPARE(readAll(path), QByteArray("new"));
    QCOMPARE(modeOf(path), mode);
}

void TestFileSafety::atomicWriteFailures_data()
{
    QTest::addColumn<QString>("relative");  // below the temporary folder; "" for no path
    QTest::newRow("missing folder") << "missing/file.json";
    QTest::newRow("a file as the folder") << "plain/file.json";
    QTest::newRow("a folder at the path") << "folder";
    QTest::newRow("no path") << "";
}

void TestFileSafety::atomicWriteFailures()
{
    QFETCH(QString, relative);
    QTemporaryDir tmp;
    // Every row gets the same two entries, one file and one folder, so the final listing can be
    // the same for all. It also shows that the "missing" folder is not created on the way to the
    // failure.
    writeAll(tmp.path() + "/plain", "keep");
    QVERIFY(QDir(tmp.path()).mkdir("folder"));
    // The row without a path must pass a null string. Joining it like the others would give the
    // temporary folder with a slash after it, which is a different case.
    const QString path = relative.isEmpty() ? QString() : tmp.path() + "/" + relative;

    QString error;
    QVERIFY(!FileSafety::writeFileAtomic(path, "data", &error));
    QVERIFY(!error.isEmpty());
    if (!path.isEmpty())
        QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
    QCOMPARE(readAll(tmp.path() + "/plain"), QByteArray("keep"));
    QVERIFY(QFileInfo(tmp.path() + "/folder").isDir());
    // No temporary file is left behind.
    QCOMPARE(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             (QStringList{"folder", "plain"}));
}

void TestFileSafety::atomicWriteReplacesWhole()
{
    QTemporaryDir tmp;
    const QString path = tmp.path() + "/file";
    // The old content is much longer than the new, so a write that went into the existing file
    // without cutting it would leave some of the 4096 bytes behind "short".
    writeAll(path, QByteArray(4096, 'o'));
    QVERIFY(FileSafety::writeFileAtomic(path, "short"));
    QCOMPARE(readAll(path), QByteArray("short"));
    // Empty data is a valid write and leaves an existing file of zero bytes. It is not taken as a
    // request to do nothing or to remove the file.
    QVERIFY(FileSafety::writeFileAtomic(path, QByteArray()));
    QCOMPARE(readAll(path), QByteArray());
}

void TestFileSafety::makeFolders_data()
{
    QTest::addColumn<bool>("privateFolder");
    QTest::addColumn<int>("mode");
    QTest::newRow("shared") << false << 0755;
    QTest::newRow("private") << true << 0700;
}

void TestFileSafety::makeFolders()
{
    QFETCH(bool, privateFolder);
    QFETCH(int, mode);
    QTemporaryDir tmp;
    const QString path = tmp.path() + "/a/b/c";
    const int above = modeOf(tmp.path());
    {
        // With no umask the modes seen afterwards come from makeFolder alone. Under the usual 022
        // a folder requested with 0777 would also end up as 0755 and hide the difference.
        Umask mask{0};
        QString error = "stale";
        QVERIFY(FileSafety::makeFolder(path, privateFolder, &error));
        QVERIFY(error.isEmpty());
    }
    // Every folder made gets the permissions, not only the last one.
    for (const QString& folder : {tmp.path() + "/a", tmp.path() + "/a/b", path})
        QCOMPARE(modeOf(folder), mode);
    // The existing folder above them is left alone.
    QCOMPARE(modeOf(tmp.path()), above);

    // An existing folder is left as it is.
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0750), 0);
    // The flag is flipped to ask for the other set of permissions. Since 0750 is neither 0755 nor
    // 0700, a change towards either would be noticed.
    QVERIFY(FileSafety::makeFolder(path, !privateFolder));
    QCOMPARE(modeOf(path), 0750);
}

void TestFileSafety::makeFolderInTheWay()
{
    QTemporaryDir tmp;
    writeAll(tmp.path() + "/file", "x");
    // The file blocks both paths: the first is the file itself, the second would need it as a
    // parent folder. Each message must name the path that was asked for, not the one that got in
    // the way.
    for (const QString& path : {tmp.path() + "/file", tmp.path() + "/file/below"}) {
        QString error;
        QVERIFY(!FileSafety::makeFolder(path, false, &error));
        QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
    }
    QString error;
    QVERIFY(!FileSafety::makeFolder(QString(), false, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(readAll(tmp.path() + "/file"), QByteArray("x"));
}

void TestFileSafety::restrictPermissions()
{
    QTemporaryDir tmp;
    const QString file = tmp.path() + "/file";
    const QString folder = tmp.path() + "/folder";
    writeAll(file, "x");
    QVERIFY(QDir(tmp.path()).mkdir("folder"));
    QCOMPARE(::chmod(QFile::encodeName(file).constData(), 0666), 0);
    QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
    // Tightening keeps the bits that are both present and allowed: 0666 with 0644 leaves 0644, and
    // 0777 with 0755 leaves 0755. The 0400 case below has nothing to lose, so it stays without
    // write permission for the owner.
    QVERIFY(FileSafety::secureFilePermissions(file));
    QVERIFY(FileSafety::secureFolderPermissions(folder));
    QCOMPARE(modeOf(file), 0644);
    QCOMPARE(modeOf(folder), 0755);
    // Bits are taken away, never added.
    QCOMPARE(::chmod(QFile::encodeName(file).constData(), 0400), 0);
    QVERIFY(FileSafety::secureFilePermissions(file));
    QCOMPARE(modeOf(file), 0400);
    // A path that does not exist is reported as a failure, so a caller cannot believe it tightened
    // something that was not there.
    QVERIFY(!FileSafety::restrictPermissions(tmp.path() + "/missing", FileSafety::kFilePermissions));
}

void TestFileSafety::jsonLoad_data()
{
    QTest::addColumn<QByteArray>("content");  // "<none>": no file; "<folder>": a folder
    QTest::addColumn<bool>("cutAtNul");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("key");  // a key the object holds when Ok
    using R = JsonDocumentFile::Result;
    // A byte that is not valid UTF-8 does not make the document broken. It is decoded to the
    // replacement character U+FFFD, which is why the expected key differs from the bytes in the
    // file.
    QTest::newRow("object") << QByteArray("{\"a\": 1}") << false << int(R::Ok) << "a";
    QTest::newRow("stray byte") << QByteArray("{\"a\xff\": 1}") << false << int(R::Ok)
                                << QStringLiteral("a\ufffd");
    QTest::newRow("byte order mark") << QByteArray("\xef\xbb\xbf{\"a\": 1}") << false << int(R::Ok) << "a";
    // The length is given because the literal holds a NUL that would otherwise end it: 8 bytes of
    // object, the NUL and 4 bytes of junk make 13.
    QTest::newRow("cut at nul") << QByteArray("{\"a\": 1}\0junk", 13) << true << int(R::Ok) << "a";
    // Decoding ends the text at a NUL byte either way; only the emptiness check differs.
    QTest::newRow("nul not cut") << QByteArray("{\"a\": 1}\0junk", 13) << false << int(R::Ok) << "a";
    QTest::newRow("only nul, not cut") << QByteArray("\0{", 2) << false << int(R::Broken) << "";
    QTest::newRow("missing") << QByteArray("<none>") << false << int(R::Missing) << "";
    QTest::newRow("empty") << QByteArray("") << false << int(R::Empty) << "";
    QTest::newRow("white space") << QByteArray(" \n\t ") << false << int(R::Empty) << "";
    // A file that is not empty but holds nothing before its first NUL did not parse: it is
    // kept, not taken for an empty one that the next save may replace.
    QTest::newRow("only nul") << QByteArray("\0{", 2) << true << int(R::Broken) << "";
    QTest::newRow("nul, then an object") << QByteArray("\0{\"a\": 1}", 9) << true << int(R::Broken) << "";
    QTest::newRow("white space, nul, then an object")
        << QByteArray(" \n\0{\"a\": 1}", 11) << true << int(R::Broken) << "";
    QTest::newRow("a single nul") << QByteArray("\0", 1) << true << int(R::Broken) << "";
    // With no NUL in the file there is nothing to cut, so blank content counts as Empty under this
    // option as well. Together with the rows above this gives the rule: Empty means that the whole
    // file is blank, not just the part before a NUL.
    QTest::newRow("white space, cut") << QByteArray(" \n\t ") << true << int(R::Empty) << "";
    QTest::newRow("bad json") << QByteArray("{\"a\": [") << false << int(R::Broken) << "";
    QTest::newRow("array") << QByteArray("[1, 2]") << false << int(R::Broken) << "";
    QTest::newRow("scalar") << QByteArray("42") << false << int(R::Broken) << "";
    // A folder stands in for an unreadable file because opening it as a file fails for every user,
    // while a file without read permission can still be read by root.
    QTest::newRow("unreadable") << QByteArray("<folder>") << false << int(R::Unreadable) << "";
}

void TestFileSafety::jsonLoad()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, cutAtNul);
    QFETCH(int, result);
    QFETCH(QString, key);
    QTemporaryDir tmp;
    const QString path = tmp.path() + "/doc";
    if (content == "<folder>")
        QVERIFY(QDir(tmp.path()).mkdir("doc"));
    else if (content != "<none>")
        writeAll(path, content);

    JsonDocumentFile file(path);
    // The object starts with a key of its own, so the last check proves that load empties it
    // whenever the result is not Ok, and a caller never goes on with old values.
    QJsonObject object{{"stale", 1}};
    const auto options = cutAtNul ? JsonDocumentFile::CutAtNul : JsonDocumentFile::NoReadOptions;
    QCOMPARE(int(file.load(&object, options)), result);
    const bool failed = result == int(JsonDocumentFile::Result::Broken)
        || result == int(JsonDocumentFile::Result::Unreadable);
    // Only Broken and Unreadable put the path on record, since only then is there content a save
    // could destroy. Missing and Empty leave nothing worth keeping, so the next save may go ahead.
    QCOMPARE(file.isRemembered(), failed);
    QCOMPARE(file.mustKeep(), failed);
    if (failed) {
        QVERIFY2(file.errorString().contains(QDir::toNativeSeparators(path)), qPrintable(file.errorString()));
        QVERIFY(!file.errorDetail().isEmpty());
    } else {
        QVERIFY(file.errorString().isEmpty());
    }
    if (result == int(JsonDocumentFile::Result::Ok))
        QVERIFY(object.contains(key));
    else
        QVERIFY(object.isEmpty());

    // The static read remembers nothing.
    JsonDocumentFile::forget(path);
    // The forget just before is needed because the load above has already recorded the path in the
    // failing rows. The object pointer may be null when only the result matters.
    JsonDocumentFile::read(path, nullptr, options);
    QVERIFY(!JsonDocumentFile::isRemembered(path));
}

void TestFileSafety::jsonBrokenFileKept_data()
{
    QTest::addColumn<bool>("unreadable");
    QTest::newRow("broken") << false;
    QTest::newRow("unreadable") << true;
}

void TestFileSafety::jsonBrokenFileKept()
{
    QFETCH(bool, unreadable);
    QTemporaryDir tmp;
    const QString path = tmp.path() + "/doc";
    // The inner folder is there to be looked for after the refused save: if it still exists, the
    // thing at the path was not replaced or emptied.
    if (unreadable)
        QVERIFY(QDir(tmp.path()).mkpath("doc/inner"));
    else
        writeAll(path, "{\"a\": ");

    // Two objects play two parts of a program: one loads and fails, the other never loads and only
    // wants to save. The record is kept by path and not by object, so the failure of the first
    // binds the second.
    JsonDocumentFile loader(path);
    QVERIFY(loader.load(nullptr) != JsonDocumentFile::Result::Ok);

    // Any other file object of the same path holds back too, also under another spelling.
    JsonDocumentFile writer(tmp.path() + "/./doc");
    QVERIFY(writer.mustKeep());
    QVERIFY(!writer.save(QJsonDocument(QJsonObject{{"b", 2}})));
    QVERIFY2(writer.errorString().contains(QDir::toNativeSeparators(tmp.path() + "/./doc")),
             qPrintable(writer.errorString()));
    if (unreadable)
        QVERIFY(QFileInfo(path + "/inner").isDir());
    else
        QCOMPARE(readAll(path), QByteArray("{\"a\": "));

    // Once the file is moved away, saving works and the path is forgotten.
    QVERIFY(QFile::rename(path, path + ".broken"));
    // Being remembered and having to be kept are separate: the record outlives the move, but with
    // nothing left at the path there is nothing to protect. It is the successful save that drops
    // the record, which is then seen through the other object.
    QVERIFY(writer.isRemembered());
    QVERIFY(!writer.mustKeep());
    QVERIFY(writer.save(QJsonDocument(QJsonObject{{"b", 2}})));
    QVERIFY(writer.errorString().isEmpty());
    QVERIFY(!loader.isRemembered());
    QJsonObject object;
    QCOMPARE(loader.load(&object), JsonDocumentFile::Result::Ok);
    QCOMPARE(object.value("b").toInt(), 2);
}

void TestFileSafety::jsonSaveFailure()
{
    QTemporaryDir tmp;
    const QString path = tmp.path() + "/missing/doc";
    // This path was never loaded, so nothing holds the save back and the failure comes from the
    // write itself. The missing parent folder is not created.
    JsonDocumentFile file(path);
    QVERIFY(!file.save(QByteArray("{}")));
    QVERIFY2(file.errorString().contains(QDir::toNativeSeparators(path)), qPrintable(file.errorString()));
    QVERIFY(!QFileInfo::exists(path));
}

void TestFileSafety::stagingNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");  // -1: not a staging name of the program
    QTest::addColumn<QString>("target");
    const int file = int(FileSafety::StagingKind::File);
    const int fresh = int(FileSafety::StagingKind::NewFolder);
    const int old = int(FileSafety::StagingKind::OldFolder);
    // A staged file's name is the prefix, the target's name, a dot and six letters or digits, so
    // this one belongs to "f1.png". The six are taken from the end, as the target may hold dots of
    // its own, like "a..b.c" in the next row.
    QTest::newRow("staged file") << ".pelmark-tmp.f1.png.Ab3dE9" << file << "f1.png";
    QTest::newRow("staged file, dotted name") << ".pelmark-tmp.a..b.c.zzzzzz" << file << "a..b.c";
    QTest::newRow("new folder") << ".pelmark-new.5" << fresh << "5";
    QTest::newRow("old folder") << ".pelmark-old.project" << old << "project";
    // Names like this and the next come from other ways of saving. Without the program's prefix
    // they are not its own, and a clean-up that claimed them could delete somebody else's file.
    QTest::newRow("temporary name of a plain save") << "f1.png.Ab3dE9" << -1 << "";
    QTest::newRow("hidden name with six letters") << ".f1.png.Ab3dE9" << -1 << "";
    QTest::newRow("user's backup") << "notes.backup" << -1 << "";
    QTest::newRow("five letters") << ".pelmark-tmp.f1.png.Ab3dE" << -1 << "";
    QTest::newRow("not a letter") << ".pelmark-tmp.f1.png.Ab3d_9" << -1 << "";
    QTest::newRow("no dot before the letters") << ".pelmark-tmp.f1.pngAb3dE9" << -1 << "";
    QTest::newRow("staged file without a name") << ".pelmark-tmp..Ab3dE9" << -1 << "";
    // The six characters are there but no target name stands before them, so there is nothing the
    // file could be staged for.
    QTest::newRow("staged file, letters only") << ".pelmark-tmp.Ab3dE9" << -1 << "";
    QTest::newRow("folder without a name") << ".pelmark-new." << -1 << "";
    // What follows the prefix here is a single dot, which means the folder itself and can be no
    // target.
    QTest::newRow("folder named dot dot") << ".pelmark-old.." << -1 << "";
    QTest::newRow("other kind") << ".pelmark-bak.x" << -1 << "";
    QTest::newRow("prefix without its dot") << "pelmark-new.x" << -1 << "";
}

void TestFileSafety::stagingNames()
{
    QFETCH(QString, name);
    QFETCH(int, kind);
    QFETCH(QString, target);
    FileSafety::StagingKind parsedKind;
    QString parsedTarget;
    QCOMPARE(FileSafety::parseStagingName(name, &parsedKind, &parsedTarget), kind >= 0);
    // The parse failed as expected, so parsedKind may never have been set and must not be read.
    if (kind < 0)
        return;
    QCOMPARE(int(parsedKind), kind);
    QCOMPARE(parsedTarget, target);
    // The name the program makes for the target is the same kind of name.
    QString remade = FileSafety::stagingName(parsedKind, target);
    // The name for a staged file ends in a pattern of six X, which is filled in when the file is
    // made. The replacement covers the ends of the accepted ranges: Z and z, 0 and 9, a and A.
    // Folder names have no such pattern and are parsed as they are.
    remade.replace(QStringLiteral("XXXXXX"), QStringLiteral("Zz09aA"));
    QVERIFY(FileSafety::parseStagingName(remade, &parsedKind, &parsedTarget));
    QCOMPARE(parsedTarget, target);
}

void TestFileSafety::killedWrites_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<bool>("replaces");  // a file lies at the path before
    QTest::addColumn<bool>("newContentThere");
    // Four steps with and without an existing file make eight rows. Only the kill after the rename
    // finds the new content, because the rename is the one moment at which the target changes.
    for (const bool replaces : {true, false}) {
        const char* over = replaces ? "over a file" : "new file";
        QTest::addRow("created, %s", over) << "FileCreated" << replaces << false;
        QTest::addRow("half written, %s", over) << "FileHalfWritten" << replaces << false;
        QTest::addRow("synced, %s", over) << "FileSynced" << replaces << false;
        QTest::addRow("renamed, %s", over) << "FileRenamed" << replaces << true;
    }
}

void TestFileSafety::killedWrites()
{
    QFETCH(QString, step);
    QFETCH(bool, replaces);
    QFETCH(bool, newContentThere);
    QTemporaryDir tmp;
    const QString folder = QDir::cleanPath(tmp.path());
    const QString path = folder + "/form.pmf";
    if (replaces)
        writeAll(path, "old content");

    const KilledChild::Outcome outcome = KilledChild::run({"write", path}, step);
    // If the child was not killed, it ran to its end or never reached the step, and the checks
    // below would say nothing about an interrupted write.
    QVERIFY2(outcome.killed, outcome.standardError.constData());
    // The file holds the old or the new content, whole.
    if (newContentThere)
        QCOMPARE(readAll(path), newContent());
    else if (replaces)
        QCOMPARE(readAll(path), QByteArray("old content"));
    else
        QVERIFY(!QFileInfo::exists(path));
    const QStringList staged = stagedFilesIn(folder);
    // Before the rename the new bytes lie in a staged file beside the target, so a kill leaves
    // exactly one. After it that same file has become the target and none is left.
    QCOMPARE(staged.size(), newContentThere ? 0 : 1);

    // The next start removes the staged file the kill left, and nothing else.
    KilledChild::checkNextStartRemoves(
        folder, staged, (replaces || newContentThere) ? QStringList{"form.pmf"} : QStringList());
}

void TestFileSafety::atomicWriteFollowsLinks()
{
    QTemporaryDir tmp;
    const QString target = tmp.path() + "/real.json";
    const QString link = tmp.path() + "/link.json";
    writeAll(target, "old");
    QVERIFY(QFile::link(target, link));
    // The write has to go to the file behind the link. A rename onto the link's own name would
    // turn the link into a plain file and leave real.json with the old content.
    QVERIFY(FileSafety::writeFileAtomic(link, "new"));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(readAll(target), QByteArray("new"));
    // A link to a file that does not exist yet makes it.
    const QString dangling = tmp.path() + "/dangling.json";
    QVERIFY(QFile::link(tmp.path() + "/later.json", dangling));
    QVERIFY(FileSafety::writeFileAtomic(dangling, "later"));
    QCOMPARE(readAll(tmp.path() + "/later.json"), QByteArray("later"));
    QVERIFY(stagedFilesIn(tmp.path()).isEmpty());
}

// The streamed form: the staged file is a device the writer seeks in, as an archive
// writer goes back to finish its headers; the target changes only at the commit.
void TestFileSafety::streamedWrite()
{
    QTemporaryDir tmp;
    const QString folder = QDir::cleanPath(tmp.path());
    const QString path = folder + "/send.zip";
    writeAll(path, "old");
    // The old file is made private so that the check after the commit can show the streamed form
    // also keeps a replaced file from becoming readable by others: the mode stays 0600.
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    {
        FileSafety::StagedFile staged(path);
        QIODevice* device = staged.open();
        QVERIFY2(device, qPrintable(staged.errorString()));
        // The staged file appears as soon as the device is opened, and in the target's own folder.
        // That keeps both on one file system, which a rename needs to be atomic.
        QCOMPARE(stagedFilesIn(folder), QStringList{staged.stagedPath()});
        QCOMPARE(device->write("hello "), qint64(6));
        QCOMPARE(device->write("world"), qint64(5));
        // Going back to the start and writing "J" replaces one byte and moves nothing. The seek to
        // the end then puts "!" after the 11 bytes already there, which gives the 12 bytes "Jello
        // world!".
        QVERIFY(device->seek(0));
        QCOMPARE(device->write("J"), qint64(1));
        QVERIFY(device->seek(device->size()));
        QCOMPARE(device->write("!"), qint64(1));
        QCOMPARE(readAll(path), QByteArray("old"));
        QVERIFY2(staged.commit(), qPrintable(staged.errorString()));
    }
    QCOMPARE(readAll(path), QByteArray("Jello world!"));
    QCOMPARE(modeOf(path), 0600);
    QCOMPARE(stagedFilesIn(folder), QStringList());
    // Not committed: the target stays, the staged file goes with the object.
    {
        // The block ends the object's life without a commit. Its destructor has to remove the
        // staged file, so a caller can return early on an error without cleaning up.
        FileSafety::StagedFile staged(path);
        QIODevice* device = staged.open();
        QVERIFY(device);
        QCOMPARE(device->write("abandoned"), qint64(9));
    }
    QCOMPARE(readAll(path), QByteArray("Jello world!"));
    QCOMPARE(stagedFilesIn(folder), QStringList());
    // A target that is a folder gives no device and leaves nothing.
    FileSafety::StagedFile onFolder(folder);
    // The refusal comes from open, before any data is produced, and not at the commit. failedStep
    // tells the caller which stage it was.
    QVERIFY(!onFolder.open());
    QCOMPARE(onFolder.failedStep(), FileSafety::WriteStep::Open);
    QVERIFY(!onFolder.reason().isEmpty());
}

// The staged file takes the name only when nothing lies there: never over a file that
// another process put there meanwhile.
void TestFileSafety::commitNew_data()
{
    QTest::addColumn<QString>("before");  // "none" or "file"
    QTest::addColumn<bool>("committed");
    QTest::newRow("nothing at the name") << "none" << true;
    QTest::newRow("a file at the name") << "file" << false;
}

void TestFileSafety::commitNew()
{
    QFETCH(QString, before);
    QFETCH(bool, committed);
    QTemporaryDir tmp;
    const QString folder = QDir::cleanPath(tmp.path());
    const QString path = folder + "/userdata.key";
    FileSafety::StagedFile staged(path, FileSafety::kPrivateFilePermissions);
    // The content is staged first and the other file put in place only afterwards, so a check made
    // before writing could not have seen it. Only commitNew itself can notice that the name is
    // taken.
    QVERIFY(staged.write("fresh key"));
    if (before == "file")
        writeAll(path, "made meanwhile");
    QCOMPARE(staged.commitNew(), committed);
    QCOMPARE(readAll(path), committed ? QByteArray("fresh key") : QByteArray("made meanwhile"));
    QCOMPARE(staged.failedStep(), committed ? FileSafety::WriteStep::None : FileSafety::WriteStep::Commit);
    QCOMPARE(staged.errorString().isEmpty(), committed);
    if (committed)
        QCOMPARE(modeOf(path), 0600);
    // The staged file is gone in both cases while the object is still alive: after success it has
    // become the target, after a refusal commitNew itself has dropped it.
    QCOMPARE(stagedFilesIn(folder), QStringList());
}

void TestFileSafety::folderRecovery_data()
{
    // What lies at the target, at its staging name and at its holder name ("" for
    // nothing), and what the target holds after the recovery.
    QTest::addColumn<QString>("atTarget");
    QTest::addColumn<QString>("atStaging");
    QTest::addColumn<QString>("atHolder");
    QTest::addColumn<QString>("after");
    // The rows follow one rule. A folder at the target stays as it is, whichever version it holds;
    // if there is none, the one at the holder name goes back. The staging folder is dropped in
    // every case, because nothing tells whether it was filled completely.
    QTest::newRow("cut before the old one moved aside") << "old"
                                                        << "new"
                                                        << ""
                                                        << "old";
    QTest::newRow("cut between the two renames") << ""
                                                 << "new"
                                                 << "old"
                                                 << "old";
    // The new folder had already reached its place, so it counts as finished and the rest of the
    // old one is removed instead of being put back.
    QTest::newRow("cut while the old one was removed") << "new"
                                                       << ""
                                                       << "old"
                                                       << "new";
    // No old folder exists to fall back on. The staged one is still not promoted, so the target
    // stays absent and has to be unpacked again.
    QTest::newRow("first unpack cut before its place") << ""
                                                       << "new"
                                                       << ""
                                                       << "";
    QTest::newRow("old one aside, new one gone") << ""
                                                 << ""
                                                 << "old"
                                                 << "old";
    QTest::newRow("no replacement") << "old"
                                    << ""
                                    << ""
                                    << "old";
}

void TestFileSafety::folderRecovery()
{
    QFETCH(QString, atTarget);
    QFETCH(QString, atStaging);
    QFETCH(QString, atHolder);
    QFETCH(QString, after);
    QTemporaryDir tmp;
    const QString parent = QDir::cleanPath(tmp.path());
    const QString target = parent + "/7";
    // Empty content means that nothing lies at that name, so a row can leave out any of the three
    // folders. The file sits one level down to make the removal work through a sub-folder.
    const auto make = [](const QString& folder, const QString& content) {
        if (content.isEmpty())
            return;
        QVERIFY(QDir().mkpath(folder + "/sub"));
        writeAll(folder + "/sub/content", content.toUtf8());
        // Read-only folders do not stop their removal.
        QVERIFY(QFile::setPermissions(folder + "/sub", QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    };
    make(target, atTarget);
    make(parent + "/.pelmark-new.7", atStaging);
    make(parent + "/.pelmark-old.7", atHolder);
    // This name begins with the staging name of target 7 but belongs to target 70. A recovery that
    // matched by prefix would delete it.
    writeAll(parent + "/.pelmark-new.70", "another target's");

    QString error = "stale";
    QVERIFY2(FileSafety::recoverFolderReplacement(target, &error), qPrintable(error));
    QVERIFY(error.isEmpty());
    QStringList expected{".pelmark-new.70"};
    if (!after.isEmpty()) {
        expected << "7";
        QCOMPARE(readAll(target + "/sub/content"), after.toUtf8());
    }
    // The names at stake begin with a dot, so the listing must ask for hidden entries. Without
    // that flag a staging or holder folder left behind would go unnoticed.
    QCOMPARE(QDir(parent).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), expected);
}

void TestFileSafety::folderReplacement()
{
    QTemporaryDir tmp;
    const QString parent = QDir::cleanPath(tmp.path());
    const QString target = parent + "/skin";
    // The old folder holds a sub-folder without write permission, whose entries cannot simply be
    // deleted. The commit has to deal with that, or the old content would stay behind at the
    // holder name.
    QVERIFY(QDir().mkpath(target + "/locked"));
    writeAll(target + "/locked/old", "old");
    QVERIFY(QFile::setPermissions(target + "/locked", QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    {
        FileSafety::FolderReplacement replacement(target);
        QVERIFY2(replacement.prepare(), qPrintable(replacement.errorString()));
        // The order of use is prepare, fill the folder at stagingPath, then commit. The staging
        // folder lies next to the target, so taking its place is a rename and not a copy.
        QCOMPARE(replacement.stagingPath(), parent + "/.pelmark-new.skin");
        writeAll(replacement.stagingPath() + "/new", "new");
        QVERIFY2(replacement.commit(), qPrintable(replacement.errorString()));
        // The old folder was moved aside during the commit and has been removed as well, so no
        // work is left for a later clean-up.
        QVERIFY(!replacement.holderLeft());
    }
    QCOMPARE(TestFiles::treeOf(parent), (QStringList{"skin", "skin/new"}));
    QCOMPARE(modeOf(target), 0755);
    // A replacement that is not committed leaves the target and nothing beside it.
    {
        FileSafety::FolderReplacement replacement(target);
        QVERIFY(replacement.prepare());
        writeAll(replacement.stagingPath() + "/newer", "newer");
    }
    QCOMPARE(TestFiles::treeOf(parent), (QStringList{"skin", "skin/new"}));
    // A file in the target's place is not replaced.
    writeAll(parent + "/file", "file");
    // The target lies below a plain file, so prepare has no folder in which to make its staging
    // folder and fails before the caller has written anything.
    FileSafety::FolderReplacement blocked(parent + "/file/inside");
    QVERIFY(!blocked.prepare());
    QVERIFY(!blocked.errorString().isEmpty());
}

void TestFileSafety::cleanUpTouchesOnlyOwnOldLeftovers()
{
    QTemporaryDir tmp;
    QTemporaryDir outside;
    const QString root = QDir::cleanPath(tmp.path());
    const QDateTime start = QDateTime::currentDateTime();
    // A minute on either side of the start is far more than the resolution of file times, so no
    // entry is old or new by accident.
    const QDateTime earlier = start.addSecs(-60);
    // The time is set last, because writing the file would set it to the present again. The full
    // path is returned so that the lists below can be compared with what the clean-up reports.
    const auto make = [&](const QString& relative, const QDateTime& when) {
        const QString path = root + "/" + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        writeAll(path, "x");
        setModified(path, when);
        return path;
    };
    // The program's own leftovers from before the start, at several depths.
    const QStringList own{make(".pelmark-tmp.settings.ini.Ab3dE9", earlier),
                          make("store/forms/.pelmark-tmp.projectFile.pmfpro.q1W2e3", earlier),
                          make("store/forms/5/provider_forms/.pelmark-tmp.provider5_1.pmf.ZZZZZZ", earlier)};
    // A replacement cut off between its renames: the old folder goes back.
    make("store/skins/.pelmark-old.9/skin.qrc", earlier);
    make("store/skins/.pelmark-new.9/skin.qrc", earlier);
    // Creating a file in a folder changes the folder's own time as well. It is therefore set back
    // only after the content is in place, otherwise the folder would look like work of this run.
    setModified(root + "/store/skins/.pelmark-old.9", earlier);
    setModified(root + "/store/skins/.pelmark-new.9", earlier);
    // Kept: written after the start (a write of this run), names of others, a folder and a
    // link with a staging file name, and what lies behind a link.
    const QStringList kept{make(".pelmark-tmp.fresh.json.Ab3dE9", start.addSecs(60)),
                           make("store/forms/f1.png.Ab3dE9", earlier),
                           make("store/forms/.f1.png.Ab3dE9", earlier),
                           make("notes.backup", earlier),
                           make("store/.pelmark-tmp.folder.Ab3dE9/inside", earlier),
                           make("store/forms/.pelmark-new.8", earlier)};
    const QString foreign = outside.path() + "/.pelmark-tmp.foreign.Ab3dE9";
    writeAll(foreign, "foreign");
    setModified(foreign, earlier);
    // The file behind this link has a staging name and is old enough to be removed. It survives
    // only if the clean-up does not follow links out of its root.
    QVERIFY(QFile::link(outside.path(), root + "/linked"));
    QVERIFY(QFile::link(root + "/notes.backup", root + "/.pelmark-tmp.link.Ab3dE9"));
    setModified(root + "/.pelmark-tmp.link.Ab3dE9", earlier);
    // A replacement of this run (changed after the start) is left to its owner.
    make("store/skins/.pelmark-new.10/skin.qrc", start.addSecs(60));
    setModified(root + "/store/skins/.pelmark-new.10", start.addSecs(60));

    const QStringList before = TestFiles::treeOf(root);
    const FileSafety::Leftovers found = FileSafety::cleanUpLeftovers(root, start);
    QStringList removed = found.removed;
    // Both lists are sorted because the order in which the folders are walked is no part of what
    // is tested.
    removed.sort();
    QStringList expectedRemoved = own;
    expectedRemoved.sort();
    QCOMPARE(removed, expectedRemoved);
    // With no folder at the target 9, the old one at the holder name goes back, as in
    // folderRecovery. The result lists the target's path, and the discarded staging folder is not
    // among the removed files.
    QCOMPARE(found.recovered, QStringList{root + "/store/skins/9"});
    QVERIFY(found.failed.isEmpty());
    // Three removed files and one recovered folder make the four lines.
    QCOMPARE(found.lines().size(), 4);

    QStringList expected;
    // The expected tree is worked out from the one before: take away the three own files and both
    // folders of replacement 9 with their content, then add the recovered folder. Anything else
    // that changed makes the comparison fail, even if it is in none of the lists above.
    for (const QString& entry : before) {
        if (!own.contains(root + "/" + entry) && !entry.startsWith("store/skins/.pelmark-old.9")
            && !entry.startsWith("store/skins/.pelmark-new.9"))
            expected << entry;
    }
    expected << "store/skins/9"
             << "store/skins/9/skin.qrc";
    expected.sort();
    QCOMPARE(TestFiles::treeOf(root), expected);
    for (const QString& path : kept)
        QVERIFY2(QFileInfo::exists(path), qPrintable(path));
    QVERIFY(QFileInfo::exists(foreign));
}

// A clean-up of the folder's own entries (a folder that holds others' files) leaves what
// lies below its sub-folders.
void TestFileSafety::cleanUpOfTheFolderItself()
{
    QTemporaryDir tmp;
    const QString root = QDir::cleanPath(tmp.path());
    const QDateTime earlier = QDateTime::currentDateTime().addSecs(-60);
    const QStringList paths{root + "/.pelmark-tmp.userdata.key.Ab3dE9",
                            root + "/sub/.pelmark-tmp.a.conf.Ab3dE9",
                            root + "/sub/.pelmark-old.skin/skin.qrc"};
    for (const QString& path : paths) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        writeAll(path, "x");
        setModified(path, earlier);
    }
    setModified(root + "/sub/.pelmark-old.skin", earlier);
    // The last argument limits the depth to the folder's own entries. All the leftovers are a
    // minute older than the time given, so those in "sub" stay because of the depth and not
    // because of their age.
    const FileSafety::Leftovers found = FileSafety::cleanUpLeftovers(root, QDateTime::currentDateTime(), 1);
    QCOMPARE(found.removed, QStringList{paths.at(0)});
    QVERIFY(found.recovered.isEmpty());
    QCOMPARE(TestFiles::treeOf(root),
             (QStringList{"sub", "sub/.pelmark-old.skin", "sub/.pelmark-old.skin/skin.qrc",
                          "sub/.pelmark-tmp.a.conf.Ab3dE9"}));
}

// Takes childOperation along with the test class, so the operations that killedWrites asks of its
// child are known to the program. The include after it brings in the class's meta-object code,
// which is needed here because a class with Q_OBJECT is defined in a source file and not in a
// header.
PELMARK_TEST_MAIN_WITH_CHILD(TestFileSafety, childOperation)
#include "tst_filesafety.moc"
