// The main window's editor hosting: one screen editor per opened form file in the page
// stack, the components dock, the edit menu with its undo, the preview pictures and the
// grid size command.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "formproject.h"
#include "gridsizedialog.h"
#include "prompt.h"
#include "sessionmanager.h"
#include "usercachesettings.h"
#include "widgeteditor.h"
#include "widgetnames.h"

#include <QDebug>
#include <QDir>
#include <QItemSelectionModel>
#include <QStandardItemModel>

namespace {

// The kind of a components tree entry; 0 for an index without a model.
int entryKind(const QModelIndex& index)
{
    if (!index.model())
        return 0;
    // An entry without data under this role also gives 0, since an invalid variant converts to 0.
    return index.data(WidgetEditor::EntryTypeRole).toInt();
}

// False for a default-made index, whose row and column are -1 and whose model is null. The tree
// slots test it before they hand an index to the editor.
bool isValidIndex(const QModelIndex& index)
{
    return index.row() >= 0 && index.column() >= 0 && index.model();
}

// The largest number of screen components looked through for a selected widget.
constexpr int kMaxComponentRows = 2000;

}  // namespace

// Gathers the editors from the page stack at each call, so the stack itself is the register of
// what is open. Pages of another type are skipped. The result is a separate list of pointers, in
// page order, so a caller may delete an editor it finds there.
QList<WidgetEditor*> MainWindow::openEditors() const
{
    QList<WidgetEditor*> editors;
    for (int i = 0; i < ui->stackedWidget->count(); ++i) {
        if (auto* editor = qobject_cast<WidgetEditor*>(ui->stackedWidget->widget(i)))
            editors << editor;
    }
    return editors;
}

// Brings up the editor of the file, reusing the page whose file name equals the path exactly, so
// one file has one editor as long as callers spell its path alike. The provider ids passed here
// reach a newly made editor only; a reused one keeps its own. Either way the profile and group ids
// are reset and the components tree is switched over.
void MainWindow::openEditor(QString path, qint64 providerId, qint64 pluginProviderId)
{
    qDebug().noquote() << "Open editor" << path;
    ui->lbCustomFormIndicator->hide();
    ui->dockPropertyEditor->hide();

    QString unreadReason;
    WidgetEditor* found = nullptr;
    for (WidgetEditor* editor : openEditors()) {
        if (editor->fileName() == path) {
            found = editor;
            break;
        }
    }
    if (found) {
        ui->stackedWidget->setCurrentWidget(found);
        currentEditor = found;
    } else {
        const QSize scene = UserCacheSettings().lastWidgetEditorSceneSize();
        // Made without a parent; showEditorPage() puts it in the page stack, which then owns it.
        auto* editor = new WidgetEditor(session, ui->dockPropertyEditor, 50, 50, scene.width(),
                                        scene.height(), path, nullptr);
        editor->setProviderId(providerId);
        editor->setPluginProviderId(pluginProviderId);
        // The connections are made before loadFromFile(), so signals sent during loading already
        // reach the window.
        connect(editor, &WidgetEditor::componentsChanged, ui->componentsTree, &QTreeView::expandAll);
        connect(editor, &WidgetEditor::editSubprofile, this, &MainWindow::showFormProfileEditDialog);
        connect(editor, &WidgetEditor::needPreview, this, &MainWindow::previewWidgetEditor);
        connect(editor, &WidgetEditor::userSelectetWidgets, this,
                &MainWindow::processComponentSelectionInWidgetEditor);
        connect(editor, &WidgetEditor::editAction, this, &MainWindow::editorEditActionHandler);
        // A deleted editor takes its undo records along, whoever deletes it.
        connect(editor, &QObject::destroyed, this, [this](QObject* gone) {
            // When destroyed() is emitted the WidgetEditor part is already gone, so the pointer
            // serves as an address to compare and must not be cast or called through.
            editHistory.dropEditRecordsOf(gone);
            if (currentEditor == gone)
                currentEditor = nullptr;
        });
        editor->loadFromFile(path);
        // Kept until the end of the method, so that the window is fully set up for the new editor
        // before the warning appears.
        unreadReason = editor->unreadFormReason();
        if (!unreadReason.isEmpty())
            qWarning().noquote() << "The form" << QDir::toNativeSeparators(path)
                                 << "could not be read:" << unreadReason;
        showEditorPage(editor);
        currentEditor = editor;
    }

    if (!currentEditor)
        return;
    currentEditor->hideInfoMessage();
    // Drops the profile and group of an earlier opening. openEditorWithParameters() sets its own
    // values after this call, so they are not lost.
    currentEditor->setFormProfileId(-1);
    currentEditor->setCustomGroupId(-1);
    currentEditor->reloadStyles();
    currentEditor->refreshCurrentSceneSizeDescription();
    currentEditor->applyStoredSceneSize();
    // Setting a model gives the view a new, empty selection, which is why the tool buttons are
    // checked again below.
    ui->componentsTree->setModel(currentEditor->componentsModel());
    ui->componentsTree->expandAll();
    checkComponentsTreeToolButtons();
    // A new editor's form, set up, is what its file holds: changes are measured from it.
    if (!found)
        editHistory.setSavedForm(currentEditor, currentEditor->formMap());
    if (!unreadReason.isEmpty()) {
        // The reason names the file.
        Prompt::warning(this, tr("Warning"),
                        unreadReason + QLatin1Char('\n')
                            + tr("The screen opens empty; the file is kept as it is, and saving does not "
                                 "write over it."));
    }
}

