/*
 * Checks how a form is read from a map or a file, laid out on a grid of cells, changed, styled and
 * written back, by calling the form holders and comparing what they then report. WidgetsController
 * puts its widgets behind proxies of a graphics scene, while NativeWidgetController is itself the
 * parent widget of what it places. The test class has no members, so each slot builds its own
 * controllers, sessions and temporary folders. Slots that end in _data fill a table, and Qt Test
 * runs the slot of the plain name once per row. An expected warning is announced with
 * ignoreMessage before the call that logs it, and a warning that then fails to come fails the
 * test.
 */
#include "backgroundwidget.h"
#include "barcodehandlerwidget.h"
#include "basewidgetscontroller.h"
#include "customdigitalkeyboard.h"
#include "customfullkeyboard.h"
#include "formvalues.h"
#include "kioskfixture.h"
#include "lineedit.h"
#include "nativewidgetcontroller.h"
#include "parameterlineedit.h"
#include "pushbutton.h"
#ifndef TERMINAL_PLUGIN_BUILD
#include "providerquicksearchwidget.h"
#endif
#include "sessionmanager.h"
#include "terminaltheme.h"
#include "testfiles.h"
#include "textlabel.h"
#include "widgetplacement.h"
#include "widgetscontroller.h"

#include <QFile>
#include <QGraphicsLineItem>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>
#include <optional>

PELMARK_USE_NAMESPACE

namespace {

using TestFiles::readFile;
using TestFiles::writeFile;

// Text that is not valid JSON, or that has an array at the top, comes back as an empty map and not
// as an error. A slip in a test's JSON literal therefore behaves like loading an empty document.
QVariantMap parse(const QByteArray& json)
{
    return QJsonDocument::fromJson(json).toVariant().toMap();
}

// With no widget passed it makes a new one without a parent, which belongs to the caller until a
// controller accepts it in addWidget.
QWidget* named(const QString& name, QWidget* widget = nullptr)
{
    if (!widget)
        widget = new QWidget;
    widget->setObjectName(name);
    return widget;
}

// A form holder whose form names, in its properties, a form file that it loads into a
// child holder of the same kind: the way keyboards, popups and quick searches embed forms.
class EmbeddingController : public NativeWidgetController
{
public:
    // The counter belongs to the test and is shared by the whole chain of nested holders, so it
    // must outlive them all.
    explicit EmbeddingController(SessionManager* session, int* loads)
        : NativeWidgetController(session)
        , m_loads(loads)
    { }

    // loadFromFile ends in this override, so an embedded form is loaded by recursion:
    // loadFromFile, loadFromMap, then loadFromFile of the inner holder. The inner load runs while
    // the outer one is still on the stack, which is the situation that the guards against
    // self-embedding and deep nesting have to recognise.
    void loadFromMap(const QVariantMap& form) override
    {
        // The base class must read the form first, because properties() below returns what this
        // load stored.
        NativeWidgetController::loadFromMap(form);
        // Counts the forms that really got as far as being loaded. A file refused by loadFromFile
        // does not reach this line and leaves the count as it was.
        ++*m_loads;
        const QString embedded = properties().value(QStringLiteral("embed")).toString();
        if (embedded.isEmpty())
            return;
        // The inner holder gets the same counter, so one number covers every level of the chain.
        auto* inner = new EmbeddingController(session(), m_loads);
        // Parenting makes the outer holder delete the inner one, so a test only has to keep the
        // outermost holder alive.
        inner->setParent(this);
        // The outcome is kept in members because loadFromMap returns nothing, and the outer load
        // succeeds even when the embedded form is refused.
        innerResult = inner->loadFromFile(embedded);
        innerError = inner->errorString();
    }

    // Starts as true, so a form that embeds nothing reads as having had no refusal. The tests look
    // for it to turn false.
    bool innerResult = true;
    QString innerError;

private:
    int* m_loads;
};

// A form of cells 10.5 pixels wide and 9.75 high, on a 50 by 50 grid (525 by 487.5).
class FractionalCells : public NativeWidgetController
{
public:
    explicit FractionalCells(SessionManager* session)
        : NativeWidgetController(session)
    { }
    // A fixed fractional cell makes truncation visible whatever the widget's real size is: 50
    // columns of 10.5 give 525 pixels, a whole number.
    double columnWidth() const override { return 10.5; }
    // 50 rows of 9.75 give 487.5 pixels, so even the full height has a fraction that must be cut
    // off.
    double rowHeight() const override { return 9.75; }
};

#ifdef TERMINAL_PLUGIN_BUILD
// Turning the macro into a constant lets a test choose its expected values in an ordinary
// expression, and both branches are compiled in either build.
constexpr bool kPluginBuild = true;
#else
constexpr bool kPluginBuild = false;
#endif

// Loads a skin from a folder of the fixture with the "style" file of named styles and,
// unless styles is empty, a "styles" file (without one the skin is of the old format).
bool loadSkin(KioskFixture& fixture, TerminalTheme& theme, const QByteArray& style, const QByteArray& styles)
{
    // The folder name is fixed and nothing in it is removed, so call this once per fixture: a
    // "styles" file from an earlier call would still be there and decide the format of the next
    // skin.
    const QString folder = fixture.dir.filePath(QStringLiteral("skin"));
    if (!QDir().mkpath(folder))
        return false;
    writeFile(folder + QStringLiteral("/style"), style);
    if (!styles.isEmpty())
        writeFile(folder + QStringLiteral("/styles"), styles);
    // The theme gets the path of a "skin.qrc" in the folder, although this helper writes just the
    // two style files. The result is also false when the theme takes the skin for the other
    // format, so a test stops there instead of checking the wrong kind of skin.
    return theme.load(folder + QStringLiteral("/skin.qrc")) && theme.isOldFormat() == styles.isEmpty();
}

// A form file's entry of one widget in the first ten rows, from column x to x1.
QVariantMap placedWidget(const QString& className, const QString& name, int x, int x1, bool autoSize)
{
    // x1 and y1 are end cells and not sizes: x 10 and x1 20 make a widget ten columns wide. On the
    // 500 by 500 scenes with 50 by 50 cells used with this helper, that is 100 by 100 pixels.
    return QVariantMap{{QStringLiteral("position"),
                        QVariantMap{{QStringLiteral("x"), x},
                                    {QStringLiteral("y"), 0},
                                    {QStringLiteral("x1"), x1},
                                    {QStringLiteral("y1"), 10}}},
                       {QStringLiteral("wgt"),
                        QVariantMap{{QStringLiteral("className"), className},
                                    {QStringLiteral("objectName"), name},
                                    {QStringLiteral("autoSizeText"), autoSize}}}};
}

}  // namespace

// Qt Test finds the tests by the private slots and runs them in the order they are declared here.
// A table slot has to carry its test's name plus _data, otherwise the test runs without rows and
// its QFETCH calls find nothing.
class TestFormRuntime : public QObject
{
    Q_OBJECT

private slots:
    void formValues_data();
    void formValues();
    void pixelsNeverOverflow();

    void placementRecord();
    void cellGeometry_data();
    void cellGeometry();
    void minimumSizeAndBackground();
    void cellSizeFallbacks();
    void addWidgetRefusals_data();
    void addWidgetRefusals();
    void rescaleGrid_data();
    void rescaleGrid();
    void replacePlacement();

    void loadEmptyDocument();
    void loadBackgroundOnly();
    void loadWithoutWidgetsKey();
    void loadRecordsWithoutWidgets_data();
    void loadRecordsWithoutWidgets();
    void loadNoBackground();
    void secondLoadDeletesEarlierWidgets();
    void gridSizesAreClamped_data();
    void gridSizesAreClamped();
    void tooManyRecords();
    void saveNeverLoadedForm();
    void saveSkipsBackground();

    void loadMissingFileThenSave();
    void fileTextStopsAtNul();
    void brokenFileLoadsEmptyAndIsKept();
    void saveFailureIsReported();
    void savedFileIsNotWorldWritable();
    void selfEmbeddingFormIsRefused();
    void formsNestOnlySoDeep();
    void siblingLoadsOfOneFormAreFine();

    void lookUps();
    void namePrefixMap();
    void placementsByClass();
    void classLookUpsNeedNameAndClass();

    void gridLines();
    void highlightGridRect();
    void sceneSize();
    void stackingCounters();
    void savedZFollowsScene();
    void removeWidget();
    void maxNameIndex_data();
    void maxNameIndex();
    void widgetPlacementLookup();
    void plainWidgetsTakeNoFocus();
    void showAnimationsNeedRunningViewer();

    void nativeNamesAndFollowsSize();
    void lineEditsTakeFocus();
    void placementGeometry();
    void geometryTruncatesEachValue_data();
    void geometryTruncatesEachValue();
    void oldFormatSkinStylesByName_data();
    void oldFormatSkinStylesByName();
    void unstyledNameGetsDefaultStyle_data();
    void unstyledNameGetsDefaultStyle();
    void loadedTextTakesPlacedSheet_data();
    void loadedTextTakesPlacedSheet();
    void readFormFileOnce();
    void placementsTakeSkinStyle();
};

// Each row gives one stored value and what the three number conversions must make of it. Fractions
// go to the nearest whole number, values out of range stop at the limit of the target type, and
// what has no number in it becomes 0.
void TestFormRuntime::formValues_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("asInt");
    QTest::addColumn<qint64>("asInt64");
    QTest::addColumn<bool>("asBool");

    QTest::newRow("whole") << QVariant(qlonglong(7)) << 7 << qint64(7) << true;
    // Rounding is to the nearest whole number and not towards zero: 2.6 gives 3, 2.4 gives 2, and
    // -2.6 gives -3.
    QTest::newRow("rounded up") << QVariant(2.6) << 3 << qint64(3) << true;
    QTest::newRow("rounded down") << QVariant(2.4) << 2 << qint64(2) << true;
    QTest::newRow("negative") << QVariant(-2.6) << -3 << qint64(-3) << true;
    // 5000000000 is above the largest int, 2147483647, so toInt stops at that limit while toInt64
    // keeps the full number. An id of this size has to be read with toInt64.
    QTest::newRow("big id") << QVariant(qlonglong(5000000000)) << std::numeric_limits<int>::max()
                            << qint64(5000000000) << true;
    // 1e300 fits neither integer type. Casting such a double directly is undefined in C++, so the
    // conversion has to compare with the limits first.
    QTest::newRow("huge double") << QVariant(1e300) << std::numeric_limits<int>::max()
                                 << std::numeric_limits<qint64>::max() << true;
    QTest::newRow("tiny double") << QVariant(-1e300) << std::numeric_limits<int>::min()
                                 << std::numeric_limits<qint64>::min() << true;
    // NaN fails every ordinary comparison, so a check against the limits alone would let it
    // through. It has to be caught separately and become 0 and false.
    QTest::newRow("not a number") << QVariant(std::numeric_limits<double>::quiet_NaN()) << 0 << qint64(0)
                                  << false;
    QTest::newRow("true") << QVariant(true) << 1 << qint64(1) << true;
    QTest::newRow("false") << QVariant(false) << 0 << qint64(0) << false;
    QTest::newRow("numeric text") << QVariant(QStringLiteral("12")) << 12 << qint64(12) << true;
    // Text without a number is 0 and yet true. This matches QVariant's own rule, by which a string
    // is false when it is empty, "0" or "false".
    QTest::newRow("other text") << QVariant(QStringLiteral("abc")) << 0 << qint64(0) << true;
    // A map or a list counts as no value at all, even when it holds a single number: it gives 0
    // and false, not its element.
    QTest::newRow("map") << QVariant(QVariantMap{{QStringLiteral("a"), 1}}) << 0 << qint64(0) << false;
    QTest::newRow("list") << QVariant(QVariantList{1}) << 0 << qint64(0) << false;
    QTest::newRow("null") << QVariant() << 0 << qint64(0) << false;
}

