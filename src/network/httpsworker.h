#pragma once

#include "abstractworker.h"

#include <QVariantMap>

class HttpsAccessManager;

// Base of the workers that own one access manager: errors of its requests arrive at
// prepareHttpsError.
class HttpsWorker : public AbstractWorker
{
    Q_OBJECT
public:
    HttpsWorker();
    ~HttpsWorker() override;

public slots:
    void httpsError(QVariantMap error);

protected:
    // Logs the error's message at critical level.
    virtual void prepareHttpsError(const QVariantMap& error);
    // Connects the manager's errors to httpsError and gives it the terminal server's host
    // and port from the connection settings. Keeps no pointer to it.
    virtual void setAccessManager(HttpsAccessManager* manager);
};
