// The writers of downloaded box data on a real database file made from the program's
// schema scripts, read back through the stores and loaders of the program.

#include "abstractsettingsclass.h"
#include "dbconnector.h"
#include "dbinitializer.h"
#include "dbtestconnection.h"
#include "formprofilesloader.h"
#include "objversioncontroller.h"
#include "provider.h"
#include "providersloader.h"
#include "providersupdatemanager.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>

namespace {

// Shared log of the messages caught by captureMessages, in order of arrival. Entries pile up until
// cleared, so a test that counts messages, or expects none, clears the list just before the call
// it examines. The helpers scalar and rows warn through qWarning when a query fails, so their
// failures land here too.
QStringList g_messages;
// Stays null until initTestCase stores what qInstallMessageHandler returned. captureMessages tests
// it first, because a message can arrive between the installation and that assignment.
QtMessageHandler g_previousHandler = nullptr;

// Puts a two-character level in front of the text, so that one string list holds both and the
// look-up helpers can filter on the prefix. A critical message "Commit error: x" is kept as
// "C:Commit error: x". The unprefixed text is then passed on to the earlier handler, so the usual
// test output still shows it.
void captureMessages(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // Debug output leaves here, before both the recording and the forwarding. It therefore cannot
    // upset a check that the list is empty, and it does not show up in the test output either.
    if (type == QtDebugMsg)
        return;
    // Warnings and criticals have prefixes of their own; the remaining types, information and
    // fatal, share "I:".
    const char* level = type == QtWarningMsg ? "W:" : type == QtCriticalMsg ? "C:" : "I:";
    g_messages << QLatin1String(level) + text;
    if (g_previousHandler)
        g_previousHandler(type, context, text);
}

// The level must be the start of the recorded entry, while the part may stand anywhere in it and
// is compared case-sensitively. Both have to match in the same message: a warning with another
// text and a critical message with the right text do not add up to a hit.
bool logged(const QString& level, const QString& part)
{
    for (const QString& message : qAsConst(g_messages)) {
        if (message.startsWith(level) && message.contains(part))
            return true;
    }
    return false;
}

// Counts messages, not occurrences of the text inside one message. It serves the tests where the
// number matters, such as a failed begin that must be reported once and not once per record.
int loggedCount(const QString& level, const QString& part)
{
    int found = 0;
    for (const QString& message : qAsConst(g_messages)) {
        if (message.startsWith(level) && message.contains(part))
            ++found;
    }
    return found;
}

// The first message of the level that holds the text.
QString loggedMessage(const QString& level, const QString& part)
{
    for (const QString& message : qAsConst(g_messages)) {
        if (message.startsWith(level) && message.contains(part))
            return message;
    }
    // With no match the null string makes a following startsWith or contains check fail, so
    // callers need no separate test for absence.
    return QString();
}

// Turns a JSON literal into the list type the writers take, with the numbers in whatever variant
// types the JSON reader of Qt produces. The writers therefore see the same kinds of value as with
// parsed data, not hand-built integers.
QVariantList jsonList(const char* json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(json), &error);
    // A typing error in a fixture would otherwise yield an empty list, which the writers accept,
    // and the test would then judge the wrong input. qFatal ends the run at once, since this
    // helper returns a value and cannot use the QVERIFY macros.
    if (error.error != QJsonParseError::NoError)
        qFatal("bad fixture: %s", qPrintable(error.errorString()));
    // array() is empty when the document holds an object on top, so fixtures have to be arrays
    // even for a single record.
    return document.array().toVariantList();
}

// A page as the server sends it: two providers of one group (the second with another
// group name), one of another group; a parameter tree three levels deep; barcodes.
const char* const kPage = R"([
 {"id": 101, "groupId": 10, "groupName": "Mobile", "name": "Tele One", "inn": 7700000001,
  "address": "Street 1", "fixedSumm": 12.5, "objVersion": 5, "changeDate": "2020-01-01",
  "relevance": 7, "enabled": 1, "noBonus": true, "unknownKey": "x",
  "parameters": [
   {"name": "phone", "pos": 0, "label": "Phone", "mask": "(999)999-99-99", "printInCheck": false,
    "values": ["a", "b"], "barcodeStart": 0,
    "items": [{"name": "sub1", "pos": 1, "items": [{"name": "deep", "pos": 2}]},
              {"name": "sub2", "pos": 2}]},
   {"name": "account", "pos": 1, "barcodeReadOnly": false, "values": {"k": "v"}}
  ],
  "barcode": {"itm": [{"pos": {"s": 0, "f": 3}, "inter": [{"s": 100, "f": 199}, {"s": 300, "f": 399}]}]}
 },
 {"id": 102, "groupId": 10, "groupName": "Mobile other", "name": "Tele Two", "objVersion": 7},
 {"id": 103, "groupId": 20, "groupName": "Internet", "name": "Net", "objVersion": 7}
])";

// Providers first .. first + size - 1 of group 1, each with the given number of
// parameters and one barcode rule whose first value is the mark.
QVariantList generatedPage(int first, int size, int parameters, int mark)
{
    // The mark ends up in the name, the version and the barcode range of a provider, so the stored
    // rows tell which of two calls wrote them last. For example, first 200, size 400, three
    // parameters and mark 2 gives providers 200 to 599, each with p0, p1 and p2, version 2 and the
    // range 2 to 3.
    QVariantList page;
    for (int id = first; id < first + size; ++id) {
        QVariantList params;
        for (int p = 0; p < parameters; ++p)
            params << QVariantMap{{"name", QStringLiteral("p%1").arg(p)}, {"pos", p}};
        // The first value equals the mark, which lets a test count the barcodes of the newer page
        // with "firstValue = 2" and so tell replaced rows from leftovers.
        const QVariantMap range{{"s", mark}, {"f", mark + 1}};
        const QVariantMap rule{{"pos", QVariantMap{{"s", 0}, {"f", 1}}}, {"inter", QVariantList{range}}};
        page << QVariantMap{{"id", id},
                            {"groupId", 1},
                            {"groupName", "G"},
                            {"name", QStringLiteral("Provider %1 mark %2").arg(id).arg(mark)},
                            {"objVersion", mark},
                            {"parameters", params},
                            {"barcode", QVariantMap{{"itm", QVariantList{rule}}}}};
    }
    return page;
}

}  // namespace

// Qt Test runs the private slots in the order of their declaration and calls init and cleanup
// around every test function, and again around every row of a data-driven one. A slot whose name
// ends in _data fills the rows for the slot of the same name. Tests share no stored rows, because
// each run gets its own folder, connector and manager; what does last from one to the next is the
// message log, which init empties.
class TestDbWriters : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Runs once per data row as well, so the three rows of a table-driven test work on three
    // databases and a table dropped or renamed in one of them does not reach the next.
    void init();
    void cleanup();

    void columnListFollowsTheSchema();
    void pageIsStoredAndReadBack();
    void secondPageUpdatesRows();
    void storedGroupKeepsItsName();
    void groupsWithOneNameStoreNoGroupOfThePage();
    void providerWithRelevanceKeepsItsRow();
    void providerWithoutGroupOrWithUnknownGroup();
    void parameterWithoutNameIsSkipped();
    void wholeDoublesAreStoredAsIntegers();
    void providerThatCannotBeWrittenWholeKeepsItsState_data();
    void providerThatCannotBeWrittenWholeKeepsItsState();
    void failedCommitIsReported_data();
    void failedCommitIsReported();
    void writersWithoutConnectorWriteNothing();
    void transactionThatCannotBeginWritesNothing_data();
    void transactionThatCannotBeginWritesNothing();
    void columnsAddedLaterTakePart();
    void refusedRecordWarningsCarryTheRecord();
    void groupWithoutNameKeepsTheRecordAsItCame();
    void barcodeItemsWithoutRanges();
    void largePageUpdatesStoredAndAddsNewProviders_data();
    void largePageUpdatesStoredAndAddsNewProviders();
    void repeatedAndTextIdsWithinAPage_data();
    void repeatedAndTextIdsWithinAPage();

    void formProfilesReplaceTheStoredOnes();
    void refusedFormProfileRowsAreReported();
    void failingBoxInfoUpdateKeepsOldProfiles();
    void missingTableStoresNothing_data();
    void missingTableStoresNothing();
    void formProfileDefaultsAndRefusedImages();

    void enabledProviders_data();
    void enabledProviders();
    void resetObjVersionSetsEveryVersion();
    void enablingIsAllOrNothing();
    void resetObjVersionGoesOnAfterAFailure();

    void regionsAndDefCodesUpsert();
    void refusedDefCodeIsReported();
    void tableFilesImport_data();
    void tableFilesImport();
    void tableFilesRoundTrip();
    void removeDefCodes();
    void failedExportWriteIsReported_data();
    void failedExportWriteIsReported();
    void exportImportReasons_data();
    void exportImportReasons();
    void defCodesFileImport();
    void failedExportQueryKeepsTheFile_data();
    void failedExportQueryKeepsTheFile();

    void providersFileRoundTrip();
    void providersFileEdgeCases();
    void providersFileKeepsLargeIds_data();
    void providersFileKeepsLargeIds();

private:
    // Gives the connection that belongs to the connector under test, so the helpers see what the
    // manager wrote, including rows not yet committed. It dereferences m_connector, so it must not
    // be called between deleting the connector and making a new one.
    QSqlDatabase db() const { return DbTestSupport::connection(*m_connector); }
    QVariant scalar(const QString& sql) const;
    qint64 count(const QString& table, const QString& where = QString()) const;
    void exec(const QString& sql) const;
    QVariantList rows(const QString& sql) const;
    QString writeFile(const QString& name, const QByteArray& data) const;
    // The parameter tree without the ids the database gave.
    static QVariantList withoutIds(const QVariantList& params);
    QVariantMap parameterNamed(const QVariantList& params, const QString& name) const;

    // Parent of the folders of all tests. QTemporaryDir removes the whole tree in its destructor,
    // so tests can leave their files and databases lying about.
    QTemporaryDir m_root;
    // Incremented before use, so the first folder is "1". It counts runs of init, not test
    // functions, and a data row therefore takes a number too.
    int m_testNumber = 0;
    // Folder of the running test, set in init. Tests put their JSON files here, where files of an
    // earlier test cannot be mistaken for their own.
    QString m_folder;
    // Owned by this class and made without a parent. The manager is given the raw pointer, so the
    // manager has to be deleted first.
    DbConnector* m_connector = nullptr;
    ProvidersUpdateManager* m_manager = nullptr;
};

void TestDbWriters::initTestCase()
{
    // When this fails Qt Test skips all the tests, which is wanted: without a temporary folder the
    // paths built from it would point somewhere else.
    QVERIFY(m_root.isValid());
    AbstractSettingsClass::setApplicationName(QStringLiteral("PelmarkDesigner"));
    AbstractSettingsClass::setScope(QSettings::UserScope);
    // Stays installed for the rest of the run. Tests do not install it themselves; they just clear
    // the list it fills.
    g_previousHandler = qInstallMessageHandler(captureMessages);
}

void TestDbWriters::init()
{
    // A fresh database file for every test.
    m_folder = m_root.filePath(QString::number(++m_testNumber));
    QVERIFY(QDir().mkpath(m_folder));
    // Has to be set before the connector is constructed below. Whatever the connector or the
    // initializer reads from this variable would otherwise still be the folder of the test before.
    qputenv("PELMARK_APP_DIR", m_folder.toUtf8());

    m_connector = new DbConnector(false, nullptr);
    QVERIFY(DbTestSupport::connection(*m_connector).isOpen());
    DbInitializer initializer;
    // The schema comes from the script in the application's resources and not from a copy kept in
    // the test, so constraints, triggers and defaults are those of the program. Many expectations
    // further down rest on them, such as the foreign key on the group and the refusal of a row
    // without a name.
    QVERIFY(initializer.createDatabase(*m_connector, QStringLiteral("://resources/sql/database.sql")));
    qint32 version = 0;
    QString message;
    // The database must pass the version check with 0 before a test may touch it. The arguments
    // are out parameters whose values are not looked at here.
    QCOMPARE(DbConnector::checkDatabaseVersion(&version, &message, true), 0);
    m_manager = new ProvidersUpdateManager(m_connector, nullptr);
    // Comes last, so that messages from opening the database, running the script and checking the
    // version are gone. Tests that expect an empty list right after their first call depend on
    // this.
    g_messages.clear();
}

