/*
 * Keeps one form project in memory and moves it to and from its project file. load() settles the
 * folder paths, has missing default screens built, reads the JSON and hands it as a map to
 * fromVariantMap(); save() goes the other way through toVariantMap(). setFileName() has to come
 * before the path helpers, because they build on the project folder it stores. Failures pass
 * through fail(), which keeps the reason for the user, while refused names and missing screens are
 * only logged and the project still opens.
 */
#include "formproject.h"

#include "commonhooks.h"
#include "exactjson.h"
#include "filesafety.h"
#include "projectfilekeys.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>

PELMARK_BEGIN_NAMESPACE

namespace {

// folder + "/" + name (no doubled separator after a root folder), with "/" separators.
QString joinPath(const QString& folder, const QString& name)
{
    QString path = QDir::fromNativeSeparators(folder);
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path + QDir::fromNativeSeparators(name);
}

// The media folder inside the project folder, ending with "/"; made when missing.
QString mediaFolder(const QString& projectDir, const QString& name)
{
    // joinPath() leaves the end of the name alone, so the closing "/" is added here. With a
    // project in /k/shop and the name gif, the result is /k/shop/gif/.
    const QString folder = joinPath(projectDir, name) + QLatin1Char('/');
    // A folder that can't be made is only logged: the path is returned all the same, so a caller
    // can't take a non-empty result as proof that the folder exists.
    QString error;
    if (!FileSafety::makeFolder(folder, false, &error))
        qWarning() << "Can't create the project folder" << error;
    return folder;
}

namespace Keys = ProjectFileKeys;

// Scratch editors build forms on a grid of 50 by 50 cells.
constexpr int kScratchGridSize = 50;

// Meant for messages and log lines. Paths used for file access keep "/" and don't go through here.
QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// A custom provider screen's form file as the project makes it: "provider<id>_<n>.pmf".
bool isCustomProviderFormName(const QString& name)
{
    // Anchored at the start, so a folder part in front makes the name fail: provider42_1.pmf
    // matches, ../provider42_1.pmf doesn't. The optional "-" lets negative provider ids through.
    // The static object is compiled once and reused for each name checked.
    static const QRegularExpression pattern(QStringLiteral("^provider-?[0-9]+_[0-9]+\\.pmf$"));
    return pattern.match(name).hasMatch();
}

// The numbers become text because JSON member names are strings. The result is therefore sorted as
// text, "10" before "2"; numberedFromMap() puts them back under int keys, which restores the
// numeric order.
QVariantMap numberedToMap(const QMap<int, QString>& screens)
{
    QVariantMap map;
    for (auto it = screens.cbegin(); it != screens.cend(); ++it)
        map.insert(QString::number(it.key()), it.value());
    return map;
}

// Replaces screens by the map's members when the key is there; a name that is no decimal
// number reads as 0.
void numberedFromMap(const QVariantMap& map, const QLatin1String& key, QMap<int, QString>& screens)
{
    // Emptied before the key is looked up, so a project file without the key leaves no screens
    // behind from a project read earlier.
    screens.clear();
    if (!map.contains(key))
        return;
    const QVariantMap members = map.value(key).toMap();
    // Two names that read as the same number share one entry and the later in text order stays: of
    // "07" and "7", both 7, the value of "7" is kept.
    for (auto it = members.cbegin(); it != members.cend(); ++it)
        screens.insert(it.key().toInt(), it.value().toString());
}

}  // namespace

// The id becomes part of a form file name, so separators, dots and an empty text are refused:
// "ab-12" passes, "../ab" and "a.b" don't. Letters and digits are meant in the Unicode sense, not
// just ASCII.
bool FormProject::isSubprofileUid(const QString& uid)
{
    if (uid.isEmpty())
        return false;
    for (const QChar c : uid) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('-'))
            return false;
    }
    return true;
}

// Starts with the system's locale and two translation locales. They stay in force until a setter
// or a project file that carries these settings replaces them.
FormProject::FormProject(SessionManager* session, QObject* parent)
    : QObject(parent)
    , m_session(session)
    , m_currentLocale(QLocale().name())
    , m_activeTranslationLocales({QStringLiteral("ru_RU"), QStringLiteral("en_US")})
{ }

FormProject::~FormProject() = default;

