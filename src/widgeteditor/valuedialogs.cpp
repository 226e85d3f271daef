#include "valuedialogs.h"

#include "gradientviewdialog.h"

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
