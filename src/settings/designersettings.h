#pragma once

#include "abstractsettingsclass.h"

#include <QByteArray>
#include <QString>

// The designer's own preferences (group "DESIGNER": language, skins folder), the saved
// layout of the main window (group "MAIN_WINDOW") and the fixed folders beside the
// program: the local store, the plug-ins, the example skins and the translations.
class DesignerSettings : public AbstractSettingsClass
{
public:
    DesignerSettings();
    ~DesignerSettings() override;

    // Locale name as QLocale::name gives it; the system locale's name when none is stored.
    QString locale() const;
    void setLocale(const QString& locale);

    // The stored skins folder while it exists, else the "examples" folder of the program
    // (with a trailing "/") while that exists, else the program's folder (no trailing "/").
    QString themesCatalog() const;
    // Written by the settings dialog when the operator picks another skins folder.
    void setThemesCatalog(const QString& folder);

    // Local copies of form projects and of skins: "store/forms/" and "store/skins/" in the
    // folder that holds the program's data. "/" separators, trailing "/".
    static QString storeFormsPath();
    static QString storeSkinsPath();
    // Terminal plug-ins: "plugins/" in the program's folder.
    static QString pluginsPath();
    // Translation files: "translations" in the program's folder (no trailing "/").
    static QString translationsPath();

    QByteArray mainWindowGeometry() const;
    void setMainWindowGeometry(const QByteArray& geometry);
    QByteArray mainWindowState() const;
    void setMainWindowState(const QByteArray& state);
    // -1 until the main window first stored its layout; every store writes 1.
    int metaVersion() const;
    void setMetaVersion();

    // Makes the stored language the default locale, replaces the installed translators
    // by those of the translations folder that load for it, and sets UTF-8 as the codec
    // for 8-bit text.
    void installTranslators();
    // The same with the translation files of the given folder.
    void installTranslatorsFrom(const QString& folder);
};
