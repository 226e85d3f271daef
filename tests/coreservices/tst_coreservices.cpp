/*
 * Runs Qt Test cases against worker threads and their controller, the settings store with its
 * scrambling, the session object and the version types. The fixture workers and controller count
 * calls and hold switches that a test sets before starting threads; atomics and shared flags carry
 * facts between the threads. Several cases touch process-wide state (scope and name of the
 * settings, scramble key override, current session), so initTestCase() sets the base and the cases
 * put back what they change. The same program also serves as its own child process: main() looks
 * at an environment variable first and then either runs the tests or plays the busy program.
 */
#include "abstractsettingsclass.h"
#include "abstractworker.h"
#include "abstractworkercontroller.h"
#include "abstractworkerthread.h"
#include "appsession.h"
#include "programversion.h"
#include "qtlogger.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QNetworkCookie>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <functional>
#include <memory>

// ---------------------------------------------------------------------------------------
// Worker fixtures

class TestWorker : public AbstractWorker
{
    Q_OBJECT
public:
    // Plain switches, read in the worker's thread: set them before that thread starts, never while
    // it runs.
    bool startResult = true;
    bool stopResult = true;
    // Counted in the worker's thread and polled from the test's thread, hence atomic.
    QAtomicInt startCalls;
    QAtomicInt stopCalls;
    // The static counts can still be read after a worker has been deleted. Nothing resets them
    // between tests, so a test takes a reading first and compares the difference.
    static QAtomicInt s_startCalls;
    static QAtomicInt s_stopCalls;
    static QAtomicInt s_deleted;
    // Stays null until startWork() has run, then tells which thread ran it.
    QThread* startedIn = nullptr;

    // Counts deletions, so that a test can tell both a leaked worker and the exact number that
    // went.
    ~TestWorker() override { s_deleted.ref(); }

    using AbstractWorker::startWork;

protected:
    // The call is counted whatever the result, so a failed start shows up as one call and no
    // started() signal.
    bool startWork() override
    {
        startCalls.ref();
        s_startCalls.ref();
        startedIn = QThread::currentThread();
        return startResult;
    }
    bool stopWork() override
    {
        stopCalls.ref();
        s_stopCalls.ref();
        return stopResult;
    }
};
QAtomicInt TestWorker::s_startCalls;
QAtomicInt TestWorker::s_stopCalls;
QAtomicInt TestWorker::s_deleted;

// Busy in startWork: until its thread is asked to stop when it heeds the request, else until
// the test releases it. The flags outlive the worker, which goes in its own thread.
class BusyWorker : public AbstractWorker
{
    Q_OBJECT
public:
    // Signals between test and worker: the worker raises busy once it is inside startWork(), the
    // test raises release to let it go. Shared ownership keeps the flags alive for whichever side
    // finishes last.
    struct Flags
    {
        QAtomicInt busy;
        QAtomicInt release;
    };
    BusyWorker(bool heedsRequest, std::shared_ptr<Flags> flags)
        : m_heeds(heedsRequest)
        , m_flags(std::move(flags))
    { }

protected:
    // Blocks on purpose. While the loop runs, the thread handles no events, so nothing that waits
    // for its event loop gets through; only the interruption request or the release flag ends it.
    bool startWork() override
    {
        // Raised before the loop, so a test that sees it knows the worker has entered startWork()
        // and a stop will meet a busy thread.
        m_flags->busy.storeRelease(1);
        while (!m_flags->release.loadAcquire()
               && !(m_heeds && QThread::currentThread()->isInterruptionRequested()))
            QThread::msleep(2);
        return true;
    }
    bool stopWork() override { return true; }

private:
    bool m_heeds;
    std::shared_ptr<Flags> m_flags;
};

// Controller whose workers, result and thread starts are chosen by the test. All switches must be
// set before start(), which leads to createWorkers().
class TestController : public AbstractWorkerController
{
    Q_OBJECT
public:
    int workers = 2;
    bool result = true;
    bool startThreads = true;
    // Makes the workers when set, instead of TestWorker.
    std::function<AbstractWorker*()> makeWorker;
    int workerStartedCalls = 0;
    // Weak pointers to each worker handed out: an entry turns null when its worker is destroyed,
    // which is how tests check that nothing is left behind.
    QList<QPointer<AbstractWorker>> made;

    using AbstractWorkerController::addWorker;
    using AbstractWorkerController::removeFinishedThreads;

protected:
    // The result is returned after the workers have been added and started. With result set to
    // false the controller is therefore left with live threads that it has to stop again.
    bool createWorkers() override
    {
        for (int i = 0; i < workers; ++i) {
            AbstractWorker* worker = makeWorker ? makeWorker() : new TestWorker;
            made << worker;
            // From here on the worker belongs to a thread object that the controller lists; with
            // startThreads off, that thread stays listed but never runs.
            AbstractWorkerThread* thread = addWorker(worker);
            if (startThreads)
                thread->start();
        }
        return result;
    }
    // Needs no atomic: it is called in the controller's own thread, the one in which the tests
    // read the count.
    void onWorkerStarted() override { ++workerStartedCalls; }
};

// Set in the environment of the child process that ends with a busy worker thread.
constexpr const char* kBusyAtExitVariable = "PELMARK_TEST_BUSY_WORKER_AT_EXIT";

// ---------------------------------------------------------------------------------------
// Settings fixture

class TestSettings : public AbstractSettingsClass
{
public:
    using AbstractSettingsClass::AbstractSettingsClass;
    // Empty when no group is open, so it shows whether an access left its group open behind it.
    QString currentGroup() const { return settings()->group(); }
    QString fileName() const { return settings()->fileName(); }
    // Forces pending changes into the file, which a test needs before it reads the raw file.
    void sync() { settings()->sync(); }
};

// Qt Test calls each private slot as a test in the order declared here, with initTestCase() before
// all others. A slot whose name ends in _data fills the table for the test of the same name, which
// then runs once for each row.
class TestCoreServices : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    // Workers
    void threadIsNamedAfterWorker();
    void deletedWorkerIsNeverStarted();
    void failedStartStillRunsEventLoop();
    void workerSlotSignals_data();
    void workerSlotSignals();
    void controllerRunsAndStopsWorkers();
    void controllerCreateFailureStopsWorkers();
    void stopWithEmptyListEmitsAtOnce();
    void stopDoesNotHangOnThreadNeverStarted();
    void removeFinishedThreadsDropsAllDead();
    void stoppingABusyWorker_data();
    void stoppingABusyWorker();
    void destroyedControllerEndsItsThreads();
    void busyWorkerAtExitEndsTheProcessCleanly();

    // Settings
    void settingsRoundTrip_data();
    void settingsRoundTrip();
    void missingKeyGivesDefaultAndClosesGroup();
    void iniFileInNewFolderIsUtf8();
    void scrambleRoundTrip_data();
    void scrambleRoundTrip();
    void scrambleKeyDependsOnOverride();
    void scrambleKeyFromInstallation();
    void vmpcKnownKeystream();

    // Session
    void newSessionIsOfflineAndInvalid();
    void validity_data();
    void validity();
    void equalityIgnoresIdOfflineAndCookies();
    void rolesAreTextsCountedOnce();
    void mapForm();
    void currentSessionIsReplacedOnlyOnSet();
    void passwordNeverReachesTheLog();

    // Version
    void programTexts();
    void parse_data();
    void parse();
    void order_data();
    void order();
    void unparsableTexts();
    void buildVersionOrder();

