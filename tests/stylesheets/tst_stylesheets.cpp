// The skin's style of live kiosk widgets and the style sheets it builds for each class.

#include "backgroundwidget.h"
#include "barcodehandlerwidget.h"
#include "connectionstatuswidget.h"
#include "customdigitalkeyboard.h"
#include "customfullkeyboard.h"
#include "customimage.h"
#include "datechoosewidget.h"
#include "datetimeedit.h"
#include "digitalkeyboardbutton.h"
#include "fullkeyboardbutton.h"
#include "gifimage.h"
#include "groupbox.h"
#include "informationtabbutton.h"
#include "inilabel.h"
#include "keyboarddigital.h"
#include "keyboardfull.h"
#include "kioskfixture.h"
#include "kioskwidgetutils.h"
#include "lineedit.h"
#include "linkbutton.h"
#include "listwidget.h"
#include "parameterlineedit.h"
#include "paypacktablewidget.h"
#include "popupwidget.h"
#ifndef TERMINAL_PLUGIN_BUILD
#include "providerquicksearchwidget.h"
#endif
#include "providersearchbutton.h"
#include "providerstablewidget.h"
#include "pushbutton.h"
#include "scrollablelist.h"
#include "summline.h"
#include "swfwidget.h"
#include "textbrowser.h"
#include "textlabel.h"
#include "toolbutton.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <memory>
#include <optional>

// Checks TerminalTheme from two sides: the exact text of the sheets it writes, and the WidgetStyle
// it picks for a widget from its class, object name, owner and bindings. The sheet tests share one
// fixture with an empty skin and hand the style in, so they depend on no skin content. The style
// tests build a local KioskFixture and load a skin whose colours are words such as "main" or
// "custom", so that the colour found names its source. Expected rules come from
// WidgetStyle::styleSheet, which makes the comparisons a test of selectors, rule order and the
// choice of style rather than of how one declaration is spelled. The last test puts the sheets on
// real widgets and listens for Qt's parse warnings.
PELMARK_USE_NAMESPACE

namespace {

// The newline at the end here and the blanks around the run mode text below belong to the expected
// sheets. Sheets are compared character by character, so tidying this whitespace breaks the rows
// that use it.
const QString kOutline = QStringLiteral("border : 1px solid black;\n");
const QString kRunOutline = QStringLiteral(" border: 0px; ");

// A main style with three distinct sub-styles, so that every rule shows where it came from.
WidgetStyle richStyle()
{
    // Colour and font size differ in each of the four records (sizes 11, 12, 13 and 14), so a rule
    // written from the wrong sub-style can't match by chance.
    WidgetStyle main = KioskFixture::textStyle(QStringLiteral("#010101"), 11);
    main.setBgColor(QStringLiteral("#aaaaaa"));
    main.setBorderWidth(2);
    main.setBorderStyle(3);
    // Each sub-style also sets one property of its own: a background here, a radius in the next, a
    // border colour in the last. That shows whether the whole record reaches the rule or only its
    // font and colour.
    WidgetStyle sub0 = KioskFixture::textStyle(QStringLiteral("#000000"), 12);
    sub0.setBgColor(QStringLiteral("#b0b0b0"));
    WidgetStyle sub1 = KioskFixture::textStyle(QStringLiteral("#111111"), 13);
    sub1.setBorderRadius(2.5);
    WidgetStyle sub2 = KioskFixture::textStyle(QStringLiteral("#222222"), 14);
    sub2.setBorderColor(QStringLiteral("red"));
    // The keys are what matter: the expected rules ask for substyle(0), substyle(1) and
    // substyle(2), and the class decides which part each key dresses.
    main.substyles.insert(0, sub0);
    main.substyles.insert(1, sub1);
    main.substyles.insert(2, sub2);
    return main;
}

// The counterpart of richStyle() without sub-styles. Its background image brings the skin's images
// path into the sheet text, which keptSheetsFollowEveryInput() relies on.
WidgetStyle plainStyle()
{
    WidgetStyle main = KioskFixture::textStyle(QStringLiteral("#333333"), 10);
    main.setBgImage(QStringLiteral("back.png"));
    return main;
}

// Copies font and colour only, leaving background and border at their defaults. Text labels inside
// a composite widget are expected to get this reduced record, so that the box around them isn't
// drawn a second time on the label.
WidgetStyle labelOf(const WidgetStyle& style)
{
    WidgetStyle label;
    label.setFont(style.font());
    label.setColor(style.color());
    return label;
}

// Builds the selector list that gives all keys of the digital keyboard one common rule. The order
// of the names and the bare comma between them are part of the compared text.
QString digitalGroup()
{
    QStringList names{"pbDigitalKb1", "pbDigitalKb2", "pbDigitalKb3",   "pbDigitalKb4",
                      "pbDigitalKb5", "pbDigitalKb6", "pbDigitalKb7",   "pbDigitalKb8",
                      "pbDigitalKb9", "pbDigitalKb0", "pbDigitalKbDot", "pbDigitalKbDelete"};
    // The prefix goes on each name before joining, because in a comma separated selector list
    // every entry needs its own type and "#".
    for (QString& name : names)
        name.prepend(QStringLiteral("QPushButton#"));
    return names.join(QLatin1Char(','));
}

// The plug-in's build is the one whose classes carry a namespace.
constexpr bool kPluginBuild = sizeof(PELMARK_NAMESPACE_PREFIX) > 1;

// Loads a skin of the old format: a folder with only the "style" file of named styles.
bool loadOldFormatSkin(KioskFixture& fixture, TerminalTheme& theme, const KioskFixture::Styles& named)
{
    // The skin lives in the fixture's own directory, so it goes away with the fixture's other
    // files. The images folder is created as well, and mkpath() also succeeds when the folder is
    // already there.
    const QString folder = fixture.dir.filePath(QStringLiteral("oldskin"));
    if (!QDir().mkpath(folder + QStringLiteral("/images")))
        return false;
    QJsonObject root;
    // Each named style becomes one member of the root object, keyed by its name and passed through
    // toVariantMap(), so a test sees the style as the skin reads it back and not the record in
    // memory.
    for (auto it = named.cbegin(); it != named.cend(); ++it)
        root.insert(it.key(), QJsonObject::fromVariantMap(WidgetStyle::toVariantMap(it.value())));
    QFile file(folder + QStringLiteral("/style"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(QJsonDocument(root).toJson()) < 0)
        return false;
    // Closing flushes the buffered text to disk. Without it load() could read an empty or cut off
    // file.
    file.close();
    // The path handed to load() names a skin.qrc that is never written here. The isOldFormat()
    // check makes the helper fail if the theme takes the folder for a skin of the new format.
    return theme.load(folder + QStringLiteral("/skin.qrc")) && theme.isOldFormat();
}

// The same construction as digitalGroup() for the full keyboard. Spellings such as "pbKbPersent"
// and "pbKbSpashReverse" must stay as they are, since they have to equal the object names in the
// sheet the theme writes.
QString fullGroup()
{
    QStringList names{"pbKbAlpha",     "pbKbUnderline", "pbKbDot",         "pbKbRht",
                      "pbKbRussianYo", "pbKbVoZnak",    "pbKbStar",        "pbKbPersent",
                      "pbKbDollar",    "pbKbAnd",       "pbKbTildaZnak",   "pbKbKav",
                      "pbKbSkobOpen",  "pbKbSkobClose", "pbKbVaZnak",      "pbKbDashDot",
                      "pbKbMinus",     "pbKbPlus",      "pbKbTilda",       "pbKb1",
                      "pbKb2",         "pbKb3",         "pbKb4",           "pbKb5",
                      "pbKb6",         "pbKb7",         "pbKb8",           "pbKb9",
                      "pbKb0",         "pbKbEqual",     "pbKbSlash",       "pbKbq",
                      "pbKbw",         "pbKbe",         "pbKbr",           "pbKbt",
                      "pbKby",         "pbKbu",         "pbKbi",           "pbKbo",
                      "pbKbp",         "pbKbNoun",      "pbKbNounReverse", "pbKba",
                      "pbKbs",         "pbKbd",         "pbKbf",           "pbKbg",
                      "pbKbh",         "pbKbj",         "pbKbk",           "pbKbl",
                      "pbKbDotComa",   "pbKbMark",      "pbKbz",           "pbKbx",
                      "pbKbc",         "pbKbv",         "pbKbb",           "pbKbn",
                      "pbKbm",         "pbKbComa",      "pbKbComa2",       "pbKbSpashReverse",
                      "pbKbBackSpace", "pbKbShift",     "pbKbLanguage",    "pbKbSpace"};
    for (QString& name : names)
        name.prepend(QStringLiteral("QPushButton#"));
    return names.join(QLatin1Char(','));
}

}  // namespace

using WidgetMaker = std::function<QWidget*(PELMARK_PREPEND_NAMESPACE(SessionManager)*)>;
// Qt Test keeps column values as QVariant, so a function type used as a column must be declared as
// a metatype. The macro specialises a Qt template and therefore stands outside the unnamed
// namespace, with the class names spelled through the namespace macro.
Q_DECLARE_METATYPE(WidgetMaker)
using StyleChange = std::function<void(PELMARK_PREPEND_NAMESPACE(WidgetStyle)&)>;
Q_DECLARE_METATYPE(StyleChange)

class TestStyleSheets : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this slot once before the other tests. The shared fixture exists only from
    // then on.
    void initTestCase();

