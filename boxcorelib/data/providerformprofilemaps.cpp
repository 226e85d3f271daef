#include "providerformprofile.h"
#include "providerformprofileitem.h"

#include "boxfiledescriptor.h"
#include "iformprofilelookup.h"

#include <QMutex>
#include <QMutexLocker>

#include <QJsonDocument>
#include <QRegularExpression>
#include <QUuid>
#include <QVariant>
#include <QVariantList>

PELMARK_BEGIN_NAMESPACE

// The map and JSON forms of form profiles and their items: the upload form that the
// server receives, the export form in which profiles refer to each other by local unique
// ids, and the local item form of the project structure tree. The writers translate ids
// through the installed look-up of the local database.

namespace {

QMutex& lookupMutex()
{
    static QMutex mutex;
    return mutex;
}

QSharedPointer<IFormProfileLookup>& installedLookup()
{
    static QSharedPointer<IFormProfileLookup> lookup;
    return lookup;
}

// Whole numbers up to 2^53 pass Qt 5's JSON writer unchanged; larger ones it writes
// through a double, which would name another object on the server.
const qint64 kLargestExactDouble = Q_INT64_C(9007199254740992);

// Replaces every integer that a double cannot hold by the marker followed by its digits.
QVariant markLargeIntegers(const QVariant& value, const QString& marker, bool& marked)
{
    switch (value.userType()) {
    case QMetaType::QVariantMap: {
        QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            it.value() = markLargeIntegers(it.value(), marker, marked);
        return map;
    }
    case QMetaType::QVariantList: {
        QVariantList list = value.toList();
        for (QVariant& element : list)
            element = markLargeIntegers(element, marker, marked);
        return list;
    }
    case QMetaType::LongLong: {
        const qint64 number = value.toLongLong();
        if (number > kLargestExactDouble || number < -kLargestExactDouble) {
            marked = true;
            return QString(marker + QString::number(number));
        }
        return value;
    }
    case QMetaType::ULongLong: {
        const quint64 number = value.toULongLong();
        if (number > quint64(kLargestExactDouble)) {
            marked = true;
            return QString(marker + QString::number(number));
        }
        return value;
    }
    default:
        return value;
    }
}

// The indented JSON text of the map, with every integer written exactly.
QString toJsonText(const QVariantMap& map)
{
    // A marker that no text of the map can hold: a fresh unique id.
    const QString marker
        = QStringLiteral("int64-%1:").arg(QUuid::createUuid().toString(QUuid::WithoutBraces));
    bool marked = false;
    const QVariant prepared = markLargeIntegers(map, marker, marked);
    QString text = QString::fromUtf8(QJsonDocument::fromVariant(prepared).toJson());
    if (marked) {
        const QRegularExpression markedNumber(
            QStringLiteral("\"%1(-?[0-9]+)\"").arg(QRegularExpression::escape(marker)));
        text.replace(markedNumber, QStringLiteral("\\1"));
    }
    return text;
}

QVariant int64Value(qint64 value)
{
    return QVariant::fromValue<qint64>(value);
}

QVariant numberOrEmpty(qint64 value)
{
    return value != 0 ? int64Value(value) : QVariant();
}

// The "img" value of a profile or item: the descriptor of its image, when it has one.
QVariant imageValue(const QString& imageFileName, const QString& imageHash, qint64 imgId)
{
    BoxFileDescriptor descriptor;
    if (!imageHash.isEmpty()) {
        descriptor.setName(imageFileName);
        descriptor.setDataHash(imageHash);
    } else if (imgId != 0) {
        if (const auto lookup = ProviderFormProfile::lookup())
            lookup->descriptorById(imgId, descriptor);
    }
    if (imgId != 0 || !imageHash.isEmpty())
        return descriptor.toVariantMap();
    return QVariant();
}

// The profile that an item opens, as the local database holds it now.
ProviderFormProfile storedProfile(qint64 id)
{
    if (const auto lookup = ProviderFormProfile::lookup())
        return lookup->storedProfile(id);
    return ProviderFormProfile();
}

void readImage(const QVariant& value, QString& imageFileName, QString& imageHash)
{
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
    if (!map.contains(QStringLiteral("img")))
        return;
    QString fileName = target.imageFileName();
    QString hash = target.imageHash();
    readImage(map.value(QStringLiteral("img")), fileName, hash);
    target.setImageFileName(fileName);
    target.setImageHash(hash);
}

QString freshLocalUid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

}  // namespace

void ProviderFormProfile::setLookup(const QSharedPointer<IFormProfileLookup>& lookup)
{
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
    QMutexLocker locker(&lookupMutex());
    return installedLookup();
}

