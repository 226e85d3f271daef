// The screen controllers of the parameter, sum and pay pack screens, the custom forms and
// first screen controllers and the controller base, on test-made forms loaded into real
// widgets: wiring, entry checks, keyboards and lists, sums, paging and sounds.
#include "baseguicontroller.h"
#include "customdigitalkeyboard.h"
#include "customformscontroller.h"
#include "firstscreencontroller.h"
#include "inputsummwidgetcontroller.h"
#include "keyboarddigital.h"
#include "keyboardfull.h"
#include "kioskfixture.h"
#include "kioskscreens.h"
#include "linkbutton.h"
#include "listwidget.h"
#include "maskeditvalidator.h"
#include "parameterlineedit.h"
#include "payment.h"
#include "paypacktablewidget.h"
#include "paypackwidgetcontroller.h"
#include "providerparametercustomcontroller.h"
#include "providerparameterdefaultcontroller.h"
#include "providersviewcontroller.h"
#include "pushbutton.h"
#include "soundfileplayer.h"
#include "textlabel.h"
#include "toolbutton.h"
#include "widgetscontroller.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMediaPlayer>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace KioskScreens;

// Lets a meta-object pointer travel through a QVariant, which is how QTest::addColumn and QFETCH
// carry it in metaObjectOrder. The macro specialises a Qt template and so has to stand outside the
// anonymous namespace below.
Q_DECLARE_METATYPE(const QMetaObject*)

namespace {

// Collects the settings of one parameter so that a test can write them as a braced list. The order
// is name, label, position, mask, regexp, keyboard type, keyboard language, values, value, flags,
// and trailing ones may be left out. For example {"a", "", 0, "", "", "number"} sets the keyboard
// type, while one empty string fewer would put "number" into the regexp. Since several neighbours
// are strings, such a slip compiles without complaint.
struct ParameterSpec
{
    ParameterSpec(const QString& name_, const QString& label_ = QString(), int pos_ = 0,
                  const QString& mask_ = QString(), const QString& regexp_ = QString(),
                  const QString& keyboardType_ = QString(), const QString& keyboardLanguage_ = QString(),
                  const QVariantMap& values_ = QVariantMap(), const QString& value_ = QString(),
                  int flags_ = 0)
        : name(name_)
        , label(label_)
        , pos(pos_)
        , mask(mask_)
        , regexp(regexp_)
        , keyboardType(keyboardType_)
        , keyboardLanguage(keyboardLanguage_)
        , values(values_)
        , value(value_)
        , flags(flags_)
    { }
    QString name;
    QString label;
    int pos;
    QString mask;
    QString regexp;
    QString keyboardType;
    QString keyboardLanguage;
    QVariantMap values;
    QString value;
    int flags;
};

// An empty label is replaced by the name in capitals, so {"account"} gets the label ACCOUNT. A
// test that needs a parameter without a label has to clear it afterwards, as helpers() does with
// setLabel(QString()).
ProviderParameter parameter(const ParameterSpec& spec)
{
    ProviderParameter p;
    p.setName(spec.name);
    p.setLabel(spec.label.isEmpty() ? spec.name.toUpper() : spec.label);
    p.setPos(spec.pos);
    p.setMask(spec.mask);
    p.setRegexp(spec.regexp);
    p.setKeyboardType(spec.keyboardType);
    p.setKeyboardLanguage(spec.keyboardLanguage);
    p.setValues(spec.values);
    p.setValue(spec.value);
    p.setFlags(spec.flags);
    return p;
}

// The provider id is fixed at 7, and the parameters are stored in the order given, not sorted by
// position. skipFlags() relies on this: it passes z before a and expects the controller to put
// them in order.
Provider providerWith(const QList<ProviderParameter>& parameters,
                      const QString& name = QStringLiteral("Shop"))
{
    Provider provider;
    provider.setId(7);
    provider.setName(name);
    provider.setParams(parameters);
    return provider;
}

QUrl playerMedia(QMediaPlayer* player)
{
    return player->media().request().url();
}

// The standard parameter screen with every widget the controllers bind.
QJsonArray parameterScreen(const QJsonArray& fields)
{
    QJsonArray widgets = fields;
    const char* buttons[]
        = {"btnProviderParametersBack", "btnProviderParametersComissionInfo", "btnProviderParametersPrev",
           "btnProviderParametersNext", "btnProviderParametersMainPage",      "btnProviderParametersToPack",
           "btnProviderParametersPay"};
    int row = 0;
    for (const char* name : buttons)
        widgets.append(button(QLatin1String(name), row++));
    widgets.append(
        widget(QStringLiteral("TextLabel"), QStringLiteral("lblProviderParametersProvider"), 5, 0, 30, 1));
    widgets.append(
        widget(QStringLiteral("TextLabel"), QStringLiteral("lblProviderParametersParameter"), 5, 1, 30, 2));
    widgets.append(
        widget(QStringLiteral("KeyboardDigital"), QStringLiteral("dkbProviderParameters"), 5, 10, 20, 20));
    widgets.append(
        widget(QStringLiteral("KeyboardFull"), QStringLiteral("fkbProviderParameters"), 5, 20, 38, 30));
    widgets.append(
        widget(QStringLiteral("ListWidget"), QStringLiteral("listWidgetProviderParameters"), 20, 10, 38, 20));
    widgets.append(
        widget(QStringLiteral("ToolButton"), QStringLiteral("imageBtnProviderParameters"), 30, 0, 38, 4));
    widgets.append(widget(QStringLiteral("CustomDigitalKeyboard"), QStringLiteral("CustomDigitalKeyboard1"),
                          5, 30, 20, 38));
    return widgets;
}

// The event lives on the stack, and the signal carries just its address. This works because a
// direct connection runs the receiver before emit returns; a queued one would read the event after
// it is gone.
void sendKey(BaseKeyboard* keyboard, int key, const QString& text)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    emit keyboard->newKeyEvent(&event);
}

// Takes the characters 0 to 9. The key is the distance from '0' added to Qt::Key_0, so '7' becomes
// Key_7, and the character itself is the event's text. Each digit is handled before the next is
// sent, which lets a test check the buttons between two calls.
void typeDigits(BaseKeyboard* keyboard, const QString& digits)
{
    for (const QChar c : digits)
        sendKey(keyboard, Qt::Key_0 + (c.unicode() - '0'), QString(c));
}

}  // namespace

class TestKioskScreens : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // Controller base.
    void screenSound_data();
    void screenSound();
    void rebindForgetsPlayers();

    // Parameter screens.
    void wiring();
    void skipFlags_data();
    void skipFlags();
    void childNames();
    void keyboardOrList_data();
    void keyboardOrList();
    void pagesAndLiveButtons();
    void oneAndNoParameter();
    void errorStyleAndText();
    void freeTextWithoutValidator();
    void summToPay_data();
    void summToPay();
    void listChoices();
    void listChoiceWithoutData();
    void listValueNeverFromOtherParameter();
    void enteredSums_data();
    void enteredSums();
    void fieldTouch();
    void prevStoresAndGoesBack();
    void emittedProviderIsSnapshot();
    void customFirstAndLast();
    void customPageCheck();
    void customListFields();
    void customPresetListValue();
    void helpers();

    // Input sum screen.
    void sumFieldSplit();
    void sumTexts();
    void sumKeys();
    void sumBackspaceAndMouse();
    void exactSums_data();
    void exactSums();
    void sumProvider();

    // Pay pack screen.
    void metaObjectOrder_data();
    void metaObjectOrder();
    void payPackButtons();
    void payPackWithoutTable();

    // Custom forms and first screen.
    void customFormOrder();
    void customFormBounds();
    void customFormPaths();
    void firstScreen();

private:
    // Replaces the current screen by one built from the given widgets and returns it, or null if
    // the form did not load. Tests wrap the call in QVERIFY, so a broken form stops them before a
    // controller is bound.
    WidgetsController* load(const QJsonArray& widgets);
    template <typename T>
    T* find(const QString& name) const
    {
        return qobject_cast<T*>(m_screen->getWidgetByName(name));
    }
    // QVERIFY2 returns from this helper and not from the calling test. If the button is not there
    // the test is marked as failed with the button's name, but its next statements still run and
    // may report follow-up failures.
    void click(const QString& name) const
    {
        PushButton* b = find<PushButton>(name);
        QVERIFY2(b, qPrintable(name));
        b->pushButton()->click();
    }
    // Asks isHidden() and not isVisible(), because a widget counts as visible only when its
    // ancestors are shown too, and these tests show no window. A name that is not on the form also
    // gives false, so a check with !shown() does not prove that the widget exists.
    bool shown(const QString& name) const
    {
        QWidget* w = m_screen->getWidgetByName(name);
        return w && !w->isHidden();
    }

    BoxDatabase m_db;
    QScopedPointer<KioskFixture> m_fixture;
    QScopedPointer<WidgetsController> m_screen;
    // Numbers the form files, so a second load() in the same run writes a file of its own name and
    // does not overwrite an earlier one. The count runs on across the test functions.
    int m_screens = 0;
};

void TestKioskScreens::initTestCase()
{
    m_db.initTestCase(QStringLiteral("PelmarkKioskScreensTest"));
    // QSignalSpy can record an argument only if its type is known to the meta-type system, and a
    // Q_ARG call in invokeMethod matches types by name. The names registered here are therefore
    // spelt as they appear in the signal and slot signatures.
    qRegisterMetaType<Provider>("Provider");
    qRegisterMetaType<FixNumber>("FixNumber");
}

void TestKioskScreens::init()
{
    m_db.init();
    m_fixture.reset(new KioskFixture());
}

void TestKioskScreens::cleanup()
{
    // The screen was built with a pointer to the fixture's session, so it goes before the fixture.
    // The controllers are locals of the test functions and are already gone when cleanup() runs.
    m_screen.reset();
    m_fixture.reset();
    m_db.cleanup();
}

WidgetsController* TestKioskScreens::load(const QJsonArray& widgets)
{
    const QString path = m_fixture->dir.path() + QStringLiteral("/screen%1.pmf").arg(++m_screens);
    // The form's name is the same whatever widgets it holds, even for the sum and pay pack tests.
    // wiring() depends on it: showMeFromStack has to report "providerParametersView".
    writeFile(path, form(QStringLiteral("providerParametersView"), widgets));
    m_screen.reset(new WidgetsController(&m_fixture->session, 40, 40, false, 800, 600));
    if (!m_screen->loadFromFile(path))
        return nullptr;
    return m_screen.data();
}

// An empty "played" column means that no media player may be created at all, not that one is
// created and stays silent. The "files" column lists what exists in the sound folder, which lets a
// row name a sound on the form that has no file.
void TestKioskScreens::screenSound_data()
{
    QTest::addColumn<QStringList>("uids");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("hooks");
    QTest::addColumn<QString>("played");
    QTest::newRow("first of two") << QStringList{"a.wav", "b.wav"} << QStringList{"a.wav", "b.wav"} << true
                                  << QStringLiteral("a.wav");
    // The second sound, b.wav, exists and would be playable, yet nothing is expected. The first
    // player of the screen decides alone, and there is no falling back to the next one.
    QTest::newRow("first missing") << QStringList{"a.wav", "b.wav"} << QStringList{"b.wav"} << true
                                   << QString();
    QTest::newRow("no player") << QStringList() << QStringList{"a.wav"} << true << QString();
    // From the sound folder "../a.wav" leads to the a.wav that the test writes one level up, so
    // the target does exist. A file of the same name lies inside the folder as well, and neither
    // of them may be played.
    QTest::newRow("outside the folder")
        << QStringList{"../a.wav"} << QStringList{"a.wav"} << true << QString();
    QTest::newRow("no hooks") << QStringList{"a.wav"} << QStringList{"a.wav"} << false << QString();
}

