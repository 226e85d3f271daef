/*
 * Checks that gradients survive being written as XML and read back, that their style sheet code
 * has the expected text and is accepted by Qt, and that the picker and editor dialogs act on a
 * GradientManager. The storage tests fill one manager, turn it into text with saveState, feed that
 * or hand-written text to restoreState, and compare names and gradients. The table-driven tests
 * take their rows from the slot of the same name ending in _data. The picker tests register a
 * callback with ModalDriver first, because the call that opens a dialog returns only once it is
 * closed.
 */
#include "gradienteditdialog.h"
#include "gradientmanager.h"
#include "gradientutils.h"
#include "gradientviewdialog.h"
#include "kioskfixture.h"
#include "modaldriver.h"
#include "scriptedprompt.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDomDocument>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

PELMARK_USE_NAMESPACE

Q_DECLARE_METATYPE(QGradient)

namespace {

// The two stops differ in colour and in alpha (255 and 128), so a writer or reader that drops the
// alpha channel changes the result.
QLinearGradient linear(qreal x1, qreal y1, qreal x2, qreal y2)
{
    QLinearGradient g(x1, y1, x2, y2);
    g.setColorAt(0, QColor(255, 0, 0, 255));
    g.setColorAt(1, QColor(0, 0, 255, 128));
    return g;
}

// Writes the map through a temporary manager and reads the text into the caller's manager. The
// result of restoreState is not checked here, so callers have to look at what restored holds.
QString roundTrip(const QMap<QString, QGradient>& gradients, GradientManager* restored)
{
    GradientManager manager;
    for (auto it = gradients.cbegin(); it != gradients.cend(); ++it)
        manager.addGradient(it.key(), it.value());
    const QString text = GradientUtils::saveState(&manager);
    GradientUtils::restoreState(restored, text);
    return text;
}

// Field by field first, so that a failure names the field.
void compareGradients(const QGradient& back, const QGradient& expected)
{
    // A failed check in a helper returns from the helper only. The calling test goes on, though Qt
    // Test still records the failure.
    QCOMPARE(back.type(), expected.type());
    QCOMPARE(back.spread(), expected.spread());
    QCOMPARE(back.coordinateMode(), expected.coordinateMode());
    QCOMPARE(back.stops(), expected.stops());
    // The comparison of the whole objects also covers what the checks above leave out: the points,
    // the radius and the angle.
    QVERIFY(back == expected);
}

// Finds the box by its object name and uses the result unchecked, so the dialog must own a button
// box called buttonBox that has an Ok button.
QPushButton* okButton(QDialog* dialog)
{
    return dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok);
}

}  // namespace

// Qt Test runs the private slots in the order they are declared and calls a _data slot before the
// test it belongs to. The class has no data members, so nothing passes from one test to the next
// through it.
class TestGradients : public QObject
{
    Q_OBJECT
private slots:
    void emptyCollection();
    void namesInOrderAndLayout();
    void numbersText();
    void roundTripKeepsGradients_data();
    void roundTripKeepsGradients();
    void readerFallbacks_data();
    void readerFallbacks();
    void repeatedNamesBecomeUnique();
    void uniqueName_data();
    void uniqueName();
    void textThatIsNotXml_data();
    void textThatIsNotXml();
    void restoreEmptiesFirst();
    void styleSheetCode_data();
    void styleSheetCode();
    void styleSheetCodeParsesAndPaints_data();
    void styleSheetCodeParsesAndPaints();
    void pickerPicksAndCancels();
    void pickerAddsEditsRenamesRemoves();
    void editorKeepsCoordinateMode();
};

void TestGradients::emptyCollection()
{
    GradientManager manager;
    const QString text = GradientUtils::saveState(&manager);
    QCOMPARE(text, QStringLiteral("<gradients/>\n"));
    GradientManager restored;
    // The target starts with an entry so that restoring an empty collection has something to
    // remove. An empty target would pass even if restoreState did nothing.
    restored.addGradient(QStringLiteral("x"), linear(0, 0, 1, 1));
    QVERIFY(GradientUtils::restoreState(&restored, text));
    QVERIFY(restored.gradients().isEmpty());
}

