#include "abstractworkercontroller.h"

#include <QCoreApplication>
#include <QThread>

AbstractWorkerController::AbstractWorkerController(QObject* parent)
    : QObject(parent)
{ }

AbstractWorkerController::~AbstractWorkerController() = default;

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
    emit stopWorker();
    while (!m_threads.isEmpty()) {
        QThread::msleep(10);
        QCoreApplication::processEvents();
        const auto snapshot = m_threads;
        for (const auto& thread : snapshot)
            deleteIfNeverStarted(thread);
        removeFinishedThreads();
    }
    return true;
}

void AbstractWorkerController::stopInPlace()
{
    emit stopWorker();
    const auto snapshot = m_threads;
    m_threads.clear();
    for (const auto& thread : snapshot) {
        if (!thread || deleteIfNeverStarted(thread))
            continue;
        thread->wait();
        // Its posted deferred deletion goes with it.
        delete thread.data();
    }
    emit stopped();
}

bool AbstractWorkerController::terminateThreads()
{
    while (!m_threads.isEmpty()) {
        // Events processed below may drop entries, so walk a copy.
        const auto snapshot = m_threads;
        for (const auto& thread : snapshot) {
            if (thread && !deleteIfNeverStarted(thread))
                thread->terminate();
            QThread::msleep(100);
            QCoreApplication::processEvents();
        }
        removeFinishedThreads();
    }
    return true;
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
