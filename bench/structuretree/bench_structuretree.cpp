// A project of about 200 screens (custom input screens of 40 providers, group and
// sub-profile screens, keyboards, quick search and popup screens, two plug-ins) whose forms
// hold 5,000 widgets, with a providers screen of 60 cells, bound to a profile whose cells
// hold groups, sub-profiles and providers with images, over a database of 2,000
// providers. Times 20 rebuilds of the structure panel and one expansion of a sub-profile
// node, counting per rebuild the reads of the form profiles, the SQL statements run and
// the form files read; and, in the same run, the bare fill: one prepared query per table,
// one JSON parse per counted form, and the same rows, texts, roles and icons put into a
// bare item model shown in a tree view with the same nodes expanded. Rebuild and bare fill
// take turns; the goals come from each round's CPU-time ratio (the work waits for no
// file or timer): the median of the rounds, and the rounds around the 20th against those
// around the 2nd.

#include "abstractsettingsclass.h"
#include "appfolders.h"
#include "appsession.h"
#include "dbconnector.h"
#include "dbtestsupport.h"
#include "formprofilesloader.h"
#include "formproject.h"
#include "providerformprofileitem.h"
#include "providersselectmodel.h"
#include "recordingscratcheditor.h"
#include "screencellscache.h"
#include "sessionmanager.h"
#include "specialfileloader.h"
#include "structuretree.h"
#include "usercachesettings.h"
#include "widgetnames.h"

#include "../support/benchclock.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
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
#include <vector>

namespace {

// The sizes below depend on each other through the ids built from them: groups run 1 to 100,
// providers 1 to 2,000, and form profiles 1 to 61, with 1 the root, 2 to 13 the sub-profiles and
// the rest filler. A change to one has to keep the ids used by rootItems, generate and makeProject
// inside these ranges.
constexpr int kProviders = 2000;
constexpr int kGroups = 100;
constexpr int kInputProviders = 40;
// The first 25 input providers get three screens and the other 15 get two, so 25 * 3 + 15 * 2 =
// 105 provider screens are written.
constexpr int kThirdScreens = 25;
// Equal to the number of group cells in rootItems, which use groups 1 to 20, so in the bare fill a
// group cell finds its custom screen and shows the check icon.
constexpr int kGroupScreens = 20;
constexpr int kSubprofiles = 12;
// Fewer than kSubprofiles, so both cases occur: sub-profiles 2 to 11 have a screen of their own,
// 12 and 13 have none and their cells stay without the check icon.
constexpr int kSubprofileScreens = 10;
constexpr int kOtherProfiles = 48;
// Rows times columns gives both the size of the provider table in the form and the number of items
// in the root profile, so the 60 cells are filled exactly and none is left over.
constexpr int kCellRows = 6;
constexpr int kCellColumns = 10;
constexpr int kWidgetsPerForm = 25;
// The drift figure at the end takes five rounds from index 1 and the last five. With 20 runs these
// are indexes 1 to 5 and 15 to 19; fewer than 11 runs would make the two windows overlap.
constexpr int kRuns = 20;
constexpr qint64 kRootProfile = 1;

QTextStream out(stdout);

// Holds the counts since the last reset. A read of the form profiles raises both fields, so
// profileReads is a part of statements and not an addition to it.
struct SqlCounter
{
    int statements = 0;
    int profileReads = 0;
};
// Global because the trace callback is a plain C function registered without a context pointer.
// main assigns a fresh counter right before a measured step and prints it right after.
SqlCounter g_sql;

// SQLite calls this as a statement starts to run. For this event the third argument is the
// prepared statement, from which sqlite3_sql gives the text as it was prepared, with placeholders
// and not the bound values.
int traceStatement(unsigned type, void*, void* statement, void*)
{
    if (type != SQLITE_TRACE_STMT)
        return 0;
    ++g_sql.statements;
    const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
    // The whole text is compared, letter case and spacing included. If the code that reads the
    // profiles words its query differently, the read still counts as a statement but no longer as
    // a profile read. The bare fill names its columns, so its own query never matches.
    if (sql && std::strcmp(sql, "select * from formProfiles") == 0)
        ++g_sql.profileReads;
    return 0;
}

// Reaches the SQLite connection under the Qt driver and registers the callback on it. SQLite
// traces per connection, so main calls this once for the writing connection and once for the
// read-only one.
bool traceConnection(const QSqlDatabase& db)
{
    // The driver hands out its native handle as a QVariant holding a sqlite3 pointer. The type
    // name is checked before the cast below, because with another driver the variant would hold a
    // different type and the cast would read it wrongly.
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || std::strcmp(handle.typeName(), "sqlite3*") != 0)
        return false;
    sqlite3* connection = *static_cast<sqlite3* const*>(handle.data());
    return connection
        && sqlite3_trace_v2(connection, SQLITE_TRACE_STMT, traceStatement, nullptr) == SQLITE_OK;
}

// Goes through nanoseconds to keep the fraction; the timer's own millisecond value is a whole
// number and would flatten short steps such as a single profile read.
double msSince(const QElapsedTimer& timer)
{
    return timer.nsecsElapsed() / 1e6;
}

using benchclock::median;

// Runs a query that is already prepared and bound. On failure it prints the label and the driver's
// error text, so callers only have to pass the false on.
bool exec(QSqlQuery& query, const char* what)
{
    if (query.exec())
        return true;
    out << what << ": " << query.lastError().text() << "\n";
    return false;
}

