/*
 * Checks WidgetNames against fixed tables: which screen title and description an object name maps
 * to, where that widget sits by default, and which file, folder, key and kind names come back. A
 * slot whose name ends in _data fills rows, and Qt Test then runs the slot of the same name
 * without the ending once for each row. Most slots build their own WidgetNames, so they share no
 * registry state. The two that change application-wide state, the translator and the default
 * locale, put it back before they return. The last slots test the free functions that split a
 * number off the end of a name.
 */
#include "contexttranslator.h"
#include "namenumbers.h"
#include "widgetnames.h"
#include "widgetplacement.h"

#include <QCoreApplication>
#include <QLocale>
#include <QSet>
#include <QtTest>

PELMARK_USE_NAMESPACE

class TestWidgetNames : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds the tests through the meta-object, so each must stay a private slot without
    // arguments. A data slot is tied to its test by name alone: renaming registryScreens without
    // registryScreens_data would leave the test with no rows to fetch.
    void registrySize();
    void registryScreens_data();
    void registryScreens();
    void registryEntries_data();
    void registryEntries();
    void emptyRegistry();
    void keyCodes();
    void providerKindName_data();
    void providerKindName();
    void description_data();
    void description();
    void descriptionWithoutScreenArgument();
    void translationContext();
    void fileAndFolderNames();
    void defaultLocale();
    void defaultPosition_data();
    void defaultPosition();
    void defaultPositionIgnoresGridAndText();
    void trailingNumber_data();
    void trailingNumber();
    void removeTrailingNumber_data();
    void removeTrailingNumber();
};

void TestWidgetNames::registrySize()
{
    // Built without arguments, the object fills its registry. Compare emptyRegistry(), where
    // passing true leaves it empty.
    const WidgetNames names;
    const QMap<QString, QStringList> registry = names.standardNames();
    QCOMPARE(registry.size(), 178);
    QSet<QString> titles;
    for (const QStringList& entry : registry) {
        // QCOMPARE leaves the function when it fails, so checking the size first keeps at(0) and
        // at(1) in range. Each entry is a pair: screen title at 0, description at 1.
        QCOMPARE(entry.size(), 2);
        QVERIFY(!entry.at(0).isEmpty());
        QVERIFY(!entry.at(1).isEmpty());
        titles.insert(entry.at(0));
    }
    // The set drops repeated titles, so this counts distinct screens. It has to agree with the
    // number of rows in registryScreens_data(); a new screen needs a change in both places.
    QCOMPARE(titles.size(), 21);
}

void TestWidgetNames::registryScreens_data()
{
    // The rows together account for the whole registry: the 21 counts add up to the 178 entries
    // that registrySize() expects. Adding a widget name means raising one count here and the total
    // there.
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("entries");
    // Titles are compared letter by letter with the registry text, so the spelling used here has
    // to match the one in WidgetNames. Correcting a word on one side alone makes the count drop to
    // 0.
    QTest::newRow("No scrren") << QStringLiteral("No scrren") << 4;
    QTest::newRow("Custom dead screen") << QStringLiteral("Custom dead screen") << 1;
    QTest::newRow("Information screen") << QStringLiteral("Information screen") << 6;
    QTest::newRow("Online check screen") << QStringLiteral("Online check screen") << 4;
    QTest::newRow("First scrren") << QStringLiteral("First scrren") << 2;
    QTest::newRow("Pay pack screen") << QStringLiteral("Pay pack screen") << 16;
    QTest::newRow("Pay pack item screen") << QStringLiteral("Pay pack item screen") << 15;
    QTest::newRow("Input pay summ screen") << QStringLiteral("Input pay summ screen") << 14;
    QTest::newRow("Provider select screen") << QStringLiteral("Provider select screen") << 11;
    QTest::newRow("Provider quick search controller")
        << QStringLiteral("Provider quick search controller") << 8;
    QTest::newRow("Provider search screen") << QStringLiteral("Provider search screen") << 8;
    QTest::newRow("Search by barcode") << QStringLiteral("Search by barcode") << 1;
    QTest::newRow("Pay search screen") << QStringLiteral("Pay search screen") << 16;
    QTest::newRow("Message screen") << QStringLiteral("Message screen") << 6;
    QTest::newRow("Pay detail screen") << QStringLiteral("Pay detail screen") << 6;
    QTest::newRow("Provider parameter screen") << QStringLiteral("Provider parameter screen") << 15;
    QTest::newRow("Payment screen") << QStringLiteral("Payment screen") << 19;
    QTest::newRow("Payment paybox screen") << QStringLiteral("Payment paybox screen") << 15;
    QTest::newRow("Comission info screen") << QStringLiteral("Comission info screen") << 3;
    QTest::newRow("Defcodes screen") << QStringLiteral("Defcodes screen") << 5;
    QTest::newRow("Check preview screen") << QStringLiteral("Check preview screen") << 3;
}

