#pragma once

#include "clock.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class ConnectionThreadsController;

namespace Ui {
class UpdatesCheckDialog;
}

// The small framed panel in which the program checks for updates of itself. It runs a
// periodic update loader, asks it for a check two seconds after it opens, counts a
// one-minute progress while it waits, and offers "Skip" and, when an update applies to
// the running program, "Update", which opens the updates dialog. noUpdates() says that
// nothing more is to be shown: the owner then releases the panel.
class UpdatesCheckDialog : public QWidget
{
    Q_OBJECT
public:
    UpdatesCheckDialog(bool closeWhenNothingFound, QWidget* parent);
    ~UpdatesCheckDialog() override;

    static constexpr int kTickMs = 1000;
    static constexpr int kTickLimit = 60;
    static constexpr int kFirstCheckDelayMs = 2000;
    // "Skip" is shown once more ticks than this have been handled.
    static constexpr int kSkipAfterTicks = 8;

    int tickCount() const { return m_tickCount; }
    bool updatesFound() const { return m_updatesFound; }
    ConnectionThreadsController* controller() const { return m_controller; }

signals:
    void noUpdates();

public slots:
    // Evaluates the cached update information, each time the loader stored one.
    void processUpdatesAvailable();
    void checkTimerTimeout();
    // Asks the loader for a check now.
    void startCheckUpdates();

private slots:
    void on_pbUpdate_clicked();
    void on_pbSkip_clicked();

private:
    std::unique_ptr<Ui::UpdatesCheckDialog> ui;
    QPointer<ConnectionThreadsController> m_controller;
    SeamTimer m_tickTimer;
    int m_tickCount = 0;
    int m_tickLimit = kTickLimit;
    bool m_closeWhenNothingFound = false;
    bool m_updatesFound = false;
};
