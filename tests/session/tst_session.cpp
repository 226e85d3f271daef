/*
 * Checks the behaviour of SessionManager, and of the SoundController it holds, through their
 * public calls, signals and Qt meta-object. Most tests build a fresh session on the stack, set its
 * macro map, sums or project, and then compare the resulting map, the emitted signals or the text
 * returned by replaceMacros(). Table-driven tests get their rows from a slot of the same name
 * ending in _data, and an expected null string there stands for a macro that must be absent. With
 * TERMINAL_PLUGIN_BUILD defined, the pay pack tests run too and the expectation for a session
 * without a running viewer changes. Process-wide settings that a test alters, such as the default
 * locale or TMPDIR, are put back by that test.
 */
#include "contexttranslator.h"
#include "formproject.h"
#ifdef TERMINAL_PLUGIN_BUILD
#include "paypack.h"
#endif
#include "sessionmanager.h"
#include "soundcontroller.h"
#include "terminaltheme.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMediaPlayer>
#include <QMetaMethod>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

PELMARK_USE_NAMESPACE

namespace {

#ifdef TERMINAL_PLUGIN_BUILD
// A constant in place of a macro lets viewerOffLeavesTextAlone() pick its expected text with an
// ordinary condition, so both branches are compiled in both builds.
constexpr bool kPluginBuild = true;
#else
constexpr bool kPluginBuild = false;
#endif

// The Qt Test macros here do a plain return, so the function must return void. A failure marks the
// running test as failed but leaves only this helper; the calling test goes on. The file is
// closed, and its buffer flushed, when the local QFile goes out of scope, so callers can read it
// back at once.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

using MacroMap = QMap<QString, QString>;

// Builds the map by inserting pair after pair, so a key given twice keeps the later value. A null
// string as value still makes the key present, which tests use to tell an empty macro from a
// missing one.
MacroMap map(std::initializer_list<std::pair<QString, QString>> entries)
{
    QMap<QString, QString> result;
    for (const auto& entry : entries)
        result.insert(entry.first, entry.second);
    return result;
}

// A session in preview mode with the currency "руб".
void startPreview(SessionManager& session)
{
    // The currency matters to the expansion as well: a missing pay.currentsumm is written as zero
    // with this text, "0 руб". The viewer flag is needed because the designer's build leaves text
    // unexpanded without it.
    session.setCurrency(QStringLiteral("руб"));
    session.setIsFormViewerRun(true);
}

// Reads back the address the player was given, so tests can check what would be played without
// waiting for any sound.
QUrl playerMedia(QMediaPlayer* player)
{
    return player->media().request().url();
}

}  // namespace

// Qt Test runs the private slots in the order declared here. A slot ending in _data is not a test
// by itself; it is called first to fill the table for its namesake, which then runs once per row.
// The class has no fields, so nothing is carried from one test to the next through it.
class TestSession : public QObject
{
    Q_OBJECT

private slots:
    void initialState();
    void signalsAndSlotOrder();
    void viewIdAndViewerFlagSignalEveryCall();
    void macroMap();
    void currentInputSumm_data();
    void currentInputSumm();
    void currentOdd_data();
    void currentOdd();
    void payPackChanged_data();
    void payPackChanged();
    void payboxMacros_data();
    void payboxMacros();
    void payboxMacrosFollowTheirCalls_data();
    void payboxMacrosFollowTheirCalls();
    void animationNeedsRunningViewer_data();
    void animationNeedsRunningViewer();
    void acceptorStatus();
    void plainAccessors();
    void macrosDescriptions();
    void macrosDescriptionsTranslated();
    void viewerOffLeavesTextAlone();
    void replaceMacros_data();
    void replaceMacros();
    void dateMacros();
    void extraKeysAfterStandardKeys();
    void replaceLeavesSessionUnchanged();
    void includedFiles();
    void includedFilesStayInsideTheFolder();
    void expansionIsCapped();
    void includedFileLargerThanTheCap();
    void soundPlayerMadeOnFirstSound();
    void testSound();
    void destroyingSessionLeavesProject();
    void currentThemeIsTheSkinObject();
};

// Pins the state of a session nobody has touched. Null and empty strings are told apart on
// purpose: the currency and the view id start empty but not null, while the auxiliary text starts
// null.
void TestSession::initialState()
{
    SessionManager session;
    QVERIFY(!session.parent());
    QVERIFY(!session.currentTheme());
    QVERIFY(!session.currentProject());
    QVERIFY(!session.swfController());
    QVERIFY(!session.isFormViewerRun());
    QVERIFY(!session.designerMode());
    QVERIFY(session.macros().isEmpty());
    QVERIFY(session.currency().isEmpty());
    QVERIFY(!session.currency().isNull());
    // A multiplier of 100 means the sum is counted in hundredths, so the starting sum is zero with
    // two decimals, not an unset number.
    QCOMPARE(session.currentInputSumm().multiplier(), 100);
    QCOMPARE(session.currentInputSumm().value(), qint64(0));
    QVERIFY(session.soundController());
    // The controller exists from the start but has no QObject parent, so Qt's parent-child
    // deletion does not manage its lifetime.
    QVERIFY(!session.soundController()->parent());
    QVERIFY(!session.isAnimationEnabled());
    QVERIFY(session.auxiliaryText().isNull());
    QVERIFY(session.viewId().isEmpty());
    QVERIFY(!session.viewId().isNull());
    QVERIFY(session.servicePhones().isEmpty());
    QVERIFY(session.extraMacroKeys().isEmpty());

    // The child is made with new and is not deleted here, because the owner deletes its children
    // when it goes out of scope.
    QObject owner;
    auto* child = new SessionManager(&owner);
    QCOMPARE(child->parent(), &owner);
}

// Fixes the order, the exact signatures and the number of the methods SessionManager itself adds.
// Indexes are counted from methodOffset(), which skips what is inherited. Inserting a signal in
// the middle shifts those after it and fails here, even if callers using names would still work.
void TestSession::signalsAndSlotOrder()
{
    const QMetaObject& meta = SessionManager::staticMetaObject;
    const QList<QByteArray> signatures = {
        "currentInputSummChanged(FixNumber)",
        "payPackChanged(int)",
        "userAction()",
        "macrosChanged()",
        "lastNote(int)",
        "acceptorStatusChange(QString)",
        "needProviderSelectScreen(QString)",
        "needPayPackScreen()",
        "viewIdChanged()",
        "formViewerStateChanged()",
        "needServiceMenu(bool)",
        "newInetConnectionState(int,QString,int)",
        "uiAction(QString)",
    };
    // Thirteen signals and one slot. A default argument on one of them would also change this
    // count, since moc adds a separate entry for the shorter form.
    QCOMPARE(meta.methodCount() - meta.methodOffset(), 14);
    for (int i = 0; i < signatures.size(); ++i) {
        const QMetaMethod method = meta.method(meta.methodOffset() + i);
        QCOMPARE(method.methodSignature(), signatures.at(i));
        QCOMPARE(method.methodType(), QMetaMethod::Signal);
    }
    // Signals come before slots in the meta-object whatever their order in the class, so the slot
    // has index 13, right after signals 0 to 12.
    const QMetaMethod slot = meta.method(meta.methodOffset() + 13);
    QCOMPARE(slot.methodSignature(), QByteArray("processPayPackChanged(int)"));
    QCOMPARE(slot.methodType(), QMetaMethod::Slot);
    QCOMPARE(slot.access(), QMetaMethod::Public);
    // Signatures hold types only, so parameter names need their own check. Index 10 is
    // needServiceMenu, 11 is newInetConnectionState and 6 is needProviderSelectScreen in the list
    // above.
    QCOMPARE(meta.method(meta.methodOffset() + 10).parameterNames(),
             QList<QByteArray>{"servicePhoneAccepted"});
    // The outer parentheses keep the commas of the braced list inside one macro argument; the
    // single-name lists do not need them.
    QCOMPARE(meta.method(meta.methodOffset() + 11).parameterNames(),
             (QList<QByteArray>{"connState", "conStr", "signalLevel"}));
    QCOMPARE(meta.method(meta.methodOffset() + 6).parameterNames(), QList<QByteArray>{"localUid"});
    // The lookup by name finds only registered types. Without a registration under exactly this
    // name, a queued connection could not carry the sum of currentInputSummChanged.
    QVERIFY(QMetaType::type("FixNumber") != QMetaType::UnknownType);
}

