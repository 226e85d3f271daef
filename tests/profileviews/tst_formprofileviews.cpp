// The form profiles tree (model and view), the item delegate and the form profiles list
// dialog, on a real migrated database file and a real icons folder.
#include "boxfiledescriptor.h"
#include "formitemdelegate.h"
#include "formprofileslistdialog.h"
#include "formprofilestreemodel.h"
#include "formprofilesview.h"
#include "modaldriver.h"
#include "scriptedprompt.h"
#include "specialfileloader.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QtTest>

#include "profileviewsfixture.h"

using namespace ProfileViewsFixture;

namespace {

// The tree as "node: row texts | node: ..." for comparison.
QString profilesText(const QAbstractItemModel& model)
{
    QStringList nodes;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex node = model.index(row, 0);
        QStringList children;
        for (int child = 0; child < model.rowCount(node); ++child)
            children << model.index(child, 0, node).data().toString();
        // A node without children gives its name, a colon and a blank, so two empty nodes read
        // "Root profiles:  | Custom groups: " with two blanks before the bar. A model without
        // nodes gives an empty string, which keeps "no nodes" and "empty nodes" apart in the
        // comparisons.
        nodes << node.data().toString() + QStringLiteral(": ") + children.join(QStringLiteral(", "));
    }
    return nodes.join(QStringLiteral(" | "));
}

// Searches the children of each top-level node for the id held in Qt::UserRole + 1. An id that is
// not in the tree gives an invalid index, whose data() is an empty variant, so a missing row fails
// a text comparison instead of crashing. The index is good only until the next reload, so tests
// look it up again afterwards.
QModelIndex profileRow(const QAbstractItemModel& model, qint64 id)
{
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex node = model.index(row, 0);
        for (int child = 0; child < model.rowCount(node); ++child) {
            const QModelIndex index = model.index(child, 0, node);
            if (index.data(Qt::UserRole + 1).toLongLong() == id)
                return index;
        }
    }
    return QModelIndex();
}

// Closes the next popup menu as soon as it shows, telling whether one showed and with
// which actions.
struct MenuWatch
{
    bool shown = false;
    QStringList actions;

    void arm(int tries)
    {
        // The timer captures this, so the watch must stay alive until its polls have ended.
        // Polling starts from the event loop because a menu that blocks its caller can only be
        // reached from inside the loop it runs.
        QTimer::singleShot(0, qApp, [this, tries]() { poll(tries); });
    }

private:
    void poll(int left)
    {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            shown = true;
            for (QAction* action : menu->actions()) {
                // The dialog's menu also holds a hidden remove action. Only visible actions are
                // recorded, which are the ones a user would see.
                if (action->isVisible())
                    actions << action->objectName();
            }
            // Closing the menu ends its event loop and lets the blocked caller go on, so the
            // actions have to be collected before this.
            menu->close();
            return;
        }
        // With left = 3 there are four polls in all (3, 2, 1, 0), ten milliseconds apart, and then
        // the watch gives up with shown still false.
        if (left > 0)
            QTimer::singleShot(10, qApp, [this, left]() { poll(left - 1); });
    }
};

}  // namespace

// Qt Test runs the private slots in the order of declaration, and calls init() and cleanup()
// around each row of a _data table. Every row therefore starts from the fixture's own data, and a
// test may rename tables or delete rows without undoing it. Settings and the session are set only
// once, in initTestCase(), so a test that changes those must put them back itself.
class TestFormProfileViews : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // Model.
    void profileTypes_data();
    void profileTypes();
    void rowTextsAndRoles();
    void icons();
    void descriptorIcon();
    void exclusions_data();
    void exclusions();
    void dealerFallsBackToUserCache();
    void closedDatabaseAndFailedQuery();

    // View.
    void viewForm();
    void viewSignalsAndSelection();
    void contextMenuRequest();
    void excludedIdsInView();

    // Delegate.
    void delegateIconOnly();
    void delegateIconAboveText();

    // List dialog.
    void listDialogModes_data();
    void listDialogModes();
    void profileTypeTitles_data();
    void profileTypeTitles();
    void selectResults();
    void selectWithoutSelection();
    void editFollowsSelection();
    void doubleClickOpensEditor_data();
    void doubleClickOpensEditor();
    void listContextMenu();
    void createQuestion_data();
    void createQuestion();
    void createFailureLogsReason();

private:
    // Models, views and dialogs are locals of the test functions, so they are destroyed before
    // cleanup() drops the connector and the folder with the database file.
    World m_world;
};

void TestFormProfileViews::initTestCase()
{
    World::setUpProgram(QStringLiteral("PelmarkFormProfileViewsTest"));
}

