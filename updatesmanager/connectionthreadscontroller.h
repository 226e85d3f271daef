#pragma once

#include "abstractworkercontroller.h"

class UpdatesLoader;

// Runs one periodic update loader in a worker thread of its own and re-emits, in the
// controller's thread, every stored update information file as softwareUpdatesAvailable.
class ConnectionThreadsController : public AbstractWorkerController
{
    Q_OBJECT
public:
    explicit ConnectionThreadsController(QObject* parent);
    ~ConnectionThreadsController() override;

    // The loader, null before start(); valid while its thread runs. Reach it only through
    // queued calls.
    UpdatesLoader* updatesLoader() const { return m_updatesLoader; }

signals:
    void softwareUpdatesAvailable();

protected:
    bool createWorkers() override;

private:
    UpdatesLoader* m_updatesLoader = nullptr;
};