private:
    // Holds the redirected system settings, the ini files and the log. It is removed with the test
    // object, so no path below it may be used after that.
    QTemporaryDir m_dir;
};

void TestCoreServices::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // This name ends up in the log file's name, which passwordNeverReachesTheLog() rebuilds. The
    // settings classes get their own name further down, so the two differ on purpose.
    QCoreApplication::setApplicationName(QStringLiteral("CoreTest"));
    // Machine-wide settings land in the test's own folder.
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope,
                       m_dir.filePath(QStringLiteral("system")));
    // Both formats are redirected, so that a system-wide setting written by a test cannot land in
    // the real machine's configuration, whichever format is used.
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope,
                       m_dir.filePath(QStringLiteral("system")));
    AbstractSettingsClass::setApplicationName(QStringLiteral("PelmarkDesigner"));
    // User scope is not redirected here: those files go below XDG_CONFIG_HOME, which has to point
    // to a place the tests may write to.
    AbstractSettingsClass::setScope(QSettings::UserScope);
}

// --- Workers ---------------------------------------------------------------------------

void TestCoreServices::threadIsNamedAfterWorker()
{
    // Without an object name the thread takes the class name of the worker, followed by "-AWT".
    auto* unnamed = new TestWorker;
    AbstractWorkerThread first(unnamed);
    QCOMPARE(first.objectName(), QStringLiteral("TestWorker-AWT"));
    // The worker has moved to the new thread on construction, before any start.
    QCOMPARE(unnamed->thread(), &first);
    QCOMPARE(first.worker(), unnamed);

    auto* named = new TestWorker;
    // The name has to be set before the thread object is made, since the thread's name is checked
    // without a start in between.
    named->setObjectName(QStringLiteral("UpdatesLoader"));
    AbstractWorkerThread second(named);
    QCOMPARE(second.objectName(), QStringLiteral("UpdatesLoader-AWT"));
    // Never started: the workers go with the test.
    delete unnamed;
    // Deleting from here is allowed although the workers live in other threads, because those
    // threads are not running.
    delete named;
}

// The thread object only watches its worker. When the worker is gone before the start, the thread
// must come up and end without touching it.
void TestCoreServices::deletedWorkerIsNeverStarted()
{
    const int before = TestWorker::s_startCalls.loadAcquire();
    auto* worker = new TestWorker;
    AbstractWorkerThread thread(worker);
    delete worker;
    QVERIFY(!thread.worker());
    thread.start();
    // No quit is sent, so the wait succeeds only when the thread ends by itself on finding no
    // worker.
    QVERIFY(thread.wait(2000));
    // The static count is used because the worker's own counter went with the worker.
    QCOMPARE(TestWorker::s_startCalls.loadAcquire(), before);
}

// A worker that fails to start must not take its thread down: the thread stays in its event loop
// until quit(), and the normal end with stopWork() and deletion still follows.
void TestCoreServices::failedStartStillRunsEventLoop()
{
    auto* worker = new TestWorker;
    worker->startResult = false;
    QPointer<TestWorker> guard(worker);
    // The spies record signals emitted in the worker's thread. Their counts are read only after
    // wait() has returned, when nothing can add to them any more.
    QSignalSpy started(worker, &AbstractWorker::started);
    QSignalSpy stopped(worker, &AbstractWorker::stopped);
    AbstractWorkerThread thread(worker);
    thread.start();
    QTRY_COMPARE(worker->startCalls.loadAcquire(), 1);
    // Gives the thread time to end wrongly. Without the pause isRunning() could be true just
    // because the thread had not yet got past the failed start.
    QTest::qWait(50);
    QVERIFY(thread.isRunning());
    // startWork() ran in the new thread and not in the one that created the worker.
    QCOMPARE(worker->startedIn, &thread);
    thread.quit();
    QVERIFY(thread.wait(2000));
    QCOMPARE(started.count(), 0);
    QCOMPARE(stopped.count(), 1);  // stopWork succeeded at the end of the thread
    QVERIFY(!guard);  // deleted in its thread when that finished
}

// Expected signals and start calls for each slot, by what startWork() and stopWork() return. A
// failing step emits nothing.
void TestCoreServices::workerSlotSignals_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<bool>("startResult");
    QTest::addColumn<bool>("stopResult");
    QTest::addColumn<int>("startedCount");
    QTest::addColumn<int>("stoppedCount");
    QTest::addColumn<int>("startCalls");
    QTest::newRow("start ok") << "start" << true << true << 1 << 0 << 1;
    QTest::newRow("start fails") << "start" << false << true << 0 << 0 << 1;
    QTest::newRow("stop ok") << "stop" << true << true << 0 << 1 << 0;
    QTest::newRow("stop fails") << "stop" << true << false << 0 << 0 << 0;
    // A restart that works is silent: stopWork() and startWork() both succeed, yet neither
    // stopped() nor started() is emitted.
    QTest::newRow("restart both ok") << "restart" << true << true << 0 << 0 << 1;
    // The stop went through and the start did not, so the worker ends up stopped and says so: 0
    // started, 1 stopped, 1 start call.
    QTest::newRow("restart start fails") << "restart" << false << true << 0 << 1 << 1;
    // When the stop fails the start is not tried at all, hence 0 start calls and no signals.
    QTest::newRow("restart stop fails") << "restart" << true << false << 0 << 0 << 0;
}

void TestCoreServices::workerSlotSignals()
{
    QFETCH(QString, slot);
    QFETCH(bool, startResult);
    QFETCH(bool, stopResult);
    // Made without a thread, so the slots run right here and the counts can be compared as soon as
    // the call returns.
    TestWorker worker;
    worker.startResult = startResult;
    worker.stopResult = stopResult;
    QSignalSpy started(&worker, &AbstractWorker::started);
    QSignalSpy stopped(&worker, &AbstractWorker::stopped);
    // The slot is looked up by name at run time; a misspelt or missing slot makes invokeMethod()
    // return false and fails the row instead of the build.
    QVERIFY(QMetaObject::invokeMethod(&worker, slot.toLatin1().constData(), Qt::DirectConnection));
    QTEST(started.count(), "startedCount");
    QTEST(stopped.count(), "stoppedCount");
    QTEST(worker.startCalls.loadAcquire(), "startCalls");
}

