// Replacing the stored form profiles by a downloaded list.

#include "providersupdatemanager.h"

#include "boxfiledescriptorkeys.h"
#include "dbconnector.h"
#include "dbtransaction.h"
#include "filedescriptorscontroller.h"
#include "formprofilekeys.h"
#include "providersupdatemanagerutils.h"
#include "qtlogger.h"

#include <QDebug>
#include <QSqlError>
#include <QUuid>

using namespace ProvidersUpdate;

namespace {

namespace Keys = FormProfileKeys;
namespace DescriptorKeys = BoxFileDescriptorKeys;

// A descriptor map with its numbers as 64-bit integers, so that the text column
// dataSize holds "12345" and not "12345.0".
QVariantMap descriptorMap(const QVariantMap& image)
{
    QVariantMap map;
    for (auto it = image.constBegin(); it != image.constEnd(); ++it)
        map.insert(it.key(), bindableValue(it.value()));
    return map;
}

}  // namespace

bool ProvidersUpdateManager::saveFormProfile(const QVariantList& profiles, qint64 formProfileId)
{
    if (m_connector.isNull())
        return false;
    QSqlDatabase db = database();
    DbTransaction transaction(db);
    if (!transaction.began())
        return false;

    FileDescriptorsController descriptors(m_connector.data(), this);
    QSqlQuery query(db);

    if (!query.exec(QStringLiteral("delete from formProfiles"))) {
        DB_LOG_ERROR(QtCriticalMsg, tr("Database error: "), query.lastError());
        return false;
    }

    QList<qint64> refusedProfiles;
    QList<qint64> refusedItems;
    QList<qint64> refusedImages;

    // Stores the image descriptor of a profile or an item and binds its id.
    auto bindImage = [&](const QVariantMap& record) {
        const QVariantMap image = record.value(Keys::kImage).toMap();
        if (image.isEmpty()) {
            query.bindValue(QStringLiteral(":imgId"), QVariant());
            return;
        }
        const QVariantMap map = descriptorMap(image);
        if (!descriptors.saveDescriptor(map, false))
            refusedImages << idValue(map.value(DescriptorKeys::kId));
        query.bindValue(QStringLiteral(":imgId"), map.value(DescriptorKeys::kId));
    };

    query.prepare(
        QStringLiteral("insert into formProfiles (id, dealerId, name, objVersion, imgId, localUid,options, "
                       "edited, changeProfileId) values (:id, :dealerId, :name, :objVersion, :imgId, "
                       ":localUid,:options, :edited, :changeProfileId)"));
    QVariantList pendingItems;
    for (const QVariant& entry : profiles) {
        const QVariantMap profile = entry.toMap();
        bindImage(profile);
        pendingItems << profile.value(Keys::kItems).toList();

        // The columns are named as the keys of the downloaded record.
        for (const QLatin1String key : {Keys::kId, Keys::kDealerId, Keys::kName, Keys::kObjVersion})
            query.bindValue(QLatin1Char(':') + key, bindableValue(profile.value(key)));
        query.bindValue(QStringLiteral(":options"),
                        profile.contains(Keys::kOptions) ? profile.value(Keys::kOptions).toInt() : 0);
        query.bindValue(QStringLiteral(":changeProfileId"),
                        profile.contains(Keys::kOverpayProfileId)
                            ? QVariant(idValue(profile.value(Keys::kOverpayProfileId)))
                            : QVariant());
        QString localUid = profile.value(Keys::kLocalUid).toString();
        const bool madeHere = localUid.isEmpty();
        if (madeHere)
            localUid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        query.bindValue(QStringLiteral(":edited"), madeHere ? 1 : 0);
        query.bindValue(QStringLiteral(":localUid"), localUid);

        if (!query.exec()) {
            qWarning().noquote().nospace() << logText([&](QTextStream& s) {
                s << tr("Database error: ") << query.lastError().text() << logEndl
                  << "id = " << idValue(profile.value(Keys::kId));
            });
            refusedProfiles << idValue(profile.value(Keys::kId));
        }
    }

    // Every profile is stored before any item, so that each item finds its profile.
    query.prepare(QStringLiteral(
        "insert into formProfileItems (id, profileId, providerGroupId, providerId, subProfileId, "
        "sortOrder, viewStyle, title, imgId) values (:id, :profileId, :providerGroupId, "
        ":providerId, :subProfileId, :sortOrder, :viewStyle, :title, :imgId)"));
    for (const QVariant& entry : qAsConst(pendingItems)) {
        const QVariantMap item = entry.toMap();
        bindImage(item);
        for (const QLatin1String key :
             {Keys::kId, Keys::kProfileId, Keys::kProviderGroupId, Keys::kProviderId, Keys::kSubProfileId,
              Keys::kSortOrder, Keys::kViewStyle, Keys::kTitle})
            query.bindValue(QLatin1Char(':') + key, bindableValue(item.value(key)));
        if (!query.exec()) {
            qWarning().noquote().nospace() << logText([&](QTextStream& s) {
                s << tr("Database error: ") << query.lastError().text() << logEndl
                  << "id = " << idValue(item.value(Keys::kId));
            });
            refusedItems << idValue(item.value(Keys::kId));
        }
    }

    query.prepare(QStringLiteral("update boxinfo set formProfileId = :formProfileId"));
    query.bindValue(QStringLiteral(":formProfileId"), formProfileId);
    if (!query.exec()) {
        DB_LOG_ERROR(QtCriticalMsg, tr("Database error: "), query.lastError());
        return false;
    }

    if (!transaction.commit()) {
        DB_LOG_ERROR(QtCriticalMsg, tr("Database error: "), transaction.commitError());
        return false;
    }

    if (!refusedProfiles.isEmpty())
        qWarning().noquote().nospace() << tr("Form profiles left out: ") << joinIds(refusedProfiles);
    if (!refusedItems.isEmpty())
        qWarning().noquote().nospace() << tr("Form profile items left out: ") << joinIds(refusedItems);
    if (!refusedImages.isEmpty())
        qWarning().noquote().nospace()
            << tr("Form profile image descriptors left out: ") << joinIds(refusedImages);
    return refusedProfiles.isEmpty() && refusedItems.isEmpty() && refusedImages.isEmpty();
}
