/*
 * Checks that form files keep their content when they are loaded into widgets and saved again.
 * Small builders make records of a position and a "wgt" object and join them into form text; a
 * controller reads that text from a file in the fixture's folder or from a map, and the tests look
 * at the live widgets, the saved text or both. One table of records, with a row per class, feeds
 * both the test of single classes and the test of one form with all of them. Tests of a single key
 * skip the files and load a lone placement. Each test makes its own fixture or session, so no test
 * depends on what another one left behind.
 */
#include "basetextscalewidget.h"
#include "digitalkeyboardbutton.h"
#include "exactjson.h"
#include "groupbox.h"
#include "informationtabbutton.h"
#include "inilabel.h"
#include "kioskfixture.h"
#include "linkbutton.h"
#include "nativewidgetcontroller.h"
#ifndef TERMINAL_PLUGIN_BUILD
#include "pluginviewcontainer.h"
#endif
#include "pushbutton.h"
#include "summline.h"
#include "testfiles.h"
#include "textlabel.h"
#include "widgetfactory.h"
#include "widgetscontroller.h"

#include <QGraphicsProxyWidget>
#include <QGroupBox>
#include <QJsonDocument>
#include <QLabel>
#include <QLayout>
#include <QtTest>

#include <limits>

PELMARK_USE_NAMESPACE

using TestFiles::readFile;
using TestFiles::writeFile;

namespace {

// Text that is no valid JSON gives an empty map and not an error, so a broken file shows up in the
// tests as missing keys in the comparison that follows.
QVariantMap parse(const QByteArray& json)
{
    return QJsonDocument::fromJson(json).toVariant().toMap();
}

// Wraps the records in a form with a fixed head. The subclassId and the keyLanguages property are
// there to be found again after saving: everyKeyRoundTrips compares both, so a change here must be
// made there too.
QByteArray formText(const QList<QVariantMap>& records)
{
    QVariantList widgets;
    for (const QVariantMap& record : records)
        widgets.append(record);
    const QVariantMap form{{QStringLiteral("gridCols"), 50},
                           {QStringLiteral("gridRows"), 40},
                           {QStringLiteral("viewId"), QStringLiteral("testView")},
                           {QStringLiteral("subclassId"), QStringLiteral("variant")},
                           {QStringLiteral("properties"),
                            QVariantMap{{QStringLiteral("keyLanguages"), QStringLiteral("ru,en")}}},
                           {QStringLiteral("widgets"), widgets}};
    return QJsonDocument::fromVariant(form).toJson();
}

// Builds a complete record around the given "wgt" object. Tests rely on the fixed numbers: x1 is
// expected as 11 and the default z as 3 after loading or saving. Records made here all lie on the
// same cells, which is fine where only keys and values count; placedRecord is for tests in which
// the place matters.
QVariantMap record(const QVariantMap& wgt, double z = 3)
{
    return QVariantMap{{QStringLiteral("position"),
                        QVariantMap{{QStringLiteral("x"), 1},
                                    {QStringLiteral("y"), 2},
                                    {QStringLiteral("x1"), 11},
                                    {QStringLiteral("y1"), 12},
                                    {QStringLiteral("z"), z}}},
                       {QStringLiteral("required"), true},
                       {QStringLiteral("wgt"), wgt}};
}

// The form's widgets as loaded, without the background.
QList<QWidget*> loadedWidgets(const WidgetsController& controller)
{
    QList<QWidget*> widgets;
    for (const WidgetPlacement& placement : controller.placements()) {
        // The background is among the placements unless the controller was told to have none, so
        // it has to be taken out before the count can be compared with the number of records. The
        // cast of a null pointer gives null, so a placement without a widget would be counted as
        // well.
        if (!qobject_cast<BackgroundWidget*>(placement.widget))
            widgets.append(placement.widget);
    }
    return widgets;
}

// Every step of the chain falls back to an empty value when its key or entry is missing, so a form
// without widgets gives an empty map. The caller's comparison then fails with a message and
// nothing is read out of range.
QVariantMap firstWgt(const QVariantMap& form)
{
    return form.value(QStringLiteral("widgets"))
        .toList()
        .value(0)
        .toMap()
        .value(QStringLiteral("wgt"))
        .toMap();
}

// Writes a form of the one record, reads it and saves it at the path; false when the form
// did not load as that one widget or was not saved.
bool loadOneAndSave(KioskFixture& fixture, const QVariantMap& wgt, const QString& saved)
{
    // The source name is the same on every call, so a second call on one fixture overwrites the
    // first source. The saved path must therefore be a different one.
    const QString source = fixture.dir.filePath(QStringLiteral("source.pmf"));
    writeFile(source, formText({record(wgt)}));
    WidgetsController reader(&fixture.session, 50, 50, false, 1024, 768);
    // The order counts: nothing is saved unless the load succeeded and gave exactly one widget
    // besides the background. The controller is gone when the function returns, so callers judge
    // the result by the saved file alone.
    return reader.loadFromFile(source) && loadedWidgets(reader).size() == 1 && reader.saveToFile(saved);
}

#ifdef TERMINAL_PLUGIN_BUILD
// Turns the build switch into a value, so that designerOnlyClasses can work out its expected
// counts in plain expressions such as kPluginBuild ? 2 : 3 and needs no second set of preprocessor
// branches.
constexpr bool kPluginBuild = true;
#else
constexpr bool kPluginBuild = false;
#endif

// Unlike record, this one lets the caller choose the cells and leaves out z and "required". The
// widget spans ten cells each way: a place of 20, 20 gives x1 and y1 of 30.
QVariantMap placedRecord(const QVariantMap& wgt, int x, int y)
{
    return QVariantMap{{QStringLiteral("position"),
                        QVariantMap{{QStringLiteral("x"), x},
                                    {QStringLiteral("y"), y},
                                    {QStringLiteral("x1"), x + 10},
                                    {QStringLiteral("y1"), y + 10}}},
                       {QStringLiteral("wgt"), wgt}};
}

// One of the two texts lies outside ASCII, so a round trip of these also shows that writing and
// reading keep such characters.
const QVariantMap kTexts{{QStringLiteral("ru_RU"), QStringLiteral("Оплата")},
                         {QStringLiteral("en_US"), QStringLiteral("Payment")}};

}  // namespace