// The manager holds the connector's address and goes first. The pointers are set to null so that a
// second cleanup, or one after an init that stopped early, deletes null, which does nothing,
// instead of an object already gone.
void TestDbWriters::cleanup()
{
    delete m_manager;
    m_manager = nullptr;
    delete m_connector;
    m_connector = nullptr;
}

// Reads the first column of the first row. A failing statement and a result without rows both give
// an invalid QVariant, which reads as null, 0 or an empty text, and leave a warning in the log.
// Where 0 or null is the expected value, that warning is what tells an absent row from a stored
// one.
QVariant TestDbWriters::scalar(const QString& sql) const
{
    QSqlQuery query(db());
    if (!query.exec(sql) || !query.next()) {
        qWarning() << "query failed" << sql << query.lastError();
        return QVariant();
    }
    return query.value(0);
}

// Takes the condition without the word "where": count("providers", "id = 104") asks "select
// count(*) from providers where id = 104". Both parts go in by one arg call with two values, so a
// percent sign inside the condition is not taken for a placeholder.
qint64 TestDbWriters::count(const QString& table, const QString& where) const
{
    return scalar(QStringLiteral("select count(*) from %1 %2")
                      .arg(table, where.isEmpty() ? QString() : QStringLiteral("where ") + where))
        .toLongLong();
}

// QFAIL returns from this helper and not from the test that called it: the test is marked as
// failed but goes on with its next line. The macro needs a function that returns void, which is
// why no success flag is handed back.
void TestDbWriters::exec(const QString& sql) const
{
    QSqlQuery query(db());
    if (!query.exec(sql))
        QFAIL(qPrintable(sql + QStringLiteral(": ") + query.lastError().text()));
}

// Gives whole rows as maps keyed by column name, so two states of a table can be compared with a
// single QCOMPARE. The order of the columns does not matter then, but the order of the rows does,
// hence the "order by" in queries that return several. A failed statement gives an empty list and
// a warning.
QVariantList TestDbWriters::rows(const QString& sql) const
{
    QVariantList result;
    QSqlQuery query(db());
    if (!query.exec(sql)) {
        qWarning() << "query failed" << sql << query.lastError();
        return result;
    }
    while (query.next()) {
        QVariantMap row;
        const QSqlRecord record = query.record();
        for (int i = 0; i < record.count(); ++i)
            row.insert(record.fieldName(i), record.value(i));
        result << row;
    }
    return result;
}

QString TestDbWriters::writeFile(const QString& name, const QByteArray& data) const
{
    const QString path = m_folder + QLatin1Char('/') + name;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(data);
    // The QFile is destroyed on return, which flushes and closes it, so the full content is on
    // disk before the caller hands the path to an import.
    return path;
}

// Parameter ids are given by the database and change when rows are deleted and imported again, so
// two trees can be compared only without them. The method works down the levels by calling itself
// on "items" and ends at a node whose list is empty.
QVariantList TestDbWriters::withoutIds(const QVariantList& params)
{
    QVariantList result;
    for (const QVariant& value : params) {
        QVariantMap map = value.toMap();
        map.remove(QStringLiteral("id"));
        map.remove(QStringLiteral("parentId"));
        // The key is written back even for a node that had none, so a leaf with a missing "items"
        // equals a leaf with an empty list.
        map.insert(QStringLiteral("items"), withoutIds(map.value(QStringLiteral("items")).toList()));
        result << map;
    }
    return result;
}

QVariantMap TestDbWriters::parameterNamed(const QVariantList& params, const QString& name) const
{
    for (const QVariant& value : params) {
        const QVariantMap map = value.toMap();
        if (map.value(QStringLiteral("name")).toString() == name)
            return map;
        const QVariantMap inner = parameterNamed(map.value(QStringLiteral("items")).toList(), name);
        if (!inner.isEmpty())
            return inner;
    }
    return QVariantMap();
}

void TestDbWriters::columnListFollowsTheSchema()
{
    QCOMPARE(m_manager->tableColumns(QStringLiteral("groups")),
             QStringList({"id", "name", "relevance", "description"}));
    // Columns added by migrations stand last.
    QCOMPARE(m_manager->tableColumns(QStringLiteral("formProfiles")).last(),
             QStringLiteral("changeProfileId"));
    // An unknown table is not an error here but an empty list, the same answer the manager gives
    // when its connector is gone.
    QVERIFY(m_manager->tableColumns(QStringLiteral("nosuchtable")).isEmpty());
}

void TestDbWriters::pageIsStoredAndReadBack()
{
    // The fixture covers one case per oddity: keys that must be ignored, sums that must be
    // converted, a group id with two names and a parameter tree with three levels. The steps below
    // check the raw rows first and then the same data through the loaders.
    QVERIFY(m_manager->saveProviders(jsonList(kPage)));

    // Groups: the first name given for an id wins; relevance starts at 0.
    QCOMPARE(scalar("select name from groups where id = 10").toString(), QStringLiteral("Mobile"));
    QCOMPARE(scalar("select name from groups where id = 20").toString(), QStringLiteral("Internet"));
    QCOMPARE(scalar("select relevance from groups where id = 10").toLongLong(), 0);

    // The provider row and its conversions.
    const QVariantMap row = rows("select * from providers where id = 101").value(0).toMap();
    QCOMPARE(row.value("name").toString(), QStringLiteral("Tele One"));
    // The page gives the sum in major units and the column holds hundredths: 12.5 is stored as
    // 1250.
    QCOMPARE(row.value("fixedSumm").toLongLong(), 1250);
    // The page does carry a change date, a relevance of 7 and an enabled flag of 1 for this
    // provider. None of the three is taken over: the date stays null and the other two are 0,
    // because these columns do not belong to the download.
    QVERIFY(row.value("changeDate").isNull());
    QCOMPARE(row.value("relevance").toLongLong(), 0);
    QCOMPARE(row.value("enabled").toLongLong(), 0);
    QCOMPARE(row.value("noBonus").toLongLong(), 1);
    QCOMPARE(row.value("blocked").toLongLong(), 0);
    // The number 7700000001 does not fit 32 bits and reaches a text reading of the column with all
    // its digits, without exponent or decimal point.
    QCOMPARE(row.value("inn").toString(), QStringLiteral("7700000001"));
    QCOMPARE(scalar("select fixedSumm from providers where id = 102").toLongLong(), 0);

    // Parameter rows: flags, templates and the tree by parent ids.
    QCOMPARE(count("providerparams", "providerId = 101"), 5);
    // The two parameters show each flag both given and missing. A false "printInCheck" on phone
    // gives 0 while account, without the key, gets 1; a false "barcodeReadOnly" on account gives 0
    // while phone, without it, gets 1. Both flags thus default to 1.
    QCOMPARE(scalar("select printable from providerparams where name = 'phone'").toInt(), 0);
    QCOMPARE(scalar("select readonly from providerparams where name = 'phone'").toInt(), 1);
    // The "values" of the page, be it a list or an object, are kept as compact JSON text in one
    // column.
    QCOMPARE(scalar("select templates from providerparams where name = 'phone'").toString(),
             QStringLiteral("[\"a\",\"b\"]"));
    QCOMPARE(scalar("select printable from providerparams where name = 'account'").toInt(), 1);
    QCOMPARE(scalar("select readonly from providerparams where name = 'account'").toInt(), 0);
    QCOMPARE(scalar("select templates from providerparams where name = 'account'").toString(),
             QStringLiteral("{\"k\":\"v\"}"));
    // A parameter without "values" gets an empty text and not NULL. The comparison alone would
    // accept both, since a null QVariant also converts to an empty string, so the next line checks
    // for null.
    QCOMPARE(scalar("select templates from providerparams where name = 'sub2'").toString(), QString());
    QVERIFY(!scalar("select templates from providerparams where name = 'sub2'").isNull());
    // The page has no ids for parameters, so the parent is found by joining the table with itself:
    // the parentId of "deep" must be the id the database gave to "sub1".
    QCOMPARE(scalar("select p.name from providerparams c join providerparams p on c.parentId = p.id "
                    "where c.name = 'deep'")
                 .toString(),
             QStringLiteral("sub1"));

    // Barcodes: one row per range.
    QCOMPARE(
        rows("select firstSymbol, lastSymbol, firstValue, lastValue from barcodes "
             "where providerId = 101 order by id"),
        QVariantList(
            {QVariantMap{{"firstSymbol", 0}, {"lastSymbol", 3}, {"firstValue", 100}, {"lastValue", 199}},
             QVariantMap{{"firstSymbol", 0}, {"lastSymbol", 3}, {"firstValue", 300}, {"lastValue", 399}}}));

    // The tree read back: top level by id, children last read first, "items" everywhere.
    QVariantList tree;
    // The result tells whether the reading worked, not whether anything was found: provider 102
    // below has no parameters and still gives true, with an empty list.
    QVERIFY(m_manager->loadProviderParams(101, tree));
    QCOMPARE(tree.size(), 2);
    QCOMPARE(tree.at(0).toMap().value("name").toString(), QStringLiteral("phone"));
    // The tree is asked for by provider, and the provider's id is not repeated in the nodes.
    QVERIFY(!tree.at(0).toMap().contains("providerId"));
    const QVariantList phoneItems = tree.at(0).toMap().value("items").toList();
    QCOMPARE(phoneItems.size(), 2);
    QCOMPARE(phoneItems.at(0).toMap().value("name").toString(), QStringLiteral("sub2"));
    QCOMPARE(phoneItems.at(1).toMap().value("name").toString(), QStringLiteral("sub1"));
    QCOMPARE(phoneItems.at(1).toMap().value("items").toList().size(), 1);
    QVERIFY(tree.at(1).toMap().contains("items"));
    QVERIFY(tree.at(1).toMap().value("items").toList().isEmpty());
    QVariantList none;
    QVERIFY(m_manager->loadProviderParams(102, none));
    QVERIFY(none.isEmpty());

    // The provider loader reads what was written.
    ProvidersLoader loader(m_connector, nullptr);
    Provider provider;
    QVERIFY(loader.providerById(provider, 101, false));
    QCOMPARE(provider.name(), QStringLiteral("Tele One"));
    QCOMPARE(provider.groupName(), QStringLiteral("Mobile"));
    QCOMPARE(provider.fixedSumm().value(), 1250);
    QCOMPARE(provider.params().size(), 3);  // phone, account, and the holder of "deep"
    QCOMPARE(provider.params().at(0).name(), QStringLiteral("phone"));
    QCOMPARE(provider.params().at(0).items().size(), 2);
    QCOMPARE(provider.params().at(0).barcodeStart(), 0);
    // "deep" hangs under a child, so the loader files it under a holder of that id.
    QCOMPARE(provider.params().at(1).id(), -1);
    QCOMPARE(provider.params().at(1).items().at(0).name(), QStringLiteral("deep"));
    QCOMPARE(provider.params().at(2).name(), QStringLiteral("account"));
    QCOMPARE(provider.params().at(2).values().value("k").toString(), QStringLiteral("v"));
    QVERIFY(provider.noBonus());

    // The download goes on from the highest version and the highest id of that version.
    ObjVersionController versions(m_connector, nullptr);
    qint64 version = 0;
    qint64 id = 0;
    // Providers 102 and 103 share the highest version 7, while 101 has 5. The expected pair is
    // therefore 7 and 103, the larger id among those of the highest version.
    QVERIFY(versions.getProvidersVersion(version, id));
    QCOMPARE(version, 7);
    QCOMPARE(id, 103);
}

