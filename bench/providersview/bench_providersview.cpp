// A generated database of 50,000 providers in 500 groups (images for half of them, 50,000
// phone ranges, 5,000 barcode rules, a current profile with include and exclude rows) in a
// shown ProvidersView on the offscreen platform: reload (the grouped tree), the searches
// "1", "12", "123", "1234" typed into the search line key by key, then selectPlain(true).
// In the same run, bare: the same statements by prepared QSqlQuery and the same rows
// (texts, roles, icons) appended to a bare QStandardItemModel in a shown QTreeView. Prints
// each fill's median time, both sides, and the ratio; the goal lines come last.

#include "abstractsettingsclass.h"
#include "appfolders.h"
#include "appsession.h"
#include "dbconnector.h"
#include "dbtestsupport.h"
#include "imagesloader.h"
#include "providerstreemodel.h"
#include "providersview.h"
#include "usercachesettings.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTreeView>

#include <algorithm>
#include <functional>

namespace {

// Provider ids run from 1 to this number. Phone range r belongs to provider 1 + r % kProviders, so
// equal counts give each provider one range. Barcode rule b belongs to provider 1 + b * 9, at most
// 44,992 for b = 4999, so changed counts must keep that below the provider count.
constexpr int kProviders = 50000;
constexpr int kGroups = 500;
constexpr int kPhoneRanges = 50000;
constexpr int kBarcodeRules = 5000;
// An odd number, so median() has a true middle value.
constexpr int kRepeats = 5;

QTextStream out(stdout);

// Returns the result of exec, so generate() can chain calls with && and stop at the first
// statement that fails, with its SQL printed.
bool run(QSqlQuery& query, const QString& sql)
{
    if (query.exec(sql))
        return true;
    out << "failed: " << sql << ": " << query.lastError().text() << "\n";
    return false;
}

// The database and the icons folder.
bool generate(QSqlDatabase db, const QString& iconsDir)
{
    QSqlQuery query(db);
    // One transaction holds the more than 100,000 inserts. Outside it each insert would commit on
    // its own, and a failure halfway would leave a partly filled database.
    if (!db.transaction())
        return false;
    bool ok = run(query, QStringLiteral("insert into comissions (id, name) values (1, 'c')"))
        && run(query,
               QStringLiteral("insert into profiles (id, dealerId, name, defaultCommissionProfileId) values "
                              "(1, 1001, 'box', 1)"))
        && run(query, QStringLiteral("update boxinfo set currentProfileId = 1"));
    query.prepare(QStringLiteral("insert into groups (id, name) values (?, ?)"));
    // ok is tested in the loop conditions from here on, so after one failed insert the later loops
    // do nothing and control falls through to the rollback.
    for (int g = 1; ok && g <= kGroups; ++g) {
        query.addBindValue(g);
        query.addBindValue(QStringLiteral("Group %1").arg(g));
        ok = query.exec();
    }
    query.prepare(
        QStringLiteral("insert into providers (id, groupId, name, aliases, imageFileName, relevance, "
                       "blocked, enabled) values (?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int p = 1; ok && p <= kProviders; ++p) {
        query.addBindValue(p);
        // Spreads the providers evenly, 100 to a group: provider 1 goes to group 2, provider 499
        // to group 500 and provider 500 to group 1.
        query.addBindValue(1 + p % kGroups);
        query.addBindValue(QStringLiteral("Provider %1").arg(p));
        // Aliases carry other digits than the name, so a search also finds rows by alias alone:
        // provider 1763 has alias12341 and matches "1234", though its name does not.
        query.addBindValue(QStringLiteral("alias%1").arg(p * 7));
        // Odd providers get a null image name, which Bare::icon() later reads as an empty string
        // and answers with the fallback icon.
        query.addBindValue(p % 2 == 0 ? QVariant(QStringLiteral("img%1").arg(p)) : QVariant());
        // 7919 shares no factor with 1000, so the relevances cover 0 to 999 evenly and out of id
        // order (919, 838, 757 for the first three), which leaves the sort by relevance real work.
        query.addBindValue((p * 7919) % 1000);
        // Every hundredth provider is blocked and every fiftieth disabled, so a blocked one is
        // disabled too. Only the plain list asks for enabled, which makes it shorter than the
        // tree.
        query.addBindValue(p % 100 == 0 ? 1 : 0);
        query.addBindValue(p % 50 == 0 ? 0 : 1);
        ok = query.exec();
    }
    query.prepare(QStringLiteral(
        "insert into defcodes (regionId, providerId, minPhone, maxPhone) values (1, ?, ?, ?)"));
    for (int r = 0; ok && r < kPhoneRanges; ++r) {
        query.addBindValue(1 + r % kProviders);
        // Ranges of 1000 numbers follow each other without gaps: r = 0 is 9000000000 to
        // 9000000999. The values do not fit 32 bits, hence the LL constant and the qint64 cast
        // before the multiplication.
        query.addBindValue(9000000000LL + qint64(r) * 1000);
        query.addBindValue(9000000000LL + qint64(r) * 1000 + 999);
        ok = query.exec();
    }
    query.prepare(
        QStringLiteral("insert into barcodes (providerId, firstSymbol, lastSymbol, firstValue, lastValue) "
                       "values (?, 0, 3, ?, ?)"));
    for (int b = 0; ok && b < kBarcodeRules; ++b) {
        // Rule b covers the two values 2b and 2b + 1, so 5,000 rules cover 0 to 9999 without
        // overlap and a four-digit code meets exactly one. barcodeRows() repeats this arithmetic
        // and has to change with it.
        query.addBindValue(1 + b * 9);
        query.addBindValue(b * 2);
        query.addBindValue(b * 2 + 1);
        ok = query.exec();
    }
    // Everything, less two groups and a hundred providers.
    query.prepare(QStringLiteral("insert into profileitems (id, profileId, providerGroupId, providerId, "
                                 "commissionProfileId, exclude) values (?, 1, ?, ?, 1, ?)"));
    int itemId = 1;
    // A 0 for group or provider means that the row does not name one; readFilter() takes only ids
    // above 0. The row ids count up across calls through the captured itemId.
    auto item = [&](int group, int provider, int exclude) {
        query.addBindValue(itemId++);
        query.addBindValue(group);
        query.addBindValue(provider);
        query.addBindValue(exclude);
        return query.exec();
    };
    // The first row includes everything, the next two exclude groups 7 and 8, and the loop
    // excludes providers 100 to 199. These sit in groups 101 to 200, so the two exclusions do not
    // overlap.
    ok = ok && item(0, 0, 0) && item(7, 0, 1) && item(8, 0, 1);
    for (int p = 100; ok && p < 200; ++p)
        ok = item(0, p, 1);
    if (!ok) {
        out << "generating failed: " << query.lastError().text() << "\n";
        db.rollback();
        return false;
    }
    if (!db.commit())
        return false;

    // The picture is encoded once and the same bytes are written to each file, so the setup pays
    // for 25,000 file writes but a single PNG encoding.
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::darkCyan);
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    image.save(&png, "PNG");
    // Starts at 2 and steps by 2 to match the even ids that were given an image name above.
    for (int p = 2; p <= kProviders; p += 2) {
        // The name is appended directly, so iconsDir must end with a separator; Bare::icon() joins
        // its path the same way.
        QFile file(iconsDir + QStringLiteral("img%1.png").arg(p));
        if (!file.open(QIODevice::WriteOnly) || file.write(png.data()) != png.data().size())
            return false;
    }
    return true;
}

// The bare side: the same statements, the same rows, a plain model in a shown tree view.
class Bare
{
public:
    Bare(QSqlDatabase database, const QString& iconsDir)
        : db(database)
        , folder(iconsDir)
        , blank(QStringLiteral("://resources/images/File-Blank-icon.png"))
        , groupIcon(QStringLiteral(":/resources/images/provider-group.png"))
        , defaultIcon(QStringLiteral(":/resources/images/default-provider.png"))
    {
        // The view has the same size as the ProvidersView in main() and is shown, so that layout
        // and painting cost something on this side too.
        view.setModel(&model);
        view.resize(480, 514);
        view.show();
    }

