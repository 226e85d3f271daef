// Information tab buttons, date widgets, the connection status widget, the plug-in view
// container, the kiosk classes whose behaviour the form runtime brings, and what the
// plug-in's build changes in buttons and macro labels.

#include "barcodehandlerwidget.h"
#include "calendar.h"
#include "clock.h"
#include "connectionstatuswidget.h"
#include "datechoosewidget.h"
#include "datetimeedit.h"
#include "form.h"
#include "informationtabbutton.h"
#include "inilabel.h"
#include "kioskfixture.h"
#include "kioskwidgetutils.h"
#include "paypacktablewidget.h"
#include "pluginviewcontainer.h"
#include "popupwidget.h"
#ifndef TERMINAL_PLUGIN_BUILD
#include "providerquicksearchwidget.h"
#endif
#include "pushbutton.h"
#include "textlabel.h"

#include <QCalendarWidget>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

// Placed after the includes so that the widget classes can be named below without a namespace.
PELMARK_USE_NAMESPACE

namespace {

#ifdef TERMINAL_PLUGIN_BUILD
// A constant, unlike the macro, can stand inside expected values and conditions, and both branches
// are compiled in either build. The preprocessor is used only where a whole class is absent from
// the plug-in's build.
constexpr bool kPluginBuild = true;
#else
constexpr bool kPluginBuild = false;
#endif

using MacroMap = QMap<QString, QString>;

// A new QImage has undefined pixels, so it is filled before use. One plain colour survives
// scaling, which lets a test recognise the picture by a single pixel.
QImage filled(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

}  // namespace

// Each test builds its own fixture or bare widget, so no state passes from one slot to the next.
// Where a fixture is used it is declared before the widgets, which hold on to its session and must
// be destroyed first. Expected values that differ between the two builds are chosen by
// kPluginBuild.
class TestKioskWidgets : public QObject
{
    Q_OBJECT

private slots:
    void informationTabButton();
    void plainForm();

    void dateChooseForm();
    // A slot ending in _data fills the table for the slot of the same name without that ending,
    // which Qt Test then runs once per row. The column names must match the QFETCH names there.
    void dateChooseSteps_data();
    void dateChooseSteps();
    void dateChooseDateTime();
    void dateTimeEdit();
    void calendar();

    void connectionStates_data();
    void connectionStates();
    void connectionSkinImages();
    void connectionImageFitting();
    void connectionNamesAndText();

