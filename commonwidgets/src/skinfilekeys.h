#pragma once

// The file names of a skin folder and the JSON keys of its files ("styles", the
// old-format "style", "textureInfo" and "animationReferences"), named once for every
// reader, writer and editor of them.

#include "pelmarknamespace.h"

#include <QLatin1String>

PELMARK_BEGIN_NAMESPACE

namespace SkinFileKeys {

// Files and folders of a skin folder.
inline constexpr QLatin1String kStylesFile("styles");
inline constexpr QLatin1String kOldStyleFile("style");
inline constexpr QLatin1String kGradientsFile("gradients");
inline constexpr QLatin1String kTextureInfoFile("textureInfo");
inline constexpr QLatin1String kAnimationReferencesFile("animationReferences");
inline constexpr QLatin1String kImagesFolder("images");
inline constexpr QLatin1String kTextureFolder("texture");

// "styles": the four style maps.
inline constexpr QLatin1String kMainStyles("mainStyles");
inline constexpr QLatin1String kSubStyles("subStyles");
inline constexpr QLatin1String kCustomStyles("customStyles");
inline constexpr QLatin1String kWidgetCustomStyles("widgetCustomStyles");

// One style record.
inline constexpr QLatin1String kObjectClassName("objectClassName");
inline constexpr QLatin1String kBgColor("bgcolor");
inline constexpr QLatin1String kBgImage("bgimage");
inline constexpr QLatin1String kBgStretch("bgstratch");
inline constexpr QLatin1String kBgRepeat("bgrepeat");
inline constexpr QLatin1String kBgAlignment("bgalignment");
inline constexpr QLatin1String kColor("color");
inline constexpr QLatin1String kBorder("border");
inline constexpr QLatin1String kBorderWidth("width");
inline constexpr QLatin1String kBorderStyle("style");
inline constexpr QLatin1String kBorderRadius("radius");
inline constexpr QLatin1String kBorderColor("color");
inline constexpr QLatin1String kFont("font");
inline constexpr QLatin1String kFavoritesStyle("favoritesStyle");
inline constexpr QLatin1String kNextButtonImage("nextButtonImage");
inline constexpr QLatin1String kPrevButtonImage("prevButtonImage");
inline constexpr QLatin1String kSubstyles("substyles");

// "textureInfo": texture files and their parts.
inline constexpr QLatin1String kTextureFiles("files");
inline constexpr QLatin1String kTextureFileName("fileName");
inline constexpr QLatin1String kTextureParts("parts");
inline constexpr QLatin1String kPartName("name");
inline constexpr QLatin1String kPartFile("file");
inline constexpr QLatin1String kPartX("x");
inline constexpr QLatin1String kPartY("y");
inline constexpr QLatin1String kPartW("w");
inline constexpr QLatin1String kPartH("h");

// "animationReferences": widget key to its animation bindings.
inline constexpr QLatin1String kWidgetAnimations("wgtAnimations");
inline constexpr QLatin1String kAnimationId("animationId");
inline constexpr QLatin1String kAnimationType("animationType");

}  // namespace SkinFileKeys

PELMARK_END_NAMESPACE
