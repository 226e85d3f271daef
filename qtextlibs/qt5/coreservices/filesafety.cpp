/*
 * Writes files and replaces folders by building the new content under a staging name beside the
 * target and renaming it into place. StagedFile serves files (open or write, then commit or
 * commitNew), FolderReplacement serves folders (prepare, fill the staging folder, commit), and
 * both report their steps to an optional hook. Staging names can be parsed back to their target,
 * which lets cleanUpLeftovers() undo or finish what was cut off. JsonDocumentFile saves through
 * the same path and shares a process-wide list of files that failed to load, which save() refuses
 * to overwrite.
 */
#include "filesafety.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonParseError>
#include <QMutex>
#include <QMutexLocker>
#include <QRandomGenerator>
#include <QSet>

#include <atomic>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef Q_OS_WIN
extern Q_CORE_EXPORT int qt_ntfs_permission_lookup;
#endif

namespace FileSafety {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("FileSafety", text);
}

QString nativeName(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// Removes "." and ".." by the text alone; symbolic links are not resolved. A relative path is
// taken from the current folder.
QString cleanAbsolute(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// Whether path equals folder or lies below it; both clean and absolute.
bool liesInside(const QString& path, const QString& folder)
{
    if (folder.endsWith(QLatin1Char('/')))  // the root folder
        return path.startsWith(folder);
    // The added slash keeps siblings out: /data/logs-old does not lie in /data/logs.
    return path.startsWith(folder + QLatin1Char('/'));
}

// Creates the missing path with every missing parent and gives each folder it makes the
// permissions, not only the last one, so that no parent made here is left with the mode
// that the process's umask allows.
void makeMissingFolders(const QString& path, QFileDevice::Permissions permissions)
{
    const QString absolute = QDir(path).absolutePath();
    QStringList missing;
    // Walks up to the nearest entry that exists and lists the outermost folder first: for /a/b/c
    // with only /a present, missing holds /a/b and then /a/b/c.
    for (QString folder = absolute; !QFileInfo::exists(folder);) {
        missing.prepend(folder);
        const QString parent = QFileInfo(folder).path();
        // A root is its own parent; without this test a root that does not exist would keep the
        // loop going.
        if (parent == folder)
            break;
        folder = parent;
    }
#ifdef Q_OS_WIN
    // Qt handles NTFS permissions only while this counter is above 0. The decrement below must
    // balance it, so nothing may return in between.
    ++qt_ntfs_permission_lookup;
#endif
    if (QDir::root().mkpath(absolute)) {
        // Only the folders noted as missing are changed; parents that were there before keep their
        // permissions.
        for (const QString& folder : qAsConst(missing))
            QFile::setPermissions(folder, permissions);
    }
#ifdef Q_OS_WIN
    --qt_ntfs_permission_lookup;
#endif
}

}  // namespace

bool isPlainFileName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        const ushort u = c.unicode();
        if (u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0))
            return false;
        // On Windows a backslash separates folders and a colon marks a drive or a stream. Both are
        // refused on every platform, so the answer does not depend on where the program runs.
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':'))
            return false;
    }
    return true;
}

// Returns the clean absolute path of name in folder, or an empty string when it is refused;
// callers must test for that before using the result.
QString resolveInside(const QString& folder, const QString& name)
{
    if (folder.isEmpty() || !isPlainFileName(name))
        return QString();
    const QString cleanFolder = cleanAbsolute(folder);
    const QString path = QDir::cleanPath(cleanFolder + QLatin1Char('/') + name);
    if (!liesInside(path, cleanFolder))
        return QString();
    // A symbolic link lying at the path may point anywhere: what it points to must lie in
    // the folder too.
    const QFileInfo info(path);
    // exists() follows links and is false for one whose end is missing, so isSymLink() is asked as
    // well.
    if (info.exists() || info.isSymLink()) {
        const QString canonicalFolder = QFileInfo(cleanFolder).canonicalFilePath();
        const QString canonicalPath = info.canonicalFilePath();
        // canonicalFilePath() is empty when nothing exists at the end of a link, so a dangling
        // link is refused too.
        if (canonicalFolder.isEmpty() || canonicalPath.isEmpty()
            || !liesInside(canonicalPath, canonicalFolder))
            return QString();
    }
    return path;
}

// ---- Staging names ----

