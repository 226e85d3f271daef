/*
 * Runs a modal dialog for each pick and turns its outcome into a small choice value. Each pick
 * method builds its dialog on the stack, runs exec() and copies the selection only after Accepted,
 * so a cancelled pick returns with accepted false and the value field left at its default. The
 * media file picks share run(); the others read a selection of their own kind. No state is kept
 * between picks.
 */
#include "designervaluedialogs.h"

#include "formprofileslistdialog.h"
#include "gifimagesdialog.h"
#include "otherfilesdialog.h"
#include "serverfilesdialog.h"
#include "swffilesdialog.h"
#include "textureeditor.h"
#include "themeeditordialog.h"
#include "themeimagesdialog.h"

void DesignerValueDialogs::installAsDefault()
{
    // setDefault() gets the address, so the object has to outlive this call. Being static, it is
    // built on the first call, and later calls set the same object again.
    static DesignerValueDialogs dialogs;
    ValueDialogs::setDefault(&dialogs);
}

ValueDialogs::ImageChoice DesignerValueDialogs::pickThemeImage(SessionManager* session, QWidget* parent)
{
    ThemeImagesDialog dialog(session, parent);
    dialog.reloadImages();
    ImageChoice choice;
    // Select is accepted with or without a chosen cell; without one the name is empty.
    choice.accepted = dialog.exec() == QDialog::Accepted;
    if (choice.accepted)
        choice.fileName = dialog.selectedImage();
    return choice;
}

ValueDialogs::ImageChoice DesignerValueDialogs::pickTexturePart(SessionManager* session, QWidget* parent)
{
    TextureEditor dialog(session, true, parent);
    ImageChoice choice;
    choice.accepted = dialog.exec() == QDialog::Accepted;
    if (choice.accepted)
        choice.fileName = dialog.selectedPartFile();
    return choice;
}

ValueDialogs::StyleChoice DesignerValueDialogs::pickCustomStyle(SessionManager* session, QWidget* parent)
{
    ThemeEditorDialog dialog(session, parent);
    StyleChoice choice;
    choice.accepted = dialog.exec() == QDialog::Accepted;
    if (choice.accepted)
        choice.styleKey = dialog.selectedStyle();
    return choice;
}

namespace {

// Takes the base class so that one body serves the GIF, SWF and other file dialogs. The caller
// owns the dialog and keeps it alive, since the selection is read after exec() has returned.
ValueDialogs::FileChoice run(MediaFilesDialog& dialog)
{
    ValueDialogs::FileChoice choice;
    choice.accepted = dialog.exec() == QDialog::Accepted;
    if (choice.accepted)
        choice.fileName = dialog.selectedFile();
    return choice;
}

}  // namespace

ValueDialogs::FileChoice DesignerValueDialogs::pickGifFile(SessionManager* session, QWidget* parent)
{
    GifImagesDialog dialog(session, parent);
    return run(dialog);
}

ValueDialogs::FileChoice DesignerValueDialogs::pickSwfFile(SessionManager* session, QWidget* parent)
{
    SwfFilesDialog dialog(session, parent);
    return run(dialog);
}

ValueDialogs::FileChoice DesignerValueDialogs::pickOtherFile(SessionManager* session,
                                                             const QString& filterName,
                                                             const QStringList& patterns,
                                                             const QString& title, QWidget* parent)
{
    // The constructor takes the patterns before the filter name, the reverse of this method's own
    // order.
    OtherFilesDialog dialog(session, patterns, filterName, parent);
    dialog.setWindowTitle(title);
    return run(dialog);
}

ValueDialogs::FileChoice DesignerValueDialogs::pickServerFile(SessionManager* session, QWidget* parent)
{
    ServerFilesDialog dialog(session, true, parent);
    FileChoice choice;
    choice.accepted = dialog.exec() == QDialog::Accepted;
    // The fileName field carries the selected uid here, so a caller can't treat it as a media file
    // name.
    if (choice.accepted)
        choice.fileName = dialog.selectedUid();
    return choice;
}

ValueDialogs::ProfileChoice DesignerValueDialogs::pickFormProfile(SessionManager* session, QWidget* parent)
{
    FormProfilesListDialog dialog(session, true, parent);
    ProfileChoice choice;
    choice.accepted = dialog.exec() == QDialog::Accepted;
    if (choice.accepted)
        choice.profileId = dialog.selectedProfileId();
    return choice;
}
