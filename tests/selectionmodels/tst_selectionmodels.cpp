// The provider selection models and the quick search on real migrated database files:
// statements, cell kinds, arrangement, fall-backs, paging flags, history, image paths
// and the failures that stop a selection.
#include "abstractsettingsclass.h"
#include "appfolders.h"
#include "appsession.h"
#include "boxfiledescriptor.h"
#include "dbconnector.h"
#include "filedescriptorscontroller.h"
#include "providersselectmodel.h"
#include "providersselectmodelbase.h"
#include "specialfileloader.h"
#include "usercachesettings.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QScopedPointer>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include "dbtestsupport.h"

namespace {

using namespace DbTestSupport;
using Model = ProvidersSelectModel;

// A filter's role says what its id means and equals the cell role that carries such ids: +2 for a
// group, +3 for a sub-profile. Id -1 with role -1 is the top level. Of the other cell roles used
// below, +1 holds the provider id, +4 the form item id, +10 the image path, and +11 is false for a
// filler.
const int kGroupRole = Qt::UserRole + 2;
const int kSubProfileRole = Qt::UserRole + 3;

// Function and file are copied out of the log context. They are empty in a build where Qt's log
// context is switched off (QT_MESSAGELOGCONTEXT), and the checks on source names then fail.
struct LoggedLine
{
    QtMsgType type;
    QString message;
    QString function;
    QString file;
};

// Global because Qt takes a plain function as message handler, which cannot carry a recorder with
// it. A new LogRecorder empties the list, and a test may also clear it halfway to look at the next
// step alone.
QList<LoggedLine> g_logged;

void recordMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Only debug output is left out, so information messages are kept as well. Tests that care
    // about severity go through criticals().
    if (type != QtDebugMsg)
        g_logged.append(
            {type, message, QString::fromLatin1(context.function), QString::fromLatin1(context.file)});
}

// Records warnings and worse while it lives.
struct LogRecorder
{
    LogRecorder()
    {
        g_logged.clear();
        // While the recorder lives messages are stored and not printed. The earlier handler is
        // kept so that the end of the scope brings normal output back, also when a check returns
        // early.
        previous = qInstallMessageHandler(recordMessage);
    }
    ~LogRecorder() { qInstallMessageHandler(previous); }
    QList<LoggedLine> criticals() const
    {
        QList<LoggedLine> lines;
        for (const LoggedLine& line : g_logged) {
            if (line.type == QtCriticalMsg)
                lines << line;
        }
        return lines;
    }
    QtMessageHandler previous;
};

// The page as text: titles, "-" for a filler cell.
QStringList titles(const QAbstractItemModel& model)
{
    // A page is one row with a column for each entry. An empty list can mean a page without
    // entries or a model without any row, so tests that need the difference also check rowCount().
    // A cell that has no +11 value at all counts as filled.
    QStringList list;
    for (int c = 0; c < model.columnCount(); ++c) {
        const QModelIndex index = model.index(0, c);
        list << (index.data(Qt::UserRole + 11).isValid() && !index.data(Qt::UserRole + 11).toBool()
                     ? QStringLiteral("-")
                     : index.data().toString());
    }
    return list;
}

QVariantList roleValues(const QAbstractItemModel& model, int role)
{
    QVariantList list;
    for (int c = 0; c < model.columnCount(); ++c)
        list << model.index(0, c).data(role);
    return list;
}

QVariant big(qint64 value)
{
    // Widens literals such as big(7) to the 64-bit type that cells hold, so expected values are
    // written in the same type as the ids they are compared with.
    return QVariant::fromValue<qlonglong>(value);
}

// The odd start value of offset shows whether the model wrote it: no page in these tests begins at
// 77. A result of 77 therefore means the history had no earlier entry to report.
struct History
{
    qint64 id = 0;
    int role = 0;
    int offset = 77;
};

History previousFilterOf(const Model& model)
{
    // The model fills the three values through references. This one looks for the entry before the
    // latest, whatever its filter; the function below looks for the last entry whose filter
    // differs from the current one.
    History h;
    model.previousFilter(h.id, h.role, h.offset);
    return h;
}

History previousDistinctOf(const Model& model)
{
    History h;
    model.previousDistinctFilter(h.id, h.role, h.offset);
    return h;
}

}  // namespace

class TestSelectionModels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // Selection model: statements and arrangement.
    void topLevelOpensGroupsAndSubProfiles();
    void removedItems();
    void groupFilter();
    void subProfileFilter();
    void otherRoleFallsBack();
    void fallback_data();
    void fallback();
    void profileNotSet();
    void cellKinds_data();
    void cellKinds();
    void cellRoles();
    void largeIds();

    // Selection model: paging and history.
    void paging_data();
    void paging();
    void pastTheEnd();
    void reuseAndReload();
    void historyWalk();
    void historyEdges();
    void prevPage();
    void restoredSelection();
    void setProfileKeepsHistory();
    void sampleFillAndAppend();

    // Selection model: look-ups and images.
    void cellTests();
    void cellIndexes();
    void formItemsAndProviders();
    void imagePaths_data();
    void imagePaths();
    void unsafeImageNames_data();
    void unsafeImageNames();
    void cellIcons();
    void profileItemImagePath();

    // Selection model: failures.
    void failures_data();
    void failures();
    void databaseNotOpen();

    // Quick search.
    void searchCycle();
    void searchSameText();
    void searchShortText();
    void searchEntries();
    void searchBarcode();
    void searchFailures();
    void formItemsForProvider();

    // Base model.
    void baseProfileSkipsFavourites_data();
    void baseProfileSkipsFavourites();
    void baseFavourites();
    void baseFavouritesFallBackToGroup();
    void baseFilters();
    void baseFallbackAndPaging();
    void baseFilterBack();
    void baseSearch_data();
    void baseSearch();
    void baseSearchReuse();
    void baseLookUps();
    void baseFailures_data();
    void baseFailures();

private:
    // Usable only while m_connector is set, which init() sees to and databaseNotOpen() interrupts
    // for a while.
    QSqlDatabase db() const { return DbTestSupport::connection(*m_connector); }
    void insert(const QString& table, const QVariantMap& values);
    void addGroup(qint64 id, const QString& name);
    void addProvider(qint64 id, qint64 groupId, const QString& name, const QVariant& image = QVariant(),
                     const QVariantMap& more = QVariantMap());
    void addProfile(qint64 id, const QVariant& image = QVariant(), const QVariant& imgId = QVariant());
    void addItem(qint64 id, qint64 profileId, const QVariantMap& fields);
    void addDescriptor(qint64 id, const QString& hash, const QString& name);
    void addFallbackItem(qint64 id, const QVariant& groupId, const QVariant& providerId, int exclude = 0);
    QString iconsDir() const { return m_appDir.path() + QStringLiteral("/providericons/"); }
    // The folder name is spelled as the application spells it, and init() clears the same folder.
    // Hash "aa09" with "nine.png" gives ".../formpPofileIcons/aa09_nine.png".
    QString descriptorPath(const QString& hash, const QString& name) const
    {
        return m_appDir.path() + QStringLiteral("/formpPofileIcons/") + hash + QLatin1Char('_') + name;
    }
    void touch(const QString& path);
    // A profile 100 with plain items 1..count (titles i1, i2, ...).
    void plainProfile(int count);

    // One folder serves the whole run. It is declared before the connector and so removed after
    // it, when the database files are no longer in use.
    QTemporaryDir m_appDir;
    // Opened anew for each test and released in cleanup(), so that no test sees the rows of
    // another.
    QScopedPointer<DbConnector> m_connector;
};

void TestSelectionModels::initTestCase()
{
    QVERIFY(m_appDir.isValid());
    // Set before anything asks for the application's folders, so that databases and images go to
    // the temporary folder and not to the user's own.
    qputenv(AppFolders::kOverrideVariable, m_appDir.path().toUtf8());
    AbstractSettingsClass::setApplicationName(QStringLiteral("PelmarkSelectionModelsTest"));
    AbstractSettingsClass::setScope(QSettings::UserScope);
    // The cached last dealer and the current session both name dealer 1001, the dealer that the
    // rows made below carry.
    UserCacheSettings().setLastDealer(QStringLiteral("1001"));
    AppSession session;
    session.setDealerId(1001);
    AppSession::setCurrentSession(session);
}

void TestSelectionModels::init()
{
    // Databases and images are removed together. An image left by an earlier test would change the
    // paths and icons that a load reports. The connector is already gone at this point.
    QDir(m_appDir.path() + QStringLiteral("/db")).removeRecursively();
    QDir(m_appDir.path() + QStringLiteral("/providericons")).removeRecursively();
    QDir(m_appDir.path() + QStringLiteral("/formpPofileIcons")).removeRecursively();
    // The database files must exist before the connector is made, because the connector opens
    // them.
    QVERIFY(createReadyDatabase());
    m_connector.reset(new DbConnector(false, nullptr));
    QVERIFY(db().isOpen());
    SpecialFileLoader::install();
    // The commission profile -1 and its profile, which the fall-back lists read.
    execAll(
        db(),
        {"insert into comissions (id, name) values (1, 'C')",
         "insert into profiles (id, dealerId, name, defaultCommissionProfileId) values (-1, 1001, 'P', 1)"});
}

void TestSelectionModels::cleanup()
{
    // The connector goes first and the connection names are checked last. A name that is still
    // listed means something kept the connection open beyond the test.
    m_connector.reset();
    BoxFileDescriptor::setFileLoader(QSharedPointer<IBoxFileLoader>());
    for (const QString& name : QSqlDatabase::connectionNames())
        QVERIFY2(!name.startsWith(QLatin1String("DbConnector-")), qPrintable(name));
}

