/*
 * Checks the logger from outside: it starts the logger in a temporary folder, raises messages
 * through Qt's logging macros, and reads back the files, the captured standard error or the
 * messages that sinks received. The layout tests skip the files and stream records, hex dumps,
 * string lists and JSON into a string. The logger's state belongs to the whole process, so
 * cleanup() resets output, sinks, kept files and clean-up patterns after each test function or
 * data row. Most tests append to the same daily files, so they look for text of their own, look at
 * the end of the file, or use a folder of their own.
 */
#include "qtlogger.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

// The category string, not the variable name, ends up in the file name: a message of lcDb goes to
// "<date>_LogApp.log.db". The default category adds no suffix.
Q_LOGGING_CATEGORY(lcDb, "db")
Q_LOGGING_CATEGORY(lcLevels, "levels")
Q_LOGGING_CATEGORY(lcSink, "sinkcat")
Q_LOGGING_CATEGORY(lcBlocked, "blocked")

namespace {

// Set as the application name in initTestCase() and used to build the expected paths, so both
// sides of a path comparison come from the same constant.
const QString kApp = QStringLiteral("LogApp");

// Date part of a daily file's name, such as "2016-04-25". Date lines inside a single file use the
// short form "16-04-25" instead.
QString today()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

// A file that is missing or can't be opened gives a null string, so a check that looks for text in
// it simply fails. Text mode turns CRLF line ends into plain line feeds, which lets the callers
// split at '\n' on every platform.
QString readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// A failing QVERIFY leaves only this helper. The test is marked as failed, but its caller goes on
// with the next statement.
void touch(const QString& path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
}

// Splits a log text into entries: the lines of each entry that follows a head line.
QStringList linesOf(const QString& text)
{
    // A text that closes with a line end gives an empty last item. startAndStopBlocks() counts on
    // it for its last check.
    return text.split(QLatin1Char('\n'));
}

// The first match wins, so a needle has to be unique in its file. A miss gives -1, which the
// callers catch with checks such as at >= 2 before they step back to the head line.
int indexOfLineContaining(const QStringList& lines, const QString& needle)
{
    for (int i = 0; i < lines.size(); ++i)
        if (lines.at(i).contains(needle))
            return i;
    return -1;
}

#ifdef Q_OS_UNIX
// Sends the process's standard error into a file until finish() (or destruction).
class StderrCapture
{
public:
    // Works on descriptor 2 itself, so it catches whatever the process writes there, by stdio or
    // by a direct write.
    explicit StderrCapture(const QString& path)
        : m_path(path)
    {
        // Text still buffered belongs to the old target. Without the flush it would come out
        // later, in the capture file.
        std::fflush(stderr);
        m_saved = ::dup(2);
        // Descriptor 2 becomes a second handle to this file, so the first one can be closed at
        // once. O_TRUNC drops what an earlier capture left under the same path.
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 2);
        ::close(fd);
    }
    // Puts standard error back even when the scope is left without a call of finish().
    ~StderrCapture() { finish(); }

    // May be called more than once: the first call restores descriptor 2, and later ones, such as
    // the destructor's, only read the file again.
    QString finish()
    {
        if (m_saved >= 0) {
            // Has to come before the descriptor is switched back, or buffered text would miss the
            // capture file and reach the real standard error.
            std::fflush(stderr);
            ::dup2(m_saved, 2);
            ::close(m_saved);
            m_saved = -1;
        }
        return readAll(m_path);
    }

private:
    QString m_path;
    // Duplicate of the original standard error, owned by this object; -1 means that nothing is
    // left to restore.
    int m_saved = -1;
};
#endif

}  // namespace

// Qt Test calls the private slots in the order of their declaration, with initTestCase() first,
// cleanup() after each test function or data row and cleanupTestCase() last. A slot ending in
// _data fills the table for the slot of the same name. The order matters here, since tests share
// m_logs: one that expects a file to be absent must run before those that create it.
class TestLogger : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void startMakesTheFolderByTheFolderRule();
    void logEndlLinesUpUnderTheHead();
    void headColumns_data();
    void headColumns();
    void longFileNamePushesFieldsRight();
    void dateLineOnlyWithoutDailyFiles();
    void hexDumpLinesUpTextColumn();
    void hexDumpEmptyAndUnknownCodec();
    void stringListAndJsonLayout();
    void includingLoggerKeepsQtPrinting();

    void warningEntryInDailyFile();
    void categoryGoesToItsOwnFile();
    void entriesInTurnFindTheirFiles();
    void nonAsciiTextInTheLocaleCodec();
    void asciiPrefixCopied_data();
    void asciiPrefixCopied();
    void messageWrittenAsUtf8_data();
    void messageWrittenAsUtf8();
    void entryOfEachPlace_data();
    void entryOfEachPlace();
    void longMessageWrittenWhole();
    void defaultDebugIsNeverWritten();
    void outputOffAndMinimumTypeStillReachSinks();
    void sinksChangeWhileThreadsLog();
    void sinkMayChangeSinks();
    void singleFileEntriesCarryDateLine();
    void threadIdOfTheLoggingThread();
    void reopenedFileWithoutKeepOpen();
    void cleanupByDate();
    void singleFileStartsNoCleanupPass();
    void releaseRestoresQtHandler();
    void startAndStopBlocks();
    void keptFileGoesOnAfterFolderMoved();
    void keptManagerMovesToTheNextDay();
    void standardErrorOutput();
    void unopenableFileFallsBackToStandardError();

private:
    // Kept out of the slots section, or Qt Test could take it for a test.
    void startDailyLog(int days = 10, QtMsgType minimum = QtDebugMsg);

    // Deletes the folder with all logs in it when the test object is destroyed, which comes after
    // cleanupTestCase() has released the log.
    QTemporaryDir m_dir;
    // Folder shared by the tests that call startDailyLog(). Its files grow from test to test
    // within a run.
    QString m_logs;
};

// m_logs is only named here, not created; the first start of the logger makes the folder.
void TestLogger::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QCoreApplication::setApplicationName(kApp);
    m_logs = m_dir.filePath(QStringLiteral("logs"));
}

// Does not release the log: a logger started by one test keeps running until a later start or
// releaseLog(). Clearing the sinks also matters for lifetime, because some sinks hold references
// to local variables of the test that added them.
void TestLogger::cleanup()
{
    setLogOutput(LogFile);
    setLogSinks({});
    setKeepLogFilesOpen(true);
    setLogCleanupPatterns({});
}

void TestLogger::cleanupTestCase()
{
    releaseLog();
}

// Common start for tests on daily files. The output is chosen before initLog(), so that the start
// entry already goes to the file. As in touch(), a failed check returns from here only.
void TestLogger::startDailyLog(int days, QtMsgType minimum)
{
    int flags = LogFile;
    setLogOutput(flags);
    QVERIFY(initLog(m_logs, days, minimum));
    // The form of initLog() without a bool gives daily files. The single-file tests pass false as
    // the third of four arguments.
    QVERIFY(isDailyLog());
    QCOMPARE(logDir(), m_logs);
}

