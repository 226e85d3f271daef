// The plug-in's three single-value input screens on their built-in forms and on forms that
// lack widgets, in a shown viewer: masks, validators and values from typed keys, the error
// display and its clearing, the list's values, dates, the focus and the Russian keys.

#include "inputdatechooseparametercontroller.h"
#include "inputlistparametercontroller.h"
#include "inputparametercontroller.h"
#include "keyboardfull.h"
#include "listwidget.h"
#include "listwidgetitem.h"
#include "screenstestsupport.h"
#include "zelmirafixture.h"
#include "zelmiraforms.h"

#include <QTableWidget>
#include <QtTest>

using namespace ScreensTest;

namespace {

const QString kTextForm = QStringLiteral("input_parameter_form.pmf");
const QString kListForm = QStringLiteral("input_list_parameter_form.pmf");
const QString kDateForm = QStringLiteral("input_date_parameter_form.pmf");
const QString kView = QStringLiteral("testView");
const QString kLineEdit = QStringLiteral("ZelmiraPluginInputParameterLineEdit");
const QString kTextLabel = QStringLiteral("ZelmiraPluginInputParameterLabel");
const QString kTextNext = QStringLiteral("btnZelmiraPluginInputParameterNext");
const QString kTextBack = QStringLiteral("btnZelmiraPluginInputParameterPrevious");
const QString kKeyboard = QStringLiteral("fkbZelmiraPluginInputParameter");
const QString kList = QStringLiteral("zelMiraPluginInputListParameterListWidget");
const QString kListLabel = QStringLiteral("ZelmiraPluginInputListParameterLabel");
const QString kListBack = QStringLiteral("btnZelmiraPluginInputListParameterPrevious");
const QString kDay = QStringLiteral("zelMiraPluginInputDateChooseParameterDayEditor");
const QString kMonth = QStringLiteral("zelMiraPluginInputDateChooseParameterMonthEditor");
const QString kYear = QStringLiteral("zelMiraPluginInputDateChooseParameterYearEditor");
const QString kDateLabel = QStringLiteral("zelMiraPluginInputDateChooseParameterLabel");
const QString kDateNext = QStringLiteral("btnZelmiraPluginInputDateChooseParameterNext");
const QString kDateBack = QStringLiteral("btnZelmiraPluginInputDateChooseParameterPrevious");
// In a Qt input mask, 9 is a slot for a digit and the part after the semicolon is the character
// shown in an empty slot. The leading 8, the brackets and the dashes are fixed text, so ten typed
// digits 9001234567 show as 8(900)123-45-67.
const QString kPhoneMask = QStringLiteral("8(999)999-99-99;") + QChar(0x2022);
const QString kErrorLabelStyle = QStringLiteral("QLabel{color : rgb(255,0,0);}");
// The error styles are compared as whole strings, so spacing counts, including the two tabs before
// the last rgba. A change to the controllers' style text has to be repeated here.
const QString kErrorEditStyle = QStringLiteral(
    "QLineEdit{background-color: qlineargradient(spread:pad, x1:0.488409, y1:0, x2:0.477, y2:1, stop:0 "
    "rgba(255, "
    "0, 0, 255), stop:0.5 rgba(255, 242, 165, 255), stop:0.965909 \t\trgba(255, 34, 5, 255));}");

}  // namespace

// Each test builds a controller with screen(), fills it with setParameter(), drives it with typed
// keys or clicks, and then reads value(), isValid() and the widgets. The tests share no state
// beyond f, which init() makes anew for each test and each data row, so a value or an error
// display left by one cannot reach the next.
class TestInputScreens : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void freeText_data();
    void freeText();
    void freeTextNextAndBack();
    void freeTextError();
    void freeTextErrorClearedByInsert_data();
    void freeTextErrorClearedByInsert();
    void freeTextRefill_data();
    void freeTextRefill();
    void freeTextLacking_data();
    void freeTextLacking();
    void freeTextKeepsFocus();
    void freeTextRussianKeys();
    void titleIsPlainText();

    void listValues();
    void listItemWithoutData();
    void listBack();
    void listLacking();

    void validDate_data();
    void validDate();
    void dateFromEditors();
    void dateFill();
    void dateError();
    void dateEditorChosenByPress();
    void dateLacking();