void TestWidgetNames::registryScreens()
{
    QFETCH(QString, title);
    QFETCH(int, entries);
    const WidgetNames names;
    int found = 0;
    // The map is keyed by object name, not by screen, so finding the entries of a screen takes a
    // pass over all values. A title that is not in the registry gives 0 rather than an error.
    for (const QStringList& entry : names.standardNames()) {
        if (entry.at(0) == title)
            ++found;
    }
    QCOMPARE(found, entries);
}

void TestWidgetNames::registryEntries_data()
{
    // One sample for each of the 21 screens. The counts in registryScreens() would not notice two
    // descriptions being swapped within a screen; these rows pin exact texts for chosen names.
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("description");
    QTest::newRow("first") << "commonCustomLabel"
                           << "No scrren"
                           << "Text";
    QTest::newRow("dead screen") << "customDeadScreenViewSystemMessageLabel"
                                 << "Custom dead screen"
                                 << "Text - system message";
    // The %1 is still in the stored text. The registry keeps the template as it is, and filling in
    // the number is left to whoever shows it.
    QTest::newRow("timeout label") << "onlineCheckViewTimeoutLabel"
                                   << "Online check screen"
                                   << "Text - check finish after %1";
    QTest::newRow("ini label")
        << "paypackInputSummIniLabel"
        << "Pay pack screen"
        << "Common pays summ - paybox.inputsumm, v t.ch. comission - paybox.commission";
    QTest::newRow("quoted") << "paypackItemNumberSummLine"
                            << "Pay pack item screen"
                            << "Container 'account'";
    QTest::newRow("ext summ") << "inputExtSummLineEdit"
                              << "Input pay summ screen"
                              << "Input ext summ field(KOP)";
    QTest::newRow("favorites") << "favoritesProviderWidget"
                               << "Provider select screen"
                               << "Favorite providers table";
    QTest::newRow("quick search") << "providerQuickSearchViewButtonClose"
                                  << "Provider quick search controller"
                                  << "Button - new search";
    QTest::newRow("barcode") << "providersSearchViewBarcodeLabel"
                             << "Search by barcode"
                             << "Barcode search label";
    QTest::newRow("pay search") << "paySearchViewLabelDtFrom"
                                << "Pay search screen"
                                << "Perid from";
    QTest::newRow("message") << "lblMessageBoxTimer"
                             << "Message screen"
                             << "Text - this window be closed after";
    QTest::newRow("detail") << "payDetailViewHeaderLabel"
                            << "Pay detail screen"
                            << "Text - pay detalisation";
    QTest::newRow("parameters") << "btnProviderParametersComissionInfo"
                                << "Provider parameter screen"
                                << "Button - comission info";
    QTest::newRow("test payment") << "btnTestPayment"
                                  << "Payment screen"
                                  << "Button - test payment + 10!!!";
    QTest::newRow("paybox") << "paymentPayboxViewCancelPaysButton"
                            << "Payment paybox screen"
                            << "Button - cancel pays";
    QTest::newRow("comission") << "comissionInfoViewTextBrowser"
                               << "Comission info screen"
                               << "Comission text browser";
    QTest::newRow("defcodes") << "changeProviderSCrollableList"
                              << "Defcodes screen"
                              << "Provider list";
    QTest::newRow("last") << "checksViewStatusLabel"
                          << "Check preview screen"
                          << "Text - printer status";
    QTest::newRow("first screen") << "firstScreenPayPackButton"
                                  << "First scrren"
                                  << "Button paybox";
    QTest::newRow("information") << "informationViewButtonPaySearch"
                                 << "Information screen"
                                 << "Button - pay search";
}

void TestWidgetNames::registryEntries()
{
    QFETCH(QString, objectName);
    QFETCH(QString, screen);
    QFETCH(QString, description);
    const WidgetNames names;
    // value() returns an empty list for an unknown name, so a missing key shows up as a failed
    // comparison. The extra parentheses are needed because the preprocessor would otherwise split
    // the braced list at its comma and hand QCOMPARE three arguments.
    QCOMPARE(names.standardNames().value(objectName), (QStringList{screen, description}));
}

