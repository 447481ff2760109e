#include "online/HttpClient.h"

#include <QAuthenticator>
#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSaveFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslError>
#include <QTimer>

#include <optional>

#include "core/BusyHook.h"
#include "i18n/TextTable.h"
#include "online/Endpoints.h"

const QByteArray HttpClient::kDefaultAccept = "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";
const QByteArray HttpClient::kDefaultUserAgent = "Mozilla/3.0 (compatible; Indy Library)";

QString HttpFailureName(HttpFailure failure) {
    switch (failure) {
    case HttpFailure::None: return {};
    case HttpFailure::Unreachable: return QStringLiteral("UnreachableAddress");
    case HttpFailure::Timeout: return QStringLiteral("Timeout");
    case HttpFailure::Tls: return QStringLiteral("TlsError");
    case HttpFailure::InsecureRedirect: return QStringLiteral("InsecureRedirect");
    case HttpFailure::TooManyRedirects: return QStringLiteral("TooManyRedirects");
    case HttpFailure::Status: return QStringLiteral("HttpStatus");
    case HttpFailure::Network: return QStringLiteral("NetworkError");
    case HttpFailure::File: return QStringLiteral("FileError");
    }
    return {};
}

namespace {

// Rows of the text table: the accounts of the failures.
constexpr int kRowCannotBeWritten = 2072, kRowNoApplication = 2073, kRowPlaceholder = 2074, kRowNoAnswer = 2075,
              kRowDownloadNotWritten = 2076, kRowTlsRefused = 2077, kRowInsecureRedirect = 2078, kRowRedirects = 2079,
              kRowHttpStatus = 2080, kRowNotHttp = 2068;

HttpReply Failed(HttpReply r, HttpFailure failure, const QString& text) {
    r.ok = false;
    r.failure = failure;
    r.errorText = text;
    return r;
}

bool SameOrigin(const QUrl& a, const QUrl& b) {
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port(a.scheme() == QLatin1String("https") ? 443 : 80) == b.port(b.scheme() == QLatin1String("https") ? 443 : 80);
}

} // namespace

HttpClient::HttpClient(QObject* parent) : QObject(parent) {
    nam_.setProxy(QNetworkProxy::NoProxy);
    connect(&nam_, &QNetworkAccessManager::proxyAuthenticationRequired, this, &HttpClient::OnProxyAuthenticationRequired);
}

QSslConfiguration HttpClient::TlsConfiguration() {
    QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
    conf.setProtocol(QSsl::TlsV1_2OrLater);
    conf.setPeerVerifyMode(QSslSocket::VerifyPeer);
    // The system's roots and, when the endpoint setting names one, the extra roots of a test CA.
    const QString extra = Endpoints().AdditionalCaFile;
    if (!extra.isEmpty()) {
        if (extra != caFile_) {
            caRoots_ = QSslConfiguration::systemCaCertificates() + QSslCertificate::fromPath(extra, QSsl::Pem);
            caFile_ = extra;
        }
        conf.setCaCertificates(caRoots_);
    }
    return conf;
}

HttpClient& HttpClient::Instance() {
    static QPointer<HttpClient> client;
    if (!client) client = new HttpClient(QCoreApplication::instance());
    return *client;
}

void HttpClient::SetTimeouts(int connectMs, int readMs) {
    connectMs_ = connectMs;
    readMs_ = readMs;
}

bool HttpClient::SetProxy(const ProxySettings& settings) {
    const QString server = settings.server.trimmed();
    bool portOk = false;
    const int port = settings.port.trimmed().toInt(&portOk);
    if (!settings.use || server.isEmpty() || !portOk || port <= 0 || port > 65535) {
        nam_.setProxy(QNetworkProxy::NoProxy);
        proxyUser_.clear();
        proxyPassword_.clear();
        return false;
    }
    proxyUser_ = settings.user.trimmed();
    proxyPassword_ = settings.password.trimmed();
    nam_.setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, server, quint16(port), proxyUser_, proxyPassword_));
    return true;
}

void HttpClient::OnProxyAuthenticationRequired(const QNetworkProxy&, QAuthenticator* authenticator) {
    // Once per request: a proxy that refuses the credentials is not asked again in a loop.
    if (proxyUser_.isEmpty() || proxyAnswers_++ > 0) return;
    authenticator->setUser(proxyUser_);
    authenticator->setPassword(proxyPassword_);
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
    QSaveFile file(dest);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        HttpReply failed;
        failed.finalUrl = url;
        return Failed(failed, HttpFailure::File, UiText(kRowCannotBeWritten).arg(dest, file.errorString()));
    }
    HttpReply reply = Run(r, &file);
    if (!reply.ok) {
        file.cancelWriting();
        return reply;
    }
    if (!file.commit()) return Failed(reply, HttpFailure::File, UiText(kRowCannotBeWritten).arg(dest, file.errorString()));
    return reply;
}