void TestFormProfileViews::init()
{
    // A failure here makes Qt Test skip the test function, so no test runs on a half-filled
    // database. start() also returns false when a check inside the fixture's fill step has failed.
    QVERIFY(m_world.start());
}

void TestFormProfileViews::cleanup()
{
    m_world.stop();
}

// ---- model ----

void TestFormProfileViews::profileTypes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("tree");
    // Profile 12 is the one row stored with edited = 1 and a tempId, and the only one expected to
    // carry marks. Both roots have options 0, while the custom groups have options 1 or 2.
    const QString roots = "Root profiles: 12\tMain(local)*, 13\tSecond";
    const QString groups = "Custom groups: 20\tGroup A, 21\tGroup B, 22\tPic";
    QTest::newRow("both") << 0 << "Provider form profiles" << roots + " | " + groups;
    QTest::newRow("roots") << 1 << "Root profiles" << roots;
    QTest::newRow("groups") << 2 << "Custom groups" << groups;
    // A type outside 0 to 2 is accepted and stored, but gives an empty header and no nodes.
    QTest::newRow("other") << 7 << ""
                           << "";
}

void TestFormProfileViews::profileTypes()
{
    QFETCH(int, type);
    QFETCH(QString, header);
    QFETCH(QString, tree);
    FormProfilesTreeModel model;
    QCOMPARE(model.rowCount(), 0);  // nothing is loaded at construction
    // Setting the type also loads the tree: the model was empty a line earlier and no reload() is
    // called before the comparison below.
    model.setProfilesType(type);
    QCOMPARE(model.profilesType(), type);
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), header);
    QCOMPARE(profilesText(model), tree);
    // Nodes carry the id -1 in the role where profiles keep theirs, the same value the view
    // reports when no profile is selected. For the unknown type there are no nodes and the loop
    // does nothing.
    for (int row = 0; row < model.rowCount(); ++row)
        QCOMPARE(model.index(row, 0).data(Qt::UserRole + 1).toLongLong(), -1LL);

    // Without profiles of the dealer the nodes stay, empty.
    m_world.exec({"delete from formProfiles where dealerId = 1001"});
    // The model keeps the rows it has read, so the deletion shows only after a reload.
    model.reload();
    const QStringList empty{"Root profiles: ", "Custom groups: "};
    if (type == 0)
        QCOMPARE(profilesText(model), empty.join(" | "));
    else if (type == 1 || type == 2)
        QCOMPARE(profilesText(model), empty.at(type - 1));
}

void TestFormProfileViews::rowTextsAndRoles()
{
    FormProfilesTreeModel model;
    // A model whose type was never set loads both nodes, as with type 0.
    model.reload();
    const QModelIndex main = profileRow(model, 12);
    QCOMPARE(main.data().toString(), QStringLiteral("12\tMain(local)*"));
    // Qt::UserRole + 2 holds the bare name, without the id and the marks that the display text
    // adds.
    QCOMPARE(main.data(Qt::UserRole + 2).toString(), QStringLiteral("Main"));
    QCOMPARE(main.data(Qt::ToolTipRole).toString(), QStringLiteral("id=12, dealerId=1001"));
    QCOMPARE(profileRow(model, 13).data().toString(), QStringLiteral("13\tSecond"));
    // Options 2 counts as a custom group.
    QCOMPARE(profileRow(model, 21).parent().data().toString(), QStringLiteral("Custom groups"));
    // The other dealer's profile is not shown.
    QVERIFY(!profileRow(model, 30).isValid());
    // Ids past 32 bits keep their value.
    m_world.exec(
        {"insert into formProfiles (id, dealerId, name, options) values (5000000000, 1001, 'Big', 1)"});
    model.reload();
    // Cut to 32 bits, 5000000000 would become 705032704 (5000000000 - 4294967296), so neither the
    // lookup nor the text would match.
    QCOMPARE(profileRow(model, 5000000000LL).data().toString(), QStringLiteral("5000000000\tBig"));
}

