// The pay pack: its JSON form, the payment list with its local ids and time, the cash
// operation, its identifier, and its sums with the change and the coin and bill
// commission.

#include "messagecapture.h"
#include "paymentmodeltest.h"
#include "paypack.h"
#include "transactionid.h"

#include <QLocale>

#include <functional>
#include <limits>

// Builds pay packs in memory, drives them through their public calls and compares the outcome with
// values written out by hand. Table-driven tests get their rows from the `_data` slot of the same
// name; the small builders in the unnamed namespace make payments and operations that set only
// what a test looks at. Most checks follow one path: payments and cash operations go into a pack,
// a call recalculates ids, time, sums or commission, and the result is read back as short text.
// Amounts appear in that text as value/multiplier, so 15000/100 and 150000/1000 are equal money at
// different scales. No pack is shared between tests; the one shared object is the constant list of
// write cases.
PELMARK_USE_NAMESPACE
using namespace PaymentModelTest;

// The macro specializes a Qt template, so it has to stand at global scope with the fully qualified
// type, before the first table column that holds payments. With Payment registered, Qt handles
// QList<Payment> by itself.
Q_DECLARE_METATYPE(PELMARK_PREPEND_NAMESPACE(Payment))

namespace {

// Fixes the instant independently of the machine's time zone. Tests that need local time convert
// the result with toLocalTime(), which keeps the instant and changes only its representation.
QDateTime utc(int year, int month, int day, int hour, int minute)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC);
}

// Makes a payment for the money tests. `type` is the paid-sum type and goes in together with a
// paid sum of 0/100, so a later credit is visible as a difference from zero. The shared default
// currency matters: the pack's sums fail as soon as two payments differ in it, which the
// two-currency rows do on purpose.
Payment pay(int type, const FixNumber& summ, const FixNumber& comission = amount(0), qint64 currency = 643)
{
    Payment p;
    p.setSumm(summ);
    p.setComission(comission);
    p.setCurrencyId(currency);
    p.setPdSum(amount(0), type);
    return p;
}

// Sets only the id and the time, the two values that list handling and the pack's own time depend
// on. An invalid QDateTime is a legitimate argument here.
Payment timed(qint64 id, const QDateTime& time)
{
    Payment p;
    p.setId(id);
    p.setDateTime(time);
    return p;
}

// Sets the sum alone, which is what inputSumm() adds up. Compare setCashOperation(), which also
// fills the nominal, the count and the currency.
PayOperation cash(const FixNumber& summ)
{
    PayOperation operation;
    operation.setSumm(summ);
    return operation;
}

// "value/multiplier" of one amount of every payment, separated by spaces.
QString amounts(const QList<Payment>& payments, FixNumber (Payment::*amount)() const)
{
    // The parameter `amount` hides the helper function of the same name inside this body; it
    // points to the getter to read, such as &Payment::pdSum. An empty list gives an empty string.
    QStringList texts;
    for (const Payment& payment : payments)
        texts << QString::fromUtf8(QTest::toString((payment.*amount)()));
    return texts.join(QLatin1Char(' '));
}

// Gives the same value/multiplier form as amounts(), for one number, so expected results can be
// written as plain text with their scale visible.
QString text(const FixNumber& n)
{
    return QString::fromUtf8(QTest::toString(n));
}

// Keeps list order, which is what the local id tests rely on: a payment at index i with a local id
// carries -(i + 1).
QList<qint64> ids(const PayPack& pack)
{
    QList<qint64> list;
    for (const Payment& payment : pack.payments())
        list << payment.id();
    return list;
}

// Tells which payment stands at which place. Ids cannot do that after a removal, because local ids
// are handed out again by position.
QList<QString> accounts(const PayPack& pack)
{
    QList<QString> list;
    for (const Payment& payment : pack.payments())
        list << payment.account();
    return list;
}

// Three payments with local ids, accounts "a", "b", "c".
PayPack threePayments()
{
    PayPack pack;
    QList<Payment> payments;
    for (const char* account : {"a", "b", "c"}) {
        Payment p;
        p.setAccount(QString::fromLatin1(account));
        payments << p;
    }
    // With `true` the pack gives local ids by position, here -1, -2, -3. With `false` the payments
    // keep the ids they came with, which tests use for stored ids and for odd mixtures.
    pack.setPayments(payments, true);
    return pack;
}

using PackChange = std::function<void(PayPack&)>;

// One change to a default pack and what it does to a single key of the JSON object. The value is
// compared as text, so a quoted "3" and a bare 3 count as different results.
struct WriteCase
{
    const char* name;
    PackChange change;
    const char* key;
    const char* value;  // compact JSON of the written value; nullptr when left out
};

