/*
 * Tests GzipStreamWrapper's compressing and inflating against zlib itself. The helpers build gzip,
 * zlib and raw streams with direct zlib calls, and the tests pass them whole, cut, damaged or
 * joined to gzuncompress. A refused input gives an empty result and a warning, so the failure
 * tests announce or collect the message before they make the call.
 */
#include "gzipstreamwrapper.h"

#include <QRandomGenerator>
#include <QtTest>

#include <zlib.h>

#include <cstring>

namespace {

// Deflates the whole input with an initialised stream and ends the stream.
QByteArray finishDeflate(z_stream& stream, const QByteArray& input)
{
    // deflateBound gives the largest size the output can reach, so one deflate call with Z_FINISH
    // is enough. The stream has to be initialised already, because the bound depends on its
    // settings.
    QByteArray out(int(deflateBound(&stream, uLong(input.size()))) + 64, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.constData()));
    stream.avail_in = uInt(input.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    const int ret = deflate(&stream, Z_FINISH);
    out.resize(int(stream.total_out));
    deflateEnd(&stream);
    // Any code other than Z_STREAM_END means the stream is incomplete, and the caller gets an
    // empty array in its place.
    return ret == Z_STREAM_END ? out : QByteArray();
}

// Deflates with the given window bits: 15 + 16 makes gzip, -15 raw deflate, 15 zlib.
QByteArray deflateWith(const QByteArray& input, int windowBits)
{
    z_stream stream;
    // zlib reads the allocator fields during initialisation, and null there selects its own
    // allocator. Left unset, they would hold stray pointers.
    std::memset(&stream, 0, sizeof(stream));
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return QByteArray();
    return finishDeflate(stream, input);
}

// A zlib stream made with a preset dictionary: inflating it needs that dictionary.
QByteArray zlibWithDictionary(const QByteArray& input, const QByteArray& dictionary)
{
    z_stream stream;
    std::memset(&stream, 0, sizeof(stream));
    if (deflateInit(&stream, Z_DEFAULT_COMPRESSION) != Z_OK)
        return QByteArray();
    // The dictionary has to be set after the initialisation and before the first deflate call.
    // zlib then marks the header, and inflating stops until the same dictionary is supplied.
    deflateSetDictionary(&stream, reinterpret_cast<const Bytef*>(dictionary.constData()),
                         uInt(dictionary.size()));
    return finishDeflate(stream, input);
}

QByteArray gzip(const QByteArray& input)
{
    return deflateWith(input, 15 + 16);
}

// A zlib stream of count zero bytes, deflated piece by piece so that the plain bytes are
// never held whole.
QByteArray zlibOfZeros(qint64 count)
{
    z_stream stream;
    std::memset(&stream, 0, sizeof(stream));
    if (deflateInit(&stream, Z_BEST_COMPRESSION) != Z_OK)
        return QByteArray();
    const QByteArray zeros(1024 * 1024, '\0');
    QByteArray out;
    char buffer[16384];
    int ret = Z_OK;
    while (ret != Z_STREAM_END) {
        // Takes up to 1 MiB a turn from the same block of zeros. A count of 2500000 gives pieces
        // of 1048576, 1048576 and 402848, and the last one leaves count at 0, which switches the
        // flush mode to Z_FINISH.
        const qint64 piece = qMin<qint64>(count, zeros.size());
        count -= piece;
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.constData()));
        stream.avail_in = uInt(piece);
        const int flush = count == 0 ? Z_FINISH : Z_NO_FLUSH;
        // A completely filled buffer means more output may be waiting, so deflate is called again.
        // Once space is left over, the whole piece has been consumed and the input can be set
        // anew.
        do {
            stream.next_out = reinterpret_cast<Bytef*>(buffer);
            stream.avail_out = sizeof(buffer);
            ret = deflate(&stream, flush);
            out.append(buffer, int(sizeof(buffer) - stream.avail_out));
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return out;
}

QByteArray randomBytes(int size)
{
    QByteArray bytes(size, '\0');
    // The fixed seed gives the same bytes on every run. Random bytes hardly shrink, which keeps
    // the packed stream long enough for the cuts made further down.
    QRandomGenerator generator(42);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(generator.bounded(256));
    return bytes;
}

QByteArray textBytes(int size)
{
    QByteArray bytes;
    while (bytes.size() < size)
        bytes += "The quick brown fox jumps over the lazy dog. ";
    bytes.truncate(size);
    return bytes;
}

}  // namespace

