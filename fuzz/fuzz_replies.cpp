// Replies of the servers through the reply handlers: the body (gzip-encoded or not) of a
// finished reply handed to the API call handler, expecting a map, a list or anything, and
// to the download handler that writes it to a file.
// Input: one byte of options (bit 0: the reply says gzip; bits 1-2: the expected type; bit
// 3: the reply failed), then the body.
// Properties: a handler ends each reply with exactly one outcome, a result of the expected
// type or an error map with an error code, never both, and its return value says which;
// an inflated body is never taken beyond the handler's size limit; a download replaces the
// file with exactly the body, or leaves the file as it was.

#include "fuzzsupport.h"
#include "httpsreplyhandler.h"
#include "imageshttpshandler.h"
#include "serverreplykeys.h"

#include <QFile>
#include <QNetworkReply>
#include <QSignalSpy>

#include <cstring>

namespace {

// A finished reply that serves the given body.
class FakeReply : public QNetworkReply
{
public:
    FakeReply(const QByteArray& body, bool gzip, bool failed)
        : m_body(body)
    {
        if (gzip)
            setRawHeader("Content-Encoding", "gzip");
        setRawHeader("Set-Cookie", "session=secret");
        if (failed)
            setError(QNetworkReply::ConnectionRefusedError, QStringLiteral("refused"));
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        setFinished(true);
    }
    void abort() override { }
    qint64 bytesAvailable() const override
    {
        return m_body.size() - m_offset + QNetworkReply::bytesAvailable();
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 count = qMin(maxSize, qint64(m_body.size()) - m_offset);
        if (count <= 0)
            return -1;
        std::memcpy(data, m_body.constData() + m_offset, size_t(count));
        m_offset += count;
        return count;
    }

private:
    QByteArray m_body;
    qint64 m_offset = 0;
};

constexpr qint64 kMaxBody = 256 * 1024;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSupport::init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const bool gzip = (data[0] & 1) != 0;
    const int typeChoice = (data[0] >> 1) & 3;
    const bool failed = (data[0] & 8) != 0;
    const QByteArray body = FuzzSupport::bytes(data + 1, size - 1);
    const QVariant::Type expected = typeChoice == 1 ? QVariant::Map
        : typeChoice == 2                           ? QVariant::List
                                                    : QVariant::Invalid;

    {
        HttpsReplyHandler handler;
        handler.setExpectedType(expected);
        handler.setMaxBodySize(kMaxBody);
        QSignalSpy loaded(&handler, &HttpsReplyHandler::dataLoaded);
        QSignalSpy failures(&handler, &HttpsReplyHandler::error);
        FakeReply reply(body, gzip, failed);
        const bool ok = handler.prepareReply(&reply);
        FUZZ_CHECK(loaded.count() + failures.count() == 1);
        FUZZ_CHECK(ok == (loaded.count() == 1));
        if (ok) {
            FUZZ_CHECK(!failed);
            const QVariant result = loaded.at(0).at(0);
            FUZZ_CHECK(result.isValid());
            if (expected != QVariant::Invalid)
                FUZZ_CHECK(result.type() == expected);
        } else {
            const QVariantMap error = failures.at(0).at(0).toMap();
            FUZZ_CHECK(error.contains(QLatin1String(ServerReplyKeys::kErrorCode)));
            FUZZ_CHECK(error == handler.errorMap());
        }
    }

    {
        const QString file = FuzzSupport::freshScratchFolder() + QStringLiteral("/download/image.png");
        ImagesHttpsHandler handler(file);
        QSignalSpy downloaded(&handler, &ImagesHttpsHandler::downloaded);
        QSignalSpy failures(&handler, &ImagesHttpsHandler::error);
        FakeReply reply(body, gzip, failed);
        const bool ok = handler.prepareReply(&reply);
        FUZZ_CHECK(downloaded.count() + failures.count() == 1);
        FUZZ_CHECK(ok == (downloaded.count() == 1));
        FUZZ_CHECK(ok == !failed);
        if (ok)
            FUZZ_CHECK(FuzzSupport::readFile(file) == body);
        else
            FUZZ_CHECK(!QFile::exists(file));
    }
    return 0;
}
