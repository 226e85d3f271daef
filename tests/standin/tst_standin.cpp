// The stand-in terminal server itself, reached with a plain Qt client over loopback
// HTTPS: its certificates, its record of requests, the credentials check, the paging of
// providers, gzip answers, the fault modes, stored uploads, and the program.

#include "gzipstreamwrapper.h"
#include "standintestsupport.h"
#include "ziparchive.h"

#include <QCryptographicHash>
#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QTimer>

#include <csignal>

using namespace StandinTestSupport;

namespace {

// One finished answer, copied out of the reply so that fetch() can delete the reply and its
// manager before the test looks at it.
struct Fetched
{
    // Stays 0 when the connection ended before a status line came, because the missing attribute
    // converts to 0.
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray body;
    // Empty when the server sent no such header; the gzip test relies on this to tell an announced
    // from an unannounced encoding.
    QByteArray contentEncoding;
    QByteArray setCookie;
};

// Joins the scheme and the Base64 of the UTF-8 text, as HTTP Basic wants it. An empty string still
// gives "Basic ", which is not empty, so fetch() would send it as a header; a request without
// credentials must pass an empty QByteArray instead.
QByteArray basic(const QString& credentials)
{
    return "Basic " + credentials.toUtf8().toBase64();
}

}  // namespace

// The tests share one server, started once, and talk to it over real HTTPS through fetch() or a
// manager of their own. Qt Test runs the slots in the order they are declared and cleanup() after
// each one and after each data row. Faults, recorded requests and gzip settings are reset there,
// but stored uploads stay, so a test must not assume an empty upload list.
class StandinTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void certificatesCoverLocalhostAndKeepTheirKeyPrivate();
    void givenCertificatesAreUsedAsTheyAre();
    void recordsMethodPathQueryOrderHeadersAndBody();
    void credentialsAreChecked_data();
    void credentialsAreChecked();
    void providersArePagedByCursor_data();
    void providersArePagedByCursor();
    void sampleDataIsComplete();
    void gzipWhenAsked();
    void faultModes_data();
    void faultModes();
    void faultsCanSkipAndCount();
    void endlessAndSilentAnswersEndWithTheServer();
    void uploadsAreStoredAndListed();
    void providerImagesAndFilesAreServed();
    void programPrintsItsAddressAndStops();

private:
    Fetched fetch(const QByteArray& method, const QString& pathAndQuery, const QByteArray& authorization,
                  const QByteArray& body = QByteArray(),
                  const QList<QPair<QByteArray, QByteArray>>& headers = {});
    QByteArray sampleAuthorization() const;

    // Declared before the server, so it is destroyed after it: the certificate folder still exists
    // while the server goes down.
    QTemporaryDir m_dir;
    TerminalStandin m_standin;
};

// A failed check here makes Qt Test skip all the test functions, so none of them has to ask
// whether the server runs. The certificates are handed to the trust setup after start() has
// succeeded with their folder.
void StandinTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY2(m_standin.start(m_dir.filePath(QStringLiteral("certs"))), qPrintable(m_standin.errorString()));
    trustCertificates(m_standin.certificates());
}

// Runs after a failed test too, so a fault or gzip mode can't leak into the next one. The
// certificate test, for example, sends two requests; without the clearing, the recording test
// after it would not find exactly one.
void StandinTest::cleanup()
{
    m_standin.server().clearFaults();
    m_standin.server().clearRequests();
    m_standin.server().setGzipMode(StandinServer::GzipMode::WhenAsked);
    m_standin.server().setContentEncodingName("gzip");
}

QByteArray StandinTest::sampleAuthorization() const
{
    // The cast drops the const of this method. That is well defined because m_standin itself is
    // not a const object, and the service is just read here.
    const auto& login = const_cast<TerminalStandin&>(m_standin).service();
    // Gives user name, "@", dealer id, ":" and password, the form of the "full credentials" row
    // below. Taking the parts from the running service keeps the other tests independent of the
    // literal values.
    return basic(
        QStringLiteral("%1@%2:%3").arg(login.userName()).arg(login.dealerId()).arg(login.password()));
}

