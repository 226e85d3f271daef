/*
 * Carries a set of edited profiles from the caller's values to database rows and image files in
 * two phases. Staging works on copies of the profiles, puts the new names and image hashes into
 * them and keeps one staged image object per picked file. Writing then uses up that prepared
 * state: rows first, image files after the commit, so a database failure leaves the old files
 * matching the old rows. The readyToWrite flag links the phases, so each successful staging allows
 * one write attempt.
 */
#include "formprofilesaver.h"

#include "dbconnector.h"
#include "dbtransaction.h"
#include "formprofilesloader.h"
#include "stagedprofileimage.h"

#include <QDebug>
#include <QSqlError>

FormProfileSaver::FormProfileSaver(FormProfilesLoader& loader, const QString& iconsFolder)
    : profilesLoader(loader)
    , iconsDir(iconsFolder)
{ }

// Defined here, where StagedProfileImage is a complete type; the header only forward-declares it,
// and the unique_ptr elements need the full type to be deleted.
FormProfileSaver::~FormProfileSaver() = default;

bool FormProfileSaver::fail(Step step, const QString& reason)
{
    failed = step;
    error = reason;
    // A failed step keeps the old images: the staged ones go.
    images.clear();
    readyToWrite = false;
    return false;
}

bool FormProfileSaver::stage(const Edits& edits)
{
    error.clear();
    failed = Step::None;
    staged.clear();
    images.clear();
    saved.clear();
    failedImages.clear();
    stagedImages = false;

    // Picked images are read, hashed and staged in the icons folder.
    const auto stageImage = [this](const QString& source, const QString& name, QString& hash) {
        auto image = std::make_unique<StagedProfileImage>();
        QString reason;
        if (!image->stage(source, iconsDir, name, &reason)) {
            qWarning().noquote() << reason;
            return fail(Step::Stage, reason);
        }
        hash = image->hash();
        images.push_back(std::move(image));
        return true;
    };
    QList<ProviderFormProfile> profiles = edits.profiles;
    for (ProviderFormProfile& profile : profiles) {
        if (profile.id() == edits.shownId) {
            profile.setName(edits.shownName);
            if (!edits.pickedImage.isEmpty()) {
                // The name comes from the id, so profile 7 gets "f7.png" whatever the picked file
                // was called.
                const QString name = QStringLiteral("f%1.png").arg(profile.id());
                QString hash;
                if (!stageImage(edits.pickedImage, name, hash))
                    return false;
                profile.setImageFileName(name);
                profile.setImageHash(hash);
            }
        }
        QList<ProviderFormProfileItem> items = profile.items();
        for (ProviderFormProfileItem& item : items) {
            // The map gives an empty string for an image name without a picked file, and such an
            // item keeps its present hash.
            const QString source = edits.elementImages.value(item.imageFileName());
            if (source.isEmpty())
                continue;
            QString hash;
            if (!stageImage(source, item.imageFileName(), hash))
                return false;
            item.setImageHash(hash);
        }
        // The loop changed a copy of the list, so the new hashes reach the profile only through
        // this call.
        profile.setItems(items);
    }
    staged = profiles;
    readyToWrite = true;
    return true;
}

bool FormProfileSaver::write()
{
    if (!readyToWrite)
        return false;
    readyToWrite = false;
    // All profiles in one transaction: a failure writes none of them.
    DbConnector connector(false, nullptr);
    DbTransaction transaction(connector);
    for (const ProviderFormProfile& profile : qAsConst(staged)) {
        if (!profilesLoader.saveProfile(profile)) {
            const QString reason = profilesLoader.errorString().isEmpty()
                ? tr("The form profile could not be saved in the local database")
                : profilesLoader.errorString();
            qWarning().noquote() << "Saving form profile" << profile.id() << "failed:" << reason;
            return fail(Step::Write, reason);
        }
    }
    if (!transaction.commit()) {
        const QString reason = tr("The form profiles could not be saved in the local database: %1")
                                   .arg(transaction.commitError().text());
        qWarning().noquote() << reason;
        return fail(Step::Commit, reason);
    }
    saved = staged;
    // Must be read before the list is cleared below.
    stagedImages = !images.empty();
    for (const auto& image : images) {
        QString reason;
        // The rows are already committed here, so a failed replacement is only collected and the
        // remaining images still get their turn.
        if (!image->commit(&reason))
            failedImages.append(reason);
    }
    images.clear();
    if (!failedImages.isEmpty())
        qWarning().noquote() << failedImages.join(QLatin1Char('\n'));
    return true;
}

bool FormProfileSaver::save(const Edits& edits)
{
    return stage(edits) && write();
}