// Qt Test runs the private slots as tests and calls a slot with the suffix _data first, to fill
// the table its partner reads with QFETCH. A new test has to be declared here as a private slot,
// or it is compiled but not run.
class TestFormFiles : public QObject
{
    Q_OBJECT

private slots:
    void everyKeyRoundTrips_data();
    void everyKeyRoundTrips();
    void everyClassInOneForm();
    void classNamesMatchExactly_data();
    void classNamesMatchExactly();
    void recordsStartEmpty();
    void summLineWidths_data();
    void summLineWidths();
    void valuesOutOfRangeKept_data();
    void valuesOutOfRangeKept();
    void labelsWrapAndCentre();
    void textScalingDefaults();
    void loadedTextsFitOnceAtTheirPlace_data();
    void loadedTextsFitOnceAtTheirPlace();
    void writtenDefaults();
    void bigIdsKeepTheirValue();
    void largeIdsRoundTrip_data();
    void largeIdsRoundTrip();
    void wholeZValues();
    void groupBoxInnerName();
    void keyCaptionIsItsSendText();
    void fileNamesMustBePlain_data();
    void fileNamesMustBePlain();
    void designerOnlyClasses_data();
    void designerOnlyClasses();
};

// Collects rows the way a Qt Test data function does, so that one table serves both the
// per-class test and the test of one form with every class.
struct ClassRows
{
    struct Row
    {
        // Points back to the table the row is added to. A Row is meant to live only within the
        // statement that calls newRow, so the table always outlives it.
        ClassRows* rows;
        QString name;
        // The entry is added here and not in newRow, so a newRow without a following << leaves no
        // trace in the list.
        void operator<<(const QVariantMap& wgt) { rows->list.append(qMakePair(name, wgt)); }
    };
    Row newRow(const char* name) { return Row{this, QString::fromLatin1(name)}; }
    QList<QPair<QString, QVariantMap>> list;
};

