// The pieces that every screen controller of the payment service plug-in shares for its
// requests: the pending request that takes only its own answer, and the message screen
// whose ended or replaced messages are retired, on a shown viewer with the driven clock.

#include "clock.h"
#include "messagescreen.h"
#include "messagewidgetcontroller.h"
#include "pendingrequest.h"
#include "screenstestsupport.h"
#include "zelmirafixture.h"

#include <QSignalSpy>
#include <QtTest>

using namespace ScreensTest;

namespace {

const QString kOk = QStringLiteral("btnMessagesBoxOk");
const QString kYes = QStringLiteral("btnMessagesBoxYes");
const QString kNo = QStringLiteral("btnMessagesBoxNo");
const QString kText = QStringLiteral("lblMessageBoxMessage");
const QString kTimer = QStringLiteral("lblMessageBoxTimer");

}  // namespace

// The first group of tests sends through a PendingRequest and offers it answers with right and
// wrong uids. The second loads messages on a MessageScreen and ends them by button, by clock or by
// replacement. A message ends in two steps: the screen lets go of it at once, and the object is
// deleted later, when the deferred deletes run. Hence the QPointers, which turn null at that
// second step.
class TestMessageScreen : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void requestMap();
    void requestWithoutViewer();
    void takesOnlyItsAnswer_data();
    void takesOnlyItsAnswer();
    void resetForgetsTheRequest();

    void builtInForm();
    void projectFormWins();
    void errorScreenCountsDown();
    void replacedCountdownNeverFires();
    void okReachesOnlyTheMessageOnScreen();
    void endedMessageIsRetired_data();
    void endedMessageIsRetired();
    void releaseLeavesNoMessage();
    void withoutViewer();

private:
    // Holds the viewer, the record of what was sent through it, the project directory and the
    // messages' owner. It is made anew for each test and data row.
    std::unique_ptr<ShownViewer> f;
};

void TestMessageScreen::init()
{
    f = std::make_unique<ShownViewer>();
    QVERIFY(f->exposed);
}

void TestMessageScreen::cleanup()
{
    f.reset();
}

// Follows one request from idle to sent, then checks the map that reached the viewer.
void TestMessageScreen::requestMap()
{
    PendingRequest pending;
    QVERIFY(!pending.isPending());
    QCOMPARE(pending.uid(), qint64(-1));

    const ServiceRequest sent = pending.send(f->viewer.get(), QStringLiteral("listtid"), 8,
                                             {{QStringLiteral("phone"), QStringLiteral("9001234567")}});
    QVERIFY(pending.isPending());
    QCOMPARE(pending.function(), QStringLiteral("listtid"));
    QCOMPARE(pending.uid(), sent.uid());
    // Real uids are above zero, so none can be mistaken for the -1 of the idle state.
    QVERIFY(sent.uid() > 0);
    QCOMPARE(f->destinations(), QStringList{QStringLiteral("sendStompMessage")});
    const QVariantMap map = f->requests().value(0);
    // A QVariantMap keeps its keys sorted, hence the alphabetical list. The caller's "phone"
    // stands beside the request's own keys, not in a nested map, and the argument 8 has no key
    // here.
    QCOMPARE(map.keys(), (QStringList{"currencyId", "function", "phone", "uid"}));
    // The uid travels as a string while currencyId stays a number; answers carry the uid as a
    // string as well.
    QCOMPARE(map.value("uid"), QVariant(QString::number(sent.uid())));
    QCOMPARE(map.value("currencyId"), QVariant(643));
    QCOMPARE(map.value("function"), QVariant(QStringLiteral("listtid")));
}

// Without a viewer nothing can be sent, so the request must not wait for an answer that will never
// come. An answer with uid "-1" equals the idle uid and still has to be refused, so comparing uids
// is not enough.
void TestMessageScreen::requestWithoutViewer()
{
    PendingRequest pending;
    pending.send(nullptr, QStringLiteral("listtid"), 8, {});
    QVERIFY(!pending.isPending());
    QVERIFY(!pending.isAnswer({{QStringLiteral("uid"), QStringLiteral("-1")}}));
}

