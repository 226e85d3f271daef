/*
 * Shows a provider menu one level at a time, the level being the root profile, a sub-profile or a
 * group. levelId and groupLevel name the level and choose its screen file and cell kinds, while
 * the model filters and pages the entries. Opening a level means setting these two, loading the
 * screen, filtering the model and then redrawing the tables. The first screen with provider
 * widgets creates the model, which later screens share. A picked provider and leaving the menu are
 * reported by signals.
 */
#include "providersviewcontroller.h"

#include "formprofilesloader.h"
#include "formproject.h"
#include "formviewer.h"
#include "provideritemwidget.h"
#include "providerquicksearchwidget.h"
#include "providersselectmodel.h"
#include "providerstablewidget.h"
#include "pushbutton.h"
#include "sessionmanager.h"
#include "widgetscontroller.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

namespace {

constexpr int kGroupRole = Qt::UserRole + 2;
constexpr int kSubProfileRole = Qt::UserRole + 3;
constexpr int kEntryRole = Qt::UserRole + 5;
constexpr int kImagePathRole = Qt::UserRole + 10;

}  // namespace

ProvidersViewController::ProvidersViewController(SessionManager* sessionManager, FormViewer* formViewer,
                                                 bool isInteractive, QObject* parent)
    : QObject(parent)
    , BaseGuiController(sessionManager)
    , viewer(formViewer)
    , interactive(isInteractive)
    , profilesLoader(new FormProfilesLoader(this))
{
    // levelScreenPath looks profiles up in this loader, so it is filled before a screen is chosen.
    profilesLoader->loadProfiles(false);
}

ProvidersViewController::~ProvidersViewController() = default;

// Widgets handed in are wired as a new screen, so passing the same set twice to an interactive
// controller would connect its buttons twice. Null loads the screen of the current level instead.
void ProvidersViewController::setupUi(WidgetsController* widgets)
{
    qDebug() << "setupUi";
    if (widgets)
        setUi(widgets, true);
    else
        loadUi();
}

// Falls back to the common providers form when no custom screen applies, also for a profile whose
// id is not positive. The custom root screen is tried before the sub-profile screen. Without a
// project the path is empty, which screenCells answers with an empty list.
QString ProvidersViewController::levelScreenPath() const
{
    FormProject* project = session ? session->currentProject() : nullptr;
    if (!project)
        return QString();
    if (groupLevel)
        return project->hasCustomGroupScreen(levelId) ? project->customGroupScreenPath(levelId)
                                                      : project->providersFormPath();
    const ProviderFormProfile profile = profilesLoader->getProfile(levelId);
    if (profile.id() > 0) {
        if (project->bindedFormProfileId() == profile.localUid() && project->hasCustomRootScreen())
            return project->customRootScreenPath();
        if (project->hasCustomSubprofileScreen(profile.localUid())) {
            // A uid that fails this test is logged and the common form is used, since the uid has
            // to name the screen file.
            if (FormProject::isSubprofileUid(profile.localUid()))
                return project->customSubprofileScreenPath(profile.localUid());
            qWarning() << "Refused the sub-profile id" << profile.localUid()
                       << "- it cannot name a screen file";
        }
    }
    return project->providersFormPath();
}

QList<int> ProvidersViewController::screenCells(const QString& path) const
{
    FormProject* project = session ? session->currentProject() : nullptr;
    if (!project || path.isEmpty())
        return QList<int>();
    const QFileInfo info(path);
    const QDateTime modified = info.exists() ? info.lastModified() : QDateTime();
    const qint64 size = info.exists() ? info.size() : -1;
    const auto cached = cellsCache.constFind(path);
    // A cached list holds only while the file's time and size are unchanged, so an edited form is
    // read again. A missing file is recorded with size -1, unlike the 0 of an empty file, so its
    // entry lapses once the file appears.
    if (cached != cellsCache.constEnd() && cached->modified == modified && cached->size == size)
        return cached->kinds;
    CachedCells entry;
    entry.modified = modified;
    entry.size = size;
    project->screenCells(path, entry.kinds);
    cellsCache.insert(path, entry);
    return entry.kinds;
}

