#pragma once

#include "provider.h"
#include "providerformprofileitem.h"
#include "providerselection.h"

#include <QList>
#include <QModelIndex>
#include <QPointer>
#include <QStandardItemModel>
#include <QString>
#include <QStringList>
#include <QVariant>

class DbConnector;
class FileDescriptorsController;
class ProvidersLoader;

// One entry of the selection: a form profile item, or an empty filler cell (filled false)
// that the arrangement by cell kinds puts where no entry of the cell's kind is left.
class ProvidersSelectItem
{
public:
    ProvidersSelectItem() = default;
    ProvidersSelectItem(const ProviderFormProfileItem& formItem, bool filled);

    // Replaces the form item and keeps the filled flag.
    ProvidersSelectItem& operator=(const ProviderFormProfileItem& formItem);

    const ProviderFormProfileItem& formItem() const { return m_formItem; }
    bool filled() const { return m_filled; }
    void setFilled(bool filled) { m_filled = filled; }

    // The descriptor whose file becomes the image path when the entry is first shown; 0
    // when the path is known.
    qint64 imageDescriptorId() const { return m_imageDescriptorId; }
    void setImageDescriptorId(qint64 id) { m_imageDescriptorId = id; }

private:
    ProviderFormProfileItem m_formItem;
    bool m_filled = false;
    qint64 m_imageDescriptorId = 0;
};

// The cells of a previewed providers screen, read from the local box database: the items
// of a form profile (groups and sub-profiles of view style 1 opened in place), the
// providers of a group, or the items of a sub-profile, placed by the kinds of the screen's
// cells and cut into pages. A page is the model's one row, one column per cell. The whole
// selection is kept, so paging reads nothing; a history of filters and pages serves the
// back actions. The quick search pages the providers of the favourites group through the
// same list.
class ProvidersSelectModel : public QStandardItemModel
{
    Q_OBJECT
public:
    // Cell item data roles.
    enum Role : int {
        ProviderIdRole = ProviderSelection::ProviderIdRole,
        GroupIdRole = ProviderSelection::GroupIdRole,
        SubProfileIdRole = ProviderSelection::SubProfileIdRole,
        ItemIdRole = ProviderSelection::ItemIdRole,
        EntryRole = ProviderSelection::EntryRole,
        ImagePathRole = ProviderSelection::ImagePathRole,
        FilledRole = ProviderSelection::FilledRole,
    };

    // Kinds of cells: any entry, providers only, groups and sub-profiles only.
    enum CellKind : int { AnyCell = 0, ProviderCell = 1, GroupCell = 2 };

    // pageSize: the screen's cell count; spare: kept, read by nothing (callers pass 0).
    ProvidersSelectModel(int pageSize, int spare, QObject* parent = nullptr);
    ~ProvidersSelectModel() override;

    int pageSize() const { return m_pageSize; }
    void setPageSize(int pageSize) { m_pageSize = pageSize; }
    int offset() const { return m_offset; }
    qint64 profileId() const { return m_profileId; }
    // Sets the top-level profile, empties the selection and goes to offset 0; the filter
    // and the history stay. Reloads nothing.
    void setProfileId(const qint64& profileId);
    qint64 filterId() const { return m_filterId; }
    int filterRole() const { return m_filterRole; }
    bool hasNextPage() const { return m_nextPageAvailable; }
    bool hasPrevPage() const { return m_prevPageAvailable; }
    int pagesCount() const { return m_pagesCount; }
    int currentPage() const { return m_currentPage; }
    QList<int> cellKinds() const { return m_cellKinds; }
    // The kinds of the screen's cells in cell order; the next load places entries by them.
    void setCellKinds(const QList<int>& cellKinds) { m_cellKinds = cellKinds; }
    // Appends an entry to the selection (filled).
    void appendItem(const ProviderFormProfileItem& item);

    // One index per element: row 0, column i while the model has more than i columns,
    // else an invalid index.
    QList<QModelIndex> cellIndexes(const QList<int>& cells) const;

    static bool isProvider(const QModelIndex& index);
    static bool isSubProfile(const QModelIndex& index);
    // Neither provider nor sub-profile; filler cells count as groups.
    static bool isGroup(const QModelIndex& index);
    static qint64 getGroupId(const QModelIndex& index);
    static qint64 getSubProfileId(const QModelIndex& index);

