#include "hostrecord.h"

#include <QDebug>
#include <QDir>
#include <QJsonDocument>
#include <QJsonValue>

bool HostRecord::open(const QString& path, QString* error)
{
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
    append({{QStringLiteral("destination"), destination},
            {QStringLiteral("data"), QJsonValue::fromVariant(data)}});
}

void HostRecord::serviceMessage(const QVariantMap& message)
{
    append({{QStringLiteral("serviceMessage"), QJsonObject::fromVariantMap(message)}});
}

QList<QJsonObject> HostRecord::linesTo(const QString& destination) const
{
    QList<QJsonObject> found;
    for (const QJsonObject& line : m_lines) {
        if (line.contains(QLatin1String("destination"))
            && line.value(QLatin1String("destination")).toString() == destination)
            found.append(line);
    }
    return found;
}

void HostRecord::append(const QJsonObject& line)
{
    m_lines.append(line);
    if (!m_file.isOpen())
        return;
    m_file.write(QJsonDocument(line).toJson(QJsonDocument::Compact));
    m_file.write("\n");
    if (!m_file.flush())
        qWarning() << "The host record" << QDir::toNativeSeparators(m_file.fileName())
                   << "could not be written:" << m_file.errorString();
}
