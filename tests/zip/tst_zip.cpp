/*
 * Exercises the Zip writer and the UnZip reader from outside, with the rawzip helpers as a second
 * opinion on the format. Archives made by Zip are parsed by rawzip and compared by entry name,
 * order, method and content; archives for UnZip are mostly assembled byte by byte by rawzip, so
 * that they can carry wrong checksums, odd names or false sizes. Most cases work in a temporary
 * folder of their own, then compare return codes, the files on disk, permissions and error texts.
 * Rows from the "_data" slots feed the slots of the same name.
 */
#include "rawzip.h"
#include "testfiles.h"
#include "unziparchive.h"
#include "ziparchive.h"
#include "zipentryrules.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <climits>
#include <limits>

#include <sys/stat.h>
#include <sys/types.h>

// ---------------------------------------------------------------------------------

namespace {

// Creates missing parent folders first, so callers can name a nested path at once. The result is
// true if the file opened and write() took the full length. Many callers drop the result; a
// fixture that failed to appear then shows up in the later comparison of names or contents.
bool writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

// A file that cannot be opened gives the same empty array as an empty file. Comparing with
// non-empty content therefore also proves that the file exists, but a test that expects an empty
// file needs a separate check such as isFile().
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Gives noise that deflate cannot shrink noticeably. The generator is not seeded here, so contents
// differ from run to run and tests must compare with the value they kept or with the source file,
// not with a constant.
QByteArray randomBytes(int n)
{
    // The buffer starts out uninitialized, which is fine because the loop below sets each of the n
    // bytes; bounded(256) yields 0 to 255.
    QByteArray b(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        b[i] = char(QRandomGenerator::global()->bounded(256));
    return b;
}

using TestFiles::treeOf;

// An archive whose entries all share the data of one deflated entry: count central records
// that point at the same local record, as a zip bomb has them. The names are "e000" on.
QByteArray sharedDataArchive(int count, const QByteArray& data)
{
    // The template entry needs a name of four bytes, as the loop below writes its own names over
    // it in place. Method 8 is deflate, so a large block of equal bytes takes little room in the
    // archive.
    const QByteArray single = rawzip::build({rawzip::NewEntry{"e000", data, 8}});
    // The end record of a zip file is 22 bytes long when it has no comment, so it starts 22 bytes
    // before the end. Within it, the size of the central directory is at offset 12 and its
    // position at offset 16.
    const int endAt = single.size() - 22;
    const quint32 centralSize = rawzip::le32(single, endAt + 12);
    const quint32 centralAt = rawzip::le32(single, endAt + 16);
    // With a single entry the whole central directory is one record, which can be copied as it is.
    // What lies before it, the local header and the deflated data, is kept once in front of the
    // copies.
    const QByteArray record = single.mid(int(centralAt), int(centralSize));
    QByteArray out = single.left(int(centralAt));
    QByteArray central;
    // The name starts at offset 46 of a central record. Four bytes replace four bytes, so the name
    // length field stays right: i = 7 gives "e007". A count above 1000 would produce "e1000", five
    // bytes, and break the records. The local header offset is untouched, so the copies lead to
    // the same data.
    for (int i = 0; i < count; ++i) {
        QByteArray r = record;
        r.replace(46, 4, QStringLiteral("e%1").arg(i, 3, 10, QLatin1Char('0')).toLatin1());
        central += r;
    }
    out += central;
    // A new end record in field order: signature, two disk numbers, entries on this disk, entries
    // in total, size and position of the central directory, comment length. That is
    // 4+2+2+2+2+4+4+2 = 22 bytes. The position is the old one, since nothing before the directory
    // has changed length.
    rawzip::put32(out, 0x06054b50u);
    rawzip::put16(out, 0);
    rawzip::put16(out, 0);
    rawzip::put16(out, quint16(count));
    rawzip::put16(out, quint16(count));
    rawzip::put32(out, quint32(central.size()));
    rawzip::put32(out, centralAt);
    rawzip::put16(out, 0);
    return out;
}

// Keeps the order of the central directory, so a comparison with an expected list checks the order
// of the entries as well as their names.
QStringList namesOf(const QVector<rawzip::Entry>& entries)
{
    QStringList names;
    for (const rawzip::Entry& e : entries)
        names << e.name;
    return names;
}

// Writers on Unix put the file mode into the upper 16 bits of the external attributes, for example
// 0100644 for a plain file; the lower bits hold DOS attributes such as 0x10 for a folder.
quint32 unixMode(const rawzip::Entry& e)
{
    return e.externalAttr >> 16;
}

}  // namespace

// Qt Test calls the private slots in the order of their declaration. A failed QVERIFY or QCOMPARE
// returns from the function it stands in, so the lines after it do not run, and clean-up that
// later tests rely on must come before the check.
class TestZip : public QObject
{
    Q_OBJECT

private:
    // Root of the scratch space, alive as long as the test object and removed with it. Tests that
    // share it keep apart through a fixed subfolder or a unique folder made from a template.
    QTemporaryDir m_tmp;

    // Plain joining, nothing is created. A rel that ends in "XXXXXX" serves as a template for
    // QTemporaryDir, which replaces the six letters to get a unique folder, so rows of one test do
    // not meet each other's files.
    QString path(const QString& rel) const { return m_tmp.path() + QLatin1Char('/') + rel; }

    // A folder tree like a workspace staging folder, with things that must be left out.
    QString makeWorkspaceTree(const QString& base)
    {
        // The last folder name becomes the prefix of the entry names in the archive. The list in
        // roundTripNamesOrderAndContent() is written by hand for this tree, so a file added or
        // renamed here must be followed there.
        const QString ws = base + QStringLiteral("/workSpaceExport");
        writeFile(ws + QStringLiteral("/b.txt"), QByteArray("hello b ").repeated(200));
        writeFile(ws + QStringLiteral("/a.png"), randomBytes(3000));
        // The upper-case name shows the sort order: by character code "Upper.JPG" comes before
        // "a.png".
        writeFile(ws + QStringLiteral("/Upper.JPG"), randomBytes(500));
        writeFile(ws + QStringLiteral("/noext"), QByteArray("plain text without suffix ").repeated(50));
        writeFile(ws + QStringLiteral("/archive.tar.gz"), randomBytes(700));
        writeFile(ws + QString::fromUtf8("/скин.png"), randomBytes(100));
        // Neither the hidden file nor the hidden folder with a visible file in it may reach the
        // archive; the expected list has no entry for them.
        writeFile(ws + QStringLiteral("/.hidden"), "hidden");
        writeFile(ws + QStringLiteral("/.hiddendir/inside.txt"), "inside hidden folder");
        writeFile(ws + QStringLiteral("/zeta/z.txt"), "zeta");
        writeFile(ws + QStringLiteral("/alpha/inner/i.gif"), randomBytes(64));
        // Apart from this hidden file, "alpha" has a subfolder but no file of its own. It
        // therefore gets a folder entry "alpha/", while "Beta", which holds a visible though empty
        // file, gets none.
        writeFile(ws + QStringLiteral("/alpha/.onlyhidden"), "hidden file only");
        writeFile(ws + QStringLiteral("/Beta/B.txt"), "");
        QDir().mkpath(ws + QStringLiteral("/empty"));
        // Links to a file, to a folder and to a missing path are left out, neither stored as links
        // nor followed. If "linkdir" were followed, z.txt would turn up a second time under
        // another name.
        QFile::link(ws + QStringLiteral("/b.txt"), ws + QStringLiteral("/link.txt"));
        QFile::link(ws + QStringLiteral("/zeta"), ws + QStringLiteral("/linkdir"));
        // Beside the broken link lies a named pipe. Opening a pipe for plain reading waits until a
        // writer comes, so an archiver that did not skip it could hang the test instead of failing
        // it.
        QFile::link(ws + QStringLiteral("/nowhere"), ws + QStringLiteral("/dangling"));
        ::mkfifo(QFile::encodeName(ws + QStringLiteral("/fifo")).constData(), 0644);
        return ws;
    }

private slots:
    // Qt Test runs this slot first and skips the others if it fails. Without a valid temporary
    // folder, path() would build names directly below the file system root.
    void initTestCase() { QVERIFY(m_tmp.isValid()); }

    // The types given to addColumn() must match those in QFETCH of the test slot, and the values
    // of a row follow the order of the columns.
    void entryNameRules_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("safe");
        QTest::newRow("plain") << "a.txt" << true;
        QTest::newRow("nested") << "forms/provider_forms/x.pmf" << true;
        QTest::newRow("folder") << "gif/" << true;
        // Dots are refused as a whole path part, not as characters: neither "a..b" nor "..c"
        // equals "..", so this name passes.
        QTest::newRow("dots in name") << "a..b/..c" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("only slash") << "/" << false;
        QTest::newRow("absolute") << "/etc/passwd" << false;
        QTest::newRow("drive") << "C:/x" << false;
        // A drive letter without a slash is relative to the current folder of that drive on
        // Windows, so it counts as unsafe just like "C:/x".
        QTest::newRow("drive relative") << "c:x" << false;
        QTest::newRow("backslash") << "a\\b" << false;
        QTest::newRow("parent") << "../evil" << false;
        QTest::newRow("inner parent") << "dir/../../x" << false;
        // "dir/.." would resolve to the starting folder itself and not leave it, yet it is
        // refused. The rule looks at the single parts of a name, not at where the whole path ends
        // up.
        QTest::newRow("trailing parent") << "dir/.." << false;
        QTest::newRow("dot") << "./a" << false;
        QTest::newRow("double slash") << "a//b" << false;
        QTest::newRow("control") << QString::fromLatin1("a\nb") << false;
        // Built from pieces because a char literal with a NUL in it would be cut at that point
        // when converted to QString, leaving just "a", which is a valid name.
        QTest::newRow("nul") << QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b")) << false;
    }
    void entryNameRules()
    {
        QFETCH(QString, name);
        QFETCH(bool, safe);
        QCOMPARE(ZipEntryRules::isSafeEntryName(name), safe);
    }

