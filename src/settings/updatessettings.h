#pragma once

#include "abstractsettingsclass.h"

#include <QString>

// The hand-over of a downloaded, verified update package to the installer run (group
// "UPDATES"): the package's local file name and its digest.
class UpdatesSettings : public AbstractSettingsClass
{
public:
    UpdatesSettings();
    ~UpdatesSettings() override;

    QString filename() const;
    void setFilename(const QString& fileName);

    QString checksumm() const;
    void setChecksumm(const QString& checksum);
};
