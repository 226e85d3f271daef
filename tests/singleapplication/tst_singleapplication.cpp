#include "qtsingleapplication.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QUuid>
#include <QtTest>

#include <unistd.h>

namespace {

QString newId(const char* what)
{
    return QStringLiteral("pelmark-singleapp-test-%1-%2")
        .arg(QLatin1String(what), QUuid::createUuid().toString(QUuid::WithoutBraces));
}

// Runs the helper; returns its "running=" answer (0, 1) or -1.
int readAnswer(QProcess& p)
{
    if (!p.waitForStarted(10000))
        return -1;
    QByteArray out;
    while (!out.contains('\n')) {
        if (!p.waitForReadyRead(10000))
            return -1;
        out += p.readAllStandardOutput();
    }
    if (out.startsWith("running=0"))
        return 0;
    if (out.startsWith("running=1"))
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
    p.waitForFinished(10000);
    return answer;
}

}  // namespace

class TestSingleApplication : public QObject
{
    Q_OBJECT

public:
    explicit TestSingleApplication(QtSingleApplication* app) : m_app(app) {}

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
        QVERIFY(holder.waitForFinished(10000));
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
        QVERIFY(holder.waitForFinished(10000));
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
        QVERIFY(holder.waitForFinished(10000));
        QVERIFY(QFileInfo::exists(path));
        QCOMPARE(check(id), 0);
    }

    // A lock file left empty (a crash while it was written) blocks no start for ever.
    void unreadableLockFile()
    {
        const QString id = newId("empty");
        const QString path = QtSingleApplication::lockFilePath(id);
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QCOMPARE(check(id), 1);  // may be an owner that is still writing it
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
        }
        QCOMPARE(check(id), 0);
        QVERIFY(!QFileInfo::exists(path));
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
