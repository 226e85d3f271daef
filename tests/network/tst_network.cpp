// The request layer, the reply handlers and the terminal server API against the
// in-process stand-in over loopback HTTPS: what each call sends (read back from the
// stand-in's record), what each bad reply becomes, the limits every request has, TLS
// verification, credentials, cookies and file downloads.

#include "appfolders.h"
#include "boxdataaccessmanager.h"
#include "gzipstreamwrapper.h"
#include "httpsreplyhandler.h"
#include "imagesaccessmanager.h"
#include "imageshttpshandler.h"
#include "programversion.h"
#include "qtlogger.h"
#include "serverreplykeys.h"
#include "srvconnectionsettings.h"
#include "standintestsupport.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <csignal>
#include <sys/resource.h>

using namespace StandinTestSupport;

namespace {

// Collects the log messages while it lives, passing them on to the installed handler.
class MessageCapture
{
public:
    // The pointer is set before the handler is installed because handle() drops every message that
    // arrives while s_current is null.
    MessageCapture()
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&MessageCapture::handle);
    }
    // Undoes the constructor in reverse: the previous handler takes over first, so no message
    // reaches handle() after s_current is cleared.
    ~MessageCapture()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    QStringList lines(QtMsgType type) const { return m_lines.value(type); }
    // Matches a part of a line, not the whole line, and looks only at messages of the given type.
    // A warning is not found when critical messages are asked for.
    bool has(QtMsgType type, const QString& part) const
    {
        for (const QString& line : m_lines.value(type)) {
            if (line.contains(part))
                return true;
        }
        return false;
    }

private:
    // Has to be static because qInstallMessageHandler takes a plain function pointer, so it finds
    // its object through s_current. Passing the text on to m_previous keeps the log file complete
    // while a capture is active.
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (s_current) {
            s_current->m_lines[type] << text;
            if (s_current->m_previous)
                s_current->m_previous(type, context, text);
        }
    }

    // There is one slot for the whole process, so only one capture may live at a time. End its
    // scope before creating another.
    static MessageCapture* s_current;
    QtMessageHandler m_previous = nullptr;
    QHash<QtMsgType, QStringList> m_lines;
};

MessageCapture* MessageCapture::s_current = nullptr;

// How a request ended. If neither signal came in time, both flags stay false, so tests check the
// flag they expect instead of inferring it from the other one.
struct Outcome
{
    bool loaded = false;
    QVariant data;
    bool failed = false;
    QVariantMap error;
};

// Waits for the one signal that ends a request: the handler's result or the manager's error.
template <typename Handler, typename Signal>
Outcome waitFor(HttpsAccessManager& manager, Handler* handler, Signal done)
{
    Outcome outcome;
    QSignalSpy failed(&manager, &HttpsAccessManager::error);
    // A null handler means the request never started. Its error was emitted inside the call,
    // before this spy existed, so the outcome is marked as failed but its error map stays empty
    // and codeOf() gives 0.
    if (!handler) {
        outcome.failed = true;
        return outcome;
    }
    // The request has already been issued when the spies are attached. Nothing is missed, because
    // a network reply is delivered only once the event loop runs, and that first happens in the
    // wait below.
    QSignalSpy loaded(handler, done);
    // Waits in slices, at most 600 x 100 ms = 60 seconds. A result signal ends the current slice
    // at once, while an error is noticed when the slice runs out, up to 100 ms later.
    for (int i = 0; i < 600 && loaded.isEmpty() && failed.isEmpty(); ++i)
        loaded.wait(100);
    if (!loaded.isEmpty()) {
        outcome.loaded = true;
        // A result signal may have no arguments; data then stays an invalid QVariant and only the
        // flag counts.
        if (!loaded.first().isEmpty())
            outcome.data = loaded.first().first();
    }
    if (!failed.isEmpty()) {
        outcome.failed = true;
        outcome.error = failed.first().first().toMap();
    }
    return outcome;
}

// Shorthand for handlers that deliver parsed data. File downloads end with another signal, so
// those tests use the template and name ImagesHttpsHandler::downloaded themselves.
Outcome waitFor(HttpsAccessManager& manager, HttpsReplyHandler* handler)
{
    return waitFor(manager, handler, &HttpsReplyHandler::dataLoaded);
}

// Reads the code as 64 bits. An outcome without an error map gives 0, which differs from the -1
// that stands for an unusable reply.
qint64 codeOf(const Outcome& outcome)
{
    return outcome.error.value(QLatin1String(ServerReplyKeys::kErrorCode)).toLongLong();
}

QString messageOf(const Outcome& outcome)
{
    return outcome.error.value(QLatin1String(ServerReplyKeys::kErrorMessage)).toString();
}

QByteArray gzip(const QByteArray& data)
{
    return StandinServer::gzip(data);
}

// A manager whose network layer gives no reply.
class ReplylessManager : public BoxDataAccessManager
{
public:
    using BoxDataAccessManager::BoxDataAccessManager;

protected:
    // Overrides the one step that hands a request to Qt, so the code around it runs as usual and
    // then has to cope with a null reply. Used by requestWithoutReplyFailsAtOnce.
    QNetworkReply* sendRequest(QNetworkAccessManager*, const QByteArray&, const QNetworkRequest&,
                               const QByteArray&) override
    {
        return nullptr;
    }
};

enum class Operation {
    Login,
    Providers,
    FormProfiles,
    FilesForm,
    FilesSkin,
    FilesFlash,
    SaveFormProfiles,
    SaveFileForm,
    SaveFileSkin,
    SaveFile
};

const QByteArray kPackage("PK\x03\x04 package bytes", 20);

