#pragma once

#include <QByteArray>
#include <QString>

// The files of downloaded update packages. A package is kept in the per-user updates
// folder under a name made from its SHA-1 digest, never from its address, and only after
// its content matched that digest. Before an installer is started its file is checked
// again: isVerifiedInstaller is that check.
namespace UpdatePackages {

// The file name of a package with that digest (20 bytes): "pelmark-update-" and the 40
// lower-case hex digits, with ".exe" on Windows and ".run" elsewhere. Empty for a digest
// of another length.
QString fileNameFor(const QByteArray& sha1);
// The digest a package file name is made from; empty when the name is not made so.
QByteArray digestOfFileName(const QString& fileName);

// The SHA-1 digest of the file's content; empty, with the reason, when it can't be read.
QByteArray fileDigest(const QString& path, QString* error = nullptr);

// True when the path names a regular file (not a link) directly inside the private
// updates folder, not writable by group or others, whose name is made from a digest and
// whose content still has that digest. False with the reason otherwise.
bool isVerifiedInstaller(const QString& path, QString* error = nullptr);
// The same check, and the digest must also be the expected one.
bool isVerifiedInstaller(const QString& path, const QByteArray& expectedSha1, QString* error = nullptr);

}  // namespace UpdatePackages