void TestFormRuntime::formValues()
{
    QFETCH(QVariant, value);
    QFETCH(int, asInt);
    QFETCH(qint64, asInt64);
    QFETCH(bool, asBool);
    QCOMPARE(FormValues::toInt(value), asInt);
    QCOMPARE(FormValues::toInt64(value), asInt64);
    QCOMPARE(FormValues::toBool(value), asBool);
    // The map and list rows are not empty, so a converted container may be empty exactly when the
    // value has another type. The same comparison covers all rows without a column of its own.
    QVERIFY(FormValues::toMap(value).isEmpty() == (value.userType() != QMetaType::QVariantMap));
    QVERIFY(FormValues::toList(value).isEmpty() == (value.userType() != QMetaType::QVariantList));
    // Containers must not leak into text. Strings and numbers are left out here because their text
    // is not empty.
    if (value.userType() == QMetaType::QVariantMap || value.userType() == QMetaType::QVariantList)
        QVERIFY(FormValues::toString(value).isEmpty());
}

// Pixel values are cut towards zero and kept within plus or minus QWIDGETSIZE_MAX, the largest
// size that Qt allows a widget.
void TestFormRuntime::pixelsNeverOverflow()
{
    QCOMPARE(FormValues::toPixels(61.44), 61);
    // Cutting towards zero turns -0.5 into 0, where rounding down would give -1.
    QCOMPARE(FormValues::toPixels(-0.5), 0);
    QCOMPARE(FormValues::toPixels(1e12), QWIDGETSIZE_MAX);
    QCOMPARE(FormValues::toPixels(-1e12), -QWIDGETSIZE_MAX);
    // Infinity is not treated as a very large number: it gives 0 and not the cap that 1e12 gets.
    QCOMPARE(FormValues::toPixels(std::numeric_limits<double>::infinity()), 0);

    // Cells far outside any screen: the geometry stays within what a widget can hold.
    WidgetsController controller(nullptr, 50, 50, false, 1024, 768);
    QWidget* widget = new QWidget;
    // A column is 20.48 pixels wide here, so the left edge would lie near -44 billion pixels. The
    // width in cells, 10 minus the smallest int, does not fit in an int either, so it has to be
    // worked out in a wider type before it is limited.
    QVERIFY(controller.addWidget(std::numeric_limits<int>::min(), std::numeric_limits<int>::min(), 10, 10, 0,
                                 widget, false));
    QVERIFY(widget->x() >= -QWIDGETSIZE_MAX);
    QVERIFY(widget->width() <= QWIDGETSIZE_MAX);
    // Going from 50 to 1000 cells multiplies each cell number by 20, which the smallest int cannot
    // take. The rescaled cells have to stop at the limit as well, or the position would wrap
    // round.
    controller.setGridSize(1000, 1000);
    QVERIFY(widget->y() >= -QWIDGETSIZE_MAX);
}

// A placement is null while its cells are all zero. One end cell other than zero is enough to make
// it count, whether it is x1 or y1.
void TestFormRuntime::placementRecord()
{
    SessionManager session;
    WidgetPlacement empty(&session);
    QVERIFY(empty.isNull());
    QCOMPARE(empty.widget, static_cast<QWidget*>(nullptr));
    QCOMPARE(empty.session, &session);
    WidgetPlacement onlyX1(&session);
    onlyX1.x1 = 1;
    QVERIFY(!onlyX1.isNull());
    WidgetPlacement onlyY1(&session);
    onlyY1.y1 = 1;
    QVERIFY(!onlyY1.isNull());

    QWidget widget;
    WidgetPlacement full(&session, &widget, 1, 2, 3, 4, 5.5, true);
    // setPosition replaces the cells, the z value and the required flag together, and leaves the
    // widget and the session alone.
    full.setPosition(6, 7, 8, 9, 1.5, false);
    QCOMPARE(full.widget, &widget);
    QCOMPARE(full.x, 6);
    QCOMPARE(full.y1, 9);
    QCOMPARE(full.z, 1.5);
    QVERIFY(!full.required);
    QCOMPARE(full.session, &session);
}

// Each edge and size is the cell number times the cell size, cut to whole pixels on its own. For
// 1024 by 768 with 50 by 50 cells a cell is 20.48 by 15.36, so cells 3, 10, 10, 2 give 61.44,
// 153.6, 204.8 and 30.72, kept as 61, 153, 204 and 30.
void TestFormRuntime::cellGeometry_data()
{
    QTest::addColumn<QSize>("scene");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::addColumn<QRect>("cells");
    QTest::addColumn<QRect>("pixels");

    // cells: x, y, x1 - x, y1 - y.
    QTest::newRow("worked example") << QSize(1024, 768) << 50 << 50 << QRect(3, 10, 10, 2)
                                    << QRect(61, 153, 204, 30);
    QTest::newRow("whole cells") << QSize(500, 500) << 50 << 50 << QRect(0, 0, 50, 50)
                                 << QRect(0, 0, 500, 500);
    // A widget may start left of the area: column -2 of 10 pixels is at -20, and 7 columns keep
    // their full 70 pixels instead of being clipped at 0.
    QTest::newRow("left of the area")
        << QSize(100, 100) << 10 << 10 << QRect(-2, 0, 7, 1) << QRect(-20, 0, 70, 10);
    // The end may pass the last column too. Columns 5 to 15 of a 10 column grid give 100 pixels
    // from 50, so the widget reaches 50 pixels past the scene.
    QTest::newRow("beyond the grid") << QSize(100, 100) << 10 << 10 << QRect(5, 5, 10, 10)
                                     << QRect(50, 50, 100, 100);
    // 1025 / 50 is 20.5 and 769 / 50 is 15.38, so one cell at (1, 1) comes to 20 and 15 both as
    // position and as size.
    QTest::newRow("fractional scene")
        << QSize(1025, 769) << 50 << 50 << QRect(1, 1, 1, 1) << QRect(20, 15, 20, 15);
}

void TestFormRuntime::cellGeometry()
{
    QFETCH(QSize, scene);
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(QRect, cells);
    QFETCH(QRect, pixels);
    WidgetsController controller(nullptr, rows, cols, false, scene.width(), scene.height());
    QWidget* widget = new QWidget;
    // The end cell is start plus size. QRect::right() and bottom() would be one less, because for
    // historical reasons they return the last cell inside the rectangle.
    QVERIFY(controller.addWidget(cells.x(), cells.y(), cells.x() + cells.width(), cells.y() + cells.height(),
                                 0, widget, false));
    QCOMPARE(widget->geometry(), pixels);
}

// 100 pixels over 50 cells make a cell of 2 pixels, yet the widget in one cell ends up 3 by 3: a
// placed widget has a minimum size that wins over its cells.
void TestFormRuntime::minimumSizeAndBackground()
{
    WidgetsController controller(nullptr, 50, 50, false, 100, 100);
    QWidget* small = new QWidget;
    QVERIFY(controller.addWidget(0, 0, 1, 1, 0, small, false));
    QCOMPARE(small->minimumSize(), QSize(3, 3));
    QCOMPARE(small->size(), QSize(3, 3));

    auto* background = new BackgroundWidget;
    // The cells given here would make a rectangle of a few pixels at (10, 10), but a background
    // covers the whole scene whatever its cells say.
    QVERIFY(controller.addWidget(5, 5, 6, 6, -2000, background, true));
    QCOMPARE(background->geometry(), QRect(0, 0, 100, 100));
    // The stored placement keeps its cells.
    QCOMPARE(controller.placements().last().x, 5);
}

// A scene or a grid without size gives a cell of 1.0 and not zero or infinity, so later
// multiplications and divisions by the cell size stay usable.
void TestFormRuntime::cellSizeFallbacks()
{
    WidgetsController empty(nullptr, 50, 50, false, 0, 0);
    QCOMPARE(empty.columnWidth(), 1.0);
    QCOMPARE(empty.rowHeight(), 1.0);
    WidgetsController noRows(nullptr, 0, 0, false, 1024, 768);
    QCOMPARE(noRows.rowHeight(), 1.0);
    QCOMPARE(noRows.columnWidth(), 1.0);
    WidgetsController fractional(nullptr, 50, 50, false, 1024, 768);
    QCOMPARE(fractional.columnWidth(), 20.48);
    QCOMPARE(fractional.rowHeight(), 15.36);

    NativeWidgetController native(nullptr, 0, 0);
    QCOMPARE(native.columnWidth(), 1.0);
    QCOMPARE(native.rowHeight(), 1.0);
    // Nothing is compared afterwards; a form without a grid just has to get through being set to
    // an empty size.
    native.setGeometry(0, 0, 0, 0);
    NativeWidgetController sized(nullptr, 50, 50);
    // A native form takes its cell size from its own current size: 400 / 50 is 8 and 300 / 50 is
    // 6.
    sized.resize(400, 300);
    QCOMPARE(sized.columnWidth(), 8.0);
    QCOMPARE(sized.rowHeight(), 6.0);
}

// The rules in these rows: the start has to lie before the end in both directions and before the
// last grid line, while a negative start and an end past the grid are accepted.
void TestFormRuntime::addWidgetRefusals_data()
{
    QTest::addColumn<QRect>("place");  // x, y, x1, y1 as left, top, right + 1, bottom + 1 is not used
    QTest::addColumn<bool>("nullWidget");
    QTest::addColumn<bool>("accepted");

    // The two-point constructor is used because left, top, right and bottom then give back the
    // four numbers unchanged, also for the equal and inverted rows. The constructor taking four
    // ints would read the last two as width and height.
    auto place = [](int x, int y, int x1, int y1) { return QRect(QPoint(x, y), QPoint(x1, y1)); };
    QTest::newRow("inside") << place(0, 0, 1, 1) << false << true;
    // Start cells count from 0, so 50 is the first column outside a grid of 50. The accepted row
    // further down that starts at 49 is the last cell inside.
    QTest::newRow("x at gridCols") << place(50, 0, 51, 1) << false << false;
    QTest::newRow("y at gridRows") << place(0, 50, 1, 51) << false << false;
    // A widget of no width is refused and not stretched to the minimum size.
    QTest::newRow("x equals x1") << place(3, 0, 3, 1) << false << false;
    QTest::newRow("y equals y1") << place(0, 3, 1, 3) << false << false;
    QTest::newRow("inverted") << place(5, 5, 4, 6) << false << false;
    // The start is checked against the far side of the grid, not against 0, so part of a widget
    // may lie outside on the left.
    QTest::newRow("negative x") << place(-2, 0, 5, 1) << false << true;
    QTest::newRow("beyond the grid") << place(49, 49, 80, 80) << false << true;
    QTest::newRow("no widget") << place(0, 0, 1, 1) << true << false;
}

// The same rows run against both kinds of holder, so that a form is accepted or refused alike on a
// scene and in a native parent. After a refusal the widget still belongs to the caller, and
// nothing about it may have been recorded.
void TestFormRuntime::addWidgetRefusals()
{
    QFETCH(QRect, place);
    QFETCH(bool, nullWidget);
    QFETCH(bool, accepted);
    const int x = place.left();
    const int y = place.top();
    const int x1 = place.right();
    const int y1 = place.bottom();

    WidgetsController scene(nullptr, 50, 50, false, 500, 500);
    QWidget* onScene = nullWidget ? nullptr : new QWidget;
    QCOMPARE(scene.addWidget(x, y, x1, y1, 0, onScene, false), accepted);
    QCOMPARE(scene.placements().size(), accepted ? 1 : 0);
    // Each accepted widget that is not a background gets one transformator, so the two lists grow
    // together here.
    QCOMPARE(scene.transformators().size(), accepted ? 1 : 0);
    if (onScene && !accepted) {
        // A refused widget must not have been put into a proxy, since the proxy would share its
        // lifetime with the widget that is deleted next.
        QVERIFY(!onScene->graphicsProxyWidget());
        delete onScene;
    }

    NativeWidgetController native(nullptr, 50, 50);
    QWidget* child = nullWidget ? nullptr : new QWidget;
    QCOMPARE(native.addWidget(x, y, x1, y1, 0, child, false), accepted);
    QCOMPARE(native.placements().size(), accepted ? 1 : 0);
    if (child) {
        // One comparison covers both outcomes: an accepted widget has the form as its parent, and
        // a refused one must not have it.
        QCOMPARE(child->parentWidget() == &native, accepted);
        if (!accepted)
            delete child;
    }
}