    // Builds the two-level tree while the items are still outside the model: groups first, then
    // providers collected per group, then one append per group and one for the top level. The
    // generated rows give 498 groups with 49,201 providers.
    void grouped()
    {
        // clear() drops the header labels along with the rows, so they are set again after it in
        // each fill.
        model.clear();
        readFilter();
        model.setHorizontalHeaderLabels({QStringLiteral("Providers and groups")});
        QSqlQuery groups(db);
        groups.exec(QStringLiteral("select distinct id, name from groups where not name is null"));
        QList<QStandardItem*> top;
        QHash<QString, QStandardItem*> byName;
        while (groups.next()) {
            const QString name = groups.value(1).toString();
            // A skipped group gets no entry in byName. Providers of an excluded group are skipped
            // below by group id, while those of a group named "default" find no parent and land at
            // the top level.
            if (excludedGroups.contains(groups.value(0).toLongLong()) || name == QLatin1String("default"))
                continue;
            QStandardItem* item = group(groups.value(0), name);
            // Parents are looked up by name, not id. If two groups had the same name, the later
            // one would replace the earlier here and receive the providers of both.
            byName.insert(name, item);
            top << item;
        }
        listFolder();
        QSqlQuery providers(db);
        providers.setForwardOnly(true);
        providers.exec(
            QStringLiteral("select p.id, p.name, g.name, p.imageFileName, 0, g.id from providers p left "
                           "join groups g on p.groupId = g.id where (p.blocked = 0) order by p.relevance "
                           "desc"));
        // Lists keep the relevance order of the query within each group. The hash has no order of
        // its own, which does no harm because each entry goes to its own parent.
        QHash<QStandardItem*, QList<QStandardItem*>> children;
        while (providers.next()) {
            const qint64 id = providers.value(0).toLongLong();
            const qint64 groupId = providers.value(5).toLongLong();
            if (excludedGroups.contains(groupId) || excludedProviders.contains(id))
                continue;
            QStandardItem* item
                = provider(providers.value(0), providers.value(5), providers.value(1).toString(),
                           icon(providers.value(3).toString(), blank));
            const QString groupName = providers.value(2).toString();
            QStandardItem* parent = byName.value(groupName);
            if (!parent) {
                top << item;
                continue;
            }
            children[parent] << item;
        }
        // Must come before the groups enter the model: appending to items without a model sends no
        // row signals to the view. The append also hands the items over to their parent, which
        // deletes them.
        for (auto it = children.cbegin(); it != children.cend(); ++it)
            it.key()->appendRows(it.value());
        model.invisibleRootItem()->appendRows(top);
    }

