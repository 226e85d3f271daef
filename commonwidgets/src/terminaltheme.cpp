/*
 * Reads a skin from its folder into memory and writes parts of it back. load() first derives the
 * paths from the folder of the file it is given, because the later steps build their file names
 * from m_path; it then reads part after part, gathers their problems in m_errorString and emits
 * loaded() even when some of them failed. save() and setGradients() depend on the same path and
 * refuse while it is empty. createNew() sets the paths and lays out empty files, but reads
 * nothing. The lookups answer from the style maps held in memory.
 */
#include "terminaltheme.h"

#include "filesafety.h"
#include "qtlogger.h"
#include "skinfilekeys.h"
#include "skinjsonfile.h"

#include <QDebug>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

PELMARK_BEGIN_NAMESPACE

namespace {

namespace Keys = SkinFileKeys;

using FileSafety::JsonDocumentFile;

QString nativeName(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// The resource collection file of a new skin: it lists "gradients" and "style".
QByteArray resourceCollectionText()
{
    QDomDocument doc;
    QDomElement rcc = doc.createElement(QStringLiteral("RCC"));
    doc.appendChild(rcc);
    QDomElement resource = doc.createElement(QStringLiteral("qresource"));
    resource.setAttribute(QStringLiteral("prefix"), QStringLiteral("/"));
    rcc.appendChild(resource);
    // createNew() writes these same two files before it writes this text, so the collection lists
    // files that exist.
    for (const QString& name : {QString(Keys::kGradientsFile), QString(Keys::kOldStyleFile)}) {
        QDomElement file = doc.createElement(QStringLiteral("file"));
        file.appendChild(doc.createTextNode(name));
        resource.appendChild(file);
    }
    return doc.toString(4).toUtf8();
}

// A value that is no JSON object turns into an empty map on the way, so its key is still kept,
// with the record that fromVariantMap() makes of no data.
QMap<QString, WidgetStyle> stylesFromObject(const QJsonObject& object)
{
    QMap<QString, WidgetStyle> styles;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it)
        styles.insert(it.key(), WidgetStyle::fromVariantMap(it.value().toVariant().toMap()));
    return styles;
}

// The counterpart of stylesFromObject(): save() writes through it what readStyles() takes back.
QVariantMap stylesToMap(const QMap<QString, WidgetStyle>& styles)
{
    QVariantMap map;
    for (auto it = styles.cbegin(); it != styles.cend(); ++it)
        map.insert(it.key(), WidgetStyle::toVariantMap(it.value()));
    return map;
}

}  // namespace

TerminalTheme::TerminalTheme(QObject* parent)
    : QObject(parent)
    , m_animationReferences(nullptr)
{ }

WidgetStyle TerminalTheme::mainStyle(const QString& category) const
{
    return m_mainStyles.value(category, WidgetStyle());
}

WidgetStyle TerminalTheme::namedStyle(const QString& name) const
{
    return m_namedStyles.value(name, WidgetStyle());
}

const WidgetStyle& TerminalTheme::namedStyleAdding(const QString& name)
{
    auto it = m_namedStyles.find(name);
    // Only a missing name is inserted, since insert() under a present name would replace its
    // record with a default one.
    if (it == m_namedStyles.end())
        it = m_namedStyles.insert(name, WidgetStyle());
    return it.value();
}

QString TerminalTheme::widgetCustomStyle(const QString& objectName, bool subPartOnly) const
{
    const auto it = m_widgetCustomStyles.constFind(objectName);
    if (it == m_widgetCustomStyles.constEnd())
        return QString();
    if (!subPartOnly)
        return it.value();
    // "A/@/B" splits into two parts and gives "B". "A" gives one part and "A/@/B/@/C" three, and
    // both come back whole.
    const QStringList parts = it.value().split(QStringLiteral("/@/"), Qt::KeepEmptyParts);
    return parts.size() == 2 ? parts.at(1) : it.value();
}

// An empty reason is skipped, so a caller may hand over an error text without first checking
// whether anything failed, as readStyles() does.
void TerminalTheme::addError(const QString& reason)
{
    if (reason.isEmpty())
        return;
    if (!m_errorString.isEmpty())
        m_errorString += QLatin1Char('\n');
    m_errorString += reason;
}

