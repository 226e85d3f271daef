/*
 * Brings a workspace archive into a chosen folder and the local database. run() first refuses an
 * occupied target, then unpacks into the staging folder, imports the form profiles, copies the
 * project and finally the optional skin. Each copy goes through copyInto(), which swaps in a
 * finished folder, and firstMatch() then finds the file to open. The order matters, since a later
 * failure does not undo the earlier steps and the members tell the caller how far the import came.
 */
#include "workspaceimport.h"

#include "copyfolderrecursively.h"
#include "filesafety.h"
#include "formprofileexchange.h"
#include "workspacearchive.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

namespace {

// True when something lies at the path that the workspace's folder must not replace:
// anything but a folder without entries.
bool isOccupied(const QString& path)
{
    const QFileInfo info(path);
    // exists() follows links and is false for a broken one, so the link itself is tested too; it
    // then counts as occupied, not being a folder.
    if (!info.exists() && !info.isSymLink())
        return false;
    if (!info.isDir())
        return true;
    // Hidden and system entries count, so a folder holding just one hidden file is occupied.
    return !QDir(path)
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                .isEmpty();
}

// The full path of the first file that matches, or empty. The listing is unsorted, so with several
// matches which one comes first is not fixed.
QString firstMatch(const QString& folder, const QString& pattern)
{
    const QStringList found = QDir(folder).entryList(QStringList{pattern}, QDir::Files, QDir::NoSort);
    return found.isEmpty() ? QString() : folder + QLatin1Char('/') + found.first();
}

}  // namespace

WorkspaceImport::WorkspaceImport(const QString& stagingFolder)
    : m_stagingFolder(QDir::fromNativeSeparators(stagingFolder))
{ }

// Records the reason and passes the result through, so that run() can return it directly; an empty
// reason is not logged.
WorkspaceImport::Result WorkspaceImport::fail(Result result, const QString& reason)
{
    m_errorString = reason;
    if (!reason.isEmpty())
        qWarning().noquote() << "Workspace import:" << reason;
    return result;
}

// Leaves the reason in m_errorString without logging it; run() hands it to fail(), which does.
bool WorkspaceImport::copyInto(const QString& source, const QString& target)
{
    // The copy is made beside the target and takes its place only when it is whole.
    FileSafety::FolderReplacement replacement(target);
    if (!replacement.prepare()) {
        m_errorString = replacement.errorString();
        return false;
    }
    if (!copyFolderRecursively(source, replacement.stagingPath())) {
        m_errorString
            = tr("The workspace's files could not be copied into %1").arg(QDir::toNativeSeparators(target));
        return false;
    }
    if (!replacement.commit()) {
        m_errorString = replacement.errorString();
        return false;
    }
    return true;
}

WorkspaceImport::Result WorkspaceImport::run(const QString& archivePath, const QString& targetFolder)
{
    // A second run must not show the files or counts of the one before.
    m_projectFile.clear();
    m_skinFile.clear();
    m_profilesImported = false;
    m_profileFailures = 0;
    m_errorString.clear();

    const QString target = QDir::fromNativeSeparators(targetFolder);
    const QString targetForms = target + QLatin1Char('/') + WorkspaceArchive::kFormsFolder;
    const QString targetSkin = target + QLatin1Char('/') + WorkspaceArchive::kSkinFolder;
    // The caller opens the first project and skin file found there: files of another
    // project or skin would mix with the workspace's.
    if (isOccupied(targetForms) || isOccupied(targetSkin))
        return fail(
            Result::TargetOccupied,
            tr("The folder %1 already holds a \"forms\" or \"skin\" folder with files. Choose an empty "
               "folder for the imported workspace.")
                .arg(QDir::toNativeSeparators(target)));

    QString error;
    // Unpacking touches only the staging folder, so an unreadable or incomplete archive leaves the
    // target and the database as they were.
    switch (WorkspaceArchive::unpack(archivePath, m_stagingFolder, &error)) {
    case WorkspaceArchive::Unpacked::Ok:
        break;
    case WorkspaceArchive::Unpacked::OpenFailed:
    case WorkspaceArchive::Unpacked::ExtractFailed:
        // Logged with "ZIP ERROR" by the unpack.
        m_errorString = error;
        return Result::ArchiveUnreadable;
    // The layout results carry no text: errorString() stays empty and the result itself is the
    // reason.
    case WorkspaceArchive::Unpacked::NoTopFolder:
        return Result::NoTopFolder;
    case WorkspaceArchive::Unpacked::NoFormsFolder:
        return Result::NoFormsFolder;
    case WorkspaceArchive::Unpacked::NoFormProfileFolder:
        return Result::NoFormProfileFolder;
    }
    const QString root = m_stagingFolder + QLatin1Char('/') + WorkspaceArchive::kTopFolder;

    // Made before the profiles are imported, so that a target that cannot be created fails while
    // the database is still unchanged.
    if (!FileSafety::makeFolder(target, false, &error))
        return fail(Result::CopyFailed, error);

    FormProfileExchange exchange;
    exchange.importFromDir(root + QLatin1Char('/') + WorkspaceArchive::kFormProfileFolder);
    m_profilesImported = true;
    // Failed profiles do not stop the import: with two of them profileFailures() gives 2 and the
    // project is still copied.
    m_profileFailures = exchange.failures();
    if (m_profileFailures > 0)
        qWarning().noquote() << "Workspace import:" << m_profileFailures
                             << "form profile(s) not imported:" << exchange.errorString();

    if (!copyInto(root + QLatin1Char('/') + WorkspaceArchive::kFormsFolder, targetForms))
        return fail(Result::CopyFailed, m_errorString);
    // Searched in the target, not in staging, because the caller opens the copied file.
    m_projectFile = firstMatch(targetForms, QStringLiteral("*.pmfpro"));
    if (m_projectFile.isEmpty())
        return Result::NoProjectFile;

    const QString skin = root + QLatin1Char('/') + WorkspaceArchive::kSkinFolder;
    // A workspace without a skin is a full success, with skinFile() left empty.
    if (!QFileInfo(skin).isDir())
        return Result::Imported;
    // A failure from here on leaves the copied project in place and projectFile() set.
    if (!copyInto(skin, targetSkin))
        return fail(Result::CopyFailed, m_errorString);
    m_skinFile = firstMatch(targetSkin, QStringLiteral("*.qrc"));
    return m_skinFile.isEmpty() ? Result::NoSkinFile : Result::Imported;
}
