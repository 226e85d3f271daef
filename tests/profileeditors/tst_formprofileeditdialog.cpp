// The grid editor of form profiles on a real database file and a real form project with a
// providers screen, a custom root screen and a custom sub-profile screen.
#include "clock.h"
#include "dbtestconnection.h"
#include "formprofileeditdialog.h"
#include "formprofileitemeditmodel.h"
#include "formproject.h"
#include "nativewidgetcontroller.h"
#include "providerstablewidget.h"
#include "pushbutton.h"
#include "scriptedprompt.h"
#include "sessionmanager.h"

#include <QCryptographicHash>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

#include <memory>

#include "editortestsupport.h"
#include "profilefixture.h"
#include "profilesavecases.h"
#include "testfiles.h"

using namespace ProfileFixture;
using namespace EditorTestSupport;
using Cell = FormProfileItemEditModel;

namespace {

// Row id 6000 in formProfiles. Its 13 shown elements are one more than the 3 x 4 cells of the
// providers screen, so one element is left without a cell, a case several tests rely on.
constexpr qint64 kLong = 6000;  // root profile of 13 shown elements and a removed one
// The row id shows up in the image name: Save writes the picture of this group to f15.png. init()
// gives it no image name and no elements.
constexpr qint64 kFifteen = 15;  // custom group with row id 15

// Builds one widget record of a form file. The rectangle is 10 wide and 20 high from x, so callers
// that step x by 10 (0, 10, 20) place tables side by side. rows, columns and kind come back in
// screenChoice() as text such as "2x2k0".
QJsonObject table(const QString& name, int rows, int columns, int kind, int x)
{
    return QJsonObject{{QStringLiteral("position"),
                        QJsonObject{{QStringLiteral("x"), x},
                                    {QStringLiteral("y"), 0},
                                    {QStringLiteral("x1"), x + 10},
                                    {QStringLiteral("y1"), 20}}},
                       {QStringLiteral("wgt"),
                        QJsonObject{{QStringLiteral("className"), QStringLiteral("ProvidersTableWidget")},
                                    {QStringLiteral("objectName"), name},
                                    {QStringLiteral("rowCount"), rows},
                                    {QStringLiteral("colCount"), columns},
                                    {QStringLiteral("kind"), kind}}}};
}

// Takes the position from a table record at x 40, clear of the three provider tables that end at
// 30.
QJsonObject button(const QString& name)
{
    QJsonObject record = table(name, 1, 1, 0, 40);
    QJsonObject wgt{{QStringLiteral("className"), QStringLiteral("PushButton")},
                    {QStringLiteral("objectName"), name}};
    // Inserting under a key that exists replaces its value, so the table's class, counts and kind
    // vanish and only the position is kept.
    record.insert(QStringLiteral("wgt"), wgt);
    return record;
}

// The form file is a JSON object whose single key "widgets" holds the records.
void writeForm(const QString& path, const QJsonArray& widgets)
{
    TestFiles::writeFile(path, QJsonDocument(QJsonObject{{QStringLiteral("widgets"), widgets}}).toJson());
}

// A file that cannot be opened reads as a marker, not as an empty array, so a missing image cannot
// pass for an empty one in a comparison.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

}  // namespace

// Each test opens the dialog through open(), keeps it in m_dialog, drives its widgets by object
// name and reads the outcome back from the database and the icons folder. init() prepares rows,
// session, project and prompt for every test and data row, and cleanup() takes the objects down
// again. Prompt answers and handlers for modal dialogs are set up before the click or signal that
// needs them.
class TestFormProfileEditDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void screenChoice_data();
    void screenChoice();
    void excludedProfiles();
    void distributionAndSaveNumbering();
    void noTablesKeepsElements();
    void cellRemoval();
    void editByDoubleClick();
    void refusedDrops();
    void gridSize();
    void previewTree();
    void profileImage();
    void saveFailureKeepsOldImage();
    void elementImageWrittenAtSave();
    void saveCases_data();
    void saveCases();
    void pagingButtons();

private:
    std::unique_ptr<FormProfileEditDialog> open(qint64 id, bool extended = false, bool withProject = true);
    QList<QTableView*> views() const;
    QString storedItems(qint64 profileId) const;
    QVariant stored(const QString& sql) const;

    // The three folders live as long as the test object, so what one test writes into them is
    // still there for the next. The database rows are prepared anew by init().
    QTemporaryDir m_appDir;
    QTemporaryDir m_projectDir;
    QTemporaryDir m_pictures;
    // The project and the dialog are built with a raw pointer to the session, and the installer
    // with one to the prompt. The owner of each pointer target is declared before its user, so
    // even plain member destruction, which runs in reverse, frees the user first.
    std::unique_ptr<SessionManager> m_session;
    std::unique_ptr<FormProject> m_project;
    std::unique_ptr<FormProfileEditDialog> m_dialog;
    std::unique_ptr<ScriptedPrompt> m_prompt;
    std::unique_ptr<ScriptedPrompt::Installer> m_installer;
};

