/*
 * Decides which object answers a request for a value and supplies the built-in answers. current()
 * tries the installed answerer, then the default, then a built-in BasicValueDialogs, so callers
 * get an object in every case. The operations that have a dialog here build it on the stack, block
 * in exec() and copy the results out before it is destroyed. The other pickers return a
 * default-constructed choice, which reads as cancelled.
 */
#include "valuedialogs.h"

#include "gradientviewdialog.h"
#include "inilabelvalueeditor.h"
#include "paddingeditor.h"
#include "popupwidgetshowsettingsdialog.h"
#include "providerformparamdialog.h"
#include "textediteditdialog.h"

#include <QCoreApplication>

namespace {

// Both pointers are shared by the whole program and own nothing: whoever sets one must reset it
// before destroying the object behind it.
ValueDialogs* installed = nullptr;
ValueDialogs* defaultDialogs = nullptr;

}  // namespace

ValueDialogs* ValueDialogs::current()
{
    // Built on the first call and kept until the program ends, so the fallback pointer stays valid
    // for callers that hold on to it.
    static BasicValueDialogs basicDialogs;
    if (installed)
        return installed;
    return defaultDialogs ? defaultDialogs : &basicDialogs;
}

void ValueDialogs::setDefault(ValueDialogs* dialogs)
{
    defaultDialogs = dialogs;
}

// Returning the previous answerer lets installations nest: with a installed, install(b) returns a,
// and install(a) later puts it back. The default pointer is untouched by this.
ValueDialogs* ValueDialogs::install(ValueDialogs* dialogs)
{
    ValueDialogs* previous = installed;
    installed = dialogs;
    return previous;
}

ValueDialogs::GradientChoice BasicValueDialogs::selectGradient(GradientManager* gradients, QWidget* parent)
{
    // choice must exist before the call, because getGradient reports acceptance through its first
    // argument.
    GradientChoice choice;
    // The picker carries its own title, "Select Gradient".
    choice.gradient = GradientViewDialog::getGradient(&choice.accepted, gradients, parent);
    return choice;
}

// Opens nothing and ignores its arguments. A caller that skips canPickThemeImage() still gets
// accepted == false and an empty file name, the same as a cancelled pick.
ValueDialogs::ImageChoice BasicValueDialogs::pickThemeImage(SessionManager*, QWidget*)
{
    return ImageChoice();
}

ValueDialogs::ImageChoice BasicValueDialogs::pickTexturePart(SessionManager*, QWidget*)
{
    return ImageChoice();
}

ValueDialogs::StyleChoice BasicValueDialogs::pickCustomStyle(SessionManager*, QWidget*)
{
    return StyleChoice();
}

ValueDialogs::ProfileChoice BasicValueDialogs::pickFormProfile(SessionManager*, QWidget*)
{
    return ProfileChoice();
}

ValueDialogs::FileChoice BasicValueDialogs::pickGifFile(SessionManager*, QWidget*)
{
    return FileChoice();
}

ValueDialogs::FileChoice BasicValueDialogs::pickSwfFile(SessionManager*, QWidget*)
{
    return FileChoice();
}

ValueDialogs::FileChoice BasicValueDialogs::pickOtherFile(SessionManager*, const QString&, const QStringList&,
                                                          const QString&, QWidget*)
{
    return FileChoice();
}

ValueDialogs::FileChoice BasicValueDialogs::pickServerFile(SessionManager*, QWidget*)
{
    return FileChoice();
}

ValueDialogs::PopupSettingsChoice BasicValueDialogs::editPopupShowSettings(const PopupShowSettings& settings,
                                                                           QWidget* parent)
{
    PopupWidgetShowSettingsDialog dialog(settings, parent);
    PopupSettingsChoice choice;
    choice.accepted = dialog.exec() == QDialog::Accepted;
    // On cancel the settings stay default-constructed and do not repeat those passed in, so a
    // caller must test accepted before storing them.
    if (choice.accepted)
        choice.settings = dialog.settings();
    return choice;
}

ValueDialogs::IniTextChoice BasicValueDialogs::editIniText(SessionManager* session, bool hideIfZeroInputSumm,
                                                           bool hideIfZeroPayboxCount, bool hideIfNullMinSumm,
                                                           const QString& text, QWidget* parent)
{
    IniLabelValueEditor dialog(session, hideIfZeroInputSumm, hideIfZeroPayboxCount, hideIfNullMinSumm, text,
                               parent);
    IniTextChoice choice;
    choice.accepted = dialog.exec() == QDialog::Accepted;
    // The text and its flags are taken together. After a cancel all three flags read false, even
    // if they were passed in as true.
    if (choice.accepted) {
        choice.text = dialog.text();
        choice.hideIfZeroInputSumm = dialog.hideIfZeroInputSumm();
        choice.hideIfZeroPayboxCount = dialog.hideIfZeroPayboxCount();
        choice.hideIfNullMinSumm = dialog.hideIfNullMinSumm();
    }
    return choice;
}

ValueDialogs::TextChoice BasicValueDialogs::editText(const QString& text, const QString& title,
                                                     QWidget* parent)
{
    TextEditEditDialog dialog(text, parent);
    dialog.setWindowTitle(title);
    TextChoice choice;
    choice.accepted = dialog.exec() == QDialog::Accepted;
    // An accepted empty text is a real answer; only the accepted flag tells it from a cancel.
    if (choice.accepted)
        choice.text = dialog.text();
    return choice;
}

ValueDialogs::ParameterChoice BasicValueDialogs::pickProviderParameter(qint64 providerId, QWidget* parent)
{
    ProviderFormParamDialog dialog(providerId, parent);
    dialog.setLabelText(
        QCoreApplication::translate("WidgetEditor", "Select provider parameter reletion this component"));
    // One selection at most, since only the first parameter is read below.
    dialog.setSingleSelection(true);
    ParameterChoice choice;
    // Ok with nothing selected counts as a cancel. The test also guards first(), which must not be
    // called on an empty list.
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedParameters().isEmpty()) {
        choice.accepted = true;
        choice.parameter = dialog.selectedParameters().first();
    }
    return choice;
}

ValueDialogs::PaddingChoice BasicValueDialogs::editPadding(const WidgetPadding& padding, const QString& title,
                                                           QWidget* parent)
{
    PaddingEditor dialog(padding, parent);
    dialog.setWindowTitle(title);
    PaddingChoice choice;
    choice.accepted = dialog.exec() == QDialog::Accepted;
    if (choice.accepted)
        choice.padding = dialog.padding();
    return choice;
}
