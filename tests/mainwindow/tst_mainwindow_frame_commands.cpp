// The main window's project and skin commands on real store folders: new, open, save,
// save as and build of projects, new and build of skins, the project's translations and
// the root form profile bound to the project.

#include "basewidgetscontroller.h"
#include "boxdataloader.h"
#include "dbtestconnection.h"
#include "filesafety.h"
#include "mainwindowfixture.h"
#include "modaldriver.h"
#include "structuretree.h"
#include "testfiles.h"
#include "widgeteditor.h"
#include "widgetnames.h"

#include <QDirIterator>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTableView>

#include <sys/stat.h>

using namespace MainWindowFixture;

// Triggers the main window's actions and then compares the store folders, the session, the status
// labels and the recorded prompts with what the command should have left. A test builds its own
// fixture, either a bare window or one with a project already open, so no state passes from one
// test to the next. Answers to dialogs and path questions are queued before the action is
// triggered, because the command asks while it runs. Failures are provoked through the file
// system, with a file where a folder is needed or a folder in the way of a file, or by changing
// the profile table in the database.
class TestMainWindowCommands : public QObject
{
    Q_OBJECT

private slots:
    void newProject();
    void newProjectsInOneSecond();
    void newProjectCancelled();
    // Qt Test calls a slot whose name ends in _data first, then runs the slot of the same name
    // once for each row it added. The names must stay paired, or the rows are not used.
    void newProjectOrSkinFailureWarns_data();
    void newProjectOrSkinFailureWarns();
    void openProjectFromServerRoad_data();
    void openProjectFromServerRoad();
    void saveProjectClearsUndo();
    void saveProjectAsSuffix_data();
    void saveProjectAsSuffix();
    void saveProjectAsMovesScreens();
    void saveProjectAsFailures();
    void saveProjectAsMakesFoldersNotWritableByOthers();
    void saveStopsAtTheFirstFailure_data();
    void saveStopsAtTheFirstFailure();
    void openingMixedSavesKeepsEveryForm_data();
    void openingMixedSavesKeepsEveryForm();
    void openingRemovesOldOwnLeftovers_data();
    void openingRemovesOldOwnLeftovers();
    void buildProject();
    void buildProjectWithoutProject();
    void buildProjectFailureWarns();
    void buildProjectWithUnreadableForm_data();
    void buildProjectWithUnreadableForm();
    void newThemeAndBuild();
    void buildThemeWithoutSkin();
    void buildAllAsksTwice();
    void projectLocalisation();
    void localisationSettlesUnsavedScreens_data();
    void localisationSettlesUnsavedScreens();
    void localisationReopensAfterAPartSave();
    void boundProfileCheckedAfterDownload();
    void defaultProfileFailure();
};

namespace {

// Answers the next line edit dialog with the text, or cancels it.
void answerLineDialog(const QString& text)
{
    // Must be called before the action is triggered, since the dialog runs inside the trigger. The
    // text is captured by value because the handler runs after this function has returned. An
    // empty text means cancel, so an accepted empty name can't be tested through here.
    ModalDriver::onModal(QStringLiteral("LineEditDialog"), [text](QDialog* dialog) {
        if (text.isEmpty()) {
            dialog->reject();
            return;
        }
        // The text is set before the click on the button, and both controls are found by object
        // name, so renaming them in the dialog breaks every test that names a project or skin.
        dialog->findChild<QLineEdit*>(QStringLiteral("leInputValue"))->setText(text);
        dialog->findChild<QPushButton*>(QStringLiteral("obOk"))->click();
    });
}

// The store names a project's folder after its id, so the id is read back from the last folder of
// the path: ".../-901/projectFile.pmfpro" gives -901. A folder name that is no number gives 0.
qint64 folderId(const QString& path)
{
    return QFileInfo(path).absoluteDir().dirName().toLongLong();
}

// A window with project -901 made in the store and already open. Tests can count prompts from
// zero, as those of the opening are dropped.
struct ProjectWindow : Window
{
    ProjectWindow()
    {
        path = makeProject(QStringLiteral("-901"));
        window->openProject(path);
        folder = QFileInfo(path).absolutePath();
        // Opening may have asked or warned about something; without this the exact counts of
        // requests in the tests would depend on it.
        prompt.clear();
    }
    QString form(const QString& name) const { return folder + QLatin1Char('/') + name; }
    // Opens a form in an editor by emitting the structure tree's own signal, so the window's
    // normal handler does the work. The opened form is then what window->editor() returns. The
    // plug-in id stays -1 for forms that belong to no plug-in.
    void open(const QString& file, qint64 plugin = -1)
    {
        emit ui->wgStructureTree->openEditorWithParameters(file, -1, -1, -1, plugin, QString(), QString(),
                                                           false);
    }
    // The project file itself; folder below is its directory without a trailing slash, which is
    // why form() adds one.
    QString path;
    QString folder;
};

// Every form file below the folder by its path relative to the folder, with its bytes.
QMap<QString, QByteArray> formFilesIn(const QString& folder)
{
    // A map keyed by relative path is sorted, so two results can be compared directly whatever
    // order the iterator walked the files in, and copies in different folders compare equal.
    QMap<QString, QByteArray> forms;
    // The filter leaves out the project file, as "*.pmf" does not match "projectFile.pmfpro". With
    // only files asked for, a folder that a test puts in the place of a form is not listed either.
    QDirIterator it(folder, {QStringLiteral("*.pmf")}, QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        forms.insert(QDir(folder).relativeFilePath(path), TestFiles::readFile(path));
    }
    return forms;
}

// A copy of the folder's entries (sub-folders included) in a new folder.
void copyTree(const QString& from, const QString& to)
{
    // Only files are walked, so an empty sub-folder is not copied. Hidden files are included to
    // make the copy complete.
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(path);
        // A failed check here returns from this helper alone: the test is marked as failed, but
        // the caller goes on. The target must be a new folder, because QFile::copy refuses to
        // overwrite an existing file.
        QVERIFY(QDir().mkpath(QFileInfo(target).absolutePath()));
        QVERIFY2(QFile::copy(path, target), qPrintable(target));
    }
}

}  // namespace

void TestMainWindowCommands::newProject()
{
    Window w;
    // Taken before the trigger, so that the id made during the command can't be earlier than this.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    answerLineDialog(QStringLiteral("Summer screens"));
    w.ui->actionNewProject->trigger();
    FormProject* project = w.session.currentProject();
    QVERIFY(project);
    const qint64 id = folderId(project->fileName());
    // A local project's id is the negated time of its making in seconds. With now = 1000 the
    // accepted ids run from -1005 to -1000, which leaves five seconds for a slow run.
    QVERIFY2(id <= -now && id >= -now - 5, qPrintable(QString::number(id)));
    QCOMPARE(QFileInfo(project->fileName()).fileName(), QStringLiteral("projectFile.pmfpro"));
    // The store path is joined to the id with no slash between, so it has to end in one. Cleaning
    // both sides keeps a doubled or trailing separator from failing the comparison.
    QCOMPARE(QDir::cleanPath(QFileInfo(project->fileName()).absolutePath()),
             QDir::cleanPath(DesignerSettings::storeFormsPath() + QString::number(id)));
    QVERIFY(QFileInfo::exists(project->fileName()));
    // The title typed in the dialog is not part of the folder name; it is looked up by the id.
    QCOMPARE(FileDescriptorNameRefs().displayName(id), QStringLiteral("Summer screens"));
    // The status label shows the id without its minus sign, hence -id.
    QCOMPARE(w.window->projectStatusLabel()->text(),
             QStringLiteral("Active project: %1 Summer screens").arg(-id));
    QVERIFY(w.window->editor());
}

