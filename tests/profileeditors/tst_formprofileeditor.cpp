// The form profile tree editor on a real database file and icons folder: its form, rows,
// actions, element operations, drops through its model, the header band and Save.
#include "dbtestconnection.h"
#include "filesafety.h"
#include "formprofileeditor.h"
#include "formprofileeditormodel.h"
#include "formprofileslistdialog.h"
#include "scriptedprompt.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCryptographicHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <memory>

#include "editortestsupport.h"
#include "profilefixture.h"
#include "profilesavecases.h"

using namespace ProfileFixture;
using namespace EditorTestSupport;
using Roles = FormProfileEditorModel;

namespace {

// A file that can't be opened gives a marker text instead of an empty array, so a missing file and
// an empty file don't compare equal.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Lower-case hex digest of the file's bytes, the same form in which Save stores imageHash. Tests
// compare the two texts directly.
QString md5(const QString& path)
{
    return QString::fromLatin1(QCryptographicHash::hash(fileBytes(path), QCryptographicHash::Md5).toHex());
}

}  // namespace

// QtTest calls the private slots: initTestCase once, then init, the test and cleanup for each
// test, and for each data row of a test that has a _data slot. A test opens an editor into
// m_editor, acts on its widgets found by object name, and reads the result from the tree model,
// from the recorded prompts and from the database through a connection of its own.
class TestFormProfileEditor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void form();
    void rowsByKind_data();
    void rowsByKind();
    void lazyFilling();
    void otherDealerAndMissingGroup();
    void actionsBySelection_data();
    void actionsBySelection();
    void contextMenu();

    void createEmptyElement_data();
    void createEmptyElement();
    void createUserGroup();
    void createUserGroupInsertFails();
    void createUserGroupKeepsRemovedElements();
    void removeLocalAndServerElements();
    void editElement();
    void moveAndSwapOrders_data();
    void moveAndSwapOrders();
    void dropsThroughTheModel();
    void saveImageAs();

    void saveNothingChanged();
    void saveNameKeepsRemovedElements();
    void changeProfile();
    void saveRefusesOtherDealers();
    void saveFailureWritesNothing();
    void customGroupImage();
    void elementImageWrittenAtSave();
    void saveCases_data();
    void saveCases();
    void rootProfilePickIsNeverWritten();

    void listDialogOpensEditor();

private:
    // The caller owns the editor. Tests that use the helpers below must store it in m_editor,
    // since those helpers look only there.
    std::unique_ptr<FormProfileEditor> open(qint64 id);
    // Needs an open editor: m_editor is used without a null check, and so it is by the helpers
    // built on this one.
    QTreeView* tree() const { return m_editor->findChild<QTreeView*>(QStringLiteral("tvEditorTree")); }
    // The cast gives the editor's own model class, whose mimeData and dropMimeData the drop tests
    // call directly, without mouse events.
    FormProfileEditorModel* model() const { return qobject_cast<FormProfileEditorModel*>(tree()->model()); }
    // The edited profile itself is the single top row at (0, 0); its elements are the children of
    // that row.
    QModelIndex rootRow() const { return model()->index(0, 0); }
    // The row counts shown rows, not stored positions. In the fixture, row 2 is at position 3,
    // because a removed element holds position 2 and has no row.
    QModelIndex rootChild(int row, int column = 0) const { return model()->index(row, column, rootRow()); }
    // Finds by object name, so a renamed action gives null here and the tests that use it crash
    // instead of failing with a message.
    QAction* action(const char* name) const { return m_editor->findChild<QAction*>(QLatin1String(name)); }
    QStringList rootTexts() const;
    // Items of a profile as stored: "id:provider:group:sub:removed" joined by spaces.
    QString storedItems(qint64 profileId) const;
    // First value of a query on the stored data. A database NULL comes back as a null QVariant,
    // which changeProfile relies on.
    QVariant stored(const QString& sql) const;
    void clickSave();

    // Holds the database and the icons folder for the whole run; init fills it again before each
    // test.
    QTemporaryDir m_appDir;
    // Pictures to pick from and targets to save to, kept apart from the application's own folder.
    // Files written here stay for later tests.
    QTemporaryDir m_pictures;
    // Declared before the prompt and its installer, so by default it would be destroyed after
    // them; cleanup resets the three in the needed order instead.
    std::unique_ptr<FormProfileEditor> m_editor;
    std::unique_ptr<ScriptedPrompt> m_prompt;
    // Holds a raw pointer to m_prompt, so it must go before the prompt does.
    std::unique_ptr<ScriptedPrompt::Installer> m_installer;
};

void TestFormProfileEditor::initTestCase()
{
    // Without a temporary folder nothing else can work, and a failure in initTestCase makes QtTest
    // skip all the tests.
    QVERIFY(m_appDir.isValid());
    setUpProcess(m_appDir);
    // The picture that the image tests pick. Its colour differs from that of other.png, so a byte
    // comparison can tell which pick was written.
    writeImage(m_pictures.filePath(QStringLiteral("new.png")), kGammaColour);
}

// Runs before every data row as well, so tests can rely on fixed ids, such as 9 for the next new
// element, whatever an earlier test saved, and can leave triggers in the database.
void TestFormProfileEditor::init()
{
    createData(m_appDir.path());
    m_prompt = std::make_unique<ScriptedPrompt>();
    m_installer = std::make_unique<ScriptedPrompt::Installer>(m_prompt.get());
}

// The editor goes first, while the prompt is still installed, in case its closing asks something;
// then the installer, then the prompt it points to. A failed check returns from the test early, so
// this is also where an editor left open by such a test is destroyed.
void TestFormProfileEditor::cleanup()
{
    m_editor.reset();
    m_installer.reset();
    m_prompt.reset();
}

// Opens the editor on a stored profile without showing it. Tests that need a visible window call
// show() themselves.
std::unique_ptr<FormProfileEditor> TestFormProfileEditor::open(qint64 id)
{
    return std::make_unique<FormProfileEditor>(nullptr, id, nullptr);
}

// Shown elements as "text@position", for example "My group@3". A gap between positions, as in
// "Mobile@1 My group@3", reveals an element that is stored but has no row.
QStringList TestFormProfileEditor::rootTexts() const
{
    QStringList texts;
    for (int r = 0; r < model()->rowCount(rootRow()); ++r)
        texts << rootChild(r).data().toString() + QLatin1Char('@')
                + rootChild(r).data(Roles::PositionRole).toString();
    return texts;
}

// Lists removed elements too, which the tree hides, in the stored order. Null ids are read as 0,
// so a system group element reads "2:0:5:0:0" and an element that refers to nothing reads
// "5:0:0:0:0".
QString TestFormProfileEditor::storedItems(qint64 profileId) const
{
    // A connector of its own, opened for the call, so the text shows what was written to the
    // database and not the editor's working copies. The first argument is true where this class
    // only reads and false where it changes the data.
    DbConnector connector(true, nullptr);
    return DbTestSupport::rows(
               DbTestSupport::connection(connector),
               QStringLiteral("select id, ifnull(providerId,0), ifnull(providerGroupId,0), "
                              "ifnull(subProfileId,0), ifnull(removed,0) from formProfileItems "
                              "where profileId=%1 order by sortOrder")
                   .arg(profileId))
        .replace(QLatin1Char('|'), QLatin1Char(':'))
        .replace(QLatin1Char(';'), QLatin1Char(' '));
}

// Reads the database and not the open editor, so a check before Save sees the old value.
QVariant TestFormProfileEditor::stored(const QString& sql) const
{
    DbConnector connector(true, nullptr);
    return DbTestSupport::scalar(DbTestSupport::connection(connector), sql);
}

// click() runs the connected slots before it returns, so callers can look at the prompt and the
// database right after this call. Answers that the save needs have to be set before it.
void TestFormProfileEditor::clickSave()
{
    m_editor->findChild<QPushButton*>(QStringLiteral("pbSave"))->click();
}

