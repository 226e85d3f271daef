/*
 * Checks the replaceable process-wide services for message boxes and input dialogs, for timers and
 * for the common hooks. The tests put a replacement in place, call through the static front
 * (Prompt, Clock, CommonHooks) and compare what the replacement recorded with what the caller got
 * back. The default prompt handler is tested on real dialogs instead, with a polling timer that
 * presses the buttons while the call blocks. Replacements are local objects, so each must be taken
 * out again before it is destroyed, and the tests also check that the earlier state returns.
 */
#include "abstractsettingsclass.h"
#include "clock.h"
#include "commonhooks.h"
#include "prompt.h"
#include "scriptedprompt.h"
#ifndef TERMINAL_PLUGIN_BUILD
#include "designerhooks.h"
#include "designerservices.h"
#endif

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <functional>

PELMARK_USE_NAMESPACE

namespace {

// Runs the action on the next modal widget that opens (polled, since the dialog's own
// event loop runs the timer).
void onNextModal(std::function<void(QWidget*)> action)
{
    // The timer has no parent and removes itself once a modal widget has been found. It has to be
    // started before the blocking call that opens the dialog, since the test's own code does not
    // run again until that dialog closes.
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, action]() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // Stopped before the action runs, because key clicks and dialog code can process events
        // and would otherwise let the action start a second time. deleteLater() keeps the captured
        // action alive until the current call has returned.
        poll->stop();
        poll->deleteLater();
        action(modal);
    });
    poll->start();
}

QAbstractButton* buttonWithText(QMessageBox* box, const QString& text)
{
    for (QAbstractButton* button : box->buttons()) {
        // The mnemonic mark is dropped from a copy of the label, so a button shown as "&Yes" is
        // found as "Yes" and stays unchanged itself. The result is null if no label matches.
        if (button->text().remove(QLatin1Char('&')) == text)
            return button;
    }
    return nullptr;
}

// Writes the calls it gets into a list that belongs to someone else, which must outlive the
// editor. Views with an empty body leave no trace, so a test that wants to see one of them has to
// give it a record() call first.
class RecordingEditor : public IScratchScreenEditor
{
public:
    explicit RecordingEditor(QStringList* log)
        : calls(log)
    { }
    bool saveToFile(const QString& path) override { return record(QStringLiteral("save ") + path); }
    bool loadFromFile(const QString& path) override { return record(QStringLiteral("load ") + path); }
    void setSubclassId(const QString& id) override { record(QStringLiteral("subclass ") + id); }
    QList<QWidget*> widgets() const override { return {}; }
    void setWidgetsRequired(bool required) override { record(QStringLiteral("required %1").arg(required)); }
    void createProvidersView(const QString& suffix) override
    {
        record(QStringLiteral("providers ") + suffix);
    }
    void createProviderParametersView(const QStringList& names, const QStringList& labels) override
    {
        record(QStringLiteral("parameters %1/%2")
                   .arg(names.join(QLatin1Char(',')), labels.join(QLatin1Char(','))));
    }
    void createProvidersSearchView() override { record(QStringLiteral("search")); }
    void createPaymentView() override { record(QStringLiteral("payment")); }
    void createMessagesView() override { record(QStringLiteral("messages")); }
    void createChangeProviderView() override { }
    void createChecksView() override { }
    void createOnlineCheckView() override { }
    void createInputSummView() override { }
    void createPayPackView() override { }
    void createPayPackItemView() override { }
    void createTerminalInformationView() override { }
    void createPopupsView() override { }
    void createPaySearchView() override { }
    void createPaymentPayboxView() override { }
    void createComissionInfoView() override { }
    void createPaymentDetailView() override { }
    void createCustomDeadScreenView() override { }
    void createPopupWidgetView(int) override { }
    void createProviderQuickSearchView(int) override { }
    void createCustomDigitalKeyboardView(int number) override
    {
        record(QStringLiteral("dkb %1").arg(number));
    }

private:
    // Can be const because it writes through the pointer and not to the editor. It always returns
    // true, which is why saving and loading report success without touching a file.
    bool record(const QString& call) const
    {
        *calls << call;
        return true;
    }
    QStringList* calls;
};