void TestKioskScreens::screenSound()
{
    QFETCH(QStringList, uids);
    QFETCH(QStringList, files);
    QFETCH(bool, hooks);
    QFETCH(QString, played);
    const QString folder = m_fixture->dir.path() + QStringLiteral("/sound/");
    for (const QString& name : files)
        writeFile(folder + name, "RIFF");
    writeFile(m_fixture->dir.path() + QStringLiteral("/a.wav"), "RIFF");
    // The hooks have to be in place before setUi() below, where the sound is started, and stay
    // until the test function ends. The rows without hooks hold a null pointer here, whose
    // deletion does nothing.
    QScopedPointer<SoundHooks> installed(hooks ? new SoundHooks(folder) : nullptr);
    QJsonArray widgets;
    for (int i = 0; i < uids.size(); ++i)
        widgets.append(soundPlayer(QStringLiteral("sound%1").arg(i), uids.at(i), i));
    // Gives the "no player" row a form that is not empty, since the loop above adds nothing for
    // it.
    widgets.append(button(QStringLiteral("payPayAddButton"), 10));
    QVERIFY(load(widgets));
    PayPackWidgetController controller(&m_fixture->session, nullptr);
    controller.setUi(m_screen.data());
    // The list holds each sound player on the form, whether or not its file exists or is played.
    // The row "first of two" expects two entries here and one QMediaPlayer below.
    QCOMPARE(controller.screenSoundPlayers().size(), uids.size());
    // The players are looked up as children of the session's sound controller. Finding none shows
    // that the uid was turned down before any playback object was made, which is a stronger result
    // than a player with empty media.
    const QList<QMediaPlayer*> players = m_fixture->session.soundController()->findChildren<QMediaPlayer*>();
    if (played.isEmpty()) {
        QVERIFY(players.isEmpty());
    } else {
        QCOMPARE(players.size(), 1);
        QCOMPARE(playerMedia(players.first()), QUrl::fromLocalFile(folder + played));
    }
}

// Covers two ways of leaving a screen: binding one without sounds, and binding null. In both the
// list of players must be emptied, since its entries belong to widgets of the screen that was
// left.
void TestKioskScreens::rebindForgetsPlayers()
{
    QVERIFY(load({soundPlayer(QStringLiteral("s1"), QStringLiteral("a.wav"), 0)}));
    PayPackWidgetController controller(&m_fixture->session, nullptr);
    controller.setUi(m_screen.data());
    QCOMPARE(controller.screenSoundPlayers().size(), 1);
    // Nothing is loaded into this second widgets controller, so it has no sound players and the
    // list has to shrink from one entry to none.
    WidgetsController other(&m_fixture->session, 40, 40, false, 800, 600);
    controller.setUi(&other);
    QVERIFY(controller.screenSoundPlayers().isEmpty());
    // The qualified name skips the override in PayPackWidgetController and runs the base class
    // alone. The screen with the sound is bound first, so that there is something to forget when
    // null follows.
    controller.BaseGuiController::setUi(m_screen.data());
    controller.BaseGuiController::setUi(nullptr);
    QVERIFY(controller.screenSoundPlayers().isEmpty());
    QVERIFY(!controller.widgetsController());
    // With no screen bound this has to return quietly. There is nothing to compare; a crash would
    // fail the test.
    controller.playScreenSound();
}

void TestKioskScreens::wiring()
{
    // The two fields stand on the form in the order 2, 1. The check of the keys below expects 1,
    // 2, so the number at the end of the name orders them, and the field numbered 1 becomes the
    // current one, not the first on the form.
    QVERIFY(load(parameterScreen({parameterField(QStringLiteral("leProviderParameters2"), QString(), 3),
                                  parameterField(QStringLiteral("leProviderParameters1"), QString(), 4)})));
    ProviderParameterDefaultController controller(&m_fixture->session);
    QSignalSpy cancel(&controller, &ProviderParameterBaseController::cancelPay);
    QSignalSpy mainPage(&controller, &ProviderParameterBaseController::showMainPage);
    controller.setUi(m_screen.data());
    QCOMPARE(controller.parameterFields().keys(), (QList<int>{1, 2}));
    QCOMPARE(controller.field(), find<ParameterLineEdit>(QStringLiteral("leProviderParameters1")));
    // These two are hidden by setUi() alone, before any provider is set. The list in particular
    // has no choices to offer at this point.
    QVERIFY(!shown(QStringLiteral("btnProviderParametersToPack")));
    QVERIFY(!shown(QStringLiteral("listWidgetProviderParameters")));
    click(QStringLiteral("btnProviderParametersBack"));
    click(QStringLiteral("btnProviderParametersMainPage"));
    QCOMPARE(cancel.count(), 1);
    QCOMPARE(mainPage.count(), 1);
    QSignalSpy fromStack(&controller, &ProviderParameterBaseController::showMeFromStack);
    QSignalSpy payPack(&controller, &ProviderParameterBaseController::showPayPack);
    controller.showThisFromStack();
    // The slot is called by its name, so renaming it would still compile and fail here at run
    // time. That is why the result of invokeMethod is checked too.
    QVERIFY(QMetaObject::invokeMethod(&controller, "showPayPackHandler"));
    QCOMPARE(fromStack.first().first().toString(), QStringLiteral("providerParametersView"));
    QCOMPARE(payPack.first(), (QVariantList{false, false}));

    // The provider's caption and image.
    controller.setProvider(providerWith({}), ProviderFormProfileItem(), QVariantMap());
    // Two steps show which caption wins. With an item that has no title the label takes the
    // provider's own name, "Shop"; once the item has the title "Shop title", that replaces it. The
    // image button stays hidden because the first item brings no image.
    QCOMPARE(find<TextLabel>(QStringLiteral("lblProviderParametersProvider"))->localizedText(),
             QStringLiteral("Shop"));
    QVERIFY(!shown(QStringLiteral("imageBtnProviderParameters")));
    ProviderFormProfileItem item;
    item.setTitle(QStringLiteral("Shop title"));
    controller.setProvider(providerWith({}), item, QVariantMap());
    QCOMPARE(find<TextLabel>(QStringLiteral("lblProviderParametersProvider"))->localizedText(),
             QStringLiteral("Shop title"));
}

// The rows fix the meaning of three flag values. With 1 a parameter is asked for while it is empty
// and dropped once it has a value; with 8 it is dropped either way; with 0 it is asked for even
// when a value such as "5" is already there. The parameter z has no flags and no value, so it is
// expected in each row.
void TestKioskScreens::skipFlags_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("withChildren");
    QTest::addColumn<QStringList>("shownNames");
    QTest::newRow("asked while empty, empty") << 1 << QString() << false << QStringList{"a", "z"};
    QTest::newRow("asked while empty, preset") << 1 << QStringLiteral("5") << false << QStringList{"z"};
    QTest::newRow("never asked") << 8 << QString() << false << QStringList{"z"};
    QTest::newRow("never asked, preset") << 8 << QStringLiteral("5") << false << QStringList{"z"};
    QTest::newRow("plain") << 0 << QStringLiteral("5") << false << QStringList{"a", "z"};
    // A parent is never asked for itself; its children are walked whatever its flags.
    QTest::newRow("parent never asked") << 8 << QString() << true << QStringList{"c1", "c2", "z"};
    QTest::newRow("parent") << 0 << QString() << true << QStringList{"c1", "c2", "z"};
}

void TestKioskScreens::skipFlags()
{
    QFETCH(int, flags);
    QFETCH(QString, value);
    QFETCH(bool, withChildren);
    QFETCH(QStringList, shownNames);
    ProviderParameter a = parameter({"a", "", 1, "", "", "", "", {}, value, flags});
    if (withChildren) {
        ProviderParameter c2 = parameter({"c2", "", 2});
        ProviderParameter c1 = parameter({"c1", "", 1});
        ProviderParameter hidden = parameter({"c3", "", 3, "", "", "", "", {}, QString(), 8});
        // The children are added out of order, as c2, c3, c1. The expected c1, c2 shows that they
        // are sorted by position and that c3 drops out through its own flag 8, although the same
        // flag on the parent does not stop the walk into its children.
        a.setItems({c2, hidden, c1});
    }
    ProviderParameter z = parameter({"z", "", 5});
    QVERIFY(load(parameterScreen({parameterField(QStringLiteral("leProviderParameters1"), QString(), 3)})));
    ProviderParameterDefaultController controller(&m_fixture->session);
    controller.setUi(m_screen.data());
    // z comes first in the provider but has position 5, while a has position 1, so the expected
    // lists end with z. Without the sorting the rows that show both would come out as z, a.
    controller.setProvider(providerWith({z, a}), ProviderFormProfileItem(), QVariantMap());
    QStringList names;
    for (ProviderParameter* p : controller.parametersToEnter())
        names << p->name();
    QCOMPARE(names, shownNames);
}

// A child is known by two names: its own, and one joined from parent and child as in
// "account->number". The joined name tells it apart from the second top-level parameter, which is
// also called "number" and has the same position.
void TestKioskScreens::childNames()
{
    ProviderParameter parent = parameter({"account", "", 0});
    parent.setItems({parameter({"number", "", 1}), parameter({"code", "", 0})});
    ProviderParameter other = parameter({"number", "", 1});
    QVERIFY(load(parameterScreen({parameterField(QStringLiteral("leProviderParameters1"), QString(), 3)})));
    ProviderParameterDefaultController controller(&m_fixture->session);
    controller.setUi(m_screen.data());
    controller.setProvider(providerWith({parent, other}), ProviderFormProfileItem(), QVariantMap());
    QCOMPARE(controller.children().keys(), (QStringList{"account->code", "account->number"}));
    ProviderParameter* child = controller.getParameterByName(QStringLiteral("account->number"));
    QVERIFY(child);
    // Compares addresses, not contents. Both lookups must lead to the same object, or a value set
    // through one of them would not be seen through the other.
    QCOMPARE(child, controller.children().value(QStringLiteral("account->number")));
    // By its own name the first shown parameter of that name: the child, shown first.
    QCOMPARE(controller.getParameterByName(QStringLiteral("number")), child);
    QCOMPARE(controller.getParameterByName(QStringLiteral("code"))->name(), QStringLiteral("code"));
    // An empty name finds nothing. Neither does "account", because a parent is not asked for
    // itself and so is not among the shown parameters, although it is in the provider.
    QVERIFY(!controller.getParameterByName(QString()));
    QVERIFY(!controller.getParameterByName(QStringLiteral("account")));
    // A value stored through the shown parameter lands in the provider.
    child->setValue(QStringLiteral("42"));
    QCOMPARE(ProviderParameterBaseController::parameterValue(controller.provider(), QStringLiteral("number")),
             QStringLiteral("42"));
}

