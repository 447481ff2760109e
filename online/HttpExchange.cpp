// One HTTP exchange of the program's client (the client's rules, texts and redirects are
// online/HttpClient.cpp's): HTTP/1.1 on a socket of Qt Network in the calling thread, which
// waits in a nested event loop. Connections are kept open per origin and used again; every step
// of a request happens on this thread, so a request costs no hand-over to another one. An https
// request through the proxy goes the same way through a CONNECT tunnel; a plain http request
// through the proxy is the proxy's to forward, and goes through Qt Network's access manager,
// which asks it in the absolute form and answers its schemes.
#include <QAuthenticator>
#include <QCoreApplication>
#include <QEventLoop>
#include <QHash>
#include <QNetworkCookie>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslError>
#include <QSslSocket>
#include <QTimer>

#include <algorithm>

#include "i18n/TextTable.h"
#include "online/HttpClient.h"
#include "online/HttpWire.h"
#include "online/ProxyAuth.h"

namespace {

// Rows of the text table: what went wrong on the wire.
constexpr int kRowNotAnHttpAnswer = 4101, kRowClosedEarly = 4102, kRowDamagedBody = 4103;

// At most this many idle connections are kept, one per origin.
constexpr int kMaxIdleConnections = 8;
// Qt Network holds no more than this of a forwarded answer's body before it is taken.
constexpr qint64 kForwardReadBufferBytes = 256 * 1024;


// The network of the process: its kept connections and its cookies (they last as long), a
// child of the application object.
class TNetwork : public QObject {
public:
    explicit TNetwork(QObject* parent) : QObject(parent) {
        nam.setProxy(QNetworkProxy::NoProxy);
        connect(&nam, &QNetworkAccessManager::proxyAuthenticationRequired, this,
                [this](const QNetworkProxy& proxy, QAuthenticator* authenticator) { answerProxy(proxy, authenticator); });
    }

    // The proxy asks for credentials: which schemes it offers (Qt Network does not tell) is
    // asked once per request, and the credentials are given once per request, so that a proxy
    // that refuses them is not asked again in a loop.
    void answerProxy(const QNetworkProxy& proxy, QAuthenticator* authenticator) {
        if (!running) return;
        if (running->proxyOffered.isEmpty())
            running->proxyOffered = ProbeProxyAuthSchemes(proxy.hostName(), proxy.port(),
                                                          running->url.host() + QLatin1Char(':') + QString::number(HttpPortOf(running->url)),
                                                          running->connectMs);
        if (running->proxyUser.isEmpty() || running->proxyAnswers++ > 0) return;
        authenticator->setUser(running->proxyUser);
        authenticator->setPassword(running->proxyPassword);
    }

    QSslConfiguration tls(const QString& extraCaFile) {
        QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
        conf.setProtocol(QSsl::TlsV1_2OrLater);
        conf.setPeerVerifyMode(QSslSocket::VerifyPeer);
        // The system's roots and, when the endpoint setting names one, the extra roots of a test CA.
        if (!extraCaFile.isEmpty()) {
            if (extraCaFile != caFile) {
                caRoots = QSslConfiguration::systemCaCertificates() + QSslCertificate::fromPath(extraCaFile, QSsl::Pem);
                caFile = extraCaFile;
            }
            conf.setCaCertificates(caRoots);
        }
        return conf;
    }

    // Which connection a request may use again: the same origin, reached the same way, trusting
    // the same roots.
    static QString connectionKey(const THttpExchange& x) {
        return x.url.scheme().toLower() + QLatin1Char('|') + x.url.host().toLower() + QLatin1Char('|') +
               QString::number(HttpPortOf(x.url)) + QLatin1Char('|') + x.proxyServer + QLatin1Char(':') + QString::number(x.proxyPort) +
               QLatin1Char('|') + x.proxyUser + QLatin1Char('|') + x.extraCaFile;
    }

    // A kept connection that is still open and holds nothing unread, or none.
    QSslSocket* takeIdle(const QString& key, bool https) {
        QSslSocket* s = idle.take(key);
        if (s && (s->state() != QAbstractSocket::ConnectedState || (https && !s->isEncrypted()) || s->bytesAvailable() > 0)) {
            delete s;
            s = nullptr;
        }
        return s;
    }

    void keep(const QString& key, QSslSocket* s) {
        if (QSslSocket* old = idle.take(key)) delete old;
        if (idle.size() >= kMaxIdleConnections) {
            qDeleteAll(idle);
            idle.clear();
        }
        idle.insert(key, s);
    }

