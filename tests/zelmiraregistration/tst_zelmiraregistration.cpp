// Customer registration on a shown viewer of the plug-in's build: the form, the walk
// through the input screens by real clicks and typed keys, the request it sends, the
// verdicts of the service's answers, the count-downs by the driven clock, and what is
// turned away or forgotten.

#include "clock.h"
#include "contexttranslator.h"
#include "inputparametercontroller.h"
#include "listwidget.h"
#include "messagecapture.h"
#include "messagescreen.h"
#include "registartioncontroller.h"
#include "screenstestsupport.h"
#include "zelmirafixture.h"
#include "zelmiraforms.h"
#include "zelmiranames.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QGraphicsView>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

#include <memory>

using namespace ScreensTest;
using namespace ZelmiraNames;

namespace {

// The view names serve twice: as keys for finding a screen's widgets in the viewer and as the
// values shownView() returns, so a walk step can check that the right screen is up before it
// touches it.
const QString kTextView = QStringLiteral("inputParameterView");
const QString kListView = QStringLiteral("inputListParameterView");
const QString kDateView = QStringLiteral("inputDateChooseParameterView");
const QString kMessageView = QStringLiteral("messagesView");

// An emptied entry: nothing typed, at most the phone mask's literals.
bool noPersonValueIn(const QString& entry)
{
    // QLineEdit leaves unfilled mask positions out of text(), so the phone mask 8(999)999-99-99
    // without digits reads "8()--". The entry is logged before returning false, because the
    // caller's QVERIFY would report only the failed condition.
    if (!entry.isEmpty() && entry != QLatin1String("8()--")) {
        qWarning().noquote() << "The entry holds" << entry;
        return false;
    }
    return true;
}

// A successful answer without a uid. The tests that go through answer() pass the request along
// with it, while strayAnswers() adds the uid itself.
QVariantMap ok(const QVariantMap& params)
{
    return {
        {QStringLiteral("result"), 0}, {QStringLiteral("error"), false}, {QStringLiteral("params"), params}};
}

}  // namespace

// Each test drives one RegistartionController on a fresh viewer: start() opens the phone screen,
// the walk helpers fill in the fields by clicks and keys, and the request is read back from the
// fixture. An answer then goes in through the viewer, and the run's end is seen on the two signal
// spies. Time moves only when seconds() is called, so a test can stop one second before a
// count-down ends. The helpers check the shown screen first, which makes a wrong turn fail where
// it happens.
class TestZelmiraRegistration : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void form_data();
    void form();
    void documentKinds();
    void parameterByName_data();
    void parameterByName();

    void backOnThePhoneScreen();
    void refusedAndTakenEntries_data();
    void refusedAndTakenEntries();
    void questionOncePerRun();
    void questionEndsWithPersonFieldsOnly_data();
    void questionEndsWithPersonFieldsOnly();
    void acceptedValuesShownAgain();
    void nextOnTheLastFieldSends();

    void requestMap_data();
    void requestMap();
    void address_data();
    void address();

    void verdicts_data();
    void verdicts();
    void verdictEndsOnce_data();
    void verdictEndsOnce();
    void waitTimesOut();
    void answerInsideTheSend_data();
    void answerInsideTheSend();
    void lateVerdict_data();
    void lateVerdict();

    void strayAnswers_data();
    void strayAnswers();
    void valuesClearedAtEachEnd_data();
    void valuesClearedAtEachEnd();
    void noInputWhileAMessageShows();
    void endedMessagesAreRetired();
    void projectMessageForm();
    void retireStopsEverything();
    void secondRunStartsEmpty();

private:
    QString shownView() const;
    LineEdit* textEdit() const { return widget<LineEdit>(*f->viewer, kTextView, kTextEdit); }
    QString shownTitle() const;
    QString messageText() const
    {
        return labelText(widget<TextLabel>(*f->viewer, kMessageView, kMessageText));
    }
    bool messageButtonShown(const QString& name) const;
    // Enters the text on the free-text screen and presses Next.
    void enterText(const QString& text);
    // Chooses the list's entry (0 for the first).
    void choose(int index);
    void enterDate(const QString& day, const QString& month, const QString& year);
    // The phone and the three names, up to the document question.
    void walkPerson();
    // Every field with Yes on the question; values by field name, an empty text skips an
    // optional field; "docType" is the list index.
    void walkAll(const QVariantMap& values);
    void seconds(int count);
    // An empty map when nothing has been sent, so reading a key from it gives an invalid value
    // instead of failing on an empty list.
    QVariantMap lastRequest() const { return f->requests().isEmpty() ? QVariantMap() : f->requests().last(); }
    // Answers the most recent request. In a test with two runs, answer the first before the second
    // one sends, or the answer goes to the wrong request.
    void answer(const QVariantMap& answerMap) { f->answer(lastRequest(), answerMap); }

    // The members stand in order of dependence: the controller works on the viewer, the spies
    // watch the controller, and the clock spans them all. init() fills them from the top and
    // cleanup() empties them from the dependent end.
    std::unique_ptr<Clock::DrivenScope> clock;
    std::unique_ptr<ZelmiraViewerFixture> f;
    std::unique_ptr<RegistartionController> c;
    std::unique_ptr<QSignalSpy> cancelled;
    std::unique_ptr<QSignalSpy> completed;
};

void TestZelmiraRegistration::init()
{
    // The driven clock is in place before the viewer and the controller exist, so no count-down of
    // theirs can begin on real time.
    clock = std::make_unique<Clock::DrivenScope>();
    f = std::make_unique<ZelmiraViewerFixture>();
    f->viewer->resize(800, 600);
    f->viewer->show();
    // The tests ask for isVisible() on labels and buttons, which is false for anything in a window
    // that is not shown. A failure here also makes Qt Test skip the test function.
    QVERIFY(QTest::qWaitForWindowExposed(f->viewer.get()));
    c = std::make_unique<RegistartionController>(f->viewer.get(), f->projectDir(),
                                                 ZelmiraForms::formsFolder(f->projectDir()));
    // The two ends of a run. A test that adds both counts checks that the run ended once,
    // whichever way it went.
    cancelled = std::make_unique<QSignalSpy>(c.get(), SIGNAL(cancelRegistration()));
    completed = std::make_unique<QSignalSpy>(c.get(), SIGNAL(registrationComplete()));
}

void TestZelmiraRegistration::cleanup()
{
    // The spies go first because they observe the controller. The controller goes before the
    // deferred deletes are run, so that what it leaves to deleteLater is destroyed while the
    // viewer is still there; the clock outlives them all.
    cancelled.reset();
    completed.reset();
    c.reset();
    runDeferredDeletes();
    f.reset();
    clock.reset();
}

QString TestZelmiraRegistration::shownView() const
{
    const QGraphicsScene* scene = f->viewer->graphicsView()->scene();
    for (const QString& view : {kTextView, kListView, kDateView, kMessageView}) {
        const WidgetsController* screen = f->viewer->widgetsController(view);
        if (screen && screen->scene() == scene)
            return view;
    }
    return QStringLiteral("<none>");
}

QString TestZelmiraRegistration::shownTitle() const
{
    // Meant for the three input screens. The label's name depends on the view, and a view other
    // than the list or the date falls through to the free-text label's name, so use messageText()
    // for the message screen.
    const QString view = shownView();
    const QString label = view == kListView ? kListLabel : view == kDateView ? kDateLabel : kTextLabel;
    return labelText(widget<TextLabel>(*f->viewer, view, label));
}

