/*
 * Parses version texts into three numbers and a suffix, orders them, and pairs them with a build
 * date-time. Parsing goes through VersionNumber's assignment from text, and ordering rests on its
 * less-than, which calls suffixLess; the BuildVersion operators and the versionLess family build
 * on those two. A text that does not parse raises no error: it gives an unset number that still
 * compares, below every valid one.
 */
#include "programversion.h"

#include "pelmarkversion.h"

#include <QLocale>
#include <QStringList>

#include <utility>

QString buildDateTimeFromCompilerTexts(const QString& date, const QString& time)
{
    // The compiler pads a one-digit day with a second blank; simplified() folds the two into one
    // so that the single d of the format matches. The English locale is needed because the month
    // name is English whatever the system's language.
    const QString text = QStringLiteral("%1 %2").arg(date, time).simplified();
    const QDateTime dateTime
        = QLocale(QStringLiteral("en")).toDateTime(text, QStringLiteral("MMM d yyyy hh:mm:ss"));
    return dateTime.toString(Qt::ISODate);
}

// Both globals are filled during static initialisation, so a static object of another source file
// must not count on them in its constructor.
const QString programVersion = QStringLiteral(PELMARK_VERSION_TEXT);
const QString programBuildDateTime
    = buildDateTimeFromCompilerTexts(QStringLiteral(__DATE__), QStringLiteral(__TIME__));

namespace {

// Splits a suffix into its letters, the digits that follow them and the rest.
struct SuffixParts
{
    QString letters;
    QString digits;
    QString rest;
};

// For "rc10-2" the parts are "rc", "10" and "-2"; a part that is absent stays empty. Only ASCII
// letters and digits count, so characters of other scripts land in the rest.
SuffixParts splitSuffix(const QString& suffix)
{
    SuffixParts parts;
    int i = 0;
    while (i < suffix.size() && suffix.at(i).isLetter() && suffix.at(i).unicode() < 128)
        ++i;
    parts.letters = suffix.left(i);
    const int digitsStart = i;
    while (i < suffix.size() && suffix.at(i) >= QLatin1Char('0') && suffix.at(i) <= QLatin1Char('9'))
        ++i;
    parts.digits = suffix.mid(digitsStart, i - digitsStart);
    parts.rest = suffix.mid(i);
    return parts;
}

// Compares digit texts as numbers of any length.
int compareDigits(QString a, QString b)
{
    // Without leading zeros the longer text is the larger number, so nothing is converted and
    // nothing can overflow. One digit is kept, so "00" becomes "0".
    while (a.size() > 1 && a.startsWith(QLatin1Char('0')))
        a.remove(0, 1);
    while (b.size() > 1 && b.startsWith(QLatin1Char('0')))
        b.remove(0, 1);
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return QString::compare(a, b);
}

// Orders two non-empty suffixes: letters as text, then the number after them, then the
// rest as text; texts that are still equal in this sense fall back to text order.
bool suffixLess(const QString& a, const QString& b)
{
    const SuffixParts pa = splitSuffix(a);
    const SuffixParts pb = splitSuffix(b);
    if (pa.letters != pb.letters)
        return QString::compare(pa.letters, pb.letters) < 0;
    // For rc2 and rc10 the letters match and "2" is shorter than "10", so rc2 comes first; plain
    // text order would put rc10 first.
    if (!pa.digits.isEmpty() && !pb.digits.isEmpty()) {
        const int byNumber = compareDigits(pa.digits, pb.digits);
        if (byNumber != 0)
            return byNumber < 0;
        if (pa.rest != pb.rest)
            return QString::compare(pa.rest, pb.rest) < 0;
    }
    // Reached when either number is missing or the parts are equal in value: "rc01" and "rc1"
    // still need an order, because operator== tells them apart by text.
    return QString::compare(a, b) < 0;
}

}  // namespace

VersionNumber::VersionNumber(const QString& text)
{
    *this = text;
}

// The numbers are copied, not reset: a moved-from version can still look valid without its suffix,
// so assign it anew before use.
VersionNumber::VersionNumber(VersionNumber&& other) noexcept
    : m_major(other.m_major)
    , m_minor(other.m_minor)
    , m_patch(other.m_patch)
    , m_suffix(std::move(other.m_suffix))
{ }

VersionNumber& VersionNumber::operator=(VersionNumber&& other) noexcept
{
    m_major = other.m_major;
    m_minor = other.m_minor;
    m_patch = other.m_patch;
    m_suffix = std::move(other.m_suffix);
    return *this;
}

VersionNumber::~VersionNumber() = default;

VersionNumber& VersionNumber::operator=(const QString& text)
{
    // Unset first, so that every early return below leaves an invalid version and nothing of the
    // old one.
    m_major = m_minor = m_patch = -1;
    m_suffix.clear();

    // Exactly three parts are required: "4.2" fails, and so does "4.2.0rc1.1", whose last dot
    // makes a fourth part.
    const QStringList parts = text.simplified().split(QLatin1Char('.'), Qt::KeepEmptyParts);
    if (parts.size() != 3)
        return *this;
    bool ok = false;
    const int major = parts.at(0).toInt(&ok);
    if (!ok)
        return *this;
    const int minor = parts.at(1).toInt(&ok);
    if (!ok)
        return *this;

    const QString third = parts.at(2).toLower();
    QString patchText = third;
    QString suffix;
    // Cuts the third part at the mark: "4.2.0RC1" arrives here as "0rc1", which gives the patch
    // text "0" and the suffix "rc1". With no mark the whole part must be a number.
    for (const QLatin1String mark : {QLatin1String("a"), QLatin1String("b"), QLatin1String("rc")}) {
        const int at = third.indexOf(mark);
        if (at >= 0) {
            patchText = third.left(at);
            suffix = third.mid(at);
            break;
        }
    }
    const int patch = patchText.toInt(&ok);
    // A negative number makes no version either.
    if (!ok || major < 0 || minor < 0 || patch < 0)
        return *this;

    m_major = major;
    m_minor = minor;
    m_patch = patch;
    m_suffix = suffix;
    return *this;
}

