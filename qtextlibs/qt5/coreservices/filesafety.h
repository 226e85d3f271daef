#pragma once

// The program's rules for the files it reads and writes, in one place:
// - names from outside (a file, the server, the user) become paths only when they are
//   plain file names, and the resulting path must lie inside its folder;
// - files that hold the user's work are written atomically and the write is checked;
// - new files are never writable by others (0644 or stricter, private data 0600), new
//   folders 0755 or stricter (private data 0700), whatever the process's umask allows;
// - a JSON file that could not be read or parsed is remembered and never overwritten by
//   the empty state that the failed read left, as long as it lies at its path;
// - a folder is replaced by a new one so that a kill at any moment leaves the old or the
//   new folder, or a state that the next open, the next replacement or the start-up puts
//   right;
// - what the program stages beside a target carries a fixed prefix and the target's name,
//   so that the clean-up removes the program's own leftovers and nothing else.
//
// Failures return false (or an empty result) and offer the reason as a translated text
// that names the file with native separators. Nothing here logs: callers log the failure
// in their own words.

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileDevice>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace FileSafety {

// Read and write for the owner, read for the others (0644).
inline constexpr QFileDevice::Permissions kFilePermissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner
    | QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;
// Read and write for the owner only (0600).
inline constexpr QFileDevice::Permissions kPrivateFilePermissions
    = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;
// Everything for the owner, read and enter for the others (0755).
inline constexpr QFileDevice::Permissions kFolderPermissions = QFileDevice::ReadOwner
    | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadUser | QFileDevice::WriteUser
    | QFileDevice::ExeUser | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
    | QFileDevice::ExeOther;
// Everything for the owner only (0700).
inline constexpr QFileDevice::Permissions kPrivateFolderPermissions = QFileDevice::ReadOwner
    | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadUser | QFileDevice::WriteUser
    | QFileDevice::ExeUser;

// True when the name can stand as one file name inside a folder: not empty, no "/" or
// "\", not "." or "..", no ":" (drives, streams) and no control character (C0, DEL,
// C1). Dots inside a name ("a..b.png") are allowed: without a separator they name
// nothing but a file of that name.
bool isPlainFileName(const QString& name);

// The clean absolute path of the plain file name inside the folder; empty when the name
// is not plain or when the path, with symbolic links resolved where it exists, lies
// outside the folder.
QString resolveInside(const QString& folder, const QString& name);

// ---- Staging names ----
// Every file or folder that the program stages beside a target is named after the target
// behind a fixed prefix:
//   ".pelmark-tmp.<name>.XXXXXX"  a file being written to replace the file <name> (the
//                                 X are six random letters or digits)
//   ".pelmark-new.<name>"         a folder being made to take the place of the folder <name>
//   ".pelmark-old.<name>"         the folder <name> while the new one takes its place
enum class StagingKind { File, NewFolder, OldFolder };

// The staging name for the target's file name; for a file it ends in "XXXXXX", which the
// writer replaces by six random letters or digits.
QString stagingName(StagingKind kind, const QString& targetName);
// Whether the name is a staging name of the program; its kind and the target's name when
// it is.
bool parseStagingName(const QString& name, StagingKind* kind = nullptr, QString* targetName = nullptr);

// ---- Steps of a write or a folder replacement, a seam for tests ----
enum class Step {
    FileCreated,  // the staged file exists under its staging name, still empty
    FileHalfWritten,  // part of its content is written, more follows (half of a whole write)
    FileSynced,  // its whole content is on disk, still under the staging name
    FileRenamed,  // it has taken the target's name
    FolderPrepared,  // an empty staging folder lies beside the target
    FolderStaged,  // the staging folder holds the whole new content
    FolderMovedAside,  // the old folder lies under its holder name, nothing at the target
    FolderInPlace,  // the new folder has taken the target's name, the old one lies beside it
};
using StepHook = void (*)(Step step, const QString& targetPath);
// Installs the function that every staged write and folder replacement calls when it
// reaches a step, with the target's path; nullptr removes it. Tests stop a process there.
void setStepHook(StepHook hook);

// ---- Files ----

// The step of writeFileAtomic that failed, for callers whose log tells them apart.
enum class WriteStep { None, Open, Write, Commit };

// A file written beside its target under a staging name and renamed over the target in
// one step, so that the target holds the old or the new content whatever happens: a kill
// leaves at most the staged file, which the clean-up recognises. A target that is a
// symbolic link is followed: the file it points to is replaced. The staged file gets at
// most the given permissions (those of the file it replaces where they are stricter, else
// those that the umask leaves). A staged file that is not committed is removed with the
// object.
//
// The content is given whole (write) or streamed: open() gives the staged file as a
// device to write and seek in; commit() then syncs and closes it before the rename.
class StagedFile
{
public:
    explicit StagedFile(const QString& targetPath, QFileDevice::Permissions allowed = kFilePermissions);
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // Creates the staged file and writes the bytes as its whole content, synced to disk.
    // False, with the reason, when the target is a folder or the file cannot be created or
    // written; nothing is left behind then.
    bool write(const QByteArray& data);
    // Creates the staged file (empty) and opens it for writing; the device belongs to the
    // object and lives until commit() or discard(). Nullptr, with the reason, when the
    // target is a folder or the file cannot be created; nothing is left behind then.
    QIODevice* open();
    // Syncs and closes the staged file when it is still open, then renames it over the
    // target; false, with the reason, leaves the target as it was and removes the staged
    // file.
    bool commit();
    // The same, but the staged file only takes the target's name when nothing lies there;
    // false (the staged file removed) when something does or the rename fails.
    bool commitNew();
    // Removes the staged file.
    void discard();

    QString targetPath() const { return m_targetPath; }
    QString stagedPath() const { return m_stagedPath; }
    // The reason of the last failure, naming the target with native separators.
    QString errorString() const { return m_errorString; }
    // The same reason as the system gives it, without the file name.
    QString reason() const { return m_reason; }
    WriteStep failedStep() const { return m_failedStep; }

private:
    bool fail(WriteStep step, const QString& text, const QString& reason);
    bool writeFailure(const QString& reason);
    bool closeDevice();
    bool rename(bool keepExisting);

    QString m_targetPath;
    QString m_finalPath;
    QString m_stagedPath;
    QFileDevice::Permissions m_allowed;
    std::unique_ptr<QFile> m_device;
    QString m_errorString;
    QString m_reason;
    WriteStep m_failedStep = WriteStep::None;
};

// Writes the bytes as the whole content of the file through a StagedFile: the file is
// replaced whole or left as it was. False, with the reason in *error when given, when the
// path is empty or the file could not be written.
bool writeFileAtomic(const QString& path, const QByteArray& data, QString* error = nullptr,
                     QFileDevice::Permissions allowed = kFilePermissions, WriteStep* failedStep = nullptr);

// ---- Folders ----

// Puts a new folder in the place of a target folder in steps that each leave a state to
// come back from: the content goes into ".pelmark-new.<name>" beside the target; the old
// folder is renamed to ".pelmark-old.<name>", the new one to the target, and the old one
// is removed. A kill between the two renames leaves no folder at the target but the old
// one under its holder name: recoverFolderReplacement puts it back. The staging folder is
// removed with the object unless it was put in place.
class FolderReplacement
{
public:
    explicit FolderReplacement(const QString& targetPath);
    ~FolderReplacement();
    FolderReplacement(const FolderReplacement&) = delete;
    FolderReplacement& operator=(const FolderReplacement&) = delete;

    // Finishes or rolls back an earlier replacement of the target that was cut off, then
    // makes the empty staging folder (0755). False, with the reason, when either fails.
    bool prepare();
    QString stagingPath() const { return m_stagingPath; }
    QString targetPath() const { return m_targetPath; }
    // Puts the staging folder in the target's place. False, with the reason, when the
    // target was left as it was; failedStep() then names the step not reached
    // (FolderMovedAside or FolderInPlace).
    bool commit();
    // After a commit: whether the old folder could not be removed; it stays under its
    // holder name until the next clean-up.
    bool holderLeft() const { return m_holderLeft; }
    QString holderPath() const;
    Step failedStep() const { return m_failedStep; }
    QString errorString() const { return m_errorString; }

private:
    bool fail(Step step, const QString& reason);

    QString m_targetPath;
    QString m_stagingPath;
    QString m_errorString;
    Step m_failedStep = Step::FolderPrepared;
    bool m_committed = false;
    bool m_holderLeft = false;
};

// Finishes or rolls back a replacement of the target folder that was cut off: when nothing
// lies at the target but its holder does, the holder is renamed back; then the staging
// folder and the holder are removed. A target that never had a replacement is left alone.
// False, with the reason, when something of the replacement stays.
bool recoverFolderReplacement(const QString& targetPath, QString* error = nullptr);

// Removes the file, link or folder with everything below it; links are removed, never
// followed, and folders that their owner cannot write get that permission first. True
// when nothing lies at the path afterwards.
bool removeTree(const QString& path);

// ---- Clean-up of the program's leftovers ----

// The moment the running program started (when this module was loaded).
QDateTime programStart();

// How deep below the folder the clean-up looks.
inline constexpr int kLeftoverDepth = 8;

struct Leftovers
{
    QStringList removed;  // staged files removed
    QStringList recovered;  // targets whose cut-off replacement was finished or rolled back
    QStringList failed;  // reasons of what could not be cleaned up

    // One line per entry, for the caller's log.
    QStringList lines() const;
};

// Below the folder (at most depth levels deep, 1 for the folder's own entries; links not
// followed) finishes or rolls back the folder replacements that were cut off and removes
// the staged files that the program left behind, looking only at entries with a staging
// name that were last changed before the given moment; nothing else is touched.
Leftovers cleanUpLeftovers(const QString& folder, const QDateTime& before = programStart(),
                           int depth = kLeftoverDepth);

// Creates the folder with every missing parent, the program's one folder function; each
// folder made gets 0755, or 0700 with privateFolder, whatever the umask allows. An existing
// folder is left as it is. False, with the reason in *error, when no folder lies at the path
// afterwards.
bool makeFolder(const QString& path, bool privateFolder = false, QString* error = nullptr);

// Takes away every permission bit of the existing file or folder that allowed does not
// hold (for example the write bits of group and others); bits are never added. False
// when the path does not exist or its permissions could not be changed.
bool restrictPermissions(const QString& path, QFileDevice::Permissions allowed);
// restrictPermissions with the rule for files (0644) or folders (0755).
bool secureFilePermissions(const QString& path);
bool secureFolderPermissions(const QString& path);

// A JSON file of the program's own format (skin files, settings files, name maps) that
// remembers, process-wide and by path, a file it could not read or parse, and refuses to
// save over it while it lies there. A later good read, a missing file or a successful
// save forgets it.
class JsonDocumentFile
{
    Q_DECLARE_TR_FUNCTIONS(JsonDocumentFile)
public:
    enum class Result {
        Ok,  // the file holds a JSON object
        Missing,  // no file at the path (or an empty path)
        Empty,  // the file holds nothing but white space: no data to keep
        Unreadable,  // the file exists but does not open for reading
        Broken  // the file holds text that is not a JSON object
    };
    enum ReadOption {
        NoReadOptions = 0,
        CutAtNul = 1  // the bytes count up to the first NUL byte (nothing before it: Broken)
    };
    Q_DECLARE_FLAGS(ReadOptions, ReadOption)

    explicit JsonDocumentFile(const QString& path = QString());

    QString path() const { return m_path; }
    void setPath(const QString& path) { m_path = path; }

    // Reads the file as one JSON object into *object (left empty unless Ok). The text is
    // decoded as UTF-8 first, so that a stray byte reads as a replacement character. An
    // Unreadable or Broken file is remembered; any other result forgets the path.
    Result load(QJsonObject* object, ReadOptions options = NoReadOptions);
    // The same read without remembering or forgetting anything.
    static Result read(const QString& path, QJsonObject* object, ReadOptions options = NoReadOptions,
                       QString* errorString = nullptr, QString* errorDetail = nullptr);

    // Writes the bytes atomically (writeFileAtomic) unless a remembered file lies at the
    // path; forgets the path on success.
    bool save(const QByteArray& bytes);
    // The document as indented JSON.
    bool save(const QJsonDocument& document);

    // Whether the path is remembered as a file that could not be read or parsed.
    bool isRemembered() const;
    // Whether such a remembered file still lies at the path: saving it is refused.
    bool mustKeep() const;

    // The reason of the last failed load() or save() for the user: translated, with the
    // file name in native separators; empty after a success.
    QString errorString() const { return m_errorString; }
    // The same reason without the file name (the parser's text and offset, the system's
    // error text), as log lines show it.
    QString errorDetail() const { return m_errorDetail; }

    // The process-wide memory of files that could not be read or parsed.
    static void remember(const QString& path);
    static void forget(const QString& path);
    static bool isRemembered(const QString& path);

private:
    QString m_path;
    QString m_errorString;
    QString m_errorDetail;
};

}  // namespace FileSafety

Q_DECLARE_OPERATORS_FOR_FLAGS(FileSafety::JsonDocumentFile::ReadOptions)
