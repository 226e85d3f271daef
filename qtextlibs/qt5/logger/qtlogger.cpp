#include "qtlogger.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>
#include <QTextCodec>
#include <QThread>
#include <QTimer>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <memory>
#include <string>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#ifdef Q_OS_UNIX
#include <cerrno>

#include <unistd.h>
#endif

#ifdef Q_OS_WIN
extern Q_CORE_EXPORT int qt_ntfs_permission_lookup;
#endif

namespace {

// Width of the time column "[hh:mm:ss.zzz] ".
constexpr int kTimeColumnWidth = 15;
constexpr int kLevelColumnWidth = 16;
constexpr int kFileColumnWidth = 32;
constexpr int kLineColumnWidth = 5;
constexpr int kThreadLabelWidth = 14;
constexpr int kThreadIdWidth = 16;
constexpr int kCleanupIntervalMs = 24 * 60 * 60 * 1000;
constexpr int kUtf8Mib = 106;

const QFileDevice::Permissions kNeverWritableByOthers
    = ~QFileDevice::Permissions(QFileDevice::WriteGroup | QFileDevice::WriteOther);

// Log files: read and write for the owner, read for the others.
const QFileDevice::Permissions kLogFilePermissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner
    | QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;

struct LoggerState
{
    QString folder;
    int daysToKeep = 7;
    bool daily = false;
    QtMsgType minimumType = QtDebugMsg;
    int outputFlags = LogStderr;
    bool keepFilesOpen = true;
    QString defaultName = QStringLiteral("log");
    QStringList cleanupPatterns;
    QMap<QString, LogSink> sinks;
    QMap<QString, QSharedPointer<LoggerManager>> managers;
    // The manager of managers that the last file entry went to, with the category and the
    // default name its name was made from: entries of one category in a row neither make
    // the name again nor look it up.
    struct
    {
        QByteArray category;
        QString defaultName;
        LoggerManager* manager = nullptr;
    } lastManager;
    QTimer* cleanupTimer = nullptr;
    // Not recursive: locking and unlocking it take no call on the way of an entry.
    QBasicMutex mutex;
};

// Inlined: the message handler and the kept managers ask for it on every entry.
Q_ALWAYS_INLINE LoggerState& state()
{
    static LoggerState s;
    return s;
}

// The local date and time of now. Qt's own local-time conversion re-reads the time zone
// for every call, which costs more than writing an entry; the C library keeps it loaded,
// and the broken-down time of the last second is kept per thread, so entries within one
// second convert only once (local time moves between offsets on whole seconds only).
struct LocalNow
{
    int year, month, day, hour, minute, second, msec;
    QDate date() const { return QDate(year, month, day); }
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

// Entries are made as UTF-8 bytes in a buffer sized for them up front: the head's fields
// are ASCII or the source's UTF-8 names, so no text goes to UTF-16 and back on its way to
// the file, and nothing is allocated per field.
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
    // UTF-8 text as QString::fromUtf8 reads it, padded with spaces to width characters,
    // counted as the UTF-16 units of that QString. Text that is not plain ASCII goes through
    // QString, so that malformed bytes come out as QString makes them.
    void utf8(const char* text, size_t size, int width = 0)
    {
        int length = int(size);
        if (isAscii(text, size)) {
            put(text, size);
        } else {
            const QString unicode = QString::fromUtf8(text, int(size));
            const QByteArray bytes = unicode.toUtf8();
            put(bytes.constData(), size_t(bytes.size()));
            length = unicode.size();
        }
        spaces(width - length);
    }
    // The text in UTF-8, as QString::toUtf8 writes it.
    void text(QStringView text)
    {
        const QChar* units = text.data();
        const qsizetype size = text.size();
        // The bytes go through a local pointer: stores through m_end could change any
        // member, so the compiler would read m_end again after each one.
        char* out = m_end;
        qsizetype i = 0;
#ifdef __SSE2__
        // Sixteen units at a time while they are ASCII: a unit of 0x80 or more has a bit
        // set above the low seven.
        const __m128i high = _mm_set1_epi16(static_cast<short>(0xff80));
        for (; i + 16 <= size; i += 16) {
            const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
            const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i + 8));
            const __m128i bits = _mm_and_si128(_mm_or_si128(low, next), high);
            if (_mm_movemask_epi8(_mm_cmpeq_epi16(bits, _mm_setzero_si128())) != 0xffff)
                break;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(low, next));
        }
