#pragma once

// The program's rules for the files it reads and writes, in one place:
// - names from outside (a file, the server, the user) become paths only when they are
//   plain file names, and the resulting path must lie inside its folder;
// - files that hold the user's work are written atomically and the write is checked;
// - new files are never writable by others (0644 or stricter, private data 0600), new
//   folders 0755 or stricter (private data 0700), whatever the process's umask allows;
// - a JSON file that could not be read or parsed is remembered and never overwritten by
//   the empty state that the failed read left, as long as it lies at its path.
//
// The logger lies below the core services and keeps makePath, the folder function that
// makeFolder uses, with its own spelling of the 0755 folder rule (defaultFolderPermissions;
// a test holds the two equal).
//
// Failures return false (or an empty result) and offer the reason as a translated text
// that names the file with native separators. Nothing here logs: callers log the failure
// in their own words.

#include <QByteArray>
#include <QCoreApplication>
#include <QFileDevice>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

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

// The step of writeFileAtomic that failed, for callers whose log tells them apart.
enum class WriteStep { None, Open, Write, Commit };

// Writes the bytes as the whole content of the file through QSaveFile: the file is
// replaced whole or left as it was. The written file gets at most the given permissions
// (an existing file keeps its own bits where they are stricter). False, with the reason
// in *error when given, when the path is empty or the file could not be written.
bool writeFileAtomic(const QString& path, const QByteArray& data, QString* error = nullptr,
                     QFileDevice::Permissions allowed = kFilePermissions, WriteStep* failedStep = nullptr);

// Creates the folder with every missing parent (through makePath, the program's folder
// function); each folder made gets 0755, or 0700 with privateFolder. An existing folder is
// left as it is. False, with the reason in *error, when no folder lies at the path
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
