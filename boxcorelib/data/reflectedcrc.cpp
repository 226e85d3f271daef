/*
 * Computes the CRC a byte at a time from a 256-entry table. The polynomial and the start value are
 * mirrored once, so the register can shift right and its low bits already are the result.
 */
#include "reflectedcrc.h"

PELMARK_BEGIN_NAMESPACE

namespace {

quint32 reflect(quint32 value, int width)
{
    quint32 result = 0;
    for (int bit = 0; bit < width; ++bit) {
        if (value & (quint32(1) << bit))
            result |= quint32(1) << (width - 1 - bit);
    }
    return result;
}

}  // namespace

quint32 ReflectedCrc::compute(const QByteArray& data, int width, quint32 polynomial, quint32 initial)
{
    // Shifting a 32-bit value by 32 is undefined, so the full width gets its mask directly; width
    // 24 gives 0xFFFFFF.
    const quint32 mask = width >= 32 ? 0xFFFFFFFFu : (quint32(1) << width) - 1;
    const quint32 reflectedPolynomial = reflect(polynomial & mask, width);
    // One table per call: the reflected register takes a byte at a time and needs no
    // final reflection.
    quint32 table[256];
    for (quint32 byte = 0; byte < 256; ++byte) {
        quint32 entry = byte;
        for (int bit = 0; bit < 8; ++bit)
            entry = (entry & 1u) ? (entry >> 1) ^ reflectedPolynomial : entry >> 1;
        table[byte] = entry;
    }
    quint32 crc = reflect(initial & mask, width);
    for (const char byte : data)
        crc = (crc >> 8) ^ table[(crc ^ quint32(quint8(byte))) & 0xFFu];
    return crc & mask;
}

PELMARK_END_NAMESPACE
