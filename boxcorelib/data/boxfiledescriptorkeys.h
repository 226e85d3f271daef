#pragma once

// The keys of the map and JSON forms of box file descriptors (a descriptor map, the
// "img" of a form profile, and the "files" list of a descriptor map), named once for
// every reader and writer.

#include "pelmarknamespace.h"

#include <QLatin1String>

PELMARK_BEGIN_NAMESPACE

namespace BoxFileDescriptorKeys {

inline constexpr QLatin1String kId("id");
inline constexpr QLatin1String kDealerId("dealerId");
inline constexpr QLatin1String kKindId("kindId");
inline constexpr QLatin1String kName("name");
inline constexpr QLatin1String kTitle("title");
inline constexpr QLatin1String kUrl("url");
inline constexpr QLatin1String kDataHash("dataHash");
inline constexpr QLatin1String kDataSize("dataSize");
inline constexpr QLatin1String kLocalUid("localUid");
inline constexpr QLatin1String kFiles("files");

}  // namespace BoxFileDescriptorKeys

PELMARK_END_NAMESPACE
