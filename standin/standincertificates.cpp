/*
 * Builds the paths of the TLS files in one folder and, when any of the three is missing, makes the
 * whole set by running openssl. prepare() is the way in: it checks the folder, returns early when
 * the files are there, and otherwise hands over to generate(), which runs its commands one after
 * another through runOpenssl(). A failing step leaves its text in m_error, which the next
 * prepare() clears.
 */
#include "standincertificates.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>

namespace {

// Applied to the start and to the run separately, so one command can hold the caller for up to two
// minutes.
constexpr int kOpensslTimeoutMs = 60000;

const QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// A folder needs the execute bit as well, or its owner could not open the files in it.
const QFileDevice::Permissions kPrivateFolder = kOwnerOnly | QFileDevice::ExeOwner;

// Clients that connect by number compare the address with IP entries, not with DNS ones, so both
// forms are listed.
const char kServerExtensions[] = "subjectAltName=DNS:localhost,IP:127.0.0.1\n"
                                 "basicConstraints=critical,CA:FALSE\n"
                                 "keyUsage=critical,digitalSignature,keyEncipherment\n"
                                 "extendedKeyUsage=serverAuth\n";

// The shift drops one bit, so the largest result is 7fffffffffffffff: a serial number made from it
// stays positive and fits eight bytes.
QString randomHex()
{
    return QString::number(QRandomGenerator::system()->generate64() >> 1, 16);
}

}  // namespace

// cleanPath drops a trailing slash: "certs/" becomes "certs", and the files become "certs/ca.pem"
// and so on.
StandinCertificates::StandinCertificates(const QString& folder)
    : m_folder(QDir::cleanPath(folder))
{ }

QString StandinCertificates::errorString() const
{
    return m_error;
}

QString StandinCertificates::folder() const
{
    return m_folder;
}

QString StandinCertificates::caCertificateFile() const
{
    return m_folder + QLatin1Char('/') + QLatin1String(kCaFileName);
}

QString StandinCertificates::serverCertificateFile() const
{
    return m_folder + QLatin1Char('/') + QLatin1String(kCertificateFileName);
}

QString StandinCertificates::serverKeyFile() const
{
    return m_folder + QLatin1Char('/') + QLatin1String(kKeyFileName);
}

bool StandinCertificates::prepare()
{
    m_error.clear();
    // With an empty folder the paths would begin at the root, as in "/ca.pem".
    if (m_folder.isEmpty() || m_folder == QLatin1String(".")) {
        m_error = QStringLiteral("No certificate folder given");
        return false;
    }
    // One missing file means making all three again: the authority's key is gone, so no new server
    // certificate could be signed to match the old ca.pem.
    if (QFileInfo::exists(caCertificateFile()) && QFileInfo::exists(serverCertificateFile())
        && QFileInfo::exists(serverKeyFile()))
        return true;
    if (!QDir().mkpath(m_folder)) {
        m_error = QStringLiteral("Can't create the certificate folder %1")
                      .arg(QDir::toNativeSeparators(m_folder));
        return false;
    }
    // Done before generate(), so that the folder is already closed to others while the keys are
    // being written.
    QFile::setPermissions(m_folder, kPrivateFolder);
    return generate();
}

// Runs one command to its end and blocks meanwhile. The working directory is the folder, which is
// why generate() can pass bare file names. The merged channels put openssl's error output into
// m_error.
bool StandinCertificates::runOpenssl(const QStringList& arguments)
{
    QProcess process;
    process.setWorkingDirectory(m_folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("openssl"), arguments);
    if (!process.waitForStarted(kOpensslTimeoutMs)) {
        m_error = QStringLiteral("Can't run openssl: %1").arg(process.errorString());
        return false;
    }
    if (!process.waitForFinished(kOpensslTimeoutMs) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        m_error = QStringLiteral("openssl %1 failed: %2")
                      .arg(arguments.value(0), QString::fromLocal8Bit(process.readAll()).trimmed());
        return false;
    }
    return true;
}

bool StandinCertificates::generate()
{
    const QString caKey = QStringLiteral("ca.key");
    const QString request = QStringLiteral("server.csr");
    const QString extensions = QStringLiteral("server.ext");
    const QStringList ecKey{QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                            QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};

    // Each authority gets a name of its own, so that two stand-ins never share one.
    bool ok = runOpenssl(
        QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ecKey
        + QStringList{QStringLiteral("-keyout"), caKey, QStringLiteral("-out"), QLatin1String(kCaFileName),
                      QStringLiteral("-days"), QStringLiteral("3650"), QStringLiteral("-subj"),
                      QStringLiteral("/CN=Pelmark stand-in CA %1").arg(randomHex()),
                      QStringLiteral("-addext"), QStringLiteral("basicConstraints=critical,CA:TRUE"),
                      QStringLiteral("-addext"), QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")});
    // Also done after a failed command, which may have left a key behind; for a missing file the
    // call just returns false.
    QFile::setPermissions(m_folder + QLatin1Char('/') + caKey, kOwnerOnly);
    if (ok)
        ok = runOpenssl(QStringList{QStringLiteral("req")} + ecKey
                        + QStringList{QStringLiteral("-keyout"), QLatin1String(kKeyFileName),
                                      QStringLiteral("-out"), request, QStringLiteral("-subj"),
                                      QStringLiteral("/CN=localhost")});
    QFile::setPermissions(serverKeyFile(), kOwnerOnly);
    if (ok) {
        QFile ext(m_folder + QLatin1Char('/') + extensions);
        ok = ext.open(QIODevice::WriteOnly | QIODevice::Truncate) && ext.write(kServerExtensions) > 0;
        // Closing flushes the text to disk before openssl, a process of its own, reads it.
        ext.close();
        if (!ok)
            m_error = QStringLiteral("Can't write %1").arg(QDir::toNativeSeparators(ext.fileName()));
    }
    // The extensions are given here because the request made above carries none of them. An
    // explicit serial number spares openssl a serial file in the folder.
    if (ok)
        ok = runOpenssl(
            QStringList{QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), request,
                        QStringLiteral("-CA"), QLatin1String(kCaFileName), QStringLiteral("-CAkey"), caKey,
                        QStringLiteral("-set_serial"), QStringLiteral("0x") + randomHex(),
                        QStringLiteral("-days"), QStringLiteral("825"), QStringLiteral("-out"),
                        QLatin1String(kCertificateFileName), QStringLiteral("-extfile"), extensions});

    // Nothing can be signed with this authority again.
    for (const QString& name : {caKey, request, extensions})
        QFile::remove(m_folder + QLatin1Char('/') + name);
    // A partial set must not stay. If only ca.pem was missing and the second command failed, the
    // new ca.pem would sit beside the old server.pem, and the next prepare() would accept the
    // three as complete.
    if (!ok) {
        for (const char* name : {kCaFileName, kCertificateFileName, kKeyFileName})
            QFile::remove(m_folder + QLatin1Char('/') + QLatin1String(name));
    }
    return ok;
}
