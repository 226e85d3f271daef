/*
 * Registers the library's resources on first call; later calls do nothing.
 */
#include "widgeteditorresources.h"

#include <QtGlobal>

void initWidgetEditorResources()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(widgeteditor);
        return true;
    }();
    Q_UNUSED(registered)
}
