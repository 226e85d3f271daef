#include "valuedialogs.h"

#include "formprofileslistdialog.h"
#include "gradientviewdialog.h"
#include "inilabelvalueeditor.h"
#include "paddingeditor.h"
#include "popupwidgetshowsettingsdialog.h"
#include "textediteditdialog.h"

namespace {

ValueDialogs* installed = nullptr;

}  // namespace

ValueDialogs* ValueDialogs::current()
{
    static DesignerValueDialogs designerDialogs;
    return installed ? installed : &designerDialogs;
}

ValueDialogs* ValueDialogs::install(ValueDialogs* dialogs)
{
    ValueDialogs* previous = installed;
    installed = dialogs;
    return previous;
}

ValueDialogs::GradientChoice DesignerValueDialogs::selectGradient(GradientManager* gradients, QWidget* parent)
{
    GradientChoice choice;
    // The picker carries its own title, "Select Gradient".
    choice.gradient = GradientViewDialog::getGradient(&choice.accepted, gradients, parent);
    return choice;
}

ValueDialogs::ImageChoice DesignerValueDialogs::pickThemeImage(SessionManager*, QWidget*)
{
    return ImageChoice();
}

ValueDialogs::ImageChoice DesignerValueDialogs::pickTexturePart(SessionManager*, QWidget*)
{
    return ImageChoice();
}

ValueDialogs::StyleChoice DesignerValueDialogs::pickCustomStyle(SessionManager*, QWidget*)
{
    return StyleChoice();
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

ValueDialogs::FileChoice DesignerValueDialogs::pickGifFile(SessionManager*, QWidget*)
{
    return FileChoice();
}

ValueDialogs::FileChoice DesignerValueDialogs::pickSwfFile(SessionManager*, QWidget*)
{
    return FileChoice();
}

ValueDialogs::FileChoice DesignerValueDialogs::pickOtherFile(SessionManager*, const QString&,
                                                             const QStringList&, const QString&, QWidget*)
{
    return FileChoice();
}

ValueDialogs::FileChoice DesignerValueDialogs::pickServerFile(SessionManager*, QWidget*)
{
    return FileChoice();
}

ValueDialogs::PopupSettingsChoice
DesignerValueDialogs::editPopupShowSettings(const PopupShowSettings& settings, QWidget* parent)
{
    PopupWidgetShowSettingsDialog dialog(settings, parent);
    PopupSettingsChoice choice;
    choice.accepted = dialog.exec() == QDialog::Accepted;
    if (choice.accepted)
        choice.settings = dialog.settings();
    return choice;
}

ValueDialogs::IniTextChoice DesignerValueDialogs::editIniText(SessionManager* session,
                                                              bool hideIfZeroInputSumm,
                                                              bool hideIfZeroPayboxCount,
                                                              bool hideIfNullMinSumm, const QString& text,
                                                              QWidget* parent)
{
    IniLabelValueEditor dialog(session, hideIfZeroInputSumm, hideIfZeroPayboxCount, hideIfNullMinSumm, text,
                               parent);
    IniTextChoice choice;
    choice.accepted = dialog.exec() == QDialog::Accepted;
    if (choice.accepted) {
        choice.text = dialog.text();
        choice.hideIfZeroInputSumm = dialog.hideIfZeroInputSumm();
        choice.hideIfZeroPayboxCount = dialog.hideIfZeroPayboxCount();
        choice.hideIfNullMinSumm = dialog.hideIfNullMinSumm();
    }
    return choice;
}

ValueDialogs::TextChoice DesignerValueDialogs::editText(const QString& text, const QString& title,
                                                        QWidget* parent)
{
    TextEditEditDialog dialog(text, parent);
    dialog.setWindowTitle(title);
    TextChoice choice;
    choice.accepted = dialog.exec() == QDialog::Accepted;
    if (choice.accepted)
        choice.text = dialog.text();
    return choice;
}

ValueDialogs::PaddingChoice DesignerValueDialogs::editPadding(const WidgetPadding& padding,
                                                              const QString& title, QWidget* parent)
{
    PaddingEditor dialog(padding, parent);
    dialog.setWindowTitle(title);
    PaddingChoice choice;
    choice.accepted = dialog.exec() == QDialog::Accepted;
    if (choice.accepted)
        choice.padding = dialog.padding();
    return choice;
}
