// A form project with about 2,000 media files (about 200 MB of images, GIF animations,
// movies and text files) built into a screens package and unpacked again, against
// Info-ZIP's zip -r -9 with the same stored suffixes (-n) on the same folder and unzip of
// its result. Each side runs three times; the best time counts.
//
// Run by hand: bench_packages [folder for the files, default the temporary folder]

#include "formproject.h"
#include "sessionmanager.h"
#include "widgetnames.h"
#include "zipentryrules.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

// Measures building and unpacking as wall-clock ratios against external tools run as child
// processes. main generates a project in a temporary folder from one seeded generator, then times
// both builders and, after them, both unpackers through bestOf. The order matters: each unpacker
// reads the archive that its own side's build left behind. A failed step ends the program with 1,
// while a missed goal is only printed.
PELMARK_USE_NAMESPACE

namespace {

constexpr int kRuns = 3;

// One group of generated files. The folder and the suffix together give the place, so the first
// entry's files go to gif/gif/file0.gif and on. The size is a middle value, not the exact size of
// each file.
struct MediaKind
{
    const char* folder;
    const char* suffix;
    int count;
    int size;  // bytes
    bool text;
};

// 2,000 files, about 200 MB.
const MediaKind kMedia[] = {
    {"gif", "gif", 500, 64 * 1024, false},  // GIF animations
    {"other", "png", 400, 120 * 1024, false},  // images
    {"other", "jpg", 300, 90 * 1024, false},  {"swf", "mp4", 60, 1000 * 1024, false},  // movies
    {"swf", "swf", 40, 500 * 1024, false},    {"other", "txt", 700, 40 * 1024, true},  // texts and pages
};

// Random data hardly deflates, so it stands in for media whose formats are compressed already.
QByteArray randomBytes(QRandomGenerator& random, int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    auto* words = reinterpret_cast<quint32*>(bytes.data());
    random.fillRange(words, size / 4);
    return bytes;
}

// Text of words drawn from a small vocabulary: it deflates like real pages do.
QByteArray randomText(QRandomGenerator& random, int size)
{
    // Built once, on the first call, from a generator of its own, so that making the words draws
    // nothing from the caller's sequence. Word lengths run from 2 to 10 letters (2 plus 0 to 8).
    static const QList<QByteArray> vocabulary = [] {
        QList<QByteArray> words;
        QRandomGenerator seed(7);
        for (int i = 0; i < 4000; ++i) {
            QByteArray word;
            const int length = 2 + int(seed.bounded(9));
            for (int j = 0; j < length; ++j)
                word.append(char('a' + seed.bounded(26)));
            words.append(word);
        }
        return words;
    }();
    QByteArray text;
    // The loop can overshoot: its last pass starts at size - 1 at most and adds up to 10 letters
    // and a separator, which ends at size + 10. The 16 spare bytes hold that without another
    // allocation.
    text.reserve(size + 16);
    while (text.size() < size) {
        text.append(vocabulary.at(int(random.bounded(vocabulary.size()))));
        text.append(random.bounded(12) == 0 ? '\n' : ' ');
    }
    // Cuts the overshoot, perhaps in mid-word, so that the caller gets exactly the size it adds to
    // its total.
    text.truncate(size);
    return text;
}

// The folder must exist already, since QFile creates the file but not the path to it. A short
// write counts as a failure.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Milliseconds of the best of kRuns runs; -1 when a run failed.
double bestOf(const std::function<bool()>& run)
{
    // A negative value means no time yet, so the first run is taken as it is. Runs of 120, 100 and
    // 110 ms give 100.
    double best = -1;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer timer;
        timer.start();
        // One failure drops the times measured so far, so a result of 0 or more means that all the
        // runs succeeded.
        if (!run())
            return -1;
        const double ms = timer.nsecsElapsed() / 1e6;
        best = best < 0 ? ms : std::min(best, ms);
    }
    return best;
}

