/*
 * Checks how currencies and payments behave by filling them through setters and comparing what the
 * getters, operators, text forms and byte form give back. Table-driven tests come in pairs: the
 * slot ending in _data builds rows, and the slot with the same base name runs once per row, so
 * column names and types must agree between the two. Many tests start from a filled rouble or a
 * filled payment and change one thing, so a failure points at that one field. The tests share no
 * objects; the default locale is the one piece of global state touched, and the test that changes
 * it puts it back.
 */
#include "currency.h"
#include "fixnumber.h"
#include "payment.h"

#include <QDataStream>
#include <QRegularExpression>
#include <QtTest>

#include <limits>

namespace QTest {
// QCOMPARE calls this when a FixNumber comparison fails. The text shows value before multiplier,
// the reverse of the constructor's order: FixNumber(100, 250) prints as 250/100. Qt Test frees the
// result with delete[], hence the qstrdup copy.
template <>
char* toString(const FixNumber& n)
{
    return qstrdup(QStringLiteral("%1/%2").arg(n.value()).arg(n.multiplier()).toUtf8().constData());
}
}  // namespace QTest

namespace {

// With multiplier 100, an amount of 250 minor units reads as 2.50. The alpha code stays set even
// in tests that blank the symbol or locale, because it is the last fallback they expect to see.
Currency rouble()
{
    Currency c;
    c.setNumber(643);
    c.setAlphaCode(QStringLiteral("RUB"));
    c.setMultiplier(100);
    c.setLocaleName(QStringLiteral("ru_RU"));
    c.setSymbol(QString::fromUtf8("руб."));
    c.setSymbolExt(QString::fromUtf8("коп."));
    return c;
}

// An invalid QVariant means "not given", and its key is then left out of the map altogether.
// Passing 0 or false still stores the key, since those are valid variants. The distinction matters
// to detailsJson, which compares the exact JSON text, and to the rows about missing positions.
QVariantMap item(const QString& label, const QString& value, const QVariant& pos = QVariant(),
                 const QVariant& printable = QVariant(), const QVariantList& items = {})
{
    QVariantMap m{{QStringLiteral("checkLabel"), label}, {QStringLiteral("value"), value}};
    if (pos.isValid())
        m.insert(QStringLiteral("pos"), pos);
    if (printable.isValid())
        m.insert(QStringLiteral("printable"), printable);
    if (!items.isEmpty())
        m.insert(QStringLiteral("items"), items);
    return m;
}

// A payment with every field set to something other than its default.
Payment fullPayment()
{
    Payment p;
    // This id and the provider id below exceed the 32-bit range (about 4.29e9), so a cut to 32
    // bits anywhere on the way would show up as a different number.
    p.setId(9000000000001);
    p.setCn(2);
    p.setUid(3);
    p.setPackId(4);
    p.setProviderId(8000000000005);
    p.setProviderName(QString::fromUtf8("Мобильная связь"));
    p.setProviderCt(QStringLiteral("ct"));
    p.setCurrencyId(643);
    p.setParentId(7);
    p.setTransactionId(8);
    p.setCycleId(9);
    p.setAccount(QStringLiteral("9161234567"));
    // The multiplier comes first: 10000 at 100 is 100.00, and the commission below is 2.50.
    p.setSumm(FixNumber(100, qint64(10000)));
    p.setComission(FixNumber(100, qint64(250)));
    // UTC keeps the streamed text the same on machines in any time zone; streamForm expects it to
    // end in Z.
    p.setCreated(QDateTime(QDate(2024, 3, 5), QTime(14, 30, 15), Qt::UTC));
    p.setState(10);
    p.setSubstate(11);
    p.setStateDescription(QStringLiteral("state"));
    p.setResult(12);
    p.setResultDescription(QStringLiteral("result"));
    // The stored order is A, B while the positions ask for B, A. Equality and the byte form follow
    // the stored order, the receipt text follows the positions.
    p.setDetails(QVariantList{item("A", "1", 2), item("B", "2", 1)});
    p.setComment(QStringLiteral("comment"));
    p.setChkCps(13);
    p.setAddData(QStringLiteral("extra"));
    return p;
}

}  // namespace

