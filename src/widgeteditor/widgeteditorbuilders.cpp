// The default layouts of the standard screens, built on the empty form of a hidden editor.
// Every widget is made by the form runtime's factory with its name and the settings that
// come before the name, given its default text (translated in the "WidgetEditor"
// context) and its further setting, and placed where the name registry places its
// literal name.

#include "basetextwidget.h"
#include "formfilekeys.h"
#include "listwidget.h"
#include "paypacktablewidget.h"
#include "pushbutton.h"
#include "widgeteditor.h"
#include "widgetnames.h"

#include <QDebug>

#include <limits>

namespace {

// Settings beyond the defaults; some come before the object name, as the layouts need.
enum Setting {
    NoSetting,
    AutoClick,  // PushButton::setAutoClick(value), after the name
    OneRowOneColumn,  // ProvidersTableWidget 1 x 1, before the name
    OneRow,  // ProvidersTableWidget 1 row, before the name
    AlignLeft,  // the label's inner QLabel left and centred, before its text
    RowsOnPage,  // ListWidget or PayPackTableWidget rows per page, after the name
    RegistryText  // the text is the registry's description of the name
};

}  // namespace

// Works through the layout one row at a time: make the widget, give it its text, apply its
// setting, place it. The suffix goes into the object name only; the registry is asked for the
// position and description with the unsuffixed literal. A row whose widget cannot be made is
// logged and passed over, and the other rows are still built.
void WidgetEditor::buildDefaultScreen(const QString& viewId, const QList<DefaultScreenWidget>& layout,
                                      const QString& suffix)
{
    // Without a form this returns silently, so a caller that goes on to use form_() afterwards has
    // to test it for itself, as createProvidersView and createProviderParametersView do.
    if (!form_())
        return;
    const WidgetNames registry;
    for (const DefaultScreenWidget& entry : layout) {
        const QString literal = QLatin1String(entry.name);
        // With the suffix "A", the literal "btnProvidersWidgetPrev" gives a widget named
        // "btnProvidersWidgetPrevA", while its place is still looked up under
        // "btnProvidersWidgetPrev".
        const QString name = literal + suffix;
        // The enum is local to this file, so the row's field is cast back to it before the
        // comparisons below.
        const auto setting = Setting(entry.setting);
        QVariantMap keys;
        // OneRow and OneRowOneColumn both fix the row count at 1, and the second also fixes the
        // column count. With OneRow the column count is left out of the record. These go in as
        // record keys because they must be known when the factory makes the table.
        if (setting == OneRowOneColumn || setting == OneRow)
            keys.insert(FormFileKeys::kRowCount, 1);
        if (setting == OneRowOneColumn)
            keys.insert(FormFileKeys::kColCount, 1);
        // The combined flags are stored as a plain integer in the record, 0x1 | 0x80 = 129.
        if (setting == AlignLeft)
            keys.insert(FormFileKeys::kAlignment, int(Qt::AlignLeft | Qt::AlignVCenter));
        QWidget* widget = newWidget(QLatin1String(entry.className), name, keys);
        // Skipping the row before the casts and the placing keeps a null widget out of them.
        if (!widget) {
            qWarning() << "No widget of the class" << entry.className << "for" << name;
            continue;
        }
        // RegistryText needs its own test here: its row has a null text, so testing entry.text
        // alone would leave that widget without one.
        if (entry.text || setting == RegistryText) {
            // A widget that does not derive from BaseTextWidget keeps whatever it was made with.
            // The source text is translated at this moment, so it comes out in the language
            // installed while the screen is built; the registry's description is passed on as it
            // is.
            if (auto* text = dynamic_cast<BaseTextWidget*>(widget))
                text->setLocalizedText(setting == RegistryText ? registry.description(literal)
                                                               : tr(entry.text));
        }
        // This cast is not checked at run time, so AutoClick may stand only in a row whose class
        // really is a PushButton.
        if (setting == AutoClick)
            static_cast<PushButton*>(widget)->setAutoClick(entry.value);
        // The two classes are tried in turn because each has its own setRowOnPage. For a widget of
        // another class the value has no effect.
        if (setting == RowsOnPage) {
            if (auto* list = qobject_cast<ListWidget*>(widget))
                list->setRowOnPage(entry.value);
            else if (auto* table = qobject_cast<PayPackTableWidget*>(widget))
                table->setRowOnPage(entry.value);
        }
        // The position is worked out from the form's own grid size, so the same literal can land
        // differently on forms with different grids.
        placeOrDrop(
            WidgetNames::defaultPosition(form_()->gridRows(), form_()->gridCols(), literal, QString()),
            widget);
    }
    // The id is set after the widgets are in. addStandardComponents later picks the list of
    // addable components by this id, so the string passed by each builder has to match a key there
    // exactly.
    form_()->setViewId(viewId);
}

