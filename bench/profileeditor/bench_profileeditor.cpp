// A root profile of 10,000 elements (providers with images, system groups, sub-profiles,
// empty and removed elements, elements with image descriptors) over 50,000 providers. Opens
// the form profile editor offscreen (its root's first fill timed apart, as the difference
// to opening an empty profile), then makes 20 drops through the editor's model (inserts and
// swaps), each with its rebuild of the root's rows, counting the SQL statements of each
// fill. In the same run, the bare fill: one prepared query per table, and the same rows
// (three columns: texts, roles, icons) put into a bare item model shown in a tree view,
// rebuilt 20 times.

#include "abstractsettingsclass.h"
#include "appfolders.h"
#include "appsession.h"
#include "dbconnector.h"
#include "dbtestsupport.h"
#include "formprofileeditor.h"
#include "formprofileeditormodel.h"
#include "profileelementdragrecord.h"
#include "specialfileloader.h"
#include "usercachesettings.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QMimeData>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTreeView>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The sizes are tied to each other. Step 7919 in providerOf shares no factor with 50,000, so any
// 10,000 consecutive element numbers give 10,000 different providers. A kProviders that is a
// multiple of 7919 would break that.
constexpr int kProviders = 50000;
constexpr int kGroups = 200;
constexpr int kElements = 10000;
// Provider p uses icon file p % kIcons, so many providers share a file: 1 and 4001 both show
// p1.png.
constexpr int kIcons = 2000;
constexpr int kSubprofiles = 20;
constexpr int kDescriptors = 100;
// The drops in main use rows derived from the drop number, up to row 2,400 at drop 19. Raising
// this count needs a root with enough shown rows, and it must stay above 0 for the medians.
constexpr int kDrops = 20;
constexpr qint64 kRoot = 1;
constexpr qint64 kEmptyProfile = 2;
// Sub-profiles take ids 100 to 119, clear of the root (1) and the empty profile (2).
constexpr qint64 kFirstSub = 100;

QTextStream out(stdout);
// Shared by all traced connections and never reset by the callback. Each measurement sets it to 0
// before its timer starts and reads it afterwards.
int g_statements = 0;

// SQLite calls this when a prepared statement starts running, so a query prepared once and
// executed many times counts once per execution. The mask given in traceConnection already limits
// events to SQLITE_TRACE_STMT.
int traceStatement(unsigned type, void*, void*, void*)
{
    if (type == SQLITE_TRACE_STMT)
        ++g_statements;
    return 0;
}

// Reaches the raw SQLite handle under the Qt connection and hooks the counter to it. The hook
// belongs to that one handle, so each connection whose statements should count needs its own call.
bool traceConnection(const QSqlDatabase& db)
{
    const QVariant handle = db.driver()->handle();
    // Validity is tested first because typeName() of an invalid variant is null, which strcmp must
    // not get. The type name then guards the cast below: another driver's handle is not a sqlite3
    // pointer.
    if (!handle.isValid() || std::strcmp(handle.typeName(), "sqlite3*") != 0)
        return false;
    sqlite3* connection = *static_cast<sqlite3* const*>(handle.data());
    return connection
        && sqlite3_trace_v2(connection, SQLITE_TRACE_STMT, traceStatement, nullptr) == SQLITE_OK;
}

// Goes through nanoseconds to keep fractions of a millisecond, which elapsed() would cut off.
double msSince(const QElapsedTimer& timer)
{
    return timer.nsecsElapsed() / 1e6;
}

// Takes the values by copy, so the caller's order survives the sort. For an even count it returns
// the upper of the two middle values: of 20 drops the 11th smallest. An empty vector makes at()
// throw.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// Ends in a slash, so callers append a file name directly.
QString iconsDir()
{
    return QDir::fromNativeSeparators(AppFolders::subFolder(QStringLiteral("providericons")))
        + QLatin1Char('/');
}

