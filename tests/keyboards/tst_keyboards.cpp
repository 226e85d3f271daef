// The on-screen keyboards: key delivery to the focus widget, the service code detector,
// key animations, the digital keypad and the full keyboard's languages and cases.

#include "clock.h"
#include "keyboarddigital.h"
#include "keyboardfull.h"
#include "kioskfixture.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

// Drives the digital and the full keyboard by clicking their buttons by object name, then checks
// what reaches a focused line edit and what newKeyEvent reports. KeyboardWindow puts a keyboard
// and an edit into one shown window and records a Press for each signal, with the edit's text at
// that moment, so that the order of delivery and announcement can be tested. The service code
// tests watch needServiceMenu on the session of a KioskFixture and move time with Clock::advance,
// while the key animation runs in real time. The tests with a _data partner run once for each row
// it adds.
PELMARK_USE_NAMESPACE

namespace {

// The values are copied out of the event while the signal is being handled, so a Press stays
// readable when the event itself is gone.
struct Press
{
    int key = 0;
    QString text;
    QString focusTextAtSignal;  // what the focus widget held when newKeyEvent came
};

// A window with a line edit that has the focus, and the keyboard beside it.
template <typename Keyboard>
struct KeyboardWindow
{
    // The keyboard gets the window as its parent, so the window deletes it. This needs window to
    // be declared before keyboard, because members are built in the order of their declaration.
    explicit KeyboardWindow(SessionManager* session)
        : keyboard(new Keyboard(session, &window))
    {
        auto* layout = new QVBoxLayout(&window);
        edit = new QLineEdit(&window);
        layout->addWidget(edit);
        layout->addWidget(keyboard);
        window.show();
        // QApplication::focusWidget() names a widget only when the application has an active
        // window. Without this step and the setFocus() after it there would be no focus widget to
        // receive the keys.
        QApplication::setActiveWindow(&window);
        edit->setFocus();
        // The edit's text is read inside the slot. With "12" in the edit and a click on 3, "123"
        // here means that the key was delivered before the signal, and "12" that it was delivered
        // after it.
        QObject::connect(keyboard, &BaseKeyboard::newKeyEvent, keyboard, [this](QKeyEvent* event) {
            presses << Press{event->key(), event->text(), edit->text()};
        });
    }

    void click(const QString& name)
    {
        QPushButton* button = keyboard->keyButton(name);
        // A failed check returns from click() only, before the null button is used. The test is
        // marked as failed, but the calling function goes on with its next line.
        QVERIFY2(button, qPrintable(name));
        button->click();
    }

    // Declared first and therefore destroyed last: presses is already gone when the window deletes
    // the keyboard and the edit.
    QWidget window;
    Keyboard* keyboard;
    QLineEdit* edit = nullptr;
    QList<Press> presses;
};

}  // namespace

// Qt Test runs the private slots in the order of their declaration, and a slot named with _data
// supplies the rows of the slot without that ending. A new test runs only if it is declared here
// as a slot.
class TestKeyboards : public QObject
{
    Q_OBJECT

private slots:
    void digitalForm();
    void digitalKeys_data();
    void digitalKeys();
    void digitalWithoutFocusOrSession();
    void serviceCode();
    void serviceCodeEdges();
    void keyAnimations();

    void fullForm();
    void fullKeys_data();
    void fullKeys();
    void fullAnnouncesBeforeDelivery();
    void fullLanguageSetByOwner();
    void fullRefreshRestoresKeyCodes_data();
    void fullRefreshRestoresKeyCodes();
};

