/*
 * Tests skin loading, saving and show animations against real files in temporary folders and real
 * graphics items. The file tests mostly write raw bytes with the helpers below, load them into a
 * theme, texture set or animation store, check the values in memory, then save and read the bytes
 * back. The animation tests move each animation by hand with setCurrentTime, so they depend on no
 * clock or event loop. Each test builds its own objects, and a test with a _data partner runs once
 * for each row of it. Some expectations differ between the two builds chosen by
 * TERMINAL_PLUGIN_BUILD.
 */
#include "animationreferences.h"
#include "backgroundwidget.h"
#include "filesafety.h"
#include "terminaltheme.h"
#include "textureinfo.h"
#include "widgetstyle.h"
#include "widgettransformator.h"

#include <QDateTime>
#include <QDir>
#include <QEasingCurve>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

PELMARK_USE_NAMESPACE

namespace {

// A file that does not open gives the text <missing>, not an empty array. Tests that expect an
// empty file can therefore compare with QByteArray() and still fail when the file is absent.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return f.readAll();
}

// Replaces the whole content of the file. The QFile closes when the function returns, so the bytes
// are on disk before the caller loads them. A failed check returns from this helper alone: the
// test is marked as failed, but the calling test goes on to its next line.
void writeAll(const QString& path, const QByteArray& data)
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(f.write(data), qint64(data.size()));
}

// A missing file, broken JSON and a JSON array all give an empty object here, with no error.
// Callers therefore check the list of keys first, which shows such a failure at once.
QJsonObject readJson(const QString& path)
{
    return QJsonDocument::fromJson(readAll(path)).object();
}

// Hidden entries are listed too, so a temporary file left behind by a failed save breaks the
// comparison. The final sort puts the names in plain string order, the order in which the tests
// write their expected lists.
QStringList entries(const QString& folder)
{
    QStringList list = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    list.sort();
    return list;
}

// Sets fields to values away from their defaults, so that a field lost in storage shows up as a
// difference. The tag goes into the image name alone: two records made with different tags differ
// in bgImage and in nothing else.
WidgetStyle sampleStyle(const QString& tag)
{
    WidgetStyle s;
    s.setObjectClassName(QStringLiteral("PushButton"));
    s.setBgColor(QStringLiteral("#102030"));
    s.setBgImage(tag + QStringLiteral(".png"));
    s.setBgStretch(true);
    s.setBgRepeat(true);
    s.setBgAlignment(Qt::AlignRight | Qt::AlignBottom);
    s.setColor(QStringLiteral("rgb(1,2,3)"));
    s.setBorderWidth(3);
    s.setBorderStyle(4);
    s.setBorderRadius(2.5);
    s.setBorderColor(QStringLiteral("red"));
    QFont font(QStringLiteral("DejaVu Sans"), 14);
    font.setBold(true);
    font.setItalic(true);
    font.setUnderline(true);
    s.setFont(font);
    s.favoritesStyle.setNextButtonImage(QStringLiteral("next.png"));
    s.favoritesStyle.setPrevButtonImage(QStringLiteral("prev.png"));
    // The nesting is two levels deep, 0 and then 1 inside it, so that the conversion has to
    // recurse to bring the green background back.
    WidgetStyle sub;
    sub.setColor(QStringLiteral("blue"));
    WidgetStyle subsub;
    subsub.setBgColor(QStringLiteral("green"));
    sub.substyles.insert(1, subsub);
    s.substyles.insert(0, sub);
    // Leaves a gap at index 1. Tests use it to see that the indexes survive storage as 0 and 2 and
    // are not renumbered to 0 and 1.
    s.substyles.insert(2, WidgetStyle());
    return s;
}

// Values of one record compared field by field (the record has no equality of its own).
void compareStyles(const WidgetStyle& a, const WidgetStyle& b)
{
    // A failing QCOMPARE leaves just this call, so after a mismatch the calling test still runs on
    // with the failure recorded.
    QCOMPARE(a.objectClassName(), b.objectClassName());
    QCOMPARE(a.bgColor(), b.bgColor());
    QCOMPARE(a.bgImage(), b.bgImage());
    QCOMPARE(a.isBgStretch(), b.isBgStretch());
    QCOMPARE(a.isBgRepeat(), b.isBgRepeat());
    QCOMPARE(a.bgAlignment(), b.bgAlignment());
    QCOMPARE(a.color(), b.color());
    QCOMPARE(a.borderWidth(), b.borderWidth());
    QCOMPARE(a.borderStyle(), b.borderStyle());
    QCOMPARE(a.borderRadius(), b.borderRadius());
    QCOMPARE(a.borderColor(), b.borderColor());
    QCOMPARE(a.font(), b.font());
    QCOMPARE(a.favoritesStyle.nextButtonImage(), b.favoritesStyle.nextButtonImage());
    QCOMPARE(a.favoritesStyle.prevButtonImage(), b.favoritesStyle.prevButtonImage());
    // The keys are compared before the recursion because value() gives a default record for a
    // missing key; a lost sub-style that happens to be a default one would otherwise pass
    // unnoticed. The recursion ends at records without sub-styles.
    QCOMPARE(a.substyles.keys(), b.substyles.keys());
    for (int key : a.substyles.keys())
        compareStyles(a.substyles.value(key), b.substyles.value(key));
}

// The exact bytes that createNew is expected to write. The two data files are listed and the
// images folder is not, and a changed space or line end fails the comparison.
const QByteArray kQrcText = "<RCC>\n"
                            "    <qresource prefix=\"/\">\n"
                            "        <file>gradients</file>\n"
                            "        <file>style</file>\n"
                            "    </qresource>\n"
                            "</RCC>\n";

// Looks at the write bits of group and others; permission for them to read does not count. A path
// that does not exist has no permissions and gives false, so callers establish that the file is
// there by other checks.
bool writableByOthers(const QString& path)
{
    return QFileInfo(path).permissions() & (QFileDevice::WriteGroup | QFileDevice::WriteOther);
}

// Finds an animation through the children of the transformator, by the name of the property it
// drives. Null means that it has not been created yet, which sideAnimations checks before the
// first start.
QPropertyAnimation* animationOf(WidgetTransformator& t, const QByteArray& property)
{
    for (QPropertyAnimation* a : t.findChildren<QPropertyAnimation*>()) {
        if (a->propertyName() == property)
            return a;
    }
    return nullptr;
}

// The expected progress of the overshooting curve, with the default overshoot of QEasingCurve. It
// passes 1 before the end: at 0.8 it gives about 1.046, so a slide that began at -1000 stands at
// about +46 by then.
double outBack(double progress)
{
    return QEasingCurve(QEasingCurve::OutBack).valueForProgress(progress);
}

}  // namespace

// The test object; Qt Test calls its private slots in the order of their declaration. A slot named
// like another with _data added fills the table for that other one and is not run as a test
// itself, so the two names must stay in step.
class TestSkin : public QObject
{
    Q_OBJECT

private slots:
    // ---- style record ----
    void styleDefaultMapForm();
    void styleDefaultSheet();
    void styleRoundTrip();
    void stylePartialMaps();
    void styleSubstyleKeys();
    void styleBackgroundRules_data();
    void styleBackgroundRules();
    void styleBorderStyleNames_data();
    void styleBorderStyleNames();
    void styleFontTexts();
    void styleFullSheet();

    // ---- skin folder ----
    void createNewLayout();
    void loadEmptyFolder();
    void saveEmptyWritesFourKeys();
    void saveLoadRoundTrip();
    void bindingsOnlyIsOldFormat();
    void importOldFormat();
    void oldStyleFile_data();
    void oldStyleFile();
    void namedStylesByExactName();
    void loadFromFolder();
    void themeAccessors();

    // ---- failures ----
    void createNewFailures_data();
    void createNewFailures();
    void saveFailureReported();
    void unparsableFilesKept_data();
    void unparsableFilesKept();
    void failureReasons_data();
    void failureReasons();
    void notUtf8BytesStillRead();
    void unreadableFilesKept();
    void gradients();

    // ---- textures ----
    void textureUniqueFileName();
    void textureUniqueFileNameAllTaken();
    void textureMaps();
    void textureUnsafeNames();
    void texturePartRectangles_data();
    void texturePartRectangles();
    void textureFileWrittenInNameOrder();

    // ---- animation references ----
    void animationReferencesBasics();
    void animationReferencesFile();
    void widgetAnimationRef();

    // ---- animations ----
    void animationList();
    void sideAnimations_data();
    void sideAnimations();
    void sideAnimationRetarget();
    void pointAnimation();
    void nullItemAndUnknownIds();
    void itemDeletedWhileAnimating_data();
    void itemDeletedWhileAnimating();
};

// ---------------------------------------------------------------- style record

void TestSkin::styleDefaultMapForm()
{
    // A default record leaves out favoritesStyle and substyles altogether, while the other keys
    // are written even when their values are empty. The key spellings, bgstratch included, belong
    // to the stored format: changing one would lose that value in existing skins.
    const QVariantMap map = WidgetStyle::toVariantMap(WidgetStyle());
    QCOMPARE(map.keys(),
             (QStringList{"bgalignment", "bgcolor", "bgimage", "bgrepeat", "bgstratch", "border", "color",
                          "font", "objectClassName"}));
    // 132 is AlignHCenter (4) plus AlignVCenter (128), that is, Qt::AlignCenter stored as a plain
    // number.
    QCOMPARE(map.value("bgalignment").toInt(), 132);
    QCOMPARE(map.value("bgstratch").toBool(), false);
    const QVariantMap border = map.value("border").toMap();
    QCOMPARE(border.keys(), (QStringList{"color", "radius", "style", "width"}));
    QCOMPARE(border.value("width").toInt(), 0);
    QCOMPARE(border.value("style").toInt(), 0);
    QCOMPARE(border.value("radius").toDouble(), 0.0);
    QCOMPARE(border.value("color").toString(), QString());
    QCOMPARE(map.value("font").toString(), QFont().toString());
}

void TestSkin::styleDefaultSheet()
{
    // Border width, style, radius and the font are written even at their defaults, whereas the
    // empty colours and the empty image give no rule. The images path is passed here but has no
    // effect without an image name.
    const QString sheet = WidgetStyle().styleSheet(QStringLiteral("/skin/images/"), QStringLiteral("#x"));
    const QString expected
        = QStringLiteral("\n#x{\nborder-width:0px;\nborder-style:none;\nborder-radius:0px;\nfont : %1; \n}\n")
              .arg(WidgetStyle::fontText(QFont()));
    QCOMPARE(sheet, expected);
}

void TestSkin::styleRoundTrip()
{
    const WidgetStyle source = sampleStyle(QStringLiteral("bg"));
    const QVariantMap map = WidgetStyle::toVariantMap(source);
    QVERIFY(map.contains("favoritesStyle"));
    // The integer indexes become string keys, as JSON objects allow no other kind.
    QCOMPARE(map.value("substyles").toMap().keys(), (QStringList{"0", "2"}));
    // Through JSON, as the skin stores it.
    const QVariantMap viaJson = QJsonDocument::fromVariant(map).object().toVariantMap();
    const WidgetStyle back = WidgetStyle::fromVariantMap(viaJson);
    compareStyles(back, source);
    QCOMPARE(back.substyle(0).substyle(1).bgColor(), QStringLiteral("green"));

    // Copies are values: changing a nested sub-style of the copy leaves the source alone.
    WidgetStyle copy = source;
    // The non-const operator[] detaches the shared data of the copy on each of the two levels. A
    // record that held its sub-styles through a shared pointer would change the source here as
    // well.
    copy.substyles[0].substyles[1].setBgColor(QStringLiteral("black"));
    QCOMPARE(source.substyle(0).substyle(1).bgColor(), QStringLiteral("green"));
}