#endif
        // Four units at a time while they are ASCII, then one at a time.
        for (; i + 4 <= size; i += 4) {
            quint64 chunk;
            std::memcpy(&chunk, units + i, sizeof chunk);
            if (chunk & 0xff80ff80ff80ff80ULL)
                break;
            out[i] = char(chunk);
            out[i + 1] = char(chunk >> 16);
            out[i + 2] = char(chunk >> 32);
            out[i + 3] = char(chunk >> 48);
        }
        for (; i < size; ++i) {
            const ushort unit = units[i].unicode();
            if (unit >= 0x80)
                break;
            out[i] = char(unit);
        }
        m_end = out + i;
        if (i < size) {
            const QByteArray rest = text.mid(i).toUtf8();
            put(rest.constData(), size_t(rest.size()));
        }
    }

    // The most bytes that utf8() writes for size bytes padded to width, and text() for a
    // text of size UTF-16 units.
    static size_t utf8Bound(size_t size, int width)
    {
        return 3 * size + size_t(width);
    }
    static size_t textBound(qsizetype size)
    {
        return 3 * size_t(size);
    }

private:
    static bool isAscii(const char* text, size_t size)
    {
        for (size_t i = 0; i < size; ++i)
            if (static_cast<unsigned char>(text[i]) >= 0x80)
                return false;
        return true;
    }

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

// Set while this thread holds the logger mutex: a message raised meanwhile (while an
// entry is written, or inside initLog and releaseLog) must not wait for the mutex that
// the same thread holds.
thread_local bool t_holdsMutex = false;

// The logger mutex, held by this thread for the life of the object.
class StateLock
{
public:
    explicit StateLock(QBasicMutex* mutex)
        : m_mutex(mutex)
    {
        m_mutex->lock();
        t_holdsMutex = true;
    }
    ~StateLock() { unlock(); }
    void unlock()
    {
        if (!m_mutex)
            return;
        t_holdsMutex = false;
        m_mutex->unlock();
        m_mutex = nullptr;
    }

private:
    Q_DISABLE_COPY(StateLock)
    QBasicMutex* m_mutex;
};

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

