/*
 * Computes providers, form profiles, file lists and file bytes on demand from an index or id and
 * the options. Provider data starts as JSON text from appendProviderJson; pages join such texts,
 * and the variant forms are parsed back from them. Descriptors take their hash and size from
 * fileContent, which also yields the bytes for a download, so a listing and a download agree. The
 * id alone tells fileContent what to return, so the id ranges must stay apart. The one thing that
 * changes after construction is the cache of packed files, which copies share under a lock.
 */
#include "terminalsampledata.h"

#include "samplepackages.h"

#include <QBuffer>
#include <QColor>
#include <QCryptographicHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>

#include <algorithm>

namespace {

// Provider ids run 10000, 10003, 10006 and so on. The gaps let a page cursor hold an id that no
// provider has: after 10001 comes 10003.
constexpr qint64 kFirstProviderId = 10000;
constexpr qint64 kProviderIdStep = 3;

// These two ranges and those in kLists are told apart by number alone in fileContent, so a new
// range must not overlap them.
constexpr qint64 kProfileIconIds = 90000;
constexpr qint64 kItemIconIds = 91000;
constexpr qint64 kFirstProfileId = 500;
constexpr qint64 kFirstItemId = 5000;

// Icons are the one kind outside kLists, whose kind ids run from 2 to 6.
constexpr int kIconKind = 1;

// Index 0 gives "profile-uid-1". The form profiles and the project packages both take the uid from
// here, which is what binds a project to its profile.
QString profileLocalUid(int index)
{
    return QStringLiteral("profile-uid-%1").arg(index + 1);
}

// One row per file list. It links the list's name in requests to its id range, its kind id and the
// ending of its file names.
struct ListKind
{
    const char* name;
    qint64 firstId;
    int kindId;
    // Added to the content hash to form the file name; files() names sounds by id instead and
    // doesn't use it.
    const char* suffix;
};

// The server file lists: their descriptor ids start at firstId.
constexpr ListKind kLists[] = {
    {"form", 70000, 2, ".forms"}, {"skin", 80000, 3, ".skin"}, {"audio", 60000, 5, ""},
    {"video", 61000, 4, ".avi"},  {"flash", 62000, 6, ".swf"},
};
// Must not exceed the gap between neighbouring lists: audio ends at 60999 because video starts at
// 61000.
constexpr qint64 kListSpan = 1000;

QString md5Hex(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

QString sha1Hex(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
}

// The pointer leads into the constant table, so it stays valid for the whole run; an unknown name
// gives null, which callers must check.
const ListKind* listOf(const QString& kind)
{
    for (const ListKind& list : kLists) {
        if (kind == QLatin1String(list.name))
            return &list;
    }
    return nullptr;
}

// Writes compact JSON straight into bytes, far faster than building a document.
class JsonWriter
{
public:
    // Keeps a reference and appends, so what the array already holds stays in front and the array
    // must outlive the writer.
    explicit JsonWriter(QByteArray& out)
        : m_out(out)
    { }

    JsonWriter& beginObject() { return open('{'); }
    JsonWriter& endObject() { return close('}'); }
    JsonWriter& beginArray() { return open('['); }
    JsonWriter& endArray() { return close(']'); }
    // The name is written unescaped, so it must hold no quote or backslash. Setting m_first again
    // makes the value that follows go without a comma.
    JsonWriter& key(const char* name)
    {
        separate();
        m_out += '"';
        m_out += name;
        m_out += "\":";
        m_first = true;
        return *this;
    }
    JsonWriter& value(qint64 number)
    {
        separate();
        m_out += QByteArray::number(number);
        return *this;
    }
    // Without this overload an int would convert equally well to qint64, double and bool, and the
    // call would be ambiguous.
    JsonWriter& value(int number) { return value(qint64(number)); }
    // Seventeen significant digits are enough to read the same double back; trailing zeros are
    // dropped, so 50.25 is written as 50.25.
    JsonWriter& value(double number)
    {
        separate();
        m_out += QByteArray::number(number, 'g', 17);
        return *this;
    }
    // A string literal passed to value() would land here, since a pointer converts to bool before
    // it converts to QString. Literals therefore go through text().
    JsonWriter& value(bool flag)
    {
        separate();
        m_out += flag ? "true" : "false";
        return *this;
    }
    JsonWriter& value(const QString& text)
    {
        separate();
        m_out += '"';
        for (const char c : text.toUtf8()) {
            if (c == '"' || c == '\\') {
                m_out += '\\';
                // The cast matters where char is signed: bytes from 0x80 up would otherwise be
                // negative and be taken for control characters.
                m_out += c;
            } else if (static_cast<unsigned char>(c) < 0x20) {
                m_out += QByteArray("\\u00")
                    + QByteArray::number(static_cast<unsigned char>(c), 16).rightJustified(2, '0');
            } else {
                m_out += c;
            }
        }
        m_out += '"';
        return *this;
    }
    // "<prefix><number><suffix>" as a string; the parts are plain ASCII of our own.
    JsonWriter& text(const char* prefix, qint64 number, const char* suffix = "")
    {
        separate();
        m_out += '"';
        m_out += prefix;
        m_out += QByteArray::number(number);
        m_out += suffix;
        m_out += '"';
        return *this;
    }
    // Nothing is escaped here. The masks and regular expressions of the sample parameters pass
    // through this method, so one with a backslash or a quote would break the JSON and must use
    // value() instead.
    JsonWriter& text(const char* plain)
    {
        separate();
        m_out += '"';
        m_out += plain;
        m_out += '"';
        return *this;
    }
    JsonWriter& null()
    {
        separate();
        m_out += "null";
        return *this;
    }

private:
    // The comma belongs to the enclosing container, so it is settled first; then m_first is set
    // for the new, still empty one.
    JsonWriter& open(char bracket)
    {
        separate();
        m_out += bracket;
        m_first = true;
        return *this;
    }
    // A container that has just closed is itself an element of its parent, so the next sibling
    // needs a comma. That is why one flag serves all depths without a stack: in {"a":[1,2],"b":3}
    // the closing bracket leads to the comma before "b".
    JsonWriter& close(char bracket)
    {
        m_out += bracket;
        m_first = false;
        return *this;
    }
    // Runs before each key, value and opening bracket. It writes the comma unless m_first says
    // that nothing precedes, then clears the flag for the next element.
    void separate()
    {
        if (!m_first)
            m_out += ',';
        m_first = false;
    }

    QByteArray& m_out;
    bool m_first = true;
};

}  // namespace

// The parameters of the sample providers take these forms in turn: a phone number in its
// mask (ten digits), an account number of 6 to 12 digits, and a surname in Latin letters;
// the digits ask for the digital keyboard ("number"), the surname for the full one.
const TerminalSampleData::SampleParameter TerminalSampleData::kSampleParameters[3] = {
    {"Phone number ", "(999)999-99-99", "^[0-9]{10}$", "number", "", 10, 10},
    {"Account ", "", "^[0-9]{6,12}$", "number", "", 6, 12},
    {"Surname ", "", "^[A-Za-z]{2,20}$", "full", "en", 2, 20},
};
// Its label has no trailing space, unlike those in the table above, because it is written without
// a number after it.
const TerminalSampleData::SampleParameter TerminalSampleData::kSampleDetail
    = {"Detail", "", "^[0-9]{1,4}$", "number", "", 1, 4};

const TerminalSampleData::SampleParameter& TerminalSampleData::sampleParameter(int position)
{
    // The divisor must match the size of the table, and the position must not be negative.
    // Position 3 starts again with the phone number.
    return kSampleParameters[position % 3];
}

namespace {

// Finds the list by range only, so an id can match before anyone has listed it: 80001 belongs to
// "skin".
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
    , m_contents(std::make_shared<Contents>())
{
    // providersPerVersion and groups are divisors further on, so zero must not get through. A
    // negative provider count becomes zero, which gives empty pages. options() returns these
    // corrected values, not the ones passed in.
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
    // Integer division gives consecutive providers the same version: with 4 per version and a
    // first version of 100, indexes 0 to 3 have 100 and index 4 has 101. The version must not fall
    // as the index grows, because firstIndexAfter bisects on it.
    return m_options.firstObjVersion + index / m_options.providersPerVersion;
}

qint64 TerminalSampleData::groupId(int index) const
{
    // Groups count from 1 and repeat: with 12 groups, index 11 is in group 12 and index 12 in
    // group 1 again.
    return 1 + index % m_options.groups;
}

QString TerminalSampleData::providerImageName(int index) const
{
    // Only the upper limit from the options is tested here, not the number of providers;
    // providerImage applies both.
    if (index >= m_options.providersWithImages)
        return QString();
    // Must come before the test for multiples of three, since index 9 meets both. Index 0 gives
    // "prov_10000", index 1 "prov_10003.png" and index 9 "shared.png".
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
    // The completed file name is the seed of the picture. providerImage completes it in the same
    // way, so the hash matches the bytes served; a change to one needs the same change in the
    // other.
    if (!name.contains(QLatin1Char('.')))
        name += QStringLiteral(".png");
    return md5Hex(pngImage(name)) + QStringLiteral("#1");
}

QByteArray TerminalSampleData::providerImage(const QString& fileName) const
{
    const int named = std::min(m_options.providersWithImages, m_options.providers);
    // Goes through the names that providers list instead of parsing the file name, so a name that
    // no provider uses gives empty bytes. For a shared image the first match is enough, as equal
    // names give equal pictures.
    for (int i = 0; i < named; ++i) {
        QString name = providerImageName(i);
        if (!name.contains(QLatin1Char('.')))
            name += QStringLiteral(".png");
        if (name == fileName)
            return pngImage(name);
    }
    return QByteArray();
}

void TerminalSampleData::appendProviderJson(QByteArray& out, int index) const
{
    const qint64 id = providerId(index);
    const qint64 group = groupId(index);
    JsonWriter json(out);
    json.beginObject();
    json.key("id").value(id);
    json.key("groupId").value(group);
    json.key("groupName").text("Group ", group);
    json.key("name").text("Provider ", id);
    json.key("services").text("Payments");
    json.key("checkName").text("Provider ", id, " Ltd");
    json.key("aliases").text("prov", id);
    // Pads the id to eight digits, so provider 10000 gets "7700010000".
    json.key("inn").value(QStringLiteral("77%1").arg(id, 8, 10, QLatin1Char('0')));
    json.key("region").text("Region ", 1 + index % 5);
    json.key("address").text("Street ", 1 + index % 50);
    // The remainder keeps the last part at four digits: index 7 ends in 0007, and index 10007 ends
    // in 0007 as well.
    json.key("phones").value(QStringLiteral("+7 495 000 %1").arg(index % 10000, 4, 10, QLatin1Char('0')));
    json.key("site").text("https://provider", id, ".example");
    json.key("description").text("Sample provider ", id);
    json.key("legalName").text("Provider ", id, " LLC");
    json.key("noFiscalDoc").value(false);
    json.key("noBonus").value(index % 9 == 0);
    json.key("blocked").value(false);
    json.key("splitByCommission").value(false);
    json.key("printTwoSplittedDoc").value(false);
    // The key is written first and exactly one value must follow, whichever branch runs; the image
    // fields below work in the same way.
    json.key("fixedSumm");
    if (index % 6 == 0)
        json.value(50.25);
    else
        json.null();
    json.key("objVersion").value(providerObjVersion(index));
    json.key("changeDate").text("2024-03-01T10:00:00");
    const QString image = providerImageName(index);
    json.key("imageFileName");
    if (image.isNull())
        json.null();
    else
        json.value(image);
    json.key("imageHash");
    if (image.isNull())
        json.null();
    else
        json.value(providerImageHash(index));

    json.key("parameters").beginArray();
    for (int p = 0; p < m_options.parametersPerProvider; ++p) {
        const SampleParameter& kind = sampleParameter(p);
        json.beginObject();
        json.key("name").text("param", p + 1);
        json.key("pos").value(p);
        // The label ends in a space, so the first parameter reads "Phone number 1".
        json.key("label").text(kind.label, p + 1);
        json.key("checkLabel").text("P", p + 1);
        // Follows the same cycle of three as sampleParameter, so each form of parameter keeps one
        // kind number.
        json.key("kind").value(1 + p % 3);
        json.key("mask").text(kind.mask);
        json.key("regExp").text(kind.regExp);
        json.key("keyboardType").text(kind.keyboardType);
        // Looks at the first character, so an empty language leaves the key out altogether.
        if (*kind.keyboardLanguage)
            json.key("keyboardLanguage").text(kind.keyboardLanguage);
        json.key("printInCheck").value(p != 1);
        json.key("values").beginArray().text("one").text("two").endArray();
        // The last parameter of every fourth provider has a child parameter.
        if (p == m_options.parametersPerProvider - 1 && index % 4 == 0) {
            const SampleParameter& detail = kSampleDetail;
            json.key("items").beginArray().beginObject();
            // The child takes its number from its parent: with three parameters it is "sub3" under
            // "param3".
            json.key("name").text("sub", p + 1);
            json.key("pos").value(0);
            json.key("label").text(detail.label);
            json.key("kind").value(1);
            json.key("mask").text(detail.mask);
            json.key("regExp").text(detail.regExp);
            json.key("keyboardType").text(detail.keyboardType);
            json.endObject().endArray();
        }
        json.endObject();
    }
    json.endArray();

    // The first test also guards the remainder against division by zero. With the default of 5,
    // indexes 0, 5, 10 and so on get the rules.
    if (m_options.barcodeEvery > 0 && index % m_options.barcodeEvery == 0) {
        json.key("barcode").beginObject().key("itm").beginArray().beginObject();
        json.key("pos").beginObject().key("s").value(0).key("f").value(3).endObject();
        json.key("inter").beginArray();
        // Moves with the index, so providers differ: index 10 gives 1010 and 2009. The second pair
        // is the same for each provider that has barcodes.
        json.beginObject().key("s").value(1000 + index).key("f").value(1999 + index).endObject();
        json.beginObject().key("s").value(5000).key("f").value(5999).endObject();
        json.endArray();
        json.endObject().endArray().endObject();
    }
    json.endObject();
}

QVariantMap TerminalSampleData::provider(int index) const
{
    // Parses the JSON written for the page instead of building a map separately, so both forms
    // carry the same fields and a new field is added in one place.
    QByteArray json;
    appendProviderJson(json, index);
    return QJsonDocument::fromJson(json).object().toVariantMap();
}

QByteArray TerminalSampleData::providersPageJson(qint64 lastObjVersion, qint64 lastId, int count) const
{
    const int first = firstIndexAfter(lastObjVersion, lastId);
    // The sum is made in 64 bits, so a large count can't overflow before it is cut to the number
    // of providers. A negative count acts as zero, and the page is then an empty array.
    const int end
        = static_cast<int>(std::min<qint64>(m_options.providers, qint64(first) + std::max(0, count)));
    QByteArray json;
    // A rough size per provider, 1380 bytes with three parameters, to save repeated growth. A
    // wrong guess costs only time, as the array still grows when needed.
    json.reserve((end - first) * (600 + 260 * m_options.parametersPerProvider));
    json += '[';
    for (int i = first; i < end; ++i) {
        if (i > first)
            json += ',';
        appendProviderJson(json, i);
    }
    json += ']';
    return json;
}

int TerminalSampleData::firstIndexAfter(qint64 lastObjVersion, qint64 lastId) const
{
    // (objVersion, id) grows with the index, so the first index after the cursor is
    // found by bisection.
    int low = 0;
    // Starts at the provider count, not at the last index, so a cursor past the last provider
    // returns the count and the page comes out empty.
    int high = m_options.providers;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        const qint64 version = providerObjVersion(middle);
        // With four providers per version, the cursor (100, 10003) gives index 2, and (100, 10009)
        // gives index 4, the first of version 101. A cursor of (0, 0) starts at index 0.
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
    return QJsonDocument::fromJson(providersPageJson(lastObjVersion, lastId, count)).array().toVariantList();
}

QString TerminalSampleData::fileUrl(const QString& baseUrl, qint64 id)
{
    // The path begins with a slash, so baseUrl must not end with one.
    return baseUrl + QLatin1String(kFilesPath) + QString::number(id);
}

QVariantMap TerminalSampleData::descriptor(qint64 id, int kindId, const QString& name, const QString& title,
                                           const QString& baseUrl, const QString& localUid, bool sha1) const
{
    bool found = false;
    // Fetching the content here means that merely listing a project, skin or sound packs it and
    // puts it in the cache.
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
    // The key is left out when there is no uid, as with icons and with every list but audio.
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
            // Only the first item has an icon, which gives ids such as 91000 and 91100.
            // fileContent accepts just these multiples of 100, so icons on further items need a
            // change there too.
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
            {QStringLiteral("localUid"), profileLocalUid(k)},
            {QStringLiteral("img"), iconDescriptor(kProfileIconIds + k, baseUrl)},
            {QStringLiteral("items"), items},
        };
    }
    return profiles;
}

