/*
 * Writes small popup forms into a temporary kiosk project and checks when a popup shows its form
 * and what a press on it does. A test sets rules on the popup, chooses a form by its number, then
 * changes the session's macros, screen or viewer flag and looks at the popup's view right
 * afterwards. Presses go straight to a label of the form, and the session's signals tell which
 * screen was asked for. The rules are also tested on their own, as a map that is written and read
 * back. A last test covers the barcode marker, which needs no project at all.
 */
#include "barcodehandlerwidget.h"
#include "kioskfixture.h"
#include "nativewidgetcontroller.h"
#include "popupwidget.h"
#include "testfiles.h"
#include "textlabel.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLabel>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QtTest>

PELMARK_USE_NAMESPACE

using TestFiles::writeFile;

namespace {

// A popup form of one label that fills it.
void writePopupForm(const KioskFixture& fixture, int number)
{
    // Number 2 gives popupWidgets/popupWidget_2.pmf, the path loadsItsForm expects the popup to
    // have opened.
    const QString path
        = fixture.project.projectDir() + QStringLiteral("/popupWidgets/popupWidget_%1.pmf").arg(number);
    QDir().mkpath(QFileInfo(path).path());
    // The label's name carries the form's number, so a test that switches forms can tell whose
    // label it finds.
    const QVariantMap label{
        {QStringLiteral("position"),
         QVariantMap{{QStringLiteral("x"), 0},
                     {QStringLiteral("y"), 0},
                     {QStringLiteral("x1"), 50},
                     {QStringLiteral("y1"), 50}}},
        {QStringLiteral("wgt"),
         QVariantMap{{QStringLiteral("className"), QStringLiteral("TextLabel")},
                     {QStringLiteral("objectName"), QStringLiteral("lblPopup%1").arg(number)}}}};
    writeFile(
        path,
        QJsonDocument::fromVariant(QVariantMap{{QStringLiteral("widgets"), QVariantList{label}}}).toJson());
}

// Counts how often a widget is shown and hidden.
class VisibilityCounter : public QObject
{
public:
    // Counting starts here, so a widget shown earlier begins at zero. Qt drops the filter by
    // itself when the counter is destroyed.
    explicit VisibilityCounter(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Qt sends Show to a child only once its ancestors are visible too, so a test must show
        // the popup before it relies on these counts.
        if (event->type() == QEvent::Show)
            ++shows;
        else if (event->type() == QEvent::Hide)
            ++hides;
        // False lets the event go on to the widget; true would swallow it and change the behaviour
        // under test.
        return false;
    }
    int shows = 0;
    int hides = 0;
};

// Delivers a left press straight to the widget. sendEvent returns after the handlers have run, so
// the caller can check direct effects on the next line. No release follows, so whatever is tested
// has to react to the press itself.
void press(QWidget* widget)
{
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// Asks whether the view would be visible if the popup were, so tests can use it without putting
// the popup on the screen. A popup without a view counts as not shown.
bool viewShown(PopupWidget& popup)
{
    return popup.view() && popup.view()->isVisibleTo(&popup);
}

}  // namespace

// QTest runs the private slots in the order declared here and calls one with a _data partner once
// for each of its rows. The tests share no state: each builds its own session or settings.
class TestPopup : public QObject
{
    Q_OBJECT

private slots:
    void settingsMapForm();
    void settingsFromMap_data();
    void settingsFromMap();
    void loadsItsForm();
    void rules_data();
    void rules();
    void hideOnScreens();
    void outsideViewerStaysShown();
    void noRulesStaysShown();
    void pressActions_data();
    void pressActions();
    void pressAnimation();
    void reloadReplacesForm();
    void barcodeMarker();
};

void TestPopup::settingsMapForm()
{
    // A condition that is not set is -1, not 0, because 0 is a rule of its own: it asks for the
    // macro to be absent.
    const PopupShowSettings defaults;
    const QVariantMap map = defaults.toVariantMap();
    QCOMPARE(map.value(QStringLiteral("ifOdd")).toInt(), -1);
    QCOMPARE(map.value(QStringLiteral("ifInputSumm")).toInt(), -1);
    QCOMPARE(map.value(QStringLiteral("ifPayboxPays")).toInt(), -1);
    QCOMPARE(map.value(QStringLiteral("hideOn")).toList(), QVariantList());
    // Unset conditions are written too, so the default map has exactly these four keys, and
    // reading it back still gives empty settings.
    QCOMPARE(map.size(), 4);
    QVERIFY(PopupShowSettings(map).isEmpty());
    QVERIFY(defaults.isEmpty());

    PopupShowSettings settings;
    settings.setIfOdd(1);
    settings.setHideOn({QStringLiteral("payPackView")});
    // The two conditions left at -1 must survive the way through the map as well, or the copies
    // would not compare equal.
    const PopupShowSettings copy(settings.toVariantMap());
    QCOMPARE(copy, settings);
    QCOMPARE(copy.hideOn(), QStringList{QStringLiteral("payPackView")});
}

void TestPopup::settingsFromMap_data()
{
    QTest::addColumn<QByteArray>("json");
    // The values expected for ifOdd, ifInputSumm and ifPayboxPays, in that order, with -1 for a
    // condition that is not used.
    QTest::addColumn<QList<int>>("conditions");
    QTest::addColumn<QStringList>("hideOn");
    QTest::addColumn<bool>("logged");
    QTest::newRow("only hideOn") << QByteArray(R"({"hideOn": ["payPackView"]})") << QList<int>{-1, -1, -1}
                                 << QStringList{QStringLiteral("payPackView")} << false;
    QTest::newRow("all") << QByteArray(R"({"ifOdd": 1, "ifInputSumm": 0, "ifPayboxPays": 2, "hideOn": []})")
                         << QList<int>{1, 0, 2} << QStringList() << false;
    // Text that converts to a number counts as that number: "1" gives 1. The next two rows hold
    // values that do not convert, which leave the condition at -1 and log a warning.
    QTest::newRow("numeric text") << QByteArray(R"({"ifOdd": "1"})") << QList<int>{1, -1, -1} << QStringList()
                                  << false;
    QTest::newRow("not a number") << QByteArray(R"({"ifOdd": "yes"})") << QList<int>{-1, -1, -1}
                                  << QStringList() << true;
    QTest::newRow("an object") << QByteArray(R"({"ifInputSumm": {}})") << QList<int>{-1, -1, -1}
                               << QStringList() << true;
    QTest::newRow("unknown keys") << QByteArray(R"({"ifEven": 1})") << QList<int>{-1, -1, -1} << QStringList()
                                  << false;
}

void TestPopup::settingsFromMap()
{
    QFETCH(QByteArray, json);
    QFETCH(QList<int>, conditions);
    QFETCH(QStringList, hideOn);
    QFETCH(bool, logged);
    // The expected warning has to be announced before the settings are built. QTest fails the row
    // if it never comes.
    if (logged)
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("is not a number; it is not used")));
    const PopupShowSettings settings(QJsonDocument::fromJson(json).toVariant().toMap());
    // The extra parentheses keep the preprocessor from splitting the braced list at its commas
    // into several macro arguments.
    QCOMPARE((QList<int>{settings.ifOdd(), settings.ifInputSumm(), settings.ifPayboxPays()}), conditions);
    QCOMPARE(settings.hideOn(), hideOn);
}