// Runs once. The form project is written here because the tests only load it, while the database
// is prepared per test in init().
void TestFormProfileEditDialog::initTestCase()
{
    QVERIFY(m_appDir.isValid());
    setUpProcess(m_appDir);
    writeImage(m_pictures.filePath(QStringLiteral("new.png")), kGammaColour);
    const QString dir = m_projectDir.path();
    // Three tables of 2 x 2 give 12 cells for the 13 shown elements of kLong. The two buttons
    // share one rectangle, since only their names matter to pagingButtons().
    writeForm(dir + QStringLiteral("/providers_form.pmf"),
              {table(QStringLiteral("providerWidget1"), 2, 2, 0, 0),
               table(QStringLiteral("providerWidget2"), 2, 2, 0, 10),
               table(QStringLiteral("providerWidget3"), 2, 2, 0, 20),
               button(QStringLiteral("btnProvidersWidgetNext")),
               button(QStringLiteral("btnProvidersWidgetPrev"))});
    // The one table has 3 rows, 1 column and kind 1, so no other screen of the project reads
    // "3x1k1". Kind 1 is also the table that refuses a group in refusedDrops().
    writeForm(dir + QStringLiteral("/custom_root_screen.pmf"),
              {table(QStringLiteral("providerWidget1"), 3, 1, 1, 0)});
    // The file name carries the uid "sub-2000", which init() stores as localUid of group 2000. The
    // same uid stands in customSubprofileScreens below; the three must agree for the group to get
    // this 1 x 2 screen.
    writeForm(dir + QStringLiteral("/provider_customgroup_sub-2000_screen.pmf"),
              {table(QStringLiteral("providerWidget1"), 1, 2, 2, 0)});
    // Only the uids listed here have a screen of their own. A profile that is neither the bound
    // root nor listed, such as kLong, falls back to the providers form.
    const QJsonObject settings{
        {QStringLiteral("bindedFormProfileId"), QStringLiteral("root-uid")},
        {QStringLiteral("customRootScreen"), true},
        {QStringLiteral("customSubprofileScreens"), QJsonArray{QStringLiteral("sub-2000")}}};
    TestFiles::writeFile(dir + QStringLiteral("/project.pmfpro"),
                         QJsonDocument(QJsonObject{{QStringLiteral("settings"), settings}}).toJson());
}

// The order matters: the rows exist before a dialog can read them, the session before the project
// that takes its pointer, and the prompt before its installer.
void TestFormProfileEditDialog::init()
{
    createData(m_appDir.path());
    DbConnector connector(false, nullptr);
    // The fixture's group gets the uid that the project's settings and the form's file name refer
    // to. The two new profiles have fixed ids, so tests can name their rows and image files
    // directly.
    QStringList rows{QStringLiteral("update formProfiles set localUid='sub-2000' where id=2000"),
                     QStringLiteral("insert into formProfiles (id, dealerId, name, edited, options) values "
                                    "(6000, 1001, 'Long', 0, 0)"),
                     QStringLiteral("insert into formProfiles (id, dealerId, name, edited, options) values "
                                    "(15, 1001, 'Fifteen', 0, 1)")};
    // Element i gets id 100 + i and title "e" + i. Sort orders skip 5: e4 (id 104) has order 4, e5
    // (id 105) has order 6 and e12 (id 112) has order 13. The gap is for the removed row below.
    for (int i = 0; i < 13; ++i)
        rows << QStringLiteral(
                    "insert into formProfileItems (id, profileId, providerId, sortOrder, title, removed) "
                    "values (%1, 6000, 101, %2, 'e%3', 0)")
                    .arg(100 + i)
                    .arg(i < 5 ? i : i + 1)
                    .arg(i);
    // The removed element sits in the middle of the order, at 5. If it took a cell, every title
    // from e5 on would shift by one, which distributionAndSaveNumbering() would notice.
    rows << QStringLiteral(
        "insert into formProfileItems (id, profileId, providerId, sortOrder, title, removed) "
        "values (99, 6000, 102, 5, 'gone', 1)");
    DbTestSupport::execAll(DbTestSupport::connection(connector), rows);
    m_session = std::make_unique<SessionManager>();
    m_project = std::make_unique<FormProject>(m_session.get());
    // Loading reads the project file that initTestCase() wrote. The project becomes current only
    // in open(), so a test can still choose to run without it.
    QVERIFY(m_project->load(m_projectDir.filePath(QStringLiteral("project.pmfpro"))));
    m_prompt = std::make_unique<ScriptedPrompt>();
    // The installer works on the raw pointer of m_prompt, so the prompt has to outlive it.
    m_installer = std::make_unique<ScriptedPrompt::Installer>(m_prompt.get());
}

// Takes the objects down in the reverse of their use: the dialog before the session it was built
// with, the installer before its prompt. The session lets go of the current project before the
// project is deleted, so it never holds a dangling pointer.
void TestFormProfileEditDialog::cleanup()
{
    m_dialog.reset();
    m_installer.reset();
    m_prompt.reset();
    if (m_session)
        m_session->setCurrentProject(nullptr);
    m_project.reset();
    m_session.reset();
}

// Sets or clears the current project before the dialog is built, so the constructor already finds
// the right one. When a test assigns the result to m_dialog a second time, the new dialog is
// complete before the old one is destroyed, so both exist for a moment on the same session.
std::unique_ptr<FormProfileEditDialog> TestFormProfileEditDialog::open(qint64 id, bool extended,
                                                                       bool withProject)
{
    m_session->setCurrentProject(withProject ? m_project.get() : nullptr);
    return std::make_unique<FormProfileEditDialog>(m_session.get(), id, extended, nullptr);
}