    // Fills the flat result list of one search. The barcode matches come from the caller, ready
    // filtered, because the SQL here does not look at barcode rules.
    void search(const QString& text, const QList<QList<QVariant>>& barcodeRows)
    {
        readFilter();
        model.clear();
        model.setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Favorites")});
        bool isNumber = false;
        qint64 number = text.toLongLong(&isNumber);
        // Text that is no number searches by name and alias alone: :isNumber becomes 0 and
        // switches the id test off, and the 0 bound for the phone bounds lies below the generated
        // ranges.
        if (!isNumber)
            number = 0;
        QSqlQuery query(db);
        query.setForwardOnly(true);
        query.prepare(QStringLiteral(
            "select p.id, p.name, p.imageFileName, 0, p.groupId from providers p where (p.name like :name) "
            "or "
            "(p.aliases like :alias) or (:isNumber <> 0 and p.id = :id) or (p.id in (select providerId from "
            "defcodes where minPhone < :low and maxPhone > :high))"));
        // The text may stand anywhere in the name or alias, so "12" becomes %12% and finds
        // "Provider 3120" as well.
        const QString pattern = QLatin1Char('%') + text + QLatin1Char('%');
        query.bindValue(QStringLiteral(":name"), pattern);
        query.bindValue(QStringLiteral(":alias"), pattern);
        query.bindValue(QStringLiteral(":isNumber"), isNumber ? 1 : 0);
        query.bindValue(QStringLiteral(":id"), number);
        // Both bounds are strict, so a number equal to the start or end of a range does not match.
        // The short numbers typed in main() lie far below 9000000000 and hit no generated range;
        // the subquery is there for its cost.
        query.bindValue(QStringLiteral(":low"), number);
        query.bindValue(QStringLiteral(":high"), number);
        query.exec();
        listFolder();
        QList<QStandardItem*> rows;
        while (query.next()) {
            const qint64 id = query.value(0).toLongLong();
            const qint64 groupId = query.value(4).toLongLong();
            if (excludedGroups.contains(groupId) || excludedProviders.contains(id))
                continue;
            rows << provider(id, groupId, query.value(1).toString(), icon(query.value(2).toString(), blank));
        }
        for (const QList<QVariant>& row : barcodeRows)
            rows << provider(row.at(0), row.at(1), row.at(2).toString(), icon(row.at(3).toString(), blank));
        model.invisibleRootItem()->appendRows(rows);
    }

