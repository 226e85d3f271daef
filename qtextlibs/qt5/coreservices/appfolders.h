#pragma once

#include <QString>

// Where the program keeps what it writes "beside the program" (logs, db, store, files,
// providericons, formpPofileIcons, sendBuild, sendFiles) and where it finds its
// read-only assets (plugins, translations).
namespace AppFolders {

// Environment variable that, when set and not empty, names the data folder outright.
inline constexpr const char* kOverrideVariable = "PELMARK_APP_DIR";

// The folder that receives the program's data: the override when set, otherwise the
// program's own folder when it is writable, otherwise the per-user data folder
// (QStandardPaths::AppDataLocation), which then takes the same layout. The folder is
// created when missing. Paths use "/" as separator.
QString applicationFolder();

// A sub-folder of applicationFolder(), e.g. subFolder("logs"); not created here.
QString subFolder(const QString& name);

// The program's own folder, from which read-only assets are taken.
QString assetsFolder();

// The rule behind applicationFolder(), given its inputs, so that it can be tested.
QString resolveApplicationFolder(const QString& overrideFolder, const QString& programFolder,
                                 const QString& userDataFolder);

}  // namespace AppFolders