void TestSelectionModels::insert(const QString& table, const QVariantMap& values)
{
    // The map gives its keys in sorted order each time, so columns and placeholders line up: id
    // and name become "(id,name) values (:id,:name)". Values are bound, which lets names such as
    // O'Brien through unchanged, and a null variant is stored as NULL.
    QStringList marks;
    for (const QString& column : values.keys())
        marks << QLatin1Char(':') + column;
    QSqlQuery query(db());
    query.prepare(QStringLiteral("insert into %1 (%2) values (%3)")
                      .arg(table, values.keys().join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        query.bindValue(QLatin1Char(':') + it.key(), it.value());
    QVERIFY2(query.exec(), qPrintable(table + QStringLiteral(": ") + query.lastError().text()));
}

void TestSelectionModels::addGroup(qint64 id, const QString& name)
{
    insert("groups", {{"id", big(id)}, {"name", name}});
}

void TestSelectionModels::addProvider(qint64 id, qint64 groupId, const QString& name, const QVariant& image,
                                      const QVariantMap& more)
{
    // The defaults describe a provider that can be shown. Entries in more replace them by key, so
    // {"enabled", 0} overrides the 1 given here. Without an image argument the column is NULL.
    QVariantMap values{{"id", big(id)}, {"groupId", big(groupId)},
                       {"name", name},  {"imageFileName", image},
                       {"enabled", 1},  {"blocked", 0}};
    for (auto it = more.cbegin(); it != more.cend(); ++it)
        values.insert(it.key(), it.value());
    insert("providers", values);
}

void TestSelectionModels::addProfile(qint64 id, const QVariant& image, const QVariant& imgId)
{
    // The picture and the descriptor id given here are what an item that points to this profile
    // can fall back on for its own image.
    insert("formProfiles",
           {{"id", big(id)},
            {"dealerId", 1001},
            {"name", QStringLiteral("profile %1").arg(id)},
            {"imageFileName", image},
            {"imgId", imgId}});
}

void TestSelectionModels::addItem(qint64 id, qint64 profileId, const QVariantMap& fields)
{
    // An item is plain unless the fields say otherwise: view style 0 shows the item itself, while
    // 1 opens its group or sub-profile in its place. The removed column is written only when a
    // test passes it.
    QVariantMap values{{"id", big(id)}, {"profileId", big(profileId)}, {"viewStyle", 0}};
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        values.insert(it.key(), it.value());
    insert("formProfileItems", values);
}

void TestSelectionModels::addDescriptor(qint64 id, const QString& hash, const QString& name)
{
    insert("fileDescriptors",
           {{"id", big(id)}, {"dealerId", 1001}, {"kindId", 1}, {"name", name}, {"dataHash", hash}});
}

void TestSelectionModels::addFallbackItem(qint64 id, const QVariant& groupId, const QVariant& providerId,
                                          int exclude)
{
    // The two ids decide what a row stands for: only a group id lists that group, only a provider
    // id lists that provider, and neither lists the whole catalogue. With exclude set to 1 the
    // row's provider is kept out. The profile -1 and commission 1 are the rows init() adds.
    insert("profileitems",
           {{"id", big(id)},
            {"profileId", -1},
            {"providerGroupId", groupId},
            {"providerId", providerId},
            {"commissionProfileId", 1},
            {"exclude", exclude}});
}

void TestSelectionModels::touch(const QString& path)
{
    // The content is no real picture. The loads are tested for whether the file is there, not for
    // what it shows.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("png");
}

void TestSelectionModels::plainProfile(int count)
{
    addProfile(100);
    // Id, sort order and title share one number, so the title alone tells where a page begins:
    // "i5" is the fifth item.
    for (int i = 1; i <= count; ++i)
        addItem(i, 100, {{"sortOrder", i}, {"title", QStringLiteral("i%1").arg(i)}});
}

// ---- selection model: statements and arrangement ----

void TestSelectionModels::topLevelOpensGroupsAndSubProfiles()
{
    // Eight cells come out of nine matching rows or openings being tried: "first", three providers
    // of group 7, "third", two items of profile 200, and "last". Item 8 sorts first but has a
    // style that is not listed, item 4 asks for a list with no group or sub-profile to open, and
    // item 7 opens an empty profile.
    addGroup(7, "G7");
    addProvider(71, 7, "p71");
    addProvider(72, 7, "p72");
    addProvider(73, 7, "p73");
    addGroup(8, "G8");
    addProvider(80, 8, "p80 alone");
    addProfile(100);
    addProfile(200);
    addProfile(300);  // opened in place but empty: no entry
    addItem(1, 100, {{"sortOrder", 1}, {"title", "first"}, {"providerId", 80}});
    addItem(2, 100, {{"sortOrder", 2}, {"title", "group item"}, {"providerGroupId", 7}, {"viewStyle", 1}});
    addItem(3, 100, {{"sortOrder", 3}, {"title", "third"}, {"subProfileId", 200}});
    addItem(4, 100,
            {{"sortOrder", 4}, {"title", "provider list item"}, {"providerId", 80}, {"viewStyle", 1}});
    addItem(5, 100, {{"sortOrder", 5}, {"title", "opened"}, {"subProfileId", 200}, {"viewStyle", 1}});
    addItem(6, 100, {{"sortOrder", 6}, {"title", "last"}});
    addItem(7, 100,
            {{"sortOrder", 7}, {"title", "empty sub-profile"}, {"subProfileId", 300}, {"viewStyle", 1}});
    addItem(8, 100, {{"sortOrder", 0}, {"title", "other style"}, {"viewStyle", 2}});
    // The sort order inside the sub-profile decides among its own items only: 22 comes before 21,
    // and both stay at the place of the item that opened them.
    addItem(21, 200, {{"sortOrder", 2}, {"title", "sub b"}, {"providerId", 71}});
    addItem(22, 200, {{"sortOrder", 1}, {"title", "sub a"}});

    Model model(50, 0);
    QSignalSpy finished(&model, &Model::selectFinished);
    model.setProfileId(100);
    model.selectAll();
    QCOMPARE(finished.count(), 1);
    QCOMPARE(model.rowCount(), 1);
    QStringList page = titles(model);
    QCOMPARE(page.size(), 8);
    QCOMPARE(page.at(0), QStringLiteral("first"));
    // The providers of the group share the group item's place, in any order among themselves.
    QStringList groupProviders = page.mid(1, 3);
    groupProviders.sort();
    QCOMPARE(groupProviders, QStringList({"p71", "p72", "p73"}));
    QCOMPARE(page.mid(4), QStringList({"third", "sub a", "sub b", "last"}));
    // Expanded providers are no rows of formProfileItems: no item id.
    const QVariantList ids = roleValues(model, Qt::UserRole + 4);
    QCOMPARE(ids.at(0), big(1));
    for (int i = 1; i <= 3; ++i)
        QVERIFY(ids.at(i).isNull());
    QCOMPARE(ids.mid(4), QVariantList({big(3), big(22), big(21), big(6)}));
    // Cell 6 is "sub b", an ordinary item with a provider. Cell 4 is "third", which has view style
    // 0 and so keeps its sub-profile id for the user to open.
    QCOMPARE(roleValues(model, Qt::UserRole + 1).at(6), big(71));
    QCOMPARE(roleValues(model, Qt::UserRole + 3).at(4), big(200));
    for (const QVariant& entry : roleValues(model, Qt::UserRole + 5))
        QCOMPARE(entry, QVariant(true));
    for (const QVariant& filled : roleValues(model, Qt::UserRole + 11))
        QCOMPARE(filled, QVariant(true));
    QVERIFY(!model.hasPrevPage());
    QVERIFY(!model.hasNextPage());
    QCOMPARE(model.pagesCount(), 1);
    QCOMPARE(model.currentPage(), 1);
}

void TestSelectionModels::removedItems()
{
    // The removed mark is set on four kinds of row: a plain item, an opener of a sub-profile, an
    // opener of a group, and an item inside a sub-profile that is itself still open. The kinds are
    // not treated alike, so a change to one statement can leave the others as they were.
    addGroup(7, "G7");
    addProvider(71, 7, "p71");
    addProfile(100);
    addProfile(200);
    addProfile(201);
    addItem(1, 100, {{"sortOrder", 1}, {"title", "kept"}, {"removed", 0}});
    addItem(2, 100, {{"sortOrder", 2}, {"title", "removed"}, {"removed", 1}});
    addItem(3, 100,
            {{"sortOrder", 3},
             {"title", "removed opener"},
             {"subProfileId", 200},
             {"viewStyle", 1},
             {"removed", 1}});
    addItem(4, 100,
            {{"sortOrder", 4},
             {"title", "removed group"},
             {"providerGroupId", 7},
             {"viewStyle", 1},
             {"removed", 1}});
    addItem(5, 100, {{"sortOrder", 5}, {"title", "opener"}, {"subProfileId", 201}, {"viewStyle", 1}});
    addItem(20, 200, {{"sortOrder", 1}, {"title", "behind removed opener"}});
    addItem(21, 201, {{"sortOrder", 1}, {"title", "removed inside"}, {"removed", 1}});

    Model model(50, 0);
    model.setProfileId(100);
    model.selectAll();
    // Removed plain items and removed sub-profile openers are left out; removed group items
    // still open their group, and an opened sub-profile shows its removed items.
    QCOMPARE(titles(model), QStringList({"kept", "p71", "removed inside"}));

    // Inside the sub-profile's own listing its removed item is left out.
    model.filterProviders(201, kSubProfileRole);
    QCOMPARE(titles(model), QStringList());
}

void TestSelectionModels::groupFilter()
{
    addGroup(7, "G7");
    addGroup(8, "G8");
    // Added out of order to show that the list is sorted. The order of ids and the order of names
    // agree here, so the test does not settle which of them is used.
    addProvider(73, 7, "c", "c.png");
    addProvider(71, 7, "a");
    addProvider(72, 7, "b");
    addProvider(81, 8, "other");
    Model model(50, 0);
    QSignalSpy finished(&model, &Model::selectFinished);
    model.filterProviders(7, kGroupRole);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(titles(model), QStringList({"a", "b", "c"}));
    QCOMPARE(roleValues(model, Qt::UserRole + 1), QVariantList({big(71), big(72), big(73)}));
    QCOMPARE(roleValues(model, Qt::UserRole + 2), QVariantList({big(7), big(7), big(7)}));
    for (const QVariant& id : roleValues(model, Qt::UserRole + 4))
        QVERIFY(id.isNull());
    // The offset is 0, yet there is a way back: an active filter counts as a previous page,
    // because the user can return from it.
    QVERIFY(model.hasPrevPage());
    QCOMPARE(model.filterId(), qint64(7));
    QCOMPARE(model.filterRole(), kGroupRole);
}

void TestSelectionModels::subProfileFilter()
{
    addGroup(7, "G7");
    addProvider(71, 7, "p71");
    addProfile(100);
    addProfile(200);
    addProfile(210);
    // View style 0 keeps this item a single cell. Its sub-profile id is what the test then passes
    // on as the filter, just as a click on the cell would.
    addItem(1, 100, {{"sortOrder", 1}, {"title", "opens 200"}, {"subProfileId", 200}});
    addItem(21, 200, {{"sortOrder", 2}, {"title", "second"}});
    addItem(22, 200, {{"sortOrder", 1}, {"title", "first"}, {"removed", 1}});
    addItem(23, 200, {{"sortOrder", 3}, {"title", "group list"}, {"providerGroupId", 7}, {"viewStyle", 1}});
    addItem(24, 200, {{"sortOrder", 4}, {"title", "nested"}, {"subProfileId", 210}, {"viewStyle", 1}});
    addItem(31, 210, {{"sortOrder", 1}, {"title", "deep"}});

    Model model(50, 0);
    model.setProfileId(100);
    model.selectAll();
    QCOMPARE(titles(model), QStringList({"opens 200"}));
    QVERIFY(Model::isSubProfile(model.index(0, 0)));
    model.filterProviders(Model::getSubProfileId(model.index(0, 0)), kSubProfileRole);
    // Item 22 is removed and left out although it sorts first. The group is opened in place, and
    // so is profile 210, one level further down.
    QCOMPARE(titles(model), QStringList({"second", "p71", "deep"}));
    QCOMPARE(roleValues(model, Qt::UserRole + 4).at(0), big(21));
    QCOMPARE(roleValues(model, Qt::UserRole + 4).at(2), big(31));
    QVERIFY(model.hasPrevPage());
}

void TestSelectionModels::otherRoleFallsBack()
{
    addGroup(5, "G5");
    addFallbackItem(1, 5, QVariant());
    plainProfile(3);
    Model model(50, 0);
    model.setProfileId(100);
    // This role names neither a group nor a sub-profile. The fall-back list is shown, although
    // profile 100 has three items of its own and the id matches it.
    model.filterProviders(100, Qt::UserRole + 7);
    QCOMPARE(titles(model), QStringList({"G5"}));
}

void TestSelectionModels::fallback_data()
{
    QTest::addColumn<bool>("wholeCatalogue");
    QTest::addColumn<QStringList>("expected");

    // Group rows first, then providers by id; groups 0 and 15 never.
    QTest::newRow("listed groups and providers") << false << QStringList({"G5", "p92", "p93"});
    QTest::newRow("whole catalogue") << true << QStringList({"G5", "G6", "p92", "p93"});
    // Group rows have no provider id: they sort first, in no given order among themselves.
}

void TestSelectionModels::fallback()
{
    QFETCH(bool, wholeCatalogue);
    QFETCH(QStringList, expected);

    // Group 15 stays out although a row lists it, and provider 94 stays out because its row
    // excludes it. Group 6 has no row of its own and appears only when the row for the whole
    // catalogue is added.
    addGroup(0, "G0");
    addGroup(15, "G15");
    addGroup(5, "G5");
    addGroup(6, "G6");
    addProvider(93, 6, "p93", "p93");
    addProvider(92, 5, "p92");
    addProvider(94, 5, "excluded");
    addFallbackItem(1, 5, QVariant());
    addFallbackItem(2, 15, QVariant());
    addFallbackItem(3, QVariant(), 93);
    addFallbackItem(4, QVariant(), 92);
    addFallbackItem(5, QVariant(), 94, 1);
    if (wholeCatalogue)
        addFallbackItem(6, QVariant(), QVariant());
    touch(iconsDir() + "p93.png");
    addProfile(100);  // no items

    Model model(50, 0);
    QSignalSpy finished(&model, &Model::selectFinished);
    model.setProfileId(100);
    model.selectAll();
    QCOMPARE(finished.count(), 1);
    QStringList page = titles(model);
    // The last two entries are the providers. What stands before them are groups, one or two
    // depending on the row, and these are sorted because their order is not given.
    const int groups = expected.size() - 2;
    QStringList groupPart = page.mid(0, groups);
    groupPart.sort();
    QCOMPARE(groupPart + page.mid(groups), expected);
    for (int c = 0; c < page.size(); ++c) {
        const QModelIndex index = model.index(0, c);
        QCOMPARE(Model::isGroup(index), c < groups);
        QVERIFY(index.data(Qt::UserRole + 4).isNull());
        if (c < groups)
            QCOMPARE(index.data(Qt::UserRole + 2), big(page.at(c) == "G5" ? 5 : 6));
    }
    // The stored name "p93" has no extension. The path shows that ".png" was added, and the file
    // was created so that the path is not blanked.
    QCOMPARE(model.index(0, page.indexOf("p93")).data(Qt::UserRole + 10).toString(), iconsDir() + "p93.png");
    QCOMPARE(model.index(0, page.indexOf("p92")).data(Qt::UserRole + 1), big(92));
}

void TestSelectionModels::profileNotSet()
{
    addGroup(5, "G5");
    addFallbackItem(1, 5, QVariant());
    Model model(50, 0);
    QSignalSpy finished(&model, &Model::selectFinished);
    LogRecorder log;
    // A missing profile is reported as critical but does not stop the load: the fall-back list is
    // shown and the finish is announced once.
    model.selectAll();
    QCOMPARE(log.criticals().size(), 1);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(titles(model), QStringList({"G5"}));
}

void TestSelectionModels::cellKinds_data()
{
    // Kind 0 takes any entry, 1 a provider, 2 a group or sub-profile. The kinds repeat along the
    // page. For {1, 2} with g1, p1, g2 the first cell takes p1, the second takes g1, and the third
    // wants a provider again, finds none and becomes a filler, so g2 is not shown.
    QTest::addColumn<QList<int>>("kinds");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("expected");

    // Entries: g… a group item, p… a provider item, s… a sub-profile item; "-" a filler.
    QTest::newRow("provider found ahead")
        << QList<int>{1, 2} << QStringList{"g1", "p1", "g2"} << QStringList{"p1", "g1", "-"};
    QTest::newRow("any kind") << QList<int>{0} << QStringList{"g1", "p1", "g2"}
                              << QStringList{"g1", "p1", "g2"};
    QTest::newRow("taken entry skipped later")
        << QList<int>{1} << QStringList{"p1", "g1", "p2"} << QStringList{"p1", "p2", "-"};
    QTest::newRow("sub-profile is a group cell")
        << QList<int>{2, 1} << QStringList{"p1", "g1", "s1"} << QStringList{"g1", "p1", "s1"};
    QTest::newRow("no provider left")
        << QList<int>{1, 0} << QStringList{"g1", "g2", "p1"} << QStringList{"p1", "g1", "-"};
    QTest::newRow("only fillers") << QList<int>{1} << QStringList{"g1", "g2"} << QStringList{"-", "-"};
    // Of four places the second and fourth have kind 9. They give no cell at all, not even a
    // filler, so the page has two columns.
    QTest::newRow("unknown kind takes nothing")
        << QList<int>{0, 9} << QStringList{"p1", "p2", "p3", "p4"} << QStringList{"p1", "p2"};
}

void TestSelectionModels::cellKinds()
{
    QFETCH(QList<int>, kinds);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, expected);

    addGroup(7, "G7");
    addProvider(71, 7, "p71");
    addProfile(100);
    addProfile(200);
    // The first letter of each name decides which id the item gets. The name itself becomes the
    // title, so the page can be compared directly with the expected text.
    for (int i = 0; i < entries.size(); ++i) {
        QVariantMap fields{{"sortOrder", i}, {"title", entries.at(i)}};
        if (entries.at(i).startsWith('g'))
            fields.insert("providerGroupId", 7);
        else if (entries.at(i).startsWith('p'))
            fields.insert("providerId", 71);
        else
            fields.insert("subProfileId", 200);
        addItem(i + 1, 100, fields);
    }
    Model model(50, 0);
    model.setCellKinds(kinds);
    QCOMPARE(model.cellKinds(), kinds);
    model.setProfileId(100);
    model.selectAll();
    QCOMPARE(titles(model), expected);
    for (int c = 0; c < model.columnCount(); ++c) {
        const QModelIndex index = model.index(0, c);
        const bool filler = expected.at(c) == "-";
        QCOMPARE(index.data(Qt::UserRole + 11).toBool(), !filler);
        // A filler is told from a real cell by role +11 alone: role +5 is true for both. It passes
        // as a group because it has neither a provider nor a sub-profile, and its item id is 0
        // where an opened provider has none.
        QCOMPARE(index.data(Qt::UserRole + 5).toBool(), true);
        if (filler) {
            QVERIFY(Model::isGroup(index));
            QCOMPARE(index.data(Qt::UserRole + 4), big(0));
        }
    }
}

void TestSelectionModels::cellRoles()
{
    addGroup(7, "G7");
    addProvider(71, 7, "p71", "logo");
    addProfile(100);
    addItem(1, 100, {{"sortOrder", 1}, {"title", "Pay"}, {"providerId", 71}});
    touch(iconsDir() + "logo.png");
    Model model(50, 0);
    model.setProfileId(100);
    model.selectAll();
    const QModelIndex cell = model.index(0, 0);
    QCOMPARE(cell.data(Qt::DisplayRole).toString(), QStringLiteral("Pay"));
    QVERIFY(cell.data(Qt::DecorationRole).canConvert<QIcon>());
    // The stored type matters, not only the value: ids go beyond 32 bits, as largeIds() shows.
    QCOMPARE(cell.data(Qt::UserRole + 1).userType(), int(QMetaType::LongLong));
    // Provider 71 belongs to group 7, but the cell describes the item, which names no group. Ids
    // the item lacks come as 0 and not as null.
    QCOMPARE(cell.data(Qt::UserRole + 2), big(0));
    QCOMPARE(cell.data(Qt::UserRole + 3), big(0));
    QCOMPARE(cell.data(Qt::UserRole + 4), big(1));
    QCOMPARE(cell.data(Qt::UserRole + 10).toString(), iconsDir() + "logo.png");
}

void TestSelectionModels::largeIds()
{
    const qint64 groupId = 5000000007LL;
    // Cut down to 32 bits this id would be 0, and the cell would no longer count as a provider.
    // The other ids here are beyond the 32-bit range too.
    const qint64 providerId = 4294967296LL;  // its low 32 bits are 0
    const qint64 profileId = 6000000000LL;
    const qint64 subProfileId = 6000000001LL;
    const qint64 itemId = 7000000000LL;
    addGroup(groupId, "big");
    addProvider(providerId, groupId, "big provider");
    addProfile(profileId);
    addProfile(subProfileId);
    addItem(itemId, profileId, {{"sortOrder", 1}, {"title", "opener"}, {"subProfileId", big(subProfileId)}});
    addItem(itemId + 1, profileId, {{"sortOrder", 2}, {"title", "group"}, {"providerGroupId", big(groupId)}});
    addItem(itemId + 2, subProfileId,
            {{"sortOrder", 1}, {"title", "inner"}, {"providerId", big(providerId)}});

    Model model(50, 0);
    model.setProfileId(profileId);
    model.selectAll();
    QCOMPARE(model.index(0, 0).data(Qt::UserRole + 4), big(itemId));
    QCOMPARE(Model::getSubProfileId(model.index(0, 0)), subProfileId);
    QCOMPARE(Model::getGroupId(model.index(0, 1)), groupId);
    model.filterProviders(groupId, kGroupRole);
    QCOMPARE(titles(model), QStringList({"big provider"}));
    QVERIFY(Model::isProvider(model.index(0, 0)));
    QCOMPARE(model.getProvider(model.index(0, 0)).id(), providerId);
    model.filterProviders(subProfileId, kSubProfileRole);
    QCOMPARE(titles(model), QStringList({"inner"}));
    QCOMPARE(model.getFormItem(model.index(0, 0)).id(), itemId + 2);
    // The history keeps the ids whole.
    const History back = previousFilterOf(model);
    // The group was filtered before the sub-profile, so its entry is the previous one, and
    // stepBack() loads it again from the id kept in the history.
    QCOMPARE(back.id, groupId);
    model.stepBack();
    QCOMPARE(model.filterId(), groupId);
    QCOMPARE(titles(model), QStringList({"big provider"}));
}

// ---- selection model: paging and history ----

void TestSelectionModels::paging_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("pageSize");
    QTest::addColumn<QList<int>>("shown");
    QTest::addColumn<QList<int>>("pages");
    QTest::addColumn<QList<bool>>("next");
    QTest::addColumn<int>("pagesCount");

    // Ten entries by four make pages of 4, 4 and 2. Where the entries fill the last page exactly,
    // as with 8 by 4, there must be no next page and no extra page in the count.
    QTest::newRow("10 by 4") << 10 << 4 << QList<int>{4, 4, 2} << QList<int>{1, 2, 3}
                             << QList<bool>{true, true, false} << 3;
    QTest::newRow("8 by 4") << 8 << 4 << QList<int>{4, 4} << QList<int>{1, 2} << QList<bool>{true, false}
                            << 2;
    QTest::newRow("3 by 4") << 3 << 4 << QList<int>{3} << QList<int>{1} << QList<bool>{false} << 1;
    QTest::newRow("4 by 4") << 4 << 4 << QList<int>{4} << QList<int>{1} << QList<bool>{false} << 1;
}

