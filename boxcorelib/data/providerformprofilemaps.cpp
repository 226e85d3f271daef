/*
 * Turns form profiles and their items into maps and JSON and reads them back. A profile's writer
 * calls the item writer for its entries, and both pass through the same image helpers. Whether the
 * map of exported profiles is empty decides between the upload and the export form. Where an id
 * has to become a unique id or an image descriptor, the code asks the one look-up shared by the
 * process, which is reached under a mutex.
 */
#include "providerformprofile.h"
#include "providerformprofileitem.h"

#include "boxfiledescriptor.h"
#include "exactjson.h"
#include "formprofilekeys.h"
#include "iformprofilelookup.h"

#include <QMutex>
#include <QMutexLocker>

#include <QJsonDocument>
#include <QVariant>
#include <QVariantList>

PELMARK_BEGIN_NAMESPACE

namespace Keys = FormProfileKeys;

// The map and JSON forms of form profiles and their items: the upload form that the
// server receives, the export form in which profiles refer to each other by local unique
// ids, and the local item form of the project structure tree. The writers translate ids
// through the installed look-up of the local database.

namespace {

// Guards the pointer held by installedLookup(); setLookup() and lookup() take it before they touch
// that pointer.
QMutex& lookupMutex()
{
    static QMutex mutex;
    return mutex;
}

// Hands out a reference to the shared pointer itself, so the caller must hold lookupMutex() while
// reading or replacing it. Being a function-local static, it is created on first use.
QSharedPointer<IFormProfileLookup>& installedLookup()
{
    static QSharedPointer<IFormProfileLookup> lookup;
    return lookup;
}

// The indented JSON text of the map, with every integer written exactly.
QString toJsonText(const QVariantMap& map)
{
    return QString::fromUtf8(ExactJson::toJson(map, QJsonDocument::Indented));
}

// Keeps the number a 64-bit integer inside the variant. As a double, ids above 2^53 would lose
// their last digits.
QVariant int64Value(qint64 value)
{
    return QVariant::fromValue<qint64>(value);
}

// Zero stands for "no reference" and becomes an invalid variant, so the key stays in the map
// without a number. Other values pass unchanged, negative ones too.
QVariant numberOrEmpty(qint64 value)
{
    return value != 0 ? int64Value(value) : QVariant();
}

// The "img" value of a profile or item: the descriptor of its image, when it has one.
QVariant imageValue(const QString& imageFileName, const QString& imageHash, qint64 imgId)
{
    BoxFileDescriptor descriptor;
    // A known hash wins: the descriptor is then built from the fields at hand and the look-up is
    // not asked, even if imgId is set.
    if (!imageHash.isEmpty()) {
        descriptor.setName(imageFileName);
        descriptor.setDataHash(imageHash);
    } else if (imgId != 0) {
        if (const auto lookup = ProviderFormProfile::lookup())
            lookup->descriptorById(imgId, descriptor);
    }
    // An image id alone is enough for a descriptor map, also when no look-up is installed to fill
    // it. Only an entry with neither hash nor id gives an invalid variant.
    if (imgId != 0 || !imageHash.isEmpty())
        return descriptor.toVariantMap();
    return QVariant();
}

// The profile that an item opens, as the local database holds it now.
ProviderFormProfile storedProfile(qint64 id)
{
    if (const auto lookup = ProviderFormProfile::lookup())
        return lookup->storedProfile(id);
    // With no look-up installed the caller gets a default profile, so callers have to cope with
    // one that holds no stored data.
    return ProviderFormProfile();
}

void readImage(const QVariant& value, QString& imageFileName, QString& imageHash)
{
    // An empty "img" leaves the name and hash as they were; it does not clear them.
    if (!value.isValid() || value.isNull())
        return;
    const BoxFileDescriptor descriptor(value.toMap());
    imageFileName = descriptor.name();
    imageHash = descriptor.dataHash();
}

// Takes the image name and hash of a profile or item from the map's "img", when present.
template <typename Target>
void readImageInto(const QVariantMap& map, Target& target)
{
    if (!map.contains(Keys::kImage))
        return;
    // The present values go in first, because readImage() may return without writing and the
    // setters below run in either case.
    QString fileName = target.imageFileName();
    QString hash = target.imageHash();
    readImage(map.value(Keys::kImage), fileName, hash);
    target.setImageFileName(fileName);
    target.setImageHash(hash);
}

// Makes a new random id on each call, so the result must be kept if it is needed twice.
QString freshLocalUid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

}  // namespace

