/*
 * Writes the body of a finished download to its target file and tells the outcome by signal. A
 * reply that passes checkReply ends in either downloaded() or error(), so a caller can wait for
 * one of the two. The body is stored as raw bytes, which leaves the QVariant overload nothing to
 * do.
 */
#include "imageshttpshandler.h"

#include "filesafety.h"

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
        // Header names are case-insensitive in HTTP; the values of these two stay out of the log.
        const bool cookie = header.first.compare("Set-Cookie", Qt::CaseInsensitive) == 0
            || header.first.compare("Cookie", Qt::CaseInsensitive) == 0;
        qDebug().noquote() << QString::fromLatin1(header.first)
                           << (cookie ? QStringLiteral("<cookie>") : QString::fromLatin1(header.second));
    }

    // A folder that cannot be made shows as the file's open error below.
    FileSafety::makeFolder(QFileInfo(m_fileName).absolutePath());

    QString errorText;
    FileSafety::WriteStep failedStep = FileSafety::WriteStep::None;
    if (!FileSafety::writeFileAtomic(m_fileName, reply->readAll(), &errorText, FileSafety::kFilePermissions,
                                     &failedStep)) {
        // OpenError (5) is reported only when the open step failed; a failure at another step
        // becomes WriteError (2).
        prepareError(failedStep == FileSafety::WriteStep::Open ? QFileDevice::OpenError
                                                               : QFileDevice::WriteError,
                     errorText);
        emit error(m_error);
        return false;
    }
    emit downloaded();
    return true;
}
