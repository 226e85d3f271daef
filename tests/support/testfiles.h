#pragma once

// Writing and reading whole files in tests.

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>

namespace TestFiles {

// Writes the bytes as the whole file; fails the test when that does not work.
inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

// The whole file; empty when it does not open.
inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Spoils the file: the bytes take the place of its content (no bytes at all leave an empty
// file) or, when they are null, its own content is cut in half. The bytes it then holds;
// null (the file untouched) when it held fewer than two bytes to cut.
inline QByteArray spoilFile(const QString& path, const QByteArray& bytes)
{
    QByteArray spoilt = bytes;
    if (bytes.isNull()) {
        const QByteArray whole = readFile(path);
        if (whole.size() < 2)
            return QByteArray();
        spoilt = whole.left(whole.size() / 2);
    }
    writeFile(path, spoilt);
    return spoilt;
}

// Every path below the folder (hidden entries and links included), relative to it, sorted.
inline QStringList treeOf(const QString& root)
{
    QStringList out;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(root).relativeFilePath(it.next());
    out.sort();
    return out;
}

// Sets the time of last change of the entry (a link itself, not what it points to).
inline void setModified(const QString& path, const QDateTime& when)
{
    const qint64 ms = when.toMSecsSinceEpoch();
    const struct timespec times[2]
        = {{time_t(ms / 1000), long(ms % 1000) * 1000000}, {time_t(ms / 1000), long(ms % 1000) * 1000000}};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

}  // namespace TestFiles
