/*
 * Packs files and folders into a zip through QuaZip, writing to a staged file that takes the
 * target's place only when closing succeeds. createArchive sets up the staged file and the QuaZip
 * on top of it, the add calls append entries one after another, and closeArchive writes the
 * central directory and commits. The state sits in ZipPrivate: a non-null zip means an archive is
 * open, and brokenBy, once set, makes later add calls and the close fail with that same code. A
 * failing step stores its reason for errorString beside the code it returns.
 */
#include "ziparchive.h"

#include "filesafety.h"

#include "zipentryrules.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVector>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

#include <algorithm>

namespace {

constexpr qint64 kChunkSize = 64 * 1024;
constexpr quint32 kMsDosDirectoryAttribute = 0x10;
// 64 KiB below 4 GiB, so a file switches to Zip64 just before its size stops fitting the 32-bit
// fields of a plain zip entry.
constexpr qint64 kZip64Threshold = 0xffff0000LL;

// An entry found by collect and not yet written. An empty filePath is what marks a folder entry,
// so a file entry must carry its path.
struct PendingEntry
{
    QString name;  // entry name; a folder entry ends with "/"
    QString filePath;  // source file, empty for a folder entry
    QString dirPath;  // source folder of a folder entry (its time and permissions)
};

// Compares by character code, so "B.txt" sorts before "a.txt". The order in the archive then does
// not depend on how the file system lists a folder.
bool byName(const QFileInfo& a, const QFileInfo& b)
{
    return a.fileName() < b.fileName();
}

// Without a root no "/" is put in front, because isSafeEntryName refuses a leading slash.
QString joinEntryName(const QString& root, const QString& name)
{
    return root.isEmpty() ? name : root + QLatin1Char('/') + name;
}

QString tr(const char* text)
{
    return QCoreApplication::translate("Zip", text);
}

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString refusedName(const QString& name)
{
    return tr("%1 cannot be stored in an archive: it is not a plain relative name.").arg(name);
}

// "/forms/sub//" becomes "forms/sub" and "///" becomes empty, which means the archive's root.
// Doubled slashes inside the path are kept, and the name built from them is refused later.
QString normalizedRoot(const QString& root)
{
    QString r = QDir::fromNativeSeparators(root);
    while (r.startsWith(QLatin1Char('/')))
        r.remove(0, 1);
    while (r.endsWith(QLatin1Char('/')))
        r.chop(1);
    return r;
}

}  // namespace

class ZipPrivate
{
public:
    // Absolute, because collect compares it with the absolute paths of the files it finds.
    QString targetPath;
    // The archive while it is written: a staged file beside the target.
    QScopedPointer<FileSafety::StagedFile> file;
    QScopedPointer<QuaZip> zip;
    // Set when a failure left a partial entry behind: the archive can no longer be
    // completed and is discarded.
    Zip::ErrorCode brokenBy = Zip::Ok;
    // The reason of the last failure, for the user.
    QString error;

    // Leaves brokenBy alone: a caller whose failure has damaged the archive must set it as well.
    Zip::ErrorCode fail(Zip::ErrorCode code, const QString& reason)
    {
        error = reason;
        return code;
    }

    // The QuaZip goes first, since closing it still writes to the device that the staged file
    // owns. This also clears targetPath, so callers copy the path, and the staged file's reason,
    // before calling it when their message needs them.
    void discard()
    {
        if (zip) {
            zip->close();
            zip.reset();
        }
        file.reset();
        brokenBy = Zip::Ok;
        targetPath.clear();
    }