void ProviderFormProfile::setLookup(const QSharedPointer<IFormProfileLookup>& lookup)
{
    // Declared outside the locked block so that it outlives the locker. If the last reference died
    // under the lock, a look-up whose destructor called lookup() would block on this non-recursive
    // mutex.
    QSharedPointer<IFormProfileLookup> previous;
    {
        QMutexLocker locker(&lookupMutex());
        previous = installedLookup();
        installedLookup() = lookup;
    }
    // The previous look-up is released here, outside the lock.
}

QSharedPointer<IFormProfileLookup> ProviderFormProfile::lookup()
{
    // The caller receives its own shared reference, made while the lock is held. A look-up in use
    // therefore stays alive even if setLookup() replaces it meanwhile.
    QMutexLocker locker(&lookupMutex());
    return installedLookup();
}

// Works as a partial update: a key that is absent leaves its field alone, while a key present with
// a null value resets the field to 0 or to an empty text.
void ProviderFormProfileItem::fromVariantMap(const QVariantMap& map)
{
    if (map.contains(Keys::kId))
        setId(map.value(Keys::kId).toLongLong());
    if (map.contains(Keys::kLocalUid))
        setLocalUid(map.value(Keys::kLocalUid).toString());
    if (map.contains(Keys::kProviderId))
        setProviderId(map.value(Keys::kProviderId).toLongLong());
    if (map.contains(Keys::kProviderGroupId))
        setProviderGroupId(map.value(Keys::kProviderGroupId).toLongLong());
    if (map.contains(Keys::kSubProfileId))
        setSubProfileId(map.value(Keys::kSubProfileId).toLongLong());
    if (map.contains(Keys::kSubProfileLocalUid))
        setSubProfileLocalUid(map.value(Keys::kSubProfileLocalUid).toString());
    if (map.contains(Keys::kSortOrder))
        setSortOrder(static_cast<int>(map.value(Keys::kSortOrder).toLongLong()));
    if (map.contains(Keys::kTitle))
        setTitle(map.value(Keys::kTitle).toString());
    if (map.contains(Keys::kViewStyle))
        setViewStyle(static_cast<int>(map.value(Keys::kViewStyle).toLongLong()));
    if (map.contains(Keys::kRemoved))
        setRemoved(map.value(Keys::kRemoved).toInt());
    readImageInto(map, *this);
}

QVariantMap ProviderFormProfileItem::toVariantMap(const QMap<qint64, QString>& exportedProfiles,
                                                  bool keepSubProfileId) const
{
    // An empty map of exported profiles means the upload or local form; a single entry is enough
    // to switch to the export form.
    const bool exportForm = !exportedProfiles.isEmpty();
    const QVariant image = imageValue(imageFileName(), imageHash(), imgId());

    QVariantMap map;
    // An item is identified by its number or by its local unique id, not both. With id 12 and no
    // unique id it writes 12; once a unique id is set, the id is written empty.
    map.insert(Keys::kId, localUid().isEmpty() ? int64Value(id()) : QVariant());
    map.insert(Keys::kProviderId, numberOrEmpty(providerId()));
    map.insert(Keys::kProviderGroupId, numberOrEmpty(providerGroupId()));
    map.insert(Keys::kSubProfileId, numberOrEmpty(subProfileId()));

    if (exportForm) {
        // Only sub-profiles that are exported along are referred to by unique id. A reference to
        // another profile keeps the number inserted above.
        if (exportedProfiles.contains(subProfileId())) {
            const ProviderFormProfile subProfile = storedProfile(subProfileId());
            map.insert(Keys::kSubProfileId, QVariant());
            // Written as text even when the look-up found nothing.
            const QString uid = subProfile.localUid();
            map.insert(Keys::kSubProfileLocalUid, uid.isNull() ? QStringLiteral("") : uid);
        }
    } else if (subProfileId() > 0) {
        const ProviderFormProfile subProfile = storedProfile(subProfileId());
        // If stored sub-profile 7 has temp id "t", the upload form writes "t" and empties the
        // sub-profile id, while the local form writes "t" and keeps 7.
        if (subProfile.id() > 0 && !subProfile.tempId().isEmpty()) {
            map.insert(Keys::kSubProfileLocalUid, subProfile.tempId());
            if (!keepSubProfileId)
                map.insert(Keys::kSubProfileId, QVariant());
        }
    }

    map.insert(Keys::kSortOrder, sortOrder());
    map.insert(Keys::kTitle, title());
    map.insert(Keys::kViewStyle, viewStyle());
    map.insert(Keys::kRemoved, removed());
    map.insert(Keys::kLocalUid, localUid().isEmpty() ? QVariant() : QVariant(localUid()));
    map.insert(Keys::kImage, image);

    // Must follow the inserts above, since it overwrites their id and unique id. Exporting the
    // same item twice gives two different unique ids.
    if (exportForm) {
        map.insert(Keys::kId, QVariant());
        map.insert(Keys::kLocalUid, freshLocalUid());
    }
    return map;
}

