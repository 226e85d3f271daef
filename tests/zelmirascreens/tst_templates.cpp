// The payment templates flow on a shown viewer of the plug-in's build: walked by real clicks
// and typed keys, with the service's answers emitted into the viewer, the sent requests
// recorded and the count-downs run by the driven clock.

#include "clock.h"
#include "inputlistparametercontroller.h"
#include "listwidget.h"
#include "listwidgetitem.h"
#include "messagescreen.h"
#include "messagewidgetcontroller.h"
#include "screenstestsupport.h"
#include "templateanswers.h"
#include "templatescontroller.h"
#include "zelmirafixture.h"
#include "zelmiraforms.h"

#include <QGraphicsView>
#include <QTableWidget>
#include <QtTest>

using namespace ScreensTest;

namespace {

// The object name of the message view. It also ends the list in shown(), so a test can ask for it
// like one of the controller's own views.
const QString kMessages = QStringLiteral("messagesView");
const QString kOk = QStringLiteral("btnMessagesBoxOk");
const QString kYes = QStringLiteral("btnMessagesBoxYes");
const QString kNo = QStringLiteral("btnMessagesBoxNo");
const QString kNext = QStringLiteral("btnZelmiraPluginInputParameterNext");
const QString kBack = QStringLiteral("btnZelmiraPluginInputParameterPrevious");
const QString kLineEdit = QStringLiteral("ZelmiraPluginInputParameterLineEdit");
const QString kTitle = QStringLiteral("ZelmiraPluginInputParameterLabel");
const QString kListBack = QStringLiteral("btnZelmiraPluginInputListParameterPrevious");
const QString kList = QStringLiteral("zelMiraPluginInputListParameterListWidget");
const QString kListTitle = QStringLiteral("ZelmiraPluginInputListParameterLabel");
// Ten digits, which the phone screen accepts. phoneRefused() types the first nine of them, is
// refused, then adds the last one.
const QString kPhone = QStringLiteral("9001234567");
const QString kBic = QStringLiteral("044525225");
// What displayText() gives for the phone field while no digit is typed. Tests compare it with
// displayText() because the dots belong to the display and not to a typed number.
const QString kEmptyPhone = QStringLiteral("8(•••)•••-••-••");

// Builds the inner "params" map of an answer that reports success. Entries of more are inserted
// last and QVariantMap::insert replaces an existing key, so listParams() can turn the errorCode
// "0" set here into "5" or "19".
QVariantMap okParams(const QVariantMap& more = QVariantMap())
{
    QVariantMap params{{QStringLiteral("result"), QStringLiteral("ok")},
                       {QStringLiteral("errorCode"), QStringLiteral("0")}};
    for (auto it = more.constBegin(); it != more.constEnd(); ++it)
        params.insert(it.key(), it.value());
    return params;
}

// Wraps params in the outer map of an answer. Two levels are judged separately: the outer result
// and error here, and the result and errorCode inside params. No uid is set, and strayAnswers()
// relies on that when it emits such a map directly for its "no uid" row.
QVariantMap answerWith(const QVariantMap& params)
{
    return {
        {QStringLiteral("result"), 0}, {QStringLiteral("error"), false}, {QStringLiteral("params"), params}};
}

QVariantMap templateEntry(const QString& code, const QString& type, const QString& bank,
                          const QVariantMap& addInfo = QVariantMap())
{
    QVariantMap entry{{QStringLiteral("creditCode"), code},
                      {QStringLiteral("creditType"), type},
                      {QStringLiteral("bankName"), bank}};
    // An empty addInfo leaves the key out altogether, so the default argument produces an entry
    // without details and not one with an empty map.
    if (!addInfo.isEmpty())
        entry.insert(QStringLiteral("addInfo"), addInfo);
    return entry;
}

// Params of an answer to the list request. An empty templates list is still a full answer: the
// list screen then holds one row, the one for creating a template, which is what walkTo() clicks.
QVariantMap listParams(const QVariantList& templates, const QString& errorCode = QStringLiteral("0"))
{
    return okParams({{QStringLiteral("errorCode"), errorCode},
                     {QStringLiteral("lastName"), QStringLiteral("Ivanov")},
                     {QStringLiteral("firstName"), QStringLiteral("Ivan")},
                     {QStringLiteral("secondName"), QStringLiteral("Ivanovich")},
                     {QStringLiteral("templateList"), templates}});
}

// Params of a BIC check answer that asks for the given number of further parameters. The keys
// count from 1 without a gap, so 2 gives pName1 = "Name 1" and pName2 = "Name 2"; with 0 no name
// key is set and the flow goes straight to the amount question.
QVariantMap bankParams(int names)
{
    QVariantMap params = okParams({{QStringLiteral("bank"), QStringLiteral("Bank")},
                                   {QStringLiteral("bik"), kBic},
                                   {QStringLiteral("description"), QStringLiteral("Ok")},
                                   {QStringLiteral("destination"), QStringLiteral("Moscow")}});
    for (int n = 1; n <= names; ++n)
        params.insert(QStringLiteral("pName%1").arg(n), QStringLiteral("Name %1").arg(n));
    return params;
}

}  // namespace

// One test object runs all the functions, so what a run changes has to live in the members that
// init() makes anew. Qt Test calls init() and cleanup() around each test function and around each
// row of its data, so a row starts on the phone screen with no request sent and no cancel counted.
class TestTemplates : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void requestMaps();
    void waitingAndTimeout();
    void answerInsideTheSend();
    // Qt Test finds the rows for a test by name: judging_data() feeds judging(). Both have to be
    // private slots, and renaming one without the other leaves the test without its rows.
    void judging_data();
    void judging();
    void strayAnswers_data();
    void strayAnswers();
    void listWaitsOnOtherCodes_data();
    void listWaitsOnOtherCodes();
    void lateAnswer_data();
    void lateAnswer();
    void projectMessageForm();
    void endedMessagesAreRetired();
    void backAndForth();
    void amountQuestion_data();
    void amountQuestion();
    void registeredLeadsToTheList_data();
    void registeredLeadsToTheList();
    void phoneRefused();
    void noParametersLeadToTheAmount();
    void startForgetsTheRun();
    void listTexts();
    void listTitle_data();
    void listTitle();
    void listEntryText_data();
    void listEntryText();
    void listCapped();
    void parameterNames_data();
    void parameterNames();
    void handOver_data();
    void handOver();
    void chosenTwice();
    void parameterRefused_data();
    void parameterRefused();
    void amountRefused_data();
    void amountRefused();
    void readAmount_data();
    void readAmount();
    void markupShownAsText();
    void listKeepsItsRowsPerPage();

private:
    QString shown() const;
    LineEdit* edit(const QString& view) const;
    void typeInto(const QString& view, const QString& keys);
    bool clickOn(const QString& view, const QString& name) { return click(*f->viewer, view, name); }
    QString messageText() const;
    QString titleOf(const QString& view) const;
    // With no request recorded the index is -1, for which QList::value() returns an empty map
    // instead of failing. A test that expects a request therefore sees the lack of it as a missing
    // value in its comparison.
    QVariantMap lastRequest() const { return f->requests().value(f->requests().size() - 1); }
    // Answers the request sent last, so it has to be called before the next request goes out. To
    // answer an older one, keep a copy of lastRequest() and pass it to f->answer(), as
    // startForgetsTheRun() does.
    void answer(const QVariantMap& answerMap) { f->answer(lastRequest(), answerMap); }
    void chooseEntry(int row);
    // Walks from the start to the request of the function waiting for its answer.
    void walkTo(const QString& function, int names = 0);
    // From the start up to the bank information of a check answer with that many names.
    void walkToBankInformation(int names);

    std::unique_ptr<ShownViewer> f;
    // A plain pointer that init() sets for each run and that the tests do not delete. It is handed
    // f->owner as its last argument and must not be used once cleanup() has reset f.
    TemplatesController* templates = nullptr;
    std::unique_ptr<QSignalSpy> cancels;
};

void TestTemplates::init()
{
    // A whole new viewer for each row keeps screens, recorded requests and a message form written
    // by projectMessageForm() from reaching the next test.
    f = std::make_unique<ShownViewer>();
    QVERIFY(f->exposed);
    templates = new TemplatesController(f->viewer.get(), f->projectDir(),
                                        ZelmiraForms::formsFolder(f->projectDir()), &f->owner);
    // The spy is attached between construction and start(), so a cancel emitted while the first
    // screen opens would be counted as well.
    cancels = std::make_unique<QSignalSpy>(templates, SIGNAL(cancel()));
    templates->start();
}

