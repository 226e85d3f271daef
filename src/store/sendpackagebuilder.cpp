/*
 * Prepares everything that a project or skin upload needs in one working folder and packs it into
 * a single archive. buildProject() and buildSkin() supply what differs, namely the step that
 * writes the package, the preview path, the name suffix and the file references, and build() runs
 * the common sequence. The package digest ties the results together, since the preview copy and
 * the descriptor are both named from it. An empty return means failure, with the reason kept in
 * m_errorString.
 */
#include "sendpackagebuilder.h"

#include "exactjson.h"
#include "filesafety.h"
#include "formprofileexchange.h"
#include "formproject.h"
#include "sessionmanager.h"
#include "terminaltheme.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

SendPackageBuilder::SendPackageBuilder(const QString& folder)
    : m_folder(QDir::fromNativeSeparators(folder))
{ }

// Returns an empty string so that a failing step can record its reason and leave build() in one
// statement.
QString SendPackageBuilder::fail(const QString& reason)
{
    m_errorString = reason;
    qWarning().noquote() << "The send package was not prepared:" << reason;
    return QString();
}

QString SendPackageBuilder::buildProject(FormProject& project, const BoxFileDescriptor& entry)
{
    return build(
        [&project](const QString& packagePath, QString* error) {
            if (project.build(packagePath))
                return true;
            *error = project.errorString();
            return false;
        },
        project.projectDir() + QStringLiteral("/preview.png"), QStringLiteral(".forms"), entry,
        project.serverFileReferences());
}

QString SendPackageBuilder::buildSkin(SessionManager* session, const BoxFileDescriptor& entry)
{
    const TerminalTheme* theme = session ? session->currentTheme() : nullptr;
    if (!theme)
        return fail(tr("No skin is open"));
    return build(
        [session](const QString& packagePath, QString* error) {
            // The builder lives only for this step, so its reason is copied out before it is
            // destroyed.
            FormProject builder(session, nullptr);
            if (builder.buildTheme(packagePath))
                return true;
            *error = builder.errorString();
            return false;
        },
        theme->path() + QStringLiteral("preview.png"), QStringLiteral(".skin"), entry, QStringList());
}

QString SendPackageBuilder::build(const BuildStep& buildPackage, const QString& previewPath,
                                  const QString& suffix, const BoxFileDescriptor& entry,
                                  const QStringList& references)
{
    m_errorString.clear();
    const QString packagePath = m_folder + QStringLiteral("/temp.zip");
    const QString infoPath = m_folder + QStringLiteral("/info.json");
    QString error;
    // A file left from an earlier build would otherwise end up in the new archive beside the
    // current ones.
    QDir folder(m_folder);
    if (folder.exists() && !folder.removeRecursively())
        return fail(tr("Can't empty %1").arg(QDir::toNativeSeparators(m_folder)));
    if (!FileSafety::makeFolder(m_folder, false, &error))
        return fail(error);

    if (!buildPackage(packagePath, &error))
        return fail(error);
    // The digest has to be known before the preview is copied and the descriptor filled, because
    // both use it.
    const QString digest = FormProfileExchange::nameByDigest(packagePath, &error);
    if (digest.isEmpty())
        return fail(error);

    // The server shows the preview of the entry: a package without the preview that lies
    // there is not sent.
    if (QFileInfo::exists(previewPath)) {
        QFile preview(previewPath);
        // For a digest "ab12" the copy is named "ab12_pr", without an extension. QFile::copy()
        // does not overwrite, which the emptied folder allows for.
        const QString copy = m_folder + QLatin1Char('/') + digest + QStringLiteral("_pr");
        if (!preview.copy(copy))
            return fail(tr("Can't copy the preview %1 to %2: %3")
                            .arg(QDir::toNativeSeparators(previewPath), QDir::toNativeSeparators(copy),
                                 preview.errorString()));
    }

    BoxFileDescriptor info;
    info.setId(entry.id());
    info.setTitle(entry.title());
    info.setDataHash(digest);
    // With the digest "ab12" a project gets the name "ab12.forms" and a skin "ab12.skin".
    info.setName(digest + suffix);
    if (!references.isEmpty()) {
        QList<BoxFileDescriptor> files;
        // Each reference becomes a descriptor that carries only its local uid.
        for (const QString& reference : references) {
            BoxFileDescriptor file;
            file.setLocalUid(reference);
            files << file;
        }
        info.setFiles(files);
    }
    if (!FileSafety::writeFileAtomic(infoPath,
                                     ExactJson::toJson(info.toVariantMap(), QJsonDocument::Indented), &error))
        return fail(error);

    // Packing comes last, as it takes the files that lie in the folder at this moment.
    const QString archive = FormProfileExchange::packFolderFiles(m_folder, &error);
    if (archive.isEmpty())
        return fail(error);
    return archive;
}
