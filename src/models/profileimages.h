#pragma once

// The image look-ups, names and shown texts shared by the form profile editors and their
// models.

#include <QHash>
#include <QSet>
#include <QString>

namespace ProfileImages {

// The provider icons folder with '/' separators and a final '/'.
QString iconsDir();

// folder + name when the name is a plain file name inside the folder; otherwise (a name
// from the database or a drag record that would reach elsewhere) an empty text.
QString iconPath(const QString& folder, const QString& name);

// The same check for many names of one folder: the folder is listed once, and only names
// that are symbolic links there get the full check of where they point.
class IconFolder
{
public:
    explicit IconFolder(const QString& folder);
    // iconPath(folder, name), remembered per name.
    QString path(const QString& name);

private:
    QString m_folder;
    QSet<QString> m_links;
    QHash<QString, QString> m_paths;
};

// The local file of the image descriptor with that id, read from a descriptor store made
// for the look-up; empty when the id is 0 or no descriptor has it.
QString descriptorFilePath(qint64 imgId);

// A new local unique id: a random UUID's text without braces.
QString newLocalUid();

// Whether a local uid may name a file: letters, digits and '-' only, not empty.
bool isFileNameUid(const QString& uid);

// A text holding names from the database, for a message box or a tooltip, which would
// show rich text: made plain text when it looks like rich text, else unchanged.
QString plainText(const QString& text);

}  // namespace ProfileImages
