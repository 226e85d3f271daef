// The dealer's database file: creation, schema, migration, connections and cursors.
#include "abstractsettingsclass.h"
#include "appfolders.h"
#include "appsession.h"
#include "dbconnector.h"
#include "dbinitializer.h"
#include "dbtransaction.h"
#include "objversioncontroller.h"
#include "usercachesettings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopedPointer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include "dbtestsupport.h"

namespace {

using namespace DbTestSupport;

// Gives the file name expected for a dealer: the MD5 of the text's UTF-8 bytes as upper-case hex,
// plus ".DB". The letter case matters where file names are case-sensitive, so toUpper() is part of
// the rule.
QString md5Name(const QString& dealer)
{
    return QString::fromLatin1(
               QCryptographicHash::hash(dealer.toUtf8(), QCryptographicHash::Md5).toHex().toUpper())
        + QStringLiteral(".DB");
}

// Replaces the whole current session with a fresh one that holds just this dealer id. The database
// path is worked out from the session, so this has to run before a connector is made for that
// dealer.
void setDealer(qint64 dealerId)
{
    AppSession session;
    session.setDealerId(dealerId);
    AppSession::setCurrentSession(session);
}

// Lists the schema objects of one type ("table", "view", "index" or "trigger") in name order. The
// filter leaves out SQLite's own objects, such as sqlite_sequence and the automatic indexes behind
// UNIQUE constraints, so callers list just what the scripts create. A failed query gives an empty
// list.
QStringList names(QSqlDatabase db, const QString& type)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("select name from sqlite_master where type = :type and name "
                                 "not like 'sqlite_%' order by name"));
    query.bindValue(QStringLiteral(":type"), type);
    QStringList result;
    if (query.exec())
        while (query.next())
            result << query.value(0).toString();
    return result;
}

QStringList columns(QSqlDatabase db, const QString& table)
{
    QSqlQuery query(db);
    QStringList result;
    if (query.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table)))
        while (query.next())
            result << query.value(1).toString();
    return result;
}

// Creates the schema without the migrations (what the start-up does before its check).
bool createSchema()
{
    // The connector is local, so its use of the connection ends on return and the caller starts
    // with one of its own. What remains on disk is the bare schema with an empty boxinfo table;
    // the row appears with migration 1.
    DbConnector connector(false, nullptr);
    DbInitializer initializer(nullptr);
    return initializer.createDatabase(connector, QString::fromLatin1(kCreationScript));
}

}  // namespace

// Runs every test against real SQLite files below one temporary folder. Qt Test calls init() and
// cleanup() around each test function and each data row, so a row starts with no database folder
// and with dealer 1001. A slot named X_data fills the table that the slot X then reads with
// QFETCH.
class TestDb : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void databasePath_data();
    void databasePath();

    void createdSchemaObjects();
    void createdSchemaColumns();
    void boxinfoAfterCreation();
    void fileModes();
    void currencies();

    void schemaRules_data();
    void schemaRules();

    void versionCheck_data();
    void versionCheck();
    void migrationFromVersionTwo();
    void failingMigrationStopsTheChain();
    void migrationTwiceFails();
    void createWithEmptyScript();
    void updateWithoutScript();
    void failureReasons_data();
    void failureReasons();
    void transactionGuard_data();
    void transactionGuard();

    void applyScript_data();
    void applyScript();
    void statementOfSegment_data();
    void statementOfSegment();
    void scriptsReadAsUtf8();

    void sharedConnectionPerThreadAndMode();
    void connectionsOfTwoThreads();
    void readOnlyOnMissingFile();
    void getMetadataOnClosedHandle();
    void folderNotCreatable();
    void databaseFolderPermissions();
    void vacuumSucceeds();
    void createConnectionDoesNotCount();
    void failedConnectionOpensAgain();
    void sha1Text();

    void cursors_data();
    void cursors();
    void commissionCursors();
    void currentProfileCursors();
    void boxinfoVersionValues();
    void cursorsWithoutConnector();

private:
    // Stands in for the application's data folder during the whole run and is deleted with the
    // object. A test that needs a broken folder points the override variable at a directory of its
    // own instead, and init() points it back.
    QTemporaryDir m_appDir;
};

void TestDb::initTestCase()
{
    QVERIFY(m_appDir.isValid());
    // The override has to be in place before a path is first asked for, since the connectors
    // derive the database folder from it.
    qputenv(AppFolders::kOverrideVariable, m_appDir.path().toUtf8());
    // The settings get an application name of the test's own and the user scope, set before
    // databasePath() writes a last dealer through UserCacheSettings.
    AbstractSettingsClass::setApplicationName(QStringLiteral("PelmarkDesignerDbTest"));
    AbstractSettingsClass::setScope(QSettings::UserScope);
}

void TestDb::init()
{
    // Set again for each test because failureReasons() and folderNotCreatable() leave the variable
    // pointing at temporary directories that are gone by now.
    qputenv(AppFolders::kOverrideVariable, m_appDir.path().toUtf8());
    // Removes the database together with the side files of WAL mode. This relies on the check in
    // cleanup(): a connection still open from the test before could keep files in use. On the
    // first run the folder doesn't exist yet, which removeRecursively() accepts.
    QDir(m_appDir.path() + QStringLiteral("/db")).removeRecursively();
    // databasePath() ends its last rows with dealer -1, so the id has to be put back for the tests
    // that follow.
    setDealer(1001);
}

void TestDb::cleanup()
{
    // Every connector of a test is gone at its end: no connection may stay registered.
    for (const QString& name : QSqlDatabase::connectionNames())
        QVERIFY2(!name.startsWith(QLatin1String("DbConnector-")), qPrintable(name));
}

// Each row gives the dealer of the session, the last dealer kept in the settings and the text
// whose hash must name the file. An invalid QVariant stands for nothing stored.
void TestDb::databasePath_data()
{
    QTest::addColumn<qint64>("dealerId");
    QTest::addColumn<QVariant>("lastDealer");
    QTest::addColumn<QString>("hashedText");

    QTest::newRow("logged in dealer") << qint64(1001) << QVariant() << "1001";
    // This id is 2^53 + 1, which a double can't hold: a detour through floating point would give
    // 9007199254740992 and so another file name.
    QTest::newRow("large dealer id") << qint64(9007199254740993LL) << QVariant() << "9007199254740993";
    // With -1 as the session's dealer the stored value takes over. The row expects the same file
    // as the first one, so a dealer finds the same database offline as when logged in.
    QTest::newRow("offline, last dealer stored") << qint64(-1) << QVariant("1001") << "1001";
    QTest::newRow("offline, nothing stored") << qint64(-1) << QVariant() << "";
}

void TestDb::databasePath()
{
    QFETCH(qint64, dealerId);
    QFETCH(QVariant, lastDealer);
    QFETCH(QString, hashedText);

    {
        // The settings outlive a data row, so each row writes the value, even an invalid one, to
        // replace what the row before left there. The block ends the settings object before the
        // path is asked for.
        UserCacheSettings settings;
        settings.setValue(QStringLiteral("USERCACHE"), QStringLiteral("lastdealer"), lastDealer);
    }
    setDealer(dealerId);

    const QString dir = DbConnector::getDatabaseDir();
    QCOMPARE(dir, m_appDir.path() + QStringLiteral("/db/"));
    QCOMPARE(DbConnector::getDatabasePath(), dir + md5Name(hashedText));
    // md5Name() builds its expectation with a hash call of its own, so one name is also written
    // out in full. A change of the text's encoding, the hash or the letter case shows up here even
    // if the helper were changed along with it.
    if (hashedText == QLatin1String("1001"))
        QCOMPARE(DbConnector::getDatabasePath(), dir + QStringLiteral("B8C37E33DEFDE51CF91E1E03E51657DA.DB"));
}