// The names go in as "b" and then "a & ...", but the text has to list them sorted by key, so the
// second one added is written first.
void TestGradients::namesInOrderAndLayout()
{
    GradientManager manager;
    QLinearGradient b(0, 0, 1, 0);
    // Four different channel values make a swapped channel visible in the attributes checked
    // below.
    b.setColorAt(0, QColor(1, 2, 3, 4));
    manager.addGradient(QStringLiteral("b"), b);
    QGradient a;  // no kind: only its kind, spread, mode and stops are written
    manager.addGradient(QStringLiteral("a & <\"x\">"), a);
    const QString text = GradientUtils::saveState(&manager);

    QVERIFY2(!text.startsWith(QLatin1String("<?xml")), qPrintable(text));
    // XML allows a plain > inside an attribute value, so both spellings are accepted. The
    // ampersand, the < and the quotes must be escaped either way.
    QVERIFY(text.indexOf(QLatin1String("name=\"a &amp; &lt;&quot;x&quot;>\"")) >= 0
            || text.indexOf(QLatin1String("name=\"a &amp; &lt;&quot;x&quot;&gt;\"")) >= 0);
    QVERIFY(text.indexOf(QLatin1String("\"a &amp;")) < text.indexOf(QLatin1String("name=\"b\"")));

    // One element a line, one space of indentation per level, childless elements closed.
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The first lines walk down one branch, with zero to four spaces before gradients, gradient,
    // gradientData, stopData and colorData. Index 2 is the data of the gradient without a kind,
    // because its name sorts first. It has stops although none were set, since QGradient then
    // reports black at 0 and white at 1.
    QCOMPARE(lines.first(), QStringLiteral("<gradients>"));
    QVERIFY(lines.at(1).startsWith(QLatin1String(" <gradient ")));
    QVERIFY(lines.at(2).startsWith(QLatin1String("  <gradientData ")));
    QVERIFY(lines.at(2).contains(QLatin1String("type=\"NoGradient\"")));
    QVERIFY(!lines.at(2).contains(QLatin1String("startX")));
    QVERIFY(lines.at(3).startsWith(QLatin1String("   <stopData ")));
    QVERIFY(lines.at(4).startsWith(QLatin1String("    <colorData ")));
    QVERIFY(lines.at(4).endsWith(QLatin1String("/>")));
    QCOMPARE(lines.last(), QStringLiteral("</gradients>"));

    QDomDocument document;
    QVERIFY(document.setContent(text));
    // The last child of the root is "b", again because of the sorting, and its first child is the
    // gradientData element.
    const QDomElement bData = document.documentElement().lastChildElement().firstChildElement();
    QCOMPARE(bData.attribute(QStringLiteral("type")), QStringLiteral("LinearGradient"));
    QCOMPARE(bData.attribute(QStringLiteral("spread")), QStringLiteral("PadSpread"));
    QCOMPARE(bData.attribute(QStringLiteral("coordinateMode")), QStringLiteral("LogicalMode"));
    QCOMPARE(bData.attribute(QStringLiteral("endX")), QStringLiteral("1"));
    const QDomElement colour = bData.firstChildElement().firstChildElement();
    QCOMPARE(colour.tagName(), QStringLiteral("colorData"));
    QCOMPARE(colour.attribute(QStringLiteral("r")), QStringLiteral("1"));
    QCOMPARE(colour.attribute(QStringLiteral("a")), QStringLiteral("4"));

    // Reading the text back shows that the escaped name returns in its plain form.
    GradientManager restored;
    QVERIFY(GradientUtils::restoreState(&restored, text));
    QCOMPARE(restored.gradients().keys(), (QStringList{QStringLiteral("a & <\"x\">"), QStringLiteral("b")}));
}

// Numbers are expected with six significant digits and without trailing zeros: 1.0 becomes 1,
// 0.0000001 becomes 1e-07 and 12345678 becomes 1.23457e+07. Precision beyond that is lost on
// saving.
void TestGradients::numbersText()
{
    GradientManager manager;
    QLinearGradient line(0.5, 1.0, 0.0000001, 12345678);
    line.setColorAt(0.0000001, Qt::red);
    manager.addGradient(QStringLiteral("l"), line);
    QRadialGradient radial(0.5, 0.5, 0.333333333, 0.5, 0.5);
    manager.addGradient(QStringLiteral("r"), radial);
    QDomDocument document;
    QVERIFY(document.setContent(GradientUtils::saveState(&manager)));
    // The key "l" sorts before "r", so the first child is the linear gradient and the last child
    // is the radial one.
    const QDomElement data = document.documentElement().firstChildElement().firstChildElement();
    QCOMPARE(data.attribute(QStringLiteral("startX")), QStringLiteral("0.5"));
    QCOMPARE(data.attribute(QStringLiteral("startY")), QStringLiteral("1"));
    QCOMPARE(data.attribute(QStringLiteral("endX")), QStringLiteral("1e-07"));
    QCOMPARE(data.attribute(QStringLiteral("endY")), QStringLiteral("1.23457e+07"));
    QCOMPARE(data.firstChildElement().attribute(QStringLiteral("position")), QStringLiteral("1e-07"));
    const QDomElement radialData = document.documentElement().lastChildElement().firstChildElement();
    QCOMPARE(radialData.attribute(QStringLiteral("radius")), QStringLiteral("0.333333"));
}