void TestLogger::startMakesTheFolderByTheFolderRule()
{
#ifdef Q_OS_UNIX
    // With an open umask a plain mkpath would leave the folders writable by everybody.
    const QString top = m_dir.filePath(QStringLiteral("made"));
    // Two missing levels, so that the parent folder made on the way is checked as well as the log
    // folder itself.
    const QString folder = top + QStringLiteral("/logs");
    int flags = LogFile;
    setLogOutput(flags);
    // The umask belongs to the whole process. It is put back right after the start and before the
    // first check, since a failing QVERIFY returns at once and would leave it open for the tests
    // that follow.
    const mode_t oldMask = ::umask(0);
    const bool started = initLog(folder, 10, QtDebugMsg);
    ::umask(oldMask);
    releaseLog();
    QVERIFY(started);
    for (const QString& made : {top, folder}) {
        QVERIFY2(QFileInfo(made).isDir(), qPrintable(made));
        // In Qt's permission bits 0x7055 is rwxr-xr-x: 7 for the owner, 5 for the group, 5 for
        // others. The mask clears the 0x0f00 digit, which tells what the current user may do and
        // so depends on who runs the test.
        QCOMPARE(int(QFile::permissions(made) & ~QFileDevice::Permissions(0x0f00)), 0x7055);
    }
    QVERIFY(readAll(folder + QStringLiteral("/%1_%2.log").arg(today(), kApp))
                .contains(QStringLiteral("Start logging")));
#else
    QSKIP("umask is a POSIX notion");
#endif
}

// The 15 blanks match the width of the time stamp: "[12:34:56.789] " is 1 + 12 + 1 + 1 characters.
// Continuation lines therefore start under the first column after the time.
void TestLogger::logEndlLinesUpUnderTheHead()
{
    QString text;
    QTextStream stream(&text);
    logEndl(stream) << "x";
    stream.flush();
    QCOMPARE(text, QStringLiteral("\n") + QString(15, QLatin1Char(' ')) + QStringLiteral("x"));
}

void TestLogger::headColumns_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("level");
    // Debug messages are labelled INFO, while QtInfoMsg itself gets no label, as the last row
    // shows.
    QTest::newRow("debug") << int(QtDebugMsg) << "INFO IN:";
    QTest::newRow("warning") << int(QtWarningMsg) << "WARNING IN:";
    QTest::newRow("critical") << int(QtCriticalMsg) << "CRITICAL IN:";
    // The record is only formatted, never raised as a message, so this row doesn't end the
    // process.
    QTest::newRow("fatal") << int(QtFatalMsg) << "FATAL IN:";
    QTest::newRow("info writes no level") << int(QtInfoMsg) << "";
}

// Walks along the head with col, one fixed-width column at a time. For "warning" the level starts
// at 15, the file at 15 + 16 = 31, the line number at 63, the thread label at 68 and the id at 82.
void TestLogger::headColumns()
{
    QFETCH(int, type);
    QFETCH(QString, level);
    QString text;
    QTextStream stream(&text);
    stream << LogRecord(true, "/src/some/dir/file.cpp", 18, "void f(int)", type);
    stream.flush();
    const QStringList lines = text.split(QLatin1Char('\n'));
    // A record is its head and the function line, with no line end after them; the message isn't
    // part of it.
    QCOMPARE(lines.size(), 2);
    const QString head = lines.at(0);

    QVERIFY2(QRegularExpression(QStringLiteral("^\\[\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d\\] $"))
                 .match(head.left(15))
                 .hasMatch(),
             qPrintable(head));
    int col = 15;
    // Without a level the column is left out, not filled with blanks, so for QtInfoMsg the file
    // name moves up to column 15.
    if (!level.isEmpty()) {
        QCOMPARE(head.mid(col, 16), level.leftJustified(16));
        col += 16;
    }
    QCOMPARE(head.mid(col, 32), QStringLiteral("file.cpp").leftJustified(32));
    col += 32;
    QCOMPARE(head.mid(col, 5), QStringLiteral("18   "));
    col += 5;
    QCOMPARE(head.mid(col, 14), QStringLiteral("THREAD_ID:    "));
    col += 14;
    const QString id = QString::number(reinterpret_cast<quintptr>(QThread::currentThreadId()), 16);
    // Compares up to the end of the line, so the blanks that pad a short id to 16 characters count
    // as part of the head.
    QCOMPARE(head.mid(col), id.leftJustified(16));
    QCOMPARE(lines.at(1), QString(15, QLatin1Char(' ')) + QStringLiteral("void f(int)"));
}

// The file column is a minimum width, not a limit. The name has 40 + 4 = 44 characters against 32,
// so it is written whole and the line number follows directly at 31 + 44 = 75, with the label at
// 80.
void TestLogger::longFileNamePushesFieldsRight()
{
    const QByteArray name(40, 'n');
    const QByteArray path = "dir/" + name + ".cpp";
    QString text;
    QTextStream stream(&text);
    stream << LogRecord(true, path.constData(), 7, "g", QtWarningMsg);
    stream.flush();
    const QString head = text.section(QLatin1Char('\n'), 0, 0);
    const QString whole = QString::fromLatin1(name + ".cpp");
    QCOMPARE(head.mid(31, whole.size()), whole);
    QCOMPARE(head.mid(31 + whole.size(), 5), QStringLiteral("7    "));
    QCOMPARE(head.mid(31 + whole.size() + 5, 10), QStringLiteral("THREAD_ID:"));
}

// With false as its first argument a record opens with a line that holds the date, and the usual
// head moves to the second line. A daily file has the date in its name and doesn't need it.
void TestLogger::dateLineOnlyWithoutDailyFiles()
{
    QString text;
    QTextStream stream(&text);
    stream << LogRecord(false, "a.cpp", 1, "f", QtWarningMsg);
    stream.flush();
    QCOMPARE(text.section(QLatin1Char('\n'), 0, 0),
             QStringLiteral("[%1]").arg(QDate::currentDate().toString(QStringLiteral("yy-MM-dd"))));
    QVERIFY(text.section(QLatin1Char('\n'), 1, 1).contains(QStringLiteral("WARNING IN:")));
}