// One "wgt" object per class, each with every key its class has and values other than the
// defaults.
QList<QPair<QString, QVariantMap>> classRecords()
{
    ClassRows rows;
    // The keys come in by value, so the two names are added to a copy. They are inserted last and
    // would replace a className or objectName given among the keys.
    auto wgt = [](const char* className, const char* objectName, QVariantMap keys) {
        keys.insert(QStringLiteral("className"), QString::fromLatin1(className));
        keys.insert(QStringLiteral("objectName"), QString::fromLatin1(objectName));
        return keys;
    };
    // The alignment is kept as the sum of Qt's flags: 33 is AlignLeft (1) plus AlignTop (32). The
    // 130 used further down is AlignVCenter (128) plus AlignRight (2). Both differ from the 132
    // that labels get when the key is missing.
    rows.newRow("TextLabel") << wgt("TextLabel", "lblTitle",
                                    {{QStringLiteral("localeText"), kTexts},
                                     {QStringLiteral("alignment"), 33},
                                     {QStringLiteral("autoSizeText"), false}});
    rows.newRow("IniLabel") << wgt("IniLabel", "iniTotal",
                                   {{QStringLiteral("localeText"), kTexts},
                                    {QStringLiteral("alignment"), 130},
                                    {QStringLiteral("hideIfZeroInputSumm"), true},
                                    {QStringLiteral("hideIfZeroPayboxCount"), true},
                                    {QStringLiteral("hideIfNullMinSumm"), true},
                                    {QStringLiteral("autoSizeText"), false}});
    // The two widths must add up to 100, because the value's width decides the caption's on
    // loading. A pair such as 60 and 25 would come back as 75 and 25 and fail the comparison with
    // this record.
    rows.newRow("SummLine") << wgt("SummLine", "slTotal",
                                   {{QStringLiteral("localeText"), kTexts},
                                    {QStringLiteral("captionWidth"), 55},
                                    {QStringLiteral("valueWidth"), 45},
                                    {QStringLiteral("autoSizeText"), false}});
    rows.newRow("PushButton") << wgt("PushButton", "btnNext",
                                     {{QStringLiteral("localeText"), kTexts},
                                      {QStringLiteral("showText"), false},
                                      {QStringLiteral("autoClick"), 7},
                                      {QStringLiteral("autoSizeText"), false}});
    // The id is above 4294967295, the largest unsigned 32-bit number, so a step that narrows it to
    // 32 bits on the way in or out changes the value and fails the test.
    rows.newRow("LinkButton") << wgt("LinkButton", "btnLink",
                                     {{QStringLiteral("localeText"), kTexts},
                                      {QStringLiteral("showText"), false},
                                      {QStringLiteral("subProfileId"), qlonglong(5000000000)},
                                      {QStringLiteral("autoSizeText"), false}});
    rows.newRow("ProviderSearchButton") << wgt("ProviderSearchButton", "btnSearch",
                                               {{QStringLiteral("localeText"), kTexts},
                                                {QStringLiteral("showText"), false},
                                                {QStringLiteral("searchType"), 3},
                                                {QStringLiteral("autoSizeText"), false}});
    rows.newRow("InformationTabButton")
        << wgt("InformationTabButton", "btnInfo",
               {{QStringLiteral("localeText"), kTexts},
                {QStringLiteral("showText"), false},
                {QStringLiteral("textFileName"), QStringLiteral("rules.html")},
                {QStringLiteral("headerText"), QStringLiteral("Rules")},
                {QStringLiteral("htmlContent"), true},
                {QStringLiteral("autoSizeText"), false}});
    rows.newRow("LanguageButton") << wgt("LanguageButton", "btnEnglish",
                                         {{QStringLiteral("locale"), QStringLiteral("en_US")}});
    // The margins must not be 5 here: that is what a button without the key writes, as
    // writtenDefaults shows, and the row would then pass even if the key were ignored on loading.
    rows.newRow("ToolButton") << wgt("ToolButton", "paymentImageButton", {{QStringLiteral("margins"), 9}});
    // A class without keys of its own still gets a row, which shows that its two names come back
    // and that no other key is added to them.
    rows.newRow("GroupBox") << wgt("GroupBox", "grpFrame", {});
    rows.newRow("LineEdit") << wgt(
        "LineEdit", "leAccount",
        {{QStringLiteral("alignment"), 33}, {QStringLiteral("autoSizeText"), false}});
    // The text and the sendText differ on purpose. A key without a sendText sends its caption, so
    // with equal values the row could not show that sendText is read by itself.
    rows.newRow("DigitalKeyboardButton") << wgt("DigitalKeyboardButton", "dkbKey7",
                                                {{QStringLiteral("text"), QStringLiteral("OK")},
                                                 {QStringLiteral("sendText"), QStringLiteral("\r")},
                                                 {QStringLiteral("keyCode"), int(Qt::Key_Return)},
                                                 {QStringLiteral("autoSizeText"), false}});
    // Covers a negative key code and a nested map with only three entries. The map has to come
    // back with just these three, so a writer that filled in further languages or cases would
    // fail.
    rows.newRow("FullKeyboardButton")
        << wgt("FullKeyboardButton", "fkbKeyA",
               {{QStringLiteral("keyCode"), -1001},
                {QStringLiteral("keyLanguageMap"),
                 QVariantMap{{QStringLiteral("keyTextenlower"), QStringLiteral("a")},
                             {QStringLiteral("keyTextruupper"), QStringLiteral("Ф")},
                             {QStringLiteral("sendKeyTextenlower"), QStringLiteral("a")}}},
                {QStringLiteral("autoSizeText"), false}});
    rows.newRow("CustomDigitalKeyboard")
        << wgt("CustomDigitalKeyboard", "CustomDigitalKeyboard1", {{QStringLiteral("keyboardIndex"), 2}});
    rows.newRow("CustomFullKeyboard")
        << wgt("CustomFullKeyboard", "CustomFullKeyboard1", {{QStringLiteral("keyboardIndex"), 3}});
    rows.newRow("KeyboardDigital") << wgt("KeyboardDigital", "dkbProviderQuickSearch", {});
    rows.newRow("KeyboardFull") << wgt("KeyboardFull", "fkbParameters", {});
    rows.newRow("ParameterLineEdit") << wgt("ParameterLineEdit", "leParameter",
                                            {{QStringLiteral("alignment"), 130},
                                             {QStringLiteral("providerParameter"), QStringLiteral("account")},
                                             {QStringLiteral("autoSizeText"), false}});
    rows.newRow("CustomImage") << wgt("CustomImage", "imgLogo", {});
    rows.newRow("SoundFilePlayer") << wgt("SoundFilePlayer", "sndWelcome",
                                          {{QStringLiteral("file"), QStringLiteral("welcome.wav")},
                                           {QStringLiteral("uid"), QStringLiteral("a1b2c3.wav")}});
    rows.newRow("ConnectionStatusWidget")
        << wgt("ConnectionStatusWidget", "connectionStatus",
               {{QStringLiteral("noConnectionImage"), QStringLiteral("none.png")},
                {QStringLiteral("yellowSignalImage"), QStringLiteral("yellow.png")},
                {QStringLiteral("yellowBadSignalImage"), QStringLiteral("yellowBad.png")},
                {QStringLiteral("yellowMedSignalImage"), QStringLiteral("yellowMed.png")},
                {QStringLiteral("greenSignalImage"), QStringLiteral("green.png")},
                {QStringLiteral("greenBadSignalImage"), QStringLiteral("greenBad.png")},
                {QStringLiteral("greenMedSignalImage"), QStringLiteral("greenMed.png")},
                {QStringLiteral("showText"), false},
                {QStringLiteral("keepImageProportions"), false},
                {QStringLiteral("connectionMessage"), QStringLiteral("Online")},
                {QStringLiteral("badSignalMessage"), QStringLiteral("Weak")},
                {QStringLiteral("noConnectionMessage"), QStringLiteral("Offline")}});
#ifndef TERMINAL_PLUGIN_BUILD
    // Rows of this class and of PluginViewContainer are left out of the plug-in's build, where
    // such an entry gives no widget. With them, everyClassInOneForm would count fewer widgets than
    // rows and the round trip of the single record would fail.
    rows.newRow("ProviderQuickSearchWidget") << wgt("ProviderQuickSearchWidget", "ProviderQuickSearchWidget1",
                                                    {{QStringLiteral("widgetIndex"), 4}});
#endif
    rows.newRow("GifImage") << wgt("GifImage", "gifPromo",
                                   {{QStringLiteral("fileName"), QStringLiteral("promo.gif")}});
#ifndef TERMINAL_PLUGIN_BUILD
    rows.newRow("PluginViewContainer")
        << wgt("PluginViewContainer", "pluginView", {{QStringLiteral("providerId"), qlonglong(6000000000)}});
#endif
    rows.newRow("DateTimeEdit") << wgt("DateTimeEdit", "dteBirth", {{QStringLiteral("autoSizeText"), false}});
    rows.newRow("SwfWidget") << wgt("SwfWidget", "swfBanner",
                                    {{QStringLiteral("fileName"), QStringLiteral("banner.swf")},
                                     {QStringLiteral("html"), QStringLiteral("<html><body></body></html>")},
                                     {QStringLiteral("resetTimeout"), 45},
                                     {QStringLiteral("bgcolor"), QStringLiteral("#102030")}});
    // Nests a map and a list inside the "wgt" object. The three conditions hold 1, 0 and -1, so a
    // reader that turned them into a bool would lose the difference between 1 and -1.
    rows.newRow("PopupWidget") << wgt(
        "PopupWidget", "popupOdd",
        {{QStringLiteral("formProfileRef"), QStringLiteral("profile-12")},
         {QStringLiteral("screenRef"), QStringLiteral("payPackView")},
         {QStringLiteral("showSettings"),
          QVariantMap{{QStringLiteral("ifOdd"), 1},
                      {QStringLiteral("ifInputSumm"), 0},
                      {QStringLiteral("ifPayboxPays"), -1},
                      {QStringLiteral("hideOn"),
                       QVariantList{QStringLiteral("paymentView"), QStringLiteral("providersView")}}}},
         {QStringLiteral("wgtIndex"), 2}});
    rows.newRow("BarcodeHandlerWidget") << wgt("BarcodeHandlerWidget", "barcodeHandler", {});
    // The four numbers in each padding differ from one another, and so do the two paddings, so
    // sides that change places or keys that are mixed up show in the comparison.
    rows.newRow("ProvidersTableWidget")
        << wgt("ProvidersTableWidget", "providerWidget2",
               {{QStringLiteral("kind"), 2},
                {QStringLiteral("rowCount"), 5},
                {QStringLiteral("colCount"), 6},
                {QStringLiteral("autoSizeText"), false},
                {QStringLiteral("showText"), false},
                {QStringLiteral("keepImageProportions"), false},
                {QStringLiteral("relevanceFillItems"), QVariantList{1, 4, 7}},
                {QStringLiteral("padding"), QStringLiteral("1;2;3;4")},
                {QStringLiteral("paddingContent"), QStringLiteral("5;6;7;8")}});
    // Row counts in this table must stay at 70 or below, since a larger count is cut to 70 on
    // loading and would not come back as given.
    rows.newRow("ScrollableList") << wgt(
        "ScrollableList", "lstChange",
        {{QStringLiteral("rowOnPage"), 4}, {QStringLiteral("buttonsPercentSize"), 20}});
    rows.newRow("PayPackTableWidget")
        << wgt("PayPackTableWidget", "payPackTable", {{QStringLiteral("rowOnPage"), 5}});
    rows.newRow("ListWidget") << wgt(
        "ListWidget", "lstNames",
        {{QStringLiteral("rowOnPage"), 8}, {QStringLiteral("buttonsPercentSize"), 25}});
    rows.newRow("DateChooseWidget") << wgt("DateChooseWidget", "dateChooser", {});
    rows.newRow("TextBrowser") << wgt("TextBrowser", "txtRules",
                                      {{QStringLiteral("buttonsPercentSize"), 12}});
    return rows.list;
}

