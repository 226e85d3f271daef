/*
 * Abstract interface whose look-ups hand results back through a reference parameter and return a
 * bool.
 */
#pragma once

#include "provider.h"
#include "providersgroup.h"

#include <QMap>
#include <QString>
#include <QStringList>

// Look-ups of providers and groups; declared for completeness, ProvidersLoader does not
// derive from it.
class IProvidersLoader
{
public:
    virtual bool providerGroupById(ProvidersGroup& group, qint64 id, bool useCache) = 0;
    virtual bool providerGroupssByFilter(QMap<qint64, ProvidersGroup>& groups, const QString& filter) = 0;
    virtual bool providersByFilter(QMap<qint64, Provider>& providers, const QString& filter) = 0;
    virtual bool providerById(Provider& provider, qint64 id, bool useCache) = 0;
    virtual bool providersByIds(QMap<qint64, Provider>& providers, const QStringList& ids) = 0;
    virtual bool resetProvidersObjVersion() = 0;

protected:
    // Protected and non-virtual: code outside cannot delete an object through a pointer to this
    // interface, so no virtual destructor is needed.
    ~IProvidersLoader() = default;
};
