#pragma once

// The key of every property row of the property panel: the row builders and the appliers
// of an edit use these names, so that a row and the code that applies its edits cannot
// disagree on a spelling.

#include <QLatin1String>

namespace RowKey {

// The rows every widget has: the name, the grid rectangle, the text fit and the style.
constexpr QLatin1String objectName("objectName");
constexpr QLatin1String formItemX("formItemX");
constexpr QLatin1String formItemY("formItemY");
constexpr QLatin1String formItemW("formItemW");
constexpr QLatin1String formItemH("formItemH");
constexpr QLatin1String autoSizeText("autoSizeText");
constexpr QLatin1String style("wgt-style");

// Text widgets and buttons.
constexpr QLatin1String text("text");
constexpr QLatin1String showText("showText");
constexpr QLatin1String alignment("alignment");
constexpr QLatin1String caption("caption");
constexpr QLatin1String captionWidth("captionWidth");
constexpr QLatin1String valueWidth("valueWidth");
constexpr QLatin1String providerParameter("providerParameter");
constexpr QLatin1String autoClick("autoClick");
constexpr QLatin1String subProfileId("subProfileId");
constexpr QLatin1String searchType("searchType");
constexpr QLatin1String localeName("localeName");
constexpr QLatin1String headerText("headerText");
constexpr QLatin1String htmlContent("htmlContent");
constexpr QLatin1String textFileName("textFileName");
constexpr QLatin1String iniText("iniText");

// Tables, lists, media widgets and containers.
constexpr QLatin1String rowCount("rowCount");
constexpr QLatin1String colCount("colCount");
constexpr QLatin1String keepImageProportions("keepImageProportions");
constexpr QLatin1String tableIndex("tableIndex");
constexpr QLatin1String padding("padding");
constexpr QLatin1String paddingContent("paddingContent");
constexpr QLatin1String rowOnPage("rowOnPage");
constexpr QLatin1String buttonsPercentSize("buttonsPercentSize");
constexpr QLatin1String margins("margins");
constexpr QLatin1String noConnectionMessage("noConnectionMessage");
constexpr QLatin1String badSignalMessage("badSignalMessage");
constexpr QLatin1String connectionMessage("connectionMessage");
constexpr QLatin1String swfFile("swffile");
constexpr QLatin1String html("html");
constexpr QLatin1String bgColor("bgcolor");
constexpr QLatin1String reset("reset");
constexpr QLatin1String gifFile("giffile");
constexpr QLatin1String soundFile("soundfile");
constexpr QLatin1String providerId("providerId");
constexpr QLatin1String screenRef("screenRef");
constexpr QLatin1String payPackView("payPackView");
constexpr QLatin1String formProfile("formProfile");
constexpr QLatin1String showSettings("showSettings");

// Keyboard keys; a full keyboard key's texts are keyed "prefix_language_case" with the
// prefixes keyLanguage (the shown text) and sendKey (the sent text).
constexpr QLatin1String keyIndex("keyIndex");
constexpr QLatin1String sendText("sendText");
constexpr QLatin1String keyLanguage("keyLanguage");
constexpr QLatin1String sendKey("sendKey");

// The seven signal state images of the connection status widget: the built-in image of
// each state is also the key of its row.
constexpr QLatin1String statusNoConnection(":/swf/resources/img/signal_none_red.png");
constexpr QLatin1String statusFull(":/swf/resources/img/signal_green.png");
constexpr QLatin1String statusMedium(":/swf/resources/img/signal_med_green.png");
constexpr QLatin1String statusBad(":/swf/resources/img/signal_bad_green.png");
constexpr QLatin1String statusServerNone(":/swf/resources/img/signal_yellow.png");
constexpr QLatin1String statusServerNoneMedium(":/swf/resources/img/signal_med_yellow.png");
constexpr QLatin1String statusServerNoneBad(":/swf/resources/img/signal_bad_yellow.png");

}  // namespace RowKey