// Opens with neutral ids first and sets the real ones afterwards, because openEditor() resets the
// profile and group and passes provider ids to new editors only. The indicator must also come
// last, since openEditor() hides it.
void MainWindow::openEditorWithParameters(QString path, qlonglong profileId, qlonglong groupId,
                                          qlonglong providerId, qlonglong pliginId, QString fileName,
                                          QString formDescription, bool isCustom)
{
    openEditor(path, -1, -1);
    if (currentEditor) {
        currentEditor->setFormProfileId(profileId);
        currentEditor->setCustomGroupId(groupId);
        currentEditor->setProviderId(providerId);
        currentEditor->setPluginProviderId(pliginId);
        currentEditor->showStandardScreenWarning();
    }
    setCurrentFormLabel(fileName, formDescription);
    ui->lbCustomFormIndicator->setVisible(isCustom);
}

// Deletes the first editor whose file name equals the path; an unknown path does nothing. Deleting
// the widget also takes its page out of the stack. Returning at once matters, as the pointer still
// in the list is dead from then on.
void MainWindow::closeEditor(QString path)
{
    for (WidgetEditor* editor : openEditors()) {
        if (editor->fileName() != path)
            continue;
        if (currentEditor == editor)
            currentEditor = nullptr;
        editHistory.dropEditRecordsOf(editor);
        delete editor;
        return;
    }
}

void MainWindow::showEditorPage(QWidget* editor)
{
    // A page already in the stack is not added again, only brought to the front.
    if (ui->stackedWidget->indexOf(editor) < 0)
        ui->stackedWidget->addWidget(editor);
    ui->stackedWidget->setCurrentWidget(editor);
}

void MainWindow::setCurrentFormLabel(const QString& fileName, const QString& description)
{
    if (fileName.isEmpty() && description.isEmpty()) {
        ui->lbCurrentFormName->hide();
        return;
    }
    // Both texts go in with one arg() call, so a percent sign followed by a digit in the
    // description is not taken for a placeholder. Description "Menu" with file "a.ui" gives "Menu
    // (a.ui)".
    ui->lbCurrentFormName->setText(QStringLiteral("%1 (%2)").arg(description, fileName));
    ui->lbCurrentFormName->show();
}

void MainWindow::reloadEditorsStyles()
{
    for (WidgetEditor* editor : openEditors())
        editor->reloadStyles();
}

void MainWindow::openProvidersFormEditor()
{
    FormProject* project = session->currentProject();
    if (!project)
        return;
    // Forward slashes throughout give the same spelling each time, which lets openEditor() find an
    // editor already open for this form.
    const QString path = QDir::fromNativeSeparators(project->projectDir() + QDir::separator()
                                                    + WidgetNames::providersFormFileName());
    openEditor(path, -1, -1);
}

void MainWindow::updatePreviewImages()
{
    // The file name and ids are copied before the providers form is opened, because that call
    // moves currentEditor to another editor. They are used at the end to return to the form that
    // was shown.
    const QString fileName = currentEditor ? currentEditor->fileName() : QString();
    const qint64 providerId = currentEditor ? currentEditor->providerId() : -1;
    const qint64 pluginProviderId = currentEditor ? currentEditor->pluginProviderId() : -1;
    openProvidersFormEditor();
    if (session->currentTheme() && currentEditor)
        currentEditor->savePreviewImage();
    if (!fileName.isEmpty())
        openEditor(fileName, providerId, pluginProviderId);
}

void MainWindow::checkComponentsTreeToolButtons()
{
    // Both buttons start hidden, so an empty selection or an entry of another kind leaves neither
    // visible. With several entries selected, the first one decides.
    ui->tbComponentsTreeShowComponent->hide();
    ui->tbComponentsTreeAddComponentToScreen->hide();
    QItemSelectionModel* selection = ui->componentsTree->selectionModel();
    if (!selection || selection->selectedIndexes().isEmpty())
        return;
    const int kind = entryKind(selection->selectedIndexes().first());
    ui->tbComponentsTreeShowComponent->setVisible(kind == WidgetEditor::ScreenComponent);
    ui->tbComponentsTreeAddComponentToScreen->setVisible(kind == WidgetEditor::AvailableComponent);
}