QList<int> ProvidersViewController::currentCells() const
{
    return screenCells(levelScreenPath());
}

void ProvidersViewController::loadUi()
{
    qDebug() << "loadUi";
    if (!session || !session->currentProject() || !viewer)
        return;
    const QString path = levelScreenPath();
    // A screen the viewer already holds is taken as wired; connecting its buttons again would run
    // their slots twice for one click.
    if (WidgetsController* loaded = viewer->widgetsController(path)) {
        setUi(loaded, false);
        viewer->showScreen(path);
        return;
    }
    // Without a file the screen shown before and its widgets stay in place, although the caller
    // goes on with the level it has set.
    if (!QFile::exists(path))
        return;
    viewer->loadFromFile(path, path);
    setUi(viewer->widgetsController(path), true);
    viewer->showScreen(path);
}

void ProvidersViewController::setUi(WidgetsController* widgets, bool connectSignals)
{
    BaseGuiController::setUi(widgets);
    qDebug() << "setupUi";
    tables.clear();
    if (!ui)
        return;
    // A controller that is not interactive still fills the tables and button members but connects
    // no signals.
    const bool wire = interactive && connectSignals;

    const QMap<int, QWidget*> found = ui->widgetsByNamePrefix(QStringLiteral("providerWidget"));
    if (!found.isEmpty()) {
        int pageSize = 0;
        for (auto it = found.cbegin(); it != found.cend(); ++it) {
            auto* table = qobject_cast<ProvidersTableWidget*>(it.value());
            if (!table)
                continue;
            tables.insert(it.key(), table);
            // A page holds the cells of all tables together: one table of 3 by 4 and one of 2 by 4
            // give a page size of 20.
            pageSize += table->rowCount() * table->colCount();
        }
        if (model) {
            model->setPageSize(pageSize);
            // A new profile empties the model's pages; the same one keeps the page on show.
            if (model->profileId() != rootProfileId)
                model->setProfileId(rootProfileId);
        } else {
            model = new ProvidersSelectModel(pageSize, 0, this);
            model->setProfileId(rootProfileId);
        }
        // The model outlives a single screen, so without the unique connection each newly loaded
        // screen would add another call of resetControlButtons.
        if (wire)
            connect(model.data(), &ProvidersSelectModel::selectFinished, this,
                    &ProvidersViewController::resetControlButtons, Qt::UniqueConnection);
    }

    using Slot = void (ProvidersViewController::*)();
    // pagePrevButton is not a plain pointer, so its address does not fit the table below; this
    // local stands in for it and is copied over after the loop.
    PushButton* pagePrev = nullptr;
    const struct
    {
        const char* name;
        PushButton** member;
        Slot slot;
    } buttons[] = {
        {"btnProvidersWidgetPrev", &prevButton, &ProvidersViewController::pbPrevClicked},
        {"btnProvidersWidgetPagePrev", &pagePrev, &ProvidersViewController::pbPrevPageClicked},
        {"btnProvidersWidgetNext", &nextButton, &ProvidersViewController::pbNextClicked},
        {"btnProvidersWidgetInformation", &infoButton, &ProvidersViewController::pbInfoClicked},
        {"btnProvidersWidgetMainPage", &mainPageButton, &ProvidersViewController::pbMainPageClicked},
        {"btnProvidersWidgetPayPack", &payPackButton, &ProvidersViewController::pbPayPackClicked},
        {"btnProvidersWidgetPaySearch", &paySearchButton, &ProvidersViewController::pbPaySearchClicked},
    };
    // A member is overwritten even when the screen has no such button, so it does not go on
    // pointing to a button of the screen before.
    for (const auto& entry : buttons) {
        auto* button = qobject_cast<PushButton*>(ui->getWidgetByNamePrefix(QLatin1String(entry.name)));
        *entry.member = button;
        if (button && wire)
            connect(button, &PushButton::clicked, this, entry.slot);
    }
    pagePrevButton = pagePrev;

    if (wire) {
        for (ProviderQuickSearchWidget* search : ui->providerQuickSearchWidgets())
            connect(search, &ProviderQuickSearchWidget::providerSelected, this,
                    &ProvidersViewController::providerSelected);
    }

    if (session && session->currentTheme())
        ui->startShowAnimations();
    playScreenSound();
}