// Qt Test runs the private slots in the order declared here and treats those ending in _data as
// row providers, not as tests. A new table-driven test needs both slots.
class TestPayment : public QObject
{
    Q_OBJECT

private slots:
    void currencyValidity_data();
    void currencyValidity();
    void currencySymbol_data();
    void currencySymbol();
    void currencyDisplayName();
    void currencyDecimals_data();
    void currencyDecimals();
    void currencySums();
    void currencyEquality_data();
    void currencyEquality();
    void currencyOrder();

    void paymentDefaults();
    void paymentAccessorsAndCopy();
    void totalSumm_data();
    void totalSumm();
    void equality_data();
    void equality();
    void detailsFromJson_data();
    void detailsFromJson();
    void detailsJson();
    void detailsText_data();
    void detailsText();
    void variantMap();
    void streamForm();
    void streamFormOfEmptyPayment();
};

void TestPayment::currencyValidity_data()
{
    // Columns have to be declared before the first row, and each row streams its values in this
    // same order.
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("alpha");
    QTest::addColumn<int>("multiplier");
    QTest::addColumn<bool>("valid");

    // QString() is null, unlike the "" used further down; together with the two zeros it tells the
    // test to leave the currency untouched.
    QTest::newRow("default") << 0 << QString() << 0 << false;
    QTest::newRow("rouble") << 643 << "RUB" << 100 << true;
    QTest::newRow("no multiplier") << 643 << "RUB" << 0 << false;
    QTest::newRow("no alpha code") << 643 << "" << 100 << false;
    QTest::newRow("negative number") << -643 << "RUB" << 100 << false;
    QTest::newRow("whole units") << 392 << "JPY" << 1 << true;
}

void TestPayment::currencyValidity()
{
    QFETCH(int, number);
    QFETCH(QString, alpha);
    QFETCH(int, multiplier);
    QFETCH(bool, valid);

    Currency c;
    // For the default row no setter is called, so validity is asked of a freshly constructed
    // currency and not of one that was assigned zeros.
    if (number != 0 || !alpha.isNull() || multiplier != 0) {
        c.setNumber(number);
        c.setAlphaCode(alpha);
        c.setMultiplier(multiplier);
    }
    QCOMPARE(c.isValid(), valid);
}

void TestPayment::currencySymbol_data()
{
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected");

    // The rows walk the order of choice: a stored symbol wins whatever the locale, then comes the
    // locale's own symbol, and the alpha code is used when the locale name is empty or "unknown".
    const QString rub = QString::fromUtf8("руб.");
    QTest::newRow("stored, russian locale") << rub << "ru_RU" << rub;
    QTest::newRow("stored, other locale") << rub << "en_US" << rub;
    QTest::newRow("stored, unknown") << rub << "unknown" << rub;
    QTest::newRow("locale fallback") << ""
                                     << "en_US"
                                     << "$";
    // The expected symbol is taken from QLocale because it comes from Qt's locale data, which can
    // differ between Qt versions.
    QTest::newRow("russian locale fallback")
        << ""
        << "ru_RU" << QLocale(QStringLiteral("ru_RU")).currencySymbol(QLocale::CurrencySymbol);
    QTest::newRow("unknown locale") << ""
                                    << "unknown"
                                    << "RUB";
    QTest::newRow("no locale") << ""
                               << ""
                               << "RUB";
    // Only the lower-case word is the marker for "no locale". With a capital U the name goes to
    // QLocale like any other, so the expectation is whatever QLocale answers for it.
    QTest::newRow("unknown is case-sensitive")
        << ""
        << "Unknown" << QLocale(QStringLiteral("Unknown")).currencySymbol(QLocale::CurrencySymbol);
}

void TestPayment::currencySymbol()
{
    QFETCH(QString, symbol);
    QFETCH(QString, locale);
    QFETCH(QString, expected);

    Currency c = rouble();
    c.setSymbol(symbol);
    c.setLocaleName(locale);
    QCOMPARE(c.symbol(), expected);
}

void TestPayment::currencyDisplayName()
{
    // The name comes from the locale, not from the currency's number or code: a rouble with locale
    // en_US is called US Dollar. Without a usable locale the alpha code stands in.
    Currency c = rouble();
    c.setLocaleName(QStringLiteral("en_US"));
    QCOMPARE(c.displayName(), QStringLiteral("US Dollar"));
    c.setLocaleName(QStringLiteral("unknown"));
    QCOMPARE(c.displayName(), QStringLiteral("RUB"));
    c.setLocaleName(QString());
    QCOMPARE(c.displayName(), QStringLiteral("RUB"));
}

