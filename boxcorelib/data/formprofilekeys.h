#pragma once

// The keys of the map and JSON forms of form profiles and their items (the downloaded
// list, the upload form, the export form and the project tree's item form), named once
// for every reader and writer.

#include "pelmarknamespace.h"

#include <QLatin1String>

PELMARK_BEGIN_NAMESPACE

namespace FormProfileKeys {

// A profile.
inline constexpr QLatin1String kId("id");
inline constexpr QLatin1String kDealerId("dealerId");
inline constexpr QLatin1String kName("name");
inline constexpr QLatin1String kObjVersion("objVersion");
inline constexpr QLatin1String kLocalUid("localUid");
inline constexpr QLatin1String kOptions("options");
inline constexpr QLatin1String kOverpayProfileId("overpayProfileId");
inline constexpr QLatin1String kItems("items");
inline constexpr QLatin1String kImage("img");

// An item of a profile.
inline constexpr QLatin1String kProfileId("profileId");
inline constexpr QLatin1String kProviderGroupId("providerGroupId");
inline constexpr QLatin1String kProviderId("providerId");
inline constexpr QLatin1String kSubProfileId("subProfileId");
inline constexpr QLatin1String kSubProfileLocalUid("subProfileLocalUid");
inline constexpr QLatin1String kSortOrder("sortOrder");
inline constexpr QLatin1String kViewStyle("viewStyle");
inline constexpr QLatin1String kTitle("title");
inline constexpr QLatin1String kRemoved("removed");

}  // namespace FormProfileKeys

PELMARK_END_NAMESPACE