QByteArray pngBytes(Qt::GlobalColor colour)
{
    QByteArray png;
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(colour);
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The format is named because a buffer has no file suffix from which to derive it.
    image.save(&buffer, "PNG");
    return png;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// Executes the bound query and prints the database's error on failure. generate returns false at
// the first such failure, and main then ends with exit code 1.
bool run(QSqlQuery& query)
{
    if (query.exec())
        return true;
    out << "generate: " << query.lastError().text() << "\n";
    return false;
}

// The kind of the root's element i.
enum Kind { ProviderKind, GroupKind, SubKind, EmptyKind, RemovedKind, DescriptorKind };
// Repeats a pattern of 20 elements: 14 providers, 2 groups, then one each of sub-profile, empty,
// removed and descriptor. Over 10,000 elements that makes 7,000, 1,000 and 500 of each of the last
// four, so 9,500 elements are not removed.
Kind kindOf(int i)
{
    const int r = i % 20;
    if (r < 14)
        return ProviderKind;
    if (r < 16)
        return GroupKind;
    if (r == 16)
        return SubKind;
    if (r == 17)
        return EmptyKind;
    if (r == 18)
        return RemovedKind;
    return DescriptorKind;
}

// Scatters neighbouring elements over the provider table while keeping the result within 1 to
// kProviders, so the ids match existing rows. Element 0 gets provider 1, element 1 gets 7920, and
// element 7 gets 5434 (55,433 wraps to 5,433, plus 1).
qint64 providerOf(int i)
{
    return 1 + (qint64(i) * 7919) % kProviders;
}

// Writes the icon files, then fills the tables in one transaction, each through a query prepared
// once and run per row. Values bind by position, so the order of addBindValue calls must follow
// the placeholders. The database copy still refers to the caller's connection.
bool generate(QSqlDatabase db)
{
    QDir().mkpath(iconsDir());
    const QByteArray png = pngBytes(Qt::blue);
    for (int i = 0; i < kIcons; ++i)
        writeFile(iconsDir() + QStringLiteral("p%1.png").arg(i), png);
    QDir().mkpath(AppFolders::subFolder(QStringLiteral("formpPofileIcons")));
    const QByteArray descriptorPng = pngBytes(Qt::red);
    // The file name is the hash in hexadecimal, an underscore and the descriptor's name, the same
    // parts the fileDescriptors rows hold below. Number 19 gives abc013_d19.png, and bareRead
    // rebuilds that path from its row.
    for (int i = 0; i < kDescriptors; ++i)
        writeFile(SpecialFileLoader::formProfileIconsDir()
                      + QStringLiteral("%1_d%2.png").arg(0xabc000 + i, 0, 16).arg(i),
                  descriptorPng);

    // One transaction for all inserts: without it SQLite would commit each of the 60,000-odd rows
    // on its own, which is far slower.
    db.transaction();
    QSqlQuery query(db);
    query.prepare(QStringLiteral("insert into groups (id, name) values (?, ?)"));
    for (int g = 1; g <= kGroups; ++g) {
        query.addBindValue(g);
        query.addBindValue(QStringLiteral("Group %1").arg(g));
        if (!run(query))
            return false;
    }
    query.prepare(
        QStringLiteral("insert into providers (id, groupId, name, imageFileName) values (?, ?, ?, ?)"));
    for (int p = 1; p <= kProviders; ++p) {
        query.addBindValue(p);
        // Gives groups 1 to 200, matching the ids just inserted: provider 199 falls in group 200,
        // provider 200 in group 1.
        query.addBindValue(1 + p % kGroups);
        query.addBindValue(QStringLiteral("Provider %1").arg(p));
        // Every third provider has no image. The name is stored without its suffix, which bareRead
        // adds when it builds the path.
        query.addBindValue(p % 3 == 0 ? QString() : QStringLiteral("p%1").arg(p % kIcons));
        if (!run(query))
            return false;
    }
    query.prepare(QStringLiteral(
        "insert into fileDescriptors (id, dealerId, name, kindId, dataHash) values (?, 1001, ?, 1, ?)"));
    for (int d = 0; d < kDescriptors; ++d) {
        // Ids start at 1 because an imgId of 0 in an element means that it has no descriptor.
        query.addBindValue(1 + d);
        query.addBindValue(QStringLiteral("d%1.png").arg(d));
        query.addBindValue(QStringLiteral("%1").arg(0xabc000 + d, 0, 16));
        if (!run(query))
            return false;
    }
    query.prepare(QStringLiteral("insert into formProfiles (id, dealerId, name, edited, options, "
                                 "imageFileName) values (?, 1001, ?, 0, ?, ?)"));
    // Binds to the shared query, so it may be called only while the formProfiles insert is the one
    // prepared, that is, before the next prepare.
    const auto profile = [&](qint64 id, const QString& name, int options, const QString& image) {
        query.addBindValue(id);
        query.addBindValue(name);
        query.addBindValue(options);
        query.addBindValue(image);
        return run(query);
    };
    if (!profile(kRoot, QStringLiteral("Big root"), 0, QString())
        || !profile(kEmptyProfile, QStringLiteral("Empty"), 0, QString()))
        return false;
    for (int s = 0; s < kSubprofiles; ++s) {
        if (!profile(kFirstSub + s, QStringLiteral("Custom %1").arg(s), 1,
                     s % 2 ? QStringLiteral("p%1.png").arg(s) : QString()))
            return false;
    }
    query.prepare(QStringLiteral(
        "insert into formProfileItems (id, profileId, providerId, providerGroupId, subProfileId, "
        "sortOrder, title, imgId, removed, edited, tempId) values (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?)"));
    // Runs on across the root's and the sub-profiles' elements, so ids stay unique: the root takes
    // 1 to 10,000 and the sub-profiles 10,001 to 10,100.
    qint64 itemId = 1;
    // Like the profile lambda, it depends on the statement currently prepared in the shared query.
    // At most one of provider, group and sub is above 0 in the calls below, and that one decides
    // what the element is; all three at 0 make an empty element.
    const auto item = [&](qint64 owner, qint64 provider, qint64 group, qint64 sub, int order,
                          const QString& title, qint64 imgId, int removed, const QString& uid) {
        query.addBindValue(itemId++);
        query.addBindValue(owner);
        query.addBindValue(provider);
        query.addBindValue(group);
        query.addBindValue(sub);
        query.addBindValue(order);
        query.addBindValue(title);
        query.addBindValue(imgId);
        query.addBindValue(removed);
        query.addBindValue(uid);
        return run(query);
    };
    for (int i = 0; i < kElements; ++i) {
        bool ok = true;
        // Multiples of 5 fall on pattern places 0, 5, 10 and 15, so among the elements only some
        // providers and groups carry their own title. The others must get their name from a
        // lookup.
        const QString title = i % 5 == 0 ? QStringLiteral("Title %1").arg(i) : QString();
        switch (kindOf(i)) {
        case ProviderKind:
            ok = item(kRoot, providerOf(i), 0, 0, i, title, 0, 0, QString());
            break;
        case GroupKind:
            ok = item(kRoot, 0, 1 + i % kGroups, 0, i, title, 0, 0, QString());
            break;
        case SubKind:
            ok = item(kRoot, 0, 0, kFirstSub + i % kSubprofiles, i, title, 0, 0,
                      QStringLiteral("uid-%1").arg(i));
            break;
        case EmptyKind:
            ok = item(kRoot, 0, 0, 0, i, QString(), 0, 0, QString());
            break;
        case RemovedKind:
            ok = item(kRoot, providerOf(i), 0, 0, i, title, 0, 1, QString());
            break;
        case DescriptorKind:
            // Descriptor ids are one above the number in their file name: element 19 gets imgId
            // 20, whose file is abc013_d19.png.
            ok = item(kRoot, providerOf(i), 0, 0, i, title, 1 + i % kDescriptors, 0, QString());
            break;
        }
        if (!ok)
            return false;
    }
    for (int s = 0; s < kSubprofiles; ++s) {
        for (int k = 0; k < 5; ++k) {
            // The five elements of each sub-profile use provider numbers 0 to 99 in turn, the same
            // providers that the root's first 100 places would give.
            if (!item(kFirstSub + s, providerOf(s * 5 + k), 0, 0, k, QString(), 0, 0, QString()))
                return false;
        }
    }
    return db.commit();
}

// The bare reference: one prepared query per table and the same rows in a bare model.
struct BareRow
{
    QString name;
    QString kind;
    QString image;
    // Item role under which id is stored. 0 marks an empty element, for which bareFill stores no
    // id.
    int role = 0;
    qint64 id = 0;
    int position = 0;
};

// Reads the root's elements first, then one lookup table per kind of reference, and joins them in
// memory. The number of queries therefore stays at five however many elements there are.
std::vector<BareRow> bareRead(QSqlDatabase db)
{
    std::vector<BareRow> rows;
    QSqlQuery items(db);
    // Lets Qt skip caching rows already passed, as the result is read once from start to end.
    items.setForwardOnly(true);
    items.prepare(
        QStringLiteral("select providerId, providerGroupId, subProfileId, title, imgId, removed from "
                       "formProfileItems where profileId = ? order by sortOrder"));
    items.addBindValue(kRoot);
    items.exec();
    struct Raw
    {
        // The member order differs from the column order of the query: imgId (column 4) comes
        // before title (column 3). The braces in the loop below follow this order, so change both
        // together.
        qint64 provider, group, sub, imgId;
        QString title;
        int position;
    };
    std::vector<Raw> raws;
    int position = 0;
    while (items.next()) {
        if (items.value(5).toInt() == 0)
            raws.push_back({items.value(0).toLongLong(), items.value(1).toLongLong(),
                            items.value(2).toLongLong(), items.value(4).toLongLong(),
                            items.value(3).toString(), position});
        // Counts removed elements too, so a position is the place in the stored order and not the
        // row shown. With element 18 removed, element 19 keeps position 19 although it is shown as
        // row 18.
        ++position;
    }
    QHash<qint64, QPair<QString, QString>> providers;
    QSqlQuery providerQuery(db);
    providerQuery.setForwardOnly(true);
    // The inner select limits the read to providers the root refers to, at most 8,000 of the
    // 50,000. Removed elements are not filtered here; their providers are read but end up in no
    // row.
    providerQuery.prepare(QStringLiteral("select id, name, imageFileName from providers where id in (select "
                                         "providerId from formProfileItems where profileId = ?)"));
    providerQuery.addBindValue(kRoot);
    providerQuery.exec();
    while (providerQuery.next())
        providers.insert(providerQuery.value(0).toLongLong(),
                         {providerQuery.value(1).toString(), providerQuery.value(2).toString()});
    QHash<qint64, QString> groups;
    QSqlQuery groupQuery(db);
    groupQuery.prepare(QStringLiteral("select id, name from groups"));
    groupQuery.exec();
    while (groupQuery.next())
        groups.insert(groupQuery.value(0).toLongLong(), groupQuery.value(1).toString());
    QHash<qint64, QString> profiles;
    QSqlQuery profileQuery(db);
    profileQuery.prepare(QStringLiteral("select id, name from formProfiles"));
    profileQuery.exec();
    while (profileQuery.next())
        profiles.insert(profileQuery.value(0).toLongLong(), profileQuery.value(1).toString());
    QHash<qint64, QString> descriptors;
    QSqlQuery descriptorQuery(db);
    descriptorQuery.prepare(QStringLiteral("select id, dataHash, name from fileDescriptors"));
    descriptorQuery.exec();
    // Keyed by descriptor id, with the full path already put together, so the join below needs a
    // single lookup.
    while (descriptorQuery.next())
        descriptors.insert(descriptorQuery.value(0).toLongLong(),
                           SpecialFileLoader::formProfileIconsDir() + descriptorQuery.value(1).toString()
                               + QLatin1Char('_') + descriptorQuery.value(2).toString());
    for (const Raw& raw : raws) {
        BareRow row;
        row.position = raw.position;
        // The first id above 0 decides the kind. An element's own title replaces the looked-up
        // name in the first column, while the type column still shows the stored name: element 0
        // reads "Title 0" and "provider: 1 Provider 1".
        if (raw.provider > 0) {
            const auto p = providers.value(raw.provider);
            row.name = raw.title.isEmpty() ? p.first : raw.title;
            row.kind = QStringLiteral("provider: %1 %2").arg(raw.provider).arg(p.first);
            // An element's descriptor image takes precedence over the provider's own. Without
            // either, the path stays empty and bareFill sets no icon.
            row.image = raw.imgId
                ? descriptors.value(raw.imgId)
                : (p.second.isEmpty() ? QString() : iconsDir() + p.second + QStringLiteral(".png"));
            row.role = Qt::UserRole + 3;
            row.id = raw.provider;
        } else if (raw.group > 0) {
            row.name = raw.title.isEmpty() ? groups.value(raw.group) : raw.title;
            row.kind = QStringLiteral("system group: %1").arg(groups.value(raw.group));
            row.role = Qt::UserRole + 2;
            row.id = raw.group;
        } else if (raw.sub > 0) {
            row.name = raw.title.isEmpty() ? profiles.value(raw.sub) : raw.title;
            row.kind = QStringLiteral("user grouppa: %1 %2").arg(raw.sub).arg(profiles.value(raw.sub));
            row.role = Qt::UserRole + 1;
            row.id = raw.sub;
        } else {
            row.name = QStringLiteral("empty");
            row.kind = QStringLiteral("undefined");
        }
        rows.push_back(row);
    }
    return rows;
}

// Replaces all children of the parent. The icon cache belongs to the caller and outlives the call,
// so the first fill pays for creating the icons and later rebuilds reuse them.
void bareFill(QStandardItem* parent, const std::vector<BareRow>& rows, QHash<QString, QIcon>& icons)
{
    // Deletes the previous rows and their items, so pointers or indexes to them must not be kept
    // across a call. The parent itself stays and can be filled again.
    parent->setRowCount(0);
    for (const BareRow& row : rows) {
        auto* name = new QStandardItem(row.name);
        auto* image = new QStandardItem;
        name->setData(row.position, Qt::UserRole + 10);
        if (row.role)
            name->setData(row.id, row.role);
        if (!row.image.isEmpty()) {
            auto found = icons.find(row.image);
            // Keyed by path, so rows that share a file also share one QIcon.
            if (found == icons.end())
                found = icons.insert(row.image, QIcon(row.image));
            image->setIcon(found.value());
            name->setData(row.image, Qt::UserRole + 11);
        }
        // Sub-profiles and groups get an empty child, which makes the tree view show them as
        // expandable.
        if (row.role == Qt::UserRole + 1 || row.role == Qt::UserRole + 2)
            name->appendRow(new QStandardItem);
        // The model takes ownership of the three items here.
        parent->appendRow({name, image, new QStandardItem(row.kind)});
    }
}

}  // namespace

