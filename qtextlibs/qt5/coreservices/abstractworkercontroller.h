#pragma once

#include "abstractworkerthread.h"

#include <QList>
#include <QObject>
#include <QPointer>

// Makes, stops and cleans up worker threads. A subclass makes its workers in
// createWorkers, hands each to addWorker and starts the returned threads. The controller
// is stopped (stop() or killThreads() has returned) before it is destroyed.
class AbstractWorkerController : public QObject
{
    Q_OBJECT
public:
    explicit AbstractWorkerController(QObject* parent = nullptr);
    ~AbstractWorkerController() override;

    // The threads made and not yet destroyed, in the order of making.
    QList<QPointer<AbstractWorkerThread>> threads() const;

signals:
    void started();
    void stopped();
    // Asks every worker thread's event loop to quit.
    void stopWorker();

public slots:
    // createWorkers; started() on success, else stopWorker().
    void start();
    void beginStopping();
    // Waits for every thread to end, then emits stopped().
    void stop();
    // Terminates every thread, then emits stopped().
    void killThreads();
    // Asks every thread to quit, blocks until each has finished without running the
    // calling thread's events, deletes the thread objects, then emits stopped(). For
    // destructors: they must not run other objects' events while their own is half gone.
    void stopInPlace();
    void workerStarted();
    void workerStopped();

protected:
    virtual bool createWorkers() = 0;
    virtual bool waitThreads();
    virtual bool terminateThreads();
    // Makes the thread of a worker (not started), a child of the controller that deletes
    // itself when it finishes. Null for a null worker.
    virtual AbstractWorkerThread* addWorker(AbstractWorker* worker);
    virtual void onWorkerStarted();
    virtual void removeFinishedThreads();

private:
    QList<QPointer<AbstractWorkerThread>> m_threads;
};