void TestFormFiles::everyKeyRoundTrips_data()
{
    // The column's name and type must match the QFETCH in everyKeyRoundTrips. The rows are named
    // after their classes, so a single class can be picked on the command line.
    QTest::addColumn<QVariantMap>("wgt");
    for (const auto& row : classRecords())
        QTest::newRow(qPrintable(row.first)) << row.second;
}

void TestFormFiles::everyClassInOneForm()
{
    // Every record of the table in one form: written, read and written again gives the same
    // text, and each record comes back with all its keys.
    KioskFixture fixture;
    QList<QVariantMap> records;
    const QList<QPair<QString, QVariantMap>> rows = classRecords();
    // Every record covers the same cells, so z is what tells the positions apart: 1 for the first,
    // 2 for the second and so on. The check below goes by index and so also requires that the
    // saved order is the order of the source.
    for (int i = 0; i < rows.size(); ++i)
        records << record(rows.at(i).second, i + 1);
    const QString source = fixture.dir.filePath(QStringLiteral("every.pmf"));
    const QString first = fixture.dir.filePath(QStringLiteral("every1.pmf"));
    const QString second = fixture.dir.filePath(QStringLiteral("every2.pmf"));
    writeFile(source, formText(records));

    WidgetsController reader(&fixture.session, 50, 50, false, 1024, 768);
    QVERIFY(reader.loadFromFile(source));
    // The counts are compared before the entries, so a class that failed to load is reported as a
    // wrong number and does not shift every later entry against its row.
    QCOMPARE(loadedWidgets(reader).size(), rows.size());
    QVERIFY(reader.saveToFile(first));
    const QVariantList written = parse(readFile(first)).value(QStringLiteral("widgets")).toList();
    QCOMPARE(written.size(), rows.size());
    for (int i = 0; i < rows.size(); ++i)
        QCOMPARE(written.at(i).toMap().value(QStringLiteral("wgt")).toMap(), rows.at(i).second);

    // The second reader has another size, 800 by 600 after 1024 by 768. A saved value that was
    // worked out from the pixels of the screen would differ between the two files.
    WidgetsController again(&fixture.session, 50, 50, false, 800, 600);
    QVERIFY(again.loadFromFile(first));
    QVERIFY(again.saveToFile(second));
    // The saved files are compared with each other and not with the source. The source comes from
    // formText, which leaves out what the saver may add and need not lay out its text alike.
    QCOMPARE(readFile(second), readFile(first));
}

void TestFormFiles::everyKeyRoundTrips()
{
    QFETCH(QVariantMap, wgt);
    KioskFixture fixture;
    const QString first = fixture.dir.filePath(QStringLiteral("first.pmf"));
    const QString second = fixture.dir.filePath(QStringLiteral("second.pmf"));
    // When this fails, the widget was not made or the file was not written. The comparisons below
    // would then work on a file that does not exist, so the test has to stop here.
    QVERIFY(loadOneAndSave(fixture, wgt, first));
    // Every key the record holds was applied and is written back with its value.
    const QVariantMap written = parse(readFile(first));
    // The whole maps are compared, so a key that is missing and a key that was added both fail.
    // QVariant compares numbers by value, so an int from the table equals the wider number type
    // that parsing the JSON may give.
    QCOMPARE(firstWgt(written), wgt);
    const QVariantMap position = written.value(QStringLiteral("widgets"))
                                     .toList()
                                     .value(0)
                                     .toMap()
                                     .value(QStringLiteral("position"))
                                     .toMap();
    QCOMPARE(position.value(QStringLiteral("x1")).toInt(), 11);
    QCOMPARE(position.value(QStringLiteral("z")).toDouble(), 3.0);
    QCOMPARE(written.value(QStringLiteral("subclassId")).toString(), QStringLiteral("variant"));
    QCOMPARE(
        written.value(QStringLiteral("properties")).toMap().value(QStringLiteral("keyLanguages")).toString(),
        QStringLiteral("ru,en"));

    // Reads the saved form at 640 by 480, so the byte comparison below also shows that the text
    // does not depend on the size the form was loaded at.
    WidgetsController again(&fixture.session, 50, 50, false, 640, 480);
    QVERIFY(again.loadFromFile(first));
    QVERIFY(again.saveToFile(second));
    QCOMPARE(readFile(second), readFile(first));
}

// Besides wrong letter case, the rows hold a class that forms do use, but not as an entry of their
// widgets, a Qt class that exists but is no form class, and no name at all.
void TestFormFiles::classNamesMatchExactly_data()
{
    QTest::addColumn<QString>("className");
    QTest::newRow("lower case") << QStringLiteral("textLabel");
    QTest::newRow("upper case") << QStringLiteral("TEXTLABEL");
    QTest::newRow("background") << QStringLiteral("BackgroundWidget");
    QTest::newRow("plain Qt class") << QStringLiteral("QLabel");
    QTest::newRow("empty") << QString();
}

void TestFormFiles::classNamesMatchExactly()
{
    QFETCH(QString, className);
    QVERIFY(!WidgetFactory::isFormClass(className));
    // No file is read here, so a bare session is enough in place of the fixture. It is declared
    // before the placement and so outlives it.
    SessionManager session;
    WidgetPlacement placement(&session);
    placement.loadFromMap(&session, record({{QStringLiteral("className"), className}}));
    // An unknown class leaves the placement without a widget but does not end the reading of the
    // record: the position is still taken over, as the x1 of 11 shows.
    QVERIFY(!placement.widget);
    QCOMPARE(placement.x1, 11);
}

void TestFormFiles::recordsStartEmpty()
{
    KioskFixture fixture;
    WidgetsController controller(&fixture.session, 50, 50, false, 500, 500);
    // Has to come before the load. Without the background, the count of placements at the end of
    // the test is the count of the form's own widgets.
    controller.setNoBackground(true);
    const QVariantMap label = record({{QStringLiteral("className"), QStringLiteral("TextLabel")},
                                      {QStringLiteral("objectName"), QStringLiteral("a")}});
    // The second record has neither a position nor a "wgt" object, only a "required" of false. It
    // stands after a full record, so values carried over from the one before would show as a
    // widget or as a required entry.
    controller.loadFromMap(parse(formText({label, QVariantMap{{QStringLiteral("required"), false}}})));
    QCOMPARE(controller.loadedPlacements().size(), 2);
    QVERIFY(controller.loadedPlacements().at(0).widget);
    QVERIFY(!controller.loadedPlacements().at(1).widget);
    QVERIFY(controller.loadedPlacements().at(1).isNull());
    QVERIFY(!controller.loadedPlacements().at(1).required);
    // The two lists differ on purpose: loadedPlacements keeps an entry for each of the two
    // records, while placements holds only the one that has a widget.
    QCOMPARE(controller.placements().size(), 1);
}

