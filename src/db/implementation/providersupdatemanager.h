#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtGlobal>

class DbConnector;
class DbTransaction;

// Writer of the box data downloaded from the terminal server: provider groups, providers
// with their parameter trees and barcodes, regions, def codes, form profiles, the
// enabled flags of providers and the reset of object versions, plus the JSON files of
// providers, regions and def codes.
//
// Works on the connection of the given connector, which it neither owns nor deletes;
// once the connector is gone every operation fails. Nothing survives a call: no cache,
// no prepared statement, no open transaction.
//
// Table writers derive their statements from the table's columns as the database
// reports them, so columns added by a migration take part without any change here.
// Numbers arrive as Qt's JSON hands them over; whole doubles are stored as 64-bit
// integers, booleans as 1 or 0.
class ProvidersUpdateManager : public QObject
{
    Q_OBJECT

public:
    ProvidersUpdateManager(DbConnector* connector, QObject* parent);
    ~ProvidersUpdateManager() override;

    // The column names of the table in the table's own order; empty when the database
    // cannot report them.
    QStringList tableColumns(const QString& table);

    // One downloaded page of providers: the groups in one transaction, then the providers
    // with their parameters and barcodes in a second one. True when the providers were
    // committed, also when some records were refused one by one (groups or providers);
    // false when nothing of the providers could be stored (their transaction, or a
    // statement of the page as a whole, failed). Either way errorString() says what was
    // not stored and why; it is empty when every record was stored.
    bool saveProviders(const QVariantList& providers);
    // Takes the group of every provider record out into one group record per group id
    // (the first name given for an id wins) and leaves "groupId" as a 64-bit integer.
    void prepareProviders(QVariantList& providers, QVariantList& groups);
    // Upserts group records; the first record that fails rolls the whole call back.
    // True when every record was stored and committed.
    bool updateGroups(const QVariantList& groups);
    // Upserts provider records and replaces their parameter trees and barcodes. A
    // provider that cannot be written whole keeps its stored state; the others are
    // committed. True when the call was committed; errorString() names the providers
    // that were left out.
    bool updateProviders(const QVariantList& providers);
    // Inserts a list of parameter records and, recursively, their items under the given
    // parent id (an empty value for the top level). False when an insert failed.
    bool updateProviderParams(const QVariant& params, const QVariant& providerId, QSqlQuery* insertQuery,
                              const QStringList& columns, const QVariant& parentId);
    // Replaces the provider's barcode rows. False when the old rows could not be deleted
    // or a new row was refused.
    bool updateProviderBarcodes(const QVariantList& barcodes, const QVariant& providerId);
    // The provider's parameter tree: one map per top-level parameter with every column but
    // providerId and "items" holding its children in the same form.
    bool loadProviderParams(const QVariant& providerId, QVariantList& params);

    // Replaces all form profiles and their items by the downloaded list, stores the
    // images' descriptors and sets the box's form profile id, in one transaction. True
    // when the replacement was committed: rows refused one by one are logged and named by
    // errorString() (how many of each kind, their ids), the others are stored. False when
    // nothing changed.
    bool saveFormProfile(const QVariantList& profiles, qint64 formProfileId);

    // Marks exactly the providers of the list as enabled; all or nothing.
    bool updateEnabledProviders(const QVariantList& providerIds);
    // Sets the object version of every synchronised row and the enabled-providers version
    // of the box to -1.
    void resetObjVersion();

    // Regions and def codes: upsert lists, fill an empty table from a file, write a whole
    // table to a file, delete all def codes. The saves return true when every record was
    // stored and committed.
    bool saveRegions(const QVariantList& regions);
    bool saveDefCodes(const QVariantList& defCodes);
    void updateRegionsFromFile(const QString& fileName);
    void updateDefcodesFromFile(const QString& fileName);
    bool exportRegionsToFile(const QString& fileName);
    bool exportDefcodesToFile(const QString& fileName);
    void removeDefCodes();

    // Why the last export or import (regions, def codes, providers) failed, or what the
    // last page of providers or form profile list did not store, for the user:
    // translated, naming a file with native separators; empty after a full success.
    QString errorString() const { return m_errorString; }

    // Providers file: every stored provider in the form a downloaded page has (group
    // name, fixed sum in major units, parameter tree and barcodes), so that importing
    // the file gives back the same rows; and the import that fills an empty providers
    // table from such a file as a downloaded page.
    bool exportProvidersToFile(const QString& fileName);
    void updateProvidersFromFile(const QString& fileName);

private:
    enum class FailedRecord { RollBackAll, Skip };
    enum class Conversion { Plain, Provider };

    struct Upsert;
    struct ParamColumns;
    struct PageStatements;
    struct ProviderWrite;

    bool connected() const;
    QSqlDatabase database() const;
    bool beginWriterTransaction(const DbTransaction& transaction);
    bool commitWriterTransaction(DbTransaction& transaction);
    bool prepareUpsert(const QString& table, const QStringList& leftOut, Upsert& upsert);
    bool upsertRecords(const QString& table, const QVariantList& records, FailedRecord onFailure);
    // The ids of the page's providers that are stored, looked up in a few statements per
    // page; false when a look-up failed (the providers are then looked up one by one).
    bool readStoredProviderIds(const QVariantList& providers, QSet<qint64>& stored);
    // The steps of updateProviders for one provider: whether a provider whose id is no
    // whole number is stored, the binding of its row (false for an invalid fixed sum),
    // and the write of its row, parameter tree and barcodes under its savepoint, undone
    // as a whole when a statement fails.
    bool lookUpStoredProvider(ProviderWrite& write, const QVariant& id, qint64 providerId, bool& stored);
    bool bindProviderRow(ProviderWrite& write, const QVariantMap& record, qint64 providerId, bool stored);
    bool writeProviderWhole(ProviderWrite& write, const QVariantMap& record, const QVariant& id,
                            qint64 providerId, bool stored);
    // The log line and the error of the providers that updateProviders left out.
    void noteLeftOutProviders(const QList<qint64>& leftOut, int total);
    bool insertProviderParams(const QVariantList& list, const QVariant& providerId, const QVariant& parentId,
                              QSqlQuery& insertQuery, const ParamColumns& columns);
    bool replaceProviderBarcodes(const QVariantList& barcodes, const QVariant& providerId,
                                 PageStatements& statements);
    bool saveTableRecords(const QString& table, const QVariantList& records);
    void updateTableFromFile(const QString& table, const QString& fileName, const QString& fileErrorText);
    bool exportTableToFile(const QString& table, const QString& fileName);
    bool writeJsonFile(const QString& fileName, const QByteArray& json);
    QVariantList readJsonList(const QString& fileName, const QString& fileErrorText, bool* ok);

    // The reason of a failed export or import when the database is not open (an empty
    // text) or cannot be read; returns false.
    bool setDatabaseError(const QString& text);
    // Clears the reason and checks the connection and the transaction an export reads in.
    bool beginExport(const DbTransaction& transaction);

    // Keeps the first reason of a failed write of the running call (see m_writeError).
    void noteWriteError(const QString& reason);

    QPointer<DbConnector> m_connector;
    QString m_errorString;
    // The first reason a record or transaction of the running write call failed.
    QString m_writeError;
};
