// A screenshot of the real main window on an X server (run under xvfb-run): a project, a
// skin and an open editor, the window mapped, grabbed from the screen and kept as a PNG.

#include "mainwindowfixture.h"
#include "structuretree.h"
#include "widgeteditor.h"
#include "widgetnames.h"

#include <QScreen>
#include <QSet>

using namespace MainWindowFixture;

class TestMainWindowScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void windowOnScreen();
};

void TestMainWindowScreenshot::windowOnScreen()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        if (qEnvironmentVariableIsSet("PELMARK_NO_XVFB"))
            QSKIP("xvfb-run was not found when the build was configured: install Debian's xvfb "
                  "(scripts/install-deps.sh) and configure again");
        QSKIP("needs an X server (run under xvfb-run)");
    }
    Window w;
    w.window->openProject(w.makeProject(QStringLiteral("-5")));
    w.window->openTheme(w.makeSkin(QStringLiteral("-5")));
    w.window->reloadCurrentUserLablel();
    const QString payment = QFileInfo(w.session.currentProject()->fileName()).absolutePath()
        + QLatin1Char('/') + WidgetNames::paymentFormFileName();
    emit w.ui->wgStructureTree->openEditorWithParameters(
        payment, -1, -1, -1, -1, WidgetNames::paymentFormFileName(), QStringLiteral("Payment"), false);
    QVERIFY(w.window->editor());
    w.window->showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
    QTest::qWait(400);
    QCOMPARE(w.window->skinStatusLabel()->text(), QStringLiteral("Active skin: 5 Example -5"));

    const QPixmap shot = w.window->screen()->grabWindow(w.window->winId());
    QVERIFY(!shot.isNull());
    const QImage image = shot.toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    }
    // Menus, docks, the editor's scene and text: far more than a blank window.
    QVERIFY2(colours.size() > 16, qPrintable(QString::number(colours.size())));
    const QString folder = QStringLiteral(SCREENSHOT_DIR);
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(shot.save(folder + QStringLiteral("/mainwindow.png")));
}

QTEST_MAIN(TestMainWindowScreenshot)
#include "tst_mainwindow_frame_screenshot.moc"
