// The form profiles panel of the main window and its commands: the tool buttons and the
// context menu, the creation of profiles and groups, the previews, and the export, import
// and send commands on a real database and real folders.

#include "dbtestconnection.h"
#include "mainwindowfixture.h"
#include "messagecapture.h"
#include "modaldriver.h"
#include "testfiles.h"

#include "formprofilesloader.h"
#include "formprofilestreemodel.h"
#include "formprofilesview.h"
#include "formtestcontroller.h"
#include "formviewer.h"
#include "imagesloader.h"
#include "widgeteditor.h"

#include <QAction>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTreeView>

using namespace MainWindowFixture;

namespace {

// Missing parent folders are made first, so a test can name a file in a folder that is not there
// yet, as importCommand does with /imports/good.json. The call to TestFiles::writeFile must stay
// qualified: without the prefix this function would call itself without end.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    TestFiles::writeFile(path, bytes);
}

// Finds viewers by type among the application's top-level widgets, hidden ones included, because
// the commands under test hand no pointer back. The list is a snapshot that owns nothing: it stays
// whole while its viewers are deleted, but its pointers must not be used afterwards.
QList<FormViewer*> viewers()
{
    QList<FormViewer*> found;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* viewer = qobject_cast<FormViewer*>(widget))
            found << viewer;
    }
    return found;
}

// Accepts the next resolution dialog with a windowed 640 x 480, or cancels it.
void answerResolution(bool accept)
{
    // Has to be called before the command that opens the dialog, because a modal dialog keeps that
    // command from returning until it is closed. The handler runs after this function has
    // returned, so accept is captured by value.
    ModalDriver::onModal(QStringLiteral("PreviewResolutionDialog"), [accept](QDialog* dialog) {
        if (!accept) {
            dialog->findChild<QPushButton*>(QStringLiteral("pbCancel"))->click();
            // If the click on the button left the dialog open, it is rejected directly; otherwise
            // its modal loop would go on and the test would hang.
            if (dialog->isVisible())
                dialog->reject();
            return;
        }
        // click() flips the box and emits clicked() as a user would, while setChecked() would emit
        // only toggled().
        dialog->findChild<QCheckBox*>(QStringLiteral("cbAnotherResulution"))->click();
        dialog->findChild<QLineEdit*>(QStringLiteral("leResolutionWidth"))->setText(QStringLiteral("640"));
        dialog->findChild<QLineEdit*>(QStringLiteral("leResolutionHeight"))->setText(QStringLiteral("480"));
        dialog->findChild<QPushButton*>(QStringLiteral("pbOk"))->click();
    });
}

}  // namespace

// Each test builds its own Window, queues the answers to the coming prompts, runs a command and
// then reads the recorded requests, the database, the folders or the open viewers. The answers
// must be queued first, because a command asks its questions while it runs. Viewers are looked up
// across the whole application and previewFormProfileId is not part of the Window, so neither can
// be taken as fresh just because the Window is.
class TestMainWindowProfilesPanel : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void panelCommandsAreEnabled_data();
    void panelCommandsAreEnabled();
    void withoutSelectionOnlyTheGeneralCommandsShow();
    void selectedProfileShowsItsCommandsAndIsExported();
    void createProfileOrGroup_data();
    void createProfileOrGroup();
    void createRefusedByTheDatabase();
    void exportCommand();
    void exportCommandReportsWhatWasNotWritten_data();
    void exportCommandReportsWhatWasNotWritten();
    void importCommand();
    void sendCommandWithoutEditedProfiles();
    void sendCommandThatCannotWriteWarns();
    void sendCommandOffline();
    void profilePreviewRestoresTheLocaleOnEscape();
    void editorPreviewShowsTheFormAlone();
    void cancelledResolutionStartsNoPreview();
};

// Qt Test runs this after each test function and each data row, also after a failed one. The
// test's local Window is gone by then; viewers still open are deleted here so that they do not add
// to the counts of the next test.
void TestMainWindowProfilesPanel::cleanup()
{
    qDeleteAll(viewers());
}