    // Qt Test runs a slot ending in _data first and then calls the slot of the same name once for
    // each row it added. The pairs must keep matching names.
    void buildStyleSheet_data();
    void buildStyleSheet();
    void objectNameWithPlaceholders();
    void unlistedClass();
    void styleEquality_data();
    void styleEquality();
    void keptSheetsFollowEveryInput();
    void favoriteCaptionName();

    void categories_data();
    void categories();
    void buttonSubCategory_data();
    void buttonSubCategory();
    void customStyleBinding();
    void fixedSheetClassesIgnoreBindings();
    void shownStyle();

    void textLabelStyle();
    void widgetStyleSheetAndNamedStyles();
    void placedStyleSheet_data();
    void placedStyleSheet();
    void existingStylesAndClipboard();
    void customStyleBindings();

    void sheetsParseOnRealWidgets();

private:
    // Writes the rule a style should give under a selector, with the images path of the shared
    // fixture. It dereferences the fixture, so it can be called only after initTestCase(), which
    // holds for the _data slots too.
    QString rule(const WidgetStyle& style, const QString& selector) const
    {
        return style.styleSheet(fixture->theme->imagesPath(), selector);
    }

    // Shared by the tests that pass the style in themselves. They must leave the theme as they
    // found it. Tests that need styles in the skin create a KioskFixture of their own.
    std::unique_ptr<KioskFixture> fixture;
};

void TestStyleSheets::initTestCase()
{
    // An empty set of styles is enough here, because buildStyleSheet() gets its style as an
    // argument. If a check in this slot fails, Qt Test doesn't run the other tests.
    fixture.reset(new KioskFixture());
    QVERIFY(fixture->loadSkin(KioskFixture::Styles()));
    QVERIFY(!fixture->theme->imagesPath().isEmpty());
}

// Lists the expected rules of each class four times: editor and run mode, each with the plain and
// the rich style. The rows spell out which part of the widget takes which record, so a change to
// the sheet of a class needs a change here.
void TestStyleSheets::buildStyleSheet_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<bool>("runMode");
    QTest::addColumn<bool>("withSubStyles");
    QTest::addColumn<QStringList>("expected");

    const WidgetStyle rich = richStyle();
    const WidgetStyle plain = plainStyle();
    // A short name for rule(), which keeps the tables below readable. It captures this, as the
    // images path comes from the shared fixture.
    const auto r = [this](const WidgetStyle& s, const QString& selector) { return rule(s, selector); };
    for (const bool run : {false, true}) {
        const QString mode = run ? QStringLiteral(" run") : QStringLiteral(" editor");
        const QString outline = run ? kRunOutline : kOutline;
        for (const bool subs : {false, true}) {
            const WidgetStyle s = subs ? rich : plain;
            // The tag keeps row names distinct over the four passes, for example "ListWidget
            // editor" and "ListWidget run sub-styles".
            const QString tag = mode + (subs ? QStringLiteral(" sub-styles") : QString());
            // Captures by reference, so it always reads the mode, tag and flag of the current
            // pass. It is used only inside that pass.
            const auto row = [&](const char* className, const char* name, const QStringList& rules) {
                QTest::newRow(qPrintable(QString::fromLatin1(className) + tag))
                    << QString::fromLatin1(className) << QString::fromLatin1(name) << run << subs << rules;
            };

            // The widget and its inner list are made transparent, and the main style goes to the
            // "Box" part alone. "#scrollableListTestBox" is a fixed name that doesn't grow from
            // the object name, and it carries the outline that tells editor from run mode.
            QStringList list{"#list1{ background-color: rgba(255, 0, 0, 0); }",
                             "#list1List{ background-color: rgba(255, 0, 0, 0); }",
                             "#scrollableListTestBox{ background-color: rgba(255, 0, 0, 0); " + outline
                                 + " }",
                             r(s, "#list1Box")};
            // Sub-style 1 dresses the up part, 2 the down part and 0 the items, in that order in
            // the sheet. The item label takes just font and colour of sub-style 0. With the plain
            // style these four rules must be absent, not empty.
            if (subs)
                list << r(s.substyle(1), "#list1LbUp") << r(s.substyle(2), "#list1LbDown")
                     << r(s.substyle(0), "#list1ItemBox") << r(labelOf(s.substyle(0)), "#list1ItemLabel");
            row("ListWidget", "list1", list);

            // The object name ends in a number on purpose. The list's own parts append to the
            // whole name ("#list12LbUp"), while the item selectors take only its number, giving
            // "#providerItemBox12" and "#lbProviderItemCaption12".
            QStringList scrollable{"#list12{ background-color: rgba(255, 0, 0, 0); }",
                                   "#list12List{ background-color: rgba(255, 0, 0, 0); }",
                                   "#scrollableListTestBox{ background-color: rgba(255, 0, 0, 0); " + outline
                                       + " }",
                                   r(s, "#list12ListBox")};
            if (subs)
                scrollable << r(s.substyle(1), "#list12LbUp") << r(s.substyle(2), "#list12LbDown")
                           << r(s.substyle(0), "#providerItemBox12")
                           << r(labelOf(s.substyle(0)), "#lbProviderItemCaption12");
            row("ScrollableList", "list12", scrollable);

            // Unlike the two lists above, the text browser puts the outline on its own selector,
            // not on a separate test box.
            QStringList browser{"#info{ background-color: rgba(255, 0, 0, 0); " + outline + " }"};
            // Two rules share the selector "#infoBrowser": first the full sub-style 0, then its
            // font and colour. For equal selectors the later rule wins where both set a property,
            // so their order counts.
            if (subs)
                browser << r(s.substyle(1), "#infoLbUp") << r(s.substyle(2), "#infoLbDown")
                        << r(s.substyle(0), "#infoBrowser") << r(labelOf(s.substyle(0)), "#infoBrowser");
            // The box rule stands last here, after the sub-style rules, whereas the lists write it
            // before them.
            browser << r(s, "#infoBox");
            row("TextBrowser", "info", browser);

            QStringList pack{"#pack{ background-color: rgba(255, 0, 0, 0); }",
                             "#packList{ background-color: rgba(255, 0, 0, 0); }", r(s, "#packBox")};
            // No rule is expected from sub-style 0 although the rich style has one. Only the up
            // and down parts have styles of their own in this class.
            if (subs)
                pack << r(s.substyle(1), "#packLbUp") << r(s.substyle(2), "#packLbDown");
            row("PayPackTableWidget", "pack", pack);

            QStringList date;
            // The numbering differs from the lists: here sub-style 0 is the up button and 1 the
            // down button, and sub-style 2 goes unused.
            if (subs)
                date << r(s.substyle(0), "#dateButtonUp") << r(s.substyle(1), "#dateButtonDown");
            date << r(s, "#dateInputField");
            row("DateChooseWidget", "date", date);

            // These classes get one fixed rule by class name. Neither the object name "x" nor
            // anything from the style shows up in it, so all four passes expect the same text.
            for (const char* fixed : {"ProviderQuickSearchWidget", "PopupWidget", "BarcodeHandlerWidget",
                                      "CustomDigitalKeyboard", "CustomFullKeyboard"})
                row(fixed, "x", {QString::fromLatin1(fixed) + "{ background-color: rgba(255, 0, 0, 0); }"});

            // The alpha value is the only difference between the modes for the keyboards: in the
            // editor the area behind the keys stays visible as a tint, in run mode it is fully
            // transparent.
            const QString tint = run ? QStringLiteral("0") : QStringLiteral("50");
            // All keys take the main style through one selector list. The sub-styles of the rich
            // style must leave no trace in the sheet.
            row("KeyboardDigital", "dkb",
                {r(s, digitalGroup()), "KeyboardDigital{ background-color: rgba(0, 0, 255, " + tint + ");}"});
            row("KeyboardFull", "fkb",
                {r(s, fullGroup()), "KeyboardFull{ background-color: rgba(0, 0, 255, " + tint + ");}"});

            QStringList summ{r(s, "#sumCaption")};
            if (subs)
                summ << r(s.substyle(0), "#sumValue") << r(s.substyle(1), "#sumLine");
            // The box rule is expected even with the plain style, where no sub-style 2 was
            // inserted. It is the one sub-style rule in these tables that isn't tied to the flag.
            summ << r(s.substyle(2), "#sumBox") << "SummLine{ background-color: rgba(255, 0, 0, 0); }";
            row("SummLine", "sum", summ);

            // The group box itself is transparent and without a border; the main style is drawn by
            // its inner part.
            row("GroupBox", "group",
                {"#group{ background-color: rgba(255, 0, 0, 0); border : 0px; }", r(s, "#groupInner")});
            // The frame takes the complete main style and the label only font and colour, so
            // background and border appear once.
            row("ConnectionStatusWidget", "conn",
                {"ConnectionStatusWidget{ background-color: rgba(255, 0, 0, 0);}", r(s, "#connFrame"),
                 r(labelOf(s), "#connLabel")});
            // The 3 at the end of the object name returns in the item selectors, as with
            // ScrollableList. In run mode the table writes no border declaration at all, where the
            // lists write "border: 0px;".
            row("ProvidersTableWidget", "providerWidget3",
                {r(s, "#providerItemBox3"), "#providerItemPaddingBox{ border:0px; }",
                 "#providerViewContainer{ border: 0px; }",
                 "#providersTable{ background-color: rgba(255, 0, 0, 0); " + (run ? QString() : kOutline)
                     + " }",
                 "ProvidersTableWidget{ background-color: rgba(0, 0, 255, 0); }",
                 r(labelOf(s), "#lbProviderItemCaption3")});
            // Each of the three classes gets a transparent rule by class and another by name. The
            // visible style goes to the line edit and to the selection frame.
            for (const char* edit : {"ParameterLineEdit", "LineEdit", "DateTimeEdit"})
                row(edit, "edit",
                    {QString::fromLatin1(edit) + "{background-color: rgba(255, 0, 0, 0%);}",
                     "#edit{background-color: rgba(255, 0, 0, 0%);}", r(s, "#editLineEdit"),
                     r(s, "#editSelectFrame")});
            row("SwfWidget", "swf",
                {"#swf{background-color: rgba(255, 0, 0, 0%);}",
                 "#swfWeb{background-color: rgba(255, 0, 0, 0%);}", r(s, "#swfBox")});
            // For these button classes the outer widget is transparent and the style is written
            // for the inner "#btnButton". A rule on "#btn" itself would dress the wrong widget.
            for (const char* button :
                 {"ToolButton", "PushButton", "FullKeyboardButton", "DigitalKeyboardButton",
                  "ProviderSearchButton", "InformationTabButton", "LinkButton"})
                row(button, "btn", {"#btn{background-color: rgba(255, 0, 0, 0%);}", r(s, "#btnButton")});
            // Here the style goes straight to the object name without a suffix, since the label
            // draws the style itself.
            for (const char* label : {"TextLabel", "IniLabel"})
                row(label, "lbl", {"TextLabel{background-color: rgba(255, 0, 0, 0%);}", r(s, "#lbl")});
            row("BackgroundWidget", "back",
                {"BackgroundWidget{background-color: rgba(255, 0, 0, 0%);}", r(s, "#back")});
            // The only class in the tables with a single rule made from the style and no
            // transparent rule beside it, so its sheet is exactly that rule.
            row("CustomImage", "image", {r(s, "#image")});
        }
    }
}

