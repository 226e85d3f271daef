#pragma once

// The maximised modal dialog "Provider form profile": the operator places the elements of
// one form profile on the provider screen of the form project (or, in the extended editor,
// on one table of a chosen size). Each provider table of the screen gets an element table
// laid over it; elements come from the providers tree and the custom groups tree. A
// preview tree shows the elements and expands into sub-profiles and groups; Save writes
// the profile through the form profile store.

#include "clock.h"
#include "providerformprofile.h"
#include "providersloader.h"

#include <QDialog>
#include <QItemSelection>
#include <QList>
#include <QMap>
#include <QModelIndex>
#include <QPointer>

class FormProfileItemEditModel;
class FormProfileItemsModel_DEPRECATED;
class FormProfilesLoader;
class QStandardItem;
class QStandardItemModel;
class QTableView;
class SessionManager;

namespace Ui {
class FormProfileEditDialog;
}

class FormProfileEditDialog : public QDialog
{
    Q_OBJECT
public:
    FormProfileEditDialog(SessionManager* session, qint64 profileId, bool extendedEditor,
                          QWidget* parent = nullptr);
    ~FormProfileEditDialog() override;

    bool isExtendedEditor() const { return extendedEditor; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void on_profileTable_doubleClicked(QModelIndex index);
    void tableViewDoubleClicked(QModelIndex index);
    void on_pbSave_clicked();
    void profileSelectionChanged(QItemSelection, QItemSelection);
    void on_pbDeleteItems_clicked();
    void on_pbClose_clicked();
    void on_pbChangeImage_clicked();
    void addLocalSubprofileError(QString name);
    void notSupportedElementKindError();
    void nextProvidersClicked();
    void prevProvidersClicked();
    void on_pbDeleteImage_clicked();
    void on_sbRows_valueChanged(int);
    void on_sbColumns_valueChanged(int);
    void on_profilePreviewTree_expanded(QModelIndex index);
    void reloadProfilePreviewTree(QStandardItem* item = nullptr);
    void reloadProfilePreviewTreeTimeout();
    void on_profilePreviewTree_activated(QModelIndex index);

private:
    void loadProvidersWidget();
    void setupElementTables(const QString& prefix);
    void loadProfile();
    void showProfileImage();
    FormProfileItemEditModel* modelForItem(int index) const;
    void distributeItems();
    QMap<int, ProviderFormProfileItem> collectItems() const;
    // The elements a save writes: the cells, then the shown elements that no cell holds
    // (beyond the tables' capacity), then the removed ones.
    QList<ProviderFormProfileItem> elementsToSave() const;
    void applyGridSize();
    void rebuildPreviewTree();
    void appendPreviewRows(const QList<ProviderFormProfileItem>& items, QStandardItem* parent);
    int totalCapacity() const;

    Ui::FormProfileEditDialog* ui;
    SessionManager* session;  // not owned
    qint64 profileId;
    QString profileLocalUid;
    bool extendedEditor;
    ProviderFormProfile profile;
    QPointer<FormProfileItemsModel_DEPRECATED> itemsModel;
    QPointer<QStandardItemModel> previewModel;
    QPointer<FormProfilesLoader> formProfilesLoader;
    ProvidersLoader providersLoader;
    QString newImageFile;
    QList<QTableView*> elementViews;
    QList<FormProfileItemEditModel*> elementModels;
    bool gridSizeSync = true;
    SeamTimer previewTimer;
    // Images picked in the element dialog and not yet written: image name -> picked file.
    QMap<QString, QString> pendingItemImages;
};