// Ids come from the clock in seconds, and two projects made straight after each other normally
// fall into the same second. The second one must still get an id, a folder and a name of its own.
void TestMainWindowCommands::newProjectsInOneSecond()
{
    Window w;
    QList<qint64> ids;
    for (const QString& title : {QStringLiteral("First"), QStringLiteral("Second")}) {
        answerLineDialog(title);
        w.ui->actionNewProject->trigger();
        ids << folderId(w.session.currentProject()->fileName());
    }
    QVERIFY(ids.at(0) != ids.at(1));
    // The names are read only after both projects exist, so a second project that took over the
    // first one's entry would show up here.
    const FileDescriptorNameRefs refs;
    QCOMPARE(refs.displayName(ids.at(0)), QStringLiteral("First"));
    QCOMPARE(refs.displayName(ids.at(1)), QStringLiteral("Second"));
    for (qint64 id : ids)
        QVERIFY(QFileInfo::exists(DesignerSettings::storeFormsPath() + QString::number(id)
                                  + QStringLiteral("/projectFile.pmfpro")));
}

void TestMainWindowCommands::newProjectCancelled()
{
    // Starts with an open project, because a cancelled name must leave that project open as well
    // as make no new one.
    ProjectWindow w;
    FormProject* before = w.session.currentProject();
    answerLineDialog(QString());
    w.ui->actionNewProject->trigger();
    QCOMPARE(w.session.currentProject(), before);
    // The whole store is listed, so a folder made before the question and left behind after the
    // cancel would fail the test.
    QCOMPARE(QDir(DesignerSettings::storeFormsPath()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("-901")});
}

void TestMainWindowCommands::newProjectOrSkinFailureWarns_data()
{
    // Selects the command under test: true for a new skin, false for a new project.
    QTest::addColumn<bool>("skin");
    QTest::newRow("project") << false;
    QTest::newRow("skin") << true;
}

void TestMainWindowCommands::newProjectOrSkinFailureWarns()
{
    QFETCH(bool, skin);
    ProjectWindow w;
    // A file where the store folder should be: no new folder can be made in it.
    const QString store = skin ? DesignerSettings::storeSkinsPath() : DesignerSettings::storeFormsPath();
    // This also deletes the files of the project that is open, which is harmless here as nothing
    // is read from them again.
    QDir(store).removeRecursively();
    // Cleaning the path drops the trailing slash of the store path; with it the name could not be
    // opened as a file.
    TestFiles::writeFile(QDir::cleanPath(store), "not a folder");
    answerLineDialog(QStringLiteral("Cannot be"));
    (skin ? w.ui->actionNewTheme : w.ui->actionNewProject)->trigger();
    // Exactly one request: the name comes from the line edit dialog, which is not a recorded
    // prompt, so only the warning is counted.
    QCOMPARE(w.prompt.requests.size(), 1);
    QCOMPARE(w.prompt.last().title, QStringLiteral("Warning"));
    QVERIFY2(w.prompt.last().text.startsWith(skin ? QStringLiteral("The new theme ")
                                                  : QStringLiteral("The new project ")),
             qPrintable(w.prompt.last().text));
    QVERIFY(w.prompt.last().text.contains(QStringLiteral("could not be created: ")));
    // A failed skin leaves the open project alone, while a failed project ends with none open, as
    // the old one is closed before the new one is made.
    if (skin) {
        QVERIFY(w.session.currentProject());
        QCOMPARE(w.window->skinStatusLabel()->text(), QStringLiteral("No open theme"));
    } else {
        // The previous project was closed first.
        QVERIFY(!w.session.currentProject());
    }
}

void TestMainWindowCommands::openProjectFromServerRoad_data()
{
    // Both kinds share one dialog class, OpenLocalProjectDialog; the row chooses the action that
    // shows it.
    QTest::addColumn<bool>("skins");
    QTest::newRow("project") << false;
    QTest::newRow("skin") << true;
}

void TestMainWindowCommands::openProjectFromServerRoad()
{
    QFETCH(bool, skins);
    Window w;
    // Clicking the server button from inside the dialog makes the window note what it is to load
    // once the server side is ready.
    ModalDriver::onModal(QStringLiteral("OpenLocalProjectDialog"), [](QDialog* dialog) {
        dialog->findChild<QPushButton*>(QStringLiteral("pbLoadFromServer"))->click();
    });
    (skins ? w.ui->actionOpenTheme : w.ui->actOpenProject)->trigger();
    // The two actions must not be mixed up after the shared dialog: the pending action has to
    // match the kind that was asked for.
    QCOMPARE(w.window->pendingServerAction(), skins ? MainWindow::LoadSkin : MainWindow::LoadProject);
    // (The download itself refuses the offline login: the server commands' own tests.)
    w.prompt.clear();

    // Cancelled: nothing.
    ModalDriver::onModal(QStringLiteral("OpenLocalProjectDialog"), [](QDialog* dialog) { dialog->reject(); });
    (skins ? w.ui->actionOpenTheme : w.ui->actOpenProject)->trigger();
    // Neither the server choice before nor the cancel may have opened anything, so both the
    // project and the theme are checked in either row.
    QVERIFY(!w.session.currentProject());
    QVERIFY(!w.session.currentTheme());
    QCOMPARE(w.prompt.requests.size(), 0);
}

void TestMainWindowCommands::saveProjectClearsUndo()
{
    ProjectWindow w;
    const QString payment = w.form(WidgetNames::paymentFormFileName());
    w.open(payment);
    WidgetEditor* editor = w.window->editor();
    // The command needs a selected widget to work on; the check for one undo record below confirms
    // that it really changed something.
    editor->setWidgetSelected(editor->widgets().at(1), true);
    // The slot is called by its name, so the compiler does not notice a rename. invokeMethod
    // returns false when the slot is not found, which is why its result is checked.
    QVERIFY(QMetaObject::invokeMethod(editor, "on_actBringToBack_triggered"));
    QCOMPARE(w.window->undoRecords().size(), 1);
    // The form is cut to two bytes behind the editor's back. More than 10 bytes after the save
    // therefore proves that the form was written again, and not merely that the file was there.
    TestFiles::writeFile(payment, QByteArrayLiteral("{}"));
    w.ui->actionSaveProject->trigger();
    QCOMPARE(w.window->undoRecords().size(), 0);
    QVERIFY(TestFiles::readFile(payment).size() > 10);
    QCOMPARE(w.prompt.requests.size(), 0);
}

void TestMainWindowCommands::saveProjectAsSuffix_data()
{
    // The name given in the file dialog and the name the project must end up with.
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("saved");
    QTest::newRow("no suffix") << "copy"
                               << "copy.pmfpro";
    QTest::newRow("suffix") << "copy.pmfpro"
                            << "copy.pmfpro";
    // A name that has ".pmfpro" somewhere inside is kept as it is; nothing is added to
    // "copy.pmfpro.bak".
    QTest::newRow("suffix inside") << "copy.pmfpro.bak"
                                   << "copy.pmfpro.bak";
    // The search for the suffix minds the case, so "copy.PMFPRO" counts as having none and gets
    // ".pmfpro" added.
    QTest::newRow("other case") << "copy.PMFPRO"
                                << "copy.PMFPRO.pmfpro";
}

