// A generated database of 70,000 providers: a profile whose top level opens a group of
// 50,000 providers in place beside 20 groups of 1,000 providers each, the first 200
// providers with five masked parameters. A project with a providers screen of tables
// 3 x 4 and 2 x 3 and a previous-page button, the standard parameter screen and the sum
// input screen, shown offscreen in a form viewer.
//
// Walk: a real FormTestController driven by button clicks: start, 300 Next and 300
// previous pages, a group opened, paged 50 times and left, a provider's five parameters
// typed on the digital keyboard page by page to Pay, and 50 keys on the sum input screen.
// Bare: the same pages from a ProvidersSelectModel driven straight into the same tables,
// the same keys sent to line edits with the same masks and validators. Times are the GUI
// thread's processor time; the pages' goal compares the medians of the first and the last
// 50 next pages of the walk.

#include "abstractsettingsclass.h"
#include "appfolders.h"
#include "appsession.h"
#include "dbconnector.h"
#include "dbtestsupport.h"
#include "formproject.h"
#include "formtestcontroller.h"
#include "formviewer.h"
#include "inputsummwidgetcontroller.h"
#include "keyboarddigital.h"
#include "maskeditvalidator.h"
#include "parameterlineedit.h"
#include "provideritemwidget.h"
#include "providerparameterdefaultcontroller.h"
#include "providersselectmodel.h"
#include "providerstablewidget.h"
#include "providersviewcontroller.h"
#include "pushbutton.h"
#include "sessionmanager.h"
#include "specialfileloader.h"
#include "usercachesettings.h"
#include "widgetscontroller.h"

#include "../support/benchclock.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGraphicsView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <ctime>
#include <functional>
#include <vector>