// Both setters announce the call, not a change: setting the value already held signals again. A
// comparison with the old value added to either setter would fail here.
void TestSession::viewIdAndViewerFlagSignalEveryCall()
{
    SessionManager session;
    QSignalSpy viewIdSpy(&session, &SessionManager::viewIdChanged);
    QSignalSpy viewerSpy(&session, &SessionManager::formViewerStateChanged);

    session.setViewId(QStringLiteral("payPackView"));
    session.setViewId(QStringLiteral("payPackView"));
    QCOMPARE(session.viewId(), QStringLiteral("payPackView"));
    QCOMPARE(viewIdSpy.count(), 2);

    // False is already the starting value, and true is set twice, so only one of these three calls
    // changes the flag, yet three signals are expected.
    session.setIsFormViewerRun(false);
    session.setIsFormViewerRun(true);
    session.setIsFormViewerRun(true);
    QVERIFY(session.isFormViewerRun());
    QCOMPARE(viewerSpy.count(), 3);
}

// Contrasts the two ways to write macros. setMacros() replaces the whole map and stays silent,
// while setMacroValue() changes one key and signals, even when the value is the same as before.
void TestSession::macroMap()
{
    SessionManager session;
    QSignalSpy spy(&session, &SessionManager::macrosChanged);
    // The key x has a null value and must survive as a key; dropping empty values on the way in
    // would break the comparison.
    const QMap<QString, QString> values
        = map({{QStringLiteral("box.id"), QStringLiteral("3333")}, {QStringLiteral("x"), QString()}});
    session.setMacros(values);
    QCOMPARE(session.macros(), values);
    QCOMPARE(spy.count(), 0);

    session.setMacroValue(QStringLiteral("box.id"), QStringLiteral("4444"));
    session.setMacroValue(QStringLiteral("dealer.name"), QStringLiteral("North"));
    session.setMacroValue(QStringLiteral("dealer.name"), QStringLiteral("North"));
    QCOMPARE(spy.count(), 3);
    QCOMPARE(session.macros(),
             map({{QStringLiteral("box.id"), QStringLiteral("4444")},
                  {QStringLiteral("dealer.name"), QStringLiteral("North")},
                  {QStringLiteral("x"), QString()}}));

    // An empty map clears the macros, again without a signal: the count stays at the 3 reached by
    // the setMacroValue() calls.
    session.setMacros({});
    QVERIFY(session.macros().isEmpty());
    QCOMPARE(spy.count(), 3);
}

void TestSession::currentInputSumm_data()
{
    QTest::addColumn<int>("multiplier");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<bool>("present");  // "pay.currentsumm" before the call
    QTest::addColumn<QString>("expected");  // null: absent afterwards

    // 15000 at a multiplier of 100 reads 150,00. The decimal comma comes from the German default
    // locale that the test sets around the call.
    QTest::newRow("sum inserted") << 100 << qint64(15000) << false << QStringLiteral("150,00 руб");
    QTest::newRow("sum overwritten") << 100 << qint64(25) << true << QStringLiteral("0,25 руб");
    // The multiplier sets the number of decimals: -15 tenths read -1,5, where 25 hundredths in the
    // row above read 0,25. Negative sums are written, not treated as zero.
    QTest::newRow("other scale") << 10 << qint64(-15) << false << QStringLiteral("-1,5 руб");
    // A zero sum takes the macro out of the map and does not store a zero text; replaceMacros()
    // supplies the zero itself when the key is missing.
    QTest::newRow("zero removes") << 100 << qint64(0) << true << QString();
    QTest::newRow("zero without macro") << 100 << qint64(0) << false << QString();
}

// Checks that one call updates the stored sum, the macro text and the signal together. Although
// the map changes, only currentInputSummChanged is emitted and macrosChanged stays silent, unlike
// with setCurrentOdd().
void TestSession::currentInputSumm()
{
    QFETCH(int, multiplier);
    QFETCH(qint64, value);
    QFETCH(bool, present);
    QFETCH(QString, expected);

    // A default-constructed QLocale is a copy of the current default, so this keeps it for
    // restoring.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    SessionManager session;
    session.setCurrency(QStringLiteral("руб"));
    QMap<QString, QString> before = map({{QStringLiteral("dealer.name"), QStringLiteral("North")}});
    if (present)
        before.insert(QStringLiteral("pay.currentsumm"), QStringLiteral("1 руб"));
    session.setMacros(before);
    QSignalSpy summSpy(&session, &SessionManager::currentInputSummChanged);
    QSignalSpy macrosSpy(&session, &SessionManager::macrosChanged);

    const FixNumber summ(multiplier, value);
    session.setCurrentInputSumm(summ);
    // Restored before the first comparison, because a failing QCOMPARE returns at once and would
    // leave the German locale to the tests that follow.
    QLocale::setDefault(saved);

    QCOMPARE(session.currentInputSumm().multiplier(), multiplier);
    QCOMPARE(session.currentInputSumm().value(), value);
    QCOMPARE(summSpy.count(), 1);
    // The signal argument is unpacked and both parts are compared, so a sum rescaled on the way,
    // such as 1500 at 10 in place of 15000 at 100, would be noticed.
    const FixNumber sent = summSpy.at(0).at(0).value<FixNumber>();
    QCOMPARE(sent.multiplier(), multiplier);
    QCOMPARE(sent.value(), value);
    QCOMPARE(macrosSpy.count(), 0);
    // value() returns an empty string for a missing key, and QString comparison treats null and
    // empty as equal. Only contains() can tell a removed macro from one kept with an empty text.
    QCOMPARE(session.macros().contains(QStringLiteral("pay.currentsumm")), !expected.isNull());
    QCOMPARE(session.macros().value(QStringLiteral("pay.currentsumm")),
             expected.isNull() ? QString() : expected);
    QCOMPARE(session.macros().value(QStringLiteral("dealer.name")), QStringLiteral("North"));
}

// The last column is the number of macrosChanged signals. Removing a macro that is there counts as
// a change and signals once; a zero with nothing to remove signals nothing.
void TestSession::currentOdd_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("emitted");

    QTest::newRow("odd inserted") << qint64(5050) << false << QStringLiteral("50.50 руб") << 1;
    QTest::newRow("odd overwritten") << qint64(100) << true << QStringLiteral("1.00 руб") << 1;
    QTest::newRow("zero removes") << qint64(0) << true << QString() << 1;
    QTest::newRow("zero without macro") << qint64(0) << false << QString() << 0;
}

