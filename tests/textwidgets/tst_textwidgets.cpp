// Translated and fitted texts: the text widget bases, labels, sum lines, buttons, line
// edits and macro labels.

#include "basetextscalewidget.h"
#include "clock.h"
#include "fixnumber.h"
#include "groupbox.h"
#include "inilabel.h"
#include "kioskfixture.h"
#include "languagebutton.h"
#include "lineedit.h"
#include "linkbutton.h"
#include "parameterlineedit.h"
#include "providersearchbutton.h"
#include "pushbutton.h"
#include "summline.h"
#include "textlabel.h"
#include "toolbutton.h"

#include <QContextMenuEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPicture>
#include <QPixmap>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include <functional>

// Builds the text widgets on real sessions, skins and windows and checks the text, font size,
// style sheet and geometry they end up with. Most fitting tests load a skin, give a label a size
// and a text, and compare the font it ends at with a plain reference that steps down one point at
// a time to a floor of 6. The counts of applied style sheets, measured texts and label hints are
// static, so the tests take differences or clear them first. Countdowns and refresh timers run on
// a driven clock that moves when a test advances it, while the press animation waits in real time.
PELMARK_USE_NAMESPACE

namespace {

#ifdef TERMINAL_PLUGIN_BUILD
// Lets one source hold the expectations of both builds: in the plug-in's build a language button
// leaves the locale alone and an ini label expands its keys even outside a viewer run.
constexpr bool kPluginBuild = true;
#else
constexpr bool kPluginBuild = false;
#endif

// Has to be the family that KioskFixture::textStyle() puts into a skin: fitting() looks for this
// name in the label's sheet, and the widths from textWidthAt() are only worth comparing when they
// measure the same font.
const QString kFamily = QStringLiteral("DejaVu Sans");
const QString kText = QStringLiteral("Payment for mobile services");

// Metrics as widgets on the screen have them (the screen's resolution, not Qt Test's 96 dpi).
QFontMetrics screenMetrics(const QFont& font)
{
    // Made on the first call and not at namespace scope, because a QWidget cannot be constructed
    // before the application object exists.
    static QWidget probe;
    return QFontMetrics(font, &probe);
}

// Gives the width of the text on one line. The rectangle is 10000 wide and the flags have no word
// wrap, so the rectangle does not influence the result. Tests use it to make a label exactly as
// wide as the text is at a chosen size, which keeps them independent of the machine's font
// rendering.
int textWidthAt(int pointSize, const QString& text = kText)
{
    // Built from the family alone, so weight and style are the defaults; the widths do not hold
    // for a bold skin font.
    QFont font(kFamily);
    font.setPointSize(pointSize);
    return screenMetrics(font).boundingRect(QRect(0, 0, 10000, 200), Qt::AlignCenter, text).width();
}

// The size that stepping down one point at a time from skinSize ends at.
int steppedSize(int skinSize, const QRect& rect, int flags, const QString& text)
{
    // The loop has no end condition of its own; the floor below ends it. With a skin size of 12
    // and a text that fits from 9 points on, it tries 12, 11, 10 and returns 9.
    for (int size = skinSize;; --size) {
        QFont font(kFamily);
        font.setPointSize(size);
        const QRect bounds = screenMetrics(font).boundingRect(rect, flags, text);
        // Both dimensions must fit, and an exact match counts as fitting. At 6 points the size is
        // returned even if the text still overflows, and a skin size of 6 or less comes back
        // unchanged after one pass.
        if ((bounds.width() <= rect.width() && bounds.height() <= rect.height()) || size <= 6)
            return size;
    }
}

// A label named for the skin's rules, shown inside a window at the size.
struct ShownLabel
{
    // The label is already a child of the window when it gets its geometry, and the window is
    // shown last. Text is left to the caller, so a test can read the sheet counter between showing
    // the label and filling it.
    ShownLabel(SessionManager* session, const QSize& size)
        : label(session, QStringLiteral("lbCaption"), &host)
    {
        // The constructor gives the name to the inner label and calls the outer widget
        // "TextLabel", as textLabelForm() checks. The outer name is set here so that the skin's
        // "Labels" style is found for it.
        label.setObjectName(QStringLiteral("lbCaption"));
        host.resize(size + QSize(200, 200));
        label.setGeometry(QRect(QPoint(10, 10), size));
        host.show();
    }
    // Must stay declared before the label. Members are constructed in this order, so the window
    // exists when the label takes it as parent, and destroyed in reverse, so the label leaves its
    // parent before the window would delete its children.
    QWidget host;
    TextLabel label;
};

QImage image(int width, int height)
{
    // A new QImage has undefined pixels, so it is filled before use.
    QImage picture(width, height, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    return picture;
}

// The label state of a row of labelHintsAreKept_data(), given to a label with kText.
struct LabelState
{
    // Enums and flags are held as int, like the columns of the data table, and cast back in
    // apply().
    int format;
    bool wrap;
    int alignment;
    int margin;
    int indent;
    int maximumWidth;
    QString sheet;

    // Leaves the sheet out: the tests set it on the parent window, from where its QLabel rule
    // reaches the labels under comparison alike.
    void apply(QLabel* label) const
    {
        label->setTextFormat(Qt::TextFormat(format));
        label->setWordWrap(wrap);
        label->setAlignment(Qt::Alignment(alignment));
        label->setMargin(margin);
        label->setIndent(indent);
        label->setMaximumWidth(maximumWidth);
        label->setText(kText);
    }
};

// Works only in a test whose data function declares all seven columns under these names, since
// QFETCH looks them up by name.
LabelState fetchLabelState()
{
    QFETCH(int, format);
    QFETCH(bool, wrap);
    QFETCH(int, alignment);
    QFETCH(int, margin);
    QFETCH(int, indent);
    QFETCH(int, maximumWidth);
    QFETCH(QString, sheet);
    // The values follow the order of the struct's fields. Alignment, margin, indent and maximum
    // width are all int, so a changed order would still compile and give the labels a wrong state.
    return {format, wrap, alignment, margin, indent, maximumWidth, sheet};
}

}  // namespace

// Qt Test runs the private slots in the order declared here, and a slot with a namesake ending in
// _data once for each row of that table. What is static in the widgets' classes lasts from one
// slot to the next.
class TestTextWidgets : public QObject
{
    Q_OBJECT

private slots:
    void localizedText_data();
    void localizedText();
    void localeTextStoresStrings();
    void withoutSessionOrProject();

    void fitting_data();
    void fitting();
    void fittingWrapsWords();
    void fitsFromTheLastFitEitherWay();
    void fittingOneSheetAndShortCut();
    void labelNotShownYetFitsWithOneSheet();
    void heldFitsFitOnceWhenReleased();
    void measuredTextsAreKept_data();
    void measuredTextsAreKept();
    void measuredTextsAreBounded();
    void labelHintsAreKept_data();
    void labelHintsAreKept();
    void ownerSizedLabelHints_data();
    void ownerSizedLabelHints();
    void pixelFontIsNeverShrunk();
    void autoSizeOffKeepsSheet();
    void newSkinRefits();
    void borderIsTakenOff();
    void boldFontFitsLikeSteppingDown();

    void textLabelForm();
    void summLineLayout();
    void summLineLocaleAndHighlight();

    void pushButtonForm();
    void pushButtonClick();
    void pushButtonAnimation();
    void autoClickCountdown();
    void autoClickUserAction();
    void autoClickEdges();
    void showText();
    void buttonMembers();
    void languageButton();
    void toolButton_data();
    void toolButton();
    void groupBox();

    void lineEdits();
    void parameterLineEditTakesNoMouse();

