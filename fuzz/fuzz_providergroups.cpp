// The system provider groups file ("providers" in the program folder): any bytes loaded
// over a list that an earlier file left.
// Properties: a file that is no JSON leaves the earlier list as it was and load says so;
// JSON gives the array's records as the list (a top-level object an empty list); each
// record's "id" finds the first record with that id, and an id that no record has finds
// nothing.

#include "fuzzsupport.h"
#include "systemprovidergroups.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QSet>

#include <limits>

namespace {

const QVariantList kEarlier{
    QVariantMap{{QStringLiteral("id"), 7}, {QStringLiteral("name"), QStringLiteral("Seven")}}};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSupport::init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = FuzzSupport::bytes(data, size);
    const QString path = FuzzSupport::freshScratchFolder() + QStringLiteral("/providers");
    FuzzSupport::writeFile(path, input);
    SystemProviderGroups::setGroups(kEarlier);

    SystemProviderGroups groups;
    const bool loaded = groups.load(path);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(input, &error);
    FUZZ_CHECK(loaded == (error.error == QJsonParseError::NoError));
    if (!loaded) {
        FUZZ_CHECK(SystemProviderGroups::groups() == kEarlier);
        return 0;
    }
    const QVariantList list = SystemProviderGroups::groups();
    FUZZ_CHECK(list == (document.isArray() ? document.toVariant().toList() : QVariantList()));

    QSet<qint64> ids;
    for (int i = 0; i < list.size(); ++i) {
        const QVariantMap record = list.at(i).toMap();
        if (!record.contains(QStringLiteral("id")))
            continue;
        const qint64 id = record.value(QStringLiteral("id")).toLongLong();
        ids.insert(id);
        int first = 0;
        while (first < list.size()
               && !(list.at(first).toMap().contains(QStringLiteral("id"))
                    && list.at(first).toMap().value(QStringLiteral("id")).toLongLong() == id))
            ++first;
        FUZZ_CHECK(first <= i);
        FUZZ_CHECK(groups.groupById(id) == list.at(first).toMap());
    }
    for (const qint64 probe :
         {qint64(-1), qint64(0), qint64(1), qint64(7), std::numeric_limits<qint64>::max()}) {
        if (!ids.contains(probe))
            FUZZ_CHECK(groups.groupById(probe).isEmpty());
    }
    return 0;
}
