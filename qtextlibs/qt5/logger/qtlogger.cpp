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

#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <memory>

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
    QTimer* cleanupTimer = nullptr;
    QMutex mutex;
};

LoggerState& state()
{
    static LoggerState s;
    return s;
}

// The local date and time of now. Qt's own local-time conversion re-reads the time zone
// for every call, which costs more than writing an entry; the C library keeps it loaded.
struct LocalNow
{
    int year, month, day, hour, minute, second, msec;
    QDate date() const { return QDate(year, month, day); }
};

LocalNow localNow()
{
    const qint64 ms = QDateTime::currentMSecsSinceEpoch();
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm local{};
#ifdef Q_OS_WIN
    localtime_s(&local, &seconds);
#else
    localtime_r(&seconds, &local);
#endif
    return LocalNow{
        local.tm_year + 1900, local.tm_mon + 1,           local.tm_mday, local.tm_hour, local.tm_min,
        local.tm_sec,         static_cast<int>(ms % 1000)};
}

void appendDigits(QString& out, int value, int width)
{
    QChar digits[4];
    for (int i = width - 1; i >= 0; --i) {
        digits[i] = QLatin1Char(char('0' + value % 10));
        value /= 10;
    }
    out.append(digits, width);
}

// "[hh:mm:ss.zzz] "
void appendTimeColumn(QString& out, const LocalNow& now)
{
    out += QLatin1Char('[');
    appendDigits(out, now.hour, 2);
    out += QLatin1Char(':');
    appendDigits(out, now.minute, 2);
    out += QLatin1Char(':');
    appendDigits(out, now.second, 2);
    out += QLatin1Char('.');
    appendDigits(out, now.msec, 3);
    out += QLatin1String("] ");
}

// Set while this thread holds the logger mutex: a message raised meanwhile (while an
// entry is written, or inside initLog and releaseLog) must not wait for the mutex that
// the same thread holds.
thread_local bool t_holdsMutex = false;

// The logger mutex, held by this thread for the life of the object.
class StateLock
{
public:
    explicit StateLock(QMutex* mutex)
        : m_lock(mutex)
    {
        t_holdsMutex = true;
    }
    ~StateLock() { t_holdsMutex = false; }
    void unlock()
    {
        t_holdsMutex = false;
        m_lock.unlock();
    }

private:
    QMutexLocker m_lock;
};

QString levelText(int type)
{
    switch (type) {
    case QtDebugMsg:
        return QStringLiteral("INFO IN:");
    case QtWarningMsg:
        return QStringLiteral("WARNING IN:");
    case QtCriticalMsg:
        return QStringLiteral("CRITICAL IN:");
    case QtFatalMsg:
        return QStringLiteral("FATAL IN:");
    default:
        return QString();
    }
}

void appendPadded(QString& out, const QString& text, int width)
{
    out += text;
    for (int i = text.size(); i < width; ++i)
        out += QLatin1Char(' ');
}

const QString& indent()
{
    static const QString spaces(kTimeColumnWidth, QLatin1Char(' '));
    return spaces;
}

void appendHead(QString& head, bool daily, const QString& fileName, int line, const QString& function,
                int type);

// The file-name part of a source path, without its folders.
QString fileNamePart(const char* path)
{
    if (!path)
        return QString();
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (*p == '/' || *p == '\\')
            name = p + 1;
    return QString::fromUtf8(name);
}

// One entry: the head, a line end, the indent, the message and a line end.
QString entryText(const QMessageLogContext& context, QtMsgType type, const QString& message, bool daily)
{
    QString entry;
    entry.reserve(200 + message.size());
    appendHead(entry, daily, fileNamePart(context.file), context.line, QString::fromUtf8(context.function),
               type);
    entry += QLatin1Char('\n');
    entry += indent();
    entry += message;
    entry += QLatin1Char('\n');
    return entry;
}

void writeEntry(QTextStream& stream, const QMessageLogContext& context, QtMsgType type,
                const QString& message, bool daily)
{
    stream.setFieldWidth(0);
    stream << entryText(context, type, message, daily);
}

