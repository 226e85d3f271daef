/*
 * Puts the given rows and columns into two spin boxes and gives back what they hold, whichever way
 * the dialog was closed.
 */
#include "gridsizedialog.h"
#include "ui_gridsizedialog.h"

GridSizeDialog::GridSizeDialog(int rows, int cols, QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::GridSizeDialog)
{
    ui->setupUi(this);
    connect(ui->pbCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The spin boxes limit the values themselves.
    ui->sbRowsCount->setValue(rows);
    ui->sbColsCount->setValue(cols);
}

GridSizeDialog::~GridSizeDialog()
{
    delete ui;
}

QPair<int, int> GridSizeDialog::gridSize() const
{
    return qMakePair(ui->sbRowsCount->value(), ui->sbColsCount->value());
}

void GridSizeDialog::on_pbOk_clicked()
{
    accept();
}
