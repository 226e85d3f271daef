/*
 * Unpacks a zip archive into a folder through QuaZip, refusing entries that would land anywhere
 * else. openArchive() must succeed before extractAll(), which goes through the entries twice:
 * checkEntries() judges all the headers while nothing is written yet, then extractCurrent() makes
 * the folders and writes the file of the entry QuaZip stands at. The bytes go through EntryOutput,
 * so that a failed entry leaves no half-written file under its name. The open archive, the limits,
 * the running byte count and the last error text lie in UnZipPrivate, and failures pass through
 * its fail(), which keeps the text and hands the code back.
 */
#include "unziparchive.h"

#include "filesafety.h"
#include "zipentryrules.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <QVector>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipfileinfo.h>

namespace {

// Gives free functions and UnZipPrivate the one translation context "UnZip"; a text without a
// translation comes back as it stands.
QString tr(const char* text)
{
    return QCoreApplication::translate("UnZip", text);
}

constexpr qint64 kChunkSize = 64 * 1024;

// Both paths must be canonical, for the test only compares text. The slash added to the root keeps
// "/a/bc" from counting as inside "/a/b". An empty path, which canonicalFilePath() gives for
// something that does not exist, is not inside.
bool isInside(const QString& canonicalPath, const QString& canonicalRoot)
{
    return canonicalPath == canonicalRoot
        || canonicalPath.startsWith(
            canonicalRoot.endsWith(QLatin1Char('/')) ? canonicalRoot : canonicalRoot + QLatin1Char('/'));
}

// Creates the folder when missing. An existing symbolic link is never followed.
UnZip::ErrorCode makeFolder(const QString& path)
{
    const QFileInfo fi(path);
    // Asked before exists(), which follows links: a link to a missing target would otherwise look
    // like a free name.
    if (fi.isSymLink()) {
        qWarning() << "unzip: refused to extract through the symbolic link" << path;
        return UnZip::OutsideTarget;
    }
    if (fi.exists())
        return fi.isDir() ? UnZip::Ok : UnZip::CreateDirFailed;
    // Makes one level only; the caller goes down from the root, so the parent is there already.
    if (!QDir().mkdir(path)) {
        qWarning() << "unzip: cannot create folder" << path;
        return UnZip::CreateDirFailed;
    }
    // Only a folder made here gets these permissions; one that was there keeps its own.
    QFile::setPermissions(path, FileSafety::kFolderPermissions);
    return UnZip::Ok;
}

// QuaZip does not open a zip file without entries (only the end record), which is
// nevertheless a valid archive.
bool isEmptyZip(const QString& path)
{
    // The end record takes 22 bytes and may be followed by a comment of up to 0xffff bytes, so a
    // file of any other size is ruled out before it is read into memory.
    QFile f(path);
    if (f.size() < 22 || f.size() > 22 + 0xffff || !f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = f.readAll();
    const auto u16 = [&data](int at) {
        return quint16(uchar(data.at(at))) | quint16(quint16(uchar(data.at(at + 1))) << 8);
    };
    // Searches backwards because the comment follows the record. Starting 22 bytes before the end
    // keeps every read below inside the data. With a 5-byte comment the file has 27 bytes: the
    // search runs from 5 down to 0, finds the signature there, and 0 + 22 + 5 matches the size.
    for (int at = data.size() - 22; at >= 0; --at) {
        if (data.mid(at, 4) != QByteArrayLiteral("PK\x05\x06"))
            continue;
        // The first signature met from the end decides: both entry counts, the directory's size
        // and its offset must be zero, and the comment must reach exactly to the end of the file.
        const bool noEntries = u16(at + 8) == 0 && u16(at + 10) == 0;
        const bool noDirectory = data.mid(at + 12, 8) == QByteArray(8, '\0');
        return noEntries && noDirectory && at + 22 + u16(at + 20) == data.size();
    }
    return false;
}

// Where an entry's bytes go. A file that is not there yet is created exclusively (so never
// through a link that appears at its name), written in place and removed again when the
// entry fails: that spares the flush to disk of a replacing write, which unpacking into a
// fresh folder would pay for every file. A file that is there already is replaced whole
// through QSaveFile, or left as it was.
class EntryOutput
{
public:
    // The caller says whether the file exists: with replace false, open() fails on a name that is
    // taken.
    EntryOutput(const QString& path, bool replace)
    {
        if (replace)
            m_save.reset(new QSaveFile(path));
        else
            m_file.reset(new QFile(path));
    }

    bool open()
    {
        if (m_save)
            return m_save->open(QIODevice::WriteOnly);
        if (!m_file->open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return false;
        // Before any byte is in it.
        m_file->setPermissions(FileSafety::kFilePermissions);
        return true;
    }
    // May be asked for before open(), so that the error text of a failed open can be read from it.
    // The reference lives as long as this object.
    QFileDevice& device() { return m_save ? static_cast<QFileDevice&>(*m_save) : *m_file; }
    // Ends the output for good: commit() must not follow.
    void cancel()
    {
        if (m_save) {
            m_save->cancelWriting();
        } else {
            m_file->close();
            m_file->remove();
        }
    }
    bool commit()
    {
        if (m_save)
            return m_save->commit();
        // Buffered bytes may first fail to reach the disk here, so the result is kept and joined
        // with the error that close() may leave.
        const bool flushed = m_file->flush();
        m_file->close();
        if (flushed && m_file->error() == QFileDevice::NoError)
            return true;
        m_file->remove();
        return false;
    }

private:
    // Set only when a file is replaced; while it is null, m_file is set and every method works on
    // that one.
    QScopedPointer<QSaveFile> m_save;
    QScopedPointer<QFile> m_file;
};

}  // namespace

class UnZipPrivate
{
public:
    // Null while no archive is open, but also for an open archive without entries; isOpen()
    // therefore looks at emptyArchive too.
    QScopedPointer<QuaZip> zip;
    bool emptyArchive = false;  // open, without entries
    // Absolute, and set only once opening has succeeded; until then failures name the archive
    // through their subject.
    QString archivePath;
    int maxEntries = UnZip::kMaxEntries;
    qint64 maxTotalSize = UnZip::kMaxTotalSize;
    // Bytes written by the extraction under way.
    qint64 written = 0;
    // The reason of the last failure, for the user.
    QString error;

    // Keeps the reason of the failure: subject is the archive, entry, file or folder that
    // failed; detail the system's text where there is one.
    UnZip::ErrorCode fail(UnZip::ErrorCode code, const QString& subject, const QString& detail = QString())
    {
        // Paths are shown with the system's separators, while entry names are quoted from subject
        // as the archive spells them.
        const QString archive = QDir::toNativeSeparators(archivePath);
        const QString name = QDir::toNativeSeparators(subject);
        switch (code) {
        case UnZip::Ok:
            error.clear();
            break;
        case UnZip::NoOpenArchive:
            error = tr("No archive is open.");
            break;
        case UnZip::FileNotFound:
            error = tr("The archive %1 does not exist.").arg(name);
            break;
        case UnZip::OpenFailed:
            error = tr("Cannot open the archive %1: %2").arg(name, detail);
            break;
        case UnZip::InvalidArchive:
            error = tr("%1 is not a zip archive.").arg(name);
            break;
        case UnZip::Corrupted:
            error = tr("The archive %1 is damaged.").arg(archive.isEmpty() ? name : archive);
            break;
        case UnZip::UnsupportedEntry:
            // Both strings go in with one arg() call: with two calls, an entry name containing
            // "%2" would receive the archive's path.
            error = tr("The entry %1 of the archive %2 is encrypted or compressed by a method that cannot be "
                       "read; nothing was extracted.")
                        .arg(subject, archive);
            break;
        case UnZip::UnsafeEntryName:
            error = tr("The entry %1 of the archive %2 is not a plain relative path; nothing was extracted.")
                        .arg(subject, archive);
            break;
        case UnZip::SymbolicLinkEntry:
            error = tr("The entry %1 of the archive %2 is a symbolic link; nothing was extracted.")
                        .arg(subject, archive);
            break;
        case UnZip::OutsideTarget:
            error = tr("%1 lies outside the target folder or is a symbolic link; it was not written.")
                        .arg(name);
            break;
        case UnZip::CreateDirFailed:
            error = tr("Cannot create the folder %1.").arg(name);
            break;
        case UnZip::WriteFailed:
            error = detail.isEmpty() ? tr("Cannot write %1.").arg(name)
                                     : tr("Cannot write %1: %2").arg(name, detail);
            break;
        case UnZip::TooLarge:
            error = tr("The archive %1 holds more than %2 entries or more than %3 bytes; nothing more was "
                       "extracted.")
                        .arg(archive)
                        .arg(maxEntries)
                        .arg(maxTotalSize);
            break;
        }
        return code;
    }

    // May be called with nothing open. The error text and the limits stay, so errorString() still
    // answers afterwards and the limits hold for the next archive.
    void close()
    {
        if (zip)
            zip->close();
        zip.reset();
        emptyArchive = false;
        archivePath.clear();
    }

    // Checks every entry before anything is written.
    UnZip::ErrorCode checkEntries()
    {
        QuaZipFileInfo64 info;
        int entries = 0;
        qint64 total = 0;
        for (bool more = zip->goToFirstFile(); more; more = zip->goToNextFile()) {
            if (!zip->getCurrentFileInfo(&info)) {
                qWarning() << "unzip: unreadable entry header in" << archivePath;
                return fail(UnZip::Corrupted, archivePath);
            }
            // Counts first, then compares: with a limit of 3 the third entry passes and the fourth
            // is refused.
            if (++entries > maxEntries) {
                qWarning() << "unzip: refused" << archivePath << "with more than" << maxEntries << "entries";
                return fail(UnZip::TooLarge, archivePath);
            }
            // The declared size is unsigned and may not fit qint64, so it is cut to one byte above
            // the limit, which is still enough to be refused. With a limit of 100, a first entry
            // of 60 and a second claiming 2^63 bytes give 60 + 101 = 161.
            total += qint64(qMin<quint64>(info.uncompressedSize, quint64(maxTotalSize) + 1));
            if (total > maxTotalSize) {
                qWarning() << "unzip: refused" << archivePath << "that unpacks to more than" << maxTotalSize
                           << "bytes";
                return fail(UnZip::TooLarge, archivePath);
            }
            if (!ZipEntryRules::isSafeEntryName(info.name)) {
                qWarning() << "unzip: refused entry name" << info.name << "in" << archivePath;
                return fail(UnZip::UnsafeEntryName, info.name);
            }
            if (ZipEntryRules::isSymbolicLinkAttribute(info.externalAttr)) {
                qWarning() << "unzip: refused symbolic link entry" << info.name << "in" << archivePath;
                return fail(UnZip::SymbolicLinkEntry, info.name);
            }
            // Bit 0 of the flags marks encryption; only stored (0) and deflated data can be read.
            if ((info.flags & 1) != 0 || (info.method != 0 && info.method != Z_DEFLATED)) {
                qWarning() << "unzip: encrypted or unsupported entry" << info.name << "method" << info.method
                           << "in" << archivePath;
                return fail(UnZip::UnsupportedEntry, info.name);
            }
        }
        // The loop ends in the same way after the last entry and on a read error; only the error
        // code tells them apart.
        if (zip->getZipError() != UNZ_OK) {
            qWarning() << "unzip: damaged central directory in" << archivePath << "error"
                       << zip->getZipError();
            return fail(UnZip::Corrupted, archivePath);
        }
        return UnZip::Ok;
    }

    // QuaZip must stand at the entry called name, and root must be canonical. For "a/b/c.txt" the
    // folders root/a and root/a/b are made and c.txt is written; for "a/b/" the same two folders
    // are all there is to do.
    UnZip::ErrorCode extractCurrent(const QString& root, const QString& name)
    {
        const bool isFolder = name.endsWith(QLatin1Char('/'));
        const QStringList parts = name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (parts.isEmpty())
            return fail(UnZip::UnsafeEntryName, name);
        // Grows by one part at a time, so that makeFolder() looks for a symbolic link at every
        // level and not only at the last.
        QString current = root;
        const int folderParts = isFolder ? parts.size() : parts.size() - 1;
        for (int i = 0; i < folderParts; ++i) {
            current += QLatin1Char('/') + parts.at(i);
            const UnZip::ErrorCode ec = makeFolder(current);
            if (ec != UnZip::Ok)
                return fail(ec, current);
        }
        // Compares where the folder really lies once links are resolved. A file directly under the
        // root passes because current then equals root.
        if (!isInside(QFileInfo(current).canonicalFilePath(), root)) {
            qWarning() << "unzip: entry" << name << "would land outside" << root;
            return fail(UnZip::OutsideTarget, current);
        }
        if (isFolder)
            return UnZip::Ok;

        const QString filePath = current + QLatin1Char('/') + parts.last();
        const QFileInfo existing(filePath);
        // Comes before exists() for the same reason as in makeFolder(): a dangling link would pass
        // for a missing file.
        if (existing.isSymLink()) {
            qWarning() << "unzip: refused to write through the symbolic link" << filePath;
            return fail(UnZip::OutsideTarget, filePath);
        }
        if (existing.exists() && !existing.isFile()) {
            qWarning() << "unzip: a folder is in the way of" << filePath;
            return fail(UnZip::WriteFailed, filePath, tr("a folder is in the way"));
        }

        // Reads the entry the archive stands at, so it has to be closed before the caller moves on
        // to the next one.
        QuaZipFile in(zip.data());
        if (!in.open(QIODevice::ReadOnly)) {
            qWarning() << "unzip: cannot read entry" << name << "error" << in.getZipError();
            return fail(UnZip::Corrupted, archivePath);
        }
        // If a file appears at the path after this reading, the exclusive open fails instead of
        // overwriting it.
        EntryOutput output(filePath, existing.exists());
        QFileDevice& out = output.device();
        if (!output.open()) {
            qWarning() << "unzip: cannot write" << filePath << out.errorString();
            in.close();
            return fail(UnZip::WriteFailed, filePath, out.errorString());
        }
        UnZip::ErrorCode result = UnZip::Ok;
        for (;;) {
            const QByteArray chunk = in.read(kChunkSize);
            // An empty chunk means either the end or a failure, hence the two questions. An entry
            // of no bytes gets here at once and leaves an empty file.
            if (chunk.isEmpty()) {
                if (in.getZipError() != UNZ_OK || !in.atEnd())
                    result = UnZip::Corrupted;
                break;
            }
            // The sizes were checked before, but an entry's data may hold more than its
            // header says.
            if (written + chunk.size() > maxTotalSize) {
                result = UnZip::TooLarge;
                break;
            }
            if (out.write(chunk) != chunk.size()) {
                result = UnZip::WriteFailed;
                break;
            }
            // Runs on across entries, so the limit holds for the whole extraction. With a limit of
            // 100000 and 65536 bytes written, another full chunk would make 131072 and is refused
            // before any of it is written.
            written += chunk.size();
        }
        // The checksum is compared when the entry is closed, so the error must be asked for after
        // this and before commit() puts the file in place. An earlier failure keeps its own code.
        in.close();
        if (result == UnZip::Ok && in.getZipError() != UNZ_OK)
            result = UnZip::Corrupted;  // CRC mismatch or truncated data
        if (result == UnZip::TooLarge) {
            qWarning() << "unzip: entry" << name << "of" << archivePath << "goes beyond" << maxTotalSize
                       << "bytes";
            output.cancel();
            return fail(result, archivePath);
        }
        if (result != UnZip::Ok) {
            qWarning() << "unzip: entry" << name << "of" << archivePath
                       << (result == UnZip::Corrupted ? "is damaged" : "cannot be written") << "error"
                       << in.getZipError() << out.errorString();
            // Taken before cancel(), since closing and removing the file resets its error text.
            const QString reason = out.errorString();
            output.cancel();
            return result == UnZip::Corrupted ? fail(result, archivePath) : fail(result, filePath, reason);
        }
        if (!output.commit()) {
            qWarning() << "unzip: cannot save" << filePath << out.errorString();
            return fail(UnZip::WriteFailed, filePath, out.errorString());
        }
        // QSaveFile carries over the permissions of the file it replaces; this gives replaced
        // files the same ones as new files.
        QFile::setPermissions(filePath, FileSafety::kFilePermissions);
        return UnZip::Ok;
    }
};

UnZip::UnZip()
    : d(new UnZipPrivate)
{ }

UnZip::~UnZip()
{
    d->close();
}

bool UnZip::isOpen() const
{
    return !d->zip.isNull() || d->emptyArchive;
}

UnZip::ErrorCode UnZip::openArchive(const QString& file)
{
    // The earlier archive goes first, so a failed call leaves nothing open.
    d->close();
    d->error.clear();
    const QFileInfo fi(file);
    if (file.isEmpty() || !fi.exists() || !fi.isFile()) {
        qWarning() << "unzip: no such archive:" << file;
        return d->fail(FileNotFound, file);
    }
    {
        // Opened once just for the system's own error text, and to tell a file that can't be read
        // from one that is no zip archive.
        QFile probe(fi.absoluteFilePath());
        if (!probe.open(QIODevice::ReadOnly)) {
            qWarning() << "unzip: cannot open" << file << probe.errorString();
            return d->fail(OpenFailed, file, probe.errorString());
        }
    }
    d->zip.reset(new QuaZip(fi.absoluteFilePath()));
    if (!d->zip->open(QuaZip::mdUnzip)) {
        // Read before the reset, which destroys the object that holds it.
        const int zipError = d->zip->getZipError();
        d->zip.reset();
        if (isEmptyZip(fi.absoluteFilePath())) {
            d->emptyArchive = true;
            d->archivePath = fi.absoluteFilePath();
            return Ok;
        }
        qWarning() << "unzip: not a zip archive:" << file << "error" << zipError;
        return d->fail(InvalidArchive, file);
    }
    d->archivePath = fi.absoluteFilePath();
    return Ok;
}

UnZip::ErrorCode UnZip::extractAll(const QString& dirPath)
{
    d->error.clear();
    if (!isOpen())
        return d->fail(NoOpenArchive, QString());

    // Comes before the target folder is made, so a refused archive does not even leave an empty
    // folder.
    const ErrorCode checked = d->emptyArchive ? Ok : d->checkEntries();
    if (checked != Ok)
        return checked;

    if (dirPath.isEmpty())
        return d->fail(CreateDirFailed, dirPath);
    const QString absTarget = QDir::cleanPath(QFileInfo(dirPath).absoluteFilePath());
    if (!QFileInfo(absTarget).isDir()) {
        if (!FileSafety::makeFolder(absTarget)) {
            qWarning() << "unzip: cannot create target folder" << absTarget;
            return d->fail(CreateDirFailed, absTarget);
        }
    }
    // The target itself may be a link to a folder: it is resolved here, and links are refused only
    // below it. The result is empty when the folder can't be resolved.
    const QString root = QFileInfo(absTarget).canonicalFilePath();
    if (root.isEmpty())
        return d->fail(CreateDirFailed, absTarget);

    // Returns only now, so that an empty archive gets its target folder like any other.
    if (d->emptyArchive)
        return Ok;
    d->written = 0;
    QuaZipFileInfo64 info;
    // Starts again from the first entry, as checkEntries() has moved to the end.
    for (bool more = d->zip->goToFirstFile(); more; more = d->zip->goToNextFile()) {
        if (!d->zip->getCurrentFileInfo(&info))
            return d->fail(Corrupted, d->archivePath);
        // The first failure ends the extraction; files written by earlier entries stay.
        const ErrorCode ec = d->extractCurrent(root, info.name);
        if (ec != Ok)
            return ec;
    }
    if (d->zip->getZipError() != UNZ_OK)
        return d->fail(Corrupted, d->archivePath);
    return Ok;
}

QString UnZip::errorString() const
{
    return d->error;
}

void UnZip::closeArchive()
{
    d->close();
}

void UnZip::setLimits(int maxEntries, qint64 maxTotalSize)
{
    // Limits can only be lowered from the built-in ceilings: a larger value becomes the ceiling, a
    // negative one 0. Zero does not mean unlimited: with maxEntries 0 any archive that has entries
    // is refused.
    d->maxEntries = qBound(0, maxEntries, kMaxEntries);
    d->maxTotalSize = qBound<qint64>(0, maxTotalSize, kMaxTotalSize);
}

// A fixed English text for the code alone, whatever happened last; errorString() gives the
// translated one with the names of the last failure.
QString UnZip::formatError(ErrorCode code) const
{
    switch (code) {
    case Ok:
        return QStringLiteral("ZIP operation completed successfully.");
    case NoOpenArchive:
        return QStringLiteral("No archive has been opened yet.");
    case FileNotFound:
        return QStringLiteral("Archive file does not exist.");
    case OpenFailed:
        return QStringLiteral("Unable to open the archive file.");
    case InvalidArchive:
        return QStringLiteral("The file is not a valid zip archive.");
    case Corrupted:
        return QStringLiteral("The archive is damaged.");
    case UnsupportedEntry:
        return QStringLiteral("The archive holds encrypted entries or an unsupported compression method.");
    case UnsafeEntryName:
        return QStringLiteral("The archive holds an entry whose name is not a plain relative path.");
    case SymbolicLinkEntry:
        return QStringLiteral("The archive holds a symbolic link entry.");
    case OutsideTarget:
        return QStringLiteral("An entry would be written outside the target folder.");
    case CreateDirFailed:
        return QStringLiteral("Unable to create a folder.");
    case WriteFailed:
        return QStringLiteral("Unable to write an extracted file.");
    case TooLarge:
        return QStringLiteral("The archive holds too many entries or too many bytes.");
    }
    return QStringLiteral("Unknown error.");
}