void TestMessageScreen::takesOnlyItsAnswer_data()
{
    // The real uid is known only after send(), so the rows use a placeholder that the test
    // replaces.
    QTest::addColumn<QString>("uid");  // "<pending>" is the request's uid, "<none>" no key
    QTest::addColumn<bool>("settled");
    QTest::addColumn<bool>("taken");
    QTest::newRow("its uid") << "<pending>" << false << true;
    // After settle() even the right uid is refused, so an answer that comes twice is handled once.
    QTest::newRow("its uid after its outcome") << "<pending>" << true << false;
    QTest::newRow("no uid") << "<none>" << false << false;
    QTest::newRow("no uid reads as -1") << "-1" << false << false;
    QTest::newRow("another uid") << "12345" << false << false;
    // The uid must match exactly; a trailing blank is not trimmed away.
    QTest::newRow("its uid with a blank") << "<pending> " << false << false;
}

void TestMessageScreen::takesOnlyItsAnswer()
{
    QFETCH(QString, uid);
    QFETCH(bool, settled);
    QFETCH(bool, taken);
    PendingRequest pending;
    pending.send(f->viewer.get(), QStringLiteral("check"), 4, {});
    if (settled)
        pending.settle();
    QVariantMap answer;
    if (uid != QLatin1String("<none>"))
        answer.insert(QStringLiteral("uid"),
                      QString(uid).replace(QStringLiteral("<pending>"), QString::number(pending.uid())));
    QCOMPARE(pending.isAnswer(answer), taken);
    // Asking isAnswer() does not end the request, not even when it says yes. The caller has to
    // call settle() itself.
    QCOMPARE(pending.isPending(), !settled);
}

void TestMessageScreen::resetForgetsTheRequest()
{
    PendingRequest pending;
    pending.send(f->viewer.get(), QStringLiteral("check"), 4, {});
    // Taken before reset(), which puts the uid back to -1. The old uid is then offered as a late
    // answer and must be refused.
    const QString uid = QString::number(pending.uid());
    pending.reset();
    QVERIFY(!pending.isPending());
    QCOMPARE(pending.uid(), qint64(-1));
    QVERIFY(pending.function().isEmpty());
    QVERIFY(!pending.isAnswer({{QStringLiteral("uid"), uid}}));
    // Before any request, an answer without uid (read as "-1") is no answer either.
    QVERIFY(!pending.isAnswer({{QStringLiteral("uid"), QStringLiteral("-1")}}));
}

// Checks the message form from the resources: where it comes from, which widgets it has and that a
// second message uses the same view again.
void TestMessageScreen::builtInForm()
{
    QCOMPARE(MessageScreen::formPath(f->projectDir()),
             QStringLiteral(":/zelmiraplugin/resources/forms/message_form.pmf"));
    MessageScreen screen(f->viewer.get(), f->projectDir(), &f->owner);
    QPointer<MessageWidgetController> message = screen.load();
    QVERIFY(message);
    // The message belongs to the owner object and not to the screen that made it.
    QCOMPARE(message->parent(), &f->owner);
    WidgetsController* form = f->viewer->widgetsController(MessageScreen::viewName());
    QVERIFY(form);
    QCOMPARE(form->gridCols(), 50);
    QCOMPARE(form->gridRows(), 50);
    for (const QString& name : {kOk, kYes, kNo})
        QVERIFY2(widget<PushButton>(*f->viewer, MessageScreen::viewName(), name), qPrintable(name));
    for (const QString& name : {kText, kTimer})
        QVERIFY2(widget<TextLabel>(*f->viewer, MessageScreen::viewName(), name), qPrintable(name));

    // The arguments are text, seconds and mode. Mode 0 shows the text with no buttons, as for a
    // wait that the user cannot end.
    message->showMessage(QStringLiteral("Zelmira read templates, please wait..."), 60, 0);
    QCOMPARE(labelText(widget<TextLabel>(*f->viewer, MessageScreen::viewName(), kText)),
             QStringLiteral("Zelmira read templates, please wait..."));
    for (const QString& name : {kOk, kYes, kNo})
        QVERIFY(!widget<PushButton>(*f->viewer, MessageScreen::viewName(), name)->isVisible());
    // The screen is loaded once and shown again for the next message.
    WidgetsController* first = form;
    // A second load() makes a new message but must not load the form again; the same
    // WidgetsController pointer proves it.
    screen.load();
    QCOMPARE(f->viewer->widgetsController(MessageScreen::viewName()), first);
}

