/*
 * Links a worker to an access manager: the terminal server's address goes in, and errors come back
 * through httpsError to the virtual prepareHttpsError, which a subclass may override.
 */
#include "httpsworker.h"

#include "connectionvalues.h"
#include "httpsaccessmanager.h"
#include "serverreplykeys.h"

#include <QDebug>

HttpsWorker::HttpsWorker()
    : AbstractWorker(nullptr)
{ }

HttpsWorker::~HttpsWorker() = default;

void HttpsWorker::httpsError(QVariantMap error)
{
    prepareHttpsError(error);
}

void HttpsWorker::prepareHttpsError(const QVariantMap& error)
{
    qCritical().noquote() << QStringLiteral("\"%1\" \"%2\"")
                                 .arg(tr("Server error: "),
                                      error.value(QLatin1String(ServerReplyKeys::kErrorMessage)).toString());
}

void HttpsWorker::setAccessManager(HttpsAccessManager* manager)
{
    if (!manager)
        return;
    // Call once per manager: a second call would connect again, and each error would arrive twice.
    connect(manager, &HttpsAccessManager::error, this, &HttpsWorker::httpsError);
    const ConnectionValues values = ConnectionValues::read();
    manager->setServer(values.host, values.port);
}