    void iniLabelTimer_data();
    void iniLabelTimer();
    void iniLabelExpansion();
};

// The rows fix the order of lookup: the current locale's entry, then the ru_RU one, then the
// literal "no translation". English is no fallback, so a text given only in en_US is not found
// while ru_RU is shown.
void TestTextWidgets::localizedText_data()
{
    QTest::addColumn<QVariantMap>("texts");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected");
    QTest::newRow("only en, shown ru") << QVariantMap{{"en_US", "Pay"}} << "ru_RU"
                                       << "no translation";
    QTest::newRow("only ru, shown en") << QVariantMap{{"ru_RU", "Оплата"}} << "en_US"
                                       << "Оплата";
    // An entry that is present but empty counts as a translation, so the Russian text is not used
    // in its place.
    QTest::newRow("empty en wins") << QVariantMap{{"ru_RU", "Оплата"}, {"en_US", ""}} << "en_US"
                                   << "";
    QTest::newRow("own locale") << QVariantMap{{"ru_RU", "Оплата"}, {"en_US", "Pay"}} << "en_US"
                                << "Pay";
    QTest::newRow("nothing") << QVariantMap() << "de_DE"
                             << "no translation";
}

void TestTextWidgets::localizedText()
{
    QFETCH(QVariantMap, texts);
    QFETCH(QString, locale);
    QFETCH(QString, expected);
    KioskFixture fixture;
    // Set before the label is made, so this covers the lookup at the moment the texts arrive;
    // following a later change of locale is checked in textLabelForm().
    fixture.project.setCurrentLocale(locale);
    TextLabel label(&fixture.session, QStringLiteral("lb"));
    label.setLocaleText(texts);
    QCOMPARE(label.localizedText(), expected);
    QCOMPARE(label.label()->text(), expected);
}

void TestTextWidgets::localeTextStoresStrings()
{
    KioskFixture fixture;
    TextLabel label(&fixture.session, QStringLiteral("lb"));
    // Numbers stand in for values of other types than string. The map that comes back must hold
    // strings, 42 as "42" and 1.5 as "1.5", so readers need not convert.
    label.setLocaleText({{QStringLiteral("ru_RU"), 42}, {QStringLiteral("en_US"), 1.5}});
    const QVariantMap stored = label.localeText();
    QCOMPARE(stored.value(QStringLiteral("ru_RU")).type(), QVariant::String);
    QCOMPARE(stored.value(QStringLiteral("ru_RU")).toString(), QStringLiteral("42"));
    QCOMPARE(stored.value(QStringLiteral("en_US")).toString(), QStringLiteral("1.5"));
    // setLocalizedText replaces only the current locale's entry.
    label.setLocalizedText(QStringLiteral("new"));
    QCOMPARE(label.localeText().value(QStringLiteral("ru_RU")).toString(), QStringLiteral("new"));
    QCOMPARE(label.localeText().value(QStringLiteral("en_US")).toString(), QStringLiteral("1.5"));
}

void TestTextWidgets::withoutSessionOrProject()
{
    // With no session there is no current locale: the texts are stored, but nothing is looked up
    // and the inner label stays empty, without even the "no translation" text.
    TextLabel alone;
    alone.setLocaleText({{QStringLiteral("ru_RU"), QStringLiteral("x")}});
    QCOMPARE(alone.localizedText(), QString());
    QCOMPARE(alone.label()->text(), QString());
    // There is no locale to store this under, so the map does not grow beyond its one entry.
    alone.setLocalizedText(QStringLiteral("y"));
    QCOMPARE(alone.localeText().size(), 1);

    // Without a project the application's default locale is used.
    SessionManager session;
    // QLocale's default is process-wide, which is why it is set back at the end of the test and
    // not left for the tests that follow.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    TextLabel label(&session, QStringLiteral("lb"));
    label.setLocalizedText(QStringLiteral("Hello"));
    // The new text landed under the default locale's name, en_US, as the session has no project to
    // ask.
    QCOMPARE(label.localeText().keys(), QStringList{QStringLiteral("en_US")});
    QLocale::setDefault(QLocale::c());
}

// The widths are measured, not written as numbers, so each row keeps its meaning with whatever
// metrics the font has on the machine.
void TestTextWidgets::fitting_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("expectedSize");
    const int w9 = textWidthAt(9);
    // The first row needs this: if 10 points were no wider than 9, a label of that width would
    // rightly end at 10 and the expected size would be wrong.
    QVERIFY(textWidthAt(10) > w9);
    // The width is exactly that of the text at 9 points, so the row also shows that a text as wide
    // as its label counts as fitting.
    QTest::newRow("fits only at 9") << w9 << 9;
    QTest::newRow("fits at the skin size") << textWidthAt(12) + 4 << 12;
    QTest::newRow("fits at 7") << textWidthAt(7) << 7;
    // Ten pixels less than the text needs at the floor: the search stops at 6 and lets the text
    // overflow.
    QTest::newRow("not even at 6") << textWidthAt(6) - 10 << 6;
    QTest::newRow("far too narrow") << 20 << 6;
}

void TestTextWidgets::fitting()
{
    QFETCH(int, width);
    QFETCH(int, expectedSize);
    KioskFixture fixture;
    QVERIFY(fixture.loadSkin(
        {{QStringLiteral("Labels"), KioskFixture::textStyle(QStringLiteral("#123456"), 12)}}));
    ShownLabel shown(&fixture.session, QSize(width, 60));
    shown.label.setLocalizedText(kText);
    // The layout must have given the inner label the whole width, because the fit goes by the
    // inner label's rectangle.
    QCOMPARE(shown.label.label()->width(), width);
    // Checks the reference against the table first, so that a wrong expectation shows up here and
    // not as a failure of the widget.
    QCOMPARE(steppedSize(12, QRect(0, 0, width, 60), Qt::AlignCenter, kText), expectedSize);
    QCOMPARE(shown.label.label()->font().pointSize(), expectedSize);
    // For the first row this looks for: font : 9pt "DejaVu Sans". The fitted size has to be in the
    // sheet itself, since a font in a style sheet overrides one set on the widget.
    QVERIFY2(shown.label.styleSheet().contains(
                 QStringLiteral("font : %1pt \"%2\"").arg(expectedSize).arg(kFamily)),
             qPrintable(shown.label.styleSheet()));
    QVERIFY(shown.label.styleSheet().contains(QStringLiteral("color:#123456;")));
    const QRect bounds = shown.label.textBounds();
    // Above the floor the text must lie within the width. At the floor overflow is demanded only
    // where the label is narrower than the text at 6 points.
    if (expectedSize > 6)
        QVERIFY(bounds.width() <= width);
    else if (width < textWidthAt(6))
        QVERIFY(bounds.width() > width);  // at 6 points the text overflows
}

void TestTextWidgets::fittingWrapsWords()
{
    KioskFixture fixture;
    QVERIFY(
        fixture.loadSkin({{QStringLiteral("Labels"), KioskFixture::textStyle(QStringLiteral("black"), 12)}}));
    // Half the one-line width and 20 pixels more: too narrow for one line at 12 points, wide
    // enough for two. A fit that measured without the label's word wrap would shrink the text and
    // fail the last check.
    const int width = textWidthAt(12) / 2 + 20;
    TextLabel label(&fixture.session, QStringLiteral("lbCaption"));
    label.setObjectName(QStringLiteral("lbCaption"));
    // Wrapping is switched on before the text is set, so the fit made for that text already
    // measures with it.
    label.label()->setWordWrap(true);
    label.resize(width, 100);
    label.show();
    label.setLocalizedText(kText);
    // Wrapped on two lines the text fits at the skin's size.
    QCOMPARE(label.label()->font().pointSize(),
             steppedSize(12, QRect(0, 0, width, 100), Qt::AlignCenter | Qt::TextWordWrap, kText));
    QCOMPARE(label.label()->font().pointSize(), 12);
}

void TestTextWidgets::fitsFromTheLastFitEitherWay()
{
    // Each fit starts its search where the one before ended: above, below, at the skin's
    // size or at the floor, it ends where stepping down would.
    KioskFixture fixture;
    QVERIFY(fixture.loadSkin(
        {{QStringLiteral("Labels"), KioskFixture::textStyle(QStringLiteral("#123456"), 12)}}));
    // The order matters. The fits end at 9, 12, 7, 6, 11, 8, 10, 6, 12, 6 and 9, so a search that
    // begins at the previous result has to go up as well as down, and to leave both the skin's
    // size and the floor again.
    const QList<int> widths{textWidthAt(9),      textWidthAt(12) + 4, textWidthAt(7),    textWidthAt(6) - 10,
                            textWidthAt(11),     textWidthAt(8),      textWidthAt(10),   20,
                            textWidthAt(12) + 4, textWidthAt(6),      textWidthAt(9) + 1};
    for (const int width : widths) {
        // A new label on each pass, so the starting point is not something one label remembers
        // about itself.
        ShownLabel shown(&fixture.session, QSize(width, 60));
        shown.label.setLocalizedText(kText);
        QCOMPARE(shown.label.label()->font().pointSize(),
                 steppedSize(12, QRect(0, 0, width, 60), Qt::AlignCenter, kText));
    }
}

void TestTextWidgets::fittingOneSheetAndShortCut()
{
    KioskFixture fixture;
    QVERIFY(
        fixture.loadSkin({{QStringLiteral("Labels"), KioskFixture::textStyle(QStringLiteral("black"), 20)}}));
    ShownLabel shown(&fixture.session, QSize(textWidthAt(8), 60));
    // The counter is static and never reset here, so only the difference to this value says what
    // the fit did.
    const quint64 before = BaseTextScaleWidget::appliedStyleSheets();
    shown.label.setLocalizedText(kText);
    // Twelve sizes down, one sheet.
    QCOMPARE(BaseTextScaleWidget::appliedStyleSheets() - before, quint64(1));
    // The label is as wide as the text at 8 points while the skin asks for 20, so all the sizes
    // between are tried by measuring and only the result becomes a sheet.
    QCOMPARE(shown.label.label()->font().pointSize(), 8);
    // The same rectangle, text and style do nothing.
    shown.label.scaleText(&fixture.session);
    shown.label.refreshText();
    QCOMPARE(BaseTextScaleWidget::appliedStyleSheets() - before, quint64(1));
    // A resize refits.
    shown.label.resize(textWidthAt(14) + 2, 60);
    QCOMPARE(shown.label.label()->font().pointSize(), 14);
}

