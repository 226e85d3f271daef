/*
 * Pins down the arithmetic and the stored forms of a commission model with Qt Test: pay
 * operations, per-coin and per-bill charges, percent conditions, profiles that choose among
 * conditions, rules per account, and sum and commission pairs. Most checks come in twos: a slot
 * ending in _data fills a table, and the slot of the same name runs once per row and fetches its
 * columns. Small builders in the unnamed namespace make the inputs from raw integers, so expected
 * amounts are exact. The test object has no fields, so slots do not depend on one another; the
 * shared state is the process-wide default locale and translator. Where scale matters, multiplier
 * and raw value are compared separately, because model equality looks at the amount and not at its
 * scale.
 */
#include "accountcomission.h"
#include "accountcomissionset.h"
#include "coinbillitem.h"
#include "coinbillitems.h"
#include "comission.h"
#include "comissioncondition.h"
#include "contexttranslator.h"
#include "currency.h"
#include "fixnumber.h"
#include "messagecapture.h"
#include "moneytesting.h"
#include "payoperation.h"
#include "summcomission.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QtTest>

#include <cmath>
#include <functional>
#include <limits>

PELMARK_USE_NAMESPACE

namespace {

// Half of this, 4611686018427387903, is the usual overflow probe: two halves make kMax64 - 1 and
// still fit, a third goes past 64 bits.
constexpr qint64 kMax64 = std::numeric_limits<qint64>::max();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInfinity = std::numeric_limits<double>::infinity();

// The raw value comes first here while FixNumber takes the multiplier first, so a call copied
// between the two forms needs its arguments swapped. money(15000) is 150.00 and money(5000, 1000)
// is 5.000.
FixNumber money(qint64 raw, int multiplier = 100)
{
    return FixNumber(multiplier, raw);
}

// The multiplier is the part the tests vary, since it sets the scale at which plain numbers in
// maps are read: 10.0 becomes raw 1000 at 100 and raw 10000 at 1000.
Currency currency(int multiplier = 100)
{
    Currency c;
    c.setNumber(643);
    c.setAlphaCode(QStringLiteral("RUB"));
    c.setMultiplier(multiplier);
    return c;
}

// The sum is not passed in: it follows from count times nominal, so pieces(1, money(10000), 3)
// holds 300.00. The results of setNominal and setCount are dropped, so arguments must keep the
// product within 64 bits. The kind is a plain int so that rows can pass values outside the
// enumeration, such as 70000.
PayOperation pieces(int kind, const FixNumber& nominal, int count)
{
    PayOperation operation;
    operation.setPayTp(kind);
    operation.setNominal(nominal);
    operation.setCount(count);
    return operation;
}

// Denomination and fixed commission share one multiplier here. A test that needs them apart calls
// setFixCommiss again afterwards, as itemsFixCommissionAtOtherMultipliers does.
CoinBillItem item(bool coin, qint64 denomination, bool allowed, qint64 fix, int multiplier = 100)
{
    CoinBillItem i;
    i.setCoin(coin);
    i.setDenomination(money(denomination, multiplier));
    i.setAllowed(allowed);
    i.setFixCommiss(money(fix, multiplier));
    return i;
}

// The map form takes amounts in major units, unlike item, which takes raw ones: itemMap(false,
// 10.0, true, 0.5) read at multiplier 100 matches item(false, 1000, true, 50).
QVariantMap itemMap(bool coin, double denomination, bool allowed, double fix)
{
    return {{QStringLiteral("coin"), coin},
            {QStringLiteral("denomination"), denomination},
            {QStringLiteral("allowed"), allowed},
            {QStringLiteral("fixCommiss"), fix}};
}

// The first item sets the multiplier of the whole set. The result of insert is dropped, so a later
// item whose denomination has no exact form at that multiplier would be missing without a failure
// here.
CoinBillItems itemSet(const QList<CoinBillItem>& items)
{
    CoinBillItems set;
    for (const CoinBillItem& i : items)
        set.insert(i);
    return set;
}

// A condition at multiplier 100: range, percent (hundredths of a percent), fixed part and
// bounds as raw values.
ComissionCondition condition(qint64 bottom, qint64 top, qint64 percent, qint64 fix, qint64 min = 0,
                             qint64 max = 0)
{
    ComissionCondition c;
    c.setSummRangeBottom(money(bottom));
    c.setSummRangeTop(money(top));
    c.setPercent(money(percent));
    c.setFixCommiss(money(fix));
    c.setMinPercentCommissResult(money(min));
    // A maximum of 0 stands for no upper bound. Otherwise the default argument would cut the
    // commission to 0, while condition(0, 100000, 250, 50) gives 3.00 on a sum of 100.00.
    c.setMaxPercentCommissResult(money(max));
    return c;
}

Comission profile(qint64 id, int flags, const QList<ComissionCondition>& conditions)
{
    Comission p;
    p.setId(id);
    p.setFlags(flags);
    // Setting the conditions also sets the profile's own range, from the lowest bottom to the
    // highest top. Validity depends on that range, so the helper must go through this setter.
    p.setItems(conditions);
    return p;
}

AccountComission rule(qint64 providerId, const QString& account, const QString& comment)
{
    AccountComission r;
    r.setProviderId(providerId);
    r.setAccount(account);
    r.setComment(comment);
    // A new rule starts out blocked, as accountRuleEquality checks, so the helper has to unblock
    // it explicitly.
    r.setBlocked(false);
    return r;
}

using OperationChange = std::function<void(PayOperation&)>;
using ProfileChange = std::function<void(Comission&)>;
using RuleChange = std::function<void(AccountComission&)>;

}  // namespace

// Test tables keep their values in Qt's meta type system, so a class or function type used as a
// column must be declared to it. The macro specialises a global template and therefore stands
// outside any namespace, with the class names fully qualified.
Q_DECLARE_METATYPE(PELMARK_PREPEND_NAMESPACE(PayOperation))
Q_DECLARE_METATYPE(PELMARK_PREPEND_NAMESPACE(CoinBillItems))
Q_DECLARE_METATYPE(PELMARK_PREPEND_NAMESPACE(ComissionCondition))
Q_DECLARE_METATYPE(PELMARK_PREPEND_NAMESPACE(Comission))
Q_DECLARE_METATYPE(OperationChange)
Q_DECLARE_METATYPE(ProfileChange)
Q_DECLARE_METATYPE(RuleChange)

class TestCommissionModel : public QObject
{
    Q_OBJECT

private slots:
    // Amounts in texts are formatted with the default locale, so each row starts from the C locale
    // with its decimal point, whatever the machine is set to.
    void init() { QLocale::setDefault(QLocale::c()); }
    // Runs even when a check has failed and left the slot early, so the Russian locale set in one
    // test cannot reach the next.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    // ---- pay operations ----
    void operationDefaultMap()
    {
        const PayOperation operation;
        const QVariantMap map = operation.toVariantMap();
        // QVariantMap iterates in key order, so the lists of expected keys are alphabetical. A
        // kind of 0, a count of 0 and ids of 0 are left out, while curId is written even at 0.
        QCOMPARE(map.keys(), (QStringList{"curId", "nominal", "sum"}));
        QCOMPARE(map.value("curId"), QVariant(QStringLiteral("0")));
        const QVariantMap zero{{"rm", QStringLiteral("100")}, {"value", QStringLiteral("0")}};
        QCOMPARE(map.value("nominal").toMap(), zero);
        QCOMPARE(map.value("sum").toMap(), zero);
        QCOMPARE(PayOperation::fromVariantMap(map), operation);
    }

    void operationMapForm_data()
    {
        QTest::addColumn<PayOperation>("operation");
        QTest::addColumn<QStringList>("written");

        PayOperation cash;
        // Setting a sum directly makes it one piece with that sum as nominal. That is why cash has
        // "cnt" and "nominal" among its keys, while its kind, 0, is not written.
        cash.setSumm(money(15000));
        QTest::newRow("cash of 150.00") << cash << QStringList{"cnt", "curId", "nominal", "sum"};

        PayOperation bill = pieces(PayOperation::Bill, money(10000), 3);
        // This is 2^53 + 1, the first whole number a double cannot hold. It survives the trip
        // through JSON because it is written as text.
        bill.setId(Q_INT64_C(9007199254740993));
        bill.setPackId(7);
        bill.setCycleId(8);
        bill.setCurId(643);
        QTest::newRow("bill with ids")
            << bill << QStringList{"cnt", "curId", "cycleId", "id", "nominal", "packId", "payTp", "sum"};

        PayOperation card;
        card.setPayTp(PayOperation::Card);
        card.setSumm(money(500));
        card.setCard(QStringLiteral("**** 1234"));
        // A negative id is not written, but the negative curId set next is, so the row shows that
        // the two follow different rules.
        card.setId(-4);
        card.setCurId(-1);
        QTest::newRow("card, negative ids")
            << card << QStringList{"card", "cnt", "curId", "nominal", "payTp", "sum"};

        PayOperation coupon;
        coupon.setPayTp(4097);
        coupon.setCode(QStringLiteral("A-17"));
        // With a multiplier of 0 neither the sum nor the nominal taken from it is written. The
        // count of 1 that setSumm leaves behind still is.
        coupon.setSumm(money(0, 0));
        QTest::newRow("coupon, sums without a scale")
            << coupon << QStringList{"cnt", "code", "curId", "payTp"};
    }

    void operationMapForm()
    {
        QFETCH(PayOperation, operation);
        QFETCH(QStringList, written);
        const QVariantMap map = operation.toVariantMap();
        QCOMPARE(map.keys(), written);
        // Ids travel as text, since a JSON number read as a double loses whole numbers above 2^53.
        // The check covers those ids that this row writes.
        for (const char* key : {"id", "packId", "cycleId", "curId"}) {
            if (map.contains(key))
                QCOMPARE(map.value(key).userType(), int(QMetaType::QString));
        }

        // Through JSON text and back, code and card included.
        const QVariantMap parsed
            = QJsonDocument::fromJson(QJsonDocument::fromVariant(map).toJson()).toVariant().toMap();
        const PayOperation back = PayOperation::fromVariantMap(parsed);
        // Ids of 0 and below are not written and read back as 0; curId always is.
        PayOperation expected = operation;
        // The card row has id -4, which was not written, so 0 is what must come back.
        expected.setId(qMax<qint64>(operation.id(), 0));
        expected.setPackId(qMax<qint64>(operation.packId(), 0));
        expected.setCycleId(qMax<qint64>(operation.cycleId(), 0));
        QCOMPARE(back, expected);
        QCOMPARE(back.curId(), operation.curId());
        // Equality of operations ignores code and card, so the comparison above would not notice a
        // lost text. Both are compared on their own.
        QCOMPARE(back.code(), operation.code());
        QCOMPARE(back.card(), operation.card());
        // A sum with multiplier 0 was not written, so it has no raw value to carry over.
        if (operation.summ().multiplier() != 0)
            QCOMPARE(back.summ().value(), operation.summ().value());
    }

    void operationReadValues_data()
    {
        QTest::addColumn<QVariantMap>("map");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<int>("payTp");
        QTest::addColumn<int>("count");
        // Text that is not a number reads as 0, without an error to the caller: fromVariantMap
        // returns just the operation.
        QTest::newRow("id not a number") << QVariantMap{{"id", "abc"}} << qint64(0) << 0 << 0;
        QTest::newRow("kind as text") << QVariantMap{{"payTp", "2"}} << qint64(0) << 2 << 0;
        QTest::newRow("id as a number") << QVariantMap{{"id", 42.0}} << qint64(42) << 0 << 0;
        QTest::newRow("id above 2^53 as text")
            << QVariantMap{{"id", "9007199254740993"}} << Q_INT64_C(9007199254740993) << 0 << 0;
        // A number with a fraction is not cut to 1 but dropped as a whole, because a shortened id
        // would point to some other record.
        QTest::newRow("id with a fraction") << QVariantMap{{"id", 1.5}} << qint64(0) << 0 << 0;
        // Converting a double outside the target range to an integer is undefined in C++, so the
        // range has to be checked before the conversion. Such an id reads as 0.
        QTest::newRow("id beyond 64 bits") << QVariantMap{{"id", 1e300}} << qint64(0) << 0 << 0;
        QTest::newRow("negative id and kind")
            << QVariantMap{{"id", "-3"}, {"payTp", -5}} << qint64(-3) << -5 << 0;
        // Kinds are not checked against the known ones. An unknown kind is kept as read, so it is
        // not lost when the operation is written again.
        QTest::newRow("kind outside the table") << QVariantMap{{"payTp", 70000}} << qint64(0) << 70000 << 0;
        // Cutting 10000000000 down to 32 bits would give 1410065408, a believable but wrong count.
        // The expected result is 0.
        QTest::newRow("count beyond 32 bits") << QVariantMap{{"cnt", 1e10}} << qint64(0) << 0 << 0;
        QTest::newRow("count not finite") << QVariantMap{{"cnt", kInfinity}} << qint64(0) << 0 << 0;
        QTest::newRow("count as text") << QVariantMap{{"cnt", "12"}} << qint64(0) << 0 << 12;
    }

