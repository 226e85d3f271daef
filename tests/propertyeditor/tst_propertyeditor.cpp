// The property panel over a real form: its type codes, the rows of every widget class
// with their keys, kinds, ranges and shown values, the edits that reach every selected
// widget, the order of an edit's signals, mixed selections and the animations tab. The
// choices of parameters and form profiles come from a real database file.

#include "abstractsettingsclass.h"
#include "appfolders.h"
#include "appsession.h"
#include "dbtestsupport.h"
#include "formprofilesloader.h"
#include "propertypanel.h"
#include "scriptedprompt.h"
#include "usercachesettings.h"

#include "animationreferenceitemeditor.h"

#include <QLocale>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

// Runs the property panel against real widgets and checks two directions: what the rows show for a
// given widget state, and what a widget holds after a cell was edited. A test builds its own
// PanelFixture, adds widgets by class name, sets their state, opens the panel over the selection
// and then reads rows as text or edits a cell by its key. State has to be set before the panel is
// opened, because the rows are compared as they stood at opening. Data-driven tests share one text
// reader for widget values. The settings, session and database prepared by initTestCase are common
// to the whole run.
PELMARK_USE_NAMESPACE
using namespace PanelSupport;

namespace {

// These ids repeat values written as plain numbers in the SQL of initTestCase: provider 100 with
// its three parameters, and form profile 7, 'Popular', with the uid 'uid-7'. Change them together,
// or the choice rows and the popup's profile row stop matching.
constexpr qint64 kProviderId = 100;
constexpr qint64 kProfileId = 7;
const QString kProfileUid = QStringLiteral("uid-7");

// Writes alignment flags as at least four hex digits, so right plus top, 0x2 | 0x20, becomes
// "0x0022". Expected values in appliers_data go through the same function as the values read back,
// so the format itself cannot cause a mismatch.
QString flagsText(int flags)
{
    return QStringLiteral("0x%1").arg(flags, 4, 16, QLatin1Char('0'));
}

// What a widget holds under a property key, as text.
QString readValue(QWidget* w, const QString& key)
{
    // Booleans become words because the tests keep the expected value in a text column, whatever
    // the type of the property is.
    const auto b = [](bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); };
    // These two keys are handled before the class branches because they cut across many classes,
    // and several branches below return a value without looking closely at the key. A
    // FullKeyboardButton asked for "autoSizeText" further down would answer with its language map
    // instead.
    if (key == QLatin1String("alignment")) {
        if (auto* label = qobject_cast<TextLabel*>(w))
            return flagsText(int(label->label()->alignment()));
        if (auto* edit = dynamic_cast<BaseLineEdit*>(w))
            return flagsText(int(edit->lineEdit()->alignment()));
    }
    if (key == QLatin1String("autoSizeText")) {
        if (auto* table = qobject_cast<ProvidersTableWidget*>(w))
            return b(table->autoSizeText());
        if (auto* line = qobject_cast<SummLine*>(w))
            return b(line->autoSizeText());
        if (auto* scaled = dynamic_cast<BaseTextScaleWidget*>(w))
            return b(scaled->autoSizeText());
    }
    // A digital key asked for a key that is not listed here falls through to the later branches
    // and, if none of them fits, to the fallback text at the end.
    if (auto* key1 = qobject_cast<DigitalKeyboardButton*>(w)) {
        if (key == QLatin1String("text"))
            return key1->text();
        if (key == QLatin1String("sendText"))
            return key1->sendText();
        if (key == QLatin1String("keyIndex"))
            return QString::number(key1->keyCode());
    }
    // For a key other than "keyIndex" the whole language map is returned as "name=text" entries
    // joined by semicolons. QVariantMap iterates in key order, so the text is stable. Because it
    // is the whole map, a comparison with one entry also proves that the edit created no second
    // entry.
    if (auto* full = qobject_cast<FullKeyboardButton*>(w)) {
        if (key == QLatin1String("keyIndex"))
            return QString::number(full->keyCode());
        QStringList entries;
        const QVariantMap map = full->keyLanguageMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            entries << it.key() + QLatin1Char('=') + it.value().toString();
        return entries.join(QLatin1Char(';'));
    }
    // Link, search and information tab buttons are push buttons too, so their text and show text
    // are read by the shared lines first and their own properties by the casts that follow inside
    // this block.
    if (auto* button = qobject_cast<PushButton*>(w)) {
        if (key == QLatin1String("text"))
            return button->localizedText();
        if (key == QLatin1String("showText"))
            return b(button->showText());
        if (key == QLatin1String("autoClick"))
            return QString::number(button->autoClick());
        if (auto* link = qobject_cast<LinkButton*>(w); link && key == QLatin1String("subProfileId"))
            return QString::number(link->subProfileId());
        if (auto* search = qobject_cast<ProviderSearchButton*>(w);
            search && key == QLatin1String("searchType"))
            return QString::number(search->searchType());
        if (auto* tab = qobject_cast<InformationTabButton*>(w)) {
            if (key == QLatin1String("headerText"))
                return tab->headerText();
            if (key == QLatin1String("htmlContent"))
                return b(tab->htmlContent());
        }
    }
    if (auto* label = qobject_cast<TextLabel*>(w); label && key == QLatin1String("text"))
        return label->localizedText();
    if (auto* language = qobject_cast<LanguageButton*>(w); language && key == QLatin1String("localeName"))
        return language->locale();
    if (auto* edit = qobject_cast<ParameterLineEdit*>(w); edit && key == QLatin1String("providerParameter"))
        return edit->providerParameter();
    if (auto* line = qobject_cast<SummLine*>(w)) {
        if (key == QLatin1String("caption"))
            return line->localizedText();
        // Both widths are returned for either key, so that a test sees the one that was not edited
        // as well. Setting the caption width to 60 must read "60/40", and setting the value width
        // to 25 must read "75/25": the two add up to 100.
        if (key == QLatin1String("captionWidth") || key == QLatin1String("valueWidth"))
            return QStringLiteral("%1/%2").arg(line->captionWidth()).arg(line->valueWidth());
    }
    if (auto* table = qobject_cast<ProvidersTableWidget*>(w)) {
        if (key == QLatin1String("rowCount"))
            return QString::number(table->rowCount());
        if (key == QLatin1String("colCount"))
            return QString::number(table->colCount());
        if (key == QLatin1String("showText"))
            return b(table->showText());
        if (key == QLatin1String("keepImageProportions"))
            return b(table->keepImageProportions());
        // The fill index of a provider table is kept in the digits at the end of its object name,
        // so the name is what a test has to look at.
        if (key == QLatin1String("tableIndex"))
            return table->objectName();
    }
    // The three list classes know two properties here. A key other than "rowOnPage" reads as the
    // button size, so callers must pass one of the two.
    if (auto* list = qobject_cast<ScrollableList*>(w))
        return key == QLatin1String("rowOnPage") ? QString::number(list->rowOnPage())
                                                 : QString::number(list->buttonsPercentSize());
    if (auto* list = qobject_cast<ListWidget*>(w))
        return key == QLatin1String("rowOnPage") ? QString::number(list->rowOnPage())
                                                 : QString::number(list->buttonsPercentSize());
    if (auto* list = qobject_cast<PayPackTableWidget*>(w))
        return key == QLatin1String("rowOnPage") ? QString::number(list->rowOnPage())
                                                 : QString::number(list->buttonsPercentSize());
    // The text browser, the image button, the flash widget, the plug-in container and the popup
    // have one readable property each and return it whatever the key is. A test that edits a
    // second property of such a class needs a check of the key here first.
    if (auto* browser = qobject_cast<TextBrowser*>(w))
        return QString::number(browser->buttonsPercentSize());
    if (auto* button = qobject_cast<ToolButton*>(w))
        return QString::number(button->margins());
    if (auto* status = qobject_cast<ConnectionStatusWidget*>(w)) {
        if (key == QLatin1String("showText"))
            return b(status->showText());
        if (key == QLatin1String("keepImageProportions"))
            return b(status->keepImageProportions());
        if (key == QLatin1String("noConnectionMessage"))
            return status->noConnectionMessage();
        if (key == QLatin1String("badSignalMessage"))
            return status->badSignalMessage();
        if (key == QLatin1String("connectionMessage"))
            return status->connectionMessage();
    }
    if (auto* swf = qobject_cast<SwfWidget*>(w))
        return QString::number(swf->resetTimeout());
    if (auto* container = qobject_cast<PluginViewContainer*>(w))
        return QString::number(container->providerId());
    if (auto* popup = qobject_cast<PopupWidget*>(w))
        return popup->screenRef();
    // No expected value in the tables equals this text, so a class or key without a branch fails
    // its comparison, and the message names the key. A test that compares two reads with each
    // other gets no such help, since both give this same text.
    return QStringLiteral("<no reader for %1>").arg(key);
}

}  // namespace

// Qt Test runs the private slots in the order of declaration, with initTestCase before them, and
// takes the rows of a test from the slot of the same name ending in _data. A new test therefore
// has to be declared here to run. Widgets and panels are local to a test; what the tests share is
// the temporary folder and the process-wide state set up once.
class TestPropertyEditor : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    // The frame.
    void typeCodes_data();
    void typeCodes();
    void commonRowsOfOneLabel();
    void emptySelection();
    void mixedSelection();
    void twoLabelsOfOneClass();
    void styleRowText_data();
    void styleRowText();
    void styleAndAutoSizeRows_data();
    void styleAndAutoSizeRows();
    void gridEdits();
    void editOrder();
    void cancelledEditEmitsNothing();
    void unchangedReportsChangeNothing_data();
    void unchangedReportsChangeNothing();
    void nameRowIsReadOnly();
    void deletedWidgetsAreSkipped();
    void lineBreaks_data();
    void lineBreaks();
    void translatedTitles();
    void autoSizeReachesEverySelectedWidget();
    void animationsTab();

    // Text widgets and buttons.
    void textClassRows_data();
    void textClassRows();
    void appliers_data();
    void appliers();
    void alignment_data();
    void alignment();
    void perLocaleTexts();
    void parameterChoices_data();
    void parameterChoices();
    void profileChoices();
    void searchTypeChoices_data();
    void searchTypeChoices();
    void languageChoices();

    // Tables, lists, media widgets and containers.
    void listClassRows_data();
    void listClassRows();
    void needTestCounts_data();
    void needTestCounts();
    void tableIndex_data();
    void tableIndex();
    void tableIndexTakenByAnotherWidget();
    void statusImages_data();
    void statusImages();
    void popupRows();

    // Keyboard keys.
    void fullKeyRows_data();
    void fullKeyRows();
    void fullKeyEdits_data();
    void fullKeyEdits();
    void digitalKeyRows();
    void keyCodeChoices_data();
    void keyCodeChoices();

private:
    // The folder that the override variable names for the whole run. As a member it lives as long
    // as the test object, and QTemporaryDir deletes it with its contents on destruction, so
    // nothing of the database stays behind in it.
    QTemporaryDir m_appDir;
};