// Prepares a private environment and database, then measures in a fixed order: first fill, bare
// first fill, opening on the root, rebuilds, drops. The order matters, as first fills are meant to
// meet cold caches and the drops change the root.
int main(int argc, char** argv)
{
    // Runs without a display: the offscreen platform unless another one is asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Drops debug messages and sends the rest to stderr, so that stdout carries only the results.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type != QtDebugMsg)
            fprintf(stderr, "%s\n", qPrintable(message));
    });
    QTemporaryDir folder;
    QTemporaryDir settingsFolder;
    if (!folder.isValid() || !settingsFolder.isValid())
        return 1;
    // The data folder and the settings are pointed at temporary folders before the first settings
    // object is made, which keeps the run away from the user's own files. Both folders are deleted
    // when main returns.
    qputenv(AppFolders::kOverrideVariable, folder.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", settingsFolder.path().toUtf8());
    qputenv("XDG_CONFIG_DIRS", settingsFolder.path().toUtf8());
    AbstractSettingsClass::setScope(QSettings::UserScope);
    AbstractSettingsClass::setApplicationName(QStringLiteral("PelmarkProfileEditorBench"));
    UserCacheSettings().setLastDealer(QStringLiteral("1001"));
    AppSession login;
    // The dealer must be the one generate writes into the profiles and descriptors, 1001.
    login.setDealerId(1001);
    AppSession::setCurrentSession(login);
    SpecialFileLoader::install();

    // A database made and migrated as the start-up does.
    if (!DbTestSupport::createReadyDatabase()) {
        out << "the database could not be created\n";
        return 1;
    }
    DbConnector connector(false, nullptr);
    if (!generate(DbTestSupport::connection(connector)))
        return 1;
    DbConnector readOnly(true, nullptr);
    // Both connections are hooked, and only after the data is generated. Statements from either
    // add to the same counter.
    if (!traceConnection(DbTestSupport::connection(connector))
        || !traceConnection(DbTestSupport::connection(readOnly))) {
        out << "cannot trace the database connections\n";
        return 1;
    }

    // The editor: an empty profile first (the dialog, its views and their queries), then
    // the root of 10,000 elements.
    QElapsedTimer timer;
    {
        // Warms what any first dialog pays once (fonts, styles, plug-ins).
        FormProfileEditor warm(nullptr, kEmptyProfile, nullptr);
        warm.show();
        QCoreApplication::processEvents();
    }
    // The root's first fill, timed apart: an editor on an empty profile gets the root as a
    // sub-profile element, and expanding that row fills the root's elements into it with
    // the editor's caches still cold.
    double firstFill = 0;
    int fillStatements = 0;
    {
        FormProfileEditor empty(nullptr, kEmptyProfile, nullptr);
        empty.show();
        QCoreApplication::processEvents();
        auto* emptyTree = empty.findChild<QTreeView*>(QStringLiteral("tvEditorTree"));
        auto* emptyModel = qobject_cast<FormProfileEditorModel*>(emptyTree->model());
        QMimeData record;
        // The fifth argument is the sub-profile, here the root itself. The drop onto no particular
        // row puts it into the empty profile.
        ProfileElementDragRecord::store(&record,
                                        ProfileElementDragRecord::element(0, QString(), 0, 0, kRoot, 0, 0));
        emptyModel->dropMimeData(&record, Qt::CopyAction, -1, -1, QModelIndex());
        // The first child of the profile's top row, which is the element just dropped.
        const QModelIndex subRow = emptyModel->index(0, 0, emptyModel->index(0, 0));
        // Reset after the drop, so that neither its time nor its statements count towards the
        // fill.
        g_statements = 0;
        timer.restart();
        emptyTree->expand(subRow);
        // Runs the pending layout and paint events while the timer is still going; expanding alone
        // would leave that part out. The bare side ends its timing in the same way.
        QCoreApplication::processEvents();
        firstFill = msSince(timer);
        fillStatements = g_statements;
    }
    // The bare reference on the same rows, its first fill right after the editor's.
    QStandardItemModel bareModel;
    QTreeView bareView;
    bareView.setModel(&bareModel);
    bareView.show();
    QHash<QString, QIcon> icons;
    // Covers the queries, the join, the items, the icons and the display, as the editor's first
    // fill does. The icon cache is still empty here.
    timer.restart();
    const std::vector<BareRow> rows = bareRead(DbTestSupport::connection(readOnly));
    bareModel.setHorizontalHeaderLabels(
        {QStringLiteral("Profile structure"), QStringLiteral("Image"), QStringLiteral("Type")});
    auto* bareRoot = new QStandardItem(QStringLiteral("Big root"));
    bareModel.appendRow({bareRoot, new QStandardItem, new QStandardItem});
    bareFill(bareRoot, rows, icons);
    bareView.expand(bareRoot->index());
    QCoreApplication::processEvents();
    const double bareFirst = msSince(timer);
    std::vector<double> bareRebuilds;
    // Set before the constructor, so the count includes the queries made while the dialog is
    // built.
    g_statements = 0;
    timer.restart();
    auto editor = std::make_unique<FormProfileEditor>(nullptr, kRoot, nullptr);
    editor->show();
    QCoreApplication::processEvents();
    const double rootOpen = msSince(timer);
    const int openStatements = g_statements;
    auto* tree = editor->findChild<QTreeView*>(QStringLiteral("tvEditorTree"));
    auto* model = qobject_cast<FormProfileEditorModel*>(tree->model());
    const QModelIndex root = model->index(0, 0);
    // Printed beside the 10,000 stored elements. The bare side shows 9,500 rows, as it leaves out
    // the 500 removed ones.
    const int shownRows = model->rowCount(root);

    std::vector<double> plainRebuilds;
    for (int r = 0; r < 5; ++r) {
        timer.restart();
        // The slot is called by its name as text, so the compiler does not notice a rename:
        // invokeMethod would return false and the loop would time an empty event queue.
        QMetaObject::invokeMethod(editor.get(), "on_tvEditorTree_expanded",
                                  Q_ARG(QModelIndex, model->index(0, 0)));
        QCoreApplication::processEvents();
        plainRebuilds.push_back(msSince(timer));
    }
    std::vector<double> drops;
    int dropStatements = 0;
    for (int d = 0; d < kDrops; ++d) {
        // Fetched anew in every round, because a plain QModelIndex does not survive the rebuild
        // made by the previous drop.
        const QModelIndex parent = model->index(0, 0);
        std::unique_ptr<QMimeData> data;
        int row = -1;
        QModelIndex target = parent;
        if (d % 2 == 0) {
            // A provider inserted between two rows of the root.
            data.reset(new QMimeData);
            ProfileElementDragRecord::store(
                data.get(),
                ProfileElementDragRecord::element(0, QString(), providerOf(d * 13 + 5), 0, 0, 0, 0));
            // Even drops insert before rows 100, 200 and so on up to 1,000, with the root as the
            // parent.
            row = 100 + d * 50;
        } else {
            // A row of the root swapped with another one.
            const QModelIndex source = model->index(10 + d, 0, parent);
            // Passes all three columns of the row, as dragging a selected row in the tree would.
            // The caller owns the returned data, hence the unique_ptr.
            data.reset(
                model->mimeData({source, source.sibling(source.row(), 1), source.sibling(source.row(), 2)}));
            // Odd drops take rows 11 to 29 and aim at rows 600 to 2,400, so source and target
            // never coincide. Here row stays -1 and the target is the row itself.
            target = model->index(500 + d * 100, 0, parent);
        }
        g_statements = 0;
        timer.restart();
        // With row and column at -1 the drop lands on the target item; with a row and column 0 it
        // goes between two children of the target.
        model->dropMimeData(data.get(), Qt::MoveAction, row, row < 0 ? -1 : 0, target);
        QCoreApplication::processEvents();
        drops.push_back(msSince(timer));
        // The counter starts at 0 for each drop, so the total leaves out whatever ran between
        // drops.
        dropStatements += g_statements;
        // A bare rebuild right after each drop, so that both meet the same load of the machine.
        timer.restart();
        bareFill(bareRoot, rows, icons);
        QCoreApplication::processEvents();
        bareRebuilds.push_back(msSince(timer));
    }
    // The tree, the model and the indexes taken from them belong to the editor and are not valid
    // after this.
    editor.reset();

    out << QString::asprintf("elements %d, shown rows %d, providers %d\n", kElements, shownRows, kProviders);
    out << QString::asprintf(
        "editor open on the root: %.1f ms (%d statements, the providers and profiles views "
        "included)\n",
        rootOpen, openStatements);
    out << QString::asprintf("root's first fill: %.1f ms (%d statements)\n", firstFill, fillStatements);
    out << QString::asprintf("drops: median %.1f ms, max %.1f ms, %d statements in %d drops\n", median(drops),
                             *std::max_element(drops.begin(), drops.end()), dropStatements, kDrops);
    out << QString::asprintf("editor rebuild of the root without a change: median %.1f ms\n",
                             median(plainRebuilds));
    out << QString::asprintf("bare: first fill %.1f ms, rebuild median %.1f ms\n", bareFirst,
                             median(bareRebuilds));
    // The drop ratio divides one median by the other; it is not the median of the ratios of each
    // round.
    out << QString::asprintf("ratios: first fill %.2f, median drop %.2f\n", firstFill / bareFirst,
                             median(drops) / median(bareRebuilds));
    // The goals are only printed. The exit code stays 0 whether or not they are met, so a caller
    // has to read these lines.
    out << QString::asprintf("goal first fill: %.2f (at most 2)\n", firstFill / bareFirst);
    out << QString::asprintf("goal median drop: %.2f (at most 1.5)\n", median(drops) / median(bareRebuilds));
    out.flush();
    return 0;
}