void TestKeyboards::digitalForm()
{
    KeyboardDigital keyboard;
    QCOMPARE(keyboard.objectName(), QStringLiteral("KeyboardDigital"));
    QCOMPARE(keyboard.size(), QSize(354, 371));
    QCOMPARE(keyboard.windowTitle(), QStringLiteral("Form"));
    const Qt::WindowFlags flags
        = Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus;
    // The mask lets the window have further flags; only the three named ones must be set.
    QCOMPARE(keyboard.windowFlags() & flags, flags);
    auto* grid = keyboard.findChild<QGridLayout*>(QStringLiteral("gridLayout"));
    QVERIFY(grid);
    QCOMPARE(keyboard.layout()->objectName(), QStringLiteral("verticalLayout"));
    QCOMPARE(keyboard.layout()->spacing(), 6);
    const QStringList rows[] = {{"pbDigitalKb1", "pbDigitalKb2", "pbDigitalKb3"},
                                {"pbDigitalKb4", "pbDigitalKb5", "pbDigitalKb6"},
                                {"pbDigitalKb7", "pbDigitalKb8", "pbDigitalKb9"},
                                {"pbDigitalKbDot", "pbDigitalKb0", "pbDigitalKbDelete"}};
    const QStringList captions[] = {{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}, {".", "0", "<-"}};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 3; ++column) {
            QPushButton* button = keyboard.keyButton(rows[row].at(column));
            QVERIFY(button);
            // The keys start in grid row 1, so the table's row 0 is looked up at 1 and its row 3
            // at 4. Grid row 0 must stay empty, as checked after the loop.
            QCOMPARE(grid->itemAtPosition(row + 1, column)->widget(), button);
            QCOMPARE(button->text(), captions[row].at(column));
            QCOMPARE(button->focusPolicy(), Qt::NoFocus);
            QCOMPARE(button->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
        }
    }
    QVERIFY(!grid->itemAtPosition(0, 0));
    // Four rows of three keys make 12, so a button outside the table above would be noticed.
    QCOMPARE(keyboard.findChildren<QPushButton*>().size(), 12);
}

void TestKeyboards::digitalKeys_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("editText");
    // The edit starts with "12" in digitalKeys(), so digit 3 is expected to give the key Key_0 +
    // 3, the text "3" and the edit text "123".
    for (int digit = 0; digit <= 9; ++digit)
        QTest::newRow(qPrintable(QStringLiteral("digit %1").arg(digit)))
            << QStringLiteral("pbDigitalKb%1").arg(digit) << int(Qt::Key_0) + digit << QString::number(digit)
            << QStringLiteral("12") + QString::number(digit);
    // The key code and the text differ here: the code is Key_Greater, but what is typed is a full
    // stop.
    QTest::newRow("dot") << "pbDigitalKbDot" << int(Qt::Key_Greater) << "."
                         << "12.";
    // Delete carries no text. It works through its key code alone and turns "12" into "1".
    QTest::newRow("delete") << "pbDigitalKbDelete" << int(Qt::Key_Backspace) << ""
                            << "1";
}

void TestKeyboards::digitalKeys()
{
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(QString, editText);
    KioskFixture fixture;
    KeyboardWindow<KeyboardDigital> window(&fixture.session);
    window.edit->setText(QStringLiteral("12"));
    window.click(button);
    // The click must not have moved the focus to the key, or the next key would miss the edit.
    QCOMPARE(QApplication::focusWidget(), window.edit);
    QCOMPARE(window.presses.size(), 1);
    QCOMPARE(window.presses.at(0).key, key);
    QCOMPARE(window.presses.at(0).text, text);
    // The focus widget has the key before it is announced.
    QCOMPARE(window.presses.at(0).focusTextAtSignal, editText);
    QCOMPARE(window.edit->text(), editText);
}

