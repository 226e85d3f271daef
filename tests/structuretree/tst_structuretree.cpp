// The project structure panel on real project folders and a real migrated database: the
// rows of a rebuild, the click per item and screen kind, the visibility of the actions in
// the tool bar and the context menu, the create and remove actions with scripted answers,
// the copy source dialog, and the form profile subtree built level by level.

#include "boxfiledescriptor.h"
#include "customsubprofilescreenlistdialog.h"
#include "dbtestconnection.h"
#include "lineeditdialog.h"
#include "modaldriver.h"
#include "providersview.h"
#include "scriptedprompt.h"
#include "structurefixture.h"
#include "widgetnames.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>

using namespace StructureFixture;

using Tables = QList<std::array<int, 3>>;
// The alias is needed here because the commas inside QList<std::array<int, 3>> would split the
// argument of the macro in two. The declaration lets a QVariant hold the type, which addColumn and
// QFETCH in cellCount depend on.
Q_DECLARE_METATYPE(Tables)

namespace {

using Tree = StructureTree;

// Walks the model in pre-order: a node is tested before its children, and a whole branch before
// the next sibling. It looks at column 0 and at rows that already exist, so a level that is filled
// on expansion is found only after the test has expanded it. That also keeps the recursion finite
// for a sub-profile that contains itself, since its next level is just a placeholder until then.
QModelIndex findIn(const QAbstractItemModel* model, const QModelIndex& parent,
                   const std::function<bool(const QModelIndex&)>& match)
{
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        if (match(index))
            return index;
        // A node that does not match is still searched inside, so a match deep in an early branch
        // wins over a match in a later top row.
        const QModelIndex inner = findIn(model, index, match);
        if (inner.isValid())
            return inner;
    }
    // The invalid index means "not found"; callers check isValid before they use it, or pass it to
    // click, which checks it.
    return QModelIndex();
}

// The first node (depth first, column 0) with the text.
QModelIndex byText(const QAbstractItemModel* model, const QString& text)
{
    // The whole display text has to be equal. "Mobile" therefore finds the custom group row and
    // not the cell "Mobile - group", and "Screen 1" gives the screen of the first provider that
    // has one.
    return findIn(model, QModelIndex(), [&](const QModelIndex& i) { return i.data().toString() == text; });
}

// The first node whose role holds the value.
QModelIndex byRole(const QAbstractItemModel* model, int role, const QVariant& value)
{
    return findIn(model, QModelIndex(), [&](const QModelIndex& i) { return i.data(role) == value; });
}

// A locator of a table row: "text:<display text>", "file:<form file>" or "kind:<screen kind>".
QModelIndex locate(const QAbstractItemModel* model, const QString& locator)
{
    // Takes what follows the first colon, so the value may be empty or hold further colons.
    // "file:inputSummView.pmf" gives "inputSummView.pmf"; the bare "text:" gives an empty text and
    // finds the first node without a name.
    const QString value = locator.section(QLatin1Char(':'), 1);
    if (locator.startsWith(QLatin1String("text:")))
        return byText(model, value);
    if (locator.startsWith(QLatin1String("file:")))
        return byRole(model, Tree::FormFileRole, value);
    // The role holds an int, so the text of the locator is converted before the comparison.
    if (locator.startsWith(QLatin1String("kind:")))
        return byRole(model, Tree::ScreenKindRole, value.toInt());
    // A locator with another prefix finds nothing. The "inject:" locators of click and
    // toolBarVisibility never get here, as those tests build their item themselves.
    return QModelIndex();
}

// The parent must be a valid index, because the model is taken from it and an invalid index has
// none. Use topTexts for the top level. Column 1 holds the element kind names.
QStringList childTexts(const QModelIndex& parent, int column = 0)
{
    QStringList texts;
    for (int row = 0; row < parent.model()->rowCount(parent); ++row)
        texts << parent.model()->index(row, column, parent).data().toString();
    return texts;
}

// The counterpart of childTexts for the top level, where there is no parent index to take the
// model from.
QStringList topTexts(const QAbstractItemModel* model)
{
    QStringList texts;
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->index(row, 0).data().toString();
    return texts;
}

// A node without the decoration role yields a default QIcon, which is null, so a missing icon and
// an empty one count alike. In column 0 this checks the picture of a node, in column 1 the check
// mark of a custom screen.
bool hasIcon(const QModelIndex& index)
{
    return !index.data(Qt::DecorationRole).value<QIcon>().isNull();
}

// What the signal carried, as one text per emission.
QStringList emitted(const QSignalSpy& spy)
{
    // Joins the arguments in signal order. For openEditorWithParameters these are path, profile,
    // group, provider and plug-in id, file name, description and the custom flag, where -1 stands
    // for no id and the flag reads "true" or "false". Comparing the list checks the number of
    // emissions, their order and their arguments at once.
    QStringList out;
    for (const QList<QVariant>& args : spy) {
        QStringList parts;
        for (const QVariant& arg : args)
            parts << arg.toString();
        out << parts.join(QLatin1Char('|'));
    }
    return out;
}

// Records the visible actions of the next popup menu and closes it.
struct MenuCapture
{
    // Object names of the visible actions in the order of the menu; contextMenu sorts its
    // expectation the same way.
    QStringList names;
    // Tells a menu that never appeared from a menu without visible actions, as names is empty in
    // both cases.
    bool shown = false;

    // Call this before the event that opens the menu: the menu runs its own event loop, so the
    // code after the event is not reached until the timer here has closed it. The callback keeps a
    // pointer to this object, which therefore has to live until the timer has finished.
    void arm()
    {
        names.clear();
        shown = false;
        auto* timer = new QTimer(qApp);
        // The counter lives on the heap because a lambda that is not mutable cannot change an int
        // it captured by value, and a local captured by reference would be gone when arm returns.
        auto ticks = std::make_shared<int>(0);
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [this, timer, ticks]() {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // Polls every 5 ms while there is no popup. The counter grows only in that case; on
            // the 200th empty tick, after about one second, the condition fails and the callback
            // goes on to give up with shown still false.
            if (!menu && ++*ticks < 200)
                return;
            // Stopped first, so that the callback cannot run a second time. The timer is deleted
            // later and not at once, because this lambda belongs to its connection and is still
            // running.
            timer->stop();
            timer->deleteLater();
            if (!menu)
                return;
            shown = true;
            for (QAction* action : menu->actions()) {
                if (action->isVisible())
                    names.append(action->objectName());
            }
            // Closing ends the event loop of the menu and lets the sendEvent call in the test
            // return. The names have to be read before this.
            menu->close();
        });
        timer->start();
    }
};

}  // namespace

// Qt Test runs the private slots in the order of their declaration, a slot with a _data partner
// once for each data row, and init and cleanup around each run. A test prepares the project, calls
// start to build the panel on it, finds a node by text or role, acts on it, and checks the
// signals, the prompts and the project. State that is changed after start reaches the tree only
// through a rebuild or an expansion.
class TestStructureTree : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Runs before each data row too, so rows cannot see each other's database, project or scripted
    // answers.
    void init();
    void cleanup();
    void cleanupTestCase();

    // The rebuild.
    void plainProjectTopRows();
    void fullProjectRows();
    void unknownProviderAndGroupScreens();
    void subprofileRowsBeforeGroupRows();
    void reloadSelection_data();
    void reloadSelection();
    void noProjectKeepsTree();

    // The click.
    void click_data();
    void click();

    // Visibility of the actions.
    void actionsOfTheForm();
    void toolBarVisibility_data();
    void toolBarVisibility();
    void editDataFillingHiddenAfterFirstCheck();
    void contextMenu_data();
    void contextMenu();
    void contextMenuWithoutProject();

    // Creating and removing screens.
    void customScreenActions_data();
    void customScreenActions();
    void addScreenFromCopy();
    void removeProviderForm_data();
    void removeProviderForm();
    void namedScreens_data();
    void namedScreens();
    void editProfile_data();
    void editProfile();
    void providerNameInQuestionIsPlainText();
    void customProviderScreen();
    void customProviderScreenCancelled();
    void selectScreenTarget_data();
    void selectScreenTarget();

    // The copy source dialog.
    void dialogRows();
    void dialogWithoutProject();
    void dialogResult_data();
    void dialogResult();

    // The form profile subtree.
    void mainScreenCells();
    void cellCount_data();
    void cellCount();
    void cellKindNames();
    void groupProviders_data();
    void groupProviders();
    void selfContainingSubprofile();
    void sharedSubprofile();
    void newLayoutAfterCollapseAndExpand();
    void unboundProject();
    void unknownBoundProfile();

private:
    // A project and the panel on it; the panel gets the session last.
    void start(bool withSession = true);
    // Asked from the panel on each call, as a test may replace the panel. It needs a panel, so
    // call start first.
    QStandardItemModel* model() const { return m_panel->model(); }
    void click(const QModelIndex& index);
    void select(const QModelIndex& index);
    // Main screen is the first top row, as plainProjectTopRows checks. The index is looked up anew
    // on each call because a rebuild makes stored indexes unusable.
    QModelIndex mainScreen() const { return model()->index(0, 0); }
    // The full project of fullProjectRows.
    void makeFullProject();
    QString projectState() const;

    // One program folder for the whole run; m_db replaces the database inside it before each test.
    // It is declared before m_db and so is destroyed after it, when the connection is already
    // closed.
    QTemporaryDir m_appDir;
    Database m_db;
    // Empty until a test or start creates it. The panel works on the session inside it, so the
    // project has to outlive the panel; the declaration order gives that on destruction and
    // cleanup keeps to it by hand.
    QScopedPointer<Project> m_project;
    QScopedPointer<Panel> m_panel;
    QScopedPointer<ScriptedPrompt> m_prompt;
    // Refers to m_prompt and is declared after it, so that it goes away first.
    QScopedPointer<ScriptedPrompt::Installer> m_promptInstalled;
};

// Runs once. The program folder must be set here, before the first init, because Database::reset
// creates the database file below it.
void TestStructureTree::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    // If the temporary folder cannot be made, the failure here makes Qt Test skip the test
    // functions instead of running them on a missing folder.
    QVERIFY(m_appDir.isValid());
    m_db.start(m_appDir.path());
}

// The database comes first, then its rows, then the scripted prompt. The installer takes a pointer
// to the prompt, so the prompt has to exist before it. Questions asked later in the test are then
// recorded in m_prompt->requests and answered from the script.
void TestStructureTree::init()
{
    m_db.reset();
    standardRows(m_db);
    m_prompt.reset(new ScriptedPrompt);
    m_promptInstalled.reset(new ScriptedPrompt::Installer(m_prompt.data()));
}

// Takes things down from user to used: the panel points to the session in the project, the
// installer points to the prompt, and the database connection goes last, when neither panel nor
// project can need it. Resetting m_project also makes start create a new one in the next test.
void TestStructureTree::cleanup()
{
    m_panel.reset();
    m_project.reset();
    m_promptInstalled.reset();
    m_prompt.reset();
    m_db.stop();
}

void TestStructureTree::cleanupTestCase()
{
    // The loader is set on the class and not on an object of this test, so cleanup does not reach
    // it. Passing an empty pointer replaces it once, after the last test.
    BoxFileDescriptor::setFileLoader(QSharedPointer<IBoxFileLoader>());
}

// A project that the test has prepared is kept; otherwise a plain one is made. The tree is built
// when the session is set, so the project must be complete by then, and later changes to it need
// reloadStructureTree. With withSession false the panel stays empty.
void TestStructureTree::start(bool withSession)
{
    if (!m_project)
        m_project.reset(new Project);
    // A new panel each time, so that no selection, expansion or action visibility is left from an
    // earlier one.
    m_panel.reset(new Panel);
    if (withSession)
        m_panel->tree->setSessionManager(&m_project->session);
}