    // Only lists and writes nothing, so a folder that cannot be read fails the call while the
    // archive stays usable. Entries are appended depth first: the folder's own entry if it needs
    // one, then the sub-folders, then the files.
    Zip::ErrorCode collect(const QString& dirPath, const QString& prefix, QVector<PendingEntry>& out)
    {
        QDir dir(dirPath);
        if (!dir.isReadable()) {
            qWarning() << "zip: folder not readable:" << dirPath;
            return fail(Zip::ReadFailed, tr("Cannot read the folder %1.").arg(native(dirPath)));
        }
        // Without QDir::Hidden and QDir::System, hidden and system entries are not listed.
        QFileInfoList subDirs
            = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::NoSort);
        QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::NoSort);
        std::sort(subDirs.begin(), subDirs.end(), byName);
        std::sort(files.begin(), files.end(), byName);
        // The archive being written never packs an older copy of itself.
        files.erase(std::remove_if(files.begin(), files.end(),
                                   [this](const QFileInfo& fi) {
                                       return fi.isSymLink() || !fi.isFile()
                                           || fi.absoluteFilePath() == targetPath;
                                   }),
                    files.end());

        // Sub-folders do not count here: a folder "a" that holds only "a/b/x.txt" yields "a/" and
        // then "a/b/x.txt".
        if (files.isEmpty())
            out.append({prefix + QLatin1Char('/'), QString(), dir.absolutePath()});
        for (const QFileInfo& sub : qAsConst(subDirs)) {
            // Following links could lead back to a parent folder and keep the recursion from
            // ending.
            if (sub.isSymLink())
                continue;
            const Zip::ErrorCode ec
                = collect(sub.absoluteFilePath(), prefix + QLatin1Char('/') + sub.fileName(), out);
            if (ec != Zip::Ok)
                return ec;
        }
        for (const QFileInfo& fi : qAsConst(files))
            out.append({prefix + QLatin1Char('/') + fi.fileName(), fi.absoluteFilePath(), QString()});
        return Zip::Ok;
    }

    // The entry has no data, so opening and closing it is enough. The time and permissions come
    // from sourceDir through QuaZipNewInfo.
    Zip::ErrorCode writeFolderEntry(const QString& name, const QString& sourceDir)
    {
        QuaZipNewInfo info(name, sourceDir);
        info.externalAttr |= kMsDosDirectoryAttribute;
        QuaZipFile out(zip.data());
        if (!out.open(QIODevice::WriteOnly, info, nullptr, 0, 0, 0)) {
            qWarning() << "zip: cannot start folder entry" << name << "error" << out.getZipError();
            brokenBy = Zip::WriteFailed;
            return fail(Zip::WriteFailed, entryError(name));
        }
        // Closing finishes the entry in the archive, so an error can still show up here and has to
        // be read afterwards.
        out.close();
        if (out.getZipError() != ZIP_OK) {
            brokenBy = Zip::WriteFailed;
            return fail(Zip::WriteFailed, entryError(name));
        }
        return Zip::Ok;
    }

    // The source is opened before the archive is touched: a file that cannot be opened gives
    // ReadFailed without setting brokenBy, and further entries can still be added. A failure after
    // that point may leave half an entry, which cannot be taken back.
    Zip::ErrorCode writeFileEntry(const QString& name, const QString& sourcePath, Zip::CompressionLevel level)
    {
        QFile in(sourcePath);
        if (!in.open(QIODevice::ReadOnly)) {
            qWarning() << "zip: cannot read" << sourcePath << in.errorString();
            return fail(Zip::ReadFailed, tr("Cannot read %1: %2").arg(native(sourcePath), in.errorString()));
        }
        // AutoFull keeps these defaults unless the suffix is a compressed one. Method 0 stores the
        // data as it is.
        int method = Z_DEFLATED;
        int zlevel = 9;
        if (level == Zip::AutoFull) {
            if (ZipEntryRules::isCompressedSuffix(name)) {
                method = 0;
                zlevel = 0;
            }
        } else if (level == Zip::Store) {
            method = 0;
            zlevel = 0;
        } else {
            // Keeps a value cast to the enum within the deflate levels: 12 becomes 9 and -1
            // becomes 1.
            zlevel = qBound(1, int(level), 9);
        }

        QuaZipNewInfo info(name, sourcePath);
        QuaZipFile out(zip.data());
        // Zip64 records only for the files that need them, so that other entries stay
        // readable by the simplest readers.
        zip->setZip64Enabled(in.size() >= kZip64Threshold);
        if (!out.open(QIODevice::WriteOnly, info, nullptr, 0, method, zlevel)) {
            qWarning() << "zip: cannot start entry" << name << "error" << out.getZipError();
            brokenBy = Zip::WriteFailed;
            return fail(Zip::WriteFailed, entryError(name));
        }
        Zip::ErrorCode result = Zip::Ok;
        QByteArray buffer;
        // A file of 150000 bytes is read as 65536, 65536 and 18928 bytes, then as an empty buffer
        // that ends the loop.
        for (;;) {
            buffer = in.read(kChunkSize);
            if (buffer.isEmpty()) {
                // An empty buffer means either the end of the file or a read error, and only
                // error() tells them apart. Without this check a file cut short would pass as
                // complete.
                if (in.error() != QFileDevice::NoError) {
                    qWarning() << "zip: read error on" << sourcePath << in.errorString();
                    error = tr("Cannot read %1: %2").arg(native(sourcePath), in.errorString());
                    result = Zip::ReadFailed;
                }
                break;
            }
            if (out.write(buffer) != buffer.size()) {
                qWarning() << "zip: write error on entry" << name << "error" << out.getZipError();
                // These codes come from zlib and mean that compressing failed; other errors are
                // reported as a failed write.
                result = (out.getZipError() == Z_STREAM_ERROR || out.getZipError() == Z_DATA_ERROR
                          || out.getZipError() == Z_MEM_ERROR)
                    ? Zip::ZlibError
                    : Zip::WriteFailed;
                error = entryError(name);
                break;
            }
        }
        // Runs after a failed loop too, so that the entry does not stay open in the QuaZip. The
        // first error is kept, and the result of closing counts only when everything before it
        // went well.
        out.close();
        if (result == Zip::Ok && out.getZipError() != ZIP_OK) {
            qWarning() << "zip: cannot finish entry" << name << "error" << out.getZipError();
            error = entryError(name);
            result = Zip::WriteFailed;
        }
        if (result != Zip::Ok)
            brokenBy = result;
        return result;
    }

    QString entryError(const QString& name) const
    {
        return tr("Cannot write the entry %1 into the archive %2.").arg(name, native(targetPath));
    }

    // The first checks of every call that adds to the archive.
    Zip::ErrorCode checkOpen()
    {
        error.clear();
        if (!zip)
            return fail(Zip::NoOpenArchive, tr("No archive is open."));
        if (brokenBy != Zip::Ok)
            return fail(brokenBy,
                        tr("The archive %1 is incomplete after an earlier failure.").arg(native(targetPath)));
        return Zip::Ok;
    }
};

