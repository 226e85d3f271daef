/*
 * Tests the on-screen digital and full keyboards from form file to typed character. A typical test
 * writes a form as JSON into the fixture's project directory, sets the keyboard index so that the
 * keyboard loads the form, looks a key up by name and clicks its inner push button. The result is
 * read from the newKeyEvent signal through KeyLog, or from a focused line edit in TypingWindow.
 * The form has to be on disk before setKeyboardIndex, and the log has to be connected before the
 * click. Fixtures and sessions are local to a test, so nothing carries over to the next one.
 */
#include "commonresources.h"
#include "customdigitalkeyboard.h"
#include "customfullkeyboard.h"
#include "digitalkeyboardbutton.h"
#include "fullkeyboardbutton.h"
#include "kioskfixture.h"
#include "nativewidgetcontroller.h"
#include "testfiles.h"
#include "textlabel.h"
#include "widgetscontroller.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

PELMARK_USE_NAMESPACE

using TestFiles::writeFile;

namespace {

// Wraps widget properties in a placement that starts at column x, 10 columns wide and 25 rows
// high. The width has to match the step in writeForm, and 25 fills the gridRows written there.
QVariantMap keyRecord(int x, const QVariantMap& wgt)
{
    return QVariantMap{{QStringLiteral("position"),
                        QVariantMap{{QStringLiteral("x"), x},
                                    {QStringLiteral("y"), 0},
                                    {QStringLiteral("x1"), x + 10},
                                    {QStringLiteral("y1"), 25},
                                    {QStringLiteral("z"), 0}}},
                       {QStringLiteral("wgt"), wgt}};
}

// An invalid sendText, the default, means the form has no such property at all, which lets a test
// check that the caption is sent instead.
QVariantMap digitKey(const QString& name, const QString& text, const QVariant& sendText = QVariant(),
                     int keyCode = 0)
{
    QVariantMap wgt{{QStringLiteral("className"), QStringLiteral("DigitalKeyboardButton")},
                    {QStringLiteral("objectName"), name},
                    {QStringLiteral("text"), text},
                    {QStringLiteral("keyCode"), keyCode}};
    // The test is for validity and not for emptiness, so a send text given as an empty string
    // would still be written.
    if (sendText.isValid())
        wgt.insert(QStringLiteral("sendText"), sendText);
    return wgt;
}

// Captions and send texts of a full keyboard key: English lower and upper, Russian lower
// and upper; the send texts are the captions.
QVariantMap fullKey(const QString& name, const QStringList& captions, int keyCode = 0, bool sends = true)
{
    QVariantMap texts;
    const QStringList variants{QStringLiteral("enlower"), QStringLiteral("enupper"),
                               QStringLiteral("rulower"), QStringLiteral("ruupper")};
    // Position in captions decides the variant: index 0 becomes keyTextenlower, index 3
    // keyTextruupper. QStringList::value gives an empty string past the end, so a key made with
    // the single caption "shift" has that text for English lower and empty texts for the other
    // three.
    for (int i = 0; i < variants.size(); ++i) {
        texts.insert(QStringLiteral("keyText") + variants.at(i), captions.value(i));
        // Without send texts the form has only captions; the tests use this for the language and
        // case keys, which are not meant to type.
        if (sends)
            texts.insert(QStringLiteral("sendKeyText") + variants.at(i), captions.value(i));
    }
    return QVariantMap{{QStringLiteral("className"), QStringLiteral("FullKeyboardButton")},
                       {QStringLiteral("objectName"), name},
                       {QStringLiteral("keyCode"), keyCode},
                       {QStringLiteral("keyLanguageMap"), texts}};
}

// Lays the widgets out from left to right in one row, in list order. With 150 columns and 10 per
// widget, 15 widgets fit the grid. The properties map holds settings of the form itself, such as
// keyLanguages.
void writeForm(const QString& path, const QList<QVariantMap>& widgets,
               const QVariantMap& properties = QVariantMap())
{
    // A fixture project need not have the keyboard directory yet; mkpath also succeeds when it
    // already exists, so a test may write several forms.
    QDir().mkpath(QFileInfo(path).path());
    QVariantList records;
    int x = 0;
    for (const QVariantMap& wgt : widgets) {
        records.append(keyRecord(x, wgt));
        // The next widget starts at the column where this one ends: 0 to 10, then 10 to 20.
        x += 10;
    }
    writeFile(path,
              QJsonDocument::fromVariant(QVariantMap{{QStringLiteral("gridCols"), 150},
                                                     {QStringLiteral("gridRows"), 25},
                                                     {QStringLiteral("properties"), properties},
                                                     {QStringLiteral("widgets"), records}})
                  .toJson());
}

// Has to give the same path the keyboard derives from its index, for index 3 a name ending in
// customDigitalKeyboard_3.pmf. digitalLoadsItsForm compares the two.
QString digitalForm(const KioskFixture& fixture, int index)
{
    return fixture.project.projectDir()
        + QStringLiteral("/digitalKeyboards/customDigitalKeyboard_%1.pmf").arg(index);
}

// The counterpart for full keyboards; directory and file prefix both differ, so a digital and a
// full form may share an index.
QString fullForm(const KioskFixture& fixture, int index)
{
    return fixture.project.projectDir()
        + QStringLiteral("/fullKeyboards/customFullKeyboard_%1.pmf").arg(index);
}

// Picks the widgets of type Key out of the form's placements and skips others, such as labels. A
// null form gives an empty list, so a size check then fails without a crash.
template <typename Key>
QList<Key*> keysOf(NativeWidgetController* form)
{
    QList<Key*> keys;
    if (!form)
        return keys;
    for (const WidgetPlacement& placement : form->widgetPlacements()) {
        if (auto* key = qobject_cast<Key*>(placement.widget))
            keys.append(key);
    }
    return keys;
}

// The placement of the widget in the form.
WidgetPlacement placementOf(NativeWidgetController* form, QWidget* widget)
{
    for (const WidgetPlacement& placement : form->placements()) {
        if (placement.widget == widget)
            return placement;
    }
    // A widget that is not in the form gives a default placement and no error, so callers compare
    // concrete coordinates.
    return WidgetPlacement();
}

// The result is null when the widget found is not a Key. The form itself must not be null, as it
// is used unchecked.
template <typename Key>
Key* keyNamed(NativeWidgetController* form, const QString& name)
{
    return qobject_cast<Key*>(form->getWidgetByName(name));
}

// A window with a field that has the focus and a keyboard beside it.
struct TypingWindow
{
    // The window becomes the keyboard's parent and deletes it on destruction. The keyboard
    // therefore has to be created with new; one on the stack would be destroyed twice.
    explicit TypingWindow(QWidget* keyboard)
    {
        field = new QLineEdit(&window);
        // Reparenting comes before show(), because a child added to a window that is already
        // visible stays hidden until it is shown itself.
        keyboard->setParent(&window);
        // The keyboard fills rows 40 to 240 of the 240 pixel high window and leaves the strip
        // above it to the field.
        keyboard->setGeometry(0, 40, 400, 200);
        window.resize(400, 240);
        window.show();
        window.activateWindow();
        // Activation is up to the window system and may come later, so tests wait with
        // qWaitForWindowActive before they rely on the focus.
        field->setFocus();
    }
    QWidget window;
    // Owned by the window as its child, so there is no delete here.
    QLineEdit* field = nullptr;
};

// The events a keyboard announces, as key code and text.
struct KeyLog
{
    template <typename Keyboard>
    explicit KeyLog(Keyboard* keyboard)
    {
        // The lambda captures this and has no context object, so the connection lasts as long as
        // the keyboard. The log must not be copied or moved, and must be alive whenever a key is
        // pressed. Key and text are copied out at once, so the event pointer is not kept after the
        // signal.
        QObject::connect(keyboard, &Keyboard::newKeyEvent, [this](QKeyEvent* event) {
            keys.append(event->key());
            texts.append(event->text());
        });
    }
    // The two lists grow together: the same index in both belongs to the same event.
    QList<int> keys;
    QStringList texts;
};

}  // namespace