// Prepares what is common to the process. The order matters: the folder override goes into the
// environment before the settings, the session and the database are touched, so that code asking
// for the application folders from then on finds the temporary one.
void TestPropertyEditor::initTestCase()
{
    // If the folder could not be created its path is empty and the override would name nothing, so
    // the run stops here. A failure in initTestCase makes Qt Test skip the test functions.
    QVERIFY(m_appDir.isValid());
    qputenv(AppFolders::kOverrideVariable, m_appDir.path().toUtf8());
    AbstractSettingsClass::setApplicationName(QStringLiteral("PelmarkPropertyEditorTest"));
    AbstractSettingsClass::setScope(QSettings::UserScope);
    // Dealer 1001 appears in three places that have to agree: these settings, the session below
    // and the dealerId of both formProfiles rows. The profile choices are expected to list exactly
    // those two rows.
    UserCacheSettings().setLastDealer(QStringLiteral("1001"));
    AppSession session;
    session.setDealerId(1001);
    AppSession::setCurrentSession(session);
    QVERIFY(DbTestSupport::createReadyDatabase());
    DbConnector connector(false, nullptr);
    // Parameter 'region' has 'account' as its parent, which is why it is offered as
    // "account->region" while the other two appear under their own names. The tests pin the full
    // lists, so one more parameter for provider 100 or one more profile for this dealer changes
    // the expected choices in several tests.
    DbTestSupport::execAll(
        DbTestSupport::connection(connector),
        {"insert into groups (id, name) values (20, 'Mobile')",
         "insert into providers (id, groupId, name) values (100, 20, 'Operator')",
         "insert into providerparams (id, providerId, pos, name) values (5, 100, 0, 'account')",
         "insert into providerparams (id, providerId, pos, name, parentId) values (6, 100, 1, 'region', 5)",
         "insert into providerparams (id, providerId, pos, name) values (8, 100, 2, 'phone')",
         "insert into formProfiles (id, dealerId, name, localUid) values (3, 1001, 'Root', 'uid-3')",
         "insert into formProfiles (id, dealerId, name, localUid) values (7, 1001, 'Popular', 'uid-7')"});
}

// ---- the frame ----

void TestPropertyEditor::typeCodes_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<int>("code");
    // Code 4 belongs to no class in this list. Code 0 is what a class without an entry gets, and
    // emptySelection expects the same 0 for a panel without widgets, so 0 alone does not tell the
    // two cases apart.
    const QList<QPair<const char*, int>> classes{
        {"TextLabel", 1},
        {"PushButton", 2},
        {"ProvidersTableWidget", 3},
        {"GroupBox", 5},
        {"ParameterLineEdit", 6},
        {"KeyboardDigital", 7},
        {"KeyboardFull", 8},
        {"ToolButton", 9},
        {"SummLine", 10},
        {"CustomImage", 11},
        {"ScrollableList", 12},
        {"TextBrowser", 13},
        {"ListWidget", 14},
        {"LinkButton", 15},
        {"PayPackTableWidget", 16},
        {"LanguageButton", 17},
        {"DigitalKeyboardButton", 18},
        {"CustomDigitalKeyboard", 19},
        {"CustomFullKeyboard", 20},
        {"FullKeyboardButton", 21},
        {"ProviderSearchButton", 22},
        {"LineEdit", 23},
        {"DateChooseWidget", 24},
        {"BackgroundWidget", 25},
        {"GifImage", 26},
        {"SwfWidget", 27},
        {"InformationTabButton", 28},
        {"IniLabel", 29},
        {"SoundFilePlayer", 30},
        {"PluginViewContainer", 31},
        {"PopupWidget", 32},
        {"ConnectionStatusWidget", 33},
        // Classes without an entry.
        {"DateTimeEdit", 0},
        {"BarcodeHandlerWidget", 0},
    };
    for (const auto& entry : classes)
        QTest::newRow(entry.first) << QString::fromLatin1(entry.first) << entry.second;
}

// Checks the code by two routes, through a panel opened on a real widget and through the static
// function that takes a name. Both have to agree with the table, for classes without an entry as
// well.
void TestPropertyEditor::typeCodes()
{
    QFETCH(QString, className);
    QFETCH(int, code);
    PanelFixture fixture;
    QWidget* w = fixture.add(className, QStringLiteral("w1"));
    QVERIFY(w);
    // Confirms that the fixture built exactly the class asked for. With a base class or a
    // substitute, the comparison below would test the code of another class without anyone
    // noticing.
    QCOMPARE(QString::fromLatin1(w->metaObject()->className()), className);
    PropertyEditor* panel = fixture.open({w});
    QCOMPARE(int(panel->widgetTypeCode()), code);
    QCOMPARE(int(PropertyEditor::typeCode(className)), code);
    // The name is compared exactly.
    QCOMPARE(int(PropertyEditor::typeCode(className.toLower())), 0);
}

// Pins the complete table of a simple widget. A row reads "title|key|kind|shown value", where a
// number's kind carries its range, as in "int -1..1280". Comparing the whole list catches a row
// that is added, lost or moved, not just a wrong value.
void TestPropertyEditor::commonRowsOfOneLabel()
{
    PanelFixture fixture;
    // The Style row exists only when a skin is loaded, and an empty one is enough. Without this
    // line the expected list would end at the auto size row.
    fixture.kiosk.loadSkin({});
    auto* label
        = static_cast<TextLabel*>(fixture.add(QStringLiteral("TextLabel"), QStringLiteral("lblTitle"), 2, 3));
    label->setLocalizedText(QStringLiteral("Hello"));
    // Set explicitly so that the expected "[left,top]" does not depend on the default alignment of
    // the label.
    label->label()->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PropertyEditor* panel = fixture.open({label});
    QCOMPARE(rows(panel),
             (QStringList{
                 "name|objectName|text|lblTitle",
                 "X|formItemX|int -1..1280|2",
                 "Y|formItemY|int -1..1280|3",
                 "Width|formItemW|int -1..1280|4",
                 "Height|formItemH|int -1..1280|3",
                 "alignment|alignment|multi|[left,top]",
                 "text (ru_RU)|text|text|Hello",
                 "auto size text|autoSizeText|bool|true",
                 "Style|wgt-style|dialog|default style",
             }));
    // The window title is the description of the widget name followed by the name in brackets.
    // This name has no description of its own, so the name stands in both places.
    QCOMPARE(panel->windowTitle(), QStringLiteral("lblTitle (lblTitle)"));
    QCOMPARE(model(panel)->headerData(0, Qt::Horizontal).toString(), QStringLiteral("property"));
    QCOMPARE(model(panel)->headerData(1, Qt::Horizontal).toString(), QStringLiteral("value"));
    QVERIFY(panel->isSameClass());
    QCOMPARE(panel->findChild<QTabWidget*>(QStringLiteral("tabWidget"))->currentIndex(), 0);
}

// A panel may be built over nothing. It then has code 0, no model in its table and a hidden
// animation editor, and calls that arrive later must be harmless.
void TestPropertyEditor::emptySelection()
{
    PanelFixture fixture;
    fixture.kiosk.loadSkin({});
    WidgetPlacement placement(&fixture.kiosk.session);
    // A list that holds one null pointer has to behave like an empty list. Checking only whether
    // the list is empty would let the null through to code that asks the widget for its class.
    for (const QList<QWidget*>& widgets : {QList<QWidget*>(), QList<QWidget*>{nullptr}}) {
        PropertyEditor panel(&fixture.kiosk.session, widgets, placement, -1, &fixture.controller);
        QCOMPARE(panel.widgetTypeCode(), quint8(0));
        // There is no model at all, so the row helpers of the other tests cannot be used on this
        // panel; the view is asked directly.
        QVERIFY(!view(&panel)->model());
        QVERIFY(panel.findChild<AnimationReferenceItemEditor*>(QStringLiteral("animationItemEditor"))
                    ->isHidden());
        // These two calls have no check after them. The point is that they return without reaching
        // for a first widget or a row, neither of which exists here.
        panel.showExternalDialog(QStringLiteral("wgt-style"));
        panel.processEdit(0, true, WidgetProperty(QStringLiteral("text")), {});
    }
}

// Widgets of different classes share nothing but the grid, so the name row, the class rows and
// even the Style row are absent although a skin is loaded. X and Y show -1 and the sizes show 0,
// because one number cannot stand for several widgets.
void TestPropertyEditor::mixedSelection()
{
    PanelFixture fixture;
    fixture.kiosk.loadSkin({});
    QWidget* label = fixture.add(QStringLiteral("TextLabel"), QStringLiteral("lbl"));
    QWidget* button = fixture.add(QStringLiteral("PushButton"), QStringLiteral("btn"), 10, 10);
    PropertyEditor* panel = fixture.open({label, button});
    QCOMPARE(rows(panel),
             (QStringList{
                 "X|formItemX|int -1..1280|-1",
                 "Y|formItemY|int -1..1280|-1",
                 "Width|formItemW|int -1..1280|0",
                 "Height|formItemH|int -1..1280|0",
             }));
    QVERIFY(!panel->isSameClass());
    // The code comes from the first selected widget, TextLabel with 1, even though the selection
    // is mixed. Code that picks rows by this number has to ask isSameClass() as well.
    QCOMPARE(int(panel->widgetTypeCode()), 1);
    // The animations are those of the first widget.
    auto* animations = panel->findChild<AnimationReferenceItemEditor*>(QStringLiteral("animationItemEditor"));
    QVERIFY(!animations->isHidden());
}

// With several widgets of one class the class rows stay and the name row goes, since a name
// belongs to one widget. The cells show the values of the first widget, and an edit is written to
// both.
void TestPropertyEditor::twoLabelsOfOneClass()
{
    PanelFixture fixture;
    fixture.kiosk.loadSkin({});
    auto* first = static_cast<TextLabel*>(fixture.add(QStringLiteral("TextLabel"), QStringLiteral("a")));
    auto* second
        = static_cast<TextLabel*>(fixture.add(QStringLiteral("TextLabel"), QStringLiteral("b"), 10, 10));
    // Two different texts, so that the value in the cell tells which widget it was read from.
    first->setLocalizedText(QStringLiteral("first"));
    second->setLocalizedText(QStringLiteral("second"));
    PropertyEditor* panel = fixture.open({first, second});
    QCOMPARE(
        titles(panel),
        (QStringList{"X", "Y", "Width", "Height", "alignment", "text (ru_RU)", "auto size text", "Style"}));
    QCOMPARE(readRow(panel, rowOf(panel, QStringLiteral("text"))).shown, QStringLiteral("first"));
    // An edit reaches both; three labels behave alike.
    QVERIFY(edit(panel, QStringLiteral("text"), QStringLiteral("both")));
    QCOMPARE(first->localizedText(), QStringLiteral("both"));
    QCOMPARE(second->localizedText(), QStringLiteral("both"));
}

// A style reference such as "Buttons/@/Red" is shown by its last part, "Red". A widget without a
// binding counts as having a style that differs from a bound one; the default text appears when
// neither widget is bound.
void TestPropertyEditor::styleRowText_data()
{
    QTest::addColumn<QString>("firstStyle");
    QTest::addColumn<QString>("secondStyle");
    QTest::addColumn<QString>("shown");
    QTest::newRow("different") << "Buttons/@/Red"
                               << "Buttons/@/Blue"
                               << "different styles";
    QTest::newRow("same") << "Buttons/@/Red"
                          << "Buttons/@/Red"
                          << "Red";
    QTest::newRow("one unbound") << "Buttons/@/Red" << QString() << "different styles";
    QTest::newRow("none") << QString() << QString() << "default style";
}