// Each cell becomes cell * new / old, with the fraction cut off, and the old grid is 50 by 50 in
// every row. The last two columns hold the grid size that is kept after limiting it to 1 to 1000.
void TestFormRuntime::rescaleGrid_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::addColumn<QList<int>>("before");  // x, y, x1, y1
    QTest::addColumn<QList<int>>("after");
    QTest::addColumn<int>("keptRows");
    QTest::addColumn<int>("keptCols");

    // 7 * 30 / 50 is 4.2 and 13 * 30 / 50 is 7.8, so columns 7 to 13 become 4 to 7. The row count
    // stays 50, so y and y1 do not move.
    QTest::newRow("50 to 30 columns")
        << 50 << 30 << QList<int>{7, 7, 13, 13} << QList<int>{4, 7, 7, 13} << 50 << 30;
    // Shrinking can lose a widget's place entirely: 1 * 10 / 50 and 2 * 10 / 50 both give 0. The
    // placement stays in the list all the same.
    QTest::newRow("to a null place") << 10 << 10 << QList<int>{1, 1, 2, 2} << QList<int>{0, 0, 0, 0} << 10
                                     << 10;
    QTest::newRow("growing") << 100 << 100 << QList<int>{1, 2, 3, 4} << QList<int>{2, 4, 6, 8} << 100 << 100;
    QTest::newRow("zero is kept at 1")
        << 0 << 0 << QList<int>{10, 10, 20, 20} << QList<int>{0, 0, 0, 0} << 1 << 1;
    // The cells are scaled by the limited size and not by the one asked for: 1 * 1000 / 50 is 20,
    // where 5000 would have given 100.
    QTest::newRow("huge is kept at the cap")
        << 5000 << 5000 << QList<int>{1, 1, 2, 2} << QList<int>{20, 20, 40, 40} << 1000 << 1000;
    QTest::newRow("far cells do not overflow")
        << 1000 << 1000
        << QList<int>{std::numeric_limits<int>::max() - 1, 0, std::numeric_limits<int>::max(), 1}
        << QList<int>{std::numeric_limits<int>::max(), 0, std::numeric_limits<int>::max(), 20} << 1000
        << 1000;
}

void TestFormRuntime::rescaleGrid()
{
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(QList<int>, before);
    QFETCH(QList<int>, after);
    QFETCH(int, keptRows);
    QFETCH(int, keptCols);

    WidgetsController controller(nullptr, 50, 50, false, 500, 500);
    QWidget* widget = new QWidget;
    QVERIFY(controller.addWidget(0, 0, 1, 1, 0, widget, false));
    // The cells are set on a copy and handed back through replaceWidgetPlacement. addWidget would
    // refuse the row with the far cells, because its start column lies outside the grid.
    WidgetPlacement placement = controller.placements().first();
    placement.x = before.at(0);
    placement.y = before.at(1);
    placement.x1 = before.at(2);
    placement.y1 = before.at(3);
    controller.replaceWidgetPlacement(placement, widget);
    // The warning is announced just for sizes outside the range. An announced message that does
    // not come fails the test, so doing it for each row would break the ordinary ones.
    if (rows < 1 || rows > 1000)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("kept within 1 to 1000")));
    controller.setGridSize(rows, cols);
    const WidgetPlacement& now = controller.placements().first();
    // The list stands in extra parentheses because QCOMPARE is a macro, and the preprocessor would
    // take the commas inside the braces as separators between its arguments.
    QCOMPARE((QList<int>{now.x, now.y, now.x1, now.y1}), after);
    QCOMPARE(controller.gridRows(), keptRows);
    QCOMPARE(controller.gridCols(), keptCols);
    // A grid of n cells has n + 1 lines, counting both outer edges. drawGrid is not called here,
    // so setGridSize must have drawn the lines itself.
    QCOMPARE(controller.verticalGridLines().size(), keptCols + 1);
    QCOMPARE(controller.horizontalGridLines().size(), keptRows + 1);
}

// One widget is added twice on purpose. Replacing by widget has to change the first placement that
// holds it and leave the second as it was.
void TestFormRuntime::replacePlacement()
{
    SessionManager session;
    WidgetsController controller(&session, 50, 50, false, 500, 500);
    QWidget* widget = new QWidget;
    QVERIFY(controller.addWidget(0, 0, 10, 10, 1, widget, false));
    QVERIFY(controller.addWidget(20, 20, 30, 30, 2, widget, true));
    WidgetPlacement narrowed = controller.placements().first();
    narrowed.x1 = 5;
    controller.replaceWidgetPlacement(narrowed, widget);
    QCOMPARE(controller.placements().at(0).x1, 5);
    QCOMPARE(controller.placements().at(1).x1, 30);
    // The widget follows the replaced placement at once: 5 columns of 10 pixels are 50 wide.
    QCOMPARE(widget->width(), 50);

    QWidget stranger;
    // Replacing is not adding: a widget that the controller does not hold leaves both the number
    // of placements and their content unchanged.
    controller.replaceWidgetPlacement(WidgetPlacement(&session, &stranger, 1, 1, 2, 2, 0, false), &stranger);
    QCOMPARE(controller.placements().size(), 2);
    QVERIFY(controller.placements().at(0).widget == widget);
}

void TestFormRuntime::loadEmptyDocument()
{
    WidgetsController controller(nullptr, 40, 30, false, 500, 500);
    // The grid given to the constructor is 40 rows by 30 columns, so the 12 and 8 checked below
    // can have come from this form alone.
    controller.loadFromMap(parse(R"({"gridRows": 12, "gridCols": 8, "viewId": "payPackView",
                                     "subclassId": "sub", "properties": {"a": 1}, "widgets": []})"));
    QCOMPARE(controller.placements().size(), 1);
    // A map without a key leaves that setting as the earlier load had it, but the earlier
    // placements go in any case. The grid, both ids and the properties therefore survive while the
    // lists become empty.
    controller.loadFromMap(QVariantMap());
    QCOMPARE(controller.gridRows(), 12);
    QCOMPARE(controller.gridCols(), 8);
    QCOMPARE(controller.viewId(), QStringLiteral("payPackView"));
    QCOMPARE(controller.subclassId(), QStringLiteral("sub"));
    QCOMPARE(controller.properties(), (QVariantMap{{QStringLiteral("a"), 1}}));
    QVERIFY(controller.placements().isEmpty());
    QVERIFY(controller.loadedPlacements().isEmpty());
}

// An empty widget list is still a form, and it gets a background although no record asks for one.
// The background comes first in the list and appears among the loaded placements too.
void TestFormRuntime::loadBackgroundOnly()
{
    SessionManager session;
    WidgetsController controller(&session, 50, 50, false, 640, 480);
    controller.loadFromMap(parse(R"({"widgets": [], "viewId": "payPackView"})"));
    QCOMPARE(controller.placements().size(), 1);
    QCOMPARE(controller.loadedPlacements().size(), 1);
    const WidgetPlacement& background = controller.placements().first();
    QVERIFY(qobject_cast<BackgroundWidget*>(background.widget));
    // The name is built from the view id and the subclass id with underscores between them. It
    // ends in an underscore here because the subclass id is empty.
    QCOMPARE(background.widget->objectName(), QStringLiteral("backgroundWidget_payPackView_"));
    QCOMPARE(controller.backgroundWidget(), background.widget);
    QCOMPARE((QList<int>{background.x, background.y, background.x1, background.y1}),
             (QList<int>{0, 0, 50, 50}));
    // -2000 keeps the background far below the z values of ordinary widgets, and the same number
    // has to reach the proxy, which is what the scene stacks by.
    QCOMPARE(background.z, -2000.0);
    QVERIFY(background.required);
    QCOMPARE(background.widget->geometry(), QRect(0, 0, 640, 480));
    QCOMPARE(background.widget->graphicsProxyWidget()->zValue(), -2000.0);
    // The background moves neither stacking counter and gets no transformator.
    QCOMPARE(controller.minZ(), 0.0);
    QVERIFY(controller.transformators().isEmpty());

    // Loading again makes a new background, whose name follows the new ids.
    controller.loadFromMap(parse(R"({"widgets": [], "viewId": "v", "subclassId": "s"})"));
    QCOMPARE(controller.backgroundWidget()->objectName(), QStringLiteral("backgroundWidget_v_s"));
}

// A form without the "widgets" key differs from one with an empty list: the earlier widgets go in
// both cases, but here no background is made.
void TestFormRuntime::loadWithoutWidgetsKey()
{
    WidgetsController controller(nullptr, 50, 50, false, 500, 500);
    QVERIFY(controller.addWidget(0, 0, 1, 1, 0, new QWidget, false));
    controller.loadFromMap(parse(R"({"viewId": "x"})"));
    QVERIFY(controller.placements().isEmpty());
    QVERIFY(!controller.backgroundWidget());
}

// A record that yields no widget still leaves its placement, so its cells and flag can be read
// afterwards. Values that are absent or of an unusable type become 0 or false instead of stopping
// the load.
void TestFormRuntime::loadRecordsWithoutWidgets_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QList<int>>("place");
    QTest::addColumn<bool>("required");

    QTest::newRow("no wgt") << QByteArray(R"({"position": {"x": 1, "y": 2, "x1": 3, "y1": 4, "z": 5}})")
                            << QList<int>{1, 2, 3, 4, 5} << false;
    QTest::newRow("no className") << QByteArray(R"({"required": true, "wgt": {"objectName": "a"}})")
                                  << QList<int>{0, 0, 0, 0, 0} << true;
    QTest::newRow("unknown class") << QByteArray(R"({"wgt": {"className": "QLabel", "objectName": "a"}})")
                                   << QList<int>{0, 0, 0, 0, 0} << false;
    // A record cannot make a background, even by naming its class. The one that a form shows is
    // made by the load itself.
    QTest::newRow("background by name") << QByteArray(
        R"({"position": {"x": 0, "y": 0, "x1": 5, "y1": 5}, "wgt": {"className": "BackgroundWidget"}})")
                                        << QList<int>{0, 0, 5, 5, 0} << false;
    // z goes through the same rounding as the cells on loading: 2.6 becomes 3.
    QTest::newRow("rounded z") << QByteArray(R"({"position": {"x1": 1, "y1": 1, "z": 2.6}, "wgt": {}})")
                               << QList<int>{0, 0, 1, 1, 3} << false;
    QTest::newRow("mistyped position") << QByteArray(
        R"({"position": {"x": "2", "y": true, "x1": [1], "y1": 9.4, "z": "-1.5"}, "required": 1})")
                                       << QList<int>{2, 1, 0, 9, -2} << true;
    QTest::newRow("position not an object")
        << QByteArray(R"({"position": 7, "wgt": 3})") << QList<int>{0, 0, 0, 0, 0} << false;
}

void TestFormRuntime::loadRecordsWithoutWidgets()
{
    QFETCH(QByteArray, record);
    QFETCH(QList<int>, place);
    QFETCH(bool, required);

    WidgetsController controller(nullptr, 50, 50, false, 500, 500);
    // Without this the load would add its background, and the record's placement would be neither
    // alone nor first in the list.
    controller.setNoBackground(true);
    controller.loadFromMap(parse("{\"widgets\": [" + record + "]}"));
    QCOMPARE(controller.loadedPlacements().size(), 1);
    const WidgetPlacement& loaded = controller.loadedPlacements().first();
    QVERIFY(!loaded.widget);
    // The cast to int would hide a fraction left in z, so z is compared once more as a double on
    // the next line.
    QCOMPARE((QList<int>{loaded.x, loaded.y, loaded.x1, loaded.y1, int(loaded.z)}), place);
    QCOMPARE(loaded.z, double(place.at(4)));
    QCOMPARE(loaded.required, required);
    // The two lists differ here: loadedPlacements keeps an entry for each record, while placements
    // holds those that have a widget.
    QVERIFY(controller.placements().isEmpty());
}

// With the background switched off, entry number i of the loaded placements belongs to record
// number i of the form, so callers can match the two by index.
void TestFormRuntime::loadNoBackground()
{
    WidgetsController controller(nullptr, 50, 50, false, 500, 500);
    controller.setNoBackground(true);
    controller.loadFromMap(parse(R"({"widgets": [{"position": {"x": 1}}, {"position": {"x": 2}}]})"));
    QCOMPARE(controller.loadedPlacements().size(), 2);
    QCOMPARE(controller.loadedPlacements().at(0).x, 1);
    QCOMPARE(controller.loadedPlacements().at(1).x, 2);
    QVERIFY(!controller.backgroundWidget());
}