void TestPayment::currencyDecimals_data()
{
    QTest::addColumn<int>("multiplier");
    QTest::addColumn<int>("decimals");

    // The result is the number of digits needed to write the largest remainder below the
    // multiplier, not a plain power of ten: 50 leaves remainders up to 49, so 2 digits, and 5
    // leaves up to 4, so 1. Multipliers 1 and 0 have no fraction.
    QTest::newRow("100") << 100 << 2;
    QTest::newRow("1000") << 1000 << 3;
    QTest::newRow("10") << 10 << 1;
    QTest::newRow("1") << 1 << 0;
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("50") << 50 << 2;
    QTest::newRow("5") << 5 << 1;
}

void TestPayment::currencyDecimals()
{
    QFETCH(int, multiplier);
    QFETCH(int, decimals);
    Currency c;
    c.setMultiplier(multiplier);
    QCOMPARE(c.decimals(), decimals);
}

void TestPayment::currencySums()
{
    Currency c = rouble();
    QCOMPARE(c.sumToString(250), QStringLiteral("2.50"));
    QCOMPARE(c.sumToText(250, true), QStringLiteral("2.50 RUB"));
    QCOMPARE(c.sumToText(250, false), QString::fromUtf8("2.50 руб."));
    QCOMPARE(c.sumToText(-123456, false), QString::fromUtf8("-1234.56 руб."));
    QCOMPARE(c.toDouble(1999), 19.99);
    // 19.99 has no exact binary form, so its product with 100 can fall just under 1999. The
    // expected 1999 guards against simply cutting off the fraction.
    QCOMPARE(c.fromDouble(19.99), qint64(1999));
    QCOMPARE(c.fromDouble(12.35), qint64(1235));
    // Scaled by 100 this becomes 1e19, above the qint64 maximum of about 9.22e18. The answer is 0
    // and not the nearest representable amount.
    QCOMPARE(c.fromDouble(1.0e17), qint64(0));  // does not fit 64 bits

    c.setMultiplier(1000);
    QCOMPARE(c.sumToString(1234), QStringLiteral("1.234"));
    // The scaled value is 1234.5; the spare half unit does not raise the result to 1235.
    QCOMPARE(c.fromDouble(1.2345), qint64(1234));

    // The number's text is FixNumber::toString: the default locale's decimal point and
    // no grouping.
    c.setMultiplier(100);
    // A default-constructed QLocale takes the default in force at that moment, so it has to be
    // created before setDefault.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString german = c.sumToText(123456789, true);
    // The old locale goes back before the comparison, since a failing QCOMPARE returns at once and
    // would leave German formatting to the tests that follow.
    QLocale::setDefault(saved);
    QCOMPARE(german, QStringLiteral("1234567,89 RUB"));

    Currency none;
    QCOMPARE(none.toDouble(42), 42.0);
    QCOMPARE(none.fromDouble(42.5), qint64(0));
    QCOMPARE(none.sumToString(42), QStringLiteral("42"));
}

void TestPayment::currencyEquality_data()
{
    QTest::addColumn<int>("field");  // which field of the second currency differs
    QTest::addColumn<bool>("equal");

    // Field -1 matches no case in the switch, so both currencies stay identical.
    QTest::newRow("same") << -1 << true;
    // The locale name affects only how a currency is displayed, and two currencies that differ in
    // it alone are equal.
    QTest::newRow("locale name") << 0 << true;
    QTest::newRow("number") << 1 << false;
    QTest::newRow("alpha code") << 2 << false;
    QTest::newRow("multiplier") << 3 << false;
    QTest::newRow("symbol") << 4 << false;
    QTest::newRow("minor-unit symbol") << 5 << false;
}

