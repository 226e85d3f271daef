#include "qtlogger.h"

#include "filesafety.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>
#include <QSharedPointer>
#include <QTextCodec>
#include <QTextStream>

#include <cstdio>
#include <cstring>

namespace {

struct LoggerState
{
    QtMsgType minimumType = QtDebugMsg;
    int outputFlags = LogStderr;
    bool keepFilesOpen = true;
    QString defaultName = QStringLiteral("log");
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
    // Not recursive: locking and unlocking it take no call on the way of an entry.
    QBasicMutex mutex;
};

// Inlined: the message handler asks for it on every entry.
Q_ALWAYS_INLINE LoggerState& state()
{
    static LoggerState s;
    return s;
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
// Inlined: most entries meet no sinks at all.
Q_ALWAYS_INLINE bool findSink(const LoggerState& s, const QMessageLogContext& context, LogSink* sink)
{
    if (!context.category || s.sinks.isEmpty())
        return false;
    *sink = s.sinks.value(QString::fromUtf8(context.category));
    return bool(*sink);
}

// Writes the entry to the files of its log name, under the logger mutex.
void writeToFile(LoggerState& s, const QMessageLogContext& context, QtMsgType type, const QString& message,
                 bool daily)
{
    if (daily && s.keepFilesOpen) {
        // One reading of the clock gives the entry's time and the day its file is of.
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        LoggerManager* manager = keptManagerFor(s, context, now);
        QTextStream* stream = manager->stream();
        QTextCodec* codec = LogEntry::systemCodec();
        if (stream->codec() != codec)
            stream->setCodec(codec);
        // Nothing else writes through a kept manager's stream, so it holds nothing to go
        // before the entry's bytes.
        const LogEntry::Encoded entry(context, type, message, daily, now);
        manager->writeEncoded(entry.data(), entry.size());
    } else {
        LoggerManager manager(logNameFor(context));
        QTextStream* stream = manager.stream();
        stream->setCodec(LogEntry::systemCodec());
        LogEntry::write(*stream, context, type, message, daily);
        manager.close();
    }
}

void messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    LoggerState& s = state();
    if (t_holdsMutex) {
        // Raised while this thread holds the mutex: the sinks can be read as they are, and
        // anything else is printed plainly rather than waiting for ourselves.
        LogSink sink;
        if (findSink(s, context, &sink)) {
            sink(type, context, message);
            return;
        }
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
        return;
    }
    StateLock lock(&s.mutex);
    LogSink sink;
    if (findSink(s, context, &sink)) {
        // Sinks are called outside the mutex, so that they may log or change sinks.
        lock.unlock();
        sink(type, context, message);
        return;
    }
    if (s.outputFlags == 0 || type < s.minimumType)
        return;
    const bool daily = logFilePlace().daily;
    if (s.outputFlags & LogStderr) {
        QTextStream err(stderr, QIODevice::ReadWrite);
        LogEntry::write(err, context, type, message, daily);
        err.flush();
    }
    if (s.outputFlags & LogFile)
        writeToFile(s, context, type, message, daily);
}

// The start and stop entries, written by the control functions below.
void writeControlEntry(LoggerManager& manager, bool daily, int line, const char* function,
                       const QString& text)
{
    QTextStream* stream = manager.stream();
    *stream << LogRecord(daily, __FILE__, line, function, QtDebugMsg, "UTF-8");
    logEndl(*stream) << text << '\n';
    stream->flush();
}

}  // namespace

bool initLog(const QString& folder, int daysToKeep, bool daily, QtMsgType minimumType)
{
    LoggerState& s = state();
    StateLock lock(&s.mutex);

    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));

    LogFilePlace& place = logFilePlace();
    place.daily = daily;
    // A folder that can't be made sends the entries to standard error.
    FileSafety::makeFolder(folder);
    place.folder = folder;
    s.minimumType = minimumType;

    LoggerManager manager(s.defaultName);
    QTextStream* stream = manager.stream();
    *stream << "\n\n" << QString(80, QLatin1Char('-')) << '\n';
    writeControlEntry(manager, daily, __LINE__, "initLog",
                      QCoreApplication::translate("QtLogger", "Start logging"));

    qInstallMessageHandler(messageHandler);
    LogCleanup::start(daysToKeep, daily);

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
    LogCleanup::stop();
    s.managers.clear();
    s.lastManager.manager = nullptr;

    LoggerManager manager(s.defaultName);
    writeControlEntry(manager, logFilePlace().daily, __LINE__, "releaseLog",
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
    return logFilePlace().folder;
}

bool isDailyLog()
{
    LoggerState& s = state();
    QMutexLocker lock(&s.mutex);
    return logFilePlace().daily;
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
