#pragma once

// The designer's side of the common library's hooks: installed once at start-up, so that
// the common library can reach the designer's screen editor, settings, plug-ins and
// folders.

#include "commonhooks.h"

#include <QPointer>
#include <QString>

class PluginsController;

class DesignerHooks : public ICommonHooks
{
public:
    // The one instance that the designer's services install (DesignerServices).
    static DesignerHooks* instance();

    // The plug-in loader whose plug-ins paymentPlugins() hands out (not owned; the
    // application root sets it once it has made the loader).
    void setPluginsController(PluginsController* controller);
    // The dealer's sound folder of the current login (set by the application root).
    void setSoundFolder(const QString& folder) { m_soundFolder = folder; }
    QString soundFolder() const override { return m_soundFolder; }

    // A hidden screen editor of an empty form (the form project builds and saves forms
    // with it).
    std::unique_ptr<IScratchScreenEditor> createScratchEditor(SessionManager* session, int columns, int rows,
                                                              const QSize& sceneSize,
                                                              const QString& formFileName) override;

    // The stored scene size of the screen editor (user cache settings).
    QSize lastWidgetEditorSceneSize() const override;
    QList<IPayByProvider*> paymentPlugins() override;

    // The provider selection model over the local box database.
    IProviderSearchModel* createProviderSearchModel(int pageSize, int spare, QObject* parent) override;

private:
    QPointer<PluginsController> m_pluginsController;
    QString m_soundFolder;
};