void TestMainWindowCommands::saveProjectAsSuffix()
{
    QFETCH(QString, chosen);
    QFETCH(QString, saved);
    ProjectWindow w;
    // Nothing here makes this folder, so the save has to create it on its own.
    const QString target = w.appDir + QStringLiteral("/elsewhere/");
    w.prompt.answerPath(target + chosen);
    w.ui->actionSaveProjectAs->trigger();
    QCOMPARE(w.prompt.requests.first().kind, PromptRequest::SaveFile);
    QCOMPARE(w.prompt.requests.first().title, QStringLiteral("Save file"));
    QCOMPARE(w.prompt.requests.first().filter, QStringLiteral("Project files(*.pmfpro)"));
    // With an empty directory the window leaves the starting folder of the dialog open.
    QCOMPARE(w.prompt.requests.first().directory, QString());
    QVERIFY(QFileInfo(target + saved).isFile());
    // After saving under another name the session works on the new file, not on the one it was
    // opened from.
    QCOMPARE(w.session.currentProject()->fileName(), target + saved);
}

void TestMainWindowCommands::saveProjectAsMovesScreens()
{
    ProjectWindow w;
    // A plug-in screen shown in an editor, a provider input screen and a screen never opened.
    const QString pluginForm = w.form(QStringLiteral("providerPluginForms/77/plugin_start.pmf"));
    const QString providerForm = w.form(QStringLiteral("provider_forms/provider_42_1.pmf"));
    for (const QString& file : {pluginForm, providerForm}) {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QVERIFY(QFile::copy(w.form(WidgetNames::paymentFormFileName()), file));
    }
    // The id is larger than a 32-bit integer can hold (2147483647), so an id cut short on its way
    // to the folder name would be noticed. It also differs on purpose from the folder 77 the file
    // lies in.
    w.open(pluginForm, 5000000000LL);
    w.open(providerForm);
    w.open(w.form(WidgetNames::messageFormFileName()));
    const QString target = w.appDir + QStringLiteral("/moved");
    w.prompt.answerPath(target + QStringLiteral("/moved.pmfpro"));
    w.ui->actionSaveProjectAs->trigger();
    // The one request is the question for the path; a second would be a warning.
    QCOMPARE(w.prompt.requests.size(), 1);
    QVERIFY(QFileInfo(target + QStringLiteral("/moved.pmfpro")).isFile());
    // An opened plug-in screen is saved under the id it was opened with, so it lands in 5000000000
    // although it was read from 77.
    QVERIFY(QFileInfo(target + QStringLiteral("/providerPluginForms/5000000000/plugin_start.pmf")).isFile());
    QVERIFY(QFileInfo(target + QStringLiteral("/provider_forms/provider_42_1.pmf")).isFile());
    QVERIFY(QFileInfo(target + QLatin1Char('/') + WidgetNames::messageFormFileName()).isFile());
    // Unopened screens came along with the folder.
    QVERIFY(QFileInfo(target + QLatin1Char('/') + WidgetNames::checksViewFileName()).isFile());
    // The editors' screens were written below the new folder, and the session must follow them
    // there.
    QCOMPARE(w.session.currentProject()->fileName(), target + QStringLiteral("/moved.pmfpro"));
    // The old folder is untouched.
    QVERIFY(QFileInfo(w.path).isFile());
}

void TestMainWindowCommands::saveProjectAsFailures()
{
    ProjectWindow w;
    // A folder that is a file: the copy of the project folder fails.
    const QString blocker = w.appDir + QStringLiteral("/blocker");
    // A path below a plain file can't be created, whatever rights the user running the test has.
    TestFiles::writeFile(blocker, QByteArrayLiteral("x"));
    w.prompt.answerPath(blocker + QStringLiteral("/copy.pmfpro"));
    w.ui->actionSaveProjectAs->trigger();
    // Two requests are the question for the path and the warning that follows it.
    QCOMPARE(w.prompt.requests.size(), 2);
    QCOMPARE(w.prompt.last().title, QStringLiteral("Warning"));
    QVERIFY2(w.prompt.last().text.startsWith(QStringLiteral("The project folder can't be copied to")),
             qPrintable(w.prompt.last().text));
    // A failed copy must not switch the session to a file that was never written.
    QCOMPARE(w.session.currentProject()->fileName(), w.path);

    // A project file name taken by a folder: the save fails, the undo steps stay.
    WidgetEditor* editor = w.window->editor();
    // Makes one undo step, so that the failed save below has something it could wrongly clear.
    editor->setWidgetSelected(editor->widgets().at(1), true);
    QVERIFY(QMetaObject::invokeMethod(editor, "on_actBringToBack_triggered"));
    const QString taken = w.appDir + QStringLiteral("/taken/copy.pmfpro");
    // Creates a folder that is itself called copy.pmfpro. Its parent is usable, so the copy of the
    // project folder gets through and the failure comes from writing the project file.
    QDir().mkpath(taken);
    w.prompt.clear();
    w.prompt.answerPath(taken);
    w.ui->actionSaveProjectAs->trigger();
    QCOMPARE(w.prompt.requests.size(), 2);
    QVERIFY2(w.prompt.last().text.startsWith(QStringLiteral("The project was not saved:")),
             qPrintable(w.prompt.last().text));
    // Undo steps are cleared only by a save that worked; otherwise the user would lose the way
    // back while the changes are still unsaved.
    QCOMPARE(w.window->undoRecords().size(), 1);
    QCOMPARE(w.session.currentProject()->fileName(), w.path);
}

void TestMainWindowCommands::saveProjectAsMakesFoldersNotWritableByOthers()
{
    ProjectWindow w;
    const QString pluginForm = w.form(QStringLiteral("providerPluginForms/77/plugin_start.pmf"));
    QDir().mkpath(QFileInfo(pluginForm).absolutePath());
    QVERIFY(QFile::copy(w.form(WidgetNames::paymentFormFileName()), pluginForm));
    // The screen has to be open: its folder in the target is named after the id given here and
    // does not exist in the source, so the save of the screen has to make it.
    w.open(pluginForm, 5000000000LL);
    // Two levels are missing, "shared" and "moved", so the parent made along the way is tested
    // too.
    const QString target = w.appDir + QStringLiteral("/shared/moved");
    w.prompt.answerPath(target + QStringLiteral("/moved.pmfpro"));
    // A umask that lets the group write: the new folders still are not.
    const mode_t previous = ::umask(0002);
    // The umask belongs to the whole process, so no check that could return early may stand
    // between setting it and putting it back. With 0002 a plain mkdir of mode 0777 gives 0775,
    // which the group may write to.
    w.ui->actionSaveProjectAs->trigger();
    ::umask(previous);
    QCOMPARE(w.prompt.requests.size(), 1);
    QVERIFY(QFileInfo(target + QStringLiteral("/providerPluginForms/5000000000/plugin_start.pmf")).isFile());
    // The project folder and its parent, and the folder that only the plug-in screen's save made.
    for (const QString& folder : {w.appDir + QStringLiteral("/shared"), target,
                                  target + QStringLiteral("/providerPluginForms/5000000000")}) {
        const QFileDevice::Permissions permissions = QFile::permissions(folder);
        QVERIFY2(!(permissions & (QFileDevice::WriteGroup | QFileDevice::WriteOther)), qPrintable(folder));
        // Others can still pass through the folder, so the rights were narrowed only for writing
        // and not closed altogether.
        QVERIFY(permissions & QFileDevice::ExeOther);
    }
}

