#pragma once

#include <QDialog>

namespace Ui {
class WidgetEditorSceneSizeDialog;
}

// Sets the size of the screen editor's scene, kept in the user cache: the dialog shows
// the stored size and stores a new one (each side at least 100) or the default
// 1024 x 768. The caller reads the size back from the user cache after acceptance.
class WidgetEditorSceneSizeDialog : public QDialog
{
    Q_OBJECT
public:
    explicit WidgetEditorSceneSizeDialog(QWidget* parent = nullptr);
    ~WidgetEditorSceneSizeDialog() override;

    static constexpr int kMinimumSide = 100;
    static constexpr int kDefaultWidth = 1024;
    static constexpr int kDefaultHeight = 768;

private slots:
    void on_pbOk_clicked();
    void on_pbDefaultSize_clicked();

private:
    Ui::WidgetEditorSceneSizeDialog* ui;
};
