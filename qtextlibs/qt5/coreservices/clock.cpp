/*
 * Gives timers one time source that is either the real clock or a time moved by hand. Every
 * SeamTimer enters itself in the shared ClockState; in real time it runs on an inner QTimer, in
 * driven time its stored deadline counts and Clock::advance() looks for the timers that are due.
 * Both ways lead to fire(), which emits timeout(). The shared mutex is not recursive, so it is
 * released before anything is called that locks it again.
 */
#include "clock.h"

#include <QElapsedTimer>
#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QVector>

#include <algorithm>
#include <limits>

namespace {

struct ClockState
{
    QMutex mutex;
    bool driven = false;
    qint64 drivenNow = 0;
    quint64 nextSequence = 0;
    QVector<SeamTimer*> timers;  // every existing SeamTimer
    QElapsedTimer real;
};

ClockState& state()
{
    static ClockState s;
    if (!s.real.isValid())
        s.real.start();
    return s;
}

}  // namespace

qint64 Clock::elapsedMs()
{
    ClockState& s = state();
    QMutexLocker lock(&s.mutex);
    return s.driven ? s.drivenNow : s.real.elapsed();
}

bool Clock::isDriven()
{
    ClockState& s = state();
    QMutexLocker lock(&s.mutex);
    return s.driven;
}

void Clock::setDriven(bool driven)
{
    ClockState& s = state();
    QVector<QPair<SeamTimer*, int>> rearm;
    {
        QMutexLocker lock(&s.mutex);
        if (s.driven == driven)
            return;
        for (SeamTimer* timer : qAsConst(s.timers)) {
            if (!timer->active)
                continue;
            // The time left, read here under the lock (remainingTime() takes it too).
            qint64 left = timer->intervalMs;
            // In driven time a deadline of 5000 at time 3200 leaves 1800 ms; a deadline already
            // passed is raised to 0 by the clamp below.
            if (s.driven)
                left = timer->deadline - s.drivenNow;
            else if (timer->realTimer && timer->realTimer->isActive())
                left = timer->realTimer->remainingTime();
            rearm.append({timer, int(std::clamp<qint64>(left, 0, std::numeric_limits<int>::max()))});
        }
        s.driven = driven;
        // Driven time carries on from the real reading, so elapsedMs() does not jump at this
        // switch.
        if (driven)
            s.drivenNow = s.real.elapsed();
    }
    // Arming locks the mutex itself, so it works from the collected list after the lock is gone.
    for (const auto& entry : rearm) {
        SeamTimer* timer = entry.first;
        const int remaining = std::max(0, entry.second);
        if (driven) {
            if (timer->realTimer)
                QMetaObject::invokeMethod(timer->realTimer, "stop", Qt::AutoConnection);
            timer->armDriven(Clock::elapsedMs() + remaining);
        } else {
            timer->armReal(remaining);
        }
    }
}

int Clock::activeTimers()
{
    ClockState& s = state();
    QMutexLocker lock(&s.mutex);
    return int(std::count_if(s.timers.cbegin(), s.timers.cend(), [](SeamTimer* t) { return t->active; }));
}

// With one repeating timer of 300 ms started at time 0, advance(1000) fires it at 300, 600 and
// 900, leaves the time at 1000 and returns 3.
int Clock::advance(qint64 ms)
{
    ClockState& s = state();
    qint64 target = 0;
    {
        QMutexLocker lock(&s.mutex);
        if (!s.driven || ms < 0)
            return 0;
        target = s.drivenNow + ms;
    }
    int fired = 0;
    for (;;) {
        QPointer<SeamTimer> due;
        {
            QMutexLocker lock(&s.mutex);
            SeamTimer* best = nullptr;
            for (SeamTimer* timer : qAsConst(s.timers)) {
                if (!timer->active || timer->deadline > target)
                    continue;
                if (!best || timer->deadline < best->deadline
                    || (timer->deadline == best->deadline && timer->sequence < best->sequence))
                    best = timer;
            }
            if (!best)
                break;
            // The time stands at this timer's deadline while its slots run in this thread, so a
            // timer started in a slot counts from there and may still fall due in the same
            // advance.
            s.drivenNow = std::max(s.drivenNow, best->deadline);
            if (best->single) {
                best->active = false;
            } else {
                // At least 1 ms is added, or a repeating timer with interval 0 would stay due and
                // the loop would not end. The new sequence number puts it behind others due at the
                // same moment.
                best->deadline += std::max(1, best->intervalMs);
                best->sequence = s.nextSequence++;
            }
            due = best;
        }
        // The mutex is free here because slots may start, stop or delete timers. A timeout that is
        // only queued for another thread is counted too.
        ++fired;
        if (due->thread() == QThread::currentThread())
            due->fire();
        else
            QMetaObject::invokeMethod(due.data(), "fire", Qt::QueuedConnection);
    }
    QMutexLocker lock(&s.mutex);
    // Covers the stretch after the last deadline; max keeps a later time that a slot may have
    // reached by its own advance().
    s.drivenNow = std::max(s.drivenNow, target);
    return fired;
}