void TestTemplates::cleanup()
{
    // The spy goes first, while the controller it listens to is still there.
    cancels.reset();
    f.reset();
}

// Tells which view is on display by comparing the scene of the graphics view with the scene of
// each known screen. A screen that was left keeps its widgets, so finding a widget does not prove
// that its view is the one shown; this comparison does.
QString TestTemplates::shown() const
{
    const QStringList views{TemplatesController::phoneView(),  TemplatesController::templatesListView(),
                            TemplatesController::bicView(),    TemplatesController::parameterView(),
                            TemplatesController::amountView(), kMessages};
    for (const QString& view : views) {
        // A view that has not been opened yet may have no controller, so a null is passed over and
        // not taken as a match.
        WidgetsController* screen = f->viewer->widgetsController(view);
        if (screen && f->viewer->graphicsView()->scene() == screen->scene())
            return view;
    }
    return QStringLiteral("<none>");
}

LineEdit* TestTemplates::edit(const QString& view) const
{
    // The phone, BIC, parameter and amount screens use the same object name for their field, so
    // the view has to be given to reach the right one.
    return widget<LineEdit>(*f->viewer, view, kLineEdit);
}

void TestTemplates::typeInto(const QString& view, const QString& keys)
{
    // QCOMPARE in a helper leaves the helper only: the failure is recorded, no key is typed, and
    // the calling test runs on. The first failure in the log is therefore the one to read.
    QCOMPARE(shown(), view);
    type(edit(view), keys);
}

QString TestTemplates::messageText() const
{
    return labelText(widget<TextLabel>(*f->viewer, kMessages, QStringLiteral("lblMessageBoxMessage")));
}

QString TestTemplates::titleOf(const QString& view) const
{
    // The list screen has its own name for the title label; the input screens share kTitle.
    return labelText(widget<TextLabel>(
        *f->viewer, view, view == TemplatesController::templatesListView() ? kListTitle : kTitle));
}

// Clicks an entry of the list screen. The row counts within the table as it stands on the page:
// row 0 is "Create new template" on the first page and the templates follow from row 1. The table
// holds four rows with seven items in listKeepsItsRowsPerPage(), so later items cannot be reached
// by a higher row.
void TestTemplates::chooseEntry(int row)
{
    QCOMPARE(shown(), TemplatesController::templatesListView());
    auto* list = widget<ListWidget>(*f->viewer, TemplatesController::templatesListView(), kList);
    QVERIFY(list);
    auto* item = qobject_cast<ListWidgetItem*>(list->tableWidget()->cellWidget(row, 0));
    QVERIFY(item);
    // The click goes to the inner label as a real mouse event, so the way from the label up to the
    // controller's choice is tested too and not just a direct signal.
    QTest::mouseClick(item->textLabel()->label(), Qt::LeftButton);
}

// Takes the shortest way to a request and stops with that request as the last one, unanswered. The
// list is request 1, the BIC check 2 and the registration 3, the numbers the tests later compare
// with requests().size(). The names count matters for the registration only, as the earlier stops
// return before it is used.
void TestTemplates::walkTo(const QString& function, int names)
{
    typeInto(TemplatesController::phoneView(), kPhone);
    QVERIFY(clickOn(TemplatesController::phoneView(), kNext));
    if (function == TemplateAnswers::kListFunction)
        return;
    // An empty list is enough here, because row 0 creates a new template and is there without any
    // template.
    answer(answerWith(listParams({})));
    chooseEntry(0);
    typeInto(TemplatesController::bicView(), kBic);
    QVERIFY(clickOn(TemplatesController::bicView(), kNext));
    if (function == TemplateAnswers::kCheckBicFunction)
        return;
    answer(answerWith(bankParams(names)));
    QVERIFY(clickOn(kMessages, kOk));
    // Fills the parameters in their order with "v1", "v2" and so on. With names = 0 the loop does
    // not run, and the amount question must already be on the screen after the bank information
    // was confirmed.
    for (int i = 0; i < names; ++i) {
        typeInto(TemplatesController::parameterView(), QStringLiteral("v%1").arg(i + 1));
        QVERIFY(clickOn(TemplatesController::parameterView(), kNext));
    }
    QCOMPARE(messageText(), QStringLiteral("Input pay amount sum?"));
    // The question is answered with No, so the registration reached by walkTo() carries no amount.
    QVERIFY(clickOn(kMessages, kNo));
}

// Stops with the bank information still on the screen and two requests sent. The caller confirms
// it with Ok, which leads to the first parameter, or to the amount question when names is 0.
void TestTemplates::walkToBankInformation(int names)
{
    walkTo(TemplateAnswers::kCheckBicFunction);
    answer(answerWith(bankParams(names)));
}

// Walks the whole way once and checks what goes to the service. The complete key lists are
// compared, so a key added to a request fails the test as much as one left out; the expected lists
// are in alphabetical order because QVariantMap::keys() returns them sorted.
void TestTemplates::requestMaps()
{
    QCOMPARE(shown(), TemplatesController::phoneView());
    QCOMPARE(titleOf(TemplatesController::phoneView()), QStringLiteral("Input phone number"));
    typeInto(TemplatesController::phoneView(), kPhone);
    QVERIFY(clickOn(TemplatesController::phoneView(), kNext));
    QVariantMap list = lastRequest();
    QCOMPARE(list.keys(), (QStringList{"currencyId", "function", "phone", "templateType", "uid"}));
    QCOMPARE(list.value("function"), QVariant(QStringLiteral("listtid")));
    QCOMPARE(list.value("phone"), QVariant(kPhone));
    QCOMPARE(list.value("templateType"), QVariant(0));
    QCOMPARE(list.value("currencyId"), QVariant(643));
    // The uid travels as text although the pending request holds a number, so the type is checked
    // apart from the value.
    QCOMPARE(list.value("uid").userType(), int(QMetaType::QString));
    QCOMPARE(list.value("uid").toString(), QString::number(templates->pendingRequest().uid()));

    answer(answerWith(listParams({})));
    chooseEntry(0);
    QCOMPARE(shown(), TemplatesController::bicView());
    QCOMPARE(titleOf(TemplatesController::bicView()), QStringLiteral("Input BIC"));
    typeInto(TemplatesController::bicView(), kBic);
    QVERIFY(clickOn(TemplatesController::bicView(), kNext));
    const QVariantMap check = lastRequest();
    QCOMPARE(check.keys(), (QStringList{"bik", "currencyId", "function", "uid"}));
    QCOMPARE(check.value("function"), QVariant(QStringLiteral("check_params")));
    QCOMPARE(check.value("bik"), QVariant(kBic));

    answer(answerWith(bankParams(2)));
    // The line is put together from description, bank, BIC and destination: "Ok", "Bank",
    // 044525225 and "Moscow". The parameter names follow on the last line, joined by a comma
    // without a blank.
    QCOMPARE(
        messageText(),
        QStringLiteral("Ok. Bank. 044525225 Moscow  \nYou new input follow parameters: \nName 1,Name 2 "));
    QVERIFY(clickOn(kMessages, kOk));
    QCOMPARE(titleOf(TemplatesController::parameterView()), QStringLiteral("Name 1"));
    typeInto(TemplatesController::parameterView(), QStringLiteral("v1"));
    QVERIFY(clickOn(TemplatesController::parameterView(), kNext));
    QCOMPARE(titleOf(TemplatesController::parameterView()), QStringLiteral("Name 2"));
    typeInto(TemplatesController::parameterView(), QStringLiteral("v2"));
    QVERIFY(clickOn(TemplatesController::parameterView(), kNext));
    QCOMPARE(messageText(), QStringLiteral("Input pay amount sum?"));
    // The question is one message form with other buttons: No is labelled Skip, and Ok has to be
    // hidden, since the question is to be answered with Yes or No.
    QCOMPARE(widget<PushButton>(*f->viewer, kMessages, kNo)->localizedText(), QStringLiteral("Skip"));
    QVERIFY(!widget<PushButton>(*f->viewer, kMessages, kOk)->isVisible());
    QVERIFY(clickOn(kMessages, kYes));
    QCOMPARE(titleOf(TemplatesController::amountView()), QStringLiteral("Pay amount sum"));
    typeInto(TemplatesController::amountView(), QStringLiteral("12.5"));
    QVERIFY(clickOn(TemplatesController::amountView(), kNext));
    const QVariantMap registration = lastRequest();
    QCOMPARE(registration.keys(),
             (QStringList{"amount", "currencyId", "function", "params", "phone", "rCode", "uid"}));
    QCOMPARE(registration.value("function"), QVariant(QStringLiteral("check")));
    QCOMPARE(registration.value("phone"), QVariant(kPhone));
    QCOMPARE(registration.value("rCode"), QVariant(601));
    // The BIC comes first and the typed values follow in the order of their names, joined by
    // semicolons. A semicolon inside a value would shift the parts after it, which is the case
    // parameterRefused() covers with "a;b".
    QCOMPARE(registration.value("params"), QVariant(QStringLiteral("044525225;v1;v2")));
    QCOMPARE(registration.value("amount"), QVariant(12.5));
    // List, BIC check and registration make three. Typing parameters, confirming messages and
    // entering the amount send nothing by themselves.
    QCOMPARE(f->requests().size(), 3);
}

