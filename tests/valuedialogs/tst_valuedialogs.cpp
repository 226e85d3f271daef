/*
 * Drives four value dialogs the way a user would: label text with macros and file references,
 * plain text, padding, and popup show conditions. A test builds a dialog from a starting value,
 * finds its widgets by object name, changes or clicks them, and then compares the dialog's result
 * code and getters with the expected values. Because of that lookup, the object names and visible
 * wording of the dialogs are part of what is tested. Most cases are table driven, with a data
 * function filling rows that the test function of the same name fetches. Fixtures and dialogs are
 * local to each test function, so the cases do not depend on each other's dialogs.
 */
#include "contexttranslator.h"
#include "inilabelvalueeditor.h"
#include "kioskfixture.h"
#include "paddingeditor.h"
#include "popupwidgetshowsettingsdialog.h"
#include "scriptedprompt.h"
#include "textediteditdialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTextCursor>
#include <QTextEdit>
#include <QtTest>

PELMARK_USE_NAMESPACE

namespace {

// Creates an empty file, or truncates an existing one; the QFile destructor closes it. The folder
// must already exist, otherwise open fails. QVERIFY2 returns from this helper and not from the
// caller, so after a failure the calling test is marked as failed but carries on.
void touch(const QString& path)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
}

// findChild searches the whole widget tree below the dialog and gives null when nothing has that
// name and type. The callers use the pointer unchecked, so renaming the widget in a dialog ends in
// a null dereference here and not in a readable test failure.
QTextEdit* textEdit(QWidget* dialog)
{
    return dialog->findChild<QTextEdit*>(QStringLiteral("textEdit"));
}

// Sends a left click to the named button. The check runs before the click, so a missing button is
// reported by its name. As the check returns from this helper alone, the caller goes on and may
// report further mismatches caused by the click that did not happen.
void click(QWidget* dialog, const char* name)
{
    auto* button = dialog->findChild<QPushButton*>(QString::fromLatin1(name));
    QVERIFY2(button, name);
    QTest::mouseClick(button, Qt::LeftButton);
}

}  // namespace

// Qt Test runs the private slots as test functions, in the order they are declared. A slot ending
// in _data is not a test itself: it runs before the slot with the same name without the suffix,
// which is then called once for each row. Renaming one of a pair without the other breaks that
// link.
class TestValueDialogs : public QObject
{
    Q_OBJECT
private slots:
    void macroList();
    void insertMacro_data();
    void insertMacro();
    void insertMacroTranslated();
    void bracketCheck_data();
    void bracketCheck();
    void fileReferences();
    void noProjectInsertsNothing();
    void flagsTravelThrough_data();
    void flagsTravelThrough();
    void textDialog_data();
    void textDialog();
    void textDialogPastesPlainCharacters();
    void paddingOpens_data();
    void paddingOpens();
    void paddingModeSwitch();
    void popupSettings_data();
    void popupSettings();
    void popupSettingsChoicesAndCancel();
};

