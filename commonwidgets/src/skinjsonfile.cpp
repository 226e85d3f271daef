/*
 * Puts the skin's log messages around JsonDocumentFile, which does the reading, writing and
 * refusing. load() stores its result for result(), read() is built on load(), and save() relies on
 * the state that m_file carries from the earlier read, so one object should serve both.
 */
#include "skinjsonfile.h"

#include <QDebug>

PELMARK_BEGIN_NAMESPACE

using FileSafety::JsonDocumentFile;

// Only the pointer what is stored, so the text must outlive the object, as a string literal does.
SkinJsonFile::SkinJsonFile(const QString& path, const char* what, bool plural)
    : m_file(path)
    , m_what(what)
    , m_plural(plural)
{ }

JsonDocumentFile::Result SkinJsonFile::load(QJsonObject* object, JsonDocumentFile::ReadOptions options)
{
    const JsonDocumentFile::Result result = m_file.load(object, options);
    m_result = result;
    if (result == JsonDocumentFile::Result::Unreadable)
        qWarning().nospace() << "Can't read the " << m_what << " " << m_file.path() << " : "
                             << m_file.errorDetail() << " - the file is kept as it is";
    else if (result == JsonDocumentFile::Result::Broken)
        qWarning().nospace() << "The " << m_what << " " << m_file.path() << (m_plural ? " do" : " does")
                             << " not parse: " << m_file.errorDetail() << " - the file is kept as it is";
    return result;
}

// The map is assigned in every case, so a failed read also clears old entries. A Missing file
// counts as success.
bool SkinJsonFile::read(QVariantMap* map)
{
    QJsonObject object;
    const JsonDocumentFile::Result result = load(&object);
    *map = object.toVariantMap();
    return result != JsonDocumentFile::Result::Unreadable && result != JsonDocumentFile::Result::Broken;
}

bool SkinJsonFile::save(const QJsonDocument& document)
{
    // Asked before the save, so that the message below reflects the state the save met.
    const bool kept = m_file.mustKeep();
    if (m_file.save(document))
        return true;
    if (kept)
        qWarning().nospace() << "The " << m_what << " " << m_file.path()
                             << " could not be read when the skin was loaded; "
                             << (m_plural ? "they are" : "it is") << " not overwritten";
    else
        qWarning().nospace() << "Can't write " << m_file.path() << " : " << m_file.errorDetail();
    return false;
}

PELMARK_END_NAMESPACE