void FormProject::setFileName(const QString& path)
{
    m_fileName = path;
    // The folder is taken from the absolute path, so a relative file name still gives a project
    // folder that doesn't depend on later changes of the working directory. The media folders
    // below are derived from it and must follow this line.
    m_projectDir = QDir::fromNativeSeparators(QFileInfo(path).absolutePath());
    m_gifDir = mediaFolder(m_projectDir, ProjectFileKeys::kGifFolder);
    m_swfDir = mediaFolder(m_projectDir, ProjectFileKeys::kSwfFolder);
    m_otherFilesDir = mediaFolder(m_projectDir, ProjectFileKeys::kOtherFolder);
}

QString FormProject::inProjectDir(const QString& name) const
{
    return joinPath(m_projectDir, name);
}

QString FormProject::providersFormPath() const
{
    return inProjectDir(m_names.providersFormFileName());
}

QString FormProject::customRootScreenPath() const
{
    return inProjectDir(m_names.customRootScreenFileName());
}

// The group id fills the placeholder of the file name pattern, so each group has its own file
// directly in the project folder.
QString FormProject::customGroupScreenPath(qint64 groupId) const
{
    return inProjectDir(m_names.providerGroupScreenFileName().arg(groupId));
}

// Expects an id that isSubprofileUid() accepts, since the text goes into the file name as given.
QString FormProject::customSubprofileScreenPath(const QString& subprofileId) const
{
    return inProjectDir(m_names.providerCustomGroupScreenFileName().arg(subprofileId));
}

QStringList FormProject::otherTextFiles() const
{
    // The folder is unset until setFileName() has run. An empty path would make QDir mean the
    // current directory and list unrelated files.
    if (m_otherFilesDir.isEmpty())
        return QStringList();
    const QDir folder(m_otherFilesDir);
    if (!folder.exists())
        return QStringList();
    return folder.entryList({QStringLiteral("*.txt"), QStringLiteral("*.html")}, QDir::Files,
                            QDir::Name | QDir::IgnoreCase);
}

void FormProject::setCurrentLocale(const QString& locale)
{
    m_currentLocale = locale;
    emit localeChanged();
}

QStringList FormProject::customForms(qint64 providerId) const
{
    // value() gives an empty map for an unknown provider, so the list is empty and no entry is
    // added to customProviderForms, as operator[] would do.
    return customProviderForms.value(providerId).values();
}

void FormProject::addServerFileReference(const QString& name)
{
    // A name not seen before is inserted with 0 and then raised to 1, so first and later uses need
    // no separate handling.
    ++m_serverFileReferences[name];
}

void FormProject::removeServerFileReference(const QString& name)
{
    const auto it = m_serverFileReferences.find(name);
    if (it == m_serverFileReferences.end())
        return;
    // The entry is erased rather than left at 0, because serverFileReferences() returns the keys
    // without looking at the counts. A name used twice goes to 1 and stays listed; the next
    // removal takes it out.
    if (it.value() > 1)
        --it.value();
    else
        m_serverFileReferences.erase(it);
}

// Each part is resolved against the path reached so far, not against the project folder, so
// /k/shop with the parts "a" and "b" goes through /k/shop/a to /k/shop/a/b. One refused part makes
// the whole result empty, which callers must test before using it.
QString FormProject::pathInside(const QStringList& parts) const
{
    if (m_projectDir.isEmpty())
        return QString();
    QString path = m_projectDir;
    for (const QString& part : parts) {
        path = FileSafety::resolveInside(path, part);
        if (path.isEmpty())
            return QString();
    }
    return QDir::fromNativeSeparators(path);
}

// Always returns false so that a failing operation can end with "return fail(...)". The log words
// are fixed English, the reason is the translated text, and a later failure overwrites an earlier
// one.
bool FormProject::fail(const QString& logWords, const QString& reason)
{
    m_errorString = reason;
    qWarning().noquote() << logWords << reason;
    return false;
}

