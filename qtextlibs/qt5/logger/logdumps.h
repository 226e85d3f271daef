#pragma once

// Dumps of values for log texts, lined up under the head of the entry they are written into:
// bytes as hex with a text column, string lists a line an item, variants as indented JSON.

#include <QByteArray>
#include <QDebug>
#include <QStringList>
#include <QTextStream>
#include <QVariant>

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
