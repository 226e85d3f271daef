// The packages of a form project: the screens package (*.forms) built from the project,
// the skin package (*.skin) built from the session's current skin, and the unpacking of
// either into a folder. Packages are standard zip archives written through the zip layer,
// which replaces the target file only when the archive was closed successfully.

#include "formproject.h"

#include "filesafety.h"
#include "projectfilekeys.h"
#include "sessionmanager.h"
#include "skinfilekeys.h"
#include "terminaltheme.h"
#include "unziparchive.h"
#include "ziparchive.h"

#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

// Builds the two kinds of package and unpacks them again. build() gathers a list of form files
// from the project's fields in memory, checks and adds them one by one, and then adds whole
// folders; buildTheme() does the same on a smaller scale for the current skin. Both stop at the
// first failure, which packageFailure() logs and keeps in m_errorString. extract() and
// extractTheme() share extractInto(), which unpacks into a staging folder and swaps it with the
// target near the end. Building and unpacking both begin by clearing m_errorString, so that the
// reason of an earlier run does not linger.
PELMARK_BEGIN_NAMESPACE

namespace {

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// One form file of the package and how a failure to add it is logged.
struct PackageFile
{
    QString folder;  // folder in the project and in the archive; empty for the root
    QString fileName;
    QString logWords;
    QString logSubject;
};

// Logs a failed step of a package with its words and keeps the reason for the user.
bool packageFailure(QString* errorString, const QString& words, const QString& subject, const QString& reason)
{
    *errorString = reason;
    // The stream object has a name so that the parts land in one log message: Qt writes it out
    // when the object is destroyed, here at the return. The caller's errorString gets the bare
    // reason, while the words and the subject go to the log alone.
    QDebug line = qCritical().noquote();
    line << "ZIP ERROR" << words;
    if (!subject.isEmpty())
        line << subject;
    line << reason;
    // The fixed false lets a caller log, keep the reason and leave in one statement, as the
    // zipFail and unzipFail lambdas below do.
    return false;
}

// Why the form file at the path is no form that the kiosk could show: it does not open,
// holds nothing, or is not a JSON object (cut off, or some other text). Empty when it
// reads as a form, as the form runtime reads it.
QString unreadFormReason(const QString& path)
{
    QString detail;
    // The switch has no default, so a compiler that checks enum switches can point here when a new
    // result is added. The null arguments ask for the verdict alone; the parsed form is not
    // needed.
    switch (FileSafety::JsonDocumentFile::read(path, nullptr, FileSafety::JsonDocumentFile::CutAtNul, nullptr,
                                               &detail)) {
    case FileSafety::JsonDocumentFile::Result::Ok:
        return QString();
    case FileSafety::JsonDocumentFile::Result::Empty:
        detail = FormProject::tr("the file is empty");
        break;
    case FileSafety::JsonDocumentFile::Result::Missing:
        detail = FormProject::tr("the file is gone");
        break;
    // For these two results the text that read() put into detail is kept, as it tells more than a
    // fixed phrase could.
    case FileSafety::JsonDocumentFile::Result::Unreadable:
    case FileSafety::JsonDocumentFile::Result::Broken:
        break;
    }
    // Both values go in through one arg() call, which fills the places in a single pass. With two
    // chained calls, a path that itself contains "%2" would have the detail put in its middle.
    return FormProject::tr("The screen file %1 of the project could not be read: %2.")
        .arg(native(path), detail);
}

// The same for the payment plug-ins' forms below their folder: every "*.pmf" file that
// the package takes (hidden files and links are left out), the first by path that fails.
QString unreadPluginFormReason(const QString& folder)
{
    QStringList forms;
    // The search goes into subfolders because the forms lie one level down, in a folder per
    // plug-in number.
    QDirIterator it(folder, {QStringLiteral("*.pmf")}, QDir::Files | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        forms.append(it.next());
    // The iterator gives files in no fixed order; sorting makes the same broken form be reported
    // on each run when several are broken.
    forms.sort();
    for (const QString& form : qAsConst(forms)) {
        const QString reason = unreadFormReason(form);
        if (!reason.isEmpty())
            return reason;
    }
    return QString();
}

}  // namespace

// Packs the project file as it lies on disk but takes the list of screens from memory, and does
// not save in between. The caller has to save first, or the packed project file does not match the
// screens packed with it. The result is true only when the archive was also closed without an
// error.
bool FormProject::build(const QString& archivePath)
{
    m_errorString.clear();
    Zip zip;
    // The zip layer's reason unless another is given.
    const auto zipFail = [&](const QString& words, const QString& subject,
                             const QString& reason = QString()) {
        // The zip layer's text is read when the lambda is called, not when it is made, so it
        // belongs to the step that has just failed.
        return packageFailure(&m_errorString, words, subject, reason.isEmpty() ? zip.errorString() : reason);
    };
    if (zip.createArchive(archivePath, true) != Zip::Ok)
        return zipFail(QStringLiteral("Can't create file"), QString());

    const QString addFileWords = QStringLiteral("Can't add file:");
    // The project file goes in without a folder argument and without the form check below, which
    // is meant for screens.
    if (zip.addFile(m_fileName) != Zip::Ok)
        return zipFail(addFileWords, QDir::fromNativeSeparators(m_fileName));

    QList<PackageFile> files;
    // These forms are required in every package, whatever the project registers. createNew() does
    // not write all of them: the commission, paybox, payment search, payment detail and popups
    // forms come from buildMissingStandardScreens().
    const QStringList fixedForms{
        m_names.providersFormFileName(),
        m_names.providersSearchFormFileName(),
        m_names.providerParametersFormFileName(),
        m_names.comissionInfoViewFileName(),
        m_names.paymentFormFileName(),
        m_names.paymentPayboxFormFileName(),
        m_names.messageFormFileName(),
        m_names.changeProviderFileName(),
        m_names.checksViewFileName(),
        m_names.payPackViewFileName(),
        m_names.payPackItemViewFileName(),
        m_names.inputSummViewFileName(),
        m_names.onlineCheckViewFileName(),
        m_names.paySearchViewFileName(),
        m_names.paymentDetailFormFileName(),
        m_names.terminalInformationViewFileName(),
        m_names.popupsFormFileName(),
    };
    for (const QString& form : fixedForms)
        files.append({QString(), form, addFileWords, form});
    // A registered custom screen whose file is missing fails the build: the kiosk would
    // miss it.
    if (!m_customDeadScreen.isEmpty())
        files.append({QString(), m_customDeadScreen, addFileWords, m_customDeadScreen});
    // The root screen is kept as a flag, since its name is fixed by m_names; the dead screen above
    // is kept as a file name, where empty means that there is none.
    if (m_hasCustomRootScreen) {
        const QString root = m_names.customRootScreenFileName();
        files.append({QString(), root, addFileWords, root});
    }
    // Group screens are stored as ids and the file name is worked out from each, so the name
    // pattern here has to be the one that addCustomGroupScreen() writes with.
    for (const qint64 id : qAsConst(m_customGroupScreens)) {
        const QString group = m_names.providerGroupScreenFileName().arg(id);
        files.append({QString(), group, addFileWords, group});
    }
    for (const QString& uid : qAsConst(m_customSubprofileScreens)) {
        const QString subprofile = m_names.providerCustomGroupScreenFileName().arg(uid);
        files.append({QString(), subprofile, addFileWords, subprofile});
    }
    for (auto provider = customProviderForms.cbegin(); provider != customProviderForms.cend(); ++provider) {
        for (auto screen = provider.value().cbegin(); screen != provider.value().cend(); ++screen) {
            // Unlike the other lists, this one stores the file name itself, so no pattern is
            // applied. The log subject is the screen's number within its provider.
            files.append({m_names.providerFormsDirName(), screen.value(), addFileWords,
                          QString::number(screen.key())});
        }
    }
    // For maps from number to title: the key alone names the file, and the title is not used here.
    // With keys 1 and 4, the pattern is filled in twice and two files are queued.
    const auto addNumbered = [&files](const QMap<int, QString>& screens, const QString& folder,
                                      const QString& pattern, const QString& words) {
        for (auto it = screens.cbegin(); it != screens.cend(); ++it)
            files.append({folder, pattern.arg(it.key()), words, QString::number(it.key())});
    };
    addNumbered(providerQuickSearchScreens, m_names.providerQuickSearchDirName(),
                m_names.providerQuickSearchFileName(),
                QStringLiteral("Can't add provider quick search screen file:"));
    addNumbered(popupScreens, m_names.popupWidgetsDirName(), m_names.popupWidgetFileName(),
                QStringLiteral("Can't add popup widget screen file:"));
    addNumbered(customDkbScreens, m_names.digitalKeyboardsDirName(), m_names.customDigitalKeyboardFileName(),
                QStringLiteral("Can't add keyboard file:"));
    addNumbered(customFkbScreens, m_names.fullKeyboardsDirName(), m_names.customFullKeyboardFileName(),
                QStringLiteral("Can't add keyboard file:"));

    // Each file passes its checks just before it is added, in this order: inside the project,
    // present, readable as a form. The empty path has to be caught first, because the later checks
    // would report a nameless file as missing.
    for (const PackageFile& file : qAsConst(files)) {
        const QString path
            = file.folder.isEmpty() ? pathInside({file.fileName}) : pathInside({file.folder, file.fileName});
        const QString shown
            = file.folder.isEmpty() ? file.fileName : file.folder + QLatin1Char('/') + file.fileName;
        if (path.isEmpty()) {
            return zipFail(file.logWords, file.logSubject,
                           tr("The screen %1 lies outside the project folder %2; it is not packed.")
                               .arg(native(shown), native(m_projectDir)));
        }
        if (!QFileInfo(path).isFile()) {
            return zipFail(file.logWords, file.logSubject,
                           tr("The screen file %1 of the project is missing.").arg(native(path)));
        }
        // A form that the kiosk could not read is never sent to it.
        const QString unread = unreadFormReason(path);
        if (!unread.isEmpty())
            return zipFail(file.logWords, file.logSubject, unread);
        // The folder is handed on as the place in the archive, so a form keeps the same relative
        // position there as in the project.
        if (zip.addFile(path, file.folder) != Zip::Ok)
            return zipFail(file.logWords, file.logSubject);
    }

    const QList<QPair<QString, QString>> folders{
        {m_names.providerPluginFormsDirName(), QStringLiteral("Can't add plugin forms directory:")},
        {ProjectFileKeys::kGifFolder, QStringLiteral("Can't add gifs directory:")},
        {ProjectFileKeys::kSwfFolder, QStringLiteral("Can't add swf directory:")},
        {ProjectFileKeys::kOtherFolder, QStringLiteral("Can't add other files directory:")},
    };
    for (const auto& folder : folders) {
        // These folders are optional, so absence has to be told apart from refusal. This looks at
        // the plain path first; pathInside() returns an empty path for a refused one and could not
        // tell the two cases apart.
        const QFileInfo there(inProjectDir(folder.first));
        // A link whose target is gone does not count as existing, yet it is not skipped: it goes
        // on to the next check, fails isDir() there and ends the build with a message.
        if (!there.exists() && !there.isSymLink())
            continue;
        const QString path = pathInside({folder.first});
        if (path.isEmpty() || !QFileInfo(path).isDir()) {
            return zipFail(folder.second, QString(),
                           tr("%1 is not a folder inside the project folder; it is not packed.")
                               .arg(native(there.filePath())));
        }
        // The plug-in forms folder is added as a whole, so its forms miss the check in the loop
        // above and are read here before the folder goes in.
        if (folder.first == m_names.providerPluginFormsDirName()) {
            const QString unread = unreadPluginFormReason(path);
            if (!unread.isEmpty())
                return zipFail(folder.second, QString(), unread);
        }
        if (zip.addDirectory(path) != Zip::Ok)
            return zipFail(folder.second, QString());
    }

    // Closing can still fail after every file was added, so its result decides whether there is a
    // package at all.
    if (zip.closeArchive() != Zip::Ok)
        return zipFail(QStringLiteral("Can't save file 5:"), QString());
    return true;
}

bool FormProject::buildTheme(const QString& archivePath)
{
    m_errorString.clear();
    // A missing session and a session without a skin end the same way, before an archive is
    // created.
    TerminalTheme* theme = m_session ? m_session->currentTheme() : nullptr;
    if (!theme) {
        m_errorString = tr("No skin is open.");
        return false;
    }
    Zip zip;
    const auto zipFail = [&](const QString& words, const QString& subject,
                             const QString& reason = QString()) {
        return packageFailure(&m_errorString, words, subject, reason.isEmpty() ? zip.errorString() : reason);
    };
    if (zip.createArchive(archivePath, true) != Zip::Ok)
        return zipFail(QStringLiteral("Can't create theme file"), QString());

    const QString folder = theme->path();
    // The skin's own file heads the list without an existence test, so its absence fails the
    // build; the files in the list below are left out quietly when the skin does not have them.
    QStringList names{QFileInfo(theme->fileName()).fileName()};
    const QStringList optional{SkinFileKeys::kGradientsFile, SkinFileKeys::kOldStyleFile,
                               SkinFileKeys::kStylesFile, SkinFileKeys::kTextureInfoFile,
                               QStringLiteral("preview.png")};
    for (const QString& name : optional) {
        if (QFileInfo::exists(QDir(folder).filePath(name)))
            names.append(name);
    }
    const QString animations = theme->animationReferences().fileName();
    if (!animations.isEmpty() && QFileInfo::exists(animations))
        names.append(QFileInfo(animations).fileName());
    for (const QString& name : qAsConst(names)) {
        // Every name is resolved against the skin folder again before it is packed; an empty
        // result means that it leads outside and ends the build.
        const QString path = FileSafety::resolveInside(folder, name);
        if (path.isEmpty()) {
            return zipFail(QStringLiteral("Can't add theme file:"), name,
                           tr("The skin file %1 lies outside the skin folder %2; it is not packed.")
                               .arg(name, native(folder)));
        }
        if (zip.addFile(path) != Zip::Ok)
            return zipFail(QStringLiteral("Can't add theme file:"), name);
    }
    // The images folder is added without asking whether it is there, so an error from the zip
    // layer ends the build. The textures folder is optional and is tested first.
    if (zip.addDirectory(theme->imagesPath()) != Zip::Ok)
        return zipFail(QStringLiteral("Can't add icons dir"), QString());
    const QString textures = QDir(folder).filePath(SkinFileKeys::kTextureFolder);
    if (QFileInfo(textures).isDir() && zip.addDirectory(textures) != Zip::Ok)
        return zipFail(QStringLiteral("Can't add textures dir"), QString());
    if (zip.closeArchive() != Zip::Ok)
        return zipFail(QStringLiteral("Can't save theme file"), QString());
    return true;
}

bool FormProject::extract(const QString& archivePath, const QString& targetDir)
{
    if (!extractInto(archivePath, targetDir, "ERROR cant remove forms dir"))
        return false;
    // Runs only after the unpacked folder has taken its place, so a failed extraction leaves the
    // project pointing at its former folder. A relative target is made absolute here, against the
    // current directory. The project file inside is not loaded by this method.
    setProjectDir(QDir::fromNativeSeparators(QDir::cleanPath(QFileInfo(targetDir).absoluteFilePath())));
    return true;
}

bool FormProject::extractTheme(const QString& archivePath, const QString& targetDir)
{
    // A skin is unpacked beside the project's concerns: the project folder is not switched.
    return extractInto(archivePath, targetDir, "ERROR cant remove skins dir");
}

// Returns true once the archive's content stands at the target. removeError is the log text for
// trouble with the folder that stood there before, and differs between forms and skins.
bool FormProject::extractInto(const QString& archivePath, const QString& targetDir, const char* removeError)
{
    m_errorString.clear();
    // An empty targetDir stays empty instead of being made absolute, which skips the recovery and
    // leads to the refusal further down.
    const QString target
        = targetDir.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(targetDir).absoluteFilePath());
    // A replacement of the target that an earlier run left cut off is finished or rolled
    // back first, whatever becomes of this one.
    QString recoverError;
    // A failed recovery is logged and does not stop the unpacking.
    if (!target.isEmpty() && !FileSafety::recoverFolderReplacement(target, &recoverError))
        qCritical().noquote() << removeError << recoverError;
    UnZip unzip;
    const auto unzipFail = [&](const QString& words, const QString& reason = QString()) {
        return packageFailure(&m_errorString, words, QString(),
                              reason.isEmpty() ? unzip.errorString() : reason);
    };
    if (unzip.openArchive(archivePath) != UnZip::Ok)
        return unzipFail(QStringLiteral("Can't open arhive:"));
    if (targetDir.isEmpty())
        return unzipFail(QStringLiteral("Can't extract arhive:"), tr("No folder was given to unpack into."));

