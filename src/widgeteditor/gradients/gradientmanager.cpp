/*
 * Keeps gradients in a map keyed by name and emits a signal after each change, once the map holds
 * the new state. Adding and renaming both go through uniqueName, so neither overwrites another
 * entry. Callers must go on with the returned name, which can differ from the one they asked for.
 */
#include "gradientmanager.h"

GradientManager::GradientManager(QObject* parent)
    : QObject(parent)
{ }

QString GradientManager::uniqueName(const QString& name) const
{
    if (!m_gradients.contains(name))
        return name;
    // Only ASCII digits are cut off. With "Sky7" and "Sky" taken, the candidates are "Sky1",
    // "Sky2" and so on.
    int end = name.size();
    while (end > 0 && name.at(end - 1).isDigit() && name.at(end - 1).unicode() < 128)
        --end;
    const QString base = name.left(end);
    if (!m_gradients.contains(base))
        return base;
    for (qint64 number = 1;; ++number) {
        const QString candidate = base + QString::number(number);
        if (!m_gradients.contains(candidate))
            return candidate;
    }
}

QString GradientManager::addGradient(const QString& name, const QGradient& gradient)
{
    const QString unique = uniqueName(name);
    m_gradients.insert(unique, gradient);
    emit gradientAdded(unique, gradient);
    return unique;
}

QString GradientManager::renameGradient(const QString& name, const QString& newName)
{
    if (!m_gradients.contains(name) || name == newName)
        return name;
    // Taken out first so that its own name counts as free: "Sky1" renamed to a taken "Sky" gets
    // "Sky1" back.
    const QGradient gradient = m_gradients.take(name);
    const QString unique = uniqueName(newName);
    m_gradients.insert(unique, gradient);
    emit gradientRenamed(name, unique);
    return unique;
}

void GradientManager::changeGradient(const QString& name, const QGradient& gradient)
{
    if (!m_gradients.contains(name))
        return;
    m_gradients.insert(name, gradient);
    emit gradientChanged(name, gradient);
}

void GradientManager::removeGradient(const QString& name)
{
    if (m_gradients.remove(name) > 0)
        emit gradientRemoved(name);
}

void GradientManager::clear()
{
    // A copy of the keys, since removeGradient changes the map during the loop.
    const QStringList names = m_gradients.keys();
    for (const QString& name : names)
        removeGradient(name);
}
