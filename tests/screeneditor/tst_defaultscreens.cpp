// The default standard screens: each builder on the empty form of a hidden editor against
// its layout (names, classes, cells, z, required flags, texts and further settings), and
// the form project creating and opening a project through the installed editor.

#include "backgroundwidget.h"
#include "designerhooks.h"
#include "digitalkeyboardbutton.h"
#include "editorsupport.h"
#include "formproject.h"
#include "groupbox.h"
#include "kioskfixture.h"
#include "listwidget.h"
#include "parameterlineedit.h"
#include "paypacktablewidget.h"
#include "providerstablewidget.h"
#include "pushbutton.h"
#include "sessionmanager.h"
#include "testfiles.h"
#include "textlabel.h"
#include "usercachesettings.h"
#include "widgeteditor.h"
#include "widgetnames.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QtTest>

#include <functional>

using namespace EditorSupport;

namespace {

using Build = std::function<void(WidgetEditor&)>;

// One line per widget: "name|class|x,y,x1,y1|z|required|text", the text "-" for a widget
// without one.
QStringList layoutOf(WidgetEditor& editor)
{
    // The lines follow the order in which the controller lists its placements. The callers compare
    // lists index by index, so a builder that adds the same widgets in another order fails as
    // well.
    QStringList lines;
    for (const WidgetPlacement& p : editor.widgetsController()->widgetPlacements()) {
        // The background counts as a placement but is left out here, so the expected tables don't
        // mention it.
        if (qobject_cast<BackgroundWidget*>(p.widget))
            continue;
        // "-" and an empty string mean different things: "-" stands for a widget that carries no
        // text, while a text widget whose text is empty gives a line ending in "|", as for the
        // next and previous buttons of the quick search.
        QString text = QStringLiteral("-");
        if (auto* textWidget = dynamic_cast<BaseTextWidget*>(p.widget))
            text = textWidget->localizedText();
        // This check comes after the text widget check, so for a keyboard key the caption from
        // text() is what ends up in the line, whatever was set before.
        if (auto* key = qobject_cast<DigitalKeyboardButton*>(p.widget))
            text = key->text();
        // The text has to be the last argument. QString::arg() replaces the lowest marker still
        // present, so a text such as "Check finish after %1 sec" put in earlier would have its own
        // %1 filled by the next value. Name, class and cells go in through one call, which fills
        // its three markers in a single pass.
        lines.append(QStringLiteral("%1|%2|%3|%4|%5|%6")
                         .arg(p.widget->objectName(), BaseWidgetsController::formClassName(p.widget), rect(p))
                         .arg(p.z)
                         .arg(p.required ? 1 : 0)
                         .arg(text));
    }
    return lines;
}

}  // namespace

// Qt Test keeps the cells of a data table as meta types, so the std::function needs this
// declaration before addColumn<Build>() and QFETCH(Build, ...) can compile. The macro specializes
// a Qt template and therefore has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Build)

class TestDefaultScreens : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test recognizes these three slots by name: initTestCase() runs once before the tests,
    // init() and cleanup() run around each test function and, for builders(), around each data
    // row.
    void initTestCase();
    void init();
    void cleanup();

    // The name ties this slot to builders(): Qt Test calls it first to fill the table, then runs
    // builders() once per row. Renaming one without the other would leave builders() without data.
    void builders_data();
    void builders();
    void furtherSettings();
    void twoQuickSearchScreensAreIdentical();
    void providerRowsBelowTheGridAreRefused();
    void missingTitleReadsEmpty();
    void scratchEditorThroughTheHooks();
    void newProjectWritesTwelveScreens();
    void openingAProjectBuildsMissingScreens();
    void customScreensOfTheProject();

private:
    // Owns the session, project and directory that the tests use. It is created in init() and
    // dropped in cleanup(), so files and project state don't pass from one data row to the next.
    std::unique_ptr<KioskFixture> fixture;
};

void TestDefaultScreens::initTestCase()
{
    // The hooks are installed once for the whole run. scratchEditorThroughTheHooks() fetches them
    // through CommonHooks::hooks(), and the form project tests rely on the same installed editor
    // to build their screens.
    CommonHooks::install(DesignerHooks::instance());
}

void TestDefaultScreens::init()
{
    // Stored before the fixture and the editors exist, so code that reads the last scene size
    // during a test finds 1024 x 768 and not a value left by an earlier run.
    UserCacheSettings().setLastWidgetEditorSceneSize(1024, 768);
    fixture = std::make_unique<KioskFixture>();
    // The fixture's project gets its own subfolder. The tests write their forms and their own
    // projects beside it, directly below the fixture directory.
    fixture->project.setProjectDir(fixture->dir.path() + QStringLiteral("/project"));
}

