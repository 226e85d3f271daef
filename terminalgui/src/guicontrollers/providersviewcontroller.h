#pragma once

// Runs the providers screen of a form project as the kiosk does: it picks the form that
// the current menu level needs (the standard providers screen, the custom root screen, a
// custom group or sub-profile screen), fills its provider tables page by page from the
// selection model over the local box database, walks down into groups and sub-profiles
// and back, keeps the page macros of the session current and reports the provider that
// the user touches. The preview's instance is interactive and loads its screens into the
// viewer; the screen editor's instance has no viewer and wires nothing.

#include "baseguicontroller.h"
#include "provider.h"
#include "providerformprofileitem.h"
#include "providersselectmodel.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QModelIndex>
#include <QObject>
#include <QPointer>
#include <QString>

class FormProfilesLoader;
class FormViewer;

class ProvidersTableWidget;
class PushButton;

class ProvidersViewController : public QObject, public BaseGuiController
{
    Q_OBJECT
public:
    ProvidersViewController(SessionManager* session, FormViewer* viewer, bool interactive,
                            QObject* parent = nullptr);
    ~ProvidersViewController() override;

    // Binds the given form, or with null loads, binds and shows the form of the level.
    void setupUi(WidgetsController* ui);
    // Binds the form's tables, buttons and quick searches; signals are connected only
    // when the instance is interactive and connectSignals is true.
    void setUi(WidgetsController* ui, bool connectSignals);
    // Chooses the form of the current level, loads it into the viewer if needed, binds and
    // shows it.
    void loadUi();
    // Fills the tables from the model's current page.
    void reloadProvidersTable();
    // The profile at the top of the menu; shows the top level.
    void setRootProfileId(const qint64& id);
    void showSubProfile(qint64 subProfileId);
    // The sub-profile with that local uid (0 when unknown).
    void showSubProfileByUid(const QString& localUid);
    // The editor's preview of a sub-profile (id 1 or more) or else a group (not -1): the
    // level and the selection change, the tables are not filled.
    void showLevel(qint64 subProfileId, qint64 groupId);

    bool isBackAlwaysVisible() const { return backAlwaysVisible; }
    void setBackAlwaysVisible(bool visible) { backAlwaysVisible = visible; }
    qint64 getRootProfileId() const { return rootProfileId; }

    // The state of the walk, for the owner of the screen.
    ProvidersSelectModel* selectModel() const { return model; }
    QMap<int, ProvidersTableWidget*> providerTables() const { return tables; }
    qint64 currentLevelId() const { return levelId; }
    bool isGroupLevel() const { return groupLevel; }
    // The kinds of the level's provider table cells, one entry per cell.
    QList<int> currentCells() const;

signals:
    void providerSelected(Provider provider, ProviderFormProfileItem formItem);
    void back();
    void showPayPack(bool canClosed, bool withoutFixSumm);
    void showInfo();
    void searchPay();

public slots:
    void loadRoot(bool forceReload = false);

private slots:
    void onActivate(QModelIndex index);
    void pbPrevClicked();
    void pbPrevPageClicked();
    void pbNextClicked();
    void pbInfoClicked();
    void pbMainPageClicked();
    void pbPayPackClicked();
    void pbPaySearchClicked();
    void resetControlButtons();
    void favoritesBack();
    void favoritesNext();
    void payPackChanged(int count);

private:
    // The form file of the current level; empty without a project.
    QString levelScreenPath() const;
    // The cells of a screen file, read once per path and modification.
    QList<int> screenCells(const QString& path) const;
    void selectLevel(qint64 filterId, int filterRole, bool forceReload);

    QPointer<ProvidersSelectModel> model;
    QPointer<ProvidersSelectModel> favoritesModel;
    QMap<int, ProvidersTableWidget*> tables;
    PushButton* prevButton = nullptr;
    QPointer<PushButton> pagePrevButton;
    PushButton* nextButton = nullptr;
    PushButton* mainPageButton = nullptr;
    PushButton* payPackButton = nullptr;
    PushButton* infoButton = nullptr;
    PushButton* paySearchButton = nullptr;
    qint64 rootProfileId = -1;
    bool backAlwaysVisible = false;
    FormViewer* viewer = nullptr;  // not owned; null in the editor
    bool interactive = false;
    qint64 levelId = -1;
    bool groupLevel = false;
    FormProfilesLoader* profilesLoader = nullptr;

    struct CachedCells
    {
        QDateTime modified;
        qint64 size = -1;
        QList<int> kinds;
    };
    mutable QHash<QString, CachedCells> cellsCache;
};