// Ends with a slash, so callers append a bare file name. The database rows hold only such names,
// and the bare fill puts this folder in front of them again.
QString iconsDir()
{
    return QDir::fromNativeSeparators(AppFolders::subFolder(QStringLiteral("providericons")))
        + QLatin1Char('/');
}

void writeIcon(const QString& name)
{
    // The 4 by 4 image is encoded on the first call and its bytes are kept, so the roughly 2,000
    // later calls only write a file. The folder has to exist by then; generate creates it before
    // the first icon.
    static QByteArray png;
    if (png.isEmpty()) {
        QImage image(4, 4, QImage::Format_ARGB32);
        image.fill(Qt::blue);
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    QFile file(iconsDir() + name);
    if (file.open(QIODevice::WriteOnly))
        file.write(png);
}

// The root profile's 60 items: 20 groups, 20 sub-profile cells, 20 providers.
struct RootItem
{
    qint64 id = 0;
    qint64 providerId = 0;
    qint64 groupId = 0;
    qint64 subprofileId = 0;
    QString title;
    QString image;
};

// Lays out the root profile by index, in a repeating pattern of group, sub-profile and provider.
// It is a pure function of the constants. The ids start at 10000 and those of the other profiles'
// items at 20001, so the two ranges do not meet.
QList<RootItem> rootItems()
{
    QList<RootItem> items;
    for (int i = 0; i < kCellRows * kCellColumns; ++i) {
        RootItem item;
        item.id = 10000 + i;
        if (i % 3 == 0) {
            item.groupId = 1 + i / 3;
            // Even indexes here are multiples of 6, so half of the group cells carry an image of
            // their own. Index 6 gives group 3 with item6.png, index 3 gives group 2 without an
            // image.
            item.image = i % 2 == 0 ? QStringLiteral("item%1.png").arg(i) : QString();
        } else if (i % 3 == 1) {
            // The 20 sub-profile cells share 12 sub-profiles, so some appear twice: index 1 and
            // index 37 both lead to sub-profile 2. Cells with an even index have a title, the
            // others fall back on the profile's name.
            item.subprofileId = 2 + (i / 3) % kSubprofiles;
            item.title = i % 2 == 0 ? QStringLiteral("Sub %1").arg(i) : QString();
        } else {
            // The factor 37 spreads the cells over the provider table instead of taking
            // neighbours: index 2 gives provider 75, index 8 gives 297, index 59 gives 184. The
            // remainder keeps the id between 1 and 2,000.
            item.providerId = 1 + (i * 37) % kProviders;
            item.title = i % 4 == 0 ? QStringLiteral("Title %1").arg(i) : QString();
        }
        items.append(item);
    }
    return items;
}

// Fills the tables in one transaction, so SQLite does not have to commit to disk for each of the
// nearly 3,000 rows. The same query object is prepared anew per table and then only rebound. Any
// failing insert returns false before the commit, and main then ends the run.
bool generate(QSqlDatabase db)
{
    if (!db.transaction())
        return false;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("insert into groups (id, name) values (?, ?)"));
    for (int g = 1; g <= kGroups; ++g) {
        query.bindValue(0, g);
        query.bindValue(1, QStringLiteral("Group %1").arg(g));
        if (!exec(query, "group"))
            return false;
    }
    QDir().mkpath(iconsDir());
    query.prepare(QStringLiteral("insert into providers (id, groupId, name, imageFileName, enabled, blocked) "
                                 "values (?, ?, ?, ?, 1, 0)"));
    for (int p = 1; p <= kProviders; ++p) {
        query.bindValue(0, p);
        query.bindValue(1, 1 + p % kGroups);
        query.bindValue(2, QStringLiteral("Provider %1").arg(p));
        query.bindValue(3, QStringLiteral("p%1.png").arg(p));
        writeIcon(QStringLiteral("p%1.png").arg(p));
        if (!exec(query, "provider"))
            return false;
    }
    query.prepare(QStringLiteral("insert into formProfiles (id, dealerId, name, localUid, options) "
                                 "values (?, 1001, ?, ?, ?)"));
    const int profiles = 1 + kSubprofiles + kOtherProfiles;
    for (int f = 1; f <= profiles; ++f) {
        query.bindValue(0, f);
        query.bindValue(1, f == 1 ? QStringLiteral("Root") : QStringLiteral("Profile %1").arg(f));
        // The uid is what the project refers to: makeProject builds the same "sub-2", "sub-3"
        // texts for its screens and binds "root-uid", so both places have to change together.
        query.bindValue(2, f == 1 ? QStringLiteral("root-uid") : QStringLiteral("sub-%1").arg(f));
        // Only the root has options 0. The bare fill turns 0 into "Provider form profile" and any
        // other value into "User group", so the rows of the custom sub-profile screens read "User
        // group".
        query.bindValue(3, f == 1 ? 0 : 1);
        if (!exec(query, "profile"))
            return false;
    }
    query.prepare(QStringLiteral("insert into formProfileItems (id, profileId, providerId, providerGroupId, "
                                 "subProfileId, sortOrder, viewStyle, title, imageFileName) "
                                 "values (?, ?, ?, ?, ?, ?, 0, ?, ?)"));
    auto item = [&](qint64 id, qint64 profile, qint64 provider, qint64 group, qint64 sub, int order,
                    const QString& title, const QString& image) {
        query.bindValue(0, id);
        query.bindValue(1, profile);
        // In RootItem and in this lambda an id of 0 means that there is no reference. It is stored
        // as NULL, and reading NULL back with toLongLong gives 0 again, which is what the tests on
        // 0 in the bare fill rely on.
        query.bindValue(2, provider ? QVariant(provider) : QVariant());
        query.bindValue(3, group ? QVariant(group) : QVariant());
        query.bindValue(4, sub ? QVariant(sub) : QVariant());
        query.bindValue(5, order);
        query.bindValue(6, title.isEmpty() ? QVariant() : QVariant(title));
        query.bindValue(7, image.isEmpty() ? QVariant() : QVariant(image));
        return exec(query, "item");
    };
    int order = 0;
    for (const RootItem& root : rootItems()) {
        if (!item(root.id, kRootProfile, root.providerId, root.groupId, root.subprofileId, ++order,
                  root.title, root.image))
            return false;
        if (!root.image.isEmpty())
            writeIcon(root.image);
    }
    qint64 id = 20000;
    // The other 60 profiles get ten items each. Indexes 3 and 7 are groups, the rest providers,
    // and in the 12 sub-profiles the last item also points to a further sub-profile.
    for (int f = 2; f <= profiles; ++f) {
        for (int i = 0; i < 10; ++i) {
            const bool group = i % 4 == 3;
            if (!item(++id, f, group ? 0 : 1 + (f * 31 + i * 7) % kProviders,
                      group ? 1 + (f + i) % kGroups : 0,
                      f <= 1 + kSubprofiles && i == 9 ? 2 + (f % kSubprofiles) : 0, i, QString(), QString()))
                return false;
        }
    }
    return db.commit();
}