// Checks the state right after opening, with nothing selected and nothing changed.
void TestFormProfileEditor::form()
{
    // A root profile is titled "Edit profile"; a custom group opened the same way is titled "Edit
    // user group", as otherDealerAndMissingGroup shows.
    m_editor = open(kRoot);
    QCOMPARE(m_editor->objectName(), QStringLiteral("FormProfileEditor"));
    QCOMPARE(m_editor->windowTitle(), QStringLiteral("Edit profile 'Main'"));
    QVERIFY(m_editor->windowState() & Qt::WindowMaximized);
    QCOMPARE(m_editor->findChild<QLabel*>(QStringLiteral("lbProfileId"))->text(), QStringLiteral("Id: 1000"));
    QCOMPARE(m_editor->findChild<QLineEdit*>(QStringLiteral("leProfileName"))->text(),
             QStringLiteral("Main"));
    // A root profile has no image band but a change profile band.
    for (const char* name : {"tbProfileImage", "pbChangeImage", "pbDeleteImage", "lbImageCaption"})
        QVERIFY2(!m_editor->findChild<QWidget*>(QLatin1String(name))->isVisibleTo(m_editor.get()), name);
    // isVisibleTo tells whether the widget would appear if the editor did. isVisible would be
    // false for all of them here, since the editor is never shown in this test.
    QVERIFY(
        m_editor->findChild<QWidget*>(QStringLiteral("wgtChangeFormProfile"))->isVisibleTo(m_editor.get()));
    QCOMPARE(m_editor->findChild<QLabel*>(QStringLiteral("lbChangeFormProfile"))->text(),
             QStringLiteral("Change form profile: No selected"));
    QVERIFY(!m_editor->findChild<QLabel*>(QStringLiteral("lbToolBarPlacement"))->isVisibleTo(m_editor.get()));
    // The order counts: the names collected from the toolbar are compared with this list as a
    // whole.
    const QStringList names{QStringLiteral("actEditItem"), QStringLiteral("actRemoveItem"),
                            QStringLiteral("actCreateSubprofile"), QStringLiteral("actCreateEmptyElement"),
                            QStringLiteral("actSaveImage")};
    auto* toolBar = m_editor->findChild<QToolBar*>();
    QStringList inToolBar;
    for (QAction* a : toolBar->actions()) {
        inToolBar << a->objectName();
        // Nothing is selected yet, so no action may be enabled.
        QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
        QVERIFY2(!a->icon().isNull(), qPrintable(a->objectName()));
    }
    QCOMPARE(inToolBar, names);
    QCOMPARE(toolBar->iconSize(), QSize(16, 16));
    QCOMPARE(model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Profile structure"));
    QCOMPARE(model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Image"));
    QCOMPARE(model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Type"));
    // A double-click edits the element, so it must not expand the row as well.
    QVERIFY(!tree()->expandsOnDoubleClick());
    // Rows can be dragged within the tree and records can be dropped from outside, so both
    // directions are on.
    QCOMPARE(tree()->dragDropMode(), QAbstractItemView::DragDrop);
    QVERIFY(!m_editor->findChild<QToolButton*>(QStringLiteral("tbSelectChangeFormProfile"))->icon().isNull());
    QVERIFY(!m_editor->findChild<QToolButton*>(QStringLiteral("tbResetChangeFormProfile"))->icon().isNull());
    // Stays false until a save succeeds. Later tests use it to tell a written profile from a
    // refused or failed save.
    QVERIFY(!m_editor->isSaved());
}

// One data row for each kind of element in the fixture's root profile. The role column names the
// only id role that the row may carry, with -1 for none. The children column is the count before
// the row is expanded.
void TestFormProfileEditor::rowsByKind_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("role");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("image");
    QTest::addColumn<QString>("tooltip");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("children");
    // A provider has nothing below it, so its child count is 0 and it can't be expanded.
    QTest::newRow("provider") << 0 << "Alpha" << int(Roles::ProviderIdRole) << qint64(101) << 0 << "alpha.png"
                              << "Provider id = 101"
                              << "provider: 101 Alpha" << 0;
    QTest::newRow("system group") << 1 << "Mobile" << int(Roles::GroupIdRole) << qint64(5) << 1 << ""
                                  << ""
                                  << "system group: Mobile" << 1;
    // The removed server element at position 2 is not shown and its position is skipped.
    QTest::newRow("sub-profile") << 2 << "My group" << int(Roles::ProfileIdRole) << kGroup << 3 << "f2000.png"
                                 << "Custom group id=2000, dealer id=1001"
                                 << "user grouppa: 2000 Sub" << 1;
    // An element that refers to nothing. With role -1 the id is not compared, and all three id
    // roles must be unset.
    QTest::newRow("empty") << 3 << "empty" << -1 << qint64(0) << 4 << ""
                           << ""
                           << "undefined" << 0;
}

// Checks the root row first, the same for each data row, then the columns of one element: text and
// roles in column 0, the picture in column 1 and the kind in column 2.
void TestFormProfileEditor::rowsByKind()
{
    QFETCH(int, row);
    QFETCH(QString, text);
    QFETCH(int, role);
    QFETCH(qint64, id);
    QFETCH(int, position);
    QFETCH(QString, image);
    QFETCH(QString, tooltip);
    QFETCH(QString, kind);
    QFETCH(int, children);
    m_editor = open(kRoot);
    QCOMPARE(rootRow().data().toString(), QStringLiteral("Main"));
    QCOMPARE(rootRow().data(Roles::ProfileIdRole).toLongLong(), kRoot);
    QCOMPARE(rootRow().data(Qt::ToolTipRole).toString(), QStringLiteral("Profile id=1000, dealer id=1001"));
    QCOMPARE(model()->index(0, 2).data().toString(), QStringLiteral("editing profilll"));
    // Five elements are stored, but the removed one gets no row.
    QCOMPARE(model()->rowCount(rootRow()), 4);

    const QModelIndex index = rootChild(row);
    QCOMPARE(index.data().toString(), text);
    // Role -1 is passed for the empty element, and asking for that role would compare nothing
    // useful.
    if (role > 0)
        QCOMPARE(index.data(role).toLongLong(), id);
    // A row carries at most one of the three id roles, which is how its kind can be told. An unset
    // role has to give an invalid variant and not 0.
    for (const int other : {int(Roles::ProviderIdRole), int(Roles::GroupIdRole), int(Roles::ProfileIdRole)}) {
        if (other != role)
            QVERIFY(!index.data(other).isValid());
    }
    QCOMPARE(index.data(Roles::PositionRole).toInt(), position);
    // Without an image, both the path role and the icon must be missing; with one, both must be
    // there.
    if (image.isEmpty()) {
        QVERIFY(!index.data(Roles::ImagePathRole).isValid());
        QVERIFY(rootChild(row, 1).data(Qt::DecorationRole).value<QIcon>().isNull());
    } else {
        QVERIFY(index.data(Roles::ImagePathRole).toString().endsWith(QLatin1Char('/') + image));
        // The end of the path was checked above; here the file behind it must also hold the bytes
        // of the fixture's icon.
        QCOMPARE(fileBytes(index.data(Roles::ImagePathRole).toString()), fileBytes(iconsDir() + image));
        QVERIFY(!rootChild(row, 1).data(Qt::DecorationRole).value<QIcon>().isNull());
    }
    QCOMPARE(index.data(Qt::ToolTipRole).toString(), tooltip);
    QCOMPARE(rootChild(row, 2).data().toString(), kind);
    QCOMPARE(model()->rowCount(index), children);
}

void TestFormProfileEditor::lazyFilling()
{
    m_editor = open(kRoot);
    const QModelIndex sub = rootChild(2);
    QCOMPARE(model()->rowCount(sub), 1);
    QVERIFY(model()->index(0, 0, sub).data().toString().isEmpty());
    tree()->expand(sub);
    QCOMPARE(model()->rowCount(sub), 2);
    QCOMPARE(model()->index(0, 0, sub).data().toString(), QStringLiteral("Gamma here"));
    QCOMPARE(model()->index(1, 0, sub).data().toString(), QStringLiteral("Alpha"));
    // Positions start from 0 again in each group; they are not counted through the whole tree.
    QCOMPARE(model()->index(1, 0, sub).data(Roles::PositionRole).toInt(), 1);

    // Below a system group stand its providers, which are not elements of any profile.
    const QModelIndex group = rootChild(1);
    tree()->expand(group);
    QCOMPARE(model()->rowCount(group), 2);
    QCOMPARE(model()->index(0, 0, group).data().toString(), QStringLiteral("Alpha"));
    QCOMPARE(model()->index(1, 0, group).data().toString(), QStringLiteral("Beta"));
    QCOMPARE(model()->index(1, 0, group).data(Roles::ProviderIdRole).toLongLong(), 102);
    QCOMPARE(model()->index(1, 2, group).data().toString(), QStringLiteral("provider: 102 Beta"));
    // With no place in a profile there is no position to report. Such rows can't be edited, moved
    // or removed, as actionsBySelection and editElement check.
    QVERIFY(!model()->index(0, 0, group).data(Roles::PositionRole).isValid());
    // Collapsing and expanding again reads the rows anew from the working copies.
    tree()->collapse(sub);
    tree()->expand(sub);
    // Still 2 and not 4: the second filling replaces the old rows and doesn't append to them.
    QCOMPARE(model()->rowCount(sub), 2);
}

// Covers both cases that get a red row: a group that belongs to another dealer, and a group id
// that leads to nothing.
void TestFormProfileEditor::otherDealerAndMissingGroup()
{
    // The group 4000 belongs to dealer 2002, while the fixture's other profiles show dealer 1001.
    m_editor = open(kForeign);
    QCOMPARE(m_editor->windowTitle(), QStringLiteral("Edit user group 'Foreign'"));
    QCOMPARE(rootRow().data(Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 0, 0));
    QVERIFY(rootRow()
                .data(Qt::ToolTipRole)
                .toString()
                .startsWith(QStringLiteral("Custom group id=4000 This profile owned by dealer id=2002.")));
    QCOMPARE(model()->index(0, 2).data().toString(), QStringLiteral("editing user group"));
    // A custom group has its bands the other way round from a root profile: the image band is
    // shown and the change profile band is hidden.
    QVERIFY(
        !m_editor->findChild<QWidget*>(QStringLiteral("wgtChangeFormProfile"))->isVisibleTo(m_editor.get()));
    QVERIFY(m_editor->findChild<QWidget*>(QStringLiteral("pbChangeImage"))->isVisibleTo(m_editor.get()));

    // A custom group that the store does not hold: the other-dealer look and ids 0.
    m_editor = open(kRoot);
    std::unique_ptr<QMimeData> data(recordData(subProfileRecord(9999)));
    // Row and column -1 with an invalid parent are what Qt passes for a drop on the empty area of
    // a view. The editor appends to the root profile, so the element becomes row 4 after rows 0 to
    // 3. The mime data stays owned by the test.
    model()->dropMimeData(data.get(), Qt::CopyAction, -1, -1, QModelIndex());
    const QModelIndex missing = rootChild(4);
    // The row keeps the id that was dropped, 9999, although its texts show 0 because no group was
    // found for it.
    QCOMPARE(missing.data(Roles::ProfileIdRole).toLongLong(), 9999);
    QCOMPARE(missing.data().toString(), QString());
    QCOMPARE(missing.data(Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 0, 0));
    QVERIFY(missing.data(Qt::ToolTipRole)
                .toString()
                .startsWith(QStringLiteral("Custom group id=0 This group owned by dealer id=0.")));
    // The text is built from kind, id and name. With an empty name it ends in a space.
    QCOMPARE(rootChild(4, 2).data().toString(), QStringLiteral("user grouppa: 0 "));
}

// Each data row gives a selection and the actions that must be on for it. An action whose letter
// is absent must be off. An empty subText means that the two create texts are not compared.
void TestFormProfileEditor::actionsBySelection_data()
{
    QTest::addColumn<QString>("rows");  // paths of selected rows: "r" root, "0".."3" root children, "1.0" ...
    QTest::addColumn<QString>("enabled");  // e r s c i: edit, remove, sub-profile, create empty, image
    QTest::addColumn<QString>("subText");
    QTest::addColumn<QString>("emptyText");
    // The profile itself can't be edited or removed as an element and has no image to save here,
    // so only the two create actions remain.
    QTest::newRow("root") << "r"
                          << "s c"
                          << "Create new user group and add it into profilll 'Main'"
                          << "Create new empty element into profille 'Main'";
    // A provider can't hold elements, so the texts say "in this position": the new element takes
    // the place of the selected one.
    QTest::newRow("provider element")
        << "0"
        << "e r s c i"
        << "Create new user group and add it in this position of profilya 'Main'"
        << "Create new empty element in this position of profilya 'Main'";
    // A custom group can hold elements, so the texts say "into" and name the group, not the
    // profile around it.
    QTest::newRow("sub-profile element") << "2"
                                         << "e r s c i"
                                         << "Create new user group and add it into user grouppy 'Sub'"
                                         << "Create new empty element into user groupee 'Sub'";
    // The same actions as for a provider, apart from saving the image, since there is none.
    QTest::newRow("empty element") << "3"
                                   << "e r s c"
                                   << ""
                                   << "";
    // The provider belongs to the system group and not to the profile, so nothing can be done with
    // it here.
    QTest::newRow("provider of a system group") << "1.0"
                                                << ""
                                                << ""
                                                << "";
    // The texts name the group 'Sub', because the position meant is one inside that group.
    QTest::newRow("element of a custom group")
        << "2.0"
        << "e r s c i"
        << "Create new user group and add it in this position of user groupi 'Sub'"
        << "Create new empty element in this position of user groupi 'Sub'";
    // Only removing works on several elements at once.
    QTest::newRow("two elements") << "0 3"
                                  << "r"
                                  << ""
                                  << "";
    // The root row in the selection turns off removing too, even though the element next to it
    // could be removed alone.
    QTest::newRow("an element and the root") << "0 r"
                                             << ""
                                             << ""
                                             << "";
}

// Turns the row paths into indexes, selects them and compares the state of the five actions.
void TestFormProfileEditor::actionsBySelection()
{
    QFETCH(QString, rows);
    QFETCH(QString, enabled);
    QFETCH(QString, subText);
    QFETCH(QString, emptyText);
    m_editor = open(kRoot);
    tree()->expand(rootChild(1));
    tree()->expand(rootChild(2));
    QModelIndexList selected;
    for (const QString& path : rows.split(QLatin1Char(' '))) {
        if (path == QLatin1String("r")) {
            selected << rootRow();
            continue;
        }
        // "2.0" splits into 2 and 0 and means the first child of root child 2; "3" has one part
        // and is the root child itself.
        const QStringList parts = path.split(QLatin1Char('.'));
        QModelIndex index = rootChild(parts.first().toInt());
        if (parts.size() > 1)
            index = model()->index(parts.at(1).toInt(), 0, index);
        selected << index;
    }
    selectRows(tree(), selected);
    // Keyed by the letters of the enabled column. A new action needs an entry here to be checked
    // at all.
    const QMap<QString, const char*> letters{{QStringLiteral("e"), "actEditItem"},
                                             {QStringLiteral("r"), "actRemoveItem"},
                                             {QStringLiteral("s"), "actCreateSubprofile"},
                                             {QStringLiteral("c"), "actCreateEmptyElement"},
                                             {QStringLiteral("i"), "actSaveImage"}};
    // Skipping empty parts makes an empty column an empty list, so each of the actions must then
    // be off.
    const QStringList on = enabled.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (auto it = letters.cbegin(); it != letters.cend(); ++it)
        QVERIFY2(action(it.value())->isEnabled() == on.contains(it.key()), it.value());
    if (!subText.isEmpty()) {
        // The create text depends on the selection, and both the tooltip and the action's text
        // must follow it.
        QCOMPARE(action("actCreateSubprofile")->toolTip(), subText);
        QCOMPARE(action("actCreateSubprofile")->text(), subText);
        QCOMPARE(action("actCreateEmptyElement")->toolTip(), emptyText);
    }
}

// Sends the same event twice at the same point with a different selection. The selection decides
// whether a menu opens, not the row under the point.
void TestFormProfileEditor::contextMenu()
{
    m_editor = open(kRoot);
    m_editor->show();
    tree()->expand(rootChild(1));
    // With a provider of a system group selected no action is enabled, so no menu may open.
    selectRows(tree(), {model()->index(0, 0, rootChild(1))});
    QContextMenuEvent none(QContextMenuEvent::Mouse, QPoint(5, 5), tree()->mapToGlobal(QPoint(5, 5)));
    QVERIFY(QCoreApplication::sendEvent(tree(), &none));
    QVERIFY(!QApplication::activePopupWidget());

    selectRows(tree(), {rootChild(0)});
    bool opened = false;
    // The menu runs its own event loop and sendEvent returns only after it closes. The timer is
    // therefore started before the event: it fires inside that loop, counts the five actions and
    // closes the menu. Without the close the test would hang.
    QTimer::singleShot(50, [&opened]() {
        if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            opened = popup->actions().size() == 5;
            popup->close();
        }
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), tree()->mapToGlobal(QPoint(5, 5)));
    QVERIFY(QCoreApplication::sendEvent(tree(), &event));
    // Checked right after sendEvent, which works because the timer has fired by then. It stays
    // false if no menu opened.
    QVERIFY(opened);
}

// Each row gives the selection, the question asked, the shown rows afterwards and the stored
// elements of one profile after Save. The checked column names that profile, since the new element
// can go into a group instead of the root.
void TestFormProfileEditor::createEmptyElement_data()
{
    QTest::addColumn<int>("selected");  // root child, -1 the root row
    QTest::addColumn<bool>("localFirst");  // drop a local provider element at the end first
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<qint64>("checked");
    QTest::addColumn<QString>("items");  // stored order after Save: "new" for new elements
    // The root profile's elements as the fixture stores them. Element 3 is marked removed and
    // holds position 2 without being shown.
    const QString rootItems = QStringLiteral("1:101:0:0:0 2:0:5:0:0 3:102:0:0:1 4:0:0:2000:0 5:0:0:0:0");
    // Element 1 is known to the server, so it is marked removed and keeps position 0. The new
    // element goes to position 1 and the rest moves up by one: Mobile from 1 to 2, My group from 3
    // to 4, empty from 4 to 5.
    QTest::newRow("in the place of a server element")
        << 0 << false << "Create new empty element in this position of profilya 'Main'"
        << "empty@1 Mobile@2 My group@4 empty@5" << kRoot
        << "1:101:0:0:1 new 2:0:5:0:0 3:102:0:0:1 4:0:0:2000:0 5:0:0:0:0";
    // Row 4 is the provider dropped just before, at position 5. It was never stored, so it is
    // dropped entirely and the new element takes position 5 itself; no other element moves.
    QTest::newRow("in the place of a local element")
        << 4 << true << "Create new empty element in this position of profilya 'Main'"
        << "Alpha@0 Mobile@1 My group@3 empty@4 empty@5" << kRoot << rootItems + QStringLiteral(" new");
    // On the root row the new element is appended at position 5, after the last one.
    QTest::newRow("on the root row") << -1 << false << "Create new empty element into profille 'Main'"
                                     << "Alpha@0 Mobile@1 My group@3 empty@4 empty@5" << kRoot
                                     << rootItems + QStringLiteral(" new");
    // The new element goes into the group 2000, so the rows of the root stay as they were and the
    // stored elements of the group are compared.
    QTest::newRow("on a sub-profile row")
        << 2 << false << "Create new empty element into user groupee 'Sub'"
        << "Alpha@0 Mobile@1 My group@3 empty@4" << kGroup << "6:103:0:0:0 7:101:0:0:0 new";
}

// Runs the action twice with the same selection, answered No and then Yes, and saves the result.
void TestFormProfileEditor::createEmptyElement()
{
    QFETCH(int, selected);
    QFETCH(bool, localFirst);
    QFETCH(QString, question);
    QFETCH(QString, rows);
    QFETCH(qint64, checked);
    QFETCH(QString, items);
    m_editor = open(kRoot);
    if (localFirst) {
        // An element dropped in this session exists only in the working copy, which makes it a
        // local one.
        std::unique_ptr<QMimeData> data(recordData(providerRecord(103)));
        model()->dropMimeData(data.get(), Qt::CopyAction, -1, -1, QModelIndex());
    }
    // Counted after the optional drop, so that only a change made by the action itself would show.
    const int before = model()->rowCount(rootRow());
    selectRows(tree(), {selected < 0 ? rootRow() : rootChild(selected)});
    // Answered No first: nothing changes.
    m_prompt->answerButton(QMessageBox::No);
    action("actCreateEmptyElement")->trigger();
    QCOMPARE(m_prompt->last().title, QStringLiteral("Confirm"));
    QCOMPARE(m_prompt->last().text, question);
    // The default is No, so pressing Enter by accident creates nothing.
    QCOMPARE(m_prompt->last().defaultButton, QMessageBox::No);
    QCOMPARE(model()->rowCount(rootRow()), before);

    m_prompt->answerButton(QMessageBox::Yes);
    action("actCreateEmptyElement")->trigger();
    QCOMPARE(rootTexts().join(QLatin1Char(' ')), rows);
    // Row k is made current: the new element's row only while no removed element precedes it.
    if (selected == 0)
        QCOMPARE(tree()->currentIndex().row(), 0);
    if (localFirst)
        QVERIFY(!tree()->currentIndex().isValid());
    m_prompt->answerButton(QMessageBox::Ok);
    clickSave();
    // Also 9 in the row with the dropped provider: that one was replaced before Save and never
    // took an id.
    QString expected = items;
    // The new element got the next item id of the table.
    expected.replace(QStringLiteral("new"), QStringLiteral("9:0:0:0:0"));
    QCOMPARE(storedItems(checked), expected);
}

// Unlike other changes, creating a group writes the group to the database at once. Only the
// element that refers to it waits for Save.
void TestFormProfileEditor::createUserGroup()
{
    m_editor = open(kRoot);
    selectRows(tree(), {rootRow()});
    m_prompt->answerButton(QMessageBox::Yes);
    // Both answers are set before the trigger, which returns only when the question and the name
    // input are closed.
    answerNextLineEdit(QStringLiteral("Fresh"));
    action("actCreateSubprofile")->trigger();
    QCOMPARE(m_prompt->requests.first().text,
             QStringLiteral("Create new user group and add it into profilll 'Main'"));
    // Read before any Save, which shows that the group is already stored.
    const qint64 newId = stored(QStringLiteral("select max(id) from formProfiles")).toLongLong();
    QCOMPARE(newId, 6000);
    // In SQL a null operand makes the whole joined text null, so this comparison also proves that
    // none of the three columns is null.
    QCOMPARE(
        stored(QStringLiteral(
                   "select name || '|' || options || '|' || length(tempId) from formProfiles where id=6000"))
            .toString(),
        QStringLiteral("Fresh|1|36"));
    // Appended to the root as row 4, since the root row was selected.
    const QModelIndex row = rootChild(4);
    QCOMPARE(row.data().toString(), QStringLiteral("Fresh"));
    QCOMPARE(row.data(Roles::ProfileIdRole).toLongLong(), newId);
    // The custom groups list shows the new group.
    auto* groups = m_editor->findChild<FormProfilesView*>(QStringLiteral("formProfilesView"));
    QVERIFY(profileRow(groups->treeView()->model(), newId).isValid());
    // Closed without saving: the group stays, the element is lost.
    m_editor.reset();
    // The same five elements as in the fixture: the element that was to refer to group 6000
    // existed only in the editor.
    QCOMPARE(storedItems(kRoot), QStringLiteral("1:101:0:0:0 2:0:5:0:0 3:102:0:0:1 4:0:0:2000:0 5:0:0:0:0"));
}

// A failed insert is reported and leaves the tree as it was, with no element that refers to a
// group that doesn't exist.
void TestFormProfileEditor::createUserGroupInsertFails()
{
    {
        // The trigger lets every insert into formProfiles fail with a known message. The inner
        // scope closes this connection before the editor is opened.
        DbConnector connector(false, nullptr);
        DbTestSupport::execAll(DbTestSupport::connection(connector),
                               {QStringLiteral("create trigger nogroups before insert on formProfiles "
                                               "begin select raise(abort, 'no new groups'); end")});
    }
    m_editor = open(kRoot);
    selectRows(tree(), {rootRow()});
    m_prompt->answerButton(QMessageBox::Yes);
    answerNextLineEdit(QStringLiteral("Fresh"));
    // Two warnings are expected, one with the database's text and one from the editor.
    // ignoreMessage also makes the test fail if the message never comes, and it must be called
    // before the trigger.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no new groups")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Creating a user group failed")));
    action("actCreateSubprofile")->trigger();
    QCOMPARE(m_prompt->last().title, QStringLiteral("Error"));
    QVERIFY(m_prompt->last().text.contains(QStringLiteral("no new groups")));
    // The four rows of the fixture, so no element was added for the failed group.
    QCOMPARE(model()->rowCount(rootRow()), 4);
}

// Creating a group makes the editor read the stored profiles again. A group that is opened only
// after that must still bring its removed elements along, or the next Save would lose their
// removed marks.
void TestFormProfileEditor::createUserGroupKeepsRemovedElements()
{
    // A custom group that no row shows yet: a removed server element and a shown one.
    {
        // Element 21 is removed and holds position 0; element 22 is shown and holds position 1.
        DbConnector connector(false, nullptr);
        DbTestSupport::execAll(
            DbTestSupport::connection(connector),
            {QStringLiteral("insert into formProfileItems (id, profileId, providerId, sortOrder, edited, "
                            "removed) values (21, 5000, 101, 0, 1, 1)"),
             QStringLiteral("insert into formProfileItems (id, profileId, providerId, sortOrder, edited, "
                            "removed) values (22, 5000, 103, 1, 0, 0)")});
    }
    m_editor = open(kRoot);
    selectRows(tree(), {rootRow()});
    m_prompt->answerButton(QMessageBox::Yes);
    answerNextLineEdit(QStringLiteral("Fresh"));
    action("actCreateSubprofile")->trigger();
    // Four rows from the fixture and the one for the new group.
    QCOMPARE(model()->rowCount(rootRow()), 5);
    // The group is first touched after the store was read again.
    std::unique_ptr<QMimeData> group(recordData(subProfileRecord(kDescriptorGroup)));
    // Brings the group 5000 into the tree as row 5, after the new group in row 4.
    model()->dropMimeData(group.get(), Qt::CopyAction, -1, -1, QModelIndex());
    const QModelIndex groupRow = rootChild(5);
    QCOMPARE(groupRow.data(Roles::ProfileIdRole).toLongLong(), kDescriptorGroup);
    tree()->expand(groupRow);
    // Only element 22 gets a row. Its position is 1 and not 0, which shows that the removed
    // element 21 was loaded too.
    QCOMPARE(model()->rowCount(groupRow), 1);
    QCOMPARE(model()->index(0, 0, groupRow).data(Roles::PositionRole).toInt(), 1);
    std::unique_ptr<QMimeData> provider(recordData(providerRecord(102)));
    // Row 1 below the group is the place after its only shown row. The drop marks the group as
    // changed, so Save writes its elements.
    model()->dropMimeData(provider.get(), Qt::CopyAction, 1, 0, groupRow);
    m_prompt->answerButton(QMessageBox::Ok);
    clickSave();
    QCOMPARE(m_prompt->last().title, QStringLiteral("Saved"));
    // The removal still reaches the server: the removed element is written back.
    const QStringList items = storedItems(kDescriptorGroup).split(QLatin1Char(' '));
    QCOMPARE(items.size(), 3);
    QCOMPARE(items.at(0), QStringLiteral("21:101:0:0:1"));
    QCOMPARE(items.at(1), QStringLiteral("22:103:0:0:0"));
    // The id of the new element is left out of the comparison, because it depends on how many
    // other new elements the same save stores.
    QVERIFY(items.at(2).endsWith(QStringLiteral(":102:0:0:0")));
}

// Removes two elements at once that are stored differently: element 1 is known to the server,
// element 4 has a local uid.
void TestFormProfileEditor::removeLocalAndServerElements()
{
    m_editor = open(kRoot);
    selectRows(tree(), {rootChild(0), rootChild(2)});
    QVERIFY(action("actRemoveItem")->isEnabled());
    // No must leave all four rows in place; the same selection is then used again with Yes.
    m_prompt->answerButton(QMessageBox::No);
    action("actRemoveItem")->trigger();
    QCOMPARE(m_prompt->last().text, QStringLiteral("Remove selected elements"));
    QCOMPARE(model()->rowCount(rootRow()), 4);
    m_prompt->answerButton(QMessageBox::Yes);
    action("actRemoveItem")->trigger();
    // Element 1 is only marked and still holds position 0, so Mobile stays at 1. Element 4 leaves
    // the list, so the empty element moves from position 4 to 3.
    QCOMPARE(rootTexts().join(QLatin1Char(' ')), QStringLiteral("Mobile@1 empty@3"));
    // The rows that were current are gone, so the current index goes to the profile's own row.
    QCOMPARE(tree()->currentIndex(), rootRow());
    m_prompt->answerButton(QMessageBox::Ok);
    clickSave();
    // The server element stays marked removed; the one with a local uid is gone.
    QCOMPARE(storedItems(kRoot), QStringLiteral("1:101:0:0:1 2:0:5:0:0 3:102:0:0:1 5:0:0:0:0"));
}

// Goes through the edit dialog with accept and cancel, then through the rows that can't be edited,
// and saves at the end.
void TestFormProfileEditor::editElement()
{
    m_editor = open(kRoot);
    selectRows(tree(), {rootChild(0)});
    // Registered before the trigger, because the trigger blocks while the dialog is open. The
    // function runs on the open dialog and has to close it.
    ModalDriver::onModal(QStringLiteral("FormProfileItemEditDialog"), [](QDialog* dialog) {
        dialog->findChild<QLineEdit*>(QStringLiteral("leTittle"))->setText(QStringLiteral("Renamed"));
        dialog->findChild<QPushButton*>(QStringLiteral("pbSave"))->click();
    });
    action("actEditItem")->trigger();
    // The tree shows the new title at once, before Save.
    QCOMPARE(rootChild(0).data().toString(), QStringLiteral("Renamed"));
    QCOMPARE(tree()->currentIndex().row(), 0);
    // Cancelled: nothing changes. Double-click edits too.
    selectRows(tree(), {rootChild(3)});
    ModalDriver::onModal(QStringLiteral("FormProfileItemEditDialog"), [](QDialog* dialog) {
        dialog->findChild<QLineEdit*>(QStringLiteral("leTittle"))->setText(QStringLiteral("Ignored"));
        dialog->reject();
    });
    // The slot is called by name, so no mouse event has to be aimed at a row.
    QMetaObject::invokeMethod(m_editor.get(), "on_tvEditorTree_doubleClicked",
                              Q_ARG(QModelIndex, rootChild(3)));
    QCOMPARE(rootChild(3).data().toString(), QStringLiteral("empty"));
    // The root row and a provider of a system group cannot be edited.
    selectRows(tree(), {rootRow()});
    // The root row is passed over silently: no dialog opens and, as the next check shows, no
    // message either.
    QMetaObject::invokeMethod(m_editor.get(), "on_tvEditorTree_doubleClicked", Q_ARG(QModelIndex, rootRow()));
    QVERIFY(m_prompt->requests.isEmpty());
    tree()->expand(rootChild(1));
    selectRows(tree(), {model()->index(0, 0, rootChild(1))});
    // An invalid index is passed and the warning still comes, so the slot goes by the selected row
    // and not by its argument.
    QMetaObject::invokeMethod(m_editor.get(), "on_tvEditorTree_doubleClicked",
                              Q_ARG(QModelIndex, QModelIndex()));
    QCOMPARE(m_prompt->last().title, QStringLiteral("Warning"));
    QCOMPARE(m_prompt->last().text, QStringLiteral("Can't edit system group item"));
    m_prompt->answerButton(QMessageBox::Ok);
    clickSave();
    // The title reaches the database together with the edited mark, which is 1 for the changed
    // element.
    QCOMPARE(
        stored(QStringLiteral("select title || '|' || edited from formProfileItems where id=1")).toString(),
        QStringLiteral("Renamed|1"));
}

// Start and end are positions in the list with removed elements counted, so 0 to 4 for the
// fixture's five. The order column lists the element ids after Save, starting from "1 2 3 4 5".
void TestFormProfileEditor::moveAndSwapOrders_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<bool>("replace");
    QTest::addColumn<QString>("order");
    // The element goes in front of the one that was at position 2. Taking out 1 leaves 2 3 4 5,
    // and 1 lands before 3.
    QTest::newRow("move 0 to 2") << 0 << 2 << false << "2 1 3 4 5";
    // Moving backwards puts element 3 in front of element 1 and shifts 1 and 2 by one.
    QTest::newRow("move 2 to 0") << 2 << 0 << false << "3 1 2 4 5";
    // An end beyond the list means the last place.
    QTest::newRow("move beyond the end") << 0 << 9 << false << "2 3 4 5 1";
    // A swap exchanges the two elements and leaves those between them alone.
    QTest::newRow("swap 0 and 4") << 0 << 4 << true << "5 2 3 4 1";
    // Unlike a move, a swap with a position outside the list does nothing.
    QTest::newRow("swap outside") << 0 << 9 << true << "1 2 3 4 5";
    // Nothing is changed, so the profile isn't even marked as edited and Save finds nothing to
    // write.
    QTest::newRow("same place") << 1 << 1 << false << "1 2 3 4 5";
}

