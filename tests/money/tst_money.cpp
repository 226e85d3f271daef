/*
 * Tests the fixed-point classes FixNumber and ExtFixNumber, which hold an integer count of minor
 * units and a multiplier giving the units per whole. The data-driven tests read rows of input and
 * expected result, and the same row is often run through the plain class, its operators and the
 * variant with a rounding mode. Start values such as 77 show whether a refused conversion left the
 * object alone. Where an overflow or unreadable input should produce a warning, the expected
 * message is registered just before the call that emits it, since Qt Test fails a test whose
 * ignored message never arrives. Apart from the default locale, which one test swaps and restores,
 * the tests do not depend on each other.
 */
#include "extfixnumber.h"
#include "fixnumber.h"

#include <QJsonDocument>
#include <QLocale>
#include <QRegularExpression>
#include <QtTest>

#include <limits>

namespace QTest {
// Lets QCOMPARE print a FixNumber when a comparison fails. The specialization has to be visible
// before the first QCOMPARE of two such numbers is instantiated.
template <>
char* toString(const FixNumber& n)
{
    // Shows the raw pair, so 2.50 at multiplier 100 appears as 250/100 and two equal amounts at
    // different scales stay distinguishable. Qt Test releases the returned text with delete[],
    // hence qstrdup.
    return qstrdup(QStringLiteral("%1/%2").arg(n.value()).arg(n.multiplier()).toUtf8().constData());
}
}  // namespace QTest

namespace {
constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();
// Matches part of the warning text, so the tests of the operators rely on this wording being kept
// in the message.
const QRegularExpression kOverflowWarning(QStringLiteral("overflows 64 bits"));
}  // namespace

// Qt Test runs the private slots in declaration order and calls a slot ending in _data first to
// fill the table for the slot of the same name. Each row then runs the test function once.
class TestMoney : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void constructors();

    void fromString_data();
    void fromString();

    void fromDouble_data();
    void fromDouble();
    void fromDoubleRefusesOutOfRange_data();
    void fromDoubleRefusesOutOfRange();

    void format_data();
    void format();
    void formatWithDefaultLocale();

    void decimals_data();
    void decimals();
    void setDecimals_data();
    void setDecimals();

    void arithmetic_data();
    void arithmetic();
    void inPlace_data();
    void inPlace();
    void extKeepsLeftMode();

    void compare_data();
    void compare();

    void toMap_data();
    void toMap();
    void fromMap_data();
    void fromMap();
    void mapThroughJson();

    void metaType();
};

// Pins the state after default construction and the special meaning of multiplier 0, which stands
// for a number without a scale.
void TestMoney::defaults()
{
    const FixNumber n;
    QCOMPARE(n.multiplier(), 100);
    QCOMPARE(n.value(), qint64(0));
    QCOMPARE(n.toString(QLatin1Char('.'), QChar()), QStringLiteral("0.00"));
    // Both entries are texts, not numbers, in the map form.
    QVariantMap expected{{QStringLiteral("rm"), QStringLiteral("100")},
                         {QStringLiteral("value"), QStringLiteral("0")}};
    QCOMPARE(n.toVariantMap(), expected);

    const ExtFixNumber e;
    QCOMPARE(e.multiplier(), 100);
    QCOMPARE(e.value(), qint64(0));
    // Mode 1 is the rule the plain class uses, so a default ExtFixNumber rounds just like a
    // FixNumber.
    QCOMPARE(e.roundingMode(), 1);

    // No scale: bare value everywhere, empty map, and the empty map reads back as 0/0.
    const FixNumber bare(0, qint64(1234));
    QCOMPARE(bare.toString(QLatin1Char('.'), QLatin1Char(' ')), QStringLiteral("1234"));
    QCOMPARE(bare.toDouble(), 1234.0);
    QVERIFY(bare.toVariantMap().isEmpty());
    // Starts from a nonzero pair so that the zeros below must come from reading the map. The bare
    // 1234 is lost on this trip because its map is empty.
    FixNumber back(100, qint64(55));
    QVERIFY(back.fromVariantMap(bare.toVariantMap()));
    QCOMPARE(back.multiplier(), 0);
    QCOMPARE(back.value(), qint64(0));
}