    void operationReadValues()
    {
        QFETCH(QVariantMap, map);
        const PayOperation operation = PayOperation::fromVariantMap(map);
        QTEST(operation.id(), "id");
        QTEST(operation.payTp(), "payTp");
        QTEST(operation.count(), "count");
        // None of the rows has a money map, and a missing one must read as zero and not fail.
        QCOMPARE(operation.summ(), money(0));
    }

    void operationReadsMoneyMaps()
    {
        // Both "rm" and "value" may come as a number or as text, so each money map mixes the two
        // forms. The nominal is 5.000 and the sum 0.20.
        const QVariantMap map{{"nominal", QVariantMap{{"rm", 1000}, {"value", "5000"}}},
                              {"sum", QVariantMap{{"rm", "100"}, {"value", 20}}}};
        const PayOperation operation = PayOperation::fromVariantMap(map);
        QCOMPARE(operation.nominal().multiplier(), 1000);
        QCOMPARE(operation.nominal().value(), qint64(5000));
        QCOMPARE(operation.summ().multiplier(), 100);
        QCOMPARE(operation.summ().value(), qint64(20));
        // Nothing is validated: the sum stays what was read.
        QVERIFY(operation.summ() != operation.nominal());
    }

    void operationPieces()
    {
        // Walks through both directions of the link between pieces and sum: count and nominal set
        // the sum, and the sum resets count and nominal. The steps build on each other, so their
        // order matters.
        PayOperation operation;
        operation.setPayTp(PayOperation::Bill);
        QVERIFY(operation.setNominal(money(10000)));
        QVERIFY(operation.setCount(3));
        QCOMPARE(operation.summ(), money(30000));
        QVERIFY(operation.addPiece());
        QCOMPARE(operation.count(), 4);
        QCOMPARE(operation.summ(), money(40000));
        // The sum takes over the multiplier of the new nominal: 4 pieces of 5.000 are raw 20000 at
        // 1000, not raw 2000 at 100.
        QVERIFY(operation.setNominal(money(5000, 1000)));
        QCOMPARE(operation.summ().multiplier(), 1000);
        QCOMPARE(operation.summ().value(), qint64(20000));
        QVERIFY(operation.setCount(0));
        QCOMPARE(operation.summ().value(), qint64(0));

        // Brings the count to 5 first, so that the fall back to 1 after setSumm can be seen.
        QVERIFY(operation.setCount(5));
        operation.setSumm(money(777));
        QCOMPARE(operation.count(), 1);
        QCOMPARE(operation.nominal(), money(777));
        QCOMPARE(operation.summ(), money(777));
    }

    void operationPieceOverflow_data()
    {
        // A QVERIFY that fails inside one of these functions returns from that function alone. The
        // test body then runs on, but the row is still reported as failed.
        QTest::addColumn<OperationChange>("change");
        QTest::newRow("count") << OperationChange([](PayOperation& o) { QVERIFY(!o.setCount(3)); });
        // The smallest int times a nominal of about 4.6e18 lies far below the 64-bit range, so the
        // product must be checked at its lower end too.
        QTest::newRow("negative count") << OperationChange(
            [](PayOperation& o) { QVERIFY(!o.setCount(std::numeric_limits<int>::min())); });
        QTest::newRow("nominal") << OperationChange(
            [](PayOperation& o) { QVERIFY(!o.setNominal(money(kMax64))); });
        // Adding a piece to the two already there makes three halves of kMax64, which do not fit.
        QTest::newRow("piece") << OperationChange([](PayOperation& o) { QVERIFY(!o.addPiece()); });
        // Here the count itself is at its limit. The nominal is lowered to 0.01 first, because
        // with the large starting nominal the count of 2147483647 would already be refused. The
        // sum then fits easily, so what remains to refuse the next piece is the 32-bit count.
        QTest::newRow("piece beyond 32 bits") << OperationChange([](PayOperation& o) {
            QVERIFY(o.setNominal(money(1)));
            QVERIFY(o.setCount(std::numeric_limits<int>::max()));
            const PayOperation before = o;
            QVERIFY(!o.addPiece());
            QCOMPARE(o, before);
        });
    }

    void operationPieceOverflow()
    {
        QFETCH(OperationChange, change);
        PayOperation operation;
        operation.setPayTp(PayOperation::Coin);
        // Two pieces of 4611686018427387903 give kMax64 - 1, the closest this pair of numbers gets
        // to the limit without passing it.
        QVERIFY(operation.setNominal(money(kMax64 / 2)));
        QVERIFY(operation.setCount(2));
        const PayOperation before = operation;
        change(operation);
        // A refused setter must leave count, nominal and sum as they were. The excepted row
        // changes the operation on purpose before its refused step and compares with its own copy.
        if (QTest::currentDataTag() != QByteArray("piece beyond 32 bits")) {
            QCOMPARE(operation, before);
            QCOMPARE(operation.summ().value(), (kMax64 / 2) * 2);
        }
    }