void TestMainWindowCommands::saveStopsAtTheFirstFailure_data()
{
    QTest::addColumn<QString>("failing");  // what cannot be written
    // The project file is written before the forms, so with this row no form at all may change.
    QTest::newRow("project file") << "projectFile.pmfpro";
    // With this row the project file can be written, but the save has to stop before the message
    // form.
    QTest::newRow("first form") << "payment_form.pmf";
}

// A save whose project file (or a form) cannot be written writes nothing after it, so that
// the folder never holds forms newer than its project file, and says why.
void TestMainWindowCommands::saveStopsAtTheFirstFailure()
{
    QFETCH(QString, failing);
    ProjectWindow w;
    // Both forms get an unsaved change. The message form comes after either failing file, so it
    // shows whether the save went on.
    const QStringList forms{WidgetNames::paymentFormFileName(), WidgetNames::messageFormFileName()};
    for (const QString& form : forms) {
        w.open(w.form(form));
        WidgetEditor* editor = w.window->editor();
        editor->setWidgetSelected(editor->widgets().at(1), true);
        QVERIFY(QMetaObject::invokeMethod(editor, "on_actBringToBack_triggered"));
    }
    // One step for each of the two forms; the same number must be left after the failed save.
    QCOMPARE(w.window->undoRecords().size(), 2);
    // A folder in the way of the file.
    QVERIFY(QFile::remove(w.form(failing)));
    // A folder of the same name can't be replaced by a file, so the write fails even when the
    // tests run with full rights.
    QVERIFY(QDir().mkpath(w.form(failing)));
    // Taken after the blocking folder is in place, so the only differences it can show are those
    // the save makes.
    const QMap<QString, QByteArray> before = formFilesIn(w.folder);

    w.ui->actionSaveProject->trigger();
    QCOMPARE(w.prompt.requests.size(), 1);
    QCOMPARE(w.prompt.last().title, QStringLiteral("Warning"));
    const QString text = w.prompt.last().text;
    QVERIFY2(text.startsWith(QStringLiteral("The project was not saved:\n%1: ")
                                 .arg(QDir::toNativeSeparators(w.form(failing)))),
             qPrintable(text));
    // The message names only the file that stopped the save; naming the message form as well would
    // mean that the save had tried it.
    QVERIFY2(!text.contains(WidgetNames::messageFormFileName()), qPrintable(text));
    // Compares bytes, so the message form's unsaved change must not have reached the disk.
    QCOMPARE(formFilesIn(w.folder), before);
    QCOMPARE(w.window->undoRecords().size(), 2);
}

void TestMainWindowCommands::openingMixedSavesKeepsEveryForm_data()
{
    // Numbers 1 and 2 refer to the two copies of the folder that the test makes, and the rows
    // combine them in different ways.
    QTest::addColumn<int>("projectSave");  // the save whose project file lies in the folder
    QTest::addColumn<int>("formsSave");  // the save whose forms lie there
    QTest::newRow("project file older than its forms") << 1 << 2;
    QTest::newRow("project file newer than its forms") << 2 << 1;
    QTest::newRow("one save") << 2 << 2;
}

// The project file of one save beside the forms of another, as a save cut off half-way
// leaves them: opening the project writes over none of the forms.
void TestMainWindowCommands::openingMixedSavesKeepsEveryForm()
{
    QFETCH(int, projectSave);
    QFETCH(int, formsSave);
    Window w;
    const QString path = w.makeProject(QStringLiteral("-905"));
    const QString folder = QFileInfo(path).absolutePath();
    const QString projectName = QFileInfo(path).fileName();
    const QString quickSearch = QStringLiteral("providerQuickSearch/providerQuickSearch_1.pmf");
    const QString popup = QStringLiteral("popupWidgets/popupWidget_1.pmf");
    // Save 1: the new project as it was made, before it was first opened.
    const QString first = w.appDir + QStringLiteral("/save1");
    // Copied before the project is opened, because the first opening already adds the quick search
    // screen to the folder.
    copyTree(folder, first);
    // Save 2: the quick search screen that the first opening made, edited, and a new popup.
    w.window->openProject(path);
    w.prompt.clear();
    const QString quickSearchPath = folder + QLatin1Char('/') + quickSearch;
    // The screen's bytes as the opening made them, kept to prove further down that save 2 really
    // holds an edited one.
    const QByteArray madeQuickSearch = TestFiles::readFile(quickSearchPath);
    QVERIFY(!madeQuickSearch.isEmpty());
    emit w.ui->wgStructureTree->openEditorWithParameters(quickSearchPath, -1, -1, -1, -1, QString(),
                                                         QString(), false);
    WidgetEditor* editor = w.window->editor();
    QVERIFY(editor);
    editor->setWidgetSelected(editor->widgets().at(1), true);
    QVERIFY(QMetaObject::invokeMethod(editor, "on_actBringToBack_triggered"));
    // The popup exists only in save 2, which later tells the two sets of forms apart.
    QVERIFY(w.session.currentProject()->createPopupWidgetScreen(QStringLiteral("Offer")));
    w.ui->actionSaveProject->trigger();
    QCOMPARE(w.prompt.requests.size(), 0);
    // If the edit had not changed the file, a blank screen written over it could not be told from
    // the edited one, and the test would prove nothing.
    QVERIFY(TestFiles::readFile(quickSearchPath) != madeQuickSearch);
    const QString second = w.appDir + QStringLiteral("/save2");
    copyTree(folder, second);

    // Save numbers start at 1 and the array at 0, hence the -1 below. With projectSave 1 and
    // formsSave 2 the folder gets the forms of save2 and the project file of save1.
    const QString saves[] = {first, second};
    const QString mixed = w.appDir + QStringLiteral("/mixed");
    copyTree(saves[formsSave - 1], mixed);
    // The copied project file has to go first, as QFile::copy does not replace an existing file.
    QVERIFY(QFile::remove(mixed + QLatin1Char('/') + projectName));
    QVERIFY(QFile::copy(saves[projectSave - 1] + QLatin1Char('/') + projectName,
                        mixed + QLatin1Char('/') + projectName));
    const QMap<QString, QByteArray> before = formFilesIn(mixed);
    // Checks the mixture itself: the popup must be there exactly when the forms come from save 2.
    QCOMPARE(before.contains(popup), formsSave == 2);

    w.window->openProject(mixed + QLatin1Char('/') + projectName);
    FormProject* project = w.session.currentProject();
    QCOMPARE(project->fileName(), mixed + QLatin1Char('/') + projectName);
    const QMap<QString, QByteArray> after = formFilesIn(mixed);
    // Only forms that were there before are compared, so the opening may add new ones but may not
    // change or remove an old one.
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key()));
    // The project's quick search screen is the edited one, not a new blank one.
    QVERIFY(!project->providerQuickSearchScreens.isEmpty());
    // The forms of save 1 have no quick search screen yet, so there the opening has to make one.
    // Those of save 2 have it, and then the set of files must stay the same too, even with a
    // project file written before that screen existed.
    if (formsSave == 2) {
        QCOMPARE(project->providerQuickSearchScreens.keys(), QList<int>{1});
        QCOMPARE(after.keys(), before.keys());
    }
}

