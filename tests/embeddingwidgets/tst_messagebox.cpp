/*
 * Binds a message box controller to a small form of two labels and three buttons, then checks what
 * it shows, how it counts down and which signals end a message. A test calls showMessage with a
 * text, seconds and a mode, moves time on or clicks a button, and compares the logged signals with
 * the expected list. Tests that depend on time create a Clock::DrivenScope before the rest and
 * step it with Clock::advance, so they hit exact milliseconds without waiting. Rig ties the
 * fixture, form, controller and log together, and their order of declaration matters.
 */
#include "clock.h"
#include "kioskfixture.h"
#include "messagewidgetcontroller.h"
#include "pushbutton.h"
#include "textlabel.h"
#include "widgetscontroller.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

PELMARK_USE_NAMESPACE

namespace {

// A kiosk widget named as the form's factory names it: the constructor names its parts,
// the factory the widget itself.
template <typename W>
W* named(SessionManager* session, const QString& name)
{
    auto* widget = new W(session, name);
    widget->setObjectName(name);
    return widget;
}

// A message box form: its message and countdown labels and the three buttons, each where
// a standard message box puts it.
struct MessageBoxForm
{
    // With withButtons false the three button pointers stay null, so a test on such a form must
    // not click or read them.
    explicit MessageBoxForm(SessionManager* session, bool withButtons = true)
        : controller(session, 50, 50, false, 640, 480)
    {
        message = named<TextLabel>(session, QStringLiteral("lblMessageBoxMessage"));
        timer = named<TextLabel>(session, QStringLiteral("lblMessageBoxTimer"));
        // The four numbers are corners on the 50 by 50 grid, not sizes. The message takes rows 0
        // to 20, the countdown 20 to 30 and the buttons 40 to 50, so nothing overlaps.
        controller.addWidget(0, 0, 50, 20, 1, message, true);
        controller.addWidget(0, 20, 50, 30, 1, timer, true);
        if (withButtons) {
            ok = named<PushButton>(session, QStringLiteral("btnMessagesBoxOk"));
            yes = named<PushButton>(session, QStringLiteral("btnMessagesBoxYes"));
            no = named<PushButton>(session, QStringLiteral("btnMessagesBoxNo"));
            controller.addWidget(0, 40, 10, 50, 1, ok, true);
            controller.addWidget(20, 40, 30, 50, 1, yes, true);
            controller.addWidget(40, 40, 50, 50, 1, no, true);
        }
    }

    WidgetsController controller;
    TextLabel* message = nullptr;
    TextLabel* timer = nullptr;
    PushButton* ok = nullptr;
    PushButton* yes = nullptr;
    PushButton* no = nullptr;
};

// The order of the controller's signals, as text.
struct SignalLog
{
    // The lambdas write through this, so a log has to stay at one address once it is built. A copy
    // would leave the connections filling the first object.
    explicit SignalLog(MessageWidgetController* box)
    {
        QObject::connect(box, &MessageWidgetController::reject,
                         [this] { entries << QStringLiteral("reject"); });
        QObject::connect(box, &MessageWidgetController::accept,
                         [this] { entries << QStringLiteral("accept"); });
        QObject::connect(box, &MessageWidgetController::needClose,
                         [this] { entries << QStringLiteral("needClose"); });
        // The code becomes part of the text, so comparing one list checks both the order of the
        // signals and the code finish carried.
        QObject::connect(box, &MessageWidgetController::finish,
                         [this](int code) { entries << QStringLiteral("finish(%1)").arg(code); });
        // Ticks are counted apart from the entries. A 20 second countdown would otherwise put 20
        // lines in front of the two that matter.
        QObject::connect(box, &MessageWidgetController::tick, [this] { ++ticks; });
    }
    QStringList entries;
    int ticks = 0;
};

// A message box controller bound to a full message box form, with its signals logged.
struct Rig
{
    // The body runs after the members are built, so the log is already connected when the form is
    // bound.
    Rig() { box.setWidgetsController(&form.controller); }

    // Members are built from top to bottom: the form needs the session and the log needs the box.
    // They go in reverse, so the session outlives the form and the controller.
    KioskFixture fixture;
    MessageBoxForm form{&fixture.session};
    MessageWidgetController box;
    SignalLog log{&box};
};

// Clicks the inner QPushButton directly. The signal is delivered before click returns, so the log
// can be read on the next line, and a hidden button can be clicked as well.
void click(PushButton* button)
{
    button->pushButton()->click();
}

}  // namespace

