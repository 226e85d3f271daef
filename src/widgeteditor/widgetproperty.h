#pragma once

// The two value types that travel between the property table and its cells: the
// property of a row, named by its key, and one value of it (a key, a title and the value
// itself). Both are copied by value and registered as meta-types, lists included, so
// that queued connections and signal spies can carry them.

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

class WidgetProperty
{
public:
    WidgetProperty() = default;
    explicit WidgetProperty(const QString& key)
        : m_key(key)
    { }

    QString key() const { return m_key; }
    void setKey(const QString& key) { m_key = key; }

    bool operator==(const WidgetProperty& other) const { return m_key == other.m_key; }
    bool operator!=(const WidgetProperty& other) const { return !(*this == other); }

    // Registers WidgetProperty, WidgetPropertyValue and QList<WidgetPropertyValue> with
    // the meta-type system under their plain names; cheap after the first call.
    static void registerMetaTypes();

private:
    QString m_key;
};

class WidgetPropertyValue
{
public:
    WidgetPropertyValue() = default;
    WidgetPropertyValue(const QString& key, const QString& title, const QVariant& value)
        : m_key(key)
        , m_title(title)
        , m_value(value)
    { }

    QString key() const { return m_key; }
    void setKey(const QString& key) { m_key = key; }
    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    QVariant value() const { return m_value; }
    void setValue(const QVariant& value) { m_value = value; }

    // Equal keys, titles and values (QVariant's comparison, which also matches an int 1
    // with a string "1"; compare value().userType() where the type matters).
    bool operator==(const WidgetPropertyValue& other) const
    {
        return m_key == other.m_key && m_title == other.m_title && m_value == other.m_value;
    }
    bool operator!=(const WidgetPropertyValue& other) const { return !(*this == other); }

private:
    QString m_key;
    QString m_title;
    QVariant m_value;
};

Q_DECLARE_METATYPE(WidgetProperty)
Q_DECLARE_METATYPE(WidgetPropertyValue)
// QList<WidgetPropertyValue> is a meta-type through Qt's container support.
