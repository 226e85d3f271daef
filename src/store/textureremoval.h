#pragma once

// The removal of a texture from the open skin, without a window: with its parts, the part
// images first (in part name order), then the texture image, then its entry in the skin's
// texture information, which the caller writes. Only files inside the skin's images and
// texture folders are removed; a part image already gone counts as removed. The first file
// that cannot be removed ends the removal: the entry then keeps the parts whose images are
// still there, so that it names no image that is gone, and the reason says which file
// stayed and why.

#include <QCoreApplication>
#include <QString>

class TerminalTheme;
class TextureFile;

class TextureRemoval
{
    Q_DECLARE_TR_FUNCTIONS(TextureRemoval)
public:
    explicit TextureRemoval(TerminalTheme& theme);

    // Removes the texture, with the images of its parts when withParts is set. False, with
    // errorString(), when a file stays; what was removed before it stays removed.
    bool remove(const TextureFile& texture, bool withParts);

    // The reason of the last failure, for the user.
    QString errorString() const { return m_errorString; }

private:
    enum class Image { Part, Texture };
    // Removes the image of that name in its folder; false with the reason.
    bool removeImage(Image kind, const QString& name);

    TerminalTheme& m_theme;
    QString m_errorString;
};
