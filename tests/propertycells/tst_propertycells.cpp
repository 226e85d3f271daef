/*
 * Drives the property-editing cells and two dialog forms as a user would, with key presses, clicks
 * and focus changes, then compares what the widgets show and what they report or store. The simple
 * cells run from a table: a cell is built from a row, spied on, placed in a CellHost, led through
 * action strings, and its editFinish reports are unpacked by reports() and compared by
 * sameValues(). The multiselect tests send the same signal through reports(), which expects the
 * cells to carry kRow and kKey. The animation tests compare three views of the same references:
 * the combo boxes, the theme object and the file on disk. Inner controls are found by object name,
 * so those names are part of what is tested.
 */
#include "animationreferenceitemeditor.h"
#include "boolitemeditor.h"
#include "comboboxedititem.h"
#include "externaldialogitem.h"
#include "formhosts.h"
#include "intvalueitem.h"
#include "kioskfixture.h"
#include "multiselecteditor.h"
#include "multiselectitem.h"
#include "textedititem.h"
#include "widgetproperty.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpacerItem>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

PELMARK_USE_NAMESPACE

using Values = QList<WidgetPropertyValue>;
// The "expected" column holds a list of reports, each of which is itself a list of values. Test
// columns travel as meta types, so the nested list is declared here, at global scope as the macro
// requires.
Q_DECLARE_METATYPE(QList<Values>)

namespace {

// Not zero, so a cell that lost its row and reported a default 0 would be caught by reports().
constexpr int kRow = 7;
const QString kKey = QStringLiteral("prop");

// A value with empty key and title, for cells where just the payload matters.
WidgetPropertyValue plain(const QVariant& value)
{
    return WidgetPropertyValue(QString(), QString(), value);
}

// A host for a cell with a second field that takes the focus away from it.
struct CellHost
{
    // The window becomes the parent of the cell, so a cell passed to place() must be on the heap
    // and is deleted together with the host.
    QWidget window;
    QLineEdit* other = nullptr;

    void place(QWidget* cell)
    {
        auto* layout = new QVBoxLayout(&window);
        cell->setParent(&window);
        layout->addWidget(cell);
        other = new QLineEdit(&window);
        layout->addWidget(other);
        window.resize(300, 120);
        window.show();
        // A widget has focus only inside the active window; without this the waits for hasFocus()
        // after setFocus() could time out.
        QApplication::setActiveWindow(&window);
    }
};

// Makes the text of a failed comparison. The type name is included because a report can differ in
// type alone: an int 100 with no key or title prints as "(||int:100)". The four-argument arg()
// fills the places in one pass, so a percent sign inside a key or value is not taken for a place
// marker.
QString describe(const Values& values)
{
    QStringList parts;
    for (const WidgetPropertyValue& v : values)
        parts << QStringLiteral("(%1|%2|%3:%4)")
                     .arg(v.key(), v.title(), QString::fromLatin1(v.value().typeName()),
                          v.value().toString());
    return parts.join(QLatin1Char(' '));
}

// The reports of an editFinish spy, each checked for the row, the acceptance and the key.
QList<Values> reports(const QSignalSpy& spy, bool accepted = true)
{
    QList<Values> list;
    for (const QList<QVariant>& args : spy) {
        if (args.at(0).toInt() != kRow || args.at(1).toBool() != accepted
            || args.at(2).value<WidgetProperty>().key() != kKey) {
            qWarning() << "unexpected report" << args.at(0) << args.at(1)
                       << args.at(2).value<WidgetProperty>().key();
            return {};
        }
        list << args.at(3).value<Values>();
    }
    return list;
}

// Values compared with their types, so that an int 1 never passes for a text "1".
bool sameValues(const QList<Values>& a, const QList<Values>& b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (a.at(i).size() != b.at(i).size())
            return false;
        for (int j = 0; j < a.at(i).size(); ++j) {
            const WidgetPropertyValue& x = a.at(i).at(j);
            const WidgetPropertyValue& y = b.at(i).at(j);
            if (x != y || x.value().userType() != y.value().userType())
                return false;
        }
    }
    return true;
}

// A failed save marks the test as failed but returns from this helper alone; the calling test
// carries on with its next line.
void writePng(const QString& path, const QSize& size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(path, "PNG"));
}

}  // namespace

// QtTest runs the private slots in the order declared here, with initTestCase() first. A slot
// ending in _data is not a test; it fills the rows for the slot of the same name without that
// ending, which then runs once per row.
class TestPropertyCells : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void valueTypes();
    void simpleCells_data();
    void simpleCells();
    void multiselectText_data();
    void multiselectText();
    void multiselectOpenAcceptReject();
    void multiselectReopenKeepsOneList();
    void multiselectIgnoresOtherEvents();
    void externalDialogItem();
    void animationCellConstruction();
    void animationCellShowsWithoutStoring();
    void animationCellChoiceStores();
    void animationCellKeepsUnknownIds();
    void animationCellTimeEditStoresAgain();
    void animationCellWithoutSkin();
    void propertyEditorForm();
    void existsStyleForm();
};

void TestPropertyCells::initTestCase()
{
    // Must come before the tests that spy on editFinish: the spy stores the arguments by their
    // registered types, and reports() reads them back with value<>().
    WidgetProperty::registerMetaTypes();
}

void TestPropertyCells::valueTypes()
{
    WidgetProperty property(QStringLiteral("text"));
    QCOMPARE(property.key(), QStringLiteral("text"));
    property.setKey(QStringLiteral("alignment"));
    QCOMPARE(property.key(), QStringLiteral("alignment"));

    WidgetPropertyValue value(QStringLiteral("Qt::AlignLeft"), QStringLiteral("left"), true);
    WidgetPropertyValue copy = value;
    // Changing the copy must leave the source at true. The cells hand these objects around by
    // value, so shared state would let one holder alter the values of another.
    copy.setValue(false);
    QCOMPARE(value.value(), QVariant(true));
    QCOMPARE(copy.key(), QStringLiteral("Qt::AlignLeft"));
    QCOMPARE(copy.title(), QStringLiteral("left"));
    copy = value;
    QVERIFY(copy == value);

    // The types travel through the meta-type system under their plain names.
    QVERIFY(QMetaType::type("WidgetProperty") != QMetaType::UnknownType);
    // The name is spelled as in the SIGNAL() strings of this test, where the alias Values would
    // not match the signature.
    QVERIFY(QMetaType::type("QList<WidgetPropertyValue>") != QMetaType::UnknownType);
    const QVariant carried = QVariant::fromValue(Values{value, copy});
    QCOMPARE(carried.value<Values>().size(), 2);
    QCOMPARE(QVariant::fromValue(property).value<WidgetProperty>().key(), QStringLiteral("alignment"));
}

