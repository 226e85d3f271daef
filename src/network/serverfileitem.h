#pragma once

#include <QString>
#include <QVariantMap>

// One entry of the server files mirror: a file of the dealer with its server id (0 or
// less while the server does not know it), description, unique id (a sound's file name
// in the mirror) and type (5: a sound).
class ServerFileItem
{
public:
    ServerFileItem();
    ServerFileItem(qint64 id, const QString& descr, const QString& uid, int type);

    qint64 id() const { return m_id; }
    void setId(qint64 id) { m_id = id; }
    QString descr() const { return m_descr; }
    void setDescr(const QString& descr) { m_descr = descr; }
    QString uid() const { return m_uid; }
    void setUid(const QString& uid) { m_uid = uid; }
    int type() const { return m_type; }
    void setType(int type) { m_type = type; }

    // Sets the fields whose keys are present.
    void fromMap(const QVariantMap& map);
    QVariantMap toMap() const;

    bool operator==(const ServerFileItem& other) const;
    bool operator!=(const ServerFileItem& other) const { return !(*this == other); }

    static constexpr int kSoundType = 5;

private:
    qint64 m_id = -1;
    QString m_descr;
    QString m_uid;
    int m_type = -1;
};