// The bindings go from widget name to style reference, so the names given to the fixture below
// must be the map's keys "a" and "b". They are part of the skin, which is loaded before the
// widgets are made and the panel is opened.
void TestPropertyEditor::styleRowText()
{
    QFETCH(QString, firstStyle);
    QFETCH(QString, secondStyle);
    QFETCH(QString, shown);
    PanelFixture fixture;
    QMap<QString, QString> bindings;
    // An empty column means that the widget has no entry in the map, which is the unbound case. An
    // entry with an empty reference would be a different input.
    if (!firstStyle.isEmpty())
        bindings.insert(QStringLiteral("a"), firstStyle);
    if (!secondStyle.isEmpty())
        bindings.insert(QStringLiteral("b"), secondStyle);
    QVERIFY(fixture.kiosk.loadSkin({}, {}, {}, bindings));
    QWidget* a = fixture.add(QStringLiteral("PushButton"), QStringLiteral("a"));
    QWidget* b = fixture.add(QStringLiteral("PushButton"), QStringLiteral("b"), 10, 10);
    PropertyEditor* panel = fixture.open({a, b});
    QCOMPARE(cellOf<ExternalDialogItem>(panel, QStringLiteral("wgt-style"))->text(), shown);
}

// The two rows depend on different things. Auto size depends on the class; Style depends on the
// class and on a loaded skin. The two custom keyboards show neither even with a skin, and the line
// edit without a skin still has its auto size row.
void TestPropertyEditor::styleAndAutoSizeRows_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<bool>("withSkin");
    QTest::addColumn<bool>("autoSizeRow");
    QTest::addColumn<bool>("styleRow");
    QTest::newRow("custom digital keyboard") << "CustomDigitalKeyboard" << true << false << false;
    QTest::newRow("custom full keyboard") << "CustomFullKeyboard" << true << false << false;
    QTest::newRow("date time edit") << "DateTimeEdit" << true << true << true;
    QTest::newRow("line edit without skin") << "LineEdit" << false << true << false;
    QTest::newRow("language button") << "LanguageButton" << true << false << true;
    QTest::newRow("digital key") << "DigitalKeyboardButton" << true << true << true;
    QTest::newRow("group box") << "GroupBox" << true << false << true;
}

// Looks for the two rows by key and not by position, because the number of class rows before them
// differs. rowOf() gives a negative number for a key that has no row.
void TestPropertyEditor::styleAndAutoSizeRows()
{
    QFETCH(QString, className);
    QFETCH(bool, withSkin);
    QFETCH(bool, autoSizeRow);
    QFETCH(bool, styleRow);
    PanelFixture fixture;
    if (withSkin)
        QVERIFY(fixture.kiosk.loadSkin({}));
    PropertyEditor* panel = fixture.open({fixture.add(className, QStringLiteral("w1"))});
    QCOMPARE(rowOf(panel, QStringLiteral("autoSizeText")) >= 0, autoSizeRow);
    QCOMPARE(rowOf(panel, QStringLiteral("wgt-style")) >= 0, styleRow);
    const auto* label = panel->findChild<QLabel*>(QStringLiteral("lbNoThemeForAnimations"));
    // The hint on the animations tab is the counterpart of the Style row: it is hidden exactly
    // when a skin is loaded, whatever the widget class.
    QCOMPARE(label->isHidden(), withSkin);
}

// Edits of X, Y, Width and Height change the placement kept by the panel and are announced through
// editFormInfo. The placement holds edges, not sizes, so the right edge is X plus width and the
// bottom edge is Y plus height.
void TestPropertyEditor::gridEdits()
{
    PanelFixture fixture;
    QWidget* w = fixture.add(QStringLiteral("TextLabel"), QStringLiteral("lbl"), 2, 1);
    PropertyEditor* panel = fixture.open({w});
    QSignalSpy moved(panel, &PropertyEditor::editFormInfo);
    // The label starts at column 2, so width 5 puts the right edge at 2 + 5 = 7.
    QVERIFY(edit(panel, QStringLiteral("formItemW"), 5));
    QCOMPARE(panel->currentPlacement().x1, 7);
    QCOMPARE(moved.count(), 1);
    QCOMPARE(moved.at(0).at(0).toString(), QStringLiteral("formItemW"));
    QCOMPARE(moved.at(0).at(1).toInt(), 5);
    // Moving keeps the size: X 4 with width 5 gives the right edge 9. The same holds for Y below,
    // where 10 plus the unchanged height 3 gives 13, and the new height 2 then gives 12.
    QVERIFY(edit(panel, QStringLiteral("formItemX"), 4));
    QCOMPARE(panel->currentPlacement().x, 4);
    QCOMPARE(panel->currentPlacement().x1, 9);
    QVERIFY(edit(panel, QStringLiteral("formItemY"), 10));
    QCOMPARE(panel->currentPlacement().y, 10);
    QCOMPARE(panel->currentPlacement().y1, 13);
    QVERIFY(edit(panel, QStringLiteral("formItemH"), 2));
    QCOMPARE(panel->currentPlacement().y1, 12);
    // Four edits, four signals: one per edit, even though an edit of X or Y changes two edges of
    // the placement.
    QCOMPARE(moved.count(), 4);
    // The spin boxes hold -1 to 1280.
    QVERIFY(edit(panel, QStringLiteral("formItemX"), 5000));
    QCOMPARE(moved.last().at(1).toInt(), 1280);
    // An empty value list counts as 0; the placement only, the widget stays.
    QVERIFY(panel->processForFormInfo(WidgetProperty(QStringLiteral("formItemY")), {}));
    QCOMPARE(panel->currentPlacement().y, 0);
    // The return value tells whether the key was one of the grid keys. False leaves the key to the
    // appliers of the widget classes.
    QVERIFY(!panel->processForFormInfo(WidgetProperty(QStringLiteral("text")), {}));
    // The controller still has the label at column 2 after these edits. The panel does not move
    // the widget itself; that is the job of whoever listens to editFormInfo, and nobody is
    // connected to do so in this fixture.
    QCOMPARE(fixture.controller.widgetPlacement(w).x, 2);
}

// The listeners note the table's row count at the moment they are called, so the text of an event
// shows whether it came before or after the change. A table starts with 3 rows: "started rows=3"
// is before the edit, "test rows=6" after it.
void TestPropertyEditor::editOrder()
{
    PanelFixture fixture;
    auto* table = static_cast<ProvidersTableWidget*>(
        fixture.add(QStringLiteral("ProvidersTableWidget"), QStringLiteral("providerWidget1")));
    PropertyEditor* panel = fixture.open({table});
    QStringList events;
    // An undo snapshot is taken on this signal, so it has to come while the widget still holds its
    // old values. If it moved behind the appliers, undo would bring back the edited state.
    connect(panel, &PropertyEditor::editStarted, this,
            [&] { events << QStringLiteral("started rows=%1").arg(table->rowCount()); });
    connect(panel, &PropertyEditor::needTest, this,
            [&] { events << QStringLiteral("test rows=%1").arg(table->rowCount()); });
    connect(panel, &PropertyEditor::editFormInfo, this,
            [&](const QString& key, int v) { events << QStringLiteral("grid %1=%2").arg(key).arg(v); });
    QVERIFY(edit(panel, QStringLiteral("rowCount"), 6));
    QVERIFY(edit(panel, QStringLiteral("formItemX"), 3));
    // The edit starts before anything changes; the grid keys reach no applier.
    QCOMPARE(events, (QStringList{"started rows=3", "test rows=6", "started rows=6", "grid formItemX=3"}));
}

// Opening the alignment editor and cancelling it must leave no trace: no editStarted, hence no
// undo step, the flags as they were, and the row back at its normal height.
void TestPropertyEditor::cancelledEditEmitsNothing()
{
    PanelFixture fixture;
    auto* label = static_cast<TextLabel*>(fixture.add(QStringLiteral("TextLabel"), QStringLiteral("lbl")));
    label->label()->setAlignment(Qt::AlignLeft);
    PropertyEditor* panel = fixture.open({label});
    QSignalSpy started(panel, &PropertyEditor::editStarted);
    const int row = rowOf(panel, QStringLiteral("alignment"));
    auto* alignment = qobject_cast<MultiselectItem*>(cell(panel, row));
    // The tool button opens the list of ticks inside the cell. The row has to grow to the height
    // of that editor, which is how the test knows that it is really open before cancelling.
    alignment->findChild<QToolButton*>(QStringLiteral("tbPropertyEdit"))->click();
    QCOMPARE(view(panel)->rowHeight(row), MultiselectItem::EditorHeight);
    alignment->editorCancel();
    QCOMPARE(started.count(), 0);
    QCOMPARE(label->label()->alignment(), Qt::Alignment(Qt::AlignLeft));
    // The row is made to fit its cell again.
    QVERIFY(view(panel)->rowHeight(row) < MultiselectItem::EditorHeight);
}

// The rows pick cases in which a cell cannot show what the widget really holds. The provider id
// 20000000 lies above the range that ends at 10000000, the reset time 5000 above 3600, and a text
// in the en_US project is a fallback. Writing the shown value back on leaving would change the
// widget behind the user's back.
void TestPropertyEditor::unchangedReportsChangeNothing_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("locale");
    QTest::newRow("fallback text no translation") << "TextLabel"
                                                  << "text"
                                                  << "en_US";
    QTest::newRow("fallback ru_RU text") << "PushButton"
                                         << "text"
                                         << "en_US";
    QTest::newRow("provider id above the range") << "PluginViewContainer"
                                                 << "providerId" << QString();
    QTest::newRow("reset time above the range") << "SwfWidget"
                                                << "reset" << QString();
    QTest::newRow("grid cell") << "TextLabel"
                               << "formItemX" << QString();
    QTest::newRow("choice") << "ProviderSearchButton"
                            << "searchType" << QString();
    QTest::newRow("alignment") << "LineEdit"
                               << "alignment" << QString();
}

// Compares the widget before and after a cell is left untouched. An edit is recognised by
// comparing the reported value with the one the row shows, not with the one the widget holds,
// since these two differ in the cases above.
void TestPropertyEditor::unchangedReportsChangeNothing()
{
    QFETCH(QString, className);
    QFETCH(QString, key);
    QFETCH(QString, locale);
    PanelFixture fixture;
    QWidget* w = fixture.add(className, QStringLiteral("w1"));
    // The text is stored under ru_RU, the locale of the project at this point. The switch to en_US
    // has to come after it, so that the panel has no text of its own locale and shows the Russian
    // one as fallback.
    if (auto* button = qobject_cast<PushButton*>(w))
        button->setLocalizedText(QStringLiteral("ru text"));
    if (auto* container = qobject_cast<PluginViewContainer*>(w))
        container->setProviderId(20000000);
    if (auto* swf = qobject_cast<SwfWidget*>(w))
        swf->setResetTimeout(5000);
    if (!locale.isEmpty())
        fixture.kiosk.project.setCurrentLocale(locale);
    auto* texts = dynamic_cast<BaseTextWidget*>(w);
    // The stored texts of all locales are compared, not just the visible one. Were the fallback
    // copied into en_US, the visible text would look the same before and after, and only this map
    // would show the new entry.
    const QVariantMap textsBefore = texts ? texts->localeText() : QVariantMap();
    // For the grid key there is no reader, so both reads give the same fallback text; that row is
    // decided by the count of editFormInfo instead.
    const QString before = readValue(w, key);
    PropertyEditor* panel = fixture.open({w});
    QSignalSpy started(panel, &PropertyEditor::editStarted);
    QSignalSpy moved(panel, &PropertyEditor::editFormInfo);
    // Leaving the cell as it is, twice.
    QVERIFY(rowOf(panel, key) >= 0);
    probe(cell(panel, rowOf(panel, key)));
    QCOMPARE(started.count(), 0);
    QCOMPARE(moved.count(), 0);
    QCOMPARE(readValue(w, key), before);
    if (texts)
        QCOMPARE(texts->localeText(), textsBefore);
    // After a real edit the new value is what the row shows: leaving it again is silent.
    if (key == QLatin1String("text")) {
        // Now the text really differs from the shown one, so it counts as an edit and is stored
        // under en_US. The row must then take "typed" as its new reference, or leaving the cell
        // once more would start a second edit.
        QVERIFY(edit(panel, key, QStringLiteral("typed")));
        QCOMPARE(started.count(), 1);
        probe(cell(panel, rowOf(panel, key)));
        QCOMPARE(started.count(), 1);
        QCOMPARE(texts->localeText().value(QStringLiteral("en_US")).toString(), QStringLiteral("typed"));
    }
}

