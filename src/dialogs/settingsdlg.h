#pragma once

#include <QDialog>

namespace Ui {
class SettingsDlg;
}

// The "Application settings" window with the "Common" and "Server settings" pages. Its
// buttons load, store and apply the pages' values separately: "Save" stores, "Apply"
// applies (the proxy), "OK" does both and closes, "Reset" shows the stored values again.
class SettingsDlg : public QDialog
{
    Q_OBJECT
public:
    explicit SettingsDlg(QWidget* parent = nullptr);
    ~SettingsDlg() override;

signals:
    void applySettings();

public slots:
    void save();
    void apply();
    void reload();

private slots:
    void on_pbCancel_clicked();
    void on_pbReset_clicked();
    void on_pbSave_clicked();
    void on_pbApply_clicked();
    void on_pbOk_clicked();

private:
    Ui::SettingsDlg* ui;
};
