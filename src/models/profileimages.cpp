#include "profileimages.h"

#include "boxfiledescriptor.h"
#include "filedescriptorscontroller.h"
#include "filesafety.h"
#include "imagesloader.h"

#include <QDebug>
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
    return folder + name;
}

QString descriptorFilePath(qint64 imgId)
{
    if (imgId == 0)
        return QString();
    FileDescriptorsController descriptors(nullptr);
    BoxFileDescriptor descriptor;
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
        const ushort u = c.unicode();
        const bool ok
            = (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '-';
        if (!ok)
            return false;
    }
    return true;
}

}  // namespace ProfileImages
