/*
 * Offers sizes as "<width>x<height>" texts and keeps the choice in UserCacheSettings. OK writes
 * the size and the rotation there, and selectedResolution() reads them back from there rather than
 * from the controls. It therefore reports the last accepted choice, even after a cancelled run.
 */
#include "previewresolutiondialog.h"

#include "prompt.h"
#include "ui_previewresolutiondialog.h"
#include "usercachesettings.h"

#include <QApplication>
#include <QDesktopWidget>

namespace {

QString resolutionText(int width, int height)
{
    return QStringLiteral("%1x%2").arg(width).arg(height);
}

bool isSide(int value)
{
    return value >= 1 && value <= PreviewResolutionDialog::kLargestSide;
}

}  // namespace

PreviewResolutionDialog::PreviewResolutionDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::PreviewResolutionDialog)
{
    ui->setupUi(this);

    UserCacheSettings cache;
    const QString last = cache.lastPreviewResolutions();
    QStringList list = cache.previewResolutions();
    const QString desktop = desktopResolution();
    if (!list.contains(desktop))
        list.prepend(desktop);
    // Put in after the desktop size and so ahead of it: with "800x600" stored, a "1920x1080"
    // desktop and neither in the list, the box starts "800x600", "1920x1080". A size typed in
    // earlier returns to the list this way.
    if (!last.isEmpty() && !list.contains(last))
        list.prepend(last);
    ui->cbResulution->addItems(list);
    const int current
        = last.isEmpty() ? 0 : ui->cbResulution->findText(last, Qt::MatchExactly | Qt::MatchCaseSensitive);
    ui->cbResulution->setCurrentIndex(current < 0 ? 0 : current);

    ui->cbResolutionRotation->setChecked(cache.lastPreviewRotation());
    ui->leResolutionWidth->setEnabled(false);
    ui->leResolutionHeight->setEnabled(false);
}

PreviewResolutionDialog::~PreviewResolutionDialog()
{
    delete ui;
}

QString PreviewResolutionDialog::desktopResolution()
{
    const QWidget* desktop = QApplication::desktop();
    return resolutionText(desktop->width(), desktop->height());
}

void PreviewResolutionDialog::on_cbAnotherResulution_clicked()
{
    const bool another = ui->cbAnotherResulution->isChecked();
    ui->leResolutionWidth->setEnabled(another);
    ui->leResolutionHeight->setEnabled(another);
}

void PreviewResolutionDialog::on_pbOk_clicked()
{
    QString chosen;
    if (ui->cbAnotherResulution->isChecked()) {
        // Text that is no number reads as 0, which isSide() refuses, so it needs no check of its
        // own.
        const int width = ui->leResolutionWidth->text().toInt();
        const int height = ui->leResolutionHeight->text().toInt();
        if (!isSide(width) || !isSide(height)) {
            Prompt::warning(this, tr("Warning"), tr("Incorrect resolution"), QMessageBox::Ok);
            // The dialog stays open and the cache keeps the earlier choice.
            return;
        }
        chosen = resolutionText(width, height);
    } else {
        chosen = ui->cbResulution->currentText();
    }
    UserCacheSettings cache;
    cache.setLastPreviewResolutions(chosen);
    cache.setLastPreviewRotation(ui->cbResolutionRotation->isChecked());
    accept();
}

bool PreviewResolutionDialog::selectedResolution(int& width, int& height) const
{
    UserCacheSettings cache;
    const QString last = cache.lastPreviewResolutions();
    const bool rotated = cache.lastPreviewRotation();
    // A turned desktop size goes on below and gives a window: "1920x1080" becomes 1080 by 1920.
    if (!rotated && last == desktopResolution()) {
        const QWidget* desktop = QApplication::desktop();
        width = desktop->width();
        height = desktop->height();
        return false;
    }
    const QStringList parts = last.split(QLatin1Char('x'));
    // An empty stored choice splits into one part and ends here.
    if (parts.size() != 2)
        return false;
    bool widthOk = false;
    bool heightOk = false;
    const int first = parts.at(0).toInt(&widthOk, 10);
    const int second = parts.at(1).toInt(&heightOk, 10);
    if (!widthOk || !heightOk || !isSide(first) || !isSide(second))
        return false;
    // Assigned only after all checks, so a failed read leaves the caller's values alone.
    // "1280x720" gives 1280 and 720, or 720 and 1280 when rotated.
    width = rotated ? second : first;
    height = rotated ? first : second;
    return true;
}
