/*
 * Creates and migrates databases by running SQL scripts. A script is read as text, split at ";;"
 * into segments, each segment is stripped to its bare statement, and the statements run inside one
 * transaction that is committed at the end or not at all. Creation takes a script path from the
 * caller, migration derives it from the version number. m_errorString carries the user's message
 * through these steps: the step that fails first sets it, and later ones keep it. Two further
 * helpers tell whether a file holds any rows and delete a database with its side files.
 */
#include "dbinitializer.h"
#include "dbconnector.h"

#include "dbtransaction.h"
#include "qtlogger.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <QThread>

// Stands outside any namespace because Q_INIT_RESOURCE cannot be used inside one. The static local
// makes the registration run once, however many initializers are created.
static void initDbScriptResources()
{
    // The scripts are compiled into a static library; register them explicitly.
    static const bool registered = [] {
        Q_INIT_RESOURCE(dbscripts);
        return true;
    }();
    Q_UNUSED(registered)
}

namespace {

// Shorter segments are skipped unread, such as the line break left after the last ";;" of a
// script.
const int kMinimalSegmentLength = 7;

}  // namespace

DbInitializer::DbInitializer(QObject* parent)
    : QObject(parent)
{
    initDbScriptResources();
    setObjectName(QStringLiteral("DbInitializer-")
                  + QString::number(reinterpret_cast<quintptr>(QThread::currentThreadId()), 16));
}

// An empty result can mean an unreadable file or an empty one; m_errorString is filled only in the
// first case, and noDatabaseOrScript uses that to choose its message.
QString DbInitializer::getScript(QString path)
{
    m_errorString.clear();
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) {
        qCritical().noquote() << tr("Can not open file %1 (%2)").arg(path, file.errorString());
        m_errorString = tr("Cannot read the database script %1: %2")
                            .arg(QDir::toNativeSeparators(path), file.errorString());
        return QString();
    }
    // The scripts are UTF-8 whatever the locale; a byte-order mark is honoured.
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    const QString text = stream.readAll();
    file.close();
    return text;
}

bool DbInitializer::createDatabase(QSqlDatabase* db, const QString& scriptPath)
{
    const QString script = getScript(scriptPath);
    if (!script.isEmpty() && db && (db->isOpen() || db->open())) {
        {
            // SQLite cannot switch to write-ahead logging inside a transaction, so this comes
            // before applyScript. The inner block ends the query, so that no statement is still
            // active when the transaction begins.
            QSqlQuery pragma(*db);
            pragma.exec(QStringLiteral("PRAGMA journal_mode = \"WAL\""));
        }
        return applyScript(db, script);
    }
    const QSqlError error = db ? db->lastError() : QSqlError();
    qCritical().noquote() << (error.isValid() ? error.text() : tr("Db script is empty!"));
    noDatabaseOrScript(db, scriptPath);
    return false;
}

// True when the file opens, its table list is read without error and no table has a row; a file
// without tables is blank too. Anything that cannot be read counts as not blank, so a doubtful
// file is not taken for an empty one.
bool DbInitializer::isBlankDatabase(const QString& path)
{
    const QString name = QStringLiteral("DbInitializer-blank-")
        + QString::number(reinterpret_cast<quintptr>(QThread::currentThreadId()), 16);
    bool blank = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            // Opening applies what the write-ahead log holds committed; a transaction that a
            // kill cut off is not in it.
            QSqlQuery tables(db);
            QStringList names;
            // The underscore is escaped because LIKE treats it as any single character; unescaped,
            // a table such as sqlitexdata would be left out as if it were SQLite's own.
            bool read = tables.exec(QStringLiteral("select name from sqlite_master where type = 'table' "
                                                   "and name not like 'sqlite\\_%' escape '\\'"));
            while (read && tables.next())
                names << tables.value(0).toString();
            // next() returns false at the end of the rows and on an error alike; the last error
            // tells them apart.
            read = read && !tables.lastError().isValid();
            tables.finish();
            blank = read;
            for (const QString& table : qAsConst(names)) {
                QSqlQuery rows(db);
                QString quoted = table;
                // Doubling embedded quotes keeps an odd name one identifier: a"b is queried as
                // "a""b".
                quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
                if (!rows.exec(QStringLiteral("select 1 from \"%1\" limit 1").arg(quoted)) || rows.next()) {
                    blank = false;
                    break;
                }
            }
        }
        db.close();
    }
    // Qt wants no handle or query alive when a connection is removed, hence the block above that
    // ends them first.
    QSqlDatabase::removeDatabase(name);
    return blank;
}