namespace {

// Fills a database and writes three form files in a temporary folder, then takes the same stages
// twice: first as a walk through the real controllers, then bare with a model and line edits of
// its own. Each side puts its times into a Figures, whose fields pair up in the printed table. The
// walk has to go first, because the bare side fills the provider tables that the walk's screen
// created. Checks on offsets, captions and the finished signal end the program with 1 when a walk
// stage goes astray, so the figures printed come from a walk that took the intended path.
constexpr int kBigGroup = 100;
constexpr int kBigGroupProviders = 50000;
// The small groups get the ids 1 to 20, so kBigGroup has to stay outside that range or two groups
// would claim one id.
constexpr int kSmallGroups = 20;
constexpr int kSmallGroupProviders = 1000;
// These are the providers with ids 1 to 200, which belong to the big group because its providers
// are numbered first.
constexpr int kProvidersWithParameters = 200;
constexpr qint64 kProfileId = 500;
// At 18 cells a page, 300 pages move 5,400 providers on, far from the end of the 50,000, and 50
// pages in a group move 900 on, still within its 1,000. More pages could run into the last one,
// where Next has nowhere to go.
constexpr int kPages = 300;
constexpr int kGroupPages = 50;
constexpr int kSumKeys = 50;
// The mask has six digit places and the expression below wants six digits, which is why both sides
// send six keys per parameter. The bare side must pass this text through convertMask before a line
// edit can take it.
const char kMask[] = "000-000";
const char kRegExp[] = "\\d{6}";
// The parameters index this modulo 10; the sum keys index it modulo 9 and so do not reach the
// final 0.
const char kDigits[] = "1234567890";

QTextStream out(stdout);

// Runs a prepared query and reports a failure under the given label, so callers just return false.
// Bound values can be replaced between runs without preparing again, which the loops in generate
// rely on.
bool run(QSqlQuery& query, const char* what)
{
    if (query.exec())
        return true;
    out << what << ": " << query.lastError().text() << "\n";
    return false;
}

// Works in one transaction, because a commit for each of the more than 70,000 inserts would
// dominate the run. Groups go in before their providers and the profile before its items, so a row
// refers to rows that already exist. A failed insert returns before the commit.
bool generate(QSqlDatabase db)
{
    if (!db.transaction())
        return false;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("insert into groups (id, name) values (?, ?)"));
    for (int g = 1; g <= kSmallGroups + 1; ++g) {
        // The extra, 21st pass makes the big group: it gets id 100, while its name still says 21.
        query.bindValue(0, g == kSmallGroups + 1 ? kBigGroup : g);
        query.bindValue(1, QStringLiteral("Group %1").arg(g));
        if (!run(query, "group"))
            return false;
    }
    query.prepare(
        QStringLiteral("insert into providers (id, groupId, name, enabled, blocked) values (?, ?, ?, 1, 0)"));
    // Counts on through both loops. The big group holds the providers 1 to 50,000, and small group
    // g starts at 50,001 + (g - 1) * 1,000, so group 2 has 51,001 to 52,000.
    int id = 0;
    for (int p = 0; p < kBigGroupProviders; ++p) {
        query.bindValue(0, ++id);
        query.bindValue(1, kBigGroup);
        query.bindValue(2, QStringLiteral("Provider %1").arg(id));
        if (!run(query, "provider"))
            return false;
    }
    for (int g = 1; g <= kSmallGroups; ++g) {
        for (int p = 0; p < kSmallGroupProviders; ++p) {
            query.bindValue(0, ++id);
            query.bindValue(1, g);
            query.bindValue(2, QStringLiteral("Provider %1").arg(id));
            if (!run(query, "provider"))
                return false;
        }
    }
    query.prepare(QStringLiteral("insert into providerparams (providerId, pos, name, label, mask, regExp, "
                                 "keyboardType) values (?, ?, ?, ?, ?, ?, 'number')"));
    // Five rows for each of 200 providers, with pos running from 0 to 4, make 1,000 parameters.
    // They share one mask and expression, so one set of digit keys suits any of them.
    for (int p = 1; p <= kProvidersWithParameters; ++p) {
        for (int n = 0; n < 5; ++n) {
            query.bindValue(0, p);
            query.bindValue(1, n);
            query.bindValue(2, QStringLiteral("param%1").arg(n));
            query.bindValue(3, QStringLiteral("Parameter %1").arg(n));
            query.bindValue(4, QString::fromLatin1(kMask));
            query.bindValue(5, QString::fromLatin1(kRegExp));
            if (!run(query, "parameter"))
                return false;
        }
    }
    // The dealer 1001 is the one that main puts into the settings and the session; the two places
    // must agree.
    query.prepare(QStringLiteral("insert into formProfiles (id, dealerId, name) values (?, 1001, 'Root')"));
    query.bindValue(0, kProfileId);
    if (!run(query, "profile"))
        return false;
    query.prepare(
        QStringLiteral("insert into formProfileItems (id, profileId, providerGroupId, sortOrder, viewStyle, "
                       "title) values (?, ?, ?, ?, ?, ?)"));
    // The sort order follows g, which puts the big group after the 20 small ones.
    for (int g = 1; g <= kSmallGroups + 1; ++g) {
        const bool big = g == kSmallGroups + 1;
        query.bindValue(0, g);
        query.bindValue(1, kProfileId);
        query.bindValue(2, big ? kBigGroup : g);
        query.bindValue(3, g);
        // The big group opens in place.
        query.bindValue(4, big ? 1 : 0);
        query.bindValue(5, QStringLiteral("Group %1").arg(g));
        if (!run(query, "item"))
            return false;
    }
    return db.commit();
}

// The name and class are inserted after extra is copied, so they win over equal keys in it. The
// coordinates are edges on the 40 x 40 grid that writeForm declares.
QJsonObject widget(const QString& className, const QString& objectName, int x, int y, int x1, int y1,
                   const QJsonObject& extra = QJsonObject())
{
    QJsonObject wgt = extra;
    wgt.insert(QStringLiteral("className"), className);
    wgt.insert(QStringLiteral("objectName"), objectName);
    return QJsonObject{{QStringLiteral("position"),
                        QJsonObject{{QStringLiteral("x"), x},
                                    {QStringLiteral("y"), y},
                                    {QStringLiteral("x1"), x1},
                                    {QStringLiteral("y1"), y1},
                                    {QStringLiteral("z"), 0}}},
                       {QStringLiteral("required"), false},
                       {QStringLiteral("wgt"), wgt}};
}