void TestDbWriters::secondPageUpdatesRows()
{
    QVERIFY(m_manager->saveProviders(jsonList(kPage)));
    // A page does not set the enabled flag, so it is switched on by the method meant for it. The
    // second page must then leave it at 1, although it rewrites the rest of the row.
    QVERIFY(m_manager->updateEnabledProviders({101}));
    QVERIFY(m_manager->saveProviders(jsonList(R"([
        {"id": 101, "groupId": 10, "groupName": "Mobile", "name": "Tele One New", "objVersion": 9,
         "parameters": [{"name": "only", "pos": 0}]}
    ])")));

    const QVariantMap row = rows("select * from providers where id = 101").value(0).toMap();
    QCOMPARE(row.value("name").toString(), QStringLiteral("Tele One New"));
    QVERIFY(row.value("address").isNull());  // missing key clears the column
    QCOMPARE(row.value("fixedSumm").toLongLong(), 0);
    QCOMPARE(row.value("enabled").toLongLong(), 1);  // kept
    // The new tree replaces the old one: five rows become one. A page without the "barcode" key
    // likewise removes the two stored ranges, because a missing key means none and not unchanged.
    QCOMPARE(count("providerparams", "providerId = 101"), 1);
    QCOMPARE(count("barcodes", "providerId = 101"), 0);
    // Providers 102 and 103 are not named by the second page and stay. A page is an update of the
    // providers it lists, not the complete set.
    QCOMPARE(count("providers"), 3);
    QCOMPARE(count("groups"), 2);
}

void TestDbWriters::storedGroupKeepsItsName()
{
    QVERIFY(m_manager->saveProviders(jsonList(kPage)));
    QVERIFY(m_manager->saveProviders(jsonList(R"([
        {"id": 102, "groupId": 10, "groupName": "Renamed", "name": "Tele Two"}
    ])")));
    // The name stored first wins across pages too. An existing group is left alone, so a new name
    // arriving with a provider changes neither the group nor the number of groups.
    QCOMPARE(scalar("select name from groups where id = 10").toString(), QStringLiteral("Mobile"));
    QCOMPARE(count("groups"), 2);
}

void TestDbWriters::groupsWithOneNameStoreNoGroupOfThePage()
{
    QVERIFY(m_manager->saveProviders(jsonList(kPage)));
    g_messages.clear();
    // The page is committed with what could be stored; what was not is named.
    QVERIFY(m_manager->saveProviders(jsonList(R"([
        {"id": 201, "groupId": 30, "groupName": "Dup", "name": "A"},
        {"id": 202, "groupId": 31, "groupName": "Dup", "name": "B"},
        {"id": 203, "groupId": 10, "groupName": "Mobile", "name": "C"}
    ])")));
    // Even the first group called "Dup" is gone, so the groups of a page are stored together or
    // not at all. Providers 201 and 202 then point to groups that do not exist and are refused one
    // by one.
    QCOMPARE(count("groups", "id in (30, 31)"), 0);
    QCOMPARE(count("providers", "id in (201, 202)"), 0);
    // A provider whose group is stored from an earlier page still goes in.
    QCOMPARE(count("providers", "id = 203"), 1);
    QVERIFY(logged("W:", "Database error: "));
    QVERIFY(logged("W:", "Providers left out: 201, 202"));
    // The reason has two parts in the order of the work, first the groups and then the providers
    // that fell out as a consequence. Both are readable although the call returned true, so
    // callers have to look at errorString and not just at the result.
    QVERIFY2(
        m_manager->errorString().startsWith("The provider groups could not be stored: ")
            && m_manager->errorString().contains("2 of 3 providers could not be stored (ids 201, 202): "),
        qPrintable(m_manager->errorString()));
}

void TestDbWriters::providerWithRelevanceKeepsItsRow()
{
    QVERIFY(m_manager->saveProviders(jsonList(kPage)));
    // This is plain SQL past the manager, so the change of the group's relevance from 0 to 1 that
    // follows is the work of the schema itself.
    exec("update providers set relevance = 5 where id = 101");
    QCOMPARE(scalar("select relevance from groups where id = 10").toLongLong(), 1);
    QVERIFY(m_manager->saveProviders(jsonList(R"([
        {"id": 101, "groupId": 10, "groupName": "Mobile", "name": "Changed",
         "parameters": [{"name": "new", "pos": 0}]}
    ])")));
    // A row whose relevance is not 0 is not overwritten: the name stays, and the sum stays 1250
    // although the page has none and would otherwise reset it to 0.
    QCOMPARE(scalar("select name from providers where id = 101").toString(), QStringLiteral("Tele One"));
    QCOMPARE(scalar("select relevance from providers where id = 101").toLongLong(), 5);
    QCOMPARE(scalar("select fixedSumm from providers where id = 101").toLongLong(), 1250);
    // Its parameters and barcodes are still replaced.
    QCOMPARE(count("providerparams", "providerId = 101"), 1);
    QCOMPARE(count("barcodes", "providerId = 101"), 0);
}

void TestDbWriters::providerWithoutGroupOrWithUnknownGroup()
{
    QVERIFY(m_manager->saveProviders(jsonList(R"([
        {"id": 301, "name": "No group"},
        {"id": 302, "groupId": 77, "groupName": "", "name": "Unknown group"}
    ])")));
    // A missing group id becomes NULL, which the foreign key permits. Provider 302 names group 77
    // with an empty name, so no such group is created and its row breaks the key.
    QCOMPARE(count("providers", "id = 301 and groupId is null"), 1);
    QCOMPARE(count("providers", "id = 302"), 0);
    QVERIFY(logged("W:", "Incorrect group: 77"));
    QVERIFY(logged("W:", "Providers left out: 302"));
    QCOMPARE(m_manager->errorString(),
             QStringLiteral("1 of 2 providers could not be stored (ids 302): FOREIGN KEY constraint failed"));
}

void TestDbWriters::parameterWithoutNameIsSkipped()
{
    QVERIFY(m_manager->saveProviders(jsonList(R"([
        {"id": 401, "groupId": 10, "groupName": "G", "name": "P",
         "parameters": [{"pos": 0, "items": [{"name": "child", "pos": 1}]},
                        {"name": "", "pos": 1},
                        {"name": "kept", "pos": 2}]}
    ])")));
    // Of five parameters one is left. The nameless one takes its child with it, since the child
    // would have no parent row, and an empty name counts as none. Unlike a parameter that the
    // database refuses, a nameless one is merely skipped and the provider is still stored.
    QCOMPARE(count("providerparams", "providerId = 401"), 1);
    QCOMPARE(scalar("select name from providerparams where providerId = 401").toString(),
             QStringLiteral("kept"));
    QVERIFY(logged("W:", "Empty parameter name of provider 401"));
}

void TestDbWriters::wholeDoublesAreStoredAsIntegers()
{
    // Numbers as Qt 5's JSON reader may hand them over: doubles.
    QVariantMap parameter{{"name", "n"}, {"pos", 0.0}, {"kind", 3.0}, {"value", 42.0}};
    QVariantMap record{{"id", 1001.0},        {"groupId", 10.0},
                       {"groupName", "G"},    {"name", "Doubles"},
                       {"inn", 7700000001.0}, {"objVersion", 12.0},
                       {"fixedSumm", 0.29},   {"parameters", QVariantList{parameter}}};
    QVERIFY(m_manager->saveProviders({record}));
    // typeof asks for the storage class in the database. Reading the value with toLongLong would
    // hide a number stored as a real.
    QCOMPARE(scalar("select typeof(id) from providers").toString(), QStringLiteral("integer"));
    QCOMPARE(scalar("select id from providers").toLongLong(), 1001);
    QCOMPARE(scalar("select typeof(groupId) from providers").toString(), QStringLiteral("integer"));
    QCOMPARE(scalar("select inn from providers").toString(), QStringLiteral("7700000001"));
    // In binary floating point 0.29 times 100 is slightly less than 29, so cutting off the
    // fraction would store 28. The expected 29 requires rounding.
    QCOMPARE(scalar("select fixedSumm from providers").toLongLong(), 29);
    QCOMPARE(scalar("select typeof(providerId) from providerparams").toString(), QStringLiteral("integer"));
    // The column is read as text, where a double passed on unchanged could show as "42.0".
    QCOMPARE(scalar("select value from providerparams").toString(), QStringLiteral("42"));
    QCOMPARE(scalar("select typeof(id) from groups").toString(), QStringLiteral("integer"));
}

void TestDbWriters::providerThatCannotBeWrittenWholeKeepsItsState_data()
{
    QTest::addColumn<QByteArray>("record");
    // The first parameter is valid and the second lacks its position, so the failure comes after a
    // part of the provider has been accepted. That part has to be undone as well.
    QTest::newRow("parameter refused (no pos)")
        << QByteArray(R"({"id": 101, "groupId": 10, "groupName": "Mobile", "name": "Changed",
                          "parameters": [{"name": "a", "pos": 0}, {"name": "b"}]})");
    QTest::newRow("nested parameter refused")
        << QByteArray(R"({"id": 101, "groupId": 10, "groupName": "Mobile", "name": "Changed",
                          "parameters": [{"name": "a", "pos": 0, "items": [{"name": "b"}]}]})");
    // The first rule is fine; the second runs from symbol 3 back to symbol 1 and is refused. As
    // with the parameters, the failure follows a success.
    QTest::newRow("barcode range refused")
        << QByteArray(R"({"id": 101, "groupId": 10, "groupName": "Mobile", "name": "Changed",
                          "barcode": {"itm": [{"pos": {"s": 0, "f": 3}, "inter": [{"s": 1, "f": 2}]},
                                              {"pos": {"s": 3, "f": 1}, "inter": [{"s": 1, "f": 2}]}]}})");
    // The value is a valid double, but in hundredths it is far beyond the range of a 64-bit
    // integer, so there is no number to store and the provider must be refused instead of written
    // with a wrong sum.
    QTest::newRow("fixed sum out of range")
        << QByteArray(R"({"id": 101, "groupId": 10, "groupName": "Mobile", "name": "Changed",
                          "fixedSumm": 1e300})");
    QTest::newRow("row refused (no name)")
        << QByteArray(R"({"id": 101, "groupId": 10, "groupName": "Mobile"})");
}

void TestDbWriters::providerThatCannotBeWrittenWholeKeepsItsState()
{
    QFETCH(QByteArray, record);
    QVERIFY(m_manager->saveProviders(jsonList(kPage)));
    // These snapshots are taken with the row ids included. Equal lists afterwards mean that the
    // old parameter and barcode rows are still the same rows and not new ones with equal content.
    const QVariantList paramsBefore = rows("select * from providerparams order by id");
    const QVariantList barcodesBefore = rows("select * from barcodes order by id");
    const QVariantList rowBefore = rows("select * from providers where id = 101");
    g_messages.clear();

    const QByteArray page
        = "[" + record + R"(, {"id": 104, "groupId": 10, "groupName": "Mobile", "name": "Other"}])";
    // The call succeeds although provider 101 is left out: one bad record costs its own provider
    // and not the page. The refused record stands first on purpose, so that 104 shows the work
    // going on after an undo.
    QVERIFY(m_manager->saveProviders(jsonList(page.constData())));
    QVERIFY2(m_manager->errorString().startsWith("1 of 2 providers could not be stored (ids 101): "),
             qPrintable(m_manager->errorString()));

    QCOMPARE(rows("select * from providers where id = 101"), rowBefore);
    QCOMPARE(rows("select * from providerparams order by id"), paramsBefore);
    QCOMPARE(rows("select * from barcodes order by id"), barcodesBefore);
    QCOMPARE(count("providers", "id = 104"), 1);  // the rest of the page is committed
    QVERIFY(logged("W:", "Providers left out: 101"));
}

void TestDbWriters::failedCommitIsReported_data()
{
    QTest::addColumn<QString>("table");
    QTest::newRow("groups") << "groups";
    QTest::newRow("providers") << "providers";
    QTest::newRow("regions") << "regions";
    QTest::newRow("defcodes") << "defcodes";
}

void TestDbWriters::failedCommitIsReported()
{
    QFETCH(QString, table);
    // A deferred foreign key that every new row of the table breaks: the statements
    // succeed, the commit fails.
    exec("create table commitblocker (ref integer references boxinfo (id) deferrable initially deferred)");
    exec(QStringLiteral("create trigger blockcommit after insert on %1 begin "
                        "insert into commitblocker values (-99); end")
             .arg(table));

    // Starts as true so that the check below passes only if the chosen writer really reported a
    // failure.
    bool result = true;
    if (table == "groups")
        result = m_manager->updateGroups({QVariantMap{{"id", 1}, {"name", "G"}}});
    else if (table == "providers")
        result = m_manager->updateProviders({QVariantMap{{"id", 1}, {"name", "P"}}});
    else if (table == "regions")
        result = m_manager->saveRegions({QVariantMap{{"id", 1}, {"name", "R"}}});
    else
        result = m_manager->saveDefCodes(
            {QVariantMap{{"id", 1}, {"regionId", 1}, {"providerId", 1}, {"minPhone", 1}, {"maxPhone", 2}}});
    QVERIFY(!result);
    QVERIFY(logged("C:", "Commit error: "));
    // The rows were accepted by their statements, so an empty table proves that the failed commit
    // was followed by a rollback.
    QCOMPARE(count(table), 0);
    // The connection is usable again afterwards.
    QVERIFY(db().transaction());
    QVERIFY(db().rollback());
}

void TestDbWriters::writersWithoutConnectorWriteNothing()
{
    // The manager received this pointer in init and is not told about the deletion. Each call
    // below must notice by itself that the connector is gone and fail in an orderly way.
    delete m_connector;
    m_connector = nullptr;
    QVERIFY(!m_manager->updateGroups({QVariantMap{{"id", 1}, {"name", "G"}}}));
    QVERIFY(!m_manager->saveProviders(jsonList(kPage)));
    QVERIFY(!m_manager->saveRegions({QVariantMap{{"id", 1}}}));
    QVERIFY(logged("C:", "Begin transaction error"));
    QVERIFY(!m_manager->saveFormProfile({}, 0));
    QVERIFY(!m_manager->updateEnabledProviders({1}));
    QVERIFY(!m_manager->exportProvidersToFile(m_folder + "/p.json"));
    QVERIFY(!m_manager->exportRegionsToFile(m_folder + "/r.json"));
    QVERIFY(m_manager->tableColumns("groups").isEmpty());
    // The import returns nothing, so the log is its only sign here. The list is cleared first,
    // otherwise a message of the calls above could satisfy the check.
    g_messages.clear();
    m_manager->updateProvidersFromFile(m_folder + "/p.json");
    QVERIFY(logged("W:", "Database error"));
    m_connector = new DbConnector(false, nullptr);  // for cleanup
}

void TestDbWriters::formProfilesReplaceTheStoredOnes()
{
    // An empty list removes all profiles and sets the box's form profile id.
    exec("insert into formProfiles (id, dealerId, name) values (5, 1, 'old')");
    exec("insert into formProfileItems (id, profileId) values (50, 5)");
    // The second argument goes into the box row as its form profile id, even when the list of
    // profiles is empty.
    QVERIFY(m_manager->saveFormProfile({}, 17));
    QCOMPARE(count("formProfiles"), 0);
    QCOMPARE(count("formProfileItems"), 0);
    QCOMPARE(scalar("select formProfileId from boxinfo").toLongLong(), 17);

    // The irregular entries matter most: item 99 hangs below another item, item 13 is listed under
    // profile 1 but names profile 2, and profile 2 has an empty image object and no localUid.
    const QVariantList profiles = jsonList(R"([
     {"id": 1, "dealerId": 1001, "name": "Root", "objVersion": 3, "options": 0,
      "overpayProfileId": 7, "localUid": "given-uid",
      "img": {"id": 900, "dealerId": 1001, "kindId": 1, "name": "icon.png", "dataHash": "ab", "dataSize": 12345},
      "items": [{"id": 11, "profileId": 1, "providerId": 101, "sortOrder": 2, "viewStyle": 1, "title": "B",
                 "items": [{"id": 99, "profileId": 1}]},
                {"id": 12, "profileId": 1, "providerGroupId": 10, "sortOrder": 1, "title": "A",
                 "img": {"id": 901, "dealerId": 1001, "kindId": 1, "name": "item.png"}},
                {"id": 13, "profileId": 2, "subProfileId": 2, "sortOrder": 0, "title": "Sub"}]},
     {"id": 2, "dealerId": 1001, "name": "Group", "options": 1, "img": {}}
    ])");
    QVERIFY(m_manager->saveFormProfile(profiles, 0));
    QCOMPARE(scalar("select formProfileId from boxinfo").toLongLong(), 0);

    FormProfilesLoader loader(nullptr);
    QVERIFY(loader.loadProfiles(false));
    QCOMPARE(loader.profiles().keys(), QList<qint64>({1, 2}));
    const ProviderFormProfile root = loader.getProfile(1);
    QCOMPARE(root.name(), QStringLiteral("Root"));
    QCOMPARE(root.dealerId(), 1001);
    QCOMPARE(root.objVersion(), 3);
    // The page calls this value "overpayProfileId", the column and the getter use changeProfileId.
    QCOMPARE(root.changeProfileId(), 7);
    QCOMPARE(root.localUid(), QStringLiteral("given-uid"));
    QCOMPARE(root.edited(), 0);
    QCOMPARE(root.imgId(), 900);
    // Two items are left of the three listed under profile 1, because the profileId inside an item
    // decides where it belongs and not the place where it is listed. Item 13 turns up in profile 2
    // below.
    QCOMPARE(root.items().size(), 2);
    // Item 12 has sort order 1 and item 11 has 2, so the loader returns them in the reverse of the
    // order in the fixture.
    QCOMPARE(root.items().at(0).title(), QStringLiteral("A"));  // by sort order
    QCOMPARE(root.items().at(0).imgId(), 901);
    QCOMPARE(root.items().at(1).providerId(), 101);

    const ProviderFormProfile group = loader.getProfile(2);
    QCOMPARE(group.options(), 1);
    // Profile 2 came without a localUid. It gets a generated one and is marked as edited, while
    // profile 1 with its given uid has 0 there.
    QCOMPARE(group.edited(), 1);
    // 36 characters are 32 hexadecimal digits and four hyphens, that is, a UUID without the braces
    // that QUuid puts around its text by default.
    QCOMPARE(group.localUid().size(), 36);
    QVERIFY(QRegularExpression("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$")
                .match(group.localUid())
                .hasMatch());
    QCOMPARE(group.objVersion(), -1);
    QVERIFY(scalar("select changeProfileId from formProfiles where id = 2").isNull());
    QVERIFY(scalar("select imgId from formProfiles where id = 2").isNull());
    QCOMPARE(group.items().size(), 1);  // the item that names profile 2 itself
    // Items are read from the list directly below a profile; one nested inside another item is not
    // stored.
    QCOMPARE(count("formProfileItems", "id = 99"), 0);

    // The descriptors are stored, with the numbers as integers.
    QCOMPARE(count("fileDescriptors"), 2);
    QCOMPARE(scalar("select dataSize from fileDescriptors where id = 900").toString(),
             QStringLiteral("12345"));

    ObjVersionController versions(m_connector, nullptr);
    // The odd start values make sure that the 0 checked below was written by the call and was not
    // there before.
    qint64 version = -5;
    qint64 id = -5;
    QVERIFY(versions.getFormProfileVersion(version, id));
    QCOMPARE(id, 0);  // formProfileId 0 names no profile
}

void TestDbWriters::refusedFormProfileRowsAreReported()
{
    // Profile 1 has no name and is refused, and its item 11 then has no profile to refer to. The
    // third entry repeats id 2 and is refused as well, so the profile named "Kept", which came
    // first, stands.
    const QVariantList profiles = jsonList(R"([
     {"id": 1, "dealerId": 1001, "items": [{"id": 11, "profileId": 1}]},
     {"id": 2, "dealerId": 1001, "name": "Kept", "items": [{"id": 21, "profileId": 2}]},
     {"id": 2, "dealerId": 1001, "name": "Same id"}
    ])");
    // The rows that could be stored are committed; those refused one by one do not make
    // the result false, and are named.
    QVERIFY(m_manager->saveFormProfile(profiles, 0));
    // For each kind of row the text gives the count, the ids and one reason, here that of the
    // first refusal. Id 2 is listed because its second record was left out, although a profile
    // with that id is stored.
    QCOMPARE(
        m_manager->errorString(),
        QStringLiteral("2 of 3 form profiles could not be stored (ids 1, 2): NOT NULL constraint failed: "
                       "formProfiles.name; 1 of 2 form profile items could not be stored (ids 11): "
                       "FOREIGN KEY constraint failed"));
    QCOMPARE(rows("select id, name from formProfiles"),
             QVariantList({QVariantMap{{"id", 2}, {"name", "Kept"}}}));
    QCOMPARE(count("formProfileItems"), 1);
    QVERIFY(logged("W:", "Form profiles left out: 1, 2"));
    QVERIFY(logged("W:", "Form profile items left out: 11"));
}

