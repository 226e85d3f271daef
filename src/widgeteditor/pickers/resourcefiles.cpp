/*
 * Does the file work behind the picker dialogs: it prepares their grid, fills it from a folder,
 * and copies files in or deletes them. Adding goes from the file prompt through
 * transliterateFileName() to copyFileIntoFolder(), and removing goes from a question through
 * pathInFolder() to the deletion. Both return true just when the folder changed, which tells the
 * caller to list it again.
 */
#include "resourcefiles.h"

#include "filesafety.h"
#include "prompt.h"
#include "transliteratefilename.h"
#include "usercachesettings.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QIcon>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>

PELMARK_USE_NAMESPACE

namespace ResourceFiles {

QString rememberedFolder()
{
    return UserCacheSettings().lastUserSelectThemeImagesDialogDir();
}

void rememberFolderOf(const QString& filePath)
{
    UserCacheSettings().setLastUserSelectThemeImagesDialogDir(QFileInfo(filePath).absolutePath());
}

// The view takes ownership of neither the model nor the delegate, so the caller has to keep both
// for as long as the view uses them.
void setupView(QTableView* view, QStandardItemModel* model, QStyledItemDelegate* delegate, bool withSizes)
{
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    if (withSizes) {
        view->setIconSize(QSize(100, 100));
        view->horizontalHeader()->setMinimumSectionSize(100);
        view->verticalHeader()->setDefaultSectionSize(130);
        view->verticalHeader()->setMinimumSectionSize(130);
    }
    view->horizontalHeader()->hide();
    view->verticalHeader()->hide();
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    view->setModel(model);
    view->setItemDelegate(delegate);
}

// Appends to what the model already holds, so callers clear it first. columns must be at least 1:
// rows are closed when their size equals it.
void fillModel(QStandardItemModel* model, const QString& folder, const QStringList& patterns, int columns,
               bool withIcons)
{
    const QDir dir(folder);
    if (!dir.exists())
        return;
    QDir listing(folder);
    listing.setFilter(QDir::Files);
    listing.setSorting(QDir::Name | QDir::IgnoreCase);
    if (!patterns.isEmpty())
        listing.setNameFilters(patterns);
    QList<QStandardItem*> row;
    for (const QString& name : listing.entryList()) {
        auto* item = new QStandardItem(name);
        if (withIcons)
            item->setIcon(QIcon(dir.filePath(name)));
        row << item;
        if (row.size() == columns) {
            model->appendRow(row);
            row.clear();
        }
    }
    // The last row may be shorter: 10 files in 4 columns give rows of 4, 4 and 2.
    if (!row.isEmpty())
        model->appendRow(row);
}

QString pathInFolder(const QString& folder, const QString& name)
{
    if (FileSafety::resolveInside(folder, name).isEmpty())
        return QString();
    // The parts are joined without a separator, so folder has to end with "/".
    return QDir::fromNativeSeparators(folder + name);
}

bool addFile(QWidget* parent, const QString& caption, const QString& filter, const QString& folder)
{
    const QString chosen = Prompt::openFileName(parent, caption, rememberedFolder(), filter);
    if (chosen.isEmpty())
        return false;
    // Remembered before the copy, so the next prompt starts there even when the copy fails.
    rememberFolderOf(chosen);
    return copyFileIntoFolder(chosen, folder, transliterateFileName(QFileInfo(chosen).fileName()));
}

bool removeFile(QWidget* parent, const char* context, const QString& question, const QString& folder,
                const QString& name)
{
    // Translates in the caller's context, which a free function does not have by itself.
    const auto tr = [context](const char* text) { return QCoreApplication::translate(context, text); };
    if (Prompt::question(parent, tr("Confirm"), question, QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return false;
    const QString path = pathInFolder(folder, name);
    // A file that has already gone gives false without a message.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    if (!QFile::remove(path)) {
        qWarning() << "Can't remove" << path;
        Prompt::warning(parent, tr("Warning"), tr("File remove error"));
        return false;
    }
    return true;
}

}  // namespace ResourceFiles
