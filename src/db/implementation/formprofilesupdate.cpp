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

// The rows of one downloaded form profile list, written through one statement: the
// image descriptors they name are stored on the way, and the ids of the rows and
// descriptors that were refused are kept for the log.
class FormProfileRows
{
public:
    FormProfileRows(const QSqlDatabase& db, FileDescriptorsController& descriptors)
        : m_query(db)
        , m_descriptors(descriptors)
    { }

    QSqlQuery& query() { return m_query; }

    void prepare(const QString& statement) { m_query.prepare(statement); }

    // Binds the downloaded profile's columns and stores its image descriptor.
    void bindProfile(const QVariantMap& profile)
    {
        bindImage(profile);
        // The columns are named as the keys of the downloaded record.
        for (const QLatin1String key : {Keys::kId, Keys::kDealerId, Keys::kName, Keys::kObjVersion})
            m_query.bindValue(QLatin1Char(':') + key, bindableValue(profile.value(key)));
        m_query.bindValue(QStringLiteral(":options"),
                          profile.contains(Keys::kOptions) ? profile.value(Keys::kOptions).toInt() : 0);
        m_query.bindValue(QStringLiteral(":changeProfileId"),
                          profile.contains(Keys::kOverpayProfileId)
                              ? QVariant(idValue(profile.value(Keys::kOverpayProfileId)))
                              : QVariant());
        QString localUid = profile.value(Keys::kLocalUid).toString();
        const bool madeHere = localUid.isEmpty();
        if (madeHere)
            localUid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        m_query.bindValue(QStringLiteral(":edited"), madeHere ? 1 : 0);
        m_query.bindValue(QStringLiteral(":localUid"), localUid);
    }

    // Binds the downloaded item's columns and stores its image descriptor.
    void bindItem(const QVariantMap& item)
    {
        bindImage(item);
        for (const QLatin1String key :
             {Keys::kId, Keys::kProfileId, Keys::kProviderGroupId, Keys::kProviderId, Keys::kSubProfileId,
              Keys::kSortOrder, Keys::kViewStyle, Keys::kTitle})
            m_query.bindValue(QLatin1Char(':') + key, bindableValue(item.value(key)));
    }

    // Runs the bound insert of the record; a refused row is logged and its id kept.
    void insert(const QVariantMap& record, QList<qint64>& refused)
    {
        if (m_query.exec())
            return;
        qWarning().noquote().nospace() << logText([&](QTextStream& s) {
            s << ProvidersUpdateManager::tr("Database error: ") << m_query.lastError().text() << logEndl
              << "id = " << idValue(record.value(Keys::kId));
        });
        refused << idValue(record.value(Keys::kId));
    }

    // Logs what was left out; true when nothing was.
    bool reportRefused() const
    {
        if (!refusedProfiles.isEmpty())
            qWarning().noquote().nospace()
                << ProvidersUpdateManager::tr("Form profiles left out: ") << joinIds(refusedProfiles);
        if (!refusedItems.isEmpty())
            qWarning().noquote().nospace()
                << ProvidersUpdateManager::tr("Form profile items left out: ") << joinIds(refusedItems);
        if (!refusedImages.isEmpty())
            qWarning().noquote().nospace()
                << ProvidersUpdateManager::tr("Form profile image descriptors left out: ")
                << joinIds(refusedImages);
        return refusedProfiles.isEmpty() && refusedItems.isEmpty() && refusedImages.isEmpty();
    }

    QList<qint64> refusedProfiles;
    QList<qint64> refusedItems;

private:
    // Stores the image descriptor of a profile or an item and binds its id.
    void bindImage(const QVariantMap& record)
    {
        const QVariantMap image = record.value(Keys::kImage).toMap();
        if (image.isEmpty()) {
            m_query.bindValue(QStringLiteral(":imgId"), QVariant());
            return;
        }
        const QVariantMap map = descriptorMap(image);
        if (!m_descriptors.saveDescriptor(map, false))
            refusedImages << idValue(map.value(DescriptorKeys::kId));
        m_query.bindValue(QStringLiteral(":imgId"), map.value(DescriptorKeys::kId));
    }

    QSqlQuery m_query;
    FileDescriptorsController& m_descriptors;
    QList<qint64> refusedImages;
};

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
    FormProfileRows rows(db, descriptors);
    QSqlQuery& query = rows.query();

    if (!query.exec(QStringLiteral("delete from formProfiles"))) {
        DB_LOG_ERROR(QtCriticalMsg, tr("Database error: "), query.lastError());
        return false;
    }

    rows.prepare(
        QStringLiteral("insert into formProfiles (id, dealerId, name, objVersion, imgId, localUid,options, "
                       "edited, changeProfileId) values (:id, :dealerId, :name, :objVersion, :imgId, "
                       ":localUid,:options, :edited, :changeProfileId)"));
    QVariantList pendingItems;
    for (const QVariant& entry : profiles) {
        const QVariantMap profile = entry.toMap();
        rows.bindProfile(profile);
        pendingItems << profile.value(Keys::kItems).toList();
        rows.insert(profile, rows.refusedProfiles);
    }

    // Every profile is stored before any item, so that each item finds its profile.
    rows.prepare(QStringLiteral(
        "insert into formProfileItems (id, profileId, providerGroupId, providerId, subProfileId, "
        "sortOrder, viewStyle, title, imgId) values (:id, :profileId, :providerGroupId, "
        ":providerId, :subProfileId, :sortOrder, :viewStyle, :title, :imgId)"));
    for (const QVariant& entry : qAsConst(pendingItems)) {
        const QVariantMap item = entry.toMap();
        rows.bindItem(item);
        rows.insert(item, rows.refusedItems);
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
    return rows.reportRefused();
}