// Pins both count-downs by stopping one second short of each. The wait ends at 59 + 1 = 60 seconds
// with the time-out message, and that message ends at 14 + 1 = 15 seconds with a single cancel.
void TestTemplates::waitingAndTimeout()
{
    walkTo(TemplateAnswers::kListFunction);
    QCOMPARE(shown(), kMessages);
    QCOMPARE(messageText(), QStringLiteral("Zelmira read templates, please wait..."));
    // While the request waits there is no button to press, so the customer can leave the screen
    // only through an answer or the time-out.
    for (const QString& name : {kOk, kYes, kNo})
        QVERIFY(!widget<PushButton>(*f->viewer, kMessages, name)->isVisible());
    Clock::advance(59000);
    QCOMPARE(messageText(), QStringLiteral("Zelmira read templates, please wait..."));
    Clock::advance(1000);
    QCOMPARE(messageText(), QStringLiteral("No ansver from server"));
    QCOMPARE(widget<PushButton>(*f->viewer, kMessages, kOk)->localizedText(), QStringLiteral("Continue"));
    // The request is closed as soon as the time-out message appears, not when that message ends.
    QVERIFY(!templates->pendingRequest().isPending());
    Clock::advance(14000);
    QCOMPARE(cancels->count(), 0);
    Clock::advance(1000);
    QCOMPARE(cancels->count(), 1);
    // Longer than both count-downs together, 60 + 15 = 75 seconds, so one that was started again
    // by mistake would show as a second cancel.
    Clock::advance(120000);
    QCOMPARE(cancels->count(), 1);
    QCOMPARE(f->requests().size(), 1);
}

// The answer arrives while the controller is still inside its send. A waiting screen opened after
// that would cover the list and later time out, so the list must be shown at once and stay.
void TestTemplates::answerInsideTheSend()
{
    // A host that answers at once, before the send returns.
    connect(f->viewer.get(), &ZelmiraFormViewer::sendMessage, this, [this](const QString& destination) {
        // The same signal also carries the hand-over to the provider form, so the lambda answers
        // requests to the service only. lastRequest() needs the request to be recorded before this
        // slot runs; Qt calls the slots of a signal in the order they were connected.
        if (destination == QLatin1String("sendStompMessage"))
            answer(answerWith(listParams({templateEntry("1", "card", "Bank")})));
    });
    typeInto(TemplatesController::phoneView(), kPhone);
    QVERIFY(clickOn(TemplatesController::phoneView(), kNext));
    QCOMPARE(shown(), TemplatesController::templatesListView());
    QVERIFY(!templates->messageController());
    // Twice the 60 seconds of a wait, enough for a count-down left running behind the list to
    // fire.
    Clock::advance(120000);
    QCOMPARE(shown(), TemplatesController::templatesListView());
    QCOMPARE(cancels->count(), 0);
}

// The rows fix the order in which an answer is judged: a result other than 0 wins, then the error
// flag, then the result inside params, and after these the answer counts as success. The same rows
// run for the three functions, which differ in their success screen and in how the list treats
// error codes.
void TestTemplates::judging_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QVariantMap>("answer");
    QTest::addColumn<QString>("text");  // the error text, or the screen reached
    const QString list = TemplateAnswers::kListFunction;
    const QString check = TemplateAnswers::kCheckBicFunction;
    const QString reg = TemplateAnswers::kRegisterFunction;
    const QVariantMap listOk = listParams({});
    const QStringList functions{list, check, reg};
    // The first name is a real view. The other two are markers that judging() turns into checks of
    // the message text, since both outcomes are shown in the message view.
    const QStringList success{TemplatesController::templatesListView(), QStringLiteral("bank information"),
                              QStringLiteral("registered")};
    for (int i = 0; i < 3; ++i) {
        const QString& fn = functions.at(i);
        const QVariantMap ok = i == 0 ? listOk : okParams();
        // Has an error flag and a description beside result 5, and the text must still be the one
        // for the result.
        QTest::addRow("%s: result first", qPrintable(fn))
            << fn << QVariantMap{{"result", 5}, {"error", true}, {"description", "d"}, {"params", ok}}
            << "Server error(5)";
        QTest::addRow("%s: error, own description", qPrintable(fn))
            << fn
            << QVariantMap{{"error", true},
                           {"description", "d1"},
                           {"params", QVariantMap{{"description", "d2"}}}}
            << "Zelmira error: d1";
        QTest::addRow("%s: error, params description", qPrintable(fn))
            << fn << QVariantMap{{"error", true}, {"params", QVariantMap{{"description", "d2"}}}}
            << "Zelmira error: d2";
        QTest::addRow("%s: error, no description", qPrintable(fn))
            << fn << QVariantMap{{"error", true}} << "Zelmira error: ";
        QTest::addRow("%s: params ERROR", qPrintable(fn))
            << fn
            << QVariantMap{{"params",
                            QVariantMap{{"result", "ERROR"}, {"errorCode", "7"}, {"description", "bad"}}}}
            << "Zelmira error(bad)";
        // Code 19 beside the result "error" counts as an ordinary list for the list request, while
        // the other two requests show it as an error. Together with the row above it also shows
        // that "ERROR" and "error" are read alike.
        QTest::addRow("%s: params error 19", qPrintable(fn))
            << fn
            << QVariantMap{{"params",
                            QVariantMap{{"result", "error"}, {"errorCode", "19"}, {"description", "none"}}}}
            << (i == 0 ? success.at(0) : QStringLiteral("Zelmira error(none)"));
        QTest::addRow("%s: success", qPrintable(fn)) << fn << answerWith(ok) << success.at(i);
        // A templates answer without the code "0" or "19" is not shown: the wait runs on.
        QTest::addRow("%s: no params", qPrintable(fn))
            << fn << QVariantMap{{"result", 0}} << (i == 0 ? QStringLiteral("<waits>") : success.at(i));
    }
    QTest::newRow("listtid: other error code")
        << list << answerWith(listParams({}, QStringLiteral("5"))) << "<waits>";
    QTest::newRow("listtid: code 19") << list << answerWith(listParams({}, QStringLiteral("19")))
                                      << TemplatesController::templatesListView();
    // The result may come as text instead of a number: "3" has to be judged like 3.
    QTest::newRow("result as text") << check << QVariantMap{{"result", "3"}} << "Server error(3)";
}

// Brings the flow to the function's request, gives the answer and branches on the expected text:
// still waiting, the list, one of the two success markers, or an error message. The error branch
// comes last and takes whatever text is left.
void TestTemplates::judging()
{
    QFETCH(QString, function);
    QFETCH(QVariantMap, answer);
    QFETCH(QString, text);
    walkTo(function);
    // Proves that the walk stopped at the right request, as the answer below goes to whichever one
    // was sent last.
    QCOMPARE(lastRequest().value("function").toString(), function);
    // The fetched variable answer hides the method of that name, hence the explicit this.
    this->answer(answer);
    if (text == QLatin1String("<waits>")) {
        QVERIFY(templates->pendingRequest().isPending());
        QCOMPARE(shown(), kMessages);
        QCOMPARE(messageText(), QStringLiteral("Zelmira read templates, please wait..."));
        return;
    }
    QVERIFY(!templates->pendingRequest().isPending());
    if (text == TemplatesController::templatesListView()) {
        QCOMPARE(shown(), text);
        QVERIFY(!templates->messageController());
        return;
    }
    QCOMPARE(shown(), kMessages);
    if (text == QLatin1String("bank information")) {
        QVERIFY(messageText().contains(QStringLiteral("You new input follow parameters")));
        return;
    }
    if (text == QLatin1String("registered")) {
        QCOMPARE(messageText(), QStringLiteral("Template was registered"));
        QCOMPARE(widget<PushButton>(*f->viewer, kMessages, kOk)->localizedText(),
                 QStringLiteral("Templates\nlist"));
        return;
    }
    // An error message ends the flow: its Ok gives exactly one cancel, with no second try.
    QCOMPARE(messageText(), text);
    QVERIFY(clickOn(kMessages, kOk));
    QCOMPARE(cancels->count(), 1);
}