// Qt Test runs the private slots one after another in the order declared. A new test needs only a
// slot here and its definition. Because the class with Q_OBJECT lives in a .cpp file, the
// generated .moc has to be included at the end.
class TestKeyboards : public QObject
{
    Q_OBJECT

private slots:
    void digitalLoadsItsForm();
    void digitalReloadDeletesKeys();
    // Qt Test does not run a slot ending in _data as a test; it calls it to get the rows for the
    // slot of the same name without the suffix.
    void digitalKeySendsItsTexts_data();
    void digitalKeySendsItsTexts();
    void digitalKeyOrder();
    void digitalOnlyKeysAreConnected();
    void digitalKeyNaming();
    void keysNeverTakeFocus();
    void digitalFormEmbeddingItself();
    void withoutProjectStaysEmpty();

    void fullDefaultFormShowsRussianUpper();
    void fullLanguageKeyCycles();
    void fullEmptyLanguagePart();
    void fullCaseKeyAndNoAnimation();
    void fullBackspaceKey();
    void fullJoinedKeyTexts();
    void fullSetLanguageBeforeForm();
    void fullFormWithoutLanguages();
    void fullKeySendsToFocus();
};

// Before an index is set there is no form object, and the index reads -1. Setting one creates the
// form as a child of the keyboard, from the file that belongs to the number.
void TestKeyboards::digitalLoadsItsForm()
{
    KioskFixture fixture;
    writeForm(digitalForm(fixture, 3), {digitKey(QStringLiteral("k1"), QStringLiteral("1"))});
    CustomDigitalKeyboard keyboard(&fixture.session, QStringLiteral("dkb"));
    QCOMPARE(keyboard.keyboardIndex(), -1);
    QVERIFY(!keyboard.keyboardForm());
    keyboard.setKeyboardIndex(3);
    QVERIFY(keyboard.keyboardForm());
    QCOMPARE(keyboard.keyboardForm()->fileName(), digitalForm(fixture, 3));
    QCOMPARE(keyboard.keyboardForm()->parentWidget(), &keyboard);
    QCOMPARE(keysOf<DigitalKeyboardButton>(keyboard.keyboardForm()).size(), 1);

    // A number without a form leaves the keyboard empty.
    keyboard.setKeyboardIndex(4);
    // The form object exists even though no file was written for 4; the emptiness shows in its
    // placements, not in a null pointer.
    QVERIFY(keyboard.keyboardForm());
    QVERIFY(keyboard.keyboardForm()->placements().isEmpty());
}