void TestFormRuntime::secondLoadDeletesEarlierWidgets()
{
    WidgetsController controller(nullptr, 50, 50, false, 500, 500);
    controller.loadFromMap(parse(R"({"widgets": []})"));
    // QPointer turns null when its widget is destroyed, which is how the test tells a widget that
    // is merely hidden from one that is gone.
    QPointer<QWidget> firstBackground = controller.backgroundWidget();
    QPointer<QWidget> added = new QWidget;
    QVERIFY(controller.addWidget(0, 0, 1, 1, 0, added, false));
    // The background has no transformator, so the one counted here belongs to the added widget.
    QCOMPARE(controller.transformators().size(), 1);

    controller.loadFromMap(parse(R"({"widgets": []})"));
    QVERIFY(controller.backgroundWidget() != firstBackground.data());
    // The old background still exists right after the load, because replaced widgets are deleted
    // later. This matters when a load is started from a signal of one of those widgets.
    QVERIFY(firstBackground);
    // Until its deletion is carried out a replaced widget must not be seen on top of the new form.
    QVERIFY(!added->isVisible());
    // The transformator of a replaced widget goes at once; the widgets with the event loop.
    QVERIFY(controller.transformators().isEmpty());
    // Carries out the postponed deletions without an event loop. processEvents would not do, since
    // Qt holds such deletions back until control returns to the loop they were asked for in.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!firstBackground);
    QVERIFY(!added);
    QCOMPARE(controller.placements().size(), 1);
    QVERIFY(controller.backgroundWidget());

    // A widget that the scene deleted first is passed over.
    QPointer<QWidget> deletedFirst = new QWidget;
    QVERIFY(controller.addWidget(0, 0, 1, 1, 0, deletedFirst, false));
    // The widget goes without the controller being told, so the next load meets a placement whose
    // widget no longer exists and must neither use nor delete it.
    delete deletedFirst.data();
    controller.loadFromMap(parse(R"({"widgets": []})"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(controller.placements().size(), 1);
}

// The values are pieces of JSON text put into the form as they stand, so the rows can also hold
// numbers like 1e300 and a quoted string.
void TestFormRuntime::gridSizesAreClamped_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("kept");
    QTest::addColumn<bool>("logged");

    QTest::newRow("ordinary") << QByteArray("20") << 20 << false;
    // The cap itself is still inside the range and is taken without a warning; 1001 is the first
    // value to be limited and logged.
    QTest::newRow("cap") << QByteArray("1000") << 1000 << false;
    QTest::newRow("above the cap") << QByteArray("1001") << 1000 << true;
    QTest::newRow("huge") << QByteArray("1e300") << 1000 << true;
    QTest::newRow("zero") << QByteArray("0") << 1 << true;
    QTest::newRow("negative") << QByteArray("-5") << 1 << true;
    // Text without a number converts to 0, which is then raised to 1 like a real zero.
    QTest::newRow("text") << QByteArray("\"abc\"") << 1 << true;
}

void TestFormRuntime::gridSizesAreClamped()
{
    QFETCH(QByteArray, value);
    QFETCH(int, kept);
    QFETCH(bool, logged);
    WidgetsController controller(nullptr, 50, 50, false, 500, 500);
    // Rows and columns are each reported under their own key, so two messages are announced for
    // one load.
    if (logged)
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("gridRows.*kept within 1 to 1000")));
    if (logged)
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("gridCols.*kept within 1 to 1000")));
    controller.loadFromMap(
        parse("{\"gridRows\": " + value + ", \"gridCols\": " + value + ", \"widgets\": []}"));
    QCOMPARE(controller.gridRows(), kept);
    QCOMPARE(controller.gridCols(), kept);
    // The background covers the kept grid; nothing divides by zero.
    const WidgetPlacement& background = controller.placements().first();
    // The background's end cell follows the limited grid and not the number in the file.
    QCOMPARE(background.x1, kept);
    // At both ends of the range the cells add up to the whole scene: 1 column of 500 pixels, or
    // 1000 columns of half a pixel.
    QCOMPARE(background.widget->geometry(), QRect(0, 0, 500, 500));
    controller.drawGrid();
    QCOMPARE(controller.verticalGridLines().size(), kept + 1);
}

void TestFormRuntime::tooManyRecords()
{
    QVariantList records;
    // Five records more than the limit, each an empty map. Even an empty record counts, so the
    // limit applies to the records and not to the widgets made from them.
    for (int i = 0; i < BaseWidgetsController::MaxFormWidgets + 5; ++i)
        records.append(QVariantMap());
    WidgetsController controller(nullptr, 50, 50, false, 500, 500);
    // The background would add one more loaded placement and spoil the comparison with the limit.
    controller.setNoBackground(true);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("only the first 10000 are loaded")));
    controller.loadFromMap(QVariantMap{{QStringLiteral("widgets"), records}});
    QCOMPARE(controller.loadedPlacements().size(), BaseWidgetsController::MaxFormWidgets);
}

// Every key is written even when nothing was ever loaded, with the grid of the constructor, whose
// first number is the rows. The keys come out in alphabetical order because QVariantMap is sorted.
void TestFormRuntime::saveNeverLoadedForm()
{
    WidgetsController controller(nullptr, 40, 30, false, 500, 500);
    const QVariantMap form = controller.saveToMap();
    QCOMPARE(
        form.keys(),
        (QStringList{QStringLiteral("gridCols"), QStringLiteral("gridRows"), QStringLiteral("properties"),
                     QStringLiteral("subclassId"), QStringLiteral("viewId"), QStringLiteral("widgets")}));
    QVERIFY(form.value(QStringLiteral("widgets")).toList().isEmpty());
    QCOMPARE(form.value(QStringLiteral("viewId")).toString(), QString());
    QCOMPARE(form.value(QStringLiteral("gridRows")).toInt(), 40);
    QCOMPARE(form.value(QStringLiteral("gridCols")).toInt(), 30);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("empty.pmf"));
    QVERIFY(controller.saveToFile(path));
    // The exact bytes are compared so that saving a form again does not change lines that nobody
    // edited: four spaces of indent, sorted keys, empty objects and lists closed on a line of
    // their own, and a line break at the end.
    QCOMPARE(readFile(path),
             QByteArray("{\n"
                        "    \"gridCols\": 30,\n"
                        "    \"gridRows\": 40,\n"
                        "    \"properties\": {\n"
                        "    },\n"
                        "    \"subclassId\": \"\",\n"
                        "    \"viewId\": \"\",\n"
                        "    \"widgets\": [\n"
                        "    ]\n"
                        "}\n"));
}

// The load makes the background itself, so writing it out would add a record to the form that
// nobody had put there.
void TestFormRuntime::saveSkipsBackground()
{
    WidgetsController controller(nullptr, 50, 50, false, 500, 500);
    controller.loadFromMap(parse(R"({"widgets": [], "viewId": "v"})"));
    QVERIFY(controller.backgroundWidget());
    QVERIFY(controller.saveToMap().value(QStringLiteral("widgets")).toList().isEmpty());
}

void TestFormRuntime::loadMissingFileThenSave()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("new.pmf"));
    WidgetsController controller(nullptr, 50, 50, false, 500, 500);
    controller.setViewId(QStringLiteral("kept"));
    // The load fails, but the controller still remembers the path. That is what lets save()
    // without a name create the form further down.
    QVERIFY(!controller.loadFromFile(path));
    QCOMPARE(controller.fileName(), path);
    QCOMPARE(controller.viewId(), QStringLiteral("kept"));
    // The message shows the path with the platform's own separators, so the comparison converts it
    // in the same way.
    QVERIFY(controller.errorString().contains(QDir::toNativeSeparators(path)));
    QVERIFY(controller.save());
    QVERIFY(QFile::exists(path));

    WidgetsController unnamed(nullptr, 50, 50, false, 500, 500);
    QVERIFY(!unnamed.loadFromFile(QString()));
    // A plain string has to match the whole message, unlike the regular expressions elsewhere,
    // which match a part of it.
    QTest::ignoreMessage(QtWarningMsg, "A form without a file name is not saved");
    QVERIFY(!unnamed.save());
    QVERIFY(!unnamed.errorString().isEmpty());
}

void TestFormRuntime::fileTextStopsAtNul()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("nul.pmf"));
    // The zero byte is added as a single character, because inside the literal it would end the
    // text there. The word after it would make the JSON invalid if it were read as part of the
    // form.
    writeFile(path, QByteArray("{\"viewId\": \"before\", \"widgets\": []}") + '\0' + "garbage");
    WidgetsController controller(nullptr, 50, 50, false, 500, 500);
    QVERIFY(controller.loadFromFile(path));
    QCOMPARE(controller.viewId(), QStringLiteral("before"));
    QCOMPARE(controller.placements().size(), 1);
}

// A file with broken JSON counts as loaded but empty, so a screen can still open, while the
// controller remembers not to write over it. That protects a damaged form, which may still be
// repaired by hand, from being replaced by an empty one.
void TestFormRuntime::brokenFileLoadsEmptyAndIsKept()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("broken.pmf"));
    const QByteArray broken("{\"viewId\": \"x\", \"widgets\": [");
    writeFile(path, broken);
    WidgetsController controller(nullptr, 20, 20, false, 500, 500);
    controller.setViewId(QStringLiteral("before"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("is not a JSON object")));
    // The result is true because the file could be read. The ids and the grid stay as they were,
    // just as when an empty map is loaded.
    QVERIFY(controller.loadFromFile(path));
    QCOMPARE(controller.viewId(), QStringLiteral("before"));
    QCOMPARE(controller.gridRows(), 20);
    QVERIFY(controller.placements().isEmpty());
    QVERIFY(!controller.backgroundWidget());

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("is not overwritten")));
    QVERIFY(!controller.save());
    QVERIFY(controller.errorString().contains(QDir::toNativeSeparators(path)));
    // The refused save must leave the file byte for byte as it was, not emptied or shortened.
    QCOMPARE(readFile(path), broken);

    // An array at the top is no form either.
    const QString array = dir.filePath(QStringLiteral("array.pmf"));
    writeFile(array, "[1, 2]");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("is not a JSON object")));
    QVERIFY(controller.loadFromFile(array));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("is not overwritten")));
    // The refusal belongs to the file and not to the way of saving: giving the path explicitly
    // does not get round it.
    QVERIFY(!controller.saveToFile(array));

    // Once the broken file is gone, or mended and read again, saving works.
    QFile::remove(path);
    QVERIFY(controller.saveToFile(path));
    // Mending the file is not enough by itself here: the load on the next line has to read it as a
    // proper object before the save is tried.
    writeFile(array, "{}");
    QVERIFY(controller.loadFromFile(array));
    QVERIFY(controller.saveToFile(array));

    // An empty file holds nothing to keep.
    const QString empty = dir.filePath(QStringLiteral("empty.pmf"));
    // No warning is announced for this file, and the save afterwards goes through: an empty file
    // is not treated as a broken one.
    writeFile(empty, QByteArray());
    QVERIFY(controller.loadFromFile(empty));
    QVERIFY(controller.save());
}

