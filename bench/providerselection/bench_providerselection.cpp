// A generated database of 50,000 providers and a form profile whose items open to about
// 10,000 entries (providers of 25 groups, items of 10 sub-profiles, a few plain items),
// half of them with an image descriptor. Times the model's first selection (the whole
// load, images resolved, cells arranged, first page built) against the same statement
// run bare and read column by column, and the 1st and the 20th next page.

#include "appfolders.h"
#include "appsession.h"
#include "dbconnector.h"
#include "dbtestsupport.h"
#include "providerselection.h"
#include "providersselectmodel.h"
#include "specialfileloader.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace {

// Fills a temporary database with providers, profiles and items, then times a ProvidersSelectModel
// against a plain read of the same statement. main runs both sides once untimed and then
// alternates them, so that a disturbance of the machine falls on both; the paging rounds follow on
// the loaded model. The goals are ratios of medians, not absolute times. The sizes below add up:
// 20 plain items, 25 groups of 200 providers and 10 sub-profiles of 500 items make 10,020 entries.
constexpr int kProviders = 50000;
constexpr int kGroups = 250;
constexpr int kOpenedGroups = 25;
constexpr int kSubProfiles = 10;
constexpr int kItemsPerSubProfile = 500;
constexpr int kPlainItems = 20;
constexpr qint64 kProfileId = 100;
constexpr int kSelections = 11;
constexpr int kPageRounds = 101;

QTextStream out(stdout);

// Sorts its own copy, so the caller's samples keep their order. Both round counts are odd, so the
// result is a true middle value: index 5 of 11, index 50 of 101. An empty list makes at() throw.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

bool run(QSqlQuery& query, const char* what)
{
    if (query.exec())
        return true;
    out << what << ": " << query.lastError().text() << "\n";
    return false;
}

