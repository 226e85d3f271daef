#include "imageshttpshandler.h"

#include "networkfiles.h"
#include "qtlogger.h"

#include <QDebug>
#include <QFileInfo>
#include <QNetworkReply>

ImagesHttpsHandler::ImagesHttpsHandler(const QString& fileName, QObject* parent)
    : AbstractHttpsReplyHandler(parent)
    , m_fileName(fileName)
{ }

ImagesHttpsHandler::~ImagesHttpsHandler() = default;

bool ImagesHttpsHandler::prepareReply(const QVariant&)
{
    return true;
}

bool ImagesHttpsHandler::prepareReply(QNetworkReply* reply)
{
    if (!checkReply(reply))
        return false;

    for (const QNetworkReply::RawHeaderPair& header : reply->rawHeaderPairs()) {
        const bool cookie = header.first.compare("Set-Cookie", Qt::CaseInsensitive) == 0
            || header.first.compare("Cookie", Qt::CaseInsensitive) == 0;
        qDebug().noquote() << QString::fromLatin1(header.first)
                           << (cookie ? QStringLiteral("<cookie>") : QString::fromLatin1(header.second));
    }

    const QString folder = QFileInfo(m_fileName).absolutePath();
    makePath(folder, defaultFolderPermissions());

    const QByteArray body = reply->readAll();
    QFileDevice::FileError fileError = QFileDevice::NoError;
    QString errorText;
    if (!NetworkFiles::writeWholeFile(m_fileName, body, &fileError, &errorText)) {
        prepareError(fileError, errorText);
        emit error(m_error);
        return false;
    }
    emit downloaded();
    return true;
}
