#pragma once

#include "abstractsettingsclass.h"

#include <QUrl>

// Where the update information file is fetched from (group "UPDATES", key "infoUrl"): an
// absolute HTTPS address, by default the information file on the program's update server.
class UpdateServerSettings : public AbstractSettingsClass
{
public:
    static constexpr const char kGroup[] = "UPDATES";
    static constexpr const char kInfoUrlKey[] = "infoUrl";
    static constexpr const char kDefaultInfoUrl[]
        = "https://update.quorvex.ru/designer/updates/designer-update-info.json";

    UpdateServerSettings();
    ~UpdateServerSettings() override;

    // The stored address, or the default while none is stored.
    QUrl infoUrl() const;
    void setInfoUrl(const QUrl& url);
};
