// Transaction ids, check codes and short check codes: their CRCs, bit layouts and texts
// for given dates and times, and the forms that read the clock.

#include "checkcode.h"
#include "transactionid.h"

#include <QRegularExpression>
#include <QtTest>

// Checks three kinds of code built from a source number, a data string and a date or time: the
// 64-bit transaction id, the check code and the short check code. Tables of fixed inputs pin the
// two CRCs first and then the values and texts that contain them, so a failure in crcs also
// explains failures in the ids and short codes. The forms that take no time cannot have fixed
// results, so they are tested by text pattern, range and neighbouring dates. The summer time row
// needs a local time zone whose clocks went forward in March 2015.
PELMARK_USE_NAMESPACE

namespace {

QDateTime local(int year, int month, int day, int hour, int minute, int second = 0, int ms = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, ms), Qt::LocalTime);
}

const QByteArray kCheckData("123456789");

}  // namespace

class TestPaymentIds : public QObject
{
    Q_OBJECT

private slots:
    void crcs_data();
    void crcs();
    void transactionIds_data();
    void transactionIds();
    void sameDaySameId();
    void uniqueTexts_data();
    void uniqueTexts();
    void clockForms();
    void checkCodes_data();
    void checkCodes();
};

void TestPaymentIds::crcs_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<uint>("crc24");
    QTest::addColumn<uint>("crc16");

    // The nine digits are the customary check input for CRCs. The empty row pins the results with
    // no byte to process: 0xFFFFFF for crc24 and 0 for crc16.
    QTest::newRow("check string") << kCheckData << 0xD0D811u << 0xBB3Du;
    QTest::newRow("nothing") << QByteArray() << 0xFFFFFFu << 0u;
}

void TestPaymentIds::crcs()
{
    QFETCH(QByteArray, data);
    QFETCH(uint, crc24);
    QFETCH(uint, crc16);

    QCOMPARE(TransactionId::crc24(data), crc24);
    QCOMPARE(uint(ShortCheckCode::crc16(data)), crc16);
    QVERIFY(TransactionId::crc24(data) <= 0xFFFFFFu);
}

// From the top, an id holds a 0 bit, a 1 bit, 22 bits of source, 7 bits of year since 2000, 4 of
// month, 5 of day and 24 of CRC. For 1 June 2015 the date bits are 15 * 512 + 6 * 32 + 1 = 7873 =
// 0x1ec1; between source 000001 and CRC d0d811 they give 4000-011e-c1d0-d811.
void TestPaymentIds::transactionIds_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("text");

    QTest::newRow("source 1, 1 June 2015") << 1 << kCheckData << QDate(2015, 6, 1) << "4000-011e-c1d0-d811";
    QTest::newRow("only 22 bits of the source")
        << 0x400001 << kCheckData << QDate(2015, 6, 1) << "4000-011e-c1d0-d811";
    // -1 fills all 22 source bits and still leaves the top bit clear, so the id stays positive.
    QTest::newRow("negative source") << -1 << kCheckData << QDate(2015, 6, 1) << "7fff-ff1e-c1d0-d811";
    QTest::newRow("last day of 2099, no data")
        << 0 << QByteArray() << QDate(2099, 12, 31) << "4000-00c7-9fff-ffff";
    QTest::newRow("year 2000") << 5 << QByteArray() << QDate(2000, 1, 1) << "4000-0500-21ff-ffff";
}

void TestPaymentIds::transactionIds()
{
    QFETCH(int, source);
    QFETCH(QByteArray, data);
    QFETCH(QDate, date);
    QFETCH(QString, text);

    QCOMPARE(TransactionId::text(source, data, date), text);
    const qint64 value = TransactionId::generate(source, data, date);
    QVERIFY(value > 0);
    QCOMPARE(QStringLiteral("%1").arg(quint64(value), 16, 16, QLatin1Char('0')),
             QString(text).remove(QLatin1Char('-')));
    QCOMPARE(TransactionId(source, data, date).value(), value);
    QCOMPARE(value & 0xFFFFFF, qint64(TransactionId::crc24(data)));
}

void TestPaymentIds::sameDaySameId()
{
    const QDate day(2015, 6, 30);
    QCOMPARE(TransactionId::generate(42, "pack", day), TransactionId::generate(42, "pack", day));
    // 30 June and 1 July differ in the month and day bits, 6 * 32 + 30 = 222 against 7 * 32 + 1 =
    // 225.
    QVERIFY(TransactionId::generate(42, "pack", day) != TransactionId::generate(42, "pack", day.addDays(1)));
    QVERIFY(TransactionId::generate(42, "pack", day) != TransactionId::generate(42, "pack!", day));
}