bool TestZelmiraRegistration::messageButtonShown(const QString& name) const
{
    // False for a hidden button and for one that does not exist, so a negated check passes in both
    // cases. isVisible() also needs the button's parents to be shown.
    PushButton* button = widget<PushButton>(*f->viewer, kMessageView, name);
    return button && button->isVisible();
}

void TestZelmiraRegistration::enterText(const QString& text)
{
    // The checks in this and the other walk helpers return from the helper only. The failure is
    // recorded, but the calling test goes on with its next line, so look at the first failure in
    // the output.
    QCOMPARE(shownView(), kTextView);
    LineEdit* edit = textEdit();
    QVERIFY(edit);
    // The entry may already hold the value accepted earlier in the run. Without clearing it the
    // typed text would be added to that value.
    edit->lineEdit()->clear();
    type(edit, text);
    QVERIFY(click(*f->viewer, kTextView, kTextNext));
}

void TestZelmiraRegistration::choose(int index)
{
    QCOMPARE(shownView(), kListView);
    auto* list = widget<ListWidget>(*f->viewer, kListView, kList);
    QVERIFY(list);
    // Each entry of the list is a cell widget in column 0 of its own row, so the index is the
    // table row. It is not the value sent: index 2 picks the third document kind, which goes out
    // as 3.
    QWidget* item = list->tableWidget()->cellWidget(index, 0);
    QVERIFY(item);
    auto* box = item->findChild<QGroupBox*>();
    QVERIFY(box);
    // The mouse release alone makes the choice, and the choice itself moves on to the next field.
    // There is no Next click here, unlike on the other two input screens.
    QTest::mouseRelease(box, Qt::LeftButton);
}

void TestZelmiraRegistration::enterDate(const QString& day, const QString& month, const QString& year)
{
    QCOMPARE(shownView(), kDateView);
    // Day, month and year are three separate entries. Each is cleared first, since the screen
    // fills in a date accepted earlier.
    for (const auto& part : {qMakePair(kDay, day), qMakePair(kMonth, month), qMakePair(kYear, year)}) {
        LineEdit* edit = widget<LineEdit>(*f->viewer, kDateView, part.first);
        QVERIFY(edit);
        edit->lineEdit()->clear();
        type(edit, part.second);
    }
    QVERIFY(click(*f->viewer, kDateView, kDateNext));
}

void TestZelmiraRegistration::walkPerson()
{
    // start() begins a new run, so this helper can also be called on a controller that has already
    // been used. kPerson holds the phone, last name, first name and second name, in the order of
    // the form's first four fields.
    c->start();
    for (const QString& value : kPerson)
        enterText(value);
    // The question has to follow the fourth field directly. Tests that call this helper rely on
    // the message screen being up and go straight on with Yes or No.
    QCOMPARE(shownView(), kMessageView);
    QCOMPARE(messageText(), kQuestion);
}

void TestZelmiraRegistration::walkAll(const QVariantMap& values)
{
    walkPerson();
    QVERIFY(click(*f->viewer, kMessageView, kYes));
    // The first four fields were entered by walkPerson(), so 16 of the 20 remain. They are walked
    // in form order, and Next on the last one sends the request without a further click.
    for (const RegistrationParameter& field : c->form().mid(4)) {
        // A field missing from the values gives an invalid QVariant, which each kind treats
        // differently: a list takes its first entry, a date takes 1.1.2000 and a text is left
        // empty. An unfilled walk therefore still sends a document type and two dates.
        const QVariant value = values.value(field.name);
        switch (field.kind) {
        case RegistrationParameter::List:
            choose(value.isValid() ? value.toInt() : 0);
            break;
        case RegistrationParameter::Date: {
            // "29.2.2024" splits into "29", "2" and "2024". Text that does not give exactly three
            // parts, such as the empty string of a missing value, falls back to the default date.
            const QStringList parts = value.toString().split(QLatin1Char('.'));
            if (parts.size() == 3)
                enterDate(parts.at(0), parts.at(1), parts.at(2));
            else
                enterDate(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("2000"));
            break;
        }
        default:
            enterText(value.toString());
            break;
        }
    }
}

void TestZelmiraRegistration::seconds(int count)
{
    // The clock moves in steps of 1000 ms instead of one jump. After seconds(19) a 20-second
    // count-down has one step left, which is how the tests check both sides of a limit.
    for (int i = 0; i < count; ++i)
        Clock::advance(1000);
}

// --- The form -------------------------------------------------------------------------

void TestZelmiraRegistration::form_data()
{
    // One row for each field, in the order in which the form must hold them. Kind 1 is a text
    // entry, 2 the list and 3 a date; the groups are the person's fields (1), the document's (2)
    // and the address (3).
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("group");
    QTest::addColumn<bool>("required");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("regExp");
    // In a Qt input mask the character after the semicolon is shown in the empty positions. A 9
    // demands a digit and a 0 permits one, so the series mask 9000000000 takes one to ten digits.
    // The phone mask has ten 9s, matching the expression's ten digits; its leading 8 is a literal
    // and does not count.
    const QString bullet(QChar(0x2022));
    const struct
    {
        const char* name;
        const char* title;
        int kind;
        int group;
        bool required;
        QString mask;
        QString regExp;
    } rows[] = {
        {"phone", "Phone number", 1, 1, true, QStringLiteral("8(999)999-99-99;") + bullet,
         QStringLiteral("^\\d{10}$")},
        {"lastName", "Lastname", 1, 1, true, {}, {}},
        {"firstName", "Firstname", 1, 1, true, {}, {}},
        {"secondName", "Secondname", 1, 1, true, {}, {}},
        {"docType", "Document type", 2, 2, false, {}, {}},
        {"docSeries", "Document series", 1, 2, false, QStringLiteral("9000000000;") + bullet, {}},
        {"docNumber", "Document number", 1, 2, false, QStringLiteral("90000000000000000000;") + bullet, {}},
        {"docIssuer", "Document issuer", 1, 2, false, {}, {}},
        {"docIssueDate", "Document issue date", 3, 2, false, {}, {}},
        {"birthday", "Birthday date", 3, 2, false, {}, {}},
        {"birthplace", "Birthplace", 1, 2, false, {}, {}},
        {"citizenship", "Citizenship", 1, 2, false, {}, {}},
        {"countrry", "Countrry", 1, 3, false, {}, {}},
        {"region", "Region", 1, 3, false, {}, {}},
        {"district", "District", 1, 3, false, {}, {}},
        {"city", "City", 1, 3, false, {}, {}},
        {"street", "Street", 1, 3, false, {}, {}},
        {"house", "House", 1, 3, false, {}, {}},
        {"building", "Building", 1, 3, false, {}, {}},
        {"apartment", "Apartment", 1, 3, false, {}, {}},
    };
    int index = 0;
    for (const auto& row : rows) {
        // The number in front of the tag is not decoration: form() reads it back to find the
        // field's position. "05 docType" stands for index 4, so moving a row changes the position
        // that it checks.
        QTest::addRow("%02d %s", ++index, row.name)
            << QString::fromLatin1(row.name) << QString::fromLatin1(row.title) << row.kind << row.group
            << row.required << row.mask << row.regExp;
    }
}

