#include "logentry.h"

#include <QDateTime>
#include <QStringView>
#include <QTextCodec>
#include <QThread>

#include <charconv>
#include <cstring>
#include <ctime>
#include <limits>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

constexpr int kLevelColumnWidth = 16;
constexpr int kFileColumnWidth = 32;
constexpr int kLineColumnWidth = 5;
constexpr int kThreadLabelWidth = 14;
constexpr int kThreadIdWidth = 16;
constexpr int kUtf8Mib = 106;

// The local date and time of now. Qt's own local-time conversion re-reads the time zone
// for every call, which costs more than writing an entry; the C library keeps it loaded,
// and the broken-down time of the last second is kept per thread, so entries within one
// second convert only once (local time moves between offsets on whole seconds only).
struct LocalNow
{
    int year, month, day, hour, minute, second, msec;
};

LocalNow localTime(qint64 ms)
{
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    thread_local std::time_t lastSeconds = std::numeric_limits<std::time_t>::min();
    thread_local std::tm local{};
    if (seconds != lastSeconds) {
#ifdef Q_OS_WIN
        localtime_s(&local, &seconds);
#else
        localtime_r(&seconds, &local);
#endif
        lastSeconds = seconds;
    }
    return LocalNow{
        local.tm_year + 1900, local.tm_mon + 1,           local.tm_mday, local.tm_hour, local.tm_min,
        local.tm_sec,         static_cast<int>(ms % 1000)};
}

// Entries are made as UTF-8 bytes in a buffer sized for them up front. The columns of a
// place in the source go through QString once (see PlaceColumns); an entry copies them, its
// time text and its message's bytes.
class EntryWriter
{
public:
    explicit EntryWriter(char* start)
        : m_start(start)
        , m_end(start)
    { }

    size_t size() const { return size_t(m_end - m_start); }
    void put(char c) { *m_end++ = c; }
    void put(const char* text, size_t size)
    {
        std::memcpy(m_end, text, size);
        m_end += size;
    }
    void put(const QByteArray& bytes) { put(bytes.constData(), size_t(bytes.size())); }
    void spaces(int count)
    {
        if (count <= 0)
            return;
        std::memset(m_end, ' ', size_t(count));
        m_end += count;
    }
    void digits(int value, int width)
    {
        for (int i = width - 1; i >= 0; --i) {
            m_end[i] = char('0' + value % 10);
            value /= 10;
        }
        m_end += width;
    }
    // UTF-8 text padded with spaces to width characters, counted as the UTF-16 units of
    // the QString that QString::fromUtf8 reads from it; malformed bytes come out as
    // QString makes them.
    void utf8(const char* text, size_t size, int width = 0)
    {
        const QString unicode = QString::fromUtf8(text, int(size));
        put(unicode.toUtf8());
        spaces(width - unicode.size());
    }
    // The text in UTF-8: its leading ASCII units byte for byte, the rest by QString's own
    // conversion (an ASCII unit is never part of a pair, so the rest converts alone).
    void text(const QString& text)
    {
        const qsizetype ascii = LogEntry::copyAsciiPrefix(text, m_end);
        m_end += ascii;
        if (ascii < text.size())
            put(QStringView(text).mid(ascii).toUtf8());
    }

    // The most bytes that utf8() writes for size bytes padded to width, and text() for a
    // text of size UTF-16 units.
    static size_t utf8Bound(size_t size, int width) { return 3 * size + size_t(width); }
    static size_t textBound(qsizetype size) { return 3 * size_t(size); }

private:
    char* m_start;
    char* m_end;
};

// "[hh:mm:ss.zzz] "
void appendTimeColumn(EntryWriter& out, const LocalNow& now)
{
    out.put('[');
    out.digits(now.hour, 2);
    out.put(':');
    out.digits(now.minute, 2);
    out.put(':');
    out.digits(now.second, 2);
    out.put('.');
    out.digits(now.msec, 3);
    out.put("] ", 2);
}

// The date line (single files only) and the time column of a head; at most 26 bytes.
constexpr size_t kDateAndTimeBound = 32;

// ms is the time of the entry, in milliseconds since the epoch. Inlined into the making of
// each entry.
Q_ALWAYS_INLINE void appendDateAndTime(EntryWriter& head, bool daily, qint64 ms)
{
    // Entries of one millisecond share the text, made once per thread.
    thread_local qint64 lastMs = std::numeric_limits<qint64>::min();
    thread_local bool lastDaily = false;
    thread_local char text[kDateAndTimeBound];
    thread_local size_t textSize = 0;
    if (ms != lastMs || daily != lastDaily) {
        const LocalNow now = localTime(ms);
        EntryWriter out(text);
        if (!daily) {
            // "[yy-MM-dd]"
            out.put('[');
            out.digits(now.year % 100, 2);
            out.put('-');
            out.digits(now.month, 2);
            out.put('-');
            out.digits(now.day, 2);
            out.put("]\n", 2);
        }
        appendTimeColumn(out, now);
        lastMs = ms;
        lastDaily = daily;
        textSize = out.size();
    }
    head.put(text, textSize);
}

