#pragma once

#include <QList>
#include <QSslCertificate>
#include <QSslConfiguration>

// The certificate authorities the designer trusts: the system's, plus those of one PEM
// file that the environment variable PELMARK_EXTRA_CA_FILE may name (how tests and a
// person trust a stand-in server). The file only adds trust anchors; peers are always
// verified.
namespace SslTrust {

inline constexpr const char kExtraCaVariable[] = "PELMARK_EXTRA_CA_FILE";

// The certificates of the named file; empty when the variable is unset or the file
// holds none (logged).
QList<QSslCertificate> extraCaCertificates();

// Makes the process-wide default TLS configuration trust the system's authorities and
// the extra ones, with peer verification. Applied again only when the variable changed.
void installDefaultConfiguration();

// The default TLS configuration after installDefaultConfiguration().
QSslConfiguration verifyingConfiguration();

}  // namespace SslTrust