// The tables below hold the source texts; QT_TRANSLATE_NOOP marks them for the catalogue.
#define T(text) QT_TRANSLATE_NOOP("WidgetEditor", text)

void WidgetEditor::createCustomDeadScreenView()
{
    // Each row reads: object name, class name, source text or null, setting, and the value for
    // that setting. The value is 0 where the setting takes none.
    buildDefaultScreen(
        QStringLiteral("customDeadScreenView"),
        {{"customDeadScreenViewSystemMessageLabel", "TextLabel", T("System message"), NoSetting, 0}});
}

void WidgetEditor::createComissionInfoView()
{
    // The null text of the browser makes the builder skip the text step for it, so it starts with
    // what its class gives it.
    buildDefaultScreen(
        QStringLiteral("comissionInfoView"),
        {{"comissionInfoViewHeaderLabel", "TextLabel", T("Comission information"), NoSetting, 0},
         {"comissionInfoViewCloseButton", "PushButton", T("Close"), NoSetting, 0},
         {"comissionInfoViewTextBrowser", "TextBrowser", nullptr, NoSetting, 0}});
}

void WidgetEditor::createChecksView()
{
    // The close button is passed 10 through setAutoClick once it exists. The other screens built
    // here use no AutoClick.
    buildDefaultScreen(QStringLiteral("checksView"),
                       {{"checksViewTextBrowser", "TextBrowser", nullptr, NoSetting, 0},
                        {"checksViewCloseButton", "PushButton", T("Close"), AutoClick, 10},
                        {"checksViewStatusLabel", "TextLabel", T("Print stauts"), NoSetting, 0}});
}

void WidgetEditor::createOnlineCheckView()
{
    // The timeout text is translated and set with its %1 still in it; nothing in the builder fills
    // the placeholder, and a translation has to keep it.
    buildDefaultScreen(
        QStringLiteral("onlineCheckView"),
        {{"onlineCheckViewHeaderLabel", "TextLabel", T("Check payment"), NoSetting, 0},
         {"onlineCheckViewResultLabel", "TextLabel", T("Result label"), NoSetting, 0},
         {"onlineCheckViewTimeoutLabel", "TextLabel", T("Check finish after %1 sec"), NoSetting, 0},
         {"onlineCheckViewNextButton", "PushButton", T("Next"), NoSetting, 0}});
}

void WidgetEditor::createPayPackItemView()
{
    // The boxes are spelled payPackItem and the labels paypackItem. The names are compared as
    // exact strings, here and in addPayPackItemViewComponents, so the difference in case has to be
    // kept.
    buildDefaultScreen(QStringLiteral("payPackItemView"),
                       {{"payPackItemBox", "GroupBox", nullptr, NoSetting, 0},
                        {"payPackItemSelectBox", "GroupBox", nullptr, NoSetting, 0},
                        {"paypackItemProviderNameLabel", "TextLabel", T("Provider name"), NoSetting, 0},
                        {"paypackItemSummLabel", "TextLabel", T("0"), NoSetting, 0}});
}

void WidgetEditor::createTerminalInformationView()
{
    // The names start with informationView although the view id is terminalInformationView. The
    // single tab button here has no number; further tabs added from the components tree get one
    // after the same name.
    buildDefaultScreen(QStringLiteral("terminalInformationView"),
                       {{"informationViewHeaderLabel", "TextLabel", T("Information"), NoSetting, 0},
                        {"informationViewPartHeaderLabel", "TextLabel", T("Part header"), NoSetting, 0},
                        {"informationViewCloseButton", "PushButton", T("Back"), NoSetting, 0},
                        {"informationViewTextBrowser", "TextBrowser", nullptr, NoSetting, 0},
                        {"informationViewTabButton", "InformationTabButton", T("Tab 1"), NoSetting, 0}});
}

