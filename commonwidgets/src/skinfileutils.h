#pragma once

// File helpers shared by the skin, its texture set and its animation references: plain
// file name checks for names read from skin files, checked atomic writes and the reading
// of the skin's JSON files with a clear result.

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace SkinFiles {

// True when the name can be used as a file name inside a skin folder: not empty, no
// folder separator, not "." or "..", no drive or stream colon, no control characters.
bool isPlainFileName(const QString& name);

// Writes the bytes to the path through QSaveFile, so that the file is either replaced
// whole or left as it was; the written file is never writable by group or others.
// Returns false (with a reason in *error when given) when the file could not be written.
bool writeFile(const QString& path, const QByteArray& data, QString* error = nullptr);

enum class ReadResult {
    Missing,  // no file at the path (or an empty path)
    Unreadable,  // the file exists but does not open for reading
    Empty,  // the file holds nothing but white space: no data to keep
    Broken,  // the file holds text that is not a JSON object
    Ok  // the file holds a JSON object
};

// Reads the whole file and parses it as one JSON object. With cutAtNul the bytes are
// taken up to the first NUL byte. *object is left empty unless the result is Ok.
ReadResult readJsonObject(const QString& path, bool cutAtNul, QJsonObject* object, QString* error = nullptr);

// Files that a skin found Unreadable or Broken are remembered by path (the skin classes
// keep their data members as they are), so that no writer puts the empty state that the
// failed read left over them. A later good read or a successful write forgets the path.
void rememberUnreadableFile(const QString& path);
void forgetUnreadableFile(const QString& path);
bool isRememberedUnreadable(const QString& path);
// True while a remembered unreadable file still lies at the path: it must not be replaced.
bool mustKeepFile(const QString& path);

}  // namespace SkinFiles
