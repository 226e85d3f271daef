/*
 * Hosts the translations editor in a dialog: the constructor hands it the session and then fills
 * its table, and Ok closes the dialog only once the save has succeeded.
 */
#include "projecttranslationdialog.h"

#include "translationseditor.h"

#include "ui_projecttranslationdialog.h"

ProjectTranslationDialog::ProjectTranslationDialog(SessionManager* session, QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::ProjectTranslationDialog)
    , m_session(session)
{
    ui->setupUi(this);
    // The editor gets its session before it is asked to load the table.
    ui->translationsEditor->setSession(m_session);
    ui->translationsEditor->reloadTranslationsTable();
}

ProjectTranslationDialog::~ProjectTranslationDialog()
{
    delete ui;
}

TranslationsEditor* ProjectTranslationDialog::translationsEditor() const
{
    return ui->translationsEditor;
}

void ProjectTranslationDialog::on_pbOk_clicked()
{
    // A failed save keeps the dialog open with the texts typed, after a warning.
    if (ui->translationsEditor->saveProjectOrWarn())
        accept();
}
