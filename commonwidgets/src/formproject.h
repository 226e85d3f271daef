#pragma once

// The open form project: the kiosk screens (form files) of one kiosk interface, kept in
// one folder with the project file. It knows where its files are, which optional screens
// it carries (custom provider screens, numbered quick search, popup and keyboard screens,
// custom root, group, sub-profile and dead screens), which payment plug-in screens it
// holds, its locales, the form profile it is bound to and the server files its screens
// use. Paths that it builds always use "/" as separator.
//
// The project file (*.pmfpro) is read by load() and written by save(); default screens are
// built through the scratch screen editor of the common hooks, which the designer installs
// (the plug-in build has none and builds nothing). Names that the project file turns into
// paths are checked when the file is read: a name that could leave its folder is refused
// with a log line and never deleted, written or packed.
//
// An operation that fails returns false (or an empty result) and leaves the reason for
// the user in errorString().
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
#include <QVariantMap>

#include <functional>
#include <memory>

PELMARK_BEGIN_NAMESPACE

class IScratchScreenEditor;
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

    // The standard screens, in their fixed order, titled in the current interface
    // language; the custom dead screen is the last one when the project has it.
    QList<StandardScreen> standardScreens() const;

    // --- The project file ---

    // The content of the project file as a map (objects as maps, arrays as lists).
    QVariantMap toVariantMap() const;
    // Replaces what the project file fills from the map, refusing names that could leave
    // their folders, then places and registers the payment plug-ins' editable screens.
    void fromVariantMap(const QVariantMap& map);
    // Writes the project file atomically. False when it could not be written or when it
    // would replace a project file that did not parse.
    bool save(const QString& path);
    bool save();
    // Finishes or rolls back a replacement of the project folder that was cut off, removes
    // what cut-off saves of earlier runs left in the folder, sets the file name (and so the
    // folders), builds the missing default standard screens, reads the file, logs each
    // screen it names whose file is missing (the project's files may come from different
    // saves) and, when the project names no quick search screen, takes back the quick
    // search form that lies in the folder or creates a first one. False for an empty path,
    // a missing or unreadable file and a file that does not parse (which is then never
    // overwritten).
    bool load(const QString& path);

    // Makes a new project at the path: its folders, the default forms of its standard
    // screens and its project file. False, with the reason, when a form or the project
    // file could not be written.
    bool createNew(const QString& path);

    // --- Custom screens ---

    // A new parameter screen of the provider, copied from the standard parameter screen
    // for one parameter and built from the parameters otherwise; registered once written.
    // Does not save the project.
    bool createCustomProviderScreen(qint64 providerId, const QStringList& parameterNames,
                                    const QStringList& parameterLabels);
    // These write the screen (a copy of copyFrom when that file exists, otherwise the
    // default providers screen), register it and save the project.
    bool addCustomRootScreen(const QString& copyFrom);
    bool addCustomGroupScreen(qint64 groupId, const QString& copyFrom);
    // The file is named by the local unique id (letters, digits and '-' only).
    bool addCustomSubprofileScreen(qint64 subprofileId, const QString& subprofileUid,
                                   const QString& copyFrom);
    bool createCustomDeadScreen();

    // Deletes one screen of the provider, or all of them for number -1, and saves the
    // project. Returns the paths of the screens that are gone (a file that was missing
    // already counts); a file that could not be deleted stays registered and is named in
    // errorString(). Empty when nothing was registered under the number or the project
    // could not be saved.
    QStringList removeProviderForm(qint64 providerId, int number);
    // These delete the screen's file, drop its registration and save the project. A file
    // that could not be deleted keeps its registration and makes the result false.
    bool removeCustomGroupScreen(qint64 groupId);
    bool removeCustomSubprofileScreen(const QString& subprofileUid);
    bool deleteCustomRootScreen();
    bool removeCustomDeadScreen();

    // The provider table cells of a screen: for every "providerWidget" table, in the order
    // of its number, rows times columns; its kind is appended to kinds once per cell.
    int screenCells(const QString& formPath, QList<int>& kinds) const;
    int providersScreenCells(QList<int>& kinds) const;
    int customRootScreenCells(QList<int>& kinds) const;
    int customGroupScreenCells(qint64 groupId, QList<int>& kinds) const;
    int customSubprofileScreenCells(const QString& subprofileUid, QList<int>& kinds) const;
    // Provider tables past this many cells of one screen are not counted (logged).
    static constexpr int MaxProviderTableCells = 100000;

    // --- Numbered screens (next number = highest + 1, past form files that lie in the
    // folder unlisted); none saves the project ---

    bool createPopupWidgetScreen(const QString& name);
    bool createProviderQuickSearchScreen(const QString& name);
    bool createCustomDkbScreen(const QString& name);
    // Copied from the built-in 65-key template with its names numbered.
    bool createCustomFkbScreen(const QString& name);

    // --- Packages ---

    // Writes the screens package of the project (a zip archive) at the path; the file
    // there is replaced only when the whole archive was written. A form file that it would
    // take but that does not read as a form (empty, cut off, not a JSON object) fails the
    // build, named in errorString().
    bool build(const QString& archivePath);
    // Writes the skin package of the session's current skin.
    bool buildTheme(const QString& archivePath);
    // Unpacks the archive into a fresh folder that then takes the target folder's place;
    // a failure leaves the target as it was. A replacement of the target that an earlier
    // run left cut off is finished or rolled back first. extract() then makes the target
    // the project folder.
    bool extract(const QString& archivePath, const QString& targetDir);
    bool extractTheme(const QString& archivePath, const QString& targetDir);
    // Adds read and write permission for the owner to every file below the folder (and
    // read, write and enter to every sub-folder); symbolic links are left alone.
    static void makeFilesWritable(const QString& folder);

    // Whether the text can name a sub-profile's custom screen: letters, digits and '-'.
    static bool isSubprofileUid(const QString& uid);

    // Why the last failed operation failed, for the user (translated, file names with
    // native separators).
    QString errorString() const { return m_errorString; }