    void pluginViewContainer();
    void formRuntimeClasses();
    void kioskClasses_data();
    void kioskClasses();
    void pressDuringAutoClick_data();
    void pressDuringAutoClick();
    void iniLabelBlanking_data();
    void iniLabelBlanking();
    void iniLabelShowsOnceThePackFills();
};

void TestKioskWidgets::informationTabButton()
{
    KioskFixture fixture;
    // The name given here is the stem for the inner button, which adds "Button" to it.
    InformationTabButton tab(&fixture.session, QStringLiteral("informationViewTabButton"));
    QCOMPARE(tab.pushButton()->objectName(), QStringLiteral("informationViewTabButtonButton"));
    QCOMPARE(tab.headerText(), QString());
    QCOMPARE(tab.textFileName(), QString());
    QVERIFY(!tab.htmlContent());
    tab.setLocaleText({{QStringLiteral("ru_RU"), QStringLiteral("Вкладка")},
                       {QStringLiteral("en_US"), QStringLiteral("Tab 1")}});
    // The header text is kept apart from the caption: the button goes on showing the locale text,
    // as checked below.
    tab.setHeaderText(QStringLiteral("Header"));
    tab.setTextFileName(QStringLiteral("info.html"));
    tab.setHtmlContent(true);
    QCOMPARE(tab.pushButton()->text(), QStringLiteral("Вкладка"));
    QCOMPARE(tab.headerText(), QStringLiteral("Header"));
    QCOMPARE(tab.textFileName(), QStringLiteral("info.html"));
    QVERIFY(tab.htmlContent());
    // The fixture's project starts with the Russian text showing. Changing its locale alone must
    // update the caption, without the texts being set again.
    fixture.project.setCurrentLocale(QStringLiteral("en_US"));
    QCOMPARE(tab.pushButton()->text(), QStringLiteral("Tab 1"));
}

// Pins the size, names and text that a form has straight after construction, with no session and
// nothing set.
void TestKioskWidgets::plainForm()
{
    Form form;
    QCOMPARE(form.objectName(), QStringLiteral("Form"));
    QCOMPARE(form.size(), QSize(400, 300));
    QCOMPARE(form.label()->objectName(), QStringLiteral("lbSoundLogo"));
    QCOMPARE(form.label()->text(), QStringLiteral("TextLabel"));
}

void TestKioskWidgets::dateChooseForm()
{
    DateChooseWidget widget(QStringLiteral("birth"));
    QCOMPARE(widget.objectName(), QStringLiteral("DateChooseWidget"));
    QCOMPARE(widget.size(), QSize(424, 292));
    // The prefix goes into names shared by the day, month and year parts, so three widgets answer
    // to each name. A single button is reached through button() with its own name instead.
    QCOMPARE(widget.findChildren<QPushButton*>(QStringLiteral("birthButtonUp")).size(), 3);
    QCOMPARE(widget.findChildren<QPushButton*>(QStringLiteral("birthButtonDown")).size(), 3);
    QCOMPARE(widget.findChildren<QLineEdit*>(QStringLiteral("birthInputField")).size(), 3);
    // Searching without a name takes in every line edit of the widget. Being read-only and without
    // focus, they can be changed by the buttons or the program but not by typing.
    for (QLineEdit* field : widget.findChildren<QLineEdit*>()) {
        QVERIFY(field->isReadOnly());
        QCOMPARE(field->focusPolicy(), Qt::NoFocus);
        QCOMPARE(int(field->alignment()), int(Qt::AlignCenter));
    }
    for (QPushButton* button : widget.findChildren<QPushButton*>()) {
        QCOMPARE(button->text(), QString());
        QCOMPARE(button->minimumHeight(), 20);
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    }
    // It starts on today's date.
    QCOMPARE(widget.dateTime().date(), QDate::currentDate());
    widget.setDateTime(QDateTime(QDate(2025, 3, 5), QTime(10, 11)));
    QCOMPARE(widget.dayField()->text(), QStringLiteral("05"));
    QCOMPARE(widget.monthField()->text(), QStringLiteral("03"));
    QCOMPARE(widget.yearField()->text(), QStringLiteral("2025"));
    // The step writes "6" where setDateTime had written "05": the leading zero goes with the first
    // step.
    widget.button(QStringLiteral("pbDateChooseAddDay"))->click();
    QCOMPARE(widget.dayField()->text(), QStringLiteral("6"));
}

void TestKioskWidgets::dateChooseSteps_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QDate>("expected");
    // Day, month and year texts after the step: a step writes plain numbers into the day
    // field and the field it steps; only setDateTime writes two-digit texts.
    QTest::addColumn<QStringList>("texts");
    // The two ends of the range that stepping keeps to: 1 January 1900 and 31 December 2050.
    const QDate last(2050, 12, 31);
    const QDate first(1900, 1, 1);
    const QStringList lastTexts{"31", "12", "2050"};
    const QStringList firstTexts{"01", "01", "1900"};
    QTest::newRow("day up at the end") << last << "pbDateChooseAddDay" << last << lastTexts;
    QTest::newRow("month up at the end") << last << "pbDateChooseAddMonth" << last << lastTexts;
    QTest::newRow("year up at the end") << last << "pbDateChooseAddYear" << last << lastTexts;
    // At a limit nothing is written at all: a rewritten day would read "1", while the texts keep
    // their "01".
    QTest::newRow("day down at the start") << first << "pbDateChooseDownDay" << first << firstTexts;
    QTest::newRow("month down at the start") << first << "pbDateChooseDownMonth" << first << firstTexts;
    QTest::newRow("year down at the start") << first << "pbDateChooseDownYear" << first << firstTexts;
    // A month step shortens the day to fit: 31 January 2023 becomes 28 February. Both the day and
    // the month are rewritten, hence "2" and not "02".
    QTest::newRow("31 January up") << QDate(2023, 1, 31) << "pbDateChooseAddMonth" << QDate(2023, 2, 28)
                                   << QStringList{"28", "2", "2023"};
    QTest::newRow("31 March down") << QDate(2024, 3, 31) << "pbDateChooseDownMonth" << QDate(2024, 2, 29)
                                   << QStringList{"29", "2", "2024"};
    // A year step rewrites the day and the year but leaves the month text alone, so "02" keeps its
    // zero while 29 becomes 28.
    QTest::newRow("29 February, next year") << QDate(2024, 2, 29) << "pbDateChooseAddYear"
                                            << QDate(2025, 2, 28) << QStringList{"28", "02", "2025"};
    // Going back into a leap year keeps the 28th; the day is not moved to the end of the month.
    QTest::newRow("28 February, year back") << QDate(2025, 2, 28) << "pbDateChooseDownYear"
                                            << QDate(2024, 2, 28) << QStringList{"28", "02", "2024"};
    // A day step does not carry into the next month: 30 April stays 30 April, and its texts stay
    // as they were.
    QTest::newRow("end of month, day up") << QDate(2023, 4, 30) << "pbDateChooseAddDay" << QDate(2023, 4, 30)
                                          << QStringList{"30", "04", "2023"};
    QTest::newRow("day down") << QDate(2023, 4, 30) << "pbDateChooseDownDay" << QDate(2023, 4, 29)
                              << QStringList{"29", "04", "2023"};
    // 2050 is still inside the range. The day did not change, yet it is written again, so "01"
    // turns into "1".
    QTest::newRow("2049 up") << QDate(2049, 6, 1) << "pbDateChooseAddYear" << QDate(2050, 6, 1)
                             << QStringList{"1", "06", "2050"};
    QTest::newRow("1901 down") << QDate(1901, 6, 1) << "pbDateChooseDownYear" << QDate(1900, 6, 1)
                               << QStringList{"1", "06", "1900"};
    QTest::newRow("December, year up") << QDate(2030, 12, 9) << "pbDateChooseAddYear" << QDate(2031, 12, 9)
                                       << QStringList{"9", "12", "2031"};
}