void TestPopup::loadsItsForm()
{
    KioskFixture fixture;
    writePopupForm(fixture, 2);
    PopupWidget popup(&fixture.session);
    QCOMPARE(popup.objectName(), QStringLiteral("PopupWidget"));
    QCOMPARE(popup.wgtIndex(), 0);
    // Until a number is set there is no view, so callers must check for null. Setting it loads the
    // form before the call returns.
    QVERIFY(!popup.view());
    popup.setWgtIndex(2);
    QVERIFY(popup.view());
    QCOMPARE(popup.view()->fileName(),
             fixture.project.projectDir() + QStringLiteral("/popupWidgets/popupWidget_2.pmf"));
    QVERIFY(popup.view()->getWidgetByName(QStringLiteral("lblPopup2")));
    // In the editor, without rules, the form shows.
    QVERIFY(viewShown(popup));
}

// A condition of 1 holds when its macro is present, 0 when it is absent, and -1 takes no part. One
// condition that holds is enough to show the form.
void TestPopup::rules_data()
{
    QTest::addColumn<QList<int>>("conditions");  // odd, input sum, paybox pays
    QTest::addColumn<QStringList>("macros");
    QTest::addColumn<bool>("visible");
    const QString odd = QStringLiteral("pay.currentodd");
    const QString summ = QStringLiteral("pay.currentsumm");
    const QString count = QStringLiteral("pay.count");
    QTest::newRow("odd present") << QList<int>{1, -1, -1} << QStringList{odd} << true;
    QTest::newRow("odd absent") << QList<int>{1, -1, -1} << QStringList() << false;
    QTest::newRow("odd zero, absent") << QList<int>{0, -1, -1} << QStringList() << true;
    QTest::newRow("odd zero, present") << QList<int>{0, -1, -1} << QStringList{odd} << false;
    QTest::newRow("summ or pays") << QList<int>{-1, 1, 0} << QStringList() << true;
    // The sum is absent, so 1 fails, and the count is present, so 0 fails; with nothing left that
    // holds, the form hides. In the row above the count is absent too, so its 0 holds and the form
    // shows.
    QTest::newRow("summ and pays fail") << QList<int>{-1, 1, 0} << QStringList{count} << false;
    QTest::newRow("odd fails, summ holds") << QList<int>{1, 1, -1} << QStringList{summ} << true;
    QTest::newRow("two never holds") << QList<int>{2, -1, -1} << QStringList{odd} << false;
    QTest::newRow("two never holds, absent") << QList<int>{2, -1, -1} << QStringList() << false;
}