void TestZelmiraRegistration::form()
{
    QFETCH(QString, name);
    QFETCH(QString, title);
    QFETCH(int, kind);
    QFETCH(int, group);
    QFETCH(bool, required);
    QFETCH(QString, mask);
    QFETCH(QString, regExp);
    // The titles go through the translator in the plain class name's context.
    ContextTranslator translator("RegistartionController");
    QCoreApplication::installTranslator(&translator);
    // A controller of its own, built while the translator is installed. The translator is gone
    // again before the form is read, so the titles must have been translated during construction.
    // The controller from init() was built earlier and has plain titles.
    const RegistartionController translated(f->viewer.get(), QString(), QString());
    QCoreApplication::removeTranslator(&translator);

    const QList<RegistrationParameter> fields = translated.form();
    // Checked before at(), which must not be given an index beyond the end of the list.
    QCOMPARE(fields.size(), 20);
    // The first two characters of the tag give the position counted from 1: "05 docType" becomes
    // 5, then index 4.
    const int index = QString::fromLatin1(QTest::currentDataTag()).left(2).toInt() - 1;
    const RegistrationParameter& field = fields.at(index);
    QCOMPARE(field.name, name);
    QCOMPARE(field.title, QLatin1Char('<') + title + QLatin1Char('>'));
    QCOMPARE(field.kind, kind);
    QCOMPARE(field.group, group);
    QCOMPARE(field.required, required);
    QCOMPARE(field.mask, mask);
    QCOMPARE(field.regExp, regExp);
    // No field has a value before a run. A null value is also how the other tests recognise a
    // field that was refused or cleared.
    QVERIFY(field.value.isNull());
    // The document type is the one field with list entries; documentKinds() checks them.
    if (name != QLatin1String("docType")) {
        QVERIFY(field.listNames.isEmpty());
        QVERIFY(field.listValues.isEmpty());
    }
}

void TestZelmiraRegistration::documentKinds()
{
    const RegistrationParameter docType = c->parameterByName(QStringLiteral("docType"));
    QCOMPARE(docType.listNames,
             (QStringList{"Pasport Russian Federation", "Another Russian Federation document",
                          "Pasport not Russian Federation", "Another not Russian Federation document"}));
    QCOMPARE(docType.listValues.size(), 4);
    for (int i = 0; i < 4; ++i) {
        // The values must be ints and not text, because the chosen one is placed in the request as
        // it is. They run from 1 to 4 while the list index runs from 0 to 3.
        QCOMPARE(docType.listValues.at(i).userType(), int(QMetaType::Int));
        QCOMPARE(docType.listValues.at(i).toInt(), i + 1);
    }
}

void TestZelmiraRegistration::parameterByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expectedName");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("group");
    QTest::addColumn<bool>("required");
    QTest::newRow("city") << "city"
                          << "city" << 1 << 3 << false;
    // A name that is not found gives a default field and no error: empty name, kind -1, group 1
    // and required. A caller can recognise it by the empty name or the kind, but not by the group,
    // which real fields share.
    QTest::newRow("unknown") << "nosuchfield"
                             << "" << -1 << 1 << true;
    // The lookup compares names exactly, so "City" does not find "city".
    QTest::newRow("case differs") << "City"
                                  << "" << -1 << 1 << true;
}

void TestZelmiraRegistration::parameterByName()
{
    QFETCH(QString, name);
    QFETCH(QString, expectedName);
    QFETCH(int, kind);
    QFETCH(int, group);
    QFETCH(bool, required);
    const RegistrationParameter field = c->parameterByName(name);
    QCOMPARE(field.name, expectedName);
    // "city" is the only row with a name that exists, so the title can be fixed here without a
    // column of its own.
    QCOMPARE(field.title, expectedName.isEmpty() ? QString() : QStringLiteral("City"));
    QCOMPARE(field.kind, kind);
    QCOMPARE(field.group, group);
    QCOMPARE(field.required, required);
    QVERIFY(field.value.isNull());
    QVERIFY(field.mask.isEmpty() && field.regExp.isEmpty() && field.listNames.isEmpty());
}

// --- The walk -------------------------------------------------------------------------

void TestZelmiraRegistration::backOnThePhoneScreen()
{
    c->start();
    QCOMPARE(shownView(), kTextView);
    QCOMPARE(shownTitle(), QStringLiteral("Phone number"));
    QVERIFY(click(*f->viewer, kTextView, kTextBack));
    // There is no field before the phone, so Back ends the run. The controller only emits the
    // signal: the phone screen stays up, and no message screen has been created at all.
    QCOMPARE(cancelled->count(), 1);
    QVERIFY(f->sent->isEmpty());
    QVERIFY(!f->viewer->widgetsController(kMessageView));
    QCOMPARE(shownView(), kTextView);
}

void TestZelmiraRegistration::refusedAndTakenEntries_data()
{
    QTest::addColumn<int>("field");  // 0 phone, 1 last name
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("value");
    QTest::newRow("empty phone") << 0 << "" << false << "";
    // The mask accepts the nine digits, but the expression wants ten, so the refusal comes when
    // Next is pressed.
    QTest::newRow("nine digits") << 0 << "912345678" << false << "";
    // The entry displays 8(912)345-67-89, while the stored value is the ten typed digits without
    // the 8, the brackets and the dashes.
    QTest::newRow("ten digits") << 0 << "9123456789" << true << "9123456789";
    // The mask lets no letter through, so this ends up as an empty phone.
    QTest::newRow("letters in the phone") << 0 << "abc" << false << "";
    QTest::newRow("empty last name") << 1 << "" << false << "";
    QTest::newRow("last name") << 1 << "Petrov" << true << "Petrov";
}

void TestZelmiraRegistration::refusedAndTakenEntries()
{
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(bool, taken);
    QFETCH(QString, value);
    c->start();
    // The last name is asked only after the phone has been accepted.
    if (field == 1)
        enterText(kPerson.at(0));
    // Copied before typing. Its title is needed afterwards, both as the expected title and as part
    // of the refusal text.
    const RegistrationParameter asked = c->form().at(field);
    QCOMPARE(shownTitle(), asked.title);
    enterText(typed);
    const RegistrationParameter after = c->parameterByName(asked.name);
    if (taken) {
        // An accepted entry is stored under the field's name and the screen moves on; the next
        // field's title is the proof of that.
        QCOMPARE(after.value, QVariant(value));
        QCOMPARE(shownTitle(), c->form().at(field + 1).title);
    } else {
        QVERIFY(after.value.isNull());
        // A refusal keeps the customer on the same field. For the phone the title becomes "Input
        // field Phone number", and the entry is marked by a style sheet. Nothing is stored, so the
        // field's value stays null.
        QCOMPARE(shownTitle(), QStringLiteral("Input field %1").arg(asked.title));
        QVERIFY(!textEdit()->lineEdit()->styleSheet().isEmpty());
    }
    QVERIFY(f->sent->isEmpty());
}

