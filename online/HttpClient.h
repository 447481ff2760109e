#pragma once
// The one HTTP client of the process. Requests are synchronous on the user-interface thread:
// a nested event loop that handles no user input runs until the reply is complete, so the
// windows keep painting while the program waits. A QCoreApplication must exist.
//
// - Connect time-out 5000 ms (until the request is on its way), read time-out 9000 ms (the
//   longest silence of the peer afterwards), and a bound of 30 s on the whole request, redirects
//   included, so that a peer that answers a byte now and then cannot hold it either.
// - A reply larger than 64 MB (or the room its request gives it) is refused on every path: it is
//   read as it arrives, and a Content-Length, a running size, or what any stage of its decoding
//   makes beyond the bound ends the transfer. Compressed bodies are inflated at most 1 MB per turn
//   of the event loop, so a small body that inflates to gigabytes holds no window back.
// - Redirects are followed up to 10 times, never from https to http. A request that carries a
//   secret (credentials, a password in its body, an access key in its address) follows them only
//   within its own origin (scheme, host and port): a redirect anywhere else fails it.
// - Certificates are verified against the system's trusted roots (and the endpoint setting
//   AdditionalCaFile, for test services) with the host name checked; TLS 1.2 or later.
//   There is no way to turn verification off.
// - Addresses on the reserved "invalid" domain fail at once, without any lookup.
// - Cookies are kept in memory for the life of the process, within libcurl's limits (a browser's).
// - HTTP/1.1 on libcurl with kept connections; answers in gzip or deflate (stacked too) arrive
//   decoded; a body that cannot be decoded, or that ends early, is a failure, also where only the
//   connection's close ends it (over TLS it must end with TLS's close_notify).
// - An answer that is not HTTP/1.1 as the client reads it fails at once and its connection is
//   closed: a status line of another version, a field name with a blank before its colon, a
//   Content-Length that is not digits alone (or differs where it is given twice), a transfer
//   coding other than chunked alone, chunked beside a Content-Length.
// - A proxy that refuses its credentials (407) is told as that, for http and https alike.
// - The status line and the headers of the answer come within the read time-out of the request
//   going out. A request that may create something (any but GET, HEAD, OPTIONS) is sent once: when
//   a kept connection closes before it is answered, it fails rather than going again.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

#include "online/ProxyAuth.h"

class QIODevice;

struct HttpRequest {
    QByteArray method = "GET";
    QUrl url;
    QByteArray body;
    QByteArray contentType;                          // none when empty
    bool basicAuth = false;                          // HTTP Basic credentials on the request
    QString user;
    QString password;
    // The request carries a secret beyond any credentials (a password in its body, an access key
    // in its address): like one with credentials, it follows no redirect to another origin.
    bool carriesSecret = false;
    QList<QPair<QByteArray, QByteArray>> headers;    // added to, or replacing, the default headers
    bool busyCursor = false;                         // show the busy cursor while it runs
    // When set, a 2xx body is handed here piece by piece (at most 64 KiB each) as it arrives and
    // is not kept in HttpReply::body. Returning false ends the transfer: the reply fails with
    // HttpFailure::File and the receiver's own account stays the caller's to report.
    std::function<bool(QByteArrayView piece)> bodyPieces;
    // The most bytes this reply's body may hold, on every path (memory, file, pieces), whether
    // announced, received, or made by any stage of its decoding; 0 for the client's reply bound.
    // A body that goes to bodyPieces may be given more room than a reply held in memory.
    qint64 maxBodyBytes = 0;
};

// Why a request failed; the name is the failure's class in error texts.
enum class HttpFailure { None, Unreachable, Timeout, Tls, InsecureRedirect, ForeignRedirect, TooManyRedirects, TooLarge, Status, Network, File };
QString HttpFailureName(HttpFailure failure);