// The kind selects the steps in strayAnswers(). The screen is either a view name or a message
// text, so one column covers both outcomes.
void TestTemplates::strayAnswers_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("screen");  // the message text afterwards, or the view shown
    QTest::newRow("no uid") << "no uid"
                            << "Zelmira read templates, please wait...";
    QTest::newRow("before a request") << "before a request" << TemplatesController::phoneView();
    QTest::newRow("wrong uid") << "wrong uid"
                               << "Zelmira read templates, please wait...";
    QTest::newRow("an earlier request's uid") << "earlier uid"
                                              << "Zelmira check template, please wait...";
    QTest::newRow("twice") << "twice" << TemplatesController::templatesListView();
    // While the time-out message shows, the late answer replaces it.
    QTest::newRow("after the time-out") << "after the time-out" << TemplatesController::templatesListView();
    QTest::newRow("no message, pending") << "stray, pending"
                                         << "Unknown ansver from server";
    QTest::newRow("no message, none pending") << "stray, none pending" << TemplatesController::phoneView();
}

void TestTemplates::strayAnswers()
{
    QFETCH(QString, kind);
    QFETCH(QString, screen);
    const QVariantMap list = answerWith(listParams({templateEntry("1", "card", "Bank")}));
    if (kind == QLatin1String("before a request")) {
        // Two answers before any request was sent, one with the uid -1 and one with none. Neither
        // may be matched with a request that does not exist yet, and the phone screen stays.
        emit f->viewer->incomingMessage(
            {{QStringLiteral("message"), QVariantMap{{"uid", "-1"}, {"result", 0}}}});
        emit f->viewer->incomingMessage({{QStringLiteral("message"), QVariantMap{{"result", 0}}}});
    } else if (kind == QLatin1String("stray, none pending")) {
        emit f->viewer->incomingMessage({{QStringLiteral("other"), 1}});
    } else if (kind == QLatin1String("earlier uid")) {
        walkTo(TemplateAnswers::kListFunction);
        // The copy has to be made before the BIC check is sent, since lastRequest() would then
        // give the check.
        const QVariantMap first = lastRequest();
        answer(answerWith(listParams({})));
        chooseEntry(0);
        typeInto(TemplatesController::bicView(), kBic);
        QVERIFY(clickOn(TemplatesController::bicView(), kNext));
        // Answers the finished list request a second time while the BIC check waits. Its uid
        // differs from the pending one, so the wait for the check goes on.
        f->answer(first, answerWith(listParams({})));
    } else {
        walkTo(TemplateAnswers::kListFunction);
        if (kind == QLatin1String("no uid")) {
            emit f->viewer->incomingMessage({{QStringLiteral("message"), list}});
        } else if (kind == QLatin1String("wrong uid")) {
            QVariantMap wrong = list;
            // One above the pending uid: the closest number that must still not match.
            wrong.insert(QStringLiteral("uid"), QString::number(templates->pendingRequest().uid() + 1));
            emit f->viewer->incomingMessage({{QStringLiteral("message"), wrong}});
        } else if (kind == QLatin1String("twice")) {
            answer(list);
            QCOMPARE(shown(), TemplatesController::templatesListView());
            answer(answerWith(
                listParams({templateEntry("1", "card", "Bank"), templateEntry("2", "card", "Bank")})));
        } else if (kind == QLatin1String("after the time-out")) {
            Clock::advance(60000);
            answer(list);
        } else if (kind == QLatin1String("stray, pending")) {
            emit f->viewer->incomingMessage({{QStringLiteral("other"), 1}});
        }
    }
    // View names are told from message texts by the part "View", case-sensitively. An expected
    // message text containing it would be compared with the wrong thing.
    if (screen.contains(QLatin1String("View"))) {
        QCOMPARE(shown(), screen);
    } else {
        QCOMPARE(shown(), kMessages);
        QCOMPARE(messageText(), screen);
    }
    if (kind == QLatin1String("twice")) {
        auto* list2 = widget<ListWidget>(*f->viewer, TemplatesController::templatesListView(), kList);
        // Tells which of the two answers filled the list. The first holds one template, which with
        // the row for creating one gives 2 items; the second would give 3, so 2 means that it was
        // dropped.
        QCOMPARE(list2->items().size(), 2);
    }
    QCOMPARE(cancels->count(), 0);
}

void TestTemplates::listWaitsOnOtherCodes_data()
{
    // then: "final" a final answer with the same uid, "time-out" none.
    QTest::addColumn<QVariantMap>("params");
    QTest::addColumn<QString>("then");
    QTest::newRow("code 5, then the list") << listParams({}, QStringLiteral("5")) << "final";
    QTest::newRow("code 5, then the time-out") << listParams({}, QStringLiteral("5")) << "time-out";
    QTest::newRow("no code, then the list") << QVariantMap{{"result", "ok"}} << "final";
    QTest::newRow("code 1, then the time-out")
        << QVariantMap{{"result", "ok"}, {"errorCode", "1"}, {"description", "later"}} << "time-out";
}

// An answer to the list request whose code is neither 0 nor 19 is an interim one: nothing changes
// on the screen, the request stays pending, and the next answer with the same uid is still taken.
void TestTemplates::listWaitsOnOtherCodes()
{
    QFETCH(QVariantMap, params);
    QFETCH(QString, then);
    walkTo(TemplateAnswers::kListFunction);
    // Ten seconds pass before the interim answer. With the 49 + 1 seconds further down they make
    // the full 60, so a count-down restarted by that answer would still be waiting when the
    // time-out message is expected.
    Clock::advance(10000);
    answer(answerWith(params));
    // Nothing is shown: the waiting screen counts on.
    QCOMPARE(shown(), kMessages);
    QCOMPARE(messageText(), QStringLiteral("Zelmira read templates, please wait..."));
    QVERIFY(templates->pendingRequest().isPending());
    // The interim answer does not make the controller ask again.
    QCOMPARE(f->requests().size(), 1);
    if (then == QLatin1String("final")) {
        answer(answerWith(listParams({templateEntry("1", "card", "Bank")})));
        QCOMPARE(shown(), TemplatesController::templatesListView());
        QCOMPARE(titleOf(TemplatesController::templatesListView()),
                 QStringLiteral("Ivanov Ivan Ivanovich  - templates count 1"));
        Clock::advance(120000);
        QCOMPARE(shown(), TemplatesController::templatesListView());
        QCOMPARE(cancels->count(), 0);
        return;
    }
    // The time-out still counts from the send.
    Clock::advance(49000);
    QCOMPARE(messageText(), QStringLiteral("Zelmira read templates, please wait..."));
    Clock::advance(1000);
    QCOMPARE(messageText(), QStringLiteral("No ansver from server"));
    Clock::advance(15000);
    QCOMPARE(cancels->count(), 1);
}

void TestTemplates::lateAnswer_data()
{
    // end: how the time-out message ended before the answer came, "" while it shows.
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("screen");  // the message text afterwards, or the view shown
    const QString list = TemplateAnswers::kListFunction;
    const QString reg = TemplateAnswers::kRegisterFunction;
    QTest::newRow("templates while the time-out shows")
        << list << "" << TemplatesController::templatesListView();
    // A template registered after all is told so: the customer does not make it again.
    QTest::newRow("registered while the time-out shows") << reg << ""
                                                         << "Template was registered";
    QTest::newRow("templates after its Continue") << list << "button"
                                                  << "No ansver from server";
    QTest::newRow("registered after its 15 seconds") << reg << "seconds"
                                                     << "No ansver from server";
}

