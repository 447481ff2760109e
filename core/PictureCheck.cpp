#include "core/PictureCheck.h"

#include <zlib.h>

#include <cstring>

namespace {

unsigned U8(QByteArrayView b, qsizetype i) { return static_cast<unsigned char>(b[i]); }
unsigned U16(QByteArrayView b, qsizetype i) { return U8(b, i) << 8 | U8(b, i + 1); }
quint32 U32(QByteArrayView b, qsizetype i) { return quint32(U16(b, i)) << 16 | U16(b, i + 2); }

// ---- JPEG ----------------------------------------------------------------------------------
// What the walk accepts is what the image library decodes without a fatal error; what it only
// warns of (bytes between segments, a sequential scan with odd spectral values) passes as it does
// there.

constexpr unsigned kSOI = 0xD8, kEOI = 0xD9, kSOS = 0xDA, kDQT = 0xDB, kDHT = 0xC4, kDRI = 0xDD, kTEM = 0x01;

bool IsRestart(unsigned mark) { return mark >= 0xD0 && mark <= 0xD7; }

// One picture from the start of the bytes to its end mark.
class JpegWalk {
public:
    explicit JpegWalk(QByteArrayView bytes) : b_(bytes), n_(bytes.size()) {}

    // The length of the whole picture at the start of the bytes (through its end mark), or -1.
    qsizetype picture() {
        if (n_ < 4 || U8(b_, 0) != 0xFF || U8(b_, 1) != kSOI) return -1;
        pos_ = 2;
        for (;;) {
            // A mark: FF, any fill bytes FF, its code. Bytes before it that are no mark are
            // skipped, as the decoder skips them.
            while (pos_ < n_ && U8(b_, pos_) != 0xFF) ++pos_;
            while (pos_ < n_ && U8(b_, pos_) == 0xFF) ++pos_;
            if (pos_ >= n_) return -1;
            const unsigned mark = U8(b_, pos_++);
            if (mark == kEOI) return scanned_ ? pos_ : -1;
            if (mark == 0x00 || mark == kTEM || IsRestart(mark)) continue; // a stuffed byte, or marks without a body
            if (mark == kSOI) return -1;
            if (pos_ + 2 > n_) return -1;
            const qsizetype length = U16(b_, pos_);
            if (length < 2 || pos_ + length > n_) return -1;
            const QByteArrayView body = b_.sliced(pos_ + 2, length - 2);
            pos_ += length;
            if (!segment(mark, body)) return -1;
            if (mark == kSOS && !skipEntropyData()) return -1;
        }
    }

private:
    bool segment(unsigned mark, QByteArrayView body) {
        switch (mark) {
        case 0xC0: case 0xC1: case 0xC9: return frame(body, false);
        case 0xC2: case 0xCA: return frame(body, true);
        case kDQT: return quantisationTables(body);
        case kDHT: return huffmanTables(body);
        case kSOS: return scanHeader(body);
        case kDRI: return body.size() == 2;
        case 0xCC: // arithmetic conditioning
        case 0xDC: // number of lines
        case 0xFE: // comment
            return true;
        default:
            // The application segments are skipped whole; lossless and hierarchical frames and
            // any other mark are nothing the image library decodes.
            return mark >= 0xE0 && mark <= 0xEF;
        }
    }

    bool frame(QByteArrayView body, bool progressive) {
        if (frameSeen_ || body.size() < 6) return false;
        const unsigned precision = U8(body, 0), height = U16(body, 1), width = U16(body, 3), count = U8(body, 5);
        if (precision != 8 || height == 0 || width == 0 || (count != 1 && count != 3 && count != 4) ||
            body.size() != qsizetype(6 + 3 * count))
            return false;
        for (unsigned c = 0; c < count; ++c) {
            const unsigned sampling = U8(body, 7 + 3 * c), table = U8(body, 8 + 3 * c);
            const unsigned h = sampling >> 4, v = sampling & 15;
            if (h < 1 || h > 4 || v < 1 || v > 4 || table > 3) return false;
            id_[c] = U8(body, 6 + 3 * c);
            table_[c] = table;
        }
        components_ = count;
        progressive_ = progressive;
        frameSeen_ = true;
        return true;
    }

    bool quantisationTables(QByteArrayView body) {
        for (qsizetype i = 0; i < body.size();) {
            const unsigned precision = U8(body, i) >> 4, table = U8(body, i) & 15;
            if (precision > 1 || table > 3) return false;
            const qsizetype size = 1 + 64 * qsizetype(precision + 1);
            if (i + size > body.size()) return false;
            quantisation_[table] = true;
            i += size;
        }
        return true;
    }

    bool huffmanTables(QByteArrayView body) {
        for (qsizetype i = 0; i < body.size();) {
            if (i + 17 > body.size()) return false;
            const unsigned kind = U8(body, i) >> 4, table = U8(body, i) & 15;
            if (kind > 1 || table > 3) return false;
            qsizetype symbols = 0;
            for (int k = 1; k <= 16; ++k) symbols += U8(body, i + k);
            if (symbols > 256 || i + 17 + symbols > body.size()) return false;
            i += 17 + symbols;
        }
        return true;
    }

