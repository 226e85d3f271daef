/*
 * Keeps a list of worker threads and runs their shared life cycle. A subclass's createWorkers()
 * fills the list through addWorker(); stop(), killThreads() and the destructor end the threads
 * through endThreads(), with different time limits. A destroyed thread leaves a null entry, which
 * removeFinishedThreads() sweeps out.
 */
#include "abstractworkercontroller.h"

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

// createWorkers() may fail after some threads were made; stopWorker() then asks those to quit.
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
    // Emitted before any waiting, so that the event loops begin to quit side by side.
    emit stopWorker();
    m_unstopped.clear();
    // A thread left running leaves the controller too.
    for (const auto& thread : AbstractWorkerThread::endThreads(m_threads, timeoutMs)) {
        m_unstopped << thread->objectName();
        m_threads.removeAll(thread);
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
    // Queued, so that the slot runs in the controller's thread and not in the worker's.
    connect(worker, &AbstractWorker::started, this, &AbstractWorkerController::workerStarted,
            Qt::QueuedConnection);
    // Qt clears QPointers before it emits destroyed(), so the sweep that this starts already finds
    // the entry null.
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