// Compares the complete set of tables, views, indexes and triggers with the lists written here, so
// an object too many fails as surely as a missing one. Whoever adds an object to the creation
// script or a migration has to extend the matching list, and for tables and triggers the count as
// well.
void TestDb::createdSchemaObjects()
{
    QVERIFY(createReadyDatabase());
    DbConnector connector(true, nullptr);
    QVERIFY(DbTestSupport::connection(connector).isOpen());

    const QStringList tables{"accounts",
                             "barcodes",
                             "boxinfo",
                             "comissionitems",
                             "comissionitemsconditions",
                             "comissions",
                             "currencytable",
                             "cycles",
                             "defcodes",
                             "favoriteproviders",
                             "fileDescriptors",
                             "fiscalcycles",
                             "formProfileItems",
                             "formProfiles",
                             "groups",
                             "newsmessages",
                             "packTemplates",
                             "paypacks",
                             "pays",
                             "paysnotes",
                             "paysobjversiongenerator",
                             "profileitems",
                             "profiles",
                             "providerparams",
                             "providers",
                             "regions",
                             "userscache"};
    // Both sides are sorted with the same comparison, so the expected names may be written in any
    // order and upper-case letters as in "packTemplates" can't cause a false difference.
    QStringList actualTables = names(DbTestSupport::connection(connector), QStringLiteral("table"));
    QStringList expectedTables = tables;
    std::sort(actualTables.begin(), actualTables.end());
    std::sort(expectedTables.begin(), expectedTables.end());
    QCOMPARE(actualTables, expectedTables);
    // The plain count also catches a name that is dropped from the script and from the list in the
    // same edit.
    QCOMPARE(actualTables.size(), 27);

    // This list isn't sorted in the test. It must stay in alphabetical order because names()
    // returns the views ordered by name.
    QCOMPARE(names(DbTestSupport::connection(connector), QStringLiteral("view")),
             (QStringList{"cycledata", "primepays", "primepaysforjournal"}));

    // These are the indexes created by name. The ones SQLite adds itself for UNIQUE and PRIMARY
    // KEY are held back by the filter in names().
    QStringList indexes = names(DbTestSupport::connection(connector), QStringLiteral("index"));
    QStringList expectedIndexes{"comissionitems_comission_index",
                                "comissionitemsconditions_item_index",
                                "currency_alpha_index",
                                "defcodes_maxPhone_index",
                                "defcodes_minPhone_index",
                                "defcodes_provider_index",
                                "defcodes_region_index",
                                "favorite_provider_index",
                                "favorite_user_index",
                                "newsmessagesunique",
                                "newsmessagesuniqueuid",
                                "packTemplates_user_index",
                                "params_provider_index",
                                "pay_pack_index",
                                "paypacks_user_index",
                                "pays_currency_index",
                                "pays_provider_index",
                                "pays_state_index",
                                "paysnotes_provider_index",
                                "profileitems_comission_index",
                                "profileitems_profile_index",
                                "provider_aliases_index",
                                "provider_group_index",
                                "provider_name_index",
                                "provider_version_index",
                                "barcode_provider_index"};
    std::sort(indexes.begin(), indexes.end());
    std::sort(expectedIndexes.begin(), expectedIndexes.end());
    QCOMPARE(indexes, expectedIndexes);

    // The triggers carry many of the rules that schemaRules() exercises, such as the refused
    // boxinfo changes and the payment versions. This check proves that they exist; their effect is
    // tested there.
    QStringList triggers = names(DbTestSupport::connection(connector), QStringLiteral("trigger"));
    QStringList expectedTriggers{"onboxinfoinsert",
                                 "onboxinfoupdate",
                                 "onboxinfodelete",
                                 "onuserscachedelete",
                                 "onuserscachesupdate",
                                 "ongroupinsert",
                                 "ongrouprelevanceupdate",
                                 "afterobjectversioninsert",
                                 "onproviderinsertnullrelevance",
                                 "afterproviderrelevanceupdate",
                                 "beforeprovidernullrelevanceupdate",
                                 "afternofiscaldocinsert",
                                 "afternofiscaldocupdate",
                                 "afternobonusinsert",
                                 "afternobonusupdate",
                                 "afterblockedinsert",
                                 "afterblockedupdate",
                                 "aftersplitbycommissioninsert",
                                 "aftersplitbycommissionupdate",
                                 "afterprinttwosplitteddocinsert",
                                 "afterprinttwosplitteddocupdate",
                                 "onfavoriteproviderinsert",
                                 "onfavoriteproviderupdate",
                                 "onpaypacksinsert",
                                 "onpaypacksinsertcycle",
                                 "onpaypacksupdate",
                                 "beforepaysobjversiongeneratorinsert",
                                 "afterpaysobjversiongeneratorupdateid",
                                 "afterpaysinsert",
                                 "afterpaysinsertupdcycle",
                                 "afterpaysupdate",
                                 "beforepaysinsertvalid",
                                 "beforepaysinsertinvalid",
                                 "beforerepeatedpaysinsertinvalid",
                                 "onpackTemplatesinsert",
                                 "beforepackTemplatesdelete",
                                 "afterregionobjectversioninsert",
                                 "afterdefcodeobjectversioninsert",
                                 "aftercomissiontupinsert",
                                 "aftercomissiondppinsert",
                                 "aftercomissionobjectversioninsert",
                                 "afterprofileobjectversioninsert",
                                 "afterprofileitemexcludeinsert",
                                 "afterprofileitemexcludeupdate",
                                 "oncyclesupdateclosed",
                                 "oncyclesinsert",
                                 "oncyclesclose",
                                 "beforebarcodeinsert",
                                 "afterformProfilesobjectversioninsert",
                                 "afternewsmessageinsert",
                                 "beforenewsmessageinsert"};
    std::sort(triggers.begin(), triggers.end());
    std::sort(expectedTriggers.begin(), expectedTriggers.end());
    QCOMPARE(triggers, expectedTriggers);
    QCOMPARE(triggers.size(), 51);
}

// Checks column names and their order for some tables and just the number of columns for others.
// Order counts because "alter table add column" appends at the end, so a column brought by a
// migration has to come after those of the creation script.
void TestDb::createdSchemaColumns()
{
    QVERIFY(createReadyDatabase());
    DbConnector connector(true, nullptr);
    QSqlDatabase db = DbTestSupport::connection(connector);

    QCOMPARE(columns(db, "boxinfo"),
             (QStringList{"id", "dealerId", "boxId", "boxHwSwId", "metadata_version", "box_cash_code",
                          "activationDt", "lastCheckNumber", "currentProfileId", "formProfileId",
                          "dealerJSON", "lastClosedCycle", "removeDefCodesObjVersion",
                          "enabledProvidersObjVersion", "boxJSON"}));
    QCOMPARE(columns(db, "formProfiles"),
             (QStringList{"id", "dealerId", "name", "imageFileName", "imageHash", "objVersion", "imgId",
                          "edited", "tempId", "localUid", "options", "changeProfileId"}));
    QCOMPARE(columns(db, "formProfileItems"),
             (QStringList{"id", "profileId", "providerGroupId", "providerId", "subProfileId", "sortOrder",
                          "viewStyle", "title", "imageFileName", "imageHash", "imgId", "edited", "removed",
                          "tempId", "flags"}));
    // The flags column isn't there after migrations 1 and 2, as migrationFromVersionTwo() shows,
    // so a later script appends it and it must be the last one.
    QCOMPARE(columns(db, "providerparams").last(), QStringLiteral("flags"));
    QCOMPARE(columns(db, "providerparams").size(), 21);
    QCOMPARE(columns(db, "providers").size(), 25);
    QCOMPARE(columns(db, "pays").size(), 23);
    QCOMPARE(columns(db, "fiscalcycles").size(), 28);
    QCOMPARE(columns(db, "fileDescriptors"),
             (QStringList{"id", "dealerId", "name", "kindId", "title", "url", "dataHash", "dataSize"}));
    QCOMPARE(columns(db, "primepaysforjournal").size(), 25);
    QCOMPARE(columns(db, "cycledata").size(), 15);
}

// Pins the single boxinfo row that a new database holds. Other code reads versions and profile ids
// from this row, so the difference between 0 and null in its columns is part of the contract.
void TestDb::boxinfoAfterCreation()
{
    QVERIFY(createReadyDatabase());
    DbConnector connector(true, nullptr);
    QSqlQuery query(DbTestSupport::connection(connector));
    QVERIFY(query.exec("select * from boxinfo"));
    QVERIFY(query.next());
    const QSqlRecord row = query.record();
    QCOMPARE(row.value("id").toInt(), 0);
    QCOMPARE(row.value("dealerId").toInt(), 0);
    QCOMPARE(row.value("boxId").toInt(), 0);
    QCOMPARE(row.value("boxHwSwId").toInt(), 0);
    // The stored number is that of the last migration applied. A new migration script raises it,
    // and the expectations of 4 elsewhere in these tests have to move with it.
    QCOMPARE(row.value("metadata_version").toInt(), 4);
    QCOMPARE(row.value("box_cash_code").toInt(), 643);
    QCOMPARE(row.value("activationDt").toString(), QStringLiteral("01.01.2014"));
    QCOMPARE(row.value("lastCheckNumber").toInt(), 0);
    QCOMPARE(row.value("lastClosedCycle").toInt(), 0);
    // These columns must be null, not 0 or empty text. toInt() would turn a null into 0 and hide
    // the difference, hence the isNull() check.
    for (const char* column : {"currentProfileId", "formProfileId", "dealerJSON", "removeDefCodesObjVersion",
                               "enabledProvidersObjVersion", "boxJSON"})
        QVERIFY2(row.value(column).isNull(), column);
    // There must be exactly one row; a trigger refuses a second one.
    QVERIFY(!query.next());

    // Reads the same number through the connector's own method. The variable starts at 0, so a 4
    // can only have come from the database.
    qint32 version = 0;
    DbConnector rw(false, nullptr);
    QVERIFY(rw.getMetadata(version));
    QCOMPARE(version, 4);
}