// The file has to be written before formPath() and load() are called, since they look for it in
// the project directory and use the resource when it is not there.
void TestMessageScreen::projectFormWins()
{
    // The project's message form: only the label and the Ok button.
    TestFiles::writeFile(f->projectDir() + QStringLiteral("/message_form.pmf"),
                         formWithout(QStringLiteral("message_form.pmf"), {kYes, kNo, kTimer}));
    QCOMPARE(MessageScreen::formPath(f->projectDir()), f->projectDir() + QStringLiteral("/message_form.pmf"));
    // A directory given with a closing slash must lead to the same path, without a doubled slash.
    QCOMPARE(MessageScreen::formPath(f->projectDir() + QStringLiteral("/")),
             f->projectDir() + QStringLiteral("/message_form.pmf"));

    MessageScreen screen(f->viewer.get(), f->projectDir(), &f->owner);
    QPointer<MessageWidgetController> message = screen.load();
    QVERIFY(widget<PushButton>(*f->viewer, MessageScreen::viewName(), kOk));
    QVERIFY(!widget<PushButton>(*f->viewer, MessageScreen::viewName(), kYes));
    QVERIFY(!widget<TextLabel>(*f->viewer, MessageScreen::viewName(), kTimer));
    // Without a count-down label the count-down still runs and ends the message.
    QSignalSpy closed(message.data(), SIGNAL(needClose()));
    message->showMessage(QStringLiteral("text"), 2, 0);
    // The clock is driven by hand: 2000 ms uses up the two seconds of the message at once, with no
    // real waiting.
    Clock::advance(2000);
    QCOMPARE(closed.count(), 1);
}

// showError() is load() and showMessage() in one: mode 1 with the Ok button under the given
// caption, and 15 seconds to run. The clock stops at 14 seconds to show that the message does not
// close early, then goes on to 15.
void TestMessageScreen::errorScreenCountsDown()
{
    MessageScreen screen(f->viewer.get(), f->projectDir(), &f->owner);
    QPointer<MessageWidgetController> error
        = screen.showError(QStringLiteral("Zelmira error(x)"), QStringLiteral("Continue"));
    QVERIFY(error);
    QCOMPARE(screen.current(), error.data());
    QCOMPARE(error->mode(), 1);
    QCOMPARE(error->remainingSeconds(), qint16(15));
    PushButton* ok = widget<PushButton>(*f->viewer, MessageScreen::viewName(), kOk);
    QVERIFY(ok->isVisible());
    QCOMPARE(ok->localizedText(), QStringLiteral("Continue"));
    QVERIFY(!widget<PushButton>(*f->viewer, MessageScreen::viewName(), kYes)->isVisible());
    QSignalSpy closed(error.data(), SIGNAL(needClose()));
    Clock::advance(14000);
    QCOMPARE(closed.count(), 0);
    Clock::advance(1000);
    QCOMPARE(closed.count(), 1);
    // The screen has already let go of the message, but the object itself lives until the deferred
    // deletes run. This lets it finish sending its signals before it is destroyed.
    QVERIFY(!screen.current());
    runDeferredDeletes();
    QVERIFY(!error);
}

// Both messages write to the same count-down label, so a first message that went on counting would
// disturb the second.
void TestMessageScreen::replacedCountdownNeverFires()
{
    MessageScreen screen(f->viewer.get(), f->projectDir(), &f->owner);
    QPointer<MessageWidgetController> waiting = screen.load();
    waiting->showMessage(QStringLiteral("wait"), 60, 0);
    QSignalSpy waitingEnds(waiting.data(), SIGNAL(finish(int)));
    QSignalSpy waitingTicks(waiting.data(), SIGNAL(tick()));
    Clock::advance(10000);
    QCOMPARE(waitingTicks.count(), 10);

    QPointer<MessageWidgetController> next = screen.load();
    next->showMessage(QStringLiteral("next"), 30, 1);
    QVERIFY(!waiting->isCounting());
    Clock::advance(29000);
    // The count stays at the 10 ticks from before the replacement. Had the first message gone on,
    // it would have reached 39 and shown 21 seconds left instead of 30 - 29 = 1.
    QCOMPARE(waitingTicks.count(), 10);
    QCOMPARE(waitingEnds.count(), 0);
    QCOMPARE(labelText(widget<TextLabel>(*f->viewer, MessageScreen::viewName(), kTimer)),
             QStringLiteral("window be closed after 1 sec"));
    runDeferredDeletes();
    QVERIFY(!waiting);
    QVERIFY(next);
}