void TestFormProfileViews::icons()
{
    FormProfilesTreeModel model;
    model.reload();
    // An image file name: that file in the icons folder.
    QCOMPARE(iconColour(profileRow(model, 13).data(Qt::DecorationRole).value<QIcon>()), kImageColour);
    // No image at all: the blank icon.
    const QIcon blank = profileRow(model, 12).data(Qt::DecorationRole).value<QIcon>();
    // The blank icon is a real picture, unlike the missing icon expected for profile 22. Without
    // this check the comparisons with it could pass on two null icons, as iconColour() returns the
    // same invalid colour for each of them.
    QVERIFY(!blank.isNull());
    // A name that leaves the icons folder: the blank icon, never the file outside.
    const QIcon unsafe = profileRow(model, 21).data(Qt::DecorationRole).value<QIcon>();
    // Profile 21 names "../outside.png", and the fixture does write a file there in its own
    // colour. Following the name would therefore give kOutsideColour rather than just a file that
    // is not found.
    QCOMPARE(iconColour(unsafe), iconColour(blank));
    QVERIFY(iconColour(unsafe) != kOutsideColour);
    // An image descriptor that is not found: no icon.
    QVERIFY(profileRow(model, 22).data(Qt::DecorationRole).isNull());

    // A link in the icons folder that leads out of it: the blank icon.
    QVERIFY(QFile::link(m_world.appDir() + QStringLiteral("/outside.png"),
                        m_world.iconsDir() + QStringLiteral("link.png")));
    // The name "link.png" has no folder part, so checking the text of the name is not enough here:
    // the test passes only if the target of the link is taken into account.
    m_world.exec({"update formProfiles set imageFileName = 'link.png' where id = 20"});
    model.reload();
    const QIcon link = profileRow(model, 20).data(Qt::DecorationRole).value<QIcon>();
    QCOMPARE(iconColour(link), iconColour(blank));
    QVERIFY(iconColour(link) != kOutsideColour);
}

void TestFormProfileViews::descriptorIcon()
{
    // A profile without an image file name but with a stored descriptor: the descriptor's file.
    SpecialFileLoader::install();
    // Profile 22 first points to descriptor 78, which does not exist. Here it is moved to a new
    // descriptor 79, whose hash "ab12" and name "pic.png" make up the file name "ab12_pic.png"
    // written below.
    m_world.exec(
        {"insert into fileDescriptors (id, dealerId, name, kindId, dataHash) values (79, 1001, 'pic.png', "
         "1, 'ab12')",
         "update formProfiles set imgId = 79 where id = 22"});
    QVERIFY(QDir().mkpath(SpecialFileLoader::formProfileIconsDir()));
    QVERIFY(
        writeImage(SpecialFileLoader::formProfileIconsDir() + QStringLiteral("ab12_pic.png"), kImageColour));
    FormProfilesTreeModel model;
    model.reload();
    const QIcon icon = profileRow(model, 22).data(Qt::DecorationRole).value<QIcon>();
    // The loader is shared by the whole program, so it is taken out before the comparison. A
    // failing QCOMPARE returns at once and would otherwise leave the loader installed for the
    // tests that follow.
    BoxFileDescriptor::setFileLoader(QSharedPointer<IBoxFileLoader>());
    QCOMPARE(iconColour(icon), kImageColour);
}

void TestFormProfileViews::exclusions_data()
{
    QTest::addColumn<QList<qint64>>("excluded");
    QTest::addColumn<QString>("groups");
    QTest::newRow("none") << QList<qint64>{} << "20\tGroup A, 21\tGroup B, 22\tPic";
    QTest::newRow("one") << QList<qint64>{21} << "20\tGroup A, 22\tPic";
    QTest::newRow("two") << QList<qint64>{20, 22} << "21\tGroup B";
    // An id that matches no profile is ignored and hides nothing.
    QTest::newRow("unknown id") << QList<qint64>{99} << "20\tGroup A, 21\tGroup B, 22\tPic";
}

void TestFormProfileViews::exclusions()
{
    QFETCH(QList<qint64>, excluded);
    QFETCH(QString, groups);
    FormProfilesTreeModel model;
    model.setExcludedIds(excluded);
    QCOMPARE(model.excludedIds(), excluded);
    QCOMPARE(model.rowCount(), 0);  // the list takes effect at the next reload
    // Choosing the type triggers the reload that applies the list. The view differs from the model
    // here, as its setExcludedIds() refreshes the tree by itself.
    model.setProfilesType(2);
    QCOMPARE(profilesText(model), QStringLiteral("Custom groups: ") + groups);
}

void TestFormProfileViews::dealerFallsBackToUserCache()
{
    AppSession session;
    // A session on which no dealer id was set becomes the current one, so the model has to take
    // the dealer from the user cache instead. Dealer 2002 owns only profile 30, which makes the
    // source of the id plain in the result.
    AppSession::setCurrentSession(session);  // no dealer known
    UserCacheSettings().setLastDealer(QStringLiteral("2002"));
    FormProfilesTreeModel model;
    model.setProfilesType(1);
    const QString tree = profilesText(model);
    // The tree was already copied to a string, so the cache and the session can be restored before
    // the comparison. A failure then does not leave later tests with dealer 2002 or without a
    // dealer.
    UserCacheSettings().setLastDealer(QStringLiteral("1001"));
    session.setDealerId(1001);
    AppSession::setCurrentSession(session);
    QCOMPARE(tree, QStringLiteral("Root profiles: 30\tForeign"));
}