// Lets a data row name an operation as a plain value, while the call itself is made on the manager
// of the running test. A new enumerator needs a case here and a row in
// operationsSendExactlyTheirRequest_data.
HttpsReplyHandler* call(BoxDataAccessManager& manager, Operation operation)
{
    switch (operation) {
    case Operation::Login:
        return manager.login();
    case Operation::Providers:
        // The three numbers differ so that swapped arguments show up: 41 must arrive as
        // lastObjVersion, 0 as lastId and 512 as count, although count comes before lastId in the
        // query.
        return manager.getProviders(41, 0, 512);
    case Operation::FormProfiles:
        return manager.getFormProfiles(0);
    case Operation::FilesForm:
        return manager.getFilesForm();
    case Operation::FilesSkin:
        return manager.getFilesSkin();
    case Operation::FilesFlash:
        return manager.getFiles(QStringLiteral("flash"));
    case Operation::SaveFormProfiles:
        return manager.saveFormProfiles(kPackage);
    case Operation::SaveFileForm:
        return manager.saveFileForm(kPackage);
    case Operation::SaveFileSkin:
        return manager.saveFileSkin(kPackage);
    case Operation::SaveFile:
        return manager.saveFile(kPackage, QStringLiteral("audio"));
    }
    // Reached only for a value outside the enumeration, as each enumerator returns above.
    // waitFor() would report the null as a failure.
    return nullptr;
}

}  // namespace

// Needed so that the enumeration can be stored in a QVariant and used as a test data column. The
// macro specialises a Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Operation)

class NetworkTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test, then the other slots in the order of their
    // declaration.
    void initTestCase();
    // Runs after each test function and also after each data row, so no row sees the faults or the
    // recorded requests of the row before.
    void cleanup();

    void connectionValues_data();
    void connectionValues();
    void operationsSendExactlyTheirRequest_data();
    void operationsSendExactlyTheirRequest();
    void mapFormsBuildTheSameEnvelope();
    void credentialsTextOfTheSession_data();
    void credentialsTextOfTheSession();
    void cookiesOfTheFirstAcceptedReplyAreKept();
    void badRepliesGiveTheirCodes_data();
    void badRepliesGiveTheirCodes();
    void inflationStopsAtTheCap();
    void oversizedRepliesFail_data();
    void oversizedRepliesFail();
    void silentServerTimesOut();
    void requestWithoutReplyFailsAtOnce();
    void finishedWithoutHandlerOrReply();
    void untrustedServerFailsTheHandshake();
    void challengeIsAnsweredOncePerRequest();
    void credentialsGoOnlyToTheTerminalServer();
    void fileDownloadsReplaceWholeFiles();
    void fileDownloadThatCannotOpenItsTarget();
    void fileDownloadWithShortWriteKeepsTheOldFile();
    // Must stay the last test: it releases the log and then searches what all the earlier tests
    // wrote to it.
    void logsHoldNoSecret();

private:
    void prepare(HttpsAccessManager& manager) const;

    QTemporaryDir m_dir;
    TerminalStandin m_standin;
};

// The order matters. The folder override and the settings names are in place before the log and
// the server start, and the certificates can be trusted only after start() has been given the
// folder for them.
void NetworkTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    qputenv(AppFolders::kOverrideVariable, QFile::encodeName(m_dir.filePath(QStringLiteral("app"))));
    AbstractSettingsClass::setApplicationName(QStringLiteral("PelmarkDesigner"));
    AbstractSettingsClass::setScope(QSettings::UserScope);
    startFullLog(m_dir.filePath(QStringLiteral("logs")));
    QVERIFY2(m_standin.start(m_dir.filePath(QStringLiteral("certs"))), qPrintable(m_standin.errorString()));
    trustCertificates(m_standin.certificates());
    m_standin.makeCurrent();
}

// Tests count requests exactly and replace the current session, so the faults, the record and the
// session all go back to the starting state here.
void NetworkTest::cleanup()
{
    m_standin.server().clearFaults();
    m_standin.server().clearRequests();
    m_standin.makeCurrent();
}

void NetworkTest::prepare(HttpsAccessManager& manager) const
{
    manager.setServer(QStringLiteral("127.0.0.1"), const_cast<TerminalStandin&>(m_standin).server().port());
}

void NetworkTest::connectionValues_data()
{
    QTest::addColumn<QVariant>("port");
    QTest::addColumn<int>("expectedPort");
    QTest::addColumn<QVariant>("pageSize");
    QTest::addColumn<int>("expectedPageSize");
    // An invalid QVariant means that the key is not written at all, which is how the defaults 443
    // and 512 are reached.
    QTest::newRow("nothing stored") << QVariant() << 443 << QVariant() << 512;
    QTest::newRow("highest port") << QVariant(65535) << 65535 << QVariant(100) << 100;
    // 70000 does not fit into 16 bits. The default 443 is expected, not the cut-off value 70000 -
    // 65536 = 4464. The page size has no such rule: a stored 0 comes back as 0.
    QTest::newRow("port past 16 bits") << QVariant(70000) << 443 << QVariant(0) << 0;
    // Text that is no number also gives the default port, while a negative page size is returned
    // as stored.
    QTest::newRow("port text") << QVariant(QStringLiteral("abc")) << 443 << QVariant(-3) << -3;
}

void NetworkTest::connectionValues()
{
    QFETCH(QVariant, port);
    QFETCH(int, expectedPort);
    QFETCH(QVariant, pageSize);
    QFETCH(int, expectedPageSize);
    // A settings store of its own, empty at first.
    const QString application = AbstractSettingsClass::applicationName();
    // Each data row gets a name of its own, so a value stored by one row cannot hide the defaults
    // expected by another.
    AbstractSettingsClass::setApplicationName(
        QStringLiteral("ConnectionValues-%1").arg(QTest::currentDataTag()));
    {
        // The writing object lives only in this block, so it is gone before
        // ConnectionValues::read() looks at the store.
        AbstractSettingsClass settings(AbstractSettingsClass::applicationName(),
                                       AbstractSettingsClass::scope());
        const QString group = QLatin1String(ConnectionValues::kGroup);
        if (port.isValid()) {
            settings.setValue(group, QLatin1String(ConnectionValues::kPortKey), port);
            // The images port gets the same input as the terminal port, so one expected value
            // serves for both.
            settings.setValue(group, QLatin1String(ConnectionValues::kImagesPortKey), port);
        }
        if (pageSize.isValid())
            settings.setValue(group, QLatin1String(ConnectionValues::kPageSizeKey), pageSize);
    }
    const ConnectionValues values = ConnectionValues::read();
    // Restored before the first comparison, because a failing QCOMPARE returns from the function
    // and would leave the later tests with this row's name.
    AbstractSettingsClass::setApplicationName(application);
    // The terminal server's values are those of the connection settings.
    QCOMPARE(int(values.port), expectedPort);
    QCOMPARE(values.host, QLatin1String(SrvConnectionSettings::kDefaultHost));
    QCOMPARE(values.providersPageSize, expectedPageSize);
    // The images port follows the same rule.
    QCOMPARE(int(values.imagesPort), expectedPort);
    QCOMPARE(values.imagesHost, QLatin1String(ConnectionValues::kDefaultImagesHost));
}