// Calls the editor's slot directly, which reaches positions that a drag in the tree can't give,
// such as 9.
void TestFormProfileEditor::moveAndSwapOrders()
{
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(bool, replace);
    QFETCH(QString, order);
    m_editor = open(kRoot);
    // The argument types must match the slot's signature, so the profile id has to be passed as
    // qint64. On a mismatch invokeMethod only warns and returns false.
    QMetaObject::invokeMethod(m_editor.get(), "replaceItems", Q_ARG(QModelIndex, rootRow()),
                              Q_ARG(qint64, kRoot), Q_ARG(int, start), Q_ARG(int, end), Q_ARG(bool, replace),
                              Q_ARG(int, 1));
    m_prompt->answerButton(QMessageBox::Ok);
    clickSave();
    QStringList ids;
    // Keeps the part before the first colon, the element id, so "3:102:0:0:1" gives "3".
    for (const QString& item : storedItems(kRoot).split(QLatin1Char(' ')))
        ids << item.section(QLatin1Char(':'), 0, 0);
    // For a move to the same place the message is checked instead of the order, since an unchanged
    // order alone wouldn't show that nothing was written.
    if (start == end)
        QCOMPARE(m_prompt->last().text, QStringLiteral("No changed profiles for saving"));
    else
        QCOMPARE(ids.join(QLatin1Char(' ')), order);
}