// A full line is built from 8 bytes of 3 characters, a gap of 3, 8 more bytes and another 3: 24 +
// 3 + 24 + 3 = 54. With the 15 blanks in front, the text column starts at 69 however few bytes the
// line holds.
void TestLogger::hexDumpLinesUpTextColumn()
{
    QByteArray bytes;
    for (int i = 0; i < 20; ++i)
        bytes.append(char(i < 16 ? 'A' + i : i - 16));  // 16 letters, then 4 control bytes
    QString text;
    QTextStream stream(&text);
    stream << HexDump(bytes, "UTF-8");
    stream.flush();
    const QStringList lines = text.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(0), QStringLiteral("Bytearrray size = 20"));
    const QString pad(15, QLatin1Char(' '));
    QCOMPARE(lines.at(1),
             pad + QStringLiteral("41 42 43 44 45 46 47 48    49 4a 4b 4c 4d 4e 4f 50    ")
                 + QStringLiteral("ABCDEFGHIJKLMNOP"));
    // Four bytes take 12 characters and are padded to 54; control bytes show as dots in the text
    // column.
    QCOMPARE(lines.at(2), pad + QStringLiteral("00 01 02 03 ").leftJustified(54) + QStringLiteral("...."));
    QCOMPARE(lines.at(1).indexOf(QLatin1Char('A')), lines.at(2).indexOf(QLatin1Char('.')));

    // 9 bytes: 8, the gap, 1 more, padded to 54.
    QString nine;
    QTextStream nineStream(&nine);
    nineStream << HexDump(QByteArray("123456789"));
    nineStream.flush();
    QCOMPARE(nine.section(QLatin1Char('\n'), 1, 1),
             pad + QStringLiteral("31 32 33 34 35 36 37 38    39 ").leftJustified(54)
                 + QStringLiteral("123456789"));
}

// An empty array still gets its size line, then a remark in place of the dump. Here the output
// closes with a line end, while a filled dump stops right after its last text column.
void TestLogger::hexDumpEmptyAndUnknownCodec()
{
    QString text;
    QTextStream stream(&text);
    stream << HexDump(QByteArray());
    stream.flush();
    QCOMPARE(text,
             QStringLiteral("Bytearrray size = 0\n") + QString(15, QLatin1Char(' '))
                 + QStringLiteral("Byte array is empty\n"));

    // Unknown codec: the text column shows the bytes as Latin-1.
    QString latin;
    QTextStream latinStream(&latin);
    latinStream << HexDump(QByteArray("\xe9t\xe9"), "no-such-codec");
    latinStream.flush();
    QVERIFY(latin.endsWith(QString::fromUtf8("été")));

    // The state of a multi-byte character carries over a line break.
    QByteArray split(15, 'a');
    // 15 + 2 = 17 bytes: the first line of 16 takes the lead byte 0xc3, and 0xa9 goes to the
    // second. The decoder has to keep its state between lines for the letter to appear on the
    // second one.
    split.append("\xc3\xa9");  // é split between the chunks
    QString utf;
    QTextStream utfStream(&utf);
    utfStream << HexDump(split, "UTF-8");
    utfStream.flush();
    QVERIFY2(utf.endsWith(QString::fromUtf8("é")), qPrintable(utf));

    QString viaDebug;
    QDebug(&viaDebug) << HexDump(QByteArray("ab"));
    // Through QDebug the dump arrives as one quoted string.
    QVERIFY(viaDebug.startsWith(QLatin1Char('"')));
    QVERIFY(viaDebug.contains(QStringLiteral("61 62")));
}

// Each item starts with its own line end and padding, the first one too, so a list never continues
// the line it is streamed into.
void TestLogger::stringListAndJsonLayout()
{
    const QString pad = QStringLiteral("\n") + QString(15, QLatin1Char(' '));
    QString text;
    QTextStream stream(&text);
    stream << logLines(QStringList{QStringLiteral("one"), QStringLiteral("two")});
    stream.flush();
    QCOMPARE(text, pad + QStringLiteral("one") + pad + QStringLiteral("two"));

    QString json;
    QTextStream jsonStream(&json);
    jsonStream << logJson(QVariantMap{{QStringLiteral("k"), 1}});
    jsonStream.flush();
    // The closing pad is part of the layout: after the last brace the text moves on to a fresh,
    // padded line.
    QCOMPARE(json,
             pad + QStringLiteral("{") + pad + QStringLiteral("    \"k\": 1") + pad + QStringLiteral("}")
                 + pad);

    QString viaDebug;
    writeJson(QDebug(&viaDebug), QVariantList{1, 2});
    QVERIFY(viaDebug.contains(QStringLiteral("1,")));
}

void TestLogger::includingLoggerKeepsQtPrinting()
{
    // This file includes the logger header: string lists and variants still print as Qt
    // prints them, and the logger's layouts are asked for by name.
    QString list;
    QDebug(&list) << QStringList{QStringLiteral("a"), QStringLiteral("b")};
    // The trailing blank is the one QDebug puts after each streamed value.
    QCOMPARE(list, QStringLiteral("(\"a\", \"b\") "));
    QString variant;
    QDebug(&variant) << QVariant(1);
    QCOMPARE(variant, QStringLiteral("QVariant(int, 1) "));

    // The quoted form shows the line ends escaped.
    const QString quotedPad = QStringLiteral("\\n") + QString(15, QLatin1Char(' '));
    const QString pad = QStringLiteral("\n") + QString(15, QLatin1Char(' '));
    QString lines;
    QDebug(&lines) << logLines(QStringList{QStringLiteral("a"), QStringLiteral("b")});
    QCOMPARE(lines,
             QStringLiteral("\"") + quotedPad + QStringLiteral("a") + quotedPad + QStringLiteral("b\" "));
    QString json;
    // noquote() leaves the line ends real, so the expectation uses pad where the quoted list above
    // needs quotedPad.
    QDebug(&json).noquote() << logJson(QVariantList{1});
    QCOMPARE(json,
             pad + QStringLiteral("[") + pad + QStringLiteral("    1") + pad + QStringLiteral("]") + pad
                 + QLatin1Char(' '));
}

// An entry takes three lines: head, function and message, so the head is found two lines above the
// message. File, line and function come from Qt's message context, which release builds fill in
// only when QT_MESSAGELOGCONTEXT is defined.
void TestLogger::warningEntryInDailyFile()
{
    startDailyLog();
    const QString path = m_logs + QStringLiteral("/%1_%2.log").arg(today(), kApp);
    // Holds the number of the line right below. Nothing may come between the two, not even a
    // comment, or the number expected in the head is off.
    const int line = __LINE__ + 1;
    qWarning() << "first warning";
    QVERIFY(QFileInfo::exists(path));
    // The log is still running here, so an entry must have reached the file by the time the macro
    // returns. Many tests below rely on this.
    const QString text = readAll(path);
    QVERIFY(text.contains(QStringLiteral("Start logging")));
    const QStringList lines = linesOf(text);
    const int at = indexOfLineContaining(lines, QStringLiteral("first warning"));
    QVERIFY(at >= 2);
    // In the pattern for this line "tst_logger.cpp" has 14 characters, and the 18 blanks after it
    // fill the 32 of the file column.
    const QString head = lines.at(at - 2);
    QVERIFY2(QRegularExpression(QStringLiteral("^\\[\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d\\] WARNING IN:     "
                                               "tst_logger\\.cpp {18}%1 +THREAD_ID:    [0-9a-f]+ *$")
                                    .arg(line))
                 .match(head)
                 .hasMatch(),
             qPrintable(head));
    QVERIFY(lines.at(at - 1).startsWith(QString(15, QLatin1Char(' '))
                                        + QStringLiteral("void TestLogger::warningEntryInDailyFile")));
    QCOMPARE(lines.at(at), QString(15, QLatin1Char(' ')) + QStringLiteral("first warning"));
    // Daily files carry no date line.
    QVERIFY(!text.contains(QRegularExpression(QStringLiteral("^\\[\\d\\d-\\d\\d-\\d\\d\\]$"),
                                              QRegularExpression::MultilineOption)));

    // Only the owner may write to the log file, whatever the other permission bits are.
    const QFileDevice::Permissions perms = QFile::permissions(path);
    QVERIFY(!(perms & (QFileDevice::WriteGroup | QFileDevice::WriteOther)));
    QVERIFY(perms & QFileDevice::WriteOwner);
}