void TestTextWidgets::labelNotShownYetFitsWithOneSheet()
{
    // A label filled before its form is shown (a table fills its items first): the
    // sheet's font is measured, not the font the label had before it.
    KioskFixture fixture;
    QVERIFY(
        fixture.loadSkin({{QStringLiteral("Labels"), KioskFixture::textStyle(QStringLiteral("black"), 20)}}));
    QWidget host;
    TextLabel label(&fixture.session, QStringLiteral("lbCaption"), &host);
    label.setObjectName(QStringLiteral("lbCaption"));
    // The inner label is sized directly because the layout has not run for a form that is not
    // shown. The fit must take this rectangle as it is.
    label.label()->resize(textWidthAt(8), 60);
    const quint64 before = BaseTextScaleWidget::appliedStyleSheets();
    label.setLocalizedText(kText);
    QCOMPARE(BaseTextScaleWidget::appliedStyleSheets() - before, quint64(1));
    QCOMPARE(label.label()->font().pointSize(), 8);
    // Guards the premise: had anything shown the label meanwhile, the test would say nothing about
    // filling before showing.
    QVERIFY(!label.isVisible());
}

void TestTextWidgets::heldFitsFitOnceWhenReleased()
{
    KioskFixture fixture;
    QVERIFY(
        fixture.loadSkin({{QStringLiteral("Labels"), KioskFixture::textStyle(QStringLiteral("black"), 20)}}));
    // Wide enough for the skin's own size, so the label starts at 20 points and any fit during the
    // hold would be visible as a smaller font.
    ShownLabel shown(&fixture.session, QSize(textWidthAt(20) + 4, 60));
    shown.label.setLocalizedText(kText);
    QCOMPARE(shown.label.label()->font().pointSize(), 20);
    const quint64 before = BaseTextScaleWidget::appliedStyleSheets();
    {
        // Holds nest. Fits asked for while at least one is alive are put off, and the fit is made
        // when the last one goes out of scope.
        const BaseTextScaleWidget::FitHold outer(&shown.label);
        {
            const BaseTextScaleWidget::FitHold inner(&shown.label);
            // A height of 0 is the kind of passing size a layout may give; fitted at once it would
            // push the font to the floor and cost a sheet for nothing.
            shown.label.resize(textWidthAt(10), 0);
            shown.label.resize(textWidthAt(10), 60);
        }
        // The inner hold went, the outer one still holds.
        shown.label.resize(textWidthAt(8), 60);
        // Three resizes so far and no sheet: the end of the inner hold must not release the fit
        // while the outer one stands.
        QCOMPARE(BaseTextScaleWidget::appliedStyleSheets() - before, quint64(0));
        QCOMPARE(shown.label.label()->font().pointSize(), 20);
    }
    // One fit, at the last size.
    QCOMPARE(BaseTextScaleWidget::appliedStyleSheets() - before, quint64(1));
    QCOMPARE(shown.label.label()->font().pointSize(), 8);
    // A hold in which no fit was asked fits nothing.
    shown.label.setStyleSheet(QString());
    {
        const BaseTextScaleWidget::FitHold idle(&shown.label);
    }
    QCOMPARE(shown.label.styleSheet(), QString());
}

// Each row differs from the first in one part of what identifies a measure, so a part left out of
// the key would return the bounds of another text. A dpi of 0 means the screen's own resolution.
void TestTextWidgets::measuredTextsAreKept_data()
{
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("text");
    const int wrap = Qt::AlignCenter | Qt::TextWordWrap;
    const QRect rect(0, 0, 120, 90);
    // The first row is the text measured first in every row; the others change one thing.
    QTest::newRow("the same again") << 12 << false << 0 << rect << wrap << kText;
    QTest::newRow("another size") << 11 << false << 0 << rect << wrap << kText;
    QTest::newRow("bold") << 12 << true << 0 << rect << wrap << kText;
    QTest::newRow("another resolution") << 12 << false << 192 << rect << wrap << kText;
    QTest::newRow("narrower") << 12 << false << 0 << QRect(0, 0, 80, 90) << wrap << kText;
    // The height belongs to the key even when the wrapped text takes the same lines: with centred
    // flags the returned rectangle is placed within the given one, so its top moves.
    QTest::newRow("taller") << 12 << false << 0 << QRect(0, 0, 120, 200) << wrap << kText;
    // The cast makes the value the int that the column was declared with; Qt::AlignCenter alone is
    // an enum, and Qt Test wants the types to match.
    QTest::newRow("without wrapping") << 12 << false << 0 << rect << int(Qt::AlignCenter) << kText;
    QTest::newRow("another text") << 12 << false << 0 << rect << wrap
                                  << QStringLiteral("Payment for internet");
}

void TestTextWidgets::measuredTextsAreKept()
{
    QFETCH(int, pointSize);
    QFETCH(bool, bold);
    QFETCH(int, dpi);
    QFETCH(QRect, rect);
    QFETCH(int, flags);
    QFETCH(QString, text);
    static QWidget screen;
    QImage printed(10, 10, QImage::Format_ARGB32);
    QPaintDevice* device = &screen;
    if (dpi > 0) {
        // QImage takes dots per metre. For 192 dpi this is 192 / 0.0254, rounded to 7559, which
        // reads back as 192 on the next check.
        printed.setDotsPerMeterX(qRound(dpi / 0.0254));
        printed.setDotsPerMeterY(qRound(dpi / 0.0254));
        QCOMPARE(printed.logicalDpiY(), dpi);
        device = &printed;
    }
    QFont first(kFamily);
    first.setPointSize(12);
    const QRect firstRect(0, 0, 120, 90);
    const int firstFlags = Qt::AlignCenter | Qt::TextWordWrap;

    // The kept measures outlive the tests that made them, and the exact counts below need an empty
    // start.
    BaseTextScaleWidget::clearMeasuredTexts();
    const QRect firstBounds = BaseTextScaleWidget::measuredText(first, &screen, firstRect, firstFlags, kText);
    QCOMPARE(firstBounds, QFontMetrics(first, &screen).boundingRect(firstRect, firstFlags, kText));
    QCOMPARE(BaseTextScaleWidget::measuredTextCount(), 1);

    QFont font(kFamily);
    font.setPointSize(pointSize);
    font.setBold(bold);
    // Only this row asks for the key measured first, so it must find it and leave the count at 1,
    // while the other rows add a second one.
    const bool same = QString::fromLatin1(QTest::currentDataTag()) == QLatin1String("the same again");
    // Each measure is what the metrics give for it, never the one kept for another key.
    QCOMPARE(BaseTextScaleWidget::measuredText(font, device, rect, flags, text),
             QFontMetrics(font, device).boundingRect(rect, flags, text));
    QCOMPARE(BaseTextScaleWidget::measuredTextCount(), same ? 1 : 2);
    // Shows that the row can tell anything at all: were its bounds equal to the first ones, a
    // wrongly reused measure would pass unnoticed.
    if (!same)
        QVERIFY(BaseTextScaleWidget::measuredText(font, device, rect, flags, text) != firstBounds);
    // Both stay kept.
    QCOMPARE(BaseTextScaleWidget::measuredText(first, &screen, firstRect, firstFlags, kText), firstBounds);
    QCOMPARE(BaseTextScaleWidget::measuredTextCount(), same ? 1 : 2);
}

void TestTextWidgets::measuredTextsAreBounded()
{
    // A label fitted again with the same text and size measures nothing new.
    KioskFixture fixture;
    QVERIFY(
        fixture.loadSkin({{QStringLiteral("Labels"), KioskFixture::textStyle(QStringLiteral("black"), 20)}}));
    BaseTextScaleWidget::clearMeasuredTexts();
    {
        // This label is gone before the next one is made, so what is found again belongs to the
        // text, font and rectangle and not to a label.
        ShownLabel shown(&fixture.session, QSize(textWidthAt(8), 60));
        shown.label.setLocalizedText(kText);
        QCOMPARE(shown.label.label()->font().pointSize(), 8);
    }
    const int measured = BaseTextScaleWidget::measuredTextCount();
    // A fit from 20 down to 8 points needs more than one measure. Without this check the
    // comparison of counts below could pass with nothing kept.
    QVERIFY(measured > 1);
    ShownLabel again(&fixture.session, QSize(textWidthAt(8), 60));
    again.label.setLocalizedText(kText);
    QCOMPARE(again.label.label()->font().pointSize(), 8);
    QCOMPARE(BaseTextScaleWidget::measuredTextCount(), measured);

    // The most recent measures are kept, no more than the capacity (the caption labels'
    // hints likewise).
    QFont font(kFamily);
    const int capacity = BaseTextScaleWidget::measuredTextCapacity();
    // Each number is a text of its own, so this asks for 50 more keys than there is room for. The
    // count must stop at the capacity.
    for (int i = 0; i < capacity + 50; ++i)
        BaseTextScaleWidget::measuredText(font, &again.label, QRect(0, 0, 100, 50), Qt::AlignCenter,
                                          QString::number(i));
    QCOMPARE(BaseTextScaleWidget::measuredTextCount(), capacity);
    BaseTextScaleWidget::measuredText(font, &again.label, QRect(0, 0, 100, 50), Qt::AlignCenter,
                                      QString::number(capacity + 49));
    QCOMPARE(BaseTextScaleWidget::measuredTextCount(), capacity);
    BaseTextScaleWidget::clearMeasuredTexts();
    QCOMPARE(BaseTextScaleWidget::measuredTextCount(), 0);
    TextLabel::clearKeptLabelHints();
    again.label.label()->setTextFormat(Qt::PlainText);
    // Each width is a separate hint, so the widths 1 to capacity + 50 overfill the store, and the
    // count must end at exactly the capacity.
    for (int i = 0; i < TextLabel::keptLabelHintCapacity() + 50; ++i)
        again.label.label()->heightForWidth(i + 1);
    QCOMPARE(TextLabel::keptLabelHintCount(), TextLabel::keptLabelHintCapacity());
    TextLabel::clearKeptLabelHints();
    QCOMPARE(TextLabel::keptLabelHintCount(), 0);
}