QTextCodec* systemCodec()
{
    // "System" names the locale's codec; not every platform registers it under that name.
    static QTextCodec* const codec = QTextCodec::codecForName("System") ? QTextCodec::codecForName("System")
                                                                        : QTextCodec::codecForLocale();
    return codec;
}

// Writes an entry through the stream's codec straight to its device and flushes it: the
// bytes are those the stream would write, without its intermediate buffer.
void writeEntryEncoded(QTextStream& stream, const QMessageLogContext& context, QtMsgType type,
                       const QString& message, bool daily)
{
    QIODevice* device = stream.device();
    if (!device) {
        writeEntry(stream, context, type, message, daily);
        stream.flush();
        return;
    }
    const QString entry = entryText(context, type, message, daily);
    stream.flush();
    QTextCodec* codec = stream.codec() ? stream.codec() : systemCodec();
    device->write(codec->fromUnicode(entry));
    if (auto* file = qobject_cast<QFileDevice*>(device))
        file->flush();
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
                const QString name = logNameFor(context);
                if (s.daily && s.keepFilesOpen) {
                    auto it = s.managers.find(name);
                    if (it != s.managers.end() && *it)
                        (*it)->reopen();
                    else
                        it = s.managers.insert(name, QSharedPointer<LoggerManager>::create(name));
                    QTextStream* stream = (*it)->stream();
                    stream->setCodec(systemCodec());
                    writeEntryEncoded(*stream, context, type, message, s.daily);
                } else {
                    LoggerManager manager(name);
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
    const LoggerState& s = state();
    QFile* const previousFile = m_file;

    // The path is rebuilt for every entry so that a daily log moves to the new day's
    // file at midnight; the text is only made again when the folder or the date changed.
    const bool dayOver = s.daily && QDateTime::currentMSecsSinceEpoch() >= m_pathDateEndsMs;
    if (m_path.isEmpty() || m_pathFolder != s.folder || m_pathDaily != s.daily || dayOver) {
        const QDate today = s.daily ? localNow().date() : QDate();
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
    }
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
        } else if (m_file->open(QIODevice::ReadWrite | QIODevice::Append | QIODevice::Text)) {
            m_file->setPermissions(kLogFilePermissions);
        } else {
            delete m_file;
            m_file = nullptr;
        }
    }

    if (m_stream && m_file && m_file == previousFile && m_stream->device() == m_file)
        return;  // same open file: the stream on it is as good as a fresh one
    delete m_stream;
    m_stream = nullptr;
    if (m_file && m_file->isOpen()) {
        m_stream = new QTextStream(m_file);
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

namespace {

void appendHead(QString& head, bool daily, const QString& fileName, int line, const QString& function,
                int type)
{
    const LocalNow now = localNow();
    if (!daily) {
        // "[yy-MM-dd]"
        head += QLatin1Char('[');
        appendDigits(head, now.year % 100, 2);
        head += QLatin1Char('-');
        appendDigits(head, now.month, 2);
        head += QLatin1Char('-');
        appendDigits(head, now.day, 2);
        head += QLatin1String("]\n");
    }
    appendTimeColumn(head, now);
    const QString level = levelText(type);
    if (!level.isEmpty())
        appendPadded(head, level, kLevelColumnWidth);
    appendPadded(head, fileName, kFileColumnWidth);
    appendPadded(head, QString::number(line), kLineColumnWidth);
    appendPadded(head, QStringLiteral("THREAD_ID:"), kThreadLabelWidth);
    // The id column of this thread, padded; made once per thread.
    thread_local const QString threadIdColumn
        = QString::number(reinterpret_cast<quintptr>(QThread::currentThreadId()), 16)
              .leftJustified(kThreadIdWidth);
    head += threadIdColumn;
    head += QLatin1Char('\n');
    head += indent();
    head += function;
}

}  // namespace

QTextStream& operator<<(QTextStream& stream, const LogRecord& record)
{
    const int slash
        = qMax(record.file.lastIndexOf(QLatin1Char('/')), record.file.lastIndexOf(QLatin1Char('\\')));
    QString head;
    head.reserve(200);
    appendHead(head, record.daily, record.file.mid(slash + 1), record.line, record.function, record.type);
    stream.setFieldWidth(0);
    stream << head;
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