void TestDbWriters::failingBoxInfoUpdateKeepsOldProfiles()
{
    exec("insert into formProfiles (id, dealerId, name) values (5, 1, 'old')");
    exec("insert into formProfileItems (id, profileId) values (50, 5)");
    // The profile id of the box is the part that fails here, while the deletion of the old
    // profiles and the insertion of the new one would succeed alone. The checks below demand that
    // these are undone together with it.
    exec("create trigger failformprofileid before update of formProfileId on boxinfo "
         "begin select raise(abort, 'refused'); end");
    QVERIFY(!m_manager->saveFormProfile(jsonList(R"([{"id": 1, "dealerId": 1, "name": "New"}])"), 3));
    QCOMPARE(rows("select id, name from formProfiles"),
             QVariantList({QVariantMap{{"id", 5}, {"name", "old"}}}));
    QCOMPARE(count("formProfileItems"), 1);
    QVERIFY(logged("C:", "refused"));
}

void TestDbWriters::missingTableStoresNothing_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("reason");
    QTest::newRow("form profile items")
        << "formProfileItems"
        << "The form profiles could not be stored: no such table: formProfileItems";
    QTest::newRow("parameters") << "providerparams"
                                << "The providers could not be written: no such table: providerparams";
    QTest::newRow("barcodes") << "barcodes"
                              << "The providers could not be written: no such table: barcodes";
}

void TestDbWriters::missingTableStoresNothing()
{
    QFETCH(QString, table);
    QFETCH(QString, reason);
    // Inserted before the table is dropped, and used just by the row about the form profile items:
    // there the old profile has to survive a call that cannot store the new one.
    exec("insert into formProfiles (id, dealerId, name) values (5, 1, 'old')");
    exec(QStringLiteral("drop table %1").arg(table));
    g_messages.clear();
    // A statement that cannot be prepared fails the call as a whole, not row by row.
    if (table == "formProfileItems") {
        QVERIFY(!m_manager->saveFormProfile(jsonList(R"([{"id": 1, "dealerId": 1, "name": "New",
                                                          "items": [{"id": 11, "profileId": 1}]}])"),
                                            0));
        QCOMPARE(rows("select id, name from formProfiles"),
                 QVariantList({QVariantMap{{"id", 5}, {"name", "old"}}}));
    } else {
        QVERIFY(!m_manager->saveProviders(jsonList(kPage)));
        // Not even the providers without parameters or barcodes are stored. A statement that
        // cannot be prepared would fail for every provider alike, so the page is given up.
        QCOMPARE(count("providers"), 0);
    }
    QCOMPARE(m_manager->errorString(), reason);
    QVERIFY(logged("C:", "no such table"));
    // The warning about records left out belongs to refusals of single records and must not appear
    // when the call failed as a whole.
    QVERIFY(!logged("W:", "left out"));
}

