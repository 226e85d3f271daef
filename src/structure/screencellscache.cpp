/*
 * Serves the cell counts and kinds of form files from memory, going through FormProject again only
 * when a file's size or modification time differs from the stored entry. The screen-specific
 * methods just work out a path and hand it to cells(), so screens that share a file share an
 * entry.
 */
#include "screencellscache.h"

#include "formproject.h"

#include <QFileInfo>

#include <atomic>

namespace {

std::atomic<int> g_filesRead{0};

}  // namespace

int ScreenCellsCache::filesRead()
{
    return g_filesRead.load();
}

int ScreenCellsCache::cells(const FormProject& project, const QString& path, QList<int>& kinds)
{
    const QFileInfo file(path);
    if (!file.isFile()) {
        m_entries.remove(path);
        return project.screenCells(path, kinds);
    }
    // Size and time are taken before the read, so a file changed during it fails the next
    // comparison and is read again.
    const qint64 size = file.size();
    const QDateTime modified = file.lastModified();
    const auto found = m_entries.constFind(path);
    if (found != m_entries.constEnd() && found->size == size && found->modified == modified) {
        kinds.append(found->kinds);
        return found->count;
    }
    Entry entry;
    entry.size = size;
    entry.modified = modified;
    // Read into the entry's own list, because the caller's kinds may already hold other values
    // that must not be stored.
    entry.count = project.screenCells(path, entry.kinds);
    ++g_filesRead;
    kinds.append(entry.kinds);
    m_entries.insert(path, entry);
    return entry.count;
}

int ScreenCellsCache::providersScreenCells(const FormProject& project, QList<int>& kinds)
{
    return cells(project, project.providersFormPath(), kinds);
}

int ScreenCellsCache::customRootScreenCells(const FormProject& project, QList<int>& kinds)
{
    return cells(project, project.customRootScreenPath(), kinds);
}

int ScreenCellsCache::customGroupScreenCells(const FormProject& project, qint64 groupId, QList<int>& kinds)
{
    return cells(project, project.customGroupScreenPath(groupId), kinds);
}

int ScreenCellsCache::customSubprofileScreenCells(const FormProject& project, const QString& uid,
                                                  QList<int>& kinds)
{
    // The project refuses (and logs) a uid that cannot name a file.
    if (!FormProject::isSubprofileUid(uid))
        return project.customSubprofileScreenCells(uid, kinds);
    return cells(project, project.customSubprofileScreenPath(uid), kinds);
}
