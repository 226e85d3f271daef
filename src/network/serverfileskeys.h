#pragma once

// The keys of the server files mirror's list, "info.json".
namespace ServerFilesKeys {

inline constexpr const char kItems[] = "items";
inline constexpr const char kId[] = "id";
inline constexpr const char kDescr[] = "descr";
inline constexpr const char kUid[] = "uid";
inline constexpr const char kType[] = "type";

}  // namespace ServerFilesKeys