// Full life of a controller with three workers: the order of its signals, ownership of the
// threads, and the complete clean-up by the time stop() returns.
void TestCoreServices::controllerRunsAndStopsWorkers()
{
    const int deletedBefore = TestWorker::s_deleted.loadAcquire();
    TestController controller;
    controller.workers = 3;
    QStringList order;
    connect(&controller, &AbstractWorkerController::started, [&order] { order << "started"; });
    connect(&controller, &AbstractWorkerController::stopWorker, [&order] { order << "stopWorker"; });
    connect(&controller, &AbstractWorkerController::stopped, [&order] { order << "stopped"; });

    controller.start();
    // The signal comes out during start() itself; no event loop has run in between.
    QCOMPARE(order, QStringList{"started"});
    QCOMPARE(controller.threads().size(), 3);
    for (const auto& thread : controller.threads()) {
        QVERIFY(thread);
        // The controller is the parent of its threads, so it would delete them along with itself.
        QCOMPARE(thread->parent(), &controller);
    }
    // started() of each worker reaches the controller through the queue.
    QTRY_COMPARE(controller.workerStartedCalls, 3);

    controller.stop();
    // stopWorker has to come first, since it asks the workers to stop, and stopped only once they
    // have. There is no waiting here: all of it is done when stop() returns.
    QCOMPARE(order, (QStringList{"started", "stopWorker", "stopped"}));
    QVERIFY(controller.threads().isEmpty());
    for (const auto& worker : controller.made)
        QVERIFY(!worker);
    // Exactly three more deletions than before, one for each worker of this controller.
    QCOMPARE(TestWorker::s_deleted.loadAcquire() - deletedBefore, 3);
}

// createWorkers() adds and starts two threads and then reports failure. start() must answer with
// stopWorker instead of started, so the threads already running are not left behind.
void TestCoreServices::controllerCreateFailureStopsWorkers()
{
    TestController controller;
    controller.result = false;
    QSignalSpy started(&controller, &AbstractWorkerController::started);
    QSignalSpy stopWorker(&controller, &AbstractWorkerController::stopWorker);
    controller.start();
    QCOMPARE(started.count(), 0);
    QCOMPARE(stopWorker.count(), 1);
    // The quit reached the threads: they finish and go away by themselves.
    QTRY_VERIFY(controller.threads().isEmpty());
    // A null worker gets no thread: addWorker() returns null.
    QVERIFY(controller.addWorker(nullptr) == nullptr);
}

void TestCoreServices::stopWithEmptyListEmitsAtOnce()
{
    TestController controller;
    QStringList order;
    connect(&controller, &AbstractWorkerController::stopWorker, [&order] { order << "stopWorker"; });
    connect(&controller, &AbstractWorkerController::stopped, [&order] { order << "stopped"; });
    // With no threads there is nothing to wait for, but a caller that waits for stopped must still
    // get it.
    controller.stop();
    QCOMPARE(order, (QStringList{"stopWorker", "stopped"}));
    order.clear();
    // beginStopping() only asks: on the same empty list it emits stopWorker and leaves out
    // stopped.
    controller.beginStopping();
    QCOMPARE(order, QStringList{"stopWorker"});
}

// A thread that was never started never emits finished(), so a clean-up that relied on that signal
// would keep both threads and workers for good. stop() has to clear them by itself.
void TestCoreServices::stopDoesNotHangOnThreadNeverStarted()
{
    TestController controller;
    controller.startThreads = false;
    controller.start();
    QCOMPARE(controller.threads().size(), 2);
    QSignalSpy stopped(&controller, &AbstractWorkerController::stopped);
    controller.stop();
    QCOMPARE(stopped.count(), 1);
    QVERIFY(controller.threads().isEmpty());
    // The workers that never ran are gone with their threads.
    QCOMPARE(controller.made.size(), 2);
    for (const auto& worker : controller.made)
        QVERIFY(!worker);
}

// Deletes the threads behind the controller's back, to check that removeFinishedThreads() clears
// entries whose thread no longer exists.
void TestCoreServices::removeFinishedThreadsDropsAllDead()
{
    TestController controller;
    controller.startThreads = false;
    controller.start();
    // A copy, so that the loop and the deletes below do not depend on the controller's own list.
    const auto threads = controller.threads();
    QCOMPARE(threads.size(), 2);
    // With the destroyed() connections cut, the controller is not told of the deletes and keeps
    // two dead entries.
    for (const auto& thread : threads)
        disconnect(thread, &QObject::destroyed, &controller, nullptr);
    delete threads.at(0).data();
    delete threads.at(1).data();
    QCOMPARE(controller.threads().size(), 2);
    // The two dead entries are neighbours, so a loop that skips the entry after a removed one
    // would leave the second behind.
    controller.removeFinishedThreads();
    QVERIFY(controller.threads().isEmpty());
    // Takes the workers along in case their threads did not; deleting a null pointer does nothing.
    for (const auto& worker : controller.made)
        delete worker.data();
}

void TestCoreServices::stoppingABusyWorker_data()
{
    QTest::addColumn<bool>("kill");
    // With kill set the test calls killThreads(), otherwise stop(). A worker that heeds the
    // request ends in time; one that does not outlasts the bound in either case.
    QTest::addColumn<bool>("heedsRequest");
    QTest::newRow("stop, stops when asked") << false << true;
    QTest::newRow("stop, busy past the bound") << false << false;
    QTest::newRow("kill, stops when asked") << true << true;
    QTest::newRow("kill, busy past the bound") << true << false;
}

