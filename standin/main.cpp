// The stand-in terminal server as a program: serves the designer API and the provider
// images over HTTPS until it receives SIGINT or SIGTERM.

#include "standincertificates.h"
#include "standinserver.h"
#include "terminalstandinservice.h"
#include "updatestandinservice.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextStream>

#include <csignal>
#include <memory>

namespace {

// Turns the command line into a running server, then parks the main thread until a stop signal
// arrives. The order is fixed: signals are blocked before threads exist, the certificates are
// ready before the server is made, and the pid file and the printed address follow a successful
// start. Two services share the server, one for the terminal and one for updates, and main keeps
// its own pointers to both to print their details. Failures found here leave through one helper
// with exit code 1.
constexpr const char* kTrustVariable = "PELMARK_EXTRA_CA_FILE";

// Returns the exit code, so that main can report and leave in one return statement.
int fail(const QString& text)
{
    QTextStream(stderr) << "pelmark-standin: " << text << '\n';
    return 1;
}

// An absent option counts as success and leaves value alone, so the default in
// TerminalSampleOptions stands. "12" sets 12; "-1", "x" or a number too large for an int gives
// false, also without touching value.
bool readCount(const QCommandLineParser& parser, const QString& name, int& value)
{
    if (!parser.isSet(name))
        return true;
    bool ok = false;
    const int number = parser.value(name).toInt(&ok);
    if (!ok || number < 0)
        return false;
    value = number;
    return true;
}

// The entries of a server that has nothing newer than this build: its own version and an
// older one.
QList<UpdateStandinEntry> currentVersionEntries(UpdateStandinService& updates)
{
    // The macro has to be a string literal: it is wrapped in QStringLiteral here and joined to a
    // neighbouring literal in main's output.
    const QString version = QStringLiteral(PELMARK_STANDIN_VERSION);
    const QString package = QStringLiteral("pelmarkdesigner-%1-setup.run").arg(version);
    updates.addPackage(package, UpdateStandinService::samplePackage(version, 1000));
    UpdateStandinEntry current;
    current.version = version;
    current.description = QStringLiteral("Pelmark designer %1").arg(version);
    current.packageName = package;
    QList<UpdateStandinEntry> entries{current};
    // Reads the service's present entries, which main then replaces with this list; of them only
    // the one for the old package is kept.
    for (const UpdateStandinEntry& entry : updates.entries()) {
        if (entry.packageName == QLatin1String(UpdateStandinService::kOldPackage))
            entries << entry;
    }
    return entries;
}

}  // namespace

