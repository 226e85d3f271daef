#pragma once

// A clock and timer seam for fixed timers (count-downs, time-outs, hourly checks). In
// normal runs a SeamTimer is a QTimer. A test switches the clock to driven time; from then
// on timers wait for Clock::advance, which moves the time forward and delivers every due
// timeout in deadline order, so a one-hour check runs in a millisecond of test time.

#include <QObject>

#include <functional>

class QTimer;

class Clock
{
public:
    // Milliseconds on a monotonic clock (driven time while the clock is driven).
    static qint64 elapsedMs();

    // Switches between real and driven time. Active timers keep their remaining time.
    static void setDriven(bool driven);
    static bool isDriven();

    // Driven time only: moves the time forward by ms and fires every timer that falls due
    // on the way, in deadline order (timers of the calling thread directly, others through
    // their own event loop). Returns the number of timeouts delivered.
    static int advance(qint64 ms);
    // Driven time only: moves to the next deadline and fires what is due there. Returns
    // false when no timer is active.
    static bool advanceToNext();
    // Driven time only: the number of active timers.
    static int activeTimers();

    // For tests: switches to driven time for the lifetime of the object.
    class DrivenScope
    {
    public:
        DrivenScope() { Clock::setDriven(true); }
        ~DrivenScope() { Clock::setDriven(false); }
        DrivenScope(const DrivenScope&) = delete;
        DrivenScope& operator=(const DrivenScope&) = delete;
    };
};

// A timer with QTimer's interface that follows the Clock.
class SeamTimer : public QObject
{
    Q_OBJECT
public:
    explicit SeamTimer(QObject* parent = nullptr);
    ~SeamTimer() override;

    void setInterval(int ms);
    int interval() const { return intervalMs; }
    void setSingleShot(bool singleShot);
    bool isSingleShot() const { return single; }
    bool isActive() const { return active; }
    // Milliseconds until the next timeout, -1 when the timer is not active.
    int remainingTime() const;

    // Calls the functor once after ms, unless the context is destroyed first.
    static void singleShot(int ms, QObject* context, std::function<void()> functor);

public slots:
    void start();
    void start(int ms);
    void stop();

signals:
    void timeout();

private slots:
    void fire();

private:
    friend class Clock;
    void armReal(int ms);
    void armDriven(qint64 deadlineMs);

    QTimer* realTimer = nullptr;
    int intervalMs = 0;
    bool single = false;
    bool active = false;
    qint64 deadline = 0;  // driven time of the next timeout
    quint64 sequence = 0;  // start order, for timers due at the same moment
};