void TestSelectionModels::paging()
{
    QFETCH(int, count);
    QFETCH(int, pageSize);
    QFETCH(QList<int>, shown);
    QFETCH(QList<int>, pages);
    QFETCH(QList<bool>, next);
    QFETCH(int, pagesCount);

    plainProfile(count);
    Model model(pageSize, 0);
    model.setProfileId(100);
    for (int step = 0; step < shown.size(); ++step) {
        if (step == 0)
            model.selectAll();
        else
            model.nextPage();
        QCOMPARE(model.offset(), step * pageSize);
        QCOMPARE(model.columnCount(), shown.at(step));
        // The first title is worked out from the step: the third page of four begins at 2 * 4 + 1,
        // so "i9".
        QCOMPARE(titles(model).value(0), QStringLiteral("i%1").arg(step * pageSize + 1));
        QCOMPARE(model.currentPage(), pages.at(step));
        QCOMPARE(model.pagesCount(), pagesCount);
        QCOMPARE(model.hasNextPage(), next.at(step));
        QCOMPARE(model.hasPrevPage(), step > 0);
    }
}

void TestSelectionModels::pastTheEnd()
{
    plainProfile(4);
    Model model(4, 0);
    QSignalSpy finished(&model, &Model::selectFinished);
    model.setProfileId(100);
    model.selectAll();
    // nextPage() does not stop at the last page. It moves the offset to 4, finds nothing there and
    // still announces a finished selection, leaving a row without columns.
    model.nextPage();
    QCOMPARE(finished.count(), 2);
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.columnCount(), 0);
    QVERIFY(!model.hasNextPage());
    QVERIFY(model.hasPrevPage());
    // Four entries fit one page, whatever the offset.
    QCOMPARE(model.currentPage(), 1);
    QCOMPARE(model.pagesCount(), 1);
}

