/*
 * Maps image names and descriptor ids to file paths for the profile views, with an empty string
 * standing for "no image". iconPath checks a single name, while IconFolder serves many names from
 * one folder and remembers its answers. The remaining helpers create and test local uids and
 * prepare text for display.
 */
#include "profileimages.h"

#include "boxfiledescriptor.h"
#include "filedescriptorscontroller.h"
#include "filesafety.h"
#include "imagesloader.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QTextDocument>
#include <QUuid>

namespace ProfileImages {

QString iconsDir()
{
    return ImagesLoader::providerIconsDir();
}

QString iconPath(const QString& folder, const QString& name)
{
    if (name.isEmpty())
        return QString();
    if (FileSafety::resolveInside(folder, name).isEmpty()) {
        qWarning().noquote()
            << QStringLiteral("The image name \"%1\" is not a plain file name; no image shown").arg(name);
        return QString();
    }
    // Joined without a separator, so the folder has to end with a slash.
    return folder + name;
}

IconFolder::IconFolder(const QString& folder)
    : m_folder(folder)
{
    // System also lists links whose target is missing, and Hidden those with a dot name.
    const QFileInfoList entries
        = QDir(folder).entryInfoList(QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (entry.isSymLink())
            m_links.insert(entry.fileName());
    }
}

QString IconFolder::path(const QString& name)
{
    auto found = m_paths.find(name);
    if (found != m_paths.end())
        return found.value();
    QString result;
    // Only links need the full resolving check. The set is a snapshot taken in the constructor.
    if (m_links.contains(name)) {
        result = iconPath(m_folder, name);
    } else if (!name.isEmpty()) {
        // A plain name that is no link names a file inside the folder, or nothing.
        if (FileSafety::isPlainFileName(name))
            result = m_folder + name;
        else
            qWarning().noquote()
                << QStringLiteral("The image name \"%1\" is not a plain file name; no image shown").arg(name);
    }
    // Empty results are stored too, so a refused name is warned about once per object.
    return m_paths.insert(name, result).value();
}

QString descriptorFilePath(qint64 imgId)
{
    if (imgId == 0)
        return QString();
    FileDescriptorsController descriptors(nullptr);
    BoxFileDescriptor descriptor;
    // Both a failed lookup and a descriptor with id 0 count as no image.
    if (!descriptors.getDescriptorById(imgId, descriptor) || descriptor.id() == 0)
        return QString();
    return descriptor.filePath();
}

QString newLocalUid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

bool isFileNameUid(const QString& uid)
{
    if (uid.isEmpty())
        return false;
    for (const QChar c : uid) {
        // Compares plain ASCII ranges, so accented letters, dots and slashes fail; uids from
        // newLocalUid pass.
        const ushort u = c.unicode();
        const bool ok
            = (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '-';
        if (!ok)
            return false;
    }
    return true;
}

QString plainText(const QString& text)
{
    // Text that Qt would detect as rich is escaped, so its tags show literally; other text stays
    // unchanged.
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}

}  // namespace ProfileImages