// Hands its own list to the editors it makes, so calls on the hooks and on those editors end up in
// one list in the order they happened. The hooks therefore have to live longer than the editors.
class RecordingHooks : public ICommonHooks
{
public:
    std::unique_ptr<IScratchScreenEditor> createScratchEditor(SessionManager* session, int columns, int rows,
                                                              const QSize& sceneSize,
                                                              const QString& formFileName) override
    {
        // The whole request becomes one line, for example "create none 50x50 1280x1024
        // providers_form.pmf" for a null session, a 50 by 50 grid and a scene of 1280 by 1024.
        calls << QStringLiteral("create %1 %2x%3 %4x%5 %6")
                     .arg(session ? QStringLiteral("session") : QStringLiteral("none"))
                     .arg(columns)
                     .arg(rows)
                     .arg(sceneSize.width())
                     .arg(sceneSize.height())
                     .arg(formFileName);
        return std::make_unique<RecordingEditor>(&calls);
    }
    QString soundFolder() const override { return QStringLiteral("/sounds"); }
    QStringList calls;
};

}  // namespace

class TestSeams : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void scriptedPromptRecordsAndAnswers();
    void scriptedPromptUnansweredGivesEscape_data();
    void scriptedPromptUnansweredGivesEscape();
    void scriptedPromptInputs();
    void installerRestoresPrevious();
    void defaultQuestionShowsExactBox_data();
    void defaultQuestionShowsExactBox();
    void defaultChoiceNamedButtons_data();
    void defaultChoiceNamedButtons();
    void defaultTextInput();

    void drivenSingleShotFiresOnce();
    void drivenOrderAndRepeats();
    void drivenStopAndRestart();
    void drivenSwitchKeepsRemainingTime();
    void staticSingleShotFollowsContext();
    void realTimerFires();

    void emptyHooksAnswerNothing();
    void installedHooksReachTheCaller();
};

// Set once, ahead of all tests, so settings used by code under test go to the designer's name in
// the user's scope.
void TestSeams::initTestCase()
{
    // The names the designer's start-up sets before any settings object is made.
    AbstractSettingsClass::setApplicationName(QStringLiteral("PelmarkDesigner"));
    AbstractSettingsClass::setScope(QSettings::UserScope);
}

void TestSeams::scriptedPromptRecordsAndAnswers()
{
    ScriptedPrompt prompt;
    ScriptedPrompt::Installer installer(&prompt);
    // Answers are queued by kind before anything is asked. One button answer serves the question
    // and one choice answer serves the named buttons, which leaves nothing for the warning after
    // them.
    prompt.answerButton(QMessageBox::Yes);
    prompt.answerChoice(2);

    QCOMPARE(Prompt::question(nullptr, QStringLiteral("Confirm"), QStringLiteral("Remove?")),
             QMessageBox::Yes);
    const QList<PromptButton> buttons{{QStringLiteral("Save"), QMessageBox::AcceptRole},
                                      {QStringLiteral("Discard"), QMessageBox::DestructiveRole},
                                      {QStringLiteral("Cancel"), QMessageBox::RejectRole}};
    QCOMPARE(
        Prompt::choice(nullptr, QMessageBox::Warning, QStringLiteral("T"), QStringLiteral("X"), buttons, 0),
        2);
    Prompt::warning(nullptr, QStringLiteral("Warning"), QStringLiteral("No selected styles"));

    QCOMPARE(prompt.requests.size(), 3);
    const PromptRequest& q = prompt.requests.at(0);
    QCOMPARE(q.kind, PromptRequest::Message);
    QCOMPARE(q.icon, QMessageBox::Question);
    QCOMPARE(q.title, QStringLiteral("Confirm"));
    QCOMPARE(q.text, QStringLiteral("Remove?"));
    QCOMPARE(q.buttons, QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No));
    // The caller named no default, and the request says so instead of picking one of the two
    // buttons.
    QCOMPARE(q.defaultButton, QMessageBox::NoButton);
    QCOMPARE(prompt.requests.at(1).kind, PromptRequest::Choice);
    QCOMPARE(prompt.requests.at(1).choices, buttons);
    QCOMPARE(prompt.requests.at(1).defaultChoice, 0);
    QCOMPARE(prompt.requests.at(2).icon, QMessageBox::Warning);
    QCOMPARE(prompt.requests.at(2).buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // The warning came after the only button answer had been used. It is recorded like the others
    // and also counted here, so a test can tell that a prompt it did not expect was shown.
    QCOMPARE(prompt.unanswered, 1);
}