void TestDbWriters::enabledProviders_data()
{
    // All stored providers start out enabled; "enabled" is the number expected to remain so after
    // the call.
    QTest::addColumn<int>("stored");
    QTest::addColumn<QVariantList>("ids");
    QTest::addColumn<qint64>("enabled");

    // The ids are given as doubles, as in data parsed from JSON; 3.0 has to find the provider with
    // the integer id 3.
    QTest::newRow("one id") << 10 << QVariantList{3.0} << qint64(1);
    QVariantList first300;
    for (int i = 1; i <= 300; ++i)
        first300 << double(i);
    QTest::newRow("300 ids") << 400 << first300 << qint64(300);
    QVariantList many;
    // A list this long has to be worked off in many portions, and no id may be lost where two
    // portions meet.
    for (int i = 1; i <= 20000; ++i)
        many << double(i);
    QTest::newRow("20000 ids") << 20000 << many << qint64(20000);
    // Four kinds of entry meet here: an id that is not stored, a text that would match every
    // provider if it were pasted into the statement, the text "4" that is a usable number, and a
    // null. Just provider 4 may be enabled.
    QTest::newRow("unknown and malformed ids")
        << 10 << QVariantList{12345.0, QStringLiteral("1) or (1=1"), QStringLiteral("4"), QVariant()}
        << qint64(1);
    // An empty list is a valid order to disable everything, not a reason to do nothing.
    QTest::newRow("empty list") << 10 << QVariantList() << qint64(0);
}

void TestDbWriters::enabledProviders()
{
    QFETCH(int, stored);
    QFETCH(QVariantList, ids);
    QFETCH(qint64, enabled);

    exec("insert into groups (id, name) values (1, 'G')");
    // One transaction around the inserts keeps 20000 rows from being committed one at a time. It
    // is closed before the manager is called, so that the writer does not find a transaction open
    // on the shared connection.
    QVERIFY(db().transaction());
    QSqlQuery insert(db());
    insert.prepare("insert into providers (id, groupId, name, enabled) values (:id, 1, 'P', 1)");
    for (int i = 1; i <= stored; ++i) {
        insert.bindValue(":id", i);
        QVERIFY(insert.exec());
    }
    QVERIFY(db().commit());

    QVERIFY(m_manager->updateEnabledProviders(ids));
    QCOMPARE(count("providers", "enabled = 1"), enabled);
    // The count alone would also accept one wrong provider, so the rows that expect a single hit
    // check which one it is.
    if (QTest::currentDataTag() == QLatin1String("one id"))
        QCOMPARE(scalar("select id from providers where enabled = 1").toLongLong(), 3);
    if (QTest::currentDataTag() == QLatin1String("unknown and malformed ids"))
        QCOMPARE(scalar("select id from providers where enabled = 1").toLongLong(), 4);
}

void TestDbWriters::resetObjVersionSetsEveryVersion()
{
    QVERIFY(m_manager->saveProviders(jsonList(kPage)));
    // Every table looked at below gets a row with a version other than -1 first. The check counts
    // rows that differ from -1 and would pass on an empty table without proving anything.
    QVERIFY(m_manager->saveRegions({QVariantMap{{"id", 1}, {"name", "R"}, {"objVersion", 4}}}));
    QVERIFY(m_manager->saveDefCodes({QVariantMap{{"id", 1},
                                                 {"regionId", 1},
                                                 {"providerId", 101},
                                                 {"minPhone", 1},
                                                 {"maxPhone", 2},
                                                 {"objVersion", 4}}}));
    exec("insert into comissions (id, name, objVersion) values (1, 'C', 8)");
    exec("insert into profiles (id, dealerId, name, defaultCommissionProfileId, objVersion) values (1, 1, "
         "'P', 1, 8)");
    exec("insert into formProfiles (id, dealerId, name, objVersion) values (1, 1, 'F', 8)");
    exec("update boxinfo set enabledProvidersObjVersion = 33");

    m_manager->resetObjVersion();
    for (const char* table : {"providers", "comissions", "defcodes", "profiles", "regions", "formProfiles"})
        QCOMPARE(count(table, "objVersion <> -1"), 0);
    // This version is kept as the text "-1" and not as a number, unlike the objVersion columns of
    // the other tables.
    QCOMPARE(scalar("select typeof(enabledProvidersObjVersion) from boxinfo").toString(),
             QStringLiteral("text"));
    QCOMPARE(scalar("select enabledProvidersObjVersion from boxinfo").toString(), QStringLiteral("-1"));
}

void TestDbWriters::regionsAndDefCodesUpsert()
{
    // Nothing to store counts as success and leaves no message.
    QVERIFY(m_manager->saveRegions(QVariantList()));
    QVERIFY(g_messages.isEmpty());

    // Two tolerances are tested at once: a key that names no column is ignored, and a record
    // without an id gets one from the database, here 2 after the stored 1.
    QVERIFY(m_manager->saveRegions(
        {QVariantMap{{"id", 1.0}, {"name", "North"}, {"objVersion", 3.0}, {"other", 5}},
         QVariantMap{{"name", "No id"}}}));
    // On an insert a missing version becomes -1. The update below treats the same missing key
    // differently and writes NULL.
    QCOMPARE(rows("select id, name, objVersion from regions order by id"),
             QVariantList({QVariantMap{{"id", 1}, {"name", "North"}, {"objVersion", 3}},
                           QVariantMap{{"id", 2}, {"name", "No id"}, {"objVersion", -1}}}));
    // An update rewrites every column; a missing key becomes NULL; true is stored as 1.
    QVERIFY(m_manager->saveRegions({QVariantMap{{"id", 1}, {"name", true}}}));
    QCOMPARE(scalar("select name from regions where id = 1").toString(), QStringLiteral("1"));
    QVERIFY(scalar("select objVersion from regions where id = 1").isNull());

    // Phone numbers of ten digits exceed 32 bits and come as doubles; they must be stored as exact
    // 64-bit integers.
    QVERIFY(m_manager->saveDefCodes({QVariantMap{{"id", 7},
                                                 {"regionId", 1},
                                                 {"providerId", 101},
                                                 {"minPhone", 9001000000.0},
                                                 {"maxPhone", 9001999999.0}}}));
    QCOMPARE(scalar("select maxPhone from defcodes where id = 7").toLongLong(), Q_INT64_C(9001999999));
    QCOMPARE(scalar("select objVersion from defcodes where id = 7").toLongLong(), -1);
}

void TestDbWriters::refusedDefCodeIsReported()
{
    // The first record lacks its provider and is refused, which makes the result false, yet the
    // second one is stored and committed. This differs from saveProviders, which returns true in
    // such a case and tells the rest through errorString.
    QVERIFY(!m_manager->saveDefCodes(
        {QVariantMap{{"id", 1}, {"regionId", 1}, {"minPhone", 1}, {"maxPhone", 2}},
         QVariantMap{{"id", 2}, {"regionId", 1}, {"providerId", 5}, {"minPhone", 1}, {"maxPhone", 2}}}));
    QCOMPARE(count("defcodes"), 1);
    QCOMPARE(count("defcodes", "id = 2"), 1);
    QVERIFY(logged("W:", "Database error: "));
    QVERIFY(logged("W:", "id = 1"));
}

void TestDbWriters::tableFilesImport_data()
{
    QTest::addColumn<QByteArray>("content");  // empty: no file
    QTest::addColumn<bool>("prefilled");
    QTest::addColumn<int>("regions");
    // An empty text here means more than no such warning: the test then demands that nothing at
    // all was logged.
    QTest::addColumn<QString>("warning");

    const QByteArray good = R"([{"id": 4, "name": "East", "objVersion": 2}, {"id": 5, "name": "West"}])";
    QTest::newRow("fills an empty table") << good << false << 2 << QString();
    // One stored row is enough to keep the file from being imported, so the count stays 1 and not
    // 3.
    QTest::newRow("table not empty") << good << true << 1 << QString();
    QTest::newRow("no file") << QByteArray() << false << 0 << "regions file error: ";
    QTest::newRow("broken JSON") << QByteArray("[{\"id\": 4,") << false << 0 << "JSON error:";
    // Valid JSON of the wrong shape is treated as a list without records: nothing is stored and
    // nothing is reported.
    QTest::newRow("object on top") << QByteArray(R"({"id": 4, "name": "East"})") << false << 0 << QString();
}

void TestDbWriters::tableFilesImport()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, prefilled);
    QFETCH(int, regions);
    QFETCH(QString, warning);

    if (prefilled)
        exec("insert into regions (id, name) values (1, 'Stored')");
    const QString path = content.isEmpty() ? m_folder + "/missing.json" : writeFile("regions.json", content);
    g_messages.clear();
    m_manager->updateRegionsFromFile(path);
    QCOMPARE(count("regions"), regions);
    if (warning.isEmpty())
        QVERIFY(g_messages.isEmpty());
    else
        QVERIFY(logged("W:", warning));
    if (QTest::currentDataTag() == QLatin1String("fills an empty table"))
        QCOMPARE(scalar("select objVersion from regions where id = 5").toLongLong(), -1);
}

void TestDbWriters::tableFilesRoundTrip()
{
    const QString emptyFile = m_folder + "/empty.json";
    // Exporting an empty table succeeds and writes a valid document with an empty array.
    QVERIFY(m_manager->exportRegionsToFile(emptyFile));
    QFile empty(emptyFile);
    QVERIFY(empty.open(QIODevice::ReadOnly));
    QVERIFY(QJsonDocument::fromJson(empty.readAll()).array().isEmpty());
    // The exported file must not be writable for the group or for others.
    QVERIFY(!(QFile::permissions(emptyFile) & (QFileDevice::WriteGroup | QFileDevice::WriteOther)));

    // A name outside ASCII and a null name are the values most easily changed on the way through
    // JSON; the comparison at the end covers both.
    QVERIFY(m_manager->saveRegions({QVariantMap{{"id", 3}, {"name", "Север"}, {"objVersion", 2}},
                                    QVariantMap{{"id", 9}, {"name", QVariant()}, {"objVersion", 5}}}));
    QVERIFY(m_manager->saveDefCodes({QVariantMap{{"id", 7},
                                                 {"regionId", 3},
                                                 {"providerId", 101},
                                                 {"minPhone", 9001000000.0},
                                                 {"maxPhone", 9001999999.0},
                                                 {"objVersion", 4}}}));
    const QVariantList regionsBefore = rows("select * from regions order by id");
    const QVariantList defCodesBefore = rows("select * from defcodes order by id");

    const QString regionsFile = m_folder + "/regions.json";
    const QString defCodesFile = m_folder + "/defcodes.json";
    QVERIFY(m_manager->exportRegionsToFile(regionsFile));
    QVERIFY(m_manager->exportDefcodesToFile(defCodesFile));
    // The imports read their file only when the table is empty, so both tables are cleared first.
    // The def codes are cleared with the manager's own method.
    exec("delete from regions");
    m_manager->removeDefCodes();
    QCOMPARE(count("defcodes"), 0);

    m_manager->updateRegionsFromFile(regionsFile);
    m_manager->updateDefcodesFromFile(defCodesFile);
    QCOMPARE(rows("select * from regions order by id"), regionsBefore);  // NULL name included
    QCOMPARE(rows("select * from defcodes order by id"), defCodesBefore);
}