void TestFormFiles::summLineWidths_data()
{
    QTest::addColumn<QVariantMap>("keys");
    QTest::addColumn<int>("caption");
    QTest::addColumn<int>("value");
    QTest::newRow("caption only") << QVariantMap{{QStringLiteral("captionWidth"), 60}} << 60 << 40;
    // The value's width wins when both are given: 100 - 25 = 75, and the caption's 60 is dropped.
    // With the caption alone it is the other way round, 100 - 60 = 40. Without either key the line
    // keeps 70 and 30.
    QTest::newRow("value decides") << QVariantMap{{QStringLiteral("captionWidth"), 60},
                                                  {QStringLiteral("valueWidth"), 25}}
                                   << 75 << 25;
    QTest::newRow("none") << QVariantMap() << 70 << 30;
}

void TestFormFiles::summLineWidths()
{
    QFETCH(QVariantMap, keys);
    QFETCH(int, caption);
    QFETCH(int, value);
    KioskFixture fixture;
    keys.insert(QStringLiteral("className"), QStringLiteral("SummLine"));
    WidgetPlacement placement(&fixture.session);
    placement.loadFromMap(&fixture.session, record(keys));
    auto* line = qobject_cast<SummLine*>(placement.widget);
    QVERIFY(line);
    QCOMPARE(line->captionWidth(), caption);
    QCOMPARE(line->valueWidth(), value);
    // A placement loaded outside a controller leaves its widget to the test, so this test and the
    // others of its kind delete the widget themselves once the checks are done.
    delete line;
}

void TestFormFiles::valuesOutOfRangeKept_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QVariantMap>("keys");
    QTest::addColumn<QVariantMap>("written");
    // Builds a map of one or two numbers; without a second name the second pair is left out. A
    // name left out is a null pointer, which must not reach fromLatin1 as a key.
    const auto keys = [](const char* a, int x, const char* b = nullptr, int y = 0) {
        QVariantMap map{{QString::fromLatin1(a), x}};
        if (b)
            map.insert(QString::fromLatin1(b), y);
        return map;
    };
    // Percentages and row counts are read and written back as the form gives them; only the
    // number of rows has an upper bound.
    QTest::newRow("sum line caption over 100") << "SummLine" << keys("captionWidth", 150, "valueWidth", -50)
                                               << keys("captionWidth", 150, "valueWidth", -50);
    // Only the value is given, so the caption follows from it: 100 - 150 = -50. The negative width
    // is written as it is and not raised to 0.
    QTest::newRow("sum line value over 100")
        << "SummLine" << keys("valueWidth", 150) << keys("captionWidth", -50, "valueWidth", 150);
    QTest::newRow("scrollable list without rows")
        << "ScrollableList" << keys("rowOnPage", 0, "buttonsPercentSize", 150)
        << keys("rowOnPage", 0, "buttonsPercentSize", 150);
    // The row count is cut from 1000000 to 70, while the percentage of -10 in the same record
    // passes through unchanged.
    QTest::newRow("scrollable list of a million rows")
        << "ScrollableList" << keys("rowOnPage", 1000000, "buttonsPercentSize", -10)
        << keys("rowOnPage", 70, "buttonsPercentSize", -10);
    QTest::newRow("list without rows") << "ListWidget" << keys("rowOnPage", 0, "buttonsPercentSize", 150)
                                       << keys("rowOnPage", 0, "buttonsPercentSize", 150);
    QTest::newRow("pay pack without rows")
        << "PayPackTableWidget" << keys("rowOnPage", 0) << keys("rowOnPage", 0);
    QTest::newRow("pay pack of a million rows")
        << "PayPackTableWidget" << keys("rowOnPage", 1000000) << keys("rowOnPage", 70);
    QTest::newRow("text browser over 100")
        << "TextBrowser" << keys("buttonsPercentSize", 150) << keys("buttonsPercentSize", 150);
}

void TestFormFiles::valuesOutOfRangeKept()
{
    QFETCH(QString, className);
    QFETCH(QVariantMap, keys);
    QFETCH(QVariantMap, written);
    KioskFixture fixture;
    keys.insert(QStringLiteral("className"), className);
    keys.insert(QStringLiteral("objectName"), QStringLiteral("outOfRange"));
    const QString saved = fixture.dir.filePath(QStringLiteral("saved.pmf"));
    QVERIFY(loadOneAndSave(fixture, keys, saved));
    const QVariantMap wgt = firstWgt(parse(readFile(saved)));
    // Goes through the expected keys only, because the saved object also holds the names and the
    // defaults of other keys, which this test does not judge.
    for (auto it = written.cbegin(); it != written.cend(); ++it)
        QCOMPARE(wgt.value(it.key()).toInt(), it.value().toInt());
}

void TestFormFiles::labelsWrapAndCentre()
{
    KioskFixture fixture;
    for (const QString& className : {QStringLiteral("TextLabel"), QStringLiteral("IniLabel")}) {
        WidgetPlacement placement(&fixture.session);
        placement.loadFromMap(&fixture.session, record({{QStringLiteral("className"), className}}));
        // The cast has to succeed for IniLabel too, so the test relies on IniLabel being derived
        // from TextLabel. One loop body can then check both classes.
        auto* label = qobject_cast<TextLabel*>(placement.widget);
        QVERIFY(label);
        // 132 is AlignVCenter (128) plus AlignHCenter (4) in Qt's flags. The record gives no
        // alignment, so this is the default a loaded label gets.
        QCOMPARE(int(label->label()->alignment()), 132);
        QVERIFY(label->label()->wordWrap());
        delete label;
    }
}

void TestFormFiles::loadedTextsFitOnceAtTheirPlace_data()
{
    QTest::addColumn<bool>("native");
    QTest::addColumn<bool>("viewer");
    QTest::newRow("scene, editor") << false << false;
    QTest::newRow("scene, viewer") << false << true;
    QTest::newRow("child widgets, editor") << true << false;
}