const QString& indent()
{
    static const QString spaces(kTimeColumnWidth, QLatin1Char(' '));
    return spaces;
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
    head.put(threadIdColumn.constData(), size_t(threadIdColumn.size()));
    head.put('\n');
    head.spaces(kTimeColumnWidth);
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
        const size_t fileSize = strlen(file);
        const size_t functionSize = strlen(function);
        const size_t slot = (reinterpret_cast<quintptr>(file) ^ (reinterpret_cast<quintptr>(function) >> 4)
                             ^ size_t(context.line) * 31)
            % kSlots;
        Place& place = m_places[slot];
        if (place.made && place.line == context.line && place.type == type && place.file.size() == fileSize
            && place.function.size() == functionSize && std::memcmp(place.file.data(), file, fileSize) == 0
            && std::memcmp(place.function.data(), function, functionSize) == 0)
            return place.columns;
        place.made = true;
        place.line = context.line;
        place.type = type;
        place.file.assign(file, fileSize);
        place.function.assign(function, functionSize);
        const char* name = fileNamePart(file);
        const size_t nameSize = fileSize - size_t(name - file);
        place.columns.resize(columnsBound(nameSize, functionSize) + 1 + kTimeColumnWidth);
        EntryWriter columns(&place.columns[0]);
        appendColumns(columns, name, nameSize, context.line, function, functionSize, type);
        columns.put('\n');
        columns.spaces(kTimeColumnWidth);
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

// Entries up to this size are made in a buffer that the thread keeps; longer ones in one
// of their own, so that one huge message does not keep its buffer for the thread's life.
constexpr size_t kKeptEntryBuffer = 64 * 1024;

// One entry in UTF-8 (the head, a line end, the indent, the message and a line end) made at
// the time ms into the buffer, which grows to hold it; returns its size.
size_t makeEntry(std::string& buffer, const QMessageLogContext& context, QtMsgType type,
                 const QString& message, bool daily, qint64 ms)
{
    thread_local PlaceColumns places;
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

void writeEntry(QTextStream& stream, const QMessageLogContext& context, QtMsgType type,
                const QString& message, bool daily)
{
    std::string entry;
    const size_t size = makeEntry(entry, context, type, message, daily, QDateTime::currentMSecsSinceEpoch());
    stream.setFieldWidth(0);
    stream << QString::fromUtf8(entry.data(), int(size));
}

QTextCodec* findSystemCodec()
{
    // "System" names the locale's codec; not every platform registers it under that name.
    return QTextCodec::codecForName("System") ? QTextCodec::codecForName("System")
                                              : QTextCodec::codecForLocale();
}

// Inlined: every entry asks for it.
Q_ALWAYS_INLINE QTextCodec* systemCodec()
{
    static QTextCodec* const codec = findSystemCodec();
    return codec;
}

bool systemCodecIsUtf8()
{
    static const bool utf8 = systemCodec()->mibEnum() == kUtf8Mib;
    return utf8;
}

// The descriptor of a file opened to append without a buffer, on which entries may be
// written directly; -1 for any other device.
int appendDescriptor(QIODevice* device)
{
#ifdef Q_OS_UNIX
    auto* file = qobject_cast<QFileDevice*>(device);
    const QIODevice::OpenMode appending = QIODevice::Append | QIODevice::Unbuffered;
    return file && file->isOpen() && (file->openMode() & appending) == appending ? file->handle() : -1;
#else
    Q_UNUSED(device)
    return -1;
#endif
}

// Writes the bytes to the descriptor, or to the device and flushes it when there is none. A
// file opened to append without a buffer (as the log files are) takes them by write calls on
// its descriptor, the calls QFile makes, without QIODevice's bookkeeping around them: every
// write lands at the end of the file whatever the position, so the position is of no use.
void writeBytes(QIODevice* device, int descriptor, const char* data, qint64 size)
{
#ifdef Q_OS_UNIX
    if (descriptor >= 0) {
        while (size > 0) {
            const ssize_t written = ::write(descriptor, data, size_t(size));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return;
            data += written;
            size -= written;
        }
        return;
    }
#else
    Q_UNUSED(descriptor)
#endif
    device->write(data, size);
    if (auto* file = qobject_cast<QFileDevice*>(device))
        file->flush();
}

// Writes an entry through the system codec, which the stream has, straight to its device and
// flushes it: the bytes are those the stream would write, without its intermediate buffer.
// The entry is made in a buffer kept per thread; in a UTF-8 locale its bytes are written as
// they are. descriptor is the device's appendDescriptor.
void writeEntryEncoded(QTextStream& stream, int descriptor, const QMessageLogContext& context, QtMsgType type,
                       const QString& message, bool daily, qint64 ms)
{
    // A descriptor is that of the stream's open file, which then needs no look-up.
    QIODevice* device = descriptor >= 0 ? nullptr : stream.device();
    if (descriptor < 0 && !device) {
        writeEntry(stream, context, type, message, daily);
        stream.flush();
        return;
    }
    thread_local std::string keptBuffer;
    std::string ownBuffer;
    std::string& buffer = message.size() * 3 < int(kKeptEntryBuffer) / 2 ? keptBuffer : ownBuffer;
    const size_t size = makeEntry(buffer, context, type, message, daily, ms);
    // Nothing else writes through a kept manager's stream, so it holds nothing to go first.
    if (systemCodecIsUtf8()) {
        writeBytes(device, descriptor, buffer.data(), qint64(size));
    } else {
        const QByteArray encoded = systemCodec()->fromUnicode(QString::fromUtf8(buffer.data(), int(size)));
        writeBytes(device, descriptor, encoded.constData(), encoded.size());
    }
}

QString logNameFor(const QMessageLogContext& context)
{
    LoggerState& s = state();
    QString name = s.defaultName.isEmpty() ? QStringLiteral("log") : s.defaultName;
    const char* category = context.category ? context.category : "";
    if (std::strcmp(category, "default") != 0) {
        name += QLatin1Char('.');
        name += QString::fromLatin1(category);
    }
    return name;
}

// The manager kept open for the message's category, reopened for an entry at the time nowMs
// (made when there is none); under the logger mutex.
LoggerManager* keptManagerFor(LoggerState& s, const QMessageLogContext& context, qint64 nowMs)
{
    auto& last = s.lastManager;
    const char* category = context.category ? context.category : "";
    if (last.manager && std::strcmp(last.category.constData(), category) == 0
        && (last.defaultName.isSharedWith(s.defaultName) || last.defaultName == s.defaultName)) {
        last.manager->reopen(nowMs);
        return last.manager;
    }
    const QString name = logNameFor(context);
    auto it = s.managers.find(name);
    if (it != s.managers.end() && *it)
        (*it)->reopen(nowMs);
    else
        it = s.managers.insert(name, QSharedPointer<LoggerManager>::create(name));
    last.category = category;
    last.defaultName = s.defaultName;
    last.manager = it->data();
    return last.manager;
}

// The sink registered for the message's category, if any; read under the logger mutex.
LogSink sinkFor(const LoggerState& s, const QMessageLogContext& context)
{
    if (!context.category || s.sinks.isEmpty())
        return LogSink();
    return s.sinks.value(QString::fromUtf8(context.category));
}

void messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    LoggerState& s = state();
    if (t_holdsMutex) {
        // Raised while this thread holds the mutex: the sinks can be read as they are, and
        // anything else is printed plainly rather than waiting for ourselves.
        if (const LogSink sink = sinkFor(s, context)) {
            sink(type, context, message);
            return;
        }
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
        return;
    }
    {
        StateLock lock(&s.mutex);
        if (const LogSink sink = sinkFor(s, context)) {
            // Sinks are called outside the mutex, so that they may log or change sinks.
            lock.unlock();
            sink(type, context, message);
            return;
        }
        if (s.outputFlags != 0 && type >= s.minimumType) {
            if (s.outputFlags & LogStderr) {
                QTextStream err(stderr, QIODevice::ReadWrite);
                writeEntry(err, context, type, message, s.daily);
                err.flush();
            }
            if (s.outputFlags & LogFile) {
                if (s.daily && s.keepFilesOpen) {
                    // One reading of the clock gives the entry's time and the day its file
                    // is of.
                    const qint64 now = QDateTime::currentMSecsSinceEpoch();
                    LoggerManager* manager = keptManagerFor(s, context, now);
                    QTextStream* stream = manager->stream();
                    QTextCodec* codec = systemCodec();
                    if (stream->codec() != codec)
                        stream->setCodec(codec);
                    writeEntryEncoded(*stream, manager->appendDescriptor(), context, type, message, s.daily,
                                      now);
                } else {
                    LoggerManager manager(logNameFor(context));
                    QTextStream* stream = manager.stream();
                    stream->setCodec(systemCodec());
                    writeEntry(*stream, context, type, message, s.daily);
                    manager.close();
                }
            }
        }
    }
}

void writeControlEntry(LoggerManager& manager, bool daily, int line, const char* function,
                       const QString& text)
{
    QTextStream* stream = manager.stream();
    *stream << LogRecord(daily, __FILE__, line, function, QtDebugMsg, "UTF-8");
    logEndl(*stream) << text << '\n';
    stream->flush();
}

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

// ---------------------------------------------------------------------------------------
// Control

bool initLog(const QString& folder, int daysToKeep, bool daily, QtMsgType minimumType)
{
    LoggerState& s = state();
    StateLock lock(&s.mutex);

    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));

    s.daily = daily;
    makePath(folder, defaultFolderPermissions());
    s.folder = folder;
    s.daysToKeep = daysToKeep;
    s.minimumType = minimumType;

    LoggerManager manager(s.defaultName);
    QTextStream* stream = manager.stream();
    *stream << "\n\n" << QString(80, QLatin1Char('-')) << '\n';
    writeControlEntry(manager, s.daily, __LINE__, "initLog",
                      QCoreApplication::translate("QtLogger", "Start logging"));

    qInstallMessageHandler(messageHandler);

    if (s.daily) {
        delete s.cleanupTimer;
        s.cleanupTimer = new QTimer();
        s.cleanupTimer->setInterval(kCleanupIntervalMs);
        QObject::connect(s.cleanupTimer, &QTimer::timeout, [] { cleanupOldLogs(); });
        if (QFileInfo(s.folder).isDir())
            cleanupOldLogsIn(s.folder, s.daysToKeep, s.cleanupPatterns, QDate::currentDate());
        s.cleanupTimer->start();
    }

    manager.close();
    return true;
}

