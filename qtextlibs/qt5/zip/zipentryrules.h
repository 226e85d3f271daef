#pragma once

#include <QString>

// Rules that the zip writer and the zip reader share: which entry names are safe to
// write and to extract, and which files are stored rather than deflated.
namespace ZipEntryRules {

// True when the entry name is a plain relative path: not empty, "/" as separator, no
// leading "/", no drive ("C:"), no backslash, no control character and no empty, "."
// or ".." component. A folder entry ends with a single "/".
bool isSafeEntryName(const QString& name);

// True when a file of this name is already compressed (images, sounds, movies,
// archives), judged from its lower-case suffix, so that deflating it gains nothing.
bool isCompressedSuffix(const QString& fileName);

// Unix file type bits in the upper half of an entry's external attributes.
bool isSymbolicLinkAttribute(quint32 externalAttributes);

}  // namespace ZipEntryRules
