/*
 * Keeps each message as it came, in one list that append() fills for both directions, and makes
 * JSON of an entry only to write it to an open file or when lines() or linesTo() is called. The
 * file and the list are separate: open() leaves the list alone, so messages taken before it stay
 * out of the file.
 */
#include "hostrecord.h"

#include <QDebug>
#include <QDir>
#include <QJsonDocument>
#include <QJsonValue>

bool HostRecord::open(const QString& path, QString* error)
{
    // A QFile takes a new name only while it is closed, so a second open() first ends the earlier
    // file.
    m_file.close();
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), m_file.errorString());
        return false;
    }
    return true;
}

void HostRecord::pluginMessage(const QString& destination, const QVariant& data)
{
    append({false, destination, data});
}

void HostRecord::serviceMessage(const QVariantMap& message)
{
    append({true, QString(), message});
}

QList<QJsonObject> HostRecord::lines() const
{
    QList<QJsonObject> all;
    all.reserve(m_entries.size());
    for (const Entry& entry : m_entries)
        all.append(lineOf(entry));
    return all;
}

QList<QJsonObject> HostRecord::linesTo(const QString& destination) const
{
    QList<QJsonObject> found;
    for (const Entry& entry : m_entries) {
        // A service answer is kept with an empty destination; without the flag, linesTo(QString())
        // would return those too.
        if (!entry.service && entry.destination == destination)
            found.append(lineOf(entry));
    }
    return found;
}

QJsonObject HostRecord::lineOf(const Entry& entry)
{
    if (entry.service)
        return {{QStringLiteral("serviceMessage"), QJsonObject::fromVariantMap(entry.data.toMap())}};
    return {{QStringLiteral("destination"), entry.destination},
            {QStringLiteral("data"), QJsonValue::fromVariant(entry.data)}};
}

void HostRecord::append(const Entry& entry)
{
    m_entries.append(entry);
    if (!m_file.isOpen())
        return;
    m_file.write(QJsonDocument(lineOf(entry)).toJson(QJsonDocument::Compact));
    m_file.write("\n");
    if (!m_file.flush())
        qWarning() << "The host record" << QDir::toNativeSeparators(m_file.fileName())
                   << "could not be written:" << m_file.errorString();
}