// An answer that comes after the 60 seconds is still used while the time-out message shows, and
// dropped once that message has ended by its button or its 15 seconds. The flow was cancelled by
// then and must not move on behind the host's back.
void TestTemplates::lateAnswer()
{
    QFETCH(QString, function);
    QFETCH(QString, end);
    QFETCH(QString, screen);
    walkTo(function);
    // 1 for the list and 3 for the registration, so the later checks compare with this number and
    // not with a fixed one.
    const int requests = f->requests().size();
    Clock::advance(60000);
    QCOMPARE(messageText(), QStringLiteral("No ansver from server"));
    // The request no longer counts as pending, yet the late answer may still be accepted, so
    // pending alone does not decide whether an answer is used.
    QVERIFY(!templates->pendingRequest().isPending());
    if (end == QLatin1String("button"))
        QVERIFY(clickOn(kMessages, kOk));
    else if (end == QLatin1String("seconds"))
        Clock::advance(15000);
    // An empty end means that the message is still open and no cancel was sent; either way of
    // ending it sends one.
    QCOMPARE(cancels->count(), end.isEmpty() ? 0 : 1);
    answer(function == TemplateAnswers::kListFunction
               ? answerWith(listParams({templateEntry("1", "card", "Bank")}))
               : answerWith(okParams()));
    if (screen.contains(QLatin1String("View"))) {
        QCOMPARE(shown(), screen);
        QVERIFY(!templates->messageController());
    } else {
        QCOMPARE(shown(), kMessages);
        QCOMPARE(messageText(), screen);
    }
    QCOMPARE(f->requests().size(), requests);
    if (function == TemplateAnswers::kRegisterFunction && end.isEmpty()) {
        // The registered screen's button reads the list again; the run goes on.
        QVERIFY(clickOn(kMessages, kOk));
        QCOMPARE(f->requests().size(), requests + 1);
        QCOMPARE(lastRequest().value("function"), QVariant(TemplateAnswers::kListFunction));
        QCOMPARE(cancels->count(), 0);
        return;
    }
    // The time-out message, replaced or ended, ends nothing more.
    Clock::advance(120000);
    QCOMPARE(cancels->count(), end.isEmpty() ? 0 : 1);
    QCOMPARE(f->requests().size(), requests);
}

void TestTemplates::projectMessageForm()
{
    // The project's own message form, without the count-down label.
    TestFiles::writeFile(
        f->projectDir() + QStringLiteral("/message_form.pmf"),
        formWithout(QStringLiteral("message_form.pmf"), {QStringLiteral("lblMessageBoxTimer")}));
    walkTo(TemplateAnswers::kListFunction);
    QVERIFY(!widget<TextLabel>(*f->viewer, kMessages, QStringLiteral("lblMessageBoxTimer")));
    QCOMPARE(messageText(), QStringLiteral("Zelmira read templates, please wait..."));
    // Both count-downs in one step, 60 seconds of waiting and 15 of the time-out message. They run
    // on the clock and not on the label, so the cancel comes although nothing shows the seconds.
    Clock::advance(75000);
    QCOMPARE(cancels->count(), 1);
}

void TestTemplates::endedMessagesAreRetired()
{
    walkToBankInformation(1);
    // A QPointer turns null when its object is deleted, so it can tell an ended message that still
    // exists from one that is gone.
    QPointer<MessageWidgetController> information = templates->messageController();
    QVERIFY(information);
    QVERIFY(clickOn(kMessages, kOk));
    QCOMPARE(shown(), TemplatesController::parameterView());
    QVERIFY(!templates->messageController());
    // Before its deletion too, the ended message hears nothing more.
    typeInto(TemplatesController::parameterView(), QStringLiteral("v1"));
    QVERIFY(clickOn(TemplatesController::parameterView(), kNext));
    QVERIFY(clickOn(kMessages, kNo));
    answer(answerWith(okParams()));
    // The registered screen's Ok reads the list once; the bank information's handler is gone.
    QVERIFY(clickOn(kMessages, kOk));
    QCOMPARE(lastRequest().value("function"), QVariant(QStringLiteral("listtid")));
    QCOMPARE(shown(), kMessages);
    // List, check, registration and the list read again. A handler still connected from the bank
    // information would react to this Ok as well and could add to the count or change the screen.
    QCOMPARE(f->requests().size(), 4);
    // The ended message is deleted through the event loop, not inside the click that ended it,
    // because its own button is still on the call stack then. The pointer turns null only after
    // the deferred deletes have run.
    runDeferredDeletes();
    QVERIFY(!information);
}

// Walks forward and back through all the screens. Back from the phone is the one that leaves the
// flow with a cancel; the others lead one step back inside it, and the count is still 1 at the
// end.
void TestTemplates::backAndForth()
{
    QVERIFY(clickOn(TemplatesController::phoneView(), kBack));
    QCOMPARE(cancels->count(), 1);
    QVERIFY(f->requests().isEmpty());

    // The same controller is started again after its cancel, so start() has to work more than once
    // on one object.
    templates->start();
    walkToBankInformation(3);
    QVERIFY(clickOn(kMessages, kOk));
    typeInto(TemplatesController::parameterView(), QStringLiteral("first"));
    QVERIFY(clickOn(TemplatesController::parameterView(), kNext));
    typeInto(TemplatesController::parameterView(), QStringLiteral("second"));
    QVERIFY(clickOn(TemplatesController::parameterView(), kNext));
    QCOMPARE(titleOf(TemplatesController::parameterView()), QStringLiteral("Name 3"));
    QVERIFY(clickOn(TemplatesController::parameterView(), kBack));
    QCOMPARE(titleOf(TemplatesController::parameterView()), QStringLiteral("Name 2"));
    // Values already taken are kept for each name, and going back shows the one that belongs to
    // the title.
    QCOMPARE(edit(TemplatesController::parameterView())->lineEdit()->text(), QStringLiteral("second"));
    QVERIFY(clickOn(TemplatesController::parameterView(), kBack));
    QCOMPARE(edit(TemplatesController::parameterView())->lineEdit()->text(), QStringLiteral("first"));
    QVERIFY(clickOn(TemplatesController::parameterView(), kBack));
    // Back from the first parameter: the BIC screen shows the BIC checked last.
    QCOMPARE(shown(), TemplatesController::bicView());
    // Three names were shown in a single parameter view. The number would grow if each name or
    // each step back created another controller.
    QCOMPARE(templates->findChildren<InputParameterController*>().size(), 3);
    QCOMPARE(edit(TemplatesController::bicView())->lineEdit()->text(), kBic);
    QVERIFY(clickOn(TemplatesController::bicView(), kBack));
    // Back from the BIC: the list is read again for the same phone.
    QCOMPARE(lastRequest().value("function"), QVariant(QStringLiteral("listtid")));
    QCOMPARE(lastRequest().value("phone"), QVariant(kPhone));
    answer(answerWith(listParams({})));
    // The phone is typed anew after leaving the list, unlike the BIC and the parameters, which
    // keep their values on the way back.
    QVERIFY(clickOn(TemplatesController::templatesListView(), kListBack));
    QCOMPARE(shown(), TemplatesController::phoneView());
    QCOMPARE(edit(TemplatesController::phoneView())->lineEdit()->displayText(), kEmptyPhone);
    QCOMPARE(cancels->count(), 1);
}

// An invalid QVariant stands for a registration without an amount. Both the Skip button and the
// end of the 30 seconds must lead to it.
void TestTemplates::amountQuestion_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QVariant>("amount");
    QTest::newRow("Skip") << "skip" << QVariant();
    QTest::newRow("30 s") << "time" << QVariant();
    QTest::newRow("Yes, then an amount") << "yes" << QVariant(12.5);
    QTest::newRow("Yes, back, forth") << "yes back" << QVariant(7.0);
}

