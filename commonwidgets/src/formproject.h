#pragma once

// The open form project: the kiosk screens (form files) of one kiosk interface, kept in
// one folder with the project file. It knows where its files are, which optional screens
// it carries (custom provider screens, numbered quick search, popup and keyboard screens,
// custom root, group, sub-profile and dead screens), which payment plug-in screens it
// holds, its locales, the form profile it is bound to and the server files its screens
// use. Paths that it builds always use "/" as separator.
//
// Used from the GUI thread only.

#include "buildlayout.h"
#include "pelmarknamespace.h"
#include "providerpluginforms.h"
#include "standardscreen.h"
#include "widgetnames.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

PELMARK_BEGIN_NAMESPACE

class SessionManager;

class FormProject : public QObject
{
    Q_OBJECT
    PELMARK_LAYOUT_ACCESS
public:
    explicit FormProject(SessionManager* session, QObject* parent = nullptr);
    ~FormProject() override;

    // Custom parameter screens: provider id to (screen number to form file name).
    QMap<qint64, QMap<qint64, QString>> customProviderForms;
    // Numbered screens: number to the name given when the screen was made.
    QMap<int, QString> providerQuickSearchScreens;
    QMap<int, QString> popupScreens;
    QMap<int, QString> customDkbScreens;
    QMap<int, QString> customFkbScreens;
    // Editable screens of the payment plug-ins, filled when the project is read.
    ProviderPluginFormsList providerPluginForms;

    QString fileName() const { return m_fileName; }
    // Stores the path as given, takes its folder as the project folder and creates the
    // media folders "gif", "swf" and "other" inside it when they are missing.
    void setFileName(const QString& path);
    QString projectDir() const { return m_projectDir; }
    // Replaces the project folder only; the media folders stay.
    void setProjectDir(const QString& dir) { m_projectDir = dir; }
    // The media folders, each ending with "/".
    QString gifDir() const { return m_gifDir; }
    QString swfDir() const { return m_swfDir; }
    QString otherFilesDir() const { return m_otherFilesDir; }

    QString providersFormPath() const;
    QString customRootScreenPath() const;
    QString customGroupScreenPath(qint64 groupId) const;
    QString customSubprofileScreenPath(const QString& subprofileId) const;

    // Names of the "*.txt" and "*.html" files of the other-files folder (files only, not
    // hidden), sorted by name ignoring case; empty when the folder does not exist.
    QStringList otherTextFiles() const;

    QString currentLocale() const { return m_currentLocale; }
    // Emits localeChanged(), also when the locale stays the same.
    void setCurrentLocale(const QString& locale);
    QStringList activeTranslationLocales() const { return m_activeTranslationLocales; }
    void setActiveTranslationLocales(const QStringList& locales) { m_activeTranslationLocales = locales; }

    // The bound form profile: its local unique id and its id in the local box database.
    QString bindedFormProfileId() const { return m_bindedFormProfileId; }
    void setBindedFormProfileId(const QString& id) { m_bindedFormProfileId = id; }
    qint64 bindedFormProfileRealId() const { return m_bindedFormProfileRealId; }
    void setBindedFormProfileRealId(const qint64& id) { m_bindedFormProfileRealId = id; }

    bool hasCustomRootScreen() const { return m_hasCustomRootScreen; }
    void setHasCustomRootScreen(bool has) { m_hasCustomRootScreen = has; }
    // Form file name of the custom dead screen; empty when there is none.
    QString customDeadScreen() const { return m_customDeadScreen; }

    bool hasCustomGroupScreen(qint64 groupId) const { return m_customGroupScreens.contains(groupId); }
    QList<qint64> customGroupScreens() const { return m_customGroupScreens; }
    bool hasCustomSubprofileScreen(const QString& id) const { return m_customSubprofileScreens.contains(id); }
    QStringList customSubprofileScreens() const { return m_customSubprofileScreens; }

    // File names of the provider's custom screens in ascending order of their numbers.
    QStringList customForms(qint64 providerId) const;

    // Server files used by the screens, ascending, each counted once per use.
    QStringList serverFileReferences() const { return m_serverFileReferences.keys(); }
    void addServerFileReference(const QString& name);
    // Drops one use; the name goes with its last use. An unknown name changes nothing.
    void removeServerFileReference(const QString& name);

signals:
    void localeChanged();

private:
    // The project folder, one "/" and name, with "/" separators.
    QString inProjectDir(const QString& name) const;

    SessionManager* m_session = nullptr;  // not owned
    QString m_fileName;
    QString m_projectDir;
    QString m_gifDir;
    QString m_swfDir;
    QString m_otherFilesDir;
    QString m_currentLocale;
    QStringList m_activeTranslationLocales;
    QString m_bindedFormProfileId;
    qint64 m_bindedFormProfileRealId = 0;
    bool m_hasCustomRootScreen = false;
    QString m_customDeadScreen;
    QList<qint64> m_customGroupScreens;
    QStringList m_customSubprofileScreens;
    QMap<QString, int> m_serverFileReferences;
    WidgetNames m_names;
};

PELMARK_END_NAMESPACE