void TestWidgetNames::emptyRegistry()
{
    // The true flag skips filling both the registry and the key codes. What still answers on such
    // an object is what does not depend on those maps.
    const WidgetNames names(true);
    QVERIFY(names.standardNames().isEmpty());
    QVERIFY(names.keyCodes().isEmpty());
    // A marker text that the lookups below must leave alone. An empty string could not tell "not
    // written" from "written as empty".
    QString screen = QStringLiteral("preset");
    // Standard names are unknown, the class words still answer.
    QCOMPARE(names.description(QStringLiteral("payPayButton2"), screen), QStringLiteral("payPayButton2"));
    // With a full registry a name containing LanguageButton is described and gets a screen title,
    // as the "language button" row shows. Here the name comes back unchanged, so that answer
    // relies on registry content, unlike the TextLabel answer below.
    QCOMPARE(names.description(QStringLiteral("commonLanguageButton"), screen),
             QStringLiteral("commonLanguageButton"));
    QCOMPARE(names.description(QStringLiteral("TextLabel3"), screen), QStringLiteral("Text 3"));
    // Checked after all three calls: neither an unknown name nor a class word match writes the
    // screen argument.
    QCOMPARE(screen, QStringLiteral("preset"));
    // The constant answers need no registry.
    QCOMPARE(names.popupsFormFileName(), QStringLiteral("popups_form.pmf"));

    // A null parent is accepted and still gives the full registry of 178 names.
    const WidgetNames filled(nullptr);
    QCOMPARE(filled.standardNames().size(), 178);
    QObject parent;
    // The parent owns the child and deletes it when it goes out of scope at the end of this
    // function, so there is no delete here. An extra one placed after the parent's end would free
    // the object twice.
    auto* child = new WidgetNames(true, &parent);
    QCOMPARE(child->parent(), &parent);
}

void TestWidgetNames::keyCodes()
{
    const WidgetNames names;
    const QMap<int, QString> codes = names.keyCodes();
    // QMap returns its keys in ascending order, so the expected list must be sorted too, with the
    // negative codes first. The parentheses keep the commas of the braced list from splitting the
    // macro arguments.
    QCOMPARE(codes.keys(), (QList<int>{-1001, -1000, 0, 16777219}));
    // Ties the plain number in the list above to the Qt constant. The cast gives both sides the
    // type int, since QCOMPARE needs matching types and does not convert an enumerator by itself.
    QCOMPARE(int(Qt::Key_Backspace), 16777219);
    QCOMPARE(codes.value(-1001), QStringLiteral("Key shift change"));
    QCOMPARE(codes.value(-1000), QStringLiteral("Key language change"));
    QCOMPARE(codes.value(0), QStringLiteral("No code"));
    QCOMPARE(codes.value(Qt::Key_Backspace), QStringLiteral("Backspace"));
}

void TestWidgetNames::providerKindName_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::newRow("0") << 0 << "Group or provider";
    QTest::newRow("1") << 1 << "Provider";
    QTest::newRow("2") << 2 << "Group";
    // Values just outside 0 to 2, on both sides, give an empty name instead of a fallback text.
    QTest::newRow("3") << 3 << "";
    QTest::newRow("-1") << -1 << "";
}

void TestWidgetNames::providerKindName()
{
    QFETCH(int, kind);
    QFETCH(QString, name);
    // The function is static and is called both through the class and through an object with an
    // empty registry. Equal results show that the names do not come from the registry.
    QCOMPARE(WidgetNames::providerKindName(kind), name);
    const WidgetNames names(true);
    QCOMPARE(names.providerKindName(kind), name);
}

