#include "appfolders.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtGlobal>

namespace AppFolders {

namespace {

bool isWritableFolder(const QString& path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && info.isDir() && info.isWritable();
}

// Creates a missing folder that only its owner may write to.
void ensureFolder(const QString& path, QFileDevice::Permissions permissions)
{
    if (path.isEmpty() || QFileInfo(path).isDir())
        return;
    if (!QDir().mkpath(path)) {
        qWarning() << "Can't create application folder" << path;
        return;
    }
    QFile::setPermissions(path, permissions);
}

}  // namespace

QString resolveApplicationFolder(const QString& overrideFolder, const QString& programFolder,
                                 const QString& userDataFolder)
{
    if (!overrideFolder.isEmpty())
        return QDir::fromNativeSeparators(QDir::cleanPath(overrideFolder));
    if (isWritableFolder(programFolder))
        return QDir::fromNativeSeparators(QDir::cleanPath(programFolder));
    return QDir::fromNativeSeparators(QDir::cleanPath(userDataFolder));
}

QString applicationFolder()
{
    const QString overrideFolder = qEnvironmentVariable(kOverrideVariable);
    const QString folder = resolveApplicationFolder(
        overrideFolder, assetsFolder(), QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    const auto owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    ensureFolder(folder,
                 owner | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                     | QFileDevice::ExeOther);
    return folder;
}

QString subFolder(const QString& name)
{
    return applicationFolder() + QLatin1Char('/') + name;
}

QString assetsFolder()
{
    return QDir::fromNativeSeparators(QCoreApplication::applicationDirPath());
}

}  // namespace AppFolders