// The columns serve four kinds of cell, so some are fillers: minimum and maximum matter to "int",
// current to "combo". "shown" is the final state in the control's own terms: the text, the number,
// the combo index or the checked flag. "expected" has one inner list per editFinish signal, so an
// empty outer list means no report, while a list holding Values() means one report without values.
void TestPropertyCells::simpleCells_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Values>("values");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<WidgetPropertyValue>("current");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QVariant>("shown");
    QTest::addColumn<QList<Values>>("expected");

    const WidgetPropertyValue none;
    const Values text{plain(QStringLiteral("hello"))};
    QTest::newRow("text: shows its value, Enter reports it")
        << "text" << text << 0 << 0 << none << QStringList{QStringLiteral("enter")}
        << QVariant(QStringLiteral("hello")) << QList<Values>{text};
    // The text after "type:" is typed as it stands, including the leading space, so "hello" grows
    // to "hello world" and then "hello world!". The first report keeps the text it had at its own
    // Enter.
    QTest::newRow("text: typed text, reported again on every Enter")
        << "text" << text << 0 << 0 << none
        << QStringList{QStringLiteral("type: world"), QStringLiteral("enter"), QStringLiteral("type:!"),
                       QStringLiteral("enter")}
        << QVariant(QStringLiteral("hello world!"))
        << QList<Values>{{plain(QStringLiteral("hello world"))}, {plain(QStringLiteral("hello world!"))}};
    QTest::newRow("text: every focus loss reports, changed or not")
        << "text" << text << 0 << 0 << none
        << QStringList{QStringLiteral("focus"), QStringLiteral("blur"), QStringLiteral("focus"),
                       QStringLiteral("blur")}
        << QVariant(QStringLiteral("hello")) << QList<Values>{text, text};
    // Enter does not use up the report of the later focus loss, so a receiver must cope with the
    // same values arriving twice.
    QTest::newRow("text: Enter and then a focus loss report twice")
        << "text" << text << 0 << 0 << none
        << QStringList{QStringLiteral("focus"), QStringLiteral("enter"), QStringLiteral("blur")}
        << QVariant(QStringLiteral("hello")) << QList<Values>{text, text};
    // The int 5 comes back as the text "5": editing as text changes the type of the value, while
    // its key and title survive.
    QTest::newRow("text: key and title of the value stay")
        << "text" << Values{WidgetPropertyValue(QStringLiteral("k"), QStringLiteral("t"), 5)} << 0 << 0
        << none << QStringList{QStringLiteral("enter")} << QVariant(QStringLiteral("5"))
        << QList<Values>{
               {WidgetPropertyValue(QStringLiteral("k"), QStringLiteral("t"), QStringLiteral("5"))}};
    // Typing cannot add a value to an empty list. The text stays visible in the field, but the
    // report has no entry to carry it.
    QTest::newRow("text: empty list shows nothing and reports an empty list")
        << "text" << Values() << 0 << 0 << none
        << QStringList{QStringLiteral("type:abc"), QStringLiteral("enter")} << QVariant(QStringLiteral("abc"))
        << QList<Values>{Values()};

    // The clamped number is also what gets reported: 250 in the range 1 to 100 shows and reports
    // 100, although nobody typed anything.
    QTest::newRow("int: stored value clamped into the range")
        << "int" << Values{plain(250)} << 1 << 100 << none << QStringList{QStringLiteral("enter")}
        << QVariant(100) << QList<Values>{{plain(100)}};
    QTest::newRow("int: range wholly above the default one")
        << "int" << Values{plain(0)} << 200 << 300 << none << QStringList{QStringLiteral("blur-after-focus")}
        << QVariant(200) << QList<Values>{{plain(200)}};
    // Shows that the range has to be set before the value. A spin box starts with the range 0 to
    // 99, so setting -250 first would give 0, and the range -300 to -200 would then pull that to
    // -200 instead of -250.
    QTest::newRow("int: range wholly below zero")
        << "int" << Values{plain(-250)} << -300 << -200 << none << QStringList{QStringLiteral("enter")}
        << QVariant(-250) << QList<Values>{{plain(-250)}};
    // The stored text "7" is accepted as a number, and the report carries an int all the same.
    // Selecting first makes the typed 42 replace the 7 rather than extend it.
    QTest::newRow("int: typed value reported as an int")
        << "int" << Values{plain(QStringLiteral("7"))} << 0 << 99 << none
        << QStringList{QStringLiteral("selectall"), QStringLiteral("type:42"), QStringLiteral("enter")}
        << QVariant(42) << QList<Values>{{plain(42)}};
    // The first 9 replaces the selected 5. A second 9 would make 99, above the maximum of 50, so
    // the key is refused and 9 remains; the entry is not clamped to 50.
    QTest::newRow("int: a digit that would pass the maximum is refused")
        << "int" << Values{plain(5)} << 0 << 50 << none
        << QStringList{QStringLiteral("selectall"), QStringLiteral("type:99"), QStringLiteral("enter")}
        << QVariant(9) << QList<Values>{{plain(9)}};
    QTest::newRow("int: empty list") << "int" << Values() << 0 << 10 << none
                                     << QStringList{QStringLiteral("enter")} << QVariant(0)
                                     << QList<Values>{Values()};

    // For a combo the key is the visible label and the value is the item data; simpleCells()
    // checks both for these entries.
    const Values choices{WidgetPropertyValue(QStringLiteral("Simple text search"), QString(), 0),
                         WidgetPropertyValue(QStringLiteral("Barcode search"), QString(), 1)};
    // The current entry is found by its value alone: plain(1) has no key, yet it selects "Barcode
    // search" at index 1.
    QTest::newRow("combo: current entry by value, nothing reported by construction")
        << "combo" << choices << 0 << 0 << plain(1) << QStringList() << QVariant(1) << QList<Values>();
    QTest::newRow("combo: picking reports one entry, not the list")
        << "combo" << choices << 0 << 0 << plain(1) << QStringList{QStringLiteral("index:0")} << QVariant(0)
        << QList<Values>{{WidgetPropertyValue(QStringLiteral("Simple text search"), QString(), 0)}};
    // The value 5 matches neither choice, so the combo starts at -1 rather than at the first
    // entry. The "check" step is needed because "shown" is compared after the last action, when
    // the pick has already moved the index to 1.
    QTest::newRow("combo: no match shows no entry; a pick reports it")
        << "combo" << choices << 0 << 0 << plain(5)
        << QStringList{QStringLiteral("check:-1"), QStringLiteral("index:1")} << QVariant(1)
        << QList<Values>{{WidgetPropertyValue(QStringLiteral("Barcode search"), QString(), 1)}};
    // A match that ignored case would stop at "ABC" and give index 0; the expected index is 1.
    QTest::newRow("combo: matching is exact and case-sensitive")
        << "combo"
        << Values{WidgetPropertyValue(QStringLiteral("A"), QString(), QStringLiteral("ABC")),
                  WidgetPropertyValue(QStringLiteral("B"), QString(), QStringLiteral("abc"))}
        << 0 << 0 << plain(QStringLiteral("abc")) << QStringList() << QVariant(1) << QList<Values>();
    QTest::newRow("combo: keyboard change reports")
        << "combo" << choices << 0 << 0 << plain(0) << QStringList{QStringLiteral("key:down")} << QVariant(1)
        << QList<Values>{{WidgetPropertyValue(QStringLiteral("Barcode search"), QString(), 1)}};
    // Clearing the index still sends one report, and its list holds one default value instead of
    // being empty. A receiver has to tell this from the report of a real choice.
    QTest::newRow("combo: no current entry set by code reports an empty value")
        << "combo" << choices << 0 << 0 << plain(1) << QStringList{QStringLiteral("index:-1")} << QVariant(-1)
        << QList<Values>{{WidgetPropertyValue()}};
    QTest::newRow("combo: empty list")
        << "combo" << Values() << 0 << 0 << plain(1) << QStringList() << QVariant(-1) << QList<Values>();

    QTest::newRow("bool: true shows checked, reports nothing by itself")
        << "bool" << Values{plain(true)} << 0 << 0 << none << QStringList() << QVariant(true)
        << QList<Values>();
    // Two clicks lead from true to false and back, so the final state equals the first and it is
    // the two reports that show both changes.
    QTest::newRow("bool: each click reports the new state")
        << "bool" << Values{plain(true)} << 0 << 0 << none
        << QStringList{QStringLiteral("click"), QStringLiteral("click")} << QVariant(true)
        << QList<Values>{{plain(false)}, {plain(true)}};
    // The text "false" must be read as a boolean and start unchecked, although it is a non-empty
    // string. The space key then checks the box, and the report holds a real bool.
    QTest::newRow("bool: space key counts as a click")
        << "bool" << Values{plain(QStringLiteral("false"))} << 0 << 0 << none
        << QStringList{QStringLiteral("space")} << QVariant(true) << QList<Values>{{plain(true)}};
    // Without a value the box starts unchecked, and a click still checks it. The report is sent
    // but stays empty, as in the text and int cells.
    QTest::newRow("bool: empty list")
        << "bool" << Values() << 0 << 0 << none << QStringList{QStringLiteral("click")} << QVariant(true)
        << QList<Values>{Values()};
}

