/*
 * Keeps the address of the update information as text in the application's settings, with a
 * built-in fallback.
 */
#include "updateserversettings.h"

UpdateServerSettings::UpdateServerSettings()
    : AbstractSettingsClass(AbstractSettingsClass::applicationName(), AbstractSettingsClass::scope())
{ }

UpdateServerSettings::~UpdateServerSettings() = default;

QUrl UpdateServerSettings::infoUrl() const
{
    const QString text = value(QLatin1String(kGroup), QLatin1String(kInfoUrlKey), QString()).toString();
    // An empty stored text counts as none, so storing an empty QUrl brings the default back.
    return QUrl(text.isEmpty() ? QString::fromLatin1(kDefaultInfoUrl) : text, QUrl::TolerantMode);
}

void UpdateServerSettings::setInfoUrl(const QUrl& url)
{
    setValue(QLatin1String(kGroup), QLatin1String(kInfoUrlKey), url.toString());
}
