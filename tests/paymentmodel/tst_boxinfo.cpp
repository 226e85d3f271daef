// The box record and its period limits, and what the currency record adds for the
// plug-in (names, money text).

#include "boxinfo.h"
#include "messagecapture.h"
#include "paymentmodeltest.h"

#include <QLocale>

#include <limits>

PELMARK_USE_NAMESPACE
using namespace PaymentModelTest;

// Makes Currency usable as a column type for addColumn and QFETCH. The macro specializes a Qt
// template, so it has to stand at global scope and name the type in full.
Q_DECLARE_METATYPE(PELMARK_PREPEND_NAMESPACE(Currency))

namespace {

// The values differ from a new box's defaults, and each text carries its own index, so a copy that
// drops a field or mixes up two texts is caught.
BoxInfo fullBox()
{
    BoxInfo box;
    box.setDealerId(5);
    box.setBoxId(4242);
    box.setBoxHwSwId(17);
    box.setBoxCashCode(643);
    box.setCurrency(rouble());
    box.setActivationDt(QDateTime(QDate(2015, 6, 1), QTime(10, 0), Qt::UTC));
    box.setLastCheckNumber(99);
    for (int i = 0; i < BoxInfo::kTextCount; ++i)
        box.setText(i, QStringLiteral("text %1").arg(i));
    PayLimits limits;
    // The limits are filled by parsing a map; one with only an id is enough to make them differ
    // from default limits.
    limits.fromVariantMap({{QStringLiteral("id"), 3}}, rouble());
    box.setPayLimits(limits);
    return box;
}

// A failing QCOMPARE returns from this helper only. The calling test is marked as failed but
// carries on with its next line.
void compareBoxes(const BoxInfo& a, const BoxInfo& b)
{
    QCOMPARE(a.dealerId(), b.dealerId());
    QCOMPARE(a.boxId(), b.boxId());
    QCOMPARE(a.boxHwSwId(), b.boxHwSwId());
    QCOMPARE(a.boxCashCode(), b.boxCashCode());
    QVERIFY(a.currency() == b.currency());
    QCOMPARE(a.activationDt(), b.activationDt());
    QCOMPARE(a.lastCheckNumber(), b.lastCheckNumber());
    for (int i = 0; i < BoxInfo::kTextCount; ++i)
        QCOMPARE(a.text(i), b.text(i));
    QVERIFY(a.payLimits() == b.payLimits());
}

}  // namespace

// Limits are covered from three sides: reading maps, refusing amounts that do not fit, and
// validity. The rest covers the box's own fields and the currency's names and money text.
class TestBoxInfo : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void defaults();
    void copiesCarryEveryField();
    void texts();
    void validity_data();
    void validity();
    void limitsFromMaps_data();
    void limitsFromMaps();
    void limitsRefuseNumbers_data();
    void limitsRefuseNumbers();
    void limitsValidity();
    void currencyNames();
    void moneyText_data();
    void moneyText();
};

void TestBoxInfo::init()
{
    // Qt Test calls init before each test function and each data row. That undoes the default
    // locale set by moneyText, which would otherwise change the decimal separator in later rows.
    QLocale::setDefault(QLocale::c());
}

void TestBoxInfo::defaults()
{
    const BoxInfo box;
    // Unset ids are -1, while the last check number starts at 0.
    QCOMPARE(box.dealerId(), qint64(-1));
    QCOMPARE(box.boxId(), qint64(-1));
    QCOMPARE(box.boxHwSwId(), -1);
    QCOMPARE(box.boxCashCode(), -1);
    QVERIFY(box.currency() == Currency());
    QVERIFY(!box.activationDt().isValid());
    QCOMPARE(box.lastCheckNumber(), qint64(0));
    QCOMPARE(box.text(0), QString());
    QVERIFY(!box.isValid());

    const PayLimits limits = box.payLimits();
    QCOMPARE(limits.id(), qint64(-1));
    QCOMPARE(limits.noPeriodLimit(), false);
    QCOMPARE(limits.periodLen(), 0);
    // amount(0) has multiplier 100, and same() compares the multiplier too, so a zero without a
    // scale would fail here.
    QVERIFY(same(limits.periodSummSetTo(), amount(0)));
    // New limits and limits read from an empty map differ: here noLimit is false and
    // checkPeriodLimit true, whereas an empty map gives true and false.
    QCOMPARE(limits.noLimit(), false);
    QVERIFY(same(limits.minLimit(), amount(0)));
    QCOMPARE(limits.checkPeriodLimit(), true);
}