void TestPayment::currencyEquality()
{
    QFETCH(int, field);
    QFETCH(bool, equal);

    const Currency a = rouble();
    Currency b = a;
    switch (field) {
    case 0:
        b.setLocaleName(QStringLiteral("en_US"));
        break;
    case 1:
        b.setNumber(840);
        break;
    case 2:
        b.setAlphaCode(QStringLiteral("RUR"));
        break;
    case 3:
        b.setMultiplier(1000);
        break;
    case 4:
        b.setSymbol(QStringLiteral("р."));
        break;
    case 5:
        b.setSymbolExt(QStringLiteral("к."));
        break;
    default:
        break;
    }
    // Both operators are checked, so a change to one that is not carried to the other gets
    // noticed.
    QCOMPARE(a == b, equal);
    QCOMPARE(a != b, !equal);
}

void TestPayment::currencyOrder()
{
    // Only the number is set here. The dollar still ranks above a fully described rouble, because
    // 840 against 643 decides the order alone.
    Currency dollar;
    dollar.setNumber(840);
    const Currency rub = rouble();  // other fields richer, number lower
    QVERIFY(dollar > rub);
    QVERIFY(dollar >= rub);
    QVERIFY(rub < dollar);
    QVERIFY(rub <= dollar);
    QVERIFY(!(dollar < rub));
    // Ordering and equality disagree here on purpose: with number 643 alone neither currency is
    // less than the other, although == also looks at the code, multiplier and symbols.
    Currency sameNumber;
    sameNumber.setNumber(643);
    QVERIFY(sameNumber <= rub && sameNumber >= rub && !(sameNumber < rub));
    // Numbers compare as signed values, so -1 sorts below an untouched currency.
    Currency negative;
    negative.setNumber(-1);
    QVERIFY(negative < Currency());
}

void TestPayment::paymentDefaults()
{
    const Payment p;
    QCOMPARE(p.id(), qint64(0));
    // An unset pack id is -1, whereas an unset id is 0.
    QCOMPARE(p.packId(), qint64(-1));
    // A fresh amount has multiplier 0, meaning no scale yet. The total of two such amounts keeps
    // multiplier 0 too, and so differs from a zero at scale 100.
    QCOMPARE(p.summ().multiplier(), 0);
    QCOMPARE(p.summ().value(), qint64(0));
    QCOMPARE(p.comission().multiplier(), 0);
    QCOMPARE(p.comission().value(), qint64(0));
    QCOMPARE(p.totalSumm().multiplier(), 0);
    QCOMPARE(p.totalSumm().value(), qint64(0));
    QVERIFY(p.providerName().isNull());
    QVERIFY(p.account().isNull());
    QVERIFY(p.created().isNull());
    QVERIFY(p.details().isEmpty());
    QVERIFY(!p.hasParent());
    QCOMPARE(p.detailsText(), QString());
    QCOMPARE(p.detailsJson(), QStringLiteral("[]"));
}

void TestPayment::paymentAccessorsAndCopy()
{
    const Payment p = fullPayment();
    QCOMPARE(p.id(), qint64(9000000000001));
    QCOMPARE(p.providerId(), qint64(8000000000005));
    QCOMPARE(p.providerCt(), QStringLiteral("ct"));
    QCOMPARE(p.transactionId(), qint64(8));
    QCOMPARE(p.cycleId(), qint64(9));
    QCOMPARE(p.substate(), 11);
    QCOMPARE(p.stateDescription(), QStringLiteral("state"));
    QCOMPARE(p.resultDescription(), QStringLiteral("result"));
    QCOMPARE(p.chkCps(), 13);
    QCOMPARE(p.addData(), QStringLiteral("extra"));
    QVERIFY(p.hasParent());

    // Copies carry every field, including the ones equality ignores.
    Payment copy(p);
    // Name and comment are compared one by one because operator== passes over them and would not
    // notice their loss.
    QCOMPARE(copy.providerName(), p.providerName());
    QCOMPARE(copy.comment(), p.comment());
    QCOMPARE(copy.toByteArray(), p.toByteArray());
    Payment assigned;
    assigned = p;
    QVERIFY(assigned == p);
    QCOMPARE(assigned.resultDescription(), p.resultDescription());

    // A parent id has to be positive to count; negative ids are treated like the default 0.
    Payment child;
    child.setParentId(-3);
    QVERIFY(!child.hasParent());
}