// The name is protected twice: the field in the cell cannot be typed into, and an edit that is
// handed to the panel directly is ignored. Other parts find widgets by name, as the style bindings
// do, so a rename must not slip through here.
void TestPropertyEditor::nameRowIsReadOnly()
{
    PanelFixture fixture;
    QWidget* w = fixture.add(QStringLiteral("TextLabel"), QStringLiteral("lblName"));
    PropertyEditor* panel = fixture.open({w});
    auto* field = cellOf<TextEditItem>(panel, QStringLiteral("objectName"))->findChild<QLineEdit*>();
    QVERIFY(field->isReadOnly());
    // Goes around the read-only field and reports a new name as if a cell had done it.
    panel->processEdit(0, true, WidgetProperty(QStringLiteral("objectName")),
                       {WidgetPropertyValue(QString(), QString(), QStringLiteral("renamed"))});
    QCOMPARE(w->objectName(), QStringLiteral("lblName"));
}

// The panel can outlive widgets of its selection, for example when the user deletes one while the
// panel is docked. Edits must then go to the widgets that are left, and to none once both are
// gone.
void TestPropertyEditor::deletedWidgetsAreSkipped()
{
    PanelFixture fixture;
    auto* first = static_cast<TextLabel*>(fixture.add(QStringLiteral("TextLabel"), QStringLiteral("a")));
    QWidget* second = fixture.add(QStringLiteral("TextLabel"), QStringLiteral("b"), 10, 10);
    PropertyEditor* panel = fixture.open({first, second});
    // The widget is removed through the controller after the panel was opened, so the panel was
    // built with a pointer to it. A plain pointer would dangle at the next edit.
    QVERIFY(fixture.controller.removeWidget(second));
    QVERIFY(edit(panel, QStringLiteral("text"), QStringLiteral("kept")));
    QCOMPARE(first->localizedText(), QStringLiteral("kept"));
    QVERIFY(edit(panel, QStringLiteral("autoSizeText"), false));
    QVERIFY(!first->autoSizeText());
    // With the first widget gone, the dialogs and the appliers change nothing.
    QVERIFY(fixture.controller.removeWidget(first));
    // Message boxes go to the script, which records the request. The installer is declared after
    // the prompt and is therefore destroyed before it, so the prompt is still alive when the
    // installer ends. The empty request list at the end shows that nothing was asked.
    ScriptedPrompt prompt;
    ScriptedPrompt::Installer installer(&prompt);
    panel->resetFromExternalDialog(QStringLiteral("wgt-style"));
    // The row is still there and accepts the text, so edit() reports success although no widget is
    // left to receive it.
    QVERIFY(edit(panel, QStringLiteral("text"), QStringLiteral("after")));
    QVERIFY(prompt.requests.isEmpty());
}

// In the C++ literal "a\\nb" stands for four characters: a, backslash, n, b. The restored form has
// three, with a real line break in the middle. A backslash before another letter is left alone, so
// "a\\b" stays as it is.
void TestPropertyEditor::lineBreaks_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("restored");
    QTest::newRow("one") << "a\\nb"
                         << "a\nb";
    QTest::newRow("two in a row") << "\\n\\n"
                                  << "\n\n";
    QTest::newRow("backslash alone") << "a\\b"
                                     << "a\\b";
    QTest::newRow("none") << "plain"
                          << "plain";
}

// Checks both directions. A typed text gets its real line breaks back, and a label that holds them
// shows them again as backslash and n, since the cell is a single line. For the four rows the
// shown text equals the typed one.
void TestPropertyEditor::lineBreaks()
{
    QFETCH(QString, typed);
    QFETCH(QString, restored);
    QCOMPARE(PropertyEditor::restoreLineBreaks(typed), restored);
    PanelFixture fixture;
    auto* label = static_cast<TextLabel*>(fixture.add(QStringLiteral("TextLabel"), QStringLiteral("lbl")));
    label->setLocalizedText(restored);
    PropertyEditor* panel = fixture.open({label});
    QCOMPARE(readRow(panel, rowOf(panel, QStringLiteral("text"))).shown,
             QString(restored).replace("\n", "\\n"));
}

// The locale in the title tells which translation an edit will change. Without a project the
// system locale takes its place, so the expected title is built at run time. Index 6 is the text
// row: name, four grid rows and alignment come before it.
void TestPropertyEditor::translatedTitles()
{
    PanelFixture fixture;
    QWidget* w = fixture.add(QStringLiteral("TextLabel"), QStringLiteral("lbl"));
    fixture.kiosk.project.setCurrentLocale(QStringLiteral("ru_RU"));
    QCOMPARE(titles(fixture.open({w})).value(6), QStringLiteral("text (ru_RU)"));
    fixture.kiosk.session.setCurrentProject(nullptr);
    QCOMPARE(titles(fixture.open({w})).value(6), QStringLiteral("text (%1)").arg(QLocale::system().name()));
}

// Switching auto size on must fit the texts of both labels again, not just set the flag or treat
// the first widget alone. The test sees the fitting through the number of style sheets that were
// applied.
void TestPropertyEditor::autoSizeReachesEverySelectedWidget()
{
    PanelFixture fixture;
    fixture.kiosk.loadSkin({{QStringLiteral("Labels"), KioskFixture::textStyle(QStringLiteral("red"), 40)}});
    auto* a = static_cast<TextLabel*>(fixture.add(QStringLiteral("TextLabel"), QStringLiteral("a")));
    auto* b = static_cast<TextLabel*>(fixture.add(QStringLiteral("TextLabel"), QStringLiteral("b"), 10, 10));
    // New texts while the fitting is off: the labels show them unfitted.
    a->setAutoSizeText(false);
    b->setAutoSizeText(false);
    a->setLocalizedText(QStringLiteral("a long caption that does not fit"));
    b->setLocalizedText(QStringLiteral("another long caption that does not fit"));
    // The counter belongs to the class and not to a label, so earlier tests have already raised it
    // and only the difference counts. It is read after the texts are set, which keeps the style
    // sheets of that step out of the sum.
    const quint64 sheets = BaseTextScaleWidget::appliedStyleSheets();
    PropertyEditor* panel = fixture.open({a, b});
    QVERIFY(edit(panel, QStringLiteral("autoSizeText"), true));
    QVERIFY(a->autoSizeText());
    QVERIFY(b->autoSizeText());
    // Both were fitted again.
    QVERIFY(BaseTextScaleWidget::appliedStyleSheets() >= sheets + 2);
}

// Without a skin the tab shows a hint in place of the animation editor, and with a skin it is the
// other way round. The skin is loaded between the two halves of the test.
void TestPropertyEditor::animationsTab()
{
    PanelFixture fixture;
    QWidget* w = fixture.add(QStringLiteral("PushButton"), QStringLiteral("btn"));
    PropertyEditor* panel = fixture.open({w});
    auto* label = panel->findChild<QLabel*>(QStringLiteral("lbNoThemeForAnimations"));
    auto* animations = panel->findChild<AnimationReferenceItemEditor*>(QStringLiteral("animationItemEditor"));
    QVERIFY(!label->isHidden());
    QVERIFY(animations->isHidden());
    QVERIFY(fixture.kiosk.loadSkin({}));
    // The panel is opened anew because the choice between hint and editor is compared for a panel
    // built with the skin. The two child pointers belong to the earlier panel and have to be
    // looked up again in the new one.
    panel = fixture.open({w});
    label = panel->findChild<QLabel*>(QStringLiteral("lbNoThemeForAnimations"));
    animations = panel->findChild<AnimationReferenceItemEditor*>(QStringLiteral("animationItemEditor"));
    QVERIFY(label->isHidden());
    QVERIFY(!animations->isHidden());
    // Binding the tab writes nothing into the skin folder.
    QVERIFY(!QFileInfo::exists(fixture.kiosk.theme->path() + QStringLiteral("animationReferences")));
}

// ---- text widgets and buttons ----

void TestPropertyEditor::textClassRows_data()
{
    // The class rows are those after the name and the four grid rows. No skin is loaded in this
    // test, so no Style row closes the lists.
    QTest::addColumn<QString>("className");
    QTest::addColumn<QStringList>("classRows");
    QTest::newRow("TextLabel") << "TextLabel"
                               << QStringList{"alignment|alignment|multi|[left,vertical center]",
                                              "text (ru_RU)|text|text|Caption\\nline",
                                              "auto size text|autoSizeText|bool|true"};
    // The macro text is edited in a dialog, and its cell shows the line break as it is. The text
    // cells of the other classes show the same caption with backslash and n, hence the single
    // backslash in this expected value and the double one elsewhere.
    QTest::newRow("IniLabel") << "IniLabel"
                              << QStringList{"alignment|alignment|multi|[left,vertical center]",
                                             "Ini text|iniText|dialog|Caption\nline",
                                             "auto size text|autoSizeText|bool|true"};
    QTest::newRow("LineEdit") << "LineEdit"
                              << QStringList{"alignment|alignment|multi|[left,vertical center]",
                                             "auto size text|autoSizeText|bool|true"};
    QTest::newRow("ParameterLineEdit")
        << "ParameterLineEdit"
        << QStringList{"alignment|alignment|multi|[left,vertical center]",
                       "Provider parameter|providerParameter|choice|account->region",
                       "auto size text|autoSizeText|bool|true"};
    QTest::newRow("SummLine") << "SummLine"
                              << QStringList{"caption (ru_RU)|caption|text|Caption\\nline",
                                             "caption width, %|captionWidth|int 1..100|70",
                                             "value width, %|valueWidth|int 1..100|30",
                                             "auto size text|autoSizeText|bool|true"};
    QTest::newRow("PushButton") << "PushButton"
                                << QStringList{"text (ru_RU)|text|text|Caption\\nline",
                                               "show text|showText|bool|true",
                                               "auto click timeout, sec|autoClick|int 0..360|12",
                                               "auto size text|autoSizeText|bool|true"};
    // Link and search buttons have no auto click row, although they share the text rows with the
    // plain button. The profile is stored as an id, here 7, and shown by its name from the
    // database.
    QTest::newRow("LinkButton") << "LinkButton"
                                << QStringList{"text (ru_RU)|text|text|Caption\\nline",
                                               "show text|showText|bool|true",
                                               "Form profile|subProfileId|choice|Popular",
                                               "auto size text|autoSizeText|bool|true"};
    QTest::newRow("ProviderSearchButton")
        << "ProviderSearchButton"
        << QStringList{"text (ru_RU)|text|text|Caption\\nline", "show text|showText|bool|true",
                       "Search type|searchType|choice|Barcode search",
                       "auto size text|autoSizeText|bool|true"};
    // The expected name is asked from QLocale, because the native names of languages and countries
    // come with Qt and can differ between its releases.
    QTest::newRow("LanguageButton") << "LanguageButton"
                                    << QStringList{
                                           QStringLiteral("Language|localeName|choice|%1(%2)")
                                               .arg(QLocale(QStringLiteral("en_US")).nativeLanguageName(),
                                                    QLocale(QStringLiteral("en_US")).nativeCountryName())};
    QTest::newRow("InformationTabButton")
        << "InformationTabButton" << QStringList{"text (ru_RU)|text|text|Caption\\nline",
                                                 "show text|showText|bool|true",
                                                 "Page header text (ru_RU)|headerText|text|Header",
                                                 "Content file|textFileName|dialog|Not select",
                                                 "Show content as html|htmlContent|bool|true",
                                                 "auto size text|autoSizeText|bool|true"};
}