    // Does not call readFilter() but uses the exclusions that the last grouped() or search() left,
    // so one of them has to run first. Of the generated rows 48,702 remain: neither blocked,
    // disabled nor excluded.
    void plain()
    {
        model.clear();
        model.setHorizontalHeaderLabels({QStringLiteral("Name")});
        QSqlQuery query(db);
        query.setForwardOnly(true);
        // Names sort as text, so "Provider 10" comes before "Provider 2".
        query.exec(QStringLiteral("select p.id, p.name, p.imageFileName, p.groupId from providers p  where "
                                  "(p.blocked = 0) and (p.enabled <> 0) order by p.name asc"));
        listFolder();
        QList<QStandardItem*> rows;
        while (query.next()) {
            const qint64 id = query.value(0).toLongLong();
            const qint64 groupId = query.value(3).toLongLong();
            if (excludedGroups.contains(groupId) || excludedProviders.contains(id))
                continue;
            rows << provider(query.value(0), query.value(3), query.value(1).toString(),
                             icon(query.value(2).toString(), defaultIcon));
        }
        model.invisibleRootItem()->appendRows(rows);
    }

    // Declared before the view, so it is destroyed after it and the view never holds a deleted
    // model.
    QStandardItemModel model;
    QTreeView view;

private:
    // Loads the exclusions of the current profile; rows that include are passed over, since
    // anything not excluded is shown. The generated profile yields groups 7 and 8 and providers
    // 100 to 199.
    void readFilter()
    {
        excludedGroups.clear();
        excludedProviders.clear();
        QSqlQuery query(db);
        query.exec(
            QStringLiteral("select providerGroupId, providerId, exclude from profileitems where profileId in "
                           "(select currentProfileId from boxinfo)"));
        while (query.next()) {
            if (!query.value(2).toBool())
                continue;
            if (query.value(0).toLongLong() > 0)
                excludedGroups.insert(query.value(0).toLongLong());
            if (query.value(1).toLongLong() > 0)
                excludedProviders.insert(query.value(1).toLongLong());
        }
    }
    // One directory listing per fill replaces a file check per row. Dropping the kept icons as
    // well makes each fill create its icons anew, so repeats stay comparable.
    void listFolder()
    {
        const QStringList names = QDir(folder).entryList(QDir::Files, QDir::NoSort);
        files = QSet<QString>(names.cbegin(), names.cend());
        icons.clear();
    }
    // Returns the fallback for an empty name or one without a file in the last listing, so
    // listFolder() has to run before. Otherwise each file gets one QIcon per fill, shared by the
    // rows that name it.
    QIcon icon(const QString& name, const QIcon& fallback)
    {
        const QString file = name + QStringLiteral(".png");
        if (name.isEmpty() || !files.contains(file))
            return fallback;
        auto it = icons.find(file);
        if (it == icons.end())
            it = icons.insert(file, QIcon(folder + file));
        return it.value();
    }
    QStandardItem* group(const QVariant& id, const QString& name)
    {
        auto* item = new QStandardItem(groupIcon, name);
        item->setData(id, Qt::UserRole + 2);
        item->setData(name, Qt::UserRole + 3);
        return item;
    }
    // The id and name stand in one text, split by a tab, as in "5554", tab, "Provider 5554". The
    // roles hold provider id (+1), group id (+2) and name (+3), the same ones barcodeRows() reads
    // from the view's model.
    static QStandardItem* provider(const QVariant& id, const QVariant& groupId, const QString& name,
                                   const QIcon& icon)
    {
        auto* item = new QStandardItem(id.toString() + QLatin1Char('\t') + name);
        item->setIcon(icon);
        item->setData(id, Qt::UserRole + 1);
        item->setData(groupId, Qt::UserRole + 2);
        item->setData(name, Qt::UserRole + 3);
        return item;
    }

