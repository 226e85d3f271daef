#include "connectionvalues.h"

#include "srvconnectionsettings.h"

#include <QDebug>

namespace {

// The images port by the rule of the server port: a stored value that is no port reads as
// the default.
quint16 imagesPortOf(const QVariant& stored)
{
    bool ok = false;
    const qulonglong number = stored.toULongLong(&ok);
    if (!ok || number < 1 || number > 65535) {
        qWarning() << "The stored images port" << stored.toString() << "is no port; using"
                   << ConnectionValues::kDefaultImagesPort;
        return ConnectionValues::kDefaultImagesPort;
    }
    return static_cast<quint16>(number);
}

}  // namespace

ConnectionValues ConnectionValues::read()
{
    const SrvConnectionSettings settings;
    const QString group = QLatin1String(kGroup);
    ConnectionValues values;
    values.host = settings.host();
    values.port = settings.port();
    values.providersPageSize = settings.downloadedProvidersCount();
    values.imagesHost
        = settings.value(group, QLatin1String(kImagesHostKey), QLatin1String(kDefaultImagesHost)).toString();
    values.imagesPort
        = imagesPortOf(settings.value(group, QLatin1String(kImagesPortKey), int(kDefaultImagesPort)));
    return values;
}