// Fixes the content and order of the macro box as pairs of visible label and stored value. The
// first 22 entries are ordered by value, not by label, which is why "Pays in paybox" (pay.count)
// comes before "Current odd" (pay.currentodd). The three currentDate entries follow at the end,
// outside that order.
void TestValueDialogs::macroList()
{
    // The dialog receives a pointer to the session inside the fixture. Declaring the fixture first
    // means it is destroyed last, so the pointer stays valid for the dialog's whole life. The
    // other tests keep the same order.
    KioskFixture kiosk;
    IniLabelValueEditor dialog(&kiosk.session, false, false, false, QString());
    auto* macros = dialog.findChild<QComboBox*>(QStringLiteral("cbMacros"));
    const QList<QPair<QString, QString>> expected{
        {QStringLiteral("Box address"), QStringLiteral("box.address")},
        {QStringLiteral("Box description"), QStringLiteral("box.description")},
        {QStringLiteral("Box id"), QStringLiteral("box.id")},
        {QStringLiteral("Box support phone"), QStringLiteral("box.supportPhone")},
        {QStringLiteral("Dealer email"), QStringLiteral("dealer.email")},
        {QStringLiteral("Dealer id"), QStringLiteral("dealer.id")},
        {QStringLiteral("Dealer inn"), QStringLiteral("dealer.inn")},
        {QStringLiteral("Dealer name"), QStringLiteral("dealer.name")},
        {QStringLiteral("Dealer phone"), QStringLiteral("dealer.phone")},
        {QStringLiteral("Pays in paybox"), QStringLiteral("pay.count")},
        {QStringLiteral("Current odd"), QStringLiteral("pay.currentodd")},
        {QStringLiteral("Current input summ"), QStringLiteral("pay.currentsumm")},
        {QStringLiteral("Paybox commission summ"), QStringLiteral("paybox.commission")},
        {QStringLiteral("Current summ - input summ"), QStringLiteral("paybox.input-current")},
        {QStringLiteral("Paybox input summ"), QStringLiteral("paybox.inputsumm")},
        {QStringLiteral("Provider comission info"), QStringLiteral("provider.comissionInfo")},
        {QStringLiteral("Provider comission info(line breaks)"), QStringLiteral("provider.daComissionInfo")},
        {QStringLiteral("Provider pay denied intervals"), QStringLiteral("provider.deniedSumm")},
        {QStringLiteral("Provider maximum pay summ"), QStringLiteral("provider.maxPaySumm")},
        {QStringLiteral("Provider mimimum pay summ"), QStringLiteral("provider.minPaySumm")},
        {QStringLiteral("Providers current page"), QStringLiteral("providers.currentPage")},
        {QStringLiteral("Providers page count"), QStringLiteral("providers.pagesCount")},
        {QStringLiteral("Current date"), QStringLiteral("currentDate{dd MMMM yyyy}")},
        {QStringLiteral("Current time"), QStringLiteral("currentDate{hh:mm}")},
        {QStringLiteral("Current date and time"), QStringLiteral("currentDate{dd MMMM}\ncurrentDate{hh:mm}")},
    };
    // Comparing the sizes first stops the test on a missing or extra entry, so the loop below
    // never indexes past the shorter list.
    QCOMPARE(macros->count(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        QCOMPARE(macros->itemText(i), expected.at(i).first);
        QCOMPARE(macros->itemData(i).toString(), expected.at(i).second);
    }
    QCOMPARE(macros->currentIndex(), 0);
}

// An inserted macro has the form "[label: value]". The rows cover a bare cursor, a selection and a
// value with a line break. QFETCH looks columns up by name and type, so a column and its fetch
// must be changed together.
void TestValueDialogs::insertMacro_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionEnd");
    QTest::addColumn<QString>("macro");
    QTest::addColumn<QString>("expected");
    QTest::newRow("at the cursor") << QStringLiteral("ab") << 1 << 1 << QStringLiteral("Dealer name")
                                   << QStringLiteral("a[Dealer name: dealer.name]b");
    // Positions 4 to 7 enclose "two", so the macro takes the place of that word and the spaces on
    // both sides remain.
    QTest::newRow("replaces the selection")
        << QStringLiteral("one two three") << 4 << 7 << QStringLiteral("Current date")
        << QStringLiteral("one [Current date: currentDate{dd MMMM yyyy}] three");
    // One pair of brackets encloses both currentDate parts, and the line break between them has to
    // come back from text() as a newline character.
    QTest::newRow("date and time across a line break")
        << QString() << 0 << 0 << QStringLiteral("Current date and time")
        << QStringLiteral("[Current date and time: currentDate{dd MMMM}\ncurrentDate{hh:mm}]");
}

void TestValueDialogs::insertMacro()
{
    QFETCH(QString, text);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionEnd);
    QFETCH(QString, macro);
    QFETCH(QString, expected);
    KioskFixture kiosk;
    IniLabelValueEditor dialog(&kiosk.session, false, false, false, text);
    // textCursor() returns a copy, so moving it has no effect on the editor until setTextCursor()
    // hands it back. The first setPosition places the anchor and the second, with KeepAnchor,
    // stretches the selection. Equal positions, such as 1 and 1, give a cursor without a
    // selection.
    QTextCursor cursor = textEdit(&dialog)->textCursor();
    cursor.setPosition(selectionStart);
    cursor.setPosition(selectionEnd, QTextCursor::KeepAnchor);
    textEdit(&dialog)->setTextCursor(cursor);
    auto* macros = dialog.findChild<QComboBox*>(QStringLiteral("cbMacros"));
    macros->setCurrentIndex(macros->findText(macro));
    click(&dialog, "pbAddMacros");
    QCOMPARE(dialog.text(), expected);
}

