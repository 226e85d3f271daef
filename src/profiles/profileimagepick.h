#pragma once

// The image band shared by the profile and element dialogs: showing a stored image on a
// label and picking a new image file.

#include <QString>

class QLabel;
class QWidget;

namespace ProfileImagePick {

enum class Shown {
    File,  // the image file named in the icons folder (or nothing for a name that is not plain)
    Descriptor,  // the local file of the image descriptor
    MissingDescriptor,  // a descriptor id that names no descriptor: the label is left as it was
    None  // no image: the label is cleared
};

// Shows the image of an element or profile on the label by its image name, else its image
// descriptor.
Shown show(QLabel* label, const QString& imageFileName, qint64 imgId);

// Asks for a PNG file with the title and filter given, starting in the last common folder;
// a chosen file's folder becomes the last common folder and its image is shown on the label.
// Empty when cancelled.
QString pick(QWidget* parent, QLabel* label, const QString& title, const QString& filter);

}  // namespace ProfileImagePick