void NetworkTest::operationsSendExactlyTheirRequest_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    // Holds only the operation's own keys, in the order in which they are sent. The test adds
    // version and build, which follow in every request.
    QTest::addColumn<QStringList>("query");
    QTest::addColumn<QStringList>("values");
    const QString api = QStringLiteral("/terminal-server/api/dsg/");
    QTest::newRow("login") << Operation::Login << QByteArray("GET") << api + QStringLiteral("login")
                           << QStringList{QStringLiteral("value")} << QStringList{QStringLiteral("anyValue")};
    QTest::newRow("providers") << Operation::Providers << QByteArray("GET")
                               << api + QStringLiteral("get_providers")
                               << QStringList{QStringLiteral("lastObjVersion"), QStringLiteral("count"),
                                              QStringLiteral("lastId")}
                               << QStringList{QStringLiteral("41"), QStringLiteral("512"),
                                              QStringLiteral("0")};
    QTest::newRow("form profiles") << Operation::FormProfiles << QByteArray("GET")
                                   << api + QStringLiteral("get_form_profiles")
                                   << QStringList{QStringLiteral("objVersion")}
                                   << QStringList{QStringLiteral("0")};
    QTest::newRow("form projects") << Operation::FilesForm << QByteArray("GET")
                                   << api + QStringLiteral("get_files_form") << QStringList()
                                   << QStringList();
    QTest::newRow("skins") << Operation::FilesSkin << QByteArray("GET")
                           << api + QStringLiteral("get_files_skin") << QStringList() << QStringList();
    QTest::newRow("flash movies") << Operation::FilesFlash << QByteArray("GET")
                                  << api + QStringLiteral("get_files_flash") << QStringList()
                                  << QStringList();
    QTest::newRow("form profiles upload")
        << Operation::SaveFormProfiles << QByteArray("POST") << api + QStringLiteral("save_form_profiles")
        << QStringList() << QStringList();
    QTest::newRow("forms upload") << Operation::SaveFileForm << QByteArray("POST")
                                  << api + QStringLiteral("save_file_form") << QStringList() << QStringList();
    QTest::newRow("skin upload") << Operation::SaveFileSkin << QByteArray("POST")
                                 << api + QStringLiteral("save_file_skin") << QStringList() << QStringList();
    QTest::newRow("sound upload") << Operation::SaveFile << QByteArray("POST")
                                  << api + QStringLiteral("save_file_audio") << QStringList()
                                  << QStringList();
}

// Checks what left the client, not what the server made of it. An upload may therefore end in
// either way, while a GET must also load.
void NetworkTest::operationsSendExactlyTheirRequest()
{
    QFETCH(Operation, operation);
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QStringList, query);
    QFETCH(QStringList, values);

    BoxDataAccessManager manager;
    prepare(manager);
    const Outcome outcome = waitFor(manager, call(manager, operation));
    QVERIFY(outcome.loaded || outcome.failed);

    const QList<StandinRequest> requests = m_standin.server().requests();
    // Exactly one request also shows that the credentials went out at once, without waiting for a
    // challenge and a second attempt.
    QCOMPARE(requests.size(), 1);
    const StandinRequest& request = requests.first();
    QCOMPARE(request.method, method);
    QCOMPARE(request.path, path);
    QCOMPARE(request.queryKeys(), query + (QStringList{QStringLiteral("version"), QStringLiteral("build")}));
    // The values are matched by position. This works because the comparison above has already
    // fixed the order of the keys, with the operation's own keys first.
    for (int i = 0; i < values.size(); ++i)
        QCOMPARE(request.query.at(i).second, values.at(i));
    QCOMPARE(request.queryValue(QStringLiteral("version")), programVersion);
    QCOMPARE(request.queryValue(QStringLiteral("build")), programBuildDateTime);
    // Without this check, an empty build text on both sides would pass the comparison above.
    QVERIFY(!programBuildDateTime.isEmpty());
    // The user part is made of the user name, an at sign and the dealer number, followed by a
    // colon and the password, all encoded as Base64 for HTTP Basic authentication.
    QCOMPARE(request.header("Authorization"),
             QByteArray("Basic ") + QByteArray("operator@1001:Stand-in-2718").toBase64());
    QCOMPARE(request.header("Accept-Encoding"), QByteArray("gzip"));
    QVERIFY(!request.hasHeader("Cookie"));
    if (method == "POST") {
        QCOMPARE(request.body, kPackage);
        QCOMPARE(request.header("Content-Type"), QByteArray("application/octet-stream"));
        QCOMPARE(request.header("Content-Encoding"), QByteArray("binary"));
        QCOMPARE(request.header("Content-Length"), QByteArray::number(kPackage.size()));
    } else {
        QVERIFY(request.body.isEmpty());
        QVERIFY(outcome.loaded);
    }
}

