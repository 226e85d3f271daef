/*
 * Packs a staging folder into a workspace archive and unpacks such an archive again, checking that
 * the expected folders are there. Both directions work with the same folder names, so what pack()
 * writes from a properly named folder is what unpack() looks for. Zip errors are logged and passed
 * on as text, while a wrong layout is told only by the returned value.
 */
#include "workspacearchive.h"

#include "filesafety.h"
#include "unziparchive.h"
#include "ziparchive.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

const QString WorkspaceArchive::kTopFolder = QStringLiteral("workSpaceExport");
const QString WorkspaceArchive::kFormsFolder = QStringLiteral("forms");
const QString WorkspaceArchive::kSkinFolder = QStringLiteral("skin");
const QString WorkspaceArchive::kFormProfileFolder = QStringLiteral("formProfile");
const QString WorkspaceArchive::kSuffix = QStringLiteral(".pmwrk");

namespace {

QString quoted(const QString& text)
{
    return QStringLiteral("\"%1\"").arg(text);
}

}  // namespace

bool WorkspaceArchive::pack(const QString& stagingFolder, const QString& archivePath, QString* error)
{
    Zip zip;
    Zip::ErrorCode code = zip.createArchive(archivePath, true);
    if (code != Zip::Ok) {
        qCritical().noquote() << "ZIP ERROR"
                              << "Can't create file" << quoted(zip.formatError(code));
        if (error)
            *error = zip.errorString();
        return false;
    }
    // The folder's own name heads the entries, so a staging folder with another name would give an
    // archive that unpack() rejects with NoTopFolder.
    code = zip.addDirectory(stagingFolder, QString(), Zip::RelativePaths, Zip::AutoFull);
    if (code != Zip::Ok) {
        qCritical().noquote() << "ZIP ERROR"
                              << "Export workspace, add dir to zip error" << quoted(zip.formatError(code));
        if (error)
            *error = zip.errorString();
        return false;
    }
    // Closing can fail too, so success is reported only after it.
    code = zip.closeArchive();
    if (code != Zip::Ok) {
        qCritical().noquote() << "ZIP ERROR"
                              << "Can't create file" << quoted(zip.formatError(code));
        if (error)
            *error = zip.errorString();
        return false;
    }
    return true;
}

WorkspaceArchive::Unpacked WorkspaceArchive::unpack(const QString& archivePath, const QString& stagingFolder,
                                                    QString* error)
{
    QDir staging(stagingFolder);
    // Folders left from an earlier import could otherwise satisfy the layout checks below for an
    // archive that lacks them.
    if (staging.exists())
        staging.removeRecursively();
    FileSafety::makeFolder(stagingFolder);

    UnZip unzip;
    UnZip::ErrorCode code = unzip.openArchive(archivePath);
    if (code != UnZip::Ok) {
        qCritical().noquote() << "ZIP ERROR"
                              << "Can't open import workspace arhive:" << quoted(unzip.formatError(code));
        if (error)
            *error = unzip.errorString();
        return Unpacked::OpenFailed;
    }
    code = unzip.extractAll(stagingFolder);
    // Closed before the result is looked at, so both outcomes release the archive; code still
    // holds the result of the extraction.
    unzip.closeArchive();
    if (code != UnZip::Ok) {
        qCritical().noquote() << "ZIP ERROR"
                              << "Can't extract import workspace arhive:" << quoted(unzip.formatError(code));
        if (error)
            *error = unzip.errorString();
        return Unpacked::ExtractFailed;
    }

    const QString root = stagingFolder + QLatin1Char('/') + kTopFolder;
    // The checks go from the outer folder inwards and the first one missing decides the result.
    // They leave error untouched. The skin folder is not checked, because a workspace may come
    // without one.
    if (!QFileInfo(root).isDir())
        return Unpacked::NoTopFolder;
    if (!QFileInfo(root + QLatin1Char('/') + kFormsFolder).isDir())
        return Unpacked::NoFormsFolder;
    if (!QFileInfo(root + QLatin1Char('/') + kFormProfileFolder).isDir())
        return Unpacked::NoFormProfileFolder;
    return Unpacked::Ok;
}
