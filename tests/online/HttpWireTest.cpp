/*
 * Checks both directions of HTTP/1.x as plain bytes, without a socket: THttpResponseReader, which
 * parses an answer arriving in pieces, and HttpRequestBytes, which writes a request. The helpers
 * build wire data, and Read drives a reader through it and gathers an Outcome. A reader is fed
 * with Take, emptied with TakeBody and told of the end of the connection with Closed, which
 * matters when neither a length nor chunks mark the end of the body. Its first fault is final.
 */
#include "online/HttpWire.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

namespace {

// body compressed by zlib: gzip (windowBits 31), zlib-wrapped deflate (15) or raw deflate (-15).
QByteArray Compressed(const QByteArray& body, int windowBits) {
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // The bound covers the worst case for the chosen wrapper, so the single Z_FINISH call below
    // can reach Z_STREAM_END without a loop that enlarges the buffer.
    QByteArray out(static_cast<qsizetype>(deflateBound(&z, static_cast<uLong>(body.size()))) + 64, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.constData()));
    z.avail_in = static_cast<uInt>(body.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    // Content-Length is later taken from this array's size, so the unused tail has to go or it
    // would be sent as part of the body.
    out.resize(static_cast<qsizetype>(z.total_out));
    deflateEnd(&z);
    return out;
}

// Adds the blank line that ends the headers, so head must finish with the line break of its last
// header and not hold a blank line itself.
QByteArray WithLength(const QByteArray& head, const QByteArray& body) {
    return head + "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// Writes each size in hex with an extension after it: a part of 1000 bytes starts with
// "3e8;ext=1". The zero chunk and a trailer line close the body, so an empty body gives just
// these. piece must be above 0, or the loop would not advance.
QByteArray Chunked(const QByteArray& body, int piece) {
    QByteArray out;
    for (qsizetype at = 0; at < body.size(); at += piece) {
        const QByteArray part = body.mid(at, piece);
        out += QByteArray::number(part.size(), 16) + ";ext=1\r\n" + part + "\r\n";
    }
    return out + "0\r\nX-Trailer: t\r\n\r\n";
}

using Fault = THttpResponseReader::Fault;

// What a caller can observe of a reader once all bytes are in. The defaults are those of an answer
// not yet begun: no fault, not complete, status 0.
struct Outcome {
    Fault fault = Fault::None;
    bool complete = false, keepAlive = false;
    int status = 0;
    QByteArray body;
};

// Feeds the bytes in pieces of `piece` (all at once for 0), then tells of the close when asked.
Outcome Read(const QByteArray& wire, int piece, bool head, qint64 max, bool close) {
    THttpResponseReader r(head, max);
    Outcome o;
    // At least 1, so the step stays positive even for empty wire data.
    const qsizetype step = piece > 0 ? piece : std::max<qsizetype>(wire.size(), 1);
    for (qsizetype at = 0; at < wire.size(); at += step) {
        // The result of Take is left aside on purpose: the remaining pieces still go in after a
        // fault or a complete answer, so the outcome also shows that a fault stays and that
        // surplus bytes rule out keep-alive.
        r.Take(wire.mid(at, step));
        o.body += r.TakeBody();
    }
    // Without this call a reader has to recognise the end from the length, the chunks or the kind
    // of answer. The row "until the close" has none of these and is complete only through Closed.
    if (close) r.Closed();
    o.body += r.TakeBody();
    o.fault = r.fault();
    o.complete = r.Complete();
    o.keepAlive = r.KeepAlive();
    o.status = r.Status();
    return o;
}

TEST(HttpResponseReader, TakesAnswersInAnyPieces) {
    // 30 bytes repeated 3000 times make 90000. A bound of 90000 must pass and 89999 must give
    // TooLarge; the gzip row with a bound of 50000 shows that the decoded size counts, not the
    // small one on the wire.
    const QByteArray text = QByteArray("{\"Measurement\":{\"value\":8.2}}\n").repeated(3000);
    // Left open after its last header, so that a row can add further headers or the blank line
    // itself.
    const QByteArray ok = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n";
    // Status is 0 where the status line itself cannot be read and 200 where the fault comes later.
    // In the HEAD row, left keeps ok plus the 20 bytes of "Content-Length: 10" with its line
    // break; the added line break ends the headers, so a length is announced but no body follows.
    const struct {
        const char* what;
        QByteArray wire;
        bool head, close;
        qint64 max;
        Fault fault;
        int status;
        QByteArray body;
        bool keepAlive;
    } cases[] = {
        {"content length", WithLength(ok, text), false, false, 1 << 20, Fault::None, 200, text, true},
        {"chunked with extensions and trailers", ok + "Transfer-Encoding: chunked\r\n\r\n" + Chunked(text, 1000), false, false, 1 << 20,
         Fault::None, 200, text, true},
        {"gzip", WithLength(ok + "Content-Encoding: gzip\r\n", Compressed(text, 31)), false, false, 1 << 20, Fault::None, 200, text, true},
        {"two gzip members", WithLength(ok + "Content-Encoding: gzip\r\n", Compressed("ab", 31) + Compressed("cd", 31)), false, false, 100,
         Fault::None, 200, "abcd", true},
        {"zlib deflate, chunked", ok + "Content-Encoding: deflate\r\nTransfer-Encoding: chunked\r\n\r\n" + Chunked(Compressed(text, 15), 777),
         false, false, 1 << 20, Fault::None, 200, text, true},
        {"raw deflate", WithLength(ok + "Content-Encoding: deflate\r\n", Compressed(text, -15)), false, false, 1 << 20, Fault::None, 200,
         text, true},
        {"until the close", ok + "\r\n" + text, false, true, 1 << 20, Fault::None, 200, text, false},
        {"a 100 before the answer, folded header", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 201 Created\r\nX-Long: a\r\n b\r\nContent-Length: 2\r\n\r\nhi",
         false, false, 100, Fault::None, 201, "hi", true},
        {"no body after 204 and HEAD", "HTTP/1.1 204 No Content\r\nContent-Length: 9\r\n\r\n", false, false, 100, Fault::None, 204, "", true},
        {"HEAD", WithLength(ok, "never sent").left(ok.size() + 20) + "\r\n", true, false, 100, Fault::None, 200, "", true},
        {"connection close", WithLength("HTTP/1.1 200 OK\r\nConnection: close\r\n", "x"), false, false, 100, Fault::None, 200, "x", false},
        {"HTTP/1.0 without keep-alive", WithLength("HTTP/1.0 200 OK\r\n", "x"), false, false, 100, Fault::None, 200, "x", false},
        {"HTTP/1.0 with keep-alive", WithLength("HTTP/1.0 200 OK\r\nConnection: Keep-Alive\r\n", "x"), false, false, 100, Fault::None, 200,
         "x", true},
        {"bytes after the answer", WithLength(ok, "x") + "HTTP/1.1 200", false, false, 100, Fault::None, 200, "x", false},
        {"exactly the bound", WithLength(ok, text), false, false, text.size(), Fault::None, 200, text, true},
        // Faults.
        {"over the bound", WithLength(ok, text), false, false, text.size() - 1, Fault::TooLarge, 200, {}, false},
        {"compressed over the bound", WithLength(ok + "Content-Encoding: gzip\r\n", Compressed(text, 31)), false, false, 50000,
         Fault::TooLarge, 200, {}, false},
        {"not HTTP", "SSH-2.0-OpenSSH\r\n\r\n", false, false, 100, Fault::Malformed, 0, {}, false},
        {"status not a number", "HTTP/1.1 2x0 OK\r\n\r\n", false, false, 100, Fault::Malformed, 0, {}, false},
        {"header without a colon", "HTTP/1.1 200 OK\r\nbroken\r\n\r\n", false, false, 100, Fault::Malformed, 200, {}, false},
        {"two different lengths", "HTTP/1.1 200 OK\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nxx", false, false, 100,
         Fault::Malformed, 200, {}, false},
        {"negative length", "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n", false, false, 100, Fault::Malformed, 200, {}, false},
        {"chunk size not hex", ok + "Transfer-Encoding: chunked\r\n\r\nzz\r\n", false, false, 100, Fault::Malformed, 200, {}, false},
        {"damaged gzip", WithLength(ok + "Content-Encoding: gzip\r\n", QByteArray("\x1f\x8b\x08\x00garbage-garbage", 19)), false, false,
         1 << 20, Fault::Damaged, 200, {}, false},
        {"gzip cut short", WithLength(ok + "Content-Encoding: gzip\r\n", Compressed(text, 31).left(200)), false, false, 1 << 20,
         Fault::Damaged, 200, {}, false},
        {"closed in the body", ok + "Content-Length: 10\r\n\r\nabc", false, true, 100, Fault::Incomplete, 200, {}, false},
        {"closed in a chunk", ok + "Transfer-Encoding: chunked\r\n\r\na\r\nabc", false, true, 100, Fault::Incomplete, 200, {}, false},
        {"closed in the headers", "HTTP/1.1 200 OK\r\nContent-", false, true, 100, Fault::Incomplete, 200, {}, false},
    };
    for (const auto& c : cases) {
        // Pieces of 1 split every line break, chunk size and gzip header, and 7 puts the cuts at
        // shifting places, so the reader has to keep its state between calls of Take.
        for (int piece : {0, 1, 7, 4096}) {
            const std::string what = std::string(c.what) + ", pieces of " + std::to_string(piece);
            const Outcome o = Read(c.wire, piece, c.head, c.max, c.close);
            EXPECT_EQ(o.fault, c.fault) << what;
            EXPECT_EQ(o.complete, c.fault == Fault::None) << what;
            EXPECT_EQ(o.status, c.status) << what;
            // Part of the body may have been handed out before a fault showed, so its content is
            // checked only for answers without one.
            if (c.fault == Fault::None) {
                EXPECT_EQ(o.body, c.body) << what;
            }
            EXPECT_EQ(o.keepAlive, c.keepAlive) << what;
        }
    }
}

// Nothing of a fault's answer is taken afterwards, however much more arrives.
TEST(HttpResponseReader, AFailedAnswerTakesNothingMore) {
    // The bound is 4 while the header announces 8 and 5 bytes have arrived. Closing afterwards
    // must not turn TooLarge into Incomplete, as the first fault is the one reported.
    THttpResponseReader r(false, 4);
    EXPECT_FALSE(r.Take(QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 8\r\n\r\n12345")));
    EXPECT_EQ(r.fault(), Fault::TooLarge);
    EXPECT_FALSE(r.Take(QByteArray("678")));
    EXPECT_FALSE(r.Closed());
    EXPECT_FALSE(r.Complete());
    EXPECT_EQ(r.fault(), Fault::TooLarge);
}

// Headers with no end are not gathered without bound.
TEST(HttpResponseReader, EndlessHeadersAreRefused) {
    THttpResponseReader r(false, 100);
    bool taking = r.Take(QByteArray("HTTP/1.1 200 OK\r\n"));
    // Each line adds 112 bytes. The count of 100000 only bounds the test itself, at about 11 MB;
    // the loop is meant to end much earlier, when Take returns false.
    for (int i = 0; taking && i < 100000; ++i) taking = r.Take(QByteArray("X-Filler: ") + QByteArray(100, 'f') + "\r\n");
    EXPECT_FALSE(taking);
    EXPECT_EQ(r.fault(), Fault::Malformed);
}

TEST(HttpRequestBytes, TheRequestAsItGoesOnTheWire) {
    // Host comes first, then the caller's headers, then Content-Length. The user part and the
    // fragment of the URL are not sent, a space in the path becomes %20 and an empty path becomes
    // "/". Port 443 is dropped for https, while 8080 and 81 stay for http. GET without a body has
    // no Content-Length, but an empty POST states 0.
    const struct { const char* what; QByteArray method; QUrl url; QByteArray body; QByteArray wire; } cases[] = {
        {"get with query", "GET", QUrl("https://user:pw@api.example.org/a/b c?x=1%202#frag"), {},
         "GET /a/b%20c?x=1%202 HTTP/1.1\r\nHost: api.example.org\r\nAccept: */*\r\n\r\n"},
        {"empty path, own port", "GET", QUrl("http://127.0.0.1:8080"), {}, "GET / HTTP/1.1\r\nHost: 127.0.0.1:8080\r\nAccept: */*\r\n\r\n"},
        {"scheme's port left out", "GET", QUrl("https://h.example.org:443/p"), {}, "GET /p HTTP/1.1\r\nHost: h.example.org\r\nAccept: */*\r\n\r\n"},
        {"IPv6", "GET", QUrl("http://[::1]:81/p"), {}, "GET /p HTTP/1.1\r\nHost: [::1]:81\r\nAccept: */*\r\n\r\n"},
        {"post with body", "POST", QUrl("http://h/u.json"), "{}", "POST /u.json HTTP/1.1\r\nHost: h\r\nAccept: */*\r\nContent-Length: 2\r\n\r\n{}"},
        {"empty post", "POST", QUrl("http://h/u"), {}, "POST /u HTTP/1.1\r\nHost: h\r\nAccept: */*\r\nContent-Length: 0\r\n\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HttpRequestBytes(c.method, c.url, {{"Accept", "*/*"}}, c.body), c.wire) << c.what;
}

} // namespace
