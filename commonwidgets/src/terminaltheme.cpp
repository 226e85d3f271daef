#include "terminaltheme.h"

#include "qtlogger.h"
#include "skinfileutils.h"

#include <QDebug>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace {

const QString kStylesFile = QStringLiteral("styles");
const QString kOldStyleFile = QStringLiteral("style");
const QString kGradientsFile = QStringLiteral("gradients");
const QString kTextureInfoFile = QStringLiteral("textureInfo");
const QString kAnimationReferencesFile = QStringLiteral("animationReferences");
const QString kImagesDir = QStringLiteral("images");
const QString kTextureDir = QStringLiteral("texture");

const QString kMainStyles = QStringLiteral("mainStyles");
const QString kSubStyles = QStringLiteral("subStyles");
const QString kCustomStyles = QStringLiteral("customStyles");
const QString kWidgetCustomStyles = QStringLiteral("widgetCustomStyles");

// The resource collection file of a new skin: it lists "gradients" and "style".
QByteArray resourceCollectionText()
{
    QDomDocument doc;
    QDomElement rcc = doc.createElement(QStringLiteral("RCC"));
    doc.appendChild(rcc);
    QDomElement resource = doc.createElement(QStringLiteral("qresource"));
    resource.setAttribute(QStringLiteral("prefix"), QStringLiteral("/"));
    rcc.appendChild(resource);
    for (const QString& name : {kGradientsFile, kOldStyleFile}) {
        QDomElement file = doc.createElement(QStringLiteral("file"));
        file.appendChild(doc.createTextNode(name));
        resource.appendChild(file);
    }
    return doc.toString(4).toUtf8();
}

QMap<QString, WidgetStyle> stylesFromObject(const QJsonObject& object)
{
    QMap<QString, WidgetStyle> styles;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it)
        styles.insert(it.key(), WidgetStyle::fromVariantMap(it.value().toVariant().toMap()));
    return styles;
}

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

QString TerminalTheme::widgetCustomStyle(const QString& objectName, bool subPartOnly) const
{
    const auto it = m_widgetCustomStyles.constFind(objectName);
    if (it == m_widgetCustomStyles.constEnd())
        return QString();
    if (!subPartOnly)
        return it.value();
    const QStringList parts = it.value().split(QStringLiteral("/@/"), Qt::KeepEmptyParts);
    return parts.size() == 2 ? parts.at(1) : it.value();
}

bool TerminalTheme::load(const QString& qrcPath)
{
    bool ok = true;
    m_fileName = qrcPath;
    m_path = QFileInfo(qrcPath).absolutePath() + QDir::separator();
    m_imagesPath = m_path + kImagesDir + QDir::separator();
    m_texturePath = m_path + kTextureDir + QDir::separator();

    m_animationReferences.load(m_path + kAnimationReferencesFile);
    if (m_animationReferences.hasUnreadableFile())
        ok = false;

    if (!QDir(m_texturePath).exists()
        && (!makePath(m_texturePath, defaultFolderPermissions()) || !QFileInfo(m_texturePath).isDir()))
        qWarning() << "Can't create the texture folder" << m_texturePath;

    m_textureInfo.setFilePath(m_path + kTextureInfoFile);
    if (!m_textureInfo.load())
        ok = false;

    QFile gradientsFile(m_path + kGradientsFile);
    if (gradientsFile.open(QIODevice::ReadOnly)) {
        QByteArray bytes = gradientsFile.readAll();
        const int nul = bytes.indexOf('\0');
        if (nul >= 0)
            bytes.truncate(nul);
        m_gradients = QString::fromUtf8(bytes);
    } else if (gradientsFile.exists()) {
        qWarning() << "Can't read the gradients" << gradientsFile.fileName() << ":"
                   << gradientsFile.errorString();
    }

    if (!readStyles())
        ok = false;
    importOldStyles();
    emit loaded();
    return ok;
}

bool TerminalTheme::loadFromFolder(const QString& folder)
{
    const QString stylesPath = QDir::fromNativeSeparators(folder + QDir::separator() + kStylesFile);
    if (!QFileInfo::exists(stylesPath))
        return false;
    return load(stylesPath);
}