void TestLogger::categoryGoesToItsOwnFile()
{
    startDailyLog();
    qCWarning(lcDb) << "database line";
    // The category is appended after ".log". This keeps category files within the "*LogApp.log*"
    // filter checked below.
    const QString dbPath = m_logs + QStringLiteral("/%1_%2.log.db").arg(today(), kApp);
    QVERIFY(readAll(dbPath).contains(QStringLiteral("database line")));
    const QString mainPath = m_logs + QStringLiteral("/%1_%2.log").arg(today(), kApp);
    QVERIFY(!readAll(mainPath).contains(QStringLiteral("database line")));
    // Both match the clean-up filter.
    const QStringList matched = QDir(m_logs).entryList({QStringLiteral("*%1.log*").arg(kApp)}, QDir::Files);
    QVERIFY(matched.contains(QFileInfo(dbPath).fileName()));
    QVERIFY(matched.contains(QFileInfo(mainPath).fileName()));

    // The level words reach the file for every type the category lets through.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false\nlevels.debug=true"));
    // The rules set just above switch debug on for "levels" and off for the default category. They
    // stay in force after this test until another call replaces them.
    qCDebug(lcLevels) << "d-line";
    qCCritical(lcLevels) << "c-line";
    const QString levels = readAll(m_logs + QStringLiteral("/%1_%2.log.levels").arg(today(), kApp));
    // The debug message shows up under the label INFO, as in headColumns_data().
    QVERIFY(levels.contains(QStringLiteral("] INFO IN:")));
    QVERIFY(levels.contains(QStringLiteral("] CRITICAL IN:")));
}

void TestLogger::entriesInTurnFindTheirFiles()
{
    startDailyLog();
    // Path from the part after the application name: "log.db" gives "<date>_LogApp.log.db".
    const auto file = [this](const QString& suffix) {
        return readAll(m_logs + QStringLiteral("/%1_%2.%3").arg(today(), kApp, suffix));
    };
    // Categories in turn, the default name changed and the log stopped and started
    // between entries: each entry lands in the file of its category and name.
    qWarning() << "main 1";
    qCWarning(lcDb) << "db 1";
    qCWarning(lcDb) << "db 2";
    qWarning() << "main 2";
    // Replaces the "log" part for all files that follow, those of categories included: lcDb now
    // writes to "<date>_LogApp.other.db".
    setDefaultLogName(QStringLiteral("other"));
    qWarning() << "other 1";
    qCWarning(lcDb) << "other db 1";
    // cleanup() doesn't restore the default name, so the test has to do it.
    setDefaultLogName(QStringLiteral("log"));
    qWarning() << "main 3";
    releaseLog();
    startDailyLog();
    qWarning() << "main 4";
    qCWarning(lcDb) << "db 3";
    // Complete contents per file, in the order written. An entry in the wrong file fails twice: it
    // is missing from one list and extra in another.
    const QMap<QString, QStringList> expected{
        {QStringLiteral("log"),
         {QStringLiteral("main 1"), QStringLiteral("main 2"), QStringLiteral("main 3"),
          QStringLiteral("main 4")}},
        {QStringLiteral("log.db"), {QStringLiteral("db 1"), QStringLiteral("db 2"), QStringLiteral("db 3")}},
        {QStringLiteral("other"), {QStringLiteral("other 1")}},
        {QStringLiteral("other.db"), {QStringLiteral("other db 1")}}};
    const QStringList all{QStringLiteral("main "), QStringLiteral("db "), QStringLiteral("other ")};
    // Picks this test's messages out of files that other tests write to as well. A line counts if
    // it starts with one of the three words, is at most 4 characters longer and has no colon.
    // "other db 1" just fits: 6 + 4 = 10.
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        QStringList found;
        for (const QString& line : linesOf(file(it.key()))) {
            const QString text = line.trimmed();
            for (const QString& start : all)
                if (text.startsWith(start) && text.size() <= start.size() + 4
                    && !text.contains(QLatin1Char(':')))
                    found << text;
        }
        QCOMPARE(found, it.value());
    }
}

void TestLogger::nonAsciiTextInTheLocaleCodec()
{
    startDailyLog();
    const QString text = QStringLiteral("Тестовый дилер: %1 руб").arg(150);
    // noquote() writes the bare text. With quotes the message wouldn't follow the padding directly
    // and the search below would miss it.
    qWarning().noquote() << text;
    QFile file(m_logs + QStringLiteral("/%1_%2.log").arg(today(), kApp));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The tests run in a UTF-8 locale, so the system codec writes UTF-8.
    QVERIFY(file.readAll().contains((QString(15, QLatin1Char(' ')) + text + QLatin1Char('\n')).toUtf8()));
}

void TestLogger::asciiPrefixCopied_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("ascii");
    const QString ascii = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMN");
    QTest::newRow("empty") << QString() << 0;
    // Sizes on both sides of one and two blocks of eight, so that the block loop and the loop for
    // the rest each run with nothing, one unit and several units to do.
    for (int size : {1, 7, 8, 9, 15, 16, 17, 50})
        QTest::addRow("ASCII, %d units", size) << ascii.left(size) << size;
    // The highest ASCII value; 20 units are two blocks and a rest of four.
    QTest::newRow("0x7f is ASCII") << QString(20, QChar(0x7f)) << 20;
    // Units that are not ASCII by a bit of either byte, in every part of a block of eight.
    for (const ushort unit : {0x0080, 0x00e9, 0x0100, 0x0416, 0xff41, 0xd83d}) {
        // The expected count is the position of the foreign unit, as everything before it is
        // ASCII. In 50 units, 0 and 7 are the ends of the first block, 8 opens the second and 49
        // lies in the rest of two after six blocks. Units such as 0x0416 or 0xff41 have a low byte
        // below 0x80, so looking at the low byte alone would take them for ASCII.
        for (int at : {0, 3, 7, 8, 9, 15, 16, 49}) {
            QString text = ascii;
            text[at] = QChar(unit);
            QTest::addRow("U+%04X at %d", unit, at) << text << at;
        }
    }
}