void TestTextWidgets::labelHintsAreKept_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<int>("margin");
    QTest::addColumn<int>("indent");
    QTest::addColumn<int>("maximumWidth");
    QTest::addColumn<QString>("sheet");
    const int plain = Qt::PlainText;
    const int automatic = Qt::AutoText;
    const int centre = Qt::AlignCenter;
    const int left = Qt::AlignLeft | Qt::AlignVCenter;
    // An indent of -1 is QLabel's own default, where the label works the indent out itself, and
    // QWIDGETSIZE_MAX means no maximum width.
    QTest::newRow("wrapped, centred") << plain << true << centre << 0 << -1 << QWIDGETSIZE_MAX << QString();
    QTest::newRow("one line") << plain << false << centre << 0 << -1 << QWIDGETSIZE_MAX << QString();
    QTest::newRow("left with margin and indent")
        << plain << true << left << 5 << 12 << QWIDGETSIZE_MAX << QString();
    // A maximum width limits the width at which a wrapping label lays out its text for the size
    // hint, so it has to be part of what a kept hint is found by.
    QTest::newRow("narrow maximum") << plain << true << centre << 0 << -1 << 150 << QString();
    QTest::newRow("sheet padding and border")
        << plain << true << centre << 0 << -1 << QWIDGETSIZE_MAX
        << QStringLiteral("QLabel{ padding: 7px; border: 3px solid black; }");
    // The format of a label that nothing set: a text that does not look like rich text is
    // laid out as plain text.
    QTest::newRow("automatic format, wrapped")
        << automatic << true << centre << 0 << -1 << QWIDGETSIZE_MAX << QString();
    QTest::newRow("automatic format, one line, sheet")
        << automatic << false << left << 0 << -1 << QWIDGETSIZE_MAX
        << QStringLiteral("QLabel{ padding: 7px; border: 3px solid black; }");
}

void TestTextWidgets::labelHintsAreKept()
{
    // The caption label's hints are always those of a plain QLabel in the same state,
    // whether kept from before or not, and follow every change of that state.
    const LabelState state = fetchLabelState();
    const int margin = state.margin;
    QWidget host;
    // Set before the labels exist. Padding and border reach both as children of the window and add
    // to their hints.
    host.setStyleSheet(state.sheet);
    TextLabel caption(&host);
    QLabel plain(&host);
    // Every change goes through here, so the caption's inner label and the plain QLabel are never
    // in different states when they are compared.
    const auto both = [&](const std::function<void(QLabel*)>& change) {
        change(caption.label());
        change(&plain);
    };
    both([&](QLabel* label) { state.apply(label); });
    // Asks five hints of the caption: the size hint, the minimum size hint and the height for
    // three widths. A QCOMPARE that fails in here returns from the lambda only; the test is still
    // recorded as failed.
    const auto expectSame = [&] {
        QCOMPARE(caption.label()->sizeHint(), plain.sizeHint());
        QCOMPARE(caption.label()->minimumSizeHint(), plain.minimumSizeHint());
        for (const int width : {40, 120, 400})
            QCOMPARE(caption.label()->heightForWidth(width), plain.heightForWidth(width));
    };
    TextLabel::clearKeptLabelHints();
    expectSame();
    const int kept = TextLabel::keptLabelHintCount();
    // One entry for each of the five hints asked. The second round must answer from them and add
    // none.
    QCOMPARE(kept, 5);
    expectSame();  // from the kept hints
    QCOMPARE(TextLabel::keptLabelHintCount(), kept);
    // Based on the plain label's resolved font, so both labels get the same family and a size that
    // is 6 points larger.
    QFont bigger = plain.font();
    bigger.setPointSize(bigger.pointSize() + 6);
    both([&](QLabel* label) { label->setFont(bigger); });
    expectSame();
    both([&](QLabel* label) { label->setText(QStringLiteral("Payment for internet and television")); });
    expectSame();
    both([&](QLabel* label) { label->setMargin(margin + 4); });
    expectSame();
    both([&](QLabel* label) { label->setMinimumWidth(200); });
    expectSame();
    // Five states were compared: the first one and those after the changes of font, text, margin
    // and minimum width. Each left five hints, so 25 are kept, which proves that none of the
    // changes was answered from an older state.
    QCOMPARE(TextLabel::keptLabelHintCount(), 5 * kept);

    // A rich text is measured by the label itself, nothing is kept for it: neither in the
    // rich format nor in the automatic one.
    for (const Qt::TextFormat format : {Qt::RichText, Qt::AutoText}) {
        // The automatic format is tried with the same markup, because there the text itself
        // decides whether it is laid out as rich text.
        both([&](QLabel* label) {
            label->setTextFormat(format);
            label->setText(QStringLiteral("<b>Payment</b> for mobile services"));
        });
        expectSame();
        QCOMPARE(TextLabel::keptLabelHintCount(), 5 * kept);
    }

    // Nor for a pixmap or a picture, whatever the text format.
    QPixmap square(30, 20);
    square.fill(Qt::red);
    // The format is set back to plain first: a store that looked only at the format would take
    // this label for a plain text one.
    both([&](QLabel* label) {
        label->setTextFormat(Qt::PlainText);
        label->setPixmap(square);
    });
    expectSame();
    QCOMPARE(TextLabel::keptLabelHintCount(), 5 * kept);
    QPicture drawing;
    {
        // In a block of its own because the painter must have finished before the picture it
        // records is used.
        QPainter painter(&drawing);
        painter.drawRect(0, 0, 50, 40);
    }
    both([&](QLabel* label) { label->setPicture(drawing); });
    expectSame();
    QCOMPARE(TextLabel::keptLabelHintCount(), 5 * kept);
}

// Uses the same rows, so fetchLabelState() finds its columns and both tests cover the same label
// states.
void TestTextWidgets::ownerSizedLabelHints_data()
{
    labelHintsAreKept_data();
}

void TestTextWidgets::ownerSizedLabelHints()
{
    // A text label whose owner gives it its size fills it with its inner label, tells
    // layouts no height for width, and gives the hints of a usual text label in the same
    // state when asked; turned back, it is a usual text label again.
    const LabelState state = fetchLabelState();
    const bool wrap = state.wrap;
    QWidget host;
    host.setStyleSheet(state.sheet);
    host.resize(600, 400);
    TextLabel given(&host);
    TextLabel usual(&host);
    // Switched on before the label gets any state or geometry, so everything after it goes the
    // owner's way, without the layout placing the inner label.
    given.setSizeGivenByOwner(true);
    QVERIFY(given.isSizeGivenByOwner());
    QVERIFY(!usual.isSizeGivenByOwner());
    for (TextLabel* label : {&given, &usual}) {
        state.apply(label->label());
        label->setGeometry(10, 20, 170, 90);
    }
    host.show();
    // The usual label's layout places its inner label on show; the events are handled first so
    // that its geometry is final when compared.
    QCoreApplication::processEvents();
    QCOMPARE(given.label()->geometry(), usual.label()->geometry());
    QCOMPARE(given.sizeHint(), usual.sizeHint());
    QCOMPARE(given.minimumSizeHint(), usual.minimumSizeHint());
    // A wrapping label normally makes its layout tell a height for its width. The label sized by
    // its owner must not, whether it wraps or not, since parents would otherwise keep asking it.
    QCOMPARE(usual.hasHeightForWidth(), wrap);
    QVERIFY(!given.hasHeightForWidth());
    // Repeats the comparison for a resize of a visible label, where no events are handled in
    // between and the inner label must follow at once.
    given.resize(230, 60);
    usual.resize(230, 60);
    QCOMPARE(given.label()->geometry(), usual.label()->geometry());

    given.setSizeGivenByOwner(false);
    // The inner label is back in the layout, as its first and only item; a second entry for the
    // same label would show in the count.
    QCOMPARE(given.layout()->indexOf(given.label()), 0);
    QCOMPARE(given.layout()->count(), 1);
    QCOMPARE(given.hasHeightForWidth(), wrap);
    QCOMPARE(given.sizeHint(), usual.sizeHint());
    QCOMPARE(given.minimumSizeHint(), usual.minimumSizeHint());
}

void TestTextWidgets::pixelFontIsNeverShrunk()
{
    KioskFixture fixture;
    WidgetStyle style = KioskFixture::textStyle(QStringLiteral("black"), 12);
    QFont pixels(kFamily);
    // QFont reports a point size of -1 once a pixel size is set, so there is no point size to step
    // down from.
    pixels.setPixelSize(30);
    style.setFont(pixels);
    QVERIFY(fixture.loadSkin({{QStringLiteral("Labels"), style}}));
    // Far too narrow for the text, so a font with a point size would certainly have been shrunk.
    ShownLabel shown(&fixture.session, QSize(40, 60));
    const QFont before = shown.label.label()->font();
    shown.label.setLocalizedText(kText);
    // The skin's sheet is applied all the same; only the search for a smaller size is left out.
    QVERIFY(!shown.label.styleSheet().isEmpty());
    QCOMPARE(shown.label.label()->font().pointSize(), before.pointSize());
    QCOMPARE(shown.label.label()->font().pixelSize(), before.pixelSize());
}