// Buttons travel as plain integers. With two buttons the refusing one is expected, and a lone Ok
// is its own way out.
void TestSeams::scriptedPromptUnansweredGivesEscape_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("expected");
    QTest::newRow("yes-no") << int(QMessageBox::Yes | QMessageBox::No) << int(QMessageBox::No);
    QTest::newRow("ok-cancel") << int(QMessageBox::Ok | QMessageBox::Cancel) << int(QMessageBox::Cancel);
    QTest::newRow("ok") << int(QMessageBox::Ok) << int(QMessageBox::Ok);
}

void TestSeams::scriptedPromptUnansweredGivesEscape()
{
    QFETCH(int, buttons);
    QFETCH(int, expected);
    ScriptedPrompt prompt;
    ScriptedPrompt::Installer installer(&prompt);
    QCOMPARE(int(Prompt::question(nullptr, QString(), QString(), QMessageBox::StandardButtons(buttons))),
             expected);
    QCOMPARE(prompt.unanswered, 1);
    const QList<PromptButton> named{{QStringLiteral("Go"), QMessageBox::AcceptRole},
                                    {QStringLiteral("Stop"), QMessageBox::RejectRole}};
    // The choice gives a position in the list, not a role: "Stop" has the reject role and stands
    // at index 1.
    QCOMPARE(Prompt::choice(nullptr, QMessageBox::Question, QString(), QString(), named), 1);
}

void TestSeams::scriptedPromptInputs()
{
    ScriptedPrompt prompt;
    ScriptedPrompt::Installer installer(&prompt);
    // Opening and saving draw on the same queue of paths, so the order matters: the first path
    // goes to the save dialog and the empty one to the open dialog.
    prompt.answerPath(QStringLiteral("/tmp/a.pmwrk"));
    // An empty path is a cancelled dialog, yet still a given answer: the count of unanswered
    // prompts is 0 at the end.
    prompt.answerPath(QString());
    prompt.answerText(QStringLiteral("New name"));
    // The second argument becomes the caller's ok flag. Here the user cancels, so only the flag is
    // checked and the text is not.
    prompt.answerText(QStringLiteral("ignored"), false);
    prompt.answerColour(QColor(1, 2, 3, 4));
    prompt.answerFont(QFont(QStringLiteral("DejaVu Sans"), 17));

    QCOMPARE(Prompt::saveFileName(nullptr, QStringLiteral("Select export workspace file"),
                                  QStringLiteral("/home"),
                                  QStringLiteral("Terminal workspace export files(*.pmwrk)")),
             QStringLiteral("/tmp/a.pmwrk"));
    QCOMPARE(Prompt::openFileName(nullptr, QStringLiteral("Open workspace file")), QString());
    bool ok = false;
    QCOMPARE(Prompt::text(nullptr, QStringLiteral("Rename"), QStringLiteral("Input new name"),
                          QLineEdit::Normal, QStringLiteral("old"), &ok),
             QStringLiteral("New name"));
    QVERIFY(ok);
    Prompt::text(nullptr, QStringLiteral("Rename"), QStringLiteral("Input new name"), QLineEdit::Normal,
                 QString(), &ok);
    QVERIFY(!ok);
    QCOMPARE(Prompt::colour(Qt::red, nullptr, QString(), QColorDialog::ShowAlphaChannel), QColor(1, 2, 3, 4));
    const QFont chosen = Prompt::font(&ok, QFont());
    QVERIFY(ok);
    QCOMPARE(chosen.pointSize(), 17);

    QCOMPARE(prompt.requests.at(0).kind, PromptRequest::SaveFile);
    QCOMPARE(prompt.requests.at(0).title, QStringLiteral("Select export workspace file"));
    QCOMPARE(prompt.requests.at(0).directory, QStringLiteral("/home"));
    QCOMPARE(prompt.requests.at(0).filter, QStringLiteral("Terminal workspace export files(*.pmwrk)"));
    // Requests are kept in the order asked: 0 save, 1 open, 2 and 3 text, 4 colour, 5 font.
    QCOMPARE(prompt.requests.at(2).initialText, QStringLiteral("old"));
    QCOMPARE(prompt.requests.at(4).initialColour, QColor(Qt::red));
    QCOMPARE(prompt.requests.at(4).colourOptions,
             QColorDialog::ColorDialogOptions(QColorDialog::ShowAlphaChannel));
    QCOMPARE(prompt.unanswered, 0);
}

