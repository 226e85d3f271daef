/*
 * Edits a private copy of one form profile element, so the caller's own element stays as it was
 * until the caller reads item() after an accepted run. The constructor fills the widgets from that
 * copy, picking an image just previews it and remembers its path, and the save slot moves caption,
 * view style and image name into the copy together. Closing the dialog without saving leaves the
 * copy unchanged and pickedImageFile() empty.
 */
#include "formprofileitemeditdialog.h"
#include "ui_formprofileitemeditdialog.h"

#include "boxfiledescriptor.h"
#include "profileimagepick.h"
#include "profileimages.h"

#include <QDebug>
#include <QDir>
#include <QPixmap>

namespace {

// View styles of an element and the entries of the combo box, which keep their order.
constexpr int kButtonStyle = 0;
constexpr int kListStyle = 1;
constexpr int kListEntry = 0;
constexpr int kButtonEntry = 1;

}  // namespace

FormProfileItemEditDialog::FormProfileItemEditDialog(ProviderFormProfileItem item, QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::FormProfileItemEditDialog)
    , profileItem(item)
{
    // setupUi() also connects the slots named on_object_signal by name, so a widget renamed in the
    // form loses its slot without a compile error.
    ui->setupUi(this);
    ui->leTittle->setText(profileItem.title());
    ui->pbChangeIcon->setText(profileItem.imageFileName().isEmpty() ? tr("Browse") : tr("Change"));
    showItemImage();
    viewStyleEditable = profileItem.providerId() == 0;
    ui->lbViewStyle->setVisible(viewStyleEditable);
    ui->cbViewStyle->setVisible(viewStyleEditable);
    // Style numbers and combo entries run in opposite order: style 1 selects entry 0, and every
    // other style selects entry 1.
    if (viewStyleEditable)
        ui->cbViewStyle->setCurrentIndex(profileItem.viewStyle() == kListStyle ? kListEntry : kButtonEntry);
}

FormProfileItemEditDialog::~FormProfileItemEditDialog()
{
    delete ui;
}

// Id 42 gives "fi42.png"; id 0 with the local uid "a1-b2" gives "fia1-b2.png". The uid is checked
// because it becomes part of a file name.
QString FormProfileItemEditDialog::itemImageName(const ProviderFormProfileItem& item)
{
    if (item.id() != 0)
        return QStringLiteral("fi%1.png").arg(item.id());
    if (ProfileImages::isFileNameUid(item.localUid()))
        return QStringLiteral("fi%1.png").arg(item.localUid());
    return QString();
}

void FormProfileItemEditDialog::showItemImage()
{
    const ProfileImagePick::Shown shown
        = ProfileImagePick::show(ui->lbFormItemImage, profileItem.imageFileName(), profileItem.imgId());
    ui->pbDeleteImage->setVisible(shown == ProfileImagePick::Shown::Descriptor);
}

void FormProfileItemEditDialog::on_pbChangeIcon_clicked()
{
    const QString picked = ProfileImagePick::pick(this, ui->lbFormItemImage, tr("Browse image"),
                                                  tr("PNG Files") + QStringLiteral("(*.png)"));
    // A cancelled second choice keeps the first one, which the dialog still shows.
    if (!picked.isEmpty())
        newImageFile = picked;
}

void FormProfileItemEditDialog::on_pbSave_clicked()
{
    profileItem.setTitle(ui->leTittle->text());
    // An element with a provider keeps its stored style, since its combo box was hidden and not
    // filled from it.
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
            // The stored hash belongs to the replaced image and must not stay beside the new name.
            profileItem.setImageHash(QString());
            m_acceptedImageFile = newImageFile;
        }
    }
    // Set on every save, even when no field differs from before.
    profileItem.setEdited(1);
    accept();
}
