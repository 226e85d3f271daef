/*
 * Turns the results of a subclass's startWork() and stopWork() into the signals started() and
 * stopped().
 */
#include "abstractworker.h"

AbstractWorker::AbstractWorker(QObject* parent)
    : QObject(parent)
{ }

AbstractWorker::~AbstractWorker() = default;

void AbstractWorker::start()
{
    if (startWork())
        emit started();
}

void AbstractWorker::stop()
{
    if (stopWork())
        emit stopped();
}

void AbstractWorker::restart()
{
    // When stopWork() fails, startWork() is not tried and nothing is emitted.
    if (stopWork()) {
        if (!startWork())
            emit stopped();
    }
}