int main(int argc, char* argv[])
{
    // The server's threads inherit the blocked signals, so only sigwait below sees them.
    sigset_t stopSignals;
    // A sigset_t holds no defined value until it is emptied, so this comes before the additions.
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Closing the terminal sends SIGHUP; blocking it too lets that case reach server.stop() and
    // the removal of the pid file.
    sigaddset(&stopSignals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    QCoreApplication app(argc, argv);
    // The name is part of AppDataLocation, and so of the default certificate folder; set it before
    // that path is asked for.
    QCoreApplication::setApplicationName(QStringLiteral("pelmark-standin"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Stand-in terminal server of the Pelmark designer"));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port to listen on (0: a free one)."),
                                        QStringLiteral("port"), QStringLiteral("8443"));
    const QCommandLineOption addressOption(QStringLiteral("address"), QStringLiteral("Address to listen on."),
                                           QStringLiteral("address"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption certOption(
        QStringLiteral("cert-dir"),
        QStringLiteral(
            "Folder of ca.pem, server.pem and server.key; made with openssl when they are missing."),
        QStringLiteral("folder"));
    const QCommandLineOption pidOption(QStringLiteral("pid-file"),
                                       QStringLiteral("File that receives the process id."),
                                       QStringLiteral("file"));
    const QCommandLineOption uploadOption(QStringLiteral("upload-dir"),
                                          QStringLiteral("Folder that receives every uploaded package."),
                                          QStringLiteral("folder"));
    const QCommandLineOption providersOption(QStringLiteral("providers"),
                                             QStringLiteral("Number of providers."), QStringLiteral("n"));
    const QCommandLineOption parametersOption(
        QStringLiteral("parameters"), QStringLiteral("Parameters per provider."), QStringLiteral("n"));
    const QCommandLineOption imagesOption(QStringLiteral("images"),
                                          QStringLiteral("Number of providers that name an image."),
                                          QStringLiteral("n"));
    const QCommandLineOption offerUpdateOption(
        QStringLiteral("offer-update"),
        QStringLiteral("Offer program versions newer than this build's, to try the update road."));
    parser.addOptions({portOption, addressOption, certOption, pidOption, uploadOption, providersOption,
                       parametersOption, imagesOption, offerUpdateOption});
    // Ends the program itself on --help or an unknown option, so the code below sees known options
    // only.
    parser.process(app);

    bool portOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    // toUInt already refuses a minus sign. The upper limit keeps the later cast to quint16 exact:
    // 65536 would turn into 0, which asks for a free port.
    if (!portOk || port > 65535)
        return fail(QStringLiteral("bad port %1").arg(parser.value(portOption)));

    TerminalSampleOptions options;
    if (!readCount(parser, providersOption.names().constFirst(), options.providers)
        || !readCount(parser, parametersOption.names().constFirst(), options.parametersPerProvider)
        || !readCount(parser, imagesOption.names().constFirst(), options.providersWithImages))
        return fail(QStringLiteral("counts are whole numbers of 0 or more"));

    QString certFolder = parser.value(certOption);
    if (certFolder.isEmpty())
        certFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
            + QStringLiteral("/certificates");
    // Declared before the server, so it is destroyed after it. The absolute path does not depend
    // on the working folder.
    StandinCertificates certificates(QDir(certFolder).absolutePath());
    if (!certificates.prepare())
        return fail(certificates.errorString());

    auto service = std::make_shared<TerminalStandinService>(options);
    if (parser.isSet(uploadOption))
        service->setUploadFolder(QDir(parser.value(uploadOption)).absolutePath());
    StandinServer server(certificates);
    server.addService(service);
    auto updates = std::make_shared<UpdateStandinService>();
    // Unless asked otherwise, nothing newer than this build: the designer's update check
    // ends at once with nothing to install.
    const bool offerUpdate = parser.isSet(offerUpdateOption);
    // The list is replaced before the server starts, so no client meets the service's own entries.
    if (!offerUpdate)
        updates->setEntries(currentVersionEntries(*updates));
    server.addService(updates);
    if (!server.start(static_cast<quint16>(port), parser.value(addressOption)))
        return fail(server.errorString());

    const QString pidFile = parser.value(pidOption);
    if (!pidFile.isEmpty()) {
        // QSaveFile writes a temporary file and renames it on commit, so a reader never finds half
        // a number. As the server is already started, the file's presence also tells a script that
        // it can connect.
        QSaveFile file(pidFile);
        if (!file.open(QIODevice::WriteOnly)
            || file.write(QByteArray::number(QCoreApplication::applicationPid()) + '\n') < 0
            || !file.commit())
            return fail(QStringLiteral("can't write the pid file %1").arg(QDir::toNativeSeparators(pidFile)));
    }

    QTextStream out(stdout);
    // The address comes from the server and not from the options, since port 0 leaves the choice
    // of port open.
    out << "address: " << server.baseUrl() << '\n'
        << "ca certificate: " << QDir::toNativeSeparators(certificates.caCertificateFile()) << '\n'
        << "login: " << service->userName() << '\n'
        << "dealer id: " << service->dealerId() << '\n'
        << "password: " << service->password() << '\n'
        << "update information: " << updates->infoUrl() << '\n'
        << "updates: "
        << (offerUpdate ? "newer versions offered" : "nothing newer than " PELMARK_STANDIN_VERSION) << '\n'
        << "trust it with: export " << kTrustVariable << '=' << certificates.caCertificateFile() << '\n';
    // sigwait blocks next, and a piped stdout is buffered; without the flush a waiting script
    // would see nothing until exit.
    out.flush();

    int received = 0;
    // A signal that came during start-up is still pending and ends the wait at once. No event loop
    // runs in this thread, so nothing may count on queued slots or timers here.
    sigwait(&stopSignals, &received);
    server.stop();
    if (!pidFile.isEmpty())
        QFile::remove(pidFile);
    return 0;
}
