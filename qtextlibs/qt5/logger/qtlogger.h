#pragma once

// Logging through the Qt message functions: the message handler with its control (start,
// stop, outputs, per-category sinks). The library's other parts come with this header: the
// entry layout (logentry.h), the log files (logfiles.h), the clean-up of old logs
// (logcleanup.h) and the dumps for log texts (logdumps.h).

#include "logcleanup.h"
#include "logdumps.h"
#include "logentry.h"
#include "logfiles.h"

#include <QMap>
#include <QString>
#include <QtGlobal>

#include <functional>

// Output flags of setLogOutput.
enum LogOutputFlag { LogFile = 1, LogStderr = 2 };

// A receiver of every message of one category; such messages reach no log file.
using LogSink = std::function<void(QtMsgType, const QMessageLogContext&, const QString&)>;

// Starts logging into the folder (made when missing, as FileSafety::makeFolder makes
// folders), keeping dated files for daysToKeep days. Installs the message handler. Always
// returns true.
bool initLog(const QString& folder, int daysToKeep, bool daily, QtMsgType minimumType);
// The same with daily files on.
bool initLog(const QString& folder, int daysToKeep, QtMsgType minimumType);
// Stops logging: closes the log files and restores Qt's own message handler.
void releaseLog();

void setLogOutput(const int& flags);
int logOutput();

QString logDir();
bool isDailyLog();

void setKeepLogFilesOpen(bool keepOpen);
bool keepLogFilesOpen();

void setDefaultLogName(const QString& name);
QString defaultLogName();

void addLogSink(const QString& category, const LogSink& sink);
void removeLogSink(const QString& category);
void setLogSinks(const QMap<QString, LogSink>& sinks);
QMap<QString, LogSink> logSinks();
