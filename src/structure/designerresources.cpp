/*
 * Registers the designer library's compiled-in icons once, however often it is called.
 */
#include "designerresources.h"

#include <QtGlobal>

void initDesignerResources()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(designer);
        return true;
    }();
    Q_UNUSED(registered)
}
