/*
 * Edits the padding of four sides, either as one common value or side by side. The check box
 * decides which spin boxes are enabled and which of them padding() reads, so values left in the
 * disabled ones have no effect on the result.
 */
#include "paddingeditor.h"

#include "ui_paddingeditor.h"

PaddingEditor::PaddingEditor(const WidgetPadding& padding, QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::PaddingEditor)
{
    ui->setupUi(this);
    // Four sides of 4 open in common mode; 4, 8, 4, 4 opens in custom mode, with the common box
    // starting from the left value.
    const bool same
        = padding.left == padding.right && padding.left == padding.bottom && padding.left == padding.top;
    ui->cbCustomPadding->setChecked(!same);
    ui->sbLeft->setValue(padding.left);
    ui->sbRight->setValue(padding.right);
    ui->sbBottom->setValue(padding.bottom);
    ui->sbTop->setValue(padding.top);
    ui->sbCommon->setValue(padding.left);
    // Needed here because setChecked does not emit clicked, so the slot does not run.
    updateEnabled();
}

PaddingEditor::~PaddingEditor()
{
    delete ui;
}

void PaddingEditor::updateEnabled()
{
    const bool custom = ui->cbCustomPadding->isChecked();
    ui->sbCommon->setEnabled(!custom);
    ui->sbLeft->setEnabled(custom);
    ui->sbRight->setEnabled(custom);
    ui->sbTop->setEnabled(custom);
    ui->sbBottom->setEnabled(custom);
}

void PaddingEditor::on_cbCustomPadding_clicked()
{
    updateEnabled();
}

WidgetPadding PaddingEditor::padding() const
{
    WidgetPadding padding;
    if (ui->cbCustomPadding->isChecked()) {
        padding.left = ui->sbLeft->value();
        padding.right = ui->sbRight->value();
        padding.bottom = ui->sbBottom->value();
        padding.top = ui->sbTop->value();
    } else {
        padding.left = padding.right = padding.top = padding.bottom = ui->sbCommon->value();
    }
    return padding;
}