void TestDb::fileModes()
{
    // Journal mode, auto_vacuum and encoding are kept in the database file, while foreign_keys is
    // a setting of the connection that a usual SQLite build leaves off. The last one therefore has
    // to be switched on at each opening, or the cascades tested in schemaRules() would silently
    // stop working.
    QVERIFY(createReadyDatabase());
    DbConnector connector(false, nullptr);
    QCOMPARE(scalar(DbTestSupport::connection(connector), "PRAGMA journal_mode").toString().toLower(),
             QStringLiteral("wal"));
    // 1 means full auto-vacuum. SQLite takes this mode on cheaply only before the first table
    // exists; later it needs a VACUUM, so its place in the creation matters.
    QCOMPARE(scalar(DbTestSupport::connection(connector), "PRAGMA auto_vacuum").toInt(), 1);
    QCOMPARE(scalar(DbTestSupport::connection(connector), "PRAGMA encoding").toString(),
             QStringLiteral("UTF-8"));
    QCOMPARE(scalar(DbTestSupport::connection(connector), "PRAGMA foreign_keys").toInt(), 1);
    QCOMPARE(QFileInfo(DbConnector::getDatabasePath()).fileName(), md5Name("1001"));
}

// Reads the four currencies back as text lines. The Cyrillic names and the euro sign also show
// that the script went from resource to database as UTF-8; a wrong decoding would change them.
void TestDb::currencies()
{
    QVERIFY(createReadyDatabase());
    DbConnector connector(true, nullptr);
    QSqlQuery query(DbTestSupport::connection(connector));
    QVERIFY(query.exec("select number3, alpha3, locale, real_multyplier, nameRu, nameEn, symbol, "
                       "symbolExt from currencytable order by rowid"));
    QStringList rows;
    while (query.next()) {
        // Joining the eight fields into one string lets a single comparison name the row that
        // differs. A null field would turn into an empty part between two bars.
        QStringList fields;
        for (int i = 0; i < 8; ++i)
            fields << query.value(i).toString();
        rows << fields.join('|');
    }
    QCOMPARE(rows,
             (QStringList{QStringLiteral("643|RUB|ru_RU|100|Российский рубль|Russian Ruble|руб.|коп."),
                          QStringLiteral("840|USD|en_US|100|Доллар США|US Dollar|$|cent"),
                          QStringLiteral("978|EUR|en_EU|100|Евро|Euro|€|cent"),
                          QStringLiteral("980|UAH|uk_UA|100|Гривна|Hryvnia|грн.|коп.")}));
    QCOMPARE(
        scalar(DbTestSupport::connection(connector), "select number3 from currencytable where alpha3 = 'EUR'")
            .toInt(),
        978);
}

