/*
 * Gives typed access to the designer's stored settings and puts the chosen language into effect.
 * Getters read from a named group with a default for a missing value, and setters write to the
 * same group and key. Folder look-ups build on the application folders. installTranslatorsFrom()
 * reads the stored locale and replaces the translators of the call before; their list is shared by
 * the whole process, so another settings object can replace them too.
 */
#include "designersettings.h"

#include "appfolders.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QLocale>
#include <QPointer>
#include <QTextCodec>
#include <QTranslator>

namespace {

const QString kDesignerGroup = QStringLiteral("DESIGNER");
const QString kMainWindowGroup = QStringLiteral("MAIN_WINDOW");

// The translators installed last, shared by every DesignerSettings object.
QList<QPointer<QTranslator>>& installedTranslators()
{
    // The entries are guarded pointers because the application is the parent of the translators:
    // once it has deleted them the entries read as null, and nothing is deleted twice.
    static QList<QPointer<QTranslator>> translators;
    return translators;
}

// A missing setting arrives as an empty text and gives an empty array.
QByteArray fromBase64Text(const QVariant& value)
{
    return QByteArray::fromBase64(value.toString().toLatin1());
}

}  // namespace

DesignerSettings::DesignerSettings()
    : AbstractSettingsClass(AbstractSettingsClass::applicationName(), AbstractSettingsClass::scope())
{ }

DesignerSettings::~DesignerSettings() = default;

QString DesignerSettings::locale() const
{
    // QLocale::system is not changed by QLocale::setDefault, so this is the locale the
    // program started with.
    return value(kDesignerGroup, QStringLiteral("locale"), QLocale::system().name()).toString();
}

void DesignerSettings::setLocale(const QString& locale)
{
    // Only stores the name; the language of the running program changes with the next call of
    // installTranslators().
    setValue(kDesignerGroup, QStringLiteral("locale"), locale);
}

QString DesignerSettings::themesCatalog() const
{
    // The stored folder counts only while it exists. A removed or never set folder falls back to
    // the examples, and without those to the program's own folder, so the result is not empty just
    // because nothing was stored.
    const QString stored = value(kDesignerGroup, QStringLiteral("themesCatalog"), QString()).toString();
    if (!stored.isEmpty() && QFileInfo(stored).isDir())
        return stored;
    const QString examples = AppFolders::assetsFolder() + QStringLiteral("/examples/");
    if (QFileInfo(examples).isDir())
        return examples;
    return QCoreApplication::applicationDirPath();
}

void DesignerSettings::setThemesCatalog(const QString& folder)
{
    // Stored unchecked, since themesCatalog() tests the folder at each read. An empty text brings
    // the fallbacks back.
    setValue(kDesignerGroup, QStringLiteral("themesCatalog"), folder);
}

QString DesignerSettings::storeFormsPath()
{
    return AppFolders::subFolder(QStringLiteral("store")) + QStringLiteral("/forms/");
}

QString DesignerSettings::storeSkinsPath()
{
    return AppFolders::subFolder(QStringLiteral("store")) + QStringLiteral("/skins/");
}

QString DesignerSettings::pluginsPath()
{
    return AppFolders::assetsFolder() + QStringLiteral("/plugins/");
}

QString DesignerSettings::translationsPath()
{
    return AppFolders::assetsFolder() + QStringLiteral("/translations");
}

QByteArray DesignerSettings::mainWindowGeometry() const
{
    return fromBase64Text(value(kMainWindowGroup, QStringLiteral("geometry"), QString()));
}

void DesignerSettings::setMainWindowGeometry(const QByteArray& geometry)
{
    // The geometry is binary data, so it is kept as Base64 text, which consists of Latin-1
    // characters and survives a text setting unchanged.
    setValue(kMainWindowGroup, QStringLiteral("geometry"), QString::fromLatin1(geometry.toBase64()));
}

QByteArray DesignerSettings::mainWindowState() const
{
    return fromBase64Text(value(kMainWindowGroup, QStringLiteral("state"), QString()));
}

void DesignerSettings::setMainWindowState(const QByteArray& state)
{
    setValue(kMainWindowGroup, QStringLiteral("state"), QString::fromLatin1(state.toBase64()));
}

int DesignerSettings::metaVersion() const
{
    // -1 means that no version was stored yet; setMetaVersion() writes 1.
    return value(kMainWindowGroup, QStringLiteral("metaVersion"), -1).toInt();
}

void DesignerSettings::setMetaVersion()
{
    setValue(kMainWindowGroup, QStringLiteral("metaVersion"), 1);
}

void DesignerSettings::installTranslators()
{
    installTranslatorsFrom(translationsPath());
}

void DesignerSettings::installTranslatorsFrom(const QString& folder)
{
    // The local variable hides the method of the same name, hence the explicit this. setDefault()
    // makes the locale the one that default-constructed QLocale objects use from here on.
    const QLocale locale(this->locale());
    QLocale::setDefault(locale);

    QList<QPointer<QTranslator>>& translators = installedTranslators();
    // The old translators go first, or texts missing in the new language would still be found in
    // the previous one. Each is taken out of the application before it is deleted.
    for (const QPointer<QTranslator>& translator : qAsConst(translators)) {
        if (translator) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }
    translators.clear();

    const QStringList files = QDir(folder).entryList({QStringLiteral("*.QM"), QStringLiteral("*.qm")},
                                                     QDir::Files, QDir::Unsorted);
    QStringList prefixes;
    for (const QString& file : files) {
        // The part before the first underscore names a catalogue: app_de.qm and app_fr.qm give
        // "app" once, so one translator is made for both. A name without an underscore is used
        // whole.
        const int underscore = file.indexOf(QLatin1Char('_'));
        const QString prefix = underscore < 0 ? file : file.left(underscore);
        if (!prefixes.contains(prefix))
            prefixes.append(prefix);
    }

    for (const QString& prefix : qAsConst(prefixes)) {
        // The application owns the translators until the next call replaces them.
        auto* translator = new QTranslator(QCoreApplication::instance());
        // load() tries the full locale before shorter forms: for de_AT it looks for app_de_AT.qm
        // and then app_de.qm. A catalogue without a match is logged and skipped, and the others
        // are still installed.
        if (translator->load(locale, prefix, QStringLiteral("_"), folder, QStringLiteral(".qm"))
            && QCoreApplication::installTranslator(translator)) {
            translators.append(translator);
        } else {
            qDebug() << "No translation" << prefix << "for" << locale.name() << "in"
                     << QDir::toNativeSeparators(folder);
            // Not in the list, so no later call would free it; without this it would stay until
            // the application ends.
            delete translator;
        }
    }

    // Applies to the whole process: conversions such as toLocal8Bit() and fromLocal8Bit() use
    // UTF-8 from here on, whatever the system's own encoding is.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
}
