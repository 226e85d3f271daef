#include "commonresources.h"

#include <QtGlobal>

// The resource registration function lives in the global namespace in both builds.
static void registerCommonWidgetsResources()
{
    Q_INIT_RESOURCE(commonwidgets);
}

PELMARK_BEGIN_NAMESPACE

void initCommonWidgetsResources()
{
    static const bool registered = [] {
        registerCommonWidgetsResources();
        return true;
    }();
    Q_UNUSED(registered)
}

PELMARK_END_NAMESPACE