// Installers nest like blocks: each remembers the handler it found and puts it back at its end.
// The inner prompt is declared outside its installer's block, so it is still alive when it is
// taken out.
void TestSeams::installerRestoresPrevious()
{
    IPromptHandler* defaultHandler = Prompt::handler();
    ScriptedPrompt outer;
    {
        ScriptedPrompt::Installer a(&outer);
        ScriptedPrompt inner;
        {
            ScriptedPrompt::Installer b(&inner);
            QCOMPARE(Prompt::handler(), &inner);
        }
        QCOMPARE(Prompt::handler(), &outer);
    }
    QCOMPARE(Prompt::handler(), defaultHandler);
}

// The press column is either a button's label without its mnemonic or one of the marks "<escape>"
// and "<enter>", which the test turns into a key press on the box.
void TestSeams::defaultQuestionShowsExactBox_data()
{
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<QString>("press");
    QTest::addColumn<int>("expected");
    QTest::newRow("question, no default, Yes")
        << int(QMessageBox::Question) << int(QMessageBox::Yes | QMessageBox::No) << int(QMessageBox::NoButton)
        << "Yes" << int(QMessageBox::Yes);
    QTest::newRow("question, default No, Escape")
        << int(QMessageBox::Question) << int(QMessageBox::Yes | QMessageBox::No) << int(QMessageBox::No)
        << "<escape>" << int(QMessageBox::No);
    QTest::newRow("warning, Ok") << int(QMessageBox::Warning) << int(QMessageBox::Ok)
                                 << int(QMessageBox::NoButton) << "OK" << int(QMessageBox::Ok);
    QTest::newRow("critical, default Cancel")
        << int(QMessageBox::Critical) << int(QMessageBox::Ok | QMessageBox::Cancel)
        << int(QMessageBox::Cancel) << "<enter>" << int(QMessageBox::Cancel);
}

