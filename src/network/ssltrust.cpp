/*
 * Sets up the process-wide TLS default and hands out copies of it. verifyingConfiguration() first
 * brings the default up to date; that step reads the environment variable, loads the PEM file it
 * names and remembers the path under a lock, so a repeated call with the same path costs only a
 * comparison. A file that is unreadable or holds no certificate is logged and leaves the list of
 * authorities alone.
 */
#include "ssltrust.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>

namespace SslTrust {

namespace {

QMutex g_lock;
// Tells "not yet applied" from "applied with the variable unset": both leave g_installedFile
// empty, and without the flag a first call with no variable would return before peer verification
// is set.
bool g_installed = false;
QString g_installedFile;

}  // namespace

QList<QSslCertificate> extraCaCertificates()
{
    const QString path = qEnvironmentVariable(kExtraCaVariable);
    if (path.isEmpty())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << QStringLiteral("Can't read the extra CA file %1: %2")
                                    .arg(QDir::toNativeSeparators(path), file.errorString());
        return {};
    }
    const QList<QSslCertificate> certificates = QSslCertificate::fromData(file.readAll(), QSsl::Pem);
    if (certificates.isEmpty())
        qWarning().noquote() << QStringLiteral("The extra CA file %1 holds no certificate")
                                    .arg(QDir::toNativeSeparators(path));
    return certificates;
}

void installDefaultConfiguration()
{
    QMutexLocker locker(&g_lock);
    const QString path = qEnvironmentVariable(kExtraCaVariable);
    if (g_installed && path == g_installedFile)
        return;
    // Recorded before the file is read, so a file that can't be read isn't tried again until the
    // variable names another path.
    g_installed = true;
    g_installedFile = path;

    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    const QList<QSslCertificate> extra = extraCaCertificates();
    if (!extra.isEmpty()) {
        // A list of our own replaces loading the system's on demand, so it holds both.
        configuration.setCaCertificates(QSslConfiguration::systemCaCertificates() + extra);
        qInfo().noquote() << QStringLiteral("Trusting %1 extra CA certificate(s) of %2")
                                 .arg(extra.size())
                                 .arg(QDir::toNativeSeparators(path));
    }
    QSslConfiguration::setDefaultConfiguration(configuration);
}

QSslConfiguration verifyingConfiguration()
{
    installDefaultConfiguration();
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    return configuration;
}

}  // namespace SslTrust