void TestWidgetNames::description_data()
{
    // The rows fix the order in which a name is resolved: first an exact registry key, then a
    // class word found inside the name, then a registry key that the name starts with, and last
    // the name itself. Exact and prefix matches write the screen title; a plain class word match
    // does not.
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QString>("description");
    // Screen title written by the registry, or "preset" when the caller's text stays.
    QTest::addColumn<QString>("screen");

    const QString preset = QStringLiteral("preset");
    QTest::newRow("quick search widget") << "ProviderQuickSearchWidget3"
                                         << "Provider quick search widget 3" << preset;
    QTest::newRow("popup") << "PopupWidget2"
                           << "Top widget 2" << preset;
    // The number is dropped for this class word, while PopupWidget2 and others keep theirs.
    // Whether a number is shown is decided for each class word, so a general rule for all of them
    // would break these rows.
    QTest::newRow("plugin container") << "PluginViewContainer5"
                                      << "Plugin view container" << preset;
    QTest::newRow("image") << "CustomImage1"
                           << "Image 1" << preset;
    QTest::newRow("gif") << "GifImage12"
                         << "Gif animation 12" << preset;
    QTest::newRow("connection") << "ConnectionStatusWidget4"
                                << "Connection status widget 4" << preset;
    QTest::newRow("swf") << "SwfWidget6"
                         << "Swf movie 6" << preset;
    QTest::newRow("sound") << "SoundFilePlayer7"
                           << "Sound file player 7" << preset;
    QTest::newRow("background") << "backgroundWidget"
                                << "Background" << preset;
    // Whatever follows the word backgroundWidget is ignored, so a copy made for one form gets the
    // same text as the plain name.
    QTest::newRow("background numbered") << "backgroundWidget_providers_form_x"
                                         << "Background" << preset;
    QTest::newRow("text label") << "TextLabel12"
                                << "Text 12" << preset;
    // The text ends in a space because the number part is empty but the space before it stays.
    // TextLabel0 gives the same result, since trailingNumberText() returns an empty text for 0.
    // Trimming the result would fail both rows.
    QTest::newRow("text label no number") << "TextLabel"
                                          << "Text " << preset;
    QTest::newRow("text label zero") << "TextLabel0"
                                     << "Text " << preset;
    // The digits are read as a number and written again, so 007 becomes 7.
    QTest::newRow("text label leading zeros") << "TextLabel007"
                                              << "Text 7" << preset;
    QTest::newRow("ini label") << "IniLabel4"
                               << "Ini-label 4" << preset;
    // This name contains IniLabel, yet the registry text is returned, because the exact key is
    // tried before the class words.
    QTest::newRow("ini label of the pay pack") << "paypackHeaderIniLabel"
                                               << "Pays count pay.count, total summ paybox.inputsumm, total "
                                                  "comission paybox.commission"
                                               << "Pay pack screen";
    QTest::newRow("ini label of the paybox") << "paymentPayboxHeaderIniLabel"
                                             << "Paybox pays count pay.count"
                                             << "Payment paybox screen";
    // With a 2 at the end the name is no longer an exact key, so the class word IniLabel answers
    // and the screen argument stays untouched. If prefixes were tried before class words, the long
    // registry text of paypackInputSummIniLabel would come back instead.
    QTest::newRow("copy of a standard ini label") << "paypackInputSummIniLabel2"
                                                  << "Ini-label 2" << preset;
    QTest::newRow("full keyboard button") << "FullKeyboardButton7"
                                          << "Full keyboard button" << preset;
    QTest::newRow("digital keyboard button") << "DigitalKeyboardButton3"
                                             << "Digital keyboard button" << preset;
    // The class word may stand anywhere in the name, not just at its start.
    QTest::newRow("class word inside") << "myGifImage2"
                                       << "Gif animation 2" << preset;
    QTest::newRow("class word case") << "textLabel2"
                                     << "textLabel2" << preset;
    // The name holds both PopupWidget and TextLabel. The class words are tested in a fixed order
    // and the first hit ends the search, so reordering those tests can change the result for mixed
    // names.
    QTest::newRow("first class word wins") << "PopupWidgetTextLabel1"
                                           << "Top widget 1" << preset;
    // Unlike the class words above, this one also writes a screen title, and the trailing 2 is
    // dropped.
    QTest::newRow("language button") << "mainLanguageButton2"
                                     << "Language select button"
                                     << "No scrren";
    // A numbered input field gives the bare text without its number, and so does the X suffix in
    // the next row. An ordinary prefix match would have appended the rest of the name after a
    // space.
    QTest::newRow("parameter input") << "leProviderParameters3"
                                     << "Input field"
                                     << "Provider parameter screen";
    QTest::newRow("parameter input suffix") << "leProviderParametersX"
                                            << "Input field"
                                            << "Provider parameter screen";
    QTest::newRow("exact") << "btnPaymentPay"
                           << "Button - pay"
                           << "Payment screen";
    // inputSummAdd100 is also a prefix of this name. The exact key has to be looked up first, or
    // the result would be "Button 100 0".
    QTest::newRow("exact over prefix") << "inputSummAdd1000"
                                       << "Button 1000"
                                       << "Input pay summ screen";
    // A prefix match removes the key from the name and appends what is left after a space:
    // payPayButton2 without payPayButton leaves 2.
    QTest::newRow("prefix") << "payPayButton2"
                            << "Button - send paybox 2"
                            << "Pay pack screen";
    // Both inputSummAdd100 and inputSummAdd1000 are prefixes of inputSummAdd10002. The map is
    // walked in ascending key order, the shorter key comes first and wins, and the rest is 02.
    // Choosing the longest prefix would give "Button 1000 2" instead.
    QTest::newRow("first prefix in key order") << "inputSummAdd10002"
                                               << "Button 100 02"
                                               << "Input pay summ screen";
    // The same rule cuts through a word: btnPaymentPay sorts ahead of any longer key that begins
    // with it, so the rest is boxBack2.
    QTest::newRow("shorter key sorts first") << "btnPaymentPayboxBack2"
                                             << "Button - pay boxBack2"
                                             << "Payment screen";
    // The key is removed wherever it occurs, not just at the start. Nothing is left of this name,
    // and the text ends with the separating space.
    QTest::newRow("key removed everywhere") << "payPayButtonpayPayButton"
                                            << "Button - send paybox "
                                            << "Pay pack screen";
    QTest::newRow("provider table") << "providerWidget3"
                                    << "Providers table 3"
                                    << "Provider select screen";
    QTest::newRow("unknown") << "someWidget"
                             << "someWidget" << preset;
    QTest::newRow("empty") << ""
                           << "" << preset;
    QTest::newRow("case-sensitive") << "PAYPAYBUTTON"
                                    << "PAYPAYBUTTON" << preset;
}