void TestPayment::totalSumm_data()
{
    QTest::addColumn<int>("sm");
    QTest::addColumn<qint64>("sv");
    QTest::addColumn<int>("cm");
    QTest::addColumn<qint64>("cv");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("tm");
    QTest::addColumn<qint64>("tv");

    const qint64 max = std::numeric_limits<qint64>::max();
    // Columns are multiplier and value of the sum, the same for the commission, the expected flag,
    // then multiplier and value of the total.
    QTest::newRow("100.00 + 2.50") << 100 << qint64(10000) << 100 << qint64(250) << true << 100
                                   << qint64(10250);
    QTest::newRow("both without scale") << 0 << qint64(0) << 0 << qint64(0) << true << 0 << qint64(0);
    // The total takes the finer of the two scales: 10000 at 100 becomes 100000 at 1000, and adding
    // 2505 gives 102505.
    QTest::newRow("commission of finer scale")
        << 100 << qint64(10000) << 1000 << qint64(2505) << true << 1000 << qint64(102505);
    // Here the commission is converted: 25 at 10 is 2.5, or 2500 at 1000, which added to 100000
    // gives 102500.
    QTest::newRow("commission of coarser scale")
        << 1000 << qint64(100000) << 10 << qint64(25) << true << 1000 << qint64(102500);
    // An amount with multiplier 0 adds nothing and does not impose its scale; the total is the
    // other amount as it stands.
    QTest::newRow("no commission yet")
        << 100 << qint64(10000) << 0 << qint64(0) << true << 100 << qint64(10000);
    QTest::newRow("no sum yet") << 0 << qint64(0) << 100 << qint64(250) << true << 100 << qint64(250);
    // When the addition does not fit 64 bits, the flag turns false and the sum is returned without
    // the commission.
    QTest::newRow("overflow") << 100 << max << 100 << qint64(1) << false << 100 << max;
}

void TestPayment::totalSumm()
{
    QFETCH(int, sm);
    QFETCH(qint64, sv);
    QFETCH(int, cm);
    QFETCH(qint64, cv);
    QFETCH(bool, ok);
    QFETCH(int, tm);
    QFETCH(qint64, tv);

    Payment p;
    p.setSumm(FixNumber(sm, sv));
    p.setComission(FixNumber(cm, cv));
    // The expectation has to be registered before totalSumm runs. It also works the other way: Qt
    // Test fails the row if no warning with this text appears.
    if (!ok)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("overflows")));
    // Starting from the opposite of the expected answer reveals a totalSumm that leaves the flag
    // unwritten.
    bool done = !ok;
    const FixNumber total = p.totalSumm(&done);
    QCOMPARE(done, ok);
    QCOMPARE(total.multiplier(), tm);
    QCOMPARE(total.value(), tv);
}

void TestPayment::equality_data()
{
    QTest::addColumn<int>("change");
    QTest::addColumn<bool>("equal");

    // The number selects a case in equality(), and 0 matches none, leaving a plain copy. A new row
    // needs both a fresh number here and its case there.
    QTest::newRow("copy") << 0 << true;
    QTest::newRow("provider name") << 1 << true;
    QTest::newRow("comment") << 2 << true;
    QTest::newRow("descriptions and provider ct") << 3 << true;
    QTest::newRow("same sum at another scale") << 4 << true;
    // The position keys alone decide the printed order, yet swapping the stored items makes the
    // payments unequal.
    QTest::newRow("order of items") << 5 << false;
    QTest::newRow("account") << 6 << false;
    QTest::newRow("sum") << 7 << false;
    QTest::newRow("created") << 8 << false;
    QTest::newRow("add data") << 9 << false;
    QTest::newRow("chk cps") << 10 << false;
    QTest::newRow("uid") << 11 << false;
    QTest::newRow("one item fewer") << 12 << false;
    QTest::newRow("cycle id") << 13 << false;
    QTest::newRow("id") << 14 << false;
    QTest::newRow("cn") << 15 << false;
    QTest::newRow("pack id") << 16 << false;
    QTest::newRow("provider id") << 17 << false;
    QTest::newRow("currency id") << 18 << false;
    QTest::newRow("parent id") << 19 << false;
    QTest::newRow("transaction id") << 20 << false;
    QTest::newRow("state") << 21 << false;
    QTest::newRow("substate") << 22 << false;
    QTest::newRow("result") << 23 << false;
    QTest::newRow("commission") << 24 << false;
    QTest::newRow("value of an item") << 25 << false;
    QTest::newRow("same commission at another scale") << 26 << true;
}