bool initLog(const QString& folder, int daysToKeep, QtMsgType minimumType)
{
    return initLog(folder, daysToKeep, true, minimumType);
}

void releaseLog()
{
    LoggerState& s = state();
    StateLock lock(&s.mutex);
    delete s.cleanupTimer;
    s.cleanupTimer = nullptr;
    s.managers.clear();
    s.lastManager.manager = nullptr;

    LoggerManager manager(s.defaultName);
    writeControlEntry(manager, s.daily, __LINE__, "releaseLog",
                      QCoreApplication::translate("QtLogger", "Stop logging"));
    qInstallMessageHandler(nullptr);
    manager.close();
}

void setLogOutput(const int& flags)
{
    LoggerState& s = state();
    QMutexLocker lock(&s.mutex);
    s.outputFlags = flags;
}

int logOutput()
{
    LoggerState& s = state();
    QMutexLocker lock(&s.mutex);
    return s.outputFlags;
}

QString logDir()
{
    return state().folder;
}

bool isDailyLog()
{
    LoggerState& s = state();
    QMutexLocker lock(&s.mutex);
    return s.daily;
}

void setKeepLogFilesOpen(bool keepOpen)
{
    state().keepFilesOpen = keepOpen;
}

bool keepLogFilesOpen()
{
    return state().keepFilesOpen;
}