void TestWidgetNames::description()
{
    QFETCH(QString, objectName);
    QFETCH(QString, description);
    QFETCH(QString, screen);
    const WidgetNames names;
    // Starts as the marker used in the rows, so one comparison covers both outcomes: a registry
    // title replaced it, or it was left alone.
    QString written = QStringLiteral("preset");
    QCOMPARE(names.description(objectName, written), description);
    QCOMPARE(written, screen);
}

void TestWidgetNames::descriptionWithoutScreenArgument()
{
    const WidgetNames names;
    // The screen argument is optional. Leaving it out must not change the returned text, for a
    // prefix match as well as for an unknown name.
    QCOMPARE(names.description(QStringLiteral("payPayButton2")), QStringLiteral("Button - send paybox 2"));
    QCOMPARE(names.description(QStringLiteral("unknown")), QStringLiteral("unknown"));
}

void TestWidgetNames::translationContext()
{
    ContextTranslator translator("WidgetNames");
    // The order matters here: one object is built before the translator is installed and one after
    // it. Comparing them shows which texts are fixed at construction and which are looked up
    // later. The translator marks its texts with angle brackets.
    const WidgetNames before;
    QVERIFY(QCoreApplication::installTranslator(&translator));
    const WidgetNames after;

    // Registry and key code texts: translated when the object is built.
    QString screen;
    // The older object keeps its plain text although the translator is now active. An application
    // that switches language at run time therefore has to build a new WidgetNames to get
    // translated registry and key code texts.
    QCOMPARE(before.description(QStringLiteral("btnPaymentPay"), screen), QStringLiteral("Button - pay"));
    QCOMPARE(after.description(QStringLiteral("btnPaymentPay"), screen), QStringLiteral("<Button - pay>"));
    QCOMPARE(screen, QStringLiteral("<Payment screen>"));
    QCOMPARE(before.keyCodes().value(0), QStringLiteral("No code"));
    QCOMPARE(after.keyCodes().value(0), QStringLiteral("<No code>"));

    // The other texts: at each call.
    QCOMPARE(before.description(QStringLiteral("TextLabel5")), QStringLiteral("<Text 5>"));
    QCOMPARE(before.description(QStringLiteral("FullKeyboardButton5")),
             QStringLiteral("<Full keyboard button>"));
    QCOMPARE(WidgetNames::providerKindName(2), QStringLiteral("<Group>"));

    // The translator is a local object and must not stay registered past this function, or the
    // following tests would see bracketed texts. The kind name turning plain again confirms that
    // it is looked up at each call.
    QVERIFY(QCoreApplication::removeTranslator(&translator));
    QCOMPARE(WidgetNames::providerKindName(2), QStringLiteral("Group"));
}

void TestWidgetNames::fileAndFolderNames()
{
    struct Name
    {
        // A plain function pointer can hold static members only. Making one of these functions
        // non-static would stop the table from compiling.
        QString (*operation)();
        const char* expected;
    };
    const Name table[] = {
        {&WidgetNames::providerPluginFormsDirName, "providerPluginForms"},
        {&WidgetNames::fullKeyboardsDirName, "fullKeyboards"},
        {&WidgetNames::digitalKeyboardsDirName, "digitalKeyboards"},
        {&WidgetNames::providerQuickSearchDirName, "providerQuickSearch"},
        {&WidgetNames::popupWidgetsDirName, "popupWidgets"},
        {&WidgetNames::providerFormsDirName, "provider_forms"},
        {&WidgetNames::onlineCheckViewFileName, "onlineCheckView.pmf"},
        {&WidgetNames::terminalInformationViewFileName, "terminalInformationView.pmf"},
        {&WidgetNames::comissionInfoViewFileName, "comissionInfoView.pmf"},
        {&WidgetNames::customDeadScreenFileName, "customDeadScreen.pmf"},
        {&WidgetNames::paySearchViewFileName, "paySearchView.pmf"},
        {&WidgetNames::providersSearchFormFileName, "providers_search_form.pmf"},
        {&WidgetNames::customFullKeyboardFileName, "customFullKeyboard_%1.pmf"},
        {&WidgetNames::providerQuickSearchFileName, "providerQuickSearch_%1.pmf"},
        {&WidgetNames::popupWidgetFileName, "popupWidget_%1.pmf"},
        {&WidgetNames::customDigitalKeyboardFileName, "customDigitalKeyboard_%1.pmf"},
        {&WidgetNames::inputSummViewFileName, "inputSummView.pmf"},
        {&WidgetNames::payPackItemViewFileName, "payPackItemView.pmf"},
        {&WidgetNames::payPackViewFileName, "payPackView.pmf"},
        {&WidgetNames::checksViewFileName, "checksView.pmf"},
        {&WidgetNames::changeProviderFileName, "changeProvider.pmf"},
        {&WidgetNames::messageFormFileName, "message_form.pmf"},
        {&WidgetNames::paymentFormFileName, "payment_form.pmf"},
        {&WidgetNames::paymentDetailFormFileName, "payment_detail_form.pmf"},
        {&WidgetNames::paymentPayboxFormFileName, "payment_paybox_form.pmf"},
        {&WidgetNames::providerFormFileName, "provider%1_%2.pmf"},
        {&WidgetNames::providerParametersFormFileName, "provider_parameters_form.pmf"},
        {&WidgetNames::providersFormFileName, "providers_form.pmf"},
        {&WidgetNames::popupsFormFileName, "popups_form.pmf"},
        {&WidgetNames::customRootScreenFileName, "custom_root_screen.pmf"},
        {&WidgetNames::providerGroupScreenFileName, "provider_group_%1_screen.pmf"},
        {&WidgetNames::providerCustomGroupScreenFileName, "provider_customgroup_%1_screen.pmf"},
    };
    // Guards against a row being lost from the table by accident; a new name function needs a row
    // and a higher count. The cast matches the int literal, as sizeof yields an unsigned type.
    QCOMPARE(int(sizeof(table) / sizeof(table[0])), 32);
    for (const Name& name : table)
        QCOMPARE(name.operation(), QString::fromLatin1(name.expected));
    // Each arg() call fills the lowest numbered place marker left, so 5 goes to %1 and 2 to %2.
    // Swapping the two calls would name a different file.
    QCOMPARE(WidgetNames::providerFormFileName().arg(5).arg(2), QStringLiteral("provider5_2.pmf"));
}

