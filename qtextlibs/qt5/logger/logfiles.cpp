#include "logfiles.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QIODevice>
#include <QTextStream>
#include <QTime>

#include <cstdio>
#include <limits>

#ifdef Q_OS_UNIX
#include <cerrno>

#include <unistd.h>
#endif

namespace {

// Log files: read and write for the owner, read for the others.
const QFileDevice::Permissions kLogFilePermissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner
    | QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;

// The descriptor of a file opened to append without a buffer, on which entries may be
// written directly; -1 for any other device.
int appendDescriptorOf(QFile* file)
{
#ifdef Q_OS_UNIX
    const QIODevice::OpenMode appending = QIODevice::Append | QIODevice::Unbuffered;
    return file && file->isOpen() && (file->openMode() & appending) == appending ? file->handle() : -1;
#else
    Q_UNUSED(file)
    return -1;
#endif
}

}  // namespace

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
    const LogFilePlace& place = logFilePlace();
    // The file is open at the path of this entry, made for the same folder, kind and day,
    // and the stream writes it: nothing to do (the common case, checked first).
    if (m_fileAtPath && nowMs < m_pathDateEndsMs && m_pathDaily == place.daily
        && m_pathFolder.isSharedWith(place.folder) && m_stream && m_stream->device() == m_file)
        return;
    reopenPath(nowMs);
}

void LoggerManager::reopenPath(qint64 nowMs)
{
    const LogFilePlace& place = logFilePlace();
    QFile* const previousFile = m_file;

    // The path is rebuilt for every entry so that a daily log moves to the new day's
    // file at midnight; the text is only made again when the folder or the date changed.
    const bool dayOver = place.daily && nowMs >= m_pathDateEndsMs;
    const bool folderChanged = !m_pathFolder.isSharedWith(place.folder) && m_pathFolder != place.folder;
    if (!folderChanged)
        m_pathFolder = place.folder;  // shared from now on, as the check of reopen(nowMs) asks
    if (m_path.isEmpty() || folderChanged || m_pathDaily != place.daily || dayOver) {
        const QDate today = place.daily ? QDateTime::fromMSecsSinceEpoch(nowMs).date() : QDate();
        const QString folderPath = QDir(place.folder).absolutePath();
        m_path = place.daily
            ? QStringLiteral("%1/%2_%3.%4")
                  .arg(folderPath, today.toString(QStringLiteral("yyyy-MM-dd")),
                       QCoreApplication::applicationName(), m_name)
            : QStringLiteral("%1/%2.%3").arg(folderPath, QCoreApplication::applicationName(), m_name);
        m_pathFolder = place.folder;
        m_pathDaily = place.daily;
        m_pathDateEndsMs = place.daily ? QDateTime(today.addDays(1), QTime(0, 0)).toMSecsSinceEpoch()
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
    } else if (!place.folder.isEmpty() && QFileInfo(place.folder).isDir()) {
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
        m_descriptor = appendDescriptorOf(m_file);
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

void LoggerManager::writeEncoded(const char* data, qint64 size)
{
#ifdef Q_OS_UNIX
    // A file opened to append without a buffer (as the log files are) takes the bytes by
    // write calls on its descriptor, the calls QFile makes, without QIODevice's bookkeeping
    // around them: every write lands at the end of the file whatever the position, so the
    // position is of no use.
    if (m_descriptor >= 0) {
        while (size > 0) {
            const ssize_t written = ::write(m_descriptor, data, size_t(size));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return;
            data += written;
            size -= written;
        }
        return;
    }
#endif
    // The stream's device: the open file, else standard error.
    QFile* device = m_file && m_file->isOpen() ? m_file : m_stderr;
    if (!device)
        return;
    device->write(data, size);
    device->flush();
}
