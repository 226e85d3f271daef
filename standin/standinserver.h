#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QRegularExpression>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

class StandinCertificates;
class StandinServer;
class StandinServerPrivate;

// One request as the stand-in received it, kept for tests.
struct StandinRequest
{
    QByteArray method;
    // The decoded path, without the query.
    QString path;
    // The query text as it came on the request line (still percent-encoded).
    QByteArray rawQuery;
    // The query items, decoded, in the order of the request line.
    QList<QPair<QString, QString>> query;
    // Header names as received (their order is not kept), with their values.
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    // The value of the first header of that name (case-insensitive); empty when absent.
    QByteArray header(const QByteArray& name) const;
    bool hasHeader(const QByteArray& name) const;
    // The value of the first query item of that name; a null text when absent.
    QString queryValue(const QString& key) const;
    // The names of the query items in their order.
    QStringList queryKeys() const;
};

// An answer of a service.
struct StandinReply
{
    int status = 200;
    QByteArray contentType = "application/json;charset=UTF-8";
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    // JSON answers are gzip-encoded when the client asks for it (see GzipMode); files and
    // images are sent as they are.
    bool compressible = true;

    static StandinReply json(const QVariant& value);
    static StandinReply bytes(const QByteArray& body, const QByteArray& contentType);
    static StandinReply plain(int status, const QByteArray& text = QByteArray());
};

using StandinHandler = std::function<StandinReply(const StandinRequest&)>;

// A misbehaviour that the stand-in shows for the requests that match it.
struct StandinFault
{
    enum Kind {
        // Answers 200 with {"error": errorObject}.
        ErrorObject,
        // Answers with the status alone (401 adds a Basic challenge).
        Status,
        // Answers the given status, headers and body as they are.
        RawReply,
        // Serves the request normally and adds a Set-Cookie header.
        SetCookie,
        // Announces the whole answer's length but sends only the first truncateAt bytes,
        // then closes the connection.
        Truncated,
        // Sends a chunked body that never ends (until the client leaves or the server
        // stops).
        Endless,
        // Reads the request and answers nothing until the server stops.
        Silence,
    };

    Kind kind = ErrorObject;
    // The request path it matches exactly; an empty text matches every path.
    QString path;
    // Matching requests that pass unharmed before the fault shows.
    int skip = 0;
    // How many matching requests it hits after the skipped ones; -1: every one.
    int times = -1;

    QVariantMap errorObject;
    int status = 500;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray cookie;  // the Set-Cookie value, e.g. "session=abc; Path=/"
    int truncateAt = 0;

    static StandinFault errorAnswer(const QString& path, qint64 code, const QString& message);
    static StandinFault httpStatus(const QString& path, int status);
    static StandinFault raw(const QString& path, const QByteArray& body,
                            const QList<QPair<QByteArray, QByteArray>>& headers = {}, int status = 200);
    static StandinFault setCookie(const QString& path, const QByteArray& cookie);
    static StandinFault truncated(const QString& path, int bytes);
    static StandinFault endless(const QString& path);
    static StandinFault silence(const QString& path);
};

// A set of routes that a stand-in serves (the terminal server API, the update
// information, ...). Installed before the server starts.
class StandinService
{
public:
    virtual ~StandinService();
    virtual void install(StandinServer& server) = 0;
};

// An HTTPS server on 127.0.0.1 that stands in for the servers the designer talks to. It
// runs in threads of its own, serves the routes of its services, records every request,
// gzip-encodes JSON answers when asked and shows the faults it is told to show.
class StandinServer
{
public:
    enum class GzipMode {
        WhenAsked,  // when the request's Accept-Encoding names gzip
        Never,
        Always,
    };

    explicit StandinServer(const StandinCertificates& certificates);
    StandinServer(const QString& certificateFile, const QString& keyFile);
    ~StandinServer();

    StandinServer(const StandinServer&) = delete;
    StandinServer& operator=(const StandinServer&) = delete;

    // Keeps the service and lets it add its routes.
    void addService(const std::shared_ptr<StandinService>& service);
    // A route for one method and the paths that the pattern matches whole. Routes are
    // tried in the order they were added.
    void addRoute(const QByteArray& method, const QRegularExpression& pathPattern,
                  const StandinHandler& handler);

    // Listens on the address and port (0: a free port) and serves until stop(). False when
    // the certificate or the port could not be used; errorString() says why.
    bool start(quint16 port = 0, const QString& address = QStringLiteral("127.0.0.1"));
    void stop();
    bool isRunning() const;
    QString errorString() const;

    QString address() const;
    quint16 port() const;
    // "https://127.0.0.1:<port>".
    QString baseUrl() const;

    QList<StandinRequest> requests() const;
    // The recorded requests whose path is the given one.
    QList<StandinRequest> requestsTo(const QString& path) const;
    int requestCount() const;
    void clearRequests();

    void addFault(const StandinFault& fault);
    void clearFaults();

    void setGzipMode(GzipMode mode);
    // The Content-Encoding value sent with gzip bodies ("gzip" by default; an empty text
    // sends the body compressed without the header).
    void setContentEncodingName(const QByteArray& name);

    // The data as one gzip member (how JSON answers are encoded).
    static QByteArray gzip(const QByteArray& data);

private:
    std::unique_ptr<StandinServerPrivate> d;
};