void TestWidgetNames::defaultLocale()
{
    // A default-constructed QLocale copies the current default, which makes it usable for
    // restoring at the end. The default is global to the process, so later tests depend on that
    // last step.
    const QLocale saved;
    // Two unlike defaults are set in turn to show that the returned name is a constant and does
    // not follow the application's locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(WidgetNames::defaultLocale(), QStringLiteral("ru_RU"));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QCOMPARE(WidgetNames::defaultLocale(), QStringLiteral("ru_RU"));
    QLocale::setDefault(saved);
}

void TestWidgetNames::defaultPosition_data()
{
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("x1");
    QTest::addColumn<int>("y1");
    // The column type is double, so the rows must write 0.0 and not 0: Qt Test checks the type of
    // each value against its column and does not convert.
    QTest::addColumn<double>("z");
    QTest::addColumn<bool>("required");

    // This placement, corners (1, 1) and (10, 10), level 0 and not required, is the answer for any
    // name that no rule matches. The next three rows fall back to it as well.
    QTest::newRow("empty") << "" << 1 << 1 << 10 << 10 << 0.0 << false;
    QTest::newRow("unknown") << "someWidget" << 1 << 1 << 10 << 10 << 0.0 << false;
    QTest::newRow("case-sensitive") << "BTNPROVIDERSWIDGETNEXT" << 1 << 1 << 10 << 10 << 0.0 << false;
    // This name must match exactly, so a copy ending in 2 gets the fallback. Other names match by
    // prefix, such as payPayButtonAnything below. Changing the kind of match for a name changes
    // where its numbered copies appear.
    QTest::newRow("exact key with suffix") << "btnProvidersWidgetNext2" << 1 << 1 << 10 << 10 << 0.0 << false;
    QTest::newRow("providers next") << "btnProvidersWidgetNext" << 41 << 44 << 49 << 49 << 0.0 << false;
    // The trailing number shifts the table down: 1 + 12 = 13 and 43 + 12 = 55. The result is not
    // clamped, so the lower edge goes past the 50 at which the other rows end. Without a number
    // the shift is 0.
    QTest::newRow("provider table 12") << "providerWidget12" << 1 << 13 << 49 << 55 << 0.0 << false;
    QTest::newRow("provider table") << "providerWidget" << 1 << 1 << 49 << 43 << 0.0 << false;
    QTest::newRow("provider table copy") << "providerWidgetX" << 1 << 1 << 49 << 43 << 0.0 << false;
    QTest::newRow("first screen link 0") << "firstScreenRefButton0" << 1 << 5 << 5 << 10 << 0.0 << false;
    // Here the number shifts sideways: x goes from 1 to 4 and x1 from 5 to 8, while y and y1 stay.
    // A missing number counts as 0, so the two rows below equal the one for link 0.
    QTest::newRow("first screen link 3") << "firstScreenRefButton3" << 4 << 5 << 8 << 10 << 0.0 << false;
    QTest::newRow("first screen link") << "firstScreenRefButton" << 1 << 5 << 5 << 10 << 0.0 << false;
    QTest::newRow("first screen link no number")
        << "firstScreenRefButtonA" << 1 << 5 << 5 << 10 << 0.0 << false;
    // Tabs move down by their number, so tab 9 runs from 19 + 9 = 28 to 28 + 9 = 37. Only number 0
    // is required, and a name without a number reads as 0, which makes the unnumbered tab required
    // too.
    QTest::newRow("information tab 0") << "informationViewTabButton0" << 1 << 19 << 10 << 28 << 0.0 << true;
    QTest::newRow("information tab 9") << "informationViewTabButton9" << 1 << 28 << 10 << 37 << 0.0 << false;
    QTest::newRow("information tab") << "informationViewTabButton" << 1 << 19 << 10 << 28 << 0.0 << true;
    QTest::newRow("prefix") << "payPayButtonAnything" << 20 << 42 << 29 << 49 << 0.0 << true;
    // Key 11 still has its own place, while 12 is past the end of the layout and gets the general
    // fallback instead of a computed position.
    QTest::newRow("digital key 11") << "DigitalKeyboardButton11" << 32 << 37 << 43 << 48 << 0.0 << false;
    QTest::newRow("digital key 12") << "DigitalKeyboardButton12" << 1 << 1 << 10 << 10 << 0.0 << false;
    QTest::newRow("digital key 0") << "DigitalKeyboardButton0" << 20 << 37 << 31 << 48 << 0.0 << false;
    // This name also begins with inputSummAdd100, yet has its own place. A prefix test for the
    // shorter name placed ahead of it would put both buttons at x 13.
    QTest::newRow("add 1000") << "inputSummAdd1000" << 38 << 12 << 49 << 18 << 0.0 << false;
    QTest::newRow("add 100") << "inputSummAdd100" << 13 << 12 << 24 << 18 << 0.0 << false;
    // The level can be negative as well as positive. These four widgets use -2, -3, 1 and -4, so z
    // must not be treated as unsigned or checked against 0 to see whether it was set.
    QTest::newRow("quick search table")
        << "providerQuickSearchViewResultTable" << 9 << 9 << 42 << 39 << -2.0 << true;
    QTest::newRow("quick search next")
        << "providerQuickSearchViewButtonNext" << 42 << 9 << 50 << 39 << -3.0 << true;
    QTest::newRow("quick search prev")
        << "providerQuickSearchViewButtonPrev" << 0 << 9 << 9 << 39 << 1.0 << true;
    QTest::newRow("quick search close")
        << "providerQuickSearchViewButtonClose" << 1 << 40 << 49 << 49 << -4.0 << true;
    QTest::newRow("parameter input") << "leProviderParameters2" << 15 << 10 << 48 << 16 << 0.0 << false;
    QTest::newRow("values list") << "listWidgetProviderParameters" << 0 << 18 << 50 << 44 << 1.0 << false;
    QTest::newRow("parameters pay") << "btnProviderParametersPay" << 40 << 44 << 49 << 49 << 0.0 << true;
    QTest::newRow("ext summ") << "inputExtSummLineEdit" << 14 << 27 << 23 << 33 << 0.0 << false;
    QTest::newRow("payment code") << "lbPaymentCode" << 13 << 9 << 47 << 17 << 0.0 << true;
    QTest::newRow("paybox list") << "paymentPayboxViewList" << 1 << 22 << 49 << 43 << 0.0 << true;
    QTest::newRow("detail edit") << "payDetailViewEditButton1" << 11 << 44 << 20 << 49 << 0.0 << false;
    QTest::newRow("use cach") << "payPayUseCachButton" << 1 << 3 << 10 << 10 << 0.0 << true;
    QTest::newRow("item box") << "payPackItemBox2" << 0 << 0 << 50 << 50 << 0.0 << false;
    QTest::newRow("item select box") << "payPackItemSelectBox" << 1 << 1 << 49 << 49 << 0.0 << false;
    QTest::newRow("item name") << "paypackItemProviderNameLabel" << 2 << 2 << 32 << 48 << 1.0 << false;
    QTest::newRow("search barcode") << "providersSearchViewBarcodeLabel" << 0 << 3 << 50 << 17 << 0.0 << true;
    QTest::newRow("pay search summ") << "paySearchViewSummEdit" << 10 << 9 << 26 << 13 << 0.0 << true;
    QTest::newRow("pay search label")
        << "paySearchViewLabelCheckNumber" << 27 << 9 << 33 << 13 << 0.0 << false;
    QTest::newRow("information browser")
        << "informationViewTextBrowser" << 11 << 7 << 49 << 49 << 0.0 << true;
    QTest::newRow("comission close") << "comissionInfoViewCloseButton" << 41 << 44 << 49 << 49 << 0.0 << true;
    QTest::newRow("online check next") << "onlineCheckViewNextButton" << 40 << 44 << 49 << 49 << 0.0 << true;
    QTest::newRow("checks status") << "checksViewStatusLabel" << 2 << 39 << 48 << 43 << 0.0 << true;
    QTest::newRow("change provider list")
        << "changeProviderSCrollableList" << 6 << 13 << 44 << 37 << 0.0 << true;
    QTest::newRow("message timer") << "lblMessageBoxTimer" << 6 << 42 << 44 << 45 << 0.0 << true;
    QTest::newRow("dead screen") << "customDeadScreenViewSystemMessageLabel" << 3 << 7 << 47 << 43 << 0.0
                                 << false;
}