// Parameters can be given as a map or as a ready query. Both forms must produce the same request,
// for GET and for POST alike.
void NetworkTest::mapFormsBuildTheSameEnvelope()
{
    BoxDataAccessManager manager;
    prepare(manager);
    const QString path = BoxDataAccessManager::kFilesSkinPath;
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("count"), QStringLiteral("5"));
    query.addQueryItem(QStringLiteral("lastId"), QStringLiteral("7"));
    // Written in the opposite order to the query on purpose. A QVariantMap is sorted by key, so
    // count still comes before lastId and the two raw queries can be equal byte for byte.
    const QVariantMap params{{QStringLiteral("lastId"), 7}, {QStringLiteral("count"), 5}};
    const QVariantMap data{{QStringLiteral("name"), QStringLiteral("x")}, {QStringLiteral("n"), 2}};

    // Each request is waited for before the next one starts, so the record has a fixed order: 0
    // and 1 are the two GET forms, 2 and 3 the two POST forms.
    waitFor(manager, manager.get(path, params));
    waitFor(manager, manager.get(path, query));
    waitFor(manager, manager.post(path, data, params));
    waitFor(manager, manager.postData(path, data, query));
    const QList<StandinRequest> requests = m_standin.server().requests();
    QCOMPARE(requests.size(), 4);
    QCOMPARE(requests.at(0).queryKeys(),
             (QStringList{QStringLiteral("count"), QStringLiteral("lastId"), QStringLiteral("version"),
                          QStringLiteral("build")}));
    // Compares request 0 with 1 and request 2 with 3; the map form is the first of each pair.
    for (int pair : {0, 2}) {
        const StandinRequest& fromMap = requests.at(pair);
        const StandinRequest& fromQuery = requests.at(pair + 1);
        QCOMPARE(fromMap.method, fromQuery.method);
        QCOMPARE(fromMap.rawQuery, fromQuery.rawQuery);
        QCOMPARE(fromMap.body, fromQuery.body);
        for (const char* header : {"Authorization", "Accept-Encoding", "Content-Type", "Content-Length"})
            QCOMPARE(fromMap.header(header), fromQuery.header(header));
    }
    QCOMPARE(requests.at(2).method, QByteArray("POST"));
    QCOMPARE(requests.at(2).header("Content-Type"), QByteArray("application/json"));
    // The keys come out sorted, n before name, although the map was written the other way round,
    // and the JSON is compact, without spaces or line breaks.
    QCOMPARE(requests.at(2).body, QByteArray(R"({"n":2,"name":"x"})"));
}

void NetworkTest::credentialsTextOfTheSession_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<qint64>("dealer");
    QTest::addColumn<QString>("password");
    // A dealer number of -1 is not left out: the text sent is "operator@-1:pw".
    QTest::newRow("not logged in") << QStringLiteral("operator") << qint64(-1) << QStringLiteral("pw");
    // The bytes are the UTF-8 forms of an a with diaeresis and of the euro sign. The euro sign
    // does not exist in Latin-1, so an encoding other than UTF-8 would be noticed.
    QTest::newRow("non-ASCII password")
        << QStringLiteral("operator") << qint64(1001) << QString::fromUtf8("p\xC3\xA4ss\xE2\x82\xAC");
    // The dealer is 2^40 + 1 = 1099511627777, which would shrink to 1 if it passed through 32
    // bits. The password has a colon of its own, so the text is "op@1099511627777:x:y".
    QTest::newRow("64-bit dealer") << QStringLiteral("op") << qint64(1) + (qint64(1) << 40)
                                   << QStringLiteral("x:y");
}

void NetworkTest::credentialsTextOfTheSession()
{
    QFETCH(QString, user);
    QFETCH(qint64, dealer);
    QFETCH(QString, password);
    AppSession session;
    session.setUserName(user);
    session.setDealerId(dealer);
    session.setPassword(password);
    AppSession::setCurrentSession(session);

    BoxDataAccessManager manager;
    prepare(manager);
    waitFor(manager, manager.getFilesSkin());
    // value(0) gives an empty request if none was recorded, so the comparison below fails with a
    // message instead of reading past the end of the list.
    const StandinRequest request = m_standin.server().requests().value(0);
    const QByteArray expected = QStringLiteral("%1@%2:%3").arg(user).arg(dealer).arg(password).toUtf8();
    QCOMPARE(request.header("Authorization"), QByteArray("Basic ") + expected.toBase64());
    QVERIFY(!request.rawQuery.contains(password.toUtf8()));
}

void NetworkTest::cookiesOfTheFirstAcceptedReplyAreKept()
{
    BoxDataAccessManager manager;
    prepare(manager);
    const QString path = BoxDataAccessManager::kFilesSkinPath;

    // A failing reply's cookie is not remembered.
    StandinFault failing
        = StandinFault::raw(path, "{\"error\": {\"errorCode\": 1}}", {{"Set-Cookie", "bad=1; Path=/"}});
    // Limits the fault to one reply. Otherwise the request after it would meet the same error
    // again.
    failing.times = 1;
    m_standin.server().addFault(failing);
    QVERIFY(waitFor(manager, manager.getFilesSkin()).failed);
    QVERIFY(manager.cookies().isEmpty());

    StandinFault first = StandinFault::setCookie(path, "session=first; Path=/");
    first.times = 1;
    m_standin.server().addFault(first);
    QVERIFY(waitFor(manager, manager.getFilesSkin()).loaded);
    // This fault has no limit, so the server offers the second cookie with both of the remaining
    // replies. The manager must go on sending the first one.
    m_standin.server().addFault(StandinFault::setCookie(path, "session=second; Path=/"));
    QVERIFY(waitFor(manager, manager.getFilesSkin()).loaded);
    QVERIFY(waitFor(manager, manager.getFilesSkin()).loaded);

    const QList<StandinRequest> requests = m_standin.server().requests();
    QCOMPARE(requests.size(), 4);
    // Request 1 follows the failed reply and so carries no cookie. Its own reply sets
    // "session=first", which is seen from request 2 on.
    QVERIFY(!requests.at(1).hasHeader("Cookie"));
    QCOMPARE(requests.at(2).header("Cookie"), QByteArray("session=first"));
    QCOMPARE(requests.at(3).header("Cookie"), QByteArray("session=first"));
    QCOMPARE(manager.cookies().size(), 1);
}

