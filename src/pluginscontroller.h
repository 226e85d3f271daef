#pragma once

#include "ipaybyprovider.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

class QPluginLoader;

// Finds the terminal plug-ins in the plug-ins folder, learns which provider ids each one
// serves and keeps a map from provider id to plug-in file. No plug-in stays loaded after
// the scan; later loads are kept for as long as the plug-in's root object lives.
class PluginsController : public QObject
{
    Q_OBJECT
public:
    explicit PluginsController(QObject* parent = nullptr);
    ~PluginsController() override;

    // Rebuilds the map from DesignerSettings::pluginsPath.
    void init();
    // Rebuilds the map from the given folder. Only library files are considered, in the
    // order the file system lists them (a file listed later takes over the ids of an
    // earlier one); a plug-in's interface identifier is read from its metadata, without
    // running its code, before it is loaded. Every skipped file is logged.
    void initFrom(const QString& folder);

    // The interface of every mapped provider's plug-in, in ascending provider id order;
    // a plug-in that serves several ids is listed once for each of them.
    QList<IPayByProvider*> plugins();
    // The plug-in of the provider, or null when none is mapped or it does not load.
    IPayByProvider* pluginForProvider(qint64 providerId);
    bool hasPlugin(qint64 providerId) const;

private:
    // Loads the plug-in file with a loader owned by this object; null on failure.
    IPayByProvider* load(const QString& path);

    QMap<qint64, QString> m_plugins;
};
