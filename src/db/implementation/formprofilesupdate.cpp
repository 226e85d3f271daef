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
#include <QList>
#include <QSqlError>
#include <QStringList>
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

// The rows of one kind (profiles, items, image descriptors) that a downloaded list brought
// and that were refused one by one: how many, the ids of those that have one, and the
// database's first reason.
struct RefusedRows
{
    void add(const QVariant& id, const QString& why)
    {
        ++count;
        if (!isNullValue(id))
            ids << idValue(id);
        if (reason.isEmpty())
            reason = why;
    }

    // " (ids 3, 7)" for the user, empty when none of the rows has an id.
    QString shownIdsText() const
    {
        return ids.isEmpty() ? QString() : QStringLiteral(" (ids %1)").arg(shownIds(ids));
    }

    int total = 0;
    int count = 0;
    QList<qint64> ids;
    QString reason;
};

// The rows of one downloaded form profile list, written through one statement: the
// image descriptors they name are stored on the way, and the rows and descriptors that
// were refused are kept for the log and the user.
class FormProfileRows
{
public:
    FormProfileRows(const QSqlDatabase& db, FileDescriptorsController& descriptors)
        : m_query(db)
        , m_descriptors(descriptors)
    { }

    QSqlQuery& query() { return m_query; }

    bool prepare(const QString& statement) { return m_query.prepare(statement); }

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

    // Runs the bound insert of the record; a refused row is logged and counted.
    void insert(const QVariantMap& record, RefusedRows& refused)
    {
        ++refused.total;
        if (m_query.exec())
            return;
        const QSqlError error = m_query.lastError();
        qWarning().noquote().nospace() << logText([&](QTextStream& s) {
            s << ProvidersUpdateManager::tr("Database error: ") << error.text() << logEndl
              << "id = " << idValue(record.value(Keys::kId));
        });
        refused.add(record.value(Keys::kId), errorReason(error));
    }

    // Logs what was left out and says it for the user, one part per kind of row; empty
    // when nothing was left out.
    QString reportRefused() const
    {
        QStringList parts;
        // logText names the ids in the log; sentence takes the count, the total and the
        // shown ids, and the reason where the kind has one.
        const auto report
            = [&parts](const RefusedRows& rows, const QString& logText, const QString& sentence) {
                  if (rows.count == 0)
                      return;
                  qWarning().noquote().nospace() << logText << joinIds(rows.ids);
                  QString text = sentence.arg(rows.count).arg(rows.total).arg(rows.shownIdsText());
                  if (!rows.reason.isEmpty())
                      text += QStringLiteral(": ") + rows.reason;
                  parts << text;
              };
        report(profiles, ProvidersUpdateManager::tr("Form profiles left out: "),
               ProvidersUpdateManager::tr("%1 of %2 form profiles could not be stored%3"));
        report(items, ProvidersUpdateManager::tr("Form profile items left out: "),
               ProvidersUpdateManager::tr("%1 of %2 form profile items could not be stored%3"));
        report(m_images, ProvidersUpdateManager::tr("Form profile image descriptors left out: "),
               ProvidersUpdateManager::tr("%1 of %2 form profile image descriptors could not be stored%3"));
        return parts.join(QStringLiteral("; "));
    }

    RefusedRows profiles;
    RefusedRows items;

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
        ++m_images.total;
        // The store logs why it refused the descriptor.
        if (!m_descriptors.saveDescriptor(map, false))
            m_images.add(map.value(DescriptorKeys::kId), QString());
        m_query.bindValue(QStringLiteral(":imgId"), map.value(DescriptorKeys::kId));
    }

    QSqlQuery m_query;
    FileDescriptorsController& m_descriptors;
    RefusedRows m_images;
};

}  // namespace

bool ProvidersUpdateManager::saveFormProfile(const QVariantList& profiles, qint64 formProfileId)
{
    m_errorString.clear();
    if (m_connector.isNull())
        return false;
    QSqlDatabase db = database();
    DbTransaction transaction(db);
    if (!transaction.began())
        return false;

    FileDescriptorsController descriptors(m_connector.data(), this);
    FormProfileRows rows(db, descriptors);
    QSqlQuery& query = rows.query();
    // A statement that fails as a whole (a missing table among them) leaves the stored
    // profiles as they were.
    const auto failed = [this](const QSqlError& error) {
        DB_LOG_ERROR(QtCriticalMsg, tr("Database error: "), error);
        m_errorString = tr("The form profiles could not be stored: %1").arg(errorReason(error));
        return false;
    };

    if (!query.exec(QStringLiteral("delete from formProfiles")))
        return failed(query.lastError());

    if (!rows.prepare(QStringLiteral(
            "insert into formProfiles (id, dealerId, name, objVersion, imgId, localUid,options, "
            "edited, changeProfileId) values (:id, :dealerId, :name, :objVersion, :imgId, "
            ":localUid,:options, :edited, :changeProfileId)")))
        return failed(query.lastError());
    QVariantList pendingItems;
    for (const QVariant& entry : profiles) {
        const QVariantMap profile = entry.toMap();
        rows.bindProfile(profile);
        pendingItems << profile.value(Keys::kItems).toList();
        rows.insert(profile, rows.profiles);
    }

    // Every profile is stored before any item, so that each item finds its profile.
    if (!rows.prepare(QStringLiteral(
            "insert into formProfileItems (id, profileId, providerGroupId, providerId, subProfileId, "
            "sortOrder, viewStyle, title, imgId) values (:id, :profileId, :providerGroupId, "
            ":providerId, :subProfileId, :sortOrder, :viewStyle, :title, :imgId)")))
        return failed(query.lastError());
    for (const QVariant& entry : qAsConst(pendingItems)) {
        const QVariantMap item = entry.toMap();
        rows.bindItem(item);
        rows.insert(item, rows.items);
    }

    query.prepare(QStringLiteral("update boxinfo set formProfileId = :formProfileId"));
    query.bindValue(QStringLiteral(":formProfileId"), formProfileId);
    if (!query.exec())
        return failed(query.lastError());

    if (!transaction.commit())
        return failed(transaction.commitError());
    // Rows refused one by one leave the rest stored: the result stays true.
    m_errorString = rows.reportRefused();
    return true;
}
