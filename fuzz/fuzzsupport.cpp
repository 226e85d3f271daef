/*
 * Gives a fuzz target a controlled process: one application object, a message handler that counts
 * warnings, and a scratch folder. init installs the handler before it creates the application, so
 * messages from the start-up are counted too. The handler fills the counter and last text that
 * resetWarnings clears and that fail prints beside the broken property. Inputs go to disk through
 * writeFile, typically into the folder freshScratchFolder has just emptied.
 */
#include "fuzzsupport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QGraphicsScene>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace FuzzSupport {

namespace {

int g_warnings = 0;
QString g_lastWarning;
bool g_verbose = false;

void messageHandler(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    // The two harmless types are named one by one because QtMsgType is not ordered by severity:
    // QtInfoMsg has a higher value than QtFatalMsg.
    if (type != QtDebugMsg && type != QtInfoMsg) {
        ++g_warnings;
        g_lastWarning = text;
    }
    if (g_verbose)
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

// Created on the first call, which init makes, and deleted by the static's destructor at a normal
// exit. The abort in fail runs no destructors, so the folder then stays on disk.
QTemporaryDir& scratch()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/pelmark-fuzz-XXXXXX"));
    return dir;
}

}  // namespace

void fail(const char* what, const char* file, int line)
{
    std::fprintf(stderr, "property failed: %s (%s:%d)\n", what, file, line);
    if (!g_lastWarning.isEmpty())
        std::fprintf(stderr, "last warning: %s\n", qPrintable(g_lastWarning));
    std::fflush(stderr);
    std::abort();
}

void init(int* argc, char*** argv, bool gui)
{
    // A second call changes nothing, so the gui choice of the first call holds for the process.
    if (QCoreApplication::instance())
        return;
    g_verbose = qEnvironmentVariableIsSet("PELMARK_FUZZ_VERBOSE");
    qInstallMessageHandler(messageHandler);
    // The application keeps references to argc and argv for its lifetime.
    static int appArgc = 1;
    static char appName[] = "fuzz";
    static char* appArgv[] = {appName, nullptr};
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    if (gui) {
        // Both variables must be set before the QApplication exists, which picks its platform
        // plug-in while it is constructed.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // A fixed font setup (fonts.conf beside this file) instead of the system's, whose
        // configuration fontconfig cannot load without a leak.
        qputenv("FONTCONFIG_FILE", PELMARK_FUZZ_FONTS_CONF);
        new QApplication(appArgc, appArgv);
        // The font configuration is loaded once, on the first font, and kept for the
        // process: loaded here, the first input does not count it as its own allocations.
        QGraphicsScene scene;
        QFontMetrics(QFont()).height();
    } else {
        new QCoreApplication(appArgc, appArgv);
    }
    if (!scratch().isValid())
        fail("scratch folder", __FILE__, __LINE__);
}

int warningCount()
{
    return g_warnings;
}

void resetWarnings()
{
    g_warnings = 0;
    g_lastWarning.clear();
}

QString lastWarning()
{
    return g_lastWarning;
}

QString freshScratchFolder()
{
    const QString path = scratch().path();
    emptyFolder(path);
    return path;
}

void emptyFolder(const QString& path)
{
    QDir dir(path);
    const QFileInfoList entries
        = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        // isDir is also true for a link to a folder, so links are sorted out first; otherwise the
        // recursion would empty the link's target.
        if (entry.isSymLink() || !entry.isDir()) {
            QFile::setPermissions(entry.filePath(), QFile::ReadOwner | QFile::WriteOwner);
            QFile::remove(entry.filePath());
        } else {
            // The owner needs all three rights to list the folder and delete its entries. rmdir
            // takes only an empty folder, so the recursion comes before it.
            QFile::setPermissions(entry.filePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            emptyFolder(entry.filePath());
            dir.rmdir(entry.fileName());
        }
    }
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        fail("the input could not be written to a file", __FILE__, __LINE__);
}

QByteArray readFile(const QString& path)
{
    // A file that cannot be opened gives the same empty array as an empty file.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

}  // namespace FuzzSupport