void WidgetEditor::createChangeProviderView()
{
    // The odd capitals in changeProviderSCrollableList are repeated in
    // addChangeProviderViewComponents. Changing just one of the two would make the tree offer a
    // list that is already on the form.
    buildDefaultScreen(QStringLiteral("changeProviderView"),
                       {{"changeProviderBox", "GroupBox", nullptr, NoSetting, 0},
                        {"btnChangeProviderOk", "PushButton", T("Continue"), NoSetting, 0},
                        {"btnChangeProviderCancel", "PushButton", T("Cancel"), NoSetting, 0},
                        {"lblChangeProvider", "TextLabel", T("Message text"), NoSetting, 0},
                        {"changeProviderSCrollableList", "ScrollableList", nullptr, NoSetting, 0}});
}

void WidgetEditor::createPaymentDetailView()
{
    // These six names are exactly the ones addPaymentDetailViewComponents looks for. Once all are
    // placed on a form with an empty subclass id, the tree has no standard component left to offer
    // for this screen.
    buildDefaultScreen(QStringLiteral("paymentDetailView"),
                       {{"payDetailViewTextBrowser", "TextBrowser", nullptr, NoSetting, 0},
                        {"payDetailViewCancelButton", "PushButton", T("Cancel"), NoSetting, 0},
                        {"payDetailViewEditButton", "PushButton", T("Edit"), NoSetting, 0},
                        {"payDetailViewToPackButton", "PushButton", T("Add to paybox"), NoSetting, 0},
                        {"payDetailViewPayButton", "PushButton", T("Pay"), NoSetting, 0},
                        {"payDetailViewHeaderLabel", "TextLabel", T("Pay detalisation"), NoSetting, 0}});
}

void WidgetEditor::createMessagesView()
{
    // The button named btnMessagesBoxNo starts with the text "Cancel", so it has to be recognised
    // by its name and not by its caption.
    buildDefaultScreen(
        QStringLiteral("messagesView"),
        {{"messageBorderBox", "GroupBox", nullptr, NoSetting, 0},
         {"btnMessagesBoxOk", "PushButton", T("Ok"), NoSetting, 0},
         {"btnMessagesBoxYes", "PushButton", T("Yes"), NoSetting, 0},
         {"btnMessagesBoxNo", "PushButton", T("Cancel"), NoSetting, 0},
         {"lblMessageBoxMessage", "TextLabel", T("Message text"), NoSetting, 0},
         {"lblMessageBoxTimer", "TextLabel", T("this thindow be closed after"), NoSetting, 0}});
}

// The suffix marks a variant of the providers screen. It is added to each object name and is also
// kept as the form's subclass id, because addComponentItems and createProviderCell append that id
// when they look for names or make them. If the two differed, the tree would offer buttons that
// are already placed.
void WidgetEditor::createProvidersView(const QString& suffix)
{
    buildDefaultScreen(
        QStringLiteral("providersView"),
        {{"btnProvidersWidgetPrev", "PushButton", T("Back"), NoSetting, 0},
         {"btnProvidersWidgetNext", "PushButton", T("Next"), NoSetting, 0},
         {"btnProvidersWidgetSearch", "ProviderSearchButton", T("Search\nProvider"), NoSetting, 0},
         {"btnProvidersWidgetMainPage", "PushButton", T("Main Page"), NoSetting, 0},
         {"btnProvidersWidgetPayPack", "PushButton", T("Paybox"), NoSetting, 0},
         {"providerWidget", "ProvidersTableWidget", nullptr, NoSetting, 0}},
        suffix);
    // The form is tested again because buildDefaultScreen returns without a signal when there is
    // none.
    if (form_())
        form_()->setSubclassId(suffix);
}

