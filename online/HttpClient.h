#pragma once
// The one HTTP client of the process. Requests are synchronous on the user-interface thread:
// a nested event loop that handles no user input runs until the reply is complete, so the
// windows keep painting while the program waits. A QCoreApplication must exist.
//
// - Connect time-out 5000 ms (until the request is on its way), read time-out 9000 ms (the
//   longest silence of the peer afterwards).
// - Redirects are followed up to 10 times, never from https to http; credentials are not
//   carried to another host.
// - Certificates are verified against the system's trusted roots (and the endpoint setting
//   AdditionalCaFile, for test services) with the host name checked; TLS 1.2 or later.
//   There is no way to turn verification off.
// - Addresses on the reserved "invalid" domain fail at once, without any lookup.
// - Cookies are kept for the life of the process.
#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QObject>
#include <QPair>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>

class QIODevice;

struct HttpRequest {
    QByteArray method = "GET";
    QUrl url;
    QByteArray body;
    QByteArray contentType;                          // none when empty
    bool basicAuth = false;                          // HTTP Basic credentials on the request
    QString user;
    QString password;
    QList<QPair<QByteArray, QByteArray>> headers;    // added to, or replacing, the default headers
    bool busyCursor = false;                         // show the busy cursor while it runs
};

// Why a request failed; the name is the failure's class in error texts.
enum class HttpFailure { None, Unreachable, Timeout, Tls, InsecureRedirect, TooManyRedirects, Status, Network, File };
QString HttpFailureName(HttpFailure failure);

struct HttpReply {
    bool ok = false;        // the transfer completed with a 2xx status
    int status = 0;         // the HTTP status of the last response, 0 without one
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

class HttpClient : public QObject {
    Q_OBJECT
public:
    static constexpr int kConnectTimeoutMs = 5000;
    static constexpr int kReadTimeoutMs = 9000;
    static constexpr int kMaxRedirects = 10;
    static const QByteArray kDefaultAccept;
    static const QByteArray kDefaultUserAgent;

    // The client of the process, created at first use as a child of the application object.
    static HttpClient& Instance();

    HttpReply Send(const HttpRequest& request);
    HttpReply Get(const QUrl& url);
    // Downloads url into the file dest. The data go into a temporary file beside dest, which
    // replaces dest only when the transfer is complete; on any failure dest stays as it was.
    HttpReply Download(const QUrl& url, const QString& dest, bool busyCursor = true);

    void SetTimeouts(int connectMs, int readMs);
    int ConnectTimeoutMs() const { return connectMs_; }
    int ReadTimeoutMs() const { return readMs_; }

    // Applies the proxy (trimmed); returns whether a proxy is now in use. Without one every
    // request goes direct. Proxy credentials are given once per request when the proxy asks.
    bool SetProxy(const ProxySettings& settings);
    QNetworkProxy Proxy() const { return nam_.proxy(); }

private:
    explicit HttpClient(QObject* parent);
    HttpReply Run(const HttpRequest& request, QIODevice* sink);
    void OnProxyAuthenticationRequired(const QNetworkProxy& proxy, class QAuthenticator* authenticator);
    QSslConfiguration TlsConfiguration();

    QNetworkAccessManager nam_;
    int connectMs_ = kConnectTimeoutMs;
    int readMs_ = kReadTimeoutMs;
    QString proxyUser_;
    QString proxyPassword_;
    int proxyAnswers_ = 0; // credentials given during the running request
    QString caFile_;                // the extra roots' file last read, and the roots
    QList<QSslCertificate> caRoots_;
};

// Downloads Source into the file Dest with the busy cursor; true when it succeeded.
bool DownloadFile(const QString& Source, const QString& Dest);