// Setting the index that is already set has to load the form anew, not return early. The QPointers
// turn null when their objects are destroyed, which proves that the old form and its key are gone.
void TestKeyboards::digitalReloadDeletesKeys()
{
    KioskFixture fixture;
    writeForm(digitalForm(fixture, 1), {digitKey(QStringLiteral("k1"), QStringLiteral("1"))});
    CustomDigitalKeyboard keyboard(&fixture.session, QStringLiteral("dkb"));
    keyboard.setKeyboardIndex(1);
    QPointer<DigitalKeyboardButton> first = keysOf<DigitalKeyboardButton>(keyboard.keyboardForm()).value(0);
    QPointer<NativeWidgetController> firstForm = keyboard.keyboardForm();
    QVERIFY(first);
    keyboard.setKeyboardIndex(1);
    // No event loop runs between the reload and this check, so the old objects have to be deleted
    // immediately and not through deleteLater.
    QVERIFY(!first);
    QVERIFY(!firstForm);
    QCOMPARE(keysOf<DigitalKeyboardButton>(keyboard.keyboardForm()).size(), 1);
}

// The rows cover a key without a send text, one whose send text differs from its caption, and one
// with a key code but no send text.
void TestKeyboards::digitalKeySendsItsTexts_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QVariant>("sendText");
    QTest::addColumn<int>("keyCode");
    QTest::addColumn<QString>("sent");
    QTest::newRow("caption only") << QStringLiteral("5") << QVariant() << 0 << QStringLiteral("5");
    QTest::newRow("own send text") << QStringLiteral("OK") << QVariant(QStringLiteral("\r"))
                                   << int(Qt::Key_Return) << QStringLiteral("\r");
    // A key code does not replace the text: the event has Key_Backspace and still the caption "<".
    QTest::newRow("backspace") << QStringLiteral("<") << QVariant() << int(Qt::Key_Backspace)
                               << QStringLiteral("<");
}

// Follows a row from the form to the event: the caption has to reach both the key and its inner
// button, and the send text falls back to the caption when the form has none.
void TestKeyboards::digitalKeySendsItsTexts()
{
    QFETCH(QString, caption);
    QFETCH(QVariant, sendText);
    QFETCH(int, keyCode);
    QFETCH(QString, sent);
    KioskFixture fixture;
    writeForm(digitalForm(fixture, 1), {digitKey(QStringLiteral("key"), caption, sendText, keyCode)});
    CustomDigitalKeyboard keyboard(&fixture.session, QStringLiteral("dkb"));
    keyboard.setKeyboardIndex(1);
    KeyLog log(&keyboard);
    auto* key = keyNamed<DigitalKeyboardButton>(keyboard.keyboardForm(), QStringLiteral("key"));
    QVERIFY(key);
    QCOMPARE(key->text(), caption);
    QCOMPARE(key->pushButton()->text(), caption);
    QCOMPARE(key->sendText(), sent);
    // click() emits synchronously, so the log can be checked on the next line without waiting.
    key->pushButton()->click();
    QCOMPARE(log.keys, (QList<int>{keyCode}));
    QCOMPARE(log.texts, (QStringList{sent}));
}