void TestFormRuntime::saveFailureIsReported()
{
    QTemporaryDir dir;
    // Saving does not create folders, so a path inside one that does not exist must fail and leave
    // nothing behind.
    const QString path = dir.filePath(QStringLiteral("missing/folder/form.pmf"));
    WidgetsController controller(nullptr, 50, 50, false, 500, 500);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Can't write the form file")));
    QVERIFY(!controller.saveToFile(path));
    QVERIFY(controller.errorString().contains(QDir::toNativeSeparators(path)));
    QVERIFY(!QFile::exists(path));

    // A failed write leaves the file as it was.
    const QString existing = dir.filePath(QStringLiteral("form.pmf"));
    writeFile(existing, "{\"viewId\": \"old\"}");
    // Taking away the right to write in the folder stops new files from being made there, while
    // the form file itself stays writable. The save has to fail all the same, so it must not write
    // into the old file directly, where a failure halfway would lose its content.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // A privileged user can write in spite of the permissions, and then the failure cannot be
    // produced. The permissions are put back before QSKIP, which returns at once, so that the
    // temporary folder can be removed.
    if (QFileInfo(dir.path()).isWritable()) {
        QFile::setPermissions(dir.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QSKIP("folder permissions are not enforced for this user");
    }
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Can't write the form file")));
    // The result is kept and checked after the permissions are restored, because a failing QVERIFY
    // returns at once and would leave a folder that QTemporaryDir cannot clear.
    const bool saved = controller.saveToFile(existing);
    QFile::setPermissions(dir.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY(!saved);
    QCOMPARE(readFile(existing), QByteArray("{\"viewId\": \"old\"}"));
}

// The rights of a saved form must leave out writing for the group and for others, since such a
// file decides what a screen shows.
void TestFormRuntime::savedFileIsNotWorldWritable()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("form.pmf"));
    WidgetsController controller(nullptr, 50, 50, false, 500, 500);
    QVERIFY(controller.saveToFile(path));
    const QFileDevice::Permissions permissions = QFile::permissions(path);
    QVERIFY(!(permissions & QFileDevice::WriteGroup));
    QVERIFY(!(permissions & QFileDevice::WriteOther));
}

void TestFormRuntime::selfEmbeddingFormIsRefused()
{
    QTemporaryDir dir;
    // Two files that name each other make a loop through a second form, and a third file names
    // itself. Without a guard, each of the two cases would recurse until the stack ran out.
    const QString a = dir.filePath(QStringLiteral("a.pmf"));
    const QString b = dir.filePath(QStringLiteral("b.pmf"));
    writeFile(a, QStringLiteral("{\"properties\": {\"embed\": \"%1\"}, \"widgets\": []}").arg(b).toUtf8());
    writeFile(b, QStringLiteral("{\"properties\": {\"embed\": \"%1\"}, \"widgets\": []}").arg(a).toUtf8());
    // Directly: a form that names itself.
    const QString self = dir.filePath(QStringLiteral("self.pmf"));
    writeFile(self,
              QStringLiteral("{\"properties\": {\"embed\": \"%1\"}, \"widgets\": []}").arg(self).toUtf8());

    SessionManager session;
    int loads = 0;
    EmbeddingController direct(&session, &loads);
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("embeds itself is not loaded again")));
    QVERIFY(direct.loadFromFile(self));
    // The outer load is counted once; the inner one is refused before it gets to loadFromMap. The
    // outer form still counts as loaded, and just its embedded part stays empty.
    QCOMPARE(loads, 1);
    QVERIFY(!direct.innerResult);
    QVERIFY(direct.innerError.contains(QStringLiteral("embeds itself")));

    // Through another form: a, then b, then a again is refused.
    loads = 0;
    EmbeddingController through(&session, &loads);
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("embeds itself is not loaded again")));
    QVERIFY(through.loadFromFile(a));
    // File a is loaded, then b inside it. The third load, of a again, is refused because a is
    // still being loaded two levels up.
    QCOMPARE(loads, 2);

    // The guard is released after each load: the same file loads again afterwards.
    loads = 0;
    // Uses the same file as the first case. Had the guard kept the name after that load ended,
    // even the outer load would be refused and the count would be 0.
    EmbeddingController again(&session, &loads);
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("embeds itself is not loaded again")));
    QVERIFY(again.loadFromFile(self));
    QCOMPARE(loads, 1);
}

void TestFormRuntime::formsNestOnlySoDeep()
{
    QTemporaryDir dir;
    // Three files more than the limit, so the chain is stopped by the limit and not by running out
    // of files.
    const int files = BaseWidgetsController::MaxFormNesting + 3;
    for (int i = 0; i < files; ++i) {
        // Each form names the next one, and the last gets an empty name, which ends the chain in
        // loadFromMap.
        const QString next = i + 1 < files ? dir.filePath(QStringLiteral("f%1.pmf").arg(i + 1)) : QString();
        writeFile(
            dir.filePath(QStringLiteral("f%1.pmf").arg(i)),
            QStringLiteral("{\"properties\": {\"embed\": \"%1\"}, \"widgets\": []}").arg(next).toUtf8());
    }
    int loads = 0;
    EmbeddingController outer(nullptr, &loads);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("forms nest deeper than 8 levels")));
    QVERIFY(outer.loadFromFile(dir.filePath(QStringLiteral("f0.pmf"))));
    // With a limit of 8, the forms f0 to f7 are loaded and f8 is refused. All the files differ, so
    // the guard against self-embedding plays no part here.
    QCOMPARE(loads, BaseWidgetsController::MaxFormNesting);
}

// The guard looks at loads still in progress, not at files that were loaded before. Two holders
// may therefore show the same form, and one holder may load it again.
void TestFormRuntime::siblingLoadsOfOneFormAreFine()
{
    QTemporaryDir dir;
    const QString inner = dir.filePath(QStringLiteral("inner.pmf"));
    writeFile(inner, "{\"widgets\": []}");
    WidgetsController first(nullptr, 50, 50, false, 100, 100);
    WidgetsController second(nullptr, 50, 50, false, 100, 100);
    QVERIFY(first.loadFromFile(inner));
    QVERIFY(second.loadFromFile(inner));
    QVERIFY(first.loadFromFile(inner));
}

// Two widgets share one name here. Look-ups go through the placements in the order they were
// added, so the first of them is the one found.
void TestFormRuntime::lookUps()
{
    WidgetsController controller(nullptr, 50, 50, false, 500, 500);
    QWidget* prev = named(QStringLiteral("btnProvidersWidgetPrev"));
    QWidget* next = named(QStringLiteral("btnProvidersWidgetNext"));
    QWidget* twin = named(QStringLiteral("btnProvidersWidgetPrev"));
    QVERIFY(controller.addWidget(0, 0, 1, 1, 0, prev, false));
    QVERIFY(controller.addWidget(1, 0, 2, 1, 0, next, false));
    QVERIFY(controller.addWidget(2, 0, 3, 1, 0, twin, false));

    QCOMPARE(controller.getWidgetByName(QStringLiteral("btnProvidersWidgetPrev")), prev);
    QCOMPARE(controller.getWidgetByName(QStringLiteral("btnProvidersWidgetNext")), next);
    // The difference is one letter's case, which is enough for no match.
    QVERIFY(!controller.getWidgetByName(QStringLiteral("btnprovidersWidgetNext")));
    QVERIFY(!controller.getWidgetByName(QStringLiteral("missing")));
    QCOMPARE(controller.getWidgetByNamePrefix(QStringLiteral("btnProvidersWidget")), prev);
    QCOMPARE(controller.getWidgetByNamePrefix(QStringLiteral("btnProvidersWidgetNext")), next);
    // Every name starts with an empty prefix, so the first placed widget is returned and not null.
    QCOMPARE(controller.getWidgetByNamePrefix(QString()), prev);
    QVERIFY(!controller.getWidgetByNamePrefix(QStringLiteral("lbl")));
    QVERIFY(controller.hasWidget(QStringLiteral("btnProvidersWidgetNext")));
    // hasWidget wants the whole name, although two of the names begin with this text.
    QVERIFY(!controller.hasWidget(QStringLiteral("btnProvidersWidget")));
    QCOMPARE(controller.widgetPlacements().size(), 3);
}

// The key is the number that follows the prefix, and the bare prefix counts as 0.
// "providerWidgetX" is left out because its rest is not a number, and "favoritesProviderWidget3"
// because it does not start with the prefix.
void TestFormRuntime::namePrefixMap()
{
    WidgetsController controller(nullptr, 50, 50, false, 500, 500);
    QWidget* two = named(QStringLiteral("providerWidget2"));
    QWidget* one = named(QStringLiteral("providerWidget1"));
    QWidget* plain = named(QStringLiteral("providerWidget"));
    QWidget* x = named(QStringLiteral("providerWidgetX"));
    QWidget* other = named(QStringLiteral("favoritesProviderWidget3"));
    // The widget with number 2 is added before number 1, so the order of the keys comes from the
    // map's sorting and not from the placements.
    for (QWidget* widget : {two, one, plain, x, other})
        QVERIFY(controller.addWidget(0, 0, 1, 1, 0, widget, false));
    const QMap<int, QWidget*> map = controller.widgetsByNamePrefix(QStringLiteral("providerWidget"));
    QCOMPARE(map.keys(), (QList<int>{0, 1, 2}));
    QCOMPARE(map.value(0), plain);
    QCOMPARE(map.value(1), one);
    QCOMPARE(map.value(2), two);
}

// Classes are compared by exact name and case, and all placements of the class are returned, not
// just the first.
void TestFormRuntime::placementsByClass()
{
    WidgetsController controller(nullptr, 50, 50, false, 500, 500);
    QVERIFY(controller.addWidget(0, 0, 1, 1, 0, new QLabel, false));
    QVERIFY(controller.addWidget(0, 0, 1, 1, 0, new BackgroundWidget, false));
    QVERIFY(controller.addWidget(0, 0, 1, 1, 0, new QLabel, false));
    QCOMPARE(controller.widgetPlacementsByClass(QStringLiteral("QLabel")).size(), 2);
    QCOMPARE(controller.widgetPlacementsByClass(QStringLiteral("BackgroundWidget")).size(), 1);
    QVERIFY(controller.widgetPlacementsByClass(QStringLiteral("qlabel")).isEmpty());
    QCOMPARE(BaseWidgetsController::formClassName(controller.placements().at(1).widget),
             QStringLiteral("BackgroundWidget"));
}

void TestFormRuntime::classLookUpsNeedNameAndClass()
{
    // The kiosk classes by their form records: the look-ups want the class word in the
    // object name, case-sensitively, and the class itself.
    KioskFixture fixture;
    WidgetsController controller(&fixture.session, 50, 50, false, 500, 500);
    // The records leave out x and y, which then read as 0, so each widget covers the cells 0 to 5
    // and addWidget accepts it.
    const auto record = [](const char* className, const char* objectName) {
        return QVariantMap{
            {QStringLiteral("position"), QVariantMap{{QStringLiteral("x1"), 5}, {QStringLiteral("y1"), 5}}},
            {QStringLiteral("wgt"),
             QVariantMap{{QStringLiteral("className"), QString::fromLatin1(className)},
                         {QStringLiteral("objectName"), QString::fromLatin1(objectName)}}}};
    };
    controller.loadFromMap(
        QVariantMap{{QStringLiteral("widgets"),
                     QVariantList{record("CustomFullKeyboard", "myCustomFullKeyboard2"),
                                  record("CustomFullKeyboard", "customFullKeyboard3"),
                                  record("CustomDigitalKeyboard", "CustomFullKeyboard4"),
                                  record("CustomDigitalKeyboard", "CustomDigitalKeyboard1"),
                                  record("ProviderQuickSearchWidget", "ProviderQuickSearchWidget1"),
                                  record("ProviderQuickSearchWidget", "search"),
                                  record("TextLabel", "lblTitle"), record("IniLabel", "iniTotal")}}});
    // One of three candidates is left. The class word may stand anywhere in the name, as in
    // "myCustomFullKeyboard2", but "customFullKeyboard3" begins with a small letter, and
    // "CustomFullKeyboard4" is a keyboard of the other class.
    const QList<CustomFullKeyboard*> full = controller.customFullKeyboards();
    QCOMPARE(full.size(), 1);
    QCOMPARE(full.first()->objectName(), QStringLiteral("myCustomFullKeyboard2"));
    // "CustomFullKeyboard4" has the right class here but lacks the class word in its name, so it
    // is found by neither of the two look-ups.
    const QList<CustomDigitalKeyboard*> digital = controller.customDigitalKeyboards();
    QCOMPARE(digital.size(), 1);
    QCOMPARE(digital.first()->objectName(), QStringLiteral("CustomDigitalKeyboard1"));
#ifdef TERMINAL_PLUGIN_BUILD
    // The plug-in's build makes nothing of the quick search records.
    QVERIFY(!controller.getWidgetByName(QStringLiteral("ProviderQuickSearchWidget1")));
#else
    // The second record has the right class, but its name "search" lacks the class word.
    const QList<ProviderQuickSearchWidget*> searches = controller.providerQuickSearchWidgets();
    QCOMPARE(searches.size(), 1);
    QCOMPARE(searches.first()->objectName(), QStringLiteral("ProviderQuickSearchWidget1"));
#endif
    // A subclass does not match its base's name.
    QCOMPARE(controller.widgetPlacementsByClass(QStringLiteral("TextLabel")).size(), 1);
    QCOMPARE(controller.widgetPlacementsByClass(QStringLiteral("IniLabel")).size(), 1);
}