    QSqlDatabase db;
    QString folder;
    QIcon blank;
    QIcon groupIcon;
    QIcon defaultIcon;
    QSet<qint64> excludedGroups;
    QSet<qint64> excludedProviders;
    QSet<QString> files;
    QHash<QString, QIcon> icons;
};

// Milliseconds of one fill with the events that follow it (layout and paint of the view).
double timed(const std::function<void()>& fill)
{
    QElapsedTimer timer;
    timer.start();
    fill();
    // Belongs inside the measured time: filling a model only posts the view's layout and paint
    // requests, and they run here.
    QApplication::processEvents();
    return timer.nsecsElapsed() / 1e6;
}

// Takes a copy, so sorting leaves the caller's list in the order of the rounds. An even count
// would give the upper of the two middle values; an empty list is not allowed.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

void typeKey(QLineEdit* line, const QString& character)
{
    // For digits the Qt key code equals the character code, which is all the typed text needs. The
    // string must not be empty.
    const int key = character.at(0).unicode();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, character);
    // sendEvent delivers at once, so whatever the line does directly on the key falls within the
    // caller's timing.
    QApplication::sendEvent(line, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, character);
    QApplication::sendEvent(line, &release);
}

// The barcode rows of a search as id, group, name, image: the generated rules read the
// first four characters, so only a code of four digits or more matches; the rows are
// taken from the model's rows of those providers.
QList<QList<QVariant>> barcodeRows(const QStandardItemModel& model, const QString& code)
{
    // Works out the matching providers from the rule arithmetic of generate(). For "1234" the
    // value lies in 1234 to 1235, which is rule 617 and so provider 1 + 617 * 9 = 5554.
    QSet<qint64> ids;
    bool ok = false;
    const qint64 value = code.left(4).toLongLong(&ok);
    if (code.size() > 3 && ok) {
        for (int b = 0; b < kBarcodeRules; ++b) {
            if (b * 2 <= value && value <= b * 2 + 1)
                ids.insert(1 + b * 9);
        }
    }
    QList<QList<QVariant>> rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row, 0);
        const QString text = index.data().toString();
        // A row whose text contains the code is already found by the LIKE on the name in
        // Bare::search(), and adding it here would count it twice. "Provider 5554" does not
        // contain "1234", so it is added.
        if (ids.contains(index.data(Qt::UserRole + 1).toLongLong()) && !text.contains(code)) {
            // The empty image name gives the row the blank icon on the bare side.
            rows << QList<QVariant>{index.data(Qt::UserRole + 1), index.data(Qt::UserRole + 2),
                                    index.data(Qt::UserRole + 3), QString()};
        }
    }
    return rows;
}

// Counts the top rows and their direct children, which covers a tree of groups and providers;
// anything deeper would be left out.
int countRows(const QAbstractItemModel& model, const QModelIndex& parent = QModelIndex())
{
    int count = model.rowCount(parent);
    for (int row = 0; row < model.rowCount(parent); ++row)
        count += model.rowCount(model.index(row, 0, parent));
    return count;
}

}  // namespace

