// The screens that a form project adds and removes: the default forms of a new project,
// custom provider, root, group, sub-profile and dead screens, and numbered popup, quick
// search and keyboard screens.

#include "formproject.h"

#include "commonhooks.h"
#include "commonresources.h"
#include "filesafety.h"
#include "projectformfiles.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <limits>

// Creates and deletes the form files of a project and keeps its lists of screens in step with
// them. An adding method picks a name or a free number, writes the form through
// writeDefaultForm(), or directly for full keyboards, and registers the screen only after that
// succeeded; a removing method deletes the file before it drops the entry. The root, group,
// sub-profile and dead screen methods and the removals then save the project themselves.
// createCustomProviderScreen() and the numbered screens change memory only, so their caller has to
// save, as ensureProviderQuickSearchScreen() does.
PELMARK_BEGIN_NAMESPACE

namespace {

using Build = std::function<void(IScratchScreenEditor&)>;

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// The number after the highest key, 1 for an empty map; false when the highest key is the
// largest number there is.
template <typename Key, typename Value>
bool nextNumber(const QMap<Key, Value>& map, Key* next)
{
    // *next is set only when the result is true. Numbers are not reused from gaps: keys 1, 2 and 5
    // give 6, not 3.
    if (map.isEmpty()) {
        *next = 1;
        return true;
    }
    // QMap keeps its keys sorted, so the last one is the highest. The limit is tested before
    // adding one, since overflow of a signed number is undefined.
    const Key highest = map.lastKey();
    if (highest == std::numeric_limits<Key>::max())
        return false;
    *next = highest + 1;
    return true;
}

// The number for a new screen: the one after the highest key, moved on past numbers whose
// form file lies in the folder all the same (a project file older than its forms lists
// fewer screens), so that a new default screen never replaces a form. pathOf gives the
// form file's path for a number (empty when it would leave the project folder, which the
// writer then refuses). False when no number is left.
template <typename Key, typename Value, typename PathOf>
bool nextFreeNumber(const QMap<Key, Value>& map, const PathOf& pathOf, Key* next)
{
    if (!nextNumber(map, next))
        return false;
    // With keys 1 and 2 in the map and forms 3 and 4 lying in the folder, the loop starts at 3,
    // finds 3 and 4 taken and ends with 5.
    for (;;) {
        const QString path = pathOf(*next);
        const QFileInfo existing(path);
        // A link counts as taken even when its target is gone, because exists() alone would call
        // that number free.
        if (path.isEmpty() || (!existing.exists() && !existing.isSymLink()))
            return true;
        // The same limit as in nextNumber(), tested again because the loop itself moves the number
        // upwards.
        if (*next == std::numeric_limits<Key>::max())
            return false;
        ++*next;
    }
}

// The built-in layout of a new custom full keyboard, numbered 1.
const char* const kFullKeyboardTemplate = ":/resources/widgets/customFullKeyboard_1.pmf";

}  // namespace