// Sends one request and blocks in a local event loop until its reply has finished. It doesn't
// check anything itself: HTTP and network failures come back in the result, so tests can expect
// them. A new manager per call means that no connection or cookie is carried over from an earlier
// call.
Fetched StandinTest::fetch(const QByteArray& method, const QString& pathAndQuery,
                           const QByteArray& authorization, const QByteArray& body,
                           const QList<QPair<QByteArray, QByteArray>>& headers)
{
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(m_standin.server().baseUrl() + pathAndQuery));
    request.setSslConfiguration(SslTrust::verifyingConfiguration());
    // Ends the loop below if the server goes quiet for 20 seconds. The timeout counts time without
    // any transfer, so an endless answer would not trigger it; that test uses its own manager.
    request.setTransferTimeout(20000);
    if (!authorization.isEmpty())
        request.setRawHeader("Authorization", authorization);
    // Qt inflates on its own only what it asked for itself, and then takes a cut gzip
    // stream for a whole one; the tests ask for what they want to see.
    request.setRawHeader("Accept-Encoding", "identity");
    // Applied last, because setRawHeader() replaces an earlier value: a test that passes
    // Accept-Encoding "gzip" overrides the "identity" set above.
    for (const auto& header : headers)
        request.setRawHeader(header.first, header.second);
    QNetworkReply* reply = manager.sendCustomRequest(request, method, body);
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The reply can't finish before the loop runs, since its signals are delivered from an event
    // loop, so connecting after sending loses nothing.
    loop.exec();
    Fetched fetched;
    fetched.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    fetched.error = reply->error();
    // Read for failed requests as well; the body of a 500 answer is compared in the fault tests.
    fetched.body = reply->readAll();
    fetched.contentEncoding = reply->rawHeader("Content-Encoding");
    fetched.setCookie = reply->rawHeader("Set-Cookie");
    delete reply;
    return fetched;
}

void StandinTest::certificatesCoverLocalhostAndKeepTheirKeyPrivate()
{
    const StandinCertificates& certificates = m_standin.certificates();
    const QList<QSslCertificate> server = QSslCertificate::fromPath(certificates.serverCertificateFile());
    QCOMPARE(server.size(), 1);
    const auto names = server.first().subjectAlternativeNames();
    QVERIFY(names.values(QSsl::DnsEntry).contains(QStringLiteral("localhost")));
    QVERIFY(names.values(QSsl::IpAddressEntry).contains(QStringLiteral("127.0.0.1")));

    const QList<QSslCertificate> authority = QSslCertificate::fromPath(certificates.caCertificateFile());
    QCOMPARE(authority.size(), 1);
    QCOMPARE(server.first().issuerInfo(QSslCertificate::CommonName),
             authority.first().subjectInfo(QSslCertificate::CommonName));
    // The leaf comes first in the list, as verify() expects, and the host name is matched against
    // it. Comparing with an empty list makes any single error fail the test.
    QCOMPARE(QSslCertificate::verify(server + authority, QStringLiteral("localhost")), QList<QSslError>());

    // Only the server key stays, readable by its owner alone; the authority can't sign again.
    const QFileDevice::Permissions keyPermissions = QFile::permissions(certificates.serverKeyFile());
    QVERIFY(keyPermissions & QFileDevice::ReadOwner);
    QVERIFY(!(keyPermissions
              & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
                 | QFileDevice::WriteOther)));
    // The whole listing is compared, so an additional file, such as a key of the authority, fails
    // the test. The expected names are in the order of QDir::Name.
    QCOMPARE(
        QDir(certificates.folder()).entryList(QDir::Files, QDir::Name),
        (QStringList{QStringLiteral("ca.pem"), QStringLiteral("server.key"), QStringLiteral("server.pem")}));
    QVERIFY(!(QFile::permissions(certificates.folder()) & (QFileDevice::ReadOther | QFileDevice::ReadGroup)));

    // Over the wire both names verify.
    for (const QString& host : {QStringLiteral("localhost"), QStringLiteral("127.0.0.1")}) {
        // A new manager for each host forces a new handshake, so the second name is verified on
        // its own.
        QNetworkAccessManager manager;
        QNetworkRequest request(QUrl(QStringLiteral("https://%1:%2/static/providerimages/none.png")
                                         .arg(host)
                                         .arg(m_standin.server().port())));
        request.setSslConfiguration(SslTrust::verifyingConfiguration());
        QNetworkReply* reply = manager.get(request);
        QSignalSpy done(reply, &QNetworkReply::finished);
        QVERIFY(done.wait(20000));
        // A 404 is the wanted result: it can arrive only after the handshake has succeeded, while
        // a name that doesn't match would end in an SSL error. The request carries no credentials,
        // and the images path doesn't ask for them.
        QCOMPARE(reply->error(), QNetworkReply::ContentNotFoundError);
        delete reply;
    }
}

