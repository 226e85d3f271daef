// The main window with the real form profiles view, profile list dialog and system
// provider groups: the groups file read at construction, the profiles panel (its signals,
// refresh, tool buttons, context menu and reloads), the export of the selected profile,
// the profile list command, the change of the bound root profile and the choice of a
// default profile, each end to end on a real database file.
#include "formprofileslistdialog.h"
#include "formprofilesview.h"
#include "mainwindowfixture.h"
#include "modaldriver.h"
#include "structuretree.h"
#include "systemprovidergroups.h"

#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

using namespace MainWindowFixture;

namespace {

// Exercises the window's profiles panel, profile dialogs and provider groups through the real
// widgets, then checks models, prompts and the project's binding. Profiles are inserted into the
// database by id, appear in the panel after a reload, and are found again by that id. Dialog
// handlers and prompt answers are set up before the click, trigger or project opening that needs
// them, because those calls finish the whole exchange before returning. The provider groups are
// static state shared between cases, so the case that changes them also clears them.
QModelIndex profileRow(const QAbstractItemModel* model, qint64 id)
{
    // Profiles are children of the top-level nodes, so the search looks exactly one level below
    // each node and never tests a node itself. A child without an id reads as 0, so 0 is no usable
    // id to look for.
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex node = model->index(row, 0);
        for (int child = 0; child < model->rowCount(node); ++child) {
            const QModelIndex index = model->index(child, 0, node);
            if (index.data(Qt::UserRole + 1).toLongLong() == id)
                return index;
        }
    }
    // Callers read the invalid index as "not in the view"; given to setCurrentIndex it leaves
    // nothing selected.
    return QModelIndex();
}

// Picks the profile in the next profile list dialog and presses the button.
void pickProfile(qint64 id, const QString& button, QString* title = nullptr, int* nodes = nullptr)
{
    // The handler runs later, when the dialog opens, so title and nodes must still point to living
    // variables then; null means the caller does not want that value.
    ModalDriver::onModal(QStringLiteral("FormProfilesListDialog"),
                         [id, button, title, nodes](QDialog* dialog) {
                             if (title)
                                 *title = dialog->windowTitle();
                             // This is the dialog's own view, separate from the panel in the main
                             // window.
                             QTreeView* tree = dialog->findChild<FormProfilesView*>()->treeView();
                             if (nodes)
                                 *nodes = tree->model()->rowCount();
                             // The row is made current before the button is pressed, so that
                             // pbSelect has a profile to return.
                             tree->setCurrentIndex(profileRow(tree->model(), id));
                             dialog->findChild<QPushButton*>(button)->click();
                         });
}

}  // namespace

class TestMainWindowProfileViews : public QObject
{
    Q_OBJECT

private slots:
    void systemProviderGroupsAtConstruction_data();
    void systemProviderGroupsAtConstruction();
    void profilesPanel();
    void profilesContextMenu();
    void languageChangeReloadsProfiles();
    void exportSelectedProfile();
    void profileListCommand();
    void changeBoundProfile();
    void defaultProfileChosenFromList_data();
    void defaultProfileChosenFromList();
};

void TestMainWindowProfileViews::systemProviderGroupsAtConstruction_data()
{
    QTest::addColumn<QByteArray>("content");  // "<none>": no file
    // The number of groups expected after construction, or -1 when the earlier groups must remain.
    QTest::addColumn<int>("count");
    // The second object has no name and still counts, hence 2.
    QTest::newRow("array") << QByteArray("[{\"id\": 5, \"name\": \"Mobile\"}, {\"id\": 6}]") << 2;
    QTest::newRow("not JSON") << QByteArray("[{") << -1;
    QTest::newRow("no file") << QByteArray("<none>") << -1;
}