QJsonObject widget(const QString& className, const QString& name, const QJsonObject& extra = QJsonObject())
{
    // Starts from the extra properties and then sets the common ones, so className, objectName and
    // text win over entries of the same name in extra. All widgets get the same position, which
    // does not matter to a count of cells.
    QJsonObject wgt = extra;
    wgt.insert(QStringLiteral("className"), className);
    wgt.insert(QStringLiteral("objectName"), name);
    wgt.insert(QStringLiteral("text"), QStringLiteral("Caption of %1").arg(name));
    return QJsonObject{{QStringLiteral("position"),
                        QJsonObject{{QStringLiteral("x"), 1},
                                    {QStringLiteral("y"), 1},
                                    {QStringLiteral("x1"), 5},
                                    {QStringLiteral("y1"), 5},
                                    {QStringLiteral("z"), 0}}},
                       {QStringLiteral("required"), false},
                       {QStringLiteral("wgt"), wgt}};
}

// Raised by writeForm for the summary line only. As a form is always filled up to kWidgetsPerForm,
// it comes out at 25 times g_screens.
int g_widgets = 0;

// A form of kWidgetsPerForm widgets, the first of them a provider table when cells > 0.
void writeForm(const QString& path, int rows = 0, int columns = 0)
{
    QJsonArray widgets;
    // The table counts as one of the 25 widgets. Its name begins with "providerWidget", the prefix
    // by which the bare fill recognises the widgets that hold cells; a row count of 0 leaves the
    // table out and the column count unused.
    if (rows > 0)
        widgets.append(widget(QStringLiteral("ProvidersTableWidget"), QStringLiteral("providerWidget"),
                              {{QStringLiteral("rowCount"), rows},
                               {QStringLiteral("colCount"), columns},
                               {QStringLiteral("kind"), 0}}));
    // The number in the name is the size of the array before the append, so names stay unique
    // within a form: lbl0 to lbl24 without a table, lbl1 to lbl24 behind one.
    while (widgets.size() < kWidgetsPerForm)
        widgets.append(widget(QStringLiteral("TextLabel"), QStringLiteral("lbl%1").arg(widgets.size())));
    g_widgets += widgets.size();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(QJsonDocument(QJsonObject{{QStringLiteral("gridCols"), 50},
                                             {QStringLiteral("gridRows"), 50},
                                             {QStringLiteral("viewId"), QStringLiteral("providersView")},
                                             {QStringLiteral("widgets"), widgets}})
                       .toJson());
}

// Raised next to each writeForm call in makeProject. Besides the standard screens it counts 105
// provider, 20 group, 10 sub-profile, 35 numbered and 12 plug-in screens, 182 in all.
int g_screens = 0;