// Preparing a folder that already holds certificates must leave it unchanged, so that other
// servers can be started on it under the trust already set up. The endless-answer test and the
// program test depend on this.
void StandinTest::givenCertificatesAreUsedAsTheyAre()
{
    const QString folder = m_standin.certificates().folder();
    const QByteArray before = folderText(folder);
    StandinCertificates again(folder);
    QVERIFY(again.prepare());
    QCOMPARE(folderText(folder), before);

    QTemporaryDir other;
    // The subfolder doesn't exist yet, so prepare() has to create it. The new authority also needs
    // a different common name: issuers are looked up by subject name, and two authorities of the
    // same name could be confused.
    StandinCertificates fresh(other.filePath(QStringLiteral("c")));
    QVERIFY(fresh.prepare());
    QVERIFY(folderText(fresh.folder()) != before);
    QVERIFY(
        QSslCertificate::fromPath(fresh.caCertificateFile()).first().subjectInfo(QSslCertificate::CommonName)
        != QSslCertificate::fromPath(m_standin.certificates().caCertificateFile())
               .first()
               .subjectInfo(QSslCertificate::CommonName));
}

void StandinTest::recordsMethodPathQueryOrderHeadersAndBody()
{
    // The keys are deliberately out of alphabetical order, so a record kept in a sorted map would
    // fail. The escapes check the decoding: %20 becomes a space and the two bytes %C3%A4 become
    // the one character U+00E4.
    const Fetched fetched = fetch(
        "POST", QStringLiteral("/terminal-server/api/dsg/save_file_form?zeta=1&alpha=two%20words&mid=%C3%A4"),
        sampleAuthorization(), QByteArray("not a zip"), {{"X-Test", "yes"}});
    // The package is refused, yet the status is 200: the refusal is reported in the body, which is
    // checked at the end.
    QCOMPARE(fetched.status, 200);
    const QList<StandinRequest> requests = m_standin.server().requests();
    QCOMPARE(requests.size(), 1);
    const StandinRequest& request = requests.first();
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.path, QStringLiteral("/terminal-server/api/dsg/save_file_form"));
    QCOMPARE(request.queryKeys(),
             (QStringList{QStringLiteral("zeta"), QStringLiteral("alpha"), QStringLiteral("mid")}));
    QCOMPARE(request.queryValue(QStringLiteral("alpha")), QStringLiteral("two words"));
    QCOMPARE(request.queryValue(QStringLiteral("mid")), QString(QChar(0xE4)));
    // The raw query keeps the escapes exactly as sent, beside the decoded values above.
    QCOMPARE(request.rawQuery, QByteArray("zeta=1&alpha=two%20words&mid=%C3%A4"));
    // Sent as "X-Test" and looked up in lower case, because HTTP header names don't depend on
    // case.
    QCOMPARE(request.header("x-test"), QByteArray("yes"));
    QCOMPARE(request.header("Authorization"), sampleAuthorization());
    QCOMPARE(request.body, QByteArray("not a zip"));
    // The answer to a package that is no zip is an error object.
    QVERIFY(fetched.body.contains("\"error\""));
    QCOMPARE(m_standin.server().requestsTo(QStringLiteral("/terminal-server/api/dsg/save_file_form")).size(),
             1);
}

// The dealer id may be left out, as in the second row, but if it is given it has to match: 1002 is
// refused even with the right password.
void StandinTest::credentialsAreChecked_data()
{
    QTest::addColumn<QString>("credentials");
    QTest::addColumn<int>("status");
    QTest::newRow("full credentials") << QStringLiteral("operator@1001:Stand-in-2718") << 200;
    QTest::newRow("challenge answer") << QStringLiteral("operator:Stand-in-2718") << 200;
    QTest::newRow("wrong password") << QStringLiteral("operator@1001:wrong") << 401;
    QTest::newRow("wrong dealer") << QStringLiteral("operator@1002:Stand-in-2718") << 401;
    QTest::newRow("none") << QString() << 401;
}

void StandinTest::credentialsAreChecked()
{
    QFETCH(QString, credentials);
    QFETCH(int, status);
    // Tests for null, not for empty, so that the "none" row sends no Authorization header at all.
    // basic() of an empty string would still send one.
    const Fetched fetched = fetch("GET", QStringLiteral("/terminal-server/api/dsg/login?value=anyValue"),
                                  credentials.isNull() ? QByteArray() : basic(credentials));
    // Nothing answers the manager's authenticationRequired signal, so a refused request finishes
    // with its 401.
    QCOMPARE(fetched.status, status);
}

