/*
 * Passes a reply's decoded result on through dataLoaded() when its type is the expected one, and
 * otherwise ends it as error -1 with both type names in the text.
 */
#include "httpsreplyhandler.h"

#include <QDebug>

HttpsReplyHandler::HttpsReplyHandler(QObject* parent)
    : AbstractHttpsReplyHandler(parent)
{ }

HttpsReplyHandler::~HttpsReplyHandler() = default;

bool HttpsReplyHandler::prepareReply(const QVariant& data)
{
    qDebug() << "Result type:" << data.typeName() << "expected:" << QVariant::typeToName(m_expectedType);
    // An invalid value fails even when every type is accepted.
    if (data.isValid() && (m_expectedType == QVariant::Invalid || data.type() == m_expectedType)) {
        emit dataLoaded(data);
        return true;
    }
    prepareError(-1,
                 tr("Incorrect result type: %1. %2 expected")
                     .arg(QString::fromLatin1(data.typeName()),
                          QString::fromLatin1(QVariant::typeToName(m_expectedType))));
    emit error(m_error);
    return false;
}
