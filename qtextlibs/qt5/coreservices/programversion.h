#pragma once

#include <QDateTime>
#include <QString>

// The program's version text, "4.1.95": the CMake project version, through the generated
// header pelmarkversion.h.
extern const QString programVersion;
// The build's date and time in ISO 8601 form (yyyy-MM-ddThh:mm:ss).
extern const QString programBuildDateTime;

// The build date-time text made from the compiler's date ("Apr 15 2016") and time
// ("17:29:47") texts, in ISO 8601 form; empty when they can't be read.
QString buildDateTimeFromCompilerTexts(const QString& date, const QString& time);

// A version number "major.minor.patch" with an optional pre-release suffix (a, b or rc
// and what follows, lower case). A text that does not parse leaves all parts unset (-1).
class VersionNumber
{
public:
    VersionNumber() = default;
    VersionNumber(const QString& text);  // NOLINT: parsed from text on purpose
    VersionNumber(const VersionNumber& other) = default;
    VersionNumber(VersionNumber&& other) noexcept;
    VersionNumber& operator=(const VersionNumber& other) = default;
    VersionNumber& operator=(VersionNumber&& other) noexcept;
    VersionNumber& operator=(const QString& text);
    ~VersionNumber();

    void swap(VersionNumber& other) noexcept;

    int major() const { return m_major; }
    int minor() const { return m_minor; }
    int patch() const { return m_patch; }
    QString suffix() const { return m_suffix; }

    bool isValid() const;
    // "%1.%2.%3%4", for example 4.2.0rc1.
    QString toString() const;

    bool operator==(const VersionNumber& other) const;
    bool operator!=(const VersionNumber& other) const;
    // Lower when the first differing number is lower, or, with equal numbers, when this
    // one has a suffix and the other none or a later one. The digits that follow the
    // suffix's letters compare as a number (rc2 comes before rc10).
    bool operator<(const VersionNumber& other) const;
    bool operator>(const VersionNumber& other) const;
    bool operator<=(const VersionNumber& other) const;
    bool operator>=(const VersionNumber& other) const;

private:
    int m_major = -1;
    int m_minor = -1;
    int m_patch = -1;
    QString m_suffix;
};

// A version number with the build's date-time.
class BuildVersion
{
public:
    // The program's own version and build date-time.
    BuildVersion();
    BuildVersion(const QString& version, const QString& buildDateTime);
    BuildVersion(const BuildVersion& other) = default;
    BuildVersion& operator=(const BuildVersion& other) = default;
    ~BuildVersion();

    VersionNumber number() const { return m_number; }
    int major() const { return m_number.major(); }
    int minor() const { return m_number.minor(); }
    int patch() const { return m_number.patch(); }
    QString suffix() const { return m_number.suffix(); }

    QDateTime buildDateTime() const;
    QString buildDateTimeText() const;
    void setBuildDateTime(const QString& isoText);

    bool isValid() const;

    // By number alone.
    bool equalNumber(const BuildVersion& other) const;
    bool lessNumber(const BuildVersion& other) const;
    bool greaterNumber(const BuildVersion& other) const;
    bool lessOrEqualNumber(const BuildVersion& other) const;
    bool greaterOrEqualNumber(const BuildVersion& other) const;

    // By number, then build date-time.
    bool operator==(const BuildVersion& other) const;
    bool operator!=(const BuildVersion& other) const;
    bool operator<(const BuildVersion& other) const;
    bool operator>(const BuildVersion& other) const;
    bool operator<=(const BuildVersion& other) const;
    bool operator>=(const BuildVersion& other) const;

private:
    VersionNumber m_number;
    QDateTime m_buildDateTime;
};

// Both texts parsed, then compared by the VersionNumber rules.
bool versionLess(const QString& first, const QString& second);
bool versionGreater(const QString& first, const QString& second);
bool versionEqual(const QString& first, const QString& second);