    // The form profile item of a cell; empty when the cell holds no item id.
    ProviderFormProfileItem getFormItem(const QModelIndex& index);
    // The form profile item with that id; empty when there is none or reading failed.
    ProviderFormProfileItem getFormItemById(qint64 id);
    // The provider with that id, with its parameters; empty when unknown.
    Provider getProvider(qint64 id);
    Provider getProvider(const QModelIndex& index);
    // Every form profile item that shows the provider (id, title and image id only).
    QList<ProviderFormProfileItem> getFormItemsForProvider(qint64 providerId);

    // The image path of a form profile item shown for the provider, from the database and
    // the file descriptors; the caller tests whether the file exists.
    static QString getProfileItemImagePath(FileDescriptorsController* descriptors,
                                           const ProviderFormProfileItem& item, const Provider& provider);
    // The image path from the names and descriptor ids an entry carries.
    static QString resolveImagePath(FileDescriptorsController* descriptors, const QString& providerImage,
                                    const QString& itemImage, const QString& subProfileImage, qint64 imageId,
                                    qint64 subProfileImageId);

    // Paging and the history.
    void nextPage();
    void prevPage();
    // Back to the previous history entry; false when it went back to the top level.
    bool stepBack();
    // Back to the newest earlier entry whose filter differs from the current one.
    bool backToPreviousFilter();
    // Where backToPreviousFilter goes, without changing anything.
    void previousDistinctFilter(qint64& filterId, int& filterRole, int& offset) const;
    // Where stepBack goes, without changing anything; offset is not written when the
    // history holds nothing to go back to.
    void previousFilter(qint64& filterId, int& filterRole, int& offset) const;

    // Pages of the quick search.
    void searchNextPage();
    void searchPrevPage();

    // The quick search widget's names for the operations above.
    void nextFilterPage() { searchNextPage(); }
    void prevFilterPage() { searchPrevPage(); }
    static bool isProviderIndex(const QModelIndex& index) { return isProvider(index); }
    Provider providerForIndex(const QModelIndex& index) { return getProvider(index); }

signals:
    void selectFinished();

public slots:
    // Shows a provider group (role GroupIdRole) or a sub-profile (SubProfileIdRole); -1
    // shows the top level of the profile from its first page.
    void filterProviders(qlonglong filterId, int filterRole, bool forceReload = false);
    // Fills the selection with sample entries (the arguments are not read).
    void filterProviders2(qlonglong filterId, int filterRole, bool forceReload = false);
    // Loads the selection of the current filter, or reuses it while the filter is the
    // loaded one, and shows the page at the offset. A restored page stores no history entry.
    void selectAll(bool restored = false, bool forceReload = false);
    // The quick search; a barcode takes the place of the text.
    void selectByFilter(QString filterStr, QString barcode = QString());
    void clearFilterHistory();

private:
    bool databaseOpen() const;
    void takeRows(const QVector<ProviderSelection::SelectedRow>& rows,
                  QList<ProvidersSelectItem>& entries) const;
    bool loadSelection();
    void loadFallback();
    void arrangeByCellKinds();
    int appendPage();
    void updatePageFlags(int shown);
    void restore(const ProviderSelection::HistoryEntry& entry);
    QList<ProvidersSelectItem> searchEntries(const QList<qint64>& providerIds, const QStringList& titles,
                                             const QStringList& images);

    int m_pageSize;
    int m_spare;
    int m_offset = 0;
    qint64 m_filterId = -1;
    qint64 m_profileId = -1;
    int m_filterRole = -1;
    QString m_lastSearchText;
    // No filter matches these until a load has run.
    qint64 m_loadedFilterId = -2;
    int m_loadedFilterRole = -2;
    QList<QVariant> m_filterHistory;
    QPointer<DbConnector> m_dbConnector;
    QPointer<FileDescriptorsController> m_descriptors;
    QPointer<ProvidersLoader> m_providersLoader;
    QList<ProvidersSelectItem> m_items;
    // The image descriptors of the entries, read with them; an entry's path is taken from
    // them when it is first shown, so a load asks the file loader only for shown entries.
    ProviderSelection::Descriptors m_imageDescriptors;
    bool m_nextPageAvailable = false;
    bool m_prevPageAvailable = false;
    int m_searchCount = 0;
    QList<int> m_cellKinds;
    int m_pagesCount = 0;
    int m_currentPage = 0;
};