// Shows that the inserted label is the translated text while the value stays untranslated. With
// this translator "Current date" is expected as "<Current date>", giving "[<Current date>:
// currentDate{dd MMMM yyyy}]".
void TestValueDialogs::insertMacroTranslated()
{
    ContextTranslator translator("IniLabelValueEditor");
    // The translator has to be in place before the dialog is constructed. It is removed right
    // afterwards so that later tests see the source texts again, and the checks below expect the
    // dialog to keep the wording it received during construction.
    QCoreApplication::installTranslator(&translator);
    KioskFixture kiosk;
    IniLabelValueEditor dialog(&kiosk.session, false, false, false, QString());
    QCoreApplication::removeTranslator(&translator);
    auto* macros = dialog.findChild<QComboBox*>(QStringLiteral("cbMacros"));
    // The entry is looked up by its stored value because the visible label is translated here and
    // a search for "Current date" as a full label would not match.
    macros->setCurrentIndex(macros->findData(QStringLiteral("currentDate{dd MMMM yyyy}")));
    QCOMPARE(macros->currentText(), QStringLiteral("<Current date>"));
    click(&dialog, "pbAddMacros");
    QCOMPARE(dialog.text(), QStringLiteral("[<Current date>: currentDate{dd MMMM yyyy}]"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("<Ini label settings>"));
}

// The check compares how many opening and closing brackets there are, not whether they nest. That
// is why "]] text [[" passes with two of each, and an empty text passes with zero of each, while
// "[a]]" fails with one against two.
void TestValueDialogs::bracketCheck_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("balanced") << QStringLiteral("[Sum: [pay.currentsumm]]") << true;
    QTest::newRow("closing before opening") << QStringLiteral("]] text [[") << true;
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("one opening") << QStringLiteral("[Dealer: dealer.name") << false;
    QTest::newRow("one closing too many") << QStringLiteral("[a]]") << false;
}

// Runs "Ok" on each text. A refused text must raise one warning, leave the dialog open with its
// text unchanged, and be accepted once the counts match.
void TestValueDialogs::bracketCheck()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    ScriptedPrompt prompt;
    // Declared after the prompt it points to, so it is destroyed before it. Both exist before the
    // dialog, so the warning ends up in prompt.requests, where the test can inspect it.
    ScriptedPrompt::Installer installer(&prompt);
    KioskFixture kiosk;
    IniLabelValueEditor dialog(&kiosk.session, false, false, false, text);
    dialog.show();
    click(&dialog, "pbOk");
    QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
    // The result code alone cannot prove a refusal, because a dialog that has just been shown also
    // reports Rejected. That it is still visible shows that "Ok" did not close it.
    QCOMPARE(dialog.isVisible(), !accepted);
    if (accepted) {
        QVERIFY(prompt.requests.isEmpty());
        return;
    }
    QCOMPARE(prompt.requests.size(), 1);
    QCOMPARE(prompt.last().kind, PromptRequest::Message);
    QCOMPARE(prompt.last().icon, QMessageBox::Warning);
    QCOMPARE(prompt.last().title, QStringLiteral("Warning"));
    QCOMPARE(prompt.last().text,
             QStringLiteral("Count of open block chars '[' not equal close block char ']' count"));
    QCOMPARE(prompt.last().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(dialog.text(), text);

    // Balanced again, the next "Ok" accepts.
    const int opening = text.count(QLatin1Char('['));
    const int closing = text.count(QLatin1Char(']'));
    textEdit(&dialog)->moveCursor(QTextCursor::End);
    textEdit(&dialog)->insertPlainText(
        QString(qAbs(opening - closing), opening > closing ? QLatin1Char(']') : QLatin1Char('[')));
    click(&dialog, "pbOk");
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Still one request: the successful second "Ok" must not warn again.
    QCOMPARE(prompt.requests.size(), 1);

    // "Cancel" rejects.
    IniLabelValueEditor other(&kiosk.session, false, false, false, text);
    other.show();
    click(&other, "pbCancel");
    QCOMPARE(other.result(), int(QDialog::Rejected));
}

