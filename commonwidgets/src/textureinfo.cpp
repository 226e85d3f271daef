/*
 * Holds the texture set in memory as maps keyed by name and converts it to and from nested
 * QVariantMaps, which SkinJsonFile reads and writes as JSON. load() hands the map to
 * TextureInfo::fromMap(), which passes each entry to TextureFile::fromMap() and that one each part
 * to TexturePart::fromMap(); save() runs the toMap() chain the other way. Names and rectangles are
 * checked on the way in, so a bad entry is logged and dropped while its neighbours stay.
 * setFilePath() has to come before load(), save() and the folder check of uniqueFileName().
 */
#include "textureinfo.h"

#include "filesafety.h"
#include "skinfilekeys.h"
#include "skinjsonfile.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>

#include <climits>
#include <cmath>

PELMARK_BEGIN_NAMESPACE

namespace Keys = SkinFileKeys;

// ---- TexturePart ----

QVariantMap TexturePart::toMap() const
{
    QVariantMap map;
    map.insert(Keys::kPartName, m_name);
    map.insert(Keys::kPartFile, m_file);
    map.insert(Keys::kPartX, m_x);
    map.insert(Keys::kPartY, m_y);
    map.insert(Keys::kPartW, m_w);
    map.insert(Keys::kPartH, m_h);
    return map;
}

namespace {

// A coordinate or size of a part: missing, or anything that is no number, is 0 (as toInt()
// reads it); a number is rounded and must lie within the int range (JSON numbers arrive
// as doubles, which toInt() would wrap).
bool readPartNumber(const QVariantMap& map, const QString& key, int* out)
{
    *out = 0;
    bool ok = false;
    const double value = map.value(key).toDouble(&ok);
    if (!ok)
        return true;
    // Infinity and NaN convert with ok set, so they need their own test; the range comparison
    // below would let NaN through, because any comparison with it is false.
    if (!std::isfinite(value))
        return false;
    const double rounded = std::round(value);
    // The test runs on the double, before the cast: 12.6 becomes 13, while 3000000000 is refused,
    // as converting it to int would be undefined.
    if (rounded < double(INT_MIN) || rounded > double(INT_MAX))
        return false;
    *out = int(rounded);
    return true;
}

// QRect keeps the last column and row, computed as (x + w) - 1 and (y + h) - 1: both
// steps must stay within int.
bool spanFits(int start, int size)
{
    // Added in 64 bits so that the sum itself cannot overflow. Start 2147483600 with size 47 ends
    // at 2147483647 and fits; size 48 does not. The lower bound is strict because QRect still
    // subtracts 1 from the sum.
    const qint64 end = qint64(start) + qint64(size);
    return end > INT_MIN && end <= INT_MAX;
}

}  // namespace

bool TexturePart::fromMap(const QVariantMap& map)
{
    // Read into locals first, so that a refusal at the last number leaves the members as they
    // were.
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    if (!readPartNumber(map, Keys::kPartX, &x) || !readPartNumber(map, Keys::kPartY, &y)
        || !readPartNumber(map, Keys::kPartW, &w) || !readPartNumber(map, Keys::kPartH, &h) || !spanFits(x, w)
        || !spanFits(y, h))
        return false;
    m_name = map.value(Keys::kPartName).toString();
    m_file = map.value(Keys::kPartFile).toString();
    m_x = x;
    m_y = y;
    m_w = w;
    m_h = h;
    return true;
}

// ---- TextureFile ----

