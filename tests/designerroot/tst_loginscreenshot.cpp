// A screenshot of the real login dialog on an X server (run under xvfb-run): the window is
// mapped, grabbed from the screen and kept as a PNG beside the tests.

#include "logindlg.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QtTest>

class LoginScreenshotTest : public QObject
{
    Q_OBJECT

private slots:
    void loginDialogOnScreen();
};

void LoginScreenshotTest::loginDialogOnScreen()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X server (run under xvfb-run)");
    LoginDlg dialog(nullptr);
    dialog.findChild<QComboBox*>(QStringLiteral("cbDealer"))->setCurrentText(QStringLiteral("1001"));
    dialog.findChild<QComboBox*>(QStringLiteral("cbLogin"))->setCurrentText(QStringLiteral("operator"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::qWait(200);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Login to PelmarkDesigner"));
    QCOMPARE(dialog.findChild<QPushButton*>(QStringLiteral("pbCancel"))->text(),
             QStringLiteral("Local\nmode"));
    QVERIFY(dialog.findChild<QLabel*>(QStringLiteral("lbLoginStatus"))->isHidden());

    const QPixmap shot = dialog.screen()->grabWindow(dialog.winId());
    QCOMPARE(shot.size(), dialog.size());
    const QImage image = shot.toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(image.pixel(x, y));
    }
    // Buttons, frames and text: far more than a blank or single-coloured window.
    QVERIFY2(colours.size() > 8, qPrintable(QString::number(colours.size())));
    const QString folder = QStringLiteral(SCREENSHOT_DIR);
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(shot.save(folder + QStringLiteral("/logindlg.png")));
}

QTEST_MAIN(LoginScreenshotTest)
#include "tst_loginscreenshot.moc"
