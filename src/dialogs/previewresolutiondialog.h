#pragma once

#include <QDialog>
#include <QString>

namespace Ui {
class PreviewResolutionDialog;
}

// Asks at which screen size a preview runs: the desktop's, one used before, or one typed
// in, optionally turned by 90 degrees. The choice is kept in the user cache.
class PreviewResolutionDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PreviewResolutionDialog(QWidget* parent = nullptr);
    ~PreviewResolutionDialog() override;

    // Typed sides lie in 1..kLargestSide.
    static constexpr int kLargestSide = 2999;

    // The preview size from the stored choice: true with a window size; false with the
    // desktop's size for a full screen preview (the desktop's own size, not turned), or
    // false with width and height unchanged when the stored choice does not read.
    bool selectedResolution(int& width, int& height) const;

    // "<width>x<height>" of the whole virtual desktop.
    static QString desktopResolution();

private slots:
    void on_pbOk_clicked();
    void on_cbAnotherResulution_clicked();

private:
    Ui::PreviewResolutionDialog* ui;
};