// The element tables of the open dialog; m_dialog must be set. The search starts at the native
// controller, so table views elsewhere in the dialog are left out.
QList<QTableView*> TestFormProfileEditDialog::views() const
{
    QList<QTableView*> result;
    auto* native = m_dialog->findChild<NativeWidgetController*>(QStringLiteral("nativeController"));
    for (QTableView* view : native->findChildren<QTableView*>())
        result << view;
    // The order in which children are found is not the order on the screen. Sorting by object name
    // makes views().at(1) the same table on every run; it is a plain text order, which suits fewer
    // than ten numbered tables.
    std::sort(result.begin(), result.end(),
              [](QTableView* a, QTableView* b) { return a->objectName() < b->objectName(); });
    return result;
}

// All elements of a profile as one string, with '|' between columns and ';' between rows, for
// example "100|e0|0|0;101|e1|1|0". Nulls read as empty text or 0, and removed rows are included,
// so one comparison covers numbering and removal.
QString TestFormProfileEditDialog::storedItems(qint64 profileId) const
{
    DbConnector connector(true, nullptr);
    return DbTestSupport::rows(DbTestSupport::connection(connector),
                               QStringLiteral("select id, ifnull(title,''), sortOrder, ifnull(removed,0) "
                                              "from formProfileItems where profileId=%1 order by sortOrder")
                                   .arg(profileId));
}

// Returns a single value, so a caller that checks several columns joins them with '|' in the SQL.
// A null in any joined column makes the whole text null, which is why nullable columns go through
// ifnull.
QVariant TestFormProfileEditDialog::stored(const QString& sql) const
{
    DbConnector connector(true, nullptr);
    return DbTestSupport::scalar(DbTestSupport::connection(connector), sql);
}

void TestFormProfileEditDialog::screenChoice_data()
{
    QTest::addColumn<qint64>("profile");
    QTest::addColumn<bool>("withProject");
    QTest::addColumn<QString>("grids");  // per element table: "rows x columns kind"
    QTest::newRow("the bound root profile gets the custom root screen") << kRoot << true << "3x1k1";
    QTest::newRow("a custom group with a screen of its own") << kGroup << true << "1x2k2";
    // One entry per table in the order of views(); the two paging buttons of this form add none.
    QTest::newRow("any other profile gets the providers screen") << kLong << true << "2x2k0 2x2k0 2x2k0";
    // Without a project there is no form to take tables from, so views() is empty and the joined
    // text is empty too.
    QTest::newRow("no project, no tables") << kLong << false << "";
}

// Checks which screen the dialog picks and how each element table is set up on it. The window is
// never shown, so visibility is asked with isVisibleTo(), which tells whether a widget would
// appear if the dialog did; isVisible() would be false for all of them.
void TestFormProfileEditDialog::screenChoice()
{
    QFETCH(qint64, profile);
    QFETCH(bool, withProject);
    QFETCH(QString, grids);
    m_dialog = open(profile, false, withProject);
    QCOMPARE(m_dialog->objectName(), QStringLiteral("FormProfileEditDialog"));
    QCOMPARE(m_dialog->windowTitle(), QStringLiteral("Provider form profile"));
    QVERIFY(m_dialog->windowState() & Qt::WindowMaximized);
    QVERIFY(!m_dialog->isExtendedEditor());
    // The grid size controls and the editor's own table belong to the extended mode, which
    // gridSize() covers.
    QVERIFY(!m_dialog->findChild<QWidget*>(QStringLiteral("wgtGridSize"))->isVisibleTo(m_dialog.get()));
    QVERIFY(!m_dialog->findChild<QWidget*>(QStringLiteral("profileTable"))->isVisibleTo(m_dialog.get()));
    QStringList seen;
    for (QTableView* view : views()) {
        auto* model = qobject_cast<Cell*>(view->model());
        QVERIFY(model);
        // The model carries the name of the form widget around its view, which ties each group of
        // cells to its place on the screen.
        QCOMPARE(model->objectName(), view->parentWidget()->objectName());
        QVERIFY(view->styleSheet().contains(QStringLiteral("QTableView::item:selected{ ")));
        QVERIFY(!view->horizontalHeader()->isVisibleTo(view));
        // The view has to cover the whole form widget, so that no part of it is left without
        // cells.
        QCOMPARE(view->geometry(), view->parentWidget()->rect());
        seen << QStringLiteral("%1x%2k%3")
                    .arg(model->gridRows())
                    .arg(model->gridColumns())
                    .arg(model->elementKind());
    }
    QCOMPARE(seen.join(QLatin1Char(' ')), grids);
}

// The profile being edited and the root are kept out of the list of groups, while another group
// stays available. The comparison also fixes the order of the excluded ids: the edited profile
// comes first.
void TestFormProfileEditDialog::excludedProfiles()
{
    m_dialog = open(kLong);
    auto* groups = m_dialog->findChild<FormProfilesView*>(QStringLiteral("formProfilesView"));
    QCOMPARE(groups->excludedIds(), (QList<qint64>{kLong, kRoot}));
    QVERIFY(!profileRow(groups->treeView()->model(), kLong).isValid());
    QVERIFY(profileRow(groups->treeView()->model(), kGroup).isValid());
}