// Selects the whole row, replacing the former selection, without a mouse event. contextMenu and
// editProfile use it to set the selected node without going through the click handling that click
// tests.
void TestStructureTree::select(const QModelIndex& index)
{
    m_panel->view->selectionModel()->select(index,
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Sends a real mouse click, so the handling of the view runs as it does for a user. Besides
// opening an editor this makes the node the selected one, on which the actions work; tests that
// count emissions therefore create their spies at the right side of this call.
void TestStructureTree::click(const QModelIndex& index)
{
    QVERIFY(index.isValid());
    // Brings the row into the visible part and opens collapsed parents. Without it visualRect can
    // be empty or lie outside the viewport, and the click would miss the node.
    m_panel->view->scrollTo(index);
    const QRect rect = m_panel->view->visualRect(index);
    QVERIFY(rect.isValid());
    // visualRect is in viewport coordinates, so the click has to go to the viewport and not to the
    // view.
    QTest::mouseClick(m_panel->view->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
}

// Replaces any project of the test and must run before start. Entries are added out of order on
// purpose, such as screen 2 before 1, keyboard 3 before 1 and plug-in 12 before 7, so that
// fullProjectRows can tell a sorted list from one in insertion order. The keyboards, quick search,
// popups, plug-in forms and provider forms are only entries here; no form files are written for
// them.
void TestStructureTree::makeFullProject()
{
    m_project.reset(new Project);
    FormProject& p = m_project->project;
    p.customProviderForms.insert(
        42, {{2, QStringLiteral("provider_42_2.pmf")}, {1, QStringLiteral("provider_42_1.pmf")}});
    // Neither 999 nor 55 is a provider in the database, so both test the fall-back text. 55 has no
    // screens in addition, which gives a node without data.
    p.customProviderForms.insert(999, {{1, QStringLiteral("provider_999_1.pmf")}});
    p.customProviderForms.insert(55, {});
    p.customDkbScreens.insert(3, QStringLiteral("Digits three"));
    p.customDkbScreens.insert(1, QStringLiteral("Digits one"));
    p.customFkbScreens.insert(2, QStringLiteral("Letters"));
    p.providerQuickSearchScreens.insert(1, QStringLiteral("Search one"));
    p.popupScreens.insert(4, QStringLiteral("Banner"));
    // Both forms belong to plug-in 12 and end up under one node, in the order they are added:
    // Start before Pay.
    p.providerPluginForms.add(12, QStringLiteral("Zeta plug-in"), QStringLiteral("start.pmf"),
                              QStringLiteral("Start"));
    p.providerPluginForms.add(12, QStringLiteral("Zeta plug-in"), QStringLiteral("pay.pmf"),
                              QStringLiteral("Pay"));
    p.providerPluginForms.add(7, QStringLiteral("Eta plug-in"), QStringLiteral("one.pmf"),
                              QStringLiteral("One"));
    // These three are made through the project's own methods, so the project reports them as
    // custom screens. Group 8 and sub-profile 200 have rows in the database, which gives their
    // rows the names "Internet" and "Shared group".
    QVERIFY(p.addCustomRootScreen(QString()));
    QVERIFY(p.addCustomGroupScreen(8, QString()));
    QVERIFY(p.addCustomSubprofileScreen(200, QStringLiteral("shared-uid"), QString()));
    // Binds profile 100 by uid and id; its items become the cells below Main screen.
    m_project->bind(QStringLiteral("root-uid"), 100);
}

// Puts the custom screens of the project into one line that a data row can state as text, for
// example "root=0 groups=7 subs= dead=0" for a single screen of group 7. Groups and uids keep the
// order in which the project lists them.
QString TestStructureTree::projectState() const
{
    const FormProject& p = m_project->project;
    QStringList groups;
    for (const qint64 id : p.customGroupScreens())
        groups << QString::number(id);
    // The second arg call gets its three texts together, so they are filled in one pass and a
    // percent sign inside a uid would not be taken for a place marker.
    return QStringLiteral("root=%1 groups=%2 subs=%3 dead=%4")
        .arg(p.hasCustomRootScreen() ? 1 : 0)
        .arg(groups.join(QLatin1Char(',')), p.customSubprofileScreens().join(QLatin1Char(',')),
             p.customDeadScreen().isEmpty() ? QStringLiteral("0") : QStringLiteral("1"));
}

// --- The rebuild ---

void TestStructureTree::plainProjectTopRows()
{
    // Without a prepared project start makes a plain one: no custom screens, no bound profile and
    // a providers form of 2 by 4 cells.
    start();
    QCOMPARE(topTexts(model()),
             (QStringList{"Main screen", "System screens", "Custom digital keyboards",
                          "Custom full keyboards", "Provider quick search", "Top screen widgets"}));
    QCOMPARE(model()->columnCount(), 2);
    QCOMPARE(model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Structure"));
    QCOMPARE(model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Element kind"));
    QCOMPARE(m_panel->view->columnWidth(0), 250);

    const QModelIndex main = mainScreen();
    QCOMPARE(main.data(Tree::ItemKindRole).toInt(), 1);
    QCOMPARE(main.data(Tree::LazyFillRole).toBool(), true);
    // Column 1 of the main row carries the check mark of a custom root screen, so it has to be
    // empty here; fullProjectRows checks the other case.
    QVERIFY(!hasIcon(model()->index(0, 1)));
    QVERIFY(m_panel->view->isExpanded(main));
    // Rows 1 to 5 are the fixed headings. They are expanded even when they have no children, and
    // only "System screens" has some in a plain project.
    for (int row = 1; row < 6; ++row) {
        const QModelIndex group = model()->index(row, 0);
        QVERIFY2(m_panel->view->isExpanded(group), qPrintable(group.data().toString()));
        QCOMPARE(model()->rowCount(group), row == 1 ? m_project->project.standardScreens().size() : 0);
        // A heading carries neither a screen kind nor an item kind. That is what makes a click on
        // it do nothing, as the last row of click_data shows.
        QVERIFY(!group.data(Tree::ScreenKindRole).isValid());
        QVERIFY(!group.data(Tree::ItemKindRole).isValid());
    }

    // One node per standard screen, in the project's order.
    const QList<StandardScreen> screens = m_project->project.standardScreens();
    const QModelIndex system = model()->index(1, 0);
    for (int i = 0; i < screens.size(); ++i) {
        const QModelIndex node = model()->index(i, 0, system);
        QCOMPARE(node.data().toString(), screens.at(i).title());
        QCOMPARE(node.data(Tree::FormFileRole).toString(), screens.at(i).fileName());
        QCOMPARE(node.data(Tree::DescriptionRole).toString(), screens.at(i).title());
        // Screen kind 1 stands for a standard screen. The other kinds that the tests meet are 3
        // provider screen, 4 digital keyboard, 5 full keyboard, 6 plug-in form, 7 custom group
        // screen, 8 custom sub-profile screen, 9 quick search and 10 popup widget.
        QCOMPARE(node.data(Tree::ScreenKindRole).toInt(), 1);
        QVERIFY(hasIcon(node));
        // Without custom screens neither the input screen nor the providers screen has children.
        QCOMPARE(model()->rowCount(node), 0);
    }
}

// Plug-ins follow the six fixed rows in the order they were added: 12 comes before 7, and "Zeta"
// before "Eta", so neither id nor name sorts them.
void TestStructureTree::fullProjectRows()
{
    makeFullProject();
    start();
    QCOMPARE(
        topTexts(model()),
        (QStringList{"Main screen", "System screens", "Custom digital keyboards", "Custom full keyboards",
                     "Provider quick search", "Top screen widgets", "Zeta plug-in", "Eta plug-in"}));
    // The check mark of the custom root screen.
    QVERIFY(hasIcon(model()->index(0, 1)));

    // Keyboards, quick search and popups: texts from the project's maps, in ascending
    // number, file names from the number alone.
    const QModelIndex dkb = model()->index(2, 0);
    // Added as 3 and then 1, listed as 1 and then 3. The order is that of the numbers.
    QCOMPARE(childTexts(dkb), (QStringList{"Digits one", "Digits three"}));
    const QModelIndex three = model()->index(1, 0, dkb);
    // The text "Digits three" is free, but the file name is built from the number 3, so renaming a
    // keyboard would not move its file.
    QCOMPARE(three.data(Tree::FormFileRole).toString(), QStringLiteral("customDigitalKeyboard_3.pmf"));
    QCOMPARE(three.data(Tree::DescriptionRole).toString(), QStringLiteral("Digits three"));
    QCOMPARE(three.data(Tree::ScreenKindRole).toInt(), 4);
    QVERIFY(hasIcon(three));
    const QModelIndex fkb = model()->index(0, 0, model()->index(3, 0));
    QCOMPARE(fkb.data().toString(), QStringLiteral("Letters"));
    QCOMPARE(fkb.data(Tree::FormFileRole).toString(), QStringLiteral("customFullKeyboard_2.pmf"));
    QCOMPARE(fkb.data(Tree::ScreenKindRole).toInt(), 5);
    const QModelIndex search = model()->index(0, 0, model()->index(4, 0));
    QCOMPARE(search.data(Tree::FormFileRole).toString(), QStringLiteral("providerQuickSearch_1.pmf"));
    QCOMPARE(search.data(Tree::ScreenKindRole).toInt(), 9);
    QVERIFY(hasIcon(search));
    const QModelIndex popup = model()->index(0, 0, model()->index(5, 0));
    QCOMPARE(popup.data().toString(), QStringLiteral("Banner"));
    QCOMPARE(popup.data(Tree::FormFileRole).toString(), QStringLiteral("popupWidget_4.pmf"));
    QCOMPARE(popup.data(Tree::ScreenKindRole).toInt(), 10);

    // Plug-in rows in list order with their forms.
    const QModelIndex zeta = model()->index(6, 0);
    QVERIFY(m_panel->view->isExpanded(zeta));
    QCOMPARE(childTexts(zeta), (QStringList{"Start", "Pay"}));
    const QModelIndex pay = model()->index(1, 0, zeta);
    QCOMPARE(pay.data(Tree::FormFileRole).toString(), QStringLiteral("pay.pmf"));
    QCOMPARE(pay.data(Tree::DescriptionRole).toString(), QStringLiteral("Pay"));
    QCOMPARE(pay.data(Tree::ScreenKindRole).toInt(), 6);
    // The node keeps the id of its plug-in because the file name alone does not give the path: the
    // click opens providerPluginForms/12/pay.pmf.
    QCOMPARE(pay.data(Tree::PluginIdRole).toLongLong(), 12LL);
    QCOMPARE(childTexts(model()->index(7, 0)), QStringList{"One"});

    // The provider input screen: provider nodes in ascending id.
    const QModelIndex parameters
        = byRole(model(), Tree::FormFileRole, WidgetNames::providerParametersFormFileName());
    QVERIFY(parameters.isValid());
    // A provider found in the database shows its id and name; 55 and 999 are not there and show
    // the id alone. The nodes appear even so, because the project and not the database decides
    // which exist.
    QCOMPARE(childTexts(parameters), (QStringList{"#42 Water", "Provider #55", "Provider #999"}));
    const QModelIndex water = model()->index(0, 0, parameters);
    QCOMPARE(childTexts(water), (QStringList{"Screen 1", "Screen 2"}));
    // The provider node opens its first screen and has no number.
    QCOMPARE(water.data(Tree::FormFileRole).toString(), QStringLiteral("provider_42_1.pmf"));
    QCOMPARE(water.data(Tree::DescriptionRole).toString(), QStringLiteral("Provider screen 42 number 1"));
    QCOMPARE(water.data(Tree::ScreenKindRole).toInt(), 3);
    QCOMPARE(water.data(Tree::ProviderIdRole).toLongLong(), 42LL);
    // The missing number is how the provider node differs from its first screen, with which it
    // shares file, kind and provider id. removeProviderForm shows the effect: the remove action
    // takes one screen from a numbered node and all screens from this one.
    QVERIFY(!water.data(Tree::ScreenNumberRole).isValid());
    const QModelIndex second = model()->index(1, 0, water);
    QCOMPARE(second.data(Tree::FormFileRole).toString(), QStringLiteral("provider_42_2.pmf"));
    QCOMPARE(second.data(Tree::DescriptionRole).toString(), QStringLiteral("Provider screen 42 number 2"));
    QCOMPARE(second.data(Tree::ScreenKindRole).toInt(), 3);
    QCOMPARE(second.data(Tree::ProviderIdRole).toLongLong(), 42LL);
    QCOMPARE(second.data(Tree::ScreenNumberRole).toLongLong(), 2LL);
    QVERIFY(hasIcon(second));
    // A provider without screens: a node without data or children.
    const QModelIndex empty = model()->index(1, 0, parameters);
    QCOMPARE(model()->rowCount(empty), 0);
    // Provider 55 has no first screen to open, so its node gets neither a kind nor a file.
    QVERIFY(!empty.data(Tree::ScreenKindRole).isValid());
    QVERIFY(!empty.data(Tree::FormFileRole).isValid());

    // The providers screen: the sub-profile row, then the group row.
    const QModelIndex providers = byRole(model(), Tree::FormFileRole, WidgetNames::providersFormFileName());
    QCOMPARE(childTexts(providers), (QStringList{"Shared group", "Internet"}));
    // "User group" comes from the options value 1 of profile 200. Profiles with options 0 are
    // called "Provider form profile", as the next two tests show.
    QCOMPARE(childTexts(providers, 1), (QStringList{"User group", "System group"}));
    const QModelIndex shared = model()->index(0, 0, providers);
    QCOMPARE(shared.data(Tree::ScreenKindRole).toInt(), 8);
    QCOMPARE(shared.data(Tree::OwnerIdRole).toLongLong(), 200LL);
    QCOMPARE(shared.data(Tree::FormFileRole).toString(),
             m_project->project.customSubprofileScreenPath(QStringLiteral("shared-uid")));
    QCOMPARE(shared.data(Tree::DescriptionRole).toString(), QStringLiteral("Custom subprofile screen"));
    // The row carries a screen kind and an item kind together, 8 and 3 here, and 7 and 2 for the
    // group below. It is thus both a screen to open and a profile item for which the custom screen
    // actions apply.
    QCOMPARE(shared.data(Tree::ItemKindRole).toInt(), 3);
    QCOMPARE(shared.data(Tree::ItemIdRole).toLongLong(), 200LL);
    const QModelIndex internet = model()->index(1, 0, providers);
    QCOMPARE(internet.data(Tree::ScreenKindRole).toInt(), 7);
    QCOMPARE(internet.data(Tree::OwnerIdRole).toLongLong(), 8LL);
    QCOMPARE(internet.data(Tree::FormFileRole).toString(), m_project->project.customGroupScreenPath(8));
    QCOMPARE(internet.data(Tree::DescriptionRole).toString(), QStringLiteral("Custom group screen"));
    QCOMPARE(internet.data(Tree::ItemKindRole).toInt(), 2);
    QCOMPARE(internet.data(Tree::ItemIdRole).toLongLong(), 8LL);
}

// Custom screens may name owners that the database does not have. Group 404 is left out, so of the
// two groups only 9 gives a row; the sub-profile 555 is kept.
void TestStructureTree::unknownProviderAndGroupScreens()
{
    m_project.reset(new Project);
    QVERIFY(m_project->project.addCustomGroupScreen(404, QString()));
    QVERIFY(m_project->project.addCustomGroupScreen(9, QString()));
    QVERIFY(m_project->project.addCustomSubprofileScreen(555, QStringLiteral("nobody-uid"), QString()));
    start();
    const QModelIndex providers = byRole(model(), Tree::FormFileRole, WidgetNames::providersFormFileName());
    // The unknown group gives no row; the unknown sub-profile a row of the empty profile.
    QCOMPARE(childTexts(providers), (QStringList{"", "Utilities"}));
    QCOMPARE(childTexts(providers, 1), (QStringList{"Provider form profile", "System group"}));
    // The row holds the id 0 of the empty profile and not the 555 under which the screen was
    // added, because no profile has the uid "nobody-uid".
    QCOMPARE(model()->index(0, 0, providers).data(Tree::ItemIdRole).toLongLong(), 0LL);
}

// The groups are added first and both kinds in descending id. The expected list shows two rules:
// sub-profiles precede groups whatever was added first, and inside each kind the order of adding
// holds, so 300 precedes 250 and 9 precedes 7.
void TestStructureTree::subprofileRowsBeforeGroupRows()
{
    m_project.reset(new Project);
    QVERIFY(m_project->project.addCustomGroupScreen(9, QString()));
    QVERIFY(m_project->project.addCustomGroupScreen(7, QString()));
    QVERIFY(m_project->project.addCustomSubprofileScreen(300, QStringLiteral("loop-uid"), QString()));
    QVERIFY(m_project->project.addCustomSubprofileScreen(250, QStringLiteral("other-uid"), QString()));
    start();
    const QModelIndex providers = byRole(model(), Tree::FormFileRole, WidgetNames::providersFormFileName());
    QCOMPARE(childTexts(providers), (QStringList{"Loop group", "Other root", "Utilities", "Mobile"}));
    QCOMPARE(childTexts(providers, 1),
             (QStringList{"User group", "Provider form profile", "System group", "System group"}));
}

void TestStructureTree::reloadSelection_data()
{
    QTest::addColumn<bool>("activate");
    QTest::newRow("opens the main screen") << true;
    QTest::newRow("selects nothing") << false;
}

// A rebuild expands and selects afresh and does not restore what the user had. The flag decides
// whether Main screen is then selected and opened or nothing is.
void TestStructureTree::reloadSelection()
{
    QFETCH(bool, activate);
    m_project.reset(new Project);
    m_project->bind(QStringLiteral("root-uid"), 100);
    start();
    // What the user had expanded and selected goes with the rebuild.
    const QModelIndex keyboards = model()->index(2, 0);
    // Leaves two traces of use, a collapsed heading and a selected second row. Both must be gone
    // after the reload, which checks that the state does not survive by chance.
    m_panel->view->collapse(keyboards);
    select(model()->index(1, 0));
    // Created after start and the selection, so that only emissions of the reload are counted.
    QSignalSpy opened(m_panel->tree, &StructureTree::openEditorWithParameters);
    m_panel->tree->reloadStructureTree(activate);
    QVERIFY(m_panel->view->isExpanded(model()->index(2, 0)));
    const QModelIndexList selected = m_panel->view->selectionModel()->selectedIndexes();
    if (!activate) {
        QVERIFY(selected.isEmpty());
        QCOMPARE(opened.count(), 0);
        return;
    }
    // One selected row gives two indexes, one for each column.
    QCOMPARE(selected.size(), 2);
    QCOMPARE(selected.first().row(), 0);
    QVERIFY(!selected.first().parent().isValid());
    // No custom root screen exists, so the main screen opens the providers form of the project
    // with the bound profile id 100. The group, provider and plug-in ids are -1 because they do
    // not apply.
    QCOMPARE(emitted(opened),
             QStringList{QStringLiteral("%1|100|-1|-1|-1|providers_form.pmf|Standard providers screen|false")
                             .arg(m_project->project.providersFormPath())});
}

// Without a current project a reload returns before it clears anything: the old rows stay and no
// editor is opened, even though the reload was asked to activate the main screen.
void TestStructureTree::noProjectKeepsTree()
{
    start();
    const int rows = model()->rowCount();
    m_project->session.setCurrentProject(nullptr);
    QSignalSpy opened(m_panel->tree, &StructureTree::openEditorWithParameters);
    m_panel->tree->reloadStructureTree(true);
    QCOMPARE(model()->rowCount(), rows);
    QCOMPARE(opened.count(), 0);
    // Without a session nothing is built at all.
    Panel bare;
    // A panel that never got a session has no rows to keep, so the same call leaves it empty.
    bare.tree->reloadStructureTree(true);
    QCOMPARE(bare.model()->rowCount(), 0);
}

// --- The click ---

void TestStructureTree::click_data()
{
    // The rows run on the full project with profile 100 bound. A custom screen of the node's owner
    // is opened when there is one, otherwise the providers form; the ids tell the editor for which
    // profile or group it was opened.
    QTest::addColumn<QString>("locator");
    // The path relative to the project folder ("" for none, "-" for no emission).
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("ids");  // profile|group|provider|plug-in
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("isCustom");

    QTest::newRow("main screen with custom root") << "text:Main screen"
                                                  << "custom_root_screen.pmf"
                                                  << "100|-1|-1|-1"
                                                  << "custom_root_screen.pmf"
                                                  << "Custom root screen" << true;
    // This locator has its own branch in click, because the standard rows have no cell for group
    // 8. The node it stands for is named "Internet - group".
    QTest::newRow("group cell, custom screen") << "text:Internet - group-cell"
                                               << "provider_group_8_screen.pmf"
                                               << "-1|8|-1|-1"
                                               << "provider_group_8_screen.pmf"
                                               << "Custom group screen" << true;
    // Group 7 has no custom screen in this project, so the shared providers form is opened, still
    // with the group id 7.
    QTest::newRow("group cell, standard screen") << "text:Mobile - group"
                                                 << "providers_form.pmf"
                                                 << "-1|7|-1|-1"
                                                 << "providers_form.pmf"
                                                 << "Standard providers screen" << false;
    // The row below the providers screen gives the same emission as the cell of the group,
    // although it is opened by its screen kind 7 and not as a profile cell.
    QTest::newRow("custom group row") << "text:Internet"
                                      << "provider_group_8_screen.pmf"
                                      << "-1|8|-1|-1"
                                      << "provider_group_8_screen.pmf"
                                      << "Custom group screen" << true;
    // An item of kind 2 without an id: the group id falls back to -1 and, with no group to look
    // up, the standard form is opened.
    QTest::newRow("group without id") << "inject:group"
                                      << "providers_form.pmf"
                                      << "-1|-1|-1|-1"
                                      << "providers_form.pmf"
                                      << "Standard providers screen" << false;
    QTest::newRow("sub-profile, custom screen") << "text:Shared group - custom group"
                                                << "provider_customgroup_shared-uid_screen.pmf"
                                                << "200|-1|-1|-1"
                                                << "provider_customgroup_shared-uid_screen.pmf"
                                                << "Custom subprofile screen" << true;
    QTest::newRow("sub-profile, standard screen") << "text:Loop - custom group"
                                                  << "providers_form.pmf"
                                                  << "300|-1|-1|-1"
                                                  << "providers_form.pmf"
                                                  << "Standard providers screen" << false;
    // A provider cell and an empty cell are places in a layout and have no form of their own, so
    // nothing is emitted.
    QTest::newRow("provider cell") << "text:Pay water - provider"
                                   << "-"
                                   << ""
                                   << ""
                                   << "" << false;
    QTest::newRow("empty cell") << "text:Empty"
                                << "-"
                                << ""
                                << ""
                                << "" << false;
    // The title of a standard screen comes from the project. "*title" tells click to take the text
    // of the found node instead of a fixed string.
    QTest::newRow("standard screen") << "file:inputSummView.pmf"
                                     << "inputSummView.pmf"
                                     << "-1|-1|-1|-1"
                                     << "inputSummView.pmf"
                                     << "*title" << false;
    // The path contains the folder of the screen kind, the file name argument does not. Provider
    // screens are the numbered kind that is reported as custom; keyboards, plug-in forms, quick
    // search and popups below are reported with false.
    QTest::newRow("provider screen 2") << "text:Screen 2"
                                       << "provider_forms/provider_42_2.pmf"
                                       << "-1|-1|42|-1"
                                       << "provider_42_2.pmf"
                                       << "Provider screen 42 number 2" << true;
    // The provider node opens the same file as "Screen 1", the lowest number of the provider,
    // although screen 2 was entered first.
    QTest::newRow("provider node") << "text:#42 Water"
                                   << "provider_forms/provider_42_1.pmf"
                                   << "-1|-1|42|-1"
                                   << "provider_42_1.pmf"
                                   << "Provider screen 42 number 1" << true;
    QTest::newRow("digital keyboard") << "text:Digits three"
                                      << "digitalKeyboards/customDigitalKeyboard_3.pmf"
                                      << "-1|-1|-1|-1"
                                      << "customDigitalKeyboard_3.pmf"
                                      << "Digits three" << false;
    QTest::newRow("full keyboard") << "text:Letters"
                                   << "fullKeyboards/customFullKeyboard_2.pmf"
                                   << "-1|-1|-1|-1"
                                   << "customFullKeyboard_2.pmf"
                                   << "Letters" << false;
    // The plug-in id appears twice: as a folder in the path and as the fourth id.
    QTest::newRow("plug-in screen") << "text:Pay"
                                    << "providerPluginForms/12/pay.pmf"
                                    << "-1|-1|-1|12"
                                    << "pay.pmf"
                                    << "Pay" << false;
    QTest::newRow("quick search") << "text:Search one"
                                  << "providerQuickSearch/providerQuickSearch_1.pmf"
                                  << "-1|-1|-1|-1"
                                  << "providerQuickSearch_1.pmf"
                                  << "Search one" << false;
    QTest::newRow("popup widget") << "text:Banner"
                                  << "popupWidgets/popupWidget_4.pmf"
                                  << "-1|-1|-1|-1"
                                  << "popupWidget_4.pmf"
                                  << "Banner" << false;
    // The injected node has a file but a screen kind that no other node here uses. This shows that
    // the kind decides whether something opens, not the presence of a file.
    QTest::newRow("unlisted screen kind") << "inject:kind2"
                                          << "-"
                                          << ""
                                          << ""
                                          << "" << false;
    QTest::newRow("group row without data") << "text:Custom full keyboards"
                                            << "-"
                                            << ""
                                            << ""
                                            << "" << false;
}

// Finds or builds the node, clicks it and compares the one emission with the data row. The four
// ids come as one text with bars between them, so they fill the arguments 1 to 4 of the joined
// signal.
void TestStructureTree::click()
{
    QFETCH(QString, locator);
    QFETCH(QString, path);
    QFETCH(QString, ids);
    QFETCH(QString, fileName);
    QFETCH(QString, description);
    QFETCH(bool, isCustom);

    makeFullProject();
    // A second, standard cell of group 8 tells the custom group row from the cell.
    start();
    QModelIndex index;
    if (locator == QLatin1String("inject:group")) {
        auto* item = new QStandardItem(QStringLiteral("group without id"));
        // Only the item kind is set; the missing item id is the point of this case.
        item->setData(2, Tree::ItemKindRole);
        model()->appendRow(item);
        index = item->index();
    } else if (locator == QLatin1String("inject:kind2")) {
        // The nodes of both injected cases are appended to the top level of the built tree and
        // would be lost in a rebuild, so no reload may follow.
        auto* item = new QStandardItem(QStringLiteral("screen of kind 2"));
        item->setData(2, Tree::ScreenKindRole);
        item->setData(QStringLiteral("x.pmf"), Tree::FormFileRole);
        model()->appendRow(item);
        index = item->index();
    } else if (locator == QLatin1String("text:Internet - group-cell")) {
        // The untitled cell of group 8 is "Fibre..." provider's group: use an item of it.
        m_db.addItem(1008, 100, 8, {{"providerGroupId", big(8)}});
        // The cells of the main screen are made during a rebuild, so the item added to the
        // database needs one. Its sort order 8 puts it behind the seven standard items of profile
        // 100.
        m_panel->tree->reloadStructureTree(false);
        index = byText(model(), QStringLiteral("Internet - group"));
    } else {
        index = locate(model(), locator);
    }
    QVERIFY2(index.isValid(), qPrintable(locator));
    // Set up after the reload above, so that the click is the sole source of what it records.
    QSignalSpy opened(m_panel->tree, &StructureTree::openEditorWithParameters);
    click(index);
    // "-" in the path column means that the click must not open anything; the remaining columns
    // are then unused.
    if (path == QLatin1String("-")) {
        QCOMPARE(opened.count(), 0);
        return;
    }
    // Read from the node after the click. A click on a standard screen does not rebuild the tree,
    // so the index is still usable.
    if (description == QLatin1String("*title"))
        description = index.data().toString();
    const QString full = m_project->folder + QLatin1Char('/') + path;
    QCOMPARE(emitted(opened),
             QStringList{QStringLiteral("%1|%2|%3|%4|%5")
                             .arg(full, ids, fileName, description,
                                  isCustom ? QStringLiteral("true") : QStringLiteral("false"))});
}

// --- Visibility of the actions ---

void TestStructureTree::actionsOfTheForm()
{
    // Works without a session, to see the actions as the form sets them up, before the first check
    // of the selection changes their visibility.
    start(false);
    QCOMPARE(m_panel->tree->objectName(), QStringLiteral("StructureTree"));
    QVERIFY(!(m_panel->tree->windowFlags() & Qt::Window) || m_panel->tree->parentWidget());
    QVERIFY(!m_panel->tree->isWindow());
    QCOMPARE(m_panel->tree->iconSize(), QSize(20, 20));
    QCOMPARE(m_panel->tree->toolButtonStyle(), Qt::ToolButtonIconOnly);
    QCOMPARE(m_panel->view->editTriggers(), QAbstractItemView::NoEditTriggers);

    // The object names are the contract between the form and these tests, as the panel's actions
    // are looked up by them. Keep their spelling, odd ones included, when a name or text is
    // touched.
    const QList<std::pair<QString, QString>> texts{
        {"actStructureTreeAddCustomRootScreen", "Add custom root screen"},
        {"actStructureTreeRemoveCustomRootScreen", "Remove custom root screen"},
        {"actStructureTreeAddCustomGroupScreen", "Add custom screen for provider group"},
        {"actStructureTreeRemoveCustomGroupScreen", "Remove provider group custom screen"},
        {"actStructureTreeAddCustomSubprofileScreen", "Add custom subprofile screen"},
        {"actStructureTreeRemoveCustomSubprofileTree", "Remove subprofile custom screen"},
        {"actStructureTreeRefresh", "Refresh"},
        {"actStructureTreeEditProfile", "Edit data filling"},
        {"actScreensTreeCreateCustomProviderScreen", "Create new custom provider input screen"},
        {"actScreensTreeCreateCustomDkbScreen", "Create custom digital keyboard"},
        {"actScreensTreeCreateCustomFkbScreen", "Create custom full keyboard"},
        {"actSelectGroupForCustomize", "Create custom provider select screen"},
        {"actScrrensTreeCreateProviderQuickSearchScreen", "Create new provider quick search container"},
        {"actStructureTreeRemoveProviderForm", "Remove custom input provider screen"},
        {"actCreateCustomDeadScreen", "Create custom dead screen"},
        {"actRemoveCustomDeadScreen", "Remove custom dead screen"},
        {"actScreensTreeCreatePopupWidgetScreen", "Create popup widget screnn"}};
    // Exactly these three have no icon. The comparison below works in both directions, so an icon
    // added to one of them fails the test as much as one that is lost elsewhere.
    const QStringList withoutIcon{"actCreateCustomDeadScreen", "actRemoveCustomDeadScreen",
                                  "actScreensTreeCreatePopupWidgetScreen"};
    for (const auto& entry : texts) {
        QAction* action = m_panel->action(entry.first);
        QVERIFY2(action, qPrintable(entry.first));
        QCOMPARE(action->text(), entry.second);
        QCOMPARE(action->parent(), m_panel->tree);
        QCOMPARE(action->icon().isNull(), withoutIcon.contains(entry.first));
        // An icon can be non-null and still yield no picture, for example when its resource is not
        // found, so a pixmap is requested too.
        if (!action->icon().isNull())
            QVERIFY2(!action->icon().pixmap(20, 20).isNull(), qPrintable(entry.first));
    }
    // The two that run the provider and profile choice dialogs: visible, enabled.
    for (const QString& name :
         QStringList{"actScreensTreeCreateCustomProviderScreen", "actSelectGroupForCustomize"}) {
        QVERIFY(m_panel->action(name)->isVisible());
        QVERIFY(m_panel->action(name)->isEnabled());
    }

    // Writes a separator as a bar, so that the position of the separators is compared along with
    // the actions.
    auto names = [](const QList<QAction*>& actions) {
        QStringList out;
        for (QAction* action : actions)
            out << (action->isSeparator() ? QStringLiteral("|") : action->objectName());
        return out;
    };
    auto* toolBar = m_panel->tree->findChild<QToolBar*>(QStringLiteral("toolBar"));
    QVERIFY(toolBar);
    QCOMPARE(m_panel->tree->toolBarArea(toolBar), Qt::TopToolBarArea);
    // Order matters. The first eight depend on the selected node, and Refresh stands last on its
    // own. The quick search, popup and dead screen actions are not in the tool bar; they are
    // reached through the menu.
    QCOMPARE(
        names(toolBar->actions()),
        (QStringList{"actStructureTreeRemoveProviderForm", "actStructureTreeAddCustomRootScreen",
                     "actStructureTreeRemoveCustomRootScreen", "actStructureTreeAddCustomGroupScreen",
                     "actStructureTreeRemoveCustomGroupScreen", "actStructureTreeAddCustomSubprofileScreen",
                     "actStructureTreeRemoveCustomSubprofileTree", "actStructureTreeEditProfile", "|",
                     "actScreensTreeCreateCustomProviderScreen", "actSelectGroupForCustomize",
                     "actScreensTreeCreateCustomDkbScreen", "actScreensTreeCreateCustomFkbScreen", "|",
                     "actStructureTreeRefresh"}));
    auto* menu = m_panel->tree->findChild<QMenu*>();
    QVERIFY(menu);
    // The menu leaves out Refresh and "Edit data filling", which the tool bar has. contextMenu
    // takes its expected order from this same menu.
    QCOMPARE(
        names(menu->actions()),
        (QStringList{"actStructureTreeAddCustomRootScreen", "actStructureTreeRemoveCustomRootScreen",
                     "actStructureTreeAddCustomGroupScreen", "actStructureTreeRemoveCustomGroupScreen",
                     "actStructureTreeAddCustomSubprofileScreen",
                     "actStructureTreeRemoveCustomSubprofileTree", "actScreensTreeCreateCustomProviderScreen",
                     "actSelectGroupForCustomize", "actScreensTreeCreateCustomDkbScreen",
                     "actScreensTreeCreateCustomFkbScreen", "actScrrensTreeCreateProviderQuickSearchScreen",
                     "actStructureTreeRemoveProviderForm", "actScreensTreeCreatePopupWidgetScreen",
                     "actCreateCustomDeadScreen", "actRemoveCustomDeadScreen"}));
    // Without a session the panel is empty.
    QCOMPARE(model()->rowCount(), 0);
}

namespace {

// The actions whose visibility follows the selected node. toolBarVisibility collects the visible
// ones in this order, so a data row that names several would have to list them in this order too.
const QStringList kContextualActions{"actStructureTreeAddCustomRootScreen",
                                     "actStructureTreeRemoveCustomRootScreen",
                                     "actStructureTreeAddCustomGroupScreen",
                                     "actStructureTreeRemoveCustomGroupScreen",
                                     "actStructureTreeAddCustomSubprofileScreen",
                                     "actStructureTreeRemoveCustomSubprofileTree",
                                     "actStructureTreeEditProfile",
                                     "actStructureTreeRemoveProviderForm"};

// The actions that contextMenu expects whatever is selected. The two dead screen actions are not
// among them, because one replaces the other depending on the project.
const QStringList kAlwaysInMenu{
    "actScreensTreeCreateCustomProviderScreen",      "actSelectGroupForCustomize",
    "actScreensTreeCreateCustomDkbScreen",           "actScreensTreeCreateCustomFkbScreen",
    "actScrrensTreeCreateProviderQuickSearchScreen", "actScreensTreeCreatePopupWidgetScreen"};

}  // namespace

// At most one of the contextual actions is visible for a node: the add or the remove action of its
// kind, by whether the project has that custom screen. Nodes without such a choice, like provider
// cells, standard screens and keyboards, show none.
void TestStructureTree::toolBarVisibility_data()
{
    QTest::addColumn<QString>("locator");
    QTest::addColumn<bool>("customRoot");
    QTest::addColumn<QStringList>("visible");

    QTest::newRow("main screen without custom root")
        << "text:Main screen" << false << QStringList{"actStructureTreeAddCustomRootScreen"};
    QTest::newRow("main screen with custom root")
        << "text:Main screen" << true << QStringList{"actStructureTreeRemoveCustomRootScreen"};
    QTest::newRow("group cell without screen")
        << "text:Mobile - group" << false << QStringList{"actStructureTreeAddCustomGroupScreen"};
    QTest::newRow("custom group row")
        << "text:Internet" << false << QStringList{"actStructureTreeRemoveCustomGroupScreen"};
    QTest::newRow("sub-profile cell with screen")
        << "text:Shared group - custom group" << false
        << QStringList{"actStructureTreeRemoveCustomSubprofileTree"};
    QTest::newRow("sub-profile cell without screen")
        << "text:Loop - custom group" << false << QStringList{"actStructureTreeAddCustomSubprofileScreen"};
    // The empty locator text finds the row without a name, which comes from the screen added for
    // the unknown sub-profile 555 in the test.
    QTest::newRow("unknown sub-profile row")
        << "text:" << false << QStringList{"actStructureTreeAddCustomSubprofileScreen"};
    QTest::newRow("provider screen") << "text:Screen 1" << false
                                     << QStringList{"actStructureTreeRemoveProviderForm"};
    QTest::newRow("provider node") << "text:#42 Water" << false
                                   << QStringList{"actStructureTreeRemoveProviderForm"};
    // A provider screen needs a real provider id for the remove action. Id 0 counts as none, even
    // though the screen kind and the file are there.
    QTest::newRow("provider screen of provider 0") << "inject:provider0" << false << QStringList();
    QTest::newRow("provider cell") << "text:Pay water - provider" << false << QStringList();
    QTest::newRow("standard screen") << "file:inputSummView.pmf" << false << QStringList();
    QTest::newRow("keyboard") << "text:Digits three" << false << QStringList();
}

void TestStructureTree::toolBarVisibility()
{
    QFETCH(QString, locator);
    QFETCH(bool, customRoot);
    QFETCH(QStringList, visible);
    makeFullProject();
    // The full project always has a custom root screen, so the rows that want none have it
    // deleted. This must happen before start, as must the screen added next, for the tree to show
    // it.
    if (!customRoot)
        QVERIFY(m_project->project.deleteCustomRootScreen());
    QVERIFY(m_project->project.addCustomSubprofileScreen(555, QStringLiteral("nobody-uid"), QString()));
    start();
    QModelIndex index;
    if (locator == QLatin1String("inject:provider0")) {
        auto* item = new QStandardItem(QStringLiteral("provider 0"));
        // Looks like a provider screen in kind and file and differs in the id alone, so the id is
        // what hides the action.
        item->setData(3, Tree::ScreenKindRole);
        item->setData(0, Tree::ProviderIdRole);
        item->setData(QStringLiteral("provider_0_1.pmf"), Tree::FormFileRole);
        model()->appendRow(item);
        index = item->index();
    } else {
        index = locate(model(), locator);
    }
    QVERIFY2(index.isValid(), qPrintable(locator));
    // The click selects the node, and the visibility of the actions is updated for it.
    click(index);
    QStringList shown;
    for (const QString& name : kContextualActions) {
        if (m_panel->action(name)->isVisible())
            shown << name;
    }
    QCOMPARE(shown, visible);
}

// The action starts visible, as the form defines it, and goes when the session is set. Clicks on
// the main screen, a sub-profile and a group do not bring it back. The signal behind it is still
// tested in editProfile, which triggers the action directly.
void TestStructureTree::editDataFillingHiddenAfterFirstCheck()
{
    m_project.reset(new Project);
    m_project->bind(QStringLiteral("root-uid"), 100);
    start(false);
    QAction* edit = m_panel->action(QStringLiteral("actStructureTreeEditProfile"));
    QVERIFY(edit->isVisible());
    m_panel->tree->setSessionManager(&m_project->session);
    QVERIFY(!edit->isVisible());
    for (const QString& text : QStringList{"Main screen", "Shared group - custom group", "Mobile - group"}) {
        const QModelIndex index = byText(model(), text);
        QVERIFY2(index.isValid(), qPrintable(text));
        click(index);
        QVERIFY(!edit->isVisible());
    }
}

// The visible column is a set and not a sequence; the test puts it into the order of the menu.
// Each row combines the six fixed actions with one dead screen action and, where a node is
// selected, the action for that node.
void TestStructureTree::contextMenu_data()
{
    QTest::addColumn<QString>("locator");
    QTest::addColumn<bool>("deadScreen");
    QTest::addColumn<bool>("toViewport");
    QTest::addColumn<QStringList>("visible");

    const QStringList create = kAlwaysInMenu;
    QTest::newRow("nothing selected")
        << "" << false << true << (QStringList{"actCreateCustomDeadScreen"} + create);
    QTest::newRow("nothing selected, dead screen")
        << "" << true << true << (QStringList{"actRemoveCustomDeadScreen"} + create);
    // A menu asked for by keyboard reaches the view itself and not its viewport, so this row
    // covers the second way in.
    QTest::newRow("by keyboard on the view")
        << "" << false << false << (QStringList{"actCreateCustomDeadScreen"} + create);
    QTest::newRow("main screen")
        << "text:Main screen" << false << true
        << (QStringList{"actStructureTreeAddCustomRootScreen", "actCreateCustomDeadScreen"} + create);
    // Selection and dead screen are independent: the group decides about its add action while the
    // existing dead screen turns "create" into "remove".
    QTest::newRow("group cell")
        << "text:Mobile - group" << true << true
        << (QStringList{"actStructureTreeAddCustomGroupScreen", "actRemoveCustomDeadScreen"} + create);
    QTest::newRow("provider screen")
        << "text:Screen 2" << false << true
        << (QStringList{"actStructureTreeRemoveProviderForm", "actCreateCustomDeadScreen"} + create);
}

// Selects a node, opens the menu with a context menu event and compares the actions that
// MenuCapture saw in it.
void TestStructureTree::contextMenu()
{
    QFETCH(QString, locator);
    QFETCH(bool, deadScreen);
    QFETCH(bool, toViewport);
    QFETCH(QStringList, visible);
    makeFullProject();
    // Removes the custom root screen of the full project, so that Main screen offers to add one.
    QVERIFY(m_project->project.deleteCustomRootScreen());
    if (deadScreen)
        QVERIFY(m_project->project.createCustomDeadScreen());
    start();
    // Building the tree may leave a row selected; the rows with an empty locator need a state in
    // which none is.
    m_panel->view->selectionModel()->clearSelection();
    if (!locator.isEmpty()) {
        const QModelIndex index = locate(model(), locator);
        QVERIFY(index.isValid());
        select(index);
    }
    MenuCapture capture;
    // Has to stand before sendEvent, which does not return while the menu is open.
    capture.arm();
    QWidget* target = toViewport ? m_panel->view->viewport() : static_cast<QWidget*>(m_panel->view);
    // The event carries the position twice, in widget and in screen coordinates, both for the
    // widget that receives it. The reason fits the receiver: mouse for the viewport, keyboard for
    // the view.
    QContextMenuEvent event(toViewport ? QContextMenuEvent::Mouse : QContextMenuEvent::Keyboard, QPoint(5, 5),
                            target->mapToGlobal(QPoint(5, 5)));
    QVERIFY(QApplication::sendEvent(target, &event));
    QVERIFY(capture.shown);
    QStringList expected;
    // The menu's own order.
    for (QAction* action : m_panel->tree->findChild<QMenu*>()->actions()) {
        if (visible.contains(action->objectName()))
            expected << action->objectName();
    }
    QCOMPARE(capture.names, expected);
}

// The project is taken away after the tree was built, so there are rows under the menu position
// but no project to act on. The event still counts as handled, which keeps it from going on to a
// parent widget.
void TestStructureTree::contextMenuWithoutProject()
{
    start();
    m_project->session.setCurrentProject(nullptr);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5));
    // Consumed, and no menu.
    QVERIFY(QApplication::sendEvent(m_panel->view->viewport(), &event));
    QVERIFY(!QApplication::activePopupWidget());
}

// --- Creating and removing screens ---

namespace {

// Accepts the copy source dialog with an empty result.
void acceptSourceDialog()
{
    // Registered before the action is triggered, because the action waits in the dialog until it
    // is closed. The dialog is recognised by its object name. OK with the copy box unticked
    // accepts it without a source file, as the first row of dialogResult_data shows.
    ModalDriver::onModal(QStringLiteral("CustomSubprofileScreenListDialog"), [](QDialog* dialog) {
        dialog->findChild<QPushButton*>(QStringLiteral("pbOk"))->click();
    });
}

void cancelSourceDialog()
{
    // Cancelling has to stop the action before it changes the project, which the "cancelled" row
    // of customScreenActions checks.
    ModalDriver::onModal(QStringLiteral("CustomSubprofileScreenListDialog"), [](QDialog* dialog) {
        dialog->findChild<QPushButton*>(QStringLiteral("pbCancel"))->click();
    });
}

}  // namespace

// Adding goes through the copy source dialog, removing through a yes or no question, and creating
// the dead screen or refreshing asks nothing. A change ends in a rebuild; a cancelled or declined
// action leaves project, editors and tree alone.
void TestStructureTree::customScreenActions_data()
{
    QTest::addColumn<QString>("setup");  // "root", "group7", "sub300", "dead"
    QTest::addColumn<QString>("locator");
    QTest::addColumn<QString>("action");
    // "dialog", "cancel" (the copy source dialog) or "yes"/"no" (the question) or "none".
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QStringList>("closed");  // relative to the project folder
    QTest::addColumn<bool>("rebuilt");

    QTest::newRow("add root") << ""
                              << "text:Main screen"
                              << "actStructureTreeAddCustomRootScreen"
                              << "dialog"
                              << ""
                              << "root=1 groups= subs= dead=0" << QStringList() << true;
    QTest::newRow("add root, cancelled") << ""
                                         << "text:Main screen"
                                         << "actStructureTreeAddCustomRootScreen"
                                         << "cancel"
                                         << ""
                                         << "root=0 groups= subs= dead=0" << QStringList() << false;
    // Removing also asks for the editor of the deleted file to be closed, so the path stands in
    // the closed column. Adding has nothing to close.
    QTest::newRow("remove root") << "root"
                                 << "text:Main screen"
                                 << "actStructureTreeRemoveCustomRootScreen"
                                 << "yes"
                                 << "Remove custom first screen?"
                                 << "root=0 groups= subs= dead=0" << QStringList{"custom_root_screen.pmf"}
                                 << true;
    QTest::newRow("remove root, declined") << "root"
                                           << "text:Main screen"
                                           << "actStructureTreeRemoveCustomRootScreen"
                                           << "no"
                                           << "Remove custom first screen?"
                                           << "root=1 groups= subs= dead=0" << QStringList() << false;
    QTest::newRow("add group") << ""
                               << "text:Mobile - group"
                               << "actStructureTreeAddCustomGroupScreen"
                               << "dialog"
                               << ""
                               << "root=0 groups=7 subs= dead=0" << QStringList() << true;
    // The action is triggered although the selected node is a provider cell. It has to return
    // without a dialog, as no answer is prepared for one.
    QTest::newRow("add group, nothing matching") << ""
                                                 << "text:Pay water - provider"
                                                 << "actStructureTreeAddCustomGroupScreen"
                                                 << "none"
                                                 << ""
                                                 << "root=0 groups= subs= dead=0" << QStringList() << false;
    QTest::newRow("remove group") << "group7"
                                  << "text:Mobile - group"
                                  << "actStructureTreeRemoveCustomGroupScreen"
                                  << "yes"
                                  << "Remove custom screen for provider group?"
                                  << "root=0 groups= subs= dead=0"
                                  << QStringList{"provider_group_7_screen.pmf"} << true;
    // The text "Mobile" is the row below the providers screen and not the cell "Mobile - group" of
    // the row above; the action has to work from both places.
    QTest::newRow("remove group row, declined") << "group7"
                                                << "text:Mobile"
                                                << "actStructureTreeRemoveCustomGroupScreen"
                                                << "no"
                                                << "Remove custom screen for provider group?"
                                                << "root=0 groups=7 subs= dead=0" << QStringList() << false;
    QTest::newRow("add sub-profile") << ""
                                     << "text:Loop - custom group"
                                     << "actStructureTreeAddCustomSubprofileScreen"
                                     << "dialog"
                                     << ""
                                     << "root=0 groups= subs=loop-uid dead=0" << QStringList() << true;
    QTest::newRow("remove sub-profile")
        << "sub300"
        << "text:Loop - custom group"
        << "actStructureTreeRemoveCustomSubprofileTree"
        << "yes"
        << "Remove custom screen for custom group?"
        << "root=0 groups= subs= dead=0" << QStringList{"provider_customgroup_loop-uid_screen.pmf"} << true;
    // "Loop group" is the name of profile 300 in its screen row, while the cell of the main screen
    // carries the title "Loop" of the profile item.
    QTest::newRow("remove sub-profile, declined")
        << "sub300"
        << "text:Loop group"
        << "actStructureTreeRemoveCustomSubprofileTree"
        << "no"
        << "Remove custom screen for custom group?"
        << "root=0 groups= subs=loop-uid dead=0" << QStringList() << false;
    // The dead screen belongs to the project as a whole, so no node is selected for it or for
    // Refresh.
    QTest::newRow("create dead screen") << ""
                                        << ""
                                        << "actCreateCustomDeadScreen"
                                        << "none"
                                        << ""
                                        << "root=0 groups= subs= dead=1" << QStringList() << true;
    QTest::newRow("remove dead screen")
        << "dead"
        << ""
        << "actRemoveCustomDeadScreen"
        << "yes"
        << "Remove custom dead screen?"
        << "root=0 groups= subs= dead=0" << QStringList{"customDeadScreen.pmf"} << true;
    QTest::newRow("remove dead screen, declined") << "dead"
                                                  << ""
                                                  << "actRemoveCustomDeadScreen"
                                                  << "no"
                                                  << "Remove custom dead screen?"
                                                  << "root=0 groups= subs= dead=1" << QStringList() << false;
    QTest::newRow("refresh") << ""
                             << ""
                             << "actStructureTreeRefresh"
                             << "none"
                             << ""
                             << "root=0 groups= subs= dead=0" << QStringList() << true;
}

// One run per action and answer. It prepares the project, selects the node, scripts the answer,
// triggers the action, and then checks the question, the project, the closed editors and the
// rebuild.
void TestStructureTree::customScreenActions()
{
    QFETCH(QString, setup);
    QFETCH(QString, locator);
    QFETCH(QString, action);
    QFETCH(QString, answer);
    QFETCH(QString, question);
    QFETCH(QString, state);
    QFETCH(QStringList, closed);
    QFETCH(bool, rebuilt);

    m_project.reset(new Project);
    m_project->bind(QStringLiteral("root-uid"), 100);
    FormProject& p = m_project->project;
    if (setup == QLatin1String("root"))
        QVERIFY(p.addCustomRootScreen(QString()));
    else if (setup == QLatin1String("group7"))
        QVERIFY(p.addCustomGroupScreen(7, QString()));
    else if (setup == QLatin1String("sub300"))
        QVERIFY(p.addCustomSubprofileScreen(300, QStringLiteral("loop-uid"), QString()));
    else if (setup == QLatin1String("dead"))
        QVERIFY(p.createCustomDeadScreen());
    // After the setup, so that the tree already shows the custom screen that is to be removed.
    start();
    if (!locator.isEmpty()) {
        const QModelIndex index = locate(model(), locator);
        QVERIFY2(index.isValid(), qPrintable(locator));
        click(index);
    }
    // Both spies come after the click on the node, which itself opens an editor and would
    // otherwise be counted as a rebuild.
    QSignalSpy opened(m_panel->tree, &StructureTree::openEditorWithParameters);
    QSignalSpy closedSpy(m_panel->tree, &StructureTree::closeEditor);
    if (answer == QLatin1String("dialog"))
        acceptSourceDialog();
    else if (answer == QLatin1String("cancel"))
        cancelSourceDialog();
    else if (answer == QLatin1String("yes"))
        m_prompt->answerButton(QMessageBox::Yes);
    else if (answer == QLatin1String("no"))
        m_prompt->answerButton(QMessageBox::No);
    // Called on the action itself and not through the tool bar, so its visibility plays no part.
    m_panel->action(action)->trigger();

    // An empty question stands for "no prompt at all". This also holds for the rows with the copy
    // source dialog, which is a dialog of its own and does not go through the scripted prompt.
    if (question.isEmpty()) {
        QCOMPARE(m_prompt->requests.size(), 0);
    } else {
        QCOMPARE(m_prompt->requests.size(), 1);
        QCOMPARE(m_prompt->last().title, QStringLiteral("Confirm"));
        QCOMPARE(m_prompt->last().text, question);
        QCOMPARE(m_prompt->last().buttons, QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No));
    }
    QCOMPARE(projectState(), state);
    QStringList expectedClosed;
    for (const QString& name : closed)
        expectedClosed << m_project->folder + QLatin1Char('/') + name;
    // Compares the list and its order; for declined and adding rows both sides are empty, so an
    // unexpected close request fails here.
    QCOMPARE(emitted(closedSpy), expectedClosed);
    for (const QString& path : expectedClosed)
        QVERIFY2(!QFileInfo::exists(path), qPrintable(path));
    // A rebuild opens the main screen in the editor, after the editors were closed.
    QCOMPARE(opened.count(), rebuilt ? 1 : 0);
    if (rebuilt) {
        // Argument 6 is the description. It shows which form the rebuild opened: the custom root
        // screen if the project has one now, otherwise the standard providers screen.
        QCOMPARE(opened.first().at(6).toString(),
                 p.hasCustomRootScreen() ? QStringLiteral("Custom root screen")
                                         : QStringLiteral("Standard providers screen"));
        QVERIFY(m_panel->view->selectionModel()->isSelected(mainScreen()));
    }
}

// Follows a copy from the choice in the dialog to the new file: the source is given a layout that
// differs from the default, and the new screen has to show the same layout.
void TestStructureTree::addScreenFromCopy()
{
    m_project.reset(new Project);
    m_project->bind(QStringLiteral("root-uid"), 100);
    FormProject& p = m_project->project;
    QVERIFY(p.addCustomRootScreen(QString()));
    // One row of three cells of kind 2, which is the kind for groups. The plain project's 2 by 4
    // cells of kind 0 could not be mistaken for it.
    m_project->writeForm(p.customRootScreenPath(), tablesForm({{{1, 3, 2}}}));
    start();
    click(byText(model(), QStringLiteral("Mobile - group")));
    // The copy of the root screen, chosen in the dialog.
    ModalDriver::onModal(QStringLiteral("CustomSubprofileScreenListDialog"), [](QDialog* dialog) {
        auto* copy = dialog->findChild<QCheckBox*>(QStringLiteral("cbCopy"));
        // The box has to be ticked before a row is chosen, because the table is disabled until
        // then.
        copy->click();
        auto* table = dialog->findChild<QTableView*>(QStringLiteral("tableView"));
        // Row 0 is the root screen, which the dialog lists first; dialogRows checks that order.
        table->selectRow(0);
        dialog->findChild<QPushButton*>(QStringLiteral("pbOk"))->click();
    });
    m_panel->action(QStringLiteral("actStructureTreeAddCustomGroupScreen"))->trigger();
    QVERIFY(p.hasCustomGroupScreen(7));
    QVERIFY(m_project->hooks.calls.contains(
        QStringLiteral("custom_root_screen.pmf: loadFromFile(%1)").arg(p.customRootScreenPath())));
    // The copied screen has the root screen's three group cells.
    QList<int> kinds;
    // Returns the number of cells and fills kinds with one entry for each: 1 row times 3 columns
    // gives 3 cells of kind 2.
    QCOMPARE(p.customGroupScreenCells(7, kinds), 3);
    QCOMPARE(kinds, (QList<int>{2, 2, 2}));
}

// The closed column holds screen numbers and not paths, because the project chooses the file names
// itself; the test translates them. The left column lists the remaining numbers, and is empty when
// the provider has none.
void TestStructureTree::removeProviderForm_data()
{
    QTest::addColumn<QString>("locator");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QStringList>("closed");  // screen numbers
    QTest::addColumn<QString>("left");

    QTest::newRow("one numbered screen")
        << "text:Screen 2" << true << "Screen 2 for provider \"42 Water\" be removed. Continue?"
        << QStringList{"2"} << "1";
    QTest::newRow("all screens from the provider node")
        << "text:#42 Water" << true << "Provider \"42 Water\" input custom screen be removed. Continue?"
        << QStringList{"1", "2"} << "";
    QTest::newRow("declined") << "text:Screen 1" << false
                              << "Screen 1 for provider \"42 Water\" be removed. Continue?" << QStringList()
                              << "1,2";
}

// Removes provider screens by the node that was clicked: one for a numbered node, all of them in
// ascending order for the provider node.
void TestStructureTree::removeProviderForm()
{
    QFETCH(QString, locator);
    QFETCH(bool, yes);
    QFETCH(QString, question);
    QFETCH(QStringList, closed);
    QFETCH(QString, left);
    m_project.reset(new Project);
    FormProject& p = m_project->project;
    // Two calls give the screens the numbers 1 and 2, and the data rows rely on these numbers.
    for (int i = 0; i < 2; ++i)
        QVERIFY(p.createCustomProviderScreen(42, {QStringLiteral("account"), QStringLiteral("sum")},
                                             {QStringLiteral("Account"), QStringLiteral("Sum")}));
    QCOMPARE(p.customProviderForms.value(42).size(), 2);
    // The file names that the project gave the two screens.
    for (QString& name : closed)
        name = QStringLiteral("provider_forms/") + p.customProviderForms.value(42).value(name.toLongLong());
    // By now closed holds paths below provider_forms. They had to be read before the removal,
    // which drops the names from the project.
    start();
    click(locate(model(), locator));
    QSignalSpy opened(m_panel->tree, &StructureTree::openEditorWithParameters);
    QSignalSpy closedSpy(m_panel->tree, &StructureTree::closeEditor);
    m_prompt->answerButton(yes ? QMessageBox::Yes : QMessageBox::No);
    m_panel->action(QStringLiteral("actStructureTreeRemoveProviderForm"))->trigger();
    QCOMPARE(m_prompt->requests.size(), 1);
    QCOMPARE(m_prompt->last().title, QStringLiteral("Confirm"));
    QCOMPARE(m_prompt->last().text, question);
    QStringList expected;
    for (const QString& name : closed)
        expected << m_project->folder + QLatin1Char('/') + name;
    // Each removed screen asks for its own editor to be closed, so the provider node gives two
    // emissions for its two files.
    QCOMPARE(emitted(closedSpy), expected);
    QStringList numbers;
    // Once the last screen is gone value(42) gives an empty container, whether or not an entry for
    // the provider is left, and the joined text is empty.
    for (const qint64 n : p.customProviderForms.value(42).keys())
        numbers << QString::number(n);
    QCOMPARE(numbers.join(QLatin1Char(',')), left);
    QCOMPARE(opened.count(), yes ? 1 : 0);
    // The rebuilt tree shows what is left.
    const QModelIndex parameters
        = byRole(model(), Tree::FormFileRole, WidgetNames::providerParametersFormFileName());
    // The parent is looked up after the action because the rebuild replaced the nodes. Without
    // screens the provider node disappears; it does not stay behind empty.
    QCOMPARE(model()->rowCount(parameters), left.isEmpty() ? 0 : 1);
}

// Provider 81 has markup in its name. The question is declined, since its text is what the test is
// about.
void TestStructureTree::providerNameInQuestionIsPlainText()
{
    m_project.reset(new Project);
    QVERIFY(m_project->project.createCustomProviderScreen(81, {QStringLiteral("a")}, {QStringLiteral("A")}));
    start();
    click(byText(model(), QStringLiteral("Screen 1")));
    m_prompt->answerButton(QMessageBox::No);
    m_panel->action(QStringLiteral("actStructureTreeRemoveProviderForm"))->trigger();
    QCOMPARE(m_prompt->requests.size(), 1);
    // The name goes into the question as it is; the box shows its text as plain text.
    QCOMPARE(m_prompt->last().text,
             QStringLiteral("Screen 1 for provider \"81 Fibre <b>net</b>\" be removed. Continue?"));
}

// --- The provider and profile choices ---

namespace {

// The row of the providers tree or the profiles tree whose data under the role is the value.
QModelIndex rowWithValue(const QAbstractItemModel* model, int role, qint64 value,
                         const QModelIndex& parent = QModelIndex())
{
    // Searches like findIn, but compares numbers, so it does not matter which integer type the
    // dialog stored.
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        // A row without the role would convert to 0 and could pass for a row with the id 0, so
        // missing data is ruled out first.
        if (!index.data(role).isNull() && index.data(role).toLongLong() == value)
            return index;
        const QModelIndex inner = rowWithValue(model, role, value, index);
        if (inner.isValid())
            return inner;
    }
    return QModelIndex();
}

// Picks the row with the value in the first tree of the next modal dialog of that name and
// clicks the button.
void pickInDialog(const QString& dialogName, int role, qint64 value, const QString& button)
{
    // Register it before triggering the action that opens the dialog. The values are captured by
    // copy because the callback runs after this function has returned.
    ModalDriver::onModal(dialogName, [role, value, button](QDialog* dialog) {
        QTreeView* tree = dialog->findChild<QTreeView*>();
        QVERIFY(tree);
        const QModelIndex index = rowWithValue(tree->model(), role, value);
        // A negative value means that no row has to match; the invalid index then clears the
        // current row before the button is pressed.
        QVERIFY(index.isValid() || value < 0);
        tree->setCurrentIndex(index);
        dialog->findChild<QPushButton*>(button)->click();
    });
}

}  // namespace

// Runs through two dialogs in a row: the choice of the provider and the choice of its parameters.
// Both answers are registered before the single trigger, as control returns only when the second
// dialog is closed.
void TestStructureTree::customProviderScreen()
{
    // The standard rows contain no parameters, so provider 42 gets two here. Each is offered as
    // name and label, "acc (Account)" for the first.
    DbTestSupport::execAll(DbTestSupport::connection(*m_db.connector()),
                           {"insert into providerparams (providerId, pos, name, label) values (42, 1, 'acc', "
                            "'Account'), (42, 2, 'sum', 'Sum')"});
    start();
    FormProject& p = m_project->project;
    pickInDialog(QStringLiteral("ProviderSelectDialog"), Qt::UserRole + 1, 42, QStringLiteral("pbOk"));
    QStringList offered;
    // offered can be captured by reference because the dialog is answered during the trigger call
    // below, while this function is still running.
    ModalDriver::onModal(QStringLiteral("ProviderFormParamDialog"), [&offered](QDialog* dialog) {
        auto* table = dialog->findChild<QTableView*>(QStringLiteral("tvProviderParams"));
        auto* params = qobject_cast<QStandardItemModel*>(table->model());
        for (int row = 0; row < params->rowCount(); ++row)
            offered << params->item(row)->text();
        // Ticks one of the two parameters, which is enough to create the screen.
        params->item(0)->setCheckState(Qt::Checked);
        dialog->findChild<QPushButton*>(QStringLiteral("pbOk"))->click();
    });
    m_panel->action(QStringLiteral("actScreensTreeCreateCustomProviderScreen"))->trigger();
    // The second dialog is the one of the provider chosen in the first.
    QCOMPARE(offered, (QStringList{"acc (Account)", "sum (Sum)"}));
    QCOMPARE(p.customProviderForms.value(42).size(), 1);
    // The entry in the project is not enough; the form file has to be on disk as well.
    QVERIFY(QFileInfo::exists(
        m_project->file(QStringLiteral("provider_forms/") + p.customProviderForms.value(42).first())));
}

void TestStructureTree::customProviderScreenCancelled()
{
    start();
    FormProject& p = m_project->project;
    // OK with a group row warns and keeps the dialog open; Cancel ends it.
    ModalDriver::onModal(QStringLiteral("ProviderSelectDialog"), [](QDialog* dialog) {
        QTreeView* tree = dialog->findChild<QTreeView*>();
        // The top level of the providers tree holds groups, so row 0 is a group and not a
        // provider.
        tree->setCurrentIndex(tree->model()->index(0, 0));
        dialog->findChild<QPushButton*>(QStringLiteral("pbOk"))->click();
        // Pressing OK with a group must leave the dialog open. The warning goes to the scripted
        // prompt and does not block, so the callback can go on to Cancel.
        QVERIFY(dialog->isVisible());
        dialog->findChild<QPushButton*>(QStringLiteral("pbCancel"))->click();
    });
    m_panel->action(QStringLiteral("actScreensTreeCreateCustomProviderScreen"))->trigger();
    QVERIFY(p.customProviderForms.isEmpty());
    // The count shows that the warning came from OK alone and that Cancel asked nothing more.
    QCOMPARE(m_prompt->requests.size(), 1);
    QCOMPARE(m_prompt->last().text, QStringLiteral("Select provider"));
    // Without a session nothing is asked.
    m_panel.reset(new Panel);
    // No answer is registered for this call. If the action opened a dialog without a session, the
    // test would wait in it.
    m_panel->action(QStringLiteral("actScreensTreeCreateCustomProviderScreen"))->trigger();
    QVERIFY(!QApplication::activeModalWidget());
}

void TestStructureTree::selectScreenTarget_data()
{
    // The number is the position of the button in the list of choices that the test checks further
    // down.
    QTest::addColumn<int>("answer");  // 0 system group, 1 form profile, 2 cancel
    QTest::addColumn<qint64>("pick");  // group id or profile id
    QTest::addColumn<bool>("exists");  // the project has that screen already
    QTest::addColumn<QString>("expected");  // "group", "subprofile", "warning" or "none"
    // The casts are needed because the data operator compares the type of a value with that of its
    // column, and a plain int does not fit a qint64 column.
    QTest::newRow("system group") << 0 << qint64(8) << false << "group";
    QTest::newRow("system group with screen") << 0 << qint64(8) << true << "warning";
    QTest::newRow("form profile") << 1 << qint64(300) << false << "subprofile";
    QTest::newRow("form profile with screen") << 1 << qint64(300) << true << "warning";
    QTest::newRow("cancel") << 2 << qint64(0) << false << "none";
}

// The action first asks for the kind of target, then opens the matching picking dialog, and
// finally creates a screen or warns that there is one already.
void TestStructureTree::selectScreenTarget()
{
    QFETCH(int, answer);
    QFETCH(qint64, pick);
    QFETCH(bool, exists);
    QFETCH(QString, expected);
    start();
    FormProject& p = m_project->project;
    if (exists) {
        // Added after start and without a rebuild, so the warning must come from the state of the
        // project and not from the rows of the tree. loop-uid is the uid of profile 300, which
        // these rows pick.
        QVERIFY(answer == 0 ? p.addCustomGroupScreen(pick, QString())
                            : p.addCustomSubprofileScreen(pick, QStringLiteral("loop-uid"), QString()));
    }
    m_prompt->answerChoice(answer);
    // The dialogs differ in name, role and button. In ProviderSelectDialog the role UserRole + 1
    // finds providers and UserRole + 2 groups, while FormProfilesListDialog keeps the profile id
    // under UserRole + 1. For the answer 2 no dialog is expected, so none is prepared.
    if (answer == 0)
        pickInDialog(QStringLiteral("ProviderSelectDialog"), Qt::UserRole + 2, pick, QStringLiteral("pbOk"));
    else if (answer == 1)
        pickInDialog(QStringLiteral("FormProfilesListDialog"), Qt::UserRole + 1, pick,
                     QStringLiteral("pbSelect"));
    m_panel->action(QStringLiteral("actSelectGroupForCustomize"))->trigger();

    // The question about the target comes first; in the warning case the last request is another
    // one, so last would not do here.
    const PromptRequest question = m_prompt->requests.first();
    QCOMPARE(question.kind, PromptRequest::Choice);
    QCOMPARE(question.icon, QMessageBox::Question);
    QCOMPARE(question.title, QStringLiteral("Warning"));
    QCOMPARE(question.text,
             QStringLiteral("Select target object for creating custom provider select screen"));
    QCOMPARE(question.choices,
             (QList<PromptButton>{{"System group", QMessageBox::YesRole},
                                  {"Provider form profile", QMessageBox::NoRole},
                                  {"Cancel", QMessageBox::RejectRole}}));
    if (expected == QLatin1String("warning")) {
        QCOMPARE(m_prompt->requests.size(), 2);
        QCOMPARE(m_prompt->last().title, QStringLiteral("Warning"));
        QCOMPARE(m_prompt->last().text,
                 QStringLiteral("Custom provider select screen already exists for this object"));
    } else {
        QCOMPARE(m_prompt->requests.size(), 1);
    }
    // The screen is there if it was just created or if the setup had made it. A warning must
    // therefore not remove the existing one, and each choice must leave the other kind alone.
    QCOMPARE(p.hasCustomGroupScreen(8), expected == QLatin1String("group") || (exists && answer == 0));
    QCOMPARE(p.hasCustomSubprofileScreen(QStringLiteral("loop-uid")),
             expected == QLatin1String("subprofile") || (exists && answer == 1));
    QVERIFY(!QApplication::activeModalWidget());
}

// The map column names the project's map into which the new screen goes. The last row cancels the
// dialog and expects an unchanged map.
void TestStructureTree::namedScreens_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("name");  // empty: the dialog is cancelled
    QTest::addColumn<QString>("map");

    QTest::newRow("digital keyboard") << "actScreensTreeCreateCustomDkbScreen"
                                      << "Input keyboard name"
                                      << "Pin pad"
                                      << "dkb";
    QTest::newRow("full keyboard") << "actScreensTreeCreateCustomFkbScreen"
                                   << "Input keyboard name"
                                   << "Qwerty"
                                   << "fkb";
    QTest::newRow("quick search") << "actScrrensTreeCreateProviderQuickSearchScreen"
                                  << "Input provider quick search container name"
                                  << "Finder"
                                  << "search";
    // The name contains markup and has to come through unchanged into the map and the tree.
    QTest::newRow("popup widget") << "actScreensTreeCreatePopupWidgetScreen"
                                  << "Input popup widget name"
                                  << "Promo <i>x</i>"
                                  << "popup";
    QTest::newRow("popup widget, cancelled") << "actScreensTreeCreatePopupWidgetScreen"
                                             << "Input popup widget name"
                                             << ""
                                             << "popup";
}