// Each row holds a gradient and what it should look like after one trip through the text. The two
// differ where a number has more than six significant digits.
void TestGradients::roundTripKeepsGradients_data()
{
    QTest::addColumn<QGradient>("gradient");
    QTest::addColumn<QGradient>("expected");

    // The start x of 0.123456789 is written as 0.123457, and QGradient compares its points, so the
    // expected gradient has to be built with the rounded value.
    QLinearGradient object = linear(0.123456789, 0, 1, 0.5);
    object.setCoordinateMode(QGradient::ObjectBoundingMode);
    object.setSpread(QGradient::RepeatSpread);
    QLinearGradient objectRounded = linear(0.123457, 0, 1, 0.5);
    objectRounded.setCoordinateMode(QGradient::ObjectBoundingMode);
    objectRounded.setSpread(QGradient::RepeatSpread);
    QTest::newRow("linear, object bounding, repeat") << QGradient(object) << QGradient(objectRounded);

    QRadialGradient radial(0.25, 0.75, 0.333333333, 0.3, 0.7);
    radial.setSpread(QGradient::ReflectSpread);
    radial.setCoordinateMode(QGradient::StretchToDeviceMode);
    radial.setColorAt(0.5, QColor(10, 20, 30, 40));
    QRadialGradient radialRounded(0.25, 0.75, 0.333333, 0.3, 0.7);
    radialRounded.setSpread(QGradient::ReflectSpread);
    radialRounded.setCoordinateMode(QGradient::StretchToDeviceMode);
    radialRounded.setColorAt(0.5, QColor(10, 20, 30, 40));
    QTest::newRow("radial radius to six digits") << QGradient(radial) << QGradient(radialRounded);

    // 127.5 and 0.3 fit into six digits and read back unchanged, so the same object serves as
    // input and as expectation.
    QConicalGradient conical(0.5, 0.5, 127.5);
    conical.setCoordinateMode(QGradient::LogicalMode);
    conical.setColorAt(0, Qt::green);
    conical.setColorAt(0.3, Qt::yellow);
    conical.setColorAt(1, Qt::green);
    QTest::newRow("conical, logical") << QGradient(conical) << QGradient(conical);
}

void TestGradients::roundTripKeepsGradients()
{
    QFETCH(QGradient, gradient);
    QFETCH(QGradient, expected);
    GradientManager restored;
    roundTrip({{QStringLiteral("g"), gradient}}, &restored);
    QCOMPARE(restored.gradients().keys(), QStringList{QStringLiteral("g")});
    const QGradient back = restored.gradient(QStringLiteral("g"));
    compareGradients(back, expected);
}