// One editor goes through a chain of drops, each starting from the rows the previous one left. A
// new step in the middle shifts the rows and positions expected after it.
void TestFormProfileEditor::dropsThroughTheModel()
{
    m_editor = open(kRoot);
    // A row of the tree dropped between two rows of its profile moves there.
    QModelIndexList dragged{rootChild(0), rootChild(0, 1), rootChild(0, 2)};
    // mimeData returns a new object that the caller owns. The three indexes are the columns of one
    // row, as a view with whole-row selection would pass them.
    std::unique_ptr<QMimeData> move(model()->mimeData(dragged));
    // Row 3 is the gap before the empty element at position 4. Taking Alpha out of position 0
    // moves the others down by one, so Alpha lands at 3 and the empty element stays at 4.
    model()->dropMimeData(move.get(), Qt::MoveAction, 3, 0, rootRow());
    QCOMPARE(rootTexts().join(QLatin1Char(' ')), QStringLiteral("Mobile@0 My group@2 Alpha@3 empty@4"));
    // The moved element is current in its new row 2, though its position is 3.
    QCOMPARE(tree()->currentIndex().row(), 2);

    // A provider dropped onto the empty area is appended to the profile.
    std::unique_ptr<QMimeData> provider(recordData(providerRecord(103)));
    model()->dropMimeData(provider.get(), Qt::CopyAction, -1, -1, QModelIndex());
    QCOMPARE(rootTexts().last(), QStringLiteral("Gamma@5"));
    // Onto a server element: that one stays removed and the new one takes its place.
    std::unique_ptr<QMimeData> onGroup(recordData(providerRecord(101, QStringLiteral("Titled"))));
    // Row 0 is now Mobile, a server element at position 0. It stays there marked removed, Titled
    // gets position 1 and those behind it move up by one, so My group goes from 2 to 3.
    model()->dropMimeData(onGroup.get(), Qt::CopyAction, -1, -1, rootChild(0));
    QCOMPARE(rootTexts().join(QLatin1Char(' ')),
             QStringLiteral("Titled@1 My group@3 Alpha@4 empty@5 Gamma@6"));
    QCOMPARE(tree()->currentIndex().row(), 0);
    // Between the rows of a custom group, below its last row: after it.
    tree()->expand(rootChild(1));
    std::unique_ptr<QMimeData> intoGroup(recordData(providerRecord(102)));
    // My group is now root child 1. Its two elements are rows 0 and 1, so row 2 is the gap below
    // the last.
    model()->dropMimeData(intoGroup.get(), Qt::CopyAction, 2, 0, rootChild(1));
    QCOMPARE(model()->index(2, 0, rootChild(1)).data().toString(), QStringLiteral("Beta"));
    // A drop request onto a removed element puts nothing and clears the current index.
    QMetaObject::invokeMethod(m_editor.get(), "moveOrInsertItem", Q_ARG(QModelIndex, rootRow()),
                              Q_ARG(qint64, kRoot), Q_ARG(int, 0), Q_ARG(QVariantMap, providerRecord(103)),
                              Q_ARG(bool, true), Q_ARG(int, 0));
    // Position 0 of the profile is now held by the removed Mobile, so there was no row to put the
    // provider on.
    QVERIFY(!tree()->currentIndex().isValid());
    // Titled, My group, Alpha, empty and Gamma: the refused request added nothing.
    QCOMPARE(model()->rowCount(rootRow()), 5);
    // A request with no profile and a valid index is ignored.
    QMetaObject::invokeMethod(m_editor.get(), "moveOrInsertItem", Q_ARG(QModelIndex, rootRow()),
                              Q_ARG(qint64, -1), Q_ARG(int, -1), Q_ARG(QVariantMap, providerRecord(103)),
                              Q_ARG(bool, false), Q_ARG(int, -1));
    QCOMPARE(model()->rowCount(rootRow()), 5);
    m_prompt->answerButton(QMessageBox::Ok);
    clickSave();
    // The root profile and the group 2000 were both changed, and the save counts both.
    QCOMPARE(m_prompt->last().text, QStringLiteral("profiles and groups saved 2"));
    // The new element of the group gets id 11: ids 9 and 10 go to Titled and Gamma, the two new
    // elements of the root profile.
    QCOMPARE(storedItems(kGroup), QStringLiteral("6:103:0:0:0 7:101:0:0:0 11:102:0:0:0"));
}