// Checks what stop() and killThreads() do with a worker stuck in startWork(): one that heeds the
// interruption request is gone on return, one that does not is reported and left running.
void TestCoreServices::stoppingABusyWorker()
{
    QFETCH(bool, kill);
    QFETCH(bool, heedsRequest);
    auto flags = std::make_shared<BusyWorker::Flags>();
    // On the heap, because the second half of the test deletes the controller while the thread
    // still runs.
    auto* controller = new TestController;
    controller->workers = 1;
    // A bound of 50 ms keeps the busy rows short; the worker cannot finish within it unless it
    // heeds the request.
    controller->setStopTimeout(50);
    controller->makeWorker = [heedsRequest, flags] { return new BusyWorker(heedsRequest, flags); };
    controller->start();
    // Wait until the worker is inside its loop. A stop that came earlier would not meet a busy
    // thread.
    QTRY_VERIFY(flags->busy.loadAcquire());
    // Taken before the stop, which empties the controller's list. As a weak pointer it also shows
    // whether the thread object still exists.
    const QPointer<AbstractWorkerThread> thread = controller->threads().value(0);
    QVERIFY(thread);

    QSignalSpy stopped(controller, &AbstractWorkerController::stopped);
    // Has to be announced before the stop that logs it. Qt Test fails the case when the message
    // does not come, so this also checks the report. The number in it is the bound in force: 50
    // for stop(), kKillTimeoutMs for killThreads().
    if (!heedsRequest)
        QTest::ignoreMessage(
            QtWarningMsg,
            QRegularExpression(QStringLiteral("^The worker thread BusyWorker-AWT did not stop "
                                              "within %1 ms")
                                   .arg(kill ? AbstractWorkerController::kKillTimeoutMs : 50)));
    QElapsedTimer clock;
    clock.start();
    if (kill)
        controller->killThreads();
    else
        controller->stop();
    // The call must give up after its bound instead of waiting for the worker, which would never
    // end by itself here.
    QVERIFY(clock.elapsed() < 3000);
    QCOMPARE(stopped.count(), 1);
    QVERIFY(controller->threads().isEmpty());
    // The worker is gone exactly when it heeded the request; otherwise its thread is still using
    // it.
    QVERIFY(controller->made.value(0).isNull() == heedsRequest);

    if (heedsRequest) {
        // Ended cleanly: thread and worker are gone when the stop returns.
        QVERIFY(controller->unstoppedThreads().isEmpty());
        QVERIFY(!thread);
        delete controller;
        return;
    }
    // Reported, not terminated: it still runs, outside the controller, which can go.
    QCOMPARE(controller->unstoppedThreads(), QStringList{QStringLiteral("BusyWorker-AWT")});
    QVERIFY(thread);
    QVERIFY(thread->isRunning());
    // The parent link must have been cut. Otherwise deleting the controller would delete a QThread
    // that is still running, and Qt ends the program for that.
    QVERIFY(!thread->parent());
    delete controller;
    QVERIFY(thread && thread->isRunning());
    // Released, it finishes and deletes itself with its worker.
    flags->release.storeRelease(1);
    // QTRY_VERIFY handles events while it waits, so that deferred deletes posted to this thread
    // are carried out.
    QTRY_VERIFY(!thread);
}

// Deleting a controller without a stop() must do the same work: end the threads that heed the
// request and let go of the one that does not.
void TestCoreServices::destroyedControllerEndsItsThreads()
{
    auto flags = std::make_shared<BusyWorker::Flags>();
    auto* controller = new TestController;
    controller->workers = 2;
    controller->setStopTimeout(50);
    int made = 0;
    // One stops when asked, one does not.
    controller->makeWorker = [flags, &made] { return new BusyWorker(made++ == 0, flags); };
    controller->start();
    QTRY_VERIFY(flags->busy.loadAcquire());
    // Copied before the controller goes, in order of creation: index 0 heeds the request, index 1
    // does not.
    const auto threads = controller->threads();
    QCOMPARE(threads.size(), 2);
    // Just one message is expected, for the one worker that stays busy.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^The worker thread BusyWorker-AWT did not")));
    delete controller;
    QVERIFY(!threads.at(0));
    QVERIFY(threads.at(1) && threads.at(1)->isRunning());
    flags->release.storeRelease(1);
    QTRY_VERIFY(!threads.at(1));
}

void TestCoreServices::busyWorkerAtExitEndsTheProcessCleanly()
{
    // The child stops a controller whose worker stays busy, destroys it and ends while the
    // thread still runs.
    QProcess child;
    // Starts from the full environment of this process, so the child finds the same libraries and
    // settings folders, and adds only the switch.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kBusyAtExitVariable), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    // Runs this same program again; the variable makes main() take the other branch.
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(child.waitForFinished(30000));
    const QByteArray errors = child.readAllStandardError();
    // Destroying a running QThread would abort the process, which shows here as a crash exit
    // instead of a normal one.
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    // Proves that the child really went through a timed-out stop and did not just end early. The
    // 20 ms repeats the bound set in busyWorkerAtExit(), so change both together.
    QVERIFY2(errors.contains("BusyWorker-AWT did not stop within 20 ms"), errors.constData());
}

// --- Settings --------------------------------------------------------------------------

void TestCoreServices::settingsRoundTrip_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::newRow("text") << QVariant(QStringLiteral("plain"));
    QTest::newRow("cyrillic") << QVariant(QStringLiteral("Тестовый дилер"));
    // This is 2^53 + 1, the first whole number a double cannot hold: on a way through double it
    // would come back as 9007199254740992.
    QTest::newRow("64-bit id") << QVariant(qint64(9007199254740993LL));
    QTest::newRow("list") << QVariant(QStringList{"a", "b"});
    // Text that looks like a size must come back as the same text.
    QTest::newRow("size text") << QVariant(QStringLiteral("1024x768"));
}

