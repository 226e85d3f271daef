// The main window's frame: the constructed window, the current project and skin, labels,
// terminal language, window layout, change of user, language change and closing.

#include "boxdataloader.h"
#include "dbtestconnection.h"
#include "designerhooks.h"
#include "formprofilesview.h"
#include "mainwindowfixture.h"
#include "modaldriver.h"
#include "pluginscontroller.h"
#include "testfiles.h"
#include "widgeteditor.h"

#include <QEventLoop>
#include <QMouseEvent>
#include <QTimer>
#include <QTranslator>

#include <QAction>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

using namespace MainWindowFixture;

// Qt Test runs the slots in the order of declaration and calls a slot once for each row of its
// _data() partner. The tests act on the window through its form and public calls, then read the
// labels, the session, the stored settings and the prompts that the fixture recorded.
class TestMainWindowFrame : public QObject
{
    Q_OBJECT

private slots:
    void constructedMenus_data();
    void constructedMenus();
    void constructedToolBarAndContextMenu();
    void constructedState_data();
    void constructedState();
    void constructedLabels();

    void openProjectLabels_data();
    void openProjectLabels();
    void openProjectReplacesEditorsAndProject();
    void openProjectBoundProfile();
    void openProjectReportsLoadFailure();
    void openThemeLabelsAndActions();
    void openThemeReportsLoadFailure();
    void openThemeIgnoresMissingFile_data();
    void openThemeIgnoresMissingFile();
    void localesListAndChoice();
    void windowStateStored();
    void windowStateRestored_data();
    void windowStateRestored();
    void structureDockShowsTheProject();
    void dockSplitKeptBetweenRuns();
    void changeOfUser_data();
    void changeOfUser();
    void agentLabel_data();
    void agentLabel();
    void languageChange();
    void closingAsksWithUnsavedWork_data();
    void closingAsksWithUnsavedWork();
    void destroyedBeforeItsFirstEventLoop_data();
    void destroyedBeforeItsFirstEventLoop();
    void updateWindows();
    void forcedUpdate();
    void settingsDialog();
    // Last: once the program's event loop has been quit, later modal loops end at once.
    void exitAsksWithUndoSteps();
};

namespace {

// Separators become "|", so comparing the lists checks grouping as well as order. An action
// without an object name would show as an empty string.
QStringList entries(const QList<QAction*>& actions)
{
    QStringList names;
    for (QAction* action : actions)
        names << (action->isSeparator() ? QStringLiteral("|") : action->objectName());
    return names;
}

}  // namespace

void TestMainWindowFrame::constructedMenus_data()
{
    // Titles are compared in their source language, so these rows hold only while no translator is
    // installed.
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("actions");
    QTest::newRow("file") << "menuAfqk"
                          << "File"
                          << QStringList{"actionNewProject",   "actOpenProject",     "actionSaveProject",
                                         "actExportWorkspace", "actImportWorkspace", "actClose"};
    QTest::newRow("edit") << "menuEdit"
                          << "Edit1" << QStringList{"actionUndo"};
    // The closing "|" is a separator at the very end of this menu. entries() keeps it, so the row
    // fails if it goes away.
    QTest::newRow("server") << "menu_3"
                            << "Loading data from server"
                            << QStringList{"actionLoadFromServer", "actReloadAllProvidersAndProfiles",
                                           "actLoadFormProjectFromServer", "actLoadThemeFromServer", "|"};
    QTest::newRow("sound") << "menuSound_an_other"
                           << "Sound an other" << QStringList{"actServerFilesDialog"};
    QTest::newRow("skins") << "menu_2"
                           << "Thems"
                           << QStringList{"actionNewTheme", "actionOpenTheme", "actOpenTexturesEditor",
                                          "actThemeImagesEditor", "actThemeEditor"};
    QTest::newRow("send") << "menu"
                          << "Build and send"
                          << QStringList{
                                 "actBuildAndSendAll",       "actBuildAndSendProject", "actBuildAndSendTheme",
                                 "actionSend_form_profiles", "actSendDealerFiles",     "|",
                                 "actionActBuildAll",        "actBuildProject",        "actionBuildTheme"};
    QTest::newRow("settings") << "menu_4"
                              << "Settings" << QStringList{"actionSettings"};
    QTest::newRow("update") << "programUpdateMenu"
                            << "Program update" << QStringList{"actCheckUpdates"};
}

void TestMainWindowFrame::constructedMenus()
{
    QFETCH(QString, menu);
    QFETCH(QString, title);
    QFETCH(QStringList, actions);
    Window w;
    QStringList bar;
    // Each entry of the bar has to carry a menu, as its name is read through menu() without a
    // check. The order on the bar is compared again in every row.
    for (QAction* action : w.ui->menuBar->actions())
        bar << action->menu()->objectName();
    QCOMPARE(bar,
             (QStringList{"menuAfqk", "menuEdit", "menu_3", "menuSound_an_other", "menu_2", "menu", "menu_4",
                          "programUpdateMenu"}));
    // The search goes through all descendants and would find the menu wherever it hangs; the list
    // above is what proves its place on the bar.
    auto* found = w.window->findChild<QMenu*>(menu);
    QVERIFY(found);
    QCOMPARE(found->title(), title);
    QCOMPARE(entries(found->actions()), actions);
}