void TestFormFiles::loadedTextsFitOnceAtTheirPlace()
{
    QFETCH(bool, native);
    QFETCH(bool, viewer);
    KioskFixture fixture;
    // The skin gives both kinds of widget 28 point text, and the caption is too long for its cell
    // at that size. The fit therefore has to change the size, which is what makes a widget without
    // a fit recognisable below. Skin and viewer flag are set before the form is made and loaded.
    QVERIFY(fixture.loadSkin(
        {{QStringLiteral("Labels"), KioskFixture::textStyle(QStringLiteral("#102030"), 28)},
         {QStringLiteral("Buttons"), KioskFixture::textStyle(QStringLiteral("#ffffff"), 28)}}));
    fixture.session.setIsFormViewerRun(viewer);
    const QVariantMap texts{{QStringLiteral("ru_RU"), QStringLiteral("A caption too long for its cell")}};
    QList<QVariantMap> records;
    // Four rounds of a label and a button give eight records, so eight fitted style sheets are
    // expected from the load.
    for (int i = 0; i < 4; ++i) {
        QVariantMap label = record({{QStringLiteral("className"), QStringLiteral("TextLabel")},
                                    {QStringLiteral("objectName"), QStringLiteral("lbl%1").arg(i)},
                                    {QStringLiteral("localeText"), texts}});
        QVariantMap button = record({{QStringLiteral("className"), QStringLiteral("PushButton")},
                                     {QStringLiteral("objectName"), QStringLiteral("btn%1").arg(i)},
                                     {QStringLiteral("localeText"), texts}});
        records << label << button;
    }
    // Only one of the two owners is filled, depending on the row. The holder below is a plain
    // pointer to that one and owns nothing, so the rest of the test is the same for both kinds of
    // form.
    std::unique_ptr<BaseWidgetsController> form;
    std::unique_ptr<NativeWidgetController> nativeForm;
    if (native) {
        nativeForm.reset(new NativeWidgetController(&fixture.session));
        // The scene's controller takes its size in the constructor; this one is a widget and has
        // to be resized before the load, or the texts would be fitted to cells of another size.
        nativeForm->resize(800, 600);
    } else {
        form.reset(new WidgetsController(&fixture.session, 50, 50, false, 800, 600));
    }
    BaseWidgetsController* holder
        = native ? static_cast<BaseWidgetsController*>(nativeForm.get()) : form.get();

    // The counter belongs to the class and not to this form, so it also holds what earlier tests
    // added. Only the difference across the load says something about this form.
    const quint64 before = BaseTextScaleWidget::appliedStyleSheets();
    holder->loadFromMap(parse(formText(records)));
    // One fitted sheet per text widget: the fit is made where the form places it.
    QCOMPARE(BaseTextScaleWidget::appliedStyleSheets() - before, quint64(records.size()));

    // Each shows what a fit of the same widget at the same place gives, and keeps it when its
    // placement applies the skin's style again.
    for (int i = 1; i < holder->placements().size(); ++i) {
        // The placement is copied so that applyStyle can be called on it; the copy still points to
        // the same live widget. The loop starts at 1 and takes whatever is no TextLabel for a
        // PushButton, so the background must not stand at index 1 or later.
        WidgetPlacement placement = holder->placements().at(i);
        QWidget* widget = placement.widget;
        // Read before applyStyle runs at the end of the round, since that call could replace it.
        // The same text serves for both comparisons.
        const QString fitted = widget->styleSheet();
        QVERIFY(!fitted.contains(QStringLiteral("28pt")));
        QWidget* twin = nullptr;
        if (qobject_cast<TextLabel*>(widget)) {
            auto* label = new TextLabel(&fixture.session, widget->objectName());
            // The loader turns word wrap on for labels, and a wrapped text fits at another size
            // than a single line. A twin made by hand has to be set the same way, or its fit is
            // not comparable.
            label->label()->setWordWrap(true);
            twin = label;
        } else {
            twin = new PushButton(&fixture.session, widget->objectName());
        }
        twin->setObjectName(widget->objectName());
        dynamic_cast<BaseTextWidget*>(twin)->setLocaleText(texts);
        // With a minimum of its own, the twin does not have one forced on it by its layout.
        // setGeometry never goes below the minimum size, so a larger one could leave the twin
        // bigger than the widget it is compared with.
        twin->setMinimumSize(3, 3);
        twin->setGeometry(widget->geometry());
        // On a scene the widget is shown, so its layout has placed the text's child.
        if (widget->isVisible() && twin->layout())
            twin->layout()->activate();
        // Comes last because the fit depends on the text, the size and the place of the child
        // inside the layout, all of which have to be set by then.
        dynamic_cast<BaseTextScaleWidget*>(twin)->scaleText(&fixture.session);
        QCOMPARE(fitted, twin->styleSheet());
        delete twin;
        placement.applyStyle();
        // Applying the style again must not bring back the skin's 28 points: the sheet has to be
        // the same text as before the call.
        QCOMPARE(widget->styleSheet(), fitted);
    }
}

void TestFormFiles::textScalingDefaults()
{
    KioskFixture fixture;
    WidgetPlacement scaled(&fixture.session);
    // The record has no autoSizeText key, so the button shows the default, which is on. The second
    // half gives the key as false and shows that the default does not override it.
    scaled.loadFromMap(&fixture.session,
                       record({{QStringLiteral("className"), QStringLiteral("PushButton")}}));
    auto* button = qobject_cast<PushButton*>(scaled.widget);
    QVERIFY(button);
    QVERIFY(button->autoSizeText());
    delete button;

    WidgetPlacement line(&fixture.session);
    line.loadFromMap(&fixture.session,
                     record({{QStringLiteral("className"), QStringLiteral("SummLine")},
                             {QStringLiteral("autoSizeText"), false}}));
    auto* summLine = qobject_cast<SummLine*>(line.widget);
    QVERIFY(summLine);
    QVERIFY(!summLine->autoSizeText());
    delete summLine;
}

void TestFormFiles::writtenDefaults()
{
    KioskFixture fixture;
    WidgetsController controller(&fixture.session, 50, 50, false, 500, 500);
    controller.loadFromMap(
        parse(formText({record({{QStringLiteral("className"), QStringLiteral("PushButton")},
                                {QStringLiteral("objectName"), QStringLiteral("b")}}),
                        record({{QStringLiteral("className"), QStringLiteral("GroupBox")},
                                {QStringLiteral("objectName"), QStringLiteral("g")}}),
                        record({{QStringLiteral("className"), QStringLiteral("ToolButton")}}),
                        record({{QStringLiteral("className"), QStringLiteral("TextLabel")},
                                {QStringLiteral("alignment"), 33}})})));
    // The map is taken straight from the controller without a file. The records are then read by
    // index, so the test relies on the saved order being the order of loading; the background is
    // not among them, as the count of 4 shows.
    const QVariantList records = controller.saveToMap().value(QStringLiteral("widgets")).toList();
    QCOMPARE(records.size(), 4);
    const QVariantMap button = records.at(0).toMap().value(QStringLiteral("wgt")).toMap();
    QCOMPARE(button.value(QStringLiteral("localeText")).toMap(), QVariantMap());
    // toMap gives an empty map for a missing key as well, so the line above cannot tell the two
    // apart. This check makes sure that the key is written even when there are no texts.
    QVERIFY(button.value(QStringLiteral("localeText")).isValid());
    QCOMPARE(button.value(QStringLiteral("showText")).toBool(), true);
    QCOMPARE(button.value(QStringLiteral("autoClick")).toInt(), 0);
    QCOMPARE(button.value(QStringLiteral("autoSizeText")).toBool(), true);
    // A class without keys writes its name only.
    const QVariantMap group = records.at(1).toMap().value(QStringLiteral("wgt")).toMap();
    // A QVariantMap gives its keys in sorted order, so the expected list must be in alphabetical
    // order too. Comparing the full list also catches a key that should not be there.
    QCOMPARE(group.keys(), (QStringList{QStringLiteral("className"), QStringLiteral("objectName")}));
    QCOMPARE(
        records.at(2).toMap().value(QStringLiteral("wgt")).toMap().value(QStringLiteral("margins")).toInt(),
        5);
    QCOMPARE(
        records.at(3).toMap().value(QStringLiteral("wgt")).toMap().value(QStringLiteral("alignment")).toInt(),
        33);
    QCOMPARE(records.at(0).toMap().keys(),
             (QStringList{QStringLiteral("position"), QStringLiteral("required"), QStringLiteral("wgt")}));
}

