#pragma once

// Clocks and medians the benchmarks share. On a machine where other work runs, the wall
// clock also counts the turns of the other programs, which land on one timing or another
// by chance; the CPU time of this thread (or process) counts this program's work only,
// system calls included. A benchmark whose work waits for nothing compares CPU times;
// the benchmarks take turns with their bare references and keep medians, so that a burst
// of other work does not decide a figure.

#include <algorithm>
#include <vector>

#include <time.h>

namespace benchclock {

inline double cpuMs(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// CPU time of this thread, in milliseconds.
inline double threadCpuMs()
{
    return cpuMs(CLOCK_THREAD_CPUTIME_ID);
}

// CPU time of the whole process (all its threads), in milliseconds.
inline double processCpuMs()
{
    return cpuMs(CLOCK_PROCESS_CPUTIME_ID);
}

// A stopwatch of this thread's CPU time with the calls of QElapsedTimer that the
// benchmarks use.
class CpuTimer
{
public:
    void start() { m_start = now(); }
    void restart() { start(); }
    long long nsecsElapsed() const { return now() - m_start; }

private:
    static long long now()
    {
        timespec time{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
        return static_cast<long long>(time.tv_sec) * 1000000000 + time.tv_nsec;
    }
    long long m_start = now();
};

// Runs both sides of a round, which goes first alternating from round to round, so that
// both meet the same load of the machine.
template <typename First, typename Second>
void inTurn(int round, const First& first, const Second& second)
{
    if (round % 2 == 0) {
        first();
        second();
    } else {
        second();
        first();
    }
}

// The median: the middle value, or the mean of the two middle values; 0 for none.
template <typename List>
double median(const List& values)
{
    std::vector<double> sorted(values.begin(), values.end());
    std::sort(sorted.begin(), sorted.end());
    const size_t n = sorted.size();
    if (n == 0)
        return 0;
    return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
}

// Per round the first value against the second (0 where the second is not above 0).
template <typename List>
std::vector<double> ratios(const List& values, const List& references)
{
    std::vector<double> result;
    auto reference = references.begin();
    for (auto value = values.begin(); value != values.end() && reference != references.end();
         ++value, ++reference)
        result.push_back(*reference > 0 ? double(*value) / double(*reference) : 0);
    return result;
}

// The median of the rounds first..first+count-1 (clamped to the list).
template <typename List>
double medianOf(const List& values, int first, int count)
{
    std::vector<double> part;
    int index = 0;
    for (auto value = values.begin(); value != values.end(); ++value, ++index)
        if (index >= first && index < first + count)
            part.push_back(double(*value));
    return median(part);
}

}  // namespace benchclock