// A widget may match several of the casts below. An information tab button, for instance, gets its
// caption as a text widget, the auto click time as a push button and its header from its own
// branch. Values that have no row in the class, such as that auto click time, must not appear in
// the list.
void TestPropertyEditor::textClassRows()
{
    QFETCH(QString, className);
    QFETCH(QStringList, classRows);
    PanelFixture fixture;
    QWidget* w = fixture.add(className, QStringLiteral("w1"), 2, 3);
    if (auto* label = qobject_cast<TextLabel*>(w))
        label->label()->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    if (auto* edit = dynamic_cast<BaseLineEdit*>(w))
        edit->lineEdit()->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    if (auto* text = dynamic_cast<BaseTextWidget*>(w))
        text->setLocalizedText(QStringLiteral("Caption\nline"));
    if (auto* button = qobject_cast<PushButton*>(w))
        button->setAutoClick(12);
    if (auto* link = qobject_cast<LinkButton*>(w))
        link->setSubProfileId(kProfileId);
    if (auto* search = qobject_cast<ProviderSearchButton*>(w))
        search->setSearchType(2);
    if (auto* language = qobject_cast<LanguageButton*>(w))
        language->setLocale(QStringLiteral("en_US"));
    if (auto* tab = qobject_cast<InformationTabButton*>(w)) {
        tab->setHeaderText(QStringLiteral("Header"));
        tab->setHtmlContent(true);
    }
    if (auto* edit = qobject_cast<ParameterLineEdit*>(w))
        edit->setProviderParameter(QStringLiteral("account->region"));
    // The parameter row needs a provider to list the parameters of, so the id is handed over for
    // all classes; parameterChoices covers what happens without one.
    PropertyEditor* panel = fixture.open({w}, kProviderId);
    const QStringList expected
        = QStringList{"name|objectName|text|w1", "X|formItemX|int -1..1280|2", "Y|formItemY|int -1..1280|3",
                      "Width|formItemW|int -1..1280|4", "Height|formItemH|int -1..1280|3"}
        + classRows;
    QCOMPARE(rows(panel), expected);
}

void TestPropertyEditor::appliers_data()
{
    // A row names a class, a key, the value put into the cell and what every selected widget must
    // hold afterwards. The expected value differs from the typed one where the cell limits it, the
    // applier converts it or an empty choice is ignored.
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");
    // Turns the plain literals of a row into the column types. The columns are streamed by
    // position, so their order here has to follow the addColumn() calls above.
    const auto row = [](const char* name, const char* cls, const char* key, const QVariant& value,
                        const QString& expected) {
        QTest::newRow(name) << QString::fromLatin1(cls) << QString::fromLatin1(key) << value << expected;
    };
    // Text widgets and buttons: line breaks come back in "text", not in the caption or header.
    row("label text", "TextLabel", "text", "a\\nb", "a\nb");
    // Ticks are reported by the names of the Qt flags and joined into a number: right 0x2 and top
    // 0x20 give 0x22. The centre flag in the next row is itself a pair, 0x4 | 0x80 = 0x84.
    row("label alignment", "TextLabel", "alignment", QStringList{"Qt::AlignRight", "Qt::AlignTop"},
        flagsText(0x22));
    row("macro label alignment", "IniLabel", "alignment", QStringList{"Qt::AlignCenter"}, flagsText(0x84));
    row("line edit alignment", "LineEdit", "alignment", QStringList{"Qt::AlignBottom"}, flagsText(0x40));
    row("parameter alignment", "ParameterLineEdit", "alignment", QStringList{"Qt::AlignJustify"},
        flagsText(0x8));
    row("parameter", "ParameterLineEdit", "providerParameter", "phone", "phone");
    row("sum line caption", "SummLine", "caption", "a\\nb", "a\\nb");
    row("sum line caption width", "SummLine", "captionWidth", 60, "60/40");
    row("sum line value width", "SummLine", "valueWidth", 25, "75/25");
    row("sum line auto size", "SummLine", "autoSizeText", false, "false");
    row("button text", "PushButton", "text", "x\\ny", "x\ny");
    row("button show text", "PushButton", "showText", false, "false");
    row("button auto click", "PushButton", "autoClick", 30, "30");
    // The spin box ends at 360, so 500 is cut before it reaches the applier.
    row("button auto click range", "PushButton", "autoClick", 500, "360");
    row("link text", "LinkButton", "text", "go\\non", "go\non");
    row("link show text", "LinkButton", "showText", false, "false");
    row("link profile", "LinkButton", "subProfileId", QVariant::fromValue<qint64>(3), "3");
    // An invalid value stands for a combo box without a choice. It must leave the id alone and not
    // write a 0 or another default; the row for the language button checks the same with its empty
    // initial locale.
    row("link no profile keeps", "LinkButton", "subProfileId", QVariant(), "0");
    row("search text", "ProviderSearchButton", "text", "find", "find");
    row("search type", "ProviderSearchButton", "searchType", 2, "2");
    row("language", "LanguageButton", "localeName", "de_DE", "de_DE");
    row("language none keeps", "LanguageButton", "localeName", QVariant(), "");
    row("tab text", "InformationTabButton", "text", "t\\nu", "t\nu");
    row("tab header", "InformationTabButton", "headerText", "h\\ni", "h\\ni");
    row("tab html", "InformationTabButton", "htmlContent", true, "true");
    row("tab show text", "InformationTabButton", "showText", false, "false");
    row("label auto size", "TextLabel", "autoSizeText", false, "false");
    row("date time auto size", "DateTimeEdit", "autoSizeText", false, "false");
    // Tables, lists, media widgets and containers.
    row("table rows", "ProvidersTableWidget", "rowCount", 9, "9");
    // 70 is the upper end of the range for rows and columns and has to pass unchanged.
    row("table columns", "ProvidersTableWidget", "colCount", 70, "70");
    row("table auto size", "ProvidersTableWidget", "autoSizeText", false, "false");
    row("table show text", "ProvidersTableWidget", "showText", false, "false");
    row("table proportions", "ProvidersTableWidget", "keepImageProportions", false, "false");
    row("scrollable rows", "ScrollableList", "rowOnPage", 5, "5");
    row("scrollable buttons", "ScrollableList", "buttonsPercentSize", 30, "30");
    row("list rows", "ListWidget", "rowOnPage", 4, "4");
    row("list buttons", "ListWidget", "buttonsPercentSize", 35, "35");
    row("pay pack rows", "PayPackTableWidget", "rowOnPage", 6, "6");
    row("pay pack buttons", "PayPackTableWidget", "buttonsPercentSize", 12, "12");
    row("browser buttons", "TextBrowser", "buttonsPercentSize", 20, "20");
    row("image margins", "ToolButton", "margins", 40, "40");
    row("status show text", "ConnectionStatusWidget", "showText", false, "false");
    row("status proportions", "ConnectionStatusWidget", "keepImageProportions", false, "false");
    row("status no connection", "ConnectionStatusWidget", "noConnectionMessage", "none\\nat all",
        "none\\nat all");
    row("status bad", "ConnectionStatusWidget", "badSignalMessage", "bad", "bad");
    row("status connected", "ConnectionStatusWidget", "connectionMessage", "ok", "ok");
    row("flash reset", "SwfWidget", "reset", 90, "90");
    row("plug-in provider", "PluginViewContainer", "providerId", 9999999, "9999999");
    row("popup screen", "PopupWidget", "screenRef", "payPackView", "payPackView");
    // Keyboard keys.
    row("digital caption", "DigitalKeyboardButton", "text", "1\\n2", "1\n2");
    row("digital send text", "DigitalKeyboardButton", "sendText", "a\\nb", "a\\nb");
    row("digital key code", "DigitalKeyboardButton", "keyIndex", Qt::Key_Backspace,
        QString::number(Qt::Key_Backspace));
    row("full key code", "FullKeyboardButton", "keyIndex", -1000, "-1000");
}

// Three widgets are selected, so that an applier that stops after the first one, or after the
// second, is caught. The value is then read from each widget, not from the panel.
void TestPropertyEditor::appliers()
{
    QFETCH(QString, className);
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    QFETCH(QString, expected);
    PanelFixture fixture;
    QVERIFY(fixture.kiosk.loadSkin({}));
    // The panel gets the languages of the full keyboard from this controller property. The other
    // classes are not affected by it.
    fixture.controller.setProperties({{QStringLiteral("keyLanguages"), QStringLiteral("ru")}});
    QList<QWidget*> widgets;
    // The step of 10 rows puts the widgets at rows 1, 11 and 21, so with a height of 3 they do not
    // overlap on the grid.
    for (int i = 0; i < 3; ++i)
        widgets << fixture.add(className, QStringLiteral("w%1").arg(i), 1, 1 + 10 * i);
    // Profile 0 is not in the database, which holds 3 and 7, so the combo box starts without a
    // choice. That makes the row with the invalid value meaningful: leaving it like that has to
    // keep the 0.
    if (auto* link = qobject_cast<LinkButton*>(widgets.first()))
        link->setSubProfileId(0);
    PropertyEditor* panel = fixture.open(widgets, kProviderId);
    QSignalSpy started(panel, &PropertyEditor::editStarted);
    // On failure the message lists the rows of the panel, which shows at once whether the key has
    // no row or the edit was refused.
    QVERIFY2(edit(panel, key, value), qPrintable(rows(panel).join(QLatin1Char('\n'))));
    for (QWidget* w : widgets)
        QCOMPARE(readValue(w, key), expected);
    // One edit starts one undo step, however many widgets it reaches. The count may also be 0,
    // because a value equal to the shown one is no edit, as in the rows with an invalid choice.
    QVERIFY(started.count() <= 1);
}

// Covers how ticks turn back into flags. The new value is put together from the ticks alone, so
// flags that the list does not offer are lost by a real edit but survive when the ticks stay the
// same.
void TestPropertyEditor::alignment_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("checked");
    QTest::addColumn<int>("result");
    // 0x84 is centre, which contains the horizontal half 0x4 and the vertical half 0x80, so three
    // entries are ticked. Without the centre tick the two halves still add up to 0x84.
    QTest::newRow("center off keeps its halves")
        << 0x84 << "[center,horizontal center,vertical center]"
        << QStringList{"Qt::AlignHCenter", "Qt::AlignVCenter"} << 0x84;
    QTest::newRow("all off") << 0x21 << "[left,top]" << QStringList() << 0;
    QTest::newRow("left and right together")
        << 0x1 << "[left]" << QStringList{"Qt::AlignLeft", "Qt::AlignRight"} << 0x3;
    // 0x10 has no entry in the list, so 0x12 shows as right alone. Ticking top as well gives 0x2 |
    // 0x20 = 0x22, without the 0x10. The row after this one has the same start but unchanged
    // ticks, and there 0x12 stays.
    QTest::newRow("flag outside the table dropped")
        << (0x10 | 0x2) << "[right]" << QStringList{"Qt::AlignRight", "Qt::AlignTop"} << 0x22;
    // The same ticks as shown are no edit: the widget keeps its flags.
    QTest::newRow("unchanged ticks") << (0x10 | 0x2) << "[right]" << QStringList{"Qt::AlignRight"} << 0x12;
}