// The code shows where a reply failed: -1 for content that cannot be used, the QNetworkReply
// number for transport and HTTP errors, and 0x7F000000 plus the server's own code for an error
// object. An empty message column means that the text is not compared.
void NetworkTest::badRepliesGiveTheirCodes_data()
{
    QTest::addColumn<StandinFault>("fault");
    QTest::addColumn<int>("expectedType");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<qint64>("code");
    QTest::addColumn<QString>("message");
    const QString path = BoxDataAccessManager::kFilesFormPath;
    const int list = QVariant::List;
    const int map = QVariant::Map;
    // An invalid type stands for no expectation: a map and a list are both accepted.
    const int any = QVariant::Invalid;
    const QByteArray errorObject(R"({"error": {"errorCode": 9, "errorMessage": "Update the designer"}})");
    const QByteArray json("[{\"id\": 1}]");

    QTest::newRow("empty body") << StandinFault::raw(path, QByteArray()) << list << false << qint64(-1)
                                << QStringLiteral("illegal value");
    QTest::newRow("not JSON") << StandinFault::raw(path, "<html>") << list << false << qint64(-1)
                              << QStringLiteral("illegal value");
    // The HTTP status wins over the body. The error object with code 9 is ignored, and the failure
    // is reported as InternalServerError.
    QTest::newRow("HTTP 500 with an error object") << StandinFault::raw(path, errorObject, {}, 500) << list
                                                   << false << qint64(QNetworkReply::InternalServerError)
                                                   << QStringLiteral("server replied: Internal Server Error");
    QTest::newRow("HTTP 401") << StandinFault::httpStatus(path, 401) << list << false
                              << qint64(QNetworkReply::AuthenticationRequiredError) << QString();
    QTest::newRow("truncated body") << StandinFault::truncated(path, 5) << list << false
                                    << qint64(QNetworkReply::RemoteHostClosedError) << QString();
    // Compressed bytes are not recognised by their content. Without the header they are taken as
    // they are and fail as JSON.
    QTest::newRow("gzip without header")
        << StandinFault::raw(path, gzip(json)) << list << false << qint64(-1) << QString();
    QTest::newRow("x-gzip is inflated")
        << StandinFault::raw(path, gzip(json), {{"Content-Encoding", "x-gzip"}}) << list << true << qint64(0)
        << QString();
    // The name of the encoding is compared with its case, so upper case leaves the body compressed
    // and the parsing fails.
    QTest::newRow("GZIP is not") << StandinFault::raw(path, gzip(json), {{"Content-Encoding", "GZIP"}})
                                 << list << false << qint64(-1) << QString();
    // The length is given because the literal contains a zero byte; without it the array would end
    // after three bytes. The count is 4 header bytes plus 13 of text.
    QTest::newRow("corrupt gzip") << StandinFault::raw(path, QByteArray("\x1f\x8b\x08\x00garbage-bytes", 17),
                                                       {{"Content-Encoding", "gzip"}})
                                  << list << false << qint64(-1) << QStringLiteral("illegal value");
    // 0x7F000000 is 2130706432, and adding the server's code 9 gives 2130706441.
    QTest::newRow("server code 9") << StandinFault::raw(path, errorObject) << list << false
                                   << qint64(2130706441) << QStringLiteral("Update the designer");
    // A missing code counts as 0, which leaves the bare offset 0x7F000000.
    QTest::newRow("error object without code")
        << StandinFault::raw(path, R"({"error": {"errorMessage": "No"}})") << list << false
        << qint64(0x7F000000) << QStringLiteral("No");
    // The presence of the member decides, not its value: null still makes the reply an error. The
    // test also checks that the error map then holds the code and no message.
    QTest::newRow("error member null")
        << StandinFault::raw(path, R"({"error": null})") << list << false << qint64(0x7F000000) << QString();
    // The reply is a map, just as expected, and fails all the same, so the error member is looked
    // at even when the type fits.
    QTest::newRow("error member text")
        << StandinFault::raw(path, R"({"error": "bad"})") << map << false << qint64(0x7F000000) << QString();
    QTest::newRow("map for a list") << StandinFault::raw(path, R"({"id": 1})") << list << false << qint64(-1)
                                    << QStringLiteral(
                                           "Incorrect result type: QVariantMap. QVariantList expected");
    QTest::newRow("list for a map") << StandinFault::raw(path, json) << map << false << qint64(-1)
                                    << QStringLiteral(
                                           "Incorrect result type: QVariantList. QVariantMap expected");
    QTest::newRow("list for a list") << StandinFault::raw(path, json) << list << true << qint64(0)
                                     << QString();
    // An error member counts only in an object at the top level. Inside an array it is ordinary
    // data.
    QTest::newRow("array that looks like an error")
        << StandinFault::raw(path, R"([{"error": 1}])") << list << true << qint64(0) << QString();
    QTest::newRow("any type, map") << StandinFault::raw(path, R"({"a": 1})") << any << true << qint64(0)
                                   << QString();
    QTest::newRow("any type, list") << StandinFault::raw(path, json) << any << true << qint64(0) << QString();
}

void NetworkTest::badRepliesGiveTheirCodes()
{
    QFETCH(StandinFault, fault);
    QFETCH(int, expectedType);
    QFETCH(bool, loaded);
    QFETCH(qint64, code);
    QFETCH(QString, message);
    m_standin.server().addFault(fault);

    BoxDataAccessManager manager;
    prepare(manager);
    HttpsReplyHandler* handler = manager.getFilesForm();
    QVERIFY(handler);
    // Set after the request was issued but before the event loop runs, so it is in place when the
    // reply is handled.
    handler->setExpectedType(static_cast<QVariant::Type>(expectedType));
    const Outcome outcome = waitFor(manager, handler);
    QCOMPARE(outcome.loaded, loaded);
    // Exactly one of the two signals may come: a reply that loads must not report an error as
    // well.
    QCOMPARE(outcome.failed, !loaded);
    // Rows that load have no error to compare; their code and message columns are only fillers.
    if (loaded)
        return;
    QCOMPARE(codeOf(outcome), code);
    if (!message.isEmpty())
        QVERIFY2(messageOf(outcome).contains(message), qPrintable(messageOf(outcome)));
    // The tag is a C string. Comparing it with a QByteArray compares the text, where comparing it
    // with a literal would compare addresses.
    if (QTest::currentDataTag() == QByteArray("error member null"))
        QCOMPARE(outcome.error.keys(), QStringList{QStringLiteral("errorCode")});
}

void NetworkTest::inflationStopsAtTheCap()
{
    const QByteArray zeros(10000, '\0');
    bool tooLarge = false;
    // Going past the cap gives an empty result, not the first 4096 bytes, and the flag tells this
    // apart from input that is simply empty or damaged.
    QVERIFY(GzipStreamWrapper::gzuncompress(gzip(zeros), 4096, &tooLarge).isEmpty());
    QVERIFY(tooLarge);
    // The cap is inclusive: 10000 bytes pass a limit of 10000. The flag was left true by the call
    // above, so this also shows that a successful call resets it.
    QCOMPARE(GzipStreamWrapper::gzuncompress(gzip(zeros), 10000, &tooLarge), zeros);
    QVERIFY(!tooLarge);
    QCOMPARE(GzipStreamWrapper::gzuncompress(gzip(zeros)), zeros);
}

