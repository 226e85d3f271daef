/*
 * Converts form profiles and their items to variant maps and JSON, and fills them from such maps.
 * Writing a profile writes its items with the same exportedProfiles map, so one argument settles
 * the form of the whole tree. Sub-profiles are not nested but referred to by id or local unique
 * id, and finding the latter means loading the stored profile. Reading is partial: a key that is
 * absent leaves the field as it was.
 */
#include "formprofilemaps.h"

#include "boxfiledescriptor.h"
#include "filedescriptorscontroller.h"
#include "formprofilesloader.h"

#include <QJsonDocument>
#include <QUuid>
#include <QVariant>
#include <QVariantList>

namespace {

QVariant int64Value(qint64 value)
{
    return QVariant::fromValue<qint64>(value);
}

QVariant numberOrEmpty(qint64 value)
{
    // Zero stands for no reference and becomes an invalid variant, which JSON shows as null.
    // Reading it back with toLongLong() gives zero again.
    return value != 0 ? int64Value(value) : QVariant();
}

// The "img" value of a profile or item: the descriptor of its image, when it has one.
QVariant imageValue(const QString& imageFileName, const QString& imageHash, qint64 imgId)
{
    BoxFileDescriptor descriptor;
    // A hash on the object itself wins over the image id and needs no database access; the store
    // is asked only when there is just an id.
    if (!imageHash.isEmpty()) {
        descriptor.setName(imageFileName);
        descriptor.setDataHash(imageHash);
    } else if (imgId != 0) {
        FileDescriptorsController store(nullptr);
        store.getDescriptorById(imgId, descriptor);
    }
    if (imgId != 0 || !imageHash.isEmpty())
        return descriptor.toVariantMap();
    return QVariant();
}

// The profile that an item opens, as the local database holds it now.
ProviderFormProfile storedProfile(qint64 id)
{
    // Each call fills a new loader, so the result follows the database, at the price of a load for
    // every item whose sub-profile must be looked up.
    FormProfilesLoader loader(nullptr);
    loader.loadProfiles(false);
    return loader.getProfile(id);
}

void readImage(const QVariant& value, QString& imageFileName, QString& imageHash)
{
    // A null "img" leaves both strings alone, so callers pass in the current values and a null
    // does not remove an existing image.
    if (!value.isValid() || value.isNull())
        return;
    const BoxFileDescriptor descriptor(value.toMap());
    imageFileName = descriptor.name();
    imageHash = descriptor.dataHash();
}

QString freshLocalUid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

}  // namespace

QString FormProfileMaps::toJsonText(const QVariantMap& map)
{
    return QString::fromUtf8(QJsonDocument::fromVariant(map).toJson());
}

void FormProfileMaps::itemFromVariantMap(ProviderFormProfileItem& item, const QVariantMap& map)
{
    // Presence of the key decides, not its value: a "providerId" of null sets the id to 0, while a
    // map without that key keeps the old id. This lets a map carry only the fields that change.
    if (map.contains(QStringLiteral("id")))
        item.setId(map.value(QStringLiteral("id")).toLongLong());
    if (map.contains(QStringLiteral("localUid")))
        item.setLocalUid(map.value(QStringLiteral("localUid")).toString());
    if (map.contains(QStringLiteral("providerId")))
        item.setProviderId(map.value(QStringLiteral("providerId")).toLongLong());
    if (map.contains(QStringLiteral("providerGroupId")))
        item.setProviderGroupId(map.value(QStringLiteral("providerGroupId")).toLongLong());
    if (map.contains(QStringLiteral("subProfileId")))
        item.setSubProfileId(map.value(QStringLiteral("subProfileId")).toLongLong());
    if (map.contains(QStringLiteral("subProfileLocalUid")))
        item.setSubProfileLocalUid(map.value(QStringLiteral("subProfileLocalUid")).toString());
    if (map.contains(QStringLiteral("sortOrder")))
        item.setSortOrder(static_cast<int>(map.value(QStringLiteral("sortOrder")).toLongLong()));
    if (map.contains(QStringLiteral("title")))
        item.setTitle(map.value(QStringLiteral("title")).toString());
    if (map.contains(QStringLiteral("viewStyle")))
        item.setViewStyle(static_cast<int>(map.value(QStringLiteral("viewStyle")).toLongLong()));
    if (map.contains(QStringLiteral("removed")))
        item.setRemoved(map.value(QStringLiteral("removed")).toInt());
    if (map.contains(QStringLiteral("img"))) {
        QString imageFileName = item.imageFileName();
        QString imageHash = item.imageHash();
        readImage(map.value(QStringLiteral("img")), imageFileName, imageHash);
        item.setImageFileName(imageFileName);
        item.setImageHash(imageHash);
    }
}