// Each row: statements that prepare the data, the statement under test with the error
// text that it must fail with (empty: it must succeed), and a query with its expected
// result afterwards.
void TestDb::schemaRules_data()
{
    // The check queries often join several values into one string with ||. In SQLite a null
    // operand makes the whole result null, so a column that is unexpectedly null fails the
    // comparison too.
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("check");
    QTest::addColumn<QString>("expected");

    // Shared preparation steps. The order in a setup list counts: foreign keys are enforced and
    // the provider refers to group 1, so the group goes in first.
    const QString group = "insert into groups (id, name) values (1, 'G1')";
    const QString provider = "insert into providers (id, groupId, name) values (10, 1, 'P10')";
    const QString user = "insert into userscache (id, login, password_cache) values (1, 'anna', 'x')";

    // The new row has id 1 while the stored one has 0, so a clash of ids can't be what refuses it.
    // The message must come from the single-row rule.
    QTest::newRow("second boxinfo row")
        << QStringList()
        << "insert into boxinfo (id, dealerId, boxId, boxHwSwId, metadata_version, box_cash_code, "
           "activationDt) values (1, 0, 0, 0, 1, 643, 'x')"
        << "single record!"
        << "select count(*) from boxinfo"
        << "1";
    QTest::newRow("boxinfo dealer change") << QStringList() << "update boxinfo set dealerId = 5"
                                           << "Updating error! Re-register the terminal!"
                                           << "select dealerId from boxinfo"
                                           << "0";
    QTest::newRow("boxinfo delete") << QStringList() << "delete from boxinfo"
                                    << "Deleting error! Re-register the terminal!"
                                    << "select count(*) from boxinfo"
                                    << "1";
    // The version column has to stay writable, unlike dealerId above: versionCheck() changes it
    // with the same kind of update.
    QTest::newRow("boxinfo version change") << QStringList() << "update boxinfo set metadata_version = 4"
                                            << ""
                                            << "select metadata_version from boxinfo"
                                            << "4";
    // Read the expected text as objVersion -1, relevance 0, five flags at 0 and enabled 0. The
    // insert names none of these columns.
    QTest::newRow("provider defaults")
        << QStringList{group} << provider << ""
        << "select "
           "objVersion||','||relevance||','||noFiscalDoc||noBonus||blocked||splitByCommission||"
           "printTwoSplittedDoc||','||enabled from providers"
        << "-1,0,00000,0";
    // An explicit null is accepted without an error and stored as 0, so code that reads the flags
    // doesn't meet a null after such an update.
    QTest::newRow("flag set to null becomes 0")
        << QStringList{group, provider} << "update providers set blocked = NULL, noBonus = NULL where id = 10"
        << ""
        << "select blocked||noBonus from providers"
        << "00";
    // The statement succeeds but changes nothing. Going from 5 to 3 drops the whole update, so the
    // new name is lost as well and the caller gets no error. Code that writes other columns must
    // not lower relevance in the same statement.
    QTest::newRow("lowering relevance ignores the whole update")
        << QStringList{group, provider, "update providers set relevance = 5 where id = 10"}
        << "update providers set relevance = 3, name = 'Other' where id = 10"
        << ""
        << "select name||','||relevance from providers"
        << "P10,5";
    // The group counts the raises and doesn't copy the provider's number. It starts at 0, the
    // setup's change to 5 makes it 1, and the change to 6 makes it 2.
    QTest::newRow("raising relevance raises the group's")
        << QStringList{group, provider, "update providers set relevance = 5 where id = 10"}
        << "update providers set relevance = 6 where id = 10"
        << ""
        << "select relevance from groups where id = 1"
        << "2";
    // A negative relevance given on insert isn't kept: -4 becomes 0. The next row shows that a
    // positive value stays as given.
    QTest::newRow("group relevance defaults to 0")
        << QStringList() << "insert into groups (id, name, relevance) values (2, 'G2', -4)"
        << ""
        << "select relevance from groups"
        << "0";
    QTest::newRow("group keeps given relevance")
        << QStringList() << "insert into groups (id, name, relevance) values (2, 'G2', 7)"
        << ""
        << "select relevance from groups"
        << "7";
    QTest::newRow("group name unique")
        << QStringList{group} << "insert into groups (id, name) values (2, 'G1')"
        << "UNIQUE constraint failed"
        << "select count(*) from groups"
        << "1";
    // The provider survives its group and just loses the reference. ifnull() turns the null into a
    // text that can be compared.
    QTest::newRow("deleting a group clears groupId")
        << QStringList{group, provider} << "delete from groups where id = 1"
        << ""
        << "select ifnull(groupId, 'null') from providers"
        << "null";
    // One delete has to clear two dependent tables. The user is part of the setup because a
    // favourite of an unknown user would be refused.
    QTest::newRow("deleting a provider deletes parameters and favourites")
        << QStringList{group, provider, user,
                       "insert into providerparams (providerId, pos, name) values (10, 0, 'acc')",
                       "insert into favoriteproviders (userId, providerId) values (1, 10)"}
        << "delete from providers where id = 10"
        << ""
        << "select (select count(*) from providerparams)||(select count(*) from favoriteproviders)"
        << "00";
    // The result "10" is two values side by side: printable 1 and readonly 0.
    QTest::newRow("parameter defaults")
        << QStringList{group, provider}
        << "insert into providerparams (providerId, pos, name) values (10, 0, 'acc')"
        << ""
        << "select printable||readonly from providerparams"
        << "10";
    QTest::newRow("favourite of unknown user")
        << QStringList{group, provider} << "insert into favoriteproviders (userId, providerId) values (5, 10)"
        << "Favorite provider inserting error: invalid user!"
        << "select count(*) from favoriteproviders"
        << "0";
    // Rows of userscache can't be deleted, and the next row shows that the login can't be changed
    // either. In both cases the data must be unchanged after the error.
    QTest::newRow("user delete refused") << QStringList{user} << "delete from userscache"
                                         << "User data deleting error! Change user password or permissions!"
                                         << "select count(*) from userscache"
                                         << "1";
    QTest::newRow("user login change refused") << QStringList{user} << "update userscache set login = 'boris'"
                                               << "User data updating error!"
                                               << "select login from userscache"
                                               << "anna";
    // The range 5 to 3 is empty, so the insert is refused. The row after it uses 0 to 3 with the
    // same values otherwise, which shows that the order of the two symbols is what decides.
    QTest::newRow("barcode with last symbol below first")
        << QStringList{group, provider}
        << "insert into barcodes (providerId, firstSymbol, lastSymbol, firstValue, lastValue) values (10, 5, "
           "3, 0, 1)"
        << "Invalid barcode item"
        << "select count(*) from barcodes"
        << "0";
    QTest::newRow("valid barcode") << QStringList{group, provider}
                                   << "insert into barcodes (providerId, firstSymbol, lastSymbol, "
                                      "firstValue, lastValue) values (10, 0, 3, 0, 1)"
                                   << ""
                                   << "select count(*) from barcodes"
                                   << "1";
    QTest::newRow("deleting a form profile deletes its items")
        << QStringList{"insert into formProfiles (id, dealerId, name) values (1000, 1, 'R')",
                       "insert into formProfileItems (id, profileId, sortOrder) values (1, 1000, 0)"}
        << "delete from formProfiles where id = 1000"
        << ""
        << "select count(*) from formProfileItems"
        << "0";
    QTest::newRow("form profile version defaults to -1")
        << QStringList() << "insert into formProfiles (id, dealerId, name) values (1000, 1, 'R')"
        << ""
        << "select objVersion from formProfiles"
        << "-1";
    // "00-1" reads as two flags at 0 followed by version -1.
    QTest::newRow("commission defaults")
        << QStringList() << "insert into comissions (name) values ('C')"
        << ""
        << "select terminalUsingPay||dividePrePay||objVersion from comissions"
        << "00-1";
    // "0-1" is the exclude flag, reset from null to 0, followed by the profile's version -1. The
    // three setup rows build on each other: commission, profile, then the item that joins them.
    QTest::newRow("profile item exclude defaults to 0")
        << QStringList{"insert into comissions (id, name) values (1, 'C')",
                       "insert into profiles (id, dealerId, name, defaultCommissionProfileId) values (1, 1, "
                       "'P', 1)",
                       "insert into profileitems (id, profileId, commissionProfileId) values (1, 1, 1)"}
        << "update profileitems set exclude = NULL"
        << ""
        << "select exclude||(select objVersion from profiles) from profileitems"
        << "0-1";
    // Both versions default to -1, hence "-1-1". The def code names a provider 1 that doesn't
    // exist and must still go in.
    QTest::newRow("region and def code versions")
        << QStringList{"insert into regions (name) values ('R')"}
        << "insert into defcodes (regionId, providerId, minPhone, maxPhone) values (1, 1, 100, 200)"
        << ""
        << "select (select objVersion from regions)||(select objVersion from defcodes)"
        << "-1-1";

    // Kiosk payment journal.
    const QStringList journal{group, provider, user};
    // The first pack and first cycle in a new database get id 1, which the payment template and
    // the expected results below count on.
    const QString pack = "insert into paypacks (userId, created) values (1, '2024-01-01T10:00:00')";
    // %1 is the operation number, %2 the last digit of the seconds and %3 the state. The time has
    // room for a single digit, so use 0 to 9 for %2. For example, pay.arg(8).arg(2).arg(0) is
    // operation 8 at 10:00:02 in state 0.
    const QString pay
        = "insert into pays (operationId, packId, providerId, currencyId, created, summ, state) "
          "values (%1, 1, 10, 643, '2024-01-01T10:00:0%2', 100, %3)";
    QTest::newRow("pack of unknown user")
        << QStringList() << "insert into paypacks (userId, created) values (9, 'x')"
        << "Paypack inserting error: invalid user!"
        << "select count(*) from paypacks"
        << "0";
    // A pack opens a cycle when none is open. Its number follows the last closed one, 6 + 1 = 7,
    // and it starts at the pack's creation time.
    QTest::newRow("first pack opens a cycle")
        << (journal + QStringList{"update boxinfo set lastClosedCycle = 6"}) << pack << ""
        << "select id||','||dtFrom||','||closed from cycles"
        << "7,2024-01-01T10:00:00,0";
    // One insert changes four places, read here as "5,1,1,5": the cycle's first document becomes
    // 5, the payment joins cycle 1 and gets version 1, and boxinfo remembers 5 as the last check
    // number.
    QTest::newRow("first payment sets the cycle")
        << (journal + QStringList{pack}) << pay.arg(5).arg(1).arg(0) << ""
        << "select firstDoc||','||(select cycleId from pays)||','||(select objVersion from "
           "pays)||','||(select lastCheckNumber from boxinfo) from cycles"
        << "5,1,1,5";
    // A payment counts as use of its provider, so both numbers go from 0 to 1. The group follows
    // through the rule tested above for a raised provider.
    QTest::newRow("payment raises provider and group relevance")
        << (journal + QStringList{pack}) << pay.arg(5).arg(1).arg(0) << ""
        << "select (select relevance from providers)||(select relevance from groups)"
        << "11";
    // Operation 4 comes after 5 and is refused. "15" is one payment followed by the last check
    // number 5, so the failed insert has touched neither the table nor the counter.
    QTest::newRow("operation number not above the last")
        << (journal + QStringList{pack, pay.arg(5).arg(1).arg(0)}) << pay.arg(5 - 1).arg(2).arg(0)
        << "Invalid operationId!"
        << "select count(*)||(select lastCheckNumber from boxinfo) from pays"
        << "15";
    // The insert took version 1, so the update moves the payment to 2. A reader that remembers the
    // last version it saw can find changed payments this way.
    QTest::newRow("changed payment takes the next version")
        << (journal + QStringList{pack, pay.arg(5).arg(1).arg(0)}) << "update pays set state = 2"
        << ""
        << "select objVersion from pays"
        << "2";
    // parentId is matched with the parent's transactionId, here 77. The new operation number 6 is
    // above 5, so the number rule doesn't interfere, and the refusal is due to the parent's state
    // alone.
    QTest::newRow("repeat of a payment that is not wrong")
        << (journal + QStringList{pack, pay.arg(5).arg(1).arg(0), "update pays set transactionId = 77"})
        << "insert into pays (operationId, packId, providerId, currencyId, created, summ, state, parentId) "
           "values (6, 1, 10, 643, 'x', 1, 0, 77)"
        << "Invalid repeated pay! Parent pay is not wrong"
        << "select count(*) from pays"
        << "1";
    // Closing fills in the end of the cycle: "8,1,1" means last document 8 (the higher of 5 and
    // 8), an end time that is set, and cycle 1 noted in boxinfo as the last closed. The next
    // cycle's number is taken from that note.
    QTest::newRow("closing a cycle")
        << (journal + QStringList{pack, pay.arg(5).arg(1).arg(0), pay.arg(8).arg(2).arg(0)})
        << "update cycles set closed = 1"
        << ""
        << "select lastDoc||','||(dtTo is not null)||','||(select lastClosedCycle from boxinfo) from cycles"
        << "8,1,1";
    // Closing is final. The attempt to set closed back to 0 must fail and leave the 1 in place.
    QTest::newRow("closed cycle cannot change")
        << (journal + QStringList{pack, "update cycles set closed = 1"}) << "update cycles set closed = 0"
        << "Updating error! Opening of closed cycle!"
        << "select closed from cycles"
        << "1";
    QTest::newRow("deleting a template deletes its notes")
        << (journal
            + QStringList{"insert into packTemplates (id, userId, created) values (3, 1, 'x')",
                          "insert into paysnotes (providerId, packTemplateId) values (10, 3)"})
        << "delete from packTemplates where id = 3"
        << ""
        << "select count(*) from paysnotes"
        << "0";
    // With a null uid the text identifies the message: the copy of d1 is removed and d2 remains.
    // The trailing 0 says that no row has a null recieved column, though the insert didn't set it.
    QTest::newRow("news message without uid replaces older copies")
        << QStringList{"insert into newsmessages (uid, dt, message) values (NULL, 'd1', 'hello')"}
        << "insert into newsmessages (uid, dt, message) values (NULL, 'd2', 'hello')"
        << ""
        << "select group_concat(dt)||','||(select count(*) from newsmessages where recieved is null) from "
           "newsmessages"
        << "d2,0";
    // The two messages have different uids but the same date and text. That is enough for a clash,
    // so uniqueness doesn't hang on the uid alone.
    QTest::newRow("news message twice")
        << QStringList{"insert into newsmessages (uid, dt, message) values ('u1', 'd1', 'hello')"}
        << "insert into newsmessages (uid, dt, message) values ('u2', 'd1', 'hello')"
        << "UNIQUE constraint failed"
        << "select count(*) from newsmessages"
        << "1";
}

// Runs one row on a database of its own: setup, the statement under test, then the check query.
// The check also runs after an expected error, which proves that the refused statement left
// nothing behind.
void TestDb::schemaRules()
{
    QFETCH(QStringList, setup);
    QFETCH(QString, statement);
    QFETCH(QString, error);
    QFETCH(QString, check);
    QFETCH(QString, expected);

    QVERIFY(createReadyDatabase());
    DbConnector connector(false, nullptr);
    execAll(DbTestSupport::connection(connector), setup);
    // A failed check inside execAll() returns from that helper only. Without this test the body
    // would go on with incomplete data and report a misleading second failure.
    if (QTest::currentTestFailed())
        return;
    QSqlQuery query(DbTestSupport::connection(connector));
    const bool ok = query.exec(statement);
    if (error.isEmpty()) {
        QVERIFY2(ok, qPrintable(query.lastError().text()));
    } else {
        QVERIFY(!ok);
        // Compares with contains() because the driver's text may hold more than the message. A
        // statement that fails for another reason, such as a mistyped column, doesn't pass.
        QVERIFY2(query.lastError().databaseText().contains(error),
                 qPrintable(query.lastError().databaseText()));
    }
    QCOMPARE(scalar(DbTestSupport::connection(connector), check).toString(), expected);
}

