// The JSON text of variant trees with exact integers: byte for byte the text of Qt's own
// writer for every tree that holds no integer beyond 2^53 (form files, project files and
// pay packs are compared as text), and every digit of the integers beyond.

#include "exactjson.h"

#include <QDate>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QStringList>
#include <QVariantHash>
#include <QVariantList>
#include <QVariantMap>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <limits>

// Checks ExactJson::toJson against two kinds of expected text. For sameTextAsQt the expected bytes
// are computed during the test by qtText, from the same variant and format, so its rows carry
// inputs and no results. For integersKeepEveryDigit Qt's own text cannot serve, so the rows spell
// the expected bytes out. The helpers in the unnamed namespace build the inputs, and their random
// generators have fixed seeds, so a failing row fails again at the same byte. The two tests share
// no state and can run in either order.
PELMARK_USE_NAMESPACE

Q_DECLARE_METATYPE(QJsonDocument::JsonFormat)

namespace {

// Builds the text from raw UTF-16 units, so a row can hold lone surrogates and noncharacters
// exactly as given, which a UTF-8 literal could not express for the surrogates.
QString units(std::initializer_list<ushort> codes)
{
    QString text;
    for (ushort code : codes)
        text += QChar(code);
    return text;
}

// Gives the reference text. Conversions that Qt makes on the way, such as a date to a string, are
// thus in the expected bytes without being listed here. A value that is no map or list makes a
// null document, whose text is empty; the row "not a map or list" relies on that.
QByteArray qtText(const QVariant& value, QJsonDocument::JsonFormat format)
{
    return QJsonDocument::fromVariant(value).toJson(format);
}

// A form record as the form files hold them.
QVariantMap formRecord(int i)
{
    // For i = 3 the position is x 3, y 6, x1 8, y1 13 and z 3.0, and required is false. The z is a
    // double among ints, so a whole double has to be written without a fraction, and the locale
    // texts need escapes for the quotes and the newline.
    return QVariantMap{
        {QStringLiteral("position"),
         QVariantMap{{QStringLiteral("x"), i},
                     {QStringLiteral("y"), 2 * i},
                     {QStringLiteral("x1"), i + 5},
                     {QStringLiteral("y1"), 2 * i + 7},
                     {QStringLiteral("z"), double(i)}}},
        {QStringLiteral("required"), i % 2 == 0},
        {QStringLiteral("wgt"),
         QVariantMap{{QStringLiteral("className"), QStringLiteral("TextLabel")},
                     {QStringLiteral("objectName"), QStringLiteral("label_%1").arg(i)},
                     {QStringLiteral("alignment"), 132},
                     {QStringLiteral("autoSizeText"), true},
                     {QStringLiteral("localeText"),
                      QVariantMap{{QStringLiteral("en_US"), QStringLiteral("Pay \"%1\"\n").arg(i)},
                                  {QStringLiteral("ru_RU"), QString::fromUtf8("Оплата №%1").arg(i)}}}}}};
}

// The doubles' bit patterns of every kind: whole numbers, fractions, tiny and huge ones.
QVariantList randomNumbers(int count)
{
    // The fixed seed gives the same numbers at each run. Every round of the loop adds four of
    // them, so a count of 5000 makes 20000 numbers.
    QRandomGenerator random(57);
    QVariantList numbers;
    for (int i = 0; i < count; ++i) {
        const quint64 bits = random.generate64();
        double number = 0;
        // Copies the 64 random bits into the double unchanged. Some patterns are NaN or infinity,
        // for which JSON has no number.
        std::memcpy(&number, &bits, sizeof number);
        numbers << number;
        // A shift by 0 to 63 bits spreads the whole numbers over all magnitudes. They are doubles
        // in the variant, so even those beyond 2^53 belong to the texts that must equal Qt's.
        numbers << double(qint64(bits) >> (bits % 64));
        // The numerator runs from -1000000 to 1000000 and the divisor from 1 to 1000, so it is
        // never zero. Bits of 1000003 give 3 / 4 = 0.75.
        numbers << double(qint64(bits % 2000001) - 1000000) / double(1 + bits % 1000);
        // Scales a whole number below 1024 by a power of two from 2^-70 to 2^69, which reaches
        // both very small and very large values with few significant digits.
        numbers << std::ldexp(double(bits % 1024), int(bits % 140) - 70);
    }
    return numbers;
}

// Strings of control characters, ASCII, other BMP characters and surrogate pairs.
QVariantList randomStrings(int count)
{
    QRandomGenerator random(13);
    // Units at the edges of the encoding: 0x1f is the last of the low control characters, 0x80 the
    // first that needs two bytes in UTF-8, 0xe000 the first after the surrogates and 0xffff the
    // last unit there is.
    const ushort samples[]
        = {0x0, 0x1f, 0x7f, 0x80, 0xe9, 0x416, 0x2028, 0x4e2d, 0xe000, 0xfeff, 0xfffd, 0xffff};
    QVariantList strings;
    for (int i = 0; i < count; ++i) {
        QString text;
        // The length counts draws from 0 to 11, so empty strings occur too. A surrogate pair is
        // one draw of two units, so a text can be up to 22 units long.
        const int length = random.bounded(12);
        for (int c = 0; c < length; ++c) {
            switch (random.bounded(4)) {
            case 0:
                text += QChar(ushort(random.bounded(0x80)));
                break;
            case 1:
                text += QChar(samples[random.bounded(int(sizeof samples / sizeof *samples))]);
                break;
            case 2:
                // Stays between 0x80 and 0xd7ff, just below the surrogates, so that this case
                // cannot put a lone surrogate into the text.
                text += QChar(ushort(0x80 + random.bounded(0xd800 - 0x80)));
                break;
            default:
                // The high half has to come before the low half; in the other order they would be
                // two lone surrogates, which have rows of their own below.
                text += QChar(ushort(0xd800 + random.bounded(0x400)));
                text += QChar(ushort(0xdc00 + random.bounded(0x400)));
            }
        }
        strings << text;
    }
    return strings;
}

}  // namespace