bool Clock::advanceToNext()
{
    ClockState& s = state();
    qint64 step = 0;
    {
        QMutexLocker lock(&s.mutex);
        if (!s.driven)
            return false;
        qint64 next = std::numeric_limits<qint64>::max();
        for (SeamTimer* timer : qAsConst(s.timers)) {
            if (timer->active)
                next = std::min(next, timer->deadline);
        }
        if (next == std::numeric_limits<qint64>::max())
            return false;
        // An overdue deadline gives a step of 0, which still fires it, as advance() takes
        // deadlines up to and including its target.
        step = std::max<qint64>(0, next - s.drivenNow);
    }
    advance(step);
    return true;
}

SeamTimer::SeamTimer(QObject* parent)
    : QObject(parent)
{
    ClockState& s = state();
    QMutexLocker lock(&s.mutex);
    s.timers.append(this);
}

SeamTimer::~SeamTimer()
{
    ClockState& s = state();
    QMutexLocker lock(&s.mutex);
    // The list holds bare pointers that Clock follows, so a destroyed timer must not stay in it.
    s.timers.removeOne(this);
}

// An active timer starts over with the whole new interval; the time it has already waited does not
// count.
void SeamTimer::setInterval(int ms)
{
    intervalMs = std::max(0, ms);
    if (active)
        start();
}

void SeamTimer::setSingleShot(bool singleShot)
{
    single = singleShot;
    if (realTimer)
        realTimer->setSingleShot(singleShot);
}

int SeamTimer::remainingTime() const
{
    if (!active)
        return -1;
    if (realTimer && realTimer->isActive())
        return realTimer->remainingTime();
    ClockState& s = state();
    QMutexLocker lock(&s.mutex);
    if (!s.driven)
        return intervalMs;
    const qint64 left = deadline - s.drivenNow;
    return int(std::clamp<qint64>(left, 0, std::numeric_limits<int>::max()));
}

void SeamTimer::start(int ms)
{
    intervalMs = std::max(0, ms);
    start();
}

void SeamTimer::start()
{
    if (Clock::isDriven()) {
        if (realTimer)
            realTimer->stop();
        armDriven(Clock::elapsedMs() + intervalMs);
    } else {
        armReal(intervalMs);
    }
}

void SeamTimer::stop()
{
    ClockState& s = state();
    {
        QMutexLocker lock(&s.mutex);
        active = false;
    }
    if (realTimer)
        realTimer->stop();
}

void SeamTimer::armDriven(qint64 deadlineMs)
{
    ClockState& s = state();
    QMutexLocker lock(&s.mutex);
    deadline = deadlineMs;
    sequence = s.nextSequence++;
    active = true;
}

void SeamTimer::armReal(int ms)
{
    if (!realTimer) {
        realTimer = new QTimer(this);
        connect(realTimer, &QTimer::timeout, this, &SeamTimer::fire);
    }
    realTimer->setSingleShot(single);
    {
        ClockState& s = state();
        QMutexLocker lock(&s.mutex);
        active = true;
    }
    // The first timeout comes after ms; fire() puts a repeating timer back on its interval.
    realTimer->start(ms);
}

void SeamTimer::fire()
{
    if (realTimer && realTimer->isActive() && realTimer->interval() != intervalMs)
        realTimer->setInterval(intervalMs);
    // Cleared before the signal, so that a slot sees the timer as inactive and can start it again.
    if (single) {
        ClockState& s = state();
        QMutexLocker lock(&s.mutex);
        active = false;
    }
    emit timeout();
}

void SeamTimer::singleShot(int ms, QObject* context, std::function<void()> functor)
{
    // Being a child of the context, the timer is destroyed with it, and the functor is then not
    // called.
    auto* timer = new SeamTimer(context);
    timer->setSingleShot(true);
    QObject::connect(timer, &SeamTimer::timeout, timer, [timer, functor]() {
        functor();
        // The lambda runs inside the timer's own signal, so the timer must outlive this call.
        timer->deleteLater();
    });
    timer->start(ms);
}