// The file box lists the text and HTML files of the project's folder for other files, sorted by
// name. The files are created as b, a, c so that the expected order cannot come from creation
// order, and the PNG must be left out.
void TestValueDialogs::fileReferences()
{
    KioskFixture kiosk;
    const QString folder = kiosk.project.otherFilesDir();
    QVERIFY(QDir().mkpath(folder));
    // The file name is appended directly, so otherFilesDir() has to end with a separator. Without
    // one the files would land beside the folder under a joined name.
    touch(folder + QStringLiteral("b.html"));
    touch(folder + QStringLiteral("a.txt"));
    touch(folder + QStringLiteral("c.png"));
    IniLabelValueEditor dialog(&kiosk.session, false, false, false, QStringLiteral("x"));
    auto* files = dialog.findChild<QComboBox*>(QStringLiteral("cbFileRefs"));
    QCOMPARE(files->count(), 2);
    QCOMPARE(files->itemText(0), QStringLiteral("a.txt"));
    QCOMPARE(files->itemText(1), QStringLiteral("b.html"));
    QCOMPARE(files->currentIndex(), 0);
    files->setCurrentIndex(1);
    // Puts the cursor before the "x" so that the insertion point is known. The bare file name goes
    // in there without brackets, giving "b.htmlx".
    textEdit(&dialog)->moveCursor(QTextCursor::Start);
    click(&dialog, "pbInsertFile");
    QCOMPARE(dialog.text(), QStringLiteral("b.htmlx"));
}

// Without a project the file box is empty and the insert button must leave the text alone. A null
// session is accepted as well, and the macro box is still filled because its 25 entries do not
// depend on a session.
void TestValueDialogs::noProjectInsertsNothing()
{
    SessionManager session;
    IniLabelValueEditor dialog(&session, false, false, false, QStringLiteral("keep me"));
    auto* files = dialog.findChild<QComboBox*>(QStringLiteral("cbFileRefs"));
    QCOMPARE(files->count(), 0);
    // Selecting the text makes the check stricter. Inserting even an empty string would replace
    // the selection and delete "keep me", so the button must not touch the editor when no file is
    // chosen.
    textEdit(&dialog)->selectAll();
    click(&dialog, "pbInsertFile");
    QCOMPARE(dialog.text(), QStringLiteral("keep me"));

    IniLabelValueEditor withoutSession(nullptr, false, false, false, QString());
    QCOMPARE(withoutSession.findChild<QComboBox*>(QStringLiteral("cbFileRefs"))->count(), 0);
    QCOMPARE(withoutSession.findChild<QComboBox*>(QStringLiteral("cbMacros"))->count(), 25);
}

void TestValueDialogs::flagsTravelThrough_data()
{
    QTest::addColumn<bool>("inputSumm");
    QTest::addColumn<bool>("payboxCount");
    QTest::addColumn<bool>("minSumm");
    QTest::newRow("none") << false << false << false;
    QTest::newRow("first") << true << false << false;
    QTest::newRow("second and third") << false << true << true;
    QTest::newRow("all") << true << true << true;
}

// The three hide flags go in through the constructor and must come back unchanged after "Ok",
// although the dialog offers the user no visible control for them.
void TestValueDialogs::flagsTravelThrough()
{
    QFETCH(bool, inputSumm);
    QFETCH(bool, payboxCount);
    QFETCH(bool, minSumm);
    KioskFixture kiosk;
    IniLabelValueEditor dialog(&kiosk.session, inputSumm, payboxCount, minSumm, QStringLiteral("t"));
    // Needed before the isHidden() checks: a widget that has not been shown yet also counts as
    // hidden. After show(), a hidden child is one the dialog has hidden on purpose.
    dialog.show();
    for (const char* name : {"cbHideZeroInputSumm", "cbHideIfPayboxZero", "cbHideIfMinimumSummIsNull"})
        QVERIFY(dialog.findChild<QCheckBox*>(QString::fromLatin1(name))->isHidden());
    click(&dialog, "pbOk");
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.hideIfZeroInputSumm(), inputSumm);
    QCOMPARE(dialog.hideIfZeroPayboxCount(), payboxCount);
    QCOMPARE(dialog.hideIfNullMinSumm(), minSumm);
    QCOMPARE(dialog.text(), QStringLiteral("t"));
}