void TestKeyboards::digitalWithoutFocusOrSession()
{
    // With the clock driven by the test, the waits of the code detector are stepped through
    // exactly and the test does not sleep for them.
    Clock::DrivenScope driven;
    KioskFixture fixture;
    fixture.session.setServicePhones({QStringLiteral("12345")});
    QSignalSpy menu(&fixture.session, &SessionManager::needServiceMenu);
    KeyboardDigital keyboard(&fixture.session);
    int keys = 0;
    connect(&keyboard, &BaseKeyboard::newKeyEvent, this, [&keys] { ++keys; });
    // Clears a focus that may still be set; the pointer is null if there is none. The keyboard
    // under test is not shown, and click() works on it all the same.
    QWidget* focus = QApplication::focusWidget();
    if (focus)
        focus->clearFocus();
    QVERIFY(!QApplication::focusWidget());
    for (const QChar digit : QStringLiteral("12345"))
        keyboard.keyButton(QStringLiteral("pbDigitalKb") + digit)->click();
    // Nothing delivered or announced, but the keys were collected.
    QCOMPARE(keys, 0);
    // The detector reports a match 500 ms after the last key, so the menu request proves that the
    // five digits were collected without any focus widget.
    Clock::advance(500);
    QCOMPARE(menu.count(), 1);

    // Without a session keys are delivered and announced.
    KeyboardWindow<KeyboardDigital> window(nullptr);
    window.click(QStringLiteral("pbDigitalKb7"));
    QCOMPARE(window.edit->text(), QStringLiteral("7"));
    QCOMPARE(window.presses.size(), 1);
    // With no session the key press starts no animation either.
    QCOMPARE(window.keyboard->keyAnimationCount(), 0);
}

void TestKeyboards::serviceCode()
{
    Clock::DrivenScope driven;
    KioskFixture fixture;
    fixture.session.setServicePhones(
        {QStringLiteral("0000"), QStringLiteral("55555"), QStringLiteral("91234")});
    QSignalSpy menu(&fixture.session, &SessionManager::needServiceMenu);
    KeyboardWindow<KeyboardDigital> window(&fixture.session);
    // The last digit is clicked apart from the first four, because the 500 ms are counted from it.
    for (const QChar digit : QStringLiteral("9123"))
        window.click(QStringLiteral("pbDigitalKb") + digit);
    window.click(QStringLiteral("pbDigitalKb4"));
    // 499 ms is one short of the wait, and the next single millisecond brings the signal. The two
    // steps pin the limit from both sides.
    Clock::advance(499);
    QCOMPARE(menu.count(), 0);
    Clock::advance(1);
    QCOMPARE(menu.count(), 1);
    QCOMPARE(menu.at(0).at(0).toBool(), true);
    // One match gives one signal: no timer may fire again during the following 10 s.
    Clock::advance(10000);
    QCOMPARE(menu.count(), 1);
    // The collected text was cleared with the match: the code typed again is found again.
    for (const QChar digit : QStringLiteral("91234"))
        window.click(QStringLiteral("pbDigitalKb") + digit);
    Clock::advance(500);
    QCOMPARE(menu.count(), 2);

    // A four-character code is never found.
    for (const QChar digit : QStringLiteral("0000"))
        window.click(QStringLiteral("pbDigitalKb") + digit);
    // "0000" is in the list of service phones, so it is its length that keeps it from being found.
    // The wait is twice the 500 ms that a match needs.
    Clock::advance(1000);
    QCOMPARE(menu.count(), 2);
}