void TestMainWindowProfilesPanel::panelCommandsAreEnabled_data()
{
    QTest::addColumn<QString>("name");
    // The commands of the panel that need no dialog of a later attach point.
    for (const char* name :
         {"actFormProfilesExport", "actFormProfilesEditor", "actFormProfilePreview", "actCreateFormProfile",
          "actSendFormProfiles", "actImportFormProfile", "tbProfilesTreeUpload"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestMainWindowProfilesPanel::panelCommandsAreEnabled()
{
    QFETCH(QString, name);
    Window world;
    // The names belong to both actions and tool buttons, so the search goes by QObject and the
    // state is read through the property system. An object without an "enabled" property would
    // give an invalid value, which reads as false and fails the test.
    QObject* command = world.window->findChild<QObject*>(name);
    QVERIFY(command);
    QVERIFY(command->property("enabled").toBool());
}

void TestMainWindowProfilesPanel::withoutSelectionOnlyTheGeneralCommandsShow()
{
    Window world;
    // 77 stands for a stale profile, so the -1 below shows that the update resets the id and that
    // it was not simply unset before.
    previewFormProfileId = 77;
    // The slot is called by name, so a renamed slot is noticed only at run time, when invokeMethod
    // returns false.
    QVERIFY(QMetaObject::invokeMethod(world.window.get(), "checkProfilesTreeToolButtons"));
    QCOMPARE(previewFormProfileId, qint64(-1));
    // Made stale once more, so that the last check of this test proves that opening the menu
    // resets the id by itself.
    previewFormProfileId = 77;
    // isHidden() reads the button's own hide flag. isVisible() would also be false whenever the
    // window around it is not shown, and could not tell the two groups of buttons apart.
    QVERIFY(world.ui->tbProfilesTreePreview->isHidden());
    QVERIFY(world.ui->tbProfilesTreeEdit->isHidden());
    QVERIFY(!world.ui->tbProfilesTreeAdd->isHidden());
    QVERIFY(!world.ui->tbProfilesTreeUpload->isHidden());
    QVERIFY(!world.ui->tbProfilesTreeRefresh->isHidden());

    // The menu runs at the event's position; it is read while it is open.
    QStringList shown;
    // The timer is armed before the menu is opened, since the call that opens it returns only
    // after the menu has closed. If no popup is open when it fires, the list stays empty and the
    // comparison below fails.
    QTimer::singleShot(50, [&shown]() {
        QWidget* popup = QApplication::activePopupWidget();
        if (!popup)
            return;
        for (QAction* action : popup->actions()) {
            if (action->isVisible())
                shown << action->objectName();
        }
        // Closing the popup ends the menu's loop and lets the call below return.
        popup->close();
    });
    // The first point is the position in the widget, the second the one on the screen. The event
    // may live on the stack because a call within one thread is direct and ends before the event
    // goes out of scope.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(20, 20));
    QVERIFY(QMetaObject::invokeMethod(world.window.get(), "showFormProfilesContextMenu",
                                      Q_ARG(QContextMenuEvent*, &event)));
    // Lists are compared item by item, so the order of the menu is fixed here as well as its
    // content.
    QCOMPARE(shown,
             (QStringList{"actCreateFormProfile", "actSendFormProfiles", "actFormProfilesRefrash",
                          "actImportFormProfile"}));
    // Without a selection the preview has no profile.
    QCOMPARE(previewFormProfileId, qint64(-1));
}

void TestMainWindowProfilesPanel::selectedProfileShowsItsCommandsAndIsExported()
{
    Window world;
    world.addProfile(4321, QStringLiteral("Root"), QStringLiteral("root-uid"));
    // The profile was added after the window had been built, so the tree is refreshed before it is
    // searched.
    world.ui->actFormProfilesRefrash->trigger();
    QTreeView* tree = world.ui->formProfileTreeWidget->treeView();
    QModelIndex found;
    // A std::function, because the lambda calls itself and a variable declared with auto cannot be
    // used in its own initialiser. The walk goes down into the children of each row, so the
    // profile is found at whatever depth it stands.
    const std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
        for (int row = 0; row < tree->model()->rowCount(parent); ++row) {
            const QModelIndex index = tree->model()->index(row, 0, parent);
            if (index.data(FormProfilesTreeModel::ProfileIdRole).toLongLong() == 4321)
                found = index;
            walk(index);
        }
    };
    walk(QModelIndex());
    QVERIFY(found.isValid());
    // The index is used at once: a plain QModelIndex does not outlive a change of the model, such
    // as another refresh.
    tree->selectionModel()->select(found, QItemSelectionModel::ClearAndSelect);
    QVERIFY(QMetaObject::invokeMethod(world.window.get(), "checkProfilesTreeToolButtons"));
    QCOMPARE(previewFormProfileId, qint64(4321));
    QVERIFY(!world.ui->tbProfilesTreePreview->isHidden());
    QVERIFY(!world.ui->tbProfilesTreeEdit->isHidden());

    const QString folder = world.appDir + QStringLiteral("/selected");
    world.prompt.answerPath(folder);
    world.ui->actFormProfilesExport->trigger();
    // The last request is the closing message; the question for the folder came before it.
    QCOMPARE(world.prompt.last().text, QStringLiteral("Export form profile complete"));
    // The file is named after the uid, not after the id 4321.
    QVERIFY(QFile::exists(folder + QStringLiteral("/root-uid.json")));
}

// answer is the position of the button in the question: 0 cancels, 1 makes a root profile, 2 a
// custom group, and -1 means that no answer is queued. rows holds name, options and edited joined
// by bars, so "New custom group|1|1" is a group with options 1 that is marked as edited. An empty
// box means that no second message follows.
void TestMainWindowProfilesPanel::createProfileOrGroup_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("box");
    QTest::newRow("cancel") << 0 << QString() << QString();
    QTest::newRow("escape") << -1 << QString() << QString();
    QTest::newRow("root profile") << 1 << "New root profile|0|1"
                                  << "New root profile inserted to loacal database";
    QTest::newRow("custom group") << 2 << "New custom group|1|1"
                                  << "New custom group inserted to loacal database";
}

void TestMainWindowProfilesPanel::createProfileOrGroup()
{
    QFETCH(int, answer);
    QFETCH(QString, rows);
    QFETCH(QString, box);
    Window world;
    // With -1 nothing is queued, which stands for a question left without a choice.
    if (answer >= 0)
        world.prompt.answerChoice(answer);
    world.ui->tbProfilesTreeAdd->click();
    const PromptRequest question = world.prompt.requests.at(0);
    QCOMPARE(question.kind, PromptRequest::Choice);
    QCOMPARE(question.title, QStringLiteral("Warning"));
    QCOMPARE(question.text, QStringLiteral("Select object kind what you want to create"));
    // The order matters beyond looks: the answers 1 and 2 of the data rows pick a button by its
    // place in this list.
    QCOMPARE(question.choices,
             (QList<PromptButton>{{QStringLiteral("Cancel\n"), QMessageBox::RejectRole},
                                  {QStringLiteral("Root\nprofile"), QMessageBox::YesRole},
                                  {QStringLiteral("Custom\ngroup"), QMessageBox::NoRole}}));
    // Without a new record the query gives an empty string, which is what the cancel and escape
    // rows expect.
    QCOMPARE(DbTestSupport::rows(DbTestSupport::connection(*world.connector),
                                 QStringLiteral("select name, options, edited from formProfiles")),
             rows);
    if (box.isEmpty()) {
        QCOMPARE(world.prompt.requests.size(), 1);
        return;
    }
    QCOMPARE(world.prompt.requests.size(), 2);
    QCOMPARE(world.prompt.last().title, QStringLiteral("Complete"));
    QCOMPARE(world.prompt.last().text, box);
}

void TestMainWindowProfilesPanel::createRefusedByTheDatabase()
{
    Window world;
    // The tables go only after the window is up, so the window starts normally and just the insert
    // fails.
    DbTestSupport::execAll(DbTestSupport::connection(*world.connector),
                           {"drop table formProfileItems", "drop table formProfiles"});
    world.prompt.answerChoice(1);
    // Capturing starts right before the command, so messages from building the window are not in
    // the log.
    MessageCapture log;
    world.ui->actCreateFormProfile->trigger();
    QCOMPARE(world.prompt.requests.size(), 2);
    QCOMPARE(world.prompt.last().title, QStringLiteral("Error"));
    // The box says what failed; the database's reason goes to the log.
    QCOMPARE(world.prompt.last().text, QStringLiteral("Error inserting to local database"));
    QVERIFY2(log.all().join('\n').contains(QStringLiteral("no such table")),
             qPrintable(log.all().join('\n')));
}

void TestMainWindowProfilesPanel::exportCommand()
{
    Window world;
    world.addProfile(10, QStringLiteral("Root"), QStringLiteral("root-uid"));
    world.addProfile(20, QStringLiteral("Group"), QStringLiteral("group-uid"), 1);
    // Puts profile 20 under profile 10. Only 10 is exported below, yet group-uid.json is expected
    // too, so the export has to follow this link.
    DbTestSupport::insertRow(DbTestSupport::connection(*world.connector), QStringLiteral("formProfileItems"),
                             {{"id", 100}, {"profileId", 10}, {"subProfileId", 20}, {"sortOrder", 0}});
    // A known value, used twice: the folder dialog must start from it, and a cancelled dialog must
    // leave it unchanged.
    UserCacheSettings().setLastUserSelectExportDir(QStringLiteral("/before"));

    // Nothing selected: nothing asked.
    world.window->exportSelectedFormProfile(-1);
    world.window->exportSelectedFormProfile(0);
    QVERIFY(world.prompt.requests.isEmpty());

    // Cancelled folder: nothing written.
    world.prompt.answerPath(QString());
    world.window->exportSelectedFormProfile(10);
    QCOMPARE(world.prompt.requests.size(), 1);
    QCOMPARE(world.prompt.last().kind, PromptRequest::Directory);
    QCOMPARE(world.prompt.last().title, QStringLiteral("Open catalog for export form profile"));
    QCOMPARE(world.prompt.last().directory, QStringLiteral("/before"));
    QVERIFY(world.prompt.last().fileOptions.testFlag(QFileDialog::ShowDirsOnly));
    QVERIFY(world.prompt.last().fileOptions.testFlag(QFileDialog::DontResolveSymlinks));
    QCOMPARE(UserCacheSettings().lastUserSelectExportDir(), QStringLiteral("/before"));

    // A folder that does not exist yet is made.
    const QString folder = world.appDir + QStringLiteral("/exports/new");
    // Clears the earlier requests, so the two counted below are the folder question and the
    // closing message of this export alone.
    world.prompt.clear();
    world.prompt.answerPath(folder);
    world.window->exportSelectedFormProfile(10);
    QCOMPARE(world.prompt.requests.size(), 2);
    QCOMPARE(world.prompt.last().title, QStringLiteral("Complete"));
    QCOMPARE(world.prompt.last().text, QStringLiteral("Export form profile complete"));
    QCOMPARE(UserCacheSettings().lastUserSelectExportDir(), folder);
    // The whole folder is compared, sorted by name, so an unexpected extra file would fail the
    // test as well.
    QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name),
             (QStringList{"group-uid.json", "idRefs", "root-uid.json"}));
}