void TestSelectionModels::reuseAndReload()
{
    plainProfile(2);
    Model model(50, 0);
    model.setProfileId(100);
    model.selectAll();
    addItem(3, 100, {{"sortOrder", 3}, {"title", "new"}});
    model.selectAll();
    // The second selection paged the kept list and stored a second, equal entry.
    QCOMPARE(titles(model), QStringList({"i1", "i2"}));
    const History previous = previousFilterOf(model);
    // An offset of 0 and not 77 is the proof that the second selection stored an entry of its own.
    QCOMPARE(previous.id, qint64(-1));
    QCOMPARE(previous.role, -1);
    QCOMPARE(previous.offset, 0);
    // The first argument marks a restored load and the second asks for the rows to be read again.
    // Only the second makes the new item appear here.
    model.selectAll(false, true);
    QCOMPARE(titles(model), QStringList({"i1", "i2", "new"}));
    model.filterProviders(-1, -1, true);
    QCOMPARE(titles(model), QStringList({"i1", "i2", "new"}));
}

void TestSelectionModels::historyWalk()
{
    plainProfile(6);
    addGroup(7, "G7");
    addProvider(71, 7, "p71");
    Model model(4, 0);
    model.setProfileId(100);
    model.selectAll();
    // The history now grows to three entries: the top level at 0, the top level at 4, and group 7
    // at 0. The steps below take them off from the end.
    model.nextPage();
    model.filterProviders(7, kGroupRole);
    QCOMPARE(titles(model), QStringList({"p71"}));

    History distinct = previousDistinctOf(model);
    QCOMPARE(distinct.id, qint64(-1));
    QCOMPARE(distinct.role, -1);
    QCOMPARE(distinct.offset, 4);
    History previous = previousFilterOf(model);
    QCOMPARE(previous.offset, 4);

    QSignalSpy finished(&model, &Model::selectFinished);
    // The group's entry is dropped and the latest entry with another filter is loaded, which is
    // the second top-level page and not the first.
    QVERIFY(model.backToPreviousFilter());
    QCOMPARE(finished.count(), 1);
    QCOMPARE(model.filterId(), qint64(-1));
    QCOMPARE(model.offset(), 4);
    QCOMPARE(titles(model), QStringList({"i5", "i6"}));
    // No entry was stored: the history holds the two top-level pages.
    previous = previousFilterOf(model);
    QCOMPARE(previous.offset, 0);
    QVERIFY(model.stepBack());
    QCOMPARE(model.offset(), 0);
    QCOMPARE(titles(model), QStringList({"i1", "i2", "i3", "i4"}));
    // With a single entry left there is no earlier one to load. The result is false, and the top
    // level is shown from its beginning.
    QVERIFY(!model.stepBack());
    QCOMPARE(model.offset(), 0);
    previous = previousFilterOf(model);
    QCOMPARE(previous.id, qint64(-1));
    QCOMPARE(previous.offset, 77);  // nothing to go back to: the offset is not written
}

void TestSelectionModels::historyEdges()
{
    plainProfile(2);
    addGroup(7, "G7");
    addProvider(71, 7, "p71");
    Model model(4, 0);

    // An empty history reports the top level.
    History distinct = previousDistinctOf(model);
    QCOMPARE(distinct.id, qint64(-1));
    QCOMPARE(distinct.offset, 0);

    model.setProfileId(100);
    // The same filter twice gives two entries. Neither differs from the current one, so the search
    // for a distinct filter runs through to the oldest.
    model.filterProviders(7, kGroupRole);
    model.filterProviders(7, kGroupRole);
    // Every entry has the current filter: the oldest one is reported.
    distinct = previousDistinctOf(model);
    QCOMPARE(distinct.id, qint64(7));
    QCOMPARE(distinct.role, kGroupRole);

    // Going back through entries of the current filter only reloads it as restored.
    QVERIFY(model.backToPreviousFilter());
    QCOMPARE(model.filterId(), qint64(7));
    QCOMPARE(titles(model), QStringList({"p71"}));
    QCOMPARE(previousFilterOf(model).id, qint64(-1));

    model.clearFilterHistory();
    // The same edge at the top level: its only entry has the current filter, and going back still
    // succeeds and shows the list.
    model.filterProviders(-1, -1);
    QVERIFY(model.backToPreviousFilter());
    QCOMPARE(titles(model), QStringList({"i1", "i2"}));
    QCOMPARE(previousDistinctOf(model).offset, 0);
    QCOMPARE(previousDistinctOf(model).id, qint64(-1));

    // One entry: stepBack empties it, shows the top level and stores its entry.
    model.clearFilterHistory();
    model.filterProviders(7, kGroupRole);
    QVERIFY(!model.stepBack());
    QCOMPARE(model.filterId(), qint64(-1));
    QCOMPARE(titles(model), QStringList({"i1", "i2"}));
    QCOMPARE(previousDistinctOf(model).id, qint64(-1));
    // The top level shown by stepBack() is the only entry now, so there is none before it and the
    // offset stays unwritten.
    QCOMPARE(previousFilterOf(model).offset, 77);
}

void TestSelectionModels::prevPage()
{
    plainProfile(10);
    Model model(4, 0);
    model.setProfileId(100);
    model.selectAll();
    QSignalSpy finished(&model, &Model::selectFinished);
    model.prevPage();  // offset 0: nothing
    QCOMPARE(finished.count(), 0);
    model.nextPage();
    model.nextPage();
    // From offset 8 this goes to 4 and then to 0. The way back leads through the history and is
    // not worked out from the page size.
    model.prevPage();
    QCOMPARE(model.offset(), 4);
    QCOMPARE(titles(model).value(0), QStringLiteral("i5"));
    model.prevPage();
    QCOMPARE(model.offset(), 0);
    QCOMPARE(titles(model).value(0), QStringLiteral("i1"));
    // After a cleared history there is nothing to return to.
    model.nextPage();
    model.clearFilterHistory();
    // Emptied so that the count covers the next call alone: without a history prevPage() announces
    // nothing, although the offset of 4 would leave room for a page before it.
    finished.clear();
    model.prevPage();
    QCOMPARE(finished.count(), 0);
    QCOMPARE(model.offset(), 4);
}

void TestSelectionModels::restoredSelection()
{
    plainProfile(2);
    addGroup(7, "G7");
    for (int i = 1; i <= 6; ++i)
        addProvider(70 + i, 7, QStringLiteral("p%1").arg(i));
    Model model(4, 0);
    model.setProfileId(100);
    model.filterProviders(7, kGroupRole);
    model.nextPage();
    QCOMPARE(model.offset(), 4);
    // Both pages of group 7 are stored, so the previous entry is the same group at offset 0.
    const History before = previousFilterOf(model);
    QCOMPARE(before.id, qint64(7));
    QCOMPARE(before.offset, 0);
    // A restored load, even one that reads anew, keeps the offset and stores nothing.
    addProvider(77, 7, "p7");
    model.selectAll(true, true);
    QCOMPARE(model.offset(), 4);
    QCOMPARE(titles(model), QStringList({"p5", "p6", "p7"}));
    QCOMPARE(previousFilterOf(model).offset, 0);
    model.stepBack();
    QCOMPARE(model.offset(), 0);
    // Only one entry is left, so this returns to the top level of profile 100. The lines that
    // follow page that list and no longer the group.
    QVERIFY(!model.stepBack());
    // A new load starts over at the first page and stores its entry.
    model.nextPage();
    model.selectAll(false, true);
    QCOMPARE(model.offset(), 0);
    QCOMPARE(previousFilterOf(model).offset, 4);
}

void TestSelectionModels::setProfileKeepsHistory()
{
    plainProfile(5);
    addProfile(200);
    addItem(50, 200, {{"sortOrder", 1}, {"title", "other"}});
    Model model(2, 0);
    model.setProfileId(100);
    model.selectAll();
    model.nextPage();
    model.setProfileId(200);
    // A new profile starts at its first page. The earlier entries stay: the previous one is still
    // the first page of profile 100, otherwise the offset read next would be 77.
    QCOMPARE(model.offset(), 0);
    QCOMPARE(model.profileId(), qint64(200));
    QCOMPARE(previousFilterOf(model).offset, 0);
    // No reload is asked for, yet the other profile's item appears: the kept list of the earlier
    // profile is not reused after the change.
    model.selectAll();
    QCOMPARE(titles(model), QStringList({"other"}));
}

void TestSelectionModels::sampleFillAndAppend()
{
    Model model(4, 0);
    QSignalSpy finished(&model, &Model::selectFinished);
    // Fills the kept list without showing it. The finish is announced, but the model has no row
    // until a load pages that list.
    model.filterProviders2(5, kGroupRole);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(model.offset(), 3);
    QCOMPARE(model.rowCount(), 0);

    // The sample list is shown only by a load whose filter is the loaded one.
    plainProfile(2);
    model.setProfileId(100);
    model.selectAll();
    QCOMPARE(titles(model), QStringList({"i1", "i2"}));
    model.filterProviders2(-1, -1);
    // Loaded as restored and without reading anew, so the kept sample entries are not replaced by
    // the profile's two items.
    model.selectAll(true, false);
    QCOMPARE(model.columnCount(), 4);
    QCOMPARE(model.index(0, 0).data(Qt::UserRole + 1), big(1));
    QVERIFY(model.index(0, 0).data(Qt::UserRole + 4).isValid());
    // The sample list mixes kinds: the next page still begins with an entry that is no group, and
    // the page after it begins with a group.
    model.nextPage();
    QVERIFY(!model.index(0, 0).data().toString().endsWith(" Group"));
    model.nextPage();
    QVERIFY(model.index(0, 0).data().toString().endsWith(" Group"));
    QCOMPARE(model.index(0, 0).data(Qt::UserRole + 2), big(12));

    ProviderFormProfileItem item;
    item.setId(-1);
    item.setTitle("appended");
    item.setProviderId(9);
    model.appendItem(item);
    // The page is made long enough to reach the end of the list, where the appended entry stands.
    // Its item id of -1 is shown as no id at all.
    model.setPageSize(30);
    model.selectAll(true, false);
    QCOMPARE(titles(model).last(), QStringLiteral("appended"));
    QVERIFY(model.index(0, model.columnCount() - 1).data(Qt::UserRole + 4).isNull());
}