// Follows pay.currentodd through setCurrentOdd(). Here the setter does report through
// macrosChanged, but only when it touched the macro, and it must not report a new input sum.
void TestSession::currentOdd()
{
    QFETCH(qint64, value);
    QFETCH(bool, present);
    QFETCH(QString, expected);
    QFETCH(int, emitted);

    SessionManager session;
    session.setCurrency(QStringLiteral("руб"));
    if (present)
        session.setMacros(map({{QStringLiteral("pay.currentodd"), QStringLiteral("7 руб")}}));
    QSignalSpy macrosSpy(&session, &SessionManager::macrosChanged);
    QSignalSpy summSpy(&session, &SessionManager::currentInputSummChanged);
    session.setCurrentOdd(FixNumber(100, value));
    QCOMPARE(macrosSpy.count(), emitted);
    QCOMPARE(summSpy.count(), 0);
    QCOMPARE(session.macros().contains(QStringLiteral("pay.currentodd")), !expected.isNull());
    QCOMPARE(session.macros().value(QStringLiteral("pay.currentodd")),
             expected.isNull() ? QString() : expected);
}

void TestSession::payPackChanged_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("present");  // "pay.count" and "paybox.inputsumm" before the call
    QTest::addColumn<QString>("payCount");
    QTest::addColumn<QString>("inputSumm");
    // "paybox.input-current" and "paybox.commission" keep their last texts in both builds,
    // an empty pack included.
    QTest::addColumn<bool>("commissionKept");

    QTest::newRow("two") << 2 << false << QStringLiteral("2") << QString() << true;
    QTest::newRow("replaced") << 5 << true << QStringLiteral("5") << QStringLiteral("300 руб") << true;
    QTest::newRow("negative") << -1 << false << QStringLiteral("-1") << QString() << true;
    QTest::newRow("empty pack") << 0 << true << QString() << QString() << true;
    QTest::newRow("empty pack, nothing to remove") << 0 << false << QString() << QString() << true;
}

// Drives the count through the slot and looks at the order of signals as well as at the macros.
// The commission and the rest to pay are put in beforehand, so their survival can be seen in each
// row.
void TestSession::payPackChanged()
{
    QFETCH(int, count);
    QFETCH(bool, present);
    QFETCH(QString, payCount);
    QFETCH(QString, inputSumm);
    QFETCH(bool, commissionKept);

    // No pay pack is set: the paybox sums are not recomputed by either build.
    SessionManager session;
    QMap<QString, QString> before = map({{QStringLiteral("paybox.commission"), QStringLiteral("20 руб")},
                                         {QStringLiteral("paybox.input-current"), QStringLiteral("10 руб")}});
    if (present) {
        before.insert(QStringLiteral("pay.count"), QStringLiteral("3"));
        before.insert(QStringLiteral("paybox.inputsumm"), QStringLiteral("300 руб"));
    }
    session.setMacros(before);

    // Both signals write into one list, because two separate signal spies would give the counts
    // but not which signal came first.
    QList<QString> order;
    connect(&session, &SessionManager::macrosChanged, this, [&order] { order << QStringLiteral("macros"); });
    connect(&session, &SessionManager::payPackChanged, this,
            [&order](int n) { order << QStringLiteral("pack %1").arg(n); });
    // The kiosk program announces the count through the slot.
    QVERIFY(QMetaObject::invokeMethod(&session, "processPayPackChanged", Q_ARG(int, count)));

    // The session lives in this thread, so the invoked slot has finished by now. A single
    // macrosChanged covers the whole update, even when two macros are removed, and it comes before
    // payPackChanged, so whoever receives the count already finds the new texts.
    QCOMPARE(order, (QList<QString>{QStringLiteral("macros"), QStringLiteral("pack %1").arg(count)}));
    const QMap<QString, QString> after = session.macros();
    QCOMPARE(after.contains(QStringLiteral("pay.count")), !payCount.isNull());
    QCOMPARE(after.value(QStringLiteral("pay.count")), payCount.isNull() ? QString() : payCount);
    QCOMPARE(after.contains(QStringLiteral("paybox.inputsumm")), !inputSumm.isNull());
    QCOMPARE(after.contains(QStringLiteral("paybox.commission")), commissionKept);
    QCOMPARE(after.contains(QStringLiteral("paybox.input-current")), commissionKept);
    if (commissionKept) {
        QCOMPARE(after.value(QStringLiteral("paybox.commission")), QStringLiteral("20 руб"));
        QCOMPARE(after.value(QStringLiteral("paybox.input-current")), QStringLiteral("10 руб"));
    }
}

#ifdef TERMINAL_PLUGIN_BUILD
namespace {

// A pack of pays in hundredths, each sum with its commission, in the currency of its id.
struct Pay
{
    qint64 summ;
    qint64 commission;
    qint64 currencyId;
};

// Adds to whatever the pack already holds and does not clear it first.
// payboxMacrosFollowTheirCalls() relies on that to let a pack grow between two checks.
void fill(PayPack& pack, const QList<Pay>& pays)
{
    for (const Pay& pay : pays) {
        Payment payment;
        payment.setSumm(FixNumber(100, pay.summ));
        payment.setComission(FixNumber(100, pay.commission));
        payment.setCurrencyId(pay.currencyId);
        pack.savePayment(payment);
    }
}

// Uses FixNumber's own formatting, so an expected text follows the same rules for decimals as the
// session. The suffix must match the currency the pay pack tests set, "RUB".
QString rub(qint64 hundredths)
{
    return FixNumber(100, hundredths).toString() + QStringLiteral(" RUB");
}

}  // namespace

// Needed for a list of Pay to be a table column. The macro specialises a Qt template, so it has to
// stand outside the unnamed namespace and before the first addColumn() that uses the type.
Q_DECLARE_METATYPE(QList<Pay>)
#endif

void TestSession::payboxMacros_data()
{
#ifdef TERMINAL_PLUGIN_BUILD
    QTest::addColumn<QList<Pay>>("pays");
    QTest::addColumn<qint64>("input");  // the current input sum in hundredths
    QTest::addColumn<QString>("total");  // null: the macro is gone
    QTest::addColumn<QString>("remaining");
    QTest::addColumn<QString>("commission");
    // The total includes the commissions: 10000 + 300 + 4500 + 200 = 15000 hundredths, of which
    // 300 + 200 = 500 are commission.
    const QList<Pay> pack{{10000, 300, 643}, {4500, 200, 643}};
    // The rest to pay is the total less the input, 15000 - 10000 = 5000. The input changes neither
    // the total nor the commission, so those stay the same in the next rows.
    QTest::newRow("part paid") << pack << qint64(10000) << rub(15000) << rub(5000) << rub(500);
    QTest::newRow("nothing paid") << pack << qint64(0) << rub(15000) << rub(15000) << rub(500);
    QTest::newRow("all paid") << pack << qint64(15000) << rub(15000) << rub(0) << rub(500);
    // More put in than the pack asks: nothing is left to pay, not a negative sum.
    QTest::newRow("paid over") << pack << qint64(20000) << rub(15000) << QStringLiteral("0 RUB") << rub(500);
    // Pays in two currencies have no total: no text rather than a wrong one.
    QTest::newRow("two currencies") << QList<Pay>{{10000, 300, 643}, {4500, 200, 840}} << qint64(0)
                                    << QString() << QString() << QString();
#else
    // A skip in the data slot also keeps the test itself from running, which is why its body may
    // be empty in this build.
    QSKIP("The designer's build has no pay pack in its session");
#endif
}