void ProviderFormProfileItem::fromVariantMap(const QVariantMap& map)
{
    if (map.contains(QStringLiteral("id")))
        setId(map.value(QStringLiteral("id")).toLongLong());
    if (map.contains(QStringLiteral("localUid")))
        setLocalUid(map.value(QStringLiteral("localUid")).toString());
    if (map.contains(QStringLiteral("providerId")))
        setProviderId(map.value(QStringLiteral("providerId")).toLongLong());
    if (map.contains(QStringLiteral("providerGroupId")))
        setProviderGroupId(map.value(QStringLiteral("providerGroupId")).toLongLong());
    if (map.contains(QStringLiteral("subProfileId")))
        setSubProfileId(map.value(QStringLiteral("subProfileId")).toLongLong());
    if (map.contains(QStringLiteral("subProfileLocalUid")))
        setSubProfileLocalUid(map.value(QStringLiteral("subProfileLocalUid")).toString());
    if (map.contains(QStringLiteral("sortOrder")))
        setSortOrder(static_cast<int>(map.value(QStringLiteral("sortOrder")).toLongLong()));
    if (map.contains(QStringLiteral("title")))
        setTitle(map.value(QStringLiteral("title")).toString());
    if (map.contains(QStringLiteral("viewStyle")))
        setViewStyle(static_cast<int>(map.value(QStringLiteral("viewStyle")).toLongLong()));
    if (map.contains(QStringLiteral("removed")))
        setRemoved(map.value(QStringLiteral("removed")).toInt());
    readImageInto(map, *this);
}

QVariantMap ProviderFormProfileItem::toVariantMap(const QMap<qint64, QString>& exportedProfiles,
                                                  bool keepSubProfileId) const
{
    const bool exportForm = !exportedProfiles.isEmpty();
    const QVariant image = imageValue(imageFileName(), imageHash(), imgId());

    QVariantMap map;
    map.insert(QStringLiteral("id"), localUid().isEmpty() ? int64Value(id()) : QVariant());
    map.insert(QStringLiteral("providerId"), numberOrEmpty(providerId()));
    map.insert(QStringLiteral("providerGroupId"), numberOrEmpty(providerGroupId()));
    map.insert(QStringLiteral("subProfileId"), numberOrEmpty(subProfileId()));

    if (exportForm) {
        if (exportedProfiles.contains(subProfileId())) {
            const ProviderFormProfile subProfile = storedProfile(subProfileId());
            map.insert(QStringLiteral("subProfileId"), QVariant());
            // Written as text even when the look-up found nothing.
            const QString uid = subProfile.localUid();
            map.insert(QStringLiteral("subProfileLocalUid"), uid.isNull() ? QStringLiteral("") : uid);
        }
    } else if (subProfileId() > 0) {
        const ProviderFormProfile subProfile = storedProfile(subProfileId());
        if (subProfile.id() > 0 && !subProfile.tempId().isEmpty()) {
            map.insert(QStringLiteral("subProfileLocalUid"), subProfile.tempId());
            if (!keepSubProfileId)
                map.insert(QStringLiteral("subProfileId"), QVariant());
        }
    }

    map.insert(QStringLiteral("sortOrder"), sortOrder());
    map.insert(QStringLiteral("title"), title());
    map.insert(QStringLiteral("viewStyle"), viewStyle());
    map.insert(QStringLiteral("removed"), removed());
    map.insert(QStringLiteral("localUid"), localUid().isEmpty() ? QVariant() : QVariant(localUid()));
    map.insert(QStringLiteral("img"), image);

    if (exportForm) {
        map.insert(QStringLiteral("id"), QVariant());
        map.insert(QStringLiteral("localUid"), freshLocalUid());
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
    if (map.contains(QStringLiteral("id")))
        setId(map.value(QStringLiteral("id")).toLongLong());
    if (map.contains(QStringLiteral("name")))
        setName(map.value(QStringLiteral("name")).toString());
    if (map.contains(QStringLiteral("localUid"))) {
        const QString uid = map.value(QStringLiteral("localUid")).toString();
        setTempId(uid);
        setLocalUid(uid);
    }
    if (map.contains(QStringLiteral("options")))
        setOptions(map.value(QStringLiteral("options")).toInt());
    if (map.contains(QStringLiteral("items"))) {
        QList<ProviderFormProfileItem> items;
        const QVariantList list = map.value(QStringLiteral("items")).toList();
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
    fromVariantMap(QJsonDocument::fromJson(json.toUtf8()).toVariant().toMap());
}

QVariantMap ProviderFormProfile::toVariantMap(const QMap<qint64, QString>& exportedProfiles) const
{
    const QVariant image = imageValue(imageFileName(), imageHash(), imgId());

    QVariantMap map;
    map.insert(QStringLiteral("id"), tempId().isEmpty() ? int64Value(id()) : QVariant());
    map.insert(QStringLiteral("dealerId"), int64Value(dealerId()));
    map.insert(QStringLiteral("name"), name());
    map.insert(QStringLiteral("localUid"), tempId().isEmpty() ? QVariant() : QVariant(tempId()));
    map.insert(QStringLiteral("options"), options());
    if (changeProfileId() > 0)
        map.insert(QStringLiteral("overpayProfileId"), int64Value(changeProfileId()));
    map.insert(QStringLiteral("img"), image);
    if (!exportedProfiles.isEmpty() && exportedProfiles.contains(id())) {
        map.insert(QStringLiteral("id"), QVariant());
        map.insert(QStringLiteral("localUid"),
                   QVariant(localUid().isNull() ? QStringLiteral("") : localUid()));
    }
    QVariantList items;
    for (const ProviderFormProfileItem& item : m_items)
        items.append(item.toVariantMap(exportedProfiles, false));
    map.insert(QStringLiteral("items"), items);
    return map;
}

QString ProviderFormProfile::toJson(const QMap<qint64, QString>& exportedProfiles) const
{
    return toJsonText(toVariantMap(exportedProfiles));
}

PELMARK_END_NAMESPACE