void TestMainWindowProfilesPanel::exportCommandReportsWhatWasNotWritten_data()
{
    QTest::addColumn<bool>("idRefsBlocked");
    QTest::addColumn<QString>("box");
    QTest::newRow("idRefs") << true << "Can't create idRefs file!. Aborting";
    QTest::newRow("profile file") << false << "Export form profile incomplete: 1 file(s) not written. ";
}

void TestMainWindowProfilesPanel::exportCommandReportsWhatWasNotWritten()
{
    QFETCH(bool, idRefsBlocked);
    QFETCH(QString, box);
    Window world;
    // With the uid "a/b" the profile's file would be a/b.json, inside a folder "a" that does not
    // exist, so that one file cannot be written while idRefs can.
    world.addProfile(10, QStringLiteral("Root"),
                     idRefsBlocked ? QStringLiteral("root-uid") : QStringLiteral("a/b"));
    const QString folder = world.appDir + QStringLiteral("/exports");
    // In the first row a folder named idRefs takes the place of the file, and a folder cannot be
    // opened for writing. In the other row only the export folder itself is made.
    QDir().mkpath(folder + (idRefsBlocked ? QStringLiteral("/idRefs") : QString()));
    world.prompt.answerPath(folder);
    world.window->exportSelectedFormProfile(10);
    QCOMPARE(world.prompt.requests.size(), 2);
    QCOMPARE(world.prompt.last().title, QStringLiteral("Warning"));
    // Only the start is compared, which leaves room for details after it.
    QVERIFY2(world.prompt.last().text.startsWith(box), qPrintable(world.prompt.last().text));
}