void TestDbWriters::removeDefCodes()
{
    m_manager->removeDefCodes();
    // Removing from an empty table is no error and leaves no message.
    QVERIFY(g_messages.isEmpty());
    QVERIFY(m_manager->saveDefCodes(
        {QVariantMap{{"id", 1}, {"regionId", 1}, {"providerId", 1}, {"minPhone", 1}, {"maxPhone", 2}}}));
    exec("create trigger keepdefcodes before delete on defcodes begin select raise(abort, 'kept'); end");
    // The method returns nothing, so a refused deletion shows in two places: the rows are still
    // there and the log holds the reason.
    m_manager->removeDefCodes();
    QCOMPARE(count("defcodes"), 1);
    QVERIFY(logged("C:", "kept"));
}

void TestDbWriters::failedExportWriteIsReported_data()
{
    QTest::addColumn<QString>("which");
    QTest::newRow("regions") << "regions";
    QTest::newRow("defcodes") << "defcodes";
    QTest::newRow("providers") << "providers";
}

void TestDbWriters::failedExportWriteIsReported()
{
    QFETCH(QString, which);
    // The three exports share one signature, so the checks below are written once and the row
    // picks the method.
    auto exportTo = [&](const QString& path) {
        if (which == "regions")
            return m_manager->exportRegionsToFile(path);
        if (which == "defcodes")
            return m_manager->exportDefcodesToFile(path);
        return m_manager->exportProvidersToFile(path);
    };
    // The export does not create missing folders; it fails and names the reason in the log.
    QVERIFY(!exportTo(m_folder + "/no/such/folder/out.json"));
    QVERIFY(logged("C:", "File error: "));

    // A target that cannot be replaced (a folder in its place): the write is reported and
    // what stands there is kept.
    const QString target = m_folder + "/taken.json";
    QVERIFY(QDir().mkpath(target));
    const QString inside = target + "/keep.txt";
    QFile old(inside);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("previous");
    old.close();
    g_messages.clear();
    QVERIFY(!exportTo(target));
    // Either wording is accepted, because whether a folder in the file's place is noticed on
    // opening or on writing is left open.
    QVERIFY(logged("C:", "File error: ") || logged("C:", "File write error: "));
    QVERIFY(QFileInfo(target).isDir());
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("previous"));
}

// Exports and imports offer the reason of a failure, naming the file natively; a later
// success clears it.
void TestDbWriters::exportImportReasons_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<bool>("import");
    QTest::addColumn<QByteArray>("content");  // of the import file; "<none>": no file
    // Three kinds of file times three failures give nine rows. addRow builds the row names with a
    // format string in the manner of printf.
    for (const char* which : {"regions", "defcodes", "providers"}) {
        QTest::addRow("%s export into a missing folder", which) << which << false << QByteArray();
        QTest::addRow("%s import of a missing file", which) << which << true << QByteArray("<none>");
        QTest::addRow("%s import of broken JSON", which) << which << true << QByteArray("[{\"id\": ");
    }
}

void TestDbWriters::exportImportReasons()
{
    QFETCH(QString, which);
    QFETCH(bool, import);
    QFETCH(QByteArray, content);
    const QString path = import ? m_folder + "/in.json" : m_folder + "/no/such/folder/out.json";
    if (import && content != "<none>") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    if (!import) {
        const bool exported = which == "regions" ? m_manager->exportRegionsToFile(path)
            : which == "defcodes"                ? m_manager->exportDefcodesToFile(path)
                                                 : m_manager->exportProvidersToFile(path);
        QVERIFY(!exported);
    } else if (which == "regions") {
        m_manager->updateRegionsFromFile(path);
    } else if (which == "defcodes") {
        m_manager->updateDefcodesFromFile(path);
    } else {
        m_manager->updateProvidersFromFile(path);
    }
    // The imports return nothing, so errorString is the way to learn of their failure. It has to
    // be read before the next call, because the manager keeps one reason for all its methods.
    const QString reason = m_manager->errorString();
    QVERIFY2(reason.contains(QDir::toNativeSeparators(path)), qPrintable(reason));

    // The successful call is a region export whatever kind failed before, which shows that the
    // reason is cleared across the different methods.
    QVERIFY(m_manager->exportRegionsToFile(m_folder + "/good.json"));
    QVERIFY(m_manager->errorString().isEmpty());
}

