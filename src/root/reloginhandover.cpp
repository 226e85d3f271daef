/*
 * Passes one login between two processes through a sealed file that is meant to be read once.
 * write() turns the credentials into JSON, seals the text and stores it under a random name, which
 * it returns for the caller to pass on; discard() removes the file if that does not happen. take()
 * goes the other way: it gets the name from the environment, reads and removes the file, unseals
 * the text and checks each field before it fills the result. The platform-specific helpers do the
 * file access, and failures travel as false or an empty name with an optional reason.
 */
#include "reloginhandover.h"

#include "filesafety.h"
#include "userdataprotection.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ReloginHandover {

namespace {

const QLatin1String kDealerKey("dealerId");
const QLatin1String kLoginKey("login");
const QLatin1String kPasswordKey("password");

// Returns false in every case, so a caller can set the reason and leave in one statement; error
// may be null.
bool fail(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return false;
}

QString tr(const char* text)
{
    return QCoreApplication::translate("ReloginHandover", text);
}

QString randomName()
{
    // Four 32-bit words give 16 bytes, so the name is the prefix followed by 32 hex digits.
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    QByteArray bytes(reinterpret_cast<const char*>(words), sizeof(words));
    return QLatin1String(kFilePrefix) + QString::fromLatin1(bytes.toHex());
}

#ifdef Q_OS_UNIX
// Writes the whole content to a file that this call creates; false when it exists.
bool createPrivateFile(const QString& path, const QByteArray& content, QString* error)
{
    const QByteArray native = QFile::encodeName(path);
    // O_EXCL makes the call fail on an existing name instead of reusing that file, and the mode
    // 0600 applies from creation, so there is no moment with wider access. O_CLOEXEC keeps the
    // descriptor out of programs started meanwhile.
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return fail(error, tr("%1 can't be created").arg(QDir::toNativeSeparators(path)));
    qint64 written = 0;
    // write() may store only part of the data, so the loop goes on from the count reached. An
    // error or a zero result ends it, and the short count is then treated as a failure.
    while (written < content.size()) {
        const ssize_t n = ::write(fd, content.constData() + written, size_t(content.size() - written));
        if (n <= 0)
            break;
        written += n;
    }
    // close() can report a write error that came late, so its result counts too. A partly written
    // file is removed.
    const bool closed = ::close(fd) == 0;
    if (written != content.size() || !closed) {
        QFile::remove(path);
        return fail(error, tr("%1 can't be written").arg(QDir::toNativeSeparators(path)));
    }
    return true;
}

// Reads a private regular file of this user, no link, not open to others.
bool readPrivateFile(const QString& path, QByteArray* content, QString* error)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return fail(error, tr("%1 can't be opened").arg(QDir::toNativeSeparators(path)));
    // The checks use the open descriptor, so they hold for the very file that is read, even if the
    // path is replaced meanwhile. Access bits for group or others refuse the file: 0600 & 077 is
    // 0, but 0640 & 077 is 040.
    struct stat info;
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid()
        && (info.st_mode & 077) == 0 && info.st_size <= kMaxFileSize;
    if (ok) {
        content->resize(int(info.st_size));
        qint64 got = 0;
        while (got < content->size()) {
            const ssize_t n = ::read(fd, content->data() + got, size_t(content->size() - got));
            if (n <= 0)
                break;
            got += n;
        }
        // A file that ends before the size seen by fstat() counts as a failure, so a cut text is
        // not passed on.
        ok = got == content->size();
    }
    ::close(fd);
    if (!ok)
        return fail(error, tr("%1 is no private hand-over file").arg(QDir::toNativeSeparators(path)));
    return true;
}
#else
bool createPrivateFile(const QString& path, const QByteArray& content, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return fail(error, tr("%1 can't be created").arg(QDir::toNativeSeparators(path)));
    // The permissions are narrowed while the file is still empty, before the content goes in.
    file.setPermissions(FileSafety::kPrivateFilePermissions);
    // write() may only fill the buffer of QFile; flush() brings a disk error to light while the
    // file can still be removed.
    if (file.write(content) != content.size() || !file.flush()) {
        file.close();
        file.remove();
        return fail(error, tr("%1 can't be written").arg(QDir::toNativeSeparators(path)));
    }
    return true;
}