// Checks the three paybox macros worked out from the pack and the current input sum. They start as
// "old", so a text that was neither rewritten nor removed shows up in any row.
void TestSession::payboxMacros()
{
#ifdef TERMINAL_PLUGIN_BUILD
    QFETCH(QList<Pay>, pays);
    QFETCH(qint64, input);
    QFETCH(QString, total);
    QFETCH(QString, remaining);
    QFETCH(QString, commission);
    SessionManager session;
    session.setCurrency(QStringLiteral("RUB"));
    session.setMacros(map({{QStringLiteral("paybox.inputsumm"), QStringLiteral("old")},
                           {QStringLiteral("paybox.input-current"), QStringLiteral("old")},
                           {QStringLiteral("paybox.commission"), QStringLiteral("old")},
                           {QStringLiteral("dealer.name"), QStringLiteral("North")}}));
    PayPack pack;
    fill(pack, pays);
    // The session is given the address of a pack that the test keeps on its stack, and payPack()
    // must return that same address.
    session.setPayPack(&pack);
    QCOMPARE(session.payPack(), &pack);
    // Handing the pack over changes no text by itself.
    QCOMPARE(session.macros().value(QStringLiteral("paybox.inputsumm")), QStringLiteral("old"));

    QSignalSpy macrosSpy(&session, &SessionManager::macrosChanged);
    // This call does the recomputation as a side effect of storing the sum. The paybox texts
    // change here without macrosChanged, so a listener has to follow currentInputSummChanged.
    session.setCurrentInputSumm(FixNumber(100, input));
    QCOMPARE(macrosSpy.count(), 0);
    const QMap<QString, QString> macros = session.macros();
    // A null expectation demands that the key is absent. Comparing the texts alone would also
    // accept a key left behind with an empty value, since null and empty strings compare equal.
    const auto check = [&macros](const char* key, const QString& expected) {
        const QString name = QString::fromLatin1(key);
        return macros.contains(name) == !expected.isNull() && macros.value(name) == expected;
    };
    QVERIFY2(check("paybox.inputsumm", total), qPrintable(macros.value(QStringLiteral("paybox.inputsumm"))));
    QVERIFY2(check("paybox.input-current", remaining),
             qPrintable(macros.value(QStringLiteral("paybox.input-current"))));
    QVERIFY2(check("paybox.commission", commission),
             qPrintable(macros.value(QStringLiteral("paybox.commission"))));
    QCOMPARE(macros.value(QStringLiteral("dealer.name")), QStringLiteral("North"));
    // The pack is declared after the session and so is destroyed first; the session gives up the
    // pointer before that happens.
    session.setPayPack(nullptr);
#endif
}

// Lists which calls bring the paybox texts up to date with the pack. Only setPayPack() does not:
// it changes which pack is used, and the texts wait for the next of the other calls.
void TestSession::payboxMacrosFollowTheirCalls_data()
{
#ifdef TERMINAL_PLUGIN_BUILD
    QTest::addColumn<QString>("call");
    QTest::addColumn<bool>("recomputes");
    QTest::newRow("setMacros with the same map") << "setMacros" << true;
    QTest::newRow("setCurrentInputSumm") << "setCurrentInputSumm" << true;
    QTest::newRow("setCurrentOdd") << "setCurrentOdd" << true;
    // This text is only a label. The test has no branch for it and reaches the slot call through
    // its final else, so a misspelt name in another row would end up there too.
    QTest::newRow("pack of two") << "processPayPackChanged 2" << true;
    QTest::newRow("setPayPack") << "setPayPack" << false;
#else
    QSKIP("The designer's build has no pay pack in its session");
#endif
}

// Lets the pack grow behind the session's back, makes the one call named by the row and looks
// whether the texts followed.
void TestSession::payboxMacrosFollowTheirCalls()
{
#ifdef TERMINAL_PLUGIN_BUILD
    QFETCH(QString, call);
    QFETCH(bool, recomputes);
    SessionManager session;
    session.setCurrency(QStringLiteral("RUB"));
    PayPack pack;
    fill(pack, {{10000, 300, 643}});
    session.setPayPack(&pack);
    // Gives the texts a known starting point: one pay of 10000 with a commission of 300 makes a
    // total of 10300.
    session.updatePayboxMacros();
    QCOMPARE(session.macros().value(QStringLiteral("paybox.inputsumm")), rub(10300));
    // The pack changes; the texts follow at the next of the calls, not before.
    fill(pack, {{4500, 200, 643}});
    QCOMPARE(session.macros().value(QStringLiteral("paybox.inputsumm")), rub(10300));
    // A second pack with a clearly different total of 100. In the setPayPack row the text must
    // stay at 10300, neither the grown first pack nor this one.
    PayPack other;
    fill(other, {{100, 0, 643}});
    // The values passed are chosen to change nothing else: the same map, a zero sum, a zero odd. A
    // recomputed text can then only come from the call itself, not from new data.
    if (call == QLatin1String("setMacros"))
        session.setMacros(session.macros());
    else if (call == QLatin1String("setCurrentInputSumm"))
        session.setCurrentInputSumm(FixNumber(100, qint64(0)));
    else if (call == QLatin1String("setCurrentOdd"))
        session.setCurrentOdd(FixNumber(100, qint64(0)));
    else if (call == QLatin1String("setPayPack"))
        session.setPayPack(&other);
    else
        QVERIFY(QMetaObject::invokeMethod(&session, "processPayPackChanged", Q_ARG(int, 2)));
    // After recomputing, the first pack counts in full: 10300 + 4500 + 200 = 15000, and the
    // commission is 300 + 200 = 500.
    QCOMPARE(session.macros().value(QStringLiteral("paybox.inputsumm")),
             recomputes ? rub(15000) : rub(10300));
    QCOMPARE(session.macros().value(QStringLiteral("paybox.commission")), recomputes ? rub(500) : rub(300));
    // An empty pack takes the count and the total away; the rest to pay in and the
    // commission keep their last texts.
    const QString remaining = session.macros().value(QStringLiteral("paybox.input-current"));
    const QString commission = session.macros().value(QStringLiteral("paybox.commission"));
    // Makes sure there is something to keep; two empty strings would let the comparisons at the
    // end pass without proving anything.
    QVERIFY(!remaining.isEmpty() && !commission.isEmpty());
    // The pack itself still holds pays at this point. The count given to the slot decides that the
    // total goes away, not the contents of the pack.
    QVERIFY(QMetaObject::invokeMethod(&session, "processPayPackChanged", Q_ARG(int, 0)));
    for (const char* key : {"paybox.inputsumm", "pay.count"})
        QVERIFY2(!session.macros().contains(QLatin1String(key)), key);
    QCOMPARE(session.macros().value(QStringLiteral("paybox.input-current")), remaining);
    QCOMPARE(session.macros().value(QStringLiteral("paybox.commission")), commission);
    session.setPayPack(nullptr);
#endif
}

void TestSession::animationNeedsRunningViewer_data()
{
    QTest::addColumn<bool>("viewer");
    QTest::addColumn<bool>("animations");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("editor, off") << false << false << false;
    QTest::newRow("editor, on") << false << true << false;
    QTest::newRow("preview, off") << true << false << false;
    QTest::newRow("preview, on") << true << true << true;
}

// The getter combines two independent flags and is true only when both are set. The animation flag
// is set before the viewer starts, so it must be remembered while it has no visible effect.
void TestSession::animationNeedsRunningViewer()
{
    QFETCH(bool, viewer);
    QFETCH(bool, animations);
    QFETCH(bool, enabled);
    SessionManager session;
    session.setAnimationEnabled(animations);
    session.setIsFormViewerRun(viewer);
    QCOMPARE(session.isAnimationEnabled(), enabled);
}