void TestMainWindowFrame::constructedToolBarAndContextMenu()
{
    Window w;
    QCOMPARE(entries(w.ui->mainToolBar->actions()),
             (QStringList{"actOpenProject", "actionSaveProject", "actionOpenTheme", "actFormProfilesEditor",
                          "actThemeEditor", "actOpenTexturesEditor", "actProjectLocalisation",
                          "actionEditGridSize"}));
    QCOMPARE(w.window->toolBarArea(w.ui->mainToolBar), Qt::TopToolBarArea);
    QVERIFY(w.window->formProfilesContextMenu());
    // The window as parent means that the context menu is destroyed with it.
    QCOMPARE(w.window->formProfilesContextMenu()->parent(), w.window.get());
    QCOMPARE(entries(w.window->formProfilesContextMenu()->actions()),
             (QStringList{"actFormProfilePreview", "actCreateFormProfile", "actEditFormProfile",
                          "actSendFormProfiles", "actFormProfilesRefrash", "actFormProfilesExport",
                          "actImportFormProfile"}));
    QCOMPARE(w.ui->actionUndo->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
    QCOMPARE(w.ui->actCreateFormProfile->toolTip(), QStringLiteral("ss"));
    // Actions placed nowhere.
    for (QAction* action :
         {w.ui->actionSaveProjectAs, w.ui->actStartProgramUpdate, w.ui->actionAnimation_editor})
        QVERIFY2(action->associatedWidgets().isEmpty()
                     || action->associatedWidgets() == QList<QWidget*>{w.window.get()},
                 qPrintable(action->objectName()));
}

void TestMainWindowFrame::constructedState_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("visible");
    // Read after the test has made the action visible, which is why the hidden actions expect true
    // here as well.
    QTest::addColumn<bool>("enabled");
    // Hidden by the constructor.
    for (const char* name : {"actBuildAndSendAll", "actExportWorkspace"})
        QTest::newRow(name) << name << false << true;
    // Hidden until a skin is open.
    for (const char* name : {"actThemeImagesEditor", "actThemeEditor", "actOpenTexturesEditor"})
        QTest::newRow(name) << name << false << true;
    // Every command's dialog is attached.
    for (const char* name : {"actServerFilesDialog", "actFormProfilesEditor", "actFormProfilesExport"})
        QTest::newRow(name) << name << true << true;
    // Actions that are visible and can run from the start, with no project or skin open.
    for (const char* name : {"actionNewProject", "actOpenProject", "actionSaveProject", "actImportWorkspace",
                             "actClose", "actionUndo", "actionLoadFromServer", "actLoadFormProjectFromServer",
                             "actionNewTheme", "actionOpenTheme", "actBuildAndSendProject", "actBuildProject",
                             "actionBuildTheme", "actionSettings", "actCheckUpdates",
                             "actProjectLocalisation", "actionEditGridSize", "actEditFormProfile"})
        QTest::newRow(name) << name << true << true;
}

void TestMainWindowFrame::constructedState()
{
    QFETCH(QString, name);
    QFETCH(bool, visible);
    QFETCH(bool, enabled);
    Window w;
    // The row gives the action as a string, so it is looked up by object name; a name that no
    // longer exists stops the test here.
    auto* action = w.window->findChild<QAction*>(name);
    QVERIFY(action);
    // This has to come before the setVisible() below, which overwrites the state under test.
    QCOMPARE(action->isVisible(), visible);
    // A hidden action reads as disabled; shown, it tells whether its command can run.
    action->setVisible(true);
    QCOMPARE(action->isEnabled(), enabled);
}

void TestMainWindowFrame::constructedLabels()
{
    Window w;
    QCOMPARE(w.window->objectName(), QStringLiteral("MainWindow"));
    // The version is taken from the running application, so the expected title follows it without
    // an edit here.
    QCOMPARE(w.window->windowTitle(),
             QStringLiteral("PelmarkDesigner %1").arg(QCoreApplication::applicationVersion()));
    QCOMPARE(w.window->projectStatusLabel()->text(), QStringLiteral("No open project"));
    QCOMPARE(w.window->skinStatusLabel()->text(), QStringLiteral("No open theme"));
    QCOMPARE(w.window->projectStatusLabel()->parent(), w.ui->statusBar);
    QCOMPARE(w.ui->lbCurrentUser->text(), QStringLiteral("..."));
    QCOMPARE(w.ui->lbLogin->toolTip(), QStringLiteral("Select/change user"));
    // isHidden() reads the widget's own flag, so the answer does not depend on whether the window
    // is on screen.
    QVERIFY(w.ui->lbCurrentFormName->isHidden());
    QVERIFY(w.ui->lbCustomFormIndicator->isHidden());
    QVERIFY(w.ui->wgtProfileslist->isHidden());
    QCOMPARE(w.ui->formProfileTreeWidget->objectName(), QStringLiteral("formProfileTreeWidget"));
    QVERIFY(w.ui->tbChangeBindedProfile->isEnabled());
    // The cast gives null unless the object really is a FormProfilesView or derived from it, so a
    // plain tree in the form would fail here.
    QVERIFY(qobject_cast<FormProfilesView*>(w.ui->formProfileTreeWidget));
    QVERIFY(w.ui->tbProfilesTreeEdit->isEnabled());
    for (QDockWidget* dock : {w.ui->dockComponents, w.ui->dockStructure, w.ui->dockPropertyEditor})
        QVERIFY2(dock->isHidden(), qPrintable(dock->objectName()));
    QCOMPARE(w.ui->dockComponents->windowTitle(), QStringLiteral("Components"));
    QCOMPARE(w.ui->dockStructure->windowTitle(), QStringLiteral("Project"));
    QCOMPARE(w.ui->dockPropertyEditor->windowTitle(), QStringLiteral("Property editor"));
    // The components dock offers no close button, while the property editor does.
    QVERIFY(!(w.ui->dockComponents->features() & QDockWidget::DockWidgetClosable));
    QVERIFY(w.ui->dockPropertyEditor->features() & QDockWidget::DockWidgetClosable);
    // Two pages belong to the form itself. An open editor adds a third, which
    // openProjectReplacesEditorsAndProject() counts.
    QCOMPARE(w.ui->stackedWidget->count(), 2);
    QCOMPARE(w.ui->stackedWidget->currentIndex(), 0);
    QCOMPARE(w.ui->componentsTree->selectionMode(), QAbstractItemView::ExtendedSelection);
    QVERIFY(w.window->dataLoader());
    QVERIFY(w.window->packageLoader());
    QVERIFY(w.window->referencedFilesLoader());
    QCOMPARE(w.window->pendingServerAction(), MainWindow::NoServerAction);
    QVERIFY(!w.window->editor());
}