private:
    // Loads the form (the built-in one, or the given text) and binds a controller to it.
    template <typename T>
    T* screen(const QString& fileName, const QByteArray& form = QByteArray());

    // Owns the viewer, the project directory and the owner object given to the controllers. Widget
    // pointers taken in a test are good until cleanup() resets it.
    std::unique_ptr<ShownViewer> f;
};

// Qt Test runs this before each data row as well as before each plain test. The screens need an
// exposed window for focus and mouse input, so a row whose window did not appear fails here and
// its body is not run.
void TestInputScreens::init()
{
    f = std::make_unique<ShownViewer>();
    QVERIFY(f->exposed);
}

// Runs after a failed check too, since a failed QCOMPARE or QVERIFY just returns from the test
// body. The tests therefore need no clean-up of their own.
void TestInputScreens::cleanup()
{
    f.reset();
}

// The steps have a fixed order: the form is loaded under kView first, because setUi() needs the
// widgets controller which that load creates. The returned controller is not deleted by the tests;
// it is handed the viewer's owner object instead.
template <typename T>
T* TestInputScreens::screen(const QString& fileName, const QByteArray& form)
{
    // An empty form means the built-in resource. Any other text is written to the project
    // directory under the same file name and loaded from there, so a changed form never touches
    // the resource.
    QString path = ZelmiraForms::resourcePath(fileName);
    if (!form.isEmpty()) {
        path = f->projectDir() + QLatin1Char('/') + fileName;
        TestFiles::writeFile(path, form);
    }
    f->viewer->loadFromFile(path, kView);
    auto* controller = new T(&f->owner);
    controller->setUi(f->viewer->widgetsController(kView));
    return controller;
}

// The value column holds what value() must give after the keys, and valid what isValid() must say.
// They are separate because a refused entry still has a value: nine digits under the ten-digit
// expression give "900123456" and false.
void TestInputScreens::freeText_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("regExp");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("validator");
    // The value is the typed digits alone. The mask's 8, brackets and dashes must be taken out
    // before the expression is applied, or ^\d{10}$ could not match.
    QTest::newRow("phone, ten digits")
        << kPhoneMask << "^\\d{10}$"
        << "9001234567" << QVariant(QStringLiteral("9001234567")) << true << true;
    QTest::newRow("phone, nine digits")
        << kPhoneMask << "^\\d{10}$"
        << "900123456" << QVariant(QStringLiteral("900123456")) << false << true;
    // With nothing typed the value is an invalid QVariant, not the fixed characters of the mask.
    // The expression demands ten digits, so the empty entry is refused.
    QTest::newRow("phone, nothing typed")
        << kPhoneMask << "^\\d{10}$" << QString() << QVariant() << false << true;
    QTest::newRow("no mask, no expression")
        << QString() << QString() << "any text" << QVariant(QStringLiteral("any text")) << true << false;
    // Without an expression nothing is refused, so even an empty entry is valid although it has no
    // value.
    QTest::newRow("no mask, nothing typed")
        << QString() << QString() << QString() << QVariant() << true << false;
    // Four digits in a nine-slot mask count as valid: a mask shapes the typing, but a part-filled
    // one does not make the entry invalid.
    QTest::newRow("mask without expression") << QStringLiteral("999999999;") + QChar(0x2022) << QString()
                                             << "0445" << QVariant(QStringLiteral("0445")) << true << false;
    QTest::newRow("expression without mask") << QString() << "^\\d{3}$"
                                             << "123" << QVariant(QStringLiteral("123")) << true << true;
    QTest::newRow("expression refuses") << QString() << "^\\d{3}$"
                                        << "12" << QVariant(QStringLiteral("12")) << false << true;
}