// Writes the starting set of screens and then the project file. When a screen fails, the ones
// written before it stay in the folder, as nothing here removes them.
bool FormProject::createNew(const QString& path)
{
    m_errorString.clear();
    if (path.isEmpty())
        return fail(QStringLiteral("No project file name:"),
                    tr("No file name was given for the new project."));
    // The project takes the new file name before the first screen is written, and no later step
    // here takes it back on failure.
    setFileName(path);
    qDebug() << "New project, default locale" << QLocale().name();

    // Each entry pairs a file name with the editor call that fills the form. A screen that build()
    // requires has to be written here or in buildMissingStandardScreens(), or a package of a new
    // project fails for want of it.
    const QList<QPair<QString, Build>> screens{
        {m_names.providersFormFileName(), [](IScratchScreenEditor& e) { e.createProvidersView(QString()); }},
        {m_names.providersSearchFormFileName(),
         [](IScratchScreenEditor& e) { e.createProvidersSearchView(); }},
        {m_names.providerParametersFormFileName(),
         [](IScratchScreenEditor& e) { e.createProviderParametersView(QStringList(), QStringList()); }},
        {m_names.paymentFormFileName(), [](IScratchScreenEditor& e) { e.createPaymentView(); }},
        {m_names.messageFormFileName(), [](IScratchScreenEditor& e) { e.createMessagesView(); }},
        {m_names.changeProviderFileName(), [](IScratchScreenEditor& e) { e.createChangeProviderView(); }},
        {m_names.checksViewFileName(), [](IScratchScreenEditor& e) { e.createChecksView(); }},
        {m_names.payPackViewFileName(), [](IScratchScreenEditor& e) { e.createPayPackView(); }},
        {m_names.payPackItemViewFileName(), [](IScratchScreenEditor& e) { e.createPayPackItemView(); }},
        {m_names.inputSummViewFileName(), [](IScratchScreenEditor& e) { e.createInputSummView(); }},
        {m_names.onlineCheckViewFileName(), [](IScratchScreenEditor& e) { e.createOnlineCheckView(); }},
        {m_names.terminalInformationViewFileName(),
         [](IScratchScreenEditor& e) { e.createTerminalInformationView(); }},
    };
    // A project without one of its screens could not be built into a package: the first
    // form that cannot be written ends the creation before the project file is written.
    for (const auto& screen : screens) {
        if (!writeDefaultForm(screen.first, pathInside({screen.first}), screen.second))
            return false;
    }
    return save(path);
}

// Adds one more parameter screen for a provider, which may have several, numbered from 1. With
// exactly one parameter the project's own standard screen serves as the model; with none or
// several a fresh view is created from the names and labels. The new screen is entered in
// customProviderForms but not saved.
bool FormProject::createCustomProviderScreen(qint64 providerId, const QStringList& parameterNames,
                                             const QStringList& parameterLabels)
{
    m_errorString.clear();
    // A copy, empty for a provider without screens. It is written back at the end, so a failure on
    // the way leaves the registered screens as they were.
    QMap<qint64, QString> screens = customProviderForms.value(providerId);
    const QString dirName = m_names.providerFormsDirName();
    const auto pathOf = [&](qint64 n) {
        // The two arg() calls fill the lower place first, so the provider id comes before the
        // screen number. Chaining does no harm here, because numbers cannot bring in a new place
        // marker.
        return pathInside({dirName, m_names.providerFormFileName().arg(providerId).arg(n)});
    };
    qint64 number = 0;
    if (!nextFreeNumber(screens, pathOf, &number)) {
        return fail(QStringLiteral("No number left for a custom provider screen:"),
                    tr("The provider %1 has no number left for a new screen.").arg(providerId));
    }
    const QString fileName = m_names.providerFormFileName().arg(providerId).arg(number);
    const QString folder = pathInside({dirName});
    // The result is not looked at, since the write that follows decides whether the screen could
    // be made. An empty folder path means that it leads outside the project, and nothing is
    // created then.
    if (!folder.isEmpty())
        FileSafety::makeFolder(folder);
    const QString path = pathInside({dirName, fileName});

    if (parameterNames.size() == 1) {
        const QString standardName = m_names.providerParametersFormFileName();
        const QString standardPath = inProjectDir(standardName);
        // Looked up once and used twice: for loading the standard form and for setting the
        // parameter, which is done only in a form that was copied.
        const bool copy = QFileInfo::exists(standardPath);
        const bool written = writeDefaultForm(standardName, path, [&](IScratchScreenEditor& editor) {
            if (copy)
                editor.loadFromFile(standardPath);
            // Comes after the loading, so that it applies to the widgets the copied form brought
            // in.
            editor.setWidgetsRequired(false);
        });
        if (!written)
            return false;
        // The parameter is put into the file that was just written, not into the editor. value(0)
        // yields an empty label when no labels were given, where first() on an empty list would be
        // invalid. If this fails, the method returns before the screen is registered.
        QString error;
        if (copy
            && !ProjectFormFiles::setProviderParameter(path, parameterNames.first(), parameterLabels.value(0),
                                                       m_currentLocale, &error))
            return fail(QStringLiteral("Can't set the parameter of the custom provider screen:"), error);
    } else {
        const bool written = writeDefaultForm(fileName, path, [&](IScratchScreenEditor& editor) {
            editor.createProviderParametersView(parameterNames, parameterLabels);
        });
        if (!written)
            return false;
    }
    screens.insert(number, fileName);
    // Replaces the provider's whole map with the enlarged copy; for a provider's first screen this
    // also creates the entry.
    customProviderForms.insert(providerId, screens);
    return true;
}