void TestMainWindowFrame::openProjectLabels_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("label");
    // The folder name is read as a number and shown without its sign, so -5 gives 5. The title is
    // empty here, so the test stores no name and the label shows what the window finds by itself.
    QTest::newRow("example") << "-5" << QString() << "Active project: 5 Example -5";
    // A number of thirteen digits does not fit in 32 bits, so this row fails if the id passes
    // through an int on its way to the label.
    QTest::newRow("imported copy") << "-1765432109876"
                                   << "Imported copy"
                                   << "Active project: 1765432109876 Imported copy";
    QTest::newRow("server id") << "4242"
                               << "From server"
                               << "Active project: 4242 From server";
    // A folder that is no number counts as 0, and with no name found the label ends in the space
    // that would precede it.
    QTest::newRow("not a number") << "my project" << QString() << "Active project: 0 ";
}

void TestMainWindowFrame::openProjectLabels()
{
    QFETCH(QString, folder);
    QFETCH(QString, title);
    QFETCH(QString, label);
    Window w;
    const QString path = w.makeProject(folder);
    // The name has to be stored before the project opens: the label is filled at opening and not
    // refreshed later, as languageChange() shows.
    if (!title.isEmpty())
        Environment::nameStoreEntry(folder.toLongLong(), title);
    w.window->openProject(path);
    QCOMPARE(w.window->projectStatusLabel()->text(), label);
    QVERIFY(w.session.currentProject());
    QCOMPARE(w.session.currentProject()->fileName(), path);
    // The session hands out the current project, but the window is its parent.
    QCOMPARE(w.session.currentProject()->parent(), w.window.get());
    QVERIFY(w.ui->actExportWorkspace->isVisible());
}

void TestMainWindowFrame::openProjectReplacesEditorsAndProject()
{
    Window w;
    const QString first = w.makeProject(QStringLiteral("-101"));
    const QString second = w.makeProject(QStringLiteral("-102"));
    w.window->openProject(first);
    // isVisibleTo() tells whether the dock would show if the window did, so the window need not be
    // on screen.
    QVERIFY(w.ui->dockComponents->isVisibleTo(w.window.get()));
    QVERIFY(w.ui->dockStructure->isVisibleTo(w.window.get()));
    // The structure panel opened the main screen.
    QPointer<WidgetEditor> firstEditor = w.window->editor();
    QVERIFY(firstEditor);
    // The form's own two pages and the editor.
    QCOMPARE(w.ui->stackedWidget->count(), 3);
    QPointer<FormProject> firstProject = w.session.currentProject();

    // Hidden by hand, so that a second opening which showed the docks again would be noticed.
    w.ui->dockComponents->hide();
    w.ui->dockStructure->hide();
    const int changes = w.ops.projectChanges;
    w.window->openProject(second);
    // The old editor and project have to be gone when openProject() returns; the test sends no
    // deferred deletions in between. A QPointer tells this reliably, where comparing addresses
    // could be fooled by a new object at the old place.
    QVERIFY(!firstEditor);
    QVERIFY(!firstProject);
    // Compared with the count before, as the number of notices for one opening is not fixed here.
    QVERIFY(w.ops.projectChanges > changes);
    QCOMPARE(w.session.currentProject()->fileName(), second);
    // The docks appear with the first project only.
    QVERIFY(w.ui->dockComponents->isHidden());
    QVERIFY(w.ui->dockStructure->isHidden());
    QVERIFY(w.window->editor());
    QVERIFY(w.window->editor()->fileName().startsWith(QFileInfo(second).absolutePath()));
    // Still three: the first editor's page left the stack as the second one came.
    QCOMPARE(w.ui->stackedWidget->count(), 3);
}

void TestMainWindowFrame::openProjectBoundProfile()
{
    Window w;
    w.addProfile(700, QStringLiteral("Kiosk root"), QStringLiteral("root-uid"));
    // The project is bound to the uid and id of the profile stored above, so the label can show
    // the name and nothing is asked.
    const QString bound = w.makeProject(QStringLiteral("-201"), QStringLiteral("root-uid"), 700);
    w.window->openProject(bound);
    QCOMPARE(w.ui->lbBindedFormProfile1->text(), QStringLiteral("Current root profile: Kiosk root"));
    QCOMPARE(w.ui->lbBindedFormProfile1->styleSheet(), QString());
    QCOMPARE(w.prompt.requests.size(), 0);

    // A bound uid the database does not hold: asked whether to pick a stored profile, No
    // makes a default profile and binds it.
    const QString stray = w.makeProject(QStringLiteral("-202"), QStringLiteral("gone-uid"), 999);
    w.prompt.answerButton(QMessageBox::No);
    w.window->openProject(stray);
    // The first request is the Yes/No question, and the second is the notice about the new
    // profile.
    QCOMPARE(w.prompt.requests.size(), 2);
    QCOMPARE(w.prompt.requests.first().buttons,
             QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No));
    QCOMPARE(w.prompt.last().title, QStringLiteral("Warning"));
    QVERIFY2(w.prompt.last().text.startsWith(
                 QStringLiteral("New default profile was created - New default profile ")),
             qPrintable(w.prompt.last().text));
    // The new uid has to be bound to the open project, written without braces, and present in
    // exactly one row of the table.
    const QString uid = w.session.currentProject()->bindedFormProfileId();
    QVERIFY(uid != QStringLiteral("gone-uid"));
    QVERIFY(!uid.contains(QLatin1Char('{')));
    QCOMPARE(DbTestSupport::scalar(
                 DbTestSupport::connection(*w.connector),
                 QStringLiteral("select count(*) from formProfiles where localUid = '%1'").arg(uid))
                 .toInt(),
             1);
    QVERIFY(w.ui->lbBindedFormProfile1->text().startsWith(
        QStringLiteral("Current root profile: New default profile")));

    // Unbound: the label says so in red.
    w.session.currentProject()->setBindedFormProfileId(QString());
    // Changing the project directly leaves the label as it was. The event makes the window write
    // its texts anew, and sendEvent() returns only after that has happened.
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(w.window.get(), &change);
    QCOMPARE(w.ui->lbBindedFormProfile1->text(), QStringLiteral("Root profile: NOT SELECTED"));
    QCOMPARE(w.ui->lbBindedFormProfile1->styleSheet(), QStringLiteral("QLabel{color:rgb(255,0,0);}"));
}