void TestMainWindowCommands::openingRemovesOldOwnLeftovers_data()
{
    // Both openings clean up their folder, and the row picks which of them is tested.
    QTest::addColumn<bool>("skin");
    QTest::newRow("project") << false;
    QTest::newRow("skin") << true;
}

// A project or skin kept outside the data folder: opening it removes what a cut-off save
// of an earlier run left in its folder, and nothing else.
void TestMainWindowCommands::openingRemovesOldOwnLeftovers()
{
    QFETCH(bool, skin);
    Window w;
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    // The space in the name is carried into the name of the staging folder next to it,
    // ".pelmark-new.kept here".
    const QString folder = elsewhere.path() + QStringLiteral("/kept here");
    QString file;
    if (skin) {
        file = folder + QStringLiteral("/skin.qrc");
        QDir().mkpath(folder);
        // Made by an object that lives only in this block, so the window later opens a skin that
        // exists just as files.
        TerminalTheme theme;
        QVERIFY2(theme.createNew(file), qPrintable(theme.errorString()));
    } else {
        file = folder + QStringLiteral("/work.pmfpro");
        // A session of its own keeps this project out of the window's session. It is declared
        // before the project, which holds a pointer to it, so it is destroyed after it.
        SessionManager scratch;
        FormProject project(&scratch);
        QVERIFY2(project.createNew(file), qPrintable(project.errorString()));
    }
    // Leftovers are also placed one level down, to show that the cleaning is not limited to the
    // top folder.
    const QString sub = folder + (skin ? QStringLiteral("/images") : QStringLiteral("/popupWidgets"));
    QVERIFY(QDir().mkpath(sub));
    // An hour before the program started, which marks a file as coming from an earlier run.
    const QDateTime old = FileSafety::programStart().addSecs(-3600);
    // Left by an earlier run: staged files and a staging folder of a replacement.
    const QStringList ownOld{folder + QStringLiteral("/.pelmark-tmp.styles.Ab3dE9"),
                             sub + QStringLiteral("/.pelmark-tmp.picture.png.Qw12Er"),
                             folder + QStringLiteral("/.pelmark-new.other/file.txt"),
                             elsewhere.path() + QStringLiteral("/.pelmark-new.kept here/file.txt")};
    // Being written by this run, and others' files with names like the program's.
    const QStringList kept{folder + QStringLiteral("/.pelmark-tmp.gradients.Zx98Yw"),
                           folder + QStringLiteral("/.pelmark-tmp.styles"),
                           folder + QStringLiteral("/pelmark-tmp.styles.Ab3dE9"),
                           folder + QStringLiteral("/.pelmark-tmp.styles.Ab3d"),
                           folder + QStringLiteral("/styles.Ab3dE9"),
                           sub + QStringLiteral("/.pelmark-temp.picture.png.Qw12Er")};
    for (const QString& path : ownOld + kept) {
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        TestFiles::writeFile(path, "left");
    }
    // Ageing needs a second loop, since writing another file into a folder would make that folder
    // new again. mid(1) leaves out the first kept file, whose fresh time is the very reason for
    // keeping it.
    for (const QString& path : ownOld + kept.mid(1)) {
        TestFiles::setModified(path, old);
        // The folder is aged as well, because a staging folder has a time of its own besides that
        // of the file inside it.
        TestFiles::setModified(QFileInfo(path).absolutePath(), old);
    }

    if (skin)
        w.window->openTheme(file);
    else
        w.window->openProject(file);
    // Confirms that the opening worked, so the missing leftovers are not the result of some
    // failure on the way.
    QCOMPARE(skin ? w.session.currentTheme()->fileName() : w.session.currentProject()->fileName(), file);
    for (const QString& path : ownOld)
        QVERIFY2(!QFileInfo::exists(path), qPrintable(path));
    // The staging folders themselves have to go, not only the files in them.
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/.pelmark-new.other")));
    QVERIFY(!QFileInfo::exists(elsewhere.path() + QStringLiteral("/.pelmark-new.kept here")));
    for (const QString& path : kept)
        QCOMPARE(TestFiles::readFile(path), QByteArray("left"));
}

void TestMainWindowCommands::buildProject()
{
    ProjectWindow w;
    // The folder of the last build is where the next dialog starts, which is checked below through
    // the request's directory.
    UserCacheSettings().setLastUserSelectBuildDir(w.appDir + QStringLiteral("/builds"));
    QDir().mkpath(w.appDir + QStringLiteral("/out"));
    // Given without a suffix, so the build has to add ".forms" by itself.
    w.prompt.answerPath(w.appDir + QStringLiteral("/out/screens"));
    w.ui->actBuildProject->trigger();
    QCOMPARE(w.prompt.requests.size(), 1);
    QCOMPARE(w.prompt.last().title, QStringLiteral("Save compiled screens file"));
    QCOMPARE(w.prompt.last().filter, QStringLiteral("Screen files(*.forms)"));
    QCOMPARE(w.prompt.last().directory, w.appDir + QStringLiteral("/builds"));
    QVERIFY(QFileInfo(w.appDir + QStringLiteral("/out/screens.forms")).size() > 0);
    // The folder chosen now replaces the remembered one and becomes the start of the next dialog.
    QCOMPARE(UserCacheSettings().lastUserSelectBuildDir(), w.appDir + QStringLiteral("/out"));
    // The status bar names the package.
    QCOMPARE(w.ui->statusBar->currentMessage(),
             QStringLiteral("The project is built into %1")
                 .arg(QDir::toNativeSeparators(w.appDir + QStringLiteral("/out/screens.forms"))));
}

void TestMainWindowCommands::buildProjectWithoutProject()
{
    Window w;
    w.prompt.answerPath(w.appDir + QStringLiteral("/none/screens.forms"));
    w.ui->actBuildProject->trigger();
    // The path is asked for without a project too, and its folder is remembered, but there is no
    // second prompt and no package is written.
    QCOMPARE(w.prompt.requests.size(), 1);
    QCOMPARE(UserCacheSettings().lastUserSelectBuildDir(), w.appDir + QStringLiteral("/none"));
    QVERIFY(!QFileInfo::exists(w.appDir + QStringLiteral("/none/screens.forms")));
}

void TestMainWindowCommands::buildProjectFailureWarns()
{
    ProjectWindow w;
    const QString blocker = w.appDir + QStringLiteral("/blocker");
    TestFiles::writeFile(blocker, QByteArrayLiteral("x"));
    // The package would have to lie below a plain file, so it can't be created.
    w.prompt.answerPath(blocker + QStringLiteral("/screens.forms"));
    w.ui->actBuildProject->trigger();
    QCOMPARE(w.prompt.requests.size(), 2);
    QCOMPARE(w.prompt.last().title, QStringLiteral("Warning"));
    QVERIFY2(w.prompt.last().text.startsWith(
                 QStringLiteral("The project can't be built into %1: ")
                     .arg(QDir::toNativeSeparators(blocker + QStringLiteral("/screens.forms")))),
             qPrintable(w.prompt.last().text));
    // The status bar reports only a successful build; after a failure it must not claim one.
    QVERIFY(w.ui->statusBar->currentMessage().isEmpty());
}