void TestStyleSheets::buildStyleSheet()
{
    QFETCH(QString, className);
    QFETCH(QString, objectName);
    QFETCH(bool, runMode);
    QFETCH(bool, withSubStyles);
    QFETCH(QStringList, expected);
    // The style is built anew from the flag instead of travelling as a column. It equals the one
    // the row's rules were written from, because both come from the same two functions.
    const WidgetStyle style = withSubStyles ? richStyle() : plainStyle();
    // The rules are joined by one newline with none at the end. Order, spacing and the absence of
    // further rules are all part of the comparison.
    QCOMPARE(fixture->theme->buildStyleSheet(runMode, objectName, className, style),
             expected.join(QLatin1Char('\n')));
}

void TestStyleSheets::objectNameWithPlaceholders()
{
    // A "%" in an object name is text, never a placeholder.
    const WidgetStyle style = plainStyle();
    // The name holds both "%2" and "%1". If the sheet were filled by chained QString::arg() calls,
    // a later call would replace the marks that the name had brought in.
    const QString sheet = fixture->theme->buildStyleSheet(false, QStringLiteral("sum%2x%1"),
                                                          QStringLiteral("SummLine"), style);
    // The caption rule comes first in a SummLine sheet, so the newline in front of "#" belongs to
    // the rule text itself and not to the joining.
    QVERIFY2(sheet.contains(QStringLiteral("\n#sum%2x%1Caption{\n")), qPrintable(sheet));
    QVERIFY(sheet.contains(QStringLiteral("\n#sum%2x%1Box{\n")));
    const QString browser
        = fixture->theme->buildStyleSheet(true, QStringLiteral("b%1"), QStringLiteral("TextBrowser"), style);
    // The doubled blanks come from putting the run outline, which has a blank at each end, between
    // "0); " and " }".
    QVERIFY2(
        browser.startsWith(QStringLiteral("#b%1{ background-color: rgba(255, 0, 0, 0);  border: 0px;  }")),
        qPrintable(browser));
    const QString list
        = fixture->theme->buildStyleSheet(false, QStringLiteral("l%1"), QStringLiteral("ListWidget"), style);
    QVERIFY(list.startsWith(QStringLiteral("#l%1{ background-color: rgba(255, 0, 0, 0); }\n#l%1List{")));
}

void TestStyleSheets::unlistedClass()
{
    const WidgetStyle style = plainStyle();
    // With an unknown class and no object name there is nothing to select by, so the sheet is
    // empty instead of holding a rule for a bare "#".
    QCOMPARE(fixture->theme->buildStyleSheet(false, QString(), QStringLiteral("Unknown"), style), QString());
    // An unknown class with a name still gets its style, as a single rule on that name.
    QCOMPARE(fixture->theme->buildStyleSheet(false, QStringLiteral("x"), QStringLiteral("Unknown"), style),
             rule(style, QStringLiteral("#x")));
    // A default record: exactly the four declarations of border and font.
    const QString empty
        = fixture->theme->buildStyleSheet(true, QStringLiteral("x"), QStringLiteral("Other"), WidgetStyle());
    // Counts semicolons, one for each declaration. The number grows as soon as a default record
    // starts to write a colour or a background, which would then override what a widget inherits.
    QCOMPARE(empty.count(QLatin1Char(';')), 4);
}

// Each row changes one property of richStyle(). The new value must differ from the one there,
// otherwise the row would demand inequality of equal styles; toggles and "+ 1" steps take care of
// that whatever the base holds.
void TestStyleSheets::styleEquality_data()
{
    QTest::addColumn<StyleChange>("change");
    // Taking a StyleChange turns each lambda into the std::function type of the column. Qt Test
    // compares the type of the data with that of the column, so a bare lambda couldn't be streamed
    // in.
    const auto row = [](const char* name, StyleChange change) { QTest::newRow(name) << change; };
    row("background image", [](WidgetStyle& s) { s.setBgImage(QStringLiteral("other.png")); });
    row("background alignment", [](WidgetStyle& s) { s.setBgAlignment(Qt::AlignLeft | Qt::AlignTop); });
    row("background stretch", [](WidgetStyle& s) { s.setBgStretch(!s.isBgStretch()); });
    row("background repeat", [](WidgetStyle& s) { s.setBgRepeat(!s.isBgRepeat()); });
    row("background colour", [](WidgetStyle& s) { s.setBgColor(QStringLiteral("#abcdef")); });
    row("text colour", [](WidgetStyle& s) { s.setColor(QStringLiteral("#fedcba")); });
    row("border width", [](WidgetStyle& s) { s.setBorderWidth(s.borderWidth() + 1); });
    row("border style", [](WidgetStyle& s) { s.setBorderStyle(s.borderStyle() + 1); });
    row("border radius", [](WidgetStyle& s) { s.setBorderRadius(s.borderRadius() + 0.5); });
    row("border colour", [](WidgetStyle& s) { s.setBorderColor(QStringLiteral("blue")); });
    // Wraps a change of a QFont into a change of a style: copy the font, alter the copy, set it
    // back. The inner lambda holds the change by value, as it runs long after this function has
    // returned.
    const auto fontChange = [](std::function<void(QFont&)> change) {
        return [change](WidgetStyle& s) {
            QFont font = s.font();
            change(font);
            s.setFont(font);
        };
    };
    // The base font has 11 points, so this row compares 11 with 12.
    row("font size", fontChange([](QFont& f) { f.setPointSize(f.pointSize() + 1); }));
    row("font family", fontChange([](QFont& f) { f.setFamily(QStringLiteral("Other Family")); }));
    row("font weight", fontChange([](QFont& f) { f.setWeight(QFont::Bold); }));
    row("font italic", fontChange([](QFont& f) { f.setItalic(true); }));
    row("font underline", fontChange([](QFont& f) { f.setUnderline(true); }));
    row("font strike-out", fontChange([](QFont& f) { f.setStrikeOut(true); }));
    row("class name", [](WidgetStyle& s) { s.setObjectClassName(QStringLiteral("Other")); });
    row("favourites next",
        [](WidgetStyle& s) { s.favoritesStyle.setNextButtonImage(QStringLiteral("n.png")); });
    row("favourites previous",
        [](WidgetStyle& s) { s.favoritesStyle.setPrevButtonImage(QStringLiteral("p.png")); });
    // The base has the keys 0, 1 and 2. An entry under 7 that holds only defaults must still
    // count, so comparing just the sub-styles both sides have in common isn't enough.
    row("sub-style added", [](WidgetStyle& s) { s.substyles.insert(7, WidgetStyle()); });
    row("sub-style removed", [](WidgetStyle& s) { s.substyles.remove(1); });
    // Only the nested record changes, from "#000000" to "#0a0b0c"; the keys stay the same.
    // Equality must therefore go down into the sub-styles.
    row("sub-style changed", [](WidgetStyle& s) { s.substyles[0].setColor(QStringLiteral("#0a0b0c")); });
}

void TestStyleSheets::styleEquality()
{
    // Sheets are kept by the style they were built from: every field must tell two
    // styles apart.
    QFETCH(StyleChange, change);
    const WidgetStyle base = richStyle();
    // Two records built separately must be equal. Otherwise each row would pass just because
    // nothing ever compares equal.
    QVERIFY(base == richStyle());
    WidgetStyle changed = base;
    change(changed);
    // Both operators are asked, so that neither can drift away from the other.
    QVERIFY(!(changed == base));
    QVERIFY(changed != base);
    const WidgetStyle copy = changed;
    // A copy must carry the changed property along; a field left out of copying would show up
    // here.
    QVERIFY(copy == changed);
}