// The common part of the root, group and sub-profile screens: it writes the form and leaves
// registering and saving to them.
bool FormProject::addProviderListScreen(const QString& fileName, const QString& subclassId,
                                        const QString& copyFrom)
{
    // A source that is named but not there is no error: the screen then gets the default provider
    // list instead of a copy.
    const bool copy = !copyFrom.isEmpty() && QFileInfo::exists(copyFrom);
    return writeDefaultForm(m_names.customRootScreenFileName(), pathInside({fileName}),
                            [&](IScratchScreenEditor& editor) {
                                if (copy) {
                                    editor.loadFromFile(copyFrom);
                                    // Set after loading, so that the copy carries the id of the
                                    // new screen and not whatever the source form held.
                                    editor.setSubclassId(subclassId);
                                } else {
                                    editor.createProvidersView(subclassId);
                                }
                            });
}

bool FormProject::addCustomRootScreen(const QString& copyFrom)
{
    m_errorString.clear();
    if (!addProviderListScreen(m_names.customRootScreenFileName(), QStringLiteral("RootScreen"), copyFrom))
        return false;
    // The flag is raised only once the file is there, because build() fails on a registered root
    // screen without its file.
    m_hasCustomRootScreen = true;
    return save();
}

bool FormProject::addCustomGroupScreen(qint64 groupId, const QString& copyFrom)
{
    m_errorString.clear();
    const qint64 id = groupId;
    // The id goes into both the file name and the subclass id: group 7 gets "Group7Screen".
    if (!addProviderListScreen(m_names.providerGroupScreenFileName().arg(id),
                               QStringLiteral("Group%1Screen").arg(id), copyFrom))
        return false;
    // Adding a screen for the same group again writes its form anew but keeps one entry; a second
    // entry would make build() queue the same file twice.
    if (!m_customGroupScreens.contains(id))
        m_customGroupScreens.append(id);
    return save();
}

bool FormProject::addCustomSubprofileScreen(qint64 subprofileId, const QString& subprofileUid,
                                            const QString& copyFrom)
{
    m_errorString.clear();
    // The uid is free text that becomes part of a file name, so it is checked before any path is
    // made from it. The numeric group id above needs no such check.
    if (!isSubprofileUid(subprofileUid)) {
        return fail(QStringLiteral("Refused the sub-profile id:"),
                    tr("The sub-profile id \"%1\" cannot name a screen file.").arg(subprofileUid));
    }
    // Two ids are at work: the uid names the file and is what the project remembers, while the
    // number goes only into the subclass id, so 7 gives "CustomGroup7Screen".
    if (!addProviderListScreen(m_names.providerCustomGroupScreenFileName().arg(subprofileUid),
                               QStringLiteral("CustomGroup%1Screen").arg(subprofileId), copyFrom))
        return false;
    if (!m_customSubprofileScreens.contains(subprofileUid))
        m_customSubprofileScreens.append(subprofileUid);
    return save();
}