void TestZelmiraRegistration::questionOncePerRun()
{
    walkPerson();
    QVERIFY(messageButtonShown(kYes));
    QVERIFY(messageButtonShown(kNo));
    QVERIFY(!messageButtonShown(kOk));
    // The captions are split over two lines, so the line break is part of the text compared.
    QCOMPARE(widget<PushButton>(*f->viewer, kMessageView, kYes)->localizedText(),
             QStringLiteral("Input\nparameters"));
    QCOMPARE(widget<PushButton>(*f->viewer, kMessageView, kNo)->localizedText(),
             QStringLiteral("Skip\ninput"));

    // Yes shows the list of the four document kinds.
    QVERIFY(click(*f->viewer, kMessageView, kYes));
    QCOMPARE(shownView(), kListView);
    QCOMPARE(shownTitle(), QStringLiteral("Document type"));
    auto* list = widget<ListWidget>(*f->viewer, kListView, kList);
    QCOMPARE(list->items().size(), 4);
    // Index 2 is the third kind. The text the customer sees is stored under "display" in the
    // list's item.
    QCOMPARE(list->items().at(2).value(QStringLiteral("display")).toString(),
             QStringLiteral("Pasport not Russian Federation"));

    // Back to the second name and on again: the list at once, no second question.
    QVERIFY(click(*f->viewer, kListView, kListBack));
    QCOMPARE(shownView(), kTextView);
    // Going back fills in the accepted second name, so Next can be pressed without typing it
    // again.
    QCOMPARE(textEdit()->lineEdit()->text(), kPerson.at(3));
    QVERIFY(click(*f->viewer, kTextView, kTextNext));
    QCOMPARE(shownView(), kListView);
    // The question waits no more: its 20 seconds send nothing.
    seconds(25);
    QVERIFY(f->sent->isEmpty());
    QCOMPARE(shownView(), kListView);
}

void TestZelmiraRegistration::questionEndsWithPersonFieldsOnly_data()
{
    QTest::addColumn<bool>("byTimeout");
    QTest::newRow("No") << false;
    QTest::newRow("20 seconds") << true;
}

void TestZelmiraRegistration::questionEndsWithPersonFieldsOnly()
{
    // No and the end of the count-down must lead to the same request, so both rows share the
    // checks that follow.
    QFETCH(bool, byTimeout);
    walkPerson();
    if (byTimeout) {
        // Checks both sides of the limit: nothing is sent after 19 seconds, and the request goes
        // out with the 20th.
        seconds(19);
        QVERIFY(f->sent->isEmpty());
        seconds(1);
    } else {
        QVERIFY(click(*f->viewer, kMessageView, kNo));
    }
    QCOMPARE(f->requests().size(), 1);
    const QVariantMap request = lastRequest();
    // keys() returns a map's keys sorted, so kPersonKeys has to be sorted too. Comparing the whole
    // list also shows that no document field and no address was sent.
    QCOMPARE(request.keys(), kPersonKeys);
    QCOMPARE(request.value(QStringLiteral("phone")), QVariant(kPerson.at(0)));
    QCOMPARE(request.value(QStringLiteral("secondName")), QVariant(kPerson.at(3)));
    QCOMPARE(shownView(), kMessageView);
    QCOMPARE(messageText(), kWaiting);
    // The waiting message offers no button, so the customer cannot end it; an answer or the
    // time-out does.
    QVERIFY(!messageButtonShown(kOk) && !messageButtonShown(kYes) && !messageButtonShown(kNo));
}

void TestZelmiraRegistration::acceptedValuesShownAgain()
{
    walkPerson();
    QVERIFY(click(*f->viewer, kMessageView, kYes));
    // Choosing the first document kind leads to the series, the number, the issuer and the issue
    // date, in that order. The date's Next then brings up the birthday, where the walk back
    // begins.
    choose(0);
    enterText(QStringLiteral("4510"));
    enterText(QStringLiteral("123456"));
    enterText(QStringLiteral("Office"));
    enterDate(QStringLiteral("5"), QStringLiteral("3"), QStringLiteral("2020"));
    QCOMPARE(shownTitle(), QStringLiteral("Birthday date"));
    // Back to the issue date and the issuer: their accepted values show again.
    QVERIFY(click(*f->viewer, kDateView, kDateBack));
    QCOMPARE(shownTitle(), QStringLiteral("Document issue date"));
    // The parts come back as they were typed, "5" and not "05", although the request pads them.
    QCOMPARE(widget<LineEdit>(*f->viewer, kDateView, kDay)->lineEdit()->text(), QStringLiteral("5"));
    QCOMPARE(widget<LineEdit>(*f->viewer, kDateView, kMonth)->lineEdit()->text(), QStringLiteral("3"));
    QCOMPARE(widget<LineEdit>(*f->viewer, kDateView, kYear)->lineEdit()->text(), QStringLiteral("2020"));
    QVERIFY(click(*f->viewer, kDateView, kDateBack));
    QCOMPARE(shownView(), kTextView);
    QCOMPARE(textEdit()->lineEdit()->text(), QStringLiteral("Office"));
    // What is typed on a screen that is left is not taken.
    type(textEdit(), QStringLiteral(" North"));
    QVERIFY(click(*f->viewer, kTextView, kTextBack));
    // Back discards what was added: the entry read "Office North", and the stored value is still
    // "Office".
    QCOMPARE(c->parameterByName(QStringLiteral("docIssuer")).value, QVariant(QStringLiteral("Office")));
}

void TestZelmiraRegistration::nextOnTheLastFieldSends()
{
    walkAll({});
    QCOMPARE(f->requests().size(), 1);
    QCOMPARE(messageText(), kWaiting);
    // Every optional text left empty: no value, no address.
    const QVariantMap request = lastRequest();
    QVERIFY(!request.contains(QStringLiteral("docSeries")));
    QVERIFY(!request.contains(QStringLiteral("address")));
    // The list has no way to choose nothing: walkAll() takes index 0, which is sent as 1. The two
    // dates are filled in by the same helper and are therefore not checked here.
    QCOMPARE(request.value(QStringLiteral("docType")), QVariant(1));
}

// --- The request ----------------------------------------------------------------------

void TestZelmiraRegistration::requestMap_data()
{
    // docType is the list index to choose, and sentDocType is the value expected in the request,
    // one higher.
    QTest::addColumn<int>("docType");
    QTest::addColumn<int>("sentDocType");
    QTest::newRow("another Russian document") << 1 << 2;
    QTest::newRow("foreign passport") << 2 << 3;
}

void TestZelmiraRegistration::requestMap()
{
    QFETCH(int, docType);
    QFETCH(int, sentDocType);
    walkAll({{QStringLiteral("docType"), docType},
             {QStringLiteral("docSeries"), QStringLiteral("4510")},
             {QStringLiteral("docNumber"), QStringLiteral("123456")},
             {QStringLiteral("docIssuer"), QStringLiteral("Office")},
             {QStringLiteral("docIssueDate"), QStringLiteral("29.2.2024")},
             {QStringLiteral("birthday"), QStringLiteral("5.3.1980")},
             {QStringLiteral("birthplace"), QStringLiteral("Tver")},
             {QStringLiteral("citizenship"), QStringLiteral("RU")}});
    // The walk gives no address field, so this request has the document fields but no "address"
    // key; the key comparison below depends on that.
    QCOMPARE(f->requests().size(), 1);
    const QVariantMap request = lastRequest();
    // The type is checked on its own before the number, since toInt() would also accept the text
    // "2".
    QCOMPARE(request.value(QStringLiteral("docType")).userType(), int(QMetaType::Int));
    QCOMPARE(request.value(QStringLiteral("docType")).toInt(), sentDocType);
    // Dates at midnight of the local day, without a zone part.
    QCOMPARE(request.value(QStringLiteral("docIssueDate")), QVariant(QStringLiteral("2024-02-29T00:00:00")));
    // Day and month are padded to two digits: "5.3.1980" becomes 1980-03-05.
    QCOMPARE(request.value(QStringLiteral("birthday")), QVariant(QStringLiteral("1980-03-05T00:00:00")));
    QCOMPARE(request.value(QStringLiteral("docSeries")), QVariant(QStringLiteral("4510")));
    QCOMPARE(request.value(QStringLiteral("function")), QVariant(QStringLiteral("reg")));
    QCOMPARE(request.value(QStringLiteral("currencyId")), QVariant(643));
    const qint64 uid = request.value(QStringLiteral("uid")).toString().toLongLong();
    QVERIFY(uid > 0);
    // Reading the uid as a number and writing it back must give the same text, which rules out a
    // plus sign, blanks and leading zeros. The answer's uid is compared as exact text, so a second
    // spelling of the same number would not match.
    QCOMPARE(request.value(QStringLiteral("uid")).toString(), QString::number(uid));
    QStringList keys = kPersonKeys;
    keys << QStringLiteral("birthday") << QStringLiteral("birthplace") << QStringLiteral("citizenship")
         << QStringLiteral("docIssueDate") << QStringLiteral("docIssuer") << QStringLiteral("docNumber")
         << QStringLiteral("docSeries") << QStringLiteral("docType");
    // The document's names are appended behind the person's, so the list is sorted again to match
    // the order of keys().
    keys.sort();
    QCOMPARE(request.keys(), keys);
    // The envelope goes to the service's destination.
    const QVariantMap envelope = f->sent->last().at(1).toMap();
    QCOMPARE(envelope.value(QStringLiteral("destination")), QVariant(QStringLiteral("/app/zelMiraRequest")));
}

