#pragma once

// The host's record of its traffic with the plug-in: one JSON line per message that the
// plug-in sent, {"destination", "data"} (data that is no value is null), and one line per
// service answer that the host passed in, {"serviceMessage": message}, in their order.
// Each line is flushed as it is written; the lines are also kept for the caller. Without a
// file the messages are kept as they came and made JSON lines only when asked for.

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

    QList<QJsonObject> lines() const;
    // The lines of plug-in messages to the destination.
    QList<QJsonObject> linesTo(const QString& destination) const;

private:
    // A message as it came: a plug-in message to its destination, or a service answer.
    struct Entry
    {
        bool service = false;
        QString destination;
        QVariant data;
    };

    static QJsonObject lineOf(const Entry& entry);
    void append(const Entry& entry);

    QFile m_file;
    QList<Entry> m_entries;
};
