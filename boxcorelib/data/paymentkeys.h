#pragma once

// The keys of the JSON objects of the plug-in's payments and pay packs, and of the items
// of a payment's details, named once for every reader and writer.

#include "pelmarknamespace.h"

#include <QLatin1String>

PELMARK_BEGIN_NAMESPACE

namespace PaymentKeys {

inline constexpr QLatin1String kId("id");
inline constexpr QLatin1String kCn("cn");
inline constexpr QLatin1String kUid("uid");
inline constexpr QLatin1String kPackId("packId");
inline constexpr QLatin1String kProviderId("provId");
inline constexpr QLatin1String kProviderGroupId("provGrId");
inline constexpr QLatin1String kProviderName("provNm");
inline constexpr QLatin1String kProviderCT("provCT");
inline constexpr QLatin1String kProviderInn("provInn");
inline constexpr QLatin1String kProviderPhones("provPhones");
inline constexpr QLatin1String kProviderAddress("provAddr");
inline constexpr QLatin1String kProviderLegalName("provLNm");
inline constexpr QLatin1String kProviderBik("provBik");
inline constexpr QLatin1String kCurrencyId("curId");
inline constexpr QLatin1String kParentId("parentId");
inline constexpr QLatin1String kTransactionId("trnId");
inline constexpr QLatin1String kCycleId("cycleId");
inline constexpr QLatin1String kAccount("acc");
inline constexpr QLatin1String kSumm("sum");
inline constexpr QLatin1String kComission("comis");
inline constexpr QLatin1String kDateTime("dt");
inline constexpr QLatin1String kState("state");
inline constexpr QLatin1String kSubst("subst");
inline constexpr QLatin1String kStateDescription("stDescr");
inline constexpr QLatin1String kResult("res");
inline constexpr QLatin1String kResultDescription("resDescr");
inline constexpr QLatin1String kDetails("details");
inline constexpr QLatin1String kComment("comment");
inline constexpr QLatin1String kChkCps("chkCps");
inline constexpr QLatin1String kAdditionalData("addDat");
inline constexpr QLatin1String kChFl("chFl");
inline constexpr QLatin1String kChSt("chSt");
inline constexpr QLatin1String kDisTempSv("disTempSv");
inline constexpr QLatin1String kPsCom("psCom");
inline constexpr QLatin1String kPsBon("psBon");
inline constexpr QLatin1String kPdSum("pdSum");
inline constexpr QLatin1String kPdSumType("pdSumType");
// The change flag is written under "isChg"; hosts send it under "isChange".
inline constexpr QLatin1String kIsChg("isChg");
inline constexpr QLatin1String kIsChange("isChange");

// An item of the details.
inline constexpr QLatin1String kItemName("name");
inline constexpr QLatin1String kItemLabel("label");
inline constexpr QLatin1String kItemCheckLabel("checkLabel");
inline constexpr QLatin1String kItemValue("value");
inline constexpr QLatin1String kItemItems("items");
inline constexpr QLatin1String kItemFlags("flags");
inline constexpr QLatin1String kItemPos("pos");
// The entry of the additional data printed after the items.
inline constexpr QLatin1String kDetailsForPrint("detailsForPrint");

}  // namespace PaymentKeys

namespace PayPackKeys {

inline constexpr QLatin1String kId("id");
inline constexpr QLatin1String kUid("uid");
inline constexpr QLatin1String kUserId("usr");
inline constexpr QLatin1String kDateTime("dt");
inline constexpr QLatin1String kName("nm");
inline constexpr QLatin1String kPayments("pays");
inline constexpr QLatin1String kPayOperations("pops");
inline constexpr QLatin1String kComment("comment");
inline constexpr QLatin1String kCycleId("cycleId");
inline constexpr QLatin1String kState("state");
inline constexpr QLatin1String kSubst("subst");
inline constexpr QLatin1String kStateDescription("stDescr");
inline constexpr QLatin1String kResult("res");
inline constexpr QLatin1String kResultDescription("resDescr");
inline constexpr QLatin1String kSendDateTime("sendDt");
inline constexpr QLatin1String kTemplateName("tempNm");
inline constexpr QLatin1String kBillCoinCommission("bcc");

}  // namespace PayPackKeys

PELMARK_END_NAMESPACE