void TestZelmiraRegistration::address_data()
{
    QTest::addColumn<QVariantMap>("values");
    QTest::addColumn<QString>("address");  // "<none>": no "address" key
    // Lets a row be written as pairs of plain literals. The keys are field names, as walkAll()
    // expects them, including the form's own spelling "countrry".
    const auto v = [](std::initializer_list<std::pair<const char*, const char*>> list) {
        QVariantMap map;
        for (const auto& entry : list)
            map.insert(QLatin1String(entry.first), QLatin1String(entry.second));
        return map;
    };
    QTest::newRow("none") << QVariantMap() << "<none>";
    // Country, region, city and house keep their place even when empty; district, street, building
    // and apartment appear only when filled. Here the parts are "", "", City and House, which
    // joined by a comma and a blank give ", , City, House".
    QTest::newRow("city and house") << v({{"city", "City"}, {"house", "House"}}) << ", , City, House";
    QTest::newRow("all eight") << v({{"countrry", "Country"},
                                     {"region", "Region"},
                                     {"district", "District"},
                                     {"city", "City"},
                                     {"street", "Street"},
                                     {"house", "House"},
                                     {"building", "Building"},
                                     {"apartment", "Apartment"}})
                               << "Country, Region, District, City, Street, House, Building, Apartment";
    // The filled district adds a fifth part between region and city: "", "", D, "" and "", which
    // gives ", , D, , " with the blank at the end.
    QTest::newRow("district only") << v({{"district", "D"}}) << ", , D, , ";
    QTest::newRow("street only") << v({{"street", "S"}}) << ", , , S, ";
    // The building follows the four fixed parts, which are all empty, so four separators stand in
    // front of B.
    QTest::newRow("building only") << v({{"building", "B"}}) << ", , , , B";
    QTest::newRow("apartment only") << v({{"apartment", "A"}}) << ", , , , A";
}

void TestZelmiraRegistration::address()
{
    QFETCH(QVariantMap, values);
    QFETCH(QString, address);
    walkAll(values);
    QCOMPARE(f->requests().size(), 1);
    const QVariantMap request = lastRequest();
    QCOMPARE(request.value(QStringLiteral("address"), QStringLiteral("<none>")).toString(), address);
    // The address fields never go out under their own names.
    for (const RegistrationParameter& field : c->form()) {
        if (field.group == RegistrationParameter::Address)
            QVERIFY2(!request.contains(field.name), qPrintable(field.name));
    }
}

// --- The answer -----------------------------------------------------------------------

void TestZelmiraRegistration::verdicts_data()
{
    QTest::addColumn<QVariantMap>("answer");
    QTest::addColumn<QString>("text");  // "<hidden>": the message label shows nothing
    QTest::addColumn<QString>("okCaption");
    QTest::addColumn<bool>("success");
    QTest::addColumn<QString>("logLine");
    // The customer sees only the number 7. The service's "resultDescription" goes to the log in
    // quotes, and the description "Bad" is used in neither place, because the result is judged
    // before the error flag.
    QTest::newRow("result before error")
        << QVariantMap{{"result", 7}, {"error", true}, {"description", "Bad"}, {"resultDescription", "Busy"}}
        << "Registration fails. Server error(7)"
        << "Continue" << false << "Zelmira registration serber error 7 \"Busy\"";
    QTest::newRow("error without description")
        << QVariantMap{{"result", 0}, {"error", true}} << "Registration fails. "
        << "Continue" << false << "";
    QTest::newRow("error with description")
        << QVariantMap{{"error", true}, {"description", "Blocked"}} << "Registration fails. Blocked"
        << "Continue" << false << "";
    // With an empty description there is nothing to show, so the label is hidden instead of
    // standing there blank. The button still ends the run as a success.
    QTest::newRow("success with empty description") << ok({{"description", ""}}) << "<hidden>"
                                                    << "Create\npay template" << true << "";
    QTest::newRow("success with description") << ok({{"description", "Welcome"}}) << "Welcome"
                                              << "Create\npay template" << true << "";
    QTest::newRow("success without params") << QVariantMap{{"result", 0}} << "Registration complete"
                                            << "Create\npay template" << true << "";
    QTest::newRow("markup shown as text") << QVariantMap{{"error", true}, {"description", "<b>Blocked</b>"}}
                                          << "Registration fails. <b>Blocked</b>"
                                          << "Continue" << false << "";
}

void TestZelmiraRegistration::verdicts()
{
    QFETCH(QVariantMap, answer);
    QFETCH(QString, text);
    QFETCH(QString, okCaption);
    QFETCH(bool, success);
    QFETCH(QString, logLine);
    walkPerson();
    QVERIFY(click(*f->viewer, kMessageView, kNo));
    // Capturing starts once the request has been sent, so the checks below cover what is logged
    // while the answer is handled, not the walk before it.
    MessageCapture capture;
    // The fetched column has the same name as the helper and hides it, hence the explicit "this".
    this->answer(answer);
    QCOMPARE(shownView(), kMessageView);
    auto* label = widget<TextLabel>(*f->viewer, kMessageView, kMessageText);
    if (text == QLatin1String("<hidden>")) {
        QVERIFY(label->isHidden());
    } else {
        QVERIFY(label->isVisible());
        QCOMPARE(labelText(label), text);
        // With the text format left on automatic, QLabel would render "<b>Blocked</b>" in bold.
        // Plain text shows the tags as characters.
        QCOMPARE(label->label()->textFormat(), Qt::PlainText);
    }
    QVERIFY(messageButtonShown(kOk));
    QVERIFY(!messageButtonShown(kYes) && !messageButtonShown(kNo));
    QCOMPARE(widget<PushButton>(*f->viewer, kMessageView, kOk)->localizedText(), okCaption);
    if (!logLine.isEmpty())
        QVERIFY2(capture.all().contains(logLine), qPrintable(capture.all().join(QLatin1Char('\n'))));
    // No customer value reaches the log.
    for (const QString& line : capture.all()) {
        for (const QString& value : kPerson)
            QVERIFY2(!line.contains(value), qPrintable(line));
    }
    // The request stops being pending as soon as the verdict shows, before the customer presses
    // the button.
    QVERIFY(!c->isPending());
    QVERIFY(click(*f->viewer, kMessageView, kOk));
    // Both verdicts use the same button; the verdict decides which of the two signals it emits.
    QCOMPARE(completed->count(), success ? 1 : 0);
    QCOMPARE(cancelled->count(), success ? 0 : 1);
}