// Elements fill the tables one after another in sort order: e0 to e3 in the first, e4 to e7 in the
// second, e8 to e11 in the third. e12 has no cell, yet Save must neither lose it nor leave it with
// a clashing number.
void TestFormProfileEditDialog::distributionAndSaveNumbering()
{
    m_dialog = open(kLong);
    const QList<QTableView*> tables = views();
    QCOMPARE(tables.size(), 3);
    QStringList shown;
    for (QTableView* view : tables) {
        for (const ProviderFormProfileItem& item : qobject_cast<Cell*>(view->model())->profileItems())
            shown << item.title();
    }
    // 4 + 4 + 4 of the 13 shown elements; the removed one is not shown.
    QCOMPARE(shown.join(QLatin1Char(' ')), QStringLiteral("e0 e1 e2 e3 e4 e5 e6 e7 e8 e9 e10 e11"));
    QCOMPARE(qobject_cast<Cell*>(tables.first()->model())->index(0, 0).data().toString(),
             QStringLiteral("e0"));

    // The answer is queued before the click, because the prompt is asked while click() is still
    // running.
    m_prompt->answerButton(QMessageBox::Ok);
    m_dialog->findChild<QPushButton*>(QStringLiteral("pbSave"))->click();
    QCOMPARE(m_prompt->last().title, QStringLiteral("Saved"));
    QCOMPARE(m_prompt->last().text, QStringLiteral("Profile saved to local database"));
    // Numbered 0, 1, 2, ... across the tables; the element beyond the tables and the
    // removed one are kept after the cells.
    QStringList expected;
    // For e5 this gives "105|e5|5|0": its order moves from 6 to 5 as the gap closes. e12 gets 12
    // although it has no cell, and the removed row moves from 5 to 13.
    for (int i = 0; i < 13; ++i)
        expected << QStringLiteral("%1|e%2|%3|0").arg(100 + i).arg(i).arg(i);
    expected << QStringLiteral("99|gone|13|1");
    QCOMPARE(storedItems(kLong), expected.join(QLatin1Char(';')));
}

// With no tables there are no cells to read elements from. Save must still write the name and
// leave the elements alone, not take the missing cells for removals.
void TestFormProfileEditDialog::noTablesKeepsElements()
{
    m_dialog = open(kLong, false, false);
    m_dialog->findChild<QLineEdit*>(QStringLiteral("leProfileName"))->setText(QStringLiteral("Long renamed"));
    m_dialog->findChild<QPushButton*>(QStringLiteral("pbSave"))->click();
    QCOMPARE(stored(QStringLiteral("select name from formProfiles where id=6000")).toString(),
             QStringLiteral("Long renamed"));
    // 13 shown elements and the removed one.
    QCOMPARE(stored(QStringLiteral("select count(*) from formProfileItems where profileId=6000")).toInt(),
             14);
    QCOMPARE(
        stored(QStringLiteral("select count(*) from formProfileItems where profileId=6000 and removed=1"))
            .toInt(),
        1);
}

// Removes one cell through the button, which appears only while something is selected, and follows
// the row into the database.
void TestFormProfileEditDialog::cellRemoval()
{
    m_dialog = open(kLong);
    auto* remove = m_dialog->findChild<QPushButton*>(QStringLiteral("pbDeleteItems"));
    QVERIFY(!remove->isVisibleTo(m_dialog.get()));
    QTableView* second = views().at(1);
    selectRows(second, {});
    // The second table starts at e4, so row 0, column 1 is e5, the element with id 105.
    second->selectionModel()->select(second->model()->index(0, 1), QItemSelectionModel::Select);
    QVERIFY(remove->isVisibleTo(m_dialog.get()));
    // Answering No has to leave the cell as it was; the same button is then pressed again with
    // Yes.
    m_prompt->answerButton(QMessageBox::No);
    remove->click();
    QCOMPARE(m_prompt->last().title, QStringLiteral("Remove"));
    QCOMPARE(m_prompt->last().text, QStringLiteral("Remove selected profile items?"));
    QCOMPARE(second->model()->index(0, 1).data(Cell::TitleRole).toString(), QStringLiteral("e5"));
    m_prompt->answerButton(QMessageBox::Yes);
    remove->click();
    QCOMPARE(second->model()->index(0, 1).data().toString(),
             QStringLiteral("\u043f\u0443\u0441\u0442\u043e"));
    m_dialog->findChild<QPushButton*>(QStringLiteral("pbSave"))->click();
    // The emptied cell keeps its row and place.
    QCOMPARE(stored(QStringLiteral("select count(*) from formProfileItems where profileId=6000")).toInt(),
             14);
    // The element loses its provider, so the first part is 0. Its place is 5, counted as four
    // cells of the first table plus one in the second, where the stored order used to be 6. The
    // row is marked as edited.
    QCOMPARE(stored(QStringLiteral("select ifnull(providerId,0) || '|' || sortOrder || '|' || edited from "
                                   "formProfileItems where id=105"))
                 .toString(),
             QStringLiteral("0|5|1"));
}

// A double click on a filled cell opens the element's own dialog, whose Save changes only the
// cell. The database follows when the profile dialog is saved.
void TestFormProfileEditDialog::editByDoubleClick()
{
    m_dialog = open(kLong);
    QTableView* first = views().first();
    // The handler is registered before the double click: the signal returns only after the element
    // dialog has been filled in and closed, as the check right after the emit shows.
    ModalDriver::onModal(QStringLiteral("FormProfileItemEditDialog"), [](QDialog* dialog) {
        dialog->findChild<QLineEdit*>(QStringLiteral("leTittle"))->setText(QStringLiteral("Edited"));
        dialog->findChild<QPushButton*>(QStringLiteral("pbSave"))->click();
    });
    // Cells are filled row by row, so row 1, column 0 of a table two columns wide is the third
    // element, e2, with id 102.
    emit first->doubleClicked(first->model()->index(1, 0));
    QCOMPARE(first->model()->index(1, 0).data().toString(), QStringLiteral("Edited"));
    // An empty cell opens nothing.
    auto* model = qobject_cast<Cell*>(first->model());
    // Clears e0 directly in the model, without the prompt of the remove button.
    model->clearCells({model->index(0, 0)});
    emit first->doubleClicked(first->model()->index(0, 0));
    QVERIFY(!QApplication::activeModalWidget());
    m_dialog->findChild<QPushButton*>(QStringLiteral("pbSave"))->click();
    QCOMPARE(stored(QStringLiteral("select title from formProfileItems where id=102")).toString(),
             QStringLiteral("Edited"));
}

