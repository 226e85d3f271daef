/*
 * Keeps skin files intact by combining name checks, whole-file replacement, JSON reading with a
 * graded result, and one process-wide set of paths whose last read failed. The parts meet only
 * through their callers: readJsonObject() does not enter a path in the set, and writeFile() does
 * not consult it. A reader therefore calls rememberUnreadableFile() after a bad result, and a
 * writer asks mustKeepFile() before writing. writeFile() itself drops the path from the set once
 * the new content is in place.
 */
#include "skinfileutils.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSaveFile>
#include <QSet>

namespace SkinFiles {

bool isPlainFileName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    // Both separators and the colon are refused on every platform, so a skin moves between systems
    // unchanged: "img/a.png" and "c:a.png" fail, while "..a.png" passes.
    for (const QChar c : name) {
        const ushort u = c.unicode();
        if (u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0))
            return false;
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':'))
            return false;
    }
    return true;
}

bool writeFile(const QString& path, const QByteArray& data, QString* error)
{
    // Every failure exit goes through here, so the log line, the optional reason and the false
    // result stay together.
    auto fail = [&](const QString& reason) {
        qWarning() << "Can't write" << path << ":" << reason;
        if (error)
            *error = reason;
        return false;
    };
    if (path.isEmpty())
        return fail(QStringLiteral("no file path"));

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    // A new file must not be writable by others, whatever the process umask allows.
    const QFileDevice::Permissions forbidden = QFileDevice::WriteGroup | QFileDevice::WriteOther
        | QFileDevice::ExeGroup | QFileDevice::ExeOther | QFileDevice::ExeOwner | QFileDevice::ExeUser;
    // Owner read and write and the read bits of the others survive: rwxrwxr-x becomes rw-r--r--.
    const QFileDevice::Permissions current = file.permissions();
    if (current & forbidden)
        file.setPermissions(current & ~forbidden);
    // A short write counts as a failure. The reason is copied first because cancelWriting() may
    // replace the error text.
    if (file.write(data) != data.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return fail(reason);
    }
    // Until commit() succeeds the bytes lie in a temporary file, and the old file at the path is
    // untouched.
    if (!file.commit())
        return fail(file.errorString());
    // Forgotten only after the commit, since a failed write leaves the old unreadable file in
    // place and it must stay protected.
    forgetUnreadableFile(path);
    return true;
}

ReadResult readJsonObject(const QString& path, bool cutAtNul, QJsonObject* object, QString* error)
{
    // Cleared before any return, so no early exit leaves the caller's old values behind.
    if (object)
        *object = QJsonObject();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return ReadResult::Missing;

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return ReadResult::Unreadable;
    }
    QByteArray bytes = file.readAll();
    file.close();
    // With the option on, {"a":1} followed by a NUL and leftover bytes is cut to its first 7
    // bytes. A NUL at the start leaves nothing and gives Empty.
    if (cutAtNul) {
        const int nul = bytes.indexOf('\0');
        if (nul >= 0)
            bytes.truncate(nul);
    }
    if (bytes.trimmed().isEmpty())
        return ReadResult::Empty;
    // The text is decoded as UTF-8 first, so that a stray byte that is not UTF-8 reads as
    // a replacement character instead of failing the whole file.
    bytes = QString::fromUtf8(bytes).toUtf8();

    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        // The offset counts in the re-encoded bytes, where a replacement character takes three
        // bytes, so it can lie beyond the place in the file.
        if (error)
            *error = QStringLiteral("%1 at offset %2").arg(parseError.errorString()).arg(parseError.offset);
        return ReadResult::Broken;
    }
    // Valid JSON such as [1,2] ends here, with a reason of its own because the parser reports no
    // error.
    if (!doc.isObject()) {
        if (error)
            *error = QStringLiteral("the top-level value is not an object");
        return ReadResult::Broken;
    }
    if (object)
        *object = doc.object();
    return ReadResult::Ok;
}

namespace {

// Used from the GUI thread only, like every skin object.
QSet<QString>& unreadableFiles()
{
    static QSet<QString> files;
    return files;
}

// The key of the set. Relative and dotted spellings of a path give one entry, but symbolic links
// are not resolved.
QString normalized(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

}  // namespace

void rememberUnreadableFile(const QString& path)
{
    if (!path.isEmpty())
        unreadableFiles().insert(normalized(path));
}

void forgetUnreadableFile(const QString& path)
{
    if (!path.isEmpty())
        unreadableFiles().remove(normalized(path));
}

bool isRememberedUnreadable(const QString& path)
{
    return !path.isEmpty() && unreadableFiles().contains(normalized(path));
}

// The entry outlives a deleted file: writing is allowed while the file is gone and refused again
// if one reappears before the path is forgotten.
bool mustKeepFile(const QString& path)
{
    return isRememberedUnreadable(path) && QFileInfo::exists(path);
}

}  // namespace SkinFiles
