#pragma once

// The texture set of a skin: texture images in the skin's "texture" folder, each with
// named rectangles (parts) whose own images lie in the skin's "images" folder, described
// by the skin's "textureInfo" file.

#include "pelmarknamespace.h"

#include <QList>
#include <QMap>
#include <QRect>
#include <QString>
#include <QVariantMap>

PELMARK_BEGIN_NAMESPACE

class TexturePart
{
public:
    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    QString file() const { return m_file; }
    void setFile(const QString& file) { m_file = file; }
    int x() const { return m_x; }
    void setX(int x) { m_x = x; }
    int y() const { return m_y; }
    void setY(int y) { m_y = y; }
    int w() const { return m_w; }
    void setW(int w) { m_w = w; }
    int h() const { return m_h; }
    void setH(int h) { m_h = h; }

    QRect rect() const { return QRect(m_x, m_y, m_w, m_h); }

    QVariantMap toMap() const;
    // Sets every field: texts missing from the map become empty, numbers 0. False, with
    // the part unchanged, when a number lies beyond the int range or the rectangle would
    // reach beyond it (rect() then could not hold it).
    bool fromMap(const QVariantMap& map);

private:
    QString m_name;
    QString m_file;
    int m_x = 0;
    int m_y = 0;
    int m_w = 0;
    int m_h = 0;
};

class TextureFile
{
public:
    QString fileName() const { return m_fileName; }
    void setFileName(const QString& fileName) { m_fileName = fileName; }

    // The parts in name order.
    QList<TexturePart> parts() const { return m_parts.values(); }
    bool hasPart(const QString& name) const { return m_parts.contains(name); }
    // Adds the part unless one of that name exists. A part image name that is not a plain
    // file name is refused.
    void addPart(const QString& name, const QString& file, int x, int y, int w, int h);

    QVariantMap toMap() const;
    // Takes "fileName" when present and replaces the parts by those of the map; parts
    // whose image is not a plain file name or whose rectangle does not fit are dropped
    // (logged).
    void fromMap(const QVariantMap& map);

private:
    QString m_fileName;
    QMap<QString, TexturePart> m_parts;
};

class TextureInfo
{
public:
    TextureInfo() = default;

    QMap<QString, TextureFile>& files() { return m_files; }
    const QMap<QString, TextureFile>& files() const { return m_files; }

    QString filePath() const { return m_filePath; }
    void setFilePath(const QString& path) { m_filePath = path; }

    // A texture file name based on name under which nothing is stored yet, neither in the
    // set nor in the texture folder beside the description file.
    QString uniqueFileName(const QString& name) const;

    // Texture file names that are not plain file names are refused (logged).
    void addFile(const QString& fileName);
    void updateFile(const TextureFile& file);
    void removeFile(const QString& fileName);

    QVariantMap toMap() const;
    void fromMap(const QVariantMap& map);

    // Reads the description file. A missing file changes nothing and counts as success.
    // A file that does not open or does not parse is reported (false, logged), leaves
    // the set empty and is kept: save() refuses to overwrite it while it is there.
    bool load();
    // Writes the description file atomically; false when it could not be written or
    // when it would replace a file that load() could not read.
    bool save() const;

    // Whether the last load() found a file that it could not read or parse.
    bool hasUnreadableFile() const;

    // Why the last load() or save() failed, for the user (translated, with the file name
    // in native separators); empty after a success.
    QString errorString() const { return m_errorString; }

private:
    bool isNameTaken(const QString& name) const;

    QMap<QString, TextureFile> m_files;
    QString m_filePath;
    mutable QString m_errorString;
};

PELMARK_END_NAMESPACE