// Two different refusals: a table whose kind does not take groups, and a local sub-profile that is
// refused even by a table of kind 0. In both cases the model itself raises the warning during the
// drop.
void TestFormProfileEditDialog::refusedDrops()
{
    m_dialog = open(kRoot);  // the custom root screen: one table of providers only
    auto* model = qobject_cast<Cell*>(views().first()->model());
    std::unique_ptr<QMimeData> group(
        recordData(ProfileElementDragRecord::element(0, QStringLiteral("Mobile"), 0, 5, 0, 0, 0)));
    // Row and column -1 with a valid index as parent is Qt's form for a drop onto an item, not
    // between items. The mime data stays owned by the test.
    model->dropMimeData(group.get(), Qt::CopyAction, -1, -1, model->index(0, 0));
    QCOMPARE(m_prompt->last().title, QStringLiteral("Warning"));
    QCOMPARE(m_prompt->last().text, QStringLiteral("This element not supported for this position"));

    m_dialog = open(kLong);
    auto* any = qobject_cast<Cell*>(views().first()->model());
    // The name in the record comes back in the text of the refusal.
    std::unique_ptr<QMimeData> local(recordData(subProfileRecord(kLocalGroup, QStringLiteral("LocalSub"))));
    any->dropMimeData(local.get(), Qt::CopyAction, -1, -1, any->index(0, 0));
    QCOMPARE(m_prompt->last().text,
             QStringLiteral("Adding local profile 'LocalSub' denied. First upload profile on server"));
}

// In the extended mode the table's size comes from the user's settings and can be changed with the
// two spin boxes. Every change is stored at once, without Save.
void TestFormProfileEditDialog::gridSize()
{
    // Has to be stored before the dialog is opened, which reads it on start. QSize counts width
    // first, so (2, 1) means 2 columns and 1 row.
    UserCacheSettings().setExtendedProfileEditorGridSize(QSize(2, 1));
    m_dialog = open(kLong, true);
    QVERIFY(m_dialog->isExtendedEditor());
    QVERIFY(m_dialog->findChild<QWidget*>(QStringLiteral("wgtGridSize"))->isVisibleTo(m_dialog.get()));
    auto* rows = m_dialog->findChild<QSpinBox*>(QStringLiteral("sbRows"));
    auto* columns = m_dialog->findChild<QSpinBox*>(QStringLiteral("sbColumns"));
    QCOMPARE(rows->value(), 1);
    QCOMPARE(columns->value(), 2);
    auto* model = qobject_cast<Cell*>(views().first()->model());
    QCOMPARE(model->capacity(), 2);
    // A change made in the table survives a grid size change.
    std::unique_ptr<QMimeData> data(recordData(providerRecord(103, QStringLiteral("Dropped"))));
    // The drop lands on e1 and takes its place. The elements from e2 on have no cell yet at this
    // size.
    model->dropMimeData(data.get(), Qt::CopyAction, -1, -1, model->index(0, 1));
    // 3 rows of 2 columns give 6 cells, so e2 to e5 come into view.
    rows->setValue(3);
    QCOMPARE(model->gridRows(), 3);
    QCOMPARE(model->capacity(), 6);
    auto* table = m_dialog->findChild<ProvidersTableWidget*>(QStringLiteral("editorTable"));
    QCOMPARE(table->rowCount(), 3);
    QStringList titles;
    // The dropped element keeps its cell and e1 does not come back, so the resize starts from the
    // table's current content and not from the stored rows.
    for (const ProviderFormProfileItem& item : model->profileItems())
        titles << item.title();
    QCOMPARE(titles.join(QLatin1Char(' ')), QStringLiteral("e0 Dropped e2 e3 e4 e5"));
    QCOMPARE(UserCacheSettings().extendedProfileEditorGridSize(), QSize(2, 3));
    // Only the width changes; the 3 rows set before are kept in the stored size.
    columns->setValue(4);
    QCOMPARE(UserCacheSettings().extendedProfileEditorGridSize(), QSize(4, 3));
    m_dialog->findChild<QPushButton*>(QStringLiteral("pbSave"))->click();
    // Still 14 rows: the dropped provider replaced e1 and did not add an element, and the elements
    // beyond the 12 cells were kept.
    QCOMPARE(stored(QStringLiteral("select count(*) from formProfileItems where profileId=6000")).toInt(),
             14);
    QCOMPARE(stored(QStringLiteral("select title from formProfileItems where profileId=6000 and sortOrder=1"))
                 .toString(),
             QStringLiteral("Dropped"));
}

