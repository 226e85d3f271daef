// The plug-in host as a program, to run the payment plug-in by hand:
//   zelmira_host --plugin PATH --project DIR --skin QRC --record FILE
// opens the plug-in's start screen in a window; --click NAME (repeatable) presses the named
// buttons in order once the screen shows, --quit-on-close ends the program when the
// plug-in closes its window; without it the program ends when its last window closes.
// --help and a bad option print the usage, and a bad value of an option a line that names
// it, all before a display is opened. Exit code 2: the plug-in does not load; 1: a bad
// argument.

#include "zelmirahost.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QSize>
#include <QStringList>
#include <QTextStream>
#include <QTimer>
#include <QVariantMap>

#include <functional>
#include <vector>

namespace {

int fail(int code, const QString& text)
{
    QTextStream(stderr) << "zelmira_host: " << text << '\n';
    return code;
}

// "FUNCTION=VALUE" into its two parts.
bool splitAssignment(const QString& text, QString* function, QString* value)
{
    const int equals = text.indexOf(QLatin1Char('='));
    if (equals <= 0 || equals == text.size() - 1)
        return false;
    *function = text.left(equals);
    *value = text.mid(equals + 1);
    return true;
}

// A function that the service does not answer would be set in vain: the line names the
// option and the functions it takes.
bool knownFunction(const QString& option, const QString& function, QString* error)
{
    if (FakeZelmiraService::isFunction(function))
        return true;
    *error = QStringLiteral("%1: the service has no function %2; it answers %3")
                 .arg(option, function, FakeZelmiraService::functions().join(QStringLiteral(", ")));
    return false;
}

// The usage on standard output for --help (exit code 0), or after the parser's error on
// standard error (exit code 1). An application object names the program in it; no window
// system is needed for that.
int usage(int argc, char* argv[], const QCommandLineParser& parser, const QString& error)
{
    QCoreApplication core(argc, argv);
    if (error.isEmpty()) {
        QTextStream(stdout) << parser.helpText();
        return 0;
    }
    QTextStream(stderr) << "zelmira_host: " << error << "\n\n" << parser.helpText();
    return 1;
}

bool parseSize(const QString& text, QSize* size)
{
    const QStringList parts = text.split(QLatin1Char('x'));
    if (parts.size() != 2)
        return false;
    bool widthOk = false;
    bool heightOk = false;
    const int width = parts.at(0).toInt(&widthOk);
    const int height = parts.at(1).toInt(&heightOk);
    if (!widthOk || !heightOk || width < 10 || height < 10 || width > 10000 || height > 10000)
        return false;
    *size = QSize(width, height);
    return true;
}

// The options' values, every one checked before the application opens the display: a
// value that is wrong ends the program there, whatever the window system.
struct HostOptions
{
    qint64 boxId = 0;
    QSize size;
    QList<QPair<QString, QVariantMap>> answers;
    QList<QPair<QString, FakeZelmiraService::Mode>> modes;
    QString record;
    QString project;
    QString skin;
};

// Reads the values into the options; false, with a text that names the option, at the
// first bad one. The record file is opened once to see that it can be written.
bool readValues(const QCommandLineParser& parser, HostOptions* options, QString* error)
{
    bool boxOk = false;
    options->boxId = parser.value(QStringLiteral("box")).toLongLong(&boxOk);
    if (!boxOk) {
        *error = QStringLiteral("--box takes a number");
        return false;
    }
    if (!parseSize(parser.value(QStringLiteral("size")), &options->size)) {
        *error = QStringLiteral("--size takes WIDTHxHEIGHT, each from 10 to 10000");
        return false;
    }
    for (const QString& assignment : parser.values(QStringLiteral("answer"))) {
        QString function;
        QString file;
        QVariantMap answer;
        if (!splitAssignment(assignment, &function, &file)) {
            *error = QStringLiteral("--answer takes FUNCTION=FILE");
            return false;
        }
        if (!knownFunction(QStringLiteral("--answer"), function, error))
            return false;
        if (!FakeZelmiraService::readAnswer(file, &answer, error)) {
            *error = QStringLiteral("--answer %1: %2").arg(function, *error);
            return false;
        }
        options->answers.append({function, answer});
    }
    for (const QString& assignment : parser.values(QStringLiteral("mode"))) {
        QString function;
        QString text;
        FakeZelmiraService::Mode mode;
        if (!splitAssignment(assignment, &function, &text)
            || !FakeZelmiraService::modeFromText(text, &mode)) {
            *error = QStringLiteral("--mode takes FUNCTION=MODE with a mode of ")
                + FakeZelmiraService::modeTexts();
            return false;
        }
        if (!knownFunction(QStringLiteral("--mode"), function, error))
            return false;
        options->modes.append({function, mode});
    }
    if (parser.isSet(QStringLiteral("record"))) {
        options->record = parser.value(QStringLiteral("record"));
        QFile file(options->record);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            *error = QStringLiteral("--record: %1: %2")
                         .arg(QDir::toNativeSeparators(options->record), file.errorString());
            return false;
        }
    }
    if (parser.isSet(QStringLiteral("project"))) {
        options->project = parser.value(QStringLiteral("project"));
        if (options->project.isEmpty() || !QFileInfo(options->project).isDir()) {
            *error = QStringLiteral("--project: the folder %1 does not exist")
                         .arg(QDir::toNativeSeparators(options->project));
            return false;
        }
    }
    if (parser.isSet(QStringLiteral("skin"))) {
        options->skin = parser.value(QStringLiteral("skin"));
        if (!QFileInfo(options->skin).isFile()) {
            *error = QStringLiteral("--skin: the file %1 does not exist")
                         .arg(QDir::toNativeSeparators(options->skin));
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char* argv[])
{
    // QGuiApplication takes "-plugin" and "--plugin" for plug-ins of its own and would
    // drop the host's option of that name: the application gets the arguments without it,
    // the host's parser gets them all.
    QStringList arguments;
    std::vector<char*> qtArguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
        const QByteArray argument(argv[i]);
        if (i > 0 && (argument == "--plugin" || argument == "-plugin")) {
            if (i + 1 < argc)
                arguments << QString::fromLocal8Bit(argv[++i]);
            continue;
        }
        if (argument.startsWith("--plugin=") || argument.startsWith("-plugin="))
            continue;
        qtArguments.push_back(argv[i]);
    }
    int qtCount = int(qtArguments.size());
    qtArguments.push_back(nullptr);

    // The arguments are read before the application object opens the display.
    QCoreApplication::setApplicationName(QStringLiteral("zelmira_host"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Stand-in kiosk host of the payment plug-in"));
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption pluginOption(
        QStringLiteral("plugin"),
        QStringLiteral("The plug-in module (default: plugins/libterminalzelmira.so beside the program)."),
        QStringLiteral("path"));
    const QCommandLineOption projectOption(
        QStringLiteral("project"), QStringLiteral("The form project folder."), QStringLiteral("folder"));
    const QCommandLineOption skinOption(QStringLiteral("skin"), QStringLiteral("The skin's skin.qrc file."),
                                        QStringLiteral("qrc"));
    const QCommandLineOption recordOption(QStringLiteral("record"),
                                          QStringLiteral("File that receives one JSON line per message."),
                                          QStringLiteral("file"));
    const QCommandLineOption clickOption(QStringLiteral("click"),
                                         QStringLiteral("Presses the named button once shown (repeatable)."),
                                         QStringLiteral("name"));
    const QCommandLineOption quitOption(QStringLiteral("quit-on-close"),
                                        QStringLiteral("Ends when the plug-in closes its window."));
    const QCommandLineOption boxOption(QStringLiteral("box"), QStringLiteral("The box id."),
                                       QStringLiteral("id"), QStringLiteral("4242"));
    const QCommandLineOption sizeOption(QStringLiteral("size"),
                                        QStringLiteral("The window size, WIDTHxHEIGHT."),
                                        QStringLiteral("size"), QStringLiteral("800x600"));
    const QCommandLineOption answerOption(
        QStringLiteral("answer"),
        QStringLiteral("The service's answer to FUNCTION from a JSON file (repeatable)."),
        QStringLiteral("FUNCTION=FILE"));
    const QCommandLineOption modeOption(
        QStringLiteral("mode"),
        QStringLiteral("How FUNCTION is answered: %1 (repeatable).").arg(FakeZelmiraService::modeTexts()),
        QStringLiteral("FUNCTION=MODE"));
    parser.addOptions({pluginOption, projectOption, skinOption, recordOption, clickOption, quitOption,
                       boxOption, sizeOption, answerOption, modeOption});
    if (!parser.parse(arguments))
        return usage(qtCount, qtArguments.data(), parser, parser.errorText());
    if (parser.isSet(helpOption))
        return usage(qtCount, qtArguments.data(), parser, QString());

    HostOptions options;
    QString error;
    if (!readValues(parser, &options, &error))
        return fail(1, error);

    QApplication app(qtCount, qtArguments.data());

    ZelmiraHost host;
    host.setBoxId(options.boxId);
    host.setWindowSize(options.size);
    for (const auto& answer : qAsConst(options.answers))
        host.service().setAnswer(answer.first, answer.second);
    for (const auto& mode : qAsConst(options.modes))
        host.service().setMode(mode.first, mode.second);
    if (!options.record.isEmpty() && !host.record().open(options.record, &error))
        return fail(1, QStringLiteral("--record: ") + error);
    // What the project and the skin hold is read with the application.
    if (!options.project.isEmpty() && !host.openProject(options.project))
        return fail(1, QStringLiteral("--project: ") + host.errorString());
    if (!options.skin.isEmpty() && !host.loadSkin(options.skin))
        return fail(1, QStringLiteral("--skin: ") + host.errorString());

    const QString plugin = parser.isSet(pluginOption)
        ? parser.value(pluginOption)
        : QDir(QCoreApplication::applicationDirPath())
              .filePath(QStringLiteral("plugins/libterminalzelmira.so"));
    if (!host.loadPlugin(plugin))
        return fail(2, host.errorString());
    if (!host.start())
        return fail(2, host.errorString());

    // A person closing the window ends the program, and so does the plug-in with
    // --quit-on-close; otherwise the program ends when its last window (the plug-in's or
    // the parameter form) closes.
    const bool quitOnClose = parser.isSet(quitOption);
    QObject::connect(&host, &ZelmiraHost::windowClosed, &app, [quitOnClose](bool byPlugin) {
        if (quitOnClose || !byPlugin)
            QCoreApplication::quit();
    });

    // The clicks, one per turn of the event loop, once the start screen shows.
    const QStringList clicks = parser.values(clickOption);
    int next = 0;
    std::function<void()> clickNext = [&] {
        if (next >= clicks.size())
            return;
        const QString name = clicks.at(next++);
        if (!host.clickButton(name))
            QTextStream(stderr) << "zelmira_host: no button " << name << " is shown\n";
        QTimer::singleShot(0, &host, clickNext);
    };
    QTimer::singleShot(0, &host, clickNext);

    const int code = app.exec();
    host.end();
    return code;
}