// Files that do not exist count as removed. The main file goes first: if it cannot be deleted, the
// write-ahead log beside it, which may hold committed data, is still there.
bool DbInitializer::removeDatabaseFiles(const QString& path, QString* error)
{
    for (const QString& file : {path, path + QStringLiteral("-wal"), path + QStringLiteral("-shm"),
                                path + QStringLiteral("-journal")}) {
        QFile entry(file);
        // exists() follows links and is false for a link whose target is gone, so such a link is
        // recognised separately.
        if ((entry.exists() || QFileInfo(file).isSymLink()) && !entry.remove()) {
            if (error)
                *error = tr("The database file %1 could not be removed: %2")
                             .arg(QDir::toNativeSeparators(file), entry.errorString());
            return false;
        }
    }
    return true;
}

// The copied handle refers to the connector's own connection, so the script runs on that one.
bool DbInitializer::createDatabase(const DbConnector& connector, const QString& scriptPath)
{
    QSqlDatabase db = connector.db;
    return createDatabase(&db, scriptPath);
}

// Expects to be called after a failure. A message left by getScript wins, since it names the
// cause; otherwise a closed database is reported before an empty script.
void DbInitializer::noDatabaseOrScript(const QSqlDatabase* db, const QString& scriptPath)
{
    if (!m_errorString.isEmpty())
        return;  // the script could not be read
    if (!db || !db->isOpen())
        m_errorString = tr("Cannot open the database %1: %2")
                            .arg(QDir::toNativeSeparators(db ? db->databaseName() : QString()),
                                 db ? db->lastError().text() : QString());
    else
        m_errorString = tr("The database script %1 is empty.").arg(QDir::toNativeSeparators(scriptPath));
}

// Version 3 runs "://resources/sql/md_3.sql". A version without a script counts as success, so
// checkDatabaseVersion can step through the numbers without gaps.
bool DbInitializer::updateDatabase(QSqlDatabase* db, qint32 version)
{
    const QString script = getScript(QStringLiteral("://resources/sql/md_%1.sql").arg(version));
    if (script.isEmpty()) {
        m_errorString.clear();  // no script for this version: nothing to migrate
        return true;
    }
    if (db && (db->isOpen() || db->open()))
        return applyScript(db, script);
    const QSqlError error = db ? db->lastError() : QSqlError();
    qCritical().noquote() << (error.isValid() ? error.text() : tr("Db script is empty!"));
    noDatabaseOrScript(db, QString());
    return false;
}