// The list is a function-local static, so the data slot and the test see the same cases in the
// same order. That lets the test table carry a plain index in place of the std::function.
const QVector<WriteCase>& writeCases()
{
    // The first id is 2^53 + 1, the smallest positive whole number a double cannot hold. Ids are
    // therefore expected as quoted strings, while state, subst and res are plain numbers. The
    // pairs of cases mark the limits: state -2 is left out but res -2 is written, and bcc needs
    // both a positive value and a multiplier other than 0.
    static const QVector<WriteCase> cases = {
        {"id", [](PayPack& p) { p.setId(Q_INT64_C(9007199254740993)); }, "id", "\"9007199254740993\""},
        {"id 0", [](PayPack& p) { p.setId(0); }, "id", nullptr},
        {"usr 0", [](PayPack& p) { p.setUserId(0); }, "usr", nullptr},
        {"usr", [](PayPack& p) { p.setUserId(7); }, "usr", "\"7\""},
        {"cycleId -1", [](PayPack& p) { p.setCycleId(-1); }, "cycleId", nullptr},
        {"cycleId", [](PayPack& p) { p.setCycleId(3); }, "cycleId", "\"3\""},
        {"uid", [](PayPack& p) { p.setUid(QStringLiteral("u")); }, "uid", "\"u\""},
        {"nm empty", [](PayPack& p) { p.setName(QString()); }, "nm", nullptr},
        {"nm", [](PayPack& p) { p.setName(QStringLiteral("N")); }, "nm", "\"N\""},
        {"comment", [](PayPack& p) { p.setComment(QStringLiteral("c")); }, "comment", "\"c\""},
        {"stDescr", [](PayPack& p) { p.setStateDescription(QStringLiteral("s")); }, "stDescr", "\"s\""},
        {"resDescr", [](PayPack& p) { p.setResultDescription(QStringLiteral("r")); }, "resDescr", "\"r\""},
        {"tempNm", [](PayPack& p) { p.setTemplateName(QStringLiteral("t")); }, "tempNm", "\"t\""},
        {"dt", [](PayPack& p) { p.setDateTime(utc(2015, 6, 1, 10, 0).toLocalTime()); }, "dt",
         "\"2015-06-01T10:00:00Z\""},
        {"sendDt", [](PayPack& p) { p.setSendDateTime(utc(2015, 6, 1, 10, 0)); }, "sendDt",
         "\"2015-06-01T10:00:00Z\""},
        {"state negative", [](PayPack& p) { p.setState(-2); }, "state", nullptr},
        {"state", [](PayPack& p) { p.setState(3); }, "state", "3"},
        {"subst", [](PayPack& p) { p.setSubst(5); }, "subst", "5"},
        {"res negative", [](PayPack& p) { p.setResult(-2); }, "res", "-2"},
        {"res 0", [](PayPack& p) { p.setResult(0); }, "res", nullptr},
        {"bcc 0", [](PayPack& p) { p.setBillCoinCommission(amount(0)); }, "bcc", nullptr},
        {"bcc negative", [](PayPack& p) { p.setBillCoinCommission(amount(-5)); }, "bcc", nullptr},
        {"bcc without a scale", [](PayPack& p) { p.setBillCoinCommission(amount(12, 0)); }, "bcc", nullptr},
        {"bcc", [](PayPack& p) { p.setBillCoinCommission(amount(1000)); }, "bcc",
         "{\"rm\":\"100\",\"value\":\"1000\"}"},
        {"pays",
         [](PayPack& p) {
             // A payment with nothing but an id shows which of its keys are written even at their
             // defaults. `false` in setPayments() keeps id 4 from being replaced by -1.
             Payment payment;
             payment.setId(4);
             p.setPayments({payment}, false);
         },
         "pays",
         "[{\"curId\":\"0\",\"details\":[],\"id\":\"4\",\"isChg\":false,\"provGrId\":\"0\",\"provId\":\"0\","
         "\"psBon\":{\"rm\":\"100\",\"value\":\"0\"},\"psCom\":{\"rm\":\"100\",\"value\":\"0\"}}]"},
        {"pops", [](PayPack& p) { p.setCashOperation(amount(15000), 643); }, "pops",
         nullptr /* checked below against the operation's own map */},
    };
    return cases;
}

}  // namespace

// Qt Test runs the private slots in order of declaration. A slot ending in _data fills the table
// for the slot without that ending, so the two names must be changed together.
class TestPayPack : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void defaultJson();
    void writeConditions_data();
    void writeConditions();
    void operationsAsTheirMaps();
    void reading_data();
    void reading();
    void packTimeFromPayments();
    void sendTimes_data();
    void sendTimes();
    void parseRefusals_data();
    void parseRefusals();
    void roundTrip();

    void renumberAndRemove();
    void removeOutOfRange();
    void savePayment_data();
    void savePayment();
    void setCurrencyId();
    void cashOperation();
    void isNull_data();
    void isNull();
    void identifier();

    void sums_data();
    void sums();
    void inputEnough();
    void takeOdd();
    void distributeOdd_data();
    void distributeOdd();
    void distributeOddTwice();
    void billCoinCommission_data();
    void billCoinCommission();
};

// Qt Test calls this before each test function and again before each data row. The C locale keeps
// numbers formatted through the default locale from depending on the machine's settings.
void TestPayPack::init()
{
    QLocale::setDefault(QLocale::c());
}

// Both lists are written even when empty, while the other keys are left out at their defaults. The
// default cycle id is -1, not 0, and the default commission is zero at multiplier 100.
void TestPayPack::defaultJson()
{
    const PayPack pack;
    QCOMPARE(pack.toJson(), QStringLiteral("{\"pays\":[],\"pops\":[]}"));
    QCOMPARE(pack.toVariantMap().size(), 2);
    QCOMPARE(pack.cycleId(), qint64(-1));
    QVERIFY(same(pack.billCoinCommission(), amount(0)));
}

void TestPayPack::writeConditions_data()
{
    QTest::addColumn<int>("index");
    // Adds a row for each case but "pops", which has no expected text and would otherwise be taken
    // for a key that must be absent. The other cases without a value stay in, since absence is
    // exactly what they test. Wrapping the key in QByteArray makes the comparison one of content
    // and not of pointers.
    for (int i = 0; i < writeCases().size(); ++i) {
        if (writeCases().at(i).value || QByteArray(writeCases().at(i).key) != "pops")
            QTest::newRow(writeCases().at(i).name) << i;
    }
}

// Each row starts from a fresh pack, so the change under test is the only one. Presence of the key
// is checked on the parsed object, where text nested deeper in the JSON cannot be mistaken for it.
void TestPayPack::writeConditions()
{
    QFETCH(int, index);
    const WriteCase& c = writeCases().at(index);

    PayPack pack;
    c.change(pack);
    const QJsonObject object = QJsonDocument::fromJson(pack.toJson().toUtf8()).object();
    const QString key = QString::fromLatin1(c.key);
    QCOMPARE(object.contains(key), c.value != nullptr);
    if (c.value) {
        const QString json = pack.toJson();
        // The raw text is searched because parsing would hide how the value was spelled. Both %1
        // and %2 are filled in one arg() call, so a percent sign in the value could not be taken
        // for a placeholder.
        QVERIFY2(json.contains(QStringLiteral("\"%1\":%2").arg(key, QString::fromUtf8(c.value))),
                 qPrintable(json));
    }
}

void TestPayPack::operationsAsTheirMaps()
{
    PayPack pack;
    pack.setCashOperation(amount(15000), 643);
    const QVariantMap map = pack.toVariantMap();
    // The pack adds nothing of its own to an operation: the entry in "pops" equals the operation's
    // own map.
    QCOMPARE(map.value(QStringLiteral("pops")).toList(),
             QVariantList{pack.payOperations().first().toVariantMap()});

    PayPack back;
    QVERIFY(PayPack::parse(pack.toJson(), back));
    QCOMPARE(back.payOperations().size(), 1);
    // The operation's ids -1 are not written, so it reads back as its map says.
    QCOMPARE(back.payOperations().first().toVariantMap(), pack.payOperations().first().toVariantMap());
    QCOMPARE(back.payOperations().first().summ(), amount(15000));
}

