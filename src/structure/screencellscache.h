#pragma once

// The provider table cells of the project's screens, kept per form file: a count and the
// kinds of its cells are read once and served again while the file keeps its path, size
// and modification time. A missing file is never kept.

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

class FormProject;

class ScreenCellsCache
{
public:
    // The cells of the form file at path, read through the project when the file is new or
    // has changed; the kinds are appended to kinds, one per cell.
    int cells(const FormProject& project, const QString& path, QList<int>& kinds);

    // The four screens the structure tree lays profiles out on.
    int providersScreenCells(const FormProject& project, QList<int>& kinds);
    int customRootScreenCells(const FormProject& project, QList<int>& kinds);
    int customGroupScreenCells(const FormProject& project, qint64 groupId, QList<int>& kinds);
    int customSubprofileScreenCells(const FormProject& project, const QString& uid, QList<int>& kinds);

    void clear() { m_entries.clear(); }

    // How many form files all caches of the process have read so far.
    static int filesRead();

private:
    struct Entry
    {
        qint64 size = -1;
        QDateTime modified;
        int count = 0;
        QList<int> kinds;
    };
    QHash<QString, Entry> m_entries;
};