// Checks both the returned count and that not one byte past it was written. With a foreign unit at
// 3 the result is "abc" followed by 58 - 3 = 55 untouched marks, so even a partly converted block
// of eight must not leave bytes behind.
void TestLogger::asciiPrefixCopied()
{
    QFETCH(QString, text);
    QFETCH(int, ascii);
    // Room for the text and a guard after it, which nothing may touch.
    QByteArray out(text.size() + 8, '#');
    QCOMPARE(int(LogEntry::copyAsciiPrefix(text, out.data())), ascii);
    QCOMPARE(out.left(ascii), text.left(ascii).toLatin1());
    QCOMPARE(out.mid(ascii), QByteArray(out.size() - ascii, '#'));
}

void TestLogger::messageWrittenAsUtf8_data()
{
    // The message is copied eight and one unit at a time while it is ASCII and converted by
    // QString from the first unit that is not, wherever it falls.
    QTest::addColumn<QString>("message");
    const QString ascii = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMN");
    for (int size : {1, 4, 15, 16, 17, 31, 32, 33, 50})
        QTest::addRow("ASCII, %d units", size) << ascii.left(size);
    // Each position is tried with a Cyrillic and a Latin-1 letter. Both take two bytes in UTF-8,
    // but only the Cyrillic one has a high byte that isn't zero.
    for (int at : {0, 3, 7, 8, 15, 16, 17, 31, 32, 47, 49}) {
        QString text = ascii;
        text[at] = QChar(0x0416);
        QTest::addRow("Cyrillic at %d", at) << text;
        text[at] = QChar(0x00e9);
        QTest::addRow("Latin-1 at %d", at) << text;
    }
    QString pair = ascii;
    // The four bytes are one character beyond the basic plane. It becomes a surrogate pair at
    // units 15 and 16, and converting the two halves apart would spoil it.
    pair.replace(15, 2, QString::fromUtf8("\xf0\x9f\x98\x80"));
    QTest::newRow("pair across the first sixteen") << pair;
    QTest::newRow("byte 0x7f") << ascii.left(20) + QChar(0x7f) + ascii.left(20);
}

// The rows append to one file, so only its end is compared. The line end at the front of tail pins
// the padding to exactly 15 blanks at the start of a line.
void TestLogger::messageWrittenAsUtf8()
{
    QFETCH(QString, message);
    startDailyLog();
    qWarning().noquote() << message;
    QFile file(m_logs + QStringLiteral("/%1_%2.log").arg(today(), kApp));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray tail = "\n" + QByteArray(15, ' ') + message.toUtf8() + '\n';
    QVERIFY(file.readAll().endsWith(tail));
}

void TestLogger::entryOfEachPlace_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("function");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("fileColumn");
    QTest::newRow("plain") << QByteArray("/src/a/plain.cpp") << QByteArray("void f()")
                           << QStringLiteral("plain text") << QStringLiteral("plain.cpp");
    // The same buffers hold each row's place in turn: a place at the address of the last
    // one, with the same line and lengths, still gets a head of its own.
    QTest::newRow("other place, same address") << QByteArray("/src/b/other.cpp") << QByteArray("void g()")
                                               << QStringLiteral("other text") << QStringLiteral("other.cpp");
    // The file name starts after the last slash or backslash. Its column is padded by characters,
    // not by bytes, so Cyrillic letters don't shift the fields behind it.
    QTest::newRow("non-ASCII names") << QByteArray("C:\\src\\файл.cpp") << QByteArray("void Класс::метод()")
                                     << QStringLiteral("сумма 150 руб") << QStringLiteral("файл.cpp");
    // The two bytes are not valid UTF-8. The expected name goes through QString's own decoding,
    // which puts replacement characters in their place.
    QTest::newRow("malformed file name") << QByteArray("/src/bad\xff\xfe.cpp") << QByteArray("h")
                                         << QStringLiteral("x") << QString::fromUtf8("bad\xff\xfe.cpp");
    QTest::newRow("text beyond the basic plane")
        << QByteArray("e.cpp") << QByteArray("e") << QString::fromUtf8("a \xf0\x9f\x98\x80 b \xc3\xa9")
        << QStringLiteral("e.cpp");
    // Even an empty message gets its line, which then holds nothing but the 15 blanks.
    QTest::newRow("empty message") << QByteArray("m.cpp") << QByteArray("m") << QString()
                                   << QStringLiteral("m.cpp");
}

// Logs twice from the same place: a marker that finds the row's part of the shared file, then the
// row's message. Seen from the marker at line at, the first head is at - 2, the second head at +
// 1, its function at + 2 and the message at + 3.
void TestLogger::entryOfEachPlace()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, function);
    QFETCH(QString, message);
    QFETCH(QString, fileColumn);
    startDailyLog();
    // Static, so that the addresses stay the same over all rows while the contents change.
    static char fileBuffer[64];
    static char functionBuffer[64];
    // Strictly smaller, which leaves room for the terminating zero that qstrcpy() writes.
    QVERIFY(file.size() < int(sizeof fileBuffer) && function.size() < int(sizeof functionBuffer));
    qstrcpy(fileBuffer, file.constData());
    qstrcpy(functionBuffer, function.constData());
    const QString marker = QStringLiteral("entry of %1").arg(QString::fromLatin1(QTest::currentDataTag()));
    QMessageLogger(fileBuffer, 77, functionBuffer).warning().noquote() << marker;
    QMessageLogger(fileBuffer, 77, functionBuffer).warning().noquote() << message;

    QFile log(m_logs + QStringLiteral("/%1_%2.log").arg(today(), kApp));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray bytes = log.readAll();
    const QStringList lines = linesOf(QString::fromUtf8(bytes));
    // The last match is the one this row wrote, whatever stands earlier in the file.
    const int at = lines.lastIndexOf(QString(15, QLatin1Char(' ')) + marker);
    QVERIFY(at >= 2 && at + 3 < lines.size());
    const QString id = QString::number(reinterpret_cast<quintptr>(QThread::currentThreadId()), 16);
    // The head without its time stamp: 16 for the level, 32 for the file, 5 for the line number,
    // 14 for the label and 16 for the id.
    const QString columns = QStringLiteral("WARNING IN:").leftJustified(16) + fileColumn.leftJustified(32)
        + QStringLiteral("77   THREAD_ID:    ") + id.leftJustified(16);
    const QString pad(15, QLatin1Char(' '));
    for (int head : {at - 2, at + 1}) {
        QCOMPARE(lines.at(head).mid(15), columns);
        QCOMPARE(lines.at(head + 1), pad + QString::fromUtf8(function));
    }
    QCOMPARE(lines.at(at + 3), pad + message);
    // The message's bytes are its UTF-8 form.
    QVERIFY(bytes.endsWith((pad + message + QLatin1Char('\n')).toUtf8()));
}

void TestLogger::longMessageWrittenWhole()
{
    startDailyLog();
    // Longer than the buffer a thread keeps for its entries, and a short one after it.
    QString message;
    // The limit counts UTF-16 units. Each part also holds a letter of two bytes, so the UTF-8 form
    // is longer than 200 KiB.
    for (int i = 0; message.size() < 200 * 1024; ++i)
        message += QStringLiteral("part %1 ё; ").arg(i);
    qWarning().noquote() << message;
    qWarning().noquote() << "after the long one";
    QFile log(m_logs + QStringLiteral("/%1_%2.log").arg(today(), kApp));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray bytes = log.readAll();
    const QByteArray pad(15, ' ');
    QVERIFY(bytes.contains(pad + message.toUtf8() + '\n'));
    // The short message has to be the very end of the file, with nothing of the long one left
    // behind it.
    QVERIFY(bytes.endsWith(pad + "after the long one\n"));
}

