// Forms from outside that would hurt: the kiosk widgets that load forms of their own
// (keyboards, popups, quick searches) named in their own forms, directly or through each
// other, chains of embedded forms deeper than the limit, grid sizes and cells far out of
// range, and file names that would leave their folder.

#include "backgroundwidget.h"
#include "basewidgetscontroller.h"
#include "customdigitalkeyboard.h"
#include "customfullkeyboard.h"
#include "kioskfixture.h"
#include "nativewidgetcontroller.h"
#include "popupwidget.h"
#ifndef TERMINAL_PLUGIN_BUILD
#include "providerquicksearchwidget.h"
#endif
#include "testfiles.h"
#include "widgetplacement.h"
#include "widgetscontroller.h"

#include <QDir>
#include <QJsonDocument>
#include <QtTest>

#include <limits>

// Builds small form files in a temporary project, loads them through the form controllers and
// checks that the result stays bounded. For embedding, the helpers write numbered forms whose one
// widget names another numbered form, load a screen over the first, then walk from widget to inner
// form to widget and count. The other tests feed grid sizes, cells and file names straight to a
// controller or a placement and read back what was kept. An expected warning is registered before
// the load that raises it, because QtTest matches only messages that arrive afterwards and fails a
// test whose expected message stays away.
PELMARK_USE_NAMESPACE

namespace {

using TestFiles::writeFile;

// The index key is a parameter because the embedding classes don't share one: a popup reads its
// number under another key than a keyboard. indexKey() gives the key that fits the class.
QVariantMap embedding(const QString& className, const QString& objectName, const QString& indexKey, int index)
{
    return QVariantMap{{QStringLiteral("className"), className},
                       {QStringLiteral("objectName"), objectName},
                       {indexKey, index}};
}

// A form with one record at cells 0, 0 to 10, 10.
QByteArray formWith(const QVariantMap& wgt)
{
    // The cells run from 0 to 10 on both axes, so they fit the 50 by 50 grid of the screens that
    // load this record; a refused place would end the chain early and look like a refused form.
    const QVariantMap record{{QStringLiteral("position"),
                              QVariantMap{{QStringLiteral("x"), 0},
                                          {QStringLiteral("y"), 0},
                                          {QStringLiteral("x1"), 10},
                                          {QStringLiteral("y1"), 10},
                                          {QStringLiteral("z"), 1}}},
                             {QStringLiteral("wgt"), wgt}};
    return QJsonDocument::fromVariant(QVariantMap{{QStringLiteral("widgets"), QVariantList{record}}})
        .toJson();
}

// Where the project keeps the numbered form of each embedding class.
QString formPath(const KioskFixture& fixture, const QString& className, int index)
{
    // These paths have to match the ones the widgets open. If they drift apart, the outer widget
    // finds no form and the depth checks see 0. PopupWidget with index 2 gives
    // popupWidgets/popupWidget_2.pmf under the project folder.
    const QString dir = fixture.project.projectDir();
    if (className == QLatin1String("PopupWidget"))
        return dir + QStringLiteral("/popupWidgets/popupWidget_%1.pmf").arg(index);
    if (className == QLatin1String("ProviderQuickSearchWidget"))
        return dir + QStringLiteral("/providerQuickSearch/providerQuickSearch_%1.pmf").arg(index);
    if (className == QLatin1String("CustomFullKeyboard"))
        return dir + QStringLiteral("/fullKeyboards/customFullKeyboard_%1.pmf").arg(index);
    // Any class not matched above ends up here, so a new embedding class needs its own branch, in
    // indexKey() and innerForm() as well.
    return dir + QStringLiteral("/digitalKeyboards/customDigitalKeyboard_%1.pmf").arg(index);
}

QString indexKey(const QString& className)
{
    if (className == QLatin1String("PopupWidget"))
        return QStringLiteral("wgtIndex");
    if (className == QLatin1String("ProviderQuickSearchWidget"))
        return QStringLiteral("widgetIndex");
    // Both keyboard classes share this key, which is why neither is tested for by name.
    return QStringLiteral("keyboardIndex");
}

// Writes the form file that the owner class opens under ownerIndex, holding one widget that asks
// for form innerIndex of the inner class. Equal classes and indexes make a form that contains
// itself.
void writeEmbeddingForm(const KioskFixture& fixture, const QString& ownerClass, int ownerIndex,
                        const QString& innerClass, int innerIndex)
{
    const QString path = formPath(fixture, ownerClass, ownerIndex);
    // The folder of a class may not exist yet in a fresh project, and writing the file doesn't
    // need to rely on it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    writeFile(path,
              formWith(embedding(innerClass, QStringLiteral("inner%1").arg(innerClass), indexKey(innerClass),
                                 innerIndex)));
}

