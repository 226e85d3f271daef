// Version texts: VersionNumber, BuildVersion, the update information's parseVersion and
// compareVersions, and the build date-time made from compiler texts.
// Input: UTF-8 lines: three version texts, a build date-time, a compiler date and time.
// Properties: a text that is no version leaves every part unset; a version written and
// read again is the same version; the order is strict and total (exactly one of <, ==, >;
// transitive) and compareVersions agrees with it; a valid build date-time survives its
// own text; a build date-time from compiler texts is empty or valid ISO 8601.

#include "fuzzsupport.h"
#include "programversion.h"
#include "updateinfo.h"

#include <QStringList>

namespace {

void checkPair(const VersionNumber& a, const VersionNumber& b)
{
    FUZZ_CHECK(int(a < b) + int(a == b) + int(a > b) == 1);
    FUZZ_CHECK((a < b) == (b > a));
    FUZZ_CHECK((a <= b) == !(a > b));
    FUZZ_CHECK((a >= b) == !(a < b));
    FUZZ_CHECK((a != b) == !(a == b));
    const int order = compareVersions(a, b);
    FUZZ_CHECK(order == compareVersions(b, a) * -1);
    FUZZ_CHECK((order == 0) == (a == b));
    FUZZ_CHECK((order < 0) == (a < b));
}

VersionNumber checkedVersion(const QString& text)
{
    const VersionNumber v(text);
    VersionNumber parsed;
    FUZZ_CHECK(parseVersion(text, parsed) == v.isValid());
    FUZZ_CHECK(parsed == v);
    if (!v.isValid()) {
        FUZZ_CHECK(v.major() == -1 && v.minor() == -1 && v.patch() == -1 && v.suffix().isEmpty());
        return v;
    }
    const VersionNumber again(v.toString());
    FUZZ_CHECK(again.isValid());
    FUZZ_CHECK(again == v);
    FUZZ_CHECK(again.toString() == v.toString());
    VersionNumber assigned;
    assigned = v.toString();
    FUZZ_CHECK(assigned == v);
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSupport::init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QStringList lines
        = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size)).split(QLatin1Char('\n'));
    const VersionNumber a = checkedVersion(lines.value(0));
    const VersionNumber b = checkedVersion(lines.value(1));
    const VersionNumber c = checkedVersion(lines.value(2));
    if (a.isValid() && b.isValid() && c.isValid()) {
        checkPair(a, b);
        checkPair(b, c);
        checkPair(a, c);
        if (a < b && b < c)
            FUZZ_CHECK(a < c);
        if (a > b && b > c)
            FUZZ_CHECK(a > c);
    }
    FUZZ_CHECK(versionLess(lines.value(0), lines.value(1)) == (a < b));
    FUZZ_CHECK(versionGreater(lines.value(0), lines.value(1)) == (a > b));
    FUZZ_CHECK(versionEqual(lines.value(0), lines.value(1)) == (a == b));

    const BuildVersion build(lines.value(0), lines.value(3));
    FUZZ_CHECK(build.isValid() == (a.isValid() && build.buildDateTime().isValid()));
    if (build.buildDateTime().isValid()) {
        const BuildVersion again(a.toString(), build.buildDateTimeText());
        FUZZ_CHECK(again.buildDateTime().isValid());
        FUZZ_CHECK(again.buildDateTimeText() == build.buildDateTimeText());
        FUZZ_CHECK(again.equalNumber(build));
    }
    const BuildVersion other(lines.value(1), lines.value(3));
    FUZZ_CHECK(int(build < other) + int(build == other) + int(build > other) == 1);

    const QString compiled = buildDateTimeFromCompilerTexts(lines.value(4), lines.value(5));
    if (!compiled.isEmpty())
        FUZZ_CHECK(QDateTime::fromString(compiled, Qt::ISODate).isValid());
    return 0;
}