// The table spans the full width of the grid. The rows and columns of the two tables fix the page
// size, 3 x 4 + 2 x 3 = 18, which main repeats as a plain number in its models and in the offset
// check; change them together.
QJsonObject table(const QString& name, int rows, int columns, int y, int y1)
{
    return widget(QStringLiteral("ProvidersTableWidget"), name, 0, y, 40, y1,
                  {{QStringLiteral("rowCount"), rows},
                   {QStringLiteral("colCount"), columns},
                   {QStringLiteral("kind"), 0}});
}

// Succeeds when the whole text was accepted: write() returns -1 on an error, which cannot equal
// the size.
bool writeForm(const QString& path, const QString& viewId, const QJsonArray& widgets)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray json = QJsonDocument(QJsonObject{{QStringLiteral("gridCols"), 40},
                                                      {QStringLiteral("gridRows"), 40},
                                                      {QStringLiteral("viewId"), viewId},
                                                      {QStringLiteral("widgets"), widgets}})
                                .toJson();
    return file.write(json) == json.size();
}

bool writeForms(const FormProject& project)
{
    const QString dir = project.projectDir() + QLatin1Char('/');
    // main finds the buttons and keyboards by these object names, so a renamed one breaks the
    // walk. btnProvidersWidgetPrev and btnProvidersWidgetPagePrev are separate buttons: the walk
    // leaves a group by the first and turns pages back by the second. The chain stops at the first
    // form that cannot be written.
    return writeForm(
               project.providersFormPath(), QStringLiteral("providersView"),
               {table(QStringLiteral("providerWidget1"), 3, 4, 0, 24),
                table(QStringLiteral("providerWidget2"), 2, 3, 24, 36),
                widget(QStringLiteral("PushButton"), QStringLiteral("btnProvidersWidgetPrev"), 0, 36, 10, 40),
                widget(QStringLiteral("PushButton"), QStringLiteral("btnProvidersWidgetPagePrev"), 15, 36, 25,
                       40),
                widget(QStringLiteral("PushButton"), QStringLiteral("btnProvidersWidgetNext"), 30, 36, 40,
                       40)})
        && writeForm(dir + QStringLiteral("provider_parameters_form.pmf"),
                     QStringLiteral("providerParametersView"),
                     {widget(QStringLiteral("TextLabel"), QStringLiteral("lblProviderParametersParameter"), 0,
                             0, 40, 4),
                      widget(QStringLiteral("ParameterLineEdit"), QStringLiteral("leProviderParameters1"), 0,
                             5, 40, 9),
                      widget(QStringLiteral("KeyboardDigital"), QStringLiteral("dkbProviderParameters"), 5,
                             10, 35, 34),
                      widget(QStringLiteral("PushButton"), QStringLiteral("btnProviderParametersPrev"), 0, 36,
                             10, 40),
                      widget(QStringLiteral("PushButton"), QStringLiteral("btnProviderParametersPay"), 15, 36,
                             25, 40),
                      widget(QStringLiteral("PushButton"), QStringLiteral("btnProviderParametersNext"), 30,
                             36, 40, 40)})
        && writeForm(
               dir + QStringLiteral("inputSummView.pmf"), QStringLiteral("inputSummView"),
               {widget(QStringLiteral("ParameterLineEdit"), QStringLiteral("inputSummLineEdit"), 0, 5, 40, 9),
                widget(QStringLiteral("TextLabel"), QStringLiteral("inputSummCommissionLabel"), 0, 0, 40, 4),
                widget(QStringLiteral("KeyboardDigital"), QStringLiteral("inputSummKeyboard"), 5, 10, 35, 34),
                widget(QStringLiteral("PushButton"), QStringLiteral("inputSummButtonOk"), 30, 36, 40, 40)});
}

// The GUI thread's own processor time: the walk and the bare run do all their work in it,
// and the other processes of a loaded machine count for neither.
using benchclock::CpuTimer;