QVariantList TerminalSampleData::files(const QString& kind, const QString& baseUrl) const
{
    const ListKind* list = listOf(kind);
    // An unknown kind gives an empty list, the same result as a known kind whose count is zero.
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
        // The hash goes into the file name, and descriptor() computes it again for "dataHash". The
        // two agree because fileContent gives the same bytes for the same id.
        const QString hash = md5Hex(fileContent(id, &found));
        const QString name = kind == QLatin1String("audio") ? QStringLiteral("audio_%1").arg(id)
                                                            : hash + QLatin1String(list->suffix);
        const QString localUid = kind == QLatin1String("audio") ? soundUid(k) : QString();
        QVariantMap entry = descriptor(id, list->kindId, name, QStringLiteral("%1 %2").arg(kind).arg(k + 1),
                                       baseUrl, localUid, false);
        // A project names the sounds its screens play, which a download fetches first.
        if (kind == QLatin1String("form")) {
            QVariantList sounds;
            // Calls this method again for the sounds. The recursion stops there, since only "form"
            // enters this branch. Matching by local uid puts the sound's full descriptor, url
            // included, into the project.
            const QVariantList audio = files(QStringLiteral("audio"), baseUrl);
            for (const QString& uid : projectSoundUids(k)) {
                for (const QVariant& sound : audio) {
                    if (sound.toMap().value(QStringLiteral("localUid")).toString() == uid)
                        sounds << sound;
                }
            }
            // A project that plays nothing has no "files" key, rather than an empty list.
            if (!sounds.isEmpty())
                entry.insert(QStringLiteral("files"), sounds);
        }
        result << entry;
    }
    return result;
}