// ---- selection model: look-ups and images ----

void TestSelectionModels::cellTests()
{
    // Cells made by hand are enough, because these tests look only at the three id roles of an
    // index. The model takes over the items passed to appendRow().
    QStandardItemModel cells;
    auto cell = [](const QVariant& provider, const QVariant& group, const QVariant& sub) {
        auto* item = new QStandardItem();
        item->setData(provider, Qt::UserRole + 1);
        item->setData(group, Qt::UserRole + 2);
        item->setData(sub, Qt::UserRole + 3);
        return item;
    };
    cells.appendRow({cell(big(5), big(0), big(0)), cell(big(0), big(7), big(0)), cell(big(0), big(0), big(9)),
                     cell(QVariant(), QVariant(), QVariant()), cell(big(4294967296LL), big(0), big(0))});
    QVERIFY(Model::isProvider(cells.index(0, 0)));
    QVERIFY(!Model::isGroup(cells.index(0, 0)));
    QVERIFY(Model::isGroup(cells.index(0, 1)));
    QCOMPARE(Model::getGroupId(cells.index(0, 1)), qint64(7));
    QVERIFY(Model::isSubProfile(cells.index(0, 2)));
    QVERIFY(!Model::isGroup(cells.index(0, 2)));
    QCOMPARE(Model::getSubProfileId(cells.index(0, 2)), qint64(9));
    // A cell without any id counts as a group: being a group means having neither a provider nor a
    // sub-profile.
    QVERIFY(Model::isGroup(cells.index(0, 3)));
    QVERIFY(Model::isProvider(cells.index(0, 4)));
    QVERIFY(Model::isProviderIndex(cells.index(0, 4)));
    // An index outside the model is neither kind, and its ids read as 0, so callers may ask before
    // they check that it is valid.
    QVERIFY(!Model::isProvider(QModelIndex()));
    QVERIFY(!Model::isGroup(QModelIndex()));
    QCOMPARE(Model::getGroupId(QModelIndex()), qint64(0));
}

void TestSelectionModels::cellIndexes()
{
    plainProfile(3);
    Model model(50, 0);
    QCOMPARE(model.cellIndexes({0, 0}), QList<QModelIndex>({QModelIndex(), QModelIndex()}));
    model.setProfileId(100);
    model.selectAll();
    // The place in the list decides and not the kind: the second cell is returned for kind 1
    // although the item there has no provider. Places beyond the last cell get invalid indexes, so
    // the result is as long as the list passed in.
    const QList<QModelIndex> indexes = model.cellIndexes({0, 1, 2, 0, 0});
    QCOMPARE(indexes.size(), 5);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(indexes.at(i), model.index(0, i));
    QVERIFY(!indexes.at(3).isValid());
    QVERIFY(!indexes.at(4).isValid());
}

void TestSelectionModels::formItemsAndProviders()
{
    addGroup(7, "G7");
    addProvider(71, 7, "p71", "logo.png");
    insert("providerparams", {{"providerId", 71}, {"pos", 1}, {"name", "account"}});
    addProfile(100);
    addItem(1, 100,
            {{"sortOrder", 3},
             {"title", "Pay"},
             {"providerId", 71},
             {"imageFileName", "x.png"},
             {"imageHash", "ab"},
             {"imgId", big(8589934592LL)},
             {"viewStyle", 0}});
    addItem(2, 100, {{"sortOrder", 4}, {"title", "list"}, {"providerGroupId", 7}, {"viewStyle", 1}});
    Model model(50, 0);
    model.setProfileId(100);
    model.selectAll();
    const ProviderFormProfileItem item = model.getFormItem(model.index(0, 0));
    QCOMPARE(item.id(), qint64(1));
    QCOMPARE(item.profileId(), qint64(100));
    QCOMPARE(item.providerId(), qint64(71));
    QCOMPARE(item.title(), QStringLiteral("Pay"));
    QCOMPARE(item.sortOrder(), 3);
    QCOMPARE(item.viewStyle(), 0);
    QCOMPARE(item.imageFileName(), QStringLiteral("x.png"));
    QCOMPARE(item.imageHash(), QStringLiteral("ab"));
    QCOMPARE(item.imgId(), qint64(8589934592LL));
    // An expanded group provider carries no item id.
    QCOMPARE(model.getFormItem(model.index(0, 1)).id(), qint64(0));
    QCOMPARE(model.getFormItemById(999).id(), qint64(0));

    // The opened cell has no item id but does have its provider's. The look-up by that id also
    // brings the provider's parameters from their own table.
    const Provider provider = model.getProvider(model.index(0, 1));
    QCOMPARE(provider.id(), qint64(71));
    QCOMPARE(provider.params().size(), 1);
    QCOMPARE(model.providerForIndex(model.index(0, 0)).id(), qint64(71));
    QCOMPARE(model.getProvider(QModelIndex()).id(), qint64(-1));
    QCOMPARE(model.getProvider(404).id(), qint64(-1));
}

void TestSelectionModels::imagePaths_data()
{
    // The sources are tried in a fixed order: the item's file name, the item's descriptor, the
    // provider's name, the sub-profile's file name, the sub-profile's descriptor. An item's
    // descriptor that is not found ends the search with no path, even if the provider has an
    // image.
    QTest::addColumn<QString>("providerImage");
    QTest::addColumn<QString>("itemImage");
    QTest::addColumn<QString>("subImage");
    QTest::addColumn<qint64>("imageId");
    QTest::addColumn<qint64>("subImageId");
    // Relative to the icons folder; "d:" a descriptor's file; "" none.
    QTest::addColumn<QString>("expected");

    QTest::newRow("item image unchanged") << "p"
                                          << "item.jpg"
                                          << "s.png" << qint64(5) << qint64(6) << "item.jpg";
    QTest::newRow("descriptor before provider") << "p"
                                                << ""
                                                << "s.png" << qint64(5) << qint64(6) << "d:5";
    QTest::newRow("unknown descriptor stops") << "p"
                                              << ""
                                              << "" << qint64(404) << qint64(0) << "";
    QTest::newRow("provider gets .png") << "logo"
                                        << ""
                                        << "s.png" << qint64(0) << qint64(6) << "logo.png";
    QTest::newRow("provider keeps .png") << "logo.png"
                                         << ""
                                         << "" << qint64(0) << qint64(0) << "logo.png";
    // Only an ending of ".png" in lower case counts as an extension. Other names get it added, so
    // "a..b" and "LOGO.PNG" both grow by four characters.
    QTest::newRow("dots inside a name") << "a..b"
                                        << ""
                                        << "" << qint64(0) << qint64(0) << "a..b.png";
    QTest::newRow("upper case extension") << "LOGO.PNG"
                                          << ""
                                          << "" << qint64(0) << qint64(0) << "LOGO.PNG.png";
    QTest::newRow("sub-profile image") << ""
                                       << ""
                                       << "s.png" << qint64(0) << qint64(6) << "s.png";
    QTest::newRow("sub-profile descriptor") << ""
                                            << ""
                                            << "" << qint64(0) << qint64(6) << "d:6";
    // This id is 2 to the power of 33 plus 5. Cut down to 32 bits it would become 5 and silently
    // find the file of descriptor 5.
    QTest::newRow("large descriptor id") << ""
                                         << ""
                                         << "" << qint64(0) << qint64(8589934597LL) << "d:8589934597";
    QTest::newRow("nothing") << ""
                             << ""
                             << "" << qint64(0) << qint64(0) << "";
}

void TestSelectionModels::imagePaths()
{
    QFETCH(QString, providerImage);
    QFETCH(QString, itemImage);
    QFETCH(QString, subImage);
    QFETCH(qint64, imageId);
    QFETCH(qint64, subImageId);
    QFETCH(QString, expected);

    addDescriptor(5, "aa05", "five.png");
    addDescriptor(6, "aa06", "six.png");
    addDescriptor(8589934597LL, "aa07", "big.png");
    QString path;
    // The path of a descriptor is asked of the store and not spelled out, so the test does not fix
    // how such a file is named. It only insists that the file lies under the test's folder.
    if (expected.startsWith("d:")) {
        const qint64 id = expected.mid(2).toLongLong();
        BoxFileDescriptor descriptor;
        FileDescriptorsController store;
        QVERIFY(store.getDescriptorById(id, descriptor));
        path = descriptor.filePath();
        QVERIFY(path.startsWith(m_appDir.path()));
    } else if (!expected.isEmpty()) {
        path = iconsDir() + expected;
    }
    FileDescriptorsController descriptors;
    QCOMPARE(Model::resolveImagePath(&descriptors, providerImage, itemImage, subImage, imageId, subImageId),
             path);
    QCOMPARE(ProvidersSelectModelBase::getImagePath(providerImage, itemImage, subImage, imageId, subImageId),
             path);
    // Without a store a descriptor gives no path.
    const bool fromDescriptor = expected.startsWith("d:") || expected.isEmpty();
    QCOMPARE(Model::resolveImagePath(nullptr, providerImage, itemImage, subImage, imageId, subImageId),
             fromDescriptor ? QString() : path);

    // The loads resolve the same path for the same row.
    addGroup(7, "G7");
    addProvider(71, 7, "p71", providerImage.isEmpty() ? QVariant() : QVariant(providerImage));
    addProfile(200, subImage.isEmpty() ? QVariant() : QVariant(subImage),
               subImageId ? big(subImageId) : QVariant());
    addProfile(100);
    // One item carries both a provider and a sub-profile, so all five sources can meet in a single
    // row, and each load has to pick the same one as the direct call. Empty test values are stored
    // as NULL.
    addItem(1, 100,
            {{"sortOrder", 1},
             {"title", "t"},
             {"providerId", 71},
             {"subProfileId", 200},
             {"imageFileName", itemImage.isEmpty() ? QVariant() : QVariant(itemImage)},
             {"imgId", imageId ? big(imageId) : QVariant()}});
    // Needed for the loads only, which blank the path of a file that is missing. The direct calls
    // above give their path without looking for the file.
    if (!path.isEmpty())
        touch(path);
    Model model(50, 0);
    model.setProfileId(100);
    model.selectAll();
    QCOMPARE(model.index(0, 0).data(Qt::UserRole + 10).toString(), path);
    ProvidersSelectModelBase base(50, 0);
    base.setProfileId(100);
    base.selectAll();
    QCOMPARE(base.index(0, 0).data(Qt::UserRole + 10).toString(), path);
}

void TestSelectionModels::unsafeImageNames_data()
{
    // Each name contains something that a plain file name in the icons folder does not have: a
    // path separator, a drive mark or a control character.
    QTest::addColumn<QString>("name");
    QTest::newRow("parent folder") << "../secret.png";
    QTest::newRow("sub-folder") << "a/b.png";
    QTest::newRow("back slash") << "a\\b.png";
    QTest::newRow("drive") << "c:x.png";
    QTest::newRow("control character") << "a\nb.png";
}

void TestSelectionModels::unsafeImageNames()
{
    QFETCH(QString, name);
    const QString outside = m_appDir.path() + "/secret.png";
    // The file that the parent-folder name would lead to does exist. An empty result there
    // therefore comes from the name being refused and not from the file being absent.
    touch(outside);
    LogRecorder log;
    QCOMPARE(Model::resolveImagePath(nullptr, QString(), name, QString(), 0, 0), QString());
    QCOMPARE(Model::resolveImagePath(nullptr, name, QString(), QString(), 0, 0), QString());
    // Checked on the full list and not on criticals(), so the test asks for some message but
    // leaves its severity open.
    QVERIFY(!g_logged.isEmpty());
    addGroup(7, "G7");
    addProvider(71, 7, "p71", name);
    Model model(50, 0);
    model.filterProviders(7, kGroupRole);
    QCOMPARE(model.index(0, 0).data(Qt::UserRole + 10).toString(), QString());
    QVERIFY(model.index(0, 0).data(Qt::DecorationRole).isNull());
}