// The rows fix what the reader puts in place of missing, unknown or unreadable parts. None of them
// makes the restore fail.
void TestGradients::readerFallbacks_data()
{
    QTest::addColumn<QString>("data");  // the content of the one gradient element
    QTest::addColumn<QGradient>("expected");

    // Without usable data the reader gives a linear gradient from (0, 0) to (1, 1) in logical
    // mode. The second row gives the same, because only the first child element is looked at and a
    // gradientData after it is not searched for.
    QLinearGradient noData(0, 0, 1, 1);
    noData.setCoordinateMode(QGradient::LogicalMode);
    QTest::newRow("no gradientData child") << QString() << QGradient(noData);
    QTest::newRow("first child of another name")
        << QStringLiteral("<other type=\"RadialGradient\"/><gradientData type=\"ConicalGradient\"/>")
        << QGradient(noData);

    // When gradientData is there but names no coordinate mode, the result is StretchToDeviceMode
    // and not the LogicalMode of the row without data. The order of the attributes makes no
    // difference.
    QLinearGradient noMode(2, 3, 4, 5);
    noMode.setCoordinateMode(QGradient::StretchToDeviceMode);
    QTest::newRow("no coordinate mode") << QStringLiteral(
        "<gradientData endY=\"5\" type=\"LinearGradient\" startX=\"2\" startY=\"3\" endX=\"4\"/>")
                                        << QGradient(noMode);

    // An unknown type falls back to the linear gradient from (0, 0) to (1, 1) and ignores the
    // given startX of 9. The unknown spread becomes pad, and the stop is still read.
    QLinearGradient unknown(0, 0, 1, 1);
    unknown.setCoordinateMode(QGradient::StretchToDeviceMode);
    unknown.setColorAt(0.5, QColor(1, 2, 3, 4));
    QTest::newRow("unknown type, spread and mode, with a stop") << QStringLiteral(
        "<gradientData type=\"Diagonal\" spread=\"Wild\" coordinateMode=\"Any\" startX=\"9\">"
        "<stopData position=\"0.5\"><colorData r=\"1\" g=\"2\" b=\"3\" a=\"4\"/></stopData>"
        "</gradientData>") << QGradient(unknown);

    QRadialGradient zeros(0, 0, 0, 0, 0);
    zeros.setCoordinateMode(QGradient::ObjectBoundingMode);
    zeros.setSpread(QGradient::RepeatSpread);
    QTest::newRow("missing and unreadable numbers read 0")
        << QStringLiteral("<gradientData type=\"RadialGradient\" spread=\"RepeatSpread\" "
                          "coordinateMode=\"ObjectBoundingMode\" centerX=\"abc\" radius=\"\"/>")
        << QGradient(zeros);

    // The stop at 0 comes from the something element: its tag is not checked, a missing position
    // reads 0 and a missing colour child gives an invalid colour. An empty colorData at 0.25 reads
    // as four zeros, while r=300 at 0.5 is out of range and makes the colour invalid. The second
    // stop at 0.75 replaces the first. The positions 1.5, -0.1 and nan add nothing, as setColorAt
    // takes only values from 0 to 1.
    QLinearGradient stops(0, 0, 1, 0);
    stops.setCoordinateMode(QGradient::LogicalMode);
    stops.setColorAt(0, QColor());
    stops.setColorAt(0.25, QColor(0, 0, 0, 0));
    stops.setColorAt(0.5, QColor());
    stops.setColorAt(0.75, QColor(5, 6, 7, 8));
    stops.setColorAt(1, QColor());
    QTest::newRow("stops: invalid colours, replaced and ignored positions") << QStringLiteral(
        "<gradientData type=\"LinearGradient\" coordinateMode=\"LogicalMode\" endX=\"1\">"
        "<something/>"
        "<stopData position=\"0.25\"><colorData/></stopData>"
        "<stopData position=\"0.5\"><colorData r=\"300\" g=\"1\" b=\"1\" a=\"255\"/></stopData>"
        "<stopData position=\"0.75\"><colorData r=\"1\" g=\"1\" b=\"1\" a=\"1\"/></stopData>"
        "<stopData position=\"0.75\"><colorData a=\"8\" b=\"7\" g=\"6\" r=\"5\"/></stopData>"
        "<stopData position=\"1\"><other r=\"1\"/></stopData>"
        "<stopData position=\"1.5\"><colorData r=\"1\" g=\"1\" b=\"1\" a=\"1\"/></stopData>"
        "<stopData position=\"-0.1\"><colorData r=\"1\" g=\"1\" b=\"1\" a=\"1\"/></stopData>"
        "<stopData position=\"nan\"><colorData r=\"1\" g=\"1\" b=\"1\" a=\"1\"/></stopData>"
        "</gradientData>") << QGradient(stops);
}

void TestGradients::readerFallbacks()
{
    QFETCH(QString, data);
    QFETCH(QGradient, expected);
    // The root and its child carry other tag names than the writer uses, so the rows also show
    // that the reader goes by nesting and by the name attribute at these two levels.
    const QString text = QStringLiteral("<list>\n  <entry name=\"g\">%1</entry>\n</list>").arg(data);
    GradientManager manager;
    QVERIFY(GradientUtils::restoreState(&manager, text));
    QCOMPARE(manager.gradients().keys(), QStringList{QStringLiteral("g")});
    const QGradient back = manager.gradient(QStringLiteral("g"));
    compareGradients(back, expected);
}