    QSslSocket* open(const THttpExchange& x) {
        auto* s = new QSslSocket(this);
        s->setProxy(x.proxyServer.isEmpty() ? QNetworkProxy(QNetworkProxy::NoProxy)
                                            : QNetworkProxy(QNetworkProxy::HttpProxy, x.proxyServer, quint16(x.proxyPort)));
        // The credentials are not part of the proxy: they are given when the proxy asks, so that
        // the client learns which schemes it offers.
        connect(s, &QAbstractSocket::proxyAuthenticationRequired, this,
                [this](const QNetworkProxy& proxy, QAuthenticator* authenticator) { answerProxy(proxy, authenticator); });
        if (IsHttpsUrl(x.url)) {
            s->setSslConfiguration(tls(x.extraCaFile));
            s->connectToHostEncrypted(x.url.host(), HttpPortOf(x.url));
        } else {
            s->connectToHost(x.url.host(), HttpPortOf(x.url));
        }
        return s;
    }

    QNetworkCookieJar& cookies() { return *nam.cookieJar(); }

    QHash<QString, QSslSocket*> idle;
    QNetworkAccessManager nam; // plain http through the proxy; its cookie jar is the process's
    THttpExchange* running = nullptr;
    QString caFile; // the extra roots' file last read, and the roots
    QList<QSslCertificate> caRoots;
};

TNetwork& network() {
    static QPointer<TNetwork> n;
    if (!n) n = new TNetwork(QCoreApplication::instance());
    return *n;
}

// Every header to send: the exchange's own, the cookies of the address, the encodings the
// reader decodes and the wish to keep the connection.
THttpHeaders RequestHeaders(const THttpExchange& x, const QNetworkCookieJar& jar) {
    THttpHeaders headers = x.headers;
    const auto has = [&headers](const QByteArray& name) {
        return std::any_of(headers.begin(), headers.end(), [&name](const auto& h) { return h.first.compare(name, Qt::CaseInsensitive) == 0; });
    };
    if (!has("Cookie")) {
        QByteArray cookie;
        for (const QNetworkCookie& c : jar.cookiesForUrl(x.url)) {
            if (!cookie.isEmpty()) cookie += "; ";
            cookie += c.toRawForm(QNetworkCookie::NameAndValueOnly);
        }
        if (!cookie.isEmpty()) headers.append(qMakePair(QByteArrayLiteral("Cookie"), cookie));
    }
    if (!has("Accept-Encoding")) headers.append(qMakePair(QByteArrayLiteral("Accept-Encoding"), kHttpAcceptEncoding));
    if (!has("Connection")) headers.append(qMakePair(QByteArrayLiteral("Connection"), QByteArrayLiteral("keep-alive")));
    return headers;
}

// One attempt of a request on one connection, waiting in a nested event loop until the answer
// is complete, the attempt failed, or a kept connection turned out closed before any answer.
class TAttempt {
public:
    enum class End { Open, Done, Failed, Retry };

    TAttempt(THttpExchange& x, TNetwork& net, QSslSocket* socket, bool reused, const QByteArray& wire, QTimer& bound)
        : x_(x), net_(net), socket_(socket), reused_(reused), wire_(wire), reader_(x.method == "HEAD", x.maxReplyBytes) {
        timer_.setSingleShot(true);
        QObject::connect(socket, &QAbstractSocket::connected, &loop_, [this] {
            if (!IsHttpsUrl(x_.url)) send();
        });
        QObject::connect(socket, &QSslSocket::encrypted, &loop_, [this] { send(); });
        QObject::connect(socket, &QIODevice::bytesWritten, &loop_, [this](qint64 n) {
            if (n > 0 && sent_) activity();
        });
        QObject::connect(socket, &QIODevice::readyRead, &loop_, [this] {
            activity();
            take();
        });
        QObject::connect(socket, &QSslSocket::sslErrors, &loop_, [this](const QList<QSslError>& errors) {
            for (const QSslError& e : errors) tlsErrors_ << e.errorString();
        });
        QObject::connect(socket, &QAbstractSocket::disconnected, &loop_, [this] { closed(); });
        QObject::connect(socket, &QAbstractSocket::errorOccurred, &loop_, [this](QAbstractSocket::SocketError e) { error(e); });
        QObject::connect(&timer_, &QTimer::timeout, &loop_, [this] {
            x_.timedOut = true;
            end(End::Failed);
        });
        QObject::connect(&bound, &QTimer::timeout, &loop_, [this] {
            x_.timedOut = x_.boundReached = true;
            end(End::Failed);
        });
    }