void TestFormRuntime::gridLines()
{
    WidgetsController controller(nullptr, 50, 50, false, 1024, 768);
    // Creating a controller draws no lines; they appear with drawGrid, or with setGridSize.
    QVERIFY(controller.verticalGridLines().isEmpty());
    controller.drawGrid();
    QCOMPARE(controller.verticalGridLines().size(), 51);
    QCOMPARE(controller.horizontalGridLines().size(), 51);
    const QLineF last = controller.verticalGridLines().last()->line();
    // Compared with a tolerance, because 50 times 20.48 is worked out in floating point and need
    // not come to 1024 exactly.
    QVERIFY(qAbs(last.x1() - 1024) < 0.01);
    QCOMPARE(last.y2(), 768.0);
    QCOMPARE(controller.horizontalGridLines().last()->line().x2(), 1024.0);
    QCOMPARE(controller.verticalGridLines().first()->pen(), controller.gridPen);
    QCOMPARE(controller.gridPen.style(), Qt::DotLine);
    QCOMPARE(controller.gridPen.color(), QColor(0, 0, 0, 100));
    QCOMPARE(controller.highlightPen.style(), Qt::DashLine);
    QCOMPARE(controller.highlightPen.color(), QColor(Qt::blue));

    // Drawing again has to replace the lines. Counting the scene's items would show old lines left
    // lying under the new ones, which the list sizes alone could not.
    const int items = controller.scene()->items().size();
    controller.drawGrid();
    QCOMPARE(controller.scene()->items().size(), items);
    QCOMPARE(controller.verticalGridLines().size(), 51);

    // The grid keeps its spacing when the scene grows until it is drawn again.
    QWidget* widget = new QWidget;
    QVERIFY(controller.addWidget(0, 0, 25, 1, 0, widget, false));
    // A column grows from 20.48 to 40.96 pixels, so 25 columns go from 512 to 1024. Widgets follow
    // the new size at once, while the last grid line stays at 1024 until drawGrid moves it to
    // 2048.
    controller.setSceneSize(2048, 768);
    QCOMPARE(widget->width(), 1024);
    QVERIFY(qAbs(controller.verticalGridLines().last()->line().x1() - 1024) < 0.01);
    controller.drawGrid();
    QVERIFY(qAbs(controller.verticalGridLines().last()->line().x1() - 2048) < 0.01);

    // This empties the lists but leaves the lines on the scene, so the item count does not drop.
    // The one item more than before is the widget added above.
    controller.clearGridLineLists();
    QVERIFY(controller.verticalGridLines().isEmpty());
    QCOMPARE(controller.scene()->items().size(), items + 1);
    // removeGrid finds its lines through the lists, and as these are empty now, the lines stay on
    // the scene.
    controller.removeGrid();
    QCOMPARE(controller.scene()->items().size(), items + 1);

    // A negative grid size given to the constructor is not raised to 1 as setGridSize would do,
    // and drawing such a grid gives no lines.
    WidgetsController negative(nullptr, -1, -1, false, 100, 100);
    negative.drawGrid();
    QVERIFY(negative.verticalGridLines().isEmpty());
    QVERIFY(negative.horizontalGridLines().isEmpty());
}

void TestFormRuntime::highlightGridRect()
{
    WidgetsController controller(nullptr, 50, 50, false, 500, 500);
    controller.drawGrid();
    controller.highlightGridRect(2, 3, 50, 4, controller.highlightPen);
    QCOMPARE(controller.verticalGridLines().at(2)->pen(), controller.highlightPen);
    QCOMPARE(controller.verticalGridLines().at(50)->pen(), controller.highlightPen);
    QCOMPARE(controller.horizontalGridLines().at(3)->pen(), controller.highlightPen);
    QCOMPARE(controller.horizontalGridLines().at(4)->pen(), controller.highlightPen);
    QCOMPARE(controller.verticalGridLines().at(3)->pen(), controller.gridPen);
    // The rectangle is remembered with the highlight, so that its pen can be changed later without
    // giving the cells again.
    const WidgetPlacement& active = controller.activeRect();
    QCOMPARE((QList<int>{active.x, active.y, active.x1, active.y1}), (QList<int>{2, 3, 50, 4}));

    // Redraws the remembered rectangle's lines with another pen; using the grid's own pen takes
    // the highlight away.
    controller.setActiveRectPen(controller.gridPen);
    QCOMPARE(controller.verticalGridLines().at(50)->pen(), controller.gridPen);

    // Beyond the lines: only the three others change.
    controller.highlightGridRect(1, 1, 60, 2, controller.highlightPen);
    QCOMPARE(controller.verticalGridLines().at(1)->pen(), controller.highlightPen);
    QCOMPARE(controller.verticalGridLines().at(50)->pen(), controller.gridPen);
    QCOMPARE(controller.horizontalGridLines().at(2)->pen(), controller.highlightPen);
    // No line has a negative number, so nothing is painted, but the rectangle is remembered all
    // the same.
    controller.highlightGridRect(-1, -1, -1, -1, controller.highlightPen);
    QCOMPARE(controller.activeRect().x, -1);
}

void TestFormRuntime::sceneSize()
{
    WidgetsController controller(nullptr, 50, 50, false, 100, 100);
    // The scene can have a fractional size, while sceneSize gives whole pixels by cutting the
    // fraction: 1024.9 becomes 1024.
    controller.scene()->setSceneRect(0, 0, 1024.9, 768.2);
    QCOMPARE(controller.sceneSize(), QSize(1024, 768));
    controller.setSceneSize(QSize(300, 200));
    QCOMPARE(controller.sceneSize(), QSize(300, 200));
    QCOMPARE(controller.scene()->sceneRect(), QRectF(0, 0, 300, 200));
}

void TestFormRuntime::stackingCounters()
{
    WidgetsController controller(nullptr, 50, 50, false, 500, 500);
    controller.loadFromMap(parse(R"({"widgets": []})"));
    QWidget* a = new QWidget;
    QWidget* b = new QWidget;
    QVERIFY(controller.addWidget(0, 0, 1, 1, 2, a, false));
    QVERIFY(controller.addWidget(0, 0, 1, 1, 1, b, false));
    QCOMPARE(controller.maxZ(), 2.0);
    // The lowest z added so far is 1, yet the counter stays at 0: it starts there and goes down
    // just when something lower comes. The background's -2000 is left out, otherwise sending a
    // widget to the back would put it behind the background.
    QCOMPARE(controller.minZ(), 0.0);
    controller.bringToBack(b);
    // Sending to the back takes the lowest value less one, so 0 gives -1.
    QCOMPARE(b->graphicsProxyWidget()->zValue(), -1.0);
    // Each call takes the next higher value even when the widget is on top already: 2 becomes 3, 4
    // and then 5.
    for (int i = 0; i < 3; ++i)
        controller.bringToFront(a);
    QCOMPARE(a->graphicsProxyWidget()->zValue(), 5.0);
    QCOMPARE(controller.maxZ(), 5.0);
    // The placement keeps its z until the form is saved.
    QCOMPARE(controller.placements().at(1).z, 2.0);

    QWidget stranger;
    // A widget without a place here, or none at all, must leave both counters alone, or the z
    // values would drift.
    controller.bringToFront(&stranger);
    controller.bringToBack(nullptr);
    QCOMPARE(controller.maxZ(), 5.0);
    QCOMPARE(controller.minZ(), -1.0);
}

// Restacking changes the proxy and not the placement. Saving therefore first takes the z values
// over from the scene, both into the placements and into the written form.
void TestFormRuntime::savedZFollowsScene()
{
    WidgetsController controller(nullptr, 50, 50, false, 500, 500);
    QWidget* widget = named(QStringLiteral("w"));
    QVERIFY(controller.addWidget(0, 0, 1, 1, 2, widget, false));
    // Raises the proxy from 2 to 3 while the placement still says 2, so the two already differ
    // before the save.
    controller.bringToFront(widget);
    // A value that is not whole is written as it is.
    widget->graphicsProxyWidget()->setZValue(3.5);
    const QVariantMap form = controller.saveToMap();
    QCOMPARE(controller.placements().first().z, 3.5);
    const QVariantMap record = form.value(QStringLiteral("widgets")).toList().first().toMap();
    QCOMPARE(record.value(QStringLiteral("position")).toMap().value(QStringLiteral("z")).toDouble(), 3.5);
    QCOMPARE(record.value(QStringLiteral("required")).toBool(), false);
    // The class name has to be in the record, because a later load decides by it which widget to
    // make.
    QCOMPARE(record.value(QStringLiteral("wgt")).toMap().value(QStringLiteral("className")).toString(),
             QStringLiteral("QWidget"));
}

void TestFormRuntime::removeWidget()
{
    WidgetsController controller(nullptr, 50, 50, false, 500, 500);
    QPointer<QWidget> required = new QWidget;
    QPointer<QWidget> optional = new QWidget;
    QVERIFY(controller.addWidget(0, 0, 1, 1, 0, required, true));
    QVERIFY(controller.addWidget(0, 0, 1, 1, 0, optional, false));
    // Each widget is one item on the scene, its proxy. No grid was drawn and no form loaded, so
    // nothing else is counted.
    QCOMPARE(controller.scene()->items().size(), 2);

    // A required widget cannot be removed. The refusal leaves the widget, its placement and its
    // proxy in place.
    QVERIFY(!controller.removeWidget(required));
    QVERIFY(required);
    QCOMPARE(controller.placements().size(), 2);
    QCOMPARE(controller.scene()->items().size(), 2);

    // Removing deletes the widget at once, unlike a new load, which postpones it: the QPointer is
    // null on the next line without any events being handled. A caller must not use its pointer
    // afterwards.
    QVERIFY(controller.removeWidget(optional));
    QVERIFY(!optional);
    QCOMPARE(controller.placements().size(), 1);
    QCOMPARE(controller.scene()->items().size(), 1);
    QCOMPARE(controller.transformators().size(), 1);

    QWidget stranger;
    QVERIFY(!controller.removeWidget(&stranger));
    QVERIFY(!controller.removeWidget(nullptr));
    // Later operations never touch the removed widget.
    controller.bringToFront(optional);
    // Goes through all placements, so an entry left over from the deleted widget would be used
    // here.
    controller.startShowAnimations();
    QVERIFY(controller.saveToMap().value(QStringLiteral("widgets")).toList().size() == 1);
}

// The result is the largest number after the prefix, 0 when names match but carry no number, and
// -1 when no name matches. A caller can thus tell "no such name" from "a name without a number".
void TestFormRuntime::maxNameIndex_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("result");
    QTest::newRow("largest") << QStringList{QStringLiteral("lbl3"), QStringLiteral("lbl12"),
                                            QStringLiteral("btn7")}
                             << 12;
    QTest::newRow("bare prefix") << QStringList{QStringLiteral("lbl")} << 0;
    QTest::newRow("none") << QStringList{QStringLiteral("btn7")} << -1;
    // "lblX" matches the prefix but has no number, hence 0. "Lbl9" differs in case and is not
    // counted, otherwise the result would be 9.
    QTest::newRow("not a number") << QStringList{QStringLiteral("lblX"), QStringLiteral("Lbl9")} << 0;
    // The number is still read as 4 although the prefix occurs once more after it.
    QTest::newRow("prefix twice") << QStringList{QStringLiteral("lbl4lbl")} << 4;
}

void TestFormRuntime::maxNameIndex()
{
    QFETCH(QStringList, names);
    QFETCH(int, result);
    WidgetsController controller(nullptr, 50, 50, false, 500, 500);
    for (const QString& name : names)
        QVERIFY(controller.addWidget(0, 0, 1, 1, 0, named(name), false));
    QCOMPARE(controller.maxNameIndex(QStringLiteral("lbl")), result);
}

