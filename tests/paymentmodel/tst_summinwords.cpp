// Amounts in words, through a translator that marks every translated key ("<1 >") and is
// installed before the first call, when the words of the units are taken.

#include "contexttranslator.h"
#include "summinwords.h"

#include <QtTest>

#include <cmath>
#include <limits>

// Checks summInWords against a table of amounts and the exact text expected for each. Qt Test runs
// initTestCase first, then words once per row of words_data, then the catalogue test. All of them
// share one translator, whose marks show which pieces of the text were looked up and under which
// key. The last test removes the translator midway and puts it back at its end.
PELMARK_USE_NAMESPACE

class TestSummInWords : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void words_data();
    void words();
    void groupWordsFollowTheCatalogue();

private:
    ContextTranslator m_translator{"QObject"};
};

void TestSummInWords::initTestCase()
{
    QCoreApplication::installTranslator(&m_translator);
}

void TestSummInWords::words_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("text");

    // Zero is expected without marks although the translator is installed, unlike the other number
    // words.
    const QString zero = QString::fromUtf8("ноль ");
    QTest::newRow("0") << 0.0 << zero + "RUB, 00 kop ";
    QTest::newRow("0.05") << 0.05 << zero + "RUB, 05 kop ";
    QTest::newRow("0.004") << 0.004 << zero + "RUB, 00 kop ";
    QTest::newRow("0.5") << 0.5 << zero + "RUB, 50 kop ";
    QTest::newRow("21.5") << 21.5 << "<20 ><1 >RUB, 50 kop ";
    QTest::newRow("3") << 3.0 << "<3 >RUB, 00 kop ";
    QTest::newRow("11") << 11.0 << "<11 >RUB, 00 kop ";
    QTest::newRow("111") << 111.0 << "<100 ><11 >RUB, 00 kop ";
    QTest::newRow("100.1") << 100.1 << "<100 >RUB, 10 kop ";
    // Rounding to hundredths comes before the split into units and hundredths: 1.995 becomes 2.00,
    // so the text says 2 and 00, not 1 and 100.
    QTest::newRow("1.995 carries") << 1.995 << "<2 >RUB, 00 kop ";
    QTest::newRow("999.999 carries") << 999.999 << "<1f ><1000 >RUB, 00 kop ";
    QTest::newRow("1000") << 1000.0 << "<1f ><1000 >RUB, 00 kop ";
    QTest::newRow("2000") << 2000.0 << "<2f ><1000_1 >RUB, 00 kop ";
    QTest::newRow("5000") << 5000.0 << "<5f ><1000_2 >RUB, 00 kop ";
    // The form follows the last two digits: 11 takes 1000_2 as 5 does, while 21 further down takes
    // the same form as 1.
    QTest::newRow("11000") << 11000.0 << "<11 ><1000_2 >RUB, 00 kop ";
    QTest::newRow("1 000 000") << 1000000.0 << "<1 ><1000000 >RUB, 00 kop ";
    // Only the thousands use the "f" words, so the same digit gives "<1 >" before the million and
    // "<1f >" before the thousand. The empty last group adds nothing.
    QTest::newRow("1 001 000") << 1001000.0 << "<1 ><1000000 ><1f ><1000 >RUB, 00 kop ";
    QTest::newRow("5 000 000.01") << 5000000.01 << "<5 ><1000000_2 >RUB, 01 kop ";
    QTest::newRow("21 000 000 000") << 21e9 << "<20 ><1 ><1000000000 >RUB, 00 kop ";
    QTest::newRow("the limit")
        << 999999999999.99
        << "<900 ><90 ><9 ><1000000000_2 ><900 ><90 ><9 ><1000000_2 ><900 ><90 ><9f ><1000_2 >"
           "<900 ><90 ><9 >RUB, 99 kop ";
    // The limit applies to the rounded amount: this one becomes 1000000000000.00, one hundredth
    // past the largest amount that is spelled out.
    QTest::newRow("above the limit after rounding") << 999999999999.995 << "<Big money ...>";
    QTest::newRow("1e12") << 1e12 << "<Big money ...>";
    QTest::newRow("negative") << -21.5 << "<Minus ><20 ><1 >RUB, 50 kop ";
    QTest::newRow("negative, below the limit") << -1e13 << "<Big money ...>";
    QTest::newRow("negative, far below") << -1e300 << "<Big money ...>";
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << "<Big money ...>";
    QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity() << "<Big money ...>";
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << "";
}

void TestSummInWords::words()
{
    QFETCH(double, amount);
    QFETCH(QString, text);

    QCOMPARE(summInWords(amount, QStringLiteral("RUB"), QStringLiteral("kop")), text);
}

void TestSummInWords::groupWordsFollowTheCatalogue()
{
    // The words of the units were taken at the first call; the group words, "Minus " and
    // "Big money ..." are translated at every call.
    QCOMPARE(summInWords(-1000.0, QStringLiteral("RUB"), QStringLiteral("kop")),
             "<Minus ><1f ><1000 >RUB, 00 kop ");
    // The call above must come first: it ensures the unit words are taken with marks even when
    // this test runs alone. Afterwards "<1f >" keeps its marks while "Minus " and "1000 " lose
    // theirs.
    QCoreApplication::removeTranslator(&m_translator);
    QCOMPARE(summInWords(-1000.0, QStringLiteral("RUB"), QStringLiteral("kop")),
             "Minus <1f >1000 RUB, 00 kop ");
    QCOMPARE(summInWords(1e15, QString(), QString()), QStringLiteral("Big money ..."));
    QCoreApplication::installTranslator(&m_translator);
}

QTEST_GUILESS_MAIN(TestSummInWords)
#include "tst_summinwords.moc"