void TestLogger::defaultDebugIsNeverWritten()
{
    startDailyLog();
    qDebug() << "hidden debug line";
    // Shows that the logger was writing at this point, so the missing debug line was held back and
    // not merely lost with the rest.
    qWarning() << "visible after debug";
    const QString text = readAll(m_logs + QStringLiteral("/%1_%2.log").arg(today(), kApp));
    QVERIFY(text.contains(QStringLiteral("visible after debug")));
    QVERIFY(!text.contains(QStringLiteral("hidden debug line")));
}

// A sink gets the messages of its category before the minimum type and the output flags are
// considered. It also takes them over: they don't go to the category's file.
void TestLogger::outputOffAndMinimumTypeStillReachSinks()
{
    startDailyLog(10, QtCriticalMsg);
    QStringList sunk;
    // The sink refers to the local list, so it must not stay registered after the test returns. A
    // failed QCOMPARE in it only ends that one call of the sink.
    addLogSink(QStringLiteral("sinkcat"),
               [&sunk](QtMsgType type, const QMessageLogContext& context, const QString& message) {
                   QCOMPARE(type, QtWarningMsg);
                   QCOMPARE(QByteArray(context.category), QByteArray("sinkcat"));
                   sunk << message;
               });
    QVERIFY(logSinks().contains(QStringLiteral("sinkcat")));
    qWarning() << "below minimum";
    qCWarning(lcSink) << "to the sink";
    int off = 0;
    setLogOutput(off);
    QCOMPARE(logOutput(), 0);
    // The type reaches the minimum, so it is the cleared output alone that keeps this message out
    // of the file.
    qCritical() << "output off";
    qCWarning(lcSink) << "sink while off";

    QCOMPARE(sunk, QStringList({QStringLiteral("to the sink"), QStringLiteral("sink while off")}));
    const QString text = readAll(m_logs + QStringLiteral("/%1_%2.log").arg(today(), kApp));
    QVERIFY(!text.contains(QStringLiteral("below minimum")));
    QVERIFY(!text.contains(QStringLiteral("output off")));
    QVERIFY(!text.contains(QStringLiteral("to the sink")));
    // Holds only as long as no earlier test has written to this category's file. The tests further
    // down do create it, so this one has to run before them.
    QVERIFY(!QFileInfo::exists(m_logs + QStringLiteral("/%1_%2.log.sinkcat").arg(today(), kApp)));

    removeLogSink(QStringLiteral("sinkcat"));
    int file = LogFile;
    setLogOutput(file);
    // Critical on purpose: the minimum set at the start still applies once the sink is gone, and a
    // warning would be dropped.
    qCCritical(lcSink) << "sink removed";
    QVERIFY(readAll(m_logs + QStringLiteral("/%1_%2.log.sinkcat").arg(today(), kApp))
                .contains(QStringLiteral("sink removed")));
}

void TestLogger::sinksChangeWhileThreadsLog()
{
    // Workers log to a category whose sink the main thread keeps replacing and removing:
    // every message reaches a sink or the log, none is lost to a torn map.
    startDailyLog();
    // Atomic because several workers run the sink at the same moment.
    QAtomicInt sunk;
    const LogSink sink = [&sunk](QtMsgType, const QMessageLogContext&, const QString&) { sunk.ref(); };
    constexpr int kThreads = 4;
    constexpr int kMessages = 500;
    QList<QThread*> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads << QThread::create([] {
            for (int i = 0; i < kMessages; ++i)
                qCWarning(lcSink) << "worker message";
        });
    }
    // Registered before the workers start, so the first messages already meet a sink.
    addLogSink(QStringLiteral("sinkcat"), sink);
    for (QThread* thread : qAsConst(threads))
        thread->start();
    int rounds = 0;
    // Odd rounds remove the sink and even rounds replace the whole map, for as long as a worker is
    // running. The map holds two entries at most, which the check inside verifies while the
    // workers read it.
    while (std::any_of(threads.cbegin(), threads.cend(), [](QThread* t) { return t->isRunning(); })) {
        if (++rounds % 2)
            removeLogSink(QStringLiteral("sinkcat"));
        else
            setLogSinks({{QStringLiteral("sinkcat"), sink}, {QStringLiteral("other"), sink}});
        QVERIFY(logSinks().size() <= 2);
    }
    for (QThread* thread : qAsConst(threads)) {
        QVERIFY(thread->wait(30000));
        delete thread;
    }
    removeLogSink(QStringLiteral("sinkcat"));
    removeLogSink(QStringLiteral("other"));
    const QString text = readAll(m_logs + QStringLiteral("/%1_%2.log.sinkcat").arg(today(), kApp));
    // Each message must be counted once, by a sink or in the file: 4 * 500 = 2000 in total. No
    // other test writes "worker message", and the workers have been waited for, so both numbers
    // are final.
    QCOMPARE(sunk.loadRelaxed() + int(text.count(QStringLiteral("worker message"))), kThreads * kMessages);
}

void TestLogger::sinkMayChangeSinks()
{
    // A sink runs outside the logger mutex: it may log and change the sinks itself.
    startDailyLog();
    QStringList seen;
    addLogSink(QStringLiteral("sinkcat"),
               [&seen](QtMsgType, const QMessageLogContext&, const QString& message) {
                   seen << message;
                   // The sink leaves the map during its own call, so the logger has to keep the
                   // callable alive until it returns.
                   removeLogSink(QStringLiteral("sinkcat"));
                   qWarning() << "logged from a sink";
               });
    // This message goes to the sink, which removes itself, so the second one finds no sink and
    // lands in the category's file.
    qCWarning(lcSink) << "first";
    qCWarning(lcSink) << "second";
    // (Qt hands a message raised inside a message handler to its own default handler.)
    QCOMPARE(seen, QStringList{QStringLiteral("first")});
    QVERIFY(readAll(m_logs + QStringLiteral("/%1_%2.log.sinkcat").arg(today(), kApp))
                .contains(QStringLiteral("second")));
}