void TestInputScreens::freeText()
{
    QFETCH(QString, mask);
    QFETCH(QString, regExp);
    QFETCH(QString, keys);
    QFETCH(QVariant, value);
    QFETCH(bool, valid);
    QFETCH(bool, validator);
    auto* input = screen<InputParameterController>(kTextForm);
    // The arguments are title, starting value, mask and expression. The value is empty here so
    // that whatever value() gives later comes from the keys.
    input->setParameter(QStringLiteral("Input phone number"), QString(), mask, regExp);
    QCOMPARE(labelText(input->titleLabel()), QStringLiteral("Input phone number"));
    QLineEdit* edit = input->lineEdit()->lineEdit();
    QCOMPARE(edit->inputMask(), mask);
    // A validator is expected exactly in the rows with an expression. An empty expression must
    // leave the line edit with none.
    QCOMPARE(edit->validator() != nullptr, validator);
    type(input->lineEdit(), keys);
    QCOMPARE(input->value(), value);
    QCOMPARE(input->isValid(), valid);
}

// Nothing is typed, so the ten-digit expression would refuse the entry, and Next must be passed on
// all the same. Whoever listens to next() has to ask isValid() and call showError() itself.
void TestInputScreens::freeTextNextAndBack()
{
    auto* input = screen<InputParameterController>(kTextForm);
    input->setParameter(QStringLiteral("Input phone number"), QString(), kPhoneMask,
                        QStringLiteral("^\\d{10}$"));
    // The spies must exist before the clicks, as a spy counts just the signals sent after it was
    // made.
    QSignalSpy next(input, SIGNAL(next()));
    QSignalSpy back(input, SIGNAL(back()));
    // The controller never refuses a Next by itself.
    QVERIFY(click(*f->viewer, kView, kTextNext));
    QCOMPARE(next.count(), 1);
    QCOMPARE(back.count(), 0);
    QVERIFY(click(*f->viewer, kView, kTextBack));
    QCOMPARE(back.count(), 1);
}

// Follows the error display from showError() to the first key. The title gets the prefix "Input
// field " and no ending, unlike the date screen, which also adds " error".
void TestInputScreens::freeTextError()
{
    auto* input = screen<InputParameterController>(kTextForm);
    input->setParameter(QStringLiteral("Input phone number"), QString(), kPhoneMask,
                        QStringLiteral("^\\d{10}$"));
    input->showError();
    QLabel* label = input->titleLabel()->label();
    QLineEdit* edit = input->lineEdit()->lineEdit();
    QCOMPARE(label->text(), QStringLiteral("Input field Input phone number"));
    QCOMPARE(label->styleSheet(), kErrorLabelStyle);
    QCOMPARE(edit->styleSheet(), kErrorEditStyle);
    // A typed key clears the error display.
    type(input->lineEdit(), QStringLiteral("9"));
    // The title given to setParameter() comes back without its prefix, and both style sheets
    // become empty, so the widgets return to their plain look.
    QCOMPARE(label->text(), QStringLiteral("Input phone number"));
    QVERIFY(label->styleSheet().isEmpty());
    QVERIFY(edit->styleSheet().isEmpty());
}

// The two rows differ in whether the second fill changes the text of the line edit. Going from
// empty to "044525225" is a change and clears the red; going from empty to empty is none and
// leaves it.
void TestInputScreens::freeTextErrorClearedByInsert_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("cleared");
    QTest::newRow("a value") << "044525225" << true;
    QTest::newRow("an empty value") << QString() << false;
}

void TestInputScreens::freeTextErrorClearedByInsert()
{
    QFETCH(QString, value);
    QFETCH(bool, cleared);
    auto* input = screen<InputParameterController>(kTextForm);
    const QString mask = QStringLiteral("999999999;") + QChar(0x2022);
    input->setParameter(QStringLiteral("Input BIC"), QString(), mask, QString());
    // The error is raised between two fills with the same title and mask, so the value given to
    // the second fill is the one thing that can decide whether the red goes.
    input->showError();
    input->setParameter(QStringLiteral("Input BIC"), value, mask, QString());
    // The line edit and the label must lose their red together; one red and the other plain would
    // fail one of these two checks.
    QCOMPARE(input->lineEdit()->lineEdit()->styleSheet().isEmpty(), cleared);
    QCOMPARE(input->titleLabel()->label()->styleSheet().isEmpty(), cleared);
    // The fill shows the title in any case; only an edit takes the red away.
    QCOMPARE(input->titleLabel()->label()->text(), QStringLiteral("Input BIC"));
    if (!value.isEmpty())
        QCOMPARE(input->value(), QVariant(value));
}