void TestMainWindowProfilesPanel::importCommand()
{
    Window world;
    const QString folder = world.appDir + QStringLiteral("/imports");
    writeFile(folder + QStringLiteral("/good.json"), R"({"name":"Good","localUid":"good","items":[]})");
    // idRefs lies beside the profiles, as an export leaves it, and must not be counted as a
    // profile that failed: the message below is still "Complete".
    writeFile(folder + QStringLiteral("/idRefs"), "{}");
    world.prompt.answerPath(folder);
    world.ui->actImportFormProfile->trigger();
    QCOMPARE(world.prompt.requests.at(0).title, QStringLiteral("Open import catalog"));
    QCOMPARE(world.prompt.last().title, QStringLiteral("Complete"));
    QCOMPARE(world.prompt.last().text, QStringLiteral("Import form profile complete"));
    QCOMPARE(UserCacheSettings().lastUserSelectExportDir(), folder);
    // localUid from the file ends up in tempId, and the imported profile is marked as edited.
    QCOMPARE(DbTestSupport::rows(DbTestSupport::connection(*world.connector),
                                 QStringLiteral("select name, tempId, edited from formProfiles")),
             QStringLiteral("Good|good|1"));

    // A file that holds no profile is counted; the good ones are there already.
    writeFile(folder + QStringLiteral("/broken.json"), "[]");
    world.prompt.clear();
    world.prompt.answerPath(folder);
    world.ui->actImportFormProfile->trigger();
    QCOMPARE(world.prompt.last().title, QStringLiteral("Warning"));
    QVERIFY2(world.prompt.last().text.startsWith(
                 QStringLiteral("Import form profile incomplete: 1 profile(s) not imported.")),
             qPrintable(world.prompt.last().text));
    // good.json was read a second time in the same run, and the count of 1 shows that it made no
    // second record.
    QCOMPARE(DbTestSupport::scalar(DbTestSupport::connection(*world.connector),
                                   QStringLiteral("select count(*) from formProfiles"))
                 .toInt(),
             1);

    // A cancelled folder imports nothing.
    world.prompt.clear();
    world.prompt.answerPath(QString());
    world.ui->actImportFormProfile->trigger();
    QCOMPARE(world.prompt.requests.size(), 1);
}