void TestTextWidgets::autoSizeOffKeepsSheet()
{
    KioskFixture fixture;
    QVERIFY(
        fixture.loadSkin({{QStringLiteral("Labels"), KioskFixture::textStyle(QStringLiteral("black"), 12)}}));
    ShownLabel shown(&fixture.session, QSize(40, 60));
    shown.label.setAutoSizeText(false);
    // A sheet of the caller's own. With fitting off, neither the new text nor the resize may
    // replace it, although 40 and 50 pixels are too narrow for the text.
    shown.label.setStyleSheet(QStringLiteral("#lbCaption{ color: red; }"));
    shown.label.setLocalizedText(kText);
    shown.label.resize(50, 60);
    QCOMPARE(shown.label.styleSheet(), QStringLiteral("#lbCaption{ color: red; }"));
}

void TestTextWidgets::newSkinRefits()
{
    KioskFixture fixture;
    QVERIFY(
        fixture.loadSkin({{QStringLiteral("Labels"), KioskFixture::textStyle(QStringLiteral("black"), 12)}}));
    // Roomy enough for 16 points, so the size is decided by the skin alone: 12 with the first, 16
    // with the second.
    ShownLabel shown(&fixture.session, QSize(textWidthAt(16) + 4, 60));
    shown.label.setLocalizedText(kText);
    QCOMPARE(shown.label.label()->font().pointSize(), 12);
    // Same rectangle, same text, another skin: the next fit takes the new style.
    QVERIFY(
        fixture.loadSkin({{QStringLiteral("Labels"), KioskFixture::textStyle(QStringLiteral("white"), 16)}}));
    // Loading a skin does not refit by itself here; the call does. It must see that the style
    // changed, as the shortcut for an unchanged rectangle and text would otherwise keep the old
    // sheet.
    shown.label.scaleText(&fixture.session);
    QCOMPARE(shown.label.label()->font().pointSize(), 16);
    QVERIFY(shown.label.styleSheet().contains(QStringLiteral("color:white;")));
}

void TestTextWidgets::borderIsTakenOff()
{
    KioskFixture fixture;
    WidgetStyle style = KioskFixture::textStyle(QStringLiteral("black"), 12);
    // The border lies on both sides, so 20 pixels go off the width and off the height. The label
    // is 4 pixels wider than the text at 12 points, which leaves 16 too few and forces a smaller
    // size.
    style.setBorderWidth(10);
    QVERIFY(fixture.loadSkin({{QStringLiteral("Labels"), style}}));
    // Fits at 12 without the border, not with 2 x 10 pixels taken off.
    const int width = textWidthAt(12) + 4;
    ShownLabel shown(&fixture.session, QSize(width, 80));
    shown.label.setLocalizedText(kText);
    QCOMPARE(shown.label.label()->font().pointSize(),
             steppedSize(12,
                         QRect(0, 0, shown.label.label()->width() - 20, shown.label.label()->height() - 20),
                         Qt::AlignCenter, kText));
    QVERIFY(shown.label.label()->font().pointSize() < 12);
}

void TestTextWidgets::boldFontFitsLikeSteppingDown()
{
    // A bold skin font goes through the sheet's weight scale; the fit still ends where
    // stepping down through real sheets ends.
    KioskFixture fixture;
    WidgetStyle style = KioskFixture::textStyle(QStringLiteral("black"), 14);
    QFont bold = style.font();
    bold.setBold(true);
    bold.setItalic(true);
    style.setFont(bold);
    QVERIFY(fixture.loadSkin({{QStringLiteral("Labels"), style}}));
    // The widths run from very narrow to wider ones so that the comparison covers different ends
    // of the walk.
    for (const int width : {60, 120, 180, 260}) {
        ShownLabel fast(&fixture.session, QSize(width, 40));
        fast.label.setLocalizedText(kText);
        // The literal walk: one sheet per point on a second label.
        TextLabel probe(&fixture.session, QStringLiteral("lbCaption"));
        // Named like the label under test because the name goes into the sheet's selector, and the
        // two sheets are compared as whole strings at the end.
        probe.setObjectName(QStringLiteral("lbCaption"));
        probe.resize(width, 40);
        probe.show();
        // Written to the inner label directly, past the fitting, so that only the walk below
        // changes the probe's size.
        probe.label()->setText(kText);
        WidgetStyle walk = fixture.theme->textLabelStyle(&probe);
        probe.setStyleSheet(fixture.theme->buildStyleSheet(false, QStringLiteral("lbCaption"),
                                                           QStringLiteral("TextLabel"), walk));
        // Read after the first sheet is set, so the walk starts from the font the sheet resolved
        // to, with its weight and slant.
        QFont font = probe.label()->font();
        int size = font.pointSize();
        const QRect rect(0, 0, probe.label()->width(), probe.label()->height());
        // Reads the label's metrics anew on every call, because each sheet applied in the loop
        // changes them.
        auto fits = [&] {
            const QRect b = probe.label()->fontMetrics().boundingRect(rect, Qt::AlignCenter, kText);
            return b.width() <= rect.width() && b.height() <= rect.height();
        };
        while (!fits() && size > 6) {
            // Counts down before use, so from 14 the first try is 13, and 6 is still tried before
            // the loop ends.
            font.setPointSizeF(--size);
            walk.setFont(font);
            probe.setStyleSheet(fixture.theme->buildStyleSheet(false, QStringLiteral("lbCaption"),
                                                               QStringLiteral("TextLabel"), walk));
        }
        QCOMPARE(fast.label.label()->font().pointSize(), probe.label()->font().pointSize());
        // Equal sizes are not enough: the sheet made from a calculated font must be the same text
        // as one that was really walked to.
        QCOMPARE(fast.label.styleSheet(), probe.styleSheet());
    }
}

void TestTextWidgets::textLabelForm()
{
    KioskFixture fixture;
    TextLabel label(&fixture.session, QStringLiteral("lbName"));
    // The outer widget always starts with this fixed name and the name passed in goes to the inner
    // label, so skin rules for the outer one need setObjectName().
    QCOMPARE(label.objectName(), QStringLiteral("TextLabel"));
    QCOMPARE(label.size(), QSize(400, 300));
    QCOMPARE(label.windowTitle(), QStringLiteral("Form"));
    QCOMPARE(label.label()->objectName(), QStringLiteral("lbName"));
    QCOMPARE(label.label()->text(), QStringLiteral("TextLabel"));
    // 132 is Qt::AlignCenter, that is 4 for horizontal and 128 for vertical centring.
    QCOMPARE(int(label.label()->alignment()), 132);
    QCOMPARE(label.layout()->objectName(), QStringLiteral("horizontalLayout"));
    QCOMPARE(label.layout()->spacing(), 0);
    TextLabel withoutSession;
    QCOMPARE(withoutSession.label()->objectName(), QStringLiteral("lbTextLabel"));
    QSignalSpy changed(&label, &TextLabel::sizeWasChanged);
    label.notifySizeChanged();
    QCOMPARE(changed.count(), 1);
    // Built with the project, the label follows its locale; the label without session not.
    label.setLocaleText({{QStringLiteral("ru_RU"), QStringLiteral("Привет")},
                         {QStringLiteral("en_US"), QStringLiteral("Hello")}});
    fixture.project.setCurrentLocale(QStringLiteral("en_US"));
    QCOMPARE(label.label()->text(), QStringLiteral("Hello"));
    // Goes straight to the inner label. The stored translations stay, so localizedText() still
    // gives "Hello" and a locale refresh would overwrite the direct text.
    label.setLabelText(QStringLiteral("direct"));
    QCOMPARE(label.label()->text(), QStringLiteral("direct"));
    QCOMPARE(label.localizedText(), QStringLiteral("Hello"));
    // After this a change of locale leaves the label alone, so the direct text survives going back
    // to ru_RU.
    label.disconnectLocaleRefresh();
    fixture.project.setCurrentLocale(QStringLiteral("ru_RU"));
    QCOMPARE(label.label()->text(), QStringLiteral("direct"));
}

