// The drag record of the form profile views: any bytes as the payload that a drop brings
// (another program can drop data of the record's type).
// Properties: a payload that is no JSON object reads as an empty record; a record reads
// back the same after it is written again (as a view that passes it on writes it); the
// typed reads give 0 for a number beyond the 64-bit range or not a number, the number's
// integer part otherwise, and an int only within the int range.

#include "fuzzsupport.h"
#include "profileelementdragrecord.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QMimeData>

#include <climits>
#include <cmath>

using namespace ProfileElementDragKeys;

namespace {

const char* const kKeys[] = {kId,        kTitle,     kProviderId,    kGroupId,      kSubprofileId,
                             kProfileId, kViewStyle, kImageFileName, kImageHash,    kImageId,
                             kEdited,    kRemoved,   kTempId,        kThisTableRow, kThisTableCol,
                             kModelName, kThisTable, kRow,           kSortOrder};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSupport::init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray payload = FuzzSupport::bytes(data, size);
    QMimeData mime;
    mime.setData(ProfileElementDragRecord::mimeType(), payload);
    FUZZ_CHECK(ProfileElementDragRecord::carriesRecord(&mime));
    const QVariantMap record = ProfileElementDragRecord::read(&mime);
    FUZZ_CHECK(record == ProfileElementDragRecord::decode(payload));

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(payload, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        FUZZ_CHECK(record.isEmpty());
        return 0;
    }

    QMimeData passedOn;
    ProfileElementDragRecord::store(&passedOn, record);
    FUZZ_CHECK(ProfileElementDragRecord::read(&passedOn) == record);

    for (const char* key : kKeys) {
        const QVariant value = record.value(QLatin1String(key));
        const qint64 id = ProfileElementDragRecord::idValue(record, key);
        if (value.type() == QVariant::Double) {
            const double number = value.toDouble();
            if (!std::isfinite(number) || std::fabs(number) >= 9.2233720368547758e18)
                FUZZ_CHECK(id == 0);
            else
                FUZZ_CHECK(static_cast<double>(id) == std::trunc(number));
        } else if (!value.isValid()) {
            FUZZ_CHECK(id == 0);
            FUZZ_CHECK(ProfileElementDragRecord::textValue(record, key).isEmpty());
            FUZZ_CHECK(!ProfileElementDragRecord::flagValue(record, key));
        }
        const int small = ProfileElementDragRecord::intValue(record, key);
        FUZZ_CHECK(id < INT_MIN || id > INT_MAX ? small == 0 : small == id);
    }
    return 0;
}