void TestMainWindowCommands::buildProjectWithUnreadableForm_data()
{
    QTest::addColumn<QByteArray>("content");
    // A null content cuts the form's own text in half.
    QTest::newRow("cut in half") << QByteArray();
    // Valid JSON, but with an array at the top where a form needs an object, so checking the
    // syntax alone would let it through.
    QTest::newRow("not an object") << QByteArray("[]");
    // A file with nothing but a line break in it: it can be read, yet it holds no JSON value.
    QTest::newRow("empty file") << QByteArray("\n");
}

void TestMainWindowCommands::buildProjectWithUnreadableForm()
{
    QFETCH(QByteArray, content);
    ProjectWindow w;
    const QString form = w.form(WidgetNames::terminalInformationViewFileName());
    // The bytes now in the file, kept so that the end of the test can show that the build did not
    // touch the broken form.
    const QByteArray broken = TestFiles::spoilFile(form, content);
    QVERIFY(!broken.isNull());
    const QString package = w.appDir + QStringLiteral("/out/screens.forms");
    QVERIFY(QDir().mkpath(QFileInfo(package).absolutePath()));
    // An older package at the same path must survive a build that fails, so the new one may not be
    // written straight over it.
    TestFiles::writeFile(package, "a good earlier package");

    w.prompt.answerPath(package);
    w.ui->actBuildProject->trigger();
    QCOMPARE(w.prompt.requests.size(), 2);
    QCOMPARE(w.prompt.last().icon, QMessageBox::Warning);
    QCOMPARE(w.prompt.last().title, QStringLiteral("Warning"));
    const QString text = w.prompt.last().text;
    QVERIFY2(
        text.startsWith(
            QStringLiteral("The project can't be built into %1: ").arg(QDir::toNativeSeparators(package))),
        qPrintable(text));
    // The warning names the form that can't be read as well as the package; otherwise the user
    // would not know which screen to repair.
    QVERIFY2(text.contains(QDir::toNativeSeparators(form)), qPrintable(text));
    QVERIFY(w.ui->statusBar->currentMessage().isEmpty());
    QCOMPARE(TestFiles::readFile(package), QByteArray("a good earlier package"));
    // Hidden files are listed as well, so a staged file left beside the package would be found.
    QCOMPARE(QDir(QFileInfo(package).absolutePath()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("screens.forms")});
    // The build only reads: replacing the damaged form by a blank one would destroy what could
    // still be rescued from it.
    QCOMPARE(TestFiles::readFile(form), broken);
}

void TestMainWindowCommands::newThemeAndBuild()
{
    Window w;
    answerLineDialog(QStringLiteral("Night skin"));
    w.ui->actionNewTheme->trigger();
    TerminalTheme* theme = w.session.currentTheme();
    QVERIFY(theme);
    // The skin's id is taken from its folder's name. The file name is added first so that
    // absoluteDir() gives the skin's own folder and not its parent.
    const qint64 id
        = QFileInfo(theme->path() + QStringLiteral("/skin.qrc")).absoluteDir().dirName().toLongLong();
    // Skins made locally get negative ids just as projects do, and the label below shows the id
    // without the sign.
    QVERIFY(id < 0);
    QVERIFY(QFileInfo::exists(DesignerSettings::storeSkinsPath() + QString::number(id)
                              + QStringLiteral("/skin.qrc")));
    QCOMPARE(w.window->skinStatusLabel()->text(), QStringLiteral("Active skin: %1 Night skin").arg(-id));
    QVERIFY(w.ui->actThemeEditor->isVisible());

    w.prompt.answerPath(w.appDir + QStringLiteral("/night"));
    w.ui->actionBuildTheme->trigger();
    QCOMPARE(w.prompt.last().title, QStringLiteral("Save theme file"));
    QCOMPARE(w.prompt.last().filter, QStringLiteral("Theme files (*.skin)"));
    // Making the skin raised no prompt, so the single request is the one for the package's path.
    QCOMPARE(w.prompt.requests.size(), 1);
    // The path was answered without a suffix; the build added ".skin".
    QVERIFY(QFileInfo(w.appDir + QStringLiteral("/night.skin")).size() > 0);
    QCOMPARE(UserCacheSettings().lastUserSelectBuildDir(), w.appDir);
    QCOMPARE(w.ui->statusBar->currentMessage(),
             QStringLiteral("The theme is built into %1")
                 .arg(QDir::toNativeSeparators(w.appDir + QStringLiteral("/night.skin"))));
}

void TestMainWindowCommands::buildThemeWithoutSkin()
{
    Window w;
    w.prompt.answerPath(w.appDir + QStringLiteral("/none.skin"));
    w.ui->actionBuildTheme->trigger();
    // Here the question for the path is followed by a warning, unlike the build of screens with no
    // project open, which ends after the question.
    QCOMPARE(w.prompt.requests.size(), 2);
    QCOMPARE(w.prompt.last().title, QStringLiteral("Warning"));
    QCOMPARE(w.prompt.last().text, QStringLiteral("The theme can't be built: no theme is open"));
    QVERIFY(!QFileInfo::exists(w.appDir + QStringLiteral("/none.skin")));
}

void TestMainWindowCommands::buildAllAsksTwice()
{
    ProjectWindow w;
    // An empty path stands for a cancelled dialog. One answer is queued for each of the two
    // builds, and cancelling the first must not keep the second from asking.
    w.prompt.answerPath(QString());
    w.prompt.answerPath(QString());
    w.ui->actionActBuildAll->trigger();
    QCOMPARE(w.prompt.requests.size(), 2);
    QCOMPARE(w.prompt.requests.at(0).title, QStringLiteral("Save compiled screens file"));
    QCOMPARE(w.prompt.requests.at(1).title, QStringLiteral("Save theme file"));
}

void TestMainWindowCommands::projectLocalisation()
{
    {
        // The bare window lives in its own block, so it is gone before the one with a project is
        // made.
        Window w;
        w.ui->actProjectLocalisation->trigger();
        QCOMPARE(w.prompt.requests.size(), 1);
        QCOMPARE(w.prompt.last().title, QStringLiteral("Warning"));
        QCOMPARE(w.prompt.last().text, QStringLiteral("No openned project"));
    }
    ProjectWindow w;
    // A QPointer turns null when its object is deleted. That shows a reopening more surely than
    // comparing addresses, as a new project could be placed where the old one was.
    QPointer<FormProject> before = w.session.currentProject();
    bool maximised = false;
    ModalDriver::onModal(QStringLiteral("ProjectTranslationDialog"), [&maximised](QDialog* dialog) {
        // Has to be read in here, while the dialog is still shown; the check itself waits until
        // the trigger has returned.
        maximised = dialog->windowState() & Qt::WindowMaximized;
        dialog->reject();
    });
    w.ui->actProjectLocalisation->trigger();
    QVERIFY(maximised);
    // A cancelled dialog must not open the project again: it is still the very same object.
    QCOMPARE(w.session.currentProject(), before.data());

    ModalDriver::onModal(QStringLiteral("ProjectTranslationDialog"),
                         [](QDialog* dialog) { dialog->accept(); });
    w.ui->actProjectLocalisation->trigger();
    // Accepted: the project is opened again from its file.
    QVERIFY(!before);
    QCOMPARE(w.session.currentProject()->fileName(), w.path);
}