void TestDbWriters::providersFileRoundTrip()
{
    QVERIFY(m_manager->saveProviders(jsonList(kPage)));
    // Provider 105 adds what the page lacks: a sum that is not exact in binary, which must come
    // back as 29 hundredths, and two barcode rules whose first symbols run backwards, 1 and then
    // 0.
    QVERIFY(m_manager->saveProviders(jsonList(R"([
        {"id": 105, "groupId": 20, "groupName": "Internet", "name": "Cents", "fixedSumm": 0.29,
         "barcode": {"itm": [{"pos": {"s": 1, "f": 2}, "inter": [{"s": 5, "f": 6}]},
                             {"pos": {"s": 0, "f": 3}, "inter": [{"s": 7, "f": 8}]}]}}
    ])")));

    const QString providerColumns
        = "id, groupId, name, services, checkName, aliases, inn, region, address, "
          "phones, site, description, imageFileName, legalName, noFiscalDoc, noBonus, "
          "blocked, splitByCommission, printTwoSplittedDoc, fixedSumm, objVersion, "
          "changeDate, enabled, imageHash, relevance";
    const QVariantList providersBefore = rows("select " + providerColumns + " from providers order by id");
    const QVariantList groupsBefore = rows("select * from groups order by id");
    // Barcode ids are new after an import, so the rows are compared without them and sorted by
    // their content.
    const QVariantList barcodesBefore
        = rows("select providerId, firstSymbol, lastSymbol, firstValue, lastValue "
               "from barcodes order by providerId, firstSymbol, firstValue");
    QMap<qint64, QVariantList> treesBefore;
    for (qint64 id : {101, 102, 103, 105}) {
        QVariantList tree;
        QVERIFY(m_manager->loadProviderParams(id, tree));
        treesBefore.insert(id, withoutIds(tree));
    }

    const QString file = m_folder + "/providers.json";
    QVERIFY(m_manager->exportProvidersToFile(file));
    QFile exported(file);
    QVERIFY(exported.open(QIODevice::ReadOnly));
    const QByteArray firstExport = exported.readAll();
    exported.close();
    const QJsonArray array = QJsonDocument::fromJson(firstExport).array();
    QCOMPARE(array.size(), 4);
    const QJsonObject first = array.at(0).toObject();
    QCOMPARE(first.value("groupName").toString(), QStringLiteral("Mobile"));
    // The export undoes the conversion, 1250 in the column becomes 12.5 in the file. Without that
    // the import would multiply by a hundred a second time.
    QCOMPARE(first.value("fixedSumm").toDouble(), 12.5);  // major units, as a page has them
    QCOMPARE(first.value("parameters").toArray().size(), 2);

    // The order runs from the dependent tables to those they refer to, so no foreign key is broken
    // on the way. All have to be empty, since the import does nothing while a provider is stored
    // and an existing group would keep its row.
    exec("delete from barcodes");
    exec("delete from providerparams");
    exec("delete from providers");
    exec("delete from groups");
    m_manager->updateProvidersFromFile(file);

    QCOMPARE(rows("select " + providerColumns + " from providers order by id"), providersBefore);
    QCOMPARE(rows("select * from groups order by id"), groupsBefore);
    QCOMPARE(rows("select providerId, firstSymbol, lastSymbol, firstValue, lastValue "
                  "from barcodes order by providerId, firstSymbol, firstValue"),
             barcodesBefore);
    for (qint64 id : {101, 102, 103, 105}) {
        QVariantList tree;
        QVERIFY(m_manager->loadProviderParams(id, tree));
        QCOMPARE(withoutIds(tree), treesBefore.value(id));
    }

    // A second export of the imported rows gives the same file.
    QVERIFY(m_manager->exportProvidersToFile(file));
    QVERIFY(exported.open(QIODevice::ReadOnly));
    // Comparing the bytes also shows that nothing in the file depends on ids newly given by the
    // database, such as those of parameters and barcodes.
    QCOMPARE(exported.readAll(), firstExport);
}

void TestDbWriters::providersFileEdgeCases()
{
    const QString file = m_folder + "/providers.json";
    QVERIFY(m_manager->exportProvidersToFile(file));
    QFile empty(file);
    QVERIFY(empty.open(QIODevice::ReadOnly));
    QVERIFY(QJsonDocument::fromJson(empty.readAll()).array().isEmpty());
    empty.close();

    // Missing file, broken JSON, an object on top: nothing written.
    m_manager->updateProvidersFromFile(m_folder + "/missing.json");
    QVERIFY(logged("W:", "Providers file error: "));
    m_manager->updateProvidersFromFile(writeFile("broken.json", "[{"));
    QVERIFY(logged("W:", "JSON error:"));
    m_manager->updateProvidersFromFile(writeFile("object.json", R"({"id": 1, "name": "P"})"));
    QCOMPARE(count("providers"), 0);

    // A provider whose group is not stored is exported with an empty group name.
    exec("insert into groups (id, name) values (1, 'G')");
    exec("insert into providers (id, groupId, name) values (1, 1, 'P')");
    exec("PRAGMA foreign_keys = false");
    exec("update providers set groupId = 999 where id = 1");
    exec("PRAGMA foreign_keys = true");
    QVERIFY(m_manager->exportProvidersToFile(file));
    // The same QFile object is opened again after the export; it goes by its path and therefore
    // reads the newly written file.
    QVERIFY(empty.open(QIODevice::ReadOnly));
    const QJsonObject provider = QJsonDocument::fromJson(empty.readAll()).array().at(0).toObject();
    QCOMPARE(provider.value("groupName").toString(), QString());
    QCOMPARE(provider.value("parameters").toArray().size(), 0);

    // A table that holds a provider reads no file.
    g_messages.clear();
    m_manager->updateProvidersFromFile(writeFile("page.json", kPage));
    QCOMPARE(count("providers"), 1);
    // The file is a valid page, and still neither a row nor a message results, because the stored
    // provider ends the import beforehand.
    QVERIFY(g_messages.isEmpty());
}

void TestDbWriters::providersFileKeepsLargeIds_data()
{
    QTest::addColumn<qint64>("id");
    // This is the smallest positive integer a double cannot hold: on the way through one,
    // 9007199254740993 would become 9007199254740992. The plain 2^53 below is the last step before
    // that limit.
    QTest::newRow("2^53 + 1") << qint64(9007199254740993LL);
    QTest::newRow("largest 64-bit") << std::numeric_limits<qint64>::max();
    QTest::newRow("2^53") << qint64(9007199254740992LL);
}

void TestDbWriters::providersFileKeepsLargeIds()
{
    // Ids beyond 2^53 are written with every digit and read back as the same rows.
    QFETCH(qint64, id);
    exec(QStringLiteral("insert into groups (id, name) values (%1, 'G')").arg(id));
    // The one argument replaces all three places of %1, so the id, the group id and the version
    // are equally large.
    exec(QStringLiteral("insert into providers (id, groupId, name, objVersion) values (%1, %1, 'P', %1)")
             .arg(id));
    const QString file = m_folder + "/providers.json";
    QVERIFY(m_manager->exportProvidersToFile(file));
    QFile exported(file);
    QVERIFY(exported.open(QIODevice::ReadOnly));
    const QByteArray text = exported.readAll();
    // The raw text is searched, because a JSON reader that goes through doubles could hide digits
    // lost in the writing.
    QVERIFY2(text.contains("\"id\": " + QByteArray::number(id)), text.constData());

    exec("delete from providers");
    exec("delete from groups");
    m_manager->updateProvidersFromFile(file);
    const QVariantList providers = rows("select id, groupId, objVersion from providers");
    QCOMPARE(providers.size(), 1);
    const QVariantMap provider = providers.first().toMap();
    QCOMPARE(provider.value("id").toLongLong(), id);
    QCOMPARE(provider.value("groupId").toLongLong(), id);
    QCOMPARE(provider.value("objVersion").toLongLong(), id);
    // The group was deleted as well and is created again from the id and name that each provider
    // carries in the file, so its id has to survive the trip too.
    const QVariantList groups = rows("select id from groups");
    QCOMPARE(groups.size(), 1);
    QCOMPARE(groups.first().toMap().value("id").toLongLong(), id);
}

void TestDbWriters::transactionThatCannotBeginWritesNothing_data()
{
    QTest::addColumn<QString>("writer");
    QTest::addColumn<QString>("table");
    QTest::newRow("groups") << "updateGroups"
                            << "groups";
    QTest::newRow("providers") << "updateProviders"
                               << "providers";
    QTest::newRow("regions") << "saveRegions"
                             << "regions";
    QTest::newRow("def codes") << "saveDefCodes"
                               << "defcodes";
    QTest::newRow("def codes removal") << "removeDefCodes"
                                       << "defcodes";
}

void TestDbWriters::transactionThatCannotBeginWritesNothing()
{
    QFETCH(QString, writer);
    QFETCH(QString, table);
    // Gives the removal something to delete. Without this row its table would be empty before and
    // after, and the comparison would prove nothing.
    exec("insert into defcodes (id, regionId, providerId, minPhone, maxPhone) values (1, 1, 1, 1, 2)");
    const qint64 before = count(table);
    // A transaction already open on the connection: the writer's own cannot begin.
    QVERIFY(db().transaction());
    g_messages.clear();
    bool result = true;
    // Each writer gets more than one record where it could go on to insert: were it to continue
    // after the failed begin, the rows would show in the count, which reads through the same
    // connection and sees uncommitted work.
    if (writer == "updateGroups")
        result = m_manager->updateGroups(
            {QVariantMap{{"id", 1}, {"name", "G"}}, QVariantMap{{"id", 2}, {"name", "H"}}});
    else if (writer == "updateProviders")
        result = m_manager->updateProviders(
            {QVariantMap{{"id", 1}, {"name", "P"}}, QVariantMap{{"id", 2}, {"name", "Q"}}});
    else if (writer == "saveRegions")
        result = m_manager->saveRegions(
            {QVariantMap{{"id", 1}, {"name", "R"}}, QVariantMap{{"id", 2}, {"name", "S"}}});
    else if (writer == "saveDefCodes")
        result = m_manager->saveDefCodes(
            {QVariantMap{{"id", 2}, {"regionId", 1}, {"providerId", 1}, {"minPhone", 1}, {"maxPhone", 2}}});
    else {
        m_manager->removeDefCodes();
        result = false;  // tells nothing; the table and the log show the outcome
    }
    QVERIFY(!result);
    // Nothing was written inside the open transaction either.
    QCOMPARE(count(table), before);
    // Exactly one message, and no other beside it, shows that the writer stopped at the begin and
    // did not report a failure for each record.
    QCOMPARE(loggedCount("C:", "Begin transaction error"), 1);
    QCOMPARE(g_messages.size(), 1);
    QVERIFY(db().rollback());
}

void TestDbWriters::columnsAddedLaterTakePart()
{
    // The tables change after the manager was constructed, so the writers must take their columns
    // from the database and not from a list fixed in the code.
    exec("alter table regions add column extra text");
    exec("alter table providers add column extraFlag integer");
    exec("alter table providerparams add column hint text");

    QVERIFY(m_manager->saveRegions({QVariantMap{{"id", 1}, {"name", "R"}, {"extra", "x"}}}));
    QCOMPARE(scalar("select extra from regions where id = 1").toString(), QStringLiteral("x"));
    QVERIFY(m_manager->saveProviders(jsonList(R"([
        {"id": 1, "groupId": 1, "groupName": "G", "name": "P", "extraFlag": true,
         "parameters": [{"name": "a", "pos": 0, "hint": "h"}]}
    ])")));
    // A true from JSON is stored as 1 in a column the code has no special knowledge of.
    QCOMPARE(scalar("select extraFlag from providers where id = 1").toLongLong(), 1);
    QCOMPARE(scalar("select hint from providerparams where providerId = 1").toString(), QStringLiteral("h"));
    QVariantList tree;
    QVERIFY(m_manager->loadProviderParams(1, tree));
    // The loader passes the new column on as well, under its own name.
    QCOMPARE(tree.value(0).toMap().value("hint").toString(), QStringLiteral("h"));
}

void TestDbWriters::refusedRecordWarningsCarryTheRecord()
{
    // Regions: the bound values in double quotes, then the statement once more.
    exec("create trigger refuseregion before insert on regions when new.id = 2 "
         "begin select raise(abort, 'region refused'); end");
    QVERIFY(!m_manager->saveRegions(
        {QVariantMap{{"id", 1}, {"name", "Kept"}}, QVariantMap{{"id", 2}, {"name", "Refused region"}}}));
    QCOMPARE(count("regions"), 1);
    const QString region = loggedMessage("W:", "region refused");
    QVERIFY2(region.startsWith("W:Database error: "), qPrintable(region));
    QVERIFY(region.contains("id = 2"));
    QVERIFY(region.contains("\"{") && region.contains("Refused region"));
    // The statement appears twice in one message: once in the text of the error and once after the
    // bound values.
    QCOMPARE(region.count("insert into regions"), 2);

    // Def codes: the record map itself, keys that name no column included.
    g_messages.clear();
    // The refusal comes from the missing provider id. The extra key has no column and can reach
    // the message only if the record itself is written into it.
    QVERIFY(!m_manager->saveDefCodes({QVariantMap{
        {"id", 3}, {"regionId", 1}, {"minPhone", 1}, {"maxPhone", 2}, {"marker", "zz-record-marker"}}}));
    const QString defCode = loggedMessage("W:", "Database error: ");
    QVERIFY(defCode.contains("id = 3"));
    QVERIFY2(defCode.contains("zz-record-marker"), qPrintable(defCode));

    // Providers: the bound values in double quotes, then the statement once more.
    g_messages.clear();
    // The record has no name and is refused; the call is still true because the remaining, here
    // empty, rest was committed.
    QVERIFY(m_manager->updateProviders({QVariantMap{{"id", 9}, {"aliases", "zz-provider-marker"}}}));
    QVERIFY(m_manager->errorString().startsWith("1 of 1 providers could not be stored (ids 9): "));
    const QString provider = loggedMessage("W:", "zz-provider-marker");
    QVERIFY2(provider.startsWith("W:Database error: "), qPrintable(provider));
    QVERIFY(provider.contains("id = 9"));
    QVERIFY(provider.contains("\"{"));
    QCOMPARE(provider.count("insert into providers"), 2);
    QVERIFY(logged("W:", "Providers left out: 9"));
}

void TestDbWriters::groupWithoutNameKeepsTheRecordAsItCame()
{
    // The four cases are a group id without a name, one with an empty name, a complete group, and
    // a name without a group id.
    QVariantList page = jsonList(R"([
        {"id": 501, "groupId": 10, "name": "No group name"},
        {"id": 502, "groupId": 10, "groupName": "", "name": "Empty group name"},
        {"id": 503, "groupId": 20, "groupName": "Second", "name": "Named"},
        {"id": 504, "groupId": null, "groupName": "Ignored", "name": "Null group"}
    ])");
    const QVariantList original = page;
    // The list starts with an entry that must disappear: prepareProviders fills it anew and does
    // not append.
    QVariantList groups{QVariantMap{{"id", 1}}};  // emptied first
    // Both arguments are changed in place. The group of a usable record moves into the second
    // list, and the record keeps just the id; other records must come out as they went in.
    m_manager->prepareProviders(page, groups);
    QCOMPARE(groups, QVariantList({QVariantMap{{"id", qint64(20)}, {"name", "Second"}}}));
    QCOMPARE(page.at(0), original.at(0));
    QCOMPARE(page.at(1), original.at(1));
    QCOMPARE(page.at(3), original.at(3));
    const QVariantMap named = page.at(2).toMap();
    QVERIFY(!named.contains("groupName"));
    // The id is turned into a 64-bit integer in the record as well, whatever number type the JSON
    // reader gave, so it matches the id in the group list.
    QCOMPARE(named.value("groupId").userType(), int(QMetaType::LongLong));
    // The warnings belong to 501 and 502. A null group id, as in 504, is a legitimate way to have
    // no group and is not counted.
    QCOMPARE(loggedCount("W:", "Incorrect group: 10"), 2);

    // With the group stored from an earlier page, such providers keep the group id they came with.
    QVERIFY(m_manager->saveProviders(jsonList(kPage)));
    g_messages.clear();
    QVERIFY(m_manager->saveProviders(original));
    QCOMPARE(count("providers", "id in (501, 502) and groupId = 10"), 2);
    QCOMPARE(count("providers", "id = 504 and groupId is null"), 1);
    QCOMPARE(scalar("select name from groups where id = 10").toString(), QStringLiteral("Mobile"));
    QVERIFY(logged("W:", "Incorrect group: 10"));
}

void TestDbWriters::barcodeItemsWithoutRanges()
{
    // An empty "inter" and an empty item give no row, and neither does the empty range in the
    // third item. A range that is merely incomplete does: in the last item the missing position
    // and the missing start are stored as 0, which gives the row 0, 0, 0, 3.
    QVERIFY(m_manager->saveProviders(jsonList(R"([
        {"id": 601, "name": "Codes",
         "barcode": {"itm": [{"pos": {"s": 0, "f": 1}, "inter": []},
                             {},
                             {"pos": {"s": 2, "f": 4}, "inter": [{}, {"s": 5, "f": 9}]},
                             {"inter": [{"f": 3}]}]}}
    ])")));
    QCOMPARE(rows("select firstSymbol, lastSymbol, firstValue, lastValue from barcodes order by id"),
             QVariantList(
                 {QVariantMap{{"firstSymbol", 2}, {"lastSymbol", 4}, {"firstValue", 5}, {"lastValue", 9}},
                  QVariantMap{{"firstSymbol", 0}, {"lastSymbol", 0}, {"firstValue", 0}, {"lastValue", 3}}}));

    // An empty list only removes the stored rows.
    QVERIFY(m_manager->updateProviderBarcodes(QVariantList(), 601));
    QCOMPARE(count("barcodes"), 0);
}

void TestDbWriters::largePageUpdatesStoredAndAddsNewProviders_data()
{
    // The rows vary how stored and new providers are spread over the page, because the manager has
    // to find out which ids exist before it can choose between updating and inserting.
    QTest::addColumn<int>("stored");  // providers 1 .. stored are there before the page
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("size");
    QTest::newRow("all new") << 0 << 1 << 600;
    QTest::newRow("all stored") << 600 << 1 << 600;
    // The page covers the ids 200 to 599. Of these, 200 to 300 are stored already, which makes 101
    // updates and 299 inserts, and 1 to 199 are not named.
    QTest::newRow("stored and new across look-ups") << 300 << 200 << 400;
    // 257 is 256 and one more. Just provider 1 is stored, so the last id stands alone in its
    // look-up and must still come out as new.
    QTest::newRow("a look-up of one after a full one") << 1 << 1 << 257;
}

void TestDbWriters::largePageUpdatesStoredAndAddsNewProviders()
{
    QFETCH(int, stored);
    QFETCH(int, first);
    QFETCH(int, size);
    if (stored > 0)
        QVERIFY(m_manager->saveProviders(generatedPage(1, stored, 2, 1)));
    g_messages.clear();

    QVERIFY(m_manager->saveProviders(generatedPage(first, size, 3, 2)));
    QVERIFY(!logged("W:", "Providers left out"));
    // Works as a row count because in every case the stored ids and those of the page together run
    // from 1 without a gap: with 300 stored and a page from 200 to 599 it is 599.
    const int last = std::max(stored, first + size - 1);
    QCOMPARE(count("providers"), last);
    const QString inPage = QStringLiteral("providerId between %1 and %2").arg(first).arg(first + size - 1);
    // Stored providers had their trees and barcodes replaced, not added to.
    QCOMPARE(count("providerparams", inPage), 3 * size);
    QCOMPARE(count("barcodes", inPage), size);
    QCOMPARE(count("barcodes", inPage + " and firstValue = 2"), size);
    QCOMPARE(
        count("providers",
              QStringLiteral("id between %1 and %2 and objVersion = 2").arg(first).arg(first + size - 1)),
        size);
    // Those the page did not name keep the first page's state.
    const int untouched = std::min(stored, first - 1) + std::max(0, stored - (first + size - 1));
    QCOMPARE(count("providers", "objVersion = 1"), untouched);
    QCOMPARE(count("providerparams"), 3 * size + 2 * untouched);
}

void TestDbWriters::repeatedAndTextIdsWithinAPage_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<int>("parameters");  // of provider 7 afterwards
    QTest::addColumn<QString>("name");
    // Provider 7 is not stored when the page begins, so a look-up made beforehand says that it is
    // new. The second record must still find the row written by the first, replace its two
    // parameters with one and change the name.
    QTest::newRow("new id twice, the second updates")
        << QByteArray(R"([{"id": 8, "groupId": 1, "groupName": "G", "name": "A",
                            "parameters": [{"name": "a", "pos": 0}, {"name": "b", "pos": 1}]},
                           {"id": 7, "groupId": 1, "groupName": "G", "name": "First",
                            "parameters": [{"name": "a", "pos": 0}, {"name": "b", "pos": 1}]},
                           {"id": 7, "groupId": 1, "groupName": "G", "name": "Second",
                            "parameters": [{"name": "c", "pos": 0}]}])")
        << 1 << "Second";
    // The text "7" has to be recognised as the stored integer 7. Taken for a new id, the provider
    // would keep its old parameters or be refused as a duplicate.
    QTest::newRow("stored id given as text")
        << QByteArray(R"([{"id": 6, "groupId": 1, "groupName": "G", "name": "Stored",
                            "parameters": [{"name": "a", "pos": 0}]},
                           {"id": "7", "groupId": 1, "groupName": "G", "name": "Text id",
                            "parameters": [{"name": "c", "pos": 0}, {"name": "d", "pos": 1},
                                           {"name": "e", "pos": 2}]}])")
        << 3 << "Text id";
}