void TestMainWindowProfilesPanel::sendCommandWithoutEditedProfiles()
{
    Window world;
    // The record exists but does not count as edited, so this covers more than an empty table:
    // there is a profile, and still nothing to send.
    world.addProfile(10, QStringLiteral("Root"), QStringLiteral("root-uid"));
    world.ui->actionSend_form_profiles->trigger();
    QCOMPARE(world.prompt.requests.size(), 1);
    QCOMPARE(world.prompt.last().title, QStringLiteral("Information"));
    QCOMPARE(world.prompt.last().text, QStringLiteral("No edited profiles for sending"));
    QVERIFY(!QFile::exists(world.appDir + QStringLiteral("/sendFiles/send.zip")));
}

void TestMainWindowProfilesPanel::sendCommandThatCannotWriteWarns()
{
    Window world;
    // The row is written directly, to set both edited and a tempId that leads out of the folder.
    // From sendFiles, "../up" would end at up.json in the application folder, and the checks below
    // expect neither that file nor a package.
    DbTestSupport::insertRow(
        DbTestSupport::connection(*world.connector), QStringLiteral("formProfiles"),
        {{"id", 10}, {"dealerId", 1001}, {"name", "Root"}, {"edited", 1}, {"tempId", "../up"}});
    world.ui->tbProfilesTreeUpload->click();
    QCOMPARE(world.prompt.requests.size(), 1);
    QCOMPARE(world.prompt.last().title, QStringLiteral("Warning"));
    QVERIFY(world.prompt.last().text.startsWith(QStringLiteral("The form profiles were not sent: ")));
    QVERIFY(!QFile::exists(world.appDir + QStringLiteral("/up.json")));
    QVERIFY(!QFile::exists(world.appDir + QStringLiteral("/sendFiles/send.zip")));
}