// The first sky1 keeps its name. The second finds it taken, drops the digits and becomes sky. The
// third finds sky1, sky and again sky1 taken and becomes sky2. An element without a name is kept
// under the empty name.
void TestGradients::repeatedNamesBecomeUnique()
{
    const QString text = QStringLiteral("<gradients><gradient name=\"sky1\"/><gradient name=\"sky1\"/>"
                                        "<gradient name=\"sky1\"/><gradient/></gradients>");
    GradientManager manager;
    QVERIFY(GradientUtils::restoreState(&manager, text));
    QCOMPARE(manager.gradients().keys(),
             (QStringList{QString(), QStringLiteral("sky"), QStringLiteral("sky1"), QStringLiteral("sky2")}));
}

// A free name stays as it is. A taken one loses its trailing digits, and if the rest is taken too,
// numbers from 1 upwards are tried. For "7" nothing is left after dropping the digits, and the
// empty name is free.
void TestGradients::uniqueName_data()
{
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("free") << QStringList{QStringLiteral("a")} << QStringLiteral("b") << QStringLiteral("b");
    QTest::newRow("digits dropped") << QStringList{QStringLiteral("sky12")} << QStringLiteral("sky12")
                                    << QStringLiteral("sky");
    QTest::newRow("first free number")
        << QStringList{QStringLiteral("sky"), QStringLiteral("sky1"), QStringLiteral("sky2")}
        << QStringLiteral("sky") << QStringLiteral("sky3");
    QTest::newRow("only digits") << QStringList{QStringLiteral("7")} << QStringLiteral("7") << QString();
}

void TestGradients::uniqueName()
{
    QFETCH(QStringList, present);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    GradientManager manager;
    for (const QString& n : present)
        manager.addGradient(n, QLinearGradient());
    // uniqueName has to be asked first, since adding the gradient takes the name and would change
    // the answer. addGradient must then report the same name as the one it stored under.
    QCOMPARE(manager.uniqueName(name), expected);
    QCOMPARE(manager.addGradient(name, QLinearGradient()), expected);
}

void TestGradients::textThatIsNotXml_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("blank") << QStringLiteral("  \n");
    QTest::newRow("plain text") << QStringLiteral("gradients");
    QTest::newRow("cut off") << QStringLiteral("<gradients><gradient name=\"a\">");
}

void TestGradients::textThatIsNotXml()
{
    QFETCH(QString, text);
    GradientManager manager;
    manager.addGradient(QStringLiteral("old"), QLinearGradient());
    // The manager is emptied even when the text cannot be read, so a caller that wants to keep the
    // old gradients after a failure has to save them beforehand.
    QVERIFY(!GradientUtils::restoreState(&manager, text));
    QVERIFY(manager.gradients().isEmpty());
}

// Restoring replaces the collection and does not merge into it: "old" is gone although the text
// never mentions it.
void TestGradients::restoreEmptiesFirst()
{
    GradientManager manager;
    manager.addGradient(QStringLiteral("old"), QLinearGradient());
    QVERIFY(GradientUtils::restoreState(&manager,
                                        QStringLiteral("<gradients><gradient name=\"new\"/></gradients>")));
    QCOMPARE(manager.gradients().keys(), QStringList{QStringLiteral("new")});
}

// The code lists the spread, then the geometry, then the stops, with numbers shortened to six
// digits as in the XML. The coordinate mode does not appear in it.
void TestGradients::styleSheetCode_data()
{
    QTest::addColumn<QGradient>("gradient");
    QTest::addColumn<QString>("code");

    QTest::newRow("linear") << QGradient(linear(0, 0, 1, 0.5))
                            << QStringLiteral("qlineargradient(spread:pad, x1:0, y1:0, x2:1, y2:0.5, "
                                              "stop:0 rgba(255, 0, 0, 255), stop:1 rgba(0, 0, 255, 128))");
    QRadialGradient radial(0.5, 0.4, 0.333333333, 0.4, 0.3);
    radial.setSpread(QGradient::ReflectSpread);
    radial.setColorAt(0, Qt::white);
    radial.setColorAt(1, Qt::black);
    QTest::newRow("radial") << QGradient(radial)
                            << QStringLiteral(
                                   "qradialgradient(spread:reflect, cx:0.5, cy:0.4, radius:0.333333, "
                                   "fx:0.4, fy:0.3, stop:0 rgba(255, 255, 255, 255), "
                                   "stop:1 rgba(0, 0, 0, 255))");
    QConicalGradient conical(0.5, 0.5, 90);
    conical.setSpread(QGradient::RepeatSpread);
    conical.setColorAt(0, Qt::red);
    conical.setColorAt(0.5, Qt::green);
    QTest::newRow("conical") << QGradient(conical)
                             << QStringLiteral("qconicalgradient(spread:repeat, cx:0.5, cy:0.5, angle:90, "
                                               "stop:0 rgba(255, 0, 0, 255), stop:0.5 rgba(0, 255, 0, 255))");
    // There is no style sheet function for a gradient without a kind, so the code is empty.
    QTest::newRow("no kind") << QGradient() << QString();
}