// The inner form of an embedding widget.
NativeWidgetController* innerForm(QWidget* widget)
{
    // The classes are tried one after the other because each offers its form through its own
    // accessor. A null widget or one of another class passes every cast and gives null, which is
    // what ends the walk in nestedDepth().
    if (auto* popup = qobject_cast<PopupWidget*>(widget))
        return popup->view();
#ifndef TERMINAL_PLUGIN_BUILD
    if (auto* search = qobject_cast<ProviderQuickSearchWidget*>(widget))
        return search->view();
#endif
    if (auto* full = qobject_cast<CustomFullKeyboard*>(widget))
        return full->keyboardForm();
    if (auto* digital = qobject_cast<CustomDigitalKeyboard*>(widget))
        return digital->keyboardForm();
    return nullptr;
}

// The first widget of an inner form that is not its background.
QWidget* firstWidget(NativeWidgetController* form)
{
    // The background is a placement like the others, so it has to be skipped by type. A form that
    // was refused, or that holds nothing but a background, gives null.
    for (const WidgetPlacement& placement : form->widgetPlacements()) {
        if (!qobject_cast<BackgroundWidget*>(placement.widget))
            return placement.widget;
    }
    return nullptr;
}

// How many forms down the chain of embedded widgets hold a widget, from the outer one.
int nestedDepth(QWidget* outer)
{
    // Only forms that hold a widget count. With popup 1 embedding itself, the outer popup's form
    // holds the inner popup, so depth becomes 1; the inner popup's form is empty, firstWidget()
    // gives null and the loop stops before counting it.
    int depth = 0;
    QWidget* widget = outer;
    while (NativeWidgetController* form = innerForm(widget)) {
        widget = firstWidget(form);
        if (!widget)
            break;
        ++depth;
    }
    return depth;
}

// Loads a screen holding the outer embedding widget.
QWidget* loadOuter(WidgetsController& screen, const QString& className, int index)
{
    // The screen comes from a map and not from a numbered file, so it is no member of the cycle or
    // chain under test. The form still passes through JSON text, so its numbers arrive with the
    // types a parsed file would give.
    screen.loadFromMap(QJsonDocument::fromJson(formWith(embedding(className, QStringLiteral("outer"),
                                                                  indexKey(className), index)))
                           .toVariant()
                           .toMap());
    return screen.getWidgetByName(QStringLiteral("outer"));
}

}  // namespace

// QtTest runs the private slots as tests and takes the rows of a test from the slot of the same
// name ending in _data, so renaming one means renaming both.
class TestHostileForms : public QObject
{
    Q_OBJECT

private slots:
    void widgetEmbeddingItsOwnForm_data();
    void widgetEmbeddingItsOwnForm();
    void formsEmbeddingEachOther_data();
    void formsEmbeddingEachOther();
    void chainOfEmbeddedFormsStopsAtTheLimit();
    void hugeGridFromAFile_data();
    void hugeGridFromAFile();
    void farCellsStayWithinPixels();
    void refusedWidgetsAreDeleted_data();
    void refusedWidgetsAreDeleted();
    void fileNamesLeavingTheirFolder_data();
    void fileNamesLeavingTheirFolder();
};

