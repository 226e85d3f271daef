#pragma once

// The modal dialog in which the operator edits one form profile or custom group as a tree
// of elements: providers and system groups dragged from the providers tree, custom groups
// from the custom groups list, moves inside the tree, five element actions, the profile's
// name, image and change profile, and Save. All changes go to working copies of the
// profiles the editor touched; only Save writes them (and a new user group, written when
// it is created).

#include "formprofilesloader.h"
#include "profileimages.h"
#include "provider.h"
#include "providerformprofile.h"
#include "providersgroup.h"
#include "providersloader.h"

#include <QDialog>
#include <QHash>
#include <QIcon>
#include <QItemSelection>
#include <QMap>
#include <QModelIndex>
#include <QSet>
#include <QVariantMap>

#include <memory>

class FormProfileEditorModel;
class QContextMenuEvent;
class QMenu;
class QStandardItem;
class QToolBar;
class SessionManager;

namespace Ui {
class FormProfileEditor;
}

class FormProfileEditor : public QDialog
{
    Q_OBJECT
public:
    FormProfileEditor(SessionManager* sessionManager, qint64 editedProfileId, QWidget* parent = nullptr);
    ~FormProfileEditor() override;

    // Whether a save wrote at least one profile; the caller reloads its list then.
    bool isSaved() const { return saved; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void on_tvEditorTree_expanded(QModelIndex index);
    void showModelMessage(QString msg);
    void moveOrInsertItem(QModelIndex index, qint64 targetProfileId, int row, QVariantMap record, bool move,
                          int displayedEndIndex);
    void replaceItems(QModelIndex index, qint64 targetProfileId, int start, int end, bool replace,
                      int displayedEndIndex);
    void on_pbSave_clicked();
    void on_tvEditorTree_doubleClicked(QModelIndex);
    void on_actEditItem_triggered();
    void treeSelectionChanged(QItemSelection sel1, QItemSelection sel2);
    void on_actRemoveItem_triggered();
    void on_pbChangeImage_clicked();
    void on_pbDeleteImage_clicked();
    void on_actCreateSubprofile_triggered();
    void on_actCreateEmptyElement_triggered();
    void on_leProfileName_editingFinished();
    void on_actSaveImage_triggered();
    void on_tbResetChangeFormProfile_clicked();
    void on_tbSelectChangeFormProfile_clicked();

private:
    ProviderFormProfile profileById(qint64 id);
    void storeProfile(const ProviderFormProfile& profile);
    // The working copy itself (made when missing), and its element list taken out of it.
    ProviderFormProfile& workingCopy(qint64 id);
    static QList<ProviderFormProfileItem> takeItems(ProviderFormProfile& profile);
    QModelIndex selectedRow() const;
    void showProfileImage();
    QString itemImagePath(const ProviderFormProfileItem& item);
    void buildTree();
    void fillProfileRows(const QList<ProviderFormProfileItem>& items, QStandardItem* parent);
    void updateChangeProfileLabel();
    void showContextMenu(QContextMenuEvent* event);

    // One query each for the providers, groups and image descriptors of the elements that
    // a fill shows and that no earlier fill read.
    void prefetch(const QList<ProviderFormProfileItem>& items);
    // The texts and image of a provider's or system group's row, made once per id.
    struct RowTexts
    {
        QString name;
        QString tooltip;
        QString kind;
        QString imagePath;
        QIcon icon;  // of imagePath
    };
    const RowTexts& providerTexts(qint64 providerId);
    const RowTexts& groupTexts(qint64 groupId);
    // References into the caches, valid while the editor lives.
    const ProviderHeader& cachedProvider(qint64 id);
    const ProvidersGroup& cachedGroup(qint64 id);
    const QString& descriptorPath(qint64 imgId);
    QIcon cachedIcon(const QString& path);
    // The icons folder's file of a name that passed the plain-name check, once per name.
    QString iconPath(const QString& name);
    bool ownDealer(const ProviderFormProfile& profile) const { return profile.dealerId() == dealerId; }
    // The word for a profile's kind in one sentence: the custom group word or the profile word.
    static QString kindWord(const ProviderFormProfile& profile, const QString& groupWord,
                            const QString& profileWord);

    // The create actions' target: the profile, the row to rebuild and the position (-1: append).
    bool createTarget(ProviderFormProfile& target, QModelIndex& rebuild, int& position);
    QString createQuestion(bool group, const QModelIndex& selected, const ProviderFormProfile& target) const;
    void placeElement(qint64 profileId, ProviderFormProfileItem element, int position,
                      const QModelIndex& rebuild);
    static ProviderFormProfileItem newElement(qint64 ownerId);
    // Rebuilds the children of the row and makes child row, column 0 current (none for -1).
    void rebuildRows(const QModelIndex& index, int currentRow);

    Ui::FormProfileEditor* ui;
    SessionManager* session;  // not owned
    qint64 profileId;
    FormProfilesLoader profilesLoader;
    ProvidersLoader providersLoader;
    FormProfileEditorModel* model;
    QMap<qint64, ProviderFormProfile> profiles;
    QString iconsDir;
    QToolBar* toolBar;
    QMenu* contextMenu;
    QString newImageFile;
    qint64 dealerId = -1;
    bool saved = false;
    // Row texts with placeholders, translated once.
    const QString providerKindFormat;
    const QString providerTipFormat;
    const QString groupKindFormat;

    // Images picked in the element dialog and not yet written: image name -> picked file.
    QMap<QString, QString> pendingItemImages;
    QHash<qint64, ProviderHeader> providerCache;
    QHash<qint64, ProvidersGroup> groupCache;
    QHash<qint64, QString> descriptorPaths;
    QHash<QString, QIcon> iconCache;
    std::unique_ptr<ProfileImages::IconFolder> iconFolder;
    QHash<qint64, RowTexts> providerRowTexts;
    QHash<qint64, RowTexts> groupRowTexts;
};