void TestFormProfileViews::closedDatabaseAndFailedQuery()
{
    FormProfilesTreeModel model;
    // Renaming the table makes the query fail while the connection stays open. The nodes are still
    // expected, only without children.
    m_world.exec({"alter table formProfiles rename to formProfilesGone"});
    // The pattern is case-sensitive, so the warning must contain the name in lower case. An
    // expected message that never comes fails the test.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("formprofiles")));
    model.reload();
    QCOMPARE(profilesText(model), QStringLiteral("Root profiles:  | Custom groups: "));
    // The model owns its connector as a child object. Deleting it takes the connection away, and
    // the model must notice that instead of using the old pointer. The result differs from a
    // failed query: no nodes and no columns at all.
    delete model.findChild<DbConnector*>();
    model.reload();
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), 0);
}

// ---- view ----

void TestFormProfileViews::viewForm()
{
    FormProfilesView view;
    QCOMPARE(view.objectName(), QStringLiteral("FormProfilesView"));
    QCOMPARE(view.size(), QSize(400, 449));
    QCOMPARE(view.minimumSize(), QSize(1, 1));
    QCOMPARE(view.windowTitle(), QStringLiteral("Form"));
    QTreeView* tree = view.findChild<QTreeView*>(QStringLiteral("treeView"));
    QVERIFY(tree);
    QCOMPARE(tree->editTriggers(), QAbstractItemView::NoEditTriggers);
    // With this off, a double-click on a node does not fold it and is left to the doubleClicked
    // signal.
    QVERIFY(!tree->expandsOnDoubleClick());
    // A new view is filled and expanded.
    QCOMPARE(tree->model()->rowCount(), 2);
    QVERIFY(tree->isExpanded(tree->model()->index(0, 0)));
    QVERIFY(tree->isExpanded(tree->model()->index(1, 0)));
    QVERIFY(!tree->dragEnabled());
    // Dragging is off in a new view, and a call without an argument turns it on.
    view.setDragEnabled();
    QVERIFY(tree->dragEnabled());
}

void TestFormProfileViews::viewSignalsAndSelection()
{
    FormProfilesView view;
    view.show();
    // The clicks below are aimed with visualRect(), which needs a view that is laid out and on
    // screen.
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QSignalSpy clicked(&view, &FormProfilesView::treeClicked);
    QSignalSpy doubleClicked(&view, &FormProfilesView::doubleClicked);
    // The spy is attached after construction, so the first filling of the view is not counted and
    // the type change below gives exactly one signal.
    QSignalSpy reloaded(&view, &FormProfilesView::reloaded);
    QTreeView* tree = view.treeView();
    QCOMPARE(view.selectedProfileId(), -1LL);

    const QModelIndex main = profileRow(*tree->model(), 12);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualRect(main).center());
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(view.selectedProfileId(), 12LL);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualRect(main).center());
    QCOMPARE(doubleClicked.size(), 1);

    const QModelIndex node = tree->model()->index(0, 0);
    // The selection is moved without a click, which shows that selectedProfileId() follows the
    // tree's selection and not the last clicked row.
    tree->setCurrentIndex(node);
    QCOMPARE(view.selectedProfileId(), -1LL);
    view.setProfilesType(1);
    QCOMPARE(reloaded.size(), 1);
    QCOMPARE(tree->model()->rowCount(), 1);
    // The reload replaces the rows, and the view has to expand the new node again.
    QVERIFY(tree->isExpanded(tree->model()->index(0, 0)));
}

void TestFormProfileViews::contextMenuRequest()
{
    FormProfilesView view;
    QList<QContextMenuEvent*> requested;
    connect(&view, &FormProfilesView::needContextMenu, this,
            [&requested](QContextMenuEvent* event) { requested << event; });
    // The event lives on the stack and the view passes on its address, so a receiver may use it
    // only during the signal. The test keeps the pointer just to compare it.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(50, 50));
    QVERIFY(QApplication::sendEvent(view.treeView(), &event));
    QCOMPARE(requested, QList<QContextMenuEvent*>{&event});
    // Other events pass.
    QSignalSpy clicked(&view, &FormProfilesView::treeClicked);
    QEvent other(QEvent::ToolTip);
    // Returning false lets the tree handle the event itself. The filter is called directly here,
    // and a null watched object has to be tolerated as well.
    QVERIFY(!view.eventFilter(view.treeView(), &other));
    QVERIFY(!view.eventFilter(nullptr, &other));
}

void TestFormProfileViews::excludedIdsInView()
{
    FormProfilesView view;
    view.setProfilesType(2);
    view.setExcludedIds({20});
    QCOMPARE(view.excludedIds(), QList<qint64>{20});
    QCOMPARE(profilesText(*view.treeView()->model()), QStringLiteral("Custom groups: 21\tGroup B, 22\tPic"));
    // An empty list lifts the exclusion, and profile 20 comes back without a separate reload.
    view.setExcludedIds({});
    QCOMPARE(profilesText(*view.treeView()->model()),
             QStringLiteral("Custom groups: 20\tGroup A, 21\tGroup B, 22\tPic"));
}