// The text is handled as source characters, so markup returns exactly as it went in. In the
// "cancel" row text() still returns the edited "xy", which means a caller must look at the result
// code before using the text.
void TestValueDialogs::textDialog_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("expected");
    QTest::newRow("markup stays source") << QStringLiteral("<p>Hello</p>") << QString()
                                         << QStringLiteral("pbOk") << QStringLiteral("<p>Hello</p>");
    QTest::newRow("typed line breaks come back") << QStringLiteral("a") << QStringLiteral("\nb\nc")
                                                 << QStringLiteral("pbOk") << QStringLiteral("a\nb\nc");
    QTest::newRow("empty") << QString() << QString() << QStringLiteral("pbOk") << QString();
    QTest::newRow("cancel") << QStringLiteral("x") << QStringLiteral("y") << QStringLiteral("pbCancel")
                            << QStringLiteral("xy");
}

void TestValueDialogs::textDialog()
{
    QFETCH(QString, text);
    QFETCH(QString, typed);
    QFETCH(QString, button);
    QFETCH(QString, expected);
    TextEditEditDialog dialog(text);
    dialog.show();
    QTextEdit* edit = textEdit(&dialog);
    // The markup is shown as characters, not as a formatted paragraph.
    QCOMPARE(edit->toPlainText(), text);
    // Typing starts at the end. With the cursor at the start, the "cancel" row would give "yx" in
    // place of "xy".
    edit->moveCursor(QTextCursor::End);
    for (const QChar c : typed) {
        // A line break is sent as the Return key, as a user would enter it, and must come back
        // from text() as a newline character.
        if (c == QLatin1Char('\n'))
            QTest::keyClick(edit, Qt::Key_Return);
        else
            QTest::keyClicks(edit, QString(c));
    }
    click(&dialog, qPrintable(button));
    QCOMPARE(dialog.result(),
             button == QLatin1String("pbOk") ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QCOMPARE(dialog.text(), expected);
}

void TestValueDialogs::textDialogPastesPlainCharacters()
{
    // The braces matter: with parentheses this line would declare a function taking a function
    // parameter, and no dialog would be created. The same applies to the brace-initialised dialogs
    // further down.
    TextEditEditDialog dialog{QString()};
    auto* mime = new QMimeData;
    mime->setHtml(QStringLiteral("<b>bold</b> <i>text</i>"));
    mime->setText(QStringLiteral("bold text"));
    // The clipboard takes ownership of the mime object, so it must not be deleted here. Running
    // the test replaces whatever the clipboard held before.
    QApplication::clipboard()->setMimeData(mime);
    textEdit(&dialog)->paste();
    QCOMPARE(dialog.text(), QStringLiteral("bold text"));
}

// A padding whose four sides are equal opens in common mode, any other in custom mode. The common
// box shows the left value in both modes, so "1;2;3;4" shows 1 there. Values outside 0 to 99 move
// to the nearest limit: 150 becomes 99 and -4 becomes 0. An empty result marks a row that is
// expected to be rejected.
void TestValueDialogs::paddingOpens_data()
{
    QTest::addColumn<QString>("padding");  // left;right;top;bottom
    QTest::addColumn<bool>("custom");
    QTest::addColumn<QList<int>>("shown");  // common, left, right, top, bottom
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("result");
    QTest::newRow("default") << QStringLiteral("3;3;3;3") << false << QList<int>{3, 3, 3, 3, 3}
                             << QStringLiteral("pbOk") << QStringLiteral("3;3;3;3");
    QTest::newRow("per side") << QStringLiteral("1;2;3;4") << true << QList<int>{1, 1, 2, 3, 4}
                              << QStringLiteral("pbOk") << QStringLiteral("1;2;3;4");
    QTest::newRow("equal sides") << QStringLiteral("7;7;7;7") << false << QList<int>{7, 7, 7, 7, 7}
                                 << QStringLiteral("pbOk") << QStringLiteral("7;7;7;7");
    QTest::newRow("clamped into 0 to 99")
        << QStringLiteral("150;-4;5;99") << true << QList<int>{99, 99, 0, 5, 99} << QStringLiteral("pbOk")
        << QStringLiteral("99;0;5;99");
    QTest::newRow("all sides clamped alike")
        << QStringLiteral("-1;-1;-1;-1") << false << QList<int>{0, 0, 0, 0, 0} << QStringLiteral("pbOk")
        << QStringLiteral("0;0;0;0");
    QTest::newRow("cancel") << QStringLiteral("1;2;3;4") << true << QList<int>{1, 1, 2, 3, 4}
                            << QStringLiteral("pbCancel") << QString();
}

void TestValueDialogs::paddingOpens()
{
    QFETCH(QString, padding);
    QFETCH(bool, custom);
    QFETCH(QList<int>, shown);
    QFETCH(QString, button);
    QFETCH(QString, result);
    PaddingEditor dialog{WidgetPadding(padding)};
    dialog.show();
    QCOMPARE(dialog.findChild<QCheckBox*>(QStringLiteral("cbCustomPadding"))->isChecked(), custom);
    const QStringList boxes{QStringLiteral("sbCommon"), QStringLiteral("sbLeft"), QStringLiteral("sbRight"),
                            QStringLiteral("sbTop"), QStringLiteral("sbBottom")};
    for (int i = 0; i < boxes.size(); ++i) {
        auto* box = dialog.findChild<QSpinBox*>(boxes.at(i));
        QCOMPARE(box->value(), shown.at(i));
        // Index 0 is the common box, the others are the four sides. The two groups are enabled in
        // opposition, so the mode decides which boxes the user can edit.
        QCOMPARE(box->isEnabled(), i == 0 ? !custom : custom);
        QCOMPARE(box->minimum(), 0);
        QCOMPARE(box->maximum(), 99);
    }
    click(&dialog, qPrintable(button));
    if (result.isEmpty()) {
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        return;
    }
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.padding().toString(), result);
}

