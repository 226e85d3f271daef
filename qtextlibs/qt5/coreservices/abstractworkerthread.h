#pragma once

#include "abstractworker.h"

#include <QList>
#include <QPointer>
#include <QThread>

// The thread that runs one worker: it starts the worker, runs its event loop until told to
// quit, then stops the worker and deletes it in the thread.
class AbstractWorkerThread : public QThread
{
    Q_OBJECT
public:
    // Takes the worker over: moves it to this thread and names the thread after it
    // ("<object name>-AWT", or "<class name>-AWT" when the worker has no object name).
    AbstractWorkerThread(AbstractWorker* worker, QObject* parent = nullptr);
    ~AbstractWorkerThread() override;

    AbstractWorker* worker() const;

    // Ends the threads without running the calling thread's events: asks each to end (its
    // interruption flag for a worker that is busy, the quit of its event loop) and waits
    // for them, up to timeoutMs for all together. A thread that ended is deleted, and so is
    // one that was never started, with its worker, which never ran. A thread is never
    // terminated: one still running at the bound is logged, loses its parent and deletes
    // itself when it finishes; those threads are returned.
    static QList<QPointer<AbstractWorkerThread>> endThreads(QList<QPointer<AbstractWorkerThread>> threads,
                                                            int timeoutMs);

public slots:
    void threadStarted();
    void threadFinished();

protected:
    void run() override;

private:
    QPointer<AbstractWorker> m_worker;
};
