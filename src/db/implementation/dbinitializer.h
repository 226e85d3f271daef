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

    // Why the last createDatabase(), updateDatabase(), applyScript() or getScript()
    // failed, for the user; cleared when one of them starts.
    QString errorString() const { return m_errorString; }

private:
    void noDatabaseOrScript(const QSqlDatabase* db, const QString& scriptPath);

    QString m_errorString;
};