// Checks the order of effects of one click by recording, at the moment of the announcement, what
// the field holds and how many animations run.
void TestKeyboards::digitalKeyOrder()
{
    KioskFixture fixture;
    fixture.session.setIsFormViewerRun(true);
    // The animation has to be enabled, as the test expects the count to go from 0 to 1.
    fixture.session.setAnimationEnabled(true);
    writeForm(digitalForm(fixture, 1), {digitKey(QStringLiteral("key7"), QStringLiteral("7"))});
    auto* keyboard = new CustomDigitalKeyboard(&fixture.session, QStringLiteral("dkb"));
    keyboard->setKeyboardIndex(1);
    TypingWindow typing(keyboard);
    QVERIFY(QTest::qWaitForWindowActive(&typing.window));
    QCOMPARE(QApplication::focusWidget(), typing.field);
    QStringList order;
    // The entry "listener::0" means an empty field and no animation yet. Had the field received
    // the digit first, it would read "listener:7:0"; had the animation started first,
    // "listener::1".
    connect(keyboard, &BaseKeyboard::newKeyEvent, [&](QKeyEvent*) {
        order
            << QStringLiteral("listener:%1:%2").arg(typing.field->text()).arg(keyboard->keyAnimationCount());
    });
    auto* key = keyNamed<DigitalKeyboardButton>(keyboard->keyboardForm(), QStringLiteral("key7"));
    key->pushButton()->click();
    // The listeners run first, then the key's animation, then the field gets the key.
    QCOMPARE(order, (QStringList{QStringLiteral("listener::0")}));
    QCOMPARE(keyboard->keyAnimationCount(), 1);
    QVERIFY(keyboard->keyAnimation(key));
    QCOMPARE(typing.field->text(), QStringLiteral("7"));
}

// A form may hold widgets other than keys. The label has to be loaded and left visible, but a
// click on it must not announce a key.
void TestKeyboards::digitalOnlyKeysAreConnected()
{
    KioskFixture fixture;
    const QVariantMap label{{QStringLiteral("className"), QStringLiteral("TextLabel")},
                            {QStringLiteral("objectName"), QStringLiteral("lblHint")}};
    writeForm(digitalForm(fixture, 1), {label, digitKey(QStringLiteral("k1"), QStringLiteral("1"))});
    CustomDigitalKeyboard keyboard(&fixture.session, QStringLiteral("dkb"));
    keyboard.setKeyboardIndex(1);
    auto* hint
        = qobject_cast<TextLabel*>(keyboard.keyboardForm()->getWidgetByName(QStringLiteral("lblHint")));
    QVERIFY(hint);
    // isHidden() is asked because the keyboard is never shown: isVisible() would be false here
    // even if nothing had hidden the label.
    QVERIFY(!hint->isHidden());
    QCOMPARE(keysOf<DigitalKeyboardButton>(keyboard.keyboardForm()).size(), 1);
    KeyLog log(&keyboard);
    QTest::mouseClick(hint, Qt::LeftButton);
    QVERIFY(log.keys.isEmpty());
}

// The name passed to the constructor goes to the inner button with "Button" appended, while the
// key's own objectName starts as its class name.
void TestKeyboards::digitalKeyNaming()
{
    SessionManager session;
    DigitalKeyboardButton key(&session, QStringLiteral("key1"));
    QCOMPARE(key.pushButton()->objectName(), QStringLiteral("key1Button"));
    QCOMPARE(key.objectName(), QStringLiteral("DigitalKeyboardButton"));
    QCOMPARE(key.keyCode(), 0);
    QVERIFY(key.text().isEmpty());
    // The send text is set before the caption on purpose: a later setText must not overwrite it.
    key.setSendText(QStringLiteral("x"));
    key.setText(QStringLiteral("y"));
    QCOMPARE(key.sendText(), QStringLiteral("x"));
    FullKeyboardButton full(&session, QStringLiteral("f1"));
    QCOMPARE(full.pushButton()->objectName(), QStringLiteral("f1Button"));
    // A full key starts in Russian upper case by itself; other tests build on this default.
    QCOMPARE(full.currentLanguage(), QStringLiteral("ru"));
    QCOMPARE(full.currentCase(), QStringLiteral("upper"));
}

