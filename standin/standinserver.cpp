/*
 * Serves HTTPS with httplib and sends each GET, POST, PUT and DELETE through one function,
 * StandinServerPrivate::handle(). That function records the request, collects the faults due for
 * it, and then either lets a fault answer or asks route() for a reply, which send() compresses or
 * cuts short as needed. Workers of the library run this concurrently, so the records, faults and
 * gzip settings are guarded by one mutex. The routes are read without it, so services and routes
 * have to be added before start(). stop() raises an atomic flag that ends the long-running faults
 * and then joins the server thread.
 */
#include "standinserver.h"

#include "standincertificates.h"

#include <QJsonDocument>
#include <QMutex>
#include <QMutexLocker>
#include <QUrl>
#include <QUrlQuery>

#include <httplib.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Requests larger than this are refused by the server (uploads are packages of a few MiB).
constexpr size_t kMaxRequestBody = 64 * 1024 * 1024;
// How long a silent answer waits at most before the worker gives up on its own.
constexpr auto kLongestSilence = std::chrono::minutes(10);
constexpr size_t kEndlessChunk = 64 * 1024;

// Compresses in a single deflate call, which works because the output buffer is sized for the
// worst case beforehand. An empty result means failure, since even empty input yields a gzip
// header and trailer.
QByteArray gzipEncode(const QByteArray& data)
{
    z_stream stream{};
    // 16 + 15: a gzip header and trailer around a deflate stream with the largest window;
    // the fastest level, so that the stand-in costs little of what a download measures.
    if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 16 + 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return QByteArray();
    QByteArray out;
    // Asked after deflateInit2, so the bound takes the chosen settings and the gzip wrapper into
    // account.
    out.resize(static_cast<int>(deflateBound(&stream, static_cast<uLong>(data.size()))) + 32);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    const int written = static_cast<int>(stream.total_out);
    deflateEnd(&stream);
    // Anything but Z_STREAM_END means the stream is incomplete, so no part of it is returned.
    if (result != Z_STREAM_END)
        return QByteArray();
    out.truncate(written);
    return out;
}

// The length is passed explicitly, here and in fromStd(), so bodies with zero bytes come through
// whole.
std::string toStd(const QByteArray& bytes)
{
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

QByteArray fromStd(const std::string& text)
{
    return QByteArray(text.data(), static_cast<int>(text.size()));
}

// Copies what is needed out of the library's request, so the record stays valid after the answer
// is sent. For the target "/a?x=1%202" rawQuery is "x=1%202" and the query holds x with the value
// "1 2".
StandinRequest recordOf(const httplib::Request& req)
{
    StandinRequest record;
    record.method = fromStd(req.method);
    record.path = QString::fromStdString(req.path);
    // The raw text is cut from the target because the path no longer has the query; without a
    // question mark rawQuery stays empty.
    const std::string::size_type mark = req.target.find('?');
    if (mark != std::string::npos)
        record.rawQuery = fromStd(req.target.substr(mark + 1));
    // Latin-1 maps each byte to one character, so nothing is lost before decoding. QUrlQuery
    // leaves a plus sign as it is and does not turn it into a space.
    const QUrlQuery query(QString::fromLatin1(record.rawQuery));
    record.query = query.queryItems(QUrl::FullyDecoded);
    for (const auto& header : req.headers)
        record.headers << qMakePair(fromStd(header.first), fromStd(header.second));
    record.body = fromStd(req.body);
    return record;
}

}  // namespace

// An absent header and one with an empty value look the same here; hasHeader() tells them apart.
QByteArray StandinRequest::header(const QByteArray& name) const
{
    for (const auto& header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return header.second;
    }
    return QByteArray();
}