// The preview tree is built 500 ms after the dialog asks for it, and its groups and sub-profiles
// show their elements when expanded. The test moves the clock by hand, so the delay is checked
// exactly and without waiting.
void TestFormProfileEditDialog::previewTree()
{
    // Must exist before the dialog is opened, because the first delay starts there.
    Clock::DrivenScope driven;
    m_dialog = open(kRoot, false, false);
    auto* tree = m_dialog->findChild<QTreeView*>(QStringLiteral("profilePreviewTree"));
    QCOMPARE(tree->model()->rowCount(), 0);
    // One millisecond short of the delay the tree is still empty; the next step completes it.
    Clock::advance(499);
    QCOMPARE(tree->model()->rowCount(), 0);
    Clock::advance(1);
    QCOMPARE(tree->model()->rowCount(), 1);
    QCOMPARE(tree->model()->headerData(0, Qt::Horizontal).toString(),
             QStringLiteral("Element tree of profile"));
    const QModelIndex root = tree->model()->index(0, 0);
    QCOMPARE(root.data().toString(), QStringLiteral("Main"));
    QCOMPARE(tree->model()->index(0, 1).data().toString(), QStringLiteral("editing profile"));
    QVERIFY(tree->isExpanded(root));
    // Without element tables the tree holds only the root.
    QCOMPARE(tree->model()->rowCount(root), 0);

    m_dialog = open(kLong);
    tree = m_dialog->findChild<QTreeView*>(QStringLiteral("profilePreviewTree"));
    Clock::advance(500);
    const QModelIndex longRoot = tree->model()->index(0, 0);
    // 12 children, not 13: the tree follows the cells of the tables, and e12 has none.
    QCOMPARE(tree->model()->rowCount(longRoot), 12);
    QCOMPARE(tree->model()->index(0, 0, longRoot).data().toString(), QStringLiteral("e0"));
    QCOMPARE(tree->model()->index(0, 1, longRoot).data().toString(), QStringLiteral("provider"));
    // A group and a sub-profile dropped in expand into their elements.
    auto* model = qobject_cast<Cell*>(views().first()->model());
    // The record has an empty name, yet the row below reads "Mobile", so the name of a system
    // group is looked up and not taken from the drop.
    std::unique_ptr<QMimeData> group(
        recordData(ProfileElementDragRecord::element(0, QString(), 0, 5, 0, 0, 0)));
    model->dropMimeData(group.get(), Qt::CopyAction, -1, -1, model->index(0, 0));
    std::unique_ptr<QMimeData> sub(recordData(subProfileRecord(kGroup)));
    model->dropMimeData(sub.get(), Qt::CopyAction, -1, -1, model->index(0, 1));
    // Called by name through the meta-object system. The rebuild is delayed as well, hence the
    // second step of 500 ms, and indexes taken before it must not be used afterwards.
    QMetaObject::invokeMethod(m_dialog.get(), "reloadProfilePreviewTree");
    Clock::advance(500);
    const QModelIndex rebuilt = tree->model()->index(0, 0);
    const QModelIndex groupRow = tree->model()->index(0, 0, rebuilt);
    QCOMPARE(groupRow.data().toString(), QStringLiteral("Mobile"));
    QCOMPARE(tree->model()->index(0, 1, rebuilt).data().toString(), QStringLiteral("system group"));
    tree->expand(groupRow);
    QCOMPARE(tree->model()->rowCount(groupRow), 2);
    QCOMPARE(tree->model()->index(1, 0, groupRow).data().toString(), QStringLiteral("Beta"));
    QCOMPARE(tree->model()->index(1, 1, groupRow).data().toString(), QStringLiteral("provider"));
    const QModelIndex subRow = tree->model()->index(1, 0, rebuilt);
    QCOMPARE(subRow.data().toString(), QStringLiteral("Sub"));
    tree->expand(subRow);
    QCOMPARE(tree->model()->index(0, 0, subRow).data().toString(), QStringLiteral("Gamma here"));
    // Expanding a second time must not append the elements again: the count stays 2, not 4.
    tree->collapse(groupRow);
    tree->expand(groupRow);
    QCOMPARE(tree->model()->rowCount(groupRow), 2);
}

// Follows the image of a group that starts without one: pick, cancelled pick, Save, then a new
// pick that is removed before the next Save.
void TestFormProfileEditDialog::profileImage()
{
    m_dialog = open(kFifteen, false, false);
    auto* change = m_dialog->findChild<QPushButton*>(QStringLiteral("pbChangeImage"));
    QCOMPARE(change->text(), QStringLiteral("Browse"));
    const QString picked = m_pictures.filePath(QStringLiteral("new.png"));
    // Two answers for two clicks: a path, then an empty path, which stands for a cancelled file
    // dialog.
    m_prompt->answerPath(picked);
    m_prompt->answerPath(QString());
    change->click();
    change->click();  // cancelled: the first pick stays
    QCOMPARE(m_prompt->last().filter, QStringLiteral("PNG files(*.png)"));
    m_dialog->findChild<QPushButton*>(QStringLiteral("pbSave"))->click();
    // The stored name is built from the row id, 15, and not from the picked file's name. The hash
    // beside it is the MD5 of the picture in hex.
    QCOMPARE(fileBytes(iconsDir() + QStringLiteral("f15.png")), fileBytes(picked));
    QCOMPARE(stored(QStringLiteral("select imageFileName || '|' || imageHash from formProfiles where id=15"))
                 .toString(),
             QStringLiteral("f15.png|")
                 + QString::fromLatin1(
                     QCryptographicHash::hash(fileBytes(picked), QCryptographicHash::Md5).toHex()));
    QCOMPARE(change->text(), QStringLiteral("Change"));
    QVERIFY(m_dialog->findChild<QWidget*>(QStringLiteral("pbDeleteImage"))->isVisibleTo(m_dialog.get()));

    // Remove after a new pick: the pick is dropped and Save stores no image.
    writeImage(m_pictures.filePath(QStringLiteral("other.png")), kAlphaColour);
    // Picked but never saved; the last check of this test shows that it did not reach the icons
    // folder.
    m_prompt->answerPath(m_pictures.filePath(QStringLiteral("other.png")));
    change->click();
    m_dialog->findChild<QPushButton*>(QStringLiteral("pbDeleteImage"))->click();
    QVERIFY(!m_dialog->findChild<QWidget*>(QStringLiteral("pbDeleteImage"))->isVisibleTo(m_dialog.get()));
    m_dialog->findChild<QPushButton*>(QStringLiteral("pbSave"))->click();
    // Empty name, empty hash and image id 0 make "||0".
    QCOMPARE(stored(QStringLiteral(
                        "select ifnull(imageFileName,'') || '|' || ifnull(imageHash,'') || '|' || imgId "
                        "from formProfiles where id=15"))
                 .toString(),
             QStringLiteral("||0"));
    // Removing the image clears only the row. The file keeps the first picture, which also proves
    // that the second one was not written.
    QCOMPARE(fileBytes(iconsDir() + QStringLiteral("f15.png")), fileBytes(picked));
}