bool runTool(const QString& program, const QStringList& arguments, const QString& folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    // The tool's error output goes straight to this program's, while its standard output is held
    // back and printed only on failure.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    // -1 waits without a limit, as packing can outlast the default of 30 seconds. The wait also
    // returns false when the program could not be started. The exit code means something only
    // after a normal exit, so that is checked first.
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program),
                     process.readAllStandardOutput().constData());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QString zip = QStandardPaths::findExecutable(QStringLiteral("zip"));
    const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    if (zip.isEmpty() || unzip.isEmpty()) {
        std::fprintf(stderr, "zip and unzip are needed (scripts/install-deps.sh installs them)\n");
        return 1;
    }
    // The folder and all that is in it are removed when dir goes out of scope, on the early
    // returns too.
    QTemporaryDir dir(app.arguments().size() > 1
                          ? app.arguments().at(1) + QStringLiteral("/bench_packages-XXXXXX")
                          : QString());
    if (!dir.isValid()) {
        std::fprintf(stderr, "can't create a folder for the files\n");
        return 1;
    }

    // The project: its standard forms, its project file and the media files.
    const QString folder = dir.filePath(QStringLiteral("project"));
    // Declared before the two projects that get its address, so it is destroyed after them.
    SessionManager session;
    FormProject project(&session);
    project.setFileName(folder + QStringLiteral("/bench.pmfpro"));
    const QStringList forms{WidgetNames::providersFormFileName(),
                            WidgetNames::providersSearchFormFileName(),
                            WidgetNames::providerParametersFormFileName(),
                            WidgetNames::comissionInfoViewFileName(),
                            WidgetNames::paymentFormFileName(),
                            WidgetNames::paymentPayboxFormFileName(),
                            WidgetNames::messageFormFileName(),
                            WidgetNames::changeProviderFileName(),
                            WidgetNames::checksViewFileName(),
                            WidgetNames::payPackViewFileName(),
                            WidgetNames::payPackItemViewFileName(),
                            WidgetNames::inputSummViewFileName(),
                            WidgetNames::onlineCheckViewFileName(),
                            WidgetNames::paySearchViewFileName(),
                            WidgetNames::paymentDetailFormFileName(),
                            WidgetNames::terminalInformationViewFileName(),
                            WidgetNames::popupsFormFileName()};
    // The fixed seed gives the same sizes and contents on each run of the benchmark. Forms and
    // media draw from this one sequence, so adding a form or reordering the media kinds changes
    // the files made after it.
    QRandomGenerator random(20240611);
    // Each form is a form the build accepts, with about 4 KB of text in it.
    for (const QString& form : forms) {
        const QJsonObject object{{QStringLiteral("viewId"), QStringLiteral("view")},
                                 {QStringLiteral("widgets"), QJsonArray()},
                                 {QStringLiteral("notes"), QString::fromLatin1(randomText(random, 4096))}};
        if (!writeFile(folder + QLatin1Char('/') + form, QJsonDocument(object).toJson()))
            return 1;
    }
    if (!project.save())
        return 1;

    qint64 bytes = 0;
    int files = 0;
    QStringList stored;
    for (const MediaKind& kind : kMedia) {
        const QString sub = folder + QLatin1Char('/') + QLatin1String(kind.folder)
            + QStringLiteral("/%1").arg(QLatin1String(kind.suffix));
        QDir().mkpath(sub);
        // A size runs from half the kind's size to just under one and a half times it: for 65,536
        // bytes, from 32,768 to 98,303.
        for (int i = 0; i < kind.count; ++i) {
            // Sizes spread around the kind's size.
            const int size = kind.size / 2 + int(random.bounded(kind.size));
            const QByteArray content = kind.text ? randomText(random, size) : randomBytes(random, size);
            if (!writeFile(sub + QStringLiteral("/file%1.%2").arg(i).arg(QLatin1String(kind.suffix)),
                           content))
                return 1;
            bytes += size;
            ++files;
        }
        const QString suffix = QStringLiteral(".") + QLatin1String(kind.suffix);
        // The suffix keeps its dot, and the list is later joined with colons, the form that zip's
        // -n takes. The second test keeps a suffix from being listed twice if two kinds share it.
        if (ZipEntryRules::isCompressedSuffix(suffix) && !stored.contains(suffix))
            stored.append(suffix);
    }
    std::printf("project: %d media files, %.1f MB; stored suffixes %s\n", files, bytes / 1048576.0,
                qPrintable(stored.join(QLatin1Char(':'))));

    // Building.
    const QString package = dir.filePath(QStringLiteral("bench.forms"));
    const QString reference = dir.filePath(QStringLiteral("reference.zip"));
    const double buildMs = bestOf([&] { return project.build(package); });
    const double zipMs = bestOf([&] {
        // zip updates an archive that exists already, so without the removal the second and third
        // runs would time an update instead of a full build.
        QFile::remove(reference);
        // Running inside the project folder with "." gives entry names relative to it. The archive
        // lies outside that folder, so zip does not meet its own output.
        return runTool(zip,
                       {QStringLiteral("-r"), QStringLiteral("-9"), QStringLiteral("-q"),
                        QStringLiteral("-n"), stored.join(QLatin1Char(':')), reference, QStringLiteral(".")},
                       folder);
    });
    if (buildMs < 0 || zipMs < 0) {
        // The text comes from the project alone; when zip failed, runTool has already printed the
        // reason.
        std::fprintf(stderr, "building failed: %s\n", qPrintable(project.errorString()));
        return 1;
    }
    std::printf("build: %.0f ms, package %.1f MB; zip -r -9: %.0f ms, archive %.1f MB\n", buildMs,
                QFileInfo(package).size() / 1048576.0, zipMs, QFileInfo(reference).size() / 1048576.0);

    // Unpacking.
    const QString target = dir.filePath(QStringLiteral("unpacked"));
    const QString referenceTarget = dir.filePath(QStringLiteral("unzipped"));
    FormProject unpacked(&session);
    const double extractMs = bestOf([&] { return unpacked.extract(package, target); });
    const double unzipMs = bestOf([&] {
        // Each run unpacks into a fresh folder. With -o unzip never stops to ask about
        // overwriting, a question that would hold up the endless wait in runTool.
        QDir(referenceTarget).removeRecursively();
        return runTool(
            unzip,
            {QStringLiteral("-q"), QStringLiteral("-o"), reference, QStringLiteral("-d"), referenceTarget},
            dir.path());
    });
    if (extractMs < 0 || unzipMs < 0) {
        std::fprintf(stderr, "unpacking failed: %s\n", qPrintable(unpacked.errorString()));
        return 1;
    }
    std::printf("unpack: %.0f ms; unzip: %.0f ms\n", extractMs, unzipMs);

    // Below 1 means faster than the tool: 900 ms against 1,000 ms prints 0.90. Both times are
    // known to be from successful runs here, since the -1 of a failure has been turned away above.
    std::printf("goal build: %.2f (at most 1.2)\n", buildMs / zipMs);
    std::printf("goal unpack: %.2f (at most 1.2)\n", extractMs / unzipMs);
    return 0;
}