// The first word of `what` decides which values the test reads back, and the whole text is the
// expected result. The rows separate a missing key from an unusable one: without "bcc" the
// commission stays 0/100, but a "bcc" that is not an object gives 0/0. Likewise a missing cycleId
// leaves -1, while the text "x" reads as 0.
void TestPayPack::reading_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("what");

    QTest::newRow("state and subst") << "{\"state\":3,\"subst\":5,\"res\":-2}"
                                     << "state 3 subst 5 res -2";
    QTest::newRow("no bcc") << "{}"
                            << "bcc 0/100";
    QTest::newRow("bcc not an object") << "{\"bcc\":\"12\"}"
                                       << "bcc 0/0";
    QTest::newRow("bcc without rm") << "{\"bcc\":{\"value\":\"12\"}}"
                                    << "bcc 12/0";
    QTest::newRow("ids as numbers and texts") << "{\"id\":5,\"usr\":\"7\",\"cycleId\":\"x\"}"
                                              << "id 5 usr 7 cycle 0";
    QTest::newRow("no cycle") << "{}"
                              << "id 0 usr 0 cycle -1";
    QTest::newRow("payments keep their ids") << "{\"pays\":[{\"id\":\"-2\"},{\"id\":\"9\"},{}]}"
                                             << "ids -2 9 0";
    QTest::newRow("pays not a list") << "{\"pays\":{\"id\":\"1\"}}"
                                     << "ids";
}

void TestPayPack::reading()
{
    QFETCH(QString, json);
    QFETCH(QString, what);

    PayPack pack;
    QVERIFY(PayPack::parse(json, pack));
    QString seen;
    // Rebuilds the row's text from the pack. "ids" also begins with "id", so the single-id branch
    // has to exclude it; without that, the payment rows would print the pack's own ids.
    if (what.startsWith(QLatin1String("state")))
        seen = QStringLiteral("state %1 subst %2 res %3")
                   .arg(pack.state())
                   .arg(pack.subst())
                   .arg(pack.result());
    else if (what.startsWith(QLatin1String("bcc")))
        seen = QStringLiteral("bcc ") + text(pack.billCoinCommission());
    else if (what.startsWith(QLatin1String("id")) && !what.startsWith(QLatin1String("ids")))
        seen = QStringLiteral("id %1 usr %2 cycle %3").arg(pack.id()).arg(pack.userId()).arg(pack.cycleId());
    else {
        QStringList list{QStringLiteral("ids")};
        for (qint64 id : ids(pack))
            list << QString::number(id);
        seen = list.join(QLatin1Char(' '));
    }
    QCOMPARE(seen, what);
}

// The pack's time follows from its payments each time setPayments() runs, and parse() gives the
// same result. It is the earliest payment time, with one invalid time making the whole result
// invalid, and an empty list leaves it invalid too.
void TestPayPack::packTimeFromPayments()
{
    // The written "dt" is not read: the pack's time is its payments'.
    PayPack empty;
    QVERIFY(
        PayPack::parse(QStringLiteral("{\"id\":\"5\",\"dt\":\"2015-06-01T10:00:00Z\",\"pays\":[]}"), empty));
    QVERIFY(!empty.dateTime().isValid());
    // The id was read, yet the pack is still null, because isNull() wants a valid time as well as
    // an id.
    QVERIFY(empty.isNull());

    PayPack two;
    QVERIFY(PayPack::parse(QStringLiteral("{\"id\":\"5\",\"pays\":[{\"dt\":\"2015-06-01T10:00:00Z\"},"
                                          "{\"dt\":\"2015-06-01T09:30:00Z\"}]}"),
                           two));
    // 09:30 comes second in the list, so this shows the earliest time being chosen and not the
    // first.
    QCOMPARE(two.dateTime(), utc(2015, 6, 1, 9, 30));
    QVERIFY(!two.isNull());

    // Comparing stops at an invalid time.
    PayPack pack;
    // The 8:00 after the invalid time is the trap: if comparing went on past the gap, the pack
    // would end up with 8:00 as a valid time.
    pack.setPayments(
        {timed(0, utc(2015, 6, 1, 10, 0)), timed(0, QDateTime()), timed(0, utc(2015, 6, 1, 8, 0))}, false);
    QVERIFY(!pack.dateTime().isValid());
    pack.setPayments({timed(0, QDateTime()), timed(0, utc(2015, 6, 1, 8, 0))}, false);
    QVERIFY(!pack.dateTime().isValid());
    // An invalid time counts as the earliest.
    pack.setPayments(
        {timed(0, utc(2015, 6, 1, 10, 0)), timed(0, utc(2015, 6, 1, 8, 0)), timed(0, QDateTime())}, false);
    QVERIFY(!pack.dateTime().isValid());
    // 1960 lies before the epoch, so its millisecond count is negative. A comparison that took an
    // invalid time for 0 milliseconds would keep 1960 as the earlier one.
    pack.setPayments({timed(0, utc(1960, 6, 1, 10, 0)), timed(0, QDateTime())}, false);
    QVERIFY(!pack.dateTime().isValid());
    pack.setPayments({timed(0, utc(2015, 6, 1, 10, 0)), timed(0, utc(2015, 6, 1, 8, 0))}, false);
    QCOMPARE(pack.dateTime(), utc(2015, 6, 1, 8, 0));
    pack.setPayments({}, false);
    QVERIFY(!pack.dateTime().isValid());
}

// A time without a suffix is read as UTC, although Qt's own ISO parsing would take it as local
// time. An offset is applied: 10:00 at +03:00 is 07:00 UTC.
void TestPayPack::sendTimes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("instant");

    QTest::newRow("no suffix") << "2015-06-01T10:00:00" << utc(2015, 6, 1, 10, 0);
    QTest::newRow("Z") << "2015-06-01T10:00:00Z" << utc(2015, 6, 1, 10, 0);
    QTest::newRow("+03:00") << "2015-06-01T10:00:00+03:00" << utc(2015, 6, 1, 7, 0);
    QTest::newRow("not a time") << "10 o'clock" << QDateTime();
}

void TestPayPack::sendTimes()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, instant);

    const PayPack pack(QVariantMap{{QStringLiteral("sendDt"), text}});
    QCOMPARE(pack.sendDateTime().isValid(), instant.isValid());
    if (!instant.isValid())
        return;
    // QDateTime equality compares instants and ignores the time spec, so the spec needs the
    // separate check that follows. Reading turns the time into local time; writing turns it back
    // into UTC with a Z.
    QCOMPARE(pack.sendDateTime(), instant);
    QCOMPARE(pack.sendDateTime().timeSpec(), Qt::LocalTime);
    QCOMPARE(pack.toVariantMap().value(QStringLiteral("sendDt")).toString(),
             instant.toUTC().toString(Qt::ISODate));
}