QVariantMap FormProfileMaps::itemToVariantMap(const ProviderFormProfileItem& item,
                                              const QMap<qint64, QString>& exportedProfiles,
                                              bool keepSubProfileId)
{
    // An empty map of exported profiles is the sole mark of the upload and local forms, so an
    // export must pass at least one profile.
    const bool exportForm = !exportedProfiles.isEmpty();
    const QVariant image = imageValue(item.imageFileName(), item.imageHash(), item.imgId());

    QVariantMap map;
    // An item with a local unique id is identified by that alone, and its numeric id is written as
    // null.
    map.insert(QStringLiteral("id"), item.localUid().isEmpty() ? int64Value(item.id()) : QVariant());
    map.insert(QStringLiteral("providerId"), numberOrEmpty(item.providerId()));
    map.insert(QStringLiteral("providerGroupId"), numberOrEmpty(item.providerGroupId()));
    map.insert(QStringLiteral("subProfileId"), numberOrEmpty(item.subProfileId()));

    if (exportForm) {
        // The inserts replace the id written above. If sub-profile 12 is among the exported ones,
        // its id becomes null and its local unique id is added; if it is not, 12 stays and no
        // "subProfileLocalUid" is written.
        if (exportedProfiles.contains(item.subProfileId())) {
            const ProviderFormProfile subProfile = storedProfile(item.subProfileId());
            map.insert(QStringLiteral("subProfileId"), QVariant());
            map.insert(QStringLiteral("subProfileLocalUid"), subProfile.localUid());
        }
    } else if (item.subProfileId() > 0) {
        const ProviderFormProfile subProfile = storedProfile(item.subProfileId());
        // Here the temporary id is the one that counts. For sub-profile 12 with temporary id "a1",
        // the upload form holds null and "a1", while the local form, with keepSubProfileId set,
        // holds 12 and "a1".
        if (subProfile.id() > 0 && !subProfile.tempId().isEmpty()) {
            map.insert(QStringLiteral("subProfileLocalUid"), subProfile.tempId());
            if (!keepSubProfileId)
                map.insert(QStringLiteral("subProfileId"), QVariant());
        }
    }

    map.insert(QStringLiteral("sortOrder"), item.sortOrder());
    map.insert(QStringLiteral("title"), item.title());
    map.insert(QStringLiteral("viewStyle"), item.viewStyle());
    map.insert(QStringLiteral("removed"), item.removed());
    map.insert(QStringLiteral("localUid"),
               item.localUid().isEmpty() ? QVariant() : QVariant(item.localUid()));
    map.insert(QStringLiteral("img"), image);

    if (exportForm) {
        // This must follow the inserts above, because it overrides their id and local unique id.
        // Each export gives the item a new unique id, so two exports of the same item differ in
        // it.
        map.insert(QStringLiteral("id"), QVariant());
        map.insert(QStringLiteral("localUid"), freshLocalUid());
    }
    return map;
}

QVariantMap FormProfileMaps::itemToVariantMap(const ProviderFormProfileItem& item)
{
    // The empty map selects the upload form, and false drops the id of a sub-profile that has a
    // temporary id.
    return itemToVariantMap(item, QMap<qint64, QString>(), false);
}

QVariantMap FormProfileMaps::itemToLocalVariantMap(const ProviderFormProfileItem& item)
{
    return itemToVariantMap(item, QMap<qint64, QString>(), true);
}

QString FormProfileMaps::itemToJson(const ProviderFormProfileItem& item,
                                    const QMap<qint64, QString>& exportedProfiles)
{
    return toJsonText(itemToVariantMap(item, exportedProfiles, false));
}

