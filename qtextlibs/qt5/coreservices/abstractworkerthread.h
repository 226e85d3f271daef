#pragma once

#include "abstractworker.h"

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

public slots:
    void threadStarted();
    void threadFinished();

protected:
    void run() override;

private:
    QPointer<AbstractWorker> m_worker;
};