HttpReply HttpClient::Run(const HttpRequest& request, QIODevice* sink) {
    HttpReply out;
    out.finalUrl = request.url;
    if (QCoreApplication::instance() == nullptr) return Failed(out, HttpFailure::Network, UiText(kRowNoApplication));
    std::optional<BusyHookScope> busy;
    if (request.busyCursor) busy.emplace();
    proxyAnswers_ = 0;

    QUrl url = request.url;
    QByteArray method = request.method.toUpper();
    QByteArray body = request.body;
    bool sendCredentials = request.basicAuth;
    for (int redirects = 0;; ++redirects) {
        out = HttpReply();
        out.finalUrl = url;
        const QString scheme = url.scheme().toLower();
        if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
            return Failed(out, HttpFailure::Network, UiText(kRowNotHttp) + QStringLiteral(": ") + url.toString());
        if (IsPlaceholderUrl(url))
            return Failed(out, HttpFailure::Unreachable,
                          UiText(kRowPlaceholder).arg(url.host(), EndpointsFilePath()));

        QNetworkRequest req(url);
        req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        req.setSslConfiguration(TlsConfiguration());
        req.setRawHeader("Accept", kDefaultAccept);
        req.setRawHeader("User-Agent", kDefaultUserAgent);
        if (!request.contentType.isEmpty()) req.setRawHeader("Content-Type", request.contentType);
        if (sendCredentials)
            req.setRawHeader("Authorization", "Basic " + (request.user + QLatin1Char(':') + request.password).toUtf8().toBase64());
        for (const auto& h : request.headers) req.setRawHeader(h.first, h.second);

        QNetworkReply* reply = (method == "GET" && body.isEmpty()) ? nam_.get(req) : nam_.sendCustomRequest(req, method, body);
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        bool underway = false, timedOut = false, sinkFailed = false;
        QStringList tlsErrors;
        auto status = [reply] { return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(); };
        auto activity = [&] { underway = true; timer.start(readMs_); };
        auto take = [&] {
            if (!reply->isOpen()) return;
            const QByteArray data = reply->readAll();
            const int s = status();
            if (sink && s >= 200 && s < 300) {
                if (!sinkFailed && sink->write(data) != data.size()) { sinkFailed = true; reply->abort(); }
            } else {
                out.body += data;
            }
        };
        connect(reply, &QNetworkReply::requestSent, &loop, activity);
        connect(reply, &QNetworkReply::metaDataChanged, &loop, activity);
        connect(reply, &QNetworkReply::uploadProgress, &loop, [&](qint64 sent, qint64) { if (sent > 0) activity(); });
        connect(reply, &QNetworkReply::readyRead, &loop, [&] { activity(); take(); });
        connect(reply, &QNetworkReply::sslErrors, &loop, [&](const QList<QSslError>& errors) {
            for (const QSslError& e : errors) tlsErrors << e.errorString();
        });
        connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        connect(&timer, &QTimer::timeout, &loop, [&] { timedOut = true; reply->abort(); });
        timer.start(connectMs_);
        if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
        timer.stop();
        take();
        out.status = status();
        const QNetworkReply::NetworkError error = reply->error();
        const QString errorString = reply->errorString();
        const QUrl location = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        delete reply;

        if (timedOut)
            return Failed(out, HttpFailure::Timeout,
                          UiText(kRowNoAnswer).arg(url.host()).arg(underway ? readMs_ : connectMs_));
        if (sinkFailed) return Failed(out, HttpFailure::File, UiText(kRowDownloadNotWritten));
        if (!tlsErrors.isEmpty() || error == QNetworkReply::SslHandshakeFailedError)
            return Failed(out, HttpFailure::Tls,
                          UiText(kRowTlsRefused)
                              .arg(url.host(), tlsErrors.isEmpty() ? errorString : tlsErrors.join(QStringLiteral("; "))));
        const bool redirect = out.status == 301 || out.status == 302 || out.status == 303 || out.status == 307 || out.status == 308;
        if (redirect && location.isValid() && !location.isEmpty()) {
            const QUrl target = url.resolved(location);
            if (url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
                target.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0)
                return Failed(out, HttpFailure::InsecureRedirect,
                              UiText(kRowInsecureRedirect).arg(target.toString()));
            if (redirects >= kMaxRedirects)
                return Failed(out, HttpFailure::TooManyRedirects, UiText(kRowRedirects).arg(kMaxRedirects));
            if (!SameOrigin(url, target)) sendCredentials = false;
            if (out.status == 303 || ((out.status == 301 || out.status == 302) && method == "POST")) {
                method = "GET";
                body.clear();
            }
            url = target;
            continue;
        }
        if (out.status == 0 || (error != QNetworkReply::NoError && out.status >= 200 && out.status < 300))
            return Failed(out, HttpFailure::Network, errorString);
        if (out.status < 200 || out.status >= 300)
            return Failed(out, HttpFailure::Status, UiText(kRowHttpStatus).arg(out.status).arg(url.host()));
        out.ok = true;
        return out;
    }
}

bool DownloadFile(const QString& Source, const QString& Dest) {
    return HttpClient::Instance().Download(QUrl(Source), Dest, true).ok;
}