// The status text is passed straight on as the signal's argument, once per call.
void TestSession::acceptorStatus()
{
    SessionManager session;
    QSignalSpy spy(&session, &SessionManager::acceptorStatusChange);
    session.setAcceptorStatus(QStringLiteral("jammed"));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("jammed"));
}

// These setters store a value and nothing more; the spy shows that none of them reports a macro
// change, the currency included, although texts are built with it.
void TestSession::plainAccessors()
{
    SessionManager session;
    FormProject project(&session);
    QSignalSpy anySignal(&session, &SessionManager::macrosChanged);

    session.setCurrentProject(&project);
    session.setDesignerMode(true);
    session.setCurrency(QStringLiteral("руб"));
    session.setAuxiliaryText(QStringLiteral("aux"));
    // The phones are deliberately out of sorted order, so a list that was sorted on the way would
    // not compare equal.
    session.setServicePhones({QStringLiteral("112"), QStringLiteral("0000")});
    session.setExtraMacroKeys({QStringLiteral("my.key")});

    QCOMPARE(session.currentProject(), &project);
    QVERIFY(session.designerMode());
    QCOMPARE(session.currency(), QStringLiteral("руб"));
    QCOMPARE(session.auxiliaryText(), QStringLiteral("aux"));
    QCOMPARE(session.servicePhones(), (QStringList{QStringLiteral("112"), QStringLiteral("0000")}));
    QCOMPARE(session.extraMacroKeys(), QStringList{QStringLiteral("my.key")});
    QCOMPARE(anySignal.count(), 0);
}

// Compares the whole map, so a key added, dropped or renamed in SessionManager has to be changed
// here too. The descriptions are also the source texts for translation, and a translator looks
// them up by exact wording: editing one detaches it from its existing translations.
void TestSession::macrosDescriptions()
{
    const QMap<QString, QString> expected = map({
        {QStringLiteral("dealer.id"), QStringLiteral("Dealer id")},
        {QStringLiteral("dealer.email"), QStringLiteral("Dealer email")},
        {QStringLiteral("dealer.inn"), QStringLiteral("Dealer inn")},
        {QStringLiteral("dealer.name"), QStringLiteral("Dealer name")},
        {QStringLiteral("dealer.phone"), QStringLiteral("Dealer phone")},
        {QStringLiteral("box.id"), QStringLiteral("Box id")},
        {QStringLiteral("box.address"), QStringLiteral("Box address")},
        {QStringLiteral("box.description"), QStringLiteral("Box description")},
        {QStringLiteral("box.supportPhone"), QStringLiteral("Box support phone")},
        {QStringLiteral("pay.currentsumm"), QStringLiteral("Current input summ")},
        {QStringLiteral("pay.currentodd"), QStringLiteral("Current odd")},
        {QStringLiteral("pay.count"), QStringLiteral("Pays in paybox")},
        {QStringLiteral("paybox.inputsumm"), QStringLiteral("Paybox input summ")},
        {QStringLiteral("paybox.commission"), QStringLiteral("Paybox commission summ")},
        {QStringLiteral("paybox.input-current"), QStringLiteral("Current summ - input summ")},
        {QStringLiteral("provider.comissionInfo"), QStringLiteral("Provider comission info")},
        {QStringLiteral("provider.daComissionInfo"), QStringLiteral("Provider comission info(line breaks)")},
        {QStringLiteral("provider.minPaySumm"), QStringLiteral("Provider mimimum pay summ")},
        {QStringLiteral("provider.maxPaySumm"), QStringLiteral("Provider maximum pay summ")},
        {QStringLiteral("provider.deniedSumm"), QStringLiteral("Provider pay denied intervals")},
        {QStringLiteral("providers.currentPage"), QStringLiteral("Providers current page")},
        {QStringLiteral("providers.pagesCount"), QStringLiteral("Providers page count")},
    });
    // A key written twice above would silently collapse into one entry; the count brings that out
    // before the maps are compared.
    QCOMPARE(expected.size(), 22);
    QCOMPARE(SessionManager::macrosDescriptions(), expected);
}

// Shows that the descriptions go through translation in the context "SessionManager" and are
// looked up anew at each call. With the translator installed the text comes back in angle
// brackets; once it is removed, the plain text returns, so no earlier result may be kept.
void TestSession::macrosDescriptionsTranslated()
{
    ContextTranslator translator("SessionManager");
    QVERIFY(QCoreApplication::installTranslator(&translator));
    const QMap<QString, QString> translated = SessionManager::macrosDescriptions();
    QVERIFY(QCoreApplication::removeTranslator(&translator));
    QCOMPARE(translated.value(QStringLiteral("pay.count")), QStringLiteral("<Pays in paybox>"));
    QCOMPARE(SessionManager::macrosDescriptions().value(QStringLiteral("pay.count")),
             QStringLiteral("Pays in paybox"));
}

void TestSession::viewerOffLeavesTextAlone()
{
    // The designer's editor shows the macro keys while no viewer runs; the plug-in's
    // screens run in a host that never starts a form viewer, so they always expand.
    SessionManager session;
    session.setMacros(map({{QStringLiteral("dealer.name"), QStringLiteral("North")}}));
    // Mixes bracketed parts, a key with a value, a key without one and a date macro, so that any
    // single step of the expansion would leave a visible change.
    const QString text = QStringLiteral("[Hello, dealer.name] pay.count currentDate{yyyy} [x]");
    session.setIsFormViewerRun(true);
    // The expected text is taken from the session itself, since the date macro puts the current
    // year into it.
    const QString expanded = session.replaceMacros(text);
    QVERIFY2(!expanded.contains(QStringLiteral("currentDate")), qPrintable(expanded));
    session.setIsFormViewerRun(false);
    QCOMPARE(session.replaceMacros(text), kPluginBuild ? expanded : text);

    // A session whose viewer flag was never set must behave like one where the viewer was started
    // and stopped.
    SessionManager fresh;
    fresh.setMacros(session.macros());
    QCOMPARE(fresh.replaceMacros(text), kPluginBuild ? expanded : text);
}