QList<StandardScreen> FormProject::standardScreens() const
{
    // Built anew on each call, so tr() yields titles in the language set at that moment; a list
    // kept by a caller doesn't follow a language change.
    QList<StandardScreen> screens{
        {m_names.providersFormFileName(), tr("Providers screen"), QStringLiteral("providersView"), QString()},
        {m_names.providersSearchFormFileName(), tr("Providers search screen"),
         QStringLiteral("providersSearchView"), QString()},
        {m_names.providerParametersFormFileName(), tr("Provider input screen"),
         QStringLiteral("providerParametersView"), QString()},
        {m_names.paymentDetailFormFileName(), tr("Payment detail view"), QStringLiteral("paymentDetailView"),
         QString()},
        {m_names.paymentFormFileName(), tr("Payment screen"), QStringLiteral("paymentView"), QString()},
        {m_names.paymentPayboxFormFileName(), tr("Payment paybox screen"),
         QStringLiteral("paymentPayboxView"), QString()},
        {m_names.changeProviderFileName(), tr("Check defcode screen"), QStringLiteral("changeProviderView"),
         QString()},
        {m_names.checksViewFileName(), tr("Check preview screen"), QStringLiteral("checksView"), QString()},
        {m_names.messageFormFileName(), tr("Message screen"), QStringLiteral("messagesView"), QString()},
        {m_names.payPackViewFileName(), tr("Paybox screen"), QStringLiteral("payPackView"), QString()},
        {m_names.payPackItemViewFileName(), tr("Paybox item screen"), QStringLiteral("payPackItemView"),
         QStringLiteral("payPackView")},
        {m_names.inputSummViewFileName(), tr("Input summ screen"), QStringLiteral("inputSummView"),
         QString()},
        {m_names.onlineCheckViewFileName(), tr("Online check screen"), QStringLiteral("onlineCheckView"),
         QString()},
        {m_names.paySearchViewFileName(), tr("Pay search screen"), QStringLiteral("paySearchView"),
         QString()},
        {m_names.terminalInformationViewFileName(), tr("Information screen"),
         QStringLiteral("terminalInformationView"), QString()},
        {m_names.comissionInfoViewFileName(), tr("Comission info screen"),
         QStringLiteral("comissionInfoView"), QString()},
        {m_names.popupsFormFileName(), tr("Popups virtual screen"), QStringLiteral("popupsView"), QString()},
    };
    // Appended after the fixed entries, so their positions are the same with and without a dead
    // screen.
    if (!m_customDeadScreen.isEmpty()) {
        screens.append({m_customDeadScreen, tr("Custom dead screen"), QStringLiteral("customDeadScreenView"),
                        QString()});
    }
    return screens;
}

// The caller owns the editor and must test it for null, as writeDefaultForm() does. The scene size
// is asked from the hooks at each call, so it follows the last widget editor used.
std::unique_ptr<IScratchScreenEditor> FormProject::scratchEditor(const QString& formFileName) const
{
    ICommonHooks* hooks = CommonHooks::hooks();
    return hooks->createScratchEditor(m_session, kScratchGridSize, kScratchGridSize,
                                      hooks->lastWidgetEditorSceneSize(), formFileName);
}

// The editor gets editorFileName as its form name, while path alone decides where the result is
// written. The build function runs only when there is both a path and an editor, so it may use its
// argument without a check.
bool FormProject::writeDefaultForm(const QString& editorFileName, const QString& path,
                                   const std::function<void(IScratchScreenEditor&)>& build)
{
    // An empty path is how pathInside() reports a refused name. It is stopped before an editor is
    // created.
    if (path.isEmpty()) {
        return fail(QStringLiteral("Refused to write a form outside the project folder:"),
                    tr("The form %1 would lie outside the project folder %2.")
                        .arg(editorFileName, native(m_projectDir)));
    }
    const std::unique_ptr<IScratchScreenEditor> editor = scratchEditor(editorFileName);
    if (!editor) {
        return fail(QStringLiteral("No screen editor to build the form:"),
                    tr("The form %1 cannot be built: no screen editor is available.").arg(native(path)));
    }
    build(*editor);
    if (!editor->saveToFile(path))
        return fail(QStringLiteral("Can't write the form:"),
                    tr("The form %1 could not be written.").arg(native(path)));
    return true;
}