// A key that took the focus would take the digit away from the field, so the policy is checked on
// the key and on its inner button, for both kinds of key.
void TestKeyboards::keysNeverTakeFocus()
{
    KioskFixture fixture;
    writeForm(digitalForm(fixture, 1), {digitKey(QStringLiteral("k3"), QStringLiteral("3"))});
    auto* keyboard = new CustomDigitalKeyboard(&fixture.session, QStringLiteral("dkb"));
    keyboard->setKeyboardIndex(1);
    TypingWindow typing(keyboard);
    QVERIFY(QTest::qWaitForWindowActive(&typing.window));
    auto* key = keyNamed<DigitalKeyboardButton>(keyboard->keyboardForm(), QStringLiteral("k3"));
    QCOMPARE(key->pushButton()->focusPolicy(), Qt::NoFocus);
    QCOMPARE(key->focusPolicy(), Qt::NoFocus);
    QCOMPARE(FullKeyboardButton(&fixture.session, QStringLiteral("f")).pushButton()->focusPolicy(),
             Qt::NoFocus);
    // A real press on the key: the field keeps the focus and takes the digit once.
    QTest::mouseClick(key->pushButton(), Qt::LeftButton);
    // The second click shows that the first left the focus in place: two clicks have to give "33".
    QTest::mouseClick(key->pushButton(), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), typing.field);
    QCOMPARE(typing.field->text(), QStringLiteral("33"));
}

// Form 1 contains a keyboard that shows form 1, which would load without end. The inner keyboard
// has to exist, but with an empty form.
void TestKeyboards::digitalFormEmbeddingItself()
{
    KioskFixture fixture;
    const QVariantMap self{{QStringLiteral("className"), QStringLiteral("CustomDigitalKeyboard")},
                           {QStringLiteral("objectName"), QStringLiteral("inner")},
                           {QStringLiteral("keyboardIndex"), 1}};
    writeForm(digitalForm(fixture, 1), {digitKey(QStringLiteral("k1"), QStringLiteral("1")), self});
    // Registered before the form is loaded, since the warning comes during loading. Qt Test also
    // fails the test if the announced message never appears, so this checks the warning too.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("embeds itself is not loaded again")));
    CustomDigitalKeyboard keyboard(&fixture.session, QStringLiteral("dkb"));
    keyboard.setKeyboardIndex(1);
    auto* inner = qobject_cast<CustomDigitalKeyboard*>(
        keyboard.keyboardForm()->getWidgetByName(QStringLiteral("inner")));
    QVERIFY(inner);
    QVERIFY(inner->keyboardForm()->placements().isEmpty());
    // Only the outer form is searched, so the count shows that its own key was loaded despite the
    // refused inner form.
    QCOMPARE(keysOf<DigitalKeyboardButton>(keyboard.keyboardForm()).size(), 1);
}

// Covers two cases: a session without a project, and no session at all. In both, setting an index
// still has to create a form object, so that callers get an empty form and not a null one.
void TestKeyboards::withoutProjectStaysEmpty()
{
    SessionManager session;
    CustomDigitalKeyboard digital(&session, QStringLiteral("dkb"));
    digital.setKeyboardIndex(1);
    QVERIFY(digital.keyboardForm()->placements().isEmpty());
    CustomFullKeyboard full(nullptr, QStringLiteral("fkb"));
    full.setKeyboardIndex(1);
    QVERIFY(full.keyboardForm()->placements().isEmpty());
    QVERIFY(full.keyLanguages().isEmpty());
}

