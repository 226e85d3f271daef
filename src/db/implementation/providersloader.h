#pragma once

#include "provider.h"
#include "providerparameter.h"
#include "providersgroup.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

class DbConnector;

// Reads providers with their groups and parameters, and provider groups, from the local
// database: by id with a per-object cache, or by an SQL condition. The condition
// operations take text that the program builds from fixed words and numbers only.
class ProvidersLoader : public QObject
{
    Q_OBJECT
public:
    // A loader on its own read-only connector.
    explicit ProvidersLoader(QObject* parent = nullptr);
    // A loader on the given connector, which it does not own.
    ProvidersLoader(DbConnector* connector, QObject* parent);
    ~ProvidersLoader() override;

    // Sets every provider's object version to 0, so that the next download starts over.
    bool resetProvidersObjVersion();
    bool providerGroupById(ProvidersGroup& group, qint64 id, bool useCache);
    // The top-level parameters of the provider with their children.
    QList<ProviderParameter> params(const QVariant& providerId) const;
    bool providerGroupssByFilter(QMap<qint64, ProvidersGroup>& groups, const QString& filter);
    bool providersByFilter(QMap<qint64, Provider>& providers, const QString& filter);
    bool providerById(Provider& provider, qint64 id, bool useCache);
    // Ids as texts; every text must be a 64-bit decimal number, otherwise nothing is read.
    bool providersByIds(QMap<qint64, Provider>& providers, const QStringList& ids);
    bool providersByIds(QMap<qint64, Provider>& providers, const QList<qint64>& ids);
    // The providers with these ids in one query, without their parameters: id, name, image
    // file name and group id only (for lists that show many providers at once); an id the
    // database does not hold has no entry. False when the query did not run.
    bool providerHeadersByIds(QMap<qint64, Provider>& providers, const QList<qint64>& ids);
    // The names of the providers with these ids, in one query and without their parameters;
    // an id the database does not hold has no entry. False when the query did not run.
    bool providerNamesByIds(QMap<qint64, QString>& names, const QList<qint64>& ids);

private:
    bool connected() const;
    bool hasDriver() const;
    static QString idLiteral(qint64 id);

    QPointer<DbConnector> connector;
    QMap<qint64, Provider> providerCache;
    QMap<qint64, ProvidersGroup> groupCache;
};
