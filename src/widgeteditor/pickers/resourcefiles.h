#pragma once

// What the resource pickers share: the grid of a folder's files, adding a file from the
// disk under a Latin name (the remembered folder of their file dialogs included) and
// removing a file after a question.

#include <QString>
#include <QStringList>

class QStandardItemModel;
class QTableView;
class QWidget;
class QStyledItemDelegate;

namespace ResourceFiles {

// The remembered folder of the pickers' file dialogs and the form profile editor's image
// save dialog; empty until first stored.
QString rememberedFolder();
void rememberFolderOf(const QString& filePath);

// Sets up a picker's grid: no editing, one cell selected at a time, headers hidden,
// columns stretched to the width; withSizes gives 100 x 100 icons in 130 pixel rows.
void setupView(QTableView* view, QStandardItemModel* model, QStyledItemDelegate* delegate, bool withSizes);

// Fills the model with the files of the folder (names matching one of the wildcard
// patterns, without regard to case; every file without patterns), in name order ignoring
// case, columns items a row, each with an icon made from the file when withIcons.
void fillModel(QStandardItemModel* model, const QString& folder, const QStringList& patterns, int columns,
               bool withIcons);

// The folder path and the name with native separators turned into "/"; empty when the
// name is not a plain file name inside the folder.
QString pathInFolder(const QString& folder, const QString& name);

// Asks for a file (caption, filter) in the remembered folder, remembers its folder and
// copies it into the folder under its transliterated name, never replacing a file. True
// when a file was copied in; a failed copy is not reported.
bool addFile(QWidget* parent, const QString& caption, const QString& filter, const QString& folder);

// Asks the question (title "Confirm") and deletes the folder's file of the name; a failed
// deletion is reported ("File remove error"). The titles and texts are translated in the
// caller's context. True when a file was deleted.
bool removeFile(QWidget* parent, const char* context, const QString& question, const QString& folder,
                const QString& name);

}  // namespace ResourceFiles
