#pragma once

#include "abstracthttpsreplyhandler.h"

#include <QString>

// The handler of a file download: the body, as received, becomes the whole content of
// the target file, or the file stays as it was.
class ImagesHttpsHandler : public AbstractHttpsReplyHandler
{
    Q_OBJECT
public:
    explicit ImagesHttpsHandler(const QString& fileName, QObject* parent = nullptr);
    ~ImagesHttpsHandler() override;

    bool prepareReply(QNetworkReply* reply) override;
    bool prepareReply(const QVariant& data) override;

    QString fileName() const { return m_fileName; }

signals:
    void downloaded();

private:
    QString m_fileName;
};
