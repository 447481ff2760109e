#include "online/HttpDecoding.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace {
constexpr qsizetype kInflateBlock = 64 * 1024;
constexpr size_t kMaxStages = 4;
} // namespace

// One coding: zlib for gzip (members one after another) and deflate (zlib-wrapped or raw).
struct THttpBodyDecoder::Stage {
    enum class Kind { Gzip, Deflate };
    explicit Stage(Kind k) : kind(k) {}
    ~Stage() {
        if (open) inflateEnd(&z);
    }
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    // Decodes data into out; false when the data are damaged or out would pass room bytes.
    bool Decode(const char* data, qint64 size, QByteArray& out, qint64& total, qint64 room, bool& tooLarge) {
        if (!open) {
            // Deflate: a zlib header is told by its first two bytes.
            head.append(data, size);
            if (kind == Kind::Deflate && head.size() < 2) return true;
            int bits = 15 + 16;
            if (kind == Kind::Deflate) {
                const auto cmf = static_cast<unsigned char>(head[0]), flg = static_cast<unsigned char>(head[1]);
                bits = (cmf & 0x0f) == 8 && (cmf * 256 + flg) % 31 == 0 ? 15 : -15;
            }
            z = z_stream{};
            if (inflateInit2(&z, bits) != Z_OK) return false;
            open = true;
            const QByteArray first = std::move(head);
            head.clear();
            return Decode(first.constData(), first.size(), out, total, room, tooLarge);
        }
        while (size > 0) {
            const auto piece = static_cast<uInt>(std::min<qint64>(size, std::numeric_limits<uInt>::max()));
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
            z.avail_in = piece;
            while (z.avail_in > 0) {
                if (ended) {
                    // Another gzip member may follow; anything else after the end is left alone.
                    if (kind != Kind::Gzip || inflateReset(&z) != Z_OK) {
                        z.avail_in = 0;
                        break;
                    }
                    ended = false;
                }
                const qsizetype before = out.size();
                out.resize(before + kInflateBlock);
                z.next_out = reinterpret_cast<Bytef*>(out.data() + before);
                z.avail_out = static_cast<uInt>(kInflateBlock);
                const int r = inflate(&z, Z_NO_FLUSH);
                const qsizetype made = kInflateBlock - static_cast<qsizetype>(z.avail_out);
                out.resize(before + made);
                total += made;
                if (total > room) {
                    tooLarge = true;
                    return false;
                }
                if (r == Z_STREAM_END) {
                    ended = true;
                    continue;
                }
                if (r != Z_OK && !(r == Z_BUF_ERROR && made > 0)) return r == Z_BUF_ERROR;
            }
            data += piece;
            size -= piece;
        }
        return true;
    }

    bool Finished() const { return ended || (!open && head.isEmpty()); }

    Kind kind;
    z_stream z{};
    bool open = false, ended = false;
    QByteArray head; // the first bytes, until the kind of stream is told
};

THttpBodyDecoder::THttpBodyDecoder() = default;
THttpBodyDecoder::~THttpBodyDecoder() = default;

bool THttpBodyDecoder::Set(const QList<QByteArray>& contentEncodings) {
    stages_.clear();
    made_ = 0;
    std::vector<std::unique_ptr<Stage>> applied;
    for (const QByteArray& value : contentEncodings)
        for (const QByteArray& token : value.split(',')) {
            const QByteArray t = token.trimmed().toLower();
            if (t.isEmpty() || t == "identity") continue;
            if (t == "gzip" || t == "x-gzip") applied.push_back(std::make_unique<Stage>(Stage::Kind::Gzip));
            else if (t == "deflate") applied.push_back(std::make_unique<Stage>(Stage::Kind::Deflate));
            else return false;
        }
    if (applied.size() > kMaxStages) return false;
    std::reverse(applied.begin(), applied.end());
    stages_ = std::move(applied);
    return true;
}

THttpBodyDecoder::Result THttpBodyDecoder::Decode(QByteArrayView in, QByteArray& out, qint64 room) {
    QByteArray buffer(in.constData(), in.size());
    for (size_t i = 0; i < stages_.size(); ++i) {
        const bool last = i + 1 == stages_.size();
        QByteArray decoded;
        qint64 ignored = 0;
        bool tooLarge = false;
        // Only what the last stage makes counts against the room (and leaves the decoder).
        QByteArray& target = last ? out : decoded;
        qint64& total = last ? made_ : ignored;
        const qint64 limit = last ? room : std::numeric_limits<qint64>::max();
        if (!stages_[i]->Decode(buffer.constData(), buffer.size(), target, total, limit, tooLarge))
            return tooLarge ? Result::TooLarge : Result::Damaged;
        if (!last) buffer = std::move(decoded);
    }
    return Result::Ok;
}

bool THttpBodyDecoder::Finished() const {
    return std::all_of(stages_.begin(), stages_.end(), [](const auto& s) { return s->Finished(); });
}
