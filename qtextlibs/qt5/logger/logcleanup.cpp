#include "logcleanup.h"

#include "logfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QTimer>

namespace {

constexpr int kCleanupIntervalMs = 24 * 60 * 60 * 1000;

struct CleanupState
{
    int daysToKeep = 7;
    QStringList patterns;
    QTimer* timer = nullptr;
};

CleanupState& cleanupState()
{
    static CleanupState s;
    return s;
}

// Deletes the files of the folder that match the patterns or the log files' pattern and
// whose name starts with a date (up to the first "_") that lies daysToKeep days or more
// before today. Names without a valid date stay.
void cleanupOldLogsIn(const QString& folder, int daysToKeep, const QStringList& patterns, const QDate& today)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    QStringList filters = patterns;
    filters << QStringLiteral("*%1.log*").arg(QCoreApplication::applicationName());
    QDir dir(folder);
    const QStringList names = dir.entryList(filters, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        const int underscore = name.indexOf(QLatin1Char('_'));
        const QString dateText = underscore < 0 ? name : name.left(underscore);
        const QDate date = QDate::fromString(dateText, QStringLiteral("yyyy-MM-dd"));
        if (date.isValid() && today >= date.addDays(daysToKeep))
            QFile::remove(dir.filePath(name));
    }
}

}  // namespace

void setLogCleanupPatterns(const QStringList& patterns)
{
    cleanupState().patterns = patterns;
}

QStringList logCleanupPatterns()
{
    return cleanupState().patterns;
}

void cleanupOldLogs()
{
    cleanupOldLogs(QDate::currentDate());
}

void cleanupOldLogs(const QDate& today)
{
    const CleanupState& s = cleanupState();
    cleanupOldLogsIn(logFilePlace().folder, s.daysToKeep, s.patterns, today);
}

namespace LogCleanup {

void start(int daysToKeep, bool daily)
{
    CleanupState& s = cleanupState();
    s.daysToKeep = daysToKeep;
    if (!daily)
        return;
    delete s.timer;
    s.timer = new QTimer();
    s.timer->setInterval(kCleanupIntervalMs);
    QObject::connect(s.timer, &QTimer::timeout, [] { cleanupOldLogs(); });
    cleanupOldLogs();
    s.timer->start();
}

void stop()
{
    CleanupState& s = cleanupState();
    delete s.timer;
    s.timer = nullptr;
}

}  // namespace LogCleanup