void TestPropertyEditor::alignment()
{
    QFETCH(int, current);
    QFETCH(QString, shown);
    QFETCH(QStringList, checked);
    QFETCH(int, result);
    PanelFixture fixture;
    auto* label = static_cast<TextLabel*>(fixture.add(QStringLiteral("TextLabel"), QStringLiteral("lbl")));
    label->label()->setAlignment(Qt::Alignment(current));
    PropertyEditor* panel = fixture.open({label});
    QCOMPARE(readRow(panel, rowOf(panel, QStringLiteral("alignment"))).shown, shown);
    QVERIFY(edit(panel, QStringLiteral("alignment"), checked));
    QCOMPARE(int(label->label()->alignment()), result);
}

// An edit writes the text of the project's current locale and leaves the others alone. The Russian
// text is first shown as a fallback under the title of en_US; typing then adds an English entry
// beside it instead of replacing it.
void TestPropertyEditor::perLocaleTexts()
{
    PanelFixture fixture;
    auto* label = static_cast<TextLabel*>(fixture.add(QStringLiteral("TextLabel"), QStringLiteral("lbl")));
    label->setLocalizedText(QStringLiteral("Russian"));
    fixture.kiosk.project.setCurrentLocale(QStringLiteral("en_US"));
    PropertyEditor* panel = fixture.open({label});
    const Row row = readRow(panel, rowOf(panel, QStringLiteral("text")));
    QCOMPARE(row.title, QStringLiteral("text (en_US)"));
    QCOMPARE(row.shown, QStringLiteral("Russian"));
    QVERIFY(edit(panel, QStringLiteral("text"), QStringLiteral("English")));
    QCOMPARE(label->localeText(), (QVariantMap{{"ru_RU", "Russian"}, {"en_US", "English"}}));
}

// Two kinds of nothing are kept apart. A provider id that the database does not know still gives a
// row, with an empty list; the id -1, for a form without a provider, gives no row. The entry "<no
// row>" is a marker of this test for the second case.
void TestPropertyEditor::parameterChoices_data()
{
    QTest::addColumn<qint64>("providerId");
    QTest::addColumn<QString>("bound");
    QTest::addColumn<QStringList>("choices");
    QTest::addColumn<QString>("current");
    QTest::newRow("child bound") << kProviderId << "account->region"
                                 << QStringList{"account", "account->region", "phone"} << "account->region";
    QTest::newRow("unmatched") << kProviderId << "missing"
                               << QStringList{"account", "account->region", "phone"} << "";
    QTest::newRow("provider not in the database") << qint64(555) << "account" << QStringList() << "";
    QTest::newRow("no provider") << qint64(-1) << "account" << QStringList{"<no row>"} << "";
}

// Besides the list it checks the selected entry. A bound name that matches no parameter selects
// nothing, so the box shows an empty text while the widget keeps its binding.
void TestPropertyEditor::parameterChoices()
{
    QFETCH(qint64, providerId);
    QFETCH(QString, bound);
    QFETCH(QStringList, choices);
    QFETCH(QString, current);
    PanelFixture fixture;
    auto* edit = static_cast<ParameterLineEdit*>(
        fixture.add(QStringLiteral("ParameterLineEdit"), QStringLiteral("p")));
    edit->setProviderParameter(bound);
    PropertyEditor* panel = fixture.open({edit}, providerId);
    auto* combo = cellOf<ComboboxEditItem>(panel, QStringLiteral("providerParameter"));
    if (choices == QStringList{"<no row>"}) {
        QVERIFY(!combo);
        return;
    }
    QVERIFY(combo);
    auto* box = combo->findChild<QComboBox*>();
    QStringList shown;
    for (int i = 0; i < box->count(); ++i) {
        shown << box->itemText(i);
        // The data of an entry is what an edit writes into the widget. Here it equals the visible
        // text, so the full path "account->region" is stored and not the parameter's id.
        QCOMPARE(box->itemData(i).toString(), box->itemText(i));
    }
    QCOMPARE(shown, choices);
    QCOMPARE(box->currentText(), current);
}

// Both profiles of the dealer are offered in the order Root, Popular, with the id as the data
// behind the name. It follows an id unknown to the database through a valid choice and back to no
// choice.
void TestPropertyEditor::profileChoices()
{
    PanelFixture fixture;
    auto* link = static_cast<LinkButton*>(fixture.add(QStringLiteral("LinkButton"), QStringLiteral("lnk")));
    link->setSubProfileId(99);
    PropertyEditor* panel = fixture.open({link});
    auto* box = cellOf<ComboboxEditItem>(panel, QStringLiteral("subProfileId"))->findChild<QComboBox*>();
    QCOMPARE(box->count(), 2);
    QCOMPARE(box->itemText(0), QStringLiteral("Root"));
    QCOMPARE(box->itemData(1).toLongLong(), kProfileId);
    // The id is not among the local profiles: no choice, and leaving none keeps the id.
    QCOMPARE(box->currentIndex(), -1);
    QVERIFY(edit(panel, QStringLiteral("subProfileId"), QVariant::fromValue<qint64>(3)));
    QCOMPARE(link->subProfileId(), qint64(3));
    // Clearing the choice after a valid one must not reset the button. The id stays at 3, the
    // value written by the edit before.
    QVERIFY(edit(panel, QStringLiteral("subProfileId"), QVariant()));
    QCOMPARE(link->subProfileId(), qint64(3));
}

// The two known types have a text each. Type 3 has none, so the box must show no selection and
// must not fall back to the first entry, which would misreport the widget.
void TestPropertyEditor::searchTypeChoices_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("shown");
    QTest::newRow("text") << 1 << "Simple text search";
    QTest::newRow("barcode") << 2 << "Barcode search";
    QTest::newRow("other") << 3 << "";
}

void TestPropertyEditor::searchTypeChoices()
{
    QFETCH(int, type);
    QFETCH(QString, shown);
    PanelFixture fixture;
    auto* button = static_cast<ProviderSearchButton*>(
        fixture.add(QStringLiteral("ProviderSearchButton"), QStringLiteral("search")));
    button->setSearchType(type);
    PropertyEditor* panel = fixture.open({button});
    auto* box = cellOf<ComboboxEditItem>(panel, QStringLiteral("searchType"))->findChild<QComboBox*>();
    QCOMPARE(box->count(), 2);
    QCOMPARE(box->currentText(), shown);
}

// The list is compared with the one QLocale gives in the running Qt, by its length and first
// entry, since its contents change between Qt releases. No skin is loaded, so the language row is
// the only one after the five common rows.
void TestPropertyEditor::languageChoices()
{
    PanelFixture fixture;
    auto* button
        = static_cast<LanguageButton*>(fixture.add(QStringLiteral("LanguageButton"), QStringLiteral("lang")));
    button->setLocale(QStringLiteral("ru_RU"));
    PropertyEditor* panel = fixture.open({button});
    QCOMPARE(titles(panel).mid(5), QStringList{QStringLiteral("Language")});
    auto* box = cellOf<ComboboxEditItem>(panel, QStringLiteral("localeName"))->findChild<QComboBox*>();
    const QList<QLocale> locales
        = QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyCountry);
    QCOMPARE(box->count(), locales.size());
    QCOMPARE(box->itemData(0).toString(), locales.first().name());
    QCOMPARE(box->currentData().toString(), QStringLiteral("ru_RU"));
    QCOMPARE(box->currentText(),
             QStringLiteral("%1(%2)").arg(QLocale(QStringLiteral("ru_RU")).nativeLanguageName(),
                                          QLocale(QStringLiteral("ru_RU")).nativeCountryName()));
}

// ---- tables, lists, media widgets and containers ----

void TestPropertyEditor::listClassRows_data()
{
    // Besides the class a row gives the number of selected widgets and whether a skin is loaded,
    // because the provider table and the connection status change their rows with these. Values
    // that the test does not set are the defaults of the widgets.
    QTest::addColumn<QString>("className");
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("withSkin");
    QTest::addColumn<QStringList>("classRows");
    const QStringList table{"rows|rowCount|int 1..70|3", "columns|colCount|int 1..70|4",
                            "auto size text|autoSizeText|bool|true", "show text|showText|bool|true",
                            "keep image aspect ratio|keepImageProportions|bool|true"};
    // The first padding is set by the test, with four different numbers so that a swapped side
    // would show. The second is left at its default of 3 on each side.
    const QStringList paddings{"Padding between elements|padding|dialog|1;2;3;4",
                               "Padding inside element|paddingContent|dialog|3;3;3;3"};
    // The index row is offered for a single table only and stands between the common table rows
    // and the paddings. The index is part of the object name, so giving one index to two tables
    // would give them the same name.
    QTest::newRow("provider table") << "ProvidersTableWidget" << 1 << false
                                    << table + QStringList{"table index(fill order)|tableIndex|int 0..150|0"}
            + paddings;
    QTest::newRow("two provider tables") << "ProvidersTableWidget" << 2 << false << table + paddings;
    // The lists share these rows apart from their default number of rows per page, which is filled
    // in for %1: 2, 10 or 3. The text browser has no such row and starts with a button size of 10
    // instead of 15.
    const QStringList paged{"rows on page|rowOnPage|int 1..70|%1",
                            "navigation buttons, size %|buttonsPercentSize|int 10..35|15"};
    QTest::newRow("scrollable list") << "ScrollableList" << 1 << false
                                     << QStringList{paged.at(0).arg(2), paged.at(1)};
    QTest::newRow("list widget") << "ListWidget" << 1 << false
                                 << QStringList{paged.at(0).arg(10), paged.at(1)};
    QTest::newRow("pay pack table") << "PayPackTableWidget" << 1 << false
                                    << QStringList{paged.at(0).arg(3), paged.at(1)};
    QTest::newRow("text browser") << "TextBrowser" << 1 << false
                                  << QStringList{
                                         "navigation buttons, size %|buttonsPercentSize|int 10..35|10"};
    QTest::newRow("image button") << "ToolButton" << 1 << false
                                  << QStringList{"Image margins|margins|int 0..100|5"};
    QTest::newRow("gif") << "GifImage" << 1 << false << QStringList{"Gif file|giffile|dialog|Not select"};
    QTest::newRow("flash") << "SwfWidget" << 1 << false
                           << QStringList{"Swf file|swffile|dialog|Not select", "Html|html|dialog|<b>hi</b>",
                                          "Background|bgcolor|dialog|#102030",
                                          "Reset, sec|reset|int 0..3600|0"};
    // An empty list is a real expectation here: the class adds no row at all when there are no
    // server files to choose from.
    QTest::newRow("sound without server files") << "SoundFilePlayer" << 1 << false << QStringList();
    QTest::newRow("plug-in container")
        << "PluginViewContainer" << 1 << false << QStringList{"provider id|providerId|int 0..10000000|0"};
    // The widget refers to its profile by uid. The cell shows the id and name found for it in the
    // database, so "uid-7" turns into "7 Popular".
    QTest::newRow("popup") << "PopupWidget" << 1 << false
                           << QStringList{"Provider form profile|formProfile|dialog|7 Popular",
                                          "Screen reference|screenRef|choice|Pay pack screen",
                                          "Show settings|showSettings|dialog|Customized..."};
    const QStringList status{"show text|showText|bool|true",
                             "keep image aspect ratio|keepImageProportions|bool|true",
                             "no connection text (ru_RU)|noConnectionMessage|text|No\\nlink",
                             "bad connection text (ru_RU)|badSignalMessage|text|Bad connection",
                             "connected text (ru_RU)|connectionMessage|text|Good signal"};
    QTest::newRow("connection status without skin") << "ConnectionStatusWidget" << 1 << false << status;
    // An image row uses the resource path of the built-in picture as its key and has no text
    // value. The seven image rows and the Style row need a skin; the plain rows before them are
    // the same as without one.
    QTest::newRow("connection status with skin") << "ConnectionStatusWidget" << 1 << true
                                                 << status
            + QStringList{"No connection image|:/swf/resources/img/signal_none_red.png|image|",
                          "Full connection image|:/swf/resources/img/signal_green.png|image|",
                          "Med connection image|:/swf/resources/img/signal_med_green.png|image|",
                          "Bad connection image|:/swf/resources/img/signal_bad_green.png|image|",
                          "Server none connection image|:/swf/resources/img/signal_yellow.png|image|",
                          "Server none med connection image|:/swf/resources/img/signal_med_yellow.png|image|",
                          "Server none bad connection image|:/swf/resources/img/signal_bad_yellow.png|image|",
                          "Style|wgt-style|dialog|default style"};
}