// Each row gives the macro map, the text and the result in preview mode. Together they fix the
// rules for defaults, for optional parts in square brackets, for the order in which keys are
// replaced and for date macros that are not closed.
void TestSession::replaceMacros_data()
{
    QTest::addColumn<MacroMap>("values");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    const auto north = map({{QStringLiteral("dealer.name"), QStringLiteral("North")}});
    // pay.count is not in the map and gets the default "0", while most keys without a value simply
    // vanish, as box.id does further down.
    QTest::newRow("values and defaults") << north << "Dealer: dealer.name, payments: pay.count"
                                         << "Dealer: North, payments: 0";
    // Brackets mark an optional part. When the key inside has a value, the part stays and only the
    // brackets go; when the value is empty or missing, the next two rows drop the part with its
    // comma and space.
    QTest::newRow("optional part kept") << north << "Hello[, dealer.name]!"
                                        << "Hello, North!";
    QTest::newRow("optional part, empty value")
        << map({{QStringLiteral("dealer.name"), QString()}}) << "Hello[, dealer.name]!"
        << "Hello!";
    QTest::newRow("optional part, no value") << MacroMap() << "Hello[, dealer.name]!"
                                             << "Hello!";
    QTest::newRow("sum default") << north << "Sum pay.currentsumm"
                                 << "Sum 0 руб";
    QTest::newRow("sum kept") << map({{QStringLiteral("pay.currentsumm"), QStringLiteral("150 руб")}})
                              << "Sum pay.currentsumm, pay.count"
                              << "Sum 150 руб, 0";
    // Brackets around no key are stripped as well, so a literal pair of brackets cannot be shown
    // this way.
    QTest::newRow("literal brackets") << north << "[note]"
                                      << "note";
    // Only the key itself goes, not the space before it, hence "Box !".
    QTest::newRow("key without value removed") << north << "Box box.id!"
                                               << "Box !";
    QTest::newRow("case-sensitive") << north << "Dealer.name DEALER.NAME"
                                    << "Dealer.name DEALER.NAME";
    QTest::newRow("twice, both replaced") << north << "dealer.name and dealer.name"
                                          << "North and North";
    QTest::newRow("twice in brackets") << north << "[a dealer.name] [b dealer.name]"
                                       << "a North b North";
    // Dropping an optional part deals with the first occurrence only. The first part disappears
    // whole, while the second loses just its brackets and keeps its text, which leaves the leading
    // space.
    QTest::newRow("twice in brackets, empty") << MacroMap() << "[a dealer.name] [b dealer.name]"
                                              << " b dealer.name";
    QTest::newRow("closed bracket before") << north << "[a] dealer.name]"
                                           << "a North";
    QTest::newRow("no closing bracket") << north << "[a dealer.name"
                                        << "a North";
    // After the key an opening bracket comes before any closing one, so the key does not count as
    // the inside of an optional part. Only the key is removed, which leaves two spaces, and the
    // brackets are stripped afterwards.
    QTest::newRow("bracket opens before the close") << MacroMap() << "[a dealer.name [b] c]"
                                                    << "a  b c";
    // Keys are replaced one after another, box.address before dealer.name. A value may therefore
    // bring in a key whose turn is still to come; in the next row the turn of box.address has
    // passed, and its name stays in the text.
    QTest::newRow("later key in a value")
        << map({{QStringLiteral("box.address"), QStringLiteral("at dealer.name")},
                {QStringLiteral("dealer.name"), QStringLiteral("North")}})
        << "box.address"
        << "at North";
    QTest::newRow("earlier key in a value")
        << map({{QStringLiteral("dealer.name"), QStringLiteral("box.address")},
                {QStringLiteral("box.address"), QStringLiteral("Main St")}})
        << "dealer.name"
        << "box.address";
    // Brackets are stripped after the values have been put in, so those belonging to a value are
    // lost too.
    QTest::newRow("brackets in a value")
        << map({{QStringLiteral("dealer.name"), QStringLiteral("[North]")}}) << "dealer.name"
        << "North";
    // Being in the map is not enough. A key has to be one of the standard ones or be named through
    // setExtraMacroKeys(), otherwise the text keeps it.
    QTest::newRow("unlisted key") << map({{QStringLiteral("my.key"), QStringLiteral("mine")}}) << "my.key"
                                  << "my.key";
    // The two keys share the beginning "paybox.input", but neither is a prefix of the other, so
    // replacing one cannot damage the other.
    QTest::newRow("longer key first in order")
        << map({{QStringLiteral("paybox.inputsumm"), QStringLiteral("300")},
                {QStringLiteral("paybox.input-current"), QStringLiteral("50")}})
        << "paybox.input-current / paybox.inputsumm"
        << "50 / 300";
    QTest::newRow("page macros") << map({{QStringLiteral("providers.currentPage"), QStringLiteral("2")},
                                         {QStringLiteral("providers.pagesCount"), QStringLiteral("7")}})
                                 << "providers.currentPage/providers.pagesCount"
                                 << "2/7";
    // Without a closing brace there is no format to apply: the openings are removed and the text
    // behind them stays. dealer.name is not replaced even so, because the presence of a date macro
    // already rules out the other steps.
    QTest::newRow("unterminated date") << north << "a currentDate{hh:mm dealer.name currentDate{"
                                       << "a hh:mm dealer.name ";
    QTest::newRow("empty") << north << ""
                           << "";
}

void TestSession::replaceMacros()
{
    // The alias is needed here: written out, the comma in QMap<QString, QString> would split the
    // macro's arguments.
    QFETCH(MacroMap, values);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    SessionManager session;
    startPreview(session);
    session.setMacros(values);
    QCOMPARE(session.replaceMacros(text), expected);
}

// Checks the date macros against the real clock. A text with such a macro gets its dates and
// nothing else, so keys and brackets beside it stay as they are.
void TestSession::dateMacros()
{
    SessionManager session;
    startPreview(session);
    session.setMacros(map({{QStringLiteral("dealer.name"), QStringLiteral("North")}}));

    // The clock may pass midnight during the call. Formatting the moments before and after it
    // gives two acceptable texts, and the result has to match one of them.
    const auto candidates = [](const QString& format, const QDateTime& from, const QDateTime& to) {
        return QStringList{from.toString(format), to.toString(format)};
    };

    QDateTime before = QDateTime::currentDateTime();
    QString result = session.replaceMacros(QStringLiteral("Today currentDate{dd.MM.yyyy}, dealer.name [x]"));
    QDateTime after = QDateTime::currentDateTime();
    bool matched = false;
    for (const QString& date : candidates(QStringLiteral("dd.MM.yyyy"), before, after))
        matched = matched || result == QStringLiteral("Today ") + date + QStringLiteral(", dealer.name [x]");
    QVERIFY2(matched, qPrintable(result));

    before = QDateTime::currentDateTime();
    result = session.replaceMacros(QStringLiteral("currentDate{yyyy}-currentDate{MM}"));
    after = QDateTime::currentDateTime();
    matched = false;
    // Year and month are looked up separately by the two macros, so the four combinations are
    // tried, which also covers a call made as the year turns.
    for (const QString& year : candidates(QStringLiteral("yyyy"), before, after)) {
        for (const QString& month : candidates(QStringLiteral("MM"), before, after))
            matched = matched || result == year + QLatin1Char('-') + month;
    }
    QVERIFY2(matched, qPrintable(result));

    // The closing brace of the second macro ends the first when the first has none.
    result = session.replaceMacros(QStringLiteral("currentDate{'x' currentDate{yyyy}"));
    // The format used is everything up to the only closing brace. Its quoted 'x' is literal, but
    // later letters such as t, a and yyyy are replaced by the date formatting, so only the
    // beginning can be compared.
    QVERIFY2(result.startsWith(QStringLiteral("x ")), qPrintable(result));
    QVERIFY(!result.contains(QStringLiteral("currentDate{")));
}

// Extra keys are replaced after the standard ones and in the order of the list given, not
// alphabetically. A standard key that arrives through an extra value is therefore too late to be
// replaced.
void TestSession::extraKeysAfterStandardKeys()
{
    SessionManager session;
    startPreview(session);
    session.setMacros(map({{QStringLiteral("z.extra"), QStringLiteral("dealer.name a.extra")},
                           {QStringLiteral("a.extra"), QStringLiteral("A")},
                           {QStringLiteral("box.id"), QStringLiteral("z.extra")},
                           {QStringLiteral("dealer.name"), QStringLiteral("North")}}));
    session.setExtraMacroKeys({QStringLiteral("z.extra"), QStringLiteral("a.extra")});
    // box.id brings z.extra in, whose value names dealer.name (done) and a.extra (to come).
    QCOMPARE(session.replaceMacros(QStringLiteral("box.id")), QStringLiteral("dealer.name A"));
    session.setExtraMacroKeys({QStringLiteral("a.extra"), QStringLiteral("z.extra")});
    // With the list reversed, a.extra is tried while the text still reads "z.extra" and finds
    // nothing. z.extra then brings a.extra in after its turn, so the name stays.
    QCOMPARE(session.replaceMacros(QStringLiteral("box.id")), QStringLiteral("dealer.name a.extra"));
}