bool FormProject::createCustomDeadScreen()
{
    m_errorString.clear();
    const QString fileName = m_names.customDeadScreenFileName();
    if (!writeDefaultForm(fileName, pathInside({fileName}),
                          [](IScratchScreenEditor& editor) { editor.createCustomDeadScreenView(); }))
        return false;
    // The stored name doubles as the sign that the screen exists; build() packs a dead screen when
    // it is not empty.
    m_customDeadScreen = fileName;
    return save();
}

// Returns true when nothing is left at the path, which includes a file that was already gone. A
// screen whose form was deleted by hand can thus still be taken off the project's lists.
bool FormProject::removeScreenFile(const QString& path, const QString& logWords)
{
    if (path.isEmpty()) {
        return fail(logWords,
                    tr("A screen file of the project %1 lies outside its folder; it is not deleted.")
                        .arg(native(m_projectDir)));
    }
    const QFileInfo file(path);
    // A link with a missing target does not exist for exists(), so it is asked for separately and
    // removed below.
    if (!file.exists() && !file.isSymLink())
        return true;
    // A real folder of that name is refused without trying. For a link, even one to a folder,
    // remove() deletes the link and leaves its target alone.
    if ((file.isDir() && !file.isSymLink()) || !QFile::remove(path))
        return fail(logWords, tr("The file %1 could not be deleted.").arg(native(path)));
    return true;
}

// Deletes one screen of a provider, or all of them for -1, and returns the paths of the files that
// are gone. An unknown provider or number gives an empty list with an empty errorString(), while a
// failure gives an empty list with a reason. When only some could be deleted, both the list and
// the reason are filled.
QStringList FormProject::removeProviderForm(qint64 providerId, int number)
{
    m_errorString.clear();
    const auto entry = customProviderForms.find(providerId);
    if (entry == customProviderForms.end() || entry.value().isEmpty())
        return QStringList();
    // Changes are made on a copy, so that the registered map stays untouched until it is known
    // that something was deleted.
    QMap<qint64, QString> screens = entry.value();
    QList<qint64> numbers;
    if (number == -1 || (screens.contains(number) && screens.size() == 1))
        numbers = screens.keys();
    else if (screens.contains(number))
        numbers.append(number);
    else
        return QStringList();

    const QString dirName = m_names.providerFormsDirName();
    QStringList removed;
    QStringList failures;
    // One failure does not stop the others. With screens 1, 2 and 3, number -1 and a file 2 that
    // cannot be deleted, the result lists the files of 1 and 3, and screen 2 stays registered.
    for (const qint64 n : qAsConst(numbers)) {
        const QString fileName = screens.value(n);
        if (!removeScreenFile(pathInside({dirName, fileName}),
                              QStringLiteral("Can't remove custom provider screen:"))) {
            // removeScreenFile() leaves its reason in m_errorString, where the next failure would
            // replace it, so each one is collected here.
            failures.append(m_errorString);
            continue;
        }
        removed.append(inProjectDir(dirName + QLatin1Char('/') + fileName));
        screens.remove(n);
    }
    // Nothing was deleted, so the project has not changed and is not saved.
    if (removed.isEmpty()) {
        m_errorString = failures.join(QLatin1Char('\n'));
        return QStringList();
    }
    // A provider whose last screen is gone leaves the map altogether instead of staying with an
    // empty list.
    if (screens.isEmpty())
        customProviderForms.erase(entry);
    else
        entry.value() = screens;
    // The files are deleted already when the save fails. The empty list then stands for the failed
    // save, and the collected reasons are not put in its place.
    if (!save())
        return QStringList();
    // Set after save(), so that the reasons of the single files are what the caller finds; empty
    // when all went well.
    m_errorString = failures.join(QLatin1Char('\n'));
    return removed;
}