class TestGz : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void compressGivesZlibStream();
    void shortInputWarns();
    void fiveBytesAreNotTakenForTruncated();
    void notCompressedGivesEmpty_data();
    void notCompressedGivesEmpty();
    void truncatedInputFails_data();
    void truncatedInputFails();
    void concatenatedMembersAreAllInflated();
    void trailingBytesAfterStreamAreIgnored();
    void outputBeyondTheDefaultCapFails();
};

void TestGz::roundTrip_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("windowBits");
    // 31 is 15 + 16 and selects gzip, while 15 selects zlib. The sizes at and just below multiples
    // of 1024 check output that ends exactly on such a boundary.
    QTest::newRow("gzip text") << textBytes(5000) << 31;
    QTest::newRow("gzip exactly 1024") << textBytes(1024) << 31;
    QTest::newRow("gzip multiple of 1024") << textBytes(4096) << 31;
    QTest::newRow("gzip 1023") << textBytes(1023) << 31;
    QTest::newRow("gzip random 100k") << randomBytes(100000) << 31;
    QTest::newRow("gzip one byte") << QByteArray("x") << 31;
    QTest::newRow("zlib text") << textBytes(3000) << 15;
    QTest::newRow("zlib exactly 2048") << textBytes(2048) << 15;
}

void TestGz::roundTrip()
{
    QFETCH(QByteArray, data);
    QFETCH(int, windowBits);
    const QByteArray packed = deflateWith(data, windowBits);
    QVERIFY(!packed.isEmpty());
    QCOMPARE(GzipStreamWrapper::gzuncompress(packed), data);
    QCOMPARE(GzipStreamWrapper::gzuncompress(GzipStreamWrapper::compress(data)), data);
}

void TestGz::compressGivesZlibStream()
{
    const QByteArray empty = GzipStreamWrapper::compress(QByteArray());
    // The smallest zlib stream has 8 bytes: 2 of header, 2 for an empty block and 4 of checksum.
    QVERIFY(empty.size() >= 8);
    QCOMPARE(quint8(empty.at(0)), quint8(0x78));  // zlib header, deflate with a 32K window
    // The zlib format requires the first two bytes, read as one big-endian number, to be a
    // multiple of 31. For example, 0x78 0x9c is 30876, which is 31 times 996.
    QCOMPARE((quint8(empty.at(0)) * 256 + quint8(empty.at(1))) % 31, 0);

    QByteArray out(16, '\0');
    // uncompress reads the room available from this variable and writes the real length back, so
    // it has to be set before the call.
    uLongf outLength = uLongf(out.size());
    QCOMPARE(uncompress(reinterpret_cast<Bytef*>(out.data()), &outLength,
                        reinterpret_cast<const Bytef*>(empty.constData()), uLong(empty.size())),
             Z_OK);
    QCOMPARE(int(outLength), 0);

    const QByteArray data = textBytes(10000);
    const QByteArray packed = GzipStreamWrapper::compress(data);
    QByteArray back(data.size(), '\0');
    uLongf backLength = uLongf(back.size());
    QCOMPARE(uncompress(reinterpret_cast<Bytef*>(back.data()), &backLength,
                        reinterpret_cast<const Bytef*>(packed.constData()), uLong(packed.size())),
             Z_OK);
    QCOMPARE(back, data);
}

void TestGz::shortInputWarns()
{
    // Four bytes are too few to be examined and are reported as truncated, even though they begin
    // like a gzip header.
    QTest::ignoreMessage(QtWarningMsg, "gzuncompress: Input data is truncated");
    QVERIFY(GzipStreamWrapper::gzuncompress(QByteArray("\x1f\x8b\x08\x00", 4)).isEmpty());
}

namespace {
// A Qt message handler is a plain function without captured state, so the messages have to go into
// a variable at namespace level.
QStringList g_messages;
void collectMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_messages << message;
}
}  // namespace

void TestGz::fiveBytesAreNotTakenForTruncated()
{
    // Five bytes pass the length check: what they hold decides, and they hold no stream.
    g_messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collectMessage);
    const QByteArray result = GzipStreamWrapper::gzuncompress(QByteArray("hello"));
    // The old handler is put back before the first check, because a failing check returns from the
    // test at once.
    qInstallMessageHandler(previous);
    QVERIFY(result.isEmpty());
    QCOMPARE(g_messages.size(), 1);
    QVERIFY2(g_messages.first().startsWith(QStringLiteral("gzuncompress: Input data is corrupt")),
             qPrintable(g_messages.first()));
}

