/*
 * Builds zip archives in memory and reads them back, leaving only compression and CRC work to
 * zlib. On the writing side, build turns NewEntry records into local headers with data, then a
 * central directory, then a 22-byte end record. On the reading side, readCentralDirectory finds
 * the end record and walks the directory into Entry records, and entryData uses an Entry's offset
 * and sizes to extract its bytes from the same buffer. The functions share no state, and the
 * readers report failure as false with a message in error.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QVector>
#include <QtEndian>

#include <zlib.h>

// A small zip reader and writer of the tests' own, so that archives are checked against
// code that does not share the zip layer's implementation.
namespace rawzip {

// One central directory record. Sizes and CRC are taken from there, not from the local header, and
// localOffset counts from the start of the buffer.
struct Entry
{
    QString name;
    quint16 madeBy = 0;
    quint16 flags = 0;
    quint16 method = 0;
    quint32 crc = 0;
    quint32 compressedSize = 0;
    quint32 size = 0;
    quint32 externalAttr = 0;
    quint32 localOffset = 0;
};

// Reading through a byte pointer needs no alignment. There is no bounds check, so two bytes must
// exist at the offset.
inline quint16 le16(const QByteArray& d, qint64 at)
{
    return qFromLittleEndian<quint16>(reinterpret_cast<const uchar*>(d.constData() + at));
}
inline quint32 le32(const QByteArray& d, qint64 at)
{
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar*>(d.constData() + at));
}
inline void put16(QByteArray& d, quint16 v)
{
    uchar b[2];
    qToLittleEndian(v, b);
    d.append(reinterpret_cast<const char*>(b), 2);
}
inline void put32(QByteArray& d, quint32 v)
{
    uchar b[4];
    qToLittleEndian(v, b);
    d.append(reinterpret_cast<const char*>(b), 4);
}

// Reads the end record and the central directory. Fails on anything unexpected.
inline bool readCentralDirectory(const QByteArray& data, QVector<Entry>& out, QString& error)
{
    out.clear();
    qint64 eocd = -1;
    // The record is 22 bytes plus a comment of at most 65535, so the search starts at the last
    // place it fits and goes back no further than that. Data shorter than 22 bytes gives a
    // negative start and the loop does not run.
    for (qint64 at = data.size() - 22; at >= 0 && at >= data.size() - 22 - 65535; --at) {
        if (le32(data, at) == 0x06054b50u) {
            eocd = at;
            break;
        }
    }
    if (eocd < 0) {
        error = QStringLiteral("no end of central directory record");
        return false;
    }
    const quint16 count = le16(data, eocd + 10);
    const quint32 cdSize = le32(data, eocd + 12);
    const quint32 cdOffset = le32(data, eocd + 16);
    // Widened to 64 bits so that the sum cannot wrap. With 100 bytes of entries and a 60-byte
    // directory, the end record must sit at 160.
    if (qint64(cdOffset) + cdSize != eocd) {
        error = QStringLiteral("central directory does not end at the end record");
        return false;
    }
    qint64 at = cdOffset;
    for (int i = 0; i < count; ++i) {
        if (at + 46 > eocd || le32(data, at) != 0x02014b50u) {
            error = QStringLiteral("bad central header %1").arg(i);
            return false;
        }
        Entry e;
        e.madeBy = le16(data, at + 4);
        e.flags = le16(data, at + 8);
        e.method = le16(data, at + 10);
        e.crc = le32(data, at + 16);
        e.compressedSize = le32(data, at + 20);
        e.size = le32(data, at + 24);
        const quint16 nameLen = le16(data, at + 28);
        const quint16 extraLen = le16(data, at + 30);
        const quint16 commentLen = le16(data, at + 32);
        e.externalAttr = le32(data, at + 38);
        e.localOffset = le32(data, at + 42);
        const QByteArray rawName = data.mid(at + 46, nameLen);
        // Bit 11 marks a UTF-8 name; without it each byte becomes one Latin-1 character.
        e.name = (e.flags & 0x0800) ? QString::fromUtf8(rawName) : QString::fromLatin1(rawName);
        out.append(e);
        at += 46 + nameLen + extraLen + commentLen;
    }
    // A count lower than the number of records leaves the position short of the end record, and
    // oversized lengths carry it past.
    if (at != eocd) {
        error = QStringLiteral("central directory size mismatch");
        return false;
    }
    return true;
}

inline bool readCentralDirectoryOfFile(const QString& path, QVector<Entry>& out, QString& error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        error = f.errorString();
        return false;
    }
    return readCentralDirectory(f.readAll(), out, error);
}

// The uncompressed bytes of an entry, checked against its CRC.
inline bool entryData(const QByteArray& data, const Entry& e, QByteArray& out, QString& error)
{
    const qint64 at = e.localOffset;
    if (le32(data, at) != 0x04034b50u) {
        error = QStringLiteral("bad local header of %1").arg(e.name);
        return false;
    }
    // The lengths come from the local header because its extra field may differ from the
    // directory's. A 5-byte name without extra field puts the data 35 bytes after the header's
    // start.
    const qint64 start = at + 30 + le16(data, at + 26) + le16(data, at + 28);
    const QByteArray packed = data.mid(start, e.compressedSize);
    if (e.method == 0) {
        out = packed;
    } else if (e.method == 8) {
        out = QByteArray(int(e.size), Qt::Uninitialized);
        z_stream zs{};
        // Negative window bits select raw deflate, since zip data has no zlib header or trailer.
        if (inflateInit2(&zs, -MAX_WBITS) != Z_OK) {
            error = QStringLiteral("inflateInit2");
            return false;
        }
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData()));
        zs.avail_in = uInt(packed.size());
        zs.next_out = reinterpret_cast<Bytef*>(out.data());
        zs.avail_out = uInt(out.size());
        // The buffer has exactly the declared size, so one call must finish the stream: longer
        // data stops without Z_STREAM_END, and shorter data shows in total_out.
        const int rc = inflate(&zs, Z_FINISH);
        inflateEnd(&zs);
        if (rc != Z_STREAM_END || zs.total_out != e.size) {
            error = QStringLiteral("inflate of %1 failed: %2").arg(e.name).arg(rc);
            return false;
        }
    } else {
        error = QStringLiteral("method %1").arg(e.method);
        return false;
    }
    const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(out.constData()), uInt(out.size())));
    if (crc != e.crc || quint32(out.size()) != e.size) {
        error = QStringLiteral("crc or size mismatch in %1").arg(e.name);
        return false;
    }
    return true;
}

struct NewEntry
{
    QByteArray name;
    QByteArray data;
    quint16 method = 0;  // 0 stored, 8 deflated; others are written as stored bytes
    quint16 flags = 0;
    quint16 madeBy = 20;
    quint32 externalAttr = 0;
    bool wrongCrc = false;
};

inline QByteArray deflateRaw(const QByteArray& in)
{
    z_stream zs{};
    deflateInit2(&zs, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // A buffer of deflateBound bytes lets a single deflate call with Z_FINISH complete; the resize
    // below cuts it to what was written.
    QByteArray out(int(deflateBound(&zs, uLong(in.size()))), Qt::Uninitialized);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
    zs.avail_in = uInt(in.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = uInt(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(int(zs.total_out));
    deflateEnd(&zs);
    return out;
}

// Writes entries as given, without any check of their names.
inline QByteArray build(const QVector<NewEntry>& entries)
{
    QByteArray body;
    QByteArray central;
    for (const NewEntry& e : entries) {
        const QByteArray packed = e.method == 8 ? deflateRaw(e.data) : e.data;
        quint32 crc
            = quint32(crc32(0, reinterpret_cast<const Bytef*>(e.data.constData()), uInt(e.data.size())));
        // The altered value goes into both headers, so they still agree with each other and the
        // mismatch appears when entryData checks the content.
        if (e.wrongCrc)
            crc ^= 0xdeadbeefu;
        // Taken before the local header is appended. After a first entry with a 1-byte name and 3
        // stored bytes, the second starts at 30 + 1 + 3 = 34.
        const quint32 offset = quint32(body.size());
        put32(body, 0x04034b50u);
        put16(body, 20);
        put16(body, e.flags);
        put16(body, e.method);
        put16(body, 0);  // time
        put16(body, 0x21);  // date 1980-01-01
        put32(body, crc);
        put32(body, quint32(packed.size()));
        put32(body, quint32(e.data.size()));
        put16(body, quint16(e.name.size()));
        put16(body, 0);
        body.append(e.name);
        body.append(packed);

        put32(central, 0x02014b50u);
        put16(central, e.madeBy);
        put16(central, 20);
        put16(central, e.flags);
        put16(central, e.method);
        put16(central, 0);
        put16(central, 0x21);
        put32(central, crc);
        put32(central, quint32(packed.size()));
        put32(central, quint32(e.data.size()));
        put16(central, quint16(e.name.size()));
        // Extra length, comment length, starting disk and internal attributes are zero; they must
        // still be written to keep the fixed part at 46 bytes.
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put32(central, e.externalAttr);
        put32(central, offset);
        central.append(e.name);
    }
    // The directory starts where the bodies end, so body.size() is its offset in the end record,
    // which is the layout readCentralDirectory insists on.
    QByteArray out = body + central;
    put32(out, 0x06054b50u);
    put16(out, 0);
    put16(out, 0);
    put16(out, quint16(entries.size()));
    put16(out, quint16(entries.size()));
    put32(out, quint32(central.size()));
    put32(out, quint32(body.size()));
    put16(out, 0);
    return out;
}

}  // namespace rawzip
