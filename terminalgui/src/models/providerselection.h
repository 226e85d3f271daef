#pragma once

#include "boxfiledescriptor.h"
#include "providerformprofileitem.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>

class DbConnector;
class IFileDescriptorsController;
class Provider;
class ProvidersLoader;
class QModelIndex;
class QSqlQuery;
class QStandardItem;
class QStandardItemModel;

// The one way of the selection models to the connection of their connector: they run
// their own statements, which live in ProviderSelection below.
class ProviderSelectionDatabase
{
public:
    static QSqlDatabase of(const DbConnector& connector);
};

// What the provider selection models share: the cell roles of a provider table, the
// statements over the local database with their row readers, the image path rules and
// the filter history entries. Nothing here logs a database failure: the models log it
// under their own names.
namespace ProviderSelection {

enum CellRole : int {
    ProviderIdRole = Qt::UserRole + 1,
    GroupIdRole = Qt::UserRole + 2,
    SubProfileIdRole = Qt::UserRole + 3,
    ItemIdRole = Qt::UserRole + 4,
    EntryRole = Qt::UserRole + 5,
    ImagePathRole = Qt::UserRole + 10,
    FilledRole = Qt::UserRole + 11,
};

// A filter names a provider group or a sub-profile by the role that carries its id.
inline constexpr int kGroupFilter = GroupIdRole;
inline constexpr int kSubProfileFilter = SubProfileIdRole;

// The group of favourite providers.
inline constexpr qint64 kFavouritesGroupId = 12;

// The commission profile whose items the fall-back list shows.
inline constexpr int kFallbackCommissionProfileId = -1;

// Entries that are no row of formProfileItems carry this id.
inline constexpr qint64 kNoItemId = -1;

// One filter state of the history.
struct HistoryEntry
{
    qint64 filterId = -1;
    int filterRole = -1;
    int offset = 0;
};

QVariant historyEntry(qint64 filterId, int filterRole, int offset);
// A missing key reads as 0.
HistoryEntry readHistoryEntry(const QVariant& entry);
// Drops the newest entry; false when none is left, else the entry before it.
bool stepBackInHistory(QList<QVariant>& history, HistoryEntry& previous);
// A new filter: -1 is the top level, without a role, from its first page.
void applyFilter(qint64 id, int role, qint64& filterId, int& filterRole, int& offset);

// The names and descriptor ids an entry's image may come from.
struct ImageNames
{
    QString providerImage;
    QString itemImage;
    QString subProfileImage;
    qint64 imageId = 0;
    qint64 subProfileImageId = 0;
};

// Where the image comes from: a file of the provider icons folder, a file descriptor, or
// nothing (both empty).
struct ImageSource
{
    QString fileName;
    qint64 descriptorId = 0;
};

// The first that applies: the item image, the image descriptor, the provider image
// (".png" added when the name lacks it), the sub-profile image, the sub-profile image
// descriptor.
ImageSource imageSource(const ImageNames& names);

// The provider icons folder, with '/' separators and a final '/'.
QString iconsFolder();

// A name from the database becomes a path only as a plain file name inside the folder
// (which ends in '/'); any other name gives "" and a warning.
QString iconFilePath(const QString& folder, const QString& fileName);

// The image path of one entry; the descriptor's path comes from the function.
QString resolveImagePath(const QString& folder, const ImageNames& names,
                         const std::function<QString(qint64)>& descriptorPath);

// The image path of one entry with one look-up in the store; no store gives "" for an
// image that a descriptor names.
QString resolveImagePath(IFileDescriptorsController* descriptors, const ImageNames& names);

// One row read by a selection, before its image path is known.
struct SelectedRow
{
    ProviderFormProfileItem item;
    ImageNames images;
    // The descriptor whose file is the image, when its path is resolved later.
    qint64 imageDescriptorId = 0;
};

// Descriptors by id.
using Descriptors = QHash<qint64, BoxFileDescriptor>;

// Sets the image file name of every row to its resolved path. The descriptors that the
// rows need are read together into descriptors, in a few statements; with deferred a row
// whose image a descriptor names keeps the path empty and the descriptor's id in
// imageDescriptorId, to be resolved with descriptorFilePath when the entry is shown.
// Without descriptors (null) such images resolve to "". False when reading the
// descriptors failed (error set; those paths "").
bool resolveImagePaths(QSqlDatabase db, Descriptors* descriptors, bool deferred, QVector<SelectedRow>& rows,
                       QSqlError* error);

// The file of the descriptor, as its file loader gives it; "" for an unknown id.
QString descriptorFilePath(const Descriptors& descriptors, qint64 id);

// Runs the statement, which ends in "in (" and leaves its closing bracket out, for the
// ids, a bounded number of bound ids at a time; each row goes to the reader.
bool selectByIds(QSqlDatabase db, const QString& statementHead, const QList<qint64>& ids,
                 const std::function<void(const QSqlQuery&)>& reader, QSqlError* error);

// The descriptors with these ids, with the fields that place their local files.
bool readDescriptors(QSqlDatabase db, const QList<qint64>& ids, Descriptors& descriptors, QSqlError* error);

// The union over a form profile's items with groups and sub-profiles of view style 1
// opened in their place, ordered by the sort key (column 7). The sub-profile form names
// its first column "id" and carries a relevance column; skipRemoved leaves out removed
// items; limited adds the row limit and an offset bound as :skip.
QString profileStatement(bool subProfile, bool skipRemoved, bool limited);
// Rows of profileStatement, read by column name.
void readProfileRows(QSqlQuery& query, bool subProfile, QVector<SelectedRow>& rows);

// The providers of one group (:groupId), ordered by id.
QString groupStatement();
void readGroupRows(QSqlQuery& query, QVector<SelectedRow>& rows);

// Whether some commission profile item covers all providers.
QString wholeCatalogueCheckStatement();
// The groups and providers that the commission profile :commissionProfileId lists.
QString listedGroupsStatement();
// Every group but 0 and 15, and the providers that :commissionProfileId lists.
QString allGroupsStatement();
// Group rows and provider rows of the fall-back statements; other rows are skipped.
void readFallbackRows(QSqlQuery& query, QVector<SelectedRow>& rows);

// How the fall-back list went, for the caller to log in this order: the check's error,
// the listed-groups statement when it was used, the statement's error.
struct FallbackRun
{
    bool checkFailed = false;
    QSqlError checkError;
    bool listedGroups = false;
    bool selectFailed = false;
    QSqlError selectError;
};

// The check, then the statement it chooses, with the rows (provider images resolved).
// A failed check counts as no whole-catalogue entry unless stopOnCheckFailure.
FallbackRun selectFallback(QSqlDatabase db, bool stopOnCheckFailure, QVector<SelectedRow>& rows);

// One form profile item by its id; an empty item when there is none or reading failed.
ProviderFormProfileItem formItemById(QSqlDatabase db, qint64 id);

// The provider through the loader, its cache allowed; an empty provider when unknown.
Provider providerById(ProvidersLoader* loader, qint64 id);

// Appends one row with a cell for each entry from offset up to the page size; returns
// how many cells it holds.
int appendPageRow(QStandardItemModel& model, int offset, int pageSize, int count,
                  const std::function<QStandardItem*(int)>& makeCell);

// The images of one form profile item (:itemId).
QString itemImagesStatement();
// The item and sub-profile images of the current row of itemImagesStatement.
void readItemImages(const QSqlQuery& query, ImageNames& names);

// Cell tests: a usable index (row and column not negative, a model) whose role holds a
// non-zero id.
bool cellHasId(const QModelIndex& index, int role);
qint64 cellId(const QModelIndex& index, int role);
// Usable, and neither a provider nor a sub-profile.
bool isGroupCell(const QModelIndex& index);

}  // namespace ProviderSelection