void TestWidgetNames::defaultPosition()
{
    QFETCH(QString, objectName);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, x1);
    QFETCH(int, y1);
    QFETCH(double, z);
    QFETCH(bool, required);
    const WidgetPlacement placement = WidgetNames::defaultPosition(objectName);
    QCOMPARE(placement.x, x);
    QCOMPARE(placement.y, y);
    QCOMPARE(placement.x1, x1);
    QCOMPARE(placement.y1, y1);
    QCOMPARE(placement.z, z);
    QCOMPARE(placement.required, required);
    // The placement describes geometry only: no widget and no session is attached to it.
    QVERIFY(!placement.widget);
    QVERIFY(!placement.session);
}

void TestWidgetNames::defaultPositionIgnoresGridAndText()
{
    const WidgetNames names;
    // One name with a fixed place, one whose place depends on its number and one unknown name, so
    // the comparison covers the different ways a position is found.
    for (const QString& name :
         {QStringLiteral("btnPaymentPay"), QStringLiteral("providerWidget4"), QStringLiteral("nothing")}) {
        const WidgetPlacement plain = WidgetNames::defaultPosition(name);
        // The longer form takes a grid size and a text besides the name. Two very different grids
        // and texts must give the same placement as the short form, so callers cannot expect the
        // coordinates to scale with the grid.
        const WidgetPlacement small = names.defaultPosition(10, 10, name, QString());
        const WidgetPlacement large = names.defaultPosition(200, 100, name, QStringLiteral("other"));
        for (const WidgetPlacement& p : {small, large}) {
            QCOMPARE(p.x, plain.x);
            QCOMPARE(p.y, plain.y);
            QCOMPARE(p.x1, plain.x1);
            QCOMPARE(p.y1, plain.y1);
            QCOMPARE(p.z, plain.z);
            QCOMPARE(p.required, plain.required);
        }
    }
}

