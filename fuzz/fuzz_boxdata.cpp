// Box data maps from JSON: a file descriptor, a form profile with its items, a form
// profile item and a provider parameter, each read from the input's object and written
// back.
// Properties: what was read and written reads back, from the second writing on, to an
// equal value whose map and JSON text stay the same, integers keeping every digit; a
// compact parameter map holds no empty text or container.

#include "boxfiledescriptor.h"
#include "exactjson.h"
#include "fuzzsupport.h"
#include "providerformprofile.h"
#include "providerformprofileitem.h"
#include "providerparameter.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

void checkDescriptor(const QVariantMap& map)
{
    const BoxFileDescriptor read(map);
    const QVariantMap written = read.toVariantMap();
    // The written map carries the kind under "kindId": from the second reading on, the
    // value and its map stay the same.
    const BoxFileDescriptor again(written);
    FUZZ_CHECK(again.toVariantMap() == written);
    FUZZ_CHECK(BoxFileDescriptor(again.toVariantMap()) == again);
    FUZZ_CHECK(again.id() == read.id() && again.name() == read.name() && again.title() == read.title()
               && again.dataHash() == read.dataHash() && again.localUid() == read.localUid()
               && again.kind() == read.kind() && again.files().size() == read.files().size());
    // Through the JSON text that the program writes descriptors in.
    const QJsonDocument text = QJsonDocument::fromJson(ExactJson::toJson(written));
    FUZZ_CHECK(BoxFileDescriptor(text.object().toVariantMap()) == again);
}

// The map forms are not symmetric (an id gives way to a local unique id, a sub-profile
// reference is translated): from the second writing on, the text stays the same and every
// integer keeps its digits.
void checkProfile(const QVariantMap& map)
{
    ProviderFormProfile read;
    read.fromVariantMap(map);
    const QMap<qint64, QString> upload;
    ProviderFormProfile second;
    second.fromJson(read.toJson(upload));
    const QString json = second.toJson(upload);
    ProviderFormProfile third;
    third.fromJson(json);
    FUZZ_CHECK(third.id() == second.id() && third.dealerId() == second.dealerId());
    FUZZ_CHECK(third.items().size() == second.items().size());
    FUZZ_CHECK(third.toJson(upload) == json);

    // The export form, in which profiles refer to each other by local unique ids, is a
    // JSON object.
    const QMap<qint64, QString> exported{{read.id(), QStringLiteral("uid-1")}};
    FUZZ_CHECK(QJsonDocument::fromJson(read.toJson(exported).toUtf8()).isObject());
}

void checkItem(const QVariantMap& map)
{
    ProviderFormProfileItem read;
    read.fromVariantMap(map);
    ProviderFormProfileItem second;
    second.fromVariantMap(read.toVariantMap());
    const QVariantMap written = second.toVariantMap();
    ProviderFormProfileItem third;
    third.fromVariantMap(written);
    FUZZ_CHECK(third == second);
    FUZZ_CHECK(third.toVariantMap() == written);
    const QString json = second.toJson();
    ProviderFormProfileItem fromText;
    fromText.fromVariantMap(QJsonDocument::fromJson(json.toUtf8()).object().toVariantMap());
    FUZZ_CHECK(fromText == second);
    FUZZ_CHECK(fromText.toJson() == json);
    ProviderFormProfileItem local;
    local.fromVariantMap(second.toLocalVariantMap());
    ProviderFormProfileItem localAgain;
    localAgain.fromVariantMap(local.toLocalVariantMap());
    FUZZ_CHECK(localAgain.toLocalVariantMap() == local.toLocalVariantMap());
}

// The texts and containers that a compact map leaves out when they are empty.
void checkCompact(const QVariantMap& map)
{
    for (const char* key : {"label", "checkLabel", "regexp", "mask", "data"}) {
        if (map.contains(QLatin1String(key)))
            FUZZ_CHECK(!map.value(QLatin1String(key)).toString().isEmpty());
    }
    if (map.contains(QStringLiteral("values")))
        FUZZ_CHECK(!map.value(QStringLiteral("values")).toMap().isEmpty());
    if (map.contains(QStringLiteral("items"))) {
        const QVariantList items = map.value(QStringLiteral("items")).toList();
        FUZZ_CHECK(!items.isEmpty());
        for (const QVariant& child : items)
            checkCompact(child.toMap());
    }
}

void checkParameter(const QVariantMap& map)
{
    ProviderParameter parameter;
    parameter.setId(map.value(QStringLiteral("id")).toLongLong());
    parameter.setName(map.value(QStringLiteral("name")).toString());
    parameter.setValue(map.value(QStringLiteral("value")), map.value(QStringLiteral("regexp")).toString());
    parameter.setBarcodeStart(map.value(QStringLiteral("barcodeStart")));
    parameter.setBarcodeFinish(map.value(QStringLiteral("barcodeFinish")));
    parameter.setValues(map.value(QStringLiteral("values")).toMap());
    parameter.setFlags(map.value(QStringLiteral("flags")).toInt());
    for (const QVariant& child : map.value(QStringLiteral("items")).toList()) {
        ProviderParameter item;
        item.setName(child.toMap().value(QStringLiteral("name")).toString());
        item.setValue(child.toMap().value(QStringLiteral("value")), QString());
        parameter.items().append(item);
    }
    checkCompact(parameter.toVariantMap(true));
    const QVariantMap full = parameter.toVariantMap(false);
    FUZZ_CHECK(full.size() >= parameter.toVariantMap(true).size());
    ProviderParameter copy(parameter);
    FUZZ_CHECK(copy == parameter);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSupport::init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QJsonDocument document = QJsonDocument::fromJson(FuzzSupport::bytes(data, size));
    if (!document.isObject())
        return 0;
    const QVariantMap map = document.object().toVariantMap();
    checkDescriptor(map);
    checkProfile(map);
    checkItem(map);
    checkParameter(map);
    return 0;
}