// Covers the overloads, where the type of the second argument decides its meaning: an integer is a
// count of minor units, while a double or a text is an amount to be scaled.
void TestMoney::constructors()
{
    QCOMPARE(FixNumber(1000).multiplier(), 1000);
    QCOMPARE(FixNumber(1000).value(), qint64(0));
    // A plain int without a cast has to compile here and be taken as zero minor units.
    QCOMPARE(FixNumber(100, 0).value(), qint64(0));
    QCOMPARE(FixNumber(100, qint64(1999)).toDouble(), 19.99);
    QCOMPARE(FixNumber(100, 19.99).value(), qint64(1999));
    QCOMPARE(FixNumber(100, QStringLiteral("19,99")).value(), qint64(1999));
    // The constructor cannot report a failed conversion, so unreadable text shows up as value 0
    // with the multiplier kept.
    QCOMPARE(FixNumber(100, QStringLiteral("abc")).value(), qint64(0));
    // Setting the multiplier or the value neither rounds nor rescales.
    FixNumber n(100, qint64(1999));
    n.setMultiplier(1000);
    QCOMPARE(n.value(), qint64(1999));
    QCOMPARE(n.toDouble(), 1.999);

    // The mode is stored before the amount is converted.
    QCOMPARE(ExtFixNumber(100, 0.125, 0).value(), qint64(13));
    // 0.125 is exact in binary and scales to 12.5, a true tie. Modes 0 and 1 settle it in opposite
    // directions, which reveals whether the mode was already set during the conversion.
    QCOMPARE(ExtFixNumber(100, 0.125, 1).value(), qint64(12));
    QCOMPARE(ExtFixNumber(100, QStringLiteral("0.125"), 2).value(), qint64(13));
    QCOMPARE(ExtFixNumber(100, QStringLiteral("0.125"), 4).value(), qint64(12));
    // The space before the comma makes the text unreadable. Only the value falls back to 0; the
    // multiplier and mode passed along are kept.
    const ExtFixNumber notAnAmount(100, QStringLiteral("12 ,5"), 2);
    QCOMPARE(notAnAmount.value(), qint64(0));
    QCOMPARE(notAnAmount.roundingMode(), 2);
    QCOMPARE(notAnAmount.multiplier(), 100);
    // The integer 7 is stored as seven minor units, not scaled to 7000.
    const ExtFixNumber e(1000, 7, 3);
    QCOMPARE(e.multiplier(), 1000);
    QCOMPARE(e.value(), qint64(7));
    QCOMPARE(e.roundingMode(), 3);
    // With two integers the second one is the mode, not the value, unlike the two-argument
    // constructor of FixNumber.
    QCOMPARE(ExtFixNumber(10, 2).roundingMode(), 2);
    QCOMPARE(ExtFixNumber(10, 2).value(), qint64(0));

    // Copies carry the mode and are independent.
    ExtFixNumber copy(e);
    QCOMPARE(copy.roundingMode(), 3);
    copy.setValue(8);
    QCOMPARE(e.value(), qint64(7));
    ExtFixNumber assigned;
    assigned = e;
    QCOMPARE(assigned.roundingMode(), 3);
    QCOMPARE(assigned.multiplier(), 1000);

    // A typed amount read through the base interface still rounds by the mode.
    ExtFixNumber up(1, 3);
    // The calls go through a FixNumber reference but must still use mode 3, which lifts 12.25 to
    // 13. The rule of the plain class would give 12.
    FixNumber& asBase = up;
    QVERIFY(asBase.fromDouble(12.25));
    QCOMPARE(up.value(), qint64(13));
    QVERIFY(asBase.fromString(QStringLiteral("12.25")));
    QCOMPARE(up.value(), qint64(13));
}

// mode -1 means the rule of FixNumber itself.
void TestMoney::fromString_data()
{
    QTest::addColumn<int>("multiplier");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("expected");  // 77 = untouched start value

    QTest::newRow("comma") << 100 << -1 << "12,35" << true << qint64(1235);
    QTest::newRow("point") << 100 << -1 << "12.35" << true << qint64(1235);
    QTest::newRow("trailing separator") << 100 << -1 << "12." << true << qint64(1200);
    QTest::newRow("one decimal") << 100 << -1 << "12,5" << true << qint64(1250);
    QTest::newRow("leading zeros") << 100 << -1 << "007.50" << true << qint64(750);
    QTest::newRow("integer") << 1000 << -1 << "3" << true << qint64(3000);
    QTest::newRow("whole units") << 1 << -1 << "1234" << true << qint64(1234);
    // Signed text is refused even though negative values are valid in the class and can arrive
    // through a double or an integer.
    QTest::newRow("sign") << 100 << -1 << "-5" << false << qint64(77);
    QTest::newRow("leading separator") << 100 << -1 << ".5" << false << qint64(77);
    // Formatted output with group separators is therefore not accepted back as input.
    QTest::newRow("grouping") << 100 << -1 << "1 000" << false << qint64(77);
    QTest::newRow("two separators") << 100 << -1 << "12,5,0" << false << qint64(77);
    QTest::newRow("empty") << 100 << -1 << "" << false << qint64(77);
    QTest::newRow("space around") << 100 << -1 << " 12" << false << qint64(77);
    QTest::newRow("exponent") << 100 << -1 << "1e3" << false << qint64(77);
    QTest::newRow("non-ascii digits")
        << 100 << -1 << QString::fromUtf8("\u0661\u0662") << false << qint64(77);

    // Exact reading: more digits than a double holds survive.
    QTest::newRow("19 digits") << 100 << -1 << "12345678901234567.89" << true << qint64(1234567890123456789);
    // Scales to exactly 9223372036854775807, the top of qint64. The next row is one minor unit
    // higher and must be refused rather than wrapped.
    QTest::newRow("largest") << 100 << -1 << "92233720368547758.07" << true << kMax;
    QTest::newRow("one above largest") << 100 << -1 << "92233720368547758.08" << false << qint64(77);
    // Scales to 9223372036854775807.5. Mode 1 keeps the tie down and the result fits, while mode 2
    // in the next row rounds up and leaves the range, so the range check has to come after
    // rounding.
    QTest::newRow("tie kept below largest") << 100 << 1 << "92233720368547758.075" << true << kMax;
    QTest::newRow("rounding up past largest") << 100 << 2 << "92233720368547758.075" << false << qint64(77);
    // The whole part alone is far beyond 64 bits, so accumulating its digits must detect the
    // overflow before any scaling.
    QTest::newRow("huge whole part") << 1 << -1 << "99999999999999999999999999999999999999999" << false
                                     << qint64(77);
    QTest::newRow("many fraction digits")
        << 100 << -1 << "1.23456789012345678901234567890" << true << qint64(123);
    // The scaled amount is 0.9999 and so on, whose first fraction digit is 9, so mode 3 carries
    // into the whole part and gives 1.
    QTest::newRow("fraction 9s carry") << 100 << 3 << "0.009999999999999999999999" << true << qint64(1);

    // Beyond the minor units the rounding rule applies to the exact digits.
    QTest::newRow("0.125 plain") << 100 << -1 << "0.125" << true << qint64(12);
    QTest::newRow("0.125 mode 0") << 100 << 0 << "0.125" << true << qint64(13);
    QTest::newRow("0.125 mode 2") << 100 << 2 << "0.125" << true << qint64(13);
    QTest::newRow("0.125 mode 3") << 100 << 3 << "0.125" << true << qint64(13);
    QTest::newRow("0.125 mode 4") << 100 << 4 << "0.125" << true << qint64(12);
    // Read from text, 2.675 scales to exactly 267.5 and mode 2 rounds up to 268. The same amount
    // as a double gives 267 in fromDouble_data.
    QTest::newRow("2.675 exact tie mode 2") << 100 << 2 << "2.675" << true << qint64(268);
    QTest::newRow("2.675 exact tie mode 1") << 100 << 1 << "2.675" << true << qint64(267);
    // The first fraction digit is 5 and the second is 9. Mode 1 rounds up after an odd second
    // digit, giving 13; in the next row the second digit is 6 and the result stays 12.
    QTest::newRow("12.59375 odd second digit") << 1 << -1 << "12.59375" << true << qint64(13);
    QTest::newRow("12.5625 even second digit") << 1 << -1 << "12.5625" << true << qint64(12);
    QTest::newRow("12.5625 mode 0") << 1 << 0 << "12.5625" << true << qint64(13);
    // Mode 3 looks at the first fraction digit only. It is 0 here, so 12 stays although the rest
    // is not zero.
    QTest::newRow("12.046875 mode 3") << 1 << 3 << "12.046875" << true << qint64(12);
    QTest::newRow("12.75") << 1 << -1 << "12.75" << true << qint64(13);
    QTest::newRow("mode beyond 3 truncates") << 1 << 7 << "12.99" << true << qint64(12);

    // Multipliers that are not powers of ten.
    QTest::newRow("multiplier 50") << 50 << -1 << "1.5" << true << qint64(75);
    // 0.03 times 50 is 1.5 minor units, so the tie rule applies to the scaled amount and not to
    // the decimals as typed.
    QTest::newRow("multiplier 50 half unit") << 50 << 2 << "0.03" << true << qint64(2);
    QTest::newRow("multiplier 0") << 0 << -1 << "12.5" << true << qint64(0);
    // Anything times 0 is 0, so a whole part too long for 64 bits is no overflow here. The next
    // row shows that the text must still be well formed.
    QTest::newRow("multiplier 0, long whole part")
        << 0 << 3 << "99999999999999999999999999999.9" << true << qint64(0);
    QTest::newRow("multiplier 0, not an amount") << 0 << -1 << "1,2,3" << false << qint64(77);
}

