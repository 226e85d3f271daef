#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

// File rules of server access: names from the server that become paths, and files
// written whole or not at all.
namespace NetworkFiles {

// A plain file name: not empty, not "." or "..", no separator, no drive colon and no
// control characters.
bool isPlainFileName(const QString& name);

// Writes the bytes as the whole file: into a temporary file beside it that replaces it
// only when every byte was written. The new file is readable by others, writable by its
// owner only. False with the file error and its text otherwise.
bool writeWholeFile(const QString& path, const QByteArray& bytes, QFileDevice::FileError* error = nullptr,
                    QString* errorText = nullptr);

}  // namespace NetworkFiles
