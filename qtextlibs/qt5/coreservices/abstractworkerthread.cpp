#include "abstractworkerthread.h"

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
