#pragma once

// The process-wide list of system provider group records, read once at start-up from the
// file "providers" in the program folder (a JSON array), with a look-up by id. Every
// instance works on the one shared list and holds nothing of its own.

#include <QString>
#include <QVariantList>
#include <QVariantMap>

class SystemProviderGroups
{
public:
    // Replaces the list with the JSON array of the file; false (the list kept) when the
    // file is missing, unreadable or not JSON. A top-level object gives an empty list.
    bool load(const QString& path);

    static QVariantList groups();
    static void setGroups(const QVariantList& groups);

    // The first record whose "id" equals the id; an empty map without one.
    QVariantMap groupById(qint64 id) const;
};
