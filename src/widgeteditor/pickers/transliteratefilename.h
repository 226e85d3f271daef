#pragma once

// Names that the user brings into a skin's or a project's folders: Russian letters become
// Latin ones, and a file is copied in under such a name without replacing anything.

#include <QString>

// Replaces each Russian Cyrillic letter by its Latin spelling (case kept), keeps every
// character from U+0001 to U+00FF and turns any other UTF-16 unit into "x".
QString transliterateFileName(const QString& name);

// Copies the file at source into the folder under name. False, with nothing copied, when
// name is not a plain file name inside the folder, when a file of that name is already
// there, or when the copy fails. The copy is never writable by others.
bool copyFileIntoFolder(const QString& source, const QString& folder, const QString& name);