// Qt Test runs the private slots in order and calls a slot once per row of its _data partner. Each
// test builds its own widgets, so no test depends on what another left behind.
class TestMessageBox : public QObject
{
    Q_OBJECT

private slots:
    void bindingHidesAndCaptions();
    void modes_data();
    void modes();
    void countdownEnds();
    void yesStopsCountdown();
    void okInModes_data();
    void okInModes();
    void zeroSecondsWaitsForButton();
    void oneAndNegativeSeconds_data();
    void oneAndNegativeSeconds();
    void finishOnly();
    void newMessageStopsCountdown();
    void missingWidgets();
    void ownButtonTexts();
};

void TestMessageBox::bindingHidesAndCaptions()
{
    Rig rig;
    auto& form = rig.form;
    auto& box = rig.box;
    // isHidden looks at the widget's own hidden state. isVisible would also need the parents on
    // screen, which these tests do not arrange.
    QVERIFY(form.message->isHidden());
    QVERIFY(form.timer->isHidden());
    QVERIFY(form.ok->isHidden());
    QCOMPARE(box.messageLabel(), form.message);

    box.showMessage(QStringLiteral("Insert the notes"), 0, 1);
    QVERIFY(!form.message->isHidden());
    QCOMPARE(form.message->localizedText(), QStringLiteral("Insert the notes"));
    QCOMPARE(form.ok->localizedText(), QStringLiteral("Continue"));
    // An empty text leaves the label as it is.
    box.showMessage(QString(), 0, 1);
    QCOMPARE(form.message->localizedText(), QStringLiteral("Insert the notes"));

    // Binding to null does not clear the earlier binding: the label found in the form is still
    // returned.
    box.setWidgetsController(nullptr);
    QCOMPARE(box.messageLabel(), form.message);
}

void TestMessageBox::modes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<bool>("no");
    // Modes 1 and 2 look the same here. They differ in the code that the ok button sends with
    // finish, which okInModes checks.
    QTest::newRow("1") << 1 << true << false << false;
    QTest::newRow("2") << 2 << true << false << false;
    QTest::newRow("100") << 100 << false << true << false;
    QTest::newRow("110") << 110 << false << true << true;
    QTest::newRow("111") << 111 << true << true << true;
    // An unknown mode is not replaced by a default one: it hides the three buttons, and mode()
    // still returns 5.
    QTest::newRow("other") << 5 << false << false << false;
}

void TestMessageBox::modes()
{
    QFETCH(int, mode);
    QFETCH(bool, ok);
    QFETCH(bool, yes);
    QFETCH(bool, no);
    Rig rig;
    auto& form = rig.form;
    auto& box = rig.box;
    box.showMessage(QStringLiteral("?"), 0, mode);
    QCOMPARE(!form.ok->isHidden(), ok);
    QCOMPARE(!form.yes->isHidden(), yes);
    QCOMPARE(!form.no->isHidden(), no);
    // The captions are checked in each row, even for buttons the mode hides. Mode 1 shows just ok,
    // yet yes and no must still carry their texts.
    QCOMPARE(form.yes->localizedText(), QStringLiteral("Yes"));
    QCOMPARE(form.no->localizedText(), QStringLiteral("No"));
    QCOMPARE(form.ok->localizedText(), QStringLiteral("Continue"));
    QCOMPARE(box.mode(), mode);
}

void TestMessageBox::countdownEnds()
{
    Clock::DrivenScope driven;
    Rig rig;
    auto& form = rig.form;
    auto& box = rig.box;
    auto& log = rig.log;
    box.showMessage(QStringLiteral("Pay?"), 20, 110);
    // The countdown label stays hidden until the first tick, a full second after the message.
    QVERIFY(form.timer->isHidden());
    Clock::advance(999);
    QCOMPARE(log.ticks, 0);
    Clock::advance(1);
    QCOMPARE(log.ticks, 1);
    // The text gives the seconds left after the tick: 20 - 1 = 19.
    QCOMPARE(form.timer->localizedText(), QStringLiteral("window be closed after 19 sec"));
    QVERIFY(!form.timer->isHidden());
    // Nineteen more seconds bring the ticks to 20. The last tick still writes its text, with 0
    // seconds left, although it also ends the message.
    Clock::advance(19 * 1000);
    QCOMPARE(log.ticks, 20);
    QCOMPARE(form.timer->localizedText(), QStringLiteral("window be closed after 0 sec"));
    QCOMPARE(log.entries, (QStringList{QStringLiteral("needClose"), QStringLiteral("finish(0)")}));
    QVERIFY(!box.isCounting());
    // Further time must add no tick, which shows that the countdown has really stopped and not
    // just reported its end.
    Clock::advance(5000);
    QCOMPARE(log.ticks, 20);
}