// Runs one row: build the cell, attach the spy, show the cell in a host, perform the actions, then
// compare the final state and the reports. A kind that is none of text, int or combo builds the
// bool cell.
void TestPropertyCells::simpleCells()
{
    QFETCH(QString, kind);
    QFETCH(Values, values);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(WidgetPropertyValue, current);
    QFETCH(QStringList, actions);
    QFETCH(QVariant, shown);
    QFETCH(QList<Values>, expected);

    const WidgetProperty property(kKey);
    QWidget* cell = nullptr;
    if (kind == QLatin1String("text"))
        cell = new TextEditItem(property, values, kRow);
    else if (kind == QLatin1String("int"))
        cell = new IntValueItem(property, values, kRow, minimum, maximum);
    else if (kind == QLatin1String("combo"))
        cell = new ComboboxEditItem(property, values, current, kRow);
    else
        cell = new BoolItemEditor(property, values, kRow);
    // As the table does: connected after construction.
    QSignalSpy spy(cell, SIGNAL(editFinish(int, bool, WidgetProperty, QList<WidgetPropertyValue>)));
    // A signal given as a string is looked up at run time. A spelling that does not match would
    // leave the spy silent, and the rows that expect no report would pass for the wrong reason.
    QVERIFY(spy.isValid());
    CellHost host;
    host.place(cell);

    // The lookup needs the object name as well as the type: a spin box contains a line edit of its
    // own, which a search by type alone would find and take for the text cell.
    auto* line = cell->findChild<QLineEdit*>(QStringLiteral("leTextEditItem"));
    auto* spin = cell->findChild<QSpinBox*>(QStringLiteral("sbPropertyEditor"));
    auto* combo = cell->findChild<QComboBox*>(QStringLiteral("comboBox"));
    auto* check = cell->findChild<QCheckBox*>(QStringLiteral("cbBoolItem"));
    // The cell under test has one of these controls and the other lookups give null. The check box
    // comes last without a test of its own, so the check below also catches a cell in which none
    // was found.
    QWidget* control = line ? static_cast<QWidget*>(line)
        : spin              ? static_cast<QWidget*>(spin)
        : combo             ? static_cast<QWidget*>(combo)
                            : static_cast<QWidget*>(check);
    QVERIFY(control);
    if (spin) {
        QCOMPARE(spin->minimum(), minimum);
        QCOMPARE(spin->maximum(), maximum);
    }

    for (const QString& action : actions) {
        if (action == QLatin1String("enter")) {
            QTest::keyClick(control, Qt::Key_Return);
        } else if (action == QLatin1String("focus")) {
            control->setFocus();
            // Focus can arrive through the event loop after setFocus() returns, so the wait has to
            // finish before the next action runs.
            QTRY_VERIFY(control->hasFocus());
        } else if (action == QLatin1String("blur")) {
            host.other->setFocus();
            QTRY_VERIFY(host.other->hasFocus());
        } else if (action == QLatin1String("blur-after-focus")) {
            control->setFocus();
            QTRY_VERIFY(control->hasFocus());
            host.other->setFocus();
            QTRY_VERIFY(host.other->hasFocus());
        } else if (action == QLatin1String("selectall")) {
            spin->selectAll();
        } else if (action.startsWith(QLatin1String("type:"))) {
            QTest::keyClicks(control, action.mid(5));
        } else if (action.startsWith(QLatin1String("index:"))) {
            // The index is set by code, yet the rows expect a report. The cell therefore has to
            // react to the change of index and not just to a choice made by hand.
            combo->setCurrentIndex(action.mid(6).toInt());
        } else if (action.startsWith(QLatin1String("check:"))) {
            QCOMPARE(combo->currentIndex(), action.mid(6).toInt());
        } else if (action == QLatin1String("key:down")) {
            QTest::keyClick(combo, Qt::Key_Down);
        } else if (action == QLatin1String("click")) {
            // The layout can stretch a check box far beyond its indicator and label, and clicks
            // outside those do nothing. A point 5 pixels from the left edge at half height hits
            // the indicator.
            QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(5, check->height() / 2));
        } else if (action == QLatin1String("space")) {
            QTest::keyClick(check, Qt::Key_Space);
        } else {
            // A misspelled action fails the row instead of being skipped without notice.
            QFAIL(qPrintable(action));
        }
    }

    // The final state is compared before the reports, so when both are wrong the failure names the
    // control's state.
    if (line)
        QCOMPARE(QVariant(line->text()), shown);
    else if (spin)
        QCOMPARE(QVariant(spin->value()), shown);
    else if (combo)
        QCOMPARE(QVariant(combo->currentIndex()), shown);
    else
        QCOMPARE(QVariant(check->isChecked()), shown);

    const QList<Values> got = reports(spy);
    // The message lists the reports that arrived, separated by slashes, because QVERIFY2 on a bool
    // could not show them by itself.
    QVERIFY2(sameValues(got, expected), qPrintable([&] {
                 QStringList all;
                 for (const Values& v : got)
                     all << describe(v);
                 return all.join(QStringLiteral(" / "));
             }()));
    if (combo) {
        // The choices stay as given.
        QCOMPARE(combo->count(), values.size());
        for (int i = 0; i < values.size(); ++i) {
            QCOMPARE(combo->itemText(i), values.at(i).key());
            QCOMPARE(combo->itemData(i), values.at(i).value());
        }
    }
}