// The empty array is well-formed JSON and is still refused, since a pack has to be an object.
void TestPayPack::parseRefusals_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("unterminated object") << "{\"id\":\"5\"";
    QTest::newRow("empty array") << "[]";
    QTest::newRow("not JSON") << "pays";
}

void TestPayPack::parseRefusals()
{
    QFETCH(QString, text);

    // The pack is filled first so that the final comparison means something: a refused text must
    // leave a default pack, not the old contents or a half-read mixture. The capture has to exist
    // before parse() runs, or the critical message would be missed.
    PayPack pack = threePayments();
    pack.setName(QStringLiteral("old"));
    MessageCapture capture;
    QVERIFY(!PayPack::parse(text, pack));
    const QStringList critical = capture.texts(QtCriticalMsg);
    QCOMPARE(critical.size(), 1);
    QVERIFY2(critical.first().startsWith(QLatin1String("PAYPACK PARSING ERROR")),
             qPrintable(critical.first()));
    QVERIFY(pack == PayPack());
}

// Sets the fields to values that differ from their defaults, because a default is often left out
// of the JSON and would come back equal even if reading ignored the key.
void TestPayPack::roundTrip()
{
    PayPack pack;
    pack.setId(Q_INT64_C(9007199254740993));
    pack.setUserId(2);
    pack.setName(QString::fromUtf8("Пакет"));
    pack.setComment(QStringLiteral("c"));
    pack.setCycleId(3);
    pack.setState(1);
    pack.setSubst(2);
    pack.setStateDescription(QStringLiteral("s"));
    pack.setResult(-3);
    pack.setResultDescription(QStringLiteral("r"));
    pack.setSendDateTime(utc(2015, 6, 1, 12, 0).toLocalTime());
    pack.setTemplateName(QStringLiteral("t"));
    pack.setBillCoinCommission(amount(150));
    Payment payment = pay(2, amount(10000), amount(250));
    payment.setId(11);
    // The payment needs a time for the packs to be equal. The pack's "dt" is not read back, so the
    // copy can only get its time from this payment.
    payment.setDateTime(utc(2015, 6, 1, 10, 0).toLocalTime());
    pack.setPayments({payment}, false);
    PayOperation bill;
    bill.setPackId(4);
    bill.setCycleId(3);
    bill.setCurId(643);
    bill.setPayTp(PayOperation::Bill);
    // setNominal() and setCount() report whether they accepted the value, so a refusal shows up
    // here and not later as a puzzling mismatch. The bill is then put in twice, which also shows
    // that equal operations are not merged.
    QVERIFY(bill.setNominal(amount(5000)));
    QVERIFY(bill.setCount(2));
    pack.setPayOperations({bill, bill});
    pack.setUid(QStringLiteral("4000-0000-0000-0000-0000-0000"));

    PayPack back;
    QVERIFY(PayPack::parse(pack.toJson(), back));
    QVERIFY(back == pack);
    QCOMPARE(back.toJson(), pack.toJson());
    QCOMPARE(back.dateTime(), utc(2015, 6, 1, 10, 0));
}

void TestPayPack::renumberAndRemove()
{
    PayPack pack = threePayments();
    QCOMPARE(ids(pack), (QList<qint64>{-1, -2, -3}));

    // This copy keeps id -3 after the list has moved on. Once the middle payment is gone, "c" is
    // at index 1 with id -2, and -3 would mean index 2, past the end, so removing by the copy does
    // nothing.
    const Payment last = pack.payments().at(2);
    pack.removePayment(pack.payments().at(1));
    QCOMPARE(accounts(pack), (QList<QString>{QStringLiteral("a"), QStringLiteral("c")}));
    // The payment behind the removed one takes the local id of its new place.
    QCOMPARE(ids(pack), (QList<qint64>{-1, -2}));
    // Its old id names no payment now.
    pack.removePayment(last);
    QCOMPARE(pack.payments().size(), 2);
    pack.removePayment(pack.payments().at(1));
    QCOMPARE(accounts(pack), QList<QString>{QStringLiteral("a")});

    // Stored payments keep their ids.
    PayPack mixed;
    mixed.setPayments(
        {timed(-1, QDateTime()), timed(-2, QDateTime()), timed(40, QDateTime()), timed(-4, QDateTime())},
        false);
    // Dropping index 0 moves the rest up by one: -2 becomes -1 at index 0, 40 is positive and
    // stays, and -4 becomes -3 at index 2. The stored payment still takes up a place in the count.
    mixed.removePaymentAt(0);
    QCOMPARE(ids(mixed), (QList<qint64>{-1, 40, -3}));
}

// With three payments the valid indexes are 0 to 2, so -1 and 3 lie just outside. A positive id
// does not name a place either. None of the three calls may remove or renumber anything.
void TestPayPack::removeOutOfRange()
{
    PayPack pack = threePayments();
    pack.removePaymentAt(-1);
    pack.removePaymentAt(3);
    Payment stored;
    stored.setId(7);
    pack.removePayment(stored);
    QCOMPARE(ids(pack), (QList<qint64>{-1, -2, -3}));
}

// The starting list is "a" with id -1 at 9:00 and "b" with id 40 at 10:00. Id 0 appends, and the
// new payment gets -3 for index 2. A negative id replaces the payment at its place.
void TestPayPack::savePayment_data()
{
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QList<qint64>>("ids");
    QTest::addColumn<QList<QString>>("accounts");
    QTest::addColumn<QDateTime>("packTime");

    const QDateTime nine = utc(2015, 6, 1, 9, 0);
    const QDateTime ten = utc(2015, 6, 1, 10, 0);
    const QDateTime eleven = utc(2015, 6, 1, 11, 0);
    const QDateTime eight = utc(2015, 6, 1, 8, 0);
    QTest::newRow("new") << qint64(0) << eight << true << QList<qint64>{-1, 40, -3}
                         << QList<QString>{"a", "b", "new"} << eight;
    // Replacing "a" also recalculates the pack's time: with 9:00 gone, the earlier of 11:00 and
    // 10:00 is 10:00. An update that only ever lowered the time would wrongly stay at 9:00.
    QTest::newRow("local id") << qint64(-1) << eleven << true << QList<qint64>{-1, 40}
                              << QList<QString>{"new", "b"} << ten;
    // A positive id is no place in the list, even when a held payment carries it.
    QTest::newRow("held stored id") << qint64(40) << eight << false << QList<qint64>{-1, 40}
                                    << QList<QString>{"a", "b"} << nine;
    QTest::newRow("stored id not held")
        << qint64(7) << eight << false << QList<qint64>{-1, 40} << QList<QString>{"a", "b"} << nine;
    QTest::newRow("local id out of range")
        << qint64(-9) << eight << false << QList<qint64>{-1, 40} << QList<QString>{"a", "b"} << nine;
}