bool TerminalTheme::readStyles()
{
    m_mainStyles.clear();
    m_subStyles.clear();
    m_customStyles.clear();
    m_widgetCustomStyles.clear();

    const QString filePath = m_path + kStylesFile;
    QJsonObject object;
    QString error;
    bool ok = true;
    switch (SkinFiles::readJsonObject(filePath, true, &object, &error)) {
    case SkinFiles::ReadResult::Unreadable:
        qWarning() << "Can't read the styles" << filePath << ":" << error << "- the file is kept as it is";
        ok = false;
        break;
    case SkinFiles::ReadResult::Broken:
        qWarning() << "The styles" << filePath << "do not parse:" << error << "- the file is kept as it is";
        ok = false;
        break;
    case SkinFiles::ReadResult::Missing:
    case SkinFiles::ReadResult::Empty:
        break;
    case SkinFiles::ReadResult::Ok:
        if (object.contains(kMainStyles))
            m_mainStyles = stylesFromObject(object.value(kMainStyles).toObject());
        if (object.contains(kSubStyles))
            m_subStyles = stylesFromObject(object.value(kSubStyles).toObject());
        if (object.contains(kCustomStyles))
            m_customStyles = stylesFromObject(object.value(kCustomStyles).toObject());
        if (object.contains(kWidgetCustomStyles)) {
            const QJsonObject bindings = object.value(kWidgetCustomStyles).toObject();
            for (auto it = bindings.constBegin(); it != bindings.constEnd(); ++it)
                m_widgetCustomStyles.insert(it.key(), it.value().toVariant().toString());
        }
        break;
    }
    if (ok)
        SkinFiles::forgetUnreadableFile(filePath);
    else
        SkinFiles::rememberUnreadableFile(filePath);
    m_isOldFormat = m_mainStyles.isEmpty() && m_subStyles.isEmpty() && m_customStyles.isEmpty();
    return ok;
}

void TerminalTheme::importOldStyles()
{
    const QString filePath = m_path + kOldStyleFile;
    QJsonObject object;
    QString error;
    const SkinFiles::ReadResult result = SkinFiles::readJsonObject(filePath, true, &object, &error);
    if (result == SkinFiles::ReadResult::Missing)
        return;
    if (result == SkinFiles::ReadResult::Unreadable) {
        qWarning() << "Can't read the old-format styles" << filePath << ":" << error;
        return;
    }
    if (result == SkinFiles::ReadResult::Broken)
        qWarning() << "The old-format styles" << filePath << "do not parse:" << error;

    m_namedStyles.clear();
    QList<QJsonValue> taken;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (it.key().toLower().contains(QLatin1String("zelmi")))
            continue;
        if (taken.contains(it.value()))
            continue;
        m_importedStyles.insert(it.key(), WidgetStyle::fromVariantMap(it.value().toVariant().toMap()));
        taken << it.value();
    }
}

bool TerminalTheme::save()
{
    const QString filePath = m_path + kStylesFile;
    if (m_path.isEmpty()) {
        qWarning() << "The skin has no folder; its styles are not saved";
        return false;
    }
    if (SkinFiles::mustKeepFile(filePath)) {
        qWarning() << "The styles" << filePath
                   << "could not be read when the skin was loaded; they are not overwritten";
        return false;
    }
    QVariantMap bindings;
    for (auto it = m_widgetCustomStyles.cbegin(); it != m_widgetCustomStyles.cend(); ++it)
        bindings.insert(it.key(), it.value());
    QVariantMap map;
    map.insert(kMainStyles, stylesToMap(m_mainStyles));
    map.insert(kSubStyles, stylesToMap(m_subStyles));
    map.insert(kCustomStyles, stylesToMap(m_customStyles));
    map.insert(kWidgetCustomStyles, bindings);
    const QByteArray text = QJsonDocument::fromVariant(map).toJson(QJsonDocument::Indented);
    return SkinFiles::writeFile(filePath, text);
}

bool TerminalTheme::setGradients(const QString& text)
{
    if (text == m_gradients)
        return true;
    m_gradients = text;
    if (m_path.isEmpty()) {
        qWarning() << "The skin has no folder; its gradients are not saved";
        return false;
    }
    return SkinFiles::writeFile(m_path + kGradientsFile, text.toUtf8());
}

bool TerminalTheme::createNew(const QString& qrcPath)
{
    const QString folder = QFileInfo(qrcPath).absolutePath();
    qDebug() << "New skin in" << folder;
    m_path = folder + QDir::separator();
    m_fileName = qrcPath;
    m_imagesPath = m_path + kImagesDir + QDir::separator();

    if (!makePath(m_imagesPath, defaultFolderPermissions()) || !QFileInfo(m_imagesPath).isDir()) {
        qCritical() << "Can't create the skin folder" << m_imagesPath;
        return false;
    }
    for (const QString& name : {kGradientsFile, kOldStyleFile}) {
        if (!SkinFiles::writeFile(m_path + name, QByteArray())) {
            qCritical() << "Can't create the skin file" << m_path + name;
            return false;
        }
    }
    if (!SkinFiles::writeFile(qrcPath, resourceCollectionText())) {
        qCritical() << "Can't write the skin's resource collection file" << qrcPath;
        return false;
    }
    emit loaded();
    return true;
}
