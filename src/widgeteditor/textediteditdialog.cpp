/*
 * Shows the given text in a plain-text box and returns the box's current content on request,
 * accepted or not.
 */
#include "textediteditdialog.h"

#include "ui_textediteditdialog.h"

TextEditEditDialog::TextEditEditDialog(const QString& text, QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::TextEditEditDialog)
{
    ui->setupUi(this);
    ui->textEdit->setPlainText(text);
}

TextEditEditDialog::~TextEditEditDialog()
{
    delete ui;
}

QString TextEditEditDialog::text() const
{
    return ui->textEdit->toPlainText();
}
