// Money texts and maps: FixNumber and ExtFixNumber read from typed amounts and from their
// map form, then added, subtracted and compared.
// Input: one byte of decimals, one byte of rounding mode, then UTF-8 texts separated by
// "|": two amounts and a map's "rm" and "value".
// Properties: a refused text leaves the number as it was; what was read is written and
// read back to the same minor units (with "." and with ","); with no more fraction digits
// than minor units every rounding mode reads the same value, and with more, truncation
// lies at most one minor unit below any other mode; comparison is a total order that
// agrees with itself both ways; a sum without overflow gives back the left operand when
// the right one is subtracted again; the map form reads back to the same number.

#include "extfixnumber.h"
#include "fixnumber.h"
#include "fuzzsupport.h"

#include <QStringList>

namespace {

qint32 powerOfTen(int n)
{
    qint32 m = 1;
    while (n-- > 0)
        m *= 10;
    return m;
}

int fractionDigits(const QString& text)
{
    const int point = qMax(text.indexOf(QLatin1Char('.')), text.indexOf(QLatin1Char(',')));
    return point < 0 ? 0 : text.size() - point - 1;
}

// A number from a typed amount, or from a bare count of minor units (which may be
// negative or far out of the typed range), or 0.
FixNumber numberFrom(qint32 multiplier, const QString& text)
{
    FixNumber n(multiplier);
    if (n.fromString(text))
        return n;
    FUZZ_CHECK(n.value() == 0 && n.multiplier() == multiplier);
    bool ok = false;
    const qint64 raw = text.toLongLong(&ok);
    if (ok)
        n.setValue(raw);
    return n;
}

void checkOrder(const FixNumber& a, const FixNumber& b)
{
    const int relations = int(a < b) + int(a == b) + int(a > b);
    FUZZ_CHECK(relations == 1);
    FUZZ_CHECK((a < b) == (b > a));
    FUZZ_CHECK((a == b) == (b == a));
    FUZZ_CHECK((a <= b) == !(a > b));
    FUZZ_CHECK((a >= b) == !(a < b));
    FUZZ_CHECK((a != b) == !(a == b));
}

void checkArithmetic(const FixNumber& a, const FixNumber& b)
{
    bool ok = false;
    const FixNumber sum = a.added(b, &ok);
    if (ok && a.multiplier() == b.multiplier() && a.multiplier() != 0) {
        bool back = false;
        const FixNumber difference = sum.subtracted(b, &back);
        FUZZ_CHECK(back);
        FUZZ_CHECK(difference.value() == a.value());
        FUZZ_CHECK(difference == a);
        if (b.value() > 0 && b.multiplier() > 0)
            FUZZ_CHECK(sum > a);
    }
    if (!ok)
        FUZZ_CHECK(sum.value() == a.value() && sum.multiplier() == a.multiplier());

    FixNumber inPlace = a;
    const bool added = inPlace.add(b);
    if (!added)
        FUZZ_CHECK(inPlace.value() == a.value() && inPlace.multiplier() == a.multiplier());
    FixNumber minus = a;
    const bool subtracted = minus.subtract(b);
    if (!subtracted)
        FUZZ_CHECK(minus.value() == a.value() && minus.multiplier() == a.multiplier());
}

void checkMap(const FixNumber& n)
{
    FixNumber back(7, qint64(12345));
    const bool read = back.fromVariantMap(n.toVariantMap());
    FUZZ_CHECK(read);
    if (n.multiplier() == 0) {
        FUZZ_CHECK(n.toVariantMap().isEmpty());
        return;
    }
    FUZZ_CHECK(back.multiplier() == n.multiplier());
    FUZZ_CHECK(back.value() == n.value());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSupport::init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const int decimals = data[0] % 10;
    const qint32 multiplier = powerOfTen(decimals);
    const int mode = data[1] % 6;
    const QStringList texts
        = QString::fromUtf8(reinterpret_cast<const char*>(data) + 2, int(size) - 2).split(QLatin1Char('|'));
    const QString first = texts.value(0);
    const QString second = texts.value(1);

    // Reading and writing back.
    FixNumber typed(multiplier);
    if (typed.fromString(first)) {
        for (const QChar point : {QLatin1Char('.'), QLatin1Char(',')}) {
            const QString written = typed.toString(point, QChar());
            FixNumber again(multiplier);
            FUZZ_CHECK(again.fromString(written));
            FUZZ_CHECK(again.value() == typed.value());
        }
        FUZZ_CHECK(typed.toString(QLatin1Char('.'), QLatin1Char(' ')).remove(QLatin1Char(' '))
                   == typed.toString(QLatin1Char('.'), QChar()));

        ExtFixNumber rounded(multiplier, mode);
        ExtFixNumber truncated(multiplier, 5);
        const bool roundedRead = rounded.fromString(first);
        FUZZ_CHECK(truncated.fromString(first));
        if (fractionDigits(first) <= decimals) {
            FUZZ_CHECK(roundedRead);
            FUZZ_CHECK(rounded.value() == typed.value());
            FUZZ_CHECK(truncated.value() == typed.value());
        } else if (roundedRead) {
            FUZZ_CHECK(rounded.value() - truncated.value() <= 1);
            FUZZ_CHECK(rounded.value() >= truncated.value());
            FUZZ_CHECK(typed.value() - truncated.value() <= 1);
        }
    } else {
        FUZZ_CHECK(typed.value() == 0);
        ExtFixNumber rounded(multiplier, qint64(-3), mode);
        FUZZ_CHECK(!rounded.fromString(first) || fractionDigits(first) > decimals);
        if (fractionDigits(first) <= decimals)
            FUZZ_CHECK(rounded.value() == -3);
    }

    // Arithmetic and order, within a scale and across scales.
    const FixNumber a = numberFrom(multiplier, first);
    const FixNumber b = numberFrom(multiplier, second);
    const FixNumber c = numberFrom(powerOfTen((decimals + 3) % 10), second);
    checkOrder(a, b);
    checkOrder(a, c);
    checkArithmetic(a, b);
    checkArithmetic(a, c);
    checkArithmetic(b, a);
    ExtFixNumber ext(multiplier, a.value(), mode);
    ext += b;
    ext -= c;
    FUZZ_CHECK(ext.roundingMode() == mode);

    // Map form, of the numbers and of a map from the input.
    checkMap(a);
    checkMap(c);
    QVariantMap map;
    if (texts.size() > 2)
        map.insert(QStringLiteral("rm"), texts.at(2));
    if (texts.size() > 3)
        map.insert(QStringLiteral("value"), texts.at(3));
    FixNumber mapped;
    if (mapped.fromVariantMap(map) && mapped.multiplier() != 0)
        checkMap(mapped);
    if (!map.isEmpty()) {
        FixNumber asNumbers;
        QVariantMap numbers;
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            numbers.insert(it.key(), it.value().toString().toDouble());
        asNumbers.fromVariantMap(numbers);
    }
    return 0;
}
