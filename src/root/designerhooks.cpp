/*
 * Answers the common library's requests with the designer's own editor, settings, plug-ins and
 * search model, through one static instance that is created on first use.
 */
#include "designerhooks.h"

#include "pluginscontroller.h"
#include "providersearchmodeladapter.h"
#include "usercachesettings.h"
#include "widgeteditor.h"

DesignerHooks* DesignerHooks::instance()
{
    static DesignerHooks hooks;
    return &hooks;
}

void DesignerHooks::setPluginsController(PluginsController* controller)
{
    m_pluginsController = controller;
}

std::unique_ptr<IScratchScreenEditor> DesignerHooks::createScratchEditor(SessionManager* session, int columns,
                                                                         int rows, const QSize& sceneSize,
                                                                         const QString& formFileName)
{
    // WidgetEditor takes rows before columns, the reverse of this method's parameters.
    return std::make_unique<WidgetEditor>(session, nullptr, rows, columns, sceneSize.width(),
                                          sceneSize.height(), formFileName, nullptr);
}

QSize DesignerHooks::lastWidgetEditorSceneSize() const
{
    return UserCacheSettings().lastWidgetEditorSceneSize();
}

QList<IPayByProvider*> DesignerHooks::paymentPlugins()
{
    // This instance outlives the root that owns the loader. The QPointer turns null when the
    // loader is deleted, and the list is then empty, as it is before setPluginsController().
    return m_pluginsController ? m_pluginsController->plugins() : QList<IPayByProvider*>();
}

IProviderSearchModel* DesignerHooks::createProviderSearchModel(int pageSize, int spare, QObject* parent)
{
    return new ProviderSearchModelAdapter(pageSize, spare, parent);
}
