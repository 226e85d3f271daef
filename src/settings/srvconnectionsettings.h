#pragma once

#include "abstractsettingsclass.h"

#include <QNetworkProxy>
#include <QString>

// Where the terminal server is and how it is reached: its host and port and the page size
// of the providers download (group "CONNECTION"), and the proxy through which the program
// goes out (group "PROXI"). The proxy password is kept in the per-user protected form.
class SrvConnectionSettings : public AbstractSettingsClass
{
public:
    // The terminal server of this deployment, used while no host is stored.
    static constexpr const char kDefaultHost[] = "terminal.quorvex.ru";
    static constexpr quint16 kDefaultPort = 443;
    static constexpr int kDefaultDownloadedProvidersCount = 512;

    SrvConnectionSettings();
    ~SrvConnectionSettings() override;

    QString host() const;
    void setHost(const QString& host);

    // A stored port that is no number or lies outside 1..65535 reads as 443 (logged).
    quint16 port() const;
    void setPort(quint16 port);

    int downloadedProvidersCount() const;

    // The stored proxy. A proxy port outside 0..65535 reads as 0, and a protected
    // password that cannot be opened reads as empty; both are logged.
    QNetworkProxy proxy() const;
    // Stores host, port, user, password (protected) and type of the proxy, in this order.
    // When the password cannot be protected an empty one is stored and the failure logged.
    void setProxy(const QNetworkProxy& proxy);
};