void setDefaultLogName(const QString& name)
{
    state().defaultName = name;
}

QString defaultLogName()
{
    return state().defaultName;
}

void setLogCleanupPatterns(const QStringList& patterns)
{
    state().cleanupPatterns = patterns;
}

QStringList logCleanupPatterns()
{
    return state().cleanupPatterns;
}

namespace {

// Runs the change or the read under the logger mutex, unless this thread holds it already
// (a sink called while an entry is written).
template <typename F>
auto underLoggerMutex(F f)
{
    LoggerState& s = state();
    if (t_holdsMutex)
        return f(s);
    QMutexLocker lock(&s.mutex);
    return f(s);
}

}  // namespace

// The sinks are read by the message handler in whichever thread logs: they change under
// the logger mutex.
void addLogSink(const QString& category, const LogSink& sink)
{
    underLoggerMutex([&](LoggerState& s) { s.sinks.insert(category, sink); });
}

void removeLogSink(const QString& category)
{
    underLoggerMutex([&](LoggerState& s) { s.sinks.remove(category); });
}

void setLogSinks(const QMap<QString, LogSink>& sinks)
{
    underLoggerMutex([&](LoggerState& s) { s.sinks = sinks; });
}

QMap<QString, LogSink> logSinks()
{
    return underLoggerMutex([](LoggerState& s) { return s.sinks; });
}