void TestStructureTree::namedScreens()
{
    QFETCH(QString, action);
    QFETCH(QString, label);
    QFETCH(QString, name);
    QFETCH(QString, map);
    m_project.reset(new Project);
    FormProject& p = m_project->project;
    // Returns a copy by value on purpose: before has to stay a snapshot from before the action,
    // and later calls have to read the map again.
    auto screens = [&]() -> QMap<int, QString> {
        return map == QLatin1String("dkb")   ? p.customDkbScreens
            : map == QLatin1String("fkb")    ? p.customFkbScreens
            : map == QLatin1String("search") ? p.providerQuickSearchScreens
                                             : p.popupScreens;
    };
    const QMap<int, QString> before = screens();
    start();
    QSignalSpy opened(m_panel->tree, &StructureTree::openEditorWithParameters);
    // Shared between the test and the callback, so the label can be read after the dialog is gone.
    auto seenLabel = std::make_shared<QString>();
    ModalDriver::onModal(QStringLiteral("LineEditDialog"), [name, seenLabel](QDialog* dialog) {
        *seenLabel = dialog->findChild<QLabel*>(QStringLiteral("lbValueDescription"))->text();
        if (name.isEmpty()) {
            dialog->findChild<QPushButton*>(QStringLiteral("pbCancel"))->click();
            return;
        }
        dialog->findChild<QLineEdit*>(QStringLiteral("leInputValue"))->setText(name);
        // This dialog calls its button obOk, unlike the pbOk of the other dialogs in these tests.
        dialog->findChild<QPushButton*>(QStringLiteral("obOk"))->click();
    });
    m_panel->action(action)->trigger();
    QCOMPARE(*seenLabel, label);
    // A new screen gets the number after the highest one: 1 in an empty map, and 4 if the map held
    // 1 and 3, so a gap is not filled. A cancelled dialog leaves the map as it was.
    QMap<int, QString> expected = before;
    if (!name.isEmpty())
        expected.insert(before.isEmpty() ? 1 : before.lastKey() + 1, name);
    QCOMPARE(screens(), expected);
    QCOMPARE(opened.count(), name.isEmpty() ? 0 : 1);
    // The map alone would not show the rebuild, so the new name has to be found in the tree too.
    if (!name.isEmpty())
        QVERIFY(byText(model(), name).isValid());
}