// Runs a row on the plain class or, for a mode of 0 or more, on the variant. The value starts at
// 77, so a refused text has to leave it there, and neither the multiplier nor the mode may change.
void TestMoney::fromString()
{
    QFETCH(int, multiplier);
    QFETCH(int, mode);
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(qint64, expected);

    if (mode < 0) {
        FixNumber n(multiplier, qint64(77));
        QCOMPARE(n.fromString(text), ok);
        QCOMPARE(n.value(), expected);
        QCOMPARE(n.multiplier(), multiplier);
    } else {
        ExtFixNumber n(multiplier, qint64(77), mode);
        QCOMPARE(n.fromString(text), ok);
        QCOMPARE(n.value(), expected);
        QCOMPARE(n.roundingMode(), mode);
    }
}

// Each row lists the results for modes 0 to 4 in that order, so the position in the list is the
// mode.
void TestMoney::fromDouble_data()
{
    QTest::addColumn<int>("multiplier");
    QTest::addColumn<double>("amount");
    QTest::addColumn<QList<qint64>>("byMode");  // modes 0, 1, 2, 3, 4

    using L = QList<qint64>;
    // A tie with second digit 0, which counts as even: mode 0 goes up, mode 1 stays, modes 2 and 3
    // go up and mode 4 cuts the fraction off.
    QTest::newRow("12.5") << 1 << 12.5 << L{13, 12, 13, 13, 12};
    QTest::newRow("12.5625") << 1 << 12.5625 << L{13, 12, 13, 13, 12};
    // With the odd second digit 9, modes 0 and 1 swap their results compared with the row above.
    QTest::newRow("12.59375") << 1 << 12.59375 << L{12, 13, 13, 13, 12};
    QTest::newRow("12.25") << 1 << 12.25 << L{12, 12, 12, 13, 12};
    QTest::newRow("12.046875") << 1 << 12.046875 << L{12, 12, 12, 12, 12};
    QTest::newRow("12.75") << 1 << 12.75 << L{13, 13, 13, 13, 12};
    // Negative amounts are cut towards zero in all five modes, so -12.75 becomes -12 and never
    // -13.
    QTest::newRow("-12.75") << 1 << -12.75 << L{-12, -12, -12, -12, -12};
    QTest::newRow("-0.75") << 1 << -0.75 << L{0, 0, 0, 0, 0};
    // The nearest double lies slightly below 19.99, so the scaled amount is 1998.99 and so on. The
    // rounding modes repair this to 1999, while mode 4 shows the truncated 1998.
    QTest::newRow("19.99") << 100 << 19.99 << L{1999, 1999, 1999, 1999, 1998};
    // The double nearest to 2.675 lies just below it, so the exact product is 267.4999 and so on,
    // no tie, and mode 2 gives 267. A product rounded to double would become 267.5 and tip the
    // result to 268.
    QTest::newRow("2.675") << 100 << 2.675 << L{267, 267, 267, 268, 267};
    QTest::newRow("12.35") << 100 << 12.35 << L{1235, 1235, 1235, 1235, 1234};
    QTest::newRow("0.125") << 100 << 0.125 << L{13, 12, 13, 13, 12};
    QTest::newRow("multiplier 0") << 0 << 12.5 << L{0, 0, 0, 0, 0};
    QTest::newRow("large") << 100 << 9.0e16
                           << L{9000000000000000000LL, 9000000000000000000LL, 9000000000000000000LL,
                                9000000000000000000LL, 9000000000000000000LL};
}