void TestBoxInfo::copiesCarryEveryField()
{
    const BoxInfo box = fullBox();
    compareBoxes(BoxInfo(box), box);

    BoxInfo assigned;
    assigned = box;
    compareBoxes(assigned, box);

    // A separate copy is moved from, because box is still needed for comparison and a moved-from
    // object should not be relied on for its old contents.
    BoxInfo source = box;
    const BoxInfo moved(std::move(source));
    compareBoxes(moved, box);
    BoxInfo moveAssigned;
    moveAssigned = BoxInfo(box);
    compareBoxes(moveAssigned, box);
}

void TestBoxInfo::texts()
{
    BoxInfo box;
    // Index 7 is the last slot. Writes to 8 and -1 are ignored and reads from them give an empty
    // string, so callers need no range check of their own.
    box.setText(7, QStringLiteral("last"));
    box.setText(8, QStringLiteral("beyond"));
    box.setText(-1, QStringLiteral("before"));
    QCOMPARE(box.text(7), QStringLiteral("last"));
    QCOMPARE(box.text(8), QString());
    QCOMPARE(box.text(-1), QString());
    // The lower slots are checked as well, to show that the out-of-range writes did not land in
    // one of them.
    for (int i = 0; i < 7; ++i)
        QCOMPARE(box.text(i), QString());
}

void TestBoxInfo::validity_data()
{
    QTest::addColumn<qint64>("dealerId");
    QTest::addColumn<qint64>("boxId");
    QTest::addColumn<bool>("valid");

    // Both ids have to be above zero; one positive id does not make up for a zero in the other.
    QTest::newRow("both positive") << qint64(5) << qint64(7) << true;
    QTest::newRow("box 0") << qint64(5) << qint64(0) << false;
    QTest::newRow("dealer 0") << qint64(0) << qint64(7) << false;
    // 9e18 lies just under the qint64 maximum of about 9.22e18, so it would not survive a pass
    // through a 32-bit integer.
    QTest::newRow("64-bit box id") << qint64(1) << Q_INT64_C(9000000000000000000) << true;
}

void TestBoxInfo::validity()
{
    QFETCH(qint64, dealerId);
    QFETCH(qint64, boxId);
    QFETCH(bool, valid);

    BoxInfo box;
    box.setDealerId(dealerId);
    box.setBoxId(boxId);
    QCOMPARE(box.isValid(), valid);
}

void TestBoxInfo::limitsFromMaps_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<Currency>("currency");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<bool>("noPeriodLimit");
    QTest::addColumn<int>("periodLen");
    QTest::addColumn<FixNumber>("periodSummSetTo");
    QTest::addColumn<bool>("noLimit");
    QTest::addColumn<FixNumber>("minLimit");
    QTest::addColumn<bool>("checkPeriodLimit");

    Currency mill = rouble();
    mill.setMultiplier(1000);
    // Missing keys have their own defaults: id -1, zero amounts at the currency's scale, and
    // noLimit true, so a record that says nothing about limits imposes none.
    QTest::newRow("empty map") << "{}" << rouble() << qint64(-1) << false << 0 << amount(0) << true
                               << amount(0) << false;
    // An explicit null counts as a missing id and gives -1, not the 0 a plain conversion would
    // produce.
    QTest::newRow("null id") << "{\"id\":null}" << rouble() << qint64(-1) << false << 0 << amount(0) << true
                             << amount(0) << false;
    // Amounts in the map are in major units and get scaled by the currency: 1500.5 becomes 150050
    // and 10 becomes 1000.
    QTest::newRow("every key")
        << "{\"id\":12,\"noPeriodLimit\":true,\"periodLen\":30,\"periodSummSetTo\":1500.5,\"noLimit\":false,"
           "\"minLimit\":10,\"checkPeriodLimit\":true}"
        << rouble() << qint64(12) << true << 30 << amount(150050) << false << amount(1000) << true;
    // An id this large has to come as text to stay exact, since a double holds whole numbers
    // exactly only up to 2^53, about 9.0e15.
    QTest::newRow("id as text") << "{\"id\":\"9000000000000000001\"}" << rouble()
                                << Q_INT64_C(9000000000000000001) << false << 0 << amount(0) << true
                                << amount(0) << false;
    // Without a valid currency there is no scale for the amounts, so both become zero at
    // multiplier 100 although the map has values.
    QTest::newRow("invalid currency") << "{\"periodSummSetTo\":1500.5,\"minLimit\":10}" << Currency()
                                      << qint64(-1) << false << 0 << amount(0) << true << amount(0) << false;
    // At multiplier 1000, 1.5 becomes 1500 and 0.001 becomes 1, the smallest amount that scale can
    // hold.
    QTest::newRow("currency of three decimals")
        << "{\"periodSummSetTo\":1.5,\"minLimit\":0.001}" << mill << qint64(-1) << false << 0
        << amount(1500, 1000) << true << amount(1, 1000) << false;
}

