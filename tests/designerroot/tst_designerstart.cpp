// The designer's whole run in child processes: each test makes a machine of its own
// (program data, settings, cache, runtime and home folders) and runs the start-up test
// program on it, which records what the run showed and did.

#include "reloginhandover.h"
#include "standintestsupport.h"
#include "testfiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using StandinTestSupport::TerminalStandin;

namespace {

// The tests search the machine's files for these bytes after a run, so the text must be one that
// no file would hold by chance. The search proves something only while the start-up test program
// uses the same password. The relogin test also hands it over as the stored one.
const QByteArray kTypedPassword = "Hand-over-Secret-4711";

using TestFiles::readFile;

// Makes the folder first, so tests can name paths in folders that do not exist yet. The call
// inside must stay qualified: a plain writeFile would call this function again without end.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    TestFiles::writeFile(path, bytes);
}

// The lines of one process, without its pid.
struct Run
{
    // A finished process on Unix gives 0 to 255, so -1000 marks a Run that was not filled from a
    // process and cannot match an expected code.
    int exitCode = -1000;
    bool crashed = false;  // ended by a signal
    QByteArray standardError;
    QStringList lines;  // every line of the record, with its pid

    // A record line is the pid, a space and the text: for the pid 123, "123 exit 0" gives "exit
    // 0". The space belongs to the comparison, or the pid 12 would also take the lines of 123. An
    // empty pid, as pids().value(0) gives for an empty record, finds no lines.
    QStringList linesOf(const QString& pid) const
    {
        QStringList own;
        for (const QString& line : lines) {
            if (line.startsWith(pid + QLatin1Char(' ')))
                own << line.mid(pid.size() + 1);
        }
        return own;
    }
    // The pids in the order they first recorded.
    QStringList pids() const
    {
        // The tests use the position to tell processes apart: the first pid is the process that
        // was started first, a later one the second instance, the restarted designer or the next
        // start on the same machine. A pid is taken once, however its lines mix with those of
        // others.
        QStringList result;
        for (const QString& line : lines) {
            const QString pid = line.section(QLatin1Char(' '), 0, 0);
            if (!result.contains(pid))
                result << pid;
        }
        return result;
    }
};

// Runs the statements on the SQLite file (made with its folder when missing).
bool execAll(const QString& file, const QStringList& statements)
{
    // SQLite makes a missing file but not a missing folder, so the folder comes first.
    QDir().mkpath(QFileInfo(file).absolutePath());
    bool ok = true;
    {
        // The inner block ends the life of the database handle and the query before removeDatabase
        // is called. Qt warns that the connection is still in use, and its queries stop working,
        // when one of them outlives the removal.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("made"));
        db.setDatabaseName(file);
        ok = db.open();
        QSqlQuery query(db);
        // After a failed open or statement the rest are skipped, so true means that the whole list
        // ran, in order.
        for (const QString& statement : statements)
            ok = ok && query.exec(statement);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("made"));
    return ok;
}

// The first value of the query's first row on the SQLite file, as text.
QString queryText(const QString& file, const char* sql)
{
    // The value stays empty when the file cannot be opened, the query fails, it gives no row or
    // the value is null. A caller cannot tell these apart, so it should compare with a text that
    // is not empty.
    QString value;
    {
        // The same block as in execAll, for the same reason. The connection has another name than
        // the one there, so the two do not replace each other.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("read"));
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(QLatin1String(sql)) && query.next())
                value = query.value(0).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("read"));
    return value;
}

QStringList tablesOf(const QString& file)
{
    // The names come back in one text, sorted by the inner select, and are cut at the commas:
    // "boxinfo,formProfiles" gives two entries. Without SkipEmptyParts a database with no tables
    // would give a list of one empty name instead of an empty list.
    return queryText(file,
                     "select group_concat(name) from (select name from sqlite_master "
                     "where type = 'table' order by name)")
        .split(QLatin1Char(','), Qt::SkipEmptyParts);
}