// Checks the setter and the constructor of the plain class against entry 1, then runs the variant
// once per mode.
void TestMoney::fromDouble()
{
    QFETCH(int, multiplier);
    QFETCH(double, amount);
    QFETCH(QList<qint64>, byMode);

    FixNumber plain(multiplier);
    QVERIFY(plain.fromDouble(amount));
    QCOMPARE(plain.value(), byMode.at(1));
    QCOMPARE(FixNumber(multiplier, amount).value(), byMode.at(1));

    for (int mode = 0; mode < byMode.size(); ++mode) {
        ExtFixNumber e(multiplier, mode);
        QVERIFY(e.fromDouble(amount));
        // Reports the mode on failure, as the row name alone would not tell which pass of the loop
        // went wrong.
        QVERIFY2(e.value() == byMode.at(mode),
                 qPrintable(QStringLiteral("mode %1 gave %2").arg(mode).arg(e.value())));
    }
    // Out-of-table modes truncate like mode 4.
    QCOMPARE(ExtFixNumber(multiplier, amount, -1).value(), byMode.at(4));
    QCOMPARE(ExtFixNumber(multiplier, amount, 17).value(), byMode.at(4));
}

// Rows whose scaled amount is outside qint64 or is not a finite number. 1.0e17 at multiplier 100
// is 1e19, above the limit of about 9.22e18.
void TestMoney::fromDoubleRefusesOutOfRange_data()
{
    QTest::addColumn<int>("multiplier");
    QTest::addColumn<double>("amount");

    QTest::newRow("above range") << 100 << 1.0e17;
    QTest::newRow("below range") << 100 << -1.0e17;
    // Exactly one above the largest qint64. The largest qint64 itself rounds to this double when
    // converted, so a test of the form amount > double(max) would let it through.
    QTest::newRow("2^63 whole units") << 1 << 9223372036854775808.0;
    QTest::newRow("infinity") << 100 << std::numeric_limits<double>::infinity();
    QTest::newRow("nan") << 100 << std::numeric_limits<double>::quiet_NaN();
}

void TestMoney::fromDoubleRefusesOutOfRange()
{
    QFETCH(int, multiplier);
    QFETCH(double, amount);

    FixNumber n(multiplier, qint64(77));
    QVERIFY(!n.fromDouble(amount));
    QCOMPARE(n.value(), qint64(77));
    ExtFixNumber e(multiplier, qint64(77), 2);
    QVERIFY(!e.fromDouble(amount));
    QCOMPARE(e.value(), qint64(77));
    // A refused amount leaves the setter's target untouched, but a constructor has no earlier
    // value to keep and yields 0.
    QCOMPARE(FixNumber(multiplier, amount).value(), qint64(0));
}

// Rows give the raw pair, the decimal point, the group separator and the expected text.
void TestMoney::format_data()
{
    QTest::addColumn<int>("multiplier");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QChar>("point");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("expected");

    const QChar dot(QLatin1Char('.'));
    const QChar space(QLatin1Char(' '));
    QTest::newRow("grouped") << 100 << qint64(1234567) << dot << space << "12 345.67";
    // A null QChar means no grouping, not a null character in the output.
    QTest::newRow("null separator") << 100 << qint64(1234567) << dot << QChar() << "12345.67";
    // The whole part of -5/100 is 0 and carries no sign, so the minus has to be written
    // separately.
    QTest::newRow("negative fraction") << 100 << qint64(-5) << dot << space << "-0.05";
    QTest::newRow("zero") << 100 << qint64(0) << dot << space << "0.00";
    QTest::newRow("999") << 100 << qint64(99900) << dot << space << "999.00";
    QTest::newRow("1000") << 100 << qint64(100000) << dot << space << "1 000.00";
    QTest::newRow("million") << 100 << qint64(100000000) << dot << space << "1 000 000.00";
    // Inner groups need their leading zeros: 1000005 must give 1 000 005 and not 1 0 5.
    QTest::newRow("inner zero group") << 100 << qint64(100000500) << dot << space << "1 000 005.00";
    QTest::newRow("negative grouped") << 100 << qint64(-123456789) << dot << space << "-1 234 567.89";
    QTest::newRow("three decimals") << 1000 << qint64(1234) << dot << space << "1.234";
    QTest::newRow("three decimals small") << 1000 << qint64(5) << dot << space << "0.005";
    // Without decimals the bare integer is printed ungrouped, even though a separator is passed.
    QTest::newRow("whole units") << 1 << qint64(-1234) << dot << space << "-1234";
    QTest::newRow("no scale") << 0 << qint64(1234) << dot << space << "1234";
    QTest::newRow("no scale negative") << 0 << qint64(-1234567) << dot << space << "-1234567";
    QTest::newRow("comma and point") << 100 << qint64(123456789) << QChar(QLatin1Char(',')) << dot
                                     << "1.234.567,89";
    // 149 is 2 times 50 plus 49, and the remainder is written as two digits. The text thus shows
    // the minor units themselves, not the decimal fraction 2.98.
    QTest::newRow("multiplier 50") << 50 << qint64(149) << dot << space << "2.49";
    // The smallest qint64 has no positive counterpart in the type, so simply negating it before
    // splitting off the digits would overflow.
    QTest::newRow("smallest") << 100 << kMin << dot << space << "-92 233 720 368 547 758.08";
    QTest::newRow("largest") << 100 << kMax << dot << QChar() << "92233720368547758.07";
}

