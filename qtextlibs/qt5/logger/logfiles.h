#pragma once

// The log files: a manager per log name writes the file of that name in the log folder,
// today's file with daily files ("<yyyy-MM-dd>_<application>.<name>") or the single one
// ("<application>.<name>"), and falls back to standard error when it can't open it.

#include <QString>
#include <QtGlobal>

class QFile;
class QTextStream;

// Where the log files lie: set when logging starts, read by every manager and entry.
struct LogFilePlace
{
    QString folder;
    bool daily = false;
};
// Inlined: every entry asks for it.
inline LogFilePlace& logFilePlace()
{
    static LogFilePlace place;
    return place;
}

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
    // Writes the bytes, encoded already, to the stream's device at once: on the append
    // descriptor when there is one, else through the device, which is flushed. Nothing may
    // wait in the stream's buffer.
    void writeEncoded(const char* data, qint64 size);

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