void TestTemplates::amountQuestion()
{
    QFETCH(QString, how);
    QFETCH(QVariant, amount);
    walkToBankInformation(1);
    QVERIFY(clickOn(kMessages, kOk));
    typeInto(TemplatesController::parameterView(), QStringLiteral("v1"));
    QVERIFY(clickOn(TemplatesController::parameterView(), kNext));
    QCOMPARE(messageText(), QStringLiteral("Input pay amount sum?"));
    if (how == QLatin1String("skip")) {
        QVERIFY(clickOn(kMessages, kNo));
    } else if (how == QLatin1String("time")) {
        // The question counts 30 seconds. One second short of that, the list and the BIC check are
        // still the only requests, and the next second registers the template as Skip does.
        Clock::advance(29000);
        QCOMPARE(f->requests().size(), 2);
        Clock::advance(1000);
    } else if (how == QLatin1String("yes")) {
        QVERIFY(clickOn(kMessages, kYes));
        // A decimal comma is taken like a point: "12,5" must arrive as the number 12.5.
        typeInto(TemplatesController::amountView(), QStringLiteral("12,5"));
        QVERIFY(clickOn(TemplatesController::amountView(), kNext));
    } else {
        QVERIFY(clickOn(kMessages, kYes));
        typeInto(TemplatesController::amountView(), QStringLiteral("7"));
        QVERIFY(clickOn(TemplatesController::amountView(), kBack));
        QCOMPARE(shown(), TemplatesController::parameterView());
        QCOMPARE(edit(TemplatesController::parameterView())->lineEdit()->text(), QStringLiteral("v1"));
        QVERIFY(clickOn(TemplatesController::parameterView(), kNext));
        QVERIFY(clickOn(kMessages, kYes));
        // The amount screen shows the amount only once it was taken.
        QVERIFY(edit(TemplatesController::amountView())->lineEdit()->text().isEmpty());
        typeInto(TemplatesController::amountView(), QStringLiteral("7"));
        QVERIFY(clickOn(TemplatesController::amountView(), kNext));
    }
    QCOMPARE(f->requests().size(), 3);
    const QVariantMap registration = lastRequest();
    QCOMPARE(registration.value("function"), QVariant(QStringLiteral("check")));
    QCOMPARE(registration.value("params"), QVariant(QStringLiteral("044525225;v1")));
    QCOMPARE(registration.value("amount"), amount);
    // value() gives an invalid QVariant for a missing key and for a key holding one, so contains()
    // is needed to show that the key is really absent.
    QCOMPARE(registration.contains("amount"), amount.isValid());
}

void TestTemplates::registeredLeadsToTheList_data()
{
    QTest::addColumn<bool>("byButton");
    QTest::newRow("Ok") << true;
    QTest::newRow("15 s") << false;
}

// Ok and the end of the count-down have the same effect: the list is requested again for the phone
// typed at the start, so the new template can appear without more input.
void TestTemplates::registeredLeadsToTheList()
{
    QFETCH(bool, byButton);
    walkTo(TemplateAnswers::kRegisterFunction);
    answer(answerWith(okParams()));
    QCOMPARE(messageText(), QStringLiteral("Template was registered"));
    if (byButton) {
        QVERIFY(clickOn(kMessages, kOk));
    } else {
        Clock::advance(14000);
        // The registration is the third request; at 14 seconds the fourth must not have been sent
        // yet.
        QCOMPARE(f->requests().size(), 3);
        Clock::advance(1000);
    }
    QCOMPARE(f->requests().size(), 4);
    QCOMPARE(lastRequest().value("function"), QVariant(QStringLiteral("listtid")));
    QCOMPARE(lastRequest().value("phone"), QVariant(kPhone));
    answer(answerWith(listParams({templateEntry("1", "card", "Bank")})));
    QCOMPARE(shown(), TemplatesController::templatesListView());
}

void TestTemplates::phoneRefused()
{
    typeInto(TemplatesController::phoneView(), QStringLiteral("900123456"));
    QVERIFY(clickOn(TemplatesController::phoneView(), kNext));
    QVERIFY(f->requests().isEmpty());
    // A refusal is shown in the title: "Input field " is put before the usual one. The next key
    // typed brings the usual title back, before Next is pressed again.
    QCOMPARE(titleOf(TemplatesController::phoneView()), QStringLiteral("Input field Input phone number"));
    typeInto(TemplatesController::phoneView(), QStringLiteral("7"));
    QCOMPARE(titleOf(TemplatesController::phoneView()), QStringLiteral("Input phone number"));
    QVERIFY(clickOn(TemplatesController::phoneView(), kNext));
    QCOMPARE(lastRequest().value("phone"), QVariant(QStringLiteral("9001234567")));
    // While the request waits, a Next on the screen left under the message sends nothing.
    widget<PushButton>(*f->viewer, TemplatesController::phoneView(), kNext)->pushButton()->click();
    QCOMPARE(f->requests().size(), 1);
}

// With no names in the answer the parameter screen is skipped on the way forward, but Back from
// the amount still opens it.
void TestTemplates::noParametersLeadToTheAmount()
{
    walkToBankInformation(0);
    QVERIFY(clickOn(kMessages, kOk));
    QCOMPARE(messageText(), QStringLiteral("Input pay amount sum?"));
    QVERIFY(clickOn(kMessages, kYes));
    QVERIFY(clickOn(TemplatesController::amountView(), kBack));
    // The parameter screen without content: Next only shows the error, Back leads to the BIC.
    QCOMPARE(shown(), TemplatesController::parameterView());
    QVERIFY(clickOn(TemplatesController::parameterView(), kNext));
    QCOMPARE(shown(), TemplatesController::parameterView());
    QVERIFY(clickOn(TemplatesController::parameterView(), kBack));
    QCOMPARE(shown(), TemplatesController::bicView());
    // Nothing is typed here: the field still holds the BIC checked before, and Next sends it for a
    // new check.
    QVERIFY(clickOn(TemplatesController::bicView(), kNext));
    answer(answerWith(bankParams(0)));
    QVERIFY(clickOn(kMessages, kOk));
    QVERIFY(clickOn(kMessages, kNo));
    // Without parameters the text is the plain BIC, with no semicolon after it.
    QCOMPARE(lastRequest().value("params"), QVariant(kBic));
    QVERIFY(!lastRequest().contains("amount"));
}

// A second start() in the middle of a wait has to drop everything of the old run: the pending
// request, its waiting screen and count-down, the phone and the BIC.
void TestTemplates::startForgetsTheRun()
{
    walkTo(TemplateAnswers::kCheckBicFunction);
    const QVariantMap late = lastRequest();
    templates->start();
    QCOMPARE(shown(), TemplatesController::phoneView());
    QCOMPARE(edit(TemplatesController::phoneView())->lineEdit()->displayText(), kEmptyPhone);
    // The late answer to the request before the start is dropped, and its waiting screen
    // times out no more.
    f->answer(late, answerWith(bankParams(1)));
    QCOMPARE(shown(), TemplatesController::phoneView());
    // The old wait would have ended after 60 seconds and its message 15 seconds later, so 120
    // cover both.
    Clock::advance(120000);
    QCOMPARE(shown(), TemplatesController::phoneView());
    QCOMPARE(cancels->count(), 0);
    // The BIC screen of the new run is empty.
    typeInto(TemplatesController::phoneView(), kPhone);
    QVERIFY(clickOn(TemplatesController::phoneView(), kNext));
    answer(answerWith(listParams({})));
    chooseEntry(0);
    QVERIFY(edit(TemplatesController::bicView())->lineEdit()->text().isEmpty());
}

// Checks the texts in the widget itself, after the answer went through the controller. The addInfo
// pairs are given as b, a and shown as a, b because QVariantMap sorts its keys.
void TestTemplates::listTexts()
{
    walkTo(TemplateAnswers::kListFunction);
    answer(answerWith(listParams({templateEntry("40817810", "card", "Sber", {{"b", "2"}, {"a", "1"}}),
                                  templateEntry("1", "acc", "VTB")})));
    QCOMPARE(shown(), TemplatesController::templatesListView());
    auto* list = widget<ListWidget>(*f->viewer, TemplatesController::templatesListView(), kList);
    QStringList texts;
    for (const QVariantMap& item : list->items())
        texts << item.value("display").toString();
    QCOMPARE(texts, (QStringList{"Create new template", "40817810 card - Sber\na: 1, b: 2", "1 acc - VTB"}));
    // The count is that of the templates: three rows stand in the list, and the title says 2.
    QCOMPARE(titleOf(TemplatesController::templatesListView()),
             QStringLiteral("Ivanov Ivan Ivanovich  - templates count 2"));
    // The waiting screen is gone for good.
    Clock::advance(600000);
    QCOMPARE(shown(), TemplatesController::templatesListView());
    QCOMPARE(cancels->count(), 0);
}