int main(int argc, char** argv)
{
    // Has to be set before the QApplication is constructed, which is when Qt picks its platform
    // plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Declared ahead of the database connector and both views, so the folder is removed only after
    // they are gone.
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    qputenv(AppFolders::kOverrideVariable, (dir.path() + QStringLiteral("/app")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (dir.path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_CONFIG_DIRS", (dir.path() + QStringLiteral("/config-system")).toUtf8());
    QApplication app(argc, argv);
    QDir().mkpath(dir.path() + QStringLiteral("/app"));
    AbstractSettingsClass::setApplicationName(QStringLiteral("PelmarkProvidersViewBench"));
    AbstractSettingsClass::setScope(QSettings::UserScope);
    // The dealer number has to agree with the session below and with the dealerId of the profile
    // that generate() inserts.
    UserCacheSettings().setLastDealer(QStringLiteral("1001"));
    AppSession session;
    session.setDealerId(1001);
    AppSession::setCurrentSession(session);

    // A database made and migrated as the start-up does.
    if (!DbTestSupport::createReadyDatabase()) {
        out << "the database could not be created\n";
        return 1;
    }
    DbConnector connector(false, nullptr);
    const QString iconsDir = ImagesLoader::providerIconsDir();
    // Opening a file for writing does not create missing folders, so the icons folder must exist
    // before generate() writes into it.
    QDir().mkpath(iconsDir);
    QElapsedTimer setup;
    setup.start();
    if (!generate(DbTestSupport::connection(connector), iconsDir))
        return 1;
    out << "generated " << kProviders << " providers, " << kGroups << " groups, " << kPhoneRanges
        << " phone ranges, " << kBarcodeRules << " barcode rules, " << kProviders / 2 << " images in "
        << setup.elapsed() << " ms\n";

    ProvidersView view;
    view.resize(480, 514);
    view.show();
    Bare bare(DbTestSupport::connection(connector), iconsDir);
    // Lets both windows finish their first show here, so that its cost does not fall into the
    // first measured fill.
    QApplication::processEvents();
    ProvidersTreeModel* model = view.model();
    QLineEdit* line = view.searchLine();

    struct Fill
    {
        QString name;
        QList<double> viewTimes;
        QList<double> bareTimes;
        // Row counts are overwritten in each round, so the last round's are printed. They show
        // whether both sides filled the same number of rows, without which the ratio would mean
        // little.
        int rows = 0;
        int bareRows = 0;
    };
    // The loop below addresses these by position: 0 is the tree, 1 to 4 the searches by typed
    // length, 5 the plain list.
    QList<Fill> fills{{QStringLiteral("grouped"), {}, {}},     {QStringLiteral("search 1"), {}, {}},
                      {QStringLiteral("search 12"), {}, {}},   {QStringLiteral("search 123"), {}, {}},
                      {QStringLiteral("search 1234"), {}, {}}, {QStringLiteral("plain"), {}, {}}};
    const QString typed = QStringLiteral("1234");

    for (int repeat = 0; repeat < kRepeats; ++repeat) {
        // Empties the line outside the timing, so each round types 1, 12, 123, 1234 from the start
        // instead of adding to the last round's text.
        line->clear();
        fills[0].viewTimes << timed([&] { view.reload(); });
        fills[0].rows = countRows(*model);
        fills[0].bareTimes << timed([&] { bare.grouped(); });
        fills[0].bareRows = countRows(bare.model);

        for (int k = 0; k < typed.size(); ++k) {
            Fill& fill = fills[1 + k];
            // The view has to go first here: the barcode rows for the bare side are read from the
            // result that this key leaves in its model.
            fill.viewTimes << timed([&] { typeKey(line, typed.mid(k, 1)); });
            fill.rows = model->rowCount();
            // The bare side appends the same barcode rows (found here, untimed).
            const QString search = typed.left(k + 1);
            const QList<QList<QVariant>> barcodes = barcodeRows(*model, search);
            fill.bareTimes << timed([&] { bare.search(search, barcodes); });
            fill.bareRows = bare.model.rowCount();
        }

        fills[5].viewTimes << timed([&] { model->selectPlain(true); });
        fills[5].rows = model->rowCount();
        // Relies on the exclusions read by the bare search just before.
        fills[5].bareTimes << timed([&] { bare.plain(); });
        fills[5].bareRows = bare.model.rowCount();
    }

    out << "fill: view ms / bare ms = ratio (rows view/bare), median of " << kRepeats << "\n";
    QStringList goals;
    for (const Fill& fill : fills) {
        const double viewMs = median(fill.viewTimes);
        const double bareMs = median(fill.bareTimes);
        // A bare time of 0 gives ratio 0 instead of a division by zero.
        const double ratio = bareMs > 0 ? viewMs / bareMs : 0;
        out << "  " << fill.name << ": " << QString::number(viewMs, 'f', 1) << " / "
            << QString::number(bareMs, 'f', 1) << " = " << QString::number(ratio, 'f', 2) << " (" << fill.rows
            << "/" << fill.bareRows << ")\n";
        // Spaces in the fill name become underscores, so "search 12" appears as the single word
        // search_12. The limit is only printed; the exit code does not depend on it.
        goals << QStringLiteral("goal %1 fill ratio: %2 (at most 2)")
                     .arg(QString(fill.name).replace(QLatin1Char(' '), QLatin1Char('_')))
                     .arg(ratio, 0, 'f', 2);
    }
    for (const QString& goal : goals)
        out << goal << "\n";
    out.flush();
    return 0;
}