void TestBoxInfo::limitsFromMaps()
{
    QFETCH(QString, json);
    QFETCH(Currency, currency);
    QFETCH(qint64, id);
    QFETCH(bool, noPeriodLimit);
    QFETCH(int, periodLen);
    QFETCH(FixNumber, periodSummSetTo);
    QFETCH(bool, noLimit);
    QFETCH(FixNumber, minLimit);
    QFETCH(bool, checkPeriodLimit);

    PayLimits limits;
    // Every field is filled, whatever the record held.
    limits.fromVariantMap(object("{\"id\":1,\"periodSummSetTo\":7,\"minLimit\":7,\"periodLen\":3}"),
                          rouble());
    // Reading succeeds even for an empty map or an invalid currency. The record was filled with
    // other values just before, so a field that is skipped instead of reset shows its old content.
    QVERIFY(limits.fromVariantMap(QJsonDocument::fromJson(json.toUtf8()).object().toVariantMap(), currency));
    QCOMPARE(limits.id(), id);
    QCOMPARE(limits.noPeriodLimit(), noPeriodLimit);
    QCOMPARE(limits.periodLen(), periodLen);
    QVERIFY2(same(limits.periodSummSetTo(), periodSummSetTo), QTest::toString(limits.periodSummSetTo()));
    QCOMPARE(limits.noLimit(), noLimit);
    QVERIFY2(same(limits.minLimit(), minLimit), QTest::toString(limits.minLimit()));
    QCOMPARE(limits.checkPeriodLimit(), checkPeriodLimit);
}

void TestBoxInfo::limitsRefuseNumbers_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<double>("number");

    QTest::newRow("minLimit too large") << "minLimit" << 1e300;
    // Times 100 this is 1e19, past the 64-bit limit, although the double itself is an ordinary
    // number. Infinity and NaN below cannot be written in JSON, so the test builds its map
    // directly.
    QTest::newRow("periodSummSetTo too large") << "periodSummSetTo" << 1e17;
    QTest::newRow("minLimit infinite") << "minLimit" << std::numeric_limits<double>::infinity();
    QTest::newRow("periodSummSetTo NaN") << "periodSummSetTo" << std::numeric_limits<double>::quiet_NaN();
}

void TestBoxInfo::limitsRefuseNumbers()
{
    QFETCH(QString, key);
    QFETCH(double, number);

    PayLimits limits;
    // The capture has to exist before the call in order to collect the warning.
    MessageCapture capture;
    QVERIFY(!limits.fromVariantMap(
        {{QStringLiteral("id"), 4}, {key, number}, {QStringLiteral("periodLen"), 2}}, rouble()));
    // One refused amount produces exactly one warning, and that warning names the key at fault.
    QCOMPARE(capture.warnings().size(), 1);
    QVERIFY2(capture.warnings().first().contains(key), qPrintable(capture.warnings().first()));
    // The refused amount falls back to zero at the currency's scale, and the one absent from the
    // map is zero as well.
    QVERIFY(same(limits.minLimit(), amount(0)));
    QVERIFY(same(limits.periodSummSetTo(), amount(0)));
    // The other fields are read.
    QCOMPARE(limits.id(), qint64(4));
    // This key was read although the call returned false: a refusal affects the amount concerned
    // and not the whole record.
    QCOMPARE(limits.periodLen(), 2);
}

