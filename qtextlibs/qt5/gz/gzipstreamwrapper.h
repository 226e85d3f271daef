#pragma once

#include <QByteArray>

// Inflation of gzip and zlib streams held in memory, and zlib compression, over zlib.
class GzipStreamWrapper
{
public:
    GzipStreamWrapper();
    ~GzipStreamWrapper();

    // The most bytes that gzuncompress(input) produces: as much as a reply body may hold.
    static constexpr qint64 kDefaultMaxOutput = qint64(256) * 1024 * 1024;

    // Inflates a gzip or zlib stream (the header tells which); gzip members that follow
    // one another are all inflated. Empty on failure, including input that ends before
    // its stream does and output that would grow beyond kDefaultMaxOutput (logged).
    static QByteArray gzuncompress(const QByteArray& input);
    // The same, but stops with an empty result and tooLarge set as soon as the output
    // would grow beyond maxOutput bytes (a negative maxOutput: kDefaultMaxOutput).
    static QByteArray gzuncompress(const QByteArray& input, qint64 maxOutput, bool* tooLarge);
    // A zlib stream (RFC 1950) of the input at the default level; empty on failure.
    static QByteArray compress(const QByteArray& input);
};
