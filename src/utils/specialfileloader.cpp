#include "specialfileloader.h"

#include "appfolders.h"
#include "boxfiledescriptor.h"
#include "qtlogger.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QObject>
#include <QSaveFile>
#include <QSharedPointer>

QMutex SpecialFileLoader::lock;

namespace {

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

// A name from the server becomes part of a path only when it is a plain file name.
bool isPlainFileName(const QString& name)
{
    if (name.isEmpty() || name.contains(QLatin1String("..")))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':')
            || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

const int kFormProfileIconKind = 1;

// Whatever the process's file creation mask, an icon file is never writable by group or
// others.
void restrictPermissions(const QString& path)
{
    const QFileDevice::Permissions permissions = QFile::permissions(path);
    const QFileDevice::Permissions wide = QFileDevice::WriteGroup | QFileDevice::WriteOther;
    if (permissions & wide)
        QFile::setPermissions(path, permissions & ~wide);
}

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

QString SpecialFileLoader::buildFilePath(const BoxFileDescriptor* descriptor)
{
    if (!descriptor || descriptor->kindId() != kFormProfileIconKind)
        return QString();
    const QString hash = descriptor->dataHash();
    const QString name = descriptor->name();
    if (!isHexText(hash) || !isPlainFileName(name))
        return QString();
    QString dir = formProfileIconsDir();
    dir.chop(1);
    const QString path = QStringLiteral("%1/%2_%3").arg(dir, hash, name);
    // The file must stay inside the icons folder.
    if (QFileInfo(QDir::cleanPath(path)).path() != QDir::cleanPath(dir))
        return QString();
    return path;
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
    makePath(QFileInfo(path).absolutePath(), defaultFolderPermissions());

    if (!positioned) {
        // The whole content: written to a temporary file that replaces the old one only
        // when every byte is written.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            qWarning().noquote() << QObject::tr("File opening error: ") + file.errorString();
            return false;
        }
        if (file.write(data) != data.size() || !file.commit()) {
            qWarning().noquote() << QObject::tr("File writing error: ") + file.errorString();
            file.cancelWriting();
            return false;
        }
        restrictPermissions(path);
        return true;
    }

    // From a position on: the bytes before and after the written range are kept.
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) {
        qWarning().noquote() << QObject::tr("File opening error: ") + file.errorString();
        return false;
    }
    const bool written = file.seek(position) && file.write(data) == data.size() && file.flush();
    if (!written)
        qWarning().noquote() << QObject::tr("File writing error: ") + file.errorString();
    file.close();
    restrictPermissions(path);
    return written;
}
