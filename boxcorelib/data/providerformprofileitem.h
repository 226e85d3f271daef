#pragma once

#include "pelmarknamespace.h"

#include <QMap>
#include <QString>
#include <QVariantMap>

PELMARK_BEGIN_NAMESPACE

// One entry of a form profile: a provider, a provider group, a sub-profile or an empty
// place holder.
class ProviderFormProfileItem
{
public:
    ProviderFormProfileItem();
    ProviderFormProfileItem(const ProviderFormProfileItem& other);
    ProviderFormProfileItem& operator=(const ProviderFormProfileItem& other);
    ~ProviderFormProfileItem();

    qint64 id() const { return m_id; }
    void setId(const qint64& id) { m_id = id; }

    qint64 profileId() const { return m_profileId; }
    void setProfileId(const qint64& profileId) { m_profileId = profileId; }

    qint64 providerGroupId() const { return m_providerGroupId; }
    void setProviderGroupId(const qint64& providerGroupId) { m_providerGroupId = providerGroupId; }

    qint64 providerId() const { return m_providerId; }
    void setProviderId(const qint64& providerId) { m_providerId = providerId; }

    qint64 subProfileId() const { return m_subProfileId; }
    void setSubProfileId(const qint64& subProfileId) { m_subProfileId = subProfileId; }

    QString subProfileLocalUid() const { return m_subProfileLocalUid; }
    void setSubProfileLocalUid(const QString& subProfileLocalUid)
    {
        m_subProfileLocalUid = subProfileLocalUid;
    }

    int sortOrder() const { return m_sortOrder; }
    void setSortOrder(const int& sortOrder) { m_sortOrder = sortOrder; }

    QString imageFileName() const { return m_imageFileName; }
    void setImageFileName(const QString& imageFileName) { m_imageFileName = imageFileName; }

    QString imageHash() const { return m_imageHash; }
    void setImageHash(const QString& imageHash) { m_imageHash = imageHash; }

    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }

    // 0: one entry ("Button"); 1: the entries of its sub-profile or group in its place ("List").
    int viewStyle() const { return m_viewStyle; }
    void setViewStyle(const int& viewStyle) { m_viewStyle = viewStyle; }

    qint64 imgId() const { return m_imgId; }
    void setImgId(const qint64& imgId) { m_imgId = imgId; }

    int edited() const { return m_edited; }
    void setEdited(const int& edited) { m_edited = edited; }

    int removed() const { return m_removed; }
    void setRemoved(const int& removed) { m_removed = removed; }

    QString localUid() const { return m_localUid; }
    void setLocalUid(const QString& localUid) { m_localUid = localUid; }

    // Map and JSON forms (see ProviderFormProfile for exportedProfiles). The sub-profile
    // reference is translated through the local database's look-up.
    void fromVariantMap(const QVariantMap& map);
    QVariantMap toVariantMap(const QMap<qint64, QString>& exportedProfiles, bool keepSubProfileId) const;
    // The upload form.
    QVariantMap toVariantMap() const;
    // The local item form: the sub-profile id is kept beside its local unique id.
    QVariantMap toLocalVariantMap() const;
    QString toJson(const QMap<qint64, QString>& exportedProfiles) const;
    QString toJson() const;

    bool operator==(const ProviderFormProfileItem& other) const;
    bool operator!=(const ProviderFormProfileItem& other) const { return !(*this == other); }

private:
    qint64 m_id = 0;
    qint64 m_profileId = 0;
    qint64 m_providerGroupId = 0;
    qint64 m_providerId = 0;
    qint64 m_subProfileId = 0;
    QString m_subProfileLocalUid = QStringLiteral("");
    int m_sortOrder = 0;
    QString m_imageFileName;
    QString m_imageHash;
    QString m_title;
    int m_viewStyle = 0;
    qint64 m_imgId = 0;
    int m_edited = 0;
    int m_removed = 0;
    QString m_localUid = QStringLiteral("");
};

PELMARK_END_NAMESPACE