// Qt Test runs the private slots as tests and calls the slot with the suffix _data first, to fill
// the table that QFETCH then reads row by row.
class TestExactJson : public QObject
{
    Q_OBJECT

private slots:
    // Every tree without integers beyond 2^53 reads as the same text as Qt writes, in both
    // formats; trees with values that only Qt converts (dates, byte arrays, hashes, floats,
    // lone surrogates, a key held twice) as well.
    void sameTextAsQt_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QJsonDocument::JsonFormat>("format");

        QVariantList records;
        for (int i = 0; i < 12; ++i)
            records << formRecord(i);
        QVariantMap multi{{QStringLiteral("a"), 1}};
        // QMap::insert would replace the 1 under "a", so insertMulti is needed to hold the key
        // twice. The push and pop limit the silenced deprecation warning to this one call.
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        multi.insertMulti(QStringLiteral("a"), 2);
        QT_WARNING_POP
        const QString allAscii = [] {
            // Holds the codes 0 to 127, with NUL, the quote and the backslash among them. The row
            // uses the text as key and as value, because keys need the same escapes.
            QString text;
            for (ushort c = 0; c < 0x80; ++c)
                text += QChar(c);
            return text;
        }();
        // The integers of the row "numbers" stop at 2^53 = 9007199254740992 on both sides; one
        // step further belongs to the other test. In "keys in order" the surrogate pair stands
        // beside 0xe000 because the two orders differ there: by UTF-16 units 0xd83d comes first,
        // by code points the pair comes last.
        const std::pair<const char*, QVariant> values[] = {
            {"form",
             QVariantMap{{QStringLiteral("widgets"), records},
                         {QStringLiteral("viewId"), QString()},
                         {QStringLiteral("subclassId"), QStringLiteral("")},
                         {QStringLiteral("gridRows"), 50},
                         {QStringLiteral("gridCols"), 50},
                         {QStringLiteral("properties"), QVariantMap()}}},
            {"empty map", QVariantMap()},
            {"empty list", QVariantList()},
            {"string list", QStringList{QStringLiteral("a"), QString(), QString::fromUtf8("б")}},
            {"empty string list", QStringList()},
            {"nested empties",
             QVariantList{
                 QVariantMap(), QVariantList(), QStringList(),
                 QVariantMap{{QStringLiteral("m"), QVariantMap()}, {QStringLiteral("l"), QVariantList()}},
                 QVariantList{QVariantList{QVariantList()}}}},
            {"every ASCII character", QVariantMap{{allAscii, allAscii}}},
            {"other characters",
             QVariantList{QString::fromUtf8("Ёлка, 中文, é, 😀, \u2028, \ufeff"),
                          units({0xfffe, 0xffff, 0xe000}), units({0xd83d, 0xde00, 0x41, 0xdbff, 0xdfff})}},
            {"keys in order",
             QVariantMap{{QString::fromUtf8("é"), 1},
                         {QStringLiteral("z"), 2},
                         {QStringLiteral("Z"), 3},
                         {units({0xd83d, 0xde00}), 4},
                         {units({0xe000}), 5},
                         {QString(), 6},
                         {QStringLiteral("a\"b"), 7}}},
            {"numbers",
             QVariantList{0,
                          -1,
                          std::numeric_limits<int>::min(),
                          std::numeric_limits<int>::max(),
                          std::numeric_limits<uint>::max(),
                          Q_INT64_C(1000000000000000),
                          Q_INT64_C(9007199254740992),
                          Q_INT64_C(-9007199254740992),
                          Q_UINT64_C(9007199254740992),
                          0.0,
                          -0.0,
                          0.1,
                          1.0 / 3,
                          -1e-7,
                          1e15,
                          1e19,
                          -1e19,
                          18446744073709551616.0,
                          1e21,
                          123456.789,
                          std::numeric_limits<double>::max(),
                          std::numeric_limits<double>::lowest(),
                          std::numeric_limits<double>::denorm_min(),
                          std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity()}},
            {"random numbers", randomNumbers(5000)},
            {"random strings", randomStrings(2000)},
            {"booleans and nothing",
             QVariantMap{{QStringLiteral("t"), true},
                         {QStringLiteral("f"), false},
                         {QStringLiteral("n"), QVariant()}}},
            {"date", QVariantMap{{QStringLiteral("d"), QDate(2024, 2, 29)}, {QStringLiteral("n"), 5}}},
            {"byte array", QVariantList{QByteArray("bytes\x01"), 1}},
            {"hash", QVariantList{QVariantHash{{QStringLiteral("b"), 1}, {QStringLiteral("a"), 2}}}},
            {"float", QVariantList{0.1f, 2.5f}},
            {"null pointer", QVariantList{QVariant::fromValue(nullptr)}},
            {"lone high surrogate at the end", QVariantList{units({0x41, 0xd800})}},
            {"lone high surrogate", QVariantList{units({0xd800, 0x41})}},
            {"lone low surrogate", QVariantList{units({0xdc00})}},
            {"lone surrogate in a key", QVariantMap{{units({0xdfff}), 1}}},
            {"key held twice", multi},
            {"not a map or list", QStringLiteral("text")},
        };
        for (const auto& value : values) {
            // The 24 values make 48 rows. The format is part of the row name, so a failure names
            // the layout that differs.
            QTest::addRow("%s, indented", value.first) << value.second << QJsonDocument::Indented;
            QTest::addRow("%s, compact", value.first) << value.second << QJsonDocument::Compact;
        }
    }
    void sameTextAsQt()
    {
        QFETCH(QVariant, value);
        QFETCH(QJsonDocument::JsonFormat, format);
        const QByteArray text = ExactJson::toJson(value, format);
        const QByteArray expected = qtText(value, format);
        // Looks for the first differing byte itself, because the random rows are far too long for
        // the cut-off texts of a plain comparison to show the place.
        if (text != expected) {
            int at = 0;
            // The size checks end the search when one text is the beginning of the other; the
            // place is then the length of the shorter one.
            while (at < text.size() && at < expected.size() && text.at(at) == expected.at(at))
                ++at;
            // Shows 60 bytes from 20 before the difference: one at byte 100 shows bytes 80 to 139,
            // one at byte 5 starts at 0. Both texts go into a single arg call, so a percent sign
            // and digit inside the first is not taken for a place marker.
            QFAIL(qPrintable(QStringLiteral("differs at byte %1: %2 instead of %3")
                                 .arg(at)
                                 .arg(QString::fromUtf8(text.mid(qMax(0, at - 20), 60)),
                                      QString::fromUtf8(expected.mid(qMax(0, at - 20), 60)))));
        }
    }

    // Integers beyond 2^53 keep every digit, where Qt would write the nearest double; the
    // rest of the text stays Qt's, also when the tree holds values that only Qt converts.
    void integersKeepEveryDigit_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QJsonDocument::JsonFormat>("format");
        QTest::addColumn<QByteArray>("expected");

        // 9007199254740993 is 2^53 + 1, the first positive whole number that a double cannot hold;
        // its neighbours among the doubles end in 992 and 994. The indented layout also ends with
        // a newline, which the compact one lacks.
        QTest::newRow("above 2^53") << QVariant(
            QVariantMap{{QStringLiteral("id"), Q_INT64_C(9007199254740993)}})
                                    << QJsonDocument::Indented
                                    << QByteArray("{\n    \"id\": 9007199254740993\n}\n");
        // The 7 beside the large number checks that small integers in the same list keep their
        // usual text.
        QTest::newRow("below -2^53") << QVariant(QVariantList{Q_INT64_C(-9007199254740993), 7})
                                     << QJsonDocument::Compact << QByteArray("[-9007199254740993,7]");
        // The largest quint64 does not fit a qint64 and would read as -1 if it were treated as
        // signed; as a double it would become 18446744073709551616.
        QTest::newRow("64-bit limits")
            << QVariant(QVariantList{std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(),
                                     std::numeric_limits<quint64>::max()})
            << QJsonDocument::Compact
            << QByteArray("[-9223372036854775808,9223372036854775807,18446744073709551615]");
        // The number lies two levels down, in a map inside a list, so the exact writing has to
        // reach through both kinds of container.
        QTest::newRow("nested") << QVariant(
            QVariantMap{{QStringLiteral("a"),
                         QVariantList{QVariantMap{{QStringLiteral("b"), Q_UINT64_C(9007199254740995)}}}}})
                                << QJsonDocument::Compact << QByteArray("{\"a\":[{\"b\":9007199254740995}]}");
        // The date needs Qt's conversion while the integer next to it must not go through a
        // double, so one list has to combine both ways.
        QTest::newRow("beside a date")
            << QVariant(QVariantList{Q_INT64_C(9007199254740993), QDate(2024, 1, 2)})
            << QJsonDocument::Compact << QByteArray("[9007199254740993,\"2024-01-02\"]");
    }
    void integersKeepEveryDigit()
    {
        QFETCH(QVariant, value);
        QFETCH(QJsonDocument::JsonFormat, format);
        QFETCH(QByteArray, expected);
        QCOMPARE(ExactJson::toJson(value, format), expected);
    }
};

// The guiless main creates a QCoreApplication, so no display is needed. The moc file is included
// below because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestExactJson)
#include "tst_exactjson.moc"
