/*
 * Keeps the update package's file name and digest as two separate texts of one settings group;
 * either reads as an empty text until it is stored.
 */
#include "updatessettings.h"

namespace {
const QString kGroup = QStringLiteral("UPDATES");
}

UpdatesSettings::UpdatesSettings()
    : AbstractSettingsClass(AbstractSettingsClass::applicationName(), AbstractSettingsClass::scope())
{ }

UpdatesSettings::~UpdatesSettings() = default;

QString UpdatesSettings::filename() const
{
    return value(kGroup, QStringLiteral("filename"), QString()).toString();
}

void UpdatesSettings::setFilename(const QString& fileName)
{
    setValue(kGroup, QStringLiteral("filename"), fileName);
}

QString UpdatesSettings::checksumm() const
{
    return value(kGroup, QStringLiteral("checksumm"), QString()).toString();
}

void UpdatesSettings::setChecksumm(const QString& checksum)
{
    // The key must match the one checksumm() reads, or a stored digest would come back empty.
    setValue(kGroup, QStringLiteral("checksumm"), checksum);
}
