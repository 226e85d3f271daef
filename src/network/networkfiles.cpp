/*
 * Checks file names and replaces files as a whole. The name check looks at characters only and
 * never touches the disk. Writing goes to a temporary file that takes the target's place on
 * commit, so a failed open or short write leaves the old content.
 */
#include "networkfiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

namespace NetworkFiles {

bool isPlainFileName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        // "../a.png" fails at the slash and "c:a" at the colon, which Windows reads as a drive or
        // stream mark.
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20
            || c.unicode() == 0x7f)
            return false;
    }
    return true;
}

bool writeWholeFile(const QString& path, const QByteArray& bytes, QFileDevice::FileError* error,
                    QString* errorText)
{
    QSaveFile file(path);
    auto fail = [&](QFileDevice::FileError code, const QString& text) {
        // A failure never reports NoError: a short write without a code of its own becomes
        // WriteError.
        if (error)
            *error = code == QFileDevice::NoError ? QFileDevice::WriteError : code;
        if (errorText)
            *errorText = text;
        return false;
    };
    // Unbuffered, so that a short write shows in write()'s count: a buffered one would
    // only fail inside commit(), which then still puts the cut file in place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(file.error(), file.errorString());
    if (file.write(bytes) != bytes.size()) {
        // Code and text are read before cancelWriting, which can change the file's error state.
        const QFileDevice::FileError code = file.error();
        const QString text = code == QFileDevice::NoError
            ? QCoreApplication::translate("NetworkFiles", "Short write")
            : file.errorString();
        file.cancelWriting();
        return fail(code, text);
    }
    if (!file.commit())
        return fail(file.error(), file.errorString());
    // Mode 0644, set after commit, when the path names the new file.
    QFile::setPermissions(path,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                              | QFileDevice::ReadOther);
    if (error)
        *error = QFileDevice::NoError;
    return true;
}

}  // namespace NetworkFiles