void NetworkTest::oversizedRepliesFail_data()
{
    QTest::addColumn<StandinFault>("fault");
    QTest::addColumn<QString>("message");
    const QString path = BoxDataAccessManager::kFilesFormPath;
    // The text is 3 x 1048576 + 4 = 3145732 bytes long, about three times the cap that the test
    // sets.
    const QByteArray big = "[\"" + QByteArray(3 * 1024 * 1024, 'a') + "\"]";
    QTest::newRow("endless body") << StandinFault::endless(path)
                                  << QStringLiteral("larger than 1048576 bytes");
    QTest::newRow("announced too large")
        << StandinFault::raw(path, big) << QStringLiteral("larger than 1048576 bytes");
    // A run of one letter shrinks to a few kilobytes, so the transfer itself stays far below the
    // cap. Only the inflated size breaks it, and the message says so.
    QTest::newRow("inflates too large") << StandinFault::raw(path, gzip(big), {{"Content-Encoding", "gzip"}})
                                        << QStringLiteral("inflated reply is larger than 1048576 bytes");
}

void NetworkTest::oversizedRepliesFail()
{
    QFETCH(StandinFault, fault);
    QFETCH(QString, message);
    m_standin.server().addFault(fault);
    BoxDataAccessManager manager;
    prepare(manager);
    // Lowers the cap to 1 MiB so that the three rows reach it quickly. It must be set before the
    // request is made.
    manager.setMaxReplySize(1024 * 1024);
    const Outcome outcome = waitFor(manager, manager.getFilesForm());
    QVERIFY(outcome.failed);
    // A reply cut off for its size is reported with the general code -1, not with a network error
    // number.
    QCOMPARE(codeOf(outcome), qint64(-1));
    QVERIFY2(messageOf(outcome).contains(message), qPrintable(messageOf(outcome)));

    // Below the cap the same manager goes on working.
    m_standin.server().clearFaults();
    QVERIFY(waitFor(manager, manager.getFilesForm()).loaded);
}

void NetworkTest::silentServerTimesOut()
{
    m_standin.server().addFault(StandinFault::silence(BoxDataAccessManager::kFilesFormPath));
    BoxDataAccessManager manager;
    prepare(manager);
    // Set to 300 ms before the request is made; the same value appears in the message below as 0.3
    // seconds.
    manager.setTransferTimeout(300);
    QElapsedTimer timer;
    timer.start();
    const Outcome outcome = waitFor(manager, manager.getFilesForm());
    QVERIFY(outcome.failed);
    QCOMPARE(codeOf(outcome), qint64(QNetworkReply::TimeoutError));
    QVERIFY(messageOf(outcome).contains(QStringLiteral("did not answer within 0.3 seconds")));
    // A wide margin for slow machines, yet well below the 60 seconds after which waitFor() gives
    // up by itself.
    QVERIFY(timer.elapsed() < 20000);
    // A new manager is asked here, as the one above no longer has the default timeout.
    QCOMPARE(HttpsAccessManager::kTransferTimeoutMs, BoxDataAccessManager().transferTimeout());
}

void NetworkTest::requestWithoutReplyFailsAtOnce()
{
    ReplylessManager manager;
    prepare(manager);
    // The spy must exist before the call, because without a reply the error is emitted inside
    // getFilesForm() and not later from the event loop.
    QSignalSpy failed(&manager, &HttpsAccessManager::error);
    QCOMPARE(manager.getFilesForm(), static_cast<HttpsReplyHandler*>(nullptr));
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.first().first().toMap().value(QStringLiteral("errorCode")).toInt(), -1);
    // The upload takes the same way out as the download: a null handler and one more error.
    QCOMPARE(manager.saveFileForm(kPackage), static_cast<HttpsReplyHandler*>(nullptr));
    QCOMPARE(failed.size(), 2);
    // Each of the two calls left its network manager behind as a child that is only marked for
    // deletion.
    QCOMPARE(manager.findChildren<QNetworkAccessManager*>().size(), 2);  // deleted later
    // No event loop runs in this test, so the pending deletions are carried out by hand before the
    // children are counted again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(manager.findChildren<QNetworkAccessManager*>().isEmpty());
    QVERIFY(manager.findChildren<AbstractHttpsReplyHandler*>().isEmpty());
}

void NetworkTest::finishedWithoutHandlerOrReply()
{
    BoxDataAccessManager manager;
    prepare(manager);
    QSignalSpy failed(&manager, &HttpsAccessManager::error);
    {
        MessageCapture capture;
        // A null reply is only logged. The error signal stays silent, as the count after the block
        // shows.
        manager.finished(nullptr);
        QVERIFY(capture.has(QtCriticalMsg, QStringLiteral("Reply is null object")));
    }
    QCOMPARE(failed.size(), 0);

    // The reply comes from a separate network manager, so the tested one has no handler for it and
    // must fall back to its general error.
    QNetworkAccessManager other;
    QNetworkRequest request(
        QUrl(m_standin.server().baseUrl() + QStringLiteral("/static/providerimages/shared.png")));
    // This request does not pass through the tested classes, so it has to be given the verifying
    // TLS settings here.
    request.setSslConfiguration(SslTrust::verifyingConfiguration());
    QNetworkReply* reply = other.get(request);
    QSignalSpy done(reply, &QNetworkReply::finished);
    QVERIFY(done.wait(20000));
    // Becomes null when the reply is destroyed, which shows that finished() also disposes of a
    // reply that it does not know.
    QPointer<QNetworkReply> guard(reply);
    manager.finished(reply);
    QCOMPARE(failed.size(), 1);
    const QVariantMap unknown{{QStringLiteral("errorCode"), -1},
                              {QStringLiteral("errorMessage"), QStringLiteral("Unknown error")}};
    QCOMPARE(failed.first().first().toMap(), unknown);
    // The deletion is only scheduled by finished(), so it has to be run before the pointer is
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(guard.isNull());
}