// Saves the selected element's icon to a file of the user's choice: first to a name without an
// extension, then over an existing file, then into a folder that doesn't exist.
void TestFormProfileEditor::saveImageAs()
{
    m_editor = open(kRoot);
    selectRows(tree(), {rootChild(0)});
    // Set before the action, so the check of the dialog's start folder has a known value.
    UserCacheSettings().setLastUserSelectThemeImagesDialogDir(QStringLiteral("/themes"));
    // Has no ".png", so the editor adds it and the file is read back as "copy.png".
    const QString target = m_pictures.filePath(QStringLiteral("copy"));
    m_prompt->answerPath(target);
    action("actSaveImage")->trigger();
    QCOMPARE(m_prompt->last().kind, PromptRequest::SaveFile);
    QCOMPARE(m_prompt->last().title, QStringLiteral("Save File"));
    QCOMPARE(m_prompt->last().directory, QStringLiteral("/themes"));
    QCOMPARE(m_prompt->last().filter, QStringLiteral("Images (*.png)"));
    QCOMPARE(fileBytes(target + QStringLiteral(".png")), fileBytes(iconsDir() + QStringLiteral("alpha.png")));
    // The folder of the chosen file is remembered for the next time, in place of "/themes".
    QCOMPARE(UserCacheSettings().lastUserSelectThemeImagesDialogDir(), m_pictures.path());
    // A confirmed existing file is replaced; a name holding ".png" anywhere is kept.
    const QString existing = m_pictures.filePath(QStringLiteral("old.PNG.bak"));
    // Written with other content first, so the comparison below proves that the file was replaced.
    // Its name also shows that ".png" is looked for without regard to case.
    QVERIFY(FileSafety::writeFileAtomic(existing, "old"));
    m_prompt->answerPath(existing);
    action("actSaveImage")->trigger();
    QCOMPARE(fileBytes(existing), fileBytes(iconsDir() + QStringLiteral("alpha.png")));
    // A failure is reported.
    m_prompt->answerPath(m_pictures.filePath(QStringLiteral("no/such/folder/x.png")));
    // The logged warning names the target file. It is registered before the trigger, and the test
    // fails if it doesn't come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("x.png")));
    action("actSaveImage")->trigger();
    QCOMPARE(m_prompt->last().title, QStringLiteral("Error"));
}