// Writes everything in one transaction, since SQLite would otherwise commit each of the many
// thousand inserts separately. A failed insert returns before the commit, and main then stops
// without measuring.
bool generate(QSqlDatabase db)
{
    if (!db.transaction())
        return false;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("insert into groups (id, name) values (?, ?)"));
    for (int g = 1; g <= kGroups; ++g) {
        query.bindValue(0, g);
        query.bindValue(1, QStringLiteral("Group %1").arg(g));
        if (!run(query, "group"))
            return false;
    }
    query.prepare(QStringLiteral("insert into providers (id, groupId, name, imageFileName, enabled, blocked) "
                                 "values (?, ?, ?, ?, 1, 0)"));
    for (int p = 1; p <= kProviders; ++p) {
        query.bindValue(0, p);
        // The remainder spreads the providers evenly, 200 to a group: provider 249 goes to group
        // 250, provider 250 back to group 1.
        query.bindValue(1, 1 + p % kGroups);
        query.bindValue(2, QStringLiteral("Provider %1").arg(p));
        query.bindValue(3, QStringLiteral("p%1").arg(p));
        if (!run(query, "provider"))
            return false;
    }
    query.prepare(QStringLiteral("insert into formProfiles (id, dealerId, name) values (?, 1001, ?)"));
    for (int f = 0; f <= kSubProfiles; ++f) {
        query.bindValue(0, kProfileId + f);
        query.bindValue(1, QStringLiteral("Profile %1").arg(f));
        if (!run(query, "profile"))
            return false;
    }
    QSqlQuery item(db);
    item.prepare(QStringLiteral(
        "insert into formProfileItems (id, profileId, providerGroupId, providerId, "
        "subProfileId, sortOrder, viewStyle, title, imgId) values (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    QSqlQuery descriptor(db);
    descriptor.prepare(QStringLiteral("insert into fileDescriptors (id, dealerId, kindId, name, dataHash) "
                                      "values (?, 1001, 1, ?, ?)"));
    int id = 1;
    int sortOrder = 0;
    // Exactly one of group, provider and sub is set in each call; a null QVariant is stored as
    // NULL, so the filled column tells what the item refers to. All nine values are bound anew
    // each time, so none stays from the item before.
    const auto addItem = [&](qint64 profile, const QVariant& group, const QVariant& provider,
                             const QVariant& sub, int order, int viewStyle, const QVariant& imgId) {
        item.bindValue(0, id++);
        item.bindValue(1, profile);
        item.bindValue(2, group);
        item.bindValue(3, provider);
        item.bindValue(4, sub);
        item.bindValue(5, order);
        item.bindValue(6, viewStyle);
        item.bindValue(7, QStringLiteral("Item %1").arg(id));
        item.bindValue(8, imgId);
        return run(item, "item");
    };
    for (int i = 0; i < kPlainItems; ++i) {
        if (!addItem(kProfileId, QVariant(), 1 + i, QVariant(), ++sortOrder, 0, QVariant()))
            return false;
    }
    for (int g = 1; g <= kOpenedGroups; ++g) {
        if (!addItem(kProfileId, g, QVariant(), QVariant(), ++sortOrder, 1, QVariant()))
            return false;
    }
    for (int s = 1; s <= kSubProfiles; ++s) {
        if (!addItem(kProfileId, QVariant(), QVariant(), kProfileId + s, ++sortOrder, 1, QVariant()))
            return false;
        for (int i = 0; i < kItemsPerSubProfile; ++i) {
            // One number serves as descriptor id, file name and hash, unique over all
            // sub-profiles: s = 1, i = 0 gives 500, so icon500.png and 000001f4; the last is 5499.
            // The provider is 1000 + image, 1500 to 6499, within the 50,000 generated ones.
            const int image = s * kItemsPerSubProfile + i;
            descriptor.bindValue(0, image);
            descriptor.bindValue(1, QStringLiteral("icon%1.png").arg(image));
            descriptor.bindValue(2, QStringLiteral("%1").arg(image, 8, 16, QLatin1Char('0')));
            if (!run(descriptor, "descriptor"))
                return false;
            if (!addItem(kProfileId + s, QVariant(), 1000 + image, QVariant(), i, 0, image))
                return false;
        }
    }
    return db.commit();
}

// The statement of the first selection, run bare: every column of every row read.
int bareSelection(QSqlDatabase db, const QString& statement)
{
    QSqlQuery query(db);
    // Has to be set before the query runs. It spares Qt from caching the rows already passed,
    // which would add to the bare time.
    query.setForwardOnly(true);
    query.prepare(statement);
    query.bindValue(QStringLiteral(":profileId"), kProfileId);
    if (!run(query, "bare"))
        return -1;
    // Columns 5, 8, 11 and 12 are read as text, the other nine as integers, so the bare side pays
    // for conversions too. A change of the statement's column list has to be followed here.
    const int columns = 13;
    int rows = 0;
    qint64 sum = 0;
    QString text;
    while (query.next()) {
        for (int c = 0; c < columns; ++c) {
            const QVariant value = query.value(c);
            if (c == 5 || c >= 11 || c == 8)
                text = value.toString();
            else
                sum += value.toLongLong();
        }
        ++rows;
    }
    // Using sum in the result keeps the integer reads from being dropped as unused work. The
    // warm-up call in main stops on 0 as well as on the -1 of a failed query.
    return sum == -1 ? 0 : rows;
}

double msSince(const QElapsedTimer& timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The model's debug lines would measure the terminal.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type != QtDebugMsg)
            fprintf(stderr, "%s\n", qPrintable(message));
    });
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    qputenv(AppFolders::kOverrideVariable, folder.path().toUtf8());
    AppSession session;
    session.setDealerId(1001);
    AppSession::setCurrentSession(session);
    SpecialFileLoader::install();

    // A database made and migrated as the start-up does.
    if (!DbTestSupport::createReadyDatabase()) {
        out << "the database could not be created\n";
        return 1;
    }
    DbConnector connector(false, nullptr);
    QElapsedTimer timer;
    timer.start();
    if (!generate(DbTestSupport::connection(connector)))
        return 1;
    out << QString::asprintf("generated database:      %9.1f ms\n", msSince(timer));

    const QString statement = ProviderSelection::profileStatement(false, true, false);
    // Sixteen cells: the first twelve are ProviderCell, the last four AnyCell. The length of this
    // list is also what columnCount() is checked against.
    QList<int> kinds;
    for (int i = 0; i < 16; ++i)
        kinds << (i < 12 ? ProvidersSelectModel::ProviderCell : ProvidersSelectModel::AnyCell);
    ProvidersSelectModel model(kinds.size(), 0);
    model.setCellKinds(kinds);

    // Warm the caches of the file system and of SQLite once for both.
    const int rows = bareSelection(DbTestSupport::connection(connector), statement);
    model.setProfileId(kProfileId);
    model.selectAll();
    if (rows <= 0 || model.columnCount() != kinds.size())
        return 1;

    std::vector<double> bare;
    std::vector<double> selection;
    for (int i = 0; i < kSelections; ++i) {
        timer.restart();
        bareSelection(DbTestSupport::connection(connector), statement);
        bare.push_back(msSince(timer));
        // Setting the profile stays outside the timed span, so the sample holds selectAll() alone.
        model.setProfileId(kProfileId);
        timer.restart();
        model.selectAll();
        selection.push_back(msSince(timer));
    }

    std::vector<double> second;
    std::vector<double> twentyFirst;
    for (int round = 0; round < kPageRounds; ++round) {
        // Each round starts over from the unfiltered first page: the first timed step leads to
        // page 2, the 18 untimed steps of the loop to page 20, and the second timed step to page
        // 21.
        model.clearFilterHistory();
        model.filterProviders(-1, -1);
        timer.restart();
        model.nextPage();
        second.push_back(msSince(timer));
        for (int page = 2; page < 20; ++page)
            model.nextPage();
        timer.restart();
        model.nextPage();
        twentyFirst.push_back(msSince(timer));
    }
    // The last round must have gone 1 + 1 + 18 + 1 = 21. A model that stopped at an earlier page
    // would make the late steps look cheap, so no figures are printed then.
    if (model.currentPage() != 21 || model.columnCount() != kinds.size())
        return 1;

    const double bareMs = median(bare);
    const double selectionMs = median(selection);
    const double secondMs = median(second);
    const double lastMs = median(twentyFirst);
    out << QString::asprintf("entries:                 %9d rows, %d pages of %d\n", rows, model.pagesCount(),
                             kinds.size());
    out << QString::asprintf("bare statement:          %9.2f ms\n", bareMs);
    out << QString::asprintf("first selection:         %9.2f ms\n", selectionMs);
    out << QString::asprintf("1st next page (page 2):  %9.3f ms\n", secondMs);
    out << QString::asprintf("20th next page (page 21):%9.3f ms\n", lastMs);
    out << QString::asprintf("goal first selection: %.2f (at most 2.00)\n", selectionMs / bareMs);
    out << QString::asprintf("goal 20th page: %.2f (at most 1.20)\n", lastMs / secondMs);
    out.flush();
    return 0;
}
