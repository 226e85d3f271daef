/*
 * Keeps a map from item ids to descriptors in step with a JSON file: the constructor reads the
 * file once, and each change of the map writes the whole file again. A file that exists but cannot
 * be read or understood sets a flag that blocks writing for the life of the object, so its
 * contents are not lost. Failures leave a message in m_error and are logged.
 */
#include "filedescriptornamerefs.h"

#include "appfolders.h"
#include "qtlogger.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QSaveFile>

namespace {
const QString kRefsKey = QStringLiteral("refs");
}

FileDescriptorNameRefs::FileDescriptorNameRefs(QObject* parent)
    : QObject(parent)
    , m_filePath(AppFolders::subFolder(QStringLiteral("store")) + QStringLiteral("/refs"))
{
    load();
}

FileDescriptorNameRefs::~FileDescriptorNameRefs() = default;

void FileDescriptorNameRefs::load()
{
    // A missing file is no error: the map starts empty and the first save creates the file.
    if (!QFileInfo::exists(m_filePath))
        return;
    const QString shownPath = QDir::toNativeSeparators(m_filePath);
    QFile file(m_filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        m_unreadable = true;
        m_error = tr("Can't read the name map %1: %2").arg(shownPath, file.errorString());
        qWarning() << m_error;
        return;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    // A missing "refs" key gives an undefined value, which is no object either, so it is refused
    // here too.
    if (parseError.error != QJsonParseError::NoError || !document.isObject()
        || !document.object().value(kRefsKey).isObject()) {
        m_unreadable = true;
        m_error = parseError.error != QJsonParseError::NoError
            ? tr("The name map %1 is not valid JSON: %2 at offset %3")
                  .arg(shownPath, parseError.errorString())
                  .arg(parseError.offset)
            : tr("The name map %1 holds no \"refs\" object").arg(shownPath);
        qWarning() << m_error << "- the file is kept as it is";
        return;
    }
    const QJsonObject refs = document.object().value(kRefsKey).toObject();
    for (auto it = refs.constBegin(); it != refs.constEnd(); ++it) {
        // A name that is no number is read under id 0; a later equal id replaces an earlier one.
        m_refs.insert(it.key().toLongLong(), BoxFileDescriptor(it.value().toObject().toVariantMap()));
    }
}

QString FileDescriptorNameRefs::displayName(qint64 id) const
{
    // Example items take their name from the id and are not looked up in the map.
    if (isExampleId(id))
        return tr("Example %1").arg(id);
    const auto it = m_refs.constFind(id);
    return it == m_refs.cend() ? QString() : it->title();
}

bool FileDescriptorNameRefs::addDescriptor(const BoxFileDescriptor& descriptor)
{
    m_refs.insert(descriptor.id(), descriptor);
    return save();
}

bool FileDescriptorNameRefs::setTitle(qint64 id, const QString& title)
{
    // An unknown id counts as success: nothing changed, so the file is not rewritten.
    const auto it = m_refs.find(id);
    if (it == m_refs.end())
        return true;
    it->setTitle(title);
    return save();
}

bool FileDescriptorNameRefs::removeDescriptor(qint64 id)
{
    if (!m_refs.remove(id))
        return true;
    return save();
}

// Writes the whole map. On failure the change stays in memory and goes out with the next
// successful save.
bool FileDescriptorNameRefs::save()
{
    const QString shownPath = QDir::toNativeSeparators(m_filePath);
    if (m_unreadable) {
        qWarning() << "The name map" << shownPath
                   << "was not understood when it was read; it is not overwritten";
        return false;
    }
    QJsonObject refs;
    // Each entry goes under its map key, so that a copy keeps its name even when the
    // descriptor in the file carried another id.
    for (auto it = m_refs.cbegin(); it != m_refs.cend(); ++it)
        refs.insert(QString::number(it.key()), QJsonObject::fromVariantMap(it->toVariantMap()));
    const QByteArray text = QJsonDocument(QJsonObject{{kRefsKey, refs}}).toJson(QJsonDocument::Indented);

    makePath(QFileInfo(m_filePath).absolutePath(), defaultFolderPermissions());
    QSaveFile file(m_filePath);
    // QSaveFile writes to a temporary file and puts it in place only on commit, so a short write
    // or a full disk leaves the old map whole.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        m_error = tr("Can't write the name map %1: %2").arg(shownPath, file.errorString());
        qWarning() << m_error;
        return false;
    }
    // Never writable by others, whatever the file creation mask.
    const QFileDevice::Permissions permissions = QFile::permissions(m_filePath);
    // Checked after the commit, which puts a new file in place; mode 0664, for example, becomes
    // 0644.
    if (permissions & (QFileDevice::WriteGroup | QFileDevice::WriteOther))
        QFile::setPermissions(m_filePath, permissions & ~(QFileDevice::WriteGroup | QFileDevice::WriteOther));
    m_error.clear();
    return true;
}
