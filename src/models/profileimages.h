#pragma once

// The image look-ups and names shared by the form profile editors and their models.

#include <QString>

namespace ProfileImages {

// The provider icons folder with '/' separators and a final '/'.
QString iconsDir();

// folder + name when the name is a plain file name inside the folder; otherwise (a name
// from the database or a drag record that would reach elsewhere) an empty text.
QString iconPath(const QString& folder, const QString& name);

// The local file of the image descriptor with that id, read from a descriptor store made
// for the look-up; empty when the id is 0 or no descriptor has it.
QString descriptorFilePath(qint64 imgId);

// A new local unique id: a random UUID's text without braces.
QString newLocalUid();

// Whether a local uid may name a file: letters, digits and '-' only, not empty.
bool isFileNameUid(const QString& uid);

}  // namespace ProfileImages
