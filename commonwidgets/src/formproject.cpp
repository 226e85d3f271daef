#include "formproject.h"

#include "filesafety.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

PELMARK_BEGIN_NAMESPACE

namespace {

// folder + "/" + name (no doubled separator after a root folder), with "/" separators.
QString joinPath(const QString& folder, const QString& name)
{
    QString path = QDir::fromNativeSeparators(folder);
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path + QDir::fromNativeSeparators(name);
}

// The media folder inside the project folder, ending with "/"; made when missing.
QString mediaFolder(const QString& projectDir, const QString& name)
{
    const QString folder = joinPath(projectDir, name) + QLatin1Char('/');
    QString error;
    if (!FileSafety::makeFolder(folder, false, &error))
        qWarning() << "Can't create the project folder" << error;
    return folder;
}

}  // namespace

FormProject::FormProject(SessionManager* session, QObject* parent)
    : QObject(parent)
    , m_session(session)
    , m_currentLocale(QLocale().name())
    , m_activeTranslationLocales({QStringLiteral("ru_RU"), QStringLiteral("en_US")})
{ }

FormProject::~FormProject() = default;

void FormProject::setFileName(const QString& path)
{
    m_fileName = path;
    m_projectDir = QDir::fromNativeSeparators(QFileInfo(path).absolutePath());
    m_gifDir = mediaFolder(m_projectDir, QStringLiteral("gif"));
    m_swfDir = mediaFolder(m_projectDir, QStringLiteral("swf"));
    m_otherFilesDir = mediaFolder(m_projectDir, QStringLiteral("other"));
}

QString FormProject::inProjectDir(const QString& name) const
{
    return joinPath(m_projectDir, name);
}

QString FormProject::providersFormPath() const
{
    return inProjectDir(m_names.providersFormFileName());
}

QString FormProject::customRootScreenPath() const
{
    return inProjectDir(m_names.customRootScreenFileName());
}

QString FormProject::customGroupScreenPath(qint64 groupId) const
{
    return inProjectDir(m_names.providerGroupScreenFileName().arg(groupId));
}

QString FormProject::customSubprofileScreenPath(const QString& subprofileId) const
{
    return inProjectDir(m_names.providerCustomGroupScreenFileName().arg(subprofileId));
}

QStringList FormProject::otherTextFiles() const
{
    if (m_otherFilesDir.isEmpty())
        return QStringList();
    const QDir folder(m_otherFilesDir);
    if (!folder.exists())
        return QStringList();
    return folder.entryList({QStringLiteral("*.txt"), QStringLiteral("*.html")}, QDir::Files,
                            QDir::Name | QDir::IgnoreCase);
}

void FormProject::setCurrentLocale(const QString& locale)
{
    m_currentLocale = locale;
    emit localeChanged();
}

QStringList FormProject::customForms(qint64 providerId) const
{
    return customProviderForms.value(providerId).values();
}

void FormProject::addServerFileReference(const QString& name)
{
    ++m_serverFileReferences[name];
}

void FormProject::removeServerFileReference(const QString& name)
{
    const auto it = m_serverFileReferences.find(name);
    if (it == m_serverFileReferences.end())
        return;
    if (it.value() > 1)
        --it.value();
    else
        m_serverFileReferences.erase(it);
}

PELMARK_END_NAMESPACE