const char* levelText(int type)
{
    switch (type) {
    case QtDebugMsg:
        return "INFO IN:";
    case QtWarningMsg:
        return "WARNING IN:";
    case QtCriticalMsg:
        return "CRITICAL IN:";
    case QtFatalMsg:
        return "FATAL IN:";
    default:
        return nullptr;
    }
}

// The most bytes of the columns after the time with a file name and a function of these
// sizes (level, line and thread columns, a line end and the indent take at most 73).
size_t columnsBound(size_t fileNameSize, size_t functionSize)
{
    return 96 + EntryWriter::utf8Bound(fileNameSize, kFileColumnWidth)
        + EntryWriter::utf8Bound(functionSize, 0);
}

// The rest of a head after the time: the level, file name, line and thread columns, a line
// end, the indent and the function.
void appendColumns(EntryWriter& head, const char* fileName, size_t fileNameSize, int line,
                   const char* function, size_t functionSize, int type)
{
    if (const char* level = levelText(type))
        head.utf8(level, strlen(level), kLevelColumnWidth);
    head.utf8(fileName, fileNameSize, kFileColumnWidth);
    char number[16];
    const auto written = std::to_chars(number, number + sizeof number, line);
    head.utf8(number, size_t(written.ptr - number), kLineColumnWidth);
    head.utf8("THREAD_ID:", 10, kThreadLabelWidth);
    // The id column of this thread, padded; made once per thread.
    thread_local const QByteArray threadIdColumn
        = QString::number(reinterpret_cast<quintptr>(QThread::currentThreadId()), 16)
              .leftJustified(kThreadIdWidth)
              .toLatin1();
    head.put(threadIdColumn);
    head.put('\n');
    head.spaces(LogEntry::kIndent);
    head.utf8(function, functionSize);
}

// The file-name part of a source path, without its folders.
const char* fileNamePart(const char* path)
{
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (*p == '/' || *p == '\\')
            name = p + 1;
    return name;
}

// The columns after the time of one place in the source (file, line, function and type),
// with the line end and indent that follow them, made once: each thread keeps those of the
// places that logged last, so that an entry from a place seen before copies them. Places
// are told apart by their texts; where the texts lie only picks the slot.
class PlaceColumns
{
public:
    const std::string& of(const QMessageLogContext& context, QtMsgType type)
    {
        const char* file = context.file ? context.file : "";
        const char* function = context.function ? context.function : "";
        const size_t slot = (reinterpret_cast<quintptr>(file) ^ (reinterpret_cast<quintptr>(function) >> 4)
                             ^ size_t(context.line) * 31)
            % kSlots;
        Place& place = m_places[slot];
        // The kept texts hold no zero byte, so comparing them as C strings compares them whole.
        if (place.made && place.line == context.line && place.type == type
            && std::strcmp(place.file.c_str(), file) == 0
            && std::strcmp(place.function.c_str(), function) == 0)
            return place.columns;
        const size_t fileSize = strlen(file);
        const size_t functionSize = strlen(function);
        place.made = true;
        place.line = context.line;
        place.type = type;
        place.file.assign(file, fileSize);
        place.function.assign(function, functionSize);
        const char* name = fileNamePart(file);
        const size_t nameSize = fileSize - size_t(name - file);
        place.columns.resize(columnsBound(nameSize, functionSize) + 1 + LogEntry::kIndent);
        EntryWriter columns(&place.columns[0]);
        appendColumns(columns, name, nameSize, context.line, function, functionSize, type);
        columns.put('\n');
        columns.spaces(LogEntry::kIndent);
        place.columns.resize(columns.size());
        return place.columns;
    }

private:
    static constexpr size_t kSlots = 16;
    struct Place
    {
        bool made = false;
        int line = 0;
        int type = 0;
        std::string file;
        std::string function;
        std::string columns;
    };
    Place m_places[kSlots];
};

// What each thread keeps for its entries: the columns of the places it logged from last,
// and the buffer its entries are made in.
struct ThreadEntries
{
    PlaceColumns places;
    std::string buffer;
};

ThreadEntries& threadEntries()
{
    thread_local ThreadEntries entries;
    return entries;
}

// Entries up to this size are made in the buffer that the thread keeps; longer ones in one
// of their own, so that one huge message does not keep its buffer for the thread's life.
constexpr size_t kKeptEntryBuffer = 64 * 1024;