QVariantMap ProviderFormProfileItem::toVariantMap() const
{
    return toVariantMap(QMap<qint64, QString>(), false);
}

QVariantMap ProviderFormProfileItem::toLocalVariantMap() const
{
    return toVariantMap(QMap<qint64, QString>(), true);
}

QString ProviderFormProfileItem::toJson(const QMap<qint64, QString>& exportedProfiles) const
{
    return toJsonText(toVariantMap(exportedProfiles, false));
}

QString ProviderFormProfileItem::toJson() const
{
    return toJson(QMap<qint64, QString>());
}

void ProviderFormProfile::fromVariantMap(QVariantMap map)
{
    if (map.contains(Keys::kId))
        setId(map.value(Keys::kId).toLongLong());
    if (map.contains(Keys::kName))
        setName(map.value(Keys::kName).toString());
    if (map.contains(Keys::kLocalUid)) {
        // One text fills both ids. Since toVariantMap() prefers the temp id, a profile read with
        // id 5 and unique id "a" is written back with an empty id and "a".
        const QString uid = map.value(Keys::kLocalUid).toString();
        setTempId(uid);
        setLocalUid(uid);
    }
    if (map.contains(Keys::kOptions))
        setOptions(map.value(Keys::kOptions).toInt());
    // The list is replaced as a whole, not merged: items start from defaults, and an empty list
    // removes the present ones. Without the key the items stay.
    if (map.contains(Keys::kItems)) {
        QList<ProviderFormProfileItem> items;
        const QVariantList list = map.value(Keys::kItems).toList();
        for (const QVariant& element : list) {
            ProviderFormProfileItem item;
            item.fromVariantMap(element.toMap());
            items.append(item);
        }
        setItems(items);
    }
    readImageInto(map, *this);
}

void ProviderFormProfile::fromJson(const QString& json)
{
    // Text that does not parse, or whose top level is not an object, ends up as an empty map and
    // so changes nothing.
    fromVariantMap(QJsonDocument::fromJson(json.toUtf8()).toVariant().toMap());
}

QVariantMap ProviderFormProfile::toVariantMap(const QMap<qint64, QString>& exportedProfiles) const
{
    const QVariant image = imageValue(imageFileName(), imageHash(), imgId());

    QVariantMap map;
    map.insert(Keys::kId, tempId().isEmpty() ? int64Value(id()) : QVariant());
    map.insert(Keys::kDealerId, int64Value(dealerId()));
    map.insert(Keys::kName, name());
    map.insert(Keys::kLocalUid, tempId().isEmpty() ? QVariant() : QVariant(tempId()));
    map.insert(Keys::kOptions, options());
    // Unlike the other keys, this one is left out altogether when there is no positive id.
    if (changeProfileId() > 0)
        map.insert(Keys::kOverpayProfileId, int64Value(changeProfileId()));
    map.insert(Keys::kImage, image);
    // Replaces the id and unique id written above when this profile is itself among the exported
    // ones; here the unique id comes from localUid(), not from tempId().
    if (!exportedProfiles.isEmpty() && exportedProfiles.contains(id())) {
        map.insert(Keys::kId, QVariant());
        map.insert(Keys::kLocalUid, QVariant(localUid().isNull() ? QStringLiteral("") : localUid()));
    }
    QVariantList items;
    // The items get the same map, so they take the export form whenever it is not empty, even if
    // this profile is not in it.
    for (const ProviderFormProfileItem& item : m_items)
        items.append(item.toVariantMap(exportedProfiles, false));
    map.insert(Keys::kItems, items);
    return map;
}

QString ProviderFormProfile::toJson(const QMap<qint64, QString>& exportedProfiles) const
{
    return toJsonText(toVariantMap(exportedProfiles));
}

PELMARK_END_NAMESPACE
