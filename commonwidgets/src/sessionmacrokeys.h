#pragma once

// The keys of the session's macro values that the session itself keeps, named once for
// both builds' sessions.

#include "pelmarknamespace.h"

#include <QLatin1String>

PELMARK_BEGIN_NAMESPACE

namespace SessionMacroKeys {

inline constexpr QLatin1String kCurrentSumm("pay.currentsumm");
inline constexpr QLatin1String kCurrentOdd("pay.currentodd");
inline constexpr QLatin1String kPayCount("pay.count");
inline constexpr QLatin1String kPayboxInputSumm("paybox.inputsumm");
inline constexpr QLatin1String kPayboxInputCurrent("paybox.input-current");
inline constexpr QLatin1String kPayboxCommission("paybox.commission");

}  // namespace SessionMacroKeys

PELMARK_END_NAMESPACE