void cleanupOldLogs()
{
    cleanupOldLogs(QDate::currentDate());
}

void cleanupOldLogs(const QDate& today)
{
    const LoggerState& s = state();
    cleanupOldLogsIn(s.folder, s.daysToKeep, s.cleanupPatterns, today);
}

// ---------------------------------------------------------------------------------------
// LoggerManager

LoggerManager::LoggerManager(const QString& name)
    : m_name(name)
{
    reopen();
}

LoggerManager::~LoggerManager()
{
    close();
}

void LoggerManager::reopen()
{
    reopen(QDateTime::currentMSecsSinceEpoch());
}

void LoggerManager::reopen(qint64 nowMs)
{
    const LoggerState& s = state();
    // The file is open at the path of this entry, made for the same folder, kind and day,
    // and the stream writes it: nothing to do (the common case, checked first).
    if (m_fileAtPath && nowMs < m_pathDateEndsMs && m_pathDaily == s.daily
        && m_pathFolder.isSharedWith(s.folder) && m_stream && m_stream->device() == m_file)
        return;
    reopenPath(nowMs);
}

void LoggerManager::reopenPath(qint64 nowMs)
{
    const LoggerState& s = state();
    QFile* const previousFile = m_file;

    // The path is rebuilt for every entry so that a daily log moves to the new day's
    // file at midnight; the text is only made again when the folder or the date changed.
    const bool dayOver = s.daily && nowMs >= m_pathDateEndsMs;
    const bool folderChanged = !m_pathFolder.isSharedWith(s.folder) && m_pathFolder != s.folder;
    if (!folderChanged)
        m_pathFolder = s.folder;  // shared from now on, as the check of reopen(nowMs) asks
    if (m_path.isEmpty() || folderChanged || m_pathDaily != s.daily || dayOver) {
        const QDate today = s.daily ? localTime(nowMs).date() : QDate();
        const QString folderPath = QDir(s.folder).absolutePath();
        m_path = s.daily
            ? QStringLiteral("%1/%2_%3.%4")
                  .arg(folderPath, today.toString(QStringLiteral("yyyy-MM-dd")),
                       QCoreApplication::applicationName(), m_name)
            : QStringLiteral("%1/%2.%3").arg(folderPath, QCoreApplication::applicationName(), m_name);
        m_pathFolder = s.folder;
        m_pathDaily = s.daily;
        m_pathDateEndsMs = s.daily ? QDateTime(today.addDays(1), QTime(0, 0)).toMSecsSinceEpoch()
                                   : std::numeric_limits<qint64>::max();
        m_fileAtPath = false;
    }
    // The path is the one the open file and its stream were made for: nothing to do.
    if (m_fileAtPath && m_stream && m_stream->device() == m_file)
        return;
    const QString& path = m_path;

    if (m_file && m_file->isOpen() && m_file->fileName() == path) {
        // The file of this entry is open already. Its permissions were set when this
        // manager opened it; setting them again for every entry would cost as much as
        // writing the entry.
    } else if (!s.folder.isEmpty() && QFileInfo(s.folder).isDir()) {
        if (m_file && m_file->fileName() != path)
            close();
        if (!m_file)
            m_file = new QFile(path);
        if (m_file->isOpen()) {
            m_file->setPermissions(kLogFilePermissions);
        } else if (m_file->open(QIODevice::ReadWrite | QIODevice::Append | QIODevice::Text
                                | QIODevice::Unbuffered)) {
            // Unbuffered: every entry is written and flushed at once anyway, so a buffer
            // would only copy it on the way.
            m_file->setPermissions(kLogFilePermissions);
        } else {
            delete m_file;
            m_file = nullptr;
        }
    }

    m_fileAtPath = m_file && m_file->isOpen() && m_file->fileName() == path;
    if (m_stream && m_file && m_file == previousFile && m_stream->device() == m_file)
        return;  // same open file: the stream on it is as good as a fresh one
    delete m_stream;
    m_stream = nullptr;
    m_descriptor = -1;
    if (m_file && m_file->isOpen()) {
        m_stream = new QTextStream(m_file);
        m_descriptor = ::appendDescriptor(m_file);
    } else {
        if (!m_stderr) {
            m_stderr = new QFile();
            m_stderr->open(stderr, QIODevice::ReadWrite);
        }
        m_stream = new QTextStream(m_stderr);
    }
}