void TestSkin::stylePartialMaps()
{
    // An empty map must give exactly the default record, which shows that an absent key leaves its
    // field alone.
    compareStyles(WidgetStyle::fromVariantMap(QVariantMap()), WidgetStyle());

    WidgetStyle expected;
    expected.setBgColor(QStringLiteral("white"));
    compareStyles(WidgetStyle::fromVariantMap({{"bgcolor", "white"}}), expected);

    // Only the border keys present are applied; a bad font description keeps the default.
    const WidgetStyle s
        = WidgetStyle::fromVariantMap({{"border", QVariantMap{{"radius", 4.5}}}, {"font", "Arial,x,y,z,w"}});
    // The border map holds the radius alone, so 4.5 is applied and the width stays 0. The font
    // text has five fields with letters where numbers belong, and the result is still the default
    // QFont.
    QCOMPARE(s.borderRadius(), 4.5);
    QCOMPARE(s.borderWidth(), 0);
    QCOMPARE(s.font(), QFont());

    // Asking a constant record for index 7 must not insert an entry, which operator[] of a map
    // would do.
    const WidgetStyle sub;
    QVERIFY(sub.substyle(7).substyles.isEmpty());
    QVERIFY(sub.substyles.isEmpty());

    // A missing index gives a default record and adds no entry to the map.
    const WidgetStyle withSubs = sampleStyle(QStringLiteral("s"));
    compareStyles(withSubs.substyle(1), WidgetStyle());
    QCOMPARE(withSubs.substyles.keys(), (QList<int>{0, 2}));
}

void TestSkin::styleSubstyleKeys()
{
    // A key that is no number counts as index 0. The map is ordered by key, so x comes after 0 and
    // overwrites it: index 0 ends with colour c instead of a, and index 2 keeps b.
    const QVariantMap subs{{"0", QVariantMap{{"color", "a"}}},
                           {"2", QVariantMap{{"color", "b"}}},
                           {"x", QVariantMap{{"color", "c"}}}};
    const WidgetStyle s = WidgetStyle::fromVariantMap({{"substyles", subs}});
    QCOMPARE(s.substyles.keys(), (QList<int>{0, 2}));
    QCOMPARE(s.substyle(0).color(), QStringLiteral("c"));
    QCOMPARE(s.substyle(2).color(), QStringLiteral("b"));
}

void TestSkin::styleBackgroundRules_data()
{
    QTest::addColumn<QString>("image");
    QTest::addColumn<QString>("imagesPath");
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<bool>("repeat");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QStringList>("rules");

    // These are the texts shared by the rows. Each image row expects the transparent background
    // colour first, then the rules for the image itself; a list is compared, so the order counts.
    const QString t = QStringLiteral("background-color: rgba(255,255,255,0); ");
    const QString img = QStringLiteral("background-image: url(/s/images/bg.png);");
    const QString noRep = QStringLiteral("background-repeat : no-repeat;");
    // Without an image name or without an images path there is nothing to point a url at, so no
    // rule comes out at all, not even the transparent background.
    QTest::newRow("no image") << ""
                              << "/s/images/" << false << false << int(Qt::AlignCenter) << QStringList();
    QTest::newRow("no images path") << "bg.png"
                                    << "" << false << false << int(Qt::AlignCenter) << QStringList();
    // Stretching wins over repeating: one border-image rule replaces the image, repeat and
    // position rules, and the alignment to the left has no effect.
    QTest::newRow("stretch and repeat")
        << "bg.png"
        << "/s/images/" << true << true << int(Qt::AlignLeft)
        << QStringList{t, "border-image : url(/s/images/bg.png) 0 0 0 0 stretch stretch; "};
    QTest::newRow("repeat") << "bg.png"
                            << "/s/images/" << false << true << int(Qt::AlignCenter)
                            << QStringList{t, img, "background-repeat : repeat-xy;",
                                           "background-position: center;"};
    // Vertical centring adds no word, so left with vcenter gives just left. The word center
    // appears when both directions are centred, as in the row above.
    QTest::newRow("left vcenter") << "bg.png"
                                  << "/s/images/" << false << false << int(Qt::AlignLeft | Qt::AlignVCenter)
                                  << QStringList{t, img, noRep, "background-position: left;"};
    QTest::newRow("right bottom") << "bg.png"
                                  << "/s/images/" << false << false << int(Qt::AlignRight | Qt::AlignBottom)
                                  << QStringList{t, img, noRep, "background-position: right bottom;"};
    // Horizontal centring adds no word either, which leaves top alone.
    QTest::newRow("hcenter top") << "bg.png"
                                 << "/s/images/" << false << false << int(Qt::AlignHCenter | Qt::AlignTop)
                                 << QStringList{t, img, noRep, "background-position: top;"};
    // With horizontal centring and no vertical flag there is no word left to write, and the whole
    // position rule is omitted instead of being written empty.
    QTest::newRow("hcenter alone") << "bg.png"
                                   << "/s/images/" << false << false << int(Qt::AlignHCenter)
                                   << QStringList{t, img, noRep};
    // Names that would leave the images folder are not used as paths.
    QTest::newRow("parent folder") << "../../secret.png"
                                   << "/s/images/" << false << false << int(Qt::AlignCenter) << QStringList();
    // This row has stretch switched on, so the name check is tried on the border-image branch as
    // well as on the ordinary one.
    QTest::newRow("dot dot") << ".."
                             << "/s/images/" << true << false << int(Qt::AlignCenter) << QStringList();
    QTest::newRow("absolute") << "/etc/passwd"
                              << "/s/images/" << false << false << int(Qt::AlignCenter) << QStringList();
    // A backslash is refused on this platform too, although here it is an ordinary character in a
    // file name.
    QTest::newRow("backslash") << "a\\b.png"
                               << "/s/images/" << false << false << int(Qt::AlignCenter) << QStringList();
    // There is no slash in this name; the colon after the drive letter is what rules it out.
    QTest::newRow("drive") << "C:x.png"
                           << "/s/images/" << false << false << int(Qt::AlignCenter) << QStringList();
    QTest::newRow("control") << "a\nb.png"
                             << "/s/images/" << false << false << int(Qt::AlignCenter) << QStringList();
}

void TestSkin::styleBackgroundRules()
{
    QFETCH(QString, image);
    QFETCH(QString, imagesPath);
    QFETCH(bool, stretch);
    QFETCH(bool, repeat);
    QFETCH(int, alignment);
    QFETCH(QStringList, rules);
    WidgetStyle s;
    s.setBgImage(image);
    s.setBgStretch(stretch);
    s.setBgRepeat(repeat);
    // The table carries the alignment as an int, so it is turned back into flags before it is set.
    s.setBgAlignment(Qt::Alignment(alignment));
    QCOMPARE(s.backgroundRules(imagesPath), rules);
}

void TestSkin::styleBorderStyleNames_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    // The position in this list is the stored style number: 3 is solid and 4 is double. Reordering
    // the names would change the look of skins already saved.
    const QStringList names{"none",         "dotted", "dashed", "solid", "double", "dot-dash",
                            "dot-dot-dash", "groove", "ridge",  "inset", "outset"};
    for (int i = 0; i < names.size(); ++i)
        QTest::addRow("%d", i) << i << names.at(i);
    // One past the last name and one below the first both fall back to none.
    QTest::newRow("11") << 11 << "none";
    QTest::newRow("-1") << -1 << "none";
}

void TestSkin::styleBorderStyleNames()
{
    QFETCH(int, index);
    QFETCH(QString, name);
    QCOMPARE(WidgetStyle::borderStyleName(index), name);
    WidgetStyle s;
    s.setBorderStyle(index);
    QVERIFY(s.styleSheet(QString(), "#a").contains(QStringLiteral("border-style:%1;").arg(name)));
    // Just the name falls back. The number itself is stored as it was given, so 11 and -1 come
    // back as 11 and -1 and a save does not alter them.
    QCOMPARE(WidgetStyle::toVariantMap(s).value("border").toMap().value("style").toInt(), index);
}

void TestSkin::styleFontTexts()
{
    // The text is built as weight, slant, size and family. Bold is written as the number 75, while
    // normal weight and upright style are left out, so a plain font gives 9pt "Arial".
    QFont bold(QStringLiteral("Arial"), 12);
    bold.setBold(true);
    QCOMPARE(WidgetStyle::fontText(bold), QStringLiteral("75 12pt \"Arial\""));
    QFont plain(QStringLiteral("Arial"), 9);
    QCOMPARE(WidgetStyle::fontText(plain), QStringLiteral("9pt \"Arial\""));
    // The third argument is the weight, here 25 for a light font, and the fourth makes it italic.
    // Both parts then appear in front of the size.
    QFont italic(QStringLiteral("Arial"), 10, 25, true);
    QCOMPARE(WidgetStyle::fontText(italic), QStringLiteral("25 italic 10pt \"Arial\""));
    QFont oblique(QStringLiteral("Arial"), 10);
    oblique.setStyle(QFont::StyleOblique);
    QCOMPARE(WidgetStyle::fontText(oblique), QStringLiteral("oblique 10pt \"Arial\""));

    QFont deco;
    QCOMPARE(WidgetStyle::textDecorationText(deco), QString());
    // Strike-out is set first and underline second, yet the result names underline first: the
    // order of the words is fixed and does not follow the order of the calls.
    deco.setStrikeOut(true);
    QCOMPARE(WidgetStyle::textDecorationText(deco), QStringLiteral("line-through"));
    deco.setUnderline(true);
    QCOMPARE(WidgetStyle::textDecorationText(deco), QStringLiteral("underline line-through"));
}

void TestSkin::styleFullSheet()
{
    WidgetStyle s;
    s.setColor(QStringLiteral("red"));
    s.setBgImage(QStringLiteral("bg.png"));
    s.setBgColor(QStringLiteral("#fff"));
    s.setBorderWidth(2);
    s.setBorderStyle(3);
    s.setBorderRadius(2.5);
    s.setBorderColor(QStringLiteral("blue"));
    QFont f(QStringLiteral("Arial"), 11);
    f.setUnderline(true);
    s.setFont(f);
    // The order of the rules matters. The image rules bring a transparent background colour, and
    // the style's own #fff comes after them; in a style sheet the later of two equal properties
    // wins, so the other order would lose the colour.
    const QString expected = QStringLiteral("\n#btnButton{\n"
                                            "color:red; \n"
                                            "background-color: rgba(255,255,255,0); \n"
                                            "background-image: url(/skin/images/bg.png);\n"
                                            "background-repeat : no-repeat;\n"
                                            "background-position: center;\n"
                                            "background-color:#fff; \n"
                                            "border-width:2px;\n"
                                            "border-style:solid;\n"
                                            "border-radius:2.5px;\n"
                                            "border-color:blue;\n"
                                            "font : 11pt \"Arial\"; \n"
                                            "text-decoration : underline; \n"
                                            "}\n");
    QCOMPARE(s.styleSheet(QStringLiteral("/skin/images/"), QStringLiteral("#btnButton")), expected);
}

// ---------------------------------------------------------------- skin folder

void TestSkin::createNewLayout()
{
    QTemporaryDir tmp;
    // None of these parent folders exists yet, so createNew has to make the whole chain and not
    // just the last folder.
    const QString folder = tmp.path() + QStringLiteral("/store/skins/7");
    const QString qrc = folder + QStringLiteral("/skin.qrc");
    const mode_t oldMask = umask(0);  // the skin's own rules must keep files private
    TerminalTheme theme;
    QSignalSpy loaded(&theme, &TerminalTheme::loaded);
    const bool ok = theme.createNew(qrc);
    // The mask is put back before the first check, because a failing QVERIFY returns from the test
    // at once and would leave the mask at 0 for all the tests that follow.
    umask(oldMask);
    QVERIFY(ok);
    QCOMPARE(loaded.count(), 1);
    QCOMPARE(entries(folder), (QStringList{"gradients", "images", "skin.qrc", "style"}));
    QVERIFY(QFileInfo(folder + "/images").isDir());
    QCOMPARE(readAll(folder + "/gradients"), QByteArray());
    QCOMPARE(readAll(folder + "/style"), QByteArray());
    QCOMPARE(readAll(qrc), kQrcText);
    // The stored paths end with a separator, so a file name can be appended to them directly.
    QCOMPARE(theme.path(), QDir(folder).absolutePath() + QDir::separator());
    QCOMPARE(theme.imagesPath(), theme.path() + "images" + QDir::separator());
    QCOMPARE(theme.fileName(), qrc);
    // createNew sets no texture path; that path and its folder come with load, as loadEmptyFolder
    // shows.
    QCOMPARE(theme.texturePath(), QString());
    for (const QString& e : {QString("gradients"), QString("style"), QString("skin.qrc"), QString("images")})
        QVERIFY2(!writableByOthers(folder + "/" + e), qPrintable(e));

    // createNew over an existing skin truncates the two files it creates.
    writeAll(folder + "/gradients", "<gradients/>");
    // A second theme is used on the same folder, so the result depends on what lies on disk and
    // not on the state of the first one.
    TerminalTheme again;
    QVERIFY(again.createNew(qrc));
    QCOMPARE(readAll(folder + "/gradients"), QByteArray());
}

