#pragma once

#include "idbconnector.h"

#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QThreadStorage>
#include <QVariantList>

#include <functional>

class QSqlQuery;

// A handle on the dealer's local database for one thread and one mode (read-only or
// read-write). All connectors of one thread and mode share one named connection, which
// the last of them closes.
class DbConnector : public QObject, public IDbConnector
{
    Q_OBJECT
public:
    explicit DbConnector(bool readOnly, QObject* parent = nullptr);
    explicit DbConnector(QObject* parent = nullptr);
    ~DbConnector() override;

    // Reads metadata_version of boxinfo; false only when db is not open.
    bool getMetadata(qint32& version);

    // Checks the file's metadata version against the expected one; with update an older
    // file is migrated. 0: ready, 1: checking error, 3: the program is too old for the file.
    static int checkDatabaseVersion(qint32* version, QString* message, bool update);
    static bool vacuum();
    static QSqlDatabase createConnection(bool readOnly, const QString& name);
    static QString getDatabaseDir();
    static QString getDatabasePath();

    static constexpr qint32 expectedMetadataVersion = 4;

    // Why the database folder could not be made or the database not opened, for the user
    // (translated, the file named with native separators); empty when db is open.
    QString errorString() const { return lastErrorText; }
    bool isOpen() const { return db.isOpen(); }

private:
    // The connection itself belongs to the database layer: the rest of the program reaches
    // the database through the layer's loaders, writers and transaction scope. The kiosk
    // preview's selection models run their own statements through one accessor.
    friend class DbInitializer;
    friend class DbTransaction;
    friend class FileDescriptorsController;
    friend class FormProfilesLoader;
    friend class ObjVersionController;
    friend class ProvidersLoader;
    friend class ProvidersUpdateManager;
    friend class ProviderSelectionDatabase;

    // Runs the statement forward only, with the values bound in order when there are any,
    // and hands every row to take; false, with the database's text in error, when it did
    // not run. The loaders' row lists read through it.
    bool readRows(const QString& sql, const QVariantList& values,
                  const std::function<void(const QSqlQuery&)>& take, QString& error) const;

    void init();
    void release();
    static QString connectionName(bool readOnly);
    static QString connectOptions(bool readOnly);
    static void openConnection(QSqlDatabase& database);

    bool readOnly;
    bool counted = false;
    QString lastErrorText;
    QThreadStorage<int>* connectionUsers;
    QSqlDatabase db;

    static QThreadStorage<int> readWriteConnectionUsers;
    static QThreadStorage<int> readOnlyConnectionUsers;
};

// Base64 (Latin-1) of the SHA-1 digest of the UTF-8 bytes of first followed by second.
QString sha1Base64Text(const QString& first, const QString& second);