// Result 0 means usable, 1 a failed check and 3 a file newer than the application. The stored
// number comes back in each of these cases.
void TestDb::versionCheck_data()
{
    QTest::addColumn<int>("storedVersion");
    QTest::addColumn<bool>("update");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("message");

    QTest::newRow("current") << 4 << true << 0 << "";
    QTest::newRow("newer file") << 5 << true << 3 << "The database requires a application update.";
    // Version 2 is older than the application's 4, but updating is switched off, so the check has
    // to report an error and leave the file at 2.
    QTest::newRow("older without update")
        << 2 << false << 1 << "Database checking error. Try restart the application";
}

void TestDb::versionCheck()
{
    QFETCH(int, storedVersion);
    QFETCH(bool, update);
    QFETCH(int, result);
    QFETCH(QString, message);

    QVERIFY(createReadyDatabase());
    {
        // Just the number is changed; the tables stay those of version 4. The block gives the
        // connection back before the check opens its own.
        DbConnector connector(false, nullptr);
        execAll(DbTestSupport::connection(connector),
                {QStringLiteral("update boxinfo set metadata_version = %1").arg(storedVersion)});
    }
    // Starts at 0, which no row stores, so the comparison below shows that the check really wrote
    // the version, also when it refused the file.
    qint32 version = 0;
    QString text;
    QCOMPARE(DbConnector::checkDatabaseVersion(&version, &text, update), result);
    QCOMPARE(version, storedVersion);
    QCOMPARE(text, message);
    // A newer file is left as it is.
    DbConnector connector(true, nullptr);
    QCOMPARE(scalar(DbTestSupport::connection(connector), "select metadata_version from boxinfo").toInt(),
             storedVersion);
}

// Brings a bare schema to version 2 by hand and lets the version check do the remaining steps 3
// and 4. This covers a file from the middle of the chain, where steps already done must not run
// again.
void TestDb::migrationFromVersionTwo()
{
    QVERIFY(createSchema());
    {
        DbConnector connector(false, nullptr);
        DbInitializer initializer;
        QSqlDatabase db = DbTestSupport::connection(connector);
        // Steps go in ascending order, one script per call. The first also supplies the boxinfo
        // row in which the version is kept.
        QVERIFY(initializer.updateDatabase(&db, 1));
        QVERIFY(initializer.updateDatabase(&db, 2));
        QVERIFY(!columns(db, "providerparams").contains("flags"));
    }
    qint32 version = 0;
    QString message;
    QCOMPARE(DbConnector::checkDatabaseVersion(&version, &message, true), 0);
    // The version handed back is the one after the migration, 4, and not the 2 that was found at
    // the start.
    QCOMPARE(version, 4);
    QVERIFY(message.isEmpty());
    DbConnector connector(true, nullptr);
    QVERIFY(columns(DbTestSupport::connection(connector), "providerparams").contains("flags"));
    // changeProfileId is added by the script of step 4, so its presence shows that the chain ran
    // to its end.
    QCOMPARE(columns(DbTestSupport::connection(connector), "formProfiles").last(),
             QStringLiteral("changeProfileId"));
}

// Starts from a schema with no migration applied and makes step 2 fail. Step 1 must stay in force,
// step 2 must leave no version behind and the later steps must not run: version 1, localUid
// present, flags absent.
void TestDb::failingMigrationStopsTheChain()
{
    QVERIFY(createSchema());
    {
        // A column that migration 2 adds is already there, so that script fails.
        DbConnector connector(false, nullptr);
        execAll(DbTestSupport::connection(connector),
                {"alter table formProfiles add column options integer"});
    }
    qint32 version = 0;
    QString message;
    // The bare schema has no boxinfo row, so the first read of the version logs this.
    // ignoreMessage() also demands the message: the test fails if it doesn't come.
    QTest::ignoreMessage(QtCriticalMsg, "The box is not registered");
    QCOMPARE(DbConnector::checkDatabaseVersion(&version, &message, true), 1);
    QCOMPARE(message, QStringLiteral("Database checking error. Try restart the application"));
    DbConnector connector(true, nullptr);
    QCOMPARE(scalar(DbTestSupport::connection(connector), "select metadata_version from boxinfo").toInt(), 1);
    QVERIFY(columns(DbTestSupport::connection(connector), "formProfiles").contains("localUid"));
    QVERIFY(!columns(DbTestSupport::connection(connector), "providerparams").contains("flags"));
}

// A migration isn't repeatable: the second run must fail and change nothing. One boxinfo row and
// one localUid column afterwards show that no part of the repeated script stayed.
void TestDb::migrationTwiceFails()
{
    QVERIFY(createSchema());
    DbConnector connector(false, nullptr);
    DbInitializer initializer;
    QSqlDatabase db = DbTestSupport::connection(connector);
    QVERIFY(initializer.updateDatabase(&db, 1));
    QVERIFY(!initializer.updateDatabase(&db, 1));
    QCOMPARE(scalar(db, "select count(*) from boxinfo").toInt(), 1);
    QCOMPARE(columns(db, "formProfiles").count("localUid"), 1);
}

// An empty script must count as an error, or a missing resource would leave a database without
// tables that looks created.
void TestDb::createWithEmptyScript()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("empty.sql");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    DbConnector connector(false, nullptr);
    DbInitializer initializer;
    QSqlDatabase db = DbTestSupport::connection(connector);
    QTest::ignoreMessage(QtCriticalMsg, "Db script is empty!");
    QVERIFY(!initializer.createDatabase(&db, path));
    // "delete" is SQLite's default journal mode. The refusal therefore has to come before the file
    // is switched to the WAL mode that fileModes() finds after a successful creation.
    QCOMPARE(scalar(db, "PRAGMA journal_mode").toString().toLower(), QStringLiteral("delete"));
}

// Opening and migrating offer the reason of a failure, naming the file natively.
void TestDb::failureReasons_data()
{
    // The action picks the branch in failureReasons(). The first two fail while opening; the other
    // three have an open connection and fail while running a script.
    QTest::addColumn<QString>("action");
    QTest::newRow("database folder blocked by a file") << "folderBlocked";
    QTest::newRow("database file is a folder") << "fileIsFolder";
    QTest::newRow("missing creation script") << "missingScript";
    QTest::newRow("empty creation script") << "emptyScript";
    QTest::newRow("failing migration statement") << "failingStatement";
}