void MainWindow::on_componentsTree_clicked(QModelIndex index)
{
    checkComponentsTreeToolButtons();
    if (!isValidIndex(index) || !currentEditor)
        return;
    const QModelIndexList selected = ui->componentsTree->selectionModel()
        ? ui->componentsTree->selectionModel()->selectedIndexes()
        : QModelIndexList();
    currentEditor->componentsTreeSingleClicked(index, selected);
}

void MainWindow::on_componentsTree_doubleClicked(QModelIndex index)
{
    if (!isValidIndex(index) || !currentEditor)
        return;
    // Read before the editor handles the double click, since that may change the model and leave
    // the index out of date.
    const int kind = entryKind(index);
    currentEditor->componentsTreeDoubleClicked(index);
    if (kind == WidgetEditor::AvailableComponent)
        ui->componentsTree->expandAll();
}

void MainWindow::on_tbComponentsTreeShowComponent_clicked()
{
    QItemSelectionModel* selection = ui->componentsTree->selectionModel();
    if (selection && !selection->selectedIndexes().isEmpty())
        on_componentsTree_doubleClicked(selection->selectedIndexes().first());
}

void MainWindow::on_tbComponentsTreeAddComponentToScreen_clicked()
{
    // Both buttons act as a double click on the first selected entry; the editor decides from the
    // entry what to do.
    on_tbComponentsTreeShowComponent_clicked();
}

// Mirrors the editor's widget selection in the tree. It works through the selection model, which
// does not emit the view's clicked signal, so on_componentsTree_clicked() is not run and the
// selection is not sent back to the editor.
void MainWindow::processComponentSelectionInWidgetEditor(QList<QWidget*> widgets)
{
    QItemSelectionModel* selection = ui->componentsTree->selectionModel();
    QAbstractItemModel* model = ui->componentsTree->model();
    if (selection)
        selection->clearSelection();
    if (widgets.isEmpty() || !selection || !model)
        return;

    // The screen components hang under one top-level entry, found by its kind and not by its
    // position.
    QModelIndex group;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex top = model->index(row, 0);
        if (entryKind(top) == WidgetEditor::ScreenComponentsRoot)
            group = top;
    }
    if (!group.isValid())
        return;

    for (QWidget* widget : qAsConst(widgets)) {
        // Ends at the first row without a valid index, or after row 1999 at the latest.
        for (int row = 0; row < kMaxComponentRows; ++row) {
            const QModelIndex child = model->index(row, 0, group);
            if (!child.isValid())
                break;
            // Compared as a pointer only: an entry may still name a widget the editor has
            // just removed.
            if (widget && child.data(WidgetEditor::EntryObjectRole).value<QWidget*>() == widget) {
                // Select without Clear adds to the selection, so several widgets end up marked
                // together.
                selection->select(child, QItemSelectionModel::Select);
                break;
            }
        }
    }
}

void MainWindow::editorEditActionHandler(QVariantMap map)
{
    // The record is filed under the editor that emitted the signal, so this slot must be reached
    // through a connection; in a direct call sender() is null.
    editHistory.record(sender(), QVariant(map));
}

void MainWindow::menuEditAboutToShowHandler()
{
    // Off unless the page shown has a record. The page is taken from the stack, as
    // on_actionUndo_triggered() does, so the menu entry and the action speak of the same editor.
    ui->actionUndo->setEnabled(false);
    auto* shown = qobject_cast<WidgetEditor*>(ui->stackedWidget->currentWidget());
    if (shown && editHistory.lastEditRecord(shown))
        ui->actionUndo->setEnabled(true);
}

void MainWindow::on_actionUndo_triggered()
{
    auto* shown = qobject_cast<WidgetEditor*>(ui->stackedWidget->currentWidget());
    if (!shown)
        return;
    const QVariant snapshot = editHistory.takeLastOf(shown);
    // An invalid variant means there is no record to go back to, and the form is left alone.
    if (snapshot.isValid())
        shown->restoreFromMap(snapshot.toMap());
}

void MainWindow::on_actionEditGridSize_triggered()
{
    if (!currentEditor)
        return;
    WidgetEditor* editor = currentEditor;
    const QSize grid = editor->gridSize();
    GridSizeDialog dialog(grid.width(), grid.height(), nullptr);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QPair<int, int> size = dialog.gridSize();
    // The dialog runs its own event loop, in which the editor could be closed or replaced. The
    // kept pointer is used only if it is still the current editor, which is cleared when an editor
    // is destroyed.
    if (currentEditor == editor)
        editor->setGridSize(size.first, size.second);
}
