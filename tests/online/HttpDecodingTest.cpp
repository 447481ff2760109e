#include "online/HttpDecoding.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace {

// body compressed by zlib: gzip (windowBits 31), zlib-wrapped deflate (15) or raw deflate (-15).
QByteArray Compressed(const QByteArray& body, int windowBits) {
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
    QByteArray out(static_cast<qsizetype>(deflateBound(&z, static_cast<uLong>(body.size()))) + 64, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.constData()));
    z.avail_in = static_cast<uInt>(body.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(static_cast<qsizetype>(z.total_out));
    deflateEnd(&z);
    return out;
}

// Every coding and stack the client offers, fed whole and in pieces of 1 and 777 bytes: the body
// comes out whole, or the decoder says why not.
TEST(HttpBodyDecoder, UndoesTheCodingsInAnyPieces) {
    using Result = THttpBodyDecoder::Result;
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
            const qsizetype step = piece == 0 ? c.body.size() : piece;
            for (qsizetype at = 0; at < c.body.size() && r == Result::Ok; at += step)
                r = d.Decode(QByteArrayView(c.body).sliced(at, std::min(step, c.body.size() - at)), out, c.room);
            EXPECT_EQ(r, c.result) << what;
            EXPECT_EQ(d.Finished(), c.finished) << what;
            if (c.finished) {
                EXPECT_EQ(out, c.out) << what;
            }
        }
}

TEST(HttpBodyDecoder, KnowsWhatItCannotUndo) {
    THttpBodyDecoder d;
    EXPECT_TRUE(d.Set({}));
    EXPECT_FALSE(d.Active());
    EXPECT_TRUE(d.Finished());
    EXPECT_TRUE(d.Set({"identity"}));
    EXPECT_FALSE(d.Active());
    for (const QByteArray& coding : {QByteArray("br"), QByteArray("compress"), QByteArray("gzip, zstd")}) EXPECT_FALSE(d.Set({coding})) << coding.toStdString();
    EXPECT_FALSE(d.Set({"gzip, gzip, gzip, gzip, gzip"})) << "more codings than any server stacks";
}

} // namespace
