#pragma once

#include <QFlags>
#include <QScopedPointer>
#include <QString>

class ZipPrivate;

// Writes a standard zip archive. The archive is built in a staged file beside the target
// (the file-safety module's StagedFile, which the clean-up recognises after a kill) and
// replaces the target only when closeArchive() succeeds; an archive that is never closed,
// or whose writing failed, leaves the target as it was.
class Zip
{
public:
    enum ErrorCode {
        Ok = 0,
        NoOpenArchive,
        FileExists,
        OpenFailed,
        FileNotFound,
        ReadFailed,
        WriteFailed,
        ZlibError,
        InvalidEntryName,
        InternalError
    };

    // Store and the deflate levels 1..9 force the method; AutoFull stores files that are
    // already compressed (judged by their lower-case suffix) and deflates the rest at
    // level 9.
    enum CompressionLevel {
        Store = 0,
        Deflate1 = 1,
        Deflate2,
        Deflate3,
        Deflate4,
        Deflate5,
        Deflate6,
        Deflate7,
        Deflate8,
        Deflate9,
        AutoFull = 100
    };

    // RelativePaths: a folder's entries are named by the folder's own name and their
    // path below it.
    enum CompressionOption { RelativePaths = 0x0001 };
    Q_DECLARE_FLAGS(CompressionOptions, CompressionOption)

    Zip();
    ~Zip();

    bool isOpen() const;

    // Starts a new archive at the path. An existing file there is replaced on close when
    // overwrite is true; otherwise FileExists. An archive still open is closed first.
    ErrorCode createArchive(const QString& file, bool overwrite = true);

    // Adds one file under its own name, at the archive's root or below the folder name
    // root ("provider_forms" gives "provider_forms/<name>").
    ErrorCode addFile(const QString& path, const QString& root = QString(),
                      CompressionLevel level = AutoFull);

    // Adds the folder with everything below it under the folder's own name (itself below
    // root when given): sub-folders before files, each in name order; hidden files,
    // system files and symbolic links are left out; a folder that holds no file of its
    // own gets a folder entry ("name/").
    ErrorCode addDirectory(const QString& path, const QString& root = QString(),
                           CompressionOptions options = RelativePaths, CompressionLevel level = AutoFull);

    // Writes the central directory and puts the archive in place of the target.
    ErrorCode closeArchive();

    QString formatError(ErrorCode code) const;
    // The reason of the last failed call for the user: translated, naming the archive or
    // the file with native separators; empty after a call that succeeded.
    QString errorString() const;

private:
    Q_DISABLE_COPY(Zip)
    QScopedPointer<ZipPrivate> d;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Zip::CompressionOptions)
