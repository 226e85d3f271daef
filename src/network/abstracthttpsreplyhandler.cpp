/*
 * Takes a finished network reply through a chain of checks and hands the parsed JSON to the
 * subclass. The order is transport failure, inflation, parsing, then an error reported by the
 * server. A step that fails fills m_error, emits error() and ends the chain with false, so the
 * subclass sees only replies that passed them all.
 */
#include "abstracthttpsreplyhandler.h"

#include "gzipstreamwrapper.h"
#include "httpsaccessmanager.h"
#include "serverreplykeys.h"

#include <QDebug>
#include <QJsonDocument>
#include <QNetworkReply>

AbstractHttpsReplyHandler::AbstractHttpsReplyHandler(QObject* parent)
    : QObject(parent)
    , m_maxBodySize(HttpsAccessManager::kMaxReplySize)
{ }

AbstractHttpsReplyHandler::~AbstractHttpsReplyHandler() = default;

void AbstractHttpsReplyHandler::prepareError(int code, const QString& message)
{
    m_error.insert(QLatin1String(ServerReplyKeys::kErrorCode), code);
    m_error.insert(QLatin1String(ServerReplyKeys::kErrorMessage), message);
    qWarning().noquote() << code << QStringLiteral("\"%1\"").arg(message);
}

bool AbstractHttpsReplyHandler::checkReply(QNetworkReply* reply)
{
    if (!reply) {
        prepareError(-1, tr("Unknown error"));
        emit error(m_error);
        return false;
    }
    // Tested before the reply's own error, which may be set as well and would hide the more exact
    // reason.
    const QVariant failureCode = reply->property(kFailureCodeProperty);
    if (failureCode.isValid()) {
        prepareError(failureCode.toInt(), reply->property(kFailureTextProperty).toString());
        emit error(m_error);
        return false;
    }
    if (reply->error() != QNetworkReply::NoError) {
        prepareError(reply->error(), reply->errorString());
        emit error(m_error);
        return false;
    }
    return true;
}

bool AbstractHttpsReplyHandler::prepareReply(QNetworkReply* reply)
{
    if (!checkReply(reply))
        return false;

    QByteArray body = reply->readAll();
    qDebug() << "Reply bytes received:" << body.size();
    if (reply->rawHeader("Content-Encoding").contains("gzip")) {
        bool tooLarge = false;
        // A small compressed body can inflate to many times its size, so the limit is applied to
        // the output here.
        body = GzipStreamWrapper::gzuncompress(body, m_maxBodySize, &tooLarge);
        if (tooLarge) {
            prepareError(-1, tr("The inflated reply is larger than %1 bytes").arg(m_maxBodySize));
            emit error(m_error);
            return false;
        }
    }

    QJsonParseError parseError;
    // An empty body is a parse error too, so a reply without content counts as a failure.
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        qCritical().noquote() << QStringLiteral("\"%1\"").arg(parseError.errorString());
        prepareError(-1, parseError.errorString());
        emit error(m_error);
        return false;
    }
    const QVariant result = document.toVariant();

    const QString errorKey = QLatin1String(ServerReplyKeys::kError);
    if (result.type() == QVariant::Map && result.toMap().contains(errorKey)) {
        // Replaces the whole map, unlike prepareError(). The server's code is shifted by the base:
        // 7 becomes base + 7, and a missing code or an error that is no object gives the base
        // itself.
        m_error = result.toMap().value(errorKey).toMap();
        const quint32 serverCode = m_error.value(QLatin1String(ServerReplyKeys::kErrorCode)).toUInt();
        m_error.insert(QLatin1String(ServerReplyKeys::kErrorCode),
                       static_cast<quint32>(serverCode + ServerReplyKeys::kServerCodeBase));
        emit error(m_error);
        return false;
    }
    return prepareReply(result);
}