// The signal carries the profile id of the node: the bound profile for Main screen and the
// sub-profile for its cell. A group, an empty selection and a uid without a profile give no
// signal.
void TestStructureTree::editProfile_data()
{
    QTest::addColumn<QString>("bound");
    QTest::addColumn<QString>("locator");
    QTest::addColumn<QStringList>("ids");

    QTest::newRow("main screen") << "root-uid"
                                 << "text:Main screen" << QStringList{"100"};
    QTest::newRow("main screen, unknown bound profile") << "gone-uid"
                                                        << "text:Main screen" << QStringList();
    QTest::newRow("sub-profile cell") << "root-uid"
                                      << "text:Shared group - custom group" << QStringList{"200"};
    QTest::newRow("group cell") << "root-uid"
                                << "text:Mobile - group" << QStringList();
    QTest::newRow("nothing selected") << "root-uid"
                                      << "" << QStringList();
}

void TestStructureTree::editProfile()
{
    QFETCH(QString, bound);
    QFETCH(QString, locator);
    QFETCH(QStringList, ids);
    m_project.reset(new Project);
    // The tree is first built with a known profile, so that its cells exist to be selected in the
    // later rows.
    m_project->bind(QStringLiteral("root-uid"), 100);
    start();
    // Binds the uid of the data row without a rebuild. The real id stays 100 even for "gone-uid",
    // and yet no signal is expected, so the action has to look the profile up by its uid when it
    // is triggered.
    m_project->bind(bound, 100);
    m_panel->view->selectionModel()->clearSelection();
    if (!locator.isEmpty())
        select(locate(model(), locator));
    QSignalSpy edit(m_panel->tree, &StructureTree::needEditFormProfile);
    m_panel->action(QStringLiteral("actStructureTreeEditProfile"))->trigger();
    QCOMPARE(emitted(edit), ids);
}