bool FormProject::removeCustomGroupScreen(qint64 groupId)
{
    m_errorString.clear();
    const qint64 id = groupId;
    // The file goes first: if it cannot be deleted, the group stays registered and the project
    // file is not rewritten.
    if (!removeScreenFile(pathInside({m_names.providerGroupScreenFileName().arg(id)}),
                          QStringLiteral("Can't remove custom group screen:")))
        return false;
    m_customGroupScreens.removeAll(id);
    return save();
}

bool FormProject::removeCustomSubprofileScreen(const QString& subprofileUid)
{
    m_errorString.clear();
    if (isSubprofileUid(subprofileUid)) {
        if (!removeScreenFile(pathInside({m_names.providerCustomGroupScreenFileName().arg(subprofileUid)}),
                              QStringLiteral("Can't remove custom sub-profile screen:")))
            return false;
    }
    // An id that cannot name a file has none to delete.
    m_customSubprofileScreens.removeAll(subprofileUid);
    return save();
}

bool FormProject::deleteCustomRootScreen()
{
    m_errorString.clear();
    if (!removeScreenFile(pathInside({m_names.customRootScreenFileName()}),
                          QStringLiteral("Cant remove custom root screen file")))
        return false;
    // The flag falls only after the file is gone, the reverse of addCustomRootScreen(), so a
    // failed deletion leaves the screen registered.
    m_hasCustomRootScreen = false;
    return save();
}

bool FormProject::removeCustomDeadScreen()
{
    m_errorString.clear();
    if (!removeScreenFile(pathInside({m_names.customDeadScreenFileName()}),
                          QStringLiteral("Can't remove custom dead screen:")))
        return false;
    // From here on build() no longer asks for the dead screen, as an empty name means that there
    // is none.
    m_customDeadScreen.clear();
    return save();
}

int FormProject::screenCells(const QString& formPath, QList<int>& kinds) const
{
    // The four methods below differ only in the form's path; passing the limit here gives them the
    // same upper bound on cells.
    return ProjectFormFiles::providerTableCells(formPath, kinds, MaxProviderTableCells);
}

int FormProject::providersScreenCells(QList<int>& kinds) const
{
    return screenCells(providersFormPath(), kinds);
}

int FormProject::customRootScreenCells(QList<int>& kinds) const
{
    return screenCells(customRootScreenPath(), kinds);
}

int FormProject::customGroupScreenCells(qint64 groupId, QList<int>& kinds) const
{
    return screenCells(customGroupScreenPath(groupId), kinds);
}

int FormProject::customSubprofileScreenCells(const QString& subprofileUid, QList<int>& kinds) const
{
    // This method is const and reports no error to the user: a refused id is logged, gives 0 cells
    // and leaves kinds as the caller passed it.
    if (!isSubprofileUid(subprofileUid)) {
        qWarning() << "Refused the sub-profile id" << subprofileUid << "- it cannot name a screen file";
        return 0;
    }
    return screenCells(customSubprofileScreenPath(subprofileUid), kinds);
}

// The common path of popup, quick search and digital keyboard screens. screens is the project's
// own map and is changed in place; the key names the file and name is only the title stored with
// it. build receives the number along with the editor, because the view is created for that
// number. The project is not saved here.
bool FormProject::createNumberedScreen(QMap<int, QString>& screens, const QString& dirName,
                                       const QString& pattern, const QString& name,
                                       const std::function<void(IScratchScreenEditor&, int)>& build)
{
    m_errorString.clear();
    const auto pathOf = [&](int n) { return pathInside({dirName, pattern.arg(n)}); };
    int number = 0;
    // Both the map and the folder are asked, so a form that the project does not list is stepped
    // over and not overwritten.
    if (!nextFreeNumber(screens, pathOf, &number)) {
        return fail(QStringLiteral("No number left for a numbered screen:"),
                    tr("No number is left for a new screen in %1.").arg(dirName));
    }
    const QString folder = pathInside({dirName});
    if (!folder.isEmpty())
        FileSafety::makeFolder(folder);
    const QString fileName = pattern.arg(number);
    if (!writeDefaultForm(fileName, pathInside({dirName, fileName}),
                          [&](IScratchScreenEditor& editor) { build(editor, number); }))
        return false;
    // Reached only when the form was written, so a failed screen takes no number in the map.
    screens.insert(number, name);
    return true;
}