// The date and the texts are compared separately, because "01" and "1" give the same date and only
// the texts show which fields a step wrote.
void TestKioskWidgets::dateChooseSteps()
{
    QFETCH(QDate, start);
    QFETCH(QString, button);
    QFETCH(QDate, expected);
    QFETCH(QStringList, texts);
    DateChooseWidget widget(QStringLiteral("d"));
    widget.setDateTime(QDateTime(start, QTime(0, 0)));
    widget.button(button)->click();
    QCOMPARE(widget.dateTime().date(), expected);
    // The extra parentheses keep the commas inside the braces from being read by the macro as
    // separate arguments.
    QCOMPARE(
        (QStringList{widget.dayField()->text(), widget.monthField()->text(), widget.yearField()->text()}),
        texts);
}

void TestKioskWidgets::dateChooseDateTime()
{
    DateChooseWidget widget(QStringLiteral("d"));
    // The date is read back from the texts of the three fields, with or without leading zeros, and
    // its time is midnight.
    widget.dayField()->setText(QStringLiteral("7"));
    widget.monthField()->setText(QStringLiteral("3"));
    widget.yearField()->setText(QStringLiteral("2025"));
    QCOMPARE(widget.dateTime(), QDateTime(QDate(2025, 3, 7), QTime(0, 0)));
    // The year field still holds 2025, so this makes 31 April. Such a date comes back invalid and
    // is not shortened to the 30th, unlike a date reached by a month step.
    widget.dayField()->setText(QStringLiteral("31"));
    widget.monthField()->setText(QStringLiteral("4"));
    QVERIFY(!widget.dateTime().isValid());
    // The arguments are day, month and year. 2024 is a leap year and 2023 is not, and days count
    // from 1, so 0 is refused.
    QVERIFY(DateChooseWidget::isValidDate(29, 2, 2024));
    QVERIFY(!DateChooseWidget::isValidDate(29, 2, 2023));
    QVERIFY(!DateChooseWidget::isValidDate(0, 1, 2023));
}

void TestKioskWidgets::dateTimeEdit()
{
    KioskFixture fixture;
    // The skin gives input fields a 40 point font. That is the size the fitting starts from, and
    // the check further down expects a smaller one.
    QVERIFY(fixture.loadSkin(
        {{QStringLiteral("InputFields"), KioskFixture::textStyle(QStringLiteral("black"), 40)}}));
    QWidget host;
    host.resize(400, 200);
    DateTimeEdit edit(&fixture.session, QStringLiteral("paySearchViewDtStart"), &host);
    edit.setObjectName(QStringLiteral("paySearchViewDtStart"));
    // At 120 pixels wide the field cannot hold a 16-character date and time in 40 points, so the
    // font has to shrink.
    edit.setGeometry(0, 0, 120, 60);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QCOMPARE(edit.lineEdit()->objectName(), QStringLiteral("paySearchViewDtStartLineEdit"));
    QCOMPARE(edit.selectFrame()->objectName(), QStringLiteral("paySearchViewDtStartSelectFrame"));
    // In a Qt input mask 9 stands for a required digit and 0 for an optional one, so the first
    // digit of the day, month, hour and minute may be left blank.
    QCOMPARE(edit.lineEdit()->inputMask(), QStringLiteral("09.09.9999 09:09"));
    QVERIFY(edit.lineEdit()->isReadOnly());
    // isHidden() tells whether the frame itself was hidden, whatever the state of its parents, so
    // it suits a check of the widget's own switch.
    QVERIFY(edit.selectFrame()->isHidden());
    edit.setSelected(true);
    QVERIFY(!edit.selectFrame()->isHidden());
    // A text set by the program is fitted at once.
    edit.lineEdit()->setText(QStringLiteral("01.02.2025 10:30"));
    QVERIFY(edit.lineEdit()->font().pointSize() < 40);
    QVERIFY(edit.styleSheet().startsWith(QStringLiteral("DateTimeEdit{background-color")));
    // A click neither moves the cursor nor selects.
    edit.lineEdit()->setCursorPosition(3);
    // In an ordinary line edit a click this close to the left edge would put the cursor at the
    // start, and the double click would select text. Position 3 and the empty selection show that
    // both are ignored.
    QTest::mouseClick(edit.lineEdit(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 5));
    QTest::mouseDClick(edit.lineEdit(), Qt::LeftButton);
    QCOMPARE(edit.lineEdit()->cursorPosition(), 3);
    QVERIFY(!edit.lineEdit()->hasSelectedText());
}