void TestPayPack::savePayment()
{
    QFETCH(qint64, id);
    QFETCH(QDateTime, time);
    QFETCH(bool, changed);
    QFETCH(QList<qint64>, ids);
    QFETCH(QList<QString>, accounts);
    QFETCH(QDateTime, packTime);

    PayPack pack;
    Payment a = timed(-1, utc(2015, 6, 1, 9, 0));
    a.setAccount(QStringLiteral("a"));
    Payment b = timed(40, utc(2015, 6, 1, 10, 0));
    b.setAccount(QStringLiteral("b"));
    pack.setPayments({a, b}, false);

    Payment saved = timed(id, time);
    saved.setAccount(QStringLiteral("new"));
    QCOMPARE(pack.savePayment(saved), changed);
    // The fetched variables `ids` and `accounts` hide the helper functions of the same names, so
    // the calls need the leading `::`.
    QCOMPARE(::ids(pack), ids);
    QCOMPARE(::accounts(pack), accounts);
    QCOMPARE(pack.dateTime(), packTime);
}

// Fills in a currency only where a payment has none, meaning an id of 0 or below; 840 survives.
// The new currency must itself be positive, so the calls with 0 and -643 change nothing.
void TestPayPack::setCurrencyId()
{
    PayPack pack;
    pack.setPayments({pay(0, amount(1), amount(0), 0), pay(0, amount(1), amount(0), -5),
                      pay(0, amount(1), amount(0), 840)},
                     false);
    pack.setCurrencyId(0);
    pack.setCurrencyId(-643);
    QList<qint64> currencies;
    for (const Payment& p : pack.payments())
        currencies << p.currencyId();
    QCOMPARE(currencies, (QList<qint64>{0, -5, 840}));
    pack.setCurrencyId(643);
    currencies.clear();
    for (const Payment& p : pack.payments())
        currencies << p.currencyId();
    QCOMPARE(currencies, (QList<qint64>{643, 643, 840}));
}

// The two operations put in first must disappear: setCashOperation() replaces the whole list with
// one operation of count 1, whose nominal equals its sum. Passing a currency object gives the same
// operation as passing its id.
void TestPayPack::cashOperation()
{
    PayPack pack;
    pack.setPayOperations({cash(amount(1)), cash(amount(2))});
    pack.setCashOperation(amount(15000), 643);
    QCOMPARE(pack.payOperations().size(), 1);
    const PayOperation operation = pack.payOperations().first();
    QCOMPARE(operation.payTp(), 0);
    QCOMPARE(operation.curId(), qint64(643));
    QCOMPARE(operation.packId(), qint64(-1));
    QCOMPARE(operation.cycleId(), qint64(-1));
    QVERIFY(same(operation.nominal(), amount(15000)));
    QVERIFY(same(operation.summ(), amount(15000)));
    QCOMPARE(operation.count(), 1);

    PayPack byCurrency;
    byCurrency.setCashOperation(amount(15000), rouble());
    QVERIFY(byCurrency.payOperations() == pack.payOperations());
}

// A pack counts as stored only with both an id and a valid time. The two half-filled rows guard
// against either condition being dropped.
void TestPayPack::isNull_data()
{
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<bool>("null");

    QTest::newRow("default") << qint64(0) << QDateTime() << true;
    QTest::newRow("id without time") << qint64(5) << QDateTime() << true;
    QTest::newRow("time without id") << qint64(0) << utc(2015, 6, 1, 10, 0) << true;
    QTest::newRow("stored") << qint64(5) << utc(2015, 6, 1, 10, 0) << false;
}

void TestPayPack::isNull()
{
    QFETCH(qint64, id);
    QFETCH(QDateTime, time);
    QFETCH(bool, null);

    PayPack pack;
    pack.setId(id);
    pack.setDateTime(time);
    QCOMPARE(pack.isNull(), null);
}

// The identifier depends on the source number, the given time and the pack's content. Passing
// `now` in, in place of reading the clock, is what makes the results repeatable and comparable.
void TestPayPack::identifier()
{
    const QDateTime now(QDate(2015, 6, 1), QTime(10, 5, 7, 89), Qt::LocalTime);
    PayPack empty;
    empty.generateUid(1, now);
    // The content of an empty pack is its id, "0".
    QCOMPARE(empty.uid(), TransactionId::uniqueText(1, "0", now));
    // Only the low 32 bits of the source count.
    PayPack wide;
    // The number is 2^32 + 1; its low 32 bits are 1, so the identifier must match the one made
    // with source 1.
    wide.generateUid(Q_INT64_C(0x100000001), now);
    QCOMPARE(wide.uid(), empty.uid());

    PayPack pack = threePayments();
    pack.setPayOperations({cash(amount(100))});
    pack.generateUid(1, now);
    const QString uid = pack.uid();
    QVERIFY(uid != empty.uid());
    // The pack already holds an identifier at this point. Getting the same one again shows that
    // the old identifier is not part of the content it is calculated from.
    pack.generateUid(1, now);
    QCOMPARE(pack.uid(), uid);

    // Each change touches one part of the content and must alter the identifier. The payment is
    // edited in a copied list and put back with `false`, so its account is the only thing that
    // differs.
    const QVector<PackChange> changes = {
        [](PayPack& p) { p.setName(QStringLiteral("n")); },
        [](PayPack& p) { p.setComment(QStringLiteral("c")); },
        [](PayPack& p) { p.setId(3); },
        [](PayPack& p) { p.setDateTime(utc(2015, 6, 1, 10, 0)); },
        [](PayPack& p) {
            QList<Payment> payments = p.payments();
            payments[1].setAccount(QStringLiteral("x"));
            p.setPayments(payments, false);
        },
        [](PayPack& p) { p.setPayOperations({cash(amount(101))}); },
    };
    for (const PackChange& change : changes) {
        // Every change starts from its own copy of the original pack, so the effects do not add
        // up. The time is the same throughout, which leaves the ending fixed and puts the
        // difference in front of it.
        PayPack changed = pack;
        change(changed);
        changed.generateUid(1, now);
        QVERIFY(changed.uid() != uid);
        // The identifier text is the transaction id text of the same day and the time.
        QVERIFY(changed.uid().endsWith(QStringLiteral("-025d-1bb1")));
    }
}