bool FormProject::createPopupWidgetScreen(const QString& name)
{
    return createNumberedScreen(popupScreens, m_names.popupWidgetsDirName(), m_names.popupWidgetFileName(),
                                name, [](IScratchScreenEditor& e, int n) { e.createPopupWidgetView(n); });
}

bool FormProject::createProviderQuickSearchScreen(const QString& name)
{
    return createNumberedScreen(providerQuickSearchScreens, m_names.providerQuickSearchDirName(),
                                m_names.providerQuickSearchFileName(), name,
                                [](IScratchScreenEditor& e, int n) { e.createProviderQuickSearchView(n); });
}

bool FormProject::createCustomDkbScreen(const QString& name)
{
    return createNumberedScreen(customDkbScreens, m_names.digitalKeyboardsDirName(),
                                m_names.customDigitalKeyboardFileName(), name,
                                [](IScratchScreenEditor& e, int n) { e.createCustomDigitalKeyboardView(n); });
}

// Does not go through createNumberedScreen(), because a full keyboard starts from a layout file in
// the resources and not from an editor call. Number, folder and registration follow the same
// steps, and here too saving is left to the caller.
bool FormProject::createCustomFkbScreen(const QString& name)
{
    m_errorString.clear();
    const QString dirName = m_names.fullKeyboardsDirName();
    const QString pattern = m_names.customFullKeyboardFileName();
    const auto pathOf = [&](int n) { return pathInside({dirName, pattern.arg(n)}); };
    int number = 0;
    if (!nextFreeNumber(customFkbScreens, pathOf, &number)) {
        return fail(QStringLiteral("No number left for a custom full keyboard:"),
                    tr("No number is left for a new custom full keyboard."));
    }
    const QString folder = pathInside({dirName});
    if (!folder.isEmpty())
        FileSafety::makeFolder(folder);
    const QString fileName = pattern.arg(number);
    const QString path = pathInside({dirName, fileName});
    // This form is written directly and not by writeDefaultForm(), so the refusal of a path
    // outside the project has to be made here.
    if (path.isEmpty()) {
        return fail(
            QStringLiteral("Refused to write a form outside the project folder:"),
            tr("The form %1 would lie outside the project folder %2.").arg(fileName, native(m_projectDir)));
    }

    // Has to come before the open below, since the template is read from a resource path.
    initCommonWidgetsResources();
    QFile layout{QLatin1String(kFullKeyboardTemplate)};
    if (!layout.open(QIODevice::ReadOnly)) {
        return fail(
            QStringLiteral("Can't read the custom full keyboard template:"),
            tr("The layout of a new custom full keyboard could not be read: %1").arg(layout.errorString()));
    }
    // The whole layout is handled as text, so every mention of the template's name is replaced,
    // wherever it stands. If the pattern gives "customFullKeyboard_1.pmf" for 1, then for number 4
    // "customFullKeyboard_1" becomes "customFullKeyboard_4"; for number 1 the text stays as it is.
    QString text = QString::fromUtf8(layout.readAll());
    layout.close();
    // The template names its keys after its own form, number 1; the copy is renamed
    // after its number.
    text.replace(QFileInfo(pattern.arg(1)).completeBaseName(), QFileInfo(fileName).completeBaseName());

    QString error;
    if (!FileSafety::writeFileAtomic(path, text.toUtf8(), &error))
        return fail(QStringLiteral("Can't write the custom full keyboard:"), error);
    // Registered last, so the map does not name a keyboard whose file could not be written.
    customFkbScreens.insert(number, name);
    return true;
}

PELMARK_END_NAMESPACE