// A list of choices outranks the keyboard type, as "number with list" shows. Without a list the
// type "number" gives the digital keyboards and anything else the full one. The full keyboard is
// Russian unless the language is "en". Both words are compared with regard to case, so "Number"
// and "EN" fall through to the defaults.
void TestKioskScreens::keyboardOrList_data()
{
    QTest::addColumn<QString>("keyboardType");
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("list");
    QTest::addColumn<bool>("digital");
    QTest::addColumn<bool>("full");
    QTest::addColumn<bool>("valueList");
    QTest::addColumn<bool>("russian");
    QTest::newRow("number") << "number"
                            << "en" << false << true << false << false << false;
    // The standard screen's page shows a list parameter's choices, no keyboard.
    QTest::newRow("number with list") << "number"
                                      << "" << true << false << false << true << false;
    QTest::newRow("list") << ""
                          << "" << true << false << false << true << false;
    QTest::newRow("english") << ""
                             << "en" << false << false << true << false << false;
    QTest::newRow("EN is not en") << ""
                                  << "EN" << false << false << true << false << true;
    QTest::newRow("Number is not number") << "Number"
                                          << "" << false << false << true << false << true;
}

void TestKioskScreens::keyboardOrList()
{
    QFETCH(QString, keyboardType);
    QFETCH(QString, language);
    QFETCH(bool, list);
    QFETCH(bool, digital);
    QFETCH(bool, full);
    QFETCH(bool, valueList);
    QFETCH(bool, russian);
    // Two choices are enough to tell a filled list from an empty one, and the last check of the
    // test counts them. Without a list the empty map leaves the decision to the keyboard type and
    // language.
    const QVariantMap values = list ? QVariantMap{{"One", "1"}, {"Two", "2"}} : QVariantMap();
    QVERIFY(load(parameterScreen({parameterField(QStringLiteral("leProviderParameters1"), QString(), 3)})));
    ProviderParameterDefaultController controller(&m_fixture->session);
    controller.setUi(m_screen.data());
    controller.setProvider(providerWith({parameter({"a", "", 0, "", "", keyboardType, language, values})}),
                           ProviderFormProfileItem(), QVariantMap());
    QCOMPARE(shown(QStringLiteral("dkbProviderParameters")), digital);
    // Both digital keyboards on the form follow the same column: they appear and vanish together,
    // and a controller that switched just the standard one would fail here.
    QCOMPARE(shown(QStringLiteral("CustomDigitalKeyboard1")), digital);
    QCOMPARE(shown(QStringLiteral("fkbProviderParameters")), full);
    QCOMPARE(shown(QStringLiteral("listWidgetProviderParameters")), valueList);
    // The language is compared when the full keyboard is the one on show. For the digital and list
    // rows the "russian" column is a filler and proves nothing.
    if (full)
        QCOMPARE(find<KeyboardFull>(QStringLiteral("fkbProviderParameters"))->russianLanguage, russian);
    if (valueList)
        QCOMPARE(find<ListWidget>(QStringLiteral("listWidgetProviderParameters"))->items().size(), 2);
}

void TestKioskScreens::pagesAndLiveButtons()
{
    QVERIFY(load(parameterScreen({parameterField(QStringLiteral("leProviderParameters1"), QString(), 3)})));
    ProviderParameterDefaultController controller(&m_fixture->session);
    controller.setUi(m_screen.data());
    // Attached before setProvider(), so the count of 1 after the first Next also shows that
    // setting a provider does not emit parametersChanged by itself.
    QSignalSpy changed(&controller, &ProviderParameterDefaultController::parametersChanged);
    QSignalSpy finished(&controller, &ProviderParameterBaseController::finished);
    // The three parameters need 4, 3 and 2 digits. Because the lengths differ, a page checked
    // against the mask or pattern of its neighbour would let its button appear at the wrong digit.
    controller.setProvider(providerWith({parameter({"a", "Account", 0, "0000", "\\d{4}", "number"}),
                                         parameter({"b", "Phone", 1, "000", "\\d{3}", "number"}),
                                         parameter({"c", "Code", 2, "00", "\\d{2}", "number"})}),
                           ProviderFormProfileItem(), QVariantMap());
    auto* label = find<TextLabel>(QStringLiteral("lblProviderParametersParameter"));
    auto* keyboard = find<KeyboardDigital>(QStringLiteral("dkbProviderParameters"));
    QCOMPARE(label->localizedText(), QStringLiteral("Account (Page 1 of 3)"));
    QVERIFY(!shown(QStringLiteral("btnProviderParametersPrev")));
    QVERIFY(!shown(QStringLiteral("btnProviderParametersNext")));
    QVERIFY(!shown(QStringLiteral("btnProviderParametersPay")));
    // Two of four digits leave Next hidden, and the fourth brings it out. The buttons follow the
    // text as it is typed, without a click or a change of page in between. Pay stays hidden here
    // because more pages follow.
    typeDigits(keyboard, QStringLiteral("12"));
    QVERIFY(!shown(QStringLiteral("btnProviderParametersNext")));
    typeDigits(keyboard, QStringLiteral("34"));
    QCOMPARE(controller.field()->lineEdit()->text(), QStringLiteral("1234"));
    QVERIFY(shown(QStringLiteral("btnProviderParametersNext")));
    QVERIFY(!shown(QStringLiteral("btnProviderParametersPay")));
    // Next refuses an incomplete page, then moves on.
    click(QStringLiteral("btnProviderParametersNext"));
    QCOMPARE(controller.page(), 1);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(label->localizedText(), QStringLiteral("Phone (Page 2 of 3)"));
    QVERIFY(shown(QStringLiteral("btnProviderParametersPrev")));
    // One field serves the three pages, so its text has to be exchanged at each step. The value
    // found for b at the end is "555"; a field that kept its old text would mix in the digits of
    // the first page.
    typeDigits(keyboard, QStringLiteral("555"));
    click(QStringLiteral("btnProviderParametersNext"));
    QCOMPARE(controller.page(), 2);
    QVERIFY(!shown(QStringLiteral("btnProviderParametersNext")));
    QVERIFY(!shown(QStringLiteral("btnProviderParametersPay")));
    typeDigits(keyboard, QStringLiteral("9"));
    QVERIFY(!shown(QStringLiteral("btnProviderParametersPay")));
    typeDigits(keyboard, QStringLiteral("9"));
    QVERIFY(shown(QStringLiteral("btnProviderParametersPay")));
    // Next on the last page changes nothing but reports.
    controller.showNextPage();
    QCOMPARE(controller.page(), 2);
    click(QStringLiteral("btnProviderParametersPay"));
    QCOMPARE(finished.count(), 1);
    // The provider is read from the signal and not from the controller, since this is what the
    // receiver gets. It has to carry the values of the pages left behind, not just the last one.
    const Provider paid = finished.first().at(0).value<Provider>();
    QCOMPARE(ProviderParameterBaseController::parameterValue(paid, QStringLiteral("a")),
             QStringLiteral("1234"));
    QCOMPARE(ProviderParameterBaseController::parameterValue(paid, QStringLiteral("b")),
             QStringLiteral("555"));
    QCOMPARE(ProviderParameterBaseController::parameterValue(paid, QStringLiteral("c")),
             QStringLiteral("99"));
    QCOMPARE(finished.first().at(2).toBool(), false);
    // Prev on the first page changes nothing but reports.
    controller.setProvider(providerWith({parameter({"a", "Account", 0})}), ProviderFormProfileItem(),
                           QVariantMap());
    // The spy has already counted the page changes above, so the expectation is taken relative to
    // this point. One call has to add one signal although the page stays at 0.
    const int before = changed.count();
    controller.showPrevPage();
    QCOMPARE(controller.page(), 0);
    QCOMPARE(changed.count(), before + 1);
}

// The two smallest cases. With one parameter the label shows the bare caption without a page
// count, and Pay is reached without Next. With none there is no page at all, and the three buttons
// have to stay hidden.
void TestKioskScreens::oneAndNoParameter()
{
    QVERIFY(load(parameterScreen({parameterField(QStringLiteral("leProviderParameters1"), QString(), 3)})));
    ProviderParameterDefaultController controller(&m_fixture->session);
    controller.setUi(m_screen.data());
    QSignalSpy finished(&controller, &ProviderParameterBaseController::finished);
    controller.setProvider(providerWith({parameter({"a", "Account", 0, "00", "\\d{2}"})}),
                           ProviderFormProfileItem(), QVariantMap());
    auto* label = find<TextLabel>(QStringLiteral("lblProviderParametersParameter"));
    QCOMPARE(label->localizedText(), QStringLiteral("Account"));
    typeDigits(find<KeyboardDigital>(QStringLiteral("dkbProviderParameters")), QStringLiteral("12"));
    QVERIFY(!shown(QStringLiteral("btnProviderParametersPrev")));
    QVERIFY(!shown(QStringLiteral("btnProviderParametersNext")));
    QVERIFY(shown(QStringLiteral("btnProviderParametersPay")));

    // The one parameter has flag 8 and is never asked for, so the list to enter is empty.
    // parameterOnPage() has to give null then instead of reaching into the list.
    controller.setProvider(providerWith({parameter({"a", "", 0, "", "", "", "", {}, QString(), 8})}),
                           ProviderFormProfileItem(), QVariantMap());
    QVERIFY(!controller.parameterOnPage());
    QVERIFY(!shown(QStringLiteral("btnProviderParametersPrev")));
    QVERIFY(!shown(QStringLiteral("btnProviderParametersNext")));
    QVERIFY(!shown(QStringLiteral("btnProviderParametersPay")));
    // Called directly because the button is hidden in this state. With nothing to enter it must
    // not report the payment as finished.
    controller.pbPayClicked();
    QCOMPARE(finished.count(), 0);
}

void TestKioskScreens::errorStyleAndText()
{
    // The length and the number of tabs pin the style text down to its whitespace. Reformatting
    // the string changes nothing on the screen but fails here.
    QCOMPARE(ProviderParameterBaseController::errorStyle().size(), 195);
    QCOMPARE(ProviderParameterBaseController::errorStyle().count(QLatin1Char('\t')), 2);
    QVERIFY(load(parameterScreen({parameterField(QStringLiteral("leProviderParameters1"), QString(), 3)})));
    ProviderParameterDefaultController controller(&m_fixture->session);
    controller.setUi(m_screen.data());
    controller.setProvider(providerWith({parameter({"a", "Account", 0, "0000", "\\d{4}", "number"}),
                                         parameter({"b", "Phone", 1})}),
                           ProviderFormProfileItem(), QVariantMap());
    auto* keyboard = find<KeyboardDigital>(QStringLiteral("dkbProviderParameters"));
    typeDigits(keyboard, QStringLiteral("12"));
    // A click from code also reaches a hidden button, so the refusal can be tested although "12"
    // is too short for the pattern of four digits and keeps Next out of sight. The page check must
    // therefore stand on its own and not rely on the button's state.
    click(QStringLiteral("btnProviderParametersNext"));
    QCOMPARE(controller.page(), 0);
    QLineEdit* edit = controller.field()->lineEdit();
    QCOMPARE(edit->styleSheet(), ProviderParameterBaseController::errorStyle());
    QCOMPARE(find<TextLabel>(QStringLiteral("lblProviderParametersParameter"))->localizedText(),
             QStringLiteral("Input error. Account"));
    // The refused text stays in the field for the user to complete, but it is not stored.
    // Otherwise a half-typed "12" could travel on in the provider.
    QVERIFY(controller.parametersToEnter().first()->value().isEmpty());
    // The next text change clears the mark.
    typeDigits(keyboard, QStringLiteral("3"));
    QVERIFY(edit->styleSheet().isEmpty());
}