void TestLogger::singleFileEntriesCarryDateLine()
{
    const QString folder = m_dir.filePath(QStringLiteral("single"));
    int flags = LogFile;
    setLogOutput(flags);
    // The false asks for one file without a date in its name, here "LogApp.log", in a folder of
    // its own.
    QVERIFY(initLog(folder, 10, false, QtDebugMsg));
    QVERIFY(!isDailyLog());
    qWarning() << "single one";
    qWarning() << "single two";
    const QString text = readAll(folder + QStringLiteral("/%1.log").arg(kApp));
    const QString dateLine
        = QStringLiteral("[%1]").arg(QDate::currentDate().toString(QStringLiteral("yy-MM-dd")));
    const QStringList lines = linesOf(text);
    for (const QString& message : {QStringLiteral("single one"), QStringLiteral("single two")}) {
        const int at = indexOfLineContaining(lines, message);
        // The date line makes each entry four lines long, so three lines must come before the
        // message.
        QVERIFY(at >= 3);
        QCOMPARE(lines.at(at - 3), dateLine);
        QVERIFY(lines.at(at - 2).contains(QStringLiteral("WARNING IN:")));
    }
    // A daily file's name would begin with the year.
    QVERIFY(!QDir(folder).entryList({QStringLiteral("20*")}).size());
}

void TestLogger::threadIdOfTheLoggingThread()
{
    startDailyLog();
    QString id;
    // The worker writes id and the main thread reads it only after wait() has returned, so no lock
    // is needed.
    QThread* thread = QThread::create([&id] {
        id = QString::number(reinterpret_cast<quintptr>(QThread::currentThreadId()), 16);
        qWarning() << "from a worker thread";
    });
    thread->start();
    QVERIFY(thread->wait(5000));
    delete thread;
    const QStringList lines = linesOf(readAll(m_logs + QStringLiteral("/%1_%2.log").arg(today(), kApp)));
    const int at = indexOfLineContaining(lines, QStringLiteral("from a worker thread"));
    QVERIFY(at >= 2);
    QVERIFY(lines.at(at - 2).contains(QStringLiteral("THREAD_ID:    ") + id));
    // Makes the check above meaningful: an id taken from the main thread would not pass as the
    // worker's.
    QVERIFY(id != QString::number(reinterpret_cast<quintptr>(QThread::currentThreadId()), 16));
}

// With files closed after each entry, the removed file is simply created again by the next one.
// The entries written before the removal go with the old file, so later tests can't look for them.
void TestLogger::reopenedFileWithoutKeepOpen()
{
    startDailyLog();
    setKeepLogFilesOpen(false);
    qWarning() << "opened and closed";
    QFile::remove(m_logs + QStringLiteral("/%1_%2.log").arg(today(), kApp));
    qWarning() << "after removal";
    const QString text = readAll(m_logs + QStringLiteral("/%1_%2.log").arg(today(), kApp));
    QVERIFY(text.contains(QStringLiteral("after removal")));
    QVERIFY(!text.contains(QStringLiteral("opened and closed")));
}

void TestLogger::cleanupByDate()
{
    const QString folder = m_dir.filePath(QStringLiteral("cleanup"));
    QVERIFY(QDir().mkpath(folder));
    // The checks below pick the names by index, so their order matters. The files are all created
    // now; a file counts as old by the date in its name, not by its time stamp.
    const QStringList names = {
        QStringLiteral("2016-04-15_%1.log").arg(kApp),    QStringLiteral("2016-04-16_%1.log").arg(kApp),
        QStringLiteral("2016-04-14_%1.log.db").arg(kApp), QStringLiteral("notes_%1.log").arg(kApp),
        QStringLiteral("2016-04-01_Other.txt"),           QStringLiteral("2016-04-01_Other.dat"),
        QStringLiteral("2016-02-30_%1.log").arg(kApp),
    };
    for (const QString& name : names)
        touch(folder + QLatin1Char('/') + name);

    // Set before the start, because the start of a daily log already runs a clean-up pass.
    setLogCleanupPatterns({QStringLiteral("*.txt")});
    int flags = LogFile;
    setLogOutput(flags);
    QVERIFY(initLog(folder, 10, QtDebugMsg));  // runs a pass for today: all dated files are old
    const QStringList afterStart = QDir(folder).entryList(QDir::Files, QDir::Name);
    QVERIFY(!afterStart.contains(names.at(0)));
    QVERIFY(afterStart.contains(names.at(3)));
    QVERIFY(afterStart.contains(names.at(5)));

    // Brings back what the pass at the start deleted, so that the second pass sees the full set.
    for (const QString& name : names)
        touch(folder + QLatin1Char('/') + name);
    cleanupOldLogs(QDate(2016, 4, 25));
    const QStringList left = QDir(folder).entryList(QDir::Files, QDir::Name);
    QVERIFY(!left.contains(names.at(0)));  // 15 April + 10 days = 25 April
    QVERIFY(left.contains(names.at(1)));  // 16 April stays
    QVERIFY(!left.contains(names.at(2)));  // a category file of an old day
    QVERIFY(left.contains(names.at(3)));  // no date
    QVERIFY(!left.contains(names.at(4)));  // extra pattern
    QVERIFY(left.contains(names.at(5)));  // matches no pattern
    QVERIFY(left.contains(names.at(6)));  // not a valid date
}

void TestLogger::singleFileStartsNoCleanupPass()
{
    const QString folder = m_dir.filePath(QStringLiteral("single-cleanup"));
    QVERIFY(QDir().mkpath(folder));
    const QString old = folder + QStringLiteral("/2016-04-15_%1.log").arg(kApp);
    touch(old);
    int flags = LogFile;
    setLogOutput(flags);
    QVERIFY(initLog(folder, 10, false, QtDebugMsg));
    // With daily files the same start would have deleted it, as cleanupByDate() shows.
    QVERIFY(QFileInfo::exists(old));
    // A pass asked for still keeps the days that the start gave.
    cleanupOldLogs(QDate(2016, 4, 24));
    QVERIFY(QFileInfo::exists(old));
    // 15 April + 10 days = 25 April: the file survives a pass on the 24th and goes on the 25th.
    cleanupOldLogs(QDate(2016, 4, 25));
    QVERIFY(!QFileInfo::exists(old));
}

void TestLogger::releaseRestoresQtHandler()
{
    startDailyLog();
    const QString path = m_logs + QStringLiteral("/%1_%2.log").arg(today(), kApp);
    releaseLog();
    // Goes to Qt's own handler again. The stop entry is written before the log lets go, so it is
    // still found in the file.
    qWarning() << "after release";
    const QString text = readAll(path);
    QVERIFY(text.contains(QStringLiteral("Stop logging")));
    QVERIFY(!text.contains(QStringLiteral("after release")));
}