void TestPopup::rules()
{
    QFETCH(QList<int>, conditions);
    QFETCH(QStringList, macros);
    QFETCH(bool, visible);
    KioskFixture fixture;
    writePopupForm(fixture, 1);
    // The rules take effect only while a viewer runs; without this flag the rows that expect a
    // hidden form would fail.
    fixture.session.setIsFormViewerRun(true);
    PopupWidget popup(&fixture.session);
    PopupShowSettings settings;
    settings.setIfOdd(conditions.at(0));
    settings.setIfInputSumm(conditions.at(1));
    settings.setIfPayboxPays(conditions.at(2));
    popup.setShowSettings(settings);
    popup.setWgtIndex(1);
    QMap<QString, QString> values;
    // The value is the same for each macro, as the rows differ only in which macros are present.
    for (const QString& key : macros)
        values.insert(key, QStringLiteral("5"));
    fixture.session.setMacros(values);
    // Emitted after the new map is in place, so that the popup judges its rules by these macros.
    emit fixture.session.macrosChanged();
    QCOMPARE(viewShown(popup), visible);
}

void TestPopup::hideOnScreens()
{
    KioskFixture fixture;
    writePopupForm(fixture, 1);
    fixture.session.setIsFormViewerRun(true);
    PopupWidget popup(&fixture.session);
    PopupShowSettings settings;
    settings.setHideOn({QStringLiteral("payPackView")});
    popup.setShowSettings(settings);
    popup.setWgtIndex(1);
    // A list of screens without conditions hides the form on those screens only; here no screen of
    // the list is set yet.
    QVERIFY(viewShown(popup));
    fixture.session.setViewId(QStringLiteral("payPackView"));
    QVERIFY(!viewShown(popup));
    // Screen names are compared with their case: "PayPackView" is not on the list, so the form
    // comes back.
    fixture.session.setViewId(QStringLiteral("PayPackView"));
    QVERIFY(viewShown(popup));
    // Hidden there whatever the conditions say.
    settings.setIfOdd(0);
    // No macro is set in this test, so ifOdd 0 holds and would show the form by itself. The screen
    // list has to win over it.
    popup.setShowSettings(settings);
    fixture.session.setViewId(QStringLiteral("payPackView"));
    QVERIFY(!viewShown(popup));
}