void TestSkin::loadEmptyFolder()
{
    QTemporaryDir tmp;
    TerminalTheme theme;
    QSignalSpy loaded(&theme, &TerminalTheme::loaded);
    // Missing files are no failure: load gives true, every set is empty and the loaded signal
    // comes once.
    QVERIFY(theme.load(tmp.path() + "/skin.qrc"));
    QCOMPARE(loaded.count(), 1);
    QVERIFY(theme.mainStyles().isEmpty());
    QVERIFY(theme.subStyles().isEmpty());
    QVERIFY(theme.customStyles().isEmpty());
    QVERIFY(theme.importedStyles().isEmpty());
    QVERIFY(theme.gradients().isEmpty());
    QVERIFY(theme.textureInfo().files().isEmpty());
    // With no styles file the skin counts as old format; saveLoadRoundTrip shows the opposite once
    // main styles are stored.
    QVERIFY(theme.isOldFormat());
    QVERIFY(QFileInfo(tmp.path() + "/texture").isDir());
    QVERIFY(!writableByOthers(tmp.path() + "/texture"));
    QCOMPARE(theme.texturePath(), theme.path() + "texture" + QDir::separator());
    // The texture set and the animation store learn their file paths during load, even though
    // neither file exists. Their later saves depend on this.
    QCOMPARE(theme.textureInfo().filePath(), theme.path() + "textureInfo");
    QCOMPARE(theme.animationReferences().fileName(), theme.path() + "animationReferences");
    // Loading writes nothing but the texture folder.
    QCOMPARE(entries(tmp.path()), QStringList{"texture"});
}

void TestSkin::saveEmptyWritesFourKeys()
{
    QTemporaryDir tmp;
    TerminalTheme theme;
    theme.load(tmp.path() + "/skin.qrc");
    QVERIFY(theme.save());
    const QByteArray text = readAll(tmp.path() + "/styles");
    // The text is compared byte by byte: four spaces a level, keys in alphabetical order, and an
    // empty object still spread over two lines. All four keys are written even when nothing is
    // set.
    QCOMPARE(text,
             QByteArray("{\n    \"customStyles\": {\n    },\n    \"mainStyles\": {\n    },\n"
                        "    \"subStyles\": {\n    },\n    \"widgetCustomStyles\": {\n    }\n}\n"));
    QVERIFY(!writableByOthers(tmp.path() + "/styles"));
}

void TestSkin::saveLoadRoundTrip()
{
    QTemporaryDir tmp;
    const QString qrc = tmp.path() + "/skin.qrc";
    {
        // The maker lives in its own block, so what follows can come from the files alone and not
        // from an object still in memory.
        TerminalTheme maker;
        QVERIFY(maker.createNew(qrc));
    }
    // The keys include one with the part separator /@/, one with a space and one in Cyrillic,
    // since each of them has to survive as a JSON key.
    QMap<QString, WidgetStyle> mains{{"Buttons", sampleStyle("b")}, {"Labels", WidgetStyle()}};
    QMap<QString, WidgetStyle> subs{{"Buttons/@/Next", sampleStyle("n")}};
    QMap<QString, WidgetStyle> customs{{"Red one", sampleStyle("r")},
                                       {QStringLiteral("Красный"), sampleStyle("k")}};
    {
        TerminalTheme theme;
        QVERIFY(theme.load(qrc));
        theme.setMainStyles(mains);
        theme.setSubStyles(subs);
        theme.setCustomStyles(customs);
        QVERIFY(theme.save());

        TextureInfo& textures = theme.textureInfo();
        textures.addFile("wood.png");
        // files() is used here for a copy of the record. Parts added to wood reach the set only
        // through updateFile; without that call the save would write wood.png with no parts.
        TextureFile wood = textures.files().value("wood.png");
        // The parts are added as knot, then grain, and the checks further down expect grain first,
        // because parts are kept in name order.
        wood.addPart("knot", "texture_wood_png_knot.png", 1, 2, 30, 40);
        wood.addPart("grain", "texture_wood_png_grain.png", 5, 6, 7, 8);
        textures.updateFile(wood);
        textures.addFile("stone.png");
        QVERIFY(textures.save());

        QLabel label;
        label.setObjectName("lblTitle");
        // Setting the bindings of a widget writes the animationReferences file by itself. The next
        // check finds the file although save was not called on the store. Entries with id -1 are
        // kept too, so the positions of the list stay as given.
        theme.animationReferences().setWidgetAnimations(
            &label, {AnimationRef(5, 1), AnimationRef(-1, 2), AnimationRef(3, 3), AnimationRef(-1, 4)});
        QVERIFY(QFileInfo::exists(tmp.path() + "/animationReferences"));
    }

    // The files carry the keys of their formats.
    const QJsonObject styles = readJson(tmp.path() + "/styles");
    QCOMPARE(styles.keys(), (QStringList{"customStyles", "mainStyles", "subStyles", "widgetCustomStyles"}));
    QCOMPARE(styles.value("subStyles").toObject().keys(), QStringList{"Buttons/@/Next"});
    QVERIFY(readAll(tmp.path() + "/styles").contains(QStringLiteral("\"Красный\"").toUtf8()));
    const QJsonObject button = styles.value("mainStyles").toObject().value("Buttons").toObject();
    QCOMPARE(button.keys(),
             (QStringList{"bgalignment", "bgcolor", "bgimage", "bgrepeat", "bgstratch", "border", "color",
                          "favoritesStyle", "font", "objectClassName", "substyles"}));
    QCOMPARE(button.value("favoritesStyle").toObject().keys(),
             (QStringList{"nextButtonImage", "prevButtonImage"}));
    QCOMPARE(button.value("border").toObject().keys(), (QStringList{"color", "radius", "style", "width"}));
    QCOMPARE(button.value("substyles").toObject().keys(), (QStringList{"0", "2"}));

    const QJsonObject textureJson = readJson(tmp.path() + "/textureInfo");
    QCOMPARE(textureJson.keys(), QStringList{"files"});
    const QJsonArray files = textureJson.value("files").toArray();
    QCOMPARE(files.size(), 2);
    // stone.png was added after wood.png and still comes first: files are written in name order.
    QCOMPARE(files.at(0).toObject().value("fileName").toString(), QStringLiteral("stone.png"));
    const QJsonObject woodJson = files.at(1).toObject();
    QCOMPARE(woodJson.keys(), (QStringList{"fileName", "parts"}));
    const QJsonArray parts = woodJson.value("parts").toArray();
    QCOMPARE(parts.at(0).toObject().value("name").toString(), QStringLiteral("grain"));
    QCOMPARE(parts.at(1).toObject().keys(), (QStringList{"file", "h", "name", "w", "x", "y"}));

    const QJsonObject animJson = readJson(tmp.path() + "/animationReferences");
    QCOMPARE(animJson.keys(), QStringList{"wgtAnimations"});
    // The key of a widget is its object name, a slash and its class name, so the label lblTitle is
    // stored under lblTitle/QLabel.
    const QJsonArray bindings = animJson.value("wgtAnimations").toObject().value("lblTitle/QLabel").toArray();
    QCOMPARE(bindings.size(), 4);
    QCOMPARE(bindings.at(0).toObject().keys(), (QStringList{"animationId", "animationType"}));
    QCOMPARE(bindings.at(2).toObject().value("animationId").toInt(), 3);

    // A fresh skin reads back every record, texture and binding.
    TerminalTheme theme;
    // The folder also holds the empty style file from createNew. It must neither make this load
    // fail nor turn the skin back into the old format.
    QVERIFY(theme.load(qrc));
    QVERIFY(!theme.isOldFormat());
    QCOMPARE(theme.mainStyles().keys(), mains.keys());
    for (const QString& key : mains.keys())
        compareStyles(theme.mainStyles().value(key), mains.value(key));
    compareStyles(theme.subStyles().value("Buttons/@/Next"), subs.value("Buttons/@/Next"));
    QCOMPARE(theme.customStyles().keys(), customs.keys());
    for (const QString& key : customs.keys())
        compareStyles(theme.customStyles().value(key), customs.value(key));
    QCOMPARE(theme.subStyles().size(), 1);

    const TextureInfo& textures = theme.textureInfo();
    QCOMPARE(textures.files().keys(), (QStringList{"stone.png", "wood.png"}));
    const QList<TexturePart> woodParts = textures.files().value("wood.png").parts();
    QCOMPARE(woodParts.size(), 2);
    QCOMPARE(woodParts.at(1).name(), QStringLiteral("knot"));
    QCOMPARE(woodParts.at(1).file(), QStringLiteral("texture_wood_png_knot.png"));
    QCOMPARE(woodParts.at(1).rect(), QRect(1, 2, 30, 40));
    QVERIFY(textures.files().value("stone.png").parts().isEmpty());

    const QList<AnimationRef> refs
        = theme.animationReferences().widgetAnimations(QStringLiteral("lblTitle/QLabel"));
    QCOMPARE(refs.size(), 4);
    // The four bindings were given types 1 to 4 in that order, so type i + 1 at position i proves
    // that the list order is kept.
    for (int i = 0; i < 4; ++i)
        QCOMPARE(refs.at(i).animationType(), i + 1);
    QCOMPARE(refs.at(0).animationId(), 5);
    QCOMPARE(refs.at(2).animationId(), 3);

    // Saving again writes the same styles text.
    const QByteArray before = readAll(tmp.path() + "/styles");
    QVERIFY(theme.save());
    QCOMPARE(readAll(tmp.path() + "/styles"), before);
}

void TestSkin::bindingsOnlyIsOldFormat()
{
    QTemporaryDir tmp;
    // Valid JSON with values of the wrong kind: a number for mainStyles counts as an empty set,
    // and the rest of the file is still used.
    writeAll(tmp.path() + "/styles",
             "{\"widgetCustomStyles\": {\"btnA\": \"Red/@/Part\", \"btnB\": \"Blue\"},"
             " \"mainStyles\": 5, \"subStyles\": {\"Buttons/@/Next\": 7}}");
    TerminalTheme theme;
    QVERIFY(theme.load(tmp.path() + "/skin.qrc"));
    QCOMPARE(theme.widgetCustomStyle("btnA", false), QStringLiteral("Red/@/Part"));
    // With true as second argument the name is cut to what follows the separator, so Red/@/Part
    // gives Part. A name without a separator, such as Blue, comes back whole, and an unbound
    // widget gives an empty string.
    QCOMPARE(theme.widgetCustomStyle("btnA", true), QStringLiteral("Part"));
    QCOMPARE(theme.widgetCustomStyle("btnB", true), QStringLiteral("Blue"));
    QCOMPARE(theme.widgetCustomStyle("btnC", false), QString());
    QVERIFY(theme.mainStyles().isEmpty());
    // A style value that is not an object gives an empty style.
    QCOMPARE(theme.subStyles().keys(), QStringList{"Buttons/@/Next"});
    // One sub-style is enough to make this the new format, even though there are no main styles.
    QVERIFY(!theme.isOldFormat());

    QTemporaryDir tmp2;
    writeAll(tmp2.path() + "/styles", "{\"widgetCustomStyles\": {\"btnA\": \"A/@/B/@/C\"}}");
    TerminalTheme onlyBindings;
    QVERIFY(onlyBindings.load(tmp2.path() + "/skin.qrc"));
    // Bindings alone do not make a skin new format, although the styles file exists.
    QVERIFY(onlyBindings.isOldFormat());
    // With two separators there is no single part to take, and the name is returned uncut.
    QCOMPARE(onlyBindings.widgetCustomStyle("btnA", true), QStringLiteral("A/@/B/@/C"));
}