// Each of the three names is followed by a blank, present or not, so without names the title is
// three blanks. A list that is not empty adds " - templates count N", which makes four blanks
// before the dash. The entries column includes the row for creating a template, so an empty list
// gives 1.
void TestTemplates::listTitle_data()
{
    QTest::addColumn<QVariantMap>("params");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("entries");
    QTest::newRow("empty list") << listParams({}) << "Ivanov Ivan Ivanovich " << 1;
    QTest::newRow("no names") << okParams({{"templateList", QVariantList{templateEntry("1", "a", "b")}}})
                              << "    - templates count 1" << 2;
    QTest::newRow("not a list") << okParams({{"templateList", "x"}}) << "   " << 1;
    // An entry that is no map is kept and counted, so the number in the title matches the rows
    // below it.
    QTest::newRow("entry not a map") << okParams({{"templateList", QVariantList{"x"}}})
                                     << "    - templates count 1" << 2;
}

void TestTemplates::listTitle()
{
    QFETCH(QVariantMap, params);
    QFETCH(QString, title);
    QFETCH(int, entries);
    const TemplateAnswers::TemplatesList list = TemplateAnswers::readTemplatesList(params);
    QCOMPARE(list.title, title);
    QCOMPARE(list.texts.size(), entries);
    // Texts and values run in parallel, one value for each row. The invalid value at index 0 marks
    // the row that creates a template, so the order of the two lists must stay the same.
    QCOMPARE(list.values.size(), entries);
    QCOMPARE(list.texts.value(0), QStringLiteral("Create new template"));
    QVERIFY(!list.values.value(0).isValid());
    if (entries == 2 && !params.value("templateList").toList().at(0).canConvert<QVariantMap>())
        QCOMPARE(list.texts.at(1), QStringLiteral("  - "));
}

void TestTemplates::listEntryText_data()
{
    QTest::addColumn<QVariant>("entry");
    QTest::addColumn<QString>("text");
    QTest::newRow("no addInfo") << QVariant(templateEntry("1", "acc", "VTB")) << "1 acc - VTB";
    QTest::newRow("addInfo in key order")
        << QVariant(templateEntry("40817810", "card", "Sber", {{"b", "2"}, {"a", "1"}, {"c", "3"}}))
        << "40817810 card - Sber\na: 1, b: 2, c: 3";
    // Texts of the answer are taken as they are, markers of a format included.
    QTest::newRow("format markers") << QVariant(
        templateEntry("%1", "%2", "%3%4", {{"%1", "%2 %3"}, {"%4", "%%1"}}))
                                    << "%1 %2 - %3%4\n%1: %2 %3, %4: %%1";
    // An addInfo pair with empty key and value still makes a line: the map itself is not empty,
    // and what is left of the pair is ": ".
    QTest::newRow("empty texts") << QVariant(templateEntry("", "", "", {{"", ""}})) << "  - \n: ";
    // Values are turned into text as QVariant::toString() does it: 42 and true have a text, while
    // a list has none and leaves the space after the colon empty.
    QTest::newRow("values that are no text")
        << QVariant(templateEntry("7", "card", "Bank", {{"n", 42}, {"ok", true}, {"x", QVariantList{1}}}))
        << "7 card - Bank\nn: 42, ok: true, x: ";
    QTest::newRow("addInfo no map") << QVariant(
        QVariantMap{{"creditCode", "7"}, {"bankName", "B"}, {"addInfo", "x"}})
                                    << "7  - B";
    // Long details are shown in full, without cutting, although each value has 300 characters.
    const QString longValue(300, QLatin1Char('w'));
    QTest::newRow("long values") << QVariant(
        templateEntry("7", "card", "Bank", {{"a", longValue}, {"b", longValue}}))
                                 << QStringLiteral("7 card - Bank\na: %1, b: %1").arg(longValue);
    QTest::newRow("entry no map") << QVariant(QStringLiteral("x")) << "  - ";
}

void TestTemplates::listEntryText()
{
    // An entry shows the account, its type, the bank and the details of "addInfo" in key
    // order; the entry's value is the template itself.
    QFETCH(QVariant, entry);
    QFETCH(QString, text);
    // A plain entry follows the odd one, to show that the first does not disturb the text or the
    // place of the next.
    const TemplateAnswers::TemplatesList list
        = TemplateAnswers::readTemplatesList(listParams({entry, templateEntry("2", "acc", "VTB")}));
    QCOMPARE(list.texts, (QStringList{"Create new template", text, "2 acc - VTB"}));
    QCOMPARE(list.values.value(1).toMap(), entry.toMap());
}

// Five entries more than the limit. The first ones are kept and leftOut reports the rest;
// numbering starts at 0, so "999" as the last text means that 1000 templates stay, with one more
// row for creating a template.
void TestTemplates::listCapped()
{
    QVariantList many;
    for (int i = 0; i < TemplateAnswers::kMaxTemplates + 5; ++i)
        many << templateEntry(QString::number(i), "card", "Bank");
    const TemplateAnswers::TemplatesList list = TemplateAnswers::readTemplatesList(listParams(many));
    QCOMPARE(list.texts.size(), TemplateAnswers::kMaxTemplates + 1);
    QCOMPARE(list.leftOut, 5);
    QCOMPARE(list.texts.last(), QStringLiteral("999 card - Bank"));
}

// Names are read from pName1 upwards and end at the first gap: 1, 2 and 4 give two names, 2 and 3
// give none. At most 99 are read, so 120 keys give 99.
void TestTemplates::parameterNames_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("names");
    QTest::newRow("1, 2 and 4") << QList<int>{1, 2, 4} << 2;
    QTest::newRow("none") << QList<int>{} << 0;
    QTest::newRow("from 2") << QList<int>{2, 3} << 0;
    QList<int> all;
    for (int n = 1; n <= 120; ++n)
        all << n;
    QTest::newRow("1 to 120") << all << 99;
}

void TestTemplates::parameterNames()
{
    QFETCH(QList<int>, keys);
    QFETCH(int, names);
    QVariantMap params;
    for (int n : keys)
        params.insert(QStringLiteral("pName%1").arg(n), QStringLiteral("N%1").arg(n));
    const QStringList found = TemplateAnswers::parameterNames(params);
    QCOMPARE(found.size(), names);
    // The order is that of the numbers. The map itself sorts its keys as text, where pName10 comes
    // before pName2, so walking through the map would give the names in another order.
    for (int i = 0; i < found.size(); ++i)
        QCOMPARE(found.at(i), QStringLiteral("N%1").arg(i + 1));
}

// The data handed to the provider form are built from the chosen template: creditCode becomes the
// account, and addInfo becomes the details for printing with the bank name added as Receiver.
// Without a creditCode the data map stays empty.
void TestTemplates::handOver_data()
{
    QTest::addColumn<QVariantMap>("entry");
    QTest::addColumn<QVariantMap>("data");
    QTest::newRow("with creditCode")
        << templateEntry("40817810", "card", "Sber", {{"Phone", "123"}, {"Name", "Ivanov"}})
        << QVariantMap{
               {"account", "40817810"},
               {"detailsForPrint", QVariantMap{{"Receiver", "Sber"}, {"Phone", "123"}, {"Name", "Ivanov"}}}};
    // A Receiver already in addInfo wins over the bank name "Sber" of the entry.
    QTest::newRow("a Receiver in addInfo")
        << templateEntry("1", "card", "Sber", {{"Receiver", "Other"}})
        << QVariantMap{{"account", "1"}, {"detailsForPrint", QVariantMap{{"Receiver", "Other"}}}};
    QTest::newRow("no bank name") << QVariantMap{{"creditCode", "2"}}
                                  << QVariantMap{{"account", "2"},
                                                 {"detailsForPrint", QVariantMap{{"Receiver", ""}}}};
    QVariantMap noCode = templateEntry("1", "card", "Sber", {{"a", "b"}});
    noCode.remove("creditCode");
    QTest::newRow("without creditCode") << noCode << QVariantMap();
}