// For a segment with the lines "-- add" and "DROP TABLE a;" the result is "DROP TABLE a". Comments
// and semicolons between the first and last statement character stay in, so a trigger body with
// several statements comes through whole. A segment of comments and blanks gives an empty string.
QString DbInitializer::statementOfSegment(const QString& segment)
{
    // Marks every character as outside the statement (blank, comment), a top-level ';'
    // or statement text, then cuts from the first to the last statement character.
    enum class State { Code, SingleQuote, DoubleQuote, BackQuote, Bracket, LineComment, BlockComment };
    State state = State::Code;
    int first = -1;
    int last = -1;
    const int size = segment.size();
    for (int i = 0; i < size; ++i) {
        const QChar c = segment.at(i);
        const QChar next = i + 1 < size ? segment.at(i + 1) : QChar();
        bool statementChar = false;
        switch (state) {
        case State::Code:
            if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
                state = State::LineComment;
                ++i;
            } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
                state = State::BlockComment;
                ++i;
            } else if (c.isSpace() || c == QLatin1Char(';')) {
                // A top-level ';' only ends (empty) statements.
            } else {
                statementChar = true;
                if (c == QLatin1Char('\''))
                    state = State::SingleQuote;
                else if (c == QLatin1Char('"'))
                    state = State::DoubleQuote;
                else if (c == QLatin1Char('`'))
                    state = State::BackQuote;
                else if (c == QLatin1Char('['))
                    state = State::Bracket;
            }
            break;
        case State::SingleQuote:
            statementChar = true;
            if (c == QLatin1Char('\''))
                state = State::Code;  // a doubled quote re-enters the literal at once
            break;
        case State::DoubleQuote:
            statementChar = true;
            if (c == QLatin1Char('"'))
                state = State::Code;
            break;
        case State::BackQuote:
            statementChar = true;
            if (c == QLatin1Char('`'))
                state = State::Code;
            break;
        case State::Bracket:
            statementChar = true;
            if (c == QLatin1Char(']'))
                state = State::Code;
            break;
        case State::LineComment:
            if (c == QLatin1Char('\n'))
                state = State::Code;
            break;
        case State::BlockComment:
            if (c == QLatin1Char('*') && next == QLatin1Char('/')) {
                state = State::Code;
                ++i;
            }
            break;
        }
        if (statementChar) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0)
        return QString();
    // Both ends are included, hence the + 1: first 3 and last 5 give three characters.
    return segment.mid(first, last - first + 1);
}

bool DbInitializer::applyScript(QSqlDatabase* db, const QString& script)
{
    m_errorString.clear();
    if (!db) {
        m_errorString = tr("No database was given.");
        return false;
    }
    DbTransaction transaction(*db);
    // The split knows nothing of quotes or comments, so a script may contain ";;" only between
    // statements. Single semicolons do not split.
    const QStringList segments = script.split(QStringLiteral(";;"), Qt::KeepEmptyParts);
    qDebug() << logLines(segments);

    bool failed = false;
    for (const QString& segment : segments) {
        if (segment.size() < kMinimalSegmentLength)
            continue;
        if (!transaction.began()) {
            failed = true;
            break;
        }
        // SQLite's driver runs one statement per exec, so each segment must hold a single
        // statement.
        const QString statement = statementOfSegment(segment);
        if (statement.isEmpty())
            continue;  // comments only: an empty statement
        QSqlQuery query(*db);
        if (!query.exec(statement)) {
            QString text = segment;
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            qWarning() << logLines(text.split(QLatin1Char('\n')));
            DB_LOG_ERROR(QtCriticalMsg, QString(), query.lastError());
            m_errorString = tr("The database %1 could not be brought up to date: %2")
                                .arg(QDir::toNativeSeparators(db->databaseName()), query.lastError().text());
            failed = true;
            break;
        }
    }
    // began is asked again because a script whose segments were all skipped never reaches the
    // check in the loop. A failed commit falls through to the error path like a failed statement.
    if (!failed && transaction.began() && transaction.commit())
        return true;
    // The script is rolled back whole when the transaction ends here.
    if (m_errorString.isEmpty())
        m_errorString = tr("The database %1 could not be brought up to date: %2")
                            .arg(QDir::toNativeSeparators(db->databaseName()),
                                 (transaction.began() ? transaction.commitError() : db->lastError()).text());
    // After a failed statement or a transaction that did not begin, the database holds the error;
    // after a failed commit, the transaction does.
    DB_LOG_ERROR(QtCriticalMsg, QString(),
                 failed || !transaction.began() ? db->lastError() : transaction.commitError());
    return false;
}
