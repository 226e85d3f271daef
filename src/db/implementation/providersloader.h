#pragma once

#include "provider.h"
#include "providerparameter.h"
#include "providersgroup.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class DbConnector;
class QSqlQuery;

// What lists of many providers show of each: its id, name, image file name and group id.
struct ProviderHeader
{
    qint64 id = -1;
    qint64 groupId = 0;
    QString name;
    QString imageFileName;
};

// The rows of the provider trees and pickers: one scope rule of the current box profile,
// a group, a provider, a barcode rule with its provider.
struct ProfileScopeRow
{
    qint64 groupId = 0;
    qint64 providerId = 0;
    bool exclude = false;
};
struct ProviderGroupRow
{
    QVariant id;
    QString name;
};
struct ProviderRow
{
    QVariant id;
    QString name;
    QString imageFileName;
    QVariant groupId;
    // The group's name; only the full tree reads it.
    QString groupName;
};
struct ProviderBarcodeRow
{
    qint64 providerId = 0;
    qint64 groupId = 0;
    QString name;
    QString imageFileName;
    int firstSymbol = 0;
    int lastSymbol = 0;
    quint64 firstValue = 0;
    quint64 lastValue = 0;
};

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
    // The headers of the providers with these ids in one query (for lists that show many
    // providers at once); an id the database does not hold has no entry. False when the
    // query did not run.
    bool providerHeadersByIds(QHash<qint64, ProviderHeader>& headers, const QList<qint64>& ids);
    // The names of the providers with these ids, in one query and without their parameters;
    // an id the database does not hold has no entry. False when the query did not run.
    bool providerNamesByIds(QMap<qint64, QString>& names, const QList<qint64>& ids);

    // The lists of the provider trees; each is false, with rowsError(), when its query did
    // not run. The scope rules of the box's current profile.
    bool currentProfileScope(QList<ProfileScopeRow>& rows);
    // The groups that have a name.
    bool namedGroups(QList<ProviderGroupRow>& rows);
    // The providers not blocked, with their group's name, most relevant first.
    bool unblockedProviders(QList<ProviderRow>& rows);
    // The providers whose name or aliases hold the text, whose id is the text as a number,
    // or whose phone ranges hold it.
    bool providersMatching(const QString& text, QList<ProviderRow>& rows);
    // The enabled providers not blocked, by name.
    bool enabledProviders(QList<ProviderRow>& rows);
    // The barcode rules of the enabled providers not blocked.
    bool enabledBarcodes(QList<ProviderBarcodeRow>& rows);
    // Every provider image file name with its content hash text as stored.
    bool providerImageHashes(QList<QPair<QString, QString>>& rows);
    QString rowsError() const { return lastRowsError; }

private:
    // Runs the statement (with the bound values, when any) forward only and hands every row
    // to take; false, with rowsError(), when it did not run.
    bool readRows(const QString& sql, const QVariantList& values,
                  const std::function<void(const QSqlQuery&)>& take);
    bool connected() const;
    bool hasDriver() const;
    static QString idLiteral(qint64 id);

    QPointer<DbConnector> connector;
    QMap<qint64, Provider> providerCache;
    QMap<qint64, ProvidersGroup> groupCache;
    QString lastRowsError;
};