void TestPropertyCells::multiselectText_data()
{
    QTest::addColumn<Values>("values");
    QTest::addColumn<QString>("text");
    // Builds one on/off choice; the bool payload decides whether its title appears in the text.
    const auto flag = [](const char* key, const char* title, bool on) {
        return WidgetPropertyValue(QString::fromLatin1(key), QString::fromLatin1(title), on);
    };
    QTest::newRow("nothing set") << Values{flag("Qt::AlignLeft", "left", false),
                                           flag("Qt::AlignTop", "top", false)}
                                 << QStringLiteral("[]");
    // The text is made of titles, not keys, joined by a comma without a space. "right" is off and
    // leaves no gap: left and vertical center give "[left,vertical center]".
    QTest::newRow("two set, in list order")
        << Values{flag("Qt::AlignLeft", "left", true), flag("Qt::AlignRight", "right", false),
                  flag("Qt::AlignVCenter", "vertical center", true)}
        << QStringLiteral("[left,vertical center]");
    QTest::newRow("empty list") << Values() << QStringLiteral("[]");
}

void TestPropertyCells::multiselectText()
{
    QFETCH(Values, values);
    QFETCH(QString, text);
    MultiselectItem cell(WidgetProperty(QStringLiteral("alignment")), values, kRow);
    auto* line = cell.findChild<QLineEdit*>(QStringLiteral("lePropertyValue"));
    QCOMPARE(line->text(), text);
    // The text is a summary of the ticks. Typing is ruled out so that it cannot drift from the
    // values behind it.
    QVERIFY(line->isReadOnly());
}

namespace {

// The starting point of the multiselect tests: "left" set, "right" and "top" not. A new list is
// built per call, so a test may change its own and still compare with the original.
Values alignmentValues()
{
    return {WidgetPropertyValue(QStringLiteral("Qt::AlignLeft"), QStringLiteral("left"), true),
            WidgetPropertyValue(QStringLiteral("Qt::AlignRight"), QStringLiteral("right"), false),
            WidgetPropertyValue(QStringLiteral("Qt::AlignTop"), QStringLiteral("top"), false)};
}

// Has to be called again after each opening, since a new opening replaces the editor and its
// model. The result is null if the view holds another kind of model.
QStandardItemModel* listModel(MultiselectEditor* editor)
{
    return qobject_cast<QStandardItemModel*>(
        editor->findChild<QTableView*>(QStringLiteral("tvMultiSelect"))->model());
}

}  // namespace

