// Cost of the log handler: 100,000 warning entries into today's daily file, against the
// same entries appended and flushed one by one with a bare QFile.

#include "qtlogger.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QTextStream>
#include <QVector>

#include <cstdio>

namespace {

constexpr int kLines = 100000;

QString messageText(int i)
{
    return QStringLiteral("bench warning number %1 with some payload text").arg(i);
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("BenchLog"));

    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "can't create a temporary folder\n");
        return 1;
    }
    const QString folder = dir.filePath(QStringLiteral("logs"));
    int flags = LogFile;
    setLogOutput(flags);
    initLog(folder, 10, QtDebugMsg);

    // Both runs get the same message texts, made up front.
    QStringList messages;
    messages.reserve(kLines);
    for (int i = 0; i < kLines; ++i)
        messages << messageText(i);

    // Warm-up, so that both runs start with the file open and the caches warm.
    for (int i = 0; i < 1000; ++i)
        qWarning().noquote() << messages.at(i);

    QElapsedTimer timer;
    timer.start();
    for (const QString& message : qAsConst(messages))
        qWarning().noquote() << message;
    const qint64 handlerNs = timer.nsecsElapsed();
    releaseLog();

    // The same entries, formatted up front, written by a bare QFile.
    QTextCodec* codec = QTextCodec::codecForLocale();
    QVector<QByteArray> entries;
    entries.reserve(kLines);
    const QString indent(15, QLatin1Char(' '));
    for (int i = 0; i < kLines; ++i) {
        QString entry;
        QTextStream stream(&entry);
        stream << LogRecord(true, __FILE__, __LINE__, Q_FUNC_INFO, QtWarningMsg);
        stream << '\n' << indent << messages.at(i) << '\n';
        stream.flush();
        entries << codec->fromUnicode(entry);
    }
    QFile bare(dir.filePath(QStringLiteral("bare.log")));
    if (!bare.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        std::fprintf(stderr, "can't open the bare file\n");
        return 1;
    }
    timer.restart();
    for (const QByteArray& entry : entries) {
        bare.write(entry);
        bare.flush();
    }
    const qint64 bareNs = timer.nsecsElapsed();
    bare.close();

    const QString logFile = folder
        + QStringLiteral("/%1_BenchLog.log").arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    std::printf("log handler : %8.1f ms for %d warnings (%lld bytes in %s)\n", handlerNs / 1e6, kLines,
                static_cast<long long>(QFile(logFile).size()), qPrintable(QFileInfo(logFile).fileName()));
    std::printf("bare QFile  : %8.1f ms for %d entries (%lld bytes)\n", bareNs / 1e6, kLines,
                static_cast<long long>(bare.size()));
    std::printf("ratio       : %8.2f (goal: at most 2.00)\n",
                bareNs > 0 ? double(handlerNs) / double(bareNs) : 0.0);
    return 0;
}