void VersionNumber::swap(VersionNumber& other) noexcept
{
    std::swap(m_major, other.m_major);
    std::swap(m_minor, other.m_minor);
    std::swap(m_patch, other.m_patch);
    m_suffix.swap(other.m_suffix);
}

bool VersionNumber::isValid() const
{
    return m_major >= 0 && m_minor >= 0 && m_patch >= 0;
}

QString VersionNumber::toString() const
{
    // The suffix goes in last, so a percent sign in it is not taken for a place marker. An unset
    // version gives "-1.-1.-1".
    return QStringLiteral("%1.%2.%3%4").arg(m_major).arg(m_minor).arg(m_patch).arg(m_suffix);
}

bool VersionNumber::operator==(const VersionNumber& other) const
{
    return m_major == other.m_major && m_minor == other.m_minor && m_patch == other.m_patch
        && m_suffix == other.m_suffix;
}

bool VersionNumber::operator!=(const VersionNumber& other) const
{
    return !(*this == other);
}

bool VersionNumber::operator<(const VersionNumber& other) const
{
    if (m_major != other.m_major)
        return m_major < other.m_major;
    if (m_minor != other.m_minor)
        return m_minor < other.m_minor;
    if (m_patch != other.m_patch)
        return m_patch < other.m_patch;
    // With equal numbers a release stands above its pre-releases (4.2.0rc1 is lower than 4.2.0),
    // so without a suffix this one can't be the lower.
    if (m_suffix.isEmpty())
        return false;
    if (other.m_suffix.isEmpty())
        return true;
    return suffixLess(m_suffix, other.m_suffix);
}

bool VersionNumber::operator>(const VersionNumber& other) const
{
    return other < *this;
}

bool VersionNumber::operator<=(const VersionNumber& other) const
{
    return *this < other || *this == other;
}

bool VersionNumber::operator>=(const VersionNumber& other) const
{
    return other < *this || *this == other;
}

BuildVersion::BuildVersion()
    : BuildVersion(programVersion, programBuildDateTime)
{ }

BuildVersion::BuildVersion(const QString& version, const QString& buildDateTime)
    : m_number(version)
    , m_buildDateTime(QDateTime::fromString(buildDateTime, Qt::ISODate))
{ }

BuildVersion::~BuildVersion() = default;

QDateTime BuildVersion::buildDateTime() const
{
    return m_buildDateTime;
}

QString BuildVersion::buildDateTimeText() const
{
    return m_buildDateTime.toString(Qt::ISODate);
}

void BuildVersion::setBuildDateTime(const QString& isoText)
{
    m_buildDateTime = QDateTime::fromString(isoText, Qt::ISODate);
}

bool BuildVersion::isValid() const
{
    return m_number.isValid() && m_buildDateTime.isValid();
}

bool BuildVersion::equalNumber(const BuildVersion& other) const
{
    return m_number == other.m_number;
}
bool BuildVersion::lessNumber(const BuildVersion& other) const
{
    return m_number < other.m_number;
}
bool BuildVersion::greaterNumber(const BuildVersion& other) const
{
    return m_number > other.m_number;
}
bool BuildVersion::lessOrEqualNumber(const BuildVersion& other) const
{
    return m_number <= other.m_number;
}
bool BuildVersion::greaterOrEqualNumber(const BuildVersion& other) const
{
    return m_number >= other.m_number;
}

bool BuildVersion::operator==(const BuildVersion& other) const
{
    return m_number == other.m_number && m_buildDateTime == other.m_buildDateTime;
}

bool BuildVersion::operator!=(const BuildVersion& other) const
{
    return !(*this == other);
}

bool BuildVersion::operator<(const BuildVersion& other) const
{
    if (m_number < other.m_number)
        return true;
    // A higher number fails both tests, so the date-time decides only between builds of the same
    // number.
    return m_number == other.m_number && m_buildDateTime < other.m_buildDateTime;
}

bool BuildVersion::operator>(const BuildVersion& other) const
{
    return other < *this;
}

bool BuildVersion::operator<=(const BuildVersion& other) const
{
    return *this < other || *this == other;
}

bool BuildVersion::operator>=(const BuildVersion& other) const
{
    return other < *this || *this == other;
}

bool versionLess(const QString& first, const QString& second)
{
    return VersionNumber(first) < VersionNumber(second);
}

bool versionGreater(const QString& first, const QString& second)
{
    return VersionNumber(first) > VersionNumber(second);
}

// Two texts that both fail to parse count as equal, since both give the unset number.
bool versionEqual(const QString& first, const QString& second)
{
    return VersionNumber(first) == VersionNumber(second);
}