// An untouched profile is not written at all. The user gets a warning, and the editor doesn't
// count as saved.
void TestFormProfileEditor::saveNothingChanged()
{
    m_editor = open(kRoot);
    clickSave();
    QCOMPARE(m_prompt->last().title, QStringLiteral("Warning"));
    QCOMPARE(m_prompt->last().text, QStringLiteral("No changed profiles for saving"));
    QVERIFY(!m_editor->isSaved());
}

// A change of the name alone writes the profile with its elements, and the removed mark of element
// 3 has to survive that.
void TestFormProfileEditor::saveNameKeepsRemovedElements()
{
    m_editor = open(kRoot);
    auto* name = m_editor->findChild<QLineEdit*>(QStringLiteral("leProfileName"));
    name->setText(QStringLiteral("Main renamed"));
    // setText doesn't emit editingFinished, so the slot that takes over the new name is called by
    // hand. Without this call the profile would not count as changed.
    QMetaObject::invokeMethod(m_editor.get(), "on_leProfileName_editingFinished");
    // The root row and the window title keep the old name.
    QCOMPARE(rootRow().data().toString(), QStringLiteral("Main"));
    clickSave();
    QCOMPARE(m_prompt->last().title, QStringLiteral("Saved"));
    QVERIFY(m_editor->isSaved());
    QCOMPARE(stored(QStringLiteral("select name from formProfiles where id=1000")).toString(),
             QStringLiteral("Main renamed"));
    QCOMPARE(storedItems(kRoot), QStringLiteral("1:101:0:0:0 2:0:5:0:0 3:102:0:0:1 4:0:0:2000:0 5:0:0:0:0"));
    // A second save writes the same again.
    clickSave();
    // The profile still counts as edited after a successful save, so the message is not the one
    // for nothing changed.
    QCOMPARE(m_prompt->last().text, QStringLiteral("profiles and groups saved 1"));
}

// Picks, refuses and resets the change profile and follows it into the database. The label is the
// visible state, and the stored value changes only at Save.
void TestFormProfileEditor::changeProfile()
{
    m_editor = open(kRoot);
    m_editor->show();
    auto* select = m_editor->findChild<QToolButton*>(QStringLiteral("tbSelectChangeFormProfile"));
    auto* label = m_editor->findChild<QLabel*>(QStringLiteral("lbChangeFormProfile"));
    // A profile not yet on the server is refused.
    selectInNextProfilesList(kLocalGroup);
    // The click opens the profiles list as a modal dialog, so the choice in it was arranged
    // before.
    select->click();
    QCOMPARE(m_prompt->last().title, QStringLiteral("Warning"));
    QVERIFY(m_prompt->last().text.startsWith(QStringLiteral("You select profile for change, wich no sent")));
    // The refused pick leaves the label as it was.
    QCOMPARE(label->text(), QStringLiteral("Change form profile: No selected"));

    selectInNextProfilesList(kGroup);
    select->click();
    QCOMPARE(label->text(), QStringLiteral("Change form profile: #2000 Sub"));
    // Plain text, so a profile name that contains markup is shown letter by letter.
    QCOMPARE(label->textFormat(), Qt::PlainText);
    // Picking the change profile marks the profile edited: Save writes it.
    clickSave();
    QCOMPARE(m_prompt->last().text, QStringLiteral("profiles and groups saved 1"));
    QCOMPARE(stored(QStringLiteral("select changeProfileId from formProfiles where id=1000")).toLongLong(),
             kGroup);

    // Answered No, the reset must leave the picked profile in place.
    m_prompt->answerButton(QMessageBox::No);
    m_editor->findChild<QToolButton*>(QStringLiteral("tbResetChangeFormProfile"))->click();
    QCOMPARE(m_prompt->last().title, QStringLiteral("Confirm"));
    QCOMPARE(m_prompt->last().text,
             QStringLiteral("Reset change form profile. For use change be used root profile"));
    QCOMPARE(label->text(), QStringLiteral("Change form profile: #2000 Sub"));
    m_prompt->answerButton(QMessageBox::Yes);
    m_editor->findChild<QToolButton*>(QStringLiteral("tbResetChangeFormProfile"))->click();
    QCOMPARE(label->text(), QStringLiteral("Change form profile: No selected"));
    clickSave();
    // The reset is stored as NULL and not as 0.
    QVERIFY(stored(QStringLiteral("select changeProfileId from formProfiles where id=1000")).isNull());
}