void TestMainWindowFrame::openProjectReportsLoadFailure()
{
    Window w;
    // Written by hand instead of through makeProject(), since the file has to be one that does not
    // parse.
    const QString path = w.appDir + QStringLiteral("/store/forms/-301/projectFile.pmfpro");
    QDir().mkpath(QFileInfo(path).absolutePath());
    TestFiles::writeFile(path, QByteArrayLiteral("{ not json"));
    w.addProfile(700, QStringLiteral("Kiosk root"), QStringLiteral("root-uid"));
    w.window->openProject(path);
    QVERIFY(w.session.currentProject());
    QVERIFY(!w.prompt.requests.isEmpty());
    // Only the first prompt is checked; opening the broken project may lead to others after it.
    const PromptRequest report = w.prompt.requests.first();
    QCOMPARE(report.title, QStringLiteral("Warning"));
    QVERIFY2(report.text.startsWith(
                 QStringLiteral("The project %1 could not be loaded: ").arg(QDir::toNativeSeparators(path))),
             qPrintable(report.text));
    // The text has to go on after the colon, so a report without a reason fails. The path is not
    // converted here, which does no harm: native separators replace one character by one, so the
    // length is the same.
    QVERIFY(report.text.size() > QStringLiteral("The project %1 could not be loaded: ").arg(path).size());
    // The file that failed to parse is kept.
    QCOMPARE(TestFiles::readFile(path), QByteArrayLiteral("{ not json"));
    // The project stays open in spite of the failure, with its number from the folder and no name.
    QCOMPARE(w.window->projectStatusLabel()->text(), QStringLiteral("Active project: 301 "));
}

void TestMainWindowFrame::openThemeLabelsAndActions()
{
    Window w;
    const QString first = w.makeSkin(QStringLiteral("-5"));
    const QString second = w.makeSkin(QStringLiteral("-1765432109999"));
    // Named before the skin opens, so that the label finds the entry; the first skin is given no
    // name by the test.
    Environment::nameStoreEntry(-1765432109999, QStringLiteral("Night"));
    w.window->openTheme(first);
    QCOMPARE(w.window->skinStatusLabel()->text(), QStringLiteral("Active skin: 5 Example -5"));
    QPointer<TerminalTheme> firstTheme = w.session.currentTheme();
    QVERIFY(firstTheme);
    QCOMPARE(firstTheme->parent(), w.window.get());
    // An open skin brings two of the skin actions into view, while actThemeImagesEditor stays
    // hidden.
    QVERIFY(w.ui->actThemeEditor->isVisible());
    QVERIFY(w.ui->actOpenTexturesEditor->isVisible());
    QVERIFY(!w.ui->actThemeImagesEditor->isVisible());
    QVERIFY(w.ui->actThemeEditor->isEnabled());
    QVERIFY(w.ui->actOpenTexturesEditor->isEnabled());

    w.window->openTheme(second);
    // The second skin replaces the first, which has to be destroyed by the time openTheme()
    // returns.
    QVERIFY(!firstTheme);
    QCOMPARE(w.window->skinStatusLabel()->text(), QStringLiteral("Active skin: 1765432109999 Night"));
    QCOMPARE(w.prompt.requests.size(), 0);
    // At least one notice for each of the two openings; more are allowed.
    QVERIFY(w.ops.themeChanges >= 2);
}

void TestMainWindowFrame::openThemeReportsLoadFailure()
{
    Window w;
    const QString path = w.makeSkin(QStringLiteral("-303"));
    const QString styles = QFileInfo(path).absolutePath() + QStringLiteral("/styles");
    // Only the styles file beside the skin is broken. The report names the path of the skin that
    // was opened, not of this file.
    TestFiles::writeFile(styles, QByteArrayLiteral("[ broken"));
    w.window->openTheme(path);
    QVERIFY(w.session.currentTheme());
    QCOMPARE(w.prompt.requests.size(), 1);
    QCOMPARE(w.prompt.last().title, QStringLiteral("Warning"));
    const QString start
        = QStringLiteral("The theme %1 could not be loaded: ").arg(QDir::toNativeSeparators(path));
    QVERIFY2(w.prompt.last().text.startsWith(start) && w.prompt.last().text.size() > start.size(),
             qPrintable(w.prompt.last().text));
    // The unreadable file has to keep its content, so that a failed load does not cost the user
    // what was in it.
    QCOMPARE(TestFiles::readFile(styles), QByteArrayLiteral("[ broken"));
    QCOMPARE(w.window->skinStatusLabel()->text(), QStringLiteral("Active skin: 303 "));
}

void TestMainWindowFrame::openThemeIgnoresMissingFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("empty") << QString();
    QTest::newRow("missing") << QStringLiteral("/no/such/folder/-7/skin.qrc");
}

void TestMainWindowFrame::openThemeIgnoresMissingFile()
{
    QFETCH(QString, path);
    Window w;
    w.window->openTheme(w.makeSkin(QStringLiteral("-6")));
    // Comparing the pointers shows that the same theme stays current, rather than a new one loaded
    // from the same skin.
    TerminalTheme* before = w.session.currentTheme();
    const QString label = w.window->skinStatusLabel()->text();
    w.window->openTheme(path);
    QCOMPARE(w.session.currentTheme(), before);
    QCOMPARE(w.window->skinStatusLabel()->text(), label);
}