void TestKioskWidgets::calendar()
{
    QWidget host;
    host.resize(900, 900);
    Calendar calendar(&host);
    QCOMPARE(calendar.objectName(), QStringLiteral("Calendar"));
    QVERIFY(!calendar.autoFontSize());
    QVERIFY(calendar.calendarWidget()->isGridVisible());
    QVERIFY(!calendar.calendarWidget()->isNavigationBarVisible());
    QCOMPARE(calendar.styleSheet(), QString());
    // A new QCalendarWidget has today selected. The expected labels are built from that date with
    // the system locale, so the test does not depend on the language of the machine.
    const QDate today = calendar.calendarWidget()->selectedDate();
    QCOMPARE(calendar.yearLabel()->text(), QLocale::system().toString(today, QStringLiteral("yyyy")));
    QCOMPARE(calendar.monthLabel()->text(), QLocale::system().toString(today, QStringLiteral("d MMM")));
    QCOMPARE(calendar.navigationButton(QStringLiteral("pbYearSub"))->iconSize(), QSize(64, 64));

    // The day is shortened where needed and not restored later: 31 March 2024 goes to 29 February
    // 2024, then to 28 February 2025, 28 March 2025 and at last 28 March 2024.
    calendar.calendarWidget()->setSelectedDate(QDate(2024, 3, 31));
    calendar.navigationButton(QStringLiteral("pbMonthSub"))->click();
    QCOMPARE(calendar.calendarWidget()->selectedDate(), QDate(2024, 2, 29));
    calendar.navigationButton(QStringLiteral("pbYearAdd"))->click();
    QCOMPARE(calendar.calendarWidget()->selectedDate(), QDate(2025, 2, 28));
    QCOMPARE(calendar.yearLabel()->text(), QStringLiteral("2025"));
    calendar.navigationButton(QStringLiteral("pbMonthAdd"))->click();
    calendar.navigationButton(QStringLiteral("pbYearSub"))->click();
    QCOMPARE(calendar.calendarWidget()->selectedDate(), QDate(2024, 3, 28));

    calendar.setAutoFontSize(true);
    calendar.setGeometry(0, 0, 700, 600);
    host.show();
    // The layout has to run before the inner size is read, because the expected font and icon
    // sizes are worked out from it.
    QCoreApplication::processEvents();
    const QSize inner = calendar.calendarWidget()->size();
    // The longer side is measured against 480 and the shorter against 650, and the smaller ratio
    // wins. An inner size of 700 by 600 gives about 1.46 and 0.92, so the font is 0.92 times 50,
    // cut to 46 pixels.
    const double factor = std::min(std::max(inner.width(), inner.height()) / 480.0,
                                   std::min(inner.width(), inner.height()) / 650.0);
    QCOMPARE(calendar.styleSheet(), QStringLiteral("font: %1px \"Sans Serif\";").arg(int(factor * 50)));
    // Whole-number division: an inner height of 600 gives icons of 85 by 85 pixels.
    const int side = inner.height() / 7;
    QCOMPARE(calendar.navigationButton(QStringLiteral("pbMonthAdd"))->iconSize(), QSize(side, side));
}

void TestKioskWidgets::connectionStates_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("image");
    QTest::addColumn<QString>("text");
    const QString root = QStringLiteral(":/swf/resources/img/");
    // In state 1 the level picks both picture and text, but at different borders: the picture
    // changes below -60 and again below -80, the text only at -80.
    QTest::newRow("green good") << 1 << -50 << root + "signal_green.png"
                                << "Good signal";
    QTest::newRow("green medium") << 1 << -70 << root + "signal_med_green.png"
                                  << "Good signal";
    QTest::newRow("-61 is medium") << 1 << -61 << root + "signal_med_green.png"
                                   << "Good signal";
    QTest::newRow("-60 is good") << 1 << -60 << root + "signal_green.png"
                                 << "Good signal";
    // At exactly -80 the two disagree: the text already calls the connection bad while the picture
    // is still the medium one.
    QTest::newRow("-80: bad text, medium image") << 1 << -80 << root + "signal_med_green.png"
                                                 << "Bad connection";
    QTest::newRow("green weak") << 1 << -81 << root + "signal_bad_green.png"
                                << "Bad connection";
    // In state 2 the level still picks the picture, now a yellow one, but the text says "No
    // connection" however good the level is.
    QTest::newRow("yellow good") << 2 << -50 << root + "signal_yellow.png"
                                 << "No connection";
    QTest::newRow("yellow weak") << 2 << -90 << root + "signal_bad_yellow.png"
                                 << "No connection";
    // With state 0 or -1 the level has no effect: -50 and 10000 both give the red picture.
    QTest::newRow("state 0") << 0 << -50 << root + "signal_none_red.png"
                             << "No connection";
    QTest::newRow("state -1") << -1 << 10000 << root + "signal_none_red.png"
                              << "No connection";
}