    const QFileInfo targetInfo(target);
    // A target that does not exist yet is fine; only an existing thing that is no folder is
    // refused, before anything is written.
    if (targetInfo.exists() && !targetInfo.isDir()) {
        return unzipFail(QStringLiteral("Can't extract arhive:"),
                         tr("%1 is not a folder; nothing was unpacked.").arg(native(target)));
    }
    // The staging folder is made beside the target, so the parent has to exist before prepare()
    // runs.
    const QString parent = targetInfo.absolutePath();
    QString error;
    if (!FileSafety::makeFolder(parent, false, &error))
        return unzipFail(QStringLiteral("Can't extract arhive:"), error);

    // Everything goes into a fresh folder beside the target, which takes the target's
    // place only once the whole archive is out.
    FileSafety::FolderReplacement replacement(target);
    if (!replacement.prepare())
        return unzipFail(QStringLiteral("Can't extract arhive:"), replacement.errorString());
    // A damaged archive ends here, before commit(), so the folder at the target has not been
    // exchanged.
    if (unzip.extractAll(replacement.stagingPath()) != UnZip::Ok)
        return unzipFail(QStringLiteral("Can't extract arhive:"));
    unzip.closeArchive();
    if (!replacement.commit()) {
        // The step that failed picks the log words: if the old folder could not be moved aside,
        // the caller's removeError is used, otherwise the general text.
        return unzipFail(replacement.failedStep() == FileSafety::Step::FolderMovedAside
                             ? QString::fromLatin1(removeError)
                             : QStringLiteral("Can't extract arhive:"),
                         replacement.errorString());
    }
    // The new folder is already in place at this point, so a leftover is logged and the result is
    // still true.
    if (replacement.holderLeft())
        qCritical() << removeError << QDir::toNativeSeparators(replacement.holderPath());
    return true;
}

void FormProject::makeFilesWritable(const QString& folder)
{
    // The recursive calls pass here too. A link as the starting folder is refused, which keeps the
    // change from reaching a folder elsewhere.
    const QFileInfo top(folder);
    if (!top.isDir() || top.isSymLink())
        return;
    const QFileDevice::Permissions ownerFolder = FileSafety::kPrivateFolderPermissions;
    const QFileDevice::Permissions ownerFile = FileSafety::kPrivateFilePermissions;
    // The bits are added to those already set, so nobody loses access. The folder comes before its
    // content, because a folder that its owner may not read could not be listed in the next step.
    QFile::setPermissions(folder, top.permissions() | ownerFolder);
    // Hidden and system entries are asked for explicitly, as Qt leaves them out otherwise and they
    // would keep their old permissions.
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::NoSort);
    for (const QFileInfo& entry : entries) {
        // Permissions of a link would be those of what it points to.
        if (entry.isSymLink())
            continue;
        if (entry.isDir())
            makeFilesWritable(entry.filePath());
        else if (entry.isFile())
            QFile::setPermissions(entry.filePath(), entry.permissions() | ownerFile);
    }
}

PELMARK_END_NAMESPACE