// Save checks the owners before it writes. Covered are a foreign group that is edited itself and a
// foreign group that an own profile leads to.
void TestFormProfileEditor::saveRefusesOtherDealers()
{
    // The other dealer's group itself.
    m_editor = open(kForeign);
    // The new name marks the group as changed, since Save would otherwise stop with nothing to
    // write.
    m_editor->findChild<QLineEdit*>(QStringLiteral("leProfileName"))->setText(QStringLiteral("Mine now"));
    QMetaObject::invokeMethod(m_editor.get(), "on_leProfileName_editingFinished");
    clickSave();
    // The message uses the name just typed, while the database keeps the old one.
    QCOMPARE(m_prompt->last().text,
             QStringLiteral("Custom group Mine now owned dealer 2002 and dinied to edit"));
    QVERIFY(!m_editor->isSaved());
    QCOMPARE(stored(QStringLiteral("select name from formProfiles where id=4000")).toString(),
             QStringLiteral("Foreign"));
    // A name that looks like rich text is shown as it is.
    m_editor->findChild<QLineEdit*>(QStringLiteral("leProfileName"))->setText(QStringLiteral("<b>Bold</b>"));
    QMetaObject::invokeMethod(m_editor.get(), "on_leProfileName_editingFinished");
    clickSave();
    QCOMPARE(m_prompt->last().text,
             QStringLiteral("Custom group <b>Bold</b> owned dealer 2002 and dinied to edit"));

    // A removed element that opens it still blocks, and nothing is written, not even the
    // profiles checked before.
    {
        // Puts a removed element that refers to the foreign group 4000 into the own group 2000.
        // The editor is opened after this, so it reads the new element.
        DbConnector connector(false, nullptr);
        DbTestSupport::execAll(
            DbTestSupport::connection(connector),
            {QStringLiteral("insert into formProfileItems (id, profileId, subProfileId, "
                            "sortOrder, edited, removed) values (20, 2000, 4000, 5, 1, 1)")});
    }
    m_editor = open(kRoot);
    std::unique_ptr<QMimeData> data(recordData(providerRecord(103)));
    // Changes the root profile, so that it is also due for saving and could have been written
    // before the group is refused.
    model()->dropMimeData(data.get(), Qt::CopyAction, -1, -1, QModelIndex());
    tree()->expand(rootChild(2));
    std::unique_ptr<QMimeData> intoGroup(recordData(providerRecord(102)));
    // Changes the group 2000, whose removed element leads to the foreign group.
    model()->dropMimeData(intoGroup.get(), Qt::CopyAction, 0, 0, rootChild(2));
    clickSave();
    QCOMPARE(m_prompt->last().text,
             QStringLiteral("Custom group Foreign owned dealer 2002 and cant' be included in your profile"));
    // The provider dropped into the root is not stored either: one refused profile stops the whole
    // save.
    QCOMPARE(storedItems(kRoot), QStringLiteral("1:101:0:0:0 2:0:5:0:0 3:102:0:0:1 4:0:0:2000:0 5:0:0:0:0"));
    QVERIFY(!m_editor->isSaved());
}

// Two profiles are changed and writing one of them fails. The save is all or nothing, so the other
// must keep its stored values too.
void TestFormProfileEditor::saveFailureWritesNothing()
{
    {
        // The trigger fires only for elements of profile 2000, so writing the root profile and its
        // own elements would succeed.
        DbConnector connector(false, nullptr);
        DbTestSupport::execAll(
            DbTestSupport::connection(connector),
            {QStringLiteral("create trigger nosub before insert on formProfileItems when "
                            "new.profileId = 2000 begin select raise(abort, 'group locked'); end")});
    }
    m_editor = open(kRoot);
    m_editor->findChild<QLineEdit*>(QStringLiteral("leProfileName"))->setText(QStringLiteral("Main renamed"));
    QMetaObject::invokeMethod(m_editor.get(), "on_leProfileName_editingFinished");
    tree()->expand(rootChild(2));
    std::unique_ptr<QMimeData> intoGroup(recordData(providerRecord(102)));
    // Row 0 below the group puts the provider before its first element and marks the group as
    // changed.
    model()->dropMimeData(intoGroup.get(), Qt::CopyAction, 0, 0, rootChild(2));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("group locked")));
    // The second warning names the profile that could not be written, 2000, and not the root that
    // was opened.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Saving form profile 2000 failed")));
    clickSave();
    QCOMPARE(m_prompt->last().title, QStringLiteral("Error"));
    QVERIFY(m_prompt->last().text.contains(QStringLiteral("group locked")));
    // The root's new name must not be in the database, although nothing was wrong with the root
    // itself.
    QCOMPARE(stored(QStringLiteral("select name from formProfiles where id=1000")).toString(),
             QStringLiteral("Main"));
    QVERIFY(!m_editor->isSaved());
}

// Picks an image for a custom group and saves it, then opens the group again and removes the image
// after another pick. The picked file is copied to the icons folder only at Save.
void TestFormProfileEditor::customGroupImage()
{
    m_editor = open(kGroup);
    auto* change = m_editor->findChild<QPushButton*>(QStringLiteral("pbChangeImage"));
    auto* remove = m_editor->findChild<QPushButton*>(QStringLiteral("pbDeleteImage"));
    QVERIFY(remove->isVisibleTo(m_editor.get()));
    QVERIFY(
        !m_editor->findChild<QWidget*>(QStringLiteral("wgtChangeFormProfile"))->isVisibleTo(m_editor.get()));
    const QString picked = m_pictures.filePath(QStringLiteral("new.png"));
    UserCacheSettings().setLastUserSelectCommonDir(QStringLiteral("/common"));
    // Two answers for two clicks: the first gives a file, the second an empty path, which means
    // cancelled.
    m_prompt->answerPath(picked);
    m_prompt->answerPath(QString());
    change->click();
    QCOMPARE(m_prompt->last().title, QStringLiteral("Browse image"));
    QCOMPARE(m_prompt->last().directory, QStringLiteral("/common"));
    QCOMPARE(m_prompt->last().filter, QStringLiteral("PNG files(*.png)"));
    change->click();  // cancelled: the first pick stays
    // Not written before Save.
    QVERIFY(fileBytes(iconsDir() + QStringLiteral("f2000.png")) != fileBytes(picked));
    clickSave();
    QCOMPARE(m_prompt->last().text, QStringLiteral("profiles and groups saved 1"));
    // The picture keeps the stored name f2000.png; only its content becomes that of the picked
    // file.
    QCOMPARE(fileBytes(iconsDir() + QStringLiteral("f2000.png")), fileBytes(picked));
    // The hash belongs to the new content and has to be stored in the same save as the file.
    QCOMPARE(
        stored(QStringLiteral("select imageFileName || '|' || imageHash from formProfiles where id=2000"))
            .toString(),
        QStringLiteral("f2000.png|") + md5(picked));
    // No hidden leftovers, such as a temporary file of the write, may stay in the icons folder.
    QVERIFY(QDir(iconsDir()).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden).isEmpty());

    // Remove after a pick: the pick is dropped, Save writes no image.
    m_editor = open(kGroup);
    // A different colour from new.png, so writing this pick by mistake would change the bytes of
    // f2000.png.
    writeImage(m_pictures.filePath(QStringLiteral("other.png")), kAlphaColour);
    m_prompt->answerPath(m_pictures.filePath(QStringLiteral("other.png")));
    m_editor->findChild<QPushButton*>(QStringLiteral("pbChangeImage"))->click();
    m_editor->findChild<QPushButton*>(QStringLiteral("pbDeleteImage"))->click();
    // Removing hides the image at once, before Save.
    QVERIFY(!m_editor->findChild<QWidget*>(QStringLiteral("tbProfileImage"))->isVisibleTo(m_editor.get()));
    clickSave();
    QCOMPARE(
        stored(QStringLiteral("select ifnull(imageFileName,'') || '|' || ifnull(imgId,0) from formProfiles "
                              "where id=2000"))
            .toString(),
        QStringLiteral("|0"));
    // Only the profile's reference to the image is cleared. The file stays in the folder with the
    // content of the first save.
    QCOMPARE(fileBytes(iconsDir() + QStringLiteral("f2000.png")), fileBytes(picked));
}