// The number does not affect the result: each quick search screen gets the same names, texts and
// view id. Its result table is created as a single cell, one row by one column.
void WidgetEditor::createProviderQuickSearchView(int number)
{
    Q_UNUSED(number)
    buildDefaultScreen(
        QStringLiteral("providerQuickSearchView"),
        {{"providerQuickSearchViewResultTable", "ProvidersTableWidget", nullptr, OneRowOneColumn, 0},
         {"providerQuickSearchViewButtonNext", "PushButton", T(""), NoSetting, 0},
         {"providerQuickSearchViewButtonPrev", "PushButton", T(""), NoSetting, 0},
         {"providerQuickSearchViewButtonClose", "PushButton", T("New search"), NoSetting, 0},
         {"dkbProviderQuickSearch", "KeyboardDigital", nullptr, NoSetting, 0},
         {"leProviderQuickSearch", "LineEdit", nullptr, NoSetting, 0},
         {"providerQuickSearchViewNotfoundLabel", "TextLabel", T("Provider not found"), NoSetting, 0},
         {"providerQuickSearchViewHeaderLabel", "TextLabel", T("Input number"), NoSetting, 0}});
}

void WidgetEditor::createProvidersSearchView()
{
    // The result table is given one row but no column count, unlike the one of the quick search
    // screen, which fixes both.
    buildDefaultScreen(
        QStringLiteral("providersSearchView"),
        {{"btnProvidersSearchWidgetButtonClose", "PushButton", T("Back"), NoSetting, 0},
         {"btnProvidersSearchWidgetButtonNext", "PushButton", T(""), NoSetting, 0},
         {"btnProvidersSearchWidgetButtonPrev", "PushButton", T(""), NoSetting, 0},
         {"providersSearchViewLineEdit", "LineEdit", nullptr, NoSetting, 0},
         {"providersSearchViewNotFoundLabel", "TextLabel", T("Provider not found"), NoSetting, 0},
         {"providersSearchViewBarcodeLabel", "TextLabel", T("Search by barcode"), NoSetting, 0},
         {"providersSearchViewHeaderLabel", "TextLabel", T("Provider search"), NoSetting, 0},
         {"providersSearchViewResultTable", "ProvidersTableWidget", nullptr, OneRow, 0},
         {"providersSearchViewKeyboard", "KeyboardFull", nullptr, NoSetting, 0}});
}

void WidgetEditor::createPaymentPayboxView()
{
    // The list is set to 4 rows per page after it is made. A list added later from the components
    // tree starts with 5 instead, from the rule in componentLine.
    buildDefaultScreen(
        QStringLiteral("paymentPayboxView"),
        {{"paymentPayboxSummLineFisexSumm", "SummLine", T("Fixed summ"), NoSetting, 0},
         {"paymentPayboxSummLineInputSumm", "SummLine", T("Current summ"), NoSetting, 0},
         {"paymentPayboxSummLineComission", "SummLine", T("Comission"), NoSetting, 0},
         {"paymentPayboxSummLineToPay", "SummLine", T("Pay summ"), NoSetting, 0},
         {"paymentPayboxSummLineCache", "SummLine", T("Odd money"), NoSetting, 0},
         {"paymentPayboxHeaderIniLabel", "IniLabel", T("Pay box pays count pay.count"), NoSetting, 0},
         {"btnPaymentPayboxBack", "PushButton", T("Back"), NoSetting, 0},
         {"btnPaymentPayboxShowPack", "PushButton", T("Show paybox"), NoSetting, 0},
         {"btnPaymentPayboxPay", "PushButton", T("Pay"), NoSetting, 0},
         {"lbPaymentPayboxStatus", "TextLabel", T("Wait money..."), NoSetting, 0},
         {"paymentPayboxViewList", "ListWidget", nullptr, RowsOnPage, 4}});
}

void WidgetEditor::createPayPackView()
{
    // Two rows use less common settings: the table takes 10 rows per page through the
    // PayPackTableWidget branch, and paypackInputSummIniLabel gets the registry's description in
    // place of a source text. The line breaks in the button texts belong to the source strings, so
    // a translation is found only while they stay unchanged.
    buildDefaultScreen(QStringLiteral("payPackView"),
                       {{"payPackTable", "PayPackTableWidget", nullptr, RowsOnPage, 10},
                        {"paypackInputSummIniLabel", "IniLabel", nullptr, RegistryText, 0},
                        {"payPackInputCacheButton", "PushButton", T("Pay\nall"), NoSetting, 0},
                        {"payPayButton", "PushButton", T("Send\npack"), NoSetting, 0},
                        {"payPayUpButton", "PushButton", T("Up"), NoSetting, 0},
                        {"payPayDownButton", "PushButton", T("Down"), NoSetting, 0},
                        {"payPayRemoveAllButton", "PushButton", T("Remove\nall"), NoSetting, 0},
                        {"payPayRemoveSingleButton", "PushButton", T("Remove\none"), NoSetting, 0},
                        {"payPayChangeButton", "PushButton", T("Change"), NoSetting, 0},
                        {"payPayAddButton", "PushButton", T("Add\npay"), NoSetting, 0},
                        {"payPayDetailsButton", "PushButton", T("Details"), NoSetting, 0},
                        {"payPayUseCachButton", "PushButton", T("Use cach"), NoSetting, 0}});
}

