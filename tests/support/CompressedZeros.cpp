/*
 * Builds a zlib stream of a chosen inflated length while compressing only a few pieces. One
 * deflater runs over the lead, then twice over a MiB of zeros, and is finished; the output is put
 * together from those pieces with the zero block repeated. The deflater's own trailer, which
 * covers the lead and at most two MiB, is cut off and replaced by one whose checksum is combined
 * from the parts.
 */
#include "support/CompressedZeros.h"

#include <zlib.h>

namespace {

constexpr qint64 kMiB = 1024 * 1024;

class TDeflater {
public:
    explicit TDeflater(int windowBits) { deflateInit2(&z_, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 9, Z_DEFAULT_STRATEGY); }
    ~TDeflater() { deflateEnd(&z_); }
    TDeflater(const TDeflater&) = delete;
    TDeflater& operator=(const TDeflater&) = delete;
    QByteArray Run(const QByteArray& in, int flush) {
        QByteArray out;
        z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
        z_.avail_in = static_cast<uInt>(in.size());
        // A full buffer means deflate may hold more output, so it is called again until it leaves
        // room.
        do {
            z_.next_out = reinterpret_cast<Bytef*>(buffer_.data());
            z_.avail_out = static_cast<uInt>(buffer_.size());
            deflate(&z_, flush);
            out.append(buffer_.constData(), buffer_.size() - static_cast<qsizetype>(z_.avail_out));
        } while (z_.avail_out == 0);
        return out;
    }

private:
    z_stream z_{};
    QByteArray buffer_ = QByteArray(kMiB, '\0');
};

void AppendLittleEndian(QByteArray& out, quint32 v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}
void AppendBigEndian(QByteArray& out, quint32 v) {
    for (int i = 3; i >= 0; --i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}

} // namespace

QByteArray CompressedZeros(qint64 mib, int windowBits, const QByteArray& lead) {
    static const QByteArray zeros(kMiB, '\0');
    TDeflater d(windowBits);
    QByteArray out = d.Run(lead, Z_FULL_FLUSH); // the stream's header and the lead
    if (mib > 0) {
        const QByteArray block = d.Run(zeros, Z_FULL_FLUSH);
        // This second block is only compared, not kept: it shows that a block does not depend on
        // its predecessor.
        if (d.Run(zeros, Z_FULL_FLUSH) != block) return {};
        out.reserve(out.size() + block.size() * mib + 64);
        for (qint64 i = 0; i < mib; ++i) out += block;
    }
    QByteArray end = d.Run(QByteArray(), Z_FINISH); // the last block and the trailer
    // gzip ends in a CRC-32 and a size, 4 bytes each; the zlib wrapper in a 4-byte Adler-32; raw
    // deflate in nothing.
    const int trailer = windowBits > 15 ? 8 : windowBits > 0 ? 4 : 0;
    if (end.size() < trailer) return {};
    end.chop(trailer);
    out += end;
    const auto bytes = [](const QByteArray& b) { return reinterpret_cast<const Bytef*>(b.constData()); };
    const z_off_t zerosLength = static_cast<z_off_t>(mib * kMiB);
    if (windowBits > 15) {
        const uLong one = crc32(0L, bytes(zeros), static_cast<uInt>(zeros.size()));
        uLong all = 0;
        // Combining needs only the length of the second part, so each step appends a MiB without
        // reading it.
        for (qint64 i = 0; i < mib; ++i) all = i == 0 ? one : crc32_combine(all, one, static_cast<z_off_t>(kMiB));
        const uLong crc = mib > 0 ? crc32_combine(crc32(0L, bytes(lead), static_cast<uInt>(lead.size())), all, zerosLength)
                                  : crc32(0L, bytes(lead), static_cast<uInt>(lead.size()));
        AppendLittleEndian(out, static_cast<quint32>(crc));
        // The gzip size field wraps at 32 bits: 4096 MiB of zeros with no lead is stored as 0.
        AppendLittleEndian(out, static_cast<quint32>((lead.size() + mib * kMiB) & 0xffffffffu));
    } else if (windowBits > 0) {
        const uLong one = adler32(1L, bytes(zeros), static_cast<uInt>(zeros.size()));
        uLong all = 1;
        for (qint64 i = 0; i < mib; ++i) all = i == 0 ? one : adler32_combine(all, one, static_cast<z_off_t>(kMiB));
        const uLong leadSum = adler32(1L, bytes(lead), static_cast<uInt>(lead.size()));
        AppendBigEndian(out, static_cast<quint32>(mib > 0 ? adler32_combine(leadSum, all, zerosLength) : leadSum));
    }
    return out;
}

QByteArray CompressedBody(const QByteArray& body, int windowBits) { return CompressedZeros(0, windowBits, body); }
