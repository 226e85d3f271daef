#pragma once

// The modal dialog in which the property editor picks one custom style of the open skin:
// the skin style editor in select mode, returning the chosen style's key.

#include <QDialog>

class SessionManager;

namespace Ui {
class ThemeEditorDialog;
}

class ThemeEditorDialog : public QDialog
{
    Q_OBJECT
public:
    ThemeEditorDialog(SessionManager* session, QWidget* parent = nullptr);
    ~ThemeEditorDialog() override;

    // "category/@/name" of the custom style clicked last; empty when that is no custom style.
    QString selectedStyle() const;

private slots:
    void dialogCancel();
    void dialogAccepted();

private:
    Ui::ThemeEditorDialog* ui;
    SessionManager* session;
};