void WidgetEditor::createPaymentView()
{
    // Several texts, such as "Wait money..." and "Fixed summ", also appear in the paybox screen.
    // Context and source are equal, so both screens share one catalogue entry and changing the
    // text in one place splits it.
    buildDefaultScreen(
        QStringLiteral("paymentView"),
        {{"paymentBox", "GroupBox", nullptr, NoSetting, 0},
         {"paymentImageButton", "ToolButton", nullptr, NoSetting, 0},
         {"paymentSummLineFisexSumm", "SummLine", T("Fixed summ"), NoSetting, 0},
         {"paymentSummLineInputSumm", "SummLine", T("Current summ"), NoSetting, 0},
         {"paymentSummLineComission", "SummLine", T("Comission"), NoSetting, 0},
         {"paymentSummLineToPay", "SummLine", T("Pay summ"), NoSetting, 0},
         {"paymentSummLineCache", "SummLine", T("Odd money"), NoSetting, 0},
         {"lbPaymentWidgetHeader", "TextLabel", T("If you check number, input money"), NoSetting, 0},
         {"lbPaymentStatus", "TextLabel", T("Wait money..."), NoSetting, 0},
         {"lbPaymentCode", "TextLabel", T("Phone number"), NoSetting, 0},
         {"btnPaymentBack", "PushButton", T("Back"), NoSetting, 0},
         {"btnPaymentScreenEdit", "PushButton", T("Edit"), NoSetting, 0},
         {"btnPaymentPay", "PushButton", T("Pay"), NoSetting, 0}});
}

void WidgetEditor::createInputSummView()
{
    // The amounts 50, 100, 500 and 1000 stand only in the names and captions; the builder sets no
    // amount on the buttons. Both edit fields are of the class ParameterLineEdit, but they are
    // made without a provider parameter.
    buildDefaultScreen(QStringLiteral("inputSummView"),
                       {{"inputSummBox", "GroupBox", nullptr, NoSetting, 0},
                        {"inputSummProviderImage", "ToolButton", nullptr, NoSetting, 0},
                        {"inputSummHeaderLabel1", "TextLabel", T("Select pay summ"), NoSetting, 0},
                        {"inputSummHeaderLabel2", "TextLabel", T("or input another"), NoSetting, 0},
                        {"inputSummCommissionLabel", "TextLabel", T("Current comission"), NoSetting, 0},
                        {"inputSummAdd50", "PushButton", T("Pay 50"), NoSetting, 0},
                        {"inputSummAdd100", "PushButton", T("Pay 100"), NoSetting, 0},
                        {"inputSummAdd500", "PushButton", T("Pay 500"), NoSetting, 0},
                        {"inputSummAdd1000", "PushButton", T("Pay 1000"), NoSetting, 0},
                        {"inputSummButtonOk", "PushButton", T("To pay"), NoSetting, 0},
                        {"inputSummButtonCancel", "PushButton", T("Cancel"), NoSetting, 0},
                        {"inputSummDgtKeyboard", "KeyboardDigital", nullptr, NoSetting, 0},
                        {"inputSummLineEdit", "ParameterLineEdit", nullptr, NoSetting, 0},
                        {"inputExtSummLineEdit", "ParameterLineEdit", nullptr, NoSetting, 0}});
}

