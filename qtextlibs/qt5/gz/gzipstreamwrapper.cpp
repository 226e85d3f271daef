/*
 * Turns gzip and zlib data in memory into plain bytes and makes zlib streams. Inflation runs
 * through a small stack buffer whose contents are appended to the result, and every way out after
 * the set-up ends the zlib state. What compress makes can be given to gzuncompress, which
 * recognises either header. An empty result need not mean failure: a stream that holds no data
 * gives one too.
 */
#include "gzipstreamwrapper.h"

#include <QDebug>

#include <zlib.h>

#include <cstring>
#include <vector>

GzipStreamWrapper::GzipStreamWrapper() = default;
GzipStreamWrapper::~GzipStreamWrapper() = default;

namespace {

constexpr int kChunkSize = 1024;
// 15-bit window plus 32: zlib detects a gzip or a zlib header by itself.
constexpr int kAutoDetectWindowBits = 15 + 32;

// The two bytes are the gzip signature; the size check comes first so that neither is read past
// the input.
bool startsGzipMember(const z_stream& stream)
{
    return stream.avail_in >= 2 && stream.next_in[0] == 0x1f && stream.next_in[1] == 0x8b;
}

}  // namespace

QByteArray GzipStreamWrapper::gzuncompress(const QByteArray& input)
{
    return gzuncompress(input, kDefaultMaxOutput, nullptr);
}

QByteArray GzipStreamWrapper::gzuncompress(const QByteArray& input, qint64 maxOutput, bool* tooLarge)
{
    if (tooLarge)
        *tooLarge = false;
    if (maxOutput < 0)
        maxOutput = kDefaultMaxOutput;
    if (input.size() < 5) {
        qWarning() << "gzuncompress: Input data is truncated";
        return QByteArray();
    }

    z_stream stream;
    std::memset(&stream, 0, sizeof(stream));
    stream.zalloc = Z_NULL;
    stream.zfree = Z_NULL;
    stream.opaque = Z_NULL;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.constData()));
    stream.avail_in = static_cast<uInt>(input.size());
    if (inflateInit2(&stream, kAutoDetectWindowBits) != Z_OK)
        return QByteArray();

    QByteArray result;
    char buffer[kChunkSize];
    for (;;) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = kChunkSize;
        const int ret = inflate(&stream, Z_NO_FLUSH);
        if (ret == Z_NEED_DICT || ret == Z_DATA_ERROR || ret == Z_MEM_ERROR || ret == Z_STREAM_ERROR) {
            qWarning() << "gzuncompress: Input data is corrupt:"
                       << (stream.msg ? stream.msg : "inflate failed");
            inflateEnd(&stream);
            return QByteArray();
        }
        const int produced = kChunkSize - static_cast<int>(stream.avail_out);
        // Checked before the append, so the result never passes the limit, which holds for all
        // members together. With a limit of 2000, a first chunk of 1024 bytes is kept and a second
        // full one, 2048 in all, stops the work.
        if (result.size() + qint64(produced) > maxOutput) {
            qWarning() << "gzuncompress: Output exceeds" << maxOutput << "bytes";
            if (tooLarge)
                *tooLarge = true;
            inflateEnd(&stream);
            return QByteArray();
        }
        result.append(buffer, produced);

        if (ret == Z_STREAM_END) {
            // Another gzip member may follow; anything else after the stream is ignored.
            if (!startsGzipMember(stream))
                break;
            // The reset keeps the input position and the header detection, so the next round
            // starts on the following member.
            if (inflateReset(&stream) != Z_OK) {
                inflateEnd(&stream);
                return QByteArray();
            }
            continue;
        }
        // A round that exactly fills the buffer is not judged yet; the next one shows whether the
        // stream ends.
        if (stream.avail_in == 0 && stream.avail_out != 0) {
            // All input consumed, output space left, and still no end of stream.
            qWarning() << "gzuncompress: Input data is truncated";
            inflateEnd(&stream);
            return QByteArray();
        }
        if (ret == Z_BUF_ERROR && stream.avail_out != 0) {
            qWarning() << "gzuncompress: Input data is truncated";
            inflateEnd(&stream);
            return QByteArray();
        }
    }
    inflateEnd(&stream);
    return result;
}

QByteArray GzipStreamWrapper::compress(const QByteArray& input)
{
    // compressBound gives the worst case, so the buffer suffices; compress2 then sets length to
    // the bytes really written.
    uLongf length = compressBound(static_cast<uLong>(input.size()));
    std::vector<Bytef> buffer(length);
    const int ret = compress2(buffer.data(), &length, reinterpret_cast<const Bytef*>(input.constData()),
                              static_cast<uLong>(input.size()), Z_DEFAULT_COMPRESSION);
    if (ret != Z_OK)
        return QByteArray();
    return QByteArray(reinterpret_cast<const char*>(buffer.data()), static_cast<int>(length));
}
