/*
 * Ties the folder tree to a preview picture and an OK button. Each newSelection() from the tree
 * runs processSelection(), which works out m_selectedPath afresh from the selected folder; OK is
 * visible only while that path is set. The start folder takes the same route as a click.
 */
#include "openthemedialog.h"

#include "appfolders.h"
#include "ui_openthemedialog.h"
#include "usercachesettings.h"

#include <QDir>
#include <QFileInfo>
#include <QPixmap>

OpenThemeDialog::OpenThemeDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::OpenThemeDialog)
{
    ui->setupUi(this);
    ui->previewImage->hide();
    ui->previewImage->setMaximumSize(kPreviewWidth, kPreviewHeight);
    ui->pbOk->hide();
    ui->lbFilePath->hide();
    // Must come before initLastDir(): setCurrentPath() emits newSelection() during the call, and
    // the start folder's preview and skin would otherwise not appear.
    connect(ui->fsWidget, &FileSystemTreeWidget::newSelection, this, &OpenThemeDialog::processSelection);
    initLastDir();
}

OpenThemeDialog::~OpenThemeDialog()
{
    delete ui;
}

QString OpenThemeDialog::selectedPath() const
{
    return m_selectedPath;
}

void OpenThemeDialog::initLastDir()
{
    const QString last = UserCacheSettings().lastOpenDialogTheme();
    if (!last.isEmpty() && QFileInfo::exists(last)) {
        // The remembered path is the skin file, so the tree is opened at the folder that holds it.
        ui->fsWidget->setCurrentPath(QFileInfo(last).absolutePath());
        return;
    }
    const QString examples = AppFolders::assetsFolder() + QStringLiteral("/examples");
    if (QFileInfo(examples).isDir())
        ui->fsWidget->setCurrentPath(QFileInfo(examples).absoluteFilePath());
}

void OpenThemeDialog::processSelection()
{
    const QString folder = ui->fsWidget->currentPath();
    if (folder.isEmpty()) {
        ui->previewImage->hide();
        ui->pbOk->hide();
        ui->lbFilePath->hide();
        ui->lbHeader->show();
        m_selectedPath.clear();
        return;
    }

    const QString preview = folder + QStringLiteral("/preview.png");
    QPixmap picture;
    if (QFileInfo(preview).isFile() && picture.load(preview)) {
        // Only shrinks, never enlarges, and keeps the proportions: 800x300 becomes 400x150.
        if (picture.width() > kPreviewWidth || picture.height() > kPreviewHeight)
            picture = picture.scaled(kPreviewWidth, kPreviewHeight, Qt::KeepAspectRatio,
                                     Qt::SmoothTransformation);
        ui->previewImage->setPixmap(picture);
        ui->previewImage->show();
    } else {
        ui->previewImage->hide();
    }

    // Cleared before the search, so a folder without a skin file does not keep the path and button
    // of the previous one.
    ui->pbOk->hide();
    ui->lbFilePath->hide();
    ui->lbHeader->show();
    m_selectedPath.clear();

    const QStringList skins
        = QDir(folder).entryList({QStringLiteral("*.qrc")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& skin : skins) {
        // With several skin files the last one by name is chosen.
        m_selectedPath = QDir::fromNativeSeparators(QDir(folder).filePath(skin));
        ui->lbFilePath->setText(m_selectedPath);
        ui->pbOk->show();
        ui->lbFilePath->show();
        ui->lbHeader->hide();
    }
}

void OpenThemeDialog::on_pbOk_clicked()
{
    if (m_selectedPath.isEmpty())
        return;
    // Stored on OK only, so a cancelled dialog leaves the next start folder unchanged.
    UserCacheSettings().setLastOpenDialogTheme(m_selectedPath);
    accept();
}