Zip::Zip()
    : d(new ZipPrivate)
{ }

Zip::~Zip()
{
    // Reaching this with an open archive means closeArchive was not called. Nothing is committed,
    // so the target keeps its old content.
    if (d->zip)
        qWarning() << "zip: archive" << d->targetPath << "was not closed; it is discarded";
    d->discard();
}

bool Zip::isOpen() const
{
    return !d->zip.isNull();
}

Zip::ErrorCode Zip::createArchive(const QString& file, bool overwrite)
{
    if (d->zip)
        closeArchive();
    d->error.clear();

    const QFileInfo target(file);
    if (file.isEmpty() || target.isDir()) {
        qWarning() << "zip: not a file path:" << file;
        return d->fail(OpenFailed, tr("%1 is not a file name for an archive.").arg(native(file)));
    }
    if (target.exists() && !overwrite)
        return d->fail(FileExists, tr("%1 exists already.").arg(native(file)));

    // State is set only after the path checks, so a refused path leaves no archive open.
    d->targetPath = target.absoluteFilePath();
    // At most 0644; a stricter file that is replaced keeps its stricter bits.
    d->file.reset(new FileSafety::StagedFile(d->targetPath, FileSafety::kFilePermissions));
    QIODevice* device = d->file->open();
    if (!device) {
        qWarning() << "zip: cannot create" << file << d->file->reason();
        // Copied now because discard destroys the staged file that holds it.
        const QString reason = d->file->reason();
        d->discard();
        return d->fail(OpenFailed, tr("Cannot create the archive %1: %2").arg(native(file), reason));
    }
    d->zip.reset(new QuaZip(device));
    // The staged file must keep its device after the QuaZip closes, because commit comes later.
    d->zip->setAutoClose(false);
    d->zip->setUtf8Enabled(true);
    // Sizes and checksum then stand in the entry's local header instead of following the data.
    d->zip->setDataDescriptorWritingEnabled(false);
    if (!d->zip->open(QuaZip::mdCreate)) {
        qWarning() << "zip: cannot start archive" << file << "error" << d->zip->getZipError();
        d->discard();
        return d->fail(OpenFailed, tr("Cannot create the archive %1.").arg(native(file)));
    }
    return Ok;
}

Zip::ErrorCode Zip::addFile(const QString& path, const QString& root, CompressionLevel level)
{
    const ErrorCode open = d->checkOpen();
    if (open != Ok)
        return open;

    const QFileInfo fi(path);
    if (!fi.exists() || !fi.isFile()) {
        qWarning() << "zip: no such file:" << path;
        return d->fail(FileNotFound, tr("%1 does not exist.").arg(native(path)));
    }
    const QString name = joinEntryName(normalizedRoot(root), fi.fileName());
    if (!ZipEntryRules::isSafeEntryName(name)) {
        qWarning() << "zip: refused entry name" << name;
        return d->fail(InvalidEntryName, refusedName(name));
    }
    return d->writeFileEntry(name, fi.absoluteFilePath(), level);
}

