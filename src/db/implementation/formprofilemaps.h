#pragma once

#include "providerformprofile.h"
#include "providerformprofileitem.h"

#include <QMap>
#include <QString>
#include <QVariantMap>

// The map and JSON forms of form profiles and their items: the upload form that the
// server receives, the export form in which profiles refer to each other by local unique
// ids, and the local item form of the project structure tree. The writers translate ids
// through the local database: an item's sub-profile through the form profile store, an
// image through the file descriptor store.
//
// exportedProfiles selects the form: empty for the upload form; otherwise its keys are
// the ids of the profiles that an export writes (its values are the exporter's own).
class FormProfileMaps
{
public:
    // Item.
    static void itemFromVariantMap(ProviderFormProfileItem& item, const QVariantMap& map);
    static QVariantMap itemToVariantMap(const ProviderFormProfileItem& item,
                                        const QMap<qint64, QString>& exportedProfiles,
                                        bool keepSubProfileId);
    // The upload form.
    static QVariantMap itemToVariantMap(const ProviderFormProfileItem& item);
    // The local item form: the sub-profile id is kept beside its local unique id.
    static QVariantMap itemToLocalVariantMap(const ProviderFormProfileItem& item);
    static QString itemToJson(const ProviderFormProfileItem& item,
                              const QMap<qint64, QString>& exportedProfiles);
    static QString itemToJson(const ProviderFormProfileItem& item);

    // Profile.
    static void profileFromVariantMap(ProviderFormProfile& profile, QVariantMap map);
    static void profileFromJson(ProviderFormProfile& profile, const QString& json);
    static QVariantMap profileToVariantMap(const ProviderFormProfile& profile,
                                           const QMap<qint64, QString>& exportedProfiles);
    static QString profileToJson(const ProviderFormProfile& profile,
                                 const QMap<qint64, QString>& exportedProfiles);

    // A map as indented JSON text.
    static QString toJsonText(const QVariantMap& map);
};
