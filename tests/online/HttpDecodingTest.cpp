/*
 * Checks THttpBodyDecoder against bodies compressed on the spot with zlib, plus one damaged by
 * hand. Each decoder first gets its codings through Set and is then driven in one of two ways.
 * Decode takes the next piece together with the room and adds what it makes to the caller's array,
 * while Feed hands over a body that Pump works off in steps, passing blocks to a receiver until
 * Drained. A result of Ok only says that nothing has gone wrong so far, so Finished must be asked
 * as well to learn whether the stream reached its end.
 */
#include "online/HttpDecoding.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace {

// body compressed by zlib: gzip (windowBits 31), zlib-wrapped deflate (15) or raw deflate (-15).
QByteArray Compressed(const QByteArray& body, int windowBits) {
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // deflateBound needs the stream already set up by deflateInit2, as the bound depends on its
    // parameters. With that much output space one deflate call with Z_FINISH can end the stream; a
    // shorter buffer would stop before Z_STREAM_END.
    QByteArray out(static_cast<qsizetype>(deflateBound(&z, static_cast<uLong>(body.size()))) + 64, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.constData()));
    z.avail_in = static_cast<uInt>(body.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    // Drops the spare bytes at the end. Left in, they would sit as zeros between joined gzip
    // members or inside a nested stream.
    out.resize(static_cast<qsizetype>(z.total_out));
    deflateEnd(&z);
    return out;
}

// Every coding and stack the client offers, fed whole and in pieces of 1 and 777 bytes: the body
// comes out whole, or the decoder says why not.
TEST(HttpBodyDecoder, UndoesTheCodingsInAnyPieces) {
    using Result = THttpBodyDecoder::Result;
    // 41 bytes repeated 500 times make 20500, far below a room of 1 << 20 but over the 5000 of the
    // row that must end in TooLarge.
    const QByteArray text = QByteArray("{\"Measurement\":{\"id\":\"a\",\"value\":\"8,2\"}}\n").repeated(500);
    const struct {
        const char* what;
        QList<QByteArray> codings;
        QByteArray body;
        qint64 room;
        Result result;
        bool finished;
        QByteArray out;
    } cases[] = {
        {"gzip", {"gzip"}, Compressed(text, 31), 1 << 20, Result::Ok, true, text},
        {"x-gzip", {"x-gzip"}, Compressed(text, 31), 1 << 20, Result::Ok, true, text},
        {"two gzip members", {"gzip"}, Compressed("ab", 31) + Compressed("cd", 31), 100, Result::Ok, true, "abcd"},
        {"zlib deflate", {"deflate"}, Compressed(text, 15), 1 << 20, Result::Ok, true, text},
        {"raw deflate", {"deflate"}, Compressed(text, -15), 1 << 20, Result::Ok, true, text},
        {"gzip twice, one header", {"gzip, gzip"}, Compressed(Compressed(text, 31), 31), 1 << 20, Result::Ok, true, text},
        {"deflate then gzip, two headers", {"deflate", "gzip"}, Compressed(Compressed(text, 15), 31), 1 << 20, Result::Ok, true, text},
        {"identity is no coding", {"identity, gzip"}, Compressed(text, 31), 1 << 20, Result::Ok, true, text},
        {"over the room once decoded", {"gzip"}, Compressed(text, 31), 5000, Result::TooLarge, false, {}},
        {"damaged", {"gzip"}, QByteArray("\x1f\x8b\x08\x00garbage-garbage", 19), 1 << 20, Result::Damaged, false, {}},
        {"cut short", {"gzip"}, Compressed(text, 31).left(200), 1 << 20, Result::Ok, false, {}},
    };
    for (const auto& c : cases)
        for (qsizetype piece : {qsizetype(0), qsizetype(1), qsizetype(777)}) {
            const std::string what = std::string(c.what) + ", pieces of " + std::to_string(piece);
            THttpBodyDecoder d;
            ASSERT_TRUE(d.Set(c.codings)) << what;
            EXPECT_TRUE(d.Active()) << what;
            QByteArray out;
            Result r = Result::Ok;
            // A piece of 0 means the whole body in one call. Otherwise the last piece is clipped,
            // as sliced must not reach past the end: 1000 bytes in pieces of 777 go in as 777 and
            // 223.
            const qsizetype step = piece == 0 ? c.body.size() : piece;
            for (qsizetype at = 0; at < c.body.size() && r == Result::Ok; at += step)
                r = d.Decode(QByteArrayView(c.body).sliced(at, std::min(step, c.body.size() - at)), out, c.room);
            EXPECT_EQ(r, c.result) << what;
            // The cut-off body is told apart only here: its result is Ok like that of a whole one,
            // but Finished stays false.
            EXPECT_EQ(d.Finished(), c.finished) << what;
            // A stream that fails or stops early may already have delivered part of its text, so
            // out is compared for finished bodies alone.
            if (c.finished) {
                EXPECT_EQ(out, c.out) << what;
            }
        }
}