void TestCoreServices::settingsRoundTrip()
{
    QFETCH(QVariant, value);
    {
        // The inner block destroys the writer before the reader is made, so its changes have been
        // handed over by then.
        TestSettings writer(AbstractSettingsClass::applicationName(), AbstractSettingsClass::scope());
        writer.setValue(QStringLiteral("USERCACHE"), QStringLiteral("key"), value);
    }
    TestSettings reader(AbstractSettingsClass::applicationName(), AbstractSettingsClass::scope());
    const QVariant back = reader.value(QStringLiteral("USERCACHE"), QStringLiteral("key"));
    // A number may come back from the file as text, so ids are compared as numbers and everything
    // else as it is.
    if (value.type() == QVariant::LongLong)
        QCOMPARE(back.toLongLong(), value.toLongLong());
    else
        QCOMPARE(back, value);

    // The user's settings of the organisation and the application.
    const QString expected
        = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Quorvex/PelmarkDesigner.conf");
    // Needs XDG_CONFIG_HOME set for the test run; with the variable empty the expected path would
    // start at the root folder.
    QCOMPARE(reader.fileName(), expected);
    QCOMPARE(reader.settingsDir(), qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Quorvex/"));
    QCOMPARE(reader.baseDir(), QCoreApplication::applicationDirPath() + QLatin1Char('/'));
}

void TestCoreServices::missingKeyGivesDefaultAndClosesGroup()
{
    TestSettings settings(AbstractSettingsClass::applicationName(), AbstractSettingsClass::scope());
    QCOMPARE(settings.value(QStringLiteral("DESIGNER"), QStringLiteral("missing"), 42).toInt(), 42);
    // Each access must close the group it opened. A group left open would be put in front of the
    // next key and send it to the wrong place.
    QCOMPARE(settings.currentGroup(), QString());
    settings.setValue(QStringLiteral("DESIGNER"), QStringLiteral("top"), 1);
    QCOMPARE(settings.currentGroup(), QString());
    // The key lies inside its group, so a look-up with an empty group name must find nothing.
    QVERIFY(!settings.value(QString(), QStringLiteral("top")).isValid());
    QCOMPARE(settings.value(QStringLiteral("DESIGNER"), QStringLiteral("top")).toInt(), 1);
}

void TestCoreServices::iniFileInNewFolderIsUtf8()
{
    // Neither "ini" nor "ini/deeper" exists yet: the settings object has to make the whole path.
    const QString file = m_dir.filePath(QStringLiteral("ini/deeper/own.ini"));
    {
        TestSettings settings(file, QSettings::IniFormat, QSettings::UserScope);
        settings.setValue(QStringLiteral("CONNECTION"), QStringLiteral("name"), QStringLiteral("Тест"));
        settings.sync();
    }
    const QString folder = QFileInfo(file).absolutePath();
    QVERIFY(QFileInfo(folder).isDir());
    // The new folder must not be writable for group or others, whatever else its permissions
    // allow.
    QVERIFY(!(QFile::permissions(folder) & (QFileDevice::WriteGroup | QFileDevice::WriteOther)));
    QFile raw(file);
    QVERIFY(raw.open(QIODevice::ReadOnly));
    // The file's bytes are looked at directly. Letters stored as escapes would read back correctly
    // through QSettings and hide the difference.
    QVERIFY(raw.readAll().contains(QStringLiteral("Тест").toUtf8()));

    const QString other = m_dir.filePath(QStringLiteral("ini2/sub/file.ini"));
    // The constructor without a scope must create missing folders too.
    TestSettings plain(other, QSettings::IniFormat);
    plain.setValue(QStringLiteral("G"), QStringLiteral("k"), 5);
    plain.sync();
    QVERIFY(QFileInfo::exists(other));
    // For a file given by path, the settings folder is the folder of that file, with a slash at
    // the end.
    QCOMPARE(plain.settingsDir(), QFileInfo(other).absolutePath() + QLatin1Char('/'));
}

void TestCoreServices::scrambleRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("ascii") << QStringLiteral("secret value");
    QTest::newRow("cyrillic") << QStringLiteral("пароль дилера");
    QTest::newRow("one char") << QStringLiteral("x");
    QTest::newRow("long") << QString(1000, QLatin1Char('q'));
}

void TestCoreServices::scrambleRoundTrip()
{
    QFETCH(QString, text);
    // The override is static and holds for every settings object, so it is cleared again at the
    // end; scrambleKeyFromInstallation() counts on finding none.
    AbstractSettingsClass::setScrambleKeyOverride(QStringLiteral("first key"));
    TestSettings settings(AbstractSettingsClass::applicationName(), AbstractSettingsClass::scope());
    const QString scrambled = settings.scramble(text);
    QVERIFY(!scrambled.isEmpty());
    QVERIFY(scrambled != text);
    // Undoes the Base64 layer first, since comparing the texts alone would not notice a value that
    // was merely encoded.
    QVERIFY(!QByteArray::fromBase64(scrambled.toLatin1()).contains(text.toUtf8()));
    QCOMPARE(settings.unscramble(scrambled), text);
    // Empty text stays empty both ways, so an unset value needs no special treatment by the
    // caller.
    QCOMPARE(settings.scramble(QString()), QString());
    QCOMPARE(settings.unscramble(QString()), QString());
    AbstractSettingsClass::setScrambleKeyOverride(QString());
}

void TestCoreServices::scrambleKeyDependsOnOverride()
{
    TestSettings settings(AbstractSettingsClass::applicationName(), AbstractSettingsClass::scope());
    AbstractSettingsClass::setScrambleKeyOverride(QStringLiteral("first key"));
    QCOMPARE(AbstractSettingsClass::scrambleKeyOverride(), QStringLiteral("first key"));
    const QString one = settings.scramble(QStringLiteral("same text"));
    AbstractSettingsClass::setScrambleKeyOverride(QStringLiteral("second key"));
    const QString two = settings.scramble(QStringLiteral("same text"));
    // Same text, same object, only the key differs: the override takes effect at the next call,
    // without making a new settings object.
    QVERIFY(one != two);
    // Under the wrong key the old value does not give the text back, so a changed key makes values
    // stored earlier unreadable.
    QVERIFY(settings.unscramble(one) != QStringLiteral("same text"));
    AbstractSettingsClass::setScrambleKeyOverride(QString());
}

// Without an override the key comes from the system-wide settings. The order matters: the case
// without a key can be checked only before the key is written to the shared test folder.
void TestCoreServices::scrambleKeyFromInstallation()
{
    TestSettings settings(AbstractSettingsClass::applicationName(), AbstractSettingsClass::scope());
    // Nothing configured: nothing is scrambled, and the log says why.
    QVERIFY(settings.scrambleKey().isEmpty());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("No scrambling key")));
    QCOMPARE(settings.scramble(QStringLiteral("text")), QString());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("No scrambling key")));
    // The input is not empty, so it is the missing key that makes the result empty.
    QCOMPARE(settings.unscramble(QStringLiteral("AAAA")), QString());

    {
        // Writes the way an installer would. The block ends the object before the key is read
        // back.
        QSettings installation(QSettings::NativeFormat, QSettings::SystemScope, QStringLiteral("Quorvex"),
                               QStringLiteral("PelmarkDesigner"));
        installation.setValue(QStringLiteral("SECURITY/scrambleKey"), QStringLiteral("installed key"));
        installation.sync();
        // Makes sure the redirection from initTestCase() works and the real machine settings were
        // not written.
        QVERIFY(installation.fileName().startsWith(m_dir.path()));
    }
    // The key is looked up when asked for: the settings object made before the key existed finds
    // it now. It is returned as the Base64 form of the configured text.
    QCOMPARE(settings.scrambleKey(), QByteArray("installed key").toBase64());
    const QString scrambled = settings.scramble(QStringLiteral("stored"));
    QVERIFY(!scrambled.isEmpty());
    QCOMPARE(settings.unscramble(scrambled), QStringLiteral("stored"));
    // The override's key text is the installation's default key text: same bytes.
    AbstractSettingsClass::setScrambleKeyOverride(
        QString::fromLatin1(QByteArray("installed key").toBase64()));
    // Equal output also shows that scrambling is repeatable: the same key and text give the same
    // result each time.
    QCOMPARE(settings.scramble(QStringLiteral("stored")), scrambled);
    AbstractSettingsClass::setScrambleKeyOverride(QString());
}