void TestKioskWidgets::connectionStates()
{
    QFETCH(int, state);
    QFETCH(int, level);
    QFETCH(QString, image);
    QFETCH(QString, text);
    KioskFixture fixture;
    QVERIFY(fixture.loadSkin({}));
    ConnectionStatusWidget widget;
    // Without a session the widget has no picture. Receiving one puts it at once into the state
    // without connection, before any signal has come.
    QVERIFY(widget.currentImagePath().isEmpty());
    widget.setSessionManager(&fixture.session);
    QCOMPARE(widget.currentImagePath(), QStringLiteral(":/swf/resources/img/signal_none_red.png"));
    QCOMPARE(widget.textLabel()->label()->text(), QStringLiteral("No connection"));
    QVERIFY(!widget.imageLabel()->pixmap(Qt::ReturnByValue).isNull());
    // The test emits the session's own signal, and the widget has changed by the time the emit
    // returns. The message is ignored here, because the text is chosen by state and level until
    // setUseConnectionText(true).
    emit fixture.session.newInetConnectionState(state, QStringLiteral("from the modem"), level);
    QCOMPARE(widget.currentImagePath(), image);
    QCOMPARE(widget.textLabel()->label()->text(), text);
    widget.setUseConnectionText(true);
    emit fixture.session.newInetConnectionState(state, QStringLiteral("<b>from the modem</b>"), level);
    QCOMPARE(widget.textLabel()->label()->text(), QStringLiteral("<b>from the modem</b>"));
    // Plain text keeps the tags as visible characters. A QLabel left to detect the format itself
    // would take them for markup and show bold text.
    QCOMPARE(widget.textLabel()->label()->textFormat(), Qt::PlainText);
}

void TestKioskWidgets::connectionSkinImages()
{
    KioskFixture fixture;
    QVERIFY(fixture.loadSkin({}));
    // The file names are joined straight onto this path, so it has to end with a separator.
    const QString images = fixture.theme->imagesPath();
    QVERIFY(filled(8, 8, Qt::green).save(images + QStringLiteral("mygreen.png")));
    QVERIFY(filled(8, 8, Qt::red).save(fixture.dir.path() + QStringLiteral("/outside.png")));
    ConnectionStatusWidget widget;
    widget.setGreenSignalImage(QStringLiteral("mygreen.png"));
    widget.setGreenMedSignalImage(QStringLiteral("missing.png"));
    // This name climbs out of the skin's images directory, and the widget is expected to use the
    // built-in picture for it, just as for the missing file.
    widget.setGreenBadSignalImage(QStringLiteral("../../outside.png"));
    widget.setSessionManager(&fixture.session);
    emit fixture.session.newInetConnectionState(1, QString(), -50);
    QCOMPARE(widget.currentImagePath(), images + QStringLiteral("mygreen.png"));
    // The path alone would not show that the skin's file was really loaded; the green pixel does.
    QCOMPARE(widget.imageLabel()->pixmap(Qt::ReturnByValue).toImage().pixelColor(0, 0), QColor(Qt::green));
    emit fixture.session.newInetConnectionState(1, QString(), -70);
    QCOMPARE(widget.currentImagePath(), QStringLiteral(":/swf/resources/img/signal_med_green.png"));
    emit fixture.session.newInetConnectionState(1, QString(), -90);
    QCOMPARE(widget.currentImagePath(), QStringLiteral(":/swf/resources/img/signal_bad_green.png"));
    // New names and messages show from the next state on.
    widget.setConnectionMessage(QStringLiteral("Online"));
    // Setting the message leaves the label alone: it still shows the text of the -90 state until
    // the next signal comes.
    QCOMPARE(widget.textLabel()->label()->text(), QStringLiteral("Bad connection"));
    emit fixture.session.newInetConnectionState(1, QString(), -50);
    QCOMPARE(widget.textLabel()->label()->text(), QStringLiteral("Online"));
    // Without a skin the built-in pictures are used.
    fixture.session.setCurrentTheme(nullptr);
    emit fixture.session.newInetConnectionState(1, QString(), -50);
    QCOMPARE(widget.currentImagePath(), QStringLiteral(":/swf/resources/img/signal_green.png"));
}

void TestKioskWidgets::connectionImageFitting()
{
    KioskFixture fixture;
    QVERIFY(fixture.loadSkin({}));
    QVERIFY(filled(64, 64, Qt::blue).save(fixture.theme->imagesPath() + QStringLiteral("square.png")));
    QWidget host;
    ConnectionStatusWidget widget(&host);
    widget.setNoConnectionImage(QStringLiteral("square.png"));
    widget.setShowText(false);
    widget.setGeometry(0, 0, 200, 200);
    host.show();
    widget.setSessionManager(&fixture.session);
    // The fixed size keeps the layout from choosing another one, so the expected picture sizes can
    // be worked out by hand.
    widget.imageLabel()->setFixedSize(100, 40);
    QCoreApplication::processEvents();
    QCOMPARE(widget.imageLabel()->size(), QSize(100, 40));
    // The 64 by 64 picture has to fit into 100 by 40. The height is the tighter limit, 40 / 64 =
    // 0.625, so with its proportions kept it becomes 40 by 40; without them it fills the whole
    // label.
    QCOMPARE(widget.imageLabel()->pixmap(Qt::ReturnByValue).size(), QSize(40, 40));
    // Takes effect at once: the picture is fitted again without any events being processed in
    // between.
    widget.setKeepImageProportions(false);
    QCOMPARE(widget.imageLabel()->pixmap(Qt::ReturnByValue).size(), QSize(100, 40));
    QVERIFY(widget.textLabel()->isHidden());
    widget.setShowText(true);
    QVERIFY(!widget.textLabel()->isHidden());
}