void TestTextWidgets::summLineLayout()
{
    KioskFixture fixture;
    QWidget host;
    host.resize(600, 200);
    SummLine line(&fixture.session, QStringLiteral("paySummLine"), &host);
    QCOMPARE(line.objectName(), QStringLiteral("SummLine"));
    QCOMPARE(line.box()->objectName(), QStringLiteral("paySummLineBox"));
    QCOMPARE(line.caption()->objectName(), QStringLiteral("paySummLineCaption"));
    QCOMPARE(line.caption()->label()->objectName(), QStringLiteral("paySummLineCaption"));
    QCOMPARE(line.value()->objectName(), QStringLiteral("paySummLineValue"));
    QCOMPARE(line.line()->objectName(), QStringLiteral("paySummLineLine"));
    QCOMPARE(line.value()->label()->text(), QStringLiteral("0"));
    // 129 is left with vertical centring, 1 + 128, and 130 is right with it, 2 + 128. The same
    // numbers are used below to measure both texts.
    QCOMPARE(int(line.caption()->label()->alignment()), 129);
    QCOMPARE(int(line.value()->label()->alignment()), 130);
    QCOMPARE(line.caption()->ownerWidget(), &line);

    line.setGeometry(0, 0, 400, 40);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QCOMPARE(line.box()->size(), QSize(400, 40));
    // The caption has 70 percent by default: 280 of 400 pixels, with the remaining 120 for the
    // value.
    QCOMPARE(line.caption()->geometry(), QRect(0, 0, 280, 40));
    QCOMPARE(line.value()->geometry(), QRect(280, 0, 120, 40));
    // The two percentages always add up to 100, so setting one moves the other: 40 for the value
    // leaves 60 for the caption, 240 and 160 pixels.
    line.setValueWidth(40);
    QCOMPARE(line.captionWidth(), 60);
    QCOMPARE(line.caption()->width(), 240);
    QCOMPARE(line.value()->geometry(), QRect(240, 0, 160, 40));

    line.setCaptionWidth(70);
    line.setLocaleText({{QStringLiteral("ru_RU"), QStringLiteral("Сумма")}});
    line.setValueText(QStringLiteral("100 руб"));
    const QFontMetrics captionMetrics = line.caption()->textFontMetrics();
    // Measured with each label's own metrics after fitting, since the line runs between the texts
    // as drawn and not between the labels.
    const int ct = captionMetrics.boundingRect(QRect(0, 0, 280, 40), 129, QStringLiteral("Сумма")).width();
    const int vt = line.value()
                       ->textFontMetrics()
                       .boundingRect(QRect(0, 0, 120, 40), 130, QStringLiteral("100 руб"))
                       .width();
    // The line starts 5 pixels after the caption's text. A QRect made of two points includes both,
    // so with texts of 50 and 60 pixels it runs from 55 to 334 and is 280 wide, the same as 400 -
    // 50 - 60 - 10.
    QCOMPARE(line.line()->geometry(), QRect(QPoint(ct + 5, 20), QPoint(400 - vt - 6, 22)));
    QCOMPARE(line.line()->width(), 400 - ct - vt - 10);
    // A percentage out of 0..100 is kept; the pixel widths follow the formula, a negative
    // one giving the value no width.
    line.setCaptionWidth(150);
    QCOMPARE(line.captionWidth(), 150);
    QCOMPARE(line.valueWidth(), -50);
    QCOMPARE(line.caption()->geometry(), QRect(0, 0, 600, 40));
    QCOMPARE(line.value()->geometry(), QRect(600, 0, 0, 40));
    // The opposite case: the caption's share is -200 pixels, shown as width 0, while the value
    // still starts at that -200 and is 600 wide.
    line.setValueWidth(150);
    QCOMPARE(line.captionWidth(), -50);
    QCOMPARE(line.valueWidth(), 150);
    QCOMPARE(line.caption()->width(), 0);
    QCOMPARE(line.value()->geometry(), QRect(-200, 0, 600, 40));
}

void TestTextWidgets::summLineLocaleAndHighlight()
{
    KioskFixture fixture;
    SummLine line(&fixture.session, QStringLiteral("s"));
    line.setLocaleText({{QStringLiteral("ru_RU"), QStringLiteral("Итого")},
                        {QStringLiteral("en_US"), QStringLiteral("Total")}});
    line.setValueText(QStringLiteral("5"));
    // Only the caption is translated. The value is a plain string without locales and must come
    // through the change untouched.
    fixture.project.setCurrentLocale(QStringLiteral("en_US"));
    QCOMPARE(line.caption()->label()->text(), QStringLiteral("Total"));
    QCOMPARE(line.value()->label()->text(), QStringLiteral("5"));
    QCOMPARE(line.value()->label()->textFormat(), Qt::PlainText);
    line.setHighlighted(true);
    QCOMPARE(line.box()->styleSheet(),
             QStringLiteral("QGroupBox{background-color: rgba(255, 3, 7, 150);\tborder: "
                            "solid 0px;\tborder-radius:12px;}"));
    line.setHighlighted(false);
    QCOMPARE(line.box()->styleSheet(), QString());
    // The line passes the setting on to both of its labels.
    line.setAutoSizeText(false);
    QVERIFY(!line.caption()->autoSizeText());
    QVERIFY(!line.value()->autoSizeText());
}

