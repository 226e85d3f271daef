#include "connectionvalues.h"

#include "abstractsettingsclass.h"

namespace {

// A port is stored as an integer and used as its low 16 bits; text that is no number
// reads as 0.
quint16 portValue(const QVariant& value)
{
    return static_cast<quint16>(value.toUInt() & 0xFFFFu);
}

}  // namespace

ConnectionValues ConnectionValues::read()
{
    const AbstractSettingsClass settings(AbstractSettingsClass::applicationName(),
                                         AbstractSettingsClass::scope());
    const QString group = QLatin1String(kGroup);
    ConnectionValues values;
    values.host = settings.value(group, QLatin1String(kHostKey), QLatin1String(kDefaultHost)).toString();
    values.port = portValue(settings.value(group, QLatin1String(kPortKey), kDefaultPort));
    values.providersPageSize = settings.value(group, QLatin1String(kPageSizeKey), kDefaultPageSize).toInt();
    values.imagesHost
        = settings.value(group, QLatin1String(kImagesHostKey), QLatin1String(kDefaultImagesHost)).toString();
    values.imagesPort = portValue(settings.value(group, QLatin1String(kImagesPortKey), kDefaultPort));
    return values;
}
