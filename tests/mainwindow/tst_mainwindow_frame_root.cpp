// The application root with the real main window: after the login the root makes the
// window with its session, shows it maximised and writes the agent label; the window's
// project and skin become the root's.

#include "abstractsettingsclass.h"
#include "appfolders.h"
#include "appsession.h"
#include "connectionthreadscontroller.h"
#include "designerroot.h"
#include "designerservices.h"
#include "formproject.h"
#include "mainwindow.h"
#include "modaldriver.h"
#include "scriptedprompt.h"
#include "servicesfixture.h"
#include "terminaltheme.h"
#include "ui_mainwindow.h"
#include "updatescheckdialog.h"
#include "updateserversettings.h"

#include <QMouseEvent>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

QTemporaryDir* g_dir = nullptr;
DesignerRoot* g_root = nullptr;

MainWindow* shownMainWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<MainWindow*>(widget))
            return window;
    }
    return nullptr;
}

}  // namespace

class TestMainWindowRoot : public QObject
{
    Q_OBJECT

private slots:
    void rootOpensTheRealWindowAfterLogin();
    void windowHandsProjectAndSkinToTheRoot();
};

void TestMainWindowRoot::rootOpensTheRealWindowAfterLogin()
{
    ScriptedPrompt prompt;
    ScriptedPrompt::Installer installer(&prompt);
    DesignerRoot::setMainWindowFactory(&DesignerServices::makeMainWindow);
    ModalDriver::onModal(QStringLiteral("LoginDlg"), [](QDialog* dialog) {
        dialog->findChild<QComboBox*>(QStringLiteral("cbDealer"))
            ->setCurrentText(QStringLiteral("9000000001"));
        dialog->findChild<QComboBox*>(QStringLiteral("cbLogin"))->setCurrentText(QStringLiteral("carol"));
        dialog->findChild<QPushButton*>(QStringLiteral("pbCancel"))->click();
    });
    bool seen = false;
    bool maximised = false;
    QString agent;
    SessionManager* session = nullptr;
    // Once the login is over and the window is up, look at it and end the loop.
    QTimer probe;
    int polls = 0;
    probe.setInterval(20);
    QObject::connect(&probe, &QTimer::timeout, qApp, [&]() {
        MainWindow* window = shownMainWindow();
        if ((!window || !window->isVisible()) && ++polls < 3000)
            return;
        probe.stop();
        seen = window && window->isVisible();
        if (window) {
            maximised = window->windowState() & Qt::WindowMaximized;
            agent = window->form()->lbCurrentUser->text();
            session = g_root->sessionManager();
        }
        QCoreApplication::exit(7);
    });
    probe.start();
    QCOMPARE(g_root->exec(), 7);
    QVERIFY(seen);
    QVERIFY(maximised);
    QCOMPARE(agent, QStringLiteral("Current agent: 9000000001@carol(LOCAL)"));
    QVERIFY(session);
    // The window went when the loop ended; no "no main window" message was shown.
    QVERIFY(!shownMainWindow());
    for (const PromptRequest& request : qAsConst(prompt.requests))
        QVERIFY2(!request.text.contains(QStringLiteral("no main window")), qPrintable(request.text));
    DesignerRoot::setMainWindowFactory(DesignerMainWindowFactory());
}

void TestMainWindowRoot::windowHandsProjectAndSkinToTheRoot()
{
    ScriptedPrompt prompt;
    ScriptedPrompt::Installer installer(&prompt);
    SessionManager* session = g_root->sessionManager();
    const QString projectPath = g_dir->filePath(QStringLiteral("app/store/forms/-5/projectFile.pmfpro"));
    const QString skinPath = g_dir->filePath(QStringLiteral("app/store/skins/-5/skin.qrc"));
    QDir().mkpath(QFileInfo(projectPath).absolutePath());
    QDir().mkpath(QFileInfo(skinPath).absolutePath());
    {
        SessionManager scratch;
        FormProject project(&scratch);
        QVERIFY2(project.createNew(projectPath), qPrintable(project.errorString()));
        TerminalTheme theme;
        QVERIFY(theme.createNew(skinPath));
    }
    {
        MainWindow window(session, nullptr);
        window.openProject(projectPath);
        window.openTheme(skinPath);
        QVERIFY(g_root->currentProject());
        QCOMPARE(g_root->currentProject(), session->currentProject());
        QCOMPARE(g_root->currentProject()->fileName(), projectPath);
        QVERIFY(g_root->currentTheme());
        QCOMPARE(g_root->currentTheme(), session->currentTheme());
        QCOMPARE(window.projectStatusLabel()->text(), QStringLiteral("Active project: 5 Example -5"));
        // The change of user reaches the root's login: the dialog, cancelled here.
        ModalDriver::onModal(QStringLiteral("LoginDlg"), [](QDialog* dialog) { dialog->reject(); });
        prompt.answerButton(QMessageBox::Yes);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QVERIFY(window.eventFilter(window.form()->lbLogin, &press));
        QCOMPARE(AppSession::currentSession().userName(), QStringLiteral("carol"));
    }
    // The project and skin were children of the window; the root forgets them with it.
    QVERIFY(!g_root->currentProject());
    QVERIFY(!g_root->currentTheme());
    QVERIFY(!session->currentProject());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int main(int argc, char** argv)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    g_dir = &dir;
    qputenv(AppFolders::kOverrideVariable, QFile::encodeName(dir.filePath(QStringLiteral("app"))));
    QDir().mkpath(dir.filePath(QStringLiteral("runtime")));
    QFile::setPermissions(dir.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.filePath(QStringLiteral("runtime"))));
    AbstractSettingsClass::setApplicationName(QStringLiteral("PelmarkDesigner"));
    AbstractSettingsClass::setScope(QSettings::UserScope);
    // The window's update check asks an address on this machine that refuses it.
    UpdateServerSettings().setInfoUrl(QUrl(QStringLiteral("https://127.0.0.1:1/designer-update-info.json")));

    DesignerRoot root(argc, argv);
    g_root = &root;
    // What the program's start installs for the root.
    ServicesFixture::Scope services(&root);
    TestMainWindowRoot test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mainwindow_frame_root.moc"