void TextureFile::addPart(const QString& name, const QString& file, int x, int y, int w, int h)
{
    // The first part of a name wins here, whereas fromMap() lets a later duplicate replace the
    // earlier one.
    if (m_parts.contains(name))
        return;
    if (!file.isEmpty() && !FileSafety::isPlainFileName(file)) {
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
    // QMap iterates in key order, so the parts are written sorted by name whatever order they were
    // added in.
    QVariantList parts;
    for (const TexturePart& part : m_parts)
        parts << part.toMap();
    QVariantMap map;
    map.insert(Keys::kTextureFileName, m_fileName);
    map.insert(Keys::kTextureParts, parts);
    return map;
}

void TextureFile::fromMap(const QVariantMap& map)
{
    // Taken before the parts are read, because the warnings below name the file. Without the key
    // the present name stays.
    if (map.contains(Keys::kTextureFileName))
        m_fileName = map.value(Keys::kTextureFileName).toString();
    // Cleared before the key is looked for: a map without parts yields a file without parts, not
    // the old ones.
    m_parts.clear();
    if (!map.contains(Keys::kTextureParts))
        return;
    const QVariantList parts = map.value(Keys::kTextureParts).toList();
    for (const QVariant& value : parts) {
        TexturePart part;
        const QVariantMap partMap = value.toMap();
        if (!part.fromMap(partMap)) {
            qWarning() << "Texture part" << partMap.value(Keys::kPartName).toString() << "of" << m_fileName
                       << "dropped, its rectangle does not fit:" << partMap.value(Keys::kPartX)
                       << partMap.value(Keys::kPartY) << partMap.value(Keys::kPartW)
                       << partMap.value(Keys::kPartH);
            continue;
        }
        if (!part.file().isEmpty() && !FileSafety::isPlainFileName(part.file())) {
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
        // The folder is derived from the description file's path, so without that path the set
        // alone decides.
        const QString textureDir = QFileInfo(m_filePath).absolutePath() + QLatin1Char('/')
            + Keys::kTextureFolder + QLatin1Char('/');
        if (QFileInfo::exists(textureDir + name))
            return true;
    }
    return false;
}

QString TextureInfo::uniqueFileName(const QString& name) const
{
    if (!isNameTaken(name))
        return name;
    // The number goes behind the whole name, extension included: with "a.png" and "a.png_1" taken
    // the result is "a.png_2".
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
    if (!FileSafety::isPlainFileName(fileName)) {
        qWarning() << "Texture refused, not a plain file name:" << fileName;
        return;
    }
    TextureFile file;
    file.setFileName(fileName);
    // insert() replaces, so adding a name that is already in the set resets that texture to one
    // without parts.
    m_files.insert(fileName, file);
}

void TextureInfo::updateFile(const TextureFile& file)
{
    if (!FileSafety::isPlainFileName(file.fileName())) {
        qWarning() << "Texture refused, not a plain file name:" << file.fileName();
        return;
    }
    // Stored under the file's own name: after a rename the entry of the old name remains until
    // removeFile() is called for it.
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
    map.insert(Keys::kTextureFiles, files);
    return map;
}

void TextureInfo::fromMap(const QVariantMap& map)
{
    m_files.clear();
    if (!map.contains(Keys::kTextureFiles))
        return;
    const QVariantList files = map.value(Keys::kTextureFiles).toList();
    for (const QVariant& value : files) {
        TextureFile file;
        file.fromMap(value.toMap());
        // An entry without a file name passes and is stored under the empty key, where a further
        // nameless entry would replace it.
        if (!file.fileName().isEmpty() && !FileSafety::isPlainFileName(file.fileName())) {
            qWarning() << "Texture dropped, not a plain file name:" << file.fileName();
            continue;
        }
        m_files.insert(file.fileName(), file);
    }
}

bool TextureInfo::load()
{
    SkinJsonFile file(m_filePath, "texture description", false);
    QVariantMap map;
    const bool read = file.read(&map);
    // Copied for failure and success alike, as the SkinJsonFile that holds the text ends with this
    // call.
    m_errorString = file.errorString();
    // A missing file changes nothing; a broken one leaves the set empty.
    if (file.result() == FileSafety::JsonDocumentFile::Result::Broken)
        m_files.clear();
    else if (read && file.result() != FileSafety::JsonDocumentFile::Result::Missing)
        fromMap(map);
    return read;
}

bool TextureInfo::save() const
{
    SkinJsonFile file(m_filePath, "texture description", false);
    const bool saved = file.save(QJsonDocument::fromVariant(toMap()));
    // The error text is mutable, which lets this const method report why it failed.
    m_errorString = file.errorString();
    return saved;
}

bool TextureInfo::hasUnreadableFile() const
{
    // Asked by path and not from a member: after setFilePath() the answer is about the new path.
    return FileSafety::JsonDocumentFile::isRemembered(m_filePath);
}

PELMARK_END_NAMESPACE