void TestStyleSheets::keptSheetsFollowEveryInput()
{
    // A sheet asked for again with the same inputs is the same text; any other input,
    // the skin's images folder included, gives the sheet of that input.
    TerminalTheme* theme = fixture->theme.get();
    const QString name = QStringLiteral("lbKept1");
    const QString label = QStringLiteral("TextLabel");
    const WidgetStyle base = plainStyle();
    // The reference text. It is compared again after each detour through another input, which
    // shows that no other sheet has taken its place.
    const QString first = theme->buildStyleSheet(true, name, label, base);
    QCOMPARE(theme->buildStyleSheet(true, name, label, base), first);

    // The name, class and mode stay the same and only the colour differs, so the style has to be
    // part of what a kept sheet is found by.
    WidgetStyle coloured = base;
    coloured.setColor(QStringLiteral("#123456"));
    QVERIFY(theme->buildStyleSheet(true, name, label, coloured).contains(QStringLiteral("#123456")));
    // Going back to the first style must give its own text again and not that of the style asked
    // for last.
    QCOMPARE(theme->buildStyleSheet(true, name, label, base), first);

    // The same style under another name: the selector must follow the name.
    QVERIFY(theme->buildStyleSheet(true, QStringLiteral("lbKept2"), label, base)
                .contains(QStringLiteral("#lbKept2{")));
    // The same name and style under another class. The expected text is written out in full, since
    // the TextLabel sheet would contain the same "#lbKept1" rule and differ only in the class rule
    // before it.
    QCOMPARE(theme->buildStyleSheet(true, name, QStringLiteral("BackgroundWidget"), base),
             QStringLiteral("BackgroundWidget{background-color: rgba(255, 0, 0, 0%);}\n")
                 + rule(base, QLatin1Char('#') + name));
    const QString table = QStringLiteral("ProvidersTableWidget");
    // The mode is checked on a table because the sheet of a TextLabel is the same in both modes.
    // The table writes its outline only in the editor.
    QVERIFY(theme->buildStyleSheet(false, name, table, base)
            != theme->buildStyleSheet(true, name, table, base));

    const QString imagesPath = theme->imagesPath();
    // Makes sure that the sheet really depends on the images folder; without this the next step
    // could prove nothing.
    QVERIFY(first.contains(imagesPath + QStringLiteral("back.png")));
    // Gives a folder beside the present one: ".../images/" becomes ".../otherImages/". cleanPath()
    // drops a trailing slash, so it is added again. The folder needn't exist, as only the text is
    // looked at.
    const QString otherPath
        = QDir::cleanPath(imagesPath + QStringLiteral("/../otherImages")) + QLatin1Char('/');
    theme->setImagesPath(otherPath);
    const QString moved = theme->buildStyleSheet(true, name, label, base);
    // The path is set back before the check and not after it. A failing QVERIFY2 leaves the
    // function at once, and the shared theme would then keep the wrong folder for the tests that
    // follow.
    theme->setImagesPath(imagesPath);
    QVERIFY2(moved.contains(otherPath + QStringLiteral("back.png")), qPrintable(moved));
    QCOMPARE(theme->buildStyleSheet(true, name, label, base), first);
}

void TestStyleSheets::favoriteCaptionName()
{
    const WidgetStyle style = plainStyle();
    // This name, with its "#" inside, gives no sheet at all for a LineEdit, although the class has
    // rules of its own and the style isn't empty.
    QCOMPARE(fixture->theme->buildStyleSheet(false, QStringLiteral("#lbFavoriteItemCaption1"),
                                             QStringLiteral("LineEdit"), style),
             QString());
    // Classes tested before the name keep their rules.
    QVERIFY(!fixture->theme
                 ->buildStyleSheet(false, QStringLiteral("#lbFavoriteItemCaption1"),
                                   QStringLiteral("ListWidget"), style)
                 .isEmpty());
}

// The rows hold functions that make a widget, not widgets, because most classes need the session
// of a fixture that exists only while the test runs. An empty category means that the theme has no
// style for the class.
void TestStyleSheets::categories_data()
{
    QTest::addColumn<WidgetMaker>("make");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("subCategory");

    using Make = std::function<QWidget*(SessionManager*)>;
    // Make is the same type as WidgetMaker, so the value fits the column. The conversion from a
    // lambda happens when this function is called.
    const auto add = [](const char* tag, Make make, const char* category, const char* sub) {
        QTest::newRow(tag) << make << QString::fromLatin1(category) << QString::fromLatin1(sub);
    };
    add(
        "PushButton", [](SessionManager* s) { return new PushButton(s, QStringLiteral("b")); }, "Buttons",
        "");
    add(
        "LinkButton", [](SessionManager* s) { return new LinkButton(s, QStringLiteral("b")); }, "Buttons",
        "");
    add(
        "InformationTabButton",
        [](SessionManager* s) { return new InformationTabButton(s, QStringLiteral("b")); }, "Buttons", "");
    add(
        "ListWidget", [](SessionManager* s) { return new ListWidget(s, QStringLiteral("l")); }, "Lists", "");
    add(
        "ScrollableList", [](SessionManager* s) { return new ScrollableList(s, QStringLiteral("l")); },
        "Lists", "");
    add(
        "TextBrowser", [](SessionManager* s) { return new TextBrowser(s, QStringLiteral("t")); }, "Lists",
        "");
    add(
        "PayPackTableWidget",
        [](SessionManager* s) { return new PayPackTableWidget(s, QStringLiteral("p")); }, "Lists", "");
    add(
        "SummLine", [](SessionManager* s) { return new SummLine(s, QStringLiteral("s")); }, "SummLines", "");
    add(
        "CustomImage", [](SessionManager*) { return new CustomImage(QStringLiteral("i")); }, "Images", "");
    // In spite of its class name a ToolButton counts as an image, with a sub-category of its own.
    add(
        "ToolButton", [](SessionManager*) { return new ToolButton(QStringLiteral("i")); }, "Images",
        "ProviderImages");
    add(
        "GifImage", [](SessionManager* s) { return new GifImage(s, QStringLiteral("g")); }, "Images",
        "GifImages");
    add(
        "SwfWidget", [](SessionManager* s) { return new SwfWidget(s, QStringLiteral("w")); }, "Images",
        "SwfWidget");
    add(
        "GroupBox", [](SessionManager*) { return new GroupBox(QStringLiteral("g")); }, "Containers", "");
    // The built-in keyboards have a sub-category each, while the two custom keyboards below use
    // the main style of "Keyboards" directly.
    add(
        "KeyboardDigital", [](SessionManager* s) { return new KeyboardDigital(s); }, "Keyboards", "Digital");
    add(
        "KeyboardFull", [](SessionManager* s) { return new KeyboardFull(s); }, "Keyboards", "Full");
    add(
        "CustomDigitalKeyboard",
        [](SessionManager* s) { return new CustomDigitalKeyboard(s, QStringLiteral("k")); }, "Keyboards", "");
    add(
        "CustomFullKeyboard",
        [](SessionManager* s) { return new CustomFullKeyboard(s, QStringLiteral("k")); }, "Keyboards", "");
    // The keys of custom keyboards have a category apart from both "Buttons" and "Keyboards".
    add(
        "DigitalKeyboardButton",
        [](SessionManager* s) { return new DigitalKeyboardButton(s, QStringLiteral("k")); }, "CustomKbButton",
        "");
    add(
        "FullKeyboardButton",
        [](SessionManager* s) { return new FullKeyboardButton(s, QStringLiteral("k")); }, "CustomKbButton",
        "");
    add(
        "ProvidersTableWidget",
        [](SessionManager* s) { return new ProvidersTableWidget(s, QStringLiteral("providerWidget1")); },
        "ProviderTables", "");
    // The connection status shares the style of the provider tables; textLabelStyle() depends on
    // this when it expects "tables" for the status label.
    add(
        "ConnectionStatusWidget", [](SessionManager*) { return new ConnectionStatusWidget(); },
        "ProviderTables", "");
    add(
        "LineEdit", [](SessionManager* s) { return new LineEdit(s, QStringLiteral("e")); }, "InputFields",
        "");
    add(
        "ParameterLineEdit", [](SessionManager* s) { return new ParameterLineEdit(s, QStringLiteral("e")); },
        "InputFields", "");
    add(
        "DateTimeEdit", [](SessionManager* s) { return new DateTimeEdit(s, QStringLiteral("e")); },
        "InputFields", "");
    add(
        "TextLabel", [](SessionManager* s) { return new TextLabel(s, QStringLiteral("t")); }, "Labels", "");
    add(
        "IniLabel", [](SessionManager* s) { return new IniLabel(s, QStringLiteral("t")); }, "Labels", "");
    add(
        "BackgroundWidget", [](SessionManager*) { return new BackgroundWidget(); }, "Backgrounds", "");
    // buildStyleSheet() knows rules for this class, but no category leads to it, so the theme
    // finds no style for a live widget.
    add(
        "DateChooseWidget", [](SessionManager*) { return new DateChooseWidget(QStringLiteral("d")); }, "",
        "");
    add(
        "plain QWidget", [](SessionManager*) { return new QWidget(); }, "", "");
}