// The rows cover the changes of mask between two fields shown on the same line edit: taken away,
// added, replaced and absent both times. The regExp column belongs to the second field.
void TestInputScreens::freeTextRefill_data()
{
    QTest::addColumn<QString>("firstMask");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("regExp");
    const QString digits = QStringLiteral("999999999;") + QChar(0x2022);
    QTest::newRow("masked, then plain") << kPhoneMask << QString() << QString();
    QTest::newRow("plain, then masked") << QString() << kPhoneMask << "^\\d{10}$";
    QTest::newRow("one mask, then another") << kPhoneMask << digits << QString();
    QTest::newRow("plain, then plain") << QString() << QString() << "^\\d+$";
}

void TestInputScreens::freeTextRefill()
{
    QFETCH(QString, firstMask);
    QFETCH(QString, mask);
    QFETCH(QString, regExp);
    auto* input = screen<InputParameterController>(kTextForm);
    // The first field has the ten-digit expression in all rows, with or without a mask. A second
    // field with an empty expression must therefore get rid of a validator that is really there.
    input->setParameter(QStringLiteral("Phone number"), QString(), firstMask, QStringLiteral("^\\d{10}$"));
    type(input->lineEdit(), QStringLiteral("9001234567"));
    // Makes sure there is an entry to forget; without it the checks below could pass on a field
    // that was never filled.
    QVERIFY(input->value().isValid());

    // The next field starts as a fresh entry: nothing of the one before, no undo back to it.
    input->setParameter(QStringLiteral("Lastname"), QString(), mask, regExp);
    QLineEdit* edit = input->lineEdit()->lineEdit();
    // A new QLineEdit with the same mask serves as the model of an empty entry. It supplies the
    // expected display text and cursor position, so the test need not spell out the empty slots of
    // each mask.
    QLineEdit fresh;
    fresh.setInputMask(mask);
    QCOMPARE(edit->inputMask(), mask);
    QCOMPARE(edit->displayText(), fresh.displayText());
    QCOMPARE(edit->cursorPosition(), fresh.cursorPosition());
    // A leftover undo step would let the user bring the previous field's text into this one, where
    // it may not even fit the mask.
    QVERIFY(!edit->isUndoAvailable());
    QCOMPARE(input->value(), QVariant());
    QCOMPARE(edit->validator() != nullptr, !regExp.isEmpty());
    // Typing after the refill shows that the cursor and mask really work: two digits give "12",
    // with nothing of 9001234567 around them.
    type(input->lineEdit(), QStringLiteral("12"));
    QCOMPARE(input->value(), QVariant(QStringLiteral("12")));
}

// Each row takes something from the built-in form, and the flags say which accessors must still
// find their widget. A lacking widget must disable its own part of the screen and leave the rest
// working.
void TestInputScreens::freeTextLacking_data()
{
    QTest::addColumn<QByteArray>("form");
    QTest::addColumn<bool>("hasEdit");
    QTest::addColumn<bool>("hasLabel");
    QTest::addColumn<bool>("hasNext");
    QTest::newRow("no line edit") << formWithout(kTextForm, {kLineEdit}) << false << true << true;
    // Here the name is still on the form but belongs to a text label. The lookup has to check the
    // class as well as the name, so lineEdit() is null as if the widget were absent.
    QTest::newRow("line edit of another class")
        << formRetyped(kTextForm, kLineEdit, QStringLiteral("TextLabel")) << false << true << true;
    QTest::newRow("no label") << formWithout(kTextForm, {kTextLabel}) << true << false << true;
    QTest::newRow("no buttons, no keyboard")
        << formWithout(kTextForm, {kTextNext, kTextBack, kKeyboard}) << true << true << false;
}