// Loads the form from the resources through the normal project path and checks selected keys by
// their number in the object name. The checks depend on the contents of the resource, so a change
// to that form means a change here.
void TestKeyboards::fullDefaultFormShowsRussianUpper()
{
    KioskFixture fixture;
    QDir().mkpath(fixture.project.projectDir() + QStringLiteral("/fullKeyboards"));
    QFile resource(QStringLiteral(":/resources/widgets/customFullKeyboard_1.pmf"));
    // Has to run before open(): the resources are registered by this call, while the QFile above
    // only stores the path.
    initCommonWidgetsResources();
    QVERIFY(resource.open(QIODevice::ReadOnly));
    writeFile(fullForm(fixture, 1), resource.readAll());
    CustomFullKeyboard keyboard(&fixture.session, QStringLiteral("fkb"));
    keyboard.setKeyboardIndex(1);
    QCOMPARE(keyboard.keyLanguages(), (QStringList{QStringLiteral("ru"), QStringLiteral("en")}));
    QCOMPARE(keyboard.currentLanguageIndex(), 0);
    const QList<FullKeyboardButton*> keys = keysOf<FullKeyboardButton>(keyboard.keyboardForm());
    QCOMPARE(keys.size(), 65);
    QCOMPARE(keyboard.keyboardForm()->gridCols(), 150);
    QCOMPARE(keyboard.keyboardForm()->viewId(), QStringLiteral("customFullKeyboardView"));
    auto key = [&](int number) {
        return keyNamed<FullKeyboardButton>(
            keyboard.keyboardForm(), QStringLiteral("customFullKeyboard_1FullKeyboardButton%1").arg(number));
    };
    // Row 3 starts with Й, the backspace key ends it at column 130.
    QCOMPARE(key(29)->pushButton()->text(), QStringLiteral("Й"));
    QCOMPARE(key(41)->keyCode(), int(Qt::Key_Backspace));
    QCOMPARE(placementOf(keyboard.keyboardForm(), key(41)).x, 130);
    // The key captioned && sends one &.
    QCOMPARE(key(20)->keyText(QStringLiteral("en"), QStringLiteral("upper")), QStringLiteral("&&"));
    // In a Qt button caption a single & marks a shortcut letter and && shows one &, which is why
    // caption and send text differ.
    QCOMPARE(key(20)->sendKeyText(QStringLiteral("en"), QStringLiteral("upper")), QStringLiteral("&"));
    // In these forms the key with code -1000 switches the language and the one with -1001 the
    // case, as the clicks in the tests below show.
    QCOMPARE(key(63)->keyCode(), -1000);
    QCOMPARE(key(63)->pushButton()->text(), QStringLiteral("RU"));
    QCOMPARE(key(64)->sendKeyText(QStringLiteral("ru"), QStringLiteral("lower")), QStringLiteral(" "));
    QCOMPARE(key(65)->keyCode(), -1001);
    QCOMPARE(key(65)->pushButton()->text(), QStringLiteral("РЕГИСТР"));
    const WidgetPlacement space = placementOf(keyboard.keyboardForm(), key(64));
    QCOMPARE(space.x1 - space.x, 55);
    // Language and case change separately: from Russian upper the language step gives "Q", and
    // only the case step then gives "q".
    keyboard.nextLanguage();
    QCOMPARE(key(29)->pushButton()->text(), QStringLiteral("Q"));
    keyboard.nextCase();
    QCOMPARE(key(29)->pushButton()->text(), QStringLiteral("q"));
    QCOMPARE(key(53)->pushButton()->text(), QStringLiteral("z"));
}

// With "ru,en" the keyboard starts at index 0, Russian, so the letter shows its fourth caption.
// One press moves to index 1, the next wraps round to 0. The language key shows its own caption
// for the language now set.
void TestKeyboards::fullLanguageKeyCycles()
{
    KioskFixture fixture;
    writeForm(
        fullForm(fixture, 2),
        {fullKey(QStringLiteral("a"),
                 {QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("ф"), QStringLiteral("Ф")}),
         fullKey(QStringLiteral("lang"),
                 {QStringLiteral("en"), QStringLiteral("EN"), QStringLiteral("ru"), QStringLiteral("RU")},
                 -1000, false)},
        {{QStringLiteral("keyLanguages"), QStringLiteral("ru,en")}});
    CustomFullKeyboard keyboard(&fixture.session, QStringLiteral("fkb"));
    keyboard.setKeyboardIndex(2);
    auto* letter = keyNamed<FullKeyboardButton>(keyboard.keyboardForm(), QStringLiteral("a"));
    auto* language = keyNamed<FullKeyboardButton>(keyboard.keyboardForm(), QStringLiteral("lang"));
    QCOMPARE(letter->pushButton()->text(), QStringLiteral("Ф"));
    KeyLog log(&keyboard);
    language->pushButton()->click();
    QCOMPARE(letter->pushButton()->text(), QStringLiteral("A"));
    QCOMPARE(language->pushButton()->text(), QStringLiteral("EN"));
    QCOMPARE(keyboard.currentLanguageIndex(), 1);
    language->pushButton()->click();
    QCOMPARE(letter->pushButton()->text(), QStringLiteral("Ф"));
    QCOMPARE(keyboard.currentLanguageIndex(), 0);
    // The language key sends no key.
    QVERIFY(log.keys.isEmpty());
    letter->pushButton()->click();
    QCOMPARE(log.texts, (QStringList{QStringLiteral("Ф")}));

    // A language the form does not offer changes nothing.
    keyboard.setCurrentLanguage(QStringLiteral("de"));
    QCOMPARE(keyboard.currentLanguageIndex(), 0);
    QCOMPARE(letter->currentLanguage(), QStringLiteral("ru"));
    // Choosing a language by name also moves the index, so that a following nextLanguage goes on
    // from there.
    keyboard.setCurrentLanguage(QStringLiteral("en"));
    QCOMPARE(letter->currentLanguage(), QStringLiteral("en"));
    QCOMPARE(keyboard.currentLanguageIndex(), 1);
}