QVariantMap FormProject::toVariantMap() const
{
    // Of these names only the custom dead screen is taken back by fromVariantMap(); the others
    // come from m_names at run time, so editing them in the project file doesn't redirect a
    // screen.
    QVariantMap mainForms;
    mainForms.insert(Keys::kProviders, m_names.providersFormFileName());
    mainForms.insert(Keys::kProviderParameters, m_names.providerParametersFormFileName());
    mainForms.insert(Keys::kPayment, m_names.paymentFormFileName());
    mainForms.insert(Keys::kMessage, m_names.messageFormFileName());
    mainForms.insert(Keys::kChangeProvider, m_names.changeProviderFileName());
    mainForms.insert(Keys::kChecks, m_names.checksViewFileName());
    mainForms.insert(Keys::kPayPack, m_names.payPackViewFileName());
    mainForms.insert(Keys::kPayPackItem, m_names.payPackItemViewFileName());
    mainForms.insert(Keys::kInputSumm, m_names.inputSummViewFileName());
    mainForms.insert(Keys::kCustomDeadScreen, m_customDeadScreen);

    QVariantMap customForms;
    // Two levels of text keys: screen 1 of provider 42 is stored under "42", then "1", with
    // provider42_1.pmf as its value.
    for (auto provider = customProviderForms.cbegin(); provider != customProviderForms.cend(); ++provider) {
        QVariantMap screens;
        for (auto screen = provider.value().cbegin(); screen != provider.value().cend(); ++screen)
            screens.insert(QString::number(screen.key()), screen.value());
        customForms.insert(QString::number(provider.key()), screens);
    }

    QVariantMap references;
    for (auto it = m_serverFileReferences.cbegin(); it != m_serverFileReferences.cend(); ++it)
        references.insert(it.key(), it.value());

    QVariantList groups;
    // Ids are stored as 64-bit integers in the variants, not as doubles, which lets save() write
    // them digit for digit.
    for (const qint64 id : m_customGroupScreens)
        groups.append(id);
    QVariantList subprofiles;
    for (const QString& uid : m_customSubprofileScreens)
        subprofiles.append(uid);
    QVariantMap settings;
    settings.insert(Keys::kLastLocale, m_currentLocale);
    settings.insert(Keys::kActiveTranslationLocales, m_activeTranslationLocales.join(Keys::kLocaleSeparator));
    settings.insert(Keys::kBindedFormProfileId, m_bindedFormProfileId);
    settings.insert(Keys::kBindedFormProfileRealId, m_bindedFormProfileRealId);
    settings.insert(Keys::kCustomRootScreen, m_hasCustomRootScreen);
    settings.insert(Keys::kCustomGroupScreens, groups);
    settings.insert(Keys::kCustomSubprofileScreens, subprofiles);

    QVariantMap map;
    map.insert(Keys::kMainForms, mainForms);
    map.insert(Keys::kCustomForms, customForms);
    map.insert(Keys::kProviderQuickSearch, numberedToMap(providerQuickSearchScreens));
    map.insert(Keys::kPopupList, numberedToMap(popupScreens));
    map.insert(Keys::kCustomDkb, numberedToMap(customDkbScreens));
    map.insert(Keys::kCustomFkb, numberedToMap(customFkbScreens));
    map.insert(Keys::kServerFileReferences, references);
    map.insert(Keys::kSettings, settings);
    writeDesignerVersion(map);
    return map;
}