    // Files at the root, below a root name and a whole folder; names and order are read
    // back by the test's own reader, contents inflated by zlib directly.
    void roundTripNamesOrderAndContent()
    {
        // top.json and forms/f.pmf are put beside the workspace folder, not into it, so that
        // addDirectory(ws) does not pick them up a second time.
        const QString base = path(QStringLiteral("roundtrip/src"));
        const QString ws = makeWorkspaceTree(base);
        writeFile(base + QStringLiteral("/top.json"), "{\"id\": 1}");
        writeFile(base + QStringLiteral("/forms/f.pmf"), QByteArray("{\"form\": true}\n").repeated(20));
        const QString archive = path(QStringLiteral("roundtrip/out.pmwrk"));

        Zip zip;
        QCOMPARE(zip.createArchive(archive), Zip::Ok);
        QCOMPARE(zip.addFile(base + QStringLiteral("/top.json")), Zip::Ok);
        // The second argument replaces the folder on disk: the file lies in "forms", the entry is
        // called "provider_forms/f.pmf".
        QCOMPARE(zip.addFile(base + QStringLiteral("/forms/f.pmf"), QStringLiteral("provider_forms")),
                 Zip::Ok);
        QCOMPARE(zip.addDirectory(ws), Zip::Ok);
        QCOMPARE(zip.closeArchive(), Zip::Ok);
        QVERIFY(!zip.isOpen());

        // Entries follow the order of the calls. Inside a folder the subfolders come first, then
        // the files, both sorted by character code: "Beta" before "alpha", and "a.png" before
        // "archive.tar.gz" because '.' is less than 'r'. A folder entry stands just for folders
        // without a visible file of their own, here "alpha/" and "empty/"; "workSpaceExport" has
        // files and gets none.
        const QStringList expected = {
            QStringLiteral("top.json"),
            QStringLiteral("provider_forms/f.pmf"),
            QStringLiteral("workSpaceExport/Beta/B.txt"),
            QStringLiteral("workSpaceExport/alpha/"),
            QStringLiteral("workSpaceExport/alpha/inner/i.gif"),
            QStringLiteral("workSpaceExport/empty/"),
            QStringLiteral("workSpaceExport/zeta/z.txt"),
            QStringLiteral("workSpaceExport/Upper.JPG"),
            QStringLiteral("workSpaceExport/a.png"),
            QStringLiteral("workSpaceExport/archive.tar.gz"),
            QStringLiteral("workSpaceExport/b.txt"),
            QStringLiteral("workSpaceExport/noext"),
            QString::fromUtf8("workSpaceExport/скин.png"),
        };

        const QByteArray bytes = readFile(archive);
        QVector<rawzip::Entry> entries;
        QString error;
        // On failure the reader leaves its reason in error, and QVERIFY2 prints it, so a broken
        // archive is told apart from one with wrong names.
        QVERIFY2(rawzip::readCentralDirectory(bytes, entries, error), qPrintable(error));
        QCOMPARE(namesOf(entries), expected);

        for (const rawzip::Entry& e : qAsConst(entries)) {
            QByteArray content;
            QVERIFY2(rawzip::entryData(bytes, e, content, error), qPrintable(error));
            // A trailing slash marks a folder entry. It carries no data and must be recognisable
            // as a folder either by the Unix file type 0040000 or by the DOS attribute 0x10;
            // extraction tools differ in which of the two they look at.
            if (e.name.endsWith(QLatin1Char('/'))) {
                QCOMPARE(e.size, 0u);
                QVERIFY2((unixMode(e) & 0170000u) == 0040000u || (e.externalAttr & 0x10), qPrintable(e.name));
                continue;
            }
            // Leads the entry name back to the file it was made from. "provider_forms/" has 15
            // characters, so "provider_forms/f.pmf" gives "f.pmf" and the source base/forms/f.pmf;
            // other names equal the path below base.
            QString source = e.name;
            if (source.startsWith(QLatin1String("provider_forms/")))
                source = base + QStringLiteral("/forms/") + e.name.mid(15);
            else if (source.startsWith(QLatin1String("workSpaceExport/")))
                source = base + QLatin1Char('/') + e.name;
            else
                source = base + QLatin1Char('/') + e.name;
            QCOMPARE(content, readFile(source));
        }

        // Extracted again by the layer's reader, paths kept.
        const QString target = path(QStringLiteral("roundtrip/extracted"));
        // The second half checks Zip and UnZip against each other, after the loop above has
        // checked the archive without UnZip. An error made in the same way by writer and reader
        // would pass here but not there.
        UnZip unzip;
        QCOMPARE(unzip.openArchive(archive), UnZip::Ok);
        QCOMPARE(unzip.extractAll(target), UnZip::Ok);
        unzip.closeArchive();
        // treeOf() names folders without the trailing slash, so it is cut off from the folder
        // entries.
        QStringList files;
        for (const QString& name : expected)
            files << (name.endsWith(QLatin1Char('/')) ? name.chopped(1) : name);
        // These folders have no entry in the archive. They come into being as parents of extracted
        // files, so they have to be added to the names taken from the entries.
        files << QStringLiteral("provider_forms") << QStringLiteral("workSpaceExport")
              << QStringLiteral("workSpaceExport/Beta") << QStringLiteral("workSpaceExport/alpha/inner")
              << QStringLiteral("workSpaceExport/zeta");
        // The comparison is by position, and the pieces were put together in archive order, so the
        // list is brought into the sorted order that treeOf() delivers.
        files.sort();
        QCOMPARE(treeOf(target), files);
        QCOMPARE(readFile(target + QStringLiteral("/workSpaceExport/b.txt")),
                 readFile(ws + QStringLiteral("/b.txt")));
        QCOMPARE(readFile(target + QStringLiteral("/workSpaceExport/a.png")),
                 readFile(ws + QStringLiteral("/a.png")));
        QVERIFY(QFileInfo(target + QStringLiteral("/workSpaceExport/empty")).isDir());

        const QFileInfo extractedFile(target + QStringLiteral("/provider_forms/f.pmf"));
        // Qt keeps four groups of permission bits: owner 0x7000, current user 0x0700, group 0x0070
        // and others 0x0007. The mask 0x7077 drops the current user's bits, which depend on who
        // runs the test. What remains here is 0x6044, that is rw-r--r--.
        QCOMPARE(extractedFile.permissions() & 0x7077,
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                     | QFileDevice::ReadOther);
        // Folders also need the execute bits, without which nobody could enter them: 0x7055, that
        // is rwxr-xr-x.
        QCOMPARE(QFileInfo(target + QStringLiteral("/workSpaceExport/empty")).permissions() & 0x7077,
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                     | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                     | QFileDevice::ExeOther);
    }