void TestHostileForms::widgetEmbeddingItsOwnForm_data()
{
    QTest::addColumn<QString>("className");
    QTest::newRow("popup") << QStringLiteral("PopupWidget");
#ifndef TERMINAL_PLUGIN_BUILD
    // The plug-in's build has no provider quick search.
    QTest::newRow("quick search") << QStringLiteral("ProviderQuickSearchWidget");
#endif
    QTest::newRow("custom full keyboard") << QStringLiteral("CustomFullKeyboard");
    QTest::newRow("custom digital keyboard") << QStringLiteral("CustomDigitalKeyboard");
}

void TestHostileForms::widgetEmbeddingItsOwnForm()
{
    QFETCH(QString, className);
    // Declared before the screen so that it is destroyed after it: the screen is given a pointer
    // to the fixture's session.
    KioskFixture fixture;
    writeEmbeddingForm(fixture, className, 1, className, 1);
    WidgetsController screen(&fixture.session, 50, 50, false, 800, 600);
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("embeds itself is not loaded again")));
    QWidget* outer = loadOuter(screen, className, 1);
    QVERIFY(outer);
    // The outer widget shows its form once; the copy inside it stays empty.
    QCOMPARE(nestedDepth(outer), 1);
    QWidget* inner = firstWidget(innerForm(outer));
    // The inner widget itself is still created with its proper class; what is held back is the
    // loading of its form. The next two checks tell an existing but empty form from a missing one.
    QCOMPARE(BaseWidgetsController::formClassName(inner), className);
    QVERIFY(innerForm(inner));
    QVERIFY(innerForm(inner)->placements().isEmpty());
}

void TestHostileForms::formsEmbeddingEachOther_data()
{
    QTest::addColumn<QStringList>("cycle");  // each class embeds the next; the last the first
    QTest::newRow("popup and keyboard")
        << QStringList{QStringLiteral("PopupWidget"), QStringLiteral("CustomDigitalKeyboard")};
#ifndef TERMINAL_PLUGIN_BUILD
    QTest::newRow("quick search, popup, full keyboard")
        << QStringList{QStringLiteral("ProviderQuickSearchWidget"), QStringLiteral("PopupWidget"),
                       QStringLiteral("CustomFullKeyboard")};
#endif
    QTest::newRow("two popups") << QStringList{QStringLiteral("PopupWidget"), QStringLiteral("PopupWidget")};
}

void TestHostileForms::formsEmbeddingEachOther()
{
    QFETCH(QStringList, cycle);
    KioskFixture fixture;
    // Numbers 1, 2, 3 ... in the order of the cycle, so that two of a class differ.
    for (int i = 0; i < cycle.size(); ++i) {
        // The remainder closes the ring. With three classes, i = 2 gives next = 0, so form 3
        // embeds form 1 of the first class. With two popups, popupWidget_1 names 2 and
        // popupWidget_2 names 1; under one shared number the second would overwrite the first.
        const int next = (i + 1) % cycle.size();
        writeEmbeddingForm(fixture, cycle.at(i), i + 1, cycle.at(next), next + 1);
    }
    WidgetsController screen(&fixture.session, 50, 50, false, 800, 600);
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("embeds itself is not loaded again")));
    QWidget* outer = loadOuter(screen, cycle.first(), 1);
    QVERIFY(outer);
    // Every form of the cycle is shown once; the widget that would open the first again
    // stays empty.
    QCOMPARE(nestedDepth(outer), cycle.size());

    // Once the loads are over the same forms load again, for example on another screen.
    WidgetsController other(&fixture.session, 50, 50, false, 800, 600);
    // One call covers one message, so the second load needs its own. It also proves that the cycle
    // is detected afresh here.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("embeds itself is not loaded again")));
    // A missing outer widget would give depth 0 and fail the comparison, since innerForm() accepts
    // null.
    QCOMPARE(nestedDepth(loadOuter(other, cycle.first(), 1)), cycle.size());
}

