#include "animationreferences.h"

#include "skinfileutils.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaObject>

// ---- AnimationRef ----

QVariantMap AnimationRef::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("animationId"), m_animationId);
    map.insert(QStringLiteral("animationType"), m_animationType);
    return map;
}

void AnimationRef::fromMap(const QVariantMap& map)
{
    if (map.contains(QStringLiteral("animationId")))
        m_animationId = map.value(QStringLiteral("animationId")).toInt();
    if (map.contains(QStringLiteral("animationType")))
        m_animationType = map.value(QStringLiteral("animationType")).toInt();
}

// ---- AnimationReferences ----

AnimationReferences::AnimationReferences(QObject* parent)
    : QObject(parent)
{ }

bool AnimationReferences::load(const QString& path)
{
    m_filePath = path;
    QJsonObject object;
    QString error;
    switch (SkinFiles::readJsonObject(path, false, &object, &error)) {
    case SkinFiles::ReadResult::Missing:
        SkinFiles::forgetUnreadableFile(path);
        return false;
    case SkinFiles::ReadResult::Unreadable:
        qWarning() << "Can't read the animation references" << path << ":" << error
                   << "- the file is kept as it is";
        SkinFiles::rememberUnreadableFile(path);
        return false;
    case SkinFiles::ReadResult::Broken:
        qWarning() << "The animation references" << path << "do not parse:" << error
                   << "- the file is kept as it is";
        SkinFiles::rememberUnreadableFile(path);
        m_references.clear();
        return false;
    case SkinFiles::ReadResult::Empty:
    case SkinFiles::ReadResult::Ok:
        break;
    }
    SkinFiles::forgetUnreadableFile(path);
    fromMap(object.toVariantMap());
    return true;
}

bool AnimationReferences::save()
{
    if (m_filePath.isEmpty())
        return false;
    if (SkinFiles::mustKeepFile(m_filePath)) {
        qWarning() << "The animation references" << m_filePath
                   << "could not be read when the skin was loaded; they are not overwritten";
        return false;
    }
    const QByteArray text = QJsonDocument::fromVariant(toMap()).toJson(QJsonDocument::Indented);
    return SkinFiles::writeFile(m_filePath, text);
}

QString AnimationReferences::widgetKey(const QObject* widget)
{
    if (!widget)
        return QString();
    return QStringLiteral("%1/%2").arg(widget->objectName(),
                                       QString::fromLatin1(widget->metaObject()->className()));
}

QList<AnimationRef> AnimationReferences::widgetAnimations(QObject* widget) const
{
    if (!widget)
        return QList<AnimationRef>();
    return widgetAnimations(widgetKey(widget));
}

QList<AnimationRef> AnimationReferences::widgetAnimations(const QString& key) const
{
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
    m_references.insert(key, list);
}

QMap<int, int> AnimationReferences::animationMap(QObject* widget) const
{
    QMap<int, int> map;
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
    map.insert(QStringLiteral("wgtAnimations"), widgets);
    return map;
}

void AnimationReferences::fromMap(const QVariantMap& map)
{
    m_references.clear();
    if (!map.contains(QStringLiteral("wgtAnimations")))
        return;
    const QVariantMap widgets = map.value(QStringLiteral("wgtAnimations")).toMap();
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
    return SkinFiles::isRememberedUnreadable(m_filePath);
}

// ---- WidgetAnimationRef ----

bool WidgetAnimationRef::isEmpty() const
{
    return m_name.isEmpty() && m_first == -1 && m_second == -1 && m_third == -1;
}

QString WidgetAnimationRef::toString() const
{
    if (isEmpty())
        return QString();
    const int slash = qMax(m_name.lastIndexOf(QLatin1Char('/')), m_name.lastIndexOf(QLatin1Char('\\')));
    const QString fileName = m_name.mid(slash + 1);
    const QChar x = QLatin1Char('x');
    return fileName + x + QString::number(m_first) + x + QString::number(m_third) + x
        + QString::number(m_second);
}