// Both messages use the one Ok button of the shared view. The replaced message may still be
// waiting for its deletion, so it must be cut off from the button when the second is loaded.
void TestMessageScreen::okReachesOnlyTheMessageOnScreen()
{
    MessageScreen screen(f->viewer.get(), f->projectDir(), &f->owner);
    QPointer<MessageWidgetController> first = screen.load();
    first->showMessage(QStringLiteral("first"), 30, 1);
    QSignalSpy firstClosed(first.data(), SIGNAL(needClose()));
    QPointer<MessageWidgetController> second = screen.load();
    second->showMessage(QStringLiteral("second"), 30, 1);
    QSignalSpy secondClosed(second.data(), SIGNAL(needClose()));

    QVERIFY(click(*f->viewer, MessageScreen::viewName(), kOk));
    QCOMPARE(firstClosed.count(), 0);
    QCOMPARE(secondClosed.count(), 1);
}

// Mode 1 is ended with Ok and mode 110 with Yes or No. The codes are 0 for Ok, 1 for Yes and 2 for
// No; a count-down that runs out also gives 0, so the code alone does not tell it from Ok.
void TestMessageScreen::endedMessageIsRetired_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("button");  // empty: the count-down runs out
    QTest::addColumn<int>("code");
    QTest::newRow("Ok") << 1 << kOk << 0;
    QTest::newRow("Yes") << 110 << kYes << 1;
    QTest::newRow("No") << 110 << kNo << 2;
    QTest::newRow("count-down") << 110 << QString() << 0;
}

void TestMessageScreen::endedMessageIsRetired()
{
    QFETCH(int, mode);
    QFETCH(QString, button);
    QFETCH(int, code);
    MessageScreen screen(f->viewer.get(), f->projectDir(), &f->owner);
    QPointer<MessageWidgetController> message = screen.load();
    message->showMessage(QStringLiteral("question"), 30, mode);
    QSignalSpy ends(message.data(), SIGNAL(finish(int)));
    if (button.isEmpty())
        Clock::advance(30000);
    else
        QVERIFY(click(*f->viewer, MessageScreen::viewName(), button));
    QCOMPARE(ends.count(), 1);
    QCOMPARE(ends.at(0).at(0).toInt(), code);
    QVERIFY(!screen.current());
    // The ended message no longer hears the buttons, which stay on screen until the next.
    int pressed = 0;
    // The buttons are tried after the end, and those that click() could press are counted. At
    // least one must have been pressed, or the unchanged number of finish signals would prove
    // nothing.
    for (const QString& name : {kOk, kYes, kNo}) {
        if (click(*f->viewer, MessageScreen::viewName(), name))
            ++pressed;
    }
    QVERIFY(pressed > 0);
    QCOMPARE(ends.count(), 1);
    runDeferredDeletes();
    QVERIFY(!message);
}

// release() drops the message without ending it: finish() is not sent, even with the clock moved
// to 120 seconds, twice the message's time.
void TestMessageScreen::releaseLeavesNoMessage()
{
    MessageScreen screen(f->viewer.get(), f->projectDir(), &f->owner);
    QPointer<MessageWidgetController> waiting = screen.load();
    waiting->showMessage(QStringLiteral("wait"), 60, 0);
    QSignalSpy ends(waiting.data(), SIGNAL(finish(int)));
    screen.release();
    QVERIFY(!screen.current());
    Clock::advance(120000);
    QCOMPARE(ends.count(), 0);
    runDeferredDeletes();
    QVERIFY(!waiting);
}

// With no viewer both ways of making a message give null, so callers have to check the result
// before they use it.
void TestMessageScreen::withoutViewer()
{
    MessageScreen screen(nullptr, f->projectDir(), &f->owner);
    QVERIFY(!screen.load());
    QVERIFY(!screen.showError(QStringLiteral("x"), QStringLiteral("Continue")));
}

QTEST_MAIN(TestMessageScreen)
#include "tst_messagescreen.moc"