void NetworkTest::untrustedServerFailsTheHandshake()
{
    // Its own authority, which nothing trusts.
    TerminalStandin untrusted;
    QVERIFY(untrusted.start(m_dir.filePath(QStringLiteral("untrusted-certs"))));
    BoxDataAccessManager manager;
    manager.setServer(QStringLiteral("127.0.0.1"), untrusted.server().port());
    // Started after the second server is up, so its start messages are not among the captured
    // lines.
    MessageCapture capture;
    const Outcome outcome = waitFor(manager, manager.login());
    QVERIFY(outcome.failed);
    QCOMPARE(codeOf(outcome), qint64(QNetworkReply::SslHandshakeFailedError));
    // The log must also give the reason: at least one warning has to contain a quoted text and the
    // word certificate.
    bool listed = false;
    for (const QString& line : capture.lines(QtWarningMsg))
        listed = listed || (line.contains(QLatin1Char('"')) && line.contains(QStringLiteral("certificate")));
    QVERIFY(listed);
    // Nothing but the handshake reached it: no request was read.
    QCOMPARE(untrusted.server().requestCount(), 0);
}

// A 401 reply makes QNetworkAccessManager ask for credentials and repeat the request. One such
// answer is allowed per request; a second refusal ends it with an error.
void NetworkTest::challengeIsAnsweredOncePerRequest()
{
    const QString path = BoxDataAccessManager::kLoginPath;
    StandinFault once = StandinFault::httpStatus(path, 401);
    once.times = 1;
    m_standin.server().addFault(once);

    BoxDataAccessManager manager;
    prepare(manager);
    QVERIFY(waitFor(manager, manager.login()).loaded);
    QList<StandinRequest> requests = m_standin.server().requests();
    // The first request got the 401 and the second is the answer to it. Only the second loaded.
    QCOMPARE(requests.size(), 2);
    // The answer to the challenge names the user without the dealer.
    QCOMPARE(requests.at(1).header("Authorization"),
             QByteArray("Basic ") + QByteArray("operator:Stand-in-2718").toBase64());

    m_standin.server().clearRequests();
    // Without a limit on the fault, the answer to the challenge is refused too. Two recorded
    // requests show that the manager then stops instead of trying forever.
    m_standin.server().addFault(StandinFault::httpStatus(path, 401));
    const Outcome refused = waitFor(manager, manager.login());
    QVERIFY(refused.failed);
    QCOMPARE(codeOf(refused), qint64(QNetworkReply::AuthenticationRequiredError));
    QCOMPARE(m_standin.server().requests().size(), 2);
}

void NetworkTest::credentialsGoOnlyToTheTerminalServer()
{
    const quint16 port = m_standin.server().port();
    const TerminalSampleData& data = m_standin.service().data();
    const qint64 fileId = data.fileId(QStringLiteral("form"), 0);
    AppSession session = m_standin.loginSession();
    session.setCookies({QNetworkCookie("sid", "42")});
    AppSession::setCurrentSession(session);

    ImagesAccessManager manager;
    prepare(manager);
    // The images are served by the same process and port, so the record shows the requests to both
    // services.
    manager.setImagesPort(port);
    const QString target = m_dir.filePath(QStringLiteral("downloads/file.bin"));

    // The terminal server's own URL: credentials, the session's cookies, only version and build.
    const QUrl own(
        QStringLiteral("https://127.0.0.1:%1/terminal-server/files/%2?token=abc&x=1").arg(port).arg(fileId));
    QVERIFY(waitFor(manager, manager.getFile(own, target), &ImagesHttpsHandler::downloaded).loaded);
    StandinRequest request = m_standin.server().requests().value(0);
    // The URL's own parameters, token and x, are dropped from the request and do not reach the
    // server.
    QCOMPARE(request.queryKeys(), (QStringList{QStringLiteral("version"), QStringLiteral("build")}));
    QVERIFY(request.header("Authorization").startsWith("Basic "));
    QCOMPARE(request.header("Cookie"), QByteArray("sid=42"));
    bool found = false;
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), data.fileContent(fileId, &found));

    // The same server under another host name is not the configured one: no credentials,
    // and its challenge stays unanswered.
    m_standin.server().clearRequests();
    // Only the host name differs; the port and the process are the same. The request does arrive
    // and is refused with 401, so the missing credentials are a decision made on the client.
    const QUrl other(QStringLiteral("https://localhost:%1/terminal-server/files/%2").arg(port).arg(fileId));
    const Outcome refused = waitFor(manager, manager.getFile(other, target + QStringLiteral("2")),
                                    &ImagesHttpsHandler::downloaded);
    QVERIFY(refused.failed);
    QCOMPARE(codeOf(refused), qint64(QNetworkReply::AuthenticationRequiredError));
    // One request means that the challenge was not answered: a second one would have carried the
    // user name and password.
    QCOMPARE(m_standin.server().requests().size(), 1);
    QVERIFY(!m_standin.server().requests().first().hasHeader("Authorization"));
    // A refused download must not leave an empty file or the error page at the target.
    QVERIFY(!QFile::exists(target + QStringLiteral("2")));

    // Provider images never carry credentials, cookies or a query.
    m_standin.server().clearRequests();
    manager.setHost(QStringLiteral("localhost"));
    QVERIFY(waitFor(manager,
                    manager.getImage(QStringLiteral("shared.png"),
                                     m_dir.filePath(QStringLiteral("img/shared.png"))),
                    &ImagesHttpsHandler::downloaded)
                .loaded);
    request = m_standin.server().requests().value(0);
    QCOMPARE(request.path, QStringLiteral("/static/providerimages/shared.png"));
    QVERIFY(request.rawQuery.isEmpty());
    QVERIFY(!request.hasHeader("Authorization"));
    QVERIFY(!request.hasHeader("Cookie"));
}