void TestTemplates::handOver()
{
    QFETCH(QVariantMap, entry);
    QFETCH(QVariantMap, data);
    walkTo(TemplateAnswers::kListFunction);
    answer(answerWith(listParams({entry})));
    // Row 1 is the first template, after the row for creating one.
    chooseEntry(1);
    QCOMPARE(f->destinations().last(), QStringLiteral("showProviderParameterForm"));
    // Index 1 is the second argument of the recorded signal, the message map; the first is the
    // destination.
    const QVariantMap sent = f->sent->last().at(1).toMap();
    QCOMPARE(sent.value("providerId").toLongLong(), qint64(1586));
    QCOMPARE(sent.value("data").toMap(), data);
    // The account is also put into the provider's first parameter. For a template without
    // creditCode the key is missing, and the comparison is with an empty text.
    QCOMPARE(f->provider.params().at(0).value(), data.value("account").toString());
    // The list stays the viewer's screen.
    QCOMPARE(shown(), TemplatesController::templatesListView());
}

// The list stays open after a hand-over and has to react again: each choice opens the provider
// form, and none sends a request to the service.
void TestTemplates::chosenTwice()
{
    walkTo(TemplateAnswers::kListFunction);
    answer(answerWith(listParams({templateEntry("1", "card", "Sber")})));
    chooseEntry(1);
    chooseEntry(1);
    QCOMPARE(f->destinations().count(QStringLiteral("showProviderParameterForm")), 2);
    QCOMPARE(f->requests().size(), 1);
}

// A semicolon is refused because it separates the values in the request, and so are a tab and an
// empty text. A blank inside the text is accepted and sent unchanged.
void TestTemplates::parameterRefused_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("taken");
    QTest::newRow("a;b") << "a;b" << false;
    QTest::newRow("a tab") << "a\tb" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("plain") << "a b" << true;
}

void TestTemplates::parameterRefused()
{
    QFETCH(QString, value);
    QFETCH(bool, taken);
    walkToBankInformation(1);
    QVERIFY(clickOn(kMessages, kOk));
    // Typed or pasted: the inner line edit takes the text as it comes.
    edit(TemplatesController::parameterView())->lineEdit()->insert(value);
    QVERIFY(clickOn(TemplatesController::parameterView(), kNext));
    if (!taken) {
        QCOMPARE(shown(), TemplatesController::parameterView());
        // The refusal names the parameter that was asked for, and the screen stays so the value
        // can be corrected.
        QCOMPARE(titleOf(TemplatesController::parameterView()), QStringLiteral("Input field Name 1"));
        return;
    }
    QVERIFY(clickOn(kMessages, kNo));
    QCOMPARE(lastRequest().value("params"), QVariant(kBic + QLatin1Char(';') + value));
}

void TestTemplates::amountRefused_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QVariant>("sent");
    for (const char* refused : {"-5", "0", "", "1e3", "inf", "12.345", " 12", "0.00"})
        QTest::newRow(refused) << QString::fromLatin1(refused) << QVariant();
    QTest::newRow("12,5") << "12,5" << QVariant(12.5);
    QTest::newRow("12.5") << "12.5" << QVariant(12.5);
}

void TestTemplates::amountRefused()
{
    QFETCH(QString, amount);
    QFETCH(QVariant, sent);
    walkToBankInformation(0);
    QVERIFY(clickOn(kMessages, kOk));
    QVERIFY(clickOn(kMessages, kYes));
    edit(TemplatesController::amountView())->lineEdit()->insert(amount);
    QVERIFY(clickOn(TemplatesController::amountView(), kNext));
    if (!sent.isValid()) {
        QCOMPARE(shown(), TemplatesController::amountView());
        QCOMPARE(titleOf(TemplatesController::amountView()), QStringLiteral("Input field Pay amount sum"));
        // List and BIC check only: a refused amount must not start the registration.
        QCOMPARE(f->requests().size(), 2);
        return;
    }
    QCOMPARE(lastRequest().value("amount"), sent);
}

// The result is in minor units, the amount times the multiplier: "0.01" with 100 gives 1. With a
// multiplier of 1 there are no digits after the point, so "12.5" is refused while "12" gives 12.
void TestTemplates::readAmount_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("multiplier");
    QTest::addColumn<qint64>("minor");  // -1: refused
    // The largest accepted amount: 999999999.99 times 100 is 99999999999. The next row is one cent
    // above it and is refused.
    QTest::newRow("cap") << "999999999.99" << 100 << qint64(99999999999);
    QTest::newRow("above the cap") << "1000000000" << 100 << qint64(-1);
    QTest::newRow("one cent") << "0.01" << 100 << qint64(1);
    QTest::newRow("point last") << "12." << 100 << qint64(-1);
    QTest::newRow("two points") << "1.2.3" << 100 << qint64(-1);
    QTest::newRow("no minor digits") << "12.5" << 1 << qint64(-1);
    QTest::newRow("whole amount, no minor digits") << "12" << 1 << qint64(12);
    QTest::newRow("plus sign") << "+5" << 100 << qint64(-1);
    // Larger than a 64-bit number can hold, so it has to be refused instead of wrapping round to
    // some smaller amount.
    QTest::newRow("huge") << "99999999999999999999999" << 100 << qint64(-1);
}

void TestTemplates::readAmount()
{
    QFETCH(QString, text);
    QFETCH(int, multiplier);
    QFETCH(qint64, minor);
    // The 777 is there to be noticed: a refused text must leave the caller's number untouched, and
    // an accepted one must replace it.
    FixNumber amount(100, qint64(777));
    QCOMPARE(TemplateAnswers::readAmount(text, multiplier, &amount), minor >= 0);
    QCOMPARE(amount.value(), minor >= 0 ? minor : qint64(777));
}

// Texts from the service go into labels that could read them as rich text. The title of the list,
// the bank information and the parameter title must all use Qt::PlainText, so tags appear as the
// characters they are.
void TestTemplates::markupShownAsText()
{
    walkTo(TemplateAnswers::kListFunction);
    QVariantMap params = listParams({templateEntry("<b>1</b>", "card", "Bank")});
    params.insert("lastName", QStringLiteral("<i>Ivanov</i>"));
    answer(answerWith(params));
    auto* title = widget<TextLabel>(*f->viewer, TemplatesController::templatesListView(), kListTitle);
    QCOMPARE(title->label()->textFormat(), Qt::PlainText);
    QVERIFY(title->label()->text().startsWith(QStringLiteral("<i>Ivanov</i>")));
    chooseEntry(0);
    QVERIFY(clickOn(TemplatesController::bicView(), kNext));
    QVariantMap bank = bankParams(1);
    bank.insert("bank", QStringLiteral("<b>Bank</b>"));
    answer(answerWith(bank));
    auto* text = widget<TextLabel>(*f->viewer, kMessages, QStringLiteral("lblMessageBoxMessage"));
    QCOMPARE(text->label()->textFormat(), Qt::PlainText);
    QVERIFY(messageText().contains(QStringLiteral("<b>Bank</b>")));
    QVERIFY(clickOn(kMessages, kOk));
    QCOMPARE(
        widget<TextLabel>(*f->viewer, TemplatesController::parameterView(), kTitle)->label()->textFormat(),
        Qt::PlainText);
}

// The list is filled first with one entry and then with seven. The page size has to stay 4 in
// between; if it shrank to the single row of the first answer, the second would show one entry to
// a page.
void TestTemplates::listKeepsItsRowsPerPage()
{
    walkTo(TemplateAnswers::kListFunction);
    answer(answerWith(listParams({})));
    // The pointer is used again after the second answer, so the test needs the list screen to keep
    // the same widget while the flow goes back to the phone and returns.
    auto* list = widget<ListWidget>(*f->viewer, TemplatesController::templatesListView(), kList);
    QCOMPARE(list->tableWidget()->rowCount(), 1);
    QCOMPARE(list->rowOnPage(), 4);
    QVERIFY(clickOn(TemplatesController::templatesListView(), kListBack));
    typeInto(TemplatesController::phoneView(), kPhone);
    QVERIFY(clickOn(TemplatesController::phoneView(), kNext));
    QVariantList six;
    for (int i = 0; i < 6; ++i)
        six << templateEntry(QString::number(i), "card", "Bank");
    answer(answerWith(listParams(six)));
    QCOMPARE(list->rowOnPage(), 4);
    QCOMPARE(list->tableWidget()->rowCount(), 4);
    // Six templates and the row for creating one. The table holds four of the seven at a time, the
    // others wait on the next page.
    QCOMPARE(list->items().size(), 7);
}

// Creates the application object that widgets need and runs the private slots in their declared
// order. The class is declared in a source file, so the moc output has to be included after it for
// the Q_OBJECT parts to be compiled.
QTEST_MAIN(TestTemplates)
#include "tst_templates.moc"