QString FormProfileMaps::itemToJson(const ProviderFormProfileItem& item)
{
    return itemToJson(item, QMap<qint64, QString>());
}

void FormProfileMaps::profileFromVariantMap(ProviderFormProfile& profile, QVariantMap map)
{
    if (map.contains(QStringLiteral("id")))
        profile.setId(map.value(QStringLiteral("id")).toLongLong());
    if (map.contains(QStringLiteral("name")))
        profile.setName(map.value(QStringLiteral("name")).toString());
    if (map.contains(QStringLiteral("localUid"))) {
        // One key fills both fields, because the writer reads the temporary id for the upload form
        // and the local unique id for the export form.
        const QString uid = map.value(QStringLiteral("localUid")).toString();
        profile.setTempId(uid);
        profile.setLocalUid(uid);
    }
    if (map.contains(QStringLiteral("options")))
        profile.setOptions(map.value(QStringLiteral("options")).toInt());
    if (map.contains(QStringLiteral("items"))) {
        // The list replaces the profile's items as a whole. Each item starts from a default one,
        // so a key missing from its map does not take over a value from the former item; an empty
        // list removes all items.
        QList<ProviderFormProfileItem> items;
        const QVariantList list = map.value(QStringLiteral("items")).toList();
        for (const QVariant& element : list) {
            ProviderFormProfileItem item;
            itemFromVariantMap(item, element.toMap());
            items.append(item);
        }
        profile.setItems(items);
    }
    if (map.contains(QStringLiteral("img"))) {
        QString imageFileName = profile.imageFileName();
        QString imageHash = profile.imageHash();
        readImage(map.value(QStringLiteral("img")), imageFileName, imageHash);
        profile.setImageFileName(imageFileName);
        profile.setImageHash(imageHash);
    }
}

void FormProfileMaps::profileFromJson(ProviderFormProfile& profile, const QString& json)
{
    // Text that is not valid JSON, or whose root is not an object, gives an empty map and so
    // leaves the profile unchanged.
    profileFromVariantMap(profile, QJsonDocument::fromJson(json.toUtf8()).toVariant().toMap());
}

QVariantMap FormProfileMaps::profileToVariantMap(const ProviderFormProfile& profile,
                                                 const QMap<qint64, QString>& exportedProfiles)
{
    const QVariant image = imageValue(profile.imageFileName(), profile.imageHash(), profile.imgId());

    QVariantMap map;
    // For a profile it is the temporary id, not the local unique id, that suppresses the numeric
    // id in the upload form.
    map.insert(QStringLiteral("id"), profile.tempId().isEmpty() ? int64Value(profile.id()) : QVariant());
    map.insert(QStringLiteral("dealerId"), int64Value(profile.dealerId()));
    map.insert(QStringLiteral("name"), profile.name());
    map.insert(QStringLiteral("localUid"),
               profile.tempId().isEmpty() ? QVariant() : QVariant(profile.tempId()));
    map.insert(QStringLiteral("options"), profile.options());
    // The key is left out entirely when there is no positive id, unlike the id and "localUid",
    // which are written as null.
    if (profile.changeProfileId() > 0)
        map.insert(QStringLiteral("overpayProfileId"), int64Value(profile.changeProfileId()));
    map.insert(QStringLiteral("img"), image);
    // Only a profile that is itself among the exported ones trades its id for its local unique id.
    // Any other keeps the values above, although its items still take the export form when the map
    // is not empty.
    if (!exportedProfiles.isEmpty() && exportedProfiles.contains(profile.id())) {
        map.insert(QStringLiteral("id"), QVariant());
        map.insert(QStringLiteral("localUid"), QVariant(profile.localUid().isNull() ? QStringLiteral("") : profile.localUid()));
    }
    QVariantList items;
    for (const ProviderFormProfileItem& item : profile.items())
        items.append(itemToVariantMap(item, exportedProfiles, false));
    map.insert(QStringLiteral("items"), items);
    return map;
}

QString FormProfileMaps::profileToJson(const ProviderFormProfile& profile,
                                       const QMap<qint64, QString>& exportedProfiles)
{
    return toJsonText(profileToVariantMap(profile, exportedProfiles));
}
