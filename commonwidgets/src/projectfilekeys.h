#pragma once

// The keys of a form project file (*.pmfpro): one JSON object that records the optional
// screens of the project, its locales, the bound form profile and the use counts of
// server files. Readers ignore keys they do not know; writers always write every key.

#include "pelmarknamespace.h"

#include <QLatin1String>

PELMARK_BEGIN_NAMESPACE

namespace ProjectFileKeys {

// Top level.
inline constexpr QLatin1String kMainForms("mainforms");
inline constexpr QLatin1String kCustomForms("customForms");
inline constexpr QLatin1String kProviderQuickSearch("providerQuickSearch");
inline constexpr QLatin1String kPopupList("popupList");
inline constexpr QLatin1String kCustomDkb("customDkb");
inline constexpr QLatin1String kCustomFkb("customFkb");
inline constexpr QLatin1String kServerFileReferences("serverFileReferences");
inline constexpr QLatin1String kSettings("settings");
// The program version that wrote the file; written by the designer, never read.
inline constexpr QLatin1String kDesignerVersion("designerVersion");

// "mainforms": the fixed form files, written for readers of the file; only the custom
// dead screen is read back.
inline constexpr QLatin1String kProviders("providers");
inline constexpr QLatin1String kProviderParameters("provider_parameters");
inline constexpr QLatin1String kPayment("payment");
inline constexpr QLatin1String kMessage("message");
inline constexpr QLatin1String kChangeProvider("change_provider");
inline constexpr QLatin1String kChecks("checks");
inline constexpr QLatin1String kPayPack("payPack");
inline constexpr QLatin1String kPayPackItem("payPackItem");
inline constexpr QLatin1String kInputSumm("inputSumm");
inline constexpr QLatin1String kCustomDeadScreen("customDeadScreen");

// "settings".
inline constexpr QLatin1String kLastLocale("lastLocale");
inline constexpr QLatin1String kActiveTranslationLocales("activeTranslationLocales");
inline constexpr QLatin1String kBindedFormProfileId("bindedFormProfileId");
inline constexpr QLatin1String kBindedFormProfileRealId("bindedFormProfileRealId");
inline constexpr QLatin1String kCustomRootScreen("customRootScreen");
inline constexpr QLatin1String kCustomGroupScreens("customGroupScreens");
inline constexpr QLatin1String kCustomSubprofileScreens("customSubprofileScreens");

// The separator of the active translation locales in their one text.
inline constexpr QLatin1String kLocaleSeparator("@@@");

// The media folders of a project, beside its forms.
inline constexpr QLatin1String kGifFolder("gif");
inline constexpr QLatin1String kSwfFolder("swf");
inline constexpr QLatin1String kOtherFolder("other");

// The members of an editable screen of a payment plug-in (IPayByProvider::editableScreens).
inline constexpr QLatin1String kPluginScreenDescription("description");
inline constexpr QLatin1String kPluginScreenFileName("fileName");
inline constexpr QLatin1String kPluginScreenJson("json");

}  // namespace ProjectFileKeys

PELMARK_END_NAMESPACE