signals:
    void localeChanged();

private:
    // The project folder, one "/" and name, with "/" separators.
    QString inProjectDir(const QString& name) const;
    // The path of the parts below the project folder, each a plain name whose path lies
    // inside the folder before it (symbolic links resolved); empty otherwise.
    QString pathInside(const QStringList& parts) const;
    // Keeps the reason for errorString() and logs it with the words; returns false.
    bool fail(const QString& logWords, const QString& reason);

    std::unique_ptr<IScratchScreenEditor> scratchEditor(const QString& formFileName) const;
    // Builds a form in a scratch editor and writes it to path.
    bool writeDefaultForm(const QString& editorFileName, const QString& path,
                          const std::function<void(IScratchScreenEditor&)>& build);
    // Logs every screen that the project names whose form file is missing.
    void logMissingScreens() const;
    // Where the builds load and write a project differently (formproject_designer.cpp,
    // formproject_plugin.cpp): the plug-in's build does none of these steps.
    // Removes what cut-off saves of earlier runs left in the folder of the project file.
    void sweepLeftovers(const QString& path);
    // Builds the standard screens whose form files the folder lacks, in scratch editors.
    void buildMissingStandardScreens();
    // Gives a project without a provider quick search screen one (taken back from the
    // folder or made anew) and saves the project.
    void ensureProviderQuickSearchScreen();
    // Registers, under the name, the lowest-numbered quick search form of the folder;
    // false when there is none.
    bool adoptProviderQuickSearchScreen(const QString& name);
    // Writes the screens of every payment plug-in that the folder lacks and registers them.
    void registerPluginScreens();
    // Adds "designerVersion" to the project description.
    void writeDesignerVersion(QVariantMap& map) const;
    bool createNumberedScreen(QMap<int, QString>& screens, const QString& dirName, const QString& pattern,
                              const QString& name,
                              const std::function<void(IScratchScreenEditor&, int)>& build);
    bool addProviderListScreen(const QString& fileName, const QString& subclassId, const QString& copyFrom);
    // Deletes the file at path when it is there; false, with the reason, when it stays.
    bool removeScreenFile(const QString& path, const QString& logWords);
    bool extractInto(const QString& archivePath, const QString& targetDir, const char* removeError);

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
    QString m_errorString;
};

PELMARK_END_NAMESPACE