void TestSkin::importOldFormat()
{
    QTemporaryDir tmp;
    // The names are deliberately out of order in the text, and one entry repeats the value of
    // another, so the test sees both the sorting and the treatment of duplicates.
    const QByteArray old = "{\n"
                           " \"b_second\": {\"bgcolor\": \"#222\", \"border\": {\"width\": 2}},\n"
                           " \"a_first\": {\"bgcolor\": \"#111\"},\n"
                           " \"c_zelMIRA_button\": {\"bgcolor\": \"#333\"},\n"
                           " \"d_copy_of_first\": {\"bgcolor\": \"#111\"},\n"
                           " \"e_other\": {\"color\": \"white\", \"font\": \"Arial,13,-1,5,50,0,0,0,0,0\"}\n"
                           "}";
    // The text ends at the first zero byte. What follows is not JSON and would make the parse fail
    // if it were passed on.
    writeAll(tmp.path() + "/style", old + QByteArray(1, '\0') + "trailing garbage");
    TerminalTheme theme;
    QVERIFY(theme.load(tmp.path() + "/skin.qrc"));
    QVERIFY(theme.isOldFormat());
#ifdef TERMINAL_PLUGIN_BUILD
    // The plug-in's build takes every entry as a named style and imports none.
    QVERIFY(theme.importedStyles().isEmpty());
    const QMap<QString, WidgetStyle> imported = theme.namedStyles();
    QCOMPARE(imported.keys(),
             (QStringList{"a_first", "b_second", "c_zelMIRA_button", "d_copy_of_first", "e_other"}));
#else
    const QMap<QString, WidgetStyle> imported = theme.importedStyles();
    // Two of the five entries are left out in this build: one by its name, and d_copy_of_first
    // because its value equals that of a_first, which comes earlier in name order.
    QCOMPARE(imported.keys(), (QStringList{"a_first", "b_second", "e_other"}));
    QVERIFY(theme.namedStyles().isEmpty());
#endif
    QCOMPARE(imported.value("a_first").bgColor(), QStringLiteral("#111"));
    QCOMPARE(imported.value("b_second").borderWidth(), 2);
    QCOMPARE(imported.value("e_other").font().family(), QStringLiteral("Arial"));
    QCOMPARE(imported.value("e_other").font().pointSize(), 13);
    // The old file is only read.
    QCOMPARE(readAll(tmp.path() + "/style").left(old.size()), old);
}

