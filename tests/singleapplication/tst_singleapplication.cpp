#include "qtsingleapplication.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QScopeGuard>
#include <QUuid>
#include <QtTest>

#include <sys/file.h>
#include <unistd.h>

namespace {

QString newId(const char* what)
{
    return QStringLiteral("pelmark-singleapp-test-%1-%2")
        .arg(QLatin1String(what), QUuid::createUuid().toString(QUuid::WithoutBraces));
}

// Generous, so that a loaded machine (a 2-core one running tests in parallel) gets
// there; a working helper answers in well under a second.
constexpr int kWaitMs = 60000;

// The next line of the helper's output, without its line end; empty when none came.
QByteArray nextLine(QProcess& p)
{
    while (!p.canReadLine()) {
        if (!p.waitForReadyRead(kWaitMs))
            return QByteArray();
    }
    return p.readLine().trimmed();
}

// Returns the helper's "running=" answer (0, 1) or -1.
int readAnswer(QProcess& p)
{
    if (!p.waitForStarted(kWaitMs))
        return -1;
    const QByteArray line = nextLine(p);
    if (line == "running=0")
        return 0;
    if (line == "running=1")
        return 1;
    return -1;
}

void startHelper(QProcess& p, const char* mode, const QString& id)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral(SINGLEAPP_HOLDER_PATH), {QString::fromLatin1(mode), id});
}

int check(const QString& id)
{
    QProcess p;
    startHelper(p, "check", id);
    const int answer = readAnswer(p);
    p.waitForFinished(kWaitMs);
    return answer;
}

}  // namespace

class TestSingleApplication : public QObject
{
    Q_OBJECT

public:
    explicit TestSingleApplication(QtSingleApplication* app)
        : m_app(app)
    { }

private:
    QtSingleApplication* m_app;

private slots:
    void lockFolderIsPrivate()
    {
        const QString path = QtSingleApplication::lockFilePath(m_app->id());
        QVERIFY(!path.isEmpty());
        QCOMPARE(path, QtSingleApplication::lockFilePath(m_app->id()));
        QVERIFY(path != QtSingleApplication::lockFilePath(m_app->id() + QLatin1Char('x')));
        const QFileInfo folder(QFileInfo(path).absolutePath());
        QCOMPARE(folder.ownerId(), uint(::geteuid()));
        QCOMPARE(folder.permissions() & 0x0077, QFileDevice::Permissions());
        QVERIFY(!QFileInfo::exists(path));  // nothing is taken before the first check
    }

    // The helper holds this process's id; this process sees it running, and takes the
    // lock over once the helper has been killed.
    void otherProcessSeenThenStaleLockTakenOver()
    {
        const QString path = QtSingleApplication::lockFilePath(m_app->id());
        QProcess holder;
        startHelper(holder, "hold", m_app->id());
        QCOMPARE(readAnswer(holder), 0);
        QVERIFY(QFileInfo::exists(path));

        QVERIFY(m_app->isRunning());
        QVERIFY(m_app->isRunning());
        QCOMPARE(check(m_app->id()), 1);

        holder.kill();
        QVERIFY(holder.waitForFinished(kWaitMs));
        QCOMPARE(holder.exitStatus(), QProcess::CrashExit);
        QVERIFY2(QFileInfo::exists(path), "a killed owner leaves its lock file behind");

        QVERIFY(!m_app->isRunning());
        QLockFile probe(path);
        qint64 pid = 0;
        QString host;
        QString app;
        QVERIFY(probe.getLockInfo(&pid, &host, &app));
        QCOMPARE(pid, QCoreApplication::applicationPid());

        // Now this process is the one that runs.
        QCOMPARE(check(m_app->id()), 1);
        QVERIFY(!m_app->isRunning());
    }

    void lockReleasedWhenOwnerEnds()
    {
        const QString id = newId("release");
        QProcess holder;
        startHelper(holder, "hold", id);
        QCOMPARE(readAnswer(holder), 0);
        QCOMPARE(check(id), 1);
        QCOMPARE(check(newId("other")), 0);  // another id is another program

        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(kWaitMs));
        QCOMPARE(holder.exitStatus(), QProcess::NormalExit);
        QCOMPARE(holder.exitCode(), 0);
        QVERIFY(!QFileInfo::exists(QtSingleApplication::lockFilePath(id)));
        QCOMPARE(check(id), 0);
    }

    void oldLockOfLivingOwnerKeptThenTakenOverWhenKilled()
    {
        const QString id = newId("stale");
        const QString path = QtSingleApplication::lockFilePath(id);
        QProcess holder;
        startHelper(holder, "hold", id);
        QCOMPARE(readAnswer(holder), 0);
        // However old the lock file is, it is not stale while its owner runs.
        {
            QFile lock(path);
            QVERIFY(lock.open(QIODevice::ReadWrite));
            QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addDays(-2),
                                     QFileDevice::FileModificationTime));
        }
        QCOMPARE(check(id), 1);
        QVERIFY(holder.state() == QProcess::Running);

        holder.kill();
        QVERIFY(holder.waitForFinished(kWaitMs));
        QVERIFY(QFileInfo::exists(path));
        QCOMPARE(check(id), 0);
    }

    // A lock file left empty (a crash while it was written) blocks no start for ever:
    // it is taken over once it is a few seconds old (or dated ahead, after the clock was
    // set back), unless a process holds it. The helper is started first and checks only
    // when told, right after the file has been prepared.
    void unreadableLockFile_data()
    {
        QTest::addColumn<qint64>("ageSecs");
        QTest::addColumn<bool>("heldByTest");
        QTest::addColumn<int>("expected");
        QTest::newRow("fresh: may be an owner still writing it") << qint64(0) << false << 1;
        QTest::newRow("old: taken over") << qint64(60) << false << 0;
        QTest::newRow("dated ahead: taken over") << qint64(-86400) << false << 0;
        QTest::newRow("old but locked by a process") << qint64(60) << true << 1;
    }
    void unreadableLockFile()
    {
        QFETCH(qint64, ageSecs);
        QFETCH(bool, heldByTest);
        QFETCH(int, expected);
        const QString id = newId("empty");
        const QString path = QtSingleApplication::lockFilePath(id);
        const auto removeLeftOver = qScopeGuard([&path] { QFile::remove(path); });

        QProcess helper;
        startHelper(helper, "gated", id);
        QVERIFY(helper.waitForStarted(kWaitMs));
        QCOMPARE(nextLine(helper), QByteArray("ready"));

        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(
            f.setFileTime(QDateTime::currentDateTime().addSecs(-ageSecs), QFileDevice::FileModificationTime));
        if (heldByTest)
            QCOMPARE(::flock(f.handle(), LOCK_EX | LOCK_NB), 0);
        else
            f.close();

        helper.write("go\n");
        QCOMPARE(readAnswer(helper), expected);
        QVERIFY(helper.waitForFinished(kWaitMs));
        QCOMPARE(helper.exitCode(), 0);
        // Taken over: the helper held the lock and released it when it ended.
        QCOMPARE(QFileInfo::exists(path), expected == 1);
        f.close();
    }
};

// The application object under test must be the process's one application object, so
// the test builds it itself.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QtSingleApplication app(newId("main"), argc, argv);
    TestSingleApplication test(&app);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_singleapplication.moc"