namespace {

// A staging name is this prefix, the kind and the target's name. After the prefix comes
// tmp.report.json.aB3xY9 for the file report.json, and new.data or old.data for the folder data.
// Entries staged under other strings than these are not recognised by the clean-up.
const QLatin1String kPrefix(".pelmark-");
const QLatin1String kFileKind("tmp.");
const QLatin1String kNewKind("new.");
const QLatin1String kOldKind("old.");
// Must equal the number of X characters in stagingName(): open() cuts that many off the pattern,
// and parseStagingName() checks that many at the end of a name.
constexpr int kRandomLength = 6;

bool isRandomCharacter(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
}

QString randomCharacters()
{
    static const char characters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString text;
    // The terminating zero stays out of the draw: sizeof gives 63, so bounded(62) yields an index
    // from 0 to 61.
    for (int i = 0; i < kRandomLength; ++i)
        text += QLatin1Char(characters[QRandomGenerator::global()->bounded(int(sizeof(characters) - 1))]);
    return text;
}

std::atomic<StepHook> stepHook{nullptr};

void reached(Step step, const QString& targetPath)
{
    // Loaded once into a local, so a hook that another thread takes away after the test cannot
    // leave a null pointer to call.
    if (const StepHook hook = stepHook.load())
        hook(step, targetPath);
}

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

// lstat: true when something (a link included) lies at the path.
bool entryAt(const QString& path, struct stat* info = nullptr)
{
    struct stat own;
    return ::lstat(encoded(path).constData(), info ? info : &own) == 0;
}

QString systemError(int code)
{
    return qt_error_string(code);
}

// The path of the file that writing to the path replaces: links are followed as far as
// they go, even to a file that does not exist yet.
QString finalPathOf(const QString& path)
{
    QFileInfo info(path);
    // The limit of 128 steps ends the walk in a ring of links; the path is then returned as it was
    // given.
    for (int depth = 0; depth < 128 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? path : info.filePath();
}

// Qt keeps owner and user bits apart while a file mode has one set for both, so either of them
// sets the owner's bit. ReadOwner, WriteOwner and ReadGroup together give 0640.
mode_t modeOf(QFileDevice::Permissions permissions)
{
    mode_t mode = 0;
    if (permissions & (QFileDevice::ReadOwner | QFileDevice::ReadUser))
        mode |= S_IRUSR;
    if (permissions & (QFileDevice::WriteOwner | QFileDevice::WriteUser))
        mode |= S_IWUSR;
    if (permissions & (QFileDevice::ExeOwner | QFileDevice::ExeUser))
        mode |= S_IXUSR;
    if (permissions & QFileDevice::ReadGroup)
        mode |= S_IRGRP;
    if (permissions & QFileDevice::WriteGroup)
        mode |= S_IWGRP;
    if (permissions & QFileDevice::ExeGroup)
        mode |= S_IXGRP;
    if (permissions & QFileDevice::ReadOther)
        mode |= S_IROTH;
    if (permissions & QFileDevice::WriteOther)
        mode |= S_IWOTH;
    if (permissions & QFileDevice::ExeOther)
        mode |= S_IXOTH;
    return mode;
}

// Syncs the folder, so that a rename in it outlives a power cut; failures change nothing
// of the result.
void syncFolder(const QString& folder)
{
    // fsync needs a descriptor, and a folder can be opened for reading only.
    const int fd = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

QString stagingName(StagingKind kind, const QString& targetName)
{
    switch (kind) {
    case StagingKind::File:
        // The X characters only hold the place of the random ones that StagedFile::open() puts in.
        // The folder kinds have no random part, so recoverFolderReplacement() can work out both
        // names from the target alone.
        return kPrefix + kFileKind + targetName + QStringLiteral(".XXXXXX");
    case StagingKind::NewFolder:
        return kPrefix + kNewKind + targetName;
    case StagingKind::OldFolder:
        return kPrefix + kOldKind + targetName;
    }
    return QString();
}

// The reverse of stagingName(). Either pointer may be null, and both results are written only when
// the whole name is accepted.
bool parseStagingName(const QString& name, StagingKind* kind, QString* targetName)
{
    if (!name.startsWith(kPrefix))
        return false;
    const QStringRef rest = name.midRef(kPrefix.size());
    StagingKind found;
    QString target;
    if (rest.startsWith(kFileKind)) {
        // "<name>.XXXXXX" with a name of its own.
        const QStringRef tail = rest.mid(kFileKind.size());
        // The shortest tail is one character of name, the dot and six random characters, so 8. In
        // report.json.aB3xY9, with 18 characters, the dot is expected at index 11 and the 11
        // characters before it are the target.
        if (tail.size() < kRandomLength + 2 || tail.at(tail.size() - kRandomLength - 1) != QLatin1Char('.'))
            return false;
        for (int i = tail.size() - kRandomLength; i < tail.size(); ++i) {
            if (!isRandomCharacter(tail.at(i)))
                return false;
        }
        found = StagingKind::File;
        target = tail.left(tail.size() - kRandomLength - 1).toString();
    } else if (rest.startsWith(kNewKind)) {
        found = StagingKind::NewFolder;
        target = rest.mid(kNewKind.size()).toString();
    } else if (rest.startsWith(kOldKind)) {
        found = StagingKind::OldFolder;
        target = rest.mid(kOldKind.size()).toString();
    } else {
        return false;
    }
    // The prefix followed by "new..." would give the target "..", and the clean-up would then act
    // on the parent folder. Such targets and empty ones are refused.
    if (!isPlainFileName(target))
        return false;
    if (kind)
        *kind = found;
    if (targetName)
        *targetName = target;
    return true;
}

void setStepHook(StepHook hook)
{
    stepHook.store(hook);
}

// ---- StagedFile ----

namespace {

// The staged file while it is written, unbuffered: every write goes to the file at once
// and through here, so that the step hook sees the moment when part of the content is in
// the file and more follows (the second write).
class StagedDevice : public QFile
{
public:
    explicit StagedDevice(const QString& targetPath)
        : m_targetPath(targetPath)
    { }

protected:
    qint64 writeData(const char* data, qint64 size) override
    {
        // Counts calls, not bytes, and reports before the second write is passed on, while the
        // file holds only what the first one wrote.
        if (++m_writes == 2)
            reached(Step::FileHalfWritten, m_targetPath);
        return QFile::writeData(data, size);
    }

private:
    QString m_targetPath;
    int m_writes = 0;
};

// rename(2) that never replaces what lies at the new name; a hard link where the file
// system has no such rename.
int renameNoReplace(const QByteArray& from, const QByteArray& to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    // These two errors say that the kernel or the file system lacks the flag. Any other, such as
    // EEXIST for a name already taken, is the real answer and must not lead to a second attempt.
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    // link() also fails when the new name is taken, so nothing is replaced here either. Until the
    // unlink the file has both names.
    if (::link(from.constData(), to.constData()) != 0)
        return -1;
    ::unlink(from.constData());
    return 0;
}

}  // namespace

StagedFile::StagedFile(const QString& targetPath, QFileDevice::Permissions allowed)
    : m_targetPath(targetPath)
    , m_allowed(allowed)
{ }

StagedFile::~StagedFile()
{
    // Removes a staged file that was never committed; after a commit m_stagedPath is empty and
    // there is nothing to remove.
    discard();
}

bool StagedFile::fail(WriteStep step, const QString& text, const QString& reason)
{
    m_failedStep = step;
    m_errorString = text;
    m_reason = reason;
    return false;
}

bool StagedFile::writeFailure(const QString& reason)
{
    // Destroys the device, so a caller must pass its error text as a string of its own and not
    // rely on the device afterwards.
    discard();
    return fail(WriteStep::Write, tr("Cannot write %1: %2").arg(nativeName(m_targetPath), reason), reason);
}

QIODevice* StagedFile::open()
{
    // Opening again drops what an earlier, uncommitted open() staged, so writing starts with an
    // empty file. It also invalidates the device pointer that was returned then.
    discard();
    m_errorString.clear();
    m_reason.clear();
    m_failedStep = WriteStep::None;
    const auto openFailure = [this](const QString& reason) {
        fail(WriteStep::Open, tr("Cannot open %1 for writing: %2").arg(nativeName(m_targetPath), reason),
             reason);
        return nullptr;
    };
    if (m_targetPath.isEmpty()) {
        fail(WriteStep::Open, tr("No file name was given."), tr("No file name was given."));
        return nullptr;
    }
    // Links are followed first, so the commit replaces the file a link leads to and the link
    // itself stays.
    m_finalPath = finalPathOf(QFileInfo(m_targetPath).absoluteFilePath());
    const QFileInfo finalInfo(m_finalPath);
    if (finalInfo.isDir())
        return openFailure(systemError(EISDIR));

    // The staged file gets the bits of the file it replaces, or those that the umask
    // leaves of 0777; never one that the allowed permissions do not hold.
    const mode_t allowed = modeOf(m_allowed);
    struct stat existing;
    const bool replaces = ::stat(encoded(m_finalPath).constData(), &existing) == 0;
    // A replacement starts as 0600 and gets its real mode from fchmod below, so others cannot open
    // it in between. For a new file, allowed bits of 0664 and a umask of 022 give 0644.
    const mode_t createMode = replaces ? (S_IRUSR | S_IWUSR) : (0777 & allowed);
    // The staged file must lie in the folder of the final file, since rename(2) does not work
    // across file systems.
    const QString folder = finalInfo.absolutePath();
    const QString pattern = stagingName(StagingKind::File, finalInfo.fileName());
    int fd = -1;
    QString staged;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        staged
            = folder + QLatin1Char('/') + pattern.left(pattern.size() - kRandomLength) + randomCharacters();
        // O_EXCL makes the call fail when a file or link already has the name, instead of opening
        // it. Only that case tries another random name; other errors would come back each time.
        fd = ::open(encoded(staged).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, createMode);
        if (fd < 0 && errno != EEXIST)
            return openFailure(systemError(errno));
    }
    if (fd < 0)
        return openFailure(systemError(EEXIST));
    // Set as soon as the file exists, so that each failure from here on removes it through
    // discard().
    m_stagedPath = staged;
    auto device = std::make_unique<StagedDevice>(m_targetPath);
    if (!device->open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        writeFailure(device->errorString());
        // writeFailure() has recorded the Write step, but the caller is still opening.
        m_failedStep = WriteStep::Open;
        return nullptr;
    }
    m_device = std::move(device);
    // A file with 0755 and allowed bits of 0644 is replaced by one with 0644. Unlike the mode
    // passed to open(), this one is not reduced by the umask.
    if (replaces && ::fchmod(fd, (existing.st_mode & 0777) & allowed) != 0) {
        writeFailure(systemError(errno));
        return nullptr;
    }
    reached(Step::FileCreated, m_targetPath);
    return m_device.get();
}

bool StagedFile::write(const QByteArray& data)
{
    QIODevice* device = open();
    if (!device)
        return false;
    // With an odd size the second part is the longer one: 5 bytes are written as 2 and 3. A short
    // count from either write is treated as a failure.
    const qint64 half = data.size() / 2;
    if (device->write(data.constData(), half) != half
        || device->write(data.constData() + half, data.size() - half) != data.size() - half)
        return writeFailure(device->errorString());
    return closeDevice();
}

// Syncs the staged file to disk and closes it.
bool StagedFile::closeDevice()
{
    // The content must be on disk before rename() changes the name; otherwise a power cut could
    // leave the target's name on a file with missing content.
    if (::fsync(m_device->handle()) != 0)
        return writeFailure(systemError(errno));
    m_device->close();
    // close() returns nothing, so a failure in it shows only here.
    if (m_device->error() != QFileDevice::NoError)
        return writeFailure(m_device->errorString());
    // No device while m_stagedPath is still set means that the file is complete and closed, and
    // rename() skips this method.
    m_device.reset();
    reached(Step::FileSynced, m_targetPath);
    return true;
}

bool StagedFile::rename(bool keepExisting)
{
    // The path is empty before open(), after a failed write and after a commit, so one staged file
    // can be committed only once.
    if (m_stagedPath.isEmpty()) {
        const QString reason = tr("nothing was written.");
        return fail(WriteStep::Commit, tr("Cannot save %1: %2").arg(nativeName(m_targetPath), reason),
                    reason);
    }
    // A caller that wrote through the device from open() has it still open here; write() has
    // already closed it.
    if (m_device && !closeDevice()) {
        m_failedStep = WriteStep::Commit;
        return false;
    }
    // One rename gives the staged file the target's name: there is no moment without a
    // file at it.
    const QByteArray from = encoded(m_stagedPath);
    const QByteArray to = encoded(m_finalPath);
    if ((keepExisting ? renameNoReplace(from, to) : ::rename(from.constData(), to.constData())) != 0) {
        // Read before discard(), whose unlink may change errno.
        const QString reason = systemError(errno);
        discard();
        return fail(WriteStep::Commit, tr("Cannot save %1: %2").arg(nativeName(m_targetPath), reason),
                    reason);
    }
    m_stagedPath.clear();
    reached(Step::FileRenamed, m_targetPath);
    syncFolder(QFileInfo(m_finalPath).absolutePath());
    m_errorString.clear();
    m_reason.clear();
    m_failedStep = WriteStep::None;
    return true;
}

bool StagedFile::commit()
{
    return rename(false);
}

bool StagedFile::commitNew()
{
    return rename(true);
}

void StagedFile::discard()
{
    m_device.reset();
    if (!m_stagedPath.isEmpty())
        ::unlink(encoded(m_stagedPath).constData());
    m_stagedPath.clear();
}

// Does open, write, sync and rename in one call. When the write or the rename fails, the file at
// path keeps its old content. On success error becomes empty and failedStep None.
bool writeFileAtomic(const QString& path, const QByteArray& data, QString* error,
                     QFileDevice::Permissions allowed, WriteStep* failedStep)
{
    StagedFile file(path, allowed);
    const bool written = file.write(data) && file.commit();
    if (error)
        *error = file.errorString();
    if (failedStep)
        *failedStep = file.failedStep();
    return written;
}

// ---- Folders ----

namespace {

QString besideTarget(const QString& target, StagingKind kind)
{
    const QFileInfo info(target);
    return info.absolutePath() + QLatin1Char('/') + stagingName(kind, info.fileName());
}

QString cleanTarget(const QString& path)
{
    return path.isEmpty() ? QString() : cleanAbsolute(path);
}

// Whether an entry of the kind lies at the path: a staging folder is a folder, a holder
// a folder or a link (the target as it was moved).
bool isOwnStaging(const QString& path, StagingKind kind)
{
    struct stat info;
    if (!entryAt(path, &info))
        return false;
    return S_ISDIR(info.st_mode) || (kind == StagingKind::OldFolder && S_ISLNK(info.st_mode));
}

}  // namespace

// Deletes a file, a link or a folder with all it holds. It returns true when nothing is left at
// the path, also when nothing was there to begin with.
bool removeTree(const QString& path)
{
    struct stat info;
    if (!entryAt(path, &info))
        return true;
    const QByteArray name = encoded(path);
    // entryAt() does not follow links, so a link to a folder is unlinked here and the folder it
    // leads to keeps its content. The second test accepts an entry that something else removed in
    // the meantime.
    if (!S_ISDIR(info.st_mode))
        return ::unlink(name.constData()) == 0 || !entryAt(path);
    // A folder cannot be listed and emptied unless its owner may read, write and enter it: 0555
    // becomes 0755 first.
    if ((info.st_mode & S_IRWXU) != S_IRWXU)
        ::chmod(name.constData(), (info.st_mode & 07777) | S_IRWXU);
    const QStringList entries = QDir(path).entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::NoSort);
    bool removed = true;
    // The call stands before removed, so that after one failure the other entries are still
    // deleted.
    for (const QString& entry : entries)
        removed = removeTree(path + QLatin1Char('/') + entry) && removed;
    return (removed && ::rmdir(name.constData()) == 0) || !entryAt(path);
}

// Judges by what lies on disk alone, so it also works in a later run of the program, and with
// nothing left over it changes nothing and returns true. It must not run between prepare() and
// commit() of a replacement of the same target, as it would delete that staging folder.
bool recoverFolderReplacement(const QString& targetPath, QString* error)
{
    const QString target = cleanTarget(targetPath);
    const QString name = QFileInfo(target).fileName();
    if (error)
        error->clear();
    // A target without a plain name, such as the root folder, is refused by prepare() too, so no
    // replacement can have left anything for it.
    if (!isPlainFileName(name))
        return true;
    const QString staging = besideTarget(target, StagingKind::NewFolder);
    const QString holder = besideTarget(target, StagingKind::OldFolder);
    const auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    // Only what a replacement makes is touched: a staging folder, and a holder that is the
    // moved target (a folder or a link).
    if (isOwnStaging(staging, StagingKind::NewFolder) && !removeTree(staging))
        return fail(tr("The unfinished folder %1 could not be removed.").arg(nativeName(staging)));
    if (!isOwnStaging(holder, StagingKind::OldFolder))
        return true;
    // Cut off between the two renames: the old folder goes back (the new one is dropped
    // above). Otherwise the new folder took the target's place and only the old one's
    // removal was cut off.
    if (!entryAt(target)) {
        if (::rename(encoded(holder).constData(), encoded(target).constData()) != 0)
            return fail(tr("The folder %1 could not be put back from %2: %3")
                            .arg(nativeName(target), nativeName(holder), systemError(errno)));
        return true;
    }
    if (!removeTree(holder))
        return fail(tr("The replaced folder %1 could not be removed.").arg(nativeName(holder)));
    return true;
}

FolderReplacement::FolderReplacement(const QString& targetPath)
    : m_targetPath(cleanTarget(targetPath))
{ }

FolderReplacement::~FolderReplacement()
{
    // After a commit the staging name is free again and may already belong to another replacement
    // of the same target, so it is left alone.
    if (!m_committed && !m_stagingPath.isEmpty())
        removeTree(m_stagingPath);
}

QString FolderReplacement::holderPath() const
{
    return besideTarget(m_targetPath, StagingKind::OldFolder);
}

bool FolderReplacement::fail(Step step, const QString& reason)
{
    m_failedStep = step;
    m_errorString = reason;
    return false;
}

// Must succeed before commit(). The caller puts the new content into the staging folder between
// the two calls.
bool FolderReplacement::prepare()
{
    m_errorString.clear();
    const QString name = QFileInfo(m_targetPath).fileName();
    if (!isPlainFileName(name))
        return fail(Step::FolderPrepared,
                    tr("%1 cannot be replaced as a folder.").arg(nativeName(m_targetPath)));
    QString error;
    // A staging folder left from before would make mkdir fail, and a holder with content would
    // block the first rename in commit(), so both are dealt with first.
    if (!recoverFolderReplacement(m_targetPath, &error))
        return fail(Step::FolderPrepared, error);
    const QString staging = besideTarget(m_targetPath, StagingKind::NewFolder);
    // Only the owner can enter the folder while it is being filled; commit() gives it its final
    // permissions.
    if (::mkdir(encoded(staging).constData(), S_IRWXU) != 0) {
        return fail(Step::FolderPrepared,
                    tr("Cannot create the folder %1: %2").arg(nativeName(staging), systemError(errno)));
    }
    // Set only once mkdir has succeeded, so the destructor does not delete a folder that this
    // object did not make.
    m_stagingPath = staging;
    reached(Step::FolderPrepared, m_targetPath);
    return true;
}

// Swaps the folders by two renames, target to holder and then staging folder to target, because
// rename(2) cannot replace a folder that has content. Between them nothing lies at the target;
// when the program is cut off there, recoverFolderReplacement() moves the holder back.
bool FolderReplacement::commit()
{
    m_errorString.clear();
    if (m_stagingPath.isEmpty() || m_committed)
        return fail(Step::FolderStaged,
                    tr("No new folder was prepared for %1.").arg(nativeName(m_targetPath)));
    ::chmod(encoded(m_stagingPath).constData(), modeOf(kFolderPermissions));
    reached(Step::FolderStaged, m_targetPath);
    const QString holder = holderPath();
    // Links are not followed, so a target that is a link is moved aside as a link, and removing
    // the holder later deletes only the link.
    const bool hadTarget = entryAt(m_targetPath);
    if (hadTarget && ::rename(encoded(m_targetPath).constData(), encoded(holder).constData()) != 0) {
        return fail(Step::FolderMovedAside,
                    tr("The folder %1 could not be replaced (%2); it is left as it was.")
                        .arg(nativeName(m_targetPath), systemError(errno)));
    }
    if (hadTarget)
        reached(Step::FolderMovedAside, m_targetPath);
    if (::rename(encoded(m_stagingPath).constData(), encoded(m_targetPath).constData()) != 0) {
        // Kept for the message, since the rename back below may change errno.
        const int code = errno;
        if (hadTarget)
            ::rename(encoded(holder).constData(), encoded(m_targetPath).constData());
        return fail(Step::FolderInPlace,
                    tr("The new folder could not take the place of %1 (%2); it is left as it was.")
                        .arg(nativeName(m_targetPath), systemError(code)));
    }
    m_committed = true;
    // Comes before the old folder is deleted, so that the renames are sent to disk while the old
    // content still exists.
    syncFolder(QFileInfo(m_targetPath).absolutePath());
    reached(Step::FolderInPlace, m_targetPath);
    // The new folder is in place by now, so an old one that cannot be deleted does not fail the
    // commit. It is only noted, and the next prepare() for this target tries again.
    m_holderLeft = hadTarget && !removeTree(holder);
    return true;
}

// ---- Clean-up of the program's leftovers ----

namespace {

// Set when this module is loaded, which is when the program starts.
const qint64 loadedAt = QDateTime::currentMSecsSinceEpoch();

bool changedBefore(const struct stat& info, qint64 before)
{
    // Whole milliseconds, to compare with QDateTime values: 12 s and 345678901 ns give 12345.
    const qint64 modified = qint64(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000;
    return modified < before;
}

// Handles one folder in two passes, first the replacements of folders and then files and
// sub-folders, and calls itself for the levels below.
void cleanUpBelow(const QString& folder, qint64 before, int depth, Leftovers& found)
{
    const QDir dir(folder);
    QStringList entries
        = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    // Cut-off folder replacements first: a folder put back is looked into below.
    QSet<QString> replaced;
    QSet<QString> recent;
    for (const QString& entry : qAsConst(entries)) {
        StagingKind kind;
        QString target;
        struct stat info;
        const QString path = folder + QLatin1Char('/') + entry;
        if (!parseStagingName(entry, &kind, &target) || kind == StagingKind::File || !isOwnStaging(path, kind)
            || !entryAt(path, &info))
            continue;
        // A target can have both a staging folder and a holder; the set makes sure that it is
        // recovered once.
        replaced.insert(target);
        // One entry changed at or after the limit is enough to leave the whole target alone, as
        // its replacement may still be under way.
        if (!changedBefore(info, before))
            recent.insert(target);
    }
    for (const QString& target : qAsConst(replaced)) {
        if (recent.contains(target))
            continue;
        const QString path = folder + QLatin1Char('/') + target;
        QString error;
        if (recoverFolderReplacement(path, &error))
            found.recovered.append(path);
        else
            found.failed.append(error);
    }
    // Recovery removes and renames entries, so the list read before no longer fits the folder.
    if (!replaced.isEmpty())
        entries = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                QDir::Name);
    for (const QString& entry : qAsConst(entries)) {
        const QString path = folder + QLatin1Char('/') + entry;
        struct stat info;
        if (!entryAt(path, &info))
            continue;
        StagingKind kind;
        if (parseStagingName(entry, &kind)) {
            if (kind == StagingKind::File && S_ISREG(info.st_mode) && changedBefore(info, before)) {
                if (::unlink(encoded(path).constData()) == 0)
                    found.removed.append(path);
                else
                    found.failed.append(tr("The leftover %1 could not be removed: %2")
                                            .arg(nativeName(path), systemError(errno)));
            }
            // An entry with a staging name goes no further, so the folders of a recent replacement
            // are neither deleted nor searched.
            continue;
        }
        // The entry's own type counts, so a link to a folder is not entered and the search cannot
        // run in a circle. A depth of 1 covers this folder alone, 3 adds two levels below it.
        if (S_ISDIR(info.st_mode) && depth > 1)
            cleanUpBelow(path, before, depth - 1, found);
    }
}

}  // namespace

QStringList Leftovers::lines() const
{
    QStringList out;
    for (const QString& path : removed)
        out << QStringLiteral("Removed the leftover %1").arg(nativeName(path));
    for (const QString& path : recovered)
        out << QStringLiteral("Put right the cut-off replacement of the folder %1").arg(nativeName(path));
    for (const QString& reason : failed)
        out << QStringLiteral("Could not clean up: %1").arg(reason);
    return out;
}

QDateTime programStart()
{
    return QDateTime::fromMSecsSinceEpoch(loadedAt);
}

// With programStart() as the limit, files that this process stages itself are spared, since they
// change after that moment. An empty or missing folder, or a depth of 0, gives an empty result and
// no failure.
Leftovers cleanUpLeftovers(const QString& folder, const QDateTime& before, int depth)
{
    Leftovers found;
    if (!folder.isEmpty() && depth > 0 && QFileInfo(folder).isDir())
        cleanUpBelow(cleanAbsolute(folder), before.toMSecsSinceEpoch(), depth, found);
    return found;
}

bool makeFolder(const QString& path, bool privateFolder, QString* error)
{
    if (path.isEmpty()) {
        if (error)
            *error = tr("No folder name was given.");
        return false;
    }
    // The permissions apply only to folders made here; one that exists keeps its own, even when
    // privateFolder is set.
    if (!QFileInfo::exists(path))
        makeMissingFolders(path, privateFolder ? kPrivateFolderPermissions : kFolderPermissions);
    // The result is judged by what now lies at the path, so a folder that another process made in
    // the meantime counts as success.
    if (!QFileInfo(path).isDir()) {
        if (error)
            *error = QFileInfo(path).exists()
                ? tr("Cannot create the folder %1: a file is in the way.").arg(nativeName(path))
                : tr("Cannot create the folder %1.").arg(nativeName(path));
        return false;
    }
    if (error)
        error->clear();
    return true;
}

// Only takes bits away: with allowed bits of 0644, 0664 becomes 0644 and 0400 stays as it is. A
// missing path gives false.
bool restrictPermissions(const QString& path, QFileDevice::Permissions allowed)
{
    if (!QFileInfo::exists(path))
        return false;
    const QFileDevice::Permissions current = QFile::permissions(path);
    if (!(current & ~allowed))
        return true;
    return QFile::setPermissions(path, current & allowed);
}

bool secureFilePermissions(const QString& path)
{
    return restrictPermissions(path, kFilePermissions);
}

bool secureFolderPermissions(const QString& path)
{
    return restrictPermissions(path, kFolderPermissions);
}

// ---- JsonDocumentFile ----

namespace {

// Clean absolute paths of files whose last load() failed. All JsonDocumentFile objects share them,
// so a failed load through one object also stops save() through another.
struct RememberedFiles
{
    QMutex mutex;
    QSet<QString> paths;
};

RememberedFiles& rememberedFiles()
{
    static RememberedFiles files;
    return files;
}

}  // namespace

JsonDocumentFile::JsonDocumentFile(const QString& path)
    : m_path(path)
{ }

// Reads without touching the remembered paths; load() adds that. The output pointers may be null
// and are reset first, so no result of an earlier call remains in them. Missing and Empty leave
// both error texts empty, as they are not failures.
JsonDocumentFile::Result JsonDocumentFile::read(const QString& path, QJsonObject* object, ReadOptions options,
                                                QString* errorString, QString* errorDetail)
{
    auto fail = [&](Result result, const QString& text, const QString& detail) {
        if (errorString)
            *errorString = text;
        if (errorDetail)
            *errorDetail = detail;
        return result;
    };
    if (object)
        *object = QJsonObject();
    if (errorString)
        errorString->clear();
    if (errorDetail)
        errorDetail->clear();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return Result::Missing;

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return fail(Result::Unreadable, tr("Cannot read %1: %2").arg(nativeName(path), file.errorString()),
                    file.errorString());
    }
    QByteArray bytes = file.readAll();
    file.close();
    bool cut = false;
    if (options & CutAtNul) {
        const int nul = bytes.indexOf('\0');
        if (nul >= 0) {
            // The text {"a":1} followed by a NUL and other bytes is parsed as {"a":1}.
            bytes.truncate(nul);
            cut = true;
        }
    }
    if (bytes.trimmed().isEmpty()) {
        // Bytes that follow a NUL are data that did not parse, not an empty file.
        if (cut) {
            return fail(
                Result::Broken,
                tr("%1 is not a valid file: it holds nothing before a NUL byte.").arg(nativeName(path)),
                QStringLiteral("nothing but white space before a NUL byte"));
        }
        return Result::Empty;
    }
    // Bytes that are not valid UTF-8 become replacement characters, so that one bad byte inside a
    // string does not make the parser refuse the whole file. The offset reported below counts in
    // these converted bytes.
    bytes = QString::fromUtf8(bytes).toUtf8();

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        const QString detail
            = QStringLiteral("%1 at offset %2").arg(parseError.errorString()).arg(parseError.offset);
        return fail(Result::Broken,
                    tr("%1 is not a valid file: %2 at offset %3")
                        .arg(nativeName(path), parseError.errorString())
                        .arg(parseError.offset),
                    detail);
    }
    if (!document.isObject()) {
        return fail(Result::Broken,
                    tr("%1 is not a valid file: it does not hold an object.").arg(nativeName(path)),
                    QStringLiteral("the top-level value is not an object"));
    }
    if (object)
        *object = document.object();
    return Result::Ok;
}