void TestMessageBox::yesStopsCountdown()
{
    Clock::DrivenScope driven;
    Rig rig;
    auto& form = rig.form;
    auto& box = rig.box;
    auto& log = rig.log;
    box.showMessage(QStringLiteral("Pay?"), 20, 110);
    Clock::advance(5000);
    QCOMPARE(log.ticks, 5);
    click(form.yes);
    QCOMPARE(log.entries, (QStringList{QStringLiteral("accept"), QStringLiteral("finish(1)")}));
    // Fifteen seconds were left at the click, so 30 more would add ticks and a second finish if
    // the click had not stopped the countdown.
    Clock::advance(30000);
    QCOMPARE(log.ticks, 5);

    // The same controller is used for a second message, so the log is emptied to compare just what
    // the no button adds.
    log.entries.clear();
    box.showMessage(QStringLiteral("Pay?"), 20, 110);
    click(form.no);
    QCOMPARE(log.entries, (QStringList{QStringLiteral("reject"), QStringLiteral("finish(2)")}));
}

void TestMessageBox::okInModes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("finish");
    // The ok button sends 3 in mode 2 but 0 in modes 1 and 111. That 0 is also the code of a
    // countdown that ran out, so finish alone does not tell the two apart.
    QTest::newRow("mode 2") << 2 << QStringLiteral("finish(3)");
    QTest::newRow("mode 1") << 1 << QStringLiteral("finish(0)");
    QTest::newRow("mode 111") << 111 << QStringLiteral("finish(0)");
}

void TestMessageBox::okInModes()
{
    QFETCH(int, mode);
    QFETCH(QString, finish);
    Rig rig;
    auto& form = rig.form;
    auto& box = rig.box;
    auto& log = rig.log;
    box.showMessage(QStringLiteral("Done"), 0, mode);
    click(form.ok);
    // The ok button asks to close through needClose and does not send accept, which belongs to
    // yes.
    QCOMPARE(log.entries, (QStringList{QStringLiteral("needClose"), finish}));
}

void TestMessageBox::zeroSecondsWaitsForButton()
{
    Clock::DrivenScope driven;
    Rig rig;
    auto& form = rig.form;
    auto& box = rig.box;
    auto& log = rig.log;
    // Binding has already hidden this label, so it is shown again to prove that showMessage itself
    // hides it when there are no seconds to count.
    form.timer->show();
    box.showMessage(QStringLiteral("Wait"), 0, 1);
    QVERIFY(form.timer->isHidden());
    QVERIFY(!box.isCounting());
    Clock::advance(60000);
    QCOMPARE(log.ticks, 0);
    QVERIFY(log.entries.isEmpty());
}

void TestMessageBox::oneAndNegativeSeconds_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("lastText");
    QTest::newRow("one") << 1 << QStringLiteral("window be closed after 0 sec");
    // A negative count is not taken as zero, which would wait for a button. The first tick lowers
    // -3 to -4, and as that is not above zero the message ends there.
    QTest::newRow("negative") << -3 << QStringLiteral("window be closed after -4 sec");
}

void TestMessageBox::oneAndNegativeSeconds()
{
    QFETCH(int, seconds);
    QFETCH(QString, lastText);
    Clock::DrivenScope driven;
    Rig rig;
    auto& form = rig.form;
    auto& box = rig.box;
    auto& log = rig.log;
    box.showMessage(QStringLiteral("Bye"), qint16(seconds), 1);
    Clock::advance(1000);
    QCOMPARE(log.ticks, 1);
    QCOMPARE(form.timer->localizedText(), lastText);
    QCOMPARE(log.entries, (QStringList{QStringLiteral("needClose"), QStringLiteral("finish(0)")}));
    Clock::advance(5000);
    QCOMPARE(log.ticks, 1);
}