void TestBoxInfo::limitsValidity()
{
    PayLimits limits;
    // Validity rests on a positive id: -1 by default and 0 below are both refused.
    QVERIFY(!limits.isValid());
    limits.fromVariantMap({{QStringLiteral("id"), 0}}, rouble());
    QVERIFY(!limits.isValid());
    limits.fromVariantMap({{QStringLiteral("id"), 5}}, rouble());
    QVERIFY(limits.isValid());
    // Turning noLimit off without giving any amounts leaves the record valid.
    limits.fromVariantMap({{QStringLiteral("id"), 5}, {QStringLiteral("noLimit"), false}}, rouble());
    QVERIFY(limits.isValid());

    PayLimits other;
    other.fromVariantMap({{QStringLiteral("id"), 5}, {QStringLiteral("noLimit"), false}}, rouble());
    QVERIFY(other == limits);
    // A minLimit of 1 becomes 100 minor units, and that difference alone makes the records
    // unequal.
    other.fromVariantMap(
        {{QStringLiteral("id"), 5}, {QStringLiteral("noLimit"), false}, {QStringLiteral("minLimit"), 1}},
        rouble());
    QVERIFY(other != limits);
}

void TestBoxInfo::currencyNames()
{
    Currency named = rouble();
    QCOMPARE(named.nameRu(), QString());
    QCOMPARE(named.nameEn(), QString());
    named.setNameRu(QString::fromUtf8("Российский рубль"));
    named.setNameEn(QStringLiteral("Russian rouble"));
    const Currency copy = named;
    QCOMPARE(copy.nameRu(), QString::fromUtf8("Российский рубль"));
    QCOMPARE(copy.nameEn(), QStringLiteral("Russian rouble"));
    // Names are carried by copies but ignored by equality, so a named rouble still matches one
    // without names.
    QVERIFY(named == rouble());
}

void TestBoxInfo::moneyText_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<QString>("localeName");
    QTest::addColumn<int>("multiplier");
    QTest::addColumn<qint64>("minorUnits");
    QTest::addColumn<bool>("alphaCode");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("text");

    const QString rub = QString::fromUtf8("руб.");
    // The separator groups the whole part in threes, while the decimal point comes from the
    // default locale: 123456789 at 100 gives 1 234 567.89.
    QTest::newRow("alpha code, grouped") << "C" << rub << "ru_RU" << 100 << qint64(123456789) << true
                                         << QChar(QLatin1Char(' ')) << "1 234 567.89 RUB";
    // A null QChar switches grouping off.
    QTest::newRow("symbol, not grouped") << "C" << rub << "ru_RU" << 100 << qint64(123456789) << false
                                         << QChar() << QString::fromUtf8("1234567.89 руб.");
    // An amount below one unit keeps its sign and leading zero: -5 at 100 is -0.05.
    QTest::newRow("negative") << "C" << rub << "ru_RU" << 100 << qint64(-5) << true << QChar(QLatin1Char(','))
                              << "-0.05 RUB";
    // Only the decimal comma comes from the default locale; the grouping character is the one
    // passed in.
    QTest::newRow("ru_RU decimal comma") << "ru_RU" << rub << "ru_RU" << 100 << qint64(123456789) << false
                                         << QChar(QLatin1Char(' ')) << QString::fromUtf8("1 234 567,89 руб.");
    // With an empty symbol the locale named in the currency supplies it, so a rouble with en_US
    // shows a dollar sign. The alpha code steps in when the locale is unknown, as in the next row.
    QTest::newRow("locale's symbol") << "C"
                                     << ""
                                     << "en_US" << 100 << qint64(250) << false << QChar() << "2.50 $";
    QTest::newRow("no symbol, no locale")
        << "C"
        << ""
        << "unknown" << 100 << qint64(250) << false << QChar() << "2.50 RUB";
    // Multiplier 1 leaves no fraction to print, and the expected text has no grouping even though
    // a separator is passed.
    QTest::newRow("whole units") << "C" << rub << "ru_RU" << 1 << qint64(1234567) << true
                                 << QChar(QLatin1Char(' ')) << "1234567 RUB";
}

void TestBoxInfo::moneyText()
{
    QFETCH(QString, locale);
    QFETCH(QString, symbol);
    QFETCH(QString, localeName);
    QFETCH(int, multiplier);
    QFETCH(qint64, minorUnits);
    QFETCH(bool, alphaCode);
    QFETCH(QChar, separator);
    QFETCH(QString, text);

    // Two locales are at work: the default one set here governs the decimal separator, while
    // localeName below belongs to the currency and can only supply a symbol.
    QLocale::setDefault(QLocale(locale));
    Currency currency = rouble();
    currency.setSymbol(symbol);
    currency.setLocaleName(localeName);
    currency.setMultiplier(multiplier);
    QCOMPARE(currency.moneyText(minorUnits, alphaCode, separator), text);
}

QTEST_GUILESS_MAIN(TestBoxInfo)
#include "tst_boxinfo.moc"