// A Save that the database refuses must leave both the row and the image file as they were, and
// must keep the pick in the dialog so that a second Save can succeed.
void TestFormProfileEditDialog::saveFailureKeepsOldImage()
{
    // The old picture is put in place by hand, since init() creates the group without one.
    writeImage(iconsDir() + QStringLiteral("f15.png"), kAlphaColour);
    const QByteArray old = fileBytes(iconsDir() + QStringLiteral("f15.png"));
    {
        DbConnector connector(false, nullptr);
        // The trigger aborts the update statement itself. This differs from the failing commit in
        // saveCases(), where every statement succeeds first.
        DbTestSupport::execAll(
            DbTestSupport::connection(connector),
            {QStringLiteral("create trigger lock15 before update on formProfiles when "
                            "old.id = 15 begin select raise(abort, 'profile locked'); end")});
    }
    m_dialog = open(kFifteen, false, false);
    const QString picked = m_pictures.filePath(QStringLiteral("new.png"));
    m_prompt->answerPath(picked);
    m_dialog->findChild<QPushButton*>(QStringLiteral("pbChangeImage"))->click();
    m_dialog->findChild<QLineEdit*>(QStringLiteral("leProfileName"))->setText(QStringLiteral("Renamed"));
    // Registered before the Save that logs the warning. It also serves as a check, since the test
    // fails if the expected message never comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Saving form profile 15 failed")));
    m_dialog->findChild<QPushButton*>(QStringLiteral("pbSave"))->click();
    QCOMPARE(m_prompt->last().title, QStringLiteral("Warning"));
    QVERIFY(m_prompt->last().text.startsWith(QStringLiteral("Error saving profile to local database")));
    QVERIFY(m_prompt->last().text.contains(QStringLiteral("profile locked")));
    // Nothing written: the row, the old image, no staged file left behind.
    QCOMPARE(stored(QStringLiteral("select name from formProfiles where id=15")).toString(),
             QStringLiteral("Fifteen"));
    QCOMPARE(fileBytes(iconsDir() + QStringLiteral("f15.png")), old);
    // The filter is a wildcard for names that start with a dot; such files are listed on Unix only
    // with QDir::Hidden.
    QVERIFY(QDir(iconsDir()).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden).isEmpty());

    // Once the write goes through, the picked image takes the old one's place.
    {
        DbConnector connector(false, nullptr);
        DbTestSupport::execAll(DbTestSupport::connection(connector), {QStringLiteral("drop trigger lock15")});
    }
    // The same dialog is saved again without a new pick or name, so it must have kept both after
    // the failure.
    m_dialog->findChild<QPushButton*>(QStringLiteral("pbSave"))->click();
    QCOMPARE(m_prompt->last().title, QStringLiteral("Saved"));
    QCOMPARE(stored(QStringLiteral("select name from formProfiles where id=15")).toString(),
             QStringLiteral("Renamed"));
    QCOMPARE(fileBytes(iconsDir() + QStringLiteral("f15.png")), fileBytes(picked));
}