void TestFormRuntime::widgetPlacementLookup()
{
    SessionManager session;
    WidgetsController controller(&session, 50, 50, false, 500, 500);
    QWidget* widget = new QWidget;
    QVERIFY(controller.addWidget(1, 2, 3, 4, 5, widget, true));
    const WidgetPlacement found = controller.widgetPlacement(widget);
    QCOMPARE(found.widget, widget);
    QCOMPARE(found.x1, 3);
    QVERIFY(found.required);
    QWidget stranger;
    // For an unknown widget the result is a null placement that still carries the controller's
    // session, so a caller has to ask isNull() before using the cells.
    const WidgetPlacement missing = controller.widgetPlacement(&stranger);
    QVERIFY(missing.isNull());
    QVERIFY(!missing.widget);
    QCOMPARE(missing.session, &session);
}

// The focus policy is set to strong beforehand, so the check shows that placing a widget takes it
// away. Both the widget and its proxy must refuse focus, as the scene asks the proxy.
void TestFormRuntime::plainWidgetsTakeNoFocus()
{
    WidgetsController controller(nullptr, 50, 50, false, 500, 500);
    QWidget* widget = new QWidget;
    widget->setFocusPolicy(Qt::StrongFocus);
    QVERIFY(controller.addWidget(0, 0, 1, 1, 0, widget, false));
    QCOMPARE(widget->focusPolicy(), Qt::NoFocus);
    QVERIFY(!(widget->graphicsProxyWidget()->flags() & QGraphicsItem::ItemIsFocusable));
}

void TestFormRuntime::showAnimationsNeedRunningViewer()
{
    SessionManager session;
    WidgetsController controller(&session, 50, 50, false, 500, 500);
    QWidget* widget = new QWidget;
    QVERIFY(controller.addWidget(0, 0, 10, 10, 0, widget, false));
    // Neither the viewer nor animation is switched on yet, so the proxy must keep the identity
    // transform.
    controller.startShowAnimations();
    QCOMPARE(widget->graphicsProxyWidget()->transform(), QTransform());
    // Animation alone is not enough: the session's form viewer flag is still off, so nothing may
    // start.
    session.setAnimationEnabled(true);
    controller.startShowAnimations();
    QCOMPARE(widget->graphicsProxyWidget()->transform(), QTransform());
}

// The name and its red border sheet come from the constructors that take a session, even when the
// session is null as in the third form. The one without arguments sets neither, and its session
// can be given later.
void TestFormRuntime::nativeNamesAndFollowsSize()
{
    SessionManager session;
    NativeWidgetController withSession(&session);
    QCOMPARE(withSession.objectName(), QStringLiteral("testNV"));
    QCOMPARE(withSession.styleSheet(), QStringLiteral("#testNV{ border : 1px solid red;}"));
    QCOMPARE(withSession.gridRows(), 50);
    QCOMPARE(withSession.gridCols(), 50);
    NativeWidgetController without;
    QVERIFY(without.objectName().isEmpty());
    QVERIFY(without.styleSheet().isEmpty());
    QVERIFY(!without.session());
    without.setSessionManager(&session);
    QCOMPARE(without.session(), &session);
    NativeWidgetController sized(nullptr, 10, 20);
    QCOMPARE(sized.objectName(), QStringLiteral("testNV"));
    QCOMPARE(sized.gridRows(), 10);
    QCOMPARE(sized.gridCols(), 20);

    sized.resize(200, 100);
    // Qt holds back the resize events of a hidden widget until it is shown. The form has to be
    // visible for its children to follow the resize below at once.
    sized.show();
    QWidget* widget = new QWidget;
    // 200 / 20 columns and 100 / 10 rows both give cells of 10 pixels, so 10 by 5 cells are 100 by
    // 50. Doubling the form doubles the cells and with them the child.
    QVERIFY(sized.addWidget(0, 0, 10, 5, 0, widget, false));
    QCOMPARE(widget->geometry(), QRect(0, 0, 100, 50));
    sized.resize(400, 200);
    QCOMPARE(widget->geometry(), QRect(0, 0, 200, 100));

    // Widgets added to a shown form show with it, unless they hid themselves.
    QWidget* shown = new QWidget;
    QWidget* hidden = new QWidget;
    // Calling hide() marks the widget as hidden on purpose, which Qt keeps apart from a widget
    // that has simply not been shown yet. The form has to respect that mark.
    hidden->hide();
    QVERIFY(sized.addWidget(0, 0, 1, 1, 0, shown, false));
    QVERIFY(sized.addWidget(0, 0, 1, 1, 0, hidden, false));
    QVERIFY(shown->isVisible());
    QVERIFY(!hidden->isVisible());
}

// Text fields are the exception to placed widgets losing their focus, because typing needs it in
// both the widget and the proxy. The label gets a strong policy first, to show that it is taken
// from a widget that is no text field.
void TestFormRuntime::lineEditsTakeFocus()
{
    SessionManager session;
    WidgetsController controller(&session, 50, 50, false, 500, 500);
    auto* edit = new LineEdit(&session, QStringLiteral("leAccount"));
    auto* parameter = new ParameterLineEdit(&session, QStringLiteral("leParameter"));
    auto* label = new TextLabel(&session, QStringLiteral("lblAccount"));
    label->setFocusPolicy(Qt::StrongFocus);
    for (QWidget* widget : QList<QWidget*>{edit, parameter, label})
        QVERIFY(controller.addWidget(0, 0, 10, 10, 0, widget, false));
    QCOMPARE(edit->focusPolicy(), Qt::StrongFocus);
    QVERIFY(edit->graphicsProxyWidget()->flags() & QGraphicsItem::ItemIsFocusable);
    QCOMPARE(parameter->focusPolicy(), Qt::StrongFocus);
    QVERIFY(parameter->graphicsProxyWidget()->flags() & QGraphicsItem::ItemIsFocusable);
    QCOMPARE(label->focusPolicy(), Qt::NoFocus);
    QVERIFY(!(label->graphicsProxyWidget()->flags() & QGraphicsItem::ItemIsFocusable));
}

// Gives the pixel rectangle worked out from the stored cells, by index in the placements. It cuts
// each value as placing does, so 3, 10, 13, 12 on cells of 20.48 by 15.36 give 61, 153, 204, 30,
// and a background gives the whole scene.
void TestFormRuntime::placementGeometry()
{
    WidgetsController controller(nullptr, 50, 50, false, 1024, 768);
    QWidget* widget = new QWidget;
    QVERIFY(controller.addWidget(3, 10, 13, 12, 0, widget, false));
    QVERIFY(controller.addWidget(5, 5, 6, 6, -2000, new BackgroundWidget, true));
    QCOMPARE(controller.placementGeometry(0), QRect(61, 153, 204, 30));
    QCOMPARE(controller.placementGeometry(1), QRect(0, 0, 1024, 768));
    // Two placements exist, so 2 and -1 lie just outside the list. Both give a null rectangle.
    QCOMPARE(controller.placementGeometry(2), QRect());
    QCOMPARE(controller.placementGeometry(-1), QRect());
    // The rectangle does not follow the widget when something moved it.
    widget->move(500, 500);
    QCOMPARE(controller.placementGeometry(0), QRect(61, 153, 204, 30));
}

// Reads a form file without any controller, for a caller that just wants to look at its content.
// The text ends at a zero byte, as it does for loadFromFile.
void TestFormRuntime::readFormFileOnce()
{
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.pmf"));
    writeFile(good, QByteArray("{\"viewId\": \"payPackItemView\", \"widgets\": []}") + '\0' + "tail");
    QVariantMap form;
    QVERIFY(BaseWidgetsController::readFormFile(good, &form));
    QCOMPARE(form.value(QStringLiteral("viewId")).toString(), QStringLiteral("payPackItemView"));

    const QString broken = dir.filePath(QStringLiteral("broken.pmf"));
    writeFile(broken, "{");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("reads as an empty form")));
    // A broken file still gives true, but the map is emptied, so the view id read from the good
    // file does not stay behind.
    QVERIFY(BaseWidgetsController::readFormFile(broken, &form));
    QVERIFY(form.isEmpty());
    // Reading alone does not keep the file from being saved over.
    WidgetsController controller(nullptr, 50, 50, false, 100, 100);
    // The mark that forbids saving over a broken file is set when a controller loads it. This
    // controller did not, so the save goes through.
    QVERIFY(controller.saveToFile(broken));

    // Puts something into the map first, so that the last check proves that a failed read empties
    // it too.
    form.insert(QStringLiteral("x"), 1);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Can't read the form file")));
    QVERIFY(!BaseWidgetsController::readFormFile(dir.filePath(QStringLiteral("missing.pmf")), &form));
    QVERIFY(form.isEmpty());
}

void TestFormRuntime::placementsTakeSkinStyle()
{
    KioskFixture fixture;
    auto* label = new TextLabel(&fixture.session, QStringLiteral("lblTitle"));
    label->setObjectName(QStringLiteral("lblTitle"));
    WidgetsController controller(&fixture.session, 50, 50, false, 500, 500);
    // Without a skin the widget keeps its own sheet.
    label->setStyleSheet(QStringLiteral("QWidget{color: red;}"));
    QVERIFY(controller.addWidget(0, 0, 10, 10, 0, label, false));
    QCOMPARE(label->styleSheet(), QStringLiteral("QWidget{color: red;}"));

    WidgetStyle style = KioskFixture::textStyle(QStringLiteral("#123456"), 20);
    style.setBgColor(QStringLiteral("#abcdef"));
    QVERIFY(fixture.loadSkin({{QStringLiteral("Labels"), style}}));
    // The style stands under "Labels" and not under the widget's name, so the skin finds it by the
    // label's class.
    const QString sheet = fixture.theme->widgetStyleSheet(true, label);
    QVERIFY(!sheet.isEmpty());
    WidgetPlacement placement = controller.placements().first();
    // The placement is a copy, but it points to the same widget, so styling through the copy
    // changes the label on the scene. The widget was placed before the skin existed and did not
    // restyle itself.
    placement.applyStyle();
    QCOMPARE(label->styleSheet(), sheet);

    // A widget the skin has no style for is left alone.
    QWidget* plain = new QWidget;
    plain->setStyleSheet(QStringLiteral("QWidget{color: blue;}"));
    QVERIFY(controller.addWidget(0, 0, 10, 10, 0, plain, false));
    QCOMPARE(plain->styleSheet(), QStringLiteral("QWidget{color: blue;}"));
}

// Returns what qExec returns, the number of failed tests, so 0 means that all passed.
int runFormRuntimeTests(int argc, char** argv)
{
    TestFormRuntime test;
    return QTest::qExec(&test, argc, argv);
}

// With cells of 10.5 by 9.75, cells 1, 2, 2, 3 give 10.5, 19.5, 21 and 29.25, cut to 10, 19, 21
// and 29. Cutting the position and the size apart differs from cutting the two edges and
// subtracting.
void TestFormRuntime::geometryTruncatesEachValue_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QRect>("cells");  // x, y, x1 - x, y1 - y
    QTest::addColumn<bool>("viewerRuns");
    QTest::addColumn<QRect>("pixels");
    QTest::newRow("widget") << QStringLiteral("QWidget") << QRect(1, 2, 2, 3) << false
                            << QRect(10, 19, 21, 29);
    // Each value is truncated on its own: neighbours may lie a pixel apart.
    QTest::newRow("column 1") << QStringLiteral("QWidget") << QRect(1, 0, 1, 1) << false
                              << QRect(10, 0, 10, 9);
    // Column 1 covers the pixels 10 to 19 and column 2 starts at 21, so pixel 20 belongs to
    // neither of them.
    QTest::newRow("column 2") << QStringLiteral("QWidget") << QRect(2, 0, 1, 1) << false
                              << QRect(21, 0, 10, 9);
    // The background takes 50 cells each way: 525 wide, and 487.5 high cut to 487. Its own cells
    // play no part.
    QTest::newRow("background") << QStringLiteral("BackgroundWidget") << QRect(3, 3, 1, 1) << false
                                << QRect(0, 0, 525, 487);
    // The designer's barcode marker shrinks only in a running preview; the plug-in's screens
    // always run. The speck keeps the 3-pixel minimum of every placed widget.
    QTest::newRow("barcode, no viewer")
        << QStringLiteral("BarcodeHandlerWidget") << QRect(1, 2, 2, 3) << false
        << (kPluginBuild ? QRect(1, 1, 3, 3) : QRect(10, 19, 21, 29));
    QTest::newRow("barcode, viewer runs")
        << QStringLiteral("BarcodeHandlerWidget") << QRect(1, 2, 2, 3) << true << QRect(1, 1, 3, 3);
}

