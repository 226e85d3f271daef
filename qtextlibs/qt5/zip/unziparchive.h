#pragma once

#include <QScopedPointer>
#include <QString>

class UnZipPrivate;

// Reads a standard zip archive (stored and deflated entries) and extracts it.
// Extraction refuses the whole archive, before anything is written, when an entry name
// is not a plain relative path (absolute, a drive such as "C:", a backslash, "." or
// "..", control characters), when an entry is a symbolic link, encrypted or compressed
// by another method, and when it holds more entries or more bytes than the limits allow
// (kMaxEntries and kMaxTotalSize unless setLimits says otherwise); and it never writes
// through a symbolic link that already lies in the target folder. Nothing is ever written
// outside the target folder.
class UnZip
{
public:
    enum ErrorCode {
        Ok = 0,
        NoOpenArchive,
        FileNotFound,
        OpenFailed,
        InvalidArchive,
        Corrupted,
        UnsupportedEntry,
        UnsafeEntryName,
        SymbolicLinkEntry,
        OutsideTarget,
        CreateDirFailed,
        WriteFailed,
        TooLarge
    };

    // The most entries and the most bytes, all entries together, that one archive may
    // extract.
    static constexpr int kMaxEntries = 65535;
    static constexpr qint64 kMaxTotalSize = qint64(2) * 1024 * 1024 * 1024;

    UnZip();
    ~UnZip();

    bool isOpen() const;

    // Opens the archive and reads its central directory. An archive still open is closed.
    ErrorCode openArchive(const QString& file);

    // Extracts every entry into dirPath (created when missing), keeping the entries'
    // folder paths. Folders are created 0755 and files 0644, whatever the archive says.
    // When an entry fails, the entries extracted before it stay.
    ErrorCode extractAll(const QString& dirPath);

    void closeArchive();

    // Lower limits for this instance (values above the constants are taken as the
    // constants).
    void setLimits(int maxEntries, qint64 maxTotalSize);

    QString formatError(ErrorCode code) const;
    // The reason of the last failed call for the user: translated, naming the archive,
    // the entry or the file with native separators; empty after a call that succeeded.
    QString errorString() const;

private:
    Q_DISABLE_COPY(UnZip)
    QScopedPointer<UnZipPrivate> d;
};