    bool scanHeader(QByteArrayView body) {
        if (!frameSeen_ || body.isEmpty()) return false;
        const unsigned count = U8(body, 0);
        if (count < 1 || count > 4 || body.size() != qsizetype(1 + 2 * count + 3)) return false;
        bool inScan[4] = {};
        for (unsigned k = 0; k < count; ++k) {
            const unsigned id = U8(body, 1 + 2 * k), tables = U8(body, 2 + 2 * k);
            unsigned c = 0;
            while (c < components_ && id_[c] != id) ++c;
            if (c == components_ || inScan[c] || !quantisation_[table_[c]] || (tables >> 4) > 3 || (tables & 15) > 3) return false;
            inScan[c] = true;
        }
        if (progressive_) {
            const unsigned ss = U8(body, 1 + 2 * count), se = U8(body, 2 + 2 * count);
            const unsigned ah = U8(body, 3 + 2 * count) >> 4, al = U8(body, 3 + 2 * count) & 15;
            if (ss == 0 ? se != 0 : (ss > se || se > 63 || count != 1)) return false;
            if ((ah != 0 && al != ah - 1) || al > 13) return false;
        }
        scanned_ = true;
        return true;
    }

    // From the end of a scan's header through its entropy-coded data to the next mark that is
    // no restart; false when the bytes end first.
    bool skipEntropyData() {
        const char* data = b_.data();
        for (;;) {
            if (pos_ >= n_) return false;
            const void* ff = std::memchr(data + pos_, 0xFF, size_t(n_ - pos_));
            if (!ff) return false;
            pos_ = static_cast<const char*>(ff) - data;
            if (pos_ + 1 >= n_) return false;
            const unsigned next = U8(b_, pos_ + 1);
            if (next == 0x00 || IsRestart(next)) pos_ += 2;
            else if (next == 0xFF) ++pos_;
            else return true;
        }
    }

    QByteArrayView b_;
    qsizetype n_, pos_ = 0;
    bool frameSeen_ = false, progressive_ = false, scanned_ = false;
    unsigned components_ = 0, id_[4] = {}, table_[4] = {};
    bool quantisation_[4] = {};
};

// ---- PNG -----------------------------------------------------------------------------------

constexpr char kPngSignature[] = "\x89PNG\r\n\x1A\n";

bool IsChunkType(QByteArrayView type) {
    for (char c : type)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    return true;
}

bool ValidPngHeader(QByteArrayView h) {
    const quint32 width = U32(h, 0), height = U32(h, 4);
    const unsigned depth = U8(h, 8), colour = U8(h, 9);
    if (width == 0 || height == 0 || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu) return false;
    bool depthFits = false;
    switch (colour) {
    case 0: depthFits = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16; break;
    case 3: depthFits = depth == 1 || depth == 2 || depth == 4 || depth == 8; break;
    case 2: case 4: case 6: depthFits = depth == 8 || depth == 16; break;
    default: return false;
    }
    return depthFits && U8(h, 10) == 0 && U8(h, 11) == 0 && U8(h, 12) <= 1;
}

} // namespace

TPictureKind PictureKindOf(QByteArrayView bytes) {
    if (bytes.size() >= 2 && U8(bytes, 0) == 0xFF && U8(bytes, 1) == kSOI) return TPictureKind::Jpeg;
    if (bytes.startsWith(QByteArrayView(kPngSignature, 8))) return TPictureKind::Png;
    return TPictureKind::Other;
}

bool IsWholeJpeg(QByteArrayView bytes) { return JpegWalk(bytes).picture() >= 0; }

bool IsWholePng(QByteArrayView bytes) {
    if (!bytes.startsWith(QByteArrayView(kPngSignature, 8))) return false;
    bool header = false, palette = false, data = false, paletted = false;
    for (qsizetype pos = 8;;) {
        if (pos + 12 > bytes.size()) return false;
        const quint32 length = U32(bytes, pos);
        if (length > 0x7FFFFFFFu || pos + 12 + qsizetype(length) > bytes.size()) return false;
        const QByteArrayView type = bytes.sliced(pos + 4, 4);
        const QByteArrayView body = bytes.sliced(pos + 8, length);
        if (!IsChunkType(type)) return false;
        const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(type.data()), uInt(4 + length));
        if (crc != U32(bytes, pos + 8 + length)) return false;
        if (!header) {
            // The header comes first, once.
            if (type != "IHDR" || length != 13 || !ValidPngHeader(body)) return false;
            header = true;
            paletted = U8(body, 9) == 3;
        } else if (type == "IHDR") {
            return false;
        } else if (type == "PLTE") {
            if (length == 0 || length % 3 != 0 || length > 768) return false;
            palette = true;
        } else if (type == "IDAT") {
            if (paletted && !palette) return false;
            data = true;
        } else if (type == "IEND") {
            // What follows the end chunk is no part of the picture (the decoder reads no further).
            return data && length == 0;
        } else if (type[0] >= 'A' && type[0] <= 'Z') {
            return false; // a critical chunk the decoder does not know
        }
        pos += 12 + qsizetype(length);
    }
}