void WidgetEditor::createPaySearchView()
{
    // Four of the six labels are left-aligned through their record; the header and the "to" label
    // are made without an alignment key. The result list gets 3 rows per page.
    buildDefaultScreen(QStringLiteral("paySearchView"),
                       {{"paySearchViewLabelHeader", "TextLabel", T("Pay search"), NoSetting, 0},
                        {"paySearchViewLabelDtFrom", "TextLabel", T("Dt from"), AlignLeft, 0},
                        {"paySearchViewLabelDtTo", "TextLabel", T("to"), NoSetting, 0},
                        {"paySearchViewLabelSumm", "TextLabel", T("Summ"), AlignLeft, 0},
                        {"paySearchViewLabelCode", "TextLabel", T("Phone/account"), AlignLeft, 0},
                        {"paySearchViewLabelCheckNumber", "TextLabel", T("Check number"), AlignLeft, 0},
                        {"paySearchViewCloseButton", "PushButton", T("Back"), NoSetting, 0},
                        {"paySearchViewSearchButton", "PushButton", T("Search"), NoSetting, 0},
                        {"paySearchViewDigitalKeyboard", "KeyboardDigital", nullptr, NoSetting, 0},
                        {"paySearchViewFullKeyboard", "KeyboardFull", nullptr, NoSetting, 0},
                        {"paySearchViewResultList", "ListWidget", nullptr, RowsOnPage, 3},
                        {"paySearchViewCodeLineEdit", "LineEdit", nullptr, NoSetting, 0},
                        {"paySearchViewSummEdit", "LineEdit", nullptr, NoSetting, 0},
                        {"paySearchViewCheckNumberEdit", "LineEdit", nullptr, NoSetting, 0},
                        {"paySearchViewDtStart", "DateTimeEdit", nullptr, NoSetting, 0},
                        {"paySearchViewDtFinish", "DateTimeEdit", nullptr, NoSetting, 0}});
}

// Builds twelve keys directly and not through buildDefaultScreen, because each key needs a text to
// send and perhaps a key code in its record, and its name starts with the form's base name. The
// number is not used.
void WidgetEditor::createCustomDigitalKeyboardView(int number)
{
    Q_UNUSED(number)
    if (!form_())
        return;
    // The text is both what the key shows and what it sends. A keyCode of 0 means that the key has
    // none.
    struct Key
    {
        const char* text;
        int keyCode;
    };
    // Keys 0 to 11; the registry places each by its key name.
    static const Key keys[12] = {{"0", 0}, {"1", 0}, {"2", 0}, {"3", 0}, {"4", 0}, {"5", 0},
                                 {"6", 0}, {"7", 0}, {"8", 0}, {"9", 0}, {".", 0}, {"<", Qt::Key_Backspace}};
    const QString base = baseFileName();
    for (int k = 0; k < 12; ++k) {
        // Two names are needed: keyName is what the registry knows, name is what the widget is
        // called. With the base "dkb1" and k = 11, the "<" key is named
        // "dkb1DigitalKeyboardButton11" and placed as "DigitalKeyboardButton11". A key added later
        // from the tree uses the same prefix and so becomes number 12.
        const QString keyName = QStringLiteral("DigitalKeyboardButton%1").arg(k);
        const QString name = base + keyName;
        QVariantMap record{{FormFileKeys::kText, QLatin1String(keys[k].text)},
                           {FormFileKeys::kSendText, QLatin1String(keys[k].text)}};
        // Only the "<" key passes this test; the records of the digits and the point carry no key
        // code entry at all.
        if (keys[k].keyCode != 0)
            record.insert(FormFileKeys::kKeyCode, keys[k].keyCode);
        QWidget* key = newWidget(QStringLiteral("DigitalKeyboardButton"), name, record);
        placeOrDrop(
            WidgetNames::defaultPosition(form_()->gridRows(), form_()->gridCols(), keyName, QString()), key);
    }
    form_()->setViewId(QStringLiteral("customDigitalKeyboardView"));
}

