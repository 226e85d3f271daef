#include "filedescriptornamerefs.h"

#include "appfolders.h"
#include "exactjson.h"
#include "filesafety.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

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
    FileSafety::JsonDocumentFile file(m_filePath);
    QJsonObject root;
    const FileSafety::JsonDocumentFile::Result result = file.load(&root);
    if (result == FileSafety::JsonDocumentFile::Result::Missing
        || result == FileSafety::JsonDocumentFile::Result::Empty)
        return;
    if (result == FileSafety::JsonDocumentFile::Result::Ok && !root.value(kRefsKey).isObject()) {
        // A JSON object of another form: not ours to replace either.
        FileSafety::JsonDocumentFile::remember(m_filePath);
        m_error = tr("The name map %1 holds no \"refs\" object").arg(QDir::toNativeSeparators(m_filePath));
    } else if (result != FileSafety::JsonDocumentFile::Result::Ok) {
        m_error = file.errorString();
    }
    if (!m_error.isEmpty()) {
        qWarning() << "Name map not read, the file is kept as it is:" << m_error;
        return;
    }
    const QJsonObject refs = root.value(kRefsKey).toObject();
    for (auto it = refs.constBegin(); it != refs.constEnd(); ++it) {
        // A name that is no number is read under id 0; a later equal id replaces an earlier one.
        m_refs.insert(it.key().toLongLong(), BoxFileDescriptor(it.value().toObject().toVariantMap()));
    }
}

QString FileDescriptorNameRefs::displayName(qint64 id) const
{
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

bool FileDescriptorNameRefs::save()
{
    QVariantMap refs;
    // Each entry goes under its map key, so that a copy keeps its name even when the
    // descriptor in the file carried another id. Ids beyond 2^53 are written exactly.
    for (auto it = m_refs.cbegin(); it != m_refs.cend(); ++it)
        refs.insert(QString::number(it.key()), it->toVariantMap());

    QString folderError;
    if (!FileSafety::makeFolder(QFileInfo(m_filePath).absolutePath(), false, &folderError)) {
        m_error = folderError;
        qWarning() << "Name map not saved:" << m_error;
        return false;
    }
    // Refuses to replace a file that could not be read or parsed.
    FileSafety::JsonDocumentFile file(m_filePath);
    if (!file.save(ExactJson::toJson(QVariantMap{{kRefsKey, refs}}, QJsonDocument::Indented))) {
        m_error = file.errorString();
        qWarning() << "Name map not saved:" << m_error;
        return false;
    }
    m_error.clear();
    return true;
}