// A machine of its own: every folder that the program reads or writes.
class Machine
{
public:
    // The folders are made before a child starts, so the run meets an existing but empty machine.
    // The folder for system-wide settings that environment() names is not among them.
    Machine()
    {
        QVERIFY(m_dir.isValid());
        for (const QString& folder : {appDir(), configDir(), dataDir(), cacheDir(), runtimeDir(), homeDir()})
            QVERIFY(QDir().mkpath(folder));
        // The XDG rules demand a runtime folder that its owner alone can enter, and QStandardPaths
        // checks this. Other rights would bring warnings about the folder into the run.
        QFile::setPermissions(runtimeDir(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QString base() const { return m_dir.path(); }
    QString appDir() const { return m_dir.filePath(QStringLiteral("app")); }
    QString configDir() const { return m_dir.filePath(QStringLiteral("config")); }
    QString dataDir() const { return m_dir.filePath(QStringLiteral("data")); }
    // A folder with spaces in its path, so that the updates folder has them too.
    QString cacheDir() const { return m_dir.filePath(QStringLiteral("cache with spaces")); }
    QString runtimeDir() const { return m_dir.filePath(QStringLiteral("runtime")); }
    QString homeDir() const { return m_dir.filePath(QStringLiteral("home")); }
    QString recordFile() const { return m_dir.filePath(QStringLiteral("record.txt")); }
    // Put together by hand, because the test process does not run under the program's own names.
    // The two folder names below the cache folder must be the ones that the started program uses,
    // or it would not find the installers and leftovers that the tests place here.
    QString updatesDir() const { return cacheDir() + QStringLiteral("/Quorvex/PelmarkDesigner/updates"); }

    // The database file of a dealer.
    QString databaseFile(const QString& dealer) const
    {
        // The file name is the MD5 of the dealer number written as text, in 32 upper-case hex
        // digits, then ".DB". The upper case matters on file systems that tell cases apart: a
        // lower-case name would be another file, and the checks would look at nothing.
        return appDir() + QStringLiteral("/db/")
            + QString::fromLatin1(
                   QCryptographicHash::hash(dealer.toUtf8(), QCryptographicHash::Md5).toHex().toUpper())
            + QStringLiteral(".DB");
    }

    QProcessEnvironment environment(const QMap<QString, QString>& extra) const
    {
        // Starts from the environment of the test process, so that libraries and the loader work
        // as they do here, and then points each folder variable into the machine. The later steps
        // depend on this order.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PELMARK_APP_DIR"), appDir());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), configDir());
        // Names a folder that is never made, so system-wide settings of the real computer do not
        // reach the run.
        env.insert(QStringLiteral("XDG_CONFIG_DIRS"), base() + QStringLiteral("/xdg"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), dataDir());
        env.insert(QStringLiteral("XDG_CACHE_HOME"), cacheDir());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir());
        env.insert(QStringLiteral("HOME"), homeDir());
        // The children open windows, and the offscreen platform lets them do so without a display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("PELMARK_TEST_RECORD"), recordFile());
        // A hand-over variable inherited from the surrounding session would change how the child
        // logs in. It is removed before the extra values are added, so a test can still pass one
        // of its own.
        env.remove(QString::fromLatin1(ReloginHandover::kVariable));
        // Comes last, so the values of a test win over those set above.
        for (auto it = extra.constBegin(); it != extra.constEnd(); ++it)
            env.insert(it.key(), it.value());
        return env;
    }

    // Returns at once, while the child may still be starting; run() waits for the end, and
    // secondInstanceIsRefused waits for a record line. The caller owns the process, and the
    // QProcess destructor kills a child that still runs, so a test that stops early leaves none
    // behind.
    std::unique_ptr<QProcess> launch(const QStringList& arguments, const QMap<QString, QString>& extra) const
    {
        auto process = std::make_unique<QProcess>();
        process->setProgram(QStringLiteral(DESIGNERSTART_CHILD));
        process->setArguments(arguments);
        process->setProcessEnvironment(environment(extra));
        process->start();
        return process;
    }

    Run run(const QStringList& arguments, const QMap<QString, QString>& extra) const
    {
        std::unique_ptr<QProcess> process = launch(arguments, extra);
        Run result;
        // A run that hangs is killed after 90 seconds and then counts as crashed, because a kill
        // is an end by signal. The second wait lets QProcess collect that end before the exit
        // status is read.
        if (!process->waitForFinished(90000)) {
            process->kill();
            process->waitForFinished();
        }
        result.exitCode = process->exitCode();
        result.crashed = process->exitStatus() == QProcess::CrashExit;
        result.standardError = process->readAllStandardError();
        // These are the lines of the whole record file, not of this process alone: lines of
        // earlier runs and of processes still running on the same machine are among them. Callers
        // pick out the process they mean with pids() and linesOf().
        result.lines = records();
        return result;
    }

    // Reads the file anew at each call, so lines that another process adds later are seen by the
    // next call. The empty piece after the last line break is dropped.
    QStringList records() const
    {
        return QString::fromUtf8(readFile(recordFile())).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Waits until a line that ends so appears in the record.
    bool waitForRecord(const QString& ending, int timeoutMs = 60000) const
    {
        // Looks at the record about every 50 ms and keeps the event loop of the test running in
        // between. Comparing the ending spares the caller the pid: " waiting" matches "1234
        // waiting". The space in front keeps the text from matching the tail of a longer word.
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            for (const QString& line : records()) {
                if (line.endsWith(ending))
                    return true;
            }
            QTest::qWait(50);
        }
        return false;
    }

    // The files below the base folder whose content holds the bytes.
    QStringList filesHolding(const QByteArray& bytes) const
    {
        // Hidden files must be included, since staged files and other dot files are where a
        // password could be left. The search covers settings, databases, logs and the record
        // itself, all of which lie below the base folder.
        QStringList found;
        QDirIterator it(base(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (readFile(path).contains(bytes))
                found << path;
        }
        return found;
    }

private:
    QTemporaryDir m_dir;
};

// An installer in the updates folder: a script that writes its working folder into the
// marker file. Named after the digest of its content, or of other bytes.
QString writeInstaller(const Machine& machine, const QString& marker, bool rightDigest)
{
    // The constructor makes only the outer cache folder, so this one is made here, with rights for
    // its owner alone.
    QDir().mkpath(machine.updatesDir());
    QFile::setPermissions(machine.updatesDir(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The marker's path stands in single quotes because its name has a space, which the shell
    // would otherwise take as the end of the file name.
    const QByteArray script = "#!/bin/sh\npwd > '" + marker.toUtf8() + "'\n";
    // The file gets the plain script in both cases; only the bytes that are hashed for the name
    // differ. With a wrong digest the name therefore fits the script plus one more line, as if the
    // content had changed after it was named.
    const QByteArray named = rightDigest ? script : script + "# changed after download\n";
    const QString path = machine.updatesDir() + QStringLiteral("/pelmark-update-")
        + QString::fromLatin1(QCryptographicHash::hash(named, QCryptographicHash::Sha1).toHex())
        + QStringLiteral(".run");
    QFile file(path);
    // An empty path tells the caller that the installer could not be written in full; the test
    // checks this before it starts the run.
    if (!file.open(QIODevice::WriteOnly) || file.write(script) != script.size())
        return QString();
    // Closing writes the bytes out and must come before the script is started: Linux refuses to
    // execute a file that is still open for writing.
    file.close();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

bool waitForFile(const QString& path, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        // The shell makes the marker when it sets up the redirection, before pwd has written to
        // it. Waiting for existence alone could hand the caller an empty file.
        if (QFile::exists(path) && QFileInfo(path).size() > 0)
            return true;
        QTest::qWait(50);
    }
    return false;
}

// Leaves the files own ("cut off") and others ("kept"), runs a start that logs in and
// quits, and checks that it removed exactly the own ones.
void checkStartRemoves(const Machine& machine, const QStringList& own, const QStringList& others)
{
    for (const QString& path : own)
        writeFile(path, "cut off");
    for (const QString& path : others)
        writeFile(path, "kept");
    const Run run = machine.run({},
                                {{QStringLiteral("PELMARK_TEST_LOGIN"), QStringLiteral("7:bob")},
                                 {QStringLiteral("PELMARK_TEST_ACTION"), QStringLiteral("quit")}});
    // The checks in this helper return from the helper alone when they fail. A caller that goes on
    // to further checks has to ask QTest::currentTestFailed() first, as startRemovesOwnLeftovers
    // does.
    QCOMPARE(run.exitCode, 0);
    for (const QString& path : own)
        QVERIFY2(!QFileInfo::exists(path), qPrintable(path));
    // The content is compared, so a file that was emptied or replaced fails as well as one that
    // was removed.
    for (const QString& path : others)
        QCOMPARE(readFile(path), QByteArray("kept"));
}

}  // namespace

// Unix keeps the low eight bits of an exit code, so the tests see 256 more than a small negative
// code: -1 becomes 255, -44 becomes 212 and -144 becomes 112. The record holds the code as the
// program gave it. No state is shared between the tests: each row builds its own Machine, so their
// order does not matter.
class DesignerStartTest : public QObject
{
    Q_OBJECT

private slots:
    void normalRunEndsWithZero();
    void loginToTheServerAtStart();
    void secondInstanceIsRefused_data();
    void secondInstanceIsRefused();
    void databaseFailuresEndTheStart_data();
    void databaseFailuresEndTheStart();
    void cutOffDatabaseCreationIsMadeAgain_data();
    void cutOffDatabaseCreationIsMadeAgain();
    void updateStartsTheVerifiedInstaller_data();
    void updateStartsTheVerifiedInstaller();
    void changeOfUserRestartsWithTheNewSession_data();
    void changeOfUserRestartsWithTheNewSession();
    void reloginWithoutItsHandOverShowsTheDialog_data();
    void reloginWithoutItsHandOverShowsTheDialog();
    void startRemovesOwnLeftovers();
    void startRemovesOwnLeftoversBesideTheData();
};

void DesignerStartTest::normalRunEndsWithZero()
{
    Machine machine;
    // Debug lines reach the log whatever the system's logging rules say.
    const Run run = machine.run({},
                                {{QStringLiteral("PELMARK_TEST_LOGIN"), QStringLiteral("7:bob")},
                                 {QStringLiteral("PELMARK_TEST_ACTION"), QStringLiteral("quit")},
                                 {QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("default.debug=true")}});
    QCOMPARE(run.exitCode, 0);
    const QStringList lines = run.linesOf(run.pids().value(0));
    // The whole list is compared, so a missing line, an additional one or a changed order fails.
    // The first entry ends in a space because no arguments follow; a relogin start records them
    // there, joined with "|".
    const QStringList expected{QStringLiteral("start "),
                               QStringLiteral("environment-password 0"),
                               QStringLiteral("dialog LoginDlg"),
                               QStringLiteral("window create session 7 bob 1 typed"),
                               QStringLiteral("window showMaximized"),
                               QStringLiteral("window reloadCurrentUserLablel"),
                               QStringLiteral("window checkNeedPreloadedWorkspace"),
                               QStringLiteral("window destroyed"),
                               QStringLiteral("exit 0")};
    QCOMPARE(lines, expected);
    // The size is checked too, since an empty file would show only that the database was opened,
    // not that tables were made in it.
    QVERIFY(QFileInfo(machine.databaseFile(QStringLiteral("7"))).size() > 0);
    QVERIFY(QFileInfo(machine.appDir() + QStringLiteral("/store/forms")).isDir());
    QVERIFY(QFileInfo(machine.appDir() + QStringLiteral("/store/skins")).isDir());
    const QStringList logs = QDir(machine.appDir() + QStringLiteral("/logs")).entryList(QDir::Files);
    QVERIFY(!logs.isEmpty());
    QByteArray logText;
    for (const QString& log : logs)
        logText += readFile(machine.appDir() + QStringLiteral("/logs/") + log);
    QVERIFY(logText.contains("RELOGIN PARAMETERS ()"));
    // Covers the logs read above as well as the settings, the database and the record.
    QVERIFY(machine.filesHolding(kTypedPassword).isEmpty());
}

void DesignerStartTest::loginToTheServerAtStart()
{
    Machine machine;
    TerminalStandin standin;
    QVERIFY2(standin.start(machine.base() + QStringLiteral("/certificates")),
             qPrintable(standin.errorString()));
    // The connection settings of the machine name the stand-in.
    writeFile(
        machine.configDir() + QStringLiteral("/Quorvex/PelmarkDesigner.conf"),
        QStringLiteral("[CONNECTION]\nhost=127.0.0.1\nport=%1\n").arg(standin.server().port()).toUtf8());
    // The environment carries the path of this file, not the password itself.
    const QString passwordFile = machine.base() + QStringLiteral("/password");
    writeFile(passwordFile, standin.service().password().toUtf8());
    const QString dealer = QString::number(standin.service().dealerId());
    const Run run = machine.run(
        {},
        {{QStringLiteral("PELMARK_TEST_LOGIN"),
          dealer + QLatin1Char(':') + standin.service().userName() + QStringLiteral(":online")},
         {QStringLiteral("PELMARK_TEST_PASSWORD_FILE"), passwordFile},
         {QStringLiteral("PELMARK_TEST_ACTION"), QStringLiteral("quit")},
         {QString::fromLatin1(SslTrust::kExtraCaVariable), standin.certificates().caCertificateFile()}});
    QCOMPARE(run.exitCode, 0);
    const QStringList lines = run.linesOf(run.pids().value(0));
    QVERIFY2(
        lines.contains(
            QStringLiteral("window create session %1 %2 0 other").arg(dealer, standin.service().userName())),
        qPrintable(lines.join(QLatin1Char('\n'))));
    // Exactly one request: none would mean that the login did not go to the server, and two that
    // it was sent again.
    QCOMPARE(standin.server().requestsTo(QStringLiteral("/terminal-server/api/dsg/login")).size(), 1);
    QVERIFY(QFileInfo(machine.databaseFile(dealer)).size() > 0);
}

void DesignerStartTest::secondInstanceIsRefused_data()
{
    QTest::addColumn<QStringList>("arguments");
    // In both rows another instance holds the machine, and the word "relogin" without a dealer and
    // login must not get past it.
    QTest::newRow("plain start") << QStringList();
    QTest::newRow("relogin alone") << QStringList{QStringLiteral("relogin")};
}

void DesignerStartTest::secondInstanceIsRefused()
{
    QFETCH(QStringList, arguments);
    Machine machine;
    // The first instance is told to wait for this file, so the test decides when it ends.
    const QString stopFile = machine.base() + QStringLiteral("/stop");
    std::unique_ptr<QProcess> first
        = machine.launch({},
                         {{QStringLiteral("PELMARK_TEST_LOGIN"), QStringLiteral("7:bob")},
                          {QStringLiteral("PELMARK_TEST_ACTION"), QStringLiteral("wait:") + stopFile}});
    // The second start must not begin earlier: the first one has to be fully up, and its lines
    // must come first in the record, because the second is found below as pids().value(1).
    QVERIFY(machine.waitForRecord(QStringLiteral(" waiting")));

    const Run second
        = machine.run(arguments, {{QStringLiteral("PELMARK_TEST_LOGIN"), QStringLiteral("8:eve")}});
    // Written before the outcome of the second start is checked, so a failed check does not leave
    // the first instance waiting. Its exit code 0 shows that the refused start did not disturb it.
    writeFile(stopFile, "stop");
    QVERIFY(first->waitForFinished(30000));
    QCOMPARE(first->exitCode(), 0);

    QCOMPARE(second.exitCode, 255);
    const QStringList lines = second.linesOf(second.pids().value(1));
    QVERIFY2(lines.contains(QStringLiteral("prompt 1 none Warning|The application is already running!")),
             qPrintable(lines.join(QLatin1Char('\n'))));
    QVERIFY(!lines.contains(QStringLiteral("dialog LoginDlg")));
    // No line with "window" may appear at all: the refusal comes before the main window is
    // created, and the check above shows that it also comes before the login dialog.
    QVERIFY(lines.filter(QStringLiteral("window")).isEmpty());
    QCOMPARE(lines.last(), QStringLiteral("exit -1"));
}

void DesignerStartTest::databaseFailuresEndTheStart_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("prompt");
    QTest::newRow("no database folder")
        << QStringLiteral("folder") << QStringLiteral("prompt 2 none Error|Local database creation error");
    QTest::newRow("newer database")
        << QStringLiteral("newer")
        << QStringLiteral("prompt 3 none Database version error|The database requires a application update.");
    QTest::newRow("no database")
        << QStringLiteral("garbage")
        << QStringLiteral(
               "prompt 3 none Database version error|Database checking error. Try restart the application");
    // A database that holds data of its own but none of the program's tables is the user's:
    // it is kept as it is.
    QTest::newRow("rows of another kind")
        << QStringLiteral("foreign")
        << QStringLiteral(
               "prompt 3 none Database version error|Database checking error. Try restart the application");
}

void DesignerStartTest::databaseFailuresEndTheStart()
{
    QFETCH(QString, kind);
    QFETCH(QString, prompt);
    Machine machine;
    // The file must belong to the dealer who logs in below, 7, or the prepared state would not be
    // met.
    const QString file = machine.databaseFile(QStringLiteral("7"));
    if (kind == QLatin1String("folder")) {
        // The database folder is a file, so no database can be made in it.
        writeFile(machine.appDir() + QStringLiteral("/db"), "not a folder");
    } else if (kind == QLatin1String("garbage")) {
        // 27 bytes repeated 200 times give 5400 bytes without an SQLite header, so the file can be
        // taken neither for an empty database nor for a valid one.
        writeFile(file, QByteArray("this is no database at all\n").repeated(200));
    } else if (kind == QLatin1String("foreign")) {
        QVERIFY(execAll(file, {"create table notes (text text)", "insert into notes values ('mine')"}));
    } else {
        // The remaining kind is "newer": its version 99 lies above the 4 that a finished database
        // has.
        QVERIFY(execAll(
            file, {"create table boxinfo (metadata_version integer)", "insert into boxinfo values (99)"}));
    }
    // Taken before the run, for the comparison of the garbage file at the end.
    const QByteArray before = readFile(file);

    const Run run = machine.run({},
                                {{QStringLiteral("PELMARK_TEST_LOGIN"), QStringLiteral("7:bob")},
                                 {QStringLiteral("PELMARK_TEST_ACTION"), QStringLiteral("quit")}});
    QCOMPARE(run.exitCode, 255);
    const QStringList lines = run.linesOf(run.pids().value(0));
    QVERIFY2(lines.contains(prompt), qPrintable(lines.join(QLatin1Char('\n'))));
    QVERIFY(lines.filter(QStringLiteral("window")).isEmpty());
    QCOMPARE(lines.last(), QStringLiteral("exit -1"));
    if (kind == QLatin1String("garbage"))
        QCOMPARE(readFile(file), before);
    // Tables and rows are compared here, not bytes, because SQLite can change the header of a
    // database without touching its data, for example when the journal mode is switched.
    if (kind == QLatin1String("foreign")) {
        QCOMPARE(tablesOf(file), QStringList{QStringLiteral("notes")});
        QCOMPARE(queryText(file, "select group_concat(text) from notes"), QStringLiteral("mine"));
    }
}

void DesignerStartTest::cutOffDatabaseCreationIsMadeAgain_data()
{
    // A row fills either this column or the next one. The rows with a statement follow the
    // creation in its order: journal mode, the script from BEGIN to COMMIT, compaction, then the
    // migrations up to version 4.
    QTest::addColumn<QString>("killAt");  // the statement at whose start the first start is killed
    QTest::addColumn<QStringList>("made");  // or the statements that made the file it left
    QTest::newRow("before the journal mode") << "PRAGMA journal_mode" << QStringList();
    // The file holds the journal mode alone: 4096 bytes without a table.
    QTest::newRow("before the creation script") << "BEGIN" << QStringList();
    QTest::newRow("inside the creation script") << "CREATE TABLE IF NOT EXISTS pays (" << QStringList();
    QTest::newRow("before the creation's commit") << "COMMIT" << QStringList();
    QTest::newRow("before the compaction") << "VACUUM" << QStringList();
    QTest::newRow("inside the first migration")
        << "alter table formProfiles add column localUid" << QStringList();
    // The tables are already there at this point and the version alone is still behind, so the
    // next start has to finish the work on a database that looks almost complete.
    QTest::newRow("before the last version") << "update boxinfo set metadata_version = 4" << QStringList();
    // Made by hand and not by a kill: two tables of the program without a row in them. Nothing of
    // the user is lost when it is made again, unlike the database with foreign rows in
    // databaseFailuresEndTheStart, which must be kept.
    QTest::newRow("some of the tables, empty")
        << QString()
        << QStringList{"PRAGMA journal_mode = \"WAL\"", "create table groups (id integer primary key)",
                       "create table currencytable (id integer primary key)"};
}

// A start killed while it made the dealer's database (or a file left as such a kill
// leaves it): the next start makes the database whole and opens the window.
void DesignerStartTest::cutOffDatabaseCreationIsMadeAgain()
{
    QFETCH(QString, killAt);
    QFETCH(QStringList, made);
    Machine machine;
    const QString file = machine.databaseFile(QStringLiteral("7"));
    const QMap<QString, QString> start{{QStringLiteral("PELMARK_TEST_LOGIN"), QStringLiteral("7:bob")},
                                       {QStringLiteral("PELMARK_TEST_ACTION"), QStringLiteral("quit")}};
    if (!killAt.isEmpty()) {
        // A copy, so that the second start below runs without the kill.
        QMap<QString, QString> killed = start;
        killed.insert(QStringLiteral("PELMARK_TEST_KILL_SQL"), killAt);
        const Run first = machine.run({}, killed);
        // The first start must have died by a signal. A normal end would mean that the statement
        // was never reached, and the row would then test nothing.
        QVERIFY2(first.crashed, first.standardError.constData());
        QVERIFY(first.linesOf(first.pids().value(0)).filter(QStringLiteral("window")).isEmpty());
        // The file has to be there after the kill, or the second start would only make a new
        // database and not repair a cut-off one.
        QVERIFY(QFileInfo::exists(file));
    } else {
        QVERIFY(execAll(file, made));
    }

    const Run second = machine.run({}, start);
    // After a kill the record holds the lines of both starts, and with a file made by hand those
    // of one. The last pid is the second start in either case.
    const QStringList lines = second.linesOf(second.pids().last());
    QCOMPARE(second.exitCode, 0);
    QVERIFY2(lines.contains(QStringLiteral("window create session 7 bob 1 typed")),
             qPrintable(lines.join(QLatin1Char('\n'))));
    // Version 4 is set by the last migration, so it shows that the creation and the steps after it
    // were carried through.
    QCOMPARE(queryText(file, "select metadata_version from boxinfo"), QStringLiteral("4"));
    QVERIFY(tablesOf(file).contains(QStringLiteral("formProfiles")));
}

void DesignerStartTest::updateStartsTheVerifiedInstaller_data()
{
    QTest::addColumn<bool>("rightDigest");
    QTest::newRow("verified") << true;
    QTest::newRow("wrong digest") << false;
}

void DesignerStartTest::updateStartsTheVerifiedInstaller()
{
    QFETCH(bool, rightDigest);
    Machine machine;
    const QString marker = machine.base() + QStringLiteral("/installer ran");
    const QString installer = writeInstaller(machine, marker, rightDigest);
    QVERIFY(!installer.isEmpty());
    // Guards the test itself: with a space in the path, a start that splits the command at spaces
    // would fail to find the installer.
    QVERIFY(installer.contains(QLatin1Char(' ')));

    const Run run
        = machine.run({},
                      {{QStringLiteral("PELMARK_TEST_LOGIN"), QStringLiteral("7:bob")},
                       {QStringLiteral("PELMARK_TEST_ACTION"), QStringLiteral("update:") + installer}});
    // 212 is -44 in eight bits. The code is the same for both rows: the designer ends for the
    // update even when the installer is turned down, and only the marker and the error output tell
    // the cases apart.
    QCOMPARE(run.exitCode, 212);
    QCOMPARE(run.linesOf(run.pids().value(0)).last(), QStringLiteral("exit -44"));
    if (rightDigest) {
        // The installer is a process of its own that run() does not wait for, so its marker may
        // come after the designer has ended.
        QVERIFY(waitForFile(marker, 20000));
        // The script must run in the folder that holds it. The output of pwd ends in a line break,
        // which trimmed() takes off.
        QCOMPARE(readFile(marker).trimmed(), QFileInfo(installer).absolutePath().toUtf8());
    } else {
        // Nothing signals that an installer was not started, so the test gives one half a second
        // to show itself before it looks for the marker.
        QTest::qWait(500);
        QVERIFY(!QFile::exists(marker));
        QVERIFY2(run.standardError.contains("The update installer is not started"),
                 run.standardError.constData());
    }
}

void DesignerStartTest::changeOfUserRestartsWithTheNewSession_data()
{
    // In each row one of the two files exists and the other does not, so two rows cover both
    // outcomes for the project and for the skin.
    QTest::addColumn<bool>("projectExists");
    QTest::addColumn<bool>("themeExists");
    QTest::newRow("project kept, skin gone") << true << false;
    QTest::newRow("project gone, skin kept") << false << true;
}

void DesignerStartTest::changeOfUserRestartsWithTheNewSession()
{
    QFETCH(bool, projectExists);
    QFETCH(bool, themeExists);
    Machine machine;
    // Both paths are handed to the run whether or not the files are there; a missing one must be
    // passed over without ending the restart.
    const QString project = machine.base() + QStringLiteral("/projects/one/project.pmfpro");
    const QString theme = machine.base() + QStringLiteral("/skins/12/skin.qrc");
    if (projectExists)
        writeFile(project, "{}");
    if (themeExists)
        writeFile(theme, "<RCC/>");

    const Run first = machine.run({},
                                  {{QStringLiteral("PELMARK_TEST_LOGIN"), QStringLiteral("1:first")},
                                   {QStringLiteral("PELMARK_TEST_ACTION"), QStringLiteral("relogin:5:anna")},
                                   {QStringLiteral("PELMARK_TEST_PROJECT"), project},
                                   {QStringLiteral("PELMARK_TEST_THEME"), theme},
                                   {QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.debug=true")}});
    // 112 is -144 in eight bits, the code with which the first designer ends when the user
    // changes. run() waits for this process alone, not for the one that it starts.
    QCOMPARE(first.exitCode, 112);
    // Waits for the end of the restarted designer. The ending cannot match the "exit -144" of the
    // first one.
    QVERIFY(machine.waitForRecord(QStringLiteral(" exit 0")));
    // The record is read again, because first.lines was taken when the first process ended and may
    // lack lines of the second. The other values are fillers: only the lines are used from here
    // on.
    const Run all{0, false, QByteArray(), machine.records()};
    const QStringList pids = all.pids();
    QCOMPARE(pids.size(), 2);

    const QStringList ending = all.linesOf(pids.at(0));
    // One dialog at the start and one for the change of user.
    QCOMPARE(ending.filter(QStringLiteral("dialog LoginDlg")).size(), 2);
    QCOMPARE(ending.last(), QStringLiteral("exit -144"));

    const QStringList started = all.linesOf(pids.at(1));
    QCOMPARE(started.first(), QStringLiteral("start relogin|5|anna|1"));
    // The session comes from the hand-over, so the restarted designer must not ask for the login
    // again.
    QVERIFY(!started.contains(QStringLiteral("dialog LoginDlg")));
    QVERIFY2(started.contains(QStringLiteral("window create session 5 anna 1 typed")),
             qPrintable(started.join(QLatin1Char('\n'))));
    // Comparing whole lists checks two things at once: an existing project is opened exactly once,
    // with its full path, and a missing one is not tried at all.
    QCOMPARE(started.filter(QStringLiteral("window openProject")),
             projectExists ? QStringList{QStringLiteral("window openProject ") + project} : QStringList());
    QCOMPARE(started.filter(QStringLiteral("window openTheme")),
             themeExists ? QStringList{QStringLiteral("window openTheme ") + theme} : QStringList());
    // Looks at the lines of both processes, since the password could reach the environment on
    // either side of the restart.
    QCOMPARE(all.lines.filter(QStringLiteral("environment-password 1")), QStringList());
    QVERIFY(QFileInfo(machine.databaseFile(QStringLiteral("5"))).size() > 0);

    // Nothing of the password is left anywhere, and no hand-over file stays.
    QCOMPARE(machine.filesHolding(kTypedPassword), QStringList());
    QCOMPARE(QDir(machine.runtimeDir())
                 .entryList({QStringLiteral("pelmark-relogin-*")}, QDir::Files | QDir::Hidden),
             QStringList());
}

void DesignerStartTest::reloginWithoutItsHandOverShowsTheDialog_data()
{
    // -2 marks the row without a hand-over. The start asks for the dealer 5 and the login anna, so
    // the other rows each differ from it in one field alone: dealer 6, or login bob.
    QTest::addColumn<qint64>("handedDealer");
    QTest::addColumn<QString>("handedLogin");
    QTest::newRow("nothing handed over") << qint64(-2) << QString();
    QTest::newRow("another dealer") << qint64(6) << QStringLiteral("anna");
    QTest::newRow("another login") << qint64(5) << QStringLiteral("bob");
}

void DesignerStartTest::reloginWithoutItsHandOverShowsTheDialog()
{
    QFETCH(qint64, handedDealer);
    QFETCH(QString, handedLogin);
    Machine machine;
    // A third identity, found neither in the arguments nor in a hand-over. A session of dealer 9
    // can therefore come from the dialog alone.
    QMap<QString, QString> extra{{QStringLiteral("PELMARK_TEST_LOGIN"), QStringLiteral("9:typed")}};
    if (handedDealer != -2) {
        // A hand-over made on this machine, as an ending designer makes it.
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        const QByteArray config = qgetenv("XDG_CONFIG_HOME");
        // The hand-over is written by this test process, so for the call its own environment has
        // to name the machine's folders. Otherwise the file would land in the real runtime folder,
        // where the child does not look.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(machine.runtimeDir()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(machine.configDir()));
        ReloginHandover::Credentials credentials;
        credentials.dealerId = handedDealer;
        credentials.login = handedLogin;
        credentials.password = QString::fromLatin1(kTypedPassword);
        QString error;
        const QString name = ReloginHandover::write(credentials, &error);
        // Put back before the result is checked, because a failed QVERIFY2 leaves the function,
        // and the later tests would then run with the folders of a machine that is gone.
        qputenv("XDG_RUNTIME_DIR", runtime);
        qputenv("XDG_CONFIG_HOME", config);
        QVERIFY2(!name.isEmpty(), qPrintable(error));
        // The child learns the name of the hand-over from this variable; environment() adds it
        // after removing an inherited one.
        extra.insert(QString::fromLatin1(ReloginHandover::kVariable), name);
    }
    const Run run = machine.run(
        {QStringLiteral("relogin"), QStringLiteral("5"), QStringLiteral("anna"), QStringLiteral("0")}, extra);
    QCOMPARE(run.exitCode, 0);
    const QStringList lines = run.linesOf(run.pids().value(0));
    QVERIFY2(lines.contains(QStringLiteral("dialog LoginDlg")), qPrintable(lines.join(QLatin1Char('\n'))));
    QVERIFY(lines.contains(QStringLiteral("window create session 9 typed 1 typed")));
    // A hand-over that does not fit the arguments must be removed too, since it holds a password.
    QCOMPARE(QDir(machine.runtimeDir()).entryList({QStringLiteral("pelmark-relogin-*")}, QDir::Files),
             QStringList());
}

void DesignerStartTest::startRemovesOwnLeftovers()
{
    Machine machine;
    const QString app = machine.appDir();
    // What runs cut off by a kill left: staged files of writes and images, and a skin
    // replacement cut off between its renames (the old skin under its holder name).
    const QStringList own{app + QStringLiteral("/.pelmark-tmp.names.json.Qw12Er"),
                          app + QStringLiteral("/store/forms/5/.pelmark-tmp.projectFile.pmfpro.Ab3dE9"),
                          app + QStringLiteral("/providericons/.pelmark-tmp.f1.png.Xy12Zw")};
    // There is no folder "4" itself: the old skin has been moved away and the new one has not
    // taken its place. The two contents differ, so the check below can tell which of them was put
    // back.
    writeFile(app + QStringLiteral("/store/skins/.pelmark-old.4/skin.qrc"), "<RCC/>");
    writeFile(app + QStringLiteral("/store/skins/.pelmark-new.4/skin.qrc"), "<half/>");
    // Names the program does not give its staged files.
    const QStringList others{app + QStringLiteral("/store/forms/5/projectFile.pmfpro"),
                             app + QStringLiteral("/store/forms/5/projectFile.pmfpro.Ab3dE9"),
                             app + QStringLiteral("/providericons/.f1.png.Xy12Zw"),
                             app + QStringLiteral("/providericons/f1.png"),
                             app + QStringLiteral("/store/forms/.pelmark-new.8")};
    checkStartRemoves(machine, own, others);
    // A failed check in checkStartRemoves leaves that helper only. Without this the test would go
    // on and report failures that follow from the first.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(readFile(app + QStringLiteral("/store/skins/4/skin.qrc")), QByteArray("<RCC/>"));
    // With "4" as the single entry, hidden ones included, neither the old holder nor the half-made
    // new skin remains.
    QCOMPARE(QDir(app + QStringLiteral("/store/skins"))
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("4")});
    QByteArray logText;
    for (const QString& log : QDir(app + QStringLiteral("/logs")).entryList(QDir::Files))
        logText += readFile(app + QStringLiteral("/logs/") + log);
    // The removal of files and the repair of the skin folder are logged by separate messages, so
    // both are looked for.
    QVERIFY(logText.contains("Removed the leftover"));
    QVERIFY(logText.contains("Put right the cut-off replacement of the folder"));
}

// Staged files of the protection key, of a download and of packages and exports written
// where the user chose: the start removes them from those folders, and nothing else there.
void DesignerStartTest::startRemovesOwnLeftoversBesideTheData()
{
    Machine machine;
    const QString settings = machine.configDir() + QStringLiteral("/Quorvex");
    const QString builds = machine.homeDir() + QStringLiteral("/packages");
    const QString exports = machine.homeDir() + QStringLiteral("/exports");
    // The program learns from these two settings where the user keeps packages and exports, so the
    // file must be written before the start. Without it the folders below the home folder would
    // not be known to the run.
    writeFile(settings + QStringLiteral("/PelmarkDesigner.conf"),
              QStringLiteral("[USERCACHE]\nlastUserSelectBuildDir=%1\nlastUserSelectExportDir=%2\n")
                  .arg(builds, exports)
                  .toUtf8());
    // The download has the same form of name as a finished installer, with 40 hex digits, behind
    // the prefix of staged files.
    const QStringList own{settings + QStringLiteral("/.pelmark-tmp.userdata.key.Ab3dE9"),
                          machine.updatesDir()
                              + QStringLiteral("/.pelmark-tmp.pelmark-update-"
                                               "0123456789abcdef0123456789abcdef01234567.run.Qw12Er"),
                          builds + QStringLiteral("/.pelmark-tmp.kiosk.forms.Zx98Yw"),
                          exports + QStringLiteral("/.pelmark-tmp.work.pmwrk.Zx98Yw")};
    // Others' files, and staged names below those folders, which hold more than ours.
    const QStringList others{settings + QStringLiteral("/userdata.key.Ab3dE9"),
                             settings + QStringLiteral("/Other/.pelmark-tmp.other.conf.Ab3dE9"),
                             builds + QStringLiteral("/kiosk.forms"),
                             builds + QStringLiteral("/old/.pelmark-tmp.kiosk.forms.Zx98Yw")};
    checkStartRemoves(machine, own, others);
    // The settings file lies in the folder that is cleaned and has no staged name, so it must
    // still be there.
    QVERIFY(QFileInfo::exists(settings + QStringLiteral("/PelmarkDesigner.conf")));
}

// The windows belong to the child processes, so a core application is enough here and the test
// itself needs no display.
QTEST_GUILESS_MAIN(DesignerStartTest)
#include "tst_designerstart.moc"
