#pragma once

#include "pelmarknamespace.h"

#include <QByteArray>
#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QVariantMap>

PELMARK_BEGIN_NAMESPACE

class IBoxFileLoader;

// One file that the terminal server holds for a dealer (project or skin package,
// form profile image, sound, ...). Plain value type with its server map form.
class BoxFileDescriptor
{
public:
    BoxFileDescriptor();
    explicit BoxFileDescriptor(const QVariantMap& map);
    BoxFileDescriptor(const BoxFileDescriptor& other);
    BoxFileDescriptor(BoxFileDescriptor&& other) noexcept;
    BoxFileDescriptor& operator=(const BoxFileDescriptor& other);
    BoxFileDescriptor& operator=(BoxFileDescriptor&& other) noexcept;
    ~BoxFileDescriptor();

    qint64 id() const { return m_id; }
    void setId(const qint64& id) { m_id = id; }

    qint64 dealerId() const { return m_dealerId; }
    void setDealerId(const qint64& dealerId) { m_dealerId = dealerId; }

    qint64 kindId() const { return m_kindId; }
    void setKindId(const qint64& kindId) { m_kindId = kindId; }

    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }

    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }

    QString url() const { return m_url; }
    void setUrl(const QString& url) { m_url = url; }

    QString dataHash() const { return m_dataHash; }
    void setDataHash(const QString& dataHash) { m_dataHash = dataHash; }

    qint64 dataSize() const { return m_dataSize; }
    void setDataSize(const qint64& dataSize) { m_dataSize = dataSize; }

    QString localUid() const { return m_localUid; }
    void setLocalUid(const QString& localUid) { m_localUid = localUid; }

    // The kind as the server map carries it; -1 for descriptors that did not come from a map.
    int kind() const { return m_kind; }
    void setKind(int kind) { m_kind = kind; }

    QList<BoxFileDescriptor> files() const { return m_files; }
    void setFiles(const QList<BoxFileDescriptor>& files) { m_files = files; }

    QVariantMap toVariantMap() const;

    // The bytes that dataHash spells in hexadecimal.
    QByteArray dataHashBytes() const;

    // Local path of the content as the installed loader gives it; null without a loader.
    QString filePath() const;

    static void setFileLoader(const QSharedPointer<IBoxFileLoader>& loader);
    static QSharedPointer<IBoxFileLoader> fileLoader();

    bool operator==(const BoxFileDescriptor& other) const;
    bool operator!=(const BoxFileDescriptor& other) const { return !(*this == other); }

private:
    qint64 m_id = 0;
    qint64 m_dealerId = 0;
    qint64 m_kindId = 0;
    QString m_name;
    QString m_title;
    QString m_url;
    QString m_dataHash;
    qint64 m_dataSize = 0;
    QString m_localUid = QStringLiteral("");
    int m_kind = -1;
    QList<BoxFileDescriptor> m_files;
};

PELMARK_END_NAMESPACE