// A failure spreads: when totalSumm() fails, inputSumm() and odd() fail as well, even in rows with
// no operations. A failing input, on the other hand, leaves the three payment sums intact. The
// change is input minus total minus the pack's commission, and it may be negative.
void TestPayPack::sums_data()
{
    QTest::addColumn<QList<Payment>>("payments");
    QTest::addColumn<QList<FixNumber>>("put");
    QTest::addColumn<FixNumber>("bcc");
    // summ, comission, totalSumm, inputSumm and odd, each "value/multiplier" or "fails".
    QTest::addColumn<QString>("sums");

    const qint64 max = std::numeric_limits<qint64>::max();
    QTest::newRow("no payments") << QList<Payment>{} << QList<FixNumber>{amount(10000), amount(5000)}
                                 << amount(0) << "0/100 0/100 0/100 15000/100 15000/100";
    // Amounts in different currencies cannot be added, so each of the five sums fails, the input
    // included.
    QTest::newRow("two currencies") << QList<Payment>{pay(0, amount(1000), amount(10), 643),
                                                      pay(0, amount(500), amount(5), 840)}
                                    << QList<FixNumber>{amount(2000)} << amount(0)
                                    << "fails fails fails fails fails";
    // A single payment with multiplier 0 passes through unscaled. With nothing put in, the change
    // is 0 - 1000 = -1000, also at multiplier 0.
    QTest::newRow("one payment as it is")
        << QList<Payment>{pay(0, amount(1000, 0), amount(0, 0))} << QList<FixNumber>{} << amount(0)
        << "1000/0 0/0 1000/0 0/0 -1000/0";
    QTest::newRow("same multipliers")
        << QList<Payment>{pay(0, amount(1000), amount(10)), pay(0, amount(5000), amount(50))}
        << QList<FixNumber>{amount(10000)} << amount(0) << "6000/100 60/100 6060/100 10000/100 3940/100";
    // The larger multiplier wins when the smaller divides it. 1000/100 becomes 10000/1000, plus
    // 5000 gives 15000/1000. The commissions are 10/100 and 1/1, together 110/100. The total is
    // 15000 + 1100 = 16100/1000, the input 20/1 becomes 20000/1000, and 3900/1000 is left.
    QTest::newRow("mixed multipliers rescaled")
        << QList<Payment>{pay(0, amount(1000), amount(10)), pay(0, amount(5000, 1000), amount(1, 1))}
        << QList<FixNumber>{amount(20, 1)} << amount(0)
        << "15000/1000 110/100 16100/1000 20000/1000 3900/1000";
    // Neither 100 nor 30 divides the other, so there is no common scale to use and the sum fails.
    // The commissions share multiplier 100 and still add up.
    QTest::newRow("multipliers not multiples")
        << QList<Payment>{pay(0, amount(1000)), pay(0, amount(50, 30))} << QList<FixNumber>{} << amount(0)
        << "fails 0/100 fails fails fails";
    QTest::newRow("negative multiplier") << QList<Payment>{pay(0, amount(7, -100))} << QList<FixNumber>{}
                                         << amount(0) << "fails 0/100 fails fails fails";
    QTest::newRow("operation of a negative multiplier")
        << QList<Payment>{pay(0, amount(100))} << QList<FixNumber>{amount(5, -100)} << amount(0)
        << "100/100 0/100 100/100 fails fails";
    // Going past the qint64 maximum is reported as a failure and does not wrap around to a
    // negative sum.
    QTest::newRow("sum overflow") << QList<Payment>{pay(0, amount(max)), pay(0, amount(1))}
                                  << QList<FixNumber>{} << amount(0) << "fails 0/100 fails fails fails";
    QTest::newRow("input overflow") << QList<Payment>{pay(0, amount(1))}
                                    << QList<FixNumber>{amount(max), amount(1)} << amount(0)
                                    << "1/100 0/100 1/100 fails fails";
    QTest::newRow("operation without a scale skipped")
        << QList<Payment>{pay(0, amount(100))} << QList<FixNumber>{amount(7, 0), amount(300)} << amount(0)
        << "100/100 0/100 100/100 300/100 200/100";
    // An amount with multiplier 0 does not enter the total when the commission has a scale, which
    // leaves 0/100. For the input, 300/100 is raised to 3000/1000, and adding 5 gives 3005/1000.
    QTest::newRow("input takes the first scale")
        << QList<Payment>{pay(0, amount(100, 0))} << QList<FixNumber>{amount(300), amount(5, 1000)}
        << amount(0) << "100/0 0/100 0/100 3005/1000 3005/1000";
    // 20000 - 15000 - 1000 = 4000. In the next row the same commission has multiplier 0 and is not
    // subtracted, leaving 5000.
    QTest::newRow("bill and coin commission")
        << QList<Payment>{pay(0, amount(15000))} << QList<FixNumber>{amount(20000)} << amount(1000)
        << "15000/100 0/100 15000/100 20000/100 4000/100";
    QTest::newRow("commission without a scale")
        << QList<Payment>{pay(0, amount(15000))} << QList<FixNumber>{amount(20000)} << amount(1000, 0)
        << "15000/100 0/100 15000/100 20000/100 5000/100";
    QTest::newRow("commission 0") << QList<Payment>{pay(0, amount(15000))} << QList<FixNumber>{amount(20000)}
                                  << amount(0) << "15000/100 0/100 15000/100 20000/100 5000/100";
}

void TestPayPack::sums()
{
    QFETCH(QList<Payment>, payments);
    QFETCH(QList<FixNumber>, put);
    QFETCH(FixNumber, bcc);
    QFETCH(QString, sums);

    PayPack pack;
    pack.setPayments(payments, true);
    QList<PayOperation> operations;
    for (const FixNumber& amount : put)
        operations << cash(amount);
    pack.setPayOperations(operations);
    pack.setBillCoinCommission(bcc);

    QStringList seen;
    // The five getters share one signature, so one loop covers them; their order here must match
    // the order of the words in the `sums` column. A failed getter has to return 0/0, and a null
    // `ok` pointer is allowed and must not change the value.
    for (FixNumber (PayPack::*sum)(bool*) const :
         {&PayPack::summ, &PayPack::comission, &PayPack::totalSumm, &PayPack::inputSumm, &PayPack::odd}) {
        bool ok = false;
        const FixNumber value = (pack.*sum)(&ok);
        if (!ok)
            QVERIFY(same(value, amount(0, 0)));
        seen << (ok ? text(value) : QStringLiteral("fails"));
        QVERIFY(same((pack.*sum)(nullptr), value));
    }
    QCOMPARE(seen.join(QLatin1Char(' ')), sums);
}

