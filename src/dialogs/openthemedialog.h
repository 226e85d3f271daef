#pragma once

#include <QDialog>
#include <QString>

namespace Ui {
class OpenThemeDialog;
}

// Picks a skin on disk by browsing drives and folders: a chosen folder shows its
// "preview.png" and offers its "*.qrc" file. The chosen file is remembered, and the next
// run starts at its folder (or else at the program's "examples" folder).
class OpenThemeDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kPreviewWidth = 400;
    static constexpr int kPreviewHeight = 300;

    explicit OpenThemeDialog(QWidget* parent = nullptr);
    ~OpenThemeDialog() override;

    // The chosen skin file ("/" separators); empty when none was chosen.
    QString selectedPath() const;

private slots:
    void on_pbOk_clicked();
    void initLastDir();
    void processSelection();

private:
    Ui::OpenThemeDialog* ui;
    QString m_selectedPath;
};