void TestWidgetNames::trailingNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("numberText");
    QTest::newRow("12") << "providerWidget12" << 12 << "12";
    QTest::newRow("leading zeros") << "lbl007" << 7 << "7";
    QTest::newRow("none") << "table" << 0 << "";
    // The minus sign is not part of the number, so the result is never negative: item-5 gives 5.
    QTest::newRow("sign is no digit") << "item-5" << 5 << "5";
    // A real 0 and a missing number both give 0 and an empty text. Code that must tell lbl0 from
    // table cannot use these functions for it.
    QTest::newRow("zero") << "lbl0" << 0 << "";
    QTest::newRow("digits only") << "123" << 123 << "123";
    QTest::newRow("empty") << "" << 0 << "";
    // 99999999999 does not fit into an int and counts as no number at all, rather than being cut
    // or wrapped. The next row holds the largest value that still works.
    QTest::newRow("too large") << "lbl99999999999" << 0 << "";
    QTest::newRow("largest int") << "lbl2147483647" << 2147483647 << "2147483647";
    // These two characters are Arabic-Indic digits. Unicode classes them as decimal digits, but
    // only 0 to 9 count here, so a general digit test such as QChar::isDigit() would be too wide.
    QTest::newRow("other decimal digits") << QString::fromUtf8("lbl\u0661\u0662") << 0 << "";
}

void TestWidgetNames::trailingNumber()
{
    QFETCH(QString, text);
    QFETCH(int, number);
    QFETCH(QString, numberText);
    // Inside this class the plain name trailingNumber means the test slot, which hides the free
    // function, so the call has to be qualified from the global scope. trailingNumberText has no
    // slot of the same name and needs no such help.
    QCOMPARE(::PELMARK_PREPEND_NAMESPACE(trailingNumber)(text), number);
    QCOMPARE(trailingNumberText(text), numberText);
}

void TestWidgetNames::removeTrailingNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stem");
    QTest::newRow("numbered") << "providerWidget12"
                              << "providerWidget";
    QTest::newRow("plain") << "table"
                           << "table";
    // The first character is kept even when it is a digit, so a non-empty text never becomes
    // empty: 123 loses 2 and 3 and leaves 1. trailingNumber() still reads the full 123, so stem
    // and number do not always join back to the original name.
    QTest::newRow("digits only") << "123"
                                 << "1";
    QTest::newRow("empty") << ""
                           << "";
}

void TestWidgetNames::removeTrailingNumber()
{
    QFETCH(QString, text);
    QFETCH(QString, stem);
    // Qualified for the same reason as in trailingNumber(): the slot of this name hides the
    // function under test.
    QCOMPARE(::PELMARK_PREPEND_NAMESPACE(removeTrailingNumber)(text), stem);
}

// Supplies main() with an application object, which installing a translator needs. The class is
// declared in a .cpp file, so its generated meta-object code is included right below; without it
// the slots would not link.
QTEST_MAIN(TestWidgetNames)
#include "tst_widgetnames.moc"