// Sets up the few properties that have no useful default, opens the panel and compares the rows
// after the common ones.
void TestPropertyEditor::listClassRows()
{
    QFETCH(QString, className);
    QFETCH(int, selected);
    QFETCH(bool, withSkin);
    QFETCH(QStringList, classRows);
    PanelFixture fixture;
    if (withSkin)
        QVERIFY(fixture.kiosk.loadSkin({}));
    QList<QWidget*> widgets;
    for (int i = 0; i < selected; ++i)
        widgets << fixture.add(className, QStringLiteral("w%1").arg(i), 1, 1 + 10 * i);
    QWidget* w = widgets.first();
    if (auto* table = qobject_cast<ProvidersTableWidget*>(w)) {
        WidgetPadding padding(QStringLiteral("1;2;3;4"));
        table->setPadding(padding);
    }
    if (auto* swf = qobject_cast<SwfWidget*>(w)) {
        swf->setHtml(QStringLiteral("<b>hi</b>"));
        swf->setBgcolor(QStringLiteral("#102030"));
    }
    if (auto* popup = qobject_cast<PopupWidget*>(w)) {
        popup->setFormProfileRef(kProfileUid);
        popup->setScreenRef(QStringLiteral("payPackView"));
        PopupShowSettings settings;
        // One changed setting is enough for the cell to read "Customized..."; a popup with
        // untouched settings reads "Always", as popupRows shows.
        settings.setIfOdd(1);
        popup->setShowSettings(settings);
    }
    if (auto* status = qobject_cast<ConnectionStatusWidget*>(w))
        status->setNoConnectionMessage(QStringLiteral("No\nlink"));
    PropertyEditor* panel = fixture.open(widgets);
    QStringList shown = rows(panel);
    // One widget has five common rows, the name and four grid rows. Several widgets have no name
    // row, so only four are skipped.
    shown = shown.mid(selected == 1 ? 5 : 4);
    QCOMPARE(shown, classRows);
}

// The last column is the value the widget holds when needTest arrives. 7 after typing 7 means that
// the signal follows the change; 10, the default, means that it comes before it. An empty text
// means that the class sends no signal. Show text keeps its boolean in the number column as 0.
void TestPropertyEditor::needTestCounts_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("seenAtTest");
    QTest::newRow("tables rows") << "ProvidersTableWidget"
                                 << "rowCount" << 7 << "7";
    QTest::newRow("tables show text") << "ProvidersTableWidget"
                                      << "showText" << 0 << "false";
    QTest::newRow("scrollable after") << "ScrollableList"
                                      << "rowOnPage" << 5 << "5";
    QTest::newRow("pay pack after") << "PayPackTableWidget"
                                    << "buttonsPercentSize" << 20 << "20";
    QTest::newRow("list before") << "ListWidget"
                                 << "rowOnPage" << 5 << "10";
    QTest::newRow("browser before") << "TextBrowser"
                                    << "buttonsPercentSize" << 30 << "10";
    QTest::newRow("image button none") << "ToolButton"
                                       << "margins" << 9 << "";
    QTest::newRow("flash none") << "SwfWidget"
                                << "reset" << 9 << "";
}

// Records the value of the first widget at each signal. The order is pinned because a listener
// that fills the widget with sample data sees different settings depending on it, so reversing it
// for a class changes what the user gets to see.
void TestPropertyEditor::needTestCounts()
{
    QFETCH(QString, className);
    QFETCH(QString, key);
    QFETCH(int, value);
    QFETCH(QString, seenAtTest);
    PanelFixture fixture;
    QWidget* a = fixture.add(className, QStringLiteral("a"));
    QWidget* b = fixture.add(className, QStringLiteral("b"), 10, 10);
    PropertyEditor* panel = fixture.open({a, b});
    QStringList seen;
    connect(panel, &PropertyEditor::needTest, this, [&] { seen << readValue(a, key); });
    // A check box cell is given a real bool and the spin boxes a number, so the variant has to be
    // built according to the key.
    const bool boolKey = key == QLatin1String("showText");
    QVERIFY(edit(panel, key, boolKey ? QVariant(bool(value)) : QVariant(value)));
    if (seenAtTest.isEmpty()) {
        QVERIFY(seen.isEmpty());
        return;
    }
    // Once per selected widget, with the old value where the refill comes first.
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen.first(), seenAtTest);
}

// The digits at the end of the object name are the index: "providerWidget3" shows 3 and becomes
// "providerWidget12" for 12. A name without digits shows 0, and the new index is appended, so
// "favorites" turns into "favorites5".
void TestPropertyEditor::tableIndex_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("renamed");
    QTest::newRow("3 to 12") << "providerWidget3" << 3 << 12 << "providerWidget12";
    QTest::newRow("to 0") << "providerWidget3" << 3 << 0 << "providerWidget0";
    QTest::newRow("no digits") << "favorites" << 0 << 5 << "favorites5";
}

// An edit of the index has to change three things together: the object name, the number drawn on
// the table and, through a single needTest, the sample content.
void TestPropertyEditor::tableIndex()
{
    QFETCH(QString, name);
    QFETCH(int, shown);
    QFETCH(int, index);
    QFETCH(QString, renamed);
    PanelFixture fixture;
    auto* table
        = static_cast<ProvidersTableWidget*>(fixture.add(QStringLiteral("ProvidersTableWidget"), name));
    PropertyEditor* panel = fixture.open({table});
    QCOMPARE(readRow(panel, rowOf(panel, QStringLiteral("tableIndex"))).shown, QString::number(shown));
    QSignalSpy tested(panel, &PropertyEditor::needTest);
    QVERIFY(edit(panel, QStringLiteral("tableIndex"), index));
    QCOMPARE(table->objectName(), renamed);
    QCOMPARE(table->numberLabel()->text(), QString::number(index));
    QCOMPARE(tested.count(), 1);
}

// A new index means a new object name, and names have to be unique on a form. Index 2 would give
// "providerWidget2", which exists, so the edit is dropped as a whole: the old name stays, no
// refill is asked for, and the user gets one warning.
void TestPropertyEditor::tableIndexTakenByAnotherWidget()
{
    PanelFixture fixture;
    auto* table = static_cast<ProvidersTableWidget*>(
        fixture.add(QStringLiteral("ProvidersTableWidget"), QStringLiteral("providerWidget1")));
    fixture.add(QStringLiteral("ProvidersTableWidget"), QStringLiteral("providerWidget2"), 10, 10);
    PropertyEditor* panel = fixture.open({table});
    ScriptedPrompt prompt;
    // Has to be in place before the edit, because the warning comes up during it. With a real
    // message box the test would wait for a click.
    ScriptedPrompt::Installer installer(&prompt);
    QSignalSpy tested(panel, &PropertyEditor::needTest);
    QVERIFY(edit(panel, QStringLiteral("tableIndex"), 2));
    QCOMPARE(table->objectName(), QStringLiteral("providerWidget1"));
    QCOMPARE(tested.count(), 0);
    QCOMPARE(prompt.requests.size(), 1);
    QCOMPARE(prompt.last().title, QStringLiteral("Warning"));
    QCOMPARE(prompt.last().text, QStringLiteral("A component with this name already exists"));
    QCOMPARE(prompt.last().icon, QMessageBox::Warning);
}

// The second column holds one of three markers that the test body resolves. A name that leads out
// of the images folder falls back to the built-in picture, though a file with that name exists
// there. A plain name without a file gives an empty picture and not the built-in one.
void TestPropertyEditor::statusImages_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty name") << QString() << "built-in";
    QTest::newRow("skin image") << "own.png"
                                << "skin";
    QTest::newRow("outside the images folder") << "../own.png"
                                               << "built-in";
    QTest::newRow("unreadable file") << "missing.png"
                                     << "empty";
}

// Compares the picture in the cell pixel by pixel with the expected file, scaled the same way. The
// plain magenta image cannot be mistaken for the built-in one.
void TestPropertyEditor::statusImages()
{
    QFETCH(QString, fileName);
    QFETCH(QString, expected);
    PanelFixture fixture;
    TerminalTheme* theme = fixture.kiosk.loadSkin({});
    QVERIFY(theme);
    // Larger than the cell picture, so that scaling is tested as well: 20 by 80 at height 64
    // becomes 16 by 64.
    QImage own(20, 80, QImage::Format_RGB32);
    own.fill(Qt::magenta);
    QVERIFY(own.save(theme->imagesPath() + QStringLiteral("own.png")));
    // The same name one folder up, which a name with ".." would reach.
    QVERIFY(own.save(theme->path() + QStringLiteral("own.png")));
    auto* status = static_cast<ConnectionStatusWidget*>(
        fixture.add(QStringLiteral("ConnectionStatusWidget"), QStringLiteral("status")));
    status->setGreenSignalImage(fileName);
    PropertyEditor* panel = fixture.open({status});
    auto* image = cellOf<ExternalDialogItem>(panel, QStringLiteral(":/swf/resources/img/signal_green.png"));
    const QPixmap shown = image->findChild<QLabel*>(QStringLiteral("lbImage"))->pixmap(Qt::ReturnByValue);
    if (expected == QLatin1String("empty")) {
        QVERIFY(shown.isNull());
        return;
    }
    const QString file = expected == QLatin1String("skin")
        ? theme->imagesPath() + QStringLiteral("own.png")
        : QStringLiteral(":/swf/resources/img/signal_green.png");
    // Checked apart from the content, so that a wrong size is reported as such and not as a
    // difference between two images.
    QCOMPARE(shown.height(), 64);
    QCOMPARE(shown.toImage(), QPixmap(file).scaledToHeight(64).toImage());
}

// Covers references that lead nowhere. An unknown profile uid shows id 0 and an empty name, which
// leaves the blank after the 0, and a screen that is not among the choices shows as "No selected".
void TestPropertyEditor::popupRows()
{
    PanelFixture fixture;
    auto* popup
        = static_cast<PopupWidget*>(fixture.add(QStringLiteral("PopupWidget"), QStringLiteral("popup")));
    popup->setScreenRef(QStringLiteral("checksView"));
    popup->setFormProfileRef(QStringLiteral("no such uid"));
    PropertyEditor* panel = fixture.open({popup});
    QCOMPARE(rows(panel).mid(5),
             (QStringList{"Provider form profile|formProfile|dialog|0 ",
                          "Screen reference|screenRef|choice|No selected",
                          "Show settings|showSettings|dialog|Always"}));
    QVERIFY(edit(panel, QStringLiteral("screenRef"), QStringLiteral("payPackView")));
    QCOMPARE(popup->screenRef(), QStringLiteral("payPackView"));
    // An empty text is a valid choice here and clears the reference. This differs from the profile
    // and language boxes, where an empty choice keeps the old value.
    QVERIFY(edit(panel, QStringLiteral("screenRef"), QString()));
    QCOMPARE(popup->screenRef(), QString());
}

