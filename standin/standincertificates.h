#pragma once

#include <QString>

// The TLS files of a stand-in: a certificate authority of its own and a server
// certificate for "localhost" and 127.0.0.1 signed by it. The files of a folder are used
// when they are all there; otherwise they are made with the openssl command. The
// authority's private key is deleted once the server certificate is signed, so only the
// server's key stays (readable by its owner alone).
class StandinCertificates
{
public:
    explicit StandinCertificates(const QString& folder = QString());

    // Uses or makes the files; false with errorString() when openssl failed.
    bool prepare();
    QString errorString() const;

    QString folder() const;
    // The authority's certificate: the file that clients trust (PEM).
    QString caCertificateFile() const;
    QString serverCertificateFile() const;
    QString serverKeyFile() const;

    static constexpr const char* kCaFileName = "ca.pem";
    static constexpr const char* kCertificateFileName = "server.pem";
    static constexpr const char* kKeyFileName = "server.key";

private:
    bool runOpenssl(const QStringList& arguments);
    bool generate();

    QString m_folder;
    QString m_error;
};