    // A name in "files" that ends in a slash asks for a folder, other names for a small file. The
    // expected names start with "gif/", the folder that is packed.
    void emptyFolderGetsFolderEntry_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("empty") << QStringList() << QStringList{QStringLiteral("gif/")};
        // Hidden files are left out, so a folder with nothing else counts as empty and still gets
        // its entry.
        QTest::newRow("only hidden") << QStringList{QStringLiteral(".keep")}
                                     << QStringList{QStringLiteral("gif/")};
        // "gif" and "a" hold just folders and "c" holds nothing, so these three get an entry of
        // their own. "b" has a file whose name already implies the folder, so it gets none.
        QTest::newRow("only sub-folders")
            << QStringList{QStringLiteral("b/x.gif"), QStringLiteral("a/c/")}
            << QStringList{QStringLiteral("gif/"), QStringLiteral("gif/a/"), QStringLiteral("gif/a/c/"),
                           QStringLiteral("gif/b/x.gif")};
        QTest::newRow("own file") << QStringList{QStringLiteral("x.gif")}
                                  << QStringList{QStringLiteral("gif/x.gif")};
    }
    void emptyFolderGetsFolderEntry()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, expected);
        QTemporaryDir dir(path(QStringLiteral("emptyXXXXXX")));
        const QString folder = dir.path() + QStringLiteral("/gif");
        QDir().mkpath(folder);
        for (const QString& f : files) {
            if (f.endsWith(QLatin1Char('/')))
                QDir().mkpath(folder + QLatin1Char('/') + f);
            else
                writeFile(folder + QLatin1Char('/') + f, "x");
        }
        const QString archive = dir.path() + QStringLiteral("/out.forms");
        Zip zip;
        QCOMPARE(zip.createArchive(archive), Zip::Ok);
        // The trailing slash must not lead to an empty folder name: the entries are still expected
        // below "gif/".
        QCOMPARE(zip.addDirectory(folder + QLatin1Char('/')), Zip::Ok);
        QCOMPARE(zip.closeArchive(), Zip::Ok);
        QVector<rawzip::Entry> entries;
        QString error;
        QVERIFY2(rawzip::readCentralDirectoryOfFile(archive, entries, error), qPrintable(error));
        QCOMPARE(namesOf(entries), expected);
    }

    // The expected methods are the numbers of the zip format: 0 for stored, 8 for deflated. The
    // enum values of the level pass through an int column and are cast back in the test.
    void compressionChosenBySuffix_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("method");
        const int autoFull = Zip::AutoFull;
        QTest::newRow("png") << "x.png" << autoFull << 0;
        QTest::newRow("PNG upper") << "x.PNG" << autoFull << 0;
        QTest::newRow("jpg") << "x.jpg" << autoFull << 0;
        QTest::newRow("jpeg") << "x.jpeg" << autoFull << 0;
        QTest::newRow("gif") << "x.gif" << autoFull << 0;
        QTest::newRow("zip") << "x.zip" << autoFull << 0;
        QTest::newRow("swf") << "x.swf" << autoFull << 0;
        QTest::newRow("mp3") << "x.mp3" << autoFull << 0;
        // The last suffix decides. "x.txt.gz" is already compressed and gets stored, while
        // "x.png.txt" further down is taken for text and deflated.
        QTest::newRow("gz last suffix") << "x.txt.gz" << autoFull << 0;
        QTest::newRow("txt") << "x.txt" << autoFull << 8;
        QTest::newRow("pmf") << "x.pmf" << autoFull << 8;
        QTest::newRow("json") << "x.json" << autoFull << 8;
        QTest::newRow("no suffix") << "styles" << autoFull << 8;
        QTest::newRow("png not last") << "x.png.txt" << autoFull << 8;
        // An explicit level wins over the suffix in both directions: a text is stored, and a png
        // is deflated.
        QTest::newRow("forced store") << "x.txt" << int(Zip::Store) << 0;
        QTest::newRow("forced deflate") << "x.png" << int(Zip::Deflate9) << 8;
    }
    void compressionChosenBySuffix()
    {
        QFETCH(QString, fileName);
        QFETCH(int, level);
        QFETCH(int, method);
        QTemporaryDir dir(path(QStringLiteral("methodXXXXXX")));
        // The same well compressible 2600 bytes are used for each name. An entry called x.png that
        // comes out stored therefore shows a choice made by the name and not by the content.
        const QByteArray data = QByteArray("compressible compressible ").repeated(100);
        writeFile(dir.path() + QLatin1Char('/') + fileName, data);
        const QString archive = dir.path() + QStringLiteral("/out.zip");
        Zip zip;
        QCOMPARE(zip.createArchive(archive), Zip::Ok);
        QCOMPARE(
            zip.addFile(dir.path() + QLatin1Char('/') + fileName, QString(), Zip::CompressionLevel(level)),
            Zip::Ok);
        QCOMPARE(zip.closeArchive(), Zip::Ok);
        const QByteArray bytes = readFile(archive);
        QVector<rawzip::Entry> entries;
        QString error;
        QVERIFY2(rawzip::readCentralDirectory(bytes, entries, error), qPrintable(error));
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.at(0).name, fileName);
        QCOMPARE(int(entries.at(0).method), method);
        QByteArray content;
        // The method field alone could be wrong, so the data is also unpacked according to it and
        // compared.
        QVERIFY2(rawzip::entryData(bytes, entries.at(0), content, error), qPrintable(error));
        QCOMPARE(content, data);
    }

    // Follows one archive path through refusal, abandoned writing and replacement. The existing
    // file must stay as it was until closeArchive() succeeds, so the new archive has to be
    // collected elsewhere up to that point.
    void overwriteOfExistingArchive()
    {
        QTemporaryDir dir(path(QStringLiteral("overwriteXXXXXX")));
        const QString archive = dir.path() + QStringLiteral("/send.zip");
        const QString info = dir.path() + QStringLiteral("/info.json");
        writeFile(archive, "old junk that is not a zip");
        writeFile(info, "{}");

        Zip refused;
        // With false as second argument an existing file is not replaced. The object must then
        // stay closed and the file unchanged.
        QCOMPARE(refused.createArchive(archive, false), Zip::FileExists);
        QVERIFY(!refused.isOpen());
        QCOMPARE(readFile(archive), QByteArray("old junk that is not a zip"));

        {
            // Never closed: the existing file stays as it was.
            Zip abandoned;
            // The inner block ends the life of this object with an entry added but without
            // closeArchive(). Its destructor must drop the unfinished archive instead of putting
            // it in place.
            QCOMPARE(abandoned.createArchive(archive), Zip::Ok);
            QCOMPARE(abandoned.addFile(info), Zip::Ok);
        }
        QCOMPARE(readFile(archive), QByteArray("old junk that is not a zip"));

        Zip zip;
        QCOMPARE(zip.createArchive(archive), Zip::Ok);
        // Checked between create and close on purpose: opening the target directly for writing
        // would already have emptied it here.
        QCOMPARE(readFile(archive), QByteArray("old junk that is not a zip"));
        QCOMPARE(zip.addFile(info), Zip::Ok);
        QCOMPARE(zip.closeArchive(), Zip::Ok);
        QVector<rawzip::Entry> entries;
        QString error;
        QVERIFY2(rawzip::readCentralDirectoryOfFile(archive, entries, error), qPrintable(error));
        QCOMPARE(namesOf(entries), QStringList{QStringLiteral("info.json")});
        // Equals 0x6044, rw-r--r--. Temporary files are commonly created readable for the owner
        // alone, so a replacement made from one would fail here if its permissions were not set.
        const QFileDevice::Permissions wide = QFileDevice::ReadOwner | QFileDevice::WriteOwner
            | QFileDevice::ReadGroup | QFileDevice::ReadOther;
        QCOMPARE(QFileInfo(archive).permissions() & 0x7077, wide);

        // A private archive that is replaced stays private.
        QVERIFY(QFile::setPermissions(archive, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        // The same Zip object is used again after closeArchive(); the calls below rely on nothing
        // of the previous archive being left in it.
        QCOMPARE(zip.createArchive(archive), Zip::Ok);
        QCOMPARE(zip.addFile(info), Zip::Ok);
        QCOMPARE(zip.closeArchive(), Zip::Ok);
        QCOMPARE(QFileInfo(archive).permissions() & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

        // A folder holding the archive's own previous version does not pack it.
        QCOMPARE(zip.createArchive(archive), Zip::Ok);
        // The folder holds info.json and send.zip, the latter being the target of this very run.
        // Neither the old archive nor any working file that lies beside it may show up as an
        // entry.
        QCOMPARE(zip.addDirectory(dir.path()), Zip::Ok);
        QCOMPARE(zip.closeArchive(), Zip::Ok);
        QVERIFY2(rawzip::readCentralDirectoryOfFile(archive, entries, error), qPrintable(error));
        // The prefix is the unique name of the temporary folder, so it is taken from the path at
        // run time. The single expected name also shows that entries holds this archive's result
        // and not the earlier one as well.
        QCOMPARE(namesOf(entries),
                 QStringList{QFileInfo(dir.path()).fileName() + QStringLiteral("/info.json")});
    }

    void failuresAreReported()
    {
        QTemporaryDir dir(path(QStringLiteral("failXXXXXX")));
        const QString file = dir.path() + QStringLiteral("/a.txt");
        writeFile(file, "a");

        Zip zip;
        // Adding and closing need a successful createArchive() first and report its absence by a
        // code of their own.
        QCOMPARE(zip.addFile(file), Zip::NoOpenArchive);
        QCOMPARE(zip.closeArchive(), Zip::NoOpenArchive);
        QCOMPARE(zip.createArchive(dir.path()), Zip::OpenFailed);
        // Zip does not create missing parent folders of the archive, whereas UnZip does create
        // those of its target folder.
        QCOMPARE(zip.createArchive(dir.path() + QStringLiteral("/missing/out.zip")), Zip::OpenFailed);

        QCOMPARE(zip.createArchive(dir.path() + QStringLiteral("/out.zip")), Zip::Ok);
        // Four refusals in a row on an open archive: a missing file, a folder given as a file, a
        // missing folder and a root name that climbs upwards. None of them may close or spoil the
        // archive, which the addition after them proves.
        QCOMPARE(zip.addFile(dir.path() + QStringLiteral("/nothere.pmf")), Zip::FileNotFound);
        QCOMPARE(zip.addFile(dir.path()), Zip::FileNotFound);
        QCOMPARE(zip.addDirectory(dir.path() + QStringLiteral("/images")), Zip::FileNotFound);
        QCOMPARE(zip.addFile(file, QStringLiteral("../up")), Zip::InvalidEntryName);
        // A failed addition that wrote nothing leaves the archive usable.
        QCOMPARE(zip.addFile(file), Zip::Ok);
        QCOMPARE(zip.closeArchive(), Zip::Ok);

        // An archive without entries is a valid, empty zip file.
        const QString emptyArchive = dir.path() + QStringLiteral("/empty.zip");
        // Closing straight after creating must still write an end record, as a file of zero bytes
        // would not be a zip archive. Both rawzip and UnZip then have to accept it, with no
        // entries to extract.
        QCOMPARE(zip.createArchive(emptyArchive), Zip::Ok);
        QCOMPARE(zip.closeArchive(), Zip::Ok);
        QVector<rawzip::Entry> entries;
        QString error;
        QVERIFY2(rawzip::readCentralDirectoryOfFile(emptyArchive, entries, error), qPrintable(error));
        QVERIFY(entries.isEmpty());
        UnZip unzip;
        QCOMPARE(unzip.openArchive(emptyArchive), UnZip::Ok);
        QCOMPARE(unzip.extractAll(dir.path() + QStringLiteral("/emptyout")), UnZip::Ok);

        // Runs through the codes as numbers, which needs the enum to be consecutive from Ok up to
        // InternalError.
        for (int c = Zip::Ok; c <= Zip::InternalError; ++c)
            QVERIFY(!zip.formatError(Zip::ErrorCode(c)).isEmpty());
        QVERIFY(zip.formatError(Zip::WriteFailed) != zip.formatError(Zip::Ok));
    }

    // The central directory cannot be put in place: the folder is gone at close.
    void closeFailureReported()
    {
        QTemporaryDir dir(path(QStringLiteral("closeXXXXXX")));
        const QString folder = dir.path() + QStringLiteral("/sendBuild");
        QDir().mkpath(folder);
        writeFile(dir.path() + QStringLiteral("/a.txt"), QByteArray("data ").repeated(1000));
        Zip zip;
        QCOMPARE(zip.createArchive(folder + QStringLiteral("/send.zip")), Zip::Ok);
        QCOMPARE(zip.addFile(dir.path() + QStringLiteral("/a.txt")), Zip::Ok);
        // The folder disappears while the archive is open. Unix allows the removal of files that
        // are still in use, so the writer may notice nothing until it has to put the result in
        // place.
        QVERIFY(QDir(folder).removeRecursively());
        // The exact code is left open, as the failure may surface at different steps of closing.
        // What counts is that it is not Ok.
        const Zip::ErrorCode ec = zip.closeArchive();
        QVERIFY(ec != Zip::Ok);
        QVERIFY(!zip.formatError(ec).isEmpty());
        // A failed close ends the archive too, so the object does not stay open with nothing to
        // write to. The next check makes sure that the removed folder was not made anew for the
        // file.
        QVERIFY(!zip.isOpen());
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/send.zip")));
    }

    // One file at the root or below a root folder name; bad root names are refused and
    // leave the archive usable.
    void addFileUnderRootName_data()
    {
        // An empty entryName in a row means that the addition is refused and no second entry is
        // expected.
        QTest::addColumn<QString>("root");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("entryName");
        const int ok = Zip::Ok;
        const int refused = Zip::InvalidEntryName;
        QTest::newRow("root") << QString() << ok << "f.pmf";
        QTest::newRow("root folder name") << "provider_forms" << ok << "provider_forms/f.pmf";
        // Slashes at either end of the root name are tolerated and removed. That has to happen
        // before the name is checked, since ZipEntryRules refuses an entry name that starts with a
        // slash, like the next row's.
        QTest::newRow("trailing slash") << "popupWidgets/" << ok << "popupWidgets/f.pmf";
        QTest::newRow("leading slash") << "/fullKeyboards" << ok << "fullKeyboards/f.pmf";
        QTest::newRow("nested root") << "forms/digitalKeyboards" << ok << "forms/digitalKeyboards/f.pmf";
        QTest::newRow("parent") << "../up" << refused << QString();
        // Unlike a slash at the ends, a ".." part, a drive letter, a backslash or an empty part in
        // the middle is not repaired but refused.
        QTest::newRow("inner parent") << "a/../../b" << refused << QString();
        QTest::newRow("drive") << "C:/x" << refused << QString();
        QTest::newRow("backslash") << "a\\b" << refused << QString();
        QTest::newRow("double slash") << "a//b" << refused << QString();
    }
    void addFileUnderRootName()
    {
        QFETCH(QString, root);
        QFETCH(int, result);
        QFETCH(QString, entryName);
        QTemporaryDir dir(path(QStringLiteral("rootXXXXXX")));
        const QByteArray form = QByteArray("{\"widgets\": []}\n").repeated(30);
        writeFile(dir.path() + QStringLiteral("/src/f.pmf"), form);
        writeFile(dir.path() + QStringLiteral("/src/projectFile.pmfpro"), "{}");
        const QString archive = dir.path() + QStringLiteral("/out.forms");

        Zip zip;
        QCOMPARE(zip.createArchive(archive), Zip::Ok);
        // This first entry is there in each row, so that a refused second addition can be seen to
        // leave earlier entries intact and the archive closable.
        QCOMPARE(zip.addFile(dir.path() + QStringLiteral("/src/projectFile.pmfpro")), Zip::Ok);
        const Zip::ErrorCode ec = zip.addFile(dir.path() + QStringLiteral("/src/f.pmf"), root);
        QCOMPARE(int(ec), result);
        if (ec != Zip::Ok)
            QVERIFY(zip.formatError(ec) != zip.formatError(Zip::Ok));
        QCOMPARE(zip.closeArchive(), Zip::Ok);

        const QByteArray bytes = readFile(archive);
        QVector<rawzip::Entry> entries;
        QString error;
        QVERIFY2(rawzip::readCentralDirectory(bytes, entries, error), qPrintable(error));
        // Exact list: a refused name must not leave a partial or renamed entry behind.
        QStringList expected{QStringLiteral("projectFile.pmfpro")};
        if (!entryName.isEmpty())
            expected << entryName;
        QCOMPARE(namesOf(entries), expected);
        if (!entryName.isEmpty()) {
            QByteArray content;
            QVERIFY2(rawzip::entryData(bytes, entries.last(), content, error), qPrintable(error));
            QCOMPARE(content, form);
        }
    }

    // A folder is named by the folder it stands for, however its path is written; a
    // root name puts it below that name.
    void addDirectoryNaming_data()
    {
        QTest::addColumn<QString>("relPath");
        // An empty value means that the folder is given as an absolute path and the current folder
        // is left alone.
        QTest::addColumn<QString>("currentDir");  // relative paths are taken from here
        QTest::addColumn<QString>("root");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("plain") << "workSpaceExport" << QString() << QString() << "workSpaceExport/";
        QTest::newRow("trailing slash") << "workSpaceExport/" << QString() << QString() << "workSpaceExport/";
        // The name cannot be taken from the last part of the path, which is ".." here. The path
        // has to be resolved first: forms/.. leads back to "workSpaceExport".
        QTest::newRow("dot dot") << "workSpaceExport/forms/.." << QString() << QString()
                                 << "workSpaceExport/";
        QTest::newRow("dot") << "workSpaceExport/." << QString() << QString() << "workSpaceExport/";
        QTest::newRow("relative") << "workSpaceExport"
                                  << "." << QString() << "workSpaceExport/";
        // For "." the name is found nowhere in the argument, just in the current folder.
        QTest::newRow("current folder") << "."
                                        << "workSpaceExport" << QString() << "workSpaceExport/";
        QTest::newRow("parent of current") << ".."
                                           << "workSpaceExport/forms" << QString() << "workSpaceExport/";
        QTest::newRow("under root") << "workSpaceExport" << QString() << "export"
                                    << "export/workSpaceExport/";
    }
    void addDirectoryNaming()
    {
        QFETCH(QString, relPath);
        QFETCH(QString, currentDir);
        QFETCH(QString, root);
        QFETCH(QString, prefix);
        QTemporaryDir dir(path(QStringLiteral("namingXXXXXX")));
        // Both files lie in subfolders, so "workSpaceExport" has no file of its own and gets a
        // folder entry. That makes the bare prefix visible as the first name in the result.
        writeFile(dir.path() + QStringLiteral("/workSpaceExport/forms/projectFile.pmfpro"), "{}");
        writeFile(dir.path() + QStringLiteral("/workSpaceExport/formProfile/idRefs"), "{}");
        const QString archive = dir.path() + QStringLiteral("/out.pmwrk");
        // The current folder belongs to the whole process, so it is remembered here and set back
        // after the call under test.
        const QString savedCurrent = QDir::currentPath();
        const QString folder = currentDir.isEmpty() ? dir.path() + QLatin1Char('/') + relPath : relPath;
        if (!currentDir.isEmpty())
            QVERIFY(QDir::setCurrent(dir.path() + QLatin1Char('/') + currentDir));
        Zip zip;
        QCOMPARE(zip.createArchive(archive), Zip::Ok);
        // The result is kept instead of being compared at once. A failing QCOMPARE would leave the
        // function before the current folder is restored, and later tests would run from a folder
        // that has been deleted.
        const Zip::ErrorCode added = zip.addDirectory(folder, root);
        QDir::setCurrent(savedCurrent);
        QCOMPARE(added, Zip::Ok);
        QCOMPARE(zip.closeArchive(), Zip::Ok);
        QVector<rawzip::Entry> entries;
        QString error;
        QVERIFY2(rawzip::readCentralDirectoryOfFile(archive, entries, error), qPrintable(error));
        // "formProfile" comes before "forms" because the first difference is 'P' against 's', and
        // capitals have the lower codes.
        QCOMPARE(namesOf(entries),
                 (QStringList{prefix, prefix + QStringLiteral("formProfile/idRefs"),
                              prefix + QStringLiteral("forms/projectFile.pmfpro")}));
    }

    // The workspace staging folder added as a folder: every entry lies below
    // "workSpaceExport/"; extracted with paths into a fresh folder and again into the
    // same, existing folder, the workspace folders come back whole.
    void workspaceStagingFolderRoundTrip()
    {
        QTemporaryDir dir(path(QStringLiteral("workspaceXXXXXX")));
        const QString stage = dir.path() + QStringLiteral("/app/workSpaceExport");
        // The map sorts by full path, which is not the order in the archive; it serves as the list
        // of contents to write and to check. No content is empty, so a missing file cannot pass
        // for a right one in checkExtracted.
        const QMap<QString, QByteArray> files = {
            {QStringLiteral("forms/projectFile.pmfpro"), QByteArray("{\"screens\": []}")},
            {QStringLiteral("forms/providers_form.pmf"), QByteArray("{\"grid\": 50}\n").repeated(40)},
            {QStringLiteral("forms/provider_forms/provider_12_1.pmf"), QByteArray("{}")},
            {QStringLiteral("forms/providerPluginForms/1/start.pmf"), QByteArray("{\"plugin\": 1}")},
            {QStringLiteral("forms/gif/anim.gif"), randomBytes(900)},
            {QStringLiteral("skin/skin.qrc"), QByteArray("<RCC/>")},
            {QStringLiteral("skin/images/bg.png"), randomBytes(1200)},
            {QStringLiteral("skin/texture/t1.png"), randomBytes(300)},
            {QStringLiteral("formProfile/idRefs"), QByteArray("{\"1\": \"a\"}")},
            {QStringLiteral("formProfile/0f8fad5b-d9cb-469f-a165-70867728950e.json"), QByteArray("{}")},
        };
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            QVERIFY(writeFile(stage + QLatin1Char('/') + it.key(), it.value()));
        // An empty folder leaves no trace in the file names, so it must come through the archive
        // by its own entry.
        QDir().mkpath(stage + QStringLiteral("/forms/swf"));

        const QString archive = dir.path() + QStringLiteral("/work.pmwrk");
        Zip zip;
        QCOMPARE(zip.createArchive(archive), Zip::Ok);
        QCOMPARE(zip.addDirectory(stage), Zip::Ok);
        QCOMPARE(zip.closeArchive(), Zip::Ok);

        QVector<rawzip::Entry> entries;
        QString error;
        QVERIFY2(rawzip::readCentralDirectoryOfFile(archive, entries, error), qPrintable(error));
        // Subfolders come before files at each level, so "skin.qrc" follows "images" and
        // "texture". "providerPluginForms/" has an entry because it holds just the folder "1", and
        // it precedes "provider_forms" since 'P' has a lower code than '_'. The staging folder
        // itself has no file of its own and starts the list.
        const QStringList expected = {
            QStringLiteral("workSpaceExport/"),
            QStringLiteral("workSpaceExport/formProfile/0f8fad5b-d9cb-469f-a165-70867728950e.json"),
            QStringLiteral("workSpaceExport/formProfile/idRefs"),
            QStringLiteral("workSpaceExport/forms/gif/anim.gif"),
            QStringLiteral("workSpaceExport/forms/providerPluginForms/"),
            QStringLiteral("workSpaceExport/forms/providerPluginForms/1/start.pmf"),
            QStringLiteral("workSpaceExport/forms/provider_forms/provider_12_1.pmf"),
            QStringLiteral("workSpaceExport/forms/swf/"),
            QStringLiteral("workSpaceExport/forms/projectFile.pmfpro"),
            QStringLiteral("workSpaceExport/forms/providers_form.pmf"),
            QStringLiteral("workSpaceExport/skin/images/bg.png"),
            QStringLiteral("workSpaceExport/skin/texture/t1.png"),
            QStringLiteral("workSpaceExport/skin/skin.qrc"),
        };
        QCOMPARE(namesOf(entries), expected);

        // Returns the problem as text, empty if there is none. QVERIFY and QCOMPARE end the
        // function they stand in with a plain return, which does not fit a lambda that returns a
        // string; the caller does the check.
        const auto checkExtracted = [&](const QString& target) {
            for (auto it = files.cbegin(); it != files.cend(); ++it) {
                const QString file = target + QStringLiteral("/workSpaceExport/") + it.key();
                if (readFile(file) != it.value())
                    return QStringLiteral("wrong or missing ") + file;
            }
            if (!QFileInfo(target + QStringLiteral("/workSpaceExport/forms/swf")).isDir())
                return QStringLiteral("empty folder missing");
            return QString();
        };

        // Fresh target with missing parents.
        const QString fresh = dir.path() + QStringLiteral("/app/workSpaceImport/deeper");
        UnZip unzip;
        QCOMPARE(unzip.openArchive(archive), UnZip::Ok);
        QCOMPARE(unzip.extractAll(fresh), UnZip::Ok);
        unzip.closeArchive();
        QString problem = checkExtracted(fresh);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));

        // The same target again, now holding older files, a read-only one among them, and
        // files of its own that the archive does not know.
        const QString old = fresh + QStringLiteral("/workSpaceExport/forms/projectFile.pmfpro");
        // Three states of an existing target are set up: a read-only file with other content, a
        // file the archive does not know and a file with older data. The first and the last must
        // be replaced, the middle one kept.
        QVERIFY(writeFile(old, "older project file"));
        QVERIFY(QFile::setPermissions(old, QFileDevice::ReadOwner));
        QVERIFY(writeFile(fresh + QStringLiteral("/workSpaceExport/forms/mine.txt"), "mine"));
        QVERIFY(writeFile(fresh + QStringLiteral("/workSpaceExport/skin/images/bg.png"), "older image"));
        QCOMPARE(unzip.openArchive(archive), UnZip::Ok);
        QCOMPARE(unzip.extractAll(fresh), UnZip::Ok);
        unzip.closeArchive();
        problem = checkExtracted(fresh);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(readFile(fresh + QStringLiteral("/workSpaceExport/forms/mine.txt")), QByteArray("mine"));
        // The replaced file has the usual rw-r--r-- and not the read-only mode of its predecessor,
        // so a later extraction or edit is not blocked by it.
        QCOMPARE(QFileInfo(old).permissions() & 0x7077,
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                     | QFileDevice::ReadOther);
    }

    // Archives of another writer: nested files without folder entries, folder entries
    // after their files, and a folder entry for a folder that also gets files.
    void nestedFoldersFromOtherWriter_data()
    {
        QTest::addColumn<bool>("existingTarget");
        QTest::newRow("fresh target") << false;
        QTest::newRow("existing target") << true;
    }
    void nestedFoldersFromOtherWriter()
    {
        QFETCH(bool, existingTarget);
        QTemporaryDir dir(path(QStringLiteral("nestedXXXXXX")));
        const QByteArray deep = QByteArray("deep ").repeated(500);
        const QString archive = dir.path() + QStringLiteral("/other.skin");
        // The order is the point here: deep.txt comes before the entries of its folders, so
        // parents must be created on demand, and the later entries "images/a/b/c/" and "images/"
        // must accept folders that exist. "texture/x/" comes the other way round, before its file.
        // Entries without a method number are stored.
        writeFile(archive,
                  rawzip::build({
                      rawzip::NewEntry{"skin.qrc", "<RCC/>", 8},
                      rawzip::NewEntry{"images/a/b/c/deep.txt", deep, 8},
                      rawzip::NewEntry{"images/a/b/c/", QByteArray()},
                      rawzip::NewEntry{"images/", QByteArray()},
                      rawzip::NewEntry{"texture/x/", QByteArray()},
                      rawzip::NewEntry{"texture/x/t.png", "png bytes"},
                      rawzip::NewEntry{"images/a/top.png", "top"},
                  }));
        const QString target = dir.path() + QStringLiteral("/skins/-1700000000");
        // The existing target holds a file to be replaced, a file the archive lacks and a folder
        // that also has an entry. Extraction must merge with it, neither failing on what exists
        // nor clearing it first.
        if (existingTarget) {
            QVERIFY(writeFile(target + QStringLiteral("/images/a/top.png"), "old top"));
            QVERIFY(writeFile(target + QStringLiteral("/images/a/b/keep.txt"), "keep"));
            QDir().mkpath(target + QStringLiteral("/texture/x"));
        }
        UnZip unzip;
        QCOMPARE(unzip.openArchive(archive), UnZip::Ok);
        QCOMPARE(unzip.extractAll(target), UnZip::Ok);
        unzip.closeArchive();
        QCOMPARE(readFile(target + QStringLiteral("/skin.qrc")), QByteArray("<RCC/>"));
        QCOMPARE(readFile(target + QStringLiteral("/images/a/b/c/deep.txt")), deep);
        QCOMPARE(readFile(target + QStringLiteral("/images/a/top.png")), QByteArray("top"));
        QCOMPARE(readFile(target + QStringLiteral("/texture/x/t.png")), QByteArray("png bytes"));
        // The full tree is compared, so stray files such as leftovers of a replacement would be
        // noticed.
        QStringList tree = {QStringLiteral("images"),
                            QStringLiteral("images/a"),
                            QStringLiteral("images/a/b"),
                            QStringLiteral("images/a/b/c"),
                            QStringLiteral("images/a/b/c/deep.txt"),
                            QStringLiteral("images/a/top.png"),
                            QStringLiteral("skin.qrc"),
                            QStringLiteral("texture"),
                            QStringLiteral("texture/x"),
                            QStringLiteral("texture/x/t.png")};
        if (existingTarget)
            tree << QStringLiteral("images/a/b/keep.txt");
        tree.sort();
        QCOMPARE(treeOf(target), tree);
    }

    // Every code has a text of its own; 0 is success.
    void errorTexts()
    {
        Zip zip;
        UnZip unzip;
        // A set drops equal texts. If its size equals the number of codes, no two codes share a
        // text; with Ok being 0 and consecutive values that number is the last code plus one.
        QSet<QString> zipTexts;
        for (int c = Zip::Ok; c <= Zip::InternalError; ++c)
            zipTexts.insert(zip.formatError(Zip::ErrorCode(c)));
        QCOMPARE(zipTexts.size(), int(Zip::InternalError) + 1);
        QSet<QString> unzipTexts;
        for (int c = UnZip::Ok; c <= UnZip::WriteFailed; ++c)
            unzipTexts.insert(unzip.formatError(UnZip::ErrorCode(c)));
        QCOMPARE(unzipTexts.size(), int(UnZip::WriteFailed) + 1);
        QCOMPARE(int(Zip::Ok), 0);
        QCOMPARE(int(UnZip::Ok), 0);
        QVERIFY(zip.formatError(Zip::Ok).contains(QLatin1String("success")));
        // Success is worded alike in both classes, so callers can treat the two in the same way.
        QCOMPARE(unzip.formatError(UnZip::Ok), zip.formatError(Zip::Ok));
        // A number outside the enum must still yield some text, not an empty string.
        QVERIFY(!zip.formatError(Zip::ErrorCode(999)).isEmpty());
    }

    // Archives built by the test's own writer: stored and deflated entries are read.
    void readsStoredAndDeflatedEntries()
    {
        QTemporaryDir dir(path(QStringLiteral("readXXXXXX")));
        const QByteArray text = QByteArray("deflated text ").repeated(300);
        const QByteArray blob = randomBytes(1000);
        // Covers the four kinds of entry: stored with a nested name, deflated, a folder and a file
        // without data. The parent "sub" has no entry of its own and must be created for
        // stored.bin.
        rawzip::NewEntry stored{"sub/stored.bin", blob};
        rawzip::NewEntry deflated{"deflated.txt", text, 8};
        rawzip::NewEntry folder{"sub/deeper/", QByteArray()};
        rawzip::NewEntry empty{"empty.txt", QByteArray()};
        const QString archive = dir.path() + QStringLiteral("/raw.zip");
        writeFile(archive, rawzip::build({stored, deflated, folder, empty}));

        UnZip unzip;
        QCOMPARE(unzip.openArchive(archive), UnZip::Ok);
        const QString target = dir.path() + QStringLiteral("/out");
        QCOMPARE(unzip.extractAll(target), UnZip::Ok);
        QCOMPARE(readFile(target + QStringLiteral("/sub/stored.bin")), blob);
        QCOMPARE(readFile(target + QStringLiteral("/deflated.txt")), text);
        QVERIFY(QFileInfo(target + QStringLiteral("/sub/deeper")).isDir());
        // Existence and size are checked separately, because readFile() would return the same for
        // an empty and for a missing file.
        QVERIFY(QFileInfo(target + QStringLiteral("/empty.txt")).isFile());
        QCOMPARE(QFileInfo(target + QStringLiteral("/empty.txt")).size(), 0);
    }

    // One UnZip object goes through the failures one after the other, without closeArchive() in
    // between, so an earlier failure must not disturb the next openArchive(). Some damage is found
    // on opening, other damage not before extraction.
    void badArchivesReported()
    {
        QTemporaryDir dir(path(QStringLiteral("badXXXXXX")));
        UnZip unzip;
        QCOMPARE(unzip.extractAll(dir.path()), UnZip::NoOpenArchive);
        QCOMPARE(unzip.openArchive(dir.path() + QStringLiteral("/missing.zip")), UnZip::FileNotFound);

        const QString garbage = dir.path() + QStringLiteral("/garbage.forms");
        writeFile(garbage, randomBytes(2000));
        QCOMPARE(unzip.openArchive(garbage), UnZip::InvalidArchive);
        QVERIFY(!unzip.isOpen());

        const QByteArray good = rawzip::build({rawzip::NewEntry{"a.txt", "hello"}});
        const QString truncated = dir.path() + QStringLiteral("/truncated.zip");
        // Cutting 30 bytes removes the 22 bytes of the end record and the last 8 of the central
        // directory. Without the end record a reader cannot find the entries, so opening already
        // fails.
        writeFile(truncated, good.left(good.size() - 30));
        QCOMPARE(unzip.openArchive(truncated), UnZip::InvalidArchive);

        rawzip::NewEntry bad{"a.txt", QByteArray("checksum does not match")};
        bad.wrongCrc = true;
        const QString badCrc = dir.path() + QStringLiteral("/crc.zip");
        writeFile(badCrc, rawzip::build({bad}));
        // Opening succeeds because a wrong checksum does not show in the directory; it comes out
        // when the data is read. The file written up to then must be gone afterwards.
        QCOMPARE(unzip.openArchive(badCrc), UnZip::Ok);
        const QString target = dir.path() + QStringLiteral("/crc");
        QCOMPARE(unzip.extractAll(target), UnZip::Corrupted);
        QVERIFY(!QFileInfo::exists(target + QStringLiteral("/a.txt")));

        // 12 is the method number of bzip2 in the zip format. The sound entry first.txt stands in
        // front of it and must not be extracted either: methods are checked for the whole archive
        // before the first file is written.
        rawzip::NewEntry bzip{"b.txt", QByteArray("not really bzip2"), 12};
        const QString unsupported = dir.path() + QStringLiteral("/method.zip");
        writeFile(unsupported, rawzip::build({rawzip::NewEntry{"first.txt", "x"}, bzip}));
        QCOMPARE(unzip.openArchive(unsupported), UnZip::Ok);
        QCOMPARE(unzip.extractAll(dir.path() + QStringLiteral("/method")), UnZip::UnsupportedEntry);
        QVERIFY(treeOf(dir.path() + QStringLiteral("/method")).isEmpty());

        rawzip::NewEntry encrypted{"e.txt", QByteArray("cipher")};
        // Bit 0 of the flags marks an encrypted entry, which is reported in the same way as an
        // unknown method.
        encrypted.flags = 1;
        const QString crypt = dir.path() + QStringLiteral("/crypt.zip");
        writeFile(crypt, rawzip::build({encrypted}));
        QCOMPARE(unzip.openArchive(crypt), UnZip::Ok);
        QCOMPARE(unzip.extractAll(dir.path() + QStringLiteral("/crypt")), UnZip::UnsupportedEntry);

        for (int c = UnZip::Ok; c <= UnZip::WriteFailed; ++c)
            QVERIFY(!unzip.formatError(UnZip::ErrorCode(c)).isEmpty());
    }

    // A file that is there already is replaced whole or left as it was; a new file that
    // fails half-way is removed again.
    void damagedEntryKeepsOrRemovesFile()
    {
        QTemporaryDir dir(path(QStringLiteral("damagedXXXXXX")));
        const QString target = dir.path() + QStringLiteral("/target");
        writeFile(target + QStringLiteral("/kept.txt"), "old content");
        // The sound entry comes before the damaged one. It stays extracted after the failure, so
        // extraction is undone for the failing file and not for the whole archive.
        rawzip::NewEntry good{"new.txt", QByteArray("new content")};
        rawzip::NewEntry replacing{"kept.txt", QByteArray("damaged replacement")};
        replacing.wrongCrc = true;
        rawzip::NewEntry fresh{"fresh.txt", QByteArray("damaged new file"), 8};
        fresh.wrongCrc = true;
        const QString first = dir.path() + QStringLiteral("/first.zip");
        writeFile(first, rawzip::build({good, replacing}));
        UnZip unzip;
        QCOMPARE(unzip.openArchive(first), UnZip::Ok);
        QCOMPARE(unzip.extractAll(target), UnZip::Corrupted);
        // The old content must survive, so the new data may take the place of the file not before
        // its checksum has been compared.
        QCOMPARE(readFile(target + QStringLiteral("/kept.txt")), QByteArray("old content"));
        QCOMPARE(readFile(target + QStringLiteral("/new.txt")), QByteArray("new content"));
        // 0x6044 is rw-r--r-- in Qt's permission bits, which a file keeps even if a later entry
        // fails.
        QCOMPARE(QFile::permissions(target + QStringLiteral("/new.txt")) & 0x7077,
                 QFileDevice::Permissions(0x6044));

        const QString second = dir.path() + QStringLiteral("/second.zip");
        writeFile(second, rawzip::build({fresh}));
        QCOMPARE(unzip.openArchive(second), UnZip::Ok);
        QCOMPARE(unzip.extractAll(target), UnZip::Corrupted);
        QVERIFY(!QFileInfo::exists(target + QStringLiteral("/fresh.txt")));
        // Besides the missing fresh.txt, this shows that no temporary file is left in the target
        // folder by either failure.
        QCOMPARE(treeOf(target), (QStringList{QStringLiteral("kept.txt"), QStringLiteral("new.txt")}));
    }

    // Hostile archives: the whole archive is refused before anything is written.
    void hostileArchivesRefused_data()
    {
        QTest::addColumn<QString>("entryName");
        QTest::addColumn<bool>("symlink");
        QTest::addColumn<int>("expected");
        const int unsafe = UnZip::UnsafeEntryName;
        QTest::newRow("parent") << "../evil" << false << unsafe;
        QTest::newRow("parent backslash") << "..\\evil" << false << unsafe;
        // "%OUT%" and "%UNIQUE%" are placeholders that the test fills in, as the temporary folder
        // and the unique name are not known when the row is made.
        QTest::newRow("absolute outside") << "%OUT%/abs" << false << unsafe;
        QTest::newRow("absolute root") << "/%UNIQUE%" << false << unsafe;
        QTest::newRow("drive") << "C:/x" << false << unsafe;
        QTest::newRow("drive relative") << "C:x" << false << unsafe;
        QTest::newRow("backslash") << "a\\b" << false << unsafe;
        QTest::newRow("inner parent") << "dir/../../x" << false << unsafe;
        QTest::newRow("parent folder entry") << "../evildir/" << false << unsafe;
        QTest::newRow("dot") << "./x" << false << unsafe;
        // The hex escape ends at 'n', which is no hex digit, so the name holds the single control
        // character 1 between "bad" and "name".
        QTest::newRow("control") << "bad\x01name" << false << unsafe;
        QTest::newRow("empty name") << "" << false << unsafe;
        // The names in these two rows are harmless. The refusal must come from the file type in
        // the attributes, and it has its own code.
        QTest::newRow("symlink entry") << "link" << true << int(UnZip::SymbolicLinkEntry);
        QTest::newRow("symlink entry in folder") << "sub/link" << true << int(UnZip::SymbolicLinkEntry);
    }
    void hostileArchivesRefused()
    {
        QFETCH(QString, entryName);
        QFETCH(bool, symlink);
        QFETCH(int, expected);

        QTemporaryDir dir(path(QStringLiteral("hostileXXXXXX")));
        const QString outside = dir.path() + QStringLiteral("/outside");
        QDir().mkpath(outside);
        writeFile(outside + QStringLiteral("/victim.txt"), "untouched");
        // Process id and a random number make the name unlikely to exist in the root folder, where
        // the "absolute root" row would put its file; a match after the test then cannot be an old
        // file.
        const QString unique = QStringLiteral("pelmark-zip-test-%1-%2")
                                   .arg(QCoreApplication::applicationPid())
                                   .arg(QRandomGenerator::global()->generate());
        entryName.replace(QLatin1String("%OUT%"), outside);
        entryName.replace(QLatin1String("%UNIQUE%"), unique);

        rawzip::NewEntry hostile{entryName.toUtf8(), QByteArray("evil payload")};
        // Bit 11 of the flags declares the name to be UTF-8, which fits the toUtf8() above.
        hostile.flags = 0x0800;
        if (symlink) {
            // A symbolic link is stored in a zip file as an entry whose data is the path it points
            // to. The upper byte of madeBy, 3, stands for Unix and makes the upper half of the
            // attributes a file mode; 0120777 is a link with full permissions.
            hostile.data = (outside + QStringLiteral("/victim.txt")).toUtf8();
            hostile.madeBy = (3 << 8) | 20;
            hostile.externalAttr = 0120777u << 16;
        }
        const QString archive = dir.path() + QStringLiteral("/hostile.zip");
        // The refused entry stands between two sound ones. Since first.txt would be written before
        // it in a simple pass, an empty target afterwards proves that the entries are checked
        // before the extraction starts.
        writeFile(archive,
                  rawzip::build({rawzip::NewEntry{"first.txt", "first"}, hostile,
                                 rawzip::NewEntry{"last.txt", "last"}}));

        const QString work = dir.path() + QStringLiteral("/work");
        const QString target = work + QStringLiteral("/target");
        QDir().mkpath(target);
        // Taken over the parent of the target, with the archive and both folders in place, so that
        // a file written next to the target is noticed as well as one inside it.
        const QStringList before = treeOf(dir.path());

        UnZip unzip;
        // Opening does not judge the names; the refusal is due in extractAll().
        QCOMPARE(unzip.openArchive(archive), UnZip::Ok);
        const UnZip::ErrorCode ec = unzip.extractAll(target);
        QCOMPARE(int(ec), expected);
        QVERIFY(!unzip.formatError(ec).isEmpty());
        QVERIFY(unzip.formatError(ec) != unzip.formatError(UnZip::Ok));
        unzip.closeArchive();

        QCOMPARE(treeOf(dir.path()), before);
        QVERIFY(treeOf(target).isEmpty());
        QCOMPARE(readFile(outside + QStringLiteral("/victim.txt")), QByteArray("untouched"));
        // This place lies outside the recorded tree and has to be looked at on its own.
        QVERIFY(!QFileInfo::exists(QStringLiteral("/") + unique));
        // Seen from work/target, "../evil" leads to work/evil and "dir/../../x" to work/x. The
        // tree comparison above would reveal them too, but these checks name the spot.
        QVERIFY(!QFileInfo::exists(dir.path() + QStringLiteral("/evil")));
        QVERIFY(!QFileInfo::exists(work + QStringLiteral("/evil")));
        QVERIFY(!QFileInfo::exists(work + QStringLiteral("/x")));
    }

    // Links that already lie in the target folder are never followed.
    void existingLinksInTargetNotFollowed_data()
    {
        QTest::addColumn<QString>("linkName");
        QTest::addColumn<bool>("toFolder");
        QTest::addColumn<QString>("entryName");
        // The entry names are harmless as text; what leads outside is a link already on disk.
        // Followed, "d/evil.txt" would become outside/evil.txt, the second row would create a
        // folder there, and the third would overwrite victim.txt.
        QTest::newRow("through folder link") << "d" << true << "d/evil.txt";
        QTest::newRow("through deeper folder link") << "d" << true << "d/sub/evil.txt";
        QTest::newRow("onto file link") << "victim.txt" << false << "victim.txt";
    }
    void existingLinksInTargetNotFollowed()
    {
        QFETCH(QString, linkName);
        QFETCH(bool, toFolder);
        QFETCH(QString, entryName);
        QTemporaryDir dir(path(QStringLiteral("linksXXXXXX")));
        const QString outside = dir.path() + QStringLiteral("/outside");
        QDir().mkpath(outside);
        writeFile(outside + QStringLiteral("/victim.txt"), "untouched");
        const QString target = dir.path() + QStringLiteral("/target");
        QDir().mkpath(target);
        QVERIFY(QFile::link(toFolder ? outside : outside + QStringLiteral("/victim.txt"),
                            target + QLatin1Char('/') + linkName));
        const QString archive = dir.path() + QStringLiteral("/links.zip");
        writeFile(archive, rawzip::build({rawzip::NewEntry{entryName.toUtf8(), "evil payload"}}));
        const QStringList outsideBefore = treeOf(outside);

        UnZip unzip;
        QCOMPARE(unzip.openArchive(archive), UnZip::Ok);
        // Whether a path leaves the target is seen on the disk and not in the archive, so opening
        // succeeds and the extraction reports it with a code of its own.
        QCOMPARE(unzip.extractAll(target), UnZip::OutsideTarget);
        QCOMPARE(treeOf(outside), outsideBefore);
        QCOMPARE(readFile(outside + QStringLiteral("/victim.txt")), QByteArray("untouched"));
        // The link itself must remain too, neither removed nor replaced by a file or folder of the
        // same name.
        QVERIFY(QFileInfo(target + QLatin1Char('/') + linkName).isSymLink());
    }

    // Archives that hold more entries or bytes than the limits allow are refused whole,
    // before anything is written; at the limits they extract.
    void archivesBeyondTheLimitsRefused_data()
    {
        QTest::addColumn<QByteArray>("archive");
        QTest::addColumn<int>("maxEntries");  // 0: the defaults
        QTest::addColumn<qint64>("maxTotalSize");
        QTest::addColumn<int>("expected");
        // Three entries with 40 + 0 + 60 = 100 bytes unpacked. The folder counts as an entry.
        // Limits of 3 and 100 are just met, while 2 entries or 99 bytes are one too few, so the
        // rows fix the limits as inclusive.
        const QVector<rawzip::NewEntry> three{
            {"a.txt", QByteArray(40, 'a')}, {"d/", QByteArray()}, {"d/b.txt", QByteArray(60, 'b'), 8}};
        const int ok = UnZip::Ok;
        const int tooLarge = UnZip::TooLarge;
        QTest::newRow("at both limits") << rawzip::build(three) << 3 << qint64(100) << ok;
        QTest::newRow("one entry too many") << rawzip::build(three) << 2 << qint64(1000) << tooLarge;
        QTest::newRow("one byte too many") << rawzip::build(three) << 3 << qint64(99) << tooLarge;
        const QByteArray mebibyte(1024 * 1024, '\0');
        // 80 entries of 1 MiB add up to 80 MiB against a limit of 8 MiB, although the block is in
        // the file once. The count stays below 100, so the sum of the sizes is what must cause the
        // refusal.
        QTest::newRow("entries sharing one block")
            << sharedDataArchive(80, mebibyte) << 100 << qint64(8 * 1024 * 1024) << tooLarge;
        // The same construction with 4 MiB in total extracts, which shows that sharing data is not
        // refused as such.
        QTest::newRow("entries sharing one block, within the limit")
            << sharedDataArchive(4, mebibyte) << 100 << qint64(8 * 1024 * 1024) << ok;
        // A size field that claims 4 GiB goes beyond the default limit.
        QByteArray claimed = rawzip::build({rawzip::NewEntry{"big.bin", "small"}});
        // The position of the central directory is read from offset 16 of the end record. The
        // uncompressed size is at offset 24 of the record found there; four bytes 0xff make it
        // 4294967295. The data itself stays five bytes long, so the refusal rests on the claim and
        // not on what was unpacked.
        const int centralAt = int(rawzip::le32(claimed, claimed.size() - 22 + 16));
        claimed.replace(centralAt + 24, 4, QByteArray(4, '\xff'));
        QTest::newRow("claimed size beyond the default limit") << claimed << 0 << qint64(0) << tooLarge;
    }
    void archivesBeyondTheLimitsRefused()
    {
        QFETCH(QByteArray, archive);
        QFETCH(int, maxEntries);
        QFETCH(qint64, maxTotalSize);
        QFETCH(int, expected);
        QTemporaryDir dir;
        const QString file = dir.path() + QStringLiteral("/limits.zip");
        QVERIFY(writeFile(file, archive));
        const QString target = dir.path() + QStringLiteral("/target");
        UnZip unzip;
        // Rows with 0 skip setLimits() and so run against the defaults.
        if (maxEntries > 0)
            unzip.setLimits(maxEntries, maxTotalSize);
        QCOMPARE(unzip.openArchive(file), UnZip::Ok);
        // The expected warning must be announced before the call that prints it. Qt Test also
        // fails the case if the message does not come, so this checks the wording of the log line
        // too.
        if (expected == UnZip::TooLarge)
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(QStringLiteral("^unzip: refused .* (entries|bytes)$")));
        QCOMPARE(int(unzip.extractAll(target)), expected);
        if (expected == UnZip::TooLarge) {
            // Nothing may have been written, not even the entries that would still have fitted
            // within the limits.
            QVERIFY(treeOf(target).isEmpty());
            QVERIFY2(unzip.errorString().contains(QDir::toNativeSeparators(file)),
                     qPrintable(unzip.errorString()));
        } else {
            QVERIFY(!treeOf(target).isEmpty());
        }
    }

    // setLimits() can lower the limits but not lift them above the built-in ones.
    void limitsAreCappedByTheConstants()
    {
        // A limit above a constant is the constant: a claimed 4 GiB stays refused.
        QTemporaryDir dir;
        // Same archive as in the last row of the test above: an entry of five bytes whose
        // directory record claims 4294967295.
        QByteArray claimed = rawzip::build({rawzip::NewEntry{"big.bin", "small"}});
        const int centralAt = int(rawzip::le32(claimed, claimed.size() - 22 + 16));
        claimed.replace(centralAt + 24, 4, QByteArray(4, '\xff'));
        const QString file = dir.path() + QStringLiteral("/claimed.zip");
        QVERIFY(writeFile(file, claimed));
        UnZip unzip;
        unzip.setLimits(INT_MAX, std::numeric_limits<qint64>::max());
        QCOMPARE(unzip.openArchive(file), UnZip::Ok);
        // Just "bytes" is accepted here, as the size must be the ground for the refusal; one entry
        // does not exceed a number of entries.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^unzip: refused .* bytes$")));
        QCOMPARE(unzip.extractAll(dir.path() + QStringLiteral("/target")), UnZip::TooLarge);
    }

    // Every failure offers its reason for the user, naming the file with native separators;
    // a later success clears it.
    void failureReasons_data()
    {
        // The start of the action selects the class under test: "create" and "add" lead to Zip,
        // other words to UnZip. A new action has to follow this, or it ends up in the wrong
        // branch.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("subject");  // below the case's folder; the reason names it
        QTest::newRow("zip into a missing folder") << "create"
                                                   << "missing/x.zip";
        QTest::newRow("zip over an existing file") << "createExisting"
                                                   << "x.zip";
        QTest::newRow("zip a missing file") << "addFile"
                                            << "absent.txt";
        QTest::newRow("zip a missing folder") << "addDirectory"
                                              << "absent";
        QTest::newRow("unzip a missing archive") << "open"
                                                 << "absent.zip";
        QTest::newRow("unzip a file that is no archive") << "openGarbage"
                                                         << "garbage.zip";
        QTest::newRow("unzip an unsafe entry") << "unsafe"
                                               << "unsafe.zip";
        QTest::newRow("unzip a damaged entry") << "damaged"
                                               << "damaged.zip";
        // For the last two rows the reason must name the path that is in the way, not the archive.
        QTest::newRow("unzip onto a file") << "targetIsFile"
                                           << "target";
        QTest::newRow("unzip, a folder in the way") << "folderInTheWay"
                                                    << "target/a.txt";
    }

    // Provokes one failure, keeps its reason, then runs a complete success with the same object
    // and keeps the reason again. The two checks at the end are shared by all rows.
    void failureReasons()
    {
        QFETCH(QString, action);
        QFETCH(QString, subject);
        QTemporaryDir dir;
        const QString base = dir.path();
        const QString subjectPath = base + QLatin1Char('/') + subject;
        QString reason;
        QString lastGood;
        if (action.startsWith(QLatin1String("create")) || action.startsWith(QLatin1String("add"))) {
            Zip zip;
            if (action == "create") {
                QCOMPARE(zip.createArchive(subjectPath), Zip::OpenFailed);
            } else if (action == "createExisting") {
                QVERIFY(writeFile(subjectPath, "keep"));
                QCOMPARE(zip.createArchive(subjectPath, false), Zip::FileExists);
                QCOMPARE(readFile(subjectPath), QByteArray("keep"));
            } else {
                QCOMPARE(zip.createArchive(base + QStringLiteral("/out.zip")), Zip::Ok);
                const Zip::ErrorCode code
                    = action == "addFile" ? zip.addFile(subjectPath) : zip.addDirectory(subjectPath);
                QCOMPARE(code, Zip::FileNotFound);
            }
            // Must be fetched before the next calls, since a success clears it.
            reason = zip.errorString();
            QVERIFY(writeFile(base + QStringLiteral("/good.txt"), "good"));
            // After "addFile" and "addDirectory" out.zip is still open at this point, so
            // createArchive() must also accept a new archive while another one is unfinished.
            QCOMPARE(zip.createArchive(base + QStringLiteral("/good.zip")), Zip::Ok);
            QCOMPARE(zip.addFile(base + QStringLiteral("/good.txt")), Zip::Ok);
            QCOMPARE(zip.closeArchive(), Zip::Ok);
            lastGood = zip.errorString();
        } else {
            UnZip unzip;
            const QString target = base + QStringLiteral("/target");
            if (action == "open") {
                QCOMPARE(unzip.openArchive(subjectPath), UnZip::FileNotFound);
            } else if (action == "openGarbage") {
                QVERIFY(writeFile(subjectPath, QByteArray("not a zip archive at all").repeated(4)));
                QCOMPARE(unzip.openArchive(subjectPath), UnZip::InvalidArchive);
            } else {
                // In the unsafe and damaged rows the archive is itself the subject. In the other
                // two it is a.zip, and the subject is a file or folder standing where the
                // extraction wants to write.
                const QString archive = action == "unsafe" || action == "damaged"
                    ? subjectPath
                    : base + QStringLiteral("/a.zip");
                rawzip::NewEntry entry{action == "unsafe" ? QByteArray("../evil.txt") : QByteArray("a.txt"),
                                       "payload"};
                entry.wrongCrc = action == "damaged";
                QVERIFY(writeFile(archive, rawzip::build({entry})));
                // A file occupies the name of the target folder, so the folder cannot be created.
                if (action == "targetIsFile")
                    QVERIFY(writeFile(target, "a file"));
                // The other way round: a folder occupies the name of the file a.txt, and the file
                // cannot be put in its place.
                if (action == "folderInTheWay")
                    QVERIFY(QDir().mkpath(target + QStringLiteral("/a.txt")));
                QCOMPARE(unzip.openArchive(archive), UnZip::Ok);
                const UnZip::ErrorCode expected = action == "unsafe" ? UnZip::UnsafeEntryName
                    : action == "damaged"                            ? UnZip::Corrupted
                    : action == "targetIsFile"                       ? UnZip::CreateDirFailed
                                                                     : UnZip::WriteFailed;
                QCOMPARE(unzip.extractAll(target), expected);
                // For an unsafe name the reason must give the entry as well as the archive, which
                // is checked for all rows at the end.
                if (action == "unsafe")
                    QVERIFY2(unzip.errorString().contains(QStringLiteral("../evil.txt")),
                             qPrintable(unzip.errorString()));
            }
            reason = unzip.errorString();
            QVERIFY(writeFile(base + QStringLiteral("/good.zip"), rawzip::build({{"good.txt", "good"}})));
            // The archive of the failed extraction was not closed, so openArchive() has to replace
            // it here.
            QCOMPARE(unzip.openArchive(base + QStringLiteral("/good.zip")), UnZip::Ok);
            QCOMPARE(unzip.extractAll(base + QStringLiteral("/good")), UnZip::Ok);
            lastGood = unzip.errorString();
        }
        // The subject is compared with native separators because the reason is meant for the user.
        QVERIFY2(reason.contains(QDir::toNativeSeparators(subjectPath)), qPrintable(reason));
        QVERIFY2(lastGood.isEmpty(), qPrintable(lastGood));
    }
};

// Supplies main() with a QCoreApplication, so no display is needed. The moc output is included
// below since the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestZip)
#include "tst_zip.moc"