void TestKioskScreens::freeTextWithoutValidator()
{
    QVERIFY(load(
        parameterScreen({parameterField(QStringLiteral("leProviderParameters1"), QStringLiteral("a"), 3)})));
    ProviderParameterCustomController controller(&m_fixture->session);
    controller.setUi(m_screen.data());
    ProviderParameter a = parameter({"a", "", 0});
    controller.setProvider(providerWith({a}), ProviderFormProfileItem(), QVariantMap());
    // A field that no validator guards is acceptable, its value its text.
    controller.field()->lineEdit()->setValidator(nullptr);
    controller.field()->lineEdit()->setText(QStringLiteral("free text"));
    // A successful check has a side effect: it writes the field's text into the parameter, which
    // the next line reads back. The two calls after that pass null for one side each and have to
    // return false without touching the other.
    QVERIFY(controller.checkField(controller.field(), controller.parametersToEnter().first()));
    QCOMPARE(controller.parametersToEnter().first()->value(), QStringLiteral("free text"));
    QVERIFY(!controller.checkField(nullptr, controller.parametersToEnter().first()));
    QVERIFY(!controller.checkField(controller.field(), nullptr));
}

// A comma and a point are both taken as the separator, and a sum without either counts as whole
// units: "40" gives 4000. The last three rows have to be refused. "1e3" is the subtle one, because
// an ordinary conversion to double would read it as 1000.
void TestKioskScreens::summToPay_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<qint64>("minorUnits");
    QTest::newRow("comma") << "12,50" << true << qint64(1250);
    QTest::newRow("point") << "1.15" << true << qint64(115);
    QTest::newRow("whole") << "40" << true << qint64(4000);
    QTest::newRow("two commas") << "1,2,3" << false << qint64(0);
    QTest::newRow("letters") << "12a" << false << qint64(0);
    QTest::newRow("exponent") << "1e3" << false << qint64(0);
}

void TestKioskScreens::summToPay()
{
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QFETCH(qint64, minorUnits);
    QVERIFY(load(parameterScreen({parameterField(QStringLiteral("leProviderParameters1"), QString(), 3)})));
    ProviderParameterDefaultController controller(&m_fixture->session);
    controller.setUi(m_screen.data());
    QSignalSpy finished(&controller, &ProviderParameterBaseController::finished);
    // The parameter's name matters here: "SummToPay" makes the page treat the text as a sum. There
    // is no mask or regexp, so the refusals come from the check of the sum and not from a pattern.
    controller.setProvider(providerWith({parameter({"SummToPay", "Sum", 0})}), ProviderFormProfileItem(),
                           QVariantMap());
    controller.field()->lineEdit()->setText(typed);
    click(QStringLiteral("btnProviderParametersPay"));
    QCOMPARE(finished.count(), accepted ? 1 : 0);
    if (accepted) {
        const Provider paid = finished.first().at(0).value<Provider>();
        // The parameter keeps the text just as it was typed, comma included, while the number goes
        // into fixedSumm(). For "12,50" that means the value "12,50" next to 1250 with a
        // multiplier of 100.
        QCOMPARE(paid.params().first().value(), typed);
        QCOMPARE(paid.fixedSumm().value(), minorUnits);
        QCOMPARE(paid.fixedSumm().multiplier(), 100);
    } else {
        // A refused sum is reported in the same way as a field that fails its mask: the error
        // style on the edit and the caption after "Input error." in the label.
        QCOMPARE(controller.field()->lineEdit()->styleSheet(), ProviderParameterBaseController::errorStyle());
        QCOMPARE(find<TextLabel>(QStringLiteral("lblProviderParametersParameter"))->localizedText(),
                 QStringLiteral("Input error. Sum"));
    }
}

void TestKioskScreens::listChoices()
{
    QVERIFY(load(parameterScreen({parameterField(QStringLiteral("leProviderParameters1"), QString(), 3)})));
    ProviderParameterDefaultController controller(&m_fixture->session);
    controller.setUi(m_screen.data());
    QSignalSpy finished(&controller, &ProviderParameterBaseController::finished);
    // The first parameter has no value yet, and the second starts with "S". In the maps the key is
    // the text on the screen and the mapped value is what gets stored, so "Night" is shown and "n"
    // is kept. The maps sort by key, which makes "Day" and "North" the first entries.
    controller.setProvider(
        providerWith({parameter({"tariff", "Tariff", 0, "", "", "", "", {{"Day", "d"}, {"Night", "n"}}}),
                      parameter({"region",
                                 "Region",
                                 1,
                                 "",
                                 "",
                                 "",
                                 "",
                                 {{"North", "N"}, {"South", "S"}},
                                 QStringLiteral("S")})}),
        ProviderFormProfileItem(), QVariantMap());
    auto* list = find<ListWidget>(QStringLiteral("listWidgetProviderParameters"));
    QVERIFY(shown(QStringLiteral("listWidgetProviderParameters")));
    QVERIFY(!shown(QStringLiteral("dkbProviderParameters")));
    QVERIFY(!shown(QStringLiteral("fkbProviderParameters")));
    QCOMPARE(list->items().first().value(QStringLiteral("display")).toString(), QStringLiteral("Day"));
    QVERIFY(controller.field()->listMode());
    // A choice moves to the next page at once.
    emit list->itemActivated(QVariantMap{{"text", "Night"}, {"data", "n"}});
    QCOMPARE(controller.page(), 1);
    QCOMPARE(controller.parametersToEnter().first()->value(), QStringLiteral("n"));
    // The preset value of the next page is shown, and its list holds its own values.
    QCOMPARE(controller.field()->lineEdit()->text(), QStringLiteral("South"));
    QCOMPARE(controller.field()->value(), QStringLiteral("S"));
    QCOMPARE(list->items().first().value(QStringLiteral("display")).toString(), QStringLiteral("North"));
    // On the last page a choice pays.
    emit list->itemActivated(QVariantMap{{"text", "North"}, {"data", "N"}});
    QCOMPARE(finished.count(), 1);
    const Provider paid = finished.first().at(0).value<Provider>();
    QCOMPARE(ProviderParameterBaseController::parameterValue(paid, QStringLiteral("region")),
             QStringLiteral("N"));
    QCOMPARE(ProviderParameterBaseController::parameterValue(paid, QStringLiteral("tariff")),
             QStringLiteral("n"));
}

// A choice is accepted through its data and not through its text. With the text "Day" alone the
// page stays at 0 and the field is marked as wrong, although "Day" is an entry of the list.
void TestKioskScreens::listChoiceWithoutData()
{
    QVERIFY(load(parameterScreen({parameterField(QStringLiteral("leProviderParameters1"), QString(), 3)})));
    ProviderParameterDefaultController controller(&m_fixture->session);
    controller.setUi(m_screen.data());
    controller.setProvider(
        providerWith({parameter({"t", "T", 0, "", "", "", "", {{"Day", "d"}}}), parameter({"u", "U", 1})}),
        ProviderFormProfileItem(), QVariantMap());
    emit find<ListWidget>(QStringLiteral("listWidgetProviderParameters"))
        ->itemActivated(QVariantMap{{"text", "Day"}});
    QCOMPARE(controller.page(), 0);
    QCOMPARE(controller.field()->lineEdit()->styleSheet(), ProviderParameterBaseController::errorStyle());
    // A list value that matches no entry leaves the field alone.
    ProviderParameter p = parameter({"t", "T", 0, "", "", "", "", {{"Day", "d"}}, QStringLiteral("x")});
    // Text and value are set to words that occur nowhere in the list, so any write by
    // showListValue() would be seen. The parameter's value "x" does not match the one stored value
    // "d", and both words must survive.
    controller.field()->lineEdit()->setText(QStringLiteral("kept"));
    controller.field()->setValue(QStringLiteral("k"));
    controller.showListValue(&p, controller.field());
    QCOMPARE(controller.field()->lineEdit()->text(), QStringLiteral("kept"));
    QCOMPARE(controller.field()->value(), QStringLiteral("k"));
}

// One field is shared by both pages, so the value "d" chosen on the first could remain in it and
// be taken for an answer on the second. The field must be empty there, and paying without a new
// choice must emit nothing.
void TestKioskScreens::listValueNeverFromOtherParameter()
{
    QVERIFY(load(parameterScreen({parameterField(QStringLiteral("leProviderParameters1"), QString(), 3)})));
    ProviderParameterDefaultController controller(&m_fixture->session);
    controller.setUi(m_screen.data());
    QSignalSpy finished(&controller, &ProviderParameterBaseController::finished);
    controller.setProvider(providerWith({parameter({"t", "T", 0, "", "", "", "", {{"Day", "d"}}}),
                                         parameter({"u", "U", 1, "", "", "", "", {{"Up", "up"}}})}),
                           ProviderFormProfileItem(), QVariantMap());
    emit find<ListWidget>(QStringLiteral("listWidgetProviderParameters"))
        ->itemActivated(QVariantMap{{"text", "Day"}, {"data", "d"}});
    QCOMPARE(controller.page(), 1);
    // The second page's field kept nothing of the first page's choice.
    QVERIFY(controller.field()->value().isEmpty());
    controller.pbPayClicked();
    QCOMPARE(finished.count(), 0);
}

// A zero sum means going back: from the first page it cancels the payment, from a later one it
// shows the page before. Any other sum is written into the parameter and moves on a page. Without
// a mask just the whole units are written, so 1250 becomes "12". With a mask for cents the digits
// are written without the separator, so 1250 becomes "1250" and 1200 becomes "1200", not "12".
void TestKioskScreens::enteredSums_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<qint64>("minorUnits");
    QTest::addColumn<int>("startPage");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("cancels");
    QTest::newRow("zero on first page") << "" << qint64(0) << 0 << QString() << 0 << 1;
    QTest::newRow("zero on a later page") << "" << qint64(0) << 1 << QString() << 0 << 0;
    QTest::newRow("whole units only") << "" << qint64(1250) << 0 << QStringLiteral("12") << 1 << 0;
    // The masked field keeps the digits without the mask's point or comma.
    QTest::newRow("point mask") << "000.00" << qint64(1250) << 0 << QStringLiteral("1250") << 1 << 0;
    QTest::newRow("comma mask") << "000,00" << qint64(1250) << 0 << QStringLiteral("1250") << 1 << 0;
    QTest::newRow("point mask, whole sum")
        << "000.00" << qint64(1200) << 0 << QStringLiteral("1200") << 1 << 0;
}

