/*
 * Carries out HTTP requests for the rest of the program and turns whatever happens into one
 * HttpReply. Send, Get and the Download variants all end in Run, which checks the address, builds
 * the headers, hands one exchange at a time to HttpExchange and sorts its outcome, going round
 * again for a redirect that may be followed. Time-outs, reply bound, proxy and the list of silent
 * hosts live in the single instance and are read afresh for each exchange, so they should be set
 * before the first request that depends on them.
 */
#include "online/HttpClient.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <optional>

#include "core/BusyHook.h"
#include "core/FileWriter.h"
#include "i18n/TextTable.h"
#include "online/Endpoints.h"
#include "online/HttpTransfer.h"

const QByteArray HttpClient::kDefaultAccept = "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";
const QByteArray HttpClient::kDefaultUserAgent = "Mozilla/3.0 (compatible; Indy Library)";

QString HttpFailureName(HttpFailure failure) {
    switch (failure) {
    case HttpFailure::None: return {};
    case HttpFailure::Unreachable: return QStringLiteral("UnreachableAddress");
    case HttpFailure::Timeout: return QStringLiteral("Timeout");
    case HttpFailure::Tls: return QStringLiteral("TlsError");
    case HttpFailure::InsecureRedirect: return QStringLiteral("InsecureRedirect");
    case HttpFailure::ForeignRedirect: return QStringLiteral("ForeignRedirect");
    case HttpFailure::TooManyRedirects: return QStringLiteral("TooManyRedirects");
    case HttpFailure::TooLarge: return QStringLiteral("ReplyTooLarge");
    case HttpFailure::Status: return QStringLiteral("HttpStatus");
    case HttpFailure::Network: return QStringLiteral("NetworkError");
    case HttpFailure::File: return QStringLiteral("FileError");
    }
    // Reached only by a value outside the enumeration; None also has an empty name.
    return {};
}

namespace {

// Rows of the text table: the accounts of the failures.
constexpr int kRowCannotBeWritten = 2072, kRowNoApplication = 2073, kRowPlaceholder = 2074, kRowNoAnswer = 2075,
              kRowDownloadNotWritten = 2076, kRowTlsRefused = 2077, kRowInsecureRedirect = 2078, kRowRedirects = 2079,
              kRowHttpStatus = 2080, kRowNotHttp = 2068, kRowForeignRedirect = 3950, kRowRequestBound = 3951,
              kRowTooLarge = 3952, kRowSilentHost = 3953, kRowProxyRefused = 4350;

// The reply comes in by value and keeps what was gathered so far, so a failed reply can still tell
// its status, reason, body and final address.
HttpReply Failed(HttpReply r, HttpFailure failure, const QString& text) {
    r.ok = false;
    r.failure = failure;
    r.errorText = text;
    return r;
}

// Ports are compared through HttpPortOf because QUrl::port() gives -1 for an address that names
// none. The scheme counts too: http and https on one host are two origins.
bool SameOrigin(const QUrl& a, const QUrl& b) {
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           HttpPortOf(a) == HttpPortOf(b);
}

// The origin of an address as shown in a text: scheme, host and port, nothing of its path or query.
QString OriginText(const QUrl& url) {
    return url.scheme().toLower() + QStringLiteral("://") + url.host() + QLatin1Char(':') + QString::number(HttpPortOf(url));
}

// Scheme and port are left out, so a time-out on one port of a host silences its other ports as
// well.
QString HostKey(const QUrl& url) { return url.host().toLower(); }

} // namespace

HttpClient& HttpClient::Instance() {
    static HttpClient client;
    return client;
}

void HttpClient::SetTimeouts(int connectMs, int readMs, int requestMs) {
    connectMs_ = connectMs;
    readMs_ = readMs;
    requestMs_ = requestMs;
}

void HttpClient::SetMaxReplyMegabytes(int megabytes) { maxReplyMegabytes_ = megabytes; }