void TestFormRuntime::geometryTruncatesEachValue()
{
    QFETCH(QString, className);
    QFETCH(QRect, cells);
    QFETCH(bool, viewerRuns);
    QFETCH(QRect, pixels);
    SessionManager session;
    // Must come before addWidget, because the geometry of the barcode widget is decided while it
    // is being placed.
    session.setIsFormViewerRun(viewerRuns);
    FractionalCells form(&session);
    QWidget* widget = nullptr;
    if (className == QLatin1String("BackgroundWidget"))
        widget = new BackgroundWidget;
    else if (className == QLatin1String("BarcodeHandlerWidget"))
        widget = new BarcodeHandlerWidget(&session);
    else
        widget = new QWidget;
    QVERIFY(form.addWidget(cells.x(), cells.y(), cells.x() + cells.width(), cells.y() + cells.height(), 0,
                           widget, false));
    QCOMPARE(widget->geometry(), pixels);
    // Indexes outside the placements change nothing.
    widget->setGeometry(5, 6, 7, 8);
    // One index below and one past the end of the list. The geometry set by hand just above has to
    // survive both calls, and the valid index after them then brings back the placed rectangle.
    form.updateWidgetGeometry(-1);
    form.updateWidgetGeometry(form.placements().size());
    QCOMPARE(widget->geometry(), QRect(5, 6, 7, 8));
    form.updateWidgetGeometry(form.placements().size() - 1);
    QCOMPARE(widget->geometry(), pixels);
}

// An empty "styles" text makes loadSkin leave that file out, which is what makes the skin one of
// the old format.
void TestFormRuntime::oldFormatSkinStylesByName_data()
{
    QTest::addColumn<QByteArray>("stylesFile");  // empty: the old format, no "styles"
    QTest::addColumn<bool>("viewerRuns");
    QTest::newRow("old format, viewer runs") << QByteArray() << true;
    QTest::newRow("old format, editor look") << QByteArray() << false;
    QTest::newRow("new format") << QByteArray(R"({"mainStyles": {"Labels": {"color": "#445566"}}})") << true;
}

void TestFormRuntime::oldFormatSkinStylesByName()
{
    // The plug-in's build styles the widgets of an old-format skin by their object names,
    // from the skin's "style" file; the designer's build styles by class in both formats.
    QFETCH(QByteArray, stylesFile);
    QFETCH(bool, viewerRuns);
    KioskFixture fixture;
    fixture.session.setIsFormViewerRun(viewerRuns);
    TerminalTheme theme;
    QVERIFY(loadSkin(fixture, theme,
                     R"({"lblTitle": {"color": "#123456"}, "btnCancel": {"bgcolor": "#654321"}})",
                     stylesFile));
    fixture.session.setCurrentTheme(&theme);
    // Styling by name needs both conditions, the plug-in's build and an old-format skin. Any other
    // combination takes the second branch below.
    const bool byName = kPluginBuild && theme.isOldFormat();

    WidgetsController controller(&fixture.session, 50, 50, false, 500, 500);
    // Three cases in one form: a label with a named style, a button whose text is fitted to its
    // cells, and a label whose name the skin does not know.
    controller.loadFromMap(QVariantMap{
        {QStringLiteral("widgets"),
         QVariantList{
             placedWidget(QStringLiteral("TextLabel"), QStringLiteral("lblTitle"), 0, 10, false),
             placedWidget(QStringLiteral("PushButton"), QStringLiteral("btnCancel"), 10, 20, true),
             placedWidget(QStringLiteral("TextLabel"), QStringLiteral("lblOther"), 20, 30, false)}}});
    QWidget* title = controller.getWidgetByName(QStringLiteral("lblTitle"));
    QWidget* cancel = controller.getWidgetByName(QStringLiteral("btnCancel"));
    QWidget* other = controller.getWidgetByName(QStringLiteral("lblOther"));
    // Checked before any use, because a record that made no widget would give a null pointer to
    // the comparisons below.
    QVERIFY(title && cancel && other);

    if (byName) {
        // The named style, in the look of the session's state.
        QCOMPARE(title->styleSheet(),
                 theme.buildStyleSheet(viewerRuns, QStringLiteral("lblTitle"), QStringLiteral("TextLabel"),
                                       theme.namedStyle(QStringLiteral("lblTitle"))));
        QVERIFY(title->styleSheet().contains(QLatin1String("#123456")));
        // A widget whose text is fitted keeps to its named style.
        QVERIFY(cancel->styleSheet().contains(QLatin1String("#654321")));
        // A name without a style gets a default one in the skin.
        QVERIFY(theme.hasNamedStyle(QStringLiteral("lblOther")));
        QCOMPARE(other->styleSheet(),
                 theme.buildStyleSheet(viewerRuns, QStringLiteral("lblOther"), QStringLiteral("TextLabel"),
                                       WidgetStyle()));
    } else {
        // The colours that stand under object names must not show up when styles go by class.
        QVERIFY(!title->styleSheet().contains(QLatin1String("#123456")));
        QVERIFY(!cancel->styleSheet().contains(QLatin1String("#654321")));
        QVERIFY(!theme.hasNamedStyle(QStringLiteral("lblOther")));
        const QString sheet = theme.widgetStyleSheet(true, other);
        // An empty sheet means that the skin has no style for this class. The widget then keeps
        // its own sheet, so there is nothing to compare with.
        if (!sheet.isEmpty())
            QCOMPARE(other->styleSheet(), sheet);
    }
}

void TestFormRuntime::unstyledNameGetsDefaultStyle_data()
{
    QTest::addColumn<bool>("oldFormat");
    QTest::addColumn<QString>("className");
    QTest::addColumn<bool>("fitted");
    // Builds all eight combinations of skin format, class and fitting, as the default style must
    // not depend on the class or on whether the text is fitted.
    for (const bool oldFormat : {true, false}) {
        for (const char* className : {"TextLabel", "PushButton"}) {
            for (const bool fitted : {true, false})
                QTest::addRow("%s skin, %s, %s", oldFormat ? "old" : "new", className,
                              fitted ? "text fitted" : "text not fitted")
                    << oldFormat << QString::fromLatin1(className) << fitted;
        }
    }
}

void TestFormRuntime::unstyledNameGetsDefaultStyle()
{
    // Under an old-format skin the plug-in's build styles a widget without a named style
    // from a default one that it adds to the skin under the widget's name, whether or not
    // the widget fits its text; a new-format skin keeps its named styles as they are.
    QFETCH(bool, oldFormat);
    QFETCH(QString, className);
    QFETCH(bool, fitted);
    KioskFixture fixture;
    fixture.session.setIsFormViewerRun(true);
    TerminalTheme theme;
    QVERIFY(loadSkin(fixture, theme, R"({"lblTitle": {"color": "#123456"}})",
                     oldFormat ? QByteArray()
                               : QByteArray(R"({"mainStyles": {"Labels": {"color": "#445566"}}})")));
    fixture.session.setCurrentTheme(&theme);
    const QString name = QStringLiteral("wgtUnstyled");
    // Confirms that the name is unknown before the load, so finding it afterwards shows that the
    // load added it.
    QVERIFY(!theme.hasNamedStyle(name));

    WidgetsController controller(&fixture.session, 50, 50, false, 500, 500);
    controller.loadFromMap(
        QVariantMap{{QStringLiteral("widgets"), QVariantList{placedWidget(className, name, 0, 20, fitted)}}});
    QWidget* widget = controller.getWidgetByName(name);
    QVERIFY(widget);

    if (kPluginBuild && oldFormat) {
        QVERIFY(theme.hasNamedStyle(name));
        // The added style is equal to a freshly made WidgetStyle, and the widget's sheet is built
        // from that same default.
        QCOMPARE(theme.namedStyle(name), WidgetStyle());
        QCOMPARE(widget->styleSheet(), theme.buildStyleSheet(true, name, className, WidgetStyle()));
    } else {
        // In the other combinations loading a form must leave the skin as it was, or saving the
        // skin would write styles that nobody defined.
        QVERIFY(!theme.hasNamedStyle(name));
    }
}

void TestFormRuntime::loadedTextTakesPlacedSheet_data()
{
    QTest::addColumn<bool>("oldFormat");
    QTest::addColumn<bool>("autoSize");
    for (const bool oldFormat : {false, true}) {
        for (const bool autoSize : {true, false})
            QTest::addRow("%s skin, text %s", oldFormat ? "old" : "new", autoSize ? "fitted" : "not fitted")
                << oldFormat << autoSize;
    }
}

void TestFormRuntime::loadedTextTakesPlacedSheet()
{
    // A loaded text widget shows the sheet the skin gives a placed widget: in the font that
    // its fit chose, a smaller one for a text too long for its cell, or without a fit in
    // the skin's own font. Styling the placed widget again keeps that sheet.
    QFETCH(bool, oldFormat);
    QFETCH(bool, autoSize);
    KioskFixture fixture;
    fixture.session.setIsFormViewerRun(true);
    const WidgetStyle big = KioskFixture::textStyle(QStringLiteral("#123456"), 28);
    // The style is turned into JSON because the skin is read from files. The same object then
    // serves under the button's name in "style" and under its class group in "styles", so both
    // formats describe the same look.
    const QJsonObject style = QJsonObject::fromVariantMap(WidgetStyle::toVariantMap(big));
    TerminalTheme theme;
    QVERIFY(loadSkin(fixture, theme, QJsonDocument(QJsonObject{{QStringLiteral("btnPay"), style}}).toJson(),
                     oldFormat ? QByteArray()
                               : QJsonDocument(QJsonObject{{QStringLiteral("mainStyles"),
                                                            QJsonObject{{QStringLiteral("Buttons"), style}}}})
                                     .toJson()));
    fixture.session.setCurrentTheme(&theme);
    // The designer's build has no style for any widget of an old-format skin.
    const bool styled = kPluginBuild || !oldFormat;

    // Five columns of 10 pixels make the button 50 pixels wide, far too narrow for its sentence at
    // 28 points. With fitting switched on the font therefore has to shrink.
    QVariantMap record = placedWidget(QStringLiteral("PushButton"), QStringLiteral("btnPay"), 0, 5, autoSize);
    // value() returns copies of the nested maps, so the text is added to the copy, which is then
    // put back into the record.
    QVariantMap wgt = record.value(QStringLiteral("wgt")).toMap();
    wgt.insert(QStringLiteral("localeText"),
               QVariantMap{{QStringLiteral("ru_RU"), QStringLiteral("Pay for the mobile services")}});
    record.insert(QStringLiteral("wgt"), wgt);
    WidgetsController controller(&fixture.session, 50, 50, false, 500, 500);
    controller.loadFromMap(QVariantMap{{QStringLiteral("widgets"), QVariantList{record}}});
    auto* button = qobject_cast<PushButton*>(controller.getWidgetByName(QStringLiteral("btnPay")));
    QVERIFY(button);

    const std::optional<QFont> font = button->fittedFont();
    // A fitted font exists exactly when the form asked for fitting. Without it the skin's own size
    // applies.
    QCOMPARE(font.has_value(), autoSize);
    if (font)
        QVERIFY(font->pointSize() < 28);
    // The expected sheet is built from the font that the button reports, so the test does not
    // depend on which size the fit arrives at with the fonts of a given machine.
    const QString sheet = theme.placedStyleSheet(true, button, font);
    QCOMPARE(button->styleSheet(), sheet);
    QCOMPARE(sheet.contains(QLatin1String("#123456")), styled);
    // The skin's 28 points may appear just when the skin styles the button and no fit replaced the
    // size.
    QCOMPARE(sheet.contains(QLatin1String("28pt")), styled && !autoSize);
    WidgetPlacement placement = controller.widgetPlacement(button);
    // Styles the button a second time through a copy of its placement. Had the fitted font not
    // been taken into account again, the sheet would go back to the skin's 28 points.
    placement.applyStyle();
    QCOMPARE(button->styleSheet(), sheet);
}

#include "tst_formruntime.moc"