void TestMessageBox::finishOnly()
{
    Clock::DrivenScope driven;
    Rig rig;
    auto& form = rig.form;
    auto& box = rig.box;
    auto& log = rig.log;
    box.showMessageFinishOnly(QStringLiteral("Pay?"), 20, 110);
    click(form.no);
    QCOMPARE(log.entries, (QStringList{QStringLiteral("finish(2)")}));
    log.entries.clear();
    // The finish-only choice outlives its message: this plain showMessage still sends finish
    // without needClose.
    box.showMessage(QStringLiteral("Again"), 1, 1);
    Clock::advance(1000);
    QCOMPARE(log.entries, (QStringList{QStringLiteral("finish(0)")}));
    log.entries.clear();
    box.showMessage(QStringLiteral("Again"), 0, 111);
    // The buttons keep answering after a message has finished. Two clicks on one message give two
    // finish signals, 1 for yes and then 0 for ok.
    click(form.yes);
    click(form.ok);
    QCOMPARE(log.entries, (QStringList{QStringLiteral("finish(1)"), QStringLiteral("finish(0)")}));
}

void TestMessageBox::newMessageStopsCountdown()
{
    Clock::DrivenScope driven;
    Rig rig;
    auto& form = rig.form;
    auto& box = rig.box;
    auto& log = rig.log;
    box.showMessage(QStringLiteral("First"), 5, 1);
    Clock::advance(2000);
    QCOMPARE(log.ticks, 2);
    // A message without a countdown: the first one's countdown ends with it.
    box.showMessage(QStringLiteral("Second"), 0, 1);
    QVERIFY(!box.isCounting());
    // The first message had 3 seconds left, so 10 would show its countdown if it still ran. It was
    // dropped without needClose or finish.
    Clock::advance(10000);
    QCOMPARE(log.ticks, 2);
    QVERIFY(log.entries.isEmpty());

    // A new countdown starts from its own seconds, a whole second after the message.
    box.showMessage(QStringLiteral("Third"), 3, 1);
    // Half a second of the third message has passed when the fourth replaces it. If the old
    // interval went on, a tick would come 500 ms later, inside the 999 ms that must stay quiet.
    Clock::advance(500);
    box.showMessage(QStringLiteral("Fourth"), 2, 1);
    Clock::advance(999);
    QCOMPARE(log.ticks, 2);
    Clock::advance(1);
    QCOMPARE(log.ticks, 3);
    // The count starts from the fourth message's own 2 seconds, so the first tick leaves 1.
    QCOMPARE(form.timer->localizedText(), QStringLiteral("window be closed after 1 sec"));
}

void TestMessageBox::missingWidgets()
{
    Clock::DrivenScope driven;
    KioskFixture fixture;
    MessageBoxForm form(&fixture.session, false);
    // A widget of another class under a standard name is not bound.
    auto* label = named<TextLabel>(&fixture.session, QStringLiteral("btnMessagesBoxOk"));
    form.controller.addWidget(0, 40, 10, 50, 1, label, false);
    MessageWidgetController box;
    box.setWidgetsController(&form.controller);
    SignalLog log(&box);
    // Mode 111 asks for three buttons and none is bound, so the countdown has to end the message
    // by itself.
    box.showMessage(QStringLiteral("Only the countdown ends this"), 2, 111);
    // The button text setters must accept a controller that has no buttons.
    box.setOkButtonText(QStringLiteral("x"));
    box.setYesButtonText(QStringLiteral("x"));
    box.setNoButtonText(QStringLiteral("x"));
    Clock::advance(2000);
    QCOMPARE(log.entries, (QStringList{QStringLiteral("needClose"), QStringLiteral("finish(0)")}));
    // The label under the ok button's name kept its own text, so it was not taken for the button.
    QVERIFY(label->localizedText() != QStringLiteral("Continue"));

    MessageWidgetController unbound;
    unbound.showMessage(QStringLiteral("nothing bound"), 0, 1);
    QVERIFY(!unbound.messageLabel());
}

void TestMessageBox::ownButtonTexts()
{
    Rig rig;
    auto& form = rig.form;
    auto& box = rig.box;
    box.showMessage(QStringLiteral("Register?"), 20, 111);
    // Three different texts are used so that a setter reaching the wrong button would be noticed.
    box.setYesButtonText(QStringLiteral("Register"));
    box.setNoButtonText(QStringLiteral("Later"));
    box.setOkButtonText(QStringLiteral("Skip"));
    QCOMPARE(form.yes->localizedText(), QStringLiteral("Register"));
    QCOMPARE(form.no->localizedText(), QStringLiteral("Later"));
    QCOMPARE(form.ok->localizedText(), QStringLiteral("Skip"));
}

// Returns the number of failed tests, so 0 means that they passed.
int runMessageBoxTests(int argc, char** argv)
{
    TestMessageBox test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_messagebox.moc"
