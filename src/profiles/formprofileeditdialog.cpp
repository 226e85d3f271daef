/*
 * Edits one form profile as cells in one or more grids laid over provider tables. Construction
 * builds the tables and their element models first; then loadProfile() reads the working copy and
 * distributeItems() deals its elements out to the models. Edits change the models or the working
 * copy in memory; elementsToSave() gathers both into one ordered list, which the Save button
 * writes to the store. The order of elementModels fixes which element belongs to which grid, and
 * elementViews runs parallel to it. The preview tree is rebuilt after a delay and fills its
 * branches as they are expanded.
 */
#include "formprofileeditdialog.h"
#include "ui_formprofileeditdialog.h"

#include "boxfiledescriptor.h"
#include "formitemdelegate.h"
#include "formprofileitemeditdialog.h"
#include "formprofileitemeditmodel.h"
#include "formprofileitemsmodel_deprecated.h"
#include "formprofilesaver.h"
#include "formprofilesloader.h"
#include "formproject.h"
#include "profileimagepick.h"
#include "profileimages.h"
#include "prompt.h"
#include "providerstablewidget.h"
#include "pushbutton.h"
#include "sessionmanager.h"
#include "usercachesettings.h"

#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>

namespace {

const int kPreviewDelayMs = 500;

QString cellStyle()
{
    // %1 is the place for the background; a caller must fill it with arg(), or the marker itself
    // would end up in the style sheet.
    return QStringLiteral(
        "padding: 5px; margin: 5px; border: 1px solid rgb(127, 131, 134); border-radius: 10px; "
        "%1 color: rgb(38, 29, 30); ");
}

QString itemStyleSheet()
{
    const QString background = QStringLiteral(
        "background: qlineargradient(spread:pad, x1:0.477, y1:0, x2:0.511, y2:1, stop:0 rgba(255, 255, 255, "
        "255), stop:1 rgba(220, 222, 221, 255));");
    return QStringLiteral("QTableView::item{ ") + cellStyle().arg(background) + QStringLiteral("}");
}

QString selectedItemStyleSheet()
{
    return QStringLiteral("QTableView::item:selected{ ")
        + cellStyle().arg(QStringLiteral("background-color: rgba(0,0,120,50%);")) + QStringLiteral("}");
}

QVariant int64Value(qint64 value)
{
    return QVariant::fromValue<qint64>(value);
}

bool hasRole(const QModelIndex& index, int role)
{
    // Tests isValid() rather than the value, so an absent role differs from a stored id of 0.
    return index.isValid() && index.data(role).isValid();
}

}  // namespace