// The total is 10000 + 250 = 10250, so exactly that much is enough and 10249 is not. 102500/1000
// is the same money at another scale, which shows that values are not compared without their
// multipliers.
void TestPayPack::inputEnough()
{
    PayPack pack;
    pack.setPayments({pay(0, amount(10000), amount(250))}, true);
    pack.setPayOperations({cash(amount(10250))});
    QVERIFY(pack.isInputEnough());
    pack.setPayOperations({cash(amount(10249))});
    QVERIFY(!pack.isInputEnough());
    pack.setPayOperations({cash(amount(102500, 1000))});
    QVERIFY(pack.isInputEnough());

    // A stored pack, whatever the money.
    PayPack stored = pack;
    // An id and a time make the pack stored, and that alone turns the answer to false although the
    // money still covers the total.
    stored.setId(5);
    stored.setDateTime(utc(2015, 6, 1, 10, 0));
    QVERIFY(!stored.isInputEnough());

    PayPack none;
    none.setPayOperations({cash(amount(100))});
    QVERIFY(!none.isInputEnough());

    // The sums of two currencies fail, and a failed sum must count as not enough, whatever was put
    // in.
    PayPack mixed;
    mixed.setPayments({pay(0, amount(1), amount(0), 643), pay(0, amount(1), amount(0), 840)}, true);
    mixed.setPayOperations({cash(amount(100))});
    QVERIFY(!mixed.isInputEnough());
}

// Paid-sum type 4 is the one that takes the change. An empty pack answers true because no payment
// objects, yet distributeOdd() returns false for it; a caller cannot infer one from the other.
void TestPayPack::takeOdd()
{
    PayPack pack;
    QVERIFY(pack.allPaymentsTakeOdd());
    pack.setPayments({pay(4, amount(1)), pay(4, amount(1))}, true);
    QVERIFY(pack.allPaymentsTakeOdd());
    pack.setPayments({pay(4, amount(1)), pay(0, amount(1))}, true);
    QVERIFY(!pack.allPaymentsTakeOdd());
}

// The change is shared equally, with the indivisible rest going to the payments at the front. The
// result is false when the change cannot be handed out at all, and true when there is simply
// nothing to hand out, as with exact or too little money.
void TestPayPack::distributeOdd_data()
{
    QTest::addColumn<QList<Payment>>("payments");
    QTest::addColumn<FixNumber>("put");
    QTest::addColumn<bool>("result");
    // The paid sums after the call, "value/multiplier type" each.
    QTest::addColumn<QString>("paid");

    // 300 put in against 200 leaves 100, which is 50 for each payment. The first already has 40
    // and ends at 90, so crediting adds and does not overwrite.
    Payment credited = pay(4, amount(100));
    credited.setPdSum(amount(40), 4);
    QTest::newRow("three payments") << QList<Payment>{pay(4, amount(100)), pay(4, amount(100)),
                                                      pay(4, amount(100))}
                                    << amount(400) << true << "34/100 4, 33/100 4, 33/100 4";
    QTest::newRow("one does not take the change")
        << QList<Payment>{pay(4, amount(100)), pay(2, amount(100)), pay(4, amount(100))} << amount(400)
        << false << "0/100 4, 0/100 2, 0/100 4";
    QTest::newRow("no change") << QList<Payment>{pay(4, amount(100)), pay(4, amount(100))} << amount(200)
                               << true << "0/100 4, 0/100 4";
    QTest::newRow("too little money")
        << QList<Payment>{pay(4, amount(100))} << amount(50) << true << "0/100 4";
    QTest::newRow("no payments") << QList<Payment>{} << amount(400) << false << "";
    // A paid sum set before the first call: the change is credited on top of it.
    QTest::newRow("part credited before")
        << QList<Payment>{credited, pay(4, amount(100))} << amount(300) << true << "90/100 4, 50/100 4";
    QTest::newRow("two currencies") << QList<Payment>{pay(4, amount(100), amount(0), 643),
                                                      pay(4, amount(100), amount(0), 840)}
                                    << amount(400) << false << "0/100 4, 0/100 4";
    // The total 200/100 equals 2000/1000, so the change is 15/1000, split into 8 and 7. The paid
    // sums move from multiplier 100 to 1000, because 15/1000 cannot be expressed in hundredths.
    QTest::newRow("change at another scale") << QList<Payment>{pay(4, amount(100)), pay(4, amount(100))}
                                             << amount(2015, 1000) << true << "8/1000 4, 7/1000 4";
}

void TestPayPack::distributeOdd()
{
    QFETCH(QList<Payment>, payments);
    QFETCH(FixNumber, put);
    QFETCH(bool, result);
    QFETCH(QString, paid);

    PayPack pack;
    pack.setPayments(payments, true);
    pack.setPayOperations({cash(put)});
    bool ok = false;
    // Taken before the distribution and compared with the value afterwards. If paid sums entered
    // odd(), the change would shrink once credited and repeated calls would work from a different
    // amount.
    const FixNumber change = pack.odd(&ok);
    QCOMPARE(pack.distributeOdd(), result);
    QStringList seen;
    for (const Payment& p : pack.payments())
        seen << QStringLiteral("%1 %2").arg(text(p.pdSum())).arg(p.pdSumType());
    QCOMPARE(seen.join(QStringLiteral(", ")), paid);
    // The paid sums enter no sum of the pack.
    bool after = false;
    QVERIFY(same(pack.odd(&after), change));
    QCOMPARE(after, ok);
}

