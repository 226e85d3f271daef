#include "abstractworkercontroller.h"

#include <QDeadlineTimer>
#include <QDebug>

AbstractWorkerController::AbstractWorkerController(QObject* parent)
    : QObject(parent)
{ }

AbstractWorkerController::~AbstractWorkerController()
{
    // Its threads are its children: none may still run when they go with it.
    if (!m_threads.isEmpty())
        endThreads(m_stopTimeoutMs);
}

QList<QPointer<AbstractWorkerThread>> AbstractWorkerController::threads() const
{
    return m_threads;
}

void AbstractWorkerController::start()
{
    if (createWorkers())
        emit started();
    else
        emit stopWorker();
}

void AbstractWorkerController::beginStopping()
{
    emit stopWorker();
}

void AbstractWorkerController::stop()
{
    waitThreads();
    emit stopped();
}

void AbstractWorkerController::killThreads()
{
    terminateThreads();
    emit stopped();
}

void AbstractWorkerController::workerStarted()
{
    onWorkerStarted();
}

void AbstractWorkerController::workerStopped()
{
    removeFinishedThreads();
}

namespace {

// A thread that was made but never started would never finish, and waiting for it would
// never end: such a thread is deleted at once, with its worker, which never ran.
bool deleteIfNeverStarted(const QPointer<AbstractWorkerThread>& thread)
{
    if (thread && !thread->isRunning() && !thread->isFinished()) {
        delete thread->worker();
        delete thread.data();
        return true;
    }
    return false;
}

}  // namespace

bool AbstractWorkerController::waitThreads()
{
    return endThreads(m_stopTimeoutMs);
}

bool AbstractWorkerController::terminateThreads()
{
    return endThreads(kKillTimeoutMs);
}

bool AbstractWorkerController::endThreads(int timeoutMs)
{
    emit stopWorker();
    const auto snapshot = m_threads;
    for (const auto& thread : snapshot) {
        if (thread)
            thread->requestInterruption();
    }
    m_unstopped.clear();
    const QDeadlineTimer deadline(timeoutMs);
    for (const auto& thread : snapshot) {
        if (!thread || deleteIfNeverStarted(thread))
            continue;
        if (thread->wait(deadline)) {
            // Its posted deferred deletion goes with it.
            delete thread.data();
            continue;
        }
        // Terminating it could stop it inside a lock (the logger's, the settings') or
        // half-way through a write. It is left running instead, and leaves the controller:
        // destroying a QThread that still runs aborts the process, and the controller may
        // be destroyed next. It deletes itself when it finishes.
        m_unstopped << thread->objectName();
        qWarning().noquote() << "The worker thread" << thread->objectName() << "did not stop within"
                             << timeoutMs << "ms; it is left to finish by itself";
        m_threads.removeAll(thread);
        thread->setParent(nullptr);
    }
    removeFinishedThreads();
    return m_unstopped.isEmpty();
}

AbstractWorkerThread* AbstractWorkerController::addWorker(AbstractWorker* worker)
{
    if (!worker)
        return nullptr;
    auto* thread = new AbstractWorkerThread(worker, this);
    m_threads.append(QPointer<AbstractWorkerThread>(thread));
    connect(this, &AbstractWorkerController::stopWorker, thread, &QThread::quit);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    connect(worker, &AbstractWorker::started, this, &AbstractWorkerController::workerStarted,
            Qt::QueuedConnection);
    connect(thread, &QObject::destroyed, this, &AbstractWorkerController::workerStopped);
    return thread;
}

void AbstractWorkerController::onWorkerStarted()
{ }

void AbstractWorkerController::removeFinishedThreads()
{
    for (auto it = m_threads.begin(); it != m_threads.end();) {
        if (it->isNull())
            it = m_threads.erase(it);
        else
            ++it;
    }
}