void TestKioskWidgets::connectionNamesAndText()
{
    // No session is given, so these are the defaults from the constructor alone.
    ConnectionStatusWidget widget;
    QCOMPARE(widget.objectName(), QStringLiteral("ConnectionStatusWidget"));
    QCOMPARE(widget.frame()->objectName(), QStringLiteral("connStatusWidgetFrame"));
    QCOMPARE(widget.imageLabel()->objectName(), QStringLiteral("lbCnnStatusImage"));
    QCOMPARE(widget.textLabel()->objectName(), QStringLiteral("connStatusWidgetLabel"));
    QCOMPARE(widget.textLabel()->ownerWidget(), &widget);
    QVERIFY(widget.keepImageProportions());
    QVERIFY(widget.showText());
    QVERIFY(!widget.useConnectionText());
    QCOMPARE(widget.noConnectionMessage(), QStringLiteral("No connection"));
    QCOMPARE(widget.badSignalMessage(), QStringLiteral("Bad connection"));
    QCOMPARE(widget.connectionMessage(), QStringLiteral("Good signal"));
    // The prefix replaces the stem of both names. The text label and the QLabel inside it end up
    // with the same name, so a search by that name finds two widgets.
    widget.setInnerObjectNames(QStringLiteral("conn"));
    QCOMPARE(widget.frame()->objectName(), QStringLiteral("connFrame"));
    QCOMPARE(widget.textLabel()->objectName(), QStringLiteral("connLabel"));
    QCOMPARE(widget.textLabel()->label()->objectName(), QStringLiteral("connLabel"));
}

void TestKioskWidgets::pluginViewContainer()
{
#ifdef TERMINAL_PLUGIN_BUILD
    // The slot stays declared in both builds and reports itself as skipped here, so the header and
    // the class are needed only in the other build.
    QSKIP("The plug-in's build has no plug-in view container");
#else
    KioskFixture fixture;
    PluginViewContainer container(&fixture.session);
    QCOMPARE(container.objectName(), QStringLiteral("PluginViewContainer"));
    QCOMPARE(container.size(), QSize(400, 300));
    QCOMPARE(container.layout()->count(), 0);
    QCOMPARE(container.providerId(), qint64(0));
    // The id is stored as given, with no check of its range or sign.
    container.setProviderId(Q_INT64_C(-5));
    QCOMPARE(container.providerId(), qint64(-5));
    // The id does not fit into 32 bits, so it would come back changed if it were narrowed anywhere
    // on the way.
    container.setProviderId(Q_INT64_C(90000000000001));
    // The attempt is expected to add nothing to the layout and to leave the id as it was.
    container.tryLoadPlugin();
    QCOMPARE(container.providerId(), Q_INT64_C(90000000000001));
    QCOMPARE(container.layout()->count(), 0);
#endif
}

void TestKioskWidgets::formRuntimeClasses()
{
    KioskFixture fixture;
    // The name passed in is only the stem for the inner parts, such as "payPackTableList"; the
    // widget's own object name stays that of its class.
    PayPackTableWidget pack(&fixture.session, QStringLiteral("payPackTable"));
    QCOMPARE(pack.objectName(), QStringLiteral("PayPackTableWidget"));
    QCOMPARE(pack.size(), QSize(670, 549));
    QCOMPARE(pack.tableWidget()->objectName(), QStringLiteral("payPackTableList"));
    QCOMPARE(pack.panel().box->objectName(), QStringLiteral("payPackTableBox"));
    QCOMPARE(pack.panel().up->objectName(), QStringLiteral("payPackTableLbUp"));
    QCOMPARE(pack.panel().down->objectName(), QStringLiteral("payPackTableLbDown"));
    PopupWidget popup(&fixture.session);
    QCOMPARE(popup.objectName(), QStringLiteral("PopupWidget"));
    QCOMPARE(popup.mainLayout()->objectName(), QStringLiteral("mainLayout"));
    BarcodeHandlerWidget barcode(&fixture.session);
    QCOMPARE(barcode.objectName(), QStringLiteral("BarcodeHandlerWidget"));
    QCOMPARE(barcode.size(), QSize(259, 186));
#ifndef TERMINAL_PLUGIN_BUILD
    // The plug-in's build has no provider quick search.
    ProviderQuickSearchWidget search(&fixture.session);
    QCOMPARE(search.objectName(), QStringLiteral("ProviderQuickSearchWidget"));
#endif
}