void TestKeyboards::serviceCodeEdges()
{
    Clock::DrivenScope driven;
    KioskFixture fixture;
    fixture.session.setServicePhones({QStringLiteral("55555")});
    QSignalSpy menu(&fixture.session, &SessionManager::needServiceMenu);
    KeyboardWindow<KeyboardDigital> window(&fixture.session);
    // Types "55555", the only service phone of this test. It does not advance the clock, so each
    // caller chooses the pause that follows.
    const auto typeCode = [&] {
        for (int i = 0; i < 5; ++i)
            window.click(QStringLiteral("pbDigitalKb5"));
    };

    // A wrong digit first spoils the code until the keyboard was idle for 6 s.
    window.click(QStringLiteral("pbDigitalKb1"));
    typeCode();
    Clock::advance(1000);
    QCOMPARE(menu.count(), 0);
    typeCode();  // still collecting: "155555" + "55555"
    // The idle time counts from the last key, so the 1000 ms spent before the second typeCode() do
    // not add to it. At 5999 ms the old digits are still held, and at 6000 ms they are dropped.
    Clock::advance(5999);
    QCOMPARE(menu.count(), 0);
    Clock::advance(1);
    typeCode();
    Clock::advance(500);
    QCOMPARE(menu.count(), 1);

    // A wrong digit corrected with delete still matches.
    window.click(QStringLiteral("pbDigitalKb5"));
    window.click(QStringLiteral("pbDigitalKb5"));
    window.click(QStringLiteral("pbDigitalKb1"));
    window.click(QStringLiteral("pbDigitalKbDelete"));
    window.click(QStringLiteral("pbDigitalKb5"));
    window.click(QStringLiteral("pbDigitalKb5"));
    window.click(QStringLiteral("pbDigitalKb5"));
    Clock::advance(500);
    QCOMPARE(menu.count(), 2);

    // "<" acts like delete; delete on nothing only restarts the timer.
    window.keyboard->checkServicePhone(QStringLiteral("<"));
    window.keyboard->checkServicePhone(QString());
    for (const QString& part :
         {QStringLiteral("5"), QStringLiteral("5"), QStringLiteral("9"), QStringLiteral("<"),
          QStringLiteral("5"), QStringLiteral("5"), QStringLiteral("5")})
        window.keyboard->checkServicePhone(part);
    Clock::advance(500);
    QCOMPARE(menu.count(), 3);

    // Disabled, the detector collects nothing.
    window.keyboard->setServiceCheckDisabled(true);
    typeCode();
    Clock::advance(1000);
    QCOMPARE(menu.count(), 3);
    window.keyboard->setServiceCheckDisabled(false);

    // Without a session no code is ever found.
    KeyboardDigital alone(static_cast<SessionManager*>(nullptr));
    for (int i = 0; i < 5; ++i)
        alone.checkServicePhone(QStringLiteral("5"));
    Clock::advance(1000);
    QCOMPARE(menu.count(), 3);
}

void TestKeyboards::keyAnimations()
{
    KioskFixture fixture;
    KeyboardWindow<KeyboardDigital> editor(&fixture.session);
    // The fixture's session has neither the form viewer nor animation switched on yet, so a press
    // leaves no animation behind.
    editor.click(QStringLiteral("pbDigitalKb1"));
    QCOMPARE(editor.keyboard->keyAnimationCount(), 0);

    fixture.session.setIsFormViewerRun(true);
    fixture.session.setAnimationEnabled(true);
    KeyboardWindow<KeyboardDigital> viewer(&fixture.session);
    QPushButton* key = viewer.keyboard->keyButton(QStringLiteral("pbDigitalKb2"));
    // Taken before the click, because the running animation changes the key's geometry. Read
    // later, it could be a size from the middle of the movement.
    const QRect geometry = key->geometry();
    viewer.click(QStringLiteral("pbDigitalKb2"));
    QPropertyAnimation* animation = viewer.keyboard->keyAnimation(key);
    QVERIFY(animation);
    // The key owns its animation, so the animation goes when the key is deleted.
    QCOMPARE(animation->parent(), key);
    QCOMPARE(animation->propertyName(), QByteArray("geometry"));
    QCOMPARE(animation->duration(), 200);
    QCOMPARE(animation->endValue().toRect(), geometry);
    // The key grows from nine tenths of its size around its centre. A key at (10, 20) of 100 by 60
    // starts at (15, 23) with 90 by 54. The divisions are whole: a width of 57 loses 5, and x
    // moves by 2.
    QCOMPARE(animation->startValue().toRect(),
             QRect(geometry.x() + (geometry.width() / 10) / 2, geometry.y() + (geometry.height() / 10) / 2,
                   geometry.width() - geometry.width() / 10, geometry.height() - geometry.height() / 10));
    QCOMPARE(animation->state(), QAbstractAnimation::Running);
    // A quick second press restarts the same animation towards the same geometry.
    QTest::qWait(50);
    viewer.click(QStringLiteral("pbDigitalKb2"));
    QCOMPARE(viewer.keyboard->keyAnimation(key), animation);
    QCOMPARE(animation->endValue().toRect(), geometry);
    QCOMPARE(viewer.keyboard->keyAnimationCount(), 1);
    // The event loop has to run for the animation to finish, so the state is polled and not
    // compared once.
    QTRY_COMPARE(animation->state(), QAbstractAnimation::Stopped);
    QCOMPARE(key->geometry(), geometry);
    // The session is a QObject without a geometry; animateKey() must pass over it and add no
    // animation.
    viewer.keyboard->animateKey(&fixture.session);  // not a widget
    QCOMPARE(viewer.keyboard->keyAnimationCount(), 1);
}