void TestHostileForms::chainOfEmbeddedFormsStopsAtTheLimit()
{
    KioskFixture fixture;
    // Four forms more than the limit, so that the walk ends because of the limit and not because
    // the files run out. The last form names a number that has no file, which is never reached as
    // long as the limit holds.
    const int chain = BaseWidgetsController::MaxFormNesting + 4;
    for (int i = 1; i <= chain; ++i)
        writeEmbeddingForm(fixture, QStringLiteral("PopupWidget"), i, QStringLiteral("PopupWidget"), i + 1);
    WidgetsController screen(&fixture.session, 50, 50, false, 800, 600);
    // The pattern spells out 8, while the chain length and the expected depth follow
    // MaxFormNesting; changing the limit means looking at this text too.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("forms nest deeper than 8 levels")));
    QWidget* outer = loadOuter(screen, QStringLiteral("PopupWidget"), 1);
    QVERIFY(outer);
    // The screen is not counted: with a limit of 8, forms 1 to 8 show their widget and the popup
    // that asks for form 9 stays empty.
    QCOMPARE(nestedDepth(outer), BaseWidgetsController::MaxFormNesting);
}

void TestHostileForms::hugeGridFromAFile_data()
{
    // Sizes are kept as text and pasted into the JSON unchanged, because values such as 1e30 fit
    // no integer type. The expected sizes are the nearest ends of the range 1 to 1000, so 0
    // columns become 1, while a size already in range, such as 40 rows, stays as it is.
    QTest::addColumn<QByteArray>("rows");
    QTest::addColumn<QByteArray>("cols");
    QTest::addColumn<int>("keptRows");
    QTest::addColumn<int>("keptCols");
    QTest::newRow("largest int") << QByteArray("2147483647") << QByteArray("2147483647") << 1000 << 1000;
    QTest::newRow("beyond 64 bits") << QByteArray("1e30") << QByteArray("123456789012") << 1000 << 1000;
    QTest::newRow("zero columns") << QByteArray("40") << QByteArray("0") << 40 << 1;
    QTest::newRow("negative rows") << QByteArray("-2147483648") << QByteArray("30") << 1 << 30;
}

void TestHostileForms::hugeGridFromAFile()
{
    QFETCH(QByteArray, rows);
    QFETCH(QByteArray, cols);
    QFETCH(int, keptRows);
    QFETCH(int, keptCols);
    KioskFixture fixture;
    const QString path = fixture.dir.filePath(QStringLiteral("huge.pmf"));
    writeFile(path,
              "{\"gridRows\": " + rows + ", \"gridCols\": " + cols
                  + ", \"viewId\": \"v\", \"widgets\": ["
                    "{\"position\": {\"x\": 0, \"y\": 0, \"x1\": 2147483647, \"y1\": 2147483647},"
                    " \"wgt\": {\"className\": \"CustomImage\", \"objectName\": \"img\"}}]}");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("kept within 1 to 1000")));
    WidgetsController screen(&fixture.session, 50, 50, false, 800, 600);
    QVERIFY(screen.loadFromFile(path));
    QCOMPARE(screen.gridRows(), keptRows);
    QCOMPARE(screen.gridCols(), keptCols);
    // The background comes first and the image from the file second, which the indexes below
    // depend on.
    QCOMPARE(screen.placements().size(), 2);
    // Cells far past the grid give pixels that fit, and the grid lines stay bounded.
    const QRect label = screen.placements().at(1).widget->geometry();
    QVERIFY(label.width() > 0 && label.height() > 0);
    QCOMPARE(screen.placements().first().widget->geometry(), QRect(0, 0, 800, 600));
    screen.drawGrid();
    // A grid of n columns has n + 1 lines, counting both borders: 1000 columns give 1001 lines,
    // and 1 column gives 2.
    QCOMPARE(screen.verticalGridLines().size(), keptCols + 1);
    QCOMPARE(screen.horizontalGridLines().size(), keptRows + 1);

    // The same file in a widget-based holder.
    NativeWidgetController native(&fixture.session);
    // Sized before loading, because the background is expected to fill exactly this area.
    native.resize(400, 300);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("kept within 1 to 1000")));
    QVERIFY(native.loadFromFile(path));
    QCOMPARE(native.gridCols(), keptCols);
    QCOMPARE(native.placements().first().widget->geometry(), QRect(0, 0, 400, 300));

    // Rescaling from the kept grid divides by what is kept, never by 0.
    screen.setGridSize(10, 10);
    QCOMPARE(screen.gridCols(), 10);
}