void TestSkin::oldStyleFile_data()
{
    QTest::addColumn<QByteArray>("style");  // "<none>": no file; "<folder>": one that does not open
    QTest::addColumn<bool>("withStyles");  // a "styles" file with main styles beside it
    QTest::addColumn<QStringList>("named");  // the plug-in's build
    QTest::addColumn<QStringList>("imported");  // the designer's build
    const QStringList kept{"kept"};
    QTest::newRow("service widgets")
        << QByteArray(R"({"btnZelmiraPluginStartScreenCancel": {"bgcolor": "#111"},
                          "btnZelmiraPluginStartScreenPayByCode": {"bgcolor": "#222"}})")
        << false << QStringList{"btnZelmiraPluginStartScreenCancel", "btnZelmiraPluginStartScreenPayByCode"}
        << QStringList();
    // b comes first in the text but a is the one imported: of equal values the first in name order
    // is kept. The other build keeps both.
    QTest::newRow("equal values") << QByteArray(R"({"b": {"bgcolor": "#1"}, "a": {"bgcolor": "#1"}})")
                                  << false << QStringList{"a", "b"} << QStringList{"a"};
    // Values that are no objects still make entries. The number and the text differ from each
    // other, so neither is dropped as a duplicate.
    QTest::newRow("values that are no objects")
        << QByteArray(R"({"n": 5, "t": "text"})") << false << QStringList{"n", "t"} << QStringList{"n", "t"};
    // When there is nothing to read, the named styles set before the load stay. Compare the rows
    // below: a file that opens but does not parse clears them.
    QTest::newRow("no file") << QByteArray("<none>") << false << kept << QStringList();
    QTest::newRow("file does not open") << QByteArray("<folder>") << false << kept << QStringList();
    QTest::newRow("does not parse") << QByteArray("{\"a\": {") << false << QStringList() << QStringList();
    QTest::newRow("array") << QByteArray("[{\"a\": {}}]") << false << QStringList() << QStringList();
    // The length of 10 is given because a literal without it would end at the zero byte. Cut
    // there, the text is an unfinished object, which does not parse, so no entry results.
    QTest::newRow("zero byte inside")
        << QByteArray("{\"a\": \0{}}", 10) << false << QStringList() << QStringList();
    // Here the zero byte comes after a complete object. Of the 14 bytes the first 9 are parsed and
    // give the entry a.
    QTest::newRow("zero byte after") << QByteArray("{\"a\": {}}\0junk", 14) << false << QStringList{"a"}
                                     << QStringList{"a"};
    // The old file is read even when a new-format file lies beside it; only the format flag
    // changes.
    QTest::newRow("new format beside")
        << QByteArray(R"({"a": {"bgcolor": "#1"}})") << true << QStringList{"a"} << QStringList{"a"};
}

void TestSkin::oldStyleFile()
{
    QFETCH(QByteArray, style);
    QFETCH(bool, withStyles);
    QFETCH(QStringList, named);
    QFETCH(QStringList, imported);
    QTemporaryDir tmp;
    // A folder under the name of the file exists but cannot be opened for reading, whatever rights
    // the test runs with.
    if (style == "<folder>")
        QVERIFY(QDir(tmp.path()).mkpath("style/inner"));
    else if (style != "<none>")
        writeAll(tmp.path() + "/style", style);
    if (withStyles)
        writeAll(tmp.path() + "/styles", R"({"mainStyles": {"Labels": {"color": "red"}}})");
    TerminalTheme theme;
    // What the skin held before: kept when there is no file to read.
    theme.setNamedStyles({{QStringLiteral("kept"), WidgetStyle()}});
    theme.load(tmp.path() + "/skin.qrc");
    // The flag depends on the styles file alone; the state of the old style file has no say in it.
    QCOMPARE(theme.isOldFormat(), !withStyles);
#ifdef TERMINAL_PLUGIN_BUILD
    QCOMPARE(theme.namedStyles().keys(), named);
    QVERIFY(theme.importedStyles().isEmpty());
    // Each entry styles by its own value.
    if (QTest::currentDataTag() == QLatin1String("service widgets")) {
        const QString name = QStringLiteral("btnZelmiraPluginStartScreenCancel");
        // The sheet looked up by name must equal the one built from that entry's own record. The
        // last check of this block rules out that both are just the sheet of a default style.
        QCOMPARE(theme.styleSheetByName(true, name, QStringLiteral("PushButton")),
                 theme.buildStyleSheet(true, name, QStringLiteral("PushButton"), theme.namedStyle(name)));
        QCOMPARE(theme.namedStyle(name).bgColor(), QStringLiteral("#111"));
        QVERIFY(theme.styleSheetByName(true, name, QStringLiteral("PushButton"))
                != theme.buildStyleSheet(true, name, QStringLiteral("PushButton"), WidgetStyle()));
    }
#else
    QCOMPARE(theme.importedStyles().keys(), imported);
    const bool read = style != "<none>" && style != "<folder>";
    // A file that was read empties the named styles in this build, even if it did not parse. One
    // that could not be read leaves the entry set before the load.
    QCOMPARE(theme.namedStyles().keys(), read ? QStringList() : QStringList{"kept"});
    Q_UNUSED(named)
#endif
}

void TestSkin::namedStylesByExactName()
{
    QTemporaryDir tmp;
    writeAll(tmp.path() + "/style", R"({"btncancel": {"bgcolor": "#111"}, "first": {}})");
    TerminalTheme theme;
    QVERIFY(theme.load(tmp.path() + "/skin.qrc"));
    // A name that differs in letter case is another name: a default style is added for it.
    const QString sheet
        = theme.styleSheetByName(true, QStringLiteral("btnCancel"), QStringLiteral("PushButton"));
    QCOMPARE(sheet,
             theme.buildStyleSheet(true, QStringLiteral("btnCancel"), QStringLiteral("PushButton"),
                                   WidgetStyle()));
    // Looking up an unknown name is not a pure read: styleSheetByName has stored a default style
    // under it.
    QVERIFY(theme.hasNamedStyle(QStringLiteral("btnCancel")));
    // A second load holds exactly what the second reading gives.
    writeAll(tmp.path() + "/style", R"({"second": {"bgcolor": "#222"}})");
    QVERIFY(theme.load(tmp.path() + "/skin.qrc"));
#ifdef TERMINAL_PLUGIN_BUILD
    // The second load replaces the named styles, so the entries of the first file and the default
    // added by the lookup are both gone.
    QCOMPARE(theme.namedStyles().keys(), QStringList{"second"});
#else
    QVERIFY(theme.namedStyles().isEmpty());
    // In this build the imported styles add up over loads: the two names from the first file stay
    // beside the new one, while the named style added by the lookup is gone.
    QCOMPARE(theme.importedStyles().keys(), (QStringList{"btncancel", "first", "second"}));
#endif
}

void TestSkin::loadFromFolder()
{
    QTemporaryDir tmp;
    TerminalTheme none;
    QSignalSpy noneLoaded(&none, &TerminalTheme::loaded);
    // A folder without a skin in it is refused before anything happens: no signal comes and no
    // texture folder is created. The plain load accepts such a folder.
    QVERIFY(!none.loadFromFolder(tmp.path()));
    QCOMPARE(noneLoaded.count(), 0);
    QVERIFY(!QFileInfo::exists(tmp.path() + "/texture"));

    writeAll(tmp.path() + "/styles", "{\"mainStyles\": {\"Labels\": {\"color\": \"red\"}}}");
    TerminalTheme theme;
    QSignalSpy loaded(&theme, &TerminalTheme::loaded);
    QVERIFY(theme.loadFromFolder(tmp.path()));
    QCOMPARE(loaded.count(), 1);
    // The file name of the theme is then the styles file itself and not a skin.qrc. The expected
    // path is converted to forward slashes, the form in which the theme keeps it.
    QCOMPARE(theme.fileName(), QDir::fromNativeSeparators(tmp.path() + QDir::separator() + "styles"));
    QCOMPARE(theme.mainStyle("Labels").color(), QStringLiteral("red"));
}

void TestSkin::themeAccessors()
{
    TerminalTheme theme;
    QVERIFY(!theme.hasStylePartClipboard());
    QVERIFY(theme.stylePartClipboard().objectClassName().isEmpty());
    // The addresses are compared to show that the accessors hand out the same object each time. A
    // copy would lose what callers set through it.
    QCOMPARE(&theme.animationReferences(), &theme.animationReferences());
    QCOMPARE(&theme.textureInfo(), &theme.textureInfo());
    QVERIFY(theme.animationReferences().parent() == nullptr);

    theme.setMainStyles({{"Buttons", sampleStyle("x")}});
    theme.setSubStyles({{"Buttons/@/Next", WidgetStyle()}});
    // Asking for a missing main style gives a default record and leaves the map with its one key,
    // unlike the lookup of a named style's sheet.
    QCOMPARE(theme.mainStyle("Lists").color(), QString());
    QCOMPARE(theme.mainStyles().keys(), QStringList{"Buttons"});
    QCOMPARE(theme.mainStyle("Buttons").color(), QStringLiteral("rgb(1,2,3)"));
    QCOMPARE(theme.namedStyle("none").bgColor(), QString());
    theme.setCustomStyles({{"Mine", sampleStyle("m")}});
    // A setter replaces its whole map, here with an empty one, and leaves the sub-styles and
    // custom styles as they were.
    theme.setMainStyles({});
    QVERIFY(theme.mainStyles().isEmpty());
    QCOMPARE(theme.subStyles().size(), 1);
    QCOMPARE(theme.customStyles().keys(), QStringList{"Mine"});

    theme.setPath("/a/");
    QCOMPARE(theme.path(), QStringLiteral("/a/"));
    // setPath does not work out the images path; that one has to be set separately.
    QCOMPARE(theme.imagesPath(), QString());
    theme.setImagesPath("/a/images/");
    QCOMPARE(theme.imagesPath(), QStringLiteral("/a/images/"));
}

// ---------------------------------------------------------------- failures

void TestSkin::createNewFailures_data()
{
    QTest::addColumn<QString>("blocker");  // a file or folder put in the way
    QTest::addColumn<bool>("blockerIsDir");
    QTest::addColumn<QString>("qrcName");
    // Each row blocks a different step of createNew: the resource file, the skin folder, the
    // images folder and the gradients file.
    QTest::newRow("qrc is a folder") << "skin/skin.qrc" << true << "skin/skin.qrc";
    QTest::newRow("skin folder is a file") << "skin" << false << "skin/skin.qrc";
    QTest::newRow("images is a file") << "skin/images" << false << "skin/skin.qrc";
    QTest::newRow("gradients is a folder") << "skin/gradients" << true << "skin/skin.qrc";
}

void TestSkin::createNewFailures()
{
    QFETCH(QString, blocker);
    QFETCH(bool, blockerIsDir);
    QFETCH(QString, qrcName);
    QTemporaryDir tmp;
    const QString blockPath = tmp.path() + "/" + blocker;
    // Makes the parent of the blocker first, so the row for skin/images has its skin folder, while
    // the row that blocks skin itself gets just the temporary folder.
    QVERIFY(QDir().mkpath(QFileInfo(blockPath).absolutePath()));
    if (blockerIsDir)
        QVERIFY(QDir().mkpath(blockPath));
    else
        writeAll(blockPath, "in the way");
    TerminalTheme theme;
    QSignalSpy loaded(&theme, &TerminalTheme::loaded);
    QVERIFY(!theme.createNew(tmp.path() + "/" + qrcName));
    // A skin that could not be created completely must not be announced as loaded.
    QCOMPARE(loaded.count(), 0);
}

void TestSkin::saveFailureReported()
{
    QTemporaryDir tmp;
    TerminalTheme theme;
    theme.load(tmp.path() + "/skin.qrc");
    theme.setMainStyles({{"Buttons", sampleStyle("b")}});
    QVERIFY(theme.save());
    const QByteArray good = readAll(tmp.path() + "/styles");

    // A path that cannot be written: nothing is half-written and the call says so.
    QDir(tmp.path()).mkdir("textureInfo");
    // A folder has been put where the file belongs, so writing fails even when the test runs with
    // rights that ignore file permissions.
    theme.textureInfo().addFile("a.png");
    QVERIFY(!theme.textureInfo().save());
    QDir(tmp.path()).mkdir("animationReferences");
    QVERIFY(!theme.animationReferences().save());

    TerminalTheme unsaved;
    // Without a skin folder the path is empty, and a save that went ahead would write into the
    // current working folder. The two checks with bare file names look for exactly that.
    QVERIFY(!unsaved.save());  // no skin folder yet
    QVERIFY(!unsaved.setGradients("<x/>"));
    QVERIFY(!QFileInfo::exists("styles"));
    QVERIFY(!QFileInfo::exists("gradients"));

    // Temporary files of failed saves are not left behind.
    QCOMPARE(readAll(tmp.path() + "/styles"), good);
    // The listing includes hidden entries, so this exact list also proves that no temporary file
    // remains.
    QCOMPARE(entries(tmp.path()), (QStringList{"animationReferences", "styles", "texture", "textureInfo"}));
}

void TestSkin::unparsableFilesKept_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("styles bad json") << "styles" << QByteArray("{\"mainStyles\": {\"Buttons\": {");
    // Valid JSON of the wrong shape counts as broken too: the top level has to be an object, so an
    // array here and a bare number further down are refused.
    QTest::newRow("styles array") << "styles" << QByteArray("[1, 2]");
    QTest::newRow("textureInfo bad json")
        << "textureInfo" << QByteArray("{\"files\": [ {\"fileName\": \"a.png\",");
    QTest::newRow("textureInfo scalar") << "textureInfo" << QByteArray("42");
    QTest::newRow("animationReferences bad json")
        << "animationReferences" << QByteArray("{\"wgtAnimations\": {\"a/B\": [}");
    // A NUL byte before valid JSON: the text is cut at the NUL, but the file is not empty.
    const QByteArray afterNul("\0{\"mainStyles\": {}, \"subStyles\": {}}", 36);
    QTest::newRow("styles after a nul byte") << "styles" << afterNul;
    // The lengths are spelled out because these literals begin with a zero byte; without them the
    // arrays would be empty and the rows would test an empty file.
    QTest::newRow("textureInfo after a nul byte") << "textureInfo" << QByteArray("\0{\"files\": []}", 14);
    QTest::newRow("animationReferences after a nul byte")
        << "animationReferences" << QByteArray("\0{\"wgtAnimations\": {}}", 22);
}

void TestSkin::unparsableFilesKept()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QTemporaryDir tmp;
    const QString path = tmp.path() + "/" + file;
    writeAll(path, content);

    TerminalTheme theme;
    QSignalSpy loaded(&theme, &TerminalTheme::loaded);
    QVERIFY(!theme.load(tmp.path() + "/skin.qrc"));
    QCOMPARE(loaded.count(), 1);  // the skin is still usable

    // None of the writers puts the empty state over the broken file.
    if (file == "styles") {
        // A styles file that does not parse leaves no styles, so the skin counts as old format,
        // and the theme refuses to save over it. A broken neighbour file does not stop the theme's
        // own save.
        QVERIFY(theme.isOldFormat());
        QVERIFY(!theme.save());
    } else {
        QVERIFY(theme.save());
    }
    if (file == "textureInfo") {
        QVERIFY(theme.textureInfo().files().isEmpty());
        // The set remembers that its file could not be read. This is what makes save refuse, since
        // an empty set alone would look the same as a new skin.
        QVERIFY(theme.textureInfo().hasUnreadableFile());
        QVERIFY(!theme.textureInfo().save());
    } else {
        QVERIFY(theme.textureInfo().save());
    }
    QLabel label;
    label.setObjectName("lbl");
    // This call tries to write by itself, so with a broken animation file it must hold back as
    // well. The binding stays in memory and is written once the file has been moved away.
    theme.animationReferences().setWidgetAnimations(&label, {AnimationRef(1, 1)});
    QCOMPARE(theme.animationReferences().save(), file != "animationReferences");
    QCOMPARE(readAll(path), content);

    // A copy of the texture set holds back as well.
    if (file == "textureInfo") {
        // The unreadable mark has to travel with the copy, otherwise saving through the copy would
        // overwrite the broken file.
        const TextureInfo copy = theme.textureInfo();
        QVERIFY(!copy.save());
    }
    QCOMPARE(readAll(path), content);

    // Once the broken file has been moved away by hand, saving works again, and goes on
    // working for the file it wrote.
    QVERIFY(QFile::rename(path, path + ".broken"));
    // The first round writes where no file exists any more and the second writes over that new
    // file. Two rounds are needed to show that a file of its own making is not taken for the
    // broken one.
    for (int round = 0; round < 2; ++round) {
        QVERIFY(theme.save());
        QVERIFY(theme.textureInfo().save());
        QVERIFY(theme.animationReferences().save());
    }
    QVERIFY(!theme.textureInfo().hasUnreadableFile());
    QVERIFY(!theme.animationReferences().hasUnreadableFile());
    // The binding set while saving was blocked is in the file now, so the refused save did not
    // lose it.
    QCOMPARE(readJson(tmp.path() + "/animationReferences").value("wgtAnimations").toObject().keys(),
             QStringList{"lbl/QLabel"});
}

// Every failure that a window reports offers its reason, naming the file natively.
void TestSkin::failureReasons_data()
{
    // The action picks the call that has to fail and the file is the one whose path must appear in
    // the message. The first three rows use the same call with a different broken file.
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("file");  // the file that the reason names
    QTest::newRow("load, broken styles") << "load"
                                         << "styles";
    QTest::newRow("load, broken texture set") << "load"
                                              << "textureInfo";
    QTest::newRow("load, broken animation references") << "load"
                                                       << "animationReferences";
    QTest::newRow("save over broken styles") << "save"
                                             << "styles";
    QTest::newRow("texture set over a broken file") << "saveTextures"
                                                    << "textureInfo";
    QTest::newRow("animation references over a broken file") << "saveAnimations"
                                                             << "animationReferences";
    QTest::newRow("gradients, a folder in the way") << "gradients"
                                                    << "gradients";
    QTest::newRow("new skin, a file in the way") << "createNew"
                                                 << "images";
    QTest::newRow("new skin, resource file is a folder") << "createNewQrc"
                                                         << "skin.qrc";
}

void TestSkin::failureReasons()
{
    QFETCH(QString, action);
    QFETCH(QString, file);
    QTemporaryDir tmp;
    const QString path = tmp.path() + "/" + file;
    const QString qrc = tmp.path() + "/skin.qrc";
    TerminalTheme theme;
    QString reason;
    if (action == "load" || action == "save" || action == "saveTextures" || action == "saveAnimations") {
        writeAll(path, "{\"broken\": ");
        QVERIFY(!theme.load(qrc));
        // The theme gives the reason for a failed load even when the broken file belongs to the
        // texture set or the animation store.
        reason = theme.errorString();
        if (action == "save") {
            QVERIFY(!theme.save());
            reason = theme.errorString();
        } else if (action == "saveTextures") {
            QVERIFY(!theme.textureInfo().save());
            // A save called on the texture set leaves its reason in the set, not in the theme, so
            // it is read from there. The animation store below works the same way.
            reason = theme.textureInfo().errorString();
        } else if (action == "saveAnimations") {
            QVERIFY(!theme.animationReferences().save());
            reason = theme.animationReferences().errorString();
        }
        QCOMPARE(readAll(path), QByteArray("{\"broken\": "));
    } else if (action == "gradients") {
        QVERIFY(theme.load(qrc));
        // The folder is put in the way after the load, because load itself fails when gradients
        // exists and cannot be read.
        QVERIFY(QDir(tmp.path()).mkpath("gradients/inner"));
        QVERIFY(!theme.setGradients("<gradients/>"));
        reason = theme.errorString();
    } else if (action == "createNew") {
        writeAll(path, "not a folder");
        QVERIFY(!theme.createNew(qrc));
        reason = theme.errorString();
    } else if (action == "createNewQrc") {
        QVERIFY(QDir(tmp.path()).mkpath("skin.qrc/inner"));
        QVERIFY(!theme.createNew(qrc));
        reason = theme.errorString();
    }
    // The path is compared with native separators, the form in which the message shows it. On
    // failure the message itself is printed.
    QVERIFY2(reason.contains(QDir::toNativeSeparators(path)), qPrintable(reason));

    // A later success clears the reason.
    if (action == "save") {
        // Removing the broken file lifts the block: the same theme saves without being loaded
        // again.
        QVERIFY(QFile::remove(path));
        QVERIFY(theme.save());
        QVERIFY(theme.errorString().isEmpty());
    }
}

void TestSkin::unreadableFilesKept()
{
    // Entries that exist but do not open for reading (folders in the way here; the tests
    // may run with rights that read every file) are logged and left alone.
    QTemporaryDir tmp;
    // Each folder gets an inner one. A writer that replaced the folder with a file would lose it,
    // and the last loop of the test looks for it.
    for (const char* name : {"styles", "style", "gradients", "textureInfo", "animationReferences"})
        QVERIFY(QDir(tmp.path()).mkpath(QString::fromLatin1(name) + "/inner"));
    TerminalTheme theme;
    QSignalSpy loaded(&theme, &TerminalTheme::loaded);
    QVERIFY(!theme.load(tmp.path() + "/skin.qrc"));
    // The signal comes although load reported failure, since what could be read is ready for use.
    QCOMPARE(loaded.count(), 1);
    QVERIFY(theme.isOldFormat());
    QVERIFY(theme.importedStyles().isEmpty());
    QVERIFY(theme.gradients().isEmpty());
    QVERIFY(theme.textureInfo().hasUnreadableFile());
    QVERIFY(theme.animationReferences().hasUnreadableFile());
    QVERIFY(!theme.save());
    QVERIFY(!theme.textureInfo().save());
    QVERIFY(!theme.animationReferences().save());
    for (const char* name : {"styles", "style", "gradients", "textureInfo", "animationReferences"})
        QVERIFY(QFileInfo(tmp.path() + "/" + name + "/inner").isDir());
}

void TestSkin::notUtf8BytesStillRead()
{
    // The files are decoded as UTF-8 before they are parsed: a stray byte becomes a
    // replacement character and the rest of the file is read.
    QTemporaryDir tmp;
    // The literal is split after \xe9 because a hex escape takes in every hex digit that follows,
    // and d is one. The byte is no valid UTF-8 and becomes U+FFFD, so the colour reads r, the
    // replacement character, d.
    writeAll(tmp.path() + "/styles",
             "{\"mainStyles\": {\"Labels\": {\"color\": \"r\xe9"
             "d\"}}}");
    writeAll(tmp.path() + "/animationReferences",
             "{\"wgtAnimations\": {\"lbl\xff/TextLabel\": [{\"animationId\": 2, \"animationType\": 1}]}}");
    // The file begins with a UTF-8 byte order mark, which the JSON parser would reject if decoding
    // did not drop it.
    writeAll(tmp.path() + "/textureInfo", "\xef\xbb\xbf{\"files\": [{\"fileName\": \"a.png\"}]}");
    TerminalTheme theme;
    QVERIFY(theme.load(tmp.path() + "/skin.qrc"));
    QVERIFY(!theme.isOldFormat());
    QCOMPARE(theme.mainStyle("Labels").color(), QStringLiteral("r\ufffdd"));
    // The replacement character becomes part of the key, so the binding is found under the changed
    // name.
    QCOMPARE(theme.animationReferences().widgetAnimations(QStringLiteral("lbl\ufffd/TextLabel")).size(), 1);
    QCOMPARE(theme.textureInfo().files().keys(), QStringList{"a.png"});
    QVERIFY(theme.save());
}

void TestSkin::gradients()
{
    QTemporaryDir tmp;
    const QString file = tmp.path() + "/gradients";
    const QByteArray xml = "<gradients><gradient name=\"\xd0\x9a\"/></gradients>";
    // As with the style files, the text ends at the zero byte and the junk behind it is ignored.
    writeAll(file, xml + QByteArray(1, '\0') + "junk");
    TerminalTheme theme;
    QVERIFY(theme.load(tmp.path() + "/skin.qrc"));
    QCOMPARE(theme.gradients(), QString::fromUtf8(xml));

    // The same text writes nothing.
    writeAll(file, "changed outside");
    // The new text is compared with the one in memory, not with the file. The file has been
    // changed from outside, yet it is left as it is.
    QVERIFY(theme.setGradients(QString::fromUtf8(xml)));
    QCOMPARE(readAll(file), QByteArray("changed outside"));

    const QString other = QStringLiteral("<gradients>\u00e4</gradients>");
    QVERIFY(theme.setGradients(other));
    QCOMPARE(readAll(file), other.toUtf8());
    QCOMPARE(theme.gradients(), other);

    // The empty text empties the file.
    QVERIFY(theme.setGradients(QString()));
    QCOMPARE(theme.gradients(), QString());
    QCOMPARE(readAll(file), QByteArray());
    QVERIFY(!writableByOthers(file));
}

// ---------------------------------------------------------------- textures

void TestSkin::textureUniqueFileName()
{
    TextureInfo info;
    // A free name comes back unchanged. Otherwise a number is added after the extension: with
    // bg.png and bg.png_1 taken the result is bg.png_2.
    QCOMPARE(info.uniqueFileName("bg.png"), QStringLiteral("bg.png"));
    info.addFile("bg.png");
    info.addFile("bg.png_1");
    QCOMPARE(info.uniqueFileName("bg.png"), QStringLiteral("bg.png_2"));

    // A name with a placeholder-like text keeps it literally.
    info.addFile("a%1.png");
    // A name built by filling placeholders would replace the %1 in the file name itself, so this
    // name shows that it is kept as text.
    QCOMPARE(info.uniqueFileName("a%1.png"), QStringLiteral("a%1.png_1"));

    // A file lying in the texture folder is taken, registered or not.
    QTemporaryDir tmp;
    QVERIFY(QDir(tmp.path()).mkdir("texture"));
    writeAll(tmp.path() + "/texture/bg.png_2", "png");
    // The set finds the texture folder from its own file path, in the same folder. Until this call
    // it has no place on disk to look at, which is why the name ending in _2 was free above.
    info.setFilePath(tmp.path() + "/textureInfo");
    QCOMPARE(info.uniqueFileName("bg.png"), QStringLiteral("bg.png_3"));
    writeAll(tmp.path() + "/texture/fresh.png", "png");
    QCOMPARE(info.uniqueFileName("fresh.png"), QStringLiteral("fresh.png_1"));
}

void TestSkin::textureUniqueFileNameAllTaken()
{
    TextureInfo info;
    info.addFile("bg.png");
    // Takes all the numbers from 1 to 999, so that the search by number finds nothing and has to
    // fall back to a date and time.
    for (int i = 1; i <= 999; ++i)
        info.addFile(QStringLiteral("bg.png_%1").arg(i));
    const QDateTime before = QDateTime::currentDateTime();
    const QString name = info.uniqueFileName("bg.png");
    QVERIFY(name.startsWith("bg.png"));
    QVERIFY(!info.files().contains(name));
    QVERIFY(FileSafety::isPlainFileName(name));
    // Skips the six characters of bg.png; the rest must be a date and time in the format that the
    // next line parses.
    const QString stamp = name.mid(6);
    const QDateTime when = QDateTime::fromString(stamp, "dd.MM.yyyy_h-mm-ss");
    QVERIFY2(when.isValid(), qPrintable(stamp));
    // The stamp holds whole seconds, so a difference of up to 2 seconds covers the lost fraction
    // and a call that crosses into the next second.
    QVERIFY(qAbs(when.secsTo(before)) <= 2);

    // Even the stamped name is only returned when it is free.
    info.addFile(name);
    // This call may well come within the same second as the first and would then build the same
    // stamp, so the name has to be checked and changed again.
    const QString next = info.uniqueFileName("bg.png");
    QVERIFY(!info.files().contains(next));
    QVERIFY(next != name);
}

void TestSkin::textureMaps()
{
    TexturePart part;
    part.fromMap({{"y", 3}, {"w", 0}, {"h", 5}});
    QCOMPARE(part.x(), 0);
    QCOMPARE(part.name(), QString());
    // A width of 0 makes the rectangle empty, but its corner is still kept at (0, 3).
    QVERIFY(part.rect().isEmpty());
    QCOMPARE(part.rect().topLeft(), QPoint(0, 3));
    part.fromMap({{"name", "p"}, {"x", 9}});
    // The y of 3 from the first map is gone, because this fromMap resets what the map does not
    // name. AnimationRef behaves differently and keeps absent values.
    QCOMPARE(part.y(), 0);  // every field is set, absent ones to 0
    QCOMPARE(part.toMap().keys(), (QStringList{"file", "h", "name", "w", "x", "y"}));

    TextureFile file;
    file.setFileName("keep.png");
    file.addPart("a", "a.png", 1, 1, 1, 1);
    // addPart does not replace: the second part with the name a is ignored and the first one
    // stays.
    file.addPart("a", "other.png", 2, 2, 2, 2);
    QCOMPARE(file.parts().size(), 1);
    QCOMPARE(file.parts().at(0).file(), QStringLiteral("a.png"));
    QVERIFY(file.hasPart("a"));

    file.fromMap({{"parts",
                   QVariantList{QVariantMap{{"name", "z"}, {"x", 1}}, QVariantMap{{"name", "z"}, {"x", 2}},
                                QVariantMap{{"x", 3}}}}});
    // The map has no file name, so the old one is kept, while the parts are replaced as a whole.
    QCOMPARE(file.fileName(), QStringLiteral("keep.png"));
    // Three entries give two parts. Here the later of two equal names wins, so z has x = 2, unlike
    // with addPart. The part without a name sorts first under the empty string.
    QCOMPARE(file.parts().size(), 2);
    QCOMPARE(file.parts().at(0).name(), QString());
    QCOMPARE(file.parts().at(1).x(), 2);

    TextureInfo info;
    info.addFile("t.png");
    TextureFile t = info.files().value("t.png");
    t.addPart("p", "p.png", 0, 0, 1, 1);
    info.updateFile(t);
    info.addFile("t.png");  // replaces, parts and all
    QVERIFY(info.files().value("t.png").parts().isEmpty());
    info.removeFile("t.png");
    // Removing a name that is not there does nothing.
    info.removeFile("none.png");
    QVERIFY(info.files().isEmpty());

    info.fromMap({{"files",
                   QVariantList{QVariantMap{{"fileName", "d.png"},
                                            {"parts", QVariantList{QVariantMap{{"name", "1"}}}}},
                                QVariantMap{{"fileName", "d.png"}}, QVariantMap{}}}});
    // The second d.png replaces the first together with its part, and the entry without a file
    // name is held under the empty key.
    QCOMPARE(info.files().keys(), (QStringList{"", "d.png"}));
    QVERIFY(info.files().value("d.png").parts().isEmpty());

    // Loading a missing file keeps the set.
    info.setFilePath("/nonexistent/textureInfo");
    // A missing file is a success for the texture set and keeps what it holds. A file that exists
    // but names no files, as below, replaces the set with an empty one.
    QVERIFY(info.load());
    QCOMPARE(info.files().size(), 2);
    // A file without "files" empties it.
    QTemporaryDir tmp;
    writeAll(tmp.path() + "/textureInfo", "{\"other\": 1}");
    info.setFilePath(tmp.path() + "/textureInfo");
    QVERIFY(info.load());
    QVERIFY(info.files().isEmpty());
}

void TestSkin::textureUnsafeNames()
{
    QTemporaryDir tmp;
    writeAll(
        tmp.path() + "/textureInfo",
        "{\"files\": ["
        "{\"fileName\": \"../../escape.png\", \"parts\": []},"
        "{\"fileName\": \"ok.png\", \"parts\": ["
        "  {\"name\": \"good\", \"file\": \"texture_ok_png_good.png\", \"x\": 1, \"y\": 1, \"w\": 2, \"h\": "
        "2},"
        "  {\"name\": \"evil\", \"file\": \"../../../etc/cron.d/x\", \"x\": 1, \"y\": 1, \"w\": 2, \"h\": 2},"
        "  {\"name\": \"abs\", \"file\": \"/tmp/x.png\"}"
        "]},"
        "{\"fileName\": \"sub\\\\dir.png\"}"
        "]}");
    TextureInfo info;
    info.setFilePath(tmp.path() + "/textureInfo");
    QVERIFY(info.load());
    // Two of the three files are dropped for their names: one climbs to a parent folder and one
    // contains a backslash. The remaining file is kept even though some of its parts are refused.
    QCOMPARE(info.files().keys(), QStringList{"ok.png"});
    const QList<TexturePart> parts = info.files().value("ok.png").parts();
    // Parts are judged one by one by their file, so the relative path and the absolute one go and
    // the good part stays.
    QCOMPARE(parts.size(), 1);
    QCOMPARE(parts.at(0).name(), QStringLiteral("good"));

    // The same names are refused when they come from code and not from a file. addFile, updateFile
    // and addPart report nothing, so the checks look at the content of the set.
    info.addFile("../up.png");
    info.addFile("a/b.png");
    TextureFile bad;
    bad.setFileName("..");
    info.updateFile(bad);
    QCOMPARE(info.files().keys(), QStringList{"ok.png"});
    TextureFile ok = info.files().value("ok.png");
    ok.addPart("x", "../x.png", 0, 0, 1, 1);
    QVERIFY(!ok.hasPart("x"));

    QVERIFY(FileSafety::isPlainFileName("texture_a_png_b.png"));
    QVERIFY(!FileSafety::isPlainFileName(""));
    QVERIFY(!FileSafety::isPlainFileName("."));
    QVERIFY(!FileSafety::isPlainFileName(QStringLiteral("a\u0001b")));
}

void TestSkin::texturePartRectangles_data()
{
    QTest::addColumn<QString>("numbers");  // the x, y, w and h members of one part
    QTest::addColumn<bool>("kept");
    QTest::addColumn<QRect>("rect");
    QTest::newRow("plain") << "\"x\": 3, \"y\": 4, \"w\": 5, \"h\": 6" << true << QRect(3, 4, 5, 6);
    QTest::newRow("missing numbers are 0") << "\"x\": 7" << true << QRect(7, 0, 0, 0);
    // x plus width is 2147483647, which still fits into an int.
    QTest::newRow("largest that fits")
        << "\"x\": 2147483646, \"y\": 0, \"w\": 1, \"h\": 1" << true << QRect(2147483646, 0, 1, 1);
    // One more in width makes x plus width 2147483648. The last column would be 2147483647 and
    // still fit, yet the part is dropped: the limit is on the sum of x and width.
    QTest::newRow("right edge one past int")
        << "\"x\": 2147483646, \"y\": 0, \"w\": 2, \"h\": 1" << false << QRect();
    QTest::newRow("y beyond int") << "\"x\": 0, \"y\": 2147483648, \"w\": 1, \"h\": 1" << false << QRect();
    QTest::newRow("right edge beyond int")
        << "\"x\": 2147483647, \"y\": 0, \"w\": 2, \"h\": 1" << false << QRect();
    // With a height of 0 the bottom edge is y + 0 - 1 = -2147483649, one below the smallest int,
    // so an empty rectangle can be out of range too.
    QTest::newRow("bottom edge below int")
        << "\"x\": 0, \"y\": -2147483648, \"w\": 1, \"h\": 0" << false << QRect();
    // The number is far beyond any integer type, so it has to be compared as a floating-point
    // value before it is converted.
    QTest::newRow("huge width") << "\"x\": 0, \"y\": 0, \"w\": 1e300, \"h\": 1" << false << QRect();
    QTest::newRow("negative height beyond int")
        << "\"x\": 0, \"y\": 0, \"w\": 1, \"h\": -4294967296" << false << QRect();
}

void TestSkin::texturePartRectangles()
{
    // A part whose rectangle QRect cannot hold is dropped with a log line; the others stay.
    QFETCH(QString, numbers);
    QFETCH(bool, kept);
    QFETCH(QRect, rect);
    QTemporaryDir tmp;
    writeAll(
        tmp.path() + "/textureInfo",
        QStringLiteral("{\"files\": [{\"fileName\": \"t.png\", \"parts\": ["
                       "{\"name\": \"other\", \"file\": \"o.png\", \"x\": 1, \"y\": 1, \"w\": 1, \"h\": 1},"
                       "{\"name\": \"part\", \"file\": \"p.png\", %1}]}]}")
            .arg(numbers)
            .toUtf8());
    TextureInfo info;
    info.setFilePath(tmp.path() + "/textureInfo");
    // The warning is announced before the load. If it does not come, Qt Test fails the row, so
    // this also checks that the drop is logged.
    if (!kept)
        QTest::ignoreMessage(
            QtWarningMsg,
            QRegularExpression(QStringLiteral("^Texture part \"part\" of \"t.png\" dropped, its "
                                              "rectangle does not fit")));
    QVERIFY(info.load());
    const TextureFile file = info.files().value("t.png");
    QVERIFY(file.hasPart("other"));
    QCOMPARE(file.hasPart("part"), kept);
    // For a dropped part the loop finds no match and checks nothing; the hasPart comparison above
    // covers that case.
    for (const TexturePart& part : file.parts()) {
        if (part.name() == QLatin1String("part")) {
            QCOMPARE(part.rect(), rect);
            QCOMPARE(part.rect().width(), rect.width());
        }
    }
}

void TestSkin::textureFileWrittenInNameOrder()
{
    QTemporaryDir tmp;
    const QString path = tmp.path() + "/textureInfo";
    writeAll(path,
             "{\"files\": ["
             "{\"parts\": [{\"name\": \"z\", \"file\": \"z.png\", \"x\": 4, \"y\": 3, \"w\": 2, \"h\": 1},"
             "             {\"name\": \"a\", \"file\": \"a.png\", \"x\": 1, \"y\": 2, \"w\": 3, \"h\": 4}],"
             " \"fileName\": \"wood.png\"},"
             "{\"fileName\": \"brick.png\", \"parts\": []}"
             "]}");
    // The input has the files, the parts and the keys out of order, so that any order seen after
    // the save comes from the writer.
    TextureInfo info;
    info.setFilePath(path);
    QVERIFY(info.load());
    QVERIFY(info.save());

    const QJsonArray files = readJson(path).value("files").toArray();
    QCOMPARE(files.size(), 2);
    QCOMPARE(files.at(0).toObject().value("fileName").toString(), QStringLiteral("brick.png"));
    const QJsonArray parts = files.at(1).toObject().value("parts").toArray();
    QCOMPARE(parts.size(), 2);
    QCOMPARE(parts.at(0).toObject().value("name").toString(), QStringLiteral("a"));
    // Part z has moved to second place with its own numbers, x = 4 and h = 1, so sorting has not
    // mixed up the values of the two parts.
    QCOMPARE(parts.at(1).toObject().value("x").toInt(), 4);
    QCOMPARE(parts.at(1).toObject().value("h").toInt(), 1);
    // Indented four spaces a level, keys in alphabetical order.
    QVERIFY(readAll(path).startsWith(
        "{\n    \"files\": [\n        {\n            \"fileName\": \"brick.png\",\n"));

    TextureInfo again;
    again.setFilePath(path);
    QVERIFY(again.load());
    QCOMPARE(again.toMap(), info.toMap());
}

// ---------------------------------------------------------------- animation references

void TestSkin::animationReferencesBasics()
{
    AnimationReferences refs;
    QLabel unnamed;
    // A widget without an object name still gets a key, with nothing before the slash. All unnamed
    // labels therefore share one entry.
    QCOMPARE(AnimationReferences::widgetKey(&unnamed), QStringLiteral("/QLabel"));
    BackgroundWidget background;
    background.setObjectName("backgroundWidget_a_b");
    QCOMPARE(AnimationReferences::widgetKey(&background),
             QStringLiteral("backgroundWidget_a_b/BackgroundWidget"));
    QVERIFY(background.windowFlags() == QLabel().windowFlags());

    QVERIFY(refs.widgetAnimations(&unnamed).isEmpty());
    QVERIFY(refs.widgetAnimations(nullptr).isEmpty());
    QVERIFY(refs.animationMap(nullptr).isEmpty());
    QVERIFY(refs.animationMap(&unnamed).isEmpty());

    // This overload takes the key as text. Type 1 appears twice, with ids 1 and 4.
    refs.setWidgetAnimations(AnimationReferences::widgetKey(&unnamed),
                             {AnimationRef(1, 1), AnimationRef(3, 2), AnimationRef(4, 1)});
    // The map goes from type to id, and the later binding of a type wins: type 1 gives 4 and type
    // 2 gives 3.
    QCOMPARE(refs.animationMap(&unnamed), (QMap<int, int>{{1, 4}, {2, 3}}));
    QVERIFY(!refs.save());  // no file path yet

    AnimationRef ref(7, 7);
    ref.fromMap({{"animationId", "x"}});
    // A value that is present but no number becomes 0, whereas the absent type keeps its 7. The
    // unset value is -1, as the default record shows, so 0 does not mean unset.
    QCOMPARE(ref.animationId(), 0);
    QCOMPARE(ref.animationType(), 7);
    QCOMPARE(AnimationRef().toMap(), (QVariantMap{{"animationId", -1}, {"animationType", -1}}));
}

void TestSkin::animationReferencesFile()
{
    QTemporaryDir tmp;
    const QString path = tmp.path() + "/animationReferences";
    writeAll(path,
             "{\"wgtAnimations\": {"
             "\"b/TextLabel\": [{\"animationId\": 2}, {\"animationType\": 3}, {\"animationId\": 4, "
             "\"animationType\": 1}],"
             "\"a/PushButton\": [{\"animationId\": 1, \"animationType\": 1}, {\"animationId\": -1, "
             "\"animationType\": 2}]"
             "}}");
    AnimationReferences refs;
    QVERIFY(refs.load(path));
    QCOMPARE(refs.filePath(), path);
    const QList<AnimationRef> b = refs.widgetAnimations(QStringLiteral("b/TextLabel"));
    // Incomplete bindings are kept and not dropped, with -1 for the missing half, so the entries
    // keep their positions.
    QCOMPARE(b.size(), 3);
    QCOMPARE(b.at(0).animationType(), -1);
    QCOMPARE(b.at(1).animationId(), -1);
    QCOMPARE(b.at(2).animationId(), 4);

    QVERIFY(refs.save());
    AnimationReferences again;
    QVERIFY(again.load(path));
    QCOMPARE(again.toMap(), refs.toMap());
    QCOMPARE(again.widgetAnimations(QStringLiteral("b/TextLabel")).at(2).animationType(), 1);
    QVERIFY(readAll(path).startsWith("{\n    \"wgtAnimations\": {\n        \"a/PushButton\": ["));

    // A path that does not exist keeps the bindings, and later saves go there.
    const QString newPath = tmp.path() + "/other/animationReferences";
    QVERIFY(QDir(tmp.path()).mkdir("other"));
    // Here a missing file makes load return false, while the texture set returns true in the same
    // case. The new path is taken over all the same, and the next save writes there.
    QVERIFY(!again.load(newPath));
    QCOMPARE(again.toMap(), refs.toMap());
    QVERIFY(again.save());
    QCOMPARE(readJson(newPath).toVariantMap(), refs.toMap());

    // A file without "wgtAnimations" empties the store.
    writeAll(path, "{}");
    QVERIFY(again.load(path));
    QVERIFY(again.toMap().value("wgtAnimations").toMap().isEmpty());
}

void TestSkin::widgetAnimationRef()
{
    QVERIFY(WidgetAnimationRef().isEmpty());
    QCOMPARE(WidgetAnimationRef().toString(), QString());
    QVERIFY(!WidgetAnimationRef("x").isEmpty());
    QCOMPARE(WidgetAnimationRef("x").first(), qint64(-1));
    // The text is the bare file name followed by the first, third and second number, in that
    // order: 1, 2, 3 gives x1x3x2. Both slashes and backslashes end the folder part.
    QCOMPARE(WidgetAnimationRef("/skins/1/images/bg.png", 1, 2, 3).toString(),
             QStringLiteral("bg.pngx1x3x2"));
    QCOMPARE(WidgetAnimationRef("C:\\skins\\bg.png", 1, 2, 3).toString(), QStringLiteral("bg.pngx1x3x2"));
    // A file name that looks like a placeholder must come out unchanged and must not be filled
    // with one of the numbers.
    QCOMPARE(WidgetAnimationRef("%2.png", 1, 2, 3).toString(), QStringLiteral("%2.pngx1x3x2"));

    AnimationReferenceItem item(3, "name");
    QCOMPARE(item.id(), 3);
    QCOMPARE(item.firstValue(), qint64(-1));
    QCOMPARE(AnimationReferenceItem().id(), -1);
}

// ---------------------------------------------------------------- animations

void TestSkin::animationList()
{
    // The argument selects a group. The entry with id -1 comes first whatever the group, so group
    // 1, which has no animations, still gives one entry, and -1 gives all six.
    const QList<AnimationDescription> all = WidgetTransformator::animations(2);
    QStringList titles;
    QList<int> ids;
    for (const AnimationDescription& d : all) {
        titles << d.title();
        ids << d.animationId();
    }
    QCOMPARE(titles,
             (QStringList{"No selected", "From center point", "From left", "From right", "From top",
                          "From bottom"}));
    // The list order is not the order of the ids: the centre point has id 5 and stands before the
    // four sides.
    QCOMPARE(ids, (QList<int>{-1, 5, 1, 2, 3, 4}));
    QCOMPARE(all.at(0).animationGroup(), -1);
    QCOMPARE(all.at(1).animationGroup(), 2);
    QCOMPARE(WidgetTransformator::animations(-1).size(), 6);
    QCOMPARE(WidgetTransformator::animations(1).size(), 1);
    QCOMPARE(WidgetTransformator::animations(1).at(0).title(), QStringLiteral("No selected"));

    // The meta-object carries the four properties and the seven slots in order.
    const QMetaObject* mo = &WidgetTransformator::staticMetaObject;
    QStringList props;
    // Starting at the offset skips what is inherited from QObject, so the lists hold just the
    // class's own members.
    for (int i = mo->propertyOffset(); i < mo->propertyCount(); ++i)
        props << mo->property(i).name();
    QCOMPARE(props, (QStringList{"widthScale", "heightScale", "positionX", "positionY"}));
    QStringList slotNames;
    for (int i = mo->methodOffset(); i < mo->methodCount(); ++i)
        slotNames << QString::fromLatin1(mo->method(i).name());
    QCOMPARE(slotNames,
             (QStringList{"startWidthAnimation", "startHeightAnimation", "startShowFromLeftAnimation",
                          "startShowFromRightAnimation", "startShowFromTopAnimation",
                          "startShowFromBottomAnimation", "startShowFromPointAnimation"}));
}

void TestSkin::sideAnimations_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<double>("from");
    // Ids 1 and 2 move along x and ids 3 and 4 along y. The sign of the start value is the side
    // from which the widget comes in.
    QTest::newRow("left") << 1 << QByteArray("positionX") << -1000.0;
    QTest::newRow("right") << 2 << QByteArray("positionX") << 1000.0;
    QTest::newRow("top") << 3 << QByteArray("positionY") << -1000.0;
    QTest::newRow("bottom") << 4 << QByteArray("positionY") << 1000.0;
}