void TestGradients::styleSheetCode()
{
    QFETCH(QGradient, gradient);
    QFETCH(QString, code);
    QCOMPARE(GradientUtils::styleSheetCode(gradient), code);
}

// The gradients are laid out so that the two pixels sampled by the test differ. In the conical row
// the left pixel lies at 180 degrees, stop 0.5, which is blue. The pixel above the centre lies at
// 90 degrees, position 0.25, halfway between red and blue.
void TestGradients::styleSheetCodeParsesAndPaints_data()
{
    QTest::addColumn<QGradient>("gradient");
    QLinearGradient across(0, 0, 1, 0);
    across.setColorAt(0, Qt::red);
    across.setColorAt(1, Qt::blue);
    QTest::newRow("linear") << QGradient(across);
    QRadialGradient radial(0, 0.5, 1, 0, 0.5);
    radial.setSpread(QGradient::ReflectSpread);
    radial.setColorAt(0, Qt::red);
    radial.setColorAt(1, Qt::blue);
    QTest::newRow("radial") << QGradient(radial);
    QConicalGradient conical(0.5, 0.5, 0);
    conical.setSpread(QGradient::RepeatSpread);
    conical.setColorAt(0, Qt::red);
    conical.setColorAt(0.5, Qt::blue);
    conical.setColorAt(1, Qt::red);
    QTest::newRow("conical") << QGradient(conical);
}

void TestGradients::styleSheetCodeParsesAndPaints()
{
    QFETCH(QGradient, gradient);
    // Qt reports a style sheet it cannot parse only as a warning, so the catcher must exist before
    // the sheet is set.
    WarningCatcher warnings;
    QFrame frame;
    // The #sample selector matches by object name. Without the name the rule would not apply to
    // the frame.
    frame.setObjectName(QStringLiteral("sample"));
    frame.resize(100, 40);
    frame.setStyleSheet(
        QStringLiteral("#sample{background-color: %1;}").arg(GradientUtils::styleSheetCode(gradient)));
    const QImage image = frame.grab().toImage();
    QVERIFY2(warnings.matching(QStringLiteral("Could not parse")).isEmpty(),
             qPrintable(warnings.messages.join(QLatin1Char('\n'))));
    // The frame is 100 by 40, so the first point is near the middle of the left edge and the
    // second is straight above the centre.
    const QColor left = image.pixelColor(2, 20);
    const QColor middle = image.pixelColor(50, 5);
    QVERIFY2(left != middle, qPrintable(left.name() + QLatin1Char(' ') + middle.name()));
    QVERIFY(left.red() > 100 || left.blue() > 100);
}

