/*
 * Hosts the style editor in select mode: the editor's two signals close the dialog as rejected or
 * accepted. The chosen key is not copied here but read from the embedded editor, so it is
 * available only while this dialog object exists.
 */
#include "themeeditordialog.h"

#include "themeeditor.h"
#include "ui_themeeditordialog.h"

ThemeEditorDialog::ThemeEditorDialog(SessionManager* sessionManager, QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::ThemeEditorDialog)
    , session(sessionManager)
{
    ui->setupUi(this);
    ui->wgtThemeEditor->setSession(session, true);
    connect(ui->wgtThemeEditor, &ThemeEditor::dialogCancel, this, &ThemeEditorDialog::dialogCancel);
    connect(ui->wgtThemeEditor, &ThemeEditor::dialogAccepted, this, &ThemeEditorDialog::dialogAccepted);
}

ThemeEditorDialog::~ThemeEditorDialog()
{
    delete ui;
}

QString ThemeEditorDialog::selectedStyle() const
{
    return ui->wgtThemeEditor->selectedStyleKey();
}

void ThemeEditorDialog::dialogCancel()
{
    reject();
}

void ThemeEditorDialog::dialogAccepted()
{
    accept();
}
