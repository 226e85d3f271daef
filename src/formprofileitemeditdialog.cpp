/*
 * Edits one form profile element: its title, its picture and, for an element without a provider,
 * its view style. The dialog works on the item passed by value and changes it only when the user
 * saves. A picked picture is at first just a path with a preview; saving gives the item a file
 * name for it and keeps the path as accepted.
 */
#include "formprofileitemeditdialog.h"
#include "ui_formprofileitemeditdialog.h"

#include "boxfiledescriptor.h"
#include "profileimages.h"
#include "prompt.h"
#include "usercachesettings.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QPixmap>

namespace {

// View styles of an element and the entries of the combo box, which keep their order.
constexpr int kButtonStyle = 0;
// The combo box runs opposite to the style values: list is style 1 but entry 0, button is style 0
// but entry 1, so the two must be converted both ways.
constexpr int kListStyle = 1;
constexpr int kListEntry = 0;
constexpr int kButtonEntry = 1;

}  // namespace

FormProfileItemEditDialog::FormProfileItemEditDialog(ProviderFormProfileItem item, QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::FormProfileItemEditDialog)
    , profileItem(item)
{
    ui->setupUi(this);
    ui->leTittle->setText(profileItem.title());
    ui->pbChangeIcon->setText(profileItem.imageFileName().isEmpty() ? tr("Browse") : tr("Change"));
    showItemImage();
    // Only an element with provider id 0 lets the user choose its style; for the others the stored
    // one is left alone.
    viewStyleEditable = profileItem.providerId() == 0;
    ui->lbViewStyle->setVisible(viewStyleEditable);
    ui->cbViewStyle->setVisible(viewStyleEditable);
    if (viewStyleEditable)
        ui->cbViewStyle->setCurrentIndex(profileItem.viewStyle() == kListStyle ? kListEntry : kButtonEntry);
}

FormProfileItemEditDialog::~FormProfileItemEditDialog()
{
    delete ui;
}

// Builds the picture's file name from the id, such as fi15.png for id 15, or from the local uid
// when the id is 0; an empty name means that neither can name a file.
QString FormProfileItemEditDialog::itemImageName(const ProviderFormProfileItem& item)
{
    if (item.id() != 0)
        return QStringLiteral("fi%1.png").arg(item.id());
    if (ProfileImages::isFileNameUid(item.localUid()))
        return QStringLiteral("fi%1.png").arg(item.localUid());
    return QString();
}

// The element's own image file comes before the picture with imgId; the delete button is shown
// only for the latter and only when its file is found.
void FormProfileItemEditDialog::showItemImage()
{
    if (!profileItem.imageFileName().isEmpty()) {
        const QString path = ProfileImages::iconPath(ProfileImages::iconsDir(), profileItem.imageFileName());
        ui->lbFormItemImage->setPixmap(path.isEmpty() ? QPixmap() : QPixmap(path));
        ui->pbDeleteImage->hide();
        return;
    }
    if (profileItem.imgId() != 0) {
        const QString path = ProfileImages::descriptorFilePath(profileItem.imgId());
        if (!path.isEmpty()) {
            ui->lbFormItemImage->setPixmap(QPixmap(path));
            ui->pbDeleteImage->show();
        } else {
            ui->pbDeleteImage->hide();
        }
        return;
    }
    ui->lbFormItemImage->setPixmap(QPixmap());
    ui->pbDeleteImage->hide();
}

void FormProfileItemEditDialog::on_pbChangeIcon_clicked()
{
    const QString filter = tr("PNG Files") + QStringLiteral("(*.png)");
    const QString picked = Prompt::openFileName(this, tr("Browse image"),
                                                UserCacheSettings().lastUserSelectCommonDir(), filter);
    // A cancelled second choice keeps the first one, which the dialog still shows.
    if (picked.isEmpty())
        return;
    newImageFile = picked;
    UserCacheSettings().setLastUserSelectCommonDir(QFileInfo(newImageFile).absolutePath());
    ui->lbFormItemImage->setPixmap(QPixmap(newImageFile));
}

void FormProfileItemEditDialog::on_pbSave_clicked()
{
    profileItem.setTitle(ui->leTittle->text());
    if (viewStyleEditable)
        profileItem.setViewStyle(ui->cbViewStyle->currentIndex() == kListEntry ? kListStyle : kButtonStyle);
    if (!newImageFile.isEmpty()) {
        const QString name = itemImageName(profileItem);
        if (name.isEmpty()) {
            qWarning().noquote() << QStringLiteral(
                                        "The element's local uid \"%1\" cannot name an image file; "
                                        "the picked image is not used")
                                        .arg(profileItem.localUid());
        } else {
            // The file and its hash are written by the editor's save.
            profileItem.setImageFileName(name);
            // The old hash belongs to the former picture.
            profileItem.setImageHash(QString());
            m_acceptedImageFile = newImageFile;
        }
    }
    // Marked as edited on every save, even when no value differs.
    profileItem.setEdited(1);
    accept();
}
