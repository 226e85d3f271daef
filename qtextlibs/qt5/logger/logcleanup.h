#pragma once

// The clean-up of old logs: the dated files of the log folder whose date lies the days kept
// or more before today are deleted, once when daily logging starts and then every 24 hours.

#include <QDate>
#include <QString>
#include <QStringList>

// Name patterns of further files that the clean-up pass deletes by their leading date.
void setLogCleanupPatterns(const QStringList& patterns);
QStringList logCleanupPatterns();

// Deletes the dated log files of the log folder whose date lies the days kept or more
// before today. Runs once at start and then daily; the overload takes "today" so that the
// rule can be checked for any date.
void cleanupOldLogs();
void cleanupOldLogs(const QDate& today);

namespace LogCleanup {

// Keeps daysToKeep for the passes. With daily files, runs a pass now when the log folder
// exists and then one every 24 hours, by a timer of the calling thread.
void start(int daysToKeep, bool daily);
// Stops the daily passes.
void stop();

}  // namespace LogCleanup
