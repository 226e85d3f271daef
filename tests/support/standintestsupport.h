#pragma once

// Helpers of the tests that talk to the in-process stand-in terminal server: certificates
// in a temporary folder trusted through the designer's extra CA variable, a running
// stand-in, the connection settings pointed at it and the sample login as the session.

#include "abstractsettingsclass.h"
#include "appsession.h"
#include "connectionvalues.h"
#include "qtlogger.h"
#include "srvconnectionsettings.h"
#include "ssltrust.h"
#include "standincertificates.h"
#include "standinserver.h"
#include "terminalstandinservice.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

Q_DECLARE_METATYPE(StandinFault)

namespace StandinTestSupport {

// A stand-in terminal server with its own certificates.
class TerminalStandin
{
public:
    explicit TerminalStandin(const TerminalSampleOptions& options = TerminalSampleOptions())
        : m_service(std::make_shared<TerminalStandinService>(options))
    { }

    // Makes (or reuses) the certificates in the folder and starts serving.
    bool start(const QString& certificateFolder)
    {
        m_certificates = StandinCertificates(certificateFolder);
        if (!m_certificates.prepare()) {
            m_error = m_certificates.errorString();
            return false;
        }
        m_server = std::make_unique<StandinServer>(m_certificates);
        m_server->addService(m_service);
        if (!m_server->start()) {
            m_error = m_server->errorString();
            return false;
        }
        return true;
    }

    StandinServer& server() { return *m_server; }
    TerminalStandinService& service() { return *m_service; }
    const StandinCertificates& certificates() const { return m_certificates; }
    QString errorString() const { return m_error; }

    // The session of the sample login, online.
    AppSession loginSession() const
    {
        AppSession session;
        session.setUserName(m_service->userName());
        session.setPassword(m_service->password());
        session.setDealerId(m_service->dealerId());
        session.setBoxId(0);
        session.setOffline(false);
        return session;
    }

    // Makes the sample login the current session and this stand-in the terminal server
    // and the provider image server of the connection settings.
    void makeCurrent(int pageSize = SrvConnectionSettings::kDefaultDownloadedProvidersCount)
    {
        AppSession::setCurrentSession(loginSession());
        setConnection(QStringLiteral("127.0.0.1"), m_server->port(), pageSize);
    }

    static void setConnection(const QString& host, quint16 port,
                              int pageSize = SrvConnectionSettings::kDefaultDownloadedProvidersCount,
                              const QString& imagesHost = QStringLiteral("127.0.0.1"), int imagesPort = -1)
    {
        AbstractSettingsClass settings(AbstractSettingsClass::applicationName(),
                                       AbstractSettingsClass::scope());
        const QString group = QLatin1String(ConnectionValues::kGroup);
        settings.setValue(group, QLatin1String(ConnectionValues::kHostKey), host);
        settings.setValue(group, QLatin1String(ConnectionValues::kPortKey), port);
        settings.setValue(group, QLatin1String(ConnectionValues::kPageSizeKey), pageSize);
        settings.setValue(group, QLatin1String(ConnectionValues::kImagesHostKey), imagesHost);
        settings.setValue(group, QLatin1String(ConnectionValues::kImagesPortKey),
                          imagesPort < 0 ? port : imagesPort);
    }

private:
    std::shared_ptr<TerminalStandinService> m_service;
    StandinCertificates m_certificates;
    std::unique_ptr<StandinServer> m_server;
    QString m_error;
};

// Logs into daily files in the folder at every level, debug included, so that the
// secret check sees every line.
inline void startFullLog(const QString& folder)
{
    initLog(folder, 10, QtDebugMsg);
    setLogOutput(LogFile);
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=true"));
}

// Trusts the authority of the certificate folder for the rest of the test program.
inline void trustCertificates(const StandinCertificates& certificates)
{
    qputenv(SslTrust::kExtraCaVariable, QFile::encodeName(certificates.caCertificateFile()));
    SslTrust::installDefaultConfiguration();
}

// Every text of the files below the folder, concatenated.
inline QByteArray folderText(const QString& folder)
{
    QByteArray text;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            text += file.readAll();
    }
    return text;
}

// Fails the test when the log folder holds the password, the Base64 credentials of the
// session or an Authorization header.
// expectedPart is a text the logs must hold, to show that the requests were logged.
inline void verifyNoSecretIn(const QString& logFolder, const AppSession& session,
                             const QByteArray& expectedPart)
{
    const QByteArray logs = folderText(logFolder);
    QVERIFY2(logs.contains(expectedPart), "the logs lack what the requests logged");
    const QByteArray credentials = QStringLiteral("%1@%2:%3")
                                       .arg(session.userName())
                                       .arg(session.dealerId())
                                       .arg(session.password())
                                       .toUtf8();
    QVERIFY2(!logs.contains(session.password().toUtf8()), "a log holds the password");
    QVERIFY2(!logs.contains(credentials.toBase64()), "a log holds the Base64 credentials");
    QVERIFY2(!logs.contains(
                 QStringLiteral("%1:%2").arg(session.userName(), session.password()).toUtf8().toBase64()),
             "a log holds the Base64 challenge answer");
    QVERIFY2(!logs.contains("Authorization"), "a log holds an Authorization header");
}

}  // namespace StandinTestSupport