void TestSeams::defaultQuestionShowsExactBox()
{
    QFETCH(int, icon);
    QFETCH(int, buttons);
    QFETCH(int, defaultButton);
    QFETCH(QString, press);
    QFETCH(int, expected);

    QString seenTitle, seenText;
    // No icon has the value -1, so the comparison at the end also fails if the box never opened.
    int seenIcon = -1;
    QMessageBox::StandardButtons seenButtons;
    QMessageBox::StandardButton seenDefault = QMessageBox::NoButton;
    Qt::TextFormat seenFormat = Qt::AutoText;
    // The locals are captured by reference. That works because message() blocks until the box
    // closes, so the action has finished before the comparisons read them.
    onNextModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        seenFormat = box->textFormat();
        seenTitle = box->windowTitle();
        seenText = box->text();
        seenIcon = box->icon();
        seenButtons = box->standardButtons();
        // A box without an explicit default gives null here and seenDefault keeps NoButton. For
        // that reason the last check runs only for rows that asked for a default.
        if (box->defaultButton())
            seenDefault = box->standardButton(box->defaultButton());
        if (press == QLatin1String("<escape>"))
            QTest::keyClick(box, Qt::Key_Escape);
        else if (press == QLatin1String("<enter>"))
            QTest::keyClick(box, Qt::Key_Return);
        else
            buttonWithText(box, press)->click();
    });
    const QMessageBox::StandardButton answer = Prompt::handler()->message(
        nullptr, QMessageBox::Icon(icon), QStringLiteral("Title ä"), QStringLiteral("Text <b>"),
        QMessageBox::StandardButtons(buttons), QMessageBox::StandardButton(defaultButton));
    QCOMPARE(int(answer), expected);
    QCOMPARE(seenTitle, QStringLiteral("Title ä"));
    QCOMPARE(seenText, QStringLiteral("Text <b>"));
    // A name or reply from outside that looks like markup shows as it is.
    QCOMPARE(seenFormat, Qt::PlainText);
    QCOMPARE(seenIcon, icon);
    QCOMPARE(int(seenButtons), buttons);
    if (defaultButton != QMessageBox::NoButton)
        QCOMPARE(int(seenDefault), defaultButton);
}

// The expected number is the place in the list passed in: Save 0, Discard 1, Cancel 2. Escape
// finds Cancel by its reject role, and Enter finds Save because index 0 is given as the default.
void TestSeams::defaultChoiceNamedButtons_data()
{
    QTest::addColumn<QString>("press");
    QTest::addColumn<int>("expected");
    QTest::newRow("second") << "Discard" << 1;
    QTest::newRow("escape gives the reject button") << "<escape>" << 2;
    QTest::newRow("enter gives the default") << "<enter>" << 0;
}

void TestSeams::defaultChoiceNamedButtons()
{
    QFETCH(QString, press);
    QFETCH(int, expected);
    QStringList seen;
    Qt::TextFormat seenFormat = Qt::AutoText;
    onNextModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        seenFormat = box->textFormat();
        for (QAbstractButton* b : box->buttons())
            seen << b->text();
        if (press == QLatin1String("<escape>"))
            QTest::keyClick(box, Qt::Key_Escape);
        else if (press == QLatin1String("<enter>"))
            QTest::keyClick(box, Qt::Key_Return);
        else
            buttonWithText(box, press)->click();
    });
    const QList<PromptButton> buttons{{QStringLiteral("Save"), QMessageBox::AcceptRole},
                                      {QStringLiteral("Discard"), QMessageBox::DestructiveRole},
                                      {QStringLiteral("Cancel"), QMessageBox::RejectRole}};
    QCOMPARE(Prompt::handler()->choice(nullptr, QMessageBox::Question, QStringLiteral("Close"),
                                       QStringLiteral("Save changes?"), buttons, 0),
             expected);
    // Sorted first, because the order in which the box lists its buttons is not part of what is
    // tested.
    seen.sort();
    QCOMPARE(seen,
             (QStringList{QStringLiteral("Cancel"), QStringLiteral("Discard"), QStringLiteral("Save")}));
    QCOMPARE(seenFormat, Qt::PlainText);
}

