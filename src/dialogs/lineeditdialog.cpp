/*
 * Puts the caller's prompt and suggestion into the form; the line edit itself holds the answer, so
 * text() stays readable after the run until the dialog is destroyed.
 */
#include "lineeditdialog.h"

#include "ui_lineeditdialog.h"

LineEditDialog::LineEditDialog(const QString& prompt, const QString& text, QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::LineEditDialog)
{
    ui->setupUi(this);
    ui->lbValueDescription->setText(prompt);
    ui->leInputValue->setText(text);
}

LineEditDialog::~LineEditDialog()
{
    delete ui;
}

QString LineEditDialog::text() const
{
    return ui->leInputValue->text();
}

void LineEditDialog::on_obOk_clicked()
{
    // Spaces count as text, since nothing is trimmed.
    if (!ui->leInputValue->text().isEmpty())
        accept();
}