namespace {

// The stored properties of the form file's widget of that object name; empty when it holds
// none.
QVariantMap formFileWidget(const QString& path, const QString& objectName)
{
    QVariantMap form;
    // The result is not checked: if nothing was read, the map has no widgets and the function
    // returns an empty map, which the tests take as "not in the file".
    BaseWidgetsController::readFormFile(path, &form);
    // Each entry of the list wraps the widget's properties in a map called "wgt", so the object
    // name lies one level deeper. The first match is returned.
    for (const QVariant& entry : form.value(QStringLiteral("widgets")).toList()) {
        const QVariantMap widget = entry.toMap().value(QStringLiteral("wgt")).toMap();
        if (widget.value(QStringLiteral("objectName")).toString() == objectName)
            return widget;
    }
    return {};
}

// Enough as a test, because a matching widget has at least its object name and so is never an
// empty map.
bool formFileHolds(const QString& path, const QString& objectName)
{
    return !formFileWidget(path, objectName).isEmpty();
}

}  // namespace

void TestMainWindowCommands::localisationSettlesUnsavedScreens_data()
{
    QTest::addColumn<int>("answer");  // to the question about the unsaved screens
    QTest::addColumn<int>("dialogAnswer");  // Ok or Cancel in the translation dialog; none: not shown
    QTest::addColumn<bool>("blocked");  // a folder in the way of the form file
    QTest::addColumn<bool>("saved");  // whether the added widget ends up in the form file
    // NoButton in the second column means that the translation dialog must not come up at all.
    QTest::newRow("cancel") << int(QMessageBox::Cancel) << int(QMessageBox::NoButton) << false << false;
    QTest::newRow("yes, then Ok") << int(QMessageBox::Yes) << int(QMessageBox::Ok) << false << true;
    QTest::newRow("yes, the save fails")
        << int(QMessageBox::Yes) << int(QMessageBox::NoButton) << true << false;
    // "No" gives up the changes only when the dialog then ends with Ok. After Cancel nothing is
    // opened again, so the added widget has to stay in its editor.
    QTest::newRow("no, then Cancel") << int(QMessageBox::No) << int(QMessageBox::Cancel) << false << false;
    QTest::newRow("no, then Ok") << int(QMessageBox::No) << int(QMessageBox::Ok) << false << false;
}