void TestZelmiraRegistration::verdictEndsOnce_data()
{
    QTest::addColumn<bool>("success");
    QTest::addColumn<bool>("byButton");
    QTest::newRow("success, button") << true << true;
    QTest::newRow("success, 15 seconds") << true << false;
    QTest::newRow("error, button") << false << true;
    QTest::newRow("error, 15 seconds") << false << false;
}

void TestZelmiraRegistration::verdictEndsOnce()
{
    // Both kinds of verdict can end by the button or by their own 15 seconds, which makes four
    // rows.
    QFETCH(bool, success);
    QFETCH(bool, byButton);
    walkPerson();
    QVERIFY(click(*f->viewer, kMessageView, kNo));
    answer(success ? ok({}) : QVariantMap{{"error", true}});
    if (byButton) {
        QVERIFY(click(*f->viewer, kMessageView, kOk));
    } else {
        seconds(14);
        // After 14 of the 15 seconds neither signal may have been emitted. The next second emits
        // one.
        QCOMPARE(completed->count() + cancelled->count(), 0);
        seconds(1);
    }
    // The expected signal is checked for one emission here, and the sum at the end then shows that
    // the other was not emitted either.
    QSignalSpy& ended = success ? *completed : *cancelled;
    QCOMPARE(ended.count(), 1);
    // The message has ended: neither its button, still on screen, nor more time end it
    // again, while the ended controller still waits for its deletion.
    QVERIFY(click(*f->viewer, kMessageView, kOk));
    seconds(60);
    QCOMPARE(completed->count() + cancelled->count(), 1);
}

void TestZelmiraRegistration::waitTimesOut()
{
    walkPerson();
    QVERIFY(click(*f->viewer, kMessageView, kNo));
    // The request waits for 60 seconds. At 59 it is still pending; the next step replaces the
    // waiting text with the time-out message, which has a button and a 15-second count-down of its
    // own.
    seconds(59);
    QCOMPARE(messageText(), kWaiting);
    QVERIFY(c->isPending());
    seconds(1);
    QCOMPARE(messageText(), kNoAnswer);
    QVERIFY(messageButtonShown(kOk));
    QVERIFY(!c->isPending());
    seconds(15);
    QCOMPARE(cancelled->count(), 1);
    seconds(120);
    // Two more minutes bring neither a second cancellation nor a repeated request: a time-out is
    // not followed by another attempt.
    QCOMPARE(cancelled->count(), 1);
    QCOMPARE(f->requests().size(), 1);
}

void TestZelmiraRegistration::answerInsideTheSend_data()
{
    QTest::addColumn<QVariantMap>("answer");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("success");
    QTest::newRow("success") << ok({{"description", "Welcome"}}) << "Welcome" << true;
    QTest::newRow("decline") << QVariantMap{{"error", true}, {"description", "Blocked"}}
                             << "Registration fails. Blocked" << false;
    QTest::newRow("server error") << QVariantMap{{"result", 7}} << "Registration fails. Server error(7)"
                                  << false;
}

void TestZelmiraRegistration::answerInsideTheSend()
{
    QFETCH(QVariantMap, answer);
    QFETCH(QString, text);
    QFETCH(bool, success);
    // A host that answers directly, before the send returns.
    connect(f->viewer.get(), &ZelmiraFormViewer::sendMessage, this,
            [this, answer](const QString& destination, const QVariant& data) {
                // The same signal can carry other messages to the host; only the service's
                // envelope holds a request to answer. The request is taken from this envelope
                // instead of the fixture's record, which need not contain it yet.
                if (destination == QLatin1String("sendStompMessage"))
                    f->answer(data.toMap().value(QStringLiteral("messageData")).toMap(), answer);
            });
    walkPerson();
    QVERIFY(click(*f->viewer, kMessageView, kNo));
    QCOMPARE(f->requests().size(), 1);
    // The verdict stays on screen: no waiting screen is laid over it.
    QCOMPARE(shownView(), kMessageView);
    QCOMPARE(messageText(), text);
    QVERIFY(messageButtonShown(kOk));
    // Control returned to the sending code after the verdict was shown. Whatever runs behind the
    // send must not put the request back to waiting.
    QVERIFY(!c->isPending());
    // The verdict's own 15 seconds end the run, once; no time-out follows.
    seconds(14);
    QCOMPARE(completed->count() + cancelled->count(), 0);
    seconds(1);
    QCOMPARE(completed->count(), success ? 1 : 0);
    QCOMPARE(cancelled->count(), success ? 0 : 1);
    seconds(120);
    // 135 seconds have passed since the send, well beyond the 60 of the wait, so a wait count-down
    // started after the answer would have replaced the text by now.
    QCOMPARE(messageText(), text);
    QCOMPARE(completed->count() + cancelled->count(), 1);
    QCOMPARE(f->requests().size(), 1);
}

void TestZelmiraRegistration::lateVerdict_data()
{
    // end: how the time-out message ended before the answer came, "" while it shows.
    QTest::addColumn<QVariantMap>("answer");
    // Selects how the time-out message ends before the answer is given. With either end the run is
    // over, so the text stays kNoAnswer even though the answer reports success.
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("text");  // the message afterwards
    QTest::addColumn<bool>("success");
    QTest::newRow("registered while the time-out shows") << ok({{"description", "Welcome"}}) << ""
                                                         << "Welcome" << true;
    QTest::newRow("declined while the time-out shows")
        << QVariantMap{{"error", true}, {"description", "Blocked"}} << ""
        << "Registration fails. Blocked" << false;
    QTest::newRow("registered after its Continue")
        << ok({{"description", "Welcome"}}) << "button" << kNoAnswer << false;
    QTest::newRow("registered after its 15 seconds")
        << ok({{"description", "Welcome"}}) << "seconds" << kNoAnswer << false;
}

void TestZelmiraRegistration::lateVerdict()
{
    QFETCH(QVariantMap, answer);
    QFETCH(QString, end);
    QFETCH(QString, text);
    QFETCH(bool, success);
    walkPerson();
    QVERIFY(click(*f->viewer, kMessageView, kNo));
    seconds(60);
    QCOMPARE(messageText(), kNoAnswer);
    if (end == QLatin1String("button"))
        QVERIFY(click(*f->viewer, kMessageView, kOk));
    else if (end == QLatin1String("seconds"))
        seconds(15);
    // Nothing is cancelled while the time-out message still shows. Its button or its 15 seconds
    // cancel the run once, before the answer arrives.
    const int cancelledBefore = cancelled->count();
    QCOMPARE(cancelledBefore, end.isEmpty() ? 0 : 1);
    MessageCapture capture;
    this->answer(answer);
    QCOMPARE(shownView(), kMessageView);
    // In the rows where the run has ended, the message screen is still up with its old text:
    // ending a run emits a signal but takes no screen away.
    QCOMPARE(messageText(), text);
    if (!end.isEmpty()) {
        // The run has ended: the answer is dropped with a log line.
        QVERIFY2(capture.all().join(QLatin1Char('\n')).contains(QStringLiteral("no request is pending")),
                 qPrintable(capture.all().join(QLatin1Char('\n'))));
        seconds(60);
        QCOMPARE(completed->count(), 0);
        QCOMPARE(cancelled->count(), 1);
        return;
    }
    // The late verdict replaced the time-out message: its button ends the run as the
    // verdict says, and the time-out message ends nothing any more.
    QVERIFY(!c->isPending());
    QVERIFY(click(*f->viewer, kMessageView, kOk));
    QCOMPARE(completed->count(), success ? 1 : 0);
    QCOMPARE(cancelled->count(), success ? 0 : 1);
    // Long enough for the 15 seconds of both messages, the replaced one and the verdict, so a
    // count-down left running would show up as a second end.
    seconds(60);
    QCOMPARE(completed->count() + cancelled->count(), 1);
    // A second copy of the answer changes nothing.
    this->answer(answer);
    QCOMPARE(messageText(), text);
    QCOMPARE(completed->count() + cancelled->count(), 1);
    QCOMPARE(f->requests().size(), 1);
}

