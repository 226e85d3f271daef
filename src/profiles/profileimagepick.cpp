/*
 * Puts a stored or newly picked image on a label for the profile dialogs. show() tries the image
 * name first and the descriptor id second, and its result tells the caller which source was used.
 * pick() previews the file where it lies and returns its path; storing it is left to the caller.
 */
#include "profileimagepick.h"

#include "profileimages.h"
#include "prompt.h"
#include "usercachesettings.h"

#include <QFileInfo>
#include <QLabel>
#include <QPixmap>

namespace ProfileImagePick {

Shown show(QLabel* label, const QString& imageFileName, qint64 imgId)
{
    if (!imageFileName.isEmpty()) {
        const QString path = ProfileImages::iconPath(ProfileImages::iconsDir(), imageFileName);
        // A name that resolves to no path clears the label and still counts as File; the
        // descriptor is not tried instead.
        label->setPixmap(path.isEmpty() ? QPixmap() : QPixmap(path));
        return Shown::File;
    }
    if (imgId != 0) {
        const QString path = ProfileImages::descriptorFilePath(imgId);
        if (path.isEmpty())
            return Shown::MissingDescriptor;
        label->setPixmap(QPixmap(path));
        return Shown::Descriptor;
    }
    label->setPixmap(QPixmap());
    return Shown::None;
}

QString pick(QWidget* parent, QLabel* label, const QString& title, const QString& filter)
{
    const QString picked
        = Prompt::openFileName(parent, title, UserCacheSettings().lastUserSelectCommonDir(), filter);
    if (picked.isEmpty())
        return QString();
    // Reached after a real choice, so cancelling changes neither the remembered folder nor the
    // label.
    UserCacheSettings().setLastUserSelectCommonDir(QFileInfo(picked).absolutePath());
    if (label)
        label->setPixmap(QPixmap(picked));
    return picked;
}

}  // namespace ProfileImagePick