void TestSkin::sideAnimations()
{
    QFETCH(int, id);
    QFETCH(QByteArray, property);
    QFETCH(double, from);
    QGraphicsScene scene;
    QLabel* label = new QLabel("text");
    // The proxy takes over the label and the scene owns the proxy, so neither is deleted here. The
    // scene is declared before the transformator and therefore outlives it.
    QGraphicsProxyWidget* proxy = scene.addWidget(label);
    proxy->setGeometry(QRectF(40, 30, 200, 100));
    WidgetTransformator t(proxy);
    QCOMPARE(t.widget(), static_cast<QGraphicsWidget*>(proxy));
    QVERIFY(!animationOf(t, property));

    t.startAnimation(id);
    QPropertyAnimation* anim = animationOf(t, property);
    QVERIFY(anim);
    QCOMPARE(anim->duration(), 500);
    QCOMPARE(anim->easingCurve().type(), QEasingCurve::OutBack);
    QCOMPARE(anim->state(), QAbstractAnimation::Running);
    QCOMPARE(anim->targetObject(), &t);

    const bool horizontal = property == "positionX";
    for (int ms : {0, 100, 250, 400}) {
        anim->setCurrentTime(ms);
        // The position runs from the start value to 0. At 0 ms the curve gives 0 and the offset is
        // the full start value; at 400 ms the curve is above 1 and the sign turns.
        const double expected = from * (1 - outBack(ms / 500.0));
        const QTransform tr = proxy->transform();
        // qFuzzyCompare does not work for values near 0, so 1 is added to both sides.
        QVERIFY(qFuzzyCompare(1 + (horizontal ? tr.dx() : tr.dy()), 1 + expected));
        QCOMPARE(horizontal ? tr.dy() : tr.dx(), 0.0);
        QCOMPARE(tr.m11(), 1.0);
        QCOMPARE(tr.m22(), 1.0);
    }
    // The overshoot: past its place just before the end.
    anim->setCurrentTime(400);
    QVERIFY(from < 0 ? (horizontal ? proxy->transform().dx() : proxy->transform().dy()) > 0
                     : (horizontal ? proxy->transform().dx() : proxy->transform().dy()) < 0);
    anim->setCurrentTime(500);
    QCOMPARE(anim->state(), QAbstractAnimation::Stopped);
    QVERIFY(proxy->transform().isIdentity());
    // The animation moves the transform of the proxy and leaves its geometry alone, so the layout
    // is the same after the run as before it.
    QCOMPARE(proxy->geometry(), QRectF(40, 30, 200, 100));
    QCOMPARE(label->geometry().size(), QSize(200, 100));

    // The same animation object serves the next show on that axis.
    t.startAnimation(id);
    QCOMPARE(animationOf(t, property), anim);
    // The three are the two scale animations, which exist from the start, and the one for this
    // axis. A new object for each show would make the number grow.
    QCOMPARE(t.findChildren<QPropertyAnimation*>().size(), 3);
}