void TestPropertyCells::multiselectOpenAcceptReject()
{
    MultiselectItem cell(WidgetProperty(kKey), alignmentValues(), kRow);
    // The width of 180 returns in the geometry check below, where the opened editor takes the
    // cell's width and the height announced by editStart.
    cell.resize(180, 30);
    cell.show();
    QSignalSpy starts(&cell, &MultiselectItem::editStart);
    QSignalSpy finishes(&cell, SIGNAL(editFinish(int, bool, WidgetProperty, QList<WidgetPropertyValue>)));
    auto* line = cell.findChild<QLineEdit*>(QStringLiteral("lePropertyValue"));
    auto* button = cell.findChild<QToolButton*>(QStringLiteral("tbPropertyEdit"));

    // Open, tick "top", reject: the values from before the opening come back.
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(starts.count(), 1);
    QCOMPARE(starts.at(0).at(0).toInt(), kRow);
    // The second argument is the height the open list asks for, so the receiver can make room in
    // row kRow.
    QCOMPARE(starts.at(0).at(1).toInt(), 250);
    auto* editor = cell.findChild<MultiselectEditor*>();
    QVERIFY(editor && editor->isVisible());
    QCOMPARE(editor->geometry(), QRect(0, 0, 180, 250));
    QVERIFY(line->isHidden() && button->isHidden());
    QStandardItemModel* model = listModel(editor);
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(model->item(0)->text(), QStringLiteral("left"));
    QCOMPARE(model->item(0)->checkState(), Qt::Checked);
    QVERIFY(model->item(2)->isCheckable());
    // Makes the list differ from the stored values, so that the reject has a change to discard;
    // otherwise keeping and dropping the ticks would look the same.
    model->item(2)->setCheckState(Qt::Checked);
    // A press is enough, with no release: the labels act on the button going down.
    QTest::mousePress(editor->findChild<QLabel*>(QStringLiteral("lbReject")), Qt::LeftButton);
    QCOMPARE(finishes.count(), 1);
    // A reject is reported too, with accepted false and the untouched values. A receiver has to
    // look at the flag, not at whether a signal came.
    QCOMPARE(reports(finishes, false), QList<Values>{alignmentValues()});
    QCOMPARE(line->text(), QStringLiteral("[left]"));
    QVERIFY(!line->isHidden() && !button->isHidden());
    // After closing, the editor is hidden but still exists, so the pointer can be used here. The
    // next opening destroys it.
    QVERIFY(editor->isHidden());

    // Accept without a change still reports, accepted.
    finishes.clear();
    QTest::mouseClick(button, Qt::LeftButton);
    // The earlier pointer is stale after a new opening, so the editor is looked up again.
    editor = cell.findChild<MultiselectEditor*>();
    QTest::mousePress(editor->findChild<QLabel*>(QStringLiteral("lbAccept")), Qt::LeftButton);
    QCOMPARE(reports(finishes, true), QList<Values>{alignmentValues()});

    // Accept with ticks: a partly checked row counts as unticked.
    finishes.clear();
    QTest::mouseClick(button, Qt::LeftButton);
    editor = cell.findChild<MultiselectEditor*>();
    model = listModel(editor);
    model->item(0)->setCheckState(Qt::Unchecked);
    model->item(1)->setCheckState(Qt::Checked);
    model->item(2)->setCheckState(Qt::PartiallyChecked);
    QTest::mousePress(editor->findChild<QLabel*>(QStringLiteral("lbAccept")), Qt::LeftButton);
    // Expected from the ticks: left off, right on, and top off because partly checked counts as
    // off.
    Values ticked = alignmentValues();
    ticked[0].setValue(false);
    ticked[1].setValue(true);
    // Compared together with the types, so that a check state stored as a number would not pass
    // for a bool.
    QVERIFY(sameValues(reports(finishes, true), QList<Values>{ticked}));
    QCOMPARE(line->text(), QStringLiteral("[right]"));

    // The next opening shows the accepted ticks.
    QTest::mouseClick(button, Qt::LeftButton);
    model = listModel(cell.findChild<MultiselectEditor*>());
    QCOMPARE(model->item(0)->checkState(), Qt::Unchecked);
    QCOMPARE(model->item(1)->checkState(), Qt::Checked);
    // One start per opening: the reject, the unchanged accept, the accept with ticks and this last
    // one.
    QCOMPARE(starts.count(), 4);
}

