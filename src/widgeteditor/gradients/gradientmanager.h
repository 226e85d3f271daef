#pragma once

// A named collection of colour gradients: the skin's gradient list while a gradient is
// being picked. Names are unique; adding or renaming to a name that is taken stores the
// gradient under a free variant of the name (see uniqueName).

#include <QGradient>
#include <QMap>
#include <QObject>
#include <QString>

class GradientManager : public QObject
{
    Q_OBJECT
public:
    explicit GradientManager(QObject* parent = nullptr);

    QMap<QString, QGradient> gradients() const { return m_gradients; }
    bool contains(const QString& name) const { return m_gradients.contains(name); }
    QGradient gradient(const QString& name) const { return m_gradients.value(name); }

    // Adds the gradient and returns the name it got.
    QString addGradient(const QString& name, const QGradient& gradient);
    // Renames the gradient and returns its new name (the old one when it is unknown or
    // unchanged).
    QString renameGradient(const QString& name, const QString& newName);
    // Replaces the gradient of a known name.
    void changeGradient(const QString& name, const QGradient& gradient);
    void removeGradient(const QString& name);
    void clear();

    // The name itself when it is free; otherwise the name without its trailing digits
    // when that is free, else the first of those followed by 1, 2, 3, ... that is free.
    QString uniqueName(const QString& name) const;

signals:
    void gradientAdded(const QString& name, const QGradient& gradient);
    void gradientRenamed(const QString& name, const QString& newName);
    void gradientChanged(const QString& name, const QGradient& gradient);
    void gradientRemoved(const QString& name);

private:
    QMap<QString, QGradient> m_gradients;
};