void TestSkin::sideAnimationRetarget()
{
    QGraphicsScene scene;
    QGraphicsProxyWidget* proxy = scene.addWidget(new QLabel("x"));
    WidgetTransformator t(proxy);
    t.startShowFromLeftAnimation();
    QPropertyAnimation* anim = animationOf(t, "positionX");
    anim->setCurrentTime(250);
    // Both directions drive the same positionX animation, so the second request changes the start
    // value of the running one and does not begin again.
    t.startShowFromRightAnimation();
    // Still running from where it was, now towards 0 from +1000.
    QCOMPARE(anim->currentTime(), 250);
    anim->setCurrentTime(300);
    // 300 of 500 ms is a progress of 0.6, where the curve gives about 1.099. From +1000 that puts
    // the item at about -99, already past its place.
    QVERIFY(qFuzzyCompare(proxy->transform().dx(), 1000.0 * (1 - outBack(0.6))));
    anim->setCurrentTime(500);
    QVERIFY(proxy->transform().isIdentity());
}

void TestSkin::pointAnimation()
{
    QGraphicsScene scene;
    QGraphicsProxyWidget* proxy = scene.addWidget(new QLabel("x"));
    proxy->setGeometry(QRectF(10, 10, 200, 100));
    WidgetTransformator t(proxy);
    t.startAnimation(5);
    QPropertyAnimation* widthAnim = animationOf(t, "widthScale");
    QPropertyAnimation* heightAnim = animationOf(t, "heightScale");
    QVERIFY(widthAnim && heightAnim);
    QCOMPARE(widthAnim->state(), QAbstractAnimation::Running);
    // The two phases run one after the other. At the start just the width animation runs, and the
    // height stays at its small first value until the width is done.
    QCOMPARE(heightAnim->state(), QAbstractAnimation::Stopped);
    QCOMPARE(widthAnim->duration(), 200);
    QCOMPARE(widthAnim->easingCurve().type(), QEasingCurve::Linear);

    auto checkScale = [&](double sx, double sy) {
        const QTransform tr = proxy->transform();
        QVERIFY2(qFuzzyCompare(tr.m11(), sx), qPrintable(QString::number(tr.m11())));
        QVERIFY2(qFuzzyCompare(tr.m22(), sy), qPrintable(QString::number(tr.m22())));
        QCOMPARE(tr.m12(), 0.0);
        QCOMPARE(tr.m21(), 0.0);
        // The item is scaled about its centre, so half of the missing size is added as an offset.
        // At a width scale of 0.01 that is 200 * 0.5 * 0.99 = 99, and at a height scale of 0.05 it
        // is 100 * 0.5 * 0.95 = 47.5.
        QVERIFY(qFuzzyCompare(1 + tr.dx(), 1 + 200 * 0.5 * (1 - sx)));
        QVERIFY(qFuzzyCompare(1 + tr.dy(), 1 + 100 * 0.5 * (1 - sy)));
    };
    checkScale(0.01, 0.05);  // a thin strip at the centre
    widthAnim->setCurrentTime(100);
    // Half of the 200 ms in a linear run: 0.01 + 0.99 * 0.5 = 0.505, with the height unchanged.
    checkScale(0.01 + 0.99 * 0.5, 0.05);

    // A second request while it runs changes nothing.
    t.startShowFromPointAnimation();
    QCOMPARE(widthAnim->currentTime(), 100);
    checkScale(0.505, 0.05);

    // Setting the time to the full duration ends the animation within this call, and the height
    // animation has been started by the time it returns.
    widthAnim->setCurrentTime(200);  // the width phase ends and the height phase begins
    QCOMPARE(widthAnim->state(), QAbstractAnimation::Stopped);
    QCOMPARE(heightAnim->state(), QAbstractAnimation::Running);
    QCOMPARE(heightAnim->duration(), 400);
    QCOMPARE(heightAnim->easingCurve().type(), QEasingCurve::OutBack);
    checkScale(1.0, 0.05);
    heightAnim->setCurrentTime(200);
    // At half time the overshooting curve already gives about 1.088, so the height scale is about
    // 1.083 and the item is for a moment taller than its final size.
    checkScale(1.0, 0.05 + 0.95 * outBack(0.5));
    QVERIFY(proxy->transform().m22() > 0.05);
    heightAnim->setCurrentTime(400);
    QCOMPARE(heightAnim->state(), QAbstractAnimation::Stopped);
    QVERIFY(proxy->transform().isIdentity());
    QCOMPARE(t.widthScale(), 1.0);
    QCOMPARE(t.heightScale(), 1.0);
    QCOMPARE(proxy->geometry(), QRectF(10, 10, 200, 100));

    // After the end it plays again from the strip.
    t.startAnimation(5);
    QCOMPARE(widthAnim->state(), QAbstractAnimation::Running);
    checkScale(0.01, 0.05);
    // Stopped by hand in the strip state, so that the next lines start from a transform that is
    // not the identity.
    widthAnim->stop();

    // A position write drops the scaling, and the other way round.
    t.setPositionX(7);
    // The position write builds the whole transform anew, so nothing remains of the 0.01 and 0.05
    // scales.
    QCOMPARE(proxy->transform(), QTransform::fromTranslate(7, 0));
    t.setWidthScale(1);
    t.setHeightScale(1);
    QVERIFY(proxy->transform().isIdentity());
}