void TestPayment::equality()
{
    QFETCH(int, change);
    QFETCH(bool, equal);

    const Payment a = fullPayment();
    Payment b = a;
    switch (change) {
    case 1:
        b.setProviderName(QStringLiteral("other"));
        break;
    case 2:
        b.setComment(QStringLiteral("other"));
        break;
    case 3:
        b.setStateDescription(QStringLiteral("x"));
        b.setResultDescription(QStringLiteral("y"));
        b.setProviderCt(QStringLiteral("z"));
        break;
    case 4:
        // 100000 at 1000 and 10000 at 100 are both 100.00, so the payments stay equal despite
        // different stored numbers.
        b.setSumm(FixNumber(1000, qint64(100000)));
        break;
    case 5: {
        // The list is a separate copy, so the swap reaches the payment only through setDetails.
        QVariantList items = b.details();
        std::swap(items[0], items[1]);
        b.setDetails(items);
        break;
    }
    case 6:
        b.setAccount(QStringLiteral("000"));
        break;
    case 7:
        b.setSumm(FixNumber(100, qint64(10001)));
        break;
    case 8:
        b.setCreated(a.created().addSecs(1));
        break;
    case 9:
        b.setAddData(QStringLiteral("other"));
        break;
    case 10:
        b.setChkCps(0);
        break;
    case 11:
        b.setUid(0);
        break;
    case 12: {
        QVariantList items = b.details();
        items.removeLast();
        b.setDetails(items);
        break;
    }
    case 13:
        b.setCycleId(0);
        break;
    case 14:
        b.setId(0);
        break;
    case 15:
        b.setCn(0);
        break;
    case 16:
        // The fixture uses 4, and -1 is the value of an unset pack id.
        b.setPackId(-1);
        break;
    case 17:
        b.setProviderId(0);
        break;
    case 18:
        b.setCurrencyId(0);
        break;
    case 19:
        b.setParentId(0);
        break;
    case 20:
        b.setTransactionId(0);
        break;
    case 21:
        b.setState(0);
        break;
    case 22:
        b.setSubstate(0);
        break;
    case 23:
        b.setResult(0);
        break;
    case 24:
        b.setComission(FixNumber(100, qint64(251)));
        break;
    case 25: {
        QVariantList items = b.details();
        // toMap() also returns a copy. The edited map has to go back into the list, and the list
        // back into the payment, or nothing would change.
        QVariantMap first = items[0].toMap();
        first.insert(QStringLiteral("value"), QStringLiteral("other"));
        items[0] = first;
        b.setDetails(items);
        break;
    }
    case 26:
        // 25 at 10 equals the fixture's 250 at 100, both 2.50.
        b.setComission(FixNumber(10, qint64(25)));
        break;
    default:
        break;
    }
    QCOMPARE(a == b, equal);
    QCOMPARE(a != b, !equal);
    // Swapping the operands checks that the comparison is symmetric.
    QCOMPARE(b == a, equal);
}

void TestPayment::detailsFromJson_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<int>("count");

    // Items are accepted only from a top-level array. A lone object, broken JSON and empty text
    // all leave zero items.
    QTest::newRow("array") << R"([{"checkLabel":"A","value":"1"},{"checkLabel":"B"}])" << 2;
    QTest::newRow("empty array") << "[]" << 0;
    QTest::newRow("object") << R"({"checkLabel":"A","value":"1"})" << 0;
    QTest::newRow("invalid") << R"([{"checkLabel":)" << 0;
    QTest::newRow("empty text") << "" << 0;
    QTest::newRow("non-latin text") << QString::fromUtf8(R"([{"checkLabel":"Счёт","value":"№1"}])") << 1;
}

void TestPayment::detailsFromJson()
{
    QFETCH(QString, json);
    QFETCH(int, count);

    Payment p;
    // The old item makes a leftover visible: if a failed parse kept it, the count would be 1
    // instead of 0.
    p.setDetails(QVariantList{item("old", "0")});
    p.setDetails(json);  // clears the old items first
    QCOMPARE(p.details().size(), count);
    // The expected label comes from Qt's own parser, which also covers the UTF-8 conversion in the
    // non-Latin row.
    if (count > 0)
        QCOMPARE(
            p.details().first().toMap().value("checkLabel").toString(),
            QJsonDocument::fromJson(json.toUtf8()).array().first().toObject().value("checkLabel").toString());
}