void TestStyleSheets::categories()
{
    QFETCH(WidgetMaker, make);
    QFETCH(QString, category);
    QFETCH(QString, subCategory);

    // Declared before the widget, so it is destroyed after it. The widget was made with this
    // fixture's session and must not outlive it.
    KioskFixture local;
    // Every category gets a main style with its own colour, every sub-category a sub-style.
    const QStringList categories{"Buttons",     "Lists",     "SummLines",      "Images",
                                 "Containers",  "Keyboards", "CustomKbButton", "ProviderTables",
                                 "InputFields", "Labels",    "Backgrounds"};
    KioskFixture::Styles mainStyles;
    // The index becomes a two digit colour: "Buttons" at 0 gives "#000000", "Labels" at 9 gives
    // "#000009" and "Backgrounds" at 10 gives "#000010". Each category can thus be told by its
    // colour.
    for (int i = 0; i < categories.size(); ++i)
        mainStyles.insert(
            categories.at(i),
            KioskFixture::textStyle(QStringLiteral("#0000%1").arg(i, 2, 10, QLatin1Char('0')), 10));
    KioskFixture::Styles subStyles;
    // A sub-style is stored under "category/@/sub-category". The key also serves as its colour, so
    // a match names the exact entry that was used.
    for (const char* sub : {"Images/@/ProviderImages", "Images/@/GifImages", "Images/@/SwfWidget",
                            "Keyboards/@/Digital", "Keyboards/@/Full"})
        subStyles.insert(QString::fromLatin1(sub), KioskFixture::textStyle(QString::fromLatin1(sub), 10));
    QVERIFY(local.loadSkin(mainStyles, subStyles));

    std::unique_ptr<QWidget> widget(make(&local.session));
    WidgetStyle style;
    // A marker that no skin here contains. It shows that a failed lookup returns false and leaves
    // the caller's record alone.
    style.setColor(QStringLiteral("untouched"));
    const bool found = local.theme->getWidgetStyle(widget.get(), style);
    if (category.isEmpty()) {
        QVERIFY(!found);
        QCOMPARE(style.color(), QStringLiteral("untouched"));
        // With no style found the sheet is an empty string, not a sheet written from a default
        // record.
        QCOMPARE(local.theme->widgetStyleSheet(false, widget.get()), QString());
        return;
    }
    QVERIFY(found);
    // The sub-style wins over the main style where there is one. For a KeyboardFull the expected
    // colour is "Keyboards/@/Full".
    const QString expected = subCategory.isEmpty() ? mainStyles.value(category).color()
                                                   : category + QStringLiteral("/@/") + subCategory;
    QCOMPARE(style.color(), expected);
    // Without the sub-style the main style of the category applies.
    if (!subCategory.isEmpty()) {
        // The skin is loaded again without this one entry while the widget stays alive, so the
        // lookup has to follow the newly loaded skin.
        subStyles.remove(category + QStringLiteral("/@/") + subCategory);
        QVERIFY(local.loadSkin(mainStyles, subStyles));
        WidgetStyle fallBack;
        QVERIFY(local.theme->getWidgetStyle(widget.get(), fallBack));
        QCOMPARE(fallBack.color(), mainStyles.value(category).color());
    }
}

// The sub-category of a button comes from its object name. Several names here contain parts of
// others, which makes the order of the theme's tests matter.
void TestStyleSheets::buttonSubCategory_data()
{
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QString>("subCategory");
    QTest::newRow("next") << "btnProvidersWidgetNext"
                          << "Next";
    // The letters around the name show that it is searched for within the object name and needn't
    // be the whole of it.
    QTest::newRow("online next") << "xonlineCheckViewNextButtonx"
                                 << "Next";
    QTest::newRow("pay pack") << "btnProvidersWidgetPayPack"
                              << "ShowPaybox";
    // "btnPaymentPayboxBack" must give "Back", although it shares its beginning with
    // "btnPaymentPayboxPay" below, which gives "Pay".
    QTest::newRow("paybox back before pay") << "btnPaymentPayboxBack"
                                            << "Back";
    QTest::newRow("close search") << "btnProvidersSearchWidgetButtonClose"
                                  << "Back";
    QTest::newRow("search") << "btnProvidersWidgetSearch"
                            << "SearchProvider";
    QTest::newRow("main page") << "btnProviderParametersMainPage"
                               << "MainPage";
    // Must give "NextParameter" and not the plain "Next" that the first row expects for a similar
    // ending.
    QTest::newRow("next parameter") << "btnProviderParametersNext"
                                    << "NextParameter";
    QTest::newRow("prev parameter") << "btnProviderParametersPrev"
                                    << "PrevParameter";
    QTest::newRow("to pack") << "payDetailViewToPackButton"
                             << "ToPack";
    QTest::newRow("list next") << "providerQuickSearchViewButtonNext"
                               << "ListNext";
    // The same prefix as the close button of the search above, which gives "Back"; here the end of
    // the name decides.
    QTest::newRow("list prev") << "btnProvidersSearchWidgetButtonPrev"
                               << "ListPrev";
    QTest::newRow("tab") << "InformationTabButton1"
                         << "InformationTab";
    QTest::newRow("pay") << "btnPaymentPay"
                         << "Pay";
    QTest::newRow("paybox pay") << "btnPaymentPayboxPay"
                                << "Pay";
    // No known part in the name means no sub-category, so the main style of "Buttons" applies.
    QTest::newRow("plain") << "btnSomething"
                           << "";
}

void TestStyleSheets::buttonSubCategory()
{
    QFETCH(QString, objectName);
    QFETCH(QString, subCategory);
    KioskFixture local;
    KioskFixture::Styles subStyles;
    // All sub-styles are present in each row, with their names as colours. A wrong choice then
    // reports which one was taken instead of falling back to the main style.
    for (const char* sub : {"Next", "ShowPaybox", "Back", "SearchProvider", "MainPage", "NextParameter",
                            "PrevParameter", "ToPack", "ListNext", "ListPrev", "InformationTab", "Pay"})
        subStyles.insert(QStringLiteral("Buttons/@/") + QString::fromLatin1(sub),
                         KioskFixture::textStyle(QString::fromLatin1(sub), 10));
    QVERIFY(local.loadSkin({{QStringLiteral("Buttons"), KioskFixture::textStyle(QStringLiteral("main"), 10)}},
                           subStyles));
    // The class is LinkButton in each row, also for "InformationTabButton1". Only the object name
    // can make the difference.
    LinkButton button(&local.session, objectName);
    button.setObjectName(objectName);
    WidgetStyle style;
    QVERIFY(local.theme->getWidgetStyle(&button, style));
    QCOMPARE(style.color(), subCategory.isEmpty() ? QStringLiteral("main") : subCategory);
}

void TestStyleSheets::customStyleBinding()
{
    KioskFixture local;
    // The arguments are main styles, sub-styles, custom styles and, last, bindings from object
    // name to custom style. "gone" is bound but never defined.
    QVERIFY(local.loadSkin({{QStringLiteral("Labels"), KioskFixture::textStyle(QStringLiteral("main"), 10)}},
                           {},
                           {{QStringLiteral("mine"), KioskFixture::textStyle(QStringLiteral("custom"), 10)}},
                           {{QStringLiteral("bound"), QStringLiteral("mine")},
                            {QStringLiteral("dangling"), QStringLiteral("gone")}}));
    TextLabel bound(&local.session, QStringLiteral("bound"));
    bound.setObjectName(QStringLiteral("bound"));
    TextLabel dangling(&local.session, QStringLiteral("dangling"));
    dangling.setObjectName(QStringLiteral("dangling"));
    WidgetStyle style;
    QVERIFY(local.theme->getWidgetStyle(&bound, style));
    // The binding goes before the category: "Labels" has a style too, and it isn't the one
    // returned.
    QCOMPARE(style.color(), QStringLiteral("custom"));
    // A binding to a custom style that no longer exists falls back to the category.
    QVERIFY(local.theme->getWidgetStyle(&dangling, style));
    // The record still held "custom" from the call before, so this also shows that a successful
    // lookup overwrites it.
    QCOMPARE(style.color(), QStringLiteral("main"));
    // A null widget is a valid question with the answer false.
    QVERIFY(!local.theme->getWidgetStyle(nullptr, style));
}

void TestStyleSheets::fixedSheetClassesIgnoreBindings()
{
    KioskFixture local;
    // The skin has no main styles at all, so a result of true below can't come from a category.
    QVERIFY(local.loadSkin({}, {},
                           {{QStringLiteral("mine"), KioskFixture::textStyle(QStringLiteral("custom"), 10)}},
                           {{QStringLiteral("popup"), QStringLiteral("mine")}}));
    PopupWidget popup(&local.session);
    popup.setObjectName(QStringLiteral("popup"));
    BarcodeHandlerWidget barcode(&local.session);
#ifdef TERMINAL_PLUGIN_BUILD
    // The plug-in's build has no provider quick search.
    const std::initializer_list<QWidget*> widgets{&popup, &barcode};
#else
    ProviderQuickSearchWidget search(&local.session);
    const std::initializer_list<QWidget*> widgets{&popup, &barcode, &search};
#endif
    // For these classes the lookup reports success without filling the record. That differs from
    // an unknown class, which returns false; the fixed sheet needs no style, but it must still be
    // written.
    for (QWidget* widget : widgets) {
        WidgetStyle style;
        style.setColor(QStringLiteral("untouched"));
        QVERIFY(local.theme->getWidgetStyle(widget, style));
        QCOMPARE(style.color(), QStringLiteral("untouched"));
    }
    // The popup is bound to "mine", yet its sheet is the fixed rule without any trace of that
    // style.
    QCOMPARE(local.theme->widgetStyleSheet(true, &popup),
             QStringLiteral("PopupWidget{ background-color: rgba(255, 0, 0, 0); }"));
#ifndef TERMINAL_PLUGIN_BUILD
    QCOMPARE(local.theme->widgetStyleSheet(false, &search),
             QStringLiteral("ProviderQuickSearchWidget{ background-color: rgba(255, 0, 0, 0); }"));
#endif
}

