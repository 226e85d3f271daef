// The main window's frame: the constructed window, the current project and skin, labels,
// terminal language, window layout, change of user, language change and closing.

#include "mainwindowfixture.h"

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
};

namespace {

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
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("actions");
    QTest::newRow("file") << "menuAfqk"
                          << "File"
                          << QStringList{"actionNewProject",   "actOpenProject",     "actionSaveProject",
                                         "actExportWorkspace", "actImportWorkspace", "actClose"};
    QTest::newRow("edit") << "menuEdit"
                          << "Edit1" << QStringList{"actionUndo"};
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
    for (QAction* action : w.ui->menuBar->actions())
        bar << action->menu()->objectName();
    QCOMPARE(bar,
             (QStringList{"menuAfqk", "menuEdit", "menu_3", "menuSound_an_other", "menu_2", "menu", "menu_4",
                          "programUpdateMenu"}));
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
    QTest::addColumn<bool>("enabled");
    // Hidden by the constructor.
    for (const char* name : {"actBuildAndSendAll", "actExportWorkspace"})
        QTest::newRow(name) << name << false << true;
    // Hidden, and waiting for the skin editors.
    for (const char* name : {"actThemeImagesEditor", "actThemeEditor", "actOpenTexturesEditor"})
        QTest::newRow(name) << name << false << false;
    // Waiting for the form profiles list dialog and the server files dialog.
    for (const char* name : {"actFormProfilesEditor", "actServerFilesDialog"})
        QTest::newRow(name) << name << true << false;
    for (const char* name :
         {"actionNewProject", "actOpenProject", "actionSaveProject", "actImportWorkspace", "actClose",
          "actionUndo", "actionLoadFromServer", "actLoadFormProjectFromServer", "actionNewTheme",
          "actionOpenTheme", "actBuildAndSendProject", "actBuildProject", "actionBuildTheme",
          "actionSettings", "actCheckUpdates", "actProjectLocalisation", "actionEditGridSize"})
        QTest::newRow(name) << name << true << true;
}

void TestMainWindowFrame::constructedState()
{
    QFETCH(QString, name);
    QFETCH(bool, visible);
    QFETCH(bool, enabled);
    Window w;
    auto* action = w.window->findChild<QAction*>(name);
    QVERIFY(action);
    QCOMPARE(action->isVisible(), visible);
    // A hidden action reads as disabled; shown, it tells whether its command can run.
    action->setVisible(true);
    QCOMPARE(action->isEnabled(), enabled);
}

void TestMainWindowFrame::constructedLabels()
{
    Window w;
    QCOMPARE(w.window->objectName(), QStringLiteral("MainWindow"));
    QCOMPARE(w.window->windowTitle(),
             QStringLiteral("PelmarkDesigner %1").arg(QCoreApplication::applicationVersion()));
    QCOMPARE(w.window->projectStatusLabel()->text(), QStringLiteral("No open project"));
    QCOMPARE(w.window->skinStatusLabel()->text(), QStringLiteral("No open theme"));
    QCOMPARE(w.window->projectStatusLabel()->parent(), w.ui->statusBar);
    QCOMPARE(w.ui->lbCurrentUser->text(), QStringLiteral("..."));
    QCOMPARE(w.ui->lbLogin->toolTip(), QStringLiteral("Select/change user"));
    QVERIFY(w.ui->lbCurrentFormName->isHidden());
    QVERIFY(w.ui->lbCustomFormIndicator->isHidden());
    QVERIFY(w.ui->wgtProfileslist->isHidden());
    QCOMPARE(w.ui->formProfileTreeWidget->objectName(), QStringLiteral("formProfileTreeWidget"));
    QVERIFY(!w.ui->tbChangeBindedProfile->isEnabled());
    for (QDockWidget* dock : {w.ui->dockComponents, w.ui->dockStructure, w.ui->dockPropertyEditor})
        QVERIFY2(dock->isHidden(), qPrintable(dock->objectName()));
    QCOMPARE(w.ui->dockComponents->windowTitle(), QStringLiteral("Components"));
    QCOMPARE(w.ui->dockStructure->windowTitle(), QStringLiteral("Project"));
    QCOMPARE(w.ui->dockPropertyEditor->windowTitle(), QStringLiteral("Property editor"));
    QVERIFY(!(w.ui->dockComponents->features() & QDockWidget::DockWidgetClosable));
    QVERIFY(w.ui->dockPropertyEditor->features() & QDockWidget::DockWidgetClosable);
    QCOMPARE(w.ui->stackedWidget->count(), 2);
    QCOMPARE(w.ui->stackedWidget->currentIndex(), 0);
    QCOMPARE(w.ui->componentsTree->selectionMode(), QAbstractItemView::ExtendedSelection);
    QVERIFY(w.window->dataLoader());
    QVERIFY(w.window->packageLoader());
    QVERIFY(w.window->referencedFilesLoader());
    QCOMPARE(w.window->pendingServerAction(), MainWindow::NoServerAction);
    QVERIFY(!w.window->editor());
}

QTEST_MAIN(TestMainWindowFrame)
#include "tst_mainwindow_frame.moc"