void TestPayment::detailsJson()
{
    Payment p;
    p.setDetails(QVariantList{item(QString::fromUtf8("Счёт"), "42", 1)});
    // The text is compact, its keys are in alphabetical order as QVariantMap keeps them, and
    // Cyrillic letters are written as they are, not as escapes.
    QCOMPARE(p.detailsJson(), QString::fromUtf8(R"([{"checkLabel":"Счёт","pos":1,"value":"42"}])"));
    // The text reads back to the same items.
    Payment back;
    back.setDetails(p.detailsJson());
    QCOMPARE(back.detailsJson(), p.detailsJson());
    QCOMPARE(back.detailsText(), p.detailsText());
}

void TestPayment::detailsText_data()
{
    QTest::addColumn<QVariantList>("items");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty") << QVariantList() << QString();
    // Each printed item is label=value, joined by tabs. Position 1 puts B before A, and C vanishes
    // because its printable value is false.
    QTest::newRow("by position, unprintable left out")
        << QVariantList{item("A", "1", 2), item("B", "2", 1), item("C", "3", QVariant(), false)}
        << "B=2\tA=1";
    // Equal positions reverse the list order: A and B both have 1, and B, added later, is printed
    // first. A stable ascending sort would break this.
    QTest::newRow("later item first at the same position")
        << QVariantList{item("A", "1", 1), item("B", "2", 1), item("C", "3", 0)} << "C=3\tB=2\tA=1";
    // A printable child brings its unprintable parent back, since the child would otherwise hang
    // under nothing. Nested items get one leading space per level.
    QTest::newRow("unprintable made printable by nested")
        << QVariantList{item("D", "4", QVariant(), false, {item("E", "5")})} << "D=4\t E=5";
    // The parent is printed on its own account; the tab that introduces its children remains even
    // though none of them is printed.
    QTest::newRow("nested all unprintable keeps the tab")
        << QVariantList{item("D", "4", QVariant(), true, {item("E", "5", QVariant(), false)})} << "D=4\t";
    // With no printable child D is dropped whole, and no stray tab is left before F.
    QTest::newRow("unprintable with unprintable nested")
        << QVariantList{item("D", "4", QVariant(), false, {item("E", "5", QVariant(), false)}),
                        item("F", "6")}
        << "F=6";
    // R at position 1 precedes Q at 5, and R's own child S follows directly with two spaces before
    // Q gets its turn. Sorting is done within each level.
    QTest::newRow("two levels, nested sorted") << QVariantList{item(
        "P", "1", 0, QVariant(), {item("Q", "2", 5), item("R", "3", 1, QVariant(), {item("S", "4")})})}
                                               << "P=1\t R=3\t  S=4\t Q=2";
    // A missing label or value reads as empty text. Both items default to position 0, so the later
    // one, L, comes first.
    QTest::newRow("missing label and value")
        << QVariantList{QVariantMap{{"value", "7"}}, QVariantMap{{"checkLabel", "L"}}} << "L=\t=7";
    QTest::newRow("non-numeric position reads as 0")
        << QVariantList{item("A", "1", 1), item("B", "2", "x")} << "B=2\tA=1";
    QTest::newRow("position as text and negative")
        << QVariantList{item("A", "1", "3"), item("B", "2", -1)} << "B=2\tA=1";
    // The text "false" converts to the boolean false, so A is hidden just as with a real false.
    QTest::newRow("printable as text") << QVariantList{item("A", "1", 0, "false"), item("B", "2")} << "B=2";
}

void TestPayment::detailsText()
{
    QFETCH(QVariantList, items);
    QFETCH(QString, expected);

    Payment p;
    p.setDetails(items);
    QCOMPARE(p.detailsText(), expected);

    // The same items read from their JSON text give the same receipt.
    Payment viaJson;
    // Going through JSON may change the variant types of positions and flags, and the receipt has
    // to come out the same regardless.
    viaJson.setDetails(p.detailsJson());
    QCOMPARE(viaJson.detailsText(), expected);
}

