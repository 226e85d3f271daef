#include "textureinfo.h"

#include "skinfileutils.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>

// ---- TexturePart ----

QVariantMap TexturePart::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("name"), m_name);
    map.insert(QStringLiteral("file"), m_file);
    map.insert(QStringLiteral("x"), m_x);
    map.insert(QStringLiteral("y"), m_y);
    map.insert(QStringLiteral("w"), m_w);
    map.insert(QStringLiteral("h"), m_h);
    return map;
}

void TexturePart::fromMap(const QVariantMap& map)
{
    m_name = map.value(QStringLiteral("name")).toString();
    m_file = map.value(QStringLiteral("file")).toString();
    m_x = map.value(QStringLiteral("x")).toInt();
    m_y = map.value(QStringLiteral("y")).toInt();
    m_w = map.value(QStringLiteral("w")).toInt();
    m_h = map.value(QStringLiteral("h")).toInt();
}

// ---- TextureFile ----

void TextureFile::addPart(const QString& name, const QString& file, int x, int y, int w, int h)
{
    if (m_parts.contains(name))
        return;
    if (!file.isEmpty() && !SkinFiles::isPlainFileName(file)) {
        qWarning() << "Texture part refused, its image is not a plain file name:" << file;
        return;
    }
    TexturePart part;
    part.setName(name);
    part.setFile(file);
    part.setX(x);
    part.setY(y);
    part.setW(w);
    part.setH(h);
    m_parts.insert(name, part);
}

QVariantMap TextureFile::toMap() const
{
    QVariantList parts;
    for (const TexturePart& part : m_parts)
        parts << part.toMap();
    QVariantMap map;
    map.insert(QStringLiteral("fileName"), m_fileName);
    map.insert(QStringLiteral("parts"), parts);
    return map;
}

void TextureFile::fromMap(const QVariantMap& map)
{
    if (map.contains(QStringLiteral("fileName")))
        m_fileName = map.value(QStringLiteral("fileName")).toString();
    m_parts.clear();
    if (!map.contains(QStringLiteral("parts")))
        return;
    const QVariantList parts = map.value(QStringLiteral("parts")).toList();
    for (const QVariant& value : parts) {
        TexturePart part;
        part.fromMap(value.toMap());
        if (!part.file().isEmpty() && !SkinFiles::isPlainFileName(part.file())) {
            qWarning() << "Texture part" << part.name() << "of" << m_fileName
                       << "dropped, its image is not a plain file name:" << part.file();
            continue;
        }
        m_parts.insert(part.name(), part);
    }
}

// ---- TextureInfo ----

bool TextureInfo::isNameTaken(const QString& name) const
{
    if (m_files.contains(name))
        return true;
    // The texture editor copies the image into the "texture" folder beside the
    // description file: a file lying there under the name is taken too.
    if (!m_filePath.isEmpty()) {
        const QString textureDir = QFileInfo(m_filePath).absolutePath() + QStringLiteral("/texture/");
        if (QFileInfo::exists(textureDir + name))
            return true;
    }
    return false;
}

QString TextureInfo::uniqueFileName(const QString& name) const
{
    if (!isNameTaken(name))
        return name;
    for (int i = 1; i <= 999; ++i) {
        const QString candidate = name + QLatin1Char('_') + QString::number(i);
        if (!isNameTaken(candidate))
            return candidate;
    }
    // The time stamp uses no ":" so that the name stays a plain file name on every file
    // system; a counter follows when even that name is taken.
    const QString stamped
        = name + QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy_h-mm-ss"));
    QString candidate = stamped;
    for (int i = 1; isNameTaken(candidate); ++i)
        candidate = stamped + QLatin1Char('_') + QString::number(i);
    return candidate;
}

void TextureInfo::addFile(const QString& fileName)
{
    if (!SkinFiles::isPlainFileName(fileName)) {
        qWarning() << "Texture refused, not a plain file name:" << fileName;
        return;
    }
    TextureFile file;
    file.setFileName(fileName);
    m_files.insert(fileName, file);
}

void TextureInfo::updateFile(const TextureFile& file)
{
    if (!SkinFiles::isPlainFileName(file.fileName())) {
        qWarning() << "Texture refused, not a plain file name:" << file.fileName();
        return;
    }
    m_files.insert(file.fileName(), file);
}

void TextureInfo::removeFile(const QString& fileName)
{
    m_files.remove(fileName);
}

QVariantMap TextureInfo::toMap() const
{
    QVariantList files;
    for (const TextureFile& file : m_files)
        files << file.toMap();
    QVariantMap map;
    map.insert(QStringLiteral("files"), files);
    return map;
}

void TextureInfo::fromMap(const QVariantMap& map)
{
    m_files.clear();
    if (!map.contains(QStringLiteral("files")))
        return;
    const QVariantList files = map.value(QStringLiteral("files")).toList();
    for (const QVariant& value : files) {
        TextureFile file;
        file.fromMap(value.toMap());
        if (!file.fileName().isEmpty() && !SkinFiles::isPlainFileName(file.fileName())) {
            qWarning() << "Texture dropped, not a plain file name:" << file.fileName();
            continue;
        }
        m_files.insert(file.fileName(), file);
    }
}

bool TextureInfo::load()
{
    QJsonObject object;
    QString error;
    switch (SkinFiles::readJsonObject(m_filePath, false, &object, &error)) {
    case SkinFiles::ReadResult::Missing:
        SkinFiles::forgetUnreadableFile(m_filePath);
        return true;
    case SkinFiles::ReadResult::Unreadable:
        qWarning() << "Can't read the texture description" << m_filePath << ":" << error
                   << "- the file is kept as it is";
        SkinFiles::rememberUnreadableFile(m_filePath);
        return false;
    case SkinFiles::ReadResult::Broken:
        qWarning() << "The texture description" << m_filePath << "does not parse:" << error
                   << "- the file is kept as it is";
        SkinFiles::rememberUnreadableFile(m_filePath);
        m_files.clear();
        return false;
    case SkinFiles::ReadResult::Empty:
    case SkinFiles::ReadResult::Ok:
        break;
    }
    SkinFiles::forgetUnreadableFile(m_filePath);
    fromMap(object.toVariantMap());
    return true;
}

bool TextureInfo::save() const
{
    if (SkinFiles::mustKeepFile(m_filePath)) {
        qWarning() << "The texture description" << m_filePath
                   << "could not be read when the skin was loaded; it is not overwritten";
        return false;
    }
    const QByteArray text = QJsonDocument::fromVariant(toMap()).toJson(QJsonDocument::Indented);
    return SkinFiles::writeFile(m_filePath, text);
}

bool TextureInfo::hasUnreadableFile() const
{
    return SkinFiles::isRememberedUnreadable(m_filePath);
}