void TestTextWidgets::pushButtonForm()
{
    KioskFixture fixture;
    PushButton button(&fixture.session, QStringLiteral("btnOk"));
    QCOMPARE(button.objectName(), QStringLiteral("PushButton"));
    QCOMPARE(button.size(), QSize(200, 106));
    QCOMPARE(button.pushButton()->objectName(), QStringLiteral("btnOkButton"));
    // Without a focus policy a press leaves the keyboard focus in the field being filled in.
    QCOMPARE(button.pushButton()->focusPolicy(), Qt::NoFocus);
    QCOMPARE(button.pushButton()->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(button.pushButton()->text(), QStringLiteral("PushButton"));
    QCOMPARE(button.textFlags(), 132);
    QVERIFY(button.showText());
    QCOMPARE(button.autoClick(), 0);
}

void TestTextWidgets::pushButtonClick()
{
    KioskFixture fixture;
    PushButton button(&fixture.session, QStringLiteral("btnOk"));
    // The reported action carries the outer widget's name, "btnOk", and not that of the inner
    // button, "btnOkButton".
    button.setObjectName(QStringLiteral("btnOk"));
    QSignalSpy actions(&fixture.session, &SessionManager::uiAction);
    QSignalSpy clicked(&button, &PushButton::clicked);
    QTest::mouseClick(button.pushButton(), Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(actions.count(), 1);
    QCOMPARE(actions.at(0).at(0).toString(), QStringLiteral("Button:btnOk clicked"));

    // Without a session there is nobody to report the action to, but the click signal must still
    // go out.
    PushButton alone(nullptr, QStringLiteral("b"));
    QSignalSpy aloneClicked(&alone, &PushButton::clicked);
    alone.on_pushButton_clicked();
    QCOMPARE(aloneClicked.count(), 1);
}

void TestTextWidgets::pushButtonAnimation()
{
    KioskFixture fixture;
    // With a viewer running and animation enabled, a press plays the animation first and emits
    // clicked() at its end, which is why no click is counted right after the press.
    fixture.session.setIsFormViewerRun(true);
    fixture.session.setAnimationEnabled(true);
    QWidget host;
    host.resize(600, 400);
    PushButton button(&fixture.session, QStringLiteral("btnOk"), &host);
    button.setGeometry(100, 100, 200, 100);
    host.show();
    QSignalSpy clicked(&button, &PushButton::clicked);
    button.on_pushButton_clicked();
    QCOMPARE(clicked.count(), 0);
    auto* animation = button.findChild<QPropertyAnimation*>();
    QVERIFY(animation);
    QCOMPARE(animation->parent(), &button);
    QCOMPARE(animation->duration(), 200);
    QCOMPARE(animation->easingCurve().type(), QEasingCurve::InBack);
    // Starts at nine tenths of the size around the same centre: 180 x 90, moved in by a twentieth
    // of each side, 10 and 5 pixels.
    QCOMPARE(animation->startValue().toRect(), QRect(110, 105, 180, 90));
    QCOMPARE(animation->endValue().toRect(), QRect(100, 100, 200, 100));
    QTest::qWait(100);
    // A second press restarts the animation towards the same geometry; one click follows.
    button.on_pushButton_clicked();
    // At this point the button is somewhere between the two rectangles. Taking its current
    // geometry as the target would leave it a little off after every quick second press.
    QCOMPARE(animation->endValue().toRect(), QRect(100, 100, 200, 100));
    QVERIFY(clicked.wait(1000));
    // Longer than the 200 ms of one animation, so a second click from the first press would have
    // arrived by now.
    QTest::qWait(300);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(button.geometry(), QRect(100, 100, 200, 100));
    // After a move the next press starts from the geometry of that press.
    button.setGeometry(0, 0, 100, 50);
    button.on_pushButton_clicked();
    QCOMPARE(button.findChildren<QPropertyAnimation*>().size(), 1);
    // A twentieth of 100 x 50 is 5 and 2.5, the latter cut to 2. The same animation object is used
    // again, so the earlier pointer is still valid.
    QCOMPARE(animation->startValue().toRect(), QRect(5, 2, 90, 45));
    QCOMPARE(animation->endValue().toRect(), QRect(0, 0, 100, 50));
    QVERIFY(clicked.wait(1000));
}

void TestTextWidgets::autoClickCountdown()
{
    // Timers follow Clock::advance() while this lives, so seconds pass without waiting. It is made
    // before the button, whose countdown runs on it.
    Clock::DrivenScope driven;
    KioskFixture fixture;
    PushButton button(&fixture.session, QStringLiteral("b"));
    button.setLocalizedText(QStringLiteral("C"));
    button.setAutoClick(3);
    QSignalSpy clicked(&button, &PushButton::clicked);
    button.startAutoClick();
    QVERIFY(button.isAutoClickRunning());
    // The first tick shows the full count and not one less, so a count of 3 clicks on the fourth
    // second.
    const QStringList expected{"C 3", "C 2", "C 1"};
    for (const QString& caption : expected) {
        Clock::advance(1000);
        QCOMPARE(button.pushButton()->text(), caption);
        QCOMPARE(clicked.count(), 0);
    }
    // The tick after "C 1" puts the caption back and clicks. Nothing is counting afterwards, so
    // ten more seconds bring no second click.
    Clock::advance(1000);
    QCOMPARE(button.pushButton()->text(), QStringLiteral("C"));
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(button.localizedText(), QStringLiteral("C"));
    QVERIFY(!button.isAutoClickRunning());
    Clock::advance(10000);
    QCOMPARE(clicked.count(), 1);
}

void TestTextWidgets::autoClickUserAction()
{
    Clock::DrivenScope driven;
    KioskFixture fixture;
    PushButton button(&fixture.session, QStringLiteral("b"));
    button.setLocalizedText(QStringLiteral("C"));
    button.setAutoClick(3);
    QSignalSpy clicked(&button, &PushButton::clicked);
    button.startAutoClick();
    // Ticks at 1000 and 2000 ms have shown "C 3" and "C 2"; the half second towards the next tick
    // is to be lost in the restart.
    Clock::advance(2500);
    QCOMPARE(button.pushButton()->text(), QStringLiteral("C 2"));
    // A sign of life from the user restores the caption and starts the count over. The click then
    // comes a full 4000 ms later, which the two advances pin to the millisecond.
    emit fixture.session.userAction();
    QCOMPARE(button.pushButton()->text(), QStringLiteral("C"));
    Clock::advance(3999);
    QCOMPARE(clicked.count(), 0);
    Clock::advance(1);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(button.pushButton()->text(), QStringLiteral("C"));
}

void TestTextWidgets::autoClickEdges()
{
    Clock::DrivenScope driven;
    KioskFixture fixture;
    PushButton button(&fixture.session, QStringLiteral("b"));
    button.setLocaleText(
        {{QStringLiteral("ru_RU"), QStringLiteral("Да")}, {QStringLiteral("en_US"), QStringLiteral("Yes")}});
    QSignalSpy clicked(&button, &PushButton::clicked);
    // autoClick 0: nothing starts, stops or restarts.
    button.startAutoClick();
    emit fixture.session.userAction();
    button.stopAutoClick();
    QVERIFY(!button.isAutoClickRunning());
    Clock::advance(5000);
    QCOMPARE(clicked.count(), 0);
    // Stopping when no countdown runs leaves the caption alone.
    button.setAutoClick(2);
    button.stopAutoClick();
    QCOMPARE(button.localizedText(), QStringLiteral("Да"));
    // Starting again while counting keeps the saved caption, not the countdown text.
    button.startAutoClick();
    Clock::advance(1000);
    QCOMPARE(button.pushButton()->text(), QStringLiteral("Да 2"));
    // The caption on the button is now the countdown text. Saving that as the original would give
    // "Да 2 2" on the next tick.
    button.startAutoClick();
    Clock::advance(1000);
    QCOMPARE(button.pushButton()->text(), QStringLiteral("Да 2"));
    // A locale change during the countdown: the caption goes back into the locale it came from.
    fixture.project.setCurrentLocale(QStringLiteral("en_US"));
    button.stopAutoClick();
    QCOMPARE(button.localeText().value(QStringLiteral("ru_RU")).toString(), QStringLiteral("Да"));
    QCOMPARE(button.localeText().value(QStringLiteral("en_US")).toString(), QStringLiteral("Yes"));
    QCOMPARE(button.pushButton()->text(), QStringLiteral("Yes"));
    Clock::advance(5000);
    QCOMPARE(clicked.count(), 0);
}

void TestTextWidgets::showText()
{
    KioskFixture fixture;
    PushButton button(&fixture.session, QStringLiteral("b"));
    button.setLocalizedText(QStringLiteral("Caption"));
    // Only the shown text goes; the stored caption stays and comes back when text is switched on
    // again.
    button.setShowText(false);
    QCOMPARE(button.pushButton()->text(), QString());
    QVERIFY(!button.showText());
    button.setShowText(true);
    QCOMPARE(button.pushButton()->text(), QStringLiteral("Caption"));
}

void TestTextWidgets::buttonMembers()
{
    KioskFixture fixture;
    LinkButton link(&fixture.session, QStringLiteral("l"));
    QCOMPARE(link.subProfileId(), qint64(0));
    // Larger than 32 bits can hold, so a narrower type anywhere on the way would change it.
    link.setSubProfileId(Q_INT64_C(9000000000123));
    QCOMPARE(link.subProfileId(), Q_INT64_C(9000000000123));
    QCOMPARE(link.pushButton()->objectName(), QStringLiteral("lButton"));
    ProviderSearchButton search(&fixture.session, QStringLiteral("s"));
    QCOMPARE(search.searchType(), 1);
    search.setSearchType(2);
    QCOMPARE(search.searchType(), 2);
    search.processClick();
}

void TestTextWidgets::languageButton()
{
    KioskFixture fixture;
    LanguageButton button(&fixture.session, QStringLiteral("btnEnglish"));
    QCOMPARE(button.objectName(), QStringLiteral("LanguageButton"));
    QCOMPARE(button.size(), QSize(400, 337));
    QCOMPARE(button.toolButton()->objectName(), QStringLiteral("btnEnglish"));
    QCOMPARE(button.toolButton()->text(), QString());
    button.setLocale(QStringLiteral("en_US"));
    TextLabel both(&fixture.session, QStringLiteral("a"));
    both.setLocaleText(
        {{QStringLiteral("ru_RU"), QStringLiteral("Да")}, {QStringLiteral("en_US"), QStringLiteral("Yes")}});
    TextLabel russianOnly(&fixture.session, QStringLiteral("b"));
    russianOnly.setLocaleText({{QStringLiteral("ru_RU"), QStringLiteral("Нет")}});
    QSignalSpy changed(&fixture.project, &FormProject::localeChanged);
    QTest::mouseClick(button.toolButton(), Qt::LeftButton);
    // The plug-in's screens keep the host's language: its build leaves the locale alone.
    QCOMPARE(changed.count(), kPluginBuild ? 0 : 1);
    QCOMPARE(fixture.project.currentLocale(),
             kPluginBuild ? QStringLiteral("ru_RU") : QStringLiteral("en_US"));
    QCOMPARE(both.label()->text(), kPluginBuild ? QStringLiteral("Да") : QStringLiteral("Yes"));
    // Has no English text, so in either build it shows the Russian one: as the current locale's,
    // or as the fallback.
    QCOMPARE(russianOnly.label()->text(), QStringLiteral("Нет"));
    LanguageButton alone(nullptr, QStringLiteral("x"));
    // Without a session there is no project to switch; the slot just has to return.
    alone.on_tbLanguageButton_clicked();
}

// The room is the button's 304 x 234 less the margin of 5, so 299 x 229. A picture of 600 x 300 is
// limited by its width, 299 by 149.5 cut to 149; one of 100 x 500 by its height, 45.8 cut to 45 by
// 229. Smaller pictures are not enlarged.
void TestTextWidgets::toolButton_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("shown");
    QTest::newRow("small image unscaled") << QSize(100, 100) << QSize(100, 100);
    QTest::newRow("wide image scaled down") << QSize(600, 300) << QSize(299, 149);
    QTest::newRow("tall image scaled down") << QSize(100, 500) << QSize(45, 229);
}

void TestTextWidgets::toolButton()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, shown);
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/p.png");
    QVERIFY(image(picture.width(), picture.height()).save(path));
    ToolButton button(QStringLiteral("img"));
    // The button stays hidden until it has something to show, an image or a caption.
    QVERIFY(button.isHidden());
    QCOMPARE(button.size(), QSize(304, 234));
    QCOMPARE(button.margins(), 5);
    QCOMPARE(button.iconLabel()->objectName(), QStringLiteral("imgButton"));
    button.setImagePath(path);
    QVERIFY(!button.isHidden());
    QCOMPARE(button.iconLabel()->pixmap(Qt::ReturnByValue).size(), shown);
    // Leaves 4 pixels of width and a negative height, so no picture can be scaled into it and the
    // one shown before stays.
    button.setMargins(300);
    QCOMPARE(button.iconLabel()->pixmap(Qt::ReturnByValue).size(), shown);  // no room: nothing new shown

    ToolButton captioned(QStringLiteral("c"));
    captioned.setCaption(QStringLiteral("<b>Provider</b>"));
    QVERIFY(!captioned.isHidden());
    QCOMPARE(captioned.iconLabel()->text(), QStringLiteral("<b>Provider</b>"));
    // The caption is shown as written, tags included, and not read as markup.
    QCOMPARE(captioned.iconLabel()->textFormat(), Qt::PlainText);
}

void TestTextWidgets::groupBox()
{
    GroupBox box(QStringLiteral("groupInner"));
    QCOMPARE(box.objectName(), QStringLiteral("GroupBox"));
    QCOMPARE(box.size(), QSize(496, 381));
    // The name passed in goes to the inner box, while the outer widget keeps its fixed name.
    QCOMPARE(box.innerBox()->objectName(), QStringLiteral("groupInner"));
    QCOMPARE(box.innerBox()->styleSheet(),
             QStringLiteral("#groupBoxContainer{\n\tborder : 1px solid black;\n}"));
    QCOMPARE(box.innerBox()->title(), QString());
}