void TestMoney::format()
{
    QFETCH(int, multiplier);
    QFETCH(qint64, value);
    QFETCH(QChar, point);
    QFETCH(QChar, separator);
    QFETCH(QString, expected);

    QCOMPARE(FixNumber(multiplier, value).toString(point, separator), expected);
    // Formatting is exact, so the variant must give the same text whatever its mode.
    QCOMPARE(ExtFixNumber(multiplier, value, 3).toString(point, separator), expected);
}

void TestMoney::formatWithDefaultLocale()
{
    // A default-constructed QLocale is a copy of the current default, kept here to be put back.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString german = FixNumber(100, qint64(1500000)).toString();
    QLocale::setDefault(QLocale::c());
    const QString c = FixNumber(100, qint64(1500000)).toString();
    // Restored before the comparisons because a failing QCOMPARE returns from the function at once
    // and would leave the changed locale to later tests.
    QLocale::setDefault(saved);

    // Only the decimal point follows the locale; no grouping is applied unless a separator is
    // passed.
    QCOMPARE(german, QStringLiteral("15000,00"));
    QCOMPARE(c, QStringLiteral("15000.00"));
}

void TestMoney::decimals_data()
{
    QTest::addColumn<int>("multiplier");
    QTest::addColumn<int>("expected");

    QTest::newRow("100") << 100 << 2;
    QTest::newRow("1000") << 1000 << 3;
    QTest::newRow("10") << 10 << 1;
    QTest::newRow("1") << 1 << 0;
    QTest::newRow("0") << 0 << 0;
    // The number of decimals is what the largest remainder needs: at multiplier 50 remainders run
    // up to 49 and take two digits, at 5 they run up to 4 and take one.
    QTest::newRow("50") << 50 << 2;
    QTest::newRow("5") << 5 << 1;
    QTest::newRow("negative") << -100 << 0;
}

void TestMoney::decimals()
{
    QFETCH(int, multiplier);
    QFETCH(int, expected);
    QCOMPARE(FixNumber(multiplier).decimals(), expected);
}

void TestMoney::setDecimals_data()
{
    QTest::addColumn<int>("decimals");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("multiplier");  // 77 = unchanged

    QTest::newRow("negative") << -1 << false << 77;
    QTest::newRow("0") << 0 << true << 1;
    QTest::newRow("2") << 2 << true << 100;
    QTest::newRow("3") << 3 << true << 1000;
    // 1000000000 is the largest power of ten that fits in a 32-bit int, so ten decimals must be
    // refused.
    QTest::newRow("9") << 9 << true << 1000000000;
    QTest::newRow("10 does not fit") << 10 << false << 77;
}

void TestMoney::setDecimals()
{
    QFETCH(int, decimals);
    QFETCH(bool, ok);
    QFETCH(int, multiplier);

    FixNumber n(77, qint64(1999));
    // Only the too large count is required to warn; the row with -1 expects just the false result.
    if (decimals > 9)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("decimals")));
    QCOMPARE(n.setDecimals(decimals), ok);
    QCOMPARE(n.multiplier(), multiplier);
    // Changing the decimals does not rescale the value, so the same 1999 stands for another amount
    // afterwards.
    QCOMPARE(n.value(), qint64(1999));
}

namespace {
// Shared by arithmetic_data and inPlace_data. ma and va are multiplier and value of the left
// operand, mb and vb of the right one, em and ev of the expected result. In rows with ok false, em
// and ev repeat the left operand.
void addArithmeticColumns()
{
    QTest::addColumn<int>("ma");
    QTest::addColumn<qint64>("va");
    QTest::addColumn<int>("mb");
    QTest::addColumn<qint64>("vb");
    QTest::addColumn<bool>("subtract");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("em");
    QTest::addColumn<qint64>("ev");
}
}  // namespace

void TestMoney::arithmetic_data()
{
    addArithmeticColumns();
    QTest::newRow("same scale") << 100 << qint64(1999) << 100 << qint64(1) << false << true << 100
                                << qint64(2000);
    // The result takes the larger multiplier: 15/10 becomes 150/100, and adding 25 gives 175/100.
    QTest::newRow("1.5 + 0.25") << 10 << qint64(15) << 100 << qint64(25) << false << true << 100
                                << qint64(175);
    QTest::newRow("0.01 + 0.001") << 100 << qint64(1) << 1000 << qint64(1) << false << true << 1000
                                  << qint64(11);
    QTest::newRow("larger scale on the left")
        << 1000 << qint64(1) << 100 << qint64(1) << false << true << 1000 << qint64(11);
    QTest::newRow("0.10 - 0.001") << 100 << qint64(10) << 1000 << qint64(1) << true << true << 1000
                                  << qint64(99);
    // The scaling factor 100 / 30 is an integer division giving 3, so 1/30 counts as 3/100 and the
    // sum is 33.
    QTest::newRow("truncated factor")
        << 100 << qint64(30) << 30 << qint64(1) << false << true << 100 << qint64(33);
    // An operand without scale is left out when the other has one: the 7 does not enter the sum.
    QTest::newRow("no scale on the left")
        << 0 << qint64(7) << 100 << qint64(100) << false << true << 100 << qint64(100);
    QTest::newRow("no scale on the right")
        << 100 << qint64(500) << 0 << qint64(7) << true << true << 100 << qint64(500);
    // Two numbers without scale are added as bare integers, 5 + 7 = 12. The in-place form keeps 5
    // instead, as inPlace_data shows.
    QTest::newRow("both without scale")
        << 0 << qint64(5) << 0 << qint64(7) << false << true << 0 << qint64(12);
    // The left value scales to 9223372036854775800, and adding 7 lands exactly on the largest
    // qint64.
    QTest::newRow("reaches the largest") << 1 << kMax / 10 << 10 << qint64(7) << false << true << 10 << kMax;
    // The scaled left value is 9223372036854775810, three above the limit, but subtracting 100
    // brings it back inside. The range must be judged on the final result, not on the scaled
    // operand.
    QTest::newRow("scaled operand beyond range, result inside")
        << 1 << kMax / 10 + 1 << 10 << qint64(100) << true << true << 10 << qint64(9223372036854775710LL);
    QTest::newRow("overflow same scale") << 100 << kMax << 100 << qint64(1) << false << false << 100 << kMax;
    QTest::newRow("overflow below") << 100 << kMin << 100 << qint64(1) << true << false << 100 << kMin;
    // The same scaled operand plus 0 stays above the limit, so the sum fails and the left operand
    // comes back at its old multiplier.
    QTest::newRow("overflow by scaling")
        << 1 << kMax / 10 + 1 << 10 << qint64(0) << false << false << 1 << kMax / 10 + 1;
    QTest::newRow("overflow both scaled")
        << 1 << kMax / 100 << 100 << kMax << false << false << 1 << kMax / 100;
}

