/*
 * Removes a texture's files from the skin's folders and brings the skin's texture information in
 * line with what is left on disk. remove() calls removeImage() for one file at a time and stops at
 * the first failure. Success drops the texture's entry; failure replaces it with one rebuilt from
 * the part images that still exist. The changes to the entry are made in memory only.
 */
#include "textureremoval.h"

#include "filesafety.h"
#include "terminaltheme.h"
#include "textureinfo.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

TextureRemoval::TextureRemoval(TerminalTheme& theme)
    : m_theme(theme)
{ }

// Resolves the name inside the folder for its kind and deletes that file. Only a missing part is
// forgiven; a missing texture image makes the removal fail.
bool TextureRemoval::removeImage(Image kind, const QString& name)
{
    const bool part = kind == Image::Part;
    // The names are checked again here: only files inside the skin's folders are removed.
    const QString path = FileSafety::resolveInside(part ? m_theme.imagesPath() : m_theme.texturePath(), name);
    if (path.isEmpty()) {
        m_errorString = part
            ? tr("The part image %1 lies outside the skin's images folder and is not removed").arg(name)
            : tr("The texture image %1 lies outside the skin's texture folder and is not removed").arg(name);
        return false;
    }
    // A part image already gone counts as removed.
    if (part && !QFileInfo::exists(path))
        return true;
    QFile file(path);
    if (file.remove())
        return true;
    const QString native = QDir::toNativeSeparators(path);
    m_errorString = part
        ? tr("The part image %1 could not be removed: %2").arg(native, file.errorString())
        : tr("The texture image %1 could not be removed: %2").arg(native, file.errorString());
    return false;
}

bool TextureRemoval::remove(const TextureFile& texture, bool withParts)
{
    m_errorString.clear();
    bool removed = true;
    if (withParts) {
        for (const TexturePart& part : texture.parts()) {
            removed = removeImage(Image::Part, part.file());
            if (!removed)
                break;
        }
    }
    // The texture image is tried only after the requested parts are gone, so a part that stays
    // also keeps the texture.
    if (removed)
        removed = removeImage(Image::Texture, texture.fileName());

    TextureInfo& info = m_theme.textureInfo();
    if (removed) {
        info.removeFile(texture.fileName());
        return true;
    }
    // Resolved again only for the log, which falls back to the bare name when the path is refused.
    const QString image = FileSafety::resolveInside(m_theme.texturePath(), texture.fileName());
    qDebug() << "Error on removing texture file"
             << QDir::toNativeSeparators(image.isEmpty() ? texture.fileName() : image);
    qWarning().noquote() << m_errorString;
    // The entry keeps the parts whose images are still there.
    TextureFile kept;
    // With parts a, b and c, where b cannot be deleted, a is already gone and the kept entry lists
    // b and c.
    kept.setFileName(texture.fileName());
    for (const TexturePart& part : texture.parts()) {
        const QString path = FileSafety::resolveInside(m_theme.imagesPath(), part.file());
        if (!path.isEmpty() && QFileInfo::exists(path))
            kept.addPart(part.name(), part.file(), part.x(), part.y(), part.w(), part.h());
    }
    info.updateFile(kept);
    return false;
}
