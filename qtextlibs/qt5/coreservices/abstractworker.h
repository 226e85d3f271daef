#pragma once

#include <QObject>

// A work object that lives in a thread of its own (AbstractWorkerThread). Made without a
// parent so that it can be moved to its thread.
class AbstractWorker : public QObject
{
    Q_OBJECT
public:
    explicit AbstractWorker(QObject* parent = nullptr);
    ~AbstractWorker() override;

signals:
    void started();
    void stopped();

public slots:
    // Emits started() when startWork succeeds.
    void start();
    // Emits stopped() when stopWork succeeds.
    void stop();
    // stopWork, then startWork; emits stopped() only when the restart fails.
    void restart();

protected:
    virtual bool startWork() = 0;
    virtual bool stopWork() = 0;
};
