/*
 * Picks the folder that takes the program's data and tries to create it when it is missing.
 * applicationFolder() gathers the three candidates, resolveApplicationFolder() chooses one without
 * creating anything, and ensureFolder() then makes it. The choice is worked out anew on each call,
 * so subFolder() may create the application folder as well.
 */
#include "appfolders.h"

#include "filesafety.h"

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
void ensureFolder(const QString& path)
{
    if (path.isEmpty() || QFileInfo(path).isDir())
        return;
    if (!FileSafety::makeFolder(path))
        qWarning() << "Can't create application folder" << path;
}

}  // namespace

QString resolveApplicationFolder(const QString& overrideFolder, const QString& programFolder,
                                 const QString& userDataFolder)
{
    // An override wins without a test that it exists or can be written to.
    if (!overrideFolder.isEmpty())
        return QDir::fromNativeSeparators(QDir::cleanPath(overrideFolder));
    // A missing or read-only program folder fails this test, and the user's own data folder is
    // taken.
    if (isWritableFolder(programFolder))
        return QDir::fromNativeSeparators(QDir::cleanPath(programFolder));
    return QDir::fromNativeSeparators(QDir::cleanPath(userDataFolder));
}

QString applicationFolder()
{
    const QString overrideFolder = qEnvironmentVariable(kOverrideVariable);
    const QString folder = resolveApplicationFolder(
        overrideFolder, assetsFolder(), QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    ensureFolder(folder);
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
