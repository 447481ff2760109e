/*
 * Turns a request into bytes and reads the response through a state machine that may stop at any
 * byte and go on when more arrives. Take feeds pump, which steps through stage_: lines come from
 * line, endOfHeaders settles how the body is framed, and body moves its bytes, through Decoder
 * where they are compressed, into out_ until TakeBody collects them. The first fault sticks and
 * stops the reading. The caller feeds Take until the response is complete or failed, reports the
 * peer's close through Closed, and asks KeepAlive only after that.
 */
#include "online/HttpWire.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

// Each encoding named here needs its branch in endOfHeaders, which makes a Decoder for gzip and
// deflate only; a body in another encoding would come out undecoded.
const QByteArray kHttpAcceptEncoding = QByteArrayLiteral("gzip, deflate");

namespace {

// A status line and its headers larger than this are no answer the client takes.
constexpr qsizetype kMaxHeaderBytes = 256 * 1024;
// The step by which Decode grows its output, and so the most it can make past the bound before it
// stops.
constexpr qsizetype kInflateBlock = 64 * 1024;

bool SameName(const QByteArray& a, const QByteArray& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The comma-separated tokens of a header's values, trimmed and lower-cased.
QList<QByteArray> Tokens(const QList<QByteArray>& values) {
    // A repeated header and one header with a comma list come out alike: "gzip, , Chunked" gives
    // gzip and chunked, the empty item dropped.
    QList<QByteArray> tokens;
    for (const QByteArray& v : values)
        for (const QByteArray& t : v.split(','))
            if (const QByteArray trimmed = t.trimmed().toLower(); !trimmed.isEmpty()) tokens.append(trimmed);
    return tokens;
}

// A decimal number of digits only, no sign; -1 when it is none or too large.
qint64 Decimal(const QByteArray& text) {
    // Eighteen digits stay below the largest qint64 (about 9.2e18), so the sum below can't
    // overflow.
    if (text.isEmpty() || text.size() > 18) return -1;
    qint64 n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

} // namespace

bool IsHttpsUrl(const QUrl& url) { return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0; }

// QUrl::port returns its argument when the url names no port.
quint16 HttpPortOf(const QUrl& url) { return static_cast<quint16>(url.port(IsHttpsUrl(url) ? 443 : 80)); }

bool IsHttpRedirect(int status) { return status == 301 || status == 302 || status == 303 || status == 307 || status == 308; }

QByteArray HttpRequestTarget(const QUrl& url) {
    QUrl copy = url;
    // A request line needs a path, so a url of only a host and "?q=1" gives "/?q=1".
    if (copy.path().isEmpty()) copy.setPath(QStringLiteral("/"));
    return copy.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment | QUrl::FullyEncoded);
}

QByteArray HttpHostHeader(const QUrl& url) {
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    // QUrl gives an IPv6 host without its brackets; without them the port's colon couldn't be told
    // from the address's own. ::1 on port 8080 gives "[::1]:8080".
    if (host.contains(':')) host = '[' + host + ']';
    if (url.port() != -1 && url.port() != (IsHttpsUrl(url) ? 443 : 80)) host += ':' + QByteArray::number(url.port());
    return host;
}

// The headers are written as given, so they must not hold Host or Content-Length, which would then
// go out twice.
QByteArray HttpRequestBytes(const QByteArray& method, const QUrl& url, const THttpHeaders& headers, const QByteArray& body) {
    QByteArray out;
    out.reserve(512 + body.size());
    out += method + ' ' + HttpRequestTarget(url) + " HTTP/1.1\r\nHost: " + HttpHostHeader(url) + "\r\n";
    for (const auto& h : headers) out += h.first + ": " + h.second + "\r\n";
    // An empty POST, PUT or PATCH still announces a length of 0, so that the server doesn't wait
    // for a body. The method is compared in upper case.
    if (!body.isEmpty() || method == "POST" || method == "PUT" || method == "PATCH")
        out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    out += "\r\n";
    out += body;
    return out;
}

// The body's decoder: zlib for gzip (one member after another) and deflate (zlib-wrapped, or
// raw as some servers send it).
struct THttpResponseReader::Decoder {
    enum class Kind { Gzip, Deflate };
    explicit Decoder(Kind k) : kind(k) {}
    ~Decoder() {
        // inflateEnd is due only once inflateInit2 has succeeded, which is what open records.
        if (open) inflateEnd(&z);
    }
    // zlib's state points back at z and is released once by the destructor, so a copied Decoder
    // would break both.
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    // Decodes data into out; false when the data are damaged or out would pass max bytes.
    bool Decode(const char* data, qint64 size, QByteArray& out, qint64& total, qint64 max, bool& tooLarge) {
        if (!open) {
            // Deflate: a zlib header is told by its first two bytes.
            head.append(data, size);
            // One byte can't tell the kind of deflate stream, so it waits in head for the next
            // call. If the body ends there, Finished is false and the body counts as damaged.
            if (kind == Kind::Deflate && head.size() < 2) return true;
            // Adding 16 to the window bits makes zlib expect a gzip wrapper; 15 alone means a zlib
            // wrapper and -15 a raw stream.
            int bits = 15 + 16;
            if (kind == Kind::Deflate) {
                // A zlib header has method 8 in its low four bits, and its two bytes as one number
                // divide by 31. 0x78 0x9c passes: 30876 is 31 * 996. Otherwise the stream is taken
                // as raw.
                const auto cmf = static_cast<unsigned char>(head[0]), flg = static_cast<unsigned char>(head[1]);
                bits = (cmf & 0x0f) == 8 && (cmf * 256 + flg) % 31 == 0 ? 15 : -15;
            }
            z = z_stream{};
            if (inflateInit2(&z, bits) != Z_OK) return false;
            open = true;
            const QByteArray first = std::move(head);
            head.clear();
            // open is set by now, so this call goes straight to the decoding, with the held bytes
            // and the new ones together.
            return Decode(first.constData(), first.size(), out, total, max, tooLarge);
        }
        while (size > 0) {
            // avail_in is a uInt and may be narrower than size, so larger data go in by pieces.
            const auto piece = static_cast<uInt>(std::min<qint64>(size, std::numeric_limits<uInt>::max()));
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
            z.avail_in = piece;
            while (z.avail_in > 0) {
                // ended outlives the call, so a gzip member that starts in a later piece of the
                // body is still picked up.
                if (ended) {
                    // Another gzip member may follow; anything else after the end is left alone.
                    if (kind != Kind::Gzip || inflateReset(&z) != Z_OK) {
                        z.avail_in = 0;
                        break;
                    }
                    ended = false;
                }
                const qsizetype before = out.size();
                // out is grown by a whole block for inflate to write in, then cut back to what was
                // made. Bytes already waiting there stay in front.
                out.resize(before + kInflateBlock);
                z.next_out = reinterpret_cast<Bytef*>(out.data() + before);
                z.avail_out = static_cast<uInt>(kInflateBlock);
                const int r = inflate(&z, Z_NO_FLUSH);
                const qsizetype made = kInflateBlock - static_cast<qsizetype>(z.avail_out);
                out.resize(before + made);
                total += made;
                // Checked after each block, so a small body that expands hugely is stopped at most
                // 64 KiB past max.
                if (total > max) {
                    tooLarge = true;
                    return false;
                }
                if (r == Z_STREAM_END) {
                    ended = true;
                    continue;
                }
                // Z_BUF_ERROR with nothing made means inflate needs more input, which is no
                // damage, so the call succeeds. Other codes here end the decoding.
                if (r != Z_OK && !(r == Z_BUF_ERROR && made > 0)) return r == Z_BUF_ERROR;
            }
            data += piece;
            size -= piece;
        }
        return true;
    }