void StandinTest::providersArePagedByCursor_data()
{
    // 1100 providers, four per version from 100: index i has id 10000 + 3i, version 100 + i/4.
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("count");
    QTest::addColumn<qint64>("firstId");
    QTest::addColumn<qint64>("lastId");
    // 512 providers from index 0 end at index 511, with id 10000 + 3 * 511 = 11533 and version 100
    // + 511 / 4 = 227. These two values are the cursor of the next row.
    QTest::newRow("from the start") << QStringLiteral("lastObjVersion=0&count=512&lastId=0") << 512
                                    << qint64(10000) << qint64(10000 + 3 * 511);
    QTest::newRow("after a full page") << QStringLiteral("lastObjVersion=227&count=512&lastId=11533") << 512
                                       << qint64(11536) << qint64(11536 + 3 * 511);
    // Two full pages cover the indexes 0 to 1023, which leaves 1100 - 1024 = 76. They begin at id
    // 10000 + 3 * 1024 = 13072 and end at index 1099 with id 13297.
    QTest::newRow("the rest") << QStringLiteral("lastObjVersion=355&count=512&lastId=13069") << 76
                              << qint64(13072) << qint64(13297);
    // The cursor stands inside version 100, which has the ids 10000 to 10009. After 10003 the ids
    // 10006 and 10009 must still come; a server that compared versions alone would skip them or
    // repeat the first two.
    QTest::newRow("same version, lower id")
        << QStringLiteral("lastObjVersion=100&count=10&lastId=10003") << 10 << qint64(10006) << qint64(10033);
    // Id 0 is below all ids of version 101, so the page starts with that version's first provider,
    // index 4, id 10012.
    QTest::newRow("version from id 0")
        << QStringLiteral("lastObjVersion=101&count=3&lastId=0") << 3 << qint64(10012) << qint64(10018);
    // The cursor is the very last provider, so the answer is an empty list with status 200, not an
    // error.
    QTest::newRow("past the end") << QStringLiteral("lastObjVersion=374&count=512&lastId=13297") << 0
                                  << qint64(0) << qint64(0);
    QTest::newRow("count 0") << QStringLiteral("lastObjVersion=0&count=0&lastId=0") << 0 << qint64(0)
                             << qint64(0);
}

void StandinTest::providersArePagedByCursor()
{
    QFETCH(QString, query);
    QFETCH(int, count);
    QFETCH(qint64, firstId);
    QFETCH(qint64, lastId);
    const Fetched fetched = fetch("GET", QStringLiteral("/terminal-server/api/dsg/get_providers?") + query,
                                  sampleAuthorization());
    QCOMPARE(fetched.status, 200);
    const QVariantList page = QJsonDocument::fromJson(fetched.body).toVariant().toList();
    QCOMPARE(page.size(), count);
    // An empty page has no first or last entry to read, and the ids in such rows are mere fillers.
    if (count == 0)
        return;
    QCOMPARE(page.first().toMap().value(QStringLiteral("id")).toLongLong(), firstId);
    QCOMPARE(page.last().toMap().value(QStringLiteral("id")).toLongLong(), lastId);
    // In order of (objVersion, id).
    qint64 version = 0;
    qint64 id = 0;
    for (const QVariant& entry : page) {
        const QVariantMap provider = entry.toMap();
        const qint64 v = provider.value(QStringLiteral("objVersion")).toLongLong();
        const qint64 i = provider.value(QStringLiteral("id")).toLongLong();
        // Strictly greater, so a provider listed twice fails as well. Both values start at 0,
        // below the first version 100, so the first entry passes.
        QVERIFY(v > version || (v == version && i > id));
        version = v;
        id = i;
    }
}