void TestKeyboards::fullForm()
{
    KeyboardFull keyboard;
    QCOMPARE(keyboard.objectName(), QStringLiteral("KeyboardFull"));
    QCOMPARE(keyboard.size(), QSize(622, 233));
    QCOMPARE(keyboard.findChildren<QPushButton*>().size(), 66);
    QCOMPARE(keyboard.keyButton(QStringLiteral("pbKbShift"))->text(), QStringLiteral("shift"));
    QCOMPARE(keyboard.keyButton(QStringLiteral("pbKbLanguage"))->text(), QStringLiteral("en"));
    QCOMPARE(keyboard.keyButton(QStringLiteral("pbKbq"))->text(), QStringLiteral("q"));
    QCOMPARE(keyboard.keyButton(QStringLiteral("pbKb1"))->text(), QStringLiteral("1"));
    QCOMPARE(keyboard.keyButton(QStringLiteral("pbKbVoZnak"))->text(), QStringLiteral("\\"));
    QCOMPARE(keyboard.keyButton(QStringLiteral("pbKbAnd"))->text(), QStringLiteral("="));
    QCOMPARE(keyboard.keyButton(QStringLiteral("pbKbBackSpace"))->text(), QStringLiteral("<-"));
    QVERIFY(keyboard.keyButton(QStringLiteral("pbKbEnter"))->isHidden());
    // An invalid variant means that the button has no keyCode property at all, unlike the two keys
    // checked next.
    QVERIFY(!keyboard.keyButton(QStringLiteral("pbKbBackSpace"))->property("keyCode").isValid());
    QCOMPARE(keyboard.keyButton(QStringLiteral("pbKbAlpha"))->property("keyCode").toInt(), 0x010000ef);
    QCOMPARE(keyboard.keyButton(QStringLiteral("pbKbMark"))->property("keyCode").toInt(), 0x010000da);
    auto* grid = keyboard.findChild<QGridLayout*>(QStringLiteral("gridLayout"));
    // Rows run from 0 to 6 and columns from 0 to 13, so the space key below stands in the last row
    // and enter in the last column.
    QCOMPARE(grid->rowCount(), 7);
    QCOMPARE(grid->columnCount(), 14);
    QVERIFY(!grid->itemAtPosition(3, 5));
    QVERIFY(!grid->itemAtPosition(2, 0));
    QCOMPARE(grid->itemAtPosition(6, 9)->widget(), keyboard.keyButton(QStringLiteral("pbKbSpace")));
    QCOMPARE(grid->itemAtPosition(5, 13)->widget(), keyboard.keyButton(QStringLiteral("pbKbEnter")));
    for (QPushButton* button : keyboard.findChildren<QPushButton*>()) {
        // No key may accept the focus, or a click would take it from the widget that is being
        // typed into.
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        QCOMPARE(button->minimumSize(), QSize(3, 0));
    }
}