// Builds the project on disk and in memory together: for each screen a form file is written and,
// apart from the standard ones, an entry is made in the project. createNew comes first because the
// paths below are taken from the project's folder, and save comes last so that it sees all
// entries.
bool makeProject(FormProject& project, const QString& folder)
{
    if (!project.createNew(folder + QStringLiteral("/project.pmfpro")))
        return false;
    const QString dir = project.projectDir() + QLatin1Char('/');
    for (const StandardScreen& screen : project.standardScreens()) {
        const bool providers = screen.fileName() == WidgetNames::providersFormFileName();
        writeForm(dir + screen.fileName(), providers ? kCellRows : 0, kCellColumns);
        ++g_screens;
    }
    for (int p = 0; p < kInputProviders; ++p) {
        // Steps of 47 keep the 40 providers apart and inside the table: the ids are 1, 48, 95 and
        // so on up to 1834.
        const qint64 providerId = 1 + p * 47;
        QMap<qint64, QString> screens;
        for (int n = 1; n <= (p < kThirdScreens ? 3 : 2); ++n) {
            const QString name = QStringLiteral("provider%1_%2.pmf").arg(providerId).arg(n);
            screens.insert(n, name);
            writeForm(dir + WidgetNames::providerFormsDirName() + QLatin1Char('/') + name);
            ++g_screens;
        }
        project.customProviderForms.insert(providerId, screens);
    }
    for (int g = 1; g <= kGroupScreens; ++g) {
        if (!project.addCustomGroupScreen(g, QString()))
            return false;
        // Written after the screen is added, and opening for writing truncates the file, so this 2
        // by 5 form is the content that remains at the path the project gives.
        writeForm(project.customGroupScreenPath(g), 2, 5);
        ++g_screens;
    }
    for (int s = 0; s < kSubprofileScreens; ++s) {
        // The id 2 + s and the uid have to name the same row that generate wrote, since the bare
        // fill finds the profile by uid here and by id for the cells.
        const QString uid = QStringLiteral("sub-%1").arg(2 + s);
        if (!project.addCustomSubprofileScreen(2 + s, uid, QString()))
            return false;
        writeForm(project.customSubprofileScreenPath(uid), 3, 4);
        ++g_screens;
    }
    // Handles the four kinds of screens that the project keeps as a map from number to title. The
    // file name is not stored; it follows from the number and the pattern, and the bare fill
    // derives it again in the same way.
    auto numbered = [&](QMap<int, QString>& map, int count, const QString& folderName, const QString& pattern,
                        const QString& title) {
        for (int n = 1; n <= count; ++n) {
            map.insert(n, title.arg(n));
            writeForm(dir + folderName + QLatin1Char('/') + pattern.arg(n));
            ++g_screens;
        }
    };
    numbered(project.customDkbScreens, 10, WidgetNames::digitalKeyboardsDirName(),
             WidgetNames::customDigitalKeyboardFileName(), QStringLiteral("Digits %1"));
    numbered(project.customFkbScreens, 5, WidgetNames::fullKeyboardsDirName(),
             WidgetNames::customFullKeyboardFileName(), QStringLiteral("Letters %1"));
    numbered(project.providerQuickSearchScreens, 10, WidgetNames::providerQuickSearchDirName(),
             WidgetNames::providerQuickSearchFileName(), QStringLiteral("Search %1"));
    numbered(project.popupScreens, 10, WidgetNames::popupWidgetsDirName(), WidgetNames::popupWidgetFileName(),
             QStringLiteral("Popup %1"));
    for (int plugin = 1; plugin <= 2; ++plugin) {
        for (int f = 1; f <= 6; ++f) {
            const QString name = QStringLiteral("form%1.pmf").arg(f);
            project.providerPluginForms.add(plugin, QStringLiteral("Plug-in %1").arg(plugin), name,
                                            QStringLiteral("Plug-in screen %1").arg(f));
            writeForm(dir + WidgetNames::providerPluginFormsDirName() + QLatin1Char('/')
                      + QString::number(plugin) + QLatin1Char('/') + name);
            ++g_screens;
        }
    }
    // The bound profile is given both by uid and by database id. Both have to point at the row
    // generate wrote as the root, or the cells would belong to one profile and the binding to
    // another.
    project.setBindedFormProfileId(QStringLiteral("root-uid"));
    project.setBindedFormProfileRealId(kRootProfile);
    return project.save();
}

// Joins the ids into the text of an SQL "in" list, as the number of values varies and one
// placeholder takes one value. An empty set gives -1, which keeps the list valid and matches no
// row because the generated ids start at 1.
QString idList(const QSet<qint64>& ids)
{
    QStringList texts;
    for (const qint64 id : ids)
        texts << QString::number(id);
    return texts.isEmpty() ? QStringLiteral("-1") : texts.join(QLatin1Char(','));
}

// Makes a detached row with the roles the screen rows have in common. The caller appends it to a
// parent, which then owns it.
QStandardItem* bareScreen(const QString& text, const QString& file, const QString& description, int kind,
                          const QIcon& icon)
{
    auto* node = new QStandardItem(icon, text);
    node->setData(file, StructureTree::FormFileRole);
    node->setData(description, StructureTree::DescriptionRole);
    node->setData(kind, StructureTree::ScreenKindRole);
    return node;
}

