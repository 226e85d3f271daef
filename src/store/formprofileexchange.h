#pragma once

#include "providerformprofile.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QMap>
#include <QSet>
#include <QString>

// The file side of the form profile commands of the main window, without a window:
// - export: a profile and every sub-profile it reaches into a folder, one JSON file per
//   profile named by its local uid, the images named by their hash and the id reference
//   file "idRefs";
// - import: such a folder back into the local database as new local profiles,
//   sub-profiles first;
// - send: every edited profile with its images into a staging folder, packed as
//   "send.zip".
// Names from the files and the database (uids, image hashes and names) become paths
// only as plain file names inside their folder. Every step that could not be done is
// logged; the files that could not be written and the profiles that could not be stored
// are counted, so that the caller reports them instead of a success.
class FormProfileExchange
{
    Q_DECLARE_TR_FUNCTIONS(FormProfileExchange)
public:
    // The name of the id reference file of an export.
    static const QString kIdRefsFileName;
    // The name of the package of a send.
    static const QString kSendZipName;

    // Reads the bytes of one profile file: true with the profile when they hold a JSON
    // object, false with the reason otherwise (the profile is then left empty). Bad bytes
    // and escapes of lone surrogates read as replacement characters.
    static bool readProfileFile(const QByteArray& bytes, ProviderFormProfile& profile,
                                QString* error = nullptr);
    // A fresh UUID text without braces.
    static QString freshUid();
    // Packs every file of the folder but the package itself into "send.zip" there, each at
    // the top level under its file name. The path of the package, or empty with the
    // reason (the zip failures are also logged with "ZIP ERROR").
    static QString packFolderFiles(const QString& folder, QString* error = nullptr);
    // Renames the package to the MD5 digest of its bytes (32 lower-case hex digits) in
    // its folder and gives the digest; empty with the reason when the package cannot be
    // read, is empty or cannot be renamed (the server finds it by that digest).
    static QString nameByDigest(const QString& packagePath, QString* error = nullptr);

    // Export of the profile tree of the id into the folder, "idRefs" last. False when
    // "idRefs" could not be written (idRefsFailed()) or other files could not
    // (failures()).
    bool exportWithRefs(qint64 profileId, const QString& folder);
    // One profile, its images and, first, its sub-profiles that refs does not hold yet.
    void exportProfile(qint64 profileId, const QString& folder, QMap<qint64, QString>& refs);

    // Imports every profile file of the folder (files only, in name order).
    void importFromDir(const QString& folder);
    // Imports one profile file of the folder, its sub-profiles first. A profile is
    // stored once per uid: its "localUid", or the file's name when the file holds none.
    // A file reached again (by the folder listing after a sub-profile link) is not read
    // again, and a file whose uid another file of the import gave already is not stored
    // (a failure with a line); links to either open the profile stored under that uid.
    void importFile(const QString& folder, const QString& fileName);

    enum class SendResult {
        Ready,  // the package lies at the path given back
        NothingEdited,  // no profile is marked as edited: no package
        Failed  // a file could not be written: no package (errorString())
    };
    // Writes every edited profile with its images into the staging folder (emptied
    // first) and packs it into "send.zip" there.
    SendResult prepareSend(const QString& folder, QString* zipPath);

    // Files not written and profiles not stored since the object was made.
    int failures() const { return m_failures; }
    bool idRefsFailed() const { return m_idRefsFailed; }
    // Profiles stored by the import.
    int imported() const { return m_imported; }
    // The reason of the last failure, for the user.
    QString errorString() const { return m_errorString; }

private:
    void fail(const QString& reason);
    // Copies the image of the profile folder or the provider images folder; the names
    // must be plain. An existing target is kept.
    static void copyImage(const QString& sourceFolder, const QString& sourceName, const QString& targetFolder,
                          const QString& targetName);
    // The image of a profile or item for an export: by its hash from the provider images,
    // or by its descriptor, whose hash then becomes its hash and file name.
    template <typename Target>
    void exportImage(Target& target, const QString& folder);
    // The image of a profile or item for an import, copied into the provider images.
    template <typename Target>
    void importImage(Target& target, const QString& folder);

    int m_failures = 0;
    bool m_idRefsFailed = false;
    int m_imported = 0;
    QString m_errorString;
    // importFile: the uid under which the file's profile is stored, empty when none is.
    QString importProfileFile(const QString& folder, const QString& fileName);
    // Reads and parses one file of the import; false (logged, or a failure) when it
    // cannot be read, is too large or holds no valid profile.
    bool readImportedFile(const QString& path, ProviderFormProfile& profile);
    // The images and sub-profiles of the profile's items, each sub-profile imported from
    // its file first and linked by the id it is stored under.
    void importItems(ProviderFormProfile& profile, const QString& folder);

    // The uids of the files being imported, so that a cycle of sub-profiles ends.
    QSet<QString> m_reading;
    // The files handled by this import (by the uid of their name) and the uid their
    // profile is stored under (empty when none is).
    QMap<QString, QString> m_storedUids;
    // The file that gave each uid the import stored.
    QMap<QString, QString> m_uidFiles;
};