void TestMoney::arithmetic()
{
    QFETCH(int, ma);
    QFETCH(qint64, va);
    QFETCH(int, mb);
    QFETCH(qint64, vb);
    QFETCH(bool, subtract);
    QFETCH(bool, ok);
    QFETCH(int, em);
    QFETCH(qint64, ev);

    const FixNumber a(ma, va);
    const FixNumber b(mb, vb);

    // Starts as the opposite of the expected flag, so the comparison passes only if the call
    // really writes it on both success and failure.
    bool done = !ok;
    const FixNumber checked = subtract ? a.subtracted(b, &done) : a.added(b, &done);
    QCOMPARE(done, ok);
    QCOMPARE(checked.multiplier(), em);
    QCOMPARE(checked.value(), ev);

    // Only the operators are expected to warn. One registration covers one message, so it is
    // repeated before the variant's operator below.
    if (!ok)
        QTest::ignoreMessage(QtWarningMsg, kOverflowWarning);
    const FixNumber viaOperator = subtract ? a - b : a + b;
    QCOMPARE(viaOperator.multiplier(), em);
    QCOMPARE(viaOperator.value(), ev);

    const ExtFixNumber ea(ma, va, 2);
    if (!ok)
        QTest::ignoreMessage(QtWarningMsg, kOverflowWarning);
    const ExtFixNumber ext = subtract ? ea - b : ea + b;
    QCOMPARE(ext.multiplier(), em);
    QCOMPARE(ext.value(), ev);
    // The right operand is a plain FixNumber; the result still carries mode 2 of the left one.
    QCOMPARE(ext.roundingMode(), 2);
}

void TestMoney::inPlace_data()
{
    addArithmeticColumns();
    QTest::newRow("add to no scale") << 0 << qint64(7) << 100 << qint64(100) << false << true << 100
                                     << qint64(100);
    // A left side without scale is replaced by the right operand, negated for a subtraction: 7
    // gives way to -100/100.
    QTest::newRow("subtract from no scale")
        << 0 << qint64(7) << 100 << qint64(100) << true << true << 100 << qint64(-100);
    QTest::newRow("add no scale") << 100 << qint64(5) << 0 << qint64(7) << false << true << 100 << qint64(5);
    // Without a scale on the right nothing is applied, so 5 stays 5 whether adding or, in the next
    // row, subtracting.
    QTest::newRow("both without scale")
        << 0 << qint64(5) << 0 << qint64(7) << false << true << 0 << qint64(5);
    QTest::newRow("subtract both without scale")
        << 0 << qint64(5) << 0 << qint64(7) << true << true << 0 << qint64(5);
    QTest::newRow("mixed scales") << 10 << qint64(15) << 100 << qint64(25) << false << true << 100
                                  << qint64(175);
    QTest::newRow("mixed scales subtract")
        << 100 << qint64(1) << 1000 << qint64(1) << true << true << 1000 << qint64(9);
    // Taking over the right side would need the negated smallest qint64, which does not exist. The
    // call must fail and keep both the multiplier 0 and the value 7.
    QTest::newRow("negating the smallest")
        << 0 << qint64(7) << 100 << kMin << true << false << 0 << qint64(7);
    QTest::newRow("overflow") << 100 << kMax << 100 << qint64(1) << false << false << 100 << kMax;
    QTest::newRow("overflow by scaling") << 10 << kMax << 100 << qint64(0) << false << false << 10 << kMax;
}