void TestSelectionModels::cellIcons()
{
    addGroup(7, "G7");
    // The three providers cover the cases: a name with its file, a name whose file is missing, and
    // no name. The last two look the same in the cell.
    addProvider(71, 7, "with file", "here");
    addProvider(72, 7, "without file", "gone");
    addProvider(73, 7, "no image");
    touch(iconsDir() + "here.png");
    Model model(50, 0);
    model.filterProviders(7, kGroupRole);
    QVERIFY(!model.index(0, 0).data(Qt::DecorationRole).isNull());
    QCOMPARE(model.index(0, 0).data(Qt::UserRole + 10).toString(), iconsDir() + "here.png");
    QVERIFY(model.index(0, 1).data(Qt::DecorationRole).isNull());
    QCOMPARE(model.index(0, 1).data(Qt::UserRole + 10).toString(), QString(""));
    // Checked separately because an empty and a null text compare as equal. For a missing file the
    // role is to hold an empty text and not a null one.
    QVERIFY(!model.index(0, 1).data(Qt::UserRole + 10).isNull());
    QVERIFY(model.index(0, 2).data(Qt::DecorationRole).isNull());
    QCOMPARE(model.index(0, 2).data(Qt::UserRole + 10).toString(), QString(""));
}

void TestSelectionModels::profileItemImagePath()
{
    addGroup(7, "G7");
    addProvider(71, 7, "p71", "logo");
    addDescriptor(6, "aa06", "six.png");
    addProfile(100);
    addProfile(200, "sub.png", 6);
    addItem(1, 100, {{"sortOrder", 1}, {"providerId", 71}, {"imageFileName", "own.png"}});
    addItem(2, 100, {{"sortOrder", 2}, {"providerId", 71}});
    addItem(3, 100, {{"sortOrder", 3}, {"subProfileId", 200}});
    addItem(4, 100, {{"sortOrder", 4}, {"imgId", 404}, {"providerId", 71}});
    Provider provider;
    provider.setImageFileName("logo");
    FileDescriptorsController descriptors;
    ProviderFormProfileItem item;
    // The item has no id yet, so no row belongs to it and only the provider's image is left to
    // choose.
    QCOMPARE(Model::getProfileItemImagePath(&descriptors, item, provider), iconsDir() + "logo.png");
    QCOMPARE(ProvidersSelectModelBase::getProfileItemImagePath(item, provider), iconsDir() + "logo.png");
    // The provider's own image comes before the sub-profile's.
    const QList<QPair<qint64, QString>> cases{{1, iconsDir() + "own.png"},
                                              {2, iconsDir() + "logo.png"},
                                              {3, iconsDir() + "logo.png"},
                                              {4, QString()},
                                              {999, iconsDir() + "logo.png"}};
    for (const auto& c : cases) {
        item.setId(c.first);
        QCOMPARE(Model::getProfileItemImagePath(&descriptors, item, provider), c.second);
        QCOMPARE(ProvidersSelectModelBase::getProfileItemImagePath(item, provider), c.second);
    }

    item.setId(3);
    // With a provider that has no image the sub-profile's picture is used at last.
    QCOMPARE(Model::getProfileItemImagePath(&descriptors, item, Provider()), iconsDir() + "sub.png");
    QCOMPARE(Model::getProfileItemImagePath(&descriptors, item, Provider()),
             ProvidersSelectModelBase::getProfileItemImagePath(item, Provider()));

    // With the table gone the statement fails. Even item 1, which has an image of its own, then
    // gets no path: a failed look-up does not go on to the provider's image.
    execAll(db(), {"alter table formProfiles rename to moved"});
    item.setId(1);
    LogRecorder log;
    QCOMPARE(Model::getProfileItemImagePath(&descriptors, item, provider), QString());
    QCOMPARE(ProvidersSelectModelBase::getProfileItemImagePath(item, provider), QString());
    const QList<LoggedLine> lines = log.criticals();
    // One line from each class, in the order of the two calls. The file names tell them apart, so
    // each class must log from its own source.
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines.at(0).file.endsWith("terminalgui/src/models/providersselectmodel.cpp"));
    QVERIFY(lines.at(1).file.endsWith("terminalgui/src/models/providersselectmodelbase.cpp"));
    // The log carries the full signature, so a change to the parameters of this function has to be
    // followed here.
    QCOMPARE(lines.at(1).function,
             QStringLiteral("static QString ProvidersSelectModelBase::getProfileItemImagePath("
                            "const ProviderFormProfileItem&, const Provider&)"));
}

// ---- selection model: failures ----

void TestSelectionModels::failures_data()
{
    // Several statements are separated by semicolons. The goesOn column says whether the load
    // still ends with a finish after the failure: a failed filter statement stops it, while a
    // failed profile statement leads on to the fall-back list.
    QTest::addColumn<QString>("sabotage");
    QTest::addColumn<qint64>("filterId");
    QTest::addColumn<int>("filterRole");
    QTest::addColumn<bool>("goesOn");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("group statement") << "alter table providers rename to moved" << qint64(7) << kGroupRole
                                     << false << QStringList();
    QTest::newRow("sub-profile statement") << "alter table formProfileItems rename to moved" << qint64(200)
                                           << kSubProfileRole << false << QStringList();
    QTest::newRow("profile statement")
        << "alter table formProfileItems rename to moved" << qint64(-1) << -1 << true << QStringList({"G5"});
    // Both the profile's items and the fall-back rows are out of reach here. The load still
    // finishes, with a page that has no entries.
    QTest::newRow("fall-back check")
        << "alter table formProfileItems rename to moved;alter table profileitems "
           "rename to moved2"
        << qint64(-1) << -1 << true << QStringList();
    QTest::newRow("descriptors") << "alter table fileDescriptors rename to moved" << qint64(-1) << -1 << true
                                 << QStringList({"i1"});
}

void TestSelectionModels::failures()
{
    QFETCH(QString, sabotage);
    QFETCH(qint64, filterId);
    QFETCH(int, filterRole);
    QFETCH(bool, goesOn);
    QFETCH(QStringList, expected);

    addGroup(5, "G5");
    addGroup(7, "G7");
    addProvider(71, 7, "p71");
    addFallbackItem(1, 5, QVariant());
    addProfile(100);
    addProfile(200);
    addItem(1, 100, {{"sortOrder", 1}, {"title", "i1"}, {"imgId", 5}});
    Model model(50, 0);
    model.setProfileId(100);
    // A first load that works fills the model and stores one entry. The failing load after it then
    // has something to clear, and its effect on the history can be read.
    model.selectAll();
    QCOMPARE(titles(model), QStringList({"i1"}));
    execAll(db(), sabotage.split(';'));

    QSignalSpy finished(&model, &Model::selectFinished);
    LogRecorder log;
    // The reload is asked for, because otherwise the top-level rows could be served from the kept
    // list and no statement would fail.
    model.filterProviders(filterId, filterRole, true);
    QVERIFY(!log.criticals().isEmpty());
    QVERIFY(log.criticals().first().file.endsWith("terminalgui/src/models/providersselectmodel.cpp"));
    QCOMPARE(finished.count(), goesOn ? 1 : 0);
    QCOMPARE(model.rowCount(), goesOn ? 1 : 0);
    QCOMPARE(titles(model), expected);
    // A stopped load stores no history entry.
    QCOMPARE(previousFilterOf(model).offset, goesOn ? 0 : 77);
}

void TestSelectionModels::databaseNotOpen()
{
    const QByteArray folder = qgetenv(AppFolders::kOverrideVariable);
    // The connection is given up first, so that the models below have to open one themselves under
    // the changed folder.
    m_connector.reset();
    QFile blocker(m_appDir.path() + "/blocker");
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The path runs through a plain file, so its folder cannot be made and no database can be
    // opened there.
    qputenv(AppFolders::kOverrideVariable, (m_appDir.path() + "/blocker/app").toUtf8());
    {
        // The models live in a block of their own, so they are gone before the folder is set back
        // and the connection is opened again.
        Model model(4, 0);
        QSignalSpy finished(&model, &Model::selectFinished);
        model.setProfileId(100);
        model.selectAll();
        model.filterProviders(7, kGroupRole);
        model.selectByFilter("text");
        QCOMPARE(finished.count(), 0);
        QCOMPARE(model.rowCount(), 0);
        // The failed loads stored nothing: an empty history reports the top level.
        QCOMPARE(previousDistinctOf(model).id, qint64(-1));
        QCOMPARE(model.getFormItemById(1).id(), qint64(0));
        ProvidersSelectModelBase base(4, 0);
        QSignalSpy baseFinished(&base, &ProvidersSelectModelBase::selectFinished);
        base.selectAll();
        base.selectFavorites();
        base.selectByFilter("text");
        QCOMPARE(baseFinished.count(), 0);
        QCOMPARE(base.rowCount(), 0);
    }
    qputenv(AppFolders::kOverrideVariable, folder);
    QFile::remove(m_appDir.path() + "/blocker");
    m_connector.reset(new DbConnector(false, nullptr));
}

// ---- quick search ----

void TestSelectionModels::searchCycle()
{
    addGroup(12, "Favourites");
    for (int i = 1; i <= 5; ++i)
        addProvider(120 + i, 12, QStringLiteral("f%1").arg(i));
    addGroup(7, "G7");
    addProvider(71, 7, "elsewhere");
    Model model(2, 0);
    QSignalSpy finished(&model, &Model::selectFinished);
    // New searches go round in threes: the first gives one provider of group 12, the second none,
    // the third the whole group. The text itself selects nothing, and group 7 never appears.
    model.selectByFilter("ab");
    QCOMPARE(model.columnCount(), 1);
    model.selectByFilter("abc");
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.columnCount(), 0);
    model.selectByFilter("abcd");
    QCOMPARE(titles(model), QStringList({"f1", "f2"}));
    QVERIFY(model.hasNextPage());
    QVERIFY(!model.hasPrevPage());
    model.searchNextPage();
    QCOMPARE(titles(model), QStringList({"f3", "f4"}));
    QVERIFY(model.hasPrevPage());
    // Both names for turning the search page act on the same offset, which runs 0, 2, 4, 2, 0 and
    // stays at 0 for the last call.
    model.nextFilterPage();
    QCOMPARE(titles(model), QStringList({"f5"}));
    QVERIFY(!model.hasNextPage());
    model.prevFilterPage();
    model.searchPrevPage();
    QCOMPARE(model.offset(), 0);
    model.searchPrevPage();
    QCOMPARE(model.offset(), 0);
    QCOMPARE(titles(model), QStringList({"f1", "f2"}));
    model.selectByFilter("abcde");
    QCOMPARE(model.columnCount(), 1);
    // Four searches and five page turns. The turn back at offset 0 is among them: unlike
    // prevPage(), it announces a finish even though nothing moves.
    QCOMPARE(finished.count(), 9);
    // The search leaves the page counts and the history alone.
    QCOMPARE(model.pagesCount(), 0);
    QCOMPARE(previousDistinctOf(model).id, qint64(-1));
}