FormProfileEditDialog::FormProfileEditDialog(SessionManager* sessionManager, qint64 editedProfileId,
                                             bool extended, QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::FormProfileEditDialog)
    , session(sessionManager)
    , profileId(editedProfileId)
    , extendedEditor(extended)
    , itemsModel(new FormProfileItemsModel_DEPRECATED(this))
    , previewModel(new QStandardItemModel(this))
    , formProfilesLoader(new FormProfilesLoader(this))
    , providersLoader(nullptr)
{
    // setupUi() also connects the slots named on_widget_signal by their names, so renaming such a
    // slot or its widget breaks the connection without a compile error.
    ui->setupUi(this);
    connect(&previewTimer, &SeamTimer::timeout, this,
            &FormProfileEditDialog::reloadProfilePreviewTreeTimeout);
    ui->wgtGridSize->setVisible(extendedEditor);
    ui->profilePreviewTree->setModel(previewModel);
    formProfilesLoader->loadProfiles(false);
    // loadProvidersWidget() picks the screen by this uid, so the profiles must be loaded and
    // looked up before it runs.
    profileLocalUid = formProfilesLoader->getProfile(profileId).localUid();
    ui->nativeController->setSessionManager(session);
    loadProvidersWidget();
    ui->mainSplitter->setSizes({1, 200, 1});
    ui->providersView->reload();

    ui->profileTable->hide();
    ui->profileTable->setModel(itemsModel);
    ui->profileTable->setDragEnabled(true);
    ui->profileTable->setAcceptDrops(true);
    ui->profileTable->setDropIndicatorShown(true);
    ui->profileTable->setDragDropOverwriteMode(false);
    ui->profileTable->verticalHeader()->setMinimumSectionSize(50);
    ui->profileTable->verticalHeader()->hide();
    ui->profileTable->setDragDropMode(QAbstractItemView::DragDrop);
    ui->profileTable->horizontalHeader()->setStretchLastSection(true);
    auto* delegate = new FormItemDelegate();
    // A view doesn't take ownership of its delegate, so the dialog owns it.
    delegate->setParent(this);
    ui->profileTable->setItemDelegate(delegate);

    ui->formProfilesView->setProfilesType(2);
    ui->formProfilesView->setDragEnabled();
    // The edited profile and the one bound to the project stay out of the list of profiles to drag
    // from.
    QList<qint64> excluded{profileId};
    FormProject* project = session ? session->currentProject() : nullptr;
    if (project && !project->bindedFormProfileId().isEmpty()) {
        formProfilesLoader->loadProfiles(false);
        excluded.append(formProfilesLoader->getProfileByLocalUid(project->bindedFormProfileId()).id());
    }
    ui->formProfilesView->setExcludedIds(excluded);
    ui->providersView->setDragEnabled();

    // setModel() gives the view a new selection model, so this connection must come after it.
    connect(ui->profileTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &FormProfileEditDialog::profileSelectionChanged);
    connect(itemsModel, &FormProfileItemsModel_DEPRECATED::addLoacalProfileDenied, this,
            &FormProfileEditDialog::addLocalSubprofileError);
    // Needs the element models made by loadProvidersWidget(): without them no element finds a
    // cell.
    loadProfile();
    reloadProfilePreviewTree();
    setWindowState(windowState() | Qt::WindowMaximized);
}

FormProfileEditDialog::~FormProfileEditDialog()
{
    delete ui;
}

void FormProfileEditDialog::loadProvidersWidget()
{
    FormProject* project = session ? session->currentProject() : nullptr;
    if (!extendedEditor) {
        // Without a project no element tables are made, so the capacity is 0 and elementsToSave()
        // passes the profile's elements through although none is shown.
        if (!project)
            return;
        // The most specific screen wins: the project's general providers form gives way to a
        // custom screen of this profile, and both give way to the custom root screen when this is
        // the project's bound profile.
        QString path = project->hasCustomSubprofileScreen(profileLocalUid)
            ? project->customSubprofileScreenPath(profileLocalUid)
            : project->providersFormPath();
        if (!profileLocalUid.isEmpty() && profileLocalUid == project->bindedFormProfileId()
            && project->hasCustomRootScreen())
            path = project->customRootScreenPath();
        // A missing file is passed over without a message; a file that exists and fails to load is
        // logged.
        if (QFile::exists(path) && !ui->nativeController->loadFromFile(path))
            qWarning().noquote() << "The provider screen" << QDir::toNativeSeparators(path)
                                 << "could not be loaded:" << ui->nativeController->errorString();
        setupElementTables(QStringLiteral("providerWidget"));
        if (auto* prev = qobject_cast<PushButton*>(
                ui->nativeController->getWidgetByName(QStringLiteral("btnProvidersWidgetPrev"))))
            connect(prev, &PushButton::clicked, this, &FormProfileEditDialog::prevProvidersClicked);
        if (auto* next = qobject_cast<PushButton*>(
                ui->nativeController->getWidgetByName(QStringLiteral("btnProvidersWidgetNext"))))
            connect(next, &PushButton::clicked, this, &FormProfileEditDialog::nextProvidersClicked);
        return;
    }
    auto* table = new ProvidersTableWidget(session, QStringLiteral("editorTable"));
    // The stored size holds the columns as its width and the rows as its height.
    const QSize size = UserCacheSettings().extendedProfileEditorGridSize();
    table->setColCount(size.width());
    table->setRowCount(size.height());
    // setValue() runs the spin boxes' change slots at once when the value differs. Unguarded,
    // setting the rows would run applyGridSize() with the old column count still in the other box
    // and store that mixed size.
    gridSizeSync = false;
    ui->sbRows->setValue(table->rowCount());
    ui->sbColumns->setValue(table->colCount());
    gridSizeSync = true;
    ui->nativeController->addWidget(0, 0, 50, 50, 0, table, true);
    // The table must already be in the controller, since it is found there by its name.
    setupElementTables(QStringLiteral("editorTable"));
}