void TestFormFiles::bigIdsKeepTheirValue()
{
    KioskFixture fixture;
    WidgetPlacement placement(&fixture.session);
    // The id is given as a double, the form in which a JSON number can arrive. 5000000000 is below
    // 2^53, so the double holds it exactly, and the conversion must go to 64 bits and not through
    // an int.
    placement.loadFromMap(&fixture.session,
                          record({{QStringLiteral("className"), QStringLiteral("LinkButton")},
                                  {QStringLiteral("subProfileId"), 5000000000.0}}));
    auto* link = qobject_cast<LinkButton*>(placement.widget);
    QVERIFY(link);
    QCOMPARE(link->subProfileId(), qint64(5000000000));
    QCOMPARE(WidgetFactory::write(link).value(QStringLiteral("subProfileId")).toLongLong(),
             qint64(5000000000));
    delete link;
}

void TestFormFiles::largeIdsRoundTrip_data()
{
    QTest::addColumn<qint64>("id");
    // 9007199254740993 is the first whole number above zero that a double cannot hold; a trip
    // through one would give 9007199254740992. The two limits below show that the sign and the
    // full 64 bits are kept as well.
    QTest::newRow("2^53 + 1") << qint64(9007199254740993LL);
    QTest::newRow("largest") << std::numeric_limits<qint64>::max();
    QTest::newRow("smallest") << std::numeric_limits<qint64>::min();
}

void TestFormFiles::largeIdsRoundTrip()
{
    QFETCH(qint64, id);
    // A form saved and read again keeps every digit of a provider id and of the whole
    // numbers of its properties.
    KioskFixture fixture;
    const QString path = fixture.dir.filePath(QStringLiteral("ids.pmf"));
    // Stays empty in the plug-in's build, which does not have the container class. The id is then
    // tested through the form's properties alone.
    QVariantList widgets;
#ifndef TERMINAL_PLUGIN_BUILD
    widgets << record({{QStringLiteral("className"), QStringLiteral("PluginViewContainer")},
                       {QStringLiteral("objectName"), QStringLiteral("pluginView")},
                       {QStringLiteral("providerId"), QVariant::fromValue(id)}});
#endif
    const QVariantMap form{
        {QStringLiteral("gridCols"), 50},
        {QStringLiteral("gridRows"), 40},
        {QStringLiteral("properties"), QVariantMap{{QStringLiteral("id"), QVariant::fromValue(id)}}},
        {QStringLiteral("widgets"), widgets}};
    // The text comes from ExactJson and not from formText, so that the digits in the source file
    // do not depend on how QJsonDocument treats large numbers.
    writeFile(path, ExactJson::toJson(form));
    {
        // The block ends the first controller before the file is read again, so the id found below
        // can only come from the file. Saving without a name writes to the file the form was
        // loaded from.
        WidgetsController controller(&fixture.session, 50, 50, false, 500, 500);
        QVERIFY(controller.loadFromFile(path));
        QVERIFY(controller.save());
    }
    WidgetsController again(&fixture.session, 50, 50, false, 500, 500);
    QVERIFY(again.loadFromFile(path));
    QCOMPARE(again.properties().value(QStringLiteral("id")).toLongLong(), id);
#ifndef TERMINAL_PLUGIN_BUILD
    const QList<QWidget*> loaded = loadedWidgets(again);
    QCOMPARE(loaded.size(), 1);
    auto* container = qobject_cast<PluginViewContainer*>(loaded.first());
    QVERIFY(container);
    QCOMPARE(container->providerId(), id);
#endif
}

void TestFormFiles::wholeZValues()
{
    KioskFixture fixture;
    const QString path = fixture.dir.filePath(QStringLiteral("z.pmf"));
    // The z of 2.6 must be rounded and not cut: the result is 3, while cutting would give 2. The
    // test checks it both on the live scene and in the saved text.
    writeFile(path, formText({record({{QStringLiteral("className"), QStringLiteral("TextLabel")}}, 2.6)}));
    WidgetsController controller(&fixture.session, 50, 50, false, 500, 500);
    QVERIFY(controller.loadFromFile(path));
    QWidget* label = loadedWidgets(controller).first();
    // On a scene each widget sits in a graphics proxy, and the proxy carries the z value. A form
    // of child widgets has no proxies, so this line works only with the scene's controller.
    QCOMPARE(label->graphicsProxyWidget()->zValue(), 3.0);
    QVERIFY(controller.save());
    // The line break in the searched text rules out a fraction after the 3. It also means that z
    // has to be the last key of the position object, as any other key would be followed by a
    // comma.
    QVERIFY(readFile(path).contains("\"z\": 3\n"));
}

void TestFormFiles::groupBoxInnerName()
{
    SessionManager session;
    WidgetPlacement placement(&session);
    placement.loadFromMap(&session,
                          record({{QStringLiteral("className"), QStringLiteral("GroupBox")},
                                  {QStringLiteral("objectName"), QStringLiteral("frame1")}}));
    auto* box = qobject_cast<GroupBox*>(placement.widget);
    QVERIFY(box);
    QCOMPARE(box->objectName(), QStringLiteral("frame1"));
    // The inner box gets its name from the outer one: "frame1" gives "frame1Inner". The two stay
    // different, so a search by the outer name does not find the inner box.
    QCOMPARE(box->innerBox()->objectName(), QStringLiteral("frame1Inner"));
    delete box;
}