TEST(HttpBodyDecoder, KnowsWhatItCannotUndo) {
    THttpBodyDecoder d;
    EXPECT_TRUE(d.Set({}));
    EXPECT_FALSE(d.Active());
    // With no coding to undo there is no stream end to wait for, so the decoder counts as finished
    // from the start.
    EXPECT_TRUE(d.Finished());
    EXPECT_TRUE(d.Set({"identity"}));
    EXPECT_FALSE(d.Active());
    // One unknown name refuses the whole list: "gzip, zstd" fails although gzip alone is accepted.
    for (const QByteArray& coding : {QByteArray("br"), QByteArray("compress"), QByteArray("gzip, zstd")}) EXPECT_FALSE(d.Set({coding})) << coding.toStdString();
    EXPECT_FALSE(d.Set({"gzip, gzip, gzip, gzip, gzip"})) << "more codings than any server stacks";
}

// count zero bytes after lead, compressed as Compressed does.
QByteArray ZerosAfter(const QByteArray& lead, qsizetype count, int windowBits) { return Compressed(lead + QByteArray(count, '\0'), windowBits); }

// The room holds at every stage, not only for what leaves the last one: an outer coding that
// inflates far behind the end of the inner stream is too large, although the inner one makes
// only a few bytes.
TEST(HttpBodyDecoder, TheRoomHoldsAtEveryStage) {
    using Result = THttpBodyDecoder::Result;
    const QByteArray header = R"({"response":"measurement"})";
    // Codings stand in the order they were applied, so the last is undone first. In the first row
    // gzip yields the deflate stream plus 8 MB of zeros, and the deflate stream yields just the 26
    // bytes of header; a check of the final output alone would miss the excess over 1 MB. The last
    // row has the same nesting without the zeros and must pass.
    const struct { const char* what; QList<QByteArray> codings; QByteArray body; Result result; } cases[] = {
        {"deflate, gzip: 8 MB behind the end of the deflate stream", {"deflate, gzip"}, ZerosAfter(Compressed(header, 15), 8 << 20, 31), Result::TooLarge},
        {"gzip, gzip: 8 MB of zeros", {"gzip, gzip"}, Compressed(ZerosAfter({}, 8 << 20, 31), 31), Result::TooLarge},
        {"deflate, gzip: the stream alone", {"deflate, gzip"}, Compressed(Compressed(header, 15), 31), Result::Ok},
    };
    for (const auto& c : cases) {
        THttpBodyDecoder d;
        ASSERT_TRUE(d.Set(c.codings)) << c.what;
        QByteArray out;
        EXPECT_EQ(d.Decode(c.body, out, 1 << 20), c.result) << c.what;
        if (c.result == Result::Ok) EXPECT_EQ(out, header) << c.what;
        EXPECT_LE(out.size(), 1 << 20) << c.what;
    }
}

// A body that inflates far is decoded in steps of the work given, each block it hands on no
// larger than kBlockBytes, and comes out whole once the steps are done.
TEST(HttpBodyDecoder, DecodesInStepsAndSmallBlocks) {
    constexpr qsizetype kZeros = 8 << 20;
    for (const QList<QByteArray>& codings : {QList<QByteArray>{"gzip"}, QList<QByteArray>{"gzip", "gzip"}, QList<QByteArray>{"deflate"}}) {
        const std::string what = codings.join(", ").toStdString();
        QByteArray body = ZerosAfter({}, kZeros, codings.front() == "deflate" ? 15 : 31);
        if (codings.size() == 2) body = Compressed(body, 31);
        THttpBodyDecoder d;
        // The room given to Set equals the decoded size exactly, so filling it to the last byte
        // must still be Ok.
        ASSERT_TRUE(d.Set(codings, kZeros)) << what;
        qsizetype made = 0, largest = 0;
        bool zeros = true;
        const auto take = [&](QByteArrayView block) {
            made += block.size();
            largest = std::max(largest, block.size());
            zeros = zeros && block.count('\0') == block.size();
            return true;
        };
        d.Feed(body);
        int steps = 0;
        // The cap of 1000 ends the loop should Pump stop making progress; the checks below then
        // fail instead of the test hanging.
        while (!d.Drained() && steps < 1000) {
            ASSERT_EQ(d.Pump(1 << 20, take), THttpBodyDecoder::Result::Ok) << what;
            ++steps;
        }
        EXPECT_GE(steps, 8) << what << ": 8 MB in steps of 1 MB";
        EXPECT_EQ(made, kZeros) << what;
        EXPECT_TRUE(zeros) << what;
        EXPECT_LE(largest, THttpBodyDecoder::kBlockBytes) << what;
        EXPECT_TRUE(d.Finished()) << what;
        // A receiver that says no stops it.
        THttpBodyDecoder refusing;
        ASSERT_TRUE(refusing.Set(codings, kZeros));
        refusing.Feed(body);
        EXPECT_EQ(refusing.Pump(kZeros, [](QByteArrayView) { return false; }), THttpBodyDecoder::Result::Refused) << what;
    }
}

} // namespace
