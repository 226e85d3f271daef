#include "filesafety.h"

#include "qtlogger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonParseError>
#include <QMutex>
#include <QMutexLocker>
#include <QSaveFile>
#include <QSet>

namespace FileSafety {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("FileSafety", text);
}

QString nativeName(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString cleanAbsolute(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// Whether path equals folder or lies below it; both clean and absolute.
bool liesInside(const QString& path, const QString& folder)
{
    if (folder.endsWith(QLatin1Char('/')))  // the root folder
        return path.startsWith(folder);
    return path.startsWith(folder + QLatin1Char('/'));
}

}  // namespace

bool isPlainFileName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        const ushort u = c.unicode();
        if (u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0))
            return false;
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':'))
            return false;
    }
    return true;
}

QString resolveInside(const QString& folder, const QString& name)
{
    if (folder.isEmpty() || !isPlainFileName(name))
        return QString();
    const QString cleanFolder = cleanAbsolute(folder);
    const QString path = QDir::cleanPath(cleanFolder + QLatin1Char('/') + name);
    if (!liesInside(path, cleanFolder))
        return QString();
    // A symbolic link lying at the path may point anywhere: what it points to must lie in
    // the folder too.
    const QFileInfo info(path);
    if (info.exists() || info.isSymLink()) {
        const QString canonicalFolder = QFileInfo(cleanFolder).canonicalFilePath();
        const QString canonicalPath = info.canonicalFilePath();
        if (canonicalFolder.isEmpty() || canonicalPath.isEmpty()
            || !liesInside(canonicalPath, canonicalFolder))
            return QString();
    }
    return path;
}

bool writeFileAtomic(const QString& path, const QByteArray& data, QString* error,
                     QFileDevice::Permissions allowed, WriteStep* failedStep)
{
    WriteStep step = WriteStep::Open;
    auto fail = [&](const QString& reason) {
        if (error)
            *error = reason;
        if (failedStep)
            *failedStep = step;
        return false;
    };
    if (failedStep)
        *failedStep = WriteStep::None;
    if (path.isEmpty())
        return fail(tr("No file name was given."));

    QSaveFile file(path);
    // Unbuffered, so that a short write shows in write()'s count: a buffered write that
    // fails while commit() flushes it is not reported, and commit() then puts the cut
    // file in place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(tr("Cannot open %1 for writing: %2").arg(nativeName(path), file.errorString()));
    step = WriteStep::Write;
    // QSaveFile gives the temporary file the permissions of the file it replaces, or those
    // that the umask leaves; whatever they are, no bit beyond the allowed ones stays.
    const QFileDevice::Permissions current = file.permissions();
    if (current & ~allowed)
        file.setPermissions(current & allowed);
    const qint64 written = file.write(data);
    if (written != data.size()) {
        const QString reason = file.error() != QFileDevice::NoError
            ? file.errorString()
            : tr("only %1 of %2 bytes were written").arg(qMax<qint64>(written, 0)).arg(data.size());
        file.cancelWriting();
        return fail(tr("Cannot write %1: %2").arg(nativeName(path), reason));
    }
    step = WriteStep::Commit;
    if (!file.commit())
        return fail(tr("Cannot save %1: %2").arg(nativeName(path), file.errorString()));
    if (error)
        error->clear();
    return true;
}

bool makeFolder(const QString& path, bool privateFolder, QString* error)
{
    if (path.isEmpty()) {
        if (error)
            *error = tr("No folder name was given.");
        return false;
    }
    const QFileDevice::Permissions permissions
        = privateFolder ? kPrivateFolderPermissions : kFolderPermissions;
    if (!makePath(path, permissions) || !QFileInfo(path).isDir()) {
        if (error)
            *error = QFileInfo(path).exists()
                ? tr("Cannot create the folder %1: a file is in the way.").arg(nativeName(path))
                : tr("Cannot create the folder %1.").arg(nativeName(path));
        return false;
    }
    if (error)
        error->clear();
    return true;
}

bool restrictPermissions(const QString& path, QFileDevice::Permissions allowed)
{
    if (!QFileInfo::exists(path))
        return false;
    const QFileDevice::Permissions current = QFile::permissions(path);
    if (!(current & ~allowed))
        return true;
    return QFile::setPermissions(path, current & allowed);
}

bool secureFilePermissions(const QString& path)
{
    return restrictPermissions(path, kFilePermissions);
}

bool secureFolderPermissions(const QString& path)
{
    return restrictPermissions(path, kFolderPermissions);
}