void TestHostileForms::farCellsStayWithinPixels()
{
    WidgetsController screen(nullptr, 1000, 1000, false, 4000, 4000);
    QWidget* widget = new QWidget;
    // The span from low to high is 4294967295 cells, which in 32-bit arithmetic would wrap to -1
    // and turn the width negative.
    const int low = std::numeric_limits<int>::min();
    const int high = std::numeric_limits<int>::max();
    QVERIFY(screen.addWidget(low, low, high, high, 0, widget, false));
    const QRect geometry = widget->geometry();
    // Whatever is kept, the arithmetic neither wraps nor turns the rectangle inside out.
    QVERIFY(geometry.left() <= 0);
    QVERIFY(geometry.top() <= 0);
    QVERIFY(geometry.width() >= 3);
    QVERIFY(geometry.height() >= 3);
    // A changed grid computes the geometry again from the extreme cells, so the lower bound on the
    // width has to hold on this path as well.
    screen.setGridSize(1000, 3);
    QVERIFY(widget->geometry().width() >= 3);
}

void TestHostileForms::refusedWidgetsAreDeleted_data()
{
    QTest::addColumn<bool>("native");
    QTest::newRow("scene") << false;
    QTest::newRow("child widgets") << true;
}

void TestHostileForms::refusedWidgetsAreDeleted()
{
    QFETCH(bool, native);
    KioskFixture fixture;
    // Places the form refuses: past the grid, empty, inverted.
    const QByteArray form = R"({"widgets": [
        {"position": {"x": 60, "y": 0, "x1": 70, "y1": 5}, "wgt": {"className": "PushButton", "objectName": "a", "autoClick": 1}},
        {"position": {"x": 3, "y": 3, "x1": 3, "y1": 5}, "wgt": {"className": "TextLabel", "objectName": "b"}},
        {"position": {"x": 5, "y": 9, "x1": 9, "y1": 2}, "wgt": {"className": "ProvidersTableWidget", "objectName": "c"}},
        {"position": {"x": 0, "y": 0, "x1": 5, "y1": 5}, "wgt": {"className": "TextLabel", "objectName": "kept"}}
    ]})";
    // Both holders are driven through the base class, so the two rows check one and the same
    // behaviour for widgets in a scene and for child widgets.
    std::unique_ptr<BaseWidgetsController> holder;
    if (native)
        holder.reset(new NativeWidgetController(&fixture.session));
    else
        holder.reset(new WidgetsController(&fixture.session, 50, 50, false, 500, 500));
    fixture.session.setIsFormViewerRun(true);
    holder->loadFromMap(QJsonDocument::fromJson(form).toVariant().toMap());
    QList<QPointer<QWidget>> refused;
    for (const WidgetPlacement& placement : holder->loadedPlacements()) {
        // The records to be refused have one-letter names and the accepted one is called "kept",
        // so the length of the name tells them apart. QPointer turns null once its widget is
        // destroyed, which the check after the event delivery relies on.
        if (placement.widget && placement.widget->objectName().size() == 1)
            refused << placement.widget;
    }
    QCOMPARE(refused.size(), 3);
    // The background and "kept". The refused widgets are still found in loadedPlacements() but are
    // not among the placements of the form.
    QCOMPARE(holder->placements().size(), 2);
    QVERIFY(holder->getWidgetByName(QStringLiteral("kept")));
    // No event loop runs inside the test, so deletions requested with deleteLater() would stay
    // queued; this call delivers them at once.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QPointer<QWidget>& widget : refused)
        QVERIFY(!widget);
    // Asked again after the deletions, to show that they spared the accepted widget.
    QVERIFY(holder->getWidgetByName(QStringLiteral("kept")));
}

