#pragma once

// The host's record of its traffic with the plug-in: one JSON line per message that the
// plug-in sent, {"destination", "data"} (data that is no value is null), and one line per
// service answer that the host passed in, {"serviceMessage": message}, in their order.
// Each line is flushed as it is written; the lines are also kept for the caller.

#include <QFile>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

class HostRecord
{
public:
    // Writes the lines to the file as well (truncated first); false, with the reason, when
    // it does not open.
    bool open(const QString& path, QString* error);

    void pluginMessage(const QString& destination, const QVariant& data);
    void serviceMessage(const QVariantMap& message);

    QList<QJsonObject> lines() const { return m_lines; }
    // The lines of plug-in messages to the destination.
    QList<QJsonObject> linesTo(const QString& destination) const;

private:
    void append(const QJsonObject& line);

    QFile m_file;
    QList<QJsonObject> m_lines;
};