void TestMainWindowFrame::localesListAndChoice()
{
    Window w;
    const QList<QLocale> locales
        = QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyCountry);
    // The box lists the locales in the order in which Qt returns them, so an index into this list
    // also serves as an index into the box.
    QCOMPARE(w.ui->cbCurrentLocale->count(), locales.size());
    const int german = locales.indexOf(QLocale(QLocale::German, QLocale::Germany));
    QVERIFY(german >= 0);
    QCOMPARE(w.ui->cbCurrentLocale->itemText(german), QStringLiteral("Deutsch(Deutschland)"));
    // The text shows the locale's own names for language and country, while the data holds the
    // code that the project stores.
    QCOMPARE(w.ui->cbCurrentLocale->itemData(german).toString(), QStringLiteral("de_DE"));

    // Without a project nothing happens.
    w.ui->cbCurrentLocale->setCurrentIndex(german);

    const QString path = w.makeProject(QStringLiteral("-401"));
    {
        // Puts a different locale into the file before the window opens it. The block destroys the
        // project first and then its session, so neither is alive when the window loads the same
        // file.
        SessionManager scratch;
        FormProject project(&scratch);
        QVERIFY(project.load(path));
        project.setCurrentLocale(QStringLiteral("ru_RU"));
        QVERIFY(project.save(path));
    }
    w.window->openProject(path);
    QCOMPARE(w.ui->cbCurrentLocale->currentData().toString(), QStringLiteral("ru_RU"));
    // A combo box reports only a change of index. The box already stood on German before the
    // project opened, so this is a real change only because the opening moved it to ru_RU.
    w.ui->cbCurrentLocale->setCurrentIndex(german);
    QCOMPARE(w.session.currentProject()->currentLocale(), QStringLiteral("de_DE"));
}

void TestMainWindowFrame::windowStateStored()
{
    {
        // No project was opened in this window, so closing it stores no layout, and the version
        // reads as -1.
        Window w;
        w.window->close();
        QVERIFY(DesignerSettings().mainWindowGeometry().isEmpty());
        QCOMPARE(DesignerSettings().metaVersion(), -1);
    }
    Window w;
    w.window->openProject(w.makeProject(QStringLiteral("-402")));
    w.window->resize(900, 700);
    w.window->close();
    // Read through a new object after the close, so the values come from the store.
    const DesignerSettings settings;
    QVERIFY(!settings.mainWindowGeometry().isEmpty());
    QVERIFY(!settings.mainWindowState().isEmpty());
    QCOMPARE(settings.metaVersion(), 1);
}

void TestMainWindowFrame::windowStateRestored_data()
{
    // The version stored beside the layout; -1 stands for no such key at all.
    QTest::addColumn<int>("metaVersion");
    QTest::addColumn<bool>("corrupt");
    QTest::newRow("current") << 1 << false;
    QTest::newRow("older") << 0 << false;
    QTest::newRow("absent") << -1 << false;
    // A state that does not read: the default layout, as without one.
    QTest::newRow("current, corrupt") << 1 << true;
}

void TestMainWindowFrame::windowStateRestored()
{
    QFETCH(int, metaVersion);
    QFETCH(bool, corrupt);
    QByteArray geometry;
    QByteArray state;
    {
        Window w;
        w.window->openProject(w.makeProject(QStringLiteral("-403")));
        // The dock is moved away from its default area on the left, so that a restored layout can
        // be told from a default one.
        w.window->addDockWidget(Qt::RightDockWidgetArea, w.ui->dockStructure);
        w.window->setGeometry(40, 50, 640, 480);
        w.window->close();
        // Taken while this window still exists, since its settings do not outlive its environment.
        geometry = DesignerSettings().mainWindowGeometry();
        state = DesignerSettings().mainWindowState();
    }
    // Only the dock state is spoilt. The geometry stays good, and the size is expected back in
    // this row as well.
    if (corrupt)
        state = QByteArrayLiteral("not a window state");
    // The environment of the next window starts with empty settings: write them again.
    Environment env;
    {
        DesignerSettings settings;
        settings.setMainWindowGeometry(geometry);
        settings.setMainWindowState(state);
        // Opens the same settings directly, because setMetaVersion() takes no number and could not
        // store an old version or remove the key.
        QSettings raw(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quorvex"),
                      AbstractSettingsClass::applicationName());
        if (metaVersion < 0)
            raw.remove(QStringLiteral("MAIN_WINDOW/metaVersion"));
        else
            raw.setValue(QStringLiteral("MAIN_WINDOW/metaVersion"), metaVersion);
        // Writes the values out, so that the window finds them when it reads through a settings
        // object of its own.
        raw.sync();
    }
    // Built directly on the environment, since the settings had to be written after the
    // environment was made and before the window was.
    MainWindow window(&env.session, nullptr);
    // The size comes back whatever the version; only the placing of the docks depends on it.
    QCOMPARE(window.size(), QSize(640, 480));
    auto* ui = window.form();
    // The stored dock state counts only with version 1 and readable content. In the other rows the
    // structure dock is back on the left, although the stored state had it on the right.
    if (metaVersion == 1 && !corrupt) {
        QCOMPARE(window.dockWidgetArea(ui->dockStructure), Qt::RightDockWidgetArea);
    } else {
        QCOMPARE(window.dockWidgetArea(ui->dockStructure), Qt::LeftDockWidgetArea);
        QCOMPARE(window.dockWidgetArea(ui->dockComponents), Qt::LeftDockWidgetArea);
        QCOMPARE(window.dockWidgetArea(ui->dockPropertyEditor), Qt::RightDockWidgetArea);
        for (QDockWidget* dock : {ui->dockStructure, ui->dockComponents, ui->dockPropertyEditor})
            QVERIFY(!dock->isFloating());
    }
}