void FormProject::fromVariantMap(const QVariantMap& map)
{
    m_customDeadScreen.clear();
    if (map.contains(Keys::kMainForms)) {
        const QVariantMap mainForms = map.value(Keys::kMainForms).toMap();
        const QString deadScreen = mainForms.value(Keys::kCustomDeadScreen).toString();
        // Only the one name the program itself uses is accepted, since this text becomes a path in
        // the project folder. With any other name the project opens as if it had no dead screen.
        if (deadScreen.isEmpty() || deadScreen == m_names.customDeadScreenFileName())
            m_customDeadScreen = deadScreen;
        else
            qWarning() << "Refused the custom dead screen name of the project file:" << deadScreen;
    }

    // Cleared outside the check for the key, so that providers of a project read earlier don't
    // survive in one that has none.
    customProviderForms.clear();
    if (map.contains(Keys::kCustomForms)) {
        const QVariantMap providers = map.value(Keys::kCustomForms).toMap();
        for (auto provider = providers.cbegin(); provider != providers.cend(); ++provider) {
            QMap<qint64, QString> screens;
            const QVariantMap members = provider.value().toMap();
            for (auto screen = members.cbegin(); screen != members.cend(); ++screen) {
                const QString fileName = screen.value().toString();
                if (!isCustomProviderFormName(fileName)) {
                    qWarning() << "Refused the custom provider screen name of the project file:" << fileName;
                    // Only the refused screen is dropped. The provider's other screens are kept,
                    // and the provider is registered even when its map ends up empty.
                    continue;
                }
                screens.insert(screen.key().toLongLong(), fileName);
            }
            customProviderForms.insert(provider.key().toLongLong(), screens);
        }
    }

    numberedFromMap(map, Keys::kProviderQuickSearch, providerQuickSearchScreens);
    numberedFromMap(map, Keys::kPopupList, popupScreens);
    numberedFromMap(map, Keys::kCustomDkb, customDkbScreens);
    numberedFromMap(map, Keys::kCustomFkb, customFkbScreens);

    m_serverFileReferences.clear();
    if (map.contains(Keys::kServerFileReferences)) {
        const QVariantMap references = map.value(Keys::kServerFileReferences).toMap();
        for (auto it = references.cbegin(); it != references.cend(); ++it)
            m_serverFileReferences.insert(it.key(), it.value().toInt());
    }

    // Both lists are filled by appending, so they must be emptied first or a second reading would
    // add to the ids of the first.
    m_customGroupScreens.clear();
    m_customSubprofileScreens.clear();
    if (map.contains(Keys::kSettings)) {
        const QVariantMap settings = map.value(Keys::kSettings).toMap();
        // The settings tested with contains() change only when their key is there; otherwise the
        // value the object already holds stays. The locale is set directly, so localeChanged()
        // isn't emitted during reading.
        if (settings.contains(Keys::kLastLocale))
            m_currentLocale = settings.value(Keys::kLastLocale).toString();
        if (settings.contains(Keys::kActiveTranslationLocales)) {
            // Must use the same separator as the join in toVariantMap(). Empty parts are kept, so
            // an empty name between two separators still counts as an entry.
            m_activeTranslationLocales = settings.value(Keys::kActiveTranslationLocales)
                                             .toString()
                                             .split(Keys::kLocaleSeparator, Qt::KeepEmptyParts);
        }
        if (settings.contains(Keys::kBindedFormProfileId))
            m_bindedFormProfileId = settings.value(Keys::kBindedFormProfileId).toString();
        if (settings.contains(Keys::kBindedFormProfileRealId))
            m_bindedFormProfileRealId = settings.value(Keys::kBindedFormProfileRealId).toLongLong();
        if (settings.contains(Keys::kCustomRootScreen))
            m_hasCustomRootScreen = settings.value(Keys::kCustomRootScreen).toBool();
        // A missing key gives an invalid variant and so an empty list, which needs no contains()
        // test here.
        const QVariantList groups = settings.value(Keys::kCustomGroupScreens).toList();
        for (const QVariant& id : groups)
            m_customGroupScreens.append(id.toLongLong());
        const QVariantList subprofiles = settings.value(Keys::kCustomSubprofileScreens).toList();
        for (const QVariant& value : subprofiles) {
            const QString uid = value.toString();
            // Checked here because the id is later put into a file name, by logMissingScreens()
            // among others. A refused id is logged and left out, and the rest of the list is still
            // read.
            if (isSubprofileUid(uid))
                m_customSubprofileScreens.append(uid);
            else
                qWarning() << "Refused the sub-profile id of the project file:" << uid;
        }
    }

    // Plug-in screens aren't part of the map that toVariantMap() builds, so they are registered
    // again after each reading.
    registerPluginScreens();
}

bool FormProject::save(const QString& path)
{
    // Cleared first so that errorString() doesn't show the reason of an older failure after a
    // successful save.
    m_errorString.clear();
    FileSafety::JsonDocumentFile file(path);
    // Ids beyond 2^53 (the bound profile, custom group screens) keep every digit.
    const QByteArray bytes = ExactJson::toJson(toVariantMap(), QJsonDocument::Indented);
    // The path given here isn't stored: saving to another place leaves fileName() and the project
    // folder as they were.
    if (!file.save(bytes))
        return fail(QStringLiteral("Can't save the project file:"), file.errorString());
    return true;
}

bool FormProject::save()
{
    // Uses the path from setFileName(), so one must have been set before, normally by load().
    return save(m_fileName);
}