// The list "ru,,en" keeps its empty middle part as a language of its own. One step from Russian
// gives the language "" with case "upper", and the caption is then looked up under keyTextupper.
void TestKeyboards::fullEmptyLanguagePart()
{
    KioskFixture fixture;
    QVariantMap key = fullKey(QStringLiteral("a"), {QStringLiteral("a")});
    // toMap() returns a copy, so the changed map has to be put back into the key.
    QVariantMap texts = key.value(QStringLiteral("keyLanguageMap")).toMap();
    texts.insert(QStringLiteral("keyTextupper"), QStringLiteral("none"));
    key.insert(QStringLiteral("keyLanguageMap"), texts);
    writeForm(fullForm(fixture, 1), {key}, {{QStringLiteral("keyLanguages"), QStringLiteral("ru,,en")}});
    CustomFullKeyboard keyboard(&fixture.session, QStringLiteral("fkb"));
    keyboard.setKeyboardIndex(1);
    QCOMPARE(keyboard.keyLanguages(), (QStringList{QStringLiteral("ru"), QString(), QStringLiteral("en")}));
    keyboard.nextLanguage();
    QCOMPARE(keyboard.currentLanguageIndex(), 1);
    QCOMPARE(keyNamed<FullKeyboardButton>(keyboard.keyboardForm(), QStringLiteral("a"))->pushButton()->text(),
             QStringLiteral("none"));
}

// Two letter keys are used to show that a change of case reaches more than one key.
void TestKeyboards::fullCaseKeyAndNoAnimation()
{
    KioskFixture fixture;
    fixture.session.setIsFormViewerRun(true);
    fixture.session.setAnimationEnabled(true);
    const QStringList captions{QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("ф"),
                               QStringLiteral("Ф")};
    // The case and language keys have only an English lower caption, so their captions are empty
    // in the starting state; the test finds them by name.
    writeForm(fullForm(fixture, 1),
              {fullKey(QStringLiteral("a"), captions), fullKey(QStringLiteral("b"), captions),
               fullKey(QStringLiteral("shift"), {QStringLiteral("shift")}, -1001, false),
               fullKey(QStringLiteral("lang"), {QStringLiteral("en")}, -1000, false)},
              {{QStringLiteral("keyLanguages"), QStringLiteral("ru,en")}});
    CustomFullKeyboard keyboard(&fixture.session, QStringLiteral("fkb"));
    keyboard.setKeyboardIndex(1);
    NativeWidgetController* form = keyboard.keyboardForm();
    keyNamed<FullKeyboardButton>(form, QStringLiteral("shift"))->pushButton()->click();
    QCOMPARE(keyboard.currentCase(), QStringLiteral("lower"));
    QCOMPARE(keyNamed<FullKeyboardButton>(form, QStringLiteral("a"))->pushButton()->text(),
             QStringLiteral("ф"));
    QCOMPARE(keyNamed<FullKeyboardButton>(form, QStringLiteral("b"))->pushButton()->text(),
             QStringLiteral("ф"));
    keyNamed<FullKeyboardButton>(form, QStringLiteral("shift"))->pushButton()->click();
    QCOMPARE(keyboard.currentCase(), QStringLiteral("upper"));
    keyNamed<FullKeyboardButton>(form, QStringLiteral("lang"))->pushButton()->click();
    // Neither the case key nor the language key plays the press animation; a letter does.
    QCOMPARE(keyboard.keyAnimationCount(), 0);
    keyNamed<FullKeyboardButton>(form, QStringLiteral("a"))->pushButton()->click();
    QCOMPARE(keyboard.keyAnimationCount(), 1);
}

// All four variants are "<", so the result does not depend on language or case. As on the digital
// keyboard, the event has the key code together with the text.
void TestKeyboards::fullBackspaceKey()
{
    KioskFixture fixture;
    writeForm(fullForm(fixture, 1),
              {fullKey(QStringLiteral("bs"),
                       {QStringLiteral("<"), QStringLiteral("<"), QStringLiteral("<"), QStringLiteral("<")},
                       int(Qt::Key_Backspace))});
    CustomFullKeyboard keyboard(&fixture.session, QStringLiteral("fkb"));
    keyboard.setKeyboardIndex(1);
    KeyLog log(&keyboard);
    keyNamed<FullKeyboardButton>(keyboard.keyboardForm(), QStringLiteral("bs"))->pushButton()->click();
    QCOMPARE(log.keys, (QList<int>{int(Qt::Key_Backspace)}));
    QCOMPARE(log.texts, (QStringList{QStringLiteral("<")}));
}