void TestPayment::variantMap()
{
    const Payment p = fullPayment();
    const QVariantMap map = p.toVariantMap();
    QCOMPARE(map.size(), 2);
    QCOMPARE(map.value("account").toString(), QStringLiteral("9161234567"));
    // The exact type matters: the id has to be held as a 64-bit integer, and one stored as text or
    // a double fails here even if it converts to the same number.
    QCOMPARE(map.value("providerId").userType(), int(QMetaType::LongLong));
    QCOMPARE(map.value("providerId").toLongLong(), qint64(8000000000005));
}

void TestPayment::streamForm()
{
    const Payment p = fullPayment();
    const QByteArray bytes = p.toByteArray();

    QDataStream in(bytes);
    // The reader keeps QDataStream's default order, so this confirms the assumption on which the
    // reads below rest.
    QCOMPARE(in.byteOrder(), QDataStream::BigEndian);
    // The types of these variables describe the format, because >> picks the width from them:
    // eight bytes for the ids and amounts, four for the count. Changing one type would shift all
    // later fields.
    qint64 cn = 0, packId = 0, providerId = 0, currencyId = 0, summ = 0, comission = 0;
    QByteArray providerName, account, created;
    qint32 count = 0;
    in >> cn >> packId >> providerId >> providerName >> currencyId >> account >> summ >> comission >> created
        >> count;
    QCOMPARE(cn, qint64(2));
    QCOMPARE(packId, qint64(4));
    QCOMPARE(providerId, qint64(8000000000005));
    QCOMPARE(QString::fromUtf8(providerName), p.providerName());
    QCOMPARE(currencyId, qint64(643));
    QCOMPARE(QString::fromUtf8(account), p.account());
    // Amounts travel as bare minor units with no multiplier beside them, so a reader has to know
    // the scale from elsewhere.
    QCOMPARE(summ, qint64(10000));
    QCOMPARE(comission, qint64(250));
    QCOMPARE(created, QByteArray("2024-03-05T14:30:15Z"));
    QCOMPARE(count, 2);
    QVariantList items;
    for (int i = 0; i < count; ++i) {
        // Each item is a separate QVariant after the count, in stored order and not in printed
        // order.
        QVariant v;
        in >> v;
        items.append(v);
    }
    QCOMPARE(items, p.details());
    // The comment is streamed as a QString, unlike the names before it, which are UTF-8 byte
    // arrays.
    QString comment;
    in >> comment;
    QCOMPARE(comment, QStringLiteral("comment"));
    // Status Ok means no read ran past the data, and atEnd means nothing is left over. Together
    // they pin the exact set of fields.
    QCOMPARE(in.status(), QDataStream::Ok);
    QVERIFY(in.atEnd());

    // The first field is the big-endian 64-bit cn.
    QCOMPARE(bytes.left(8), QByteArray::fromHex("0000000000000002"));
}

void TestPayment::streamFormOfEmptyPayment()
{
    const QByteArray bytes = Payment().toByteArray();
    QDataStream in(bytes);
    // Variables checked below start with values other than the expected ones, so a field that is
    // not read cannot pass by chance.
    qint64 cn = 1, packId = 0, providerId = 1, currencyId = 1, summ = 1, comission = 1;
    QByteArray providerName("x"), account("x"), created("x");
    qint32 count = 1;
    QString comment(QStringLiteral("x"));
    in >> cn >> packId >> providerId >> providerName >> currencyId >> account >> summ >> comission >> created
        >> count >> comment;
    QCOMPARE(in.status(), QDataStream::Ok);
    QVERIFY(in.atEnd());
    QCOMPARE(packId, qint64(-1));
    QCOMPARE(count, 0);
    QVERIFY(providerName.isEmpty());
    // A payment without a creation time writes an empty byte array, which keeps the field in its
    // place.
    QVERIFY(created.isEmpty());
    QVERIFY(comment.isEmpty());
}

// Builds a main() around QCoreApplication, so no display is needed. The .moc include after it is
// required because the Q_OBJECT class lives in a .cpp file.
QTEST_GUILESS_MAIN(TestPayment)
#include "tst_payment.moc"