void TestHostileForms::fileNamesLeavingTheirFolder_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("applied");

    const QList<QPair<QString, QString>> keys{
        {QStringLiteral("SoundFilePlayer"), QStringLiteral("file")},
        {QStringLiteral("SoundFilePlayer"), QStringLiteral("uid")},
        {QStringLiteral("GifImage"), QStringLiteral("fileName")},
        {QStringLiteral("SwfWidget"), QStringLiteral("fileName")},
        {QStringLiteral("InformationTabButton"), QStringLiteral("textFileName")},
        {QStringLiteral("ConnectionStatusWidget"), QStringLiteral("noConnectionImage")},
        {QStringLiteral("ConnectionStatusWidget"), QStringLiteral("greenSignalImage")},
        {QStringLiteral("ConnectionStatusWidget"), QStringLiteral("yellowMedSignalImage")},
    };
    // Only a bare name is accepted. "sub/inside.bin" is refused although it stays below the
    // folder, and the backslash form is refused on every platform, not just where it separates
    // folders. Eight keys and five names make 40 rows.
    const QList<QPair<QString, bool>> names{
        {QStringLiteral("plain.bin"), true},        {QStringLiteral("../outside.bin"), false},
        {QStringLiteral("/etc/passwd"), false},     {QStringLiteral("sub/inside.bin"), false},
        {QStringLiteral("..\\outside.bin"), false},
    };
    for (const auto& key : keys) {
        for (const auto& name : names) {
            QTest::addRow("%s %s %s", qPrintable(key.first), qPrintable(key.second), qPrintable(name.first))
                << key.first << key.second << name.first << name.second;
        }
    }
}

void TestHostileForms::fileNamesLeavingTheirFolder()
{
    QFETCH(QString, className);
    QFETCH(QString, key);
    QFETCH(QString, name);
    QFETCH(bool, applied);
    KioskFixture fixture;
    QVariantMap wgt{{QStringLiteral("className"), className},
                    {QStringLiteral("objectName"), QStringLiteral("w")}};
    // The serializer writes what the widget kept: the name, or its default in its place.
    WidgetPlacement bare(&fixture.session);
    // This first load leaves the key out, so what is written back is the widget's own default. The
    // default differs between classes, and reading it here saves listing it in the table.
    bare.loadFromMap(&fixture.session, QVariantMap{{QStringLiteral("wgt"), wgt}});
    QVERIFY(bare.widget);
    const QString kept = bare.saveToMap().value(QStringLiteral("wgt")).toMap().value(key).toString();
    delete bare.widget;

    // Registered after the load without the key, so only the load that carries the bad name can
    // satisfy it. A name that is applied registers nothing.
    if (!applied)
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("no plain file name; it is left out")));
    wgt.insert(key, name);
    WidgetPlacement placement(&fixture.session);
    placement.loadFromMap(&fixture.session, QVariantMap{{QStringLiteral("wgt"), wgt}});
    QVERIFY(placement.widget);
    const QVariantMap written = placement.saveToMap().value(QStringLiteral("wgt")).toMap();
    // For "plain.bin" the name comes back unchanged; for "../outside.bin" the result has to equal
    // the default read earlier, so a refused name neither survives nor blanks the setting.
    QCOMPARE(written.value(key).toString(), applied ? name : kept);
    delete placement.widget;
}

// Creates no application object, so the caller must have a QApplication before calling, as the
// tests build widgets. The result is 0 when all tests pass.
int runHostileFormTests(int argc, char** argv)
{
    TestHostileForms test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hostileforms.moc"
