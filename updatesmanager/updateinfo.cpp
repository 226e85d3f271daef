/*
 * Turns one JSON entry of the update information into typed fields and decides whether that entry
 * applies to a running version. Reading reports no errors: an unusable value leaves its field
 * empty, invalid or not above zero, and isValid sorts such entries out afterwards. checkVersion
 * therefore begins with isValid, then orders the versions through parseVersion and
 * compareVersions.
 */
#include "updateinfo.h"

#include "updateinfokeys.h"

#include <QCoreApplication>
#include <QDebug>
#include <QJsonValue>

#include <cmath>

namespace {

QString textOf(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isString() ? value.toString() : QString();
}

// A JSON number truncated toward zero to 32 bits; a number outside that range gives -1,
// which no valid entry has.
int sizeOf(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isDouble())
        return 0;
    // Truncation comes before the range test, so 2147483647.9 still fits as 2147483647, while
    // 2147483648 gives -1.
    const double number = std::trunc(value.toDouble());
    if (!std::isfinite(number) || number > 2147483647.0 || number < -2147483648.0)
        return -1;
    return static_cast<int>(number);
}

}  // namespace

UpdateInfo::UpdateInfo() = default;

UpdateInfo::UpdateInfo(const QJsonObject& object)
{
    fromJson(object);
}

UpdateInfo::UpdateInfo(const UpdateInfo& other) = default;
UpdateInfo& UpdateInfo::operator=(const UpdateInfo& other) = default;
UpdateInfo::~UpdateInfo() = default;

void UpdateInfo::fromJson(const QJsonObject& object)
{
    // The lower case lets checkVersion compare the minimum version with kAnyVersion exactly; a
    // caller of setMinimumVersion has to pass lower case itself.
    m_version = textOf(object, UpdateInfoKeys::kVersion).toLower();
    m_minimumVersion = textOf(object, UpdateInfoKeys::kMinimumVersion).toLower();
    m_build = QDateTime::fromString(textOf(object, UpdateInfoKeys::kBuild), Qt::ISODate);
    const QString type = textOf(object, UpdateInfoKeys::kResourceType).toLower();
    if (type == QLatin1String(UpdateInfoKeys::kFull))
        m_resourceType = Full;
    else if (type == QLatin1String(UpdateInfoKeys::kIncremental))
        m_resourceType = Incremental;
    else
        m_resourceType = Invalid;
    m_description = textOf(object, UpdateInfoKeys::kDescription);
    m_changelog = textOf(object, UpdateInfoKeys::kChangelog);
    m_file = textOf(object, UpdateInfoKeys::kFile);
    m_sha1 = QByteArray::fromHex(textOf(object, UpdateInfoKeys::kSha1).toLatin1());
    m_fileSize = sizeOf(object, UpdateInfoKeys::kFileSize);
}

bool UpdateInfo::isValid() const
{
    return !m_version.isEmpty() && !m_minimumVersion.isEmpty() && m_build.isValid()
        && m_resourceType != Invalid && !m_changelog.isEmpty() && !m_file.isEmpty() && !m_sha1.isEmpty()
        && m_fileSize > 0;
}

bool UpdateInfo::checkVersion(const QString& currentVersion, const QDateTime& currentBuild) const
{
    if (!isValid() || currentVersion.isEmpty() || !currentBuild.isValid())
        return false;
    VersionNumber current;
    VersionNumber offered;
    if (!parseVersion(currentVersion, current) || !parseVersion(m_version, offered))
        return false;
    const int order = compareVersions(current, offered);
    // Running 4.1.96 against an offered 4.1.95 gives 1: an older package is not offered.
    if (order == 1)
        return false;
    qDebug() << "COMPARE VERSION" << currentBuild << m_build;
    if (order == 0)
        return false;
    // A full package applies whatever its minimum version says. Only an incremental one goes on to
    // the tests below, since isValid has already refused the type Invalid.
    if (m_resourceType == Full)
        return true;
    if (m_minimumVersion == QLatin1String(UpdateInfoKeys::kAnyVersion))
        return true;
    VersionNumber minimum;
    if (!parseVersion(m_minimumVersion, minimum))
        return false;
    // The minimum itself is included: with a minimum of 4.1.90, version 4.1.90 applies and 4.1.89
    // does not.
    return compareVersions(current, minimum) != -1;
}

QString UpdateInfo::resourceTypeText() const
{
    switch (m_resourceType) {
    case Full:
        return QObject::tr("Full");
    case Incremental:
        return QObject::tr("Incremental");
    default:
        return QObject::tr("Invalid");
    }
}

bool UpdateInfo::operator==(const UpdateInfo& other) const
{
    return m_version == other.m_version && m_minimumVersion == other.m_minimumVersion
        && m_build == other.m_build && m_resourceType == other.m_resourceType
        && m_description == other.m_description && m_changelog == other.m_changelog && m_file == other.m_file
        && m_sha1 == other.m_sha1 && m_fileSize == other.m_fileSize;
}

bool UpdateInfo::operator!=(const UpdateInfo& other) const
{
    return !(*this == other);
}

void UpdateInfo::registerMetaType()
{
    qRegisterMetaType<UpdateInfo>("UpdateInfo");
}

bool parseVersion(const QString& text, VersionNumber& out)
{
    // The target is overwritten even when the text is no version, so use it only after a true
    // result.
    out = VersionNumber(text);
    return out.isValid();
}

int compareVersions(const VersionNumber& a, const VersionNumber& b)
{
    // Only the less-than operator is used, so two versions of which neither is less count as the
    // same.
    if (b < a)
        return 1;
    if (a < b)
        return -1;
    return 0;
}
