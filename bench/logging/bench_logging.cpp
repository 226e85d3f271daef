// Cost of the log handler: 100,000 warning entries into today's daily file, against the
// same entries (the same bytes), formatted up front, appended and flushed one by one with a
// bare buffered QFile. The two take turns in rounds of 2,000 entries (which goes first
// alternates), so that both see the same machine: a shared machine's speed drifts over
// seconds. The goal is the median of the rounds' ratios of this thread's CPU time.

#include "qtlogger.h"

#include "../support/benchclock.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QTextStream>
#include <QVector>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kLines = 100000;
constexpr int kRound = 2000;

using benchclock::median;

using benchclock::threadCpuMs;

QString messageText(int i)
{
    return QStringLiteral("bench warning number %1 with some payload text").arg(i);
}

// The place of the warnings in the source, as their entries name it.
struct Place
{
    const char* function;
    int line;
};

// Logs the message as a warning; with no message, gives the place the warning's entry
// names, so that the bare entries carry the same texts.
Place logWarning(const QString* message)
{
    const Place place{Q_FUNC_INFO, __LINE__ + 2};
    if (message)
        qWarning().noquote() << *message;
    return place;
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("BenchLog"));

    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "can't create a temporary folder\n");
        return 1;
    }
    const QString folder = dir.filePath(QStringLiteral("logs"));
    int flags = LogFile;
    setLogOutput(flags);
    initLog(folder, 10, QtDebugMsg);

    // Both runs get the same message texts, made up front.
    QStringList messages;
    messages.reserve(kLines);
    for (int i = 0; i < kLines; ++i)
        messages << messageText(i);

    // Warm-up, so that both runs start with the file open and the caches warm.
    for (int i = 0; i < 1000; ++i)
        logWarning(&messages.at(i));

    // The same entries, formatted up front, for the bare file.
    QTextCodec* codec = QTextCodec::codecForLocale();
    const Place place = logWarning(nullptr);
    QVector<QByteArray> entries;
    entries.reserve(kLines);
    const QString indent(15, QLatin1Char(' '));
    for (int i = 0; i < kLines; ++i) {
        QString entry;
        QTextStream stream(&entry);
        stream << LogRecord(true, __FILE__, place.line, place.function, QtWarningMsg);
        stream << '\n' << indent << messages.at(i) << '\n';
        stream.flush();
        entries << codec->fromUnicode(entry);
    }
    QFile bare(dir.filePath(QStringLiteral("bare.log")));
    if (!bare.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        std::fprintf(stderr, "can't open the bare file\n");
        return 1;
    }
    for (int i = 0; i < 1000; ++i) {
        bare.write(entries.at(i));
        bare.flush();
    }

    // Each round gives a ratio of the CPU times this thread spent (user and system time,
    // the write calls included: neither side waits for anything). On a shared machine the
    // wall-clock time also counts the other programs' turns, which land on a round or miss
    // it by chance; the wall-clock figures are printed beside. The median ratio counts, so
    // that a burst of other work during a few rounds does not decide the figure.
    QElapsedTimer timer;
    qint64 handlerNs = 0;
    qint64 bareNs = 0;
    double handlerCpuMs = 0;
    double bareCpuMs = 0;
    std::vector<double> ratios;
    std::vector<double> wallRatios;
    struct Spent
    {
        qint64 ns;
        double cpuMs;
    };
    const auto handlerRound = [&](int first) {
        const double cpu = threadCpuMs();
        timer.start();
        for (int i = first; i < first + kRound; ++i)
            logWarning(&messages.at(i));
        const Spent spent{timer.nsecsElapsed(), threadCpuMs() - cpu};
        handlerCpuMs += spent.cpuMs;
        handlerNs += spent.ns;
        return spent;
    };
    const auto bareRound = [&](int first) {
        const double cpu = threadCpuMs();
        timer.start();
        for (int i = first; i < first + kRound; ++i) {
            bare.write(entries.at(i));
            bare.flush();
        }
        const Spent spent{timer.nsecsElapsed(), threadCpuMs() - cpu};
        bareCpuMs += spent.cpuMs;
        bareNs += spent.ns;
        return spent;
    };
    for (int round = 0; round * kRound < kLines; ++round) {
        Spent handler{};
        Spent plain{};
        benchclock::inTurn(
            round, [&] { handler = handlerRound(round * kRound); },
            [&] { plain = bareRound(round * kRound); });
        ratios.push_back(plain.cpuMs > 0 ? handler.cpuMs / plain.cpuMs : 0.0);
        wallRatios.push_back(plain.ns > 0 ? double(handler.ns) / double(plain.ns) : 0.0);
    }
    releaseLog();
    bare.close();

    const QString logFile = folder
        + QStringLiteral("/%1_BenchLog.log").arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    std::printf("log handler : %8.1f ms for %d warnings (%lld bytes in %s)\n", handlerNs / 1e6, kLines,
                static_cast<long long>(QFile(logFile).size()), qPrintable(QFileInfo(logFile).fileName()));
    std::printf("bare QFile  : %8.1f ms for %d entries (%lld bytes)\n", bareNs / 1e6, kLines,
                static_cast<long long>(bare.size()));
    std::printf("wall clock: ratio of the totals %.2f, median of the rounds' ratios %.2f\n",
                bareNs > 0 ? double(handlerNs) / double(bareNs) : 0.0, median(wallRatios));
    std::printf("CPU time: handler %.1f ms, bare %.1f ms, ratio of the totals %.2f, median of %d rounds' "
                "ratios %.2f\n",
                handlerCpuMs, bareCpuMs, bareCpuMs > 0 ? handlerCpuMs / bareCpuMs : 0.0, int(ratios.size()),
                median(ratios));
    std::printf("goal logging: %.2f (at most 1.5)\n", median(ratios));
    return 0;
}
