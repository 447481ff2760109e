#include "online/HttpDecoding.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace {
constexpr size_t kMaxStages = 4;
} // namespace

// One coding: zlib for gzip (members one after another) and deflate (zlib-wrapped or raw), with
// the input it has not taken yet (the wire's bytes for the first stage, a block of the stage
// before for the others).
struct THttpBodyDecoder::Stage {
    enum class Kind { Gzip, Deflate };
    explicit Stage(Kind k) : kind(k) {}
    ~Stage() {
        if (open) inflateEnd(&z);
    }
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    qsizetype Left() const { return in.size() - at; }
    // Keeps what is left of the input and makes room for more after it.
    void Compact() {
        if (at == 0) return;
        in.remove(0, at);
        at = 0;
    }
    // Opens the stream once its kind can be told (deflate: by its first two bytes); false while
    // it cannot yet, or when zlib refuses (failed set).
    bool Open(bool& failed) {
        if (open) return true;
        if (kind == Kind::Deflate && Left() < 2) return false;
        int bits = 15 + 16;
        if (kind == Kind::Deflate) {
            const auto cmf = static_cast<unsigned char>(in[at]), flg = static_cast<unsigned char>(in[at + 1]);
            bits = (cmf & 0x0f) == 8 && (cmf * 256 + flg) % 31 == 0 ? 15 : -15;
        }
        z = z_stream{};
        if (inflateInit2(&z, bits) != Z_OK) {
            failed = true;
            return false;
        }
        open = true;
        return true;
    }
    bool Finished() const { return ended || (!open && Left() == 0); }

    Kind kind;
    z_stream z{};
    bool open = false, ended = false;
    QByteArray in;
    qsizetype at = 0;
    qint64 made = 0;
};

THttpBodyDecoder::THttpBodyDecoder() = default;
THttpBodyDecoder::~THttpBodyDecoder() = default;

bool THttpBodyDecoder::Set(const QList<QByteArray>& contentEncodings, qint64 room) {
    stages_.clear();
    room_ = room;
    failed_ = Result::Ok;
    drained_ = true;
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

void THttpBodyDecoder::Feed(QByteArrayView in) {
    if (stages_.empty() || in.isEmpty()) return;
    Stage& first = *stages_.front();
    first.Compact();
    first.in.append(in.data(), in.size());
    drained_ = false;
}

// Makes at most capacity bytes of stage i's output into into, taking input from the stage before
// as it needs it. 0: nothing more can be made until more bytes arrive (or the streams ended);
// -1: failed (failed_ says why).
qsizetype THttpBodyDecoder::produce(size_t i, char* into, qsizetype capacity) {
    Stage& s = *stages_[i];
    for (;;) {
        bool needInput = s.Left() == 0;
        if (!needInput && !s.open) {
            bool refused = false;
            if (!s.Open(refused)) {
                if (refused) {
                    failed_ = Result::Damaged;
                    return -1;
                }
                needInput = true;
            }
        }
        if (needInput) {
            if (i == 0) return 0;
            // The stage before makes the next block of this stage's input.
            s.Compact();
            const qsizetype had = s.in.size();
            s.in.resize(had + kBlockBytes);
            const qsizetype made = produce(i - 1, s.in.data() + had, kBlockBytes);
            s.in.resize(had + std::max<qsizetype>(made, 0));
            if (made <= 0) return made;
            continue;
        }
        if (s.ended) {
            // Another gzip member may follow; anything else after the end is left alone.
            if (s.kind != Stage::Kind::Gzip || inflateReset(&s.z) != Z_OK) {
                s.at = s.in.size();
                continue;
            }
            s.ended = false;
        }
        const qsizetype left = s.Left();
        s.z.next_in = reinterpret_cast<Bytef*>(s.in.data() + s.at);
        s.z.avail_in = static_cast<uInt>(std::min<qsizetype>(left, std::numeric_limits<uInt>::max()));
        const uInt offered = s.z.avail_in;
        s.z.next_out = reinterpret_cast<Bytef*>(into);
        s.z.avail_out = static_cast<uInt>(capacity);
        const int r = inflate(&s.z, Z_NO_FLUSH);
        const qsizetype taken = static_cast<qsizetype>(offered - s.z.avail_in);
        const qsizetype made = capacity - static_cast<qsizetype>(s.z.avail_out);
        s.at += taken;
        s.made += made;
        work_ -= made;
        if (s.made > room_) {
            failed_ = Result::TooLarge;
            return -1;
        }
        if (r == Z_STREAM_END) s.ended = true;
        else if (r != Z_OK && r != Z_BUF_ERROR) {
            failed_ = Result::Damaged;
            return -1;
        }
        if (made > 0) return made;
        if (taken == 0 && r != Z_STREAM_END) {
            // No progress with input and room to write: the stream cannot go on.
            failed_ = Result::Damaged;
            return -1;
        }
    }
}

THttpBodyDecoder::Result THttpBodyDecoder::Pump(qint64 work, const Receiver& out) {
    if (failed_ != Result::Ok) return failed_;
    if (drained_ || stages_.empty()) return Result::Ok;
    work_ = work;
    if (block_.size() != kBlockBytes) block_.resize(kBlockBytes);
    while (work_ > 0) {
        const qsizetype made = produce(stages_.size() - 1, block_.data(), kBlockBytes);
        if (made < 0) return failed_;
        if (made == 0) {
            drained_ = true;
            return Result::Ok;
        }
        if (!out(QByteArrayView(block_.constData(), made))) {
            failed_ = Result::Refused;
            return failed_;
        }
    }
    return Result::Ok;
}

bool THttpBodyDecoder::Finished() const {
    return std::all_of(stages_.begin(), stages_.end(), [](const auto& s) { return s->Finished(); });
}

qint64 THttpBodyDecoder::Made() const {
    qint64 most = 0;
    for (const auto& s : stages_) most = std::max(most, s->made);
    return most;
}

THttpBodyDecoder::Result THttpBodyDecoder::Decode(QByteArrayView in, QByteArray& out, qint64 room) {
    room_ = room;
    Feed(in);
    return Pump(std::numeric_limits<qint64>::max(), [&out](QByteArrayView block) {
        out.append(block);
        return true;
    });
}
