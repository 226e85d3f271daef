#pragma once

#include <QtGlobal>

// The keys of the update information file: one list of entries per operating system, each
// entry an object with the keys below.
namespace UpdateInfoKeys {

inline constexpr const char kVersion[] = "version";
inline constexpr const char kMinimumVersion[] = "minimumVersion";
inline constexpr const char kBuild[] = "build";
inline constexpr const char kResourceType[] = "resourceType";
inline constexpr const char kDescription[] = "description";
inline constexpr const char kChangelog[] = "changelog";
inline constexpr const char kFile[] = "file";
inline constexpr const char kSha1[] = "sha1";
inline constexpr const char kFileSize[] = "fileSize";

// The values of "resourceType" (read in any letter case).
inline constexpr const char kFull[] = "full";
inline constexpr const char kIncremental[] = "incremental";
// The "minimumVersion" of an incremental package that applies to every version.
inline constexpr const char kAnyVersion[] = "any";

// The operating system keys of the file's top-level object.
inline constexpr const char kWindowsKey[] = "Q_OS_WIN32";
inline constexpr const char kLinuxKey[] = "Q_OS_LINUX";
inline constexpr const char kMacKey[] = "Q_OS_MACOS";

// The key of the platform this program was built for.
#if defined(Q_OS_WIN)
inline constexpr const char kPlatformKey[] = "Q_OS_WIN32";
#elif defined(Q_OS_MACOS)
inline constexpr const char kPlatformKey[] = "Q_OS_MACOS";
#else
inline constexpr const char kPlatformKey[] = "Q_OS_LINUX";
#endif

}  // namespace UpdateInfoKeys