void TestInputScreens::freeTextLacking()
{
    QFETCH(QByteArray, form);
    QFETCH(bool, hasEdit);
    QFETCH(bool, hasLabel);
    QFETCH(bool, hasNext);
    auto* input = screen<InputParameterController>(kTextForm, form);
    QCOMPARE(input->lineEdit() != nullptr, hasEdit);
    QCOMPARE(input->titleLabel() != nullptr, hasLabel);
    QCOMPARE(input->nextButton() != nullptr, hasNext);
    // Fill and error display run on each form, whatever is lacking, and must get past a null line
    // edit, label or button. The value "12" matches ^\d+$, so a form with the line edit has a
    // valid entry.
    input->setParameter(QStringLiteral("Title"), QStringLiteral("12"), QString(), QStringLiteral("^\\d+$"));
    input->showError();
    // Without a line edit there is nothing to read: the entry is invalid and its value is an
    // invalid QVariant, although setParameter() was given "12".
    QCOMPARE(input->isValid(), hasEdit);
    QCOMPARE(input->value(), hasEdit ? QVariant(QStringLiteral("12")) : QVariant());
    // The red appears on an entry that isValid() has just accepted. showError() does not judge the
    // value; it shows the error whenever it is called.
    if (hasEdit)
        QCOMPARE(input->lineEdit()->lineEdit()->styleSheet(), kErrorEditStyle);
    // The two halves of the display are independent: the label gets its error text even on the
    // forms that have no line edit.
    if (hasLabel)
        QCOMPARE(labelText(input->titleLabel()), QStringLiteral("Input field Title"));
}

// The line edit must get the focus from the binding alone, and must take it back when a button
// gains it by mouse. Otherwise a press on the screen would leave the user typing into nothing.
void TestInputScreens::freeTextKeepsFocus()
{
    // A widget has the focus only while its window is active, so the test waits for that before it
    // looks at hasFocus().
    f->viewer->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f->viewer.get()));
    auto* input = screen<InputParameterController>(kTextForm);
    QLineEdit* edit = input->lineEdit()->lineEdit();
    // Polls instead of checking once, as the focus may arrive in a later pass of the event loop.
    QTRY_VERIFY(edit->hasFocus());
    // A touch on the keyboard or a button takes the focus elsewhere for a moment only.
    widget<PushButton>(*f->viewer, kView, kTextNext)->pushButton()->setFocus(Qt::MouseFocusReason);
    // Checked at once, with no waiting: the focus has to be back by the time setFocus() on the
    // button returns.
    QVERIFY(edit->hasFocus());
    // No setParameter() call has set a digit mask or an expression here, so letters go through.
    QTest::keyClicks(edit, QStringLiteral("ab"));
    QCOMPARE(edit->text(), QStringLiteral("ab"));
}

// The screen is loaded and bound for the sake of its keyboard; the controller itself is not used
// afterwards. The keyboard must already be in Russian and in lower case, with no key pressed.
void TestInputScreens::freeTextRussianKeys()
{
    auto* input = screen<InputParameterController>(kTextForm);
    Q_UNUSED(input)
    auto* keyboard = widget<KeyboardFull>(*f->viewer, kView, kKeyboard);
    QVERIFY(keyboard);
    QVERIFY(keyboard->russianLanguage);
    QVERIFY(!keyboard->isUpperCase());
    QPushButton* key = keyboard->keyButton(QStringLiteral("pbKbq"));
    QVERIFY(key);
    // On the Russian layout й sits on the Q key. Lowering the text keeps this check about the
    // language, as the case has been checked above.
    QCOMPARE(key->text().toLower(), QStringLiteral("й"));
}

// A QLabel left on automatic format would take the tags as markup and show a bold "Account".
// Titles are data, so the label must be set to plain text and show them as they are.
void TestInputScreens::titleIsPlainText()
{
    auto* input = screen<InputParameterController>(kTextForm);
    input->setParameter(QStringLiteral("<b>Account</b>"), QString(), QString(), QString());
    QCOMPARE(input->titleLabel()->label()->textFormat(), Qt::PlainText);
    QCOMPARE(labelText(input->titleLabel()), QStringLiteral("<b>Account</b>"));
}