// Applies a row through the checked methods, the compound operators and the variant's operators.
// After a failure the target must still hold its old multiplier and value.
void TestMoney::inPlace()
{
    QFETCH(int, ma);
    QFETCH(qint64, va);
    QFETCH(int, mb);
    QFETCH(qint64, vb);
    QFETCH(bool, subtract);
    QFETCH(bool, ok);
    QFETCH(int, em);
    QFETCH(qint64, ev);

    const FixNumber b(mb, vb);

    FixNumber checked(ma, va);
    QCOMPARE(subtract ? checked.subtract(b) : checked.add(b), ok);
    QCOMPARE(checked.multiplier(), em);
    QCOMPARE(checked.value(), ev);

    FixNumber viaOperator(ma, va);
    if (!ok)
        QTest::ignoreMessage(QtWarningMsg, kOverflowWarning);
    FixNumber& returned = subtract ? (viaOperator -= b) : (viaOperator += b);
    // Compares addresses to prove that the operator returns its own left operand and not a copy.
    QCOMPARE(&returned, &viaOperator);
    QCOMPARE(viaOperator.multiplier(), em);
    QCOMPARE(viaOperator.value(), ev);

    ExtFixNumber ext(ma, va, 0);
    if (!ok)
        QTest::ignoreMessage(QtWarningMsg, kOverflowWarning);
    // The right operand has mode 3 on purpose, to show that it does not replace mode 0 on the
    // left.
    if (subtract)
        ext -= ExtFixNumber(mb, vb, 3);
    else
        ext += ExtFixNumber(mb, vb, 3);
    QCOMPARE(ext.multiplier(), em);
    QCOMPARE(ext.value(), ev);
    QCOMPARE(ext.roundingMode(), 0);
}

void TestMoney::extKeepsLeftMode()
{
    ExtFixNumber sum = ExtFixNumber(10, 15, 3) + ExtFixNumber(100, 25, 0);
    QCOMPARE(sum.roundingMode(), 3);
    QCOMPARE(sum.multiplier(), 100);
    QCOMPARE(sum.value(), qint64(175));
    // The result's mode is used by later conversions.
    QVERIFY(sum.fromDouble(0.012));
    // 0.012 scales to 1.2, which mode 3 lifts to 2. Mode 0 of the right operand would have given
    // 1.
    QCOMPARE(sum.value(), qint64(2));
}

void TestMoney::compare_data()
{
    QTest::addColumn<int>("ma");
    QTest::addColumn<qint64>("va");
    QTest::addColumn<int>("mb");
    QTest::addColumn<qint64>("vb");
    QTest::addColumn<int>("order");  // -1 a < b, 0 equal, 1 a > b

    QTest::newRow("1.5 and 1.50") << 10 << qint64(15) << 100 << qint64(150) << 0;
    QTest::newRow("1.00 and 1.000") << 100 << qint64(100) << 1000 << qint64(1000) << 0;
    QTest::newRow("1.00 and 1.01") << 100 << qint64(100) << 100 << qint64(101) << -1;
    QTest::newRow("zero at different scales") << 7 << qint64(0) << 1000 << qint64(0) << 0;
    QTest::newRow("zero and no scale") << 0 << qint64(0) << 100 << qint64(0) << 0;
    QTest::newRow("0.01 and 0") << 100 << qint64(1) << 100 << qint64(0) << 1;
    QTest::newRow("no scale is the bare value") << 0 << qint64(1234) << 1 << qint64(1234) << 0;
    // Doubles near 1e17 are 16 apart, so both values would look equal if the comparison went
    // through floating point.
    QTest::newRow("one minor unit apart, large")
        << 100 << qint64(100000000000000000) << 100 << qint64(100000000000000001) << -1;
    QTest::newRow("large mixed equal")
        << 100 << qint64(100000000000000001) << 1000 << qint64(1000000000000000010) << 0;
    QTest::newRow("large mixed apart")
        << 100 << qint64(100000000000000001) << 1000 << qint64(1000000000000000011) << -1;
    // Bringing these two to a common scale exceeds 64 bits, so the comparison needs wider
    // intermediate values or an equivalent method.
    QTest::newRow("largest and smallest") << 1 << kMax << 1000 << kMin << 1;
    // Multiplied crosswise this is 1000000000 against 999999999, so a third is greater. Scaling by
    // the truncated integer factor used for sums would not compare the exact fractions.
    QTest::newRow("a third") << 3 << qint64(1) << 1000000000 << qint64(333333333) << 1;
    QTest::newRow("negatives") << 100 << qint64(-5) << 10 << qint64(-1) << 1;
}

// Checks the six operators against the expected order, then again with swapped operands and the
// order negated, which catches a comparison that works in one direction only.
void TestMoney::compare()
{
    QFETCH(int, ma);
    QFETCH(qint64, va);
    QFETCH(int, mb);
    QFETCH(qint64, vb);
    QFETCH(int, order);

    for (int pass = 0; pass < 2; ++pass) {
        // Second pass: operands swapped.
        const FixNumber a = pass == 0 ? FixNumber(ma, va) : FixNumber(mb, vb);
        const FixNumber b = pass == 0 ? FixNumber(mb, vb) : FixNumber(ma, va);
        const int o = pass == 0 ? order : -order;
        QCOMPARE(a == b, o == 0);
        QCOMPARE(a != b, o != 0);
        QCOMPARE(a < b, o < 0);
        QCOMPARE(a > b, o > 0);
        QCOMPARE(a <= b, o <= 0);
        QCOMPARE(a >= b, o >= 0);
    }
    // The rounding mode takes no part.
    QCOMPARE(ExtFixNumber(ma, va, 0) == ExtFixNumber(mb, vb, 3), order == 0);
}

void TestMoney::toMap_data()
{
    QTest::addColumn<int>("multiplier");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QVariantMap>("expected");

    QTest::newRow("19.99") << 100 << qint64(1999)
                           << QVariantMap{{"rm", QStringLiteral("100")}, {"value", QStringLiteral("1999")}};
    QTest::newRow("negative") << 1000 << qint64(-5)
                              << QVariantMap{{"rm", QStringLiteral("1000")}, {"value", QStringLiteral("-5")}};
    QTest::newRow("largest") << 1 << kMax
                             << QVariantMap{{"rm", QStringLiteral("1")},
                                            {"value", QStringLiteral("9223372036854775807")}};
    // A number without scale has no map form, so its value is not saved.
    QTest::newRow("no scale") << 0 << qint64(1234) << QVariantMap();
}