void TestKeyboards::fullKeys_data()
{
    QTest::addColumn<QStringList>("toggles");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("caption");
    // The toggles are clicked in list order before the key. An empty list leaves the state a new
    // keyboard starts in: Latin letters in lower case.
    const QStringList none;
    const QStringList shift{"pbKbShift"};
    const QStringList language{"pbKbLanguage"};
    const QStringList both{"pbKbLanguage", "pbKbShift"};
    QTest::newRow("q") << none << "pbKbq" << 0x51 << "q"
                       << "q";
    QTest::newRow("Q") << shift << "pbKbq" << 0x51 << "Q"
                       << "Q";
    // The code belongs to the key and not to the letter: this row has the same 0x51 as "q" and
    // "Q", and only the text changes with language and case.
    QTest::newRow("й") << language << "pbKbq" << 0x51 << "й"
                       << "й";
    QTest::newRow("Ё") << both << "pbKbRussianYo" << 0x60 << "Ё"
                       << "Ё";
    // A single "&" in a button caption marks a shortcut letter, so the caption needs "&&" to show
    // one. The text that is sent must still be a single "&".
    QTest::newRow("ampersand") << shift << "pbKbAnd" << 0x3d << "&"
                               << "&&";
    QTest::newRow("space") << both << "pbKbSpace" << 0x20 << " "
                           << " ";
    // This key has a different character in each of the four states, "/", "?", "," and ".", under
    // one code.
    QTest::newRow("slash") << none << "pbKbSpashReverse" << 0x3f << "/"
                           << "/";
    QTest::newRow("question") << shift << "pbKbSpashReverse" << 0x3f << "?"
                              << "?";
    QTest::newRow("comma") << language << "pbKbSpashReverse" << 0x3f << ","
                           << ",";
    QTest::newRow("full stop") << both << "pbKbSpashReverse" << 0x3f << "."
                               << ".";
    QTest::newRow("at") << both << "pbKbAlpha" << 0x010000ef << "@"
                        << "@";
    // The code 0x3d is also that of pbKbAnd, so a receiver has to tell the two keys apart by their
    // text.
    QTest::newRow("dot sends equal") << none << "pbKbDot" << 0x3d << "."
                                     << ".";
    QTest::newRow("comma key") << none << "pbKbComa" << 0x3c << ","
                               << ",";
    QTest::newRow("б") << language << "pbKbComa" << 0x3c << "б"
                       << "б";
    // Backspace must act the same in all four states. The toggles are joined into the row name, as
    // in "backspace pbKbLanguage+pbKbShift", to keep the names distinct.
    for (const auto& state : {none, shift, language, both})
        QTest::newRow(qPrintable(QStringLiteral("backspace ") + state.join(QLatin1Char('+'))))
            << state << "pbKbBackSpace" << int(Qt::Key_Backspace) << ""
            << "<-";
}

void TestKeyboards::fullKeys()
{
    QFETCH(QStringList, toggles);
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(QString, caption);
    KioskFixture fixture;
    KeyboardWindow<KeyboardFull> window(&fixture.session);
    for (const QString& toggle : toggles)
        window.click(toggle);
    // Shift and language keys deliver nothing.
    QCOMPARE(window.presses.size(), 0);
    window.click(button);
    // The caption is compared as well as the sent text, because the two differ for the ampersand.
    QCOMPARE(window.keyboard->keyButton(button)->text(), caption);
    QCOMPARE(window.presses.size(), 1);
    QCOMPARE(window.presses.at(0).key, key);
    QCOMPARE(window.presses.at(0).text, text);
    // The case stays as chosen after a character key.
    QCOMPARE(window.keyboard->isUpperCase(), toggles.contains(QStringLiteral("pbKbShift")));
}