// Reads the sample data directly, without HTTP, apart from the base URL that the form profiles
// need. Provider 0 has a barcode and provider 1 has none, so clients meet both shapes.
void StandinTest::sampleDataIsComplete()
{
    const TerminalSampleData& data = m_standin.service().data();
    const QVariantMap provider = data.provider(0);
    for (const char* key : {"id", "groupId", "groupName", "name", "objVersion", "parameters", "barcode",
                            "imageFileName", "imageHash"})
        QVERIFY2(provider.contains(QLatin1String(key)), key);
    QCOMPARE(provider.value(QStringLiteral("parameters")).toList().size(), 3);
    QCOMPARE(provider.value(QStringLiteral("barcode")).toMap().value(QStringLiteral("itm")).toList().size(),
             1);
    QVERIFY(!data.provider(1).contains(QStringLiteral("barcode")));
    // Every provider is valid JSON, and a page is the providers after the cursor in order.
    QJsonParseError error;
    const QJsonDocument page = QJsonDocument::fromJson(data.providersPageJson(0, 0, 1100), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(page.array().size(), 1100);
    // Index 77 is compared after a round trip through JSON, so the page and the single provider
    // can't drift apart.
    QCOMPARE(page.array().at(77).toObject().toVariantMap(), data.provider(77));
    // The last index gives 100 + 1099 / 4 = 374 in integer division, the version the paging rows
    // use for the end.
    QCOMPARE(page.array().at(1099).toObject().value(QStringLiteral("objVersion")).toInt(), 374);
    // The same options give the same data.
    QCOMPARE(TerminalSampleData(data.options()).provider(77), data.provider(77));

    // Form profiles with items and icon descriptors whose hash is the SHA-1 of their content.
    const QVariantList profiles = data.formProfiles(m_standin.server().baseUrl());
    QCOMPARE(profiles.size(), 2);
    const QVariantMap icon = profiles.first().toMap().value(QStringLiteral("img")).toMap();
    bool found = false;
    // The found flag separates an unknown id from a file whose content happens to be empty.
    const QByteArray content = data.fileContent(icon.value(QStringLiteral("id")).toLongLong(), &found);
    QVERIFY(found);
    QCOMPARE(icon.value(QStringLiteral("dataHash")).toString(),
             QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha1).toHex()));
    QCOMPARE(profiles.first().toMap().value(QStringLiteral("items")).toList().size(), 3);

    for (const char* kind : {"form", "skin", "audio", "video", "flash"})
        QVERIFY2(!data.files(QLatin1String(kind), QString()).isEmpty(), kind);
    QVERIFY(
        data.files(QStringLiteral("audio"), QString()).first().toMap().contains(QStringLiteral("localUid")));
}

// The plain answer is fetched first and serves as the reference for all later bodies, so the
// listing must not change between the requests.
void StandinTest::gzipWhenAsked()
{
    const QString path = QStringLiteral("/terminal-server/api/dsg/get_files_skin");
    const Fetched plain = fetch("GET", path, sampleAuthorization());
    QVERIFY(plain.contentEncoding.isEmpty());
    QVERIFY(QJsonDocument::fromJson(plain.body).isArray());

    const Fetched zipped
        = fetch("GET", path, sampleAuthorization(), QByteArray(), {{"Accept-Encoding", "gzip"}});
    QCOMPARE(zipped.contentEncoding, QByteArray("gzip"));
    QCOMPARE(GzipStreamWrapper::gzuncompress(zipped.body), plain.body);

    // Changes just the announced name; the request still asks for "gzip".
    m_standin.server().setContentEncodingName("x-gzip");
    QCOMPARE(fetch("GET", path, sampleAuthorization(), QByteArray(), {{"Accept-Encoding", "gzip"}})
                 .contentEncoding,
             QByteArray("x-gzip"));

    // The body is compressed although fetch() asks for "identity", and no header says so. A client
    // can notice this case from the bytes alone.
    m_standin.server().setGzipMode(StandinServer::GzipMode::Always);
    m_standin.server().setContentEncodingName(QByteArray());
    const Fetched unannounced = fetch("GET", path, sampleAuthorization());
    QVERIFY(unannounced.contentEncoding.isEmpty());
    QCOMPARE(GzipStreamWrapper::gzuncompress(unannounced.body), plain.body);

    // The opposite case: the client offers gzip and gets the plain bytes.
    m_standin.server().setGzipMode(StandinServer::GzipMode::Never);
    QCOMPARE(fetch("GET", path, sampleAuthorization(), QByteArray(), {{"Accept-Encoding", "gzip"}}).body,
             plain.body);
}

