// Stands in for the designer program in the run command's test: started by the run
// command with the environment and settings it gives the designer, it reads them as the
// designer does (user settings of "PelmarkDesigner", the trusted authorities of the
// environment), runs the designer's update check panel and prints what it found:
//
//   probe connection: <host>:<port>
//   probe update information: <address>
//   probe check: <the panel's last status> after <n> ms
//
// It exits with 0 when the check ended, 1 when it did not end within a minute.

#include "abstractsettingsclass.h"
#include "connectionthreadscontroller.h"
#include "programversion.h"
#include "srvconnectionsettings.h"
#include "ssltrust.h"
#include "updatescheckdialog.h"
#include "updateserversettings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTextStream>
#include <QTimer>

int main(int argc, char** argv)
{
    AbstractSettingsClass::setApplicationName(QStringLiteral("PelmarkDesigner"));
    AbstractSettingsClass::setScope(QSettings::UserScope);
    QApplication app(argc, argv);
    QApplication::setApplicationName(AbstractSettingsClass::applicationName());
    QApplication::setOrganizationName(QStringLiteral("Quorvex"));
    QApplication::setApplicationVersion(programVersion);
    SslTrust::installDefaultConfiguration();

    QTextStream out(stdout);
    const SrvConnectionSettings connection;
    out << "probe connection: " << connection.host() << ':' << connection.port() << '\n';
    out << "probe update information: " << UpdateServerSettings().infoUrl().toString() << '\n';
    out.flush();

    QElapsedTimer elapsed;
    elapsed.start();
    UpdatesCheckDialog panel(true, nullptr);
    auto* status = panel.findChild<QLabel*>(QStringLiteral("lbCheckStatus"));
    const QStringList ends{QStringLiteral("No available updates"), QStringLiteral("Updates found"),
                           QStringLiteral("Check finished by timeout")};
    int result = 1;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&]() {
        const QString text = status ? status->text() : QString();
        if (ends.contains(text)) {
            out << "probe check: " << text << " after " << elapsed.elapsed() << " ms\n";
            result = 0;
            app.quit();
        } else if (elapsed.elapsed() > 60000) {
            out << "probe check: no end after a minute (" << text << ")\n";
            app.quit();
        }
    });
    poll.start(20);
    app.exec();
    out.flush();
    return result;
}
