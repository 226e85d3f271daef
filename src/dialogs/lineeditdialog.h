#pragma once

#include <QDialog>
#include <QString>

namespace Ui {
class LineEditDialog;
}

// The small modal dialog that asks for one line of text: the caller gives the prompt and
// a suggested text and reads the text after an accepted run. An empty text is not
// accepted; every further check is the caller's.
class LineEditDialog : public QDialog
{
    Q_OBJECT
public:
    LineEditDialog(const QString& prompt, const QString& text, QWidget* parent = nullptr);
    ~LineEditDialog() override;

    QString text() const;

private slots:
    void on_obOk_clicked();

private:
    Ui::LineEditDialog* ui;
};