void TestPropertyCells::multiselectReopenKeepsOneList()
{
    MultiselectItem cell(WidgetProperty(kKey), alignmentValues(), kRow);
    cell.show();
    auto* button = cell.findChild<QToolButton*>(QStringLiteral("tbPropertyEdit"));
    QTest::mouseClick(button, Qt::LeftButton);
    // A QPointer turns null when its object is destroyed, which lets the test see that the second
    // opening removed the first editor and did not merely hide it.
    QPointer<MultiselectEditor> first = cell.findChild<MultiselectEditor*>();
    QTest::mousePress(first->findChild<QLabel*>(QStringLiteral("lbAccept")), Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(first.isNull());
    QCOMPARE(cell.findChildren<MultiselectEditor*>().size(), 1);
}

void TestPropertyCells::multiselectIgnoresOtherEvents()
{
    MultiselectItem cell(WidgetProperty(kKey), alignmentValues(), kRow);
    cell.show();
    QSignalSpy finishes(&cell, SIGNAL(editFinish(int, bool, WidgetProperty, QList<WidgetPropertyValue>)));
    QTest::mouseClick(cell.findChild<QToolButton*>(QStringLiteral("tbPropertyEdit")), Qt::LeftButton);
    auto* editor = cell.findChild<MultiselectEditor*>();
    auto* accept = editor->findChild<QLabel*>(QStringLiteral("lbAccept"));
    // Moving, releasing, entering and double-clicking must neither close the list nor report. The
    // enter event is sent straight to the label, so the result does not depend on where the real
    // pointer is.
    QTest::mouseMove(accept);
    QTest::mouseRelease(accept, Qt::LeftButton);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(accept, &enter);
    QTest::mouseDClick(editor->findChild<QLabel*>(QStringLiteral("lbReject")), Qt::LeftButton);
    QCOMPARE(finishes.count(), 0);
    QVERIFY(editor->isVisible());
    // The icons are our own resources.
    QVERIFY(!accept->pixmap(Qt::ReturnByValue).isNull());
    QVERIFY(!editor->findChild<QLabel*>(QStringLiteral("lbReject"))->pixmap(Qt::ReturnByValue).isNull());
}

void TestPropertyCells::externalDialogItem()
{
    // Holds the picture written below and deletes itself with its content at the end of the test.
    QTemporaryDir dir;
    ExternalDialogItem cell(QStringLiteral("padding"));
    cell.show();
    auto* line = cell.findChild<QLineEdit*>(QStringLiteral("lineEdit"));
    auto* image = cell.findChild<QLabel*>(QStringLiteral("lbImage"));
    auto* select = cell.findChild<QToolButton*>(QStringLiteral("toolButton"));
    auto* reset = cell.findChild<QToolButton*>(QStringLiteral("tbReset"));
    QVERIFY(line->isVisible() && line->isReadOnly() && line->text().isEmpty());
    QVERIFY(image->isHidden());
    QVERIFY(!cell.value().isValid());
    QVERIFY(!select->icon().isNull());
    QVERIFY(!reset->icon().isNull());

    // Text and value are set apart from each other: the text is what the user sees, and the value,
    // invalid until now, is carried along unseen.
    cell.setText(QStringLiteral("3;3;3;3"));
    cell.setValue(42);
    QSignalSpy dialogs(&cell, &ExternalDialogItem::needDialog);
    QSignalSpy resets(&cell, &ExternalDialogItem::needReset);
    QTest::mouseClick(select, Qt::LeftButton);
    QTest::mouseClick(reset, Qt::LeftButton);
    QCOMPARE(dialogs.count(), 1);
    QCOMPARE(dialogs.at(0).at(0).toString(), QStringLiteral("padding"));
    QCOMPARE(resets.count(), 1);
    QCOMPARE(resets.at(0).at(0).toString(), QStringLiteral("padding"));
    // Both buttons just send a request with the cell's name. Even a reset leaves text and value
    // alone, so the receiver has to change them.
    QCOMPARE(cell.text(), QStringLiteral("3;3;3;3"));
    QCOMPARE(cell.value(), QVariant(42));

    const QString png = dir.filePath(QStringLiteral("wide.png"));
    writePng(png, QSize(200, 100));
    cell.setImageMode();
    cell.setImage(png);
    QVERIFY(line->isHidden());
    QVERIFY(image->isVisible());
    // The picture is scaled to a width of 128 with its proportions kept: 100 * 128 / 200 gives the
    // height of 64.
    QCOMPARE(image->pixmap(Qt::ReturnByValue).size(), QSize(128, 64));
    cell.setImage(dir.filePath(QStringLiteral("missing.png")));
    // A file that cannot be loaded clears the label, so the previous picture is not left standing
    // for the new path.
    QVERIFY(image->pixmap(Qt::ReturnByValue).isNull());
}

namespace {

// A session with a loaded skin and a named widget as the target of the references. stored() asks
// the live theme and inFile() reads the disk, so a test can tell a change in memory from one that
// was saved.
struct AnimationFixture
{
    KioskFixture kiosk;
    TerminalTheme* theme = nullptr;
    QWidget target;

    AnimationFixture()
    {
        theme = kiosk.loadSkin({});
        target.setObjectName(QStringLiteral("btnNext"));
    }
    QString referencesFile() const { return theme->path() + QStringLiteral("animationReferences"); }
    QList<QPair<int, int>> stored() const
    {
        QList<QPair<int, int>> list;
        // Each pair is the animation id followed by the event type. The tests below link types 1
        // to 3 to the boxes for show, hide and click.
        for (const AnimationRef& ref :
             theme->animationReferences().widgetAnimations(const_cast<QWidget*>(&target)))
            list << qMakePair(ref.animationId(), ref.animationType());
        return list;
    }
    // What the file holds for the target, read back by a fresh references object.
    QList<QPair<int, int>> inFile() const
    {
        AnimationReferences fresh;
        fresh.load(referencesFile());
        QList<QPair<int, int>> list;
        // In the file a widget is known by its object name and class name, so the target set up
        // above is found as "btnNext/QWidget".
        for (const AnimationRef& ref : fresh.widgetAnimations(QStringLiteral("btnNext/QWidget")))
            list << qMakePair(ref.animationId(), ref.animationType());
        return list;
    }
    void store(const QList<AnimationRef>& refs)
    {
        // Sets references without going through the editor. Tests that ask whether the editor
        // writes the file remove it after this call.
        theme->animationReferences().setWidgetAnimations(&target, refs);
    }
};

QComboBox* box(QWidget* editor, const char* name)
{
    return editor->findChild<QComboBox*>(QString::fromLatin1(name));
}

using Pairs = QList<QPair<int, int>>;

}  // namespace

void TestPropertyCells::animationCellConstruction()
{
    AnimationFixture f;
    QVERIFY(f.theme);
    AnimationReferenceItemEditor editor;
    const QStringList titles{QStringLiteral("No selected"), QStringLiteral("From center point"),
                             QStringLiteral("From left"),   QStringLiteral("From right"),
                             QStringLiteral("From top"),    QStringLiteral("From bottom")};
    // The ids do not follow the order of the entries: "From center point" is at index 1 but has id
    // 5, and "From left" at index 2 has id 1. Code must go by the item data, and -1 is the id for
    // no animation.
    const QList<int> data{-1, 5, 1, 2, 3, 4};
    for (const char* name : {"cbOnShow", "cbOnHide", "cbOnClick", "cbOnTimer"}) {
        QComboBox* combo = box(&editor, name);
        QCOMPARE(combo->count(), 6);
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(combo->itemText(i), titles.at(i));
            QCOMPARE(combo->itemData(i).toInt(), data.at(i));
        }
        QCOMPARE(combo->currentText(), QStringLiteral("No selected"));
        // Without a widget, the box for show is enabled and the other three are disabled.
        QCOMPARE(combo->isEnabled(), qstrcmp(name, "cbOnShow") == 0);
    }
    QVERIFY(editor.findChild<QTimeEdit*>(QStringLiteral("teTimerInterval"))->isEnabled());
    QVERIFY(!QFileInfo::exists(f.referencesFile()));
    QVERIFY(f.stored().isEmpty());
}

void TestPropertyCells::animationCellShowsWithoutStoring()
{
    AnimationFixture f;
    f.store({AnimationRef(1, 1), AnimationRef(3, 2)});
    // With the file gone, its presence later on can only mean that the editor wrote it.
    QFile::remove(f.referencesFile());
    AnimationReferenceItemEditor editor;
    editor.setWidget(&f.kiosk.session, &f.target);
    QCOMPARE(box(&editor, "cbOnShow")->currentText(), QStringLiteral("From left"));
    QCOMPARE(box(&editor, "cbOnHide")->currentText(), QStringLiteral("From top"));
    QCOMPARE(box(&editor, "cbOnClick")->currentText(), QStringLiteral("No selected"));
    // Selecting a widget writes no file and keeps its references as they were.
    QVERIFY(!QFileInfo::exists(f.referencesFile()));
    // The list still has two entries: showing the widget does not fill in the events that had
    // none.
    QCOMPARE(f.stored(), (Pairs{{1, 1}, {3, 2}}));
}

