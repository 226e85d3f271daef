#pragma once

// The keys of the map and JSON forms of the commission data (a commission profile, its
// conditions and its coin and bill items), named once for every reader and writer.

#include "pelmarknamespace.h"

#include <QLatin1String>

PELMARK_BEGIN_NAMESPACE

namespace ComissionKeys {

// A profile.
inline constexpr QLatin1String kId("id");
inline constexpr QLatin1String kName("name");
inline constexpr QLatin1String kFlags("flags");
inline constexpr QLatin1String kDividePrePay("dividePrePay");
inline constexpr QLatin1String kShared("shared");
inline constexpr QLatin1String kTerminalUsingPay("terminalUsingPay");
inline constexpr QLatin1String kTruncCommission("truncCommission");
inline constexpr QLatin1String kCalcType("calcType");
inline constexpr QLatin1String kItems("items");
inline constexpr QLatin1String kPrePay("prePay");
inline constexpr QLatin1String kMaxSumm("maxSumm");
inline constexpr QLatin1String kObjVersion("objVersion");
inline constexpr QLatin1String kCoinBillItems("coinBillItems");

// A condition of a profile.
inline constexpr QLatin1String kSummRangeBottom("summRangeBottom");
inline constexpr QLatin1String kSummRangeTop("summRangeTop");
inline constexpr QLatin1String kPercent("percent");
inline constexpr QLatin1String kMinPercentCommissResult("minPercentCommissResult");
inline constexpr QLatin1String kMaxPercentCommissResult("maxPercentCommissResult");
inline constexpr QLatin1String kFixCommiss("fixCommiss");

// A coin or bill item (its fixed commission is kFixCommiss).
inline constexpr QLatin1String kAllowed("allowed");
inline constexpr QLatin1String kDenomination("denomination");
inline constexpr QLatin1String kCoin("coin");

}  // namespace ComissionKeys

PELMARK_END_NAMESPACE
