#include "formprofilesaver.h"

#include "dbconnector.h"
#include "dbtransaction.h"
#include "formprofilesloader.h"
#include "stagedprofileimage.h"

#include <QDebug>
#include <QSqlError>

#include <memory>
#include <vector>

FormProfileSaver::FormProfileSaver(FormProfilesLoader& loader, const QString& iconsFolder)
    : profilesLoader(loader)
    , iconsDir(iconsFolder)
{ }

bool FormProfileSaver::save(const Edits& edits)
{
    error.clear();
    saved.clear();
    failedImages.clear();
    stagedImages = false;

    // Picked images are read, hashed and staged in the icons folder.
    std::vector<std::unique_ptr<StagedProfileImage>> images;
    const auto stage = [&](const QString& source, const QString& name, QString& hash) {
        auto image = std::make_unique<StagedProfileImage>();
        if (!image->stage(source, iconsDir, name, &error))
            return false;
        hash = image->hash();
        images.push_back(std::move(image));
        return true;
    };
    QList<ProviderFormProfile> profiles = edits.profiles;
    for (ProviderFormProfile& profile : profiles) {
        if (profile.id() == edits.shownId) {
            profile.setName(edits.shownName);
            if (profile.options() != 0 && !edits.pickedImage.isEmpty()) {
                const QString name = QStringLiteral("f%1.png").arg(profile.id());
                QString hash;
                if (!stage(edits.pickedImage, name, hash))
                    return false;
                profile.setImageFileName(name);
                profile.setImageHash(hash);
            }
        }
        QList<ProviderFormProfileItem> items = profile.items();
        for (ProviderFormProfileItem& item : items) {
            const QString source = edits.elementImages.value(item.imageFileName());
            if (source.isEmpty())
                continue;
            QString hash;
            if (!stage(source, item.imageFileName(), hash))
                return false;
            item.setImageHash(hash);
        }
        profile.setItems(items);
    }

    // All profiles in one transaction: a failure writes none of them.
    DbConnector connector(false, nullptr);
    DbTransaction transaction(connector);
    for (const ProviderFormProfile& profile : qAsConst(profiles)) {
        if (!profilesLoader.saveProfile(profile)) {
            error = profilesLoader.errorString().isEmpty()
                ? tr("The form profile could not be saved in the local database")
                : profilesLoader.errorString();
            qWarning().noquote() << "Saving form profile" << profile.id() << "failed:" << error;
            return false;
        }
    }
    if (!transaction.commit()) {
        error = tr("The form profiles could not be saved in the local database: %1")
                    .arg(transaction.commitError().text());
        qWarning().noquote() << error;
        return false;
    }
    saved = profiles;
    stagedImages = !images.empty();
    for (const auto& image : images) {
        QString reason;
        if (!image->commit(&reason))
            failedImages.append(reason);
    }
    if (!failedImages.isEmpty())
        qWarning().noquote() << failedImages.join(QLatin1Char('\n'));
    return true;
}