bool StandinRequest::hasHeader(const QByteArray& name) const
{
    for (const auto& header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Names are compared case-sensitively, unlike header names.
QString StandinRequest::queryValue(const QString& key) const
{
    for (const auto& item : query) {
        if (item.first == key)
            return item.second;
    }
    return QString();
}

// A name that occurs twice in the query is listed twice.
QStringList StandinRequest::queryKeys() const
{
    QStringList keys;
    for (const auto& item : query)
        keys << item.first;
    return keys;
}

// Keeps the defaults of StandinReply: status 200, the JSON content type and compressible. The
// value has to be a map or a list; a bare number or text gives an empty document and so an empty
// body.
StandinReply StandinReply::json(const QVariant& value)
{
    StandinReply reply;
    reply.body = QJsonDocument::fromVariant(value).toJson(QJsonDocument::Compact);
    return reply;
}

StandinReply StandinReply::bytes(const QByteArray& body, const QByteArray& contentType)
{
    StandinReply reply;
    reply.body = body;
    reply.contentType = contentType;
    reply.compressible = false;
    return reply;
}

StandinReply StandinReply::plain(int status, const QByteArray& text)
{
    StandinReply reply;
    reply.status = status;
    reply.contentType = "text/plain;charset=UTF-8";
    reply.body = text;
    reply.compressible = false;
    return reply;
}

// handle() wraps this object, so code 5 with message "No" is sent as
// {"error":{"errorCode":5,"errorMessage":"No"}} with status 200.
StandinFault StandinFault::errorAnswer(const QString& path, qint64 code, const QString& message)
{
    StandinFault fault;
    fault.kind = ErrorObject;
    fault.path = path;
    fault.errorObject
        = QVariantMap{{QStringLiteral("errorCode"), code}, {QStringLiteral("errorMessage"), message}};
    return fault;
}

StandinFault StandinFault::httpStatus(const QString& path, int status)
{
    StandinFault fault;
    fault.kind = Status;
    fault.path = path;
    fault.status = status;
    return fault;
}

// handle() sends the body with a JSON content type and never compresses it, so malformed JSON can
// be given too.
StandinFault StandinFault::raw(const QString& path, const QByteArray& body,
                               const QList<QPair<QByteArray, QByteArray>>& headers, int status)
{
    StandinFault fault;
    fault.kind = RawReply;
    fault.path = path;
    fault.body = body;
    fault.headers = headers;
    fault.status = status;
    return fault;
}

StandinFault StandinFault::setCookie(const QString& path, const QByteArray& cookie)
{
    StandinFault fault;
    fault.kind = SetCookie;
    fault.path = path;
    fault.cookie = cookie;
    return fault;
}

// The count applies to the body as sent, after any gzip encoding.
StandinFault StandinFault::truncated(const QString& path, int bytes)
{
    StandinFault fault;
    fault.kind = Truncated;
    fault.path = path;
    fault.truncateAt = bytes;
    return fault;
}

StandinFault StandinFault::endless(const QString& path)
{
    StandinFault fault;
    fault.kind = Endless;
    fault.path = path;
    return fault;
}

StandinFault StandinFault::silence(const QString& path)
{
    StandinFault fault;
    fault.kind = Silence;
    fault.path = path;
    return fault;
}

StandinService::~StandinService() = default;

// The pattern is stored already anchored by addRoute(), so a plain match() covers the whole path.
struct StandinRoute
{
    QByteArray method;
    QRegularExpression pattern;
    StandinHandler handler;
};

// A fault with its own progress: seen counts the matching requests, including the skipped ones,
// and hit counts those it was applied to.
struct StandinFaultState
{
    StandinFault fault;
    int seen = 0;
    int hit = 0;
};

// The state behind StandinServer. The members from lock downwards are shared between the caller's
// threads and the workers and are touched only with the mutex held.
class StandinServerPrivate
{
public:
    StandinServerPrivate(const QString& certificateFile, const QString& keyFile)
        : server(certificateFile.toLocal8Bit().constData(), keyFile.toLocal8Bit().constData())
    { }

    void handle(const httplib::Request& req, httplib::Response& res);
    StandinReply route(const StandinRequest& request) const;
    bool takeFault(const QString& path, QList<StandinFault>& active);
    void send(const StandinRequest& request, StandinReply reply, httplib::Response& res,
              const StandinFault* truncation) const;

    httplib::SSLServer server;
    // Joinable from a successful start() until stop(); start(), stop() and isRunning() take this
    // as the sign of a started server.
    std::thread thread;
    // Atomic because workers poll it without the mutex while they serve an endless or silent
    // answer.
    std::atomic<bool> stopping{false};
    QString address;
    quint16 port = 0;
    QString error;

    // Holding the pointers keeps the services alive as long as the routes whose handlers may refer
    // to them.
    QList<std::shared_ptr<StandinService>> services;
    QList<StandinRoute> routes;

    // Mutable so that the const send() and the const getters can lock it.
    mutable QMutex lock;
    QList<StandinRequest> records;
    QList<StandinFaultState> faults;
    StandinServer::GzipMode gzipMode = StandinServer::GzipMode::WhenAsked;
    QByteArray encodingName = "gzip";
};

// Collects copies of the faults due for this request, in the order they were added, so handle()
// can work on them without the lock. With skip 1 and times 2, the first matching request passes,
// the second and third are hit and the fourth passes again. Each due fault uses up one of its
// times, even if an earlier one in the list ends the request.
bool StandinServerPrivate::takeFault(const QString& path, QList<StandinFault>& active)
{
    QMutexLocker locker(&lock);
    for (StandinFaultState& state : faults) {
        if (!state.fault.path.isEmpty() && state.fault.path != path)
            continue;
        ++state.seen;
        if (state.seen <= state.fault.skip)
            continue;
        // A negative times never runs out.
        if (state.fault.times >= 0 && state.hit >= state.fault.times)
            continue;
        ++state.hit;
        active << state.fault;
    }
    return !active.isEmpty();
}

// The first route that fits both method and path answers. Its handler runs on a worker without the
// mutex, so it may be called from several threads at once and has to protect its own data.
StandinReply StandinServerPrivate::route(const StandinRequest& request) const
{
    for (const StandinRoute& candidate : routes) {
        if (candidate.method != request.method)
            continue;
        if (candidate.pattern.match(request.path).hasMatch())
            return candidate.handler(request);
    }
    return StandinReply::plain(404, "Not found");
}

// Takes the reply by value because the body may be replaced by its compressed form.
void StandinServerPrivate::send(const StandinRequest& request, StandinReply reply, httplib::Response& res,
                                const StandinFault* truncation) const
{
    res.status = reply.status;
    for (const auto& header : reply.headers)
        res.set_header(toStd(header.first), toStd(header.second));

    if (reply.compressible && !reply.body.isEmpty()) {
        StandinServer::GzipMode mode;
        QByteArray name;
        {
            // Only the settings are copied under the lock; compressing a large body would
            // otherwise hold up other requests.
            QMutexLocker locker(&lock);
            mode = gzipMode;
            name = encodingName;
        }
        const bool asked = request.header("Accept-Encoding").contains("gzip");
        if (mode == StandinServer::GzipMode::Always
            || (mode == StandinServer::GzipMode::WhenAsked && asked)) {
            reply.body = StandinServer::gzip(reply.body);
            if (!name.isEmpty())
                res.set_header("Content-Encoding", toStd(name));
        }
    }

    const std::string contentType = toStd(reply.contentType);
    // The library announces body->size() as the length, while the provider writes only the first
    // part. With a body of 100 bytes and truncateAt 30 the client is promised 100, gets 30 and
    // then loses the connection.
    if (truncation) {
        // The provider runs after this function has returned, so it shares ownership of the body.
        auto body = std::make_shared<std::string>(toStd(reply.body));
        // Clamped to the body: for 100 bytes a truncateAt of 250 gives 100, and -5 gives 0.
        const size_t sent = std::min(body->size(), static_cast<size_t>(std::max(0, truncation->truncateAt)));
        res.set_content_provider(body->size(), contentType,
                                 [body, sent](size_t offset, size_t, httplib::DataSink& sink) {
                                     if (offset < sent)
                                         sink.write(body->data() + offset, sent - offset);
                                     // Failing here makes the server drop the connection.
                                     return false;
                                 });
        return;
    }
    res.set_content(toStd(reply.body), contentType);
}

// Runs on a worker thread for each request. Faults are looked at in the order they were added: a
// cookie or a truncation is only noted and applied to the normal reply at the end, while the other
// kinds answer at once and return. A cookie noted before such a fault is therefore not sent.
void StandinServerPrivate::handle(const httplib::Request& req, httplib::Response& res)
{
    const StandinRequest request = recordOf(req);
    {
        // Recorded before the faults act, so a request that gets silence or an error still shows
        // up in requests().
        QMutexLocker locker(&lock);
        records << request;
    }

    QList<StandinFault> active;
    takeFault(request.path, active);
    QList<QPair<QByteArray, QByteArray>> extraHeaders;
    // Points into the local list, which outlives the send() at the end; with several truncations
    // the last one counts.
    const StandinFault* truncation = nullptr;
    for (const StandinFault& fault : qAsConst(active)) {
        switch (fault.kind) {
        case StandinFault::ErrorObject:
            send(request, StandinReply::json(QVariantMap{{QStringLiteral("error"), fault.errorObject}}), res,
                 nullptr);
            return;
        case StandinFault::Status: {
            StandinReply reply = StandinReply::plain(fault.status, "Stand-in fault");
            // HTTP clients take the authentication scheme from this header, so a bare 401 would
            // not lead them to offer credentials.
            if (fault.status == 401)
                reply.headers << qMakePair(QByteArray("WWW-Authenticate"),
                                           QByteArray("Basic realm=\"terminal\""));
            send(request, reply, res, nullptr);
            return;
        }
        case StandinFault::RawReply: {
            StandinReply reply = StandinReply::bytes(fault.body, "application/json;charset=UTF-8");
            reply.status = fault.status;
            reply.headers = fault.headers;
            send(request, reply, res, nullptr);
            return;
        }
        case StandinFault::SetCookie:
            extraHeaders << qMakePair(QByteArray("Set-Cookie"), fault.cookie);
            break;
        case StandinFault::Truncated:
            truncation = &fault;
            break;
        case StandinFault::Endless:
            // The library keeps calling the provider until it returns false, which happens on
            // stop() or when writing to the client fails. The body is all spaces, which JSON
            // allows before a value, so a parser reading along finds neither a value nor an error.
            res.status = 200;
            res.set_chunked_content_provider("application/json;charset=UTF-8",
                                             [this](size_t, httplib::DataSink& sink) {
                                                 if (stopping)
                                                     return false;
                                                 static const std::string chunk(kEndlessChunk, ' ');
                                                 return sink.write(chunk.data(), chunk.size());
                                             });
            return;
        case StandinFault::Silence: {
            const auto until = std::chrono::steady_clock::now() + kLongestSilence;
            // Sleeps in steps of 10 ms rather than once, so that stop() does not have to wait out
            // the ten minutes. The worker is occupied all the while.
            while (!stopping && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            res.status = 503;
            return;
        }
        }
    }

    StandinReply reply = route(request);
    reply.headers << extraHeaders;
    send(request, reply, res, truncation);
}

StandinServer::StandinServer(const StandinCertificates& certificates)
    : StandinServer(certificates.serverCertificateFile(), certificates.serverKeyFile())
{ }

// Certificate files that can't be loaded cause no error here; start() finds out through
// is_valid().
StandinServer::StandinServer(const QString& certificateFile, const QString& keyFile)
    : d(new StandinServerPrivate(certificateFile, keyFile))
{
    d->server.set_payload_max_length(kMaxRequestBody);
    // In seconds: an idle connection gives its worker back soon, which also keeps stop() short.
    d->server.set_keep_alive_timeout(1);
    // A client that pages through a large download keeps one connection, as it does with
    // the terminal server; the library would close it after five requests.
    d->server.set_keep_alive_max_count(100000);
    // Headers and body go out in separate writes; without this each answer would wait
    // for the client's delayed acknowledgement.
    d->server.set_tcp_nodelay(true);
    const auto handler = [this](const httplib::Request& req, httplib::Response& res) { d->handle(req, res); };
    // The library matches every path, and the choice by path is left to route(), so unknown paths
    // are recorded and open to faults too. Other verbs, such as PATCH, don't reach handle().
    d->server.Get(".*", handler);
    d->server.Post(".*", handler);
    d->server.Put(".*", handler);
    d->server.Delete(".*", handler);
}

// Destroying a joinable std::thread ends the program, and the workers use d, so both must be
// finished first.
StandinServer::~StandinServer()
{
    stop();
}

// The service calls back into addRoute() from install(), so its routes come after those added
// earlier. A null pointer is ignored.
void StandinServer::addService(const std::shared_ptr<StandinService>& service)
{
    if (!service)
        return;
    d->services << service;
    service->install(*this);
}

// Anchoring makes "/a" match "/a" but not "/ab". The new expression is built from the pattern text
// alone, so options such as case-insensitivity are passed along separately.
void StandinServer::addRoute(const QByteArray& method, const QRegularExpression& pathPattern,
                             const StandinHandler& handler)
{
    QRegularExpression whole(QRegularExpression::anchoredPattern(pathPattern.pattern()),
                             pathPattern.patternOptions());
    d->routes << StandinRoute{method, whole, handler};
}

// Binds in the caller's thread, so that a port in use is reported here and the number of a free
// port is known on return; only the accept loop moves to the new thread. The wait at the end lasts
// at most 500 times 2 ms, one second.
bool StandinServer::start(quint16 port, const QString& address)
{
    if (d->thread.joinable()) {
        d->error = QStringLiteral("The server is already running");
        return false;
    }
    if (!d->server.is_valid()) {
        d->error = QStringLiteral("The certificate or its key could not be loaded");
        return false;
    }
    const std::string host = address.toStdString();
    int bound = -1;
    if (port == 0)
        bound = d->server.bind_to_any_port(host);
    else if (d->server.bind_to_port(host, port))
        bound = port;
    if (bound <= 0) {
        d->error = QStringLiteral("Can't listen on %1:%2").arg(address).arg(port);
        return false;
    }
    d->address = address;
    d->port = static_cast<quint16>(bound);
    // Cleared before the thread starts, since a flag left over from stop() would end endless and
    // silent answers at once.
    d->stopping = false;
    d->thread = std::thread([this] { d->server.listen_after_bind(); });
    // The server accepts once its loop runs; wait for it so that a first request can't
    // come too early.
    for (int i = 0; i < 500 && !d->server.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return true;
}

// The order matters: the flag first, so that workers leave endless and silent answers, then the
// library's stop, which ends the accept loop, and last the join. Does nothing when the server
// isn't started, so the destructor may call it again. Records and faults are kept.
void StandinServer::stop()
{
    if (!d->thread.joinable())
        return;
    d->stopping = true;
    d->server.stop();
    d->thread.join();
}

bool StandinServer::isRunning() const
{
    return d->thread.joinable() && d->server.is_running();
}

QString StandinServer::errorString() const
{
    return d->error;
}

// Set by a successful start() and kept after stop(), as is the port; empty before the first start.
QString StandinServer::address() const
{
    return d->address;
}

quint16 StandinServer::port() const
{
    return d->port;
}

// Meaningful only after a successful start(), because the port is 0 until then.
QString StandinServer::baseUrl() const
{
    return QStringLiteral("https://%1:%2").arg(d->address).arg(d->port);
}

// Returns a snapshot: requests that arrive later don't change the list the caller holds.
QList<StandinRequest> StandinServer::requests() const
{
    QMutexLocker locker(&d->lock);
    return d->records;
}

// Compares with the decoded path, so the argument must be decoded and without a query. The order
// is that of recording.
QList<StandinRequest> StandinServer::requestsTo(const QString& path) const
{
    QMutexLocker locker(&d->lock);
    QList<StandinRequest> found;
    for (const StandinRequest& request : qAsConst(d->records)) {
        if (request.path == path)
            found << request;
    }
    return found;
}

int StandinServer::requestCount() const
{
    QMutexLocker locker(&d->lock);
    return d->records.size();
}

// Leaves the counters of the faults alone; a fault that has used up its times stays used up.
void StandinServer::clearRequests()
{
    QMutexLocker locker(&d->lock);
    d->records.clear();
}

// Counting begins now, so earlier requests don't use up skip. The same fault added twice is
// counted separately each time.
void StandinServer::addFault(const StandinFault& fault)
{
    QMutexLocker locker(&d->lock);
    d->faults << StandinFaultState{fault, 0, 0};
}

// A request already held by an endless or silent fault goes on, since handle() works on its own
// copy.
void StandinServer::clearFaults()
{
    QMutexLocker locker(&d->lock);
    d->faults.clear();
}

// Applies to answers that reach send() from now on, also while the server is running.
void StandinServer::setGzipMode(GzipMode mode)
{
    QMutexLocker locker(&d->lock);
    d->gzipMode = mode;
}

void StandinServer::setContentEncodingName(const QByteArray& name)
{
    QMutexLocker locker(&d->lock);
    d->encodingName = name;
}

QByteArray StandinServer::gzip(const QByteArray& data)
{
    return gzipEncode(data);
}