void TestCoreServices::vmpcKnownKeystream()
{
    // Published VMPC test vector (key and IV of 16 bytes).
    const QByteArray key = QByteArray::fromHex("9661410AB797D8A9EB767C21172DF6C7");
    const QByteArray iv = QByteArray::fromHex("4B5C2F003E67F39557A8D26F3DA2B155");
    // The cipher combines its stream with the data by exclusive or, so zero bytes in give the bare
    // stream out.
    const QByteArray stream = VmpcCipher::apply(key, iv, QByteArray(102400, '\0'));
    QCOMPARE(stream.mid(0, 4).toHex(), QByteArray("a82479f5"));
    QCOMPARE(stream.mid(252, 4).toHex(), QByteArray("b8fc66a4"));
    QCOMPARE(stream.mid(1020, 4).toHex(), QByteArray("e05640a5"));
    // The last four of the 102400 bytes. One wrong step anywhere before would change them, so this
    // covers the whole run.
    QCOMPARE(stream.mid(102396, 4).toHex(), QByteArray("81ca499a"));
    // Too short a key, or no data: unchanged.
    QCOMPARE(VmpcCipher::apply(QByteArray(15, 'k'), iv, QByteArray("data")), QByteArray("data"));
    // A key of 65 bytes is refused for being too long, in the same way: the data comes back as it
    // went in, with no error, so a caller has to check the key length itself.
    QCOMPARE(VmpcCipher::apply(QByteArray(65, 'k'), iv, QByteArray("data")), QByteArray("data"));
    QCOMPARE(VmpcCipher::apply(key, iv, QByteArray()), QByteArray());
}

// --- Session ---------------------------------------------------------------------------

void TestCoreServices::newSessionIsOfflineAndInvalid()
{
    const AppSession session;
    QVERIFY(!session.isValid());
    QVERIFY(session.isOffline());
    // -1 stands for "no id" in all three ids; 0 would not do, because box 0 is a real box.
    QCOMPARE(session.id(), qint64(-1));
    QCOMPARE(session.dealerId(), qint64(-1));
    QCOMPARE(session.boxId(), qint64(-1));
    QVERIFY(session.roles().isEmpty());
    QVERIFY(session.cookies().isEmpty());
}

void TestCoreServices::validity_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<qint64>("dealer");
    QTest::addColumn<qint64>("box");
    QTest::addColumn<bool>("valid");
    // Box 0 counts as set, while dealer 0 in a row below does not: the two ids have different
    // lower limits.
    QTest::newRow("complete, box 0") << "op"
                                     << "pw" << qint64(1) << qint64(0) << true;
    QTest::newRow("box -1") << "op"
                            << "pw" << qint64(1) << qint64(-1) << false;
    QTest::newRow("dealer 0") << "op"
                              << "pw" << qint64(0) << qint64(0) << false;
    QTest::newRow("no password") << "op"
                                 << "" << qint64(1) << qint64(0) << false;
    QTest::newRow("no user") << ""
                             << "pw" << qint64(1) << qint64(0) << false;
    // Both ids are beyond 32 bits. Cut to 32 bits, 5000000000 would become 705032704, which still
    // looks valid; the test therefore compares the ids as well.
    QTest::newRow("64-bit ids") << "op"
                                << "pw" << qint64(5000000000LL) << qint64(6000000000LL) << true;
}

void TestCoreServices::validity()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(qint64, dealer);
    QFETCH(qint64, box);
    AppSession session;
    session.setUserName(user);
    session.setPassword(password);
    session.setDealerId(dealer);
    session.setBoxId(box);
    QTEST(session.isValid(), "valid");
    QCOMPARE(session.dealerId(), dealer);
    QCOMPARE(session.boxId(), box);
}

void TestCoreServices::equalityIgnoresIdOfflineAndCookies()
{
    AppSession a;
    a.setUserName(QStringLiteral("op"));
    a.setPassword(QStringLiteral("pw"));
    a.setDealerId(7);
    a.setAttributes({{QStringLiteral("k"), 1}});
    // The copy differs from here on only by what is set on it. Id, offline state and cookies may
    // change without making it a different session.
    AppSession b = a;
    b.setId(99);
    b.setOffline(false);
    b.setCookies({QNetworkCookie("SESSION", "abc")});
    QVERIFY(a == b);
    QVERIFY(!(a != b));
    b.setRoles({QStringLiteral("admin")});
    QVERIFY(a != b);
    // Each difference is tried alone, starting from a fresh copy; otherwise an earlier one would
    // hide a field that the comparison leaves out.
    b = a;
    b.setAttributes({});
    QVERIFY(a != b);
    b = a;
    b.setPassword(QStringLiteral("other"));
    QVERIFY(a != b);
}

void TestCoreServices::rolesAreTextsCountedOnce()
{
    AppSession session;
    session.setRoles({QStringLiteral("old")});
    // The second call replaces the roles of the first. The repeated role counts once and the
    // number becomes text, which leaves two: "admin" and "5".
    session.setRoles({QStringLiteral("admin"), QStringLiteral("admin"), 5});
    QCOMPARE(session.roles(), (QSet<QString>{QStringLiteral("admin"), QStringLiteral("5")}));
}

void TestCoreServices::mapForm()
{
    const QVariantMap fresh = AppSession().toVariantMap();
    // QVariantMap sorts its keys, so the list has a fixed order. Comparing it whole also shows
    // that roles, cookies and offline state are not in the map.
    QCOMPARE(fresh.keys(), (QStringList{"boxId", "dealerId", "id", "password", "userName"}));
    QCOMPARE(fresh.value("id").toLongLong(), qint64(-1));
    QCOMPARE(fresh.value("dealerId").toLongLong(), qint64(-1));
    QCOMPARE(fresh.value("boxId").toLongLong(), qint64(-1));
    QCOMPARE(fresh.value("userName").toString(), QString());
    QCOMPARE(fresh.value("password").toString(), QString());
    // Stored as a 64-bit number, not as int or text, so large ids survive.
    QCOMPARE(fresh.value("dealerId").type(), QVariant::LongLong);

    AppSession session;
    session.setDealerId(5000000000LL);
    session.setRoles({QStringLiteral("r")});
    const QVariantMap map = session.toVariantMap();
    QCOMPARE(map.value("dealerId").toLongLong(), qint64(5000000000LL));
    QVERIFY(!map.contains("roles"));
}