// The same tree, built from one query per table and one parse of the counted form.
bool bareFill(QStandardItemModel& model, QTreeView& view, QSqlDatabase db, const FormProject& project)
{
    const QIcon check(QStringLiteral("://resources/images/check-1-icon.png"));
    const QIcon form(QStringLiteral("://resources/images/application_form.png"));
    const QIcon keyboard(QStringLiteral("://resources/images/Devices-input-keyboard-icon.png"));
    const QIcon screenIcon(QStringLiteral("://resources/images/Plasma-Display-icon.png"));
    // Deletes the rows of the previous round, together with the header labels, so each call does
    // the full work. The time of that deletion falls into the measured bare fill.
    model.clear();
    QSqlQuery query(db);
    // Rows are read once from first to last, so the driver need not keep those already passed.
    query.setForwardOnly(true);

    struct Profile
    {
        qint64 id;
        QString name;
        int options;
    };
    // Three lookups from one read of the table: the screen rows know a profile by its uid, the
    // cells know it by its id, and the check for a custom screen needs the uid that belongs to an
    // id.
    QHash<QString, Profile> profilesByUid;
    QHash<qint64, Profile> profilesById;
    QHash<qint64, QString> uidById;
    query.prepare(QStringLiteral("select id, name, localUid, options from formProfiles"));
    if (!exec(query, "profiles"))
        return false;
    while (query.next()) {
        const Profile profile{query.value(0).toLongLong(), query.value(1).toString(), query.value(3).toInt()};
        profilesByUid.insert(query.value(2).toString(), profile);
        profilesById.insert(profile.id, profile);
        uidById.insert(profile.id, query.value(2).toString());
    }

    QList<ProviderFormProfileItem> items;
    QSet<qint64> providerIds;
    QSet<qint64> groupIds;
    query.prepare(
        QStringLiteral("select id, providerId, providerGroupId, subProfileId, title, imageFileName, "
                       "sortOrder, viewStyle from formProfileItems where profileId = ? and "
                       "((removed is NULL) or (removed = 0)) order by sortOrder"));
    query.bindValue(0, kRootProfile);
    if (!exec(query, "items"))
        return false;
    while (query.next()) {
        ProviderFormProfileItem item;
        item.setId(query.value(0).toLongLong());
        item.setProviderId(query.value(1).toLongLong());
        item.setProviderGroupId(query.value(2).toLongLong());
        item.setSubProfileId(query.value(3).toLongLong());
        item.setTitle(query.value(4).toString());
        item.setImageFileName(query.value(5).toString());
        item.setSortOrder(query.value(6).toInt());
        item.setViewStyle(query.value(7).toInt());
        items.append(item);
        // The ids are gathered while the items are read, so that names and images can then be
        // fetched with one query per table instead of one per cell.
        if (item.providerId() != 0)
            providerIds.insert(item.providerId());
        if (item.providerGroupId() != 0)
            groupIds.insert(item.providerGroupId());
    }
    // The rows under the system screens show names of providers and groups too, and these need not
    // occur in any cell. Their ids join the sets before the two queries run; without them those
    // rows would have no name.
    for (auto it = project.customProviderForms.cbegin(); it != project.customProviderForms.cend(); ++it)
        providerIds.insert(it.key());
    for (const qint64 id : project.customGroupScreens())
        groupIds.insert(id);

    QHash<qint64, QPair<QString, QString>> providers;
    query.prepare(QStringLiteral("select id, name, imageFileName from providers where id in (%1)")
                      .arg(idList(providerIds)));
    if (!exec(query, "providers"))
        return false;
    while (query.next())
        providers.insert(query.value(0).toLongLong(), {query.value(1).toString(), query.value(2).toString()});
    QHash<qint64, QString> groups;
    query.prepare(QStringLiteral("select id, name from groups where id in (%1)").arg(idList(groupIds)));
    if (!exec(query, "groups"))
        return false;
    while (query.next())
        groups.insert(query.value(0).toLongLong(), query.value(1).toString());

    QList<int> kinds;
    {
        QFile file(project.providersFormPath());
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const QJsonArray widgets
            = QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("widgets")).toArray();
        for (const QJsonValue& value : widgets) {
            const QJsonObject wgt = value.toObject().value(QStringLiteral("wgt")).toObject();
            if (!wgt.value(QStringLiteral("objectName"))
                     .toString()
                     .startsWith(QLatin1String("providerWidget")))
                continue;
            const int cells = wgt.value(QStringLiteral("rowCount")).toInt()
                * wgt.value(QStringLiteral("colCount")).toInt();
            // One entry per cell, all with the kind of their table. If a form held several tables,
            // their cells would follow one another in the order of the widgets. The generated form
            // has one table of 6 by 10, which gives 60 entries of kind 0.
            for (int i = 0; i < cells; ++i)
                kinds.append(wgt.value(QStringLiteral("kind")).toInt());
        }
    }

    auto* main = new QStandardItem(QStringLiteral("Main screen"));
    main->setData(1, StructureTree::ItemKindRole);
    main->setData(true, StructureTree::LazyFillRole);
    // From here on the model owns the row. The second, empty item gives the row its second column,
    // the one that shows the kind for the cells below it.
    model.appendRow({main, new QStandardItem()});
    for (int i = 0; i < kinds.size(); ++i) {
        auto* cell = new QStandardItem(QStringLiteral("Empty"));
        cell->setData(true, StructureTree::LazyFillRole);
        auto* kind = new QStandardItem(WidgetNames::providerKindName(kinds.at(i)));
        // Items go into cells by position, in the sort order of the query. Cells beyond the last
        // item keep the text "Empty", and items beyond the last cell are not shown.
        if (i < items.size()) {
            const ProviderFormProfileItem& item = items.at(i);
            ProviderFormProfileItem plain = item;
            // The map is taken from a copy whose sub-profile id is 0, and the sub-profile branch
            // then writes the real id into the map. The item itself stays unchanged, because its
            // id is still needed to choose the branch.
            plain.setSubProfileId(0);
            QVariantMap map = plain.toLocalVariantMap();
            QString name;
            QString image = item.imageFileName();
            QString suffix;
            // A group takes precedence over a sub-profile, and what has neither is treated as a
            // provider. Each branch supplies the fallback name and the suffix; the title, if there
            // is one, replaces only the name. Index 0 becomes "Group 1 - group", index 4 "Sub 4 -
            // custom group" and index 8 "Title 8 - provider".
            if (item.providerGroupId() != 0) {
                cell->setData(2, StructureTree::ItemKindRole);
                cell->setData(item.providerGroupId(), StructureTree::ItemIdRole);
                name = groups.value(item.providerGroupId());
                suffix = QStringLiteral(" - group");
                if (project.hasCustomGroupScreen(item.providerGroupId()))
                    kind->setIcon(check);
            } else if (item.subProfileId() != 0) {
                map.insert(QStringLiteral("subProfileId"), item.subProfileId());
                cell->setData(3, StructureTree::ItemKindRole);
                cell->setData(item.subProfileId(), StructureTree::ItemIdRole);
                name = profilesById.value(item.subProfileId()).name;
                suffix = QStringLiteral(" - custom group");
                if (project.hasCustomSubprofileScreen(uidById.value(item.subProfileId())))
                    kind->setIcon(check);
            } else {
                cell->setData(4, StructureTree::ItemKindRole);
                const auto provider = providers.value(item.providerId());
                name = provider.first;
                // The item's own image wins over that of the provider. The generated provider
                // items have none, so index 2 shows p75.png, the image of provider 75.
                if (image.isEmpty())
                    image = provider.second;
                suffix = QStringLiteral(" - provider");
            }
            cell->setData(map, StructureTree::ProfileItemRole);
            if (!image.isEmpty())
                cell->setIcon(QIcon(iconsDir() + image));
            cell->setText((item.title().isEmpty() ? name : item.title()) + suffix);
            // Group and sub-profile cells get one dummy child, since the view offers to expand a
            // row only if it has children. Provider cells are leaves.
            if (item.providerId() == 0)
                cell->setChild(0, 0, new QStandardItem(QStringLiteral("placeholder")));
        }
        main->setChild(i, 0, cell);
        main->setChild(i, 1, kind);
    }
    view.expand(main->index());
    // Set in each round because clearing the model removed the labels and the columns; the column
    // width is set after that for the same reason.
    model.setHorizontalHeaderLabels({QStringLiteral("Structure"), QStringLiteral("Element kind")});
    view.setColumnWidth(0, 250);

    // This branch and the numbered ones are built detached and appended to the model when
    // complete, so the view hears of one new row. The rows of the main screen, in contrast, are
    // added to an item that is already in the model.
    auto* system = new QStandardItem(QStringLiteral("System screens"));
    for (const StandardScreen& screen : project.standardScreens()) {
        QStandardItem* node = bareScreen(screen.title(), screen.fileName(), screen.title(), 1, form);
        system->appendRow(node);
        // Two of the standard screens carry further rows: the provider parameters screen gets a
        // node per input provider with its numbered screens, and the providers screen gets the
        // custom sub-profile and group screens.
        if (screen.fileName() == WidgetNames::providerParametersFormFileName()) {
            for (auto it = project.customProviderForms.cbegin(); it != project.customProviderForms.cend();
                 ++it) {
                auto* providerNode = new QStandardItem(
                    QStringLiteral("#%1 %2").arg(it.key()).arg(providers.value(it.key()).first));
                for (auto s = it.value().cbegin(); s != it.value().cend(); ++s) {
                    QStandardItem* child = bareScreen(
                        QStringLiteral("Screen %1").arg(s.key()), s.value(),
                        QStringLiteral("Provider screen %1 number %2").arg(it.key()).arg(s.key()), 3,
                        screenIcon);
                    child->setData(it.key(), StructureTree::ProviderIdRole);
                    child->setData(s.key(), StructureTree::ScreenNumberRole);
                    providerNode->appendRow(child);
                }
                node->appendRow(providerNode);
            }
        } else if (screen.fileName() == WidgetNames::providersFormFileName()) {
            for (const QString& uid : project.customSubprofileScreens()) {
                const Profile profile = profilesByUid.value(uid);
                QStandardItem* row = bareScreen(profile.name, project.customSubprofileScreenPath(uid),
                                                QStringLiteral("Custom subprofile screen"), 8, QIcon());
                row->setData(profile.id, StructureTree::ItemIdRole);
                node->appendRow(
                    {row,
                     new QStandardItem(profile.options == 0 ? QStringLiteral("Provider form profile")
                                                            : QStringLiteral("User group"))});
            }
            for (const qint64 id : project.customGroupScreens()) {
                QStandardItem* row = bareScreen(groups.value(id), project.customGroupScreenPath(id),
                                                QStringLiteral("Custom group screen"), 7, QIcon());
                row->setData(id, StructureTree::ItemIdRole);
                node->appendRow({row, new QStandardItem(QStringLiteral("System group"))});
            }
        }
    }
    auto numbered = [&](const QString& text, const QMap<int, QString>& map, const QString& pattern, int kind,
                        const QIcon& icon) {
        auto* row = new QStandardItem(text);
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            row->appendRow(bareScreen(it.value(), pattern.arg(it.key()), it.value(), kind, icon));
        return row;
    };
    const QList<QStandardItem*> rows{
        system,
        numbered(QStringLiteral("Custom digital keyboards"), project.customDkbScreens,
                 WidgetNames::customDigitalKeyboardFileName(), 4, keyboard),
        numbered(QStringLiteral("Custom full keyboards"), project.customFkbScreens,
                 WidgetNames::customFullKeyboardFileName(), 5, keyboard),
        numbered(QStringLiteral("Provider quick search"), project.providerQuickSearchScreens,
                 WidgetNames::providerQuickSearchFileName(), 9,
                 QIcon(QStringLiteral("://resources/images/Search4.png"))),
        numbered(QStringLiteral("Top screen widgets"), project.popupScreens,
                 WidgetNames::popupWidgetFileName(), 10,
                 QIcon(QStringLiteral("://resources/images/k-menu-edit-icon.png")))};
    // Appending comes before expanding, as an item has a valid index only once it is in a model.
    // Only these top rows are opened; the nodes inside them stay closed.
    for (QStandardItem* row : rows) {
        model.appendRow(row);
        view.expand(row->index());
    }
    for (const ProviderPluginForms& plugin : project.providerPluginForms.items()) {
        auto* row = new QStandardItem(plugin.title());
        for (const ProviderPluginForm& pluginForm : plugin.forms()) {
            QStandardItem* node = bareScreen(pluginForm.description(), pluginForm.fileName(),
                                             pluginForm.description(), 6, form);
            node->setData(plugin.id(), StructureTree::PluginIdRole);
            row->appendRow(node);
        }
        model.appendRow(row);
        view.expand(row->index());
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    // Has to happen before the application object is made, since that is when Qt loads its
    // platform plug-in. A value set by the caller is kept, so the panel can also be watched on a
    // real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Debug lines would measure the terminal.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type != QtDebugMsg)
            fprintf(stderr, "%s\n", qPrintable(message));
    });
    // The folders are removed when these objects are destroyed. They are declared before the
    // connections, the project and the widgets, so they go after all of those.
    QTemporaryDir folder;
    QTemporaryDir projectFolder;
    QTemporaryDir settingsFolder;
    if (!folder.isValid() || !projectFolder.isValid() || !settingsFolder.isValid())
        return 1;
    // Set before anything asks for a folder: the database and the icons are to land in the
    // temporary folder.
    qputenv(AppFolders::kOverrideVariable, folder.path().toUtf8());
    // The settings of the run stay in a folder of its own.
    qputenv("XDG_CONFIG_HOME", settingsFolder.path().toUtf8());
    // Both variables are in place before UserCacheSettings writes the dealer below, so on Unix
    // that write goes to the temporary folder and not to the user's own configuration.
    qputenv("XDG_CONFIG_DIRS", settingsFolder.path().toUtf8());
    AbstractSettingsClass::setScope(QSettings::UserScope);
    AbstractSettingsClass::setApplicationName(QStringLiteral("PelmarkStructureTreeBench"));
    UserCacheSettings().setLastDealer(QStringLiteral("1001"));
    AppSession login;
    // The same dealer number that generate writes into the form profiles and that the cache
    // settings received just above.
    login.setDealerId(1001);
    AppSession::setCurrentSession(login);
    SpecialFileLoader::install();

    // Both shared connections stay open for the whole run, so that one trace sees every
    // statement.
    // A database made and migrated as the start-up does.
    if (!DbTestSupport::createReadyDatabase()) {
        out << "the database could not be created\n";
        return 1;
    }
    DbConnector connector(false, nullptr);
    if (!generate(DbTestSupport::connection(connector)))
        return 1;
    DbConnector readOnly(true, nullptr);
    // Tracing begins after generate is done, so its inserts do not pass through the callback.
    if (!traceConnection(DbTestSupport::connection(connector))
        || !traceConnection(DbTestSupport::connection(readOnly))) {
        out << "cannot trace the database connections\n";
        return 1;
    }

    // The installer receives the address of the hooks, so the hooks are declared first and outlive
    // it.
    RecordingHooks hooks;
    RecordingHooks::Installer installed(&hooks);
    SessionManager session;
    FormProject project(&session);
    if (!makeProject(project, QDir::fromNativeSeparators(projectFolder.path()))) {
        out << "project: " << project.errorString() << "\n";
        return 1;
    }
    session.setCurrentProject(&project);
    out << "project: " << g_screens << " screens, " << g_widgets << " widgets, " << kProviders
        << " providers\n";

    QWidget parent;
    parent.resize(600, 900);
    // Owned by the parent widget, which is declared after the session and the project and is
    // therefore destroyed, with the panel, before them.
    auto* tree = new StructureTree(&parent);
    tree->setGeometry(0, 0, 600, 900);
    parent.show();
    // The name has to match the object name of the tree view inside the panel; the expansion at
    // the end works through this view and its model.
    auto* view = tree->findChild<QTreeView*>(QStringLiteral("tvProjectStructure"));
    tree->setSessionManager(&session);

    // Extra rebuilds before the measured ones, for a profiler (environment variable).
    const int warmUp = qEnvironmentVariableIntValue("STRUCTURE_BENCH_WARMUP");
    // With the variable unset or not a number the count is 0 and the loop is skipped, so the first
    // measured rebuild is then one of the early ones.
    for (int run = 0; run < warmUp; ++run)
        tree->reloadStructureTree(true);
    // The bare fill runs in turn with the rebuilds, so that both meet the same load of the
    // machine.
    QStandardItemModel bareModel;
    QTreeView bareView;
    bareView.setModel(&bareModel);
    bareView.resize(600, 900);
    bareView.show();
    std::vector<double> rebuilds;
    std::vector<double> bare;
    std::vector<double> rebuildsCpu;
    std::vector<double> bareCpu;
    QElapsedTimer timer;
    for (int run = 1; run <= kRuns; ++run) {
        // As in the program, the event loop runs between two rebuilds.
        QCoreApplication::processEvents();
        // The bare fill of the previous round uses a traced connection too, so its statements are
        // also in the counter. The reset drops them and the line below reports the rebuild alone.
        g_sql = SqlCounter();
        // The cache keeps a running total of files read, so the number for one rebuild is the
        // difference of two readings.
        const int files = ScreenCellsCache::filesRead();
        double cpu = benchclock::threadCpuMs();
        timer.start();
        tree->reloadStructureTree(true);
        // The wall time is taken before the CPU clock is read again, so that reading does not
        // count in it.
        const double ms = msSince(timer);
        rebuildsCpu.push_back(benchclock::threadCpuMs() - cpu);
        rebuilds.push_back(ms);
        out << QString::asprintf(
            "rebuild %2d: %8.2f ms (CPU %.2f ms), profile reads %d, queries %d, form files %d\n", run, ms,
            rebuildsCpu.back(), g_sql.profileReads, g_sql.statements, ScreenCellsCache::filesRead() - files);
        // Events the rebuild left behind, such as repaints, are handled here, before the clocks
        // start, and are not charged to the bare fill.
        QCoreApplication::processEvents();
        cpu = benchclock::threadCpuMs();
        timer.start();
        if (!bareFill(bareModel, bareView, DbTestSupport::connection(connector), project))
            return 1;
        bare.push_back(msSince(timer));
        bareCpu.push_back(benchclock::threadCpuMs() - cpu);
    }
    const auto* model = qobject_cast<QStandardItemModel*>(view->model());
    QModelIndex subprofile;
    // Row 0 at the top level is the main screen, and its children are the cells. The first
    // sub-profile cell is wanted; in the generated profile the second item is one, pointing to
    // sub-profile 2 with its ten items.
    for (int row = 0; row < model->rowCount(model->index(0, 0)); ++row) {
        const QModelIndex cell = model->index(row, 0, model->index(0, 0));
        if (cell.data(StructureTree::ItemKindRole).toInt() == StructureTree::SubprofileItem) {
            subprofile = cell;
            break;
        }
    }
    g_sql = SqlCounter();
    int files = ScreenCellsCache::filesRead();
    timer.start();
    view->expand(subprofile);
    const double expandMs = msSince(timer);
    out << QString::asprintf(
        "sub-profile expansion: %8.2f ms, %d rows, profile reads %d, queries %d, form files %d\n", expandMs,
        model->rowCount(subprofile), g_sql.profileReads, g_sql.statements,
        ScreenCellsCache::filesRead() - files);

    {
        // Where the time of a rebuild goes: the parts it is made of, alone.
        FormProfilesLoader profiles(nullptr);
        std::vector<double> reads;
        for (int run = 0; run < kRuns; ++run) {
            timer.start();
            profiles.loadProfiles(false);
            reads.push_back(msSince(timer));
        }
        QList<int> kinds;
        // Read once outside the loop, so the timings below cover the selection alone and not the
        // reading of the providers form.
        const int cells = project.providersScreenCells(kinds);
        std::vector<double> selections;
        for (int run = 0; run < kRuns; ++run) {
            timer.start();
            // A new model per run, so each run starts without results from the one before; its
            // construction is part of the measured time.
            ProvidersSelectModel selection(cells, 0, nullptr);
            selection.setCellKinds(kinds);
            selection.filterProviders(kRootProfile, Qt::UserRole + 3, false);
            selections.push_back(msSince(timer));
        }
        out << QString::asprintf("parts: profile read %.2f ms, cell selection %.2f ms\n", median(reads),
                                 median(selections));
    }

    const double rebuildMedian = median(rebuilds);
    const double bareMedian = median(bare);
    out << QString::asprintf("rebuild median: %8.2f ms (2nd %.2f, 20th %.2f); bare fill median: %8.2f ms\n",
                             rebuildMedian, rebuilds.at(1), rebuilds.at(kRuns - 1), bareMedian);
    out << QString::asprintf("CPU time: rebuild median %.2f ms, bare fill median %.2f ms\n",
                             median(rebuildsCpu), median(bareCpu));
    // A quick check that both trees have the same shape at the top: the bare model holds the main
    // screen, five fixed rows and one row per plug-in.
    out << QString::asprintf("rows: panel %d top-level, bare %d top-level\n", model->rowCount(),
                             bareModel.rowCount());
    // The goals from the rounds' CPU-time ratios (a rebuild against the bare fill after
    // it): their median, and for the drift the rounds around the 20th (16th to 20th)
    // against those around the 2nd (2nd to 6th), the median of each five.
    const std::vector<double> roundRatios = benchclock::ratios(rebuildsCpu, bareCpu);
    // Start index and length: index 1 is the second round, so the first one, which may still be
    // filling caches, stays out of the comparison.
    const double earlyRatio = benchclock::medianOf(roundRatios, 1, 5);
    const double lateRatio = benchclock::medianOf(roundRatios, kRuns - 5, 5);
    out << QString::asprintf(
        "wall clock: median rebuild against median bare fill %.2f, 20th against 2nd %.2f\n",
        rebuildMedian / bareMedian, rebuilds.at(kRuns - 1) / rebuilds.at(1));
    out << QString::asprintf("goal median rebuild: %.2f (at most 3)\n", median(roundRatios));
    // The quotient says how the ratio has moved over the run: 2.0 early and 2.2 late give 1.10,
    // inside the limit. An early ratio of 0 prints 0 instead of dividing by it.
    out << QString::asprintf("goal 20th rebuild: %.2f (at most 1.2)\n",
                             earlyRatio > 0 ? lateRatio / earlyRatio : 0);
    // The goals are only printed. The exit code tells whether the run was completed, so a script
    // that wants to act on a goal has to read the output.
    return 0;
}