// ---- keyboard keys ----

void TestPropertyEditor::fullKeyRows_data()
{
    QTest::addColumn<QVariantMap>("properties");
    QTest::addColumn<bool>("withController");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("rowTitles");
    // A language has four rows: caption and send text for upper case, then the same for lower
    // case. The language code sits in the middle of the key and keeps its spelling, while the
    // titles show it in capitals.
    const auto four = [](const QString& l) {
        return QStringList{"keyLanguage_" + l + "_upper", "sendKey_" + l + "_upper",
                           "keyLanguage_" + l + "_lower", "sendKey_" + l + "_lower"};
    };
    const auto fourTitles = [](const QString& l) {
        return QStringList{"Key text upper(" + l + ")", "Send key text upper(" + l + ")",
                           "Key text lower(" + l + ")", "Send key text lower(" + l + ")"};
    };
    QTest::newRow("ru,en") << QVariantMap{{"keyLanguages", "ru,en"}} << true << four("ru") + four("en")
                           << fourTitles("RU") + fourTitles("EN");
    // Entries are not skipped when they are empty. "ru,,en" has three languages, and the middle
    // one gives keys with two underscores in a row, such as "keyLanguage__upper".
    QTest::newRow("empty entry between")
        << QVariantMap{{"keyLanguages", "ru,,en"}} << true << four("ru") + four("") + four("en")
        << fourTitles("RU") + fourTitles("") + fourTitles("EN");
    // A property that is present but empty counts as one language with an empty code and gives
    // four rows. When the property is absent, as in a later row, there are none.
    QTest::newRow("present but empty")
        << QVariantMap{{"keyLanguages", ""}} << true << four("") << fourTitles("");
    // The code itself contains the separator of the key. Whoever splits "keyLanguage_en_US_upper"
    // has to take the first and the last part off and keep the rest together as the language.
    QTest::newRow("code with underscore")
        << QVariantMap{{"keyLanguages", "en_US"}} << true << four("en_US") << fourTitles("EN_US");
    QTest::newRow("absent") << QVariantMap() << true << QStringList() << QStringList();
    QTest::newRow("no controller") << QVariantMap{{"keyLanguages", "ru"}} << false << QStringList()
                                   << QStringList();
}

// Checks which language rows the panel makes, in which order, and that they show the right text
// out of the key's map.
void TestPropertyEditor::fullKeyRows()
{
    QFETCH(QVariantMap, properties);
    QFETCH(bool, withController);
    QFETCH(QStringList, keys);
    QFETCH(QStringList, rowTitles);
    PanelFixture fixture;
    fixture.controller.setProperties(properties);
    auto* key = static_cast<FullKeyboardButton*>(
        fixture.add(QStringLiteral("FullKeyboardButton"), QStringLiteral("k")));
    key->setKeyText(QStringLiteral("Q"), QStringLiteral("en"), QStringLiteral("upper"));
    key->setSendKeyText(QStringLiteral("q"), QStringLiteral("en"), QStringLiteral("lower"));
    WidgetPlacement placement = fixture.controller.widgetPlacement(key);
    // The panel is built by hand because one row of the data needs a null controller. The
    // languages come from the controller, so without it there are no language rows, but the other
    // rows must still be there.
    PropertyEditor panel(&fixture.kiosk.session, {key}, placement, -1,
                         withController ? &fixture.controller : nullptr);
    QStringList shownKeys;
    QStringList shownTitles;
    // The language rows lie between the five common rows at the top and the last two, key code and
    // auto size. Without a skin no Style row follows, which would shift this count.
    for (int r = 5; r < model(&panel)->rowCount() - 2; ++r) {
        const Row row = readRow(&panel, r);
        QCOMPARE(row.kind, QStringLiteral("text"));
        shownKeys << row.key;
        shownTitles << row.title;
    }
    QCOMPARE(shownKeys, keys);
    QCOMPARE(shownTitles, rowTitles);
    QCOMPARE(readRow(&panel, model(&panel)->rowCount() - 2).key, QStringLiteral("keyIndex"));
    QCOMPARE(readRow(&panel, model(&panel)->rowCount() - 1).key, QStringLiteral("autoSizeText"));
    if (keys.contains(QStringLiteral("keyLanguage_en_upper"))) {
        QCOMPARE(readRow(&panel, rowOf(&panel, QStringLiteral("keyLanguage_en_upper"))).shown,
                 QStringLiteral("Q"));
        QCOMPARE(readRow(&panel, rowOf(&panel, QStringLiteral("sendKey_en_lower"))).shown,
                 QStringLiteral("q"));
    }
}

// The last column is the entry in the language map as readValue() writes it. Its name is "keyText"
// or "sendKeyText" followed directly by language and case, so en and upper give "keyTextenupper",
// and an empty language gives "keyTextlower". The first row also shows that a typed backslash and
// n stay two characters.
void TestPropertyEditor::fullKeyEdits_data()
{
    QTest::addColumn<QString>("languages");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("entry");
    QTest::newRow("caption") << "ru,en"
                             << "keyLanguage_en_upper"
                             << "A\\n"
                             << "keyTextenupper=A\\n";
    QTest::newRow("send text") << "ru,en"
                               << "sendKey_ru_lower"
                               << "b"
                               << "sendKeyTextrulower=b";
    QTest::newRow("empty language") << "ru,,en"
                                    << "keyLanguage__lower"
                                    << "c"
                                    << "keyTextlower=c";
    QTest::newRow("language with underscore") << "en_US"
                                              << "sendKey_en_US_upper"
                                              << "D"
                                              << "sendKeyTexten_USupper=D";
}

// Edits two keys at once and expects the same single entry in both. It then hands edits to the
// panel directly, with inputs that a cell would not produce.
void TestPropertyEditor::fullKeyEdits()
{
    QFETCH(QString, languages);
    QFETCH(QString, key);
    QFETCH(QString, typed);
    QFETCH(QString, entry);
    PanelFixture fixture;
    fixture.controller.setProperties({{QStringLiteral("keyLanguages"), languages}});
    QWidget* a = fixture.add(QStringLiteral("FullKeyboardButton"), QStringLiteral("a"));
    QWidget* b = fixture.add(QStringLiteral("FullKeyboardButton"), QStringLiteral("b"), 10, 10);
    PropertyEditor* panel = fixture.open({a, b});
    QVERIFY(edit(panel, key, typed));
    QCOMPARE(readValue(a, key), entry);
    QCOMPARE(readValue(b, key), entry);
    // Not exactly one value: the text becomes empty.
    panel->processEdit(rowOf(panel, key), true, WidgetProperty(key), {});
    // The entry stays in the map with an empty text. For the first row, "keyTextenupper=A\\n" is
    // cut behind the equals sign, which leaves "keyTextenupper=".
    QCOMPARE(readValue(a, key), entry.left(entry.indexOf(QLatin1Char('=')) + 1));
    // A key without the three parts changes nothing.
    panel->processEdit(0, true, WidgetProperty(QStringLiteral("keyLanguage_ru")),
                       {WidgetPropertyValue(QString(), QString(), QStringLiteral("x"))});
    QCOMPARE(readValue(a, key), entry.left(entry.indexOf(QLatin1Char('=')) + 1));
}

// Unlike the full keyboard, a digital key has one caption and one send text and no languages.
// Setting the caption to "1" in code fills the send text as well, which is why both rows show it.
void TestPropertyEditor::digitalKeyRows()
{
    PanelFixture fixture;
    auto* key = static_cast<DigitalKeyboardButton*>(
        fixture.add(QStringLiteral("DigitalKeyboardButton"), QStringLiteral("pbDigital1")));
    key->setText(QStringLiteral("1"));
    key->setKeyCode(Qt::Key_Backspace);
    PropertyEditor* panel = fixture.open({key});
    QCOMPARE(
        rows(panel).mid(5),
        (QStringList{"text|text|text|1", "key send text|sendText|text|1",
                     "keyboard key|keyIndex|choice|Backspace", "auto size text|autoSizeText|bool|true"}));
    // A caption sets the send text while that is empty; a typed backslash n is a line
    // break in the caption and two characters in the send text.
    auto* fresh = static_cast<DigitalKeyboardButton*>(
        fixture.add(QStringLiteral("DigitalKeyboardButton"), QStringLiteral("pbDigital2"), 10, 10));
    panel = fixture.open({fresh});
    QVERIFY(edit(panel, QStringLiteral("text"), QStringLiteral("7\\n8")));
    QCOMPARE(fresh->text(), QStringLiteral("7\n8"));
    QCOMPARE(fresh->sendText(), QStringLiteral("7\n8"));
    QVERIFY(edit(panel, QStringLiteral("sendText"), QStringLiteral("x\\ny")));
    QCOMPARE(fresh->sendText(), QStringLiteral("x\\ny"));
    // No choice keeps the code.
    QVERIFY(edit(panel, QStringLiteral("keyIndex"), -1001));
    // An invalid value means no choice, so the code set by the line before has to stay.
    QVERIFY(edit(panel, QStringLiteral("keyIndex"), QVariant()));
    QCOMPARE(fresh->keyCode(), -1001);
}

// -1000 and -1001 are codes of the keyboard itself, for changing language and case. A code that is
// not offered, such as that of the letter A, selects nothing and is shown as an empty text.
void TestPropertyEditor::keyCodeChoices_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("shown");
    QTest::newRow("digital backspace") << "DigitalKeyboardButton" << int(Qt::Key_Backspace) << "Backspace";
    QTest::newRow("digital other code") << "DigitalKeyboardButton" << int(Qt::Key_A) << "";
    QTest::newRow("full language") << "FullKeyboardButton" << -1000 << "Key language change";
    QTest::newRow("full case") << "FullKeyboardButton" << -1001 << "Key shift change";
    QTest::newRow("full none") << "FullKeyboardButton" << 0 << "No code";
}

// Both kinds of key offer the same four codes, ordered by number, so Backspace comes last with its
// large Qt value. The whole list is compared as "code=text", because the code behind an entry is
// what an edit writes.
void TestPropertyEditor::keyCodeChoices()
{
    QFETCH(QString, className);
    QFETCH(int, code);
    QFETCH(QString, shown);
    PanelFixture fixture;
    QWidget* w = fixture.add(className, QStringLiteral("k"));
    if (auto* digital = qobject_cast<DigitalKeyboardButton*>(w))
        digital->setKeyCode(code);
    if (auto* full = qobject_cast<FullKeyboardButton*>(w))
        full->setKeyCode(code);
    PropertyEditor* panel = fixture.open({w});
    auto* box = cellOf<ComboboxEditItem>(panel, QStringLiteral("keyIndex"))->findChild<QComboBox*>();
    QStringList choices;
    for (int i = 0; i < box->count(); ++i)
        choices << QStringLiteral("%1=%2").arg(box->itemData(i).toInt()).arg(box->itemText(i));
    QCOMPARE(choices,
             (QStringList{"-1001=Key shift change", "-1000=Key language change", "0=No code",
                          QStringLiteral("%1=Backspace").arg(int(Qt::Key_Backspace))}));
    QCOMPARE(box->currentText(), shown);
}

// Supplies main() with an application object, which widgets need before the first of them is
// created. The moc file has to be included after it because the class with Q_OBJECT is defined in
// a source file and not in a header.
QTEST_MAIN(TestPropertyEditor)
#include "tst_propertyeditor.moc"