void TestGradients::pickerPicksAndCancels()
{
    GradientManager manager;
    manager.addGradient(QStringLiteral("a"), linear(0, 0, 1, 0));
    manager.addGradient(QStringLiteral("b"), linear(0, 0, 0, 1));

    QString title;
    // Starts as true so that the check after the dialog fails if the callback never ran.
    bool okEnabledWithoutChoice = true;
    ModalDriver::onModal(QStringLiteral("GradientViewDialog"), [&](QDialog* dialog) {
        title = dialog->windowTitle();
        auto* list = dialog->findChild<QListWidget*>(QStringLiteral("lwGradients"));
        // Focus makes the first row current without selecting it, which is no choice.
        list->selectionModel()->setCurrentIndex(list->model()->index(0, 0), QItemSelectionModel::NoUpdate);
        okEnabledWithoutChoice = okButton(dialog)->isEnabled();
        // Rows follow the sorted names, so row 1 is "b".
        list->setCurrentRow(1);
        okButton(dialog)->click();
    });
    bool ok = false;
    const QGradient picked = GradientViewDialog::getGradient(&ok, &manager);
    QVERIFY(ok);
    QCOMPARE(title, QStringLiteral("Select Gradient"));
    QVERIFY(!okEnabledWithoutChoice);
    QVERIFY(picked == manager.gradient(QStringLiteral("b")));

    // A row is chosen before the dialog is rejected, so a selection alone must not count as a
    // pick. ok is still true from the call before, which means getGradient has to set it to false
    // itself.
    ModalDriver::onModal(QStringLiteral("GradientViewDialog"), [&](QDialog* dialog) {
        dialog->findChild<QListWidget*>(QStringLiteral("lwGradients"))->setCurrentRow(0);
        dialog->reject();
    });
    GradientViewDialog::getGradient(&ok, &manager);
    QVERIFY(!ok);

    // A double click picks too.
    ModalDriver::onModal(QStringLiteral("GradientViewDialog"), [&](QDialog* dialog) {
        auto* list = dialog->findChild<QListWidget*>(QStringLiteral("lwGradients"));
        // Emitting the signal directly avoids working out mouse positions for a list item.
        emit list->itemDoubleClicked(list->item(0));
    });
    QVERIFY(GradientViewDialog::getGradient(&ok, &manager) == manager.gradient(QStringLiteral("a")));
    QVERIFY(ok);
}