double msSince(const CpuTimer& timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// What an idle event loop does between two touches: the posted events (layouts, updates,
// painting of the shown screen) and the deletions.
void settle()
{
    QCoreApplication::processEvents();
    // processEvents does not take care of deleteLater objects when no event loop is running, as
    // here. Without this line, widgets replaced during hundreds of page turns could pile up and
    // slow the later pages.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The inner QPushButton emits clicked before click() returns, so the page is turned by the time
// settle runs, and both fall within the caller's timing. A null screen and a missing button are
// reported alike and the walk goes on; the checks after the stages then catch the wrong state.
void click(WidgetsController* screen, const QString& name)
{
    if (auto* button = qobject_cast<PushButton*>(screen ? screen->getWidgetByName(name) : nullptr))
        button->pushButton()->click();
    else
        out << "missing button " << name << "\n";
    settle();
}

// Sends the press without a release, at the middle of the widget. That is enough for the walk,
// which opens a group and a provider this way.
void press(QWidget* widget)
{
    QTest::mousePress(widget, Qt::LeftButton);
    settle();
}

// The keys of the sum screen: digits, a point, more digits and Backspace in turn.
QList<QPair<int, QString>> sumKeys()
{
    // One pass of ten gives 1 2 3 . 5 6 Backspace Backspace 9 and a second point. Five passes make
    // the 50 keys, and as the digits repeat after nine steps and not ten, each pass starts one
    // digit further on.
    QList<QPair<int, QString>> keys;
    for (int i = 0; keys.size() < kSumKeys; ++i) {
        switch (i % 10) {
        case 3:
            // A line edit inserts the text of a key event, so the text is what makes this a point,
            // and keyButton also knows it by its text.
            keys.append({Qt::Key_Greater, QStringLiteral(".")});
            break;
        case 6:
        case 7:
            keys.append({Qt::Key_Backspace, QString()});
            break;
        case 9:
            keys.append({Qt::Key_Greater, QStringLiteral(".")});
            break;
        default: {
            const QChar digit = QLatin1Char(kDigits[i % 9]);
            // The key codes of the digits follow one another, so adding the digit's value to Key_0
            // gives its key: 5 becomes Key_5.
            keys.append({Qt::Key_0 + (digit.unicode() - '0'), QString(digit)});
        }
        }
    }
    return keys;
}

// Maps a key to its button on the digital keyboard, so that the walk clicks what the bare side
// sends as an event. Backspace is tested first, by its code, because its text is empty and would
// leave a button name without an ending. The digit 7 gives pbDigitalKb7.
QString keyButton(const QPair<int, QString>& key)
{
    if (key.first == Qt::Key_Backspace)
        return QStringLiteral("pbDigitalKbDelete");
    if (key.second == QLatin1String("."))
        return QStringLiteral("pbDigitalKbDot");
    return QStringLiteral("pbDigitalKb") + key.second;
}

// Processor milliseconds by stage. pageTimes holds the single pages of the next stage, already
// counted in next, which is why total leaves it out.
struct Figures
{
    double start = 0;
    double next = 0;
    double prev = 0;
    double group = 0;
    double parameters = 0;
    double sum = 0;
    std::vector<double> pageTimes;
    double total() const { return start + next + prev + group + parameters + sum; }
};

// Averages count values starting at from. The callers ask for ranges of 50 that lie within the 300
// pages, since the sum is divided by count itself; a count of 0 gives 0 instead of a division by
// zero.
double mean(const std::vector<double>& values, size_t from, size_t count)
{
    double sum = 0;
    for (size_t i = from; i < from + count && i < values.size(); ++i)
        sum += values[i];
    return count ? sum / double(count) : 0;
}

// Fills the tables from the model's page as the screen does, without the controller.
void fillTables(ProvidersSelectModel& model, const QList<ProvidersTableWidget*>& tables,
                const QList<int>& cells)
{
    const QList<QModelIndex> indexes = model.cellIndexes(cells);
    // Runs on from one table to the next: the 3 x 4 table takes the cells 0 to 11 and the 2 x 3
    // table 12 to 17. The tables must therefore come in the order in which cells describes them.
    int cell = 0;
    for (ProvidersTableWidget* t : tables) {
        // Resets the table to its own size before filling it, since the loop below skips cells
        // without a provider and does not clear them.
        t->resetTable(t->rowCount(), t->colCount());
        for (int row = 0; row < t->rowCount(); ++row) {
            for (int column = 0; column < t->colCount(); ++column, ++cell) {
                // The size is tested first, so at() is not reached past the end of a short page.
                // The counter advances in the loop header, so a skipped cell still uses up its
                // index.
                if (cell >= indexes.size() || !indexes.at(cell).data(Qt::UserRole + 5).toBool())
                    continue;
                const QModelIndex& index = indexes.at(cell);
                t->setItem(row, column, index, index.data(Qt::UserRole + 10).toString(),
                           index.data(Qt::DisplayRole).toString());
            }
        }
        t->updateItemsGeometry();
    }
    // The same settling as after a click, so the bare side pays for layout and painting as well.
    settle();
}

// sendEvent delivers at once and does not take ownership, so the event can live on the stack. The
// keys go straight to the given field, whatever has the focus.
void sendKeys(QLineEdit* edit, const QList<QPair<int, QString>>& keys)
{
    for (const auto& key : keys) {
        QKeyEvent event(QEvent::KeyPress, key.first, Qt::NoModifier, key.second);
        QCoreApplication::sendEvent(edit, &event);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    // Settings stay in the temporary folder: user scope, both configuration places there.
    qputenv("XDG_CONFIG_HOME", (folder.path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_CONFIG_DIRS", (folder.path() + QStringLiteral("/xdg")).toUtf8());
    QApplication app(argc, argv);
    // The debug lines of the widgets and controllers would measure the terminal.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type != QtDebugMsg && type != QtInfoMsg)
            fprintf(stderr, "%s\n", qPrintable(message));
    });
    qputenv(AppFolders::kOverrideVariable, folder.path().toUtf8());
    // The scope and the application name come before UserCacheSettings is created below, so that
    // the dealer is stored under the benchmark's own name.
    AbstractSettingsClass::setScope(QSettings::UserScope);
    AbstractSettingsClass::setApplicationName(QStringLiteral("PelmarkKioskWalkBench"));
    UserCacheSettings().setLastDealer(QStringLiteral("1001"));
    AppSession appSession;
    appSession.setDealerId(1001);
    AppSession::setCurrentSession(appSession);
    SpecialFileLoader::install();

    // A database made and migrated as the start-up does.
    if (!DbTestSupport::createReadyDatabase()) {
        out << "the database could not be created\n";
        return 1;
    }
    DbConnector connector(false, nullptr);
    CpuTimer timer;
    timer.start();
    // Filling the database is timed for information; its time enters neither side.
    if (!generate(DbTestSupport::connection(connector)))
        return 1;
    out << QString::asprintf("generated database:        %9.1f ms\n", msSince(timer));

    SessionManager session;
    FormProject project(&session);
    // QFile does not create folders, so this one has to exist before writeForms opens files in it.
    QDir(folder.path()).mkpath(QStringLiteral("project"));
    project.setFileName(folder.path() + QStringLiteral("/project/project.pmfpro"));
    project.setCurrentLocale(QStringLiteral("ru_RU"));
    session.setCurrentProject(&project);
    if (!writeForms(project))
        return 1;

    FormViewer viewer(&session, false);
    viewer.setScreenWidth(1024);
    viewer.setScreenHeight(768);
    viewer.show();
    // QApplication::focusWidget gives null without an active window, and the parameter stage
    // depends on the focus.
    QApplication::setActiveWindow(&viewer);
    if (!QTest::qWaitForWindowExposed(&viewer))
        out << "the viewer was not exposed\n";

    // One selection of the profile before anything is timed, so that both sides read a
    // database whose pages the system has cached.
    {
        ProvidersSelectModel warmUp(18, 0);
        warmUp.setProfileId(kProfileId);
        warmUp.filterProviders(-1, -1, false);
    }

    // --- The walk, by clicks. ---
    Figures walk;
    // Hands the profile to the walk through a global, set before the controller is made. The bare
    // model gets the same id by setProfileId.
    previewFormProfileId = kProfileId;
    FormTestController controller(&session);
    controller.setFormViewer(&viewer);
    timer.restart();
    // Loading the screen counts in the walk's start. The bare start has no such part, because it
    // fills tables that exist already, so this stage shows what the screen itself costs.
    controller.loadProvidersView(false);
    settle();
    walk.start = msSince(timer);
    ProvidersViewController* providers = controller.providersController();
    WidgetsController* providersScreen = providers ? providers->widgetsController() : nullptr;
    if (!providersScreen || !providers->selectModel()) {
        out << "the providers screen did not load\n";
        return 1;
    }
    // Kept to prove later that leaving the group brings back the first page of the top level.
    const QString firstCaption = providers->providerTables().value(1)->itemAt(0, 0)->caption();

    timer.restart();
    for (int i = 0; i < kPages; ++i) {
        // A second timer inside the stage's own, so pages can be compared with each other while
        // the stage total still includes what lies between them.
        CpuTimer page;
        page.start();
        click(providersScreen, QStringLiteral("btnProvidersWidgetNext"));
        walk.pageTimes.push_back(msSince(page));
    }
    walk.next = msSince(timer);
    // Read before paging back; it has to be 300 * 18 = 5,400. Together with the return to 0 this
    // shows that no click was lost in either direction.
    const int walkOffset = providers->selectModel()->offset();
    timer.restart();
    for (int i = 0; i < kPages; ++i)
        click(providersScreen, QStringLiteral("btnProvidersWidgetPagePrev"));
    walk.prev = msSince(timer);
    if (providers->selectModel()->offset() != 0 || walkOffset != kPages * 18) {
        out << "paging went wrong: offsets " << walkOffset << " and " << providers->selectModel()->offset()
            << "\n";
        return 1;
    }

    timer.restart();
    // The first cell of the first page holds a group, and pressing it opens that group; inGroup
    // below confirms it.
    press(providers->providerTables().value(1)->itemAt(0, 0)->paddingBox());
    for (int i = 0; i < kGroupPages; ++i)
        click(providersScreen, QStringLiteral("btnProvidersWidgetNext"));
    // Taken while the group is still open, as the next click leaves it. The result is tested after
    // the timer is read.
    const bool inGroup = providers->isGroupLevel();
    click(providersScreen, QStringLiteral("btnProvidersWidgetPrev"));
    walk.group = msSince(timer);
    if (!inGroup || providers->isGroupLevel()
        || providers->providerTables().value(1)->itemAt(0, 0)->caption() != firstCaption) {
        out << "the group walk went wrong\n";
        return 1;
    }

    // A provider of the second page, its five parameters typed page by page to Pay.
    click(providersScreen, QStringLiteral("btnProvidersWidgetNext"));
    // The page turn before this is not timed. The press below starts the stage and so includes
    // opening the parameter screen.
    ProviderItemWidget* providerItem = providers->providerTables().value(1)->itemAt(0, 2);
    timer.restart();
    press(providerItem->paddingBox());
    // Asked for after the press, which is what opens the parameter screen; a null here means that
    // the press did not lead to it.
    ProviderParameterDefaultController* parameters = controller.defaultParametersController();
    WidgetsController* parameterScreen = viewer.widgetsController(QStringLiteral("providerParametersView"));
    if (!parameters || !parameterScreen) {
        out << "the parameter screen did not load\n";
        return 1;
    }
    int paid = 0;
    // Counts the signal, so that both a missing and a repeated finish fail the check for exactly
    // one after Pay.
    QObject::connect(parameters, &ProviderParameterBaseController::finished, [&paid] { ++paid; });
    auto* keyboard = qobject_cast<KeyboardDigital*>(
        parameterScreen->getWidgetByName(QStringLiteral("dkbProviderParameters")));
    // Gives the view the focus when nothing has it, so that the keyboard's keys have somewhere to
    // go.
    if (!QApplication::focusWidget())
        viewer.graphicsView()->setFocus();
    // One parameter a page: page 0 types 123456, page 4 types 567890. The digit clicks are not
    // settled one by one; the click on Next, or on Pay for the last page, settles them together.
    for (int page = 0; page < 5; ++page) {
        for (int k = 0; k < 6; ++k)
            keyboard->findChild<QPushButton*>(QStringLiteral("pbDigitalKb%1").arg(kDigits[(page + k) % 10]))
                ->click();
        click(parameterScreen,
              page < 4 ? QStringLiteral("btnProviderParametersNext")
                       : QStringLiteral("btnProviderParametersPay"));
    }
    walk.parameters = msSince(timer);
    if (paid != 1) {
        out << "the parameters were not paid (page " << parameters->page() << ")\n";
        return 1;
    }

    // The sum input screen previewed on its own.
    viewer.loadFromFile(project.projectDir() + QStringLiteral("/inputSummView.pmf"),
                        QStringLiteral("preview"));
    // Connected to the loaded screen by hand, without the FormTestController. Loading and
    // connecting come before the timer starts, so the stage measures the keys alone.
    InputSummWidgetController sum(&session);
    sum.setUi(viewer.widgetsController(QStringLiteral("preview")));
    auto* sumKeyboard
        = qobject_cast<KeyboardDigital*>(viewer.widgetsController(QStringLiteral("preview"))
                                             ->getWidgetByName(QStringLiteral("inputSummKeyboard")));
    const QList<QPair<int, QString>> keys = sumKeys();
    timer.restart();
    for (const auto& key : keys)
        sumKeyboard->findChild<QPushButton*>(keyButton(key))->click();
    walk.sum = msSince(timer);
    // Printed at the end, so that a reader can see that the keys reached the sum field.
    const FixNumber walkSumm = sum.currentSumm();

    // --- Bare: the same pages and keys, straight into the same widgets. ---
    Figures bare;
    // The providers screen on show again, as in the walk.
    viewer.showScreen(project.providersFormPath());
    settle();
    QList<ProvidersTableWidget*> tables = providers->providerTables().values();
    QList<int> cells;
    project.providersScreenCells(cells);
    // Creating the model and its first selection count in the bare start, since the walk's start
    // also selects its first page.
    timer.restart();
    ProvidersSelectModel model(18, 0);
    model.setProfileId(kProfileId);
    model.setCellKinds(cells);
    model.filterProviders(-1, -1, false);
    fillTables(model, tables, cells);
    bare.start = msSince(timer);
    timer.restart();
    for (int i = 0; i < kPages; ++i) {
        CpuTimer page;
        page.start();
        model.nextPage();
        fillTables(model, tables, cells);
        bare.pageTimes.push_back(msSince(page));
    }
    bare.next = msSince(timer);
    timer.restart();
    for (int i = 0; i < kPages; ++i) {
        model.prevPage();
        fillTables(model, tables, cells);
    }
    bare.prev = msSince(timer);
    timer.restart();
    // The counterpart of pressing the first cell, paging 50 times and leaving by
    // btnProvidersWidgetPrev. The return through backToPreviousFilter is followed by a fill as
    // well, because the walk redraws the top level too.
    model.filterProviders(1, Qt::UserRole + 2, false);
    fillTables(model, tables, cells);
    for (int i = 0; i < kGroupPages; ++i) {
        model.nextPage();
        fillTables(model, tables, cells);
    }
    model.backToPreviousFilter();
    fillTables(model, tables, cells);
    bare.group = msSince(timer);

    timer.restart();
    const QString inputMask = MaskEditValidator::convertMask(QString::fromLatin1(kMask));
    for (int page = 0; page < 5; ++page) {
        ParameterLineEdit field(&session, QStringLiteral("leProviderParameters1"));
        QLineEdit* edit = field.lineEdit();
        // A read-only line edit ignores typed keys, so this must come before sendKeys.
        edit->setReadOnly(false);
        // The mask is set before the validator is made, because the validator is given
        // displayText, which by then includes the blanks and separators of the mask.
        edit->setInputMask(inputMask);
        // The field is the validator's parent, so both go at the end of the pass and the next
        // parameter starts with new ones.
        auto* validator = new MaskEditValidator(inputMask, edit->displayText(), &field);
        validator->setRegExp(QRegExp(QString::fromLatin1(kRegExp), Qt::CaseSensitive, QRegExp::RegExp2));
        edit->setValidator(validator);
        QList<QPair<int, QString>> digits;
        // The same digits that the walk types on this page.
        for (int k = 0; k < 6; ++k) {
            const QChar digit = QLatin1Char(kDigits[(page + k) % 10]);
            digits.append({Qt::Key_0 + (digit.unicode() - '0'), QString(digit)});
        }
        sendKeys(edit, digits);
        QString text = edit->displayText();
        int position = 0;
        // Makes sure that the six keys completed the entry; a field that refused them would make
        // the bare side look faster than it is. validate() takes both arguments by reference,
        // hence the local copies.
        if (validator->validate(text, position) != QValidator::Acceptable) {
            out << "bare entry not acceptable: " << text << "\n";
            return 1;
        }
    }
    bare.parameters = msSince(timer);
    timer.restart();
    {
        ParameterLineEdit field(&session, QStringLiteral("inputSummLineEdit"));
        QLineEdit* edit = field.lineEdit();
        // Five digit places, filtered by the mask alone: there is no validator here, so points are
        // turned away by the mask. The cursor is put on the first place before typing starts.
        edit->setInputMask(QStringLiteral("99999 \u0440\u0443\u0431"));
        edit->setCursorPosition(0);
        sendKeys(edit, keys);
    }
    bare.sum = msSince(timer);

    out << "times: processor time of the GUI thread\n";
    out << QString::asprintf("%-26s %10s %10s %7s\n", "stage", "walk ms", "bare ms", "ratio");
    // Prints one stage with walk over bare; a bare time of zero shows as the ratio 0.00 instead of
    // dividing by it.
    const auto line = [](const char* name, double w, double b) {
        out << QString::asprintf("%-26s %10.1f %10.1f %7.2f\n", name, w, b, b > 0 ? w / b : 0.0);
    };
    line("start", walk.start, bare.start);
    line("300 next pages", walk.next, bare.next);
    line("300 previous pages", walk.prev, bare.prev);
    line("group, 50 pages, back", walk.group, bare.group);
    line("5 parameters to Pay", walk.parameters, bare.parameters);
    line("50 sum keys", walk.sum, bare.sum);
    line("whole walk", walk.total(), bare.total());
    out << QString::asprintf("mean next page (walk): first 50 %.3f ms, last 50 %.3f ms\n",
                             mean(walk.pageTimes, 0, 50), mean(walk.pageTimes, kPages - 50, 50));
    out << QString::asprintf("mean next page (bare): first 50 %.3f ms, last 50 %.3f ms\n",
                             mean(bare.pageTimes, 0, 50), mean(bare.pageTimes, kPages - 50, 50));
    // The goal takes medians: a page that met a burst of other work on a shared machine
    // (its caches and its cores' other halves taken) does not decide it.
    const double firstPages = benchclock::medianOf(walk.pageTimes, 0, 50);
    // The last 50 pages lie at offsets 4,518 to 5,400, the first 50 at 18 to 900. A page cost that
    // grows with the offset shows up as a ratio above 1 between the two.
    const double lastPages = benchclock::medianOf(walk.pageTimes, kPages - 50, 50);
    out << QString::asprintf("median next page (walk): first 50 %.3f ms, last 50 %.3f ms\n", firstPages,
                             lastPages);
    out << QString::asprintf("median next page (bare): first 50 %.3f ms, last 50 %.3f ms\n",
                             benchclock::medianOf(bare.pageTimes, 0, 50),
                             benchclock::medianOf(bare.pageTimes, kPages - 50, 50));
    out << "sum entered on the screen: " << walkSumm.toString() << "\n";
    // Divides the sums of the stages, so a long stage weighs more than a short one and a poor
    // ratio in a brief stage hardly moves the goal.
    out << QString::asprintf("goal walk_vs_bare: %.2f (at most 1.30)\n", walk.total() / bare.total());
    out << QString::asprintf("goal last_vs_first_pages: %.2f (at most 1.20)\n", lastPages / firstPages);
    out.flush();
    // The project is declared after the session and so is destroyed before it; the session lets go
    // of the pointer first.
    session.setCurrentProject(nullptr);
    return 0;
}