void TestCoreServices::currentSessionIsReplacedOnlyOnSet()
{
    // currentSession() hands out a copy. Changes to it stay private until setCurrentSession() is
    // called, and the first checks count on no earlier test having set a session.
    AppSession copy = AppSession::currentSession();
    QVERIFY(copy.isOffline());
    copy.setUserName(QStringLiteral("operator"));
    copy.setOffline(false);
    QCOMPARE(AppSession::currentSession().userName(), QString());
    QVERIFY(AppSession::currentSession().isOffline());
    AppSession::setCurrentSession(copy);
    QCOMPARE(AppSession::currentSession().userName(), QStringLiteral("operator"));
    QVERIFY(!AppSession::currentSession().isOffline());

    // Readers in other threads see whole sessions only.
    QAtomicInt torn;
    QThread* reader = QThread::create([&torn] {
        for (int i = 0; i < 2000; ++i) {
            const AppSession s = AppSession::currentSession();
            if (s.userName().size() != s.password().size())
                torn.ref();
        }
    });
    reader->start();
    for (int i = 0; i < 2000; ++i) {
        AppSession s;
        // The length runs from 1 to 7 and starts again, so i = 6 gives 7 characters and i = 7
        // gives 1. Sessions set one after the other differ in length, and a mix of two of them
        // would show unequal name and password.
        const QString text(i % 7 + 1, QLatin1Char('x'));
        s.setUserName(text);
        s.setPassword(text);
        AppSession::setCurrentSession(s);
    }
    // The reader must have ended before its QThread is deleted and before the count is read.
    QVERIFY(reader->wait(10000));
    delete reader;
    QCOMPARE(torn.loadAcquire(), 0);
    // Puts a fresh session back, as the current session is shared by the whole process.
    AppSession::setCurrentSession(AppSession());
}

void TestCoreServices::passwordNeverReachesTheLog()
{
    const QString folder = m_dir.filePath(QStringLiteral("logs"));
    int flags = LogFile;
    setLogOutput(flags);
    // From here on messages go to a file in the test folder, until releaseLog().
    QVERIFY(initLog(folder, 10, QtDebugMsg));
    AppSession session;
    session.setUserName(QStringLiteral("operator7"));
    session.setPassword(QStringLiteral("S3cr3t-pa55"));
    session.setDealerId(12);
    qWarning() << "session:" << session;
    releaseLog();

    // Follows the logger's naming: date, underscore, application name. A change there has to be
    // repeated here.
    const QString path = folder
        + QStringLiteral("/%1_%2.log")
              .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")),
                   QCoreApplication::applicationName());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // The name and the dealer id prove that the session was logged at all; without them a missing
    // password would mean nothing.
    QVERIFY(text.contains("operator7"));
    QVERIFY(text.contains("dealerId: 12"));
    QVERIFY(!text.contains("S3cr3t-pa55"));
}

// --- Version ---------------------------------------------------------------------------

void TestCoreServices::programTexts()
{
    // The version is repeated as text, so it has to be raised here together with the program.
    QCOMPARE(programVersion, QStringLiteral("4.1.95"));
    QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d$"))
                .match(programBuildDateTime)
                .hasMatch());
    QCOMPARE(buildDateTimeFromCompilerTexts(QStringLiteral("Apr 15 2016"), QStringLiteral("17:29:47")),
             QStringLiteral("2016-04-15T17:29:47"));
    // The compiler pads a one-digit day with a second space. The result must still have two
    // digits: "Apr  5" becomes "04-05".
    QCOMPARE(buildDateTimeFromCompilerTexts(QStringLiteral("Apr  5 2016"), QStringLiteral("07:09:04")),
             QStringLiteral("2016-04-05T07:09:04"));

    // Made without arguments, a BuildVersion describes this very program.
    const BuildVersion own;
    QVERIFY(own.isValid());
    QCOMPARE(own.number().toString(), programVersion);
    QCOMPARE(own.buildDateTimeText(), programBuildDateTime);
}

void TestCoreServices::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<int>("patch");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("formatted");
    QTest::newRow("release") << "4.1.95" << 4 << 1 << 95 << ""
                             << "4.1.95";
    // The suffix is kept in lower case, so "RC1" and "rc1" are one version and print alike.
    QTest::newRow("upper-case rc") << "4.2.0RC1" << 4 << 2 << 0 << "rc1"
                                   << "4.2.0rc1";
    QTest::newRow("beta") << "4.2.0b2" << 4 << 2 << 0 << "b2"
                          << "4.2.0b2";
    // The number after the suffix letter may be left out.
    QTest::newRow("alpha") << "4.2.0a" << 4 << 2 << 0 << "a"
                           << "4.2.0a";
    QTest::newRow("spaces simplified") << "  4.1.95  " << 4 << 1 << 95 << ""
                                       << "4.1.95";
    // Only the short suffix forms are read. An unknown one spoils the whole text, and the parts 4,
    // 2 and 0 are not kept either.
    QTest::newRow("beta word") << "4.2.0beta" << -1 << -1 << -1 << ""
                               << "-1.-1.-1";
    // Exactly three parts are required: fewer, more or an empty one make the version invalid, with
    // -1 in each part.
    QTest::newRow("two parts") << "4.1" << -1 << -1 << -1 << ""
                               << "-1.-1.-1";
    QTest::newRow("four parts") << "4.1.95.1" << -1 << -1 << -1 << ""
                                << "-1.-1.-1";
    QTest::newRow("empty part") << "4..1" << -1 << -1 << -1 << ""
                                << "-1.-1.-1";
    QTest::newRow("letters") << "x.1.2" << -1 << -1 << -1 << ""
                             << "-1.-1.-1";
    QTest::newRow("empty") << "" << -1 << -1 << -1 << ""
                           << "-1.-1.-1";
    // A negative part makes no version: nothing of it is kept.
    QTest::newRow("negative major") << "-1.0.0b1" << -1 << -1 << -1 << ""
                                    << "-1.-1.-1";
    QTest::newRow("negative patch") << "4.1.-2" << -1 << -1 << -1 << ""
                                    << "-1.-1.-1";
}

void TestCoreServices::parse()
{
    QFETCH(QString, text);
    const VersionNumber number(text);
    QTEST(number.major(), "major");
    QTEST(number.minor(), "minor");
    QTEST(number.patch(), "patch");
    QTEST(number.suffix(), "suffix");
    QTEST(number.toString(), "formatted");
    QFETCH(int, major);
    QCOMPARE(number.isValid(), major >= 0);

    // Assigning text must equal building from it, also for unparsable text: nothing of 1.2.3 may
    // remain.
    VersionNumber assigned(QStringLiteral("1.2.3"));
    assigned = text;
    QCOMPARE(assigned, number);
}