bool TerminalTheme::load(const QString& qrcPath)
{
    bool ok = true;
    m_errorString.clear();
    // Must run before any file of the folder is opened, since the designer's build may change the
    // folder's contents here.
    tidyFolder(qrcPath);
    m_fileName = qrcPath;
    // The paths below are made by plain appending, so the folder has to end in a separator.
    m_path = QFileInfo(qrcPath).absolutePath() + QDir::separator();
    m_imagesPath = m_path + Keys::kImagesFolder + QDir::separator();
    m_texturePath = m_path + Keys::kTextureFolder + QDir::separator();

    m_animationReferences.load(m_path + Keys::kAnimationReferencesFile);
    // A part that can't be read turns the result to false but doesn't end the load: the remaining
    // parts are still read and their reasons added on lines of their own.
    if (m_animationReferences.hasUnreadableFile()) {
        ok = false;
        addError(m_animationReferences.errorString());
    }

    // A failure here is only logged; the result of the load stays as it is.
    if (!QDir(m_texturePath).exists() && !FileSafety::makeFolder(m_texturePath))
        qWarning() << "Can't create the texture folder" << m_texturePath;

    m_textureInfo.setFilePath(m_path + Keys::kTextureInfoFile);
    if (!m_textureInfo.load()) {
        ok = false;
        addError(m_textureInfo.errorString());
    }

    QFile gradientsFile(m_path + Keys::kGradientsFile);
    if (gradientsFile.open(QIODevice::ReadOnly)) {
        QByteArray bytes = gradientsFile.readAll();
        // The text ends at the first NUL byte: "ab", NUL, "cd" is read as "ab".
        const int nul = bytes.indexOf('\0');
        if (nul >= 0)
            bytes.truncate(nul);
        m_gradients = QString::fromUtf8(bytes);
    } else if (gradientsFile.exists()) {
        // Gradients that exist but can't be opened are logged without failing the load; a missing
        // file passes silently.
        qWarning() << "Can't read the gradients" << gradientsFile.fileName() << ":"
                   << gradientsFile.errorString();
    }

    if (!readStyles())
        ok = false;
    // Comes after readStyles() and reports nothing back: trouble with the old-format file is
    // logged and never turns the result to false.
    importOldStyles();
    emit loaded();
    return ok;
}

bool TerminalTheme::loadFromFolder(const QString& folder)
{
    // load() needs the path only for its folder, so the "styles" file serves as well as the
    // resource collection file. fileName() then returns the path of "styles".
    const QString stylesPath = QDir::fromNativeSeparators(folder + QDir::separator() + Keys::kStylesFile);
    if (!QFileInfo::exists(stylesPath)) {
        m_errorString = tr("The folder %1 holds no skin.").arg(nativeName(folder));
        return false;
    }
    return load(stylesPath);
}

bool TerminalTheme::readStyles()
{
    // Emptied before the file is read, so that a missing, empty or broken file leaves no styles of
    // the skin loaded before.
    m_mainStyles.clear();
    m_subStyles.clear();
    m_customStyles.clear();
    m_widgetCustomStyles.clear();

    SkinJsonFile file(m_path + Keys::kStylesFile, "styles", true);
    QJsonObject object;
    bool ok = true;
    switch (file.load(&object, JsonDocumentFile::CutAtNul)) {
    case JsonDocumentFile::Result::Unreadable:
    case JsonDocumentFile::Result::Broken:
        ok = false;
        break;
    // Neither counts as a failure: the maps stay empty and the result stays true, so the skin
    // passes as an old-format one.
    case JsonDocumentFile::Result::Missing:
    case JsonDocumentFile::Result::Empty:
        break;
    case JsonDocumentFile::Result::Ok:
        if (object.contains(Keys::kMainStyles))
            m_mainStyles = stylesFromObject(object.value(Keys::kMainStyles).toObject());
        if (object.contains(Keys::kSubStyles))
            m_subStyles = stylesFromObject(object.value(Keys::kSubStyles).toObject());
        if (object.contains(Keys::kCustomStyles))
            m_customStyles = stylesFromObject(object.value(Keys::kCustomStyles).toObject());
        if (object.contains(Keys::kWidgetCustomStyles)) {
            const QJsonObject bindings = object.value(Keys::kWidgetCustomStyles).toObject();
            for (auto it = bindings.constBegin(); it != bindings.constEnd(); ++it)
                m_widgetCustomStyles.insert(it.key(), it.value().toVariant().toString());
        }
        break;
    }
    addError(file.errorString());
    // The widget bindings don't count here: a "styles" file that holds nothing but bindings still
    // makes the skin an old-format one.
    m_isOldFormat = m_mainStyles.isEmpty() && m_subStyles.isEmpty() && m_customStyles.isEmpty();
    return ok;
}