// Collects the names relative to the project folder first and then tests them all in one loop. It
// only logs: registrations of missing files stay, so the next save writes them again.
void FormProject::logMissingScreens() const
{
    // Each file of a project is written whole, but a save cut off may leave a project file
    // newer or older than some screens: the project opens with what is there.
    QStringList named;
    if (!m_customDeadScreen.isEmpty())
        named << m_customDeadScreen;
    if (m_hasCustomRootScreen)
        named << m_names.customRootScreenFileName();
    for (const qint64 id : m_customGroupScreens)
        named << m_names.providerGroupScreenFileName().arg(id);
    for (const QString& uid : m_customSubprofileScreens)
        named << m_names.providerCustomGroupScreenFileName().arg(uid);
    // These files lie in a subfolder of their own, unlike the root, group and sub-profile screens,
    // and the stored value is the bare file name.
    for (const QMap<qint64, QString>& screens : customProviderForms) {
        for (const QString& fileName : screens)
            named << m_names.providerFormsDirName() + QLatin1Char('/') + fileName;
    }
    // The file name comes from the number alone. The map's value is the name given to the screen
    // by the user and plays no part in the path, so screen 3 is looked for under the pattern with
    // 3 filled in.
    const auto addNumbered
        = [&named](const QMap<int, QString>& screens, const QString& folder, const QString& pattern) {
              for (auto it = screens.cbegin(); it != screens.cend(); ++it)
                  named << folder + QLatin1Char('/') + pattern.arg(it.key());
          };
    addNumbered(providerQuickSearchScreens, m_names.providerQuickSearchDirName(),
                m_names.providerQuickSearchFileName());
    addNumbered(popupScreens, m_names.popupWidgetsDirName(), m_names.popupWidgetFileName());
    addNumbered(customDkbScreens, m_names.digitalKeyboardsDirName(), m_names.customDigitalKeyboardFileName());
    addNumbered(customFkbScreens, m_names.fullKeyboardsDirName(), m_names.customFullKeyboardFileName());
    for (const QString& screen : qAsConst(named)) {
        const QString path = inProjectDir(screen);
        if (!QFileInfo(path).isFile())
            qWarning().noquote() << "The project names the screen" << screen
                                 << "whose form file is missing:" << native(path);
    }
}

bool FormProject::load(const QString& path)
{
    m_errorString.clear();
    // Before anything is made in the folder: a folder put back from its holder must not
    // find an empty one of that name in its place.
    QString recoverError;
    // A failed recovery is logged and loading goes on. The test for an empty path comes first
    // because there would be no project folder to recover.
    if (!path.isEmpty()
        && !FileSafety::recoverFolderReplacement(QFileInfo(path).absolutePath(), &recoverError))
        qWarning().noquote() << "The project folder's cut-off replacement was not put right:" << recoverError;
    sweepLeftovers(path);
    // Done before the file is known to exist, so after a failed load the object already points at
    // the new path and folder.
    setFileName(path);
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        return fail(QStringLiteral("No project file:"),
                    tr("The project file %1 does not exist.").arg(native(path)));
    }
    // Needs the folder set above. It runs before the project file is read, so the standard forms
    // are in place even when the reading then fails.
    buildMissingStandardScreens();

    FileSafety::JsonDocumentFile file(path);
    QJsonObject object;
    const FileSafety::JsonDocumentFile::Result read
        = file.load(&object, FileSafety::JsonDocumentFile::CutAtNul);
    switch (read) {
    case FileSafety::JsonDocumentFile::Result::Ok:
    // An empty file counts as a project without entries: the object has no members, and
    // fromVariantMap() then clears the screen lists and keeps the settings it already holds.
    case FileSafety::JsonDocumentFile::Result::Empty:
        break;
    // The file was there at the check above but can disappear before it is read, so the same
    // reason is given again.
    case FileSafety::JsonDocumentFile::Result::Missing:
        return fail(QStringLiteral("No project file:"),
                    tr("The project file %1 does not exist.").arg(native(path)));
    case FileSafety::JsonDocumentFile::Result::Unreadable:
    case FileSafety::JsonDocumentFile::Result::Broken:
        // Reported and kept: the file is never replaced by what an empty reading gives.
        return fail(QStringLiteral("Can't read the project file:"), file.errorString());
    }
    // An earlier step, such as building a default form, may have left a reason although loading
    // went on. A successful reading must not carry it along.
    m_errorString.clear();
    fromVariantMap(object.toVariantMap());
    logMissingScreens();

    // Comes after the map was read, because only then is it known whether the project names a
    // quick search screen. Its outcome doesn't change the result: the project counts as loaded
    // either way.
    ensureProviderQuickSearchScreen();
    return true;
}

PELMARK_END_NAMESPACE