void TestGradients::pickerAddsEditsRenamesRemoves()
{
    ScriptedPrompt prompt;
    // Declared after prompt, so it is destroyed before the prompt it points to.
    ScriptedPrompt::Installer installer(&prompt);
    GradientManager manager;
    manager.addGradient(QStringLiteral("sky"), linear(0, 0, 1, 0));
    manager.addGradient(QStringLiteral("old"), linear(0, 0, 1, 0));

    // The answers are used up in the order they are queued, so these lines have to follow the
    // order in which the dialogs ask.
    prompt.answerText(QStringLiteral("sky"));  // name of the new gradient: taken, becomes sky1
    prompt.answerColour(QColor(10, 20, 30, 40));  // colour of its first stop
    prompt.answerText(QStringLiteral("sunset"));  // rename of sky1
    prompt.answerButton(QMessageBox::Yes);  // remove "old"

    QStringList steps;
    ModalDriver::onModal(QStringLiteral("GradientViewDialog"), [&](QDialog* view) {
        auto* list = view->findChild<QListWidget*>(QStringLiteral("lwGradients"));
        // view and list are captured by value because they are locals of the outer callback, which
        // can end before the inner ones run. steps and the other test locals stay alive until
        // getGradient returns.
        ModalDriver::onModal(QStringLiteral("GradientEditDialog"), [&, view, list](QDialog* edit) {
            steps << QStringLiteral("edit");
            auto* type = edit->findChild<QComboBox*>(QStringLiteral("cbType"));
            // Looking the entry up by its enum value keeps the test independent of the order and
            // the wording of the combo box.
            type->setCurrentIndex(type->findData(int(QGradient::RadialGradient)));
            auto* spread = edit->findChild<QComboBox*>(QStringLiteral("cbSpread"));
            spread->setCurrentIndex(spread->findData(int(QGradient::ReflectSpread)));
            edit->findChild<QDoubleSpinBox*>(QStringLiteral("sbRadius"))->setValue(0.75);
            auto* stops = edit->findChild<QTableWidget*>(QStringLiteral("twStops"));
            // The new gradient starts with white at 0 and black at 1. Row 0 takes the scripted
            // colour, and adding a stop with row 0 selected puts a copy of that colour at 0.5. The
            // black stop thereby moves to row 2, where its position is changed from 1 to 0.9.
            stops->selectRow(0);
            edit->findChild<QPushButton*>(QStringLiteral("pbStopColour"))->click();
            edit->findChild<QPushButton*>(QStringLiteral("pbAddStop"))->click();  // between 0 and 1
            stops->selectRow(2);
            edit->findChild<QDoubleSpinBox*>(QStringLiteral("sbStopPosition"))->setValue(0.9);
            okButton(edit)->click();

            // Back in the picker: rename the new one, remove "old", pick the renamed one.
            QTimer::singleShot(0, view, [&, view, list]() {
                // Runs from a zero timer so that the editor has closed and the picker has listed
                // its result as the current item. Doing this inside the editor's callback would be
                // too early.
                steps << QStringLiteral("list");
                QCOMPARE(list->currentItem()->text(), QStringLiteral("sky1"));
                view->findChild<QPushButton*>(QStringLiteral("pbRename"))->click();
                QCOMPARE(list->currentItem()->text(), QStringLiteral("sunset"));
                // value(0) gives a null pointer when nothing matches, where indexing an empty list
                // would not be allowed.
                list->setCurrentItem(list->findItems(QStringLiteral("old"), Qt::MatchExactly).value(0));
                view->findChild<QPushButton*>(QStringLiteral("pbRemove"))->click();
                QCOMPARE(list->count(), 2);
                list->setCurrentItem(list->findItems(QStringLiteral("sunset"), Qt::MatchExactly).value(0));
                okButton(view)->click();
            });
        });
        // This click opens the editor, so it has to come after the editor's callback is
        // registered.
        view->findChild<QPushButton*>(QStringLiteral("pbNew"))->click();
    });

    bool ok = false;
    const QGradient picked = GradientViewDialog::getGradient(&ok, &manager);
    // Shows that both callbacks ran, and in this order. Their own checks would say nothing if they
    // had been skipped.
    QCOMPARE(steps, (QStringList{QStringLiteral("edit"), QStringLiteral("list")}));
    QVERIFY(ok);
    QCOMPARE(manager.gradients().keys(), (QStringList{QStringLiteral("sky"), QStringLiteral("sunset")}));
    QCOMPARE(picked.type(), QGradient::RadialGradient);
    QCOMPARE(picked.spread(), QGradient::ReflectSpread);
    // The type check above returns from the test unless the gradient is radial, so the cast is
    // reached only for that kind. QRadialGradient adds no data of its own to QGradient.
    QCOMPARE(static_cast<const QRadialGradient&>(picked).radius(), 0.75);
    // Nothing in the callbacks sets the mode, so this is the one the editor gives to new
    // gradients.
    QCOMPARE(picked.coordinateMode(), QGradient::ObjectBoundingMode);
    const QGradientStops expectedStops{
        {0, QColor(10, 20, 30, 40)}, {0.5, QColor(10, 20, 30, 40)}, {0.9, Qt::black}};
    QCOMPARE(picked.stops(), expectedStops);
    QVERIFY(picked == manager.gradient(QStringLiteral("sunset")));

    // Exactly four requests means that no step asked more often than the script foresees. Request
    // 1 shows white because it edits the untouched first stop, and request 2 offers the current
    // name for the rename.
    QCOMPARE(prompt.requests.size(), 4);
    QCOMPARE(prompt.requests.at(0).kind, PromptRequest::Text);
    QCOMPARE(prompt.requests.at(1).kind, PromptRequest::Colour);
    QCOMPARE(prompt.requests.at(1).initialColour, QColor(Qt::white));
    QVERIFY(prompt.requests.at(1).colourOptions.testFlag(QColorDialog::ShowAlphaChannel));
    QCOMPARE(prompt.requests.at(2).initialText, QStringLiteral("sky1"));
    QCOMPARE(prompt.requests.at(3).title, QStringLiteral("Confirm"));
    QVERIFY(prompt.requests.at(3).text.contains(QLatin1String("old")));
}

// The editor is read back without being shown or changed. Logical mode has to survive this,
// although new gradients get ObjectBoundingMode.
void TestGradients::editorKeepsCoordinateMode()
{
    QConicalGradient conical(0.2, 0.3, 45);
    conical.setCoordinateMode(QGradient::LogicalMode);
    conical.setColorAt(0, Qt::red);
    conical.setColorAt(1, Qt::blue);
    GradientEditDialog editor(conical);
    const QGradient shown = editor.gradient();
    QVERIFY(shown == QGradient(conical));

    // A gradient of no kind opens as the default gradient.
    GradientEditDialog fresh{QGradient()};
    QVERIFY(fresh.gradient() == GradientEditDialog::defaultGradient());
}

// The dialogs and the painted frame need an application object with widget support, which this
// macro creates. The moc file is included below because the class with Q_OBJECT is defined in this
// source file.
QTEST_MAIN(TestGradients)
#include "tst_gradients.moc"
