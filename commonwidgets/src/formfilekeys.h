/*
 * Gives readers and writers of form files one shared spelling for each key. The groups follow the
 * nesting of the JSON: top level, widget record, then the position and the widget object inside a
 * record. The constants are inline, so the header can be included in many source files without a
 * definition elsewhere. The strings are the file format itself: since an absent key is skipped, a
 * changed spelling would make existing files lose that setting without an error.
 */
#pragma once

// The keys of a form file (*.pmf): one JSON object with the grid size, the view it
// implements, the form's own properties and the list of its widget records. Readers apply
// a key only when it is present; writers always write every key they know.

#include "pelmarknamespace.h"

#include <QLatin1String>

PELMARK_BEGIN_NAMESPACE

namespace FormFileKeys {

// Top level.
inline constexpr QLatin1String kGridCols("gridCols");
inline constexpr QLatin1String kGridRows("gridRows");
// Holds the form's own properties, such as kKeyLanguages; the properties of a widget are in its
// record instead.
inline constexpr QLatin1String kProperties("properties");
inline constexpr QLatin1String kViewId("viewId");
inline constexpr QLatin1String kSubclassId("subclassId");
// The list of widget records, each built from the keys kPosition, kRequired and kWgt.
inline constexpr QLatin1String kWidgets("widgets");

// The form property that lists the languages of a custom full keyboard ("ru,en").
inline constexpr QLatin1String kKeyLanguages("keyLanguages");

// A widget record.
inline constexpr QLatin1String kPosition("position");
inline constexpr QLatin1String kRequired("required");
// The widget object with the class name, the object name and the keys of that class, so a class
// name is reached by "widgets", a record, "wgt", "className".
inline constexpr QLatin1String kWgt("wgt");

// Its position.
inline constexpr QLatin1String kX("x");
inline constexpr QLatin1String kY("y");
inline constexpr QLatin1String kX1("x1");
inline constexpr QLatin1String kY1("y1");
inline constexpr QLatin1String kZ("z");

// Its widget object.
inline constexpr QLatin1String kClassName("className");
inline constexpr QLatin1String kObjectName("objectName");

// Keys shared by several classes.
inline constexpr QLatin1String kLocaleText("localeText");
// A shared key has one spelling for each class that uses it, so changing it touches all of them.
inline constexpr QLatin1String kShowText("showText");
inline constexpr QLatin1String kAutoSizeText("autoSizeText");
inline constexpr QLatin1String kAlignment("alignment");

// Keys of single classes.
inline constexpr QLatin1String kFile("file");
inline constexpr QLatin1String kUid("uid");
// Not the same key as "localeText" or "sendText".
inline constexpr QLatin1String kText("text");
inline constexpr QLatin1String kSendText("sendText");
inline constexpr QLatin1String kKeyCode("keyCode");
// This key and the six signal image keys after it match the image properties of
// ConnectionStatusWidget. The values are file names in the skin's images folder, and the widget
// falls back to a built-in picture when a name leads to no file.
inline constexpr QLatin1String kNoConnectionImage("noConnectionImage");
inline constexpr QLatin1String kYellowSignalImage("yellowSignalImage");
inline constexpr QLatin1String kYellowBadSignalImage("yellowBadSignalImage");
inline constexpr QLatin1String kYellowMedSignalImage("yellowMedSignalImage");
inline constexpr QLatin1String kGreenSignalImage("greenSignalImage");
inline constexpr QLatin1String kGreenBadSignalImage("greenBadSignalImage");
inline constexpr QLatin1String kGreenMedSignalImage("greenMedSignalImage");
inline constexpr QLatin1String kKeepImageProportions("keepImageProportions");
// The three messages also belong to ConnectionStatusWidget, which shows a changed one from the
// next state on.
inline constexpr QLatin1String kConnectionMessage("connectionMessage");
inline constexpr QLatin1String kBadSignalMessage("badSignalMessage");
inline constexpr QLatin1String kNoConnectionMessage("noConnectionMessage");
inline constexpr QLatin1String kTextFileName("textFileName");
inline constexpr QLatin1String kHeaderText("headerText");
inline constexpr QLatin1String kHtmlContent("htmlContent");
// A key of a widget, unlike "keyLanguages", which is a property of the form.
inline constexpr QLatin1String kKeyLanguageMap("keyLanguageMap");
inline constexpr QLatin1String kWidgetIndex("widgetIndex");
// Stands beside "file" and "textFileName"; the three are separate keys and cannot replace each
// other.
inline constexpr QLatin1String kFileName("fileName");
inline constexpr QLatin1String kKeyboardIndex("keyboardIndex");
inline constexpr QLatin1String kProviderId("providerId");
inline constexpr QLatin1String kAutoClick("autoClick");
inline constexpr QLatin1String kHtml("html");
inline constexpr QLatin1String kResetTimeout("resetTimeout");
inline constexpr QLatin1String kBgcolor("bgcolor");
inline constexpr QLatin1String kSubProfileId("subProfileId");
inline constexpr QLatin1String kSearchType("searchType");
inline constexpr QLatin1String kMargins("margins");
inline constexpr QLatin1String kProviderParameter("providerParameter");
inline constexpr QLatin1String kCaptionWidth("captionWidth");
inline constexpr QLatin1String kValueWidth("valueWidth");
// The double m in "Summ" is part of the key, here and in the other keys that have it.
inline constexpr QLatin1String kHideIfZeroInputSumm("hideIfZeroInputSumm");
inline constexpr QLatin1String kHideIfZeroPayboxCount("hideIfZeroPayboxCount");
inline constexpr QLatin1String kHideIfNullMinSumm("hideIfNullMinSumm");
inline constexpr QLatin1String kFormProfileRef("formProfileRef");
inline constexpr QLatin1String kScreenRef("screenRef");
// Groups the show conditions of a popup, whose keys start at kIfOdd.
inline constexpr QLatin1String kShowSettings("showSettings");
// A different key from "widgetIndex", despite the similar name.
inline constexpr QLatin1String kWgtIndex("wgtIndex");
inline constexpr QLatin1String kLocale("locale");
inline constexpr QLatin1String kKind("kind");
inline constexpr QLatin1String kRowCount("rowCount");
inline constexpr QLatin1String kColCount("colCount");
inline constexpr QLatin1String kRelevanceFillItems("relevanceFillItems");
inline constexpr QLatin1String kPadding("padding");
inline constexpr QLatin1String kPaddingContent("paddingContent");
// Separate from "rowCount" and "colCount" above.
inline constexpr QLatin1String kRowOnPage("rowOnPage");
inline constexpr QLatin1String kButtonsPercentSize("buttonsPercentSize");

// The show conditions of a popup ("showSettings").
inline constexpr QLatin1String kIfOdd("ifOdd");
inline constexpr QLatin1String kIfInputSumm("ifInputSumm");
inline constexpr QLatin1String kIfPayboxPays("ifPayboxPays");
inline constexpr QLatin1String kHideOn("hideOn");

}  // namespace FormFileKeys

PELMARK_END_NAMESPACE