    void operationInfoMap_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("written");
        // Kind and sum are shown for all kinds. Pieces are added for kinds 1 and 2, the card text
        // for 3 and the code for 4096 to 65535, and the rows sit on both sides of those limits.
        const QStringList base{"paymentType", "summ"};
        QTest::newRow("cash") << 0 << base;
        QTest::newRow("bill") << 1 << QStringList{"count", "nominal", "paymentType", "summ"};
        QTest::newRow("coin") << 2 << QStringList{"count", "nominal", "paymentType", "summ"};
        QTest::newRow("card") << 3 << QStringList{"cardInfo", "paymentType", "summ"};
        QTest::newRow("4095") << 4095 << base;
        QTest::newRow("first coupon") << 4096 << QStringList{"code", "paymentType", "summ"};
        QTest::newRow("last coupon") << 65535 << QStringList{"code", "paymentType", "summ"};
        QTest::newRow("70000") << 70000 << base;
        QTest::newRow("negative") << -1 << base;
    }

    void operationInfoMap()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, written);
        // Texts that the kind does not show stay out; one it shows is written even empty.
        PayOperation operation = pieces(kind, money(10000), 2);
        // The card and code texts are filled exactly where the kind must not show them, so a leak
        // would appear as an extra key.
        operation.setCard(kind == PayOperation::Card ? QString() : QStringLiteral("card"));
        operation.setCode(kind >= 4096 && kind <= 65535 ? QString() : QStringLiteral("code"));
        const QVariantMap map = operation.toInfoMap();
        QCOMPARE(map.keys(), written);
        QCOMPARE(map.value("paymentType"), QVariant(kind));
        // Sums in the info map are formatted text, not raw values: 2 pieces of 100.00 read
        // "200.00" in the C locale.
        QCOMPARE(map.value("summ"), QVariant(QStringLiteral("200.00")));
        if (map.contains("cardInfo"))
            QCOMPARE(map.value("cardInfo"), QVariant(QStringLiteral("")));
        if (map.contains("code"))
            QCOMPARE(map.value("code"), QVariant(QStringLiteral("")));
    }

    void operationInfoJson_data()
    {
        QTest::addColumn<PayOperation>("operation");
        QTest::addColumn<QByteArray>("json");
        // The JSON is compact and its keys are in alphabetical order, which is what makes a
        // comparison byte by byte possible.
        QTest::newRow("bill") << pieces(PayOperation::Bill, money(10000), 3)
                              << QByteArray(
                                     R"({"count":3,"nominal":"100.00","paymentType":1,"summ":"300.00"})");
        PayOperation cash;
        cash.setSumm(money(15000));
        QTest::newRow("cash") << cash << QByteArray(R"({"paymentType":0,"summ":"150.00"})");
        PayOperation card;
        card.setPayTp(PayOperation::Card);
        card.setSumm(money(505));
        // The quotes in the card text must come out escaped, or the result would no longer be
        // valid JSON.
        card.setCard(QStringLiteral("Visa \"1234\""));
        QTest::newRow("card")
            << card << QByteArray("{\"cardInfo\":\"Visa \\\"1234\\\"\",\"paymentType\":3,\"summ\":\"5.05\"}");
        PayOperation coupon;
        coupon.setPayTp(4096);
        // The number of decimals follows the multiplier, so raw 100000 at 1000 is shown as
        // "100.000" and not as "100.00".
        coupon.setSumm(money(100000, 1000));
        coupon.setCode(QStringLiteral("Ä7"));
        // The bytes c3 84 are the UTF-8 form of the first letter. The digit 7 is written as \x37
        // because a plain 7 after \x84 would be read as part of the hexadecimal escape.
        QTest::newRow("coupon")
            << coupon << QByteArray("{\"code\":\"\xc3\x84\x37\",\"paymentType\":4096,\"summ\":\"100.000\"}");
    }

    void operationInfoJson()
    {
        QFETCH(PayOperation, operation);
        QTEST(operation.toInfoJson(), "json");
    }

    void operationText_data()
    {
        QTest::addColumn<PayOperation>("operation");
        QTest::addColumn<QString>("text");
        PayOperation cash;
        cash.setSumm(money(15000));
        // The card text must not show up in the cash text, nor in those made from copies of this
        // operation below, the card kind included.
        cash.setCard(QStringLiteral("hidden"));
        QTest::newRow("cash") << cash << QStringLiteral("Cash: 150.00");
        QTest::newRow("bill") << pieces(1, money(10000), 3) << QStringLiteral("Bill: 3x100.00=300.00");
        QTest::newRow("coin") << pieces(2, money(500), 4) << QStringLiteral("Coin: 4x5.00=20.00");
        PayOperation card = cash;
        card.setPayTp(3);
        QTest::newRow("card without its text") << card << QStringLiteral("Card: 150.00");
        PayOperation coupon = cash;
        coupon.setPayTp(70000);
        coupon.setCode(QStringLiteral("secret"));
        // The text form sets no upper limit for coupon kinds, while the info map stops at 65535.
        // Kind 70000 therefore gives a coupon text here but no code there. The code itself is not
        // shown.
        QTest::newRow("coupon above 65535") << coupon << QStringLiteral("Coupone150.00");
        PayOperation other = cash;
        other.setPayTp(4);
        // Kinds between card and the first coupon, and negative ones, give an empty text even
        // though the operation has a sum.
        QTest::newRow("4") << other << QString();
        other.setPayTp(4095);
        QTest::newRow("4095") << other << QString();
        other.setPayTp(-1);
        QTest::newRow("negative") << other << QString();
    }

    void operationText()
    {
        QFETCH(PayOperation, operation);
        QTEST(operation.toText(), "text");
    }

    void operationTextsAreTranslatedAndLocal()
    {
        // The expected texts show that this translator puts angle brackets around what it
        // translates, which reveals where the translated part ends.
        ContextTranslator translator("QObject");
        QVERIFY(QCoreApplication::installTranslator(&translator));
        // The bill text is one translated pattern that is filled in afterwards, so the brackets
        // enclose the numbers as well.
        QCOMPARE(pieces(1, money(10000), 3).toText(), QStringLiteral("<Bill: 3x100.00=300.00>"));
        PayOperation cash;
        cash.setSumm(money(15000));
        // For cash just the label is translated and the amount is appended, so the amount stands
        // outside the brackets.
        QCOMPARE(cash.toText(), QStringLiteral("<Cash: >150.00"));
        // Taken out again so that the locale checks below see the untranslated texts.
        QCoreApplication::removeTranslator(&translator);

        // Russian uses a decimal comma, and both the text and the info JSON follow the default
        // locale. The info form is therefore for display and not for reading amounts back.
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        QCOMPARE(cash.toText(), QStringLiteral("Cash: 150,00"));
        QCOMPARE(pieces(1, money(10000), 3).toInfoJson(),
                 QByteArray(R"({"count":3,"nominal":"100,00","paymentType":1,"summ":"300,00"})"));
    }

    void operationEquality_data()
    {
        QTest::addColumn<OperationChange>("change");
        QTest::addColumn<bool>("equal");
        QTest::newRow("code") << OperationChange([](PayOperation& o) { o.setCode("x"); }) << true;
        QTest::newRow("card") << OperationChange([](PayOperation& o) { o.setCard("x"); }) << true;
        // Raw 100000 at 1000 and raw 10000 at 100 are both 100.00, and the two sums of 300.00
        // agree as well, so a change of scale alone is no difference.
        QTest::newRow("same amount, other scale")
            << OperationChange([](PayOperation& o) { o.setNominal(money(100000, 1000)); }) << true;
        QTest::newRow("id") << OperationChange([](PayOperation& o) { o.setId(1); }) << false;
        QTest::newRow("packId") << OperationChange([](PayOperation& o) { o.setPackId(1); }) << false;
        QTest::newRow("cycleId") << OperationChange([](PayOperation& o) { o.setCycleId(1); }) << false;
        QTest::newRow("curId") << OperationChange([](PayOperation& o) { o.setCurId(1); }) << false;
        QTest::newRow("payTp") << OperationChange([](PayOperation& o) { o.setPayTp(2); }) << false;
        QTest::newRow("count") << OperationChange([](PayOperation& o) { o.setCount(4); }) << false;
        QTest::newRow("nominal") << OperationChange([](PayOperation& o) { o.setNominal(money(10001)); })
                                 << false;
        // The sum is the same 300.00 as before, but setSumm turns three pieces of 100.00 into one
        // piece of 300.00, and count and nominal are compared too.
        QTest::newRow("summ") << OperationChange([](PayOperation& o) { o.setSumm(money(30000)); }) << false;
    }

    void operationEquality()
    {
        QFETCH(OperationChange, change);
        QFETCH(bool, equal);
        const PayOperation base = pieces(PayOperation::Bill, money(10000), 3);
        PayOperation changed = base;
        change(changed);
        QCOMPARE(changed == base, equal);
        QCOMPARE(changed != base, !equal);

        // Copies, and lists of operations, keep the texts.
        changed.setCode(QStringLiteral("c"));
        // Code and card are set after the comparison, because these checks are about copying: the
        // operation goes through a list and an assignment.
        changed.setCard(QStringLiteral("k"));
        QList<PayOperation> list;
        list.append(changed);
        PayOperation assigned;
        assigned = list.first();
        // Equality would not report a lost code or card, so both are read back from the assigned
        // copy.
        QCOMPARE(assigned.code(), QStringLiteral("c"));
        QCOMPARE(assigned.card(), QStringLiteral("k"));
    }

    void operationDeviceType_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("device");
        // Among the kinds listed, cash, 4 and 4096 give false. The other rows give true, -1
        // included, so this is not a check that the kind is known.
        QTest::newRow("cash") << 0 << false;
        QTest::newRow("bill") << 1 << true;
        QTest::newRow("coin") << 2 << true;
        QTest::newRow("card") << 3 << true;
        QTest::newRow("4") << 4 << false;
        QTest::newRow("coupon 4096") << 4096 << false;
        QTest::newRow("coupon 4097") << 4097 << true;
        QTest::newRow("negative") << -1 << true;
    }

    void operationDeviceType()
    {
        QFETCH(int, kind);
        PayOperation operation;
        operation.setPayTp(kind);
        QTEST(operation.hasDeviceType(), "device");
    }

    // ---- coin and bill items ----
    void itemKeys_data()
    {
        QTest::addColumn<bool>("coin");
        QTest::addColumn<qint64>("denomination");
        QTest::addColumn<qint64>("key");
        // A bill's key is its raw denomination. A coin's key is its raw denomination minus kMax64,
        // which makes it negative for ordinary amounts, so coins sort before bills and a coin and
        // a bill of 10.00 stay apart.
        QTest::newRow("bill 10.00") << false << qint64(1000) << qint64(1000);
        QTest::newRow("coin 10.00") << true << qint64(1000) << qint64(1000) - kMax64;
        QTest::newRow("coin 0") << true << qint64(0) << -kMax64;
        // At the very top the coin's key reaches 0, the key a bill of 0 would have.
        QTest::newRow("coin at the top") << true << kMax64 << qint64(0);
        QTest::newRow("negative bill") << false << qint64(-5) << qint64(-5);
        // -5 - kMax64 lies 4 below the smallest 64-bit number. Wrapping adds 2^64 and gives kMax64
        // - 3, so the key of a negative coin is positive.
        QTest::newRow("negative coin wraps") << true << qint64(-5) << kMax64 - 3;
    }

    void itemKeys()
    {
        QFETCH(bool, coin);
        QFETCH(qint64, denomination);
        QTEST(item(coin, denomination, true, 0).key(), "key");
    }

    void itemMapForm_data()
    {
        QTest::addColumn<QVariantMap>("map");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<bool>("coin");
        QTest::addColumn<qint64>("denomination");
        // An item without the "allowed" key counts as refused, and one without "coin" counts as a
        // bill.
        QTest::newRow("no allowed key")
            << QVariantMap{{"denomination", 10.0}} << false << false << qint64(1000);
        QTest::newRow("allowed, no coin key")
            << QVariantMap{{"allowed", true}, {"denomination", 100}} << true << false << qint64(10000);
        QTest::newRow("coin") << QVariantMap{{"allowed", true}, {"coin", true}, {"denomination", 0.1}} << true
                              << true << qint64(10);
        // Text that is not a number reads as 0 and the item is still reported as good. Numbers
        // that are not finite or too large are refused instead, see itemsRefusedNumbers.
        QTest::newRow("denomination not a number")
            << QVariantMap{{"allowed", true}, {"denomination", "ten"}} << true << false << qint64(0);
        QTest::newRow("empty") << QVariantMap() << false << false << qint64(0);
    }

    void itemMapForm()
    {
        QFETCH(QVariantMap, map);
        bool ok = false;
        const CoinBillItem read(map, currency(), &ok);
        QVERIFY(ok);
        QTEST(read.allowed(), "allowed");
        QTEST(read.isCoin(), "coin");
        QTEST(read.denomination().value(), "denomination");
        QCOMPARE(read.denomination().multiplier(), 100);
        QCOMPARE(read.fixCommiss(), money(0));

        // The written form holds all four keys, even when the map that was read was empty, and
        // reading it again gives an equal item.
        const QVariantMap written = read.toVariantMap();
        QCOMPARE(written.keys(), (QStringList{"allowed", "coin", "denomination", "fixCommiss"}));
        QCOMPARE(written.value("denomination").userType(), int(QMetaType::Double));
        QCOMPARE(CoinBillItem(written, currency()), read);

        // A default item is accepted although one read from an empty map is not.
        QVERIFY(CoinBillItem().allowed());
    }

    void itemsListForm()
    {
        // The list has two bills of 5.00, the first refused and the second accepted, so it also
        // shows what a set does with a repeated key.
        const QVariantList list{itemMap(false, 10.0, true, 0.5), itemMap(true, 10.0, true, 0.1),
                                itemMap(false, 5.0, false, 0), itemMap(true, 50.0, true, 0),
                                itemMap(false, 5.0, true, 0.25)};
        bool ok = false;
        const CoinBillItems set(list, currency(), &ok);
        QVERIFY(ok);
        QCOMPARE(set.multiplier(), 100);
        const QList<CoinBillItem> items = set.items();
        // Five maps become four items, since both bills of 5.00 have the key 500.
        QCOMPARE(items.size(), 4);
        // Coins first, then bills, each by rising denomination; the later 5.00 bill won.
        QCOMPARE(items.at(0), item(true, 1000, true, 10));
        QCOMPARE(items.at(1), item(true, 5000, true, 0));
        QCOMPARE(items.at(2), item(false, 500, true, 25));
        QCOMPARE(items.at(3), item(false, 1000, true, 50));
        const QVariantList written = set.toVariantList();
        QCOMPARE(written.size(), 4);
        QCOMPARE(written.first().toMap().value("coin"), QVariant(true));
        QCOMPARE(CoinBillItems(written, currency()), set);
        // The refused bill of 5.00 was replaced as a whole by the later accepted one, so nothing
        // refused is left in the set.
        QVERIFY(set.disallowedItems().isEmpty());

        QVERIFY(CoinBillItems(QVariantList(), currency()).isEmpty());
        QVERIFY(CoinBillItems().toVariantList().isEmpty());
    }

    void itemsFixCommission_data()
    {
        QTest::addColumn<PayOperation>("operation");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<FixNumber>("commission");

        PayOperation cash;
        cash.setSumm(money(15000));
        QTest::newRow("cash") << cash << true << money(0);
        // Built from a map because the setters would give nominal and sum one scale. Here the sum
        // is at 100 and the nominal, which has no value, is at 1000, so the zero commission has to
        // take the larger multiplier.
        const PayOperation card
            = PayOperation::fromVariantMap({{"payTp", 3},
                                            {"sum", QVariantMap{{"rm", 100}, {"value", 500}}},
                                            {"nominal", QVariantMap{{"rm", 1000}}}});
        QTest::newRow("card: the larger multiplier") << card << true << money(0, 1000);
        PayOperation coupon = cash;
        coupon.setPayTp(4096);
        QTest::newRow("coupon") << coupon << true << money(0);
        // The charge is per piece: 3 bills at 0.50 each cost 1.50.
        QTest::newRow("accepted bill") << pieces(1, money(10000), 3) << true << money(150);
        // A refused denomination fails the call and leaves 0 in the result. The 0.70 listed for it
        // plays no part.
        QTest::newRow("refused bill") << pieces(1, money(50000), 2) << false << money(0);
        // A denomination that is not listed is accepted without a charge, so a set lists
        // exceptions and not all that may be paid in.
        QTest::newRow("unlisted bill") << pieces(1, money(100000), 2) << true << money(0);
        QTest::newRow("bill where only a coin is listed") << pieces(1, money(1000), 2) << true << money(0);
        QTest::newRow("accepted coin") << pieces(2, money(1000), 2) << true << money(20);
        // 100.000 at multiplier 1000 is the listed bill of 100.00. Its 0.50 becomes raw 500 at
        // 1000, and two pieces cost raw 1000.
        QTest::newRow("nominal at another multiplier")
            << pieces(1, money(100000, 1000), 2) << true << money(1000, 1000);
        // 100.005 cannot be written at the set's multiplier 100, so it matches no item. It must
        // not be rounded to the listed 100.00 and charged.
        QTest::newRow("nominal without an exact form")
            << pieces(1, money(100005, 1000), 2) << true << money(0, 1000);
        // This coin of 0.50 keeps its commission at multiplier 1000, finer than the operation's
        // 100. Three times raw 5 gives raw 15 at 1000, which is 0.015.
        QTest::newRow("commission at a larger multiplier")
            << pieces(2, money(50), 3) << true << money(15, 1000);
        // Three times half of kMax64 does not fit. The call fails and leaves 0, not a wrapped
        // product.
        QTest::newRow("product beyond 64 bits") << pieces(2, money(20), 3) << false << money(0);
    }

    void itemsFixCommission()
    {
        QFETCH(PayOperation, operation);
        // The coin of 100.00 is listed at 0.99 beside the bill of 100.00 at 0.50, so confusing the
        // two would change the result of the bill rows. The first item fixes the set's multiplier
        // at 100.
        const CoinBillItems set = itemSet({item(false, 10000, true, 50), item(false, 50000, false, 70),
                                           item(true, 10000, true, 99), item(true, 1000, true, 10),
                                           item(true, 500, true, 5, 1000), item(true, 20, true, kMax64 / 2)});
        // A starting value of 7 at multiplier 7 fits no expected result, so a call that leaves the
        // output untouched would be noticed.
        FixNumber out(7, qint64(7));
        QTEST(set.fixCommission(operation, out), "ok");
        QFETCH(FixNumber, commission);
        QCOMPARE(out.multiplier(), commission.multiplier());
        QCOMPARE(out.value(), commission.value());
    }

    void itemsFixCommissionOfAList()
    {
        const CoinBillItems set = itemSet(
            {item(false, 10000, true, 50), item(false, 50000, false, 0), item(true, 1000, true, 10)});
        FixNumber total(7, qint64(7));
        // An empty list is accepted and gives zero with multiplier 0, since no operation supplied
        // a scale. Code that divides by the multiplier has to allow for that.
        QVERIFY(set.fixCommission(QList<PayOperation>(), total));
        QCOMPARE(total.multiplier(), 0);
        QCOMPARE(total.value(), qint64(0));

        PayOperation cash;
        cash.setSumm(money(100));
        const QList<PayOperation> accepted{pieces(1, money(10000), 3), cash, pieces(2, money(1000), 2)};
        QVERIFY(set.fixCommission(accepted, total));
        QCOMPARE(total.multiplier(), 100);
        // 1.50 for the three bills, nothing for cash and 0.20 for the two coins make 1.70.
        QCOMPARE(total.value(), qint64(170));

        // A refused operation in the middle stops the walk with the total before it.
        const QList<PayOperation> refused{pieces(1, money(10000), 3), pieces(1, money(50000), 1),
                                          pieces(2, money(1000), 2)};
        QVERIFY(!set.fixCommission(refused, total));
        // The total holds the 1.50 of the first operation. A caller must look at the returned
        // flag, because a partial total looks like a complete one.
        QCOMPARE(total.value(), qint64(150));

        // So does a total beyond 64 bits.
        const CoinBillItems large = itemSet({item(false, 100, true, kMax64 / 2)});
        const QList<PayOperation> many{pieces(1, money(100), 1), pieces(1, money(100), 1),
                                       pieces(1, money(100), 1)};
        QVERIFY(!large.fixCommission(many, total));
        // Two charges of half of kMax64 fit, the third does not, and the total stays at the last
        // value that did.
        QCOMPARE(total.value(), (kMax64 / 2) * 2);
    }

    void itemsFixCommissionAtOtherMultipliers_data()
    {
        QTest::addColumn<QList<PayOperation>>("operations");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<FixNumber>("commission");

        // Bills of 1.00 at multiplier 242 and at multiplier 10, which cost 1.0 (at
        // multiplier 10) and 0.1 per piece.
        const PayOperation two = pieces(PayOperation::Bill, money(242, 242), 2);
        // This is a bill of 2.00, which costs 0.1. At multiplier 242 that would be raw 24.2, so
        // the call fails instead of rounding.
        const PayOperation tenth = pieces(PayOperation::Bill, money(484, 242), 1);
        const PayOperation atTen = pieces(PayOperation::Bill, money(10, 10), 1);
        QTest::newRow("1.0 at multiplier 10, 2 pieces at 242")
            << QList<PayOperation>{two} << true << money(484, 242);
        QTest::newRow("0.1 at multiplier 10 has no form at 242")
            << QList<PayOperation>{tenth} << false << money(0, 242);
        // 2.0 for the first operation is raw 484 and 1.0 for the second is raw 242, together raw
        // 726 at 242. Both parts are exact, so no rounding enters the total.
        QTest::newRow("a list adds at the larger multiplier exactly")
            << QList<PayOperation>{two, atTen} << true << money(726, 242);
        // The second operation costs 0.1 and is fine by itself at multiplier 10. Adding it to a
        // total at 242 is what has no exact form, so the total stays at raw 484.
        QTest::newRow("a list stops where a sum has no exact form")
            << QList<PayOperation>{two, pieces(PayOperation::Bill, money(20, 10), 1)} << false
            << money(484, 242);
    }

    void itemsFixCommissionAtOtherMultipliers()
    {
        QFETCH(QList<PayOperation>, operations);
        QFETCH(FixNumber, commission);
        CoinBillItems set;
        CoinBillItem one = item(false, 242, true, 0, 242);
        // Replaces the commission that item made at 242 by one at multiplier 10. An item may hold
        // its denomination and its charge at different scales.
        one.setFixCommiss(money(10, 10));
        QVERIFY(set.insert(one));
        CoinBillItem two = item(false, 484, true, 0, 242);
        two.setFixCommiss(money(1, 10));
        QVERIFY(set.insert(two));
        FixNumber out(7, qint64(7));
        // A single operation goes through the overload for one operation, several through the one
        // for lists. The two leave different things behind on failure: zero for one operation, the
        // total so far for a list.
        if (operations.size() == 1)
            QTEST(set.fixCommission(operations.first(), out), "ok");
        else
            QTEST(set.fixCommission(operations, out), "ok");
        QCOMPARE(out.multiplier(), commission.multiplier());
        QCOMPARE(out.value(), commission.value());
    }

    void itemsMerge_data()
    {
        QTest::addColumn<CoinBillItems>("first");
        QTest::addColumn<CoinBillItems>("second");
        QTest::addColumn<CoinBillItems>("merged");
        // The refused item has the highest commission of all, 0.90. If merging looked at the
        // commission before the permission, the rows that pair it with an accepted item would
        // fail.
        const CoinBillItem refused = item(false, 10000, false, 90);
        const CoinBillItem allowed30 = item(false, 10000, true, 30);
        const CoinBillItem allowed10 = item(false, 10000, true, 10);
        const CoinBillItem coin = item(true, 10000, true, 5);
        QTest::newRow("refused, then allowed")
            << itemSet({refused}) << itemSet({allowed30}) << itemSet({allowed30});
        QTest::newRow("allowed, then refused")
            << itemSet({allowed30}) << itemSet({refused}) << itemSet({allowed30});
        // Between two accepted items the higher commission wins, whichever side it comes from.
        QTest::newRow("higher commission first")
            << itemSet({allowed30}) << itemSet({allowed10}) << itemSet({allowed30});
        QTest::newRow("higher commission second")
            << itemSet({allowed10}) << itemSet({allowed30}) << itemSet({allowed30});
        // When both sides refuse the denomination it stays refused, and the item with 0.90 is kept
        // over the one with 0.01.
        const CoinBillItem refusedToo = item(false, 10000, false, 1);
        QTest::newRow("refused by both") << itemSet({refused}) << itemSet({refusedToo}) << itemSet({refused});
        // The coin has the same denomination as the bill but another key, so both remain in the
        // result.
        QTest::newRow("new keys") << itemSet({allowed10}) << itemSet({coin}) << itemSet({allowed10, coin});
        QTest::newRow("into an empty set") << CoinBillItems() << itemSet({coin}) << itemSet({coin});
        // 0.300 at multiplier 1000 beats 0.10 at 100. The coin of 0.001 has no exact form at the
        // first set's multiplier 100 and is left out of the result.
        CoinBillItem rescaled = allowed10;
        rescaled.setFixCommiss(money(300, 1000));
        QTest::newRow("at another multiplier")
            << itemSet({allowed10})
            << itemSet({item(false, 100000, true, 300, 1000), item(true, 1, true, 0, 1000)})
            << itemSet({rescaled});
    }

    void itemsMerge()
    {
        QFETCH(CoinBillItems, first);
        QFETCH(CoinBillItems, second);
        QFETCH(CoinBillItems, merged);
        const CoinBillItems before = first;
        // merged works on a copy and merge changes the set itself. The order matters: once merge
        // has run, the unchanged state could no longer be checked.
        QCOMPARE(first.merged(second), merged);
        QCOMPARE(first, before);
        QCOMPARE(first.merge(second), merged);
        QCOMPARE(first, merged);
        // Merging a set into itself changes nothing.
        QCOMPARE(first.merge(first), merged);
    }

    void itemsAtAnotherMultiplier()
    {
        CoinBillItems set(QVariantList{itemMap(false, 10.0, true, 0.5)}, currency());
        QVERIFY(set.insert(item(false, 20000, true, 0, 1000)));
        // 20.005 cannot be written at the set's multiplier 100. The item is refused, where
        // rounding it would have replaced the bill of 20.00 inserted just before.
        QVERIFY(!set.insert(item(false, 20005, true, 0, 1000)));
        // Raw 5 at multiplier 10 is 0.50, stored as raw 50 at 100, and as a coin it comes first in
        // the list.
        QVERIFY(set.insert(item(true, 5, true, 0, 10)));
        const QList<CoinBillItem> items = set.items();
        QCOMPARE(items.size(), 3);
        QCOMPARE(items.at(0).key(), CoinBillItem::keyOf(50, true));
        QCOMPARE(items.at(2).key(), qint64(2000));
        QCOMPARE(items.at(2).denomination().multiplier(), 100);

        // A set built by hand takes its first item's multiplier.
        CoinBillItems byHand;
        QVERIFY(!byHand.hasMultiplier());
        // The first item is a bill of 1 at multiplier 1, so from here on the set can hold whole
        // units and nothing finer.
        QVERIFY(byHand.insert(item(false, 1, true, 0, 1)));
        QCOMPARE(byHand.multiplier(), 1);
        // 1.50 has no whole form at multiplier 1 and is refused, while 2.00 below is stored as raw
        // 2.
        QVERIFY(!byHand.insert(item(false, 150, true, 0, 100)));
        QVERIFY(byHand.insert(item(false, 200, true, 0, 100)));
        QCOMPARE(byHand.items().last().denomination(), money(2, 1));
    }

    void itemsRefusedNumbers_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<double>("value");
        for (const char* key : {"denomination", "fixCommiss"}) {
            QTest::addRow("%s NaN", key) << QString::fromLatin1(key) << kNaN;
            QTest::addRow("%s infinity", key) << QString::fromLatin1(key) << kInfinity;
            QTest::addRow("%s -infinity", key) << QString::fromLatin1(key) << -kInfinity;
            QTest::addRow("%s 1e300", key) << QString::fromLatin1(key) << 1e300;
            // Times 100 this is 2^63, one more than kMax64, so it is the closest of these values
            // to the allowed range. 1e300 is finite too but far outside.
            QTest::addRow("%s 2^63 minor units", key) << QString::fromLatin1(key) << 92233720368547758.08;
        }
    }

    void itemsRefusedNumbers()
    {
        QFETCH(QString, key);
        QFETCH(double, value);
        // Starts from a good item and spoils one number, so the warning can be due to that key
        // alone.
        QVariantMap bad = itemMap(true, 10.0, true, 0.5);
        bad.insert(key, value);

        MessageCapture capture;
        bool ok = true;
        const CoinBillItem read(bad, currency(), &ok);
        QVERIFY(!ok);
        QCOMPARE(capture.warnings().size(), 1);
        QVERIFY2(capture.warnings().first().contains(key), qPrintable(capture.warnings().first()));
        // A refused item is left as if read from an empty map, which means not allowed. A default
        // item would be the wrong comparison, because it is accepted.
        QCOMPARE(read, CoinBillItem(QVariantMap(), currency()));

        // The set is filled beforehand and the list begins with a good item, so the check below
        // shows that a failed read drops both the old content and what was already read.
        CoinBillItems set = itemSet({item(false, 100, true, 0)});
        QVERIFY(!set.fromVariantList({itemMap(false, 1.0, true, 0), bad}, currency()));
        QVERIFY(set.isEmpty());
    }

    // ---- commission conditions ----
    void conditionCommission_data()
    {
        QTest::addColumn<ComissionCondition>("condition");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("gross");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("commission");

        // 2.50 % plus 0.50 fixed, applied to a sum of 100.00 in all rows. In mode 0 a gross sum
        // gives 2.50 + 0.50 = 3.00.
        const ComissionCondition plain = condition(0, 100000, 250, 50);
        QTest::newRow("mode 0 gross") << plain << 0 << true << true << qint64(300);
        // A net sum does not contain the commission yet, and the percent is taken from the sum
        // with commission: c = (100.00 + c) * 2.5 % + 0.50. So c = 3.00 / 0.975 = 3.0769, rounded
        // to 3.08.
        QTest::newRow("mode 0 net") << plain << 0 << false << true << qint64(308);
        QTest::newRow("mode 1 gross") << plain << 1 << true << true << qint64(300);
        QTest::newRow("mode 1 net") << plain << 1 << false << true << qint64(308);
        // Mode 2 takes the percent from the sum without commission. For a gross sum c = (100.00 -
        // c) * 2.5 % + 0.50, so c = 3.00 / 1.025 = 2.927, rounded to 2.93. For a net sum it is
        // simply 3.00.
        QTest::newRow("mode 2 gross") << plain << 2 << true << true << qint64(293);
        QTest::newRow("mode 2 net") << plain << 2 << false << true << qint64(300);
        // A mode outside 0 to 2 is no error: the percent part drops out and the fixed 0.50
        // remains.
        QTest::newRow("mode 3: no percent part") << plain << 3 << true << true << qint64(50);
        QTest::newRow("mode -1: no percent part") << plain << -1 << false << true << qint64(50);

        // The lower bound of 5.00 lies above all four results, 3.00, 3.08, 2.93 and 3.00, so each
        // of them is lifted to it.
        const ComissionCondition lower = condition(0, 100000, 250, 50, 500);
        for (int mode : {0, 2})
            for (bool gross : {true, false})
                QTest::addRow("lower bound, mode %d %s", mode, gross ? "gross" : "net")
                    << lower << mode << gross << true << qint64(500);
        // The upper bound of 2.95 lies between the modes: it cuts 3.00 and 3.08 but leaves 2.93
        // alone.
        const ComissionCondition upper = condition(0, 100000, 250, 50, 0, 295);
        QTest::newRow("upper bound, 3.00") << upper << 0 << true << true << qint64(295);
        QTest::newRow("upper bound, 3.08") << upper << 0 << false << true << qint64(295);
        QTest::newRow("upper bound, 2.93") << upper << 2 << true << true << qint64(293);
        // 3.00 is below the lower bound, so it rises to 5.00, and the upper bound of 1.00 is then
        // not applied to it.
        QTest::newRow("lower above upper")
            << condition(0, 100000, 250, 50, 500, 100) << 0 << true << true << qint64(500);
        // 3.00 is above the lower bound of 2.00, so the upper bound comes into play and gives
        // 1.00, without a lift back to 2.00. With the row before, this fixes the bounds as either
        // one or the other, lower first.
        QTest::newRow("above a lower bound that lies above the upper")
            << condition(0, 100000, 250, 50, 200, 100) << 0 << true << true << qint64(100);
        // The names of the bounds speak of the percent part, but they limit the whole commission:
        // a fixed part of 0.50 alone is lifted to 0.70.
        QTest::newRow("fixed part below the lower bound")
            << condition(0, 100000, 0, 50, 70) << 0 << true << true << qint64(70);
        QTest::newRow("percent 0") << condition(0, 100000, 0, 50, 0, 40) << 0 << false << true << qint64(40);
        QTest::newRow("percent 99.99") << condition(0, 100000, 9999, 0) << 0 << true << true << qint64(9999);
        // Exactly 100 %: the fixed part alone, in every mode, then bounded.
        for (int mode : {0, 2})
            for (bool gross : {true, false})
                QTest::addRow("percent 100, mode %d %s", mode, gross ? "gross" : "net")
                    << condition(0, 100000, 10000, 50) << mode << gross << true << qint64(50);
        // At 100 % the net formula of mode 0 would divide by 1 - 1 = 0. With the percent part
        // dropped there is no division, and the remaining 0.50 is lifted to the bound of 0.70.
        QTest::newRow("percent 100, lower bound")
            << condition(0, 100000, 10000, 50, 70) << 0 << false << true << qint64(70);
        QTest::newRow("percent 100, upper bound")
            << condition(0, 100000, 10000, 50, 0, 40) << 0 << true << true << qint64(40);
        // Above 100 % the condition refuses to calculate. The expected -7 is the value the test
        // put into the output, which must still be there.
        QTest::newRow("percent 100.01")
            << condition(0, 100000, 10001, 50) << 0 << true << false << qint64(-7);
        QTest::newRow("negative percent") << condition(0, 100000, -1, 50) << 0 << true << false << qint64(-7);
        // The range is the profile's business, not the condition's.
        QTest::newRow("sum outside the range")
            << condition(0, 100, 250, 50) << 0 << true << true << qint64(300);

        ComissionCondition byDefault;
        QTest::newRow("default") << byDefault << 0 << true << true << qint64(0);
        // With just a percent set, the other fields stay at 0 and bound nothing: 2.5 % of 100.00
        // is 2.50.
        byDefault.setPercent(money(250));
        QTest::newRow("default with a percent") << byDefault << 0 << true << true << qint64(250);
    }

    void conditionCommission()
    {
        QFETCH(ComissionCondition, condition);
        QFETCH(int, mode);
        QFETCH(bool, gross);
        QFETCH(bool, ok);
        // Multiplier 5 with value -7 marks the output as untouched, since no successful row yields
        // it.
        FixNumber commission(5, qint64(-7));
        QCOMPARE(condition.calcCommission(money(10000), gross, mode, commission), ok);
        QTEST(commission.value(), "commission");
        // A refused calculation must leave both halves of the output alone. For a result of 0 the
        // multiplier is not checked; otherwise it has to be that of the sum.
        if (!ok)
            QCOMPARE(commission.multiplier(), 5);
        else if (commission.value() != 0)
            QCOMPARE(commission.multiplier(), 100);
    }

    void conditionCommissionOfHugeSums()
    {
        // A percent part beyond 64-bit minor units, and a sum of the parts beyond them.
        const ComissionCondition c = condition(0, kMax64, 9999, 50);
        FixNumber commission(5, qint64(-7));
        // A net sum at 99.99 % is multiplied by about 10000, which takes a tenth of kMax64 far
        // past 64 bits.
        QVERIFY(!c.calcCommission(money(kMax64 / 10), false, 0, commission));
        QCOMPARE(commission, FixNumber(5, qint64(-7)));
        // The same sum as a gross one gives slightly less than itself, so it fits. The failure
        // above therefore comes from the result and not from the size of the input.
        QVERIFY(c.calcCommission(money(kMax64 / 10), true, 0, commission));
        // 0.01 % of 1000.00 is 0.10, raw 10, and adding it to a fixed part of kMax64 overflows.
        // Each part fits by itself, so the addition needs its own check.
        const ComissionCondition fixedAtTop = condition(0, kMax64, 1, kMax64);
        commission = FixNumber(5, qint64(-7));
        QVERIFY(!fixedAtTop.calcCommission(money(100000), true, 0, commission));
        QCOMPARE(commission, FixNumber(5, qint64(-7)));
    }

    void conditionMapForm_data()
    {
        QTest::addColumn<int>("multiplier");
        QTest::newRow("multiplier 100") << 100;
        QTest::newRow("multiplier 1000") << 1000;
        QTest::newRow("multiplier 1") << 1;
    }

    void conditionMapForm()
    {
        QFETCH(int, multiplier);
        ComissionCondition read;
        QVERIFY(read.fromVariantMap(QVariantMap(), currency(multiplier)));
        for (const FixNumber& field :
             {read.summRangeBottom(), read.summRangeTop(), read.minPercentCommissResult(),
              read.maxPercentCommissResult(), read.fixCommiss()})
            QCOMPARE(field, money(0, multiplier));
        // The percent is not money: it stays at hundredths whatever the multiplier of the
        // currency.
        QCOMPARE(read.percent().multiplier(), 100);
        // Zero amounts are left out when writing, so an empty map and a condition of zeros are the
        // same thing in the stored form.
        QVERIFY(read.toVariantMap().isEmpty());
        FixNumber commission;
        QVERIFY(read.calcCommission(money(0, multiplier), true, 0, commission));
        QCOMPARE(commission, money(0, multiplier));
        QCOMPARE(commission.multiplier(), multiplier);

        // Doubles, an int and a number as text are mixed on purpose, and the unknown key must be
        // ignored.
        const QVariantMap map{{"summRangeBottom", 10.0},
                              {"summRangeTop", 500},
                              {"percent", 2.5},
                              {"minPercentCommissResult", -1.0},
                              {"maxPercentCommissResult", 0},
                              {"fixCommiss", "0.5"},
                              {"other", 1}};
        QVERIFY(read.fromVariantMap(map, currency(multiplier)));
        QCOMPARE(read.summRangeBottom(), money(10 * multiplier, multiplier));
        QCOMPARE(read.summRangeTop(), money(500 * multiplier, multiplier));
        QCOMPARE(read.percent(), money(250, 100));
        QCOMPARE(read.minPercentCommissResult(), money(-multiplier, multiplier));
        // 0.5 reads as raw 50 at 100 and raw 500 at 1000. At multiplier 1 the integer division
        // gives 0, so half a unit is expected to be lost there without an error.
        QCOMPARE(read.fixCommiss().value(), qint64(multiplier / 2));

        const QVariantMap written = read.toVariantMap();
        QStringList expected{"percent", "summRangeBottom", "summRangeTop"};
        // At multiplier 1 the fixed part was read as 0 and is therefore not written. It goes to
        // the front because the keys are sorted.
        if (multiplier > 1)
            expected.prepend("fixCommiss");
        QCOMPARE(written.keys(), expected);
        QCOMPARE(written.value("percent"), QVariant(2.5));
        QCOMPARE(written.value("summRangeTop"), QVariant(500.0));
        ComissionCondition back;
        QVERIFY(back.fromVariantMap(written, currency(multiplier)));
        QCOMPARE(back.minPercentCommissResult(), money(0, multiplier));
        // The lower bound of -1.0 was read but is not written, because it is below 0. It comes
        // back as 0, so the two conditions differ until the bound is cleared below.
        QVERIFY(back != read);
        read.setMinPercentCommissResult(money(0, multiplier));
        QCOMPARE(back, read);
    }

    void conditionRefusedNumbers_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<double>("value");
        for (const char* key : {"summRangeBottom", "summRangeTop", "percent", "minPercentCommissResult",
                                "maxPercentCommissResult", "fixCommiss"}) {
            QTest::addRow("%s NaN", key) << QString::fromLatin1(key) << kNaN;
            QTest::addRow("%s infinity", key) << QString::fromLatin1(key) << kInfinity;
            QTest::addRow("%s 1e300", key) << QString::fromLatin1(key) << 1e300;
        }
    }

    void conditionRefusedNumbers()
    {
        QFETCH(QString, key);
        QFETCH(double, value);
        QVariantMap map{{"summRangeTop", 500.0}, {"percent", 2.5}, {"fixCommiss", 0.5}};
        map.insert(key, value);
        MessageCapture capture;
        // Starts with all four given fields non-zero, so a refused read that left old values in
        // place would be noticed.
        ComissionCondition read = condition(1, 2, 3, 4);
        QVERIFY(!read.fromVariantMap(map, currency(1000)));
        QCOMPARE(capture.warnings().size(), 1);
        // Looking for the key with its quotes makes sure that the whole key is named and not a
        // part of a longer one.
        QVERIFY2(capture.warnings().first().contains(QLatin1Char('"') + key + QLatin1Char('"')),
                 qPrintable(capture.warnings().first()));
        ComissionCondition empty;
        QVERIFY(empty.fromVariantMap(QVariantMap(), currency(1000)));
        QCOMPARE(read, empty);
        // Equality does not see the scale, so the multipliers after a refused read are checked
        // apart: that of the currency for money, 100 for the percent.
        QCOMPARE(read.fixCommiss().multiplier(), 1000);
        QCOMPARE(read.percent().multiplier(), 100);
    }

    void conditionEquality()
    {
        const ComissionCondition base = condition(100, 200, 250, 50, 10, 20);
        QCOMPARE(ComissionCondition(base), base);
        // The same amounts at other scales: raw 1000 at 1000 is 1.00, raw 2 at 1 is 2.00 and raw
        // 500 at 1000 is 0.50.
        ComissionCondition scaled;
        scaled.setSummRangeBottom(money(1000, 1000));
        scaled.setSummRangeTop(money(2, 1));
        scaled.setPercent(money(250));
        scaled.setFixCommiss(money(500, 1000));
        scaled.setMinPercentCommissResult(money(10));
        scaled.setMaxPercentCommissResult(money(20));
        QCOMPARE(scaled, base);
        // One change for each of the six fields. A field that is added to the condition needs an
        // entry here, or a comparison that forgets it would go unnoticed.
        const QList<std::function<void(ComissionCondition&)>> changes{
            [](ComissionCondition& c) { c.setSummRangeBottom(money(101)); },
            [](ComissionCondition& c) { c.setSummRangeTop(money(201)); },
            [](ComissionCondition& c) { c.setPercent(money(251)); },
            [](ComissionCondition& c) { c.setMinPercentCommissResult(money(11)); },
            [](ComissionCondition& c) { c.setMaxPercentCommissResult(money(21)); },
            [](ComissionCondition& c) { c.setFixCommiss(money(51)); },
        };
        for (const auto& change : changes) {
            ComissionCondition changed = base;
            change(changed);
            QVERIFY(changed != base);
            QVERIFY(!(changed == base));
        }
    }

    // ---- commission maps read, written and read again ----
    void mapsReadBackExactly_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("multiplier");
        QTest::addColumn<bool>("ok");
        // The raw values read: each condition's six fields, then each coin or bill item's
        // denomination and fixed commission.
        QTest::addColumn<QList<qint64>>("raw");

        // The numbers are passed as text so that the JSON holds exactly the digits of the row,
        // without a detour through a double in the test.
        const auto coinBill = [](const char* denomination, const char* fix, bool coin = false) {
            return QByteArray(R"({"coinBillItems": [{"allowed": true, "coin": )") + (coin ? "true" : "false")
                + R"(, "denomination": )" + denomination + R"(, "fixCommiss": )" + fix + "}]}";
        };
        // A negative amount rounds as its positive counterpart: -0.289 is not cut to -0.288.
        QTest::newRow("negative fixed commission")
            << coinBill("1", "-0.289") << 1000 << true << QList<qint64>{1000, -289};
        // 0.29 * 100 is slightly below 29 in doubles, so cutting off the fraction would give -28.
        // The amount has to be rounded.
        QTest::newRow("negative fixed commission, multiplier 100")
            << coinBill("1", "-0.29") << 100 << true << QList<qint64>{100, -29};
        // 2^53 itself is still accepted. Up to there doubles hold all whole numbers, so at
        // multiplier 1 the amount comes back unchanged.
        QTest::newRow("2^53 minor units") << coinBill("9007199254740992", "0") << 1 << true
                                          << QList<qint64>{Q_INT64_C(9007199254740992), 0};
        QTest::newRow("2^53 - 1 minor units at multiplier 100")
            << coinBill("90071992547409.91", "0.01") << 100 << true
            << QList<qint64>{Q_INT64_C(9007199254740991), 1};
        // Beyond 2^53 minor units the written double does not give the amount back
        // (31286238164628750 would read back as 31286238164628754).
        QTest::newRow("denomination beyond 2^53 minor units")
            << coinBill("31286238164628.75", "0") << 1000 << false << QList<qint64>();
        QTest::newRow("fixed commission beyond 2^53 minor units")
            << coinBill("1", "18105421304177.234") << 1000 << false << QList<qint64>();
        // Neither does every amount below it: 8403019826695.477 reads as
        // 8403019826695476, which is written as 8403019826695.476 and reads as ...475.
        QTest::newRow("an amount that its double does not carry")
            << coinBill("8403019826695.477", "0") << 1000 << false << QList<qint64>();
        // A negative denomination is refused, while a negative fixed commission is read, as the
        // first rows show.
        QTest::newRow("negative denomination") << coinBill("-0.289", "0") << 1000 << false << QList<qint64>();
        QTest::newRow("negative coin") << coinBill("-5", "0.5", true) << 100 << false << QList<qint64>();
        QTest::newRow("zero denomination") << coinBill("0", "0.5") << 100 << true << QList<qint64>{0, 50};

        // The expected values follow the order in which rawValues lists a condition: bottom, top,
        // percent, lower bound, upper bound, fixed part.
        QTest::newRow("conditions") << QByteArray(
            R"({"items": [{"summRangeTop": 90071992547409.91, "percent": 2.5,)"
            R"( "fixCommiss": 0.29, "minPercentCommissResult": -0.29}]})")
                                    << 100 << true
                                    << QList<qint64>{0, Q_INT64_C(9007199254740991), 250, -29, 0, 29};
        QTest::newRow("condition beyond 2^53 minor units")
            << QByteArray(R"({"items": [{"summRangeTop": 31286238164628.75}]})") << 1000 << false
            << QList<qint64>();
    }

    void mapsReadBackExactly()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, multiplier);
        QFETCH(bool, ok);
        const Currency read = currency(multiplier);
        // Lists raw integers because equality looks at amounts, and a drift by one minor unit
        // should show as a number. Conditions can be left out for the step where they are allowed
        // to change.
        const auto rawValues = [](const Comission& p, bool conditions) {
            QList<qint64> values;
            if (conditions) {
                for (const ComissionCondition& c : p.items())
                    values << c.summRangeBottom().value() << c.summRangeTop().value() << c.percent().value()
                           << c.minPercentCommissResult().value() << c.maxPercentCommissResult().value()
                           << c.fixCommiss().value();
            }
            for (const CoinBillItem& i : p.coinBillItems().items())
                values << i.denomination().value() << i.fixCommiss().value();
            return values;
        };

        MessageCapture capture;
        Comission first;
        QCOMPARE(first.fromVariantMap(QJsonDocument::fromJson(json).object().toVariantMap(), read), ok);
        // A refusal gives exactly one warning, even though the bad number sits several levels
        // deep, and a good map gives none.
        QCOMPARE(capture.warnings().size(), ok ? 0 : 1);
        if (!ok) {
            Comission empty;
            // A refused map leaves a profile that was reset for the same currency, with nothing
            // kept of what had been read before the bad number.
            empty.reset(read);
            QCOMPARE(first, empty);
            return;
        }
        QTEST(rawValues(first, true), "raw");

        // Read, write, read: the same map, and the same coin and bill amounts exactly (a
        // condition writes no amount of 0 or below, which reads back as 0).
        Comission second;
        QVERIFY(second.setItemsFromJson(first.itemsToJson(), read));
        QVERIFY(second.setCoinBillItemsFromJson(first.coinBillItemsToJson(), read));
        QCOMPARE(second.itemsToJson(), first.itemsToJson());
        QCOMPARE(second.coinBillItemsToJson(), first.coinBillItemsToJson());
        // Coin and bill items alone are compared here. The condition row has a lower bound of
        // -0.29, which is not written, so the first and second reading differ in it.
        QCOMPARE(rawValues(second, false), rawValues(first, false));
        Comission third;
        QVERIFY(third.setItemsFromJson(second.itemsToJson(), read));
        QVERIFY(third.setCoinBillItemsFromJson(second.coinBillItemsToJson(), read));
        // After one round the dropped amounts are already 0, so from the second reading on the
        // conditions must agree exactly as well.
        QCOMPARE(rawValues(third, true), rawValues(second, true));
    }

    // ---- commission profiles ----
    void profileFlags_data()
    {
        QTest::addColumn<QVariantMap>("map");
        QTest::addColumn<int>("flags");
        QTest::addColumn<int>("calcType");
        QTest::addColumn<bool>("trunc");
        // In a map the bits from 0x100 up hold the mode as a number, here 2. Inside the profile
        // mode 2 is stored as 0x100 and 0x200 together, so 0x209 becomes 0x309.
        QTest::newRow("flags 0x209") << QVariantMap{{"flags", 0x209}} << 0x309 << 2 << true;
        QTest::newRow("flags 0x109") << QVariantMap{{"flags", 0x109}} << 0x109 << 1 << true;
        // 0x509 carries the number 5, which is no known mode. Both mode bits are cleared, 0x400
        // stays, and 0x409 remains.
        QTest::newRow("flags 0x509: mode 0, high bits kept")
            << QVariantMap{{"flags", 0x509}} << 0x409 << 0 << true;
        // 514 is 0x202, mode 2 with the flag 0x002, and becomes 0x302.
        QTest::newRow("flags as text") << QVariantMap{{"flags", "514"}} << 0x302 << 2 << true;
        // All bits are set, which again is no known mode, so just 0x100 and 0x200 are taken out.
        QTest::newRow("flags -1") << QVariantMap{{"flags", -1}} << int(0xfffffcffu) << 0 << true;
        // When "flags" is present the separate keys are ignored: neither "shared" nor "calcType"
        // leaves a trace.
        QTest::newRow("flags with shared")
            << QVariantMap{{"flags", 0x10}, {"shared", true}, {"calcType", 2}} << 0x010 << 0 << false;
        QTest::newRow("dividePrePay") << QVariantMap{{"dividePrePay", true}} << 0x010 << 0 << false;
        QTest::newRow("shared") << QVariantMap{{"shared", true}, {"dividePrePay", false}} << 0x004 << 0
                                << false;
        QTest::newRow("terminalUsingPay") << QVariantMap{{"terminalUsingPay", true}} << 0x008 << 0 << false;
        // Without "flags" the bits are put together from single keys. Here -1 sets 0x001 and 1
        // sets 0x002, which round down and up in profileCommission.
        QTest::newRow("truncCommission -1") << QVariantMap{{"truncCommission", -1}} << 0x001 << 0 << true;
        QTest::newRow("truncCommission 1") << QVariantMap{{"truncCommission", 1}} << 0x002 << 0 << true;
        QTest::newRow("calcType 1") << QVariantMap{{"calcType", 1}} << 0x100 << 1 << false;
        QTest::newRow("calcType 2") << QVariantMap{{"calcType", 2}} << 0x300 << 2 << false;
        // An unknown mode counts as 0 and sets no bit, and a "truncCommission" of 0 switches
        // rounding off.
        QTest::newRow("calcType 3, truncCommission 0")
            << QVariantMap{{"calcType", 3}, {"truncCommission", 0}} << 0 << 0 << false;
    }

    void profileFlags()
    {
        QFETCH(QVariantMap, map);
        Comission read;
        QVERIFY(read.fromVariantMap(map, currency()));
        QTEST(read.flags(), "flags");
        QTEST(read.calcType(), "calcType");
        QTEST(read.isTruncCommission(), "trunc");

        // Only setFlags can set 0x200 without 0x100: mode 0.
        read.setFlags(0x200);
        // Mode 2 needs both bits. With 0x200 alone the answer is 0, so code that sets the mode
        // through setFlags must use 0x300.
        QCOMPARE(read.calcType(), 0);
    }

    void profileRead()
    {
        const QVariantMap map{
            {"id", "9007199254740993"},
            {"name", "Standard"},
            {"items",
             QVariantList{QVariantMap{{"summRangeBottom", 50.0}, {"summRangeTop", 500.0}},
                          QVariantMap{{"summRangeBottom", 10.0}, {"summRangeTop", 100.0}}}},
            {"prePay", 2.0},
            {"maxSumm", 600.0},
            {"objVersion", 12.0},
            {"coinBillItems", QVariantList{itemMap(false, 100.0, false, 0)}},
        };
        Comission read;
        QVERIFY(read.fromVariantMap(map, currency(1000)));
        QCOMPARE(read.id(), Q_INT64_C(9007199254740993));
        QCOMPARE(read.name(), QStringLiteral("Standard"));
        QCOMPARE(read.items().size(), 2);
        QCOMPARE(read.prePay(), money(2000, 1000));
        QCOMPARE(read.prePay().multiplier(), 1000);
        QCOMPARE(read.maxSumm(), money(600000, 1000));
        // The range spans all conditions: the lowest bottom comes from the second one, 10.00, and
        // the highest top from the first, 500.00, so taking the first bottom or the last top would
        // fail.
        QCOMPARE(read.minRangeSumm(), money(10000, 1000));
        QCOMPARE(read.maxRangeSumm(), money(500000, 1000));
        QCOMPARE(read.objVersion(), qint64(12));
        QCOMPARE(read.coinBillItems().disallowedItems().size(), 1);
        QCOMPARE(read.limitKind(), 1);

        // Absent keys: the reset values; without conditions the ranges are 0 at 100.
        QVERIFY(read.fromVariantMap(QVariantMap{{"id", QVariant()}, {"prePay", QVariant()}}, currency(1000)));
        QCOMPARE(read.id(), qint64(-1));
        QVERIFY(read.name().isEmpty());
        QCOMPARE(read.prePay().multiplier(), 1000);
        QCOMPARE(read.maxSumm().multiplier(), 1000);
        QCOMPARE(read.minRangeSumm().multiplier(), 100);
        QCOMPARE(read.maxRangeSumm().multiplier(), 100);
        QCOMPARE(read.objVersion(), qint64(-1));
        QVERIFY(read.coinBillItems().isEmpty());
        Comission reset;
        reset.reset(currency(1000));
        // Brings the range to 0 at multiplier 100, the state just checked for a map without
        // conditions.
        reset.setMinRangeSumm(money(0));
        reset.setMaxRangeSumm(money(0));
        QCOMPARE(read, reset);
    }

    void profileValidity_data()
    {
        QTest::addColumn<Comission>("profile");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("limitKind");

        QTest::newRow("default") << Comission() << false << 0;
        // With this flag a profile is valid without any condition, since its commission is a fixed
        // prepayment and no range is needed.
        Comission prepaid = profile(5, Comission::TerminalUsingPay, {});
        QTest::newRow("prepaid without conditions") << prepaid << true << 2;
        Comission ranged = profile(5, 0, {condition(1000, 20000, 0, 0), condition(15000, 50000, 0, 0)});
        QTest::newRow("10.00 to 500.00, maxSumm 0") << ranged << true << 2;
        // The limit kind is 2 while maxSumm is 0 and changes to 1 once a maximum is set.
        ranged.setMaxSumm(money(60000));
        QTest::newRow("maxSumm 600.00") << ranged << true << 1;
        // The shared flag gives limit kind 0 although the maximum is still set, so the flag comes
        // before the amounts.
        ranged.setFlags(Comission::Shared);
        QTest::newRow("shared") << ranged << true << 0;
        // The range is fine, but an id of 0 makes the profile invalid. The rows after it have a
        // good id and fail by their range, which must not be empty and must reach above 0.
        QTest::newRow("id 0") << profile(0, 0, {condition(1000, 50000, 0, 0)}) << false << 0;
        QTest::newRow("no conditions") << profile(5, 0, {}) << false << 0;
        QTest::newRow("empty range") << profile(5, 0, {condition(1000, 1000, 0, 0)}) << false << 0;
        QTest::newRow("top at 0") << profile(5, 0, {condition(-1000, 0, 0, 0)}) << false << 0;
    }

    void profileValidity()
    {
        QFETCH(Comission, profile);
        QTEST(profile.isValid(), "valid");
        QTEST(profile.limitKind(), "limitKind");
    }

    void profileCommission_data()
    {
        QTest::addColumn<Comission>("profile");
        QTest::addColumn<qint64>("summ");
        QTest::addColumn<bool>("gross");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("commission");

        const ComissionCondition worked = condition(0, 100000, 250, 50);
        QTest::newRow("gross") << profile(1, 0, {worked}) << qint64(10000) << true << true << qint64(300);
        QTest::newRow("net") << profile(1, 0, {worked}) << qint64(10000) << false << true << qint64(308);
        // Flag 0x001 rounds the finished commission down to whole units, and 0x002 rounds it up. A
        // gross 3.00 is already whole; the net 3.08 becomes 3.00 or 4.00.
        QTest::newRow("down, gross") << profile(1, 0x001, {worked}) << qint64(10000) << true << true
                                     << qint64(300);
        QTest::newRow("down, net") << profile(1, 0x001, {worked}) << qint64(10000) << false << true
                                   << qint64(300);
        QTest::newRow("up, gross: already whole")
            << profile(1, 0x002, {worked}) << qint64(10000) << true << true << qint64(300);
        QTest::newRow("up, net") << profile(1, 0x002, {worked}) << qint64(10000) << false << true
                                 << qint64(400);
        QTest::newRow("up wins over down")
            << profile(1, 0x003, {worked}) << qint64(10000) << false << true << qint64(400);
        QTest::newRow("mode 2, gross")
            << profile(1, 0x300, {worked}) << qint64(10000) << true << true << qint64(293);

        // Overlapping ranges: the earlier condition wins.
        const Comission overlap
            = profile(1, 0, {condition(0, 20000, 0, 100), condition(10000, 30000, 0, 200)});
        // 150.00 lies in both ranges and takes the first condition's 1.00. 250.00 lies in the
        // second alone, and 300.01 in neither, which fails with 0.
        QTest::newRow("overlap") << overlap << qint64(15000) << true << true << qint64(100);
        QTest::newRow("past the overlap") << overlap << qint64(25000) << true << true << qint64(200);
        QTest::newRow("past every range") << overlap << qint64(30001) << true << false << qint64(0);

        // A net sum takes the first condition whose range holds the sum plus its own
        // commission; with mode 2 the net sum itself is matched.
        const QList<ComissionCondition> steps{condition(0, 10000, 0, 500), condition(10001, 100000, 0, 100)};
        // 99.50 plus the first condition's 5.00 is 104.50, outside its range up to 100.00. With
        // the second condition's 1.00 it is 100.50, inside the range that starts at 100.01, so
        // 1.00 is the commission.
        QTest::newRow("net walk") << profile(1, 0, steps) << qint64(9950) << false << true << qint64(100);
        QTest::newRow("net walk, mode 1")
            << profile(1, 0x100, steps) << qint64(9950) << false << true << qint64(100);
        // Here 99.50 itself is compared with the ranges and falls into the first one, so the
        // commission is 5.00, the same as for a gross sum.
        QTest::newRow("net, mode 2") << profile(1, 0x300, steps) << qint64(9950) << false << true
                                     << qint64(500);
        QTest::newRow("gross walk") << profile(1, 0, steps) << qint64(9950) << true << true << qint64(500);
        // 96.00 lies inside the range, but with the commission of 5.00 it comes to 101.00, above
        // the top of 100.00. No other condition follows, so the call fails.
        QTest::newRow("net walk finds nothing")
            << profile(1, 0, {condition(0, 10000, 0, 500)}) << qint64(9600) << false << false << qint64(0);

        // The first condition fits the sum but refuses because its percent is 100.01. The search
        // goes on to the second one, which gives 2.00.
        const Comission refusing
            = profile(1, 0, {condition(0, 20000, 10001, 100), condition(0, 20000, 0, 200)});
        QTest::newRow("a refusing condition is passed over")
            << refusing << qint64(10000) << true << true << qint64(200);
        // The call fails on a negative commission but still hands it out, and unrounded: -1.50
        // stays although the flag for rounding up is set.
        QTest::newRow("negative commission") << profile(1, 0x002, {condition(0, 20000, 0, -150)})
                                             << qint64(10000) << true << false << qint64(-150);
        QTest::newRow("no conditions") << profile(1, 0, {}) << qint64(10000) << true << false << qint64(0);

        Comission prepaid = profile(5, Comission::TerminalUsingPay, {worked});
        // The prepaid commission is the answer for any sum: 2.00 here, although 1234.56 lies
        // outside the range of the one condition.
        prepaid.setPrePay(money(200));
        QTest::newRow("prepaid") << prepaid << qint64(123456) << false << true << qint64(200);
        prepaid.setPrePay(money(-1));
        QTest::newRow("negative prepaid") << prepaid << qint64(10000) << true << false << qint64(-1);
    }

    void profileCommission()
    {
        QFETCH(Comission, profile);
        QFETCH(qint64, summ);
        QFETCH(bool, gross);
        FixNumber commission(7, qint64(7));
        QTEST(profile.calcCommission(money(summ), gross, commission), "ok");
        QTEST(commission.value(), "commission");
        // Unlike a single condition, a profile writes its output on failure too, so the multiplier
        // is checked for all rows.
        QCOMPARE(commission.multiplier(), 100);
    }

    void profileDefaultCommission()
    {
        FixNumber commission(7, qint64(7));
        QVERIFY(!Comission().calcCommission(money(1234, 1000), true, commission));
        QCOMPARE(commission.value(), qint64(0));
        // The zero takes the multiplier of the sum passed in, not the 100 that the default amounts
        // have.
        QCOMPARE(commission.multiplier(), 1000);
        QCOMPARE(Comission().calcType(), 0);
    }

    void profileJsonTexts()
    {
        Comission p;
        // A profile without conditions gives empty text, but a set without items gives an empty
        // JSON array. The readers have to take both forms.
        QCOMPARE(p.itemsToJson(), QString());
        QCOMPARE(p.coinBillItemsToJson(), QStringLiteral("[]"));

        // The second condition is all zeros, so it is written as an empty object. It must still be
        // written, because the number and order of conditions count.
        p.setItems({condition(1000, 50000, 250, 50), condition(0, 0, 0, 0)});
        const QString json = p.itemsToJson();
        QCOMPARE(json,
                 QStringLiteral(
                     R"([{"fixCommiss":0.5,"percent":2.5,"summRangeBottom":10,"summRangeTop":500},{}])"));
        Comission back;
        QVERIFY(back.setItemsFromJson(json, currency()));
        QCOMPARE(back.items(), p.items());
        // The empty condition takes part in the range as well: its bottom of 0 pulls the minimum
        // down from 10.00.
        QCOMPARE(back.minRangeSumm(), money(0));
        QCOMPARE(back.maxRangeSumm(), money(50000));

        // Text that is not an array: no conditions, the range fields keep their values.
        for (const QString& bad : {QStringLiteral("{}"), QStringLiteral("[{"), QStringLiteral("7")}) {
            // A new capture for each text, so that each one has to give exactly one warning of its
            // own.
            MessageCapture capture;
            QVERIFY(!back.setItemsFromJson(bad, currency()));
            QVERIFY(back.items().isEmpty());
            QCOMPARE(back.maxRangeSumm(), money(50000));
            QCOMPARE(capture.warnings().size(), 1);
        }
        // Empty text is accepted as a list without conditions, matching what itemsToJson gives for
        // one.
        QVERIFY(back.setItemsFromJson(QString(), currency()));
        QList<ComissionCondition> out;
        // This overload returns false when there are no conditions, which is a plain answer and
        // not an error.
        QVERIFY(!back.items(out));
        QVERIFY(p.items(out));
        QCOMPARE(out.size(), 2);

        p.setCoinBillItems(itemSet({item(false, 10000, true, 50), item(true, 500, false, 0)}));
        const QString rules = p.coinBillItemsToJson();
        // The coin comes first though it was inserted last, because the set keeps its items in key
        // order.
        QCOMPARE(rules,
                 QStringLiteral(R"([{"allowed":false,"coin":true,"denomination":5,"fixCommiss":0},)"
                                R"({"allowed":true,"coin":false,"denomination":100,"fixCommiss":0.5}])"));
        QVERIFY(back.setCoinBillItemsFromJson(rules, currency()));
        QCOMPARE(back.coinBillItems(), p.coinBillItems());
        QVERIFY(!back.setCoinBillItemsFromJson(QStringLiteral("{\"allowed\":true}"), currency()));
        QVERIFY(back.coinBillItems().isEmpty());
        // Filled again first, so that the next refused text has something to clear.
        QVERIFY(back.setCoinBillItemsFromJson(rules, currency()));
        QVERIFY(!back.setCoinBillItemsFromJson(QStringLiteral("[1,"), currency()));
        QVERIFY(back.coinBillItems().isEmpty());
    }

    void profileRefusedNumbers_data()
    {
        QTest::addColumn<QVariantMap>("map");
        QTest::addColumn<QString>("key");
        const QVariantMap good{
            {"id", 5},
            {"items", QVariantList{QVariantMap{{"summRangeTop", 500.0}, {"percent", 2.5}}}},
            {"prePay", 1.0},
            {"maxSumm", 600.0},
            {"coinBillItems", QVariantList{itemMap(false, 100.0, true, 0.5)}},
        };
        // An empty key marks the one row where reading must succeed. It also proves that the base
        // map is good, so each other row fails by its changed entry.
        QTest::newRow("good") << good << QString();
        for (double bad : {kNaN, kInfinity, 1e300}) {
            const QByteArray tag = QByteArray::number(bad);
            QVariantMap map = good;
            map.insert("prePay", bad);
            QTest::newRow("prePay " + tag) << map << QStringLiteral("prePay");
            map = good;
            map.insert("maxSumm", bad);
            QTest::newRow("maxSumm " + tag) << map << QStringLiteral("maxSumm");
            map = good;
            // The bad number sits in the second condition, so a refusal has to undo the first one,
            // which was fine.
            map.insert("items",
                       QVariantList{map.value("items").toList().first(),
                                    QVariantMap{{"summRangeTop", 5.0}, {"fixCommiss", bad}}});
            QTest::newRow("a condition " + tag) << map << QStringLiteral("fixCommiss");
            map = good;
            map.insert("coinBillItems", QVariantList{itemMap(true, bad, true, 0)});
            QTest::newRow("an item " + tag) << map << QStringLiteral("denomination");
        }
    }

    void profileRefusedNumbers()
    {
        QFETCH(QVariantMap, map);
        QFETCH(QString, key);
        MessageCapture capture;
        Comission read;
        const bool ok = read.fromVariantMap(map, currency());
        QCOMPARE(ok, key.isEmpty());
        if (ok) {
            QVERIFY(read.isValid());
            QVERIFY(capture.warnings().isEmpty());
            return;
        }
        QCOMPARE(capture.warnings().size(), 1);
        QVERIFY2(capture.warnings().first().contains(key), qPrintable(capture.warnings().first()));
        Comission empty;
        empty.reset(currency());
        // One bad number anywhere rejects the whole profile. Even the good id of 5 falls back to
        // -1, so a half-read profile cannot be taken for a valid one.
        QCOMPARE(read, empty);
        QCOMPARE(read.id(), qint64(-1));
        QVERIFY(!read.isValid());
    }

    void profileRefusedConditionList()
    {
        Comission p = profile(5, 0, {condition(0, 100, 0, 0)});
        QVERIFY(!p.setItems(QVariantList{QVariantMap{{"summRangeTop", 5.0}}, QVariantMap{{"percent", kNaN}}},
                            currency()));
        QVERIFY(p.items().isEmpty());
        // A bad number in a list clears the range along with the conditions. Text that is no array
        // at all leaves the range as it was, see profileJsonTexts.
        QCOMPARE(p.maxRangeSumm(), money(0));
        // 1e400 is above the largest double, about 1.8e308, so it cannot be carried as a finite
        // number.
        QVERIFY(!p.setItemsFromJson(QStringLiteral(R"([{"summRangeTop":1e400}])"), currency()));
    }

    void profileEquality_data()
    {
        QTest::addColumn<ProfileChange>("change");
        QTest::newRow("id") << ProfileChange([](Comission& p) { p.setId(2); });
        QTest::newRow("name") << ProfileChange([](Comission& p) { p.setName("n"); });
        QTest::newRow("flags") << ProfileChange([](Comission& p) { p.setFlags(1); });
        // Lists the same condition twice, which leaves the range unchanged, so the difference must
        // be found in the list itself. The condition is copied out first because setItems replaces
        // the list it comes from.
        QTest::newRow("items") << ProfileChange([](Comission& p) {
            const ComissionCondition only = p.items().first();
            p.setItems({only, only});
        });
        QTest::newRow("prePay") << ProfileChange([](Comission& p) { p.setPrePay(money(1)); });
        QTest::newRow("maxSumm") << ProfileChange([](Comission& p) { p.setMaxSumm(money(1)); });
        QTest::newRow("minRangeSumm") << ProfileChange([](Comission& p) { p.setMinRangeSumm(money(1)); });
        QTest::newRow("maxRangeSumm") << ProfileChange([](Comission& p) { p.setMaxRangeSumm(money(1)); });
        QTest::newRow("objVersion") << ProfileChange([](Comission& p) { p.setObjVersion(3); });
        QTest::newRow("coinBillItems")
            << ProfileChange([](Comission& p) { p.setCoinBillItems(itemSet({item(false, 1, true, 0)})); });
    }

    void profileEquality()
    {
        QFETCH(ProfileChange, change);
        const Comission base = profile(1, 0, {condition(0, 100, 0, 0)});
        Comission changed = base;
        QVERIFY(changed == base);
        change(changed);
        QVERIFY(changed != base);
        QVERIFY(!(changed == base));
    }

    // ---- account rules and sum pairs ----
    void accountFind_data()
    {
        QTest::addColumn<qint64>("providerId");
        QTest::addColumn<QString>("account");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("comment");
        // Providers 0 and -1 both mean any provider. A rule for the exact provider comes first,
        // and of two such rules the later one, W, wins over Y.
        QTest::newRow("exact provider: the last listed") << qint64(7) << "A" << true << "W";
        // Provider 9 has no rule of its own, so the general ones count, and here the earlier one,
        // X, wins over Z. That is the opposite of the order among exact rules.
        QTest::newRow("any provider: the first listed") << qint64(9) << "A" << true << "X";
        // Asking for -1 is an exact match with Z, which therefore goes before the earlier rule X
        // for provider 0.
        QTest::newRow("-1 asked for") << qint64(-1) << "A" << true << "Z";
        QTest::newRow("provider 0 asked for") << qint64(0) << "A" << true << "X";
        QTest::newRow("no rule for the account") << qint64(9) << "B" << false << "";
        QTest::newRow("exact only") << qint64(7) << "C" << true << "V";
        QTest::newRow("no fitting rule") << qint64(8) << "C" << false << "";
        // The set does hold a rule with an empty account, but an empty account is not looked up.
        QTest::newRow("empty account") << qint64(7) << "" << false << "";
    }

    void accountFind()
    {
        QFETCH(qint64, providerId);
        QFETCH(QString, account);
        AccountComissionSet set;
        set.setComissions(QList<AccountComission>{rule(0, "A", "X"), rule(7, "A", "Y"), rule(-1, "A", "Z"),
                                                  rule(7, "A", "W"), rule(7, "C", "V"), rule(7, "", "E")});
        // Filled with other values so that a search without a hit must reset the output to a
        // default rule, as checked below.
        AccountComission match = rule(1, "q", "q");
        QTEST(set.find(providerId, account, match), "found");
        QTEST(match.comment(), "comment");
        QFETCH(bool, found);
        if (!found)
            QCOMPARE(match, AccountComission());
        else
            QCOMPARE(match.account(), account);
    }

    void accountMapOrder()
    {
        const QList<AccountComission> rules{rule(0, "B", "X"), rule(7, "A", "Y"), rule(-1, "B", "Z"),
                                            rule(7, "B", "W")};
        AccountComissionSet set;
        set.setComissions(rules);
        QStringList order;
        const QMultiMap<QString, AccountComission> map = set.comissions();
        for (auto it = map.constBegin(); it != map.constEnd(); ++it)
            order << it.key() + it.value().comment();
        // QMultiMap lists values of one key with the latest inserted first, so account B gives W,
        // Z, X for the input order X, Z, W.
        QCOMPARE(order, (QStringList{"AY", "BW", "BZ", "BX"}));

        AccountComissionSet same;
        same.setComissions(rules);
        QCOMPARE(same, set);
        AccountComissionSet other;
        // The same four rules with X and Z exchanged. The sets differ, because the order decides
        // which general rule a search returns.
        other.setComissions(QList<AccountComission>{rules.at(2), rules.at(1), rules.at(0), rules.at(3)});
        QVERIFY(other != set);
        // Setting the rules from a map has to keep the order within an account. Inserting them one
        // after another in map order would turn it round.
        other.setComissions(set.comissions());
        QCOMPARE(other, set);

        set.setComissions(QList<AccountComission>());
        QVERIFY(set.comissions().isEmpty());
        QVERIFY(set != same);
        const QList<std::function<void(AccountComissionSet&)>> changes{
            [](AccountComissionSet& s) { s.setId(1); },
            [](AccountComissionSet& s) { s.setDealerId(1); },
            [](AccountComissionSet& s) { s.setName("n"); },
            [](AccountComissionSet& s) { s.setObjVersion(1); },
        };
        for (const auto& change : changes) {
            AccountComissionSet changed = same;
            change(changed);
            QVERIFY(changed != same);
        }
    }

    void accountRuleEquality_data()
    {
        QTest::addColumn<RuleChange>("change");
        QTest::newRow("id") << RuleChange([](AccountComission& r) { r.setId(1); });
        QTest::newRow("providerId") << RuleChange([](AccountComission& r) { r.setProviderId(1); });
        QTest::newRow("parentId") << RuleChange([](AccountComission& r) { r.setParentId(1); });
        // Changes just the name inside the nested profile, so the comparison has to go into the
        // profile.
        QTest::newRow("comission") << RuleChange([](AccountComission& r) {
            Comission p;
            p.setName("n");
            r.setComission(p);
        });
        QTest::newRow("comment") << RuleChange([](AccountComission& r) { r.setComment("c"); });
        QTest::newRow("description") << RuleChange([](AccountComission& r) { r.setDescription("d"); });
        QTest::newRow("account") << RuleChange([](AccountComission& r) { r.setAccount("a"); });
        // Unblocking is the change here, since a default rule is blocked.
        QTest::newRow("blocked") << RuleChange([](AccountComission& r) { r.setBlocked(false); });
    }

    void accountRuleEquality()
    {
        QFETCH(RuleChange, change);
        const AccountComission base;
        QVERIFY(base.isBlocked());
        QCOMPARE(base.id(), qint64(-1));
        QCOMPARE(base.providerId(), qint64(-1));
        QCOMPARE(base.comission(), Comission());
        AccountComission changed = base;
        QCOMPARE(changed, base);
        change(changed);
        QVERIFY(changed != base);
    }

    void summPairs_data()
    {
        QTest::addColumn<FixNumber>("summ");
        QTest::addColumn<FixNumber>("comission");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<FixNumber>("total");
        QTest::newRow("103.08") << money(10000) << money(308) << true << money(10308);
        QTest::newRow("default") << FixNumber() << FixNumber() << true << money(0);
        // 1.5 at multiplier 10 plus 0.25 at 100 gives 1.75. The total is at the larger multiplier,
        // where both parts are exact.
        QTest::newRow("other multipliers") << money(15, 10) << money(25) << true << money(175);
        // A commission with multiplier 0 has no amount, so its raw 99 adds nothing.
        QTest::newRow("commission without a scale") << money(100) << money(99, 0) << true << money(100);
        // On overflow the total is the sum without the commission and the flag is false. The
        // number alone looks valid, so callers need the flag.
        QTest::newRow("beyond 64 bits") << money(kMax64) << money(1) << false << money(kMax64);
    }

    void summPairs()
    {
        QFETCH(FixNumber, summ);
        QFETCH(FixNumber, comission);
        QFETCH(FixNumber, total);
        QFETCH(bool, ok);
        const SummComission pair(summ, comission);
        // Starts as the opposite of the expected answer, so a call that does not set the flag
        // fails in every row.
        bool added = !ok;
        const FixNumber sum = pair.total(&added);
        QCOMPARE(added, ok);
        QCOMPARE(sum.multiplier(), total.multiplier());
        QCOMPARE(sum.value(), total.value());

        SummComission copy;
        QCOMPARE(copy.total().multiplier(), 100);
        // The row of two default numbers is equal to a default pair by right, so it is excepted.
        QVERIFY(copy != pair || (summ == FixNumber() && comission == FixNumber()));
        copy = pair;
        QCOMPARE(copy, pair);
        // Changes the commission by one raw unit. A multiplier of 0 is replaced by 100, so that
        // the new value has an amount: raw 99 at 0 becomes raw 100 at 100, which is 1.00.
        copy.setComission(
            money(comission.value() + 1, comission.multiplier() == 0 ? 100 : comission.multiplier()));
        QVERIFY(copy != pair);
    }
};

// Creates a QCoreApplication, which the translator test needs, but no user interface. The
// generated moc code is included after it because the class with Q_OBJECT is defined in this
// source file and not in a header.
QTEST_GUILESS_MAIN(TestCommissionModel)

#include "tst_commissionmodel.moc"