    End Run() {
        timer_.start(x_.connectMs);
        if (reused_) send();
        if (end_ == End::Open) loop_.exec(QEventLoop::ExcludeUserInputEvents);
        timer_.stop();
        return end_;
    }

    // Whether the connection can carry the next request.
    bool Reusable() const { return end_ == End::Done && reader_.KeepAlive() && socket_->state() == QAbstractSocket::ConnectedState; }

private:
    void end(End e) {
        if (end_ != End::Open) return;
        end_ = e;
        loop_.quit();
    }
    void fail(const QString& text) {
        // Nothing of an answer that failed is handed on.
        x_.replyBody.clear();
        x_.failed = true;
        if (x_.errorText.isEmpty()) x_.errorText = text;
        end(End::Failed);
    }
    void refuse() {
        x_.tooLarge = true;
        x_.replyBody.clear();
        end(End::Failed);
    }
    void activity() {
        x_.underway = true;
        timer_.start(x_.readMs);
    }
    // The request goes out once the connection is ready (encrypted for https), in one write.
    void send() {
        if (sent_ || end_ != End::Open) return;
        sent_ = true;
        socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        socket_->write(wire_);
        activity();
    }
    // The final status and its headers are in: cookies, the status, the announced length.
    void headers() {
        x_.status = reader_.Status();
        x_.reason = reader_.Reason();
        if (const QByteArray location = reader_.Header("Location"); !location.isEmpty()) x_.location = QUrl::fromEncoded(location);
        for (const QByteArray& set : reader_.Headers("Set-Cookie"))
            net_.cookies().setCookiesFromUrl(QNetworkCookie::parseCookies(set), x_.url);
        const bool twoHundred = x_.status >= 200 && x_.status < 300;
        toSink_ = (x_.sink || x_.pieces) && twoHundred;
        // A body handed on in pieces is the receiver's to bound.
        if (x_.pieces && twoHundred) return reader_.Unbound();
        // A body announced larger than the bound is not read at all; one announced within it
        // gets its room at once.
        const qint64 n = reader_.ContentLength();
        if (n > x_.maxReplyBytes) return refuse();
        if (n > 0 && !toSink_ && !IsHttpRedirect(x_.status) && reader_.Header("Content-Encoding").isEmpty()) x_.replyBody.reserve(n);
    }
    void take() {
        if (end_ != End::Open) return;
        const bool headersBefore = reader_.HeadersRead();
        const bool ok = reader_.Take(socket_->readAll());
        if (reader_.HeadersRead() && !headersBefore) headers();
        if (end_ != End::Open) return;
        if (const QByteArray body = reader_.TakeBody(); !body.isEmpty()) {
            if (!toSink_) {
                x_.replyBody += body;
            } else if (x_.pieces ? !x_.pieces(body) : x_.sink->write(body) != body.size()) {
                x_.sinkFailed = true;
                return end(End::Failed);
            }
        }
        if (!ok) {
            if (reader_.fault() == THttpResponseReader::Fault::TooLarge) return refuse();
            return fail(UiText(reader_.fault() == THttpResponseReader::Fault::Damaged ? kRowDamagedBody : kRowNotAnHttpAnswer).arg(x_.url.host()));
        }
        if (reader_.Complete()) end(End::Done);
    }
    // The peer closed: the end of a body that runs until the close, a kept connection that was
    // closed before it carried this request, or an answer cut short.
    void closed() {
        if (end_ != End::Open) return;
        if (socket_->bytesAvailable() > 0) take();
        if (end_ != End::Open) return;
        if (reader_.Closed()) return end(End::Done);
        if (reused_ && !reader_.Started()) return end(End::Retry);
        fail(UiText(kRowClosedEarly).arg(x_.url.host()));
    }
    void error(QAbstractSocket::SocketError e) {
        if (end_ != End::Open) return;
        if (e == QAbstractSocket::RemoteHostClosedError) return closed();
        if (reused_ && !reader_.Started() && e != QAbstractSocket::SslHandshakeFailedError) return end(End::Retry);
        x_.tlsFailed = !tlsErrors_.isEmpty() || e == QAbstractSocket::SslHandshakeFailedError;
        fail(x_.tlsFailed && !tlsErrors_.isEmpty() ? tlsErrors_.join(QStringLiteral("; ")) : socket_->errorString());
    }