void TestGz::notCompressedGivesEmpty_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("five plain bytes") << QByteArray("hello");
    QTest::newRow("raw deflate without header") << deflateWith(textBytes(2000), -15);
    QByteArray corrupt = gzip(textBytes(5000));
    // XOR with a mask other than zero always changes the byte, whatever it was.
    corrupt[corrupt.size() / 2] = char(corrupt.at(corrupt.size() / 2) ^ 0x55);
    QTest::newRow("corrupt middle") << corrupt;
    QByteArray badCrc = gzip(textBytes(100));
    // A gzip stream ends with 4 bytes of checksum and 4 of length, so size - 8 is the first
    // checksum byte. The packed data stays intact and only the final comparison can fail.
    badCrc[badCrc.size() - 8] = char(badCrc.at(badCrc.size() - 8) ^ 0x01);
    QTest::newRow("wrong checksum") << badCrc;
    QTest::newRow("needs a preset dictionary")
        << zlibWithDictionary(textBytes(2000), QByteArray("The quick brown fox"));
}

void TestGz::notCompressedGivesEmpty()
{
    QFETCH(QByteArray, data);
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^gzuncompress: Input data is corrupt")));
    QVERIFY(GzipStreamWrapper::gzuncompress(data).isEmpty());
}

void TestGz::truncatedInputFails_data()
{
    QTest::addColumn<QByteArray>("data");
    const QByteArray small = gzip(textBytes(500));
    const QByteArray big = gzip(randomBytes(20000));
    // The rows remove the whole trailer, one byte of it, or part of the packed data. For zlib the
    // trailer is the 4-byte checksum.
    QTest::newRow("gzip without trailer") << small.left(small.size() - 8);
    QTest::newRow("gzip missing last byte") << small.left(small.size() - 1);
    QTest::newRow("gzip cut in the middle") << big.left(big.size() / 2);
    QTest::newRow("gzip cut at a 1024 multiple") << big.left(10240);
    const QByteArray zlib = GzipStreamWrapper::compress(textBytes(3000));
    QTest::newRow("zlib without checksum") << zlib.left(zlib.size() - 4);
    // The first member is complete, but the result must still be empty: output already inflated is
    // not returned when a later member is cut.
    QTest::newRow("second member cut") << small + big.left(big.size() - 3);
}

void TestGz::truncatedInputFails()
{
    QFETCH(QByteArray, data);
    QTest::ignoreMessage(QtWarningMsg, "gzuncompress: Input data is truncated");
    QVERIFY(GzipStreamWrapper::gzuncompress(data).isEmpty());
}

void TestGz::concatenatedMembersAreAllInflated()
{
    const QByteArray first = textBytes(1024);
    const QByteArray second = randomBytes(3000);
    const QByteArray third = QByteArray("end");
    // The gzip format allows members to follow one another, and their contents are joined in
    // order.
    const QByteArray joined = gzip(first) + gzip(second) + gzip(third);
    QCOMPARE(GzipStreamWrapper::gzuncompress(joined), first + second + third);
    // An empty member in between changes nothing.
    QCOMPARE(GzipStreamWrapper::gzuncompress(gzip(first) + gzip(QByteArray()) + gzip(third)), first + third);
}

void TestGz::trailingBytesAfterStreamAreIgnored()
{
    const QByteArray data = textBytes(700);
    // Bytes after the end that do not start another gzip member are dropped and the data is still
    // returned. A cut second member, in contrast, makes the whole input fail.
    QCOMPARE(GzipStreamWrapper::gzuncompress(gzip(data) + QByteArray(8, '\0')), data);
    QCOMPARE(GzipStreamWrapper::gzuncompress(GzipStreamWrapper::compress(data) + "junk"), data);
}

void TestGz::outputBeyondTheDefaultCapFails()
{
    // A stream of a few hundred kilobytes that inflates to one byte more than the cap:
    // refused, with a log line, before the output grows past the cap.
    const QByteArray bomb = zlibOfZeros(GzipStreamWrapper::kDefaultMaxOutput + 1);
    QVERIFY(!bomb.isEmpty());
    // The packed input stays below 1 MiB, so it is the size of the output that gets it refused.
    QVERIFY(bomb.size() < 1024 * 1024);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^gzuncompress: Output exceeds")));
    QVERIFY(GzipStreamWrapper::gzuncompress(bomb).isEmpty());
    bool tooLarge = false;
    // An ignoreMessage call covers one message only, so the second run needs its own.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^gzuncompress: Output exceeds")));
    QVERIFY(GzipStreamWrapper::gzuncompress(bomb, -1, &tooLarge).isEmpty());
    // An empty result alone does not tell this refusal from corrupt or truncated input. The flag
    // does.
    QVERIFY(tooLarge);
}

QTEST_GUILESS_MAIN(TestGz)
#include "tst_gz.moc"