void TestSelectionModels::searchSameText()
{
    addGroup(12, "Favourites");
    addProvider(121, 12, "f1");
    addProvider(122, 12, "f2");
    Model model(4, 0);
    model.selectByFilter("same");
    QCOMPARE(titles(model), QStringList({"f1"}));
    // The new provider must not show, and the cycle must not move on: repeating the text pages the
    // kept list and reads nothing.
    addProvider(123, 12, "f3");
    model.selectByFilter("same");
    QCOMPARE(titles(model), QStringList({"f1"}));
    model.selectByFilter("next");  // the second new search
    QCOMPARE(model.columnCount(), 0);
}

void TestSelectionModels::searchShortText()
{
    addGroup(12, "Favourites");
    addProvider(121, 12, "f1");
    addProvider(122, 12, "f2");
    Model model(1, 0);
    model.selectByFilter("ab");
    model.selectByFilter("xy");
    // The third turn gives both providers. With one to a page there are a next and later a
    // previous page, which the short text then has to clear.
    model.selectByFilter("zz");
    QVERIFY(model.hasNextPage());
    model.searchNextPage();
    QVERIFY(model.hasPrevPage());
    QSignalSpy finished(&model, &Model::selectFinished);
    // A text of one letter starts no search. It empties the model down to no row at all, while a
    // search that finds nothing leaves a row without columns.
    model.selectByFilter("z");
    QCOMPARE(finished.count(), 1);
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(!model.hasNextPage());
    QVERIFY(!model.hasPrevPage());
    QCOMPARE(model.offset(), 0);
    // The kept text is now empty: "zz" is a new search again, and the cycle goes on.
    model.selectByFilter("zz");
    QCOMPARE(model.columnCount(), 1);
    model.selectByFilter("");
    QCOMPARE(model.columnCount(), 0);
    QCOMPARE(model.rowCount(), 0);
}

void TestSelectionModels::searchEntries()
{
    addGroup(12, "Favourites");
    addProvider(121, 12, "two items", "p121");
    addProvider(122, 12, "no items", "p122");
    addProvider(123, 12, "item without image", "p123");
    addDescriptor(9, "aa09", "nine.png");
    addProfile(100);
    addProfile(101);
    // Provider 121 has two items, and the one with the lower id gives the title, although it was
    // added later and belongs to another profile. A provider without an item shows its own name
    // and the item id 0.
    addItem(31, 101, {{"sortOrder", 1}, {"title", "second item"}, {"providerId", 121}});
    addItem(30, 100, {{"sortOrder", 1}, {"title", "first item"}, {"providerId", 121}, {"imgId", 9}});
    addItem(40, 100, {{"sortOrder", 2}, {"title", "bare item"}, {"providerId", 123}, {"imgId", 0}});
    Model model(10, 0);
    model.selectByFilter("a");  // too short: nothing
    model.selectByFilter("ab");
    model.selectByFilter("abc");
    model.selectByFilter("abcd");
    QCOMPARE(titles(model), QStringList({"first item", "no items", "bare item"}));
    QCOMPARE(roleValues(model, Qt::UserRole + 4), QVariantList({big(30), big(0), big(40)}));
    QCOMPARE(roleValues(model, Qt::UserRole + 1), QVariantList({big(121), big(122), big(123)}));
    const QString nine = descriptorPath("aa09", "nine.png");
    touch(nine);
    touch(iconsDir() + "p122.png");
    touch(iconsDir() + "p123.png");
    // The files were made after the search. Turning the page there and back builds the cells again
    // from the kept list, and only then are the paths found.
    model.searchNextPage();
    model.searchPrevPage();
    QCOMPARE(roleValues(model, Qt::UserRole + 10),
             QVariantList({nine, iconsDir() + "p122.png", iconsDir() + "p123.png"}));
    QVERIFY(Model::isProvider(model.index(0, 1)));
}

void TestSelectionModels::searchBarcode()
{
    addGroup(12, "Favourites");
    addProvider(121, 12, "f1");
    Model model(4, 0);
    QSignalSpy finished(&model, &Model::selectFinished);
    // With a barcode the text may be shorter than two letters and the search still counts. It
    // finds nothing, so the row stays without columns.
    model.selectByFilter("x", "4600000000000");
    QCOMPARE(finished.count(), 1);
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.columnCount(), 0);
    // The barcode search took the cycle's first turn.
    model.selectByFilter("next");
    QCOMPARE(model.columnCount(), 0);
    model.selectByFilter("after");
    QCOMPARE(titles(model), QStringList({"f1"}));
}

void TestSelectionModels::searchFailures()
{
    addGroup(12, "Favourites");
    addProvider(121, 12, "f1");
    Model model(4, 0);
    model.selectByFilter("a1");
    model.selectByFilter("a2");
    execAll(db(), {"alter table formProfileItems rename to moved"});
    LogRecorder log;
    // The third turn, which lists the group. The look-up of the provider's item fails and is
    // logged, but the provider is still shown, under its own name.
    model.selectByFilter("a3");
    QCOMPARE(titles(model), QStringList({"f1"}));
    QCOMPARE(log.criticals().size(), 1);
    QVERIFY(log.criticals().first().message.contains("sql error on getFotmItemForProvider"));

    execAll(db(), {"alter table providers rename to moved2"});
    QSignalSpy finished(&model, &Model::selectFinished);
    // Clears the lines of the previous step under the same recorder, so that the count below is
    // for the next search alone.
    g_logged.clear();
    model.selectByFilter("a4");
    QCOMPARE(finished.count(), 0);
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(log.criticals().size(), 1);
    QVERIFY(log.criticals().first().message.contains("sql error on select bu filter"));
    QCOMPARE(log.criticals().first().function,
             QStringLiteral("void ProvidersSelectModel::selectByFilter(QString, QString)"));
    // The kept text stayed "a3": repeating it pages the emptied list without a statement.
    model.selectByFilter("a3");
    QCOMPARE(finished.count(), 1);
    QCOMPARE(model.columnCount(), 0);
}

void TestSelectionModels::formItemsForProvider()
{
    addGroup(7, "G7");
    addProvider(71, 7, "p71");
    addProfile(100);
    addItem(5, 100, {{"providerId", 71}, {"title", "b"}, {"imgId", big(8589934592LL)}});
    addItem(3, 100, {{"providerId", 71}, {"title", "a"}});
    addItem(4, 100, {{"providerId", 72}, {"title", "other"}});
    Model model(4, 0);
    // Items come in the order of their ids and not of their insertion. Item 4 belongs to another
    // provider and is left out.
    const QList<ProviderFormProfileItem> items = model.getFormItemsForProvider(71);
    QCOMPARE(items.size(), 2);
    QCOMPARE(items.at(0).id(), qint64(3));
    QCOMPARE(items.at(0).title(), QStringLiteral("a"));
    QCOMPARE(items.at(1).imgId(), qint64(8589934592LL));
    // The provider id is not filled in here: the caller already knows it, and should not read it
    // from the result.
    QCOMPARE(items.at(1).providerId(), qint64(0));
    execAll(db(), {"alter table formProfileItems rename to moved"});
    LogRecorder log;
    // An empty list stands both for no items and for a failed statement. Only the log tells them
    // apart.
    QVERIFY(model.getFormItemsForProvider(71).isEmpty());
    QCOMPARE(log.criticals().size(), 1);
    QVERIFY(log.criticals().first().message.contains("sql error on getFotmItemForProvider"));
}

// ---- base model ----

void TestSelectionModels::baseProfileSkipsFavourites_data()
{
    // The second argument of the base model is the number of leading items treated as favourites.
    // The ordinary listing leaves them out, so with all five skipped nothing remains and the
    // fall-back group is shown.
    QTest::addColumn<int>("favourites");
    QTest::addColumn<QStringList>("listed");
    // The base listing does not leave removed items out.
    QTest::newRow("none") << 0 << QStringList({"i1", "i2", "i3", "i4", "removed"});
    QTest::newRow("two") << 2 << QStringList({"i3", "i4", "removed"});
    QTest::newRow("all") << 5 << QStringList({"G5"});
}

void TestSelectionModels::baseProfileSkipsFavourites()
{
    QFETCH(int, favourites);
    QFETCH(QStringList, listed);

    addGroup(5, "G5");
    addFallbackItem(1, 5, QVariant());
    plainProfile(4);
    addItem(9, 100, {{"sortOrder", 9}, {"title", "removed"}, {"removed", 1}});
    ProvidersSelectModelBase model(50, favourites);
    QSignalSpy finished(&model, &ProvidersSelectModelBase::selectFinished);
    model.setProfileId(100);
    model.selectAll();
    QCOMPARE(finished.count(), 1);
    QCOMPARE(titles(model), listed);
}

void TestSelectionModels::baseFavourites()
{
    addGroup(7, "G7");
    addProvider(71, 7, "p71", "logo");
    touch(iconsDir() + "logo.png");
    plainProfile(3);
    // Sort order 0 puts this item ahead of i1, so with two favourites the pair is "fav" and "i1".
    addItem(10, 100, {{"sortOrder", 0}, {"title", "fav"}, {"providerId", 71}});
    ProvidersSelectModelBase model(50, 2);
    QSignalSpy finished(&model, &ProvidersSelectModelBase::selectFinished);
    model.setProfileId(100);
    model.selectFavorites();
    // Loading the favourites announces nothing. The cells carry the path of the image but no icon
    // yet, and a caller has to load the icon itself or page the list again.
    QCOMPARE(finished.count(), 0);
    QCOMPARE(titles(model), QStringList({"fav", "i1"}));
    QCOMPARE(model.index(0, 0).data(Qt::UserRole + 4), big(10));
    QCOMPARE(model.index(0, 0).data(Qt::UserRole + 1), big(71));
    QCOMPARE(model.index(0, 0).data(Qt::UserRole + 10).toString(), iconsDir() + "logo.png");
    QVERIFY(model.index(0, 0).data(Qt::DecorationRole).isNull());
    QVERIFY(!model.hasPreviousPage() && !model.hasNextPage());
    // The favourites are the current filter's cache: a plain selectAll pages them.
    model.selectAll();
    QCOMPARE(titles(model), QStringList({"fav", "i1"}));
    QVERIFY(!model.index(0, 0).data(Qt::DecorationRole).isNull());
    // Reading anew brings back the ordinary listing, which begins after the two favourites.
    model.selectAll(false, true);
    QCOMPARE(titles(model), QStringList({"i2", "i3"}));
}

void TestSelectionModels::baseFavouritesFallBackToGroup()
{
    addGroup(12, "Favourites");
    addProvider(121, 12, "f1");
    addProvider(122, 12, "f2");
    plainProfile(2);
    // With no favourites to take from the profile, the providers of group 12 are shown instead,
    // although the profile has items. Their item id is -1, which tells them from the null and 0
    // used elsewhere.
    ProvidersSelectModelBase none(50, 0);
    none.setProfileId(100);
    none.selectFavorites();
    QCOMPARE(titles(none), QStringList({"f1", "f2"}));
    QCOMPARE(none.index(0, 0).data(Qt::UserRole + 4), big(-1));
    QCOMPARE(none.index(0, 0).data(Qt::UserRole + 2), big(12));

    // A favourites count without a profile leads to the same group, but is logged as critical
    // first.
    ProvidersSelectModelBase unset(50, 3);
    LogRecorder log;
    unset.selectFavorites();
    QCOMPARE(titles(unset), QStringList({"f1", "f2"}));
    QCOMPARE(log.criticals().size(), 1);
    QCOMPARE(log.criticals().first().function,
             QStringLiteral("void ProvidersSelectModelBase::selectFavorites()"));
}

