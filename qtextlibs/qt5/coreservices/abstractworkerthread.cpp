#include "abstractworkerthread.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QMetaObject>

AbstractWorkerThread::AbstractWorkerThread(AbstractWorker* worker, QObject* parent)
    : QThread(parent)
    , m_worker(worker)
{
    if (worker) {
        const QString base = worker->objectName().isEmpty()
            ? QString::fromLatin1(worker->metaObject()->className())
            : worker->objectName();
        setObjectName(base + QStringLiteral("-AWT"));
        worker->moveToThread(this);
    }
    connect(this, &QThread::started, this, &AbstractWorkerThread::threadStarted);
    connect(this, &QThread::finished, this, &AbstractWorkerThread::threadFinished);
}

AbstractWorkerThread::~AbstractWorkerThread() = default;

AbstractWorker* AbstractWorkerThread::worker() const
{
    return m_worker.data();
}

void AbstractWorkerThread::threadStarted()
{ }

void AbstractWorkerThread::threadFinished()
{ }

void AbstractWorkerThread::run()
{
    if (!m_worker)
        return;
    m_worker->start();
    exec();
    if (m_worker) {
        m_worker->stop();
        // Deleted in this thread once it finishes.
        m_worker->deleteLater();
    }
    m_worker = nullptr;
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

QList<QPointer<AbstractWorkerThread>>
AbstractWorkerThread::endThreads(QList<QPointer<AbstractWorkerThread>> threads, int timeoutMs)
{
    // The list is a copy of the caller's: deleting a thread may change the caller's own.
    for (const auto& thread : qAsConst(threads)) {
        if (thread) {
            thread->requestInterruption();
            thread->quit();
        }
    }
    QList<QPointer<AbstractWorkerThread>> left;
    const QDeadlineTimer deadline(timeoutMs);
    for (const auto& thread : qAsConst(threads)) {
        if (!thread || deleteIfNeverStarted(thread))
            continue;
        if (thread->wait(deadline)) {
            // Its posted deferred deletion goes with it.
            delete thread.data();
            continue;
        }
        // Terminating it could stop it inside a lock (the logger's, the settings') or
        // half-way through a write. It is left running instead, without its parent:
        // destroying a QThread that still runs aborts the process, and the parent may be
        // destroyed next. It deletes itself when it finishes.
        qWarning().noquote() << "The worker thread" << thread->objectName() << "did not stop within"
                             << timeoutMs << "ms; it is left to finish by itself";
        thread->setParent(nullptr);
        connect(thread.data(), &QThread::finished, thread.data(), &QObject::deleteLater,
                Qt::UniqueConnection);
        // It may have finished since the wait gave up, before the connection was made.
        if (thread->isFinished())
            thread->deleteLater();
        left.append(thread);
    }
    return left;
}