void TestSession::replaceLeavesSessionUnchanged()
{
    SessionManager session;
    startPreview(session);
    const QMap<QString, QString> values = map({{QStringLiteral("dealer.name"), QStringLiteral("North")}});
    session.setMacros(values);
    QSignalSpy spy(&session, &SessionManager::macrosChanged);
    // pay.count and pay.currentsumm are missing from the map, so the expansion needs its defaults.
    // Those may serve this one text only: writing them into the session's map would fail the next
    // comparison.
    session.replaceMacros(QStringLiteral("pay.count pay.currentsumm dealer.name"));
    QCOMPARE(session.macros(), values);
    QCOMPARE(spy.count(), 0);
}

// Names of text files in the project's folder are replaced by the contents of those files. This
// needs a current project and happens after the macros, so a key inside a file is shown as it
// stands.
void TestSession::includedFiles()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    SessionManager session;
    startPreview(session);
    session.setMacros(map({{QStringLiteral("dealer.name"), QStringLiteral("North")}}));

    // Without a project, file names stay.
    QCOMPARE(session.replaceMacros(QStringLiteral("See rules.txt")), QStringLiteral("See rules.txt"));

    FormProject project(&session);
    project.setFileName(dir.filePath(QStringLiteral("p/x.pmfpro")));
    session.setCurrentProject(&project);
    // File names are appended directly, so the path has to end with a separator. writeFile()
    // creates no folders, which means the folder "p" must exist by the time this call returns.
    const QString other = project.otherFilesDir();
    writeFile(other + QStringLiteral("rules.txt"), QByteArrayLiteral("Rules: pay by dealer.name"));
    writeFile(other + QStringLiteral("a.html"), QByteArrayLiteral("<b>A</b> then rules.txt"));
    // The size is given because the constructor would otherwise stop at the NUL byte: 6 + 1 + 5 =
    // 12. The expected text shows that the content ends there when the file is included.
    writeFile(other + QStringLiteral("cut.txt"), QByteArray("before\0after", 12));
    writeFile(other + QStringLiteral("utf.txt"), QStringLiteral("Привет").toUtf8());
    writeFile(other + QStringLiteral("image.png"), QByteArrayLiteral("not a text"));
    writeFile(other + QStringLiteral("gone.txt"), QByteArrayLiteral("gone"));

    // dealer.name has a value in this session, but it comes from the file and the macros have had
    // their turn, so it is not replaced.
    QCOMPARE(session.replaceMacros(QStringLiteral("See rules.txt")),
             QStringLiteral("See Rules: pay by dealer.name"));
    // a.html comes first in the list, so the name in its content is replaced in turn.
    QCOMPARE(session.replaceMacros(QStringLiteral("a.html")),
             QStringLiteral("<b>A</b> then Rules: pay by dealer.name"));
    // Both mentions of a file are replaced, brackets around a name are stripped, and the contents
    // are read as UTF-8.
    QCOMPARE(session.replaceMacros(QStringLiteral("[cut.txt] utf.txt, utf.txt")),
             QStringLiteral("before Привет, Привет"));
    QCOMPARE(session.replaceMacros(QStringLiteral("image.png")), QStringLiteral("image.png"));
    QCOMPARE(session.replaceMacros(QStringLiteral("missing.txt")), QStringLiteral("missing.txt"));

    // The file was there during the calls above and disappears only now. Its name must stay in the
    // text, just like the name of a file that never existed.
    QVERIFY(QFile::remove(other + QStringLiteral("gone.txt")));
    QCOMPARE(session.replaceMacros(QStringLiteral("gone.txt")), QStringLiteral("gone.txt"));
    // A date macro stops every other step.
    QVERIFY(session.replaceMacros(QStringLiteral("rules.txt currentDate{yyyy}"))
                .startsWith(QStringLiteral("rules.txt ")));
    // The project is declared after the session and is destroyed first, so the session must not
    // keep pointing to it.
    session.setCurrentProject(nullptr);
}

// A link placed in the project's folder must not pull in a file from elsewhere. The target lies
// one level above the folder "p", and the name of the link is left in the text.
void TestSession::includedFilesStayInsideTheFolder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString secret = dir.filePath(QStringLiteral("secret.txt"));
    writeFile(secret, QByteArrayLiteral("secret"));
    SessionManager session;
    startPreview(session);
    FormProject project(&session);
    project.setFileName(dir.filePath(QStringLiteral("p/x.pmfpro")));
    session.setCurrentProject(&project);
    QVERIFY(QFile::link(secret, project.otherFilesDir() + QStringLiteral("link.txt")));
    // The link does appear in the project's list of text files, so it is the later step, the
    // reading, that has to turn it down.
    QVERIFY(project.otherTextFiles().contains(QStringLiteral("link.txt")));

    // The message has to be announced before the call that produces it. It is also a check, since
    // the test fails if no such warning appears.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("link\\.txt.*not inside")));
    QCOMPARE(session.replaceMacros(QStringLiteral("link.txt")), QStringLiteral("link.txt"));
    session.setCurrentProject(nullptr);
}

// A short text can grow enormously when values name other keys or files name other files. Both
// ways are tried, and in both the step that would pass the cap is left out whole.
void TestSession::expansionIsCapped()
{
    const int cap = SessionManager::MaxExpandedTextLength;
    SessionManager session;
    startPreview(session);
    // Each "box.id" of box.address grows into 2000 characters: 1000 of them pass the cap.
    QString address;
    for (int i = 0; i < 1000; ++i)
        address += QStringLiteral("box.id ");
    session.setMacros(map({{QStringLiteral("box.address"), address},
                           {QStringLiteral("box.id"), QString(2000, QLatin1Char('x'))},
                           {QStringLiteral("dealer.name"), QStringLiteral("North")}}));
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("Macro expansion stopped.*box\\.id")));
    // box.address is put in first, 7000 characters of "box.id ". Replacing box.id would make about
    // two million, so it is not started, and dealer.name, which comes later, is not reached
    // either. The brackets are still stripped.
    const QString result = session.replaceMacros(QStringLiteral("[box.address] dealer.name"));
    QVERIFY(result.size() <= cap);
    QVERIFY(result.startsWith(QStringLiteral("box.id box.id")));
    QVERIFY(result.endsWith(QStringLiteral(" dealer.name")));

    // Files that name other files multiply too.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    FormProject project(&session);
    project.setFileName(dir.filePath(QStringLiteral("x.pmfpro")));
    session.setCurrentProject(&project);
    // Clears the huge values of the first half, so that only the files can make the text grow.
    session.setMacros({});
    QByteArray names;
    for (int i = 0; i < 3000; ++i)
        names += "b.txt ";
    writeFile(project.otherFilesDir() + QStringLiteral("a.txt"), names);
    writeFile(project.otherFilesDir() + QStringLiteral("b.txt"), QByteArray(1000, 'y'));
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("Macro expansion stopped.*b\\.txt")));
    const QString included = session.replaceMacros(QStringLiteral("a.txt"));
    // a.txt went in, 3000 times 6 characters, but b.txt with its 1000 characters would have made
    // three million. The names stay from first to last, with no partly replaced text.
    QCOMPARE(included, QString::fromLatin1(names));
    // Under the cap the same files are included in full.
    writeFile(project.otherFilesDir() + QStringLiteral("b.txt"), QByteArray(10, 'y'));
    // With 10 characters in b.txt, each "b.txt " becomes 10 letters and a space, so 3000 times 11.
    QCOMPARE(session.replaceMacros(QStringLiteral("a.txt")).size(), 3000 * 11);
    session.setCurrentProject(nullptr);
}