namespace {

// The payment plug-in built beside the designer, loaded from its folder for as long as this
// lives: the projects opened meanwhile list its screens.
struct BuiltPlugins
{
    BuiltPlugins()
    {
        // ZELMIRA_MODULE_PATH names the plug-in's file, and the controller is given the folder
        // that holds it.
        plugins.initFrom(QFileInfo(QStringLiteral(ZELMIRA_MODULE_PATH)).absolutePath());
        DesignerHooks::instance()->setPluginsController(&plugins);
    }
    // The body of a destructor runs before the members are destroyed, so the hook lets go of the
    // controller while it still exists.
    ~BuiltPlugins() { DesignerHooks::instance()->setPluginsController(nullptr); }
    PluginsController plugins;
};

// How many rows of the tree its viewport shows at once.
int shownRows(QTreeView* tree)
{
    // Takes the first row's height for all rows and counts whole rows only: 330 pixels at 20 each
    // give 16. The size hint is -1 when the tree has no model, hence the check before dividing.
    const int row = tree->sizeHintForRow(0);
    return row > 0 ? tree->viewport()->height() / row : 0;
}

// The window of a first start, as the root shows it on a screen of 1600 x 1000.
void showOnLargeScreen(MainWindow* window)
{
    // Sized before it is shown, so the docks are laid out for the large window from the start. A
    // window that fails to appear gives a warning and does not end the test.
    window->resize(1600, 1000);
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        qWarning("The window was not shown");
}

}  // namespace

void TestMainWindowFrame::structureDockShowsTheProject()
{
    Window w;
    // Has to exist before the project opens, as the structure then lists the plug-in's screens.
    // Declared after the window, it is destroyed first, so the hook is cleared while the window is
    // still alive.
    BuiltPlugins built;
    showOnLargeScreen(w.window.get());
    w.window->openProject(w.makeProject(QStringLiteral("-404")));
    // Layout changes are posted as events. Sending them now settles the docks before their heights
    // are measured.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    auto* structure = w.ui->wgStructureTree->findChild<QTreeView*>(QStringLiteral("tvProjectStructure"));
    QAbstractItemModel* model = structure->model();
    // The plug-in's group is the last of the project's groups.
    QCOMPARE(model->index(model->rowCount() - 1, 0).data().toString(), QStringLiteral("Zelmira plugin"));
    // The structure dock has room for the groups with a short scroll; the components dock
    // keeps a list that shows several of them.
    QVERIFY2(shownRows(structure) >= 16, qPrintable(QString::number(shownRows(structure))));
    QVERIFY2(shownRows(w.ui->componentsTree) >= 8,
             qPrintable(QString::number(shownRows(w.ui->componentsTree))));
    // The default split favours the structure dock, which dockSplitKeptBetweenRuns() turns round.
    QVERIFY(w.ui->dockStructure->height() > w.ui->dockComponents->height());
}

