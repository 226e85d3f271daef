#pragma once

// Logging to daily files through the Qt message functions, per-category sinks, text
// layout helpers for log entries and the program's folder-creation function.

#include <QByteArray>
#include <QDate>
#include <QDebug>
#include <QFileDevice>
#include <QMap>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <QVariant>
#include <QtGlobal>

#include <functional>

class QFile;

// Output flags of setLogOutput.
enum LogOutputFlag { LogFile = 1, LogStderr = 2 };

// A receiver of every message of one category; such messages reach no log file.
using LogSink = std::function<void(QtMsgType, const QMessageLogContext&, const QString&)>;

// Starts logging into the folder (created when missing), keeping dated files for
// daysToKeep days. Installs the message handler. Always returns true.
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

// Name patterns of further files that the clean-up pass deletes by their leading date.
void setLogCleanupPatterns(const QStringList& patterns);
QStringList logCleanupPatterns();

void addLogSink(const QString& category, const LogSink& sink);
void removeLogSink(const QString& category);
void setLogSinks(const QMap<QString, LogSink>& sinks);
QMap<QString, LogSink> logSinks();

// Deletes the dated log files of the log folder whose date lies daysToKeep days or more
// before today. Runs once at start and then daily; the overload takes "today" so that
// the rule can be checked for any date.
void cleanupOldLogs();
void cleanupOldLogs(const QDate& today);

// Owns one log file and the stream that writes it (standard error when the file could
// not be opened).
class LoggerManager
{
public:
    explicit LoggerManager(const QString& name);
    virtual ~LoggerManager();

    // Points the manager at the current file of its log name (today's file for daily
    // logs), opening it when needed, and makes a fresh stream on it.
    void reopen();
    // The same at the time nowMs (milliseconds since the epoch) that the caller read.
    void reopen(qint64 nowMs);
    void close();
    QTextStream* stream() const;
    QString name() const;
    // The descriptor of the open file when entries may be written to it directly (a file
    // opened to append without a buffer, on Unix); -1 otherwise.
    int appendDescriptor() const { return m_descriptor; }

private:
    Q_DISABLE_COPY(LoggerManager)
    // reopen(nowMs) when the path or the file may have changed.
    void reopenPath(qint64 nowMs);

    QString m_name;
    QFile* m_file = nullptr;
    QTextStream* m_stream = nullptr;
    QFile* m_stderr = nullptr;
    // The path built last, with the folder and date it was built from.
    QString m_path;
    QString m_pathFolder;
    qint64 m_pathDateEndsMs = 0;  // the next local midnight after the path's date
    bool m_pathDaily = false;
    // Whether m_file is open at m_path.
    bool m_fileAtPath = false;
    int m_descriptor = -1;
};

// The head of one log entry.
struct LogRecord
{
    LogRecord(bool daily, const char* file, int line, const char* function, int type,
              const char* codecName = "UTF-8");

    bool daily;
    QString file;
    QString function;
    int line;
    int type;
};

QTextStream& operator<<(QTextStream& stream, const LogRecord& record);

// Writes a line end and then the width of the time column in spaces, so that the next
// text lines up under the head of the entry.
QTextStream& logEndl(QTextStream& stream);

// Bytes written as a hex dump with a text column, 16 bytes a line.
class HexDump
{
public:
    explicit HexDump(const QByteArray& bytes, const QByteArray& codecName = QByteArray());
    HexDump(const HexDump& other) = default;
    HexDump(HexDump&& other) noexcept;
    HexDump& operator=(const HexDump& other) = default;
    ~HexDump();

    void swap(HexDump& other) noexcept;

    QByteArray bytes;
    QByteArray codecName;
};

QTextStream& operator<<(QTextStream& stream, const HexDump& dump);
QDebug operator<<(QDebug debug, const HexDump& dump);

// Each item of a string list on a line of its own, lined up under the entry's head:
// stream << logLines(list). The QDebug form passes the lines as one quoted string. A name
// of its own, so that including this header does not change how a QStringList prints.
struct LogLines
{
    QStringList lines;
};
inline LogLines logLines(const QStringList& lines)
{
    return LogLines{lines};
}
QTextStream& operator<<(QTextStream& stream, const LogLines& lines);
QDebug operator<<(QDebug debug, const LogLines& lines);

// A variant as indented JSON, lined up under the entry's head: stream << logJson(value).
struct LogJson
{
    QVariant value;
};
inline LogJson logJson(const QVariant& value)
{
    return LogJson{value};
}
QTextStream& operator<<(QTextStream& stream, const LogJson& json);
QDebug operator<<(QDebug debug, const LogJson& json);
// The same as debug << logJson(value).
void writeJson(QDebug debug, const QVariant& value);

// Creates the path with every missing parent and gives each folder it makes the
// permissions (never writable by group or others, whatever is asked). An existing path is left as it
// is. Returns whether the path exists afterwards.
bool makePath(const QString& path, const QFileDevice::Permissions& permissions);

// The permission set that callers pass to makePath: read, write and execute for the
// owner, read and execute for the others.
QFileDevice::Permissions defaultFolderPermissions();