// --- What is turned away --------------------------------------------------------------

void TestZelmiraRegistration::strayAnswers_data()
{
    // when: "before" (no request sent yet), "waiting", "answered" (after a verdict),
    // "timedout". uid: "<pending>" the request's, "<none>" no key, else the text.
    QTest::addColumn<QString>("when");
    // The uid matters only in rows with a message; the others leave it empty.
    QTest::addColumn<QString>("uid");
    QTest::addColumn<bool>("withMessage");
    QTest::addColumn<QString>("shown");  // the message text after it, "<input>" the input screen
    QTest::addColumn<QString>("logged");  // a part of the log line, "" for none
    // With no request sent there is nothing to compare with, so even a uid of 0 must not pass for
    // a match.
    QTest::newRow("uid 0 before a request") << "before"
                                            << "0" << true << "<input>"
                                            << "no request is pending";
    QTest::newRow("no uid before a request") << "before"
                                             << "<none>" << true << "<input>"
                                             << "no request is pending";
    QTest::newRow("no message before a request") << "before"
                                                 << "" << false << "<input>"
                                                 << "no registration request";
    QTest::newRow("wrong uid while waiting") << "waiting"
                                             << "12345" << true << kWaiting << "12345";
    QTest::newRow("no uid while waiting") << "waiting"
                                          << "<none>" << true << kWaiting << "it has no uid";
    // The one row in which a malformed message ends the wait. An answer with a wrong uid may
    // belong to someone else and is dropped, whereas a message with no answer in it yields the
    // unknown-answer verdict.
    QTest::newRow("no message while waiting") << "waiting"
                                              << "" << false << kUnknown << "";
    QTest::newRow("twice") << "answered"
                           << "<pending>" << true << "Welcome"
                           << "no request is pending";
    // A late answer replaces the time-out message while it shows.
    QTest::newRow("after the time-out") << "timedout"
                                        << "<pending>" << true << "Stray"
                                        << "";
    QTest::newRow("wrong uid after the time-out") << "timedout"
                                                  << "12345" << true << kNoAnswer << "12345";
    QTest::newRow("no message after the time-out") << "timedout"
                                                   << "" << false << kNoAnswer << "no registration request";
    QTest::newRow("no message after the verdict") << "answered"
                                                  << "" << false << "Welcome"
                                                  << "no registration request";
}

void TestZelmiraRegistration::strayAnswers()
{
    QFETCH(QString, when);
    QFETCH(QString, uid);
    QFETCH(bool, withMessage);
    QFETCH(QString, shown);
    QFETCH(QString, logged);
    QString pendingUid;
    if (when == QLatin1String("before")) {
        c->start();
    } else {
        walkPerson();
        QVERIFY(click(*f->viewer, kMessageView, kNo));
        // Kept so that a row can answer with the real uid. In the "before" rows no request exists
        // and the text stays empty.
        pendingUid = lastRequest().value(QStringLiteral("uid")).toString();
        if (when == QLatin1String("answered"))
            answer(ok({{"description", "Welcome"}}));
        else if (when == QLatin1String("timedout"))
            seconds(60);
    }
    // Taken before the stray message, so that the check at the end compares what the message
    // itself changed.
    const int cancelledBefore = cancelled->count();
    MessageCapture capture;
    QVariantMap message;
    if (withMessage) {
        QVariantMap answerMap = ok({{"description", "Stray"}});
        // "<pending>" is replaced by the request's uid, while "12345" and "0" contain no such mark
        // and go in unchanged.
        if (uid != QLatin1String("<none>"))
            answerMap.insert(QStringLiteral("uid"),
                             QString(uid).replace(QStringLiteral("<pending>"), pendingUid));
        message.insert(QStringLiteral("message"), answerMap);
    } else {
        message.insert(QStringLiteral("other"), 1);
    }
    // Sent by the viewer's signal directly and not through the fixture's answer(), because the
    // message has to keep its wrong, missing or malformed parts.
    emit f->viewer->incomingMessage(message);

    if (shown == QLatin1String("<input>")) {
        QCOMPARE(shownView(), kTextView);
        QCOMPARE(shownTitle(), QStringLiteral("Phone number"));
    } else {
        QCOMPARE(shownView(), kMessageView);
        QCOMPARE(messageText(), shown);
    }
    if (!logged.isEmpty()) {
        const QString log = capture.all().join(QLatin1Char('\n'));
        QVERIFY2(log.contains(logged), qPrintable(log));
    }
    QCOMPARE(completed->count(), 0);
    QCOMPARE(cancelled->count(), cancelledBefore);
    QCOMPARE(f->requests().size(), when == QLatin1String("before") ? 0 : 1);
    if (when == QLatin1String("waiting") && shown == kWaiting) {
        // The waiting screen keeps counting down to its time-out.
        QVERIFY(c->isPending());
        // No time has passed since the request, so the full 60 seconds lead to the time-out. A
        // stray answer that had stopped the count-down would leave the waiting text in place.
        seconds(60);
        QCOMPARE(messageText(), kNoAnswer);
    }
}

void TestZelmiraRegistration::valuesClearedAtEachEnd_data()
{
    QTest::addColumn<QString>("end");
    QTest::newRow("back on the phone screen") << "back";
    QTest::newRow("success") << "success";
    QTest::newRow("error") << "error";
    QTest::newRow("time-out") << "timeout";
    QTest::newRow("deletion") << "deletion";
}

void TestZelmiraRegistration::valuesClearedAtEachEnd()
{
    QFETCH(QString, end);
    c->start();
    if (end == QLatin1String("back")) {
        // Typed but not accepted: the phone is only in the entry, not in the form. The entry has
        // to be emptied all the same.
        type(textEdit(), kPerson.at(0));
        QVERIFY(click(*f->viewer, kTextView, kTextBack));
        QCOMPARE(cancelled->count(), 1);
    } else {
        for (const QString& value : kPerson)
            enterText(value);
        // Within the run the accepted values are kept.
        QCOMPARE(c->parameterByName(QStringLiteral("lastName")).value, QVariant(kPerson.at(1)));
        QVERIFY(click(*f->viewer, kMessageView, kNo));
        if (end == QLatin1String("success"))
            answer(ok({}));
        else if (end == QLatin1String("error"))
            answer({{"result", 3}});
        else if (end == QLatin1String("timeout"))
            seconds(60);
        else
            c.reset();
    }
    // The entry is found through the viewer, which outlives the controller. This check therefore
    // also works in the deletion row, where the screen is still there after its controller has
    // gone.
    QVERIFY(noPersonValueIn(textEdit()->lineEdit()->text()));
    // Null in the deletion row, which has no form left to look at.
    if (c) {
        for (const RegistrationParameter& field : c->form())
            QVERIFY2(field.value.isNull(), qPrintable(field.name));
    }
}

