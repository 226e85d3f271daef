/*
 * Maps a descriptor to a file in the icons folder and reads or writes that file. The load, save
 * and path calls take the shared lock first and then get the path from buildFilePath, which gives
 * an empty string for a descriptor it refuses; loading and saving report that as false. Both
 * saveFile overloads end in save, which either replaces the whole file or writes a range into it.
 */
#include "specialfileloader.h"

#include "appfolders.h"
#include "boxfiledescriptor.h"
#include "filesafety.h"
#include "qtlogger.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QObject>
#include <QSharedPointer>

QMutex SpecialFileLoader::lock;

namespace {

// Accepts ASCII hex digits of either case and refuses empty text. The ranges are spelled out
// because QChar's own digit test would also accept digits of other scripts.
bool isHexText(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        const bool hex = (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
        if (!hex)
            return false;
    }
    return true;
}

const int kFormProfileIconKind = 1;

}  // namespace

void SpecialFileLoader::install()
{
    BoxFileDescriptor::setFileLoader(QSharedPointer<IBoxFileLoader>(new SpecialFileLoader()));
}

QString SpecialFileLoader::formProfileIconsDir()
{
    return QDir::fromNativeSeparators(AppFolders::applicationFolder() + QLatin1Char('/')
                                      + QStringLiteral("formpPofileIcons") + QLatin1Char('/'));
}

// Takes no lock itself: callers already hold it, and the mutex is not recursive. Code that holds
// the lock must therefore call this and not filePath, which would wait for itself forever.
QString SpecialFileLoader::buildFilePath(const BoxFileDescriptor* descriptor)
{
    if (!descriptor || descriptor->kindId() != kFormProfileIconKind)
        return QString();
    const QString hash = descriptor->dataHash();
    const QString name = descriptor->name();
    // Names from the server become part of a path only as a plain file name that stays
    // inside the icons folder.
    if (!isHexText(hash) || !FileSafety::isPlainFileName(name))
        return QString();
    // Hash "0a1f" and name "icon.png" give "0a1f_icon.png", so icons with the same name but
    // different content get separate files.
    return FileSafety::resolveInside(formProfileIconsDir(), QStringLiteral("%1_%2").arg(hash, name));
}

QString SpecialFileLoader::filePath(const BoxFileDescriptor* descriptor)
{
    QMutexLocker locker(&lock);
    return buildFilePath(descriptor);
}

QString SpecialFileLoader::localFilePath(const BoxFileDescriptor* descriptor)
{
    return filePath(descriptor);
}

// Assigns data only after the file is open; on each earlier failure the caller's bytes stay as
// they were. An empty file counts as loaded and gives empty data.
bool SpecialFileLoader::loadFile(const BoxFileDescriptor* descriptor, QByteArray& data) const
{
    QMutexLocker locker(&lock);
    const QString path = buildFilePath(descriptor);
    if (path.isEmpty())
        return false;
    QFile file(path);
    if (!file.exists()) {
        qWarning().noquote() << QObject::tr("There is no file ") + path;
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << QObject::tr("File opening error: ") + file.errorString();
        return false;
    }
    data = file.readAll();
    file.close();
    return true;
}

bool SpecialFileLoader::saveFile(const BoxFileDescriptor* descriptor, const QByteArray& data) const
{
    // The false flag selects replacement of the whole content, and the 0 is then not used. A
    // positioned write at 0 is different: old bytes beyond the new data would remain.
    return save(descriptor, data, false, 0);
}

bool SpecialFileLoader::saveFile(const BoxFileDescriptor* descriptor, const QByteArray& data,
                                 qint64 position) const
{
    return save(descriptor, data, true, position);
}

bool SpecialFileLoader::save(const BoxFileDescriptor* descriptor, const QByteArray& data, bool positioned,
                             qint64 position) const
{
    QMutexLocker locker(&lock);
    const QString path = buildFilePath(descriptor);
    if (path.isEmpty())
        return false;
    // Opening a QFile can create a missing file but not its folder, so the folder comes before
    // either way of writing.
    FileSafety::makeFolder(QFileInfo(path).absolutePath());

    if (!positioned) {
        // The whole content: written to a temporary file that replaces the old one only
        // when every byte is written.
        QString error;
        FileSafety::WriteStep failed = FileSafety::WriteStep::None;
        if (!FileSafety::writeFileAtomic(path, data, &error, FileSafety::kFilePermissions, &failed)) {
            qWarning().noquote() << (failed == FileSafety::WriteStep::Open
                                         ? QObject::tr("File opening error: ")
                                         : QObject::tr("File writing error: "))
                    + error;
            return false;
        }
        return true;
    }

    // From a position on: the bytes before and after the written range are kept.
    QFile file(path);
    // ReadWrite creates a missing file but keeps existing content, whereas WriteOnly alone would
    // truncate it. Writing 3 bytes at position 4 of a 10-byte file replaces bytes 4 to 6 and keeps
    // 0 to 3 and 7 to 9.
    if (!file.open(QIODevice::ReadWrite)) {
        qWarning().noquote() << QObject::tr("File opening error: ") + file.errorString();
        return false;
    }
    // The flush is part of the test because write may only fill QFile's buffer, and a full disk
    // would then show up later. The error text is read before close, which resets it.
    const bool written = file.seek(position) && file.write(data) == data.size() && file.flush();
    if (!written)
        qWarning().noquote() << QObject::tr("File writing error: ") + file.errorString();
    file.close();
    // Whatever the process's file creation mask, an icon file is never writable by group
    // or others.
    FileSafety::secureFilePermissions(path);
    return written;
}