// ---- delegate ----

namespace {

// Paints one cell of 100 x 60 with the delegate and returns the picture.
QImage paintCell(const QString& text, const QColor& iconColour)
{
    QStandardItemModel model;
    QPixmap pixmap(16, 16);
    pixmap.fill(iconColour);
    auto* item = new QStandardItem(QIcon(pixmap), text);
    model.appendRow(item);
    QImage image(100, 60, QImage::Format_ARGB32);
    // The white ground lies outside both pixel searches below, so only what the delegate paints
    // can end up in a bounding box.
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 100, 60);
    // The cell is enabled but neither selected nor focused, so no highlight or focus frame adds
    // pixels to the picture. No view is involved, and every field the painting needs is filled in
    // by hand.
    option.state = QStyle::State_Enabled;
    option.palette = QApplication::palette();
    option.font = QApplication::font();
    option.fontMetrics = QFontMetrics(option.font);
    FormItemDelegate delegate;
    delegate.paint(&painter, option, model.index(0, 0));
    // The painter must let go of the image before the image is returned.
    painter.end();
    return image;
}

// The bounding box of the pixels of one colour.
QRect colourBox(const QImage& image, const QColor& colour)
{
    // An empty QRect united with a pixel gives just that pixel, so the box grows from the first
    // match. Without a match it stays empty, which the callers check first.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == colour)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// The bounding box of dark (text) pixels.
QRect darkBox(const QImage& image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The icon colour (200, 0, 0) has a qGray value of 68, below the limit of 100, so it
            // would pass for text if it were not left out by name.
            if (qGray(image.pixel(x, y)) < 100 && image.pixelColor(x, y) != kImageColour)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

}  // namespace

void TestFormProfileViews::delegateIconOnly()
{
    const QImage image = paintCell(QString(), kImageColour);
    const QRect icon = colourBox(image, kImageColour);
    QVERIFY(!icon.isEmpty());
    // Centred between 15-pixel margins on both sides.
    QVERIFY(icon.left() >= 15);
    QVERIFY(icon.right() <= 100 - 15);
    // QRect::center() rounds down: a 16-pixel icon on columns 42 to 57 has its centre at 49. The
    // tolerance of 1 covers this.
    QVERIFY(qAbs(icon.center().x() - 50) <= 1);
    QVERIFY(qAbs(icon.center().y() - 30) <= 1);
}

void TestFormProfileViews::delegateIconAboveText()
{
    const QImage image = paintCell(QStringLiteral("Main"), kImageColour);
    const QRect icon = colourBox(image, kImageColour);
    const QRect text = darkBox(image);
    QVERIFY(!icon.isEmpty());
    QVERIFY(!text.isEmpty());
    // Only the order is checked, not the size of the gap, because the height of the text depends
    // on the font in use.
    QVERIFY2(icon.bottom() < text.top(),
             qPrintable(QStringLiteral("icon %1, text %2").arg(icon.bottom()).arg(text.top())));
    QVERIFY(qAbs(icon.center().x() - 50) <= 1);
    // The text gets a wider tolerance than the icon, as glyph shapes and light edge pixels that
    // darkBox() skips can shift its box a little.
    QVERIFY(qAbs(text.center().x() - 50) <= 3);
}

// ---- list dialog ----

void TestFormProfileViews::listDialogModes_data()
{
    QTest::addColumn<bool>("selectMode");
    QTest::newRow("list") << false;
    QTest::newRow("select") << true;
}

void TestFormProfileViews::listDialogModes()
{
    QFETCH(bool, selectMode);
    FormProfilesListDialog dialog(nullptr, selectMode);
    QCOMPARE(dialog.objectName(), QStringLiteral("FormProfilesListDialog"));
    QCOMPARE(dialog.size(), QSize(465, 584));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Provider form profiles"));
    auto* toolBarHolder = dialog.findChild<QWidget*>(QStringLiteral("wgtToolBar"));
    auto* toolBar = dialog.findChild<QToolBar*>();
    auto* select = dialog.findChild<QPushButton*>(QStringLiteral("pbSelect"));
    auto* close = dialog.findChild<QPushButton*>(QStringLiteral("pbClose"));
    auto* edit = dialog.findChild<QAction*>(QStringLiteral("actionActEditProfile"));
    auto* remove = dialog.findChild<QAction*>(QStringLiteral("actionActRemoveProfile"));
    auto* add = dialog.findChild<QAction*>(QStringLiteral("actAddNew"));
    QVERIFY(toolBarHolder && toolBar && select && close && edit && remove && add);
    QVERIFY(dialog.findChild<QLabel*>(QStringLiteral("lbToolBal"))->isHidden());
    QCOMPARE(toolBar->parentWidget(), toolBarHolder);
    QCOMPARE(toolBar->actions(), (QList<QAction*>{add, edit}));
    QCOMPARE(edit->text(), QStringLiteral("Edit"));
    QCOMPARE(add->text(), QStringLiteral("Create new"));
    QVERIFY(!edit->icon().isNull());
    QVERIFY(!add->icon().isNull());
    QVERIFY(!edit->isEnabled());
    QVERIFY(!remove->isVisible());
    // The dialog has not been shown yet, so isVisible() would be false for every child. isHidden()
    // tells what was hidden on purpose.
    QCOMPARE(toolBarHolder->isHidden(), selectMode);
    QCOMPARE(select->isHidden(), !selectMode);
    // In select mode the context menu is empty. In list mode it also contains the remove action,
    // which is invisible and so never offered.
    const QList<QAction*> menuActions = selectMode ? QList<QAction*>() : QList<QAction*>{edit, remove};
    QCOMPARE(dialog.contextMenu()->actions(), menuActions);

    // Close: Accepted in list mode, Rejected in select mode.
    ModalDriver::onModal(QStringLiteral("FormProfilesListDialog"), [](QDialog* modal) {
        modal->findChild<QPushButton*>(QStringLiteral("pbClose"))->click();
    });
    // exec() blocks until the dialog closes, so the handler that clicks Close has to be registered
    // before it.
    QCOMPARE(dialog.exec(), int(selectMode ? QDialog::Rejected : QDialog::Accepted));
}

void TestFormProfileViews::profileTypeTitles_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("nodes");
    QTest::newRow("both") << 0 << "Provider form profiles" << 2;
    QTest::newRow("roots") << 1 << "Root profiles" << 1;
    QTest::newRow("groups") << 2 << "Custom groups" << 1;
    QTest::newRow("other") << 3 << "" << 0;
}