void TestZelmiraRegistration::noInputWhileAMessageShows()
{
    // The built-in message form shows the question while the project has none.
    QVERIFY(!QFileInfo::exists(f->projectDir() + QStringLiteral("/message_form.pmf")));
    walkPerson();
    QCOMPARE(shownView(), kMessageView);
    auto* textController = c->findChild<InputParameterController*>();
    QVERIFY(textController);
    // A Next of the input screen left under the question changes nothing.
    QVERIFY(QMetaObject::invokeMethod(textController, "pbNextClick"));
    QVERIFY(QMetaObject::invokeMethod(textController, "pbBackClick"));
    QCOMPARE(shownView(), kMessageView);
    QCOMPARE(messageText(), kQuestion);
    QVERIFY(f->sent->isEmpty());
    QVERIFY(c->parameterByName(QStringLiteral("docType")).value.isNull());
    QCOMPARE(cancelled->count(), 0);

    // Nor a screen other than the one of the field asked: on the list, the free-text
    // screen's Next neither stores a document kind nor moves on.
    QVERIFY(click(*f->viewer, kMessageView, kYes));
    QCOMPARE(shownView(), kListView);
    QVERIFY(QMetaObject::invokeMethod(textController, "pbNextClick"));
    QVERIFY(QMetaObject::invokeMethod(textController, "pbBackClick"));
    QCOMPARE(shownView(), kListView);
    QCOMPARE(shownTitle(), QStringLiteral("Document type"));
    // The field asked now is the document type. The text screen still holds the second name, and a
    // Next taken from it would store that name as the document kind.
    QVERIFY(c->parameterByName(QStringLiteral("docType")).value.isNull());

    // No for the waiting screen below: back to the question's state by a new run.
    c->start();
    for (const QString& value : kPerson)
        enterText(value);
    QVERIFY(click(*f->viewer, kMessageView, kNo));
    QCOMPARE(f->requests().size(), 1);
    // Looked up again because start() replaces the screen controllers, and the earlier pointer
    // belongs to the first run.
    textController = c->findChild<InputParameterController*>();
    QVERIFY(textController);
    // Nor under the waiting screen: no second request.
    QVERIFY(QMetaObject::invokeMethod(textController, "pbNextClick"));
    QCOMPARE(f->requests().size(), 1);
    QCOMPARE(messageText(), kWaiting);
}

void TestZelmiraRegistration::endedMessagesAreRetired()
{
    walkPerson();
    // A QPointer turns null when its object is destroyed, so the test can tell a retired question
    // from a deleted one.
    QPointer<MessageWidgetController> question = c->findChild<MessageWidgetController*>();
    QVERIFY(question);
    QVERIFY(click(*f->viewer, kMessageView, kYes));
    // Nothing of the question runs on, even before its deletion: its count-down neither
    // sends nor moves on.
    seconds(30);
    // The 30 seconds exceed the question's 20, while its object still exists because the deferred
    // deletes have not been run.
    QVERIFY(f->sent->isEmpty());
    QCOMPARE(shownView(), kListView);
    runDeferredDeletes();
    // Deletion comes with the deferred deletes and not inside the click, since the click is still
    // being handled by the question's own button.
    QVERIFY(!question);
    QVERIFY(c->findChildren<MessageWidgetController*>().isEmpty());
}

void TestZelmiraRegistration::projectMessageForm()
{
    // The project's own message form, with a title of its own, is shown instead.
    QJsonObject form
        = QJsonDocument::fromJson(
              TestFiles::readFile(QStringLiteral(":/zelmiraplugin/resources/forms/message_form.pmf")))
              .object();
    QJsonArray widgets = form.value(QStringLiteral("widgets")).toArray();
    // A copy of the built-in form with one more label. The message code finds its usual label and
    // buttons in it, and the added name tells the two forms apart.
    widgets.append(
        QJsonObject{{"position", QJsonObject{{"x", 0}, {"x1", 10}, {"y", 0}, {"y1", 3}}},
                    {"required", false},
                    {"wgt", QJsonObject{{"className", "TextLabel"}, {"objectName", "projectMark"}}}});
    form.insert(QStringLiteral("widgets"), widgets);
    // The controller was built in init(), before this file existed, so the project's form must be
    // looked for after construction. Writing it before the walk is early enough.
    TestFiles::writeFile(f->projectDir() + QStringLiteral("/message_form.pmf"), QJsonDocument(form).toJson());
    walkPerson();
    QVERIFY(widget<TextLabel>(*f->viewer, kMessageView, QStringLiteral("projectMark")));
    QCOMPARE(messageText(), kQuestion);
}

void TestZelmiraRegistration::retireStopsEverything()
{
    walkPerson();
    QVERIFY(click(*f->viewer, kMessageView, kNo));
    // Kept before retire(), so that the answer below carries the uid of a request that really was
    // sent.
    const QVariantMap request = lastRequest();
    c->retire();
    // No time-out, no verdict, no further request, even before the retired message's
    // deletion.
    seconds(120);
    f->answer(request, ok({}));
    // The 120 seconds cover the wait and the message after it, and the answer would have been a
    // success. Neither signal is emitted: whoever retires the controller does not hear from it
    // again.
    QCOMPARE(completed->count() + cancelled->count(), 0);
    QCOMPARE(f->requests().size(), 1);
    runDeferredDeletes();
    QVERIFY(c->findChildren<MessageWidgetController*>().isEmpty());
    // Retiring also empties the entry, although the run came to no verdict.
    QVERIFY(noPersonValueIn(textEdit()->lineEdit()->text()));
}

void TestZelmiraRegistration::secondRunStartsEmpty()
{
    // One document field and one address field are filled, so that anything carried over would
    // show in the second request as an extra key.
    walkAll({{QStringLiteral("docSeries"), QStringLiteral("4510")},
             {QStringLiteral("city"), QStringLiteral("Tver")}});
    answer(ok({}));
    QVERIFY(click(*f->viewer, kMessageView, kOk));
    QCOMPARE(completed->count(), 1);

    c->start();
    QCOMPARE(shownView(), kTextView);
    QCOMPARE(shownTitle(), QStringLiteral("Phone number"));
    // A new screen controller with an empty entry.
    QCOMPARE(c->findChildren<InputParameterController*>().size(), 1);
    QVERIFY(noPersonValueIn(textEdit()->lineEdit()->text()));
    for (const QString& value : kPerson)
        enterText(value);
    QVERIFY(click(*f->viewer, kMessageView, kNo));
    QCOMPARE(f->requests().size(), 2);
    // Just the person's keys again: the "docSeries" and "address" of the first run are not sent a
    // second time.
    QCOMPARE(lastRequest().keys(), kPersonKeys);
    // Each run has a uid of its own, so an answer to the first request cannot be taken for one to
    // the second.
    QVERIFY(lastRequest().value(QStringLiteral("uid")) != f->requests().first().value(QStringLiteral("uid")));
}

// Unlike the test of the verdicts alone, this one shows real widgets and so needs the full
// application object.
QTEST_MAIN(TestZelmiraRegistration)
#include "tst_zelmiraregistration.moc"