QString TerminalSampleData::soundUid(int index)
{
    return QStringLiteral("sound-uid-%1").arg(index + 1);
}

QStringList TerminalSampleData::projectSoundUids(int index) const
{
    // The first project plays the first sound, the second the second one; the others none.
    if (index < 2 && index < m_options.sounds)
        return {soundUid(index)};
    return {};
}

qint64 TerminalSampleData::fileId(const QString& kind, int index) const
{
    const ListKind* list = listOf(kind);
    // The index isn't checked against the length of the list; the caller keeps it in range.
    return list ? list->firstId + index : 0;
}

QByteArray TerminalSampleData::fileContent(qint64 id, bool* found) const
{
    // Set to true first and taken back only at the very end, so a new branch that returns content
    // needs no code for it. Callers may pass null.
    if (found)
        *found = true;
    if (id >= kProfileIconIds && id < kProfileIconIds + m_options.formProfiles)
        return pngImage(QStringLiteral("icon-%1").arg(id));
    // Profile k owns the icon id 91000 + 100 * k, so with two profiles only 91000 and 91100 pass.
    if (id >= kItemIconIds && id < kItemIconIds + 100 * m_options.formProfiles
        && (id - kItemIconIds) % 100 == 0)
        return pngImage(QStringLiteral("icon-%1").arg(id));
    if (const ListKind* list = listOfId(id)) {
        const int index = int(id - list->firstId);
        const QString kind = QLatin1String(list->name);
        if (kind == QLatin1String("form") || kind == QLatin1String("skin")
            || kind == QLatin1String("audio")) {
            // Packed once: a zip entry carries the time it was packed, and the descriptor's
            // hash and size name these very bytes.
            QMutexLocker locker(&m_contents->lock);
            auto kept = m_contents->packages.find(id);
            if (kept == m_contents->packages.end()) {
                QByteArray bytes;
                if (kind == QLatin1String("form")) {
                    // Bound to a sample form profile, so the project opens on the box data
                    // the stand-in gives.
                    const int profile = m_options.formProfiles > 0 ? index % m_options.formProfiles : -1;
                    // Projects share the profiles in turn: with two profiles, project index 2 is
                    // bound to the first one, "profile-uid-1" with id 500.
                    bytes = SamplePackages::projectPackage(index, projectSoundUids(index),
                                                           profile < 0 ? QString() : profileLocalUid(profile),
                                                           kFirstProfileId + profile);
                } else if (kind == QLatin1String("skin"))
                    bytes = SamplePackages::skinPackage(index);
                else
                    bytes = SamplePackages::wavSound(index);
                kept = m_contents->packages.insert(id, bytes);
            }
            // The result is copied out before the locker is destroyed, so no reference into the
            // hash leaves the lock.
            return kept.value();
        }
        // Videos and flashes need no cache, as the text follows from the id. For 61000 it is a
        // line of 24 bytes repeated 16 times, 384 bytes in all.
        return QStringLiteral("Sample %1 file %2\n").arg(kind).arg(id).toUtf8().repeated(16);
    }
    if (found)
        *found = false;
    return QByteArray();
}

QByteArray TerminalSampleData::pngImage(const QString& seed)
{
    // The first three bytes of the digest become red, green and blue, so a seed gives the same
    // colour on every call. The casts keep bytes above 127 from turning negative, which QColor
    // would reject.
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