void TestSeams::defaultTextInput()
{
    // The dialog is driven through its line edit. The old text has to be there already, and Return
    // accepts what was typed in its place.
    onNextModal([](QWidget* modal) {
        auto* edit = modal->findChild<QLineEdit*>();
        QVERIFY(edit);
        QCOMPARE(edit->text(), QStringLiteral("old"));
        edit->setText(QStringLiteral("typed"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    bool ok = false;
    QCOMPARE(Prompt::handler()->text(nullptr, QStringLiteral("Rename"), QStringLiteral("Input new name"),
                                     QLineEdit::Normal, QStringLiteral("old"), &ok),
             QStringLiteral("typed"));
    QVERIFY(ok);
}

// An hour passes without waiting. advance() returns how many timeouts it caused: none at 3,599,999
// ms, one at the next millisecond, and none in the ten hours after, as a single shot does not
// start again.
void TestSeams::drivenSingleShotFiresOnce()
{
    Clock::DrivenScope driven;
    SeamTimer timer;
    timer.setSingleShot(true);
    QSignalSpy spy(&timer, &SeamTimer::timeout);
    timer.start(60 * 60 * 1000);
    QVERIFY(timer.isActive());
    QCOMPARE(Clock::advance(60 * 60 * 1000 - 1), 0);
    QCOMPARE(timer.remainingTime(), 1);
    QCOMPARE(Clock::advance(1), 1);
    QCOMPARE(spy.count(), 1);
    QVERIFY(!timer.isActive());
    QCOMPARE(Clock::advance(10 * 60 * 60 * 1000), 0);
    QCOMPARE(spy.count(), 1);
}

void TestSeams::drivenOrderAndRepeats()
{
    Clock::DrivenScope driven;
    QStringList order;
    SeamTimer second, tick;
    second.setSingleShot(true);
    connect(&second, &SeamTimer::timeout,
            [&]() { order << QStringLiteral("second@%1").arg(Clock::elapsedMs()); });
    connect(&tick, &SeamTimer::timeout,
            [&]() { order << QStringLiteral("tick@%1").arg(Clock::elapsedMs()); });
    // Times are compared relative to this start, so the test does not depend on the driven clock
    // beginning at zero.
    const qint64 t0 = Clock::elapsedMs();
    tick.start(1000);
    second.start(2500);
    // Three ticks at 1000, 2000 and 3000 and one shot at 2500 make four. Inside a handler the
    // clock shows the moment that timeout was due, not the end of the whole step, and this is what
    // makes the order checkable.
    QCOMPARE(Clock::advance(3000), 4);
    QStringList expected{QStringLiteral("tick@%1").arg(t0 + 1000), QStringLiteral("tick@%1").arg(t0 + 2000),
                         QStringLiteral("second@%1").arg(t0 + 2500),
                         QStringLiteral("tick@%1").arg(t0 + 3000)};
    QCOMPARE(order, expected);
    QCOMPARE(Clock::elapsedMs(), t0 + 3000);
    QVERIFY(tick.isActive());
    QCOMPARE(Clock::activeTimers(), 1);
}

void TestSeams::drivenStopAndRestart()
{
    Clock::DrivenScope driven;
    SeamTimer countdown;
    // The spy is connected before the handler below, and Qt calls connections in the order they
    // were made. The third tick is therefore already counted when the handler looks, and it stops
    // at three and not at four.
    QSignalSpy spy(&countdown, &SeamTimer::timeout);
    // A count-down that stops itself after three ticks.
    connect(&countdown, &SeamTimer::timeout, [&]() {
        if (spy.count() >= 3)
            countdown.stop();
    });
    countdown.start(1000);
    // Ten ticks would fit into this step. Only three may happen, so a stop made inside a handler
    // has to take effect in the middle of an advance.
    Clock::advance(10000);
    QCOMPARE(spy.count(), 3);
    QVERIFY(!countdown.isActive());
    QCOMPARE(countdown.remainingTime(), -1);
    // Starting without an interval takes up the earlier 1000 ms. The next tick is the fourth, so
    // the handler stops the timer again by itself, and with no timer active advanceToNext()
    // returns false.
    countdown.start();
    QVERIFY(Clock::advanceToNext());
    QCOMPARE(spy.count(), 4);
    countdown.stop();
    QVERIFY(!Clock::advanceToNext());
}

void TestSeams::drivenSwitchKeepsRemainingTime()
{
    SeamTimer timer;
    timer.setSingleShot(true);
    QSignalSpy spy(&timer, &SeamTimer::timeout);
    // Started on real time on purpose: the scope below has to take over a running timer together
    // with what is left of it, and give it back the same way.
    timer.start(50000);
    // A coarse QTimer may add up to 5 % to its interval.
    const int slack = 2500;
    {
        Clock::DrivenScope driven;
        QVERIFY(timer.isActive());
        QVERIFY(timer.remainingTime() > 40000);
        Clock::advance(20000);
        QCOMPARE(spy.count(), 0);
        // 50000 less the 20000 just advanced leaves 30000, plus the allowance. The lower bounds in
        // this test are set wide so that a slow machine does not fail it.
        QVERIFY2(timer.remainingTime() <= 30000 + slack, qPrintable(QString::number(timer.remainingTime())));
    }
    // Back on real time the timer still waits for the rest of its time.
    QVERIFY(timer.isActive());
    QVERIFY(timer.remainingTime() > 20000);
    QVERIFY(timer.remainingTime() <= 30000 + slack);
}

void TestSeams::staticSingleShotFollowsContext()
{
    Clock::DrivenScope driven;
    int calls = 0;
    auto* context = new QObject;
    SeamTimer::singleShot(500, context, [&]() { ++calls; });
    SeamTimer::singleShot(500, context, [&]() { ++calls; });
    // Both calls are still waiting when their context goes, and both must be dropped. The third
    // call, with a living context, shows that the timers work at all.
    delete context;
    Clock::advance(1000);
    QCOMPARE(calls, 0);
    QObject alive;
    SeamTimer::singleShot(500, &alive, [&]() { ++calls; });
    Clock::advance(1000);
    QCOMPARE(calls, 1);
}

void TestSeams::realTimerFires()
{
    QVERIFY(!Clock::isDriven());
    SeamTimer timer;
    QSignalSpy spy(&timer, &SeamTimer::timeout);
    timer.start(5);
    // Two timeouts show that the timer repeats. The limit of five seconds only bounds the wait on
    // a busy machine, since the check ends as soon as both have come.
    QTRY_VERIFY_WITH_TIMEOUT(spy.count() >= 2, 5000);
    timer.stop();
    QVERIFY(!timer.isActive());
}

void TestSeams::emptyHooksAnswerNothing()
{
    QVERIFY(!CommonHooks::isInstalled());
    // With nothing installed callers still get an object, so they need no null check on the hooks
    // themselves. They do need one on the editor, which is null here.
    QVERIFY(CommonHooks::hooks());
    QVERIFY(!CommonHooks::hooks()->createScratchEditor(nullptr, 50, 50, QSize(1280, 1024),
                                                       QStringLiteral("providers_form.pmf")));
    QVERIFY(CommonHooks::hooks()->soundFolder().isEmpty());
}

void TestSeams::installedHooksReachTheCaller()
{
    RecordingHooks hooks;
    // install() returns the hooks it replaces: none now, and these ones when null is installed
    // below. The local hooks must be taken out before the test returns.
    QVERIFY(!CommonHooks::install(&hooks));
    QVERIFY(CommonHooks::isInstalled());
    auto editor = CommonHooks::hooks()->createScratchEditor(nullptr, 50, 50, QSize(1280, 1024),
                                                            QStringLiteral("providers_form.pmf"));
    QVERIFY(editor);
    editor->createProvidersView(QStringLiteral("_2"));
    editor->createCustomDigitalKeyboardView(3);
    QVERIFY(editor->saveToFile(QStringLiteral("/p/providers_form.pmf")));
    QCOMPARE(hooks.calls,
             (QStringList{QStringLiteral("create none 50x50 1280x1024 providers_form.pmf"),
                          QStringLiteral("providers _2"), QStringLiteral("dkb 3"),
                          QStringLiteral("save /p/providers_form.pmf")}));
    QCOMPARE(CommonHooks::hooks()->soundFolder(), QStringLiteral("/sounds"));
    QCOMPARE(CommonHooks::install(nullptr), &hooks);
    QVERIFY(!CommonHooks::isInstalled());
#ifndef TERMINAL_PLUGIN_BUILD
    // The designer's services put its own hooks in place, and take them away again.
    {
        const DesignerServices services{DesignerServices::Parts()};
        QCOMPARE(CommonHooks::hooks(), static_cast<ICommonHooks*>(DesignerHooks::instance()));
    }
    QVERIFY(!CommonHooks::isInstalled());
#endif
}

QTEST_MAIN(TestSeams)
#include "tst_seams.moc"