void TestKioskScreens::enteredSums()
{
    QFETCH(QString, mask);
    QFETCH(qint64, minorUnits);
    QFETCH(int, startPage);
    QFETCH(QString, text);
    QFETCH(int, page);
    QFETCH(int, cancels);
    QVERIFY(load(parameterScreen({parameterField(QStringLiteral("leProviderParameters1"), QString(), 3)})));
    ProviderParameterDefaultController controller(&m_fixture->session);
    controller.setUi(m_screen.data());
    QSignalSpy cancel(&controller, &ProviderParameterBaseController::cancelPay);
    controller.setProvider(providerWith({parameter({"a", "A", 0, "0"}), parameter({"s", "S", 1, mask}),
                                         parameter({"c", "C", 2})}),
                           ProviderFormProfileItem(), QVariantMap());
    // The sum parameter s has to be on the current page in each row. For start page 1 the
    // parameter a is filled in and left; otherwise the provider is set again without a, which puts
    // s on page 0 and makes it entry 0 of the list that is read below.
    if (startPage == 1) {
        controller.field()->lineEdit()->setText(QStringLiteral("1"));
        controller.showNextPage();
    } else {
        controller.setProvider(providerWith({parameter({"s", "S", 1, mask}), parameter({"c", "C", 2})}),
                               ProviderFormProfileItem(), QVariantMap());
    }
    QCOMPARE(controller.page(), startPage);
    // The sum screen's controller, which the slot schedules for deletion.
    QPointer<QObject> sender = new QObject;
    // The slot finds its caller through sender(), which is set only while a signal is being
    // delivered to that same object. That is why the lambda runs with the controller as its
    // context; with another context sender() would be null in the slot. The signal of a name
    // change is used just because any QObject has it.
    connect(sender.data(), &QObject::objectNameChanged, &controller, [&] {
        QVERIFY(QMetaObject::invokeMethod(
            &controller, "sumToPayEntered", Q_ARG(FixNumber, FixNumber(100, minorUnits)),
            Q_ARG(FixNumber, FixNumber(100, qint64(0))), Q_ARG(bool, true), Q_ARG(int, 0)));
    });
    sender->setObjectName(QStringLiteral("sum"));
    QCOMPARE(cancel.count(), cancels);
    QCOMPARE(controller.page(), page);
    // The rows with a zero sum leave the text empty and skip this check, since nothing is written
    // for them.
    if (!text.isEmpty())
        QCOMPARE(controller.parametersToEnter().at(0)->value(), text);
    // The sender must outlive the slot, because its own signal is still being delivered then. Its
    // deletion is merely posted, and as no event loop runs here, the deferred delete events are
    // sent by hand on the next line before the pointer is checked again.
    QVERIFY(sender);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!sender);
    // Called without a sender, nothing is deleted.
    QVERIFY(QMetaObject::invokeMethod(
        &controller, "sumToPayEntered", Q_ARG(FixNumber, FixNumber(100, qint64(0))),
        Q_ARG(FixNumber, FixNumber(100, qint64(0))), Q_ARG(bool, true), Q_ARG(int, 0)));
}

// The fields name their parameters, "a" and "b", and both are on the page together. One keyboard
// area serves them, so touching a field has to change the current field and the keyboard with it:
// a is of type "number", b gets the full keyboard.
void TestKioskScreens::fieldTouch()
{
    QVERIFY(load(
        parameterScreen({parameterField(QStringLiteral("leProviderParameters1"), QStringLiteral("a"), 3),
                         parameterField(QStringLiteral("leProviderParameters2"), QStringLiteral("b"), 4)})));
    ProviderParameterCustomController controller(&m_fixture->session);
    controller.setUi(m_screen.data());
    controller.setProvider(
        providerWith({parameter({"a", "A", 0, "", "", "number"}), parameter({"b", "B", 1})}),
        ProviderFormProfileItem(), QVariantMap());
    auto* second = find<ParameterLineEdit>(QStringLiteral("leProviderParameters2"));
    QCOMPARE(controller.field(), find<ParameterLineEdit>(QStringLiteral("leProviderParameters1")));
    QVERIFY(shown(QStringLiteral("dkbProviderParameters")));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // The event goes to the inner line edit, because that is the widget a touch lands on. The
    // controller sees it through its event filter, not through a signal of the field.
    QCoreApplication::sendEvent(second->lineEdit(), &press);
    QCOMPARE(controller.field(), second);
    QVERIFY(shown(QStringLiteral("fkbProviderParameters")));
    QVERIFY(!shown(QStringLiteral("dkbProviderParameters")));
    // Swallowed: the line edit never saw it.
    QVERIFY(controller.eventFilter(second->lineEdit(), &press));
    // A press elsewhere only refreshes the keyboards of the unchanged field.
    QVERIFY(controller.eventFilter(second, &press));
    QCOMPARE(controller.field(), second);
    // Mouse presses are taken by the filter, but a key event has to pass through, so the result is
    // false for the same object that gave true above.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QVERIFY(!controller.eventFilter(second->lineEdit(), &key));
    // Keys reach the current field only, which stays read-only.
    sendKey(find<KeyboardFull>(QStringLiteral("fkbProviderParameters")), Qt::Key_X, QStringLiteral("x"));
    QCOMPARE(second->lineEdit()->text(), QStringLiteral("x"));
    QVERIFY(second->lineEdit()->isReadOnly());
}

void TestKioskScreens::prevStoresAndGoesBack()
{
    QVERIFY(load(parameterScreen({parameterField(QStringLiteral("leProviderParameters1"), QString(), 3)})));
    ProviderParameterDefaultController controller(&m_fixture->session);
    controller.setUi(m_screen.data());
    controller.setProvider(
        providerWith({parameter({"a", "A", 0, "0"}), parameter({"b", "B", 1, "00", "\\d{2}"})}),
        ProviderFormProfileItem(), QVariantMap());
    controller.field()->lineEdit()->setText(QStringLiteral("1"));
    click(QStringLiteral("btnProviderParametersNext"));
    QCOMPARE(controller.page(), 1);
    // One digit where the pattern asks for two. Going back must still be possible with such a
    // page, and the incomplete "4" must not be stored on the way.
    controller.field()->lineEdit()->setText(QStringLiteral("4"));
    click(QStringLiteral("btnProviderParametersPrev"));
    QCOMPARE(controller.page(), 0);
    QVERIFY(controller.parametersToEnter().at(1)->value().isEmpty());
    // The first page shows its stored value again, under a validator of its own.
    QCOMPARE(controller.field()->lineEdit()->text(), QStringLiteral("1"));
    // The field has been set up three times by now: for page 0, page 1 and page 0 again. One
    // validator among its children shows that the earlier ones are removed and do not pile up.
    QCOMPARE(controller.field()->findChildren<MaskEditValidator*>().size(), 1);
}

// The parameter sits inside a parent on purpose. A copy of the provider that still shared its
// child items with the controller would pass with a top-level parameter and fail here.
void TestKioskScreens::emittedProviderIsSnapshot()
{
    QVERIFY(load(
        parameterScreen({parameterField(QStringLiteral("leProviderParameters1"), QStringLiteral("a"), 3)})));
    ProviderParameterCustomController controller(&m_fixture->session);
    controller.setUi(m_screen.data());
    ProviderParameter parent = parameter({"p", "", 0});
    parent.setItems({parameter({"a", "", 0})});
    controller.setProvider(providerWith({parent}), ProviderFormProfileItem(), QVariantMap());
    // The two arguments say whether the form is the first and whether it is the last of its
    // series. As the first but not the last, the form offers Next, and the click below emits
    // goNext.
    controller.setFormPosition(true, false);
    QSignalSpy next(&controller, &ProviderParameterCustomController::goNext);
    controller.field()->lineEdit()->setText(QStringLiteral("1"));
    click(QStringLiteral("btnProviderParametersNext"));
    QCOMPARE(next.count(), 1);
    const Provider carried = next.first().first().value<Provider>();
    // A later entry does not reach the provider already handed on.
    controller.children().value(QStringLiteral("p->a"))->setValue(QStringLiteral("2"));
    QCOMPARE(ProviderParameterBaseController::parameterValue(carried, QStringLiteral("a")),
             QStringLiteral("1"));
}

void TestKioskScreens::customFirstAndLast()
{
    QVERIFY(load(
        parameterScreen({parameterField(QStringLiteral("leProviderParameters1"), QStringLiteral("a"), 3),
                         parameterField(QStringLiteral("leProviderParameters2"), QStringLiteral("b"), 4)})));
    ProviderParameterCustomController controller(&m_fixture->session);
    controller.setUi(m_screen.data());
    QSignalSpy finished(&controller, &ProviderParameterBaseController::finished);
    QSignalSpy prev(&controller, &ProviderParameterCustomController::goPrev);
    controller.setProvider(
        providerWith({parameter({"a", "A", 0, "00", "\\d{2}"}), parameter({"b", "B", 1, "0", "\\d"})}),
        ProviderFormProfileItem(), QVariantMap());
    // With both arguments true this is the sole form: there is nothing to go back to, and Pay
    // takes the place of Next. Pay has to wait for both fields, so "12" in the first does not
    // bring it out, and "3" in the second does.
    controller.setFormPosition(true, true);
    QVERIFY(!shown(QStringLiteral("btnProviderParametersPrev")));
    find<ParameterLineEdit>(QStringLiteral("leProviderParameters1"))
        ->lineEdit()
        ->setText(QStringLiteral("12"));
    QVERIFY(!shown(QStringLiteral("btnProviderParametersPay")));
    find<ParameterLineEdit>(QStringLiteral("leProviderParameters2"))
        ->lineEdit()
        ->setText(QStringLiteral("3"));
    QVERIFY(shown(QStringLiteral("btnProviderParametersPay")));
    QVERIFY(!shown(QStringLiteral("btnProviderParametersNext")));
    click(QStringLiteral("btnProviderParametersPay"));
    QCOMPARE(finished.count(), 1);
    // In the middle of a series the buttons change over at once, with the fields still filled:
    // Prev and Next appear and Pay goes, although the input is complete.
    controller.setFormPosition(false, false);
    QVERIFY(shown(QStringLiteral("btnProviderParametersPrev")));
    QVERIFY(shown(QStringLiteral("btnProviderParametersNext")));
    QVERIFY(!shown(QStringLiteral("btnProviderParametersPay")));
    // Empties a field that needs one digit, so the form is no longer complete. Prev has to work
    // all the same; the check of the input belongs to going forward.
    find<ParameterLineEdit>(QStringLiteral("leProviderParameters2"))->lineEdit()->clear();
    click(QStringLiteral("btnProviderParametersPrev"));
    QCOMPARE(prev.count(), 1);
}

// Checks that the page is tested field by field and stops at the first failure. The second field
// holds "2" where two digits are needed, and it stands between two valid ones, so the effects
// before and after the failure can be told apart.
void TestKioskScreens::customPageCheck()
{
    QVERIFY(load(
        parameterScreen({parameterField(QStringLiteral("leProviderParameters1"), QStringLiteral("a"), 3),
                         parameterField(QStringLiteral("leProviderParameters2"), QStringLiteral("b"), 4),
                         parameterField(QStringLiteral("leProviderParameters3"), QStringLiteral("c"), 5),
                         parameterField(QStringLiteral("leProviderParameters4"), QStringLiteral("zz"), 6)})));
    ProviderParameterCustomController controller(&m_fixture->session);
    controller.setUi(m_screen.data());
    controller.setProvider(
        providerWith({parameter({"a", "A", 0, "0"}), parameter({"b", "B", 1, "00", "\\d{2}"}),
                      parameter({"c", "C", 2, "0"})}),
        ProviderFormProfileItem(), QVariantMap());
    auto* a = find<ParameterLineEdit>(QStringLiteral("leProviderParameters1"));
    auto* b = find<ParameterLineEdit>(QStringLiteral("leProviderParameters2"));
    auto* c = find<ParameterLineEdit>(QStringLiteral("leProviderParameters3"));
    auto* unbound = find<ParameterLineEdit>(QStringLiteral("leProviderParameters4"));
    // The fourth field names "zz", which the provider does not have. It stays on the form without
    // a parameter, so it gets no validator either.
    QVERIFY(!unbound->lineEdit()->validator());
    a->lineEdit()->setText(QStringLiteral("1"));
    b->lineEdit()->setText(QStringLiteral("2"));
    c->lineEdit()->setText(QStringLiteral("3"));
    QVERIFY(!controller.checkPageInput());
    // The first field was checked and its value stored before the failure. The second becomes the
    // current field and carries the error style. The third was not reached: it holds a valid "3",
    // but it is neither marked nor stored.
    QCOMPARE(controller.parametersToEnter().at(0)->value(), QStringLiteral("1"));
    QCOMPARE(controller.field(), b);
    QCOMPARE(b->lineEdit()->styleSheet(), ProviderParameterBaseController::errorStyle());
    QVERIFY(c->lineEdit()->styleSheet().isEmpty());
    QVERIFY(controller.parametersToEnter().at(2)->value().isEmpty());
}