// Switching modes only changes which boxes padding() reads. The disabled boxes keep their numbers,
// so a switch there and back loses nothing.
void TestValueDialogs::paddingModeSwitch()
{
    PaddingEditor dialog{WidgetPadding(QStringLiteral("1;2;3;4"))};
    dialog.show();
    auto* custom = dialog.findChild<QCheckBox*>(QStringLiteral("cbCustomPadding"));
    auto* common = dialog.findChild<QSpinBox*>(QStringLiteral("sbCommon"));
    auto* left = dialog.findChild<QSpinBox*>(QStringLiteral("sbLeft"));
    // The click goes near the left edge, at half the height. A check box reacts on its indicator
    // and label, not over its full width, so a click in the default centre could miss when the
    // widget is stretched.
    QTest::mouseClick(custom, Qt::LeftButton, {}, QPoint(5, custom->height() / 2));
    QVERIFY(!custom->isChecked());
    QVERIFY(common->isEnabled());
    QVERIFY(!left->isEnabled());
    // Values are not copied between the common box and the side boxes.
    QCOMPARE(common->value(), 1);
    QCOMPARE(left->value(), 1);
    // Common mode now yields 12 for all four sides, while the side boxes still hold 1, 2, 3 and 4.
    // That is why the second click below brings "1;2;3;4" back.
    common->setValue(12);
    QCOMPARE(dialog.padding().toString(), QStringLiteral("12;12;12;12"));
    QTest::mouseClick(custom, Qt::LeftButton, {}, QPoint(5, custom->height() / 2));
    QVERIFY(custom->isChecked());
    QVERIFY(!common->isEnabled());
    QVERIFY(left->isEnabled());
    QCOMPARE(dialog.padding().toString(), QStringLiteral("1;2;3;4"));
}

