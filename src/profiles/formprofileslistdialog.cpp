/*
 * Wraps the profiles tree in a dialog with two behaviours fixed at construction by m_selectMode.
 * In list mode the toolbar, the context menu and a double click lead to the editor or to creating
 * a profile, and the tree is reloaded after a change was stored. In select mode those routes are
 * closed and the Select button ends the dialog. The selection itself lives in the tree widget, so
 * each handler asks selectedProfileId() afresh instead of keeping an id.
 */
#include "formprofileslistdialog.h"

#include "formprofileeditor.h"
#include "formprofilesloader.h"
#include "formprofilesview.h"
#include "profileviewsresources.h"
#include "prompt.h"
#include "ui_formprofileslistdialog.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QToolBar>
#include <QtDebug>

FormProfilesListDialog::FormProfilesListDialog(SessionManager* session, bool selectMode, QWidget* parent)
    : QDialog(parent)
    , m_session(session)
    , m_selectMode(selectMode)
    , m_contextMenu(new QMenu(this))
    , m_toolBar(new QToolBar(this))
    , ui(new Ui::FormProfilesListDialog)
{
    // The action icons are read while the form is built.
    initProfileViewsResources();
    ui->setupUi(this);
    // The form holds just an empty host widget; the toolbar made in the constructor's initializer
    // list is put into its layout.
    ui->wgtToolBar->layout()->addWidget(m_toolBar);
    ui->lbToolBal->hide();

    connect(ui->wgtProfilesTree, &FormProfilesView::doubleClicked, this,
            &FormProfilesListDialog::treeDoubleClicked);
    connect(ui->wgtProfilesTree, &FormProfilesView::needContextMenu, this,
            &FormProfilesListDialog::showFormProfilesContextMenu);
    connect(ui->wgtProfilesTree, &FormProfilesView::treeClicked, this, &FormProfilesListDialog::treeClicked);

    m_toolBar->layout()->setContentsMargins(0, 0, 0, 0);
    m_toolBar->addAction(ui->actAddNew);
    m_toolBar->addAction(ui->actionActEditProfile);

    ui->wgtToolBar->setVisible(!m_selectMode);
    // Editing starts disabled because nothing has been clicked yet; treeClicked() and the context
    // menu handler switch it by the current selection.
    ui->actionActEditProfile->setEnabled(false);
    ui->actionActRemoveProfile->setVisible(false);
    if (!m_selectMode) {
        m_contextMenu->addAction(ui->actionActEditProfile);
        m_contextMenu->addAction(ui->actionActRemoveProfile);
        ui->pbSelect->hide();
    }
}

FormProfilesListDialog::~FormProfilesListDialog()
{
    // The widgets, the menu and the toolbar are children of the dialog and go with it; the Ui
    // object is no QObject and has to be deleted by hand.
    delete ui;
}

void FormProfilesListDialog::setProfilesType(int type)
{
    switch (type) {
    case 0:
        setWindowTitle(tr("Provider form profiles"));
        break;
    case 1:
        setWindowTitle(tr("Root profiles"));
        break;
    case 2:
        setWindowTitle(tr("Custom groups"));
        break;
    // An unknown type blanks the title but is still passed on to the tree.
    default:
        setWindowTitle(QString());
        break;
    }
    ui->wgtProfilesTree->setProfilesType(type);
}

qint64 FormProfilesListDialog::selectedProfileId() const
{
    return ui->wgtProfilesTree->selectedProfileId();
}

void FormProfilesListDialog::treeDoubleClicked()
{
    if (!m_selectMode)
        editSelectedProfile();
}

void FormProfilesListDialog::treeClicked()
{
    // Disabled first, so that a click on a node, whose id is not positive, cannot leave the action
    // enabled from an earlier profile.
    ui->actionActEditProfile->setEnabled(false);
    if (selectedProfileId() > 0)
        ui->actionActEditProfile->setEnabled(true);
}

// The event belongs to Qt and lives just for its delivery, so this slot needs a direct connection;
// exec() blocks here until the menu closes.
void FormProfilesListDialog::showFormProfilesContextMenu(QContextMenuEvent* event)
{
    ui->actionActEditProfile->setEnabled(false);
    const qint64 id = selectedProfileId();
    qDebug() << "Selected form profile id:" << id;
    if (id <= 0 || !event)
        return;
    ui->actionActEditProfile->setEnabled(true);
    if (m_contextMenu)
        m_contextMenu->exec(event->globalPos());
}

void FormProfilesListDialog::on_actionActEditProfile_triggered()
{
    editSelectedProfile();
}

void FormProfilesListDialog::editSelectedProfile()
{
    const qint64 id = selectedProfileId();
    // Repeats the checks of the callers, because the action and the double click both end here.
    if (m_selectMode || id <= 0)
        return;
    FormProfileEditor editor(m_session, id, nullptr);
    editor.exec();
    // isSaved() decides, not the result of exec(), so the tree is rebuilt only after the editor
    // has stored something.
    if (editor.isSaved())
        ui->wgtProfilesTree->reload();
}

void FormProfilesListDialog::on_pbClose_clicked()
{
    // In select mode closing must report Rejected, or the caller would take the current row as
    // chosen. In list mode there is no choice to refuse.
    if (m_selectMode)
        reject();
    else
        accept();
}

void FormProfilesListDialog::on_pbSelect_clicked()
{
    if (selectedProfileId() != -1) {
        accept();
        return;
    }
    Prompt::warning(this, tr("Warning"), tr("No selected item"), QMessageBox::Ok);
}

void FormProfilesListDialog::on_actAddNew_triggered()
{
    // The handler works with positions in this list: 0 cancels, 1 creates a root profile, 2 a
    // custom group. Reordering the buttons means changing the tests below.
    const QList<PromptButton> buttons{{tr("Cancel\n"), QMessageBox::RejectRole},
                                      {tr("Root\nprofile"), QMessageBox::YesRole},
                                      {tr("Custom\ngroup"), QMessageBox::NoRole}};
    int index = Prompt::choice(nullptr, QMessageBox::Question, tr("Warning"),
                               tr("Select object kind what you want to create"), buttons);
    // An answer outside the list, such as -1, counts as Cancel, so nothing is created without a
    // button having been chosen.
    if (index < 0 || index > 2)
        index = 0;
    qDebug() << "Create new form profile, answer:" << index;
    if (index == 0)
        return;
    const bool root = index == 1;
    FormProfilesLoader store(nullptr);
    if (!store.createNewProfileOrGroup(root)) {
        // The store has logged the database's own error.
        Prompt::warning(this, tr("Error"), tr("Error inserting to local database"), QMessageBox::Ok);
        return;
    }
    ui->wgtProfilesTree->reload();
    Prompt::information(this, tr("Complete"),
                        tr("%1 to loacal database")
                            .arg(root ? tr("New root profile inserted") : tr("New custom group inserted")),
                        QMessageBox::Ok);
}
