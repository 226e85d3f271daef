// A form profile export folder imported into a fresh database that already holds one
// profile ("stored"), then imported a second time. The input is the folder: its first
// part is the file "root.json", every further part starts with a line "#file <name>"
// and is the file of that name (profile files, images named by their hash, "idRefs").
// Properties: the folder's files stay as they were; nothing is written outside the
// database and the provider images folder, and every file there is a copy of a file of
// the folder under the same name; the database stays intact (integrity and foreign keys)
// and the stored profile with its items keeps its rows; the import counts what it stored;
// an image stored by its hash has the hash, a plain file name, as its name; a folder whose
// profile files hold the uids of their names (as an export writes them) is imported once:
// a second import stores nothing.

#include "abstractsettingsclass.h"
#include "appsession.h"
#include "dbconnector.h"
#include "dbformprofilelookup.h"
#include "dbinitializer.h"
#include "dbtestconnection.h"
#include "filesafety.h"
#include "formprofileexchange.h"
#include "formprofilesloader.h"
#include "fuzzsupport.h"
#include "imagesloader.h"
#include "usercachesettings.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

namespace {

QString g_app;
QString g_template;

const QByteArray kPartMarker("\n#file ");

// The name of a part: letters, digits, '.', '_' and '-', not "." or "..".
bool usableName(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9._-]{1,64}$"));
    return plain.match(name).hasMatch() && name != QLatin1String(".") && name != QLatin1String("..");
}

// The files of the folder that the input describes, by name.
QMap<QString, QByteArray> filesOf(const QByteArray& input)
{
    QMap<QString, QByteArray> files;
    int start = 0;
    QString name = QStringLiteral("root.json");
    while (true) {
        const int marker = input.indexOf(kPartMarker, start);
        const QByteArray part = input.mid(start, marker < 0 ? -1 : marker - start);
        if (!name.isEmpty())
            files.insert(name, part);
        if (marker < 0)
            break;
        const int nameStart = marker + kPartMarker.size();
        const int lineEnd = input.indexOf('\n', nameStart);
        const QString candidate
            = QString::fromLatin1(input.mid(nameStart, lineEnd < 0 ? -1 : lineEnd - nameStart));
        name = usableName(candidate) ? candidate : QString();
        if (lineEnd < 0)
            break;
        start = lineEnd + 1;
    }
    return files;
}

// Every path below the folder with the file bytes (folders as "<dir>"), links not
// followed.
QMap<QString, QByteArray> treeOf(const QString& folder)
{
    QMap<QString, QByteArray> tree;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        tree.insert(entry.filePath(),
                    entry.isSymLink()   ? QByteArray("<link>")
                        : entry.isDir() ? QByteArray("<dir>")
                                        : FuzzSupport::readFile(entry.filePath()));
    }
    return tree;
}

QString rowsText(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql))
        return QStringLiteral("<error>");
    QStringList rows;
    while (query.next()) {
        QStringList fields;
        for (int i = 0; i < query.record().count(); ++i)
            fields << (query.value(i).isNull() ? QStringLiteral("NULL") : query.value(i).toString());
        rows << fields.join(QLatin1Char('|'));
    }
    return rows.join(QLatin1Char('\n'));
}

int profileCount(const QSqlDatabase& db)
{
    QSqlQuery query(db);
    FUZZ_CHECK(query.exec(QStringLiteral("select count(*) from formProfiles")) && query.next());
    return query.value(0).toInt();
}

