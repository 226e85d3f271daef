#pragma once

#include <QString>

// Copies a folder with everything in it, or one file, from source to target. Folders are
// created inside the target's existing parent (an existing target folder is used as it
// is); their entries, hidden ones included, are copied in the order of their names,
// ignoring case. Only regular files and folders are copied: links, FIFOs, sockets and
// devices inside the source are skipped and logged. An existing file is never
// overwritten. The first failure ends the copy with false; what was copied so far stays.
// Copies are never writable by group or others.
bool copyFolderRecursively(const QString& source, const QString& target);