// Sets the texts on a single key, without a form. The joined string lists English lower and upper,
// then Russian lower and upper.
void TestKeyboards::fullJoinedKeyTexts()
{
    SessionManager session;
    FullKeyboardButton key(&session, QStringLiteral("k"));
    key.setKeyText(QStringLiteral("a"), QStringLiteral("en"), QStringLiteral("lower"));
    key.setKeyText(QStringLiteral("A"), QStringLiteral("en"), QStringLiteral("upper"));
    key.setKeyText(QStringLiteral("ф"), QStringLiteral("ru"), QStringLiteral("lower"));
    key.setKeyText(QStringLiteral("Ф"), QStringLiteral("ru"), QStringLiteral("upper"));
    // A send text is kept apart from the caption: "x" is sent, while the joined captions still
    // begin with "a".
    key.setSendKeyText(QStringLiteral("x"), QStringLiteral("en"), QStringLiteral("lower"));
    QCOMPARE(key.joinedKeyTexts(), QStringLiteral("a,A,ф,Ф"));
    QCOMPARE(key.pushButton()->text(), QStringLiteral("Ф"));
    QCOMPARE(key.sendKeyText(QStringLiteral("en"), QStringLiteral("lower")), QStringLiteral("x"));
    // An unknown language gives an empty text and does not fall back to another language.
    QVERIFY(key.keyText(QStringLiteral("de"), QStringLiteral("lower")).isEmpty());
    key.setCurrentLanguage(QStringLiteral("en"));
    key.setCurrentCase(QStringLiteral("lower"));
    QCOMPARE(key.pushButton()->text(), QStringLiteral("a"));
}

// Calls the language and case methods while no form is loaded. The language list is then empty, so
// choosing a language leaves the index at -1 and stepping has to cope with having nothing to step
// through. The case does not depend on the form and still changes.
void TestKeyboards::fullSetLanguageBeforeForm()
{
    SessionManager session;
    CustomFullKeyboard keyboard(&session, QStringLiteral("fkb"));
    keyboard.setCurrentLanguage(QStringLiteral("en"));
    QCOMPARE(keyboard.currentLanguageIndex(), -1);
    keyboard.nextLanguage();
    keyboard.nextCase();
    QCOMPARE(keyboard.currentCase(), QStringLiteral("lower"));
}

// A form without keyLanguages gives an empty list: nextLanguage leaves the letter in Russian, but
// nextCase still turns "Ф" into "ф".
void TestKeyboards::fullFormWithoutLanguages()
{
    KioskFixture fixture;
    const QStringList captions{QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("ф"),
                               QStringLiteral("Ф")};
    writeForm(fullForm(fixture, 1), {fullKey(QStringLiteral("a"), captions)});
    CustomFullKeyboard keyboard(&fixture.session, QStringLiteral("fkb"));
    keyboard.setKeyboardIndex(1);
    QVERIFY(keyboard.keyLanguages().isEmpty());
    keyboard.nextLanguage();
    QCOMPARE(keyNamed<FullKeyboardButton>(keyboard.keyboardForm(), QStringLiteral("a"))->pushButton()->text(),
             QStringLiteral("Ф"));
    keyboard.nextCase();
    QCOMPARE(keyNamed<FullKeyboardButton>(keyboard.keyboardForm(), QStringLiteral("a"))->pushButton()->text(),
             QStringLiteral("ф"));
}

// Types into a real field with a language change between two clicks on the same key. The case
// stays upper, so the field ends up with the Russian "Ф" followed by the English "A".
void TestKeyboards::fullKeySendsToFocus()
{
    KioskFixture fixture;
    const QStringList captions{QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("ф"),
                               QStringLiteral("Ф")};
    writeForm(fullForm(fixture, 1), {fullKey(QStringLiteral("a"), captions)},
              {{QStringLiteral("keyLanguages"), QStringLiteral("ru,en")}});
    auto* keyboard = new CustomFullKeyboard(&fixture.session, QStringLiteral("fkb"));
    keyboard->setKeyboardIndex(1);
    TypingWindow typing(keyboard);
    QVERIFY(QTest::qWaitForWindowActive(&typing.window));
    auto* key = keyNamed<FullKeyboardButton>(keyboard->keyboardForm(), QStringLiteral("a"));
    QTest::mouseClick(key->pushButton(), Qt::LeftButton);
    keyboard->setCurrentLanguage(QStringLiteral("en"));
    QTest::mouseClick(key->pushButton(), Qt::LeftButton);
    QCOMPARE(typing.field->text(), QStringLiteral("ФA"));
    QCOMPARE(QApplication::focusWidget(), typing.field);
}

// Returns the result of qExec, which is 0 when all tests pass; main adds it to the results of the
// other groups. A QApplication has to exist before the call, as the tests create widgets.
int runKeyboardTests(int argc, char** argv)
{
    TestKeyboards test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_keyboards.moc"