struct HttpReply {
    bool ok = false;        // the transfer completed with a 2xx status
    int status = 0;         // the HTTP status of the last response, 0 without one
    QByteArray reason;      // its reason phrase ("Not Found"), empty without one
    QByteArray body;        // the body of the last response (error replies too)
    HttpFailure failure = HttpFailure::None;
    QString errorText;      // a readable account of the failure
    QUrl finalUrl;          // the address that answered, after redirects
};

// The proxy of the settings page: used when ticked and both server and port are given.
struct ProxySettings {
    bool use = false;
    QString server;
    QString port;
    QString user;
    QString password;
};

struct EndpointSettings;

class HttpClient {
public:
    static constexpr int kConnectTimeoutMs = 5000;
    static constexpr int kReadTimeoutMs = 9000;
    static constexpr int kRequestTimeoutMs = 30000;
    static constexpr int kMaxReplyMegabytes = 64;
    static constexpr int kMaxRedirects = 10;
    static const QByteArray kDefaultAccept;
    static const QByteArray kDefaultUserAgent;

    // The client of the process, created at first use.
    static HttpClient& Instance();

    HttpReply Send(const HttpRequest& request);
    HttpReply Get(const QUrl& url);
    // Downloads url into the file dest. The data go into a temporary file beside dest, which
    // replaces dest only when the transfer is complete; on any failure dest stays as it was.
    HttpReply Download(const QUrl& url, const QString& dest, bool busyCursor = true);
    // The same for a request of its own (credentials, headers).
    HttpReply Download(const HttpRequest& request, const QString& dest);
    // A request of its own whose 2xx body is written into sink, an open device the caller made
    // (and discards when the reply is not ok).
    HttpReply Download(const HttpRequest& request, QIODevice& sink);

    // requestMs bounds the whole request, redirects included.
    void SetTimeouts(int connectMs, int readMs, int requestMs = kRequestTimeoutMs);
    int ConnectTimeoutMs() const { return connectMs_; }
    int ReadTimeoutMs() const { return readMs_; }
    int RequestTimeoutMs() const { return requestMs_; }
    // The largest reply taken, in megabytes (MiB).
    void SetMaxReplyMegabytes(int megabytes);
    int MaxReplyMegabytes() const { return maxReplyMegabytes_; }
    // The time-outs and the reply bound of the endpoint settings (built-in values where a
    // setting is not one).
    void Configure(const EndpointSettings& settings);

    // While on, a host that let a request time out is not asked again: every later request to it
    // fails at once with a time-out (the start has it on, so that a silent service holds the
    // window back only once). Switching it off forgets the hosts.
    void SetSkipSilentHosts(bool on);

    // Applies the proxy (trimmed); returns whether a proxy is now in use. Without one every
    // request goes direct. Proxy credentials are given once per request when the proxy asks.
    bool SetProxy(const ProxySettings& settings);
    bool ProxyInUse() const { return proxyPort_ != 0; }
    // The scheme the client answered the proxy's last request for credentials with (Unknown
    // until a proxy asks, and again after SetProxy); ProxySchemeChosen hears each choice.
    TProxyAuthScheme ProxyScheme() const { return proxyScheme_; }
    std::function<void(TProxyAuthScheme)> ProxySchemeChosen;

private:
    HttpClient() = default;
    HttpReply Run(const HttpRequest& request, class QIODevice* sink);

    int connectMs_ = kConnectTimeoutMs;
    int readMs_ = kReadTimeoutMs;
    int requestMs_ = kRequestTimeoutMs;
    int maxReplyMegabytes_ = kMaxReplyMegabytes;
    bool skipSilentHosts_ = false;
    QStringList silentHosts_; // the hosts that let a request time out while skipping was on
    QString proxyServer_;
    int proxyPort_ = 0; // 0: no proxy
    QString proxyUser_;
    QString proxyPassword_;
    TProxyAuthScheme proxyScheme_ = TProxyAuthScheme::Unknown;
};

// Whether TLS works: libcurl was built with it (it loads nothing; safe on any thread).
bool TlsAvailable();

// Downloads Source into the file Dest with the busy cursor; true when it succeeded.
bool DownloadFile(const QString& Source, const QString& Dest);
