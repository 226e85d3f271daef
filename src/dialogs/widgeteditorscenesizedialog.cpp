/*
 * Shows the cached scene size as text and writes a new one back before accepting, so the caller
 * finds it in the user cache as soon as the dialog closes.
 */
#include "widgeteditorscenesizedialog.h"

#include "prompt.h"
#include "ui_widgeteditorscenesizedialog.h"
#include "usercachesettings.h"

WidgetEditorSceneSizeDialog::WidgetEditorSceneSizeDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::WidgetEditorSceneSizeDialog)
{
    ui->setupUi(this);
    const QSize size = UserCacheSettings().lastWidgetEditorSceneSize();
    ui->leWidth->setText(QString::number(size.width()));
    ui->leHeight->setText(QString::number(size.height()));
}

WidgetEditorSceneSizeDialog::~WidgetEditorSceneSizeDialog()
{
    delete ui;
}

void WidgetEditorSceneSizeDialog::on_pbOk_clicked()
{
    // A text that is no number reads as 0.
    const int width = ui->leWidth->text().toInt();
    const int height = ui->leHeight->text().toInt();
    // Both sides must pass: 100 x 100 is stored, while 100 x 99 or "abc" (read as 0) brings the
    // warning and the dialog stays open.
    if (width >= kMinimumSide && height >= kMinimumSide) {
        UserCacheSettings().setLastWidgetEditorSceneSize(width, height);
        accept();
        return;
    }
    Prompt::warning(this, tr("Warning"), tr("Incorrect scene size"), QMessageBox::Ok);
}

void WidgetEditorSceneSizeDialog::on_pbDefaultSize_clicked()
{
    // Ignores the two fields, whatever was typed.
    UserCacheSettings().setLastWidgetEditorSceneSize(kDefaultWidth, kDefaultHeight);
    accept();
}
