/*
 * Registers four resource sets from the initialiser of a function-local static, which C++ runs on
 * the first call only, so repeated calls do nothing.
 */
#include "themeeditorresources.h"

#include "commonresources.h"
#include "kioskwidgetutils.h"
#include "widgeteditorresources.h"

#include <QtGlobal>

PELMARK_USE_NAMESPACE

void initThemeEditorResources()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(themeeditor);
        initWidgetEditorResources();
        initCommonWidgetsResources();
        initKioskWidgetResources();
        return true;
    }();
    Q_UNUSED(registered)
}
