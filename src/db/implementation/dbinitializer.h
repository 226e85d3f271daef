#pragma once

#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class DbConnector;

// Creates the dealer's database from the creation script and lifts older files to the
// expected metadata version with the migration scripts; each script runs in one
// transaction.
class DbInitializer : public QObject
{
    Q_OBJECT
public:
    explicit DbInitializer(QObject* parent = nullptr);

    bool createDatabase(QSqlDatabase* db, const QString& scriptPath);
    // The same on the connector's connection.
    bool createDatabase(const DbConnector& connector, const QString& scriptPath);
    bool updateDatabase(QSqlDatabase* db, qint32 version);
    bool applyScript(QSqlDatabase* db, const QString& script);
    QString getScript(QString path);

    // The one statement a script segment holds, without the comments, blanks and stray ';'
    // around it (the SQLite driver refuses text after a statement); empty when the segment
    // holds no statement.
    static QString statementOfSegment(const QString& segment);

    // Whether the database file holds no row in any of its tables, none at all included:
    // what a creation cut off before its script was committed leaves (the journal mode set,
    // the tables missing or empty). Such a file holds nothing of the user's and is made
    // again. A file that is no database or cannot be read is not blank.
    static bool isBlankDatabase(const QString& path);
    // Removes the database file with its journal files ("-wal", "-shm", "-journal"); false,
    // with the reason, when one of them stays. For a file that isBlankDatabase() found
    // blank only, with no connection open on it.
    static bool removeDatabaseFiles(const QString& path, QString* error);

    // Why the last createDatabase(), updateDatabase(), applyScript() or getScript()
    // failed, for the user; cleared when one of them starts.
    QString errorString() const { return m_errorString; }

private:
    void noDatabaseOrScript(const QSqlDatabase* db, const QString& scriptPath);

    QString m_errorString;
};