// Each condition is a number: -1 is "Not used", 0 stands for none or zero, 1 for present or above
// zero. The rows also cover values and view names that the dialog cannot display, which must
// survive "Ok".
void TestValueDialogs::popupSettings_data()
{
    QTest::addColumn<QList<int>>("opened");  // ifPayboxPays, ifInputSumm, ifOdd
    QTest::addColumn<QStringList>("hideOn");
    QTest::addColumn<QStringList>("shown");  // current texts of cbPayboxCount, cbInputSumm, cbOdd
    QTest::addColumn<QStringList>("checked");  // view names checked in the list
    QTest::addColumn<QStringList>("check");  // view names the user checks before "Ok"
    QTest::addColumn<QList<int>>("result");
    QTest::addColumn<QStringList>("resultHideOn");

    QTest::newRow("default") << QList<int>{-1, -1, -1} << QStringList()
                             << QStringList{QStringLiteral("Not used"), QStringLiteral("Not used"),
                                            QStringLiteral("Not used")}
                             << QStringList() << QStringList() << QList<int>{-1, -1, -1} << QStringList();
    QTest::newRow("values shown") << QList<int>{1, 0, 1} << QStringList()
                                  << QStringList{QStringLiteral("Pay exists"), QStringLiteral("Equals 0"),
                                                 QStringLiteral("More then 0")}
                                  << QStringList() << QStringList() << QList<int>{1, 0, 1} << QStringList();
    QTest::newRow("no pays") << QList<int>{0, 1, 0} << QStringList()
                             << QStringList{QStringLiteral("No pays"), QStringLiteral("More then 0"),
                                            QStringLiteral("Equals 0")}
                             << QStringList() << QStringList() << QList<int>{0, 1, 0} << QStringList();
    // 7 and 42 match no entry, so these boxes open without a selection and an empty text. The
    // original numbers must still be returned, or pressing "Ok" would silently alter the settings.
    QTest::newRow("a value not offered keeps its value")
        << QList<int>{7, -1, 42} << QStringList()
        << QStringList{QString(), QStringLiteral("Not used"), QString()} << QStringList() << QStringList()
        << QList<int>{7, -1, 42} << QStringList();
    // The returned names follow the order of the list, not the order they were given in. The newly
    // checked providersView therefore lands between paymentView and terminalInformationView.
    QTest::newRow("checked screens in list order")
        << QList<int>{-1, -1, -1}
        << QStringList{QStringLiteral("terminalInformationView"), QStringLiteral("paymentView"),
                       QStringLiteral("payPackView")}
        << QStringList{QStringLiteral("Not used"), QStringLiteral("Not used"), QStringLiteral("Not used")}
        << QStringList{QStringLiteral("payPackView"), QStringLiteral("paymentView"),
                       QStringLiteral("terminalInformationView")}
        << QStringList{QStringLiteral("providersView")} << QList<int>{-1, -1, -1}
        << QStringList{QStringLiteral("payPackView"), QStringLiteral("paymentView"),
                       QStringLiteral("providersView"), QStringLiteral("terminalInformationView")};
    // Names are matched with case, so "PayPackView" is not the listed "payPackView" and counts as
    // unknown. The checked names come first in list order, here paymentPayboxView and
    // providersView, followed by the unknown ones in their original order: customView1, then
    // PayPackView.
    QTest::newRow("names the list does not show are kept after the checked ones")
        << QList<int>{-1, -1, -1}
        << QStringList{QStringLiteral("customView1"), QStringLiteral("providersView"),
                       QStringLiteral("PayPackView")}
        << QStringList{QStringLiteral("Not used"), QStringLiteral("Not used"), QStringLiteral("Not used")}
        << QStringList{QStringLiteral("providersView")} << QStringList{QStringLiteral("paymentPayboxView")}
        << QList<int>{-1, -1, -1}
        << QStringList{QStringLiteral("paymentPayboxView"), QStringLiteral("providersView"),
                       QStringLiteral("customView1"), QStringLiteral("PayPackView")};
}