void ProvidersViewController::reloadProvidersTable()
{
    qDebug() << "RELOAD PROVIDERS TABLE";
    const QList<int> cells = currentCells();
    if (!model)
        return;
    // The page macros are refreshed even when the screen has no tables to fill.
    if (session) {
        session->setMacroValue(QStringLiteral("providers.currentPage"),
                               QStringLiteral("%1").arg(model->currentPage()));
        session->setMacroValue(QStringLiteral("providers.pagesCount"),
                               QStringLiteral("%1").arg(model->pagesCount()));
    }
    const QList<QModelIndex> indexes = model->cellIndexes(cells);
    if (tables.isEmpty() || indexes.isEmpty())
        return;
    // The counter runs on across the tables and counts skipped places too: after a table of 2 by 3
    // the next one starts at index 6. Places past the last index or without an entry stay as
    // resetTable left them.
    int cell = 0;
    for (ProvidersTableWidget* table : qAsConst(tables)) {
        const int rows = table->rowCount();
        const int columns = table->colCount();
        table->resetTable(rows, columns);
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column, ++cell) {
                if (cell >= indexes.size())
                    continue;
                const QModelIndex& index = indexes.at(cell);
                if (!index.data(kEntryRole).toBool())
                    continue;
                ProviderItemWidget* item
                    = table->setItem(row, column, index, index.data(kImagePathRole).toString(),
                                     index.data(Qt::DisplayRole).toString());
                if (interactive && item)
                    connect(item, &ProviderItemWidget::activate, this, &ProvidersViewController::onActivate);
            }
        }
        table->updateItemsGeometry();
    }
}

void ProvidersViewController::selectLevel(qint64 filterId, int filterRole, bool forceReload)
{
    if (!model)
        return;
    // The cell kinds go in before the filter, so that the new level is paged by its own screen's
    // layout and not by the last one's.
    model->setCellKinds(currentCells());
    model->filterProviders(filterId, filterRole, forceReload);
}

// An existing model gets the new id before loadRoot, so setUi finds it equal and does not set it
// again. With no model yet, setUi creates one from rootProfileId.
void ProvidersViewController::setRootProfileId(const qint64& id)
{
    rootProfileId = id;
    levelId = id;
    groupLevel = false;
    if (model)
        model->setProfileId(id);
    loadRoot(false);
}

void ProvidersViewController::loadRoot(bool forceReload)
{
    // The level is set first because loadUi picks the screen from it.
    levelId = rootProfileId;
    groupLevel = false;
    loadUi();
    // The model can still be null here, as setUi creates it only for a screen that has provider
    // widgets.
    if (!model)
        return;
    // The history is emptied so that Prev does not lead back into levels visited before the return
    // to the root. A filter id of -1 stands for the root, as in pbPrevClicked.
    model->clearFilterHistory();
    selectLevel(-1, -1, forceReload);
    reloadProvidersTable();
}

void ProvidersViewController::showSubProfile(qint64 subProfileId)
{
    levelId = subProfileId;
    groupLevel = false;
    loadUi();
    if (!model)
        return;
    selectLevel(subProfileId, kSubProfileRole, false);
    reloadProvidersTable();
}

void ProvidersViewController::showSubProfileByUid(const QString& localUid)
{
    showSubProfile(profilesLoader->getProfileByLocalUid(localUid).id());
}

// Changes the level and filters the model with a forced reload, but loads no screen and redraws no
// table. A sub-profile id of 1 or more wins over the group: (7, 3) opens sub-profile 7, (0, 3)
// opens group 3 and (0, -1) changes nothing.
void ProvidersViewController::showLevel(qint64 subProfileId, qint64 groupId)
{
    if (!model)
        return;
    if (subProfileId >= 1) {
        levelId = subProfileId;
        groupLevel = false;
        selectLevel(subProfileId, kSubProfileRole, true);
    } else if (groupId != -1) {
        levelId = groupId;
        groupLevel = true;
        selectLevel(groupId, kGroupRole, true);
    }
}