    // The stream reached its end (an empty body has none to reach).
    bool Finished() const { return ended || (!open && head.isEmpty()); }

    Kind kind;
    z_stream z{};
    bool open = false, ended = false;
    QByteArray head; // the first bytes, until the kind of stream is told
};

THttpResponseReader::THttpResponseReader(bool head, qint64 maxBodyBytes) : head_(head), maxBody_(maxBodyBytes) {}
// Defaulted here and not in the header because unique_ptr needs the whole Decoder to delete it.
THttpResponseReader::~THttpResponseReader() = default;

// Keeps the first fault, the cause, over those that follow from it. It returns false so that a
// caller can fail and leave in one statement.
bool THttpResponseReader::fail(Fault f) {
    if (fault_ == Fault::None) fault_ = f;
    return false;
}

bool THttpResponseReader::Take(const char* data, qint64 size) {
    if (fault_ != Fault::None) return false;
    if (size <= 0) return true;
    started_ = true;
    if (complete_) {
        extra_ = true; // nothing is asked ahead: bytes after the answer make the connection unfit for reuse
        return true;
    }
    // Once everything buffered is read the buffer is emptied, which also lets body bytes take the
    // direct path below.
    if (at_ > 0 && at_ == in_.size()) {
        in_.clear();
        at_ = 0;
    }
    // The body passes straight through when nothing of the headers is left over.
    if (at_ == in_.size() && (stage_ == Stage::Body || stage_ == Stage::ChunkData)) {
        // left_ keeps the direct path within the fixed body or current chunk. With 5 bytes left
        // and 12 arriving, 5 go to body and 7 are buffered for pump.
        const qint64 n = length_ == Length::UntilClose ? size : std::min(size, left_);
        if (!body(data, n)) return false;
        if (length_ != Length::UntilClose) left_ -= n;
        data += n;
        size -= n;
        if (length_ == Length::Fixed && left_ == 0) done();
        else if (stage_ == Stage::ChunkData && left_ == 0) stage_ = Stage::ChunkEnd;
        if (size == 0) return fault_ == Fault::None;
    }
    in_.append(data, size);
    return pump();
}

bool THttpResponseReader::Closed() {
    if (fault_ != Fault::None) return false;
    if (complete_) return true;
    // Only here is the close itself the end of the body. done can still fault it, when a
    // compressed stream was cut off.
    if (headersRead_ && length_ == Length::UntilClose) {
        done();
        return fault_ == Fault::None;
    }
    return fail(Fault::Incomplete);
}

// False means either that no whole line is in yet or that the limit was passed; callers tell them
// apart by fault_. A bare line feed ends a line too.
bool THttpResponseReader::line(QByteArray* out) {
    const qsizetype end = in_.indexOf('\n', at_);
    if (end < 0) {
        // The unfinished line counts as well, so a peer that sends no line feed can't make the
        // buffer grow without end.
        if (in_.size() - at_ + headerBytes_ > kMaxHeaderBytes) return fail(Fault::Malformed);
        return false;
    }
    qsizetype stop = end;
    // The check against at_ keeps an empty line from looking at a byte of the line before it.
    if (stop > at_ && in_[stop - 1] == '\r') --stop;
    *out = in_.mid(at_, stop - at_);
    headerBytes_ += end + 1 - at_;
    at_ = end + 1;
    if (headerBytes_ > kMaxHeaderBytes) return fail(Fault::Malformed);
    return true;
}

// Runs until the bytes are used up or the response is done, and then returns true; false means a
// fault. A stage that lacks its whole line leaves at_ where it was and is tried again on the next
// call.
bool THttpResponseReader::pump() {
    QByteArray text;
    while (fault_ == Fault::None) {
        switch (stage_) {
        case Stage::StatusLine: {
            if (!line(&text)) return fault_ == Fault::None;
            // "HTTP/1.x 200 Reason"
            if (!text.startsWith("HTTP/1.") || text.size() < 12 || text[8] != ' ') return fail(Fault::Malformed);
            const char m = text[7];
            if (m < '0' || m > '9') return fail(Fault::Malformed);
            minor_ = m - '0';
            // In "HTTP/1.1 200 OK" the minor version is at 7, the code at 9 to 11 and the reason
            // from 13. A line that ends after the code is taken, with an empty reason.
            const qint64 code = Decimal(text.mid(9, 3));
            if (code < 100 || code > 999 || (text.size() > 12 && text[12] != ' ')) return fail(Fault::Malformed);
            status_ = static_cast<int>(code);
            reason_ = text.mid(13);
            // Drops the headers of an interim answer before those of the next one are read.
            headers_.clear();
            stage_ = Stage::Headers;
            break;
        }
        case Stage::Headers: {
            if (!line(&text)) return fault_ == Fault::None;
            if (text.isEmpty()) {
                if (!endOfHeaders()) return false;
                break;
            }
            if ((text[0] == ' ' || text[0] == '\t') && !headers_.isEmpty()) {
                headers_.last().second += ' ' + text.trimmed(); // a folded line continues the header before it
                break;
            }
            const qsizetype colon = text.indexOf(':');
            // Refuses a line without a colon or with nothing before it, which includes a
            // continuation line with no header to continue, unless it holds a colon.
            if (colon <= 0) return fail(Fault::Malformed);
            headers_.append({text.left(colon).trimmed(), text.mid(colon + 1).trimmed()});
            break;
        }
        case Stage::Body:
        case Stage::ChunkData: {
            const qint64 avail = in_.size() - at_;
            if (avail == 0) return true;
            const qint64 n = length_ == Length::UntilClose ? avail : std::min(avail, left_);
            if (!body(in_.constData() + at_, n)) return false;
            at_ += n;
            if (length_ == Length::UntilClose) break;
            left_ -= n;
            if (left_ == 0) {
                if (stage_ == Stage::ChunkData)
                    stage_ = Stage::ChunkEnd;
                else
                    done();
            }
            break;
        }
        case Stage::ChunkSize: {
            if (!line(&text)) return fault_ == Fault::None;
            const qsizetype semicolon = text.indexOf(';'); // chunk extensions are ignored
            const QByteArray hex = (semicolon < 0 ? text : text.left(semicolon)).trimmed();
            bool ok = false;
            // Fifteen hex digits are 60 bits and fit a qint64. "1a;x=y" gives 26.
            const qint64 n = hex.size() <= 15 ? hex.toLongLong(&ok, 16) : -1;
            if (!ok || n < 0 || hex.startsWith('-') || hex.startsWith('+')) return fail(Fault::Malformed);
            headerBytes_ = 0; // each chunk line is bounded on its own
            if (n == 0) {
                stage_ = Stage::Trailers;
            } else {
                left_ = n;
                stage_ = Stage::ChunkData;
            }
            break;
        }
        case Stage::ChunkEnd: {
            if (!line(&text)) return fault_ == Fault::None;
            // The line break after a chunk's data must stand alone; other text means the chunk's
            // size did not match its data.
            if (!text.isEmpty()) return fail(Fault::Malformed);
            headerBytes_ = 0;
            stage_ = Stage::ChunkSize;
            break;
        }
        case Stage::Trailers: {
            if (!line(&text)) return fault_ == Fault::None;
            // Trailer lines are read and dropped, not added to headers_; the empty line ends the
            // response.
            if (text.isEmpty()) done();
            break;
        }
        case Stage::Done:
            if (at_ < in_.size()) extra_ = true;
            in_.clear();
            at_ = 0;
            return true;
        }
    }
    // Reached when a step set a fault without returning, as done does for a cut-off compressed
    // body.
    return false;
}

bool THttpResponseReader::endOfHeaders() {
    // An interim answer (100 Continue and the like) is passed over; the final one follows.
    if (status_ >= 100 && status_ < 200 && status_ != 101) {
        // headerBytes_ is not reset here, so interim answers share one limit with the final
        // headers.
        stage_ = Stage::StatusLine;
        return true;
    }
    headersRead_ = true;
    const QList<QByteArray> lengths = Tokens(Headers("Content-Length"));
    // Repeated lengths must agree: "5, 5" is taken as 5, while "5, 6" is malformed, since the end
    // of the body would be in doubt.
    for (const QByteArray& l : lengths) {
        const qint64 n = Decimal(l);
        if (n < 0 || (contentLength_ >= 0 && n != contentLength_)) return fail(Fault::Malformed);
        contentLength_ = n;
    }
    // The order decides: a HEAD answer, 204 or 304 has no body whatever its headers say, and
    // Transfer-Encoding outweighs Content-Length.
    const QList<QByteArray> transfer = Tokens(Headers("Transfer-Encoding"));
    if (head_ || status_ == 204 || status_ == 304)
        length_ = Length::None;
    else if (!transfer.isEmpty())
        length_ = transfer.last() == "chunked" ? Length::Chunked : Length::UntilClose;
    else if (contentLength_ >= 0)
        length_ = Length::Fixed;
    else
        length_ = Length::UntilClose;

    const QList<QByteArray> coding = Tokens(Headers("Content-Encoding"));
    // Only a single coding is decoded. With several, or an unknown one, the body is handed out as
    // it arrived.
    if (length_ != Length::None && coding.size() == 1) {
        if (coding[0] == "gzip" || coding[0] == "x-gzip")
            decoder_ = std::make_unique<Decoder>(Decoder::Kind::Gzip);
        else if (coding[0] == "deflate")
            decoder_ = std::make_unique<Decoder>(Decoder::Kind::Deflate);
    }
    headerBytes_ = 0;
    switch (length_) {
    case Length::None: done(); break;
    case Length::Fixed:
        left_ = contentLength_;
        stage_ = Stage::Body;
        // An empty body must end here, as pump would otherwise wait for bytes that don't come.
        if (left_ == 0) done();
        break;
    case Length::Chunked: stage_ = Stage::ChunkSize; break;
    case Length::UntilClose: stage_ = Stage::Body; break;
    }
    return true;
}

bool THttpResponseReader::body(const char* data, qint64 size) {
    if (size <= 0) return true;
    if (decoder_) {
        bool tooLarge = false;
        if (!decoder_->Decode(data, size, out_, decoded_, maxBody_, tooLarge)) return fail(tooLarge ? Fault::TooLarge : Fault::Damaged);
        return true;
    }
    // decoded_ counts the whole body and isn't lowered by TakeBody, so collecting the body in
    // parts doesn't widen the bound.
    decoded_ += size;
    if (decoded_ > maxBody_) return fail(Fault::TooLarge);
    out_.append(data, size);
    return true;
}

// May end in a fault instead of completion, so callers look at fault_ afterwards.
void THttpResponseReader::done() {
    // A compressed body that stops before its stream ends is damaged, not short.
    if (decoder_ && !decoder_->Finished()) {
        fail(Fault::Damaged);
        return;
    }
    stage_ = Stage::Done;
    complete_ = true;
}

QByteArray THttpResponseReader::Header(const QByteArray& name) const {
    for (const auto& h : headers_)
        if (SameName(h.first, name)) return h.second;
    return {};
}

QList<QByteArray> THttpResponseReader::Headers(const QByteArray& name) const {
    QList<QByteArray> values;
    for (const auto& h : headers_)
        if (SameName(h.first, name)) values.append(h.second);
    return values;
}

bool THttpResponseReader::KeepAlive() const {
    // A body that ran until the close has used up its connection, and bytes past the answer would
    // be read as the start of the next one.
    if (!complete_ || extra_ || fault_ != Fault::None || length_ == Length::UntilClose) return false;
    const QList<QByteArray> connection = Tokens(Headers("Connection"));
    if (connection.contains("close")) return false;
    // HTTP/1.1 keeps the connection unless told to close; HTTP/1.0 only when the server says
    // keep-alive.
    return minor_ >= 1 || connection.contains("keep-alive");
}

QByteArray THttpResponseReader::TakeBody() {
    QByteArray taken;
    // The swap hands the bytes over without a copy and leaves out_ empty for the next ones.
    taken.swap(out_);
    return taken;
}