void TestLogger::startAndStopBlocks()
{
    // A fresh folder gives an empty file to begin with, which is why the lines can be checked by
    // their absolute index.
    const QString folder = m_dir.filePath(QStringLiteral("blocks"));
    int flags = LogFile;
    setLogOutput(flags);
    QVERIFY(initLog(folder, 10, QtDebugMsg));
    releaseLog();
    const QString path = folder + QStringLiteral("/%1_%2.log").arg(today(), kApp);
    const QStringList lines = linesOf(readAll(path));
    const QString pad(15, QLatin1Char(' '));
    // Two line ends, the rule of 80 dashes, the head, the function and the text.
    QVERIFY2(lines.size() >= 10, qPrintable(lines.join(QLatin1Char('|'))));
    QCOMPARE(lines.at(0), QString());
    QCOMPARE(lines.at(1), QString());
    QCOMPARE(lines.at(2), QString(80, QLatin1Char('-')));
    // The two literals join so that {8} applies to the blank after "INFO IN:": 8 characters and 8
    // blanks fill the level column of 16.
    const QRegularExpression head(QStringLiteral("^\\[\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d\\] INFO IN: "
                                                 "{8}qtlogger\\.cpp +\\d+ +THREAD_ID: +[0-9a-f]+ *$"));
    QVERIFY2(head.match(lines.at(3)).hasMatch(), qPrintable(lines.at(3)));
    // These two entries carry a bare function name, not the full signature that Qt's macros pass.
    QCOMPARE(lines.at(4), pad + QStringLiteral("initLog"));
    QCOMPARE(lines.at(5), pad + QStringLiteral("Start logging"));
    // The stop entry follows at once: no dashes before it.
    QVERIFY2(head.match(lines.at(6)).hasMatch(), qPrintable(lines.at(6)));
    QCOMPARE(lines.at(7), pad + QStringLiteral("releaseLog"));
    QCOMPARE(lines.at(8), pad + QStringLiteral("Stop logging"));
    // The empty piece after the last line end, so nothing follows the stop entry.
    QCOMPARE(lines.at(9), QString());
}

void TestLogger::keptFileGoesOnAfterFolderMoved()
{
    const QString folder = m_dir.filePath(QStringLiteral("moving"));
    const QString moved = m_dir.filePath(QStringLiteral("moved"));
    int flags = LogFile;
    setLogOutput(flags);
    QVERIFY(initLog(folder, 10, QtDebugMsg));
    qWarning() << "before the move";
    // Relies on cleanup() having set files to be kept open: the open handle follows the file to
    // its new folder, while opening by path would have gone to the old one.
    QVERIFY(QDir().rename(folder, moved));
    qWarning() << "after the move";
    releaseLog();
    // The open file took the entry; no new folder or file was made for it.
    const QString text = readAll(moved + QStringLiteral("/%1_%2.log").arg(today(), kApp));
    QVERIFY(text.contains(QStringLiteral("before the move")));
    QVERIFY(text.contains(QStringLiteral("after the move")));
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/%1_%2.log").arg(today(), kApp)));
}

// Drives a LoggerManager of its own and passes it the time, so the change of day is tested without
// waiting for midnight. Its name "day" stands where "log" stands in the usual file names.
void TestLogger::keptManagerMovesToTheNextDay()
{
    startDailyLog();
    const QDateTime midnight(QDate::currentDate().addDays(1), QTime(0, 0));
    const QString tomorrow = m_logs
        + QStringLiteral("/%1_%2.day").arg(midnight.date().toString(QStringLiteral("yyyy-MM-dd")), kApp);
    // Gives an empty string if the stream doesn't write to a QFile, which then fails the
    // comparison.
    const auto fileOf = [](const LoggerManager& manager) {
        const auto* file = qobject_cast<QFile*>(manager.stream()->device());
        return file ? QFileInfo(file->fileName()).absoluteFilePath() : QString();
    };
    LoggerManager manager(QStringLiteral("day"));
    const QString todays
        = QFileInfo(m_logs + QStringLiteral("/%1_%2.day").arg(today(), kApp)).absoluteFilePath();
    QCOMPARE(fileOf(manager), todays);
    // The same day, again and again: the file stays.
    for (int i = 0; i < 3; ++i) {
        // The last millisecond of today, 23:59:59.999, still belongs to today's file; one
        // millisecond later the file must change.
        manager.reopen(midnight.toMSecsSinceEpoch() - 1);
        QCOMPARE(fileOf(manager), todays);
    }
    manager.reopen(midnight.toMSecsSinceEpoch());
    QCOMPARE(fileOf(manager), QFileInfo(tomorrow).absoluteFilePath());
    // Closed first, since some platforms refuse to delete an open file. The successful removal
    // also proves that tomorrow's file was really created.
    manager.close();
    QVERIFY(QFile::remove(tomorrow));
}

void TestLogger::standardErrorOutput()
{
#ifdef Q_OS_UNIX
    startDailyLog();
    const QString file = m_logs + QStringLiteral("/%1_%2.log").arg(today(), kApp);
    QString captured;
    {
        StderrCapture capture(m_dir.filePath(QStringLiteral("stderr-only.txt")));
        int errOnly = LogStderr;
        setLogOutput(errOnly);
        qWarning() << "only on standard error";
        // The flags combine bit by bit, and each call replaces the earlier choice: with LogStderr
        // alone nothing goes to the file.
        int both = LogFile | LogStderr;
        setLogOutput(both);
        qCritical() << "on both outputs";
        // Standard error is restored before the first check, so the output of a failing check
        // isn't swallowed by the capture file.
        captured = capture.finish();
    }
    QVERIFY2(captured.contains(QStringLiteral("] WARNING IN:")), qPrintable(captured));
    QVERIFY(captured.contains(QString(15, QLatin1Char(' ')) + QStringLiteral("only on standard error\n")));
    QVERIFY(captured.contains(QStringLiteral("] CRITICAL IN:")));
    QVERIFY(captured.contains(QStringLiteral("on both outputs")));
    const QString text = readAll(file);
    QVERIFY(!text.contains(QStringLiteral("only on standard error")));
    QVERIFY(text.contains(QStringLiteral("on both outputs")));
#else
    QSKIP("standard error is captured through POSIX descriptors");
#endif
}

void TestLogger::unopenableFileFallsBackToStandardError()
{
#ifdef Q_OS_UNIX
    startDailyLog();
    // A folder where the category's log file should be: the file can't be opened.
    const QString blocked = m_logs + QStringLiteral("/%1_%2.log.blocked").arg(today(), kApp);
    // Opening a folder for writing fails whatever rights the process has, so the test doesn't
    // depend on the user who runs it.
    QVERIFY(QDir().mkpath(blocked));
    QString captured;
    {
        StderrCapture capture(m_dir.filePath(QStringLiteral("stderr-blocked.txt")));
        qCWarning(lcBlocked) << "nowhere to write";
        // Repeats the failure with files closed after each entry, so the fallback is tested with
        // both settings.
        setKeepLogFilesOpen(false);
        qCWarning(lcBlocked) << "still nowhere";
        captured = capture.finish();
    }
    QVERIFY(QFileInfo(blocked).isDir());
    QVERIFY2(captured.contains(QStringLiteral("nowhere to write")), qPrintable(captured));
    QVERIFY(captured.contains(QStringLiteral("still nowhere")));
    // rmdir() succeeds only on an empty folder, so this also shows that nothing was written
    // inside. It frees the path for later use as well.
    QVERIFY(QDir().rmdir(blocked));
#else
    QSKIP("standard error is captured through POSIX descriptors");
#endif
}

// Runs with a QCoreApplication and needs no display. The class is declared in a .cpp file, so its
// moc output has to be included after this line.
QTEST_GUILESS_MAIN(TestLogger)
#include "tst_logger.moc"