void TestKioskScreens::customListFields()
{
    QVERIFY(load(
        parameterScreen({parameterField(QStringLiteral("leProviderParameters1"), QStringLiteral("x"), 3),
                         parameterField(QStringLiteral("leProviderParameters2"), QStringLiteral("y"), 4)})));
    ProviderParameterCustomController controller(&m_fixture->session);
    controller.setUi(m_screen.data());
    controller.setProvider(providerWith({parameter({"x", "X", 0, "", "", "", "", {{"A", "a"}}}),
                                         parameter({"y", "Y", 1, "", "", "", "", {{"B", "b"}, {"C", "c"}}})}),
                           ProviderFormProfileItem(), QVariantMap());
    auto* list = find<ListWidget>(QStringLiteral("listWidgetProviderParameters"));
    auto* x = find<ParameterLineEdit>(QStringLiteral("leProviderParameters1"));
    auto* y = find<ParameterLineEdit>(QStringLiteral("leProviderParameters2"));
    QVERIFY(x->listMode());
    QVERIFY(y->listMode());
    // The shared list shows the choices of the field it is shown for.
    QCOMPARE(list->items().size(), 1);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(y->lineEdit(), &press);
    QCOMPARE(list->items().size(), 2);
    controller.setFormPosition(true, false);
    // The list does not say which field it belongs to, so the choice goes to the current one.
    // After the press that is y, and x must stay empty even though it takes its choices from the
    // same list.
    emit list->itemActivated(QVariantMap{{"text", "C"}, {"data", "c"}});
    QCOMPARE(y->value(), QStringLiteral("c"));
    QVERIFY(x->value().isEmpty());
}

void TestKioskScreens::customPresetListValue()
{
    QVERIFY(load(
        parameterScreen({parameterField(QStringLiteral("leProviderParameters1"), QStringLiteral("x"), 3),
                         parameterField(QStringLiteral("leProviderParameters2"), QStringLiteral("y"), 4)})));
    ProviderParameterCustomController controller(&m_fixture->session);
    controller.setUi(m_screen.data());
    controller.setProvider(
        providerWith(
            {parameter({"x", "X", 0, "0"}),
             parameter({"y", "Y", 1, "", "", "", "", {{"B", "b"}, {"C", "c"}}, QStringLiteral("c")})}),
        ProviderFormProfileItem(), QVariantMap());
    // The preset value "c" belongs to the second field, which is not the current one after
    // setProvider(). It must still be shown as "C" from the start, so the presets are applied to
    // the fields of the whole page.
    auto* y = find<ParameterLineEdit>(QStringLiteral("leProviderParameters2"));
    QCOMPARE(y->lineEdit()->text(), QStringLiteral("C"));
    QCOMPARE(y->value(), QStringLiteral("c"));
    find<ParameterLineEdit>(QStringLiteral("leProviderParameters1"))
        ->lineEdit()
        ->setText(QStringLiteral("5"));
    // The page passes although nothing was chosen from the list. A preset that matches an entry
    // counts as an answer.
    QVERIFY(controller.checkPageInput());
}

void TestKioskScreens::helpers()
{
    ProviderParameter parent = parameter({"p", "Parent", 0, "", "", "", "", {}, QStringLiteral("pv")});
    parent.setItems({parameter({"c", "", 0, "", "", "", "", {}, QStringLiteral("cv")})});
    ProviderParameter noCaption = parameter({"n", "", 1, "", "", "", "", {}, QStringLiteral("nv")});
    // The label has to be cleared by hand, because parameter() filled it with "N". The text from
    // setCheckLabel() should be used in its place further down.
    noCaption.setLabel(QString());
    noCaption.setCheckLabel(QStringLiteral("Check"));
    const Provider source = providerWith({parent, noCaption});
    QCOMPARE(ProviderParameterBaseController::parameterValue(source, QStringLiteral("c")),
             QStringLiteral("cv"));
    QCOMPARE(ProviderParameterBaseController::parameterValue(source, QStringLiteral("none")), QString());
    // The target nests its parameters the other way round: c is a child in the source and stands
    // at the top here, n is at the top in the source and a child here. Values are matched by name
    // on either level, and q, which the source does not have, keeps its empty value.
    ProviderParameter target1 = parameter({"c", "", 0});
    ProviderParameter target2 = parameter({"q", "", 1});
    target2.setItems({parameter({"n", "", 0})});
    Provider target = providerWith({target1, target2});
    ProviderParameterBaseController::copyParameterValues(source, target);
    QCOMPARE(target.params().at(0).value(), QStringLiteral("cv"));
    QCOMPARE(target.params().at(1).value(), QString());
    QCOMPARE(target.params().at(1).items().first().value(), QStringLiteral("nv"));
    ProviderParameterDefaultController controller(&m_fixture->session);
    controller.setProvider(source, ProviderFormProfileItem(), QVariantMap());
    // One line for the provider's name, then a line for each top-level parameter. The child c with
    // its value "cv" is not listed, and the parameter without a label appears under its check
    // label. No screen is bound in this test, so the text does not depend on widgets.
    QCOMPARE(controller.parametersText(), QStringLiteral("Shop\nParent pv\nCheck nv\n"));
    // Compared with the validator's own result and not with a fixed string, so the test holds the
    // two to one rule without repeating it.
    QCOMPARE(controller.convertMask(QStringLiteral("00")),
             MaskEditValidator::convertMask(QStringLiteral("00")));
}

// A form with just the field for whole units gets a second one for the cents, cut from the space
// of the first. Columns 10 to 20 are split into 10 to 15 and 16 to 20, and the rows stay at 5 to
// 8. The ends are inclusive: a shared column 15 or 16 would make the fields overlap.
void TestKioskScreens::sumFieldSplit()
{
    QVERIFY(load(
        {widget(QStringLiteral("ParameterLineEdit"), QStringLiteral("inputSummLineEdit"), 10, 5, 20, 8)}));
    InputSummWidgetController controller(&m_fixture->session);
    controller.setUi(m_screen.data());
    auto* units = find<ParameterLineEdit>(QStringLiteral("inputSummLineEdit"));
    auto* cents = find<ParameterLineEdit>(QStringLiteral("inputExtSummLineEdit"));
    QVERIFY(cents);
    const WidgetPlacement first = m_screen->widgetPlacement(units);
    const WidgetPlacement second = m_screen->widgetPlacement(cents);
    QCOMPARE((QList<int>{first.x, first.y, first.x1, first.y1}), (QList<int>{10, 5, 15, 8}));
    QCOMPARE((QList<int>{second.x, second.y, second.x1, second.y1}), (QList<int>{16, 5, 20, 8}));
    QVERIFY(second.required);
    // The controller has to use the very field it placed on the form, not a second one of its own.
    QCOMPARE(controller.centsField(), cents);
    // A form that has both keeps them.
    QVERIFY(load(
        {widget(QStringLiteral("ParameterLineEdit"), QStringLiteral("inputSummLineEdit"), 10, 5, 20, 8),
         widget(QStringLiteral("ParameterLineEdit"), QStringLiteral("inputExtSummLineEdit"), 22, 5, 25, 8)}));
    InputSummWidgetController both(&m_fixture->session);
    both.setUi(m_screen.data());
    // The units field keeps its full width up to column 20, since the form already brings a field
    // for the cents and no space has to be taken for it.
    QCOMPARE(m_screen->widgetPlacement(find<ParameterLineEdit>(QStringLiteral("inputSummLineEdit"))).x1, 20);
}

void TestKioskScreens::sumTexts()
{
    QVERIFY(
        load({widget(QStringLiteral("ParameterLineEdit"), QStringLiteral("inputSummLineEdit"), 10, 5, 20, 8),
              button(QStringLiteral("inputSummButtonOk"), 0),
              widget(QStringLiteral("TextLabel"), QStringLiteral("inputSummCommissionLabel"), 5, 10, 30, 11),
              widget(QStringLiteral("KeyboardDigital"), QStringLiteral("dkb"), 5, 12, 20, 20)}));
    InputSummWidgetController controller(&m_fixture->session);
    controller.setUi(m_screen.data());
    auto* units = controller.unitsField();
    auto* cents = controller.centsField();
    // Written as escapes, so the expected text does not depend on how the compiler reads the
    // encoding of the source.
    const QString rub = QStringLiteral("\u0440\u0443\u0431");
    QCOMPARE(units->lineEdit()->text(), QStringLiteral("0 ") + rub);
    // With no cents entered the field shows no digit at all, unlike the units, which show a 0.
    QVERIFY(!cents->lineEdit()->text().contains(QRegExp(QStringLiteral("[0-9]"))));
    QVERIFY(!shown(QStringLiteral("inputSummCommissionLabel")));
    QVERIFY(!shown(QStringLiteral("inputSummButtonOk")));
    QVERIFY(units->lineEdit()->isReadOnly());
    // QCOMPARE needs both sides to be of one type, hence the cast to the base class that focused()
    // returns. The frame is checked separately, since it is what the user sees of the focus.
    QCOMPARE(controller.focused(), static_cast<BaseSelectFrameWidget*>(units));
    QVERIFY(!units->selectFrame()->isHidden());
    QVERIFY(cents->selectFrame()->isHidden());

    auto* keyboard = find<KeyboardDigital>(QStringLiteral("dkb"));
    // The text ends in the currency, so the cursor is put in front of it before typing. The result
    // has to be 25 and not 250: the 0 that was shown at the start gives way to the first digit.
    units->lineEdit()->setCursorPosition(0);
    typeDigits(keyboard, QStringLiteral("25"));
    QCOMPARE(controller.units(), 25);
    QCOMPARE(controller.currentSumm(), FixNumber(100, qint64(2500)));
    // The commission and the OK button were both hidden at a sum of zero, so they have to follow
    // the keys, without a separate confirmation.
    QVERIFY(shown(QStringLiteral("inputSummCommissionLabel")));
    QCOMPARE(find<TextLabel>(QStringLiteral("inputSummCommissionLabel"))->localizedText(),
             QStringLiteral("comission( %1 %2)").arg(FixNumber(100, qint64(500)).toString(), rub));
    QVERIFY(shown(QStringLiteral("inputSummButtonOk")));
    // The two spaces at the end are part of the text and must not be trimmed from the expectation.
    QCOMPARE(find<PushButton>(QStringLiteral("inputSummButtonOk"))->localizedText(),
             QStringLiteral("Input summ\n25 %1  ").arg(rub));
}

