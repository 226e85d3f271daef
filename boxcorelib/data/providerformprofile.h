#pragma once

#include "pelmarknamespace.h"
#include "providerformprofileitem.h"

#include <QList>
#include <QMap>
#include <QSharedPointer>
#include <QString>
#include <QVariantMap>

PELMARK_BEGIN_NAMESPACE

class IFormProfileLookup;

// A form profile (options 0) or a user group (options != 0): an ordered list of items
// that a kiosk offers as its menu of providers, groups and nested profiles.
class ProviderFormProfile
{
public:
    ProviderFormProfile();
    ProviderFormProfile(const ProviderFormProfile& other);
    ProviderFormProfile& operator=(const ProviderFormProfile& other);
    ~ProviderFormProfile();

    qint64 id() const { return m_id; }
    void setId(const qint64& id) { m_id = id; }

    qint64 dealerId() const { return m_dealerId; }
    void setDealerId(const qint64& dealerId) { m_dealerId = dealerId; }

    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }

    QString imageFileName() const { return m_imageFileName; }
    void setImageFileName(const QString& imageFileName) { m_imageFileName = imageFileName; }

    QString imageHash() const { return m_imageHash; }
    void setImageHash(const QString& imageHash) { m_imageHash = imageHash; }

    qint64 objVersion() const { return m_objVersion; }
    void setObjVersion(const qint64& objVersion) { m_objVersion = objVersion; }

    qint64 imgId() const { return m_imgId; }
    void setImgId(const qint64& imgId) { m_imgId = imgId; }

    QList<ProviderFormProfileItem> items() const { return m_items; }
    void setItems(const QList<ProviderFormProfileItem>& items) { m_items = items; }
    // Replaces the items by the map's items in ascending key order; gaps leave no entries.
    void setItems(const QMap<int, ProviderFormProfileItem>& items);

    int edited() const { return m_edited; }
    void setEdited(const int& edited) { m_edited = edited; }

    QString tempId() const { return m_tempId; }
    // Sets tempId and localUid alike (a profile the server does not hold yet).
    void setTempId(const QString& tempId);

    QString localUid() const { return m_localUid; }
    // Sets localUid only.
    void setLocalUid(const QString& localUid) { m_localUid = localUid; }

    int options() const { return m_options; }
    void setOptions(const int& options) { m_options = options; }

    // Profile used for the change of a payment; -1 when none is chosen.
    qint64 changeProfileId() const { return m_changeProfileId; }
    void setChangeProfileId(const qint64& changeProfileId) { m_changeProfileId = changeProfileId; }

    // The reference a form project keeps: tempId, else localUid, else the id in decimal.
    QString uid() const;

    // Map and JSON forms. exportedProfiles selects the form: empty for the upload form;
    // otherwise its keys are the ids of the profiles that an export writes (profiles and
    // sub-profiles then refer to each other by local unique ids).
    void fromVariantMap(QVariantMap map);
    void fromJson(const QString& json);
    QVariantMap toVariantMap(const QMap<qint64, QString>& exportedProfiles) const;
    QString toJson(const QMap<qint64, QString>& exportedProfiles) const;

    // The local database's look-ups used by the writers; the database installs its own.
    static void setLookup(const QSharedPointer<IFormProfileLookup>& lookup);
    static QSharedPointer<IFormProfileLookup> lookup();

    // The item list takes no part in the comparison.
    bool operator==(const ProviderFormProfile& other) const;
    bool operator!=(const ProviderFormProfile& other) const { return !(*this == other); }

private:
    qint64 m_id = 0;
    qint64 m_dealerId = 0;
    QString m_name;
    QString m_imageFileName;
    QString m_imageHash;
    qint64 m_objVersion = 0;
    qint64 m_imgId = 0;
    QList<ProviderFormProfileItem> m_items;
    int m_edited = 0;
    QString m_tempId = QStringLiteral("");
    QString m_localUid = QStringLiteral("");
    int m_options = 0;
    qint64 m_changeProfileId = -1;
};

PELMARK_END_NAMESPACE