void TestStyleSheets::shownStyle()
{
    // A list that shows a record under edit, though the skin binds it and has a main style.
    KioskFixture local;
    QVERIFY(local.loadSkin({{QStringLiteral("Lists"), KioskFixture::textStyle(QStringLiteral("main"), 10)}},
                           {},
                           {{QStringLiteral("mine"), KioskFixture::textStyle(QStringLiteral("custom"), 10)}},
                           {{QStringLiteral("list"), QStringLiteral("mine")}}));
    ListWidget list(&local.session, QStringLiteral("list"));
    list.setObjectName(QStringLiteral("list"));
    TextLabel item(&local.session, QStringLiteral("listItemLabel"));
    // The label finds its style through its owner. It is the owner's shown record, not the label's
    // own category, that must reach it.
    item.setOwnerWidget(&list);
    // A second list with neither a binding nor a shown record. It proves that the record belongs
    // to one widget and not to the whole class.
    ListWidget other(&local.session, QStringLiteral("other"));
    WidgetStyle edited = KioskFixture::textStyle(QStringLiteral("edited"), 12);
    edited.substyles.insert(0, KioskFixture::textStyle(QStringLiteral("element"), 14));
    local.theme->setShownStyle(&list, edited);
    WidgetStyle style;
    QVERIFY(local.theme->getWidgetStyle(&list, style));
    // Compares the complete record, sub-style included, and not just its colour.
    QCOMPARE(style, edited);
    // Its item texts take their part of the record; other widgets keep the skin's styles.
    QCOMPARE(local.theme->textLabelStyle(&item).color(), QStringLiteral("element"));
    QCOMPARE(local.theme->textLabelStyle(&item).font().pointSize(), 14);
    QVERIFY(local.theme->getWidgetStyle(&other, style));
    QCOMPARE(style.color(), QStringLiteral("main"));
    // A new record replaces the one shown; the skin's own maps never change.
    local.theme->setShownStyle(&list, KioskFixture::textStyle(QStringLiteral("again"), 12));
    QVERIFY(local.theme->getWidgetStyle(&list, style));
    QCOMPARE(style.color(), QStringLiteral("again"));
    // The shown record is laid over the lookup only. Were it written into the skin, an edit that
    // is still open would change the other widgets of the category as well.
    QCOMPARE(local.theme->mainStyle(QStringLiteral("Lists")).color(), QStringLiteral("main"));
    QCOMPARE(local.theme->customStyles().value(QStringLiteral("mine")).color(), QStringLiteral("custom"));
}

void TestStyleSheets::textLabelStyle()
{
    KioskFixture local;
    // The owner styles carry border widths 4, 5 and 6. A width of 0 in a result then proves that
    // only font and colour were taken over, and a width of 6 that the whole record was.
    WidgetStyle labels = KioskFixture::textStyle(QStringLiteral("labels"), 9);
    WidgetStyle tables = KioskFixture::textStyle(QStringLiteral("tables"), 15);
    tables.setBgColor(QStringLiteral("blue"));
    tables.setBorderWidth(4);
    WidgetStyle lists = KioskFixture::textStyle(QStringLiteral("lists"), 16);
    lists.setBorderWidth(5);
    WidgetStyle summ = KioskFixture::textStyle(QStringLiteral("summ"), 17);
    summ.setBorderWidth(6);
    WidgetStyle summValue = KioskFixture::textStyle(QStringLiteral("value"), 18);
    summ.substyles.insert(0, summValue);
    QVERIFY(local.loadSkin({{QStringLiteral("Labels"), labels},
                            {QStringLiteral("ProviderTables"), tables},
                            {QStringLiteral("Lists"), lists},
                            {QStringLiteral("SummLines"), summ}}));
    TerminalTheme* theme = local.theme.get();

    // A null widget gives a record without a colour instead of a crash.
    QCOMPARE(theme->textLabelStyle(nullptr).color(), QString());

    // A label of the connection status widget: the owner's font and colour only.
    ConnectionStatusWidget status;
    // "tables" is the style of the owner's category. Its blue background and its border of 4 must
    // not come along, because the frame around the label already shows them.
    WidgetStyle statusLabel = theme->textLabelStyle(status.textLabel());
    QCOMPARE(statusLabel.color(), QStringLiteral("tables"));
    QCOMPARE(statusLabel.font().pointSize(), 15);
    QCOMPARE(statusLabel.bgColor(), QString());
    QCOMPARE(statusLabel.borderWidth(), 0);

    // A list's item label: sub-style 0 when there is one, else the owner's style.
    ListWidget list(&local.session, QStringLiteral("list"));
    TextLabel item(&local.session, QStringLiteral("item"));
    item.setOwnerWidget(&list);
    // "Lists" has no sub-style 0 here, so the label falls back to the list's main style, again
    // without the border of 5. shownStyle() covers the case with a sub-style.
    QCOMPARE(theme->textLabelStyle(&item).color(), QStringLiteral("lists"));
    QCOMPARE(theme->textLabelStyle(&item).borderWidth(), 0);

    // A provider item caption of a table takes the table's font and colour.
    ProvidersTableWidget table(&local.session, QStringLiteral("providerWidget1"));
    TextLabel caption(&local.session, QStringLiteral("lbProviderItemCaption1"));
    // The object name is set because it is what marks the label as an item caption; the owner
    // alone says only which table it belongs to.
    caption.setObjectName(QStringLiteral("lbProviderItemCaption1"));
    caption.setOwnerWidget(&table);
    QCOMPARE(theme->textLabelStyle(&caption).color(), QStringLiteral("tables"));
    QCOMPARE(theme->textLabelStyle(&caption).borderWidth(), 0);
    // Without an owner it falls back to its own style.
    caption.setOwnerWidget(nullptr);
    // The name still says item caption, but without an owner there is no table to ask, so the
    // "Labels" category applies.
    QCOMPARE(theme->textLabelStyle(&caption).color(), QStringLiteral("labels"));

    // Sum line parts: the caption the whole owner style, the value its sub-style 0.
    SummLine line(&local.session, QStringLiteral("paySummLine"));
    // The caption is the exception among these labels: it gets the border of 6 too, the complete
    // style of the sum line.
    QCOMPARE(theme->textLabelStyle(line.caption()).color(), QStringLiteral("summ"));
    QCOMPARE(theme->textLabelStyle(line.caption()).borderWidth(), 6);
    QCOMPARE(theme->textLabelStyle(line.value()).color(), QStringLiteral("value"));
    SummLine noValueStyle(&local.session, QStringLiteral("otherSummLine"));
    summ.substyles.clear();
    QVERIFY(local.loadSkin({{QStringLiteral("Labels"), labels}, {QStringLiteral("SummLines"), summ}}));
    // Without sub-style 0 the value goes to "Labels" and not to the main style of its owner. A
    // list's item label behaves differently in the same situation.
    QCOMPARE(local.theme->textLabelStyle(noValueStyle.value()).color(), QStringLiteral("labels"));

    // A widget the skin has no style for: an empty style with its class name.
    QVERIFY(local.loadSkin({}));
    QWidget plain;
    QCOMPARE(local.theme->textLabelStyle(&plain).objectClassName(), QStringLiteral("QWidget"));
    TextLabel unstyled(&local.session, QStringLiteral("u"));
    QCOMPARE(local.theme->textLabelStyle(&unstyled).objectClassName(), QStringLiteral("TextLabel"));
}

void TestStyleSheets::widgetStyleSheetAndNamedStyles()
{
    KioskFixture local;
    const WidgetStyle labels = KioskFixture::textStyle(QStringLiteral("green"), 9);
    QVERIFY(local.loadSkin({{QStringLiteral("Labels"), labels}}));
    IniLabel label(&local.session, QStringLiteral("macro"));
    label.setObjectName(QStringLiteral("macro"));
    // widgetStyleSheet() must equal the lookup and the building done by hand, with the object name
    // and the class taken from the widget.
    QCOMPARE(local.theme->widgetStyleSheet(true, &label),
             local.theme->buildStyleSheet(true, QStringLiteral("macro"), QStringLiteral("IniLabel"), labels));
    // An IniLabel gets the TextLabel class rule.
    QVERIFY(local.theme->widgetStyleSheet(true, &label).startsWith(QStringLiteral("TextLabel{")));

    // Asking for an unknown name gives a record without a class name.
    QCOMPARE(local.theme->namedStyle(QStringLiteral("fresh")).objectClassName(), QString());
    // Asking for a sheet by an unknown name isn't a pure read: it leaves a default style in the
    // skin under that name, which existingStyles() then lists.
    const QString sheet
        = local.theme->styleSheetByName(false, QStringLiteral("fresh"), QStringLiteral("PushButton"));
    QCOMPARE(sheet,
             local.theme->buildStyleSheet(false, QStringLiteral("fresh"), QStringLiteral("PushButton"),
                                          WidgetStyle()));
    QVERIFY(local.theme->existingStyles(QString()).contains(QStringLiteral("fresh")));
}