void TestKioskScreens::sumKeys()
{
    QVERIFY(
        load({widget(QStringLiteral("ParameterLineEdit"), QStringLiteral("inputSummLineEdit"), 10, 5, 20, 8),
              widget(QStringLiteral("KeyboardDigital"), QStringLiteral("dkb"), 5, 12, 20, 20)}));
    InputSummWidgetController controller(&m_fixture->session);
    controller.setUi(m_screen.data());
    auto* keyboard = find<KeyboardDigital>(QStringLiteral("dkb"));
    controller.unitsField()->lineEdit()->setCursorPosition(0);
    typeDigits(keyboard, QStringLiteral("3"));
    // Key_Greater is the key with which the digital keyboard sends its point. It moves between the
    // two fields and writes nothing, so the same key sent again leads back to the units.
    sendKey(keyboard, Qt::Key_Greater, QStringLiteral("."));
    QCOMPARE(controller.focused(), static_cast<BaseSelectFrameWidget*>(controller.centsField()));
    typeDigits(keyboard, QStringLiteral("7"));
    QCOMPARE(controller.cents(), 7);
    // A single digit in the cents field counts as cents and not as tenths: 3 and 7 make 3 * 100 +
    // 7 = 307, not 370.
    QCOMPARE(controller.currentSumm(), FixNumber(100, qint64(307)));
    sendKey(keyboard, Qt::Key_Greater, QStringLiteral("."));
    QCOMPARE(controller.focused(), static_cast<BaseSelectFrameWidget*>(controller.unitsField()));
    // Coming back to the units must not clear them.
    QCOMPARE(controller.units(), 3);
}

void TestKioskScreens::sumBackspaceAndMouse()
{
    QVERIFY(
        load({widget(QStringLiteral("ParameterLineEdit"), QStringLiteral("inputSummLineEdit"), 10, 5, 20, 8),
              widget(QStringLiteral("KeyboardDigital"), QStringLiteral("dkb"), 5, 12, 20, 20)}));
    InputSummWidgetController controller(&m_fixture->session);
    controller.setUi(m_screen.data());
    auto* keyboard = find<KeyboardDigital>(QStringLiteral("dkb"));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // The filter is called directly, so its return value can be checked as well: true, the press
    // goes no further.
    QVERIFY(controller.eventFilter(controller.centsField()->lineEdit(), &press));
    QCOMPARE(controller.focused(), static_cast<BaseSelectFrameWidget*>(controller.centsField()));
    QVERIFY(!controller.centsField()->selectFrame()->isHidden());
    QVERIFY(controller.unitsField()->selectFrame()->isHidden());
    controller.centsField()->lineEdit()->setCursorPosition(0);
    typeDigits(keyboard, QStringLiteral("5"));
    QCOMPARE(controller.cents(), 5);
    // Backspace deletes the digit, then in the empty field moves back to the units.
    controller.centsField()->lineEdit()->setCursorPosition(1);
    sendKey(keyboard, Qt::Key_Backspace, QString());
    QCOMPARE(controller.cents(), 0);
    // The first backspace removed a digit, so the focus stays. Just the next one, which finds no
    // digit left, changes the field. Doing both in one step would let a user wipe the units by
    // accident.
    QCOMPARE(controller.focused(), static_cast<BaseSelectFrameWidget*>(controller.centsField()));
    sendKey(keyboard, Qt::Key_Backspace, QString());
    QCOMPARE(controller.focused(), static_cast<BaseSelectFrameWidget*>(controller.unitsField()));
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QVERIFY(!controller.eventFilter(controller.centsField()->lineEdit(), &other));
}

// The sums are chosen because they fail in floating point. As doubles, 1.15 * 100, 0.29 * 100 and
// 4.35 * 100 each come out slightly below the whole number, so cutting off the fraction would give
// 114, 28 and 434. The split into units and cents therefore has to be done in integers: 115 / 100
// = 1 with 15 left over.
void TestKioskScreens::exactSums_data()
{
    QTest::addColumn<qint64>("minorUnits");
    QTest::addColumn<int>("units");
    QTest::addColumn<int>("cents");
    QTest::newRow("1.15") << qint64(115) << 1 << 15;
    QTest::newRow("0.29") << qint64(29) << 0 << 29;
    QTest::newRow("4.35") << qint64(435) << 4 << 35;
    QTest::newRow("whole") << qint64(9900) << 99 << 0;
}

void TestKioskScreens::exactSums()
{
    QFETCH(qint64, minorUnits);
    QFETCH(int, units);
    QFETCH(int, cents);
    QVERIFY(load(
        {widget(QStringLiteral("ParameterLineEdit"), QStringLiteral("inputSummLineEdit"), 10, 5, 20, 8)}));
    InputSummWidgetController controller(&m_fixture->session);
    controller.setUi(m_screen.data());
    controller.setSumm(FixNumber(100, minorUnits));
    QCOMPARE(controller.units(), units);
    QCOMPARE(controller.cents(), cents);
    // The text is cut at the first space to drop the currency. For the row "whole" the cents field
    // holds no digit, and toInt() gives 0 for text that is not a number, which matches the
    // expected 0.
    QCOMPARE(controller.centsField()->lineEdit()->text().section(QLatin1Char(' '), 0, 0).toInt(), cents);
}

void TestKioskScreens::sumProvider()
{
    QVERIFY(
        load({widget(QStringLiteral("ParameterLineEdit"), QStringLiteral("inputSummLineEdit"), 10, 5, 20, 8),
              button(QStringLiteral("inputSummAdd50"), 0),
              widget(QStringLiteral("TextLabel"), QStringLiteral("inputSummHeaderLabel1"), 5, 10, 30, 11)}));
    InputSummWidgetController controller(&m_fixture->session);
    controller.setUi(m_screen.data());
    ProviderParameter account = parameter({"account", "", 0, "", "", "", "", {}, QStringLiteral("12345")});
    ProviderParameter other = parameter({"other", "", 1, "", "", "", "", {}, QStringLiteral("x")});
    // The account is the second parameter in the list and "other" the first, so the controller has
    // to find it by its name and not by its place. The last argument, 3, is the index that
    // getPayIndex() gives back.
    controller.setProvider(providerWith({other, account}), QString(), true, 3);
    QCOMPARE(controller.account(), QStringLiteral("12345"));
    QCOMPARE(controller.getPayIndex(), 3);
    const QString rub = QStringLiteral("\u0440\u0443\u0431");
    QCOMPARE(find<TextLabel>(QStringLiteral("inputSummHeaderLabel1"))->localizedText(),
             QStringLiteral("Input summ to pay"));
    // The text names the amount of the button, 50, and the commission for it. Both values are
    // passed to a single arg() call, which fills %1 in both places and does not search the
    // inserted text for further markers.
    QCOMPARE(
        find<PushButton>(QStringLiteral("inputSummAdd50"))->localizedText(),
        QStringLiteral("Input summ 50 %1\ncomission %2 %1").arg(rub, FixNumber(100, qint64(500)).toString()));
    // Hiding the cents is a setting of its own. The field stays on the form, which is why
    // centsField() can still be asked.
    controller.setHideExtSumm(true);
    QVERIFY(controller.centsField()->isHidden());
    controller.setHeaderText(QStringLiteral("Header"));
    QCOMPARE(find<TextLabel>(QStringLiteral("inputSummHeaderLabel1"))->localizedText(),
             QStringLiteral("Header"));
}

// Lists each method that the two classes declare to the meta-object system, in the order in which
// it stores them. A slot with a default argument appears twice, first in full and then without the
// argument, as loadRoot(bool) and loadRoot() do. The last column says how many at the start are
// public: 7 for the providers screen, up to loadRoot(), and 4 for the pay pack screen, its
// signals.
void TestKioskScreens::metaObjectOrder_data()
{
    QTest::addColumn<const QMetaObject*>("metaObject");
    QTest::addColumn<QStringList>("methods");
    QTest::addColumn<int>("publicCount");
    QTest::newRow("providers screen") << &ProvidersViewController::staticMetaObject
                                      << QStringList{"providerSelected(Provider,ProviderFormProfileItem)",
                                                     "back()",
                                                     "showPayPack(bool,bool)",
                                                     "showInfo()",
                                                     "searchPay()",
                                                     "loadRoot(bool)",
                                                     "loadRoot()",
                                                     "onActivate(QModelIndex)",
                                                     "pbPrevClicked()",
                                                     "pbPrevPageClicked()",
                                                     "pbNextClicked()",
                                                     "pbInfoClicked()",
                                                     "pbMainPageClicked()",
                                                     "pbPayPackClicked()",
                                                     "pbPaySearchClicked()",
                                                     "resetControlButtons()",
                                                     "favoritesBack()",
                                                     "favoritesNext()",
                                                     "payPackChanged(int)"}
                                      << 7;
    QTest::newRow("pay pack screen") << &PayPackWidgetController::staticMetaObject
                                     << QStringList{"closed()",
                                                    "showPaymentWidget()",
                                                    "showMainPage()",
                                                    "showMe(bool,bool)",
                                                    "pbCloseClicked()",
                                                    "pbPayClicked()",
                                                    "pbInputCacheClicked()",
                                                    "pbComisInfoClicked()",
                                                    "removePay(int)",
                                                    "processRemovePay()",
                                                    "useCacheForPay(int)",
                                                    "processCash()",
                                                    "processPackSend()",
                                                    "hideMessageWidget()",
                                                    "pbPayUpClicked()",
                                                    "pbPayDownClicked()",
                                                    "pbAddPayClicked()",
                                                    "pbRemovePayClicked()",
                                                    "pbRemoveAllPayClicked()",
                                                    "showRemoveAllAcceptMessage()",
                                                    "messageRemoveAllHandler(int)",
                                                    "pbPayEditClicked()",
                                                    "pbDetailsClicked()",
                                                    "pbUseCachClicked()",
                                                    "cancelEdit()",
                                                    "payEditFinished(Provider,QVariantMap,bool)",
                                                    "showNoEditableMessage()",
                                                    "paySumEditFinishHandler(FixNumber,FixNumber,bool,int)"}
                                     << 4;
}

void TestKioskScreens::metaObjectOrder()
{
    QFETCH(const QMetaObject*, metaObject);
    QFETCH(QStringList, methods);
    QFETCH(int, publicCount);
    QStringList found;
    // Starting at the offset leaves out what is inherited, so a change in a base class does not
    // shift the list.
    for (int i = metaObject->methodOffset(); i < metaObject->methodCount(); ++i) {
        const QMetaMethod method = metaObject->method(i);
        found << QString::fromLatin1(method.methodSignature());
        const int at = i - metaObject->methodOffset();
        // Compares two conditions, so it fails in both directions: when one of the first methods
        // is not public, and when a later one is.
        QCOMPARE(method.access() == QMetaMethod::Public, at < publicCount);
    }
    // The lists are compared as a whole, so a method that is added, removed, renamed or moved
    // shows up here.
    QCOMPARE(found, methods);
}