// One entry in UTF-8 (the head, a line end, the indent, the message and a line end) made at
// the time ms into the buffer, which grows to hold it; returns its size.
size_t makeEntry(PlaceColumns& places, std::string& buffer, const QMessageLogContext& context, QtMsgType type,
                 const QString& message, bool daily, qint64 ms)
{
    const std::string& columns = places.of(context, type);
    const size_t bound = kDateAndTimeBound + columns.size() + 1 + EntryWriter::textBound(message.size());
    if (buffer.size() < bound)
        buffer.resize(bound);
    EntryWriter entry(&buffer[0]);
    appendDateAndTime(entry, daily, ms);
    entry.put(columns.data(), columns.size());
    entry.text(message);
    entry.put('\n');
    return entry.size();
}

QTextCodec* findSystemCodec()
{
    // "System" names the locale's codec; not every platform registers it under that name.
    return QTextCodec::codecForName("System") ? QTextCodec::codecForName("System")
                                              : QTextCodec::codecForLocale();
}

bool systemCodecIsUtf8()
{
    static const bool utf8 = LogEntry::systemCodec()->mibEnum() == kUtf8Mib;
    return utf8;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Head

LogRecord::LogRecord(bool daily_, const char* file_, int line_, const char* function_, int type_,
                     const char* codecName)
    : daily(daily_)
    , line(line_)
    , type(type_)
{
    if (file_) {
        if (!codecName || std::strcmp(codecName, "UTF-8") == 0) {
            file = QString::fromUtf8(file_);
        } else {
            QTextCodec* codec = QTextCodec::codecForName(codecName);
            file = codec ? codec->toUnicode(file_) : QString::fromUtf8(file_);
        }
    }
    function = QString::fromUtf8(function_);
}

QTextStream& operator<<(QTextStream& stream, const LogRecord& record)
{
    const int slash
        = qMax(record.file.lastIndexOf(QLatin1Char('/')), record.file.lastIndexOf(QLatin1Char('\\')));
    const QByteArray file = record.file.mid(slash + 1).toUtf8();
    const QByteArray function = record.function.toUtf8();
    std::string buffer(kDateAndTimeBound + columnsBound(size_t(file.size()), size_t(function.size())), '\0');
    EntryWriter head(&buffer[0]);
    appendDateAndTime(head, record.daily, QDateTime::currentMSecsSinceEpoch());
    appendColumns(head, file.constData(), size_t(file.size()), record.line, function.constData(),
                  size_t(function.size()), record.type);
    stream.setFieldWidth(0);
    stream << QString::fromUtf8(buffer.data(), int(head.size()));
    return stream;
}

QTextStream& logEndl(QTextStream& stream)
{
    static const QString indent(LogEntry::kIndent, QLatin1Char(' '));
    stream << '\n' << indent;
    return stream;
}

// ---------------------------------------------------------------------------------------
// Whole entries

namespace LogEntry {

qsizetype copyAsciiPrefix(QStringView text, char* out)
{
    const char16_t* units = text.utf16();
    const qsizetype size = text.size();
    qsizetype i = 0;
#ifdef __SSE2__
    // Eight units at a time while they are all ASCII: no unit has a bit set above the low
    // seven. Nothing is stored from a block that holds another unit.
    const __m128i high = _mm_set1_epi16(static_cast<short>(0xff80));
    for (; i + 8 <= size; i += 8) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(block, high), _mm_setzero_si128())) != 0xffff)
            break;
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(block, block));
    }
#endif
    for (; i < size && units[i] < 0x80; ++i)
        out[i] = char(units[i]);
    return i;
}

QTextCodec* systemCodec()
{
    static QTextCodec* const codec = findSystemCodec();
    return codec;
}

void write(QTextStream& stream, const QMessageLogContext& context, QtMsgType type, const QString& message,
           bool daily)
{
    std::string entry;
    const size_t size = makeEntry(threadEntries().places, entry, context, type, message, daily,
                                  QDateTime::currentMSecsSinceEpoch());
    stream.setFieldWidth(0);
    stream << QString::fromUtf8(entry.data(), int(size));
}

Encoded::Encoded(const QMessageLogContext& context, QtMsgType type, const QString& message, bool daily,
                 qint64 ms)
{
    ThreadEntries& kept = threadEntries();
    std::string& buffer = message.size() * 3 < int(kKeptEntryBuffer) / 2 ? kept.buffer : m_own;
    const size_t size = makeEntry(kept.places, buffer, context, type, message, daily, ms);
    if (systemCodecIsUtf8()) {
        // In a UTF-8 locale the entry's bytes are written as they are.
        m_data = buffer.data();
        m_size = qint64(size);
    } else {
        m_encoded = systemCodec()->fromUnicode(QString::fromUtf8(buffer.data(), int(size)));
        m_data = m_encoded.constData();
        m_size = m_encoded.size();
    }
}

}  // namespace LogEntry