// Each branch provokes one failure and sets two strings: the reason reported and the path it has
// to name. The shared check at the end compares them.
void TestDb::failureReasons()
{
    QFETCH(QString, action);
    QTemporaryDir dir;
    QString reason;
    QString named;
    if (action == "folderBlocked") {
        // A plain file with the folder's name keeps the folder from being created, independent of
        // the rights of the user who runs the test.
        QFile blocker(dir.filePath("db"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // Must come before the connector is made, since the connector takes its path on
        // construction.
        qputenv(AppFolders::kOverrideVariable, dir.path().toUtf8());
        QTest::ignoreMessage(QtCriticalMsg, "Can't create the database directory");
        DbConnector connector(false, nullptr);
        reason = connector.errorString();
        named = dir.filePath("db");
    } else if (action == "fileIsFolder") {
        qputenv(AppFolders::kOverrideVariable, dir.path().toUtf8());
        // Creating a folder below the database path turns the path itself into a folder, which
        // SQLite can't open as a file.
        QVERIFY(QDir().mkpath(DbConnector::getDatabasePath() + "/inner"));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("opening error"));
        DbConnector connector(false, nullptr);
        QVERIFY(!DbTestSupport::connection(connector).isOpen());
        reason = connector.errorString();
        named = DbConnector::getDatabasePath();
    } else {
        DbConnector connector(false, nullptr);
        QVERIFY(connector.errorString().isEmpty());
        DbInitializer initializer;
        QSqlDatabase db = DbTestSupport::connection(connector);
        if (action == "missingScript") {
            named = dir.filePath("missing.sql");
            // A missing script gives two messages in this order: the file can't be opened, and
            // then the text that was read is empty.
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Can not open file"));
            QTest::ignoreMessage(QtCriticalMsg, "Db script is empty!");
            QVERIFY(!initializer.createDatabase(&db, named));
        } else if (action == "emptyScript") {
            named = dir.filePath("empty.sql");
            QFile file(named);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.close();
            QTest::ignoreMessage(QtCriticalMsg, "Db script is empty!");
            QVERIFY(!initializer.createDatabase(&db, named));
        } else {
            // The first statement is valid and the second names an unknown table. The script is
            // one unit, so the table "kept" must be gone again. As there is no script file here,
            // the reason names the database.
            named = db.databaseName();
            QVERIFY(!initializer.applyScript(&db,
                                             "create table kept (a integer);;\n"
                                             "insert into nosuchtable values (1);;"));
            QVERIFY(!db.tables().contains("kept"));
        }
        // Copied before the next call, because that call succeeds and empties the initializer's
        // reason.
        reason = initializer.errorString();
        // A later success clears the reason.
        QVERIFY(initializer.applyScript(&db, "create table later (a integer);;"));
        QVERIFY(initializer.errorString().isEmpty());
    }
    // The path is cleaned and turned into native form first, so on Windows the message is expected
    // to show backslashes.
    QVERIFY2(reason.contains(QDir::toNativeSeparators(QDir::cleanPath(named))), qPrintable(reason));
}

// The guard of the layer's writes: what it began is rolled back unless committed; inside
// a caller's transaction it begins nothing and leaves the ending to the caller.
void TestDb::transactionGuard_data()
{
    // The outer column tells whether a caller's transaction is already running. With it, commit
    // says what the caller does at the end; without it, whether the guard is committed.
    QTest::addColumn<bool>("outer");
    QTest::addColumn<bool>("commit");
    QTest::addColumn<int>("rowsAfter");
    QTest::newRow("committed") << false << true << 1;
    QTest::newRow("left without commit") << false << false << 0;
    QTest::newRow("inside a caller's transaction, committed by the caller") << true << true << 1;
    QTest::newRow("inside a caller's transaction, rolled back by the caller") << true << false << 0;
}

void TestDb::transactionGuard()
{
    QFETCH(bool, outer);
    QFETCH(bool, commit);
    QFETCH(int, rowsAfter);
    DbConnector connector(false, nullptr);
    QSqlDatabase db = DbTestSupport::connection(connector);
    // Created before any transaction starts, so that a rollback takes back the inserted row and
    // not the table.
    QSqlQuery(db).exec("create table guarded (a integer)");
    if (outer)
        QVERIFY(db.transaction());
    {
        DbTransaction transaction(db);
        // The guard owns the transaction just when none was running before. That answer decides
        // whether its end may roll anything back.
        QCOMPARE(transaction.began(), !outer);
        QVERIFY(QSqlQuery(db).exec("insert into guarded values (1)"));
        // With an outer transaction the guard is committed even in the rollback row. That call
        // must succeed without ending anything, so the final count is 0 there because of the
        // caller's rollback. Only the row "left without commit" skips it and leaves the rollback
        // to the guard's destructor.
        if (commit || outer)
            QVERIFY(transaction.commit());
        QVERIFY(!transaction.commitError().isValid());
    }
    if (outer) {
        QCOMPARE(scalar(db, "select count(*) from guarded").toInt(), 1);  // the caller's still runs
        QVERIFY(commit ? db.commit() : db.rollback());
    }
    QCOMPARE(scalar(db, "select count(*) from guarded").toInt(), rowsAfter);
    // Without a begun transaction of its own nothing is left open.
    QVERIFY(db.transaction());
    QVERIFY(db.rollback());
}

// There is no script for step 5. The call logs that the file can't be opened and still returns
// true, here even on a database without tables, so the return value alone doesn't tell that a
// script was run.
void TestDb::updateWithoutScript()
{
    DbConnector connector(false, nullptr);
    DbInitializer initializer;
    QSqlDatabase db = DbTestSupport::connection(connector);
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Can not open file ://resources/sql/md_5.sql"));
    QVERIFY(initializer.updateDatabase(&db, 5));
}

void TestDb::applyScript_data()
{
    // Statements in a script are separated by ";;", so that a single semicolon can stand inside a
    // trigger body. Each row gives the script, the expected result and the tables that must exist
    // afterwards, in name order.
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("tables");

    QTest::newRow("two tables") << "create table a (x integer);;\ncreate table b (y integer);;\n"
                                << true << QStringList{"a", "b"};
    // The first table is valid, but the misspelt second statement fails and the whole script is
    // undone, so no table is expected.
    QTest::newRow("second statement fails") << "create table a (x integer);;\ncreate tabel b;;\n"
                                            << false << QStringList();
    // VACUUM can't run inside a transaction and would make the script fail. The true result shows
    // that such a short segment is passed over.
    QTest::newRow("short segment skipped")
        << "VACUUM;;create table a (x integer);;" << true << QStringList{"a"};
    // Cutting ";;;" at its first two semicolons leaves one at the head of the next segment. It has
    // to be dropped before the statement is run.
    QTest::newRow("leading semicolon from ;;;")
        << "create table a (x integer);;\ncreate index ia on a (x);;;\ncreate table b (y integer);;" << true
        << QStringList{"a", "b"};
    // Semicolons and dashes inside comments and quoted text mustn't confuse the splitting, and a
    // segment of nothing but a comment is no error.
    QTest::newRow("comments around statements")
        << "-- first; with a semicolon\ncreate table a (x text default '--;');; -- after\n"
           "/* block ; comment */ create table b (y integer) -- trailing\n;;\n-- only a comment here\n;;"
        << true << QStringList{"a", "b"};
    // The single semicolons in the body must stay. The final insert fires the trigger with 1,
    // which puts 1 and 1 + 1 = 2 into table b; applyScript() checks those values.
    QTest::newRow("trigger with semicolons, CR LF lines")
        << "create table a (x integer);;\r\ncreate table b (y integer);;\r\n"
           "create trigger t after insert on a for each row begin\r\n"
           "  insert into b values (new.x);\r\n  insert into b values (new.x + 1);\r\nend;;;\r\n"
           "insert into a values (1);;\r\n"
        << true << QStringList{"a", "b"};
    // Qt's SQLite driver runs one statement per query and reports an error if more follows. A
    // single semicolon therefore doesn't separate statements, and none of the two tables remains.
    QTest::newRow("two statements in one segment")
        << "create table a (x integer); create table b (y integer);;" << false << QStringList();
}

void TestDb::applyScript()
{
    QFETCH(QString, script);
    QFETCH(bool, result);
    QFETCH(QStringList, tables);

    DbConnector connector(false, nullptr);
    DbInitializer initializer;
    QSqlDatabase db = DbTestSupport::connection(connector);
    QCOMPARE(initializer.applyScript(&db, script), result);
    QCOMPARE(names(db, "table"), tables);
    // For this row the list of tables isn't enough: the values show that the trigger was stored
    // whole and that it ran.
    if (QTest::currentDataTag() == QLatin1String("trigger with semicolons, CR LF lines"))
        QCOMPARE(scalar(db, "select group_concat(y) from b").toString(), QStringLiteral("1,2"));
}

void TestDb::statementOfSegment_data()
{
    // Expected results are the bare statement that is handed to the driver: surrounding blanks,
    // comments and loose semicolons removed, the inside unchanged.
    QTest::addColumn<QString>("segment");
    QTest::addColumn<QString>("statement");

    QTest::newRow("plain") << "select 1"
                           << "select 1";
    QTest::newRow("leading semicolons and blanks") << ";\n\n select 1"
                                                   << "select 1";
    QTest::newRow("comments") << "-- a\n/* b */select 1 -- c\n"
                              << "select 1";
    // The same characters are text inside the quotes and stay, while the semicolon after them
    // goes.
    QTest::newRow("quoted semicolon and dashes") << "select ';--' ;"
                                                 << "select ';--'";
    // The doubled quote is an escaped one and doesn't end the string. Taking it for the end would
    // shift what counts as quoted, and the comment after it would be judged wrongly.
    QTest::newRow("doubled quote") << "select 'it''s' -- x"
                                   << "select 'it''s'";
    // The semicolon before "end" belongs to the trigger body, so cutting at the first semicolon
    // would break the statement.
    QTest::newRow("trigger body") << "create trigger t begin select 1; end"
                                  << "create trigger t begin select 1; end";
    // An empty result means that there is nothing to run in this segment.
    QTest::newRow("only comments") << "\n-- nothing\n"
                                   << "";
    // Names may be quoted with double quotes or square brackets, and both hide a semicolon just as
    // string quotes do.
    QTest::newRow("quoted identifier") << "select \"a;b\" from [c;d]"
                                       << "select \"a;b\" from [c;d]";
}

void TestDb::statementOfSegment()
{
    QFETCH(QString, segment);
    QFETCH(QString, statement);
    QCOMPARE(DbInitializer::statementOfSegment(segment), statement);
}

// Reads real scripts from the resources and looks for characters that a decoding other than UTF-8
// would garble.
void TestDb::scriptsReadAsUtf8()
{
    DbInitializer initializer;
    const QString script = initializer.getScript(QString::fromLatin1(kCreationScript));
    QVERIFY(script.contains(QStringLiteral("Российский рубль")));
    QVERIFY(script.contains(QStringLiteral("€")));
    // A byte order mark must not be part of the text, where it would stand before the first
    // statement.
    QVERIFY(!script.startsWith(QChar(0xFEFF)));
    const QString migration = initializer.getScript(QStringLiteral("://resources/sql/md_4.sql"));
    QVERIFY(
        migration.contains(QStringLiteral("alter table formProfiles add column changeProfileId integer")));
    // Line ends come through as they are in the file, CR LF included, so the splitting of scripts
    // has to cope with both kinds.
    QVERIFY(migration.contains(QStringLiteral("\r\n")));
}

// Connectors of one thread and one mode share a registered connection that lives until the last of
// them is gone. The name is built from the thread id in hex and the mode, for example
// "DbConnector-1a2b-RW".
void TestDb::sharedConnectionPerThreadAndMode()
{
    const QString threadHex = QString::number(reinterpret_cast<quintptr>(QThread::currentThreadId()), 16);
    const QString rwName = QStringLiteral("DbConnector-%1-RW").arg(threadHex);
    const QString roName = QStringLiteral("DbConnector-%1-RO").arg(threadHex);
    // Holds because cleanup() makes sure that no earlier test leaves a connection registered.
    QVERIFY(!QSqlDatabase::contains(rwName));

    // Scoped pointers let the test destroy the connectors in an order of its choice, which is what
    // the second half is about.
    QScopedPointer<DbConnector> first(new DbConnector(false, nullptr));
    QCOMPARE(first->objectName(), rwName);
    QVERIFY(DbTestSupport::connection(*first).isOpen());
    QCOMPARE(DbTestSupport::connection(*first).connectionName(), rwName);
    // The timeout is in milliseconds: a statement that meets a lock waits up to 10 seconds before
    // it fails as busy.
    QCOMPARE(DbTestSupport::connection(*first).connectOptions(),
             QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    QVERIFY(QFileInfo::exists(DbConnector::getDatabasePath()));

    // The constructor without a mode gives a read-write connector, so it must join the connection
    // of the first one instead of registering another.
    QScopedPointer<DbConnector> second(new DbConnector(nullptr));
    QCOMPARE(DbTestSupport::connection(*second).connectionName(), rwName);
    QCOMPARE(QSqlDatabase::connectionNames().count(rwName), 1);

    // Read-only mode needs a connection of its own because the options are fixed when it is
    // opened. It also needs an existing file, which the first connector has made.
    QScopedPointer<DbConnector> readOnly(new DbConnector(true, nullptr));
    QCOMPARE(readOnly->objectName(), roName);
    QCOMPARE(DbTestSupport::connection(*readOnly).connectOptions(),
             QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000;QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
    QVERIFY(DbTestSupport::connection(*readOnly).isOpen());
    QSqlQuery write(DbTestSupport::connection(*readOnly));
    QVERIFY(!write.exec("create table x (y integer)"));

    // The second connector still uses the connection, so it must stay open. The read-only one is
    // counted apart and goes without affecting it.
    first.reset();
    QVERIFY(QSqlDatabase::contains(rwName));
    QVERIFY(DbTestSupport::connection(*second).isOpen());
    readOnly.reset();
    QVERIFY(!QSqlDatabase::contains(roName));
    QVERIFY(QSqlDatabase::contains(rwName));
    second.reset();
    QVERIFY(!QSqlDatabase::contains(rwName));

    // A new connector after the last one went registers the connection again.
    DbConnector again(false, nullptr);
    QVERIFY(DbTestSupport::connection(again).isOpen());
}

// Qt allows a connection to be used just in the thread that created it, so a connector in another
// thread must get its own connection, and the end of that one must not touch this thread's.
void TestDb::connectionsOfTwoThreads()
{
    DbConnector mine(false, nullptr);
    QString otherName;
    bool otherOpen = false;
    bool otherRemoved = false;
    QScopedPointer<QThread> thread(QThread::create([&] {
        {
            // The inner block ends the connector while its thread is still running, so the removal
            // can be checked from that same thread.
            DbConnector connector(false, nullptr);
            otherName = DbTestSupport::connection(connector).connectionName();
            otherOpen = DbTestSupport::connection(connector).isOpen();
        }
        otherRemoved = !QSqlDatabase::contains(otherName);
    }));
    thread->start();
    // The lambda writes to local variables by reference. They are read after this wait has
    // confirmed that the thread is finished.
    QVERIFY(thread->wait(10000));
    QVERIFY(otherOpen);
    QVERIFY(otherRemoved);
    QVERIFY(otherName != DbTestSupport::connection(mine).connectionName());
    QVERIFY(otherName.endsWith("-RW"));
    QVERIFY(DbTestSupport::connection(mine).isOpen());
}

// Opening read-only must not create the file as a read-write connector would. The connector object
// still exists, but its connection is closed.
void TestDb::readOnlyOnMissingFile()
{
    QVERIFY(!QFileInfo::exists(DbConnector::getDatabasePath()));
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Database \\{"));
    DbConnector connector(true, nullptr);
    QVERIFY(!DbTestSupport::connection(connector).isOpen());
    QVERIFY(!QFileInfo::exists(DbConnector::getDatabasePath()));
    // The odd starting value shows that a failed call leaves the caller's variable alone, so the
    // result has to be checked before the version is used.
    qint32 version = 42;
    QVERIFY(!connector.getMetadata(version));
    QCOMPARE(version, 42);
}

void TestDb::getMetadataOnClosedHandle()
{
    DbConnector connector(false, nullptr);
    // Handles to one connection share it, so closing it here closes it under the connector, which
    // must then answer with false.
    DbTestSupport::connection(connector).close();
    qint32 version = 7;
    QVERIFY(!connector.getMetadata(version));
    QCOMPARE(version, 7);
}

// If the folder can't be made, the connector doesn't register a connection at all: the handle is
// invalid and not merely closed. Compare readOnlyOnMissingFile(), where a connection exists but
// fails to open.
void TestDb::folderNotCreatable()
{
    QTemporaryDir other;
    QFile blocker(other.filePath("db"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    qputenv(AppFolders::kOverrideVariable, other.path().toUtf8());

    QTest::ignoreMessage(QtCriticalMsg, "Can't create the database directory");
    {
        DbConnector connector(false, nullptr);
        QVERIFY(!DbTestSupport::connection(connector).isValid());
        QVERIFY(!connector.isOpen());
        QVERIFY(!QSqlDatabase::contains(connector.objectName()));
        qint32 version = 3;
        QVERIFY(!connector.getMetadata(version));
    }
    // An ignoreMessage() covers one message, and the version check makes a connector of its own
    // that logs the same text again.
    QTest::ignoreMessage(QtCriticalMsg, "Can't create the database directory");
    qint32 version = 0;
    QString message;
    QCOMPARE(DbConnector::checkDatabaseVersion(&version, &message, true), 1);
    QCOMPARE(message, QStringLiteral("Database checking error. Try restart the application"));
}

// SQLite keeps its journal files beside the database, so the folder's rights count as well as the
// file's. Neither the group nor others may write to it.
void TestDb::databaseFolderPermissions()
{
    DbConnector connector(false, nullptr);
    const QFileInfo folder(DbConnector::getDatabaseDir());
    QVERIFY(folder.isDir());
    QVERIFY(!(folder.permissions() & (QFileDevice::WriteGroup | QFileDevice::WriteOther)));
}

// SQLite refuses VACUUM inside a transaction or while other statements are running, so the test
// holds no connector of its own during the call.
void TestDb::vacuumSucceeds()
{
    QVERIFY(createReadyDatabase());
    QVERIFY(DbConnector::vacuum());
}

// createConnection() registers a connection under the given name outside the connectors' count, so
// the caller has to remove it.
void TestDb::createConnectionDoesNotCount()
{
    QVERIFY(createReadyDatabase());  // folder and file; createConnection makes neither
    const QString name = QStringLiteral("createConnection-test");
    {
        QSqlDatabase db = DbConnector::createConnection(false, name);
        QVERIFY(db.isOpen());
        QCOMPARE(db.databaseName(), DbConnector::getDatabasePath());
        QCOMPARE(db.connectOptions(), QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        // The name is already in use, so the existing connection comes back with its old options.
        // The wish for read-only has no effect here; a different mode needs a different name.
        QSqlDatabase again = DbConnector::createConnection(true, name);
        QCOMPARE(again.connectOptions(), QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    }
    // Stands after the block because the handles must be gone before a connection is removed; Qt
    // warns about a connection still in use otherwise.
    QSqlDatabase::removeDatabase(name);
}

void TestDb::failedConnectionOpensAgain()
{
    // A read-only connector on a missing file leaves a failed connection; once the file
    // exists, the next connector of the thread and mode opens it.
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Database \\{"));
    // Kept alive on purpose, so that the failed connection is still registered when the second
    // connector asks for the same name.
    QScopedPointer<DbConnector> failed(new DbConnector(true, nullptr));
    QVERIFY(!DbTestSupport::connection(*failed).isOpen());
    QVERIFY(createReadyDatabase());
    DbConnector second(true, nullptr);
    QVERIFY(DbTestSupport::connection(second).isOpen());
    QCOMPARE(scalar(DbTestSupport::connection(second), "select metadata_version from boxinfo").toInt(), 4);
    // The failed connector was counted as a user too. Its end must lower the count by one and
    // leave the connection to the second.
    failed.reset();
    QVERIFY(QSqlDatabase::contains(second.objectName()));
}

// The digest is taken over login and password joined without a separator, "login" + "secret", and
// written as Base64.
void TestDb::sha1Text()
{
    const QByteArray digest = QCryptographicHash::hash("loginsecret", QCryptographicHash::Sha1);
    QCOMPARE(sha1Base64Text("login", "secret"), QString::fromLatin1(digest.toBase64()));
}

// Rows: statements filling the tables, the cursor read, and the expected result.
void TestDb::cursors_data()
{
    // The version and id are the pair expected from the cursor: the highest version in the table
    // and, among the rows with that version, the highest id.
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("table");
    QTest::addColumn<qint64>("version");
    QTest::addColumn<qint64>("id");

    // An empty table is no failure; it gives 0 for both values.
    QTest::newRow("empty providers") << QStringList() << "providers" << qint64(0) << qint64(0);
    // Version 7 is the highest and is shared by ids 3 and 4, so the pair is 7 and 4. Id 10 is
    // larger but has version 5; taking the two maxima separately would wrongly give 7 and 10.
    QTest::newRow("highest id of the highest version")
        << QStringList{"insert into providers (id, groupId, name, objVersion) values (10, 1, 'a', 5)",
                       "insert into providers (id, groupId, name, objVersion) values (3, 1, 'b', 7)",
                       "insert into providers (id, groupId, name, objVersion) values (4, 1, 'c', 7)"}
        << "providers" << qint64(7) << qint64(4);
    // Rows without a version count as -1, which differs from the 0 of an empty table.
    QTest::newRow("unversioned rows")
        << QStringList{"insert into providers (id, groupId, name) values (10, 1, 'a')",
                       "insert into providers (id, groupId, name) values (30, 1, 'b')"}
        << "providers" << qint64(-1) << qint64(30);
    // The version is 2^32 + 2 and would shrink to 2 in 32 bits. The id is 2^53 + 1 and would lose
    // its last digit in a double.
    QTest::newRow("large versions") << QStringList{"insert into providers (id, groupId, name, objVersion) "
                                                   "values (9007199254740993, 1, 'a', 4294967298)"}
                                    << "providers" << qint64(4294967298LL) << qint64(9007199254740993LL);
    // Region 5 has the default version -1, so the pair comes from region 2 although its id is
    // lower.
    QTest::newRow("regions") << QStringList{"insert into regions (id, name, objVersion) values (2, 'a', 3)",
                                            "insert into regions (id, name) values (5, 'b')"}
                             << "regions" << qint64(3) << qint64(2);
    // Def codes have a third value, the version of removals, which is kept in boxinfo and not in
    // the table. cursors() checks it against the 12 set here.
    QTest::newRow("def codes") << QStringList{"insert into defcodes (id, regionId, providerId, minPhone, "
                                              "maxPhone, objVersion) values (8, 1, 1, 1, 2, 11)",
                                              "update boxinfo set removeDefCodesObjVersion = 12"}
                               << "defcodes" << qint64(11) << qint64(8);
}

void TestDb::cursors()
{
    QFETCH(QStringList, rows);
    QFETCH(QString, table);
    QFETCH(qint64, version);
    QFETCH(qint64, id);

    QVERIFY(createReadyDatabase());
    DbConnector connector(false, nullptr);
    // The providers in the rows belong to group 1, so the group has to be inserted before them.
    execAll(DbTestSupport::connection(connector),
            QStringList{"insert into groups (id, name) values (1, 'G')"} + rows);
    ObjVersionController controller(&connector, nullptr);
    // Neither value is expected to be 99 in any row, so the zeros for an empty table must have
    // been written by the call.
    qint64 readVersion = 99;
    qint64 readId = 99;
    bool ok = false;
    if (table == "providers") {
        ok = controller.getProvidersVersion(readVersion, readId);
    } else if (table == "regions") {
        ok = controller.getRegionVersion(readVersion, readId);
    } else {
        qint64 removeVersion = 99;
        ok = controller.getDefCodesVersion(readVersion, readId, removeVersion);
        QCOMPARE(removeVersion, qint64(12));
    }
    QVERIFY(ok);
    QCOMPARE(readVersion, version);
    QCOMPARE(readId, id);
}

// Commissions named 'Unnamed' are the shared ones and have a cursor of their own. As long as there
// are no others, the ordinary cursor answers 0 and 0 without failing.
void TestDb::commissionCursors()
{
    QVERIFY(createReadyDatabase());
    DbConnector connector(false, nullptr);
    execAll(DbTestSupport::connection(connector),
            {"insert into comissions (id, name, objVersion) values (1, 'Unnamed', 4)",
             "insert into comissions (id, name, objVersion) values (2, 'Unnamed', 4)"});
    ObjVersionController controller(&connector, nullptr);
    qint64 version = 9, id = 9;
    QVERIFY(controller.getComissionsVersion(version, id));
    QCOMPARE(version, qint64(0));
    QCOMPARE(id, qint64(0));
    QVERIFY(controller.getSharedComissionsVersion(version, id));
    QCOMPARE(version, qint64(4));
    QCOMPARE(id, qint64(2));

    // The new commission has version 3, below the 4 of the shared ones. The ordinary cursor must
    // still give 3 and 7, which shows that the shared rows are left out.
    execAll(DbTestSupport::connection(connector),
            {"insert into comissions (id, name, objVersion) values (7, 'Own', 3)"});
    QVERIFY(controller.getComissionsVersion(version, id));
    QCOMPARE(version, qint64(3));
    QCOMPARE(id, qint64(7));
}

// These cursors read the version of the one profile that boxinfo points to, not the highest in the
// table. Without a current profile the call succeeds with zeros.
void TestDb::currentProfileCursors()
{
    QVERIFY(createReadyDatabase());
    DbConnector connector(false, nullptr);
    ObjVersionController controller(&connector, nullptr);
    qint64 version = 9, id = 9;
    QVERIFY(controller.getProfileVersion(version, id));
    QCOMPARE(version, qint64(0));
    QCOMPARE(id, qint64(0));

    // The pointer in boxinfo is what makes profile 1005 the current one; the row in formProfiles
    // alone isn't enough.
    execAll(DbTestSupport::connection(connector),
            {"insert into formProfiles (id, dealerId, name, objVersion) values (1005, 1, 'R', 17)",
             "update boxinfo set formProfileId = 1005"});
    QVERIFY(controller.getFormProfileVersion(version, id));
    QCOMPARE(version, qint64(17));
    QCOMPARE(id, qint64(1005));

    // The items refer to the profiles, so their table is dropped first. The query then fails in
    // earnest: an error is logged, false is returned and the version keeps its 9.
    execAll(DbTestSupport::connection(connector), {"drop table profileitems", "drop table profiles"});
    version = 9;
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Database error: .*profiles"));
    QVERIFY(!controller.getProfileVersion(version, id));
    QCOMPARE(version, qint64(9));
}

// Follows the two version numbers that are stored in boxinfo itself, first without the row and
// then with it.
void TestDb::boxinfoVersionValues()
{
    QVERIFY(createSchema());
    DbConnector connector(false, nullptr);
    ObjVersionController controller(&connector, nullptr);
    qint64 version = 5;
    // No boxinfo row yet.
    QTest::ignoreMessage(QtCriticalMsg, "Database error: ");
    QVERIFY(!controller.getEnabledProvidersVersion(version));
    QCOMPARE(version, qint64(5));
    // An update that matches no row isn't an error in SQL, so the call returns true although
    // nothing is stored. The later read gives 0 and not 8.
    QVERIFY(controller.setEnabledProvidersVersion(8));

    DbInitializer initializer;
    QSqlDatabase db = DbTestSupport::connection(connector);
    // Step 1 inserts the boxinfo row, with this column still null.
    QVERIFY(initializer.updateDatabase(&db, 1));
    QVERIFY(controller.getEnabledProvidersVersion(version));
    // A null version is read as 0, so callers can't tell "not set" from a stored 0.
    QCOMPARE(version, qint64(0));
    // This is 2^33, whose lower 32 bits are all zero: cut down to 32 bits it would come back as 0.
    QVERIFY(controller.setEnabledProvidersVersion(8589934592LL));
    QVERIFY(controller.getEnabledProvidersVersion(version));
    QCOMPARE(version, qint64(8589934592LL));
    // A negative version is stored as given, without being raised to 0.
    QVERIFY(controller.setDefCodesRemoveVersion(-1));
    QCOMPARE(scalar(db, "select removeDefCodesObjVersion from boxinfo").toLongLong(), qint64(-1));
}

// The controller is made with a connector that is destroyed before it. Each call must notice this,
// return false and leave the caller's variables as they were.
void TestDb::cursorsWithoutConnector()
{
    QVERIFY(createReadyDatabase());
    QScopedPointer<DbConnector> connector(new DbConnector(false, nullptr));
    ObjVersionController controller(connector.data(), nullptr);
    connector.reset();
    qint64 version = 3, id = 4, remove = 5;
    QVERIFY(!controller.getProvidersVersion(version, id));
    QVERIFY(!controller.getRegionVersion(version, id));
    QVERIFY(!controller.getDefCodesVersion(version, id, remove));
    QVERIFY(!controller.getComissionsVersion(version, id));
    QVERIFY(!controller.getSharedComissionsVersion(version, id));
    QVERIFY(!controller.getProfileVersion(version, id));
    QVERIFY(!controller.getFormProfileVersion(version, id));
    QVERIFY(!controller.getEnabledProvidersVersion(version));
    QVERIFY(!controller.setEnabledProvidersVersion(1));
    QVERIFY(!controller.setDefCodesRemoveVersion(1));
    QCOMPARE(version, qint64(3));
    QCOMPARE(id, qint64(4));
    QCOMPARE(remove, qint64(5));

    // A controller with its own connector works on its own.
    ObjVersionController own(nullptr);
    QVERIFY(own.getProvidersVersion(version, id));
    QCOMPARE(version, qint64(0));
}

// Runs the tests with a core application and no GUI, so no display is needed. The moc output is
// included after it because a class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestDb)
#include "tst_db.moc"