void TestMainWindowFrame::dockSplitKeptBetweenRuns()
{
    QByteArray geometry;
    QByteArray state;
    int structureHeight = 0;
    {
        Window w;
        showOnLargeScreen(w.window.get());
        w.window->openProject(w.makeProject(QStringLiteral("-405")));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // The user drags the separator between the two docks up.
        const int both = w.ui->dockStructure->height() + w.ui->dockComponents->height();
        // With 900 pixels in both docks, the structure dock is asked to take 300 and the
        // components dock 600.
        w.window->resizeDocks({w.ui->dockStructure, w.ui->dockComponents}, {both / 3, both - both / 3},
                              Qt::Vertical);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // The height is measured rather than taken as a third, since the docks' minimum sizes may
        // shift the result.
        structureHeight = w.ui->dockStructure->height();
        // By default the structure dock is the taller one, so less than half proves that the split
        // really moved.
        QVERIFY(structureHeight < both / 2);
        w.window->close();
        geometry = DesignerSettings().mainWindowGeometry();
        state = DesignerSettings().mainWindowState();
    }
    // The next run: its environment starts with empty settings, so they are written again.
    Environment env;
    DesignerSettings settings;
    settings.setMainWindowGeometry(geometry);
    settings.setMainWindowState(state);
    // Without the current version the window would ignore the stored state and use the default
    // layout, as windowStateRestored() shows.
    settings.setMetaVersion();
    MainWindow window(&env.session, nullptr);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The docks come into view with the first project, so the stored split can be measured only
    // after one has been opened.
    window.openProject(env.makeProject(QStringLiteral("-406")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // Two pixels of difference are accepted; a return to the default split would be far outside
    // that.
    QVERIFY2(
        qAbs(window.form()->dockStructure->height() - structureHeight) <= 2,
        qPrintable(
            QStringLiteral("%1, was %2").arg(window.form()->dockStructure->height()).arg(structureHeight)));
}

void TestMainWindowFrame::changeOfUser_data()
{
    QTest::addColumn<int>("answer");
    // How many logins have to be started after the answer: none after No, one after Yes.
    QTest::addColumn<int>("logins");
    QTest::newRow("no") << int(QMessageBox::No) << 0;
    QTest::newRow("yes") << int(QMessageBox::Yes) << 1;
}

void TestMainWindowFrame::changeOfUser()
{
    QFETCH(int, answer);
    QFETCH(int, logins);
    Window w;
    w.prompt.answerButton(QMessageBox::StandardButton(answer));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // The filter is called directly, without an event loop. True means that the window used up the
    // press on the label.
    QVERIFY(w.window->eventFilter(w.ui->lbLogin, &press));
    QCOMPARE(w.prompt.requests.size(), 1);
    QCOMPARE(w.prompt.last().title, QStringLiteral("Warning"));
    QCOMPARE(w.prompt.last().text, QStringLiteral("Unsaved data will be lost. Continue change user?"));
    QCOMPARE(w.prompt.last().buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(w.prompt.last().defaultButton, QMessageBox::NoButton);
    // The login follows within the same call, so it can be counted at once.
    QCOMPARE(w.ops.logins.size(), logins);
    if (logins)
        QCOMPARE(w.ops.logins.first(), true);
    // Other events pass.
    QEvent enter(QEvent::Enter);
    QVERIFY(!w.window->eventFilter(w.ui->lbLogin, &enter));
    QMouseEvent elsewhere(QEvent::MouseButtonPress, QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
    QVERIFY(!w.window->eventFilter(w.ui->lbCurrentUser, &elsewhere));
    // Still the one question from the first press: neither the other event on the label nor the
    // press on the other widget asked again.
    QCOMPARE(w.prompt.requests.size(), 1);
}

void TestMainWindowFrame::agentLabel_data()
{
    QTest::addColumn<bool>("offline");
    QTest::addColumn<QString>("text");
    // The tags are expected in the text as typed, and the offline mark follows the user name
    // without a space. The dealer id is again too long for 32 bits.
    QTest::newRow("offline") << true << "Current agent: 9000000000123@<b>op</b>(LOCAL)";
    QTest::newRow("online") << false << "Current agent: 9000000000123@<b>op</b>";
}

void TestMainWindowFrame::agentLabel()
{
    QFETCH(bool, offline);
    QFETCH(QString, text);
    Window w;
    // A copy is changed, so the new values count only once setCurrentSession() has put it back.
    // The label is then rebuilt by an explicit call.
    AppSession login = AppSession::currentSession();
    login.setDealerId(9000000000123);
    login.setUserName(QStringLiteral("<b>op</b>"));
    login.setOffline(offline);
    AppSession::setCurrentSession(login);
    w.window->reloadCurrentUserLablel();
    QCOMPARE(w.ui->lbCurrentUser->text(), text);
    // A user name from outside shows as it is.
    QCOMPARE(w.ui->lbCurrentUser->textFormat(), Qt::PlainText);
}

namespace {

// Marks every text of the main window's context.
class MarkingTranslator : public QTranslator
{
public:
    // A QTranslator that has loaded no file counts as empty, and installing an empty one sends no
    // language change. Without this override the window would never be told.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override
    {
        Q_UNUSED(disambiguation)
        Q_UNUSED(n)
        if (qstrcmp(context, "MainWindow") != 0)
            return QString();
        // The brackets go round the source text before its placeholders are filled, so "Current
        // root profile: %1" ends up as "[Current root profile: Kiosk root]". For other contexts a
        // null string means no translation here.
        return QStringLiteral("[%1]").arg(QString::fromUtf8(sourceText));
    }
};

}  // namespace

void TestMainWindowFrame::languageChange()
{
    Window w;
    w.addProfile(700, QStringLiteral("Kiosk root"), QStringLiteral("root-uid"));
    w.window->openProject(w.makeProject(QStringLiteral("-501"), QStringLiteral("root-uid"), 700));
    const QString projectText = w.window->projectStatusLabel()->text();
    MarkingTranslator translator;
    QCoreApplication::installTranslator(&translator);
    // The application passes the change on to its windows as posted events, which would otherwise
    // wait for an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    QCOMPARE(w.ui->menuAfqk->title(), QStringLiteral("[File]"));
    QCOMPARE(w.ui->actOpenProject->text(), QStringLiteral("[Open project]"));
    QCOMPARE(w.ui->tbChangeBindedProfile->toolTip(), QStringLiteral("[Change current root profile]"));
    QCOMPARE(w.ui->dockStructure->windowTitle(), QStringLiteral("[Project]"));
    QVERIFY(w.window->windowTitle().startsWith(QStringLiteral("[PelmarkDesigner] ")));
    // Sixteen characters reach up to the space before %1, so the check covers the opening bracket
    // and the fixed words but not the agent's data.
    QVERIFY(w.ui->lbCurrentUser->text().startsWith(QStringLiteral("[Current agent: %1@%2%3]").left(16)));
    QCOMPARE(w.ui->lbBindedFormProfile1->text(),
             QStringLiteral("[Current root profile: %1]").arg(QStringLiteral("Kiosk root")));
    QCOMPARE(w.ui->lbCurrentFormName->text(), QStringLiteral("[Current form name]"));
    // The status labels keep their texts until the next open.
    QCOMPARE(w.window->projectStatusLabel()->text(), projectText);
    // Other tests compare plain source texts, so the marking must not outlast this one.
    QCoreApplication::removeTranslator(&translator);
}

void TestMainWindowFrame::closingAsksWithUnsavedWork_data()
{
    QTest::addColumn<bool>("added");  // a component added (no undo step) instead of an undo step
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::newRow("no") << false << int(QMessageBox::No) << false;
    QTest::newRow("yes") << false << int(QMessageBox::Yes) << true;
    QTest::newRow("added component, no") << true << int(QMessageBox::No) << false;
}

void TestMainWindowFrame::closingAsksWithUnsavedWork()
{
    QFETCH(bool, added);
    QFETCH(int, answer);
    QFETCH(bool, closed);
    Window w;
    w.window->openProject(w.makeProject(QStringLiteral("-601")));
    w.window->show();
    // Drops whatever the opening asked, so that the counts below concern the closing alone.
    w.prompt.clear();
    QVERIFY(w.window->editor());
    if (added) {
        QVERIFY(w.addComponent(QStringLiteral("TextLabel")));
    } else {
        // Called by name through the meta-object; the result is false if the editor has no such
        // method taking a map.
        QVERIFY(QMetaObject::invokeMethod(w.window->editor(), "editAction",
                                          Q_ARG(QVariantMap, w.window->editor()->formMap())));
    }
    // Keeps the two cases apart: the added component leaves no undo record, so there the question
    // has to come from another sign of unsaved work.
    QCOMPARE(w.window->undoRecords().size(), added ? 0 : 1);
    w.prompt.answerButton(QMessageBox::StandardButton(answer));
    // close() returns false when the window refuses the close event, which is what the answer No
    // has to lead to.
    QCOMPARE(w.window->close(), closed);
    QCOMPARE(w.prompt.requests.size(), 1);
    QCOMPARE(w.prompt.last().title, QStringLiteral("Confirm"));
    QCOMPARE(w.prompt.last().text, QStringLiteral("Unsaved data will be lost. Continue?"));
    QCOMPARE(w.window->isVisible(), !closed);
    // The layout is stored only when the window really closes; after No the version still reads as
    // absent.
    QCOMPARE(DesignerSettings().metaVersion(), closed ? 1 : -1);
}

namespace {

// Runs "Exit" inside the program's event loop; whether it ended the loop. The action runs in
// a loop nested in the program's, which ends with it when the program quits; a loop still
// running after the action tells that it did not, and both loops are ended here. No clock
// decides, so a slow machine gives the same answer.
bool exitEndsEventLoop(Window& w)
{
    bool ended = false;
    // Fires once exec() below is running, as quitting has an effect only on a loop that has
    // started.
    QTimer::singleShot(0, qApp, [&]() {
        QEventLoop inner;
        QTimer::singleShot(0, &inner, [&]() {
            w.ui->actClose->trigger();
            // Quitting tells all running loops of the thread to end, the nested one included, so
            // its state right after the action shows whether the program quit.
            ended = !inner.isRunning();
            inner.exit();
        });
        inner.exec();
        if (!ended)
            QCoreApplication::exit();
    });
    // Returns after either outcome, so the variables that the lambdas hold by reference outlive
    // their use.
    QCoreApplication::exec();
    return ended;
}

}  // namespace

void TestMainWindowFrame::exitAsksWithUndoSteps()
{
    Window w;
    w.window->openProject(w.makeProject(QStringLiteral("-602")));
    w.prompt.clear();
    // No undo steps: no question, the layout is stored and the loop ends.
    QVERIFY(exitEndsEventLoop(w));
    QCOMPARE(w.prompt.requests.size(), 0);
    QCOMPARE(DesignerSettings().metaVersion(), 1);
    // Removes the layout stored by the first exit, so that -1 after the answer No proves that
    // nothing was written.
    Environment::clearSettings();

    QVERIFY(QMetaObject::invokeMethod(w.window->editor(), "editAction", Q_ARG(QVariantMap, QVariantMap())));
    w.prompt.answerButton(QMessageBox::No);
    // After No the loop goes on and the window remains usable, so the same undo step serves for
    // the answer Yes below.
    QVERIFY(!exitEndsEventLoop(w));
    QCOMPARE(w.prompt.requests.size(), 1);
    QCOMPARE(w.prompt.last().title, QStringLiteral("Confirm"));
    QCOMPARE(DesignerSettings().metaVersion(), -1);
    w.prompt.answerButton(QMessageBox::Yes);
    QVERIFY(exitEndsEventLoop(w));
    QCOMPARE(DesignerSettings().metaVersion(), 1);
}

void TestMainWindowFrame::destroyedBeforeItsFirstEventLoop_data()
{
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("checkAsked");
    QTest::newRow("hidden") << false << false;
    QTest::newRow("shown") << true << false;
    // A second panel asked for: the first waits for its deferred deletion.
    QTest::newRow("check asked") << true << true;
}

void TestMainWindowFrame::destroyedBeforeItsFirstEventLoop()
{
    QFETCH(bool, shown);
    QFETCH(bool, checkAsked);
    // Built and destroyed with no event loop in between, as a caller may: the start-up
    // update panel stops its worker while the window is whole, and nothing runs the
    // window's pending events from inside its destruction.
    Environment env;
    // Declared outside the block, so that they outlive the window and show what was destroyed with
    // it.
    QPointer<UpdatesCheckDialog> startup;
    QPointer<UpdatesCheckDialog> asked;
    QPointer<ConnectionThreadsController> worker;
    {
        MainWindow window(&env.session, nullptr);
        startup = window.updatesDialog();
        QVERIFY(startup);
        worker = startup->controller();
        QVERIFY(worker);
        // The start-up panel already has its worker thread here, so the destruction below meets
        // one that has to be stopped.
        QCOMPARE(worker->threads().size(), 1);
        if (shown)
            window.show();
        if (checkAsked) {
            window.form()->actCheckUpdates->trigger();
            asked = window.updatesDialog();
            // The first panel is replaced but not yet deleted, so the window is destroyed with two
            // panels in existence.
            QVERIFY(asked && asked != startup);
        }
    }
    // No event loop has run, so the panels and the worker can only have gone through the
    // destruction of the window itself.
    QVERIFY(!startup);
    QVERIFY(!asked);
    QVERIFY(!worker);
}

void TestMainWindowFrame::updateWindows()
{
    Window w;
    QPointer<UpdatesCheckDialog> startup = w.window->updatesDialog();
    QVERIFY(startup);
    QCOMPARE(startup->parent(), w.window.get());
    w.ui->actCheckUpdates->trigger();
    QPointer<UpdatesCheckDialog> asked = w.window->updatesDialog();
    QVERIFY(asked);
    QVERIFY(asked != startup);
    // The replaced panel is deleted through a posted event; sending it removes that panel and has
    // to leave the new one alone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!startup);
    QVERIFY(asked);
    // noUpdates() releases the window.
    emit asked->noUpdates();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!asked);
    // The window has to forget the panel too, and not only let it be deleted.
    QVERIFY(!w.window->updatesDialog());
}

void TestMainWindowFrame::forcedUpdate()
{
    Window w;
    // Emitted on the window's own loader. The prompt is answered within the emit, so it can be
    // counted on the next line.
    emit w.window->dataLoader()->needForceUpdateProgram();
    QCOMPARE(w.prompt.requests.size(), 1);
    QCOMPARE(w.prompt.last().title, QStringLiteral("Warning!!!"));
    QCOMPARE(w.prompt.last().text, QStringLiteral("You program version is old. Need download new version"));
    QCOMPARE(w.prompt.last().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(w.window->updatesDialog());
}

void TestMainWindowFrame::settingsDialog()
{
    Window w;
    bool shown = false;
    // Registered before the action is triggered, because the modal dialog keeps trigger() from
    // returning until it is closed. Rejecting it from the handler ends that wait.
    ModalDriver::onModal(QStringLiteral("SettingsDlg"), [&shown](QDialog* dialog) {
        shown = true;
        dialog->reject();
    });
    w.ui->actionSettings->trigger();
    // Without this check, an action that opened nothing would pass as well.
    QVERIFY(shown);
}

QTEST_MAIN(TestMainWindowFrame)
#include "tst_mainwindow_frame.moc"