void TerminalTheme::importOldStyles()
{
    const QString filePath = m_path + Keys::kOldStyleFile;
    QJsonObject object;
    QString error;
    const JsonDocumentFile::Result result
        = JsonDocumentFile::read(filePath, &object, JsonDocumentFile::CutAtNul, nullptr, &error);
    if (result == JsonDocumentFile::Result::Missing)
        return;
    if (result == JsonDocumentFile::Result::Unreadable) {
        qWarning() << "Can't read the old-format styles" << filePath << ":" << error;
        return;
    }
    // Unlike an unreadable file, a broken one is logged and then goes on to the clearing and the
    // import below.
    if (result == JsonDocumentFile::Result::Broken)
        qWarning() << "The old-format styles" << filePath << "do not parse:" << error;

    m_namedStyles.clear();
    takeOldStyles(object);
}

bool TerminalTheme::save()
{
    m_errorString.clear();
    const QString filePath = m_path + Keys::kStylesFile;
    // Without a folder the path would be the bare file name, which the system resolves against the
    // program's working directory.
    if (m_path.isEmpty()) {
        qWarning() << "The skin has no folder; its styles are not saved";
        m_errorString = tr("The skin has no folder yet; its styles are not saved.");
        return false;
    }
    QVariantMap bindings;
    for (auto it = m_widgetCustomStyles.cbegin(); it != m_widgetCustomStyles.cend(); ++it)
        bindings.insert(it.key(), it.value());
    // The four keys are written even when their maps are empty. The named and the imported styles
    // are not part of the file.
    QVariantMap map;
    map.insert(Keys::kMainStyles, stylesToMap(m_mainStyles));
    map.insert(Keys::kSubStyles, stylesToMap(m_subStyles));
    map.insert(Keys::kCustomStyles, stylesToMap(m_customStyles));
    map.insert(Keys::kWidgetCustomStyles, bindings);
    SkinJsonFile file(filePath, "styles", true);
    if (file.save(QJsonDocument::fromVariant(map)))
        return true;
    m_errorString = file.errorString();
    return false;
}

// Replaces the error text instead of adding to it, so the callers clear it first and stop at the
// first failure.
bool TerminalTheme::writeSkinFile(const QString& path, const QByteArray& data)
{
    QString error;
    if (FileSafety::writeFileAtomic(path, data, &error))
        return true;
    qWarning() << "Can't write" << path << ":" << error;
    m_errorString = error;
    return false;
}

bool TerminalTheme::setGradients(const QString& text)
{
    m_errorString.clear();
    // An unchanged text counts as success without touching the disk.
    if (text == m_gradients)
        return true;
    m_gradients = text;
    if (m_path.isEmpty()) {
        qWarning() << "The skin has no folder; its gradients are not saved";
        m_errorString = tr("The skin has no folder yet; its gradients are not saved.");
        return false;
    }
    return writeSkinFile(m_path + Keys::kGradientsFile, text.toUtf8());
}

bool TerminalTheme::createNew(const QString& qrcPath)
{
    m_errorString.clear();
    const QString folder = QFileInfo(qrcPath).absolutePath();
    qDebug() << "New skin in" << folder;
    m_path = folder + QDir::separator();
    m_fileName = qrcPath;
    m_imagesPath = m_path + Keys::kImagesFolder + QDir::separator();

    QString error;
    if (!FileSafety::makeFolder(m_imagesPath, false, &error)) {
        qCritical() << "Can't create the skin folder" << m_imagesPath;
        m_errorString = error;
        return false;
    }
    for (const QString& name : {QString(Keys::kGradientsFile), QString(Keys::kOldStyleFile)}) {
        // On a failure writeSkinFile() has already set the error text; files written before it
        // stay in the folder.
        if (!writeSkinFile(m_path + name, QByteArray())) {
            qCritical() << "Can't create the skin file" << m_path + name;
            return false;
        }
    }
    // Written last, so that a failure above leaves no collection file naming files that were never
    // made.
    if (!writeSkinFile(qrcPath, resourceCollectionText())) {
        qCritical() << "Can't write the skin's resource collection file" << qrcPath;
        return false;
    }
    emit loaded();
    return true;
}

PELMARK_END_NAMESPACE