Zip::ErrorCode Zip::addDirectory(const QString& path, const QString& root, CompressionOptions options,
                                 CompressionLevel level)
{
    Q_UNUSED(options)  // RelativePaths is the only naming there is
    const ErrorCode open = d->checkOpen();
    if (open != Ok)
        return open;

    // The absolute form, so that "." or "sub/.." are named by the folder they stand for.
    const QFileInfo fi(QDir::cleanPath(QFileInfo(QDir::fromNativeSeparators(path)).absoluteFilePath()));
    if (path.isEmpty() || !fi.exists() || !fi.isDir()) {
        qWarning() << "zip: no such folder:" << path;
        return d->fail(FileNotFound, tr("The folder %1 does not exist.").arg(native(path)));
    }
    // The root of the file system has no name of its own, so without a root argument the prefix is
    // empty and is refused before anything is listed.
    const QString prefix = joinEntryName(normalizedRoot(root), fi.fileName());
    if (!ZipEntryRules::isSafeEntryName(prefix)) {
        qWarning() << "zip: refused folder name" << prefix;
        return d->fail(InvalidEntryName, refusedName(prefix));
    }

    QVector<PendingEntry> entries;
    const ErrorCode listed = d->collect(fi.absoluteFilePath(), prefix, entries);
    if (listed != Ok)
        return listed;
    // All names are checked before the first write, so one bad name deep in the tree leaves the
    // archive unchanged.
    for (const PendingEntry& entry : qAsConst(entries)) {
        if (!ZipEntryRules::isSafeEntryName(entry.name)) {
            qWarning() << "zip: refused entry name" << entry.name;
            return d->fail(InvalidEntryName, refusedName(entry.name));
        }
    }
    // Stops at the first failure; entries written before it stay in the archive.
    for (const PendingEntry& entry : qAsConst(entries)) {
        const ErrorCode ec = entry.filePath.isEmpty() ? d->writeFolderEntry(entry.name, entry.dirPath)
                                                      : d->writeFileEntry(entry.name, entry.filePath, level);
        if (ec != Ok)
            return ec;
    }
    return Ok;
}

Zip::ErrorCode Zip::closeArchive()
{
    d->error.clear();
    if (!d->zip)
        return d->fail(NoOpenArchive, tr("No archive is open."));
    if (d->brokenBy != Ok) {
        const ErrorCode ec = d->brokenBy;
        qWarning() << "zip: archive" << d->targetPath << "is incomplete and is discarded";
        const QString target = d->targetPath;
        d->discard();
        return d->fail(ec,
                       tr("The archive %1 is incomplete after an earlier failure; it is not saved.")
                           .arg(native(target)));
    }
    d->zip->close();
    // Must be read before the QuaZip is destroyed. It covers the central directory, without which
    // readers cannot find the entries.
    const int zipError = d->zip->getZipError();
    d->zip.reset();
    if (zipError != ZIP_OK) {
        qWarning() << "zip: cannot write the central directory of" << d->targetPath << "error" << zipError;
        const QString target = d->targetPath;
        d->discard();
        return d->fail(WriteFailed, tr("Cannot save the archive %1.").arg(native(target)));
    }
    // The only place where the target is replaced, reached after the directory has been written
    // and the QuaZip no longer uses the device.
    if (!d->file->commit()) {
        qWarning() << "zip: cannot save" << d->targetPath << d->file->reason();
        const QString target = d->targetPath;
        const QString reason = d->file->reason();
        d->discard();
        return d->fail(WriteFailed, tr("Cannot save the archive %1: %2").arg(native(target), reason));
    }
    d->file.reset();
    d->targetPath.clear();
    return Ok;
}

QString Zip::errorString() const
{
    return d->error;
}

QString Zip::formatError(ErrorCode code) const
{
    // Has no default case, so a compiler can warn when a new code lacks its text. Values outside
    // the enum reach the last return. These texts are fixed English, unlike errorString.
    switch (code) {
    case Ok:
        return QStringLiteral("ZIP operation completed successfully.");
    case NoOpenArchive:
        return QStringLiteral("No archive has been created yet.");
    case FileExists:
        return QStringLiteral("File already exists.");
    case OpenFailed:
        return QStringLiteral("Unable to create or open the archive file.");
    case FileNotFound:
        return QStringLiteral("File or folder does not exist.");
    case ReadFailed:
        return QStringLiteral("Unable to read a file or folder to add.");
    case WriteFailed:
        return QStringLiteral("Unable to write the archive.");
    case ZlibError:
        return QStringLiteral("zlib library error.");
    case InvalidEntryName:
        return QStringLiteral("The entry name is not a plain relative path.");
    case InternalError:
        return QStringLiteral("Internal error.");
    }
    return QStringLiteral("Unknown error.");
}