void TestValueDialogs::popupSettings()
{
    QFETCH(QList<int>, opened);
    QFETCH(QStringList, hideOn);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, checked);
    QFETCH(QStringList, check);
    QFETCH(QList<int>, result);
    QFETCH(QStringList, resultHideOn);

    PopupShowSettings settings;
    settings.setIfPayboxPays(opened.at(0));
    settings.setIfInputSumm(opened.at(1));
    settings.setIfOdd(opened.at(2));
    settings.setHideOn(hideOn);
    PopupWidgetShowSettingsDialog dialog(settings);
    dialog.show();

    const QStringList boxes{QStringLiteral("cbPayboxCount"), QStringLiteral("cbInputSumm"),
                            QStringLiteral("cbOdd")};
    for (int i = 0; i < boxes.size(); ++i) {
        auto* box = dialog.findChild<QComboBox*>(boxes.at(i));
        QCOMPARE(box->count(), 3);
        QCOMPARE(box->currentText(), shown.at(i));
        // An index below zero must go together with an empty text. This separates a box without a
        // selection from one that shows an entry with a blank label.
        QCOMPARE(box->currentIndex() < 0, shown.at(i).isEmpty());
    }
    auto* list = dialog.findChild<QListView*>(QStringLiteral("lvScreens"));
    auto* model = qobject_cast<QStandardItemModel*>(list->model());
    // The cast gives null if the view is put on another kind of model, such as a proxy, and the
    // test stops here before using it.
    QVERIFY(model);
    // A list view does not own the model set on it, so having the dialog as parent is what gets
    // the model deleted along with the dialog.
    QCOMPARE(model->parent(), &dialog);
    QStringList views;
    QStringList titles;
    QStringList checkedViews;
    for (int row = 0; row < model->rowCount(); ++row) {
        QStandardItem* item = model->item(row);
        QVERIFY(item->isCheckable());
        // The row's text is the translated title for the user. The view name that goes into the
        // settings is kept in this data role.
        const QString view = item->data(Qt::UserRole + 1).toString();
        views << view;
        titles << item->text();
        // The state is read before the row is changed below. In the reverse order, checkedViews
        // would include the boxes ticked by the test itself and no longer show how the dialog
        // opened.
        if (item->checkState() == Qt::Checked)
            checkedViews << view;
        if (check.contains(view))
            item->setCheckState(Qt::Checked);
    }
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments. The rows are ordered by view name, not by title, which is why "Information
    // screen" comes last.
    QCOMPARE(views,
             (QStringList{QStringLiteral("payPackView"), QStringLiteral("paymentPayboxView"),
                          QStringLiteral("paymentView"), QStringLiteral("providerParametersView"),
                          QStringLiteral("providersSearchView"), QStringLiteral("providersView"),
                          QStringLiteral("terminalInformationView")}));
    QCOMPARE(titles,
             (QStringList{QStringLiteral("Paybox screen"), QStringLiteral("Payment paybox screen"),
                          QStringLiteral("Payment screen"), QStringLiteral("Provider input screen"),
                          QStringLiteral("Provider search screen"), QStringLiteral("Provider select screen"),
                          QStringLiteral("Information screen")}));
    QCOMPARE(checkedViews, checked);

    click(&dialog, "pbOk");
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const PopupShowSettings back = dialog.settings();
    QCOMPARE(back.ifPayboxPays(), result.at(0));
    QCOMPARE(back.ifInputSumm(), result.at(1));
    QCOMPARE(back.ifOdd(), result.at(2));
    QCOMPARE(back.hideOn(), resultHideOn);
}

// Covers choosing new values, reading the settings while the dialog is still open, and the two
// ways of leaving without accepting.
void TestValueDialogs::popupSettingsChoicesAndCancel()
{
    PopupShowSettings settings;
    settings.setIfOdd(42);
    PopupWidgetShowSettingsDialog dialog(settings);
    dialog.show();
    auto* odd = dialog.findChild<QComboBox*>(QStringLiteral("cbOdd"));
    auto* paybox = dialog.findChild<QComboBox*>(QStringLiteral("cbPayboxCount"));
    QCOMPARE(odd->itemData(1).toInt(), 0);
    // The box opened without a selection because 42 is not offered. Once an entry is picked, its
    // value wins over the preserved one: index 2 gives 1.
    odd->setCurrentIndex(2);
    paybox->setCurrentIndex(paybox->findText(QStringLiteral("No pays")));
    // A partly checked row counts as checked.
    auto* model = qobject_cast<QStandardItemModel*>(
        dialog.findChild<QListView*>(QStringLiteral("lvScreens"))->model());
    // Row 3 is providerParametersView in the list order checked by popupSettings(), so that is the
    // name expected in hideOn() below.
    model->item(3)->setCheckState(Qt::PartiallyChecked);
    // settings() reads the widgets as they are now, without waiting for "Ok". A caller therefore
    // has to check the result code to tell a confirmed choice from a cancelled one.
    const PopupShowSettings shown = dialog.settings();
    QCOMPARE(shown.ifOdd(), 1);
    QCOMPARE(shown.ifPayboxPays(), 0);
    QCOMPARE(shown.hideOn(), QStringList{QStringLiteral("providerParametersView")});
    click(&dialog, "pbCancel");
    QCOMPARE(dialog.result(), int(QDialog::Rejected));

    PopupWidgetShowSettingsDialog closed{PopupShowSettings()};
    closed.show();
    // Closing the window without pressing a button has to count as a rejection, just like
    // "Cancel".
    closed.close();
    QCOMPARE(closed.result(), int(QDialog::Rejected));
}

// Supplies main() with the application object that widgets need. The moc include below is required
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestValueDialogs)
#include "tst_valuedialogs.moc"
