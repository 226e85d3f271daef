/*
 * Maps widget keys to lists of animation bindings and carries them between memory and a JSON file
 * as nested variant maps. load() remembers the path that save() later writes to, so save() fails
 * until a load() has named one. The overloads that take a widget derive its key and delegate to
 * those that take a string; only the widget setter also writes the file. WidgetAnimationRef stands
 * apart and has no part in what is stored.
 */
#include "animationreferences.h"

#include "filesafety.h"
#include "skinfilekeys.h"
#include "skinjsonfile.h"

#include <QDebug>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaObject>

PELMARK_BEGIN_NAMESPACE

namespace Keys = SkinFileKeys;

// ---- AnimationRef ----

QVariantMap AnimationRef::toMap() const
{
    QVariantMap map;
    map.insert(Keys::kAnimationId, m_animationId);
    map.insert(Keys::kAnimationType, m_animationType);
    return map;
}

void AnimationRef::fromMap(const QVariantMap& map)
{
    // A missing key leaves the member as it was: an entry holding only the type, read into
    // AnimationRef(-1, -1), keeps id -1. A key whose text is not a number gives 0 instead.
    if (map.contains(Keys::kAnimationId))
        m_animationId = map.value(Keys::kAnimationId).toInt();
    if (map.contains(Keys::kAnimationType))
        m_animationType = map.value(Keys::kAnimationType).toInt();
}

// ---- AnimationReferences ----

AnimationReferences::AnimationReferences(QObject* parent)
    : QObject(parent)
{ }

bool AnimationReferences::load(const QString& path)
{
    // Set before the read, so a save() after a failed load() still targets this path.
    m_filePath = path;
    SkinJsonFile file(path, "animation references", true);
    QVariantMap map;
    const bool read = file.read(&map);
    m_errorString = file.errorString();
    // Replaces the message just taken from the file and returns before the bindings are touched.
    if (file.result() == FileSafety::JsonDocumentFile::Result::Missing) {
        m_errorString = tr("The animation references %1 do not exist.").arg(QDir::toNativeSeparators(path));
        return false;
    }
    // A file that does not open keeps the bindings; one that does not parse empties them.
    if (file.result() == FileSafety::JsonDocumentFile::Result::Broken)
        m_references.clear();
    else if (read)
        fromMap(map);
    return read;
}

bool AnimationReferences::save()
{
    if (m_filePath.isEmpty()) {
        m_errorString = tr("The animation references have no file yet.");
        return false;
    }
    SkinJsonFile file(m_filePath, "animation references", true);
    const bool saved = file.save(QJsonDocument::fromVariant(toMap()));
    m_errorString = file.errorString();
    return saved;
}

QString AnimationReferences::widgetKey(const QObject* widget)
{
    if (!widget)
        return QString();
    // The key is stored in the skin's file: both builds name the class without the plug-in
    // build's namespace.
    const QString className
        = QString::fromLatin1(PluginNamespace::plainClassName(widget->metaObject()->className()));
    // The two-argument arg() fills both places in one pass, so a "%2" inside an object name stays
    // literal. Widgets that share object name and class share one entry.
    return QStringLiteral("%1/%2").arg(widget->objectName(), className);
}

QList<AnimationRef> AnimationReferences::widgetAnimations(QObject* widget) const
{
    if (!widget)
        return QList<AnimationRef>();
    return widgetAnimations(widgetKey(widget));
}

QList<AnimationRef> AnimationReferences::widgetAnimations(const QString& key) const
{
    // An unknown key gives an empty list and adds no entry.
    return m_references.value(key);
}

void AnimationReferences::setWidgetAnimations(QObject* widget, const QList<AnimationRef>& list)
{
    if (!widget)
        return;
    setWidgetAnimations(widgetKey(widget), list);
    if (!save())
        qWarning() << "Animation references of" << widgetKey(widget) << "kept in memory only";
}

void AnimationReferences::setWidgetAnimations(const QString& key, const QList<AnimationRef>& list)
{
    // An empty list does not remove the key; toMap() still writes it, with an empty list.
    m_references.insert(key, list);
}

QMap<int, int> AnimationReferences::animationMap(QObject* widget) const
{
    QMap<int, int> map;
    // The bindings (id 5, type 3) and then (id 8, type 3) give the single entry 3 to 8.
    for (const AnimationRef& ref : widgetAnimations(widget))
        map.insert(ref.animationType(), ref.animationId());
    return map;
}

QVariantMap AnimationReferences::toMap() const
{
    QVariantMap widgets;
    for (auto it = m_references.cbegin(); it != m_references.cend(); ++it) {
        QVariantList list;
        for (const AnimationRef& ref : it.value())
            list << ref.toMap();
        widgets.insert(it.key(), list);
    }
    QVariantMap map;
    map.insert(Keys::kWidgetAnimations, widgets);
    return map;
}

void AnimationReferences::fromMap(const QVariantMap& map)
{
    // Cleared before the key is checked, so a map without bindings leaves none behind.
    m_references.clear();
    if (!map.contains(Keys::kWidgetAnimations))
        return;
    const QVariantMap widgets = map.value(Keys::kWidgetAnimations).toMap();
    for (auto it = widgets.cbegin(); it != widgets.cend(); ++it) {
        QList<AnimationRef> list;
        const QVariantList values = it.value().toList();
        for (const QVariant& value : values) {
            AnimationRef ref(-1, -1);
            ref.fromMap(value.toMap());
            list << ref;
        }
        m_references.insert(it.key(), list);
    }
}

bool AnimationReferences::hasUnreadableFile() const
{
    return FileSafety::JsonDocumentFile::isRemembered(m_filePath);
}

// ---- WidgetAnimationRef ----

bool WidgetAnimationRef::isEmpty() const
{
    // Only -1 counts as unset: a value of 0, or a name alone, makes the reference non-empty.
    return m_name.isEmpty() && m_first == -1 && m_second == -1 && m_third == -1;
}

QString WidgetAnimationRef::toString() const
{
    if (isEmpty())
        return QString();
    // The later separator of either kind wins. With neither, slash is -1 and mid(0) keeps the
    // whole name. "skins/move.gif" with first 1, second 2 and third 3 gives "move.gifx1x3x2".
    const int slash = qMax(m_name.lastIndexOf(QLatin1Char('/')), m_name.lastIndexOf(QLatin1Char('\\')));
    const QString fileName = m_name.mid(slash + 1);
    const QChar x = QLatin1Char('x');
    return fileName + x + QString::number(m_first) + x + QString::number(m_third) + x
        + QString::number(m_second);
}

PELMARK_END_NAMESPACE