void TestCoreServices::order_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("relation");  // -1 a lower, 0 equal, 1 a higher
    // Parts compare as numbers: 95 is below 100, although as text "95" would come after "100".
    QTest::newRow("patch as number") << "4.1.95"
                                     << "4.1.100" << -1;
    QTest::newRow("minor") << "4.2.0"
                           << "4.10.0" << -1;
    QTest::newRow("major") << "5.0.0"
                           << "4.99.99" << 1;
    QTest::newRow("rc before release") << "4.2.0rc1"
                                       << "4.2.0" << -1;
    QTest::newRow("alpha before beta") << "4.2.0a1"
                                       << "4.2.0b1" << -1;
    QTest::newRow("beta before rc") << "4.2.0b1"
                                    << "4.2.0rc1" << -1;
    // The number in the suffix counts as a number as well: 2 is below 10, where text order would
    // say the opposite.
    QTest::newRow("rc2 before rc10") << "4.2.0rc2"
                                     << "4.2.0rc10" << -1;
    QTest::newRow("rc10 after rc9") << "4.2.0rc10"
                                    << "4.2.0rc9" << 1;
    QTest::newRow("b2 before b11") << "4.2.0b2"
                                   << "4.2.0b11" << -1;
    // A suffix without a number ranks below the same suffix with 1.
    QTest::newRow("bare rc before rc1") << "4.2.0rc"
                                        << "4.2.0rc1" << -1;
    QTest::newRow("equal") << "4.1.95"
                           << "4.1.95" << 0;
    QTest::newRow("equal suffix") << "4.2.0RC3"
                                  << "4.2.0rc3" << 0;
    QTest::newRow("release not lower than rc") << "4.2.0"
                                               << "4.2.0rc1" << 1;
    QTest::newRow("unparsable lower") << "junk"
                                      << "4.1.95" << -1;
    // All unparsable texts are equal to one another and lower than any valid version.
    QTest::newRow("two unparsable") << "junk"
                                    << "4.1" << 0;
}

// Checks all six operators against one expected relation, so that they cannot contradict each
// other, and then the free functions that take the texts directly.
void TestCoreServices::order()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, relation);
    const VersionNumber va(a);
    const VersionNumber vb(b);
    QCOMPARE(va < vb, relation < 0);
    QCOMPARE(va > vb, relation > 0);
    QCOMPARE(va == vb, relation == 0);
    QCOMPARE(va != vb, relation != 0);
    QCOMPARE(va <= vb, relation <= 0);
    QCOMPARE(va >= vb, relation >= 0);
    // The mirrored call: b < a must hold exactly when a > b does.
    QCOMPARE(vb<va, relation> 0);
    QCOMPARE(versionLess(a, b), relation < 0);
    QCOMPARE(versionGreater(a, b), relation > 0);
    QCOMPARE(versionEqual(a, b), relation == 0);
}

void TestCoreServices::unparsableTexts()
{
    QVERIFY(versionLess(QStringLiteral("nonsense"), QStringLiteral("4.1.95")));
    QVERIFY(versionEqual(QStringLiteral("a.b.c"), QStringLiteral("1.2")));
    VersionNumber first(QStringLiteral("4.2.0rc1"));
    VersionNumber second(QStringLiteral("1.0.0"));
    // Swaps whole versions, suffix included.
    first.swap(second);
    QCOMPARE(first.toString(), QStringLiteral("1.0.0"));
    QCOMPARE(second.toString(), QStringLiteral("4.2.0rc1"));
}

void TestCoreServices::buildVersionOrder()
{
    // Same number, one day apart: the comparisons with "Number" in their name see them as equal,
    // the plain operators go on to the build date.
    const BuildVersion earlier(QStringLiteral("4.1.95"), QStringLiteral("2016-04-14T17:29:47"));
    const BuildVersion later(QStringLiteral("4.1.95"), QStringLiteral("2016-04-15T17:29:47"));
    QVERIFY(earlier.isValid());
    QVERIFY(earlier.equalNumber(later));
    QVERIFY(!earlier.lessNumber(later));
    QVERIFY(earlier.lessOrEqualNumber(later));
    QVERIFY(earlier.greaterOrEqualNumber(later));
    QVERIFY(earlier < later);
    QVERIFY(later > earlier);
    QVERIFY(earlier != later);
    QVERIFY(earlier <= later);
    QVERIFY(!(earlier >= later));

    // A higher number with a build date more than a year older.
    const BuildVersion newer(QStringLiteral("4.2.0rc1"), QStringLiteral("2015-01-01T00:00:00"));
    QVERIFY(newer.greaterNumber(later));
    QVERIFY(newer > later);  // the number decides before the date

    BuildVersion copy = later;
    QVERIFY(copy == later);
    // Moves the copy from the 15th to the 13th, below "earlier" of the 14th, while its number
    // stays the same.
    copy.setBuildDateTime(QStringLiteral("2016-04-13T00:00:00"));
    QCOMPARE(copy.buildDateTimeText(), QStringLiteral("2016-04-13T00:00:00"));
    QVERIFY(copy < earlier);
    QCOMPARE(copy.major(), 4);
    QCOMPARE(copy.minor(), 1);
    QCOMPARE(copy.patch(), 95);

    // Number and date must both be readable: either one alone leaves the build version invalid.
    const BuildVersion noDate(QStringLiteral("4.1.95"), QStringLiteral("not a date"));
    QVERIFY(!noDate.isValid());
    QVERIFY(!BuildVersion(QStringLiteral("4.1"), QStringLiteral("2016-04-14T17:29:47")).isValid());
}

// The child of busyWorkerAtExitEndsTheProcessCleanly: a worker that never stops is left
// running by the stop, and the program ends with its thread still running.
int busyWorkerAtExit(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    auto flags = std::make_shared<BusyWorker::Flags>();
    auto* controller = new TestController;
    controller->workers = 1;
    controller->setStopTimeout(20);
    // Ignores the interruption request, and nothing here ever raises release, so the worker is
    // still looping when the process ends. It holds its own share of the flags, which therefore
    // outlive this function's variables.
    controller->makeWorker = [flags] { return new BusyWorker(false, flags); };
    controller->start();
    // Waits without an event loop, which is enough because the flag is raised in the worker's
    // thread.
    while (!flags->busy.loadAcquire())
        QThread::msleep(1);
    // Gives up after 20 ms and logs the message that the parent looks for.
    controller->stop();
    delete controller;
    return 0;
}

int main(int argc, char** argv)
{
    // Has to come before the test run. The child would otherwise run the whole suite again and
    // start a child of its own.
    if (qEnvironmentVariableIsSet(kBusyAtExitVariable))
        return busyWorkerAtExit(argc, argv);
    QTEST_MAIN_IMPL(TestCoreServices)
}
#include "tst_coreservices.moc"
