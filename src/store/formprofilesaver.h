#pragma once

// The write of the form profile editor's Save, without a dialog: the images picked for
// the edited profile and its elements are staged in the icons folder, every edited
// profile is written in one database transaction, and only after the commit the staged
// images replace the old ones. A failed stage or write keeps the old rows and images.

#include "providerformprofile.h"

#include <QCoreApplication>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class FormProfilesLoader;

class FormProfileSaver
{
    Q_DECLARE_TR_FUNCTIONS(FormProfileSaver)
public:
    // What the editor has to write: the edited profiles; for the one shown (shownId) its
    // name and the image picked for it (written only for a custom group, as
    // "f<id>.png"); the picked element images by the element's image name.
    struct Edits
    {
        QList<ProviderFormProfile> profiles;
        qint64 shownId = 0;
        QString shownName;
        QString pickedImage;
        QMap<QString, QString> elementImages;
    };

    // Writes through the loader; images go to iconsFolder.
    FormProfileSaver(FormProfilesLoader& loader, const QString& iconsFolder);

    // True when every profile is written; false, with errorString(), when nothing is.
    bool save(const Edits& edits);

    QString errorString() const { return error; }
    // The profiles as written (names and image hashes set), after a successful save.
    QList<ProviderFormProfile> savedProfiles() const { return saved; }
    // Whether images were staged: the icons folder changed (or was meant to).
    bool imagesChanged() const { return stagedImages; }
    // The staged images that could not replace their old files after the commit; the
    // profiles are written regardless.
    QStringList imageErrors() const { return failedImages; }

private:
    FormProfilesLoader& profilesLoader;
    QString iconsDir;
    QString error;
    QList<ProviderFormProfile> saved;
    bool stagedImages = false;
    QStringList failedImages;
};
