/*
 * Passes each command on to the two pages, which load, store and apply their own values; the
 * window itself only decides which steps a button runs and in what order.
 */
#include "settingsdlg.h"

#include "ui_settingsdlg.h"

SettingsDlg::SettingsDlg(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::SettingsDlg)
{
    ui->setupUi(this);
    // Accepting stores the pages (again, after "OK") and applies them as the dialog closes.
    connect(this, &QDialog::accepted, this, &SettingsDlg::save);
    // Connected after save, because Qt calls slots in connection order: the values are stored
    // before they are applied.
    connect(this, &QDialog::accepted, this, &SettingsDlg::apply);
    reload();
}

SettingsDlg::~SettingsDlg()
{
    delete ui;
}

void SettingsDlg::save()
{
    ui->tabConnection->save();
    ui->tabDesignerSettings->save();
}

void SettingsDlg::apply()
{
    ui->tabConnection->apply();
    ui->tabDesignerSettings->apply();
    emit applySettings();
}

void SettingsDlg::reload()
{
    ui->tabConnection->reload();
    ui->tabDesignerSettings->reload();
}

void SettingsDlg::on_pbCancel_clicked()
{
    // Emits no accepted signal, so this stores and applies nothing.
    reject();
}

void SettingsDlg::on_pbReset_clicked()
{
    reload();
}

void SettingsDlg::on_pbSave_clicked()
{
    save();
}

void SettingsDlg::on_pbApply_clicked()
{
    apply();
}

void SettingsDlg::on_pbOk_clicked()
{
    save();
    accept();
}