void TestKioskWidgets::kioskClasses_data()
{
    // This column does two jobs: it chooses the widget to build, and it is the class name expected
    // back from kioskClassName().
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QString>("className");
    QTest::addColumn<bool>("is");
    // The own class and every base, by the bare name (the library may sit in a namespace).
    QTest::newRow("own class") << "TextLabel"
                               << "TextLabel" << true;
    QTest::newRow("Qt base") << "TextLabel"
                             << "QWidget" << true;
    QTest::newRow("root base") << "TextLabel"
                               << "QObject" << true;
    // The base must be found for a widget of another kiosk class too, not just for the label.
    QTest::newRow("inner base") << "PayPackTableWidget"
                                << "QWidget" << true;
    QTest::newRow("Qt class") << "QLabel"
                              << "QFrame" << true;
    // Only whole names count.
    QTest::newRow("tail of the name") << "TextLabel"
                                      << "Label" << false;
    QTest::newRow("head of the name") << "TextLabel"
                                      << "Text" << false;
    QTest::newRow("longer name") << "TextLabel"
                                 << "TextLabels" << false;
    QTest::newRow("not a base") << "TextLabel"
                                << "QLabel" << false;
    // Names are compared without their namespace, so a qualified name is refused even in a build
    // where the class does sit in one.
    QTest::newRow("with its namespace") << "TextLabel"
                                        << "PelmarkPlugin::TextLabel" << false;
    QTest::newRow("empty name") << "TextLabel"
                                << "" << false;
}

void TestKioskWidgets::kioskClasses()
{
    QFETCH(QString, widget);
    QFETCH(QString, className);
    QFETCH(bool, is);
    KioskFixture fixture;
    // Held as a plain QWidget, so the helpers have to find the class from the object itself and
    // not from the type of the pointer. It is declared after the fixture and so destroyed before
    // the session.
    std::unique_ptr<QWidget> made;
    if (widget == QLatin1String("TextLabel"))
        made = std::make_unique<TextLabel>(&fixture.session, QStringLiteral("lbTest"));
    else if (widget == QLatin1String("PayPackTableWidget"))
        made = std::make_unique<PayPackTableWidget>(&fixture.session, QStringLiteral("payPackTable"));
    else
        made = std::make_unique<QLabel>();
    QCOMPARE(isKioskClass(made.get(), className.toLatin1().constData()), is);
    QCOMPARE(kioskClassName(made.get()), widget);
    // A null widget belongs to no class, not even to QWidget.
    QVERIFY(!isKioskClass(nullptr, "QWidget"));
}

void TestKioskWidgets::pressDuringAutoClick_data()
{
    QTest::addColumn<int>("delay");  // seconds
    QTest::addColumn<int>("clicksAtEnd");  // once the count-down would have run out
    // The plug-in's build ends the count-down on a press: one click, never a second one.
    QTest::newRow("counting") << 5 << (kPluginBuild ? 1 : 2);
    // A delay of 0 means that no count-down starts, so the press is the only click in either
    // build.
    QTest::newRow("no auto-click") << 0 << 1;
}