// Builds one of two screens. Without parameters it is a generic one, with a parameter label, a
// list and a single input field. With parameters it has neither that label nor the list, and gets
// one input field with its own title label for each parameter, stacked downwards from the default
// place.
void WidgetEditor::createProviderParametersView(const QStringList& parameters, const QStringList& titles)
{
    // This test cannot be left to buildDefaultScreen, since the code after that call uses the form
    // directly.
    if (!form_())
        return;
    const bool generic = parameters.isEmpty();
    QList<DefaultScreenWidget> layout{
        {"boxProviderParameter", "GroupBox", nullptr, NoSetting, 0},
        {"imageBtnProviderParameters", "ToolButton", nullptr, NoSetting, 0},
        {"lblProviderParametersProvider", "TextLabel", T("Provider name"), NoSetting, 0}};
    if (generic)
        layout.append(
            {"lblProviderParametersParameter", "TextLabel", T("Provider parameter name"), NoSetting, 0});
    layout.append({{"btnProviderParametersBack", "PushButton", T("Back"), NoSetting, 0},
                   {"btnProviderParametersMainPage", "PushButton", T("Main page"), NoSetting, 0},
                   {"btnProviderParametersPrev", "PushButton", T("Previous"), NoSetting, 0},
                   {"btnProviderParametersNext", "PushButton", T("Next"), NoSetting, 0},
                   {"btnProviderParametersPay", "PushButton", T("Pay"), NoSetting, 0}});
    if (generic)
        layout.append({"listWidgetProviderParameters", "ListWidget", nullptr, RowsOnPage, 5});
    layout.append({{"dkbProviderParameters", "KeyboardDigital", nullptr, NoSetting, 0},
                   {"fkbProviderParameters", "KeyboardFull", nullptr, NoSetting, 0}});
    // The id is left empty at this stage; the real one is set at the end, when the input rows are
    // in place too.
    buildDefaultScreen(QString(), layout);

    const QString base = baseFileName();
    // With the base name "main" this gives "leProviderParameters_main_". createParameterField
    // builds the same prefix, so fields added by hand continue the numbering begun here.
    const QString prefix = QStringLiteral("leProviderParameters_%1_").arg(base);
    // The registry gives the place of the first row; this copy is then moved down for each further
    // one.
    WidgetPlacement row
        = WidgetNames::defaultPosition(form_()->gridRows(), form_()->gridCols(), prefix, QString());
    // The difference is taken before the loop because both edges move later. A first row from y =
    // 4 to y1 = 6 gives a height of 2, so the second one runs from 6 to 8.
    const int height = qAbs(row.y1 - row.y);
    // The single generic field takes the bare prefix as its name, without a number.
    if (generic) {
        placeOrDrop(row, newWidget(QStringLiteral("ParameterLineEdit"), prefix));
    } else {
        // ownRuleName numbers free text labels after this same prefix, so title labels and labels
        // added by hand share one sequence.
        const QString labelPrefix = base + QStringLiteral("TextLabel");
        for (int k = 0; k < parameters.size(); ++k) {
            // The highest number is asked for again in each pass, because the field placed in the
            // pass before has raised it. A highest number of 2 makes this field number 3.
            const int fieldNumber = form_()->maxNameIndex(prefix);
            // Adding 1 to the largest int would overflow, which is undefined, so the loop ends
            // here and keeps the rows already made.
            if (fieldNumber == std::numeric_limits<int>::max()) {
                qWarning() << "No further number after" << prefix << "fits; no more input rows";
                break;
            }
            const QString fieldName = prefix + QString::number(fieldNumber + 1);
            placeOrDrop(row,
                        newWidget(QStringLiteral("ParameterLineEdit"), fieldName,
                                  {{FormFileKeys::kProviderParameter, parameters.at(k)}}));

            // Labels are counted apart from the fields: other text labels may already use the
            // prefix, so the two numbers of one row can differ.
            const int labelNumber = form_()->maxNameIndex(labelPrefix);
            if (labelNumber == std::numeric_limits<int>::max()) {
                qWarning() << "No further number after" << labelPrefix << "fits; no more input rows";
                break;
            }
            const QString labelName = labelPrefix + QString::number(labelNumber + 1);
            QWidget* label = newWidget(QStringLiteral("TextLabel"), labelName);
            // A missing title reads as empty.
            dynamic_cast<BaseTextWidget*>(label)->setLocalizedText(titles.value(k));
            WidgetPlacement labelPlace(m_session);
            // The title fills the columns from 1 up to the one before the field, with the same
            // top, bottom, layer and required flag. For a field that starts at column 5 it spans 1
            // to 4.
            labelPlace.setPosition(1, row.y, row.x - 1, row.y1, row.z, row.required);
            placeOrDrop(labelPlace, label);

            // Both edges move by the same amount, so each row keeps the height of the first.
            row.y += height;
            row.y1 += height;
        }
    }
    form_()->setViewId(QStringLiteral("providerParametersView"));
}

#undef T