    THttpExchange& x_;
    TNetwork& net_;
    QSslSocket* socket_;
    const bool reused_;
    const QByteArray& wire_;
    THttpResponseReader reader_;
    QEventLoop loop_;
    QTimer timer_;
    QStringList tlsErrors_;
    bool sent_ = false, toSink_ = false;
    End end_ = End::Open;
};

// A plain http request through the proxy, forwarded by it: Qt Network's access manager sends it.
void ForwardedExchange(TNetwork& net, THttpExchange& x) {
    const QNetworkProxy proxy(QNetworkProxy::HttpProxy, x.proxyServer, quint16(x.proxyPort));
    if (net.nam.proxy() != proxy) net.nam.setProxy(proxy);
    QNetworkRequest req(x.url);
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    for (const auto& h : x.headers) req.setRawHeader(h.first, h.second);
    QNetworkReply* reply = (x.method == "GET" && x.body.isEmpty()) ? net.nam.get(req) : net.nam.sendCustomRequest(req, x.method, x.body);
    reply->setReadBufferSize(kForwardReadBufferBytes);
    QEventLoop loop;
    QTimer timer, bound;
    timer.setSingleShot(true);
    bound.setSingleShot(true);
    qint64 received = 0;
    auto status = [reply] { return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(); };
    auto activity = [&] {
        x.underway = true;
        timer.start(x.readMs);
    };
    auto refuse = [&] {
        x.tooLarge = true;
        x.replyBody.clear();
        reply->abort();
    };
    auto take = [&] {
        if (!reply->isOpen() || x.tooLarge) return;
        const QByteArray data = reply->readAll();
        received += data.size();
        const int s = status();
        const bool twoHundred = s >= 200 && s < 300;
        // A body handed on in pieces is the receiver's to bound.
        if (received > x.maxReplyBytes && !(x.pieces && twoHundred)) return refuse();
        if (x.pieces && twoHundred) {
            if (!x.sinkFailed && !data.isEmpty() && !x.pieces(data)) {
                x.sinkFailed = true;
                reply->abort();
            }
        } else if (x.sink && twoHundred) {
            if (!x.sinkFailed && x.sink->write(data) != data.size()) {
                x.sinkFailed = true;
                reply->abort();
            }
        } else {
            x.replyBody += data;
        }
    };
    QObject::connect(reply, &QNetworkReply::requestSent, &loop, activity);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        activity();
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        const bool piecesTaken = x.pieces && status() >= 200 && status() < 300;
        if (!piecesTaken && length.isValid() && length.toLongLong() > x.maxReplyBytes) refuse();
    });
    QObject::connect(reply, &QNetworkReply::uploadProgress, &loop, [&](qint64 sent, qint64) {
        if (sent > 0) activity();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        activity();
        take();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        x.timedOut = true;
        reply->abort();
    });
    QObject::connect(&bound, &QTimer::timeout, &loop, [&] {
        x.timedOut = x.boundReached = true;
        reply->abort();
    });
    timer.start(x.connectMs);
    bound.start(x.boundMs);
    if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    timer.stop();
    bound.stop();
    take();
    x.status = status();
    x.reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray();
    x.failed = reply->error() != QNetworkReply::NoError;
    x.errorText = reply->errorString();
    x.location = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    delete reply;
    // A connection given up on is not used again.
    if (x.timedOut) net.nam.clearConnectionCache();
}

} // namespace

void HttpExchange(THttpExchange& x) {
    TNetwork& net = network();
    net.running = &x;
    if (!x.proxyServer.isEmpty() && !IsHttpsUrl(x.url)) {
        ForwardedExchange(net, x);
        net.running = nullptr;
        return;
    }
    const QString key = TNetwork::connectionKey(x);
    const QByteArray wire = HttpRequestBytes(x.method, x.url, RequestHeaders(x, net.cookies()), x.body);
    QTimer bound;
    bound.setSingleShot(true);
    bound.start(x.boundMs);
    // A kept connection the peer closed meanwhile shows only when the request goes out on it:
    // then, with nothing of an answer received, the request goes once more on a new connection.
    for (bool retry = false;; retry = true) {
        QSslSocket* socket = retry ? nullptr : net.takeIdle(key, IsHttpsUrl(x.url));
        const bool reused = socket != nullptr;
        if (!socket) socket = net.open(x);
        TAttempt attempt(x, net, socket, reused, wire, bound);
        const TAttempt::End end = attempt.Run();
        if (attempt.Reusable()) {
            net.keep(key, socket);
        } else {
            // A connection given up on, or one the answer leaves unfit, is not used again.
            socket->abort();
            delete socket;
        }
        if (end != TAttempt::End::Retry) break;
        x.underway = false;
    }
    net.running = nullptr;
}