bool readPrivateFile(const QString& path, QByteArray* content, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileSize)
        return fail(error, tr("%1 can't be opened").arg(QDir::toNativeSeparators(path)));
    *content = file.readAll();
    return true;
}
#endif

}  // namespace

QString folder()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

QString write(const Credentials& credentials, QString* error)
{
    const QString dir = folder();
    if (dir.isEmpty()) {
        fail(error, tr("The user has no private runtime folder"));
        return QString();
    }
    QJsonObject object;
    // Stored as text to keep all 64 bits: a JSON number read as a double is exact only up to 2^53.
    // take() accepts the id only as a string.
    object.insert(kDealerKey, QString::number(credentials.dealerId));
    object.insert(kLoginKey, credentials.login);
    object.insert(kPasswordKey, credentials.password);
    QString sealed;
    if (!UserDataProtection::protect(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)),
                                     &sealed, error))
        return QString();
    // Each attempt uses a new random name, so a name already taken does not end the hand-over.
    // After four failures the name is empty and error holds the last reason.
    for (int attempt = 0; attempt < 4; ++attempt) {
        const QString name = randomName();
        if (createPrivateFile(dir + QLatin1Char('/') + name, sealed.toLatin1(), error))
            return name;
    }
    return QString();
}

void discard(const QString& fileName)
{
    // Names that are not plain or lack the prefix are ignored, so a wrong argument can't remove an
    // unrelated file.
    const QString dir = folder();
    if (!dir.isEmpty() && FileSafety::isPlainFileName(fileName)
        && fileName.startsWith(QLatin1String(kFilePrefix)))
        QFile::remove(dir + QLatin1Char('/') + fileName);
}

bool take(Credentials* credentials, QString* error)
{
    const QString name = QString::fromLocal8Bit(qgetenv(kVariable));
    // Unset before the first check, so every return below leaves it unset and processes started
    // later don't inherit it.
    qunsetenv(kVariable);
    if (name.isEmpty())
        return fail(error, tr("No login was handed over"));
    if (!FileSafety::isPlainFileName(name) || !name.startsWith(QLatin1String(kFilePrefix)))
        return fail(error, tr("The hand-over name %1 is refused").arg(name));
    const QString dir = folder();
    if (dir.isEmpty())
        return fail(error, tr("The user has no private runtime folder"));
    const QString path = dir + QLatin1Char('/') + name;
    QByteArray content;
    const bool read = readPrivateFile(path, &content, error);
    // Removed before the read result is looked at, so a file that could not be read does not stay
    // behind for another try.
    QFile::remove(path);
    if (!read)
        return false;

    QString text;
    if (!UserDataProtection::unprotect(QString::fromLatin1(content), &text, error))
        return false;
    if (!UserDataProtection::isProtected(QString::fromLatin1(content)))
        return fail(error, tr("The hand-over is not sealed"));
    // Text that does not parse gives a null document, whose object is empty: the id then fails to
    // convert, and isObject() is false.
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    const QJsonObject object = document.object();
    bool numeric = false;
    const qint64 dealerId = object.value(kDealerKey).toString().toLongLong(&numeric);
    if (!document.isObject() || !numeric || !object.value(kLoginKey).isString()
        || !object.value(kPasswordKey).isString())
        return fail(error, tr("The hand-over does not parse"));
    // The result is filled only after the last check, so a failed call leaves the caller's values
    // as they were.
    credentials->dealerId = dealerId;
    credentials->login = object.value(kLoginKey).toString();
    credentials->password = object.value(kPasswordKey).toString();
    return true;
}

}  // namespace ReloginHandover
