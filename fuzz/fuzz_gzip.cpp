// Gzip and zlib inflation of any bytes. Properties: the output never grows beyond the cap
// asked for, a refusal for size says so and gives nothing, the cap is exact (output of
// n bytes passes a cap of n and fails a cap of n - 1), the default form agrees with the
// capped one, and what was inflated survives a compress and inflate round trip.

#include "fuzzsupport.h"
#include "gzipstreamwrapper.h"

namespace {
constexpr qint64 kCap = 64 * 1024;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSupport::init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = FuzzSupport::bytes(data, size);
    bool tooLarge = true;
    const QByteArray out = GzipStreamWrapper::gzuncompress(input, kCap, &tooLarge);
    FUZZ_CHECK(out.size() <= kCap);
    if (tooLarge) {
        FUZZ_CHECK(out.isEmpty());
        return 0;
    }
    FUZZ_CHECK(GzipStreamWrapper::gzuncompress(input) == out);
    if (out.isEmpty())
        return 0;

    bool exact = true;
    FUZZ_CHECK(GzipStreamWrapper::gzuncompress(input, out.size(), &exact) == out);
    FUZZ_CHECK(!exact);
    bool below = false;
    FUZZ_CHECK(GzipStreamWrapper::gzuncompress(input, out.size() - 1, &below).isEmpty());
    FUZZ_CHECK(below);

    const QByteArray again = GzipStreamWrapper::compress(out);
    FUZZ_CHECK(!again.isEmpty());
    FUZZ_CHECK(GzipStreamWrapper::gzuncompress(again, kCap, nullptr) == out);
    return 0;
}