void FormProfileEditDialog::setupElementTables(const QString& prefix)
{
    elementViews.clear();
    elementModels.clear();
    // The map is walked in ascending key order, which becomes the order of elementModels and so
    // decides which grid takes the first elements.
    const QMap<int, QWidget*> widgets = ui->nativeController->widgetsByNamePrefix(prefix);
    for (QWidget* widget : widgets) {
        auto* table = qobject_cast<ProvidersTableWidget*>(widget);
        if (!table)
            continue;
        // One element table laid over each provider table, its model named after it.
        auto* model = new FormProfileItemEditModel(table->objectName(), this, table->kind());
        model->setGridSize(table->rowCount(), table->colCount());
        auto* view = new QTableView(table);
        view->setObjectName(table->objectName() + QStringLiteral("_elements"));
        view->horizontalHeader()->hide();
        view->verticalHeader()->hide();
        view->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        view->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        view->setStyleSheet(itemStyleSheet() + selectedItemStyleSheet());
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        view->setIconSize(QSize(60, 60));
        view->setModel(model);
        view->setDragEnabled(true);
        view->setAcceptDrops(true);
        view->setDropIndicatorShown(true);
        view->setDragDropOverwriteMode(true);
        view->setDragDropMode(QAbstractItemView::DragDrop);
        view->setGeometry(table->rect());
        view->show();
        // The view is placed by hand and not by a layout; the event filter makes it follow the
        // table's size.
        table->installEventFilter(this);
        connect(view, &QTableView::doubleClicked, this, &FormProfileEditDialog::tableViewDoubleClicked);
        connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                &FormProfileEditDialog::profileSelectionChanged);
        connect(model, &FormProfileItemEditModel::notSupportedElementKind, this,
                &FormProfileEditDialog::notSupportedElementKindError);
        connect(model, &FormProfileItemEditModel::addLoacalProfileDenied, this,
                &FormProfileEditDialog::addLocalSubprofileError);
        // Appended in pairs: on_pbDeleteItems_clicked() uses one index for both lists.
        elementViews.append(view);
        elementModels.append(model);
    }
}