void TestMainWindowProfileViews::systemProviderGroupsAtConstruction()
{
    QFETCH(QByteArray, content);
    QFETCH(int, count);
    // One group with id 1 differs from both an empty list and the file's groups, so an unwanted
    // overwrite shows in either form.
    const QVariantList before{QVariantMap{{"id", 1}}};
    SystemProviderGroups::setGroups(before);
    Environment environment;
    if (content != "<none>") {
        // The file object ends with this block, which flushes and closes it before the window
        // reads the path.
        QFile file(MainWindow::systemProviderGroupsPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // Built by hand from an Environment because the constructor reads the file; the Window fixture
    // would already have made its window before the file was written.
    MainWindow window(&environment.session, nullptr);
    if (count < 0) {
        QCOMPARE(SystemProviderGroups::groups(), before);
    } else {
        QCOMPARE(SystemProviderGroups::groups().size(), count);
        // A fresh object sees the groups set elsewhere, which shows that the data is shared and
        // not held per instance.
        QCOMPARE(SystemProviderGroups().groupById(5).value("name").toString(), QStringLiteral("Mobile"));
    }
    // Clears the shared list so the groups do not leak into later cases.
    SystemProviderGroups::setGroups(QVariantList());
}

void TestMainWindowProfileViews::profilesPanel()
{
    Window w;
    w.addProfile(700, QStringLiteral("Kiosk root"), QStringLiteral("root-uid"));
    FormProfilesView* view = w.ui->formProfileTreeWidget;
    // Attached after the window is built, so reloads during construction are not counted. The
    // count is cumulative: 1 after the button, 2 after the command, 3 after the new profile.
    QSignalSpy reloaded(view, &FormProfilesView::reloaded);
    QTreeView* tree = view->treeView();
    // The refresh button reloads the view from the database.
    QVERIFY(!profileRow(tree->model(), 700).isValid());
    w.ui->tbProfilesTreeRefresh->click();
    QCOMPARE(reloaded.size(), 1);
    QVERIFY(profileRow(tree->model(), 700).isValid());
    // No selection after a reload: preview and edit are hidden.
    QVERIFY(w.ui->tbProfilesTreePreview->isHidden());
    // isHidden reads the widget's own flag, so it works although this test never shows the window;
    // isVisible would also depend on the parents.
    QVERIFY(w.ui->tbProfilesTreeEdit->isHidden());

    // A click on a profile shows them (treeClicked).
    tree->setCurrentIndex(profileRow(tree->model(), 700));
    // Setting the current index is not a click, so the signal a click would send is emitted here.
    emit view->treeClicked();
    QVERIFY(!w.ui->tbProfilesTreePreview->isHidden());
    QVERIFY(!w.ui->tbProfilesTreeEdit->isHidden());
    QCOMPARE(w.window->findChild<FormProfilesView*>(QStringLiteral("formProfileTreeWidget")), view);

    // The refresh command reloads too, and its reload hides them again (reloaded).
    w.addProfile(701, QStringLiteral("Second root"), QStringLiteral("second-uid"));
    w.ui->actFormProfilesRefrash->trigger();
    QCOMPARE(reloaded.size(), 2);
    QVERIFY(profileRow(tree->model(), 701).isValid());
    QVERIFY(w.ui->tbProfilesTreePreview->isHidden());

    // A new profile made from the panel appears in it.
    w.prompt.answerChoice(2);
    w.ui->tbProfilesTreeAdd->click();
    QCOMPARE(reloaded.size(), 3);
    // The expected id 1701 is 1000 above 701, the highest id inserted by this test.
    QVERIFY(profileRow(tree->model(), 1701).isValid());
}

void TestMainWindowProfileViews::profilesContextMenu()
{
    Window w;
    w.addProfile(700, QStringLiteral("Kiosk root"), QStringLiteral("root-uid"));
    FormProfilesView* view = w.ui->formProfileTreeWidget;
    view->reload();
    QTreeView* tree = view->treeView();
    QStringList shown;
    // The menu runs its own event loop inside sendEvent, so the look at it must be queued
    // beforehand. The zero timer fires once that loop runs; if no popup is open, shown stays empty
    // and the comparison fails.
    auto watch = [&shown]() {
        QTimer::singleShot(0, qApp, [&shown]() {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (QAction* action : menu->actions()) {
                    if (action->isVisible())
                        shown << action->objectName();
                }
                // Closing the menu ends its loop and lets sendEvent return; otherwise the test
                // would hang.
                menu->close();
            }
        });
    };
    // The view's context menu request reaches the window's profile menu.
    tree->setCurrentIndex(profileRow(tree->model(), 700));
    watch();
    // Both requests use this same position, so the difference between the two menus comes from the
    // current row, not from the point.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(40, 40));
    QApplication::sendEvent(tree, &event);
    // The comparison includes the order, so moving an action within the menu fails too.
    QCOMPARE(shown,
             (QStringList{"actFormProfilePreview", "actCreateFormProfile", "actEditFormProfile",
                          "actSendFormProfiles", "actFormProfilesRefrash", "actFormProfilesExport",
                          "actImportFormProfile"}));
    // On a node the profile commands are hidden.
    shown.clear();
    // A top-level row is a node, not a profile: preview, edit and export drop out, leaving four of
    // the seven commands.
    tree->setCurrentIndex(tree->model()->index(0, 0));
    watch();
    QApplication::sendEvent(tree, &event);
    QCOMPARE(shown,
             (QStringList{"actCreateFormProfile", "actSendFormProfiles", "actFormProfilesRefrash",
                          "actImportFormProfile"}));
}

void TestMainWindowProfileViews::languageChangeReloadsProfiles()
{
    Window w;
    FormProfilesView* view = w.ui->formProfileTreeWidget;
    QSignalSpy reloaded(view, &FormProfilesView::reloaded);
    // Inserted after the window was built, so finding it later proves that the language change
    // read the database again.
    w.addProfile(700, QStringLiteral("Kiosk root"), QStringLiteral("root-uid"));
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(w.window.get(), &change);
    QCOMPARE(reloaded.size(), 1);
    QVERIFY(profileRow(view->treeView()->model(), 700).isValid());
}

void TestMainWindowProfileViews::exportSelectedProfile()
{
    Window w;
    w.addProfile(700, QStringLiteral("Kiosk root"), QStringLiteral("root-uid"));
    w.ui->formProfileTreeWidget->reload();
    QVERIFY(w.ui->actFormProfilesExport->isEnabled());
    const QString folder = w.appDir + QStringLiteral("/export");
    QVERIFY(QDir().mkpath(folder));
    // Nothing selected: nothing is asked.
    w.ui->actFormProfilesExport->trigger();
    // The command must stop before the directory prompt, not merely fail after it.
    QVERIFY(w.prompt.requests.isEmpty());

    QTreeView* tree = w.ui->formProfileTreeWidget->treeView();
    tree->setCurrentIndex(profileRow(tree->model(), 700));
    w.prompt.answerPath(folder);
    w.ui->actFormProfilesExport->trigger();
    QCOMPARE(w.prompt.requests.first().kind, PromptRequest::Directory);
    QCOMPARE(w.prompt.last().title, QStringLiteral("Complete"));
    QCOMPARE(w.prompt.last().text, QStringLiteral("Export form profile complete"));
    // The file is named after the profile's uid, not after its id 700 or its name.
    QVERIFY(QFile::exists(folder + QStringLiteral("/root-uid.json")));
    QVERIFY(QFile::exists(folder + QStringLiteral("/idRefs")));
}

void TestMainWindowProfileViews::profileListCommand()
{
    Window w;
    w.addProfile(700, QStringLiteral("Kiosk root"), QStringLiteral("root-uid"));
    QVERIFY(w.ui->actFormProfilesEditor->isEnabled());
    bool listMode = false;
    ModalDriver::onModal(QStringLiteral("FormProfilesListDialog"), [&listMode](QDialog* dialog) {
        // A hidden select button marks the dialog as opened for managing profiles rather than
        // choosing one. It is read here, while the dialog still exists.
        listMode = dialog->findChild<QPushButton*>(QStringLiteral("pbSelect"))->isHidden();
        dialog->findChild<QPushButton*>(QStringLiteral("pbClose"))->click();
    });
    w.ui->actFormProfilesEditor->trigger();
    QVERIFY(listMode);
    QVERIFY(!QApplication::activeModalWidget());
}

void TestMainWindowProfileViews::changeBoundProfile()
{
    Window w;
    w.addProfile(700, QStringLiteral("Kiosk root"), QStringLiteral("root-uid"));
    w.addProfile(701, QStringLiteral("Second root"), QStringLiteral("second-uid"));
    // Not a root profile: it is there to show that the list filters it out.
    w.addProfile(800, QStringLiteral("A group"), QStringLiteral("group-uid"), 1);
    // The project is already bound to 700, so opening it should not ask for a default profile.
    w.window->openProject(w.makeProject(QStringLiteral("-301"), QStringLiteral("root-uid"), 700));
    QVERIFY(w.ui->tbChangeBindedProfile->isEnabled());
    QString title;
    int nodes = 0;
    pickProfile(701, QStringLiteral("pbSelect"), &title, &nodes);
    w.ui->tbChangeBindedProfile->click();
    // Root profiles only.
    QCOMPARE(title, QStringLiteral("Root profiles"));
    // Counts top-level nodes, not profiles: 701 sits below the single node, and 800 must not add
    // another.
    QCOMPARE(nodes, 1);
    FormProject* project = w.session.currentProject();
    // The binding holds both the uid and the numeric id, and the two must change together.
    QCOMPARE(project->bindedFormProfileId(), QStringLiteral("second-uid"));
    QCOMPARE(project->bindedFormProfileRealId(), qint64(701));
    QCOMPARE(w.ui->lbBindedFormProfile1->text(), QStringLiteral("Current root profile: Second root"));

    // Closed without a choice: the bound profile stays.
    ModalDriver::onModal(QStringLiteral("FormProfilesListDialog"), [](QDialog* dialog) {
        dialog->findChild<QPushButton*>(QStringLiteral("pbClose"))->click();
    });
    w.ui->tbChangeBindedProfile->click();
    QCOMPARE(project->bindedFormProfileId(), QStringLiteral("second-uid"));
}

void TestMainWindowProfileViews::defaultProfileChosenFromList_data()
{
    QTest::addColumn<int>("answer");  // the question's answer
    QTest::addColumn<bool>("pick");  // a profile is chosen in the list
    QTest::addColumn<bool>("chosenBound");
    QTest::newRow("yes, chosen") << int(QMessageBox::Yes) << true << true;
    // Saying yes and then closing the list must end like "no": a new default profile is bound.
    QTest::newRow("yes, list closed") << int(QMessageBox::Yes) << false << false;
    QTest::newRow("no") << int(QMessageBox::No) << false << false;
}

void TestMainWindowProfileViews::defaultProfileChosenFromList()
{
    QFETCH(int, answer);
    QFETCH(bool, pick);
    QFETCH(bool, chosenBound);
    Window w;
    w.addProfile(700, QStringLiteral("Kiosk root"), QStringLiteral("root-uid"));
    // The answer and any list handler must be in place before openProject, which asks the question
    // and runs the list before it returns.
    w.prompt.answerButton(QMessageBox::StandardButton(answer));
    bool asked = false;
    if (answer == QMessageBox::Yes) {
        if (pick) {
            pickProfile(700, QStringLiteral("pbSelect"));
        } else {
            ModalDriver::onModal(QStringLiteral("FormProfilesListDialog"), [](QDialog* dialog) {
                dialog->findChild<QPushButton*>(QStringLiteral("pbClose"))->click();
            });
        }
        asked = true;
    }
    // A project without a bound profile.
    w.window->openProject(w.makeProject(QStringLiteral("-401")));
    // Taken from the front, because creating a default profile adds a further message after the
    // question.
    const PromptRequest question = w.prompt.requests.first();
    QCOMPARE(question.title, QStringLiteral("Warning"));
    QCOMPARE(question.text,
             QStringLiteral("On this project not select default provider form profile. To select "
                            "profile press Yes or press No to create new default profile"));
    QCOMPARE(question.buttons, QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No));
    const QString bound = w.session.currentProject()->bindedFormProfileId();
    if (chosenBound) {
        QCOMPARE(bound, QStringLiteral("root-uid"));
        // The question is the only prompt: choosing from the list must not also announce a new
        // default profile.
        QCOMPARE(w.prompt.requests.size(), 1);
    } else {
        // A new default profile is made and bound.
        QVERIFY(bound != QStringLiteral("root-uid") && !bound.isEmpty());
        QVERIFY(w.prompt.last().text.startsWith(QStringLiteral("New default profile was created")));
    }
    Q_UNUSED(asked)
    QVERIFY(!QApplication::activeModalWidget());
}

QTEST_MAIN(TestMainWindowProfileViews)
#include "tst_mainwindow_profileviews.moc"
