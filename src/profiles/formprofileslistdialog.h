#pragma once

// The stored form profiles in a modal dialog over the profiles tree. List mode browses
// them and creates new empty root profiles and custom groups; select mode picks one
// profile (Select), whose id the caller reads after Accepted.

#include <QDialog>
#include <QMenu>
#include <QPointer>

class QContextMenuEvent;
class QToolBar;
class SessionManager;

namespace Ui {
class FormProfilesListDialog;
}

class FormProfilesListDialog : public QDialog
{
    Q_OBJECT
public:
    FormProfilesListDialog(SessionManager* session, bool selectMode, QWidget* parent = nullptr);
    ~FormProfilesListDialog() override;

    // 0 root profiles and custom groups, 1 root profiles, 2 custom groups: the window
    // title and the tree follow.
    void setProfilesType(int type);
    // The tree's selected profile id; -1 without a selection or with a node selected.
    qint64 selectedProfileId() const;

    bool isSelectMode() const { return m_selectMode; }
    QMenu* contextMenu() const { return m_contextMenu.data(); }

private slots:
    void treeDoubleClicked();
    void treeClicked();
    void showFormProfilesContextMenu(QContextMenuEvent* event);
    void on_actionActEditProfile_triggered();
    void on_pbClose_clicked();
    void on_pbSelect_clicked();
    void on_actAddNew_triggered();

private:
    // Opens the selected profile in the form profile editor (list mode only).
    void editSelectedProfile();

    SessionManager* m_session;  // not owned
    bool m_selectMode;
    QPointer<QMenu> m_contextMenu;
    QToolBar* m_toolBar;
    Ui::FormProfilesListDialog* ui;
};