void TestStyleSheets::placedStyleSheet_data()
{
    // Which style a placed widget's sheet is written from, with or without the font of a
    // fit (the skin's font, or a smaller one after a step down). "labels", "lists",
    // "summ" and "custom" are the new-format skin's styles, "named" the old-format skin's
    // style of lblTitle, "default" a default record with the widget's class name, "blank"
    // a default record added to the skin under the widget's name, "none" no sheet.
    QTest::addColumn<bool>("oldFormat");
    QTest::addColumn<QString>("widget");  // class, space, object name
    QTest::addColumn<int>("fittedSize");  // 0: no fit, -1: the skin's font, else points
    QTest::addColumn<bool>("runMode");
    QTest::addColumn<QString>("source");
    // True means that the sheet must be the one for run mode, whatever the runMode column says.
    QTest::addColumn<bool>("kioskLook");

    QTest::newRow("label") << false << "TextLabel lblTitle" << 0 << false << "labels" << true;
    QTest::newRow("label fitted at the skin's size")
        << false << "TextLabel lblTitle" << -1 << false << "labels" << true;
    QTest::newRow("label after a step down")
        << false << "TextLabel lblTitle" << 9 << true << "labels" << true;
    // A sum line's caption is fitted in its owner's style, and placed in its own.
    QTest::newRow("sum line caption")
        << false << "SummLineCaption paySummLine" << 0 << true << "labels" << true;
    QTest::newRow("sum line caption fitted")
        << false << "SummLineCaption paySummLine" << 11 << true << "summ" << true;
    QTest::newRow("label with its own style")
        << false << "TextLabel lblBound" << 0 << true << "custom" << true;
    QTest::newRow("label with its own style fitted")
        << false << "TextLabel lblBound" << 8 << true << "custom" << true;
    // The skin has no style for buttons: placed, a button keeps its sheet; fitted, its text
    // is written in a default style.
    QTest::newRow("button without a style") << false << "PushButton btnGo" << 0 << true << "none" << true;
    QTest::newRow("button without a style fitted")
        << false << "PushButton btnGo" << 10 << true << "default" << true;
    // In the editor too a placed widget has the kiosk look.
    QTest::newRow("list in the editor") << false << "ListWidget lstItems" << 0 << false << "lists" << true;

    // The plug-in's build styles the widgets of an old-format skin by their names, in the
    // session's look; the designer's build finds no style by class in such a skin.
    QTest::newRow("old format, named label")
        << true << "TextLabel lblTitle" << 0 << false << (kPluginBuild ? "named" : "none") << !kPluginBuild;
    // Here runMode is true already, so the look can't differ between the two builds; only the
    // source of the style does.
    QTest::newRow("old format, named label fitted")
        << true << "TextLabel lblTitle" << 9 << true << (kPluginBuild ? "named" : "default") << true;
    QTest::newRow("old format, button without a named style fitted")
        << true << "PushButton btnGo" << 10 << false << (kPluginBuild ? "blank" : "default") << !kPluginBuild;
    // Run mode is off and the class has an outline, so this row shows the look directly: the
    // plug-in's build is expected to write "1px solid black" and the designer's build no sheet at
    // all.
    QTest::newRow("old format, list without a named style in the editor")
        << true << "ListWidget lstItems" << 0 << false << (kPluginBuild ? "blank" : "none") << !kPluginBuild;
}

void TestStyleSheets::placedStyleSheet()
{
    QFETCH(bool, oldFormat);
    QFETCH(QString, widget);
    QFETCH(int, fittedSize);
    QFETCH(bool, runMode);
    QFETCH(QString, source);
    QFETCH(bool, kioskLook);

    KioskFixture local;
    // The records differ in colour and size, and some also in border or background, so that a
    // sheet written from the wrong source can't equal the expected one.
    WidgetStyle labels = KioskFixture::textStyle(QStringLiteral("#111111"), 20);
    labels.setBorderWidth(2);
    WidgetStyle lists = KioskFixture::textStyle(QStringLiteral("#222222"), 11);
    lists.setBgColor(QStringLiteral("#abcdef"));
    WidgetStyle summ = KioskFixture::textStyle(QStringLiteral("#333333"), 14);
    // The sum line's value style has 13 points against the 14 of its main style. The fitted
    // caption must come from the main one.
    summ.substyles.insert(0, KioskFixture::textStyle(QStringLiteral("#343434"), 13));
    const WidgetStyle custom
        = KioskFixture::textStyle(QStringLiteral("#444444"), 16, QStringLiteral("Serif"));
    WidgetStyle named = KioskFixture::textStyle(QStringLiteral("#555555"), 18);
    named.setBorderWidth(3);
    // Declared after the fixture, so it is destroyed first, while the session still exists. The
    // last statement of the test takes it out of the session for that reason.
    TerminalTheme oldSkin;
    TerminalTheme* theme = &oldSkin;
    if (oldFormat) {
        QVERIFY(loadOldFormatSkin(local, oldSkin, {{QStringLiteral("lblTitle"), named}}));
        // This theme isn't the fixture's own, so the session has to be told about it before any
        // widget is made.
        local.session.setCurrentTheme(&oldSkin);
    } else {
        theme = local.loadSkin({{QStringLiteral("Labels"), labels},
                                {QStringLiteral("Lists"), lists},
                                {QStringLiteral("SummLines"), summ}},
                               {}, {{QStringLiteral("mine"), custom}},
                               {{QStringLiteral("lblBound"), QStringLiteral("mine")}});
        QVERIFY(theme);
    }
    // The session gets the same mode as the call, because a theme that styles by name follows the
    // session's look.
    local.session.setIsFormViewerRun(runMode);

    const QString className = widget.section(QLatin1Char(' '), 0, 0);
    const QString name = widget.section(QLatin1Char(' '), 1, 1);
    std::unique_ptr<QWidget> made;
    QWidget* placed = nullptr;
    if (className == QLatin1String("SummLineCaption")) {
        // The row's class "SummLineCaption" stands for the caption inside a SummLine. The
        // unique_ptr owns the line, and placed only points into it.
        auto* line = new SummLine(&local.session, name);
        made.reset(line);
        placed = line->caption();
    } else {
        if (className == QLatin1String("TextLabel"))
            made.reset(new TextLabel(&local.session, name));
        else if (className == QLatin1String("PushButton"))
            made.reset(new PushButton(&local.session, name));
        else
            made.reset(new ListWidget(&local.session, name));
        made->setObjectName(name);
        placed = made.get();
    }
    // Name and class are read from the placed widget and not from the row, as for a caption the
    // row describes the sum line around it.
    const QString objectName = placed->objectName();
    const QString realClass = kioskClassName(placed);
    // Before the call only a row with the source "named" may have a style under this name. Without
    // this check the one at the end couldn't tell an added style from one that was there before.
    QVERIFY(!theme->hasNamedStyle(objectName) || source == QLatin1String("named"));

    // The sources "none" and "blank" keep this default record. "default" differs from "blank" only
    // by the class name, which is enough to make the two unequal.
    WidgetStyle expected;
    if (source == QLatin1String("labels"))
        expected = labels;
    else if (source == QLatin1String("lists"))
        expected = lists;
    else if (source == QLatin1String("summ"))
        expected = summ;
    else if (source == QLatin1String("custom"))
        expected = custom;
    else if (source == QLatin1String("named"))
        expected = theme->namedStyle(QStringLiteral("lblTitle"));
    else if (source == QLatin1String("default"))
        expected.setObjectClassName(realClass);

    // Left empty it means that no fit took place, which is a different case from a fit that ended
    // at the skin's own size.
    std::optional<QFont> font;
    WidgetStyle textStyle;
    if (fittedSize != 0) {
        // What the fit measures with, and the font it passes.
        textStyle = theme->placedTextStyle(placed);
        // Compared before the font is changed below, since the fit measures with the skin's own
        // size.
        QCOMPARE(textStyle, expected);
        // With -1 the font is passed on unchanged. With 9 for "labels" the 20 points become 9, and
        // colour and border stay as they are.
        font = expected.font();
        if (fittedSize > 0)
            font->setPointSizeF(fittedSize);
        // The fitted font is the only difference between the style of the skin and the one the
        // sheet is written from.
        expected.setFont(*font);
    }
    const QString sheet = theme->placedStyleSheet(runMode, placed, font);
    // The fit hands over the text style it took, and gets the same sheet.
    if (font)
        QCOMPARE(theme->placedStyleSheet(runMode, placed, font, &textStyle), sheet);
    if (source == QLatin1String("none")) {
        QCOMPARE(sheet, QString());
    } else {
        // In the row "list in the editor" runMode is false but the sheet for run mode is expected.
        // In rows without the kiosk look the mode of the row is used.
        QCOMPARE(sheet, theme->buildStyleSheet(kioskLook ? true : runMode, objectName, realClass, expected));
        // Looks for the size in the text as well, for example " 9pt ", so the row doesn't rest on
        // the comparison of two built sheets alone.
        if (fittedSize > 0)
            QVERIFY(sheet.contains(QStringLiteral(" %1pt ").arg(fittedSize)));
    }
    // The black outline shows only in a sheet that exists and is written for the editor. Both list
    // rows run with runMode off, so its absence proves the kiosk look.
    if (className == QLatin1String("ListWidget"))
        QCOMPARE(sheet.contains(QStringLiteral("1px solid black")), !sheet.isEmpty() && !kioskLook);
    // Only styling by name adds a style to the skin, a default one under a missing name.
    QCOMPARE(theme->hasNamedStyle(objectName),
             source == QLatin1String("named") || source == QLatin1String("blank"));
    if (source == QLatin1String("blank"))
        QCOMPARE(theme->namedStyle(objectName), WidgetStyle());
    // The session outlives oldSkin, and a pointer kept to it would dangle once this function
    // returns.
    local.session.setCurrentTheme(nullptr);
}

