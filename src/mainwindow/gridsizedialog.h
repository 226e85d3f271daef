#pragma once

// The small modal dialog in which the user sets the rows and columns of the grid of the
// form shown in the editor.

#include <QDialog>
#include <QPair>

namespace Ui {
class GridSizeDialog;
}

class GridSizeDialog : public QDialog
{
    Q_OBJECT

public:
    // Values outside 5 to 2000 are brought to the nearest bound.
    GridSizeDialog(int rows, int cols, QWidget* parent = nullptr);
    ~GridSizeDialog() override;

    // (rows, columns) as the spin boxes hold them.
    QPair<int, int> gridSize() const;

private slots:
    void on_pbOk_clicked();

private:
    Ui::GridSizeDialog* ui;
};
