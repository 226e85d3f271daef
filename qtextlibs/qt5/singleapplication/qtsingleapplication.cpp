#include "qtsingleapplication.h"

#include "filesafety.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace {

// A lock file whose content cannot be read (left empty by a crash while it was being
// written) is only taken over once it is this old and nobody holds it.
constexpr qint64 kUnreadableLockGraceMs = 5000;

bool isPrivateFolder(const QString& path)
{
    const QFileInfo fi(path);
    if (!fi.isDir() || fi.isSymLink())
        return false;
#ifdef Q_OS_UNIX
    if (fi.ownerId() != uint(::geteuid()))
        return false;
#endif
    if ((fi.permissions() & 0x0077) != 0
        && !QFile::setPermissions(path, FileSafety::kPrivateFolderPermissions))
        return false;
    return true;
}

QString findPrivateLockFolder()
{
    // The user's runtime folder; without XDG_RUNTIME_DIR Qt would only fall back to a
    // folder in the temporary folder too, with a warning on every call.
#ifdef Q_OS_UNIX
    const bool haveRuntime = !qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR");
#else
    const bool haveRuntime = true;
#endif
    if (haveRuntime) {
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (!runtime.isEmpty() && isPrivateFolder(runtime))
            return runtime;
    }

    // No runtime folder: a folder of our own in the temporary folder.
    QString fallback = QDir::tempPath() + QStringLiteral("/pelmark-locks");
#ifdef Q_OS_UNIX
    fallback += QLatin1Char('-') + QString::number(::geteuid());
#endif
    if (!QFileInfo::exists(fallback))
        FileSafety::makeFolder(fallback, true);
    if (isPrivateFolder(fallback))
        return fallback;
    qWarning() << "single instance: no private folder for the lock file";
    return QString();
}

QString privateLockFolder()
{
    static const QString folder = findPrivateLockFolder();
    return folder;
}

// True when a process holds the native lock that QLockFile keeps on its file.
bool isLockHeldByProcess(const QString& path)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    if (!held)
        ::flock(fd, LOCK_UN);
    ::close(fd);
    return held;
#else
    Q_UNUSED(path)
    return false;  // an owner keeps the file open, so removing it fails
#endif
}

}  // namespace

QtSingleApplication::QtSingleApplication(int& argc, char** argv, bool GUIenabled)
    : QApplication(argc, argv)
{
    Q_UNUSED(GUIenabled)
    m_id = QCoreApplication::applicationFilePath();
}

QtSingleApplication::QtSingleApplication(const QString& id, int& argc, char** argv)
    : QApplication(argc, argv)
    , m_id(id)
{ }

QtSingleApplication::~QtSingleApplication()
{
    if (m_lock && m_holdsLock)
        m_lock->unlock();
}

QString QtSingleApplication::id() const
{
    return m_id;
}

QString QtSingleApplication::lockFilePath(const QString& id)
{
    const QString folder = privateLockFolder();
    if (folder.isEmpty())
        return QString();
    const QByteArray hash = QCryptographicHash::hash(id.toUtf8(), QCryptographicHash::Sha1).toHex();
    return folder + QStringLiteral("/singleapp-") + QString::fromLatin1(hash) + QStringLiteral(".lock");
}

bool QtSingleApplication::isRunning()
{
    if (m_holdsLock)
        return false;
    return !tryTakeLock();
}

// Returns true when this instance holds the lock afterwards, or when no lock can be
// kept at all (then nothing stops the program from starting).
bool QtSingleApplication::tryTakeLock()
{
    const QString path = lockFilePath(m_id);
    if (path.isEmpty())
        return true;
    if (!m_lock) {
        m_lock.reset(new QLockFile(path));
        // Only an owner that no longer runs makes the lock stale, however old it is.
        m_lock->setStaleLockTime(0);
    }
    bool removedUnreadable = false;
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (m_lock->tryLock(0)) {
            m_holdsLock = true;
            return true;
        }
        if (m_lock->error() != QLockFile::LockFailedError) {
            qWarning() << "single instance: cannot use the lock file" << path << "error" << m_lock->error();
            return true;
        }
        qint64 pid = 0;
        QString host;
        QString app;
        if (m_lock->getLockInfo(&pid, &host, &app))
            return false;  // a living owner (a dead one would have been taken over)
        const QFileInfo fi(path);
        if (!fi.exists())
            continue;  // the owner has just ended
        // Either way: a time in the future (the clock was set back) must not keep the
        // program from starting until that time has come.
        const qint64 age = qAbs(fi.lastModified().msecsTo(QDateTime::currentDateTime()));
        if (removedUnreadable || age < kUnreadableLockGraceMs || isLockHeldByProcess(path))
            return false;
        qWarning() << "single instance: removing the unreadable lock file" << path;
        if (!QFile::remove(path))
            return false;
        removedUnreadable = true;
    }
    return false;
}
