#pragma once
// What an HTTP/1.1 exchange puts on the wire and takes from it: the bytes of a request, and a
// reader of the response that takes the bytes as they arrive, in any pieces, and hands out the
// body decoded (gzip and deflate, the encodings the client offers).
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>

#include <limits>
#include <memory>

using THttpHeaders = QList<QPair<QByteArray, QByteArray>>;

// The encodings the client offers in Accept-Encoding, and the reader decodes.
extern const QByteArray kHttpAcceptEncoding;

// Whether url is of https (the scheme in any case); its port, the scheme's own when it names none.
bool IsHttpsUrl(const QUrl& url);
quint16 HttpPortOf(const QUrl& url);
// Whether an answer of this status sends the client elsewhere (301, 302, 303, 307, 308).
bool IsHttpRedirect(int status);

// The request target of url in origin form: its path as it stands ("/" when empty) and query,
// percent-encoded, without its fragment and user information.
QByteArray HttpRequestTarget(const QUrl& url);
// The Host header's value of url: the host, in brackets for IPv6, and the port unless it is the
// scheme's own.
QByteArray HttpHostHeader(const QUrl& url);
// The whole request: request line, Host, the headers in their order, Content-Length where a body
// goes (or the method always carries one), the blank line and the body.
QByteArray HttpRequestBytes(const QByteArray& method, const QUrl& url, const THttpHeaders& headers, const QByteArray& body);

class THttpResponseReader {
public:
    enum class Fault { None, Malformed, Damaged, TooLarge, Incomplete };

    // head: the answer to a HEAD request (no body follows its headers). maxBodyBytes: the largest
    // decoded body taken; a larger one fails with TooLarge.
    THttpResponseReader(bool head, qint64 maxBodyBytes);
    ~THttpResponseReader();
    THttpResponseReader(const THttpResponseReader&) = delete;
    THttpResponseReader& operator=(const THttpResponseReader&) = delete;

    // Takes what arrived; false once the response failed (see fault()).
    bool Take(const char* data, qint64 size);
    bool Take(const QByteArray& data) { return Take(data.constData(), data.size()); }
    // The peer closed the connection: a body that runs until the close is complete; any other
    // response that is not complete yet fails with Incomplete.
    bool Closed();

    bool Started() const { return started_; }           // a byte of the response arrived
    bool HeadersRead() const { return headersRead_; }   // the final status and its headers are in
    bool Complete() const { return complete_; }
    Fault fault() const { return fault_; }

    int Status() const { return status_; }
    const QByteArray& Reason() const { return reason_; }
    // The first value of a header (the name in any case); empty when it is not there.
    QByteArray Header(const QByteArray& name) const;
    QList<QByteArray> Headers(const QByteArray& name) const;
    // The announced Content-Length, -1 without one.
    qint64 ContentLength() const { return contentLength_; }
    // Whether the connection can carry the next request once the response is complete.
    bool KeepAlive() const;

    // No bound on the decoded body from here on (a body handed on in pieces as it arrives).
    void Unbound() { maxBody_ = std::numeric_limits<qint64>::max(); }

    // The decoded body bytes that arrived since the last call.
    QByteArray TakeBody();

private:
    enum class Stage { StatusLine, Headers, Body, ChunkSize, ChunkData, ChunkEnd, Trailers, Done };
    enum class Length { None, Fixed, Chunked, UntilClose };

    bool pump();
    bool line(QByteArray* out);
    bool fail(Fault f);
    bool endOfHeaders();
    bool body(const char* data, qint64 size);
    void done();

    struct Decoder;
    std::unique_ptr<Decoder> decoder_;

    bool head_;
    qint64 maxBody_;
    QByteArray in_;
    qsizetype at_ = 0;   // the first byte of in_ not read yet
    qsizetype headerBytes_ = 0;
    Stage stage_ = Stage::StatusLine;
    Length length_ = Length::None;
    qint64 left_ = 0;    // of the fixed body or the current chunk
    bool started_ = false, headersRead_ = false, complete_ = false, extra_ = false;
    Fault fault_ = Fault::None;
    int status_ = 0;
    int minor_ = 1; // HTTP/1.minor
    QByteArray reason_;
    THttpHeaders headers_;
    qint64 contentLength_ = -1;
    QByteArray out_;
    qint64 decoded_ = 0;
};
