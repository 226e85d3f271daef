#pragma once

// The skin's JSON files ("styles", "textureInfo", "animationReferences") read and written
// through the file-safety module, with the skin's log lines: a file that could not be read
// or parsed is logged, kept as it is and never overwritten while it lies there.

#include "filesafety.h"
#include "pelmarknamespace.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QVariantMap>

PELMARK_BEGIN_NAMESPACE

class SkinJsonFile
{
public:
    // what names the file in the log ("styles", "texture description"); plural picks the
    // verb that goes with it.
    SkinJsonFile(const QString& path, const char* what, bool plural);

    // Reads the file as one JSON object (FileSafety::JsonDocumentFile::load) and logs an
    // Unreadable or Broken file.
    FileSafety::JsonDocumentFile::Result load(QJsonObject* object,
                                              FileSafety::JsonDocumentFile::ReadOptions options
                                              = FileSafety::JsonDocumentFile::NoReadOptions);
    // The same read for the map readers: true unless the file was Unreadable or Broken;
    // *map is empty unless the file held an object.
    bool read(QVariantMap* map);
    // The result of the last load() or read().
    FileSafety::JsonDocumentFile::Result result() const { return m_result; }

    // Writes the document atomically unless a kept file lies at the path; logs a refusal
    // or a failed write.
    bool save(const QJsonDocument& document);

    // The reason of the last failure for the user; empty after a success.
    QString errorString() const { return m_file.errorString(); }

private:
    FileSafety::JsonDocumentFile m_file;
    const char* m_what;
    bool m_plural;
    FileSafety::JsonDocumentFile::Result m_result = FileSafety::JsonDocumentFile::Result::Missing;
};

PELMARK_END_NAMESPACE