void TestDbWriters::repeatedAndTextIdsWithinAPage()
{
    QFETCH(QByteArray, page);
    QFETCH(int, parameters);
    QFETCH(QString, name);
    // Provider 7 is stored with two parameters before the page when the page has it as text.
    if (QTest::currentDataTag() == QLatin1String("stored id given as text")) {
        // Stored with two parameters and a barcode; the page brings three parameters and no
        // barcode, so the checks show that both are replaced.
        QVERIFY(m_manager->saveProviders(generatedPage(7, 1, 2, 1)));
        QCOMPARE(count("providerparams", "providerId = 7"), 2);
    }
    QVERIFY(m_manager->saveProviders(jsonList(page.constData())));
    QCOMPARE(count("providers", "id = 7"), 1);
    QCOMPARE(scalar("select name from providers where id = 7").toString(), name);
    QCOMPARE(count("providerparams", "providerId = 7"), parameters);
    QCOMPARE(count("barcodes", "providerId = 7"), 0);
}

void TestDbWriters::formProfileDefaultsAndRefusedImages()
{
    // Three cases in one call: an empty localUid, which counts as missing, a profile with every
    // optional value given, and an image descriptor that lacks its name.
    const QVariantList profiles = jsonList(R"([
     {"id": 1, "dealerId": 1, "name": "Empty uid", "localUid": ""},
     {"id": 2, "dealerId": 1, "name": "Given", "localUid": "u-2", "options": 3, "overpayProfileId": 1},
     {"id": 3, "dealerId": 1, "name": "Bad image", "img": {"id": 905, "dealerId": 1, "kindId": 1}}
    ])");
    // The image descriptor without a name is refused and named; the profile still records
    // the image's id.
    QVERIFY(m_manager->saveFormProfile(profiles, 0));
    QCOMPARE(m_manager->errorString(),
             QStringLiteral("1 of 1 form profile image descriptors could not be stored (ids 905)"));
    QVERIFY(logged("W:", "Form profile image descriptors left out: 905"));
    QCOMPARE(count("fileDescriptors"), 0);
    // The profile takes the image id from the record and does not need the descriptor's row, so
    // the id stays although fileDescriptors is empty.
    QCOMPARE(scalar("select imgId from formProfiles where id = 3").toLongLong(), 905);

    const QVariantMap first = rows("select * from formProfiles where id = 1").value(0).toMap();
    // The generated uid goes together with the edited mark: profile 1 gets a new uid of 36
    // characters and 1, profile 2 keeps "u-2" and has 0.
    QCOMPARE(first.value("edited").toLongLong(), 1);
    QCOMPARE(first.value("localUid").toString().size(), 36);
    QCOMPARE(first.value("options").toLongLong(), 0);
    // Without "overpayProfileId" the column is NULL, while missing options become 0.
    QVERIFY(first.value("changeProfileId").isNull());
    const QVariantMap second = rows("select * from formProfiles where id = 2").value(0).toMap();
    QCOMPARE(second.value("edited").toLongLong(), 0);
    QCOMPARE(second.value("localUid").toString(), QStringLiteral("u-2"));
    QCOMPARE(second.value("options").toLongLong(), 3);
    QCOMPARE(second.value("changeProfileId").toLongLong(), 1);
    QCOMPARE(count("formProfiles"), 3);
}

void TestDbWriters::enablingIsAllOrNothing()
{
    exec("insert into groups (id, name) values (1, 'G')");
    QVERIFY(db().transaction());
    QSqlQuery insert(db());
    insert.prepare("insert into providers (id, groupId, name, enabled) values (:id, 1, 'P', :enabled)");
    for (int i = 1; i <= 300; ++i) {
        insert.bindValue(":id", i);
        // Providers 1 and 2 are enabled at the start and are missing from the new list, so a
        // successful call would disable them. Finding them enabled at the end proves that the
        // disabling was undone.
        insert.bindValue(":enabled", i == 1 || i == 2 ? 1 : 0);
        QVERIFY(insert.exec());
    }
    QVERIFY(db().commit());
    // The second chunk of ids fails: the first chunk and the disabling are undone.
    exec("create trigger noenable before update of enabled on providers "
         "when new.enabled = 1 and new.id = 290 begin select raise(abort, 'not enabled'); end");
    // Entries 3 to 300 make 298 ids, with the refused provider 290 near the end, so that a good
    // number of them are already enabled when the failure comes.
    QVariantList ids;
    for (int i = 3; i <= 300; ++i)
        ids << double(i);
    QVERIFY(!m_manager->updateEnabledProviders(ids));
    QCOMPARE(rows("select id from providers where enabled = 1 order by id"),
             QVariantList({QVariantMap{{"id", 1}}, QVariantMap{{"id", 2}}}));
    QVERIFY(logged("C:", "not enabled"));
    // The connection is usable again.
    QVERIFY(db().transaction());
    QVERIFY(db().rollback());
}

void TestDbWriters::resetObjVersionGoesOnAfterAFailure()
{
    QVERIFY(m_manager->saveProviders(jsonList(kPage)));
    exec("insert into comissions (id, name, objVersion) values (1, 'C', 8)");
    exec("insert into profiles (id, dealerId, name, defaultCommissionProfileId, objVersion) values (1, 1, "
         "'P', 1, 8)");
    exec("insert into formProfiles (id, dealerId, name, objVersion) values (1, 1, 'F', 8)");
    exec("PRAGMA foreign_keys = false");
    exec("insert into pays (id, packId, providerId, currencyId, created, summ, state, objVersion) "
         "values (1, 1, 101, 643, '2024-01-01', 100, 1, 12)");
    exec("PRAGMA foreign_keys = true");
    // The value is read back and not assumed to be the inserted 12, and it must differ from -1,
    // otherwise the final comparison could not tell whether the reset had touched the payments.
    const qint64 payVersion = scalar("select objVersion from pays").toLongLong();  // set by the schema
    QVERIFY(payVersion != -1);
    exec("create trigger keepprofileversion before update of objVersion on profiles "
         "begin select raise(abort, 'version kept'); end");

    m_manager->resetObjVersion();
    QVERIFY(logged("C:", "version kept"));
    // Just the table whose update was refused keeps its version. The reset handles each table by
    // itself, unlike updateEnabledProviders, where one refusal undoes everything.
    QCOMPARE(scalar("select objVersion from profiles").toLongLong(), 8);
    // The statements before and after the failing one are committed.
    QCOMPARE(count("providers", "objVersion <> -1"), 0);
    QCOMPARE(scalar("select objVersion from comissions").toLongLong(), -1);
    QCOMPARE(scalar("select objVersion from formProfiles").toLongLong(), -1);
    QCOMPARE(scalar("select enabledProvidersObjVersion from boxinfo").toString(), QStringLiteral("-1"));
    // Payments have a version column too, but the reset leaves it alone.
    QCOMPARE(scalar("select objVersion from pays").toLongLong(), payVersion);
}

void TestDbWriters::defCodesFileImport()
{
    m_manager->updateDefcodesFromFile(m_folder + "/missing.json");
    QVERIFY(logged("W:", "defcodes file error: "));
    m_manager->updateDefcodesFromFile(writeFile("broken.json", "[{\"id\": 1"));
    QVERIFY(logged("W:", "JSON error:"));
    QCOMPARE(count("defcodes"), 0);

    g_messages.clear();
    m_manager->updateDefcodesFromFile(writeFile("defcodes.json", R"([
        {"id": 4, "regionId": 1, "providerId": 2, "minPhone": 9000000000, "maxPhone": 9009999999},
        {"id": 5, "regionId": 1, "minPhone": 1, "maxPhone": 2}
    ])"));
    // The record without a provider is refused; the other is stored.
    QCOMPARE(rows("select id, maxPhone, objVersion from defcodes"),
             QVariantList({QVariantMap{{"id", 4}, {"maxPhone", Q_INT64_C(9009999999)}, {"objVersion", -1}}}));
    // The import returns nothing, so the refused record can be found by its id in the warning.
    QVERIFY(logged("W:", "id = 5"));

    // A table that holds a row reads no file.
    g_messages.clear();
    // The path leads to no file. Since the same call on an empty table warned about that above,
    // the silence here shows that the file is not even opened.
    m_manager->updateDefcodesFromFile(m_folder + "/missing.json");
    QVERIFY(g_messages.isEmpty());
}

void TestDbWriters::failedExportQueryKeepsTheFile_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("renamed");
    QTest::newRow("regions") << "regions"
                             << "regions";
    QTest::newRow("defcodes") << "defcodes"
                              << "defcodes";
    // The provider export reads both the groups and the providers, and each of the two queries is
    // made to fail in a row of its own.
    QTest::newRow("providers, groups query") << "providers"
                                             << "groups";
    QTest::newRow("providers, providers query") << "providers"
                                                << "providers";
}

void TestDbWriters::failedExportQueryKeepsTheFile()
{
    QFETCH(QString, which);
    QFETCH(QString, renamed);
    // The target exists already with known content. Its survival shows that the export does not
    // open or empty the file before the data has been read.
    const QString target = writeFile("out.json", "previous");
    // With the table renamed, the export's query names a table that no longer exists and fails.
    exec(QStringLiteral("alter table %1 rename to %1_away").arg(renamed));
    g_messages.clear();

    bool result = true;
    if (which == "regions")
        result = m_manager->exportRegionsToFile(target);
    else if (which == "defcodes")
        result = m_manager->exportDefcodesToFile(target);
    else
        result = m_manager->exportProvidersToFile(target);
    QVERIFY(!result);
    QVERIFY(logged("C:", "Database error: "));
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("previous"));
    // The read transaction was rolled back.
    QVERIFY(db().transaction());
    QVERIFY(db().rollback());
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc output is included
// below because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestDbWriters)
#include "tst_dbwriters.moc"
