#pragma once

// The keys of the map form of a pay operation (the elements of a pay pack's "pops") and
// of its information map, named once for every reader and writer.

#include "pelmarknamespace.h"

#include <QLatin1String>

PELMARK_BEGIN_NAMESPACE

namespace PayOperationKeys {

// The map form.
inline constexpr QLatin1String kId("id");
inline constexpr QLatin1String kPackId("packId");
inline constexpr QLatin1String kCycleId("cycleId");
inline constexpr QLatin1String kCurId("curId");
inline constexpr QLatin1String kPayTp("payTp");
inline constexpr QLatin1String kCnt("cnt");
inline constexpr QLatin1String kNominal("nominal");
inline constexpr QLatin1String kSum("sum");
inline constexpr QLatin1String kCode("code");
inline constexpr QLatin1String kCard("card");

// The information map (kNominal and kCode as above).
inline constexpr QLatin1String kPaymentType("paymentType");
inline constexpr QLatin1String kSumm("summ");
inline constexpr QLatin1String kCount("count");
inline constexpr QLatin1String kCardInfo("cardInfo");

}  // namespace PayOperationKeys

PELMARK_END_NAMESPACE
