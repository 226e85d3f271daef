#include "appfolders.h"
#include "copyfolderrecursively.h"
#include "filedescriptornamerefs.h"
#include "messagecapture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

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
    void entriesStayUnderTheirKey();
    void writtenForTheOwnerOnly();

    // folder copy
    void copiesEverything();
    void neverOverwritesAFile();
    void missingSourceFails();
    void skipsLinksAndSpecialFiles();
    void copiesAreNotWritableByOthers();

private:
    QString refsPath() const { return m_dir->path() + QStringLiteral("/store/refs"); }
    void writeFile(const QString& path, const QByteArray& bytes);
    static QByteArray readFile(const QString& path);
    static BoxFileDescriptor descriptor(qint64 id, const QString& title);

    QScopedPointer<QTemporaryDir> m_dir;
};

void TestLocalStore::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    qputenv(AppFolders::kOverrideVariable, m_dir->path().toUtf8());
}

void TestLocalStore::cleanup()
{
    m_dir.reset();
}

void TestLocalStore::writeFile(const QString& path, const QByteArray& bytes)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

QByteArray TestLocalStore::readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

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
    if (stored)
        QVERIFY(FileDescriptorNameRefs().addDescriptor(descriptor(id, QStringLiteral("title %1").arg(id))));
    QCOMPARE(FileDescriptorNameRefs().displayName(id), name);
}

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

void TestLocalStore::unknownIdsLeaveTheFileAlone()
{
    {
        FileDescriptorNameRefs refs;
        QVERIFY(refs.setTitle(3, QStringLiteral("x")));
        QVERIFY(refs.removeDescriptor(3));
    }
    QVERIFY(!QFileInfo::exists(refsPath()));

    QVERIFY(FileDescriptorNameRefs().addDescriptor(descriptor(1, QStringLiteral("one"))));
    const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
    {
        QFile file(refsPath());
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
    }
    const QByteArray before = readFile(refsPath());
    FileDescriptorNameRefs refs;
    QVERIFY(refs.setTitle(2, QStringLiteral("x")));
    QVERIFY(refs.removeDescriptor(2));
    QCOMPARE(refs.displayName(2), QString());
    QCOMPARE(QFileInfo(refsPath()).lastModified().toSecsSinceEpoch(), old.toSecsSinceEpoch());
    QCOMPARE(readFile(refsPath()), before);

    QVERIFY(refs.setTitle(1, QStringLiteral("renamed")));
    QCOMPARE(FileDescriptorNameRefs().displayName(1), QStringLiteral("renamed"));
}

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

void TestLocalStore::lastEntryRemoved()
{
    QVERIFY(FileDescriptorNameRefs().addDescriptor(descriptor(8, QStringLiteral("eight"))));
    QVERIFY(FileDescriptorNameRefs().removeDescriptor(8));
    const QJsonDocument document = QJsonDocument::fromJson(readFile(refsPath()));
    QCOMPARE(document.object().keys(), QStringList{QStringLiteral("refs")});
    QVERIFY(document.object().value(QStringLiteral("refs")).isObject());
    QVERIFY(document.object().value(QStringLiteral("refs")).toObject().isEmpty());
}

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

void TestLocalStore::unreadableFileIsKept_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("not json") << QByteArray("{\"refs\": {\"1\": {\"title\": \"half");
    QTest::newRow("array root") << QByteArray("[1, 2]");
    QTest::newRow("no refs") << QByteArray("{\"names\": {}}");
    QTest::newRow("refs not an object") << QByteArray("{\"refs\": [1]}");
    QTest::newRow("empty file") << QByteArray();
}

void TestLocalStore::unreadableFileIsKept()
{
    QFETCH(QByteArray, content);
    writeFile(refsPath(), content);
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
    QVERIFY(!copyFolderRecursively(source, target));  // project.pmfpro exists already
    const QString other = m_dir->path() + QStringLiteral("/other");
    writeFile(other + QStringLiteral("/x.txt"), "x");
    QVERIFY(copyFolderRecursively(other, target));
    QCOMPARE(readFile(target + QStringLiteral("/x.txt")), QByteArray("x"));
}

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

void TestLocalStore::missingSourceFails()
{
    QVERIFY(!copyFolderRecursively(m_dir->path() + QStringLiteral("/missing"),
                                   m_dir->path() + QStringLiteral("/target")));
    QVERIFY(!QFileInfo::exists(m_dir->path() + QStringLiteral("/target")));
}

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
    QCOMPARE(QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("real.txt")});
    const QString log = capture.warnings().join(QLatin1Char('\n'));
    QCOMPARE(capture.warnings().size(), 4);
    for (const char* name : {"file-link", "folder-link", "broken-link", "fifo"})
        QVERIFY2(log.contains(QLatin1String(name)), qPrintable(log));
}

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

QTEST_MAIN(TestLocalStore)
#include "tst_localstore.moc"