void TestPropertyCells::animationCellChoiceStores()
{
    AnimationFixture f;
    AnimationReferenceItemEditor editor;
    editor.setWidget(&f.kiosk.session, &f.target);
    QVERIFY(!QFileInfo::exists(f.referencesFile()));
    QComboBox* show = box(&editor, "cbOnShow");
    show->setCurrentIndex(show->findText(QStringLiteral("From left")));
    // One choice stores four events together. "From left" gives id 1 for show, and the untouched
    // boxes give -1, so events without an animation are written out as well.
    const Pairs expected{{1, 1}, {-1, 2}, {-1, 3}, {-1, 4}};
    QCOMPARE(f.stored(), expected);
    QCOMPARE(f.inFile(), expected);

    show->setCurrentIndex(show->findText(QStringLiteral("From center point")));
    // The second choice replaces the entry for show and does not add another.
    QCOMPARE(f.inFile(), (Pairs{{5, 1}, {-1, 2}, {-1, 3}, {-1, 4}}));
}

void TestPropertyCells::animationCellKeepsUnknownIds()
{
    AnimationFixture f;
    // 42 and 77 are not among the choices, so their boxes have no current entry; 2 is, and shows
    // as "From right".
    f.store({AnimationRef(42, 1), AnimationRef(77, 2), AnimationRef(2, 3)});
    AnimationReferenceItemEditor editor;
    editor.setWidget(&f.kiosk.session, &f.target);
    QCOMPARE(box(&editor, "cbOnShow")->currentIndex(), -1);
    QCOMPARE(box(&editor, "cbOnHide")->currentIndex(), -1);
    QCOMPARE(box(&editor, "cbOnClick")->currentText(), QStringLiteral("From right"));

    // Leaving the time edit stores the four events; ids without a choice stay as stored.
    auto* time = editor.findChild<QTimeEdit*>(QStringLiteral("teTimerInterval"));
    // Sent directly because the editor is never shown here and could not lose real focus.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(time, &out);
    // Taking the ids from the boxes alone would lose 42 and 77, as an index of -1 has no data. The
    // click entry comes from its box, and the missing timer entry is added as -1.
    QCOMPARE(f.inFile(), (Pairs{{42, 1}, {77, 2}, {2, 3}, {-1, 4}}));

    // A later choice on show still keeps the unknown id of hide.
    QComboBox* show = box(&editor, "cbOnShow");
    show->setCurrentIndex(show->findText(QStringLiteral("From top")));
    // The known choice, "From top" with id 3, replaces 42 for show, while 77 for hide survives a
    // second round of storing.
    QCOMPARE(f.inFile(), (Pairs{{3, 1}, {77, 2}, {2, 3}, {-1, 4}}));
}

void TestPropertyCells::animationCellTimeEditStoresAgain()
{
    AnimationFixture f;
    // The four events are stored beforehand, so storing them again changes no pair. The sign of a
    // new store is that the removed file is back with the same content.
    f.store({AnimationRef(4, 1), AnimationRef(-1, 2), AnimationRef(-1, 3), AnimationRef(-1, 4)});
    QFile::remove(f.referencesFile());
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* editor = new AnimationReferenceItemEditor(&window);
    auto* other = new QLineEdit(&window);
    layout->addWidget(editor);
    layout->addWidget(other);
    window.show();
    QApplication::setActiveWindow(&window);
    editor->setWidget(&f.kiosk.session, &f.target);
    QVERIFY(!QFileInfo::exists(f.referencesFile()));

    auto* time = editor->findChild<QTimeEdit*>(QStringLiteral("teTimerInterval"));
    time->setFocus();
    QTRY_VERIFY(time->hasFocus());
    // Changes the time before the field is left; the four pairs do not contain it and stay equal.
    QTest::keyClick(time, Qt::Key_Up);
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());
    QCOMPARE(f.inFile(), (Pairs{{4, 1}, {-1, 2}, {-1, 3}, {-1, 4}}));
    // The time edit keeps its own events.
    QVERIFY(!time->hasFocus());
}

void TestPropertyCells::animationCellWithoutSkin()
{
    KioskFixture kiosk;  // a session without a skin
    QWidget target;
    target.setObjectName(QStringLiteral("w"));
    AnimationReferenceItemEditor editor;
    editor.setWidget(&kiosk.session, &target);
    QComboBox* show = box(&editor, "cbOnShow");
    // Index 2 is "From left". With no theme there is nowhere to store the choice, but the box
    // keeps it.
    show->setCurrentIndex(2);  // stored nowhere, and nothing fails
    QCOMPARE(show->currentIndex(), 2);

    // A null session keeps the list: the boxes show what they showed.
    editor.setWidget(nullptr, &target);
    QCOMPARE(show->currentIndex(), 2);
}