void TestSelectionModels::baseFilters()
{
    addGroup(7, "G7");
    addProvider(72, 7, "b");
    addProvider(71, 7, "a");
    addProfile(100);
    addProfile(200);
    addItem(1, 100, {{"sortOrder", 1}, {"title", "opens"}, {"subProfileId", 200}});
    addItem(21, 200, {{"sortOrder", 1}, {"title", "fav of sub"}});
    addItem(22, 200, {{"sortOrder", 2}, {"title", "sub item"}, {"providerId", 71}});
    addItem(23, 200, {{"sortOrder", 3}, {"title", "group list"}, {"providerGroupId", 7}, {"viewStyle", 1}});
    // One favourite is skipped. It applies to the listing of a sub-profile as well as to the
    // profile itself, so item 21 is missing below.
    ProvidersSelectModelBase model(50, 1);
    model.setProfileId(100);
    model.filterProviders(7, kGroupRole);
    QCOMPARE(titles(model), QStringList({"a", "b"}));
    QVERIFY(model.index(0, 0).data(Qt::UserRole + 4).isNull());
    QVERIFY(model.isProvider(model.index(0, 0)));
    QVERIFY(model.hasPreviousPage());
    model.filterProviders(200, kSubProfileRole);
    // The leading favourite of the sub-profile is skipped too.
    QStringList page = titles(model);
    QCOMPARE(page.first(), QStringLiteral("sub item"));
    // The opened group's providers follow the item, in no given order between themselves, so they
    // are sorted before comparing.
    page.removeFirst();
    page.sort();
    QCOMPARE(page, QStringList({"a", "b"}));
    QVERIFY(model.isProvider(model.index(0, 0)));
    QCOMPARE(model.getFormItem(model.index(0, 0)).id(), qint64(22));
}

void TestSelectionModels::baseFallbackAndPaging()
{
    addGroup(0, "G0");
    addGroup(15, "G15");
    // Ten groups count, as 0 and 15 are left out of the catalogue too. By five they fill two pages
    // exactly, so the second page must not promise a third.
    for (int i = 1; i <= 10; ++i)
        addGroup(i + 20, QStringLiteral("g%1").arg(i + 20));
    addFallbackItem(1, QVariant(), QVariant());  // the whole catalogue
    ProvidersSelectModelBase model(5, 0);
    QSignalSpy finished(&model, &ProvidersSelectModelBase::selectFinished);
    LogRecorder log;
    model.selectAll();  // no profile: logged, the fall-back fills the page
    QCOMPARE(log.criticals().size(), 1);
    QCOMPARE(log.criticals().first().function,
             QStringLiteral("void ProvidersSelectModelBase::selectAll(bool, bool)"));
    QVERIFY(log.criticals().first().file.endsWith("terminalgui/src/models/providersselectmodelbase.cpp"));
    QCOMPARE(model.columnCount(), 5);
    QVERIFY(!titles(model).contains("G0"));
    QVERIFY(model.hasNextPage());
    QVERIFY(!model.hasPreviousPage());
    model.nextPage();
    QCOMPARE(model.columnCount(), 5);
    QVERIFY(!model.hasNextPage());
    QVERIFY(model.hasPreviousPage());
    // As in the other model, turning past the end is allowed: it finishes with a row that has no
    // cells.
    model.nextPage();
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.columnCount(), 0);
    QCOMPARE(finished.count(), 3);
}

void TestSelectionModels::baseFilterBack()
{
    plainProfile(2);
    addGroup(7, "G7");
    addProvider(71, 7, "p71");
    ProvidersSelectModelBase model(50, 0);
    model.setProfileId(100);
    model.filterProviders(7, kGroupRole);
    // The result does not tell whether the step worked: it is false here, and the unfiltered list
    // is shown all the same.
    QVERIFY(!model.filterBack());
    QCOMPARE(titles(model), QStringList({"i1", "i2"}));
    // The unfiltered state went into the history: one more step back keeps it there.
    model.filterProviders(7, kGroupRole);
    QVERIFY(model.filterBack());
    QCOMPARE(titles(model), QStringList({"i1", "i2"}));
    QVERIFY(!model.filterBack());
    model.clearFilterHistory();
    QVERIFY(!model.filterBack());
}

void TestSelectionModels::baseSearch_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");

    QTest::newRow("name") << "Tele" << QStringList({"Telecom"});
    // The text is also looked for in the aliases, so "mobi" finds "mobile" as well as "mobi
    // water".
    QTest::newRow("alias") << "mobi" << QStringList({"Telecom", "Water"});
    QTest::newRow("phone in range") << "9161234567" << QStringList({"Water"});
    // The bounds themselves do not belong to the range: 9160000000 is the stored minimum and finds
    // nothing, while 9161234567 lies between the two.
    QTest::newRow("phone on the bound") << "9160000000" << QStringList();
    QTest::newRow("quote is plain text") << "O'Br" << QStringList({"O'Brien"});
    QTest::newRow("no match") << "zzz" << QStringList();
}

void TestSelectionModels::baseSearch()
{
    QFETCH(QString, text);
    QFETCH(QStringList, found);

    addGroup(7, "G7");
    addProvider(1, 7, "Telecom", "t", {{"aliases", "mobile"}});
    addProvider(2, 7, "Water", QVariant(), {{"aliases", "mobi water"}});
    addProvider(3, 7, "O'Brien");
    // The blocked and the disabled provider both match "Tele" by name, so their absence from the
    // first row shows that the search leaves them out.
    addProvider(4, 7, "Telecom blocked", QVariant(), {{"blocked", 1}});
    addProvider(5, 7, "Telecom disabled", QVariant(), {{"enabled", 0}});
    insert("defcodes",
           {{"regionId", 1},
            {"providerId", 2},
            {"minPhone", big(9160000000LL)},
            {"maxPhone", big(9169999999LL)}});
    ProvidersSelectModelBase model(50, 0);
    QSignalSpy finished(&model, &ProvidersSelectModelBase::selectFinished);
    model.selectByFilter(text);
    QCOMPARE(finished.count(), 1);
    QStringList page = titles(model);
    page.sort();
    QCOMPARE(page, found);
    for (const QVariant& id : roleValues(model, Qt::UserRole + 4))
        QCOMPARE(id, big(0));
}

void TestSelectionModels::baseSearchReuse()
{
    addGroup(7, "G7");
    for (int i = 1; i <= 3; ++i)
        addProvider(i, 7, QStringLiteral("Shop %1").arg(i));
    ProvidersSelectModelBase model(2, 0);
    model.selectByFilter("Shop");
    QCOMPARE(model.columnCount(), 2);
    QVERIFY(model.hasNextPage());
    // Added after the search to show that turning its pages works on the kept result: the second
    // page has "Shop 3" alone.
    addProvider(4, 7, "Shop 4");
    model.nextSearchPage();
    QCOMPARE(titles(model), QStringList({"Shop 3"}));
    QVERIFY(model.hasPreviousPage());
    model.previousSearchPage();
    // The second turn back has no page to go to, and the first page stays.
    model.previousSearchPage();
    QCOMPARE(model.columnCount(), 2);
    // An empty text is a new search: it matches every provider.
    model.selectByFilter(QString());
    QCOMPARE(model.columnCount(), 2);
    QVERIFY(model.hasNextPage());

    // An empty text before any search equals the kept one: no statement, the cache paged.
    ProvidersSelectModelBase fresh(2, 0);
    plainProfile(1);
    fresh.setProfileId(100);
    fresh.selectAll();
    fresh.selectByFilter(QString());
    QCOMPARE(titles(fresh), QStringList({"i1"}));
}

void TestSelectionModels::baseLookUps()
{
    addGroup(7, "G7");
    addProvider(71, 7, "p71");
    addProfile(100);
    addItem(1, 100, {{"sortOrder", 1}, {"title", "Pay"}, {"providerId", 71}, {"imgId", 0}});
    ProvidersSelectModelBase model(50, 0);
    model.setProfileId(100);
    QCOMPARE(model.profileId(), qint64(100));
    model.selectAll();
    QCOMPARE(model.getFormItem(model.index(0, 0)).title(), QStringLiteral("Pay"));
    // As in the other model, a missing item has id 0 and a missing provider has id -1.
    QCOMPARE(model.getFormItem(404).id(), qint64(0));
    QCOMPARE(model.getProvider(model.index(0, 0)).id(), qint64(71));
    QCOMPARE(model.getProvider(QModelIndex()).id(), qint64(-1));
    QVERIFY(!model.isSubProfile(model.index(0, 0)));
    QVERIFY(!model.isGroup(model.index(0, 0)));
    QCOMPARE(model.getGroupId(model.index(0, 0)), qint64(0));
    QCOMPARE(model.getSubProfileId(QModelIndex()), qint64(0));
}

void TestSelectionModels::baseFailures_data()
{
    // The action picks the load that the broken table belongs to, and the last column is the
    // signature expected in the log. A failed fall-back check stops this model, whereas the other
    // model goes on with an empty page.
    QTest::addColumn<QString>("sabotage");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("function");

    QTest::newRow("group statement") << "alter table providers rename to moved"
                                     << "group"
                                     << "void ProvidersSelectModelBase::selectAll(bool, bool)";
    QTest::newRow("sub-profile statement") << "alter table formProfiles rename to moved"
                                           << "sub"
                                           << "void ProvidersSelectModelBase::selectAll(bool, bool)";
    QTest::newRow("fall-back check") << "alter table profileitems rename to moved"
                                     << "top"
                                     << "void ProvidersSelectModelBase::selectAll(bool, bool)";
    QTest::newRow("fall-back statement") << "alter table groups rename to moved"
                                         << "top"
                                         << "void ProvidersSelectModelBase::selectAll(bool, bool)";
    QTest::newRow("search statement") << "alter table defcodes rename to moved"
                                      << "search"
                                      << "void ProvidersSelectModelBase::selectByFilter(QString)";
}

void TestSelectionModels::baseFailures()
{
    QFETCH(QString, sabotage);
    QFETCH(QString, action);
    QFETCH(QString, function);

    // Both profiles are left without items, so a top-level load has to go on to the fall-back
    // statements, which two of the rows break.
    addProfile(100);
    addProfile(200);
    ProvidersSelectModelBase model(50, 0);
    model.setProfileId(100);
    execAll(db(), {sabotage});
    QSignalSpy finished(&model, &ProvidersSelectModelBase::selectFinished);
    LogRecorder log;
    if (action == "group")
        model.filterProviders(7, kGroupRole);
    else if (action == "sub")
        model.filterProviders(200, kSubProfileRole);
    else if (action == "top")
        model.selectAll();
    else
        model.selectByFilter("text");
    QCOMPARE(finished.count(), 0);
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(!log.criticals().isEmpty());
    // The last critical line is compared, so an earlier one in the same load does not disturb the
    // check.
    QCOMPARE(log.criticals().last().function, function);
    QVERIFY(log.criticals().last().file.endsWith("terminalgui/src/models/providersselectmodelbase.cpp"));
    if (action == "search")
        QVERIFY(log.criticals().last().message.contains("sql error on select bu filter"));
    // Nothing was stored: a step back finds an empty history.
    QVERIFY(!model.filterBack());
}

QTEST_MAIN(TestSelectionModels)
#include "tst_selectionmodels.moc"