// Separates the buttons that work on this screen from those that must do nothing. Up and down move
// the selection and the add button closes the screen; the other nine are clicked and have to leave
// payments, selection and signals alone.
void TestKioskScreens::payPackButtons()
{
    QJsonArray widgets{
        widget(QStringLiteral("PayPackTableWidget"), QStringLiteral("payPackTable"), 5, 5, 30, 30,
               {{QStringLiteral("rowOnPage"), 5}}),
        widget(QStringLiteral("TextLabel"), QStringLiteral("payPackCountLAbel"), 5, 0, 30, 1),
        widget(QStringLiteral("IniLabel"), QStringLiteral("paypackInputSummIniLabel"), 5, 1, 30, 2)};
    // The spelling has to match the names that the controller looks up, uneven as it is: some
    // begin with payPack and others with payPay. A corrected name would leave its button without a
    // connection.
    const char* names[] = {"payPackCloseButton",
                           "payPayButton",
                           "payPackComissionInfoButton",
                           "payPackInputCacheButton",
                           "payPayUpButton",
                           "payPayDownButton",
                           "payPayAddButton",
                           "payPayRemoveSingleButton",
                           "payPayRemoveAllButton",
                           "payPayChangeButton",
                           "payPayDetailsButton",
                           "payPayUseCachButton"};
    int row = 0;
    for (const char* name : names)
        widgets.append(button(QLatin1String(name), row++));
    QVERIFY(load(widgets));
    PayPackWidgetController controller(&m_fixture->session, nullptr);
    QSignalSpy closed(&controller, &PayPackWidgetController::closed);
    QSignalSpy mainPage(&controller, &PayPackWidgetController::showMainPage);
    QSignalSpy me(&controller, &PayPackWidgetController::showMe);
    QSignalSpy payment(&controller, &PayPackWidgetController::showPaymentWidget);
    controller.setUi(m_screen.data());
    PayPackTableWidget* table = controller.table();
    QVERIFY(table);
    QList<Payment> payments;
    QList<Provider> providers;
    for (int i = 0; i < 3; ++i) {
        Payment p;
        // The payments get the ids -1, -2 and -3 and the sums 1.00, 2.00 and 3.00, so the three
        // rows are distinct. One provider is added for each payment, because both lists are handed
        // to the table together.
        p.setId(-(i + 1));
        p.setSumm(FixNumber(100, qint64(100 * (i + 1))));
        payments << p;
        providers << providerWith({});
    }
    Currency currency;
    currency.setMultiplier(100);
    table->setPayments(payments, providers, currency);
    QCOMPARE(table->items().size(), 3);
    // The index is read and not assumed, and the steps are checked relative to it. Down gives
    // start + 1; then down and up again lead over start + 2 back to start + 1, so an up button
    // without effect would be noticed.
    const int start = table->selectedIndex();
    click(QStringLiteral("payPayDownButton"));
    QCOMPARE(table->selectedIndex(), start + 1);
    click(QStringLiteral("payPayDownButton"));
    click(QStringLiteral("payPayUpButton"));
    QCOMPARE(table->selectedIndex(), start + 1);
    // The operations of the kiosk change nothing here.
    for (const char* name : names) {
        // qstrcmp gives 0 for equal strings, so the condition holds for names that differ from all
        // three. The add button is left out here because it would emit closed, whose count is
        // still expected to be 0 after the loop.
        if (qstrcmp(name, "payPayUpButton") && qstrcmp(name, "payPayDownButton")
            && qstrcmp(name, "payPayAddButton"))
            click(QLatin1String(name));
    }
    // The table can ask for the same operations by its own signals, so these are tried as well.
    // The row count must stay at three.
    emit table->removePay(0);
    emit table->useCache(0);
    QCOMPARE(table->payments().size(), 3);
    QCOMPARE(table->selectedIndex(), start + 1);
    QCOMPARE(closed.count(), 0);
    click(QStringLiteral("payPayAddButton"));
    QCOMPARE(closed.count(), 1);
    // None of the counts can be negative, so a sum of 0 means that each of the three signals
    // stayed silent.
    QCOMPARE(mainPage.count() + me.count() + payment.count(), 0);
}

// The pay pack table is optional on a form. The two buttons are there and connected, so their
// slots and refreshView() have to cope with a null table. The last three calls have no result to
// compare; the test passes if they return.
void TestKioskScreens::payPackWithoutTable()
{
    QVERIFY(
        load({button(QStringLiteral("payPayUpButton"), 0), button(QStringLiteral("payPayDownButton"), 1)}));
    PayPackWidgetController controller(&m_fixture->session, nullptr);
    controller.setUi(m_screen.data());
    QVERIFY(!controller.table());
    click(QStringLiteral("payPayUpButton"));
    click(QStringLiteral("payPayDownButton"));
    controller.refreshView();
}

void TestKioskScreens::customFormOrder()
{
    CustomFormsController controller(&m_fixture->session);
    // Of the seven names five have exactly one "_". The part before it is not compared with the
    // provider id 7: provider5_x.pmf and other_2.pmf are both taken into the series. The numbers
    // are sorted as numbers, which puts 10 after 2 and not after 1.
    controller.setForms({"provider7_10.pmf", "provider7_2.pmf", "provider7_1.pmf", "bad.pmf", "a_b_3.pmf",
                         "provider5_x.pmf", "other_2.pmf"},
                        7);
    // Only the "_" count leaves a name out: a second part that is no number is form 0. The
    // later name of a number replaces the earlier one.
    QCOMPARE(controller.formNumbers(), (QList<int>{0, 1, 2, 10}));
    QSignalSpy load(&controller, &CustomFormsController::loadFile);
    controller.start(providerWith({}));
    const QString folder = m_fixture->project.projectDir() + QStringLiteral("/provider_forms/");
    // The series begins with the lowest number, here the 0 of "provider5_x". The steps after it go
    // through 1, 2 and 10, and 2 loads other_2.pmf, the later of the two names with that number.
    QCOMPARE(load.last().at(0).toString(), folder + QStringLiteral("provider5_x.pmf"));
    controller.nextForm(providerWith({}));
    QCOMPARE(load.last().at(0).toString(), folder + QStringLiteral("provider7_1.pmf"));
    controller.nextForm(providerWith({}));
    QCOMPARE(load.last().at(0).toString(), folder + QStringLiteral("other_2.pmf"));
    controller.nextForm(providerWith({}));
    QCOMPARE(load.last().at(0).toString(), folder + QStringLiteral("provider7_10.pmf"));
    // Arguments 2 and 3 tell the receiver whether this is the first and whether it is the last
    // form. The custom controller needs them to choose between Prev, Next and Pay.
    QCOMPARE(load.last().at(2).toBool(), false);
    QCOMPARE(load.last().at(3).toBool(), true);
}

void TestKioskScreens::customFormBounds()
{
    CustomFormsController controller(&m_fixture->session);
    QSignalSpy load(&controller, &CustomFormsController::loadFile);
    QSignalSpy done(&controller, &CustomFormsController::allFormProcessed);
    // Without any forms start() must not ask for a file, and there is no form to report as the
    // current one.
    controller.start(providerWith({}));
    QCOMPARE(load.count(), 0);

    controller.setForms({"p_1.pmf"}, 7);
    controller.start(providerWith({}, QStringLiteral("one")));
    // mid(2) keeps the last two arguments, first and last. With a single form both are true.
    QCOMPARE(load.last().mid(2), (QVariantList{true, true}));
    controller.nextForm(providerWith({}, QStringLiteral("after")));
    QCOMPARE(done.count(), 1);
    // The provider passed to the step is kept even when no further form is loaded, so the values
    // of the last form are not lost at the end of the series.
    QCOMPARE(controller.provider().name(), QStringLiteral("after"));
    // Back in after leaving the series: its end form.
    controller.prevForm(providerWith({}));
    QCOMPARE(load.count(), 2);
    QCOMPARE(controller.currentIndex(), 0);

    controller.setForms({"p_1.pmf", "p_2.pmf", "p_3.pmf"}, 7);
    controller.start(providerWith({}));
    // The spies still hold the signals of the single-form part and of start(), so they are emptied
    // for the counts below. The walk that follows goes over the indexes 1, 2, 1, 0, which makes
    // four loads.
    load.clear();
    done.clear();
    controller.nextForm(providerWith({}));
    controller.nextForm(providerWith({}));
    QCOMPARE(load.last().mid(2), (QVariantList{false, true}));
    controller.prevForm(providerWith({}));
    QCOMPARE(load.last().mid(2), (QVariantList{false, false}));
    controller.prevForm(providerWith({}));
    QCOMPARE(load.last().mid(2), (QVariantList{true, false}));
    QCOMPARE(load.count(), 4);
    // Out at the front, twice: the position goes to -2, the next step ends the walk again
    // (at -1) and only the one after it shows the first form.
    controller.prevForm(providerWith({}));
    controller.prevForm(providerWith({}, QStringLiteral("last")));
    QCOMPARE(done.count(), 2);
    QCOMPARE(controller.currentIndex(), -2);
    QCOMPARE(controller.provider().name(), QStringLiteral("last"));
    controller.nextForm(providerWith({}));
    QCOMPARE(done.count(), 3);
    QCOMPARE(controller.currentIndex(), -1);
    QCOMPARE(load.count(), 4);
    controller.nextForm(providerWith({}));
    QCOMPARE(load.count(), 5);
    QCOMPARE(load.last().mid(2), (QVariantList{true, false}));
}

void TestKioskScreens::customFormPaths()
{
    CustomFormsController controller(&m_fixture->session);
    // Asked before any form is set, the path has to be empty.
    QVERIFY(controller.currentFormPath().isEmpty());
    // The name contains a folder. It counts as a form, since it has one "_" and a number, and
    // start() does emit loadFile for it, but with an empty path. The receiver has to be ready for
    // that.
    controller.setForms({"sub/x_1.pmf"}, 7);
    QSignalSpy load(&controller, &CustomFormsController::loadFile);
    controller.start(providerWith({}));
    QCOMPARE(load.count(), 1);
    QVERIFY(load.first().first().toString().isEmpty());
    controller.setForms({"p_1.pmf"}, 7);
    QVERIFY(!controller.currentFormPath().isEmpty());
    // The path is built from the project's folder, so it is empty without a project, although the
    // form that had a path one line above is still set. This comes last because it changes the
    // session for the rest of the test.
    m_fixture->session.setCurrentProject(nullptr);
    QVERIFY(controller.currentFormPath().isEmpty());
}

void TestKioskScreens::firstScreen()
{
    // The button with number 2 stands first on the form, and the list must still begin with number
    // 1. The third has a fitting name but is a plain PushButton, not a LinkButton, so it is left
    // out of the list and its click selects nothing.
    QVERIFY(
        load({widget(QStringLiteral("LinkButton"), QStringLiteral("firstScreenRefButton2"), 0, 0, 4, 1,
                     {{QStringLiteral("subProfileId"), 22}}),
              widget(QStringLiteral("LinkButton"), QStringLiteral("firstScreenRefButton1"), 0, 1, 4, 2,
                     {{QStringLiteral("subProfileId"), 11}}),
              widget(QStringLiteral("PushButton"), QStringLiteral("firstScreenRefButton3"), 0, 2, 4, 3)}));
    FirstScreenController controller;
    QSignalSpy selected(&controller, &FirstScreenController::subProfileSelected);
    controller.setUi(m_screen.data());
    QCOMPARE(controller.referenceButtons().size(), 2);
    QCOMPARE(controller.referenceButtons().first()->objectName(), QStringLiteral("firstScreenRefButton1"));
    // A LinkButton can be found as a PushButton, so it is clicked in the same way as the others.
    // The one signal has to carry its sub-profile, 22, and not that of the first button in the
    // list.
    find<PushButton>(QStringLiteral("firstScreenRefButton2"))->pushButton()->click();
    find<PushButton>(QStringLiteral("firstScreenRefButton3"))->pushButton()->click();
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.first().first().toLongLong(), 22);
    // Called by name there is no sender, so the slot cannot tell which button is meant and must
    // not emit anything. The count stays at 1.
    QVERIFY(QMetaObject::invokeMethod(&controller, "refButtonClicked"));
    QCOMPARE(selected.count(), 1);
    // Bound again: the list is not emptied first.
    controller.setUi(m_screen.data());
    QCOMPARE(controller.referenceButtons().size(), 4);
    // Null has to be accepted here as well. The call has no result to compare.
    controller.setUi(nullptr);
}

// Builds the main function with a QApplication, which the widgets in these tests need. The class
// is declared in a source file, so the moc output is included after it, where the declaration is
// already known.
QTEST_MAIN(TestKioskScreens)
#include "tst_kioskscreens.moc"
