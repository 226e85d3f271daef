#pragma once

#include <QDialog>

namespace Ui {
class ProjectTranslationDialog;
}

class SessionManager;
class TranslationsEditor;

// The window in which the operator translates the open project: it hosts the
// translations editor, fills it on opening and has it save on Ok; a save that fails warns
// and leaves the dialog open with what was typed. Cancel writes nothing.
class ProjectTranslationDialog : public QDialog
{
    Q_OBJECT
public:
    ProjectTranslationDialog(SessionManager* session, QWidget* parent = nullptr);
    ~ProjectTranslationDialog() override;

    TranslationsEditor* translationsEditor() const;

private slots:
    void on_pbOk_clicked();

private:
    Ui::ProjectTranslationDialog* ui;
    SessionManager* m_session;
};