void TestPopup::outsideViewerStaysShown()
{
    KioskFixture fixture;
    writePopupForm(fixture, 1);
    PopupWidget popup(&fixture.session);
    PopupShowSettings settings;
    // The macro is absent, so this rule fails from the start and would hide the form if a viewer
    // were running.
    settings.setIfOdd(1);
    popup.setShowSettings(settings);
    popup.setWgtIndex(1);
    popup.show();
    QVERIFY(viewShown(popup));
    // Created after show(), so the first showing is not counted and both counts must stay at zero.
    VisibilityCounter counter(popup.view());
    // Rules that do not hold do not hide the form in the editor, and no signal makes it flicker.
    for (int i = 0; i < 5; ++i) {
        emit fixture.session.macrosChanged();
        fixture.session.setViewId(QStringLiteral("providersView"));
    }
    QVERIFY(viewShown(popup));
    QCOMPARE(counter.hides, 0);
    QCOMPARE(counter.shows, 0);

    // Once a viewer runs, the rules apply.
    fixture.session.setIsFormViewerRun(true);
    emit fixture.session.macrosChanged();
    QVERIFY(!viewShown(popup));
    fixture.session.setMacros({{QStringLiteral("pay.currentodd"), QStringLiteral("10")}});
    emit fixture.session.macrosChanged();
    QVERIFY(viewShown(popup));
}

void TestPopup::noRulesStaysShown()
{
    KioskFixture fixture;
    writePopupForm(fixture, 1);
    fixture.session.setIsFormViewerRun(true);
    PopupWidget popup(&fixture.session);
    popup.setWgtIndex(1);
    popup.show();
    VisibilityCounter counter(popup.view());
    for (int i = 0; i < 5; ++i)
        emit fixture.session.macrosChanged();
    QVERIFY(viewShown(popup));
    // Neither count can be negative, so a sum of zero rules out even a hide followed at once by a
    // show.
    QCOMPARE(counter.hides + counter.shows, 0);
}

void TestPopup::pressActions_data()
{
    QTest::addColumn<QString>("formProfileRef");
    QTest::addColumn<QString>("screenRef");
    // This column and the next give how often each screen must be asked for by one press.
    QTest::addColumn<int>("providerScreens");
    QTest::addColumn<int>("payPackScreens");
    // Both references are set, yet only the provider screen is asked for; the screen reference
    // counts only when there is no form profile.
    QTest::newRow("form profile wins")
        << QStringLiteral("{profile-1}") << QStringLiteral("payPackView") << 1 << 0;
    QTest::newRow("pay pack") << QString() << QStringLiteral("payPackView") << 0 << 1;
    QTest::newRow("case differs") << QString() << QStringLiteral("PayPackView") << 0 << 0;
    QTest::newRow("nothing") << QString() << QString() << 0 << 0;
}

void TestPopup::pressActions()
{
    QFETCH(QString, formProfileRef);
    QFETCH(QString, screenRef);
    QFETCH(int, providerScreens);
    QFETCH(int, payPackScreens);
    KioskFixture fixture;
    writePopupForm(fixture, 1);
    PopupWidget popup(&fixture.session);
    popup.setFormProfileRef(formProfileRef);
    popup.setScreenRef(screenRef);
    popup.setWgtIndex(1);
    QSignalSpy provider(&fixture.session, &SessionManager::needProviderSelectScreen);
    QSignalSpy payPack(&fixture.session, &SessionManager::needPayPackScreen);
    // A press on any widget of the form acts at once while animations are off.
    press(popup.view()->getWidgetByName(QStringLiteral("lblPopup1")));
    QCOMPARE(provider.count(), providerScreens);
    // The signal's first argument must be the popup's profile reference. It is read only in rows
    // that expect a signal, as first() must not be called on an empty list.
    if (providerScreens)
        QCOMPARE(provider.first().first().toString(), formProfileRef);
    QCOMPARE(payPack.count(), payPackScreens);
}

