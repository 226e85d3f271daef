// The designer build's form classes that the plug-in's build lacks.

#include "widgetfactorybuild.h"

#include "formfilekeys.h"
#include "formvalues.h"
#include "pluginviewcontainer.h"
#include "providerquicksearchwidget.h"

PELMARK_BEGIN_NAMESPACE

namespace WidgetFactoryBuild {

namespace FK = FormFileKeys;

FormClass providerQuickSearch()
{
    return {[](SessionManager* session, const QString&, const QVariantMap& wgt) -> QWidget* {
                auto* search = new ProviderQuickSearchWidget(session);
                // An absent key leaves the index as the constructor set it; value() would
                // otherwise hand an invalid QVariant to the conversion.
                if (wgt.contains(FK::kWidgetIndex))
                    search->setWidgetIndex(FormValues::toInt(wgt.value(FK::kWidgetIndex)));
                return search;
            },
            [](const QWidget* widget, QVariantMap& wgt) {
                // The widget passed in must be a ProviderQuickSearchWidget, because the cast
                // result is used directly. The key is written whatever the index is, so a record
                // made here always restores it.
                wgt.insert(FK::kWidgetIndex,
                           qobject_cast<const ProviderQuickSearchWidget*>(widget)->widgetIndex());
            }};
}

FormClass pluginViewContainer()
{
    return {[](SessionManager* session, const QString&, const QVariantMap& wgt) -> QWidget* {
                auto* container = new PluginViewContainer(session);
                // The id is converted as a 64-bit number, so large ids are not cut to int. A
                // record without the key never reaches setProviderId.
                if (wgt.contains(FK::kProviderId))
                    container->setProviderId(FormValues::toInt64(wgt.value(FK::kProviderId)));
                return container;
            },
            [](const QWidget* widget, QVariantMap& wgt) {
                // As above, the widget must be of this entry's class.
                wgt.insert(FK::kProviderId, qobject_cast<const PluginViewContainer*>(widget)->providerId());
            }};
}

}  // namespace WidgetFactoryBuild

PELMARK_END_NAMESPACE
