#pragma once

// The layout of one log entry: the head (an optional date line, then the time, level, source
// file, line and thread columns, and the function on a line of its own), the message indented
// under it, and the entry's bytes in the codec of the log files.

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QTextStream>
#include <QtGlobal>

#include <string>

class QTextCodec;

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

namespace LogEntry {

// The width of the time column, by which the lines under a head are indented.
constexpr int kIndent = 15;

// Copies the leading units of the text that are ASCII to out, a byte each, and returns how
// many it copied; out holds room for the whole text. Their UTF-8 form is those bytes, so an
// entry's message converts by QString only from the first other unit on: most messages are
// ASCII, and a conversion of their own would cost the entry an allocation.
qsizetype copyAsciiPrefix(QStringView text, char* out);

// The codec of the log files: the locale's ("System").
QTextCodec* systemCodec();

// Writes one entry (head, line end, indent, message, line end) at the current time to the
// stream, in the stream's codec.
void write(QTextStream& stream, const QMessageLogContext& context, QtMsgType type, const QString& message,
           bool daily);

// One entry made at the time ms (milliseconds since the epoch) as the bytes of the system
// codec, as a stream with that codec would write it.
class Encoded
{
public:
    Encoded(const QMessageLogContext& context, QtMsgType type, const QString& message, bool daily, qint64 ms);

    const char* data() const { return m_data; }
    qint64 size() const { return m_size; }

private:
    Q_DISABLE_COPY(Encoded)
    // A huge entry is made here rather than in the buffer that the thread keeps.
    std::string m_own;
    // The entry in a system codec other than UTF-8.
    QByteArray m_encoded;
    const char* m_data = nullptr;
    qint64 m_size = 0;
};

}  // namespace LogEntry
