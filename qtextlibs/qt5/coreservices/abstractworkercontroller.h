#pragma once

#include "abstractworkerthread.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

// Makes, stops and cleans up worker threads. A subclass makes its workers in
// createWorkers, hands each to addWorker and starts the returned threads. The controller
// is stopped (stop() or killThreads() has returned) before it is destroyed; one destroyed
// with threads left ends them as stop() does.
//
// Stopping asks every thread to end (its interruption flag for a worker that is busy, the
// quit of its event loop) and waits for each, up to a bound, without running the calling
// thread's events. A thread is never terminated: one that did not end within the bound is
// logged, named by unstoppedThreads(), and left to finish by itself.
class AbstractWorkerController : public QObject
{
    Q_OBJECT
public:
    // How long stop() waits for the threads unless setStopTimeout says otherwise.
    static constexpr int kDefaultStopTimeoutMs = 5000;
    // How long killThreads() waits for them.
    static constexpr int kKillTimeoutMs = 100;

    explicit AbstractWorkerController(QObject* parent = nullptr);
    ~AbstractWorkerController() override;

    // The threads made and not yet destroyed, in the order of making.
    QList<QPointer<AbstractWorkerThread>> threads() const;

    int stopTimeout() const { return m_stopTimeoutMs; }
    void setStopTimeout(int msecs) { m_stopTimeoutMs = msecs; }
    // The names of the threads that the last stop() or killThreads() left running; empty
    // when every thread ended.
    QStringList unstoppedThreads() const { return m_unstopped; }

signals:
    void started();
    void stopped();
    // Asks every worker thread's event loop to quit.
    void stopWorker();

public slots:
    // createWorkers; started() on success, else stopWorker().
    void start();
    void beginStopping();
    // Asks every thread to end and waits for each up to stopTimeout(), then emits
    // stopped().
    void stop();
    // The same with the short bound kKillTimeoutMs.
    void killThreads();
    void workerStarted();
    void workerStopped();

protected:
    virtual bool createWorkers() = 0;
    // Both end the threads as stop() and killThreads() say; false when a thread did not
    // end within the bound.
    virtual bool waitThreads();
    virtual bool terminateThreads();
    // Makes the thread of a worker (not started), a child of the controller that deletes
    // itself when it finishes. Null for a null worker.
    virtual AbstractWorkerThread* addWorker(AbstractWorker* worker);
    virtual void onWorkerStarted();
    virtual void removeFinishedThreads();

private:
    bool endThreads(int timeoutMs);

    QList<QPointer<AbstractWorkerThread>> m_threads;
    int m_stopTimeoutMs = kDefaultStopTimeoutMs;
    QStringList m_unstopped;
};
