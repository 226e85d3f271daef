#include "designerhooks.h"

#include "pluginscontroller.h"
#include "providersearchmodeladapter.h"
#include "providersviewcontroller.h"
#include "usercachesettings.h"
#include "widgeteditor.h"

DesignerHooks* DesignerHooks::instance()
{
    static DesignerHooks hooks;
    return &hooks;
}

void DesignerHooks::install()
{
    CommonHooks::install(instance());
    // The screen editor's data-binding preview: a providers screen controller that wires
    // nothing, bound to the edited form and filled for the sub-profile or group.
    WidgetEditor::setDataBindingPreviewFactory([](WidgetEditor* editor, WidgetsController* form,
                                                  qint64 profileId, qint64 groupId) -> QObject* {
        auto* preview = new ProvidersViewController(form ? form->session() : nullptr, nullptr, false, editor);
        preview->setupUi(form);
        preview->showLevel(profileId, groupId);
        preview->reloadProvidersTable();
        return preview;
    });
}

void DesignerHooks::setPluginsController(PluginsController* controller)
{
    m_pluginsController = controller;
}

std::unique_ptr<IScratchScreenEditor> DesignerHooks::createScratchEditor(SessionManager* session, int columns,
                                                                         int rows, const QSize& sceneSize,
                                                                         const QString& formFileName)
{
    return std::make_unique<WidgetEditor>(session, nullptr, rows, columns, sceneSize.width(),
                                          sceneSize.height(), formFileName, nullptr);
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