JsonDocumentFile::Result JsonDocumentFile::load(QJsonObject* object, ReadOptions options)
{
    const Result result = read(m_path, object, options, &m_errorString, &m_errorDetail);
    // Only a file with content that could not be used needs protection. A missing or empty one has
    // nothing to lose, so it clears an earlier failure just as Ok does.
    if (result == Result::Unreadable || result == Result::Broken)
        remember(m_path);
    else
        forget(m_path);
    return result;
}

bool JsonDocumentFile::save(const QByteArray& bytes)
{
    m_errorString.clear();
    m_errorDetail.clear();
    // Overwriting would destroy data that a person might still rescue from the broken file.
    if (mustKeep()) {
        m_errorString
            = tr("%1 could not be read when it was loaded; it is kept as it is and not overwritten.")
                  .arg(nativeName(m_path));
        m_errorDetail = QStringLiteral("the file could not be read when it was loaded");
        return false;
    }
    if (!writeFileAtomic(m_path, bytes, &m_errorString)) {
        m_errorDetail = m_errorString;
        return false;
    }
    // The file now holds what was just written, so an entry from an earlier failure no longer
    // applies. Such an entry can still exist when the broken file was deleted before this save.
    forget(m_path);
    return true;
}

bool JsonDocumentFile::save(const QJsonDocument& document)
{
    return save(document.toJson(QJsonDocument::Indented));
}

bool JsonDocumentFile::isRemembered() const
{
    return isRemembered(m_path);
}

bool JsonDocumentFile::mustKeep() const
{
    // Once the broken file has been moved away or deleted there is nothing left to keep, and
    // saving works again without a new load.
    return isRemembered(m_path) && QFileInfo::exists(m_path);
}

void JsonDocumentFile::remember(const QString& path)
{
    if (path.isEmpty())
        return;
    RememberedFiles& files = rememberedFiles();
    QMutexLocker lock(&files.mutex);
    files.paths.insert(cleanAbsolute(path));
}

void JsonDocumentFile::forget(const QString& path)
{
    if (path.isEmpty())
        return;
    RememberedFiles& files = rememberedFiles();
    QMutexLocker lock(&files.mutex);
    files.paths.remove(cleanAbsolute(path));
}

bool JsonDocumentFile::isRemembered(const QString& path)
{
    if (path.isEmpty())
        return false;
    RememberedFiles& files = rememberedFiles();
    QMutexLocker lock(&files.mutex);
    return files.paths.contains(cleanAbsolute(path));
}

}  // namespace FileSafety