// ---- JsonDocumentFile ----

namespace {

struct RememberedFiles
{
    QMutex mutex;
    QSet<QString> paths;
};

RememberedFiles& rememberedFiles()
{
    static RememberedFiles files;
    return files;
}

}  // namespace

JsonDocumentFile::JsonDocumentFile(const QString& path)
    : m_path(path)
{ }

JsonDocumentFile::Result JsonDocumentFile::read(const QString& path, QJsonObject* object, ReadOptions options,
                                                QString* errorString, QString* errorDetail)
{
    auto fail = [&](Result result, const QString& text, const QString& detail) {
        if (errorString)
            *errorString = text;
        if (errorDetail)
            *errorDetail = detail;
        return result;
    };
    if (object)
        *object = QJsonObject();
    if (errorString)
        errorString->clear();
    if (errorDetail)
        errorDetail->clear();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return Result::Missing;

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return fail(Result::Unreadable, tr("Cannot read %1: %2").arg(nativeName(path), file.errorString()),
                    file.errorString());
    }
    QByteArray bytes = file.readAll();
    file.close();
    bool cut = false;
    if (options & CutAtNul) {
        const int nul = bytes.indexOf('\0');
        if (nul >= 0) {
            bytes.truncate(nul);
            cut = true;
        }
    }
    if (bytes.trimmed().isEmpty()) {
        // Bytes that follow a NUL are data that did not parse, not an empty file.
        if (cut) {
            return fail(
                Result::Broken,
                tr("%1 is not a valid file: it holds nothing before a NUL byte.").arg(nativeName(path)),
                QStringLiteral("nothing but white space before a NUL byte"));
        }
        return Result::Empty;
    }
    bytes = QString::fromUtf8(bytes).toUtf8();

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        const QString detail
            = QStringLiteral("%1 at offset %2").arg(parseError.errorString()).arg(parseError.offset);
        return fail(Result::Broken,
                    tr("%1 is not a valid file: %2 at offset %3")
                        .arg(nativeName(path), parseError.errorString())
                        .arg(parseError.offset),
                    detail);
    }
    if (!document.isObject()) {
        return fail(Result::Broken,
                    tr("%1 is not a valid file: it does not hold an object.").arg(nativeName(path)),
                    QStringLiteral("the top-level value is not an object"));
    }
    if (object)
        *object = document.object();
    return Result::Ok;
}

JsonDocumentFile::Result JsonDocumentFile::load(QJsonObject* object, ReadOptions options)
{
    const Result result = read(m_path, object, options, &m_errorString, &m_errorDetail);
    if (result == Result::Unreadable || result == Result::Broken)
        remember(m_path);
    else
        forget(m_path);
    return result;
}

bool JsonDocumentFile::save(const QByteArray& bytes)
{
    m_errorString.clear();
    m_errorDetail.clear();
    if (mustKeep()) {
        m_errorString
            = tr("%1 could not be read when it was loaded; it is kept as it is and not overwritten.")
                  .arg(nativeName(m_path));
        m_errorDetail = QStringLiteral("the file could not be read when it was loaded");
        return false;
    }
    if (!writeFileAtomic(m_path, bytes, &m_errorString)) {
        m_errorDetail = m_errorString;
        return false;
    }
    forget(m_path);
    return true;
}

bool JsonDocumentFile::save(const QJsonDocument& document)
{
    return save(document.toJson(QJsonDocument::Indented));
}

bool JsonDocumentFile::isRemembered() const
{
    return isRemembered(m_path);
}

bool JsonDocumentFile::mustKeep() const
{
    return isRemembered(m_path) && QFileInfo::exists(m_path);
}

void JsonDocumentFile::remember(const QString& path)
{
    if (path.isEmpty())
        return;
    RememberedFiles& files = rememberedFiles();
    QMutexLocker lock(&files.mutex);
    files.paths.insert(cleanAbsolute(path));
}

void JsonDocumentFile::forget(const QString& path)
{
    if (path.isEmpty())
        return;
    RememberedFiles& files = rememberedFiles();
    QMutexLocker lock(&files.mutex);
    files.paths.remove(cleanAbsolute(path));
}

bool JsonDocumentFile::isRemembered(const QString& path)
{
    if (path.isEmpty())
        return false;
    RememberedFiles& files = rememberedFiles();
    QMutexLocker lock(&files.mutex);
    return files.paths.contains(cleanAbsolute(path));
}

}  // namespace FileSafety