// The suffix is the minutes since the month began, then the milliseconds within the minute, both
// in hex. 10:05:07.089 on the 1st gives 605 = 025d and 7089 = 1bb1; the last minute of July gives
// 30 * 1440 + 1439 = 44639 = ae5f. The summer time row counts elapsed time: 729 hours are 43740
// minutes = aadc.
void TestPaymentIds::uniqueTexts_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("suffix");

    QTest::newRow("first of the month") << local(2015, 6, 1, 10, 5, 7, 89) << "-025d-1bb1";
    QTest::newRow("midnight") << local(2015, 6, 1, 0, 0) << "-0000-0000";
    QTest::newRow("end of a long month") << local(2015, 7, 31, 23, 59, 59, 999) << "-ae5f-ea5f";
    // From 1 March to 31 March the clocks went forward one hour: 30 days, 10 hours less
    // one hour have passed.
    QTest::newRow("across the change to summer time") << local(2015, 3, 31, 10, 0) << "-aadc-0000";
}

void TestPaymentIds::uniqueTexts()
{
    QFETCH(QDateTime, now);
    QFETCH(QString, suffix);

    QCOMPARE(TransactionId::uniqueText(1, kCheckData, now),
             TransactionId::text(1, kCheckData, now.date()) + suffix);
    // A millisecond later the text differs.
    QVERIFY(TransactionId::uniqueText(1, kCheckData, now.addMSecs(1))
            != TransactionId::uniqueText(1, kCheckData, now));
}

void TestPaymentIds::clockForms()
{
    // Midnight may pass during the call, so the date is taken before and after it and the id may
    // match either day.
    const QDate before = QDate::currentDate();
    const qint64 id = TransactionId::generate(7, "x");
    const QDate after = QDate::currentDate();
    QVERIFY(id == TransactionId::generate(7, "x", before) || id == TransactionId::generate(7, "x", after));
    QCOMPARE(TransactionId(7, "x").value() >> 24, id >> 24);

    // The first digit is 4 to 7 because the top two bits of an id are 01.
    QVERIFY(QRegularExpression(QStringLiteral("^[4-7][0-9a-f]{3}(-[0-9a-f]{4}){3}-[0-9a-f]{4,}-[0-9a-f]{4}$"))
                .match(TransactionId::uniqueText(7, "x"))
                .hasMatch());
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{4}-[0-9a-f]{4}$"))
                .match(CheckCode::text(7, "x"))
                .hasMatch());
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9]{3}-[0-9]{3}$"))
                .match(ShortCheckCode::text(7, "x"))
                .hasMatch());
    const int upper = ShortCheckCode(7, "x").value() >> 16;
    QVERIFY(upper >= 1 && upper <= 14);
}

// The input joins the source as an unsigned 32-bit decimal, the time without milliseconds and the
// data, with no separators; -1 becomes 4294967295. The short code is (day % 14 + 1) * 65536 plus
// the CRC-16 of that input. The 13th gives 14 * 65536 + 27883 = 945387, while the 14th and the
// 28th both start again at 1, so 65536 + 23897 = 89433 needs a leading zero: 089-433.
void TestPaymentIds::checkCodes_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("checkCode");
    QTest::addColumn<QString>("shortCode");

    QTest::newRow("1st") << 1 << local(2015, 6, 1, 10, 5, 7, 500) << QByteArray("12015-06-01T10:05:07payload")
                         << "61b9-f5f0"
                         << "192-539";
    QTest::newRow("13th") << 1 << local(2015, 6, 13, 10, 5, 7) << QByteArray("12015-06-13T10:05:07payload")
                          << "5ad7-d3d6"
                          << "945-387";
    QTest::newRow("14th") << 1 << local(2015, 6, 14, 10, 5, 7) << QByteArray("12015-06-14T10:05:07payload")
                          << "7a45-af9d"
                          << "089-433";
    QTest::newRow("28th") << 1 << local(2015, 6, 28, 10, 5, 7) << QByteArray("12015-06-28T10:05:07payload")
                          << "05db-1aae"
                          << "072-300";
    QTest::newRow("source -1") << -1 << local(2015, 6, 13, 10, 5, 7)
                               << QByteArray("42949672952015-06-13T10:05:07payload") << "a96a-385d"
                               << "937-850";
}

void TestPaymentIds::checkCodes()
{
    QFETCH(int, source);
    QFETCH(QDateTime, now);
    QFETCH(QByteArray, input);
    QFETCH(QString, checkCode);
    QFETCH(QString, shortCode);

    QCOMPARE(CheckCode::input(source, "payload", now), input);
    QCOMPARE(CheckCode::text(source, "payload", now), checkCode);
    QCOMPARE(CheckCode(source, "payload", now).value(), CheckCode::generate(source, "payload", now));
    QCOMPARE(ShortCheckCode::text(source, "payload", now), shortCode);
    const int value = ShortCheckCode::generate(source, "payload", now);
    QCOMPARE(value >> 16, now.date().day() % 14 + 1);
    QCOMPARE(value & 0xFFFF, int(ShortCheckCode::crc16(input)));
    // 983039 is 14 * 65536 + 65535, the largest possible short code, so six decimal digits are
    // enough.
    QVERIFY(value <= 983039);
}

QTEST_GUILESS_MAIN(TestPaymentIds)
#include "tst_paymentids.moc"
