/*
 * Scans a folder for provider plug-ins and later loads them on demand by provider id. initFrom()
 * puts a file through a chain of tests, from its name over its metadata to its root object; it
 * then asks the plug-in for its ids, notes the path under each of them and unloads it. plugins()
 * and pluginForProvider() take paths from that map and load them anew through load(), so a scan
 * must come first: before it the map is empty, and they return an empty list or null.
 */
#include "pluginscontroller.h"

#include "designersettings.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QLibrary>
#include <QPluginLoader>

namespace {

// Whether the loader's file declares the plug-in interface; reads the metadata only,
// which runs no code of the library. *reason says why not.
bool declaresPayInterface(const QPluginLoader& loader, QString* reason)
{
    const QJsonObject metaData = loader.metaData();
    // Empty metadata means that the file could not be read as a Qt plug-in, so the loader's own
    // error text is the reason.
    if (metaData.isEmpty()) {
        *reason = loader.errorString();
        return false;
    }
    const QString iid = metaData.value(QStringLiteral("IID")).toString();
    if (iid != QLatin1String(IPayByProvider_iid)) {
        *reason = QStringLiteral("its interface is \"%1\"").arg(iid);
        return false;
    }
    return true;
}

}  // namespace

PluginsController::PluginsController(QObject* parent)
    : QObject(parent)
{ }

PluginsController::~PluginsController() = default;

void PluginsController::init()
{
    initFrom(DesignerSettings::pluginsPath());
}

void PluginsController::initFrom(const QString& folder)
{
    m_plugins.clear();
    QCoreApplication::addLibraryPath(folder);
    qDebug() << "Plugins folder" << QDir::toNativeSeparators(folder);

    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::Unsorted);
    for (const QFileInfo& file : files) {
        const QString path = file.absoluteFilePath();
        if (!QLibrary::isLibrary(path)) {
            qWarning() << "Plugin scan skips" << QDir::toNativeSeparators(path) << "- it is not a library";
            continue;
        }
        QPluginLoader loader(path);
        QString reason;
        if (!declaresPayInterface(loader, &reason)) {
            qWarning() << "Plugin scan skips" << QDir::toNativeSeparators(path) << "-" << reason;
            continue;
        }
        QObject* instance = loader.instance();
        if (!instance) {
            qWarning() << "Plugin scan skips" << QDir::toNativeSeparators(path) << "-"
                       << loader.errorString();
            continue;
        }
        if (auto* plugin = qobject_cast<IPayByProvider*>(instance)) {
            const QSet<qint64> ids = plugin->providerIds();
            for (const qint64 id : ids)
                m_plugins.insert(id, path);
            qDebug() << "Plugin" << QDir::toNativeSeparators(path) << "serves" << ids.values();
        } else {
            qWarning() << "Plugin scan skips" << QDir::toNativeSeparators(path)
                       << "- its root object does not implement the interface";
        }
        // The ids were copied out as plain numbers, so nothing of the plug-in is used after this.
        // Unloading also destroys its root object; load() makes a new one when it is needed.
        loader.unload();
    }
}

QList<IPayByProvider*> PluginsController::plugins()
{
    QList<IPayByProvider*> result;
    for (auto it = m_plugins.cbegin(); it != m_plugins.cend(); ++it) {
        if (IPayByProvider* plugin = load(it.value()))
            result.append(plugin);
    }
    return result;
}

IPayByProvider* PluginsController::pluginForProvider(qint64 providerId)
{
    const auto it = m_plugins.constFind(providerId);
    return it == m_plugins.cend() ? nullptr : load(it.value());
}

bool PluginsController::hasPlugin(qint64 providerId) const
{
    return m_plugins.contains(providerId);
}

IPayByProvider* PluginsController::load(const QString& path)
{
    // Parented to this controller, so a loader still present goes with it. Deleting a
    // QPluginLoader doesn't unload its library, which is why the failed cast below unloads
    // explicitly.
    auto* loader = new QPluginLoader(path, this);
    QString reason;
    // The metadata is checked again, so a file replaced since the scan is turned down before its
    // code runs.
    QObject* instance = declaresPayInterface(*loader, &reason) ? loader->instance() : nullptr;
    if (!instance) {
        delete loader;
        return nullptr;
    }
    auto* plugin = qobject_cast<IPayByProvider*>(instance);
    if (!plugin) {
        loader->unload();
        delete loader;
        return nullptr;
    }
    // The loader goes when the plug-in object goes.
    connect(instance, &QObject::destroyed, loader, &QObject::deleteLater);
    return plugin;
}