void TestFormProfileViews::profileTypeTitles()
{
    QFETCH(int, type);
    QFETCH(QString, title);
    QFETCH(int, nodes);
    FormProfilesListDialog dialog(nullptr, true);
    dialog.setProfilesType(type);
    QCOMPARE(dialog.windowTitle(), title);
    // The type reaches both the title and the view inside the dialog. An unknown type leaves an
    // empty title and an empty tree.
    QCOMPARE(dialog.findChild<FormProfilesView*>()->treeView()->model()->rowCount(), nodes);
}

void TestFormProfileViews::selectResults()
{
    FormProfilesListDialog dialog(nullptr, true);
    dialog.setProfilesType(1);
    ModalDriver::onModal(QStringLiteral("FormProfilesListDialog"), [](QDialog* modal) {
        QTreeView* tree = modal->findChild<FormProfilesView*>()->treeView();
        tree->setCurrentIndex(profileRow(*tree->model(), 13));
        // A double-click does not select.
        emit modal->findChild<FormProfilesView*>()->doubleClicked();
        QVERIFY(modal->isVisible());
        modal->findChild<QPushButton*>(QStringLiteral("pbSelect"))->click();
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    // The selection can still be read after the dialog has closed, which is how a caller gets its
    // result.
    QCOMPARE(dialog.selectedProfileId(), 13LL);
}

void TestFormProfileViews::selectWithoutSelection()
{
    ScriptedPrompt prompt;
    // While the installer lives, message boxes are recorded in prompt instead of being shown, so a
    // click that causes a warning returns at once.
    ScriptedPrompt::Installer installer(&prompt);
    FormProfilesListDialog dialog(nullptr, true);
    bool stayedOpen = false;
    ModalDriver::onModal(QStringLiteral("FormProfilesListDialog"), [&](QDialog* modal) {
        auto* select = modal->findChild<QPushButton*>(QStringLiteral("pbSelect"));
        select->click();
        // A node counts as no selection.
        QTreeView* tree = modal->findChild<FormProfilesView*>()->treeView();
        tree->setCurrentIndex(tree->model()->index(1, 0));
        select->click();
        // The state is stored before Close is clicked, as afterwards the dialog is no longer
        // visible in any case.
        stayedOpen = modal->isVisible();
        modal->findChild<QPushButton*>(QStringLiteral("pbClose"))->click();
    });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QVERIFY(stayedOpen);
    // One warning for the click with nothing selected and one for the click on a node.
    QCOMPARE(prompt.requests.size(), 2);
    QCOMPARE(prompt.last().icon, QMessageBox::Warning);
    QCOMPARE(prompt.last().title, QStringLiteral("Warning"));
    QCOMPARE(prompt.last().text, QStringLiteral("No selected item"));
    QCOMPARE(prompt.last().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

void TestFormProfileViews::editFollowsSelection()
{
    FormProfilesListDialog dialog(nullptr, false);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* edit = dialog.findChild<QAction*>(QStringLiteral("actionActEditProfile"));
    QTreeView* tree = dialog.findChild<FormProfilesView*>()->treeView();
    const QModelIndex main = profileRow(*tree->model(), 12);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualRect(main).center());
    QCOMPARE(dialog.selectedProfileId(), 12LL);
    // A profile enables Edit, which opens the form profile editor on it.
    QVERIFY(edit->isEnabled());
    QString opened;
    // The editor is modal and trigger() returns only when it closes, so the handler must be
    // waiting beforehand. It reads the label while the editor still exists and then rejects it.
    ModalDriver::onModal(QStringLiteral("FormProfileEditor"), [&opened](QDialog* editor) {
        opened = editor->findChild<QLabel*>(QStringLiteral("lbProfileId"))->text();
        editor->reject();
    });
    edit->trigger();
    QCOMPARE(opened, QStringLiteral("Id: 12"));
    // A node disables Edit too.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                      tree->visualRect(tree->model()->index(0, 0)).center());
    QVERIFY(!edit->isEnabled());
}

void TestFormProfileViews::doubleClickOpensEditor_data()
{
    QTest::addColumn<bool>("save");
    QTest::newRow("closed") << false;
    QTest::newRow("saved") << true;
}

void TestFormProfileViews::doubleClickOpensEditor()
{
    QFETCH(bool, save);
    ScriptedPrompt prompt;
    ScriptedPrompt::Installer installer(&prompt);
    FormProfilesListDialog dialog(nullptr, false);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTreeView* tree = dialog.findChild<FormProfilesView*>()->treeView();
    // A change behind the tree's back shows only once a saved edit reloads the tree.
    m_world.exec({"update formProfiles set name = 'Behind' where id = 20"});
    QString opened;
    ModalDriver::onModal(QStringLiteral("FormProfileEditor"), [&](QDialog* editor) {
        opened = editor->findChild<QLabel*>(QStringLiteral("lbProfileId"))->text();
        if (save)
            editor->findChild<QPushButton*>(QStringLiteral("pbSave"))->click();
        // The editor is rejected in both cases. In the "saved" case the list must therefore reload
        // because something was saved, not because the editor was accepted.
        editor->reject();
    });
    const QPoint main = tree->visualRect(profileRow(*tree->model(), 12)).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, main);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, main);
    QCOMPARE(opened, QStringLiteral("Id: 12"));
    if (save) {
        QVERIFY(!prompt.requests.isEmpty());
        QCOMPARE(prompt.last().title, QStringLiteral("Saved"));
    }
    // The name "Behind" was written straight to the database, so the row for profile 20 shows
    // whether the tree was read again.
    QCOMPARE(profileRow(*tree->model(), 20).data().toString(),
             save ? QStringLiteral("20\tBehind") : QStringLiteral("20\tGroup A"));

    // A double-click on a node opens nothing (an editor that opened would be closed).
    bool editorShown = false;
    ModalDriver::onModal(
        QStringLiteral("FormProfileEditor"),
        [&editorShown](QDialog* editor) {
            editorShown = true;
            editor->reject();
        },
        200);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no modal dialog")));
    // The index is looked up anew because a saved edit has reloaded the tree.
    const QPoint node = tree->visualRect(tree->model()->index(0, 0)).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, node);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, node);
    // The wait of 300 outlasts the limit of 200 given to the driver. Its expected warning then
    // arrives within this test, and the handler, which refers to a local variable, is no longer
    // pending when the test ends.
    QTest::qWait(300);
    QVERIFY(!editorShown);
}

