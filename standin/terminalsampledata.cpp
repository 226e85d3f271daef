#include "terminalsampledata.h"

#include <QBuffer>
#include <QColor>
#include <QCryptographicHash>
#include <QImage>

#include <algorithm>

namespace {

constexpr qint64 kFirstProviderId = 10000;
constexpr qint64 kProviderIdStep = 3;

constexpr qint64 kProfileIconIds = 90000;
constexpr qint64 kItemIconIds = 91000;
constexpr qint64 kFirstProfileId = 500;
constexpr qint64 kFirstItemId = 5000;

constexpr int kIconKind = 1;

struct ListKind
{
    const char* name;
    qint64 firstId;
    int kindId;
    const char* suffix;
};

// The server file lists: their descriptor ids start at firstId.
constexpr ListKind kLists[] = {
    {"form", 70000, 2, ".forms"}, {"skin", 80000, 3, ".skin"}, {"audio", 60000, 5, ""},
    {"video", 61000, 4, ".avi"},  {"flash", 62000, 6, ".swf"},
};
constexpr qint64 kListSpan = 1000;

QString md5Hex(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

QString sha1Hex(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
}

const ListKind* listOf(const QString& kind)
{
    for (const ListKind& list : kLists) {
        if (kind == QLatin1String(list.name))
            return &list;
    }
    return nullptr;
}

const ListKind* listOfId(qint64 id)
{
    for (const ListKind& list : kLists) {
        if (id >= list.firstId && id < list.firstId + kListSpan)
            return &list;
    }
    return nullptr;
}

}  // namespace

TerminalSampleData::TerminalSampleData(const TerminalSampleOptions& options)
    : m_options(options)
{
    m_options.providersPerVersion = std::max(1, m_options.providersPerVersion);
    m_options.groups = std::max(1, m_options.groups);
    m_options.providers = std::max(0, m_options.providers);
}

qint64 TerminalSampleData::providerId(int index) const
{
    return kFirstProviderId + kProviderIdStep * index;
}

qint64 TerminalSampleData::providerObjVersion(int index) const
{
    return m_options.firstObjVersion + index / m_options.providersPerVersion;
}

qint64 TerminalSampleData::groupId(int index) const
{
    return 1 + index % m_options.groups;
}

QString TerminalSampleData::providerImageName(int index) const
{
    if (index >= m_options.providersWithImages)
        return QString();
    if (index % 10 == 9)
        return QStringLiteral("shared.png");  // two providers may share an image
    if (index % 3 == 0)
        return QStringLiteral("prov_%1").arg(providerId(index));  // stored with ".png" added
    return QStringLiteral("prov_%1.png").arg(providerId(index));
}

QString TerminalSampleData::providerImageHash(int index) const
{
    QString name = providerImageName(index);
    if (name.isNull())
        return QString();
    if (!name.contains(QLatin1Char('.')))
        name += QStringLiteral(".png");
    return md5Hex(pngImage(name)) + QStringLiteral("#1");
}

QByteArray TerminalSampleData::providerImage(const QString& fileName) const
{
    const int named = std::min(m_options.providersWithImages, m_options.providers);
    for (int i = 0; i < named; ++i) {
        QString name = providerImageName(i);
        if (!name.contains(QLatin1Char('.')))
            name += QStringLiteral(".png");
        if (name == fileName)
            return pngImage(name);
    }
    return QByteArray();
}

QVariantMap TerminalSampleData::provider(int index) const
{
    const qint64 id = providerId(index);
    const qint64 group = groupId(index);

    QVariantList parameters;
    for (int p = 0; p < m_options.parametersPerProvider; ++p) {
        QVariantMap parameter{
            {QStringLiteral("name"), QStringLiteral("param%1").arg(p + 1)},
            {QStringLiteral("pos"), p},
            {QStringLiteral("label"), QStringLiteral("Parameter %1").arg(p + 1)},
            {QStringLiteral("checkLabel"), QStringLiteral("P%1").arg(p + 1)},
            {QStringLiteral("kind"), 1 + p % 3},
            {QStringLiteral("mask"), p == 0 ? QStringLiteral("(999)999-99-99") : QString()},
            {QStringLiteral("regExp"), QStringLiteral("^[0-9]{%1}$").arg(4 + p)},
            {QStringLiteral("keyboardType"), p % 2 == 0 ? QStringLiteral("digital") : QStringLiteral("full")},
            {QStringLiteral("printInCheck"), p != 1},
            {QStringLiteral("values"), QVariantList{QStringLiteral("one"), QStringLiteral("two")}},
        };
        // The last parameter of every fourth provider has a child parameter.
        if (p == m_options.parametersPerProvider - 1 && index % 4 == 0) {
            parameter.insert(
                QStringLiteral("items"),
                QVariantList{QVariantMap{{QStringLiteral("name"), QStringLiteral("sub%1").arg(p + 1)},
                                         {QStringLiteral("pos"), 0},
                                         {QStringLiteral("label"), QStringLiteral("Detail")},
                                         {QStringLiteral("kind"), 1}}});
        }
        parameters << parameter;
    }

    QVariantMap record{
        {QStringLiteral("id"), id},
        {QStringLiteral("groupId"), group},
        {QStringLiteral("groupName"), QStringLiteral("Group %1").arg(group)},
        {QStringLiteral("name"), QStringLiteral("Provider %1").arg(id)},
        {QStringLiteral("services"), QStringLiteral("Payments")},
        {QStringLiteral("checkName"), QStringLiteral("Provider %1 Ltd").arg(id)},
        {QStringLiteral("aliases"), QStringLiteral("prov%1").arg(id)},
        {QStringLiteral("inn"), QStringLiteral("77%1").arg(id, 8, 10, QLatin1Char('0'))},
        {QStringLiteral("region"), QStringLiteral("Region %1").arg(1 + index % 5)},
        {QStringLiteral("address"), QStringLiteral("Street %1").arg(1 + index % 50)},
        {QStringLiteral("phones"),
         QStringLiteral("+7 495 000 %1").arg(index % 10000, 4, 10, QLatin1Char('0'))},
        {QStringLiteral("site"), QStringLiteral("https://provider%1.example").arg(id)},
        {QStringLiteral("description"), QStringLiteral("Sample provider %1").arg(id)},
        {QStringLiteral("legalName"), QStringLiteral("Provider %1 LLC").arg(id)},
        {QStringLiteral("noFiscalDoc"), false},
        {QStringLiteral("noBonus"), index % 9 == 0},
        {QStringLiteral("blocked"), false},
        {QStringLiteral("splitByCommission"), false},
        {QStringLiteral("printTwoSplittedDoc"), false},
        {QStringLiteral("fixedSumm"), index % 6 == 0 ? QVariant(50.25) : QVariant()},
        {QStringLiteral("objVersion"), providerObjVersion(index)},
        {QStringLiteral("changeDate"), QStringLiteral("2024-03-01T10:00:00")},
        {QStringLiteral("parameters"), parameters},
    };
    const QString image = providerImageName(index);
    record.insert(QStringLiteral("imageFileName"), image.isNull() ? QVariant() : QVariant(image));
    record.insert(QStringLiteral("imageHash"),
                  image.isNull() ? QVariant() : QVariant(providerImageHash(index)));
    if (m_options.barcodeEvery > 0 && index % m_options.barcodeEvery == 0) {
        const QVariantMap rule{
            {QStringLiteral("pos"), QVariantMap{{QStringLiteral("s"), 0}, {QStringLiteral("f"), 3}}},
            {QStringLiteral("inter"),
             QVariantList{
                 QVariantMap{{QStringLiteral("s"), 1000 + index}, {QStringLiteral("f"), 1999 + index}},
                 QVariantMap{{QStringLiteral("s"), 5000}, {QStringLiteral("f"), 5999}}}},
        };
        record.insert(QStringLiteral("barcode"), QVariantMap{{QStringLiteral("itm"), QVariantList{rule}}});
    }
    return record;
}

int TerminalSampleData::firstIndexAfter(qint64 lastObjVersion, qint64 lastId) const
{
    // (objVersion, id) grows with the index, so the first index after the cursor is
    // found by bisection.
    int low = 0;
    int high = m_options.providers;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        const qint64 version = providerObjVersion(middle);
        const bool after
            = version > lastObjVersion || (version == lastObjVersion && providerId(middle) > lastId);
        if (after)
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

QVariantList TerminalSampleData::providersPage(qint64 lastObjVersion, qint64 lastId, int count) const
{
    QVariantList page;
    const int first = firstIndexAfter(lastObjVersion, lastId);
    const int end
        = static_cast<int>(std::min<qint64>(m_options.providers, qint64(first) + std::max(0, count)));
    for (int i = first; i < end; ++i)
        page << provider(i);
    return page;
}

QString TerminalSampleData::fileUrl(const QString& baseUrl, qint64 id)
{
    return baseUrl + QLatin1String(kFilesPath) + QString::number(id);
}

QVariantMap TerminalSampleData::descriptor(qint64 id, int kindId, const QString& name, const QString& title,
                                           const QString& baseUrl, const QString& localUid, bool sha1) const
{
    bool found = false;
    const QByteArray content = fileContent(id, &found);
    QVariantMap map{
        {QStringLiteral("id"), id},
        {QStringLiteral("dealerId"), m_options.dealerId},
        {QStringLiteral("kindId"), kindId},
        {QStringLiteral("name"), name},
        {QStringLiteral("title"), title},
        {QStringLiteral("url"), fileUrl(baseUrl, id)},
        {QStringLiteral("dataHash"), sha1 ? sha1Hex(content) : md5Hex(content)},
        {QStringLiteral("dataSize"), content.size()},
    };
    if (!localUid.isEmpty())
        map.insert(QStringLiteral("localUid"), localUid);
    return map;
}

QVariantMap TerminalSampleData::iconDescriptor(qint64 id, const QString& baseUrl) const
{
    return descriptor(id, kIconKind, QStringLiteral("icon_%1.png").arg(id), QStringLiteral("Icon %1").arg(id),
                      baseUrl, QString(), true);
}

QVariantList TerminalSampleData::formProfiles(const QString& baseUrl) const
{
    QVariantList profiles;
    for (int k = 0; k < m_options.formProfiles; ++k) {
        const qint64 profileId = kFirstProfileId + k;
        QVariantList items;
        for (int j = 0; j < m_options.itemsPerProfile; ++j) {
            QVariantMap item{
                {QStringLiteral("id"), kFirstItemId + k * 100 + j},
                {QStringLiteral("profileId"), profileId},
                {QStringLiteral("sortOrder"), j},
                {QStringLiteral("viewStyle"), j % 2},
                {QStringLiteral("title"), QStringLiteral("Item %1.%2").arg(k + 1).arg(j + 1)},
            };
            // Items alternate between a provider and a group.
            if (j % 2 == 0 && m_options.providers > 0)
                item.insert(QStringLiteral("providerId"), providerId(j % m_options.providers));
            else
                item.insert(QStringLiteral("providerGroupId"), groupId(j));
            if (j == 0)
                item.insert(QStringLiteral("img"), iconDescriptor(kItemIconIds + k * 100 + j, baseUrl));
            items << item;
        }
        profiles << QVariantMap{
            {QStringLiteral("id"), profileId},
            {QStringLiteral("dealerId"), m_options.dealerId},
            {QStringLiteral("name"), QStringLiteral("Profile %1").arg(k + 1)},
            {QStringLiteral("objVersion"), 10 + k},
            {QStringLiteral("options"), 0},
            {QStringLiteral("localUid"), QStringLiteral("profile-uid-%1").arg(k + 1)},
            {QStringLiteral("img"), iconDescriptor(kProfileIconIds + k, baseUrl)},
            {QStringLiteral("items"), items},
        };
    }
    return profiles;
}

QVariantList TerminalSampleData::files(const QString& kind, const QString& baseUrl) const
{
    const ListKind* list = listOf(kind);
    if (!list)
        return QVariantList();
    int count = 0;
    if (kind == QLatin1String("form"))
        count = m_options.formProjects;
    else if (kind == QLatin1String("skin"))
        count = m_options.skins;
    else if (kind == QLatin1String("audio"))
        count = m_options.sounds;
    else if (kind == QLatin1String("video"))
        count = m_options.videos;
    else
        count = m_options.flashes;

    QVariantList result;
    for (int k = 0; k < count; ++k) {
        const qint64 id = list->firstId + k;
        bool found = false;
        const QString hash = md5Hex(fileContent(id, &found));
        const QString name = kind == QLatin1String("audio") ? QStringLiteral("audio_%1").arg(id)
                                                            : hash + QLatin1String(list->suffix);
        const QString localUid
            = kind == QLatin1String("audio") ? QStringLiteral("sound-uid-%1").arg(k + 1) : QString();
        result << descriptor(id, list->kindId, name, QStringLiteral("%1 %2").arg(kind).arg(k + 1), baseUrl,
                             localUid, false);
    }
    return result;
}

qint64 TerminalSampleData::fileId(const QString& kind, int index) const
{
    const ListKind* list = listOf(kind);
    return list ? list->firstId + index : 0;
}

QByteArray TerminalSampleData::fileContent(qint64 id, bool* found) const
{
    if (found)
        *found = true;
    if (id >= kProfileIconIds && id < kProfileIconIds + m_options.formProfiles)
        return pngImage(QStringLiteral("icon-%1").arg(id));
    if (id >= kItemIconIds && id < kItemIconIds + 100 * m_options.formProfiles
        && (id - kItemIconIds) % 100 == 0)
        return pngImage(QStringLiteral("icon-%1").arg(id));
    if (const ListKind* list = listOfId(id))
        return QStringLiteral("Sample %1 file %2\n")
            .arg(QLatin1String(list->name))
            .arg(id)
            .toUtf8()
            .repeated(16);
    if (found)
        *found = false;
    return QByteArray();
}

QByteArray TerminalSampleData::pngImage(const QString& seed)
{
    const QByteArray digest = QCryptographicHash::hash(seed.toUtf8(), QCryptographicHash::Md5);
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(QColor(static_cast<unsigned char>(digest.at(0)), static_cast<unsigned char>(digest.at(1)),
                      static_cast<unsigned char>(digest.at(2))));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