void LoggerManager::close()
{
    m_fileAtPath = false;
    m_descriptor = -1;
    if (m_stream)
        m_stream->flush();
    delete m_stream;
    m_stream = nullptr;
    if (m_file) {
        if (m_file->isOpen())
            m_file->close();
        delete m_file;
        m_file = nullptr;
    }
    delete m_stderr;
    m_stderr = nullptr;
}

QTextStream* LoggerManager::stream() const
{
    return m_stream;
}

QString LoggerManager::name() const
{
    return m_name;
}

// ---------------------------------------------------------------------------------------
// Entry head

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
    stream << '\n' << indent();
    return stream;
}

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
    QTextCodec* codec = dump.codecName == "System" ? systemCodec() : QTextCodec::codecForName(dump.codecName);
    if (!codec)
        codec = QTextCodec::codecForName("ISO-8859-1");
    std::unique_ptr<QTextDecoder> decoder(codec->makeDecoder());

    static const char digits[] = "0123456789abcdef";
    const int size = dump.bytes.size();
    for (int start = 0; start < size; start += 16) {
        const int n = qMin(16, size - start);
        QString hex;
        hex.reserve(54);
        QByteArray text = dump.bytes.mid(start, n);
        for (int j = 0; j < n; ++j) {
            const auto byte = static_cast<unsigned char>(text.at(j));
            hex += QLatin1Char(digits[byte >> 4]);
            hex += QLatin1Char(digits[byte & 0x0f]);
            hex += QLatin1Char(' ');
            if (j == 7 || j == 15)
                hex += QLatin1String("   ");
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
    QString text;
    {
        QTextStream stream(&text, QIODevice::WriteOnly);
        stream << dump;
    }
    debug << text;
    return debug;
}

// ---------------------------------------------------------------------------------------
// String lists and JSON

QTextStream& operator<<(QTextStream& stream, const LogLines& lines)
{
    for (const QString& line : lines.lines) {
        logEndl(stream);
        stream << line;
    }
    return stream;
}

QDebug operator<<(QDebug debug, const LogLines& lines)
{
    QString text;
    {
        QTextStream stream(&text, QIODevice::ReadWrite);
        stream << lines;
    }
    debug << text;
    return debug;
}

namespace {

QStringList jsonLines(const QVariant& value)
{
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

// ---------------------------------------------------------------------------------------
// Folders

bool makePath(const QString& path, const QFileDevice::Permissions& permissions)
{
    if (path.isEmpty())
        return false;
    if (QFileInfo::exists(path))
        return true;
    const QString absolute = QDir(path).absolutePath();
    // Every folder that is missing now gets the permissions, not only the last one, so
    // that no parent made here is left with the process's default mode.
    QStringList missing;
    for (QString folder = absolute; !QFileInfo::exists(folder);) {
        missing.prepend(folder);
        const QString parent = QFileInfo(folder).path();
        if (parent == folder)
            break;
        folder = parent;
    }
#ifdef Q_OS_WIN
    ++qt_ntfs_permission_lookup;
#endif
    if (QDir::root().mkpath(absolute)) {
        for (const QString& folder : qAsConst(missing))
            QFile::setPermissions(folder, permissions & kNeverWritableByOthers);
    }
#ifdef Q_OS_WIN
    --qt_ntfs_permission_lookup;
#endif
    return QFileInfo::exists(absolute);
}

QFileDevice::Permissions defaultFolderPermissions()
{
    return QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadUser
        | QFileDevice::WriteUser | QFileDevice::ExeUser | QFileDevice::ReadGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::ExeOther;
}