void TestPropertyCells::propertyEditorForm()
{
    PropertyEditorHost host;
    Ui::PropertyEditor& ui = host.ui;
    QCOMPARE(host.objectName(), QStringLiteral("PropertyEditor"));
    QCOMPARE(host.size(), QSize(218, 480));
    QVERIFY(host.windowTitle().isEmpty());
    QCOMPARE(ui.verticalLayout->spacing(), 0);
    QCOMPARE(ui.verticalLayout->contentsMargins(), QMargins());
    QCOMPARE(ui.tabWidget->currentIndex(), 0);
    QCOMPARE(ui.tabWidget->currentWidget(), ui.propertyEditorTab);
    QCOMPARE(ui.tabWidget->tabText(0), QStringLiteral("Property editor"));
    QCOMPARE(ui.tabWidget->tabText(1), QStringLiteral("Animations"));
    QCOMPARE(ui.tabWidget->widget(1), ui.animationTab);
    // A minimum of 1 differs from 0: zero counts as unset, and the layout would then use the much
    // larger minimum size hint. Together with the zero margins and spacing this lets the panel
    // shrink to 4 pixels at the end of the test.
    QCOMPARE(ui.tabWidget->minimumSize(), QSize(1, 1));
    QCOMPARE(ui.propertiesView->minimumSize(), QSize(1, 1));
    QCOMPARE(ui.propertiesView->selectionMode(), QAbstractItemView::NoSelection);
    QCOMPARE(ui.verticalLayout_2->spacing(), 0);
    QCOMPARE(ui.verticalLayout_2->contentsMargins(), QMargins());
    QCOMPARE(ui.verticalLayout_6->count(), 3);
    QCOMPARE(ui.verticalLayout_6->itemAt(0)->widget(), ui.lbNoThemeForAnimations);
    QCOMPARE(ui.verticalLayout_6->itemAt(1)->widget(), ui.animationItemEditor);
    // spacerItem() is null for an entry that holds a widget, so the check below also proves that
    // the third entry is the spacer.
    QSpacerItem* spacer = ui.verticalLayout_6->itemAt(2)->spacerItem();
    QVERIFY(spacer);
    QCOMPARE(spacer->sizeHint(), QSize(20, 308));
    // The spacer takes the spare height, which keeps the message and the editor at the top of the
    // page.
    QCOMPARE(spacer->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(spacer->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
    QCOMPARE(ui.lbNoThemeForAnimations->text(),
             QStringLiteral("No connected thems. Create new or connect existing theme."));
    QCOMPARE(ui.lbNoThemeForAnimations->alignment(), Qt::AlignCenter);
    QVERIFY(ui.lbNoThemeForAnimations->wordWrap());
    // Makes sure the form creates the real animation cell and not a plain widget in its place.
    QVERIFY(qobject_cast<AnimationReferenceItemEditor*>(ui.animationItemEditor));
    QCOMPARE(ui.animationItemEditor->parent(), ui.animationTab);
    QCOMPARE(ui.animationItemEditor->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(ui.animationItemEditor->sizePolicy().verticalPolicy(), QSizePolicy::MinimumExpanding);
    QCOMPARE(ui.animationItemEditor->minimumSize(), QSize(0, 30));

    // With the editor hidden the page shows the message at the top; the panel shrinks to
    // a few pixels.
    ui.animationItemEditor->hide();
    // The message sits on the second tab, and a widget on a tab that is not current never counts
    // as visible.
    ui.tabWidget->setCurrentIndex(1);
    host.show();
    QVERIFY(ui.lbNoThemeForAnimations->isVisible());
    QVERIFY(ui.lbNoThemeForAnimations->y() < ui.animationTab->height() / 2);
    host.resize(4, 4);
    // Lets the layout act on the new size before the width is read.
    QCoreApplication::processEvents();
    QVERIFY(ui.tabWidget->width() <= 4);
}

void TestPropertyCells::existsStyleForm()
{
    ExistsStyleHost host;
    Ui::ExistsStyleDialogDialog& ui = host.ui;
    QCOMPARE(host.objectName(), QStringLiteral("ExistsStyleDialogDialog"));
    QCOMPARE(host.windowTitle(), QStringLiteral("Exists styles"));
    QCOMPARE(host.size(), QSize(563, 398));
    // The behaviour behind these settings is tried out with the mouse and keyboard further down.
    QCOMPARE(ui.tableView->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(ui.tableView->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(ui.tableView->selectionBehavior(), QAbstractItemView::SelectRows);
    QVERIFY(ui.tableView->isSortingEnabled());
    QCOMPARE(ui.cbApplyToAllInForm->text(), QStringLiteral("Apply selected for all screen components"));
    QCOMPARE(ui.cbApplyToAll->text(), QStringLiteral("Apply selected for all project components"));
    QVERIFY(!ui.cbApplyToAllInForm->isChecked() && !ui.cbApplyToAll->isChecked());
    QCOMPARE(ui.horizontalLayout->count(), 2);
    QCOMPARE(ui.horizontalLayout->itemAt(0)->widget(), ui.pbCancel);
    QCOMPARE(ui.horizontalLayout->itemAt(1)->widget(), ui.pbOk);
    QCOMPARE(ui.pbCancel->text(), QStringLiteral("Cancel"));
    QCOMPARE(ui.pbOk->text(), QStringLiteral("Ok"));

    host.show();
    // The rows must be laid out on screen before visualRect() gives positions that can be clicked.
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    // "Ok" reaches the slot and does not close the dialog by itself.
    QTest::mouseClick(ui.pbOk, Qt::LeftButton);
    QCOMPARE(host.okClicks, 1);
    QVERIFY(host.isVisible());

    // Rows are selected whole, one at a time; cells are not editable.
    QTableView* view = ui.tableView;
    const QRect cell = view->visualRect(host.model.index(1, 1));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(view->selectionModel()->selectedRows().size(), 1);
    // One click in the middle column selects three cells, which is the whole row.
    QCOMPARE(view->selectionModel()->selectedIndexes().size(), 3);
    // In a view that allows several rows, a click with Ctrl would add row 2 to the selection; here
    // the count has to stay at one.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      view->visualRect(host.model.index(2, 0)).center());
    QCOMPARE(view->selectionModel()->selectedRows().size(), 1);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(host.doubleClicks.size(), 1);
    // The double click passes on the exact cell, column included, although the whole row is
    // selected.
    QCOMPARE(host.doubleClicks.first(), host.model.index(1, 1));
    // F2 and a printable key are two usual ways to start editing, as is the double click before
    // them. An open editor would be a line edit inside the viewport, so finding none shows that
    // all three were ignored.
    QTest::keyClick(view, Qt::Key_F2);
    QTest::keyClick(view, Qt::Key_A);
    QVERIFY(view->viewport()->findChildren<QLineEdit*>().isEmpty());

    // "Cancel" rejects without the "Ok" slot.
    QTest::mouseClick(ui.pbCancel, Qt::LeftButton);
    // Rejected is also the result a dialog starts with, so it is the hidden window that shows the
    // button closed it.
    QCOMPARE(host.result(), int(QDialog::Rejected));
    QVERIFY(!host.isVisible());
    QCOMPARE(host.okClicks, 1);
}

// Creates the application object and runs the slots. The class is defined in a source file, so its
// generated meta-object code has to be included after it.
QTEST_MAIN(TestPropertyCells)
#include "tst_propertycells.moc"