// Each fault is bound to one path, so that the test can check that another path still works. An
// empty body part means that the body is not compared.
void StandinTest::faultModes_data()
{
    QTest::addColumn<StandinFault>("fault");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("error");
    QTest::addColumn<QByteArray>("bodyPart");
    const QString path = QStringLiteral("/terminal-server/api/dsg/get_files_form");
    // To the network layer this is a success, status 200 without an error; only the body tells of
    // the failure.
    QTest::newRow("error object") << StandinFault::errorAnswer(path, 9, QStringLiteral("Update me")) << 200
                                  << int(QNetworkReply::NoError)
                                  << QByteArray(
                                         "{\"error\":{\"errorCode\":9,\"errorMessage\":\"Update me\"}}");
    QTest::newRow("401") << StandinFault::httpStatus(path, 401) << 401
                         << int(QNetworkReply::AuthenticationRequiredError) << QByteArray();
    QTest::newRow("500") << StandinFault::httpStatus(path, 500) << 500
                         << int(QNetworkReply::InternalServerError) << QByteArray("Stand-in fault");
    QTest::newRow("raw") << StandinFault::raw(path, "[1,2]", {{"X-Raw", "1"}}, 202) << 202
                         << int(QNetworkReply::NoError) << QByteArray("[1,2]");
    // The status line arrives before the connection is cut, so the status reads 200 while the
    // reply ends with an error. A client that looked at the status alone would take the partial
    // body for a full one.
    QTest::newRow("truncated") << StandinFault::truncated(path, 10) << 200
                               << int(QNetworkReply::RemoteHostClosedError) << QByteArray();
}

void StandinTest::faultModes()
{
    QFETCH(StandinFault, fault);
    QFETCH(int, status);
    QFETCH(int, error);
    QFETCH(QByteArray, bodyPart);
    m_standin.server().addFault(fault);
    const Fetched fetched
        = fetch("GET", QStringLiteral("/terminal-server/api/dsg/get_files_form"), sampleAuthorization());
    QCOMPARE(fetched.status, status);
    QCOMPARE(int(fetched.error), error);
    // contains() with an empty part would be true for any body, so such rows skip the check
    // openly.
    if (!bodyPart.isEmpty())
        QVERIFY2(fetched.body.contains(bodyPart), fetched.body.constData());
    // Other paths are left alone.
    QCOMPARE(
        fetch("GET", QStringLiteral("/terminal-server/api/dsg/get_files_skin"), sampleAuthorization()).status,
        200);
}

// Skip lets that many matching requests pass before the fault starts, and times limits how many it
// then hits. With 1 and 2, the first request passes, the second and third fail, and the fourth and
// fifth pass again.
void StandinTest::faultsCanSkipAndCount()
{
    const QString path = QStringLiteral("/terminal-server/api/dsg/get_files_audio");
    StandinFault fault = StandinFault::httpStatus(path, 500);
    fault.skip = 1;
    fault.times = 2;
    m_standin.server().addFault(fault);
    m_standin.server().addFault(StandinFault::setCookie(QString(), "session=abc; Path=/"));
    QList<int> statuses;
    for (int i = 0; i < 5; ++i)
        statuses << fetch("GET", path, sampleAuthorization()).status;
    QCOMPARE(statuses, (QList<int>{200, 500, 500, 200, 200}));
    // The sixth request shows that the cookie fault, added without a path or a limit, still works
    // after five requests, and the statuses above show that it leaves the answer itself alone.
    QCOMPARE(fetch("GET", path, sampleAuthorization()).setCookie, QByteArray("session=abc; Path=/"));
}

void StandinTest::endlessAndSilentAnswersEndWithTheServer()
{
    // A second stand-in, so that stopping it ends what hangs.
    TerminalStandin other;
    // Uses the certificate folder of the shared server, so the trust set up in initTestCase()
    // covers this one too.
    QVERIFY(other.start(m_standin.certificates().folder()));
    other.server().addFault(StandinFault::endless(QString()));
    other.server().addFault(StandinFault::silence(QStringLiteral("/silent")));

    QNetworkAccessManager manager;
    QNetworkRequest endless(QUrl(other.server().baseUrl() + QStringLiteral("/endless")));
    endless.setSslConfiguration(SslTrust::verifyingConfiguration());
    QNetworkReply* reply = manager.get(endless);
    qint64 received = 0;
    // Taking the data out at once keeps the reply's buffer from growing with an answer that has no
    // end.
    connect(reply, &QNetworkReply::readyRead, this, [&] { received += reply->readAll().size(); });
    QTRY_VERIFY_WITH_TIMEOUT(received > 1024 * 1024, 20000);
    QVERIFY(!reply->isFinished());

    QNetworkRequest silent(QUrl(other.server().baseUrl() + QStringLiteral("/silent")));
    silent.setSslConfiguration(SslTrust::verifyingConfiguration());
    QNetworkReply* quiet = manager.get(silent);
    // Waits until the server has recorded the request. Without this, the check for silence below
    // could pass simply because the request had not arrived yet.
    QTRY_COMPARE_WITH_TIMEOUT(other.server().requestsTo(QStringLiteral("/silent")).size(), 1, 20000);
    QTest::qWait(200);
    QVERIFY(!quiet->isFinished());

    QElapsedTimer timer;
    timer.start();
    // Neither request has a transfer timeout, so the closing of the server's connections is what
    // ends them. stop() has to return promptly with both still open; the clients notice
    // afterwards, when the event loop runs again.
    other.server().stop();
    QVERIFY(timer.elapsed() < 5000);
    QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished() && quiet->isFinished(), 20000);
    delete reply;
    delete quiet;
}