void TestKeyboards::fullAnnouncesBeforeDelivery()
{
    KioskFixture fixture;
    KeyboardWindow<KeyboardFull> window(&fixture.session);
    window.edit->setText(QStringLiteral("ab"));
    window.click(QStringLiteral("pbKbc"));
    QCOMPARE(window.presses.size(), 1);
    // The full keyboard works the other way round from the digital one: the signal comes while the
    // edit still holds "ab", and the "c" arrives after it.
    QCOMPARE(window.presses.at(0).focusTextAtSignal, QStringLiteral("ab"));
    QCOMPARE(window.edit->text(), QStringLiteral("abc"));
    window.click(QStringLiteral("pbKbBackSpace"));
    QCOMPARE(window.edit->text(), QStringLiteral("ab"));

    // Without a focus widget the key is still announced.
    window.edit->clearFocus();
    QVERIFY(!QApplication::focusWidget());
    window.click(QStringLiteral("pbKbd"));
    // The three are "c", backspace and "d". The last one is announced, but the edit keeps "ab".
    QCOMPARE(window.presses.size(), 3);
    QCOMPARE(window.edit->text(), QStringLiteral("ab"));
    // Called directly and not through a button's signal, the slot has no sender to take a key
    // from.
    window.keyboard->keyboardKeyPressed();  // no sender: nothing
    QCOMPARE(window.presses.size(), 3);
}

void TestKeyboards::fullLanguageSetByOwner()
{
    KeyboardFull keyboard;
    // Setting the field alone is not enough: the captions follow when updateKeys() is called.
    keyboard.russianLanguage = true;
    keyboard.updateKeys();
    QCOMPARE(keyboard.keyButton(QStringLiteral("pbKbLanguage"))->text(), QStringLiteral("рус"));
    QCOMPARE(keyboard.keyButton(QStringLiteral("pbKbShift"))->text(), QStringLiteral("регистр"));
    // The language key names the language in use, written in the current case. Shift turns "рус"
    // into "РУС", and the switch of language then keeps upper case and gives "EN" and "Q".
    keyboard.keyButton(QStringLiteral("pbKbShift"))->click();
    QCOMPARE(keyboard.keyButton(QStringLiteral("pbKbLanguage"))->text(), QStringLiteral("РУС"));
    keyboard.keyButton(QStringLiteral("pbKbLanguage"))->click();
    QCOMPARE(keyboard.keyButton(QStringLiteral("pbKbLanguage"))->text(), QStringLiteral("EN"));
    QCOMPARE(keyboard.keyButton(QStringLiteral("pbKbq"))->text(), QStringLiteral("Q"));
}

void TestKeyboards::fullRefreshRestoresKeyCodes_data()
{
    QTest::addColumn<QVariant>("changed");
    QTest::newRow("another code") << QVariant(int(Qt::Key_A));
    // A value of another type and also another number: 268435695 is 0x100000ef, while the key's
    // own code is 0x010000ef.
    QTest::newRow("a text") << QVariant(QStringLiteral("268435695"));
    // Setting a dynamic property to an invalid variant removes it, so the refresh has to create it
    // anew.
    QTest::newRow("removed") << QVariant();
}

void TestKeyboards::fullRefreshRestoresKeyCodes()
{
    QFETCH(QVariant, changed);
    KeyboardFull keyboard;
    // This first refresh puts the keyboard into its refreshed state, so the second one has to
    // repair the changed key and cannot rely on being the first.
    keyboard.updateKeys();
    QPushButton* alpha = keyboard.keyButton(QStringLiteral("pbKbAlpha"));
    alpha->setProperty("keyCode", changed);
    // A refresh gives every key its own code again, whatever was done to it meanwhile.
    keyboard.updateKeys();
    QCOMPARE(alpha->property("keyCode"), QVariant(0x010000ef));
    // A neighbour that was not touched must come out of both refreshes with its own code.
    QCOMPARE(keyboard.keyButton(QStringLiteral("pbKbMark"))->property("keyCode"), QVariant(0x010000da));
}

// Supplies main() with an application object, which widgets need. The moc file is included after
// it because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestKeyboards)
#include "tst_keyboards.moc"