bool FormProfileEditDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        for (QTableView* view : qAsConst(elementViews)) {
            if (view->parentWidget() == watched)
                view->setGeometry(view->parentWidget()->rect());
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FormProfileEditDialog::loadProfile()
{
    // With the removed elements, so that a save keeps them.
    FormProfilesLoader loader(nullptr);
    loader.loadProfiles(true);
    profile = loader.getProfile(profileId);
    ui->leProfileName->setText(profile.name());
    ui->pbDeleteItems->hide();
    ui->pbChangeImage->setText(profile.imageFileName().isEmpty() ? tr("Browse") : tr("Change"));
    // The grids are reset first because distributeItems() only appends; this also runs after a
    // save, when they are already filled.
    for (FormProfileItemEditModel* model : qAsConst(elementModels))
        model->resetGrid();
    showProfileImage();
    distributeItems();
}

void FormProfileEditDialog::showProfileImage()
{
    const ProfileImagePick::Shown shown
        = ProfileImagePick::show(ui->lbProfileImage, profile.imageFileName(), profile.imgId());
    ui->pbDeleteImage->setVisible(shown == ProfileImagePick::Shown::File
                                  || shown == ProfileImagePick::Shown::Descriptor);
}

void FormProfileEditDialog::on_pbChangeImage_clicked()
{
    const QString picked = ProfileImagePick::pick(this, ui->lbProfileImage, tr("Browse image"),
                                                  tr("PNG files") + QStringLiteral("(*.png)"));
    // A cancelled second choice keeps the first one, which the label still shows.
    if (!picked.isEmpty())
        newImageFile = picked;
}

void FormProfileEditDialog::on_pbDeleteImage_clicked()
{
    // Only the working copy changes; the stored profile keeps its image until a save.
    profile.setImageFileName(QString());
    profile.setImageHash(QString());
    profile.setImgId(0);
    // Removing the image also drops an image picked and not yet saved.
    newImageFile.clear();
    showProfileImage();
}

int FormProfileEditDialog::totalCapacity() const
{
    int total = 0;
    for (const FormProfileItemEditModel* model : elementModels)
        total += model->capacity();
    return total;
}

FormProfileItemEditModel* FormProfileEditDialog::modelForItem(int index) const
{
    int sum = 0;
    for (FormProfileItemEditModel* model : elementModels) {
        // sum is the first index past this model. With capacities 6 and 4, index 5 falls in the
        // first model (6 > 5), index 6 in the second (10 > 6) and index 10 in none, which gives
        // null.
        sum += model->capacity();
        if (sum > index)
            return model;
    }
    return nullptr;
}

void FormProfileEditDialog::distributeItems()
{
    int i = 0;
    for (const ProviderFormProfileItem& item : profile.items()) {
        // Removed elements take no cell and don't advance i, so they leave no gaps in the grids.
        if (item.removed() != 0)
            continue;
        FormProfileItemEditModel* model = modelForItem(i);
        // The grids are full; the rest stays in the working copy, from which elementsToSave()
        // carries it over.
        if (!model)
            break;
        model->appendItem(item);
        ++i;
    }
}

QMap<int, ProviderFormProfileItem> FormProfileEditDialog::collectItems() const
{
    QMap<int, ProviderFormProfileItem> items;
    int position = 0;
    for (const FormProfileItemEditModel* model : elementModels) {
        // Numbering runs on across the grids, so two grids holding 3 and 2 elements give positions
        // 0 to 4. The map keeps them in that order for values().
        for (ProviderFormProfileItem item : model->profileItems()) {
            item.setSortOrder(position);
            items.insert(position, item);
            ++position;
        }
    }
    return items;
}

QList<ProviderFormProfileItem> FormProfileEditDialog::elementsToSave() const
{
    // The order is grid contents, then live elements that had no cell, then removed ones. Take a
    // capacity of 4, six live elements and one removed: the first four are skipped because the
    // grids stand for them in their edited state, the fifth and sixth are appended, and the
    // removed one comes last. If the grids still hold four, the seven are renumbered 0 to 6.
    QList<ProviderFormProfileItem> result = collectItems().values();
    const int capacity = totalCapacity();
    QList<ProviderFormProfileItem> removed;
    int shown = 0;
    for (const ProviderFormProfileItem& item : profile.items()) {
        if (item.removed() != 0) {
            removed.append(item);
            continue;
        }
        // shown counts live elements the same way as i in distributeItems(); the two must agree,
        // or elements would be lost or doubled on saving.
        if (shown >= capacity)
            result.append(item);
        ++shown;
    }
    result += removed;
    for (int i = 0; i < result.size(); ++i)
        result[i].setSortOrder(i);
    return result;
}

void FormProfileEditDialog::on_sbRows_valueChanged(int)
{
    applyGridSize();
}

void FormProfileEditDialog::on_sbColumns_valueChanged(int)
{
    applyGridSize();
}

void FormProfileEditDialog::applyGridSize()
{
    if (!gridSizeSync)
        return;
    const int rows = ui->sbRows->value();
    const int columns = ui->sbColumns->value();
    auto* table = qobject_cast<ProvidersTableWidget*>(
        ui->nativeController->getWidgetByName(QStringLiteral("editorTable")));
    if (table && elementModels.size() == 1) {
        // The cells go into the working copy first, so that the new grid shows them again.
        profile.setItems(elementsToSave());
        table->setRowCount(rows);
        table->setColCount(columns);
        FormProfileItemEditModel* model = elementModels.first();
        model->clear();
        // elementsToSave() above had to run before this resize, as it counts with the old
        // capacity. When the capacity falls from 6 to 3, the last three elements stay in the
        // working copy and come back once the grid grows again.
        model->setGridSize(rows, columns);
        distributeItems();
    }
    UserCacheSettings().setExtendedProfileEditorGridSize(QSize(columns, rows));
}

void FormProfileEditDialog::profileSelectionChanged(QItemSelection, QItemSelection)
{
    // The signal tells of one view only, so the selections of all element views are looked at
    // again.
    bool any = false;
    for (QTableView* view : qAsConst(elementViews))
        any = any || !view->selectionModel()->selectedIndexes().isEmpty();
    ui->pbDeleteItems->setVisible(any);
}

void FormProfileEditDialog::on_pbDeleteItems_clicked()
{
    if (Prompt::question(this, tr("Remove"), tr("Remove selected profile items?"),
                         QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // The cells change in the models alone; the stored profile keeps its elements until a save.
    for (int i = 0; i < elementViews.size(); ++i) {
        const QModelIndexList selected = elementViews.at(i)->selectionModel()->selectedIndexes();
        if (!selected.isEmpty())
            elementModels.at(i)->clearCells(selected);
    }
}

void FormProfileEditDialog::tableViewDoubleClicked(QModelIndex index)
{
    if (!index.isValid() || index.data(FormProfileItemEditModel::EmptyCellRole).toBool())
        return;
    // One slot serves all element views, so sender() tells which was clicked; called directly,
    // outside a signal, it finds no view and does nothing.
    auto* view = qobject_cast<QTableView*>(sender());
    auto* model = view ? qobject_cast<FormProfileItemEditModel*>(view->model()) : nullptr;
    if (!model)
        return;
    FormProfileItemEditDialog dialog(FormProfileItemEditModel::profileItemFromIndex(index), nullptr);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Keyed by the element's image name and handed to the saver on saving. A picked file is noted
    // only after the dialog was accepted, and a second pick under the same name replaces the
    // first.
    if (!dialog.pickedImageFile().isEmpty())
        pendingItemImages.insert(dialog.item().imageFileName(), dialog.pickedImageFile());
    model->updateItem(index.row(), index.column(), dialog.item());
}

void FormProfileEditDialog::on_profileTable_doubleClicked(QModelIndex index)
{
    if (!index.isValid() || !itemsModel)
        return;
    FormProfileItemEditDialog dialog(FormProfileItemsModel_DEPRECATED::profileItemFromIndex(index), nullptr);
    if (dialog.exec() == QDialog::Accepted)
        itemsModel->updateItem(index.row(), dialog.item());
}

void FormProfileEditDialog::on_pbSave_clicked()
{
    const QString failure = tr("Error saving profile to local database");
    if (!formProfilesLoader) {
        Prompt::warning(this, tr("Warning"), failure, QMessageBox::Ok);
        return;
    }
    // A copy is filled in, so a refused save leaves the working copy as it was.
    ProviderFormProfile toSave = profile;
    toSave.setItems(elementsToSave());
    toSave.setEdited(1);
    FormProfileSaver::Edits edits;
    edits.profiles = {toSave};
    edits.shownId = toSave.id();
    edits.shownName = ui->leProfileName->text();
    edits.pickedImage = newImageFile;
    edits.elementImages = pendingItemImages;
    FormProfileSaver saver(*formProfilesLoader, ProfileImages::iconsDir());
    // write() runs only after stage() has succeeded. Both failures return before the reload below,
    // so the user's cells stay on screen for another try.
    if (!saver.stage(edits)) {
        Prompt::warning(this, tr("Warning"), saver.errorString(), QMessageBox::Ok);
        return;
    }
    if (!saver.write()) {
        // A refused write gives the store's reason, a failed commit the saver's.
        const QString reason = saver.failedStep() == FormProfileSaver::Step::Commit
            ? saver.errorString()
            : formProfilesLoader->errorString();
        Prompt::warning(this, tr("Warning"),
                        reason.isEmpty() ? failure : failure + QLatin1Char('\n') + reason, QMessageBox::Ok);
        return;
    }
    // Reads the profile back from the store, so the working copy and the grids start again from
    // what was saved.
    loadProfile();
    // Image errors don't undo the save: they are shown as a warning and the success message still
    // follows.
    if (!saver.imageErrors().isEmpty())
        Prompt::warning(this, tr("Warning"), saver.imageErrors().join(QLatin1Char('\n')), QMessageBox::Ok);
    Prompt::information(this, tr("Saved"), tr("Profile saved to local database"), QMessageBox::Ok);
}

void FormProfileEditDialog::on_pbClose_clicked()
{
    // Closes as accepted without saving; edits not yet saved go with the dialog.
    accept();
}

void FormProfileEditDialog::addLocalSubprofileError(QString name)
{
    Prompt::warning(this, tr("Warning"),

                    tr("Adding local profile '%1' denied. First upload profile on server").arg(name),
                    QMessageBox::Ok);
}

void FormProfileEditDialog::notSupportedElementKindError()
{
    Prompt::warning(this, tr("Warning"), tr("This element not supported for this position"), QMessageBox::Ok);
}

void FormProfileEditDialog::nextProvidersClicked()
{
    qDebug() << "next";
}

void FormProfileEditDialog::prevProvidersClicked()
{ }

void FormProfileEditDialog::reloadProfilePreviewTree(QStandardItem* item)
{
    Q_UNUSED(item)
    if (previewTimer.isActive())
        previewTimer.stop();
    // A further call starts the wait afresh: calls at 0 and 300 ms lead to one rebuild at about
    // 800 ms.
    previewTimer.start(kPreviewDelayMs);
}

void FormProfileEditDialog::reloadProfilePreviewTreeTimeout()
{
    // Stopped here so that one request gives one rebuild, whether or not the timer repeats.
    previewTimer.stop();
    rebuildPreviewTree();
}

void FormProfileEditDialog::rebuildPreviewTree()
{
    if (!formProfilesLoader || !previewModel)
        return;
    formProfilesLoader->loadProfiles(false);
    // clear() drops the header labels too, so they are set again after it.
    previewModel->clear();
    previewModel->setHorizontalHeaderLabels(
        {tr("Element tree %1").arg(profile.options() != 0 ? tr("of group") : tr("of profile")), tr("Type")});
    // The root's name comes from the store, while the rows below it come from the grids and so
    // include unsaved changes.
    const ProviderFormProfile stored = formProfilesLoader->getProfile(profileId);
    auto* root = new QStandardItem(stored.name().isEmpty() ? tr("unnamed") : stored.name());
    // Three roles tell the rows apart: UserRole + 1 holds a profile id, + 2 a provider group id
    // and + 3 a provider id. Expanding a row reads the first two to choose what to load.
    root->setData(int64Value(profileId), Qt::UserRole + 1);
    auto* kind
        = new QStandardItem(tr("editing %1").arg(profile.options() != 0 ? tr("user group") : tr("profile")));
    previewModel->appendRow({root, kind});
    QList<ProviderFormProfileItem> items;
    for (const FormProfileItemEditModel* model : qAsConst(elementModels))
        items += model->profileItems();
    appendPreviewRows(items, root);
    ui->profilePreviewTree->expand(root->index());
}

void FormProfileEditDialog::appendPreviewRows(const QList<ProviderFormProfileItem>& items,
                                              QStandardItem* parent)
{
    int row = 0;
    for (const ProviderFormProfileItem& item : items) {
        auto* caption = new QStandardItem(item.title());
        auto* kind = new QStandardItem;
        // The first id above 0 decides the kind, in the order provider, provider group,
        // sub-profile. A blank title is replaced by the name that the loader finds for that id.
        if (item.providerId() > 0) {
            if (item.title().isEmpty()) {
                Provider provider;
                providersLoader.providerById(provider, item.providerId(), true);
                caption->setText(provider.name());
            }
            caption->setData(int64Value(item.providerId()), Qt::UserRole + 3);
            kind->setText(tr("provider"));
        } else if (item.providerGroupId() > 0) {
            if (item.title().isEmpty()) {
                QMap<qint64, ProvidersGroup> groups;
                providersLoader.providerGroupssByFilter(groups,
                                                        QStringLiteral("id=%1").arg(item.providerGroupId()));
                if (groups.size() == 1)
                    caption->setText(groups.first().name());
            }
            caption->setData(int64Value(item.providerGroupId()), Qt::UserRole + 2);
            kind->setText(tr("system group"));
            // A blank child makes the row expandable; on_profilePreviewTree_expanded() swaps it
            // for the real rows, so deeper levels are loaded only when opened.
            caption->appendRow(new QStandardItem);
        } else if (item.subProfileId() > 0) {
            if (item.title().isEmpty() && formProfilesLoader)
                caption->setText(formProfilesLoader->getProfile(item.subProfileId()).name());
            caption->setData(int64Value(item.subProfileId()), Qt::UserRole + 1);
            kind->setText(tr("user group"));
            caption->appendRow(new QStandardItem);
        } else {
            caption->setText(tr("empty"));
            kind->setText(tr("undefined"));
        }
        // Rows are written from 0 on, so the parent must have no children yet, or they would be
        // replaced.
        parent->setChild(row, 0, caption);
        parent->setChild(row, 1, kind);
        ++row;
    }
}

void FormProfileEditDialog::on_profilePreviewTree_expanded(QModelIndex index)
{
    // The root row is never reloaded.
    if (!index.isValid() || index.data(Qt::UserRole + 1).toLongLong() == profileId)
        return;
    // Child rows hang from column 0, whichever column the index is in. A nested row of the edited
    // profile was turned away above like the root, so a profile that contains itself isn't
    // unfolded again.
    QStandardItem* item = previewModel ? previewModel->itemFromIndex(index.sibling(index.row(), 0)) : nullptr;
    if (!item)
        return;
    // Takes out the placeholder or the rows of an earlier expansion; new rows are written from 0
    // on, so surplus old ones would otherwise remain below them.
    item->removeRows(0, item->rowCount());
    if (!hasRole(index, Qt::UserRole + 2)) {
        if (hasRole(index, Qt::UserRole + 1) && formProfilesLoader)
            appendPreviewRows(
                formProfilesLoader->getProfile(index.data(Qt::UserRole + 1).toLongLong()).items(), item);
        return;
    }
    QMap<qint64, Provider> providers;
    providersLoader.providersByFilter(
        providers, QStringLiteral(" p.groupId=%1").arg(index.data(Qt::UserRole + 2).toLongLong()));
    int row = 0;
    for (auto it = providers.cbegin(); it != providers.cend(); ++it, ++row) {
        auto* caption = new QStandardItem(it->name());
        caption->setData(int64Value(it->id()), Qt::UserRole + 3);
        item->setChild(row, 0, caption);
        item->setChild(row, 1, new QStandardItem(tr("provider")));
    }
}

void FormProfileEditDialog::on_profilePreviewTree_activated(QModelIndex index)
{
    Q_UNUSED(index)
}