// Follows one sound through the whole path: packed as a zip, posted, kept as an upload, listed
// with its new id and served again. The content file is named after the dataHash in info.json.
void StandinTest::uploadsAreStoredAndListed()
{
    QTemporaryDir work;
    const QString sound = work.filePath(QStringLiteral("0123abcd"));
    {
        // The inner block closes the file at its end, which flushes it. Otherwise the archive
        // could be packed from a file still missing its buffered bytes.
        QFile file(sound);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("RIFF sound");
    }
    {
        QFile info(work.filePath(QStringLiteral("info.json")));
        QVERIFY(info.open(QIODevice::WriteOnly));
        info.write(
            R"({"id": null, "title": "Bell", "dataHash": "0123abcd", "name": "audio_x", "localUid": "bell-uid"})");
    }
    Zip zip;
    const QString archive = work.filePath(QStringLiteral("send.zip"));
    QCOMPARE(zip.createArchive(archive), Zip::Ok);
    QCOMPARE(zip.addFile(sound), Zip::Ok);
    QCOMPARE(zip.addFile(work.filePath(QStringLiteral("info.json"))), Zip::Ok);
    // A zip's directory is written at its end, so the archive must be closed before its bytes are
    // read.
    QCOMPARE(zip.closeArchive(), Zip::Ok);
    QFile packed(archive);
    QVERIFY(packed.open(QIODevice::ReadOnly));
    const QByteArray body = packed.readAll();

    const Fetched answer = fetch("POST", QStringLiteral("/terminal-server/api/dsg/save_file_audio"),
                                 sampleAuthorization(), body, {{"Content-Type", "application/octet-stream"}});
    QCOMPARE(answer.status, 200);
    // Goes through QVariant to get 64 bits. An answer without an id, such as an error object,
    // gives 0 and fails the next check.
    const qint64 id
        = QJsonDocument::fromJson(answer.body).object().value(QStringLiteral("id")).toVariant().toLongLong();
    QVERIFY(id > 0);

    const QList<StandinUpload> uploads = m_standin.service().uploads();
    QVERIFY(!uploads.isEmpty());
    // Looks at the last upload because the list may hold some from earlier tests. The body must be
    // kept byte for byte.
    QCOMPARE(uploads.last().body, body);
    // The entries are bare file names, although addFile() was given full paths.
    QCOMPARE(uploads.last().entries, (QStringList{QStringLiteral("0123abcd"), QStringLiteral("info.json")}));
    QCOMPARE(uploads.last().info.value(QStringLiteral("localUid")).toString(), QStringLiteral("bell-uid"));

    const QVariantList audio
        = QJsonDocument::fromJson(
              fetch("GET", QStringLiteral("/terminal-server/api/dsg/get_files_audio"), sampleAuthorization())
                  .body)
              .toVariant()
              .toList();
    // Stays empty if no entry has the uid; its id then reads as 0 and the comparison below fails.
    QVariantMap listed;
    for (const QVariant& entry : audio) {
        if (entry.toMap().value(QStringLiteral("localUid")) == QStringLiteral("bell-uid"))
            listed = entry.toMap();
    }
    QCOMPARE(listed.value(QStringLiteral("id")).toLongLong(), id);
    QCOMPARE(listed.value(QStringLiteral("title")).toString(), QStringLiteral("Bell"));
    const Fetched content
        = fetch("GET", QStringLiteral("/terminal-server/files/%1").arg(id), sampleAuthorization());
    // The file is served unpacked: the sound itself, not the archive that brought it.
    QCOMPARE(content.body, QByteArray("RIFF sound"));
}