void HttpClient::Configure(const EndpointSettings& e) {
    // The fallbacks are the built-in constants, not the values in force: an unusable setting
    // undoes an earlier SetTimeouts.
    SetTimeouts(EndpointMilliseconds(e.ConnectTimeoutMs, kConnectTimeoutMs), EndpointMilliseconds(e.ReadTimeoutMs, kReadTimeoutMs),
                EndpointMilliseconds(e.RequestTimeoutMs, kRequestTimeoutMs));
    SetMaxReplyMegabytes(EndpointMegabytes(e.MaxReplyMegabytes, kMaxReplyMegabytes));
}

void HttpClient::SetSkipSilentHosts(bool on) {
    skipSilentHosts_ = on;
    // Switching on while already on keeps the hosts noted so far.
    if (!on) silentHosts_.clear();
}

bool HttpClient::SetProxy(const ProxySettings& settings) {
    proxyScheme_ = TProxyAuthScheme::Unknown;
    const QString server = settings.server.trimmed();
    bool portOk = false;
    const int port = settings.port.trimmed().toInt(&portOk);
    // A port such as "80a", "0" or "70000" means no proxy at all. The old server and credentials
    // are then wiped, and port 0 is the mark the rest of the class tests.
    if (!settings.use || server.isEmpty() || !portOk || port <= 0 || port > 65535) {
        proxyServer_.clear();
        proxyPort_ = 0;
        proxyUser_.clear();
        proxyPassword_.clear();
        return false;
    }
    proxyServer_ = server;
    proxyPort_ = port;
    proxyUser_ = settings.user.trimmed();
    proxyPassword_ = settings.password.trimmed();
    return true;
}

HttpReply HttpClient::Send(const HttpRequest& request) { return Run(request, nullptr); }

HttpReply HttpClient::Get(const QUrl& url) {
    HttpRequest r;
    r.url = url;
    return Run(r, nullptr);
}

HttpReply HttpClient::Download(const QUrl& url, const QString& dest, bool busyCursor) {
    HttpRequest r;
    r.url = url;
    r.busyCursor = busyCursor;
    return Download(r, dest);
}

HttpReply HttpClient::Download(const HttpRequest& r, const QString& dest) {
    const QUrl& url = r.url;
    FileWriter file(dest);
    // Opened before anything is sent: a destination that can't be written costs no request.
    if (!file.open()) {
        HttpReply failed;
        failed.finalUrl = url;
        return Failed(failed, HttpFailure::File, UiText(kRowCannotBeWritten).arg(dest, file.errorString()));
    }
    HttpReply reply = Run(r, &file);
    if (!reply.ok) return reply; // the temporary file goes with the writer
    // A failure here leaves a reply with a 2xx status but ok false, so callers must test ok rather
    // than status.
    if (!file.commit()) return Failed(reply, HttpFailure::File, UiText(kRowCannotBeWritten).arg(dest, file.errorString()));
    return reply;
}

HttpReply HttpClient::Download(const HttpRequest& r, QIODevice& sink) { return Run(r, &sink); }

