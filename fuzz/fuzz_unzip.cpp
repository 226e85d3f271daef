// Zip extraction of any bytes into a target folder that already holds a link to a folder
// beside it and a link to a file there.
// Properties: nothing appears outside the target folder (the linked folder and file stay
// as they were, the folder around the target holds what it held); inside the target
// there is no link but the two that were put there; every extracted file and folder is
// inside the target, not writable by others, and all of them together hold no more
// bytes and files than the limits allow.

#include "fuzzsupport.h"
#include "unziparchive.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr int kMaxEntries = 200;
constexpr qint64 kMaxTotalSize = 4 * 1024 * 1024;

QStringList namesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSupport::init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString base = FuzzSupport::freshScratchFolder();
    const QString archive = base + QStringLiteral("/archive.zip");
    const QString outside = base + QStringLiteral("/outside");
    const QString target = base + QStringLiteral("/target");
    FuzzSupport::writeFile(archive, FuzzSupport::bytes(data, size));
    FUZZ_CHECK(QDir().mkpath(outside) && QDir().mkpath(target));
    FuzzSupport::writeFile(outside + QStringLiteral("/victim"), "untouched");
    FUZZ_CHECK(QFile::link(outside, target + QStringLiteral("/linkdir")));
    FUZZ_CHECK(QFile::link(outside + QStringLiteral("/victim"), target + QStringLiteral("/linkfile")));
    const QStringList baseBefore = namesIn(base);

    UnZip unzip;
    unzip.setLimits(kMaxEntries, kMaxTotalSize);
    if (unzip.openArchive(archive) == UnZip::Ok) {
        const UnZip::ErrorCode code = unzip.extractAll(target);
        FUZZ_CHECK(code == UnZip::Ok || !unzip.errorString().isEmpty());
        unzip.closeArchive();
    }

    FUZZ_CHECK(namesIn(base) == baseBefore);
    FUZZ_CHECK(namesIn(outside) == QStringList{QStringLiteral("victim")});
    FUZZ_CHECK(FuzzSupport::readFile(outside + QStringLiteral("/victim")) == "untouched");
    FUZZ_CHECK(QFileInfo(target + QStringLiteral("/linkdir")).isSymLink());
    FUZZ_CHECK(QFileInfo(target + QStringLiteral("/linkfile")).isSymLink());

    const QString root = QFileInfo(target).canonicalFilePath() + QLatin1Char('/');
    const QFileDevice::Permissions othersWrite = QFileDevice::WriteGroup | QFileDevice::WriteOther;
    qint64 total = 0;
    int files = 0;
    QDirIterator it(target, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        if (entry.isSymLink()) {
            FUZZ_CHECK(entry.absolutePath() == QFileInfo(target).absoluteFilePath());
            FUZZ_CHECK(entry.fileName() == QLatin1String("linkdir")
                       || entry.fileName() == QLatin1String("linkfile"));
            continue;
        }
        FUZZ_CHECK(entry.canonicalFilePath().startsWith(root));
        FUZZ_CHECK((entry.permissions() & othersWrite) == 0);
        FUZZ_CHECK(entry.isDir() || entry.isFile());
        if (entry.isFile()) {
            ++files;
            total += entry.size();
        }
    }
    FUZZ_CHECK(files <= kMaxEntries);
    FUZZ_CHECK(total <= kMaxTotalSize);
    return 0;
}
