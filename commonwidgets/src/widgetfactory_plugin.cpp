// The plug-in build has neither the provider quick search nor the plug-in view container.

#include "widgetfactorybuild.h"

PELMARK_BEGIN_NAMESPACE

namespace WidgetFactoryBuild {

FormClass providerQuickSearch()
{
    return {};
}

FormClass pluginViewContainer()
{
    return {};
}

}  // namespace WidgetFactoryBuild

PELMARK_END_NAMESPACE
