/*
 * Supplies the fixed names around the forms: translated screen names and descriptions of widgets,
 * names of key codes, file and directory names, and default places of widgets. The constructor
 * translates two constant tables into maps, and description() consults the widget map after trying
 * names that are built from a class word. Default places and file names need no map, so they are
 * the same for an object that was constructed empty. The object name links the tables, which means
 * that a widget present in both must be spelled alike in both.
 */
#include "widgetnames.h"

#include "namenumbers.h"

PELMARK_BEGIN_NAMESPACE

namespace {

// One row of the registry. The pointers refer to string literals, and QT_TRANSLATE_NOOP only marks
// these texts for the translation tools without translating them; the constructor passes them
// through tr(). That is what lets the table be a plain constant that exists before any translator
// is installed.
struct StandardName
{
    // Compared character by character, case included, so unusual spellings such as
    // "payPackCountLAbel" or the mix of "payPack" and "paypack" are part of the key. A widget
    // whose name differs in one letter is not found here.
    const char* objectName;
    // Repeated in each row of a group, and it has to stay identical there, or the rows would
    // report different screens. The source text is also what tr() looks up, so changing a spelling
    // such as "No scrren" detaches the text from translations made for the old one.
    const char* screen;
    // Used as it stands after translation, with nothing filled in: the "%1" in the text of
    // "onlineCheckViewTimeoutLabel" and words such as "pay.count" reach the caller of
    // description() unchanged.
    const char* description;
};

// The standard widgets, grouped by screen.
const StandardName kStandardNames[] = {
    // No scrren
    {"commonCustomLabel", QT_TRANSLATE_NOOP("WidgetNames", "No scrren"),
     QT_TRANSLATE_NOOP("WidgetNames", "Text")},
    {"commonLanguageButton", QT_TRANSLATE_NOOP("WidgetNames", "No scrren"),
     QT_TRANSLATE_NOOP("WidgetNames", "Language select button")},
    {"commonCustomGif", QT_TRANSLATE_NOOP("WidgetNames", "No scrren"),
     QT_TRANSLATE_NOOP("WidgetNames", "Gif animation")},
    {"commonCustomSwf", QT_TRANSLATE_NOOP("WidgetNames", "No scrren"),
     QT_TRANSLATE_NOOP("WidgetNames", "Swf movie")},
    // Custom dead screen
    {"customDeadScreenViewSystemMessageLabel", QT_TRANSLATE_NOOP("WidgetNames", "Custom dead screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Text - system message")},
    // Information screen
    {"informationViewHeaderLabel", QT_TRANSLATE_NOOP("WidgetNames", "Information screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Text - header")},
    {"informationViewPartHeaderLabel", QT_TRANSLATE_NOOP("WidgetNames", "Information screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Text - part header")},
    {"informationViewCloseButton", QT_TRANSLATE_NOOP("WidgetNames", "Information screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button - back")},
    {"informationViewTextBrowser", QT_TRANSLATE_NOOP("WidgetNames", "Information screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Content text browser")},
    {"informationViewTabButton", QT_TRANSLATE_NOOP("WidgetNames", "Information screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Information tab button")},
    {"informationViewButtonPaySearch", QT_TRANSLATE_NOOP("WidgetNames", "Information screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button - pay search")},
    // Online check screen
    {"onlineCheckViewResultLabel", QT_TRANSLATE_NOOP("WidgetNames", "Online check screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Text - check result")},
    {"onlineCheckViewHeaderLabel", QT_TRANSLATE_NOOP("WidgetNames", "Online check screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Text - header label")},
    {"onlineCheckViewTimeoutLabel", QT_TRANSLATE_NOOP("WidgetNames", "Online check screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Text - check finish after %1")},
    {"onlineCheckViewNextButton", QT_TRANSLATE_NOOP("WidgetNames", "Online check screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button - next")},
    // First scrren
    {"firstScreenRefButton", QT_TRANSLATE_NOOP("WidgetNames", "First scrren"),
     QT_TRANSLATE_NOOP("WidgetNames", "Link button")},
    {"firstScreenPayPackButton", QT_TRANSLATE_NOOP("WidgetNames", "First scrren"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button paybox")},
    // Pay pack screen
    {"payPackTable", QT_TRANSLATE_NOOP("WidgetNames", "Pay pack screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Paybox item list")},
    {"payPackCountLAbel", QT_TRANSLATE_NOOP("WidgetNames", "Pay pack screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Text - pays count")},
    {"paypackHeaderIniLabel", QT_TRANSLATE_NOOP("WidgetNames", "Pay pack screen"),
     QT_TRANSLATE_NOOP(
         "WidgetNames",
         "Pays count pay.count, total summ paybox.inputsumm, total comission paybox.commission")},
    {"paypackInputSummIniLabel", QT_TRANSLATE_NOOP("WidgetNames", "Pay pack screen"),
     QT_TRANSLATE_NOOP("WidgetNames",
                       "Common pays summ - paybox.inputsumm, v t.ch. comission - paybox.commission")},
    {"payPackCloseButton", QT_TRANSLATE_NOOP("WidgetNames", "Pay pack screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button - close")},
    {"payPackInputCacheButton", QT_TRANSLATE_NOOP("WidgetNames", "Pay pack screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button - pay all")},
    {"payPayButton", QT_TRANSLATE_NOOP("WidgetNames", "Pay pack screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button - send paybox")},
    {"payPackComissionInfoButton", QT_TRANSLATE_NOOP("WidgetNames", "Pay pack screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button - comission info")},
    {"payPayUpButton", QT_TRANSLATE_NOOP("WidgetNames", "Pay pack screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button - up")},
    {"payPayDownButton", QT_TRANSLATE_NOOP("WidgetNames", "Pay pack screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button - down")},
    {"payPayRemoveAllButton", QT_TRANSLATE_NOOP("WidgetNames", "Pay pack screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button - cancel all")},
    {"payPayRemoveSingleButton", QT_TRANSLATE_NOOP("WidgetNames", "Pay pack screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button - remove one")},
    {"payPayChangeButton", QT_TRANSLATE_NOOP("WidgetNames", "Pay pack screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button - change")},
    {"payPayAddButton", QT_TRANSLATE_NOOP("WidgetNames", "Pay pack screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button - add")},
    {"payPayDetailsButton", QT_TRANSLATE_NOOP("WidgetNames", "Pay pack screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button - details")},
    {"payPayUseCachButton", QT_TRANSLATE_NOOP("WidgetNames", "Pay pack screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button - use cach")},
    // Pay pack item screen
    {"payPackItemBox", QT_TRANSLATE_NOOP("WidgetNames", "Pay pack item screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Container")},
    {"payPackItemSelectBox", QT_TRANSLATE_NOOP("WidgetNames", "Pay pack item screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Container for active element")},
    {"paypackItemProviderNameLabel", QT_TRANSLATE_NOOP("WidgetNames", "Pay pack item screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Text - provider name")},
    {"paypackItemAccountLabel", QT_TRANSLATE_NOOP("WidgetNames", "Pay pack item screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Text - account")},
    {"paypackItemSummLabel", QT_TRANSLATE_NOOP("WidgetNames", "Pay pack item screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Text - summ")},
    {"paypackItemComissionLabel", QT_TRANSLATE_NOOP("WidgetNames", "Pay pack item screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Text - comission")},
    {"paypackItemSummWithoutComissionLabel", QT_TRANSLATE_NOOP("WidgetNames", "Pay pack item screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Text - summ without comission")},
    {"paypackItemNumberSummLine", QT_TRANSLATE_NOOP("WidgetNames", "Pay pack item screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Container 'account'")},
    {"paypackItemPaySummLine", QT_TRANSLATE_NOOP("WidgetNames", "Pay pack item screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Container 'summ to pay'")},
    {"paypackItemCommissionSummLine", QT_TRANSLATE_NOOP("WidgetNames", "Pay pack item screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Container 'comission'")},
    {"paypackItemInputSummLine", QT_TRANSLATE_NOOP("WidgetNames", "Pay pack item screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Container 'input summ'")},
    {"paypackItemUseCacheButton", QT_TRANSLATE_NOOP("WidgetNames", "Pay pack item screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button - use odd")},
    {"paypackItemEditButton", QT_TRANSLATE_NOOP("WidgetNames", "Pay pack item screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button - edit")},
    {"paypackItemDeleteButton", QT_TRANSLATE_NOOP("WidgetNames", "Pay pack item screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button - remove")},
    {"paypackItemProviderImageButton", QT_TRANSLATE_NOOP("WidgetNames", "Pay pack item screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Provider image")},
    // Input pay summ screen
    {"inputSummBox", QT_TRANSLATE_NOOP("WidgetNames", "Input pay summ screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Container")},
    {"inputSummProviderImage", QT_TRANSLATE_NOOP("WidgetNames", "Input pay summ screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Provider image")},
    {"inputSummAdd50", QT_TRANSLATE_NOOP("WidgetNames", "Input pay summ screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button 50")},
    {"inputSummAdd100", QT_TRANSLATE_NOOP("WidgetNames", "Input pay summ screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button 100")},
    {"inputSummAdd500", QT_TRANSLATE_NOOP("WidgetNames", "Input pay summ screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button 500")},
    {"inputSummAdd1000", QT_TRANSLATE_NOOP("WidgetNames", "Input pay summ screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button 1000")},
    {"inputSummHeaderLabel1", QT_TRANSLATE_NOOP("WidgetNames", "Input pay summ screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Text - header 1")},
    {"inputSummHeaderLabel2", QT_TRANSLATE_NOOP("WidgetNames", "Input pay summ screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Text - header 2")},
    {"inputSummCommissionLabel", QT_TRANSLATE_NOOP("WidgetNames", "Input pay summ screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Text - comission")},
    {"inputSummButtonCancel", QT_TRANSLATE_NOOP("WidgetNames", "Input pay summ screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button - cancel")},
    {"inputSummButtonOk", QT_TRANSLATE_NOOP("WidgetNames", "Input pay summ screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button - OK")},
    {"inputSummDgtKeyboard", QT_TRANSLATE_NOOP("WidgetNames", "Input pay summ screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Digital keyboard")},
    {"inputSummLineEdit", QT_TRANSLATE_NOOP("WidgetNames", "Input pay summ screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Input main summ field(RUB)")},
    {"inputExtSummLineEdit", QT_TRANSLATE_NOOP("WidgetNames", "Input pay summ screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Input ext summ field(KOP)")},
    // Provider select screen
    {"providersViewBorderBox", QT_TRANSLATE_NOOP("WidgetNames", "Provider select screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Container")},
    {"btnProvidersWidgetPrev", QT_TRANSLATE_NOOP("WidgetNames", "Provider select screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button - back")},
    {"btnProvidersWidgetPagePrev", QT_TRANSLATE_NOOP("WidgetNames", "Provider select screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button - page previous")},
    {"btnProvidersWidgetNext", QT_TRANSLATE_NOOP("WidgetNames", "Provider select screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button - Next")},
    {"btnProvidersWidgetMainPage", QT_TRANSLATE_NOOP("WidgetNames", "Provider select screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button - main page")},
    {"btnProvidersWidgetPayPack", QT_TRANSLATE_NOOP("WidgetNames", "Provider select screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button - paybox")},
    {"btnProvidersWidgetSearch", QT_TRANSLATE_NOOP("WidgetNames", "Provider select screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button - search")},
    {"btnProvidersWidgetPaySearch", QT_TRANSLATE_NOOP("WidgetNames", "Provider select screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button - pay search")},
    {"btnProvidersWidgetInformation", QT_TRANSLATE_NOOP("WidgetNames", "Provider select screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button - information")},
    {"providerWidget", QT_TRANSLATE_NOOP("WidgetNames", "Provider select screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Providers table")},
    {"favoritesProviderWidget", QT_TRANSLATE_NOOP("WidgetNames", "Provider select screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Favorite providers table")},
    // Provider quick search controller
    {"dkbProviderQuickSearch", QT_TRANSLATE_NOOP("WidgetNames", "Provider quick search controller"),
     QT_TRANSLATE_NOOP("WidgetNames", "Digital keyboard")},
    {"leProviderQuickSearch", QT_TRANSLATE_NOOP("WidgetNames", "Provider quick search controller"),
     QT_TRANSLATE_NOOP("WidgetNames", "Input field")},
    {"providerQuickSearchViewResultTable",
     QT_TRANSLATE_NOOP("WidgetNames", "Provider quick search controller"),
     QT_TRANSLATE_NOOP("WidgetNames", "Providers result table")},
    {"providerQuickSearchViewButtonNext",
     QT_TRANSLATE_NOOP("WidgetNames", "Provider quick search controller"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button - next")},
    {"providerQuickSearchViewButtonPrev",
     QT_TRANSLATE_NOOP("WidgetNames", "Provider quick search controller"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button - prev")},
    {"providerQuickSearchViewButtonClose",
     QT_TRANSLATE_NOOP("WidgetNames", "Provider quick search controller"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button - new search")},
    {"providerQuickSearchViewHeaderLabel",
     QT_TRANSLATE_NOOP("WidgetNames", "Provider quick search controller"),
     QT_TRANSLATE_NOOP("WidgetNames", "Text - input number")},
    {"providerQuickSearchViewNotfoundLabel",
     QT_TRANSLATE_NOOP("WidgetNames", "Provider quick search controller"),
     QT_TRANSLATE_NOOP("WidgetNames", "Text - provider not found")},
    // Provider search screen
    {"btnProvidersSearchWidgetButtonClose", QT_TRANSLATE_NOOP("WidgetNames", "Provider search screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button - back")},
    {"btnProvidersSearchWidgetButtonNext", QT_TRANSLATE_NOOP("WidgetNames", "Provider search screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button - next")},
    {"btnProvidersSearchWidgetButtonPrev", QT_TRANSLATE_NOOP("WidgetNames", "Provider search screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button - prev")},
    {"providersSearchViewKeyboard", QT_TRANSLATE_NOOP("WidgetNames", "Provider search screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Full keyboard")},
    {"providersSearchViewLineEdit", QT_TRANSLATE_NOOP("WidgetNames", "Provider search screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Input field")},
    {"providersSearchViewResultTable", QT_TRANSLATE_NOOP("WidgetNames", "Provider search screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Providers result table")},
    {"providersSearchViewNotFoundLabel", QT_TRANSLATE_NOOP("WidgetNames", "Provider search screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Provider not found")},
    {"providersSearchViewHeaderLabel", QT_TRANSLATE_NOOP("WidgetNames", "Provider search screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Header label")},
    // Search by barcode
    {"providersSearchViewBarcodeLabel", QT_TRANSLATE_NOOP("WidgetNames", "Search by barcode"),
     QT_TRANSLATE_NOOP("WidgetNames", "Barcode search label")},
    // Pay search screen
    {"paySearchViewCloseButton", QT_TRANSLATE_NOOP("WidgetNames", "Pay search screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button - close")},
    {"paySearchViewSearchButton", QT_TRANSLATE_NOOP("WidgetNames", "Pay search screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button - search")},
    {"paySearchViewDigitalKeyboard", QT_TRANSLATE_NOOP("WidgetNames", "Pay search screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Digital keyboard")},
    {"paySearchViewFullKeyboard", QT_TRANSLATE_NOOP("WidgetNames", "Pay search screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Full keyboard")},
    {"paySearchViewResultList", QT_TRANSLATE_NOOP("WidgetNames", "Pay search screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Search result list")},
    {"paySearchViewDtStart", QT_TRANSLATE_NOOP("WidgetNames", "Pay search screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Dt start field")},
    {"paySearchViewDtFinish", QT_TRANSLATE_NOOP("WidgetNames", "Pay search screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Dt finish field")},
    {"paySearchViewCodeLineEdit", QT_TRANSLATE_NOOP("WidgetNames", "Pay search screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Account input")},
    {"paySearchViewCheckNumberEdit", QT_TRANSLATE_NOOP("WidgetNames", "Pay search screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Check number input")},
    {"paySearchViewSummEdit", QT_TRANSLATE_NOOP("WidgetNames", "Pay search screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Summ input")},
    {"paySearchViewLabelHeader", QT_TRANSLATE_NOOP("WidgetNames", "Pay search screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Pay search")},
    {"paySearchViewLabelDtFrom", QT_TRANSLATE_NOOP("WidgetNames", "Pay search screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Perid from")},
    {"paySearchViewLabelDtTo", QT_TRANSLATE_NOOP("WidgetNames", "Pay search screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Perid to")},
    {"paySearchViewLabelSumm", QT_TRANSLATE_NOOP("WidgetNames", "Pay search screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Summ")},
    {"paySearchViewLabelCode", QT_TRANSLATE_NOOP("WidgetNames", "Pay search screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Account")},
    {"paySearchViewLabelCheckNumber", QT_TRANSLATE_NOOP("WidgetNames", "Pay search screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Check number")},
    // Message screen
    {"messageBorderBox", QT_TRANSLATE_NOOP("WidgetNames", "Message screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Container")},
    {"btnMessagesBoxNo", QT_TRANSLATE_NOOP("WidgetNames", "Message screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button - cancel")},
    {"btnMessagesBoxYes", QT_TRANSLATE_NOOP("WidgetNames", "Message screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button - accept")},
    {"btnMessagesBoxOk", QT_TRANSLATE_NOOP("WidgetNames", "Message screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button - continue")},
    {"lblMessageBoxMessage", QT_TRANSLATE_NOOP("WidgetNames", "Message screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Message text")},
    {"lblMessageBoxTimer", QT_TRANSLATE_NOOP("WidgetNames", "Message screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Text - this window be closed after")},
    // Pay detail screen
    {"payDetailViewTextBrowser", QT_TRANSLATE_NOOP("WidgetNames", "Pay detail screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "List - detail")},
    {"payDetailViewCancelButton", QT_TRANSLATE_NOOP("WidgetNames", "Pay detail screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button - cancel")},
    {"payDetailViewEditButton", QT_TRANSLATE_NOOP("WidgetNames", "Pay detail screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button - edit")},
    {"payDetailViewToPackButton", QT_TRANSLATE_NOOP("WidgetNames", "Pay detail screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button - add to paybox")},
    {"payDetailViewPayButton", QT_TRANSLATE_NOOP("WidgetNames", "Pay detail screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button - pay")},
    {"payDetailViewHeaderLabel", QT_TRANSLATE_NOOP("WidgetNames", "Pay detail screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Text - pay detalisation")},
    // Provider parameter screen
    {"boxProviderParameter", QT_TRANSLATE_NOOP("WidgetNames", "Provider parameter screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Container")},
    {"btnProviderParametersBack", QT_TRANSLATE_NOOP("WidgetNames", "Provider parameter screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button - back")},
    {"btnProviderParametersNext", QT_TRANSLATE_NOOP("WidgetNames", "Provider parameter screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button - next parameter")},
    {"btnProviderParametersPrev", QT_TRANSLATE_NOOP("WidgetNames", "Provider parameter screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button - previous parameter")},
    {"btnProviderParametersMainPage", QT_TRANSLATE_NOOP("WidgetNames", "Provider parameter screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button - main page")},
    {"btnProviderParametersToPack", QT_TRANSLATE_NOOP("WidgetNames", "Provider parameter screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button - add to paybox")},
    {"btnProviderParametersPay", QT_TRANSLATE_NOOP("WidgetNames", "Provider parameter screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button - pay")},
    {"btnProviderParametersComissionInfo", QT_TRANSLATE_NOOP("WidgetNames", "Provider parameter screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button - comission info")},
    {"imageBtnProviderParameters", QT_TRANSLATE_NOOP("WidgetNames", "Provider parameter screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Provider image")},
    {"leProviderParameters", QT_TRANSLATE_NOOP("WidgetNames", "Provider parameter screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Input field")},
    {"listWidgetProviderParameters", QT_TRANSLATE_NOOP("WidgetNames", "Provider parameter screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Values list")},
    {"lblProviderParametersProvider", QT_TRANSLATE_NOOP("WidgetNames", "Provider parameter screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Text - provider name")},
    {"lblProviderParametersParameter", QT_TRANSLATE_NOOP("WidgetNames", "Provider parameter screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Text - provider parameter name")},
    {"dkbProviderParameters", QT_TRANSLATE_NOOP("WidgetNames", "Provider parameter screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Digital keyboard")},
    {"fkbProviderParameters", QT_TRANSLATE_NOOP("WidgetNames", "Provider parameter screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Full keyboard")},
    // Payment screen
    {"paymentBox", QT_TRANSLATE_NOOP("WidgetNames", "Payment screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Container 1")},
    {"paymentImageBox", QT_TRANSLATE_NOOP("WidgetNames", "Payment screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Container 2")},
    {"paymentImageButton", QT_TRANSLATE_NOOP("WidgetNames", "Payment screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Provider image")},
    {"paymentSummLineFisexSumm", QT_TRANSLATE_NOOP("WidgetNames", "Payment screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Container 'Fixed summ'")},
    {"paymentSummLineInputSumm", QT_TRANSLATE_NOOP("WidgetNames", "Payment screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Container 'Input summ'")},
    {"paymentSummLineComission", QT_TRANSLATE_NOOP("WidgetNames", "Payment screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Container 'Comission'")},
    {"paymentSummLineToPay", QT_TRANSLATE_NOOP("WidgetNames", "Payment screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Container 'Pay summ'")},
    {"paymentSummLineCache", QT_TRANSLATE_NOOP("WidgetNames", "Payment screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Container 'Odd money'")},
    {"lblPaymentCheckNumber", QT_TRANSLATE_NOOP("WidgetNames", "Payment screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Text - check number")},
    {"lbPaymentWidgetHeader", QT_TRANSLATE_NOOP("WidgetNames", "Payment screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Text - header")},
    {"lbPaymentStatus", QT_TRANSLATE_NOOP("WidgetNames", "Payment screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Text - acceptor status")},
    {"lbPaymentCode", QT_TRANSLATE_NOOP("WidgetNames", "Payment screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Text - account")},
    {"btnPaymentBack", QT_TRANSLATE_NOOP("WidgetNames", "Payment screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button - back")},
    {"btnPaymentScreenEdit", QT_TRANSLATE_NOOP("WidgetNames", "Payment screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button - edit")},
    {"btnPaymentShowPack", QT_TRANSLATE_NOOP("WidgetNames", "Payment screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button - show paybox")},
    {"btnTestPayment", QT_TRANSLATE_NOOP("WidgetNames", "Payment screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button - test payment + 10!!!")},
    {"btnPaymentChangeProvider", QT_TRANSLATE_NOOP("WidgetNames", "Payment screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button - change provider")},
    {"btnPaymentPay", QT_TRANSLATE_NOOP("WidgetNames", "Payment screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button - pay")},
    {"btnPaymentComissionInfo", QT_TRANSLATE_NOOP("WidgetNames", "Payment screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button - comission info")},
    // Payment paybox screen
    {"paymentPayboxBox", QT_TRANSLATE_NOOP("WidgetNames", "Payment paybox screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Container")},
    {"paymentPayboxHeaderIniLabel", QT_TRANSLATE_NOOP("WidgetNames", "Payment paybox screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Paybox pays count pay.count")},
    {"paymentPayboxSummLineFisexSumm", QT_TRANSLATE_NOOP("WidgetNames", "Payment paybox screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Container 'Fixed summ'")},
    {"paymentPayboxSummLineInputSumm", QT_TRANSLATE_NOOP("WidgetNames", "Payment paybox screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Container 'Input summ'")},
    {"paymentPayboxSummLineComission", QT_TRANSLATE_NOOP("WidgetNames", "Payment paybox screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Container 'Comission'")},
    {"paymentPayboxSummLineToPay", QT_TRANSLATE_NOOP("WidgetNames", "Payment paybox screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Container 'Pay summ'")},
    {"paymentPayboxSummLineCache", QT_TRANSLATE_NOOP("WidgetNames", "Payment paybox screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Container 'Odd money'")},
    {"lbPaymentPayboxStatus", QT_TRANSLATE_NOOP("WidgetNames", "Payment paybox screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Text - acceptor status")},
    {"btnPaymentPayboxBack", QT_TRANSLATE_NOOP("WidgetNames", "Payment paybox screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button - back")},
    {"btnPaymentPayboxShowPack", QT_TRANSLATE_NOOP("WidgetNames", "Payment paybox screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button - show paybox")},
    {"btnTestPaymentPaybox", QT_TRANSLATE_NOOP("WidgetNames", "Payment paybox screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button - test payment + 10!!!")},
    {"btnPaymentPayboxPay", QT_TRANSLATE_NOOP("WidgetNames", "Payment paybox screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button - pay")},
    {"paymentPayboxViewCancelPaysButton", QT_TRANSLATE_NOOP("WidgetNames", "Payment paybox screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button - cancel pays")},
    {"btnPaymentPayboxComissionInfo", QT_TRANSLATE_NOOP("WidgetNames", "Payment paybox screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button - comission info")},
    {"paymentPayboxViewList", QT_TRANSLATE_NOOP("WidgetNames", "Payment paybox screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Paybox payments list")},
    // Comission info screen
    {"comissionInfoViewHeaderLabel", QT_TRANSLATE_NOOP("WidgetNames", "Comission info screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Text - screen header")},
    {"comissionInfoViewCloseButton", QT_TRANSLATE_NOOP("WidgetNames", "Comission info screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button - close")},
    {"comissionInfoViewTextBrowser", QT_TRANSLATE_NOOP("WidgetNames", "Comission info screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Comission text browser")},
    // Defcodes screen
    {"changeProviderBox", QT_TRANSLATE_NOOP("WidgetNames", "Defcodes screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Container")},
    {"lblChangeProvider", QT_TRANSLATE_NOOP("WidgetNames", "Defcodes screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Header")},
    {"btnChangeProviderOk", QT_TRANSLATE_NOOP("WidgetNames", "Defcodes screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button - accept")},
    {"btnChangeProviderCancel", QT_TRANSLATE_NOOP("WidgetNames", "Defcodes screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button - cancel")},
    {"changeProviderSCrollableList", QT_TRANSLATE_NOOP("WidgetNames", "Defcodes screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Provider list")},
    // Check preview screen
    {"checksViewTextBrowser", QT_TRANSLATE_NOOP("WidgetNames", "Check preview screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Check text")},
    {"checksViewCloseButton", QT_TRANSLATE_NOOP("WidgetNames", "Check preview screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Button - close")},
    {"checksViewStatusLabel", QT_TRANSLATE_NOOP("WidgetNames", "Check preview screen"),
     QT_TRANSLATE_NOOP("WidgetNames", "Text - printer status")},
};

// One key code with its untranslated name. Like the widget names, the text is only marked here and
// is translated when the constructor fills the map.
struct KeyCodeName
{
    // Either a Qt::Key value or a code of the program's own. The own codes are 0 and negative
    // numbers, which cannot collide with Qt::Key because its values are positive.
    int code;
    const char* name;
};

const KeyCodeName kKeyCodeNames[] = {
    {0, QT_TRANSLATE_NOOP("WidgetNames", "No code")},
    {-1000, QT_TRANSLATE_NOOP("WidgetNames", "Key language change")},
    {-1001, QT_TRANSLATE_NOOP("WidgetNames", "Key shift change")},
    {Qt::Key_Backspace, QT_TRANSLATE_NOOP("WidgetNames", "Backspace")},
};

// One fixed place, found by object name in defaultPosition() and passed on field by field to
// WidgetPlacement::setPosition. Rows may share a place: "btnPaymentScreenEdit" and
// "btnPaymentShowPack" both have (12, 44, 22, 49), so a form that uses both has to move one of
// them.
struct DefaultPlace
{
    // A new key must not begin with an existing prefix key, nor be a prefix key that begins an
    // existing one. The search stops at the first match, so such a pair would make the result
    // depend on the order of the rows.
    const char* key;
    bool prefix;  // matches every name that begins with the key
    // The coordinates in the table run from 0 to 50 in both directions, whatever grid size the
    // caller mentions. In each row x is smaller than x1 and y is smaller than y1.
    int x;
    int y;
    // An end position, not a width; the same holds for y1. "btnProvidersWidgetNext" goes from 41
    // to 49 and so spans 8 units. Neighbours may share an edge: "paymentSummLineFisexSumm" ends at
    // y1 = 28, where "paymentSummLineInputSumm" begins.
    int x1;
    int y1;
    // Tells apart widgets that cover the same area: "listWidgetProviderParameters" and
    // "fkbProviderParameters" both have (0, 18, 50, 44), but 1.0 and 0.0 here. The quick search
    // rows also use negative values, down to -4.0.
    double z;
    // Handed on unchanged as the last argument of setPosition. A name that no row matches gets
    // false from the fallback place.
    bool required;
};

// Default places of the standard widgets, by screen. No name matches two keys. Three
// prefix keys compute their rows from the name (defaultPosition).
const DefaultPlace kDefaultPlaces[] = {
    // Providers screen
    {"btnProvidersWidgetPrev", false, 1, 44, 9, 49, 0.0, false},
    {"btnProvidersWidgetNext", false, 41, 44, 49, 49, 0.0, false},
    {"btnProvidersWidgetMainPage", false, 31, 44, 40, 49, 0.0, false},
    {"btnProvidersWidgetPayPack", false, 10, 44, 19, 49, 0.0, false},
    {"btnProvidersWidgetSearch", false, 20, 44, 30, 49, 0.0, false},
    // Provider input screen
    {"boxProviderParameter", false, 1, 8, 49, 18, 0.0, false},
    {"leProviderParameters", true, 15, 10, 48, 16, 0.0, false},
    {"listWidgetProviderParameters", false, 0, 18, 50, 44, 1.0, false},
    {"imageBtnProviderParameters", false, 2, 9, 14, 17, 0.0, true},
    {"lblProviderParametersProvider", false, 1, 0, 49, 5, 0.0, false},
    {"lblProviderParametersParameter", false, 0, 5, 50, 8, 0.0, false},
    {"btnProviderParametersBack", false, 1, 44, 8, 49, 0.0, true},
    {"btnProviderParametersMainPage", false, 9, 44, 18, 49, 0.0, true},
    {"btnProviderParametersPrev", false, 19, 44, 29, 49, 0.0, true},
    {"btnProviderParametersNext", false, 30, 44, 40, 49, 0.0, true},
    {"btnProviderParametersToPack", false, 30, 44, 39, 49, 0.0, true},
    {"btnProviderParametersPay", false, 40, 44, 49, 49, 0.0, true},
    {"dkbProviderParameters", false, 18, 19, 33, 43, 0.0, false},
    {"fkbProviderParameters", false, 0, 18, 50, 44, 0.0, false},
    // Digital keyboard
    {"DigitalKeyboardButton0", false, 20, 37, 31, 48, 0.0, false},
    {"DigitalKeyboardButton1", false, 8, 1, 19, 12, 0.0, false},
    {"DigitalKeyboardButton2", false, 20, 1, 31, 12, 0.0, false},
    {"DigitalKeyboardButton3", false, 32, 1, 43, 12, 0.0, false},
    {"DigitalKeyboardButton4", false, 8, 13, 19, 24, 0.0, false},
    {"DigitalKeyboardButton5", false, 20, 13, 31, 24, 0.0, false},
    {"DigitalKeyboardButton6", false, 32, 13, 43, 24, 0.0, false},
    {"DigitalKeyboardButton7", false, 8, 25, 19, 36, 0.0, false},
    {"DigitalKeyboardButton8", false, 20, 25, 31, 36, 0.0, false},
    {"DigitalKeyboardButton9", false, 32, 25, 43, 36, 0.0, false},
    {"DigitalKeyboardButton10", false, 8, 37, 19, 48, 0.0, false},
    {"DigitalKeyboardButton11", false, 32, 37, 43, 48, 0.0, false},
    // Input sum screen
    {"inputSummBox", false, 1, 1, 49, 11, 0.0, false},
    {"inputSummProviderImage", false, 2, 2, 14, 10, 0.0, false},
    {"inputSummAdd50", false, 1, 12, 12, 18, 0.0, false},
    {"inputSummAdd100", false, 13, 12, 24, 18, 0.0, false},
    {"inputSummAdd500", false, 26, 12, 37, 18, 0.0, false},
    {"inputSummAdd1000", false, 38, 12, 49, 18, 0.0, false},
    {"inputSummHeaderLabel1", false, 15, 3, 48, 9, 0.0, false},
    {"inputSummHeaderLabel2", false, 1, 19, 50, 22, 0.0, false},
    {"inputSummCommissionLabel", false, 1, 34, 22, 39, 0.0, true},
    {"inputSummButtonCancel", false, 1, 42, 10, 49, 0.0, true},
    {"inputSummButtonOk", false, 40, 42, 49, 49, 0.0, true},
    {"inputSummDgtKeyboard", false, 24, 23, 39, 48, 0.0, false},
    {"inputSummLineEdit", false, 1, 27, 13, 33, 0.0, true},
    {"inputExtSummLineEdit", false, 14, 27, 23, 33, 0.0, false},
    // Payment screen
    {"paymentBox", false, 1, 8, 49, 18, 0.0, false},
    {"paymentImageButton", false, 2, 9, 12, 17, 0.0, true},
    {"paymentSummLineFisexSumm", false, 1, 25, 49, 28, 0.0, true},
    {"paymentSummLineInputSumm", false, 1, 28, 49, 31, 0.0, true},
    {"paymentSummLineComission", false, 1, 31, 49, 34, 0.0, true},
    {"paymentSummLineToPay", false, 1, 34, 49, 37, 0.0, true},
    {"paymentSummLineCache", false, 1, 37, 49, 40, 0.0, true},
    {"lbPaymentWidgetHeader", false, 1, 1, 49, 6, 0.0, true},
    {"lbPaymentStatus", false, 1, 20, 49, 23, 0.0, true},
    {"lbPaymentCode", false, 13, 9, 47, 17, 0.0, true},
    {"btnPaymentBack", false, 1, 44, 11, 49, 0.0, true},
    {"btnPaymentScreenEdit", false, 12, 44, 22, 49, 0.0, false},
    {"btnPaymentPay", false, 39, 44, 49, 49, 0.0, true},
    {"btnPaymentShowPack", false, 12, 44, 22, 49, 0.0, false},
    {"btnTestPayment", false, 28, 44, 38, 49, 0.0, false},
    // Payment paybox screen
    {"paymentPayboxSummLineFisexSumm", false, 2, 4, 48, 7, 0.0, true},
    {"paymentPayboxSummLineInputSumm", false, 2, 7, 48, 10, 0.0, true},
    {"paymentPayboxSummLineComission", false, 2, 10, 48, 13, 0.0, true},
    {"paymentPayboxSummLineToPay", false, 2, 13, 48, 16, 0.0, true},
    {"paymentPayboxSummLineCache", false, 2, 16, 48, 19, 0.0, true},
    {"lbPaymentPayboxStatus", false, 1, 19, 49, 22, 0.0, true},
    {"btnPaymentPayboxBack", false, 1, 44, 11, 49, 0.0, true},
    {"btnPaymentPayboxPay", false, 39, 44, 49, 49, 0.0, true},
    {"btnPaymentPayboxShowPack", false, 12, 44, 22, 49, 0.0, false},
    {"btnTestPaymentPaybox", false, 28, 44, 38, 49, 0.0, false},
    {"paymentPayboxViewList", false, 1, 22, 49, 43, 0.0, true},
    // Payment detail screen
    {"payDetailViewTextBrowser", true, 5, 11, 45, 39, 0.0, true},
    {"payDetailViewCancelButton", true, 1, 44, 10, 49, 0.0, true},
    {"payDetailViewEditButton", true, 11, 44, 20, 49, 0.0, false},
    {"payDetailViewToPackButton", true, 30, 44, 39, 49, 0.0, false},
    {"payDetailViewPayButton", true, 40, 44, 49, 49, 0.0, true},
    {"payDetailViewHeaderLabel", true, 1, 1, 49, 10, 0.0, true},
    // Paybox screen
    {"payPackTable", true, 11, 14, 39, 40, 0.0, true},
    {"paypackInputSummIniLabel", true, 11, 9, 39, 13, 0.0, true},
    {"payPackInputCacheButton", true, 40, 42, 49, 49, 0.0, true},
    {"payPayButton", true, 20, 42, 29, 49, 0.0, true},
    {"payPayUpButton", true, 40, 22, 49, 29, 0.0, true},
    {"payPayDownButton", true, 40, 30, 49, 37, 0.0, true},
    {"payPayRemoveAllButton", true, 40, 12, 49, 19, 0.0, true},
    {"payPayRemoveSingleButton", true, 1, 12, 10, 19, 0.0, true},
    {"payPayChangeButton", true, 1, 22, 10, 29, 0.0, true},
    {"payPayAddButton", true, 1, 32, 10, 39, 0.0, true},
    {"payPayDetailsButton", true, 1, 42, 10, 49, 0.0, true},
    {"payPayUseCachButton", true, 1, 3, 10, 10, 0.0, true},
    // Paybox item screen
    {"payPackItemBox", true, 0, 0, 50, 50, 0.0, false},
    {"payPackItemSelectBox", true, 1, 1, 49, 49, 0.0, false},
    {"paypackItemProviderNameLabel", true, 2, 2, 32, 48, 1.0, false},
    {"paypackItemSummLabel", true, 35, 2, 48, 48, 1.0, false},
    {"paypackItemNumberSummLine", true, 14, 1, 38, 12, 0.0, false},
    {"paypackItemPaySummLine", true, 14, 13, 38, 24, 0.0, false},
    {"paypackItemCommissionSummLine", true, 14, 25, 38, 36, 0.0, false},
    {"paypackItemInputSummLine", true, 14, 37, 38, 48, 0.0, false},
    {"paypackItemUseCacheButton", true, 39, 1, 49, 16, 0.0, false},
    {"paypackItemEditButton", true, 39, 17, 49, 32, 0.0, false},
    {"paypackItemDeleteButton", true, 39, 33, 49, 48, 0.0, false},
    {"paypackItemProviderImageButton", true, 1, 2, 13, 48, 0.0, false},
    // Providers search screen
    {"btnProvidersSearchWidgetButtonClose", false, 1, 44, 10, 49, 0.0, true},
    {"providersSearchViewHeaderLabel", false, 1, 14, 49, 16, 0.0, false},
    {"providersSearchViewBarcodeLabel", false, 0, 3, 50, 17, 0.0, true},
    {"providersSearchViewLineEdit", false, 1, 16, 49, 21, 0.0, true},
    {"providersSearchViewKeyboard", false, 0, 21, 50, 44, 0.0, false},
    {"btnProvidersSearchWidgetButtonNext", false, 46, 1, 50, 13, 0.0, false},
    {"btnProvidersSearchWidgetButtonPrev", false, 0, 1, 4, 13, 0.0, false},
    {"providersSearchViewNotFoundLabel", false, 0, 0, 50, 13, 0.0, true},
    {"providersSearchViewResultTable", false, 4, 0, 46, 14, 0.0, true},
    // Provider quick search screen
    {"providerQuickSearchViewResultTable", false, 9, 9, 42, 39, -2.0, true},
    {"providerQuickSearchViewButtonNext", false, 42, 9, 50, 39, -3.0, true},
    {"providerQuickSearchViewButtonPrev", false, 0, 9, 9, 39, 1.0, true},
    {"providerQuickSearchViewButtonClose", false, 1, 40, 49, 49, -4.0, true},
    {"dkbProviderQuickSearch", false, 1, 14, 49, 49, 0.0, true},
    {"leProviderQuickSearch", false, 1, 5, 49, 13, 0.0, true},
    {"providerQuickSearchViewNotfoundLabel", false, 7, 19, 44, 32, 0.0, true},
    {"providerQuickSearchViewHeaderLabel", false, 2, 0, 49, 5, 0.0, true},
    // Pay search screen
    {"paySearchViewCloseButton", true, 1, 44, 10, 49, 0.0, true},
    {"paySearchViewSearchButton", true, 40, 44, 49, 49, 0.0, true},
    {"paySearchViewFullKeyboard", true, 0, 18, 50, 44, 0.0, true},
    {"paySearchViewDigitalKeyboard", true, 18, 19, 32, 43, 0.0, true},
    {"paySearchViewResultList", true, 0, 18, 50, 43, 0.0, true},
    {"paySearchViewDtStart", true, 10, 4, 26, 8, 0.0, true},
    {"paySearchViewDtFinish", true, 33, 4, 49, 8, 0.0, true},
    {"paySearchViewCodeLineEdit", true, 14, 14, 49, 18, 0.0, true},
    {"paySearchViewCheckNumberEdit", true, 33, 9, 49, 13, 0.0, true},
    {"paySearchViewSummEdit", true, 10, 9, 26, 13, 0.0, true},
    {"paySearchViewLabelHeader", true, 0, 0, 50, 4, 0.0, false},
    {"paySearchViewLabelDtFrom", true, 1, 4, 10, 8, 0.0, false},
    {"paySearchViewLabelDtTo", true, 26, 4, 33, 8, 0.0, false},
    {"paySearchViewLabelSumm", true, 1, 9, 10, 13, 0.0, false},
    {"paySearchViewLabelCode", true, 1, 14, 14, 18, 0.0, false},
    {"paySearchViewLabelCheckNumber", true, 27, 9, 33, 13, 0.0, false},
    // Information screen
    {"informationViewHeaderLabel", false, 2, 0, 48, 4, 0.0, false},
    {"informationViewPartHeaderLabel", false, 14, 4, 43, 7, 0.0, false},
    {"informationViewCloseButton", false, 1, 43, 10, 49, 0.0, true},
    {"informationViewTextBrowser", false, 11, 7, 49, 49, 0.0, true},
    // Commission info screen
    {"comissionInfoViewHeaderLabel", true, 1, 0, 49, 5, 0.0, false},
    {"comissionInfoViewCloseButton", true, 41, 44, 49, 49, 0.0, true},
    {"comissionInfoViewTextBrowser", true, 10, 5, 44, 43, 0.0, true},
    // Online check screen
    {"onlineCheckViewResultLabel", false, 1, 23, 49, 32, 0.0, true},
    {"onlineCheckViewHeaderLabel", false, 1, 16, 49, 22, 0.0, false},
    {"onlineCheckViewTimeoutLabel", false, 1, 22, 49, 25, 0.0, false},
    {"onlineCheckViewNextButton", false, 40, 44, 49, 49, 0.0, true},
    // Check preview screen
    {"checksViewTextBrowser", false, 16, 2, 42, 38, 0.0, true},
    {"checksViewCloseButton", false, 39, 44, 49, 49, 0.0, true},
    {"checksViewStatusLabel", false, 2, 39, 48, 43, 0.0, true},
    // Change provider screen
    {"changeProviderBox", false, 5, 5, 45, 45, 0.0, false},
    {"lblChangeProvider", false, 6, 6, 44, 11, 0.0, true},
    {"btnChangeProviderOk", false, 34, 39, 44, 44, 0.0, true},
    {"btnChangeProviderCancel", false, 6, 39, 16, 44, 0.0, true},
    {"changeProviderSCrollableList", false, 6, 13, 44, 37, 0.0, true},
    // Message screen
    {"messageBorderBox", false, 5, 5, 45, 45, 0.0, false},
    {"btnMessagesBoxNo", false, 15, 37, 24, 42, 0.0, true},
    {"btnMessagesBoxYes", false, 26, 37, 35, 42, 0.0, true},
    {"btnMessagesBoxOk", false, 21, 37, 30, 42, 0.0, true},
    {"lblMessageBoxMessage", false, 6, 11, 44, 24, 0.0, true},
    {"lblMessageBoxTimer", false, 6, 42, 44, 45, 0.0, true},
    // Custom dead screen
    {"customDeadScreenViewSystemMessageLabel", false, 3, 7, 47, 43, 0.0, false},
};

// The number that follows key in the name: the name without any occurrence of the key,
// read as a decimal number; 0 when that is empty or no number.
int numberAfterKey(const QString& objectName, const QString& key)
{
    // A copy, because remove() changes the string in place and the caller still needs the full
    // name.
    QString rest = objectName;
    // Removes each occurrence, not just the one at the start, and compares with case. Both callers
    // have already checked that the name starts with the key, so at least one occurrence goes.
    rest.remove(key);
    bool ok = false;
    // The whole rest has to be a number: "firstScreenRefButton3" leaves "3" and gives 3, while
    // "firstScreenRefButton_3" leaves "_3" and fails. The fixed base 10 reads "010" as 10; base 0
    // would take it for octal.
    const int number = rest.toInt(&ok, 10);
    // A name without a number, one with other text after the key, and a number too large for int
    // all count as number 0, the same as the first widget of a series.
    return ok ? number : 0;
}

}  // namespace

// Delegates with false, so an object made with only a parent has the full registry.
WidgetNames::WidgetNames(QObject* parent)
    : WidgetNames(false, parent)
{ }

// Fills the maps that the lookups by name depend on, or leaves them empty on request. An empty
// object still describes widgets named after a class word, ini-labels and keyboard buttons, since
// those texts do not come from the map; for other names description() then returns the name
// itself.
WidgetNames::WidgetNames(bool leaveEmpty, QObject* parent)
    : QObject(parent)
{
    // Leaves before any tr() call, so nothing is translated or stored.
    if (leaveEmpty)
        return;
    // The list order is fixed: screen first, description second, as description() reads them by
    // index. The texts are translated now, so these entries keep the language that is active at
    // construction; a translator installed later has to be in place before the object is made to
    // have an effect here.
    for (const StandardName& entry : kStandardNames)
        m_standardNames.insert(QLatin1String(entry.objectName),
                               QStringList{tr(entry.screen), tr(entry.description)});
    // Also translated once, at construction, and keyed by the numeric code.
    for (const KeyCodeName& entry : kKeyCodeNames)
        m_keyCodes.insert(entry.code, tr(entry.name));
}

WidgetNames::~WidgetNames() = default;

// Translates at each call, unlike the texts in the maps, so it follows the translator that is
// active at that moment.
QString WidgetNames::providerKindName(int kind)
{
    switch (kind) {
    case 0:
        return tr(QT_TRANSLATE_NOOP("WidgetNames", "Group or provider"));
    case 1:
        return tr(QT_TRANSLATE_NOOP("WidgetNames", "Provider"));
    case 2:
        return tr(QT_TRANSLATE_NOOP("WidgetNames", "Group"));
    // An unknown kind gives a null string, which a caller can tell from the three real names with
    // isEmpty().
    default:
        return QString();
    }
}

// For callers that need the text only: the screen goes into a local variable and is dropped. The
// lookup is the same as in the two-argument form.
QString WidgetNames::description(const QString& objectName) const
{
    QString screen;
    return description(objectName, screen);
}

// Goes from the general tests to the registry: class words, ini-labels, keyboard buttons, language
// buttons, parameter inputs, the exact name, and last a registered name at the beginning. The
// screen is written only when the registry answers. For "TextLabel7" or an unknown name it keeps
// the value the caller passed in, so the caller should start with the value it wants to see in
// that case.
QString WidgetNames::description(const QString& objectName, QString& screen) const
{
    // Widgets added from the component list are named after their class and a number.
    struct ClassWord
    {
        // Looked for anywhere in the object name and with case, so "PopupWidget" is found in
        // "myPopupWidget2" but not in "popupWidget2".
        const char* word;
        // May hold "%1" for the number of the widget. Two texts, for the plug-in view container
        // and the background, have none, and their number is dropped.
        const char* text;
    };
    // Only the marked source texts are kept static; they are translated at each use, so the table
    // does not fix a language on the first call. The order of the rows matters only for a name
    // that contains two of the words: the earlier row wins.
    static const ClassWord classWords[] = {
        {"ProviderQuickSearchWidget", QT_TRANSLATE_NOOP("WidgetNames", "Provider quick search widget %1")},
        {"PopupWidget", QT_TRANSLATE_NOOP("WidgetNames", "Top widget %1")},
        {"PluginViewContainer", QT_TRANSLATE_NOOP("WidgetNames", "Plugin view container")},
        {"CustomImage", QT_TRANSLATE_NOOP("WidgetNames", "Image %1")},
        {"GifImage", QT_TRANSLATE_NOOP("WidgetNames", "Gif animation %1")},
        {"ConnectionStatusWidget", QT_TRANSLATE_NOOP("WidgetNames", "Connection status widget %1")},
        {"SwfWidget", QT_TRANSLATE_NOOP("WidgetNames", "Swf movie %1")},
        {"SoundFilePlayer", QT_TRANSLATE_NOOP("WidgetNames", "Sound file player %1")},
        {"backgroundWidget", QT_TRANSLATE_NOOP("WidgetNames", "Background")},
        {"TextLabel", QT_TRANSLATE_NOOP("WidgetNames", "Text %1")},
    };
    // Taken from the full name once and shared by the texts with "%1". The registry path further
    // down does not use it; there the rest of the name is appended instead.
    const QString number = trailingNumberText(objectName);
    // Translates the source text and puts the number in. With the number text "12", the source
    // "Text %1" becomes "Text 12". It captures the number by reference, which is fine because it
    // is used only within this call.
    const auto filled = [&number](const char* source) {
        // The marker is looked for in the translated text, not in the source. A translation
        // without "%1" is therefore returned as it is, and arg() is not called on a string that
        // has no place for its argument, which Qt answers with a warning.
        const QString text = tr(source);
        return text.contains(QLatin1String("%1")) ? text.arg(number) : text;
    };
    // Runs before the registry, so a registered name that contained one of these words would lose
    // its own text and screen. The three registered names with "IniLabel" are excepted by exact
    // comparison after this loop; a numbered one such as "paypackHeaderIniLabel2" is not equal to
    // them and becomes an ini-label.
    for (const ClassWord& classWord : classWords) {
        if (objectName.contains(QLatin1String(classWord.word)))
            return filled(classWord.text);
    }
    // The standard text labels of the pay pack screens are described by the registry.
    if (objectName.contains(QLatin1String("IniLabel")) && objectName != QLatin1String("paypackHeaderIniLabel")
        && objectName != QLatin1String("paymentPayboxHeaderIniLabel")
        && objectName != QLatin1String("paypackInputSummIniLabel"))
        return filled(QT_TRANSLATE_NOOP("WidgetNames", "Ini-label %1"));
    // Buttons of a keyboard share one text without their number. The registered keyboards
    // themselves, for example "paySearchViewFullKeyboard", do not contain "Button" after the word
    // and pass on to the registry.
    if (objectName.contains(QLatin1String("FullKeyboardButton")))
        return tr(QT_TRANSLATE_NOOP("WidgetNames", "Full keyboard button"));
    // Holds for each numbered button alike: "DigitalKeyboardButton10" gives the same text as
    // "DigitalKeyboardButton0", although the two have different default places.
    if (objectName.contains(QLatin1String("DigitalKeyboardButton")))
        return tr(QT_TRANSLATE_NOOP("WidgetNames", "Digital keyboard button"));

    // The one way into the registry for all the tests below. It writes the caller's screen and the
    // result together on success and touches neither on failure, so a failed attempt can be
    // followed by the next one without any reset.
    const auto answer = [this, &screen](const QString& key, QString* result) {
        const auto it = m_standardNames.constFind(key);
        // The end test has to come first, since the iterator may not be dereferenced there. The
        // size test guards the two at() calls, which require the index to exist; entries made by
        // the constructor have exactly two texts.
        if (it == m_standardNames.constEnd() || it->size() < 2)
            return false;
        // Index 0 is the screen and index 1 the description, in the order in which the constructor
        // built the list.
        screen = it->at(0);
        *result = it->at(1);
        // The result tells the caller to return at once; false lets the search go on.
        return true;
    };
    QString result;
    // Any name with this word takes the entry of the common language button, wherever the word
    // stands: "LanguageButton_3" gives "Language select button" without the 3. If the registry is
    // empty, the answer fails and the search continues.
    if (objectName.contains(QLatin1String("LanguageButton"))
        && answer(QStringLiteral("commonLanguageButton"), &result))
        return result;
    // The inputs of the provider parameters are described alike, however many a form has:
    // "leProviderParameters2" gives "Input field". Without this step the loop at the end would
    // make "Input field 2" of it. The default places treat the name as a prefix in the same way.
    const QString parameterInput = QStringLiteral("leProviderParameters");
    if (objectName.startsWith(parameterInput) && answer(parameterInput, &result))
        return result;
    // The exact name has to be tried before the beginnings. "inputSummAdd500" is registered
    // itself, but it also begins with "inputSummAdd50"; without this step the loop could describe
    // it as "Button 50 0".
    if (answer(objectName, &result))
        return result;
    // Numbered copies of standard widgets: the first key in key order that begins the name.
    for (auto it = m_standardNames.constBegin(); it != m_standardNames.constEnd(); ++it) {
        // The test for an empty key is needed because each string starts with the empty string, so
        // such an entry would match every name. With several matching keys the first one met
        // decides, even if a later one is longer: "inputSummAdd5000" is taken as a copy of
        // "inputSummAdd50", not of "inputSummAdd500".
        if (!it.key().isEmpty() && objectName.startsWith(it.key()) && answer(it.key(), &result)) {
            // What remains after removing the key is shown as it is and need not be a number:
            // "payPackTable2" leaves "2", "payPackTable_a" leaves "_a".
            QString rest = objectName;
            rest.remove(it.key());
            // "payPackTable2" thus gives "Paybox item list 2", with "Pay pack screen" as its
            // screen. The rest cannot be empty at this point unless the name repeats the key,
            // because an equal name has been answered above.
            return result + QLatin1Char(' ') + rest;
        }
    }
    // An unknown name describes itself, so a non-empty name always yields a non-empty text here.
    // An empty name fails all the tests and comes back empty.
    return objectName;
}

// The directory functions return a bare name, without a parent path or a separator; the caller
// joins it to the directory it works in.
QString WidgetNames::providerPluginFormsDirName()
{
    return QStringLiteral("providerPluginForms");
}

QString WidgetNames::fullKeyboardsDirName()
{
    return QStringLiteral("fullKeyboards");
}

QString WidgetNames::digitalKeyboardsDirName()
{
    return QStringLiteral("digitalKeyboards");
}

QString WidgetNames::providerQuickSearchDirName()
{
    return QStringLiteral("providerQuickSearch");
}

QString WidgetNames::popupWidgetsDirName()
{
    return QStringLiteral("popupWidgets");
}

// Written with an underscore, unlike the other directory names. The spelling is part of the name
// on disk, so bringing it into line with the others would point to a different directory.
QString WidgetNames::providerFormsDirName()
{
    return QStringLiteral("provider_forms");
}

// The functions for form files return a name with the extension ".pmf" and no directory. Where the
// text has no "%1" it is a complete file name and can be used directly; the others are patterns
// that need arg() first.
QString WidgetNames::onlineCheckViewFileName()
{
    return QStringLiteral("onlineCheckView.pmf");
}

QString WidgetNames::terminalInformationViewFileName()
{
    return QStringLiteral("terminalInformationView.pmf");
}

// "comission" with one "m" is spelled as in the object names of that screen, such as
// "comissionInfoViewCloseButton". Correcting it in this place alone would name another file.
QString WidgetNames::comissionInfoViewFileName()
{
    return QStringLiteral("comissionInfoView.pmf");
}

QString WidgetNames::customDeadScreenFileName()
{
    return QStringLiteral("customDeadScreen.pmf");
}

QString WidgetNames::paySearchViewFileName()
{
    return QStringLiteral("paySearchView.pmf");
}

QString WidgetNames::providersSearchFormFileName()
{
    return QStringLiteral("providers_search_form.pmf");
}

// A pattern, not a usable file name: the caller fills "%1" with arg(), so that the value 2 gives
// "customFullKeyboard_2.pmf". Used without arg(), each keyboard would end up with the same literal
// name.
QString WidgetNames::customFullKeyboardFileName()
{
    return QStringLiteral("customFullKeyboard_%1.pmf");
}

// Needs one arg() call; the value 1 gives "providerQuickSearch_1.pmf".
QString WidgetNames::providerQuickSearchFileName()
{
    return QStringLiteral("providerQuickSearch_%1.pmf");
}

// One name for each value put in, for example "popupWidget_4.pmf"; popupsFormFileName() by
// contrast returns a single fixed name.
QString WidgetNames::popupWidgetFileName()
{
    return QStringLiteral("popupWidget_%1.pmf");
}

// Needs one arg() call like the full keyboard's pattern, and differs from it in the word before
// the underscore, so equal numbers do not collide: "customDigitalKeyboard_2.pmf" stands beside
// "customFullKeyboard_2.pmf".
QString WidgetNames::customDigitalKeyboardFileName()
{
    return QStringLiteral("customDigitalKeyboard_%1.pmf");
}

QString WidgetNames::inputSummViewFileName()
{
    return QStringLiteral("inputSummView.pmf");
}

QString WidgetNames::payPackItemViewFileName()
{
    return QStringLiteral("payPackItemView.pmf");
}

QString WidgetNames::payPackViewFileName()
{
    return QStringLiteral("payPackView.pmf");
}

QString WidgetNames::checksViewFileName()
{
    return QStringLiteral("checksView.pmf");
}

QString WidgetNames::changeProviderFileName()
{
    return QStringLiteral("changeProvider.pmf");
}

QString WidgetNames::messageFormFileName()
{
    return QStringLiteral("message_form.pmf");
}

QString WidgetNames::paymentFormFileName()
{
    return QStringLiteral("payment_form.pmf");
}

QString WidgetNames::paymentDetailFormFileName()
{
    return QStringLiteral("payment_detail_form.pmf");
}

QString WidgetNames::paymentPayboxFormFileName()
{
    return QStringLiteral("payment_paybox_form.pmf");
}

// Needs two values, and their order counts: arg() replaces the lowest marker first, so
// arg(12).arg(3) gives "provider12_3.pmf". A search with the wildcard "provider*_*.pmf" would find
// more than these files, since "provider_parameters_form.pmf" and "providers_form.pmf" fit it as
// well.
QString WidgetNames::providerFormFileName()
{
    return QStringLiteral("provider%1_%2.pmf");
}

QString WidgetNames::providerParametersFormFileName()
{
    return QStringLiteral("provider_parameters_form.pmf");
}

QString WidgetNames::providersFormFileName()
{
    return QStringLiteral("providers_form.pmf");
}

// A complete name without a marker, so arg() must not be applied to it.
QString WidgetNames::popupsFormFileName()
{
    return QStringLiteral("popups_form.pmf");
}

QString WidgetNames::customRootScreenFileName()
{
    return QStringLiteral("custom_root_screen.pmf");
}

// Needs one arg() call; the value 7 gives "provider_group_7_screen.pmf".
QString WidgetNames::providerGroupScreenFileName()
{
    return QStringLiteral("provider_group_%1_screen.pmf");
}

// Kept apart from the plain group pattern by "customgroup", so the same number can be used in
// both: 7 gives "provider_customgroup_7_screen.pmf" here.
QString WidgetNames::providerCustomGroupScreenFileName()
{
    return QStringLiteral("provider_customgroup_%1_screen.pmf");
}

// Language and country in the form that QLocale accepts as a name, joined by an underscore.
QString WidgetNames::defaultLocale()
{
    return QStringLiteral("ru_RU");
}

// Only the object name decides the result. The grid size and the other name are accepted but
// ignored, so the coordinates are not scaled: a caller with a different grid gets the same numbers
// as from the one-argument form.
WidgetPlacement WidgetNames::defaultPosition(int gridRows, int gridCols, const QString& objectName,
                                             const QString& other)
{
    Q_UNUSED(gridRows)
    Q_UNUSED(gridCols)
    Q_UNUSED(other)
    return defaultPosition(objectName);
}

// Starts from a general place and replaces it when the name is known. Three series of widgets
// compute their place from the number in the name, and the remaining names are looked up in the
// table. The tests for the series come first and return at once, so a table row whose key began
// with one of their prefixes would never be reached.
WidgetPlacement WidgetNames::defaultPosition(const QString& objectName)
{
    WidgetPlacement placement;
    // The fallback for an empty or unknown name: a square from 1 to 10 in both directions, not
    // required. Registered widgets without a row of their own, such as "favoritesProviderWidget",
    // get it too, so several of them land on the same spot until they are moved.
    placement.setPosition(1, 1, 10, 10, 0, false);
    // No key matches an empty name, so the result would be the same without this line; it only
    // saves the search.
    if (objectName.isEmpty())
        return placement;

    const QString providerTable = QStringLiteral("providerWidget");
    // A prefix test, so the plain name and its numbered copies both come here.
    // "favoritesProviderWidget" does not, because the word is not at its start.
    if (objectName.startsWith(providerTable)) {
        // Reads the number at the end of the name, while the other two series require that nothing
        // but a number follows the key.
        const int t = trailingNumber(objectName);
        // Both ends move with the number, so the height stays 42: number 0 gives (1, 1, 49, 43)
        // and number 2 gives (1, 3, 49, 45). Consecutive tables therefore overlap almost fully,
        // each shifted by one unit.
        placement.setPosition(1, t + 1, 49, t + 43, 0, false);
        return placement;
    }
    const QString firstScreenLink = QStringLiteral("firstScreenRefButton");
    if (objectName.startsWith(firstScreenLink)) {
        // The plain name leaves nothing after the key and counts as number 0.
        const int n = numberAfterKey(objectName, firstScreenLink);
        // The number shifts x, and the button keeps a width of 4 and a height of 5: number 0 gives
        // (1, 5, 5, 10) and number 3 gives (4, 5, 8, 10). Numbers that are less than 4 apart
        // overlap, and no upper limit is applied.
        placement.setPosition(n + 1, 5, n + 5, 10, 0, false);
        return placement;
    }
    const QString informationTab = QStringLiteral("informationViewTabButton");
    if (objectName.startsWith(informationTab)) {
        // A rest that is no number gives 0 as well, and such a name is then treated like the first
        // tab button.
        const int n = numberAfterKey(objectName, informationTab);
        // Here the number shifts y: 0 gives (1, 19, 10, 28) and 1 gives (1, 20, 10, 29). Only
        // number 0 is marked as required, so a form may leave out the further tab buttons. From
        // number 23 on the end passes 50, the largest coordinate that the table uses.
        placement.setPosition(1, n + 19, 10, n + 28, 0, n == 0);
        return placement;
    }
    // A linear search over a constant table, which needs no instance data and gives the same
    // answer before and after any change of language.
    for (const DefaultPlace& place : kDefaultPlaces) {
        const QLatin1String key(place.key);
        // A prefix row also serves numbered copies: "payPackTable2" gets the place of
        // "payPackTable", and all the copies get the same one. Other rows want the exact name, so
        // "lblChangeProvider2" matches nothing and keeps the fallback. Exact comparison is also
        // what keeps "DigitalKeyboardButton1" from catching "DigitalKeyboardButton10", and
        // "inputSummAdd50" from catching "inputSummAdd500".
        if (place.prefix ? objectName.startsWith(key) : objectName == key) {
            placement.setPosition(place.x, place.y, place.x1, place.y1, place.z, place.required);
            break;
        }
    }
    // Either the place of the matching row or, if the loop ran to its end, the fallback set at the
    // start. There is no sign for an unknown name, so a caller cannot tell the two apart by a
    // failure value.
    return placement;
}

PELMARK_END_NAMESPACE