// Follows one pack through repeated calls, because the outcome depends on what the previous call
// left in the payments. A repeat must not credit the same change twice.
void TestPayPack::distributeOddTwice()
{
    PayPack pack;
    pack.setPayments({pay(4, amount(100)), pay(4, amount(100)), pay(4, amount(100))}, true);
    pack.setPayOperations({cash(amount(400))});
    QVERIFY(pack.distributeOdd());
    const QList<Payment> once = pack.payments();
    QVERIFY(pack.distributeOdd());
    QCOMPARE(amounts(pack.payments(), &Payment::pdSum), amounts(once, &Payment::pdSum));
    QCOMPARE(amounts(pack.payments(), &Payment::pdSum), QStringLiteral("34/100 33/100 33/100"));

    // A payment saved back as the pack holds it changes no paid sum: still a repeated call.
    QVERIFY(pack.savePayment(pack.payments().at(1)));
    QVERIFY(pack.distributeOdd());
    QCOMPARE(amounts(pack.payments(), &Payment::pdSum), QStringLiteral("34/100 33/100 33/100"));

    // More money put in later: only the new change is credited.
    pack.setPayOperations({cash(amount(400)), cash(amount(3))});
    QVERIFY(pack.distributeOdd());
    QCOMPARE(amounts(pack.payments(), &Payment::pdSum), QStringLiteral("35/100 34/100 34/100"));

    // New payments whose paid sums the last call did not leave: the whole change again.
    pack.setPayments({pay(4, amount(100)), pay(4, amount(100)), pay(4, amount(100))}, true);
    QVERIFY(pack.distributeOdd());
    QCOMPARE(amounts(pack.payments(), &Payment::pdSum), QStringLiteral("35/100 34/100 34/100"));
    const PayPack copy = pack;
    QVERIFY(pack.distributeOdd());
    QCOMPARE(pack, copy);
}

// The paid-sum type decides how a commission is charged. Types 2 and 3 get equal shares added and
// keep their sums; types 0 and 4 have it moved out of their sums in proportion. A pack where
// nothing can be charged keeps both its payments and its commission.
void TestPayPack::billCoinCommission_data()
{
    QTest::addColumn<QList<Payment>>("payments");
    QTest::addColumn<FixNumber>("bcc");
    QTest::addColumn<QString>("summs");
    QTest::addColumn<QString>("comissions");
    QTest::addColumn<FixNumber>("bccAfter");

    const qint64 max = std::numeric_limits<qint64>::max();
    // The shares are equal despite the different sums: 31 / 2 truncates to 15 for each. The pack's
    // commission goes to zero once it has been passed on.
    QTest::newRow("paid-sum types share")
        << QList<Payment>{pay(2, amount(1000)), pay(3, amount(2000))} << amount(31) << "1000/100 2000/100"
        << "15/100 15/100" << amount(0);
    // The sums stand 6000 to 4000, so 1000 splits into 600 and 400. Each sum falls by what its
    // commission gains, leaving what each customer pays unchanged.
    QTest::newRow("in proportion") << QList<Payment>{pay(0, amount(6000)), pay(0, amount(4000))}
                                   << amount(1000) << "5400/100 3600/100"
                                   << "600/100 400/100" << amount(0);
    QTest::newRow("truncation taken in list order")
        << QList<Payment>{pay(0, amount(100)), pay(0, amount(100)), pay(0, amount(100))} << amount(100)
        << "66/100 67/100 67/100"
        << "34/100 33/100 33/100" << amount(0);
    // The sum can give up only its 200. The other 300 are added on top, so the payment ends with a
    // commission of 500 and costs more than before.
    QTest::newRow("beyond the sums on top") << QList<Payment>{pay(0, amount(200))} << amount(500) << "0/100"
                                            << "500/100" << amount(0);
    QTest::newRow("beyond the sums, taking the change")
        << QList<Payment>{pay(4, amount(200))} << amount(500) << "0/100"
        << "500/100" << amount(0);
    // Both sums are used up, 100 each, and 200 remain. While a type 0 payment is present it
    // carries that whole rest, giving 100 + 200 = 300, and the type 4 payment stays at 100.
    QTest::newRow("only on top of type 0")
        << QList<Payment>{pay(4, amount(100)), pay(0, amount(100))} << amount(400) << "0/100 0/100"
        << "100/100 300/100" << amount(0);
    QTest::newRow("other types only") << QList<Payment>{pay(5, amount(100))} << amount(500) << "100/100"
                                      << "0/100" << amount(500);
    // With sums of zero there is no proportion to divide by, so nothing is charged and the pack
    // keeps its 500.
    QTest::newRow("zero sums") << QList<Payment>{pay(0, amount(0)), pay(4, amount(0))} << amount(500)
                               << "0/100 0/100"
                               << "0/100 0/100" << amount(500);
    QTest::newRow("no commission") << QList<Payment>{pay(0, amount(100))} << amount(0) << "100/100"
                                   << "0/100" << amount(0);
    QTest::newRow("negative commission") << QList<Payment>{pay(2, amount(100))} << amount(-10) << "100/100"
                                         << "0/100" << amount(-10);
    QTest::newRow("two currencies") << QList<Payment>{pay(0, amount(100), amount(0), 643),
                                                      pay(0, amount(100), amount(0), 840)}
                                    << amount(50) << "100/100 100/100"
                                    << "0/100 0/100" << amount(50);
    // The sums are worth 60 and 40, so a commission of 10 splits into 6 and 4. Each share is
    // written at its own payment's multiplier: 6000/1000 and 400/100.
    QTest::newRow("payments at a larger scale")
        << QList<Payment>{pay(0, amount(60000, 1000)), pay(0, amount(4000))} << amount(1000)
        << "54000/1000 3600/100"
        << "6000/1000 400/100" << amount(0);
    QTest::newRow("commission at a larger scale")
        << QList<Payment>{pay(0, amount(200))} << amount(1005, 1000) << "100/100"
        << "1005/1000" << amount(0, 1000);
    // The existing commission is already at the qint64 maximum, so the share cannot be added. The
    // payment and the pack's 10 both stay as they were.
    QTest::newRow("commission overflow") << QList<Payment>{pay(2, amount(100), amount(max))} << amount(10)
                                         << "100/100" << QString::number(max) + "/100" << amount(10);
}

void TestPayPack::billCoinCommission()
{
    QFETCH(QList<Payment>, payments);
    QFETCH(FixNumber, bcc);
    QFETCH(QString, summs);
    QFETCH(QString, comissions);
    QFETCH(FixNumber, bccAfter);

    // Payments and commission must be in place before applyBillCoinCommission(), which works on
    // what the pack holds at that moment. The pack's commission is checked afterwards because it
    // tells whether the charge was passed on or refused.
    PayPack pack;
    pack.setPayments(payments, true);
    pack.setBillCoinCommission(bcc);
    pack.applyBillCoinCommission();
    QCOMPARE(amounts(pack.payments(), &Payment::summ), summs);
    QCOMPARE(amounts(pack.payments(), &Payment::comission), comissions);
    QVERIFY2(same(pack.billCoinCommission(), bccAfter), QTest::toString(pack.billCoinCommission()));
}

// Runs the tests with a QCoreApplication and no GUI, so no display is needed. The generated moc
// file has to be included below, since the Q_OBJECT class is defined in this source file and not
// in a header.
QTEST_GUILESS_MAIN(TestPayPack)
#include "tst_paypack.moc"