void TestMainWindowProfilesPanel::sendCommandOffline()
{
    Window world;
    // No tempId is given here, so the file in the package folder takes its name from the id:
    // 10.json.
    DbTestSupport::insertRow(DbTestSupport::connection(*world.connector), QStringLiteral("formProfiles"),
                             {{"id", 10}, {"dealerId", 1001}, {"name", "Root"}, {"edited", 1}});
    world.ui->actSendFormProfiles->trigger();
    // The package is made; the offline login stops its sending.
    QCOMPARE(world.prompt.requests.size(), 1);
    QCOMPARE(world.prompt.last().text, QStringLiteral("You not logined to server. Login first"));
    QVERIFY(QFile::exists(world.appDir + QStringLiteral("/sendFiles/send.zip")));
    QVERIFY(QFile::exists(world.appDir + QStringLiteral("/sendFiles/10.json")));
    // No status window may be left behind by a sending that never began.
    QVERIFY(!world.window->statusWindow());
}

void TestMainWindowProfilesPanel::profilePreviewRestoresTheLocaleOnEscape()
{
    Window world;
    world.window->openProject(world.makeProject(QStringLiteral("-500")));
    FormProject* project = world.session.currentProject();
    QVERIFY(project);
    // Sets the designer's language to a known value, the one that has to be back after Escape.
    project->setCurrentLocale(QStringLiteral("en_US"));
    // Removes viewers that are open by now, so the counts below cover only what the preview opens.
    qDeleteAll(viewers());

    for (int round = 0; round < 2; ++round) {
        // Queued in each round, since one call answers one dialog.
        answerResolution(true);
        world.ui->actFormProfilePreview->trigger();
        // One viewer at a time: the second preview replaced the first.
        QCOMPARE(viewers().size(), 1);
        FormViewer* viewer = viewers().first();
        QVERIFY(viewer->isVisible());
        QVERIFY(!viewer->isFullScreen());
        QCOMPARE(world.ops.formViewerRuns.last(), true);
    }
    // The preview switched the language; leaving it with Escape brings the designer's back.
    project->setCurrentLocale(QStringLiteral("ru_RU"));
    QTest::keyClick(viewers().first(), Qt::Key_Escape);
    QCOMPARE(project->currentLocale(), QStringLiteral("en_US"));
}

void TestMainWindowProfilesPanel::editorPreviewShowsTheFormAlone()
{
    Window world;
    world.window->openProject(world.makeProject(QStringLiteral("-501")));
    WidgetEditor* editor = world.window->editor();
    QVERIFY(editor);
    qDeleteAll(viewers());

    // A form without a profile is shown alone; the profile of the preview stays.
    editor->setFormProfileId(0);
    // A marker: 55 must survive the first preview, while the second has to replace it with 4242.
    previewFormProfileId = 55;
    answerResolution(true);
    // Emits the editor's signal as a request for a preview would. The dialog is answered and the
    // viewer is open by the time emit returns, so the checks can follow directly.
    emit editor->needPreview();
    QCOMPARE(viewers().size(), 1);
    QVERIFY(viewers().first()->widgetsController(QStringLiteral("preview")));
    QCOMPARE(previewFormProfileId, qint64(55));
    QCOMPARE(world.ops.formViewerRuns.last(), true);

    // A form of a profile runs the profile preview from it, beside the form's viewer.
    editor->setFormProfileId(4242);
    answerResolution(true);
    emit editor->needPreview();
    QCOMPARE(previewFormProfileId, qint64(4242));
    // The form's viewer from the first step is still open. Only a repeated profile preview
    // replaces its predecessor; the two kinds stand side by side.
    QCOMPARE(viewers().size(), 2);
}

// Goes through both ways into a preview, the panel's action and the editor's signal, because each
// asks for the resolution and has to stop when that is cancelled. Each needs its own queued
// answer.
void TestMainWindowProfilesPanel::cancelledResolutionStartsNoPreview()
{
    Window world;
    world.window->openProject(world.makeProject(QStringLiteral("-502")));
    qDeleteAll(viewers());
    answerResolution(false);
    world.ui->actFormProfilePreview->trigger();
    QVERIFY(viewers().isEmpty());
    answerResolution(false);
    emit world.window->editor()->needPreview();
    QVERIFY(viewers().isEmpty());
}

// Supplies a main() with a QApplication, which the widgets need. The moc output is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestMainWindowProfilesPanel)
#include "test_mainwindow_profilespanel.moc"