// An image picked in the element dialog goes two steps: the dialog's own Save puts it into the
// editor's working copy, and the editor's Save writes the file and the database row.
void TestFormProfileEditor::elementImageWrittenAtSave()
{
    m_editor = open(kRoot);
    selectRows(tree(), {rootChild(0)});
    const QString picked = m_pictures.filePath(QStringLiteral("new.png"));
    // The path is set before the dialog opens, because the click on pbChangeIcon inside it asks
    // for the file.
    m_prompt->answerPath(picked);
    ModalDriver::onModal(QStringLiteral("FormProfileItemEditDialog"), [](QDialog* dialog) {
        dialog->findChild<QPushButton*>(QStringLiteral("pbChangeIcon"))->click();
        dialog->findChild<QPushButton*>(QStringLiteral("pbSave"))->click();
    });
    action("actEditItem")->trigger();
    // The dialog was accepted, yet no file may exist before the editor itself is saved.
    QVERIFY(!QFile::exists(iconsDir() + QStringLiteral("fi1.png")));
    // The tree shows no file that is not written yet.
    QVERIFY(!rootChild(0).data(Roles::ImagePathRole).isValid()
            || !QFile::exists(rootChild(0).data(Roles::ImagePathRole).toString()));
    m_prompt->answerButton(QMessageBox::Ok);
    clickSave();
    // The file is named after the element: id 1 gives fi1.png.
    QCOMPARE(fileBytes(iconsDir() + QStringLiteral("fi1.png")), fileBytes(picked));
    QCOMPARE(
        stored(QStringLiteral("select imageFileName || '|' || imageHash from formProfileItems where id=1"))
            .toString(),
        QStringLiteral("fi1.png|") + md5(picked));
    // Closing an editor with an unsaved pick keeps the stored image.
    m_editor = open(kRoot);
    selectRows(tree(), {rootChild(0)});
    writeImage(m_pictures.filePath(QStringLiteral("other.png")), kAlphaColour);
    m_prompt->answerPath(m_pictures.filePath(QStringLiteral("other.png")));
    ModalDriver::onModal(QStringLiteral("FormProfileItemEditDialog"), [](QDialog* dialog) {
        dialog->findChild<QPushButton*>(QStringLiteral("pbChangeIcon"))->click();
        dialog->findChild<QPushButton*>(QStringLiteral("pbSave"))->click();
    });
    action("actEditItem")->trigger();
    // Destroys the editor without Save, so the second pick is dropped and fi1.png keeps the first
    // picture.
    m_editor.reset();
    QCOMPARE(fileBytes(iconsDir() + QStringLiteral("fi1.png")), fileBytes(picked));
}

// The table of cases lives in ProfileSaveCases and is only filled in here; saveCases reads its
// current row.
void TestFormProfileEditor::saveCases_data()
{
    ProfileSaveCases::addCases();
}

// Renames the profile so that there is always something to write, makes the picks the case asks
// for, saves, and compares the prompts and the outcome with the case's fault.
void TestFormProfileEditor::saveCases()
{
    using namespace ProfileSaveCases;
    const Case row = startCase();
    m_editor = open(kProfile);
    m_editor->findChild<QLineEdit*>(QStringLiteral("leProfileName"))->setText(kNewName);
    QMetaObject::invokeMethod(m_editor.get(), "on_leProfileName_editingFinished");
    if (row.pickImage) {
        // The flag tells the two pictures apart: true for the profile's image, false for the
        // element's image below. The fault is passed on, since it can concern the picture.
        m_prompt->answerPath(pictureFor(m_pictures, true, row.fault));
        m_editor->findChild<QPushButton*>(QStringLiteral("pbChangeImage"))->click();
    }
    if (row.pickElementImage) {
        selectRows(tree(), {rootChild(0)});
        m_prompt->answerPath(pictureFor(m_pictures, false, row.fault));
        ModalDriver::onModal(QStringLiteral("FormProfileItemEditDialog"), [](QDialog* dialog) {
            dialog->findChild<QPushButton*>(QStringLiteral("pbChangeIcon"))->click();
            dialog->findChild<QPushButton*>(QStringLiteral("pbSave"))->click();
        });
        action("actEditItem")->trigger();
    }
    // The picks above are recorded as requests too. Remembering their number lets mid() below pass
    // on only what Save itself asked or reported.
    const int asked = m_prompt->requests.size();
    clickSave();

    checkPrompts(m_prompt->requests.mid(asked), row.fault, QStringLiteral("profiles and groups saved 1"),
                 QStringLiteral("Error"), QString());
    // With any fault the editor must not count as saved, whatever stage the save reached.
    QCOMPARE(m_editor->isSaved(), row.fault == NoFault);
    checkOutcome(m_pictures, row);
}

// A root profile has no image of its own. A pick made anyway must not reach the database or the
// icons folder, while the rest of the profile is saved as usual.
void TestFormProfileEditor::rootProfilePickIsNeverWritten()
{
    m_editor = open(kRoot);
    m_prompt->answerPath(m_pictures.filePath(QStringLiteral("new.png")));
    // The button is hidden for a root profile, but click() works on a hidden button as long as it
    // is enabled.
    m_editor->findChild<QPushButton*>(QStringLiteral("pbChangeImage"))->click();
    // The new name gives Save a change to write, so the missing image can't be explained by a save
    // that did nothing.
    m_editor->findChild<QLineEdit*>(QStringLiteral("leProfileName"))->setText(QStringLiteral("Main renamed"));
    QMetaObject::invokeMethod(m_editor.get(), "on_leProfileName_editingFinished");
    clickSave();
    QCOMPARE(m_prompt->last().text, QStringLiteral("profiles and groups saved 1"));
    // ifnull is needed: a null image name would otherwise make the whole joined text null and hide
    // the name as well.
    QCOMPARE(stored(QStringLiteral("select name || '|' || ifnull(imageFileName, '') || '|' || "
                                   "ifnull(imageHash, '') from formProfiles where id=1000"))
                 .toString(),
             QStringLiteral("Main renamed||"));
    QVERIFY(!QFile::exists(iconsDir() + QStringLiteral("f1000.png")));
}

// Starts from the list dialog, which creates the editor itself, so m_editor and its helpers are
// not used here. The editor is reached through ModalDriver.
void TestFormProfileEditor::listDialogOpensEditor()
{
    FormProfilesListDialog dialog(nullptr, false, nullptr);
    auto* view = dialog.findChild<FormProfilesView*>(QStringLiteral("wgtProfilesTree"));
    auto* edit = dialog.findChild<QAction*>(QStringLiteral("actionActEditProfile"));
    view->treeView()->selectionModel()->select(profileRow(view->treeView()->model(), kRoot),
                                               QItemSelectionModel::ClearAndSelect);
    // Selecting through the selection model is no mouse click, so the view's signal is emitted by
    // hand. The dialog enables the edit action in response.
    emit view->treeClicked();
    QVERIFY(edit->isEnabled());
    // Edit opens the editor on the selected profile; a save there reloads the list.
    bool opened = false;
    m_prompt->answerButton(QMessageBox::Ok);
    // The function runs while the trigger below is blocked in the editor, so the captured
    // reference to opened is valid then.
    ModalDriver::onModal(QStringLiteral("FormProfileEditor"), [&opened](QDialog* editor) {
        opened
            = editor->findChild<QLabel*>(QStringLiteral("lbProfileId"))->text() == QStringLiteral("Id: 1000");
        editor->findChild<QLineEdit*>(QStringLiteral("leProfileName"))
            ->setText(QStringLiteral("Main edited"));
        QMetaObject::invokeMethod(editor, "on_leProfileName_editingFinished");
        editor->findChild<QPushButton*>(QStringLiteral("pbSave"))->click();
        // Closes the editor after the save, so that the trigger can return.
        editor->findChild<QPushButton*>(QStringLiteral("pbCancel"))->click();
    });
    edit->trigger();
    QVERIFY(opened);
    QCOMPARE(stored(QStringLiteral("select name from formProfiles where id=1000")).toString(),
             QStringLiteral("Main edited"));
    // The row is looked up again by id, because the reload after the save can make an older index
    // invalid.
    QVERIFY(profileRow(view->treeView()->model(), kRoot)
                .data()
                .toString()
                .contains(QStringLiteral("Main edited")));
    // A double-click opens it too.
    opened = false;
    view->treeView()->selectionModel()->select(profileRow(view->treeView()->model(), kGroup),
                                               QItemSelectionModel::ClearAndSelect);
    ModalDriver::onModal(QStringLiteral("FormProfileEditor"), [&opened](QDialog* editor) {
        opened = editor->windowTitle() == QStringLiteral("Edit user group 'Sub'");
        // Closes without saving; only the title was needed to see that the selected group was
        // opened.
        editor->reject();
    });
    // Emitted by hand for the same reason as treeClicked above. It returns once the editor is
    // closed.
    emit view->doubleClicked();
    QVERIFY(opened);
}

// Creates the QApplication that the widgets need and runs the test class. The class with Q_OBJECT
// is declared in a .cpp file, so its generated moc code has to be included after it.
QTEST_MAIN(TestFormProfileEditor)
#include "tst_formprofileeditor.moc"
