/*
 * Reads and writes the server address and the proxy as separate keys of two settings groups, and
 * turns what the store holds into usable values. Ports go through storedNumber first and are
 * range-checked by their getter, so a damaged entry leads to a default and not to a truncated
 * number. The proxy password passes through UserDataProtection in both directions; a failure there
 * is logged and the other proxy values are still handled.
 */
#include "srvconnectionsettings.h"

#include "userdataprotection.h"

#include <QDebug>

#include <limits>

namespace {

const QString kConnectionGroup = QStringLiteral("CONNECTION");
const QString kProxyGroup = QStringLiteral("PROXI");

// The stored value as an unsigned number, or -1 when it is none.
qint64 storedNumber(const QVariant& value)
{
    bool ok = false;
    const qulonglong number = value.toULongLong(&ok);
    // A negative integer converts without an error but wraps round: -1 becomes 2^64 - 1. The limit
    // catches it, and also keeps the cast to qint64 below from overflowing.
    if (!ok || number > qulonglong(std::numeric_limits<qint64>::max()))
        return -1;
    return qint64(number);
}

}  // namespace

SrvConnectionSettings::SrvConnectionSettings()
    : AbstractSettingsClass(AbstractSettingsClass::applicationName(), AbstractSettingsClass::scope())
{ }

SrvConnectionSettings::~SrvConnectionSettings() = default;

QString SrvConnectionSettings::host() const
{
    return value(kConnectionGroup, QStringLiteral("host"), QLatin1String(kDefaultHost)).toString();
}

void SrvConnectionSettings::setHost(const QString& host)
{
    setValue(kConnectionGroup, QStringLiteral("host"), host);
}

quint16 SrvConnectionSettings::port() const
{
    const QVariant stored = value(kConnectionGroup, QStringLiteral("port"), int(kDefaultPort));
    const qint64 number = storedNumber(stored);
    // Checked before the cast to quint16, which would turn 65537 into port 1. A text such as "abc"
    // arrives here as -1 and takes the same way out.
    if (number < 1 || number > 65535) {
        qWarning() << "The stored server port" << stored.toString() << "is no port; using" << kDefaultPort;
        return kDefaultPort;
    }
    return quint16(number);
}

void SrvConnectionSettings::setPort(quint16 port)
{
    setValue(kConnectionGroup, QStringLiteral("port"), int(port));
}

int SrvConnectionSettings::downloadedProvidersCount() const
{
    return value(kConnectionGroup, QStringLiteral("downloaded_providers_count"),
                 kDefaultDownloadedProvidersCount)
        .toInt();
}

QNetworkProxy SrvConnectionSettings::proxy() const
{
    QNetworkProxy result;
    result.setHostName(value(kProxyGroup, QStringLiteral("host"), QStringLiteral("localhost")).toString());

    const QVariant storedPort = value(kProxyGroup, QStringLiteral("port"), 0);
    qint64 port = storedNumber(storedPort);
    // 70000 is logged and set to 0 here; the -1 of a value that is no number becomes 0 in the
    // setPort call.
    if (port > 65535) {
        qWarning() << "The stored proxy port" << storedPort.toString() << "is no port; using 0";
        port = 0;
    }
    result.setPort(port < 0 ? 0 : quint16(port));

    result.setUser(value(kProxyGroup, QStringLiteral("user"), QString()).toString());

    const QString storedPassword = value(kProxyGroup, QStringLiteral("password"), QString()).toString();
    QString password;
    QString error;
    if (!UserDataProtection::unprotect(storedPassword, &password, &error))
        qWarning() << "The stored proxy password can't be read, an empty one is used:" << error;
    result.setPassword(password);

    result.setType(QNetworkProxy::ProxyType(
        value(kProxyGroup, QStringLiteral("type"), int(QNetworkProxy::NoProxy)).toInt()));
    return result;
}

void SrvConnectionSettings::setProxy(const QNetworkProxy& proxy)
{
    setValue(kProxyGroup, QStringLiteral("host"), proxy.hostName());
    setValue(kProxyGroup, QStringLiteral("port"), int(proxy.port()));
    setValue(kProxyGroup, QStringLiteral("user"), proxy.user());

    QString stored;
    QString error;
    if (!UserDataProtection::protect(proxy.password(), &stored, &error))
        qWarning() << "The proxy password can't be protected, so it is not stored:" << error;
    // Written after a failure too, so that the password of the former proxy does not stay beside
    // the new host and user.
    setValue(kProxyGroup, QStringLiteral("password"), stored);

    setValue(kProxyGroup, QStringLiteral("type"), int(proxy.type()));
}