void ProvidersViewController::onActivate(QModelIndex index)
{
    if (!index.isValid() || !index.model() || !model)
        return;
    if (ProvidersSelectModel::isGroup(index)) {
        groupLevel = true;
        // The id is taken from the index before loadUi, because setUi may change the model that
        // the index belongs to.
        levelId = ProvidersSelectModel::getGroupId(index);
        loadUi();
        if (!model)
            return;
        selectLevel(levelId, kGroupRole, false);
        reloadProvidersTable();
    } else if (ProvidersSelectModel::isSubProfile(index)) {
        showSubProfile(ProvidersSelectModel::getSubProfileId(index));
    } else if (ProvidersSelectModel::isProvider(index)) {
        emit providerSelected(model->getProvider(index), model->getFormItem(index));
    }
}

void ProvidersViewController::pbPrevClicked()
{
    if (!model)
        return;
    // This is read before loadUi, which replaces pagePrevButton with that of the screen being
    // entered. When the screen has a separate button for pages, Prev goes back to the previous
    // distinct filter; otherwise it takes a single step back.
    const bool wholeLevel = !pagePrevButton.isNull();
    qint64 filterId = -1;
    int filterRole = -1;
    int offset = 0;
    if (wholeLevel)
        model->previousDistinctFilter(filterId, filterRole, offset);
    else
        model->previousFilter(filterId, filterRole, offset);
    const bool group = filterRole == kGroupRole;
    // The target is looked up before the step is made, so that its screen and cell kinds are ready
    // when the model moves. The group flag is compared as well, since a group and a profile may
    // share a number. A target of -1 is turned into rootProfileId.
    if (filterId != levelId || group != groupLevel) {
        if (filterId == -1) {
            levelId = rootProfileId;
            groupLevel = false;
        } else {
            levelId = filterId;
            groupLevel = group;
        }
        loadUi();
        if (!model)
            return;
        model->setCellKinds(currentCells());
    }
    const bool stepped = wholeLevel ? model->backToPreviousFilter() : model->stepBack();
    reloadProvidersTable();
    // When the model could not step back, the menu has nothing earlier to show and the owner is
    // told to leave it.
    if (!stepped)
        emit back();
}

void ProvidersViewController::pbPrevPageClicked()
{
    if (!model)
        return;
    // Paging keeps the level and its screen, so a redraw is enough; it also updates the page
    // macros.
    model->prevPage();
    reloadProvidersTable();
}

void ProvidersViewController::pbNextClicked()
{
    if (!model)
        return;
    model->nextPage();
    reloadProvidersTable();
}

void ProvidersViewController::pbInfoClicked()
{
    emit showInfo();
}

void ProvidersViewController::pbMainPageClicked()
{
    // The menu returns to its root before the signal goes out, so it is already there when the
    // owner reacts.
    loadRoot(true);
    emit back();
}

void ProvidersViewController::pbPayPackClicked()
{
    emit showPayPack(true, false);
}

void ProvidersViewController::pbPaySearchClicked()
{
    emit searchPay();
}

// Runs on the model's selectFinished in an interactive controller. For Next and Prev the inner
// button is shown or hidden, for the page button the whole widget, which appears once the offset
// is above 0, that is past the first page.
void ProvidersViewController::resetControlButtons()
{
    if (!model)
        return;
    if (nextButton && nextButton->pushButton())
        nextButton->pushButton()->setVisible(model->hasNextPage());
    if (prevButton && prevButton->pushButton())
        prevButton->pushButton()->setVisible(backAlwaysVisible || model->hasPrevPage());
    if (pagePrevButton)
        pagePrevButton->setVisible(model->offset() > 0);
}

// Moves favoritesModel alone; the provider tables are drawn from the other model, so they are not
// redrawn here.
void ProvidersViewController::favoritesBack()
{
    if (favoritesModel)
        favoritesModel->stepBack();
}

void ProvidersViewController::favoritesNext()
{
    if (favoritesModel)
        favoritesModel->nextPage();
}

void ProvidersViewController::payPackChanged(int count)
{
    Q_UNUSED(count)
}