void TestPopup::pressAnimation()
{
    KioskFixture fixture;
    writePopupForm(fixture, 1);
    fixture.session.setIsFormViewerRun(true);
    fixture.session.setAnimationEnabled(true);
    QWidget window;
    // The window owns the popup. Being declared after the fixture, it is destroyed first, while
    // the session still exists.
    auto* popup = new PopupWidget(&fixture.session, &window);
    popup->setScreenRef(QStringLiteral("payPackView"));
    popup->setWgtIndex(1);
    popup->setGeometry(0, 0, 400, 300);
    window.resize(800, 600);
    window.show();
    QSignalSpy payPack(&fixture.session, &SessionManager::needPayPackScreen);
    QWidget* label = popup->view()->getWidgetByName(QStringLiteral("lblPopup1"));
    press(label);
    // With animations on, the press only starts the animation; the screen is asked for later.
    QCOMPARE(payPack.count(), 0);
    QPropertyAnimation* animation = popup->clickAnimation();
    QVERIFY(animation);
    QCOMPARE(animation->parent(), popup);
    QCOMPARE(animation->duration(), 200);
    QCOMPARE(animation->easingCurve().type(), QEasingCurve::InBack);
    // The start is the popup's rectangle drawn in by 5 % on each side: 400 x 300 loses 20 left and
    // right and 15 above and below, which leaves 360 x 270.
    QCOMPARE(animation->startValue().toRect(), QRect(20, 15, 360, 270));
    QCOMPARE(animation->endValue().toRect(), QRect(0, 0, 400, 300));
    // Runs the event loop until the signal arrives, which lets the 200 ms animation play.
    QTRY_COMPARE(payPack.count(), 1);
    QCOMPARE(popup->geometry(), QRect(0, 0, 400, 300));

    // A popup moved since starts its next animation from where it is now.
    popup->setGeometry(100, 50, 200, 100);
    press(label);
    // The same animation object is used again, so its values must be set anew at each press. Here
    // 200 x 100 at (100, 50) is drawn in by 10 and 5, giving (110, 55, 180, 90).
    QCOMPARE(popup->clickAnimation(), animation);
    QCOMPARE(animation->startValue().toRect(), QRect(110, 55, 180, 90));
    QTRY_COMPARE(payPack.count(), 2);
}

void TestPopup::reloadReplacesForm()
{
    KioskFixture fixture;
    writePopupForm(fixture, 1);
    writePopupForm(fixture, 2);
    PopupWidget popup(&fixture.session);
    popup.setWgtIndex(1);
    // A QPointer turns null when its object is deleted. No event loop runs before the checks, so
    // the old form must be gone by the time setWgtIndex returns.
    QPointer<QWidget> first = popup.view()->getWidgetByName(QStringLiteral("lblPopup1"));
    QPointer<NativeWidgetController> firstView = popup.view();
    popup.setWgtIndex(2);
    QVERIFY(!first);
    QVERIFY(!firstView);
    QVERIFY(popup.view()->getWidgetByName(QStringLiteral("lblPopup2")));
    // No file was written for number 3. The popup still has a view afterwards, only with nothing
    // placed on it.
    popup.setWgtIndex(3);
    QVERIFY(popup.view()->placements().isEmpty());
}

void TestPopup::barcodeMarker()
{
    SessionManager session;
    BarcodeHandlerWidget marker(&session);
    QCOMPARE(marker.objectName(), QStringLiteral("BarcodeHandlerWidget"));
    QCOMPARE(marker.size(), QSize(259, 186));
    QCOMPARE(marker.iconLabel()->objectName(), QStringLiteral("label"));
    // A null pixmap here would mean that the marker's picture could not be loaded.
    QVERIFY(!marker.iconLabel()->pixmap(Qt::ReturnByValue).isNull());
    QVERIFY(marker.iconLabel()->hasScaledContents());
    QCOMPARE(marker.captionLabel()->text(), QStringLiteral("Barcode handler. Invisible component"));
    QVERIFY(marker.captionLabel()->wordWrap());
    // A barcode that comes in must leave the marker's caption as it was.
    marker.processBarcode(QStringLiteral("4600000000000"));
    QCOMPARE(marker.captionLabel()->text(), QStringLiteral("Barcode handler. Invisible component"));
}

// Returns what qExec gives: the number of failed tests, so 0 means that they passed.
int runPopupTests(int argc, char** argv)
{
    TestPopup test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_popup.moc"