void removeDatabaseFiles(const QString& path)
{
    for (const QString& suffix :
         {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        QFile::remove(path + suffix);
}

// The rows of the stored profile and its items. It is told by its id: an imported
// profile may carry the same uid (the import checks the uid of the file's name).
qint64 g_storedId = 0;

QString storedRows(const QSqlDatabase& db)
{
    return rowsText(db,
                    QStringLiteral("select p.*, i.* from formProfiles p left join formProfileItems i "
                                   "on i.profileId = p.id where p.id = %1 order by i.id")
                        .arg(g_storedId));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSupport::init(argc, argv);
    g_app = FuzzSupport::freshScratchFolder() + QStringLiteral("/app");
    FUZZ_CHECK(QDir().mkpath(g_app));
    qputenv("PELMARK_APP_DIR", g_app.toUtf8());
    // The settings (the last dealer) go to a folder of the process, not the user's.
    qputenv("XDG_CONFIG_HOME", (g_app + QStringLiteral("/config")).toUtf8());
    AbstractSettingsClass::setApplicationName(QStringLiteral("PelmarkDesignerFuzz"));
    AbstractSettingsClass::setScope(QSettings::UserScope);
    UserCacheSettings().setLastDealer(QStringLiteral("1001"));
    AppSession session;
    session.setDealerId(1001);
    AppSession::setCurrentSession(session);
    DbFormProfileLookup::install();
    {
        DbConnector connector(false, nullptr);
        DbInitializer initializer;
        if (!DbTestSupport::connection(connector).isOpen()
            || !initializer.createDatabase(connector, QStringLiteral("://resources/sql/database.sql")))
            FuzzSupport::fail("the database could not be created", __FILE__, __LINE__);
    }
    // As the start-up does: compacted, then migrated to the current version.
    DbConnector::vacuum();
    qint32 version = 0;
    QString message;
    if (DbConnector::checkDatabaseVersion(&version, &message, true) != 0)
        FuzzSupport::fail("the database could not be migrated", __FILE__, __LINE__);
    {
        // The profile that is in the database before every import, with two items.
        ProviderFormProfile stored;
        stored.fromJson(QStringLiteral(
            R"({"name":"Stored","localUid":"stored","options":1,"items":[)"
            R"({"title":"Provider","providerId":7,"sortOrder":0},{"title":"Group","providerGroupId":3,"sortOrder":1}]})"));
        FormProfilesLoader loader(nullptr);
        g_storedId = loader.createProfile(stored);
        if (g_storedId <= 0)
            FuzzSupport::fail("the stored profile could not be made", __FILE__, __LINE__);
    }
    static QTemporaryDir templateFolder(QDir::tempPath() + QStringLiteral("/pelmark-fuzz-db-XXXXXX"));
    g_template = templateFolder.filePath(QStringLiteral("template.db"));
    if (!QFile::copy(DbConnector::getDatabasePath(), g_template))
        FuzzSupport::fail("the database could not be copied", __FILE__, __LINE__);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QMap<QString, QByteArray> files = filesOf(FuzzSupport::bytes(data, size));

    // The application folder keeps its database folder; everything else is made anew.
    const QString dbPath = DbConnector::getDatabasePath();
    const QString dbFolder = QFileInfo(dbPath).absolutePath();
    const QString iconsFolder = QDir::cleanPath(ImagesLoader::providerIconsDir());
    const QString base = QFileInfo(g_app).absolutePath();
    for (const QFileInfo& entry :
         QDir(base).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (entry.absoluteFilePath() != QFileInfo(g_app).absoluteFilePath()) {
            if (entry.isDir() && !entry.isSymLink())
                QDir(entry.absoluteFilePath()).removeRecursively();
            else
                QFile::remove(entry.absoluteFilePath());
        }
    }
    QDir(iconsFolder).removeRecursively();
    removeDatabaseFiles(dbPath);
    FUZZ_CHECK(QFile::copy(g_template, dbPath));
    QFile::setPermissions(dbPath, QFile::ReadOwner | QFile::WriteOwner);

    const QString folder = base + QStringLiteral("/export");
    FUZZ_CHECK(QDir().mkpath(folder));
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        FuzzSupport::writeFile(folder + QLatin1Char('/') + it.key(), it.value());
    FuzzSupport::writeFile(base + QStringLiteral("/victim.png"), "keep");
    FUZZ_CHECK(QDir().mkpath(iconsFolder));
    FuzzSupport::writeFile(iconsFolder + QStringLiteral("/own.png"), "own image");

    const auto outsideOfStores = [&](QMap<QString, QByteArray> tree) {
        for (auto it = tree.begin(); it != tree.end();) {
            const QString& path = it.key();
            if (path == dbFolder || path.startsWith(dbFolder + QLatin1Char('/')) || path == iconsFolder
                || path.startsWith(iconsFolder + QLatin1Char('/')))
                it = tree.erase(it);
            else
                ++it;
        }
        return tree;
    };
    const QMap<QString, QByteArray> before = outsideOfStores(treeOf(base));

    // Whether every profile file that parses holds the uid of its name.
    bool consistent = true;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        if (QFileInfo(it.key()).completeSuffix() != QLatin1String("json"))
            continue;
        const QString uid = it.key().section(QLatin1Char('.'), 0, 0);
        ProviderFormProfile profile;
        if (FormProfileExchange::readProfileFile(it.value(), profile)
            && (uid.isEmpty() || profile.localUid() != uid))
            consistent = false;
    }

    DbConnector connector(false, nullptr);
    const QSqlDatabase db = DbTestSupport::connection(connector);
    FUZZ_CHECK(db.isOpen());
    const QString storedBefore = storedRows(db);
    const int countBefore = profileCount(db);

    FormProfileExchange first;
    first.importFromDir(folder);
    FUZZ_CHECK(outsideOfStores(treeOf(base)) == before);
    FUZZ_CHECK(storedRows(db) == storedBefore);
    const int countAfterFirst = profileCount(db);
    FUZZ_CHECK(countAfterFirst - countBefore == first.imported());

    // The provider images folder holds its own image and copies of the folder's files.
    const QStringList icons
        = QDir(iconsFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : icons) {
        const QFileInfo icon(iconsFolder + QLatin1Char('/') + name);
        FUZZ_CHECK(icon.isFile() && !icon.isSymLink());
        if (name == QLatin1String("own.png"))
            FUZZ_CHECK(FuzzSupport::readFile(icon.filePath()) == "own image");
        else
            FUZZ_CHECK(files.contains(name) && FuzzSupport::readFile(icon.filePath()) == files.value(name));
    }

    QSqlQuery names(db);
    FUZZ_CHECK(
        names.exec(QStringLiteral("select imageFileName, imageHash from formProfiles where imageHash <> '' "
                                  "union all select imageFileName, imageHash from formProfileItems "
                                  "where imageHash <> ''")));
    while (names.next()) {
        FUZZ_CHECK(FileSafety::isPlainFileName(names.value(0).toString()));
        FUZZ_CHECK(names.value(0).toString() == names.value(1).toString());
    }

    const QString rowsAfterFirst = rowsText(db, QStringLiteral("select * from formProfiles order by id"));

    FormProfileExchange second;
    second.importFromDir(folder);
    FUZZ_CHECK(outsideOfStores(treeOf(base)) == before);
    FUZZ_CHECK(profileCount(db) - countAfterFirst == second.imported());
    // A folder as an export writes it (each profile file holds the uid of its name) is
    // imported once: the second import stores nothing.
    if (consistent && first.failures() == 0) {
        FUZZ_CHECK(second.imported() == 0);
        FUZZ_CHECK(rowsText(db, QStringLiteral("select * from formProfiles order by id")) == rowsAfterFirst);
    }

    QSqlQuery check(db);
    FUZZ_CHECK(check.exec(QStringLiteral("PRAGMA integrity_check")) && check.next());
    FUZZ_CHECK(check.value(0).toString() == QLatin1String("ok"));
    FUZZ_CHECK(check.exec(QStringLiteral("PRAGMA foreign_key_check")));
    FUZZ_CHECK(!check.next());
    return 0;
}