void StandinTest::providerImagesAndFilesAreServed()
{
    const TerminalSampleData& data = m_standin.service().data();
    // Index 0 lists "prov_10000" (no dot): the client asks for it with ".png".
    QCOMPARE(data.providerImageName(0), QStringLiteral("prov_10000"));
    // Images are fetched without credentials here, unlike the files further down.
    const Fetched image = fetch("GET", QStringLiteral("/static/providerimages/prov_10000.png"), QByteArray());
    QCOMPARE(image.status, 200);
    QVERIFY(image.body.startsWith("\x89PNG"));
    // The listed hash is the MD5 of the image in hex, followed by "#1", so a client has to split
    // off the suffix before comparing.
    QCOMPARE(QString::fromLatin1(QCryptographicHash::hash(image.body, QCryptographicHash::Md5).toHex())
                 + QStringLiteral("#1"),
             data.providerImageHash(0));
    QCOMPARE(fetch("GET", QStringLiteral("/static/providerimages/prov_10000"), QByteArray()).status, 404);
    QCOMPARE(fetch("GET", QStringLiteral("/static/providerimages/shared.png"), QByteArray()).status, 200);

    const qint64 fileId = data.fileId(QStringLiteral("form"), 0);
    // The same file is asked for twice, first without credentials and then with them, which shows
    // that the 401 comes from the missing login and not from the id.
    QCOMPARE(fetch("GET", QStringLiteral("/terminal-server/files/%1").arg(fileId), QByteArray()).status, 401);
    bool found = false;
    QCOMPARE(
        fetch("GET", QStringLiteral("/terminal-server/files/%1").arg(fileId), sampleAuthorization()).body,
        data.fileContent(fileId, &found));
    QCOMPARE(fetch("GET", QStringLiteral("/terminal-server/files/1"), sampleAuthorization()).status, 404);
}

// Starts the server as a separate process and learns its address from its output, as a user would.
// If a check fails early, the QProcess destructor kills the program, so it doesn't outlive the
// test.
void StandinTest::programPrintsItsAddressAndStops()
{
    QTemporaryDir work;
    const QString pidFile = work.filePath(QStringLiteral("standin.pid"));
    QProcess program;
    // Port 0 lets the system choose a free port, which avoids clashes with the shared server. The
    // existing certificate folder keeps the program's certificate trusted here.
    program.start(QStringLiteral(PELMARK_STANDIN_PROGRAM),
                  {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--cert-dir"),
                   m_standin.certificates().folder(), QStringLiteral("--pid-file"), pidFile,
                   QStringLiteral("--providers"), QStringLiteral("5")});
    QVERIFY(program.waitForStarted(20000));
    QByteArray output;
    // Each read returns just the new bytes, and the text may arrive in pieces, so they are
    // collected across the tries. All the lines checked below must have been printed by the time
    // this one is read.
    QTRY_VERIFY_WITH_TIMEOUT((output += program.readAllStandardOutput()).contains("trust it with"), 20000);
    const QString text = QString::fromUtf8(output);
    QVERIFY2(text.contains(QStringLiteral("ca certificate: ") + m_standin.certificates().caCertificateFile()),
             qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("login: operator")));
    QVERIFY(text.contains(QStringLiteral("dealer id: 1001")));
    QVERIFY(text.contains(QStringLiteral("password: Stand-in-2718")));
    QVERIFY(text.contains(QStringLiteral("PELMARK_EXTRA_CA_FILE=")));
    const QRegularExpression address(QStringLiteral("address: (https://127\\.0\\.0\\.1:\\d+)"));
    // Empty when the pattern doesn't match, which the next check catches.
    const QString base = address.match(text).captured(1);
    QVERIFY(!base.isEmpty());

    QFile pid(pidFile);
    QVERIFY(pid.open(QIODevice::ReadOnly));
    QCOMPARE(pid.readAll().trimmed().toLongLong(), program.processId());
    pid.close();

    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(
        base + QStringLiteral("/terminal-server/api/dsg/get_providers?lastObjVersion=0&count=10&lastId=0")));
    request.setSslConfiguration(SslTrust::verifyingConfiguration());
    request.setRawHeader("Authorization", sampleAuthorization());
    QNetworkReply* reply = manager.get(request);
    QSignalSpy done(reply, &QNetworkReply::finished);
    QVERIFY(done.wait(20000));
    // Ten are asked for and five come, the number given by --providers. The login of the shared
    // server is accepted too, so both use the same sample credentials.
    QCOMPARE(QJsonDocument::fromJson(reply->readAll()).array().size(), 5);
    delete reply;

    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    QVERIFY(program.waitForFinished(20000));
    // An unhandled SIGTERM would count as a crash exit. A normal exit with code 0 and a removed
    // pid file show that the program catches the signal and shuts down in order.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY(!QFile::exists(pidFile));
}

// Runs with a QCoreApplication: the event loop that the network classes need, but no display.
QTEST_GUILESS_MAIN(StandinTest)
#include "tst_standin.moc"
