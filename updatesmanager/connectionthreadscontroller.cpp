/*
 * Creates the one update loader, hands it to a worker thread and passes its updatesLoaded signal
 * on as softwareUpdatesAvailable.
 */
#include "connectionthreadscontroller.h"

#include "updatesloader.h"

ConnectionThreadsController::ConnectionThreadsController(QObject* parent)
    : AbstractWorkerController(parent)
{ }

ConnectionThreadsController::~ConnectionThreadsController() = default;

bool ConnectionThreadsController::createWorkers()
{
    m_updatesLoader = new UpdatesLoader(true);
    AbstractWorkerThread* thread = addWorker(m_updatesLoader);
    // Connected before the thread starts, so that no early signal is missed.
    connect(m_updatesLoader, &UpdatesLoader::updatesLoaded, this,
            &ConnectionThreadsController::softwareUpdatesAvailable, Qt::QueuedConnection);
    thread->start(QThread::InheritPriority);
    return true;
}
