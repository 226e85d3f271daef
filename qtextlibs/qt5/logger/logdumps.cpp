/*
 * Formats bytes, string lists and variants as multi-line log text. The text-stream operators do
 * the formatting and break lines through logEndl, so continuation lines get the indent of an
 * entry. JSON is split into lines and handed to the string-list dump. The QDebug operators run the
 * same formatting into a temporary string and pass that on as a single value.
 */
#include "logdumps.h"

#include "logentry.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QString>
#include <QTextCodec>

#include <memory>
#include <utility>

namespace {

// The dump written to a string through a stream opened in the mode, passed to the debug
// stream as one quoted string.
template <typename Dump>
QDebug writeQuoted(QDebug debug, const Dump& dump, QIODevice::OpenMode mode)
{
    QString text;
    {
        QTextStream stream(&text, mode);
        stream << dump;
    }
    // Inserted as a QString, so under QDebug's default quoting the line ends inside the dump
    // appear as escapes; a caller who wants real lines sets noquote() first.
    debug << text;
    return debug;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Hex dump

HexDump::HexDump(const QByteArray& bytes_, const QByteArray& codecName_)
    : bytes(bytes_)
    , codecName(codecName_.isEmpty() ? QByteArray("System") : codecName_)
{ }

HexDump::HexDump(HexDump&& other) noexcept
    : bytes(std::move(other.bytes))
    , codecName(std::move(other.codecName))
{ }

HexDump::~HexDump() = default;

void HexDump::swap(HexDump& other) noexcept
{
    bytes.swap(other.bytes);
    codecName.swap(other.codecName);
}

QTextStream& operator<<(QTextStream& stream, const HexDump& dump)
{
    stream << QCoreApplication::translate("QtLogger", "Bytearrray size = ") << dump.bytes.size();
    logEndl(stream);
    if (dump.bytes.isEmpty()) {
        stream << QCoreApplication::translate("QtLogger", "Byte array is empty") << '\n';
        return stream;
    }

    // A codec name that names no codec shows the bytes as Latin-1, one character a byte.
    QTextCodec* codec
        = dump.codecName == "System" ? LogEntry::systemCodec() : QTextCodec::codecForName(dump.codecName);
    if (!codec)
        codec = QTextCodec::codecForName("ISO-8859-1");
    // One decoder serves all rows because it keeps state: a multi-byte character cut by a row end
    // is completed in the next row's text column.
    std::unique_ptr<QTextDecoder> decoder(codec->makeDecoder());

    static const char digits[] = "0123456789abcdef";
    const int size = dump.bytes.size();
    for (int start = 0; start < size; start += 16) {
        const int n = qMin(16, size - start);
        QString hex;
        // A full row takes 16 * 3 characters plus two gaps of 3, which makes 54. A last row of 10
        // bytes has 30 + 3 = 33 and is padded with 21 spaces, so its text column still lines up.
        hex.reserve(54);
        QByteArray text = dump.bytes.mid(start, n);
        for (int j = 0; j < n; ++j) {
            const auto byte = static_cast<unsigned char>(text.at(j));
            hex += QLatin1Char(digits[byte >> 4]);
            hex += QLatin1Char(digits[byte & 0x0f]);
            hex += QLatin1Char(' ');
            if (j == 7 || j == 15)
                hex += QLatin1String("   ");
            // Control bytes would break the row layout. Only the row's own copy changes, after its
            // hex digits were taken.
            if (byte < 32)
                text[j] = '.';
        }
        while (hex.size() < 54)
            hex += QLatin1Char(' ');
        stream << hex << decoder->toUnicode(text);
        if (start + 16 < size)
            logEndl(stream);
    }
    return stream;
}

QDebug operator<<(QDebug debug, const HexDump& dump)
{
    return writeQuoted(debug, dump, QIODevice::WriteOnly);
}

// ---------------------------------------------------------------------------------------
// String lists and JSON

QTextStream& operator<<(QTextStream& stream, const LogLines& lines)
{
    // The line break comes before each item, so the first also starts on a fresh line and an empty
    // list writes nothing.
    for (const QString& line : lines.lines) {
        logEndl(stream);
        stream << line;
    }
    return stream;
}

QDebug operator<<(QDebug debug, const LogLines& lines)
{
    return writeQuoted(debug, lines, QIODevice::ReadWrite);
}

namespace {

QStringList jsonLines(const QVariant& value)
{
    // Indented JSON ends with a line end, so the split yields a last empty item: an object with
    // one number gives four lines, the fourth blank.
    const QByteArray json = QJsonDocument::fromVariant(value).toJson(QJsonDocument::Indented);
    return QString::fromUtf8(json).split(QLatin1Char('\n'), Qt::KeepEmptyParts);
}

}  // namespace

QTextStream& operator<<(QTextStream& stream, const LogJson& json)
{
    return stream << logLines(jsonLines(json.value));
}

QDebug operator<<(QDebug debug, const LogJson& json)
{
    return debug << logLines(jsonLines(json.value));
}

void writeJson(QDebug debug, const QVariant& value)
{
    debug << logJson(value);
}