void TestFormProfileViews::listContextMenu()
{
    FormProfilesListDialog dialog(nullptr, false);
    QTreeView* tree = dialog.findChild<FormProfilesView*>()->treeView();
    // A request on a node is expected to log a debug message containing the node's id, -1, instead
    // of opening a menu.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("-1")));
    MenuWatch onNode;
    onNode.arm(3);
    tree->setCurrentIndex(tree->model()->index(0, 0));
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(50, 50));
    QApplication::sendEvent(tree, &event);
    // The three retries end after about 30 ms, so the first watch has finished by then and cannot
    // catch the menu opened for the profile below.
    QTest::qWait(100);
    QVERIFY(!onNode.shown);

    MenuWatch onProfile;
    onProfile.arm(100);
    tree->setCurrentIndex(profileRow(*tree->model(), 13));
    // The same event with the same position is sent again. Only the selected row has changed, so
    // the selection and not the mouse position decides whether a menu appears.
    QApplication::sendEvent(tree, &event);
    // There is no wait before this check: the menu blocks sendEvent() until the watch has closed
    // it.
    QVERIFY(onProfile.shown);
    QCOMPARE(onProfile.actions, QStringList{"actionActEditProfile"});
}

void TestFormProfileViews::createQuestion_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("information");
    QTest::addColumn<QString>("newRow");  // the tree row of the new profile, "" for none
    QTest::newRow("cancel") << 0 << ""
                            << "";
    QTest::newRow("root profile") << 1 << "New root profile inserted to loacal database"
                                  << "Root profiles: 1030\tNew root profile(local)*";
    QTest::newRow("custom group") << 2 << "New custom group inserted to loacal database"
                                  << "Custom groups: 1030\tNew custom group(local)*";
}

