#pragma once

#include "abstractsettingsclass.h"

#include <QSize>
#include <QString>
#include <QStringList>

// The operator's recent choices between runs (settings group "USERCACHE"): logins and
// dealer ids with their use counts, the last login and dealer, the project and skin to
// reopen, the last folders of file dialogs, preview resolutions and editor sizes.
class UserCacheSettings : public AbstractSettingsClass
{
public:
    enum EValueType { Users = 0, Dealers = 1 };

    UserCacheSettings();
    ~UserCacheSettings() override;

    QString lastDealer() const;
    void setLastDealer(const QString& dealerId);
    QString lastUser() const;
    void setLastUser(const QString& login);
    QString lastProject() const;
    void setLastProject(const QString& path);
    QString lastTheme() const;
    void setLastTheme(const QString& path);
    QString lastOpenDialogTheme() const;
    void setLastOpenDialogTheme(const QString& path);
    QString lastUserSelectProjectDir() const;
    void setLastUserSelectProjectDir(const QString& dir);
    QString lastUserSelectBuildDir() const;
    void setLastUserSelectBuildDir(const QString& dir);
    QString lastUserSelectExportDir() const;
    void setLastUserSelectExportDir(const QString& dir);
    QString lastUserSelectCommonDir() const;
    void setLastUserSelectCommonDir(const QString& dir);
    QString lastUserSelectThemeImagesDialogDir() const;
    void setLastUserSelectThemeImagesDialogDir(const QString& dir);
    QString lastPreviewResolutions() const;
    void setLastPreviewResolutions(const QString& resolution);
    QStringList previewResolutions() const;

    bool lastPreviewRotation() const;
    void setLastPreviewRotation(bool rotated);

    QSize lastWidgetEditorSceneSize() const;
    void setLastWidgetEditorSceneSize(int width, int height);

    QSize extendedProfileEditorGridSize() const;
    void setExtendedProfileEditorGridSize(const QSize& size);

    QStringList users() const;
    QStringList dealers() const;

    // Adds one use of the name to the favourites map of the kind.
    void addToFavorites(const QString& name, EValueType type);
    // The names whose use counts are among the five highest, the most used first.
    QStringList getFavoritesValues(EValueType type) const;

private:
    QString text(const char* key) const;
    void setText(const char* key, const QString& value);
};