void TestStyleSheets::existingStylesAndClipboard()
{
    KioskFixture local;
    QVERIFY(local.loadSkin({}));
    // Named styles made by the style sheet of a name are default records (no class name):
    // only an empty class name fits them.
    local.theme->styleSheetByName(true, QStringLiteral("a"), QStringLiteral("LinkButton"));
    local.theme->styleSheetByName(true, QStringLiteral("b"), QStringLiteral("TextLabel"));
    // The class given to styleSheetByName() shapes the sheet but isn't stored in the new record,
    // so looking for that class finds nothing.
    QCOMPARE(local.theme->existingStyles(QStringLiteral("LinkButton")).size(), 0);
    QCOMPARE(local.theme->existingStyles(QString()).keys(), (QStringList{"a", "b"}));

    // The spy must be connected before the clipboard is set, otherwise the signal goes by
    // uncounted.
    QSignalSpy changed(local.theme.get(), &TerminalTheme::stylePartClipboardChanged);
    QVERIFY(!local.theme->hasStylePartClipboard());
    local.theme->setStylePartClipboard(KioskFixture::textStyle(QStringLiteral("copied"), 9));
    QVERIFY(local.theme->hasStylePartClipboard());
    QCOMPARE(local.theme->stylePartClipboard().color(), QStringLiteral("copied"));
    QCOMPARE(changed.count(), 1);
}

void TestStyleSheets::customStyleBindings()
{
    KioskFixture local;
    QVERIFY(local.loadSkin({}));
    TerminalTheme* theme = local.theme.get();
    // An empty style name means "remove the binding". For a widget that has none it must not leave
    // an empty entry behind.
    theme->setWidgetCustomStyle(QStringLiteral("w1"), QString());
    QVERIFY(theme->widgetCustomStyles().isEmpty());
    theme->setWidgetCustomStyle(QStringLiteral("w1"), QStringLiteral("s1"));
    theme->setWidgetCustomStyle(QStringLiteral("w2"), QStringLiteral("s1"));
    theme->setWidgetCustomStyle(QStringLiteral("w3"), QStringLiteral("s2"));
    // A widget has at most one custom style: the second call replaces "s2" instead of adding to
    // it.
    theme->setWidgetCustomStyle(QStringLiteral("w3"), QStringLiteral("s3"));
    QCOMPARE(theme->widgetCustomStyle(QStringLiteral("w3"), false), QStringLiteral("s3"));
    theme->setWidgetCustomStyle(QStringLiteral("w2"), QString());
    QCOMPARE(theme->widgetCustomStyles().keys(), (QStringList{"w1", "w3"}));
    // Binds w2 again so that two widgets share "s1", which lets the next step show that all
    // bindings to a style go at once.
    theme->setWidgetCustomStyle(QStringLiteral("w2"), QStringLiteral("s1"));
    // Takes style names, not widget names. Both w1 and w2 lose their binding to "s1", and the name
    // "none", which no widget uses, is passed over.
    theme->removeWidgetCustomStyles({QStringLiteral("s1"), QStringLiteral("none")});
    QCOMPARE(theme->widgetCustomStyles().keys(), (QStringList{"w3"}));
}

void TestStyleSheets::sheetsParseOnRealWidgets()
{
    KioskFixture local;
    const QStringList categories{"Buttons",     "Lists",     "SummLines",      "Images",
                                 "Containers",  "Keyboards", "CustomKbButton", "ProviderTables",
                                 "InputFields", "Labels",    "Backgrounds"};
    KioskFixture::Styles mainStyles;
    // The styles are filled as far as possible: background image and repeat, borders, and for
    // labels also the bold, italic, underline and strike-out font. Each of them adds text that Qt
    // has to parse.
    for (const QString& category : categories) {
        WidgetStyle style = richStyle();
        style.setBgImage(QStringLiteral("back.png"));
        style.setBgRepeat(true);
        WidgetStyle italic = style;
        QFont font = italic.font();
        font.setItalic(true);
        font.setUnderline(true);
        font.setStrikeOut(true);
        font.setBold(true);
        italic.setFont(font);
        mainStyles.insert(category, category == QLatin1String("Labels") ? italic : style);
    }
    QVERIFY(local.loadSkin(mainStyles));
    // A real picture is stored under the name the styles use, so the image path in the sheets
    // leads to a file that Qt can load.
    QImage back(8, 8, QImage::Format_ARGB32);
    back.fill(Qt::green);
    QVERIFY(back.save(local.theme->imagesPath() + QStringLiteral("back.png")));
    SessionManager* s = &local.session;
    // Owns all widgets below as their parent and deletes them. It is declared after the fixture,
    // so the widgets go before the session they were made with.
    QWidget host;
    // The list only points to the widgets and doesn't own them. The comma before the conditional
    // entry may stay when that entry is left out, because a braced list allows a trailing one.
    const QList<QWidget*> widgets{new PushButton(s, QStringLiteral("b"), &host),
                                  new ListWidget(s, QStringLiteral("l"), &host),
                                  new ScrollableList(s, QStringLiteral("s"), &host),
                                  new TextBrowser(s, QStringLiteral("t"), &host),
                                  new PayPackTableWidget(s, QStringLiteral("p"), &host),
                                  new SummLine(s, QStringLiteral("sl"), &host),
                                  new CustomImage(QStringLiteral("ci"), &host),
                                  new ToolButton(QStringLiteral("tb"), &host),
                                  new GifImage(s, QStringLiteral("g"), &host),
                                  new SwfWidget(s, QStringLiteral("w"), &host),
                                  new GroupBox(QStringLiteral("gb"), &host),
                                  new KeyboardDigital(s, &host),
                                  new KeyboardFull(s, &host),
                                  new CustomDigitalKeyboard(s, QStringLiteral("cd"), &host),
                                  new CustomFullKeyboard(s, QStringLiteral("cf"), &host),
                                  new DigitalKeyboardButton(s, QStringLiteral("db"), &host),
                                  new FullKeyboardButton(s, QStringLiteral("fb"), &host),
                                  new ProvidersTableWidget(s, QStringLiteral("providerWidget2"), &host),
                                  new ConnectionStatusWidget(&host),
                                  new LineEdit(s, QStringLiteral("le"), &host),
                                  new ParameterLineEdit(s, QStringLiteral("pe"), &host),
                                  new DateTimeEdit(s, QStringLiteral("de"), &host),
                                  new DateChooseWidget(QStringLiteral("dc"), &host),
                                  new TextLabel(s, QStringLiteral("tl"), &host),
                                  new IniLabel(s, QStringLiteral("il"), &host),
                                  new BackgroundWidget(&host),
                                  new PopupWidget(s, &host),
                                  new BarcodeHandlerWidget(s, &host),
#ifndef TERMINAL_PLUGIN_BUILD
                                  new ProviderQuickSearchWidget(s, &host)
#endif
    };
    WarningCatcher warnings;
    {
        // The catcher sees what Qt says about a sheet it cannot parse.
        QLabel broken;
        // The closing brace is left out on purpose, so that Qt has something to complain about.
        broken.setStyleSheet(QStringLiteral("QLabel{ color: red"));
        // Qt parses the sheet when the widget is polished, and this label is never shown, so
        // polishing is asked for explicitly.
        broken.ensurePolished();
        // Without this check an empty list of warnings at the end could also mean that the catcher
        // doesn't work or that Qt words the message differently.
        QVERIFY(!warnings.matching(QStringLiteral("Could not parse")).isEmpty());
        // Drops the warning provoked here, which would otherwise be found by the final check.
        warnings.messages.clear();
    }
    for (const bool run : {false, true}) {
        for (QWidget* widget : widgets) {
            // Rules select by object name, so a widget without one needs a name first. A name
            // equal to the class becomes "PopupWidget1", for example; names ending in a number
            // also feed the classes that use it in their selectors.
            if (widget->objectName().isEmpty() || widget->objectName() == kioskClassName(widget))
                widget->setObjectName(kioskClassName(widget) + QStringLiteral("1"));
            // Every class case in both modes, from the rich style with all sub-styles.
            widget->setStyleSheet(
                local.theme->buildStyleSheet(run, widget->objectName(), kioskClassName(widget), richStyle()));
            // The second sheet replaces the first and comes from the loaded skin, with the
            // background image. For a class without a category, such as DateChooseWidget, it is
            // empty.
            widget->setStyleSheet(local.theme->widgetStyleSheet(run, widget));
        }
        // Showing the host and handling events makes Qt polish and paint the children with their
        // sheets. Hiding it lets the second mode start with a fresh show.
        host.resize(800, 600);
        host.show();
        QCoreApplication::processEvents();
        host.hide();
    }
    // On a failure the messages themselves are printed, since the check alone wouldn't tell which
    // sheet was at fault.
    QVERIFY2(warnings.matching(QStringLiteral("Could not parse")).isEmpty(),
             qPrintable(warnings.matching(QStringLiteral("Could not parse")).join(QLatin1Char('\n'))));
}

// Creates the application object that widgets need before any of them is made, and runs the slots.
// The generated moc code is included after it because the test class is defined in a source file
// and not in a header.
QTEST_MAIN(TestStyleSheets)
#include "tst_stylesheets.moc"