// The image of an element is chosen in the element's dialog, but its file is written only by the
// Save of the profile dialog. Closing the profile dialog instead drops the pick.
void TestFormProfileEditDialog::elementImageWrittenAtSave()
{
    m_dialog = open(kLong);
    QTableView* first = views().first();
    const QString picked = m_pictures.filePath(QStringLiteral("new.png"));
    // Used by the file prompt that pbChangeIcon raises inside the element dialog.
    m_prompt->answerPath(picked);
    ModalDriver::onModal(QStringLiteral("FormProfileItemEditDialog"), [](QDialog* dialog) {
        dialog->findChild<QPushButton*>(QStringLiteral("pbChangeIcon"))->click();
        dialog->findChild<QPushButton*>(QStringLiteral("pbSave"))->click();
    });
    // Row 0, column 1 is e1 with id 101, hence the file name fi101.png.
    emit first->doubleClicked(first->model()->index(0, 1));
    // The cell names the image; the file waits for the dialog's Save.
    QCOMPARE(first->model()->index(0, 1).data(Cell::ImageFileNameRole).toString(),
             QStringLiteral("fi101.png"));
    QVERIFY(!QFile::exists(iconsDir() + QStringLiteral("fi101.png")));
    m_prompt->answerButton(QMessageBox::Ok);
    m_dialog->findChild<QPushButton*>(QStringLiteral("pbSave"))->click();
    QCOMPARE(m_prompt->last().title, QStringLiteral("Saved"));
    QCOMPARE(fileBytes(iconsDir() + QStringLiteral("fi101.png")), fileBytes(picked));
    QCOMPARE(
        stored(QStringLiteral("select imageFileName || '|' || imageHash from formProfileItems where id=101"))
            .toString(),
        QStringLiteral("fi101.png|")
            + QString::fromLatin1(
                QCryptographicHash::hash(fileBytes(picked), QCryptographicHash::Md5).toHex()));

    // A pick in a dialog that is closed without Save writes nothing.
    m_dialog = open(kLong);
    first = views().first();
    writeImage(m_pictures.filePath(QStringLiteral("other.png")), kAlphaColour);
    // A picture with other content than the saved one, so an unwanted write would show in the
    // bytes.
    m_prompt->answerPath(m_pictures.filePath(QStringLiteral("other.png")));
    ModalDriver::onModal(QStringLiteral("FormProfileItemEditDialog"), [](QDialog* dialog) {
        dialog->findChild<QPushButton*>(QStringLiteral("pbChangeIcon"))->click();
        dialog->findChild<QPushButton*>(QStringLiteral("pbSave"))->click();
    });
    emit first->doubleClicked(first->model()->index(0, 1));
    m_dialog->findChild<QPushButton*>(QStringLiteral("pbClose"))->click();
    // Destroyed before the check, so a write during closing or destruction would be noticed too.
    m_dialog.reset();
    QCOMPARE(fileBytes(iconsDir() + QStringLiteral("fi101.png")), fileBytes(picked));
}

// Qt Test pairs the table with its test by the suffix _data, so the two names must change
// together.
void TestFormProfileEditDialog::saveCases_data()
{
    ProfileSaveCases::addCases();
}

// Runs the shared table of cases through this dialog. Only the way to pick images and the wording
// of the prompts are specific to it; the expected rows and files come from checkOutcome().
void TestFormProfileEditDialog::saveCases()
{
    using namespace ProfileSaveCases;
    // Comes before the dialog is opened and anything is changed: it keeps the bytes of the old
    // f2000.png for the later comparison and, for a failing commit, adds the trigger that makes
    // the commit fail.
    const Case row = startCase();
    m_dialog = open(kProfile);  // its own sub-profile screen: one table of 1 x 2 cells
    m_dialog->findChild<QLineEdit*>(QStringLiteral("leProfileName"))->setText(kNewName);
    if (row.pickImage) {
        // For a failing stage this path is missing.png, which does not exist, so Save cannot read
        // the group's picture. The element below still gets a readable one, so the case also shows
        // that a good image is not left behind when its neighbour fails.
        m_prompt->answerPath(pictureFor(m_pictures, true, row.fault));
        m_dialog->findChild<QPushButton*>(QStringLiteral("pbChangeImage"))->click();
    }
    if (row.pickElementImage) {
        QTableView* first = views().first();
        m_prompt->answerPath(pictureFor(m_pictures, false, row.fault));
        ModalDriver::onModal(QStringLiteral("FormProfileItemEditDialog"), [](QDialog* dialog) {
            dialog->findChild<QPushButton*>(QStringLiteral("pbChangeIcon"))->click();
            dialog->findChild<QPushButton*>(QStringLiteral("pbSave"))->click();
        });
        // The first cell holds the group's first element, id 6, hence fi6.png.
        emit first->doubleClicked(first->model()->index(0, 0));
        QCOMPARE(first->model()->index(0, 0).data(Cell::ImageFileNameRole).toString(), kElementImage);
    }
    // The file prompts of the picks are already in the list. Cutting at this count leaves only
    // what Save itself asks, which checkPrompts() requires to be exactly one prompt.
    const int asked = m_prompt->requests.size();
    m_dialog->findChild<QPushButton*>(QStringLiteral("pbSave"))->click();

    checkPrompts(m_prompt->requests.mid(asked), row.fault, QStringLiteral("Profile saved to local database"),
                 QStringLiteral("Warning"), QStringLiteral("Error saving profile to local database\n"));
    // Runs for the failing cases as well, where it expects the old name, the old image bytes and
    // no additional file.
    checkOutcome(m_pictures, row);
}

// A click on the form's own paging button has to reach the dialog, and Close has to end it as
// accepted even though nothing was saved.
void TestFormProfileEditDialog::pagingButtons()
{
    m_dialog = open(kLong);
    auto* native = m_dialog->findChild<NativeWidgetController*>(QStringLiteral("nativeController"));
    auto* next = qobject_cast<PushButton*>(native->getWidgetByName(QStringLiteral("btnProvidersWidgetNext")));
    QVERIFY(next);
    // The debug message is the only visible effect of the button here. Expecting it makes the test
    // fail if the click is not connected.
    QTest::ignoreMessage(QtDebugMsg, "next");
    emit next->clicked();
    // Close accepts without saving.
    m_dialog->findChild<QPushButton*>(QStringLiteral("pbClose"))->click();
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
}

// Provides main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestFormProfileEditDialog)
#include "tst_formprofileeditdialog.moc"