void TestFormFiles::fileNamesMustBePlain_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("applied");
    // Two dots are allowed as part of a longer name, as in "a..b.html". A name is refused when it
    // is ".." alone, holds a slash or back slash, or starts with a drive. The back slash and the
    // drive are refused on every platform the test runs on.
    QTest::newRow("plain") << QStringLiteral("rules.html") << true;
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("dots inside") << QStringLiteral("a..b.html") << true;
    QTest::newRow("parent folder") << QStringLiteral("../secret.html") << false;
    QTest::newRow("absolute") << QStringLiteral("/etc/passwd") << false;
    QTest::newRow("back slash") << QStringLiteral("..\\secret.html") << false;
    QTest::newRow("dot dot") << QStringLiteral("..") << false;
    QTest::newRow("drive") << QStringLiteral("C:secret.html") << false;
}

void TestFormFiles::fileNamesMustBePlain()
{
    QFETCH(QString, name);
    QFETCH(bool, applied);
    KioskFixture fixture;
    // Has to stand before the load, which is when the warning is given. Qt Test also fails the
    // test when the announced message does not come, so this line requires the warning as well as
    // keeping it out of the log.
    if (!applied)
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("no plain file name; it is left out")));
    WidgetPlacement placement(&fixture.session);
    placement.loadFromMap(&fixture.session,
                          record({{QStringLiteral("className"), QStringLiteral("InformationTabButton")},
                                  {QStringLiteral("textFileName"), name}}));
    auto* tab = qobject_cast<InformationTabButton*>(placement.widget);
    QVERIFY(tab);
    // A refused name leaves the property empty and no part of it is kept: "../secret.html" does
    // not become "secret.html". The widget itself is still made.
    QCOMPARE(tab->textFileName(), applied ? name : QString());
    delete tab;
}

void TestFormFiles::keyCaptionIsItsSendText()
{
    SessionManager session;
    WidgetPlacement placement(&session);
    // Only the caption is given. The key then sends the same text, so "7" is expected from
    // sendText although the record has no such key.
    placement.loadFromMap(&session,
                          record({{QStringLiteral("className"), QStringLiteral("DigitalKeyboardButton")},
                                  {QStringLiteral("text"), QStringLiteral("7")}}));
    auto* key = qobject_cast<DigitalKeyboardButton*>(placement.widget);
    QVERIFY(key);
    QCOMPARE(key->sendText(), QStringLiteral("7"));
    delete key;
}

void TestFormFiles::designerOnlyClasses_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("key");
    QTest::addColumn<qint64>("value");
    QTest::newRow("plug-in view container")
        << QStringLiteral("PluginViewContainer") << QStringLiteral("providerId") << qint64(1586);
    QTest::newRow("quick search") << QStringLiteral("ProviderQuickSearchWidget")
                                  << QStringLiteral("widgetIndex") << qint64(2);
}

void TestFormFiles::designerOnlyClasses()
{
    // The plug-in's build has neither class: an entry of one gives no widget, no message and
    // no key written back, and the form's other entries load as usual.
    QFETCH(QString, className);
    QFETCH(QString, key);
    QFETCH(qint64, value);
    KioskFixture fixture;
    // The key's name comes from the data row, so the same record serves both classes: providerId
    // for the one and widgetIndex for the other.
    const QVariantMap special{{QStringLiteral("className"), className},
                              {QStringLiteral("objectName"), QStringLiteral("special")},
                              {key, value}};
    const QVariantMap label{{QStringLiteral("className"), QStringLiteral("TextLabel")},
                            {QStringLiteral("objectName"), QStringLiteral("lblBefore")}};
    const QVariantMap button{{QStringLiteral("className"), QStringLiteral("PushButton")},
                             {QStringLiteral("objectName"), QStringLiteral("btnAfter")}};
    const QString path = fixture.dir.filePath(QStringLiteral("mixed.pmf"));
    // The special entry stands between the two ordinary ones, so the test shows that loading goes
    // on after it. The label covers cells 0 to 10 and the button 30 to 40 across, both in the top
    // ten rows, which keeps them clear of the special entry at 20, 20.
    writeFile(
        path,
        formText({placedRecord(label, 0, 0), placedRecord(special, 20, 20), placedRecord(button, 30, 0)}));
    const QString saved = fixture.dir.filePath(QStringLiteral("saved.pmf"));
    {
        // Has to exist before the load in order to see its messages. The check looks for the class
        // name, so unrelated warnings do not matter.
        WarningCatcher warnings;
        WidgetsController reader(&fixture.session, 50, 50, false, 500, 500);
        QVERIFY(reader.loadFromFile(path));
        QVERIFY(warnings.matching(className).isEmpty());
        QVERIFY(reader.getWidgetByName(QStringLiteral("lblBefore")));
        QVERIFY(reader.getWidgetByName(QStringLiteral("btnAfter")));
        // Null is a valid result here, in the plug-in's build. The widget is therefore compared
        // with the build below and used only when it is there.
        QWidget* widget = reader.getWidgetByName(QStringLiteral("special"));
        QCOMPARE(loadedWidgets(reader).size(), kPluginBuild ? 2 : 3);
        QCOMPARE(!widget, kPluginBuild);
        if (widget)
            QCOMPARE(BaseWidgetsController::formClassName(widget), className);
        // Nothing lies over the special entry's cells (pixels 200 to 300 at 10 a cell).
        for (QWidget* placed : loadedWidgets(reader)) {
            if (placed != widget)
                QVERIFY(!placed->geometry().intersects(QRect(200, 200, 100, 100)));
        }
        QVERIFY(reader.saveToFile(saved));
    }
    const QVariantList written = parse(readFile(saved)).value(QStringLiteral("widgets")).toList();
    QCOMPARE(written.size(), kPluginBuild ? 2 : 3);
    // A loop that finds nothing would pass without a word, so the flag records whether the key was
    // seen. It must be seen in the full build and must not be seen in the plug-in's build.
    bool keyWritten = false;
    for (const QVariant& entry : written) {
        const QVariantMap wgt = entry.toMap().value(QStringLiteral("wgt")).toMap();
        if (wgt.contains(key)) {
            keyWritten = true;
            QCOMPARE(wgt.value(key).toLongLong(), value);
        }
    }
    QCOMPARE(keyWritten, !kPluginBuild);

    // A form of such entries alone: the plug-in's build shows its background only.
    writeFile(path, formText({placedRecord(special, 0, 0), placedRecord(special, 10, 10)}));
    WidgetsController only(&fixture.session, 50, 50, false, 500, 500);
    QVERIFY(only.loadFromFile(path));
    // The load has to succeed and the background has to be there even if not one entry gives a
    // widget, so a form left without widgets is not treated as a failed load.
    QVERIFY(only.backgroundWidget());
    QCOMPARE(loadedWidgets(only).size(), kPluginBuild ? 0 : 2);
}

// Gives back the number of failed tests, which main adds to those of the other groups. The tests
// make widgets, so the QApplication has to exist before this is called.
int runFormFileTests(int argc, char** argv)
{
    TestFormFiles test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_formfiles.moc"