void TestDefaultScreens::cleanup()
{
    // The fixture goes first, because its destruction may itself post deferred deletes. Those are
    // normally handled by an event loop; the next call flushes them for all objects, so that no
    // widget outlives its test and meets the next fixture.
    fixture.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestDefaultScreens::builders_data()
{
    // Placements are the name registry's; three of them differ from the screen tables
    // (the quick search's previous button and the provider input's value list at z 1, the
    // payment paybox header without a place of its own).
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<Build>("build");
    QTest::addColumn<QString>("viewId");
    QTest::addColumn<QString>("subclassId");
    QTest::addColumn<QStringList>("layout");
    // Taking the builder as a Build parameter matters: the stream operator of a data row checks
    // the value's type against its column, and a plain lambda has a type of its own. The call
    // converts it here, so the rows below can pass lambdas directly.
    const auto row = [](const char* name, const char* fileName, Build build, const char* viewId,
                        const char* subclassId, std::initializer_list<const char*> lines) {
        // Built as a QStringList for the same reason as the builder: the column holds that type,
        // not an initializer list of C strings.
        QStringList layout;
        for (const char* line : lines)
            layout.append(QString::fromUtf8(line));
        QTest::newRow(name) << QString::fromLatin1(fileName) << build << QString::fromLatin1(viewId)
                            << QString::fromLatin1(subclassId) << layout;
    };
    row("custom dead screen", "customDeadScreen.pmf", [](WidgetEditor& e) { e.createCustomDeadScreenView(); },
        "customDeadScreenView", "",
        {"customDeadScreenViewSystemMessageLabel|TextLabel|3,7,47,43|0|0|System message"});
    // The cells are left, top, right and bottom grid lines, so neighbours share a number: the
    // header ends at row 5 and the text browser starts at row 5 without overlapping it.
    row("commission info", "comissionInfoView.pmf", [](WidgetEditor& e) { e.createComissionInfoView(); },
        "comissionInfoView", "",
        {"comissionInfoViewHeaderLabel|TextLabel|1,0,49,5|0|0|Comission information",
         "comissionInfoViewCloseButton|PushButton|41,44,49,49|0|1|Close",
         "comissionInfoViewTextBrowser|TextBrowser|10,5,44,43|0|1|-"});
    row("check preview", "checksView.pmf", [](WidgetEditor& e) { e.createChecksView(); }, "checksView", "",
        {"checksViewTextBrowser|TextBrowser|16,2,42,38|0|1|-",
         "checksViewCloseButton|PushButton|39,44,49,49|0|1|Close",
         "checksViewStatusLabel|TextLabel|2,39,48,43|0|1|Print stauts"});
    // The %1 in the timeout text is expected unreplaced: the builder stores the pattern itself,
    // not a finished sentence with a number of seconds.
    row("online check", "onlineCheckView.pmf", [](WidgetEditor& e) { e.createOnlineCheckView(); },
        "onlineCheckView", "",
        {"onlineCheckViewHeaderLabel|TextLabel|1,16,49,22|0|0|Check payment",
         "onlineCheckViewResultLabel|TextLabel|1,23,49,32|0|1|Result label",
         "onlineCheckViewTimeoutLabel|TextLabel|1,22,49,25|0|0|Check finish after %1 sec",
         "onlineCheckViewNextButton|PushButton|40,44,49,49|0|1|Next"});
    // The two labels lie inside both boxes and are expected at z 1, above the boxes at z 0. The
    // name label, for example, covers 2,2 to 32,48 within the select box at 1,1 to 49,49.
    row("paybox item", "payPackItemView.pmf", [](WidgetEditor& e) { e.createPayPackItemView(); },
        "payPackItemView", "",
        {"payPackItemBox|GroupBox|0,0,50,50|0|0|-", "payPackItemSelectBox|GroupBox|1,1,49,49|0|0|-",
         "paypackItemProviderNameLabel|TextLabel|2,2,32,48|1|0|Provider name",
         "paypackItemSummLabel|TextLabel|35,2,48,48|1|0|0"});
    row("information", "terminalInformationView.pmf",
        [](WidgetEditor& e) { e.createTerminalInformationView(); }, "terminalInformationView", "",
        {"informationViewHeaderLabel|TextLabel|2,0,48,4|0|0|Information",
         "informationViewPartHeaderLabel|TextLabel|14,4,43,7|0|0|Part header",
         "informationViewCloseButton|PushButton|1,43,10,49|0|1|Back",
         "informationViewTextBrowser|TextBrowser|11,7,49,49|0|1|-",
         "informationViewTabButton|InformationTabButton|1,19,10,28|0|1|Tab 1"});
    row("defcode check", "changeProvider.pmf", [](WidgetEditor& e) { e.createChangeProviderView(); },
        "changeProviderView", "",
        {"changeProviderBox|GroupBox|5,5,45,45|0|0|-",
         "btnChangeProviderOk|PushButton|34,39,44,44|0|1|Continue",
         "btnChangeProviderCancel|PushButton|6,39,16,44|0|1|Cancel",
         "lblChangeProvider|TextLabel|6,6,44,11|0|1|Message text",
         "changeProviderSCrollableList|ScrollableList|6,13,44,37|0|1|-"});
    row("payment detail", "payment_detail_form.pmf", [](WidgetEditor& e) { e.createPaymentDetailView(); },
        "paymentDetailView", "",
        {"payDetailViewTextBrowser|TextBrowser|5,11,45,39|0|1|-",
         "payDetailViewCancelButton|PushButton|1,44,10,49|0|1|Cancel",
         "payDetailViewEditButton|PushButton|11,44,20,49|0|0|Edit",
         "payDetailViewToPackButton|PushButton|30,44,39,49|0|0|Add to paybox",
         "payDetailViewPayButton|PushButton|40,44,49,49|0|1|Pay",
         "payDetailViewHeaderLabel|TextLabel|1,1,49,10|0|1|Pay detalisation"});
    // The Ok button spans columns 21 to 30 and shares cells with Yes (26 to 35) and No (15 to 24),
    // all at z 0. The overlap is part of the expected layout, so moving one of the buttons to
    // separate them fails this row.
    row("message", "message_form.pmf", [](WidgetEditor& e) { e.createMessagesView(); }, "messagesView", "",
        {"messageBorderBox|GroupBox|5,5,45,45|0|0|-", "btnMessagesBoxOk|PushButton|21,37,30,42|0|1|Ok",
         "btnMessagesBoxYes|PushButton|26,37,35,42|0|1|Yes",
         "btnMessagesBoxNo|PushButton|15,37,24,42|0|1|Cancel",
         "lblMessageBoxMessage|TextLabel|6,11,44,24|0|1|Message text",
         "lblMessageBoxTimer|TextLabel|6,42,44,45|0|1|this thindow be closed after"});
    // Templates for the provider screens: %1 in the object name takes the subclass suffix, while
    // cells, flags and texts stay the same for all suffixes.
    const std::initializer_list<const char*> providers{
        "btnProvidersWidgetPrev%1|PushButton|1,44,9,49|0|0|Back",
        "btnProvidersWidgetNext%1|PushButton|41,44,49,49|0|0|Next",
        "btnProvidersWidgetSearch%1|ProviderSearchButton|20,44,30,49|0|0|Search\nProvider",
        "btnProvidersWidgetMainPage%1|PushButton|31,44,40,49|0|0|Main Page",
        "btnProvidersWidgetPayPack%1|PushButton|10,44,19,49|0|0|Paybox",
        "providerWidget%1|ProvidersTableWidget|1,1,49,43|0|0|-"};
    // The suffix goes into both the object names and the subclass id. With "RootScreen" the first
    // line begins with btnProvidersWidgetPrevRootScreen; with the empty suffix the marker just
    // disappears and the name is btnProvidersWidgetPrev.
    for (const char* suffix : {"", "RootScreen", "Group12Screen", "CustomGroup7Screen"}) {
        QStringList layout;
        for (const char* line : providers)
            layout.append(QString::fromUtf8(line).arg(QLatin1String(suffix)));
        // These rows bypass the row() helper because their layout is computed, so the lambda is
        // wrapped in Build by hand to match the column type. It captures the suffix as a pointer,
        // which stays valid after this function returns because it points to a string literal.
        QTest::newRow(qPrintable(QStringLiteral("providers %1").arg(QLatin1String(suffix))))
            << QStringLiteral("providers_form.pmf")
            << Build([suffix](WidgetEditor& e) { e.createProvidersView(QLatin1String(suffix)); })
            << QStringLiteral("providersView") << QString::fromLatin1(suffix) << layout;
    }
    // The object names don't contain the screen number passed to the builder;
    // twoQuickSearchScreensAreIdentical() depends on that. The negative z values put the table and
    // the next and close buttons below the keyboard and line edit at z 0.
    row("quick search", "providerQuickSearch_1.pmf",
        [](WidgetEditor& e) { e.createProviderQuickSearchView(1); }, "providerQuickSearchView", "",
        {"providerQuickSearchViewResultTable|ProvidersTableWidget|9,9,42,39|-2|1|-",
         "providerQuickSearchViewButtonNext|PushButton|42,9,50,39|-3|1|",
         "providerQuickSearchViewButtonPrev|PushButton|0,9,9,39|1|1|",
         "providerQuickSearchViewButtonClose|PushButton|1,40,49,49|-4|1|New search",
         "dkbProviderQuickSearch|KeyboardDigital|1,14,49,49|0|1|-",
         "leProviderQuickSearch|LineEdit|1,5,49,13|0|1|-",
         "providerQuickSearchViewNotfoundLabel|TextLabel|7,19,44,32|0|1|Provider not found",
         "providerQuickSearchViewHeaderLabel|TextLabel|2,0,49,5|0|1|Input number"});
    // The result table, the not found label and the barcode label share the upper part of the grid
    // at z 0. The label at 0,0 to 50,13, for example, covers nearly the whole table at 4,0 to
    // 46,14, so these cells are meant to overlap.
    row("providers search", "providers_search_form.pmf",
        [](WidgetEditor& e) { e.createProvidersSearchView(); }, "providersSearchView", "",
        {"btnProvidersSearchWidgetButtonClose|PushButton|1,44,10,49|0|1|Back",
         "btnProvidersSearchWidgetButtonNext|PushButton|46,1,50,13|0|0|",
         "btnProvidersSearchWidgetButtonPrev|PushButton|0,1,4,13|0|0|",
         "providersSearchViewLineEdit|LineEdit|1,16,49,21|0|1|-",
         "providersSearchViewNotFoundLabel|TextLabel|0,0,50,13|0|1|Provider not found",
         "providersSearchViewBarcodeLabel|TextLabel|0,3,50,17|0|1|Search by barcode",
         "providersSearchViewHeaderLabel|TextLabel|1,14,49,16|0|0|Provider search",
         "providersSearchViewResultTable|ProvidersTableWidget|4,0,46,14|0|1|-",
         "providersSearchViewKeyboard|KeyboardFull|0,21,50,44|0|0|-"});
    row("payment paybox", "payment_paybox_form.pmf", [](WidgetEditor& e) { e.createPaymentPayboxView(); },
        "paymentPayboxView", "",
        {"paymentPayboxSummLineFisexSumm|SummLine|2,4,48,7|0|1|Fixed summ",
         "paymentPayboxSummLineInputSumm|SummLine|2,7,48,10|0|1|Current summ",
         "paymentPayboxSummLineComission|SummLine|2,10,48,13|0|1|Comission",
         "paymentPayboxSummLineToPay|SummLine|2,13,48,16|0|1|Pay summ",
         "paymentPayboxSummLineCache|SummLine|2,16,48,19|0|1|Odd money",
         "paymentPayboxHeaderIniLabel|IniLabel|1,1,10,10|0|0|Pay box pays count pay.count",
         "btnPaymentPayboxBack|PushButton|1,44,11,49|0|1|Back",
         "btnPaymentPayboxShowPack|PushButton|12,44,22,49|0|0|Show paybox",
         "btnPaymentPayboxPay|PushButton|39,44,49,49|0|1|Pay",
         "lbPaymentPayboxStatus|TextLabel|1,19,49,22|0|1|Wait money...",
         "paymentPayboxViewList|ListWidget|1,22,49,43|0|1|-"});
    // The text of the IniLabel entry is split over two adjacent literals, which the compiler joins
    // into one. A comma between them would turn it into two list entries and shift all the lines
    // after it.
    row("paybox", "payPackView.pmf", [](WidgetEditor& e) { e.createPayPackView(); }, "payPackView", "",
        {"payPackTable|PayPackTableWidget|11,14,39,40|0|1|-",
         "paypackInputSummIniLabel|IniLabel|11,9,39,13|0|1|"
         "Common pays summ - paybox.inputsumm, v t.ch. comission - paybox.commission",
         "payPackInputCacheButton|PushButton|40,42,49,49|0|1|Pay\nall",
         "payPayButton|PushButton|20,42,29,49|0|1|Send\npack", "payPayUpButton|PushButton|40,22,49,29|0|1|Up",
         "payPayDownButton|PushButton|40,30,49,37|0|1|Down",
         "payPayRemoveAllButton|PushButton|40,12,49,19|0|1|Remove\nall",
         "payPayRemoveSingleButton|PushButton|1,12,10,19|0|1|Remove\none",
         "payPayChangeButton|PushButton|1,22,10,29|0|1|Change",
         "payPayAddButton|PushButton|1,32,10,39|0|1|Add\npay",
         "payPayDetailsButton|PushButton|1,42,10,49|0|1|Details",
         "payPayUseCachButton|PushButton|1,3,10,10|0|1|Use cach"});
    row("payment", "payment_form.pmf", [](WidgetEditor& e) { e.createPaymentView(); }, "paymentView", "",
        {"paymentBox|GroupBox|1,8,49,18|0|0|-", "paymentImageButton|ToolButton|2,9,12,17|0|1|-",
         "paymentSummLineFisexSumm|SummLine|1,25,49,28|0|1|Fixed summ",
         "paymentSummLineInputSumm|SummLine|1,28,49,31|0|1|Current summ",
         "paymentSummLineComission|SummLine|1,31,49,34|0|1|Comission",
         "paymentSummLineToPay|SummLine|1,34,49,37|0|1|Pay summ",
         "paymentSummLineCache|SummLine|1,37,49,40|0|1|Odd money",
         "lbPaymentWidgetHeader|TextLabel|1,1,49,6|0|1|If you check number, input money",
         "lbPaymentStatus|TextLabel|1,20,49,23|0|1|Wait money...",
         "lbPaymentCode|TextLabel|13,9,47,17|0|1|Phone number",
         "btnPaymentBack|PushButton|1,44,11,49|0|1|Back",
         "btnPaymentScreenEdit|PushButton|12,44,22,49|0|0|Edit",
         "btnPaymentPay|PushButton|39,44,49,49|0|1|Pay"});
    // Right and bottom may reach 50, the last grid line, as the second header label does with 1,19
    // to 50,22. The amounts of the four quick buttons appear both in their object names and in
    // their texts, so the two have to change together.
    row("input sum", "inputSummView.pmf", [](WidgetEditor& e) { e.createInputSummView(); }, "inputSummView",
        "",
        {"inputSummBox|GroupBox|1,1,49,11|0|0|-", "inputSummProviderImage|ToolButton|2,2,14,10|0|0|-",
         "inputSummHeaderLabel1|TextLabel|15,3,48,9|0|0|Select pay summ",
         "inputSummHeaderLabel2|TextLabel|1,19,50,22|0|0|or input another",
         "inputSummCommissionLabel|TextLabel|1,34,22,39|0|1|Current comission",
         "inputSummAdd50|PushButton|1,12,12,18|0|0|Pay 50",
         "inputSummAdd100|PushButton|13,12,24,18|0|0|Pay 100",
         "inputSummAdd500|PushButton|26,12,37,18|0|0|Pay 500",
         "inputSummAdd1000|PushButton|38,12,49,18|0|0|Pay 1000",
         "inputSummButtonOk|PushButton|40,42,49,49|0|1|To pay",
         "inputSummButtonCancel|PushButton|1,42,10,49|0|1|Cancel",
         "inputSummDgtKeyboard|KeyboardDigital|24,23,39,48|0|0|-",
         "inputSummLineEdit|ParameterLineEdit|1,27,13,33|0|1|-",
         "inputExtSummLineEdit|ParameterLineEdit|14,27,23,33|0|0|-"});
    // Both keyboards and the result list occupy the same middle area at z 0: the full keyboard
    // covers 0,18 to 50,44, the list 0,18 to 50,43, and the digital keyboard 18,19 to 32,43 within
    // them.
    row("pay search", "paySearchView.pmf", [](WidgetEditor& e) { e.createPaySearchView(); }, "paySearchView",
        "",
        {"paySearchViewLabelHeader|TextLabel|0,0,50,4|0|0|Pay search",
         "paySearchViewLabelDtFrom|TextLabel|1,4,10,8|0|0|Dt from",
         "paySearchViewLabelDtTo|TextLabel|26,4,33,8|0|0|to",
         "paySearchViewLabelSumm|TextLabel|1,9,10,13|0|0|Summ",
         "paySearchViewLabelCode|TextLabel|1,14,14,18|0|0|Phone/account",
         "paySearchViewLabelCheckNumber|TextLabel|27,9,33,13|0|0|Check number",
         "paySearchViewCloseButton|PushButton|1,44,10,49|0|1|Back",
         "paySearchViewSearchButton|PushButton|40,44,49,49|0|1|Search",
         "paySearchViewDigitalKeyboard|KeyboardDigital|18,19,32,43|0|1|-",
         "paySearchViewFullKeyboard|KeyboardFull|0,18,50,44|0|1|-",
         "paySearchViewResultList|ListWidget|0,18,50,43|0|1|-",
         "paySearchViewCodeLineEdit|LineEdit|14,14,49,18|0|1|-",
         "paySearchViewSummEdit|LineEdit|10,9,26,13|0|1|-",
         "paySearchViewCheckNumberEdit|LineEdit|33,9,49,13|0|1|-",
         "paySearchViewDtStart|DateTimeEdit|10,4,26,8|0|1|-",
         "paySearchViewDtFinish|DateTimeEdit|33,4,49,8|0|1|-"});
    // Keys are 11 cells wide and high with one cell between them, so columns start at 8, 20 and 32
    // and rows at 1, 13, 25 and 37. Keys 1 to 9 fill the grid by (n - 1) % 3 and (n - 1) / 3: key
    // 5 gives column 1, row 1, hence 20,13 to 31,24. The bottom row holds key 10 with the dot, key
    // 0 and key 11 with "<". Here the object names do carry the screen number.
    row("custom digital keyboard", "customDigitalKeyboard_2.pmf",
        [](WidgetEditor& e) { e.createCustomDigitalKeyboardView(2); }, "customDigitalKeyboardView", "",
        {"customDigitalKeyboard_2DigitalKeyboardButton0|DigitalKeyboardButton|20,37,31,48|0|0|0",
         "customDigitalKeyboard_2DigitalKeyboardButton1|DigitalKeyboardButton|8,1,19,12|0|0|1",
         "customDigitalKeyboard_2DigitalKeyboardButton2|DigitalKeyboardButton|20,1,31,12|0|0|2",
         "customDigitalKeyboard_2DigitalKeyboardButton3|DigitalKeyboardButton|32,1,43,12|0|0|3",
         "customDigitalKeyboard_2DigitalKeyboardButton4|DigitalKeyboardButton|8,13,19,24|0|0|4",
         "customDigitalKeyboard_2DigitalKeyboardButton5|DigitalKeyboardButton|20,13,31,24|0|0|5",
         "customDigitalKeyboard_2DigitalKeyboardButton6|DigitalKeyboardButton|32,13,43,24|0|0|6",
         "customDigitalKeyboard_2DigitalKeyboardButton7|DigitalKeyboardButton|8,25,19,36|0|0|7",
         "customDigitalKeyboard_2DigitalKeyboardButton8|DigitalKeyboardButton|20,25,31,36|0|0|8",
         "customDigitalKeyboard_2DigitalKeyboardButton9|DigitalKeyboardButton|32,25,43,36|0|0|9",
         "customDigitalKeyboard_2DigitalKeyboardButton10|DigitalKeyboardButton|8,37,19,48|0|0|.",
         "customDigitalKeyboard_2DigitalKeyboardButton11|DigitalKeyboardButton|32,37,43,48|0|0|<"});
    // The provider input comes in two forms that share these widgets. The shared parts are kept
    // apart because the parameter label stands between them in the standard form and is absent
    // from the other.
    const std::initializer_list<const char*> fixedTop{
        "boxProviderParameter|GroupBox|1,8,49,18|0|0|-",
        "imageBtnProviderParameters|ToolButton|2,9,14,17|0|1|-",
        "lblProviderParametersProvider|TextLabel|1,0,49,5|0|0|Provider name"};
    const std::initializer_list<const char*> fixedButtons{
        "btnProviderParametersBack|PushButton|1,44,8,49|0|1|Back",
        "btnProviderParametersMainPage|PushButton|9,44,18,49|0|1|Main page",
        "btnProviderParametersPrev|PushButton|19,44,29,49|0|1|Previous",
        "btnProviderParametersNext|PushButton|30,44,40,49|0|1|Next",
        "btnProviderParametersPay|PushButton|40,44,49,49|0|1|Pay"};
    // Two keyboards on overlapping cells, expected in both forms. With the three widgets at the
    // top and the five buttons they make the ten fixed widgets that the later count checks start
    // from.
    const std::initializer_list<const char*> keyboards{
        "dkbProviderParameters|KeyboardDigital|18,19,33,43|0|0|-",
        "fkbProviderParameters|KeyboardFull|0,18,50,44|0|0|-"};
    // Joins the parts strictly in the given order, since builders() compares by position. The
    // inner lists are only views of arrays that live until the end of the calling expression, so
    // the strings are copied into the result before returning.
    const auto join = [](std::initializer_list<std::initializer_list<const char*>> parts) {
        QStringList out;
        for (const auto& part : parts)
            for (const char* line : part)
                out.append(QString::fromUtf8(line));
        return out;
    };
    // Two empty lists select the standard form, which adds a parameter name label, a list at z 1
    // and a single line edit. The edit's name ends in "_" because no row number follows the file's
    // base name. That makes 3 + 1 + 5 + 1 + 2 + 1 = 13 widgets, the number
    // newProjectWritesTwelveScreens() expects.
    QTest::newRow("provider input, standard")
        << QStringLiteral("provider_parameters_form.pmf")
        << Build([](WidgetEditor& e) { e.createProviderParametersView(QStringList(), QStringList()); })
        << QStringLiteral("providerParametersView") << QString()
        << join({fixedTop,
                 {"lblProviderParametersParameter|TextLabel|0,5,50,8|0|0|Provider parameter name"},
                 fixedButtons,
                 {"listWidgetProviderParameters|ListWidget|0,18,50,44|1|0|-"},
                 keyboards,
                 {"leProviderParameters_provider_parameters_form_|ParameterLineEdit|15,10,48,16|0|0|-"}});
    // With parameters given, the name label and the list are gone and each parameter adds an edit
    // and a label, named after the file's base name and the row number. Row k spans 10 + 6k to 16
    // + 6k: the first pair lies at 10 to 16, the second at 16 to 22.
    QTest::newRow("provider input, two parameters")
        << QStringLiteral("provider7_1.pmf") << Build([](WidgetEditor& e) {
               e.createProviderParametersView({QStringLiteral("account"), QStringLiteral("sum")},
                                              {QStringLiteral("A"), QStringLiteral("B")});
           })
        << QStringLiteral("providerParametersView") << QString()
        << join({fixedTop,
                 fixedButtons,
                 keyboards,
                 {"leProviderParameters_provider7_1_0|ParameterLineEdit|15,10,48,16|0|0|-",
                  "provider7_1TextLabel0|TextLabel|1,10,14,16|0|0|A",
                  "leProviderParameters_provider7_1_1|ParameterLineEdit|15,16,48,22|0|0|-",
                  "provider7_1TextLabel1|TextLabel|1,16,14,22|0|0|B"}});
}

void TestDefaultScreens::builders()
{
    QFETCH(QString, fileName);
    QFETCH(Build, build);
    QFETCH(QString, viewId);
    QFETCH(QString, subclassId);
    QFETCH(QStringList, layout);
    // The file name is given before building because some builders form object names from it:
    // provider7_1.pmf leads to leProviderParameters_provider7_1_0.
    auto editor = makeEditor(&fixture->session, fileName);
    build(*editor);
    const QStringList built = layoutOf(*editor);
    // Runs to the longer of the two lists, and value() returns an empty string past the end. A
    // widget too few or too many thus fails as a comparison that shows its line, instead of as a
    // bare difference in size.
    for (int i = 0; i < qMax(built.size(), layout.size()); ++i)
        QCOMPARE(built.value(i), layout.value(i));
    QCOMPARE(editor->widgetsController()->viewId(), viewId);
    QCOMPARE(editor->widgetsController()->subclassId(), subclassId);

    // The saved file holds the same form on the 50 x 50 grid, and loads back unchanged.
    const QString path = fixture->dir.path() + QLatin1Char('/') + fileName;
    QVERIFY(editor->saveToFile(path));
    // Text that isn't valid JSON becomes an empty map, so a broken file shows up as 0 against 50
    // in the next comparison.
    const QVariantMap form = QJsonDocument::fromJson(TestFiles::readFile(path)).toVariant().toMap();
    QCOMPARE(form.value(QStringLiteral("gridRows")).toInt(), 50);
    QCOMPARE(form.value(QStringLiteral("gridCols")).toInt(), 50);
    QCOMPARE(form.value(QStringLiteral("viewId")).toString(), viewId);
    QCOMPARE(form.value(QStringLiteral("subclassId")).toString(), subclassId);
    // A second editor is used so that the layout compared below can come only from the file, not
    // from widgets the builder left in the first one.
    auto reloaded = makeEditor(&fixture->session, path);
    QVERIFY(reloaded->loadFromFile(path));
    QCOMPARE(layoutOf(*reloaded).join(QLatin1Char('\n')), layout.join(QLatin1Char('\n')));
}

void TestDefaultScreens::furtherSettings()
{
    // Builds a screen, saves it and returns the parsed file. The editor is gone when the lambda
    // returns, so callers get plain data and no pointers into the form.
    const auto built = [&](const QString& fileName, const Build& build) {
        auto editor = makeEditor(&fixture->session, fileName);
        build(*editor);
        const QString path = fixture->dir.path() + QLatin1Char('/') + fileName;
        editor->saveToFile(path);
        return QJsonDocument::fromJson(TestFiles::readFile(path)).toVariant().toMap();
    };
    // Finds a widget's saved settings by object name. An unknown name gives an empty map, whose
    // values read as 0 or empty, so the check after it fails normally instead of crashing.
    const auto wgt = [](const QVariantMap& form, const QString& name) {
        for (const QVariant& record : form.value(QStringLiteral("widgets")).toList()) {
            const QVariantMap widget = record.toMap().value(QStringLiteral("wgt")).toMap();
            if (widget.value(QStringLiteral("objectName")).toString() == name)
                return widget;
        }
        return QVariantMap();
    };
    const QVariantMap checks
        = built(QStringLiteral("checksView.pmf"), [](WidgetEditor& e) { e.createChecksView(); });
    QCOMPARE(wgt(checks, QStringLiteral("checksViewCloseButton")).value(QStringLiteral("autoClick")).toInt(),
             10);

    // The remaining settings are read from the live widgets, which need no saved file. The editors
    // stay alive in local variables because the widget pointers belong to them.
    auto quick = makeEditor(&fixture->session, QStringLiteral("q.pmf"));
    quick->createProviderQuickSearchView(3);
    auto* table = qobject_cast<ProvidersTableWidget*>(
        quick->widgetsController()->getWidgetByName(QStringLiteral("providerQuickSearchViewResultTable")));
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(table->colCount(), 1);

    auto search = makeEditor(&fixture->session, QStringLiteral("s.pmf"));
    search->createProvidersSearchView();
    auto* result = qobject_cast<ProvidersTableWidget*>(
        search->widgetsController()->getWidgetByName(QStringLiteral("providersSearchViewResultTable")));
    QCOMPARE(result->rowCount(), 1);
    // The column count is compared with that of a freshly made table, not with a number: the
    // builder sets one row but has to leave the columns at the widget's default, whatever that is.
    QCOMPARE(result->colCount(), ProvidersTableWidget(&fixture->session, QStringLiteral("x")).colCount());

    auto paybox = makeEditor(&fixture->session, QStringLiteral("p.pmf"));
    paybox->createPaymentPayboxView();
    QCOMPARE(qobject_cast<ListWidget*>(
                 paybox->widgetsController()->getWidgetByName(QStringLiteral("paymentPayboxViewList")))
                 ->rowOnPage(),
             4);
    auto pack = makeEditor(&fixture->session, QStringLiteral("pp.pmf"));
    pack->createPayPackView();
    QCOMPARE(qobject_cast<PayPackTableWidget*>(
                 pack->widgetsController()->getWidgetByName(QStringLiteral("payPackTable")))
                 ->rowOnPage(),
             10);
    auto paySearch = makeEditor(&fixture->session, QStringLiteral("ps.pmf"));
    paySearch->createPaySearchView();
    QCOMPARE(qobject_cast<ListWidget*>(
                 paySearch->widgetsController()->getWidgetByName(QStringLiteral("paySearchViewResultList")))
                 ->rowOnPage(),
             3);
    // Reads the alignment of the inner QLabel, since the text label is a wrapper around it.
    const auto alignment = [&](const char* name) {
        return qobject_cast<TextLabel*>(paySearch->widgetsController()->getWidgetByName(QLatin1String(name)))
            ->label()
            ->alignment();
    };
    // 0x81 is Qt::AlignLeft (0x01) combined with Qt::AlignVCenter (0x80). The "to" label further
    // down is instead compared with a new label, as it has to keep the default alignment.
    QCOMPARE(int(alignment("paySearchViewLabelDtFrom")), 0x81);
    QCOMPARE(int(alignment("paySearchViewLabelCheckNumber")), 0x81);
    QCOMPARE(alignment("paySearchViewLabelDtTo"),
             TextLabel(&fixture->session, QStringLiteral("t")).label()->alignment());

    // Frame boxes are named after their inner containers.
    for (const auto& box :
         {std::make_pair(QStringLiteral("payPackItemView.pmf"), QStringLiteral("payPackItemSelectBox")),
          std::make_pair(QStringLiteral("changeProvider.pmf"), QStringLiteral("changeProviderBox")),
          std::make_pair(QStringLiteral("message_form.pmf"), QStringLiteral("messageBorderBox"))}) {
        // All three builders run on the same editor before the box is looked up. The box from the
        // first builder therefore has to survive the other two, which means that a builder adds to
        // the form and doesn't clear it.
        auto editor = makeEditor(&fixture->session, box.first);
        editor->createPayPackItemView();
        editor->createChangeProviderView();
        editor->createMessagesView();
        QWidget* group = editor->widgetsController()->getWidgetByName(box.second);
        // A failed QVERIFY leaves the test function, so this check also guards the group pointer
        // used on the next line.
        QVERIFY(qobject_cast<GroupBox*>(group));
        QVERIFY(group->findChild<QWidget*>(box.second + QStringLiteral("Inner")));
    }

    // The backspace key of a custom keyboard.
    auto keyboard = makeEditor(&fixture->session, QStringLiteral("customDigitalKeyboard_3.pmf"));
    keyboard->createCustomDigitalKeyboardView(3);
    auto* backspace = qobject_cast<DigitalKeyboardButton*>(keyboard->widgetsController()->getWidgetByName(
        QStringLiteral("customDigitalKeyboard_3DigitalKeyboardButton11")));
    // Key 11 sends "<" and also carries the backspace key code, while the dot key below has text
    // alone and a key code of 0. Both values are checked because the caption by itself doesn't
    // tell a character key from an editing key.
    QCOMPARE(backspace->sendText(), QStringLiteral("<"));
    QCOMPARE(backspace->keyCode(), int(Qt::Key_Backspace));
    auto* dot = qobject_cast<DigitalKeyboardButton*>(keyboard->widgetsController()->getWidgetByName(
        QStringLiteral("customDigitalKeyboard_3DigitalKeyboardButton10")));
    QCOMPARE(dot->sendText(), QStringLiteral("."));
    QCOMPARE(dot->keyCode(), 0);
    // The parameter rows are bound to their parameters.
    auto custom = makeEditor(&fixture->session, QStringLiteral("provider7_1.pmf"));
    // The second name contains "->" and has to reach the line edit whole. The object name isn't
    // affected, because it uses the row number 1 and not the parameter name.
    custom->createProviderParametersView({QStringLiteral("account"), QStringLiteral("parent->child")},
                                         {QStringLiteral("A"), QStringLiteral("B")});
    QCOMPARE(qobject_cast<ParameterLineEdit*>(custom->widgetsController()->getWidgetByName(
                                                  QStringLiteral("leProviderParameters_provider7_1_1")))
                 ->providerParameter(),
             QStringLiteral("parent->child"));
}

void TestDefaultScreens::twoQuickSearchScreensAreIdentical()
{
    auto first = makeEditor(&fixture->session, QStringLiteral("providerQuickSearch_1.pmf"));
    first->createProviderQuickSearchView(1);
    auto second = makeEditor(&fixture->session, QStringLiteral("providerQuickSearch_2.pmf"));
    second->createProviderQuickSearchView(2);
    QCOMPARE(layoutOf(*first), layoutOf(*second));
    // Compares the complete form data and so goes further than the layout lines: neither the file
    // name nor the screen number may leave a trace in the form.
    QCOMPARE(first->formMap(), second->formMap());
}

void TestDefaultScreens::providerRowsBelowTheGridAreRefused()
{
    auto editor = makeEditor(&fixture->session, QStringLiteral("provider7_1.pmf"));
    QStringList names;
    QStringList titles;
    // Nine parameters are two more than fit. Row k starts at 10 + 6k, so k = 6 gives 46, still
    // inside the 50 rows, while k = 7 gives 52.
    for (int k = 0; k < 9; ++k) {
        names.append(QStringLiteral("p%1").arg(k));
        titles.append(QStringLiteral("T%1").arg(k));
    }
    editor->createProviderParametersView(names, titles);
    // Rows 0 to 6 start inside the grid (the seventh at row 46); from the eighth on (row 52) they are
    // refused.
    QCOMPARE(editor->widgets().size(), 10 + 2 * 7);
    // The last accepted row ends at 52, beyond the grid, and keeps its full height. What decides
    // is where a row starts, not where it ends.
    QCOMPARE(rectOf(editor.get(),
                    editor->widgetsController()->getWidgetByName(
                        QStringLiteral("leProviderParameters_provider7_1_6"))),
             QStringLiteral("15,46,48,52"));
    QVERIFY(
        !editor->widgetsController()->getWidgetByName(QStringLiteral("leProviderParameters_provider7_1_7")));
    // Refused rows don't stop the builder from giving the form its view id.
    QCOMPARE(editor->widgetsController()->viewId(), QStringLiteral("providerParametersView"));
}

void TestDefaultScreens::missingTitleReadsEmpty()
{
    auto editor = makeEditor(&fixture->session, QStringLiteral("provider7_2.pmf"));
    // Two names but one title: the second row must still get its label, with an empty text,
    // instead of being dropped or reading past the end of the titles.
    editor->createProviderParametersView({QStringLiteral("a"), QStringLiteral("b")}, {QStringLiteral("A")});
    auto* label = qobject_cast<TextLabel*>(
        editor->widgetsController()->getWidgetByName(QStringLiteral("provider7_2TextLabel1")));
    QVERIFY(label);
    // Qt treats a null and an empty string as equal here, so either passes.
    QCOMPARE(label->localizedText(), QString());
    QCOMPARE(editor->widgets().size(), 10 + 4);
}

void TestDefaultScreens::scratchEditorThroughTheHooks()
{
    // The scene size differs on purpose from the 1024 x 768 stored in init(), so the size check
    // below shows that the argument is used and not the remembered value.
    std::unique_ptr<IScratchScreenEditor> scratch = CommonHooks::hooks()->createScratchEditor(
        &fixture->session, 50, 50, QSize(800, 600), QStringLiteral("message_form.pmf"));
    // The cast gives a second, non-owning view of the object that scratch owns. It reaches the
    // members that the scratch interface may not offer, and proves that the hook returns the real
    // editor.
    auto* editor = dynamic_cast<WidgetEditor*>(scratch.get());
    QVERIFY(editor);
    QVERIFY(!editor->isVisible());
    QCOMPARE(editor->fileName(), QStringLiteral("message_form.pmf"));
    QCOMPARE(editor->widgetsController()->sceneSize(), QSize(800, 600));
    QCOMPARE(editor->gridSize(), QSize(50, 50));
    // Called through the interface, the builder has to produce the same six widgets as the message
    // row in builders_data().
    scratch->createMessagesView();
    QCOMPARE(scratch->widgets().size(), 6);
}

void TestDefaultScreens::newProjectWritesTwelveScreens()
{
    const QString folder = fixture->dir.path() + QStringLiteral("/new");
    QVERIFY(QDir().mkpath(folder));
    FormProject project(&fixture->session);
    project.setCurrentLocale(QStringLiteral("ru_RU"));
    QVERIFY2(project.createNew(folder + QStringLiteral("/new.pmfpro")), qPrintable(project.errorString()));
    // File name to view id and number of saved widgets. The numbers equal the line counts of the
    // matching rows in builders_data(), so a widget added to a builder has to be counted in both
    // places; the background isn't among them.
    const QMap<QString, QPair<QString, int>> expected{
        {QStringLiteral("providers_form.pmf"), {QStringLiteral("providersView"), 6}},
        {QStringLiteral("providers_search_form.pmf"), {QStringLiteral("providersSearchView"), 9}},
        {QStringLiteral("provider_parameters_form.pmf"), {QStringLiteral("providerParametersView"), 13}},
        {QStringLiteral("payment_form.pmf"), {QStringLiteral("paymentView"), 13}},
        {QStringLiteral("message_form.pmf"), {QStringLiteral("messagesView"), 6}},
        {QStringLiteral("changeProvider.pmf"), {QStringLiteral("changeProviderView"), 5}},
        {QStringLiteral("checksView.pmf"), {QStringLiteral("checksView"), 3}},
        {QStringLiteral("payPackView.pmf"), {QStringLiteral("payPackView"), 12}},
        {QStringLiteral("payPackItemView.pmf"), {QStringLiteral("payPackItemView"), 4}},
        {QStringLiteral("inputSummView.pmf"), {QStringLiteral("inputSummView"), 14}},
        {QStringLiteral("onlineCheckView.pmf"), {QStringLiteral("onlineCheckView"), 4}},
        {QStringLiteral("terminalInformationView.pmf"), {QStringLiteral("terminalInformationView"), 5}}};
    for (auto it = expected.constBegin(); it != expected.constEnd(); ++it) {
        const QString path = folder + QLatin1Char('/') + it.key();
        QVERIFY2(QFileInfo::exists(path), qPrintable(path));
        const QVariantMap form = QJsonDocument::fromJson(TestFiles::readFile(path)).toVariant().toMap();
        QCOMPARE(form.value(QStringLiteral("viewId")).toString(), it.value().first);
        QCOMPARE(form.value(QStringLiteral("widgets")).toList().size(), it.value().second);
        QCOMPARE(form.value(QStringLiteral("gridRows")).toInt(), 50);
    }
    // These four screens aren't written on creation. They appear when the project is loaded, which
    // openingAProjectBuildsMissingScreens() covers.
    for (const char* later :
         {"comissionInfoView.pmf", "payment_detail_form.pmf", "payment_paybox_form.pmf", "paySearchView.pmf"})
        QVERIFY(!QFileInfo::exists(folder + QLatin1Char('/') + QLatin1String(later)));
}

void TestDefaultScreens::openingAProjectBuildsMissingScreens()
{
    const QString folder = fixture->dir.path() + QStringLiteral("/open");
    QVERIFY(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/open.pmfpro");
    {
        // The inner scope destroys the creating project before the next one loads, so the second
        // object has nothing but the files on disk to work from.
        FormProject project(&fixture->session);
        QVERIFY(project.createNew(file));
    }
    FormProject opened(&fixture->session);
    QVERIFY2(opened.load(file), qPrintable(opened.errorString()));
    // Screens that loading adds to a new project. The popups form is saved with its view id but
    // without widgets; the other counts match the builder tables, such as 16 for the pay search.
    const QMap<QString, QPair<QString, int>> added{
        {QStringLiteral("popups_form.pmf"), {QStringLiteral("popupsView"), 0}},
        {QStringLiteral("comissionInfoView.pmf"), {QStringLiteral("comissionInfoView"), 3}},
        {QStringLiteral("payment_detail_form.pmf"), {QStringLiteral("paymentDetailView"), 6}},
        {QStringLiteral("payment_paybox_form.pmf"), {QStringLiteral("paymentPayboxView"), 11}},
        {QStringLiteral("paySearchView.pmf"), {QStringLiteral("paySearchView"), 16}}};
    for (auto it = added.constBegin(); it != added.constEnd(); ++it) {
        const QVariantMap form
            = QJsonDocument::fromJson(TestFiles::readFile(folder + QLatin1Char('/') + it.key()))
                  .toVariant()
                  .toMap();
        QCOMPARE(form.value(QStringLiteral("viewId")).toString(), it.value().first);
        QCOMPARE(form.value(QStringLiteral("widgets")).toList().size(), it.value().second);
    }
    // A deleted commission info file comes back; the others are left as they are.
    const QString message = folder + QStringLiteral("/message_form.pmf");
    // The replacement is valid but has no widgets and uses its own spacing. If loading rebuilt or
    // merely saved the message form again, the byte comparison at the end would notice.
    TestFiles::writeFile(message, "{\"viewId\": \"messagesView\", \"widgets\": []}");
    QVERIFY(QFile::remove(folder + QStringLiteral("/comissionInfoView.pmf")));
    // A further project object loads the changed folder, so the result doesn't depend on what the
    // earlier one holds in memory.
    FormProject again(&fixture->session);
    QVERIFY(again.load(file));
    QVERIFY(QFileInfo::exists(folder + QStringLiteral("/comissionInfoView.pmf")));
    QCOMPARE(TestFiles::readFile(message), QByteArray("{\"viewId\": \"messagesView\", \"widgets\": []}"));
}

void TestDefaultScreens::customScreensOfTheProject()
{
    const QString folder = fixture->dir.path() + QStringLiteral("/custom");
    QVERIFY(QDir().mkpath(folder));
    FormProject project(&fixture->session);
    QVERIFY(project.createNew(folder + QStringLiteral("/c.pmfpro")));
    QVERIFY2(project.createCustomDeadScreen(), qPrintable(project.errorString()));
    const QVariantMap dead
        = QJsonDocument::fromJson(TestFiles::readFile(folder + QStringLiteral("/customDeadScreen.pmf")))
              .toVariant()
              .toMap();
    QCOMPARE(dead.value(QStringLiteral("viewId")).toString(), QStringLiteral("customDeadScreenView"));
    QCOMPARE(dead.value(QStringLiteral("widgets")).toList().size(), 1);
    // Unlike the dead screen, which lies directly in the project folder, a quick search screen
    // goes into the providerQuickSearch subfolder.
    QVERIFY2(project.createProviderQuickSearchScreen(QStringLiteral("Q")), qPrintable(project.errorString()));
    // The test doesn't assume a name for the new file but takes the one it finds. The size check
    // has to come before first(), which must not be called on an empty list.
    const QStringList quick = QDir(folder + QStringLiteral("/providerQuickSearch")).entryList(QDir::Files);
    QCOMPARE(quick.size(), 1);
    const QVariantMap search
        = QJsonDocument::fromJson(
              TestFiles::readFile(folder + QStringLiteral("/providerQuickSearch/") + quick.first()))
              .toVariant()
              .toMap();
    QCOMPARE(search.value(QStringLiteral("viewId")).toString(), QStringLiteral("providerQuickSearchView"));
    // The eight widgets are those of the quick search row in builders_data(), so the screen made
    // through the project has the same number as one built directly.
    QCOMPARE(search.value(QStringLiteral("widgets")).toList().size(), 8);
}

// An ordinary function in place of main(), so that a runner can call it along with other tests.
// The tests create widgets, so a QApplication has to exist before the call. The result is that of
// qExec(): 0 when all tests pass, otherwise a nonzero value.
int runDefaultScreensTests(int argc, char** argv)
{
    TestDefaultScreens test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_defaultscreens.moc"