// Walks through the three states of the choice: none, one made by a click, and one kept over a new
// fill. Labels and values are parallel lists joined by index, and the list widget carries just the
// index.
void TestInputScreens::listValues()
{
    auto* list = screen<InputListParameterController>(kListForm);
    // -1 stands for no choice. It is given before any fill, and again below after a fill without a
    // click.
    QCOMPARE(list->value(), QVariant(-1));
    // The values are of three kinds, an invalid variant, a map and a string, to show that they are
    // handed back as given and not turned into text.
    const QList<QVariant> values{QVariant(), QVariantMap{{"creditCode", "1"}}, QStringLiteral("third")};
    list->setParameter(QStringLiteral("Ivanov Ivan"),
                       {QStringLiteral("Create new template"), QStringLiteral("one"), QStringLiteral("two")},
                       values);
    QCOMPARE(labelText(list->titleLabel()), QStringLiteral("Ivanov Ivan"));
    ListWidget* widgetList = list->listWidget();
    QCOMPARE(widgetList->items().size(), 3);
    QCOMPARE(widgetList->items().at(2).value("display").toString(), QStringLiteral("two"));
    // The item's "data" is its row number, not its value. A click on row 2 brings back 2, and
    // value() then looks up values[2], which is "third".
    QCOMPARE(widgetList->items().at(2).value("data").toInt(), 2);
    QCOMPARE(list->value(), QVariant(-1));

    QSignalSpy next(list, SIGNAL(next()));
    // Each row is drawn by a widget set into column 0 of the table, so a real click has to go to
    // the label inside that widget.
    auto* third = qobject_cast<ListWidgetItem*>(widgetList->tableWidget()->cellWidget(2, 0));
    QVERIFY(third);
    QTest::mouseClick(third->textLabel()->label(), Qt::LeftButton);
    // One click both chooses the row and goes on; this screen needs no separate Next.
    QCOMPARE(next.count(), 1);
    QCOMPARE(list->value(), QVariant(QStringLiteral("third")));
    // A new fill keeps the choice.
    list->setParameter(QStringLiteral("again"),
                       {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, {1, 2, 3});
    // It is the index that is kept, not the value: 2 pointed to "third" before and points to 3 in
    // the new values.
    QCOMPARE(list->chosenIndex(), 2);
    QCOMPARE(list->value(), QVariant(3));
}

// Calls the handler with hand-made items to reach cases that a click on a filled list does not
// produce. Index 1 gives values[1], which is 20.
void TestInputScreens::listItemWithoutData()
{
    auto* list = screen<InputListParameterController>(kListForm);
    list->setParameter(QStringLiteral("t"), {QStringLiteral("a"), QStringLiteral("b")}, {10, 20});
    QSignalSpy next(list, SIGNAL(next()));
    list->processListValueItemActivation({{QStringLiteral("data"), 1}});
    QCOMPARE(list->value(), QVariant(20));
    // An item without "data" drops the earlier choice, so the value goes from 20 back to -1. It
    // still sends next(), which makes two signals so far.
    list->processListValueItemActivation({{QStringLiteral("display"), QStringLiteral("b")}});
    QCOMPARE(next.count(), 2);
    QCOMPARE(list->value(), QVariant(-1));
    // An index beyond the values gives the index itself.
    list->processListValueItemActivation({{QStringLiteral("data"), 7}});
    QCOMPARE(list->value(), QVariant(7));
}

void TestInputScreens::listBack()
{
    auto* list = screen<InputListParameterController>(kListForm);
    QSignalSpy next(list, SIGNAL(next()));
    QSignalSpy back(list, SIGNAL(back()));
    // The built-in list form has no Next button. The handler is therefore called directly, and it
    // must stay silent, since a choice is the way forward here.
    QVERIFY(!list->nextButton());
    list->pbNextClick();
    QVERIFY(click(*f->viewer, kView, kListBack));
    QCOMPARE(next.count(), 0);
    QCOMPARE(back.count(), 1);
    // No error display on the list.
    list->setParameter(QStringLiteral("title"), {}, {});
    // showError() does nothing on this screen: the title keeps its text without the prefix and no
    // red appears.
    list->showError();
    QCOMPARE(labelText(list->titleLabel()), QStringLiteral("title"));
    QVERIFY(list->titleLabel()->label()->styleSheet().isEmpty());
}

// With neither list nor label the fill must pass quietly, and no choice means -1 even though a
// value was given. Unlike the text screen, this one stays valid without its input widget.
void TestInputScreens::listLacking()
{
    auto* list = screen<InputListParameterController>(kListForm, formWithout(kListForm, {kList, kListLabel}));
    QVERIFY(!list->listWidget());
    QVERIFY(!list->titleLabel());
    list->setParameter(QStringLiteral("t"), {QStringLiteral("a")}, {1});
    QCOMPARE(list->value(), QVariant(-1));
    QVERIFY(list->isValid());
}

// The rows sit on the edges of the calendar: 29 February in a leap year and in a common one, day
// 0, a day past the month's end and month 13.
void TestInputScreens::validDate_data()
{
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("year");
    QTest::addColumn<bool>("valid");
    QTest::newRow("29.2.2024") << 29 << 2 << 2024 << true;
    QTest::newRow("29.2.2023") << 29 << 2 << 2023 << false;
    QTest::newRow("0.1.2020") << 0 << 1 << 2020 << false;
    QTest::newRow("31.2.2020") << 31 << 2 << 2020 << false;
    QTest::newRow("1.13.2020") << 1 << 13 << 2020 << false;
    QTest::newRow("5.3.2020") << 5 << 3 << 2020 << true;
}

// Each date is checked twice, by the static isValidDate() on numbers and by a controller whose
// editors got the same numbers as keys. Both must agree. QString::number() adds no zero, so day 5
// is typed as "5".
void TestInputScreens::validDate()
{
    QFETCH(int, day);
    QFETCH(int, month);
    QFETCH(int, year);
    QFETCH(bool, valid);
    QCOMPARE(InputDateChooseParameterController::isValidDate(day, month, year), valid);
    auto* date = screen<InputDateChooseParameterController>(kDateForm);
    type(date->dayEditor(), QString::number(day));
    type(date->monthEditor(), QString::number(month));
    type(date->yearEditor(), QString::number(year));
    QCOMPARE(date->isValid(), valid);
    // An invalid date still gives its (invalid) date and time.
    QCOMPARE(date->value().userType(), int(QMetaType::QDateTime));
    QCOMPARE(date->value().toDateTime().isValid(), valid);
}

void TestInputScreens::dateFromEditors()
{
    auto* date = screen<InputDateChooseParameterController>(kDateForm);
    type(date->dayEditor(), QStringLiteral("5"));
    type(date->monthEditor(), QStringLiteral("3"));
    type(date->yearEditor(), QStringLiteral("2020"));
    // The editors hold no time of day, so the value is midnight at the start of the date.
    QCOMPARE(date->value(), QVariant(QDateTime(QDate(2020, 3, 5), QTime(0, 0))));
    QSignalSpy next(date, SIGNAL(next()));
    QSignalSpy back(date, SIGNAL(back()));
    QVERIFY(click(*f->viewer, kView, kDateNext));
    QVERIFY(click(*f->viewer, kView, kDateBack));
    QCOMPARE(next.count(), 1);
    QCOMPARE(back.count(), 1);
}

void TestInputScreens::dateFill()
{
    auto* date = screen<InputDateChooseParameterController>(kDateForm);
    // The time 13:05 has no editor and is not shown. Day and month appear without a leading zero,
    // "7" and "9", the same form in which the other tests type them.
    date->setParameter(QStringLiteral("Birthday"), QDateTime(QDate(2001, 9, 7), QTime(13, 5)));
    QCOMPARE(labelText(date->titleLabel()), QStringLiteral("Birthday"));
    QCOMPARE(date->dayEditor()->lineEdit()->text(), QStringLiteral("7"));
    QCOMPARE(date->monthEditor()->lineEdit()->text(), QStringLiteral("9"));
    QCOMPARE(date->yearEditor()->lineEdit()->text(), QStringLiteral("2001"));
    // An invalid date must empty the editors left filled by the call before, not write zeros into
    // them.
    date->setParameter(QStringLiteral("Birthday"), QDateTime());
    for (LineEdit* editor : {date->dayEditor(), date->monthEditor(), date->yearEditor()})
        QVERIFY(editor->lineEdit()->text().isEmpty());
    QVERIFY(!date->isValid());
}

void TestInputScreens::dateError()
{
    auto* date = screen<InputDateChooseParameterController>(kDateForm);
    date->setParameter(QStringLiteral("Birthday"), QDateTime());
    date->showError();
    // This title has both the prefix and the ending " error".
    QCOMPARE(labelText(date->titleLabel()), QStringLiteral("Input field Birthday error"));
    QCOMPARE(date->titleLabel()->label()->styleSheet(), kErrorLabelStyle);
    for (LineEdit* editor : {date->dayEditor(), date->monthEditor(), date->yearEditor()})
        QCOMPARE(editor->lineEdit()->styleSheet(), kErrorEditStyle);
    // The three editors share one error display: a key in the year editor clears the red of day
    // and month as well and restores the title.
    type(date->yearEditor(), QStringLiteral("1"));
    QCOMPARE(labelText(date->titleLabel()), QStringLiteral("Birthday"));
    for (LineEdit* editor : {date->dayEditor(), date->monthEditor(), date->yearEditor()})
        QVERIFY(editor->lineEdit()->styleSheet().isEmpty());
    // A fill clears the display too.
    date->showError();
    // A valid date with a null time counts as midnight in QDateTime, so this is a fill with a real
    // date.
    date->setParameter(QStringLiteral("Birthday"), QDateTime(QDate(2000, 1, 1), QTime()));
    QVERIFY(date->dayEditor()->lineEdit()->styleSheet().isEmpty());
}

// The controller remembers one chosen editor, the day at first, and a mouse press moves the
// choice. That choice decides where the focus returns when a button takes it.
void TestInputScreens::dateEditorChosenByPress()
{
    f->viewer->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f->viewer.get()));
    auto* date = screen<InputDateChooseParameterController>(kDateForm);
    QCOMPARE(date->chosenEditor(), date->dayEditor());
    QTRY_VERIFY(date->dayEditor()->lineEdit()->hasFocus());
    QTest::mouseClick(date->monthEditor()->lineEdit(), Qt::LeftButton);
    QCOMPARE(date->chosenEditor(), date->monthEditor());
    QVERIFY(date->monthEditor()->lineEdit()->hasFocus());
    // The focus stays with the chosen editor when a key of the keyboard takes it.
    widget<PushButton>(*f->viewer, kView, kDateNext)->pushButton()->setFocus(Qt::MouseFocusReason);
    // The focus returns to the month, the last editor pressed, and not to the day, which was the
    // first choice.
    QVERIFY(date->monthEditor()->lineEdit()->hasFocus());
    QTest::keyClicks(date->monthEditor()->lineEdit(), QStringLiteral("12"));
    QCOMPARE(date->monthEditor()->lineEdit()->text(), QStringLiteral("12"));
    // The keys meant for the month must leave no trace in the day editor.
    QVERIFY(date->dayEditor()->lineEdit()->text().isEmpty());
}

// One missing editor makes the whole date unreadable: with day 5 and year 2020 typed there is
// still no value, not even an invalid date. The error display must skip the missing editor and
// label and still mark the rest.
void TestInputScreens::dateLacking()
{
    auto* date
        = screen<InputDateChooseParameterController>(kDateForm, formWithout(kDateForm, {kMonth, kDateLabel}));
    QVERIFY(!date->monthEditor());
    QVERIFY(date->dayEditor());
    type(date->dayEditor(), QStringLiteral("5"));
    type(date->yearEditor(), QStringLiteral("2020"));
    QCOMPARE(date->value(), QVariant());
    QVERIFY(!date->isValid());
    date->showError();
    QCOMPARE(date->yearEditor()->lineEdit()->styleSheet(), kErrorEditStyle);
}

// QTEST_MAIN supplies main() with a QApplication, which the widgets need. The moc file is included
// below because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestInputScreens)
#include "tst_inputscreens.moc"
