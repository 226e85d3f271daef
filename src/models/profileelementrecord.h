#pragma once

// Reading and writing the drag record of profile elements: one JSON object, indented,
// under the MIME type "application/vnd.text.list".

#include <QJsonDocument>
#include <QMimeData>
#include <QString>
#include <QVariantMap>

namespace ProfileElementRecord {

inline QString mimeType()
{
    return QStringLiteral("application/vnd.text.list");
}

inline QMimeData* newMimeData(const QVariantMap& record)
{
    auto* data = new QMimeData;
    data->setData(mimeType(), QJsonDocument::fromVariant(record).toJson());
    return data;
}

// The record of the payload; an absent, unreadable or non-object payload gives an empty map.
inline QVariantMap read(const QMimeData* data)
{
    if (!data)
        return QVariantMap();
    const QJsonDocument document = QJsonDocument::fromJson(data->data(mimeType()));
    return document.isObject() ? document.toVariant().toMap() : QVariantMap();
}

}  // namespace ProfileElementRecord