// --- The copy source dialog ---

namespace {

// Reads column 0 of the table under any role, so that texts and stored paths can be compared row
// by row in the same order.
QStringList tableRows(CustomSubprofileScreenListDialog& dialog, int role = Qt::DisplayRole)
{
    QStringList rows;
    const QAbstractItemModel* model = dialog.findChild<QTableView*>(QStringLiteral("tableView"))->model();
    for (int row = 0; row < model->rowCount(); ++row)
        rows << model->index(row, 0).data(role).toString();
    return rows;
}

}  // namespace

// The screens are added with kinds mixed. The dialog sorts them by kind, the root screen first,
// then groups, then sub-profiles, and keeps the order of adding inside a kind: 9 before 404, and
// 300, 555, 200.
void TestStructureTree::dialogRows()
{
    m_project.reset(new Project);
    FormProject& p = m_project->project;
    QVERIFY(p.addCustomSubprofileScreen(300, QStringLiteral("loop-uid"), QString()));
    QVERIFY(p.addCustomGroupScreen(9, QString()));
    QVERIFY(p.addCustomSubprofileScreen(555, QStringLiteral("nobody-uid"), QString()));
    QVERIFY(p.addCustomGroupScreen(404, QString()));
    QVERIFY(p.addCustomSubprofileScreen(200, QStringLiteral("shared-uid"), QString()));
    QVERIFY(p.addCustomRootScreen(QString()));

    // The dialog fills its table when it is constructed, so it does not have to be shown or run
    // for this check.
    CustomSubprofileScreenListDialog dialog(&m_project->session);
    QCOMPARE(dialog.objectName(), QStringLiteral("CustomSubprofileScreenListDialog"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Creating custom providers screen"));
    // Unknown owners are listed as well, since their screens can still be copied. Group 404
    // appears as 'unknown' and profile 555 with an empty name.
    QCOMPARE(tableRows(dialog),
             (QStringList{"Root screen", "Provider group 'Utilities'", "Provider group 'unknown'",
                          "Provider custom group 'Loop group'", "Provider custom group ''",
                          "Provider custom group 'Shared group'"}));
    QCOMPARE(tableRows(dialog, CustomSubprofileScreenListDialog::kPathRole),
             (QStringList{p.customRootScreenPath(), p.customGroupScreenPath(9), p.customGroupScreenPath(404),
                          p.customSubprofileScreenPath(QStringLiteral("loop-uid")),
                          p.customSubprofileScreenPath(QStringLiteral("nobody-uid")),
                          p.customSubprofileScreenPath(QStringLiteral("shared-uid"))}));
    auto* table = dialog.findChild<QTableView*>(QStringLiteral("tableView"));
    // The table stays disabled until the copy box is ticked, which dialogResult goes through click
    // by click.
    QVERIFY(!table->isEnabled());
    QVERIFY(table->horizontalHeader()->stretchLastSection());
    QCOMPARE(table->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(table->selectionBehavior(), QAbstractItemView::SelectRows);
    QVERIFY(!dialog.findChild<QCheckBox*>(QStringLiteral("cbCopy"))->isChecked());
}

// Both a session without a project and no session at all give an empty table. The dialog can still
// be accepted then, as a screen without a source needs no row.
void TestStructureTree::dialogWithoutProject()
{
    SessionManager session;
    CustomSubprofileScreenListDialog dialog(&session);
    QVERIFY(tableRows(dialog).isEmpty());
    CustomSubprofileScreenListDialog none(nullptr);
    QVERIFY(tableRows(none).isEmpty());
    none.findChild<QPushButton*>(QStringLiteral("pbOk"))->click();
    QCOMPARE(none.result(), int(QDialog::Accepted));
    QVERIFY(none.selectedScreenFile().isEmpty());
}

void TestStructureTree::dialogResult_data()
{
    // One letter per user action, carried out from left to right. "co0o" ticks the box, gets a
    // warning on OK, selects row 0 and is accepted on the second OK, which gives one warning and
    // the root screen.
    QTest::addColumn<QString>("steps");  // c: click cbCopy, 0/1: select row, o: press Ok, x: Cancel
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("warnings");
    QTest::addColumn<QString>("file");  // "root", "group", or empty

    QTest::newRow("ok at once") << "o" << int(QDialog::Accepted) << 0 << "";
    // OK is refused while the box is ticked and no row is chosen. The result stays at the -1 that
    // the test has set, which shows that the dialog was not closed.
    QTest::newRow("copy without a row") << "co" << -1 << 1 << "";
    QTest::newRow("copy of the root screen") << "c0o" << int(QDialog::Accepted) << 0 << "root";
    QTest::newRow("copy of the group screen") << "c1o" << int(QDialog::Accepted) << 0 << "group";
    // Unticking the box withdraws the choice: the row was selected, but the file comes back empty.
    QTest::newRow("unchecked after the choice") << "c1co" << int(QDialog::Accepted) << 0 << "";
    QTest::newRow("warned, then chose") << "co0o" << int(QDialog::Accepted) << 1 << "root";
    // After Cancel the selected file is still reported. The dialog does not clear it, so a caller
    // has to look at the result before it uses the file.
    QTest::newRow("cancel") << "c0x" << int(QDialog::Rejected) << 0 << "root";
}

void TestStructureTree::dialogResult()
{
    QFETCH(QString, steps);
    QFETCH(int, result);
    QFETCH(int, warnings);
    QFETCH(QString, file);
    m_project.reset(new Project);
    FormProject& p = m_project->project;
    // The root screen becomes row 0 and the group screen row 1, which is what the digits in the
    // steps refer to.
    QVERIFY(p.addCustomRootScreen(QString()));
    QVERIFY(p.addCustomGroupScreen(7, QString()));

    CustomSubprofileScreenListDialog dialog(&m_project->session);
    // A new dialog has the result 0, the same as Rejected. -1 is neither Accepted nor Rejected, so
    // a dialog that was left open can be told from a cancelled one.
    dialog.setResult(-1);
    auto* copy = dialog.findChild<QCheckBox*>(QStringLiteral("cbCopy"));
    auto* table = dialog.findChild<QTableView*>(QStringLiteral("tableView"));
    for (const QChar step : steps) {
        if (step == QLatin1Char('c')) {
            copy->click();
            // Checked after each click on the box, in both directions.
            QCOMPARE(table->isEnabled(), copy->isChecked());
        } else if (step == QLatin1Char('o')) {
            dialog.findChild<QPushButton*>(QStringLiteral("pbOk"))->click();
        } else if (step == QLatin1Char('x')) {
            dialog.findChild<QPushButton*>(QStringLiteral("pbCancel"))->click();
        } else {
            table->selectRow(step.digitValue());
        }
    }
    QCOMPARE(dialog.result(), result);
    QCOMPARE(m_prompt->requests.size(), warnings);
    if (warnings) {
        QCOMPARE(m_prompt->last().icon, QMessageBox::Warning);
        QCOMPARE(m_prompt->last().title, QStringLiteral("Warning"));
        QCOMPARE(m_prompt->last().text, QStringLiteral("No selected screen for copy"));
    }
    const QString expected = file == QLatin1String("root") ? p.customRootScreenPath()
        : file == QLatin1String("group")                   ? p.customGroupScreenPath(7)
                                                           : QString();
    QCOMPARE(dialog.selectedScreenFile(), expected);
}

// --- The form profile subtree ---

void TestStructureTree::mainScreenCells()
{
    // The form has 2 by 4 cells and profile 100 has seven items, so the items fill seven rows in
    // their sort order and the eighth is "Empty". Each expected list below follows that order.
    m_project.reset(new Project);
    m_project->bind(QStringLiteral("root-uid"), 100);
    QVERIFY(m_project->project.addCustomGroupScreen(7, QString()));
    m_project->writeForm(m_project->project.customGroupScreenPath(7), tablesForm({{{1, 1, 0}}}));
    QVERIFY(m_project->project.addCustomSubprofileScreen(200, QStringLiteral("shared-uid"), QString()));
    m_project->writeForm(m_project->project.customSubprofileScreenPath(QStringLiteral("shared-uid")),
                         tablesForm({{{1, 1, 0}}}));
    start();
    const QModelIndex main = mainScreen();
    // A cell shows the title of its item if there is one, otherwise the name of the provider,
    // group or profile: "Pay water" against "Fibre <b>net</b>". The unknown group 404 and provider
    // 999 have neither, which leaves the suffix alone.
    QCOMPARE(childTexts(main),
             (QStringList{"Mobile - group", "Shared group - custom group", "Pay water - provider",
                          "Fibre <b>net</b> - provider", "Loop - custom group", " - group", " - provider",
                          "Empty"}));
    QStringList kindNames;
    for (int i = 0; i < 8; ++i)
        kindNames << QStringLiteral("Group or provider");
    // The form's table has kind 0, a cell that takes both, so the name in column 1 describes the
    // cell and not what lies in it.
    QCOMPARE(childTexts(main, 1), kindNames);

    // The expected roles of one cell. Kind 0 means that no item kind is set and id -1 that no item
    // id is set; the last three are ids in the stored profile item, with 0 for those that do not
    // apply.
    struct Expected
    {
        int kind;
        qint64 id;
        bool icon;
        bool check;
        qint64 providerId, groupId, subprofileId;
    };
    // Group 7 has an image and a custom screen, so it shows icon and check mark; sub-profile 200
    // has a screen but no image. Provider cells have no item id, and their provider is found in
    // the profile item. The unknown ids 404 and 999 are kept there too.
    const QList<Expected> expected{{2, 7, true, true, 0, 7, 0},       {3, 200, false, true, 0, 0, 200},
                                   {4, -1, false, false, 42, 0, 0},   {4, -1, true, false, 81, 0, 0},
                                   {3, 300, false, false, 0, 0, 300}, {2, 404, false, false, 0, 404, 0},
                                   {4, -1, false, false, 999, 0, 0},  {0, -1, false, false, 0, 0, 0}};
    for (int row = 0; row < expected.size(); ++row) {
        const Expected& e = expected.at(row);
        const QModelIndex cell = model()->index(row, 0, main);
        const QString what = QStringLiteral("row %1").arg(row);
        // Set on providers and empty cells as well, although these never get children.
        QVERIFY2(cell.data(Tree::LazyFillRole).toBool(), qPrintable(what));
        QCOMPARE(cell.data(Tree::ItemKindRole).isValid(), e.kind != 0);
        if (e.kind != 0)
            QCOMPARE(cell.data(Tree::ItemKindRole).toInt(), e.kind);
        QCOMPARE(cell.data(Tree::ItemIdRole).isValid(), e.id != -1);
        if (e.id != -1)
            QCOMPARE(cell.data(Tree::ItemIdRole).toLongLong(), e.id);
        QVERIFY2(hasIcon(cell) == e.icon, qPrintable(what));
        QVERIFY2(hasIcon(model()->index(row, 1, main)) == e.check, qPrintable(what));
        // The cell's form profile item, ids kept.
        ProviderFormProfileItem item;
        // The cell stores its profile item as a variant map, so it is read back through
        // fromVariantMap before the ids are compared.
        item.fromVariantMap(cell.data(Tree::ProfileItemRole).toMap());
        QCOMPARE(item.providerId(), e.providerId);
        QCOMPARE(item.providerGroupId(), e.groupId);
        QCOMPARE(item.subProfileId(), e.subprofileId);
        // Groups and sub-profiles get the expand arrow; providers and empty cells none.
        const bool arrow = e.kind == 2 || e.kind == 3;
        // The one child is a placeholder. Without a child the view would draw no arrow, and the
        // level could not be expanded and filled.
        QCOMPARE(model()->rowCount(cell), arrow ? 1 : 0);
        if (arrow) {
            QCOMPARE(model()->index(0, 0, cell).data().toString(),
                     QStringLiteral(u"\u0424\u0438\u043a\u0442\u0438\u0432\u043d\u044b\u0439 "
                                    u"\u044d\u043b\u0435\u043c\u0435\u043d\u0442"));
        }
    }
    // The placeholder of "Main screen" is gone.
    QVERIFY(!byText(model(), QStringLiteral(u"\u0424\u0438\u043a\u0442\u0438\u0432\u043d\u044b\u0439"))
                 .isValid());
}

// The number of rows is rows times columns summed over the tables, whatever the profile holds.
// With the seven items of profile 100, 1 by 3 cells cut the list to three items, 2 by 5 leave
// three cells empty, and 2 plus 4 cells take six items.
void TestStructureTree::cellCount_data()
{
    QTest::addColumn<Tables>("tables");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("empty");

    QTest::newRow("fewer cells than items") << Tables{{1, 3, 0}} << 3 << 0;
    QTest::newRow("more cells than items") << Tables{{2, 5, 0}} << 10 << 3;
    QTest::newRow("two tables") << Tables{{1, 2, 0}, {2, 2, 0}} << 6 << 0;
    QTest::newRow("no table") << Tables{} << 0 << 0;
}

void TestStructureTree::cellCount()
{
    QFETCH(Tables, tables);
    QFETCH(int, rows);
    QFETCH(int, empty);
    m_project.reset(new Project);
    m_project->bind(QStringLiteral("root-uid"), 100);
    // Replaces the 2 by 4 form of the new project before the tree is built.
    m_project->setProvidersCells(tables);
    start();
    const QStringList texts = childTexts(mainScreen());
    QCOMPARE(texts.size(), rows);
    QCOMPARE(texts.count(QStringLiteral("Empty")), empty);
    // On a custom root screen the root screen's cells count instead.
    QVERIFY(m_project->project.addCustomRootScreen(QString()));
    m_project->writeForm(m_project->project.customRootScreenPath(), tablesForm({{{1, 2, 0}}}));
    // The new root screen is written to disk first, then the tree is rebuilt. Its 1 by 2 cells
    // take the first two items, whatever tables the providers form had.
    m_panel->tree->reloadStructureTree(false);
    QCOMPARE(childTexts(mainScreen()), (QStringList{"Mobile - group", "Shared group - custom group"}));
}

// Three tables of 2, 2 and 1 cells with the kinds 1, 2 and 7. Kind 1 is named "Provider", kind 2
// "Group", and the unlisted kind 7 has no name but still gives a cell.
void TestStructureTree::cellKindNames()
{
    m_project.reset(new Project);
    m_project->bind(QStringLiteral("root-uid"), 100);
    m_project->setProvidersCells({{{1, 2, 1}}, {{1, 2, 2}}, {{1, 1, 7}}});
    start();
    QCOMPARE(childTexts(mainScreen(), 1), (QStringList{"Provider", "Provider", "Group", "Group", ""}));
    // The selection model put providers into provider cells and groups into group cells.
    const QModelIndex main = mainScreen();
    // The first item of the profile is a group, yet the first cells hold providers: items go to
    // cells of their kind and are not just dealt out in sort order.
    QCOMPARE(model()->index(0, 0, main).data(Tree::ItemKindRole).toInt(), 4);
    QCOMPARE(model()->index(1, 0, main).data(Tree::ItemKindRole).toInt(), 4);
    // A group cell may hold a group, a sub-profile or nothing, so only a provider is ruled out; a
    // missing kind reads as 0.
    QVERIFY(model()->index(2, 0, main).data(Tree::ItemKindRole).toInt() != 4);
    QVERIFY(model()->index(3, 0, main).data(Tree::ItemKindRole).toInt() != 4);
}

// A group without a screen of its own is laid out on the providers form with its 2 by 4 cells, so
// four providers leave four empty. With its own screen the number of its cells counts: 2 cells
// show two providers, and 6 cells show four and two empty ones.
void TestStructureTree::groupProviders_data()
{
    QTest::addColumn<int>("groupCells");  // 0: no custom group screen
    QTest::addColumn<QStringList>("rows");

    const QString a = QStringLiteral("Aardvark mobile - provider");
    const QString b = QStringLiteral("Alpha mobile - provider");
    const QString c = QStringLiteral("Beta mobile - provider");
    const QString d = QStringLiteral("Gamma mobile - provider");
    const QString e = QStringLiteral("Empty");
    QTest::newRow("providers screen") << 0 << QStringList{a, b, c, d, e, e, e, e};
    QTest::newRow("custom group screen caps the list") << 2 << QStringList{a, b};
    QTest::newRow("custom group screen as large as the group") << 4 << QStringList{a, b, c, d};
    QTest::newRow("custom group screen with spare cells") << 6 << QStringList{a, b, c, d, e, e};
}

void TestStructureTree::groupProviders()
{
    QFETCH(int, groupCells);
    QFETCH(QStringList, rows);
    m_project.reset(new Project);
    m_project->bind(QStringLiteral("root-uid"), 100);
    // Inserted after the others, listed first by its id.
    m_db.addProvider(70, 7, QStringLiteral("Aardvark mobile"));
    // The form must be written before start. Its single row has as many columns as the data row
    // wants cells.
    if (groupCells != 0) {
        QVERIFY(m_project->project.addCustomGroupScreen(7, QString()));
        m_project->writeForm(m_project->project.customGroupScreenPath(7), tablesForm({{{1, groupCells, 0}}}));
    }
    start();
    const QModelIndex group = byText(model(), QStringLiteral("Mobile - group"));
    QVERIFY(group.isValid());
    // The check mark sits in column 1 of the group's row and tells that the group has a custom
    // screen.
    QCOMPARE(hasIcon(model()->index(group.row(), 1, group.parent())), groupCells != 0);
    // Expanding fills the level. Before this the group holds just its placeholder.
    m_panel->view->expand(group);
    QCOMPARE(childTexts(group), rows);
    for (int row = 0; row < rows.size(); ++row) {
        const QModelIndex cell = model()->index(row, 0, group);
        const bool provider = rows.at(row) != QLatin1String("Empty");
        QCOMPARE(cell.data(Tree::ItemKindRole).isValid(), provider);
        QVERIFY(cell.data(Tree::LazyFillRole).toBool());
        // These cells come from the list of providers of the group and not from items of a form
        // profile, so there is no item to store, unlike on the main screen.
        QVERIFY(!cell.data(Tree::ProfileItemRole).isValid());
        QCOMPARE(model()->rowCount(cell), 0);
        // Only the providers with images show one.
        QCOMPARE(hasIcon(cell),
                 rows.at(row).startsWith(QLatin1String("Alpha"))
                     || rows.at(row).startsWith(QLatin1String("Gamma")));
    }
    // A provider node opens nothing.
    m_panel->view->expand(model()->index(0, 0, group));
    QCOMPARE(model()->rowCount(model()->index(0, 0, group)), 0);
}

// Sub-profile 300 has itself as its first item. It can be opened to any depth because an expansion
// builds one level and gives the inner sub-profile a placeholder again; building all levels at
// once would not end.
void TestStructureTree::selfContainingSubprofile()
{
    m_project.reset(new Project);
    m_project->bind(QStringLiteral("root-uid"), 100);
    // Five cells are needed at least, as "Loop" is the fifth item of the root profile. The same
    // five cells lay out each inner level: two items and three empty cells.
    m_project->setProvidersCells({{{1, 5, 0}}});
    start();
    QModelIndex level = byText(model(), QStringLiteral("Loop - custom group"));
    QVERIFY(level.isValid());
    for (int depth = 0; depth < 6; ++depth) {
        // Before its expansion a level holds only the placeholder.
        QCOMPARE(model()->rowCount(level), 1);
        m_panel->view->expand(level);
        QCOMPARE(
            childTexts(level),
            (QStringList{"Loop group - custom group", "Gamma mobile - provider", "Empty", "Empty", "Empty"}));
        // The next level is the first child, which is profile 300 again. Its text is now "Loop
        // group", the name of the profile, because the item inside has no title.
        level = model()->index(0, 0, level);
        QCOMPARE(level.data(Tree::ItemKindRole).toInt(), 3);
        QCOMPARE(level.data(Tree::ItemIdRole).toLongLong(), 300LL);
    }
}

// Profile 200 stands below two root profiles. Its contents depend on the sub-profile and the
// layout alone, so both places have to show the same rows.
void TestStructureTree::sharedSubprofile()
{
    m_project.reset(new Project);
    m_project->bind(QStringLiteral("other-uid"), 250);
    // Three cells fit the three items of profile 200 exactly, so the expected list has no empty
    // cells.
    m_project->setProvidersCells({{{1, 3, 0}}});
    start();
    const QModelIndex shared = byText(model(), QStringLiteral("Shared group - custom group"));
    QVERIFY(shared.isValid());
    QCOMPARE(shared.parent(), mainScreen());
    m_panel->view->expand(shared);
    const QStringList inner{"Alpha mobile - provider", "Mobile - group", "Beta mobile - provider"};
    QCOMPARE(childTexts(shared), inner);
    // The same sub-profile below the other root profile.
    m_project->bind(QStringLiteral("root-uid"), 100);
    m_panel->tree->reloadStructureTree(false);
    // Found anew, because the rebuild has removed the nodes that the earlier index pointed to.
    const QModelIndex again = byText(model(), QStringLiteral("Shared group - custom group"));
    m_panel->view->expand(again);
    QCOMPARE(childTexts(again), inner);
    // Its group opens in turn.
    const QModelIndex group = model()->index(1, 0, again);
    m_panel->view->expand(group);
    QCOMPARE(childTexts(group),
             (QStringList{"Alpha mobile - provider", "Beta mobile - provider", "Gamma mobile - provider"}));
}

// Expanding a filled level again fills it from scratch. The layout is read at that moment, so a
// changed form shows up without a rebuild of the whole tree.
void TestStructureTree::newLayoutAfterCollapseAndExpand()
{
    m_project.reset(new Project);
    m_project->bind(QStringLiteral("root-uid"), 100);
    start();
    const QModelIndex shared = byText(model(), QStringLiteral("Shared group - custom group"));
    m_panel->view->expand(shared);
    // Profile 200 has no screen yet, so the 2 by 4 cells of the providers form apply: three items
    // and five empty cells.
    QCOMPARE(childTexts(shared).size(), 8);
    // The project gets a custom screen of two cells for the sub-profile.
    FormProject& p = m_project->project;
    QVERIFY(p.addCustomSubprofileScreen(200, QStringLiteral("shared-uid"), QString()));
    m_project->writeForm(p.customSubprofileScreenPath(QStringLiteral("shared-uid")),
                         tablesForm({{{1, 2, 0}}}));
    m_panel->view->collapse(shared);
    // Collapsing keeps the children.
    QCOMPARE(childTexts(shared).size(), 8);
    m_panel->view->expand(shared);
    // Two cells remain, so the third item, "Beta mobile", is cut off.
    QCOMPARE(childTexts(shared), (QStringList{"Alpha mobile - provider", "Mobile - group"}));
    // The form file changes again: the next expansion reads it anew.
    m_project->writeForm(p.customSubprofileScreenPath(QStringLiteral("shared-uid")),
                         tablesForm({{{1, 1, 0}}}));
    // Moves the modification time five seconds ahead. The two writes can fall within the
    // resolution of the file clock, and a reader that compares times would then see no change. The
    // file has to be open for setFileTime to work.
    QFile form(p.customSubprofileScreenPath(QStringLiteral("shared-uid")));
    QVERIFY(form.open(QIODevice::ReadWrite));
    QVERIFY(form.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
    form.close();
    m_panel->view->collapse(shared);
    m_panel->view->expand(shared);
    QCOMPARE(childTexts(shared), QStringList{"Alpha mobile - provider"});
}

void TestStructureTree::unboundProject()
{
    // The kiosk without a profile lists the groups of the fall-back profile.
    m_db.insert(QStringLiteral("profileitems"),
                {{"id", big(1)},
                 {"profileId", -1},
                 {"providerGroupId", big(9)},
                 {"commissionProfileId", 1},
                 {"exclude", 0}});
    // No profile is bound here. The rows come from profile -1 of dealer 1001, to which group 9 was
    // just added; it was inserted before start so that the first build finds it.
    m_project.reset(new Project);
    m_project->setProvidersCells({{{1, 3, 0}}});
    start();
    QCOMPARE(childTexts(mainScreen()), (QStringList{"Utilities - group", "Empty", "Empty"}));
    const QModelIndex group = model()->index(0, 0, mainScreen());
    QCOMPARE(group.data(Tree::ItemKindRole).toInt(), 2);
    QCOMPARE(group.data(Tree::ItemIdRole).toLongLong(), 9LL);
    m_panel->view->expand(group);
    // Group 9 has a single provider, and the three cells of the providers form leave two empty.
    QCOMPARE(childTexts(group), (QStringList{"Water - provider", "Empty", "Empty"}));
}

void TestStructureTree::unknownBoundProfile()
{
    m_project.reset(new Project);
    // The uid belongs to no profile while the real id names an existing one. The tree still has
    // its three cells, one for each cell of the form, and the click below shows that the id 100 is
    // not used in place of the uid.
    m_project->bind(QStringLiteral("gone-uid"), 100);
    m_project->setProvidersCells({{{1, 3, 0}}});
    start();
    QCOMPARE(childTexts(mainScreen()).size(), 3);
    QSignalSpy clicked(m_panel->tree, &StructureTree::openEditorWithParameters);
    click(mainScreen());
    QCOMPARE(clicked.count(), 1);
    // No profile has the uid: the empty profile's id.
    QCOMPARE(clicked.first().at(1).toLongLong(), 0LL);
}

// Creates the application object that the widgets need and runs the slots. The moc file is
// included below because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestStructureTree)
#include "tst_structuretree.moc"