// The translations are read from the form files and the project is opened again from them
// after Ok: a screen changed and not saved is asked about first, also when the change left
// no undo step, and only what the user chose to drop is dropped.
void TestMainWindowCommands::localisationSettlesUnsavedScreens()
{
    QFETCH(int, answer);
    QFETCH(int, dialogAnswer);
    QFETCH(bool, blocked);
    QFETCH(bool, saved);
    ProjectWindow w;
    const QString payment = w.form(WidgetNames::paymentFormFileName());
    // Screens opened and left as they are: nothing to ask about.
    for (const QString& form : {WidgetNames::messageFormFileName(), WidgetNames::paymentFormFileName()})
        w.open(w.form(form));
    bool shown = false;
    // A first round with nothing changed: the dialog must come up without a question, which shows
    // that merely opening screens does not count as a change.
    ModalDriver::onModal(QStringLiteral("ProjectTranslationDialog"), [&shown](QDialog* dialog) {
        shown = true;
        dialog->reject();
    });
    w.ui->actProjectLocalisation->trigger();
    QVERIFY(shown);
    QCOMPARE(w.prompt.requests.size(), 0);

    // A label added in a locale of the table; the addition leaves no undo step.
    w.session.currentProject()->setCurrentLocale(QStringLiteral("ru_RU"));
    // The payment form was opened last, so its editor is the current one and the label is added
    // there.
    QPointer<QWidget> added = w.addComponent(QStringLiteral("TextLabel"));
    QVERIFY(added);
    const QString name = added->objectName();
    // This makes the case a hard one: a window that looked only at its undo records would find
    // nothing unsaved and would lose the label without asking.
    QCOMPARE(w.window->undoRecords().size(), 0);
    if (blocked) {
        QVERIFY(QFile::remove(payment));
        QVERIFY(QDir().mkpath(payment));
    }
    // Read after the folder may have been put in the way, so the comparison at the end holds for
    // the blocked row too.
    const QByteArray onDisk = TestFiles::readFile(payment);
    QPointer<FormProject> before = w.session.currentProject();

    w.prompt.answerButton(QMessageBox::StandardButton(answer));
    shown = false;
    QMap<QString, QStringList> tableTexts;  // the texts of each object in the table
    ModalDriver::onModal(
        QStringLiteral("ProjectTranslationDialog"),
        [&shown, &tableTexts, dialogAnswer](QDialog* dialog) {
            shown = true;
            const QAbstractItemModel* model
                = dialog->findChild<QTableView*>(QStringLiteral("tvTranslations"))->model();
            for (int row = 0; row < model->rowCount(); ++row) {
                // Column 1 holds the object's name and the columns from 2 on hold one text for
                // each locale. Rows with the same name are gathered in one list.
                QStringList& texts = tableTexts[model->index(row, 1).data().toString()];
                for (int column = 2; column < model->columnCount(); ++column)
                    texts << model->index(row, column).data().toString();
            }
            if (dialogAnswer == QMessageBox::Ok)
                dialog->findChild<QPushButton*>(QStringLiteral("pbOk"))->click();
            else
                dialog->reject();
        },
        dialogAnswer == QMessageBox::NoButton ? 200 : 10000);
    w.ui->actProjectLocalisation->trigger();
    // When no dialog is expected, the wait of 300 goes past the limit of 200 given to the driver,
    // so a dialog that came up late would still set the flag before the checks.
    if (dialogAnswer == QMessageBox::NoButton)
        QTest::qWait(300);

    QVERIFY(!w.prompt.requests.isEmpty());
    // A reference into the list of requests, so nothing may trigger another prompt while it is in
    // use.
    const PromptRequest& question = w.prompt.requests.first();
    QCOMPARE(question.title, QStringLiteral("Confirm"));
    QVERIFY2(question.text.startsWith(QStringLiteral("The open screens have changes that are not saved.")),
             qPrintable(question.text));
    QCOMPARE(question.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // A save that fails says why, and the translations are not opened over it.
    QCOMPARE(w.prompt.requests.size(), blocked ? 2 : 1);
    if (blocked)
        QVERIFY2(
            w.prompt.last().text.startsWith(
                QStringLiteral("The project was not saved:\n%1: ").arg(QDir::toNativeSeparators(payment))),
            qPrintable(w.prompt.last().text));
    // Covers both directions: the dialog has to come up after a settled question, and must stay
    // away after Cancel or a failed save.
    QCOMPARE(shown, dialogAnswer != QMessageBox::NoButton);
    // The table shows the new widget's text once it was saved, and never before.
    QCOMPARE(tableTexts.value(name).contains(QStringLiteral("Text")), saved);
    // The file must agree with the table, as the translations are read from the files: both have
    // the label, or neither has.
    QCOMPARE(formFileHolds(payment, name), saved);
    if (dialogAnswer == QMessageBox::Ok) {
        // Opened again from its files: the screen shows what they hold.
        QVERIFY(!before);
        // The reopened project has new editors, so the form is opened again before its widgets are
        // looked at.
        w.open(payment);
        bool holds = false;
        for (const QWidget* widget : w.window->editor()->widgets())
            holds = holds || widget->objectName() == name;
        QCOMPARE(holds, saved);
    } else {
        // Nothing was opened again: the unsaved widget is still in its editor, the file unchanged.
        QCOMPARE(w.session.currentProject(), before.data());
        // The pointer would be null if the editor had been closed and its widgets deleted.
        QVERIFY(added);
        QCOMPARE(TestFiles::readFile(payment), onDisk);
    }
}

// A translations save that could not write one file wrote the others; the dialog is then
// cancelled. The open screens are opened again from the files, so the window's own save
// afterwards keeps the translation that reached the file.
void TestMainWindowCommands::localisationReopensAfterAPartSave()
{
    ProjectWindow w;
    const QString message = w.form(WidgetNames::messageFormFileName());
    const QString payment = w.form(WidgetNames::paymentFormFileName());
    // Opened beforehand, so there is an editor whose old content could later be saved over the
    // translation.
    w.open(message);
    QPointer<FormProject> before = w.session.currentProject();
    QString object;
    QString locale;
    bool shown = false;
    ModalDriver::onModal(QStringLiteral("ProjectTranslationDialog"), [&](QDialog* dialog) {
        shown = true;
        // The view hands out only the abstract model; the cast is needed to change an item's text
        // as a user would.
        auto* model = qobject_cast<QStandardItemModel*>(
            dialog->findChild<QTableView*>(QStringLiteral("tvTranslations"))->model());
        // A folder in the way of another form, once the table is built.
        QVERIFY(QFile::remove(payment));
        // Done while the dialog is open. Earlier, the form could not have been read for the table.
        QVERIFY(QDir().mkpath(payment));
        // Stops at the first row of the message screen, since a name in object ends the loop. One
        // changed text is enough, and its object and locale are kept for the check of the file.
        for (int row = 0; row < model->rowCount() && object.isEmpty(); ++row) {
            if (model->item(row, 0)->text() != WidgetNames::messageFormFileName())
                continue;
            object = model->item(row, 1)->text();
            // The heading of column 2 is the name of the locale, which is also the key of the text
            // in the form file.
            locale = model->headerData(2, Qt::Horizontal).toString();
            model->item(row, 2)->setText(QStringLiteral("Translated"));
        }
        dialog->findChild<QPushButton*>(QStringLiteral("pbOk"))->click();
        // A save that missed a file leaves the dialog open, so the user can try again. It is then
        // cancelled, although part of the translations is already on disk.
        QVERIFY(dialog->isVisible());
        dialog->reject();
    });
    w.ui->actProjectLocalisation->trigger();
    QVERIFY(shown);
    QVERIFY2(!object.isEmpty(), "no text of the message screen in the table");
    // The warning about the blocked form is the only prompt: no screen had unsaved changes, so
    // there was no question before the dialog.
    QCOMPARE(w.prompt.requests.size(), 1);
    QVERIFY2(w.prompt.last().text.contains(QDir::toNativeSeparators(payment)),
             qPrintable(w.prompt.last().text));

    // The project was opened again from its files.
    QVERIFY(!before);
    // Takes the obstacle away again, or the window's own save below would fail on it. rmdir
    // removes only an empty folder, which this one is.
    QVERIFY(QDir().rmdir(payment));
    // The message form is put into an editor again so that the save writes it from there; an
    // editor with content from before the translation would put the old text back.
    w.open(message);
    w.prompt.clear();
    w.ui->actionSaveProject->trigger();
    QCOMPARE(w.prompt.requests.size(), 0);
    const QString text = QString::fromUtf8(
        QJsonDocument::fromVariant(formFileWidget(message, object)).toJson(QJsonDocument::Compact));
    // Compact JSON has no blanks around the colon, so for a locale "ru_RU" the text looked for is
    // "ru_RU":"Translated", quotes included. Any other output format would break this search.
    QVERIFY2(text.contains(QStringLiteral("\"%1\":\"Translated\"").arg(locale)), qPrintable(text));
}

void TestMainWindowCommands::boundProfileCheckedAfterDownload()
{
    ProjectWindow w;
    // Opening the project has already bound a profile, which is the starting point for the three
    // cases that follow.
    const QString bound = w.session.currentProject()->bindedFormProfileId();
    QVERIFY(!bound.isEmpty());
    // Bound and stored: nothing happens.
    emit w.window->dataLoader()->allDownloadsFinished();
    QCOMPARE(w.prompt.requests.size(), 0);
    QCOMPARE(w.session.currentProject()->bindedFormProfileId(), bound);

    // The stored profile went away with the download: a new default one is bound.
    DbTestSupport::execAll(DbTestSupport::connection(*w.connector), {"delete from formProfiles"});
    // The signal is emitted by hand, so the check made after a download runs without a server. The
    // project still has an id, but no stored profile belongs to it any more.
    emit w.window->dataLoader()->allDownloadsFinished();
    QCOMPARE(w.prompt.requests.size(), 1);
    // The name ends in the date and time of its making, so only its shape is compared. The anchors
    // make sure that the message holds nothing else.
    QVERIFY(w.prompt.last().text.contains(QRegularExpression(QStringLiteral(
        "^New default profile was created - New default profile \\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d$"))));
    const QString rebound = w.session.currentProject()->bindedFormProfileId();
    // A new id proves that the project was bound to the new profile and does not keep pointing at
    // the deleted one.
    QVERIFY(rebound != bound);
    QVERIFY(w.ui->lbBindedFormProfile1->text().startsWith(
        QStringLiteral("Current root profile: New default profile")));

    // Unbound, with a downloaded profile that has no local uid: still unbound, so asked.
    w.session.currentProject()->setBindedFormProfileId(QString());
    // Clears the profile made in the step before, so that the server's profile added next is the
    // only one in the table.
    DbTestSupport::execAll(DbTestSupport::connection(*w.connector), {"delete from formProfiles"});
    w.addProfile(900, QStringLiteral("Server root"), QString());
    w.prompt.clear();
    // Queued before the signal, because the question comes up while the signal is being handled.
    w.prompt.answerButton(QMessageBox::No);
    emit w.window->dataLoader()->allDownloadsFinished();
    // Two prompts: the question about the missing root profile and one that follows the answer.
    QCOMPARE(w.prompt.requests.size(), 2);
    QVERIFY2(w.prompt.requests.first().text.startsWith(
                 QStringLiteral("On this project not select default provider form profile.")),
             qPrintable(w.prompt.requests.first().text));
    // Even after No the project does not stay without a profile.
    QVERIFY(!w.session.currentProject()->bindedFormProfileId().isEmpty());
}

void TestMainWindowCommands::defaultProfileFailure()
{
    Window w;
    // With the table renamed, statements on formProfiles fail while the database connection itself
    // stays good. It happens before the opening, which is when a default profile would be made.
    DbTestSupport::execAll(DbTestSupport::connection(*w.connector),
                           {"alter table formProfiles rename to formProfilesGone"});
    w.window->openProject(w.makeProject(QStringLiteral("-902")));
    QVERIFY(!w.prompt.requests.isEmpty());
    QCOMPARE(w.prompt.last().title, QStringLiteral("Error"));
    QCOMPARE(w.prompt.last().text, QStringLiteral("Can't create new default profile"));
    // The project is open all the same; only the binding stays empty, with no id of a profile that
    // was never stored.
    QVERIFY(w.session.currentProject()->bindedFormProfileId().isEmpty());
}

// Supplies main() with an application object, which the widgets need. The .moc file is included
// below because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestMainWindowCommands)
#include "tst_mainwindow_frame_commands.moc"