// The size on disk alone does not decide whether a file is included. The first file is three times
// the cap but counts as empty because of its first byte; the second has real content of that size
// and stops the expansion.
void TestSession::includedFileLargerThanTheCap()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    SessionManager session;
    startPreview(session);
    FormProject project(&session);
    project.setFileName(dir.filePath(QStringLiteral("x.pmfpro")));
    session.setCurrentProject(&project);
    const qint64 size = qint64(SessionManager::MaxExpandedTextLength) * 3 + 10;
    QFile big(project.otherFilesDir() + QStringLiteral("big.txt"));
    QVERIFY(big.open(QIODevice::WriteOnly));
    // Growing the file by resizing fills it with zero bytes without writing a block of that size
    // from memory.
    QVERIFY(big.resize(size));
    big.close();
    writeFile(project.otherFilesDir() + QStringLiteral("c.txt"), QByteArrayLiteral("C"));
    // A NUL byte ends the content: a file of zeros is the empty text, whatever its size.
    QCOMPARE(session.replaceMacros(QStringLiteral("big.txt c.txt")), QStringLiteral(" C"));

    QVERIFY(big.open(QIODevice::WriteOnly | QIODevice::Truncate));
    const QByteArray block(1024 * 1024, 'z');
    // Whole blocks are written until the size is reached, so the file may end up somewhat larger
    // than asked, which does no harm here.
    for (qint64 written = 0; written < size; written += block.size())
        QCOMPARE(big.write(block), qint64(block.size()));
    big.close();
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("Macro expansion stopped.*big\\.txt")));
    // The stop ends the including altogether: c.txt is small and would fit, but its turn comes
    // after big.txt, so its name stays too.
    QCOMPARE(session.replaceMacros(QStringLiteral("big.txt c.txt")), QStringLiteral("big.txt c.txt"));
    session.setCurrentProject(nullptr);
}

// The media player is created by the first sound, as a child of the controller, and then reused.
// The sound files are never written; only the address handed to the player is looked at.
void TestSession::soundPlayerMadeOnFirstSound()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    SoundController controller;
    QVERIFY(controller.findChildren<QMediaPlayer*>().isEmpty());

    const QString first = dir.filePath(QStringLiteral("first.mp3"));
    const QString second = dir.filePath(QStringLiteral("second.mp3"));
    controller.playFile(first);
    QList<QMediaPlayer*> players = controller.findChildren<QMediaPlayer*>();
    QCOMPARE(players.size(), 1);
    QMediaPlayer* player = players.first();
    QCOMPARE(playerMedia(player), QUrl::fromLocalFile(first));
    QCOMPARE(player->volume(), 100);

    // A second sound must go to the same player object, not to another one beside it.
    controller.playFile(second);
    players = controller.findChildren<QMediaPlayer*>();
    QCOMPARE(players.size(), 1);
    QCOMPARE(players.first(), player);
    QCOMPARE(playerMedia(player), QUrl::fromLocalFile(second));

    // A player that went away is made anew.
    delete player;
    // The player was deleted from outside, so the controller has to notice that its pointer is
    // gone and create a new child.
    controller.playFile(first);
    players = controller.findChildren<QMediaPlayer*>();
    QCOMPARE(players.size(), 1);
    QCOMPARE(playerMedia(players.first()), QUrl::fromLocalFile(first));

    SessionManager session;
    // A session brings its own controller, and making the session must not create a player yet.
    QVERIFY(session.soundController()->findChildren<QMediaPlayer*>().isEmpty());
}

// The test sound has to be played straight from the program's resources. The temporary folder is
// redirected to an empty one, where any copy made on the way would be seen.
void TestSession::testSound()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // qgetenv() returns a null array for a variable that is not set, which the end of the test
    // uses to decide between removing TMPDIR and restoring its text.
    const QByteArray savedTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(dir.path()));
    // The path a temporary copy would have if it took the name of the resource. The checks below
    // place a file and then a link there.
    const QString copy = QDir::fromNativeSeparators(dir.path()) + QStringLiteral("/test.mp3");

    SoundController controller;
    controller.playTestSound();
    QCOMPARE(controller.findChildren<QMediaPlayer*>().size(), 1);
    QMediaPlayer* player = controller.findChildren<QMediaPlayer*>().first();
    const QUrl media = playerMedia(player);
    QCOMPARE(media, QUrl(QStringLiteral("qrc:/resources/sound/test.mp3")));
    QCOMPARE(player->volume(), 100);
    // The same resource under its file form: players take the "qrc:" address, QFile takes the path
    // starting with a colon. Opening it proves that the sound is built into the program.
    QFile played(QStringLiteral(":/resources/sound/test.mp3"));
    QVERIFY(played.open(QIODevice::ReadOnly));
    const QByteArray sound = played.readAll();
    QVERIFY(sound.size() > 100);
    QCOMPARE(sound.left(2), QByteArray("\xff\xf3"));
    // Nothing is put into the shared temporary folder.
    QVERIFY(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden).isEmpty());

    // An existing file of that name stays as it is.
    QFile::remove(copy);
    writeFile(copy, QByteArrayLiteral("mine"));
    controller.playTestSound();
    QFile kept(copy);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArrayLiteral("mine"));
    kept.close();

    // A link of that name is not written through, even when its target is missing.
    QFile::remove(copy);
    const QString target = dir.filePath(QStringLiteral("target.mp3"));
    // The target does not exist, so the link leads nowhere. Opening it for writing would create
    // the target, and that is what the check after the call looks for.
    QVERIFY(QFile::link(target, copy));
    controller.playTestSound();
    QVERIFY(!QFile::exists(target));

    if (savedTmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", savedTmp);
}

// Session and project may be destroyed in either order. The project lives on the stack, so a
// session that deleted it as its own would crash here, and the project must still work with the
// session it was made with gone.
void TestSession::destroyingSessionLeavesProject()
{
    auto* session = new SessionManager;
    FormProject project(session);
    session->setCurrentProject(&project);
    delete session;
    project.setCurrentLocale(QStringLiteral("en_US"));
    QCOMPARE(project.currentLocale(), QStringLiteral("en_US"));

    SessionManager survivor;
    {
        FormProject temporary(&survivor);
        survivor.setCurrentProject(&temporary);
        // When the project goes first, the caller has to take it out of the session before the end
        // of the block; the session is then used again to show that it is intact.
        survivor.setCurrentProject(nullptr);
    }
    survivor.setViewId(QStringLiteral("paymentView"));
    QCOMPARE(survivor.viewId(), QStringLiteral("paymentView"));
}

void TestSession::currentThemeIsTheSkinObject()
{
    // The session holds the skin of its own build of the library, not a copy.
    SessionManager session;
    TerminalTheme theme;
    session.setCurrentTheme(&theme);
    QCOMPARE(session.currentTheme(), &theme);
    // Compares the class name reported through the stored pointer with that of the original
    // object, so the real type of the theme must still be visible from the session.
    QCOMPARE(session.currentTheme()->metaObject()->className(), theme.metaObject()->className());
    // The theme is destroyed before the session, which is declared earlier, so the pointer is
    // taken back first.
    session.setCurrentTheme(nullptr);
    QVERIFY(!session.currentTheme());
}

// Generates main(), which creates the application object and runs the slots of the class. The
// include after it is needed because the class with Q_OBJECT is defined in a source file, so its
// moc output has to be compiled in here.
QTEST_MAIN(TestSession)
#include "tst_session.moc"
