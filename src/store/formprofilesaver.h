#pragma once

// The write of a form profile window's Save, without a dialog: the images picked for the
// shown profile and its elements are staged in the icons folder, every edited profile is
// written in one database transaction, and only after the commit the staged images
// replace the old ones. A failed stage or write keeps the old rows and images. The two
// steps can run apart, so that a window can answer a failed stage and a failed write
// with prompts of their own.

#include "providerformprofile.h"

#include <QCoreApplication>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class FormProfilesLoader;
class StagedProfileImage;

class FormProfileSaver
{
    Q_DECLARE_TR_FUNCTIONS(FormProfileSaver)
public:
    // What a window has to write: the edited profiles; for the one shown (shownId) its
    // name and the image picked for it (written as "f<id>.png"); the picked element images
    // by the element's image name.
    struct Edits
    {
        QList<ProviderFormProfile> profiles;
        qint64 shownId = 0;
        QString shownName;
        QString pickedImage;
        QMap<QString, QString> elementImages;
    };

    // The step that failed last.
    enum class Step { None, Stage, Write, Commit };

    // Writes through the loader; images go to iconsFolder.
    FormProfileSaver(FormProfilesLoader& loader, const QString& iconsFolder);
    ~FormProfileSaver();
    FormProfileSaver(const FormProfileSaver&) = delete;
    FormProfileSaver& operator=(const FormProfileSaver&) = delete;

    // The first step: the profiles get the shown name, and the picked images are read,
    // hashed and staged under their names. False, with errorString(), when an image
    // cannot be staged; nothing is written then.
    bool stage(const Edits& edits);
    // The second step, after a successful stage(): the staged profiles in one transaction,
    // then the staged images over their old files. True when every profile is written;
    // false, with errorString(), when none is (a refused profile or a failed commit).
    bool write();
    // Both steps.
    bool save(const Edits& edits);

    QString errorString() const { return error; }
    Step failedStep() const { return failed; }
    // The profiles as written (names and image hashes set), after a successful save.
    QList<ProviderFormProfile> savedProfiles() const { return saved; }
    // Whether images were staged: the icons folder changed (or was meant to).
    bool imagesChanged() const { return stagedImages; }
    // The staged images that could not replace their old files after the commit; the
    // profiles are written regardless.
    QStringList imageErrors() const { return failedImages; }

private:
    bool fail(Step step, const QString& reason);

    FormProfilesLoader& profilesLoader;
    QString iconsDir;
    QString error;
    Step failed = Step::None;
    QList<ProviderFormProfile> staged;
    bool readyToWrite = false;
    std::vector<std::unique_ptr<StagedProfileImage>> images;
    QList<ProviderFormProfile> saved;
    bool stagedImages = false;
    QStringList failedImages;
};