void TestTextWidgets::lineEdits()
{
    KioskFixture fixture;
    QVERIFY(fixture.loadSkin(
        {{QStringLiteral("InputFields"), KioskFixture::textStyle(QStringLiteral("black"), 14)}}));
    LineEdit edit(&fixture.session, QStringLiteral("leNumber"));
    edit.setObjectName(QStringLiteral("leNumber"));
    QCOMPARE(edit.size(), QSize(263, 361));
    QCOMPARE(edit.lineEdit()->objectName(), QStringLiteral("leNumberLineEdit"));
    QCOMPARE(edit.selectFrame()->objectName(), QStringLiteral("leNumberSelectFrame"));
    QCOMPARE(int(edit.lineEdit()->alignment()), 132);
    QVERIFY(edit.selectFrame()->isHidden());
    QCOMPARE(edit.selectFrame()->minimumHeight(), 3);
    // The frame under the field is the mark of selection; it is hidden from the start and follows
    // this flag.
    edit.setSelected(true);
    QVERIFY(!edit.selectFrame()->isHidden());
    edit.setSelected(false);
    QVERIFY(edit.selectFrame()->isHidden());

    edit.resize(120, 60);
    edit.show();
    // The window must be exposed before texts are set, so that the field has its real width when
    // the fit is made.
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    edit.lineEdit()->setText(QStringLiteral("1"));
    QCOMPARE(edit.lineEdit()->font().pointSize(), 14);
    // 25 digits cannot fit into 120 pixels at 14 points. The exact result depends on the font's
    // metrics, so only the range is checked, down to the floor of 6.
    edit.lineEdit()->setText(QStringLiteral("1234567890123456789012345"));
    QVERIFY(edit.lineEdit()->font().pointSize() < 14);
    QVERIFY(edit.lineEdit()->font().pointSize() >= 6);
    QVERIFY(edit.styleSheet().startsWith(QStringLiteral("LineEdit{background-color")));

    // An editable field takes the mouse.
    QTest::mouseClick(edit.lineEdit(), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), edit.lineEdit());
}

void TestTextWidgets::parameterLineEditTakesNoMouse()
{
    KioskFixture fixture;
    QWidget host;
    // The layout and both fields belong to the window, which deletes them at the end of the test.
    auto* layout = new QHBoxLayout(&host);
    auto* other = new QLineEdit(&host);
    auto* edit = new ParameterLineEdit(&fixture.session, QStringLiteral("leAccount"), &host);
    layout->addWidget(other);
    layout->addWidget(edit);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QCOMPARE(edit->objectName(), QStringLiteral("ParameterLineEdit"));
    QCOMPARE(edit->lineEdit()->objectName(), QStringLiteral("leAccountLineEdit"));
    QCOMPARE(edit->selectFrame()->objectName(), QStringLiteral("leAccountSelectFrame"));
    QVERIFY(edit->lineEdit()->isReadOnly());
    QCOMPARE(edit->lineEdit()->cursor().shape(), Qt::BlankCursor);
    QVERIFY(edit->mirrorLabel()->isHidden());
    QCOMPARE(edit->mirrorLabel()->objectName(), QStringLiteral("label"));

    // Gives the focus to the neighbour first; otherwise a click that took the focus could not be
    // told from one that did not.
    other->setFocus();
    edit->lineEdit()->setText(QStringLiteral("12345"));
    QTest::mouseClick(edit->lineEdit(), Qt::LeftButton);
    QTest::mouseDClick(edit->lineEdit(), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), other);
    QVERIFY(!edit->lineEdit()->hasSelectedText());
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(2, 2));
    // The filter returns true to swallow an event. It does so for a mouse event on the inner field
    // only: a key event on that field and a mouse event on another object both pass.
    QVERIFY(edit->eventFilter(edit->lineEdit(), &menu));
    QKeyEvent key(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
    QVERIFY(!edit->eventFilter(edit->lineEdit(), &key));
    QVERIFY(!edit->eventFilter(edit, &menu));
    // Keys still reach the field.
    edit->lineEdit()->setFocus();
    // The field is read-only by default and would refuse typed text, so this is lifted to show
    // that the filter lets the key through.
    edit->lineEdit()->setReadOnly(false);
    QTest::keyClick(edit->lineEdit(), Qt::Key_6, Qt::NoModifier);
    QCOMPARE(edit->lineEdit()->text(), QStringLiteral("123456"));
    // The hidden label copies the field's text on each change, also one made by typing.
    QCOMPARE(edit->mirrorLabel()->text(), QStringLiteral("123456"));

    edit->setProviderParameter(QStringLiteral("account"));
    edit->setValue(QStringLiteral("v1"));
    // Switching to list mode must leave the parameter's name and the value set before as they are.
    edit->setListMode(true);
    QCOMPARE(edit->providerParameter(), QStringLiteral("account"));
    QCOMPARE(edit->value(), QStringLiteral("v1"));
}

// A template with currentDate needs refreshing: each second if it shows seconds, otherwise each
// minute.
void TestTextWidgets::iniLabelTimer_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("active");
    QTest::addColumn<int>("interval");
    QTest::newRow("date") << "Today currentDate{dd.MM.yyyy}" << true << 60000;
    QTest::newRow("seconds") << "currentDate{hh:mm:ss}" << true << 1000;
    // Seconds are recognised by "ss" anywhere in the template, not just within the braces, so the
    // word "class" is enough for the short interval.
    QTest::newRow("ss elsewhere") << "currentDate{dd.MM} class" << true << 1000;
    QTest::newRow("no date") << "Sum: pay.currentsumm" << false << 0;
    QTest::newRow("case matters") << "currentdate{hh:mm:ss}" << false << 0;
}

void TestTextWidgets::iniLabelTimer()
{
    QFETCH(QString, text);
    QFETCH(bool, active);
    QFETCH(int, interval);
    KioskFixture fixture;
    IniLabel label(&fixture.session, QStringLiteral("lbIni"));
    QCOMPARE(label.windowTitle(), QStringLiteral("INI_LABEL"));
    label.setIniText(text);
    QCOMPARE(label.refreshTimer().isActive(), active);
    if (active)
        QCOMPARE(label.refreshTimer().interval(), interval);
    // A template without the date stops the timer.
    label.setIniText(QStringLiteral("plain"));
    QVERIFY(!label.refreshTimer().isActive());
}

void TestTextWidgets::iniLabelExpansion()
{
    Clock::DrivenScope driven;
    KioskFixture fixture;
    fixture.session.setCurrency(QStringLiteral("руб"));
    IniLabel editorLabel(&fixture.session, QStringLiteral("a"));
    editorLabel.setIniText(QStringLiteral("Sum: pay.currentsumm"));
    // The designer's editor shows the keys; the plug-in's build expands without a viewer.
    QCOMPARE(editorLabel.label()->text(),
             kPluginBuild ? QStringLiteral("Sum: 0 руб") : QStringLiteral("Sum: pay.currentsumm"));
    // Expansion touches only what is shown; the stored text keeps its keys and can be expanded
    // again with new values.
    QCOMPARE(editorLabel.localizedText(), QStringLiteral("Sum: pay.currentsumm"));

    // Set before the next label is made, so that this one expands its keys in either build.
    fixture.session.setIsFormViewerRun(true);
    IniLabel label(&fixture.session, QStringLiteral("b"));
    QCOMPARE(label.label()->textFormat(), Qt::PlainText);
    label.setLocaleText({{QStringLiteral("ru_RU"), QStringLiteral("Sum: pay.currentsumm")}});
    QCOMPARE(label.iniText(), QStringLiteral("Sum: pay.currentsumm"));
    QCOMPARE(label.label()->text(), QStringLiteral("Sum: 0 руб"));
    // 1500 in hundredths is 15. The label follows the session's sum without its template being set
    // again; only the start of the text is compared, since the rest depends on how the sum is
    // formatted.
    fixture.session.setCurrentInputSumm(FixNumber(100, qint64(1500)));
    QVERIFY2(label.label()->text().startsWith(QStringLiteral("Sum: 15")), qPrintable(label.label()->text()));
    // The template stays the same after a locale change.
    fixture.project.setCurrentLocale(QStringLiteral("en_US"));
    QCOMPARE(label.iniText(), QStringLiteral("Sum: pay.currentsumm"));
    QVERIFY(label.label()->text().startsWith(QStringLiteral("Sum: 15")));

    IniLabel clock(&fixture.session, QStringLiteral("c"));
    clock.setIniText(QStringLiteral("currentDate{yyyy}"));
    QCOMPARE(clock.label()->text(), QString::number(QDate::currentDate().year()));
    // Puts in a wrong text behind the template's back, so the correct year below can only come
    // from the timer's refresh.
    clock.setLabelText(QStringLiteral("stale"));
    // One interval of a template without seconds.
    Clock::advance(60000);
    QCOMPARE(clock.label()->text(), QString::number(QDate::currentDate().year()));

    clock.setHideIfZeroInputSumm(true);
    clock.setHideIfZeroPayboxCount(true);
    clock.setHideIfNullMinSumm(true);
    QVERIFY(clock.hideIfZeroInputSumm() && clock.hideIfZeroPayboxCount() && clock.hideIfNullMinSumm());
    QVERIFY(!clock.isHidden() || !clock.isVisible());
}

// Makes the QApplication that widgets need and runs the slots of the test class.
QTEST_MAIN(TestTextWidgets)
#include "tst_textwidgets.moc"