void TestMoney::toMap()
{
    QFETCH(int, multiplier);
    QFETCH(qint64, value);
    QFETCH(QVariantMap, expected);

    const QVariantMap map = FixNumber(multiplier, value).toVariantMap();
    QCOMPARE(map, expected);
    // Checks the stored type apart from the equality above. Texts keep 64-bit values exact where a
    // JSON reader may turn numbers into doubles.
    for (const QVariant& entry : map)
        QCOMPARE(entry.userType(), int(QMetaType::QString));
}

void TestMoney::fromMap_data()
{
    QTest::addColumn<QVariantMap>("map");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("multiplier");
    QTest::addColumn<qint64>("value");

    QTest::newRow("texts") << QVariantMap{{"rm", "100"}, {"value", "1999"}} << true << 100 << qint64(1999);
    QTest::newRow("numbers") << QVariantMap{{"rm", 1000}, {"value", qint64(-42)}} << true << 1000
                             << qint64(-42);
    QTest::newRow("json doubles") << QVariantMap{{"rm", 100.0}, {"value", 1999.0}} << true << 100
                                  << qint64(1999);
    QTest::newRow("largest value") << QVariantMap{{"rm", "1"}, {"value", "9223372036854775807"}} << true << 1
                                   << kMax;
    // An empty map is valid input and resets the number to 0/0.
    QTest::newRow("empty") << QVariantMap() << true << 0 << qint64(0);
    // A missing key reads as 0 and is no error, in contrast to a key whose content cannot be read.
    QTest::newRow("value missing") << QVariantMap{{"rm", "100"}} << true << 100 << qint64(0);
    QTest::newRow("rm missing") << QVariantMap{{"value", "5"}} << true << 0 << qint64(5);
    // The two entries are read independently: the bad value becomes 0 and the result is false, but
    // the multiplier 100 is still taken over.
    QTest::newRow("not a number") << QVariantMap{{"rm", "100"}, {"value", "12.5"}} << false << 100
                                  << qint64(0);
    QTest::newRow("value beyond 64 bits")
        << QVariantMap{{"rm", "100"}, {"value", "9223372036854775808"}} << false << 100 << qint64(0);
    // 4294967396 is 2^32 + 100, so cutting it to 32 bits would pass as a plausible 100. It must be
    // refused and read as 0.
    QTest::newRow("multiplier beyond 32 bits")
        << QVariantMap{{"rm", "4294967396"}, {"value", "5"}} << false << 0 << qint64(5);
    // Keys are case-sensitive, so RM does not override rm.
    QTest::newRow("other keys ignored")
        << QVariantMap{{"RM", "7"}, {"rm", "10"}, {"value", "3"}, {"x", "y"}} << true << 10 << qint64(3);
}

void TestMoney::fromMap()
{
    QFETCH(QVariantMap, map);
    QFETCH(bool, ok);
    QFETCH(int, multiplier);
    QFETCH(qint64, value);

    if (!ok)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("read as 0")));
    // Unlike a refused text or double, a failed map read does not keep the old state, so neither
    // 77 may survive in the rows that fail.
    FixNumber n(77, qint64(77));
    QCOMPARE(n.fromVariantMap(map), ok);
    QCOMPARE(n.multiplier(), multiplier);
    QCOMPARE(n.value(), value);
}

// Sends both ends of the qint64 range through real JSON text, where they stay exact because they
// travel as strings. The number without scale becomes an empty object and must overwrite the
// starting 5/5 with 0/0.
void TestMoney::mapThroughJson()
{
    const QList<FixNumber> numbers{FixNumber(100, qint64(1999)), FixNumber(1000, kMin), FixNumber(1, kMax),
                                   FixNumber(0, qint64(0))};
    for (const FixNumber& original : numbers) {
        const QByteArray json
            = QJsonDocument::fromVariant(original.toVariantMap()).toJson(QJsonDocument::Compact);
        FixNumber back(5, qint64(5));
        QVERIFY(back.fromVariantMap(QJsonDocument::fromJson(json).toVariant().toMap()));
        QCOMPARE(back.multiplier(), original.multiplier());
        QCOMPARE(back.value(), original.value());
    }
    // A JSON number where a text is usual.
    FixNumber n;
    QVERIFY(n.fromVariantMap(QJsonDocument::fromJson(R"({"rm":100,"value":250})").toVariant().toMap()));
    // Equality goes by amount and would also accept 2500/1000, so this line does not pin the
    // multiplier by itself.
    QCOMPARE(n, FixNumber(100, qint64(250)));
}

void TestMoney::metaType()
{
    // The lookup by name comes first on purpose of order: qMetaTypeId below can itself register
    // the type, which would hide a missing registration.
    const int id = QMetaType::type("FixNumber");
    QVERIFY(id != QMetaType::UnknownType);
    QCOMPARE(id, qMetaTypeId<FixNumber>());
    // Round trip through QVariant, which needs the type to be declared to the meta-type system and
    // copyable.
    const QVariant v = QVariant::fromValue(FixNumber(1000, qint64(1234)));
    QCOMPARE(v.userType(), id);
    QCOMPARE(v.value<FixNumber>().multiplier(), 1000);
    QCOMPARE(v.value<FixNumber>().value(), qint64(1234));
}

// Runs with a QCoreApplication, so no display is needed. The moc output is included after it
// because a Q_OBJECT class defined in a source file has no header through which moc's code would
// be built.
QTEST_GUILESS_MAIN(TestMoney)
#include "tst_money.moc"
