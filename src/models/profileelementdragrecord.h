#pragma once

// The record that every drag between the form profile views carries: one JSON object,
// stored as indented UTF-8 JSON text under one MIME type. Sources write the keys they
// know; readers take a missing key as 0, an empty text or false. A payload that is
// missing, is not JSON or is not an object reads as an empty record.

#include <QByteArray>
#include <QString>
#include <QVariantMap>

class QMimeData;

namespace ProfileElementDragKeys {

inline constexpr char kMimeType[] = "application/vnd.text.list";

inline constexpr char kId[] = "id";
inline constexpr char kTitle[] = "tittle";  // spelled with a double t in the format
inline constexpr char kProviderId[] = "providerId";
inline constexpr char kGroupId[] = "groupId";
inline constexpr char kSubprofileId[] = "subprofileId";
inline constexpr char kProfileId[] = "profileId";
inline constexpr char kViewStyle[] = "viewStyle";
inline constexpr char kImageFileName[] = "imageFileName";
inline constexpr char kImageHash[] = "imageHash";
inline constexpr char kImageId[] = "imageId";
inline constexpr char kEdited[] = "edited";
inline constexpr char kRemoved[] = "removed";
inline constexpr char kTempId[] = "tempId";
inline constexpr char kThisTableRow[] = "thisTableRow";
inline constexpr char kThisTableCol[] = "thisTableCol";
inline constexpr char kModelName[] = "modelName";
inline constexpr char kThisTable[] = "thisTable";
inline constexpr char kRow[] = "row";
inline constexpr char kSortOrder[] = "sortOrder";

}  // namespace ProfileElementDragKeys

class ProfileElementDragRecord
{
public:
    // The MIME type of the record.
    static QString mimeType();

    // The record's payload: the indented JSON text of the object.
    static QByteArray encode(const QVariantMap& record);
    // Stores the record's payload in the MIME data under the record's type.
    static void store(QMimeData* mime, const QVariantMap& record);

    // The record of a payload; empty unless the payload is a JSON object.
    static QVariantMap decode(const QByteArray& payload);
    // The record that the MIME data carries; empty without one (or for null data).
    static QVariantMap read(const QMimeData* mime);
    // Whether the MIME data carries a payload of the record's type.
    static bool carriesRecord(const QMimeData* mime);

    // The element keys that the providers and profiles trees write: "id", "tittle",
    // "providerId", "groupId", "subprofileId", "profileId" and "viewStyle".
    static QVariantMap element(qint64 id, const QString& title, qint64 providerId, qint64 groupId,
                               qint64 subprofileId, qint64 profileId, int viewStyle);

    // Typed reads of one key; a missing key gives 0, an empty text or false. Numbers that
    // JSON hands over as doubles are read as 64-bit integers.
    static qint64 idValue(const QVariantMap& record, const char* key);
    static int intValue(const QVariantMap& record, const char* key);
    static QString textValue(const QVariantMap& record, const char* key);
    static bool flagValue(const QVariantMap& record, const char* key);
};