void TestSkin::nullItemAndUnknownIds()
{
    QGraphicsScene scene;
    QGraphicsProxyWidget* proxy = scene.addWidget(new QLabel("x"));
    WidgetTransformator t(proxy);
    // The ids lie just outside the range 1 to 5 on both sides. They start nothing and create no
    // position animation, hence the two animations counted below.
    for (int id : {-1, 0, 6}) {
        t.startAnimation(id);
        QVERIFY(proxy->transform().isIdentity());
    }
    QCOMPARE(t.findChildren<QPropertyAnimation*>().size(), 2);
    for (QPropertyAnimation* a : t.findChildren<QPropertyAnimation*>())
        QCOMPARE(a->state(), QAbstractAnimation::Stopped);

    WidgetTransformator empty(nullptr);
    empty.setPositionX(5);
    empty.setWidthScale(0.5);
    // Without an item the values are still stored and can be read back; there is just no transform
    // to apply them to.
    QCOMPARE(empty.positionX(), 5.0);
    QCOMPARE(empty.widthScale(), 0.5);
    for (int id = 1; id <= 5; ++id)
        empty.startAnimation(id);
    QPropertyAnimation* widthAnim = animationOf(empty, "widthScale");
    // The width run is ended by hand so that the change to the height phase is also tried without
    // an item.
    widthAnim->setCurrentTime(200);
    QPropertyAnimation* heightAnim = animationOf(empty, "heightScale");
    heightAnim->setCurrentTime(400);
    QCOMPARE(empty.heightScale(), 1.0);
    QVERIFY(!empty.widget());
}

void TestSkin::itemDeletedWhileAnimating_data()
{
    QTest::addColumn<int>("id");
    QTest::newRow("from left") << 1;
    QTest::newRow("from bottom") << 4;
    QTest::newRow("from center point") << 5;
}

void TestSkin::itemDeletedWhileAnimating()
{
    // The scene may drop the item while its show animation still runs; the rest of the
    // run must not touch it.
    QFETCH(int, id);
    // The transformator is a local object and no child of the proxy, so it outlives the deletion
    // below.
    QGraphicsScene scene;
    QGraphicsProxyWidget* proxy = scene.addWidget(new QLabel("x"));
    proxy->setGeometry(QRectF(0, 0, 100, 50));
    WidgetTransformator t(proxy);
    t.startAnimation(id);
    QPropertyAnimation* running = nullptr;
    for (QPropertyAnimation* a : t.findChildren<QPropertyAnimation*>()) {
        // Picks the animation that really runs: for ids 1 and 4 it is a position animation, for 5
        // the width one.
        if (a->state() == QAbstractAnimation::Running)
            running = a;
    }
    QVERIFY(running);
    running->setCurrentTime(running->duration() / 2);
    // The embedded label goes with the proxy, and the proxy leaves the scene by itself. The
    // pointer in the transformator has to turn null at this moment, which the next line checks.
    delete proxy;
    QVERIFY(!t.widget());
    running->setCurrentTime(running->duration());
    // Id 5 has a second phase that begins after the item is gone. It must still start and reach
    // its end, leaving the height scale at 1.
    if (id == 5) {
        QPropertyAnimation* heightAnim = animationOf(t, "heightScale");
        QCOMPARE(heightAnim->state(), QAbstractAnimation::Running);
        heightAnim->setCurrentTime(400);
        QCOMPARE(t.heightScale(), 1.0);
    }
    // A new start without an item must be harmless as well.
    t.startAnimation(id);
    QVERIFY(!t.widget());
}

// Creates the application object before the test object runs, which the labels and the graphics
// scene need. The moc file is included after it because the class with Q_OBJECT is declared in
// this source file and not in a header.
QTEST_MAIN(TestSkin)
#include "tst_skin.moc"