HttpReply HttpClient::Run(const HttpRequest& request, QIODevice* sink) {
    HttpReply out;
    out.finalUrl = request.url;
    if (QCoreApplication::instance() == nullptr) return Failed(out, HttpFailure::Network, UiText(kRowNoApplication));
    // Held in an optional so that the busy state ends on every return path, and never begins for a
    // request that didn't ask for it.
    std::optional<BusyHookScope> busy;
    if (request.busyCursor) busy.emplace();

    QUrl url = request.url;
    // Upper case is needed by the redirect rule below, which compares with "POST" exactly.
    QByteArray method = request.method.toUpper();
    QByteArray body = request.body;
    // A request with a secret stays with the origin it was meant for.
    const bool secret = request.carriesSecret || (request.basicAuth && !(request.user.isEmpty() && request.password.isEmpty()));
    // Started once, outside the loop, so all hops share one bound: with 30000 ms, a first hop of
    // 12000 ms leaves 18000 ms for the next.
    QElapsedTimer clock;
    clock.start();
    for (int redirects = 0;; ++redirects) {
        // A fresh reply for each hop, so that no status or body of a redirect answer lingers in
        // the final one.
        out = HttpReply();
        out.finalUrl = url;
        const QString scheme = url.scheme().toLower();
        // The address checks stand inside the loop because a redirect target must pass them just
        // as the first address does.
        if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
            return Failed(out, HttpFailure::Network, UiText(kRowNotHttp) + QStringLiteral(": ") + url.toString());
        if (IsPlaceholderUrl(url))
            return Failed(out, HttpFailure::Unreachable,
                          UiText(kRowPlaceholder).arg(url.host(), EndpointsFilePath()));
        if (skipSilentHosts_ && silentHosts_.contains(HostKey(url)))
            return Failed(out, HttpFailure::Timeout, UiText(kRowSilentHost).arg(url.host()));
        const qint64 left = requestMs_ - clock.elapsed();
        if (left <= 0) return Failed(out, HttpFailure::Timeout, UiText(kRowRequestBound).arg(url.host()).arg(requestMs_));

        THttpExchange x;
        x.method = method;
        x.url = url;
        x.body = body;
        x.headers = {{"Accept", kDefaultAccept}, {"User-Agent", kDefaultUserAgent}};
        // Replaces a header of the same name in any case, else appends it, so no name is sent
        // twice. Later calls win: the request's own headers come last and can override the
        // defaults, Content-Type and Authorization.
        const auto setHeader = [&x](const QByteArray& name, const QByteArray& value) {
            for (auto& h : x.headers)
                if (h.first.compare(name, Qt::CaseInsensitive) == 0) {
                    h.second = value;
                    return;
                }
            x.headers.append({name, value});
        };
        if (!request.contentType.isEmpty()) setHeader("Content-Type", request.contentType);
        // Sent at once, without waiting for the server to ask; user "a" with password "b" gives
        // "Basic YTpi".
        if (request.basicAuth)
            setHeader("Authorization", "Basic " + (request.user + QLatin1Char(':') + request.password).toUtf8().toBase64());
        for (const auto& h : request.headers) setHeader(h.first, h.second);
        x.sink = sink;
        x.pieces = request.bodyPieces;
        x.connectMs = connectMs_;
        x.readMs = readMs_;
        // Nothing is lost in the cast, as the rest is at most requestMs_, itself an int.
        x.boundMs = static_cast<int>(left);
        // Widened before multiplying: 4096 MiB is 4294967296 bytes, more than an int holds.
        x.maxReplyBytes = request.maxBodyBytes > 0 ? request.maxBodyBytes : qint64(maxReplyMegabytes_) * 1024 * 1024;
        x.extraCaFile = Endpoints().AdditionalCaFile;
        x.proxyServer = proxyPort_ ? proxyServer_ : QString();
        x.proxyPort = proxyPort_;
        x.proxyUser = proxyUser_;
        x.proxyPassword = proxyPassword_;
        HttpExchange(x);
        // Handled before any outcome is sorted, so the chosen scheme is known even when the
        // exchange failed. An empty std::function would throw when called, hence the test.
        if (!x.proxyOffered.isEmpty()) {
            proxyScheme_ = ChooseProxyAuthScheme(x.proxyOffered);
            if (ProxySchemeChosen) ProxySchemeChosen(proxyScheme_);
        }
        out.status = x.status;
        out.reason = x.reason;
        out.body = x.replyBody;
        // The proxy's own refusals, of the tunnel (https) or of the request it forwards (http).
        const auto proxy = [this] { return proxyServer_ + QLatin1Char(':') + QString::number(proxyPort_); };
        // For a tunnel the refusal arrives in proxyStatus, for plain http as the ordinary status.
        // Without a proxy in use, a 407 is left to the general status test at the end.
        if (x.proxyStatus == 407 || (proxyPort_ != 0 && out.status == 407)) {
            out.status = 407;
            return Failed(out, HttpFailure::Status, UiText(kRowProxyRefused).arg(proxy()));
        }
        if (x.proxyStatus != 0) {
            out.status = x.proxyStatus;
            return Failed(out, HttpFailure::Status, UiText(kRowHttpStatus).arg(x.proxyStatus).arg(proxy()));
        }

        if (x.timedOut) {
            // Either kind of time-out, silence or the whole bound, puts the current host on the
            // list.
            if (skipSilentHosts_ && !silentHosts_.contains(HostKey(url))) silentHosts_.append(HostKey(url));
            if (x.boundReached) return Failed(out, HttpFailure::Timeout, UiText(kRowRequestBound).arg(url.host()).arg(requestMs_));
            // Names the limit that ran out: the read time-out once the request was under way, else
            // the connect time-out.
            return Failed(out, HttpFailure::Timeout,
                          UiText(kRowNoAnswer).arg(url.host()).arg(x.underway ? readMs_ : connectMs_));
        }
        if (x.tooLarge) {
            // A cut-off body must not pass for a whole one. The limit is rounded up to full MiB
            // for the text: 1500000 bytes are shown as 2.
            out.body.clear();
            constexpr qint64 kMb = 1024 * 1024;
            return Failed(out, HttpFailure::TooLarge, UiText(kRowTooLarge).arg(url.host()).arg((x.maxReplyBytes + kMb - 1) / kMb));
        }
        if (x.sinkFailed) return Failed(out, HttpFailure::File, UiText(kRowDownloadNotWritten));
        if (x.tlsFailed) return Failed(out, HttpFailure::Tls, UiText(kRowTlsRefused).arg(url.host(), x.errorText));
        // A redirect status without a usable Location falls through and fails as an ordinary
        // non-2xx status.
        if (IsHttpRedirect(out.status) && x.location.isValid() && !x.location.isEmpty()) {
            const QUrl target = url.resolved(x.location);
            if (IsHttpsUrl(url) && !IsHttpsUrl(target))
                return Failed(out, HttpFailure::InsecureRedirect,
                              UiText(kRowInsecureRedirect).arg(target.toString()));
            // Nothing of a secret goes to another origin: not the credentials, not a body that
            // holds a password, not an address that holds a key.
            if (secret && !SameOrigin(url, target))
                return Failed(out, HttpFailure::ForeignRedirect, UiText(kRowForeignRedirect).arg(OriginText(target)));
            // The counter holds the redirects already followed, so ten are followed and the
            // eleventh fails.
            if (redirects >= kMaxRedirects)
                return Failed(out, HttpFailure::TooManyRedirects, UiText(kRowRedirects).arg(kMaxRedirects));
            // A 303 turns any method into GET, while 301 and 302 do so only for POST. Other
            // redirects repeat the method and body unchanged.
            if (out.status == 303 || ((out.status == 301 || out.status == 302) && method == "POST")) {
                method = "GET";
                body.clear();
            }
            url = target;
            continue;
        }
        // Status 0 means no answer came. A transfer that broke after a 2xx is a failure too, since
        // its body may be incomplete; one that broke after an error status is reported below by
        // that status.
        if (out.status == 0 || (x.failed && out.status >= 200 && out.status < 300))
            return Failed(out, HttpFailure::Network, x.errorText);
        if (out.status < 200 || out.status >= 300)
            return Failed(out, HttpFailure::Status, UiText(kRowHttpStatus).arg(out.status).arg(url.host()));
        out.ok = true;
        return out;
    }
}

// Keeps only success or failure; a caller that needs the reason must use HttpClient::Download and
// read errorText.
bool DownloadFile(const QString& Source, const QString& Dest) {
    return HttpClient::Instance().Download(QUrl(Source), Dest, true).ok;
}
