#pragma once

// The modal editor of a widget padding: one common value for all four sides, or with
// "Custom padding" a value per side (left, right, top, bottom), each 0 to 99.

#include "widgetpadding.h"

#include <QDialog>

namespace Ui {
class PaddingEditor;
}

class PaddingEditor : public QDialog
{
    Q_OBJECT
public:
    explicit PaddingEditor(const WidgetPadding& padding, QWidget* parent = nullptr);
    ~PaddingEditor() override;

    // The padding the dialog shows now.
    WidgetPadding padding() const;

private slots:
    void on_cbCustomPadding_clicked();

private:
    void updateEnabled();

    Ui::PaddingEditor* ui;
};
