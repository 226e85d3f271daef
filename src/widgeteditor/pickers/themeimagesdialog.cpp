/*
 * Shows the image files of the current theme's folder in a four-column icon grid and lets the user
 * add and remove them. The constructor sets up the grid but leaves it empty, so the caller has to
 * call reloadImages(). Adding and removing go through ResourceFiles and list the folder again
 * after a success.
 */
#include "themeimagesdialog.h"

#include "resourcefiles.h"
#include "sessionmanager.h"
#include "terminaltheme.h"
#include "ui_themeimagesdialog.h"

PELMARK_USE_NAMESPACE

ThemeImagesDialog::ThemeImagesDialog(SessionManager* sessionManager, QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::ThemeImagesDialog)
    , session(sessionManager)
    , model(new QStandardItemModel(this))
    , delegate(new ThemeImageItemDelegate())
{
    ui->setupUi(this);
    ResourceFiles::setupView(ui->imagesTableView, model, delegate.get(), true);
    connect(ui->pbCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Closes the dialog without checking the selection, so a caller has to expect an empty
    // selectedImage() even after acceptance.
    connect(ui->pbSelect, &QPushButton::clicked, this, &QDialog::accept);
}

ThemeImagesDialog::~ThemeImagesDialog()
{
    delete ui;
}

QString ThemeImagesDialog::imagesFolder() const
{
    TerminalTheme* theme = session ? session->currentTheme() : nullptr;
    return theme ? theme->imagesPath() : QString();
}

void ThemeImagesDialog::reloadImages()
{
    const QString folder = imagesFolder();
    // QDir takes an empty path for the working directory, so listing must stop here when there is
    // no theme.
    if (folder.isEmpty())
        return;
    model->clear();
    ResourceFiles::fillModel(model, folder, QStringList(), 4, true);
}

QString ThemeImagesDialog::selectedImage() const
{
    for (const QModelIndex& index : ui->imagesTableView->selectionModel()->selectedIndexes()) {
        if (index.isValid())
            return index.data(Qt::DisplayRole).toString();
    }
    return QString();
}

void ThemeImagesDialog::hideSelectButton()
{
    ui->pbSelect->hide();
}

void ThemeImagesDialog::on_pbAddImage_clicked()
{
    const QString folder = imagesFolder();
    if (folder.isEmpty())
        return;
    if (ResourceFiles::addFile(this, tr("Adding image to theme"),
                               tr("Image files") + QStringLiteral("(*.png)"), folder))
        reloadImages();
}

void ThemeImagesDialog::on_pbRemoveImage_clicked()
{
    const QString folder = imagesFolder();
    const QString name = selectedImage();
    if (folder.isEmpty() || name.isEmpty())
        return;
    // The context is this class's name, so that the texts of removeFile() are looked up with the
    // dialog's own translations.
    if (ResourceFiles::removeFile(this, "ThemeImagesDialog", tr("Remove image %1?").arg(name), folder, name))
        reloadImages();
}