void TestKioskWidgets::pressDuringAutoClick()
{
    QFETCH(int, delay);
    QFETCH(int, clicksAtEnd);
    // Time moves only when the test advances the clock, so 15 seconds of count-down pass without
    // waiting.
    Clock::DrivenScope driven;
    KioskFixture fixture;
    PushButton button(&fixture.session, QStringLiteral("btnNext"));
    button.setLocalizedText(QStringLiteral("Next"));
    button.setAutoClick(delay);
    QSignalSpy clicked(&button, &PushButton::clicked);
    button.startAutoClick();
    // Two seconds into a count-down of 5 the caption reads "Next 4"; with a delay of 0 no number
    // is added.
    Clock::advance(2000);
    QCOMPARE(button.pushButton()->text(), delay ? QStringLiteral("Next 4") : QStringLiteral("Next"));

    QTest::mouseClick(button.pushButton(), Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
    // The press may end the running count-down but does not clear the setting.
    QCOMPARE(button.autoClick(), delay);
    if (kPluginBuild) {
        QCOMPARE(button.pushButton()->text(), QStringLiteral("Next"));
        QVERIFY(!button.isAutoClickRunning());
        // The user-action slot finds no count-down to start again.
        emit fixture.session.userAction();
        QVERIFY(!button.isAutoClickRunning());
    }
    // Five seconds have now passed since the start, and still only the press has been counted in
    // either build.
    Clock::advance(3000);
    QCOMPARE(clicked.count(), 1);
    // Fifteen seconds in all, well past the end of the count-down. In both builds the number is
    // gone from the caption by then.
    Clock::advance(10000);
    QCOMPARE(clicked.count(), clicksAtEnd);
    QCOMPARE(button.pushButton()->text(), QStringLiteral("Next"));
}

void TestKioskWidgets::iniLabelBlanking_data()
{
    QTest::addColumn<QString>("iniText");
    QTest::addColumn<QString>("localizedText");  // taken as the template when that is empty
    // The values are bits and can be added up: 7 switches on all three settings.
    QTest::addColumn<int>("hide");  // 1: zero input sum, 2: no pays, 4: null minimum
    QTest::addColumn<MacroMap>("macros");
    QTest::addColumn<QString>("shown");  // expanded (a missing standard key by its default)
    QTest::addColumn<bool>("blanked");

    const QString sum = QStringLiteral("Sum: pay.currentsumm");
    const QString pays = QStringLiteral("Pays: pay.count");
    const QString minimum = QStringLiteral("From provider.minPaySumm");
    const MacroMap none;
    QTest::newRow("no settings") << pays << QString() << 0 << none << QStringLiteral("Pays: 0") << false;
    // No macros are given, so the sum takes its default, a 0 followed by a space; the space
    // belongs to the expected text.
    QTest::newRow("zero input sum") << sum << QString() << 1 << none << QStringLiteral("Sum: 0 ") << true;
    QTest::newRow("input sum") << sum << QString() << 1
                               << MacroMap{{QStringLiteral("pay.currentsumm"), QStringLiteral("5 RUB")}}
                               << QStringLiteral("Sum: 5 RUB") << false;
    // A sum is present but the number of pays is not, so this setting looks at the pays alone.
    QTest::newRow("no pays") << pays << QString() << 2
                             << MacroMap{{QStringLiteral("pay.currentsumm"), QStringLiteral("5 RUB")}}
                             << QStringLiteral("Pays: 0") << true;
    QTest::newRow("pays") << pays << QString() << 2
                          << MacroMap{{QStringLiteral("pay.count"), QStringLiteral("2")}}
                          << QStringLiteral("Pays: 2") << false;
    // A minimum that is absent and one that is present but empty count the same: both blank the
    // label.
    QTest::newRow("minimum absent") << minimum << QString() << 4 << none << QStringLiteral("From ") << true;
    QTest::newRow("minimum empty") << minimum << QString() << 4
                                   << MacroMap{{QStringLiteral("provider.minPaySumm"), QString()}}
                                   << QStringLiteral("From ") << true;
    QTest::newRow("minimum") << minimum << QString() << 4
                             << MacroMap{{QStringLiteral("provider.minPaySumm"), QStringLiteral("10")}}
                             << QStringLiteral("From 10") << false;
    // The sum is 5 and there is 1 pay, so only the missing minimum fails. That is enough, although
    // the template never mentions the minimum: the settings look at the macros and not at the
    // text.
    QTest::newRow("one setting of three fails")
        << sum << QString() << 7
        << MacroMap{{QStringLiteral("pay.currentsumm"), QStringLiteral("5")},
                    {QStringLiteral("pay.count"), QStringLiteral("1")}}
        << QStringLiteral("Sum: 5") << true;
    QTest::newRow("template from the caption")
        << QString() << pays << 2 << none << QStringLiteral("Pays: 0") << true;
}

void TestKioskWidgets::iniLabelBlanking()
{
    QFETCH(QString, iniText);
    QFETCH(QString, localizedText);
    QFETCH(int, hide);
    QFETCH(MacroMap, macros);
    QFETCH(QString, shown);
    QFETCH(bool, blanked);
    KioskFixture fixture;
    fixture.session.setIsFormViewerRun(true);
    fixture.session.setMacros(macros);
    IniLabel label(&fixture.session, QStringLiteral("lbInfo"));
    label.show();
    // Each bit is picked out of the sum and turned into a bool: 7 sets all three, 2 only the
    // second.
    label.setHideIfZeroInputSumm(hide & 1);
    label.setHideIfZeroPayboxCount(hide & 2);
    label.setHideIfNullMinSumm(hide & 4);
    // Only one of the two texts is set, so the row without an ini text proves that the caption
    // serves as the template.
    if (iniText.isEmpty())
        label.setLocalizedText(localizedText);
    else
        label.setIniText(iniText);
    label.refreshText();
    // The ordinary build ignores the three settings and shows the expanded text even in rows
    // marked as blanked.
    QCOMPARE(label.label()->text(), kPluginBuild && blanked ? QString() : shown);
    // Blanked, not hidden: the label keeps its place.
    QVERIFY(label.isVisible());
    QVERIFY(label.label()->isVisible());
}

void TestKioskWidgets::iniLabelShowsOnceThePackFills()
{
    KioskFixture fixture;
    fixture.session.setIsFormViewerRun(true);
    IniLabel label(&fixture.session, QStringLiteral("lbPays"));
    label.setHideIfZeroPayboxCount(true);
    label.setIniText(QStringLiteral("Pays: pay.count"));
    // No macros are set, so the number of pays is 0 by default and the plug-in's build starts with
    // a blank label.
    label.refreshText();
    QCOMPARE(label.label()->text(), kPluginBuild ? QString() : QStringLiteral("Pays: 0"));
    // The slot is called by its name through the meta-object, in the same thread and so at once.
    // The label has to follow by itself, since refreshText() is not called again.
    QMetaObject::invokeMethod(&fixture.session, "processPayPackChanged", Q_ARG(int, 2));
    QCOMPARE(label.label()->text(), QStringLiteral("Pays: 2"));
    // Back to 0 the label has to go blank again, so blanking is decided anew at each change and
    // not just once.
    QMetaObject::invokeMethod(&fixture.session, "processPayPackChanged", Q_ARG(int, 0));
    QCOMPARE(label.label()->text(), kPluginBuild ? QString() : QStringLiteral("Pays: 0"));
}

QTEST_MAIN(TestKioskWidgets)
#include "tst_kioskwidgets.moc"
