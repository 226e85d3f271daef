/*
 * Turns a form's file name into the path to load. formPath() derives the project's folder and
 * leaves the choice to formInFolder(), which looks on disk at each call and falls back to
 * resourcePath(). That fallback registers the resources first, so callers need no set-up call of
 * their own.
 */
#include "zelmiraforms.h"

#include "widgetnames.h"
#include "zelmiraconstants.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// The resource registration function lives in the global namespace.
static void registerZelmiraResources()
{
    Q_INIT_RESOURCE(zelmiraplugin);
}

PELMARK_BEGIN_NAMESPACE

void ZelmiraForms::initResources()
{
    // The initialiser of a function-local static runs once, even with several threads, so repeated
    // calls cost next to nothing.
    static const bool registered = [] {
        registerZelmiraResources();
        return true;
    }();
    Q_UNUSED(registered)
}

QString ZelmiraForms::formsFolder(const QString& projectDir)
{
    if (projectDir.isEmpty())
        return QString();
    const QString folder = projectDir + QDir::separator() + WidgetNames::providerPluginFormsDirName()
        + QDir::separator() + QString::number(ZelmiraConstants::kPluginNumber) + QDir::separator();
    return QDir::fromNativeSeparators(folder);
}

QString ZelmiraForms::formPath(const QString& projectDir, const QString& fileName)
{
    return formInFolder(formsFolder(projectDir), fileName);
}

QString ZelmiraForms::formInFolder(const QString& formsFolder, const QString& fileName)
{
    if (!formsFolder.isEmpty()) {
        // The folder already ends with "/", so the joined path has "//", which cleanPath() folds
        // into one.
        const QString copy
            = QDir::cleanPath(QDir::fromNativeSeparators(formsFolder) + QLatin1Char('/') + fileName);
        // A directory of that name does not count as a copy.
        if (QFileInfo(copy).isFile())
            return copy;
    }
    return resourcePath(fileName);
}

QString ZelmiraForms::resourcePath(const QString& fileName)
{
    initResources();
    return ZelmiraConstants::kFormResourceFolder + fileName;
}

QString ZelmiraForms::resourceText(const QString& fileName)
{
    QFile file(resourcePath(fileName));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

PELMARK_END_NAMESPACE
