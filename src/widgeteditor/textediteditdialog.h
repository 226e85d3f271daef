#pragma once

// A modal dialog that edits a multi-line text as plain text (HTML markup is edited as
// source), with "Cancel" and "Ok".

#include <QDialog>
#include <QString>

namespace Ui {
class TextEditEditDialog;
}

class TextEditEditDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TextEditEditDialog(const QString& text, QWidget* parent = nullptr);
    ~TextEditEditDialog() override;

    QString text() const;

private:
    Ui::TextEditEditDialog* ui;
};