void TestFormProfileViews::createQuestion()
{
    QFETCH(int, answer);
    QFETCH(QString, information);
    // The node title in front is cut off before the check: "Root profiles: 1030\tNew root
    // profile(local)*" becomes "1030\tNew root profile(local)*", which must occur somewhere in the
    // tree text.
    QFETCH(QString, newRow);
    ScriptedPrompt prompt;
    ScriptedPrompt::Installer installer(&prompt);
    // The answer is the position in the list of choices: 0 is Cancel, 1 the root profile and 2 the
    // custom group.
    prompt.answerChoice(answer);
    FormProfilesListDialog dialog(nullptr, false);
    if (answer == 0)
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("answer: 0")));
    dialog.findChild<QAction*>(QStringLiteral("actAddNew"))->trigger();

    QVERIFY(prompt.requests.size() >= 1);
    const PromptRequest question = prompt.requests.first();
    QCOMPARE(question.kind, PromptRequest::Choice);
    QCOMPARE(question.icon, QMessageBox::Question);
    QCOMPARE(question.title, QStringLiteral("Warning"));
    QCOMPARE(question.text, QStringLiteral("Select object kind what you want to create"));
    QCOMPARE(question.choices,
             (QList<PromptButton>{{"Cancel\n", QMessageBox::RejectRole},
                                  {"Root\nprofile", QMessageBox::YesRole},
                                  {"Custom\ngroup", QMessageBox::NoRole}}));
    const QString count = DbTestSupport::scalar(m_world.db(), "select count(*) from formProfiles").toString();
    if (answer == 0) {
        QCOMPARE(prompt.requests.size(), 1);
        // The fixture has six profiles, five of dealer 1001 and one of dealer 2002. Cancelling
        // adds none, and the other answers make it seven.
        QCOMPARE(count, QStringLiteral("6"));
        return;
    }
    QCOMPARE(count, QStringLiteral("7"));
    // A root profile is stored with options 0 and a custom group with options 1, for instance
    // "1030|1001|0|1" for answer 1. The last field, edited, is 1 in both cases.
    QCOMPARE(DbTestSupport::rows(m_world.db(),
                                 "select id, dealerId, options, edited from formProfiles where id = 1030"),
             QStringLiteral("1030|1001|%1|1").arg(answer == 1 ? 0 : 1));
    QCOMPARE(prompt.requests.size(), 2);
    QCOMPARE(prompt.last().icon, QMessageBox::Information);
    QCOMPARE(prompt.last().title, QStringLiteral("Complete"));
    QCOMPARE(prompt.last().text, information);
    // The tree was reloaded before the message.
    QVERIFY2(profilesText(*dialog.findChild<FormProfilesView*>()->treeView()->model())
                 .contains(newRow.section(": ", 1)),
             qPrintable(profilesText(*dialog.findChild<FormProfilesView*>()->treeView()->model())));
}

void TestFormProfileViews::createFailureLogsReason()
{
    // The trigger makes SQLite refuse every insert with a known reason. It goes away with this
    // test's database file, so it needs no removal.
    m_world.exec({"create trigger refuseprofiles before insert on formProfiles begin select raise(abort, "
                  "'profiles are read-only here'); end"});
    ScriptedPrompt prompt;
    ScriptedPrompt::Installer installer(&prompt);
    prompt.answerChoice(2);
    FormProfilesListDialog dialog(nullptr, false);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("read-only")));
    dialog.findChild<QAction*>(QStringLiteral("actAddNew"))->trigger();
    // The first request is the question about the kind, the second reports the failure.
    QCOMPARE(prompt.requests.size(), 2);
    QCOMPARE(prompt.last().icon, QMessageBox::Warning);
    QCOMPARE(prompt.last().title, QStringLiteral("Error"));
    // The box holds the fixed text only; the store logged the database's reason (the
    // expected warning above).
    QCOMPARE(prompt.last().text, QStringLiteral("Error inserting to local database"));
}

// Creates the QApplication that the widgets need and runs the test class.
QTEST_MAIN(TestFormProfileViews)
#include "tst_formprofileviews.moc"
