#pragma once

// The widget animation bindings of a skin: for each widget key ("objectName/ClassName")
// the animations that play on its events, stored in the skin's "animationReferences" file.

#include "pelmarknamespace.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVariantMap>

PELMARK_BEGIN_NAMESPACE

// One binding: which animation (an id of WidgetTransformator, -1 for none) plays on which
// event (1 shown, 2 hidden, 3 clicked, 4 timer).
class AnimationRef
{
public:
    AnimationRef() = default;
    AnimationRef(int animationId, int animationType)
        : m_animationId(animationId)
        , m_animationType(animationType)
    { }

    int animationId() const { return m_animationId; }
    void setAnimationId(int id) { m_animationId = id; }
    int animationType() const { return m_animationType; }
    void setAnimationType(int type) { m_animationType = type; }

    QVariantMap toMap() const;
    // Takes each of the two keys only when the map has it.
    void fromMap(const QVariantMap& map);

private:
    int m_animationId = -1;
    int m_animationType = -1;
};

class AnimationReferences : public QObject
{
    Q_OBJECT
public:
    explicit AnimationReferences(QObject* parent = nullptr);

    // Keeps the path as the file to save to and reads the bindings from it. False when the
    // file is missing or does not open (bindings unchanged) and when it does not parse
    // (the bindings are then empty, the file is logged and kept: save() refuses to
    // overwrite it while it is there).
    bool load(const QString& path);
    // Writes all bindings atomically to the file path; false with an empty path, when the
    // file could not be written or when it would replace a file that load() could not read.
    bool save();

    QString filePath() const { return m_filePath; }
    // The path given to the last load().
    QString fileName() const { return m_filePath; }

    // "%1/%2" with the object name and the class name of the widget's meta-object.
    static QString widgetKey(const QObject* widget);

    QList<AnimationRef> widgetAnimations(QObject* widget) const;
    QList<AnimationRef> widgetAnimations(const QString& key) const;
    // Replaces the widget's bindings and saves the file; a failed save is logged and the
    // bindings stay in memory for the next save.
    void setWidgetAnimations(QObject* widget, const QList<AnimationRef>& list);
    // Replaces the bindings under the key without saving.
    void setWidgetAnimations(const QString& key, const QList<AnimationRef>& list);

    // Event to animation id from the widget's bindings, the later binding of an event
    // winning.
    QMap<int, int> animationMap(QObject* widget) const;

    QVariantMap toMap() const;
    void fromMap(const QVariantMap& map);

    // Whether the last load() found a file that it could not read or parse.
    bool hasUnreadableFile() const;

    // Why the last load() or save() failed, for the user (translated, with the file name
    // in native separators); empty after a success.
    QString errorString() const { return m_errorString; }

private:
    QMap<QString, QList<AnimationRef>> m_references;
    QString m_filePath;
    QString m_errorString;
};

// A name and three values; its text form names the file part of the name and the values
// in the order first, third, second.
class WidgetAnimationRef
{
public:
    WidgetAnimationRef() = default;
    explicit WidgetAnimationRef(const QString& name)
        : m_name(name)
    { }
    WidgetAnimationRef(const QString& name, qint64 first, qint64 second, qint64 third)
        : m_name(name)
        , m_first(first)
        , m_second(second)
        , m_third(third)
    { }

    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    qint64 first() const { return m_first; }
    void setFirst(qint64 value) { m_first = value; }
    qint64 second() const { return m_second; }
    void setSecond(qint64 value) { m_second = value; }
    qint64 third() const { return m_third; }
    void setThird(qint64 value) { m_third = value; }

    bool isEmpty() const;
    QString toString() const;

private:
    QString m_name;
    qint64 m_first = -1;
    qint64 m_second = -1;
    qint64 m_third = -1;
};

// A plain record of an animation item: a number, a name, two values and a text.
class AnimationReferenceItem : public QObject
{
public:
    AnimationReferenceItem() = default;
    explicit AnimationReferenceItem(int id)
        : m_id(id)
    { }
    AnimationReferenceItem(int id, const QString& name)
        : m_id(id)
        , m_name(name)
    { }

    int id() const { return m_id; }
    void setId(int id) { m_id = id; }
    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    qint64 firstValue() const { return m_firstValue; }
    void setFirstValue(qint64 value) { m_firstValue = value; }
    qint64 secondValue() const { return m_secondValue; }
    void setSecondValue(qint64 value) { m_secondValue = value; }
    QString text() const { return m_text; }
    void setText(const QString& text) { m_text = text; }

private:
    int m_id = -1;
    QString m_name;
    qint64 m_firstValue = -1;
    qint64 m_secondValue = -1;
    QString m_text;
};

PELMARK_END_NAMESPACE