void NetworkTest::fileDownloadsReplaceWholeFiles()
{
    ImagesAccessManager manager;
    prepare(manager);
    manager.setImagesPort(m_standin.server().port());
    manager.setHost(QStringLiteral("127.0.0.1"));
    const QString target = m_dir.filePath(QStringLiteral("fresh/deeper/shared.png"));
    // Makes sure that the folders are really missing, so the download has to create both levels
    // itself.
    QVERIFY(!QFileInfo::exists(QFileInfo(target).absolutePath()));
    ImagesHttpsHandler* handler = manager.getImage(QStringLiteral("shared.png"), target);
    QVERIFY(handler);
    QCOMPARE(handler->fileName(), target);
    QVERIFY(waitFor(manager, handler, &ImagesHttpsHandler::downloaded).loaded);
    const QByteArray image = m_standin.service().data().providerImage(QStringLiteral("shared.png"));
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), image);
    file.close();
    // The finished file must not be writable for the group or for others.
    QVERIFY(!(file.permissions() & (QFileDevice::WriteGroup | QFileDevice::WriteOther)));

    // An existing file, longer than the image, is replaced as a whole.
    QVERIFY(file.open(QIODevice::WriteOnly));
    // If the new content were written over the old without replacing it, the rest of the 5000
    // letters would remain behind the image.
    file.write(QByteArray(5000, 'x'));
    file.close();
    QVERIFY(waitFor(manager, manager.getImage(QStringLiteral("shared.png"), target),
                    &ImagesHttpsHandler::downloaded)
                .loaded);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), image);
    // The image must be the only file in the folder, so no temporary file may remain after the
    // replacement.
    QCOMPARE(QDir(QFileInfo(target).absolutePath()).entryList(QDir::Files),
             QStringList{QStringLiteral("shared.png")});

    // A failed request leaves the file alone.
    const Outcome missing = waitFor(manager, manager.getImage(QStringLiteral("nobody.png"), target),
                                    &ImagesHttpsHandler::downloaded);
    QVERIFY(missing.failed);
    QCOMPARE(codeOf(missing), qint64(QNetworkReply::ContentNotFoundError));
    // Closed and opened again so that the content is read afresh from the path after the failed
    // request, not through the handle opened before it.
    file.close();
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), image);
}

void NetworkTest::fileDownloadThatCannotOpenItsTarget()
{
    // An ordinary file stands where the target's folder would have to be, so the folder cannot be
    // created and the target cannot be opened.
    const QString blocker = m_dir.filePath(QStringLiteral("blocker"));
    {
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("a file where a folder should be");
    }
    ImagesAccessManager manager;
    prepare(manager);
    manager.setImagesPort(m_standin.server().port());
    manager.setHost(QStringLiteral("127.0.0.1"));
    const Outcome outcome
        = waitFor(manager, manager.getImage(QStringLiteral("shared.png"), blocker + QStringLiteral("/x.png")),
                  &ImagesHttpsHandler::downloaded);
    QVERIFY(outcome.failed);
    // The code is one of the QFileDevice error numbers, which run from above 0 up to CopyError, so
    // the failure is reported as a file error and not as the general -1.
    QVERIFY(codeOf(outcome) > 0 && codeOf(outcome) <= QFileDevice::CopyError);
    QVERIFY(!messageOf(outcome).isEmpty());
    // The text written above is 31 bytes long; the same size shows that the blocking file was not
    // touched.
    QCOMPARE(QFileInfo(blocker).size(), qint64(31));
}

void NetworkTest::fileDownloadWithShortWriteKeepsTheOldFile()
{
    const QString target = m_dir.filePath(QStringLiteral("short/file.bin"));
    QVERIFY(QDir().mkpath(QFileInfo(target).absolutePath()));
    {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    const TerminalSampleData& data = m_standin.service().data();
    const qint64 fileId = data.fileId(QStringLiteral("form"), 0);
    bool found = false;
    // The content must exceed the limit of 64 bytes set below, or the write would succeed and the
    // test would show nothing.
    QVERIFY(data.fileContent(fileId, &found).size() > 64);

    QNetworkAccessManager network;
    QNetworkRequest request(
        QUrl(m_standin.server().baseUrl() + QStringLiteral("/terminal-server/files/%1").arg(fileId)));
    request.setSslConfiguration(SslTrust::verifyingConfiguration());
    request.setRawHeader("Authorization",
                         QByteArray("Basic ") + QByteArray("operator@1001:Stand-in-2718").toBase64());
    QNetworkReply* reply = network.get(request);
    QSignalSpy done(reply, &QNetworkReply::finished);
    // The whole reply is received before the limit is set, so only the handler's own write is
    // affected by it.
    QVERIFY(done.wait(20000));
    QCOMPARE(reply->error(), QNetworkReply::NoError);

    // While the handler writes, no file may grow past 64 bytes (the log rests meanwhile).
    ImagesHttpsHandler handler(target);
    QSignalSpy failed(&handler, &AbstractHttpsReplyHandler::error);
    QSignalSpy downloaded(&handler, &ImagesHttpsHandler::downloaded);
    // Going past the file size limit raises SIGXFSZ, which ends the process by default. When it is
    // ignored, the write just returns an error that the handler can report.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit small = previous;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again without special rights.
    small.rlim_cur = 64;
    // The limit applies to every file the process writes, so log output is switched off before it
    // is set and comes back only after it is lifted.
    setLogOutput(0);
    // The results are kept and checked further down. A failing check at this point would return at
    // once and leave the limit in force and the log off for the remaining tests.
    const bool limited = setrlimit(RLIMIT_FSIZE, &small) == 0;
    const bool handled = handler.prepareReply(reply);
    setrlimit(RLIMIT_FSIZE, &previous);
    setLogOutput(LogFile);
    // The handler was called directly, with no manager to dispose of the reply, so the test
    // deletes it.
    delete reply;

    QVERIFY(limited);
    QVERIFY(!handled);
    QVERIFY(downloaded.isEmpty());
    QCOMPARE(failed.size(), 1);
    QVERIFY(handler.errorMap().value(QStringLiteral("errorCode")).toInt() > 0);
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The old content survives the failed write, and the listing below shows that no partly
    // written file is left next to it.
    QCOMPARE(file.readAll(), QByteArray("old"));
    QCOMPARE(QDir(QFileInfo(target).absolutePath()).entryList(QDir::Files),
             QStringList{QStringLiteral("file.bin")});
}

void NetworkTest::logsHoldNoSecret()
{
    // Every request above went out with the sample credentials.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Released before the search, so that the files are complete when they are read. No test that
    // relies on the log may follow.
    releaseLog();
    verifyNoSecretIn(m_dir.filePath(QStringLiteral("logs")), m_standin.loginSession(),
                     "/terminal-server/api/dsg/save_file_form?version=");
}

// The guiless form creates a QCoreApplication. That is enough for the event loop and the network,
// and the test needs no display.
QTEST_GUILESS_MAIN(NetworkTest)
#include "tst_network.moc"
