/*
 * Registers one process-wide object with CommonHooks and answers its calls from the plugins
 * controller, the cached user settings and a search model adapter. With a null controller,
 * paymentPlugins() returns an empty list.
 */
#include "designerhooks.h"

#include "pluginscontroller.h"
#include "providersearchmodeladapter.h"
#include "usercachesettings.h"

DesignerHooks* DesignerHooks::instance()
{
    // Built on first use and kept until exit, so repeated installs pass the same object.
    static DesignerHooks hooks;
    return &hooks;
}

void DesignerHooks::install()
{
    CommonHooks::install(instance());
}

void DesignerHooks::setPluginsController(PluginsController* controller)
{
    m_pluginsController = controller;
}

QSize DesignerHooks::lastWidgetEditorSceneSize() const
{
    return UserCacheSettings().lastWidgetEditorSceneSize();
}

QList<IPayByProvider*> DesignerHooks::paymentPlugins()
{
    return m_pluginsController ? m_pluginsController->plugins() : QList<IPayByProvider*>();
}

IProviderSearchModel* DesignerHooks::createProviderSearchModel(int pageSize, int spare, QObject* parent)
{
    return new ProviderSearchModelAdapter(pageSize, spare, parent);
}
