// One HTTP exchange of the program's client on Qt Network (the client's rules, texts and
// redirects are online/HttpClient.cpp's).
#include <QAuthenticator>
#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslError>
#include <QSslSocket>
#include <QTimer>

#include "online/HttpClient.h"
#include "online/ProxyAuth.h"

namespace {

constexpr qint64 kReadBufferBytes = 256 * 1024;

// The network access of the process (its cookies last as long), a child of the application object.
class TNetwork : public QObject {
public:
    explicit TNetwork(QObject* parent) : QObject(parent) {
        nam.setProxy(QNetworkProxy::NoProxy);
        connect(&nam, &QNetworkAccessManager::proxyAuthenticationRequired, this,
                [this](const QNetworkProxy& proxy, QAuthenticator* authenticator) {
                    if (!running) return;
                    // Which schemes the proxy offers (Qt Network does not tell): asked once per request.
                    if (running->proxyOffered.isEmpty()) {
                        const int port = running->url.port(running->url.scheme() == QLatin1String("https") ? 443 : 80);
                        running->proxyOffered = ProbeProxyAuthSchemes(proxy.hostName(), proxy.port(),
                                                                      running->url.host() + QLatin1Char(':') + QString::number(port),
                                                                      running->connectMs);
                    }
                    // Once per request: a proxy that refuses the credentials is not asked again in a loop.
                    if (running->proxyUser.isEmpty() || running->proxyAnswers++ > 0) return;
                    authenticator->setUser(running->proxyUser);
                    authenticator->setPassword(running->proxyPassword);
                });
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

    // The credentials are not part of the proxy: they are given when the proxy asks, so that the
    // client learns which schemes it offers.
    void useProxy(const THttpExchange& x) {
        const QNetworkProxy proxy = x.proxyServer.isEmpty()
                                        ? QNetworkProxy(QNetworkProxy::NoProxy)
                                        : QNetworkProxy(QNetworkProxy::HttpProxy, x.proxyServer, quint16(x.proxyPort));
        if (nam.proxy() != proxy) nam.setProxy(proxy);
    }

    QNetworkAccessManager nam;
    THttpExchange* running = nullptr;
    QString caFile; // the extra roots' file last read, and the roots
    QList<QSslCertificate> caRoots;
};

TNetwork& network() {
    static QPointer<TNetwork> n;
    if (!n) n = new TNetwork(QCoreApplication::instance());
    return *n;
}

} // namespace

void HttpExchange(THttpExchange& x) {
    TNetwork& net = network();
    net.useProxy(x);
    QNetworkRequest req(x.url);
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    req.setSslConfiguration(net.tls(x.extraCaFile));
    for (const auto& h : x.headers) req.setRawHeader(h.first, h.second);

    net.running = &x;
    QNetworkReply* reply = (x.method == "GET" && x.body.isEmpty()) ? net.nam.get(req) : net.nam.sendCustomRequest(req, x.method, x.body);
    // Qt Network holds no more than this of the body before it is taken: the reply is read as it
    // arrives.
    reply->setReadBufferSize(kReadBufferBytes);
    QEventLoop loop;
    QTimer timer, bound;
    timer.setSingleShot(true);
    bound.setSingleShot(true);
    QStringList tlsErrors;
    qint64 received = 0;
    auto status = [reply] { return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(); };
    auto activity = [&] { x.underway = true; timer.start(x.readMs); };
    auto refuse = [&] {
        x.tooLarge = true;
        x.replyBody.clear();
        reply->abort();
    };
    auto take = [&] {
        if (!reply->isOpen() || x.tooLarge) return;
        const QByteArray data = reply->readAll();
        received += data.size();
        if (received > x.maxReplyBytes) return refuse();
        const int s = status();
        if (x.sink && s >= 200 && s < 300) {
            if (!x.sinkFailed && x.sink->write(data) != data.size()) {
                x.sinkFailed = true;
                reply->abort();
            }
        } else {
            x.replyBody += data;
        }
    };
    // A body announced larger than the bound is not read at all; one announced within it gets
    // its room at once.
    auto announced = [&] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (!length.isValid() || x.tooLarge) return;
        const qint64 n = length.toLongLong();
        if (n > x.maxReplyBytes) return refuse();
        const int s = status();
        if (n > 0 && !(x.sink && s >= 200 && s < 300) && s != 301 && s != 302 && s != 303 && s != 307 && s != 308)
            x.replyBody.reserve(n);
    };
    QObject::connect(reply, &QNetworkReply::requestSent, &loop, activity);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        activity();
        announced();
    });
    QObject::connect(reply, &QNetworkReply::uploadProgress, &loop, [&](qint64 sent, qint64) { if (sent > 0) activity(); });
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] { activity(); take(); });
    QObject::connect(reply, &QNetworkReply::sslErrors, &loop, [&](const QList<QSslError>& errors) {
        for (const QSslError& e : errors) tlsErrors << e.errorString();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] { x.timedOut = true; reply->abort(); });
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
    net.running = nullptr;
    x.status = status();
    x.reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray();
    const QNetworkReply::NetworkError error = reply->error();
    x.failed = error != QNetworkReply::NoError;
    x.tlsFailed = !tlsErrors.isEmpty() || error == QNetworkReply::SslHandshakeFailedError;
    x.errorText = x.tlsFailed && !tlsErrors.isEmpty() ? tlsErrors.join(QStringLiteral("; ")) : reply->errorString();
    x.location = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    delete reply;
    // A connection given up on is not used again: the next request to the host opens a new one
    // instead of waiting behind it.
    if (x.timedOut) net.nam.clearConnectionCache();
}
